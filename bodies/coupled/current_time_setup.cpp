/*
 * Prepares two inputs of a coupled run from data held by the body system. INICM locates the
 * selected current condition through the start table, loads it from a file or a stored profile,
 * and prints the resulting model. MOD_QAVPAR fits the time stepping to the pregenerated series, by
 * rounding the wave frequency for regular waves and the step ratio for irregular ones. Both treat
 * positions read from the body arrays as unproven and test them before use. In MOD_QAVPAR,
 * TimeStepFit writes the messages and sets the caller's status.
 */
#include "bodies/coupled/current_time_setup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "environment/current/current_evaluation.h"
#include "environment/current/current_model.h"
#include "environment/current/current_print.h"

namespace tendra {

namespace {

constexpr float kTwoPi = 6.2831855F;

// The words of body array n; empty when its start or length does not lie in
// IWA.
std::span<const std::int32_t> current_body_array(std::span<const std::int32_t> IWA,
                                                 std::span<const std::int32_t> IPDMS, int n,
                                                 long long length) {
  // n is not tested against 1, so a caller must pass a positive array number.
  if (n > static_cast<int>(IPDMS.size())) return {};
  const long long first = IPDMS[static_cast<std::size_t>(n - 1)];
  if (first < 1 || length < 1 || first + length - 1 > static_cast<long long>(IWA.size())) return {};
  return IWA.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(length));
}

// Keeps a negative status that is already set and turns any other into -1.
void inicm_failure(int label, int LPRINT, int& IERR) {
  if (IERR >= 0) IERR = -1;
  ERRWAR("INICM", label, LPRINT, IERR);
}

// Nearest integer, halves away from zero, of a single-precision value.
long long nearest_step(float x) { return std::llround(x); }

// Holds a reference to the caller's IERR, so `fail` sets the result of MOD_QAVPAR directly and a
// plain return after it is enough. An object must not outlive the call that made it.
class TimeStepFit {
 public:
  TimeStepFit(int unit, int& IERR) : unit_(unit), ierr_(IERR) {}

  // The report of MOD_QAVPAR at `label` after its message.
  void fail(int label) {
    ierr_ = -1;
    ERRRTN("MOD_QAVPAR", label, unit_, ierr_);
  }
  void line(std::string_view text) const { unit_write(unit_, text); }
  void blank() const { unit_write(unit_, ""); }

  // A value that the fit would divide by, or size a series with, is refused
  // with a line naming it.
  void refuse_value(std::string_view what, double value) {
    blank();
    line(Line().X(7).A(what).A(" =").G(value, 14, 6).str());
    fail(2001);
  }

  void inconsistent(float dthf, float dt, float r) const {
    line(Line().X(7).A("Inconsistent time step values").str());
    line(Line().X(9).A("Time step in pre-stochastic analysis (DTHF) =").F(dthf, 7, 4).str());
    line(Line().X(9).A("Simulation time step (DT)                   =").F(dt, 7, 4).str());
    line(Line().X(9).A("Gives time step factor                      =").F(r, 7, 4).str());
  }
  void modified(float dthf, float dt, int f) const {
    line(Line().X(7).A("Modified time step values:").str());
    line(Line().X(9).A("Time step in pre-stochastic analysis (DTHF) =").F(dthf, 7, 4).str());
    line(Line().X(9).A("Simulation time step (DT)                   =").F(dt, 7, 4).str());
    line(Line().X(9).A("Time step factor                            =").I(f, 4).str());
  }
  void not_integer(float r) const {
    line(Line().X(7).A("NON-INTEGER TIME STEP FACTOR").str());
    line(Line().X(7).A("TIME STEP FACTOR           =").F(r, 7, 4).str());
  }
  void should_be_integer() const {
    line(Line().X(7).A("SHOULD BE AN INTEGER").str());
    blank();
    blank();
  }

 private:
  int unit_;
  int& ierr_;
};

// `m` counts body steps and `last` is the number of the final one; they differ when the run starts
// inside the series. With m = 200 and dthf = 0.5, word 3 of array 658 becomes 100.
void fill_simulation_interval(std::span<std::int32_t> A657, std::span<float> A658, int last, int m,
                              int f, float dthf) {
  A657[0] = 1;
  A657[1] = last;
  A657[2] = m;
  A657[4] = 0;
  A657[13] = f;
  A658[2] = static_cast<float>(m) * dthf;
}

}  // namespace

