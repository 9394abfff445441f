// The force summations over the body database of a coupled case: what the
// body arrays hold for the current coefficients, the drift coefficients
// and drift damping, the dynamic positioning, the tank liquid, the
// distributed-element groups, the memory force and the hydrodynamic
// coupling reaches the models
// as their entries, so that each contribution equals its model called
// alone on those entries, and the closed forms of the models where they
// have one; entries outside their arrays are refused by name.
#include "bodies/forces/body_force_arrays.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/dialogue_switches.h"
#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/coupled/body_system_view.h"
#include "bodies/coupled/current_time_setup.h"
#include "bodies/coupled/integration_parameters.h"
#include "bodies/compartments/tank_liquid.h"
#include "bodies/coupling_file_writer.h"
#include "bodies/forces/body_matrices.h"
#include "bodies/forces/dhf_forces.h"
#include "bodies/forces/dynamic_force_sum.h"
#include "bodies/forces/dynamic_positioning.h"
#include "bodies/forces/force_components.h"
#include "bodies/forces/force_laws.h"
#include "bodies/forces/positioning_system.h"
#include "bodies/forces/static_force_sum.h"
#include "bodies/forces/thrusters.h"
#include "bodies/forces/wave_drift.h"
#include "bodies/forces/wind_current_forces.h"
#include "bodies/tests/body_force_database.h"
#include "bodies/tests/recording_federation_port.h"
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
  void build_case(bool current, bool dp = false, bool drift = false) {
    CouplingFixture c;
    c.selected_regular = 0;
    c.current_coefficients = current;
    c.dynamic_positioning = dp;
    c.drift_coefficients = c.drift_damping = drift;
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
  // [0, 2 pi).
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
    EXPECT_EQ(
        out.lines()[0],
        " *** BODY FORCES: THE BODY ARRAYS DO NOT LOCATE THE CURRENT COEFFICIENTS OF BODY    1");
  }
  word(21, 25) = 0;  // the quadratic part off: the linear entry serves
  EXPECT_EQ(calcfor(), 0);
  word(21, 25) = 1;
  array(11)[91] = 0;  // no current
  EXPECT_EQ(calcfor(), 0);
  for (const float f : component(fc::current_second)) EXPECT_EQ(f, 0.0F);
}

