// The prescribed time series of the coupled bodies: the column-organised
// file reader with its head, comments, limits and messages, the scaling,
// the block storage on the body time-series file, the linear resampling,
// the reset of the coupling states and the reference point of a coupling.
#include "bodies/coupled/ascii_time_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/coupled/time_domain_preparation.h"
#include "database/result_files.h"

namespace tendra::test::ascii_time_series_test {
namespace {

constexpr int kPrint = 83;
constexpr int kSeriesUnit = 77;

// One call of the reader on a file of `text`, with its outputs and lines.
struct SeriesRead {
  // nser and nsamp go in as the request and come back as what was served, which may be less; the
  // others are results.
  int ierr = 0, nser = 0, nsamp = 0, nhead = 0, ncol = 0, nrow = 0;
  float samp = 0.0F;
  // Column by column with nd1 values a column, so row k of column c (both from 0) is at c * nd1 +
  // k.
  std::vector<float> arr;
  std::vector<std::string> lines;
};

// Writes the text to a temporary file, runs RASCIIN on it and returns its outputs with the lines
// printed on kPrint. nd1 by nd2 is the declared shape of the receiving array; a test that needs a
// shortage or spare room passes its own shape.
SeriesRead read_series(const std::string& text, int iread, int nser, int nsamp, int nd1 = 20,
                       int nd2 = 4, int iop = 1) {
  const TempDir dir("ascii_series");
  std::ofstream(dir.path("series.txt"), std::ios::binary) << text;
  SeriesRead r;
  r.nser = nser;
  r.nsamp = nsamp;
  // The zero fill lets a test see which cells the reader left alone, such as the rows after the
  // last sample.
  r.arr.assign(static_cast<std::size_t>(nd1 * nd2), 0.0F);
  // The name goes in with two leading blanks and padded to 120 characters. The checks after the
  // call expect it back shifted to the left in place, at the same length.
  std::string name = "  " + dir.path("series.txt");
  name.resize(120, ' ');
  UnitCapture out(kPrint);
  RASCIIN(iread, iop, kSeriesUnit, name, nd1, nd2, r.nser, r.nsamp, r.nhead, r.arr, r.ncol, r.nrow,
          r.samp, 1, 0, kPrint, 0, r.ierr);
  EXPECT_EQ(name.size(), 120U);
  EXPECT_EQ(name.substr(0, dir.path("series.txt").size()), dir.path("series.txt"));
  r.lines = out.lines();
  return r;
}

// Compares whole lines, so indentation and padding must match too.
bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Row k (from 0) holds 4k + 1 to 4k + 4, so any value tells its place: 11 is column 3 of row 2.
// Blanks and commas both separate values, and row 2 is split over two lines.
const char* const kFourColumns =
    "' forces of body 1\n"
    "4\n"
    "' rows\n"
    "5 rows follow\n"
    "0.5   time step\n"
    "columns: x y z yaw\n"
    "1  2  3  4\n"
    "5, 6, 7, 8\n"
    "9 10\n"
    "  11 12\n"
    "13 14 15 16\n"
    "17 18 19 20\n";

TEST(AsciiTimeSeries, HeadAmongCommentsThenRowsOverSeveralLines) {
  // A comment that begins with a digit ("5 rows follow") counts as a head
  // line; the third row continues on the next line.
  const SeriesRead r = read_series(kFourColumns, 1, 4, 5);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.ncol, 4);
  EXPECT_EQ(r.nrow, 5);
  EXPECT_EQ(r.samp, 0.5F);
  // Six lines precede the first row: two that start with an apostrophe, the three with the values
  // 4, 5 and 0.5, and the one with the column names.
  EXPECT_EQ(r.nhead, 6);
  EXPECT_TRUE(r.lines.empty());
  const float col1[5] = {1, 5, 9, 13, 17}, col4[5] = {4, 8, 12, 16, 20};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(r.arr[static_cast<std::size_t>(k)], col1[k]) << k;
    // Column 4 starts after three columns of nd1 = 20 values, at 60.
    EXPECT_EQ(r.arr[static_cast<std::size_t>(60 + k)], col4[k]) << k;
  }
  // With iread -1 and no samples asked for, the call still succeeds and returns the counts of the
  // head.
  const SeriesRead q = read_series(kFourColumns, -1, 4, 0);
  EXPECT_EQ(q.ierr, 0);
  EXPECT_EQ(q.ncol, 4);
  EXPECT_EQ(q.nrow, 5);
  EXPECT_EQ(q.nhead, 6);
}

