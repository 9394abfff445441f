// The body stiffness by perturbation and the body system matrices over the
// body database of a coupled case: a body centred in four equal mooring
// lines 90 degrees apart (a test-side line model of linear springs in
// place of the line solution) feels no net force, its surge stiffness is
// the closed form 2 (dH/dX + H/X), a Newton iteration on the force and the
// stiffness reaches the closed-form offset under a surge force, and a
// failing line solution is reported at the perturbation it stopped.
#include "bodies/forces/body_stiffness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/dialogue_switches.h"
#include "base/install_params.h"
#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"
#include "bodies/coupled/body_databases.h"
#include "bodies/coupled/body_equations.h"
#include "bodies/coupled/body_mass.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupling_file_writer.h"
#include "bodies/forces/body_force_arrays.h"
#include "bodies/forces/body_matrices.h"
#include "bodies/forces/dhf_forces.h"
#include "bodies/forces/force_components.h"
#include "bodies/tests/body_force_database.h"
#include "bodies/user_libraries.h"
#include "database/numbered_arrays.h"

namespace tendra::test::body_stiffness_test {
namespace {

constexpr int kPrint = 68;

// Four lines from the body origin to anchors at radius R, 0, 90, 180 and
// 270 degrees, each a spring of horizontal tension H = k (X - L0) over the
// horizontal distance X, hanging a vertical force V.
struct Lines {
  double k = 50.0, L0 = 450.0, R = 500.0, V = -1000.0;
  int calls = 0;
  bool fail = false;
  double H(double X) const { return k * (X - L0); }
  // Global force of the four lines on a body at (x, y).
  std::array<double, 3> force(double x, double y) const {
    std::array<double, 3> F = {0.0, 0.0, 4.0 * V};
    for (int i = 0; i < 4; ++i) {
      const double a = 1.5707963267948966 * i;
      const double dx = R * std::cos(a) - x, dy = R * std::sin(a) - y;
      const double X = std::hypot(dx, dy);
      F[0] += H(X) * dx / X;
      F[1] += H(X) * dy / X;
    }
    return F;
  }
};

Lines& lines() {
  static Lines l;
  return l;
}

struct View {
  std::span<std::int32_t> iwa;
  std::span<const std::int32_t> ipdms;
  std::span<float> reals(int n) const {
    const std::size_t first = static_cast<std::size_t>(ipdms[static_cast<std::size_t>(n - 1)]);
    return {reinterpret_cast<float*>(iwa.data()) + first - 1,
            static_cast<std::size_t>(DMSINF(iwa, n, 1))};
  }
};

// The line solution: the force sum of body 1 in its axes (array 86) from
// its state (array 661) and rotation (array 664).
void spring_lines(std::span<std::int32_t> IWORK, f1view<float>, f1view<double>,
                  std::span<const std::int32_t> IPDMS, const BodyStepValues&, int LPRINT,
                  int& IERR) {
  Lines& l = lines();
  ++l.calls;
  if (l.fail) {
    IERR = -1;
    unit_write(LPRINT, " lines refused");
    return;
  }
  const View v{IWORK, IPDMS};
  const std::span<float> state = v.reals(661), gamma = v.reals(664), sums = v.reals(86);
  const std::array<double, 3> G = l.force(state[0], state[1]);
  const std::array<float, 3> g = {static_cast<float>(G[0]), static_cast<float>(G[1]),
                                  static_cast<float>(G[2])};
  std::array<float, 3> b{};
  MTXVEC(gamma.first(9), g, b);
  std::fill_n(sums.begin(), 6, 0.0F);
  std::copy(b.begin(), b.end(), sums.begin());
  IERR = 0;
}

class BodyStiffness : public BodyForceDatabase {
 protected:
  explicit BodyStiffness(bool dhf_elements = false) : BodyForceDatabase(kPrint) {
    lines() = Lines{};
    CouplingFixture c;
    c.dhf_elements = dhf_elements;
    c.selected_regular = 0;  // an irregular sea only, and no current
    c.selected_current = 0;
    build(c);
    // Body 1's mooring lines on; centred at heading 0.3 with a small roll
    // and pitch.
    word(21, 45) = 1;
    array(11)[208] = 1;  // the body system has line systems
    place({0.0F, 0.0F, 0.0F, 0.01F, -0.02F, 0.3F});
    force_model_entries().gelifo = &spring_lines;
  }
};

TEST_F(BodyStiffness, FourEqualLinesGiveNoNetForceAndTheClosedFormSurgeStiffness) {
  UnitCapture out(kPrint);
  ASSERT_EQ(calcfor(), 0) << testing::PrintToString(out.lines());
  const std::array<double, 3> F = global_total();
  EXPECT_NEAR(F[0], 0.0, 1e-3);
  EXPECT_NEAR(F[1], 0.0, 1e-3);
  EXPECT_NEAR(F[2], 4.0 * lines().V, 1e-2);
  std::array<double, 36> K{};
  K.fill(-1.0);
  ASSERT_EQ(stiffness(3, K), 0);
  const Lines& l = lines();
  // Along a line dH/dX, across one H/X; two lines of each.
  const double k11 = 2.0 * (l.k + l.H(l.R) / l.R);
  EXPECT_NEAR(K[0], k11, 0.02 * k11);
  EXPECT_NEAR(K[7], k11, 0.02 * k11);
  EXPECT_NEAR(K[14], 0.0, 1e-6);  // the heave force does not depend on the position
  for (std::size_t i = 0; i < 36; ++i) {
    if (i != 0 && i != 7) {
      EXPECT_NEAR(K[i], 0.0, 1e-9) << i;
    }
  }
  // One reference and two evaluations per freedom, the last one back at
  // the unperturbed position.
  EXPECT_EQ(lines().calls, 1 + 2 * 3 + 1);
  EXPECT_FLOAT_EQ(reals(22)[0], 0.0F);
  EXPECT_FLOAT_EQ(reals(661)[0], 0.0F);
}

TEST_F(BodyStiffness, NewtonOnTheForceAndTheStiffnessReachesTheClosedFormOffset) {
  const float Fs = 800.0F;
  surge_force(Fs);
  const Lines& l = lines();
  // Closed form: Fs = 2 k x + 2 k x (1 - L0 / sqrt(R^2 + x^2)), by bisection.
  double lo = 0.0, hi = 100.0;
  for (int i = 0; i < 100; ++i) {
    const double x = 0.5 * (lo + hi);
    const double r = 2 * l.k * x + 2 * l.k * x * (1 - l.L0 / std::hypot(l.R, x)) - Fs;
    (r > 0 ? hi : lo) = x;
  }
  UnitCapture out(kPrint);
  float x = 0.0F;
  for (int it = 0; it < 8; ++it) {
    reals(22)[0] = x;
    ASSERT_EQ(calcfor(), 0);
    const double f = global_total()[0];
    std::array<double, 36> K{};
    ASSERT_EQ(stiffness(1, K), 0);
    x += static_cast<float>(f / K[0]);
  }
  EXPECT_NEAR(x, 0.5 * (lo + hi), 1e-3);
}

TEST_F(BodyStiffness, AFailedLineSolutionStopsAtItsPerturbation) {
  ASSERT_EQ(calcfor(), 0);
  lines().fail = true;
  UnitCapture out(kPrint);
  std::array<double, 36> K{};
  EXPECT_EQ(stiffness(6, K), -1);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             " lines refused", "", " *** ERROR RETURN FROM ROUTINE - CALCFOR ",
                             " *** AT OR NEAR LABEL  600, IERR =   -1   ***", "", "",
                             "   *** ERROR RETURN FROM ROUTINE - BODY_STIFFNESS - ***",
                             "   *** AT OR NEAR LABEL 3001, IERR =   -1   ***", ""}));
  // The surge position stays as the failing step set it.
  EXPECT_FLOAT_EQ(reals(22)[0], 1.0F);
}

