// The last load step of a static run that misses its accuracy, each losteg
// run a process of its own: a state whose norm has stopped falling just
// above the accuracy (within 100 times it) and is sound is accepted with
// the warning and the run ends with exit 0; a state that stays far above
// its accuracy ends the run with exit 6. The stalled state is a buoy held
// by its riser and four mooring lines of the cable solver, whose body
// forces in single precision let the norm stall near the default accuracy;
// its position is checked against the hand equilibrium of the riser and
// the lines as elastic catenaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/coupling_file_writer.h"
#include "database/result_files.h"
#include "input_module/tests/job_text.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/static_results_state.h"

namespace tendra::test::stalled_norm_runs_test {
namespace {

constexpr int kComplete = 0;
constexpr int kAnalysisFailed = 6;

// The buoy's static input: all loads in one step to the default accuracy.
std::string buoy_statics() {
  return job({"LOSG CONTROL INFORMATION\ncoupled body\nstatic run\nof ARBODY\n**** 3.6\n",
              "1 ARBODY 1\nRUN IDENTIFICATION\nSTAT01\n",
              "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 1 1.0 1 1\n",
              "COMPUTATIONAL PROCEDURE\nFEM\nFEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n",
              "1 50 1.0E-6\nVOLU\nDISP\nFLOA\nEND\n"});
}

// kavrin on the buoy riser, the coupling-file writer's initial-condition
// file of the buoy on four mooring lines, then losteg given that file's
// name after its own six.
class BuoyRun {
 public:
  BuoyRun() {
    std::ofstream(dir_.path("model.inp"), std::ios::binary)
        << static_fixture("coupled_buoy_riser.inp");
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << buoy_statics();
    CouplingFixture fixture;
    fixture.mooring_lines = 4;
    fixture.wave_drift = false;
    fixture.selected_regular = 0;
    fixture.selected_current = 0;
    fixture.floating = true;
    fixture.body_position = {400.0F, 0.0F, -10.0F, 0.0F, 0.0F, 3.1415927F};
    fixture.line_centre = {400.0F, 0.0F, -10.0F, 3.1415927F};
    EXPECT_EQ(write_coupling_files(fixture, dir_.path("ifnini.vekta"), "", ""), 0);
    exit_ =
        run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"}, "kavrin.txt");
    if (exit_ == 0) {
      exit_ = run_program(
          dir_, TENDRA_LOSTEG_EXE,
          {"static.inp", "job.prt", "model.db", "sys.db", "dump.db", "sta.ffi", "ifnini.vekta"},
          "terminal.txt");
    }
  }
  int exit_code() const { return exit_; }
  std::vector<std::string> print_lines() const { return lines_of(read_file(dir_.path("job.prt"))); }
  std::string report() const {
    return read_file(dir_.path("terminal.txt")) + read_file(dir_.path("job.prt"));
  }
  // The coordinates of the last step on the static results file.
  std::vector<double> final_coordinates() const {
    return final_static_state(dir_.path("sta.ffi")).coordinates;
  }

