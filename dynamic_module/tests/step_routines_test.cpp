// Per-step routines of the nonlinear time loop: start-of-step vectors of a
// turned skew node against a rotation worked by hand, the segment-length
// variations, the bending-moment extremes and the end-of-run report.
#include "dynamic_module/drivers/step_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"

namespace tendra::test::step_routines_test {
namespace {

constexpr int kPrint = 82;

// Global-to-skew matrix (by columns) of axes turned by t about axis `axis`.
std::vector<double> turned_axes(int axis, double t) {
  const double c = std::cos(t), s = std::sin(t);
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  std::vector<double> R(9, 0.0);  // rotation, row i column j at i + 3j
  R[static_cast<std::size_t>(axis + 3 * axis)] = 1.0;
  R[static_cast<std::size_t>(a + 3 * a)] = c;
  R[static_cast<std::size_t>(b + 3 * b)] = c;
  R[static_cast<std::size_t>(b + 3 * a)] = s;
  R[static_cast<std::size_t>(a + 3 * b)] = -s;
  std::vector<double> T(9);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) T[static_cast<std::size_t>(i + 3 * j)] = R[static_cast<std::size_t>(j + 3 * i)];
  return T;
}

TEST(StepRoutines, StartVectorsOfATurnedSkewNodeFollowItsNewAxes) {
  // Node 2 of three, six dofs 7-12: dof 9 has no equation, dof 10 is
  // prescribed.
  const std::vector<std::int32_t> madof = {1, 7, 13, 19};
  std::vector<std::int32_t> meqn(18, 1);
  meqn[8] = 0;
  meqn[9] = -1;
  std::vector<double> vel(18), acc(18), pvel(18), pacc(18);
  for (int i = 0; i < 18; ++i) {
    vel[static_cast<std::size_t>(i)] = 1.0 + i;
    acc[static_cast<std::size_t>(i)] = -0.5 * i;
    pvel[static_cast<std::size_t>(i)] = 100.0 + i;
    pacc[static_cast<std::size_t>(i)] = 200.0 + i;
  }
  const std::vector<double> before_vel = vel, before_acc = acc;
  const std::vector<double> old_axes = turned_axes(2, 0.5);  // about z
  const std::vector<double> new_axes = turned_axes(0, 0.9);  // about x
  const std::vector<std::int32_t> list = {2};
  std::vector<std::int32_t> flags = {0, 0, 1};
  SKWVEC(1, 1, madof, meqn, new_axes, vel, acc, pvel, pacc, old_axes, list, flags);

  // By hand: old skew components to global (turn back by 0.5 about z), then
  // into axes turned by 0.9 about x (turn by -0.9 about x).
  const auto by_hand = [](double x, double y, double z, double* out) {
    const double gx = std::cos(0.5) * x - std::sin(0.5) * y;
    const double gy = std::sin(0.5) * x + std::cos(0.5) * y;
    out[0] = gx;
    out[1] = std::cos(0.9) * gy + std::sin(0.9) * z;
    out[2] = -std::sin(0.9) * gy + std::cos(0.9) * z;
  };
  double v1[3], v2[3], a1[3], a2[3];
  by_hand(7.0, 8.0, 0.0, v1);        // dof 9 enters as 0
  by_hand(109.0, 11.0, 12.0, v2);    // dof 10 from the prescribed vector
  by_hand(-3.0, -3.5, 0.0, a1);
  by_hand(209.0, -5.0, -5.5, a2);
  const double expect_vel[6] = {v1[0], v1[1], 9.0, 10.0, v2[1], v2[2]};
  const double expect_acc[6] = {a1[0], a1[1], -4.0, -4.5, a2[1], a2[2]};
  for (int d = 0; d < 6; ++d) {
    EXPECT_NEAR(vel[static_cast<std::size_t>(6 + d)], expect_vel[d], 1e-12) << d;
    EXPECT_NEAR(acc[static_cast<std::size_t>(6 + d)], expect_acc[d], 1e-12) << d;
  }
  for (const int d : {0, 5, 12, 17}) EXPECT_EQ(vel[static_cast<std::size_t>(d)], before_vel[static_cast<std::size_t>(d)]);

  // Switch 0 or an entry not flagged changes nothing.
  std::vector<double> again = before_vel;
  std::vector<double> again_acc = before_acc;
  SKWVEC(0, 1, madof, meqn, new_axes, again, again_acc, pvel, pacc, old_axes, list, flags);
  flags[2] = 0;
  SKWVEC(1, 1, madof, meqn, new_axes, again, again_acc, pvel, pacc, old_axes, list, flags);
  EXPECT_EQ(again, before_vel);
  EXPECT_EQ(again_acc, before_acc);
}

TEST(StepRoutines, SegmentLengthsChangeAtTheRateWhileTheVariationRuns) {
  std::vector<std::int32_t> keypar(100, 0);
  keypar[82] = 3;
  const int ndpe = 12;
  std::vector<double> raelda(5 * ndpe, 0.0);
  const double lengths[5] = {1.0, 3.0, 2.0, 4.0, 5.0};
  // Word 12, the nominal length, lies above the stress-free word 1 as an
  // expansion factor of 0.99 leaves it.
  for (int e = 0; e < 5; ++e) {
    raelda[static_cast<std::size_t>(ndpe * e)] = lengths[e];
    raelda[static_cast<std::size_t>(ndpe * e + 11)] = lengths[e] / 0.99;
  }
  // Elements 1-3 grow at 0.6 per time unit from t 1 to t 3; elements 4-5
  // have rate 0; a range 5..4 is empty.
  std::vector<std::int32_t> ivar = {1, 1, 3, 0, 0, 0, 2, 4, 5, 0, 0, 0, 3, 5, 4, 0, 0, 0};
  std::vector<double> rvar = {1.0, 3.0, 0.6, 0.0, 0.0, 9.0, 0.0, 0.0, 0.0, 9.0, 1.0, 0.0};
  UPDSEG(1.0, ndpe, keypar, raelda, ivar, rvar);  // t = start: not yet running
  EXPECT_EQ(ivar[3], 0);
  EXPECT_EQ(raelda[0], 1.0);
  UPDSEG(2.0, ndpe, keypar, raelda, ivar, rvar);  // runs, last update at 0
  EXPECT_EQ(ivar[3], 1);
  double total = 0.0;
  for (int e = 0; e < 3; ++e) total += raelda[static_cast<std::size_t>(ndpe * e)];
  EXPECT_NEAR(total, 6.0 + 0.6 * 2.0, 1e-12);
  EXPECT_NEAR(raelda[ndpe] / raelda[0], 3.0, 1e-12);
  EXPECT_NEAR(0.99 * raelda[11], raelda[0], 1e-12);  // the same factor for both
  UPDSEG(3.0, ndpe, keypar, raelda, ivar, rvar);  // t = end keeps it running
  total = 0.0;
  for (int e = 0; e < 3; ++e) total += raelda[static_cast<std::size_t>(ndpe * e)];
  EXPECT_NEAR(total, 7.2 + 0.6, 1e-12);
  EXPECT_EQ(rvar[3], 3.0);
  UPDSEG(3.5, ndpe, keypar, raelda, ivar, rvar);
  EXPECT_EQ(ivar[3], -1);
  EXPECT_EQ(raelda[static_cast<std::size_t>(3 * ndpe)], 4.0);  // rate 0
  EXPECT_EQ(raelda[static_cast<std::size_t>(4 * ndpe)], 5.0);
  EXPECT_EQ(rvar[7], 3.5);                                    // but its time moves
}

TEST(StepRoutines, MomentExtremesKeepTheirCurvatureForceAndTime) {
  UnitCapture series(INSPAR(63));
  std::vector<std::int32_t> keypar(100, 0);
  keypar[68] = 1;
  std::vector<double> a229(16, 0.0);
  a229[0] = a229[4] = -1.0e20;
  a229[8] = a229[12] = 1.0e20;
  std::vector<double> delres(10, 0.0);
  const ContactExtremeData none;
  const struct {
    double t, x1, q1, q2;
    int w;
  } steps[] = {{0.1, 10.0, 5.0, -2.0, 1}, {0.2, 11.0, 7.0, -3.0, 1}, {0.3, 12.0, 9.0, -9.0, 0},
               {0.4, 13.0, 6.0, -1.0, 1}};
  for (const auto& s : steps) {
    delres[0] = s.x1;
    delres[2] = s.q1;
    delres[3] = s.q2;
    delres[8] = s.q1 / 100.0;
    delres[9] = s.q2 / 100.0;
    STPEXT(keypar, s.t, delres, 10, a229, none, {}, s.w);
  }
  const std::vector<double> expected = {7.0, 0.07, 11.0, 0.2, -1.0, -0.01, 13.0, 0.4,
                                        5.0, 0.05, 10.0, 0.1, -3.0, -0.03, 11.0, 0.2};
  EXPECT_EQ(a229, expected);
  const std::vector<std::string> lines = series.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "    0.40");
}

