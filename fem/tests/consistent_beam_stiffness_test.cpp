// The stiffness that beams give the matrices whose eigenvalues or linear
// response are the result (BEAM with ICONS 1, CORTRA with IGIVEN 2): in the
// current frame, the Euler-Bernoulli matrix with the consistent geometric
// stiffness of the axial force (6/5 P/L, P/10, 2 P L/15, -P L/30) in place
// of the string stiffness P/L of the Newton tangent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fem/beam_element.h"

namespace tendra::consistent_beam_stiffness_test {
namespace {

using V = std::vector<double>;

constexpr int at(int i, int j) {
  return (i - 1) + 12 * (j - 1);
}

constexpr double kL = 4.0, kEA = 2.0e4, kEIy = 300.0, kEIz = 500.0, kGJ = 150.0;

// Local dofs u, v, w, rx, ry, rz of end 1, then of end 2; rotation ry = -w'.
V textbook(double P) {
  V k(144, 0.0);
  const auto set = [&](int i, int j, double v) { k[at(i, j)] = k[at(j, i)] = v; };
  const double L = kL, L2 = L * L, L3 = L2 * L;
  set(1, 1, kEA / L), set(7, 7, kEA / L), set(1, 7, -kEA / L);
  set(4, 4, kGJ / L), set(10, 10, kGJ / L), set(4, 10, -kGJ / L);
  for (const int plane : {0, 1}) {
    const double ei = plane == 0 ? kEIz : kEIy, s = plane == 0 ? 1.0 : -1.0;
    const int v1 = plane == 0 ? 2 : 3, r1 = plane == 0 ? 6 : 5, v2 = v1 + 6, r2 = r1 + 6;
    set(v1, v1, 12 * ei / L3 + 1.2 * P / L), set(v2, v2, 12 * ei / L3 + 1.2 * P / L);
    set(v1, v2, -12 * ei / L3 - 1.2 * P / L);
    set(v1, r1, s * (6 * ei / L2 + P / 10)), set(v1, r2, s * (6 * ei / L2 + P / 10));
    set(r1, v2, -s * (6 * ei / L2 + P / 10)), set(v2, r2, -s * (6 * ei / L2 + P / 10));
    set(r1, r1, 4 * ei / L + 2 * P * L / 15), set(r2, r2, 4 * ei / L + 2 * P * L / 15);
    set(r1, r2, 2 * ei / L - P * L / 30);
  }
  return k;
}

double max_difference(const V& a, const V& b) {
  double m = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(a[i] - b[i]));
  return m;
}

TEST(ConsistentBeamStiffness, StraightElementsInTheCurrentFrameTakeTheConsistentGeometricTerms) {
  // A straight element along x at rest: the axial force is the correction P.
  const V T0 = {1, 0, 0, 0, 1, 0, 0, 0, 1}, I = T0, X1 = {0, 0, 0}, X2 = {kL, 0, 0}, e(3, 0.0);
  for (const double P : {0.0, 250.0, -400.0}) {
    const V want = textbook(P);
    {
      std::vector<std::int32_t> iseg(25, 0), flags(6, 0);
      iseg[3] = iseg[4] = iseg[5] = 1;
      iseg[12] = 2;
      V r(20, 0.0), T(9), K(144, 0.0), F(12, 0.0), C(144, 0.0), st(12, 0.0), stb(12, 0.0), h;
      int ierr = 0;
      BEAM(0, 1, 1, 0, 1, 1, 0.0, 1, kL, T0, V{kEA, kEIy, kEIz, kGJ}, iseg, 0.0f, I, I, X1, X2, e,
           e, e, e, P, r, 0.0, T, K, F, flags, st, stb, 0.0, 0, 1.0, C, 0, V(3, 0.0), h, h, 0, 6,
           ierr);
      ASSERT_EQ(ierr, 0);
      EXPECT_LT(max_difference(K, want), 1e-9 * kEA) << "BEAM P " << P;
    }
    {
      V r(20, 0.0), T(9), K(144, 0.0), F(12, 0.0), C(144, 0.0);
      CORTRA(kEIy, kEIz, kEA, kGJ, kL, T0, 2, 0.0, P, 1, 1, 0, X1, X2, I, I, T, K, C, F, r);
      EXPECT_LT(max_difference(K, want), 1e-9 * kEA) << "CORTRA P " << P;
    }
  }
}

}  // namespace
}  // namespace tendra::consistent_beam_stiffness_test
