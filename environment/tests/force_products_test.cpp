/*
 * Checks UNDIRC, MUCOVI and DRTAIL, which weight complex wave components with tabulated
 * coefficients, against sums worked out by hand. Both UNDIRC and DRTAIL add up directions, the
 * first per frequency line and the second over the lines above the table, while MUCOVI gives one
 * result per component. A real drift table acts through its square root, and a complex table
 * multiplies directly. Tables and components are stored with the direction running fastest.
 */
#include "environment/channels/force_products.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::force_products_test {
namespace {

using cf = std::complex<float>;
constexpr int kUnit = 68;

TEST(Undirc, DriftCoefficientEntersThroughItsRoot) {
  // Two tabulated directions and three frequencies, constant coefficient.
  const std::vector<float> tdir = {0.0f, 1.0f}, tfreq = {0.5f, 1.0f, 1.5f}, dww = {0.25f, 0.5f};
  const std::vector<cf> a = {cf(1, 2), cf(0, 1), cf(3, 0), cf(1, 1)};  // 2 directions x 2 lines
  const std::vector<float> dirs = {0.2f, 0.7f};
  for (float d : {4.0f, -4.0f}) {
    const std::vector<float> rt(6, d);
    std::vector<cf> r(2);
    int ierr = 0;
    UNDIRC(7, 2, dirs, 2, dww, a, 2, tdir, 3, tfreq, {}, rt, r, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    // The root of 4 is 2 and that of -4 is 2i, so a negative coefficient turns the phase by a
    // quarter. The first line gives s * (1 + 3i).
    const cf s = d > 0 ? cf(2, 0) : cf(0, 2);
    EXPECT_NEAR(std::abs(r[0] - s * (a[0] + a[1])), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(r[1] - s * (a[2] + a[3])), 0.0f, 1e-5f);
  }
}

TEST(Undirc, OneTabulatedDirectionAdmitsOnlyItsNeighbourhood) {
  const std::vector<float> tdir = {1.0f}, tfreq = {0.5f, 1.5f}, dww = {0.5f, 0.5f};
  const std::vector<cf> ct = {cf(1, 1), cf(3, 3)};
  const std::vector<cf> a = {cf(1, 0), cf(2, 0)};
  // The two offsets lie on either side of the 0.01 tolerance around the single tabulated
  // direction.
  for (float off : {0.009f, 0.011f}) {
    const std::vector<float> dirs = {1.0f + off};
    std::vector<cf> r(2);
    int ierr = 0;
    UnitCapture out(kUnit);
    UNDIRC(3, 1, dirs, 2, dww, a, 1, tdir, 2, tfreq, ct, {}, r, kUnit, ierr);
    if (off < 0.01f) {
      EXPECT_EQ(ierr, 0);
      EXPECT_NEAR(std::abs(r[0] - cf(1, 1)), 0.0f, 1e-6f);
      // The second line is at frequency 1.0, halfway between 0.5 and 1.5, where (1,1) and (3,3)
      // average to (2,2).
      EXPECT_NEAR(std::abs(r[1] - cf(2, 0) * cf(2, 2)), 0.0f, 1e-5f);
    } else {
      EXPECT_EQ(ierr, -1);
      EXPECT_EQ(out.lines().at(0), "     COEFFICENTS ARE GIVEN FOR DIRECTION   1.00     ONLY");
    }
  }
}

TEST(Mucovi, FirstOrderTransferFunctionPerComponent) {
  // Modulus linear in frequency, constant phase: interpolation is exact.
  const std::vector<float> tdir = {0.0f, 2.0f}, tfreq = {0.5f, 1.0f, 2.0f};
  const cf ph = std::polar(1.0f, 0.6f);
  std::vector<cf> ct;
  for (float f : tfreq)
    for (int d = 0; d < 2; ++d) ct.push_back((d == 0 ? 2.0f : 4.0f) * f * ph);
  const std::vector<float> w = {0.7f, 1.5f, 0.6f}, dir = {1.0f, 0.5f, 2.0f};
  const std::vector<cf> a = {cf(1, 0), cf(0, 1), cf(2, 2)};
  std::vector<cf> r(3);
  int ierr = 0;
  MUCOVI(3, 3, w, dir, a, 2, tdir, 3, tfreq, ct, {}, r, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  for (int i = 0; i < 3; ++i) {
    // The modulus is 2w at direction 0 and 4w at direction 2, hence (2 + dir) * w between them;
    // direction 1 and frequency 0.7 give 2.1.
    const cf want = a[i] * ((2.0f + dir[i]) * w[i]) * ph;
    EXPECT_NEAR(std::abs(r[i] - want), 0.0f, 1e-5f) << i;
  }
  // A table without directions is an error, even though the spans still hold data.
  MUCOVI(3, 3, w, dir, a, 0, tdir, 3, tfreq, ct, {}, r, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
}

TEST(Drtail, TailThroughTheCoefficientAtTheHighestFrequency) {
  const std::vector<float> tdir = {0.0f, 1.0f};
  const std::vector<float> rt = {7, 7, 1, 9};  // row of the highest frequency: 1, 9
  // Two directions, four lines, the last two above the table.
  const std::vector<cf> a = {cf(5, 0), cf(5, 0), cf(6, 0), cf(6, 0), cf(1, 1), cf(0, 2), cf(2, 0), cf(1, 0)};
  const std::vector<float> dirs = {0.5f, 2.0f};
  cf r;
  DRTAIL(2, dirs, 2, 4, a, 2, tdir, 2, rt, r);
  // Direction 0.5 interpolates 1 and 9 to 5; direction 2.0 lies outside the table and extrapolates
  // to 17. The component sums come from lines three and four only: (1,1) + (2,0) and (0,2) +
  // (1,0).
  const cf want = std::sqrt(5.0f) * cf(3, 1) + std::sqrt(17.0f) * cf(1, 2);
  EXPECT_NEAR(std::abs(r - want), 0.0f, 1e-5f);
  // With all four lines inside the table there is no tail, and r must be overwritten with zero
  // rather than keep the previous sum.
  DRTAIL(2, dirs, 4, 4, a, 2, tdir, 2, rt, r);
  EXPECT_EQ(r, cf(0, 0));
}

}  // namespace
}  // namespace tendra::force_products_test
