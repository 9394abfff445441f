// The transformation of stored steps into time series on a real dynamic
// result file: every series equals the transposed step arrays whatever the
// grouping the work space allows, the series of each kind land after its
// step block, the key counts each series by the run code, and the work
// space, missing steps, refused writes, runs with nothing stored and the
// environment switch give their notes and statuses.
#include "dynamic_module/results/time_series.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/result_files.h"
#include "database/tests/dms_test_support.h"
#include "dynamic_module/tests/new_result_file.h"

namespace tendra::test::time_series_test {
namespace {

using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using Lines = std::vector<std::string>;
constexpr int kPrint = 63;
constexpr int kTerminal = 6;
constexpr int kDynUnit = 13;
constexpr int kTable = 400;

// Value of component k of item i at step s of a kind (tag 1, 2, 3).
float stored_value(int tag, int i, int k, int s) {
  return static_cast<float>(tag * 100000 + 1000 * i + 10 * k + s) + 0.5f;
}

struct SeriesFile : NewResultFile {
  SeriesFile() : NewResultFile(kDynUnit, kTable, 1, kPrint) {}
  // The step arrays IARR0 + 1 .. IARR0 + nstep of a kind, as the step
  // writers leave them: item after item, each item's nv components.
  void store_steps(int tag, int iarr0, int nitem, int nstep, int nv) {
    for (int s = 1; s <= nstep; ++s) {
      F step;
      for (int i = 1; i <= nitem; ++i) {
        for (int k = 1; k <= nv; ++k) step.push_back(stored_value(tag, i, k, s));
      }
      int ierr = 0;
      PUTRAR(key, mfp, step, iarr0 + s, static_cast<int>(step.size()), 1, kPrint, ierr);
      ASSERT_EQ(ierr, 0);
    }
  }
  F array(int n) const { return reals(n); }
  // Every series of a kind holds its item's history, component-major.
  void expect_series(int tag, int iarr0, int nitem, int nstep, int nv) const {
    for (int i = 1; i <= nitem; ++i) {
      F want;
      for (int k = 1; k <= nv; ++k) {
        for (int s = 1; s <= nstep; ++s) want.push_back(stored_value(tag, i, k, s));
      }
      EXPECT_EQ(array(iarr0 + nstep + i), want) << "kind " << tag << " item " << i;
    }
  }
};

std::string with_i(const std::string& text, int v, int w) {
  const std::string n = std::to_string(v);
  return text + std::string(static_cast<std::size_t>(w) - n.size(), ' ') + n;
}

// Five nodes, three components, four steps: the work space holds one, two
// or all histories (5, 3 and 1 groups); the key counts 2 - IRUNCO per series.
TEST(TimeSeries, SeriesAreTheTransposedStepsInAnyGrouping) {
  struct Case {
    int histories, irunco, groups, per_group;
  };
  const std::vector<Case> cases = {{1, 1, 5, 1}, {2, -1, 3, 2}, {10, 2, 1, 5}, {5, 1, 1, 5}};
  for (const Case& k : cases) {
    SeriesFile f;
    f.store_steps(1, 15, 5, 4, 3);
    f.key[0] = 7;
    F buf(15), work(static_cast<std::size_t>(12 * k.histories) + 3, -1.0f);
    UnitCapture out(kPrint), term(kTerminal);
    int ierr = 9;
    DYNTRA(kDynUnit, f.key, f.mfp, 5, 4, work, 12 * k.histories, buf, 3, 15, k.irunco,
           "displacements", kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    f.expect_series(1, 15, 5, 4, 3);
    EXPECT_EQ(f.key[0], 7 + 5 * (2 - k.irunco)) << k.irunco;
    const Lines lines = out.lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
              (Lines{"", "   Transforming displacements to time series in",
                     with_i(with_i("   ", k.groups, 6) + " groups of", k.per_group, 6) +
                         " nodes/elements each"}));
    EXPECT_EQ(lines[3].substr(0, 7), "   took");
    EXPECT_EQ(lines[3].substr(17), " s (wall clock time)");
    EXPECT_EQ(lines[4], "");
    // A short transformation reports only its last group.
    EXPECT_EQ(term.lines(),
              (Lines{"     5 of     5 stored displacements nodes/elements transformed (100%)"}));
  }
}

// Forces follow the displacement block and curvatures the force block, also
// when a kind stored nothing; a kind switched off is left as it is.
TEST(TimeSeries, EachKindsSeriesFollowItsStepBlock) {
  struct Case {
    int nnod, nstepd, idisp, icurv;
  };
  ::unsetenv("TENDRA_TRANTS");
  for (const Case& k : {Case{2, 3, 1, 1}, Case{0, 0, 0, 1}, Case{2, 3, 1, 0}}) {
    SeriesFile f;
    const int iarrf = 15 + k.nnod + k.nstepd;
    const int iarrc = iarrf + 3 + 2;
    if (k.nnod > 0) f.store_steps(1, 15, k.nnod, k.nstepd, 4);
    f.store_steps(2, iarrf, 3, 2, 7);
    f.store_steps(3, iarrc, 2, 4, 2);
    F disbuf(8), forbuf(21), curbuf(4), work(100);
    UnitCapture out(kPrint), term(kTerminal);
    int ierr = 9;
    TRANTS(kDynUnit, f.key, f.mfp, k.nnod, k.nstepd, 3, 2, 2, 4, 4, 7, 2, 1, k.idisp, 1, k.icurv,
           disbuf, forbuf, curbuf, work, 100, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    if (k.nnod > 0) f.expect_series(1, 15, k.nnod, k.nstepd, 4);
    f.expect_series(2, iarrf, 3, 2, 7);
    if (k.icurv == 1) {
      f.expect_series(3, iarrc, 2, 4, 2);
      EXPECT_EQ(f.key[0], k.nnod + 3 + 2);
    } else {
      EXPECT_TRUE(f.array(iarrc + 4 + 1).empty());
      EXPECT_EQ(f.key[0], k.nnod + 3);
    }
  }
}

// No stored step (a run shorter than the storage interval) or no item:
// nothing to transform, no note, no array.
TEST(TimeSeries, NothingStoredIsNothingToTransform) {
  struct Case {
    int nitem, nstep;
  };
  for (const Case& k : {Case{4, 0}, Case{0, 6}, Case{0, 0}}) {
    SeriesFile f;
    F buf(8), work(8);
    UnitCapture out(kPrint);
    int ierr = 9;
    DYNTRA(kDynUnit, f.key, f.mfp, k.nitem, k.nstep, work, 8, buf, 3, 15, 1, "forces", kPrint,
           ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(out.lines().empty());
    EXPECT_EQ(f.key[0], 0);
    EXPECT_TRUE(f.array(16).empty());
  }
}

Lines error_block(const std::string& name, int label) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
          with_i("   *** AT OR NEAR LABEL ", label, 4) + ", IERR =   -1   ***", ""};
}

// A work space that cannot hold one item's whole history is refused before
// any array is read.
TEST(TimeSeries, WorkSpaceBelowOneHistoryIsRefused) {
  ::unsetenv("TENDRA_TRANTS");
  for (int lwork : {11, 0}) {
    SeriesFile f;
    f.store_steps(1, 15, 2, 4, 3);
    F buf(6), work(12), none(1);
    UnitCapture out(kPrint);
    int ierr = 9;
    TRANTS(kDynUnit, f.key, f.mfp, 2, 4, 0, 0, 0, 0, 3, 6, 4, 1, 1, 0, 0, buf, none, none, work,
           lwork, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    Lines want = error_block("DYNTRA", 1000);
    want.push_back("");
    want.push_back(with_i("       WORK SPACE TOO SMALL FOR ONE HISTORY - LWORK =", lwork, 11) +
                   "  NV*NSTEP =         12");
    want.insert(want.end(), {"", ""});
    const Lines trants = error_block("TRANTS", 1000);
    want.insert(want.end(), trants.begin(), trants.end());
    EXPECT_EQ(out.lines(), want) << lwork;
    EXPECT_EQ(f.key[0], 0);
  }
}

TEST(TimeSeries, MissingStepOrRefusedSeriesStopsWithTheArrayNamed) {
  // Step 2 of 4 never stored.
  {
    SeriesFile f;
    f.store_steps(1, 15, 3, 4, 2);
    f.mfp[2 * 17 - 2] = 0;
    F buf(6), work(24);
    UnitCapture out(kPrint);
    int ierr = 9;
    DYNTRA(kDynUnit, f.key, f.mfp, 3, 4, work, 24, buf, 2, 15, 1, "displacements", kPrint, ierr);
    EXPECT_EQ(ierr, -2);
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(Lines(lines.end() - 6, lines.end()),
              (Lines{"", "       FILE TRANSFER IN ERROR - FILE UNIT 13",
                     "       ARRAY NUMBER    17 FIRST NUMBER (IARR0)    15",
                     "       AT TIME STEP     2 OUT OF      4", "", ""}));
    EXPECT_TRUE(f.array(20).empty());
  }
  // The table ends after the second series.
  {
    SeriesFile f;
    f.store_steps(1, 15, 3, 4, 2);
    f.key[1] = 15 + 4 + 2;
    F buf(6), work(8);
    UnitCapture out(kPrint);
    int ierr = 9;
    DYNTRA(kDynUnit, f.key, f.mfp, 3, 4, work, 8, buf, 2, 15, 1, "displacements", kPrint, ierr);
    EXPECT_EQ(ierr, -4);
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(Lines(lines.end() - 6, lines.end()),
              (Lines{"", "       FILE TRANSFER IN ERROR - FILE UNIT 13",
                     "       ARRAY NUMBER    22 FIRST NUMBER (IARR0)    15",
                     "       FOR NODE/ELEMENT NO.     3", "", ""}));
    EXPECT_EQ(f.key[0], 2);
    f.key[1] = kTable;
    f.expect_series(1, 15, 2, 4, 2);
  }
}

// Only an upper-case "NO" after leading blanks switches the transformation
// off; any other value is noted and the series are formed.
TEST(TimeSeries, EnvironmentSwitchSkipsOnlyOnLeadingNo) {
  struct Case {
    const char* value;
    bool skipped;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"  NO", true, "NO"}, {"NOPE ", true, "NOPE"}, {"no", false, "no"}, {"YES", false, "YES"}};
  for (const Case& k : cases) {
    ::setenv("TENDRA_TRANTS", k.value, 1);
    SeriesFile f;
    f.store_steps(1, 15, 2, 3, 2);
    F buf(4), work(12), none(1);
    UnitCapture out(kPrint), term(kTerminal);
    int ierr = 9;
    TRANTS(kDynUnit, f.key, f.mfp, 2, 3, 0, 0, 0, 0, 2, 6, 4, 1, 1, 0, 0, buf, none, none, work, 12,
           kPrint, ierr);
    ::unsetenv("TENDRA_TRANTS");
    EXPECT_EQ(ierr, 0) << k.value;
    const Lines lines = out.lines(), terminal = term.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
              (Lines{"", "", "   Environment variable TENDRA_TRANTS = " + k.shown}))
        << k.value;
    ASSERT_GE(terminal.size(), 2u);
    EXPECT_EQ(terminal[0], " TENDRA_TRANTS = " + k.shown);
    if (k.skipped) {
      EXPECT_EQ(Lines(lines.begin() + 3, lines.end()),
                (Lines{"   Skipping time series transformation", "", ""}));
      EXPECT_EQ(terminal[1], " Skipping time series transformation");
      EXPECT_TRUE(f.array(19).empty());
    } else {
      EXPECT_EQ(lines[4], "   Transforming displacements to time series in");
      f.expect_series(1, 15, 2, 3, 2);
    }
  }
}

}  // namespace
}  // namespace tendra::test::time_series_test
