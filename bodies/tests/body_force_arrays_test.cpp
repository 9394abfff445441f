// The force summations over the body database of a coupled case: what the
// body arrays hold for the current coefficients, the dynamic positioning
// and the memory force reaches the models as their entries, so that each
// contribution equals its model called alone on those entries, and the
// closed forms of the models where they have one.
#include "bodies/forces/body_force_arrays.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/coupled/current_time_setup.h"
#include "bodies/coupled/body_system_view.h"
#include "bodies/coupling_file_writer.h"
#include "bodies/forces/dynamic_positioning.h"
#include "bodies/forces/force_components.h"
#include "bodies/forces/retardation_forces.h"
#include "bodies/forces/thrusters.h"
#include "bodies/forces/wind_current_forces.h"
#include "bodies/tests/body_force_database.h"
#include "database/numbered_arrays.h"
#include "environment/current/current_model.h"

namespace tendra::test::body_force_arrays_test {
namespace {

namespace fc = force_component;
using V6 = std::array<float, 6>;
constexpr int kPrint = 69;
constexpr float kPi = 3.14159265F;

// The writer's current condition 1 at the surface: (1.0, 0.2) m/s.
constexpr float kUx = 1.0F, kUy = 0.2F;

class BodyArrays : public BodyForceDatabase {
 protected:
  BodyArrays() : BodyForceDatabase(kPrint) {}
  ~BodyArrays() override {
    current_model_reset();
    units_reset();
    body_force_arrays_reset();
  }

