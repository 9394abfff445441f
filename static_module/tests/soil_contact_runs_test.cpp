// Runs of the static analysis (kavrin then losteg) of a pipe laid on a
// Coulomb soil (bottom tangent option 2, soil_pipe.inp): the soil alone
// carries the pipe, so its vertical reaction per length is the submerged
// weight per length and the pipe sinks by that weight over the spring
// stiffness; the seafloor blocks of the key-results file read back; and an
// axial pull held by the friction springs gives the bar on an elastic
// foundation, whether it comes in one step or in five (the spring states
// carry over from step to step); with bottom friction from the first load
// group, also for a sand soil in a trench, the same soil blocks and the same
// state after the pull.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/kurvex_blocks.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test::soil_contact_runs_test {
namespace {

// The pipe of soil_pipe.inp: seabed level, outer diameter, mass and
// external area per length, water density, gravity, length, elements, soil
// points per element, axial stiffness, axial soil spring.
constexpr double kZbot = -100.0, kD = 0.4, kMass = 0.25, kArea = 0.12566371;
constexpr double kRho = 1.025, kG = 9.81, kLength = 100.0, kEA = 1.0E6, kKa = 100.0;
constexpr int kElements = 20, kPoints = 3, kSteps = 10;

// Submerged weight per length.
double submerged_weight() { return (kMass - kRho * kArea) * kG; }

// One job: the model through kavrin, the static input through losteg, in a
// directory of its own.
class Job : public ProgramJob {
 public:
  Job(const std::string& model, const std::string& statics)
      : ProgramJob(model, statics), blocks_(parse_kurvex(lines_of(text("job.kvx")))) {}
  const std::vector<Block>& blocks() const { return blocks_; }
  // The block "<title>, line 1 / step s" (empty when absent).
  Block block(std::string_view title, int s) const {
    char step[16];
    std::snprintf(step, sizeof step, "%5d", s);
    const std::string name = std::string(title) + ", line   1 / step" + step;
    for (const Block& b : blocks_) {
      if (b.matrix == name) return b;
    }
    ADD_FAILURE() << "no block " << name;
    return {};
  }

