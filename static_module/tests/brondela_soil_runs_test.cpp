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
// plasticity curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test::brondela_soil_runs_test {
namespace {

// The pipe of soil_pipe.inp: seabed level, outer diameter, external area per
// length, water density, gravity, length, elements, soil points per element.
constexpr double kZbot = -100.0, kD = 0.4, kArea = 0.12566371, kRho = 1.025, kG = 9.81;
constexpr double kLength = 100.0, kPi = 3.14159265358979;
constexpr int kElements = 20, kPoints = 3, kSteps = 10;

// The clay as the soil model reads it: strength at the seabed and its
// gradient, submerged unit weight, Poisson's ratio, void ratio, plasticity
// index, over-consolidation ratio, the penetration of the linear range of
// the plasticity capacity, the factor on its secant stiffness, the largest
// modulus, the soil constant of the modulus and the interface roughness.
struct Clay {
  double su0, sug, ws, nu, es, ipx, ocr, z0, pr, kmx, gb, ra;
};

// Strength at the depth x D (capacity) and at the contact level of a pipe
// x D deep (forces): the same value, (x D + 0.0375 D) / 2 below the seabed.
double strength(const Clay& c, double x) { return c.su0 + 0.5 * c.sug * (x * kD + 0.0375 * kD); }

// Bearing factor of a pipe embedded x diameters (x <= 0.5).
double bearing(const Clay& c, double x) {
  const double delta = std::asin(c.ra), beta = std::asin(1.0 - 2.0 * x);
  if (beta >= kPi / 2 - delta / 2) return (2.0 + kPi) * std::cos(beta);
  return std::cos(beta) * (1.0 + delta + 2.0 * beta) + std::cos(delta + beta) +
         2.0 * std::sin(delta / 2) + 2.0 * std::cos(delta / 2) - 2.0 * std::sin(beta);
}

// The empirical capacity at x.
double empirical(const Clay& c, double x) {
  if (x <= 0) return 0.0;
  const double p = std::pow(strength(c, x) / ((c.ws + kRho * kG) * kD), 0.3);
  const double a = x <= 0.5 ? x / 0.091 : x <= 6.0 ? 0.999 * x + 4.995 : 10.989;
  return a / p;
}

// The plasticity capacity at x.
double plasticity(const Clay& c, double x) {
  if (x < 0) return 0.0;
  if (x <= c.z0) return x * bearing(c, c.z0) / c.z0;
  if (x <= 0.5) return bearing(c, x);
  if (x < 6.0) return bearing(c, 0.5) * (1.0 + (x - 0.5) / 5.5);
  return 2.0 * bearing(c, 0.5);
}

double capacity(const Clay& c, double x) { return std::min(empirical(c, x), plasticity(c, x)); }

// Normalised elastic stiffness of the unloading from x.
double elastic(const Clay& c, double x) {
  const double xm = std::min(x, 0.5), b = 2.0 * kD * std::sqrt(xm * (1.0 - xm));
  const double i = c.ipx;
  const double ki = i * (0.009099 + i * (-4.519e-05 + i * (1.713e-07 - 1.293e-09 * i)));
  const double g = 0.88 * std::pow(c.ocr, ki) * (2.97 - c.es) * (2.97 - c.es) / (1.0 + c.es) *
                   std::sqrt(0.75 * c.ws * b * c.gb);
  const double secant = c.pr * capacity(c, c.z0) / c.z0;
  return std::max(std::min(g / (1.0 - c.nu), c.kmx) / (c.su0 + c.sug * x * kD), secant);
}

// The penetration x at which the clay carries the weight ws per length.
double embedment(const Clay& c, double ws) {
  double lo = 0.0, hi = 6.0;
  for (int i = 0; i < 200; ++i) {
    const double x = 0.5 * (lo + hi);
    (strength(c, x) * capacity(c, x) * kD < ws ? lo : hi) = x;
  }
  return 0.5 * (lo + hi);
}

// The plastic penetration left by a pipe at x carrying its capacity:
// xp = x - N(x) / k(xp).
double plastic(const Clay& c, double x) {
  double xp = x;
  for (int i = 0; i < 200; ++i) xp = std::max(x - capacity(c, x) / elastic(c, xp), 0.0);
  return xp;
}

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
  const double x = embedment(c.clay, ws), xp = plastic(c.clay, x);
  EXPECT_EQ(plasticity(c.clay, x) < empirical(c.clay, x), c.plastic_curve) << x;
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

// The clay defaults of the reader: soil constant 1.69E+06, largest modulus
// 15000, linear range 0.01 (the initial penetration ratio), factor 2 on the
// secant stiffness, roughness 0.3, over-consolidation ratio 1.
constexpr Clay kLoose{5.0, 0.0, 4.4, 0.45, 2.0, 60.0, 1.0, 0.01, 2.0, 15000.0, 1.69E+06, 0.3};
constexpr Clay kGiven{4.0, 2.0, 6.0, 0.40, 1.5, 30.0, 2.0, 0.02, 2.0, 2000.0, 1.69E+06, 0.3};

INSTANTIATE_TEST_SUITE_P(
    Clays, PipeOnBrondelaClay,
    ::testing::Values(
        SoilCase{"LooseClayEmpiricalCurve", "BRON  LOOS", 0.25, kLoose, false},
        // Plasticity index 0.3 is taken as 30 per cent.
        SoilCase{"GivenClayPlasticityCurve",
                 "BRON  4.0  6.0  2.0  0.40  1.5  0.3  2.0  0.2  0.2  2.5\n"
                 "STIM  1  100.0  100.0  200.0  10.0  2000.0\n"
                 "SOPT  1  0  0  0.001  0.02  1  3  0",
                 0.90, kGiven, true}),
    [](const ::testing::TestParamInfo<SoilCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tendra::test::brondela_soil_runs_test
