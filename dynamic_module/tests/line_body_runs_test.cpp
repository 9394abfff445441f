// Clump weights on a line through kavrin, losteg and murval, each a process
// of its own. On the vertical tether of the fixtures (a 5 Mg, 2 m3 clump at
// mid-line) the static tension jumps across the clump by its weight in
// water, and calm nonlinear and linear time-domain runs hold that static
// state: the clump's weight and buoyancy act in every time step. On the
// taut string with a clump at mid-span the lowest eigenvalues follow the
// closed form of a string with a central mass, in each transverse plane
// with the clump's own added mass there, and a harmonic force on the clump
// settles in both time-domain analyses to the closed-form forced response,
// which the clump's mass and added mass set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::line_body_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.81, kRho = 1.025;  // the fixtures' gravity and water density

// The tether's clump (5 Mg, 2 m3) in water, and the tension of the line
// without it (20 kN: 0.1 m on 100 m at EA 2E4 kN).
constexpr double kClumpWeight = (5.0 - 2.0 * kRho) * kG;
constexpr double kTetherTension = 20.0;
constexpr int kTetherElements = 20, kTetherBelow = 10;  // elements below the clump

// The string with the clump: stretched length, tension and transverse mass
// per metre of the line as in taut_string.inp; the clump's mass and its
// added masses across the string (global y and z).
constexpr double kLength = 100.1, kTension = 20.0;
const double kMass = (0.040 + 0.8 * 0.010) * 100.0 / kLength + kRho * kPi * 0.2 * 0.2 / 4.0;
constexpr double kClumpMass = 5.0, kAddedY = 2.0, kAddedZ = 3.0;
constexpr int kClumpNode = 21;

constexpr int kStaticDisplacements = 39, kStaticCoordinates = 40, kVelocities = 146;
constexpr int kDisplacements = 147, kElementResults = 157, kResultWords = 20;

std::string fixture(const std::string& leaf) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_read_file(path);
}

// kavrin and losteg on a model and a static input in a folder of their
// own; murval runs in the same folder.
class BodyJob {
 public:
  BodyJob(const std::string& model, const std::string& statics) : dir_("body_job") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    statics_ = murval_run_statics(dir_);
  }
  int statics_exit() const { return statics_; }
  // A murval run on `input` with its print file <name>.prt.
  int run(const std::string& name, const std::string& input) {
    std::ofstream(dir_.path(name + ".inp"), std::ios::binary) << input;
    return murval_run_named(dir_, name);
  }
  std::vector<double> dumped(const std::string& name, int n) const {
    return murval_dumped_array(dir_.path(name + "_dmp.db"), n);
  }
  std::vector<std::string> lines(const std::string& leaf) const {
    return murval_lines_of(murval_read_file(dir_.path(leaf)));
  }

 private:
  TempDir dir_;
  int statics_ = -1;
};

BodyJob& tether() {
  static BodyJob job(fixture("clump_tether.inp"), fixture("clump_tether_static.inp"));
  return job;
}

// The string with the clump, its second support on a motionless vessel as
// the regular-wave analysis wants it.
BodyJob& clump_string() {
  static BodyJob job(murval_edited(fixture("clump_string.inp"),
                                   {{"  2      1     2       0     0       0     0",
                                     "  2      1     2       1     0       0     0"},
                                    {"  2      0     1   1   1   0    0    0    GLOBAL  NO",
                                     "  2      1     1   1   1   0    0    0    GLOBAL  NO"},
                                    {"  100.0          0.0  -100.0   100.1     0.0  -100.0\n",
                                     "  100.0          0.0  -100.0   100.1     0.0  -100.0\n"
                                     "  1  NONE  100.1  0.0  -100.0  0.0\n"}}),
                     murval_edited(fixture("taut_string_static.inp"), {}));
  return job;
}

// Column 2 of the last key-results block whose title begins with `title`.
std::vector<double> key_column(const std::vector<std::string>& kvx, const std::string& title) {
  std::vector<double> values;
  bool inside = false;
  for (const std::string& l : kvx) {
    if (l.rfind("MATRIX", 0) == 0) {
      inside = l.find(title) != std::string::npos;
      if (inside) values.clear();
      continue;
    }
    if (!inside || l.size() < 7 || (l.rfind("VALUES", 0) != 0 && l[0] != ' ')) continue;
    std::istringstream in(l.substr(6));
    double a = 0.0, b = 0.0;
    if (in >> a >> b) values.push_back(b);
  }
  return values;
}

// The axial force of each element in the element results of a dump.
std::vector<double> axial_forces(const std::vector<double>& results) {
  std::vector<double> forces;
  for (std::size_t k = 0; k < results.size(); k += kResultWords) forces.push_back(results[k]);
  return forces;
}

