/*
 * Checks 3x3 rotation matrices, stored by columns, against products of elementary rotations, and a
 * slave node tied to a master against the rigid motion it should follow. The rotation tests go
 * from building a matrix out of angles, through recovering the angles, to updating a matrix in
 * place and limiting the step. The slave tests each change a fresh SlaveModel, run it once and
 * read the results from its arrays. Small tolerances compare algebraically equal results;
 * EXPECT_EQ marks values that must come out exactly.
 */
#include "fem/kernels/finite_rotations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"
#include "fem/kernels/tests/kernel_test_support.h"
#include "fem/kernels/tests/slave_model.h"

namespace tendra::finite_rotations_test {
namespace {

using test::Dense;
using test::SlaveModel;
using Lines = std::vector<std::string>;
constexpr double kPi = std::numbers::pi;
constexpr int kUnit = 47;

const double kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0}, kZ[3] = {0, 0, 1};

// Entry (i, j) sits at i + 3 * j, so t[3] (row 0, column 1) takes a[1].
Dense transpose(const Dense& a) {
  Dense t(9);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) t[i + 3 * j] = a[j + 3 * i];
  }
  return t;
}

double orthonormality_error(const Dense& r) {
  const Dense rtr = test::dense_product(r, r, 3, true);
  double e = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) e = std::max(e, std::abs(rtr[i + 3 * j] - (i == j ? 1.0 : 0.0)));
  }
  return e;
}

Dense increment(double a, double b, double c) {
  Dense d(9);
  const double t[3] = {a, b, c};
  rotation_increment_matrix(t, d);
  return d;
}

TEST(Rotations, AngleMatrixIsTheTransposeOfTheElementaryProduct) {
  // The third angle 2.1 lies beyond a quarter turn, and the zero triple must give the identity.
  // The two functions differ in the order of the elementary factors, so a triple with several
  // non-zero angles tells them apart.
  for (const auto& a :
       {std::array<double, 3>{0.3, -0.7, 2.1}, std::array<double, 3>{-1.2, 1.4, -0.4},
        std::array<double, 3>{0.0, 0.0, 0.0}}) {
    Dense r(9);
    ROTM3S(a[0], a[1], a[2], r);
    const Dense rzyx = test::dense_product(
        test::axis_rotation(kZ, a[2]),
        test::dense_product(test::axis_rotation(kY, a[1]), test::axis_rotation(kX, a[0]), 3), 3);
    EXPECT_LE(test::max_abs_difference(r, transpose(rzyx)), 1e-15);
    // The increment matrix is the transpose of Rx Ry Rz.
    const Dense rxyz = test::dense_product(
        test::axis_rotation(kX, a[0]),
        test::dense_product(test::axis_rotation(kY, a[1]), test::axis_rotation(kZ, a[2]), 3), 3);
    EXPECT_LE(test::max_abs_difference(increment(a[0], a[1], a[2]), transpose(rxyz)), 1e-15);
  }
}

// A1 and A2 stay inside a quarter turn (1.5 < 1.5708), while A3 runs from -1.5 to 4.5, so EULANG
// must return A3 on a branch reaching from below 0 to almost 3/2 pi. An angle returned a full turn
// off would fail here although its matrix is the same.
TEST(Rotations, AnglesRoundTripOverTheirRanges) {
  for (double a1 = -1.5; a1 <= 1.5; a1 += 0.25) {
    for (double a2 = -1.5; a2 <= 1.5; a2 += 0.25) {
      for (double a3 = -1.5; a3 < 1.5 * kPi; a3 += 0.3) {
        Dense r(9);
        ROTM3S(a1, a2, a3, r);
        double b1 = 0, b2 = 0, b3 = 0;
        EULANG(r, b1, b2, b3);
        ASSERT_NEAR(b1, a1, 1e-12);
        ASSERT_NEAR(b2, a2, 1e-12);
        ASSERT_NEAR(b3, a3, 1e-12);
      }
    }
  }
}

