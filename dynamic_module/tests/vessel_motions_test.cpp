// Prescribed vessel motions: nodes carried by a vessel move as a rigid body
// with it (checked against rotation matrices built here from elementary
// rotations), transfer-function motions equal a cos(w t - phase), a motion
// with a period of its own runs on across the wave period, and the angle
// routines agree with their closed forms.
#include "dynamic_module/drivers/vessel_motions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::vessel_motions_test {
namespace {

constexpr int kPrint = 81;
constexpr double kPi = 3.14159265358979323846;

using M3 = std::array<std::array<double, 3>, 3>;

M3 mul(const M3& a, const M3& b) {
  M3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}
M3 rx(double t) { return {{{1, 0, 0}, {0, std::cos(t), -std::sin(t)}, {0, std::sin(t), std::cos(t)}}}; }
M3 ry(double t) { return {{{std::cos(t), 0, std::sin(t)}, {0, 1, 0}, {-std::sin(t), 0, std::cos(t)}}}; }
M3 rz(double t) { return {{{std::cos(t), -std::sin(t), 0}, {std::sin(t), std::cos(t), 0}, {0, 0, 1}}}; }
M3 rxyz(const double* a) { return mul(mul(rx(a[0]), ry(a[1])), rz(a[2])); }

void expect_same_rotation(const M3& a, const M3& b, const std::string& what) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], 1e-12) << what << " (" << i << "," << j << ")";
}

// One vessel carrying one six-dof node (dofs prescribed as constrained
// dofs 1 to 6), with the integration constants of a Newmark step.
struct OneVessel {
  std::vector<double> tbody = std::vector<double>(18, 0.0);
  std::vector<double> state = std::vector<double>(18, 0.0);
  std::vector<double> output = std::vector<double>(18, 0.0);
  std::vector<double> increment = std::vector<double>(3, 0.0);
  std::vector<double> orientation, previous, initial;
  std::vector<std::int32_t> list = {1};
  std::vector<std::int32_t> table = {2, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  std::vector<double> history = std::vector<double>(42, 0.0);
  std::vector<std::int32_t> madof = {1, 7};
  std::vector<std::int32_t> meqn = {-1, -2, -3, -4, -5, -6};
  std::vector<double> current = std::vector<double>(3, 0.0);
  std::vector<double> reference = std::vector<double>(3, 0.0);
  std::vector<double> veloc = std::vector<double>(6, 0.0), accel = std::vector<double>(6, 0.0);
  std::vector<double> inc = std::vector<double>(6, 0.0), disp = std::vector<double>(6, 0.0);
  std::vector<double> cv = std::vector<double>(6, 0.0), ca = std::vector<double>(6, 0.0);
  std::vector<double> pv = std::vector<double>(6, 0.0), pa = std::vector<double>(6, 0.0);
  std::vector<double> constc = std::vector<double>(38, 0.0);
  VesselMotionModel model;

  OneVessel(const double* position, double heading) {
    std::copy_n(position, 3, tbody.begin());
    tbody[5] = heading;
    std::copy_n(position, 3, output.begin());
    // The vessel at rest: global to vessel axes is Rz(heading)^T.
    const M3 t0 = rz(-heading);
    initial.resize(9);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) initial[i + 3 * j] = t0[i][j];
    orientation = previous = initial;
    const double dt = 0.1, beta = 0.25, gamma = 0.5;
    constc[0] = gamma / (beta * dt);
    constc[1] = 1.0 / (beta * dt * dt);
    constc[2] = 1.0 / (beta * dt);
    constc[3] = 0.5 / beta - 1.0;
    constc[4] = gamma / beta - 1.0;
    constc[5] = (0.5 * gamma / beta - 1.0) * dt;
    constc[22] = 1.0;
    constc[25] = dt;
    model.vessels = {tbody, state, output, increment, orientation, previous, initial};
    model.nodes.list = list;
    model.nodes.table = table;
    // Node 1's seven rows lie one after the other.
    for (std::size_t k = 0; k < model.nodes.history.size(); ++k) {
      model.nodes.history[k] = std::span<double>(history).subspan(6 * k, 6);
    }
    model.nodes.MADOF = madof;
    model.nodes.MEQN = meqn;
    model.nodes.current = current;
    model.nodes.reference = reference;
    model.nodes.VELOC = veloc;
    model.nodes.ACCEL = accel;
    model.nodes.increment = inc;
    model.nodes.displacement = disp;
    model.CVPVEL = cv;
    model.CVPACC = ca;
    model.PVPVEL = pv;
    model.PVPACC = pa;
  }
};

