// PELTOS's print options through whole runs of kavrin, losteg and peltos.
// The eigenvalue print options print the first eigenvalues they name, with
// the tensioned beam's closed-form frequencies and periods; the result print
// switches print the tables they name and leave out the others, and the
// printed VIV response amplitudes are those of the response vectors the run
// stores on its VIV result file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"
#include "viv_module/tests/tensioned_beam.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::viv_print_option_runs_test {
namespace {

using viv_statics::edited;
using viv_statics::example;
using viv_statics::PeltosJob;
using viv_statics::rows_after;

bool printed(const std::vector<std::string>& print, const std::string& text) {
  return std::ranges::any_of(print,
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(PeltosEigenPrintRuns, TheTablePrintsTheEigenvaluesAskedForWithTheBeamsPeriods) {
  // 12 modes computed, 5 printed: the cross-flow modes 1, 2 and 3 of the
  // pinned beam in rows 1, 3 and 5 at the closed form, each in-line twin
  // between them, and the periods the inverse frequencies.
  static const viv_statics::Statics s(tensioned_beam::model(), example("viv_riser_static.inp"));
  ASSERT_TRUE(s.ran()) << s.report();
  const std::string input =
      edited(example("viv_riser_viv.inp"),
             {{"30 30\n", "12 12\n"},
              {"1.0E-6 1.0E-6 1.0E-6 2 10 0 0.0 60\n",
               "1.0E-10 1.0E-6 1.0E-6 2 10 0 0.0 60\nEIGENVALUE PRINT OPTIONS\n5 4\n"}});
  const PeltosJob job(input, s.system());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<std::vector<double>> rows =
      rows_after(job.print(), "   EIGENVALUE      EIGEN", 4);
  ASSERT_EQ(rows.size(), 5U);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 5U);  // number, eigenvalue, Hz, period, error
    EXPECT_EQ(rows[r][0], static_cast<double>(r + 1));
    EXPECT_NEAR(rows[r][3] * rows[r][2], 1.0, 1e-3) << r;
    EXPECT_NEAR(std::sqrt(rows[r][1]) / (2.0 * std::numbers::pi), rows[r][2], 1e-3 * rows[r][2]);
  }
  for (int n = 1; n <= 3; ++n) {
    const double hz = rows[static_cast<std::size_t>(2 * n - 2)][2];
    EXPECT_NEAR(hz / tensioned_beam::natural_hz(n), 1.0, 1e-3) << n;
    EXPECT_NEAR(rows[static_cast<std::size_t>(2 * n - 2)][3], 1.0 / tensioned_beam::natural_hz(n),
                1e-3 / tensioned_beam::natural_hz(n))
        << n;
    if (n < 3) {
      EXPECT_GT(rows[static_cast<std::size_t>(2 * n - 1)][2], hz) << n;
      EXPECT_LT(rows[static_cast<std::size_t>(2 * n - 1)][2], tensioned_beam::natural_hz(n + 1));
    }
  }
}

// The headings of the five result prints, in the order of the switches.
const std::array<std::string, 5> kResultPrints = {
    "Local element forces for frequency no. :", "Stress amplitude for frequency no. :",
    "DRAG AMPLIFICATION FACTOR.", "Response at frequency no. :", "Convergence for frequency "};

std::string with_result_print(const std::string& switches) {
  return edited(example("viv_riser_viv.inp"),
                {{"\nEND", "\nPELTOS RESULT PRINT\n" + switches + "\nEND"}});
}

// The response vectors of the VIV result file at `path`, one per response
// frequency in the file's order: |R_q| of every equation q.
std::vector<std::vector<double>> stored_response_amplitudes(const std::string& path) {
  constexpr int kPrint = 77;
  UnitCapture capture(kPrint);
  const int unit = INSPAR(66);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = 128;
  unit_close(unit);
  std::vector<std::vector<double>> out;
  if (unit_open(unit, path, how) != 0) return out;
  std::array<std::int32_t, 10> key{};
  key[1] = 200000;
  std::vector<std::string> ids(10);
  std::vector<std::int32_t> mpf(400000, 0);
  int ierr = 0;
  for (int k = 1; k <= 3 && ierr == 0; ++k) GETKAR(unit, key, ids, mpf, k, ierr);
  const auto length = [&](int k) { return mpf[static_cast<std::size_t>(2 * k - 1)]; };
  const int nresp = ierr == 0 ? length(12) : 0;
  for (int i = 1; i <= nresp && ierr == 0; ++i) {
    const int k = 13 + 2 * nresp + i;  // the third block of NRESP keys
    std::vector<double> d(static_cast<std::size_t>(length(k)));
    GETDAR(unit, mpf, d, k, 2, kPrint, ierr);
    std::vector<double> a;
    for (std::size_t q = 0; q + 1 < d.size(); q += 2) a.push_back(std::hypot(d[q], d[q + 1]));
    out.push_back(a);
  }
  EXPECT_EQ(ierr, 0);
  unit_close(unit);
  return out;
}

TEST(PeltosResultPrintRuns, EachSwitchPrintsItsTableAndTheResponseIsTheStoredOne) {
  // The example riser with one switch on at a time: only its table is
  // printed. The response tables, one per response frequency, print
  // amplitudes of the stored response vector, its largest among them.
  const viv_statics::Statics& s = viv_statics::riser_statics();
  ASSERT_TRUE(s.ran()) << s.report();
  for (int k = 0; k < 5; ++k) {
    std::string switches = "0 0 0 0 0";
    switches[static_cast<std::size_t>(2 * k)] = '1';
    const PeltosJob job(with_result_print(switches), s.system());
    ASSERT_EQ(job.exit_code(), 0) << switches << job.report();
    const std::vector<std::string> print = job.print();
    for (int j = 0; j < 5; ++j) {
      EXPECT_EQ(printed(print, kResultPrints[static_cast<std::size_t>(j)]), j == k)
          << switches << ": " << kResultPrints[static_cast<std::size_t>(j)];
    }
    if (k != 3) continue;
    const std::vector<std::vector<double>> stored = stored_response_amplitudes(job.path("viv.ffi"));
    ASSERT_FALSE(stored.empty());
    std::size_t table = 0;
    for (std::size_t l = 0; l < print.size(); ++l) {
      if (print[l].find(kResultPrints[3]) == std::string::npos) continue;
      ASSERT_LT(table, stored.size());
      const std::vector<double>& r = stored[table++];
      const std::vector<std::vector<double>> rows =
          rows_after(std::vector<std::string>(print.begin() + static_cast<long>(l), print.end()),
                     print[l], 4);
      ASSERT_GT(rows.size(), 10U) << print[l];
      double largest = 0.0;
      for (const std::vector<double>& row : rows) {
        ASSERT_EQ(row.size(), 4U) << print[l];  // node, X, Y, Z amplitudes
        for (std::size_t c = 1; c < 4; ++c) {
          largest = std::max(largest, row[c]);
          EXPECT_TRUE(std::ranges::any_of(r, [&](double a) { return std::abs(a - row[c]) < 6e-8; }))
              << print[l] << " node " << row[0] << " value " << row[c];
        }
      }
      EXPECT_NEAR(largest, *std::ranges::max_element(r), 6e-8) << print[l];
      EXPECT_GT(largest, 1e-3) << print[l];
    }
    EXPECT_EQ(table, stored.size());
  }
}

}  // namespace
}  // namespace tendra::test::viv_print_option_runs_test