// At gimbal lock only A1 - A3 (or A1 + A3) is defined: the angles returned
// have A3 = 0 and rebuild the same matrix; rounding near the lock gives no NaN.
TEST(Rotations, GimbalLockGivesAnglesThatRebuildTheMatrix) {
  for (double a2 : {kPi / 2, -kPi / 2, kPi / 2 - 1e-12, -kPi / 2 + 1e-15}) {
    for (double a1 : {0.0, 0.4, -1.3}) {
      for (double a3 : {0.0, 0.7, 2.5}) {
        Dense r(9);
        ROTM3S(a1, a2, a3, r);
        double b1 = 0, b2 = 0, b3 = 0;
        EULANG(r, b1, b2, b3);
        ASSERT_TRUE(std::isfinite(b1) && std::isfinite(b2) && std::isfinite(b3));
        Dense back(9);
        // Only the rebuilt matrices are compared, because many angle triples share one matrix
        // here. The bound is far wider than the 1e-15 used elsewhere since angles lose digits
        // close to the lock.
        ROTM3S(b1, b2, b3, back);
        EXPECT_LE(test::max_abs_difference(back, r), 2e-6) << a1 << " " << a2 << " " << a3;
      }
    }
  }
  // Exactly on the lock A3 is 0.
  const Dense lock = {0, 0.6, 0.8, 0, 0.8, -0.6, -1, 0, 0};  // first row (0, 0, -1)
  // b3 starts at 1 so that the 0 expected below has to be written by EULANG.
  double b1 = 0, b2 = 0, b3 = 1;
  EULANG(lock, b1, b2, b3);
  EXPECT_EQ(b3, 0.0);
  EXPECT_NEAR(b2, kPi / 2, 1e-15);
  Dense back(9);
  ROTM3S(b1, b2, b3, back);
  EXPECT_LE(test::max_abs_difference(back, lock), 1e-15);
}

TEST(Rotations, IncrementMatrixAboutOneAxisIsAGroup) {
  for (int axis = 0; axis < 3; ++axis) {
    const auto d = [axis](double a) {
      double t[3] = {0, 0, 0};
      t[axis] = a;
      return increment(t[0], t[1], t[2]);
    };
    // The last pair adds up to 6.0, well past a half turn; the product rule still holds because no
    // angles are extracted. It holds only for a shared axis, as rotations about different axes do
    // not commute.
    for (const auto& [a, b] : {std::pair{0.3, 0.9}, std::pair{-1.2, 2.0}, std::pair{3.0, 3.0}}) {
      EXPECT_LE(test::max_abs_difference(test::dense_product(d(a), d(b), 3), d(a + b)), 1e-15);
      EXPECT_LE(test::max_abs_difference(d(-a), transpose(d(a))), 1e-16);
    }
  }
}

// D(t) = I - S(t) + O(|t|^2): the remainder divided by |t|^2 stays bounded
// as t shrinks.
TEST(Rotations, IncrementMatrixIsFirstOrderTheSkewMatrix) {
  const double dir[3] = {0.3, -0.5, 0.8};
  for (double s : {1e-2, 1e-3, 1e-4}) {
    const double t[3] = {s * dir[0], s * dir[1], s * dir[2]};
    const Dense d = increment(t[0], t[1], t[2]);
    const Dense lin = {1, -t[2], t[1], t[2], 1, -t[0], -t[1], t[0], 1};  // I - S(t), by columns
    const double rem = test::max_abs_difference(d, lin);
    // The upper bound catches a wrong first-order term: with s = 1e-2 a flipped sign would leave
    // about 2 * 0.8 * s = 0.016 against the allowed 1e-4.
    EXPECT_LE(rem, 1.0 * s * s) << s;
    EXPECT_GE(rem, 0.01 * s * s) << s;  // and truly second order, not smaller
  }
}

