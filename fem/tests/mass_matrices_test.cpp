// Element masses and damping: rigid-body motions against the mass and added
// mass of the wetted length, the classical consistent beam matrix, partial
// wetting against Gauss-Legendre quadrature, invariance of each block's trace
// under turning, and Rayleigh damping in system axes.
#include "fem/mass_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fem/damping.h"
#include "fem/kernels/tests/kernel_test_support.h"

namespace tendra::mass_matrices_test {
namespace {

using test::Dense;
using V = std::vector<double>;

const V kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};
// At namespace scope because the inputs built below keep spans over it after beam_input has
// returned.
const V kZero12(12, 0.0);

// Input with easily checked numbers: weight 24 over g = 8 gives a mass of 3 per length, and q3 = 2
// with radius 0.5 a twist inertia of 2 * 0.25 = 0.5 per length. The added masses are ordered
// axial, y, z, twist. State 2 is fully wet, 0 dry, 1 wet from end 1 and -1 wet from end 2.
MassInput beam_input(int ndof, const V& T, int state, float f1, float f2) {
  MassInput in;
  in.force = 1;
  in.mass = 1;
  in.ndof = ndof;
  in.length = 7.0;
  in.g = 8.0f;
  in.D = 1.0f;
  in.q = 24.0f;  // mu = 3
  in.q3 = 2.0f;
  in.radius = 0.5f;
  in.added = {0.375f, 1.125f, 1.75f, 0.25f};
  in.sub = {state, f1, f2};
  // One end has three accelerations for a bar and six for a beam.
  in.acc1 = std::span<const double>(kZero12.data(), ndof / 2);
  in.acc2 = std::span<const double>(kZero12.data(), ndof / 2);
  in.T = T;
  return in;
}

// The quadratic form u' M u with M stored by columns. For a unit rigid motion it is the total mass
// or inertia that takes part in the motion, whatever the formulation.
double quad(const Dense& m, int n, const V& u) {
  double s = 0.0;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) s += u[i] * m[i + n * j] * u[j];
  }
  return s;
}

Dense diagonal(const V& d) {
  const int n = static_cast<int>(d.size());
  Dense m(n * n, 0.0);
  for (int i = 0; i < n; ++i) m[i + n * i] = d[i];
  return m;
}