TEST(AsciiTimeSeries, SingleColumnAndLoweredCounts) {
  // Column 3 alone into column 1.
  const SeriesRead one = read_series(kFourColumns, 1, -3, 4);
  EXPECT_EQ(one.ierr, 0);
  // The sign of nser selects the mode: -3 takes the third value of each row. Four samples were
  // asked for, so the fifth cell keeps its zero.
  EXPECT_EQ(std::vector<float>(one.arr.begin(), one.arr.begin() + 5),
            (std::vector<float>{3, 7, 11, 15, 0}));
  // Cell 20 is the first of column 2, which a single-column read must leave alone.
  EXPECT_EQ(one.arr[20], 0.0F);
  // More samples and series than the file has: served with a warning.
  const SeriesRead more = read_series(kFourColumns, 1, 4, 8);
  // ierr 1 marks a warning with usable data, while -1 marks a refusal. The request for 8 samples
  // is cut to the 5 rows of the file.
  EXPECT_EQ(more.ierr, 1);
  EXPECT_EQ(more.nsamp, 5);
  EXPECT_EQ(more.lines,
            (std::vector<std::string>{"", " *** WARNING from routine RASCIIN", "",
                                      "      Parameter NROW   =   5",
                                      "      Parameter NSAMP  =   8 is changed to   5", ""}));
  // nd2 is raised to 6 so that the array has room for the request, and the four columns of the
  // file are what lowers nser.
  const SeriesRead wide = read_series(kFourColumns, 1, 6, 5, 20, 6);
  EXPECT_EQ(wide.ierr, 1);
  EXPECT_EQ(wide.nser, 4);
  EXPECT_TRUE(has(wide.lines, "      Parameter NSER   =   6 is changed to   4"));
}

TEST(AsciiTimeSeries, RefusalsWithTheirReports) {
  const SeriesRead samp0 = read_series("2\n3\n0.0\n1 2\n3 4\n5 6\n", 1, 2, 3);
  EXPECT_EQ(samp0.ierr, -1);
  ASSERT_GE(samp0.lines.size(), 10U);
  EXPECT_EQ(std::vector<std::string>(samp0.lines.begin() + 4, samp0.lines.begin() + 10),
            (std::vector<std::string>{" *** ERROR. Illegal input", "",
                                      "       Time step         =     0.00", "", "",
                                      "     File format :"}));
  EXPECT_EQ(samp0.lines.back(), "");
  EXPECT_TRUE(has(samp0.lines, "           Arr(NROW,1) Arr(NROW,3)   .    .  Arr(NROW,NCOL)"));

  std::string wide = "101\n1\n0.5\n";
  // One column more than the limit of 100 that the report gives as NCMAX.
  for (int k = 0; k < 101; ++k) wide += " 1.0";
  const SeriesRead too_wide = read_series(wide + "\n", 1, 2, 1);
  EXPECT_EQ(too_wide.ierr, -1);
  EXPECT_EQ(too_wide.lines,
            (std::vector<std::string>{"", " *** ERROR in routine RASCIIN", "",
                                      "      Parameter NCMAX  = 100",
                                      "      Parameter NSREAD = 101 NOT allowed", ""}));

  // The file has the 5 samples but the array has room for 3 rows. A short array is refused,
  // whereas a short file merely lowers the count.
  const SeriesRead small = read_series(kFourColumns, 1, 4, 5, 3, 4);
  EXPECT_EQ(small.ierr, -1);
  EXPECT_TRUE(has(small.lines, "      Parameter ND1    =   3"));
  EXPECT_TRUE(has(small.lines, "      Parameter NSAMP  =   5 NOT allowed"));

  // A file that ends in its head.
  const SeriesRead empty = read_series("' only a comment\n2\n", 1, 2, 3);
  EXPECT_EQ(empty.ierr, -1);
  // The file has two lines, and the report names the second, the last one there is.
  EXPECT_TRUE(has(empty.lines, " *** ERROR reading line     2 from file"));
  EXPECT_TRUE(has(empty.lines, "     File format :"));

  // RASCIIN is called directly here because read_series creates the file it reads.
  std::string absent = "/nonexistent/series.txt";
  int ierr = 0, nser = 2, nsamp = 1, nhead = 0, ncol = 0, nrow = 0;
  float samp = 0.0F;
  std::vector<float> arr(4);
  UnitCapture out(kPrint);
  RASCIIN(1, 1, kSeriesUnit, absent, 2, 2, nser, nsamp, nhead, arr, ncol, nrow, samp, 1, 0, kPrint,
          0, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(has(out.lines(), " *** ERROR ** CANNOT OPEN FILE /nonexistent/series.txt"));
}

TEST(AsciiTimeSeries, UnreadableRowsEndTheData) {
  const std::string text = "2\n4\n0.1\n1 2\n3 4\n5 x\n7 8\n";
  const SeriesRead warned = read_series(text, 1, 2, 4);
  EXPECT_EQ(warned.ierr, 1);
  EXPECT_EQ(warned.nsamp, 2);
  EXPECT_TRUE(has(warned.lines, "     Not possible to decode line       6"));
  EXPECT_TRUE(has(warned.lines, "     First number read from previous line=   3.00000    "));
  // One value a row in one free-format read: what was read counts.
  const SeriesRead single = read_series("1\n5\n0.1\n1\n2 3\n", 1, 1, 5);
  EXPECT_EQ(single.ierr, 1);
  // The values 1, 2 and 3 stand on two lines and still make three samples. The head promises five
  // rows, so the end of the file gives a warning and lowers nsamp to 3.
  EXPECT_EQ(single.nsamp, 3);
  EXPECT_EQ(std::vector<float>(single.arr.begin(), single.arr.begin() + 5),
            (std::vector<float>{1, 2, 3, 0, 0}));
  EXPECT_TRUE(has(single.lines, "     Number of samples read without error=      3"));
  EXPECT_TRUE(has(single.lines, "     Last sample read =   3.0000000    "));
}

TEST(AsciiTimeSeries, ConmulScalesOrRefusesAnEmptyArray) {
  std::vector<float> x = {1.0F, -2.0F, 180.0F};
  int ierr = 0;
  CONMUL(x, 3, 0.01745329F, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(x[2], 3.1415922F);
  // The capture starts after the successful call, so the lines compared below come from the
  // refused one.
  UnitCapture out(kPrint);
  CONMUL(x, 0, 2.0F, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  // Still the product from the first call, so the refused call did not apply its factor of 2.
  EXPECT_FLOAT_EQ(x[0], 0.01745329F);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"", " *** ERROR RETURN FROM ROUTINE - CONMUL",
                                      " *** AT OR NEAR LABEL  500, IERR =   -1   ***", ""}));
}

