// Command-name matching over the sample command set, and the small text
// routines the command processor scans lines with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "command_processor/command_tables.h"
#include "command_processor/definition_file.h"
#include "command_processor/messages.h"
#include "command_processor/text_routines.h"

namespace tendra::test::command_names_test {
namespace {

using namespace tendra::cmdproc;
using Lines = std::vector<std::string>;
// One capture unit serves as entries 2 and 4 of the list given to VOKA, so everything the tests
// read back arrives here.
constexpr int kOut = 73;

// Row numbers of the sample's commands.
enum SampleCommand {
  // Rows count from 1 because IGCOMN keeps 0 for no match and negative values for ambiguous or
  // refused names. The order must follow the sample file, which ends with P as row 11.
  kOpenPrintFile = 1,
  kOpenPlotFile,
  kSetAxisRange,
  kSetAxisDependancy,
  kSelectPicture,
  kStorePlot,
  kDisplayPlot,
  kPage,
  kPlot,
  kPlotFile,
  kP
};

class VokaCommandNames : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    out_ = std::make_unique<UnitCapture>(kOut);
    int ierr = 0;
    VOKA(22, TENDRA_VOKA_SAMPLE, std::vector<int>{5, kOut, 3, kOut, 20, 21, 0, 0, 0}, ierr);
    ASSERT_EQ(ierr, 0);
    // VOKA has written its banner by now. Its line count is the offset at which messages() starts,
    // so a test sees just its own output.
    banner_ = out_->lines().size();
  }
  void TearDown() override {
    out_.reset();
    units_reset();
  }
  Lines messages() const {
    const Lines all = out_->lines();
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(banner_), all.end());
  }
  std::unique_ptr<UnitCapture> out_;
  std::size_t banner_ = 0;
};

// Each part between hyphens abbreviates the word at the same position. An empty part fits whatever
// word stands there, but the word must exist: OPEN-PLOT- finds OPEN-PLOT-FILE, while
// OPEN-PLOT-FILE- asks for a fourth word and gives 0. Lower case does not match here; IDTCOM
// raises the case beforehand.
TEST_F(VokaCommandNames, AbbreviationsTiesAndEmptyParts) {
  struct NameCase {
    std::string name;
    int command;
  };
  const std::vector<NameCase> cases = {
      {"OPEN-PLOT-FILE", kOpenPlotFile},
      {"OP-PL-F", kOpenPlotFile},
      {"OPEN-P", -1},  // PRINT and PLOT
      {"SET-AXIS", -1},
      {"SET-AXIS-R", kSetAxisRange},
      {"S-P", -1},  // SELECT-PICTURE and STORE-PLOT
      {"DISPLAY", kDisplayPlot},
      {"PLOT", kPlot},  // exact beats PLOT-FILE
      {"PLO", -1},
      {"P", kP},
      {"OPEN-PLOT-", kOpenPlotFile},
      {"OPEN-PLOT-FILE-", 0},
      {"-PICT", kSelectPicture},
      {"-PLOT", -1},  // OPEN-PLOT-FILE, STORE-PLOT, DISPLAY-PLOT
      {"-", -1},
      {"---", 0},
      {"  OPEN-PLOT-FILE and more", kOpenPlotFile},
      {"   PAGE", kPage},
      {"page", 0},
      {"ABCDEFGHIJKLM", 0},
      {"", 0},
      {"      ", 0},
      {"SET-AXIS-DEPENDANCY", kSetAxisDependancy},
      {"O-PR", kOpenPrintFile},
      {"STORE-PLOT-X", 0},
  };
  for (const NameCase& c : cases) EXPECT_EQ(IGCOMN(c.name), c.command) << "\"" << c.name << "\"";
  // Neither an ambiguous name (-1) nor an unknown one (0) writes a message; reporting them is left
  // to the caller.
  EXPECT_EQ(messages(), Lines{});
}

// The result is the negated number of the warning. Four hyphens make five empty parts, one above
// the limit, and the second part in the next call has 17 characters.
TEST_F(VokaCommandNames, TooManyOrTooLongPartsAreWarned) {
  EXPECT_EQ(IGCOMN("----"), -126);
  EXPECT_EQ(IGCOMN("OPEN-ABCDEFGHIJKLMNOPQ"), -127);
  EXPECT_EQ(IGCOMN("OPEN-ABCDEFGHIJKLMNOP"), 0) << "16 characters are accepted";
  EXPECT_EQ(messages(),
            (Lines{" * VOKA WARNING 126 *  ", " TOO MANY COMMAND PARTS SPECIFIED :  5  MAX IS :  4",
                   " * VOKA WARNING 127 *  ",
                   " TOO LONG COMMAND PART, NUMBER :  2  MAX LENGTH IS : 16"}));
}

