// The working parameters of a time-domain run: the Newmark/Wilson constants
// against the textbook closed forms and CCOEFF, the E1 words found at their
// group start, the dynamic control words for a table of runs, the regular
// wave (wave number from the dispersion relation, motion without a wave),
// the failures of INNTIM that leave nothing set, the single-entry constraint
// equations, the dynamic tension variation and the body-model step.
#include "dynamic_module/drivers/time_integration_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "dynamic_module/input/dynamic_input.h"
#include "environment/current/current_model.h"
#include "fem/kernels/integration_constants.h"

namespace tendra::test::time_integration_setup_test {
namespace {

using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using D = std::vector<double>;
using Lines = std::vector<std::string>;
constexpr int kUnit = 61;
constexpr double kPi = std::numbers::pi;

// The error-stack block of `name` at `label` for the status it is given
// (0: the form that lowers the status to -1).
Lines error_report(const std::string& name, int label, int status) {
  const std::string l = std::to_string(label);
  const std::string s = std::to_string(status);
  Lines r = {"", "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
             "   *** AT OR NEAR LABEL " + std::string(4 - l.size(), ' ') + l + ", IERR =" +
                 std::string(5 - s.size(), ' ') + s + (status == 0 ? "?  ***" : "   ***")};
  if (status == 0) r.push_back("   *** NB - IERR DECREMENTED TO -1          ***");
  r.push_back("");
  return r;
}

// The arguments of INNTIM for a run of `nodes` nodes: input arrays whose
// group E1 starts at real position 7 and integer position 5 (other groups
// before it), a regular wave in deep water, no current, no floating sections.
struct RunInputs {
  int IANAL = 2;
  I KEYPAR = I(150, 0);
  I MPAR = I(25, 0);
  F RKEY = F(10, 0.0f);
  D CURNOD;
  I IINP = I(60, 0);
  F RINP = F(60, 0.0f);
  I IGRP = I(kDynEnd, 0);
  I RGRP = I(kDynEnd, 0);
  F CONST = F(10, 0.0f);
  D CONSTC = D(40, -7.0);
  I IPDYN = I(60, -3);
  I IPAREG = I(30, 0);
  F RPAREG = F(32, 0.0f);
  D COORD;
  D WAVACC;
  double DT = 0.1;
  int NNODD = 20, NELF = 19, NELC = 18, NSTEP = 1000, IDISP = 3, IFORC = 1, ICURV = 0;
  double TOLSOL = 0.0;
  int ICUUPD = -1;
  int IRAYL = 1, IDAMOP = 0, NVES = 2;
  I CRSIDX = I(2, 0), CRSINT = I(4, 0);
  F CRSREA = F(1, 0.0f);
  int IERR = 99;

  explicit RunInputs(int nodes = 4)
      : CURNOD(3 * nodes, 5.0), COORD(3 * nodes, 0.0), WAVACC(3 * nodes, 9.0) {
    MPAR[0] = nodes;
    KEYPAR[6] = 12;
    KEYPAR[14] = 3;
    KEYPAR[0] = 7;
    KEYPAR[1] = 9;
    KEYPAR[45] = 11;
    RKEY[4] = 1000.0f;  // water depth
    RKEY[2] = 1.0f;
    CONST[4] = 9.81f;
    CONST[5] = static_cast<float>(kPi);
    e1(4.0f, 0.5f, 1.0f);
    IGRP[kDynIrregularResponse - 1] = 1;
    IINP[0] = 6;  // irregular wave case
    // Regular wave: T 10 s, amplitude 2, direction 30 degrees, linear theory.
    IPAREG = I(30, 0);
    IPAREG[0] = 5;
    IPAREG[1] = 200;
    IPAREG[2] = 1000;
    IPAREG[3] = 3;
    IPAREG[4] = 1;
    IPAREG[5] = 1;
    RPAREG[0] = 10.0f;
    RPAREG[1] = static_cast<float>(2.0 * kPi / 10.0);
    RPAREG[2] = 2.0f;
    RPAREG[3] = static_cast<float>(kPi / 6.0);
  }

