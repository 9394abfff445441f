#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "linalg/assembly.h"

namespace tendra {
namespace {

using IntVec = std::vector<std::int32_t>;

// An unconstrained element of three dofs added into a full skyline of four
// equations (column j holds rows 1..j, its diagonal at MSKY(j)): every
// entry of the upper triangle, each dof pair once, lands at the pair of
// its equations, whether the equations rise with the dofs (the column
// looked up once), skip a fixed dof or fall.
TEST(SkylineElementAssembly, UpperTriangleLandsAtTheEquationsOfItsDofs) {
  const IntVec msky{1, 3, 6, 10}, meqn{1, 2, 3, 4}, mpmceq{1}, mceq;
  const IntVec mpar = [] {
    IntVec p(50, 0);
    p[10] = 4;
    return p;
  }();
  // EM(i, j) = 10 i + j (1-based), by columns.
  std::vector<double> em(9);
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 3; ++i) em[(i - 1) + 3 * (j - 1)] = 10.0 * i + j;
  }
  const std::vector<IntVec> cases{{1, 2, 3}, {1, 3, 4}, {2, 0, 4}, {4, 2, 1}, {3, 1, 4}};
  for (const IntVec& eq : cases) {
    std::vector<double> sm(10, 0.5), sv(4, 0.0);
    add_matrix_by_equations(em, {}, mpar, meqn, mpmceq, mceq, msky, 3, 0, 0, 0, eq, sm, sv);
    std::vector<double> want(10, 0.5);
    for (int i = 0; i < 3; ++i) {
      for (int w = 0; w <= i; ++w) {
        if (eq[i] <= 0 || eq[w] <= 0) continue;
        const int r = std::min(eq[i], eq[w]), c = std::max(eq[i], eq[w]);
        want[msky[c - 1] - (c - r) - 1] += em[w + 3 * i];
      }
    }
    EXPECT_EQ(sm, want) << "equations " << eq[0] << " " << eq[1] << " " << eq[2];
    EXPECT_EQ(sv, std::vector<double>(4, 0.0));
  }
}

}  // namespace
}  // namespace tendra
