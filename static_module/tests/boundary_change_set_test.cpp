/*
 * Checks how INICHG turns boundary-change records into node numbers, change types and values, and
 * how RSWINCH stores winch run lengths and prints their table. Helpers build a LoadSequence, and
 * load_block_words flattens it into the integer and real arrays that both routines read. The tests
 * then compare the filled arrays, the status and the lines caught by a UnitCapture, which has to
 * exist before the call that prints. Refused input is checked through the status and the printed
 * report.
 */
#include "static_module/analysis/boundary_change_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/load_groups.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::boundary_change_set_test {
namespace {

constexpr int kPrint = 73;
constexpr int kBoun = kOnceOnlyLoadTypes + 1;
constexpr int kWinc = 16;

// One line of two segments with two elements each: nodes 1..5 in order.
struct LineModel {
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(120, 0);
  std::vector<std::int32_t> linfem{1, 4}, iaseda{0, 1, 2, 0, 3, 4}, iasnc{1, 1, 2, 2};
  // mpmnpc holds 1-based starts into mnpc, with a closing entry: element 3 starts at 5 and so has
  // nodes 3 and 4. Node 3 belongs to both segments, as local node 3 of the first and local node 1
  // of the second.
  std::vector<std::int32_t> mnpc{1, 2, 2, 3, 3, 4, 4, 5}, mpmnpc{1, 3, 5, 7, 9};
  LineModel() { keypar[14] = 1, keypar[1] = 3; }
};

// A loading sequence whose group 1 holds the given boundary changes (11
// integers each, reals r1..r5 at the head of each change's 11 reals).
LoadSequence with_changes(const std::vector<std::vector<int>>& changes,
                          const std::vector<std::vector<float>>& reals) {
  LoadSequence seq;
  const std::vector<int> disp{kLoadDisp};
  seq.add_plain_group(2, 10, 1e-5f, disp);
  LoadGroupData& d = seq.groups[0];
  d.ints.push_back(kBoun);
  // The count covers all integers that follow, so each change must have exactly 11 of them.
  d.ints.push_back(static_cast<int>(11 * changes.size()));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    d.ints.insert(d.ints.end(), changes[i].begin(), changes[i].end());
    // Missing reals become zeros. The reals list needs a row for each change, even an empty one,
    // and no row may exceed 11 values, or the copy runs past r.
    std::vector<float> r(11, 0.0f);
    std::copy(reals[i].begin(), reals[i].end(), r.begin());
    d.reals.insert(d.reals.end(), r.begin(), r.end());
  }
  seq.boundary[0] = 1;
  return seq;
}

TEST(Inichg, KindsGiveTheirChangeTypes) {
  UnitCapture out(kPrint);
  LineModel m;
  const std::vector<std::vector<int>> changes = {
      {1, 1, 2, 0, 0, 1, 1, 0, 0, 0, 0},       // kind 0, s1 0: type 1
      {1, 2, 1, 1, 2, 0, 0, 0, 0, 0, 0},       // kind 1, s1 not 0: type 2
      {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0},       // all zero: type 4
      {1, 1, 1, -1, 1, 2, 2, 0, 0, 0, 0},      // kind -1: type 3, second node 4
  };
  const std::vector<std::vector<float>> reals = {{}, {1, 2, 3, 4, 5}, {}, {}};
  std::vector<std::int32_t> ints;
  std::vector<float> rl;
  load_block_words(with_changes(changes, reals), ints, rl);
  // One change of the parameter variation: node 3 (line 1, segment 2, local 1).
  const std::vector<std::int32_t> ibvar{1, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0};
  // The variation passes its five reals directly, without the padding to 11 that the load group
  // uses.
  const std::vector<float> rbvar{6, 7, 8, 9, 10};
  // Five changes, four from the group and one from the variation, take 10 integers and 7 reals
  // each. The fill of -9 makes entries that were not written visible.
  std::vector<std::int32_t> ib(50, -9);
  std::vector<double> rb(35, -9.0);
  // A nonzero start shows that INICHG itself sets the status to zero on success.
  int ierr = 5;
  INICHG(ints, rl, ibvar, rbvar, 1, ib, rb, m.keypar, m.linfem, m.iaseda, m.iasnc, m.mnpc,
         m.mpmnpc, kPrint, ierr);
  ASSERT_EQ(ierr, 0) << test::text(out.lines());
  const std::vector<std::int32_t> expect = {
      1,  2, 1, 0, 1, 1, 0, 0, 0, 0,  //
      1,  3, 2, 2, 0, 0, 0, 0, 0, 0,  //
      1,  5, 4, 0, 0, 0, 0, 0, 0, 0,  //
      1,  1, 3, 4, 2, 2, 2, 2, 2, 2,  //
      19, 3, 2, 1, 1, 1, 0, 0, 0, 0,
  };
  EXPECT_EQ(ib, expect);
  // The second change starts at real 1 * 7; its five values stand between a leading and a closing
  // zero.
  EXPECT_EQ(std::vector<double>(rb.begin() + 7, rb.begin() + 14),
            (std::vector<double>{0, 1, 2, 3, 4, 5, 0}));
  // The variation's change follows the group's four, so its reals start at 4 * 7 = 28.
  EXPECT_EQ(std::vector<double>(rb.begin() + 28, rb.begin() + 35),
            (std::vector<double>{0, 6, 7, 8, 9, 10, 0}));
  EXPECT_EQ(rb[0], -9.0);  // kind 0 sets no reals
}