 private:
  std::vector<Block> blocks_;
};

// The soil points in the middle of the pipe, where the ends no longer bend it.
bool mid_pipe(double s) { return s > 0.4 * kLength && s < 0.6 * kLength; }

// The progress lines of the terminal: every step once, none short of the
// accuracy.
void expect_every_step_converged(const Job& job, int steps) {
  int progress = 0;
  for (const std::string& l : lines_of(job.text("terminal.txt"))) {
    if (l.rfind(" Load step", 0) != 0) continue;
    ++progress;
    EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
  }
  EXPECT_EQ(progress, steps) << job.report();
  EXPECT_EQ(job.text("job.prt").find("THE REQUIRED ACCURACY WAS NOT"), std::string::npos);
}

// The Coulomb soil's vertical spring: reaction kv (zp - w) with w the height
// of the pipe's underside above the seabed (of its centre with the update
// option), zp = 0, or ws / kv with the update option 2. Under its weight
// the pipe centre rests at zbot + D/2 - ws/kv, or at zbot with the option.
struct SoilCase {
  const char* name;
  double kv;
  int update;
  double support_z;  // stressfree level of the pipe centre, just in contact
};
void PrintTo(const SoilCase& c, std::ostream* os) { *os << c.name; }

class PipeOnSoil : public ::testing::TestWithParam<SoilCase> {};

TEST_P(PipeOnSoil, SoilCarriesTheWeightAtTheSpringEmbedment) {
  const SoilCase& c = GetParam();
  char coul[80], level[16];
  std::snprintf(coul, sizeof coul, "COUL  100.0  100.0  %.1f  0.7  0.7  %d", c.kv, c.update);
  std::snprintf(level, sizeof level, "%.4f", c.support_z);
  std::string model =
      replaced(static_fixture("soil_pipe.inp"), "COUL  100.0  100.0  200.0  0.7  0.7  0", coul);
  for (int i = 0; i < 4; ++i) model = replaced(model, "-99.8001", level);
  const Job job(model, static_fixture("soil_pipe_static.inp"));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  expect_every_step_converged(job, kSteps);

  const double ws = submerged_weight(), embedment = ws / c.kv;
  const double centre = c.update > 1 ? kZbot : kZbot + kD / 2 - embedment;
  const Block force = job.block("Soil force", kSteps);
  const Block displacement = job.block("Seafloor displacements", kSteps);
  const Block stiffness = job.block("Soil stiffness", kSteps);
  ASSERT_EQ(force.rows.size(), static_cast<std::size_t>(kElements * kPoints));
  ASSERT_EQ(displacement.rows.size(), force.rows.size());
  ASSERT_EQ(stiffness.rows.size(), force.rows.size());
  // Only the soil holds the pipe up: the reactions add up to its weight.
  double total = 0.0;
  for (std::size_t i = 0; i < force.rows.size(); ++i) {
    const double s = force.rows[i][0];
    total += force.rows[i][3] * kLength / (kElements * kPoints);
    EXPECT_EQ(force.rows[i][1], 0.0) << "axial at " << s;
    EXPECT_EQ(force.rows[i][2], 0.0) << "lateral at " << s;
    EXPECT_NEAR(stiffness.rows[i][3], c.kv, 1e-6 * c.kv) << s;
    if (!mid_pipe(s)) continue;
    EXPECT_NEAR(force.rows[i][3], ws, 1e-4 * ws) << s;
    EXPECT_NEAR(displacement.rows[i][3], -embedment, 1e-4 * embedment) << s;
  }
  EXPECT_NEAR(total, ws * kLength, 1e-6 * ws * kLength);
  const Block xz = job.block("Static XZ configuration", kSteps);
  ASSERT_EQ(xz.rows.size(), static_cast<std::size_t>(kElements + 1));
  for (const auto& r : xz.rows) {
    if (!mid_pipe(r[0])) continue;
    EXPECT_NEAR(r[1], centre, 2e-5) << "x = " << r[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Coulomb, PipeOnSoil,
    ::testing::Values(SoilCase{"Underside", 200.0, 0, -99.8001},
                      SoilCase{"StifferSoil", 1000.0, 0, -99.8001},
                      SoilCase{"CentreWithUpdatedLevel", 200.0, 2, -99.9999}),
    [](const ::testing::TestParamInfo<SoilCase>& i) { return std::string(i.param.name); });

// The four seafloor blocks of every step read back: headings, one row per
// soil point at its arc length along the line, three or four values a row,
// and names that no other block of the file has.
TEST(SoilResultBlocks, EveryStepWritesTheFourFamiliesAlongTheLine) {
  const Job job(static_fixture("soil_pipe.inp"), static_fixture("soil_pipe_static.inp"));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  std::set<std::string> names;
  for (const Block& b : job.blocks()) {
    EXPECT_TRUE(names.insert(b.matrix).second) << b.matrix;
  }
  struct Family {
    const char* title;
    const char* subtitle;
    const char* ylabel;
    const char* legends;
  };
  const Family families[] = {
      {"Trench values", "Initial and after static load step", "[M]",
       "'COORD' 'INITIAL' 'FINAL' "},
      {"Seafloor displacements", "After static load step", "Displacement [M]",
       "'COORD' 'AXIAL' 'LATERAL' 'VERTICAL' "},
      {"Soil stiffness", "After static load step", "Stiffness [KN/M^2]",
       "'COORD' 'AXIAL' 'LATERAL' 'VERTICAL' "},
      {"Soil force", "After static load step", "Force [KN/M]",
       "'COORD' 'AXIAL' 'LATERAL' 'VERTICAL' "},
  };
  const double h = kLength / kElements;
  for (int s = 1; s <= kSteps; ++s) {
    for (const Family& f : families) {
      const Block b = job.block(f.title, s);
      EXPECT_EQ(b.title, std::string(f.title) + ", line   1");
      EXPECT_EQ(b.subtitle, std::string(f.subtitle) + Line().I(s, 5).str());
      EXPECT_EQ(b.xlabel, "Line length [M]");
      EXPECT_EQ(b.ylabel, f.ylabel);
      EXPECT_EQ(b.legends, f.legends);
      ASSERT_EQ(b.rows.size(), static_cast<std::size_t>(kElements * kPoints)) << b.matrix;
      const std::size_t columns = f.legends == families[0].legends ? 3 : 4;
      for (std::size_t i = 0; i < b.rows.size(); ++i) {
        ASSERT_EQ(b.rows[i].size(), columns) << b.matrix << " row " << i + 1;
        // Point p of element e sits at the centre of its third of the element.
        const std::size_t e = i / kPoints, p = i % kPoints;
        EXPECT_NEAR(b.rows[i][0], h * (static_cast<double>(e) + (p + 0.5) / kPoints), 1e-5)
            << b.matrix << " row " << i + 1;
      }
    }
    // The soil has no trench.
    for (const auto& r : job.block("Trench values", s).rows) {
      EXPECT_EQ(r[1], 0.0);
      EXPECT_EQ(r[2], 0.0);
    }
  }
}

// With bottom friction after the pipe has settled, an axial pull F at the
// free end (supernode 1 holds x) is carried by the pipe and the elastic
// axial soil springs ka (per length, far below their slip force): the bar
// on an elastic foundation, u(x) = F sinh(a x) / (EA a cosh(a L)),
// a = sqrt(ka / EA). The soil's force on the pipe is -ka u, and its total
// -F (1 - 1 / cosh(a L)). The springs keep what they carry from one step to
// the next: five steps of F/5 end where one step of F does.
TEST(SoilFriction, AxialPullHeldByTheSpringsInOneOrFiveSteps) {
  constexpr double kF = 20.0;
  const double a = std::sqrt(kKa / kEA);
  std::vector<std::vector<double>> finals;
  for (const int steps : {1, 5}) {
    const Job job(
        static_fixture("soil_pipe.inp"),
        replaced(static_fixture("soil_pipe_pull_static.inp"), "@STEPS", std::to_string(steps)));
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    expect_every_step_converged(job, kSteps + steps);
    const Block force = job.block("Soil force", kSteps + steps);
    ASSERT_EQ(force.rows.size(), static_cast<std::size_t>(kElements * kPoints));
    double total = 0.0;
    std::vector<double> axial;
    for (const auto& r : force.rows) {
      const double u = kF * std::sinh(a * r[0]) / (kEA * a * std::cosh(a * kLength));
      EXPECT_NEAR(r[1], -kKa * u, 2e-3 * kKa * u + 1e-6) << "steps " << steps << ", s = " << r[0];
      total += r[1] * kLength / (kElements * kPoints);
      axial.push_back(r[1]);
    }
    EXPECT_NEAR(total, -kF * (1.0 - 1.0 / std::cosh(a * kLength)), 1e-3 * kF) << steps;
    finals.push_back(axial);
  }
  ASSERT_EQ(finals[0].size(), finals[1].size());
  for (std::size_t i = 0; i < finals[0].size(); ++i) {
    EXPECT_NEAR(finals[1][i], finals[0][i], 1e-6 * std::abs(finals[0][i]) + 1e-9) << i;
  }
}


// Bottom friction from the first load group: the first formation of the run
// takes the start positions as the springs' references and initialises the
// point soil states (arc length, trench), so the soil blocks read as in a run
// that switches friction on only for the pull of the second group. The pipe
// settles straight down (its ends curl a little and draw the points in by
// less than a micron, so the springs carry next to nothing axially), then
// the pull gives the bar on an elastic foundation of the test above. The
// sand soil lies in a trench of the depth d(s) that a table of two points
// gives; its linear springs are those of the Coulomb soil, and its vertical
// spring works from the trench bottom, so the pipe, started 0.1 mm into the
// deepest bottom, rests on the bottom as a straight beam. On a
// sloping bottom the pipe turns as it settles, and the slope's share of its
// weight pulls along it: the springs then carry axial forces that the pull
// does not explain, so only the level trench is held to the axial values.
struct FrictionSoil {
  const char* name;
  const char* soil;      // the soil lines of the model
  const char* centre_z;  // stressfree level of the pipe centre
  double d0, d1;         // trench depth at s = 0 and s = L
  bool level() const { return d0 == d1; }
};
void PrintTo(const FrictionSoil& c, std::ostream* os) { *os << c.name; }

class FrictionFromTheStart : public ::testing::TestWithParam<FrictionSoil> {};

TEST_P(FrictionFromTheStart, SoilStatesInitialisedAndSameStateAfterThePull) {
  const FrictionSoil& c = GetParam();
  constexpr double kF = 20.0, kKv = 200.0;
  constexpr int kPullSteps = 5, kLast = kSteps + kPullSteps;
  const double a = std::sqrt(kKa / kEA), ws = submerged_weight(), embedment = ws / kKv;
  const double h = kLength / kElements;
  // The axial spring force of a micron of the settling's shortening.
  const double settled = kKa * 1e-6;
  const auto depth = [&](double s) { return c.d0 + (c.d1 - c.d0) * s / kLength; };
  std::string model =
      replaced(static_fixture("soil_pipe.inp"), "COUL  100.0  100.0  200.0  0.7  0.7  0", c.soil);
  for (int i = 0; i < 4; ++i) model = replaced(model, "-99.8001", c.centre_z);
  const std::string pull =
      replaced(static_fixture("soil_pipe_pull_static.inp"), "@STEPS", std::to_string(kPullSteps));
  const char* families[] = {"Trench values", "Seafloor displacements", "Soil stiffness",
                            "Soil force"};
  std::vector<std::vector<double>> axial_after_pull, vertical_after_pull;
  for (const int friction_group : {1, 2}) {
    SCOPED_TRACE("friction from group " + std::to_string(friction_group));
    // A load type is named in one group only; friction stays on after it.
    const Job job(model, friction_group == 1
                             ? replaced(replaced(pull, "VOLU\nLOAD GROUP DATA",
                                                 "VOLU\nFRIC\nLOAD GROUP DATA"),
                                        "SFOR\nFRIC", "SFOR")
                             : pull);
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    expect_every_step_converged(job, kLast);
    // Every point at its arc length along the pipe, in every block of every
    // step; the trench of the table, initially and after the step.
    for (int s = 1; s <= kLast; ++s) {
      for (const char* title : families) {
        const Block b = job.block(title, s);
        ASSERT_EQ(b.rows.size(), static_cast<std::size_t>(kElements * kPoints)) << b.matrix;
        for (std::size_t i = 0; i < b.rows.size(); ++i) {
          const std::size_t e = i / kPoints, p = i % kPoints;
          EXPECT_NEAR(b.rows[i][0], h * (static_cast<double>(e) + (p + 0.5) / kPoints), 1e-5)
              << b.matrix << " row " << i + 1;
        }
      }
      for (const auto& r : job.block("Trench values", s).rows) {
        // The trench bottom below the seabed.
        EXPECT_NEAR(r[1], -depth(r[0]), 1e-6) << "initial, step " << s << ", s = " << r[0];
        EXPECT_NEAR(r[2], -depth(r[0]), 1e-6) << "final, step " << s << ", s = " << r[0];
      }
    }
    // Settled: the weight on the bottom at the spring's embedment, nothing
    // axial or lateral.
    const Block force = job.block("Soil force", kSteps);
    const Block displacement = job.block("Seafloor displacements", kSteps);
    for (std::size_t i = 0; i < force.rows.size(); ++i) {
      const double s = force.rows[i][0];
      EXPECT_NEAR(force.rows[i][2], 0.0, 1e-9) << "lateral at " << s;
      if (c.level()) {
        EXPECT_NEAR(force.rows[i][1], 0.0, settled) << "axial at " << s;
        EXPECT_NEAR(displacement.rows[i][1], 0.0, 1e-6) << "axial at " << s;
      }
      if (!mid_pipe(s)) continue;
      EXPECT_NEAR(force.rows[i][3], ws, 1e-4 * ws) << s;
      EXPECT_NEAR(displacement.rows[i][3], -embedment, 1e-4 * embedment) << s;
    }
    for (const auto& r : job.block("Static XZ configuration", kSteps).rows) {
      if (!mid_pipe(r[0])) continue;
      EXPECT_NEAR(r[1], kZbot - depth(r[0]) + kD / 2 - embedment, 2e-5) << "x = " << r[0];
    }
    // Pulled: the bar on the elastic foundation.
    std::vector<double> axial, vertical;
    for (const auto& r : job.block("Soil force", kLast).rows) {
      const double u = kF * std::sinh(a * r[0]) / (kEA * a * std::cosh(a * kLength));
      if (c.level()) {
        EXPECT_NEAR(r[1], -kKa * u, 2e-3 * kKa * u + settled) << "s = " << r[0];
      }
      axial.push_back(r[1]);
      vertical.push_back(r[3]);
    }
    axial_after_pull.push_back(axial);
    vertical_after_pull.push_back(vertical);
  }
  ASSERT_EQ(axial_after_pull.size(), 2U);
  ASSERT_EQ(axial_after_pull[0].size(), axial_after_pull[1].size());
  for (std::size_t i = 0; i < axial_after_pull[0].size(); ++i) {
    // The blocks hold seven digits.
    if (c.level()) {
      EXPECT_NEAR(axial_after_pull[0][i], axial_after_pull[1][i],
                  2e-6 * std::abs(axial_after_pull[1][i]) + settled)
          << "axial, point " << i + 1;
    }
    // The axial forces that the sloping bottom leaves differ between the two
    // runs, and at the curled ends they bend the pipe differently.
    const std::size_t e = i / kPoints, p = i % kPoints;
    if (!c.level() && !mid_pipe(h * (static_cast<double>(e) + (p + 0.5) / kPoints))) continue;
    EXPECT_NEAR(vertical_after_pull[0][i], vertical_after_pull[1][i], 1e-5 * ws)
        << "vertical, point " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Soils, FrictionFromTheStart,
    ::testing::Values(
        FrictionSoil{"Coulomb", "COUL  100.0  100.0  200.0  0.7  0.7  0", "-99.8001", 0.0, 0.0},
        FrictionSoil{"SandInLevelTrench",
                     "SAND  DENS\nSTIM  0  100.0  100.0  200.0  10.0  15000.0\n"
                     "TREN  2  0.0  1.0  1.0\n  0.0    0.08  1.0\n  100.0  0.08  1.0",
                     "-99.8801", 0.08, 0.08},
        FrictionSoil{"SandInSlopingTrench",
                     "SAND  DENS\nSTIM  0  100.0  100.0  200.0  10.0  15000.0\n"
                     "TREN  2  0.0  1.0  1.0\n  0.0    0.02  1.0\n  100.0  0.10  1.0",
                     "-99.9001", 0.02, 0.10}),
    [](const ::testing::TestParamInfo<FrictionSoil>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tendra::test::soil_contact_runs_test
