// The element terms of the response iteration against the textbook
// consistent beam matrices and load vectors (Hermite cubics integrated by
// Gauss quadrature here), the damping models' formulas, the damping factors
// of a segment and the assembly of a complex element vector.
#include "viv_module/response/element_terms.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "viv_module/response/lift_coefficients.h"

namespace tendra::test::element_terms_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 64;

// Hermite cubics of a beam of length L at xi for (v1, v1', v2, v2').
std::array<double, 4> hermite(double xi, double L) {
  return {1 - 3 * xi * xi + 2 * xi * xi * xi, L * (xi - 2 * xi * xi + xi * xi * xi),
          3 * xi * xi - 2 * xi * xi * xi, L * (-xi * xi + xi * xi * xi)};
}

// Five-point Gauss rule on [0, 1]: exact for the degree 7 of the products.
constexpr std::array<double, 5> kGx{0.04691007703066800, 0.23076534494715845, 0.5,
                                    0.76923465505284155, 0.95308992296933200};
constexpr std::array<double, 5> kGw{0.11846344252809454, 0.23931433524968324, 0.28444444444444444,
                                    0.23931433524968324, 0.11846344252809454};

// The 4 by 4 consistent matrix of a coefficient c1 + (c2 - c1) xi on
// (v1, v1', v2, v2').
std::array<double, 16> consistent_matrix(double c1, double c2, double L) {
  std::array<double, 16> m{};
  for (std::size_t g = 0; g < 5; ++g) {
    const auto N = hermite(kGx[g], L);
    const double c = c1 + (c2 - c1) * kGx[g];
    for (std::size_t i = 0; i < 4; ++i)
      for (std::size_t j = 0; j < 4; ++j) m[4 * j + i] += kGw[g] * L * c * N[i] * N[j];
  }
  return m;
}

// The element dofs of the two planes: v with thz = v', w with thy = -w'.
constexpr std::array<int, 4> kYPlane{2, 6, 8, 12}, kZPlane{3, 5, 9, 11};
constexpr std::array<double, 4> kYSign{1, 1, 1, 1}, kZSign{1, -1, 1, -1};

// The 12 by 12 matrix with a consistent matrix in each plane.
std::array<double, 144> two_planes(double y1, double y2, double z1, double z2, double L) {
  std::array<double, 144> e{};
  const auto my = consistent_matrix(y1, y2, L), mz = consistent_matrix(z1, z2, L);
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = 0; j < 4; ++j) {
      e[12 * (kYPlane[j] - 1) + kYPlane[i] - 1] = kYSign[i] * kYSign[j] * my[4 * j + i];
      e[12 * (kZPlane[j] - 1) + kZPlane[i] - 1] = kZSign[i] * kZSign[j] * mz[4 * j + i];
    }
  }
  return e;
}

void expect_matrix(const std::array<double, 144>& got, const std::array<double, 144>& want) {
  double scale = 0.0;
  for (const double v : want) scale = std::max(scale, std::abs(v));
  for (std::size_t k = 0; k < 144; ++k) {
    EXPECT_NEAR(got[k], want[k], 1e-12 * scale) << "row " << k % 12 + 1 << " column " << k / 12 + 1;
  }
}

// A rotation by columns whose rows are the local axes.
const std::array<double, 9> kT = [] {
  const double c = std::cos(0.4), s = std::sin(0.4), c2 = std::cos(0.3), s2 = std::sin(0.3);
  // Rows: e1 = (c, s, 0) tilted about e2 by 0.3, etc.
  const std::array<std::array<double, 3>, 3> r{
      {{c * c2, s * c2, s2}, {-s, c, 0.0}, {-c * s2, -s * s2, c2}}};
  std::array<double, 9> t{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) t[3 * j + i] = r[i][j];
  return t;
}();

struct Flow {
  double U = 1.2, D = 0.5, L = 4.0, omega = 2.5;
  float rho = 1025.0F, f = 1.0F, nu = 1.35E-6F;
};