  // The writer's case without a regular wave; the current model built from
  // current condition 1 as the coupled set-up builds it.
  void build_case(bool current, bool dp = false) {
    CouplingFixture c;
    c.selected_regular = 0;
    c.current_coefficients = current;
    c.dynamic_positioning = dp;
    build(c);
    const f1view<const float> rwa(reinterpret_cast<const float*>(iwa_.data()),
                                  static_cast<std::ptrdiff_t>(iwa_.size()));
    int ierr = 0;
    UnitCapture out(kPrint);
    INICM(iwa_, rwa, ipdms_, array(11), 1, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  BodySystemView view() { return {iwa_, ipdms_}; }
  V6 component(int number, int body = 1) {
    V6 v{};
    const std::span<const float> f = reals(150);
    for (std::size_t k = 0; k < 6; ++k) v[k] = f[fcomp_offset(body, number, kNfcomp) + k];
    return v;
  }
  // The direction of the surface current relative to body 1's heading, in
  // [0, 2 pi), and its speed.
  float beta() {
    float b = std::atan2(kUy, kUx) - reals(661)[5];
    b = std::fmod(b, 2.0F * kPi);
    return b < 0.0F ? b + 2.0F * kPi : b;
  }
};

// The stiffness evaluation (call mode 1) takes the current absolute: each
// part is its column at the flow direction times the speed (linear part)
// or the speed squared (plain quadratic part), and what FOCURR gives on
// the writer's entries alone.
TEST_F(BodyArrays, TheCurrentPartsAreTheirColumnsAtTheFlowDirection) {
  build_case(true);
  UnitCapture out(kPrint);
  ASSERT_EQ(calcfor(), 0) << testing::PrintToString(out.lines());
  const float V = std::hypot(kUx, kUy), b = beta();
  const V6 F1 = component(fc::current_first), F2 = component(fc::current_second);
  for (int k = 1; k <= 6; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const float c1 = current_coefficient(1, k, b), c2 = current_coefficient(2, k, b);
    EXPECT_NEAR(F1[i], c1 * V, 1e-4F * std::abs(c1 * V) + 1e-2F) << k;
    EXPECT_NEAR(F2[i], c2 * V * V, 1e-4F * std::abs(c2 * V * V) + 1e-2F) << k;
  }
  // The model alone on the entries the arrays hold.
  const std::span<const float> c1co = reals(35), c2co = reals(36);
  std::vector<float> help(18, 0.0F);
  const std::array<int, 2> opt = {1, 1};
  V6 G1{}, G2{};
  int st = 0;
  FOCURR(1, 0.0F, 2, opt, 9, c1co.first(63), 2, opt, 9, c2co.first(66), reals(661).first(12), help,
         18, G1, G2, 0, kPrint, st);
  ASSERT_EQ(st, 0);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(F1[k], G1[k]) << k;
    EXPECT_EQ(F2[k], G2[k]) << k;
  }
  // The total holds both parts beside the weight and the kinematic force.
  const V6 tot = component(kNfcomp), grav = component(fc::gravity), kin = component(fc::momentum);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(tot[k] - grav[k] - kin[k], F1[k] + F2[k],
                1e-4F * (std::abs(tot[k]) + std::abs(grav[k]) + std::abs(kin[k])) + 1e-2F)
        << k;
  }
}

// Each part's entry must lie in its array: an offset beyond C2CO is
// refused by name; without a current the static path needs no entry.
TEST_F(BodyArrays, ACurrentEntryOutsideItsArrayIsRefusedByName) {
  build_case(true);
  word(20, 57) = 1000;
  {
    UnitCapture out(kPrint);
    EXPECT_EQ(calcfor(), -1);
    ASSERT_FALSE(out.lines().empty());
    EXPECT_EQ(out.lines()[0],
              " *** BODY FORCES: THE BODY ARRAYS DO NOT LOCATE THE CURRENT COEFFICIENTS OF BODY    1");
  }
  word(21, 25) = 0;  // the quadratic part off: the linear entry serves
  EXPECT_EQ(calcfor(), 0);
  word(21, 25) = 1;
  array(11)[91] = 0;  // no current
  EXPECT_EQ(calcfor(), 0);
  for (const float f : component(fc::current_second)) EXPECT_EQ(f, 0.0F);
}

// The static balance of dynamic positioning at the reference with zero
// gains demands the opposite of the current (surge, sway, yaw), keeps the
// current as the uncompensated force, and allocates commands whose forces
// sum to the demand; the thrusters then move towards their commands. The
// thruster component is what STADP and FOTHR give alone on the records as
// the arrays held them.
TEST_F(BodyArrays, StaticDynamicPositioningBalancesTheCurrentThroughItsThrusters) {
  build_case(true, true);
  const std::vector<std::int32_t> kthr(array(49).begin(), array(49).end());
  const std::vector<float> rthr(reals(50).begin(), reals(50).end());
  const std::vector<std::int32_t> kdyn(array(43).begin(), array(43).end());
  const std::vector<float> rdyn(reals(44).begin(), reals(44).end());
  UnitCapture out(kPrint);
  ASSERT_EQ(calcfor(), 0) << testing::PrintToString(out.lines());
  V6 cur{};
  const V6 F1 = component(fc::current_first), F2 = component(fc::current_second);
  for (std::size_t k = 0; k < 6; ++k) cur[k] = F1[k] + F2[k];
  const std::array<float, 3> demand = {-cur[0], -cur[1], -cur[5]};
  ASSERT_GT(std::hypot(demand[0], demand[1]), 1.0E4F);
  // The uncompensated force, RDYN words 13-15.
  const std::span<const float> R = reals(44);
  EXPECT_FLOAT_EQ(R[12], cur[0]);
  EXPECT_FLOAT_EQ(R[13], cur[1]);
  EXPECT_FLOAT_EQ(R[14], cur[5]);
  // The commands (thrust, direction) after 5 NC words of ALLWRK realise
  // the demand at the thruster positions (10, 0) and (-10, 0).
  const std::span<const float> cmd = reals(672).subspan(20, 4);
  std::array<float, 3> sum{};
  for (std::size_t j = 0; j < 2; ++j) {
    const float T = cmd[2 * j], d = cmd[2 * j + 1], x = j == 0 ? 10.0F : -10.0F;
    sum[0] += T * std::cos(d);
    sum[1] += T * std::sin(d);
    sum[2] += T * x * std::sin(d);
  }
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(sum[k], demand[k], 1e-3F * std::abs(demand[0]));

  // The models alone on copies of the records.
  std::vector<std::int32_t> kthr0 = kthr, kdyn0 = kdyn;
  std::vector<float> rthr0 = rthr, rdyn0 = rdyn, allwrk(60, 0.0F);
  const std::array<std::int32_t, 2> ik = {1, 11}, ir = {1, 25};
  const DpThrusters thr{kthr0, rthr0, ik, ir, 2, 4, allwrk};
  const std::span<const float> M = reals(662), state = reals(661).first(12), G = reals(664).first(9);
  const V6 zero{};
  int st = 0;
  STADP(kdyn0, rdyn0, state, G, M[0] + M[36], M[35] + M[71], zero, zero, cur, zero, zero, thr,
        kPrint, st);
  ASSERT_EQ(st, 0);
  V6 Q{};
  for (int j = 1; j <= 2; ++j) {
    const std::size_t j0 = static_cast<std::size_t>(j - 1);
    V6 F{};
    std::array<float, 2> pair{};
    FOTHR(std::span(kthr0).subspan(10 * j0, 10), std::span(rthr0).subspan(24 * j0, 24),
          std::span<const float>(allwrk).subspan(20), F, pair, 1.0F, G, 2, 1, 1, j, 0, 0, kPrint,
          st);
    ASSERT_EQ(st, 0);
    for (std::size_t k = 0; k < 6; ++k) Q[k] += F[k];
  }
  const V6 thrust = component(fc::thrusters);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(thrust[k], Q[k]) << k;
  // One step of 1 s moves each thrust by at most half its range.
  EXPECT_GT(std::hypot(thrust[0], thrust[1]), 0.0F);
  for (std::size_t j = 0; j < 2; ++j) EXPECT_LE(reals(50)[24 * j + 5], 1.0E5F);
}

// A DP record that does not lie in its array is refused by name.
TEST_F(BodyArrays, ADynamicPositioningRecordOutsideItsArrayIsRefusedByName) {
  build_case(false, true);
  word(20, 72) = 10;
  UnitCapture out(kPrint);
  EXPECT_EQ(calcfor(), -1);
  ASSERT_FALSE(out.lines().empty());
  EXPECT_EQ(out.lines()[0],
            " *** BODY FORCES: THE BODY ARRAYS DO NOT LOCATE THE DYNAMIC POSITIONING OF BODY    1");
}

}  // namespace
}  // namespace tendra::test::body_force_arrays_test
