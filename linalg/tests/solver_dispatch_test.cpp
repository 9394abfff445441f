/*
 * Drives the solver dispatcher through its three stages: MPRASS sets up the equation numbering and
 * the matrix structure, MADDEM adds element matrices into that structure, and MSOLVE factorises
 * and solves. The order matters, because assembly takes the matrix size and equation numbers from
 * the set-up, and a solve replaces the matrix by its factor. Beam and spring lines with
 * closed-form answers supply the reference values. The dispatcher remembers settings between
 * calls, so the fixture resets it around each test.
 */
#include "linalg/solver_dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/solver_codes.h"
#include "linalg/tests/beam_line_model.h"

namespace tendra::solver_dispatch_test {
namespace {

constexpr int kUnit = 66;
using IntVec = std::vector<std::int32_t>;
using test::AssembledLine;
using test::BeamSection;
using test::LineModel;

// The reset on both sides keeps a solver code chosen in one test from affecting the next, and
// leaves nothing behind for tests outside this fixture.
class SolverDispatch : public ::testing::Test {
 protected:
  void SetUp() override { reset_solver_dispatch_state(); }
  void TearDown() override { reset_solver_dispatch_state(); }
};

// The -1 defaults are marks for outputs that MSOLVE did not write; a real equation number or pivot
// count is not negative.
struct Solution {
  int ierr = 0, neqerr = -1, nneg = -1;
  double ratio = 0, detlog = 0;
};

// sm and b are changed in place: afterwards sm holds the factor, which a later call with flag 4
// can use again, and b the solution.
Solution solve(int isolvr, int iflag, IntVec& mstruc, std::vector<double>& sm,
               std::vector<double>& b, int neq, int nrhs = 1, int lpu = 0) {
  Solution s;
  std::vector<double> rwork;
  MSOLVE(isolvr, iflag, mstruc, s.neqerr, sm, b, rwork, 1e-12, neq, neq, nrhs, s.nneg, s.ratio,
         s.detlog, lpu, s.ierr);
  return s;
}

// A clamped line of beam elements under an end load P in every direction
// gives beam theory's tip displacements and rotations.
TEST_F(SolverDispatch, CantileverTipLoadsMatchBeamTheoryInAnyNodeOrder) {
  const BeamSection s;
  const int n = 21;
  const double length = 12.0, p = 1000.0;
  const std::vector<int> shuffled = test::shuffled_numbers(n, 2);
  const std::array<double, 6> expected = test::cantilever_tip_response(s, length, p);
  struct Case {
    int isolvr;
    bool shuffle;
  };
  // The shuffled line is solved both with renumbering (-1) and without it (1); the node order may
  // change the profile but not the displacements.
  for (const Case& c : {Case{1, false}, Case{-1, true}, Case{1, true}}) {
    LineModel m = test::make_line(n, length, c.shuffle ? shuffled : std::vector<int>{});
    m.set_status(0, {0, 1, 2, 3, 4, 5}, 0);
    AssembledLine a = test::assemble_line(m, s, c.isolvr);
    ASSERT_EQ(a.ierr, 0);
    // The six load cases are columns of length neq, one after another. Equation numbers are
    // 1-based, hence the -1 in each index.
    std::vector<double> b(a.neq * 6, 0.0);  // one load case per direction
    for (int d = 0; d < 6; ++d) b[d * a.neq + m.equation(n - 1, d) - 1] = p;
    // The code is 1 even where the set-up used -1: the negative code only asks MPRASS to renumber,
    // and MSOLVE rejects it.
    const Solution r = solve(1, 3, a.mstruc, a.k, b, a.neq, 6);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(r.nneg, 0);
    for (int d = 0; d < 6; ++d) {
      // Comparing the quotient with 1 gives displacements and rotations, which differ in size, the
      // same relative tolerance.
      EXPECT_NEAR(b[d * a.neq + m.equation(n - 1, d) - 1] / expected[d], 1.0, 1e-9)
          << "solver " << c.isolvr << " direction " << d;
    }
  }
}

TEST_F(SolverDispatch, RenumberingShrinksTheProfileOfAShuffledLine) {
  const int n = 60;
  const std::vector<int> shuffled = test::shuffled_numbers(n, 4);
  LineModel natural = test::make_line(n, 10.0);
  LineModel plain = test::make_line(n, 10.0, shuffled);
  LineModel renumbered = test::make_line(n, 10.0, shuffled);
  const BeamSection s;
  ASSERT_EQ(test::assemble_line(natural, s, 1).ierr, 0);
  ASSERT_EQ(test::assemble_line(plain, s, 1).ierr, 0);
  UnitCapture out(kUnit);
  ASSERT_EQ(test::assemble_line(renumbered, s, -1, kUnit).ierr, 0);
  // mpar[11] is the number of stored matrix terms, the size with which the spring line below
  // allocates its matrix.
  EXPECT_EQ(renumbered.mpar[11], natural.mpar[11]);  // the banded profile back
  EXPECT_GT(plain.mpar[11], 5 * natural.mpar[11]);
  const auto lines = out.lines();
  // Guards the size() - 2 below, which would wrap around for fewer than two lines.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back().rfind("    > New PROFILE Length is ", 0), 0u);
  EXPECT_EQ(lines.back().substr(lines.back().size() - 12), "% of the Old");
}

// -u'' = 1 on n interior nodes of single-dof springs: K = tridiag(-1, 2, -1),
// u(i) = i (n + 1 - i) / 2, det K = n + 1, pivots (k + 1) / k.
struct SpringLine {
  IntVec mpar = IntVec(50, 0), madof, mpmnpc{1}, melnod, msc, mpmceq{1}, mceqdf, mnodex, meqn;
  // The n unknowns sit between two fixed end nodes. For n = 25 there are 27 nodes and 26 two-node
  // elements.
  explicit SpringLine(int n) {
    const int nodes = n + 2;
    for (int i = 1; i <= nodes + 1; ++i) madof.push_back(i);
    for (int e = 1; e < nodes; ++e) {
      melnod.push_back(e);
      melnod.push_back(e + 1);
      mpmnpc.push_back(static_cast<int>(melnod.size()) + 1);
    }
    msc.assign(nodes, 1);
    // Status 0 fixes the end dofs, so they receive no equation and n equations remain.
    msc.front() = msc.back() = 0;
    for (int i = 1; i <= nodes; ++i) mnodex.push_back(i);
    meqn.assign(nodes, 0);
    mpar[0] = nodes, mpar[1] = nodes - 1, mpar[2] = nodes;
  }
  // Has to run before assemble, since it fills meqn, mpar and mstruc. lstruc goes in as the space
  // available and comes back as the length used.
  int mprass(int isolvr, IntVec& mstruc, int& lstruc, int lpu = 0) {
    int ierr = 0;
    MPRASS(isolvr, mstruc, lstruc, mnodex, madof, mpmnpc, melnod, msc, mpmceq, mceqdf, mpar, meqn,
           lpu, ierr);
    return ierr;
  }
  std::vector<double> assemble(IntVec& mstruc, double shift = 0.0) {
    std::vector<double> sm(mpar[11], 0.0), none;
    // Half of the shift is taken from each end of the element. An interior node belongs to two
    // elements, so its diagonal becomes 2 - shift.
    const std::vector<double> em = {1 - shift / 2, -1, -1, 1 - shift / 2};
    for (int e = 1; e <= mpar[1]; ++e) {
      int ierr = 0;
      MADDEM(kSolverSkyline, em, {}, mpar, madof, meqn, mpmnpc, melnod, mpmceq, mceqdf, mstruc, e,
             2, 0, 0, sm, none, ierr);
    }
    return sm;
  }
};

TEST_F(SolverDispatch, SpringLineSolutionDeterminantAndPivotSpread) {
  const int n = 25;
  SpringLine line(n);
  IntVec mstruc(n + 2);
  int lstruc = n + 2;
  ASSERT_EQ(line.mprass(1, mstruc, lstruc), 0);
  // Space for all 27 dofs is offered, but only one pointer for each of the 25 equations is kept.
  EXPECT_EQ(lstruc, n);
  std::vector<double> sm = line.assemble(mstruc);
  // Kept because the solve below overwrites sm, and the unfactored matrix is needed again for the
  // split solution.
  const std::vector<double> k0 = sm;
  std::vector<double> b(n, 1.0);
  const Solution r = solve(1, 3, mstruc, sm, b, n);
  ASSERT_EQ(r.ierr, 0);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(b[i - 1], i * (n + 1.0 - i) / 2, 1e-11);
  EXPECT_NEAR(r.detlog, std::log10(n + 1.0), 1e-13);
  // The pivots (k + 1) / k fall from 2 to 26/25, so the smallest over the largest is 26/50 = 0.52.
  EXPECT_NEAR(r.ratio, (n + 1.0) / (2.0 * n), 1e-14);

  // A second right-hand side with the same factor.
  std::vector<double> b2(n, 2.0);
  ASSERT_EQ(solve(1, 4, mstruc, sm, b2, n).ierr, 0);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(b2[i - 1], i * (n + 1.0 - i), 1e-11);
  // Factorise first, solve later: the same as the complete solution.
  std::vector<double> sm2 = k0, b3(n, 1.0), none;
  // Flag 1 takes no right-hand side, so an empty vector is passed.
  ASSERT_EQ(solve(1, 1, mstruc, sm2, none, n).ierr, 0);
  ASSERT_EQ(solve(1, 4, mstruc, sm2, b3, n).ierr, 0);
  EXPECT_EQ(b3, b);
}

TEST_F(SolverDispatch, NegativePivotsCountTheEigenvaluesBelowTheShift) {
  // Eigenvalues of tridiag(-1, 2, -1): 2 - 2 cos(k pi / (n + 1)).
  const int n = 30;
  SpringLine line(n);
  IntVec mstruc(n + 2);
  int lstruc = n + 2;
  ASSERT_EQ(line.mprass(1, mstruc, lstruc), 0);
  for (double shift : {0.05, 0.7, 1.9, 3.3, 4.2}) {
    // Each interior node sits in two elements, each shifted by half.
    std::vector<double> sm = line.assemble(mstruc, shift), none;
    const Solution r = solve(1, 1, mstruc, sm, none, n);
    ASSERT_EQ(r.ierr, 0) << shift;
    int below = 0;
    // The comparison adds 1 or 0. All eigenvalues lie below 4, so the shift 4.2 has to count all
    // 30.
    for (int k = 1; k <= n; ++k) below += 2 - 2 * std::cos(k * M_PI / (n + 1)) < shift;
    EXPECT_EQ(r.nneg, below) << shift;
  }
}

TEST_F(SolverDispatch, ZeroPivotReportsTheEquation) {
  IntVec msky(10);
  std::iota(msky.begin(), msky.end(), 1);
  std::vector<double> sm(10, 1.0), b(10, 1.0);
  // With pointers 1 to 10 the matrix is diagonal, and index 6 is the pivot of equation 7.
  sm[6] = 0.0;
  UnitCapture out(kUnit);
  const Solution r = solve(1, 3, msky, sm, b, 10, 1, kUnit);
  EXPECT_EQ(r.ierr, -3);
  EXPECT_EQ(r.neqerr, 7);
  EXPECT_EQ(r.nneg, -1);  // not written
  const auto lines = out.lines();
  // The report of the skyline solver comes first, and MSOLVE adds its own message after it.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[5], "     ZERO PIVOT ELEMENT IN EQUATION     7");
  EXPECT_EQ(lines[7], "  *** ERROR IN MSOLVE ***");
}

TEST_F(SolverDispatch, IllegalFlagsAndSolversAreRejected) {
  IntVec msky = {1};
  std::vector<double> sm = {4.0}, b = {8.0};
  UnitCapture out(kUnit);
  // Solver code 0 with a legal flag is accepted and does nothing: b stays as it is and no line is
  // printed.
  Solution r = solve(0, 3, msky, sm, b, 1, 1, kUnit);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(b[0], 8.0);
  // The flag is judged even for solver 0, and the message names the flag, not the solver.
  r = solve(0, 7, msky, sm, b, 1, 1, kUnit);
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(r.neqerr, 0);
  r = solve(3, 3, msky, sm, b, 1, 1, kUnit);
  EXPECT_EQ(r.ierr, -1);
  r = solve(-1, 3, msky, sm, b, 1, 1, kUnit);
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(b[0], 8.0);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "", "  *** ERROR IN MSOLVE ***", "", "  *** ILLEGAL IFLAG   :          7", "",
                "  *** ERROR IN MSOLVE ***", "", "  *** ILLEGAL SOLVER  :          3", "",
                "  *** ERROR IN MSOLVE ***", "", "  *** ILLEGAL SOLVER  :         -1"}));
}