  // Group E1's reals from position 7: 1/beta, gamma, theta, then A1, A2 and
  // the separated factors as distinct markers.
  void e1(float B, float G, float T) {
    RGRP[kDynTimeDomain - 1] = 7;
    IGRP[kDynTimeDomain - 1] = 5;
    F words = {B, G, T, 0.25f, 0.0625f, 0.01f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 0.0f, 10.0f};
    for (std::size_t k = 0; k < words.size(); ++k) RINP[6 + k] = words[k];
  }

  void call(int keep31 = 4) {
    IPDYN[30] = keep31;
    INNTIM(IANAL, KEYPAR, MPAR, RKEY, CURNOD, IINP, RINP, IGRP, RGRP, CONST, CONSTC, IPDYN, IPAREG,
           RPAREG, COORD, WAVACC, DT, NNODD, NELF, NELC, NSTEP, IDISP, IFORC, ICURV, TOLSOL, ICUUPD,
           IRAYL, IDAMOP, NVES, 6, 20, 4, CRSIDX, CRSINT, CRSREA, 2, 1, 8, 1, 3, 1, 0, 1, 0, 1,
           kUnit, IERR);
  }
};

// Bathe's Newmark constants (beta = 1/B, delta = gamma) with the Wilson
// factor in the step; covers the trapezoidal rule, linear acceleration, a
// dissipative gamma with the matching beta of the HHT family, and Wilson.
TEST(TimeIntegrationSetup, ConstantsAreTheNewmarkAndWilsonClosedFormsForTheE1Words) {
  struct Case {
    float B, G, T;
    double dt;
  };
  const float hht_alpha = 0.1f;
  const float hht_B = 4.0f / ((1.0f + hht_alpha) * (1.0f + hht_alpha));
  for (const Case& k : {Case{4.0f, 0.5f, 1.0f, 0.1}, Case{6.0f, 0.5f, 1.0f, 0.05},
                        Case{hht_B, 0.5f + hht_alpha, 1.0f, 0.2}, Case{6.0f, 0.5f, 1.4f, 0.01}}) {
    UnitCapture out(kUnit);
    RunInputs s;
    s.e1(k.B, k.G, k.T);
    s.DT = k.dt;
    s.call();
    ASSERT_EQ(s.IERR, 0);
    const double beta = 1.0 / static_cast<double>(k.B), g = k.G, th = k.T, h = th * k.dt;
    const auto c = [&](int i) { return s.CONSTC[static_cast<std::size_t>(i - 1)]; };
    const auto near = [&](int i, double v) {
      EXPECT_NEAR(c(i), v, 1e-12 * std::max(1.0, std::abs(v))) << "word " << i << " B " << k.B;
    };
    near(1, g / (beta * h));
    near(2, 1.0 / (beta * h * h));
    near(3, 1.0 / (beta * h));
    near(4, 1.0 / (2.0 * beta) - 1.0);
    near(5, g / beta - 1.0);
    near(6, h / 2.0 * (g / beta - 2.0));
    near(7, 1.0 / (beta * h * h) / th);
    near(8, 1.0 / (beta * h) / th);
    near(9, 1.0 - 1.0 / (2.0 * beta * th));
    near(10, g * k.dt);
    near(11, (1.0 - g) * k.dt);
    near(12, beta * k.dt * k.dt);
    near(13, (0.5 - beta) * k.dt * k.dt);
    near(14, 1.0 / th);
    near(26, k.dt);
    near(27, h);
    // The E1 words where they stand: 1/beta, gamma, theta, A1, A2 and the
    // six separated factors.
    EXPECT_EQ(c(21), k.B);
    EXPECT_EQ(c(22), k.G);
    EXPECT_EQ(c(23), k.T);
    EXPECT_EQ(c(24), 0.25);
    EXPECT_EQ(c(25), 0.0625);
    EXPECT_EQ(c(31), 0.25);
    EXPECT_EQ(c(32), 0.0625);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c(33 + i), 1.5 + i);
    for (int i : {15, 16, 17, 18, 19, 20, 28, 29, 30}) EXPECT_EQ(c(i), 0.0) << i;

    // The same constants as CCOEFF's for the group as it calls it.
    F r(20, 0.0f);
    D direct(40, 0.0);
    I ictl(17, 0);
    ictl[16] = 2;
    std::copy(s.RINP.begin() + 6, s.RINP.begin() + 20, r.begin());
    int ierr = 0;
    CCOEFF(k.dt, r, ictl, direct, 2, kUnit, ierr);
    for (int i = 1; i <= 38; ++i) EXPECT_EQ(c(i), direct[static_cast<std::size_t>(i - 1)]) << i;
  }
}

// IPDYN for a table of runs: the counts of stored steps, the value counts of
// a node model of 6 or 3 dofs, the damping mode, and word 31 kept.
TEST(TimeIntegrationSetup, ControlWordsFollowTheStorageModelAndDamping) {
  struct Case {
    int IDISP, IFORC, ICURV, per_node, IRAYL, IDAMOP;
    I expect;  // words 1-9, 12-15, 26
  };
  const std::vector<Case> cases = {
      {3, 1, 0, 12, 1, 0, {3, 333, 20, 1, 1000, 19, 0, 0, 18, 12, 20, 24, 4, -1}},
      {0, 7, 2, 3, 1, 1, {0, 0, 20, 7, 142, 19, 2, 500, 18, 3, 7, 6, 0, 1}},
      {1000, -1, 1001, 12, 0, 1, {1000, 1, 20, -1, 0, 19, 1001, 0, 18, 12, 20, 24, 4, 0}},
      {2, 2, 2, 12, 1, 2, {2, 500, 20, 2, 500, 19, 2, 500, 18, 12, 20, 24, 4, 0}},
  };
  for (const Case& k : cases) {
    UnitCapture out(kUnit);
    RunInputs s;
    s.IDISP = k.IDISP;
    s.IFORC = k.IFORC;
    s.ICURV = k.ICURV;
    s.KEYPAR[6] = k.per_node;
    s.IRAYL = k.IRAYL;
    s.IDAMOP = k.IDAMOP;
    s.call(-2);
    ASSERT_EQ(s.IERR, 0);
    const auto w = [&](int i) { return s.IPDYN[static_cast<std::size_t>(i - 1)]; };
    const I got = {w(1), w(2), w(3),  w(4),  w(5),  w(6),  w(7),
                   w(8), w(9), w(12), w(13), w(14), w(15), w(26)};
    EXPECT_EQ(got, k.expect) << k.IDISP << " " << k.per_node;
    EXPECT_EQ(w(10), 1000);
    EXPECT_EQ(w(11), 3);  // KEYPAR(15)
    EXPECT_EQ(w(16), 2);
    EXPECT_EQ(w(17), 2);
    EXPECT_EQ(w(18), 3);  // the regular wave case
    EXPECT_EQ(w(20), 1);
    EXPECT_EQ(w(23), 9);   // KEYPAR(2)
    EXPECT_EQ(w(24), 7);   // KEYPAR(1)
    EXPECT_EQ(w(25), 11);  // KEYPAR(46)
    EXPECT_EQ(w(31), -2);
    const I tail = {w(32), w(33), w(34), w(35), w(36), w(37), w(38), w(39), w(40), w(51), w(52)};
    EXPECT_EQ(tail, (I{2, 1, 8, 1, 3, 1, 0, 1, 0, 2, 1}));
    for (int i : {21, 22, 27, 28, 29, 30, 41, 50, 53, 60}) EXPECT_EQ(w(i), 0) << i;
    EXPECT_EQ(s.KEYPAR[52], 2);  // KEYPAR(53) = NVES
  }
}

TEST(TimeIntegrationSetup, IrregularRunTakesItsWaveCaseAndLeavesTheRegularWaveAlone) {
  UnitCapture out(kUnit);
  RunInputs s;
  s.IANAL = 3;
  const F before = s.RPAREG;
  s.call();
  ASSERT_EQ(s.IERR, 0);
  EXPECT_EQ(s.IPDYN[15], 3);
  EXPECT_EQ(s.IPDYN[17], 6);
  EXPECT_EQ(s.RPAREG, before);
  EXPECT_EQ(s.TOLSOL, 1.0e-9);
  for (double v : s.WAVACC) EXPECT_EQ(v, 0.0);
}

// The wave number solves w^2 = g k tanh(k h) in finite depth, is w^2/g in
// deep water, and the direction cosines follow the direction.
TEST(TimeIntegrationSetup, LinearWaveNumberSatisfiesTheDispersionRelation) {
  for (const double depth : {1000.0, 30.0, 8.0}) {
    UnitCapture out(kUnit);
    RunInputs s;
    s.RKEY[4] = static_cast<float>(depth);
    s.call();
    ASSERT_EQ(s.IERR, 0);
    const double w = s.RPAREG[1], g = 9.81, k = s.RPAREG[4];
    EXPECT_NEAR(g * k * std::tanh(k * depth), w * w, 2e-4 * w * w) << depth;
    if (depth == 1000.0) {
      EXPECT_NEAR(k, w * w / g, 1e-6 * k);
    }
    EXPECT_NEAR(s.RPAREG[30], std::cos(kPi / 6.0), 1e-6);
    EXPECT_NEAR(s.RPAREG[31], 0.5, 1e-6);
  }
}

// A vessel motion given without a wave: INIREG takes the period of motion of
// group C3 for the step and IPDYN(31); INNTIM turns it into the circular
// frequency and a motion code -2 into 2, and keeps word 31.
TEST(TimeIntegrationSetup, SpecifiedMotionWithoutAWaveRunsOnItsOwnPeriod) {
  UnitCapture out(kUnit);
  WorkArray wa(20000);
  int ierr = 0;
  DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
  int pos = 0;
  for (const auto& [n, len] : {std::pair{101, 40},
                               {102, 40},
                               {103, kDynEnd},
                               {104, kDynEnd},
                               {132, 60},
                               {133, 30},
                               {134, 32}}) {
    DEFAL1(wa.words(), n, len, 1, pos, 1, ierr);
  }
  ASSERT_EQ(ierr, 0);
  const ArrayViews a(wa.words());
  a.ints(104)[kDynRegularMotion - 1] = 11;
  a.reals(102)[10 + 6] = 12.0f;  // C3: six amplitudes, then the period
  I ipareg = {3, 200, 600, 0, -2, 0};
  std::copy(ipareg.begin(), ipareg.end(), a.ints(133).begin());
  a.reals(134)[0] = 99.0f;

  int nper = 0, nstppr = 0, iwave = -9, imotd = 0, ilast = 0;
  double stpwav = 0.0, dt = 0.0;
  INIREG(wa.words(), nper, nstppr, iwave, imotd, stpwav, ilast, dt, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nper, 3);
  EXPECT_EQ(nstppr, 200);
  EXPECT_EQ(iwave, 0);
  EXPECT_EQ(imotd, -2);
  EXPECT_EQ(stpwav, 1.0);
  EXPECT_EQ(ilast, 401);
  EXPECT_NEAR(dt, 0.06, 1e-15);
  EXPECT_EQ(a.reals(134)[0], 12.0f);
  EXPECT_EQ(a.ints(132)[30], -2);

  RunInputs s;
  s.IPAREG.assign(a.ints(133).begin(), a.ints(133).end());
  s.RPAREG.assign(a.reals(134).begin(), a.reals(134).end());
  s.DT = dt;
  s.call(a.ints(132)[30]);
  ASSERT_EQ(s.IERR, 0);
  EXPECT_NEAR(s.RPAREG[1], 2.0 * kPi / 12.0, 1e-6);
  EXPECT_EQ(s.IPAREG[4], 2);
  EXPECT_EQ(s.IPDYN[30], -2);
  EXPECT_EQ(s.IPDYN[17], 0);
}

// A wave case whose wave number cannot be found fails before any constant
// or control word is set; so do E1 words CCOEFF refuses, a current that
// cannot be evaluated at the nodes (no current model), and a floating cross
// section whose offsets have no height or whose data are cut short.
TEST(TimeIntegrationSetup, FailuresStopBeforeTheirLaterSteps) {
  struct Case {
    const char* what;
    void (*prepare)(RunInputs&);
    int reported, status;
    bool constants_touched, words_set;
    const char* first_line;
  };
  const std::vector<Case> cases = {
      {"zero frequency", [](RunInputs& s) { s.RPAREG[1] = 0.0f; }, 0, -1, false, false, ""},
      {"bad E1", [](RunInputs& s) { s.e1(0.0f, 0.5f, 1.0f); }, -1, -1, true, false,
       "   *** ERROR RETURN FROM ROUTINE - CCOEFF - ***"},
      {"current at fixed positions",
       [](RunInputs& s) {
         s.KEYPAR[15] = 1;
         s.KEYPAR[35] = 1;
         s.IPAREG[7] = 1;
       },
       -3, -3, true, true, ""},
      {"floating section",
       [](RunInputs& s) {
         s.KEYPAR[48] = 1;
         s.CRSIDX = {1, 1};
         s.CRSINT = {2, 1, 1, 8};
         s.CRSREA = F(200, 0.0f);
       },
       -1, -1, true, true,
       "     *** NO WATERLINE CUT OF THE OFFSETS: NOB =    2  ZB(1) =    0.0000  ZB(NOB) =    "
       "0.0000 ***"},
      {"floating section past its data",
       [](RunInputs& s) {
         s.KEYPAR[48] = 1;
         s.CRSIDX = {1, 1};
         s.CRSINT = {2, 1, 1, 8};
         s.CRSREA = F(40, 0.0f);
       },
       -1, -1, true, true, ""},
  };
  for (const Case& k : cases) {
    current_model_reset();
    UnitCapture out(kUnit);
    RunInputs s;
    k.prepare(s);
    s.call();
    EXPECT_EQ(s.IERR, k.status) << k.what;
    const Lines report = error_report("INNTIM", 7010, k.reported);
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), report.size()) << k.what;
    EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(report.size()), lines.end()), report)
        << k.what;
    if (*k.first_line) {
      const auto written = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return !l.empty(); });
      ASSERT_NE(written, lines.end()) << k.what;
      EXPECT_EQ(*written, k.first_line) << k.what;
    }
    EXPECT_EQ(s.CONSTC[0] != -7.0, k.constants_touched) << k.what;
    EXPECT_EQ(s.IPDYN[0] != -3, k.words_set) << k.what;
  }
}

