/*
 * Decodes the items of a free-format card into integers, reals, packed text words and character
 * fields. The numbered entries hand their arguments to read_entry, which lets NXTITM find each
 * item and then runs the decoder for its type. A decoder reads from the item position kept by the
 * card reader and leaves it behind the item, so successive calls consume the card from left to
 * right. Bad characters are marked in the shared status and the scan goes on, which brings several
 * errors on one card to light together.
 */
#include "base/card_items.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/card_reader.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"

namespace tendra {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_blank_column(int col) {
  // Columns past the card count as blank, so an item that fills the last column still ends the
  // scans; testing the column first keeps card_char within the card.
  return col > kCardColumns || card_char(col) == ' ';
}

int item_position() {
  std::int32_t v = 0;
  FRDGET(6, v);
  return v;
}
void set_item_position(int col) {
  FRDSET(6, col);
}

// Marks the character in column col as illegal.
void mark(int col) {
  // This moves the shared item position, so a decoder that marks characters while scanning sets it
  // again when the scan is done.
  set_item_position(col);
  FRDMRK(1);
}

bool end_of_data_set() {
  std::int32_t v = 0;
  FRDGET(2, v);
  return v != 0;
}

// Adds digit d to a value held in 32 bits. Digits count only while the
// status is 0; a digit that would carry the magnitude past 2147483647 is
// marked as illegal instead of wrapping the value round.
void take_digit(std::int64_t& value, char d, int col) {
  // An error in an earlier item also freezes the value here, since the status is shared.
  if (FRDSTA() != 0) return;
  const std::int64_t next = 10 * value + (d - '0');
  // After 214748364 a digit 7 is accepted and a digit 8 is marked, leaving 214748364. The 64-bit
  // sum keeps the test itself from overflowing.
  if (next > INT_MAX) {
    mark(col);
  } else {
    value = next;
  }
}

// Integer item starting in column c; the item position ends on the blank after it.
int decode_integer(int c) {
  int col = c;
  std::int64_t sign = 1;
  std::int64_t value = 0;
  if (card_char(col) == '+' || card_char(col) == '-') {
    if (card_char(col) == '-') sign = -1;
    ++col;
  }
  // Goes on past a bad character so that the position ends behind the whole item and its tail is
  // not taken for the next one.
  for (; !is_blank_column(col); ++col) {
    const char ch = card_char(col);
    if (is_digit(ch)) {
      take_digit(value, ch, col);
    } else {
      mark(col);
    }
  }
  set_item_position(col);
  // The magnitude is at most 2147483647, so the cast always fits; -2147483648 is refused because
  // the limit is tested without the sign.
  return static_cast<int>(sign * value);
}

// Real item starting in column c, in the precision of T.
template <class T>
T decode_real(int c) {
  enum class NumberPart { kInteger, kFraction, kExponent };
  // Kept so that the range check at the end adds its mark only when this item has raised no other
  // error.
  const int status_before = FRDSTA();
  int col = c;
  bool negative = false;
  std::int64_t ipart = 0;
  std::int64_t fpart = 0;
  int fdigits = 0;
  // Counts every fraction character, bad ones included, while fdigits counts the digits that
  // entered fpart and so sets its scale.
  int fchars = 0;
  std::int64_t expo = 0;
  bool expo_negative = false;
  bool expo_sign_allowed = false;
  int expo_col = 0;
  NumberPart part = NumberPart::kInteger;
  if (card_char(col) == '+' || card_char(col) == '-') {
    negative = card_char(col) == '-';
    ++col;
  }
  for (; !is_blank_column(col); ++col) {
    const char ch = card_char(col);
    const bool exponent_letter = ch == 'E' || ch == 'e';
    switch (part) {
      case NumberPart::kInteger:
        if (is_digit(ch)) {
          take_digit(ipart, ch, col);
        } else if (ch == '.') {
          part = NumberPart::kFraction;
        } else if (exponent_letter) {
          part = NumberPart::kExponent;
          expo_sign_allowed = true;
          expo_col = col;
        } else {
          mark(col);
        }
        break;
      case NumberPart::kFraction:
        // Tested before the nine-character cutoff, so the exponent of a long fraction such as
        // 0.12345678901E2 is still seen.
        if (exponent_letter) {
          part = NumberPart::kExponent;
          expo_sign_allowed = true;
          expo_col = col;
          break;
        }
        // Beyond nine fraction characters the precision of a 32-bit
        // accumulator is spent: pass over them unchecked.
        if (++fchars > 9) break;
        if (is_digit(ch)) {
          if (FRDSTA() == 0) {
            fpart = 10 * fpart + (ch - '0');
            ++fdigits;
          }
        } else {
          mark(col);
        }
        break;
      case NumberPart::kExponent:
        // A sign is accepted only directly behind the letter: "1E+5" is read, while the "+" in
        // "1E5+2" is marked.
        if (expo_sign_allowed && (ch == '+' || ch == '-')) {
          expo_negative = ch == '-';
        } else if (is_digit(ch)) {
          take_digit(expo, ch, col);
        } else {
          mark(col);
        }
        expo_sign_allowed = false;
        break;
    }
  }
  set_item_position(col);

  // For "-12.5E2" ipart is 12, fpart 5 and fdigits 1: the base is 12 + 5/10 = 12.5, negated to
  // -12.5 and scaled by 100 to -1250.
  double base = static_cast<double>(ipart);
  if (fdigits > 0) {
    double scale = 1.0;
    for (int k = 0; k < fdigits; ++k) scale *= 10.0;
    base += static_cast<double>(fpart) / scale;
  }
  // The sign is applied to the sum rather than to ipart, which would lose it for "-0.5".
  T x = static_cast<T>(negative ? -base : base);
  // Zero skips the scaling, because zero times an infinite power would be NaN: "0E999" stays 0.
  if (expo != 0 && x != 0) {
    const auto e = static_cast<double>(expo_negative ? -expo : expo);
    const T scaled = x * static_cast<T>(std::pow(10.0, e));
    if (std::isfinite(scaled)) {
      x = scaled;
    } else if (FRDSTA() == status_before) {
      // Beyond the range of the type: refused like an illegal character,
      // the value stays without its exponent.
      mark(expo_col);
    }
  }
  return x;
}

// Text-word item starting in column c.
std::int32_t decode_text_word(int c) {
  const bool upper = frd_mode(1) == 1;
  std::int32_t limit = 0;
  FRDGET(5, limit);
  char first = card_char(c);
  if (upper) first = UPCHAR(first);
  // With upper-casing off, a lower-case first letter is marked as well. The word is still decoded,
  // so the position moves past it.
  if (first < 'A' || first > 'Z') mark(c);
  std::string packed(4, ' ');
  int col = c;
  for (int i = 0; !is_blank_column(col); ++i, ++col) {
    // A limit of 16 lets i = 0, 1 and 2 through, so "ABCD" is kept as "ABC ". Characters that are
    // not kept are passed over without a mark.
    if (i < 4 && 8 * i <= limit) packed[i] = upper ? UPCHAR(card_char(col)) : card_char(col);
  }
  set_item_position(col);
  return pack4(packed);
}

// The read entry: up to n items of one type, "$" ending the card's data.
template <class T, class Decode>
void read_entry(std::initializer_list<T*> xs, Decode decode, bool report = true) {
  if (FRDEOF()) return;
  if (!end_of_data_set()) {
    for (T* x : xs) {
      int flag = 0;
      NXTITM(flag);
      // Flag -1 ends the whole list; 0 leaves this argument as it was and goes on to the next.
      if (flag == -1) break;
      if (flag == 0) continue;
      *x = decode(item_position());
    }
  }
  // Reported once per entry, after all items, rather than at each bad item.
  if (report && FRDSTA() < 0 && !FRDEOF()) FRDMRK(2);
}

// The addresses are walked in argument order, so the first item found goes to the first argument.
template <class... T>
void read_ints(T&... x) {
  read_entry<int>({&x...}, decode_integer);
}
template <class... T>
void read_floats(T&... x) {
  read_entry<float>({&x...}, decode_real<float>);
}
template <class... T>
void read_doubles(T&... x) {
  read_entry<double>({&x...}, decode_real<double>);
}
template <class... T>
void read_words(T&... x) {
  read_entry<std::int32_t>({&x...}, decode_text_word);
}

}  // namespace

