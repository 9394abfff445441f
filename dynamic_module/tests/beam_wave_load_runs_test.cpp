// Whole-program runs of kavrin, losteg and murval on a pinned beam 10 m
// below a small regular wave that runs along it: the wave load on a beam
// element is integrated with its cubic shape functions, end moments
// included, in the nonlinear and in the linear time step alike, so that at
// this amplitude the two drivers agree on a coarse mesh as on a fine one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {
namespace {

// The beam of the fixtures, `elements` elements over its 50 m, 10 m deep in
// 300 m of water with a regular wave of 0.05 m and 10 s along the beam.
std::string beam_in_wave(int elements) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/pinned_beam.inp");
  return murval_edited(
      murval_read_file(path),
      {{"  0.0            0.0  -100.0   0.0       0.0  -100.0",
        "  0.0            0.0  -10.0    0.0       0.0  -10.0"},
       {"  50.0           0.0  -100.0   50.005    0.0  -100.0",
        "  50.0           0.0  -10.0    50.005    0.0  -10.0"},
       {"  1      0      0      40     50.0",
        "  1      0      0      " + std::to_string(elements) + "     50.0"},
       {"  300.0  0          0        0", "  300.0  0          1        0"},
       {"\nEND", "\nREGULAR WAVE DATA\n  1  0.05  10.0  0.0\nEND"}});
}

// A run of driver `itdmet` (1 linear, 2 nonlinear) over four wave periods
// of 100 steps with mass-proportional damping 0.5, which takes the start
// transient down by e^-10; the vertical displacement of every node at the
// end.
std::vector<double> heave_at_end(const TempDir& dir, int itdmet) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nPinned beam\nRegular wave\nAnalysis run\n"
     << "  ANAL    REGU   BEAM    CALM   STAT01  NOIRR   WAV001\n"
     << "REGULAR WAVE ANALYSIS\n  4  100  1  0\n"
     << "REGULAR WAVE LOADING\n  1  1  2\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  " << itdmet << "  1  0  0  0  0\n"
     << "  4.0  0.5  1.0  0.5  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n";
  if (itdmet == 2) in << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-7   1   0   0\n";
  in << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  std::ofstream(dir.path("job.inp"), std::ios::binary) << in.str();
  const int code = murval_run_program(dir, TENDRA_MURVAL_EXE,
                                      {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                       "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                                      "terminal.txt");
  EXPECT_EQ(code, 0) << murval_read_file(dir.path("job.prt"));
  const std::vector<double> x0 = murval_dumped_array(dir.path("job_dmp.db"), 40);
  const std::vector<double> x = murval_dumped_array(dir.path("job_dmp.db"), 138);
  std::vector<double> w;
  for (std::size_t n = 0; n + 2 < std::min(x.size(), x0.size()); n += 3) {
    w.push_back(x[n + 2] - x0[n + 2]);
  }
  return w;
}

TEST(BeamWaveLoadRuns, LinearAndNonlinearStepsAgreeOnCoarseAndFineBeams) {
  for (const int elements : {5, 10, 40}) {
    SCOPED_TRACE(elements);
    const TempDir dir("beam_wave");
    std::ofstream(dir.path("model.inp"), std::ios::binary) << beam_in_wave(elements);
    std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
    std::ofstream(dir.path("static.inp"), std::ios::binary)
        << murval_read_file(path + "/pinned_beam_static.inp");
    ASSERT_EQ(murval_run_statics(dir), 0);
    const std::vector<double> nonlinear = heave_at_end(dir, 2);
    const std::vector<double> linear = heave_at_end(dir, 1);
    ASSERT_EQ(nonlinear.size(), static_cast<std::size_t>(elements + 1));
    ASSERT_EQ(linear.size(), nonlinear.size());
    double largest = 0.0, difference = 0.0;
    for (std::size_t n = 0; n < linear.size(); ++n) {
      largest = std::max(largest, std::abs(linear[n]));
      difference = std::max(difference, std::abs(linear[n] - nonlinear[n]));
    }
    // The response is a few centimetres, of which the drivers' other
    // approximations at this amplitude differ by 3e-3 on the fine mesh.
    // Without the end moments in the nonlinear step the 10 m elements
    // differed by 2.3e-2 and the 5 m ones by 7.7e-3, growing with L^2.
    EXPECT_GT(largest, 0.03);
    EXPECT_LE(difference, 1.0e-2 * largest);
  }
}

}  // namespace
}  // namespace tendra::test