// Wave drift of option 1 in the writer's irregular sea (wind sea of Hs 4
// m, main direction 0.5 rad): a drift coefficient c that depends on
// neither direction nor frequency gives the mean drift c 2 m0 = c Hs^2 / 8;
// each freedom's drift is WAVF2A alone on its table in WADR. The drift
// damping is the drift times the damping coefficient at the sea's period
// times the water's velocity along the main direction, turned without the
// heading.
TEST_F(BodyArrays, DriftOfOptionOneAndItsDampingComeFromTheBodysTables) {
  build_case(false, false, true);
  word(21, 27) = 1;
  static_sum_reset();
  UnitCapture out(kPrint);
  ASSERT_EQ(calcfor(), 0) << testing::PrintToString(out.lines());
  const V6 drift = component(fc::drift), damping = component(fc::drift_damping);
  const float c = drift_coefficient(1, 0.0F, 1.0F), Hs = 4.0F;
  EXPECT_NEAR(drift[0], c * Hs * Hs / 8.0F, 0.015F * c * Hs * Hs / 8.0F);
  // WAVF2A alone on the tables of surge and sway.
  const std::span<const std::int32_t> irw = array(60).first(14);
  const std::span<const float> par = reals(61).subspan(static_cast<std::size_t>(irw[10] - 1));
  const std::span<const float> spread = reals(62).first(2), wadr = reals(38);
  for (int k = 1; k <= 2; ++k) {
    std::vector<float> S(2000, 0.0F), work(5 * 64, 0.0F), coef(7, 0.0F);
    float F = 0.0F, dF = 0.0F, TP = 0.0F;
    int st = 0;
    WAVF2A(1, 1, 0, 1, 0, {}, irw, par, spread, 1000, S, 0.02F, work, coef, 9, 7, wadr.first(9),
           wadr.subspan(9, 7), wadr.subspan(16 + 63 * static_cast<std::size_t>(k - 1), 63),
           reals(12)[0], reals(661)[5], 5.0F * 0.017453292F, F, dF, TP, kPrint, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(drift[static_cast<std::size_t>(k - 1)], F) << k;
  }
  for (std::size_t k = 2; k < 6; ++k) EXPECT_EQ(drift[k], 0.0F) << k;
  // The damping in closed form.
  const float TP = static_sum_record().TP;
  ASSERT_GT(TP, 1.0F);
  const std::span<const float> state = reals(661);
  const float Vw = std::cos(spread[0]) * (kUx - state[6]) + std::sin(spread[0]) * (kUy - state[7]);
  V6 expected{};
  for (const std::size_t k : {0U, 1U, 5U})
    expected[k] = drift[k] * drift_damping_coefficient(static_cast<int>(k) + 1, TP) * Vw;
  std::array<float, 9> T0{};
  std::array<float, 6> sc{};
  const std::array<float, 3> level = {state[3], state[4], 0.0F};
  EULMTS(level, sc, T0);
  ROTF6T(expected, T0);
  for (std::size_t k = 0; k < 6; ++k)
    EXPECT_NEAR(damping[k], expected[k], 1e-4F * std::abs(expected[0]) + 1e-3F) << k;
  EXPECT_GT(std::abs(damping[0]), 1.0F);
}

// Tables of a switched freedom outside WADR, and a damping entry outside
// WADD, are refused by name.
TEST_F(BodyArrays, DriftTablesOutsideTheirArraysAreRefusedByName) {
  build_case(false, false, true);
  word(21, 27) = 1;
  struct Case {
    int word, value;
    std::string what;
  };
  for (const Case& k : {Case{62, 400, "WAVE-DRIFT COEFFICIENTS"}, Case{118, 10, "DRIFT DAMPING"}}) {
    const int keep = word(20, k.word);
    word(20, k.word) = k.value;
    UnitCapture out(kPrint);
    EXPECT_EQ(calcfor(), -1) << k.what;
    ASSERT_FALSE(out.lines().empty());
    EXPECT_EQ(out.lines()[0],
              " *** BODY FORCES: THE BODY ARRAYS DO NOT LOCATE THE " + k.what + " OF BODY    1");
    word(20, k.word) = keep;
  }
  EXPECT_EQ(calcfor(), 0);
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
  const std::span<const float> M = reals(662), state = reals(661).first(12),
                               G = reals(664).first(9);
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

// Body 1 with one tank of fixed liquid centre as the writer leaves it:
// 4.0E5 kg of density 1025 at (5, -3, -4) in body axes, filled at 2 m3/s
// up to 10 s and emptied at 1 m3/s after it; the tank switch on.
constexpr float kTankMass = 4.0E5F, kTankRho = 1025.0F;
constexpr std::array<float, 3> kTankCentre = {5.0F, -3.0F, -4.0F};

CouplingTank writer_tank() {
  CouplingTank t;
  t.centre = kTankCentre;
  t.mass = kTankMass;
  t.density = kTankRho;
  t.times = {0.0F, 10.0F};
  t.rates = {2.0F, -1.0F};
  return t;
}

// The weight of M at the tank's centre in the axes of a body at roll phi
// and pitch theta: global z in body axes is (-sin theta, sin phi cos
// theta, cos phi cos theta), whatever the heading.
V6 tank_weight(float M, float g, float phi, float theta,
               const std::array<float, 3>& r = kTankCentre) {
  const float W = M * g;
  const std::array<float, 3> F = {W * std::sin(theta), -W * std::sin(phi) * std::cos(theta),
                                  -W * std::cos(phi) * std::cos(theta)};
  return {F[0], F[1], F[2], r[1] * F[2] - r[2] * F[1], r[2] * F[0] - r[0] * F[2],
          r[0] * F[1] - r[1] * F[0]};
}

// Entry (i, j) (from 0) of the rigid-body mass matrix of a point mass M at
// the tank's centre: M I, -M [r x] above, M [r x] below, M (|r|^2 I - r
// r^T) at the rotations.
float point_mass_entry(float M, int i, int j) {
  const std::array<float, 3>& r = kTankCentre;
  const auto cross = [&](int a, int b) {  // [r x](a, b)
    static constexpr int eps[3][3] = {{0, -3, 2}, {3, 0, -1}, {-2, 1, 0}};
    const int e = eps[a][b];
    return e == 0 ? 0.0F : (e > 0 ? 1.0F : -1.0F) * r[static_cast<std::size_t>(std::abs(e) - 1)];
  };
  const int a = i % 3, b = j % 3;
  if (i < 3 && j < 3) return a == b ? M : 0.0F;
  if (i >= 3 && j < 3) return M * cross(a, b);
  if (i < 3) return -M * cross(a, b);
  const float rr = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  return M * ((a == b ? rr : 0.0F) - r[static_cast<std::size_t>(a)] * r[static_cast<std::size_t>(b)]);
}

// Word of entry (i, j) (from 0) of a MASBDY matrix: four 3 x 3 blocks
// (M11, M21, M12, M22), each by columns.
std::size_t mass_word(int i, int j) {
  return static_cast<std::size_t>(9 * ((i < 3 ? 0 : 1) + (j < 3 ? 0 : 2)) + 3 * (j % 3) + i % 3);
}

class TankArrays : public BodyArrays {
 protected:
  void SetUp() override { build_tanks({writer_tank()}); }
  void build_tanks(const std::vector<CouplingTank>& tanks) {
    CouplingFixture c;
    c.selected_regular = 0;
    c.selected_current = 0;
    c.tanks = tanks;
    build(c);
    int on = 1;
    SET_IPAR(7, on);
  }
  void TearDown() override { reset_dialogue_switches(); }
  float tank_mass() { return reals(59)[10]; }
  // The body's first mass matrix less its dry one is the tank's point mass.
  void expect_point_mass(float M) {
    const std::span<const float> mas = reals(662);
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) {
        const std::size_t w = mass_word(i, j);
        const float expected = point_mass_entry(M, i, j);
        EXPECT_NEAR(mas[w] - mas[72 + w], expected, 1e-6F * std::abs(mas[72 + w]) + 1e-5F * M)
            << i << ", " << j;
      }
    }
  }
};

