// The equilibrium iteration of a nonlinear time step (NONDY1) on a taut
// string of bars in the work array, its top moved sideways by a prescribed
// displacement: driven below resonance from the steady state it follows the
// standing wave a sin(kx) / sin(kL) sin(wt); true Newton iterations converge
// quadratically, modified Newton iterations linearly to the same state; the
// norm measures the displacement of the step, not that since the static
// analysis' reference; a step that misses the accuracy subdivides, fails or
// is accepted by its control words; a predictor-only step obeys the Newmark
// relations and the final pass changes nothing.
#include "dynamic_module/drivers/step_iteration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "dynamic_module/drivers/result_services.h"
#include "dynamic_module/tests/taut_line_fixture.h"

namespace tendra::test::step_iteration_test {
namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 71;
constexpr double kPi = 3.14159265358979323846;

// The largest difference of the displacements of two models.
double state_difference(TautLine& a, TautLine& b) {
  double d = 0.0;
  const auto x = a.dbl(147), y = b.dbl(147);
  for (std::size_t i = 0; i < x.size(); ++i) d = std::max(d, std::abs(x[i] - y[i]));
  return d;
}

// A sideways jerk of the top by 5 cm in one step of 0.05 s: nonlinear
// enough that the iterations have work to do, mild enough that modified
// Newton iterations still contract.
TautLine jerked_string() {
  TautLine s(TautLineData{});
  EXPECT_TRUE(s.ok);
  s.move_top(0.05, 0.0, 0.0);
  return s;
}

// The norm change of the last of `iterations` iterations of the jerked step.
float norm_after(const TautLine& base, int K, int iterations) {
  TautLine s(base);
  s.ctl[32] = 1;  // accept the last iterate
  UnitCapture quiet(kUnit);
  const TautLine::Result r = s.step(1, 0.05, K, iterations, 0.0F, kUnit);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.iter, iterations);
  return r.norm;
}

TEST(StepIteration, DrivenStringFollowsTheStandingWave) {
  // Driven at 0.6 of the first natural frequency from the steady state:
  // u(x, t) = a sin(kx) / sin(kL) sin(wt), k = w / c, c = sqrt(T / m).
  constexpr int kElements = 20;
  TautLineData d;
  d.elements = kElements;
  const double c = std::sqrt(d.tension / d.mass);
  const double w = 0.6 * kPi * c / d.length, k = w / c, amp = 1.0e-3;
  const double period = 2.0 * kPi / w;
  d.dt = period / 200.0;
  const double dt = d.dt;
  TautLine s(d);
  ASSERT_TRUE(s.ok);
  const auto shape = [&](int node) {
    return std::sin(k * (node - 1) * s.h) / std::sin(k * d.length);
  };
  // Start: no displacement, the velocity of the standing wave.
  const auto meqn = s.ints(24);
  for (int node = 1; node <= kElements + 1; ++node) {
    const std::size_t d = 3 * static_cast<std::size_t>(node - 1) + 1;
    s.vvelst[d] = s.dbl(146)[d] = amp * w * shape(node);
    if (meqn[d] <= 0) s.cvpvel[d] = s.vvelst[d];
  }
  UnitCapture quiet(kUnit);
  const int mid = kElements / 2 + 1;
  double worst = 0.0;
  for (int istep = 1; istep <= 400; ++istep) {
    const double t = istep * dt;
    s.move_top(amp * (std::sin(w * t) - std::sin(w * (t - dt))), amp * w * std::cos(w * t),
               -amp * w * w * std::sin(w * t));
    const TautLine::Result r = s.step(istep, t, 5, 4, 1.0e-6F, kUnit);
    ASSERT_EQ(r.ierr, 0) << istep;
    worst = std::max(worst, std::abs(s.y(mid) - amp * shape(mid) * std::sin(w * t)));
  }
  EXPECT_LT(worst, 0.02 * amp * shape(mid));
}

