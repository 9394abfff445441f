/*
 * Checks how PRASS and PRASSX turn dof statuses and constraints into equation numbers and a
 * skyline profile, and how ELMEQN and MASTEQ read those numbers back. Model builds the pointer
 * arrays; constraints have to be added before prass or prassx runs, which fill meqn, msky and the
 * control words the tests inspect. A slave gets minus its constraint number instead of an
 * equation. Faulty input is reported through ASMERR, whose text and countdown of the status are
 * checked as well.
 */
#include "linalg/equation_numbering.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/equation_numbers.h"

namespace tendra::equation_numbering_test {
namespace {

constexpr int kUnit = 62;
using IntVec = std::vector<std::int32_t>;

// A small model: nodes, elements as node lists, dof statuses, constraints.
struct Model {
  // MPMCEQ begins with 1 so that constraint i occupies entries MPMCEQ(i) to MPMCEQ(i+1) - 1 of
  // MCEQDF, slave first.
  IntVec mpar = IntVec(50, 0), madof, mpmnpc, melnod, msc, mpmceq{1}, mceqdf, mnodex, meqn, msky;
  IntVec work = IntVec(1000, 0);

  Model(const IntVec& dofs_per_node, const std::vector<IntVec>& elements, IntVec status) {
    const int nnodes = static_cast<int>(dofs_per_node.size());
    madof.push_back(1);
    // A running sum: four nodes of two dofs give 1, 3, 5, 7, 9, so the last entry minus one is the
    // number of dofs.
    for (int d : dofs_per_node) madof.push_back(madof.back() + d);
    mpmnpc.push_back(1);
    for (const IntVec& e : elements) {
      melnod.insert(melnod.end(), e.begin(), e.end());
      mpmnpc.push_back(static_cast<int>(melnod.size()) + 1);
    }
    msc = std::move(status);
    mnodex.resize(nnodes);
    // External numbers 101, 102 and so on differ from the internal ones, so a message shows which
    // of the two it prints.
    for (int i = 0; i < nnodes; ++i) mnodex[i] = 100 + i + 1;
    mpar[0] = nnodes;
    mpar[1] = static_cast<int>(elements.size());
    mpar[2] = madof.back() - 1;
    // The filler 99 makes an entry that the numbering fails to write stand out.
    meqn.assign(mpar[2], 99);
    msky.assign(mpar[2], 0);
  }
  void constrain(int slave, const IntVec& masters) {
    mceqdf.push_back(slave);
    mceqdf.insert(mceqdf.end(), masters.begin(), masters.end());
    mpmceq.push_back(static_cast<int>(mceqdf.size()) + 1);
    mpar[6] = static_cast<int>(mpmceq.size()) - 1;
  }
  int prass(int lpu = 0) {
    // Starting from 5 shows that PRASS resets the status: the tests expect 0 or a count below
    // zero.
    int ierr = 5;
    PRASS(madof, mpmnpc, melnod, msc, mpmceq, mceqdf, lpu, mpar, work, meqn, msky, ierr);
    return ierr;
  }
  int prassx(const IntVec& mnnn, int lpu = 0) {
    int ierr = 5;
    PRASSX(madof, mnodex, mpmnpc, melnod, msc, mpmceq, mceqdf, mnnn, lpu, mpar, work, meqn, msky,
           ierr);
    return ierr;
  }
  // The array has one word per dof, but the profile covers the first NEQ words.
  IntVec profile() const { return IntVec(msky.begin(), msky.begin() + mpar[10]); }
};

// Four nodes of two dofs in a chain; node 1 fixed, statuses 1 and 2 mixed.
Model mixed_chain() {
  return Model({2, 2, 2, 2}, {{1, 2}, {2, 3}, {3, 4}}, {0, 0, 1, 2, 1, 1, 2, 1});
}

TEST(Prass, NumbersStatusOneBeforeStatusTwoAndBuildsTheProfile) {
  Model m = mixed_chain();
  ASSERT_EQ(m.prass(), 0);
  // The status 1 dofs 3, 5, 6 and 8 take equations 1 to 4, then dofs 4 and 7 take 5 and 6.
  EXPECT_EQ(m.meqn, (IntVec{0, 0, 1, 5, 2, 3, 6, 4}));
  // Each step is a column height. Column 4 reaches up to equation 2 through element (3, 4), giving
  // 6 + 3 = 9; column 5 reaches equation 1, giving 9 + 5 = 14.
  EXPECT_EQ(m.profile(), (IntVec{1, 3, 6, 9, 14, 19}));
  // words 4..16: status counts, NEQ, MSKY(NEQ), largest status-1 column (3
  // high, at node 3), MELNOD and MCEQDF lengths.
  EXPECT_EQ(IntVec(m.mpar.begin() + 3, m.mpar.begin() + 16),
            (IntVec{4, 2, 2, 0, 2, 0, 0, 6, 19, 3, 3, 6, 0}));
}

TEST(Prassx, NumbersNodesInTheirNewOrder) {
  Model m = mixed_chain();
  ASSERT_EQ(m.prassx({4, 3, 2, 1}), 0);
  // Node 4 now comes first, so its status 1 dof 8 gets equation 1, while dof 3 of node 2 drops to
  // equation 4.
  EXPECT_EQ(m.meqn, (IntVec{0, 0, 4, 6, 2, 3, 5, 1}));
  EXPECT_EQ(m.profile(), (IntVec{1, 3, 6, 9, 14, 19}));
  EXPECT_EQ(m.mpar[12], 3);
  // Columns 3 and 4 are both 3 high; the node recorded is that of the first, node 3.
  EXPECT_EQ(m.mpar[13], 3);
}

TEST(Prass, SlaveWithMastersRaisesTheElementColumnsToTheLowestMaster) {
  // dof 3 = u(1): element (3, 4) must reach up to equation 1.
  Model m({1, 1, 1, 1}, {{1, 2}, {3, 4}}, {1, 1, 0, 1});
  m.constrain(3, {1});
  ASSERT_EQ(m.prass(), 0);
  EXPECT_EQ(m.meqn, (IntVec{1, 2, -1, 3}));
  // Through the slave, element (3, 4) couples equation 3 with equation 1, so column 3 is 3 high
  // and ends at 3 + 3 = 6.
  EXPECT_EQ(m.profile(), (IntVec{1, 3, 6}));
  EXPECT_EQ(m.mpar[9], 1);   // with masters
  EXPECT_EQ(m.mpar[8], 0);   // without
  EXPECT_EQ(m.mpar[15], 2);  // MCEQDF length
  EXPECT_EQ(m.mpar[7], 0);   // specified dofs: the one status-0 dof is a slave

  Model free({1, 1, 1, 1}, {{1, 2}, {3, 4}}, {1, 1, 1, 1});
  ASSERT_EQ(free.prass(), 0);
  // Without the constraint, column 3 is 1 high and column 4 is 2 high, which gives 4 and 6.
  EXPECT_EQ(free.profile(), (IntVec{1, 3, 4, 6}));
}

TEST(Prass, MasterLimitDiffersBetweenTheTwoNumberings) {
  // Slave dof 1 with 300 masters: PRASS takes at most 299, PRASSX 300.
  const int n = 302;
  IntVec status(n, 1);
  status[0] = 0;
  IntVec masters(300);
  std::iota(masters.begin(), masters.end(), 2);
  Model m(IntVec(n, 1), {{1, 2}}, status);
  m.constrain(1, masters);
  EXPECT_EQ(m.prass(), -1);
  IntVec identity(n);
  std::iota(identity.begin(), identity.end(), 1);
  // Runs on the same arrays that PRASS has just refused.
  EXPECT_EQ(m.prassx(identity), 0);
  EXPECT_EQ(m.meqn[0], -1);
}

TEST(Prass, ConsistencyErrorsAreReportedThroughAsmerr) {
  UnitCapture out(kUnit);
  {
    Model m = mixed_chain();
    // MPAR still says 8 dofs, so the two counts disagree.
    m.madof.back() = 8;  // claims 7 dofs
    EXPECT_EQ(m.prass(kUnit), -1);
  }
  {
    Model m = mixed_chain();
    m.msc[2] = 3;
    m.msc[5] = -1;
    EXPECT_EQ(m.prass(kUnit), -2);  // both statuses reported
  }
  {
    Model m = mixed_chain();
    m.constrain(3, {});  // slave of status 1
    EXPECT_EQ(m.prass(kUnit), -1);
  }
  {
    Model m = mixed_chain();
    m.constrain(1, {2});  // master of status 0
    EXPECT_EQ(m.prassx({1, 2, 3, 4}, kUnit), -1);
  }
  {
    Model m = mixed_chain();
    m.constrain(1, {99});  // no such dof: reported like a specified master
    // With LPU 0 this failure adds no text, so the expected lines end with the PRASSX report.
    EXPECT_EQ(m.prass(0), -1);
  }
  const auto lines = out.lines();
  const std::string head = " *** ERROR return from a VEKTA library routine";
  const std::string by_prass = "     Detected by subroutine PRASS, directly or indirectly";
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "",       "",
                "",       head,
                "",       "     Illegal or inconsistent no. of  d o f s (=       7 )",
                "",       by_prass,  //
                "",       "",
                "",       head,
                "",       "     Illegal status code encountered for  d o f  no.       3",
                "",       by_prass,  //
                "",       "",
                "",       head,
                "",       "     Illegal status code encountered for  d o f  no.       6",
                "",       by_prass,  //
                "",       "",
                "",       head,
                "",       "     D o f  no.       3 is constrained but not specified (in MSC)",
                "",
                by_prass,  //
                "",       "",
                "",       head,
                "",       "     D o f  no.  1 of node     101 is coupled to a specified  d o f",
                "",       "     Detected by subroutine PRASSX, directly or indirectly"}));
}