void INICM(std::span<const std::int32_t> IWA, f1view<const float> RWA,
           std::span<const std::int32_t> IPDMS, std::span<const std::int32_t> KCTRL, int ICUSTA,
           int LPRINT, int& IERR) {
  IERR = 0;
  const int c = INSPAR(8);
  const int u = INSPAR(48);
  // A control array too short to hold word 41 gives length 0, which the test for at least 8 words
  // then refuses.
  const int length = KCTRL.size() >= 41 ? KCTRL[40] : 0;
  const int label = 1100;
  // The selected record must be one that array 67 holds.
  const std::span<const std::int32_t> all = current_body_array(IWA, IPDMS, 67, 1);
  const long long first = IPDMS.size() >= 67 ? IPDMS[66] : 0;
  // Records follow one another: with array 67 starting at 501 and 20 words each, condition 3
  // begins at 541. The sum is 64-bit because its factors come from input.
  const long long rec = first + static_cast<long long>(ICUSTA - 1) * length;
  if (all.empty() || ICUSTA < 1 || length < 8 || rec + length - 1 > static_cast<long long>(IWA.size())) {
    unit_write(LPRINT, Line().X(5).A("Current condition").I(ICUSTA, 5).A(" is not defined by QAVO").str());
    return inicm_failure(label, LPRINT, IERR);
  }
  const std::span<const std::int32_t> r =
      IWA.subspan(static_cast<std::size_t>(rec - 1), static_cast<std::size_t>(length));
  int at = 1100;
  if (r[6] == 1) {
    // A name whose length is not a multiple of the packing keeps its last
    // characters: the words are counted rounding up.
    const int words = KCTRL.size() >= 29 && c > 0 ? (KCTRL[28] + c - 1) / c : 0;
    std::string name(255, ' ');
    // With 4 characters per word, a 78-character name takes 20 words. The minimum keeps the read
    // inside the record, whose name begins at word 8.
    INT2CH(name, r.subspan(7), std::min(words, length - 7));
    CURFIL(u, name, IERR);
  } else {
    at = 1200;
    const int levels = r[4];
    const long long start = r[5];
    // Four values per level: 10 levels need 40 values, beginning at place `start` of array 68,
    // counted from 1.
    const long long values = 4LL * levels;
    const long long p68 = IPDMS.size() >= 68 ? IPDMS[67] : 0;
    if (levels < 1 || start < 1 || p68 < 1 ||
        p68 + start - 1 + values - 1 > static_cast<long long>(IWA.size())) {
      unit_write(LPRINT, Line().X(5).A("Current profile of condition").I(ICUSTA, 5).A(" is not held by QAVO").str());
      return inicm_failure(at, LPRINT, IERR);
    }
    const std::span<const float> tab(RWA.at(p68 + start - 1), static_cast<std::size_t>(values));
    CURPRO(1, levels, tab, 0, {}, {}, {}, {}, {}, IERR);
  }
  // Only a negative status stops here; the two message lines are looked up by that status before
  // the error stack sees it.
  if (IERR < 0) {
    std::string m1, m2;
    CURMSG(m1, m2, IERR);
    unit_write(LPRINT, "");
    unit_write(LPRINT, "     " + m1);
    unit_write(LPRINT, "     " + m2);
    ERRWAR("INICM", at, LPRINT, IERR);
    return;
  }
  // A Fortran edit descriptor for five blanks, padded to a fixed field of 80 characters.
  std::string indent = "5X";
  indent.resize(80, ' ');
  CURPRI(LPRINT, 1, indent, IERR);
}

