/*
 * Carries out the commands built into the command processor. INTCOM picks a routine by command
 * number and reduces its failure to one status per group, so the finer statuses set by the
 * routines do not reach INTCOM's caller. Arguments arrive in CommandValues, where a position and a
 * count locate each parameter in the array of its type; helpers turn an absent parameter into
 * blanks or zeros. The routines share the reading state and the command tables, so a switch,
 * editing character or output unit changed here governs later calls. Listings and messages look up
 * the output unit at each write, which makes redirection effective from the next line on.
 */
#include "command_processor/internal_commands.h"

#include <algorithm>
#include <cmath>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "command_processor/command_reading.h"
#include "command_processor/definition_file.h"
#include "command_processor/macro_files.h"
#include "command_processor/messages.h"
#include "command_processor/reading_state.h"
#include "command_processor/text_routines.h"

namespace tendra::cmdproc {

namespace {

// Room for a joined command name in the listings. CMDNAM leaves the text blank for a name longer
// than this instead of cutting it.
constexpr int kHelpTextLength = 51;
constexpr int kHelpPageLines = 20;
constexpr int kFirstSpecialCharacter = 69;
constexpr int kHelpLineRecord = 80;

int internal_out() {
  return reading_state().output_unit;
}

// One listing line behind the carriage-control blank.
void internal_line(std::string_view text) {
  unit_write(internal_out(), " " + std::string(text));
}

// The unit is looked up when the message is sent, so a caller that changes output_unit first also
// decides where the message appears. OUTFIL depends on this after a failed open.
void internal_message(int number, int severity, int a = 0, int b = 0, std::string_view t1 = "",
                      std::string_view t2 = "") {
  INCERR(number, severity, a, b, 0.0F, 0.0F, t1, t2, internal_out());
}

std::string internal_trimmed(std::string_view text) {
  return trim_trailing(text);
}

// Position and count of parameter k (from 1); zeros when the arrays do not
// reach it.
void internal_slot(const CommandValues& v, int k, int& p, int& n) {
  // k counts from 1. For k = 0 the subtraction wraps to the largest size_t, fails both size tests
  // and gives zeros as well.
  const auto at = static_cast<std::size_t>(k - 1);
  p = at < v.positions.size() ? v.positions[at] : 0;
  n = at < v.counts.size() ? v.counts[at] : 0;
}

// The text value of parameter k (empty when it has none or lies outside).
std::string internal_text(const CommandValues& v, int k) {
  int p = 0;
  int n = 0;
  internal_slot(v, k, p, n);
  // Positions count from 1, so position 5 with count 4 needs at least 8 characters. The sum is
  // formed in size_t so that large values cannot overflow an int.
  if (p <= 0 || n <= 0 ||
      static_cast<std::size_t>(p) - 1 + static_cast<std::size_t>(n) > v.characters.size()) {
    return {};
  }
  return std::string(v.characters.data() + (p - 1), static_cast<std::size_t>(n));
}

// The first Hollerith word of parameter k as 4 characters; blank when none.
std::string internal_word(const CommandValues& v, int k) {
  int p = 0;
  int n = 0;
  internal_slot(v, k, p, n);
  if (p <= 0 || n <= 0 || static_cast<std::size_t>(p) > v.hollerith.size()) {
    return std::string(4, ' ');
  }
  // Only the first word is taken, whatever the count. Callers must therefore compare with literals
  // padded to four characters, such as "ON  ".
  return unpack4(v.hollerith[static_cast<std::size_t>(p - 1)]);
}

std::string internal_command_name(int command, int set) {
  std::string name(kHelpTextLength, ' ');
  CMDNAM(name, command, set);
  return internal_trimmed(name);
}

// Writes `count` records of the definition file from `record` on; false
// after a read failure (message 11).
bool internal_help_lines(int record, int count) {
  // Having no help text is not a failure: nothing is read and the caller carries on.
  if (count <= 0) return true;
  const int unit = command_tables().system_parameters[10];
  std::vector<std::string> lines(static_cast<std::size_t>(count));
  int ierr = 0;
  // An item of 80 characters fills a whole 80-byte record, so the item count equals the record
  // count. TRFTXT advances only the local copy of record. The definition file must still be open
  // on its unit, since help text is read from it on demand.
  TRFTXT(unit, 2, 2, record, lines, kHelpLineRecord, count, ierr);
  if (ierr != 0) {
    internal_message(-11, kSeverityError, unit, ierr);
    return false;
  }
  for (const std::string& line : lines) internal_line(internal_trimmed(line));
  return true;
}

// The pause of a long listing on the terminal; the end of the terminal
// input counts as RETURN.
void internal_help_pause() {
  WRPROM("PUSH \"RETURN\" TO CONTINUE", internal_out());
  std::string line;
  int ierr = 0;
  int ios = 0;
  REDLIN(command_tables().system_parameters[1], line, ierr, ios);
}

// Lines "VOKA: "/"PROG: " before the first name and six blanks before the
// others; user names page on the terminal.
void internal_list_names(const std::vector<int>& commands, int set, int& counter) {
  const bool user = set != 1;
  bool first = true;
  for (int c : commands) {
    if (user && reading_state().output_to_terminal) {
      // The pause comes before the name that would overflow the page, and the counter restarts at
      // 1 because that name is then printed. Each page after a pause thus holds 20 names. Internal
      // names neither count nor pause, nor does output to a file.
      if (counter >= kHelpPageLines) {
        internal_help_pause();
        counter = 1;
      } else {
        ++counter;
      }
    }
    internal_line((first ? (user ? "PROG: " : "VOKA: ") : "      ") +
                  internal_command_name(c, set));
    first = false;
  }
}

std::vector<int> internal_all_commands(const CommandSet& set) {
  std::vector<int> out;
  for (int c = 1; c <= set.command_count; ++c) out.push_back(c);
  return out;
}

std::vector<int> internal_sorted(std::vector<int> commands) {
  // std::unique drops only neighbouring duplicates, so the sort has to come first. The names are
  // listed by command number, not alphabetically.
  std::sort(commands.begin(), commands.end());
  commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
  return commands;
}

// Integer defaults, bounds and valid entries are kept among the reals, so they are rounded back to
// a whole number before integer formatting. Halves go away from zero: 2.5 gives 3.
long internal_nearest(float x) {
  return std::lround(static_cast<double>(x));
}

// "/"-joined items of a row, each 4 characters, `per` to a line after
// `label`; the continuation lines are aligned under the first item.
void internal_item_lines(std::string_view label, const std::vector<std::string>& pieces,
                         std::size_t per) {
  std::string line(label);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // With per = 20 the 21st piece (i = 20) starts a new line. The test i > 0 keeps the bare label
    // from being written ahead of the first piece; an empty list still writes the label alone.
    if (i > 0 && i % per == 0) {
      internal_line(line);
      line.assign(label.size(), ' ');
    }
    line += pieces[i];
  }
  internal_line(line);
}

// The name of a command without its blanks, kept in a text of fixed
// length.
void internal_set_text(std::string& text, std::string_view value) {
  // The length on entry is the field width and is preserved: a shorter value is padded with
  // blanks, a longer one cut.
  const std::size_t length = text.size();
  text.assign(length, ' ');
  text.replace(0, std::min(length, value.size()), value.substr(0, std::min(length, value.size())));
}

}  // namespace