// The stiffness evaluation at a heeled attitude: the tank component is
// FOTDM alone on the tank tables as the arrays hold them and the weight of
// the liquid at its centre; the first mass matrix is the dry one plus the
// liquid as a point mass.
TEST_F(TankArrays, TheTankLiquidIsItsWeightAtItsCentreAndAPointMass) {
  const float phi = 0.2F, theta = -0.1F;
  place({50.0F, 0.0F, 0.0F, phi, theta, 0.6F});
  UnitCapture out(kPrint);
  ASSERT_EQ(calcfor(), 0) << testing::PrintToString(out.lines());
  const V6 F = component(fc::tank);
  V6 G{};
  int st = 0;
  FOTDM(reals(664).first(9), BodyTanks{1, 1}, 1, array(58), reals(59), reals(12)[0], G, kPrint,
        st);
  ASSERT_EQ(st, 0);
  const V6 W = tank_weight(kTankMass, reals(12)[0], phi, theta);
  const float scale = kTankMass * reals(12)[0];
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(F[k], G[k]) << k;
    EXPECT_NEAR(F[k], W[k], 2e-6F * 5.0F * scale) << k;
  }
  EXPECT_EQ(tank_mass(), kTankMass);
  expect_point_mass(kTankMass);
}

// Static iterations at later times: the first iteration of a step moves
// the liquid mass along the filling table (2 m3/s to 10 s, -1 m3/s after
// it, a step across 10 s taking each rate for its part), a later
// iteration of the step keeps it; the weight and the point mass follow.
TEST_F(TankArrays, TheFillingTableMovesTheMassAtTheFirstIterationOfAStaticStep) {
  ASSERT_EQ(calcfor(), 0);
  struct Case {
    float time;
    int iter;
    float volume;  // filled since the start
  };
  const Case cases[] = {{4.0F, 0, 2.0F * 4.0F},
                        {6.0F, 1, 2.0F * 4.0F},
                        {14.0F, 0, 2.0F * 10.0F - 1.0F * 4.0F}};
  const std::span<const float> state = reals(661);
  for (const Case& c : cases) {
    BodyMatrixStep step;
    step.TIME = c.time;
    step.ITER = c.iter;
    int ierr = 0;
    UnitCapture out(kPrint);
    SYMATR(step, iwa_, ipdms_, 0, {}, {}, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << testing::PrintToString(out.lines());
    const float M = kTankMass + kTankRho * c.volume;
    EXPECT_FLOAT_EQ(tank_mass(), M) << c.time;
    const V6 F = component(fc::tank), W = tank_weight(M, reals(12)[0], state[3], state[4]);
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_NEAR(F[k], W[k], 1e-5F * M * reals(12)[0]) << c.time << ", " << k;
    expect_point_mass(M);
  }
}

// Two tanks in the tables, the second of 1.0E5 kg at (-8, 2, -1): the
// body's tanks are its tank count from its first tank on.
TEST_F(TankArrays, TheBodysTanksRunFromItsFirstTankForItsCount) {
  CouplingTank second = writer_tank();
  second.centre = {-8.0F, 2.0F, -1.0F};
  second.mass = 1.0E5F;
  build_tanks({writer_tank(), second});
  place({50.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.6F});
  const float g = reals(12)[0];
  const V6 W1 = tank_weight(kTankMass, g, 0.0F, 0.0F),
           W2 = tank_weight(second.mass, g, 0.0F, 0.0F, second.centre);
  struct Case {
    int first, count;
    V6 expected;
  };
  const Case cases[] = {{1, 2, {W1[0] + W2[0], W1[1] + W2[1], W1[2] + W2[2], W1[3] + W2[3],
                                W1[4] + W2[4], W1[5] + W2[5]}},
                        {2, 1, W2},
                        {1, 1, W1}};
  for (const Case& c : cases) {
    word(20, 119) = c.first;
    word(20, 120) = c.count;
    UnitCapture out(kPrint);
    ASSERT_EQ(calcfor(), 0) << testing::PrintToString(out.lines());
    const V6 F = component(fc::tank);
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_NEAR(F[k], c.expected[k], 1e-5F * kTankMass * g) << c.first << ", " << k;
  }
}

// A tank that does not lie in the tank tables, or is of no known kind, is
// refused by name, whatever the dialogue's switch 7 (the tank model's echo
// switch) says: the body's tank count asks for its tanks.
TEST_F(TankArrays, TankTablesOutsideTheirArraysAreRefusedByName) {
  struct Case {
    int array, word, value;
    const char* what;
  };
  const Case cases[] = {{20, 119, 2, "first tank beyond the integer table"},
                        {20, 119, 0, "no first tank"},
                        {58, 3, 10, "real record beyond the real table"},
                        {58, 2, 3, "filling table beyond the real table"},
                        {58, 1, 3, "a tank of kind 3"},
                        {58, 1, 2, "a computed tank without parts"}};
  for (const Case& k : cases) {
    const std::int32_t keep = word(k.array, k.word);
    word(k.array, k.word) = k.value;
    {
      UnitCapture out(kPrint);
      EXPECT_EQ(calcfor(), -1) << k.what;
      ASSERT_FALSE(out.lines().empty()) << k.what;
      EXPECT_EQ(out.lines()[0],
                " *** BODY FORCES: THE BODY ARRAYS DO NOT LOCATE THE TANK TABLES OF BODY    1")
          << k.what;
    }
    int off = 0, on = 1;
    SET_IPAR(7, off);
    EXPECT_EQ(calcfor(), -1) << k.what;
    SET_IPAR(7, on);
    word(k.array, k.word) = keep;
  }
  EXPECT_EQ(calcfor(), 0);
}

// The dynamic path over the writer's database: body 1's rows
// of the switch and source tables (60 codes) select the memory force
// (code 8, body-axes variant), both current parts relative to the body
// (codes 14, 15, s1 2) and the positioning system with its thrusters and
// dynamic positioning (codes 23, 26). The memory force's data as the
// time-domain set-up leaves them: one surge term of three kernel values
// (array 689 from KRETF position 1, array 690 from IKBDY word 115), a
// velocity history of 5 slots (IKBDY word 116) at position 1 of array 669
// (array 668); the DP controller block as INIDPC fills it.
class DynamicArrays : public BodyArrays {
 protected:
  static constexpr int kCodes = 60;
  static constexpr float kDt = 0.5F;
  static constexpr std::array<float, 3> kKernel = {4.0E4F, 1.0E4F, 2.0E3F};

  void SetUp() override {
    CouplingFixture c;
    c.selected_regular = 0;
    c.current_coefficients = true;
    c.dynamic_positioning = true;
    c.dhf_elements = dhf_;
    c.two_bodies = two_;
    c.tanks = tanks_;
    const int nb = two_ ? 2 : 1;
    restore(c);
    if (HasFailure()) return;
    int ierr = 0;
    word(20, 9) = 0;
    word(21, 27) = 0;
    const f1view<const float> rwa(reinterpret_cast<const float*>(iwa_.data()),
                                  static_cast<std::ptrdiff_t>(iwa_.size()));
    {
      UnitCapture out(kPrint);
      INICM(iwa_, rwa, ipdms_, array(11), 1, kPrint, ierr);
    }
    ASSERT_EQ(ierr, 0);
    for (const auto& [n, words] : {std::pair<int, int>{653, kCodes * nb},
                                   {655, 2 * kCodes * nb},
                                   {657, 20},
                                   {658, 10},
                                   {684, 12 * nb},
                                   {714, 9 * nb},
                                   {715, 6 * nb},
                                   {675, nb},
                                   {676, 146},
                                   {668, 2 * nb},
                                   {669, 30 * nb},
                                   {689, 4},
                                   {690, 5},
                                   {662, 108 * nb}}) {
      if (DMSINF(iwa_, n, 1) >= words) continue;
      int at = 0;
      DEFAL1(iwa_, n, words, 1, at, n, ierr);
      ipdms_[static_cast<std::size_t>(n - 1)] = at;
    }
    ASSERT_EQ(ierr, 0);
    array(657)[7] = kCodes;
    array(657)[9] = 1;
    reals(658)[0] = kDt;
    // Switches and sources of body 1.
    const std::span<std::int32_t> sw = array(653), src = array(655);
    for (const int code : {8, 14, 15}) sw[static_cast<std::size_t>(code - 1)] = 2;
    sw[22] = 1;
    sw[25] = 2;
    src[2 * 14 - 2] = 2;
    src[2 * 15 - 2] = 2;
    src[2 * 8 - 1] = 1;
    // The memory force.
    word(20, 78) = 1;
    word(20, 79) = 1;
    word(20, 115) = 1;
    word(20, 116) = 5;
    const std::array<std::int32_t, 4> term = {1, 1, 3, 2};
    std::copy(term.begin(), term.end(), array(689).begin());
    reals(690)[0] = kDt;
    std::copy(kKernel.begin(), kKernel.end(), reals(690).begin() + 1);
    array(668)[0] = 1;
    array(668)[1] = 5;
    // Body 1 at its initial heading, level, 2 m ahead of its DP reference
    // in surge, moving at (0.3, -0.1) m/s.
    const std::span<const float> pos = reals(22);
    const std::array<float, 12> state = {pos[0] + 2.0F, pos[1], pos[2], 0, 0, pos[5],
                                         0.3F,          -0.1F,  0,      0, 0, 0};
    std::array<float, 6> sc{};
    std::array<float, 9> G{};
    EULMTS(std::span<const float>(state).subspan(3, 3), sc, G);
    std::copy(state.begin(), state.end(), reals(661).begin());
    std::copy(state.begin(), state.end(), reals(684).begin());
    std::copy(G.begin(), G.end(), reals(664).begin());
    std::copy(G.begin(), G.end(), reals(714).begin());
    for (std::size_t k = 0; k < 3; ++k) {
      float v = 0.0F;
      for (std::size_t j = 0; j < 3; ++j) v += G[3 * k + j] * state[6 + j];  // G^T v
      reals(667)[k] = v;
      reals(715)[k] = v;
    }
    // The PID gains and filters, and the controller block as the set-up
    // fills it.
    for (std::size_t w = 15; w < 24; ++w) reals(44)[w] = 1.0E4F;
    reals(44)[24] = 0.1F;  // notch filters at 0.1 Hz, low-pass filters at 0.05 Hz
    for (std::size_t w = 25; w < 28; ++w) reals(44)[w] = 0.05F;
    INIDPC(array(11), array(11)[26], array(20), array(11)[27], array(21), reals(661), reals(25),
           reals(26), reals(24), array(43), reals(44), reals(658), 1, reals(50), array(675),
           reals(676), kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }

  bool dhf_ = false, two_ = false;
  std::vector<CouplingTank> tanks_;

  // One FORES call of body 1 at step ISTEP through the arrays; EXP1 the
  // export of the selected groups.
  int fores(int istep, StaticForceArrays& A, StaticBody& B, DynamicBody& D, int exp1 = 0) {
    const BodySystemView v = view();
    DynamicSystem dyn;
    int st = 0;
    if (!static_force_system(v, A, kPrint, st) ||
        !dynamic_force_body(v, 1, A, dyn, D, kPrint, st) ||
        !static_force_body(v, 1, A, B, kPrint, st, D.SWITCH))
      return st;
    DynamicSumCall c;
    c.IBDY = 1;
    c.TIME = kDt * static_cast<float>(istep - 1);
    c.DT = kDt;
    c.IT = istep, c.ISTEP = istep;
    c.NCODES = kCodes;
    c.EXP1 = exp1;
    const std::array<float, 3> rel = {B.STATE[3], B.STATE[4], B.STATE[5] - D.HEAD0};
    const std::array<float, 3> flat = {B.STATE[3], B.STATE[4], 0.0F};
    std::array<float, 6> sc{};
    EULMTS(rel, sc, std::span<float>(c.T).first(9));
    EULMTS(flat, sc, std::span<float>(c.T).subspan(9));
    std::array<double, 18> F{};
    std::array<float, 36> K{};
    FORES(c, A.SYS, dyn, B, D, F, K, 0, {}, {}, kPrint, st);
    return st;
  }
};

// The memory force of a body at its initial heading is minus the kernel
// times the surge velocities of this and the earlier steps, newest first:
// the history pointer steps back once per step and wraps.
TEST_F(DynamicArrays, TheMemoryForceConvolvesTheVelocityHistoryStepByStep) {
  StaticForceArrays A;
  StaticBody B;
  DynamicBody D;
  std::vector<float> u;
  UnitCapture out(kPrint);
  for (int istep = 1; istep <= 7; ++istep) {
    const float v = 0.3F + 0.1F * static_cast<float>(istep);
    reals(667)[0] = v;
    u.insert(u.begin(), v);
    ASSERT_EQ(fores(istep, A, B, D), 0) << testing::PrintToString(out.lines());
    double expected = 0.0;
    for (std::size_t m = 0; m < 3 && m < u.size(); ++m) expected -= kKernel[m] * u[m] * kDt;
    const V6 F = component(fc::retardation);
    EXPECT_NEAR(F[0], expected, 1e-5 * std::abs(expected)) << istep;
    for (std::size_t k = 1; k < 6; ++k) EXPECT_EQ(F[k], 0.0F) << istep;
  }
}

// The current parts take the flow relative to the body; the positioning
// system is FOPOSI alone on the records as the arrays hold them, and its
// thrusters push the body back towards its reference.
TEST_F(DynamicArrays, TheCurrentAndThePositioningSystemAreTheirModelsOnTheArrays) {
  const std::vector<std::int32_t> kthr(array(49).begin(), array(49).end());
  const std::vector<float> rthr(reals(50).begin(), reals(50).end());
  const std::vector<std::int32_t> kdyn(array(43).begin(), array(43).end());
  const std::vector<float> rdyn(reals(44).begin(), reals(44).end());
  const std::vector<float> dpwrk(reals(676).begin(), reals(676).end());
  StaticForceArrays A;
  StaticBody B;
  DynamicBody D;
  UnitCapture out(kPrint);
  ASSERT_EQ(fores(1, A, B, D), 0) << testing::PrintToString(out.lines());
  const float rx = kUx - 0.3F, ry = kUy + 0.1F, V = std::hypot(rx, ry);
  float b = std::atan2(ry, rx) - reals(661)[5];
  b = std::fmod(b, 2.0F * kPi);
  if (b < 0.0F) b += 2.0F * kPi;
  const V6 F1 = component(fc::current_first), F2 = component(fc::current_second);
  for (int k = 1; k <= 6; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const float c1 = current_coefficient(1, k, b) * V, c2 = current_coefficient(2, k, b) * V * V;
    EXPECT_NEAR(F1[i], c1, 1e-4F * std::abs(c1) + 1e-2F) << k;
    EXPECT_NEAR(F2[i], c2, 1e-4F * std::abs(c2) + 1e-2F) << k;
  }

  std::vector<std::int32_t> kthr0 = kthr, kdyn0 = kdyn;
  std::vector<float> rthr0 = rthr, rdyn0 = rdyn, dpwrk0 = dpwrk, allwrk(60, 0.0F);
  const std::array<std::int32_t, 2> ik = {1, 11}, ir = {1, 25};
  PositioningSystem P;
  P.KTHR = kthr0, P.RTHR = rthr0, P.IKTHR = ik, P.IRTHR = ir, P.NTHR = 2, P.NC = 4;
  P.KDYN = kdyn0, P.RDYN = rdyn0, P.ALLWRK = allwrk, P.DPWRK = dpwrk0;
  PositioningStep step;
  step.DT = kDt, step.DTSUB = kDt;
  DpUserData U;
  U.NBDY = 1;
  const V6 zero{};
  V6 Q{}, Pf{};
  int st = 0;
  const std::span<const float> S = reals(684).first(12), G = reals(714).first(9);
  FOPOSI(U, P, step, S, G, reals(715).first(6), zero, zero, Q, Pf, S, G, ComponentStore{}, 1,
         array(653).first(kCodes), kPrint, st);
  ASSERT_EQ(st, 0);
  const V6 elems = component(fc::positioning), thrust = component(fc::thrusters);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(thrust[k], Q[k]) << k;
    EXPECT_EQ(elems[k], 0.0F) << k;
  }
  // The body lies ahead of its reference along its x-axis: the commands
  // (thrust, direction after 5 NC words of ALLWRK) pull it back, which the
  // thrusters, still turning, follow over later steps.
  const std::span<const float> cmd = reals(672).subspan(20, 4);
  EXPECT_LT(cmd[0] * std::cos(cmd[1]) + cmd[2] * std::cos(cmd[3]), -1.0E4F);
}

// The dynamic path with the writer's tank and the tank switch on: each
// step's first iteration fills the tank at 2 m3/s from time 0; the tank
// component is FOTDM alone on the tables and, the body level, the weight
// straight down at the liquid centre; the first mass matrix holds the
// liquid as a point mass.
class DynamicTank : public DynamicArrays {
 protected:
  DynamicTank() { tanks_ = {writer_tank()}; }
  void SetUp() override {
    DynamicArrays::SetUp();
    int on = 1;
    SET_IPAR(7, on);
  }
  void TearDown() override { reset_dialogue_switches(); }
};

TEST_F(DynamicTank, EachStepFillsTheTankAndItsWeightActsAtTheLiquidCentre) {
  StaticForceArrays A;
  StaticBody B;
  DynamicBody D;
  UnitCapture out(kPrint);
  for (int istep = 1; istep <= 3; ++istep) {
    ASSERT_EQ(fores(istep, A, B, D), 0) << testing::PrintToString(out.lines());
    const float t = kDt * static_cast<float>(istep - 1), M = kTankMass + kTankRho * 2.0F * t;
    const std::span<const float> rtdm = reals(59), mas = reals(662);
    EXPECT_FLOAT_EQ(rtdm[10], M) << istep;
    EXPECT_EQ(rtdm[9], t) << istep;
    V6 G{};
    int st = 0;
    FOTDM(reals(664).first(9), BodyTanks{1, 1}, 1, array(58), rtdm, reals(12)[0], G, kPrint, st);
    ASSERT_EQ(st, 0);
    const V6 F = component(fc::tank), W = tank_weight(M, reals(12)[0], 0.0F, 0.0F);
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(F[k], G[k]) << istep << ", " << k;
      EXPECT_NEAR(F[k], W[k], 1e-5F * M * reals(12)[0]) << istep << ", " << k;
    }
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(mas[mass_word(i, i)] - mas[72 + mass_word(i, i)], M, 1e-6F * M) << istep;
  }
}

