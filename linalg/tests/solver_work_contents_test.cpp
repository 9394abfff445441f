// The solver set-up and the solution write every word of MSTRUC and RWORK
// before they read it: whatever the arrays held before (a caller's work
// array reused, or memory fresh from the allocator, which the benchmark
// leaves uninitialised as CHOLMOD's side does), the equation numbers, the
// factor and the solution come out the same to the bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "linalg/tests/sparse_test_support.h"

namespace tendra::solver_work_contents_test {
namespace {

using test::DofSolution;
using test::StructureModel;
using test::WorkFill;

// A line whose dof 3 of node 4 follows two masters and whose dof 2 of node 6
// is prescribed by a constraint without masters: the paths of the set-up
// for slaves and for master SPR nodes.
StructureModel constrained_line() {
  StructureModel m = test::line_model(8);
  const int slave = 6 * 3 + 3, fixed = 6 * 5 + 2;
  for (int d : {slave, fixed}) m.msc[d - 1] = 0;
  m.mceqdf = {slave, 6 * 2 + 3, 6 * 4 + 3, fixed};
  m.tceq = {0.0, 0.5, 0.5, 1e-3};
  m.mpmceq = {1, 4, 5};
  m.finish();
  return m;
}

TEST(SolverWorkContents, SetUpAndSolutionDoNotDependOnWhatTheArraysHeld) {
  const StructureModel models[] = {test::line_model(30), test::star_model(5),
                                   test::pipe_in_pipe_model(10), test::grid_model(5),
                                   constrained_line()};
  const WorkFill fills[] = {{-1, -1.0},
                            {std::numeric_limits<std::int32_t>::max(), 1e300},
                            {12345, std::numeric_limits<double>::quiet_NaN()}};
  // Factorised and solved in one call, or factorised and then solved.
  const std::vector<std::vector<int>> passes = {{3}, {1, 4}};
  for (const StructureModel& m : models) {
    const std::vector<double> f = m.dof_loads();
    for (int solver : {kSolverSkyline, kSolverSkylineRenumbered, kSolverSparse}) {
      for (const std::vector<int>& iflags : passes) {
        const DofSolution clean = test::solve_model(m, solver, f, 0.0, 1e-12, 0, iflags);
        ASSERT_EQ(clean.ierr, 0) << m.name << " solver " << solver;
        for (const WorkFill& fill : fills) {
          const DofSolution s = test::solve_model(m, solver, f, 0.0, 1e-12, 0, iflags, fill);
          ASSERT_EQ(s.ierr, 0) << m.name << " solver " << solver << " fill " << fill.word;
          EXPECT_EQ(s.meqn, clean.meqn) << m.name << " solver " << solver << " fill " << fill.word;
          EXPECT_EQ(s.sm, clean.sm) << m.name << " solver " << solver << " fill " << fill.word;
          EXPECT_EQ(s.u, clean.u) << m.name << " solver " << solver << " fill " << fill.word;
          EXPECT_EQ(s.nneg, clean.nneg);
          EXPECT_EQ(s.detlog, clean.detlog);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tendra::solver_work_contents_test