void CMDNAM(std::string& text, int command, int set) {
  // Blanked first, so that a command number outside the set and a name that is too long both
  // return blanks.
  internal_set_text(text, "");
  CommandSet& s = command_set_of(set);
  if (command < 1 || command > s.command_count) return;
  std::string name;
  for (int k = 1; k <= 4; ++k) {
    // The row holds up to four word numbers, and 0 marks a place without a word. Skipping it
    // before the hyphen is added avoids doubled or trailing hyphens.
    const int w = s.command_row(k, command);
    if (w == 0) continue;
    if (!name.empty()) name += "-";
    name += internal_trimmed(s.words[static_cast<std::size_t>(w)]);
  }
  if (name.size() > text.size()) return;
  internal_set_text(text, name);
}

void EDTLIN(std::string& line, std::string_view table, const std::array<int, 3>& edit,
            int& IERR) {
  IERR = 0;
  // Editing characters are given as positions in the table, counted from 1. A position outside it
  // becomes the null character, which matches no printable input, so that editing function is
  // switched off.
  const auto character = [&table](int position) {
    return position >= 1 && position <= static_cast<int>(table.size())
               ? table[static_cast<std::size_t>(position - 1)]
               : '\0';
  };
  const char c1 = character(edit[0]);
  const char c2 = character(edit[1]);
  const char c3 = character(edit[2]);
  const std::size_t length = line.size();
  // Removes characters from..to (from 1) and fills with blanks at the end.
  const auto remove = [&line, length](int from, int to) {
    line.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
    line.resize(length, ' ');
  };
  // n is the length still to be scanned, without trailing blanks. Every removal must shorten it by
  // the number of characters taken out, because the line itself is refilled with blanks to its old
  // length.
  int n = LENNBL(line);
  int i = 1;
  while (i <= n) {
    const char ch = line[static_cast<std::size_t>(i - 1)];
    if (ch == c1) {
      // The first editing character removes itself and the character before it. With % in that
      // role, "PAGE 35%" has it at i = 8: characters 7 and 8 go, n drops to 6 and "PAGE 3"
      // remains. At the start of the line there may be nothing before it, so only characters 1 to
      // i are removed.
      if (i <= 2) {
        remove(1, i);
        n -= i;
        i = 1;
      } else {
        remove(i - 1, i);
        n -= 2;
        i -= 1;
      }
    } else if (ch == c2) {
      // The second editing character removes back to the preceding blank or comma, which stays.
      // With # in that role, "A,BC#" has i = 5 and s stops at 2: characters 3 to 5 go and "A,"
      // remains. Scanning resumes at s + 1, where the following text has moved.
      int s = i - 1;
      while (s > 0 && line[static_cast<std::size_t>(s - 1)] != ' ' &&
             line[static_cast<std::size_t>(s - 1)] != ',') {
        --s;
      }
      remove(s + 1, i);
      n -= i - s;
      i = s + 1;
    } else if (ch == c3) {
      // The third editing character discards everything up to and including itself; what follows
      // moves to the start and is scanned as a new line.
      remove(1, i);
      n -= i;
      i = 1;
    } else {
      ++i;
    }
  }
}