// Each update works on the result of the one before, so rounding errors could pile up over 100000
// products; the bound demands that they do not. The increments are far below the 30 degree limit,
// so no step may be refused.
TEST(Rotations, ManySmallUpdatesStayOrthonormal) {
  Dense r = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double inc[3] = {1.3e-3, -0.7e-3, 2.1e-3};
  int ierr = 0;
  for (int step = 0; step < 100000; ++step) {
    UPROT(inc, r, 30.0, 1, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
  }
  EXPECT_LE(orthonormality_error(r), 1e-14);
}

// UPROT must give R0 D, and UPROT_SKEW R0 (S^T D S), the same increment taken in the axes of S.
// Random matrices make a swapped order or a missing transpose visible. Both calls overwrite r,
// hence the reset to r0 between them.
TEST(Rotations, UpdateComposesTheIncrementOnTheRight) {
  std::mt19937 rng(41);
  const Dense r0 = test::random_rotation(rng);
  const Dense s = test::random_rotation(rng);
  const double inc[3] = {0.05, -0.02, 0.1};
  const Dense d = increment(inc[0], inc[1], inc[2]);
  int ierr = 0;
  Dense r = r0;
  UPROT(inc, r, 30.0, 0, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_LE(test::max_abs_difference(r, test::dense_product(r0, d, 3)), 1e-15);
  r = r0;
  UPROT_SKEW(inc, r, s, 30.0, 0, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  const Dense skewed = test::dense_product(s, test::dense_product(d, s, 3), 3, true);
  EXPECT_LE(test::max_abs_difference(r, test::dense_product(r0, skewed, 3)), 1e-15);
}

TEST(Rotations, IncrementAtTheLimitIsAcceptedAndJustAboveRefused) {
  UnitCapture out(kUnit);
  // The degree limit in radians, 0.0872665, built with the rounded factor 0.0174533. The test
  // moves by a single floating-point step around it, so a more exact pi / 180 would put the
  // boundary at another number.
  const double limit = 5.0 * 0.0174533;
  const Dense r0 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (double sign : {1.0, -1.0}) {
    for (int k = 0; k < 3; ++k) {
      double inc[3] = {0, 0, 0};
      inc[k] = sign * limit;
      Dense r = r0;
      int ierr = 3;
      UPROT(inc, r, 5.0, 1, kUnit, ierr);
      EXPECT_EQ(ierr, 0);
      EXPECT_NE(r, r0);
      // The next double above the limit, in either direction of turning, must already be refused,
      // and the matrix must then be left exactly as it was so that the caller can retry with a
      // smaller step.
      inc[k] = sign * std::nextafter(limit, 1.0);
      r = r0;
      UPROT(inc, r, 5.0, 1, kUnit, ierr);
      EXPECT_EQ(ierr, kRotationStepTooLarge);
      EXPECT_EQ(r, r0);
      UPROT_SKEW(inc, r, r0, 5.0, 1, kUnit, ierr);
      EXPECT_EQ(ierr, kRotationStepTooLarge);
      EXPECT_EQ(r, r0);
    }
  }
  EXPECT_TRUE(out.lines().empty());  // the subdividing caller gets no report
}

TEST(Rotations, OrthonormalisationWorksRowByRow) {
  std::mt19937 rng(43);
  const Dense q = test::random_rotation(rng);
  Dense r = q;
  int ierr = 1;
  ORTNORM(r, ierr, kUnit);
  EXPECT_EQ(ierr, 0);
  EXPECT_LE(test::max_abs_difference(r, q), 1e-15);
  // A general matrix: row 1 keeps its direction, row 2 stays in the plane of
  // rows 1 and 2, and the result is orthonormal.
  Dense a = {2, 0.5, 0.1, 0.3, 3, -0.2, 0.2, 0.1, 4};
  const Dense a0 = a;
  ORTNORM(a, ierr, kUnit);
  EXPECT_LE(orthonormality_error(a), 1e-15);
  const double n1 = std::sqrt(2 * 2 + 0.3 * 0.3 + 0.2 * 0.2);
  EXPECT_NEAR(a[0], 2 / n1, 1e-15);
  EXPECT_NEAR(a[3], 0.3 / n1, 1e-15);
  // n is the normal of the plane of the original rows 1 and 2. The new row 2 (entries 1, 4, 7)
  // must be perpendicular to it, which means it took no part of row 3.
  double r1[3] = {a0[0], a0[3], a0[6]}, r2[3] = {a0[1], a0[4], a0[7]}, n[3];
  test::cross(r1, r2, n);
  EXPECT_NEAR(n[0] * a[1] + n[1] * a[4] + n[2] * a[7], 0.0, 1e-14);
}

// The master turns by 0.2 about one global axis, below the 30 degree limit. The slave's position
// must be the master's position plus the turned offset, and its displacement the distance from its
// starting position.
TEST(SlaveUpdate, OffsetTurnsWithTheMasterAndKeepsItsLength) {
  for (int axis = 0; axis < 3; ++axis) {
    SlaveModel m;
    m.nitem = 1;
    const double h = 0.2;
    m.dinc[3 + axis] = h;
    const double e0[3] = {m.offset[3], m.offset[4], m.offset[5]};
    int ierr = 7;
    m.run(ierr, 30.0, 0, kUnit);
    EXPECT_EQ(ierr, 0);
    const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Dense rot = test::axis_rotation(axes[axis], h);
    const std::vector<double> expect = test::dense_apply(rot, {e0[0], e0[1], e0[2]}, 3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m.offset[3 + k], expect[k], 1e-15);
      EXPECT_NEAR(m.xcur[3 + k], m.xcur[k] + expect[k], 1e-15);
      // A tolerance of 0.0 asks for exact equality: the displacement has to be formed by this very
      // subtraction.
      EXPECT_NEAR(m.disp[12 + k], m.xcur[3 + k] - m.xstat[3 + k], 0.0);
      // Increment record: the offset change plus the master's translations (0).
      EXPECT_NEAR(m.sinc[6 + k], expect[k] - e0[k], 1e-15);
      EXPECT_EQ(m.sinc[9 + k], k == axis ? h : 0.0);
    }
    const double len0 = std::hypot(e0[0], e0[1], e0[2]);
    EXPECT_DOUBLE_EQ(std::hypot(m.offset[3], m.offset[4], m.offset[5]), len0);
    // The slave's rotation follows the master's increment (flags 2).
    const Dense r(m.disp.begin() + 15, m.disp.begin() + 24);
    // The stored matrix is the transpose of the rotation that turns the offset, in line with the
    // increment matrix being a transposed product.
    EXPECT_LE(test::max_abs_difference(r, transpose(rot)), 1e-15);
    // The item at the master node turns alike.
    EXPECT_NEAR(m.itemrec[63 + 1], test::dense_apply(rot, {0, 2, -1}, 3)[1], 1e-15);
    // The item's offset starts at itemrec[63] and its position at itemrec[1]; this compares the z
    // components.
    EXPECT_NEAR(m.itemrec[1 + 2], m.xcur[2] + m.itemrec[65], 0.0);
  }
}

// The link coefficients are the derivatives of the rigid motion of the slave
// with respect to the master's dofs, by central differences of a rotation
// about each global axis.
TEST(SlaveUpdate, LinkCoefficientsAreDerivativesOfTheRigidMotion) {
  SlaveModel m;
  int ierr = 0;
  m.run(ierr, 30.0, 0, kUnit);
  ASSERT_EQ(ierr, 0);
  const double e[3] = {m.offset[3], m.offset[4], m.offset[5]};
  const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const double h = 1e-6;
  // Master dofs, 1-based, that move each slave translation: the like translation and the two
  // rotations about the other axes. For a small turn w the slave moves by w x e, so its x
  // translation has the factors 1, e[2] and -e[1] for dofs 1, 5 and 6.
  const int masters[3][3] = {{1, 5, 6}, {2, 4, 6}, {3, 4, 5}};
  for (int k = 0; k < 3; ++k) {
    const int pos = m.mpmceq[k];
    EXPECT_EQ(m.coef[pos - 1], 0.0);
    for (int c = 0; c < 3; ++c) {
      const int j = masters[k][c];
      double fd = j == k + 1 ? 1.0 : 0.0;
      if (j >= 4) {
        const auto plus =
            test::dense_apply(test::axis_rotation(axes[j - 4], h), {e[0], e[1], e[2]}, 3);
        const auto minus =
            test::dense_apply(test::axis_rotation(axes[j - 4], -h), {e[0], e[1], e[2]}, 3);
        // Central differences leave an error of order h squared, so with h = 1e-6 rounding
        // dominates and 1e-9 is a fitting bound.
        fd = (plus[k] - minus[k]) / (2 * h);
      }
      EXPECT_NEAR(m.coef[pos + c], fd, 1e-9) << k << " " << j;
    }
  }
  for (int k = 3; k < 6; ++k) {
    EXPECT_EQ(m.coef[m.mpmceq[k] - 1], 0.0);
    EXPECT_EQ(m.coef[m.mpmceq[k]], 1.0);
  }
}

TEST(SlaveUpdate, ThreeDofMasterOnlyCarriesTheSlaveAlong) {
  SlaveModel m;
  // Dof starts per node, 1-based with an end entry: the master has dofs 1 to 3, the slave 4 to 9.
  // The 0.5 values in dinc therefore belong to the slave's own translations and must not reach the
  // increment record, which takes the master's values.
  m.madof = {1, 4, 10};
  m.meqn = {1, 2, 3, -1, -2, -3, -4, -5, -6};
  m.dinc = {0.1, -0.2, 0.3, 0.5, 0.5, 0.5, 0, 0, 0};
  m.xcur[0] += 0.1;
  const std::vector<double> e0(m.offset.begin() + 3, m.offset.end());
  int ierr = 0;
  m.run(ierr, 30.0, 0, kUnit);
  EXPECT_EQ(ierr, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(m.offset[3 + k], e0[k]);
    EXPECT_EQ(m.xcur[3 + k], m.xcur[k] + e0[k]);
    EXPECT_EQ(m.sinc[6 + k], m.dinc[k]);
  }
  // Translations depend on the master's translation alone.
  EXPECT_EQ(m.coef[0], 0.0);
  EXPECT_EQ(m.coef[1], 1.0);
}

TEST(SlaveUpdate, SlaveOwnIncrementsForUncoupledRotations) {
  SlaveModel m;
  m.nodrec[17] = 0;  // slave rotation 1 its own
  // Two decoys: the master's 0.1 about x, which the slave no longer follows, and the slave's own
  // 0.2 about y, which is still tied to the master's 0. Using either would turn the matrix away
  // from the identity.
  m.dinc = {0, 0, 0, 0.1, 0, 0, 0, 0, 0, 0.0, 0.2, 0};
  int ierr = 0;
  m.run(ierr, 30.0, 0, kUnit);
  EXPECT_EQ(ierr, 0);
  // Increment (own 0 about x, master's 0 about y, master's 0 about z).
  const Dense r(m.disp.begin() + 15, m.disp.begin() + 24);
  EXPECT_LE(test::max_abs_difference(r, Dense{1, 0, 0, 0, 1, 0, 0, 0, 1}), 1e-15);
  EXPECT_EQ(m.sinc[9], 0.0);  // flag 0: no master increment in the record
}

TEST(SlaveUpdate, TooLargeSlaveRotationStopsTheUpdate) {
  SlaveModel m;
  // 0.2 rad is about 11.5 degrees. The slave takes over the master's rotation increment, so the
  // refusal has to come back through the slave update's error code.
  m.dinc[5] = 0.2;  // above 5 degrees
  int ierr = 0;
  m.run(ierr, 5.0, 1, kUnit);
  EXPECT_EQ(ierr, kRotationStepTooLarge);
}

TEST(SlaveUpdate, VectorRotationOfSixSinglePrecisionValues) {
  std::vector<float> v = {1, 2, 3, -1, 0.5f, 4};
  const std::vector<float> t = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // +90 degrees about z
  // Each triple is turned separately: (1, 2, 3) becomes (-2, 1, 3) and (-1, 0.5, 4) becomes (-0.5,
  // -1, 4). Entries of 0 and 1 in magnitude keep the float results exact.
  ROTV6B(v, t);
  EXPECT_EQ(v, (std::vector<float>{-2, 1, 3, -0.5f, -1, 4}));
}

}  // namespace
}  // namespace tendra::finite_rotations_test
