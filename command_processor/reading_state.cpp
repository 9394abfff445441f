/*
 * Keeps the command reader's single state record and resets it in two depths: completely at
 * start-up, and for each new command only in part, so that the prompt, the switches and the last
 * user command survive.
 */
#include "command_processor/reading_state.h"

namespace tendra::cmdproc {

namespace {

ReadingState& the_reading_state() {
  static ReadingState state;
  return state;
}

// Table positions of "<", "$" and "!" in the character table.
constexpr std::array<int, 3> kInitialEditCharacters = {77, 88, 84};

}  // namespace

ReadingState& reading_state() {
  return the_reading_state();
}

void reading_state_reset(int output_unit) {
  ReadingState& s = the_reading_state();
  s = ReadingState{};
  s.prompt = std::string(">").append(kPromptLength - 1, ' ');
  s.input_line.assign(kInputLineLength, ' ');
  s.action_line.assign(kActionLineLength, ' ');
  s.edit_characters = kInitialEditCharacters;
  s.output_unit = output_unit;
}

// The counts unreadable_lines and macros_in_a_row are not cleared here, so they run on from one
// call to the next.
void reading_call_reset() {
  ReadingState& s = the_reading_state();
  s.command_class = 0;
  s.recording = false;
  s.from_macro = s.macro_running;
  s.cancelled = false;
  s.action_line.assign(kActionLineLength, ' ');
  s.parameter_states.fill(0);
  s.parameter_count = 0;
  s.first_wanted = 0;
  s.next_free.fill(1);
  s.end_of_input = 0;
  s.terminal_read_errors = 0;
}

}  // namespace tendra::cmdproc