TEST(TimeIntegrationSetup, SingleEntryConstraintEquationsLoseTheirPrescribedValue) {
  const I mpmceq = {1, 2, 5, 6, 7, 9};
  D coeff = {1.5, 2.0, 3.0, 4.0, 5.5, 6.5, 7.0, 8.0};
  ZERCEQ(5, mpmceq, coeff);
  EXPECT_EQ(coeff, (D{0.0, 2.0, 3.0, 4.0, 0.0, 0.0, 7.0, 8.0}));
  D untouched = {1.0, 2.0};
  ZERCEQ(0, I{1}, untouched);
  EXPECT_EQ(untouched, (D{1.0, 2.0}));
}

// Tension variation at supernode 2 (global node 3): a line of two elements
// of lengths 10 and 12 whose ends rise by 6 and 8.
struct TensionModel {
  I e12 = {2, 1};
  F r12 = {100.0f, 20.0f, 3.0f};
  I supnod = {1, 1, 2, 3, 3, 5};
  I madof = {1, 7, 13, 19, 25};
  I meqn = I(30, 1);
  I linst = {1};
  I lintab = {1, 2};
  D raelda = {10.0, 0.0, 12.0, 0.0};
  I mnpc = {1, 2, 2, 3};
  I mpmnpc = {1, 3};
  D coodef = {0, 0, 0, 0, 0, 6, 0, 0, 14};
  D tvar = D(16, 7.0);
  int istrnd = 3, iopstr = 1, itdmet = 1;
  int ierr = 5;
  void call() {
    INIDTV(e12, r12, supnod, madof, meqn, istrnd, iopstr, itdmet, linst, 1, lintab, raelda, 2, mnpc,
           mpmnpc, coodef, tvar, kUnit, ierr);
  }
};

