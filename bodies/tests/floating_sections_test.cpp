// Added mass and damping of floating cross sections by the close-fit source
// method: the semicircle against published values and exact limits, the
// roll-axis relations, the free-surface table of a section and its refusals,
// and the exponential integral against Abramowitz & Stegun's tables.
#include "bodies/floating_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"

namespace tendra::test::floating_sections_test {
namespace {

constexpr int kPrint = 79;
constexpr float kG = 9.81f;
constexpr double kPi = std::numbers::pi;

struct Coefficients {
  std::vector<float> am = std::vector<float>(5, 0.0f), da = std::vector<float>(5, 0.0f);
  int ierr = 0;
  bool solved = false;
};

// Quarter circle of radius r in `n` equal segments from the waterline point
// (r, zc) down to the keel (0, zc - r).
void quarter_circle(float r, float zc, int n, std::vector<float>& y, std::vector<float>& z) {
  y.clear();
  z.clear();
  for (int k = 0; k <= n; ++k) {
    const double t = 0.5 * kPi * k / n;
    y.push_back(static_cast<float>(r * std::cos(t)));
    z.push_back(static_cast<float>(zc - r * std::sin(t)));
  }
}

Coefficients semicircle(float r, float omega, float d, float rho = 1.0f) {
  std::vector<float> y, z;
  quarter_circle(r, d, 10, y, z);
  Coefficients c;
  UnitCapture quiet(kPrint);
  c.solved = TWODCO(omega, y, z, 11, d, c.am, c.da, kG, rho, kPrint, c.ierr);
  return c;
}

// Semicircle of unit radius at omega^2 R / g = 1 (ten segments on the
// quarter circle, rho 1): sway and heave added mass about 0.609 and 0.979,
// damping about 3.74 and 1.93. In fractions of rho pi R^2 / 2 (and times
// omega) these are the classic heave added-mass coefficient near 0.62 and
// wave amplitude ratio near 0.79 of Ursell's semicircle.
TEST(FloatingSections, SemicircleMatchesTheCloseFitValues) {
  const Coefficients c = semicircle(1.0f, std::sqrt(kG), 0.0f);
  ASSERT_TRUE(c.solved);
  EXPECT_EQ(c.ierr, 0);
  EXPECT_NEAR(c.am[1], 0.609f, 0.01f);
  EXPECT_NEAR(c.am[2], 0.979f, 0.01f);
  EXPECT_NEAR(c.da[1], 3.74f, 0.04f);
  EXPECT_NEAR(c.da[2], 1.93f, 0.02f);
  // Damping and radiated wave: b33 = rho g^2 A^2 / omega^3.
  const double amp = std::sqrt(c.da[2] * std::pow(std::sqrt(kG), 3) / (kG * kG));
  EXPECT_NEAR(amp, 0.79, 0.02);
}

// At low frequency the free surface acts as a rigid wall: the swaying
// semicircle is half a circle moving in unbounded fluid, rho pi R^2 / 2, and
// radiates no waves; the inscribed polygon falls short by its smaller area.
TEST(FloatingSections, SwayTendsToTheRigidWallLimitAtLowFrequency) {
  const Coefficients c = semicircle(1.0f, 0.02f, 0.0f);
  ASSERT_TRUE(c.solved);
  EXPECT_NEAR(c.am[1], kPi / 2, 0.03 * kPi / 2);
  EXPECT_NEAR(c.da[1], 0.0f, 1.0e-3f);
}

// Coefficients scale with rho R^2 (damping rho R^2 omega) at a fixed
// omega^2 R / g; a roll axis at the centre gives no roll or coupling terms,
// one a distance d below it A44 = d^2 A22, A24 = -d A22 and the same for B.
TEST(FloatingSections, ScalingAndRollAxisRelations) {
  const float w1 = std::sqrt(kG);
  const Coefficients base = semicircle(1.0f, w1, 0.0f);
  const Coefficients big = semicircle(3.0f, w1 / std::sqrt(3.0f), 0.0f, 1025.0f);
  for (int m = 1; m <= 2; ++m) {
    EXPECT_NEAR(big.am[m] / (1025.0f * 9.0f), base.am[m], 2.0e-5f * base.am[m]) << m;
    EXPECT_NEAR(big.da[m] / (1025.0f * 9.0f * w1 / std::sqrt(3.0f)), base.da[m] / w1,
                2.0e-5f * base.da[m] / w1)
        << m;
  }
  for (int m = 3; m <= 4; ++m) {
    EXPECT_LT(std::abs(base.am[m]), 1.0e-4f * base.am[1]) << m;
    EXPECT_LT(std::abs(base.da[m]), 1.0e-4f * base.da[1]) << m;
  }
  for (const float d : {0.5f, -0.8f, 2.0f}) {
    const Coefficients c = semicircle(1.0f, w1, d);
    EXPECT_NEAR(c.am[1], base.am[1], 1.0e-5f * base.am[1]) << d;
    EXPECT_NEAR(c.am[3], d * d * c.am[1], 1.0e-4f * d * d * c.am[1]) << d;
    EXPECT_NEAR(c.da[3], d * d * c.da[1], 1.0e-4f * d * d * c.da[1]) << d;
    EXPECT_NEAR(c.am[4], -d * c.am[1], 1.0e-4f * std::abs(d) * c.am[1]) << d;
    EXPECT_NEAR(c.da[4], -d * c.da[1], 1.0e-4f * std::abs(d) * c.da[1]) << d;
  }
}

struct Table {
  std::vector<float> zfc, a22, a33, a44, a24, b22, b33, b44, b24;
  int ierr = 0;
  std::vector<std::string> lines;
  explicit Table(int ndfs)
      : zfc(static_cast<std::size_t>(ndfs), -9.0f), a22(zfc), a33(zfc), a44(zfc), a24(zfc),
        b22(zfc), b33(zfc), b44(zfc), b24(zfc) {}
};

Table crosgen(const std::vector<float>& yb, const std::vector<float>& zb, int ndfs,
              float omega = 1.0f, float damp = 1.0f) {
  Table t(std::max(ndfs, 1));
  UnitCapture out(kPrint);
  CROSGEN(omega, yb, zb, static_cast<int>(yb.size()), t.zfc, ndfs, t.a22, t.a33, t.a44, t.a24,
          t.b22, t.b33, t.b44, t.b24, kG, 1025.0f, damp, kPrint, t.ierr);
  t.lines = out.lines();
  return t;
}

// Positions from deeply submerged to almost dry; a V section of two offsets
// completes (its shallowest cut keeps the keel point); the damping factor
// multiplies the damping only; the table echoes the offsets and prints one
// row per position.
TEST(FloatingSections, TableOfAVSectionOverTheFreeSurfacePositions) {
  const Table t = crosgen({1.0f, 0.0f}, {0.0f, -1.0f}, 8, 1.5f);
  EXPECT_EQ(t.ierr, 0);
  const std::vector<float> zfc = {-20.0f, -1.0f, -0.5f, -0.2f, 1.0f / 6, 0.5f, 5.0f / 6, 0.99f};
  for (std::size_t k = 0; k < zfc.size(); ++k) {
    EXPECT_NEAR(t.zfc[k], zfc[k], 1.0e-6f) << k;
    EXPECT_GT(t.a22[k], 0.0f) << k;
    EXPECT_GT(t.a33[k], 0.0f) << k;
    EXPECT_GT(t.b33[k], 0.0f) << k;
  }
  // Deeper in the water, more fluid moves with the section.
  EXPECT_GT(t.a33[4], t.a33[7]);

  const Table twice = crosgen({1.0f, 0.0f}, {0.0f, -1.0f}, 8, 1.5f, 2.0f);
  for (std::size_t k = 0; k < zfc.size(); ++k) {
    EXPECT_EQ(twice.a33[k], t.a33[k]) << k;
    EXPECT_EQ(twice.b22[k], 2.0f * t.b22[k]) << k;
    EXPECT_EQ(twice.b33[k], 2.0f * t.b33[k]) << k;
  }

  std::vector<std::string> expected = {
      "",
      "",
      "",
      "     ** A D D E D   M A S S   A N D   D A M P I N G **",
      "",
      "     CROSS SECTION DATA:",
      "",
      "        I:      YB(I):      ZB(I):",
      "      ----------------------------",
      "         1      1.0000      0.0000",
      "         2      0.0000     -1.0000",
      "",
      "      - RESULTS ARE FOR WAVE FREQUENCY = 1.500",
      "",
      "",
      "     2-D COEFFICIENTS AS FUNCTION OF DISTANCE TO FREE SURFACE:",
      "",
      "         ZFC:        A22:      A33:      A44:      A24:        B22:      B33:      B44:"
      "      B24:",
      "        " + std::string(88, '-')};
  for (std::size_t k = 0; k < zfc.size(); ++k) {
    expected.push_back("     " + fmt_f(t.zfc[k], 8, 3) + "  " + fmt_e(t.a22[k], 10, 3) +
                       fmt_e(t.a33[k], 10, 3) + fmt_e(t.a44[k], 10, 3) + fmt_e(t.a24[k], 10, 3) +
                       "  " + fmt_e(t.b22[k], 10, 3) + fmt_e(t.b33[k], 10, 3) +
                       fmt_e(t.b44[k], 10, 3) + fmt_e(t.b24[k], 10, 3));
  }
  EXPECT_EQ(t.lines, expected);
}

// A section whose first offset lies below its last is dry at every position.
TEST(FloatingSections, AnUpsideDownSectionIsDryEverywhere) {
  const Table t = crosgen({0.0f, 1.0f}, {-1.0f, 0.0f}, 9);
  EXPECT_EQ(t.ierr, 0);
  for (const auto* a : {&t.a22, &t.a33, &t.a44, &t.a24, &t.b22, &t.b33, &t.b44, &t.b24}) {
    for (const float v : *a) EXPECT_EQ(v, 0.0f);
  }
}

// A repeated offset leaves a segment without direction and the system
// singular wherever the cut keeps it: a warning per such position, zeros at
// the first, and the shallower cuts below it are computed.
TEST(FloatingSections, SingularSystemWarnsAndKeepsThePreviousPosition) {
  std::vector<float> y, z;
  quarter_circle(1.0f, 0.0f, 10, y, z);
  y.insert(y.begin() + 1, y[1]);
  z.insert(z.begin() + 1, z[1]);
  const Table t = crosgen(y, z, 10, 2.0f);
  EXPECT_EQ(t.ierr, 0);
  const std::vector<std::string> warning = {
      "", "", "",
      "     ****  WARNING IN MSPRG2  ****",
      "     ERROR RETURN FROM MATINS (VIA MKERN):",
      "     MATRIX IS SINGULAR FOR FREQUENCY =  1.600",
      "     ADDED MASS AND DAMPING OF ACTUAL PONTOON ",
      "     ARE ERRONEOUS",
      "", "", ""};
  ASSERT_GE(t.lines.size(), warning.size());
  EXPECT_EQ(std::vector<std::string>(t.lines.begin(), t.lines.begin() + 11), warning);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(t.a22[k], 0.0f) << k;
    EXPECT_EQ(t.b33[k], 0.0f) << k;
  }
  for (std::size_t k = 5; k < 10; ++k) EXPECT_GT(t.a33[k], 0.0f) << k;
}

// Refusals, each with its lines and IERR -1 and no table.
TEST(FloatingSections, RefusedSections) {
  struct Case {
    const char* what;
    std::vector<float> yb, zb;
    int ndfs;
    std::vector<std::string> lines;
  };
  std::vector<float> y22, z22;
  quarter_circle(1.0f, 0.0f, 21, y22, z22);
  const std::vector<Case> cases = {
      {"NDFS below 8", {1.0f, 0.0f}, {0.0f, -1.0f}, 7,
       {"", "", "", "     *** NDFS TOO SMALL CHECK SUBR. CROSGEN ***"}},
      {"no height", {1.0f, 0.0f}, {-0.5f, -0.5f}, 8,
       {"", "", "",
        "     *** NO WATERLINE CUT OF THE OFFSETS: NOB =    2  ZB(1) =   -0.5000  ZB(NOB) =   "
        "-0.5000 ***"}},
      {"one offset", {1.0f}, {0.0f}, 8,
       {"", "", "",
        "     *** NO WATERLINE CUT OF THE OFFSETS: NOB =    1  ZB(1) =    0.0000  ZB(NOB) =    "
        "0.0000 ***"}},
      {"22 offsets", y22, z22, 8,
       {"", "", "", "     *** TOO MANY OFFSET P. TO DESCRIBE CROSS SECT.***", "", "", "",
        "     *** ERROR RETURN FROM TWODCO ***"}},
  };
  for (const Case& c : cases) {
    const Table t = crosgen(c.yb, c.zb, c.ndfs);
    EXPECT_EQ(t.ierr, -1) << c.what;
    EXPECT_EQ(t.lines, c.lines) << c.what;
  }
}

// Gauss-Jordan inversion against a matrix with a known inverse and
// determinant, and a singular matrix refused.
TEST(FloatingSections, GaussJordanInversion) {
  // [[4, 3], [6, 3]] (by columns) has determinant -6 and inverse
  // [[-0.5, 0.5], [1, -2/3]].
  std::vector<float> a = {4.0f, 6.0f, 3.0f, 3.0f}, b = {1.0f, 0.0f};
  float det = 0.0f;
  int status = 0;
  MATINS(a, 2, 2, b, 2, 1, det, status);
  EXPECT_EQ(status, 1);
  EXPECT_FLOAT_EQ(det, -6.0f);
  EXPECT_FLOAT_EQ(a[0], -0.5f);
  EXPECT_FLOAT_EQ(a[1], 1.0f);
  EXPECT_FLOAT_EQ(a[2], 0.5f);
  EXPECT_FLOAT_EQ(a[3], -2.0f / 3.0f);
  EXPECT_FLOAT_EQ(b[0], -0.5f);
  EXPECT_FLOAT_EQ(b[1], 1.0f);

  std::vector<float> s = {1.0f, 2.0f, 2.0f, 4.0f}, r = {1.0f, 1.0f};
  MATINS(s, 2, 2, r, 2, 1, det, status);
  EXPECT_EQ(status, 2);
}

// E1 of real arguments (Abramowitz & Stegun table 5.1: E1(x), and x e^x E1(x)
// for the larger x; the series stops at absolute limits meant for the fluid,
// where |exp(iz)| <= 1), and on the imaginary axis E1(it) = -Ci(t) + i (Si(t) -
// pi/2) from the sine and cosine integrals of the same tables; past t = 0 the
// integral continues below the negative real axis (2 pi i lower).
TEST(FloatingSections, ExponentialIntegralAgainstTables) {
  struct Real {
    double x, e1, xexe1;
  };
  for (const Real& c : {Real{0.5, 0.5597735948, 0}, Real{1.0, 0.2193839344, 0},
                        Real{2.0, 0.04890051071, 0}, Real{5.0, 0, 0.8521108814},
                        Real{20.0, 0, 0.9543709099}}) {
    std::complex<float> ez, ee1;
    CEXPE1(0.0f, static_cast<float>(-c.x), ez, ee1);  // iz = x
    if (c.e1 != 0) {
      EXPECT_NEAR(ee1.real() / ez.real(), c.e1, 2.0e-6 * c.e1) << c.x;
    } else {
      EXPECT_NEAR(c.x * ee1.real(), c.xexe1, c.x < 15 ? 2.0e-6 : 1.0e-4 * c.x) << c.x;
    }
    EXPECT_NEAR(ee1.imag(), 0.0, 1.0e-6) << c.x;
  }
  struct Imaginary {
    double t, si, ci;
  };
  for (const Imaginary& c :
       {Imaginary{1.0, 0.9460830704, 0.3374039229}, Imaginary{2.0, 1.6054129768, 0.4229808288},
        Imaginary{5.0, 1.5499312449, -0.1900297497}, Imaginary{10.0, 1.6583475942, -0.0454564330},
        Imaginary{20.0, 1.5482417010, 0.0444198208}}) {
    const double tol = c.t * c.t < 200 ? 2.0e-6 : 1.0e-4;
    const std::complex<double> e1(-c.ci, c.si - kPi / 2);
    std::complex<float> ez, ee1;
    CEXPE1(static_cast<float>(c.t), 0.0f, ez, ee1);  // iz = it
    EXPECT_NEAR(std::abs(std::complex<double>(ee1) / std::complex<double>(ez) - e1), 0.0, tol)
        << c.t;
    CEXPE1(static_cast<float>(-c.t), 0.0f, ez, ee1);  // iz = -it
    const std::complex<double> below = std::conj(e1) - std::complex<double>(0.0, 2.0 * kPi);
    EXPECT_NEAR(std::abs(std::complex<double>(ee1) / std::complex<double>(ez) - below), 0.0, tol)
        << -c.t;
  }
  // Below the free surface the two series agree across X = 0.
  for (const float y : {0.5f, 15.0f}) {
    std::complex<float> ez1, e1, ez2, e2;
    CEXPE1(1.0e-4f, y, ez1, e1);
    CEXPE1(-1.0e-4f, y, ez2, e2);
    EXPECT_NEAR(std::abs(e1 - e2), 0.0f, 2.0e-3f * std::abs(e1)) << y;
  }
}

}  // namespace
}  // namespace tendra::test::floating_sections_test
