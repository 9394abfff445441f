/*
 * Checks the block of switches 1 to 19 through SET_IPAR and GET_IPAR. Its state outlives a test,
 * so the fixture resets it before and after. SET_IPAR can write back to its argument, so the tests
 * compare both the variable and the stored value.
 */
#include "base/dialogue_switches.h"

#include <gtest/gtest.h>

namespace tendra::dialogue_switches_test {
namespace {

class DialogueSwitchesTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_dialogue_switches(); }
  void TearDown() override { reset_dialogue_switches(); }
};

TEST_F(DialogueSwitchesTest, AllZeroAtStartAndEachSwitchHoldsItsOwnValue) {
  for (int n = 1; n <= 19; ++n) EXPECT_EQ(GET_IPAR(n), 0) << "switch " << n;
  // Switches 7, 17 and 18 interact and are covered below; the others are
  // plain stores.
  for (int n = 1; n <= 19; ++n) {
    if (n == 7 || n == 17 || n == 18) continue;
    // A different value for each switch exposes a store that lands in a neighbour's place.
    int v = 100 + n;
    SET_IPAR(n, v);
    EXPECT_EQ(v, 100 + n);
  }
  for (int n = 1; n <= 19; ++n) {
    if (n == 7 || n == 17 || n == 18) continue;
    EXPECT_EQ(GET_IPAR(n), 100 + n) << "switch " << n;
  }
  reset_dialogue_switches();
  for (int n = 1; n <= 19; ++n) EXPECT_EQ(GET_IPAR(n), 0) << "switch " << n;
}

TEST_F(DialogueSwitchesTest, NumbersOutsideTheBlockAreIgnored) {
  for (const int n : {0, 20, -1}) {
    int v = 7;
    SET_IPAR(n, v);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(GET_IPAR(n), 0);
  }
  for (int n = 1; n <= 19; ++n) EXPECT_EQ(GET_IPAR(n), 0) << "switch " << n;
}

TEST_F(DialogueSwitchesTest, SilentIsClampedAndForcesBatch) {
  // Switch 17 turns 5 into 1 and -3 into 0, and the caller's variable receives the clamped value
  // too.
  int v = 5;
  SET_IPAR(17, v);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(GET_IPAR(17), 1);
  EXPECT_EQ(GET_IPAR(7), 1);

  int batch = 0;
  SET_IPAR(7, batch);  // ignored while silent
  EXPECT_EQ(GET_IPAR(7), 1);

  int off = -3;
  SET_IPAR(17, off);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(GET_IPAR(17), 0);
  EXPECT_EQ(GET_IPAR(7), 1);  // leaving silence does not undo batch
  SET_IPAR(7, batch);
  EXPECT_EQ(GET_IPAR(7), 0);
}

TEST_F(DialogueSwitchesTest, MessageFileUnitIsKeptWhileAFileIsSet) {
  int unit = 44;
  SET_IPAR(18, unit);
  int state = 2;
  SET_IPAR(19, state);
  int other = 45;
  SET_IPAR(18, other);
  // With switch 19 at 2 the 45 is dropped and 44 stays; once 19 is 0, the same call stores 45.
  EXPECT_EQ(GET_IPAR(18), 44);
  int none = 0;
  SET_IPAR(19, none);
  SET_IPAR(18, other);
  EXPECT_EQ(GET_IPAR(18), 45);
}

}  // namespace
}  // namespace tendra::dialogue_switches_test
