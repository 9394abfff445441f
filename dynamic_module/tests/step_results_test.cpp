// The step writers against a real dynamic result file, read back through
// the file-pointer table: what each array holds (differences from the
// static state in a nonlinear analysis, the dynamic values in a linear one),
// the force and direction-cosine layout, the contact arrays' least lengths,
// the count in KEYDYN(1), the failure lines of a refused write, the stroke,
// and the count of a storage selection.
#include "dynamic_module/results/step_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/result_files.h"
#include "database/tests/dms_test_support.h"
#include "dynamic_module/tests/new_result_file.h"

namespace tendra::test::step_results_test {
namespace {

using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using D = std::vector<double>;
using Lines = std::vector<std::string>;
constexpr int kPrint = 63;
constexpr int kDynUnit = 13;
constexpr int kTable = 200;

// A dynamic result file with an empty table of kTable arrays.
struct StepFile : NewResultFile {
  StepFile() : NewResultFile(kDynUnit, kTable, 1, kPrint) {}
  F array(int n) const { return reals(n); }
};

// Selection list of the given global numbers (4 words per item).
I selection(const I& numbers) {
  I list;
  for (std::int32_t n : numbers) list.insert(list.end(), {1, 1, n, n});
  return list;
}

// Distinct values per word and node or element, so that a value taken from
// the wrong place shows.
D records(int n, int words, double scale, double shift) {
  D r(static_cast<std::size_t>(n * words));
  for (int e = 1; e <= n; ++e) {
    for (int w = 1; w <= words; ++w) {
      r[static_cast<std::size_t>((e - 1) * words + w - 1)] = scale * (100 * e + w) + shift;
    }
  }
  return r;
}

double word(const D& r, int words, int e, int w) {
  return r[static_cast<std::size_t>((e - 1) * words + w - 1)];
}

TEST(StepResults, DisplacementsAreDifferencesWhenNonlinearAndEquationValuesWhenLinear) {
  constexpr int ndof = 6;
  const D cur = records(3, ndof, 10.0, 0.25), stat = records(3, ndof, 1.0, 0.5);
  const I list = selection({3, 1});
  {
    StepFile f;
    F buf(12, 99.0f);
    int ierr = 9;
    STORDI(kDynUnit, f.key, f.mfp, cur, stat, buf, list, ndof, {}, 2, 4, 16, 2, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    F want;
    for (int n : {3, 1}) {
      for (int j = 1; j <= ndof; ++j) {
        want.push_back(static_cast<float>(word(cur, ndof, n, j) - word(stat, ndof, n, j)));
      }
    }
    EXPECT_EQ(f.array(16), want);
    EXPECT_EQ(f.key[0], 1);
  }
  {
    // Node 2 has three free degrees of freedom: equations 7-9 of 15.
    D eq(15);
    for (int e = 1; e <= 15; ++e) eq[static_cast<std::size_t>(e - 1)] = e + 0.5;
    const I eqptr = {1, 7, 10, 16};
    StepFile f;
    F buf(18, 99.0f);
    int ierr = 9;
    STORDI(kDynUnit, f.key, f.mfp, eq, {}, buf, selection({2, 3, 1}), ndof, eqptr, 3, 4, 20, 1,
           kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    const F want = {7.5f,  8.5f,  9.5f,  0.0f, 0.0f, 0.0f, 10.5f, 11.5f, 12.5f,
                    13.5f, 14.5f, 15.5f, 1.5f, 2.5f, 3.5f, 4.5f,  5.5f,  6.5f};
    EXPECT_EQ(f.array(20), want);
    EXPECT_EQ(buf, want);
  }
}

// NVAL 6 stores the direction cosines alone; NVAL 16 the ten force
// components 1-6 and 13-16 before them; NVAL 7 the axial force alone.
TEST(StepResults, ForcesAreComponentsFollowedByTheLocalXAndYAxes) {
  constexpr int nrf = 20;
  const D cur = records(4, nrf, 10.0, 0.25), stat = records(4, nrf, 1.0, 0.5);
  const D tracon = records(4, 9, 0.001, 0.0);
  struct Case {
    int nval, itdmet;
    I words;
  };
  const std::vector<Case> cases = {
      {6, 2, {}},
      {16, 2, {1, 2, 3, 4, 5, 6, 13, 14, 15, 16}},
      {16, 1, {1, 2, 3, 4, 5, 6, 13, 14, 15, 16}},
      {7, 1, {1}},
  };
  for (const Case& k : cases) {
    StepFile f;
    F buf(static_cast<std::size_t>(2 * k.nval));
    int ierr = 9;
    STORFO(f.key, f.mfp, cur, stat, nrf, tracon, buf, selection({4, 2}), k.nval, 2, 30, 8, k.itdmet,
           kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    F want;
    for (int e : {4, 2}) {
      for (int w : k.words) {
        const double v = word(cur, nrf, e, w) - (k.itdmet == 1 ? 0.0 : word(stat, nrf, e, w));
        want.push_back(static_cast<float>(v));
      }
      // x_local = TRACON x_global, stored by columns: row i is words i, i+3, i+6.
      for (int w : {1, 4, 7, 2, 5, 8}) want.push_back(static_cast<float>(word(tracon, 9, e, w)));
    }
    EXPECT_EQ(f.array(30), want) << k.nval << " " << k.itdmet;
    EXPECT_EQ(f.key[0], 1);
  }
}

TEST(StepResults, CurvaturesAreRecordWordsNineOn) {
  constexpr int nrf = 20;
  const D cur = records(3, nrf, 10.0, 0.25), stat = records(3, nrf, 1.0, 0.5);
  for (int itdmet : {1, 2}) {
    StepFile f;
    F buf(8);
    int ierr = 9;
    STORCU(f.key, f.mfp, cur, stat, nrf, buf, selection({3, 1}), 4, 2, 40, 8, itdmet, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    F want;
    for (int e : {3, 1}) {
      for (int w = 9; w <= 12; ++w) {
        want.push_back(
            static_cast<float>(word(cur, nrf, e, w) - (itdmet == 1 ? 0.0 : word(stat, nrf, e, w))));
      }
    }
    EXPECT_EQ(f.array(40), want) << itdmet;
  }
}

// A linear analysis stores totals: the static items in full, the static
// points in their values 3 and 4. Without items or points each array still
// has one record's length.
TEST(StepResults, ContactArraysHoldTotalsAndAtLeastOneRecord) {
  struct Case {
    int nitem, npoint, itdmet;
    F items, points;
  };
  const F items = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const F points = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const F items0(12, 100.0f), points0(12, 100.0f);
  const std::vector<Case> cases = {
      {2, 3, 2, items, points},
      {2,
       3,
       1,
       {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112},
       {1, 2, 103, 104, 5, 6, 107, 108, 9, 10, 111, 112}},
      {0, 0, 1, F(6, 0.0f), F(4, 0.0f)},
      {0, 0, 2, F(6, 0.0f), F(4, 0.0f)},
  };
  for (const Case& k : cases) {
    StepFile f;
    F it = items, pt = points;
    it.resize(static_cast<std::size_t>(6 * k.nitem));
    pt.resize(static_cast<std::size_t>(4 * k.npoint));
    int ierr = 9;
    STORCP(f.key, f.mfp, it, pt, items0, points0, 50, 60, k.nitem, k.npoint, 8, k.itdmet, kPrint,
           ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(f.array(50), k.items) << k.nitem << " " << k.itdmet;
    EXPECT_EQ(f.array(60), k.points) << k.npoint << " " << k.itdmet;
    EXPECT_EQ(f.key[0], 2);
  }
}

// A refused write: the writer's report, the unit and array lines; the count
// stays, and a refused contact item array leaves the point array unwritten.
TEST(StepResults, RefusedWriteNamesUnitAndArrayAndIsNotCounted) {
  const D vals(200, 1.0);
  F buf(200);
  const I list = selection({1});
  struct Case {
    std::string name;
    int label, narr, status;
    std::function<void(StepFile&, int, int&)> call;
    int written;  // arrays counted
  };
  const std::vector<Case> cases = {
      {"STORDI", 2000, kTable + 1, -4,
       [&](StepFile& f, int narr, int& ierr) {
         STORDI(kDynUnit, f.key, f.mfp, vals, vals, buf, list, 6, {}, 1, 1, narr, 2, kPrint, ierr);
       },
       0},
      {"STORFO", 2000, 0, -4,
       [&](StepFile& f, int narr, int& ierr) {
         STORFO(f.key, f.mfp, vals, vals, 20, vals, buf, list, 16, 1, narr, 1, 2, kPrint, ierr);
       },
       0},
      {"STORCU", 2000, kTable + 5, -4,
       [&](StepFile& f, int narr, int& ierr) {
         STORCU(f.key, f.mfp, vals, vals, 20, buf, list, 4, 1, narr, 1, 2, kPrint, ierr);
       },
       0},
      {"STORCP", 2000, kTable + 1, -4,
       [&](StepFile& f, int narr, int& ierr) {
         STORCP(f.key, f.mfp, buf, buf, buf, buf, narr, 60, 1, 1, 1, 2, kPrint, ierr);
       },
       0},
      {"STORCP", 3000, kTable + 1, -4,
       [&](StepFile& f, int narr, int& ierr) {
         STORCP(f.key, f.mfp, buf, buf, buf, buf, 50, narr, 1, 1, 1, 2, kPrint, ierr);
       },
       1},
  };
  for (const Case& k : cases) {
    StepFile f;
    UnitCapture out(kPrint);
    int ierr = 9;
    k.call(f, k.narr, ierr);
    EXPECT_EQ(ierr, k.status) << k.name;
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), 8u) << k.name;
    const Lines want = {
        "",
        "   *** ERROR RETURN FROM ROUTINE - " + k.name + " - ***",
        "   *** AT OR NEAR LABEL " + std::to_string(k.label) + ", IERR =   -4   ***",
        "",
        "",
        "       FILE TRANSFER IN ERROR - FILE UNIT 13",
        "       ARRAY NUMBER" + std::string(5 - std::to_string(k.narr).size(), ' ') +
            std::to_string(k.narr),
        ""};
    EXPECT_EQ(Lines(lines.end() - 8, lines.end()), want) << k.name;
    EXPECT_EQ(f.key[0], k.written) << k.name;
    // No point array follows a refused item array.
    EXPECT_TRUE(f.array(60).empty()) << k.name;
  }
}

// A file that cannot take the write (here: closed, as after a full disk)
// gives PUTRAR's transfer status.
TEST(StepResults, FailedTransferIsReportedWithItsStatus) {
  StepFile f;
  f.file.close();
  UnitCapture out(kPrint);
  const D vals(12, 1.0);
  F buf(6);
  int ierr = 0;
  STORDI(kDynUnit, f.key, f.mfp, vals, vals, buf, selection({1}), 6, {}, 1, 1, 16, 2, kPrint, ierr);
  EXPECT_EQ(ierr, -3);
  const Lines lines = out.lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(
      Lines(lines.end() - 4, lines.end()),
      (Lines{"", "       FILE TRANSFER IN ERROR - FILE UNIT 13", "       ARRAY NUMBER   16", ""}));
  EXPECT_EQ(f.key[0], 0);
}

// Stroke fixture: a vertical line of three elements of length 10 (nodes 1-4
// at z = 0, 10, 20, 30 in B). In A node 2 lies 6 off node 1 sideways and
// node 4 lies 12 off node 3: heights 8, 10 and none (the plan projection
// beyond the chord), so d = 2 + 0 + 10.
struct StrokeFixture {
  D a = {0, 0, -5, 6, 0, 5, 6, 0, 15, 18, 0, 25};
  D b = {0, 0, 0, 0, 0, 10, 0, 0, 20, 0, 0, 30};
  D c = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 31.5};
  D raelda = {10, 0, 10, 0, 10, 0};
  I mnpc = {1, 2, 2, 3, 3, 4};
  I elist = {1, 3, 5};
  I lintab = {0, 0, 1, 3};  // line 2 holds entries 1-3
  I linst = {2};
  D constc = D(26, 0.0);
  D state = D(15, 0.0);
  F strbuf = F(4, 0.0f);
  StrokeFixture() {
    constc[25] = 0.5;
    state[11] = -13.0;  // stroke of the last update
    state[12] = 1.0;    // its velocity
    state[14] = 3.0;    // offset
  }
  int run(int itdmet, int nlinst, int store, int state_flag, int unit) {
    int ierr = 9;
    CALSTR(itdmet, 4, 3, nlinst, linst, lintab, raelda, 2, mnpc, elist, a, b, c, constc, store,
           state_flag, strbuf, state, unit, ierr);
    return ierr;
  }
};

TEST(StepResults, StrokeFromHeightsOrNodeMotion) {
  struct Case {
    int itdmet;
    double d;
  };
  // Linear: the summed length less heights; nonlinear: z of node 4 in C
  // less z in A.
  for (const Case& k : {Case{1, 12.0}, Case{2, 31.5 - 25.0}}) {
    StrokeFixture s;
    EXPECT_EQ(s.run(k.itdmet, 1, 1, 0, kPrint), 0);
    EXPECT_EQ(s.strbuf, (F{0.0f, 0.0f, static_cast<float>(-k.d), 0.0f})) << k.itdmet;
    EXPECT_EQ(s.state[11], -13.0);

    StrokeFixture t;
    EXPECT_EQ(t.run(k.itdmet, 1, 0, 1, kPrint), 0);
    EXPECT_EQ(t.strbuf, F(4, 0.0f));
    const double stroke = -(k.d + 3.0);
    const double v = (stroke + 13.0) / 0.5;
    EXPECT_DOUBLE_EQ(t.state[11], stroke) << k.itdmet;
    EXPECT_DOUBLE_EQ(t.state[12], v) << k.itdmet;
    EXPECT_DOUBLE_EQ(t.state[13], (v - 1.0) / 0.5) << k.itdmet;
    EXPECT_FALSE(std::isnan(t.state[13]));
  }
}

TEST(StepResults, LinearStrokeWithoutLinesIsRefused) {
  StrokeFixture s;
  UnitCapture out(kPrint);
  EXPECT_EQ(s.run(1, 0, 1, 1, kPrint), -1);
  EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - CALSTR - ***",
                                "   *** AT OR NEAR LABEL  910, IERR =   -1   ***", "",
                                "   *** Illegal combination of stroke input for",
                                "       linear analysis (ITDMET =   1)",
                                "       Number of lines for stroke cal., NLINST =     0"}));
  EXPECT_EQ(s.strbuf, F(4, 0.0f));
  EXPECT_EQ(s.state[11], -13.0);
}

// A line of one segment of 10 elements (1..10) and a second segment of 4
// (11..14).
TEST(StepResults, SelectionCountsFollowTheSegmentsAndRanges) {
  I ictl(20, 0);
  ictl[1] = 3;   // words per segment record
  ictl[14] = 1;  // one line
  const I linfem = {1, 14};
  const I iaseda = {0, 1, 10, 0, 11, 14};
  I iasnc(14, 1);
  for (int e = 10; e < 14; ++e) iasnc[static_cast<std::size_t>(e)] = 2;
  struct Case {
    I triplets;
    int nodes;
    int count;
  };
  const std::vector<Case> cases = {
      {{1, 1, 0}, 0, 10},
      {{1, 1, 0}, 1, 11},
      {{1, 2, 0}, 1, 5},
      {{1, 1, 3, 1, 1, -7}, 1, 5},
      {{1, 1, 4, 1, 2, 2, 1, 1, 9}, 0, 3},
      {{1, 1, 2, 1, 1, -3, 1, 2, 0}, 0, 2 + 0 + 4},
  };
  for (const Case& k : cases) {
    const int nspec = static_cast<int>(k.triplets.size() / 3);
    EXPECT_EQ(SELSTO(k.triplets, nspec, k.nodes, ictl, linfem, iaseda, iasnc, kPrint), k.count)
        << k.triplets.size() << " " << k.nodes;
  }
}

}  // namespace
}  // namespace tendra::test::step_results_test
