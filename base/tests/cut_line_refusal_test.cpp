// The refusal of lines cut at the card's last column: the file and the line
// number of the first cut line since the last refusal, read from a side file
// or from the input after one, and each cut line refused once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/tests/card_input.h"
#include "base/tests/card_reader_fixture.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::cut_line_refusal_test {
namespace {

constexpr int kMsg = 62;
constexpr int kSideUnit = 63;

using CutLineRefusal = test::CardReaderFixture;

std::string past_card(const std::string& head) {
  return head + std::string(kCardColumns, ' ') + "9";
}

TEST_F(CutLineRefusal, NamesTheFileAndLineOfTheFirstCutLineOnce) {
  UnitCapture msg(kMsg);
  CardInput in("1\n" + past_card("2") + "\n3\n", kMsg);
  EXPECT_FALSE(frd_refuse_cut_line());
  NXTCRD();
  NXTCRD();
  int a = 0;
  FRDIN1(a);
  EXPECT_EQ(a, 2);
  NXTCRD();
  EXPECT_TRUE(frd_refuse_cut_line());
  EXPECT_FALSE(frd_refuse_cut_line());
  const std::vector<std::string> lines = msg.lines();
  ASSERT_EQ(lines.size(), 4U);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "*** ERROR in input file " + unit_file_name(kCardInputUnit) + ", line 2:");
  EXPECT_EQ(lines[2],
            "    the line is longer than 260 characters, the values past the cut would be lost;");
  EXPECT_EQ(lines[3], "    continue it on the next line after an \"&\"");
}

TEST_F(CutLineRefusal, ASideFileReadAfterFrdiniKeepsTheLinesOfTheInput) {
  UnitCapture msg(kMsg);
  CardInput in("a\nb\nc\n" + past_card("d") + "\n" + past_card("e") + "\n", kMsg);
  const std::string side = std::filesystem::temp_directory_path() / "tendra_cut_side.dat";
  std::ofstream(side, std::ios::binary) << "' comment\n" << past_card("1") << "\n";
  UnitOpen how;
  how.status = kOpenReadOnly;
  ASSERT_EQ(unit_open(kSideUnit, side, how), 0);
  NXTCRD();
  NXTCRD();
  // The side file's reader starts the card reader afresh; its cut line is
  // held past FRDINI and named with its own file and line.
  FRDINI();
  FRDSET(3, kSideUnit);
  FRDSET(4, kMsg);
  NXTCRD();
  EXPECT_TRUE(frd_refuse_cut_line());
  FRDSET(3, kCardInputUnit);
  NXTCRD();
  NXTCRD();
  NXTCRD();
  EXPECT_TRUE(frd_refuse_cut_line());
  const std::vector<std::string> lines = msg.lines();
  ASSERT_EQ(lines.size(), 9U);
  EXPECT_EQ(lines[1], "*** ERROR in input file " + unit_file_name(kSideUnit) + ", line 2:");
  // The input goes on at its line 3; its first cut line is line 4.
  EXPECT_EQ(lines[5], "*** ERROR in input file " + unit_file_name(kCardInputUnit) + ", line 4:");
  EXPECT_EQ(lines[8], "    and 1 more line(s) are longer than 260 characters");
  unit_close(kSideUnit);
  std::filesystem::remove(side);
}

}  // namespace
}  // namespace tendra::cut_line_refusal_test
