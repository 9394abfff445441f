// The Strouhal property of the VIV analysis end to end (kavrin, losteg and
// peltos, each in a process of its own): the tensioned beam of the example
// riser (neutrally buoyant, pinned at both ends, no drag, so that it stays
// straight) in a uniform current U, given a constant Strouhal number St by
// a property on both segments. Every element sheds vortices at
// f_s = St U / D, and a cross-flow mode can be excited when its
// non-dimensional frequency f_n D / U, referred to St = 0.2, lies below the
// excitation zone's upper limit 0.2: exactly the modes whose natural
// frequency lies below f_s,
//   f_n = n / (2 L) sqrt(T / m) sqrt(1 + (n pi)^2 EI / (T L^2)).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "viv_module/tests/tensioned_beam.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::strouhal_property_runs_test {
namespace {

using viv_statics::edited;
using viv_statics::example;
using viv_statics::PeltosJob;
using viv_statics::Statics;

using tensioned_beam::natural_hz;

constexpr double kD = 0.30, kU = 1.0;

// The tensioned beam of the example riser in a current of 1 m/s at every
// depth.
std::string beam_model() {
  return tensioned_beam::model({{"  -300.0  0.0        0.2", "  -300.0  0.0        1.0"}});
}

// The rows of numbers of the print's table headed `title`: the lines after
// it whose words (a leading "!" and a trailing "!" left out) are all
// `columns` numbers, from the first such line to the last one in a row.
std::vector<std::vector<double>> table_rows(const std::vector<std::string>& print,
                                            const std::string& title, std::size_t columns) {
  std::size_t at = 0;
  while (at < print.size() && print[at].find(title) == std::string::npos) ++at;
  std::vector<std::vector<double>> rows;
  for (std::size_t k = at + 1; k < print.size(); ++k) {
    std::istringstream in(print[k]);
    std::vector<double> row;
    bool numbers = true;
    for (std::string word; numbers && in >> word;) {
      if (word == "!") continue;
      std::istringstream number(word);
      double v = 0.0;
      numbers = static_cast<bool>(number >> v) && number.eof();
      row.push_back(v);
    }
    if (numbers && row.size() == columns) {
      rows.push_back(row);
    } else if (!rows.empty()) {
      break;
    }
  }
  return rows;
}

TEST(StrouhalPropertyRuns, TheModesBelowTheSheddingFrequencyOfTheGivenStrouhalNumberCanBeExcited) {
  static const Statics s(beam_model(), example("viv_riser_static.inp"));
  ASSERT_TRUE(s.ran()) << s.report();
  for (const double st : {0.13, 0.22}) {
    SCOPED_TRACE(st);
    const double shedding = st * kU / kD;
    int expected = 0;
    for (int n = 1; n <= 6; ++n) {
      // No mode near the shedding frequency: the count is unambiguous.
      ASSERT_GT(std::abs(natural_hz(n) / shedding - 1.0), 0.05) << n;
      if (natural_hz(n) < shedding) ++expected;
    }
    std::ostringstream property;
    property << "PROPERTY STROUHAL SPECIFICATION\n1\n1 constant 0 " << st << "\n";
    const std::string input = edited(
        example("viv_riser_viv.inp"),
        {{"30 30\n", "12 12\n"},
         {"1 0 0 0 0 0\n2 0 0 0 0 0\n", "1 0 0 0 0 1\n2 0 0 0 0 1\n"},
         {"\nEND", "\n" + property.str() + "END"}});
    const PeltosJob job(input, s.system());
    ASSERT_EQ(job.exit_code(), 0) << job.report();
    const std::vector<std::string> print = job.print();
    // Every element sheds at St U / D with the given St.
    const auto elements =
        table_rows(print, "SOME KEY PARAMETERS FROM THE INITIAL VIV EVALUATION.", 8);
    ASSERT_EQ(elements.size(), 40u);
    for (const std::vector<double>& e : elements) {
      EXPECT_NEAR(e[6], st, 5e-5) << "element " << e[0];
      EXPECT_NEAR(e[7], shedding, 5e-5) << "element " << e[0];
    }
    // The modes that can be excited: mode n in row n, those below f_s.
    const auto modes = table_rows(print, "Information about frequencies that can be excited", 3);
    EXPECT_EQ(static_cast<int>(modes.size()), expected);
    for (const std::vector<double>& m : modes) {
      const int n = static_cast<int>(m[0]);
      EXPECT_NEAR(m[1] / natural_hz(n), 1.0, 2e-4) << "mode " << n;
    }
  }
}

}  // namespace
}  // namespace tendra::test::strouhal_property_runs_test
