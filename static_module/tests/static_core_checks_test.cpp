// Further checks of the static finite-element core. On the AR cable of the
// nonlinear-analysis tests: a vertical tensioned line, whose tension grows
// linearly with height by exactly the weight of each element; a load group
// of one step and one of ten reaching the same equilibrium; a load group
// without iterations, solved by the predictor alone. The load-step
// parameters of every load type against their closed forms. As whole
// programs (kavrin, then losteg on the bundled AR cable example): a run with
// too few iterations ends with its warnings and exit 0; the static results
// file and the system file are read back by this process; the bad runs of
// the finite-element start and analysis stop with their messages and exit 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/tests/dms_test_support.h"
#include "database/work_array.h"
#include "static_module/analysis/fem_start.h"
#include "static_module/analysis/load_steps.h"
#include "static_module/analysis/static_newton.h"
#include "static_module/analysis/static_results_file.h"
#include "static_module/load_groups.h"
#include "static_module/tests/ar_cable_fixture.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::static_core_checks_test {
namespace {

constexpr int kUnit = 83;

// The cable's start (INIFEM, DISINI) and analysis (NONSTA); NONSTA's status
// out, the printed lines in `lines`.
int analyse(ArCable& cable, UnitCapture& out, std::vector<std::string>& lines) {
  auto iwa = cable.iwa();
  int ierr = 0;
  INIFEM(iwa, cable.ints(15), cable.ints(16), cable.reals(60), 0, kUnit, ierr);
  if (ierr != 0) {
    lines = out.lines();
    return ierr;
  }
  DISINI(5, 5, cable.nodes(), 3, cable.doubles(32), cable.doubles(65), std::vector<float>(2, 0.0f),
         cable.doubles(39), cable.doubles(40), kUnit, ierr);
  if (ierr != 0) {
    lines = out.lines();
    return ierr;
  }
  NONSTA(iwa, cable.iadr, 5, 0, 0, 0, 0, 0.0f, 0, 0, 0, 0, cable.key, "CABLE ", cable.mpfsta,
         cable.ilgctl, cable.rlgctl, 1, 1, 0, 1, 0, 0, "SYSTEM", kUnit, ierr);
  lines = out.lines();
  return ierr;
}

// ------------------------------------------------------- vertical riser

// The line stressfree 100 long, its lower end pulled to 101 m straight
// below the upper one: a vertical bar fixed at both ends under its own
// weight w per stressfree length. Each node carries the weight of an
// element, so the tension of element e (from the bottom) is
// T1 + (e - 1) w h, and the mean strain gives the stretch: the line's
// mean tension is EA (101 - 100)/100.
TEST(VerticalTensionedLine, TensionGrowsLinearlyWithHeight) {
  ArCableLayout layout;
  layout.end1 = {100.0f, 0.0f, -101.0f};
  layout.end2 = {100.0f, 0.0f, 0.0f};
  layout.steps = 20;
  layout.maxit = 60;
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  std::vector<std::string> lines;
  ASSERT_EQ(analyse(cable, out, lines), 0) << text(lines);

  const int ne = layout.elements, nnod = cable.nodes();
  const double h = layout.length / ne, w = layout.weight;
  const auto x = cable.doubles(40);
  const auto elres = cable.doubles(41);
  auto tension = [&](int e) { return elres[static_cast<std::size_t>(ArCable::kNres * (e - 1))]; };
  // Node 1 is the lower end: the line runs upwards along the element order.
  for (int n = 1; n <= nnod; ++n) {
    EXPECT_NEAR(x[static_cast<std::size_t>(3 * (n - 1))], 100.0, 1e-6) << n;
    EXPECT_NEAR(x[static_cast<std::size_t>(3 * (n - 1) + 1)], 0.0, 1e-6) << n;
  }
  EXPECT_NEAR(x[2], -101.0, 1e-6);
  EXPECT_NEAR(x[static_cast<std::size_t>(3 * nnod - 1)], 0.0, 1e-6);

  double mean = 0.0;
  for (int e = 1; e <= ne; ++e) {
    if (e > 1) {
      EXPECT_NEAR(tension(e) - tension(e - 1), w * h, 1e-6 * tension(ne)) << e;
    }
    mean += tension(e) / ne;
  }
  EXPECT_NEAR(tension(ne) - tension(1), w * h * (ne - 1), 1e-6 * tension(ne));
  const double stretch = layout.EA * (101.0 - layout.length) / layout.length;
  EXPECT_NEAR(mean, stretch, 0.005 * stretch);

  // Against height: each element's tension less the bottom element's is the
  // weight of the line between their middles, up to the stretch.
  const double z1 = 0.5 * (x[2] + x[5]);
  for (int e : {ne / 4, ne / 2, ne}) {
    const std::size_t a = static_cast<std::size_t>(3 * (e - 1) + 2);
    const double z = 0.5 * (x[a] + x[a + 3]);
    EXPECT_NEAR(tension(e) - tension(1), w * (z - z1), 0.02 * w * (z - z1)) << e;
  }
}

// ------------------------------------------------------- steps and groups

// The norm table of every step as the norm print lists it: per step the
// rows (iteration, total, incremental, equilibrium norm).
struct NormRow {
  int iteration;
  double total, incremental, equilibrium;
};

std::vector<std::vector<NormRow>> norm_tables(const std::vector<std::string>& lines) {
  std::vector<std::vector<NormRow>> steps;
  bool table = false;
  for (const std::string& l : lines) {
    if (l.find("Displacement norms at incremental load step number") != std::string::npos) {
      steps.emplace_back();
      table = true;
      continue;
    }
    if (!table) continue;
    std::istringstream in(l);
    NormRow r{};
    if (l.size() >= 78 && (in >> r.iteration >> r.total >> r.incremental >> r.equilibrium)) {
      steps.back().push_back(r);
    } else if (!steps.back().empty()) {
      table = false;
    }
  }
  return steps;
}

struct StepRun {
  std::vector<double> coordinates;
  std::vector<std::vector<NormRow>> norms;
};

// The inclined cable analysed in one load group of `steps` steps of at
// most `maxit` iterations, or, given `second` steps, with a second group
// that hangs a point load of 20 at the middle node in that many steps.
StepRun inclined_cable(int steps, int maxit, int second = 0) {
  ArCableLayout layout;
  layout.end2 = {70.0f, 0.0f, 30.0f};
  layout.steps = steps;
  layout.maxit = maxit;
  if (second > 0) {
    layout.loads = {{1, 1, 21, 3, 0}};
    layout.load_values = {-20.0f};
  }
  UnitCapture out(kUnit);
  ArCable cable(layout, kUnit);
  if (second > 0) {
    LoadSequence seq;
    const int first[] = {kLoadVolu, kLoadDisp}, load[] = {kLoadSfor};
    seq.add_plain_group(steps, maxit, layout.accuracy, first);
    seq.add_plain_group(second, maxit, layout.accuracy, load);
    load_block_words(seq, cable.ilgctl, cable.rlgctl);
  }
  std::vector<std::string> lines;
  EXPECT_EQ(analyse(cable, out, lines), 0) << text(lines);
  EXPECT_FALSE(contains_block(lines, {"*** WARNING: THE REQUIRED ACCURACY WAS NOT ACHIEVED ***"}));
  const auto x = cable.doubles(40);
  return {{x.begin(), x.end()}, norm_tables(lines)};
}

// The first group of a stressfree start releases the line's initial axial
// force over its steps (all of it in a group of one step, leaving the
// straight line without transverse stiffness); a later group of one step
// and one of ten end at the same equilibrium.
TEST(LoadGroupSteps, OneStepAndTenStepsReachTheSameEquilibrium) {
  const StepRun one = inclined_cable(10, 30, 1), ten = inclined_cable(10, 30, 10);
  ASSERT_EQ(one.coordinates.size(), ten.coordinates.size());
  ASSERT_EQ(one.norms.size(), 11U);
  ASSERT_EQ(ten.norms.size(), 20U);
  for (std::size_t k = 0; k < one.coordinates.size(); ++k)
    EXPECT_NEAR(one.coordinates[k], ten.coordinates[k], 1e-6 * 100.0) << k;
  // The load moved the middle node: the groups did their work.
  const StepRun unloaded = inclined_cable(10, 30);
  EXPECT_LT(one.coordinates[3 * 20 + 2], unloaded.coordinates[3 * 20 + 2] - 0.1);
}

// Without iterations every step is the predictor's linear solve: one norm
// row each, no warning, and a state short of the equilibrium. The previous
// norm runs on from step to step within the group: the first step's
// incremental norm is its total norm, every later one the difference of
// the totals.
TEST(LoadGroupSteps, NoIterationsSolvesByThePredictorAlone) {
  const StepRun predicted = inclined_cable(10, 0), converged = inclined_cable(10, 30);
  ASSERT_EQ(predicted.norms.size(), 10U);
  for (std::size_t s = 0; s < predicted.norms.size(); ++s) {
    SCOPED_TRACE(s + 1);
    ASSERT_EQ(predicted.norms[s].size(), 1U);
    const NormRow& r = predicted.norms[s][0];
    EXPECT_EQ(r.iteration, 0);
    const double incremental = s == 0 ? r.total : r.total - predicted.norms[s - 1][0].total;
    EXPECT_NEAR(r.incremental, incremental, 1e-4 * std::abs(r.total));
    EXPECT_NEAR(r.equilibrium, r.incremental / r.total, 1e-4 * std::abs(r.equilibrium) + 1e-9);
  }
  // The supports reach their targets, the free nodes lag the equilibrium.
  const std::vector<double>& p = predicted.coordinates;
  const std::vector<double>& c = converged.coordinates;
  const std::size_t last = p.size() - 3;
  for (std::size_t k : {std::size_t{0}, std::size_t{2}, last, last + 2})
    EXPECT_NEAR(p[k], c[k], 1e-9) << k;
  double gap = 0.0;
  for (std::size_t k = 0; k < p.size(); ++k) gap = std::max(gap, std::abs(p[k] - c[k]));
  EXPECT_GT(gap, 0.01);
}

// ------------------------------------------------------- load-step table

// The load-step closed forms, evaluated here apart from the code.
double ramp(int n, int j) {
  return (std::exp(double(j) / n) - 1.0) / (std::exp(1.0) - 1.0);
}
double bend_ramp(int n, int j) {
  return (std::exp(std::pow(double(j) / n, 2.5)) - 1.0) / (std::exp(1.0) - 1.0);
}

// Every load type through three groups of a FEM run (procedure 5): group 1
// of 4 steps starts the weight, moves the supports and hangs the specified
// forces; group 2 of 10 steps brings in the remaining types, group 3 of 5
// steps the friction with torsion. Each type's flag and fraction at every
// step follow the table by the group that applies it.
TEST(LoadStepTable, EveryLoadTypeFollowsItsGroupAndClosedForm) {
  enum : int {
    kTens = 5,
    kRoll,
    kIstr,
    kFloa,
    kFric,
    kSpri,
    kBend,
    kTemp,
    kPres,
    kFrit,
    kPipe,
    kWinc,
    kMemo
  };
  LoadSequence seq;
  const int g1[] = {kLoadVolu, kLoadDisp, kLoadSfor};
  const int g2[] = {kLoadCurr, kTens, kRoll, kIstr, kFloa, kPipe, kTemp,
                    kPres,     kWinc, kBend, kFric, kSpri, kMemo};
  const int g3[] = {kFrit};
  seq.add_plain_group(4, 20, 1e-5f, g1);
  seq.add_plain_group(10, 15, 1e-6f, g2);
  seq.add_plain_group(5, 10, 1e-4f, g3);
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  load_block_words(seq, ints, reals);
  const int nstep[] = {0, 4, 10, 5};

  UnitCapture out(kUnit);
  LoadStepParameters s;
  std::array<std::int32_t, 18> ipmuve{};
  int k = 0;
  for (int g = 1; g <= 3; ++g) {
    const int n = nstep[g];
    for (int j = 1; j <= n; ++j) {
      ++k;
      SCOPED_TRACE(::testing::Message() << "group " << g << " step " << j);
      int ierr = 0;
      SOLPAR(5, k, 1, 0, 0, 0, 7, 1e-4f, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, ints, reals, s, ipmuve,
             kUnit, ierr);
      ASSERT_EQ(ierr, 0);
      EXPECT_EQ(s.group, g);
      EXPECT_EQ(s.step_in_group, j);
      EXPECT_EQ(s.first_step, j == 1 ? -1 : 0);
      EXPECT_EQ(s.dump, j == n ? 1 : 0);
      EXPECT_EQ(s.unloading, 0);
      // Expected (flag, fraction) of type t applied in group `lt`.
      auto expect = [&](int t, bool on, double f) {
        EXPECT_EQ(s.active[static_cast<std::size_t>(t)], on ? 1 : 0) << "type " << t;
        EXPECT_NEAR(s.fraction[static_cast<std::size_t>(t)], f, 1e-9) << "type " << t;
      };
      // Types that stay on in full after their group.
      auto lasting = [&](int t, int lt) {
        if (lt < g)
          expect(t, true, 1.0);
        else if (lt == g)
          expect(t, true, double(j) / n);
        else
          expect(t, false, 0.0);
      };
      // Types that act only during their group.
      auto own_group = [&](int t, int lt, double f) {
        if (lt == g)
          expect(t, true, f);
        else
          expect(t, false, 0.0);
      };
      if (g == 1) {
        expect(kLoadVolu, true, ramp(4, j));
        expect(kLoadDisp, true, (ramp(4, j) - ramp(4, j - 1)) / (1.0 - ramp(4, j - 1)));
      } else {
        expect(kLoadVolu, true, 1.0);
        expect(kLoadDisp, false, 0.0);
      }
      lasting(kLoadSfor, 1);
      for (int t : {int(kLoadCurr), int(kTens), int(kRoll), int(kIstr), int(kFloa), int(kPipe)})
        lasting(t, 2);
      for (int t : {int(kTemp), int(kPres)}) own_group(t, 2, double(j) / n);
      own_group(kWinc, 2, 1.0 / n);
      EXPECT_NEAR(s.bending_factor,
                  g == 1   ? bend_ramp(10, 1)
                  : g == 2 ? bend_ramp(10, j)
                           : 1.0,
                  1e-6);
      EXPECT_EQ(s.friction_mode, g == 1 ? 0 : g == 2 ? 1 : 2);
      EXPECT_EQ(s.spring_mode, g == 1 ? 0 : 1);
      EXPECT_EQ(s.memory_mode, g == 1 ? 0 : 1);
      // The initial axial force of the stressfree start is released over
      // group 1.
      EXPECT_NEAR(s.release_factor, g == 1 ? 1.0 - double(j) / n : 0.0, 1e-12);
    }
  }
}

// ------------------------------------------------------- whole programs

// kavrin on `model`, then losteg on `input`, in a directory of their own
// with the side files written first.
class CableJob : public ProgramJob {
 public:
  CableJob(const std::string& model, const std::string& input, const JobFiles& files)
      : ProgramJob(model, input, files) {}
  std::string what() const { return text("kavrin.txt") + text("terminal.txt"); }
};

bool has_text(const std::vector<std::string>& lines, std::string_view part) {
  for (const std::string& l : lines) {
    if (l.find(part) != std::string::npos) return true;
  }
  return false;
}

constexpr std::string_view kGroup = "  10     50     1.0E-5";

// Eight iterations leave the first steps short of the accuracy without a
// divergence (fewer stop the run as diverged at their limit): warnings on
// both files, every step run, exit 0.
TEST(CableJobs, TooFewIterationsEndWithTheWarningsAndExitZero) {
  const CableJob job(
      bundled_example("ar_cable.inp"),
      replaced(bundled_example("ar_cable_static.inp"), kGroup, "  10     8      1.0E-5"), {});
  ASSERT_EQ(job.exit_code(), 0) << job.what();
  int steps = 0, short_steps = 0;
  for (const std::string& l : job.terminal_lines()) {
    if (l.rfind(" Load step", 0) != 0) continue;
    ++steps;
    if (l.size() > 15 && l.compare(l.size() - 15, 15, "  NOT CONVERGED") == 0) {
      ++short_steps;
      EXPECT_NE(l.find("  iterations   8  norm"), std::string::npos) << l;
    }
  }
  EXPECT_EQ(steps, 10);
  ASSERT_GT(short_steps, 0) << job.what();
  char count[80];
  std::snprintf(count, sizeof count, "    FOR%5d OF THE   10 LOAD STEPS", short_steps);
  const std::vector<std::string> lines = job.print_lines();
  EXPECT_TRUE(has_text(lines, "*** WARNING: THE REQUIRED ACCURACY WAS NOT ACHIEVED ***"));
  EXPECT_TRUE(has_text(lines, count)) << count;
  std::snprintf(count, sizeof count,
                "The required accuracy was not achieved for%5d of the   10 load steps",
                short_steps);
  EXPECT_TRUE(has_line(job.terminal_lines(), count)) << job.what();
  EXPECT_FALSE(has_text(lines, "IERR ="));
}

// One load step of six iterations leaves the run's last state short of its
// accuracy: its results are printed, and the run ends through the analysis
// failure path (exit 6) naming the step, never as a completed analysis.
TEST(CableJobs, ALastStepShortOfTheAccuracyFailsTheRun) {
  const CableJob job(
      bundled_example("ar_cable.inp"),
      replaced(bundled_example("ar_cable_static.inp"), kGroup, "  1      6      1.0E-5"), {});
  EXPECT_EQ(job.exit_code(), 6) << job.what();
  const std::vector<std::string> lines = job.print_lines();
  EXPECT_TRUE(has_text(lines, "STATIC FINITE ELEMENT ANALYSIS RESULTS"));
  EXPECT_TRUE(has_line(
      lines, " *** NONSTA: load step    1, the last of the run, has not converged in    6 iterations;"))
      << job.print_file();
  EXPECT_TRUE(has_line(lines, "*** Error detected at incremental step no     1, iteration no     6 ***"));
  EXPECT_FALSE(has_text(lines, "SUCCESSFULLY COMPLETED"));
  const std::vector<std::string> terminal = job.terminal_lines();
  EXPECT_TRUE(has_line(terminal,
                       "Load step    1, the last of the run, has not converged: the analysis fails"))
      << job.what();
  EXPECT_FALSE(has_text(terminal, "SUCCESSFULLY COMPLETED"));
}

// The bundled AR cable job read back by this process as the dynamic module
// and the post-processors will read it: the static results file by its
// key, table and names, with the start arrays (no catenary forces for the
// FEM procedure) and three arrays for every step; the system file restored
// into a work array of its own, with the identifiers, the procedure of a
// successful analysis and the final state equal to the last stored step.
TEST(CableJobs, AnotherProcessReadsBothFilesOfTheJob) {
  const CableJob job(bundled_example("ar_cable.inp"), bundled_example("ar_cable_static.inp"), {});
  ASSERT_EQ(job.exit_code(), 0) << job.what();
  constexpr int kSteps = 10, kNodes = 21, kElements = 20;

  const int lsta = INSPAR(22);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  ASSERT_EQ(unit_open(lsta, job.path("sta.ffi"), how), 0);
  std::array<std::int32_t, 10> key{};
  std::vector<std::string> ids(20);
  int ierr = 0;
  GETKAR(lsta, key, ids, {}, 1, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<std::int32_t> mpfsta(static_cast<std::size_t>(2 * key[1]), 0);
  GETKAR(lsta, key, ids, mpfsta, 4, ierr);
  ASSERT_EQ(ierr, 0);
  // The identifier texts: riser, run, environment.
  EXPECT_EQ(key[4], 10);
  EXPECT_EQ((std::vector<std::string>{ids[0], ids[1], ids[2]}),
            (std::vector<std::string>{"ARCAB ", "STAT01", "CALM  "}));
  EXPECT_EQ(key[0], 12 + 3 * kSteps + 1);
  auto stored = [&](int n) { return mpfsta[static_cast<std::size_t>(2 * n - 1)]; };
  for (int n = 1; n <= 14; ++n) EXPECT_EQ(stored(n) > 0, n != 13) << n;
  std::vector<std::int32_t> control(kControlWords);
  GETIAR(lsta, mpfsta, control, 1, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<std::int32_t> expected(kControlWords, 0);
  expected[0] = 1, expected[1] = 5, expected[2] = kElements, expected[3] = kNodes;
  expected[4] = 2 * kElements, expected[9] = kSteps;
  EXPECT_EQ(control, expected);
  for (int k = 1; k <= kSteps; ++k) {
    EXPECT_EQ(stored(3 * k + 12), 3 * kNodes) << k;
    EXPECT_EQ(stored(3 * k + 13), 3 * kNodes) << k;
    EXPECT_GT(stored(3 * k + 14), 0) << k;
  }
  std::vector<double> last(3 * kNodes);
  GETDAR(lsta, mpfsta, last, 3 * kSteps + 13, 2, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  unit_close(lsta);

  const int lsys = INSPAR(26);
  ASSERT_EQ(unit_open(lsys, job.path("sys.db"), how), 0);
  WorkArray restored(2'000'000);
  DMSRST(restored.words(), restored.size(), lsys, INSPAR(3), kUnit, 1, ierr);
  ASSERT_EQ(ierr, 0);
  DMSFET(restored.words(), 15, 40, 0, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  int p15 = 0, p40 = 0;
  DMSADR(restored.words(), 15, p15, 1, ierr);
  DMSADR(restored.words(), 40, p40, 1, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<std::int32_t> words(6);
  for (int w = 0; w < 6; ++w)
    words[static_cast<std::size_t>(w)] = int_view(restored.words())(p15 + 29 + w);
  std::vector<std::string> names(3);
  KEYCNV(names, words, 3, 2, kUnit, ierr);
  EXPECT_EQ(names, (std::vector<std::string>{"ARCAB ", "STAT01", "CALM  "}));
  EXPECT_EQ(int_view(restored.words())(p15 + 39), 5);
  for (int k = 1; k <= 3 * kNodes; ++k)
    EXPECT_EQ(dble_view(restored.words())(p40 + k - 1), last[static_cast<std::size_t>(k - 1)]) << k;
  unit_close(lsys);
}

// The stressfree file of the example's 21 nodes, 5 apart along x at 100 m
// depth, with node `n` given the line `card` instead (none: left out).
std::string stressfree_file(int count, int n = 0, std::string_view card = {}) {
  std::string t = std::to_string(count) + "\n";
  for (int k = 1; k <= 21; ++k) {
    if (k == n) {
      t += std::string(card);
      continue;
    }
    t += std::to_string(k) + " " + std::to_string(5.0 * (k - 1)) + " 0.0 -100.0\n";
  }
  return t;
}

struct BadJob {
  std::string_view what;
  std::string model, input;
  JobFiles files;
  std::vector<std::string_view> lines;  // each must be a line of the print file
};

std::vector<BadJob> bad_jobs() {
  const std::string model = bundled_example("ar_cable.inp");
  const std::string input = bundled_example("ar_cable_static.inp");
  const std::string from_file =
      replaced(input, "END\n", "DEFINE STRESSFREE CONFIGURATION\nsf.dat\n1\nEND\n");
  const std::string_view title = "       Error reading stressfree coordinates from file";
  return {
      {"line 10 shorter than the distance of its supports",
       replaced(model, "20     100.0", "20     90.0"),
       input,
       {},
       {"       TOO LARGE DIFFERENCE BETWEEN  SPECIFIED LINE LENGTH",
        "       AND DISTANCE BETWEEN SUPER NODES DEFINING STRESSFREE CONFIGURATION",
        "       GLOBAL LINE NUMBER................................:        1"}},
      {"no stressfree file",
       model,
       from_file,
       {},
       {"   *** ERROR RETURN FROM ROUTINE - DEFSCO - ***",
        "   *** AT OR NEAR LABEL 7010, IERR =   -2   ***"}},
      {"wrong node count",
       model,
       from_file,
       {{"sf.dat", stressfree_file(20)}},
       {title, "       Inconsistent nodal numbers detected",
        "       Number of FEM nodes ..................:    21",
        "       Number of nodes specified on file.....:    20"}},
      {"node number out of range",
       model,
       from_file,
       {{"sf.dat", stressfree_file(21, 7, "22 30.0 0.0 -100.0\n")}},
       {title, "       Inconsistent nodal number detected",
        "       Node number specified on file.........:    22"}},
      {"node given twice",
       model,
       from_file,
       {{"sf.dat", stressfree_file(21, 7, "6 25.0 0.0 -100.0\n")}},
       {title, "       Multiple nodal number definition detected",
        "       Node number INOD =      6 defined several times on file"}},
      {"unreadable card",
       model,
       from_file,
       {{"sf.dat", stressfree_file(21, 7, "7 thirty 0.0 -100.0\n")}},
       {title, "       Formatted read error detected"}},
      {"element length off",
       model,
       from_file,
       {{"sf.dat", stressfree_file(21, 21, "21 100.5 0.0 -100.0\n")}},
       {"       Inconsistent stressfree element length detected",
        "       Element number..................................:    20"}},
      {"singular stiffness (no axial stiffness)",
       replaced(model, "  2.0E4\n", "  0.0\n"),
       input,
       {},
       {"  *** ERROR IN MSOLVE ***", "   *** ERROR RETURN FROM ROUTINE - STAFIX - ***",
        "   *** AT OR NEAR LABEL 7040, IERR =   -3   ***"}},
  };
}

TEST(CableJobs, BadRunsStopWithTheirMessagesAndExitSix) {
  for (const BadJob& c : bad_jobs()) {
    SCOPED_TRACE(std::string(c.what));
    const CableJob job(c.model, c.input, c.files);
    EXPECT_EQ(job.exit_code(), 6) << job.what();
    const std::vector<std::string> lines = job.print_lines();
    for (const std::string_view l : c.lines)
      EXPECT_TRUE(has_line(lines, l)) << l << "\n" << text(lines);
    EXPECT_TRUE(has_line(lines, "   *** AT OR NEAR LABEL 7250, IERR =   -6   ***")) << text(lines);
    for (const std::string& l : lines)
      EXPECT_EQ(l.find("SUCCESSFULLY COMPLETED"), std::string::npos);
  }
}

}  // namespace
}  // namespace tendra::test::static_core_checks_test