// The numbered entries differ only in type and count. Arguments without an item keep their values,
// so callers can set defaults first: if the search for the third item of FRDIN3 gives -1, x1 and
// x2 are set and x3 stays.
void FRDIN1(int& x1) {
  read_ints(x1);
}
void FRDIN2(int& x1, int& x2) {
  read_ints(x1, x2);
}
void FRDIN3(int& x1, int& x2, int& x3) {
  read_ints(x1, x2, x3);
}
void FRDIN4(int& x1, int& x2, int& x3, int& x4) {
  read_ints(x1, x2, x3, x4);
}
void FRDIN5(int& x1, int& x2, int& x3, int& x4, int& x5) {
  read_ints(x1, x2, x3, x4, x5);
}
void FRDIN6(int& x1, int& x2, int& x3, int& x4, int& x5, int& x6) {
  read_ints(x1, x2, x3, x4, x5, x6);
}

// The type decides what is out of range: 1E39 is refused here but read by FRDDP1.
void FRDRE1(float& x1) {
  read_floats(x1);
}
void FRDRE2(float& x1, float& x2) {
  read_floats(x1, x2);
}
void FRDRE3(float& x1, float& x2, float& x3) {
  read_floats(x1, x2, x3);
}
void FRDRE4(float& x1, float& x2, float& x3, float& x4) {
  read_floats(x1, x2, x3, x4);
}
void FRDRE5(float& x1, float& x2, float& x3, float& x4, float& x5) {
  read_floats(x1, x2, x3, x4, x5);
}
void FRDRE6(float& x1, float& x2, float& x3, float& x4, float& x5, float& x6) {
  read_floats(x1, x2, x3, x4, x5, x6);
}

