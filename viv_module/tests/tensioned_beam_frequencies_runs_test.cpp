// The natural frequencies of a tensioned beam through whole runs of kavrin,
// losteg and then murval (eigenvalue analysis) and peltos: the example riser
// made neutrally buoyant (uniform tension), stiff in bending and axially,
// without drag or added mass, pinned at both ends with its top clamped
// against rotation in the in-line plane only, so that the cross-flow modes
// are those of the pinned-pinned beam and each in-line twin lies between two
// of them. Both programs against the closed form
//   f_n = n / (2 L) sqrt(T / m) sqrt(1 + (n pi)^2 EI / (T L^2)).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::tensioned_beam_frequencies_runs_test {
namespace {

using viv_statics::edited;
using viv_statics::example;
using viv_statics::lines_of;
using viv_statics::PeltosJob;
using viv_statics::read_text;
using viv_statics::run_program;
using viv_statics::Statics;

// 40 beams; the stressfree line is 1/256 m short (every length exact in
// single precision), which gives a strain of 1.3e-5: the tension acts on
// lengths that stretching does not change.
constexpr double kLength = 290.0, kStressfree = 290.0 - 1.0 / 256.0;
constexpr double kEA = 5.0e7, kEI = 4.4e5, kMass = 1.025 * 0.0707;

std::string beam_model() {
  return edited(example("viv_riser.inp"),
                {{"  0.0            0.0  -10.3    0.0       0.0  -10.0",
                  "  0.0            0.0  -10.00390625 0.0     0.0  -10.0"},
                 {"  2      0     1   1   1   0    0    0    GLOBAL  NO",
                  "  2      0     1   1   1   0    1    0    GLOBAL  NO"},
                 {"15     145.0\n  1      0      0      15     144.7",
                  "20     145.0\n  1      0      0      20     144.99609375"},
                 {"  0.140    0.0707", "  0.0724675 0.0707"},
                 {"  5.0E5\n", "  5.0E7\n"},
                 {"  4.0E3\n", "  4.4E5\n"},
                 {"  3.0E3\n", "  3.0E5\n"},
                 {"  0.0  1.0  0.0  1.0  0.0     0.0     2      0.30",
                  "  0.0  0.0  0.0  0.0  0.0     0.0     2      0.30"}});
}

const Statics& beam_statics() {
  static const Statics s(beam_model(), example("viv_riser_static.inp"));
  return s;
}

// Frequency (Hz) of cross-flow mode n of the pinned-pinned beam.
double closed_form_hz(int n) {
  const double T = kEA * (kLength - kStressfree) / kStressfree;
  const double m = kMass * kStressfree / kLength;
  const double k = n * std::numbers::pi / kLength;
  return n / (2.0 * kLength) * std::sqrt(T / m) * std::sqrt(1.0 + k * k * kEI / T);
}

// Column `col` (from 0) of the `rows` number rows that follow the line
// starting with `heading`, `skip` lines below it; each row starts with the
// mode number.
std::vector<double> table_column(const std::vector<std::string>& print, const std::string& heading,
                                 std::size_t skip, int rows, int col) {
  std::vector<double> out;
  for (std::size_t k = 0; k < print.size(); ++k) {
    if (print[k].rfind(heading, 0) != 0) continue;
    for (std::size_t r = k + skip; r < print.size() && static_cast<int>(out.size()) < rows; ++r) {
      std::istringstream in(print[r]);
      int number = 0;
      std::vector<double> v(4, 0.0);
      if (!(in >> number >> v[0] >> v[1] >> v[2] >> v[3])) break;
      out.push_back(v[static_cast<std::size_t>(col)]);
    }
    break;
  }
  return out;
}

// Cross-flow modes are the odd rows; each in-line (pinned-clamped) mode lies
// between its cross-flow twin and the next one.
void expect_closed_form(const std::vector<double>& hz, const char* program) {
  ASSERT_EQ(hz.size(), 12U) << program;
  for (int n = 1; n <= 6; ++n) {
    const double got = hz[static_cast<std::size_t>(2 * n - 2)];
    EXPECT_NEAR(got / closed_form_hz(n), 1.0, 2e-4) << program << " mode " << n;
    EXPECT_GT(hz[static_cast<std::size_t>(2 * n - 1)], got) << program << " mode " << n;
    if (n < 6) {
      EXPECT_LT(hz[static_cast<std::size_t>(2 * n - 1)], closed_form_hz(n + 1));
    }
  }
}

TEST(TensionedBeamFrequencies, MurvalsEigenAnalysisMatchesTheClosedFormTo2e4) {
  const Statics& s = beam_statics();
  ASSERT_TRUE(s.ran()) << s.report();
  const std::string input =
      "MURVAL CONTROL INFORMATION 3.6\nEigenvalue analysis\nTensioned beam\nTest\n"
      "  ANAL    EIGE   VIVRIS  SHEAR  STAT01  NOIRR   EIG001\n"
      "FREE VIBRATION OPTIONS\n  12  12\n  1.0E-10   0.0   0.0   1   5   0   0.0   60\n"
      "EIGENVALUE PRINT OPTIONS\n  12  1  0\nEND\n";
  std::ofstream(s.folder().path("eigen.inp"), std::ios::binary) << input;
  const int code = run_program(s.folder(), TENDRA_MURVAL_EXE,
                               {"eigen.inp", "eig.prt", "model.db", "sys.db", "eig_dmp.db",
                                "eig_irr.ffi", "eig_dyn.ffi", "eig.raf"},
                               "murval.txt");
  ASSERT_EQ(code, 0) << read_text(s.folder().path("murval.txt"));
  const std::vector<std::string> print = lines_of(read_text(s.folder().path("eig.prt")));
  std::vector<double> hz = table_column(print, "   EIGENVALUE    EIGEN", 3, 12, 1);
  for (double& w : hz) w /= 2.0 * std::numbers::pi;
  expect_closed_form(hz, "murval");
}

TEST(TensionedBeamFrequencies, PeltosEigenAnalysisMatchesTheClosedFormTo2e4) {
  const Statics& s = beam_statics();
  ASSERT_TRUE(s.ran()) << s.report();
  const std::string input =
      edited(example("viv_riser_viv.inp"),
             {{"30 30\n", "12 12\n"},
              {"1.0E-6 1.0E-6 1.0E-6 2 10 0 0.0 60\n",
               "1.0E-10 1.0E-6 1.0E-6 2 10 0 0.0 60\nEIGENVALUE PRINT OPTIONS\n12 4\n"}});
  const PeltosJob job(input, s.system());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  expect_closed_form(table_column(job.print(), "   EIGENVALUE      EIGEN", 4, 12, 1), "peltos");
}

}  // namespace
}  // namespace tendra::test::tensioned_beam_frequencies_runs_test