void BLDPRM(std::string& prompt, std::string_view leading_text, int row) {
  CommandSet& s = command_set_of(reading_state().command_class);
  const std::string text = internal_trimmed(leading_text);
  const int kind = s.parameter_type(2, row);
  // Row 2 is the index of the first default value and row 3 the number of values. Index 0 means no
  // default; the index is used as it stands, without subtracting 1, unlike the positions in
  // CommandValues.
  const int first = s.parameter_row(2, row);
  const int count = s.parameter_row(3, row);
  std::string value;
  if (first > 0) {
    // A numeric default is shown only when it is a single value. Several numbers leave value empty
    // and give the " / / :" form.
    if (kind == kKindInteger && count == 1) {
      value = fmt_i(internal_nearest(s.reals[static_cast<std::size_t>(first)]), 6);
    } else if ((kind == kKindReal || kind == kKindDouble) && count == 1) {
      value = fmt_pe(s.reals[static_cast<std::size_t>(first)], 10, 3);
    } else if (kind == kKindCharacter || kind == kKindHollerith) {
      for (int i = 0; i < count; ++i) value += s.items[static_cast<std::size_t>(first + i)];
      value = internal_trimmed(value);
    }
  }
  // A default is dropped whole rather than cut when it does not fit: a text of 40 characters
  // leaves room for 12 (40 + 3 + 12 = 55), and a 13th switches to the empty form.
  const std::size_t last = text.size() + 3 + value.size();
  if (value.empty() || last > 55) {
    prompt = text + " / / :";
  } else {
    prompt = text + " / " + value + " / :";
  }
  prompt.resize(kParameterPromptLength, ' ');
}