TEST(Inichg, BadRecordsAreRefused) {
  struct Case {
    const char* name;
    std::vector<int> change;
    int nbvar;
  };
  // The line has two segments, so segment 3 does not exist. The last case has a valid record but
  // announces two variation changes while both variation arrays are empty.
  for (const Case& c : {Case{"node outside the line", {1, 3, 1, 0, 1, 0, 0, 0, 0, 0, 0}, 0},
                        Case{"unknown kind", {1, 1, 1, 2, 1, 0, 0, 0, 0, 0, 0}, 0},
                        Case{"second node outside the line", {1, 1, 1, -1, 1, 1, 9, 0, 0, 0, 0}, 0},
                        Case{"variation count without data", {1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0}, 2}}) {
    SCOPED_TRACE(c.name);
    UnitCapture out(kPrint);
    LineModel m;
    std::vector<std::int32_t> ints;
    std::vector<float> rl;
    // The single empty row of reals is needed because with_changes reads one row per change.
    load_block_words(with_changes({c.change}, {{}}), ints, rl);
    // Room for three records, the group's one and the two that the last case announces.
    std::vector<std::int32_t> ib(30, 0);
    std::vector<double> rb(21, 0.0);
    int ierr = 0;
    INICHG(ints, rl, {}, {}, c.nbvar, ib, rb, m.keypar, m.linfem, m.iaseda, m.iasnc, m.mnpc,
           m.mpmnpc, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_NE(test::text(out.lines()).find("INICHG"), std::string::npos) << test::text(out.lines());
  }
}

// Control data whose group 2 runs the given winches by the given lengths.
void winch_block(const std::vector<int>& winches, const std::vector<float>& lengths,
                 std::vector<std::int32_t>& ints, std::vector<float>& reals) {
  LoadSequence seq;
  const std::vector<int> disp{kLoadDisp};
  seq.add_plain_group(1, 10, 1e-5f, disp);
  seq.add_plain_group(3, 10, 1e-5f, std::vector<int>{});
  LoadGroupData& d = seq.groups[1];
  d.ints.insert(d.ints.end(), {kWinc, static_cast<int>(winches.size())});
  d.ints.insert(d.ints.end(), winches.begin(), winches.end());
  d.reals.insert(d.reals.end(), lengths.begin(), lengths.end());
  // Slots are indexed by load type less one and hold a 1-based group number, here the second
  // group, where the winch data were put.
  seq.slots[kWinc - 1] = 2;
  load_block_words(seq, ints, reals);
}

TEST(Rswinch, RunLengthsAndTheirTable) {
  UnitCapture out(kPrint);
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  // Winch 2 is listed before winch 1, so the checks below fail if lengths are stored in list order
  // instead of by winch number.
  winch_block({2, 1}, {-3.5f, 12.25f}, ints, reals);
  std::vector<double> rw(3 * 66, 0.0);
  // Each winch has 66 reals. Entry 33 starts nonzero so that its reset can be seen, also for winch
  // 3, which is not in the list.
  for (int w = 0; w < 3; ++w) rw[static_cast<std::size_t>(66 * w + 33)] = 4.0;
  int ierr = 5;
  RSWINCH(ints, reals, 2, 3, rw, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rw[31], 12.25);
  EXPECT_EQ(rw[66 + 31], -3.5);
  EXPECT_EQ(rw[132 + 31], 0.0);
  for (int w = 0; w < 3; ++w) EXPECT_EQ(rw[static_cast<std::size_t>(66 * w + 33)], 0.0);
  // The table runs through all three winches in number order, with a zero length for the one not
  // listed.
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"", "Specified winch run",
                                                   "-------------------", "",
                                                   "Winch          Run length",
                                                   " no               (L)",
                                                   "      1    12.25000",
                                                   "      2    -3.50000",
                                                   "      3     0.00000"}));
}

TEST(Rswinch, BadWinchNumbersStopTheRun) {
  struct Case {
    const char* name;
    std::vector<int> winches;
    int status;
    std::vector<std::string> block;
  };
  // Numbers below 1 give -1, numbers above the winch count -2 and a repeated number -3. Only the
  // second of these also prints the count.
  const std::vector<Case> cases = {
      {"negative", {-2}, -1,
       {"*** Winch run specification error ***", "    Illegal winch number to be run:      -2"}},
      {"zero", {0}, -1,
       {"*** Winch run specification error ***", "    Illegal winch number to be run:       0"}},
      {"above the count", {3}, -2,
       {"*** Winch run specification error ***", "    Illegal winch number to be run:       3",
        "    Number of winches is:                 2"}},
      {"twice", {1, 1}, -3,
       {"*** Winch run specification error ***", "    Multiple winch run of winch no:       1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitCapture out(kPrint);
    std::vector<std::int32_t> ints;
    std::vector<float> reals;
    winch_block(c.winches, std::vector<float>(c.winches.size(), 2.0f), ints, reals);
    std::vector<double> rw(2 * 66, 0.0);
    int ierr = 0;
    RSWINCH(ints, reals, 2, 2, rw, kPrint, ierr);
    EXPECT_EQ(ierr, c.status);
    const auto lines = out.lines();
    EXPECT_TRUE(test::contains_block(lines, c.block)) << test::text(lines);
    EXPECT_NE(test::text(lines).find("RSWINCH"), std::string::npos);
    // A refused list must not leave the heading of the run table in the print.
    EXPECT_EQ(test::text(lines).find("Specified winch run"), std::string::npos);
  }
}

}  // namespace
}  // namespace tendra::boundary_change_set_test