TEST_F(SolverDispatch, SetUpChecksSpaceAndElementSize) {
  const int n = 8;
  SpringLine line(n);
  IntVec mstruc(100, 0);
  UnitCapture out(kUnit);
  int lstruc = n + 2;  // NDOF
  EXPECT_EQ(line.mprass(1, mstruc, lstruc, kUnit), 0);
  lstruc = n + 1;
  // The 77s make any write to meqn visible. With 9 places for 10 dofs the set-up has to fail
  // before it assigns equation numbers.
  line.meqn.assign(n + 2, 77);
  EXPECT_EQ(line.mprass(1, mstruc, lstruc, kUnit), -1);
  EXPECT_EQ(line.meqn, IntVec(n + 2, 77));  // failed before any numbering
  lstruc = 100;
  EXPECT_EQ(line.mprass(0, mstruc, lstruc, kUnit), -1);
  EXPECT_EQ(line.mprass(3, mstruc, lstruc, kUnit), -1);

  // One element of 1001 dofs: rejected for every solver code.
  SpringLine big(1001);
  // The spring elements are replaced by a single element on 1001 of the 1003 nodes, one more dof
  // than the 1000 the report gives as available.
  big.melnod.clear();
  big.mpmnpc = {1};
  for (int i = 1; i <= 1001; ++i) big.melnod.push_back(i);
  big.mpmnpc.push_back(1002);
  big.mpar[1] = 1;
  for (int isolvr : {1, kSolverSparse}) {
    // Set again in each round because MPRASS may change it.
    lstruc = 100;
    EXPECT_EQ(big.mprass(isolvr, mstruc, lstruc, kUnit), -1);
    // The size of the largest element is recorded in mpar even though the set-up is rejected.
    EXPECT_EQ(big.mpar[19], 1001);
  }
  const std::vector<std::string> header = {"", "  *** ERROR IN MPRASS ***", "",
                                           "  *** Scratch space exceeded  ****"};
  // The reports are expected in the order of the failing calls. The first call, with just enough
  // space, adds nothing.
  std::vector<std::string> expected = header;
  expected.insert(expected.end(), {"      Solver                    :          1",
                                   "      Available space           :          9"});
  expected.insert(expected.end(),
                  {"", "  *** ERROR IN MPRASS ***", "", "  *** ILLEGAL SOLVER  :          0"});
  expected.insert(expected.end(),
                  {"", "  *** ERROR IN MPRASS ***", "", "  *** ILLEGAL SOLVER  :          3"});
  for (int isolvr : {1, 2}) {
    expected.insert(expected.end(), header.begin(), header.end());
    expected.push_back("      Solver                    :          " + std::to_string(isolvr));
    expected.push_back("      Required scratch space    :       1001");
    expected.push_back("      Available space           :       1000");
  }
  EXPECT_EQ(out.lines(), expected);
}

TEST_F(SolverDispatch, RenumberingSwitchFollowsTheLastSkylineCode) {
  const int n = 6;
  SpringLine line(n);
  IntVec mstruc(3000, 0);
  UnitCapture out(kUnit);
  auto renumbered = [&](int isolvr) {
    // The captured lines accumulate over all calls, so only those added after this point tell
    // whether the current call renumbered.
    const std::size_t before = out.lines().size();
    int lstruc = 3000;
    line.mprass(isolvr, mstruc, lstruc, kUnit);
    const auto lines = out.lines();
    return std::any_of(lines.begin() + before, lines.end(), [](const std::string& l) {
      return l.find("New PROFILE Length") != std::string::npos;
    });
  };
  EXPECT_TRUE(renumbered(-1));
  EXPECT_FALSE(renumbered(2));
  // Code 1 must switch off the renumbering that an earlier -1 turned on, even with a call for
  // another solver in between.
  EXPECT_FALSE(renumbered(1));
  EXPECT_TRUE(renumbered(-1));
}

}  // namespace
}  // namespace tendra::solver_dispatch_test