void FRDDP1(double& x1) {
  read_doubles(x1);
}
void FRDDP2(double& x1, double& x2) {
  read_doubles(x1, x2);
}
void FRDDP3(double& x1, double& x2, double& x3) {
  read_doubles(x1, x2, x3);
}
void FRDDP4(double& x1, double& x2, double& x3, double& x4) {
  read_doubles(x1, x2, x3, x4);
}
void FRDDP5(double& x1, double& x2, double& x3, double& x4, double& x5) {
  read_doubles(x1, x2, x3, x4, x5);
}
void FRDDP6(double& x1, double& x2, double& x3, double& x4, double& x5, double& x6) {
  read_doubles(x1, x2, x3, x4, x5, x6);
}

void FRDTX1(std::int32_t& x1) {
  read_words(x1);
}
void FRDTX2(std::int32_t& x1, std::int32_t& x2) {
  read_words(x1, x2);
}
void FRDTX3(std::int32_t& x1, std::int32_t& x2, std::int32_t& x3) {
  read_words(x1, x2, x3);
}
void FRDTX4(std::int32_t& x1, std::int32_t& x2, std::int32_t& x3, std::int32_t& x4) {
  read_words(x1, x2, x3, x4);
}
void FRDTX5(std::int32_t& x1, std::int32_t& x2, std::int32_t& x3, std::int32_t& x4,
            std::int32_t& x5) {
  read_words(x1, x2, x3, x4, x5);
}
void FRDTX6(std::int32_t& x1, std::int32_t& x2, std::int32_t& x3, std::int32_t& x4,
            std::int32_t& x5, std::int32_t& x6) {
  read_words(x1, x2, x3, x4, x5, x6);
}