TEST(StepRoutines, TheEndOfRunReportListsMissedAccuracyAndSubdividedSteps) {
  UnitCapture print(kPrint);
  const std::vector<std::int32_t> iconv = {3, 4, 2, 5, 0, 2, 0, 3};
  const std::vector<float> rconv = {1e-6f, 5e-3f, 1e-7f, 2e-3f};
  SUBINF(1, 11, 4, 1, 1e-3f, 0.25, iconv, rconv, kPrint);
  const std::vector<std::string> expected = {
      "",
      "     *** WARNING***",
      "     Required accuracy (DACCU=0.1000000E-02) has not been obtained during:",
      "     time step no.      time     obtained accuray",
      "            12          3.000     0.5000000E-02",
      "            14          3.500     0.2000000E-02",
      "",
      "   Information on subdivision of basic time step",
      "   ---------------------------------------------",
      "",
      "     Subdivision of basic time step:        2 of        4 steps",
      "",
      "     Subdivision of time steps:",
      "     time step no.      time     no. of subdivision",
      "            12          3.000             4",
      "            14          3.500             8",
  };
  EXPECT_EQ(print.lines(), expected);

  UnitCapture quiet(kPrint + 1);
  const std::vector<std::int32_t> none = {3, 4, 2, 5, 0, 0, 0, 0};
  SUBINF(1, 1, 4, 0, 1.0f, 0.1, none, rconv, kPrint + 1);
  SUBINF(0, 1, 4, 1, 1.0f, 0.1, none, rconv, kPrint + 1);
  const std::vector<std::string> expected_quiet = {
      "", "   Information on subdivision of basic time step",
      "   ---------------------------------------------", "",
      "     No subdivision of basic time step was required."};
  EXPECT_EQ(quiet.lines(), expected_quiet);
}

}  // namespace
}  // namespace tendra::test::step_routines_test