// The writer's two distributed elements as two groups of one element
// each (array 99: two pairs per body), selected by code 27: the three
// element components are FODHF alone on the body's records with those
// groups, at the total state; with the selected groups exported only a
// flagged group is sent; groups that do not add up to the body's elements
// are refused by name.
class DynamicElements : public DynamicArrays {
 protected:
  DynamicElements() { dhf_ = true; }
  void SetUp() override {
    DynamicArrays::SetUp();
    int at = 0, ierr = 0;
    DEFAL1(iwa_, 99, 4, 1, at, 99, ierr);
    ASSERT_EQ(ierr, 0);
    ipdms_[98] = at;
    const std::array<std::int32_t, 4> pairs = {1, 0, 1, 0};
    std::copy(pairs.begin(), pairs.end(), array(99).begin());
    array(653)[26] = 2;
  }
};

TEST_F(DynamicElements, TheElementGroupsOfTheBodyAreFodhfAlone) {
  StaticForceArrays A;
  StaticBody B;
  DynamicBody D;
  UnitCapture out(kPrint);
  ASSERT_EQ(fores(1, A, B, D), 0) << testing::PrintToString(out.lines());
  std::array<float, 6> slam{}, wave{}, vol{}, total{};
  std::vector<float> added(36, 0.0F);
  const std::array<std::int32_t, 4> groups = {1, 0, 1, 0};
  int st = 0;
  FODHF(0, array(51), reals(52), {}, 1, reals(12)[1], reals(12)[0], 3, 2, groups, array(92),
        reals(93), reals(94), slam, wave, vol, added, reals(684).first(12), reals(714).first(9),
        total, reals(715).first(6), 1, ComponentStore{}, 1, 0.0F, 1.0F, 0, 0, kPrint, st);
  ASSERT_EQ(st, 0);
  EXPECT_GT(std::abs(vol[2]), 1.0F);
  const V6 S = component(fc::slamming), W = component(fc::element_wave),
           U = component(fc::element_volume);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(S[k], slam[k]) << k;
    EXPECT_EQ(W[k], wave[k]) << k;
    EXPECT_EQ(U[k], vol[k]) << k;
  }
  // With the selected groups exported, only the second group, flagged,
  // reaches its object.
  array(99)[3] = 1;
  {
    RecordingFederationPort hla;
    hla.objects[{HobjTable::HOBJ_FODHF, 1, 1}] = 71;
    hla.objects[{HobjTable::HOBJ_FODHF, 2, 1}] = 72;
    ASSERT_EQ(fores(1, A, B, D, 1), 0) << testing::PrintToString(out.lines());
    EXPECT_EQ(hla.sends, std::vector<int>{72});
  }
  array(99)[2] = 3;
  UnitCapture bad(kPrint);
  EXPECT_EQ(fores(1, A, B, D), -1);
  ASSERT_FALSE(bad.lines().empty());
  EXPECT_EQ(
      bad.lines()[0],
      " *** BODY FORCES: THE BODY ARRAYS DO NOT LOCATE THE DISTRIBUTED ELEMENTS OF BODY    1");
}