// A ramp is resampled exactly at any ratio of the intervals; the output
// ends where the input does and is zero beyond.
TEST(AsciiTimeSeries, TsrsmpIsExactOnARamp) {
  // nout is the number of output steps within the input, both ends included. For 0.5 and 0.25 the
  // input ends at 10 * 0.5 = 5, which gives 5 / 0.25 + 1 = 21. In the last case 5 / 0.2 + 1 = 26
  // would not fit, so the target of 12 limits it.
  const struct {
    float samp, dt;
    int nrow, target, nout;
  } cases[] = {{0.5F, 0.5F, 11, 20, 11},
               {0.5F, 0.25F, 11, 30, 21},
               {0.25F, 0.5F, 11, 20, 6},
               {0.3F, 0.5F, 11, 20, 7},
               {0.5F, 0.2F, 11, 12, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt / c.samp);
    std::vector<float> in(static_cast<std::size_t>(c.nrow));
    for (int k = 0; k < c.nrow; ++k) in[static_cast<std::size_t>(k)] = 2.0F + 3.0F * c.samp * k;
    // Filled with -1 so that the zeros expected after nout must have been written by TSRSMP.
    std::vector<float> out(static_cast<std::size_t>(c.target), -1.0F);
    int nout = 0;
    TSRSMP(in, c.samp, c.nrow, c.dt, c.target, out, nout);
    EXPECT_EQ(nout, c.nout);
    for (int e = 0; e < nout; ++e)
      EXPECT_NEAR(out[static_cast<std::size_t>(e)], 2.0F + 3.0F * c.dt * e, 2.0E-5F) << e;
    for (int e = nout; e < c.target; ++e) EXPECT_EQ(out[static_cast<std::size_t>(e)], 0.0F) << e;
  }
}

TEST(AsciiTimeSeries, CplrstResetsTheStateOfCouplingsOfKinds237) {
  constexpr int kWords = 25;
  // Every word starts at 9, a value that shows both a reset and an unwanted write.
  std::vector<std::int32_t> kcpl(6 * kWords, 9);
  const int kinds[6] = {1, 2, 3, 4, 7, 8};
  // Word 5 of a coupling record holds its kind.
  for (int c = 0; c < 6; ++c) kcpl[static_cast<std::size_t>(c * kWords + 4)] = kinds[c];
  CPLRST(kWords, kcpl, 6);
  for (int c = 0; c < 6; ++c) {
    const bool reset = kinds[c] == 2 || kinds[c] == 3 || kinds[c] == 7;
    // Word 22 is cleared for kinds 2, 3 and 7. Word 21 next to it must keep its 9 for every kind,
    // which would show an index off by one.
    EXPECT_EQ(kcpl[static_cast<std::size_t>(c * kWords + 21)], reset ? 0 : 9) << kinds[c];
    EXPECT_EQ(kcpl[static_cast<std::size_t>(c * kWords + 20)], 9);
  }
}