// Axial forces of the tether: constant along each segment, jumping by the
// clump's weight in water across it.
void expect_tether_forces(const std::vector<double>& t, const std::string& what) {
  ASSERT_EQ(t.size(), static_cast<std::size_t>(kTetherElements)) << what;
  for (int e = 1; e < kTetherElements; ++e) {
    if (e == kTetherBelow) continue;
    EXPECT_NEAR(t[e], t[e - 1], 1e-6 * kTetherTension) << what << ", element " << e + 1;
  }
  const double below = t[kTetherBelow - 1], above = t[kTetherBelow];
  EXPECT_NEAR(above - below, kClumpWeight, 1e-4 * kClumpWeight) << what;
  // The two halves stretch by the supports' 0.1 m together: their tensions
  // sum to twice the tension without the clump.
  EXPECT_NEAR(above + below, 2.0 * kTetherTension, 1e-4 * kTetherTension) << what;
}

// A murval run of `periods` periods of 40 steps of a motionless vessel's
// period, by the method itdmet (1 linear, 2 nonlinear), with
// mass-proportional damping A1 and the dynamic nodal forces `forces`.
std::string regular_input(const std::string& riser, int itdmet, int periods, double period,
                          double A1, const std::vector<std::string>& forces = {}) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nLine with a clump\nCalm water\nAnalysis run\n"
     << "  ANAL    REGU   " << riser << "  CALM   STAT01  NOIRR   NOD001\n"
     << "REGULAR WAVE ANALYSIS\n  " << periods << "  40  0  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  " << period
     << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  0  0  0\n"
     << "TIME DOMAIN PROCEDURE\n  " << itdmet << "  1  0  0  0  0\n"
     << "  4.0  0.5  1.0  " << A1 << "  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n";
  if (itdmet == 2) in << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n";
  if (!forces.empty()) {
    in << "DYNAMIC NODAL FORCES\n  " << forces.size() << "  NOFILE\n";
    for (const std::string& f : forces) in << "  " << f << "\n";
  }
  in << "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
  return in.str();
}

TEST(LineBodies, TheStaticTensionJumpsAcrossAClumpByItsWeightInWater) {
  BodyJob& job = tether();
  ASSERT_EQ(job.statics_exit(), 0);
  const std::vector<double> t = key_column(job.lines("losteg.kvx"), "Static forces, line   1");
  expect_tether_forces(t, "losteg");
}

TEST(LineBodies, CalmTimeStepsHoldTheStaticStateWithTheClump) {
  // 40 steps of 0.25 s without waves or motion: the clump's weight and
  // buoyancy must balance the static tension jump in every step, else the
  // clump moves (by its weight over the tether's stiffness 800 kN/m, 0.036
  // m).
  BodyJob& job = tether();
  ASSERT_EQ(job.statics_exit(), 0);
  for (const int itdmet : {2, 1}) {
    const std::string name = itdmet == 2 ? "calm_nonlinear" : "calm_linear";
    ASSERT_EQ(job.run(name, regular_input("TETHER ", itdmet, 1, 10.0, 0.0)), 0) << name;
    const std::vector<double> u = job.dumped(name, kDisplacements);
    // The nonlinear analysis holds the total displacements, the linear one
    // those from the static state.
    const std::vector<double> u0 =
        itdmet == 2 ? job.dumped(name, kStaticDisplacements) : std::vector<double>(u.size(), 0.0);
    ASSERT_EQ(u.size(), 3U * (kTetherElements + 1)) << name;
    ASSERT_EQ(u0.size(), u.size()) << name;
    for (std::size_t k = 0; k < u.size(); ++k) EXPECT_NEAR(u[k], u0[k], 1e-6) << name << " " << k;
    if (itdmet == 2) expect_tether_forces(axial_forces(job.dumped(name, kElementResults)), name);
  }
}

// Lowest eigenvalue w^2 of a string (tension kTension, mass kMass per
// metre, length kLength) with the mass M at mid-span: each half moves as
// sin(k x), and the mass takes the jump of the two slopes, tan(k L / 2) =
// 2 kMass / (M k), with w = k sqrt(kTension / kMass).
double string_with_central_mass(double M) {
  const double a = kLength / 2.0;
  double lo = 1e-9, hi = kPi / (2.0 * a) * (1.0 - 1e-12);
  for (int i = 0; i < 200; ++i) {
    const double k = 0.5 * (lo + hi);
    (std::tan(k * a) > 2.0 * kMass / (M * k) ? hi : lo) = k;
  }
  const double k = 0.5 * (lo + hi);
  return k * k * kTension / kMass;
}