TEST(VesselMotions, ACarriedNodeMovesAsARigidBodyWithTheVessel) {
  UnitCapture print(kPrint);
  const double P[3] = {10.0, -5.0, 2.0};
  const double r[3] = {3.0, -1.5, -20.0};
  // Pairs of consecutive motions (translation, angles), some far beyond
  // small angles.
  struct Case {
    double heading;
    double first[6], second[6];
  };
  const Case cases[] = {
      {0.0, {0.5, -0.2, 0.1, 0.05, -0.03, 0.02}, {0.6, -0.1, 0.2, 0.06, -0.02, 0.04}},
      {0.7, {1.0, 2.0, -0.5, 0.3, -0.2, 0.5}, {1.5, 1.0, 0.5, 0.6, 0.4, -0.3}},
      {-2.0, {-3.0, 0.0, 1.0, 1.2, 0.9, -2.5}, {-2.0, 1.0, 0.0, -2.0, 1.4, 3.0}},
  };
  for (const Case& c : cases) {
    OneVessel v(P, c.heading);
    for (int j = 0; j < 3; ++j) v.current[static_cast<std::size_t>(j)] = P[j] + r[j];
    for (const double* m : {c.first, c.second}) {
      int ierr = 0;
      start_prescribed_step(v.model);
      prescribe_vessel_motions(std::span<const double>(m, 6), 2, v.constc, v.model, 1, "REGOFF", kPrint, ierr);
      ASSERT_EQ(ierr, 0);
      const M3 R = rxyz(m + 3);
      for (int i = 0; i < 3; ++i) {
        const double turned = R[i][0] * r[0] + R[i][1] * r[1] + R[i][2] * r[2];
        EXPECT_NEAR(v.disp[static_cast<std::size_t>(i)], m[i] + turned - r[i], 1e-10) << "heading " << c.heading << " dof " << i;
        EXPECT_EQ(v.disp[static_cast<std::size_t>(3 + i)], m[3 + i]);
        EXPECT_NEAR(v.output[static_cast<std::size_t>(i)], P[i] + m[i], 1e-14);
        // The solution puts the node where it was prescribed.
        v.current[static_cast<std::size_t>(i)] = P[i] + r[i] + v.disp[static_cast<std::size_t>(i)];
      }
      // The vessel's orientation follows the motion: global to vessel axes
      // (R Rz(heading))^T.
      M3 M;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) M[j][i] = v.orientation[static_cast<std::size_t>(i + 3 * j)];
      expect_same_rotation(M, mul(R, rz(c.heading)), "orientation");
      const double out[3] = {v.output[3], v.output[4], v.output[5]};
      expect_same_rotation(rxyz(out), mul(R, rz(c.heading)), "output angles");
    }
  }
}

