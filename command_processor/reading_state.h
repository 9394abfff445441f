// The state of command reading that lives between and within calls of
// GETCOM: one record, shared by the command reader, the internal commands,
// the macro commands and the parameter conversion. Start-up clears it.
#pragma once

#include <array>
#include <string>

namespace tendra::cmdproc {

inline constexpr int kPromptLength = 16;
inline constexpr int kInputLineLength = 160;
inline constexpr int kActionLineLength = 240;
inline constexpr int kParameterPromptLength = 60;
inline constexpr int kMaxCommandParameters = 20;
inline constexpr int kMaxNameParts = 4;
inline constexpr int kMaxNamePartLength = 16;
inline constexpr int kMaxUnreadableLines = 100;
inline constexpr int kMaxMacrosInARow = 100;

struct ReadingState {
  // Kept between calls.
  std::string prompt;      // 16 characters, blank-padded
  std::string input_line;  // 160 characters: the line just read
  bool echo_commands = false;
  bool checkout_mode = false;
  bool repeat = false;
  // Positions in CHARACTER_TABLE of the delete-one-character,
  // delete-parameter and delete-command characters.
  std::array<int, 3> edit_characters{};
  bool macro_running = false;
  std::array<int, 5> last_user_command{};  // command vector, for REPEAT
  int output_unit = 0;                     // prompts, echoes and messages
  bool output_to_terminal = true;          // false while OUTPUT-FILE holds a file

  // Cleared on each entry to GETCOM.
  int command_class = 0;  // 0 user command, 1 internal command
  bool recording = false;
  bool from_macro = false;
  bool cancelled = false;
  std::string action_line;  // 240 characters
  // Positive: still to be entered (the parameter's row number); 0 or
  // negative: given or defaulted.
  std::array<int, kMaxCommandParameters> parameter_states{};
  int parameter_count = 0;
  int first_wanted = 0;
  std::array<int, 5> next_free{};  // next free element per value kind 1-5
  // The terminal input has ended (or failed twice in a row): -13 while a
  // new command was awaited, -14 with a command incomplete.
  int end_of_input = 0;
  int terminal_read_errors = 0;  // consecutive failed terminal reads
  // Terminal lines in a row that could not be taken (an illegal character,
  // an action line too long); past a limit the rest of the input is ignored.
  int unreadable_lines = 0;
  // EXECUTE-MACRO commands read from macros since the last terminal line:
  // a macro that starts itself would otherwise run without end.
  int macros_in_a_row = 0;
};

// The one reading state of the process.
ReadingState& reading_state();

// Start-up values: prompt ">", blank lines, switches off, editing
// characters "<", "$", "!", no macro, output on `output_unit`.
void reading_state_reset(int output_unit);

// Clears the per-call fields on entry to GETCOM; "from macro" takes the
// macro-running flag.
void reading_call_reset();

}  // namespace tendra::cmdproc