TEST(StepIteration, TrueNewtonNormsFallQuadratically) {
  const TautLine base = jerked_string();
  std::vector<double> r;
  for (int i = 1; i <= 4; ++i) r.push_back(norm_after(base, i + 1, i));
  // Once small, each change is about the square of the one before, until
  // round-off.
  int checked = 0;
  for (std::size_t i = 0; i + 1 < r.size(); ++i) {
    if (r[i] > 0.1) continue;
    if (r[i + 1] < 1e-13) break;
    EXPECT_GT(std::log(r[i + 1]) / std::log(r[i]), 1.8) << i;
    ++checked;
  }
  EXPECT_GE(checked, 2);
  EXPECT_LT(r.back(), 1e-10);
}

TEST(StepIteration, ModifiedNewtonConvergesLinearlyToTheSameState) {
  const TautLine base = jerked_string();
  std::vector<double> r;
  for (int i = 1; i <= 6; ++i) r.push_back(norm_after(base, 1, i));
  // A steady rate below one, slower than Newton's.
  for (std::size_t i = 1; i + 1 < r.size(); ++i) {
    const double rate = r[i + 1] / r[i];
    EXPECT_GT(rate, 0.01) << i;
    EXPECT_LT(rate, 0.9) << i;
  }
  TautLine newton(base), modified(base);
  UnitCapture quiet(kUnit);
  const auto a = newton.step(1, 0.05, 21, 20, 1.0e-12F, kUnit);
  const auto b = modified.step(1, 0.05, 1, 200, 1.0e-12F, kUnit);
  ASSERT_EQ(a.ierr, 0);
  ASSERT_EQ(b.ierr, 0);
  EXPECT_GT(b.iter, a.iter);
  EXPECT_LT(state_difference(newton, modified), 1e-6);
}

// The static analysis leaves its reference at the start of its last load
// group, far from the state of the step: a norm measured from there passes
// the test after one iteration whatever the correction was.
TEST(StepIteration, TheNormMeasuresTheDisplacementOfTheStep) {
  const TautLine base = jerked_string();
  TautLine tight(base), once(base), step(base);
  UnitCapture quiet(kUnit);
  tight.ctl[32] = 1;
  ASSERT_EQ(tight.step(1, 0.05, 21, 20, 0.0F, kUnit).ierr, 0);
  once.ctl[32] = 1;
  ASSERT_EQ(once.step(1, 0.05, 2, 1, 0.0F, kUnit).ierr, 0);
  const V start(step.dbl(147).begin(), step.dbl(147).end());
  const auto r = step.step(1, 0.05, 21, 20, 1.0e-6F, kUnit);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_GE(r.iter, 2);
  EXPECT_LE(r.norm, 1.0e-6F);
  // The accepted state is far closer to the converged one than one
  // iteration gets.
  EXPECT_LT(state_difference(step, tight), 0.01 * state_difference(once, tight));
  // Both references now hold the displacements at the start of the step.
  for (int a : {81, 361}) {
    const auto ref = step.dbl(a);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), ref.begin())) << a;
  }
}

TEST(StepIteration, AStepShortOfItsAccuracyFollowsItsControlWords) {
  const TautLine base = jerked_string();
  TautLine accepted_ref(base);
  {
    UnitCapture quiet(kUnit);
    accepted_ref.ctl[32] = 1;
    ASSERT_EQ(accepted_ref.step(1, 0.05, 3, 2, 0.0F, kUnit).ierr, 0);
  }
  struct Case {
    const char* name;
    int subdivision, continue_code, status;
    bool message, moved;
  };
  for (const Case& c : {Case{"subdivide", 1, 0, kSubdivideStep, false, false},
                        Case{"stop", 0, 0, -2, true, false},
                        Case{"accept", 0, 1, 0, false, true},
                        Case{"other continue code", 0, 7, 0, false, true}}) {
    SCOPED_TRACE(c.name);
    TautLine s(base);
    s.ctl[51] = c.subdivision, s.ctl[32] = c.continue_code;
    const V vel_before = s.vvelst;
    UnitCapture out(kUnit);
    const auto r = s.step(1, 0.05, 3, 2, 1.0e-12F, kUnit);
    EXPECT_EQ(r.ierr, c.status);
    EXPECT_EQ(r.iter, 2);
    const auto lines = out.lines();
    const bool diverging =
        std::find(lines.begin(), lines.end(), "       THE SOLUTION ALGORITHM IS DIVERGING ") !=
        lines.end();
    EXPECT_EQ(diverging, c.message);
    if (c.status == -2) {
      EXPECT_NE(std::find(lines.begin(), lines.end(),
                          "       DURING TIME STEP NO          1 (TIME=        0.05 SEC)"),
                lines.end());
      EXPECT_NE(std::find(lines.begin(), lines.end(), "       ITERATION NO   2"), lines.end());
    }
    if (c.status == kSubdivideStep) {
      EXPECT_TRUE(lines.empty());
    }
    // The accepted step is the last iterate, and its end becomes the start
    // of the next step; the others leave the start vectors alone.
    if (c.moved) {
      EXPECT_EQ(state_difference(s, accepted_ref), 0.0);
      EXPECT_NE(s.vvelst, vel_before);
    } else {
      EXPECT_EQ(s.vvelst, vel_before);
    }
  }
}