// The system matrices of a static iteration: the force block and the
// hydrostatic stiffness of the body, widened to double, and the group
// force and mass of its group of one.
TEST_F(BodyStiffness, TheStaticMatricesHoldTheBodysForcesStiffnessAndGroup) {
  int at = 0, ierr = 0;
  DEFAL1(iwa_, 29, 42, 1, at, 29, ierr);
  ASSERT_EQ(ierr, 0);
  ipdms_[28] = at;
  const std::span<float> stif = reals(29);
  std::fill(stif.begin(), stif.end(), 0.0F);
  for (std::size_t k = 0; k < 6; ++k) stif[6 + 7 * k] = 1000.0F * static_cast<float>(k + 1);
  word(21, 6) = 1;
  ASSERT_EQ(calcfor(), 0);  // prepares the masses
  UnitCapture out(kPrint);
  BodyMatrixStep step;
  ASSERT_EQ((SYMATR(step, iwa_, ipdms_, 0, {}, {}, kPrint, ierr), ierr), 0);
  const std::span<const double> frcblk(reinterpret_cast<const double*>(array(709).data()), 18);
  const std::span<const double> stfbdy(reinterpret_cast<const double*>(array(710).data()), 36);
  const std::span<const float> lines = reals(86), fcomp = reals(150), mas = reals(662);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(frcblk[12 + k], static_cast<double>(lines[k])) << k;
    EXPECT_EQ(frcblk[k], static_cast<double>(fcomp[fcomp_offset(1, 4, kNfcomp) + k])) << k;
    EXPECT_EQ(frcblk[6 + k], 0.0) << k;
  }
  for (std::size_t k = 0; k < 36; ++k)
    EXPECT_EQ(stfbdy[k], k % 7 == 0 ? 1000.0 * static_cast<double>(k / 7 + 1) : 0.0) << k;
  const std::span<const double> masgrp(reinterpret_cast<const double*>(array(707).data()), 36);
  const std::span<const double> frcgrp(reinterpret_cast<const double*>(array(708).data()), 6);
  EXPECT_DOUBLE_EQ(masgrp[0], static_cast<double>(mas[0]) + static_cast<double>(mas[36]));
  EXPECT_DOUBLE_EQ(frcgrp[1], frcblk[1] + frcblk[7] + frcblk[13]);
  EXPECT_TRUE(out.lines().empty());
}

