// Whole runs of kavrin, losteg and murval on the taut string of the
// fixtures laid 5 m below the surface in 10 m of water, in fifth-order
// Stokes waves of 12 s and 3 s. A wave the series cannot represent (1.5 m
// at 12 s) and one beyond the breaking limit H/L0 = 0.142 (1.2 m at 3 s,
// whose limit is 0.071 g T^2 / 2 pi = 0.998 m) are refused at the set-up
// with a line naming the wave and the limit; 1.45 m at 12 s, just inside
// the series' range, runs and moves the string both ways about its static
// place, as much as the Airy wave of the same amplitude and period does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::stokes_wave_runs_test {
namespace {

// The string in 10 m of water with the three regular waves of the cases.
class ShallowString {
 public:
  static ShallowString& get() {
    static ShallowString job;
    return job;
  }
  bool statics_ok() const { return statics_ok_; }
  // A nonlinear run of two periods of wave case `wave` in fifth-order
  // theory (`theory` 2) or Airy's (1); its exit code.
  int run(int wave, int theory = 2) {
    const std::string leaf = name(wave, theory);
    std::ofstream(dir_.path(leaf + ".inp"), std::ios::binary)
        << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nStokes wave\nAnalysis run\n"
        << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   STO001\n"
        << "REGULAR WAVE ANALYSIS\n  2  40  " << wave << "  0\n"
        << "REGULAR WAVE LOADING\n  " << theory << "  1  2\nREGWAV PRINT OPTIONS\n  0  0  0\n"
        << "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n  4.0  0.5  1.0  0.0  0.0\n"
        << "  1  1  5  0.01  0.0  0  0  0  1\n"
        << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-6   1   0   0\n"
        << "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n"
        << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  0.0  1.0E6  0 0 0  2\nEND\n";
    return murval_run_program(dir_, TENDRA_MURVAL_EXE,
                              {leaf + ".inp", leaf + ".prt", "model.db", "sys.db", leaf + "_dmp.db",
                               leaf + "_irr.ffi", leaf + "_dyn.ffi", leaf + ".raf"},
                              leaf + ".txt");
  }
  std::vector<std::string> print(int wave) const {
    return murval_lines_of(murval_read_file(dir_.path(name(wave, 2) + ".prt")));
  }
  // The displacement envelope of the run, one row a node.
  std::vector<std::vector<double>> envelope(int wave, int theory) const {
    const std::vector<Block> blocks =
        parse_kurvex(murval_lines_of(murval_read_file(dir_.path(name(wave, theory) + ".kvx"))));
    for (const Block& b : blocks) {
      if (b.title == "Displacement envelope curves, line   1") return b.rows;
    }
    return {};
  }

 private:
  ShallowString() : dir_("stokes_string") {
    const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
    std::ofstream(dir_.path("model.inp"), std::ios::binary)
        << murval_edited(murval_read_file(fixtures + "/taut_string.inp"),
                         {{"  0.0            0.0  -100.0   0.0       0.0  -100.0",
                           "  0.0            0.0  -5.0     0.0       0.0  -5.0"},
                          {"  100.0          0.0  -100.0   100.1     0.0  -100.0",
                           "  100.0          0.0  -5.0     100.1     0.0  -5.0"},
                          {"  300.0  0          0        0",
                           "  10.0   0          3        0\nREGULAR WAVE DATA\n"
                           "  1     1.5       12.0    0.0\n  2     1.45      12.0    0.0\n"
                           "  3     1.2       3.0     0.0"}});
    std::ofstream(dir_.path("static.inp"), std::ios::binary)
        << murval_read_file(fixtures + "/taut_string_static.inp");
    statics_ok_ = murval_run_statics(dir_) == 0;
  }
  static std::string name(int wave, int theory) {
    return (theory == 2 ? "stokes" : "airy") + std::to_string(wave);
  }
  TempDir dir_;
  bool statics_ok_ = false;
};

// The refusal of a wave: the line naming its case and the limit it
// exceeds, its data and the bounds of the largest amplitude printed.
struct Refusal {
  int wave;
  std::string limit, data;
  double lowest, highest;
};

TEST(StokesWaveRuns, AWaveBeyondTheSeriesOrTheBreakingLimitIsRefused) {
  ShallowString& job = ShallowString::get();
  ASSERT_TRUE(job.statics_ok());
  const double breaking = 0.071 * 9.81 * 3.0 * 3.0 / (2.0 * std::numbers::pi);
  for (const Refusal& c :
       {Refusal{1, " EXCEEDS THE RANGE OF THE FIFTH-ORDER SERIES",
                "AMPLITUDE    1.500  PERIOD   12.000  DEPTH   10.000", 1.45, 1.5},
        Refusal{3, " EXCEEDS THE BREAKING LIMIT H/L0 = 0.142",
                "AMPLITUDE    1.200  PERIOD    3.000  DEPTH   10.000", breaking - 5e-4,
                breaking + 5e-4}}) {
    SCOPED_TRACE(c.wave);
    EXPECT_NE(job.run(c.wave), 0);
    const std::string head =
        "     *** ERROR: FIFTH-ORDER WAVE CASE   " + std::to_string(c.wave) + c.limit;
    const std::string data = std::string(16, ' ') + c.data + "  LARGEST AMPLITUDE";
    const std::vector<std::string> lines = job.print(c.wave);
    bool found = false;
    for (std::size_t k = 0; k + 4 < lines.size(); ++k) {
      if (lines[k] != head) continue;
      found = true;
      ASSERT_TRUE(lines[k + 1].starts_with(data)) << lines[k + 1];
      const double largest = std::atof(lines[k + 1].substr(data.size()).c_str());
      EXPECT_GE(largest, c.lowest) << lines[k + 1];
      EXPECT_LT(largest, c.highest) << lines[k + 1];
      EXPECT_EQ(lines[k + 3], "   *** ERROR RETURN FROM ROUTINE - INPFIL - ***");
    }
    EXPECT_TRUE(found) << head;
  }
}

TEST(StokesWaveRuns, AWaveJustInsideTheSeriesRuns) {
  ShallowString& job = ShallowString::get();
  ASSERT_TRUE(job.statics_ok());
  ASSERT_EQ(job.run(2), 0);
  ASSERT_EQ(job.run(2, 1), 0);
  const std::vector<std::vector<double>> stokes = job.envelope(2, 2), airy = job.envelope(2, 1);
  ASSERT_EQ(stokes.size(), 41U);
  ASSERT_EQ(airy.size(), 41U);
  // The inner nodes move up and down about their static place and stay in
  // the water, 5 m from the surface and from the seafloor; near its first
  // mode (about 12.6 s) the string answers the wave's first harmonic,
  // which the two theories share, alike.
  double peak = 0.0, peak_airy = 0.0;
  for (std::size_t r = 1; r + 1 < stokes.size(); ++r) {
    SCOPED_TRACE(r);
    const double zmin = stokes[r][5], zmax = stokes[r][6];
    ASSERT_TRUE(std::isfinite(zmin) && std::isfinite(zmax));
    EXPECT_LT(zmin, 0.0);
    EXPECT_GT(zmax, 0.0);
    EXPECT_LT(std::max(-zmin, zmax), 5.0);
    peak = std::max({peak, -zmin, zmax});
    peak_airy = std::max({peak_airy, -airy[r][5], airy[r][6]});
  }
  EXPECT_NEAR(peak / peak_airy, 1.0, 0.25);
}

}  // namespace
}  // namespace tendra::test::stokes_wave_runs_test