void DECC1(std::string& ch, int nw) {
  if (FRDEOF()) return;
  // Tested before the search, so a refused call does not consume an item.
  if (nw < 1 || nw > kCardColumns) {
    frd_lower_status();
    frd_message("", "");
    frd_message("", "");
    frd_message(" *** ERROR IN DECC1 ***", " *** FEIL I DECC1 ***");
    frd_message("     PARAMETER NW OUT OF RANGE", "     PARAMETER NW HAR ULOVLIG VERDI");
    return;
  }
  const int length = static_cast<int>(std::min<std::size_t>(ch.size(), kCardColumns));
  int n = nw;
  // For nw = 10 and a string of 6, n becomes 6 and the call goes on after the warning. An empty
  // string gives n = 0: the item is passed over and nothing is stored.
  if (static_cast<std::size_t>(nw) > ch.size()) {
    n = length;
    const std::string l5 = fmt_i(length, 5);
    const std::string nw5 = fmt_i(nw, 5);
    frd_message("", "");
    frd_message("", "");
    frd_message(" *** WARNING FROM DECC1", " *** ADVARSEL FRA DECC1");
    frd_message("     ACTUAL LENGTH OF INPUT STRING IS:" + l5,
                "     VIRKELIG LENGDE P] INNDATA STRENG:" + l5);
    frd_message("     SPECIFIED LENGTH (NW)           :" + nw5,
                "     SPESIFISERT LENGDE (NW)          :" + nw5);
    frd_message("  " + l5 + " CHARACTERS ARE DECODED", "  " + l5 + " TEGN TOLKES");
  }
  int flag = 1;
  NXTITM(flag);
  if (FRDEOF() || flag != 1) return;
  const bool upper = frd_mode(2) == 1;
  // Only the first n characters are blanked; a longer string keeps its tail.
  std::fill_n(ch.begin(), n, ' ');
  int col = item_position();
  for (int i = 0; i < n && !is_blank_column(col); ++i, ++col) {
    ch[i] = upper ? UPCHAR(card_char(col)) : card_char(col);
  }
  while (!is_blank_column(col)) ++col;
  // The column has run on to the end of the item, so the part beyond n is not read as a further
  // item.
  set_item_position(col);
}

void DECT1(std::string& ct, int nw) {
  if (FRDEOF()) return;
  if (nw < 0) {
    frd_lower_status();
    const std::string nw8 = fmt_i(nw, 8);
    frd_message("", "");
    frd_message("", "");
    frd_message(" *** ERROR IN DECT1", " *** FEIL I DECT1");
    frd_message(" *** NEGATIVE VALUE OF NW (=" + nw8 + ")",
                " *** NEGATIV VERDI P] NW (=" + nw8 + ")");
    return;
  }
  int flag = 1;
  NXTITM(flag);
  if (FRDEOF() || flag != 1) return;
  const int c = item_position();
  if (ct.empty()) {
    frd_lower_status();
    frd_message("", "");
    frd_message("", "");
    frd_message(" *** ERROR IN DECT1", " *** FEIL I DECT1");
    frd_message(" *** ACTUAL LENGTH OF CTEXT IS ZERO OR NEGATIVE",
                " *** CTEXT HAR LENGDE NULL ELLER NEGATIV");
    return;
  }
  const std::int64_t length = static_cast<std::int64_t>(ct.size());
  // covered is the number of columns the field takes up and t the number of characters stored: nw
  // = 20 with a string of 8 passes 20 columns and stores 8. The 64-bit type keeps c + covered from
  // overflowing for a large nw.
  const std::int64_t covered = nw == 0 ? length : nw;
  const std::int64_t t = nw == 0 ? length : std::min<std::int64_t>(length, nw);
  set_item_position(static_cast<int>(std::min<std::int64_t>(c + covered, kCardColumns)));
  const bool upper = frd_mode(3) == 1;
  std::fill_n(ct.begin(), t, ' ');
  // Copies by column count, so blanks inside the field belong to the text. A field running off the
  // card keeps the blanks from the fill.
  for (std::int64_t i = 0; i < t && c + i <= kCardColumns; ++i) {
    const char ch = card_char(static_cast<int>(c + i));
    ct[i] = upper ? UPCHAR(ch) : ch;
  }
}

// Looks at the next item and reads it only if it starts with a letter. iflag also stays 0 when the
// data ends first, with word unchanged.
void NXTALF(std::int32_t& word, int& iflag) {
  iflag = 0;
  if (FRDEOF()) return;
  for (;;) {
    const int c = frd_next_nonblank(item_position());
    if (c == 0) {
      iflag = -1;
      return;
    }
    if (card_char(c) == '&') {
      if (!frd_continuation_card()) return;
      // Searches again from the position on the new card.
      continue;
    }
    char first = card_char(c);
    if (frd_mode(1) == 1 || frd_mode(2) == 1) first = UPCHAR(first);
    if (first >= 'A' && first <= 'Z') {
      // The text-word entry without its report: NXTALF leaves reporting to
      // the caller, which sees the status.
      read_entry<std::int32_t>({&word}, decode_text_word, false);
      return;
    }
    iflag = -1;
    // One column before the item, so the next search finds it again and the caller can read it as
    // another type.
    set_item_position(c - 1);
    return;
  }
}

}  // namespace tendra
