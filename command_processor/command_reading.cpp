/*
 * Reads commands from the terminal or a running macro and hands complete user commands to the
 * caller. GETCOM drives the work: GETACT joins input lines into one action line, IDTCOM finds the
 * command its first word names, and PARLIN takes the parameters, after which GETACT asks for those
 * still wanted. Internal commands are carried out here through INTCOM, and reading goes on. Flags,
 * counters and the command in progress are in the shared reading state, so the helpers must be
 * called in this order. Failures are reported where they are found, and GETCOM returns an error
 * only at the end of the input.
 */
#include "command_processor/command_reading.h"

#include <algorithm>

#include "base/file_utils.h"
#include "base/units.h"
#include "command_processor/definition_file.h"
#include "command_processor/internal_commands.h"
#include "command_processor/macro_files.h"
#include "command_processor/messages.h"
#include "command_processor/parameter_values.h"
#include "command_processor/reading_state.h"
#include "command_processor/text_routines.h"

namespace tendra::cmdproc {

namespace {

// Number of the ending command in the internal set; the same number in the user set means another
// command, so the command class is always tested with it.
constexpr int kEndMacroCommand = 13;
// Two failed terminal reads in a row count as the end of its input.
constexpr int kReadingErrorLimit = 2;

int reading_out() {
  return reading_state().output_unit;
}

void reading_message(int number, int severity, int a = 0, int b = 0, std::string_view t1 = "") {
  INCERR(number, severity, a, b, 0.0F, 0.0F, t1, "", reading_out());
}

std::string_view reading_trimmed(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(LENNBL(text)));
}

char reading_edit_character(int which) {
  // The state holds positions in the character table, counted from 1. A position outside it gives
  // a NUL, which stands for a character that is not defined.
  const int position = reading_state().edit_characters[static_cast<std::size_t>(which - 1)];
  const std::string& table = command_tables().character_table;
  return position >= 1 && position <= static_cast<int>(table.size())
             ? table[static_cast<std::size_t>(position - 1)]
             : '\0';
}

bool reading_holds_delete_command(std::string_view line) {
  const char c3 = reading_edit_character(3);
  // Found anywhere in the line, this character cancels the command being entered; with none
  // defined, no line does.
  return c3 != '\0' && reading_trimmed(line).find(c3) != std::string_view::npos;
}

// Ends a running macro: the unit is closed and lines come from the
// terminal again. False when the close failed.
bool reading_end_macro(int& ios) {
  ReadingState& s = reading_state();
  // The flags are reset before the close, so reading returns to the terminal even when closing
  // fails.
  s.macro_running = false;
  s.from_macro = false;
  int ierr = 0;
  CLSUNT(command_tables().system_parameters[5], ierr, ios);
  return ierr == 0;
}

// A failed read of the terminal: its message, and the end of the input
// when the file ended or the failure recurs.
void reading_terminal_failure(int code, int ios, bool incomplete) {
  ReadingState& s = reading_state();
  const int unit = command_tables().system_parameters[1];
  reading_message(code, kSeverityError, unit, ios);
  // A script that ends between two commands has ended, not failed.
  if (code == -13 && !incomplete) uncount_error_message();
  // The end of the file, code -13, counts at once; another failure is first only counted. GETACT
  // sets the count back to 0 after each good terminal read, so just failures in a row reach the
  // limit.
  if (code == -13 || ++s.terminal_read_errors >= kReadingErrorLimit) {
    // The value becomes GETCOM's IERR: -14 when the input stopped inside a command, -13 when it
    // stopped between two.
    s.end_of_input = incomplete ? -14 : -13;
  }
}

// A terminal line that could not be taken: past a run of them the rest of
// the input is ignored, as for the card images of the other programs, so
// that a file of binary bytes cannot keep a run writing messages.
void reading_unreadable_line(bool incomplete) {
  ReadingState& s = reading_state();
  // The order of the test matters: a macro line returns before the counter is raised, so only
  // terminal lines count.
  if (s.from_macro || ++s.unreadable_lines < kMaxUnreadableLines) return;
  reading_message(-160, kSeverityError, s.unreadable_lines);
  s.end_of_input = incomplete ? -14 : -13;
}

// A definition that the end of the terminal input interrupts is closed as
// END-MACRO would close it.
void reading_close_recording() {
  ReadingState& s = reading_state();
  if (!s.recording) return;
  const int unit = command_tables().system_parameters[5];
  unit_write(unit, ">E");
  unit_write(unit, ">ENDFILE");
  int ierr = 0;
  int ios = 0;
  CLSUNT(unit, ierr, ios);
  if (ierr != 0) reading_message(-19, kSeverityError, unit, ios);
  // Cleared also when the close failed, so the recording is not closed a second time.
  s.recording = false;
}

bool reading_part_begins(std::string_view part, std::string_view word) {
  const std::string_view w = reading_trimmed(word);
  // An abbreviation test: "ST" begins "START", while "STARTS" is longer than the word and fails.
  // An empty part would begin every word.
  return part.size() <= w.size() && w.substr(0, part.size()) == part;
}

// Whether command c matches parts K+1..n, and whether it matches exactly.
void reading_match_one(CommandSet& set, const CommandNameParts& parts, int K, int c,
                       bool& matches, bool& exact) {
  // Part K itself is not compared here, as the caller reached c through a word that K abbreviates.
  // A part left empty, state -1, accepts any word but still needs the command to have one in that
  // place.
  matches = true;
  for (int j = K + 1; j <= parts.count && matches; ++j) {
    const int w = set.command_row(j, c);
    if (w == 0) {
      matches = false;
    } else if (parts.state[static_cast<std::size_t>(j)] == 1) {
      matches = reading_part_begins(parts.text[static_cast<std::size_t>(j)],
                                    set.words[static_cast<std::size_t>(w)]);
    }
  }
  // Exact asks more than a match: every part must be typed in full, and the command must have no
  // further ones. A-B matches the command A-B-C but is not exact, since the third word has no
  // typed part, state 0.
  exact = matches;
  for (int j = 1; j <= kMaxNameParts && exact; ++j) {
    const int w = set.command_row(j, c);
    const int state = parts.state[static_cast<std::size_t>(j)];
    exact = w == 0 ? state == 0
                   : state == 1 && parts.text[static_cast<std::size_t>(j)] ==
                                       reading_trimmed(set.words[static_cast<std::size_t>(w)]);
  }
}

// The positions and counts of the first n parameters cleared.
void reading_clear_values(std::span<int> positions, std::span<int> counts, int n) {
  for (int k = 0; k < n; ++k) {
    positions[static_cast<std::size_t>(k)] = 0;
    counts[static_cast<std::size_t>(k)] = 0;
  }
}

// The parameter states of a command taken from its parameter rows.
void reading_start_parameters(CommandSet& set, int command, int n) {
  ReadingState& s = reading_state();
  // Row 5 of a command is its first parameter row and the rest follow: with f = 40 and n = 3,
  // parameters 1 to 3 take rows 40 to 42.
  const int f = set.command_row(5, command);
  s.parameter_states.fill(0);
  for (int k = 1; k <= n; ++k) {
    s.parameter_states[static_cast<std::size_t>(k - 1)] = set.parameter_row(1, f + k - 1);
  }
  s.parameter_count = n;
}

}  // namespace