TEST(TimeIntegrationSetup, TensionVariationOfTheLinearMethodSumsTheStrokeLines) {
  struct Case {
    int iopstr, itdmet;
    double word15;
  };
  for (const Case& k : {Case{1, 1, -8.0}, Case{0, 1, -22.0}, Case{2, 1, 0.0}, Case{1, 2, 0.0}}) {
    UnitCapture out(kUnit);
    TensionModel m;
    m.iopstr = k.iopstr;
    m.itdmet = k.itdmet;
    m.call();
    ASSERT_EQ(m.ierr, 0);
    EXPECT_EQ(m.tvar, (D{3.0, 1.0, 100.0, 20.0, 3.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, k.word15,
                         static_cast<double>(k.iopstr)}))
        << k.iopstr << " " << k.itdmet;
  }
}

TEST(TimeIntegrationSetup, TensionVariationRefusesAnIllegalNode) {
  struct Case {
    const char* what;
    void (*prepare)(TensionModel&);
    int label;
    Lines message;
  };
  const std::vector<Case> cases = {
      {"unknown supernode",
       [](TensionModel& m) { m.e12[0] = 4; },
       7010,
       {"       SUPERNODE   4 IS ILLEGAL"}},
      {"table mismatch",
       [](TensionModel& m) { m.supnod[2] = 5; },
       7010,
       {"       SUPERNODE   2 IS ILLEGAL"}},
      {"prescribed vertical dof",
       [](TensionModel& m) { m.meqn[14] = -4; },
       7020,
       {"       ILLEGAL DOF FOR DYNAMIC TENSION:", "       SUPERNODE NUMBER   =   2",
        "       GLOBAL NODE NUMBER =   3", "       EQUATION NUMBER    =  -4"}},
      {"no equation",
       [](TensionModel& m) { m.meqn[14] = 0; },
       7020,
       {"       ILLEGAL DOF FOR DYNAMIC TENSION:", "       SUPERNODE NUMBER   =   2",
        "       GLOBAL NODE NUMBER =   3", "       EQUATION NUMBER    =   0"}},
      {"other stroke node",
       [](TensionModel& m) { m.istrnd = 5; },
       7030,
       {"       NODE FOR TENSION VARIATION =   3", "       AND SPEC. STROKE NODE      =   5",
        "       MUST BE EQUAL"}},
  };
  for (const Case& k : cases) {
    UnitCapture out(kUnit);
    TensionModel m;
    k.prepare(m);
    m.call();
    EXPECT_EQ(m.ierr, -1) << k.what;
    Lines expect = {"", "", "   *** ERROR IN INIDTV ***"};
    expect.insert(expect.end(), k.message.begin(), k.message.end());
    const Lines report = error_report("INIDTV", k.label, 0);
    expect.insert(expect.end(), report.begin(), report.end());
    EXPECT_EQ(out.lines(), expect) << k.what;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.tvar[static_cast<std::size_t>(i)], 0.0) << k.what;
  }
}