// Two bodies coupled hydrodynamically (control words 128, 129: one record
// of 88 words in array 712, bodies 1 and 2 in words 13 and 14, the surge
// kernel (K0, K1) of descriptor (1, 1) at position 1 of array 713). Body 2,
// level at its initial heading, surges at u; body 1 feels minus the kernel
// times body 2's surge velocities of this and the step before, times dt,
// as its memory force.
class CoupledBodyMemory : public DynamicArrays {
 protected:
  CoupledBodyMemory() { two_ = true; }
  void SetUp() override {
    DynamicArrays::SetUp();
    int ierr = 0;
    for (const auto& [n, words] : {std::pair<int, int>{712, 88}, {713, 4}}) {
      int at = 0;
      DEFAL1(iwa_, n, words, 1, at, n, ierr);
      ipdms_[static_cast<std::size_t>(n - 1)] = at;
    }
    ASSERT_EQ(ierr, 0);
    array(11)[127] = 88;
    ASSERT_EQ(array(11)[128], 1);
    const std::span<std::int32_t> rec = array(712);
    rec[12] = 1, rec[13] = 2, rec[15] = 1;
    rec[16] = 2, rec[17] = 1;
    reals(713)[0] = kK0, reals(713)[1] = kK1;
    // Body 1 without kernels of its own; body 2's memory on, its history
    // of 5 slots after body 1's.
    word(20, 78) = 0;
    const int nik = array(11)[26];
    array(20)[static_cast<std::size_t>(nik + 115)] = 5;
    array(668)[2] = 31;
    array(668)[3] = 5;
    array(653)[kCodes + 7] = 2;
    array(655)[2 * kCodes + 2 * 8 - 1] = 1;
    const std::span<const float> pos2 = reals(22).subspan(6, 6);
    const std::span<float> st2 = reals(661).subspan(12, 12);
    std::fill(st2.begin(), st2.end(), 0.0F);
    std::copy_n(pos2.begin(), 3, st2.begin());
    st2[5] = pos2[5];
  }
  static constexpr float kK0 = 3.0E4F, kK1 = 8.0E3F;
};