// Mass matrix of the routine for the kind (bar 6 / beam 12) and formulation.
Dense mass_of(const MassInput& in, bool consistent) {
  const int n = in.ndof;
  Dense m(n * n, 0.0), ce(n * n, 0.0);
  V fi(n), xm(144, 0.0);
  int ierr = 0;
  // The lumped routine returns just the n diagonal terms at the front of xm. Spreading them into a
  // full matrix lets the tests treat both formulations alike.
  if (!consistent) {
    LELMAS(in, xm, fi, ce, 0, ierr);
    EXPECT_EQ(ierr, 0);
    return diagonal(V(xm.begin(), xm.begin() + n));
  }
  if (n == 6) {
    BARMAS(in, xm, fi, ce);
  } else {
    BMASS(in, 0, kIdentity, kIdentity, {}, {}, xm, fi, ce, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  // The consistent matrix is packed by columns in the first n * n words, 36 for a bar, although xm
  // has room for 144.
  return Dense(xm.begin(), xm.begin() + n * n);
}

// Wetted length of the element in the formulation's own measure.
double wetted_length(const MassInput& in) {
  if (in.sub.state == 2) return in.length;
  if (in.sub.state == 0) return 0.0;
  // The mean of the two end fractions holds for either wet end: fractions 1 and 0.3 give 0.65 * 7
  // = 4.55. The cast makes the sum in double precision.
  return (static_cast<double>(in.sub.fraction1) + in.sub.fraction2) / 2.0 * in.length;
}

TEST(ElementMass, RigidTranslationAndTwistGiveMassPlusAddedMassOfTheWettedLength) {
  struct Case {
    int ndof;
    bool consistent;
    int state;
    float f1, f2;
  };
  const Case cases[] = {{6, false, 2, 1, 1},      {6, true, 2, 1, 1},     {12, false, 2, 1, 1},
                        {12, true, 2, 1, 1},      {6, false, 0, 0, 0},    {12, true, 0, 0, 0},
                        {6, true, 1, 1, 0.3f},    {12, true, 1, 0.6f, 0}, {12, true, -1, 0, 0.8f},
                        {12, false, -1, 0.2f, 1}, {6, true, -1, 0.5f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "ndof " << c.ndof << " consistent " << c.consistent << " state " << c.state);
    const MassInput in = beam_input(c.ndof, kIdentity, c.state, c.f1, c.f2);
    const Dense m = mass_of(in, c.consistent);
    const int n = c.ndof, d = n / 2;
    const double lw = wetted_length(in);
    // Both ends move by one in direction k, so the result is 3 * 7 = 21 plus the added mass of the
    // wet part. For fractions 1 and 0.3 along the axis that is 21 + 0.375 * 4.55.
    for (int k = 0; k < 3; ++k) {
      V u(n, 0.0);
      u[k] = u[d + k] = 1.0;
      EXPECT_NEAR(quad(m, n, u), 3.0 * in.length + in.added[k] * lw, 1e-11);
    }
    // Only the beam has rotations. A unit twist at both ends gives 2 * 0.25 * 7 = 3.5 plus the
    // added twist inertia of the wet part, where 0.25 is the radius squared.
    if (n == 12) {
      V u(12, 0.0);
      u[3] = u[9] = 1.0;
      EXPECT_NEAR(quad(m, n, u), in.q3 * 0.25 * in.length + in.added[3] * lw, 1e-11);
    }
  }
}

TEST(ElementMass, ConsistentBeamIsTheClassicalMatrixAndRotatesAboutTheMidpoint) {
  // State 0 is dry, so no added mass enters and the result is the structural matrix alone.
  MassInput in = beam_input(12, kIdentity, 0, 0, 0);
  const Dense m = mass_of(in, true);
  const double mu = 3.0, L = in.length, c = mu * L / 420.0;
  Dense ref(144, 0.0);
  // Takes the one-based row and column numbers of the usual tables and fills both triangles.
  auto set = [&](int i, int j, double v) {
    ref[(i - 1) + 12 * (j - 1)] = ref[(j - 1) + 12 * (i - 1)] = v;
  };
  set(1, 1, mu * L / 3), set(1, 7, mu * L / 6), set(7, 7, mu * L / 3);
  const double j = in.q3 * 0.25 * L;
  set(4, 4, j / 3), set(4, 10, j / 6), set(10, 10, j / 3);
  // y plane (v, theta_z) and z plane (w, theta_y) with the signs of theta_y.
  set(2, 2, 156 * c), set(2, 6, 22 * L * c), set(2, 8, 54 * c), set(2, 12, -13 * L * c);
  set(6, 6, 4 * L * L * c), set(6, 8, 13 * L * c), set(6, 12, -3 * L * L * c);
  set(8, 8, 156 * c), set(8, 12, -22 * L * c), set(12, 12, 4 * L * L * c);
  set(3, 3, 156 * c), set(3, 5, -22 * L * c), set(3, 9, 54 * c), set(3, 11, 13 * L * c);
  set(5, 5, 4 * L * L * c), set(5, 9, -13 * L * c), set(5, 11, -3 * L * L * c);
  set(9, 9, 156 * c), set(9, 11, 22 * L * c), set(11, 11, 4 * L * L * c);
  for (int i = 0; i < 144; ++i) EXPECT_NEAR(m[i], ref[i], 1e-12) << "entry " << i;
  // Rigid rotation about the midpoint: kinetic measure mu L^3 / 12 in each plane.
  const V yplane{0, -L / 2, 0, 0, 0, 1, 0, L / 2, 0, 0, 0, 1};
  // A unit rotation moves the ends by half a length in opposite directions. In the z plane the
  // signs are reversed, because a positive theta_y lowers w along the element. The expected value
  // is 3 * 343 / 12 = 85.75.
  const V zplane{0, 0, L / 2, 0, 1, 0, 0, 0, -L / 2, 0, 1, 0};
  EXPECT_NEAR(quad(m, 12, yplane), mu * L * L * L / 12.0, 1e-10);
  EXPECT_NEAR(quad(m, 12, zplane), mu * L * L * L / 12.0, 1e-10);
}

TEST(ElementMass, PartialWettingEqualsGaussLegendreQuadrature) {
  const double L = 7.0;
  // Hermite and linear shape functions; 5-point Gauss-Legendre is exact for
  // their products (degree 6).
  const double gx[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                        0.9061798459386640};
  const double gw[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                        0.4786286704993665, 0.2369268850561891};
  // The shape values of all twelve dofs at the relative position x. The rotations about y take a
  // minus sign to match the sign convention of the matrix above.
  auto shapes = [&](double x) {
    V s(12, 0.0);
    s[0] = 1 - x, s[6] = x, s[3] = 1 - x, s[9] = x;
    const double n1 = 1 - 3 * x * x + 2 * x * x * x, n2 = L * (x - 2 * x * x + x * x * x);
    const double n3 = 3 * x * x - 2 * x * x * x, n4 = L * (x * x * x - x * x);
    s[1] = n1, s[5] = n2, s[7] = n3, s[11] = n4;
    s[2] = n1, s[4] = -n2, s[8] = n3, s[10] = -n4;
    return s;
  };
  const int group[12] = {0, 2, 3, 1, 3, 2, 0, 2, 3, 1, 3, 2};  // axial, torsion, y, z
  for (const auto& [state, f1, f2] :
       {std::tuple{1, 1.0f, 0.45f}, std::tuple{-1, 0.1f, 1.0f}, std::tuple{1, 0.3f, 0.0f}}) {
    MassInput in = beam_input(12, kIdentity, state, f1, f2);
    // Without structural mass and twist inertia only the added mass is left, so an error in the
    // wetted range cannot hide behind larger terms.
    in.q = 0.0f;
    in.q3 = 0.0f;
    const Dense m = mass_of(in, true);
    const double mean = (static_cast<double>(f1) + f2) / 2.0;
    // The wet range as fractions of the length: state 1 with 1 and 0.45 gives 0 to 0.725, state -1
    // with 0.1 and 1 gives 0.45 to 1.
    const double a = state == 1 ? 0.0 : 1.0 - mean, b = state == 1 ? mean : 1.0;
    // Reordered from axial, y, z, twist to the order of the group numbers.
    const double ca[4] = {in.added[0], in.added[3], in.added[1], in.added[2]};
    Dense ref(144, 0.0);
    for (int p = 0; p < 5; ++p) {
      // The points and weights are moved from the interval -1 to 1 onto the wet range. The factor
      // L in the sum below turns relative length into true length.
      const double x = a + (b - a) * (gx[p] + 1) / 2, w = gw[p] * (b - a) / 2;
      const V s = shapes(x);
      for (int j = 0; j < 12; ++j) {
        for (int i = 0; i < 12; ++i) {
          if (group[i] == group[j] && (group[i] > 1 || (i % 6) == (j % 6))) {
            ref[i + 12 * j] += ca[group[i]] * L * w * s[i] * s[j];
          }
        }
      }
    }
    for (int i = 0; i < 144; ++i)
      EXPECT_NEAR(m[i], ref[i], 1e-12) << "state " << state << " entry " << i;
  }
}

TEST(ElementMass, TranslationalTracesSurviveTurningTheElement) {
  const double axis[3] = {0.3, -1.2, 0.7};
  const Dense T = test::axis_rotation(axis, 0.9);
  for (const auto& [ndof, consistent] :
       {std::pair{6, false}, std::pair{6, true}, std::pair{12, false}, std::pair{12, true}}) {
    const MassInput straight = beam_input(ndof, kIdentity, 1, 1.0f, 0.4f);
    const MassInput turned = beam_input(ndof, T, 1, 1.0f, 0.4f);
    const Dense a = mass_of(straight, consistent), b = mass_of(turned, consistent);
    // Turning replaces each 3 by 3 diagonal block B by T' B T, which keeps its trace even when
    // single entries change. For a beam the loop covers the two rotation blocks as well. A step of
    // ndof + 1 walks down the diagonal.
    for (int block = 0; block < ndof / 3; ++block) {
      double ta = 0.0, tb = 0.0;
      for (int k = 0; k < 3; ++k) {
        ta += a[(3 * block + k) * (ndof + 1)];
        tb += b[(3 * block + k) * (ndof + 1)];
      }
      EXPECT_NEAR(ta, tb, 1e-11) << "ndof " << ndof << " consistent " << consistent << " block "
                                 << block;
    }
  }
}

TEST(ElementMass, LumpedMassTurnsEachGroupAsTheDiagonalOfTheCongruence) {
  const double axis[3] = {1.0, 2.0, -0.5};
  const Dense T = test::axis_rotation(axis, 2.2);
  const MassInput in = beam_input(6, T, 2, 1, 1);
  const Dense m = mass_of(in, false);
  // Each end carries half the length, 3.5, of structural and added mass, for example 10.5 + 1.3125
  // along the axis. The three values differ, so a turn about a general axis changes the diagonal.
  const Dense local =
      diagonal({3 * 3.5 + 0.375 * 3.5, 3 * 3.5 + 1.125 * 3.5, 3 * 3.5 + 1.75 * 3.5});
  // The turned matrix is full, but the lumped routine keeps only its diagonal. Indices k * 7 and k
  // * 4 are the diagonals of a 6 by 6 and a 3 by 3 matrix.
  const Dense full = test::dense_product(T, test::dense_product(local, T, 3), 3, true);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(m[k * 7], full[k * 4], 1e-12);
    EXPECT_NEAR(m[(3 + k) * 7], full[k * 4], 1e-12);
  }
}

TEST(ConnectorMass, ZeroMassAndSubmergedAddedMass) {
  MassInput in = beam_input(12, kIdentity, 0, 0, 0);
  // Zero mass in the first word, and added masses 2, 4 and 6 in the last three, of which each end
  // receives half.
  const std::vector<float> rec{0.0f, 0, 0, 0, 0, 0, 0, 0, 2.0f, 4.0f, 6.0f};
  V xm(144), fi(12), ce(144, 0.0);
  int ierr = 0;
  CONMAS(in, 0, 0, 2, rec, xm, fi, ce, 0, ierr);
  // A connector without mass still gets small positive terms: those of a total mass of 0.001, half
  // of it on a translation and 1/420 of it on a rotation.
  EXPECT_EQ(xm[0], 0.0005);
  EXPECT_EQ(xm[3], 0.001 / 420.0);
  // xm still holds the previous result, so the expected sums also show that the routine overwrites
  // its output and does not add to it.
  CONMAS(in, 0, 1, 1, rec, xm, fi, ce, 0, ierr);
  EXPECT_DOUBLE_EQ(xm[7], 0.0005 + 2.0);
  EXPECT_DOUBLE_EQ(xm[8], 0.0005 + 3.0);
  CONMAS(in, 0, 1, 2, rec, xm, fi, ce, 0, ierr);
  EXPECT_DOUBLE_EQ(xm[6], 0.0005 + 1.0);  // identity T: nothing to turn
}

TEST(FlexJoint, WeightInAirAndSubmerged) {
  std::vector<float> rec(18, 0.0f);
  rec[0] = 10.0f;
  rec[14] = 30.0f;
  V g(12), h(12);
  const V zero(3, 0.0);
  // In air each end takes half the weight of mass 10: 10 * 9.81 / 2 = 49.05, downwards. The
  // tolerance allows for g in single precision.
  FLXLOD(1, 1, 0, 1025.0f, kIdentity, zero, zero, 9.81f, 1.0f, rec, g, h);
  EXPECT_NEAR(g[2], -49.05, 1e-5);
  EXPECT_EQ(g[2], g[8]);
  // Submerged, word 14 is used directly as a weight without g, and 30 / 2 = 15 goes to each end.
  FLXLOD(1, 1, 1, 1025.0f, kIdentity, zero, zero, 9.81f, 1.0f, rec, g, h);
  EXPECT_EQ(g[2], -15.0);
  EXPECT_EQ(g[8], -15.0);
}

TEST(Damping, RayleighDampingInSystemAxesIsAlphaMPlusBetaK) {
  const double axis[3] = {0.2, 0.4, 1.0};
  const Dense T = test::axis_rotation(axis, 0.7);
  // A fixed seed keeps the random matrices the same from run to run.
  std::mt19937 rng(3);
  for (const int n : {6, 12}) {
    // Symmetric K and M in system axes.
    Dense K(n * n), M(n * n);
    const V a = test::random_values(n * n, rng), b = test::random_values(n * n, rng);
    // Adding the transpose makes the random matrices symmetric, as real stiffness and mass
    // matrices are.
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        K[i + n * j] = a[i + n * j] + a[j + n * i];
        M[i + n * j] = b[i + n * j] + b[j + n * i];
      }
    }
    DampingControl w;
    w.force = 1, w.matrix = 1, w.lcons = 1, w.option = 1, w.rayleigh = 1;
    Dense ce(n * n, 0.0), cs(n * n, 0.0);
    V fd(n);
    const V v = test::random_values(6, rng);
    int ierr = 0;
    // T is a true rotation, so a result left in element axes would fail. End 2 gets the velocities
    // of end 1 in reverse order, which makes the two ends differ and exposes a mix-up between
    // them.
    PDAMP(w, 0.3, 0.02, T, K, M, Dense(144, 0.0), n, v, V(v.rbegin(), v.rend()), ce, cs, fd, 0,
          ierr);
    ASSERT_EQ(ierr, 0);
    V vel(n);
    // Six velocities are passed for each end, but a bar uses just the first three, so its second
    // end is v[5], v[4], v[3].
    for (int i = 0; i < n / 2; ++i) vel[i] = v[i], vel[n / 2 + i] = v[5 - i];
    V ref(n, 0.0);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const double c = 0.3 * M[i + n * j] + 0.02 * K[i + n * j];
        EXPECT_NEAR(cs[i + n * j], c, 1e-12);
        ref[i] += c * vel[j];
      }
    }
    for (int i = 0; i < n; ++i) EXPECT_NEAR(fd[i], ref[i], 1e-12);
  }
}