void PARHLP(int row, int& IERR) {
  IERR = 0;
  const ReadingState& r = reading_state();
  // Help records are looked up only in the user set, so a parameter of an internal command ends
  // here with a message.
  if (r.command_class == 1) {
    internal_message(-154, kSeverityWarning);
    IERR = -1;
    return;
  }
  CommandSet& s = command_tables().user;
  // Row 8 is the first help record and row 9 the record count. Without help text a message is
  // given and the attributes below are still listed; a read failure ends the help instead.
  if (s.parameter_row(9, row) <= 0) {
    internal_message(-155, kSeverityMessage);
  } else if (!internal_help_lines(s.parameter_row(8, row), s.parameter_row(9, row))) {
    IERR = -2;
    return;
  }
  static constexpr std::string_view kTypes[] = {"", "INTEGER", "REAL", "NAME", "TEXT"};
  const int type = s.parameter_type(1, row);
  const std::string_view type_word = type >= 1 && type <= 4 ? kTypes[type] : "";
  const std::string pad(5, ' ');
  internal_line(pad + "USER TYPE     :  " + std::string(type_word));
  const int d = s.parameter_row(2, row);
  const int dc = s.parameter_row(3, row);
  const auto real_at = [&s](int i) { return s.reals[static_cast<std::size_t>(i)]; };
  const auto items_from = [&s](int first, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(s.items[static_cast<std::size_t>(first + i)]);
    return out;
  };
  if (d > 0) {
    if (type == kTypeInteger) {
      internal_line(pad + "DEFAULT VALUE :" + fmt_i(internal_nearest(real_at(d)), 5));
    } else if (type == kTypeReal) {
      internal_line(pad + "DEFAULT VALUE : " + fmt_pe(real_at(d), 10, 3));
    } else {
      internal_item_lines(pad + "DEFAULT VALUE :  ", items_from(d, dc), 20);
    }
  }
  const int r4 = s.parameter_row(4, row);
  // The two bounds lie next to each other in the reals, the lower index first. NAME and TEXT
  // parameters get no range line.
  if (r4 > 0) {
    if (type == kTypeInteger) {
      internal_line(pad + "RANGE BOUNDS  :" + fmt_i(internal_nearest(real_at(r4)), 5) + "/" +
                    fmt_i(internal_nearest(real_at(r4 + 1)), 6));
    } else if (type == kTypeReal) {
      internal_line(pad + "RANGE BOUNDS  : " + fmt_pe(real_at(r4), 10, 3) + "/" +
                    fmt_pe(real_at(r4 + 1), 10, 3));
    }
  }
  const int v = s.parameter_row(5, row);
  const int vc = s.parameter_row(6, row);
  if (v > 0 && type != kTypeText) {
    // Every valid entry is listed, however many the row holds.
    std::vector<std::string> pieces;
    for (int i = 0; i < vc; ++i) {
      if (type == kTypeInteger) pieces.push_back(fmt_i(internal_nearest(real_at(v + i)), 5) + "/ ");
      if (type == kTypeReal) pieces.push_back(fmt_pe(real_at(v + i), 10, 3) + "/");
      if (type == kTypeName) pieces.push_back(s.items[static_cast<std::size_t>(v + i)] + "/ ");
    }
    if (type == kTypeInteger) internal_item_lines(pad + "VALID ENTRIES :", pieces, 20);
    if (type == kTypeReal) internal_item_lines(pad + "VALID ENTRIES : ", pieces, 10);
    if (type == kTypeName) internal_item_lines(pad + "VALID ENTRIES :  ", pieces, 20);
  }
  const int cv = s.parameter_row(10, row);
  if (cv > 0) {
    std::string option;
    for (const std::string& item : items_from(cv, s.parameter_row(11, row))) option += item;
    internal_line(pad + "CONVERTING    :  " + option);
  }
}