// A static case has no switch table for the dynamic path.
TEST_F(BodyStiffness, AModuleOtherThanTwoOrThreeAndADynamicStepWithoutSwitchesAreRefused) {
  BodyMatrixStep step;
  step.MODULE = 4;
  UnitCapture out(kPrint);
  int ierr = 0;
  SYMATR(step, iwa_, ipdms_, 0, {}, {}, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  step.MODULE = 3;
  SYMATR(step, iwa_, ipdms_, 0, {}, {}, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "     ERROR IN MODULE PARAMETER, MODULE =     4", "     MODULE = 2 OR = 3 ONLY", "",
                " *** ERROR RETURN FROM ROUTINE - SYMATR",
                " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", "",
                " *** BODY FORCES: BODY ARRAYS 653, 655 DO NOT HOLD THE SWITCHES OF THE BODIES", "",
                " *** ERROR RETURN FROM ROUTINE - SYMATR",
                " *** AT OR NEAR LABEL  960, IERR =   -1   ***", ""}));
}

// A body without tanks feels nothing of the tank switch: its forces and
// its mass matrices are those with the switch off.
TEST_F(BodyStiffness, TheTankSwitchLeavesABodyWithoutTanksAsItWas) {
  ASSERT_EQ(calcfor(), 0);
  const std::vector<float> fcomp(reals(150).begin(), reals(150).end());
  const std::vector<float> mass(reals(662).begin(), reals(662).end());
  int on = 1, off = 0;
  SET_IPAR(7, on);
  UnitCapture out(kPrint);
  const int ierr = calcfor();
  SET_IPAR(7, off);
  ASSERT_EQ(ierr, 0) << testing::PrintToString(out.lines());
  EXPECT_EQ(std::vector<float>(reals(150).begin(), reals(150).end()), fcomp);
  EXPECT_EQ(std::vector<float>(reals(662).begin(), reals(662).end()), mass);
}