// Cuts the word at its hyphens into parts numbered from 1. An empty part is kept with state -1, so
// "A--B" gives A, an empty part and B, and the places of the parts are not shifted. IERR -1 means
// a wrong number of parts, given in failing; -2 means that part number failing is too long.
void split_command_name(std::string_view token, int longest, CommandNameParts& parts,
                        int& failing, int& IERR) {
  IERR = 0;
  failing = 0;
  parts = CommandNameParts{};
  const int n = NPARTS(token, "-");
  if (n < 1 || n > kMaxNameParts) {
    failing = n;
    IERR = -1;
    return;
  }
  std::size_t p = 0;
  for (int k = 1; k <= n; ++k) {
    const std::size_t hyphen = token.find('-', p);
    const std::size_t end = hyphen == std::string_view::npos ? token.size() : hyphen;
    const std::string_view part = token.substr(p, end - p);
    if (static_cast<int>(part.size()) > longest) {
      failing = k;
      IERR = -2;
      return;
    }
    parts.state[static_cast<std::size_t>(k)] = part.empty() ? -1 : 1;
    parts.text[static_cast<std::size_t>(k)] = std::string(part);
    p = end + 1;
  }
  // Set only once every part has passed its length check, as the matching relies on it.
  parts.count = n;
}

// Finds the commands a typed name can stand for. The first part that is not empty picks words from
// its own group, and each command with such a word in that place is then tested on its later
// parts. The result lists all candidates and, apart from them, the first exact one; choosing
// between several is left to IDTCOM.
CommandNameMatch match_command_name(CommandSet& set, const CommandNameParts& parts) {
  CommandNameMatch out;
  const int n = parts.count;
  if (n < 1) return out;
  int K = 0;
  for (int k = 1; k <= n && K == 0; ++k) {
    if (parts.state[static_cast<std::size_t>(k)] == 1) K = k;
  }
  // With nothing but empty parts there is no word to search for, so every command with at least a
  // word in place n is a candidate and none is exact.
  if (K == 0) {
    for (int c = 1; c <= set.command_count; ++c) {
      if (set.command_row(n, c) != 0) out.commands.push_back(c);
    }
    return out;
  }
  const std::string& part = parts.text[static_cast<std::size_t>(K)];
  // Words are numbered from 1 with element 0 unused; dropping it makes word w the w-th element of
  // the span.
  const std::span<const std::string> words = std::span<const std::string>(set.words).subspan(1);
  // The words for part K run from group_start[K] up to the one before group_start[K + 1].
  const int last = set.group_start[static_cast<std::size_t>(K + 1)] - 1;
  for (int w = IWRDAB(part, words, set.group_start[static_cast<std::size_t>(K)], last); w > 0;
       w = w < last ? IWRDAB(part, words, w + 1, last) : 0) {
    for (int c = 1; c <= set.command_count; ++c) {
      if (set.command_row(K, c) != w) continue;
      bool matches = false;
      bool exact = false;
      reading_match_one(set, parts, K, c, matches, exact);
      if (!matches) continue;
      out.commands.push_back(c);
      if (exact && out.exact == 0) out.exact = c;
    }
  }
  return out;
}

