/*
 * Holds the single table record of the command processor and fills its built-in part. INITBL
 * empties both command sets, sizes them by their limits, copies the constant internal commands
 * into the internal set, builds the character table and resets the reading state. The user set
 * stays empty until REDDEF reads it, so INITBL has to run first. The constant tables refer to each
 * other by one-based position, so a row inserted in the middle shifts the targets of references to
 * later rows.
 */
#include "command_processor/command_tables.h"

#include <string_view>

#include "command_processor/reading_state.h"
#include "command_processor/text_routines.h"

namespace tendra::cmdproc {

namespace {

// The record is built on the first call and lives until the process ends. INITBL replaces the
// vectors inside it, so references and spans to their elements do not outlive that call.
CommandTables& the_command_tables() {
  static CommandTables tables;
  return tables;
}

// Table fields have a fixed width: "END" with length 12 becomes three letters and nine blanks, and
// text beyond the length is cut.
std::string table_padded(std::string_view text, int length) {
  std::string s(text.substr(0, static_cast<std::size_t>(length)));
  s.resize(static_cast<std::size_t>(length), ' ');
  return s;
}

// One element more than the limit allows for the unused element 0: 900 user parameters of 11
// columns take 9901 integers. Assigning a new CommandSet first also returns the counts and group
// starts to 0.
void clear_command_set(CommandSet& set, const CommandSetLimits& limits) {
  set = CommandSet{};
  set.limits = limits;
  const auto n = [](int count) { return static_cast<std::size_t>(count) + 1; };
  set.words.assign(n(limits.words), std::string(kWordLength, ' '));
  set.command_rows.assign(n(kCommandRowColumns * limits.commands), 0);
  set.tree.assign(n(kTreeColumns * limits.commands), 0);
  set.parameter_rows.assign(n(kParameterRowColumns * limits.parameters), 0);
  set.parameter_types.assign(n(kParameterTypeColumns * limits.parameters), 0);
  set.parameter_texts.assign(n(limits.parameters), std::string(kLeadingTextLength, ' '));
  set.items.assign(n(limits.items), std::string(kItemLength, ' '));
  set.reals.assign(n(limits.reals), 0.0F);
}

// ---- The internal command set ----

constexpr std::string_view kInternalWords[] = {
    "HELP",      "OUTPUT",     "ABORT",   "CHANGE", "LIST",      "ECHO",    "CHECKOUT",
    "REPEAT",    "SWITCH",     "DEFINE",  "END",    "DELETE",    "EXECUTE", "FILE",
    "EDIT",      "COMMANDS",   "MODE",    "STATUS", "PARAMETER", "MACRO",   "MACROS",
    "CHARACTER", "CHARACTERS", "DEFAULT", "RANGE"};

struct InternalCommand {
  std::array<int, 4> words;  // indices in kInternalWords, from 1
  std::array<int, 4> tree;
  int first_parameter;  // 0: none
  int parameter_count;
};

// The position of a row, from 1, is the command number. Parameters are runs: DEFINE-MACRO starts
// at 11 with a count of 2 and so owns rows 11 and 12 of kInternalParameters.
constexpr InternalCommand kInternalCommands[] = {
    {{1, 0, 0, 0}, {1, 0, 0, 0}, 1, 1},      // HELP
    {{2, 14, 0, 0}, {2, 1, 0, 0}, 2, 1},     // OUTPUT-FILE
    {{3, 0, 0, 0}, {3, 0, 0, 0}, 3, 1},      // ABORT
    {{4, 15, 22, 0}, {4, 1, 1, 0}, 4, 2},    // CHANGE-EDIT-CHARACTER
    {{5, 15, 23, 0}, {5, 1, 1, 0}, 0, 0},    // LIST-EDIT-CHARACTERS
    {{6, 16, 0, 0}, {6, 1, 0, 0}, 6, 1},     // ECHO-COMMANDS
    {{7, 17, 0, 0}, {7, 1, 0, 0}, 7, 1},     // CHECKOUT-MODE
    {{8, 0, 0, 0}, {8, 0, 0, 0}, 8, 1},      // REPEAT
    {{9, 18, 0, 0}, {9, 1, 0, 0}, 0, 0},     // SWITCH-STATUS
    {{4, 19, 24, 0}, {4, 2, 1, 0}, 9, 1},    // CHANGE-PARAMETER-DEFAULT
    {{4, 19, 25, 0}, {4, 2, 2, 0}, 10, 1},   // CHANGE-PARAMETER-RANGE
    {{10, 20, 0, 0}, {10, 1, 0, 0}, 11, 2},  // DEFINE-MACRO
    {{11, 20, 0, 0}, {11, 1, 0, 0}, 0, 0},   // END-MACRO
    {{12, 20, 0, 0}, {12, 1, 0, 0}, 13, 2},  // DELETE-MACRO
    {{13, 20, 0, 0}, {13, 1, 0, 0}, 15, 2},  // EXECUTE-MACRO
    {{5, 21, 0, 0}, {5, 2, 0, 0}, 17, 1},    // LIST-MACROS
};

// Text values of these commands keep their case (file and macro names).
constexpr int kNoConversionCommands[] = {12, 14, 15, 16};

struct InternalParameter {
  std::string_view text;
  int type;
  int kind;
  int maximum;
  int default_first;  // in the items (texts) or reals (numbers); 0: none
  int default_count;
  int valid_first;
  int valid_count;
};

// A text longer than four characters spans several items: the default of OUTPUT-FILE is items 2
// and 3, TERM and INAL. The valid run of a name parameter lists short forms too: DO YOU REGRET ?
// has items 5 to 9, Y, YE, YES, N and NO.
constexpr InternalParameter kInternalParameters[] = {
    {"COMMAND", kTypeText, kKindCharacter, 51, 1, 1, 0, 0},
    {"FILE NAME", kTypeText, kKindCharacter, 32, 2, 2, 0, 0},
    {"DO YOU REGRET ?", kTypeName, kKindHollerith, 1, 4, 1, 5, 5},
    {"EDITING TYPE NUMBER (1/2/3)", kTypeInteger, kKindInteger, 1, 0, 0, 1, 3},
    {"NEW CHARACTER", kTypeText, kKindCharacter, 1, 0, 0, 0, 0},
    {"SWITCH", kTypeName, kKindHollerith, 1, 10, 1, 11, 3},
    {"SWITCH", kTypeName, kKindHollerith, 1, 14, 1, 15, 3},
    {"SWITCH", kTypeName, kKindHollerith, 1, 18, 1, 19, 3},
    {"COMMAND", kTypeText, kKindCharacter, 51, 0, 0, 0, 0},
    {"COMMAND", kTypeText, kKindCharacter, 51, 0, 0, 0, 0},
    {"FILE NAME", kTypeText, kKindCharacter, 32, 0, 0, 0, 0},
    {"MACRO NAME", kTypeText, kKindCharacter, 32, 0, 0, 0, 0},
    {"FILE NAME", kTypeText, kKindCharacter, 32, 0, 0, 0, 0},
    {"MACRO NAME", kTypeText, kKindCharacter, 32, 0, 0, 0, 0},
    {"FILE NAME", kTypeText, kKindCharacter, 32, 0, 0, 0, 0},
    {"MACRO NAME", kTypeText, kKindCharacter, 32, 0, 0, 0, 0},
    {"FILE NAME", kTypeText, kKindCharacter, 32, 0, 0, 0, 0},
};

constexpr std::string_view kInternalItems[] = {" ",  "TERM", "INAL", "YES", "Y",  "YE",  "YES",
                                               "N",  "NO",   "OFF",  "ON",  "OF", "OFF", "OFF",
                                               "ON", "OF",   "OFF",  "OFF", "ON", "OF",  "OFF"};

constexpr float kInternalReals[] = {1.0F, 2.0F, 3.0F};

// Expects a freshly cleared set, as columns not written here must be 0. The internal limits equal
// the sizes of the constant tables, so a row added there needs a larger kInternalLimits, or the
// writes run past the vectors.
void build_internal_set(CommandSet& set) {
  int w = 0;
  for (std::string_view word : kInternalWords)
    set.words[static_cast<std::size_t>(++w)] = table_padded(word, kWordLength);
  // Words are grouped by their place in a command name: 1 to 13 come first, 14 to 21 second, 22 to
  // 25 third. The fourth group is empty, so its start and the end after it are both 26.
  set.group_start = {0, 1, 14, 22, 26, 26};
  set.word_count = 25;

  int c = 0;
  for (const InternalCommand& cmd : kInternalCommands) {
    ++c;
    for (int k = 1; k <= 4; ++k) {
      set.command_row(k, c) = cmd.words[static_cast<std::size_t>(k - 1)];
      set.tree_code(k, c) = cmd.tree[static_cast<std::size_t>(k - 1)];
    }
    set.command_row(5, c) = cmd.first_parameter;
    set.command_row(6, c) = cmd.parameter_count;
  }
  set.command_count = c;

  int p = 0;
  for (const InternalParameter& par : kInternalParameters) {
    ++p;
    set.parameter_texts[static_cast<std::size_t>(p)] = table_padded(par.text, kLeadingTextLength);
    set.parameter_type(1, p) = par.type;
    set.parameter_type(2, p) = par.kind;
    set.parameter_row(1, p) = p;
    set.parameter_row(2, p) = par.default_first;
    set.parameter_row(3, p) = par.default_count;
    set.parameter_row(5, p) = par.valid_first;
    set.parameter_row(6, p) = par.valid_count;
    set.parameter_row(7, p) = par.maximum;
  }
  set.parameter_count = p;
  for (int command : kNoConversionCommands) set.parameter_row(8, command) = 1;

  int i = 0;
  for (std::string_view item : kInternalItems)
    set.items[static_cast<std::size_t>(++i)] = table_padded(item, kItemLength);
  set.item_count = i;
  int r = 0;
  for (float x : kInternalReals) set.reals[static_cast<std::size_t>(++r)] = x;
  set.real_count = r;
}

// Letters, brackets, lower-case letters, braces, digits, blank and the
// special characters, in the order of the table positions 1-91.
std::string build_character_table() {
  // The order has to match kCharacterClasses: 26 capitals and 3 brackets fill 1 to 29, the
  // lower-case letters and braces 30 to 58, the digits 59 to 68, and 23 special characters end at
  // 91. The range from [ to ] takes in the backslash, and { to } the vertical bar.
  std::string t;
  const auto add_codes = [&t](int first, int last) {
    for (int code = first; code <= last; ++code) t.push_back(CHRNRM(static_cast<char>(code)));
  };
  add_codes('A', 'Z');
  add_codes('[', ']');
  add_codes('a', 'z');
  add_codes('{', '}');
  add_codes('0', '9');
  for (char c : std::string_view(" +-*/=()<>,.;:?!\"'@$&%_")) t.push_back(CHRNRM(c));
  return t;
}

}  // namespace

CommandTables& command_tables() {
  return the_command_tables();
}

// The remembered terminal unit is kept and handed to the reading state, so VOKA sets a new unit
// after this call. System parameters and the definition header are left as they are.
void INITBL() {
  CommandTables& t = the_command_tables();
  clear_command_set(t.internal, kInternalLimits);
  clear_command_set(t.user, kUserLimits);
  build_internal_set(t.internal);
  t.character_table = build_character_table();
  t.active_subsets.fill(0);
  reading_state_reset(t.terminal_output_unit);
}

}  // namespace tendra::cmdproc
