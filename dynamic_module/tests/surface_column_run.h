// Test helper: the stiff column of surface_column.inp through the sea
// surface in a regular Airy wave, through kavrin and losteg in processes of
// their own, then murval runs of one sea-surface definition (ISURF) and
// driver each, the forces of the column's lowest element stored at every
// step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {

// The wave of the runs: 1 m and 8 s on 300 m of water, three periods of 80
// steps each.
inline constexpr double kSurfaceColumnDepth = 300.0, kSurfaceColumnAmplitude = 1.0,
                        kSurfaceColumnPeriod = 8.0;
inline constexpr int kSurfaceColumnPeriods = 3, kSurfaceColumnStepsPerPeriod = 80;

// The wave number of the linear dispersion relation w^2 = g k tanh(k h) on
// the column's water depth.
inline double surface_column_wave_number(double w) {
  constexpr double g = 9.81;
  double k = w * w / g;
  for (int i = 0; i < 200; ++i) k = w * w / (g * std::tanh(k * kSurfaceColumnDepth));
  return k;
}

// The column's model and static job from the fixtures put in `dir` and run
// through kavrin and losteg; a failed run fails the test.
inline void surface_column_statics(const TempDir& dir) {
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  std::ofstream(dir.path("model.inp"), std::ios::binary)
      << murval_read_file(fixtures + "/surface_column.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << murval_read_file(fixtures + "/surface_column_static.inp");
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
}

// The murval input of driver `itdmet` (1 linear, 2 nonlinear) with ISURF
// `isurf` over three periods (positions of the step, IUPPOS 2), the loads
// ramped in over the first; the forces of the lowest element stored at
// every step. `title` is the run's second title line, `label` the first
// three letters of its response identification (ISURF follows). The Newmark
// parameters gamma 0.6 and beta (gamma + 1/2)^2 / 4 take the column's own
// swings out.
inline std::string surface_column_run(const std::string& title, const std::string& label, int isurf,
                                      int itdmet) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nSurface column\n"
     << title << "\n"
     << "Analysis run\n  ANAL    REGU   COLUMN  WAVE   STAT01  NOIRR   " << label << "00" << isurf
     << "\n"
     << "REGULAR WAVE ANALYSIS\n  " << kSurfaceColumnPeriods << "  " << kSurfaceColumnStepsPerPeriod
     << "  1  0\n"
     << "REGULAR WAVE LOADING\n  1  " << isurf << "  2\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  " << itdmet << "  1  0  1  0  0\n"
     << "  3.3057851  0.6  1.0  0.0  0.0\n"
     << "  1  1  5  0.01  " << kSurfaceColumnPeriod << "  0  0  0  0\n"
     << (itdmet == 2 ? "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n" : "")
     << "FORCE RESPONSE STORAGE\n  1  1  0\n  1  1  1\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

// The stored force series of the lowest element in <name>_dyn.ffi of
// `dir`: value k of step s at [k * steps + s], a step for every step of the
// run and one element stored (checked). Empty when the file cannot be read.
inline std::vector<float> surface_column_foot_forces(const TempDir& dir, const std::string& name) {
  DynamicResultFile file(dir.path(name + "_dyn.ffi"));
  EXPECT_TRUE(file.ok()) << name;
  if (!file.ok()) return {};
  const std::vector<std::int32_t> ipdyn = file.ints(1);
  const int sd = ipdyn[1], nd = ipdyn[2], sf = ipdyn[4], nf = ipdyn[5];
  EXPECT_EQ(sf, kSurfaceColumnPeriods * kSurfaceColumnStepsPerPeriod);
  EXPECT_EQ(nf, 1);
  return file.reals(15 + sd + nd + sf + 1);
}

}  // namespace tendra::test
