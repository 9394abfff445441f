// Axis ranges, coordinate systems and grids: value ranges and window
// narrowing against hand values, and the axes and grid lines on the kit's
// LOG device at the linear map of the axis limits onto the chart box.
#include "plotting/axes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "plotting/tests/chart_log_fixture.h"

namespace tendra::test::axes_test {
namespace {

using chart_log_fixture::ChartLogTest;
using chart_log_fixture::kMessages;
using chart_log_fixture::lines_of;
using chart_log_fixture::text_places;
using Lines = std::vector<std::string>;

// One chart box: x 0.2-0.8, y 0.3-0.7 of the page.
constexpr std::array<float, 6> kBox = {0.2f, 0.8f, 0.3f, 0.7f, 0.0f, 0.0f};

TEST(AxisRange, DataRangeConstantSeriesAndUserRange) {
  struct Case {
    const char* what;
    std::vector<float> values;
    std::array<float, 2> range;
    float dmin, dmax, w0, w1;
  };
  const Case cases[] = {
      {"data range", {3.0f, -1.5f, 7.25f}, {0, 0}, -1.5f, 7.25f, 0.1f, 0.9f},
      {"constant 5", {5, 5, 5}, {0, 0}, 4.5f, 5.5f, 0.1f, 0.9f},
      {"constant -5", {-5, -5}, {0, 0}, -5.5f, -4.5f, 0.1f, 0.9f},
      {"constant 0", {0, 0, 0, 0}, {0, 0}, -0.1f, 0.1f, 0.1f, 0.9f},
      // The window's lower end moves to where 20 lies in 0-100; the upper
      // end is taken from the moved window.
      {"range inside data", {0, 37, 100}, {20, 50}, 20, 50, 0.26f, 0.58f},
      {"range around data", {0, 100}, {-50, 150}, -50, 150, -0.3f, 1.5f},
      // A range over constant data is taken as it stands, the window kept.
      {"range over constant", {5, 5}, {2, 8}, 2, 8, 0.1f, 0.9f},
      {"equal range is none", {1, 2}, {4, 4}, 1, 2, 0.1f, 0.9f},
  };
  for (const Case& c : cases) {
    float dmin = 0, dmax = 0;
    std::array<float, 2> wext = {0.1f, 0.9f};
    int ierr = -7;
    zindel::AXSRNG(dmin, dmax, c.range, c.values, static_cast<int>(c.values.size()), wext, kMessages,
                   ierr);
    EXPECT_EQ(ierr, 0) << c.what;
    EXPECT_FLOAT_EQ(dmin, c.dmin) << c.what;
    EXPECT_FLOAT_EQ(dmax, c.dmax) << c.what;
    EXPECT_NEAR(wext[0], c.w0, 1e-6) << c.what;
    EXPECT_NEAR(wext[1], c.w1, 1e-6) << c.what;
  }
}

TEST(AxisRange, ValueRangeKeepsLargeValuesSkipsUndefinedAndSpansRuns) {
  float vmin = 0, vmax = 0;
  const std::vector<float> big = {2.0e6f, 3.0e6f};
  zindel::VALRNG(big, 2, 1, vmin, vmax);
  EXPECT_EQ(vmin, 2.0e6f);
  EXPECT_EQ(vmax, 3.0e6f);

  zindel::VALRNG(big, 0, 1, vmin, vmax);
  EXPECT_EQ(vmin, 1.0e6f);
  EXPECT_EQ(vmax, -1.0e6f);

  const std::vector<float> holes = {gkit::kUndefined, 4.0f, 2.0e30f, -3.0f};
  zindel::VALRNG(holes, 4, 1, vmin, vmax);
  EXPECT_EQ(vmin, -3.0f);
  EXPECT_EQ(vmax, 4.0f);
  zindel::VALRNG(holes, 1, 1, vmin, vmax);  // nothing counted
  EXPECT_EQ(vmin, 1.0e6f);
  EXPECT_EQ(vmax, -1.0e6f);

  // 25,000 values go to the kit in three runs; the extremes lie in the
  // first and the last.
  std::vector<float> many(25000, 1.0f);
  many[17] = 9.5f;
  many[24999] = -8.0f;
  zindel::VALRNG(many, 25000, 1, vmin, vmax);
  EXPECT_EQ(vmin, -8.0f);
  EXPECT_EQ(vmax, 9.5f);

  // Stride 2 reads entries 1, 3, 5 (from 1) only.
  const std::vector<float> pairs = {1, 100, 2, -100, 3, 100};
  zindel::VALRNG(pairs, 3, 2, vmin, vmax);
  EXPECT_EQ(vmin, 1.0f);
  EXPECT_EQ(vmax, 3.0f);
}

class CoordinateSystems : public ChartLogTest {};

// The full-width horizontal lines of a chart (the zero line), the X axis at
// the bottom of the box left out.
Lines zero_lines(const Lines& list) {
  Lines out;
  for (const auto& s : lines_of(list, "LINE 0.2000 "))
    if (s.substr(19, 7) == "0.8000 " && s.substr(5, 12) != "0.2000 0.300") out.push_back(s);
  return out;
}

TEST_F(CoordinateSystems, ZeroLineCrossesOnlyAChartWhoseRangeHoldsZeroAboveItsMinimum) {
  const std::array<float, 1> x0 = {0}, x1 = {10}, xs = {2}, ys = {1};
  struct Case {
    float ymin, ymax;
    Lines zero;
  };
  // y of 0 in -2..3 on 0.3..0.7: 0.3 + 2/5 * 0.4.
  const Case cases[] = {{-2, 3, {"LINE 0.2000 0.4600 0.8000 0.4600 PEN 2 STYLE 0"}}, {0, 3, {}}};
  int ident = 1;
  for (const Case& c : cases) {
    const std::array<float, 1> y0 = {c.ymin}, y1 = {c.ymax};
    int jerr = -7;
    zindel::DRWCSS(ident++, 2, 0, 0, 1, kBox, x0, x1, xs, 5, y0, y1, ys, 0, kMessages, jerr);
    EXPECT_EQ(jerr, 0);
  }
  const Lines list = display_list();
  // The two pictures drawn one after the other: split at the second X axis.
  const Lines all = lines_of(list, "LINE ");
  const std::string x_axis = "LINE 0.2000 0.3000 0.8000 0.3000 PEN 2 STYLE 0";
  std::size_t second = 0;
  for (std::size_t i = 1; i < all.size(); ++i)
    if (all[i] == x_axis) second = i;
  ASSERT_GT(second, 0u);
  EXPECT_EQ(all.front(), x_axis);
  EXPECT_EQ(zero_lines(Lines(all.begin(), all.begin() + static_cast<long>(second))), cases[0].zero);
  EXPECT_EQ(zero_lines(Lines(all.begin() + static_cast<long>(second), all.end())), cases[1].zero);
  // X numbers upright below their ticks, Y numbers turned down the page.
  const Lines texts = lines_of(list, "TEXT ");
  int upright = 0, turned = 0;
  for (const auto& t : texts) {
    if (t.find("ANGLE 0.0000") != std::string::npos) ++upright;
    if (t.find("ANGLE -90.0000") != std::string::npos) ++turned;
  }
  EXPECT_EQ(upright, 2 * 6);       // 0, 2, ..., 10 twice
  EXPECT_EQ(turned, 6 + 4);        // -2..3 and 0..3
  EXPECT_EQ(text_places(list).front(), "0.2000 0.2960 '0'");
}

TEST_F(CoordinateSystems, BadChartIsLeftWithoutAxesAndCounted) {
  // Chart 1 has a logarithmic X axis from 0; charts 2 and 3 are sound.
  const std::array<float, 18> boxes = {0.2f, 0.8f, 0.7f, 0.8f, 0, 0, 0.2f, 0.8f, 0.45f, 0.6f, 0, 0,
                                       0.2f, 0.8f, 0.2f, 0.35f, 0, 0};
  const std::array<float, 3> x0 = {0, 1, 1}, x1 = {10, 10, 10}, xs = {2, 9, 9};
  const std::array<float, 3> y0 = {-2, 0, 0}, y1 = {3, 1, 1}, ys = {1, 0.5f, 0.5f};
  int jerr = 0;
  zindel::DRWCSS(4, 1, 1, 0, 3, boxes, x0, x1, xs, 0, y0, y1, ys, 0, kMessages, jerr);
  EXPECT_EQ(jerr, -2);
  EXPECT_EQ(messages(), (Lines{"",
                               "*** ERROR IN RETURN FROM ROUTINE -DRWCS - IERR =  -1",
                               " ILLEGAL VALUE OF AXIS RANGE SPECIFIERS",
                               " ITYPX        XMIN        XMAX       XSTEP",
                               "     1  0.0000E+00  0.1000E+02  0.2000E+01",
                               "",
                               " ITYPY        YMIN        YMAX       YSTEP",
                               "     0 -0.2000E+01  0.3000E+01  0.1000E+01",
                               "",
                               "*** ERROR IN RETURN FROM ROUTINE -DRWCSS- JERR =  -2",
                               " ILLEGAL VALUE OF AXIS RANGE SPECIFIERS FOR    1 CHARTS"}));
  const Lines list = display_list();
  // Charts 2 and 3 have their X axes along their lower edges; chart 1 none.
  const Lines all = lines_of(list, "LINE ");
  auto has = [&](const std::string& s) { return std::find(all.begin(), all.end(), s) != all.end(); };
  EXPECT_TRUE(has("LINE 0.2000 0.4500 0.8000 0.4500 PEN 1 STYLE 0"));
  EXPECT_TRUE(has("LINE 0.2000 0.2000 0.8000 0.2000 PEN 1 STYLE 0"));
  EXPECT_FALSE(has("LINE 0.2000 0.7000 0.8000 0.7000 PEN 1 STYLE 0"));
}

TEST_F(CoordinateSystems, IllegalInputDrawsNothing) {
  const std::array<float, 1> v0 = {0}, v1 = {1}, st = {1};
  int jerr = 0;
  zindel::DRWCSS(1, 1, 2, 0, 0, kBox, v0, v1, st, 0, v0, v1, st, 0, kMessages, jerr);
  EXPECT_EQ(jerr, -1);
  EXPECT_EQ(messages(), (Lines{"", "*** ERROR IN RETURN FROM ROUTINE -DRWCSS- JERR =  -1",
                               " ILLEGAL VALUE OF INPUT DATA",
                               " ITYPX..: legal values (0,1)........., value=       2",
                               " ITYPY..: legal values (0,1)........., value=       0",
                               " NCS....: legal range  (1:->)........, value=       0"}));
  EXPECT_TRUE(display_list().empty());
}

class Grids : public ChartLogTest {};

TEST_F(Grids, LinesStandAtEveryStepOfTheLinearMapInTheirStyle) {
  const std::array<float, 1> x0 = {0}, x1 = {10}, xs = {2}, y0 = {-2}, y1 = {3}, ys = {1};
  struct Case {
    int ivisx, ivisy;
    Lines lines;
  };
  const Case cases[] = {
      {-1, -1, {"LINE 0.2000 0.3000 0.2000 0.7000 PEN 3 STYLE 2",
                "LINE 0.3200 0.3000 0.3200 0.7000 PEN 3 STYLE 2",
                "LINE 0.4400 0.3000 0.4400 0.7000 PEN 3 STYLE 2",
                "LINE 0.5600 0.3000 0.5600 0.7000 PEN 3 STYLE 2",
                "LINE 0.6800 0.3000 0.6800 0.7000 PEN 3 STYLE 2",
                "LINE 0.8000 0.3000 0.8000 0.7000 PEN 3 STYLE 2",
                "LINE 0.2000 0.3000 0.8000 0.3000 PEN 3 STYLE 2",
                "LINE 0.2000 0.3800 0.8000 0.3800 PEN 3 STYLE 2",
                "LINE 0.2000 0.4600 0.8000 0.4600 PEN 3 STYLE 2",
                "LINE 0.2000 0.5400 0.8000 0.5400 PEN 3 STYLE 2",
                "LINE 0.2000 0.6200 0.8000 0.6200 PEN 3 STYLE 2",
                "LINE 0.2000 0.7000 0.8000 0.7000 PEN 3 STYLE 2"}},
      // No X grid: only the horizontal lines of the Y grid, dashed.
      {0, 2, {"LINE 0.2000 0.3000 0.8000 0.3000 PEN 3 STYLE 1",
              "LINE 0.2000 0.3800 0.8000 0.3800 PEN 3 STYLE 1",
              "LINE 0.2000 0.4600 0.8000 0.4600 PEN 3 STYLE 1",
              "LINE 0.2000 0.5400 0.8000 0.5400 PEN 3 STYLE 1",
              "LINE 0.2000 0.6200 0.8000 0.6200 PEN 3 STYLE 1",
              "LINE 0.2000 0.7000 0.8000 0.7000 PEN 3 STYLE 1"}},
  };
  for (const Case& c : cases) {
    int ierr = -7;
    zindel::DRWGRS(7, 3, 0, 0, 1, 1, c.ivisx, c.ivisy, 1, kBox, x0, x1, xs, y0, y1, ys, ierr,
                   kMessages);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(display_list(), c.lines) << c.ivisx << " " << c.ivisy;
    gkit::KSGDEL(7);
    reopen_device();
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(Grids, LogarithmicGridGetsThreeLinesPerDecadeForFourToEightParts) {
  // With X from 1 to 10 in one step, the kit's lines show how many lines
  // per decade it was asked for.
  const std::array<float, 1> x0 = {1}, x1 = {10}, xs = {9}, y0 = {0}, y1 = {1}, ys = {1};
  const std::array<std::pair<int, std::size_t>, 5> cases = {
      std::pair{1, 10u}, {4, 4u}, {5, 4u}, {8, 4u}, {9, 10u}};
  for (const auto& [parts, lines] : cases) {
    int ierr = -7;
    zindel::DRWGRD(1, 0, parts, 1, 1, 0, kBox, x0[0], x1[0], xs[0], y0[0], y1[0], ys[0], kMessages,
                   ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(lines_of(display_list(), "LINE ").size(), lines) << parts;
    reopen_device();
  }
}

TEST_F(Grids, RefusedInputAndBadChartsAreReported) {
  const std::array<float, 3> x0 = {10, 0, 0}, x1 = {0, 10, 10}, xs = {2, 2, 2};
  const std::array<float, 3> y0 = {-2, 0, 0}, y1 = {3, 1, 1}, ys = {1, 1, 1};
  const std::array<float, 18> boxes = {0.2f, 0.8f, 0.7f, 0.8f, 0, 0, 0.2f, 0.8f, 0.45f, 0.6f, 0, 0,
                                       0.2f, 0.8f, 0.2f, 0.35f, 0, 0};
  int ierr = 0;
  zindel::DRWGRS(2, 1, 0, 0, 1, 1, 0, 6, 3, boxes, x0, x1, xs, y0, y1, ys, ierr, kMessages);
  EXPECT_EQ(ierr, -1);
  zindel::DRWGRS(2, 1, 0, 0, 1, 1, 1, 1, 3, boxes, x0, x1, xs, y0, y1, ys, ierr, kMessages);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(messages(), (Lines{"",
                               "*** ERROR IN RETURN FROM ROUTINE -DRWGRS- IERR =  -1",
                               " ILLEGAL VALUE OF INPUT DATA",
                               " ITYPX..: legal values (0,1)........., value=       0",
                               " ITYPY..: legal values (0,1)........., value=       0",
                               " NPARTX.: legal range  (1:->)........, value=       1",
                               " NPARTY.: legal range  (1:->)........, value=       1",
                               " IVISX..: legal values (-1,1,2,3,4,5), value=       0",
                               " IVISY..: legal values (-1,1,2,3,4,5), value=       6",
                               " NCS....: legal range  (1:->)........, value=       3",
                               "",
                               "*** ERROR IN RETURN FROM ROUTINE -DRWGRD- IERR =  -1",
                               " ILLEGAL AXIS RANGE SPECIFIERS",
                               " ITYPX        XMIN        XMAX       XSTEP",
                               "     0  0.1000E+02  0.0000E+00  0.2000E+01",
                               "",
                               " ITYPY        YMIN        YMAX       YSTEP",
                               "     0 -0.2000E+01  0.3000E+01  0.1000E+01",
                               "",
                               "*** ERROR IN RETURN FROM ROUTINE -DRWGRS- IERR =  -2",
                               " ILLEGAL AXIS RANGE SPECIFIERS FOR    1 CHARTS"}));
  // Charts 2 and 3 have their grids: six vertical lines each, up their boxes.
  const Lines list = lines_of(display_list(), "LINE 0.2000 ");
  EXPECT_NE(std::find(list.begin(), list.end(), "LINE 0.2000 0.4500 0.2000 0.6000 PEN 1 STYLE 0"),
            list.end());
  EXPECT_NE(std::find(list.begin(), list.end(), "LINE 0.2000 0.2000 0.2000 0.3500 PEN 1 STYLE 0"),
            list.end());
  EXPECT_EQ(std::find(list.begin(), list.end(), "LINE 0.2000 0.7000 0.2000 0.8000 PEN 1 STYLE 0"),
            list.end());
}

class AxisCross : public ChartLogTest {};

TEST_F(AxisCross, ReachesHalfAlongEachAxisWithItsLetterAtSixTenths) {
  // The window of a 3-D picture's axis cross on the unit square, the model
  // turned 45 degrees about X so that Y and Z both show.
  gkit::KWIN2(-0.8f, 0.8f, -0.8f, 0.8f);
  gkit::KVIEW(45.0f, 1);
  int ierr = -7;
  zindel::DRWAX3(3, 5, 0, 0, 0, 0.5f, kMessages, ierr);
  EXPECT_EQ(ierr, 0);
  gkit::KVRSET();
  std::array<int, 1> font{};
  gkit::KTXINQ(font, {});
  EXPECT_EQ(font[0], 1);
  const Lines list = display_list();
  // Page = (window + 0.8) / 1.6; 0.5 sin 45 = 0.35355, 0.6 sin 45 = 0.42426.
  EXPECT_EQ(lines_of(list, "LINE "), (Lines{"LINE 0.5000 0.5000 0.8125 0.5000 PEN 5 STYLE 0",
                                            "LINE 0.5000 0.5000 0.5000 0.7210 PEN 5 STYLE 0",
                                            "LINE 0.5000 0.5000 0.5000 0.2790 PEN 5 STYLE 0"}));
  EXPECT_EQ(text_places(list), (Lines{"0.8750 0.5000 'X'", "0.5000 0.7652 'Y'", "0.5000 0.2348 'Z'"}));
}

}  // namespace
}  // namespace tendra::test::axes_test
