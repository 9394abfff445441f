// The frequency-dependent added mass: the added-mass coefficient on the
// built-in and user curves at and beyond their ends, and the added mass
// per length written where the formation of the mass matrix reads it.
#include "viv_module/response/added_mass.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "database/array_views.h"
#include "fem/mass_matrices.h"
#include "base/tests/unit_capture.h"
#include "viv_module/frequency_iteration.h"
#include "viv_module/response/response_steps.h"
#include "viv_module/tests/hand_model.h"

namespace tendra::test::added_mass_test {
namespace {

constexpr int kPrint = 52;
constexpr double kPi = 3.14159265358979323846;

TEST(AddedMassCoefficient, BuiltInAndUserCurvesAtAndBeyondTheirEnds) {
  VIV_GROUP_TABLE t;
  t.sections.NSEGP = 2;
  // Segment 1 the built-in curve, segment 2 curve 5 (given twice: the last
  // counts).
  t.sections.table = {1, 2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0};
  t.added_mass.ids = {5, 5};
  t.added_mass.points = {2, 3};
  t.added_mass.curves = {VivCurve{{0.1F, 0.2F}, {9.0F, 9.0F}},
                         VivCurve{{0.1F, 0.3F, 0.5F}, {0.5F, 1.5F, 1.0F}}};
  const struct {
    int type, segment;
    double fhat, Ca;
  } cases[] = {
      // Built-in cross-flow curve: -0.6 up to its first point and below it,
      // 1.0 at and beyond its last.
      {1, 1, -0.2, -0.6},
      {1, 1, 0.0, -0.6},
      {1, 1, 0.165, 0.7},  // halfway from (0.16, -0.3) to (0.17, 1.7)
      {1, 1, 0.2, 2.2},
      {1, 1, 0.5, 1.0},
      {1, 1, 3.0, 1.0},
      {1, 0, 0.2, 2.2},  // no segment: the built-in curve
      // The user curve, inside and beyond both ends.
      {1, 2, 0.2, 1.0},
      {1, 2, 0.05, 0.5},
      {1, 2, 0.7, 1.0},
      // Built-in in-line curve, whatever the segment's property: 0.0 below
      // and at 0.2, 1.02 at and beyond 0.9.
      {2, 2, 0.1, 0.0},
      {2, 1, 0.2, 0.0},
      {2, 2, 0.34, 0.375},  // halfway from (0.31, 0.3) to (0.37, 0.45)
      {2, 2, 0.9, 1.02},
      {2, 2, 1.5, 1.02},
  };
  for (const auto& c : cases) {
    const double Ca = added_mass_coefficient(t, c.segment, c.type, c.fhat);
    EXPECT_NEAR(Ca, c.Ca, 1e-6) << c.type << " " << c.segment << " " << c.fhat;
    EXPECT_EQ(Ca, static_cast<double>(static_cast<float>(Ca)));
  }
}

TEST(Calcca, ASinglePointCurveIsConstant) {
  const std::vector<float> x{0.3F}, y{0.8F};
  for (const double f : {0.0, 0.3, 1.0}) EXPECT_FLOAT_EQ(CALCCA(f, x, y, 1), 0.8F);
}

// The consistent mass of a beam element of length L in system axes, with
// only the added masses ma (tangential, local y, local z, torsion per
// length) of a wholly submerged element, as the formation forms it.
std::array<double, 144> element_mass(std::array<float, 4> ma, double L) {
  MassInput m;
  m.mass = 1;
  m.ndof = 12;
  m.length = L;
  m.added = ma;
  m.g = 1.0F;
  m.D = 1.0F;
  m.sub.state = 2;
  const std::array<double, 9> T{1, 0, 0, 0, 1, 0, 0, 0, 1};
  m.T = T;
  std::array<double, 144> XM{}, CE{};
  std::array<double, 12> FI{};
  int ierr = 0;
  BMASS(m, 0, {}, {}, {}, {}, XM, FI, CE, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  return XM;
}

// Three beam elements of 10 along a vertical line from z = -30, one
// segment each; the fourth element dry above the surface, and the third a
// connector.
struct UpdtamRun {
  hand_model::HandModel model;
  VIV_GROUP_TABLE table;
  std::array<float, 10> slots{};
  VivAnalysis r;

  UpdtamRun() : r(model.wa.words(), table, 200000, slots, kPrint) {
    model.build({{1, 1, 1, 1}});
    model.define(60, std::vector<float>{9.81F, 1025.0F, 0.0F, 0.0F, 300.0F, 9.81F});
    model.define(390, std::vector<std::int32_t>{0, 1, 0, 11, 0, 21, 0, 31});
    std::vector<double> coef(40);
    // No normal added mass yet; other coefficients that must stay.
    for (std::size_t i = 0; i < coef.size(); ++i) {
      coef[i] = i % 10 == 7 || i % 10 == 8 ? 0.0 : 0.25 * static_cast<double>(i + 1);
    }
    model.define(392, coef);
    table.sections.NSEGP = 4;
    table.sections.table.assign(24, 0);
    r.NEL = 4;
    r.VIVCTL[0] = 5;
    r.elements = {1, 2, 3, 4};
    r.ISEGOR = {1, 2, 3, 4};
    r.diameter = {0.5, 0.4, 0.5, 0.5};
    r.line_coordinates = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -30, -20, -10, 2, 12};
    r.added_mass = {9, 9, 9, 9, 1.2, 0.8, 1.0, 1.0};  // column 2 is used
    model.ints(31)[2] = -1;
  }
  std::array<float, 4> coefficients(int e) {
    const std::span<const double> c = model.dbls(392).subspan(10 * static_cast<std::size_t>(e - 1) + 6, 4);
    return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
            static_cast<float>(c[3])};
  }
};

TEST(Updtam, TheMassMatrixGainsTheConsistentAddedMassInTheExcitedDirectionOnly) {
  for (const int dof : {2, 3}) {
    UpdtamRun u;
    u.r.VIVCTL[9] = dof;
    const std::vector<float> before_seg(u.model.reals(27).begin(), u.model.reals(27).end());
    const std::vector<double> before_coef(u.model.dbls(392).begin(), u.model.dbls(392).end());
    std::array<std::array<float, 4>, 4> before{};
    for (int e = 1; e <= 4; ++e) before[static_cast<std::size_t>(e - 1)] = u.coefficients(e);
    // Twice: the added mass is replaced, not accumulated.
    for (int pass = 0; pass < 2; ++pass) {
      int ierr = 7;
      UPDTAM(u.r, 2, ierr);
      ASSERT_EQ(ierr, 0);
    }
    // The assembled difference over the line of nodes 1 to 5 (6 dofs each)
    // against the consistent mass of Ca rho pi D^2 / 4 per length.
    const std::size_t n = 30;
    std::vector<double> diff(n * n, 0.0), expected(n * n, 0.0);
    const double L = 10.0;
    for (int e = 1; e <= 4; ++e) {
      const std::array<double, 144> a = element_mass(u.coefficients(e), L);
      const std::array<double, 144> b = element_mass(before[static_cast<std::size_t>(e - 1)], L);
      const std::size_t o = 6 * static_cast<std::size_t>(e - 1);
      for (std::size_t i = 0; i < 12; ++i) {
        for (std::size_t j = 0; j < 12; ++j) diff[(o + i) * n + o + j] += a[i + 12 * j] - b[i + 12 * j];
      }
    }
    // Elements 1 and 2 are wet beams: Hermite mass of the translation in
    // the excited direction with its bending rotation (z for local y, y for
    // local z, where the coupling changes sign).
    const double sign = dof == 2 ? 1.0 : -1.0;
    const std::array<double, 16> hermite{156,         22 * L * sign, 54,          -13 * L * sign,
                                         22 * L * sign, 4 * L * L,     13 * L * sign, -3 * L * L,
                                         54,          13 * L * sign, 156,         -22 * L * sign,
                                         -13 * L * sign, -3 * L * L,  -22 * L * sign, 4 * L * L};
    const std::size_t t = dof == 2 ? 1 : 2, r = dof == 2 ? 5 : 4;
    const std::array<std::size_t, 4> local{t, r, 6 + t, 6 + r};
    for (int e = 1; e <= 2; ++e) {
      const double Ca = u.r.added_mass[static_cast<std::size_t>(4 + e - 1)];
      const double D = u.r.diameter[static_cast<std::size_t>(e - 1)];
      const double ma = Ca * 1025.0 * kPi * D * D / 4.0;
      const std::size_t o = 6 * static_cast<std::size_t>(e - 1);
      for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
          expected[(o + local[i]) * n + o + local[j]] += ma * L / 420.0 * hermite[4 * i + j];
        }
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        EXPECT_NEAR(diff[i * n + j], expected[i * n + j], 1e-4 * (1.0 + std::fabs(expected[i * n + j])))
            << "dof " << dof << " row " << i << " column " << j;
      }
    }
    // The cross-section records carry the same added mass (word 12 or 13)
    // and nothing else changed: not the connector's, not the dry element's.
    const std::span<const float> seg = u.model.reals(27);
    for (std::size_t w = 0; w < seg.size(); ++w) {
      const std::size_t s = w / hand_model::kNrdats + 1, word = w % hand_model::kNrdats + 1;
      if (s <= 2 && word == static_cast<std::size_t>(10 + dof)) {
        const double Ca = u.r.added_mass[4 + s - 1];
        const double D = u.r.diameter[s - 1];
        EXPECT_FLOAT_EQ(seg[w], static_cast<float>(Ca * 1025.0F * kPi * D * D / 4.0)) << s;
      } else {
        EXPECT_EQ(seg[w], before_seg[w]) << s << " " << word;
      }
    }
    const std::span<const double> coef = u.model.dbls(392);
    for (std::size_t i = 0; i < coef.size(); ++i) {
      if (i / 10 < 2 && i % 10 == static_cast<std::size_t>(5 + dof)) continue;
      EXPECT_EQ(coef[i], before_coef[i]) << i;
    }
  }
}