// Says whether a command of subset s can be used now. With no active subset everything is
// available and the result is 0. Otherwise it is the place of s in the active list, -2 when s is
// not in it, and -1 when s is 0 or not a valid number. With subsets 4 and 7 active, 7 gives 2 and
// 5 gives -2.
int CHKSUB(int s) {
  const CommandTables& t = command_tables();
  if (s < 0 || s > t.user.command_count) return -1;
  bool any = false;
  for (int i = 1; i <= kActiveSubsets; ++i) any = any || t.active_subsets[static_cast<std::size_t>(i)] > 0;
  if (!any) return 0;
  if (s == 0) return -1;
  for (int i = 1; i <= kActiveSubsets; ++i) {
    if (t.active_subsets[static_cast<std::size_t>(i)] == s) return i;
  }
  return -2;
}

void CHKCHR(std::string_view line, std::string_view table, int& IERR) {
  IERR = 0;
  for (char ch : reading_trimmed(line)) {
    if (table.find(ch) == std::string_view::npos) {
      // The view covers the loop's own copy of the character, so it must not be kept after the
      // call. The first bad character ends the check; trailing blanks are not looked at.
      reading_message(-27, kSeverityError, 0, 0, std::string_view(&ch, 1));
      IERR = -7;
      return;
    }
  }
}