TEST(VesselMotions, ItemsAndSkewSystemsTurnWithTheVessel) {
  UnitCapture print(kPrint);
  const double P[3] = {1.0, 2.0, 3.0};
  const double r[3] = {5.0, -2.0, 1.0};
  OneVessel v(P, 0.0);
  for (int j = 0; j < 3; ++j) v.current[static_cast<std::size_t>(j)] = P[j] + r[j];
  // An item carried by vessel 1 at the same lever arm, axes along global.
  std::vector<std::int32_t> item_words(24, 0);
  item_words[6] = 1;
  item_words[7] = 1;
  std::vector<double> item(66, 0.0);
  for (int j = 0; j < 3; ++j) item[static_cast<std::size_t>(1 + j)] = P[j] + r[j];
  for (int j = 0; j < 3; ++j) item[static_cast<std::size_t>(22 + 4 * j)] = 1.0;
  v.model.items = {item_words, item};
  // The node's skew system turns with the vessel.
  const std::vector<std::int32_t> iaskew = {1};
  const std::vector<std::int32_t> entry = {0, 0, 1};
  std::vector<double> tskew(9, 0.0);
  const std::vector<double> own(9, 0.0);
  v.model.nodes.IASKEW = iaskew;
  v.model.nodes.skew_entry = entry;
  v.model.nodes.TSKEW = tskew;
  v.model.nodes.skew_own = own;

  // Two turns about z: the item follows each without drifting.
  for (const double yaw : {0.3, 0.5}) {
    const double m[6] = {0.2, 0.1, 0.0, 0.0, 0.0, yaw};
    int ierr = 0;
    start_prescribed_step(v.model);
    prescribe_vessel_motions(m, 2, v.constc, v.model, 1, "REGOFF", kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const M3 R = rz(yaw);
    for (int i = 0; i < 3; ++i) {
      const double turned = R[i][0] * r[0] + R[i][1] * r[1] + R[i][2] * r[2];
      EXPECT_NEAR(item[static_cast<std::size_t>(1 + i)], P[i] + m[i] + turned, 1e-12) << yaw << " " << i;
      // The item's axes turn with it: R := R E(increment), E = Rz(inc)^T.
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(item[static_cast<std::size_t>(22 + i + 3 * j)], R[j][i], 1e-12) << yaw;
      }
      v.current[static_cast<std::size_t>(i)] = P[i] + r[i] + v.disp[static_cast<std::size_t>(i)];
    }
    // The skew system is the vessel's, and the step's increments are given
    // in it.
    EXPECT_EQ(tskew, v.orientation);
    const double* inc = v.inc.data();
    double global[3];
    for (int i = 0; i < 3; ++i) global[i] = v.history[static_cast<std::size_t>(6 + i)] - v.history[static_cast<std::size_t>(i)];
    for (int i = 0; i < 3; ++i) {
      const double in_skew = tskew[static_cast<std::size_t>(i)] * global[0] + tskew[static_cast<std::size_t>(i + 3)] * global[1] +
                             tskew[static_cast<std::size_t>(i + 6)] * global[2];
      EXPECT_NEAR(inc[i], in_skew, 1e-12) << yaw << " " << i;
    }
    // A turn about the vertical stays one about the skew vertical.
    EXPECT_NEAR(inc[5], yaw == 0.3 ? 0.3 : 0.2, 1e-12);
  }
}

TEST(VesselMotions, ALinearStepTurnsTheLeverArmByEachPlaneRotation) {
  // The linear transfer adds the three plane rotations one by one: exact
  // for a turn about one axis, whatever its size.
  UnitCapture print(kPrint);
  const double P[3] = {4.0, 1.0, -3.0};
  const double r[3] = {2.0, -6.0, 9.0};
  for (int axis = 0; axis < 3; ++axis) {
    for (const double angle : {0.05, -0.8, 2.5}) {
      OneVessel v(P, 0.0);
      for (int j = 0; j < 3; ++j) v.reference[static_cast<std::size_t>(j)] = P[j] + r[j];
      double m[6] = {0.3, -0.4, 0.5, 0.0, 0.0, 0.0};
      m[3 + axis] = angle;
      int ierr = 0;
      prescribe_vessel_motions(m, 1, v.constc, v.model, 1, "REGOFF", kPrint, ierr);
      ASSERT_EQ(ierr, 0);
      const M3 R = axis == 0 ? rx(angle) : axis == 1 ? ry(angle) : rz(angle);
      for (int i = 0; i < 3; ++i) {
        const double turned = R[i][0] * r[0] + R[i][1] * r[1] + R[i][2] * r[2];
        EXPECT_NEAR(v.disp[static_cast<std::size_t>(i)], m[i] + turned - r[i], 1e-12)
            << "axis " << axis << " angle " << angle << " dof " << i;
      }
      // Without the Wilson method the state is the motion itself.
      for (int j = 0; j < 6; ++j) EXPECT_EQ(v.state[static_cast<std::size_t>(j)], m[j]);
    }
  }
}

