// Handing out parameter values by value kind, over the sample command set.
#include "command_processor/parameter_extraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "command_processor/definition_file.h"
#include "command_processor/reading_state.h"

namespace tendra::test::parameter_extraction_test {
namespace {

using namespace tendra::cmdproc;

// VOKA gets this unit in two of its nine settings, and SetUp puts a UnitCapture on it for the
// duration of the load.
constexpr int kOut = 74;
// Sample commands: 1 OPEN-PRINT-FILE (TEXT of 32), 3 SET-AXIS-RANGE (NAME
// of 1 as Hollerith words, REAL of 2), 5 SELECT-PICTURE (INTEGER of 5),
// 6 STORE-PLOT (NAME of 12 as characters).
constexpr int kOpenPrintFile = 1;
constexpr int kSetAxisRange = 3;
constexpr int kSelectPicture = 5;
constexpr int kStorePlot = 6;

class VokaParameterExtraction : public ::testing::Test {
 protected:
  // The sample set is loaded afresh before each test of the fixture. If VOKA fails, the fatal
  // assertion makes GoogleTest skip the test body, so no extraction runs without its command
  // tables.
  void SetUp() override {
    units_reset();
    UnitCapture out(kOut);
    int ierr = 0;
    VOKA(22, TENDRA_VOKA_SAMPLE, std::vector<int>{5, kOut, 3, kOut, 20, 21, 0, 0, 0}, ierr);
    ASSERT_EQ(ierr, 0);
  }
  void TearDown() override { units_reset(); }

  // Values as command reading leaves them: parameter 1 at position 2 with 5
  // elements, parameter 2 at 1 with 2, parameter 3 not given.
  std::vector<std::int32_t> integers_ = {0, 11, 12, 13, 14, 15, 0};
  std::vector<float> reals_ = {-1.5F, 2.5F};
  std::string characters_ = " MYPLT.lis";
  // Positions count from 1: the 2 makes parameter 1 start at integers_[1], and its 5 elements run
  // from 11 to 15. The zeros around them would show up in the output if the start or the count
  // were off by one.
  std::vector<int> positions_ = {2, 1, 0};
  std::vector<int> counts_ = {5, 2, 0};
};

TEST_F(VokaParameterExtraction, StatusesOfTheFourKinds) {
  // -9 occurs in none of the sources, so an output that was left alone can be told from one that
  // was written.
  std::vector<std::int32_t> out(5, -9);
  int ierr = 99;
  EXTPI(out, 5, kSelectPicture, integers_, positions_, counts_, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out, (std::vector<std::int32_t>{11, 12, 13, 14, 15}));

  std::vector<std::int32_t> small(4, -9);
  // Five elements do not fit in 4, and the refusal comes before any copying: there is no partial
  // result.
  EXTPI(small, 4, kSelectPicture, integers_, positions_, counts_, 1, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(small, (std::vector<std::int32_t>(4, -9)));

  // Parameter 3 also lies beyond the command's single parameter, yet the status is -1 and not -2:
  // a missing value is noticed before the kind is looked at.
  EXTPI(out, 5, kSelectPicture, integers_, positions_, counts_, 3, ierr);
  EXPECT_EQ(ierr, -1) << "a parameter without a value, even of another kind";
  EXTPI(out, 5, kSelectPicture, integers_, positions_, counts_, 0, ierr);
  EXPECT_EQ(ierr, -1);

  std::vector<float> r(2, -9.0F);
  // The 5 elements would not fit in 2 either, so -2 shows that the kind is tested before the room.
  EXTPR(r, 2, kSelectPicture, reals_, positions_, counts_, 1, ierr);
  EXPECT_EQ(ierr, -2) << "EXTPR of an INTEGER parameter";
  EXPECT_EQ(r, (std::vector<float>(2, -9.0F)));
  EXTPR(r, 2, kSetAxisRange, reals_, positions_, counts_, 2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(r, (std::vector<float>{-1.5F, 2.5F}));
  EXTPR(r, 2, 12, reals_, positions_, counts_, 2, ierr);
  EXPECT_EQ(ierr, -2) << "not a user command";
  EXTPR(r, 2, kSelectPicture, reals_, positions_, counts_, 2, ierr);
  EXPECT_EQ(ierr, -2) << "beyond the command's parameters";
}

TEST_F(VokaParameterExtraction, TextIsCutOrPaddedToTheOutput) {
  // STORE-PLOT's name of 5 characters, declared at most 12.
  const std::vector<int> pos = {2};
  const std::vector<int> cnt = {5};
  std::string out(8, '#');
  int ierr = 99;
  EXTPC(out, 4, kStorePlot, characters_, pos, cnt, 1, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(out, "########");
  // Status 1 is a warning and the value is still delivered: 5 characters fit, and the rest of the
  // 8-character string is blanked.
  EXTPC(out, 5, kStorePlot, characters_, pos, cnt, 1, ierr);
  EXPECT_EQ(ierr, 1) << "5 is below the declared 12";
  EXPECT_EQ(out, "MYPLT   ");
  std::string three(3, '#');
  // The stated length of 12 decides the status, while the string's real size of 3 limits the copy.
  // The cut to MYP is therefore not reported.
  EXTPC(three, 12, kStorePlot, characters_, pos, cnt, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(three, "MYP");
  // OPEN-PRINT-FILE's TEXT of 32 characters.
  const std::vector<int> pos10 = {1};
  const std::vector<int> cnt10 = {10};
  std::string name(10, ' ');
  // Position 1 takes in the leading blank, which is returned as part of the value.
  EXTPC(name, 32, kOpenPrintFile, characters_, pos10, cnt10, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(name, " MYPLT.lis");
}

TEST_F(VokaParameterExtraction, HollerithMaximumCountsWords) {
  // SET-AXIS-RANGE's AXIS: a NAME of at most 1 character as Hollerith
  // words: declared maximum 1 div 4 = 0 words, so any buffer is enough.
  const std::vector<std::int32_t> words = {0x20202058};
  const std::vector<int> pos = {1};
  const std::vector<int> cnt = {1};
  std::vector<std::int32_t> out(1, 0);
  int ierr = 99;
  EXTPIH(out, 1, kSetAxisRange, words, pos, cnt, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out[0], 0x20202058);
  // The declared maximum of 0 words rules out the warning, but the one word stored still needs
  // room: 1 is more than 0.
  EXTPIH(out, 0, kSetAxisRange, words, pos, cnt, 1, ierr);
  EXPECT_EQ(ierr, -3);
}

TEST(VokaPrompt, SethchKeepsSixteenCharacters) {
  reading_state_reset(6);
  int ierr = 99;
  SETHCH("Tendra-PM:", ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(reading_state().prompt, "Tendra-PM:      ");
  // Trailing blanks do not count towards the sixteen, so these 20 characters pass.
  SETHCH("ABCDEFGHIJKLMNOP    ", ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(reading_state().prompt, "ABCDEFGHIJKLMNOP");
  // The seventeenth character is not blank: the call is refused and the earlier prompt stays in
  // force.
  SETHCH("ABCDEFGHIJKLMNOPQ", ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(reading_state().prompt, "ABCDEFGHIJKLMNOP");
}

}  // namespace
}  // namespace tendra::test::parameter_extraction_test