// Appends one input line to the action line, without its leading blanks and a closing "&". The
// text is put right behind the last non-blank character, so no blank separates the pieces: "AB &"
// followed by "  CD" gives "ABCD". Blanks needed between words must stand inside a line.
void ADDACT(std::string& action_line, std::string_view input, int& continuation, int& IERR) {
  IERR = 0;
  const int a = LENNBL(action_line);
  const int f = IFNBLK(input);
  continuation = 0;
  // A blank line adds nothing and, with the flag already cleared, ends a continued line.
  if (f == 0) return;
  int l = LENNBL(input);
  if (input[static_cast<std::size_t>(l - 1)] == '&') {
    continuation = 1;
    // A line with only "&" has no text before it; the length is then held at 0 and the
    // continuation still applies.
    l = LASTNB(input, l - 1);
  }
  const int length = std::max(l - f + 1, 0);
  if (a + length > kActionLineLength) {
    reading_message(-81, kSeverityError, kActionLineLength);
    // A line that would overflow is dropped as a whole, the earlier pieces included, so that no
    // cut command is carried out.
    action_line.assign(kActionLineLength, ' ');
    IERR = -9;
    return;
  }
  if (action_line.size() < static_cast<std::size_t>(kActionLineLength)) {
    action_line.resize(kActionLineLength, ' ');
  }
  if (length > 0) {
    action_line.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(length),
                        input.substr(static_cast<std::size_t>(f - 1),
                                     static_cast<std::size_t>(length)));
  }
}

