// A vessel step whose velocities and accelerations come with its motion (an
// imported vessel): the vessel takes them as they are, and a node it
// carries gets the rigid-body velocity and acceleration at its lever arm,
// checked against the time derivatives of the node's offset R(angles(t)) r
// formed here from elementary rotation matrices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "base/tests/unit_capture.h"
#include "dynamic_module/drivers/vessel_motions.h"

namespace tendra::test::vessel_given_rates_test {
namespace {

constexpr int kPrint = 81;

using M3 = std::array<std::array<double, 3>, 3>;

M3 mul(const M3& a, const M3& b) {
  M3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}
M3 rx(double t) {
  return {{{1, 0, 0}, {0, std::cos(t), -std::sin(t)}, {0, std::sin(t), std::cos(t)}}};
}
M3 ry(double t) {
  return {{{std::cos(t), 0, std::sin(t)}, {0, 1, 0}, {-std::sin(t), 0, std::cos(t)}}};
}
M3 rz(double t) {
  return {{{std::cos(t), -std::sin(t), 0}, {std::sin(t), std::cos(t), 0}, {0, 0, 1}}};
}

// The node's offset: R(a) r - r with R = Rx Ry Rz (nonlinear step), or the
// sum of the three plane rotations' displacements (linear step).
std::array<double, 3> offset(const std::array<double, 3>& a, const double* r, bool nonlinear) {
  std::array<double, 3> out{};
  if (nonlinear) {
    const M3 R = mul(mul(rx(a[0]), ry(a[1])), rz(a[2]));
    for (int i = 0; i < 3; ++i) out[i] = R[i][0] * r[0] + R[i][1] * r[1] + R[i][2] * r[2] - r[i];
    return out;
  }
  const double cx = std::cos(a[0]), sx = std::sin(a[0]), cy = std::cos(a[1]), sy = std::sin(a[1]);
  const double cz = std::cos(a[2]), sz = std::sin(a[2]);
  out[0] = -r[0] * (1 - cy) + r[2] * sy - r[0] * (1 - cz) - r[1] * sz;
  out[1] = r[0] * sz - r[1] * (1 - cz) - r[1] * (1 - cx) - r[2] * sx;
  out[2] = r[1] * sx - r[2] * (1 - cx) - r[0] * sy - r[2] * (1 - cy);
  return out;
}

TEST(VesselGivenRates, TheVesselTakesThemAndItsNodeTheRigidBodyRates) {
  UnitCapture print(kPrint);
  const double P[3] = {10.0, -5.0, 2.0}, r[3] = {3.0, -1.5, -20.0};
  const double m[6] = {0.5, -0.2, 0.1, 0.05, -0.03, 0.02};
  // Translation rates, then angle rates (per second).
  const std::array<double, 6> vel = {0.3, -0.1, 0.8, 0.04, -0.02, 0.01};
  const std::array<double, 6> acc = {-0.2, 0.05, -0.6, 0.03, 0.01, -0.02};

  // One vessel at P, heading 0, carrying one six-dof node at P + r whose
  // dofs are constrained dofs 1 to 6; Newmark constants of a 0.1 s step.
  std::vector<double> tbody(18, 0.0), state(18, 0.0), output(18, 0.0), increment(3, 0.0);
  std::copy_n(P, 3, tbody.begin());
  std::copy_n(P, 3, output.begin());
  std::vector<double> initial = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> orientation = initial, previous = initial;
  const std::vector<std::int32_t> list = {1}, table = {2, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<std::int32_t> madof = {1, 7}, meqn = {-1, -2, -3, -4, -5, -6};
  std::vector<double> history(42, 0.0), current(3), reference(3), veloc(6, 0.0), accel(6, 0.0);
  for (int j = 0; j < 3; ++j) current[j] = reference[j] = P[j] + r[j];
  std::vector<double> inc(6, 0.0), disp(6, 0.0), cv(6, 0.0), ca(6, 0.0), pv(6, 0.0), pa(6, 0.0);
  std::vector<double> constc(38, 0.0);
  const double dt = 0.1;
  constc[0] = 2.0 / dt, constc[1] = 4.0 / (dt * dt), constc[2] = 4.0 / dt, constc[3] = 1.0;
  constc[4] = 1.0, constc[5] = 0.0, constc[22] = 1.0, constc[25] = dt;
  VesselMotionModel model;
  model.vessels = {tbody, state, output, increment, orientation, previous, initial};
  model.nodes.list = list;
  model.nodes.table = table;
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

  VesselRates rates;
  std::copy(vel.begin(), vel.end(), rates.velocity.begin());
  std::copy(acc.begin(), acc.end(), rates.acceleration.begin());
  rates.given[0] = true;
  for (const int itdmet : {2, 1}) {
    SCOPED_TRACE(itdmet == 2 ? "nonlinear" : "linear");
    int ierr = 0;
    start_prescribed_step(model);
    prescribe_vessel_motions(std::span<const double>(m, 6), itdmet, constc, model, 1, "IRROFF",
                             kPrint, ierr, &rates);
    ASSERT_EQ(ierr, 0);
    for (int j = 0; j < 6; ++j) {
      EXPECT_EQ(output[6 + j], vel[j]) << j;
      EXPECT_EQ(output[12 + j], acc[j]) << j;
    }
    // The node turns with the vessel's angle rates.
    for (int j = 3; j < 6; ++j) {
      EXPECT_EQ(cv[j], vel[j]) << j;
      EXPECT_EQ(ca[j], acc[j]) << j;
    }
    // The derivatives of the node's offset along angles(t) = a + w t +
    // alpha t^2 / 2 at t = 0, by central differences.
    const double h = 1e-3;
    std::array<double, 3> ahead{}, back{};
    const std::array<double, 3> here = {m[3], m[4], m[5]};
    for (int j = 0; j < 3; ++j) {
      ahead[j] = m[3 + j] + h * vel[3 + j] + 0.5 * h * h * acc[3 + j];
      back[j] = m[3 + j] - h * vel[3 + j] + 0.5 * h * h * acc[3 + j];
    }
    const bool nonlinear = itdmet == 2;
    const auto ga = offset(ahead, r, nonlinear), gb = offset(back, r, nonlinear);
    const auto g0 = offset(here, r, nonlinear);
    for (int i = 0; i < 3; ++i) {
      const double d1 = (ga[i] - gb[i]) / (2 * h), d2 = (ga[i] - 2 * g0[i] + gb[i]) / (h * h);
      EXPECT_NEAR(cv[i], vel[i] + d1, 1e-8) << i;
      EXPECT_NEAR(ca[i], acc[i] + d2, 1e-7) << i;
      // Not the Newmark rates of the increment from rest.
      EXPECT_GT(std::abs(cv[i] - constc[0] * inc[i]), 1e-3) << i;
    }
  }
}

}  // namespace
}  // namespace tendra::test::vessel_given_rates_test
