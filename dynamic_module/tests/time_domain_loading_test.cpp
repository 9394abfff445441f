// The time-domain loading turned into the arrays of the time loop:
// segment-length variations rounded to whole steps and checked for overlaps,
// boundary changes with their kinds, winch speed tables built from runs in
// any order, and the refusals of loads the model cannot take.
#include "dynamic_module/drivers/time_domain_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra::test::time_domain_loading_test {
namespace {

constexpr int kPrint = 77;
constexpr std::string_view kHeading = "** ERROR: Time Domain Loading Specification DG 13";

template <class T>
std::vector<T> all(std::span<T> s) {
  return std::vector<T>(s.begin(), s.end());
}

bool has(const std::vector<std::string>& out, std::string_view line) {
  return std::find(out.begin(), out.end(), line) != out.end();
}

// Two lines. Line 1: elements 1-6 in segments 1, 2, 3 of two elements each,
// nodes 1-7. Line 2: a connector (element 7), then elements 8, 9 of segment
// 4 and 10 of segment 5, nodes 8-12; segment 4's column starts at the
// connector. Element e joins the nodes of MNPC words 2e-1 and 2e.
struct TwoLines {
  int NIDATS = 4;
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(150, 0);
  std::vector<std::int32_t> linfem = {1, 6, 7, 10};
  std::vector<std::int32_t> iasnc = {1, 1, 2, 2, 3, 3, -1, 4, 4, 5};
  std::vector<std::int32_t> iaseda = {0, 1, 2, 99, 0, 3, 4, 99, 0, 5, 6, 99,
                                      0, 7, 9, 99, 0, 10, 10, 99};
  std::vector<std::int32_t> mnpc, mpmnpc;
  TwoLines(int winches = 0) {
    keypar[2 - 1] = NIDATS;
    keypar[15 - 1] = 2;
    keypar[55 - 1] = winches;
    keypar[69 - 1] = 10;
    for (int e = 1; e <= 10; ++e) {
      const int first = e <= 6 ? e : e + 1;
      mnpc.insert(mnpc.end(), {first, first + 1});
      mpmnpc.push_back(2 * e - 1);
    }
    mpmnpc.push_back(21);
  }
};

// The model of TwoLines in a work array, as the system-file reader leaves
// it (KEYPAR 15, MNPC 17, MPMNPC 18, IASEDA 26, IASNC 31, LINFEM 51).
struct ModelArrays {
  WorkArray wa{40'000};
  explicit ModelArrays(const TwoLines& m) {
    int ierr = 0;
    DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
    put(15, m.keypar);
    put(17, m.mnpc);
    put(18, m.mpmnpc);
    put(26, m.iaseda);
    put(31, m.iasnc);
    put(51, m.linfem);
  }
  void put(int n, const std::vector<std::int32_t>& v) {
    int at = 0, ierr = 0;
    DEFAL1(wa.words(), n, static_cast<int>(v.size()), 1, at, 0, ierr);
    ASSERT_EQ(ierr, 0);
    std::copy(v.begin(), v.end(), ArrayViews(wa.words()).ints(n).begin());
  }
  ArrayViews v() { return ArrayViews(wa.words()); }
};

// An E13 block of the given load entries, laid out as the group's reader
// stores it: pairs of integer starts from word 51 and real starts from 1.
struct TdlBlock {
  std::vector<std::int32_t> ints = std::vector<std::int32_t>(50, 0);
  std::vector<float> reals;
  TdlBlock() { ints[0] = 12; }
  TdlBlock& add(const std::vector<std::int32_t>& is, const std::vector<float>& rs) {
    const int i = ints[1]++;
    ints[2 + 2 * i] = static_cast<std::int32_t>(ints.size()) + 1;
    ints[3 + 2 * i] = static_cast<std::int32_t>(is.size());
    ints[26 + 2 * i] = static_cast<std::int32_t>(reals.size()) + 1;
    ints[27 + 2 * i] = static_cast<std::int32_t>(rs.size());
    ints.insert(ints.end(), is.begin(), is.end());
    reals.insert(reals.end(), rs.begin(), rs.end());
    return *this;
  }
};

struct Segs {
  std::vector<std::int32_t> ivar;
  std::vector<double> rvar;
  int ierr = 0;
  std::vector<std::string> out;
};

// INISEG over (line, segment) pairs and (start, end, rate) triples.
Segs iniseg(TwoLines& m, const std::vector<std::int32_t>& cards, const std::vector<float>& r,
            double dt) {
  UnitCapture print(kPrint);
  const int n = static_cast<int>(cards.size() / 2);
  Segs s;
  s.ivar.assign(6 * static_cast<std::size_t>(n), -9);
  s.rvar.assign(4 * static_cast<std::size_t>(n), -9.0);
  INISEG(n, 0, m.NIDATS, m.keypar, m.iaseda, m.iasnc, m.linfem, dt, cards, r, s.ivar, s.rvar,
         kPrint, s.ierr);
  s.out = print.lines();
  return s;
}

TEST(TimeDomainLoading, SegmentVariationsTakeWholeStepsAndTheElementsOfTheirSegment) {
  TwoLines m;
  // Line 1 segment 2; line 2 segment 1, whose column starts at the
  // connector: its first element is the one after it.
  const Segs s = iniseg(m, {1, 2, 2, 1}, {3.04F, 7.96F, 0.5F, 1.25F, 2.0F, -0.1F}, 0.1);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_EQ(m.keypar[83 - 1], 2);
  // Word 5 marks the variations the overlap check has passed.
  EXPECT_EQ(s.ivar, (std::vector<std::int32_t>{2, 3, 4, 0, 1, 0, 4, 8, 9, 0, 1, 0}));
  // 3.04 and 7.96 are 30 and 80 steps of 0.1; 1.25 is 12.5 steps, rounded
  // away from zero to 13.
  EXPECT_EQ(s.rvar, (std::vector<double>{30 * 0.1, 80 * 0.1, 0.5F, 30 * 0.1, 13 * 0.1, 20 * 0.1,
                                         -0.1F, 13 * 0.1}));
}

TEST(TimeDomainLoading, VariationsOfOneSegmentMustNotOverlap) {
  struct Case {
    std::vector<std::int32_t> cards;
    std::vector<float> times;  // start, end per card
    bool accepted;
  };
  const Case cases[] = {
      // Back to back.
      {{1, 2, 1, 2}, {0, 10, 10, 20}, true},
      // The second starts inside the first.
      {{1, 2, 1, 2}, {0, 10, 5, 20}, false},
      // A variation of another segment in between does not matter.
      {{1, 2, 1, 3, 1, 2}, {0, 10, 5, 8, 10, 20}, true},
      {{1, 2, 1, 3, 1, 2}, {0, 10, 5, 8, 9, 20}, false},
      // The chain's end is the last accepted variation's end.
      {{1, 2, 1, 2, 1, 2}, {0, 10, 12, 30, 20, 40}, false},
      // Same segment reached from different lines is one segment only when
      // the global numbers agree: line 2 segment 1 is segment 4.
      {{1, 2, 2, 1}, {0, 10, 5, 20}, true},
  };
  for (const Case& c : cases) {
    TwoLines m;
    std::vector<float> r;
    for (std::size_t k = 0; k < c.times.size(); k += 2) {
      r.insert(r.end(), {c.times[k], c.times[k + 1], 1.0F});
    }
    const Segs s = iniseg(m, c.cards, r, 0.5);
    SCOPED_TRACE(::testing::PrintToString(c.times));
    if (c.accepted) {
      EXPECT_EQ(s.ierr, 0);
      continue;
    }
    EXPECT_EQ(s.ierr, -1);
    EXPECT_EQ(s.out, (std::vector<std::string>{
                         std::string(kHeading), "Segment length variation ",
                         "TSTART < TEND for multiple segment variations", "",
                         "   *** ERROR RETURN FROM ROUTINE - INISEG - ***",
                         "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***", ""}));
  }
}

TEST(TimeDomainLoading, SegmentVariationsOnLinesOrSegmentsTheModelLacksAreRefused) {
  struct Case {
    std::vector<std::int32_t> card;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{3, 1},
       {"Segment length variation specified for line no:       3",
        "Number of lines in the system . . . . . . . . :       2"}},
      {{2, 3},
       {"Segment length variation specified for line no:       2",
        "local segment no . . . . . . . . . . . . . . .:       3",
        "Number of segments in specified line is . . . :       2"}},
  };
  for (const Case& c : cases) {
    TwoLines m;
    const Segs s = iniseg(m, c.card, {0.0F, 1.0F, 1.0F}, 0.1);
    EXPECT_EQ(s.ierr, -1);
    std::vector<std::string> want = {std::string(kHeading)};
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    want.insert(want.end(), {"", "   *** ERROR RETURN FROM ROUTINE - INISEG - ***",
                             "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***", ""});
    EXPECT_EQ(s.out, want);
  }
}

TEST(TimeDomainLoading, BoundaryChangesGetTheirNodeKindAndTime) {
  TwoLines m;
  // Type, count, file flag; then line, segment, node, option and the
  // option's words per change.
  const std::vector<std::int32_t> spec = {
      10, 4, 0,                          //
      1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,   // all seven codes 0
      1, 2, 2, 0, 0, 1, 1, 0, 0, 0, 1,   // fixed in the global system
      2, 2, 1, 0, 2, 1, 1, 1, 1, 1, 1,   // on vessel 2
      1, 3, 3, -1, 2, 1, 2};             // slave of line 2, segment 1, node 2
  const std::vector<float> times = {1.0F, 2.5F, 4.0F, 8.0F};
  std::vector<std::int32_t> ib(40, 0);
  std::vector<double> rb(28, 0.0);
  UnitCapture print(kPrint);
  int ierr = 0;
  INIBCH(spec, times, ib, rb, m.keypar, m.linfem, m.iaseda, m.iasnc, m.mnpc, m.mpmnpc, kPrint,
         ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(m.keypar[91 - 1], 4);
  // Line 1 segment 2 node 2 is the first node of element 4, node 4;
  // segment 3 node 3 is node 7, the second node of the segment's last
  // element; line 2 segment 2 node 1 is node 11; the master is node 9, the
  // first node of segment 4's second element, element 8 (the column starts
  // at the connector).
  EXPECT_EQ(ib, (std::vector<std::int32_t>{0, 1, 4, 0, 0, 0, 0, 0, 0, 0,  //
                                           0, 4, 1, 0, 1, 1, 0, 0, 0, 1,  //
                                           0, 11, 2, 2, 1, 1, 1, 1, 1, 1,  //
                                           0, 7, 3, 9, 2, 2, 2, 2, 2, 2}));
  std::vector<double> want(28, 0.0);
  for (int k = 0; k < 4; ++k) want[7 * k] = times[k];
  EXPECT_EQ(rb, want);
}

TEST(TimeDomainLoading, BoundaryChangesOfMissingNodesOrUnknownOptionsAreRefused) {
  const std::vector<std::vector<std::int32_t>> cases = {
      {10, 1, 0, 1, 1, 1, 5, 0, 0, 0, 0, 0, 0, 0},
      {10, 1, 0, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {10, 1, 0, 1, 1, 1, -1, 1, 9, 1},
  };
  for (const std::vector<std::int32_t>& spec : cases) {
    TwoLines m;
    std::vector<std::int32_t> ib(10, 0);
    std::vector<double> rb(7, 0.0);
    UnitCapture print(kPrint);
    int ierr = 0;
    INIBCH(spec, std::vector<float>{1.0F}, ib, rb, m.keypar, m.linfem, m.iaseda, m.iasnc, m.mnpc,
           m.mpmnpc, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    const std::vector<std::string> out = print.lines();
    EXPECT_TRUE(has(out, "   *** ERROR RETURN FROM ROUTINE - INIBCH - ***"));
    EXPECT_EQ(out.back(), "Illegal option for boundary condition change. . . :" +
                              std::string(spec[6] == 5 ? "       5" : spec[6] == 0 ? "       0"
                                                                                   : "      -1"));
  }
}

TEST(TimeDomainLoading, SortixOrdersAscendingAndKeepsEqualKeysInInputOrder) {
  struct Case {
    std::vector<double> x;
    std::vector<std::int32_t> order;
  };
  const Case cases[] = {
      {{3.0, 1.0, 2.0, 1.0, 3.0}, {2, 4, 3, 1, 5}},
      {{5.0, 5.0, 5.0}, {1, 2, 3}},
      {{4.0, 3.0, 2.0, 1.0}, {4, 3, 2, 1}},
      {{-1.0}, {1}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> ix(c.x.size(), 99);
    SORTIX(static_cast<int>(c.x.size()), c.x, ix);
    EXPECT_EQ(ix, c.order);
  }
}

struct WinchTables {
  int ierr = 0;
  std::vector<std::int32_t> pointers;
  std::vector<double> table;
  int points = 0;
  std::vector<std::string> out;
};

WinchTables winch_tables(int nwinch, const std::vector<std::int32_t>& winch,
                         const std::vector<float>& runs) {
  TwoLines m(nwinch);
  ModelArrays a(m);
  UnitCapture print(kPrint);
  WinchTables t;
  INI_TDWINCH(a.wa.words(), {}, nwinch, static_cast<int>(winch.size()), winch, runs, kPrint,
              t.ierr);
  t.out = print.lines();
  if (t.ierr == 0) {
    t.pointers = all(a.v().ints(208));
    t.table = all(a.v().dbls(209));
    t.points = a.v().ints(15)[105 - 1];
  }
  return t;
}

TEST(TimeDomainLoading, WinchRunsBecomeSpeedTablesPerWinch) {
  // (winch 2, 10 to 20, 0.5), (winch 1, 0 to 5, 1.0), (winch 2, 30 to 40,
  // -0.5): winch 1 runs from 0; winch 2 stands still before, between and
  // after its runs.
  const WinchTables t =
      winch_tables(2, {2, 1, 2}, {10.0F, 20.0F, 0.5F, 0.0F, 5.0F, 1.0F, 30.0F, 40.0F, -0.5F});
  ASSERT_EQ(t.ierr, 0);
  EXPECT_EQ(t.points, 7);
  EXPECT_EQ(t.pointers, (std::vector<std::int32_t>{1, 2, 3, 5}));
  EXPECT_EQ(t.table, (std::vector<double>{0, 5, 0, 10, 20, 30, 40,  //
                                          1.0, 0, 0, 0.5, 0, -0.5, 0}));
  // Runs given late first are ordered by their start; back to back runs
  // need no stop between them; a winch without runs has no points.
  const WinchTables u = winch_tables(3, {3, 3, 3}, {20.0F, 30.0F, 2.0F, 0.0F, 10.0F, 1.0F,
                                                    10.0F, 20.0F, 3.0F});
  ASSERT_EQ(u.ierr, 0);
  EXPECT_EQ(u.points, 4);
  EXPECT_EQ(u.pointers, (std::vector<std::int32_t>{1, 0, 1, 0, 1, 4}));
  EXPECT_EQ(u.table, (std::vector<double>{0, 10, 20, 30, 1.0, 3.0, 2.0, 0}));
}

TEST(TimeDomainLoading, WinchRunsTheModelCannotTakeAreRefused) {
  struct Case {
    int nwinch;
    std::vector<std::int32_t> winch;
    std::vector<float> runs;
    int ierr;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {0, {1}, {0.0F, 1.0F, 1.0F}, -1,
       {std::string(kHeading), "Specification of winch run illegal", "No winches exist", "",
        "   *** ERROR RETURN FROM ROUTINE - INI_TDWINCH - ***",
        "   *** AT OR NEAR LABEL 1001, IERR =   -1   ***", ""}},
      {2, {1, 3}, {0.0F, 1.0F, 1.0F, 0.0F, 1.0F, 1.0F}, -1,
       {std::string(kHeading), "Winching specified for non-existent winch no:       3",
        "Number of winches. . . . . . . . . . . .  . :       2", "",
        "   *** ERROR RETURN FROM ROUTINE - INI_TDWINCH - ***",
        "   *** AT OR NEAR LABEL 1002, IERR =   -1   ***", ""}},
      // Given out of order, the runs of winch 2 overlap once sorted.
      {2, {2, 1, 2}, {10.0F, 20.0F, 1.0F, 0.0F, 50.0F, 1.0F, 0.0F, 10.5F, 1.0F}, -2,
       {std::string(kHeading), "Winching   ",
        "TSTART < TEND for multiple winch run, Winch no:       2", "",
        "   *** ERROR RETURN FROM ROUTINE - INI_TDWINCH - ***",
        "   *** AT OR NEAR LABEL 3500, IERR =   -2   ***", ""}},
  };
  for (const Case& c : cases) {
    const WinchTables t = winch_tables(c.nwinch, c.winch, c.runs);
    EXPECT_EQ(t.ierr, c.ierr);
    EXPECT_EQ(t.out, c.lines);
  }
}

// The two lines of the last error report (before its closing blank line).
std::vector<std::string> last_report(const std::vector<std::string>& out) {
  if (out.size() < 3) return out;
  return {out[out.size() - 3], out[out.size() - 2]};
}

// INITDL over a block; the flags and the print lines.
struct InitResult {
  int ierr = 0;
  std::vector<std::int32_t> flags = std::vector<std::int32_t>(kTdlFlagCount, 0);
  std::vector<std::string> out;
};

InitResult initdl(ModelArrays& a, const TdlBlock& b, double dt = 0.1) {
  UnitCapture print(kPrint);
  InitResult r;
  INITDL(a.wa.words(), {}, b.ints, b.reals, dt, r.flags, 6, 10, kPrint, r.ierr);
  r.out = print.lines();
  return r;
}

TEST(TimeDomainLoading, InitdlBuildsTheArraysOfEachLoadEntryAndRaisesItsFlag) {
  TwoLines m(1);
  ModelArrays a(m);
  TdlBlock b;
  b.add({12, 1, 0, 1}, {0.0F, 5.0F, 1.0F})
      .add({7, 1, 0, 1, 3}, {3.04F, 7.96F, 0.25F})
      .add({10, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1}, {2.0F});
  const InitResult r = initdl(a, b);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.flags, (std::vector<std::int32_t>{1, 0, 0, 0, 1, 1}));
  const ArrayViews v = a.v();
  EXPECT_EQ(all(v.ints(245)), (std::vector<std::int32_t>{3, 5, 6, 0, 0, 0}));
  EXPECT_EQ(all(v.dbls(246)), (std::vector<double>{30 * 0.1, 80 * 0.1, 0.25F, 30 * 0.1}));
  EXPECT_EQ(all(v.ints(251)), (std::vector<std::int32_t>{0, 1, 2, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(all(v.dbls(252)), (std::vector<double>{2.0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(all(v.ints(208)), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(all(v.dbls(209)), (std::vector<double>{0, 5, 1, 0}));
  const std::span<std::int32_t> keypar = v.ints(15);
  EXPECT_EQ(keypar[83 - 1], 1);
  EXPECT_EQ(keypar[91 - 1], 1);
  EXPECT_EQ(keypar[105 - 1], 2);
}

TEST(TimeDomainLoading, InitdlReportsAFailedLoadTypeAtItsLabel) {
  struct Case {
    std::vector<std::int32_t> ints;
    std::vector<float> reals;
    std::vector<std::string> lines;  // printed before the report
    int label;
  };
  std::vector<std::int32_t> on_file = {7, 1, 15};
  on_file.resize(3 + 15 + 1 + 2, 0);
  const Case cases[] = {
      {on_file,
       {},
       {std::string(kHeading), "Segment length variation specification on separate ",
        "file not included in present version"},
       2007},
      {{7, 1, 0, 3, 1}, {0.0F, 1.0F, 1.0F}, {"Segment length variation specified for line no:       3"}, 2007},
      {{12, 1, 0, 1}, {0.0F, 1.0F, 1.0F}, {"No winches exist"}, 2007},
      {{8, 1, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, {}, {}, 2008},
      {{10, 1, 0, 1, 1, 1, 7, 0, 0, 0, 0, 0, 0, 0}, {1.0F},
       {"Illegal option for boundary condition change. . . :       7"}, 2010},
  };
  for (const Case& c : cases) {
    TwoLines m;
    ModelArrays a(m);
    TdlBlock b;
    b.add(c.ints, c.reals);
    const InitResult r = initdl(a, b);
    EXPECT_EQ(r.ierr, -1);
    for (const std::string& l : c.lines) EXPECT_TRUE(has(r.out, l)) << l;
    EXPECT_EQ(last_report(r.out), (std::vector<std::string>{
                                      "   *** ERROR RETURN FROM ROUTINE - INITDL - ***",
                                      "   *** AT OR NEAR LABEL " + std::to_string(c.label) +
                                          ", IERR =   -1   ***"}));
    EXPECT_EQ(r.flags, std::vector<std::int32_t>(kTdlFlagCount, 0));
  }
}

TEST(TimeDomainLoading, AFlowVariationStartsFromThePressuresOfItsMainRiserLine) {
  TwoLines m;
  m.keypar[86 - 1] = 1;
  ModelArrays a(m);
  // Main riser line 1 (array 365) with its pressure 10, pressure drop 2
  // and flow velocity 0 (array 366, after a first value).
  a.put(365, {1});
  int at = 0, ierr = 0;
  DEFAL1(a.wa.words(), 366, 4, 1, at, 0, ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<float> mrl = {0.0F, 10.0F, 2.0F, 0.0F};
  std::copy(mrl.begin(), mrl.end(), a.v().reals(366).begin());
  TdlBlock b;
  b.add({9, 1, 0, 1}, {0.0F, 5.0F, 20.0F, 3.0F, 0.0F});
  const InitResult r = initdl(a, b);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.flags, (std::vector<std::int32_t>{0, 0, 1, 0, 0, 0}));
  // MRL, start and end pressure, start and end pressure drop, start and
  // end flow velocity, start and end time.
  EXPECT_EQ(all(a.v().reals(368)),
            (std::vector<float>{1.0F, 10.0F, 20.0F, 2.0F, 3.0F, 0.0F, 0.0F, 0.0F, 5.0F}));
}

// The VIV load entry: type, count 1, 20 name words, format, seed.
std::vector<std::int32_t> viv_spec(const std::string& name) {
  std::vector<std::int32_t> s = {11, 1, 20};
  std::vector<std::int32_t> words(20);
  std::string padded = name;
  padded.resize(80, ' ');
  pack_text(padded, words);
  s.insert(s.end(), words.begin(), words.end());
  s.insert(s.end(), {1, 280495});
  return s;
}

TEST(TimeDomainLoading, AMissingVivResultFileIsNamedAndNotCreated) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string missing = (dir / "tendra_tdl_no_such_ifnviv.ffi").string();
  std::filesystem::remove(missing);
  TwoLines m;
  ModelArrays a(m);
  TdlBlock b;
  b.add(viv_spec(missing), {-1.0F, 2.0F});
  const InitResult r = initdl(a, b);
  EXPECT_EQ(r.ierr, -1);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(has(r.out, "Reading TD VIV input file "));
  EXPECT_TRUE(has(r.out, "*** ERROR: The TD VIV input file cannot be opened:"));
  EXPECT_TRUE(has(r.out, missing));
  EXPECT_EQ(last_report(r.out).back(), "   *** AT OR NEAR LABEL 2011, IERR =   -1   ***");
  // The plot interval and the seed are kept for the import.
  EXPECT_EQ(a.v().reals(247)[0], 2.0F);
  EXPECT_EQ(all(a.v().ints(248)), (std::vector<std::int32_t>{11, 280495}));

  // An existing file that holds no VIV results is opened and read: the
  // import fails on it, and the file is left as it was.
  const std::string present = (dir / "tendra_tdl_present_ifnviv.ffi").string();
  { std::FILE* f = std::fopen(present.c_str(), "wb"); std::fclose(f); }
  TwoLines m2;
  ModelArrays a2(m2);
  TdlBlock b2;
  b2.add(viv_spec(present), {0.0F, 2.0F});
  const InitResult r2 = initdl(a2, b2);
  EXPECT_EQ(r2.ierr, -1);
  EXPECT_TRUE(has(r2.out, "   *** ERROR RETURN FROM ROUTINE - REAVIV - ***"));
  EXPECT_EQ(last_report(r2.out).back(), "   *** AT OR NEAR LABEL 2011, IERR =   -1   ***");
  EXPECT_TRUE(std::filesystem::exists(present));
  std::filesystem::remove(present);
}

}  // namespace
}  // namespace tendra::test::time_domain_loading_test
