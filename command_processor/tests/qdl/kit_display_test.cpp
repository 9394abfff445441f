// Pictures of the pseudo-buffer drawn on the kit's LOG device: each display
// list line against the window-to-viewport image of what was recorded,
// computed by hand from the windows, viewports and view turns.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "command_processor/tests/qdl/qdl_fixture.h"

namespace tendra::test::kit_display_test {
namespace {

using qdl_fixture::kPrint;
using qdl_fixture::QdlTest;
using Lines = std::vector<std::string>;
using Rec = std::array<float, 6>;

// Pictures are built by recording segments first and opening the LOG device afterwards, so that
// the lines read back come from DSPPCB replaying the pseudo-buffer. Tests that skip segment() draw
// straight on the open device.
class KitDisplay : public QdlTest {
 protected:
  // Records kit segment `id` through `draw` and enters it in the current
  // picture at the next position.
  template <class Draw>
  void segment(int id, const Rec& window, const Rec& viewport, const char* text, Draw draw) {
    // The kit segment must be closed before NEWSEG enters it in the picture, and a picture must
    // already be current. The assertion at the end leaves just this helper, so a test carries on
    // after a failure here.
    gkit::KSGOPN(id);
    draw();
    gkit::KSGCLS();
    int position = 0, ierr = 0;
    qdl::NEWSEG(id, position, window, viewport, text, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
};

TEST_F(KitDisplay, ThreeSegmentPictureDrawsAtViewportImagesSkipsHiddenAndUsesSetsgpOnce) {
  int pic = 0, ierr = 0;
  qdl::NEWPIC(pic, "TWO-D PICTURE", kPrint, ierr);
  ASSERT_EQ(pic, 1);
  // Window 10 x 5 onto a viewport 0.4 x 0.2 at (0.1, 0.2).
  segment(1, {0, 10, 0, 5, 0, 0}, {0.1f, 0.5f, 0.2f, 0.4f, 0, 0}, "Line", [] {
    // With 10 units shown on 0.4 and 5 on 0.2, the corners (0, 0) and (10, 5) land on (0.1, 0.2)
    // and (0.5, 0.4).
    gkit::KMOV2(0, 0, 0);
    gkit::KMOV2(10, 5, 1);
  });
  // A text of height 1 in a window 5 high shown 0.5 high: page height 0.1.
  segment(2, {0, 10, 0, 5, 0, 0}, {0, 1, 0, 0.5f, 0, 0}, "Text", [] {
    gkit::KCOLSL(2);
    // Sizes are scaled like coordinates: width 0.5 of 10 on a viewport 1 wide gives 0.05, and
    // height 1 of 5 on 0.5 gives 0.1.
    gkit::KCHSIZ(0.5f, 1.0f);
    gkit::KCHANG(30.0f);
    gkit::KMOV2(5, 2.5f, 0);
    gkit::KTEXT("AB");
    gkit::KMARK(4);
  });
  segment(3, {0, 1, 0, 1, 0, 0}, {0, 1, 0, 1, 0, 0}, "Hidden", [] {
    gkit::KMOV2(0, 1, 0);
    gkit::KMOV2(1, 0, 1);
  });
  const int switches[3] = {1, 1, 0};
  qdl::INVSBL(switches, 3, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // Hiding is kept as a negative id in the segment's entry, so the segment stays in the buffer and
  // is passed over when drawing.
  EXPECT_LT(qdl::pseudo_buffer().segments[2].id, 0);

  const int dev = open_log("two_d.log");
  const float moved[2] = {0.2f, 0.6f};
  // Gives the line segment the x range 0.2 to 0.6 for the next display; its y range stays at 0.2
  // to 0.4.
  qdl::SETSGP(moved, 1, 2);
  qdl::DSPPCB(work_, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  gkit::KDVACT(dev, 1);
  // The second display shows the line back at 0.1 to 0.5, because the values from SETSGP were used
  // up by the first.
  qdl::DSPPCB(work_, kPrint, ierr);
  gkit::KDVOFF(dev);

  const std::string text =
      "TEXT 0.5000 0.2500 HEIGHT 0.1000 WIDTH 0.0500 ANGLE 30.0000 JUST 0.0000 0.0000 PEN 2 'AB'";
  const std::string mark = "MARK 0.5000 0.2500 TYPE 4 SIZE 0.0010 PEN 2";
  // Text and marker are the same in both frames, as their segment was not moved. The hidden
  // diagonal would have added a line from (0, 1) to (1, 0).
  EXPECT_EQ(log_lines("two_d.log"),
            (Lines{"LINE 0.2000 0.2000 0.6000 0.4000 PEN 1 STYLE 0", text, mark, "FRAME 1",
                   "LINE 0.1000 0.2000 0.5000 0.4000 PEN 1 STYLE 0", text, mark, "FRAME 2"}));
}

TEST_F(KitDisplay, ThreeDSegmentIsTurnedWhenRecordedInCallOrderAndShownAfterTheViewReset) {
  int pic = 0, ierr = 0;
  qdl::NEWPIC(pic, "THREE-D", kPrint, ierr);
  // A turn of 90 degrees about z, then 90 about x: (1,0,0) -> (0,1,0) ->
  // (0,0,1) and (0,1,0) -> (-1,0,0) -> (-1,0,0); the window's x and y map
  // (-2..2) onto (0..1).
  segment(1, {-2, 2, -2, 2, -2, 2}, {0, 1, 0, 1, 0, 1}, "Main curve", [] {
    // The order of the two turns matters: about x first and then z, (1, 0, 0) would end at (0, 1,
    // 0) and not at (0, 0, 1).
    gkit::KVIEW(90.0f, 3);
    gkit::KVIEW(90.0f, 1);
    // Turned to (0, 0, 1), the point has x and y of 0, the middle of -2 to 2, and so starts the
    // line at (0.5, 0.5).
    gkit::KMOV3(1, 0, 0, 0);
    gkit::KMOV3(0, 1, 0, 1);
    // The relative step is added before turning. The turned point (-1, -2, 0) maps to ((-1 + 2) /
    // 4, (-2 + 2) / 4) = (0.25, 0).
    gkit::KREL3(0, 0, 2, 1);  // to (0,1,2): (-1,0,0) then (-1,-2,0)
    // The view is reset before the segment closes. The display still shows the turned points, so
    // the turn was applied while recording and not when drawing.
    gkit::KVRSET();
  });
  const int dev = open_log("three_d.log");
  qdl::DSPPCB(work_, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  gkit::KDVOFF(dev);
  EXPECT_EQ(log_lines("three_d.log"), (Lines{"LINE 0.5000 0.5000 0.2500 0.5000 PEN 1 STYLE 0",
                                             "LINE 0.2500 0.5000 0.2500 0.0000 PEN 1 STYLE 0",
                                             "FRAME 1"}));
}

TEST_F(KitDisplay, PrimitivesDrawAtOnceOnTheSelectedDeviceAndClipOnlyWhenAsked) {
  // The device is opened before the segment, so the moves reach the log as they are made, with no
  // picture and no DSPPCB.
  const int dev = open_log("direct.log");
  gkit::KWIN2(0, 2, 0, 2);
  gkit::KVPT2(0, 1, 0, 1);
  gkit::KSGOPN(7);
  gkit::KMOV2(1, 1, 0);
  gkit::KMOV2(4, 1, 1);  // leaves the viewport: kept whole without clipping
  gkit::KCLIP(1);
  // The pen still stands at x = 4, page 2.0, outside the viewport. Clipping shortens the drawn
  // line to start at 1.0 without changing the position the pen was left at.
  gkit::KMOV2(1, 1, 1);  // back in: cut at the viewport's right side
  gkit::KMOV2(1, 4, 1);  // cut at the viewport's top
  gkit::KCLIP(0);
  gkit::KSGCLS();
  gkit::KDVOFF(dev);
  EXPECT_EQ(log_lines("direct.log"), (Lines{"LINE 0.5000 0.5000 2.0000 0.5000 PEN 1 STYLE 0",
                                            "LINE 1.0000 0.5000 0.5000 0.5000 PEN 1 STYLE 0",
                                            "LINE 0.5000 0.5000 0.5000 1.0000 PEN 1 STYLE 0",
                                            "FRAME 1"}));
}

TEST_F(KitDisplay, DisplayWithoutDeviceOrPictureReportsAndDrawsNothing) {
  int ierr = 0;
  // Having no picture is a warning: it is printed but ierr stays 0, so a caller that looks at ierr
  // alone will not notice it.
  qdl::DSPPCB(work_, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(printed(), (Lines{"", "  ** WARNING FROM THE  Q D L  SYSTEM **",
                              "     No current picture is specified",
                              "     Detected by routine -DSPPCB- called at or near label    801"}));
  forget_printed();
  int pic = 0;
  qdl::NEWPIC(pic, "P", kPrint, ierr);
  // With a picture in place and no device selected, the same call is an error and returns -6.
  gkit::KDVSEL(0);
  qdl::DSPPCB(work_, kPrint, ierr);
  EXPECT_EQ(ierr, -6);
  EXPECT_EQ(printed(), (Lines{"", " *** ERROR FROM THE  Q D L  SYSTEM ***",
                              "     Device number out of range",
                              "     Detected by routine -DSPPCB- called at or near label    802"}));
}

TEST_F(KitDisplay, ChartCurveLiftsThePenAtUndefinedValuesAndDashesPenCodeFour) {
  const int dev = open_log("chart.log");
  gkit::KWIN2(0, 1, 0, 1);
  gkit::KVPT2(0, 1, 0, 1);
  gkit::KGAPOS(1, 0.0f, 1.0f);
  gkit::KGAPOS(2, 0.0f, 0.5f);
  gkit::KGARNG(1, 0.0f, 10.0f, 2.0f);
  gkit::KGARNG(2, -1.0f, 1.0f, 0.5f);
  const float x[4] = {0, 5, 7.5f, 10};
  const float y[4] = {-1, 1, gkit::kUndefined, 0};
  // The third value is undefined, so there is no line to it, and the fourth point has no
  // predecessor to be joined to. Of four points one line remains, from (0, 0) to (0.5, 0.5).
  gkit::KGPLIN(4, x, y, 4);
  // The same first two points with pen code 1 give a solid line, STYLE 0, where code 4 gave STYLE
  // 1.
  gkit::KGPLIN(2, x, y, 1);
  gkit::KDVOFF(dev);
  EXPECT_EQ(log_lines("chart.log"), (Lines{"LINE 0.0000 0.0000 0.5000 0.5000 PEN 1 STYLE 1",
                                           "LINE 0.0000 0.0000 0.5000 0.5000 PEN 1 STYLE 0",
                                           "FRAME 1"}));
}

TEST_F(KitDisplay, LinearAxisHasTicksAndNumbersAtItsStepsAndTheGridIsDotted) {
  const int dev = open_log("axis.log");
  gkit::KWIN2(0, 1, 0, 1);
  gkit::KVPT2(0, 1, 0, 1);
  gkit::KGAPOS(1, 0.1f, 0.9f);
  gkit::KGAPOS(2, 0.2f, 0.6f);
  gkit::KGARNG(1, 0.0f, 10.0f, 5.0f);
  gkit::KGARNG(2, 0.0f, 1.0f, 0.5f);
  gkit::KGASEL(1, 1);
  // Both start at -1 so that the zeros checked below must have been written by KGNUMF.
  int exponent = -1, decimals = -1;
  gkit::KGNUMF(exponent, decimals, 5.0f);
  EXPECT_EQ(exponent, 0);
  EXPECT_EQ(decimals, 0);
  gkit::KGLINA();
  gkit::KGLING(1, -1);
  gkit::KDVOFF(dev);
  // Ticks 0.008 long into the chart, numbers hung 0.004 below the axis at
  // 0.7 of the kit's text size 0.0125 x 0.025, which the axis leaves as it
  // found it.
  auto tick = [](const char* x, const char* number) {
    return Lines{std::string("LINE ") + x + " 0.2000 " + x + " 0.2080 PEN 1 STYLE 0",
                 std::string("TEXT ") + x +
                     " 0.1960 HEIGHT 0.0175 WIDTH 0.0088 ANGLE 0.0000 JUST 0.5000 1.0000 PEN 1 '" +
                     number + "'"};
  };
  Lines expected = {"LINE 0.1000 0.2000 0.9000 0.2000 PEN 1 STYLE 0"};
  // The order is part of the check: the axis line, then each tick directly followed by its number,
  // then the grid lines over the chart's full height.
  for (const Lines& t : {tick("0.1000", "0"), tick("0.5000", "5"), tick("0.9000", "10")})
    expected.insert(expected.end(), t.begin(), t.end());
  for (const char* x : {"0.1000", "0.5000", "0.9000"})
    expected.push_back(std::string("LINE ") + x + " 0.2000 " + x + " 0.6000 PEN 1 STYLE 2");
  expected.push_back("FRAME 1");
  EXPECT_EQ(log_lines("axis.log"), expected);
  std::array<float, 5> text{};
  gkit::KTXINQ({}, text);
  EXPECT_FLOAT_EQ(text[1], 0.025f);
}

struct ScaleCase {
  float dmin, dmax;
  int intervals;
  float vmin, vmax, step;
};

TEST(KitScale, RoundScalesEncloseTheDataWithStepsOfOneTwoTwoAndAHalfOrFive) {
  // The span divided by the intervals is rounded up to a round step, and the limits then move
  // outwards to multiples of it. For -3.7 to 12.2 in 6, 15.9 / 6 = 2.65 becomes 5 and the limits
  // -5 and 15. The number of intervals is thus a wish: here 4 are left of the 6.
  const std::vector<ScaleCase> cases = {
      {0.0f, 1.0f, 6, 0.0f, 1.0f, 0.2f},          // 1/6 -> 0.2
      {0.0f, 10.0f, 4, 0.0f, 10.0f, 2.5f},        // 2.5 exactly
      {-3.7f, 12.2f, 6, -5.0f, 15.0f, 5.0f},      // 2.65 -> 5
      {0.001f, 0.0093f, 4, 0.0f, 0.01f, 0.0025f},  // 0.002075 -> 0.0025
      {120.0f, 980.0f, 4, 0.0f, 1000.0f, 250.0f},  // 215 -> 250
      {-50.0f, -10.0f, 4, -50.0f, -10.0f, 10.0f},  // 10 exactly
      {5.0f, 5.0f, 4, 4.5f, 5.5f, 0.25f},          // a single value is widened by 10 %
      {3.0f, 1.0f, 4, 1.0f, 3.0f, 0.5f},           // the limits in either order
  };
  for (const ScaleCase& c : cases) {
    float vmin = 0, vmax = 0, step = 0;
    gkit::KGSCAL(c.dmin, c.dmax, c.intervals, vmin, vmax, step);
    EXPECT_FLOAT_EQ(step, c.step) << c.dmin << " " << c.dmax;
    // Several expected limits are 0, where a purely relative comparison would allow no rounding
    // error; the tolerance therefore never falls below 1e-6.
    EXPECT_NEAR(vmin, c.vmin, 1e-6 * std::max(1.0f, std::fabs(c.vmin))) << c.dmin << " " << c.dmax;
    EXPECT_NEAR(vmax, c.vmax, 1e-6 * std::max(1.0f, std::fabs(c.vmax))) << c.dmin << " " << c.dmax;
  }
}

TEST(KitScale, MinimumAndMaximumSkipUndefinedValues) {
  // 2.0e30 is skipped along with kUndefined, so a huge value counts as undefined without being
  // equal to the constant.
  const float v[5] = {gkit::kUndefined, 3.0f, -2.0f, 2.0e30f, 7.0f};
  // The limits start the wrong way round, so that the first defined value, 3, can replace both.
  float lo = 1.0e6f, hi = -1.0e6f;
  gkit::KGMNMX(5, v, lo, hi);
  EXPECT_EQ(lo, -2.0f);
  EXPECT_EQ(hi, 7.0f);
  int most = 0;
  gkit::KGINQ("MXGPTS", most);
  EXPECT_EQ(most, 10000);
}

}  // namespace
}  // namespace tendra::test::kit_display_test
