// Nonlinear time steps of stress-strain beams with material memory: a pipe
// stretched beyond yield by the static analysis and partly released, so
// that its wall holds plastic strain, keeps its static equilibrium, its
// axial forces and its committed material states through time steps in
// still water; surged beyond its static peak stretch and back, it ends on
// the closed form of its bilinear wall, and the export of its strains and
// stresses holds the states the run left. The step hands the committed
// states to every formation and commits those of the start of the step
// once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/taut_line_fixture.h"

namespace tendra::test::material_memory_steps_test {
namespace {

constexpr int kElements = 10;
constexpr int kStaticCoordinates = 40, kStaticResults = 41, kCoordinates = 138,
              kElementResults = 157, kWorkingStates = 377, kCommittedStates = 378;
// The wall of the fixture: E, yield stress and plastic gradient of its
// bilinear curve, outer diameter 0.3, thickness 0.02; stretch-free length.
constexpr double kE = 2.1e8, kYield = 4.2e5, kGradient = 2.1e5, kL0 = 100.0;
constexpr double kDo = 0.3, kDi = 0.3 - 2.0 * 0.02;
const double kWallArea = 0.25 * 3.14159265358979323846 * (kDo * kDo - kDi * kDi);

// The element's strain measure: the elongation over the current length.
double strain(double length) { return (length - kL0) / length; }

// Stress of the bilinear curve on monotonic loading.
double backbone(double eps) {
  const double ey = kYield / kE;
  return eps <= ey ? kE * eps : kYield + kGradient * (eps - ey);
}
// The static analysis' fixtures, next to this folder's.
std::string static_fixture_text(const std::string& leaf) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR "/../../../static_module/tests/fixtures/";
  path += leaf;
  return murval_read_file(path);
}

// kavrin and losteg on the pipe of stress-strain beams: stretched by 0.5 m
// (strain 0.005, beyond the yield strain 0.002) and let go by 0.05 m, both
// with material memory; then one murval run.
class PipeJob {
 public:
  // `steps` steps over one period of the vessel's surge of amplitude
  // `surge` (R0 sin(wt)), 0.1 s each; with `export_stresses` the curvatures
  // of all elements stored and exported at every step, and with them the
  // strains and stresses of the wall.
  PipeJob(int steps, double surge, bool export_stresses = false) : dir_("memory_job") {
    const std::string model =
        murval_edited(static_fixture_text("crs0_pipe.inp"), {{"@YIELD", "4.2E5"}});
    const std::string statics = murval_edited(static_fixture_text("crs0_pipe_static.inp"),
                                              {{"@GROUPMEMO\n", "MEMO\n"},
                                               {"  @VARMEMO", "  MEMO"},
                                               {"@DX", "-0.05"}});
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    statics_ok_ =
        murval_run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                           "kavrin.txt") == 0 &&
        murval_run_program(dir_, TENDRA_LOSTEG_EXE,
                           {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"},
                           "losteg.txt") == 0;
    if (!statics_ok_) return;
    std::ostringstream in;
    in << "MURVAL CONTROL INFORMATION 3.6\nStress-strain pipe\nMaterial memory\nAnalysis run\n"
       << "  ANAL    REGU   PIPE0  CALM   STAT01  NOIRR   MEM001\n"
       << "REGULAR WAVE ANALYSIS\n  1  " << steps << "  0  2\n"
       << "REGULAR VESSEL MOTION\n  " << surge << "  0.0  0.0  0.0  0.0  0.0  " << 0.1 * steps
       << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
       << "REGWAV PRINT OPTIONS\n  0  0  0\n"
       << "TIME DOMAIN PROCEDURE\n  2  1  0  0  " << (export_stresses ? 1 : 0) << "  0\n"
       << "  4.0  0.5  1.0  0.0  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
       << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
       << (export_stresses ? "CURVATURE RESPONSE STORAGE\n  1  1  1  pipe_cur\n  1  1  ALL\n" : "")
       << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << in.str();
    exit_ = murval_run_program(dir_, TENDRA_MURVAL_EXE,
                               {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                               "job.txt");
  }
  bool statics_ok() const { return statics_ok_; }
  int exit_code() const { return exit_; }
  std::string report() const {
    return murval_read_file(dir_.path("job.txt")) + murval_read_file(dir_.path("job.prt"));
  }
  std::vector<double> dumped(int n) const { return murval_dumped_array(dir_.path("job_dmp.db"), n); }
  std::string path(const std::string& leaf) const { return dir_.path(leaf); }
  // Array n of doubles as losteg left it on the system file.
  std::vector<double> static_doubles(int n) const {
    const std::vector<std::int32_t> words = murval_system_array(dir_.path("sys.db"), n);
    std::vector<double> v(words.size() / 2);
    std::memcpy(v.data(), words.data(), v.size() * sizeof(double));
    return v;
  }

 private:
  TempDir dir_;
  bool statics_ok_ = false;
  int exit_ = -1;
};

std::vector<double> axial_forces(const std::vector<double>& results) {
  std::vector<double> n;
  const std::size_t per = results.size() / kElements;
  for (std::size_t e = 0; per > 0 && e < kElements; ++e) n.push_back(results[per * e]);
  return n;
}

double largest_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0.0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    d = std::max(d, std::abs(a[i] - b[i]));
  }
  return d;
}