// Cross-flow added-mass coefficient of a cylinder over f_hat, as tabulated
// for the built-in curve.
double tabulated_ca(double fhat) {
  const double x[] = {0.0, 0.15, 0.16, 0.17, 0.18, 0.2, 0.21, 0.24, 0.27, 0.33, 0.4, 0.5};
  const double y[] = {-0.6, -0.6, -0.3, 1.7, 2.0, 2.2, 2.0, 1.7, 1.5, 1.2, 1.0, 1.0};
  if (fhat <= x[0]) return y[0];
  for (int i = 0; i < 11; ++i) {
    if (fhat <= x[i + 1]) return y[i] + (y[i + 1] - y[i]) * (fhat - x[i]) / (x[i + 1] - x[i]);
  }
  return y[11];
}

// A taut string of 10 elements over 100 of length, tension T and mass m
// per length, in a uniform current: natural frequency n of the added mass
// ma per length is n / (2 L) sqrt(T / (m + ma)).
constexpr double kStringLength = 100.0, kTension = 1.6e7, kMass = 300.0;
constexpr double kDiameter = 0.3, kCurrent = 1.2, kStrouhal = 0.2, kRho = 1025.0;

double string_frequency(int n, double ma) {
  return n / (2.0 * kStringLength) * std::sqrt(kTension / (kMass + ma));
}