// Builds one action line from as many input lines as its continuations need. The source is chosen
// again for every line: a running macro first, else the terminal, with the command prompt when
// first_wanted is 0 and the prompt of that parameter when it is positive. A cancelled command
// returns with IERR 0, so the caller has to test the cancelled flag as well.
void GETACT(std::string& action_line, int first_wanted, int& IERR) {
  ReadingState& s = reading_state();
  CommandTables& t = command_tables();
  s.cancelled = false;
  IERR = 0;
  action_line.assign(kActionLineLength, ' ');
  int continuation = 0;
  const int terminal = t.system_parameters[1];
  const int macro = t.system_parameters[5];
  for (;;) {
    std::string input(kInputLineLength, ' ');
    int ierr = 0;
    int ios = 0;
    if (s.from_macro) {
      ASKLIN(input, "", macro, s.output_unit, ierr, ios);
      if (ierr != 0) {
        reading_message(ierr, kSeverityError, macro, ios);
        reading_end_macro(ios);
        IERR = -5;
        return;
      }
      if (reading_holds_delete_command(input)) {
        s.cancelled = true;
        return;
      }
      std::string head = input.substr(0, 2);
      UPCASE(head);
      // Two characters are enough to recognise both closing lines that a recording ends with, ">E"
      // and ">ENDFILE". They are compared in upper case.
      if (head == ">E") {
        if (!reading_end_macro(ios)) {
          reading_message(-19, kSeverityError, macro, ios);
          IERR = -10;
          return;
        }
        // The text gathered so far is kept, so a command begun in the macro can go on with lines
        // from the terminal.
        continue;
      }
    } else if (first_wanted == 0) {
      if (continuation != 1) WRPROM(reading_trimmed(s.prompt), s.output_unit);
      ASKLIN(input, "", terminal, s.output_unit, ierr, ios);
      if (ierr != 0) {
        reading_terminal_failure(ierr, ios, continuation == 1);
        IERR = -1;
        return;
      }
    } else if (first_wanted > 0 && first_wanted <= s.parameter_count) {
      CommandSet& set = command_set_of(s.command_class);
      // A positive state is the number of the parameter's text in the command set; any other value
      // cannot be prompted for and ends with -6.
      const int p = s.parameter_states[static_cast<std::size_t>(first_wanted - 1)];
      if (p < 1 || p > set.parameter_count) {
        IERR = -6;
        return;
      }
      std::string prompt;
      // Continuation lines are read without repeating the prompt.
      if (continuation != 1) {
        BLDPRM(prompt, set.parameter_texts[static_cast<std::size_t>(p)], p);
      }
      ASKLIN(input, trim_trailing(prompt), terminal, s.output_unit, ierr, ios);
      if (ierr != 0) {
        reading_terminal_failure(ierr, ios, true);
        IERR = continuation == 1 ? -4 : (s.command_class == 1 ? -3 : -2);
        return;
      }
      if (reading_holds_delete_command(input)) {
        s.cancelled = true;
        return;
      }
      // A question mark in the first column shows the help for this parameter and asks again. The
      // line is taken before the echo and recording below, so neither sees it.
      if (input[0] == '?') {
        PARHLP(p, ierr);
        continue;
      }
    } else {
      IERR = -6;
      return;
    }
    if (!s.from_macro) {
      // A good read from the terminal ends a run of read errors; lines read from a macro leave the
      // counters alone.
      s.terminal_read_errors = 0;
      s.macros_in_a_row = 0;
    }
    const bool incomplete = first_wanted > 0 || continuation == 1;
    // Checked before editing, so EDTLIN gets only characters of the table in the text up to its
    // last non-blank.
    CHKCHR(input, t.character_table, IERR);
    if (IERR != 0) {
      reading_unreadable_line(incomplete);
      return;
    }
    int ierr_edit = 0;
    EDTLIN(input, t.character_table, s.edit_characters, ierr_edit);
    s.input_line = input;
    const std::string_view shown = reading_trimmed(input);
    if (s.echo_commands) unit_write(s.output_unit, " " + std::string(shown));
    // Written before comments are sorted out, so they go into the macro too. The unit is the one a
    // running macro is read from.
    if (s.recording) unit_write(macro, shown);
    if (input[0] == '*') {
      if (!s.from_macro) s.unreadable_lines = 0;
      // A comment line neither adds text nor changes the continuation flag, so it may stand
      // between the pieces of a continued line.
      continue;
    }
    ADDACT(action_line, input, continuation, IERR);
    if (IERR != 0) {
      reading_unreadable_line(incomplete);
      return;
    }
    if (!s.from_macro) s.unreadable_lines = 0;
    if (continuation != 1) return;
  }
}

// Finds the command named by the first word of the action line and puts its number and four tree
// codes into ICOM, which needs at least five elements. An exact internal name wins, then an exact
// user name; otherwise the abbreviation must fit one single command of both sets together. One
// internal and one user candidate are therefore ambiguous, IERR -4.
void IDTCOM(std::string& action_line, std::span<int> ICOM, int& IERR) {
  ReadingState& s = reading_state();
  CommandTables& t = command_tables();
  IERR = 0;
  const int f = IFNBLK(action_line);
  if (f == 0) {
    IERR = -3;
    return;
  }
  const std::size_t first = static_cast<std::size_t>(f - 1);
  // The name ends at a blank or a comma; without either it runs to the last non-blank character.
  std::size_t end = action_line.find_first_of(" ,", first);
  if (end == std::string::npos) end = static_cast<std::size_t>(LENNBL(action_line));
  std::string token = action_line.substr(first, end - first);
  UPCASE(token);
  // Upper case does not change the length, so the parameters behind the name keep their positions.
  action_line.replace(first, token.size(), token);

  CommandNameParts parts;
  int failing = 0;
  split_command_name(token, kMaxNamePartLength, parts, failing, IERR);
  if (IERR == -1) {
    reading_message(-126, kSeverityError, failing, kMaxNameParts);
    return;
  }
  if (IERR == -2) {
    reading_message(-127, kSeverityError, failing, kMaxNamePartLength);
    return;
  }
  // An exact internal name is never looked up among the user commands.
  const CommandNameMatch internal = match_command_name(t.internal, parts);
  int command = internal.exact;
  int set = 1;
  if (command == 0) {
    const CommandNameMatch user = match_command_name(t.user, parts);
    if (user.exact != 0) {
      command = user.exact;
      set = 0;
    } else {
      const std::size_t candidates = internal.commands.size() + user.commands.size();
      if (candidates == 0) {
        reading_message(-128, kSeverityError, 0, 0, token);
        IERR = -3;
        return;
      }
      if (candidates > 1) {
        reading_message(-129, kSeverityError, 0, 0, token);
        IERR = -4;
        return;
      }
      command = internal.commands.empty() ? user.commands[0] : internal.commands[0];
      set = internal.commands.empty() ? 0 : 1;
    }
  }
  CommandSet& chosen = command_set_of(set);
  ICOM[0] = command;
  for (int k = 1; k <= 4; ++k) ICOM[static_cast<std::size_t>(k)] = chosen.tree_code(k, command);
  s.command_class = set;
  if (set == 1) return;
  // Only user commands are remembered for repeating, as internal ones have returned above. This
  // comes before the subset check, so a command refused there is remembered too.
  for (std::size_t k = 0; k < 5; ++k) s.last_user_command[k] = ICOM[k];
  const int subset = chosen.tree_code(5, command);
  const int available = CHKSUB(subset);
  if (available < 0) {
    if (available == -1) {
      reading_message(-149, kSeverityError, subset);
    } else {
      reading_message(-150, kSeverityError);
    }
    IERR = -5;
  }
}