TEST(TimeIntegrationSetup, BodyStepFollowsTheExchangeIntervalAndCycle) {
  // Body-model arrays: 657 from word 20 (its element 10, the cycle length, at
  // word 29), 658 from real word 40, IPSDMS(37) = 123.
  I ipsdms(700, 0);
  ipsdms[656] = 20;
  ipsdms[657] = 40;
  ipsdms[36] = 123;
  I iwq(50, 0);
  F rwq(50, 0.0f);
  rwq[39] = 2.5f;
  struct Case {
    int p, e, r, n, s, m;
  };
  for (const Case& k : {Case{7, 3, 2, 4, 3, 3}, Case{6, 3, 2, 4, 2, 2}, Case{2, 3, 2, 4, 2, 2},
                        Case{7, 1, 5, 4, 5, 1}, Case{9, 1, 8, 4, 8, 4}, Case{9, 1, 9, 4, 9, 1},
                        Case{9, 1, 9, 0, 9, 9}}) {
    iwq[28] = k.n;
    int s = 0, m = 0, n = 0, ipos = 0;
    float val = 0.0f;
    BODSTP(k.p, k.e, k.r, ipsdms, iwq, rwq, s, m, n, val, ipos);
    EXPECT_EQ(s, k.s) << k.p << " " << k.e << " " << k.r;
    EXPECT_EQ(m, k.m) << k.p << " " << k.e << " " << k.r << " N " << k.n;
    EXPECT_EQ(n, k.n);
    EXPECT_EQ(val, 2.5f);
    EXPECT_EQ(ipos, 123);
  }
}

}  // namespace
}  // namespace tendra::test::time_integration_setup_test