// Types 2 and 3 are fitted; any other type gets DTWF and leaves the remaining parameters as they
// came. The values traced below for type 2 are n = 1000, DTHF = 0.5, T = 12, NSTPER = 100 and NPER
// = 10.
void MOD_QAVPAR(int IANAL, int& START, int& NPER, int& NSTPER, float& DTWF, float& TSIM, float& DT,
                int& NSTEP, std::span<const std::int32_t> KCTRL,
                std::span<const std::int32_t> IREWAV, std::span<const float> RREWAV,
                std::span<const std::int32_t> A650, std::span<std::int32_t> A657,
                std::span<float> A658, int LPRINT, int& IERR) {
  IERR = 0;
  TimeStepFit fit(LPRINT, IERR);
  // The arrays come from the pregenerated-data file.
  if (KCTRL.size() < 92 || A650.size() < 16 || A657.size() < 14 || A658.size() < 3)
    return fit.refuse_value("Simulation control arrays of QAVO too short: words", static_cast<double>(A657.size()));
  const float dthf = A658[0];
  DTWF = dthf;
  const int n = A650[15];
  if (IANAL == 2) {
    const int nrew = KCTRL[65], irew = KCTRL[89];
    if (nrew <= 0) {
      fit.blank();
      fit.line(Line().X(7).A("No regular wave conditions are defined by QAVO").str());
      fit.blank();
      fit.line(Line().X(7).A("QAVO   : NREW   = ").I(nrew, 4).str());
      return fit.fail(1103);
    }
    // Each condition has six words in IREWAV, so the selected one must end inside the array as
    // well as lie within the count.
    if (irew <= 0 || irew > nrew || 6LL * irew > static_cast<long long>(IREWAV.size())) {
      fit.blank();
      fit.line(Line().X(7).A("No regular wave condition is selected").str());
      fit.blank();
      fit.line(Line().X(7).A("QAVO   : IREW   = ").I(irew, 4).str());
      return fit.fail(1104);
    }
    const int nwave = IREWAV[static_cast<std::size_t>(6 * (irew - 1) + 4)];
    if (nwave != 1) {
      fit.blank();
      fit.line(Line().X(7).A("The number of regular waves in selected condition:").str());
      fit.blank();
      fit.line(Line().X(7).A("QAVO                         : NWAVE  = ").I(nwave, 4).str());
      fit.line(Line().X(7).A("Integrated analysis requires : NWAVE  =   1").str());
      return fit.fail(1105);
    }
    const long long s = IREWAV[static_cast<std::size_t>(6 * (irew - 1) + 5)];
    if (s < 1 || s + 1 > static_cast<long long>(RREWAV.size())) return fit.refuse_value("Regular wave values not held by QAVO: start", static_cast<double>(s));
    // s counts from 1, so index s is the second value of the wave's record, the period.
    const float t = RREWAV[static_cast<std::size_t>(s)];
    if (n <= 0) return fit.refuse_value("Number of pre-generated steps must be positive: N", n);
    if (dthf <= 0.0F) return fit.refuse_value("Pre-generated time step must be positive: DTHF", dthf);
    if (t <= 0.0F) return fit.refuse_value("Regular wave period must be positive: T", t);
    const float w = kTwoPi / t;
    // Frequency spacing of a series of length n * dthf. In the example the series lasts 500, and w
    // / dw = 500 / 12 = 41.67.
    const float dw = kTwoPi / (static_cast<float>(n) * dthf);
    const float ratio = w / dw;
    // Written as a negated comparison so that a NaN is refused too; the conversion to int below is
    // undefined for values out of range.
    if (!(ratio < 2147483648.0F)) return fit.refuse_value("Regular wave frequency beyond the series: k", ratio);
    const int k = static_cast<int>(ratio);
    if (k == 0) return fit.refuse_value("Regular wave frequency below the series resolution: k", 0);
    float wp = static_cast<float>(k) * dw;
    if (w - wp > 0.5F * dw) wp = static_cast<float>(k + 1) * dw;
    // Body steps per adjusted period: 500 / 42 / 0.5 = 23.8, rounded to 24.
    const long long p = nearest_step(kTwoPi / (wp * dthf));
    if (p == 0) return fit.refuse_value("No body time step per wave period: P", 0);
    // Line steps per body step: 100 / 24 rounds to 4, so NSTPER becomes 96. A request coarser than
    // the body step is raised to a factor of one.
    long long f = nearest_step(static_cast<float>(NSTPER) / static_cast<float>(p));
    if (f <= 0) f = 1;
    NSTPER = static_cast<int>(f * p);
    // Limits the run to one period less than the series holds: 1000 / 24 - 1 = 40, so the 10
    // periods asked for stand.
    NPER = std::min<long long>(NPER, n / p - 1);
    NSTEP = NPER * NSTPER;
    // The added one counts the starting step: 960 line steps at factor 4 give 241 body steps.
    const int m = static_cast<int>(NSTEP / f + 1);
    fill_simulation_interval(A657, A658, m, m, static_cast<int>(f), dthf);
    return;
  }
  if (IANAL != 3) return;
  if (dthf <= 0.0F) return fit.refuse_value("Pre-generated time step must be positive: DTHF", dthf);
  if (DT == 0.0F) return fit.refuse_value("Simulation time step must not be zero: DT", 0);
  // A negative DT states the factor itself: with DTHF = 0.5, DT = -4 gives r = 4 and later DT =
  // 0.125.
  const float r = DT > 0.0F ? dthf / DT : std::fabs(DT);
  const long long f = nearest_step(r);
  const float d = std::fabs(r - static_cast<float>(f));
  // With DTHF = 0.5, DT = 0.13 gives 3.85 and is refused, being more than 0.1 from an integer. DT
  // = 0.126 gives 3.97 and is changed to 0.125 with a notice. Deviations up to 0.015 are corrected
  // without one.
  if (d > 0.1F) {
    fit.fail(2001);
    if (DT > 0.0F)
      fit.inconsistent(dthf, DT, r);
    else
      fit.not_integer(r);
    fit.should_be_integer();
    return;
  }
  // Reached when DT is at least about ten times DTHF, since a ratio up to 0.1 passes the test
  // above and rounds to zero.
  if (f == 0) return fit.refuse_value("Time step factor must not be zero: F", 0);
  if (d > 0.015F) {
    fit.inconsistent(dthf, DT, r);
    DT = dthf / static_cast<float>(f);
    fit.modified(dthf, DT, static_cast<int>(f));
  } else {
    DT = dthf / static_cast<float>(f);
  }
  // Step 1 stands at time zero: START = 1000 is time 10, which at DTHF = 0.5 gives step 21.
  const long long s = nearest_step((static_cast<float>(START) / 100.0F) / dthf) + 1;
  START = static_cast<int>(s);
  NSTEP = static_cast<int>(nearest_step(TSIM / DT));
  TSIM = static_cast<float>(NSTEP) * DT;
  // Whole division drops line steps after the last complete body step.
  const long long m = NSTEP / f;
  if (m == 0) return fit.refuse_value("No body time step in the simulation: m", 0);
  fill_simulation_interval(A657, A658, static_cast<int>(s + m - 1), static_cast<int>(m),
                           static_cast<int>(f), dthf);
}

}  // namespace tendra
