// Wind and current forces: coefficient reading at the flow direction
// relative to the heading, the two current parts, the cross-flow integrals
// against quadrature in double precision for every sign case and across the
// switch of their forms, the cross-flow model's closed cases, and refusals.
#include "bodies/forces/wind_current_forces.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/current/current_model.h"

namespace tendra::test::wind_current_forces_test {
namespace {

constexpr int kPrint = 84;
constexpr float kPi = 3.1415927F;
constexpr double kPiD = 3.141592653589793;

// Directions 0 .. 2 pi in steps of pi/8 (17) and coefficients c_k(beta) =
// k + cos(beta) for column k: c_k(0) = k + 1.
struct Table {
  explicit Table(std::vector<float> header = {}) : values(std::move(header)) {
    for (int i = 0; i <= 16; ++i) values.push_back(i * kPi / 8.0F);
    for (int k = 1; k <= 6; ++k) {
      for (int i = 0; i <= 16; ++i) values.push_back(k + std::cos(i * kPi / 8.0F));
    }
  }
  std::vector<float> values;
  int ndir = 17;
};

// Linear interpolation of k + cos between the tabulated directions.
double linear_c(int k, double beta) {
  const double step = kPiD / 8.0;
  const int i = std::min(static_cast<int>(beta / step), 15);
  const double t = (beta - i * step) / step;
  return k + (1.0 - t) * std::cos(i * step) + t * std::cos((i + 1) * step);
}

class WindCurrentForces : public ::testing::Test {
 protected:
  void SetUp() override { current_model_reset(); }
  void TearDown() override { current_model_reset(); }
  static void uniform_current(float ux, float uy) {
    const std::vector<float> tab = {0.0F, -100.0F, ux, ux, uy, uy, 0.0F, 0.0F};
    int ierr = 0;
    CURPRO(1, 2, tab, 0, {}, {}, {}, {}, {}, ierr);
    ASSERT_EQ(ierr, 0);
  }
  std::vector<float> help = std::vector<float>(64);
};

TEST_F(WindCurrentForces, CurrentAlongTheBodyAxisReadsTheColumnsAtZero) {
  uniform_current(1.5F, 0.0F);
  const Table t1;
  const Table t2({0.0F, 0.0F, 0.0F});
  std::vector<float> state(12, 0.0F), F1(6), F2(6);
  const std::array<int, 2> opt = {1, 1};
  int ierr = 0;
  FOCURR(1, 0.0F, 2, opt, t1.ndir, t1.values, 2, opt, t2.ndir, t2.values, state, help, 64, F1, F2,
         0, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(F1[k - 1], (k + 1) * 1.5F, 1e-5F) << k;
    EXPECT_NEAR(F2[k - 1], (k + 1) * 1.5F * 1.5F, 1e-5F) << k;
  }
  // A part that is off stays 0; the relative option subtracts the body's
  // velocity: a body moving with the current feels none.
  state[6] = 1.5F;
  const std::array<int, 2> relative = {2, 1};
  FOCURR(1, 0.0F, 0, opt, t1.ndir, t1.values, 2, relative, t2.ndir, t2.values, state, help, 64, F1,
         F2, 0, kPrint, ierr);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(F1[k], 0.0F);
    EXPECT_EQ(F2[k], 0.0F);
  }
}

TEST_F(WindCurrentForces, WindIsLookedUpAtItsDirectionRelativeToTheHeading) {
  const Table t;
  std::vector<float> state(12, 0.0F), F(6);
  state[5] = 0.3F;                                  // heading
  state[6] = 4.0F;                                  // the body's own velocity, ignored by option 1
  const float alpha = 0.3F - 10.0F * kPi / 180.0F;  // from 10 degrees below the heading
  int ierr = 0;
  // (U, 0) in the wind's axes; option 1 with linear reading.
  FOWIFO(alpha, std::vector<float>{10.0F, 0.0F}, t.ndir, t.values, state, std::vector<int>{1, 1},
         help, 64, F, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const double beta = 2.0 * kPiD - 10.0 * kPiD / 180.0;
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(F[k - 1], 100.0 * linear_c(k, beta), 2e-3) << k;
  // The wind (0, 10) in the axes of direction 0 blows along global y: the
  // static option reads it at 90 degrees whatever the body does; option 3
  // takes it relative to a body moving with it and leaves no force.
  state[5] = 0.0F;
  state[6] = 0.0F;
  state[7] = 10.0F;
  FOWIFO(0.0F, std::vector<float>{0.0F, 10.0F}, t.ndir, t.values, state, std::vector<int>{1, 1},
         help, 64, F, kPrint, ierr);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(F[k - 1], 100.0 * linear_c(k, kPiD / 2.0), 2e-3) << k;
  FOWIFO(0.0F, std::vector<float>{0.0F, 10.0F}, t.ndir, t.values, state, std::vector<int>{3, 1},
         help, 64, F, kPrint, ierr);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(F[k], 0.0F) << k;
}

TEST_F(WindCurrentForces, SplineReadingAndItsHelpArray) {
  const Table t;
  std::vector<float> F(6);
  int ierr = 0;
  DRAGFO(kPi / 8.0F, 2.0F, t.ndir, t.values, 2, 1, F, help, 2 * t.ndir, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(F[k - 1], 2.0 * (k + std::cos(kPiD / 8.0)), 1e-5);
  DRAGFO(0.3F, 2.0F, t.ndir, t.values, 2, 3, F, help, 2 * t.ndir, kPrint, ierr);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(F[k - 1], 4.0 * (k + std::cos(0.3)), 4e-3);

  UnitCapture out(kPrint);
  DRAGFO(0.3F, 2.0F, t.ndir, t.values, 2, 1, F, help, 2 * t.ndir - 1, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "", "", " *** ERROR, DIMENSION OF HELP ARRAY IS     33 SHOULD BE     34", "",
                " *** ERROR RETURN FROM ROUTINE - DRAGFO",
                " *** AT OR NEAR LABEL  200, IERR =   -1   ***", ""}));
}

// Integral over [-p, q] of f by Simpson's rule in double precision, split at
// x0 when it lies inside (each piece is a polynomial of degree <= 3).
double simpson(const std::function<double(double)>& f, double a, double b, int n = 200) {
  const double h = (b - a) / n;
  double s = f(a) + f(b);
  for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * f(a + i * h);
  return s * h / 3.0;
}

TEST(CrossFlowIntegrals, ClosedFormsMatchQuadratureInEverySignCase) {
  struct Case {
    float vs, r, p, q;
  };
  const Case cases[] = {
      {1.0F, 0.0F, 20.0F, 80.0F},    {-1.0F, 0.0F, 20.0F, 80.0F},    // no yaw rate
      {1.0F, 0.01F, 20.0F, 80.0F},   {-1.0F, -0.01F, 20.0F, 80.0F},  // same sign, no change
      {1.0F, 0.2F, 20.0F, 80.0F},    {-1.0F, -0.2F, 20.0F, 80.0F},   // same sign, change aft
      {1.0F, -0.005F, 20.0F, 80.0F}, {-1.0F, 0.005F, 20.0F, 80.0F},  // opposite, no change
      {1.0F, -0.05F, 20.0F, 80.0F},  {-1.0F, 0.05F, 20.0F, 80.0F},   // opposite, change fore
      {0.0F, 0.1F, 0.0F, 100.0F},    {0.0F, -0.1F, 0.0F, 100.0F},    // vs = 0 at the aft end
      {0.0F, 0.1F, 30.0F, 70.0F},    {0.0F, -0.1F, 30.0F, 70.0F},    // vs = 0 inside
      {0.0F, 0.0F, 30.0F, 70.0F},
  };
  for (const Case& c : cases) {
    float force = 0.0F, moment = 0.0F;
    cross_flow_integrals(c.vs, c.r, c.p, c.q, force, moment);
    const double vs = c.vs, r = c.r;
    auto u = [&](double x) { return vs + r * x; };
    auto fu = [&](double x) { return u(x) * std::fabs(u(x)); };
    auto mu = [&](double x) { return x * u(x) * std::fabs(u(x)); };
    double F = 0.0, M = 0.0;
    const double x0 = r != 0.0 ? -vs / r : 1e300;
    if (x0 > -c.p && x0 < c.q) {
      F = simpson(fu, -c.p, x0) + simpson(fu, x0, c.q);
      M = simpson(mu, -c.p, x0) + simpson(mu, x0, c.q);
    } else {
      F = simpson(fu, -c.p, c.q);
      M = simpson(mu, -c.p, c.q);
    }
    const double scale_f = std::max(1.0, std::fabs(F)), scale_m = std::max(100.0, std::fabs(M));
    EXPECT_NEAR(force, F, 2e-5 * scale_f) << c.vs << " " << c.r << " " << c.p;
    EXPECT_NEAR(moment, M, 2e-5 * scale_m) << c.vs << " " << c.r << " " << c.p;
  }
}

TEST(CrossFlowIntegrals, FormsAgreeAtTheirSwitch) {
  // |r| p = |vs| (same signs) and |r| q = |vs| (opposite): just below, at
  // and just above the switch.
  const float p = 20.0F, q = 80.0F;
  for (const auto& [vs, r] : {std::pair{1.0F, 1.0F / p}, std::pair{1.0F, -1.0F / q},
                              std::pair{-1.0F, -1.0F / p}, std::pair{-1.0F, 1.0F / q}}) {
    float f0 = 0.0F, m0 = 0.0F, f1 = 0.0F, m1 = 0.0F, f2 = 0.0F, m2 = 0.0F;
    cross_flow_integrals(vs, r * 0.9999F, p, q, f0, m0);
    cross_flow_integrals(vs, r, p, q, f1, m1);
    cross_flow_integrals(vs, r * 1.0001F, p, q, f2, m2);
    EXPECT_NEAR(f0, f1, 2e-3F * std::fabs(f1)) << vs << " " << r;
    EXPECT_NEAR(f2, f1, 2e-3F * std::fabs(f1)) << vs << " " << r;
    EXPECT_NEAR(m0, m1, 2e-3F * std::fabs(m1) + 1.0F) << vs << " " << r;
    EXPECT_NEAR(m2, m1, 2e-3F * std::fabs(m1) + 1.0F) << vs << " " << r;
  }
}

TEST_F(WindCurrentForces, CrossFlowModelClosedCases) {
  const float L = 100.0F, XA = 30.0F, p = XA, q = L - XA;
  std::vector<float> F(6);
  int ierr = 0;
  // Model 1 (sway coefficient at 90 degrees), beam-on flow, no yaw rate.
  const Table t1({1.0F, L, XA});
  const float c2 = 2.0F + std::cos(kPi / 2.0F), cd = c2 / L, V = 1.5F;
  DRAGF2(kPi / 2.0F, V, 0.0F, t1.ndir, t1.values, 1, 2, F, help, 64, 0, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(F[1], cd * V * V * L, 1e-5F);
  EXPECT_NEAR(F[5], -cd * V * V * (q * q - p * p) / 2.0F, 1e-3F);
  EXPECT_NEAR(F[0], V * V * (1.0F + std::cos(kPi / 2.0F)), 1e-5F);
  // No transverse flow, a yaw rate and XA = 0: a moment opposing the turn.
  const Table t0({1.0F, L, 0.0F});
  for (float r : {0.02F, -0.02F}) {
    DRAGF2(0.0F, V, r, t0.ndir, t0.values, 1, 2, F, help, 64, 0, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(F[1], cd * r * std::fabs(r) * L * L * L / 3.0F, 1e-4F) << r;
    EXPECT_NEAR(F[5], -cd * r * std::fabs(r) * L * L * L * L / 4.0F, 1e-2F) << r;
  }
  // Model 2: |C2(beta)| / sin^2(beta), with beta kept 0.1 off the zero
  // crossings; IYAW = 1 adds V^2 (C6(beta) - sin(beta) C6(90)).
  const Table t2({2.0F, L, XA});
  const float beta = 3.0F * kPi / 8.0F;
  DRAGF2(beta, V, 0.0F, t2.ndir, t2.values, 1, 2, F, help, 64, 1, kPrint, ierr);
  const float s = std::sin(beta);
  const float cd2 = (2.0F + std::cos(beta)) / (s * s) / L;
  const float vs = V * s;
  EXPECT_NEAR(F[1], cd2 * vs * vs * L, 1e-4F);
  EXPECT_NEAR(F[5],
              -cd2 * vs * vs * (q * q - p * p) / 2.0F +
                  V * V * ((6.0F + std::cos(beta)) - s * (6.0F + std::cos(kPi / 2.0F))),
              5e-3F);
  DRAGF2(0.0F, V, 0.01F, t2.ndir, t2.values, 1, 2, F, help, 64, 0, kPrint, ierr);
  const float s01 = std::sin(0.1F);
  const float c2_01 = (2.0F + static_cast<float>(linear_c(0, 0.1))) / (s01 * s01);
  float fy = 0.0F, mz = 0.0F;
  cross_flow_integrals(0.0F, 0.01F, p, q, fy, mz);
  EXPECT_NEAR(F[1], c2_01 / L * fy, 1e-4F * std::fabs(c2_01 / L * fy));
}

TEST_F(WindCurrentForces, CrossFlowModelRefusesABodyWithoutLength) {
  for (float L : {0.0F, -5.0F}) {
    const Table t({1.0F, L, 0.0F});
    std::vector<float> F(6);
    int ierr = 0;
    UnitCapture out(kPrint);
    DRAGF2(1.0F, 1.0F, 0.0F, t.ndir, t.values, 1, 2, F, help, 64, 0, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = out.lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "       BODY LENGTH OF THE CROSS-FLOW MODEL, L =" +
                            std::string(L == 0.0F ? "  0.0000E+00" : " -5.0000E+00") +
                            " MUST BE > 0");
    EXPECT_EQ(lines[2], " *** ERROR RETURN FROM ROUTINE - DRAGF2");
  }
}

TEST_F(WindCurrentForces, CrossFlowModelDumpsAFlowOutsideItsDirections) {
  // Directions 0 .. pi/2 only; a flow at pi/2 + 1e-6 is dumped and read.
  std::vector<float> values = {1.0F, 10.0F, 0.0F, 0.0F, 0.5F, 1.0F, 1.5707964F};
  for (int k = 1; k <= 6; ++k) {
    for (int i = 0; i < 4; ++i) values.push_back(static_cast<float>(k));
  }
  std::vector<float> F(6);
  int ierr = 0;
  UnitCapture out(kPrint);
  DRAGF2(1.5707974F, 1.0F, 0.0F, 4, values, 1, 2, F, help, 64, 0, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(F[1], 2.0F, 1e-4F);
  const auto lines = out.lines();
  ASSERT_GE(lines.size(), 20u);
  const std::vector<std::string> ints = {"       NDIR   :        4", "       IMETH  :        1",
                                         "       IMODEL :        2", "              :        0",
                                         "              :        0"};
  bool found = false;
  for (std::size_t i = 0; i + 5 <= lines.size(); ++i) {
    if (lines[i] == ints[0]) {
      found = std::equal(ints.begin(), ints.end(), lines.begin() + static_cast<long>(i));
    }
  }
  EXPECT_TRUE(found);
  int relvel = 0;
  for (const auto& l : lines) relvel += l == "       RELVEL :  1.00000E+00";
  EXPECT_EQ(relvel, 1);
}

TEST_F(WindCurrentForces, FailedCurrentIsReported) {
  const Table t;
  std::vector<float> state(12, 0.0F), F1(6), F2(6);
  const std::array<int, 2> opt = {1, 1};
  int ierr = 0;
  UnitCapture out(kPrint);
  FOCURR(1, 0.0F, 2, opt, t.ndir, t.values, 2, opt, t.ndir, t.values, state, help, 64, F1, F2, 0,
         kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1].substr(0, 28), "     ERROR. Wrong data card.");
  EXPECT_EQ(lines[4], " *** ERROR RETURN FROM ROUTINE - FOCURR");
}

}  // namespace
}  // namespace tendra::test::wind_current_forces_test