TEST(MaterialMemorySteps, APlasticPipeInStillWaterStaysAtItsStaticEquilibrium) {
  const PipeJob job(5, 0.0);
  ASSERT_TRUE(job.statics_ok());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<double> x = job.dumped(kCoordinates), x0 = job.dumped(kStaticCoordinates);
  ASSERT_EQ(x.size(), 3U * (kElements + 1));
  ASSERT_EQ(x0.size(), x.size());
  EXPECT_LT(largest_difference(x, x0), 1e-9);
  const std::vector<double> N = axial_forces(job.dumped(kElementResults));
  const std::vector<double> N0 = axial_forces(job.dumped(kStaticResults));
  ASSERT_EQ(N.size(), static_cast<std::size_t>(kElements));
  ASSERT_EQ(N0.size(), N.size());
  for (int e = 0; e < kElements; ++e) {
    EXPECT_NEAR(N[e], N0[e], 1e-6 * std::abs(N0[e])) << "element " << e + 1;
  }
  // The committed states are those of the static analysis' last formation
  // (the working states it left on the system file): plastic strain kept.
  const std::vector<double> s = job.dumped(kCommittedStates);
  const std::vector<double> s0 = job.static_doubles(kWorkingStates);
  ASSERT_EQ(s.size(), s0.size());
  ASSERT_FALSE(s.empty());
  for (std::size_t i = 0; i < s.size(); ++i) {
    EXPECT_NEAR(s[i], s0[i], 1e-9 * (1.0 + std::abs(s0[i]))) << "state value " << i + 1;
  }
}

// A quarter period of surge stretches the pipe beyond its static peak: the
// wall yields on along its curve, then the rest of the period releases it
// elastically back to the static length. The massless pipe above the water
// follows the vessel quasi-statically, so the closed form of the bilinear
// wall holds at the end.
TEST(MaterialMemorySteps, ASurgeBeyondThePeakStretchYieldsOnceAndReleasesElastically) {
  constexpr double kSurge = 0.08;
  const PipeJob job(40, kSurge);
  ASSERT_TRUE(job.statics_ok());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<double> x = job.dumped(kCoordinates), x0 = job.dumped(kStaticCoordinates);
  ASSERT_EQ(x.size(), 3U * (kElements + 1));
  ASSERT_EQ(x0.size(), x.size());
  const double length = x[3 * kElements], static_length = x0[3 * kElements];
  EXPECT_NEAR(length, static_length, 1e-6);
  // The static analysis stretched the pipe to 0.5 m, the surge goes beyond.
  const double peak = strain(static_length + kSurge);
  ASSERT_GT(static_length + kSurge, kL0 + 0.5);
  const double stress = backbone(peak) - kE * (peak - strain(length));
  const std::vector<double> N = axial_forces(job.dumped(kElementResults));
  const std::vector<double> N0 = axial_forces(job.dumped(kStaticResults));
  ASSERT_EQ(N.size(), static_cast<std::size_t>(kElements));
  ASSERT_EQ(N0.size(), N.size());
  for (int e = 0; e < kElements; ++e) {
    EXPECT_NEAR(N[e], stress * kWallArea, 1e-4 * stress * kWallArea) << "element " << e + 1;
    // Memory: the pipe is back at its static length, not at its force.
    EXPECT_LT(N[e], 0.9 * N0[e]) << "element " << e + 1;
  }
}

