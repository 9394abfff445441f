// The time-domain VIV loads of a small VIV result file in the equilibrium
// iteration of a time step (NONDY1), on a taut string of two bars whose
// middle node alone is free: its transverse motion is one degree of freedom
// with stiffness k and mass m, which two predictor steps of different length
// identify. The VIV file's damping matrix d at that equation, and the added
// mass its coefficient gives the elements, must then enter the Newmark
// predictor as the hand calculation says: from rest at velocity v,
// (k + c2 (m + ma) + c1 d) u = (m + ma) c3 v + d v.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/tests/dms_test_support.h"
#include "dynamic_module/drivers/step_iteration.h"
#include "dynamic_module/drivers/viv_import.h"
#include "dynamic_module/tests/taut_line_fixture.h"
#include "dynamic_module/tests/viv_result_file.h"

namespace tendra::test::viv_step_test {
namespace {

constexpr int kPrint = 72, kVivUnit = 68;
constexpr double kVelocity = 0.3;
constexpr double kHydroDiameter = 0.4, kRho = 1025.0;

// The string of two bars with the tables the VIV import reads: one line,
// each element's hydrodynamic block in array 392 (all zero: no drag, no
// added mass), the seed of the phases, the segment's area (diameter 2) and
// hydrodynamic diameter.
TautLine two_bar_string() {
  TautLineData d;
  d.elements = 2;
  TautLine s(d);
  const auto define = [&](int n, int count, int nwpe) {
    int adr = 0, ierr = 0;
    DEFAL1(s.wa.words(), n, count, nwpe, adr, 0, ierr);
    EXPECT_EQ(ierr, 0) << n;
  };
  define(51, 2, 1);
  s.ints(51)[0] = 1, s.ints(51)[1] = 2;
  define(248, 2, 1);
  s.ints(248)[0] = 11, s.ints(248)[1] = 4711;
  define(390, 4, 1);
  s.ints(390)[1] = 1, s.ints(390)[3] = 11;
  define(392, 20, 2);
  std::fill(s.dbl(392).begin(), s.dbl(392).end(), 0.0);
  const auto raseda = ArrayViews(s.wa.words()).reals(27);
  raseda[3] = std::numbers::pi_v<float>;
  raseda[36] = static_cast<float>(kHydroDiameter);
  return s;
}

// The equation of the middle node's transverse (y) dof.
int middle_equation(TautLine& s) {
  return s.ints(24)[static_cast<std::size_t>(s.ints(20)[1] - 1 + 1)];
}

// One predictor step of length dt from rest at the static state with the
// middle node moving sideways at kVelocity; its displacement in the step.
double predictor_displacement(TautLine s, double dt, int IVIV) {
  const std::size_t y = static_cast<std::size_t>(s.ints(20)[1] - 1 + 1);
  s.cst.assign(50, 0.0);
  const double a = 4.0, gamma = 0.5;
  s.cst[0] = gamma * a / dt, s.cst[1] = a / (dt * dt), s.cst[2] = a / dt, s.cst[3] = a / 2 - 1;
  s.cst[4] = gamma * a - 1, s.cst[5] = (gamma * a / 2 - 1) * dt, s.cst[25] = dt;
  s.vvelst[y] = kVelocity;
  s.dbl(146)[y] = kVelocity;
  const double before = s.dbl(147)[y];
  s.ctl[2] = s.ctl[10] = s.ctl[39] = 1;
  s.ctl[25] = 0;
  int neqerr = 0, iter = 0, ierr = 0;
  float norm = 0.0F;
  UnitCapture out(kPrint);
  NONDY1(s.wa.words(), s.ctl, {}, s.ints(15), s.ints(16), ArrayViews(s.wa.words()).reals(60),
         s.cst, s.vvelst, s.vvelen, s.vaccst, s.vaccen, s.cvpvel, s.cvpacc, s.pvinc, s.painc,
         s.pvend, s.paend, s.pvnext, s.panext, 1.0e-6F, dt, 1, neqerr, iter, norm, 0, IVIV, 0,
         kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  for (const std::string& l : out.lines()) {
    if (ierr != 0) ADD_FAILURE() << l;
  }
  return s.dbl(147)[y] - before;
}

// The Newmark predictor of one degree of freedom (beta 1/4, gamma 1/2) from
// rest at velocity v: (k + 4 m / dt^2 + 2 d / dt) u = 4 m v / dt + d v.
double predictor(double k, double m, double d, double dt) {
  return (4.0 * m * kVelocity / dt + d * kVelocity) / (k + 4.0 * m / (dt * dt) + 2.0 * d / dt);
}

TEST(VivStep, DampingAndAddedMassOfTheVivFileEnterThePredictorByHand) {
  const TautLine base = two_bar_string();
  ASSERT_TRUE(base.ok);
  // The middle node by hand: two bars of tension T over their length h
  // give k = 2 T / h; the consistent mass of each bar over its stress-free
  // length h0 gives the node m = 2/3 h0 per length, structural or added.
  const double h = base.h, h0 = base.h0, share = 2.0 / 3.0 * h0;
  const double k = 2.0 * base.data.tension / h, m = share * base.data.mass;
  // Without VIV loads two steps of different length show k / m:
  // dt / u = k dt^2 / (4 m v) + 1 / v.
  const double t1 = 0.05, t2 = 0.2;
  const double u1 = predictor_displacement(base, t1, 0), u2 = predictor_displacement(base, t2, 0);
  const double slope = (t2 / u2 - t1 / u1) / (t2 * t2 - t1 * t1);
  ASSERT_NEAR(slope, k / (4.0 * m * kVelocity), 1e-9 * slope);
  ASSERT_NEAR(u1, predictor(k, m, 0.0, t1), 1e-9 * u1);

  // A VIV file of the model: one frequency, no load, damping d at the
  // middle equation only, added-mass coefficient Ca for both elements.
  const double d = 300.0, Ca = 1.5;
  TautLine s = base;
  const auto mpar = s.ints(16);
  const int neq = mpar[10], nsky = mpar[11], e = middle_equation(s);
  ASSERT_GE(e, 1);
  VivResultContent c;
  c.vivctl[0] = 3, c.vivctl[1] = 2, c.vivctl[9] = 2;
  c.freq = {1.0F};
  c.values = {0.2F};
  c.modes = {std::vector<double>(3, 0.0)};
  c.loads = {std::vector<double>(2 * static_cast<std::size_t>(neq), 0.0)};
  c.responses = c.loads;
  std::vector<double> damping(static_cast<std::size_t>(nsky), 0.0);
  damping[static_cast<std::size_t>(s.ints(25)[static_cast<std::size_t>(e - 1)] - 1)] = d;
  c.damping = {damping};
  c.added_mass = {std::vector<double>(2, Ca)};
  {
    UnitCapture quiet(kPrint);
    DaFile file(kVivUnit, "viv_step");
    write_viv_result_file(kVivUnit, c, kPrint);
    int ierr = 0;
    // All frequencies of the file.
    const float selection[2] = {0.0F, 0.0F};
    REAVIV(s.wa.words(), {}, selection, kVivUnit, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // The added mass per length pi D^2 / 4 rho Ca in each element's block.
  const double ma = std::numbers::pi * kHydroDiameter * kHydroDiameter / 4.0 * kRho * Ca;
  EXPECT_NEAR(s.dbl(392)[7], ma, 1e-6 * ma);
  EXPECT_NEAR(s.dbl(392)[17], ma, 1e-6 * ma);

  // Damping alone (the added mass taken out again), then both.
  TautLine damped = s;
  damped.dbl(392)[7] = damped.dbl(392)[17] = 0.0;
  for (const double dt : {t1, t2}) {
    SCOPED_TRACE(dt);
    const double want = predictor(k, m, d, dt);
    EXPECT_NEAR(predictor_displacement(damped, dt, 1), want, 1e-9 * std::abs(want));
    const double with_mass = predictor(k, m + share * ma, d, dt);
    EXPECT_NEAR(predictor_displacement(s, dt, 1), with_mass, 1e-9 * std::abs(with_mass));
  }
}

}  // namespace
}  // namespace tendra::test::viv_step_test