TEST(Updtam, TheIteratedResponseFrequencyIsTheFixedPointOfTheAddedMassCurve) {
  hand_model::HandModel model;
  model.build({{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}});
  model.define(60, std::vector<float>{9.81F, static_cast<float>(kRho), 0.0F, 0.0F, 300.0F, 9.81F});
  std::vector<std::int32_t> ipair;
  for (int e = 0; e < 10; ++e) ipair.insert(ipair.end(), {0, 10 * e + 1});
  model.define(390, ipair);
  const double unit_added = kRho * kPi * kDiameter * kDiameter / 4.0;
  std::vector<double> coef(100, 0.0);
  for (int e = 0; e < 10; ++e) coef[static_cast<std::size_t>(10 * e + 7)] = unit_added;  // Ca 1
  model.define(392, coef);
  VIV_GROUP_TABLE table;
  table.control.response_type = 1;
  table.sections.NSEGP = 10;
  table.sections.table.assign(60, 0);
  std::array<float, 10> slots{};
  VivAnalysis r(model.wa.words(), table, 200000, slots, kPrint);
  r.lcon = kPrint;
  r.NEL = 10;
  r.VIVCTL[0] = 11;
  r.VIVCTL[9] = 2;
  r.NFREQ = 2;
  for (int k = 1; k <= 10; ++k) r.elements.push_back(k);
  r.ISEGOR = r.elements;
  r.diameter.assign(10, kDiameter);
  r.normal_current.assign(10, kCurrent);
  r.strouhal.assign(10, kStrouhal);
  r.line_coordinates.assign(22, 0.0);
  for (int n = 0; n <= 10; ++n) r.line_coordinates.push_back(-100.0 + 10.0 * n);
  r.MODE = {1, 2};
  r.F0 = {2 * kPi * string_frequency(1, unit_added), 2 * kPi * string_frequency(2, unit_added)};
  r.omega.assign(2, 0.0);
  r.f_hz.assign(2, 0.0);
  r.mode_shapes.assign(22, 0.0);
  r.mode_plot.assign(66, 0.0);
  r.added_mass.assign(20, 0.0);
  r.fhat.assign(20, 0.0F);
  r.mass_terms = 1;
  r.mass.assign(2, 0.0);
  // The eigen step of the test: the string's frequencies with the mean
  // local-y added mass that the elements' coefficients now hold.
  VivSteps steps = viv_steps();
  steps.VIVEIG = [](VivAnalysis&, int, int&) {};
  steps.RAREIG = [&model](VivAnalysis& a, int& modes, int&) {
    double ma = 0.0;
    for (int e = 0; e < 10; ++e) ma += model.dbls(392)[static_cast<std::size_t>(10 * e + 7)] / 10.0;
    modes = 3;
    a.eigenvalues.clear();
    for (int n = 1; n <= modes; ++n) a.eigenvalues.push_back(2 * kPi * string_frequency(n, ma));
    a.eigenvectors.assign(3 * 11, 0.0);
    a.mode_flags = {1, 1, 1};
    a.mode_components.assign(3 * 33, 0.0);
  };
  steps.NOREIG = [](VivAnalysis&, int&) {};
  set_viv_steps(steps);
  UnitCapture print(kPrint);
  int label = 0, ierr = 0;
  iterate_response_frequencies(r, label, ierr);
  reset_viv_steps();
  ASSERT_EQ(ierr, 0) << label;
  for (int n = 1; n <= 2; ++n) {
    // f = f_n(Ca(f_hat(f)) rho pi D^2 / 4) by bisection; f_hat = 0.2 f D /
    // (U St) runs from 0.1 to 1.0 over the bracket.
    const auto g = [n, unit_added](double f) {
      const double fhat = 0.2 * f * kDiameter / (kCurrent * kStrouhal);
      return f - string_frequency(n, tabulated_ca(fhat) * unit_added);
    };
    double lo = 0.4 * n, hi = 4.0;
    ASSERT_LT(g(lo), 0.0);
    ASSERT_GT(g(hi), 0.0);
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (g(mid) < 0.0 ? lo : hi) = mid;
    }
    EXPECT_NEAR(r.omega[static_cast<std::size_t>(n - 1)] / (2 * kPi), lo, 0.01 * lo) << n;
  }
}

}  // namespace
}  // namespace tendra::test::added_mass_test