TEST(LineBodies, TheLowestEigenvaluesFollowTheClumpsMassAndItsAddedMassInEachPlane) {
  BodyJob& job = clump_string();
  ASSERT_EQ(job.statics_exit(), 0);
  const std::string input =
      "MURVAL CONTROL INFORMATION 3.6\nTaut string with a clump\nEigenvalues\nAnalysis run\n"
      "  ANAL    EIGE   STRING  CALM   STAT01  NOIRR   EIG001\n"
      "FREE VIBRATION OPTIONS\n  4  4\n  0.0   0.0   0.0   1   5   0   0.0   30\n"
      "EIGENVALUE PRINT OPTIONS\n  4  2  0\nEND\n";
  ASSERT_EQ(job.run("eigen", input), 0);
  std::vector<double> eigenvalues;
  for (const auto& row : murval_eigenvalue_rows(job.lines("eigen.prt"))) {
    eigenvalues.push_back(row[0]);
  }
  ASSERT_GE(eigenvalues.size(), 2U);
  // The vertical mode carries the clump with its added mass in z, the
  // horizontal one with its added mass in y; without the clump both would
  // be the bare string's (2 pi / 12.7 s)^2.
  EXPECT_NEAR(eigenvalues[0], string_with_central_mass(kClumpMass + kAddedZ),
              3e-4 * eigenvalues[0]);
  EXPECT_NEAR(eigenvalues[1], string_with_central_mass(kClumpMass + kAddedY),
              3e-4 * eigenvalues[1]);
  // Mode 1 moves the clump vertically, mode 2 horizontally.
  const std::vector<std::string> kvx = job.lines("eigen.kvx");
  std::array<std::array<double, 3>, 2> clump{};
  int mode = 0, row = 0;
  for (const std::string& l : kvx) {
    if (l.rfind("MATRIX    Eigenvector no", 0) == 0) {
      ++mode, row = 0;
      continue;
    }
    if (mode < 1 || mode > 2 || (l.rfind("VALUES", 0) != 0 && (l.empty() || l[0] != ' '))) continue;
    if (++row != kClumpNode) continue;
    std::istringstream in(l.substr(6));
    double s = 0.0;
    std::array<double, 3>& d = clump[static_cast<std::size_t>(mode - 1)];
    in >> s >> d[0] >> d[1] >> d[2];
  }
  EXPECT_GT(std::abs(clump[0][2]), 100.0 * std::abs(clump[0][1]));
  EXPECT_GT(std::abs(clump[1][1]), 100.0 * std::abs(clump[1][2]));
}

// Forced response of the string with the clump to F sin(w t) on the clump
// across the string, with mass-proportional damping A1: each half is U
// sin(k x) / sin(k L / 2), k^2 = (kMass w^2 - i A1 kMass w) / kTension, and
// the clump, of mass M, takes F - 2 kTension k cot(k L / 2) U = (-M w^2 + i
// A1 M w) U.
std::complex<double> clump_response(double x, double F, double w, double A1, double M) {
  using C = std::complex<double>;
  const double a = kLength / 2.0;
  const C k = std::sqrt(C(kMass * w * w, -A1 * kMass * w) / kTension);
  const C U = F / (2.0 * kTension * k / std::tan(k * a) - M * w * w + C(0.0, A1 * M * w));
  return U * std::sin(k * std::min(x, kLength - x)) / std::sin(k * a);
}

TEST(LineBodies, AForceOnTheClumpSettlesToTheResponseItsMassAndAddedMassSet) {
  // F = 0.01 kN across the string (global y) with a period of 30 s, below
  // the clump string's first horizontal mode (22.0 s); A1 = 0.1 lets the
  // start-up die out over the 10 periods (by e^-15) and damps the clump's
  // mass as it damps the line's.
  BodyJob& job = clump_string();
  ASSERT_EQ(job.statics_exit(), 0);
  const double F = 0.01, period = 30.0, w = 2.0 * kPi / period, A1 = 0.1;
  std::ostringstream force;
  force << "1  1  " << kClumpNode << "  2  GLOBAL  2  0.0  1.0E5  " << F << "  " << period
        << "  0.0";
  for (const int itdmet : {2, 1}) {
    const std::string name = itdmet == 2 ? "forced_nonlinear" : "forced_linear";
    ASSERT_EQ(job.run(name, regular_input("STRING ", itdmet, 10, period, A1, {force.str()})), 0)
        << name;
    const std::vector<double> x = job.dumped(name, kStaticCoordinates);
    const std::vector<double> u = job.dumped(name, kDisplacements);
    const std::vector<double> v = job.dumped(name, kVelocities);
    const std::vector<double> u0 =
        itdmet == 2 ? job.dumped(name, kStaticDisplacements) : std::vector<double>(u.size(), 0.0);
    ASSERT_EQ(x.size(), 3U * 41U) << name;
    ASSERT_EQ(u.size(), x.size()) << name;
    ASSERT_EQ(v.size(), x.size()) << name;
    ASSERT_EQ(u0.size(), x.size()) << name;
    // At the end time (whole periods) sin(w t) = 0: u = Im U, v / w = Re U.
    const double peak = std::abs(clump_response(kLength / 2.0, F, w, A1, kClumpMass + kAddedY));
    double worst = 0.0;
    for (std::size_t n = 0; n < 41; ++n) {
      const std::complex<double> U = clump_response(x[3 * n], F, w, A1, kClumpMass + kAddedY);
      worst = std::max({worst, std::abs(u[3 * n + 1] - u0[3 * n + 1] - U.imag()),
                        std::abs(v[3 * n + 1] / w - U.real())});
    }
    EXPECT_LT(worst, 0.01 * peak) << name;
  }
}

}  // namespace
}  // namespace tendra::test::line_body_runs_test
