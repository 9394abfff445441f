// The sparse solver writes every word of its set-up room (MSTRUC) and of its
// real work (RWORK) before it reads it: a solution from arrays left full of
// other values is the one from zeroed arrays, bit for bit, in the set-up and
// factorisation and in the later solutions by the factor. A caller may
// allocate them without filling them, as CHOLMOD allocates its own.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "linalg/tests/sparse_test_support.h"

namespace tendra::sparse_unfilled_work_test {
namespace {

using test::DofSolution;
using test::StructureModel;

struct ModelCase {
  const char* label;
  StructureModel model;
};

TEST(SparseUnfilledWork, ArraysFullOfOtherValuesGiveTheSolutionOfZeroedOnes) {
  const ModelCase models[] = {{"line", test::line_model(21)},
                              {"star", test::star_model(6)},
                              {"pipe_in_pipe", test::pipe_in_pipe_model(12)},
                              {"grid", test::grid_model(6)}};
  const test::WorkFill fills[] = {{0x5a5a5a5a, std::nan("")}, {-1, -1.0e300}, {1, 1.0}};
  // IFLAG 3 factorises and solves; 1 factorises and 4 solves by the factor.
  const std::vector<std::vector<int>> passes = {{3}, {1, 4}};
  for (const ModelCase& c : models) {
    for (const std::vector<int>& iflags : passes) {
      const DofSolution zeroed = test::solve_model(c.model, kSolverSparse, c.model.dof_loads(),
                                                   0.0, 1e-12, 0, iflags);
      ASSERT_EQ(zeroed.ierr, 0) << c.label;
      for (const test::WorkFill& fill : fills) {
        const DofSolution filled = test::solve_model(c.model, kSolverSparse, c.model.dof_loads(),
                                                     0.0, 1e-12, 0, iflags, fill);
        ASSERT_EQ(filled.ierr, 0) << c.label << " fill " << fill.ints;
        EXPECT_EQ(filled.u, zeroed.u) << c.label << " fill " << fill.ints;
        EXPECT_EQ(filled.nneg, zeroed.nneg) << c.label;
      }
    }
  }
}

}  // namespace
}  // namespace tendra::sparse_unfilled_work_test