// Starts the last user command again as if its name had been typed. It fills ICOM and the
// parameter states, so GETCOM goes on with the first wanted parameter without a call of IDTCOM. A
// command without parameters is refused.
void RPTCOM(std::span<int> ICOM, int& IERR) {
  ReadingState& s = reading_state();
  CommandSet& user = command_tables().user;
  IERR = 0;
  for (std::size_t k = 0; k < 5; ++k) ICOM[k] = s.last_user_command[k];
  const int command = ICOM[0];
  if (command <= 0 || command > user.command_count) {
    reading_message(-152, kSeverityError);
    IERR = -1;
  } else if (user.command_row(6, command) <= 0) {
    reading_message(-153, kSeverityError);
    IERR = -2;
  } else if (user.command_row(6, command) > kMaxCommandParameters) {
    reading_message(-144, kSeverityError, kMaxCommandParameters);
    IERR = -3;
  }
  if (IERR != 0) {
    // Repeating must be switched off here: GETCOM starts over after a failure and, with the flag
    // still set, would come straight back with the same command.
    s.repeat = false;
    return;
  }
  s.command_class = 0;
  const int n = user.command_row(6, command);
  reading_start_parameters(user, command, n);
  s.first_wanted = IFPOS(s.parameter_states, 1, n);
  std::string name(kActionLineLength, ' ');
  CMDNAM(name, command, 0);
  unit_write(s.output_unit,
             " " + std::string(reading_trimmed(s.prompt)) + std::string(reading_trimmed(name)));
}

