// The pipe of soil_pipe.inp on BRONDELA clay through kavrin, losteg and a
// nonlinear time-domain run of murval in still water, each in a process of
// its own: the time run takes over the soil state that the statics left, so
// the clay carries the pipe's weight at every step with the pipe where the
// statics put it, its underside below the trench bottom (the plastic
// penetration) by the elastic part of the embedment, both from the clay
// relations of brondela_clay.h.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/soil_envelopes.h"
#include "static_module/tests/brondela_clay.h"

namespace tendra::test::brondela_contact_runs_test {
namespace {

using namespace brondela_clay;

// The pipe of soil_pipe.inp: mass and external area per length, water
// density, gravity, length, soil points.
constexpr double kMass = 0.25, kArea = 0.12566371, kRho = 1.025, kG = 9.81;
constexpr double kLength = 100.0;
constexpr int kSoilPoints = 60;

// The static tests' fixture `leaf`.
std::string static_fixture(std::string_view leaf) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/../../../static_module/tests/fixtures/").append(leaf);
  return murval_read_file(path);
}

// The pipe on loose BRONDELA clay, its bending stiffness 100 (the soft
// tangent of the capacity curve reaches far along a stiffer pipe), in water
// with a regular wave of no height for the time run.
std::string model() {
  return murval_edited(static_fixture("soil_pipe.inp"),
                       {{"COUL  100.0  100.0  200.0  0.7  0.7  0", "BRON  LOOS"},
                        {"  1.0E6\n  1.0E4\n", "  1.0E6\n  1.0E2\n"},
                        {"  100.0  0          0        0",
                         "  100.0  0  1  0\nREGULAR WAVE DATA\n  1  0.0  10.0  0.0"}});
}

// Twenty steps of 0.5 s of the nonlinear time domain.
std::string still_water_run() {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nPipe on BRONDELA clay\nNonlinear analysis\n"
     << "Analysis run\n  ANAL  REGU  PIPE  CALM  STAT01  NOIRR  REG001\n"
     << "REGULAR WAVE ANALYSIS\n  1  20  1  0\n"
     << "REGULAR WAVE LOADING\n  1  1  2\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.0\n"
     << "  1  1  5  0.01  0.0  0  0  0  0\n"
     // A state at rest changes by round-off alone from pass to pass: the
     // last iterate is accepted.
     << "NONLINEAR INTEGRATION PROCEDURE\n  1  1  4  1.0E-6  1  0  0\n"
     << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
  return in.str();
}

TEST(BrondelaContactRun, TheClayCarriesThePipeAtItsStaticEmbedmentAtEveryStep) {
  const TempDir dir("brondela_contact");
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model();
  std::ofstream(dir.path("static.inp"), std::ios::binary)
      << static_fixture("soil_pipe_static.inp");
  ASSERT_EQ(murval_run_statics(dir), 0) << murval_read_file(dir.path("kavrin.prt"))
                                        << murval_read_file(dir.path("losteg.prt"));
  std::ofstream(dir.path("still.inp"), std::ios::binary) << still_water_run();
  ASSERT_EQ(murval_run_named(dir, "still"), 0) << murval_read_file(dir.path("still.prt"));
  const double gw = kRho * kG, ws = (kMass - kRho * kArea) * kG;
  const double x = embedment(kLoose, ws, gw), xp = plastic(kLoose, x, gw);
  // The extremes over the run of the soil force and of the point's level
  // above the trench bottom, away from the ends that the supports bend.
  SoilEnvelopes e;
  ASSERT_NO_FATAL_FAILURE(read_soil_envelopes(murval_read_file(dir.path("still.kvx")),
                                              static_cast<std::size_t>(kSoilPoints), e));
  const Block &force = e.force, &sinking = e.sinking, &contact = e.contact;
  int checked = 0;
  for (std::size_t i = 0; i < force.rows.size(); ++i) {
    const double s = force.rows[i][0];
    EXPECT_EQ(contact.rows[i][1], 1.0) << "in contact all the time at " << s;
    if (s < 0.4 * kLength || s > 0.6 * kLength) continue;
    ++checked;
    for (const int k : {1, 2}) {
      EXPECT_NEAR(force.rows[i][k], ws, 1e-5 * ws) << s;
      EXPECT_NEAR(sinking.rows[i][k], -(x - xp) * kD, 1e-6) << s;
    }
  }
  EXPECT_EQ(checked, 12);
}

}  // namespace
}  // namespace tendra::test::brondela_contact_runs_test
