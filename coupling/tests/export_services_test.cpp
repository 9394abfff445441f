// Stresses of a pipe section against Lame's thick-walled cylinder, beam
// bending and torsion of a tube and the von Mises criterion, all evaluated
// here in double precision from the tube's radii; and the names of the
// numbered diffracted-wave attributes.
#include "coupling/export_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace tendra::test::export_services_test {
namespace {

// A tube of outer diameter D and wall thickness T, its section properties
// and its stresses from the textbook formulas.
struct Tube {
  double D, T;
  double ro() const { return D / 2; }
  double ri() const { return D / 2 - T; }
  double area() const { return std::numbers::pi * (ro() * ro() - ri() * ri()); }
  double inertia() const { return std::numbers::pi / 4 * (std::pow(ro(), 4) - std::pow(ri(), 4)); }
  double modulus() const { return inertia() / ro(); }

  // Lame: sigma_theta, sigma_r = a +- b / r^2.
  double lame_a(double pi, double pe) const {
    const double i2 = ri() * ri(), o2 = ro() * ro();
    return (pi * i2 - pe * o2) / (o2 - i2);
  }
  double lame_b(double pi, double pe) const {
    const double i2 = ri() * ri(), o2 = ro() * ro();
    return (pi - pe) * i2 * o2 / (o2 - i2);
  }
  double hoop(double pi, double pe, double r) const {
    return lame_a(pi, pe) + lame_b(pi, pe) / (r * r);
  }
  double radial(double pi, double pe, double r) const {
    return lame_a(pi, pe) - lame_b(pi, pe) / (r * r);
  }
};

struct Loads {
  double N = 0, MA = 0, MB = 0, QA = 0, QB = 0, MT = 0, PI = 0, PE = 0;
};

// The nine components at angle theta on radius r: bending about the two
// axes (sigma = -(MB y + MA z) / I), torsion (tau = MT r / J, J = 2 I), the
// thin-walled shear flow of a tube (2 Q sin / A) and von Mises.
std::array<double, 9> exact_point(const Tube& t, const Loads& l, double theta, double r) {
  const double sN = l.N / t.area();
  const double sM = -(l.MB * r * std::cos(theta) + l.MA * r * std::sin(theta)) / t.inertia();
  const double tT = l.MT * r / (2 * t.inertia());
  const double tQ = 2 / t.area() * (l.QA * std::sin(theta) - l.QB * std::cos(theta));
  const double sx = sN + sM, tau = tT + tQ;
  const double sh = t.hoop(l.PI, l.PE, r), sr = t.radial(l.PI, l.PE, r);
  const double se =
      std::sqrt(0.5 * ((sx - sh) * (sx - sh) + (sh - sr) * (sh - sr) + (sr - sx) * (sr - sx)) +
                3 * tau * tau);
  return {sN, tT, sM, sx, tQ, tau, se, sh, sr};
}

std::array<float, 9> piper(const Tube& t, const Loads& l, double theta, int ipos, int imax,
                           const std::array<int, 9>& flags, int& ierr, float fill = -999.0F) {
  std::array<float, 9> s;
  s.fill(fill);
  ierr = 7;
  PIPER(static_cast<float>(l.N), static_cast<float>(l.MA), static_cast<float>(l.MB),
        static_cast<float>(l.QA), static_cast<float>(l.QB), static_cast<float>(l.MT),
        static_cast<float>(l.PI), static_cast<float>(l.PE), static_cast<float>(t.area()),
        static_cast<float>(t.modulus()), static_cast<float>(t.D), static_cast<float>(t.T),
        static_cast<float>(theta), ipos, imax, flags, s, ierr);
  return s;
}

// The size of the stresses a load set gives, for tolerances of single
// precision.
double stress_scale(const Tube& t, const Loads& l) {
  return 1 + (std::fabs(l.N) + 2 * (std::fabs(l.QA) + std::fabs(l.QB))) / t.area() +
         (std::fabs(l.MA) + std::fabs(l.MB) + std::fabs(l.MT)) / t.modulus() +
         (std::fabs(l.PI) + std::fabs(l.PE)) * t.ro() / t.T;
}

constexpr std::array<int, 9> kAll = {1, 1, 1, 1, 1, 1, 1, 1, 1};

// Loads of a riser pipe in kN and kN m on a section in m: the stresses are
// of order 1e5, single precision holds six digits of them.
const Tube kRiser{0.35, 0.025};
const Loads kLoads[] = {
    {1500, 0, 0, 0, 0, 0, 0, 0},
    {0, 80, 0, 0, 0, 0, 0, 0},
    {0, 0, -120, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 45, 0, 0},
    {0, 0, 0, 300, -200, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 30000, 10000},
    {-900, 60, 95, 150, 40, -30, 25000, 12000},
};

TEST(Piper, PointStressesAgreeWithLameBeamTheoryAndVonMises) {
  for (const Loads& l : kLoads) {
    const double scale = stress_scale(kRiser, l);
    for (const float theta : {0.0F, 0.7F, 1.5707964F, 2.9F, 4.2F}) {
      for (const int ipos : {1, 2}) {
        int ierr = 0;
        const std::array<float, 9> got = piper(kRiser, l, theta, ipos, 0, kAll, ierr);
        ASSERT_EQ(ierr, 0);
        const std::array<double, 9> want =
            exact_point(kRiser, l, theta, ipos == 1 ? kRiser.ri() : kRiser.ro());
        for (std::size_t k = 0; k < 9; ++k)
          EXPECT_NEAR(got[k], want[k], 2e-6 * scale)
              << "component " << k + 1 << " theta " << theta << " ipos " << ipos << " N " << l.N;
      }
    }
  }
}

TEST(Piper, PointRequestWritesOnlyWhatWasAsked) {
  const Loads& l = kLoads[6];
  const std::array<double, 9> want = exact_point(kRiser, l, 0.7, kRiser.ro());
  // Total shear alone: its two parts are formed but not written.
  int ierr = 0;
  std::array<float, 9> got = piper(kRiser, l, 0.7, 2, 0, {0, 0, 0, 0, 0, 1, 0, 0, 0}, ierr);
  EXPECT_EQ(ierr, 0);
  for (std::size_t k = 0; k < 9; ++k) {
    if (k == 5) {
      EXPECT_NEAR(got[k], want[k], 1e-6 * std::fabs(want[k]));
    } else {
      EXPECT_EQ(got[k], -999.0F) << k;
    }
  }
}

// The extreme values over the section against the maxima of the exact
// stresses found by walking the circumference of both walls.
TEST(Piper, ExtremeValuesAreTheLargestOverTheSection) {
  constexpr int kSteps = 7200;
  for (const Loads& l : kLoads) {
    double axial = 0, shear_force = 0;
    for (int k = 0; k < kSteps; ++k) {
      const double th = 2 * std::numbers::pi * k / kSteps;
      const std::array<double, 9> o = exact_point(kRiser, l, th, kRiser.ro());
      if (std::fabs(o[3]) > std::fabs(axial)) axial = o[3];
      shear_force = std::max(shear_force, std::fabs(o[4]));
    }
    int ierr = 0;
    const std::array<float, 9> got = piper(kRiser, l, 0.0, 2, 1, kAll, ierr);
    ASSERT_EQ(ierr, 0);
    const double scale = stress_scale(kRiser, l);
    EXPECT_NEAR(got[0], l.N / kRiser.area(), 1e-6 * scale);
    // Total axial: the largest magnitude, with the axial stress's sign (the
    // bending takes it).
    EXPECT_NEAR(std::fabs(got[3]), std::fabs(axial), 1e-6 * scale) << l.N;
    if (l.N != 0) {
      EXPECT_EQ(got[3] < 0, axial < 0) << l.N;
    }
    EXPECT_NEAR(got[4], shear_force, 1e-6 * scale);
    EXPECT_NEAR(got[1], l.MT * kRiser.ro() / (2 * kRiser.inertia()), 1e-6 * scale);
    EXPECT_NEAR(got[5], std::copysign(std::fabs(got[1]) + shear_force, l.MT < 0 ? -1.0 : 1.0),
                1e-6 * scale);
    EXPECT_NEAR(got[7], kRiser.hoop(l.PI, l.PE, kRiser.ri()), 1e-6 * scale);  // inner wall
    EXPECT_NEAR(got[8], std::fabs(l.PI) <= std::fabs(l.PE) ? -l.PE : -l.PI, 1e-6 * scale);
  }
}

TEST(Piper, ExtremeEquivalentStressIsTheLargestVonMisesOfTheSection) {
  // Without torsion, and with bending and shear force not both present, the
  // largest von Mises stress sits on an extreme fibre or the neutral axis
  // that the extreme-value formula takes.
  const Loads cases[] = {
      {1500, 0, 0, 0, 0, 0, 0, 0},
      {-900, 60, 95, 0, 0, 0, 25000, 12000},
      {400, -70, 20, 0, 0, 0, 0, 20000},
      {-300, 0, 0, 150, 40, 0, 25000, 12000},
  };
  constexpr int kSteps = 7200;
  for (const Loads& l : cases) {
    double most = 0;
    for (const double r : {kRiser.ri(), kRiser.ro()}) {
      for (int k = 0; k < kSteps; ++k)
        most = std::max(most, exact_point(kRiser, l, 2 * std::numbers::pi * k / kSteps, r)[6]);
    }
    for (const int ipos : {1, 2}) {
      int ierr = 0;
      const std::array<float, 9> got =
          piper(kRiser, l, 0.0, ipos, 1, {0, 0, 0, 0, 0, 0, 1, 0, 0}, ierr);
      EXPECT_EQ(ierr, 0);
      EXPECT_NEAR(got[6], most, 1e-5 * most) << l.N << " ipos " << ipos;
      EXPECT_EQ(got[0], -999.0F);  // only the request is written
    }
  }
}

TEST(Piper, PureTorsionGivesTheVonMisesStressOfItsShearAtTheChosenWall) {
  const Loads l{0, 0, 0, 0, 0, 45, 0, 0};
  for (const int ipos : {1, 2}) {
    const double r = ipos == 1 ? kRiser.ri() : kRiser.ro();
    int ierr = 0;
    const std::array<float, 9> got = piper(kRiser, l, 0.0, ipos, 1, kAll, ierr);
    EXPECT_EQ(ierr, 0);
    const double tau = l.MT * r / (2 * kRiser.inertia());
    EXPECT_NEAR(got[1], l.MT / (2 * kRiser.modulus()), 1e-6 * tau);
    EXPECT_EQ(got[3], 0.0F);
    EXPECT_NEAR(got[6], std::sqrt(3.0) * tau, 1e-5 * tau) << ipos;
  }
}

TEST(Piper, CompressionTurnsTheExtremeBendingStressNegative) {
  const Loads l{-1500, 80, 0, 0, 0, 0, 0, 0};
  int ierr = 0;
  const std::array<float, 9> got = piper(kRiser, l, 0.0, 2, 1, kAll, ierr);
  const double bend = 80 / kRiser.modulus();
  EXPECT_NEAR(got[2], -bend, 1e-6 * bend);
  EXPECT_NEAR(got[3], -1500 / kRiser.area() - bend, 1e-6 * bend);
}

TEST(Piper, ASectionWithoutDiameterServesOnlyWhatNeedsNoSection) {
  struct Case {
    const char* what;
    int ipos, imax;
    std::array<int, 9> flags;
    int ierr;
  };
  const Case cases[] = {
      {"extreme axial", 2, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"extreme hoop", 2, 1, {1, 0, 0, 0, 0, 0, 0, 1, 0}, -1},
      {"extreme equivalent", 2, 1, {0, 0, 0, 0, 0, 0, 1, 0, 0}, -1},
      {"outer-wall bending", 2, 0, {0, 0, 1, 0, 0, 0, 0, 0, 0}, 0},
      {"inner-wall bending", 1, 0, {0, 0, 1, 0, 0, 0, 0, 0, 0}, -1},
      {"inner-wall torsion", 1, 0, {0, 1, 0, 0, 0, 0, 0, 0, 0}, -1},
      {"inner-wall total shear", 1, 0, {0, 0, 0, 0, 0, 1, 0, 0, 0}, -1},
      {"inner-wall total axial", 1, 0, {0, 0, 0, 1, 0, 0, 0, 0, 0}, -1},
      {"inner-wall axial and shear force", 1, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0},
  };
  const Tube none{0.0, 0.0};
  for (const Case& c : cases) {
    std::array<float, 9> s;
    s.fill(-999.0F);
    int ierr = 7;
    PIPER(1500.0F, 80.0F, 0.0F, 300.0F, 0.0F, 45.0F, 0.0F, 0.0F, 0.05F, 0.002F,
          static_cast<float>(none.D), 0.0F, 0.5F, c.ipos, c.imax, c.flags, s, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.what;
    if (c.ierr != 0) {
      EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == -999.0F; })) << c.what;
    } else if (c.flags[0] == 1) {
      EXPECT_FLOAT_EQ(s[0], 1500.0F / 0.05F) << c.what;
    }
  }
}

TEST(DiffwaveAttrName, NumbersOfOneAndTwoDigitsOnly) {
  struct Case {
    int i;
    const char* want;
  };
  const Case cases[] = {{7, "z7cd"}, {10, "z10d"}, {99, "z99d"}, {100, "zbcd"}, {-3, "z*cd"}};
  for (const Case& c : cases) {
    std::string text = "abcd";
    DIFFWAVE_ATTR_NAME(c.i, text);
    EXPECT_EQ(text, c.want) << c.i;
  }
  std::string two = "ab";
  DIFFWAVE_ATTR_NAME(10, two);
  EXPECT_EQ(two, "z1");
}

}  // namespace
}  // namespace tendra::test::export_services_test