TEST(Prassx, NewNumbersMustFormAPermutation) {
  struct Case {
    IntVec mnnn;
    int code;
  };
  // The first list gives number 2 to two nodes; the second gives number 9 in a model of four
  // nodes. The code only selects which text to compare.
  for (const Case& c : {Case{{1, 2, 2, 4}, 29}, Case{{1, 2, 9, 4}, 28}}) {
    UnitCapture out(kUnit);
    Model m = mixed_chain();
    EXPECT_EQ(m.prassx(c.mnnn, kUnit), -1);
    const auto lines = out.lines();
    ASSERT_GE(lines.size(), 6u);
    if (c.code == 28) {
      EXPECT_EQ(lines[5], "     Active node     103 has been assigned to an internal");
      EXPECT_EQ(lines[6], "     number (=       9 ) which is too large");
    } else {
      EXPECT_EQ(lines[5], "     Control matrix MNNN (new node numbers) appears");
    }
  }
}

TEST(Elmeqn, GathersEquationsAndCountsSlaves) {
  Model m({1, 1, 1, 1}, {{1, 2, 3, 4}}, {1, 0, 0, 1});
  m.constrain(2, {1});
  m.constrain(3, {});
  ASSERT_EQ(m.prass(), 0);
  IntVec meleq(3, 0);
  int nedof = 0, nmast = 0, npres = 0;
  // MEQN is 1, -1, -2, 2. The nodes are listed backwards, so the values come out as 2, -2, -1, 1,
  // and the last one finds no room.
  ELMEQN(m.madof, IntVec{4, 3, 2, 1}, m.mpmceq, m.meqn, 4, meleq, nedof, nmast, npres);
  EXPECT_EQ(nedof, 4);  // counted past the end of MELEQ, which keeps its three words
  EXPECT_EQ(meleq, (IntVec{2, -2, -1}));
  // Dof 2 has a master and dof 3 has none, so each of the two counters is 1.
  EXPECT_EQ(nmast, 1);
  EXPECT_EQ(npres, 1);

  IntVec list(4, 0);
  int count = -1;
  // The argument before the list is the constraint number, which is the MEQN value of the slave
  // with its sign removed.
  MASTEQ(m.mpmceq, m.mceqdf, m.meqn, 1, list, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(list[0], 1);
  MASTEQ(m.mpmceq, m.mceqdf, m.meqn, 2, list, count);
  EXPECT_EQ(count, 0);
}

TEST(Asmerr, PrintsTheCodeTextAndAlwaysLowersTheStatus) {
  int ierr = 0;
  ASMERR(11, 1, 0, 0, ierr);  // nothing printed
  EXPECT_EQ(ierr, -1);
  UnitCapture out(kUnit);
  ASMERR(22, 4, 1234, kUnit, ierr);
  // For this code the first number is the element and the second the value of NSV.
  ASMERR(17, 12, 3, kUnit, ierr);
  // Code 19 yields just the heading in the expected lines, with no text after it.
  ASMERR(19, 0, 0, kUnit, ierr);
  ASMERR(12, 77, 0, kUnit, ierr);
  // Five calls, the silent one included, each lower the status by one from 0.
  EXPECT_EQ(ierr, -5);
  const std::string head = " *** ERROR return from a VEKTA library routine";
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "",
                "",
                "",
                head,
                "",
                "     D o f  no.  4 of node    1234 is coupled to too many master  d o f s",
                "",
                "     Detected by subroutine PRASSX, directly or indirectly",  //
                "",
                "",
                "",
                head,
                "",
                "     Incorrect value of argument NSV (=       3)",
                "     when calling  ADDEM  for element       12",  //
                "",
                "",
                "",
                head,  //
                "",
                "",
                "",
                head,
                "",
                "     Inconsistent control information encountered",
                "     during assembly of element no.      77",
                "",
                "     Detected by subroutine ADDEV"}));
}

}  // namespace
}  // namespace tendra::equation_numbering_test
