// The irregular sea's kinematics end to end (kavrin, losteg and murval,
// each in a process of its own), on the irregular-sea file that the time
// steps read. A generated wind sea and swell move the water in the main
// directions of their directional parameters. The taut string of the
// fixtures in an irregular sea whose elevation comes from a text file
// (IRWAV FILE) measured at the
// origin, one harmonic a cos(w t) of the series' frequency grid,
// w = k 2 pi / (N DTWF). The sea's kinematics at the string's nodes are
// then those of the regular Airy wave of that harmonic travelling along
// x: elevation a cos(w t - K x), horizontal velocity and acceleration
// a w c cos(.) and -a w^2 c sin(.), vertical (upwards) -a w s sin(.) and
// -a w^2 s cos(.), with
// c = cosh(K (z + h)) / sinh(K h), s = sinh(K (z + h)) / sinh(K h) and
// w^2 = g K tanh(K h). They are on the irregular-sea file at every sample
// and at the nodes where the time step's loads take them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "database/result_files.h"
#include "dynamic_module/tests/irregular_sea_file_reader.h"
#include "dynamic_module/tests/murval_run.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/tests/dispersion_oracle.h"

namespace tendra::test::irregular_sea_kinematics_runs_test {
namespace {

constexpr double kPi = 3.14159265358979, kG = 9.81, kDepth = 300.0;
// The series: 2048 samples of 0.5 s; the harmonic k and its amplitude.
constexpr int kSamples = 2048, kLine = 100;
constexpr double kDtwf = 0.5, kAmplitude = 1.5;
constexpr int kElements = 10;

double frequency() {
  return kLine * 2.0 * kPi / (kSamples * kDtwf);
}

// The string with `elements` elements in still water of 300 m with an
// irregular sea state (whose spectrum the elevation file replaces).
std::string model() {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/taut_string.inp");
  return murval_edited(
      murval_read_file(path),
      {{"  1      0      0      40     100.0",
        "  1      0      0      " + std::to_string(kElements) + "     100.0"},
       {"  300.0  0          0        0", "  300.0  1          0        0"},
       {"\nEND",
        "\nNEW IRREGULAR SEASTATE\n  1  2  0  0  0\nWAVE SPECTRUM WIND\n  4.0\n"
        "DIRECTIONAL PARAMETERS\n  0.0\nEND"}});
}

// A second of the nonlinear time domain in the sea of the elevation file
// wave.asc (time, elevation), measured at the origin, direction 0.
std::string sea_run() {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nMeasured wave\nAnalysis run\n"
     << "  ANAL    IRRE   STRING  CALM   STAT01  IRR001  WTS001\n"
     << "IRREGULAR RESPONSE ANALYSIS\n  1  1.0  0.1  FILE  NONE  NONE  0.0   0\n"
     << "IRREGULAR WAVE PROCEDURE\n  1  1  0  NODE  1.0  -300.0  0.0  0\n"
     << "WAVE TIME SERIES\n  wave.asc  ASCI  1  2\n  0.0  0.0  0.0\n"
     << "IRREGULAR TIME PARAMETERS\n  1  " << kSamples * kDtwf << "  " << kDtwf << "  " << kDtwf
     << "\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.001\n"
     << "  1  1  5  0.01  1.0  0  0  0  0\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1  1  10  1.0E-6  1  3  0\nEND\n";
  return in.str();
}

TEST(IrregularSeaKinematicsRuns, AOneHarmonicElevationGivesTheKinematicsOfItsRegularWave) {
  const TempDir dir("wave_time_series");
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model();
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << murval_read_file(fixtures + "/taut_string_static.inp");
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
  const double w = frequency();
  {
    std::ofstream series(dir.path("wave.asc"), std::ios::binary);
    series.precision(10);
    for (int i = 0; i < kSamples; ++i) {
      const double t = i * kDtwf;
      series << t << "  " << kAmplitude * std::cos(w * t) << "\n";
    }
  }
  std::ofstream(dir.path("job.inp"), std::ios::binary) << sea_run();
  ASSERT_EQ(murval_run_named(dir, "job"), 0)
      << murval_read_file(dir.path("job.prt"));

  IrregularSeaFileReader file(dir.path("job_irr.ffi"));
  ASSERT_TRUE(file.ok());
  const std::vector<std::int32_t> ipirr = file.ints(irr_control_slot());
  ASSERT_GE(ipirr.size(), static_cast<std::size_t>(kIpNarays));
  const int nt = ipirr[kIpNwf - 1], npts = ipirr[kIpKinPoints - 1], lb = ipirr[kIpNarays - 1];
  ASSERT_EQ(nt, kSamples);
  ASSERT_EQ(npts, kElements + 1);
  // The points, all x, then all y, then all z.
  const std::vector<double> xyz = file.doubles(irr_kin_coordinates_slot(0));
  ASSERT_EQ(xyz.size(), 3u * npts);
  const double K = wave_number(w, kG, kDepth), sh = std::sinh(K * kDepth);
  double largest = 0.0, worst = 0.0;
  // The first blocks' samples: 7 values a point, point by point.
  for (int b = 0; b * lb < nt && b < 2; ++b) {
    const std::vector<float> block = file.reals(irr_kin_block_slot(0, b));
    const int samples = static_cast<int>(block.size()) / (7 * npts);
    ASSERT_GE(samples, 1);
    for (int j = 0; j < samples; ++j) {
      const double t = (b * lb + j) * kDtwf;
      for (int p = 0; p < npts; ++p) {
        const double x = xyz[static_cast<std::size_t>(p)];
        const double z = xyz[static_cast<std::size_t>(2 * npts + p)];
        const double c = std::cosh(K * (z + kDepth)) / sh, s = std::sinh(K * (z + kDepth)) / sh;
        const double phase = w * t - K * x;
        const std::array<double, 7> expected = {
            kAmplitude * std::cos(phase),        kAmplitude * w * c * std::cos(phase), 0.0,
            -kAmplitude * w * s * std::sin(phase), -kAmplitude * w * w * c * std::sin(phase), 0.0,
            -kAmplitude * w * w * s * std::cos(phase)};
        const std::size_t at = static_cast<std::size_t>(7 * (j * npts + p));
        for (std::size_t v = 0; v < 7; ++v) {
          // Each value against the largest of its kind.
          const double scale = v == 0 ? kAmplitude : kAmplitude * w * (v >= 4 ? w : 1.0) * c;
          worst = std::max(worst, std::abs(block[at + v] - expected[v]) / scale);
          largest = std::max(largest, std::abs(block[at + v]) / scale);
        }
      }
    }
  }
  EXPECT_GT(largest, 0.9);
  EXPECT_LT(worst, 1e-5);

  // The particle velocities that the last step's loads took at the nodes
  // (their static places), at t = 1 s, past the start-up ramp.
  const std::vector<double> vel = murval_dumped_array(dir.path("job_dmp.db"), 180);
  const std::vector<double> nodes = murval_dumped_array(dir.path("job_dmp.db"), 40);
  ASSERT_EQ(vel.size(), 3u * (kElements + 1));
  ASSERT_EQ(nodes.size(), vel.size());
  double at_nodes = 0.0;
  for (std::size_t i = 0; i < vel.size(); i += 3) {
    const double x = nodes[i], z = nodes[i + 2], phase = w * 1.0 - K * x;
    const double c = std::cosh(K * (z + kDepth)) / sh, s = std::sinh(K * (z + kDepth)) / sh;
    const double scale = kAmplitude * w * c;
    at_nodes = std::max({at_nodes, std::abs(vel[i] - scale * std::cos(phase)) / scale,
                         std::abs(vel[i + 1]) / scale,
                         std::abs(vel[i + 2] + kAmplitude * w * s * std::sin(phase)) / scale});
  }
  EXPECT_LT(at_nodes, 1e-4);
}

// The string in a generated sea of the main directions `directions` (the
// cards of DIRECTIONAL PARAMETERS), with a swell when `swell`; the sea's
// kinematics are written to the irregular-sea file in the run.
struct Directions {
  const char* what;
  std::string directions;
  bool swell;
};

std::string directed_model(const Directions& d) {
  std::string m = model();
  m = murval_edited(m, {{"DIRECTIONAL PARAMETERS\n  0.0\n", "DIRECTIONAL PARAMETERS\n" + d.directions}});
  if (!d.swell) return m;
  return murval_edited(m, {{"  1  2  0  0  0\n", "  1  2  0  2  0\n"},
                           {"WAVE SPECTRUM WIND\n  4.0\n",
                            "WAVE SPECTRUM WIND\n  4.0\nWAVE SPECTRUM SWELL\n  2.0\n"}});
}

// The kinematics samples of the first block of the file: point p's value v
// (0 elevation, 1 and 2 the horizontal velocities) at sample j.
struct Samples {
  std::vector<float> block;
  int npts = 0, samples = 0;
  double at(int j, int p, int v) const {
    return block[static_cast<std::size_t>(7 * (j * npts + p) + v)];
  }
};

// A wind sea (and a swell) travel in their main directions: a wind sea at
// 30 degrees moves the water at 30 degrees, v = tan 30 u, everywhere and
// always; one at 90 degrees, across the string along x, moves the water
// across it only and has the same elevation at every node; a swell at 90
// degrees over a wind sea at 0 gives every node the same velocity across
// the string, while the velocity along it changes from node to node.
TEST(IrregularSeaKinematicsRuns, TheSeaMovesTheWaterInItsMainDirections) {
  const Directions cases[] = {{"wind sea at 30 degrees", "  30.0\n", false},
                              {"wind sea at 90 degrees", "  90.0\n", false},
                              {"wind sea at 0, swell at 90 degrees", "  0.0\n  90.0\n", true}};
  const std::string fixtures = TENDRA_DYNAMIC_FIXTURE_DIR;
  const std::string run = murval_edited(
      sea_run(), {{"FILE  NONE  NONE", "NEW   NONE  NONE"},
                  {"WAVE TIME SERIES\n  wave.asc  ASCI  1  2\n  0.0  0.0  0.0\n", ""}});
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(cases[c].what);
    const TempDir dir("sea_directions");
    std::ofstream(dir.path("model.inp"), std::ios::binary) << directed_model(cases[c]);
    std::ofstream(dir.path("static.inp"), std::ios::binary)
        << murval_read_file(fixtures + "/taut_string_static.inp");
    ASSERT_EQ(murval_run_statics(dir), 0)
        << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
    std::ofstream(dir.path("job.inp"), std::ios::binary) << run;
    ASSERT_EQ(murval_run_named(dir, "job"), 0)
        << murval_read_file(dir.path("job.prt"));
    IrregularSeaFileReader file(dir.path("job_irr.ffi"));
    ASSERT_TRUE(file.ok());
    const std::vector<std::int32_t> ipirr = file.ints(irr_control_slot());
    ASSERT_GE(ipirr.size(), static_cast<std::size_t>(kIpNarays));
    Samples k;
    k.npts = ipirr[kIpKinPoints - 1];
    ASSERT_EQ(k.npts, kElements + 1);
    k.block = file.reals(irr_kin_block_slot(0, 0));
    k.samples = static_cast<int>(k.block.size()) / (7 * k.npts);
    ASSERT_GE(k.samples, 100);
    // The largest elevation and velocities of the block set the scale of
    // the misses.
    double eta = 0.0, u = 0.0, v = 0.0;
    for (int j = 0; j < k.samples; ++j) {
      for (int p = 0; p < k.npts; ++p) {
        eta = std::max(eta, std::abs(k.at(j, p, 0)));
        u = std::max(u, std::abs(k.at(j, p, 1)));
        v = std::max(v, std::abs(k.at(j, p, 2)));
      }
    }
    const double scale = std::max(u, v);
    ASSERT_GT(scale, 1e-3);
    ASSERT_GT(eta, 0.5);
    double miss = 0.0, along = 0.0;
    for (int j = 0; j < k.samples; ++j) {
      for (int p = 0; p < k.npts; ++p) {
        if (c == 0) {
          miss = std::max(miss, std::abs(k.at(j, p, 2) - std::tan(kPi / 6.0) * k.at(j, p, 1)) / scale);
        } else if (c == 1) {
          miss = std::max({miss, std::abs(k.at(j, p, 1)) / scale,
                           std::abs(k.at(j, p, 0) - k.at(j, 0, 0)) / eta});
        } else {
          miss = std::max(miss, std::abs(k.at(j, p, 2) - k.at(j, 0, 2)) / scale);
          along = std::max(along, std::abs(k.at(j, p, 1) - k.at(j, 0, 1)) / scale);
        }
      }
    }
    EXPECT_LT(miss, 1e-5);
    if (c == 0) {
      EXPECT_GT(v, 0.5 * u);
    }
    if (c == 2) {
      EXPECT_GT(along, 0.1);
      EXPECT_GT(v / u, 0.05);
    }
  }
}

}  // namespace
}  // namespace tendra::test::irregular_sea_kinematics_runs_test
