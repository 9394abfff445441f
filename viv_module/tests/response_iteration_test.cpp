// The response iteration: the dynamic matrix, the Newton tangent against a
// hand evaluation of its element terms, the convergence measures' rules,
// the seafloor damping against hand values, and whole response analyses of
// a pinned tensioned beam whose amplitude the energy balance of its lift
// curve fixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "viv_module/response/lift_coefficients.h"
#include "viv_module/response/response_analysis.h"
#include "viv_module/tests/response_line.h"

namespace tendra::test::response_iteration_test {
namespace {

using Lines = std::vector<std::string>;
using response_line::BeamLine;
constexpr int kPrint = 64, kConsole = 65, kKvx = 66;

// ---------------------------------------------------------------- HARMAT

TEST(Harmat, ConsistentAndLumpedMass) {
  // Two equations, three stored terms (column 2 holds rows 1 and 2).
  const std::vector<std::int32_t> msky{1, 3};
  const std::vector<double> K{4.0, -1.0, 5.0}, C{0.5, 0.25, 0.0}, Mc{2.0, 0.5, 3.0};
  const double w = 1.5;
  const float a1 = 0.1F, a2 = 0.02F;
  std::vector<double> A(6), cc(4), coupling{1.0, 2.0};
  int ierr = 7;
  HARMAT(A, cc, K, coupling, Mc, C, a1, a2, w, 3, 2, 1, 1, msky, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  for (std::size_t t = 0; t < 3; ++t) {
    EXPECT_DOUBLE_EQ(A[2 * t], K[t] - w * w * Mc[t]);
    EXPECT_NEAR(A[2 * t + 1], -(w * C[t] + double{a1} * w * Mc[t] + double{a2} * w * K[t]), 1e-15);
  }
  EXPECT_NEAR(cc[1], -double{a2} * w * 1.0, 1e-15);
  EXPECT_EQ(cc[2], 2.0);
  // Lumped: masses at the diagonal positions 1 and 3 only.
  const std::vector<double> Ml{2.0, 3.0};
  HARMAT(A, cc, K, coupling, Ml, C, a1, a2, w, 3, 2, 1, 0, msky, kPrint, ierr);
  EXPECT_DOUBLE_EQ(A[0], 4.0 - w * w * 2.0);
  EXPECT_DOUBLE_EQ(A[2], -1.0);
  EXPECT_DOUBLE_EQ(A[4], 5.0 - w * w * 3.0);
  EXPECT_NEAR(A[3], -(w * 0.25 + double{a2} * w * -1.0), 1e-15);
  EXPECT_NEAR(A[5], -(double{a2} * w * 5.0 + double{a1} * w * 3.0), 1e-15);
  // Any other mass indicator leaves A zero.
  HARMAT(A, cc, K, coupling, Ml, C, a1, a2, w, 3, 2, 1, 2, msky, kPrint, ierr);
  EXPECT_EQ(A, std::vector<double>(6, 0.0));
}

// ---------------------------------------------------------------- INIRSP

TEST(Inirsp, ModeScaledToHalfTheMeanDiameterAlongTheVivRow) {
  // Three nodes moving along Z; candidate 1 has its largest value at node 2
  // (the first of two equal ones), candidate 2 only at the last node,
  // which is not searched, and candidate 3 no shape at all: both start at
  // rest.
  BeamLine line(2, 2.0, [](int, int d) { return d == 3; });
  VIV_GROUP_TABLE table;
  const VivResponseModel m = line.model(table, kPrint, kConsole);
  const std::vector<double> modes{0.2, -0.8, 0.8, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0};
  std::vector<std::int32_t> rows(3, 9);
  int ierr = 0;
  IMAXCL(rows, modes, 3, 2, 3, kPrint, ierr);
  EXPECT_EQ(rows, (std::vector<std::int32_t>{2, 0, 0}));
  std::vector<double> x(3 * 2 * static_cast<std::size_t>(line.neq), 7.0);
  INIRSP(x, m, modes, 3, ierr);
  EXPECT_EQ(ierr, 0);
  const double s = 0.5 * 0.5 / 0.8;
  EXPECT_EQ(std::vector<double>(x.begin(), x.begin() + 6),
            (std::vector<double>{s * 0.2, 0.0, -s * 0.8, 0.0, s * 0.8, 0.0}));
  EXPECT_EQ(std::vector<double>(x.begin() + 6, x.end()), std::vector<double>(12, 0.0));
}

// ---------------------------------------------------------------- GRDUNB

// A rotation by columns whose rows are the local axes.
std::array<double, 9> rotation(double a, double b) {
  const double c = std::cos(a), s = std::sin(a), c2 = std::cos(b), s2 = std::sin(b);
  const std::array<std::array<double, 3>, 3> r{
      {{c * c2, s * c2, s2}, {-s, c, 0.0}, {-c * s2, -s * s2, c2}}};
  std::array<double, 9> t{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) t[3 * j + i] = r[i][j];
  return t;
}

TEST(Grdunb, ElementTermsOfBothLiftSigns) {
  // One element, every dof free, turned axes. End 1 lifts (Cl > 0), end 2
  // damps (Cl < 0) with its amplitude a2 in the VIV direction.
  BeamLine line(1, 3.0, [](int, int) { return true; });
  const auto T = rotation(0.5, 0.3);
  std::copy(T.begin(), T.end(), line.T.begin());
  line.U = {1.3};
  line.D = {0.4};
  VIV_GROUP_TABLE table;
  for (const int type : {1, 2}) {
    VivResponseModel m = line.model(table, kPrint, kConsole);
    m.response_type = type;
    m.dir = type == 1 ? 3 : 2;
    VivFrequencyState s;
    s.size_for(m, 5);
    const double cl1 = 0.3, s1 = 0.5, cl2 = -0.2, s2 = -1.0;
    s.cl = {cl1, cl2};
    s.slope = {s1, s2};
    // Node 2 moves in global components; its local amplitude comes from
    // the row of the VIV direction.
    const std::array<std::complex<double>, 3> g{{{0.1, 0.2}, {-0.05, 0.0}, {0.3, -0.1}}};
    for (std::size_t j = 0; j < 3; ++j) {
      s.u[2 * (6 + j)] = g[j].real();
      s.u[2 * (6 + j) + 1] = g[j].imag();
    }
    const int row = type == 1 ? 3 : 2;
    std::complex<double> r2;
    for (std::size_t j = 0; j < 3; ++j) r2 += T[3 * j + static_cast<std::size_t>(row - 1)] * g[j];
    const double a2 = std::abs(r2);
    std::vector<std::int32_t> zones{0};
    std::vector<float> fhat{0.2F};
    VivCandidate c;
    c.zones = zones;
    c.fhat = fhat;
    int ierr = 0;
    GRDUNB(m, s, c, ierr);
    ASSERT_EQ(ierr, 0);
    // By hand: g_i = s_i q f, less rho f D U^2 Cl_i / (2 a_i) where the
    // lift is negative; diagonal terms of the lumped load; then T^T G T.
    const double rho = 1025.0, U = 1.3, D = 0.4, L = 3.0, q = 0.5 * rho * U * U;
    const double g1 = s1 * q;
    const double g2 = s2 * q - rho * D * U * U * cl2 / (2.0 * a2);
    const double F = L / 60.0, G2 = L * L / 60.0;
    std::array<double, 12> diag{};
    if (type == 1) {
      diag[2] = F * (21 * g1 + 9 * g2);
      diag[4] = -G2 * (3 * g1 + 2 * g2);
      diag[8] = F * (9 * g1 + 21 * g2);
      diag[10] = G2 * (2 * g1 + 3 * g2);
    } else {
      diag[1] = F * (21 * g1 + 9 * g2);
      diag[5] = G2 * (3 * g1 + 2 * g2);
      diag[7] = F * (9 * g1 + 21 * g2);
      diag[11] = -G2 * (2 * g1 + 3 * g2);
    }
    for (int a = 1; a <= 12; ++a) {
      for (int b = a; b <= 12; ++b) {
        // Same 3-block: sum over k of T(k, i) diag_k T(k, j).
        double want = 0.0;
        if ((a - 1) / 3 == (b - 1) / 3) {
          const int blk = (a - 1) / 3, i = (a - 1) % 3, j = (b - 1) % 3;
          for (int k = 0; k < 3; ++k) {
            want += T[static_cast<std::size_t>(3 * i + k)] *
                    diag[static_cast<std::size_t>(3 * blk + k)] *
                    T[static_cast<std::size_t>(3 * j + k)];
          }
        }
        EXPECT_NEAR(line.at(s.G, a, b), want, 1e-9 * q) << type << " " << a << " " << b;
        // The tangent holds -G in its imaginary parts.
        const std::size_t t =
            static_cast<std::size_t>(line.msky[static_cast<std::size_t>(b - 1)] - b + a - 1);
        EXPECT_NEAR(s.A[2 * t + 1], -want, 1e-9 * q);
      }
    }
  }
}

// ---------------------------------------------------------------- CHKRSP

TEST(Chkrsp, MeasuresAndTheirTests) {
  // Two elements of length 1 and D 0.5 (reference area 1), three nodes
  // moving along Z only.
  BeamLine line(2, 2.0, [](int, int d) { return d == 3; });
  VIV_GROUP_TABLE table;
  const VivResponseModel m = line.model(table, kPrint, kConsole);
  struct Case {
    int ILIM, iteration;
    std::array<double, 3> now, old;
    float limit;
    bool converged;
    float measure;
  };
  // Differences of moduli 0.5 at each node: QNORM 0.75/3 = 0.25, DIFMAX
  // 0.5, largest 1, RELMAX 0.5.
  const std::array<double, 3> now{1.0, -1.0, 0.5}, old{0.5, 0.5, 0.0};
  const Case cases[] = {
      {1, 2, now, old, 0.25F, false, 0.25F},  // QNORM is strict
      {1, 2, now, old, 0.2500001F, true, 0.25F},
      {2, 2, now, old, 0.5F, true, 0.5F},              // RELMAX accepts equality
      {3, 2, now, old, 0.5F, true, 0.5F},              // DIFMAX accepts equality
      {3, 1, now, old, 0.5F, false, 0.5F},             // never before iteration 2
      {0, 5, now, old, 10.0F, false, 0.25F},           // ILIM 0 measures QNORM, never converges
      {2, 3, {0, 0, 0}, {0, 0, 0}, 0.1F, true, 0.1F},  // at rest: RELMAX = limit
      {2, 3, {0, 0, 0}, old, 0.1F, false, 0.2F},       // stopped: twice the limit
  };
  for (const Case& c : cases) {
    table.response.ILIM = c.ILIM;
    table.response.CONLIM = c.limit;
    VivFrequencyState s;
    s.size_for(m, 6);
    s.start_frequency();
    s.iteration = c.iteration;
    std::vector<double> a(2 * static_cast<std::size_t>(line.neq)), b(a.size());
    for (std::size_t k = 0; k < 3; ++k) {
      a[2 * k] = c.now[k];
      b[2 * k + 1] = c.old[k];
    }
    VivCandidate cand;
    int ierr = 0;
    CHKRSP(m, s, a, b, cand, ierr);
    EXPECT_EQ(s.converged, c.converged) << c.ILIM << " " << c.iteration << " " << c.limit;
    EXPECT_FLOAT_EQ(s.measure, c.measure) << c.ILIM;
    EXPECT_FLOAT_EQ(s.hist(c.iteration + 1, 2), c.measure);
  }
}

// ---------------------------------------------------------------- SOILDM

TEST(Soildm, DampingOfPenetratingEndsInSeafloorAxes) {
  // One element of length 2 from (0, 0, -99.9) along (1, 1, 0.2) (plan
  // diagonal), every dof free; a flat bottom at z = -100. Springs per unit
  // length: stiffness vertical 4, axial 8, lateral 9; damping vertical 12,
  // axial 13, lateral 14 (words of the environment record).
  BeamLine line(1, 2.0, [](int, int) { return true; });
  const double dz = 0.2, horizontal = std::sqrt(4.0 - dz * dz) / std::sqrt(2.0);
  line.coordinates = {0.0, 0.0, -99.9, horizontal, horizontal, -99.9 + dz};
  VIV_GROUP_TABLE table;
  const VivResponseModel m = line.model(table, kPrint, kConsole);
  std::vector<float> rkey(60, 0.0F);
  rkey[3] = 40.0F;
  rkey[6] = -100.0F;
  rkey[7] = 30.0F;
  rkey[8] = 50.0F;
  rkey[11] = 20.0F;
  rkey[12] = 10.0F;
  rkey[13] = 12.0F;
  const float alpha2 = 0.1F;
  const double normal = 20.0 - 0.1F * 40.0, axial = 10.0 - 0.1F * 30.0,
               lateral = 12.0 - 0.1F * 50.0;
  struct Case {
    double p1, p2;
    std::array<double, 2> length;  // contact length of each end
  };
  const double L = 2.0;
  // Only end 1 in: L p1 / (h2 + p1), h2 the height of end 2 above the bottom.
  const Case cases[] = {{0.1, 0.05, {L / 2, L / 2}},
                        {0.1, 0.0, {L * 0.1 / (0.3 + 0.1), 0.0}},
                        {0.0, 0.0, {0.0, 0.0}}};
  for (const Case& c : cases) {
    VivSeafloor sea;
    sea.IBTANG = -1;
    sea.NELSTR = 1;
    sea.RKEY = rkey;
    std::vector<double> contact(66, 0.0);
    contact[9] = c.p1;
    contact[42] = c.p2;
    sea.contact = contact;
    std::vector<double> Cs(static_cast<std::size_t>(line.nsky), 0.0);
    int ierr = 0;
    SOILDM(m, sea, alpha2, Cs, ierr);
    ASSERT_EQ(ierr, 0);
    // Axes: normal (0, 0, 1), lateral n x chord in the plan, axial the
    // third, (1, 1, 0)/sqrt 2.
    const double s = 0.5;
    for (int end = 0; end < 2; ++end) {
      const double len = c.length[static_cast<std::size_t>(end)];
      const int o = 6 * end;
      EXPECT_NEAR(line.at(Cs, o + 1, o + 1), s * (axial + lateral) * len, 1e-5);
      EXPECT_NEAR(line.at(Cs, o + 1, o + 2), s * (axial - lateral) * len, 1e-5);
      EXPECT_NEAR(line.at(Cs, o + 2, o + 2), s * (axial + lateral) * len, 1e-5);
      EXPECT_NEAR(line.at(Cs, o + 3, o + 3), normal * len, 1e-5);
      EXPECT_NEAR(line.at(Cs, o + 1, o + 3), 0.0, 1e-6);
      EXPECT_EQ(line.at(Cs, o + 4, o + 4), 0.0);
    }
    EXPECT_EQ(line.at(Cs, 1, 7), 0.0);
  }
  {
    // A vertical element standing on the bottom: the lateral axis is
    // taken across global X.
    BeamLine standing(1, 2.0, [](int, int) { return true; });
    standing.coordinates = {0.0, 0.0, -100.1, 0.0, 0.0, -98.1};
    const VivResponseModel ms = standing.model(table, kPrint, kConsole);
    VivSeafloor sea;
    sea.IBTANG = -1;
    sea.NELSTR = 1;
    sea.RKEY = rkey;
    std::vector<double> contact(66, 0.0);
    contact[9] = 0.1;
    sea.contact = contact;
    std::vector<double> Cs(static_cast<std::size_t>(standing.nsky), 0.0);
    int ierr = 0;
    SOILDM(ms, sea, alpha2, Cs, ierr);
    ASSERT_EQ(ierr, 0);
    const double len = 2.0 * 0.1 / (1.9 + 0.1);
    EXPECT_NEAR(standing.at(Cs, 1, 1), axial * len, 1e-6);
    EXPECT_NEAR(standing.at(Cs, 2, 2), lateral * len, 1e-6);
    EXPECT_NEAR(standing.at(Cs, 3, 3), normal * len, 1e-6);
    EXPECT_EQ(standing.at(Cs, 1, 2), 0.0);
  }
  // Damping below alpha2 times the stiffness adds nothing.
  rkey[12] = 1.0F;
  VivSeafloor sea;
  sea.IBTANG = -1;
  sea.NELSTR = 1;
  sea.RKEY = rkey;
  std::vector<double> contact(66, 0.0);
  contact[9] = contact[42] = 0.1;
  sea.contact = contact;
  std::vector<double> Cs(static_cast<std::size_t>(line.nsky), 0.0);
  int ierr = 0;
  SOILDM(m, sea, alpha2, Cs, ierr);
  EXPECT_NEAR(line.at(Cs, 1, 1), 0.5 * lateral * 1.0, 1e-5);
}

// ---------------------------------------------------------------- FIXPTN

TEST(Fixptn, AFailedSolveNamesTheEquationOfItsPivot) {
  // No stiffness, no mass and lift without damping: the dynamic matrix is
  // zero and the factorisation stops at the pivot of equation 1, node 1's
  // vertical dof, which the report names.
  BeamLine line(2, 2.0, [](int, int d) { return d == 3; });
  VIV_GROUP_TABLE table;
  table.response.MAX_NITER = 5;
  table.response.ILIM = 2;
  table.response.CONLIM = 0.01F;
  table.response.IPRINT = 1;
  const VivResponseModel m = line.model(table, kPrint, kConsole);
  VivFrequencyState s;
  s.size_for(m, 5);
  s.start_frequency();
  for (int k = 0; k < line.neq; ++k) s.u[2 * static_cast<std::size_t>(k)] = 0.01;
  std::vector<double> F(2 * static_cast<std::size_t>(line.neq)), x(F.size()),
      Ch(static_cast<std::size_t>(line.nsky));
  std::vector<std::int32_t> zones(2, 0);
  std::vector<float> fhat(2, 0.172F);
  int nextra = 0;
  VivCandidate c;
  c.k = 1;
  c.omega = 2.0;
  c.F = F;
  c.x = x;
  c.Ch = Ch;
  c.M = line.M;
  c.zones = zones;
  c.fhat = fhat;
  c.NEXTRA = &nextra;
  UnitCapture out(kPrint), con(kConsole);
  KVXCTL kvx;
  int ierr = 0;
  FIXPTN(m, s, c, kvx, false, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines p = out.lines();
  const auto at = std::find(p.begin(), p.end(), "       Equation number      :       1");
  ASSERT_NE(at, p.end());
  EXPECT_EQ(at[1], "       Global node number   :       1");
  EXPECT_EQ(at[2], "       Local dof            :       3");
  EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const std::string& l) {
    return l.find("ERROR RETURN FROM ROUTINE - FIXPTN") != std::string::npos;
  }));
}

}  // namespace
}  // namespace tendra::test::response_iteration_test
