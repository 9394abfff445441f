// A tabulated bending stiffness with the symmetric un- and reloading curves
// (IEJ 4, IMF 1) through a whole run: kavrin, losteg and murval, each a
// process of its own, on the weightless cantilever of
// tests/fixtures/moment_curvature_cantilever.inp with an axisymmetric
// section. A moment about y at the middle node rises in five load steps to
// 150 kNm and a parameter variation takes it off in six steps; the moment
// is the same all along the inner half, so each of its elements carries the
// same curvature, and the outer half stays straight (an element that read
// another's hysteresis states would not).
//
// The table (0, 0), (0.01, 100), (0.03, 150), (0.06, 180) is softening: the
// ring behind the hysteresis law is fitted to reproduce its moments at its
// curvatures, and the law loads along that curve (elastic with the first
// slope EI0 = 1e4 kNm2 up to 100 kNm) and unloads elastically with EI0. So
// with the material memory on, the beam loaded to 150 kNm carries 0.03 1/m
// and keeps 0.03 - M/EI0 when the moment falls by M (no reverse yielding:
// the fall stays within twice the first yield moment); without hysteresis
// (IMF 0), or with the memory off, every state lies on the table's curve
// and the unloaded beam is straight again. Murval, starting from the
// unloaded beam, must hold its residual curvature in still water, and its
// linear analysis must take the elastic tangent of the committed states.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::tabulated_hysteresis_runs_test {
namespace {

constexpr int kElements = 10, kLoadedNode = 6, kLoadSteps = 5, kVariationSteps = 6;
constexpr double kLoad = 150.0, kEI0 = 1.0e4, kTipForce = 1.0;
// Numbered arrays of the system file and of murval's dump.
constexpr int kKeypar = 15, kStaticResults = 41, kDynamicDisplacements = 147,
              kDynamicResults = 157;

constexpr std::array<double, 4> kCurv = {0.0, 0.01, 0.03, 0.06};
constexpr std::array<double, 4> kMom = {0.0, 100.0, 150.0, 180.0};

std::string section(int imf) {
  return "NEW COMPONENT CRS1\n"
         "  1       20.0         0.0           0.0\n"
         "  0.040  0.039024390  0.0  0.02\n"
         "' iea  iej  igt  ipress  imf  hardening\n"
         "  1    4    1    0       " +
         std::to_string(imf) +
         "    0.5\n"
         "  2.0E6\n"
         "  0.0  0.01   0.03   0.06\n"
         "  0.0  100.0  150.0  180.0\n"
         "  7700.0\n"
         "  0.0  0.0  0.0  0.0  0.0     0.0     2      0.2\n"
         "  1500.0                  0.0\n";
}

// The table's curvature at moment m, linear between its points.
double table_curvature(double m) {
  for (std::size_t i = 1; i < kMom.size(); ++i) {
    if (m <= kMom[i]) {
      return kCurv[i - 1] + (kCurv[i] - kCurv[i - 1]) * (m - kMom[i - 1]) / (kMom[i] - kMom[i - 1]);
    }
  }
  return kCurv.back();
}

// The fixture cantilever with `section`, and its static input: the moment
// at `node` in five load steps to kLoad, then `variations` steps of
// `increment`, the material memory on or off.
std::string cantilever_model(const std::string& section) {
  return murval_fixture("moment_curvature_cantilever.inp",
                        {{"@ELEMENTS", std::to_string(kElements)}, {"@SECTION\n", section}});
}
std::string cantilever_statics(int node, bool memory, int variations, double increment) {
  return murval_fixture("hysteresis_cantilever_static.inp",
                        {{"@NODE", std::to_string(node)},
                         {"@LOAD", std::to_string(kLoad)},
                         {"@MEMO_STEPS\n", memory ? "MEMO\n" : ""},
                         {"@MEMO_VARIATION", memory ? "MEMO" : ""},
                         {"@VARIATIONS", std::to_string(variations)},
                         {"@INCREMENT", std::to_string(increment)}});
}

struct Case {
  const char* what;
  int imf;
  bool memory;
};

// The tip moment of stored static step s (load steps, then variation steps).
double moment_of_step(int s) {
  return s <= kLoadSteps ? kLoad * s / kLoadSteps
                         : kLoad * (1.0 - static_cast<double>(s - kLoadSteps) / kVariationSteps);
}

// The curvature the case predicts at step s; negative where the law gives
// no closed value (the ring's curve between the table's points).
double predicted_curvature(const Case& c, int s) {
  const double m = moment_of_step(s);
  if (c.imf == 0) return table_curvature(m);
  if (c.memory && s > kLoadSteps) return kCurv[2] - (kLoad - m) / kEI0;
  if (m <= kMom[1]) return m / kEI0;
  return m == kMom[2] ? kCurv[2] : -1.0;
}

// The tip deflection under kTipForce of the cantilever whose inner half has
// the curvature `kappa`: the elements are straight beams of EI0 along the
// chords between the nodes, so that the tip moves by F / EI0 times the
// integral of the squared horizontal arm to the tip (Simpson on each
// element, exact for the quadratic).
double tip_deflection(double kappa) {
  std::vector<double> x(kElements + 1, 0.0);
  const double le = 10.0 / kElements;
  double angle = 0.0;
  for (int j = 1; j <= kElements; ++j) {
    // The inner elements turn by kappa le each, the chord at the mean angle.
    const double turn = j < kLoadedNode ? kappa * le : 0.0;
    x[j] = x[j - 1] + le * std::cos(angle + 0.5 * turn);
    angle += turn;
  }
  const double tip = x[kElements];
  double integral = 0.0;
  for (int j = 1; j <= kElements; ++j) {
    const double a = tip - x[j - 1], b = tip - x[j], m = 0.5 * (a + b);
    integral += le / 6.0 * (a * a + 4.0 * m * m + b * b);
  }
  return kTipForce * integral / kEI0;
}

// Element results, nres words an element (from 0): the moments about y at
// ends 1 and 2 at 2 and 3, the curvatures about y at 8 and 9. The elements
// between the clamp and the loaded node carry the moment, those beyond it
// nothing.
void expect_bending(const std::vector<double>& r, std::size_t nres, double moment,
                    double curvature) {
  ASSERT_GE(r.size(), nres * kElements);
  for (int e = 1; e <= kElements; ++e) {
    SCOPED_TRACE("element " + std::to_string(e));
    const bool loaded = e < kLoadedNode;
    const double* w = &r[nres * static_cast<std::size_t>(e - 1)];
    for (const std::size_t end : {std::size_t{0}, std::size_t{1}}) {
      EXPECT_NEAR(std::abs(w[2 + end]), loaded ? moment : 0.0, 1e-4 * kLoad);
      if (curvature >= 0.0) {
        EXPECT_NEAR(std::abs(w[8 + end]), loaded ? curvature : 0.0, 1e-5 * kCurv[2]);
      }
    }
  }
}

TEST(TabulatedHysteresisRuns, TheBeamUnloadsElasticallyFromTheCurveAndKeepsItsResidualCurvature) {
  const Case cases[] = {
      {"no hysteresis (IMF 0)", 0, true},
      {"hysteresis without material memory", 1, false},
      {"hysteresis with material memory", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MurvalJobFolder job(
        "hysteresis_job", cantilever_model(section(c.imf)),
        cantilever_statics(kLoadedNode, c.memory, kVariationSteps, -kLoad / kVariationSteps));
    ASSERT_EQ(job.exit_code(), 0) << job.text("kavrin.prt") << job.text("losteg.txt");
    const auto nres =
        static_cast<std::size_t>(murval_system_array(job.path("sys.db"), kKeypar).at(11));
    ASSERT_GE(nres, 12u);
    {
      StaticResultsFile file(job.path("sta.ffi"));
      ASSERT_EQ(file.steps(), kLoadSteps + kVariationSteps);
      for (int s = 1; s <= file.steps(); ++s) {
        SCOPED_TRACE("static step " + std::to_string(s));
        expect_bending(file.doubles(3 * s + 14, nres * kElements), nres, moment_of_step(s),
                               predicted_curvature(c, s));
      }
    }
    const int last = kLoadSteps + kVariationSteps;
    const std::vector<double> statics = murval_system_doubles(job.path("sys.db"), kStaticResults);
    expect_bending(statics, nres, 0.0, predicted_curvature(c, last));
    // A linear run forms its system at the static state: a constant tip
    // force under heavy damping settles where the unloaded beam's elastic
    // tangent puts it (a tangent taken from the table's curve instead of
    // the committed states would be about four times softer in the inner
    // half).
    ASSERT_EQ(job.run("linear", murval_damped_linear_force_run("CANTIL", kElements + 1, kTipForce)), 0)
        << job.text("linear.prt");
    const std::vector<double> u = murval_dumped_array(job.path("linear_dmp.db"), kDynamicDisplacements);
    ASSERT_GE(u.size(), 6u * (kElements + 1));
    const double residual = predicted_curvature(c, last);
    EXPECT_NEAR(u[6 * kElements + 2], tip_deflection(residual), 1e-5 * tip_deflection(0.0))
        << "linear run";
    if (c.imf == 0 || !c.memory) continue;

    ASSERT_EQ(job.run("still", murval_still_water_run("Cantilever", "CANTIL")), 0)
        << job.text("still.prt");
    SCOPED_TRACE("murval");
    expect_bending(murval_dumped_array(job.path("still_dmp.db"), kDynamicResults), nres, 0.0,
                   residual);
  }
}

// The section of constant EI0 with the moment jump of 30 kNm (IMF 1) or
// without hysteresis (IMF 0).
constexpr double kJump = 30.0;
std::string moment_jump_section(int imf) {
  return "NEW COMPONENT CRS1\n  1       20.0         0.0           0.0\n"
         "  0.040  0.039024390  0.0  0.02\n"
         "  1    1    1    0       " +
         std::to_string(imf) + "\n  2.0E6\n  1.0E4" + (imf == 1 ? "  30.0" : "") +
         "\n  7700.0\n  0.0  0.0  0.0  0.0  0.0     0.0     2      0.2\n"
         "  1500.0                  0.0\n";
}

// A constant bending stiffness with the moment jump at reversed loading
// (IEJ 1, IMF 1): the moment is EI kappa plus a friction moment of
// stiffness 9 EI capped at the jump Mj. With EI 1e4 kNm2 and Mj 30 kNm the
// beam sticks (10 EI) up to 10 Mj / 9 and then slides, kappa = (M - Mj) /
// EI, to 0.012 1/m at 150 kNm; unloading it sticks again until the friction
// has turned by 2 Mj (kappa down by 2 Mj / 9 EI) and then slides back,
// kappa = (M + Mj) / EI, so that it keeps Mj / EI = 0.003 1/m unloaded,
// in losteg and in murval after it. Without hysteresis (IMF 0) kappa =
// M / EI all the way.
TEST(TabulatedHysteresisRuns, TheMomentJumpMakesTheBeamStickSlideAndKeepItsResidualCurvature) {
  for (const int imf : {0, 1}) {
    SCOPED_TRACE("IMF " + std::to_string(imf));
    const MurvalJobFolder job(
        "moment_jump_job", cantilever_model(moment_jump_section(imf)),
        cantilever_statics(kLoadedNode, false, kVariationSteps, -kLoad / kVariationSteps));
    ASSERT_EQ(job.exit_code(), 0) << job.text("losteg.txt") << job.text("losteg.prt");
    const auto nres =
        static_cast<std::size_t>(murval_system_array(job.path("sys.db"), kKeypar).at(11));
    StaticResultsFile file(job.path("sta.ffi"));
    ASSERT_EQ(file.steps(), kLoadSteps + kVariationSteps);
    double peak = 0.0;
    for (int s = 1; s <= file.steps(); ++s) {
      SCOPED_TRACE("static step " + std::to_string(s));
      const double m = moment_of_step(s);
      double kappa = m / kEI0;
      if (imf == 1 && s <= kLoadSteps) {
        kappa = m <= 10.0 * kJump / 9.0 ? m / (10.0 * kEI0) : (m - kJump) / kEI0;
        peak = kappa;
      } else if (imf == 1) {
        const double stick = peak - (kLoad - m) / (10.0 * kEI0);
        kappa = peak - stick <= 2.0 * kJump / (9.0 * kEI0) ? stick : (m + kJump) / kEI0;
      }
      expect_bending(file.doubles(3 * s + 14, nres * kElements), nres, m, kappa);
    }
    // Murval takes the states on from the statics: the unloaded beam keeps
    // its curvature in still water.
    ASSERT_EQ(job.run("still", murval_still_water_run("Cantilever", "CANTIL")), 0)
        << job.text("still.prt");
    SCOPED_TRACE("murval");
    expect_bending(murval_dumped_array(job.path("still_dmp.db"), kDynamicResults), nres, 0.0,
                   imf == 1 ? kJump / kEI0 : 0.0);
  }
  // The eigenvalue analysis takes the statics' states too: loaded at node 2
  // to 150 kNm and back to 145 kNm, the clamped element sticks (the friction
  // has turned by 7.5 % of its range) and the others never slid, so
  // every element vibrates with 10 EI: 1.8751^2 sqrt(10 EI0 / (m L^4)). A
  // state taken from nothing would let the clamped element slide, with EI.
  const MurvalJobFolder sticking("moment_jump_eigen_job", cantilever_model(moment_jump_section(1)),
                                 cantilever_statics(2, false, 1, -5.0));
  ASSERT_EQ(sticking.exit_code(), 0) << sticking.text("losteg.txt");
  ASSERT_EQ(sticking.run("eigen", murval_eigen_run("CANTIL")), 0) << sticking.text("eigen.prt");
  const auto rows = murval_eigenvalue_rows(murval_lines_of(sticking.text("eigen.prt")));
  ASSERT_GE(rows.size(), 2u);
  const double omega = 1.8751041 * 1.8751041 * std::sqrt(10.0 * kEI0 / (0.040 * 1.0e4));
  for (std::size_t k = 0; k < 2; ++k) EXPECT_NEAR(rows[k][1], omega, 1e-3 * omega) << "mode " << k + 1;
}

// The eigenvalue analysis forms at the committed states too. The moment
// acts at node 2, so that only the clamped element keeps a residual
// curvature (0.015 1/m, a kink of 0.015 rad): the beam is straight to 1e-4
// and its elastic tangent EI0 everywhere, and its two lowest circular
// frequencies (in and out of the bending plane) are the cantilever's
// 1.8751^2 sqrt(EI0 / (m L^4)). A tangent from the table's curve in the
// clamped element, where the first mode bends most, would lower them by
// several per cent.
TEST(TabulatedHysteresisRuns, TheEigenvalueAnalysisTakesTheElasticTangentOfTheCommittedStates) {
  const MurvalJobFolder job("hysteresis_eigen_job", cantilever_model(section(1)),
                            cantilever_statics(2, true, kVariationSteps, -kLoad / kVariationSteps));
  ASSERT_EQ(job.exit_code(), 0) << job.text("losteg.txt");
  ASSERT_EQ(job.run("eigen", murval_eigen_run("CANTIL")), 0) << job.text("eigen.prt");
  const auto rows = murval_eigenvalue_rows(murval_lines_of(job.text("eigen.prt")));
  ASSERT_GE(rows.size(), 2u);
  const double mass = 0.040, length = 10.0;
  const double omega = 1.8751041 * 1.8751041 * std::sqrt(kEI0 / (mass * std::pow(length, 4)));
  for (std::size_t k = 0; k < 2; ++k) EXPECT_NEAR(rows[k][1], omega, 1e-3 * omega) << "mode " << k + 1;
}

}  // namespace
}  // namespace tendra::test::tabulated_hysteresis_runs_test
