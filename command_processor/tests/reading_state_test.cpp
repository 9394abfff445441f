// The reading state starts as the start-up leaves it and its per-call part
// is cleared on each entry to command reading.
#include "command_processor/reading_state.h"

#include <gtest/gtest.h>

#include <string>

namespace tendra::test::reading_state_test {
namespace {

using namespace tendra::cmdproc;

// reading_state() gives a reference to one shared state, so both resets are seen through s. Fields
// are first set to other values, as a fresh state could pass without any reset.
TEST(VokaReadingState, StartUpAndPerCallClearing) {
  ReadingState& s = reading_state();
  s.repeat = true;
  s.macro_running = true;
  s.last_user_command = {3, 1, 2, 0, 0};
  reading_state_reset(6);
  EXPECT_EQ(s.prompt, ">               ");
  EXPECT_EQ(s.input_line, std::string(160, ' '));
  EXPECT_FALSE(s.repeat);
  EXPECT_FALSE(s.macro_running);
  EXPECT_EQ(s.last_user_command, (std::array<int, 5>{}));
  EXPECT_EQ(s.edit_characters, (std::array<int, 3>{77, 88, 84}));
  EXPECT_EQ(s.output_unit, 6);

  // The flag has to be set before the per-call reset, which copies it into from_macro. The other
  // values differ from their cleared ones; next_free goes back to 1, not 0.
  s.macro_running = true;
  s.parameter_count = 4;
  s.parameter_states[3] = 12;
  s.next_free = {9, 9, 9, 9, 9};
  s.cancelled = true;
  s.prompt = "Tendra-PM:      ";
  reading_call_reset();
  EXPECT_TRUE(s.from_macro) << "from macro copies the macro-running flag";
  EXPECT_EQ(s.parameter_count, 0);
  EXPECT_EQ(s.parameter_states[3], 0);
  EXPECT_EQ(s.next_free, (std::array<int, 5>{1, 1, 1, 1, 1}));
  EXPECT_FALSE(s.cancelled);
  EXPECT_EQ(s.action_line, std::string(240, ' '));
  EXPECT_EQ(s.prompt, "Tendra-PM:      ") << "the prompt outlives a call";
}

}  // namespace
}  // namespace tendra::test::reading_state_test