TEST(StepIteration, APredictorOnlyStepKeepsTheNewmarkRelations) {
  TautLine s = jerked_string();
  const V u0(s.dbl(147).begin(), s.dbl(147).end());
  // A moving start state.
  for (std::size_t d = 0; d < s.vvelst.size(); ++d) {
    if (s.ints(24)[d] > 0) s.vvelst[d] = 0.01 * d, s.vaccst[d] = -0.02 * d;
  }
  const V v0 = s.vvelst, a0 = s.vaccst;
  UnitCapture quiet(kUnit);
  const auto r = s.step(1, 0.05, 1, 0, 1.0e-12F, kUnit);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.iter, 0);
  EXPECT_EQ(r.norm, 1.0F);
  // Average acceleration: v1 = 2 du / dt - v0, a1 = 4 du / dt^2 - 4 v0 / dt - a0.
  const double dt = 0.05;
  const auto u1 = s.dbl(147), vel = s.dbl(146), acc = s.dbl(191);
  const auto meqn = s.ints(24);
  for (std::size_t d = 0; d < u0.size(); ++d) {
    if (meqn[d] <= 0) continue;
    const double du = u1[d] - u0[d];
    EXPECT_NEAR(s.vvelst[d], 2.0 * du / dt - v0[d], 1e-9) << d;
    EXPECT_NEAR(s.vaccst[d], 4.0 * du / (dt * dt) - 4.0 * v0[d] / dt - a0[d], 1e-7) << d;
    EXPECT_EQ(vel[d], s.vvelst[d]);
    EXPECT_EQ(acc[d], s.vaccst[d]);
  }
  // The prescribed top moved by its increment.
  EXPECT_NEAR(u1[s.top_dof - 1] - u0[s.top_dof - 1], 0.05, 1e-15);
}

// The final pass (K = 0) forms the system and solves nothing; an iteration
// type of 2 and the formation's own words come back as they went in.
TEST(StepIteration, TheFinalPassChangesNothing) {
  TautLine s = jerked_string();
  s.ctl[17] = 2;
  s.ctl[11] = 1, s.ctl[36] = 1, s.ctl[38] = -1;
  const V u0(s.dbl(147).begin(), s.dbl(147).end());
  const V vel0(s.dbl(146).begin(), s.dbl(146).end());
  const I ctl0 = s.ctl;
  UnitCapture quiet(kUnit);
  const auto r = s.step(4, 0.2, 0, 0, 1.0e-6F, kUnit);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.iter, 0);
  EXPECT_TRUE(std::equal(u0.begin(), u0.end(), s.dbl(147).begin()));
  EXPECT_TRUE(std::equal(vel0.begin(), vel0.end(), s.dbl(146).begin()));
  EXPECT_TRUE(std::equal(u0.begin(), u0.end(), s.dbl(81).begin()));
  for (int w : {12, 13, 15, 18, 36, 37, 38, 39}) EXPECT_EQ(s.ctl[w - 1], ctl0[w - 1]) << w;
  // The string pulls its fixed ends, not its free nodes: the internal
  // forces of the static state balance at every equation.
  for (double f : s.dbl(63)) EXPECT_NEAR(f, 0.0, 1e-8 * s.data.tension);
}