// An external force given as a stored series in body axes: the static
// path repeats its last force G and moment M at the attack point a, so the
// body feels G and M + a x G whatever its state.
TEST_F(BodyStiffness, TheExternalForceOfTheBodysListsIsFiledInBodyAxes) {
  int at = 0, ierr = 0;
  DEFAL1(iwa_, 48, 9, 1, at, 48, ierr);
  ipdms_[47] = at;
  ASSERT_EQ(ierr, 0);
  const std::array<std::int32_t, 4> I = {2, 1, 0, 0};
  std::copy(I.begin(), I.end(), array(47).begin());
  const std::array<float, 9> R = {1.0F, 2.0F, 0.0F, 1000.0F, -500.0F, 200.0F, 0.0F, 0.0F, 300.0F};
  std::copy(R.begin(), R.end(), reals(48).begin());
  array(11)[53] = 1;  // MAXXFO: the RXFO list one word after the KXFO list
  const long long list = body_external_force_offset(array(11));
  word(20, static_cast<int>(list) + 1) = 1;
  word(20, static_cast<int>(list) + 2) = 1;
  word(20, 77) = 1;
  word(21, 41) = 1;
  ASSERT_EQ(calcfor(), 0);
  const std::array<float, 6> expected = {1000.0F, -500.0F, 200.0F, 400.0F, -200.0F, -2200.0F};
  const std::span<const float> F =
      std::span<const float>(reals(150)).subspan(fcomp_offset(1, force_component::external, kNfcomp), 6);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(F[k], expected[k], 1e-3F) << k;

  // A list entry outside KXFO is refused by name.
  word(20, static_cast<int>(list) + 1) = 99;
  UnitCapture out(kPrint);
  EXPECT_EQ(calcfor(), -1);
  ASSERT_FALSE(out.lines().empty());
  EXPECT_EQ(out.lines()[0],
            " *** BODY FORCES: THE BODY ARRAYS DO NOT LOCATE THE EXTERNAL FORCES OF BODY    1");
}

class DistributedElements : public BodyStiffness {
 protected:
  DistributedElements() : BodyStiffness(true) {}
};

// The writer's two elements (a point mass and a member in two strips) as
// the static sum finds them through the body's record words equal the
// element model called alone on the records, as one group, at the state
// of the sum.
TEST_F(DistributedElements, TheStaticSumFilesWhatTheElementsGiveAlone) {
  ASSERT_EQ(calcfor(), 0);
  std::array<float, 6> slam{}, wave{}, vol{}, total{};
  const std::array<std::int32_t, 2> group = {2, 0};
  int st = 0;
  FODHF(0, array(51), reals(52), {}, 0, reals(12)[1], reals(12)[0], 2, 1, group, array(92),
        reals(93), reals(94), slam, wave, vol, {}, reals(661).first(12), reals(664).first(9), total,
        reals(667).first(6), 1, ComponentStore{}, 1, 0.0F, 1.0F, 0, 0, kPrint, st);
  ASSERT_EQ(st, 0);
  EXPECT_GT(std::abs(vol[2]), 1.0F);  // the member's buoyancy
  const auto component = [&](int number) {
    return std::span<const float>(reals(150)).subspan(fcomp_offset(1, number, kNfcomp), 6);
  };
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(component(force_component::element_volume)[k], vol[k]) << k;
    EXPECT_FLOAT_EQ(component(force_component::element_wave)[k], wave[k]) << k;
    EXPECT_FLOAT_EQ(component(force_component::slamming)[k], slam[k]) << k;
  }
}

// The user library of the body's external force, opened by the first
// preparation of the force calculation, stays loaded until the end of the
// run releases it.
TEST(CoupledUserLibraries, TheEndOfTheRunReleasesWhatThePreparationOpened) {
  CouplingFixture c;
  c.user_force_library = TENDRA_TEST_FORCE_ONLY_LIB;
  std::vector<std::int32_t> iwa = coupling_database(c, false);
  std::vector<std::int32_t> ipdms(900, 0);
  int ierr = 0;
  DMSZRO(iwa, 890);
  CORADA(iwa, ipdms, 899, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const BodySystemView v{iwa, ipdms};
  UnitCapture out(kPrint);
  DMSDYNSTA(iwa, ipdms, 0, {}, {}, v.ints(11), v.word(11, 27), v.ints(20), v.word(11, 28),
            v.ints(21), v.ints(60), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const f1view<float> rwa(reinterpret_cast<float*>(iwa.data()),
                          static_cast<std::ptrdiff_t>(iwa.size()));
  PRPFOCAL(iwa, rwa, ipdms, v.ints(11), v.word(11, 27), v.ints(20), v.ints(13), INSPAR(19), 0, {},
           {}, kPrint, ierr);
  ASSERT_EQ(ierr, 0) << testing::PrintToString(out.lines());
  // The external force of body 1 has the slot after the body's.
  ASSERT_GE(stor_items().STOR_ITEM_HANDLE.size(), 2U);
  EXPECT_NE(stor_items().STOR_ITEM_HANDLE[1], 0);
  close_coupled_user_libraries(iwa, ipdms);
  EXPECT_EQ(stor_items().STOR_ITEM_HANDLE[1], 0);
  body_storage_reset();
}

}  // namespace
}  // namespace tendra::test::body_stiffness_test
