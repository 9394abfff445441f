// Widening of bar matrices and vectors to six-dof nodes: the widened matrix
// applied to the widened displacement equals the bar matrix applied to the
// translations, for each node layout.
#include "fem/kernels/element_expansion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"
#include "fem/kernels/tests/kernel_test_support.h"

namespace tendra::element_expansion_test {
namespace {

using V = std::vector<double>;

TEST(Elexpa, WidenedMatrixActsOnTheTranslationsOfEachLayout) {
  struct Case {
    int ndof1, ndof2, nexp, p;  // p: first dof of node 2 (1-based)
  };
  std::mt19937 rng(11);
  for (const Case c : {Case{6, 6, 12, 7}, Case{6, 3, 9, 7}, Case{3, 6, 9, 4}}) {
    // An unsymmetric coupling block shows which block goes where.
    const V bar = test::random_values(36, rng);
    const V ev = test::random_values(6, rng);
    V em(144, 7.0), vec(12, 7.0);
    std::copy(bar.begin(), bar.end(), em.begin());
    std::copy(ev.begin(), ev.end(), vec.begin());
    int ierr = 3;
    ELEXPA(1, 1, c.ndof1, c.ndof2, c.nexp, em, vec, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const int n = c.nexp;
    const int map[6] = {1, 2, 3, c.p, c.p + 1, c.p + 2};
    for (int j = 0; j < 6; ++j) {
      for (int i = 0; i < 6; ++i) {
        const bool same_node = (i < 3) == (j < 3);
        const double want = same_node ? bar[i + 6 * j] : bar[(i < 3 ? i : j) + 6 * (i < 3 ? j : i)];
        EXPECT_EQ(em[(map[i] - 1) + n * (map[j] - 1)], want) << n << " " << i << " " << j;
      }
    }
    double total = 0.0;
    for (int i = 0; i < n * n; ++i) total += std::abs(em[i]);
    double expected = 0.0;
    for (int j = 0; j < 6; ++j) {
      for (int i = 0; i < 6; ++i) {
        const bool same_node = (i < 3) == (j < 3);
        expected +=
            std::abs(same_node ? bar[i + 6 * j] : bar[(i < 3 ? i : j) + 6 * (i < 3 ? j : i)]);
      }
    }
    EXPECT_DOUBLE_EQ(total, expected);  // nothing else is non-zero
    for (int i = 0; i < 6; ++i) EXPECT_EQ(vec[map[i] - 1], ev[i]);
    for (int i = 0; i < 12; ++i) {
      if (std::find(std::begin(map), std::end(map), i + 1) == std::end(map)) {
        EXPECT_EQ(vec[i], 0.0);
      }
    }
  }
}

TEST(Elexpa, VectorOnlyAndRefusedLayouts) {
  V em(144, 5.0), vec{1, 2, 3, 4, 5, 6, 9, 9, 9, 9, 9, 9};
  int ierr = 0;
  ELEXPA(2, 1, 6, 6, 12, em, vec, 0, ierr);
  EXPECT_EQ(vec, (V{1, 2, 3, 0, 0, 0, 4, 5, 6, 0, 0, 0}));
  EXPECT_EQ(em, V(144, 5.0));
  UnitCapture out(71);
  ELEXPA(1, 1, 3, 3, 6, em, vec, 71, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(em, V(144, 5.0));
  EXPECT_FALSE(out.lines().empty());
}

}  // namespace
}  // namespace tendra::element_expansion_test