TEST(Eldmat, EqualCoefficientsGiveTheTextbookMatrix) {
  // Kind 2 "VEN": Q_v in the VIV direction and Q_o in the other, the same
  // at both ends. The textbook matrix is c L / 420 (156, 22L, 54, -13L,
  // 4L^2, -3L^2) in the v plane, with the rotations' signs turned in the w
  // plane.
  const Flow w;
  VIV_GROUP_TABLE table;
  for (const int dir : {2, 3}) {
    std::array<double, 144> e{};
    double cl1 = 0.0, cl2 = 0.0;
    int nextra = 0, ierr = 0;
    const float fhv = 1.5F;
    ELDMAT(e, w.U, w.D, w.L, w.nu, w.omega, w.rho, 0.1, 0.2, 0.3, 0.4, 12, dir, 2, cl1, cl2, 1.0F,
           1.0F, fhv, w.f, "VEN", 1, nextra, 0.2, table, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const double qv = fhv * 0.5 * w.rho * w.f * w.U * w.U * 0.4 / w.omega;
    const double qo = double{fhv} * w.rho * w.f * w.D * w.U;
    const double L = w.L, c = (dir == 2 ? qv : qo) * L / 420.0;
    EXPECT_NEAR(e[12 * 1 + 1], c * 156, 1e-12 * c * 156);
    EXPECT_NEAR(e[12 * 5 + 1], c * 22 * L, 1e-12 * c * 156);
    EXPECT_NEAR(e[12 * 11 + 1], -c * 13 * L, 1e-12 * c * 156);
    EXPECT_NEAR(e[12 * 11 + 5], -c * 3 * L * L, 1e-12 * c * 156);
    expect_matrix(e, dir == 2 ? two_planes(qv, qv, qo, qo, L) : two_planes(qo, qo, qv, qv, L));
  }
}

TEST(Eldmat, LinearlyVaryingCoefficientIsTheConsistentMatrix) {
  // Kind 1 "VEN" with different end amplitudes: still-water damping grows
  // with (A/D)^2, so both planes vary along the element.
  const Flow w;
  VIV_GROUP_TABLE table;
  const double A1 = 0.1, A2 = 0.6, A3 = 0.05, A4 = 0.0;
  const float fsw = 0.8F, flv = 1.2F;
  std::array<double, 144> e{};
  double cl1 = 0.0, cl2 = 0.0;
  int nextra = 0, ierr = 0;
  ELDMAT(e, w.U, w.D, w.L, w.nu, w.omega, w.rho, A1, A2, A3, A4, 12, 3, 1, cl1, cl2, fsw, flv, 1.0F,
         w.f, "VEN", 1, nextra, 0.1, table, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const double K = 0.5 * std::numbers::pi * w.omega * w.rho * w.f * w.D * w.D;
  const double S = 2.0 * std::sqrt(2.0) / std::sqrt(w.omega * w.D * w.D / w.nu);
  const auto R = [&](double a) { return K * (S + 0.25 * (a / w.D) * (a / w.D)); };
  const double qv = flv * 0.5 * w.rho * w.f * w.D * w.U * 0.36;
  const double qo = double{flv} * w.rho * w.f * w.D * w.U * 0.19;
  expect_matrix(
      e, two_planes(fsw * R(A3) + qo, fsw * R(A4) + qo, fsw * R(A1) + qv, fsw * R(A2) + qv, w.L));
}

TEST(Eldmat, NegativeLiftDampsOnlyAMovingEnd) {
  // Kind 0: only the damping of negative lift, -Cl rho f D U^2 / (2 omega A).
  const Flow w;
  VIV_GROUP_TABLE table;
  struct Case {
    double cl1, cl2, A1, A2;
  };
  for (const Case c :
       {Case{-0.2, -0.1, 0.3, 0.0}, Case{-0.2, 0.3, 0.3, 0.2}, Case{0.0, -0.4, 0.3, 0.25}}) {
    std::array<double, 144> e{};
    double cl1 = c.cl1, cl2 = c.cl2;
    int nextra = 0, ierr = 0;
    ELDMAT(e, w.U, w.D, w.L, w.nu, w.omega, w.rho, c.A1, c.A2, 0.7, 0.7, 12, 2, 0, cl1, cl2, 1.0F,
           1.0F, 1.0F, w.f, "VEN", 1, nextra, 0.2, table, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const auto damping = [&](double cl, double a) {
      return cl < 0.0 && a > 0.0 ? -cl * w.rho * w.f * w.D * w.U * w.U / (2.0 * w.omega * a) : 0.0;
    };
    expect_matrix(e, two_planes(damping(c.cl1, c.A1), damping(c.cl2, c.A2), 0.0, 0.0, w.L));
  }
}

TEST(Eldmat, LiftDampingModel) {
  const Flow w;
  VIV_GROUP_TABLE table;
  table.control.response_type = 1;
  // Still water: K ((A/D)^2 + 1) in the VIV direction only, scaled by fsw.
  {
    std::array<double, 144> e{};
    double cl1 = 0.0, cl2 = 0.0;
    int nextra = 0, ierr = 0;
    ELDMAT(e, 0.0, w.D, w.L, w.nu, w.omega, w.rho, 0.2, 0.4, 0.3, 0.3, 12, 3, 1, cl1, cl2, 2.0F,
           1.0F, 1.0F, w.f, "LFT", 1, nextra, 0.2, table, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const double K = 0.5 * std::numbers::pi * w.omega * w.rho * w.f * w.D * w.D;
    expect_matrix(e, two_planes(0.0, 0.0, 2.0 * K * (0.16 + 1.0), 2.0 * K * (0.64 + 1.0), w.L));
  }
  // In current, a lift curve that excites in a damping zone stops the
  // analysis: the built-in curve at f_hat 0.172 lifts 0.4 at rest.
  UnitCapture out(kPrint);
  std::array<double, 144> e{};
  e.fill(7.0);
  double cl1 = 0.0, cl2 = 0.0;
  int nextra = 0, ierr = 0;
  ELDMAT(e, w.U, w.D, w.L, w.nu, w.omega, w.rho, 0.0, 0.1, 0.0, 0.0, 12, 3, 2, cl1, cl2, 1.0F, 1.0F,
         1.0F, w.f, "LFT", 3, nextra, 0.172, table, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(e[0], 7.0);
  Lines lines = out.lines();
  ASSERT_GE(lines.size(), 10U);
  lines.erase(lines.begin(), lines.end() - 10);
  EXPECT_EQ(lines, (Lines{"", "  ****        Error        *****", "  Lift curves in damping zone",
                          "  The Lift coefficient used is larger than zero", "",
                          "  Fhat =  0.172000", "  A/D1 =  0.000000 A/D2 =  0.200000",
                          "  Cl1  =  0.400000 Cl2  =" + Line().F(cl2, 10, 6).str(), "",
                          "  Check lift curve for segment    3"}));
}

TEST(Ellvec, LoadIsTheConsistentLoadOfTheLinearLiftInTheEndPhases) {
  // The built-in cross-flow curve at a tabulated f_hat: end 1 at rest
  // (lift C0, phase pi/2), end 2 moving with phase 0.7.
  const Flow w;
  VIV_GROUP_TABLE table;
  table.control.response_type = 1;
  const double fhat = 0.172, A2 = 0.15;
  const std::complex<double> r1{0.0, 0.0}, r2 = std::polar(A2, 0.7);
  for (const int dir : {2, 3}) {
    std::array<double, 24> ev{};
    double cl1 = 0, cl2 = 0, s1 = 0, s2 = 0;
    int nextra = 0, ierr = 0;
    ELLVEC(ev, cl1, cl2, s1, s2, w.U, w.D, w.L, w.rho, r1, r2, 0.0, A2, kT, dir, fhat, 1, table,
           w.f, nextra, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    double want1 = 0, want2 = 0, slope1 = 0, slope2 = 0, a0 = 0;
    int flag = 0;
    LIFTCO(1, table, w.D, fhat, 0.0, want1, slope1, a0, flag, nextra, kPrint, ierr);
    LIFTCO(1, table, w.D, fhat, A2, want2, slope2, a0, flag, nextra, kPrint, ierr);
    EXPECT_DOUBLE_EQ(cl1, want1);
    EXPECT_DOUBLE_EQ(cl2, want2);
    EXPECT_DOUBLE_EQ(s2, slope2);
    ASSERT_GT(cl1, 0.0);
    ASSERT_GT(cl2, 0.0);
    const double q = 0.5 * w.rho * w.U * w.U * w.D * w.f;
    // Consistent load of q1 + (q2 - q1) xi on (v1, v1', v2, v2').
    std::array<double, 4> p{};
    for (std::size_t g = 0; g < 5; ++g) {
      const auto N = hermite(kGx[g], w.L);
      for (std::size_t i = 0; i < 4; ++i)
        p[i] += kGw[g] * w.L * q * (cl1 + (cl2 - cl1) * kGx[g]) * N[i];
    }
    std::array<double, 12> local{};
    const auto& dofs = dir == 2 ? kYPlane : kZPlane;
    const auto& sign = dir == 2 ? kYSign : kZSign;
    for (std::size_t i = 0; i < 4; ++i)
      local[static_cast<std::size_t>(dofs[i] - 1)] = sign[i] * p[i];
    // Back to local components: T times each 3-group, per end phase.
    const std::array<std::complex<double>, 2> phase{std::polar(1.0, std::numbers::pi / 2),
                                                    std::polar(1.0, 0.7 + std::numbers::pi / 2)};
    for (std::size_t g = 0; g < 4; ++g) {
      for (std::size_t i = 0; i < 3; ++i) {
        std::complex<double> back;
        for (std::size_t j = 0; j < 3; ++j) {
          const std::size_t k = 3 * g + j;
          back += kT[3 * j + i] * std::complex<double>{ev[2 * k], ev[2 * k + 1]};
        }
        const std::complex<double> want = local[3 * g + i] * phase[g / 2];
        EXPECT_NEAR(std::abs(back - want), 0.0, 1e-9 * q * w.L) << dir << " " << 3 * g + i;
      }
    }
  }
}

TEST(Ellvec, NegativeLiftGivesNoLoad) {
  // Beyond a0 the lift is negative at both ends: no load at all.
  const Flow w;
  VIV_GROUP_TABLE table;
  table.control.response_type = 1;
  std::array<double, 24> ev{};
  ev.fill(3.0);
  double cl1 = 0, cl2 = 0, s1 = 0, s2 = 0;
  int nextra = 0, ierr = 0;
  ELLVEC(ev, cl1, cl2, s1, s2, w.U, w.D, w.L, w.rho, {0.6, 0.0}, {0.0, 0.7}, 0.6, 0.7, kT, 3, 0.172,
         1, table, w.f, nextra, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_LT(cl1, 0.0);
  EXPECT_LT(cl2, 0.0);
  for (const double v : ev) EXPECT_EQ(v, 0.0);
}

TEST(Dmpfac, FactorsOfASegment) {
  VIV_GROUP_TABLE table;
  table.sections.NSEGP = 3;
  // Segments 1, 2, 3 with damping ids 0, 4, -1 in column 5.
  table.sections.table.assign(18, 0);
  table.sections.table[4 * 3 + 1] = 4;
  table.sections.table[4 * 3 + 2] = -1;
  float fsw = 9, flv = 9, fhv = 9;
  std::string model = "XXX";
  int ierr = 5;
  // No damping group: the defaults, whatever the id.
  DMPFAC(table, 2, fsw, flv, fhv, model, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::tie(fsw, flv, fhv, model), std::make_tuple(1.0F, 1.0F, 1.0F, std::string("VEN")));
  VivDampingFactors& g = table.damping;
  g.given = true;
  g.count = 3;
  g.ids = {4, 5, 4};
  g.kinds = {"VEN", "VEN", "LFT"};
  g.still_water = {0.5F, 0.6F, 0.7F};
  g.low_velocity = {1.5F, 1.6F, 1.7F};
  g.high_velocity = {2.5F, 2.6F, 2.7F};
  // The last set with the id wins.
  DMPFAC(table, 2, fsw, flv, fhv, model, kPrint, ierr);
  EXPECT_EQ(std::tie(fsw, flv, fhv, model), std::make_tuple(0.7F, 1.7F, 2.7F, std::string("LFT")));
  // Id 0: the defaults; a negative id leaves the factors as they were.
  DMPFAC(table, 1, fsw, flv, fhv, model, kPrint, ierr);
  EXPECT_EQ(std::tie(fsw, flv, fhv, model), std::make_tuple(1.0F, 1.0F, 1.0F, std::string("VEN")));
  fsw = flv = fhv = 3.0F;
  DMPFAC(table, 3, fsw, flv, fhv, model, kPrint, ierr);
  EXPECT_EQ(std::tie(fsw, flv, fhv, model), std::make_tuple(3.0F, 3.0F, 3.0F, std::string("VEN")));
}

TEST(Addlvc, AddsThroughTheEndNodesEquations) {
  // Element 2 joins nodes 3 and 1; node 3 has 6 dofs with its second fixed,
  // node 1 has 6 dofs with equations 1 to 6.
  const std::vector<std::int32_t> mnpc{1, 2, 3, 1}, mpmnpc{1, 3}, madof{1, 7, 13, 19};
  std::vector<std::int32_t> meqn{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 7, 0, 8, 9, 10, 11};
  std::vector<double> ev(24);
  for (std::size_t k = 0; k < 24; ++k) ev[k] = static_cast<double>(k + 1);
  std::vector<double> gv(22, 100.0);
  ADDLVC(gv, 22, ev, 24, mnpc, mpmnpc, meqn, madof, 1, 2);
  // Node 3 takes values 1..6 (value 2 lost to its fixed dof), node 1
  // values 7..12.
  const std::vector<double> want{113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
                                 124, 101, 102, 105, 106, 107, 108, 109, 110, 111, 112};
  EXPECT_EQ(gv, want);
}

}  // namespace
}  // namespace tendra::test::element_terms_test
