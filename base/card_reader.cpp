#include "base/card_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"

namespace tendra {

namespace {

template <std::size_t N>
constexpr std::array<char, N> blank_columns() {
  std::array<char, N> a{};
  a.fill(' ');
  return a;
}

// The reader's whole process-wide state, at its start values.
struct CardReaderState {
  std::array<int, 6> opt{0, 0, 5, 6, 24, 0};  // FRDOPT: status, end of data, input unit,
                                              // message unit, packing limit, item position
  std::array<char, kCardColumns> card = blank_columns<kCardColumns>();
  std::array<char, kMarkerColumns> marker = blank_columns<kMarkerColumns>();
  int eof_limit = 10;
  int eof_count = 0;
  bool eof_warning = true;
  std::array<int, 4> mode{0, 0, 0, 1};  // OFF, OFF, OFF, ENG
  bool dollar_on = true;
  bool slash_on = true;
  bool amp_on = true;
  // Unreadable card images in a row (illegal characters or skipped as
  // illegal); past the limit the input counts as ended, so that a file of
  // binary bytes cannot keep a run writing messages.
  int bad_cards = 0;
  bool abandoned = false;
  // Lines read from the input unit since it was last set, and whether a
  // line of the current card ran past the last column with more than blanks.
  long long lines = 0;
  bool cut = false;
};

constexpr int kMaxBadCardsInRow = 100;

CardReaderState& reader() {
  static CardReaderState s;
  return s;
}

int& status() {
  return reader().opt[0];
}
int& end_of_data() {
  return reader().opt[1];
}
int& item_position() {
  return reader().opt[5];
}

// Columns 1..n of the card, or of the marker line.
std::string card_text(int n) {
  return std::string(reader().card.data(), n);
}
std::string marker_text(int n) {
  return std::string(reader().marker.data(), n);
}

bool message_unit_set() {
  return reader().opt[3] != 0;
}

// Reads one line of the input unit into the card, blank-padded to 260
// columns. A read failure of any kind counts as end of file, so that a bad
// unit cannot make a reader loop: false with a blank card.
bool read_card_line() {
  auto& s = reader();
  s.card.fill(' ');
  if (s.abandoned) return false;
  std::string line;
  const int ios = unit_read(s.opt[2], line);
  if (ios != 0) return false;
  ++s.lines;
  if (line.size() > kCardColumns &&
      line.find_first_not_of(" \t\r", kCardColumns) != std::string::npos) {
    s.cut = true;
  }
  const std::size_t n = std::min<std::size_t>(line.size(), kCardColumns);
  std::copy_n(line.begin(), n, s.card.begin());
  return true;
}

void blank_tabs_and_returns() {
  for (char& c : reader().card) {
    if (c == '\t' || c == '\r') c = ' ';
  }
}

// Counts one unreadable card image; past the limit the rest of the input is
// given up and the reader is at its end.
void count_bad_card() {
  auto& s = reader();
  if (s.abandoned || ++s.bad_cards <= kMaxBadCardsInRow) return;
  s.abandoned = true;
  frd_message(" *** TOO MANY UNREADABLE CARD IMAGES IN A ROW - THE REST OF THE INPUT IS IGNORED",
              " *** FOR MANGE ULESELIGE KORTBILDER PA RAD - RESTEN AV INPUT IGNORERES");
}

// NXTCRD without the count of unreadable cards.
void next_card() {
  FRDMRK(0);
  item_position() = 0;
  end_of_data() = 0;
  status() = 0;
  for (;;) {
    reader().cut = false;
    if (!read_card_line()) {
      FRDEND();
      return;
    }
    if (reader().card[0] != '\'') break;
  }
  blank_tabs_and_returns();
}

}  // namespace

void FRDINI() {
  reader() = CardReaderState{};
}

void card_reader_reset() {
  FRDINI();
}

void FRDSET(int k, int value) {
  if (k >= 1 && k <= 6) reader().opt[k - 1] = value;
  if (k == 3) reader().lines = 0;
}

void FRDGET(int k, std::int32_t& value) {
  if (k >= 1 && k <= 6) {
    value = reader().opt[k - 1];
  } else if (k >= 7 && k <= 6 + kCardColumns) {
    value = pack4(std::string_view(&reader().card[k - 7], 1));
  }
}

void FRDEOW(int sw) {
  reader().eof_warning = sw > 0;
}

void FRDLIM(int limit) {
  reader().eof_limit = limit;
  reader().eof_count = 0;
}

void FRDMOD(std::string_view m1, std::string_view m2, std::string_view m3, std::string_view m4) {
  auto& mode = reader().mode;
  const std::string onoff[3] = {trim_trailing(m1), trim_trailing(m2), trim_trailing(m3)};
  for (int k = 0; k < 3; ++k) {
    if (onoff[k] == "OFF") mode[k] = 0;
    if (onoff[k] == "ON") mode[k] = 1;
  }
  const std::string lang = trim_trailing(m4);
  if (lang == "ENG") mode[3] = 1;
  if (lang == "NOR") mode[3] = 2;
}

void FRDSPC(std::string_view c, std::string_view state) {
  auto& s = reader();
  const std::string st = trim_trailing(state);
  if (st != "ON" && st != "OFF") return;
  const bool on = st == "ON";
  const std::string ch = trim_trailing(c);
  if (ch == "$" || ch == "ALL") s.dollar_on = on;
  if (ch == "/" || ch == "ALL") s.slash_on = on;
  if (ch == "&" || ch == "ALL") s.amp_on = on;
}

void NXTCRD() {
  // A card left without an error breaks a row of unreadable ones.
  if (status() == 0) reader().bad_cards = 0;
  next_card();
}

void FRDRST() {
  FRDMRK(0);
  status() = 0;
  end_of_data() = 0;
  item_position() = 0;
}

int FRDSTA() {
  return status();
}

bool FRDEOF() {
  return status() == kFreadEndOfFile;
}

long long frd_lines_read() {
  return reader().lines;
}

bool frd_card_cut() {
  return reader().cut;
}

void NXTITM(int& flag) {
  auto& s = reader();
  if (FRDEOF()) return;
  const bool honour_switches = flag == 1;
  for (;;) {
    const int c = frd_next_nonblank(item_position());
    if (c == 0) {
      flag = 0;
      item_position() = kCardColumns + 1;
      return;
    }
    const char ch = s.card[c - 1];
    if (ch == '/') {
      flag = (s.slash_on || !honour_switches) ? 0 : 1;
      item_position() = c;
      return;
    }
    if (ch == '&' && (s.amp_on || !honour_switches)) {
      if (!frd_continuation_card()) {
        flag = 0;
        return;
      }
      continue;
    }
    if (ch == '$' && (s.dollar_on || !honour_switches)) {
      end_of_data() = 1;
      flag = -1;
      item_position() = c;
      return;
    }
    flag = 1;
    item_position() = c;
    return;
  }
}

void SKPCRD(int p) {
  const bool talk = p != 0 && message_unit_set();
  if (talk) {
    frd_message("", "");
    frd_message("", "");
    frd_message(" *** ERROR - THIS CARD IMAGE IS ILLEGAL :",
                " *** FEIL - DETTE KORTBILDET ER ULOVLIG :");
    const std::string card = " " + card_text(79);
    frd_message(card, card);
  }
  if (p != 0) count_bad_card();
  next_card();
  if (FRDEOF()) return;
  int skipped = 0;
  while (!CRDALF()) {
    next_card();
    if (FRDEOF()) return;
    ++skipped;
  }
  if (talk && skipped > 0) {
    const std::string n = fmt_i(skipped, 5);
    frd_message(" THE" + n + " CARD IMAGES SUBSEQUENT TO THIS ARE SKIPPED",
                " DE" + n + " ETTERFOLGENDE KORTBILDER ER HOPPET OVER");
  }
}

bool CRDALF() {
  auto& s = reader();
  item_position() = 0;
  if (FRDEOF()) return false;
  const int col = frd_next_nonblank(0);
  if (col == 0) return false;
  char c = s.card[col - 1];
  if (s.mode[0] == 1 || s.mode[1] == 1) c = UPCHAR(c);
  return c >= 'A' && c <= 'Z';
}

void FRDMRK(int mode) {
  auto& s = reader();
  if (mode == 1) {
    frd_lower_status();
    const int c = item_position();
    if (c >= 1 && c <= kMarkerColumns) s.marker[c - 1] = '*';
  } else if (mode == 2) {
    if (message_unit_set()) {
      const std::string card = " " + card_text(kCardColumns - 1);
      const std::string marks = " " + marker_text(kMarkerColumns - 1);
      frd_message("", "");
      frd_message("  *** ERROR IN FREAD *** ILLEGAL CHARACTER",
                  "  *** FEIL I FREAD *** ULOVLIG TEGN");
      frd_message(card, card);
      frd_message(marks, marks);
      frd_message("", "");
    }
    count_bad_card();
  } else {
    s.marker.fill(' ');
  }
}

void FRDEND() {
  auto& s = reader();
  status() = kFreadEndOfFile;
  if (s.eof_count < INT_MAX) ++s.eof_count;
  if (s.eof_warning && message_unit_set()) {
    frd_message("", "");
    frd_message("", "");
    frd_message(" *** WARNING FROM FREAD - END OF FILE", " *** ADVARSEL FRA FREAD - SLUTT P] FIL");
    frd_message("     NO DECODING OF THIS CARD IMAGE", "     INGEN DEKODING AV DETTE KORTBILDET");
  }
  if (s.eof_limit >= 0 && s.eof_count > s.eof_limit) {
    frd_message(" *** PROGRAM ABORTED BY FREAD!", " *** PROGRAMMET AVBRUTT AV FREAD!");
    stop_run(kFreadAbortExitCode);
  }
}

char CRDCHR(std::int32_t word) {
  return unpack4(word)[0];
}

char UPCHAR(char c) {
  const int code = static_cast<unsigned char>(c);
  const int bound = reader().mode[3] == 2 ? 125 : 'z';
  return (code >= 'a' && code <= bound) ? static_cast<char>(code - 32) : c;
}

char card_char(int column) {
  return (column >= 1 && column <= kCardColumns) ? reader().card[column - 1] : ' ';
}

int frd_mode(int k) {
  return (k >= 1 && k <= 4) ? reader().mode[k - 1] : 0;
}

int frd_next_nonblank(int after) {
  if (after >= kCardColumns) return 0;
  const auto& card = reader().card;
  for (int col = std::max(after, 0) + 1; col <= kCardColumns; ++col) {
    if (card[col - 1] != ' ') return col;
  }
  return 0;
}

bool frd_switch_on(char c) {
  const auto& s = reader();
  switch (c) {
    case '$':
      return s.dollar_on;
    case '/':
      return s.slash_on;
    case '&':
      return s.amp_on;
    default:
      return false;
  }
}

void frd_lower_status() {
  // Held above the end-of-file value, so that a card full of illegal
  // characters is never mistaken for the end of the file.
  if (status() > kFreadEndOfFile + 1) --status();
}

void frd_message(std::string_view english, std::string_view norwegian) {
  const long long unit = reader().opt[3];
  if (unit == 0) return;
  if (unit > 0) {
    unit_write(static_cast<int>(unit), english);
  } else if (-unit <= INT_MAX) {
    unit_write(static_cast<int>(-unit), norwegian);
  }
}

bool frd_continuation_card() {
  if (!read_card_line()) {
    FRDEND();
    return false;
  }
  blank_tabs_and_returns();
  item_position() = 0;
  return true;
}

}  // namespace tendra
