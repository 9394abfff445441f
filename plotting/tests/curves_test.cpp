// Main curves and additional information on the kit's LOG device: vertices
// at the linear map of the axis limits onto the chart windows, runs of the
// kit's chart limit, pen codes and animation of curve families, set and
// point marks, point and element numbers, and the snapshot time step.
#include "plotting/curves.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "plotting/tests/chart_log_fixture.h"

namespace tendra::test::curves_test {
namespace {

using chart_log_fixture::ChartLogTest;
using chart_log_fixture::kLogDevice;
using chart_log_fixture::kMessages;
using chart_log_fixture::lines_of;
using chart_log_fixture::mark_places;
using chart_log_fixture::text_places;
using Lines = std::vector<std::string>;
using Ints = std::vector<std::int32_t>;
using Reals = std::vector<float>;

// The control-block words of a plot.
struct Plot {
  // The xvals, yvals and zvals members are totals over all sets of the axis, not points per set:
  // four sets of 10 Y values need yvals = 40. The default isetnc = 1 asks for no set marks, so a
  // default Plot gives PLTINF nothing to draw.
  int type = 1, mstype = 0, xsets = 1, xvals = 0, ysets = 1, yvals = 0, zsets = 0, zvals = 0;
  int sets = 1, group = 0, isetnc = 1, mrkpnt = 0, numpol = 0, numcod = 0;
};

// Word 13 is derived here as the largest of the three value totals, so a test that changes xvals,
// yvals or zvals need not keep it in step. Words that are not set below stay 0.
std::array<std::int32_t, 128> ipcom_of(const Plot& p) {
  std::array<std::int32_t, 128> w{};
  // Word numbers count from 1 and the array from 0, hence the shift: word 25 (numcod) lands in
  // w[24].
  auto set = [&](int word, int v) { w[static_cast<std::size_t>(word - 1)] = v; };
  set(1, p.type);
  set(2, p.mstype);
  set(3, p.xsets);
  set(4, p.xvals);
  set(6, p.ysets);
  set(7, p.yvals);
  set(9, p.zsets);
  set(10, p.zvals);
  set(12, p.sets);
  set(13, std::max({p.xvals, p.yvals, p.zvals}));
  set(14, p.group);
  set(22, p.isetnc);
  set(23, p.mrkpnt);
  set(24, p.numpol);
  set(25, p.numcod);
  return w;
}

// A chart whose window and limits are both 0-10 on each axis: page units
// equal axis values.
constexpr std::array<float, 6> kPlainWindow = {0, 10, 0, 10, 0, 0};
// Axis start, end and step hold one entry per chart. With three entries these serve up to three
// charts, so an `ncs` above 3 in plt2dc would need longer vectors.
const Reals kZero = {0, 0, 0}, kTen = {10, 10, 10}, kOne = {1, 1, 1};

// Draws with ident 5 and pen 1 on the plain window, so expected lines can be written directly in
// axis values. A test that needs another window, pen or limits calls PLT2DC itself.
class MainCurves : public ChartLogTest {
 protected:
  // An empty `npts` suits sets of equal length, whose size follows from the totals; sets of
  // varying length (mstype 2) pass their point counts in it. `t` is the pause of an animation in
  // seconds.
  int plt2dc(const Plot& p, const Reals& x, const Reals& y, const Ints& npts = {},
             bool anim = false, float t = 0.0f, int ncs = 1) {
    const auto ipcom = ipcom_of(p);
    std::vector<float> windows;
    // Six window values are needed per chart, so the plain window is repeated `ncs` times.
    for (int k = 0; k < ncs; ++k) windows.insert(windows.end(), kPlainWindow.begin(), kPlainWindow.end());
    // The start value -7 is no status expected by these tests, so a call that leaves ierr
    // untouched shows up as a failure.
    int ierr = -7;
    zindel::PLT2DC(5, 1, ncs, x, y, windows, kZero, kTen, kOne, kZero, kTen, kOne, npts, t, ipcom,
                   anim, kMessages, ierr);
    return ierr;
  }
};

// Four decimals match the way the device writes coordinates; with another precision the text
// comparisons of whole LINE entries would fail.
std::string value4(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

std::string line(double x0, double y0, double x1, double y1, int pen = 1, int style = 0) {
  return "LINE " + value4(x0) + " " + value4(y0) + " " + value4(x1) + " " + value4(y1) + " PEN " +
         std::to_string(pen) + " STYLE " + std::to_string(style);
}

TEST_F(MainCurves, VerticesStandAtTheLinearMapOfTheAxisLimitsOntoTheChartWindow) {
  // X 0..10 onto 0.1..0.9, Y -1..1 onto 0.2..0.6.
  const std::array<float, 6> window = {0.1f, 0.9f, 0.2f, 0.6f, 0, 0};
  const std::array<float, 1> x0 = {0}, x1 = {10}, xs = {2}, y0 = {-1}, y1 = {1}, ys = {0.5f};
  // The last point steps back in X, which shows that points are joined in stored order. It lands
  // at 0.1 + 0.8 * 2.5 / 10 = 0.3 and 0.2 + 0.4 * 1.5 / 2 = 0.5.
  const Reals x = {0, 5, 10, 2.5f}, y = {-1, 0, 1, 0.5f};
  Plot p;
  p.xvals = p.yvals = 4;
  const auto ipcom = ipcom_of(p);
  int ierr = -7;
  zindel::PLT2DC(5, 6, 1, x, y, window, x0, x1, xs, y0, y1, ys, {}, 0.0f, ipcom, false, kMessages,
                 ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(display_list(), (Lines{"LINE 0.1000 0.2000 0.5000 0.4000 PEN 6 STYLE 0",
                                   "LINE 0.5000 0.4000 0.9000 0.6000 PEN 6 STYLE 0",
                                   "LINE 0.9000 0.6000 0.3000 0.5000 PEN 6 STYLE 0"}));
}

TEST_F(MainCurves, SetsOfVaryingLengthGoToTheirOwnChartsWithTheirMarksAndNumbers) {
  // Type 2: set 1 (5 points, y = x) in the upper chart, set 2 (7 points,
  // y = 2x) in the lower one, each with its own limits.
  const std::array<float, 12> windows = {0.1f, 0.9f, 0.5f, 0.9f, 0, 0, 0.1f, 0.9f, 0.1f, 0.4f, 0, 0};
  // One entry per chart: the second chart spans X 0..6 and Y 0..12, so a mix-up of the charts'
  // limits would move the vertices.
  const std::array<float, 2> x0 = {0, 0}, x1 = {4, 6}, xs = {1, 1}, y0 = {0, 0}, y1 = {4, 12},
                             ys = {1, 2};
  // The sets lie one after the other without gaps, so set 2 begins at index 5, right behind the 5
  // points counted by npts[0].
  const Reals x = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 6};
  const Reals y = {0, 1, 2, 3, 4, 0, 2, 4, 6, 8, 10, 12};
  const Ints npts = {5, 7};
  Plot p;
  p.type = 2;
  p.mstype = 2;
  p.xsets = p.ysets = p.sets = 2;
  p.xvals = p.yvals = 12;
  // The value 2 asks for a mark at both ends of a set and for the set counter at its first point,
  // which gives the four marks and two texts expected below.
  p.isetnc = 2;
  const auto ipcom = ipcom_of(p);
  int ierr = -7;
  zindel::PLT2DC(5, 1, 2, x, y, windows, x0, x1, xs, y0, y1, ys, npts, 0.0f, ipcom, false, kMessages,
                 ierr);
  EXPECT_EQ(ierr, 0);
  // The additional information is drawn under ident 6, apart from the curves' ident 5, and with
  // the same windows and limits, so the marks fall on the curve ends.
  zindel::PLTINF(6, 1, 2, windows, x, y, x0, x1, xs, y0, y1, ys, {}, {}, {}, npts, ipcom, kMessages,
                 ierr);
  EXPECT_EQ(ierr, 0);
  // Reading the list closes the device, so it is read once, after both calls, and then split into
  // lines, marks and texts.
  const Lines list = display_list();
  const Lines lines = lines_of(list, "LINE ");
  ASSERT_EQ(lines.size(), 4u + 6u);
  EXPECT_EQ(lines[0], "LINE 0.1000 0.5000 0.3000 0.6000 PEN 1 STYLE 0");
  EXPECT_EQ(lines[3], "LINE 0.7000 0.8000 0.9000 0.9000 PEN 1 STYLE 0");
  // Second vertex of set 2, the point (1, 2): 0.1 + 0.8 / 6 = 0.2333 and 0.1 + 0.3 * 2 / 12 =
  // 0.15.
  EXPECT_EQ(lines[4], "LINE 0.1000 0.1000 0.2333 0.1500 PEN 1 STYLE 0");
  EXPECT_EQ(lines[9], "LINE 0.7667 0.3500 0.9000 0.4000 PEN 1 STYLE 0");
  EXPECT_EQ(mark_places(list), (Lines{"0.1000 0.5000 TYPE 2", "0.9000 0.9000 TYPE 2",
                                      "0.1000 0.1000 TYPE 2", "0.9000 0.4000 TYPE 2"}));
  EXPECT_EQ(text_places(list), (Lines{"0.1000 0.5000 '1'", "0.1000 0.1000 '2'"}));
}

TEST_F(MainCurves, FamilyOfThreeSharesItsXValuesAndDashesItsSecondCurve) {
  struct Case {
    int sets;
    std::vector<int> styles;
  };
  // Three curves get a dashed second one (style 1), while four curves all stay solid, so the dash
  // depends on the size of the family.
  const Case cases[] = {{3, {0, 1, 0}}, {4, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    Reals x(10), y;
    for (int i = 0; i < 10; ++i) x[static_cast<std::size_t>(i)] = static_cast<float>(i);
    // Set s is the constant y = s, so the height of a line tells which set it belongs to.
    for (int s = 1; s <= c.sets; ++s)
      for (int i = 0; i < 10; ++i) y.push_back(static_cast<float>(s));
    Plot p;
    p.mstype = 1;
    p.sets = p.ysets = c.sets;
    p.xvals = 10;
    p.yvals = 10 * c.sets;
    EXPECT_EQ(plt2dc(p, x, y), 0);
    Lines expected;
    for (int s = 1; s <= c.sets; ++s)
      for (int i = 0; i < 9; ++i)
        expected.push_back(line(i, s, i + 1, s, 1, c.styles[static_cast<std::size_t>(s - 1)]));
    EXPECT_EQ(display_list(), expected) << c.sets;
    // The ident drawn above is deleted before the device comes back on an emptied list, so the
    // next case starts without the curves of this one.
    gkit::KSGDEL(5);
    reopen_device();
  }
}

TEST_F(MainCurves, LongCurveGoesToTheKitInThreeUnjoinedRuns) {
  constexpr int kPoints = 25000;
  Reals x(kPoints), y(kPoints, 0.5f);
  // X is the point number itself, and whole numbers up to 25,000 are exact in a float, so a line's
  // ends name the two points it joins.
  for (int i = 0; i < kPoints; ++i) x[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  // Window and limits 0..25000 along X: page x = point number.
  const std::array<float, 6> window = {0, 25000, 0, 1, 0, 0};
  const std::array<float, 1> x0 = {0}, x1 = {25000}, xs = {5000}, y0 = {0}, y1 = {1}, ys = {1};
  Plot p;
  p.xvals = p.yvals = kPoints;
  const auto ipcom = ipcom_of(p);
  int ierr = -7;
  zindel::PLT2DC(5, 1, 1, x, y, window, x0, x1, xs, y0, y1, ys, {}, 0.0f, ipcom, false, kMessages,
                 ierr);
  EXPECT_EQ(ierr, 0);
  const Lines lines = lines_of(display_list(), "LINE ");
  // Runs of 10,000, 10,000 and 5,000 points: 9,999 + 9,999 + 4,999 lines,
  // none from point 10,000 to 10,001 or from 20,000 to 20,001.
  ASSERT_EQ(lines.size(), 24997u);
  EXPECT_EQ(lines[9998], line(9999, 0.5, 10000, 0.5));
  EXPECT_EQ(lines[9999], line(10001, 0.5, 10002, 0.5));
  EXPECT_EQ(lines[19997], line(19999, 0.5, 20000, 0.5));
  EXPECT_EQ(lines[19998], line(20001, 0.5, 20002, 0.5));
  EXPECT_EQ(lines.back(), line(24999, 0.5, 25000, 0.5));
}

TEST_F(MainCurves, CurvesThatWouldPassTheStoredValuesAreRefusedWithTheWarning) {
  // Grouped curves of two sets each over four stored sets would read
  // twice the values stored.
  Plot grouped;
  grouped.mstype = 1;
  grouped.sets = grouped.ysets = 4;
  grouped.xvals = 10;
  grouped.yvals = 40;
  grouped.group = 2;
  // The warning shows 20 points per curve on both axes, the 10 points of a set times the group of
  // 2, so four such curves would need 80 Y values where 40 are stored.
  EXPECT_EQ(plt2dc(grouped, Reals(10, 1.0f), Reals(40, 1.0f)), 1);
  // The messages are compared before the loop below, whose refused cases would add warnings of
  // their own to the same unit.
  EXPECT_EQ(messages(), (Lines{"", "*   WARNING IN RETURN FROM ROUTINE -PLT2DC- ", "",
                               "    RUN SPECIFICATIONS OUT OF RANGE       ", "",
                               "    VALUE OF -IPLTTY- ........... =  1",
                               "    VALUE OF -IDENT - ........... =  5",
                               "    VALUE OF -NOCRV - ........... =  1",
                               "    VALUE OF -LUNTO - ........... = 71",
                               "    VALUE OF -NOXPS - ........... = 20",
                               "    VALUE OF -NOYPS - ........... = 20",
                               "    VALUE OF -MSTYPE- ........... =  1",
                               "    VALUE OF -NOXSET- ........... =  1",
                               "    VALUE OF -NOXVAL- ........... = 10",
                               "    VALUE OF -NOYSET- ........... =  4",
                               "    VALUE OF -NOYVAL- ........... = 40"}));

  // Points per curve by integer division: 21 Y values in 2 sets give 10
  // points like the 20 X values, 22 give 11 and the warning; points per
  // set summing past the stored values are refused too.
  struct Case {
    int mstype, yvals;
    Ints npts;
    int ierr;
  };
  const Case cases[] = {{1, 21, {}, 0}, {1, 22, {}, 1}, {2, 20, {10, 10}, 0}, {2, 20, {10, 11}, 1}};
  for (const Case& c : cases) {
    Plot p;
    p.type = 1;
    p.mstype = c.mstype;
    p.sets = p.xsets = p.ysets = 2;
    p.xvals = 20;
    p.yvals = c.yvals;
    // All points coincide at (1, 1); the device still lists a line of no length for each joined
    // pair, so accepted plots can be counted by their lines.
    EXPECT_EQ(plt2dc(p, Reals(20, 1.0f), Reals(static_cast<std::size_t>(c.yvals), 1.0f), c.npts),
              c.ierr)
        << c.mstype << " " << c.yvals;
  }
  // Nothing refused was drawn: only the two accepted plots show, 9 + 9
  // lines each (the kit draws the same points again).
  EXPECT_EQ(lines_of(display_list(), "LINE ").size(), 2u * 18u);
}

TEST_F(MainCurves, AnimationRedrawsThePreviousGroupInColourFourAndPausesAfterEachGroup) {
  // Four curves of 3 points over one X set; each pause ends a frame of the
  // display list.
  std::vector<int> pauses;
  // The function replaces the wait and also updates the device, which writes the FRAME line. It
  // refers to the local `pauses`; the fixture's TearDown puts the standard pause function back.
  zindel::set_pause_function([&](int ms) {
    pauses.push_back(ms);
    gkit::KDVACT(kLogDevice, 1);
  });
  Plot p;
  p.mstype = 1;
  p.sets = p.ysets = 4;
  p.xvals = 3;
  p.yvals = 12;
  const Reals x = {1, 2, 3};
  const Reals y = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  // The pause is given in seconds and reaches the pause function in milliseconds: 0.5 becomes 500.
  EXPECT_EQ(plt2dc(p, x, y, {}, true, 0.5f), 0);
  auto group = [](int g, int pen) { return Lines{line(1, g, 2, g, pen), line(2, g, 3, g, pen)}; };
  Lines expected = group(1, 1);
  expected.push_back("FRAME 1");
  // Order matters in a frame: the previous curve is first drawn over in pen 4, then the new one in
  // pen 1. The first group has no predecessor, so its frame holds only its own two lines.
  for (int g = 2; g <= 4; ++g) {
    for (const auto& s : group(g - 1, 4)) expected.push_back(s);
    for (const auto& s : group(g, 1)) expected.push_back(s);
    expected.push_back("FRAME " + std::to_string(g));
  }
  EXPECT_EQ(display_list(true), expected);
  EXPECT_EQ(pauses, (std::vector<int>{500, 500, 500, 500}));
}

TEST(SnapshotStep, TimeStepIsTheFieldAfterDtAndColon) {
  struct Case {
    const char* text;
    float step;
  };
  // A number without a decimal point is read with four decimals, so 5 becomes 0.0005. The blank
  // after the colon is not one of the six characters: "0.1234" is what remains of 0.123456. A DT
  // whose field does not fit is passed over for a later one, and a text with none gives 0.
  const Case cases[] = {
      {"SNAPSHOTS  DT  : 0.05 S", 0.05f},
      {"DT:0.1*.", 0.1f},
      {"DT: 5", 0.0005f},
      {"DT: 1.0E-3   LATER DT: 0.2", 0.2f},  // a letter in the number
      {"DTX: 0.3  DT : 0.4", 0.4f},          // a letter before the colon
      {"DT: 0.123456", 0.1234f},             // six characters are read
      {"TIME SERIES", 0.0f},
      {"DT 0.1", 0.0f},
  };
  for (const Case& c : cases) {
    // The array is new for each case, so no words of a longer text stay behind a shorter one.
    std::array<std::int32_t, 384> words{};
    pack_text(c.text, words);
    EXPECT_FLOAT_EQ(zindel::SNPSTP(words, 384), c.step) << c.text;
  }
}

class Information : public ChartLogTest {
 protected:
  // Three sets of four points on one X set: point j of set s at (j, s).
  int pltinf(Plot p, const Ints& isetno = {}, const Ints& mark = {}, const Ints& numb = {}) {
    // The layout is fixed here on the copy of `p`, overriding what the caller set; a test chooses
    // only isetnc, mrkpnt, numpol and numcod.
    p.mstype = 1;
    p.sets = p.ysets = 3;
    p.xvals = 4;
    p.yvals = 12;
    const auto ipcom = ipcom_of(p);
    const Reals x = {1, 2, 3, 4};
    const Reals y = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    int ierr = -7;
    zindel::PLTINF(6, 1, 1, kPlainWindow, x, y, kZero, kTen, kOne, kZero, kTen, kOne, isetno, mark,
                   numb, {}, ipcom, kMessages, ierr);
    return ierr;
  }
  // Call this after display_list(), which has closed the device. It deletes ident 6, the one
  // pltinf draws, so the next case begins on an empty picture.
  void restart_device() {
    gkit::KSGDEL(6);
    reopen_device();
  }
};

TEST_F(Information, SetMarksAndPointMarks) {
  struct Case {
    const char* what;
    int isetnc, mrkpnt;
    Lines marks, texts;
  };
  // A negative isetnc marks only the first point of a set, a positive one both ends; size 2 adds
  // the set counter and size 3 the stored set number. The value 1 gives no set marks, which leaves
  // the point marks (TYPE 7) alone in the last case.
  const Case cases[] = {
      {"first point, set counter", -2, 0,
       {"1.0000 1.0000 TYPE 2", "1.0000 2.0000 TYPE 2", "1.0000 3.0000 TYPE 2"},
       {"1.0000 1.0000 '1'", "1.0000 2.0000 '2'", "1.0000 3.0000 '3'"}},
      {"both ends, stored set numbers", 3, 0,
       {"1.0000 1.0000 TYPE 2", "4.0000 1.0000 TYPE 2", "1.0000 2.0000 TYPE 2",
        "4.0000 2.0000 TYPE 2", "1.0000 3.0000 TYPE 2", "4.0000 3.0000 TYPE 2"},
       {"1.0000 1.0000 '7'", "1.0000 2.0000 '8'", "1.0000 3.0000 '9'"}},
      {"first point, no number", -1, 0,
       {"1.0000 1.0000 TYPE 2", "1.0000 2.0000 TYPE 2", "1.0000 3.0000 TYPE 2"},
       {}},
      // Flags for the plot's points 2 and 5: point 2 of set 1, point 1 of set 2.
      {"marked points", 1, -1, {"2.0000 1.0000 TYPE 7", "1.0000 2.0000 TYPE 7"}, {}},
  };
  for (const Case& c : cases) {
    Plot p;
    p.isetnc = c.isetnc;
    p.mrkpnt = c.mrkpnt;
    // Set numbers and point flags are passed in every case, so the expected lists also show that
    // they are ignored unless isetnc or mrkpnt asks for them.
    EXPECT_EQ(pltinf(p, {7, 8, 9}, {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}), 0) << c.what;
    const Lines list = display_list();
    EXPECT_EQ(mark_places(list), c.marks) << c.what;
    EXPECT_EQ(text_places(list), c.texts) << c.what;
    restart_device();
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(Information, PointAndElementNumbersCountAcrossSets) {
  struct Case {
    int numpol, numcod;
    Lines texts;
  };
  // With numcod 0 the point numbers start at 1 again in each set, so the texts 1 to 4 appear three
  // times.
  Lines every_point;
  for (int s = 1; s <= 3; ++s)
    for (int j = 1; j <= 4; ++j)
      every_point.push_back(value4(j) + " " + value4(s) + " '" + std::to_string(j) + "'");
  Lines stored;
  for (int s = 1; s <= 3; ++s)
    for (int j = 1; j <= 4; ++j)
      stored.push_back(value4(j) + " " + value4(s) + " '" + std::to_string(100 + 4 * (s - 1) + j) +
                       "'");
  // A positive numcod n picks every n-th item and writes its number in the set, a negative one
  // writes its number in the plot. Each set has 3 elements between its 4 points, so element 4 of
  // the plot is the first of set 2, with its midpoint at x = 1.5.
  const Case cases[] = {
      // The count runs on across sets: points 3 | 2 | 1 and 4.
      {1, 3, {"3.0000 1.0000 '3'", "2.0000 2.0000 '2'", "1.0000 3.0000 '1'", "4.0000 3.0000 '4'"}},
      {1, 0, every_point},
      // Every fifth point of the plot, with its number in the plot.
      {1, -5, {"1.0000 2.0000 '5'", "2.0000 3.0000 '10'"}},
      {2, 0, stored},
      // Every second element of the plot at its midpoint, with its number in
      // its set, or with its number in the plot.
      {2, 2, {"2.5000 1.0000 '2'", "1.5000 2.0000 '1'", "3.5000 2.0000 '3'", "2.5000 3.0000 '2'"}},
      {2, -4, {"1.5000 2.0000 '4'", "2.5000 3.0000 '8'"}},
  };
  Ints numb(12);
  // Stored numbers run through the plot from 101: point 1 of set 2 is at index 4 and gets 105, the
  // same as 100 + 4 * 1 + 1 in `stored`.
  for (int i = 0; i < 12; ++i) numb[static_cast<std::size_t>(i)] = 101 + i;
  for (const Case& c : cases) {
    Plot p;
    p.numpol = c.numpol;
    p.numcod = c.numcod;
    EXPECT_EQ(pltinf(p, {}, {}, numb), 0);
    EXPECT_EQ(text_places(display_list()), c.texts) << c.numpol << " " << c.numcod;
    restart_device();
  }
}

TEST_F(Information, NothingAskedGivesNineAndBadRunsOnlyWarn) {
  Plot none;
  // Status 9 means that nothing was asked for; it comes without a warning, as the check of the
  // messages below confirms for both routines.
  EXPECT_EQ(pltinf(none), 9);
  const Reals x = {0, 1}, y = {0, 1}, z = {0, 1};
  Plot three_d;
  three_d.type = 4;
  three_d.xvals = three_d.yvals = three_d.zvals = 2;
  three_d.zsets = 1;
  int ierr = -7;
  zindel::PLTIN3(7, 1, x, y, z, {}, {}, {}, {}, ipcom_of(three_d), kMessages, ierr);
  EXPECT_EQ(ierr, 9);
  EXPECT_TRUE(messages().empty());

  // No X sets: the warning shows the points per set as 0, the status stays 0.
  Plot bad;
  // Set marks are asked for here, so the empty display list at the end comes from the bad set
  // count and not from a plot that wanted nothing.
  bad.isetnc = 2;
  bad.xsets = 0;
  bad.xvals = bad.yvals = 2;
  zindel::PLTINF(6, 1, 1, kPlainWindow, x, y, kZero, kTen, kOne, kZero, kTen, kOne, {}, {}, {}, {},
                 ipcom_of(bad), kMessages, ierr);
  // The variable still held 9 from PLTIN3, so a 0 here was written by PLTINF itself.
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(messages(), (Lines{"", "*   WARNING IN RETURN FROM ROUTINE -PLTINF- ", "",
                               "    RUN SPECIFICATIONS OUT OF RANGE       ", "",
                               "    VALUE OF -IPLTTY- ........... =  1",
                               "    VALUE OF -IDENT - ........... =  6",
                               "    VALUE OF -LUNTO - ........... = 71",
                               "    VALUE OF -NOXPS - ........... =  0",
                               "    VALUE OF -NOYPS - ........... =  2",
                               "    VALUE OF -MSTYPE- ........... =  0",
                               "    VALUE OF -NOXSET- ........... =  0",
                               "    VALUE OF -NOXVAL- ........... =  2",
                               "    VALUE OF -NOYSET- ........... =  1",
                               "    VALUE OF -NOYVAL- ........... =  2"}));
  EXPECT_TRUE(display_list().empty());
}

class ThreeD : public ChartLogTest {};

TEST_F(ThreeD, EachSetIsOnePolylineAndMissingZSetsWarn) {
  // Unturned view: the page shows x and y.
  Plot p;
  p.type = 4;
  p.mstype = 2;
  p.sets = p.xsets = p.ysets = p.zsets = 2;
  p.xvals = p.yvals = p.zvals = 5;
  // The z of the last point differs from the others; seen unturned it must not move the point on
  // the page.
  const Reals x = {0, 1, 2, 2, 3}, y = {0, 1, 0, 1, 1}, z = {0, 0, 0, 0, 9};
  const Ints npts = {2, 3};
  int ierr = -7;
  zindel::PLT3DC(4, 2, x, y, z, npts, ipcom_of(p), kMessages, ierr);
  EXPECT_EQ(ierr, 0);
  // Set 1 gives one line and set 2 two, all in pen 2. No line runs from (1, 1) to (2, 0), where
  // one set ends and the next begins.
  EXPECT_EQ(display_list(), (Lines{line(0, 0, 1, 1, 2), line(2, 0, 2, 1, 2), line(2, 1, 3, 1, 2)}));

  // Only the Z set count changes. The device was closed by display_list(), so this second call is
  // judged by its status and its warning, which shows the points per set as 0 for all three axes.
  p.zsets = 0;
  zindel::PLT3DC(4, 2, x, y, z, npts, ipcom_of(p), kMessages, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(messages(), (Lines{"", "*   WARNING IN RETURN FROM ROUTINE -PLT3DC- ", "",
                               "    RUN SPECIFICATIONS OUT OF RANGE       ", "",
                               "    VALUE OF -IDENT - ........... =  4",
                               "    VALUE OF -LUNTO - ........... = 71",
                               "    VALUE OF -NOXPS - ........... =  0",
                               "    VALUE OF -NOYPS - ........... =  0",
                               "    VALUE OF -NOZPS - ........... =  0",
                               "    VALUE OF -MSTYPE- ........... =  2",
                               "    VALUE OF -NOXSET- ........... =  2",
                               "    VALUE OF -NOXVAL- ........... =  5",
                               "    VALUE OF -NOYSET- ........... =  2",
                               "    VALUE OF -NOYVAL- ........... =  5",
                               "    VALUE OF -NOZSET- ........... =  0",
                               "    VALUE OF -NOZVAL- ........... =  5"}));
}

TEST_F(ThreeD, MarksCountOverThePlotOrFollowTheXPlaceAndNumbersStandAtThePoints) {
  // Two sets of 3 points on one X set: point j of set s at (j - 1, s - 1).
  Plot p;
  p.type = 4;
  p.mstype = 1;
  p.sets = p.ysets = p.zsets = 2;
  p.xvals = 3;
  p.yvals = p.zvals = 6;
  const Reals x = {0, 1, 2}, y = {0, 0, 0, 1, 1, 1}, z = {5, 5, 5, 5, 5, 5};
  // The flag is set for plot point 2 alone. PLTIN3 looks it up by the place in the shared X set,
  // so point 2 of set 2 is marked as well, unlike PLTINF, where flags go by the point's number in
  // the plot.
  const Ints mark = {0, 1, 0, 0, 0, 0};
  struct Case {
    int mrkpnt, numpol, numcod;
    Lines marks, texts;
  };
  // Counting runs on from set to set: plot point 4 is the first of set 2, at (0, 1), and point 6
  // its last, at (2, 1).
  const Case cases[] = {
      // Plot points 2, 4 and 6.
      {2, 0, 0, {"1.0000 0.0000 TYPE 4", "0.0000 1.0000 TYPE 4", "2.0000 1.0000 TYPE 4"}, {}},
      // MARK taken at the point's place in X: point 2 of both sets.
      {-1, 0, 0, {"1.0000 0.0000 TYPE 4", "1.0000 1.0000 TYPE 4"}, {}},
      {0, 1, 1, {},
       {"0.0000 0.0000 '1'", "1.0000 0.0000 '2'", "2.0000 0.0000 '3'", "0.0000 1.0000 '1'",
        "1.0000 1.0000 '2'", "2.0000 1.0000 '3'"}},
  };
  for (const Case& c : cases) {
    p.mrkpnt = c.mrkpnt;
    p.numpol = c.numpol;
    p.numcod = c.numcod;
    // Twice: the second picture counts from the start again.
    for (int picture = 1; picture <= 2; ++picture) {
      int ierr = -7;
      zindel::PLTIN3(7, 1, x, y, z, {}, mark, {}, {}, ipcom_of(p), kMessages, ierr);
      EXPECT_EQ(ierr, 0);
      const Lines list = display_list();
      EXPECT_EQ(mark_places(list), c.marks) << c.mrkpnt << " picture " << picture;
      EXPECT_EQ(text_places(list), c.texts) << c.numpol;
      // Ident 7 is deleted before the picture is drawn again, so the repeat is compared with the
      // same expected lists and not with two pictures together.
      gkit::KSGDEL(7);
      reopen_device();
    }
  }
  EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace tendra::test::curves_test