void HLPCMD(const CommandValues& values, int& IERR) {
  IERR = 0;
  int p = 0;
  int n = 0;
  internal_slot(values, 1, p, n);
  // An absent parameter lists nothing, while one that is present but blank lists all the commands
  // of both sets.
  if (p <= 0 || n <= 0) return;
  CommandTables& t = command_tables();
  std::string text = internal_trimmed(internal_text(values, 1));
  const std::size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first);
  // Starting at 16 leaves room for four user names before the first pause: they raise the counter
  // to 20 and the fifth waits for RETURN.
  int counter = 16;
  if (text.empty()) {
    internal_list_names(internal_all_commands(t.internal), 1, counter);
    internal_list_names(internal_all_commands(t.user), 0, counter);
    return;
  }
  UPCASE(text);
  CommandNameParts parts;
  int failing = 0;
  int ierr = 0;
  split_command_name(text, kWordLength, parts, failing, ierr);
  // Text that does not split into a command name ends the help without a listing, and IERR stays
  // 0.
  if (ierr != 0) return;
  internal_list_names(internal_sorted(match_command_name(t.internal, parts).commands), 1,
                      counter);
  const CommandNameMatch user = match_command_name(t.user, parts);
  // An exact match wins over abbreviations: in a set with P, PAGE and PLOT, the text P selects the
  // command P alone. Otherwise a single match is needed to show help text; several matches, or
  // none, go to the name listing.
  const int single = user.exact != 0 ? user.exact
                                     : (user.commands.size() == 1 ? user.commands[0] : 0);
  if (single != 0) {
    internal_line("PROG: " + internal_command_name(single, 0));
    internal_help_lines(t.user.command_row(7, single), t.user.command_row(8, single));
    return;
  }
  internal_list_names(internal_sorted(user.commands), 0, counter);
}

void OUTFIL(const CommandValues& values, int& IERR) {
  IERR = 0;
  ReadingState& s = reading_state();
  CommandTables& t = command_tables();
  const std::string value = internal_text(values, 1);
  int p = 0;
  int m = 0;
  internal_slot(values, 1, p, m);
  const std::string_view terminal_word = "TERMINAL";
  // An abbreviation of TERMINAL counts as the terminal: with p = 1 and m = 3 the value is compared
  // with "TER". The bound p + m - 1 <= 8 is tested first and keeps substr within the word. A file
  // of such a name therefore cannot be chosen.
  const bool terminal = p >= 1 && m >= 1 && p + m - 1 <= 8 &&
                        value == terminal_word.substr(static_cast<std::size_t>(p - 1),
                                                      static_cast<std::size_t>(m));
  const int file_unit = t.system_parameters[6];
  if (terminal) {
    s.output_to_terminal = true;
  } else {
    s.output_to_terminal = false;
    // The listing file needs a unit of its own; sharing the terminal's would close the terminal in
    // the step below.
    if (file_unit <= 0 || file_unit == t.terminal_output_unit) {
      internal_message(-156, kSeverityError, file_unit);
      s.output_to_terminal = true;
      IERR = -4;
      return;
    }
    if (!s.macro_running) internal_message(-146, kSeverityMessage);
  }
  // All listing files use the same unit, so the current one is closed before the terminal takes
  // over or another file is opened.
  if (s.output_unit == file_unit) {
    int ierr = 0;
    int ios = 0;
    CLSUNT(file_unit, ierr, ios);
    if (ierr != 0) {
      internal_message(-19, kSeverityError, file_unit, ios);
      IERR = -1;
      return;
    }
  }
  if (terminal) {
    s.output_unit = t.terminal_output_unit;
    return;
  }
  s.output_unit = file_unit;
  int ierr = 0;
  int ios = 0;
  // The listing replaces the file of its name: binary data there (a plot
  // or results file) is refused as a file that exists.
  if (binary_file_exists(value)) {
    ierr = -10;
    ios = kIoExists;
  } else {
    OPNUNT(value, file_unit, -1, 0, t.terminal_output_unit, ierr, ios);
  }
  if (ierr != 0) {
    // The terminal is restored before the message is sent, because the message goes to output_unit
    // and the file unit has not been opened.
    s.output_unit = t.terminal_output_unit;
    s.output_to_terminal = true;
    IERR = -2;
    internal_message(-10, kSeverityError, ios, 0, value);
  }
}

void ABORTC(const CommandValues& values) {
  const std::string answer = internal_word(values, 1);
  if (answer == "N   " || answer == "NO  ") {
    internal_line("ABORT REQUEST CONFIRMED *** EXECUTED ***");
    stop_command_processor(kExitAbort);
  }
}