TEST(VesselMotions, TheVesselVelocityFollowsTheNewmarkUpdateOfTheMotion) {
  UnitCapture print(kPrint);
  const double P[3] = {0.0, 0.0, 0.0};
  OneVessel v(P, 0.0);
  v.list.clear();
  v.model.nodes.list = {};
  const double dt = 0.1;
  const double w = 2.0 * kPi / 8.0;
  double u_old = 0.0, v_old = 0.0, a_old = 0.0;
  for (int step = 1; step <= 40; ++step) {
    const double heave = 1.5 * std::sin(w * step * dt);
    const double m[6] = {0.0, 0.0, heave, 0.0, 0.0, 0.0};
    int ierr = 0;
    prescribe_vessel_motions(m, 2, v.constc, v.model, 1, "REGOFF", kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    // Newmark, beta 1/4, gamma 1/2, written out.
    const double a_new = 4.0 / (dt * dt) * (heave - u_old) - 4.0 / dt * v_old - a_old;
    const double v_new = v_old + dt / 2.0 * (a_old + a_new);
    EXPECT_NEAR(v.output[8], v_new, 1e-9) << step;
    EXPECT_NEAR(v.output[14], a_new, 1e-8) << step;
    u_old = heave;
    v_old = v_new;
    a_old = a_new;
  }
}

TEST(VesselMotions, TransferFunctionMotionsAreHarmonicsOfTheWave) {
  // Six responses |H| at phase lags phi, given as the pairs (|H| sin phi,
  // |H| cos phi).
  const double H[6] = {0.8, 0.3, 1.1, 0.02, 0.05, 0.01};
  const double phi[6] = {0.3, -1.2, 2.5, 0.0, -3.0, 1.57};
  std::vector<float> row(20, 0.0f);
  for (int j = 0; j < 6; ++j) {
    row[static_cast<std::size_t>(2 * j)] = static_cast<float>(H[j] * std::sin(phi[j]));
    row[static_cast<std::size_t>(2 * j + 1)] = static_cast<float>(H[j] * std::cos(phi[j]));
  }
  const double A = 2.0, w = 0.6, k = 0.04, beta = 0.4;
  const double pos[3] = {30.0, -12.0, 0.0};
  for (const int code : {1, -1}) {
    for (const double t : {0.0, 1.7, 5.2, 9.9, 104.3}) {
      double m[6];
      int ierr = 0;
      RAOMOT(row, w, A, k, t, beta, code, pos, m, kPrint, ierr);
      ASSERT_EQ(ierr, 0);
      double x = pos[0], y = pos[1];
      if (code == -1) {
        const double ph0 = w * t - k * (x * std::cos(beta) + y * std::sin(beta));
        x += A * H[0] * std::cos(ph0 - phi[0]);
        y += A * H[1] * std::cos(ph0 - phi[1]);
      }
      const double ph = w * t - k * (x * std::cos(beta) + y * std::sin(beta));
      for (int j = 0; j < 6; ++j) {
        EXPECT_NEAR(m[j], A * H[j] * std::cos(ph - phi[j]), 1e-6) << "code " << code << " t " << t << " dof " << j;
      }
    }
  }
}

TEST(VesselMotions, AMotionWithItsOwnPeriodRunsOnAcrossTheWavePeriod) {
  UnitCapture print(kPrint);
  const double P[3] = {5.0, 0.0, 0.0};
  OneVessel v(P, 0.0);
  v.model.nodes.list = {};
  // Wave period 10 in 100 steps; the vessel surges with period 7.
  const std::vector<float> rpareg = {10.0f, static_cast<float>(2.0 * kPi / 10.0), 1.0f, 0.0f, 0.04f};
  std::vector<float> regtra(20, 0.0f);
  regtra[0] = 2.0f;   // surge amplitude
  regtra[6] = 0.4f;   // its phase
  regtra[12] = 7.0f;  // its period
  std::vector<float> cons(6, 0.0f);
  cons[5] = static_cast<float>(kPi);
  for (const int step : {1, 99, 100, 101, 199, 200, 201, 350, 777, 1000}) {
    int ierr = 0;
    REGOFF(2, 2, regtra, 100, rpareg, step, 0, cons, v.constc, v.model, 1, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const double expected = 2.0 * std::sin(2.0 * kPi / 7.0 * step * 0.1 + 0.4f);
    EXPECT_NEAR(v.output[0] - P[0], expected, 1e-5) << step;
  }
}

TEST(VesselMotions, EvaluationTimeOfARegularWaveStep) {
  struct Case {
    int step, nstppr;
    double T, Tm, theta, h, t;
  };
  const Case cases[] = {
      {200, 100, 10.0, 10.0, 1.0, 0.1, 0.0},     // a multiple of the period starts again
      {205, 100, 10.0, 10.0, 1.0, 0.1, 0.5},
      {205, 100, 10.0, 10.0, 1.36, 0.1, 0.5},    // 1.36 is not yet Wilson
      {205, 100, 10.0, 10.0, 1.4, 0.1, 0.54},
      {205, 100, 10.0, 7.0, 1.0, 0.1, 20.5 - 14.0},
      {205, 100, 10.0, 0.0, 1.0, 0.1, 0.5},      // no period of its own: the wave's
      {410, 200, 10.0, 7.0, 1.0, 0.05, 20.5 - 14.0},  // the same time on a grid of half steps
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(regular_motion_time(c.step, c.nstppr, c.T, c.Tm, c.theta, c.h), c.t, 1e-12)
        << c.step << " " << c.Tm << " " << c.theta;
  }
}

TEST(VesselMotions, AngleRoutinesAgreeWithRotationMatrices) {
  const double sets[][3] = {{0.1, -0.2, 0.3}, {1.2, 0.9, -2.5}, {-2.0, 1.4, 3.0}, {0.0, 0.0, 0.0}};
  for (const auto& a : sets) {
    for (const auto& b : sets) {
      double d[3];
      ROTDIF(a, b, d);
      expect_same_rotation(mul(rxyz(d), rxyz(a)), rxyz(b), "ROTDIF");
    }
    std::vector<double> row(18, 0.0), out(18, 0.0);
    row[5] = 2.2;
    const double motion[6] = {0, 0, 0, a[0], a[1], a[2]};
    ROTHEA(row, motion, out);
    expect_same_rotation(rxyz(out.data() + 3), mul(rxyz(a), rz(2.2)), "ROTHEA");
  }
  // A rotation about global x seen from axes turned a quarter turn about z
  // (global to skew: Rz(90)^T) is a rotation about -y of those axes.
  UnitCapture print(kPrint);
  std::vector<double> T(9);
  const M3 t = rz(-kPi / 2.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) T[static_cast<std::size_t>(i + 3 * j)] = t[i][j];
  double angles[3] = {0.1, 0.0, 0.0};
  int ierr = 0;
  PREROT_SKEW(angles, T, ierr, kPrint);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(angles[0], 0.0, 1e-14);
  EXPECT_NEAR(angles[1], -0.1, 1e-14);
  EXPECT_NEAR(angles[2], 0.0, 1e-14);
}

TEST(VesselMotions, TheStrokeIsTheHeaveAtTheNodeLessThePendulumDrop) {
  UnitCapture print(kPrint);
  const double P[3] = {0.0, 0.0, 0.0};
  OneVessel v(P, 0.0);
  v.reference = {0.0, 0.0, 10.0};
  v.model.nodes.reference = v.reference;
  v.model.stroke.stroke = true;
  v.model.stroke.node = 1;
  const double m[6] = {0.3, 0.0, 1.2, 0.0, 0.0, 0.0};
  int ierr = 0;
  prescribe_vessel_motions(m, 2, v.constc, v.model, 1, "REGOFF", kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(v.model.stroke.value, 1.2);
  // A pendulum of length 5 hanging from the origin: the node swung out by
  // the surge 0.3 rises by 5 (1 - cos alpha), sin alpha = 0.3 / 5.
  v.model.stroke.pendulum = 5.0f;
  prescribe_vessel_motions(m, 2, v.constc, v.model, 1, "REGOFF", kPrint, ierr);
  EXPECT_NEAR(v.model.stroke.value, 1.2 - 5.0 * (1.0 - std::cos(std::asin(0.06))), 1e-7);
  // A node that carries no prescribed motion cannot give a stroke.
  v.table[2] = 0;
  prescribe_vessel_motions(m, 2, v.constc, v.model, 1, "REGOFF", kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const std::vector<std::string> lines = print.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "NODE NUMBER      1 SPECIFIED"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "FOR STROKE/TENS.VAR. IS NOT FOUND ."), lines.end());
}

}  // namespace
}  // namespace tendra::test::vessel_motions_test
