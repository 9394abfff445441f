#include "fem/kernels/plane_stress_plasticity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tendra::plane_stress_plasticity_test {
namespace {

using V = std::vector<double>;
constexpr int kUnit = 49;

// Steel-like wall: E 200 GPa (in MPa), nu 0.3, yield 200 MPa at strain
// 0.001, then (0.011, 300) and (0.051, 400).
V steel(double nu = 0.3, double kin = 0.0) {
  return {200e3, nu, 200.0, 0.0, kin, 0.0, 0.001, 200.0, 0.011, 300.0, 0.051, 400.0};
}

struct Point {
  V mat = steel();
  V hist = V(kPlaneStressHistory, 0.0);
  V strain = V(3, 0.0), stress = V(3, 0.0), tang = V(6, 0.0);
  double dp = 0, de0 = 0, nueff = 0;
  bool first = true;
  int step(double e1, double g3, double P = 0.0, double w = 1.0, double A = 1.0, double B = 1.0) {
    strain[0] = e1;
    strain[2] = g3;
    int ierr = 0;
    MA_EP2DSYT(first ? 1 : 2, 3, mat, strain, stress, tang, A, B, dp, de0, nueff, hist, w, 1, P,
               0.0, 0.0, kUnit, ierr);
    first = false;
    return ierr;
  }
};

TEST(PlaneStress, ElasticStepIsHookesLawWithFreeHoopStrain) {
  Point p;
  ASSERT_EQ(p.step(4e-4, 3e-4), 0);
  const double E = 200e3, nu = 0.3, G = E / 2.6;
  EXPECT_NEAR(p.stress[0], E * 4e-4, 1e-12 * E * 4e-4);
  EXPECT_NEAR(p.stress[1], 0.0, 1e-12);
  EXPECT_NEAR(p.stress[2], G * 3e-4, 1e-12 * G * 3e-4);
  EXPECT_NEAR(p.strain[1], -nu * 4e-4, 1e-18);
  const double Ep = E / (1 - nu * nu);
  const V elastic = {Ep, nu * Ep, Ep, 0.0, 0.0, G};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(p.tang[i], elastic[i], 1e-9 * Ep);  // w = 1: the step's own
  EXPECT_EQ(p.hist[17], -1.0);
  EXPECT_EQ(p.nueff, nu);
  // A prescribed hoop stress increment dP A / B with no axial strain.
  Point q;
  ASSERT_EQ(q.step(0.0, 0.0, 2.0, 1.0, 30.0, 1.5), 0);
  EXPECT_NEAR(q.stress[1], 40.0, 1e-12);
  EXPECT_NEAR(q.stress[0], nu * 40.0, 1e-12);
  EXPECT_EQ(q.dp, 2.0);
}

// Uniaxial loading in small steps follows the backbone (strain, stress).
TEST(PlaneStress, UniaxialLoadingFollowsTheBackbone) {
  for (double kin : {0.0, 1.0}) {
    Point p;
    p.mat = steel(0.3, kin);
    const auto backbone = [&](double e) {
      if (e <= 0.001) return 200e3 * e;
      if (e <= 0.011) return 200.0 + (e - 0.001) * 1e4;
      return 300.0 + (e - 0.011) * 2.5e3;
    };
    for (int k = 1; k <= 400; ++k) {
      const double e = 1e-4 * k;
      ASSERT_EQ(p.step(e, 0.0), 0);
      EXPECT_NEAR(p.stress[0], backbone(e), 0.01 * backbone(e)) << kin << " at " << e;
      EXPECT_NEAR(p.stress[1], 0.0, 1e-9);
      EXPECT_NEAR(p.stress[2], 0.0, 1e-9);
    }
    EXPECT_EQ(p.hist[17], 1.0);
  }
}

TEST(PlaneStress, TrialOnTheYieldSurfaceDependsOnTheState) {
  for (double state : {-1.0, 1.0}) {
    Point p;
    p.first = false;
    p.hist[3] = 200.0;  // stress 1 at the initial yield stress
    p.hist[16] = 0.05;  // hardening ratio
    p.hist[17] = state;
    p.hist[20] = 200.0;  // backbone stress
    p.hist[23] = 200.0;  // radius
    p.hist[0] = 0.001;
    p.hist[6] = p.hist[11] = 1.0;
    ASSERT_EQ(p.step(0.001, 0.0), 0);
    EXPECT_EQ(p.hist[17], state) << "a zero step keeps the state";
    EXPECT_NEAR(p.stress[0], 200.0, 1e-9);
  }
}

TEST(PlaneStress, PoissonRatioJustBelowOneHalfIsAccepted) {
  Point p;
  p.mat = steel(0.4999);
  EXPECT_EQ(p.step(1e-4, 0.0), 0);
  EXPECT_NEAR(p.stress[0], 20.0, 1e-9);
}

// A backbone whose first point already lies beyond the plastic strain of
// the step: the first segment is used (nothing past the record is read).
TEST(PlaneStress, BackboneStartingBeyondThePlasticStrainUsesTheFirstSegment) {
  Point p;
  p.mat = {200e3, 0.3, 200.0, 0.0, 0.0, 0.0, 0.003, 200.0, 0.013, 300.0, 0.053, 400.0};
  p.mat[3] = p.mat[5] = std::nan("");  // values 4 and 6 must not be read
  for (int k = 1; k <= 20; ++k) ASSERT_EQ(p.step(1.5e-4 * k, 0.0), 0);
  for (double s : p.stress) EXPECT_TRUE(std::isfinite(s));
  for (double t : p.tang) EXPECT_TRUE(std::isfinite(t));
  const double E = 200e3, S = 1e4, h = S / E;
  const double Y = 200.0 + (p.hist[19] - (0.003 - 200.0 / E)) * S / (1 - h);
  EXPECT_NEAR(p.hist[20], Y, 1e-9 * Y);
}

TEST(PlaneStress, TangentIsBlendedWithTheStoredOne) {
  Point p;
  p.hist[6] = 1000.0;
  p.hist[11] = 500.0;
  ASSERT_EQ(p.step(1e-4, 0.0, 0.0, 0.25), 0);
  const double E = 200e3, nu = 0.3, Ep = E / (1 - nu * nu), G = E / 2.6;
  EXPECT_NEAR(p.tang[0], 0.75 * 1000.0 + 0.25 * Ep, 1e-9 * Ep);
  EXPECT_NEAR(p.tang[1], 0.25 * nu * Ep, 1e-9 * Ep);
  EXPECT_NEAR(p.tang[5], 0.75 * 500.0 + 0.25 * G, 1e-9 * Ep);
  EXPECT_NEAR(p.hist[6], p.tang[0] - p.tang[1] * p.tang[1] / p.tang[2], 1e-9 * Ep);
}

}  // namespace
}  // namespace tendra::plane_stress_plasticity_test
