// Runs of the static analysis, kavrin then losteg, of a straight pipe of
// stress-strain beam elements (CRS0 wall of a bilinear curve) stretched
// between an anchor and a vessel support and then partly released by a
// vessel offset: the axial force against the closed form of the wall, with
// and without material memory.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"

namespace tendra::test::stress_strain_pipe_runs_test {
namespace {

// The wall: outer diameter 0.3, thickness 0.02; E and the plastic gradient
// of the fixture's curve; stretch-free length 100.
constexpr double kE = 2.1e8, kGradient = 2.1e5, kL0 = 100.0;
constexpr double kDo = 0.3, kDi = 0.3 - 2.0 * 0.02;
const double kWallArea = 0.25 * 3.14159265358979323846 * (kDo * kDo - kDi * kDi);

// The pipe model with its yield stress, and the static input that stretches
// it by dx and lets it go again, with or without material memory.
std::string pipe_model(const std::string& yield) {
  return replaced(static_fixture("crs0_pipe.inp"), "@YIELD", yield);
}
std::string pipe_statics(bool memory, const std::string& dx) {
  std::string statics = static_fixture("crs0_pipe_static.inp");
  statics = replaced(statics, "@GROUPMEMO\n", memory ? "MEMO\n" : "");
  statics = replaced(statics, "  @VARMEMO", memory ? "  MEMO" : "");
  return replaced(statics, "@DX", dx);
}

class PipeJob : public ProgramJob {
 public:
  PipeJob(const std::string& yield, bool memory, const std::string& dx)
      : ProgramJob(pipe_model(yield), pipe_statics(memory, dx)) {}
  // The pipe's length after step s (the support's x; the anchor is at 0)
  // and the axial force of every element.
  double length(int s) const {
    const std::vector<double> x = column("Static XZ configuration", s, 1);
    return x.empty() ? 0.0 : x.back();
  }
  std::vector<double> forces(int s) const { return column("Static forces", s, 2); }
};

// The element's strain measure: the elongation over the current length.
double strain(double length) { return (length - kL0) / length; }

// Stress of the bilinear curve on monotonic loading.
double backbone(double eps, double yield) {
  const double ey = yield / kE;
  return eps <= ey ? kE * eps : yield + kGradient * (eps - ey);
}

void expect_converged(const PipeJob& job) {
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  EXPECT_EQ(job.text("job.prt").find("THE REQUIRED ACCURACY WAS NOT"), std::string::npos);
  EXPECT_EQ(job.report().find("DYFORM"), std::string::npos) << job.report();
}

void expect_force(const PipeJob& job, int s, double stress, double rel) {
  const std::vector<double> f = job.forces(s);
  ASSERT_EQ(f.size(), 10u) << "step " << s;
  for (std::size_t e = 0; e < f.size(); ++e) {
    EXPECT_NEAR(f[e], stress * kWallArea, rel * std::abs(stress * kWallArea))
        << "element " << e + 1 << ", step " << s;
  }
}

// Far below yield every step is on the elastic line: force = E A strain.
TEST(StressStrainPipe, ElasticWallCarriesEaTimesStrain) {
  const PipeJob job("4.2E7", true, "-0.15");
  expect_converged(job);
  // The key results give the lengths of the inner steps to 7 digits only.
  for (int s = 1; s <= 6; ++s) {
    const double length = job.length(s);
    expect_force(job, s, kE * strain(length), 1e-5 + 5e-5 / (length - kL0));
  }
  EXPECT_NEAR(job.length(5), kL0 + 0.5, 1e-9);
  EXPECT_NEAR(job.length(6), kL0 + 0.35, 1e-9);
}

// Stretched beyond yield (5 per mil, yield strain 2 per mil), then released.
// With memory the release is elastic from the plastic state: the permanent
// strain of the curve at the peak stays. Without memory every formation
// starts from the virgin wall, so a release below the yield strain lands on
// the elastic line with no permanent strain.
TEST(StressStrainPipe, ReleaseAfterYieldWithAndWithoutMemory) {
  constexpr double kYield = 4.2e5;
  struct Case {
    bool memory;
    const char* dx;
  };
  for (const Case c : {Case{true, "-0.15"}, Case{false, "-0.35"}}) {
    SCOPED_TRACE(c.memory ? "memory" : "no memory");
    const PipeJob job("4.2E5", c.memory, c.dx);
    expect_converged(job);
    const double peak = strain(job.length(5)), peak_stress = backbone(peak, kYield);
    ASSERT_GT(peak, 2.0 * kYield / kE);
    expect_force(job, 5, peak_stress, 1e-5);
    const double released = strain(job.length(6));
    if (c.memory) {
      const double permanent = peak - peak_stress / kE;  // about 2.97 per mil
      expect_force(job, 6, kE * (released - permanent), 1e-4);
      // The permanent elongation that the released force implies.
      const std::vector<double> f = job.forces(6);
      ASSERT_FALSE(f.empty());
      const double implied = released - f[0] / (kE * kWallArea);
      EXPECT_NEAR(implied * kL0, permanent * kL0, 1e-5);
    } else {
      ASSERT_LT(released, kYield / kE);
      expect_force(job, 6, kE * released, 1e-5);
    }
  }
}

}  // namespace
}  // namespace tendra::test::stress_strain_pipe_runs_test