// The midpoint of two coupled bodies, put at the lower body when it lies
// above the water and a body stands at or behind x = 0.
TEST(AsciiTimeSeries, CouplingReferencePointOfTwoBodies) {
  // The third case has its midpoint at z = 3 and a body at x = 0, so z becomes 2, that of the
  // lower body. The second has the same heights but both bodies ahead of x = 0, and the last has
  // its midpoint below the water, so both keep the plain midpoint.
  const struct {
    std::array<float, 3> p1, p2, point;
  } cases[] = {
      {{10, 2, -4}, {30, 6, -2}, {20, 4, -3}},
      {{10, 2, 4}, {30, 6, 2}, {20, 4, 3}},
      {{0, 2, 4}, {30, 6, 2}, {15, 4, 2}},
      {{-10, 0, 1}, {30, 0, 3}, {10, 0, 1}},
      {{-10, 0, -1}, {30, 0, 0.5F}, {10, 0, -0.25F}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(coupling_reference_point(c.p1, c.p2), c.point) << c.p1[0] << " " << c.p1[2];
  }
}

// A series of 10 values in blocks of 4 (3 blocks, the last of 2), 7 series
// apart, stored as series 3 on a new file and read back.
TEST(AsciiTimeSeries, ArrtsfStoresASeriesInBlocks) {
  const TempDir dir("ascii_series_file");
  const int unit = INSPAR(43);
  UnitOpen how;
  how.status = kOpenUnknown;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  ASSERT_EQ(unit_open(unit, dir.path("ifntsf.ffi"), how), 0);
  // The last word of the key carries the unit of the file; the first, 0 here, has become 3 once
  // three blocks are stored.
  std::array<std::int32_t, 10> key = {0, 40, 0, 0, 1, 0, 2, 0, 0, unit};
  std::vector<std::int32_t> mfp(80, 0);
  std::array<std::string, 1> names = {"TSF   "};
  int ierr = 0;
  PUTKAR(unit, key, names, mfp, 4, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<std::int32_t> ctl(20, 0);
  // Words 9 to 12 describe the layout: 7 series, 4 values a block, 3 blocks and 2 values in the
  // last. Series 3 thus gets the array numbers 3, 3 + 7 = 10 and 3 + 14 = 17.
  ctl[8] = 7;
  ctl[9] = 4;
  ctl[10] = 3;
  ctl[11] = 2;
  // Two values longer than the 10 that are stored; the last block read back below ends at 4.5, the
  // tenth value.
  std::vector<float> series(12);
  for (int k = 0; k < 12; ++k) series[static_cast<std::size_t>(k)] = 0.5F * static_cast<float>(k);
  UnitCapture out(kPrint);
  ARRTSF(3, series, ctl, mfp, key, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(key[0], 3);
  // The blocks must lie in the series.
  ARRTSF(3, std::span<const float>(series).first(9), ctl, mfp, key, kPrint, ierr);
  // Two blocks of 4 and one of 2 need 10 values, and the span has 9.
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(has(out.lines(), " *** ERROR RETURN FROM ROUTINE - ARRTSF"));
  ASSERT_EQ(unit_close(unit, kCloseKeep), 0);

  how.status = kOpenReadOnly;
  ASSERT_EQ(unit_open(unit, dir.path("ifntsf.ffi"), how), 0);
  // An empty key and table are filled from the reopened file, so the blocks below can be found
  // only if ARRTSF left both up to date on it.
  std::array<std::int32_t, 10> back{};
  std::vector<std::int32_t> table(80, 0);
  GETKAR(unit, back, names, table, 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(back[0], 3);
  const struct {
    int n;
    std::vector<float> values;
  } blocks[] = {{3, {0.0F, 0.5F, 1.0F, 1.5F}}, {10, {2.0F, 2.5F, 3.0F, 3.5F}}, {17, {4.0F, 4.5F}}};
  for (const auto& b : blocks) {
    std::vector<float> v(b.values.size());
    GETRAR(unit, table, v, b.n, 1, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << b.n;
    EXPECT_EQ(v, b.values) << b.n;
  }
  unit_close(unit);
}

}  // namespace
}  // namespace tendra::test::ascii_time_series_test