 private:
  TempDir dir_{"stalled_buoy"};
  int exit_ = -1;
};

// The end forces (H, V) at the upper end of the elastic catenary of
// unstretched length L0, weight w per length and stiffness EA that spans X
// across and Z up, by Newton's method on its spans from (H, V).
std::array<double, 2> catenary_end_force(double X, double Z, double L0, double w, double EA,
                                         double H, double V) {
  for (int it = 0; it < 100; ++it) {
    const double a = V / H, b = (V - w * L0) / H;
    const double ra = std::sqrt(1.0 + a * a), rb = std::sqrt(1.0 + b * b);
    const double sx = H * L0 / EA + H / w * (std::asinh(a) - std::asinh(b));
    const double sz = (V * L0 - 0.5 * w * L0 * L0) / EA + H / w * (ra - rb);
    const double xh = L0 / EA + (std::asinh(a) - std::asinh(b) - a / ra + b / rb) / w;
    const double xv = (1.0 / ra - 1.0 / rb) / w, zh = xv;
    const double zv = L0 / EA + (a / ra - b / rb) / w;
    const double rx = X - sx, rz = Z - sz, det = xh * zv - xv * zh;
    const double dH = (zv * rx - xv * rz) / det, dV = (xh * rz - zh * rx) / det;
    H = std::max(H + dH, 0.5 * H);
    V += dV;
    if (std::abs(dH) + std::abs(dV) < 1e-9 * w * L0) break;
  }
  return {H, V};
}

// The buoy's heave dz at which its hydrostatic stiffness holds the pull of
// the riser (a bar stretched by its own weight) and of the four lines
// (anchors 400 m out and 150 m below the buoy's start, fairleads 30 m out
// and 10 m below its origin); the lines' horizontal pulls cancel.
double buoy_heave() {
  constexpr double kHeave = 1025.0 * 9.81 * 2000.0, z0 = -10.0;
  constexpr double kRiserEA = 5.0E8, kRiserLength = 290.0;
  constexpr double kRiserWeight = (100.0 - 1025.0 * 0.0491) * 9.81;
  constexpr double kChainLength = 450.0, kChainWeight = 1200.0, kChainEA = 5.0E8;
  const auto unbalanced = [&](double dz) {
    const double riser = kRiserEA * dz / kRiserLength + 0.5 * kRiserWeight * kRiserLength;
    const std::array<double, 2> line =
        catenary_end_force(400.0 - 30.0, dz - 10.0 + 150.0, kChainLength, kChainWeight, kChainEA,
                           0.25 * kChainWeight * kChainLength, 0.75 * kChainWeight * kChainLength);
    return -kHeave * dz - riser - 4.0 * line[1];
  };
  double dz = 0.0;
  for (int it = 0; it < 30; ++it) {
    const double h = 1.0E-5, r = unbalanced(dz);
    dz -= r * h / (unbalanced(dz + h) - r);
  }
  EXPECT_LT(std::abs(unbalanced(dz)), 1.0);
  return z0 + dz;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(StalledNorm, ASoundStateStalledNearItsAccuracyIsAcceptedWithTheWarning) {
  const BuoyRun run;
  ASSERT_EQ(run.exit_code(), kComplete) << run.report();
  const std::vector<std::string> lines = run.print_lines();
  for (const std::string& l :
       {std::string(
            "*** WARNING: THE REQUIRED ACCURACY WAS NOT ACHIEVED FOR LOAD STEP NR.    1 ***"),
        std::string(" *** NONSTA: load step    1, the last of the run, has stopped within 100"
                    " times its accuracy;"),
        std::string("     its state is accepted"),
        std::string(
            "   --- THE TENDRA STATIC MODULE  L O S T E G   IS SUCCESSFULLY COMPLETED ---")}) {
    EXPECT_TRUE(has(lines, l)) << l << "\n" << run.report();
  }
  // Node 11, the riser's top, is the buoy's origin: it stands where the
  // hand equilibrium puts it (-10.07350 m) to the resolution of the body's
  // single-precision position.
  const std::vector<double> x = run.final_coordinates();
  ASSERT_EQ(x.size(), 33U);
  EXPECT_NEAR(x[30], 400.0, 1e-6);
  EXPECT_NEAR(x[32], buoy_heave(), 1e-5);
}

// The bundled catenary riser in one step of two iterations to an accuracy
// eight orders below what they reach: far above its accuracy, the state is
// not an equilibrium and the run fails.
TEST(StalledNorm, AStateFarAboveItsAccuracyFailsTheRun) {
  const ProgramJob job(bundled_example("catenary_riser.inp"),
                       replaced(bundled_example("catenary_riser_static.inp"),
                                "  10     20     1.0E-5", "  1      2      1.0E-12"));
  EXPECT_EQ(job.exit_code(), kAnalysisFailed) << job.report();
  const std::vector<std::string> lines = job.print_lines();
  EXPECT_TRUE(has(lines,
                  " *** NONSTA: load step    1, the last of the run, has not converged in"
                  "    2 iterations;"))
      << job.report();
  EXPECT_FALSE(has(lines, "     its state is accepted"));
}

}  // namespace
}  // namespace tendra::test::stalled_norm_runs_test
