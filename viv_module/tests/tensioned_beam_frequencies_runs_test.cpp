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
#include "viv_module/tests/tensioned_beam.h"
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

const Statics& beam_statics() {
  static const Statics s(tensioned_beam::model(), example("viv_riser_static.inp"));
  return s;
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
    EXPECT_NEAR(got / tensioned_beam::natural_hz(n), 1.0, 2e-4) << program << " mode " << n;
    EXPECT_GT(hz[static_cast<std::size_t>(2 * n - 1)], got) << program << " mode " << n;
    if (n < 6) {
      EXPECT_LT(hz[static_cast<std::size_t>(2 * n - 1)], tensioned_beam::natural_hz(n + 1));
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