TEST_F(CoupledBodyMemory, TheOtherBodysVelocityHistoryDrivesTheMemoryForce) {
  StaticForceArrays A;
  StaticBody B;
  DynamicBody D;
  UnitCapture out(kPrint);
  const std::array<float, 2> u = {0.4F, -0.25F};
  for (int istep = 1; istep <= 2; ++istep) {
    reals(667)[6] = u[static_cast<std::size_t>(istep - 1)];
    ASSERT_EQ(fores(istep, A, B, D), 0) << testing::PrintToString(out.lines());
    const float expected = istep == 1 ? -kK0 * u[0] * kDt : -(kK0 * u[1] + kK1 * u[0]) * kDt;
    const V6 F = component(fc::retardation);
    EXPECT_NEAR(F[0], expected, 1e-5F * std::abs(expected)) << istep;
    for (std::size_t k = 1; k < 6; ++k) EXPECT_NEAR(F[k], 0.0F, 1e-6F * std::abs(expected)) << k;
  }
  // A kernel beyond array 713 is refused by name.
  array(712)[17] = 3;
  UnitCapture bad(kPrint);
  EXPECT_EQ(fores(3, A, B, D), -1);
  ASSERT_FALSE(bad.lines().empty());
  EXPECT_EQ(
      bad.lines()[0],
      " *** BODY FORCES: THE BODY ARRAYS DO NOT LOCATE THE HYDRODYNAMIC COUPLINGS OF BODY    1");
}

}  // namespace
}  // namespace tendra::test::body_force_arrays_test