// The surged pipe with its curvatures exported at every step: the record
// of the strains and stresses of the last step holds, for every element,
// the first six values (axial, hoop and torsional strain and stress) of
// the wall points 1, 5, 9 and 13 of its 16 at its first Gauss point, as the
// run left the working states, whose element positions the static
// analysis laid out.
TEST(MaterialMemorySteps, TheStressExportHoldsTheStatesOfEachStoredStep) {
  constexpr int kSteps = 10, kWallPoints = 16, kUsed = 4;
  const PipeJob job(kSteps, 0.08, true);
  ASSERT_TRUE(job.statics_ok());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<std::string> records =
      murval_lines_of(murval_read_file(job.path("sselres.asc")));
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kSteps));
  std::istringstream last(records.back());
  std::vector<double> v;
  for (double x; last >> x;) v.push_back(x);
  ASSERT_EQ(v.size(), 1U + kElements * kUsed * 6U);
  EXPECT_DOUBLE_EQ(v[0], static_cast<double>(static_cast<float>(0.1 * kSteps)));
  const std::vector<double> states = job.dumped(kWorkingStates);
  const std::vector<std::int32_t> first = murval_system_array(job.path("sys.db"), 375);
  ASSERT_EQ(first.size(), 2U * kElements);
  double largest = 0.0;
  for (int e = 0; e < kElements; ++e) {
    const std::size_t at = static_cast<std::size_t>(first[2 * static_cast<std::size_t>(e)] - 1);
    ASSERT_LE(at + 25 * kWallPoints, states.size()) << "element " << e + 1;
    for (int i = 0; i < kUsed; ++i) {
      for (int j = 0; j < 6; ++j) {
        const double want = states[at + 25 * static_cast<std::size_t>(i * kWallPoints / kUsed) +
                                   static_cast<std::size_t>(j)];
        const double got = v[1 + static_cast<std::size_t>(24 * e + 6 * i + j)];
        EXPECT_EQ(static_cast<float>(got), static_cast<float>(want))
            << "element " << e + 1 << " point " << 1 + i * kWallPoints / kUsed << " value "
            << j + 1;
        largest = std::max(largest, std::abs(want));
      }
    }
  }
  EXPECT_GT(largest, 0.5 * kYield);  // the stretched wall's stress
}

// A string of bars with a state pair but no stress-strain beam: the pair
// moves by the step's copies alone. Working states W, committed states C.
constexpr double kWorking = -7.0, kCommitted = 3.0;
void add_state_pair(TautLine& s, bool with_committed) {
  const ArrayViews v(s.wa.words());
  int adr = 0, ierr = 0;
  DEFAL1(s.wa.words(), 375, 2 * kElements, 1, adr, 0, ierr);
  for (const int n : {376, 377, 378}) {
    if (n == 378 && !with_committed) continue;
    DEFAL1(s.wa.words(), n, 50, 2, adr, 0, ierr);
  }
  ASSERT_EQ(ierr, 0);
  std::fill(s.ints(375).begin(), s.ints(375).end(), 0);
  std::fill(s.dbl(377).begin(), s.dbl(377).end(), kWorking);
  if (with_committed) std::fill(s.dbl(378).begin(), s.dbl(378).end(), kCommitted);
  s.ints(15)[94] = 1;
}

TEST(MaterialMemorySteps, AStepFormsFromTheCommittedStatesAndTheFinalPassCommitsNothing) {
  constexpr int kUnit = 71;
  TautLine plain(TautLineData{});
  ASSERT_TRUE(plain.ok);
  plain.move_top(0.05, 0.0, 0.0);
  plain.ctl[32] = 1;  // accept the last iterate
  struct Case {
    int K, iterations;
    double working, committed;
  };
  // A step: every formation starts from the committed states; the final
  // pass (K = 0) forms at the working ones and copies nothing.
  for (const Case& c : {Case{3, 2, kCommitted, kCommitted}, Case{1, 3, kCommitted, kCommitted},
                        Case{0, 0, kWorking, kCommitted}}) {
    SCOPED_TRACE(c.K);
    TautLine without(plain), with(plain);
    add_state_pair(with, true);
    UnitCapture quiet(kUnit);
    const auto a = without.step(1, 0.05, c.K, c.iterations, 1.0e-9F, kUnit);
    const auto b = with.step(1, 0.05, c.K, c.iterations, 1.0e-9F, kUnit);
    ASSERT_EQ(b.ierr, 0);
    EXPECT_EQ(a.ierr, b.ierr);
    EXPECT_EQ(a.iter, b.iter);
    for (const double w : with.dbl(377)) ASSERT_EQ(w, c.working);
    for (const double m : with.dbl(378)) ASSERT_EQ(m, c.committed);
    for (std::size_t i = 0; i < without.dbl(147).size(); ++i) {
      ASSERT_EQ(with.dbl(147)[i], without.dbl(147)[i]);
    }
  }
  // Without the committed states the step is refused.
  TautLine short_one(plain);
  add_state_pair(short_one, false);
  UnitCapture out(kUnit);
  EXPECT_EQ(short_one.step(1, 0.05, 2, 1, 1.0e-9F, kUnit).ierr, -1);
  const auto lines = out.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      " *** NONDY1: material state array  378 is not in core"),
            lines.end());
}

}  // namespace
}  // namespace tendra::test::material_memory_steps_test