TEST(Damping, ThresholdsOfTheRayleighCoefficientsAndLocalFactors) {
  DampingControl w;
  w.matrix = 1, w.lcons = 1, w.option = 1, w.rayleigh = 1, w.keep_axes = 1;
  const Dense K(36, 1.0), M(36, 2.0);
  Dense ce(36, 0.0), cs(36, 0.0);
  V fd(6);
  int ierr = 0;
  // Both coefficients are too small to count, and the second, exactly 0.000001, shows that the
  // limit itself is still dropped. With K and M full of nonzero values any contribution would
  // break the exact comparison with zero.
  PDAMP(w, 0.0000009, 0.000001, kIdentity, K, M, Dense(36, 0.0), 6, V(3), V(3), ce, cs, fd, 0,
        ierr);
  EXPECT_EQ(cs, Dense(36, 0.0));
  Dense a(144, 1.0);
  // The factors apply to axial, torsion and bending terms in that order. The axial one is so small
  // that its terms become exactly zero instead of 0.00001. Bending terms are scaled within one
  // plane only.
  LDSCAL(a, 0.00001, 2.0, 3.0);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_EQ(a[6 + 12 * 0], 0.0);
  EXPECT_EQ(a[3 + 12 * 9], 2.0);
  EXPECT_EQ(a[1 + 12 * 11], 3.0);
  EXPECT_EQ(a[11 + 12 * 1], 3.0);
  EXPECT_EQ(a[2 + 12 * 1], 1.0);  // coupling of the two planes is not scaled
}

}  // namespace
}  // namespace tendra::mass_matrices_test