// Each element's hydrodynamic coefficients from arrays 390 and 392: the
// jerked step of a string whose top element has none (start 0) is that of
// one whose top element points at ten zeros, while the others keep their
// added mass.
TEST(StepIteration, AnElementWithoutCoefficientsStepsAsOneWithZeros) {
  const auto jerked = [](std::int32_t top_start) {
    TautLine s = jerked_string();
    const int n = s.n;
    int adr = 0, ierr = 0;
    DEFAL1(s.wa.words(), 390, 2 * n, 1, adr, 0, ierr);
    EXPECT_EQ(ierr, 0);
    DEFAL1(s.wa.words(), 392, 20, 2, adr, 0, ierr);
    EXPECT_EQ(ierr, 0);
    const auto starts = s.ints(390);
    for (int e = 0; e < n; ++e) {
      starts[2 * static_cast<std::size_t>(e) + 1] = e == n - 1 ? top_start : 1;
    }
    const auto coefficients = s.dbl(392);
    std::fill(coefficients.begin(), coefficients.end(), 0.0);
    coefficients[7] = coefficients[8] = 1.5;  // normal added mass of block 1
    UnitCapture quiet(kUnit);
    const TautLine::Result r = s.step(1, 0.05, 11, 10, 1.0e-10F, kUnit);
    EXPECT_EQ(r.ierr, 0) << top_start;
    return s;
  };
  TautLine none = jerked(0), zeros = jerked(11), all = jerked(1);
  EXPECT_EQ(state_difference(none, zeros), 0.0);
  EXPECT_GT(state_difference(none, all), 1e-6);
}

// A model feature whose arrays the step does not find is refused by name
// rather than left out: coupled bodies without the body work area, whose
// motions each pass copies into their rows.
TEST(StepIteration, MissingTermsAreRefusedByName) {
  struct Case {
    const char* line;
    int keypar_word, value, step_word, step_value;
  };
  for (const Case& c : {Case{" *** NONDY1: array  331 is not in core", 71, 1, 0, 0}}) {
    SCOPED_TRACE(c.line);
    TautLine s = jerked_string();
    if (c.keypar_word > 0) s.ints(15)[c.keypar_word - 1] = c.value;
    if (c.step_word > 0) s.ctl[c.step_word - 1] = c.step_value;
    UnitCapture out(kUnit);
    const auto r = s.step(1, 0.05, 2, 1, 1.0e-6F, kUnit);
    EXPECT_EQ(r.ierr, -1);
    const auto lines = out.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(c.line)), lines.end());
  }
}

// The result processing for a coupled-analysis host runs when the dynamic
// input file holds its group: the standard processing writes the model's
// static state for the statistics; a group without its END line stops the
// step with the reader's message.
TEST(StepIteration, HostResultProcessingRunsWhenItsGroupIsGiven) {
  struct Case {
    const char* input;
    int status;
    const char* line;
    bool statistics;
  };
  const TempDir dir("step_iteration");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.dir());
  for (const Case& c :
       {Case{"MURVCONTINFO\n'comment\nEND\n", 0, "", false},
        Case{"MURVCONTINFO\nEND\n   start velkor result processing  \n", -1,
             "     Input read error", false},
        Case{"END\nVELKOR STANDARD RESULT PROCESSING\n", 0, "", true}}) {
    SCOPED_TRACE(c.input);
    std::filesystem::remove("env_static.dat");
    const std::string path = dir.path("input.inp");
    std::ofstream(path, std::ios::binary) << c.input;
    UnitOpen how;
    how.status = kOpenReadOnly;
    ASSERT_EQ(unit_open(INSPAR(1), path, how), 0);
    onresp_reset();
    TautLine s = jerked_string();
    UnitCapture out(kUnit);
    const auto r = s.step(1, 0.05, 6, 5, 1.0e-6F, kUnit);
    unit_close(INSPAR(1));
    EXPECT_EQ(r.ierr, c.status);
    if (c.status != 0) {
      const auto lines = out.lines();
      EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(c.line)), lines.end());
    }
    EXPECT_EQ(std::filesystem::exists("env_static.dat"), c.statistics);
  }
  onresp_reset();
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace tendra::test::step_iteration_test
