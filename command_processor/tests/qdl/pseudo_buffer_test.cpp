// The pseudo-buffer's book-keeping: identifiers, positions, visibility, its
// limits and its listing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "command_processor/tests/qdl/qdl_fixture.h"

namespace tendra::test::pseudo_buffer_test {
namespace {

using qdl_fixture::kPrint;
using qdl_fixture::QdlTest;
using Lines = std::vector<std::string>;
using Rec = std::array<float, 6>;

class PseudoBufferTest : public QdlTest {
 protected:
  // Records a segment and returns the position as NEWSEG leaves it. Position 0 asks for the next
  // free one and comes back filled in; any other value is counted from the current segment
  // position and comes back unchanged.
  int define(int id, int position = 0, const Rec& window = {0, 1, 0, 1, 0, 0},
             const Rec& viewport = {0, 1, 0, 1, 0, 0}, const char* text = "Segment") {
    int ierr = 0;
    qdl::NEWSEG(id, position, window, viewport, text, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    return position;
  }
};

TEST_F(PseudoBufferTest, NextIdentifierIsTheLowestUnusedAndFreePositionsFollowEachOther) {
  int ierr = 0, pic = 0;
  EXPECT_EQ(qdl::NXTSID(ierr), 1);
  qdl::NEWPIC(pic, "P", kPrint, ierr);
  EXPECT_EQ(define(1), 1);
  EXPECT_EQ(define(2), 2);
  // Identifier 4 lands in position 3: positions follow the order of definition, not the
  // identifiers. Identifier 3 stays unused, which is why NXTSID gives 3 next and not 5.
  EXPECT_EQ(define(4), 3);
  EXPECT_EQ(qdl::NXTSID(ierr), 3);
  EXPECT_EQ(qdl::NSEGPC(pic), 3);
  EXPECT_EQ(qdl::NSEGPC(0), -52);
  // A position counted from the current segment position.
  qdl::CURSGB(2, kPrint, ierr);
  // Counting starts at the current position itself, so 3 from position 2 is position 4, which is
  // index 3 of the table. The returned 3 is still the relative value.
  EXPECT_EQ(define(9, 3), 3);
  EXPECT_EQ(qdl::pseudo_buffer().segments[3].id, 9);
}

TEST_F(PseudoBufferTest, PositionOutsideTheTableIsRefusedAndNothingIsRecorded) {
  int ierr = 0, pic = 0;
  qdl::NEWPIC(pic, "P", kPrint, ierr);
  const Rec r{0, 1, 0, 1, 0, 0};
  // The table has 256 positions. 0 is missing from these cases because it asks for the next free
  // position.
  for (const int iseg : {-1, 257, 400}) {
    int position = iseg;
    qdl::NEWSEG(5, position, r, r, "Beyond", kPrint, ierr);
    EXPECT_EQ(ierr, -39) << iseg;
  }
  EXPECT_EQ(qdl::pseudo_buffer().segments_defined, 0);
  EXPECT_EQ(qdl::NSEGPC(pic), 0);
  EXPECT_EQ(qdl::NXTSID(ierr), 1);
  const Lines printed_lines = printed();
  ASSERT_GE(printed_lines.size(), 5u);
  EXPECT_EQ(printed_lines[2], "     Segment position out of range");
  EXPECT_EQ(printed_lines[3], "     segment position:   -1");
  // 256 from position 1 is still inside.
  EXPECT_EQ(define(5, 256), 256);
}

TEST_F(PseudoBufferTest, VisibilitySwitchesNeedOneSwitchPerSegment) {
  int ierr = 0, pic = 0;
  qdl::NEWPIC(pic, "P", kPrint, ierr);
  // A switch of 0 hides its segment, and any other value used here, 1 or 3, shows it.
  const int none[1] = {0};
  qdl::INVSBL(none, 7, kPrint, ierr);  // no segments yet: any count, no change
  EXPECT_EQ(ierr, 0);
  define(1);
  define(2);
  // One switch for two segments is refused as a whole: identifier 1 keeps its sign.
  qdl::INVSBL(none, 1, kPrint, ierr);
  EXPECT_EQ(ierr, -31);
  EXPECT_EQ(qdl::pseudo_buffer().segments[0].id, 1);
  const int both[2] = {0, 3};
  qdl::INVSBL(both, 2, kPrint, ierr);
  // A hidden segment stays in the table with its identifier negated, so code that looks up
  // identifiers there has to expect negative ones.
  EXPECT_EQ(qdl::pseudo_buffer().segments[0].id, -1);
  EXPECT_EQ(qdl::pseudo_buffer().segments[1].id, 2);
  const int show[2] = {1, 1};
  qdl::INVSBL(show, 2, kPrint, ierr);
  // Showing the segment again restores the positive identifier.
  EXPECT_EQ(qdl::pseudo_buffer().segments[0].id, 1);
}

TEST_F(PseudoBufferTest, LimitsOfPicturesAndCurrentSegmentAreWarned) {
  int ierr = 0, pic = 0;
  // Without a segment, position 1 gives the code 52, while position 0 gives -23.
  qdl::CURSGB(1, kPrint, ierr);
  EXPECT_EQ(ierr, 52);
  qdl::CURSGB(0, kPrint, ierr);
  EXPECT_EQ(ierr, -23);
  // Pictures without segments are reused and still count.
  for (int k = 0; k < 32; ++k) {
    qdl::NEWPIC(pic, "P", kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // The identifier stays 1 since each new picture takes the place of the empty one before it, yet
  // the count has reached 32.
  EXPECT_EQ(pic, 1);
  // Drops what was printed so far, so that the whole output below is the one warning.
  forget_printed();
  qdl::NEWPIC(pic, "P", kPrint, ierr);
  EXPECT_EQ(ierr, 53);
  EXPECT_EQ(printed(), (Lines{"", "  ** WARNING FROM THE  Q D L  SYSTEM **",
                              "     Too many pictures are defined",
                              "     Number of defined pictures :  32",
                              "     Maximum number of pictures :  32",
                              "     Detected by routine -NEWPIC- called at or near label    801"}));
  // The picture count is still at its limit, but the print unit 0 is reported instead: the unit is
  // checked first.
  qdl::NEWPIC(pic, "P", 0, ierr);
  EXPECT_EQ(ierr, -11);
}

TEST_F(PseudoBufferTest, ResetDeletesTheSegmentsFromTheStoreAndSelectsNoDevice) {
  int ierr = 0, pic = 0;
  qdl::NEWPIC(pic, "P", kPrint, ierr);
  // Puts a real segment 1 into the kit's store, so that the reset has something to delete there
  // besides the record in the buffer.
  gkit::KSGOPN(1);
  gkit::KMOV2(0, 0, 1);
  gkit::KSGCLS();
  define(1);
  // An open device is needed for the check that the reset leaves none selected.
  open_log("reset.log");
  qdl::RSTPSB(work_);
  // Starts at -1 so that the 0 below must come from KDVINQ.
  int idev = -1;
  gkit::KDVINQ(idev);
  EXPECT_EQ(idev, 0);
  std::array<int, 2> info{};
  gkit::KSGINQ(info);
  EXPECT_EQ(info[1], 0);
  EXPECT_EQ(qdl::CURPIC(ierr), 0);
  EXPECT_EQ(qdl::pseudo_buffer().segments_defined, 0);
}

TEST_F(PseudoBufferTest, ListingShowsPicturesSegmentsAndTheCurrentPicture) {
  int ierr = 0, pic = 0;
  qdl::NEWPIC(pic, "DEMO", kPrint, ierr);
  define(1, 0, {0, 1, 0, 2, 0, 0}, {0.1f, 0.5f, 0.2f, 0.4f, 0, 0}, "Frame");
  const float moved[1] = {0.25f};
  // Replaces the second viewport value, 0.5, by 0.25 for the display; the defined segment keeps
  // 0.5, and the two parts of the listing differ in that.
  qdl::SETSGP(moved, 2, 2);
  forget_printed();
  qdl::PRIPSB(kPrint);
  const std::string pad(22, ' ');
  const std::string rule = " " + std::string(70, '-');
  const std::string b = " ";
  // One window value beside one viewport value. The 16 blanks match the width of identifier and
  // gap in a segment's first row, so the columns line up.
  auto pair = [](const char* w, const char* v) {
    return std::string(16, ' ') + w + "  " + v;
  };
  const Lines segment_head = {" Segment            Window    Viewport    Segment text",
                              " identificator", rule};
  Lines expected = {pad + "===============================",
                    pad + "Q D L    book-keeping system   ",
                    pad + "       content of pseudo-buffer",
                    pad + "===============================",
                    "",
                    " Number of defined pictures:  1",
                    "",
                    " Defined pictures",
                    rule,
                    " Picture        Number of  Pointer to     Picture",
                    " identificator  segments   first segment  text",
                    rule,
                    "        1            1            1       DEMO" + std::string(28, ' '),
                    "",
                    " Number of defined segments:  1",
                    "",
                    " Defined segments"};
  expected.insert(expected.end(), segment_head.begin(), segment_head.end());
  // Six rows for the six window and viewport values, with the identifier and the text in the first
  // row alone. The text is filled up to 24 characters, the picture's to 32.
  const Lines defining = {
      "   1" + std::string(12, ' ') + "  0.00E+00    1.00E-01    Frame" + std::string(19, ' '),
      pair("  1.00E+00", "  5.00E-01"), pair("  0.00E+00", "  2.00E-01"),
      pair("  2.00E+00", "  4.00E-01"), pair("  0.00E+00", "  0.00E+00"),
      pair("  0.00E+00", "  0.00E+00")};
  expected.insert(expected.end(), defining.begin(), defining.end());
  expected.push_back("");
  expected.push_back(" Current picture");
  expected.insert(expected.end(), segment_head.begin(), segment_head.end());
  // Starts as a copy, so any other difference between the definition and its display fails the
  // comparison.
  Lines display = defining;
  display[1] = pair("  1.00E+00", "  2.50E-01");  // the viewport changed for one display
  expected.insert(expected.end(), display.begin(), display.end());
  EXPECT_EQ(printed(), expected);
}

}  // namespace
}  // namespace tendra::test::pseudo_buffer_test
