// Runs of the static analysis (kavrin then losteg) of the pipe of
// soil_pipe.inp laid on BRONDELA clay: the weight, applied in ten steps,
// presses the pipe into the soil until the clay's vertical capacity carries
// it, su(x) N(x) D = ws, x the penetration of the pipe's underside in
// diameters, N the smaller of the empirical and the plasticity capacity and
// su the shear strength at the contact level. The relation is solved here
// from the model's formulas; the plastic penetration that the pipe leaves
// as its trench, the penetration from which the elastic unloading with the
// unloaded state's stiffness gives back the capacity, is found the same way.
// A loose clay of the strength word under the light pipe sits on the
// empirical curve; a clay of given data with a strength gradient, a smaller
// largest modulus and a larger linear range, under a heavier pipe, on the
// plasticity curve; an over-consolidated clay on the empirical curve again,
// its modulus set by the over-consolidation ratio and the plasticity index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "static_module/tests/brondela_clay.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test::brondela_soil_runs_test {
namespace {

// The pipe of soil_pipe.inp: seabed level, outer diameter (brondela_clay.h),
// external area per length, water density, gravity, length, elements, soil
// points per element.
constexpr double kZbot = -100.0, kArea = 0.12566371, kRho = 1.025, kG = 9.81;
constexpr double kLength = 100.0;
constexpr int kElements = 20, kPoints = 3;
using namespace brondela_clay;

struct SoilCase {
  const char* name;
  const char* soil;  // the soil lines of the model
  double mass;       // mass per length of the pipe
  Clay clay;
  bool plastic_curve;  // the plasticity capacity is the smaller at the embedment
};
void PrintTo(const SoilCase& c, std::ostream* os) { *os << c.name; }

class PipeOnBrondelaClay : public ::testing::TestWithParam<SoilCase> {};

TEST_P(PipeOnBrondelaClay, WeightCarriedAtTheCapacityEmbedment) {
  const SoilCase& c = GetParam();
  const double ws = (c.mass - kRho * kArea) * kG;
  const double x = embedment(c.clay, ws, kRho * kG), xp = plastic(c.clay, x, kRho * kG);
  EXPECT_EQ(plasticity(c.clay, x) < empirical(c.clay, x, kRho * kG), c.plastic_curve) << x;
  char mass[40];
  std::snprintf(mass, sizeof mass, "  %.2f    0.12566371", c.mass);
  // A bending stiffness of 100 (not 1.0E4) keeps the ends' overhang from
  // the middle of the pipe on the soft tangent of the capacity curve.
  std::string model = static_fixture("soil_pipe.inp");
  model = replaced(model, "COUL  100.0  100.0  200.0  0.7  0.7  0", c.soil);
  model = replaced(model, "  0.25    0.12566371", mass);
  model = replaced(model, "  1.0E6\n  1.0E4\n", "  1.0E6\n  1.0E2\n");
  const ProgramJob job(model, static_fixture("soil_pipe_static.inp"));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  for (const std::string& l : lines_of(job.text("terminal.txt"))) {
    EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
  }
  const std::vector<Block> blocks = parse_kurvex(lines_of(job.text("job.kvx")));
  const auto block = [&](std::string_view title) {
    const std::string name = std::string(title) + ", line   1 / step   10";
    for (const Block& b : blocks) {
      if (b.matrix == name) return b;
    }
    ADD_FAILURE() << "no block " << name;
    return Block{};
  };
  const Block force = block("Soil force"), trench = block("Trench values");
  const Block displacement = block("Seafloor displacements");
  ASSERT_EQ(force.rows.size(), static_cast<std::size_t>(kElements * kPoints));
  ASSERT_EQ(trench.rows.size(), force.rows.size());
  ASSERT_EQ(displacement.rows.size(), force.rows.size());
  // The points in the middle fifth of the pipe, which its bent ends no
  // longer reach.
  const auto middle = [](double s) { return s > 0.4 * kLength && s < 0.6 * kLength; };
  int points = 0;
  double total = 0.0;
  for (std::size_t i = 0; i < force.rows.size(); ++i) {
    const double s = force.rows[i][0];
    total += force.rows[i][3] * kLength / (kElements * kPoints);
    if (!middle(s)) continue;
    ++points;
    EXPECT_NEAR(force.rows[i][3], ws, 1e-5 * ws) << s;
    // The trench bottom is the plastic penetration; the point lies below it
    // by the elastic part.
    EXPECT_NEAR(trench.rows[i][2], xp * kD, 1e-6) << s;
    EXPECT_EQ(trench.rows[i][1], 0.0) << s;
    EXPECT_NEAR(trench.rows[i][2] - displacement.rows[i][3], x * kD, 1e-6) << s;
  }
  EXPECT_EQ(points, 12);
  // Only the soil holds the pipe up.
  EXPECT_NEAR(total, ws * kLength, 1e-5 * ws * kLength);
  for (const auto& r : block("Static XZ configuration").rows) {
    if (!middle(r[0])) continue;
    EXPECT_NEAR(r[1], kZbot + kD / 2 - x * kD, 1e-5) << "x = " << r[0];
  }
}

// The loose clay's data with a strength gradient, a smaller largest modulus
// and a larger linear range.
constexpr Clay kGiven{4.0, 2.0, 6.0, 0.40, 1.5, 30.0, 2.0, 0.02, 2.0, 2000.0, 1.69E+06, 0.3};
// An over-consolidated clay, whose plasticity index sets the exponent of the
// over-consolidation ratio in the modulus, below the largest modulus.
constexpr Clay kOverConsolidated{8.0, 0.0, 7.0, 0.45, 1.2, 45.0, 3.0,
                                 0.01, 2.0, 15000.0, 1.69E+06, 0.3};

INSTANTIATE_TEST_SUITE_P(
    Clays, PipeOnBrondelaClay,
    ::testing::Values(
        SoilCase{"LooseClayEmpiricalCurve", "BRON  LOOS", 0.25, kLoose, false},
        // Plasticity index 0.3 is taken as 30 per cent.
        SoilCase{"GivenClayPlasticityCurve",
                 "BRON  4.0  6.0  2.0  0.40  1.5  0.3  2.0  0.2  0.2  2.5\n"
                 "STIM  1  100.0  100.0  200.0  10.0  2000.0\n"
                 "SOPT  1  0  0  0.001  0.02  1  3  0",
                 0.90, kGiven, true},
        SoilCase{"OverConsolidatedClayEmpiricalCurve",
                 "BRON  8.0  7.0  0.0  0.45  1.2  0.45  3.0  0.2  0.2  2.5", 0.50,
                 kOverConsolidated, false}),
    [](const ::testing::TestParamInfo<SoilCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tendra::test::brondela_soil_runs_test