void GETCOM(std::span<int> ICOM, std::span<std::int32_t> integers, std::span<float> reals,
            std::span<double> doubles, std::string& characters,
            std::span<std::int32_t> hollerith, std::span<int> positions, std::span<int> counts,
            int& IERR) {
  ReadingState& s = reading_state();
  reading_call_reset();
  // The values go directly into the caller's arrays, so these must keep their size and storage
  // during the call.
  CommandValues values{integers, reals,    doubles, std::span<char>(characters),
                       hollerith, positions, counts};
  // A command may have no more parameters than the shorter of the caller's positions and counts
  // can take.
  const int capacity = std::min<int>({kMaxCommandParameters, static_cast<int>(positions.size()),
                                      static_cast<int>(counts.size())});
  std::array<int, 5> icom{};
  const auto give = [&icom, &ICOM]() {
    // Results are gathered in a local array and copied only on return, so the caller's ICOM never
    // shows a cancelled or internal command.
    for (std::size_t k = 0; k < 5 && k < ICOM.size(); ++k) ICOM[k] = icom[k];
  };
  for (;;) {
    // A new command.
    s.parameter_count = 0;
    s.first_wanted = 0;
    s.command_class = 0;
    IERR = 0;
    icom.fill(0);
    // The next free place in each value array, counted from 1; every new command fills them from
    // the start.
    s.next_free.fill(1);
    bool complete = false;
    bool restart = false;
    while (!complete && !restart) {
      int ierr = 0;
      // No parameters yet means that a command is just beginning; later rounds of this loop must
      // not repeat it again.
      if (s.parameter_count == 0 && s.repeat) {
        RPTCOM(icom, ierr);
        if (ierr != 0) {
          restart = true;
          continue;
        }
        reading_clear_values(positions, counts, s.parameter_count);
      }
      GETACT(s.action_line, s.first_wanted, ierr);
      // Tested before ierr, because a read that ends the input reports an error as well and would
      // otherwise be tried again without end.
      if (s.end_of_input != 0) {
        reading_close_recording();
        icom.fill(0);
        give();
        IERR = s.end_of_input;
        return;
      }
      // After any other failure the same request is made again: the command, or the parameter
      // still wanted.
      if (ierr != 0) continue;
      if (s.cancelled) {
        // Cancelling also stops a repeated command, which would otherwise start again at once.
        s.repeat = false;
        restart = true;
        continue;
      }
      if (icom[0] <= 0) {
        const int f = IFNBLK(s.action_line);
        if (f == 0) continue;
        if (s.action_line[static_cast<std::size_t>(f - 1)] == '@') {
          // Executive requests start nothing here.
          reading_message(-157, kSeverityMessage);
          continue;
        }
        IDTCOM(s.action_line, icom, ierr);
        if (ierr != 0) {
          restart = true;
          continue;
        }
        const bool end_macro = s.command_class == 1 && icom[0] == kEndMacroCommand;
        // While recording, GETACT has already written the line to the macro, so commands are
        // identified but not carried out. Only the ending command goes through to INTCOM.
        if (s.recording) {
          complete = end_macro;
          restart = !end_macro;
          continue;
        }
        if (end_macro) {
          reading_message(-148, kSeverityError);
          restart = true;
          continue;
        }
        CommandSet& set = command_set_of(s.command_class);
        const int n = set.command_row(6, icom[0]);
        if (n <= 0) {
          complete = true;
          continue;
        }
        if (n > capacity) {
          reading_message(-144, kSeverityError, capacity);
          restart = true;
          continue;
        }
        reading_start_parameters(set, icom[0], n);
        reading_clear_values(positions, counts, n);
      }
      CommandSet& set = command_set_of(s.command_class);
      int current = s.first_wanted;
      // Takes what the action line offers, which may fill several parameters, one or none; the
      // states then show what is still missing.
      PARLIN(values, s.action_line, icom[0], s.command_class,
             std::span<int>(s.parameter_states).first(static_cast<std::size_t>(s.parameter_count)),
             current, set.command_row(5, icom[0]), s.parameter_count, s.next_free, IERR);
      // With no positive state left the result is 0 and the command is complete. Otherwise it is
      // the parameter that GETACT asks for in the next round.
      s.first_wanted = IFPOS(s.parameter_states, 1, s.parameter_count);
      complete = s.first_wanted == 0;
    }
    if (restart) continue;
    if (s.command_class == 1) {
      int ierr = 0;
      INTCOM(icom, values, ierr);
      // An internal command is finished once INTCOM returns, so the caller never sees it and the
      // next command is read.
      continue;
    }
    // In checkout mode a user command has been read and checked in full but is not handed over,
    // and reading continues until the input ends.
    if (s.checkout_mode) continue;
    give();
    return;
  }
}

}  // namespace tendra::cmdproc
