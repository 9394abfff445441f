/*
 * Cuts an input line at blanks and commas and stores the pieces as values of successive
 * parameters. PARLIN drives it: it picks the next parameter whose state is positive and hands a
 * piece to value_typed, or to value_default when the piece is empty. Both store first and then
 * call value_accept, which checks the stored value and takes it back on failure. The value arrays,
 * the next-free indices and the states belong to the caller and must stay in step, because a value
 * is found again through its position and count alone. Parameter descriptions come from the shared
 * command tables, and the output unit and repeat flag from the reading state.
 */
#include "command_processor/parameter_values.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/file_utils.h"
#include "base/packed_text.h"
#include "command_processor/messages.h"
#include "command_processor/reading_state.h"
#include "command_processor/text_routines.h"

namespace tendra::cmdproc {

namespace {

// Indexed directly by the parameter type for the syntax message, so the order must follow the type
// codes; the empty first entry keeps type 0 off the words.
constexpr std::string_view kTypeWords[] = {"", "INTEGER", "REAL", "NAME", "TEXT"};

int values_out() {
  return reading_state().output_unit;
}

// Gives the messages of this code one severity and the output unit current at the time of the
// call, so callers pass just the number and the data.
void values_message(int number, int a, int b = 0, float c = 0.0F, float d = 0.0F,
                    std::string_view t1 = "") {
  INCERR(number, kSeverityError, a, b, c, d, t1, "", values_out());
}

// Classes of a character by its position in the character table.
enum class ValueClass { kLetter, kDigit, kOther };

// Positions in the table count from 1, hence the + 1. Letters run from classes[0] up to but not
// including classes[2], digits from there up to but not including classes[3]. With boundaries 1,
// 53 and 63 at those three places, position 52 would be a letter and 53 a digit. A character
// absent from the table is kOther.
ValueClass value_class(char ch, std::string_view table, std::span<const int> classes) {
  const std::size_t at = table.find(ch);
  if (at == std::string_view::npos) return ValueClass::kOther;
  const int position = static_cast<int>(at) + 1;
  if (position >= classes[0] && position < classes[2]) return ValueClass::kLetter;
  if (position >= classes[2] && position < classes[3]) return ValueClass::kDigit;
  return ValueClass::kOther;
}

bool value_digit(char ch, std::string_view table, std::span<const int> classes) {
  return value_class(ch, table, classes) == ValueClass::kDigit;
}

// Calls `check` on every "/"-separated element; false at the first failing
// one (an empty element fails).
template <typename Check>
bool value_elements(std::string_view value, Check check) {
  // A trailing slash fails as well: in "1/2/" the last search starts at the end of the text and
  // yields an empty element.
  if (value.empty()) return false;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = value.find('/', from);
    const std::string_view element =
        value.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
    if (element.empty() || !check(element)) return false;
    if (slash == std::string_view::npos) return true;
    from = slash + 1;
  }
}

// Counts slashes plus one, so "1/2/3" gives 3 and an empty text gives 1. The storing loops rely on
// this number to stop at the last element.
int value_element_count(std::string_view value) {
  return static_cast<int>(std::count(value.begin(), value.end(), '/')) + 1;
}

// Whether `count` elements fit from `next` on in an array of `size`.
bool value_room(int next, int count, std::size_t size) {
  // next is tested first because next - 1 would wrap around as an unsigned number for next 0. With
  // size 10, two elements fit from 9 (8 + 2 = 10) but not from 10.
  return next >= 1 && count >= 0 &&
         static_cast<std::size_t>(next) - 1 + static_cast<std::size_t>(count) <= size;
}

// Cuts or pads to exactly 4 characters, so that "AB" compares equal to a stored "AB  ".
std::string value_padded4(std::string_view s) {
  std::string out(s.substr(0, 4));
  out.resize(4, ' ');
  return out;
}

// The stored characters (kind 4) or words (kind 5) of parameter k changed in
// place by `convert`.
template <typename Convert>
void value_convert_stored(CommandValues& v, int kind, int k, Convert convert) {
  const int p = v.positions[static_cast<std::size_t>(k - 1)];
  const int n = v.counts[static_cast<std::size_t>(k - 1)];
  if (p <= 0 || n <= 0) return;
  if (kind == kKindCharacter) {
    std::string s(v.characters.data() + (p - 1), static_cast<std::size_t>(n));
    convert(s);
    std::copy(s.begin(), s.end(), v.characters.begin() + (p - 1));
  } else if (kind == kKindHollerith) {
    for (int i = 0; i < n; ++i) {
      std::int32_t& w = v.hollerith[static_cast<std::size_t>(p - 1 + i)];
      std::string s = unpack4(w);
      convert(s);
      w = pack4(s);
    }
  }
}

// The first 4 characters of the stored value of parameter k, blank-padded.
std::string value_first4(const CommandValues& v, int kind, int k) {
  const int p = v.positions[static_cast<std::size_t>(k - 1)];
  const int n = v.counts[static_cast<std::size_t>(k - 1)];
  if (p <= 0 || n <= 0) return std::string(4, ' ');
  if (kind == kKindHollerith) return unpack4(v.hollerith[static_cast<std::size_t>(p - 1)]);
  return value_padded4(
      std::string_view(v.characters.data() + (p - 1), static_cast<std::size_t>(std::min(n, 4))));
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. CHKRNG and CHKVAL use it to
// compare integers with table entries held as reals.
long value_nearest(float x) {
  return std::lround(static_cast<double>(x));
}

// Gives the stored value of parameter k back: no position or count, the
// array's next free element restored and the parameter wanted again.
void value_withdraw(CommandValues& v, int kind, int k, int row, NextFree& next_free,
                    std::span<int> states) {
  const auto at = static_cast<std::size_t>(k - 1);
  // Resetting to the old position frees the space only because the value is the last one stored in
  // its array; value_accept runs directly after the store. A value at 5 with 3 elements had moved
  // the index to 8, and it goes back to 5. The position must be read before it is cleared below.
  if (v.positions[at] > 0) next_free[static_cast<std::size_t>(kind - 1)] = v.positions[at];
  v.positions[at] = 0;
  v.counts[at] = 0;
  // A positive state makes PARLIN and later answers offer the parameter again.
  states[at] = row;
}

// Range, case option and valid entries of a value just stored (typed or
// default); a failure withdraws it. IERR negative on failure.
void value_accept(CommandValues& v, int command, int set, int row, int k, NextFree& next_free,
                  std::span<int> states, int& IERR) {
  CommandSet& s = command_set_of(set);
  const int type = s.parameter_type(1, row);
  const int kind = s.parameter_type(2, row);
  CHKRNG(v, set, row, k, IERR);
  if (IERR == 0 && (type == kTypeName || type == kTypeText)) {
    const std::string option = trim_trailing(GETCNV(command, set, k));
    // A blank option means upper case, which makes it the default. An option other than blank,
    // UPPER or LOWER, such as NOCONV, leaves the characters as typed.
    if (option.empty() || option == "UPPER") {
      value_convert_stored(v, kind, k, [](std::string& t) { UPCASE(t); });
    } else if (option == "LOWER") {
      value_convert_stored(v, kind, k,
                           [](std::string& t) { LOWCAS(t, static_cast<int>(t.size())); });
    }
  }
  if (IERR == 0) CHKVAL(v, set, row, k, IERR);
  if (IERR != 0) value_withdraw(v, kind, k, row, next_free, states);
}

// Where one value of a line lies and where the next one starts (indices
// from 0 into the line without trailing blanks).
struct ValueSpan {
  std::string_view text;
  std::size_t next = 0;
  char separator = '\0';  // blank, comma, or none at the end of the line
};

// For the line 'A B',5 read as quoted from index 0, the closing quote is at 4, the text is A B,
// the separator is the comma at 5 and next is 6. Blanks and commas between the quotes do not
// separate.
ValueSpan value_span(std::string_view line, std::size_t at, bool quoted) {
  ValueSpan out;
  std::size_t separator = std::string_view::npos;
  if (quoted) {
    const std::size_t close = line.find('\'', at + 1);
    // Without a closing quote the value takes the rest of the line, and no separator is reported.
    if (close == std::string_view::npos) {
      out.text = line.substr(at + 1);
      out.next = line.size();
      return out;
    }
    out.text = line.substr(at + 1, close - at - 1);
    // The search starts after the closing quote, so characters between it and the next separator
    // belong to no value.
    separator = line.find_first_of(" ,", close + 1);
  } else {
    separator = line.find_first_of(" ,", at);
    out.text = line.substr(at, separator == std::string_view::npos ? std::string_view::npos
                                                                   : separator - at);
  }
  if (separator == std::string_view::npos) {
    out.next = line.size();
  } else {
    out.separator = line[separator];
    out.next = separator + 1;
  }
  return out;
}

std::size_t value_skip_blanks(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

// A text value as it is stored: from its first to its last non-blank
// character; a text of blanks only keeps them all.
std::string_view value_text_stored(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return text;
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The empty value of parameter k: its default, then the checks.
void value_default(CommandValues& v, int command, int set, int row, int k, NextFree& next_free,
                   std::span<int> states, int& IERR) {
  // DEFVAL replaces this mark in each of its outcomes: 0 when the default is stored, the row
  // number when there is none or it does not fit.
  states[static_cast<std::size_t>(k - 1)] = -1;
  DEFVAL(v, set, row, k, next_free, states, IERR);
  if (IERR == 0) value_accept(v, command, set, row, k, next_free, states, IERR);
}

// One non-empty value of parameter k: count, syntax, store, checks.
void value_typed(CommandValues& v, std::string_view value, int command, int set, int row, int k,
                 NextFree& next_free, std::span<int> states, int& IERR) {
  CommandSet& s = command_set_of(set);
  const int type = s.parameter_type(1, row);
  const int kind = s.parameter_type(2, row);
  const int maximum = s.parameter_row(7, row);
  // The length limit of a text applies without its outer blanks: a quoted "  AB " counts as 2
  // characters. Slashes are ordinary characters in a text, so "A/B" counts as 3 and is not split.
  const std::string_view stored = value_text_stored(value);
  if (type == kTypeText) {
    if (static_cast<int>(stored.size()) > maximum) {
      values_message(-130, k, maximum);
      return;
    }
  } else {
    const int elements = value_element_count(value);
    const int allowed = type == kTypeName ? 1 : maximum;
    if (type == kTypeName ? elements != 1 : elements > maximum) {
      values_message(-130, k, allowed);
      return;
    }
  }
  const CommandTables& t = command_tables();
  const std::span<const int> classes(kCharacterClasses);
  if (type == kTypeInteger) SYNINT(value, t.character_table, classes, IERR);
  if (type == kTypeReal) SYNREA(value, t.character_table, classes, IERR);
  if (type == kTypeName) SYNNAM(value, t.character_table, classes, IERR);
  if (IERR != 0) {
    values_message(-131, k, 0, 0.0F, 0.0F, kTypeWords[type]);
    return;
  }
  const auto slot = static_cast<std::size_t>(kind - 1);
  // Taken before the store, because the storing routine moves next_free[slot] past the new
  // elements.
  const int position = next_free[slot];
  int count = 0;
  switch (type) {
    case kTypeInteger:
      STOINT(value, v.integers, next_free[slot], count, IERR);
      break;
    case kTypeReal:
      STOREA(value, kind, v.reals, v.doubles, next_free[slot], count, IERR);
      break;
    case kTypeName:
      STONAM(value, kind, v.characters, v.hollerith, next_free[slot], count, IERR);
      break;
    default:
      STOTXT(stored, kind, v.characters, v.hollerith, next_free[slot], count, IERR);
      break;
  }
  // The storing routines advance the next free index only on success, so nothing has to be given
  // back here.
  if (IERR != 0) {
    values_message(-132, k);
    return;
  }
  // Position and count go in before value_accept, which reads the value through them and needs the
  // position to withdraw it.
  v.positions[static_cast<std::size_t>(k - 1)] = position;
  v.counts[static_cast<std::size_t>(k - 1)] = count;
  states[static_cast<std::size_t>(k - 1)] = 0;
  value_accept(v, command, set, row, k, next_free, states, IERR);
}

}  // namespace

CommandSet& command_set_of(int set) {
  return set == 1 ? command_tables().internal : command_tables().user;
}

void PARLIN(CommandValues& values, std::string_view line, int command, int set,
            std::span<int> states, int& current, int first_row, int count, NextFree& next_free,
            int& IERR) {
  IERR = 0;
  const std::string_view text = line.substr(0, static_cast<std::size_t>(LENNBL(line)));
  // The smallest of the four sizes bounds k, so the indexing of states, positions and counts by k
  // - 1 below stays in range.
  const int limit = std::min<int>(
      {count, static_cast<int>(states.size()), static_cast<int>(values.positions.size()),
       static_cast<int>(values.counts.size())});
  // With the repeat flag on, a line with current 0 holds values from its start and has no command
  // name to skip.
  const bool command_line = current == 0 && !reading_state().repeat;
  std::size_t at = 0;
  if (command_line) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return;
    // The name ends at the first blank or comma: in "CMD,5" the comma is at 3 and the values start
    // at 4.
    const std::size_t end = text.find_first_of(" ,", first);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  at = value_skip_blanks(text, at);
  CommandSet& s = command_set_of(set);
  // A command name alone assigns nothing. An empty answer, in contrast, gives the default to the
  // first parameter still wanted from current on, and to that one only.
  if (at >= text.size()) {
    if (command_line) return;
    int k = std::max(current, 1);
    while (k <= limit && states[static_cast<std::size_t>(k - 1)] <= 0) ++k;
    if (k > limit) return;
    current = k;
    value_default(values, command, set, first_row + k - 1, k, next_free, states, IERR);
    return;
  }
  // A refused value does not stop the line: the next value goes to the next wanted parameter and
  // IERR starts again at 0, so on return it describes the last value handled. Refused parameters
  // keep a positive state. Values beyond the last wanted parameter are ignored.
  for (int k = std::max(current, 1);; ++k) {
    while (k <= limit && states[static_cast<std::size_t>(k - 1)] <= 0) ++k;
    if (k > limit) return;
    current = k;
    IERR = 0;
    // Parameters of a command occupy consecutive rows: with first_row 12, parameter 3 is row 14.
    const int row = first_row + k - 1;
    // An apostrophe opens a quoted value for text parameters only; for the other types it stays in
    // the value and meets the syntax check. Reading text[at] is valid because both the test before
    // the loop and the one at its end leave when at reaches the end of the text.
    const bool quoted = s.parameter_type(1, row) == kTypeText && text[at] == '\'';
    const ValueSpan span = value_span(text, at, quoted);
    // Two adjacent commas, or two adjacent quotes for a text, give an empty value and so ask for
    // the default.
    if (span.text.empty()) {
      value_default(values, command, set, row, k, next_free, states, IERR);
    } else {
      value_typed(values, span.text, command, set, row, k, next_free, states, IERR);
    }
    at = span.next;
    if (span.separator != '\0') {
      at = value_skip_blanks(text, at);
      // Blanks around a comma belong to one separator: "5 , 7" holds two values, whereas "5,,7"
      // and "5, ,7" have an empty one in between.
      if (span.separator == ' ' && at < text.size() && text[at] == ',') {
        at = value_skip_blanks(text, at + 1);
      }
    }
    // A comma at the end of the line adds no empty value: after "5," the next parameter stays as
    // it was.
    if (k >= limit || at >= text.size()) return;
  }
}

void SYNINT(std::string_view value, std::string_view table, std::span<const int> classes,
            int& IERR) {
  const bool ok = value_elements(value, [&](std::string_view e) {
    // e[0] exists because value_elements refuses empty elements before calling the check. A sign
    // alone fails on the next line; "+5/-3" passes.
    std::size_t i = e[0] == '+' || e[0] == '-' ? 1 : 0;
    if (i >= e.size()) return false;
    for (; i < e.size(); ++i) {
      if (!value_digit(e[i], table, classes)) return false;
    }
    return true;
  });
  IERR = ok ? 0 : -1;
}

void SYNREA(std::string_view value, std::string_view table, std::span<const int> classes,
            int& IERR) {
  const bool ok = value_elements(value, [&](std::string_view e) {
    std::size_t i = 0;
    // Moves i over a run of digits and returns its length, so the same helper measures whole part,
    // fraction and exponent.
    const auto digits = [&]() {
      const std::size_t from = i;
      while (i < e.size() && value_digit(e[i], table, classes)) ++i;
      return i - from;
    };
    if (e[i] == '+' || e[i] == '-') {
      ++i;
      // A sign is followed by a digit: "-.5" is refused, "-0.5" taken.
      if (i >= e.size() || !value_digit(e[i], table, classes)) return false;
    }
    std::size_t mantissa = digits();
    if (i < e.size() && e[i] == '.') {
      ++i;
      mantissa += digits();
    }
    // Only a capital E starts an exponent. It needs a digit before it and after its optional sign:
    // "1.5E-3" passes, while ".E5" and "1E+" are refused.
    if (i < e.size() && e[i] == 'E') {
      if (mantissa == 0) return false;
      ++i;
      if (i < e.size() && (e[i] == '+' || e[i] == '-')) ++i;
      if (digits() == 0) return false;
    }
    // Anything left over after the number, such as a second point, makes the element fail.
    return i == e.size();
  });
  IERR = ok ? 0 : -1;
}

// Checks characters but not length: a longer name passes here and is cut to 4 characters by
// STONAM.
void SYNNAM(std::string_view value, std::string_view table, std::span<const int> classes,
            int& IERR) {
  IERR = 0;
  if (value.empty() || value_class(value[0], table, classes) != ValueClass::kLetter) {
    IERR = -1;
    return;
  }
  for (char ch : value.substr(1)) {
    if (value_class(ch, table, classes) == ValueClass::kOther) {
      IERR = -1;
      return;
    }
  }
}

void STOINT(std::string_view value, std::span<std::int32_t> integers, int& next, int& count,
            int& IERR) {
  IERR = 0;
  count = value_element_count(value);
  // Room for the whole list is checked before the first element is written, so the loop cannot run
  // past the array.
  if (!value_room(next, count, integers.size())) {
    IERR = -1;
    return;
  }
  std::size_t from = 0;
  for (int i = 0; i < count; ++i) {
    const std::size_t slash = value.find('/', from);
    const auto element = DECINT(value.substr(
        from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
    // Elements before the failing one are already written, but next has not moved, so they lie in
    // free space and the following store overwrites them.
    if (!element) {
      IERR = -1;
      return;
    }
    integers[static_cast<std::size_t>(next - 1 + i)] = *element;
    // After the last element slash is npos and this wraps to 0, which does no harm because count
    // ends the loop there.
    from = slash + 1;
  }
  next += count;
}

void STOREA(std::string_view value, int kind, std::span<float> reals, std::span<double> doubles,
            int& next, int& count, int& IERR) {
  IERR = 0;
  count = value_element_count(value);
  // The room test must use the array that the kind selects, since the two may differ in size.
  const std::size_t size = kind == kKindDouble ? doubles.size() : reals.size();
  if (!value_room(next, count, size)) {
    IERR = -1;
    return;
  }
  std::size_t from = 0;
  for (int i = 0; i < count; ++i) {
    const std::size_t slash = value.find('/', from);
    const auto element = DECREA(value.substr(
        from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
    if (!element) {
      IERR = -1;
      return;
    }
    const auto at = static_cast<std::size_t>(next - 1 + i);
    // A double-precision value carries the single precision it was read in.
    if (kind == kKindDouble) {
      doubles[at] = static_cast<double>(*element);
    } else {
      reals[at] = *element;
    }
    from = slash + 1;
  }
  next += count;
}

void STONAM(std::string_view value, int kind, std::span<char> characters,
            std::span<std::int32_t> hollerith, int& next, int& count, int& IERR) {
  IERR = 0;
  // At most 4 characters of a name are kept: TEMPERATURE becomes TEMP. The count is 1 word for a
  // Hollerith value, otherwise the characters kept, so "AB" counts 2.
  const std::string_view first4 = value.substr(0, 4);
  if (kind == kKindHollerith) {
    count = 1;
    if (!value_room(next, 1, hollerith.size())) {
      IERR = -1;
      return;
    }
    hollerith[static_cast<std::size_t>(next - 1)] = pack4(first4);
  } else {
    count = static_cast<int>(first4.size());
    if (!value_room(next, count, characters.size())) {
      IERR = -1;
      return;
    }
    std::copy(first4.begin(), first4.end(), characters.begin() + (next - 1));
  }
  next += count;
}

void STOTXT(std::string_view value, int kind, std::span<char> characters,
            std::span<std::int32_t> hollerith, int& next, int& count, int& IERR) {
  IERR = 0;
  // Trims for callers that pass untrimmed text; value_typed has already done so, and a second pass
  // changes nothing.
  const std::string_view text = value_text_stored(value);
  if (kind == kKindHollerith) {
    TXTHOL(text, hollerith, next, count, IERR);
    return;
  }
  count = static_cast<int>(text.size());
  if (count == 0 || !value_room(next, count, characters.size())) {
    IERR = -1;
    return;
  }
  std::copy(text.begin(), text.end(), characters.begin() + (next - 1));
  next += count;
}

void DEFVAL(CommandValues& values, int set, int row, int k, NextFree& next_free,
            std::span<int> states, int& IERR) {
  IERR = 0;
  CommandSet& s = command_set_of(set);
  // Index of the default in the set's tables, with 0 for none, and below it the number of items.
  // The index is used as it stands in s.reals and s.items, unlike the one-based positions in the
  // value arrays.
  const int d = s.parameter_row(2, row);
  const int c = s.parameter_row(3, row);
  const int kind = s.parameter_type(2, row);
  const int maximum = s.parameter_row(7, row);
  const auto at = static_cast<std::size_t>(k - 1);
  if (d == 0) {
    values_message(-133, k);
    states[at] = row;
    IERR = -1;
    return;
  }
  const auto slot = static_cast<std::size_t>(kind - 1);
  // A reference, so the addition at the end advances the caller's index; position keeps the old
  // value for the parameter.
  int& next = next_free[slot];
  const int position = next;
  int count = 0;
  bool fits = true;
  switch (kind) {
    case kKindInteger: {
      // The default is held as a real and rounded, so 2.5 is stored as 3. The size test is made in
      // double, where the largest 32-bit integer is exact, and comes before the cast, which is
      // undefined for a value out of range.
      const double x = std::round(static_cast<double>(s.reals[static_cast<std::size_t>(d)]));
      fits = c == 1 && value_room(next, 1, values.integers.size()) &&
             std::abs(x) <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
      if (fits) values.integers[static_cast<std::size_t>(next - 1)] = static_cast<std::int32_t>(x);
      count = 1;
      break;
    }
    case kKindReal:
    case kKindDouble: {
      const float x = s.reals[static_cast<std::size_t>(d)];
      fits = c == 1 && value_room(next, 1,
                                  kind == kKindReal ? values.reals.size() : values.doubles.size());
      if (fits && kind == kKindReal) values.reals[static_cast<std::size_t>(next - 1)] = x;
      if (fits && kind == kKindDouble) {
        values.doubles[static_cast<std::size_t>(next - 1)] = static_cast<double>(x);
      }
      count = 1;
      break;
    }
    case kKindCharacter: {
      std::string text;
      // Items are joined before trailing blanks are cut: "ABCD" and "EF  " give "ABCDEF" with
      // count 6. A blank default becomes a single blank, because a count of 0 would mean no value.
      for (int i = 0; i < c; ++i) text += s.items[static_cast<std::size_t>(d + i)];
      text = trim_trailing(text);
      if (text.empty()) text.assign(1, ' ');
      count = static_cast<int>(text.size());
      fits = count <= maximum && value_room(next, count, values.characters.size());
      if (fits) std::copy(text.begin(), text.end(), values.characters.begin() + (next - 1));
      break;
    }
    default: {
      count = c;
      fits = c <= maximum && value_room(next, c, values.hollerith.size());
      for (int i = 0; fits && i < c; ++i) {
        values.hollerith[static_cast<std::size_t>(next - 1 + i)] =
            pack4(s.items[static_cast<std::size_t>(d + i)]);
      }
      break;
    }
  }
  // next has not moved yet, so setting the state back to the row is enough to leave the parameter
  // wanted.
  if (!fits) {
    values_message(-134, k);
    states[at] = row;
    IERR = -2;
    return;
  }
  next += count;
  values.positions[at] = position;
  values.counts[at] = count;
  states[at] = 0;
}

void CHKRNG(const CommandValues& values, int set, int row, int k, int& IERR) {
  IERR = 0;
  CommandSet& s = command_set_of(set);
  const int kind = s.parameter_type(2, row);
  const int r = s.parameter_row(4, row);
  // Relies on the numeric kinds having the lowest codes; character and Hollerith values have no
  // range. A range index of 0 or below means none is declared.
  if (kind > kKindDouble || r <= 0) return;
  const float lower = s.reals[static_cast<std::size_t>(r)];
  const float upper = s.reals[static_cast<std::size_t>(r + 1)];
  const int p = values.positions[static_cast<std::size_t>(k - 1)];
  const int n = values.counts[static_cast<std::size_t>(k - 1)];
  bool inside = true;
  // Every element has to lie inside, limits included, and the first one outside ends the loop.
  // Integer limits are rounded first: 0.6 to 9.4 admits 1 to 9.
  for (int i = 0; i < n && inside; ++i) {
    const auto at = static_cast<std::size_t>(p - 1 + i);
    if (kind == kKindInteger) {
      const long x = values.integers[at];
      inside = x >= value_nearest(lower) && x <= value_nearest(upper);
    } else {
      // Double-precision values are compared at single precision.
      const float x = kind == kKindReal ? values.reals[at] : static_cast<float>(values.doubles[at]);
      inside = x >= lower && x <= upper;
    }
  }
  if (!inside) {
    values_message(-135, k, 0, lower, upper);
    IERR = -1;
  }
}

std::string GETCNV(int command, int set, int k) {
  const std::string blank(8, ' ');
  CommandSet& s = command_set_of(set);
  // A command or parameter out of bounds yields blanks, which value_accept treats as upper case.
  // The test also guards the row lookups below.
  if (command < 1 || command > s.command_count || k < 1 || k > s.command_row(6, command)) {
    return blank;
  }
  if (set == 1) return s.parameter_row(8, command) != 0 ? std::string("NOCONV  ") : blank;
  const int row = s.command_row(5, command) + k - 1;
  const int first = s.parameter_row(10, row);
  const int n = s.parameter_row(11, row);
  std::string option;
  // The option may be spread over several items, which are joined before trimming. One that is
  // still longer than 8 characters counts as blank.
  for (int i = 0; first > 0 && i < n; ++i) option += s.items[static_cast<std::size_t>(first + i)];
  option = trim_trailing(option);
  if (option.size() > 8) return blank;
  option.resize(8, ' ');
  return option;
}

void CHKVAL(const CommandValues& values, int set, int row, int k, int& IERR) {
  IERR = 0;
  CommandSet& s = command_set_of(set);
  const int type = s.parameter_type(1, row);
  const int kind = s.parameter_type(2, row);
  const int v = s.parameter_row(5, row);
  const int entries = s.parameter_row(6, row);
  // Texts are not compared with entries, and an index of 0 or below means the parameter has no
  // list.
  if (type == kTypeText || v <= 0) return;
  const int p = values.positions[static_cast<std::size_t>(k - 1)];
  const int n = values.counts[static_cast<std::size_t>(k - 1)];
  bool found = false;
  if (kind == kKindCharacter || kind == kKindHollerith) {
    // Characters are compared exactly and on the first 4 only, so the case option must have been
    // applied already.
    const std::string value = value_first4(values, kind, k);
    for (int e = 0; e < entries && !found; ++e) {
      found = value == value_padded4(s.items[static_cast<std::size_t>(v + e)]);
    }
  } else {
    // One matching element is enough for the whole list to pass, whereas CHKRNG requires each
    // element to be inside.
    for (int i = 0; i < n && !found; ++i) {
      const auto at = static_cast<std::size_t>(p - 1 + i);
      for (int e = 0; e < entries && !found; ++e) {
        const float entry = s.reals[static_cast<std::size_t>(v + e)];
        if (kind == kKindInteger) {
          found = values.integers[at] == value_nearest(entry);
        } else {
          const double x = kind == kKindReal ? static_cast<double>(values.reals[at])
                                             : values.doubles[at];
          const double y = static_cast<double>(entry);
          // Reals match within a relative tolerance of the entry and with the same sign: entry 100
          // takes values up to about 0.001 away. For entry 0 the tolerance is 0, so just 0
          // matches.
          found = ((x < 0) == (y < 0)) &&
                  std::abs(std::abs(y) - std::abs(x)) <= 0.00001 * std::abs(y);
        }
      }
    }
  }
  if (!found) {
    values_message(-136, k);
    IERR = -1;
  }
}

std::optional<std::int32_t> DECINT(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
  if (i >= text.size()) return std::nullopt;
  const bool negative = text[0] == '-';
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = 10 * v + (text[i] - '0');
    // Stopping inside the loop keeps v from overflowing on long digit strings. One more than the
    // largest positive value is let through so that "-2147483648" can be read; without the minus
    // sign the final test refuses it.
    if (v > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
      return std::nullopt;
    }
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<float> DECREA(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // The syntax check admits a point without digits; it reads as zero.
  const bool any_digit = text.find_first_of("0123456789") != std::string_view::npos;
  // Words without digits, such as INF and NAN, which strtof would accept, are turned away here.
  if (!any_digit) {
    return text.find_first_not_of("+-.") == std::string_view::npos ? std::optional<float>(0.0F)
                                                                   : std::nullopt;
  }
  // strtof needs a terminated string, which a string_view does not promise.
  const std::string s(text);
  errno = 0;
  char* end = nullptr;
  const float x = std::strtof(s.c_str(), &end);
  // The whole text must be consumed, and a value too large for single precision, such as "1E99",
  // comes back infinite and is refused.
  if (end != s.c_str() + s.size() || !std::isfinite(x)) return std::nullopt;
  return x;
}

void TXTHOL(std::string_view text, std::span<std::int32_t> hollerith, int& next, int& words,
            int& IERR) {
  IERR = 0;
  words = 0;
  if (text.empty()) {
    IERR = -1;
    return;
  }
  // Rounds up to whole words: 4 characters take 1 word and 5 take 2.
  const int n = static_cast<int>((text.size() + 3) / 4);
  // Must come before the subspan below, whose bounds have to lie inside the array.
  if (!value_room(next, n, hollerith.size())) {
    IERR = -2;
    return;
  }
  pack_text(text, hollerith.subspan(static_cast<std::size_t>(next - 1), static_cast<std::size_t>(n)));
  words = n;
  next += n;
}

}  // namespace tendra::cmdproc