void EDTCHR(int command, const CommandValues& values, int& IERR) {
  IERR = 0;
  ReadingState& s = reading_state();
  const std::string& table = command_tables().character_table;
  const auto shown = [&](int which) {
    const int position = s.edit_characters[static_cast<std::size_t>(which - 1)];
    return std::string(1, position >= 1 && position <= static_cast<int>(table.size())
                              ? table[static_cast<std::size_t>(position - 1)]
                              : ' ');
  };
  if (command == 5) {
    internal_line("DELETE ONE CHARACTER EDITING: " + shown(1));
    internal_line("   \"   PARAMETER        \"   : " + shown(2));
    internal_line("   \"   COMMAND          \"   : " + shown(3));
    return;
  }
  int p1 = 0, n1 = 0, p2 = 0, n2 = 0;
  internal_slot(values, 1, p1, n1);
  internal_slot(values, 2, p2, n2);
  // Each parameter must be exactly one value at the start of its own array: the type is an integer
  // and the new character a text, so both have position 1.
  if (p1 != 1 || n1 != 1 || p2 != 1 || n2 != 1 || values.integers.empty() ||
      values.characters.empty()) {
    IERR = -1;
    return;
  }
  const int type = values.integers[0];
  const char ch = values.characters[0];
  const std::size_t at = table.find(ch);
  // Only characters from table position 69 on may edit: index 68 is the first accepted. The hyphen
  // is refused wherever it stands, as it joins the words of command names. What is stored is the
  // position from 1, the form EDTLIN expects.
  if (at == std::string::npos || static_cast<int>(at) + 1 < kFirstSpecialCharacter || ch == '-' ||
      type < 1 || type > 3) {
    internal_message(-147, kSeverityError, 0, 0, std::string(1, ch));
    IERR = -2;
    return;
  }
  s.edit_characters[static_cast<std::size_t>(type - 1)] = static_cast<int>(at) + 1;
}

void SWTCMD(int command, const CommandValues& values, int& IERR) {
  IERR = 0;
  ReadingState& s = reading_state();
  if (command == 9) {
    const auto state = [](bool on) { return std::string(on ? "ON" : "OFF"); };
    internal_line("ECHO-COMMANDS SWITCH: " + state(s.echo_commands));
    internal_line("CHECKOUT-MODE    \"  : " + state(s.checkout_mode));
    internal_line("REPEAT           \"  : " + state(s.repeat));
    return;
  }
  // Anything but ON, an absent parameter included, switches off.
  const bool on = internal_word(values, 1) == "ON  ";
  if (command == 6) s.echo_commands = on;
  if (command == 7) s.checkout_mode = on;
  if (command == 8) {
    s.repeat = on;
    if (on) {
      // Index 2 is the character that deletes the whole line in EDTLIN; turning REPEAT on reports
      // it to the user.
      const int position = s.edit_characters[2];
      const std::string& table = command_tables().character_table;
      const char c3 = position >= 1 && position <= static_cast<int>(table.size())
                          ? table[static_cast<std::size_t>(position - 1)]
                          : ' ';
      internal_message(-151, kSeverityMessage, 0, 0, std::string(1, c3));
    }
  }
}

void NOTIMP(int& IERR) {
  IERR = 0;
  internal_line("*** NOT IMPLEMENTED ***");
  unit_write(internal_out(), "");
}

void INTCOM(std::span<const int> ICOM, const CommandValues& values, int& IERR) {
  IERR = 0;
  // An empty ICOM becomes command 0, which reaches the default branch and returns with IERR 0,
  // like any unknown number.
  const int command = ICOM.empty() ? 0 : ICOM[0];
  int ierr = 0;
  switch (command) {
    case 1:
      HLPCMD(values, ierr);
      return;
    case 2:
      OUTFIL(values, ierr);
      // Any failure of OUTFIL is reported as -1: its own -4 for an unusable unit and -2 for a
      // failed open look the same to the caller. The groups below work likewise with their own
      // codes.
      if (ierr != 0) IERR = -1;
      return;
    case 3:
      ABORTC(values);
      return;
    case 4:
    case 5:
      EDTCHR(command, values, ierr);
      if (ierr != 0) IERR = -3;
      return;
    case 6:
    case 7:
    case 8:
    case 9:
      SWTCMD(command, values, ierr);
      if (ierr != 0) IERR = -4;
      return;
    case 10:
    case 11:
      NOTIMP(ierr);
      if (ierr != 0) IERR = -5;
      return;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
      MACCMD(ICOM, values, ierr);
      if (ierr != 0) IERR = -6;
      return;
    default:
      return;
  }
}

}  // namespace tendra::cmdproc