TEST(VokaTextRoutines, PositionsAndCounts) {
  EXPECT_EQ(IFNBLK("   ab"), 4);
  EXPECT_EQ(IFNBLK("    "), 0);
  EXPECT_EQ(IFNBLK(""), 0);
  // Positions count from 1 and the hyphens stand at 2 and 4. The negative results tell a start
  // below 1, a pattern that is not one character and a start past the end apart.
  EXPECT_EQ(INDXFR("a-b-c", "-", 1), 2);
  EXPECT_EQ(INDXFR("a-b-c", "-", 3), 4);
  EXPECT_EQ(INDXFR("a-b-c", "-", 5), 0);
  EXPECT_EQ(INDXFR("a-b-c", "-", 0), -1);
  EXPECT_EQ(INDXFR("a-b-c", "--", 1), -2);
  EXPECT_EQ(INDXFR("a-b-c", "-", 6), -3);
  // The scan runs backwards from the given position, so from 3 it finds the hyphen at 2.
  EXPECT_EQ(LINDXB("a-b-c", "-", 5), 4);
  EXPECT_EQ(LINDXB("a-b-c", "-", 3), 2);
  EXPECT_EQ(LINDXB("a-b-c", "-", 1), 0);
  EXPECT_EQ(LINDXB("a-b-c", "-", 6), -3);
  // Three hyphens give four parts, since the empty one between the double hyphen counts.
  EXPECT_EQ(NPARTS("A-B--C", "-"), 4);
  EXPECT_EQ(NPARTS("A", "-"), 1);
  EXPECT_EQ(NPARTS("", "-"), -1);
  EXPECT_EQ(NPARTS("A", ""), -2);
  const std::vector<std::string> words = {"PLOT        ", "PAGE        ", "PICTURE     "};
  // All three words begin with P. The first in the range wins without an ambiguity check, unlike
  // in IGCOMN.
  EXPECT_EQ(IWRDAB("P", words, 1, 3), 1);
  EXPECT_EQ(IWRDAB("PA  ", words, 1, 3), 2);
  EXPECT_EQ(IWRDAB("P", words, 2, 3), 2);
  EXPECT_EQ(IWRDAB("PIX", words, 1, 3), 0);
  EXPECT_EQ(IWRDAB("   ", words, 1, 3), 0);
  EXPECT_EQ(IWRDAB("P", words, 3, 2), 0);
  EXPECT_EQ(INDXST("ABCABC", "CA"), 3);
  EXPECT_EQ(INDXST("ABCABC", "X"), -1);
  EXPECT_EQ(IFPOS(std::vector<int>{0, -1, 0, 4, 2}, 1, 5), 4);
  EXPECT_EQ(IFPOS(std::vector<int>{0, -1, 0, 4, 2}, 1, 3), 0);
  std::string text = "ABC[def]XYZ";
  // Nine characters are covered: the X at position 9 is lowered, YZ stays, and the brackets are
  // left alone.
  LOWCAS(text, 9);
  EXPECT_EQ(text, "abc[def]xYZ");
  EXPECT_EQ(CHRNRM('\t'), ' ');
  EXPECT_EQ(CHRNRM('~'), '~');
  std::vector<std::string> blank(5, "xy");
  // 2 times 2 gives four entries set to three blanks; the fifth keeps its text.
  BLNKCH(blank, 3, 2, 2);
  EXPECT_EQ(blank, (std::vector<std::string>{"   ", "   ", "   ", "   ", "xy"}));
  std::vector<float> r(3, 1.0F);
  ZERREA(r, 1, 2);
  EXPECT_EQ(r, (std::vector<float>{0.0F, 0.0F, 1.0F}));
  std::vector<std::int32_t> z(3, 7);
  ZERIMT(z, 0, 2);
  EXPECT_EQ(z, (std::vector<std::int32_t>{7, 7, 7}));
}

}  // namespace
}  // namespace tendra::test::command_names_test
