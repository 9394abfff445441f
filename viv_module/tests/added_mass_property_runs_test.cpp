// The added-mass property of the VIV analysis end to end (kavrin, losteg
// and peltos, each in a process of its own): the tensioned beam of the
// example riser (neutrally buoyant, pinned at both ends, no added mass of
// its own) given a constant added-mass coefficient Ca by a property curve
// on both segments. Its response frequencies are then those of the beam
// whose mass per length carries Ca rho pi D^2 / 4 besides its own:
//   f_n = n / (2 L) sqrt(T / m) sqrt(1 + (n pi)^2 EI / (T L^2)),
// m = m_s + Ca rho pi D^2 / 4.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "viv_module/tests/tensioned_beam.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::added_mass_property_runs_test {
namespace {

using viv_statics::edited;
using viv_statics::example;
using viv_statics::PeltosJob;
using viv_statics::Statics;

constexpr double kD = 0.30, kRho = 1.025;

// The beam's frequency of mode n with the added mass of coefficient `ca`.
double closed_form_hz(int n, double ca) {
  return tensioned_beam::natural_hz(n, ca * kRho * std::numbers::pi * kD * kD / 4.0);
}

TEST(AddedMassPropertyRuns, AConstantAddedMassSetsTheResponseFrequenciesOfTheLoadedBeam) {
  static const Statics s(tensioned_beam::model(), example("viv_riser_static.inp"));
  ASSERT_TRUE(s.ran()) << s.report();
  const double ca = 1.5;
  std::ostringstream property;
  property << "PROPERTY ADDED MASS\n1\n1 constant 2\n0.0 " << ca << "\n5.0 " << ca << "\n";
  const std::string input = edited(
      example("viv_riser_viv.inp"),
      {{"30 30\n", "12 12\n"},
       {"1.0E-6 1.0E-6 1.0E-6 2 10 0 0.0 60\n",
        "1.0E-10 1.0E-6 1.0E-6 2 10 0 0.0 60\nEIGENVALUE PRINT OPTIONS\n12 4\n"},
       {"1 0 0 0 0 0\n2 0 0 0 0 0\n", "1 0 1 0 0 0\n2 0 1 0 0 0\n"},
       {"\nEND", "\n" + property.str() + "END"}});
  const PeltosJob job(input, s.system());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  // The table of the frequencies that can be excited: number, natural and
  // response frequency (Hz) in its rows.
  const std::vector<std::string> print = job.print();
  std::size_t at = 0;
  while (at < print.size() && print[at].find("Information about frequencies that can be excited") ==
                                  std::string::npos) {
    ++at;
  }
  ASSERT_LT(at, print.size()) << job.report();
  int rows = 0;
  for (std::size_t k = at + 5; k < print.size(); ++k) {
    std::istringstream in(print[k]);
    std::string bar;
    int number = 0;
    double natural = 0.0, response = 0.0;
    if (!(in >> bar >> number >> natural >> response) || bar != "!") break;
    ++rows;
    // The natural frequency is that of cross-flow mode n without added mass.
    int n = 0;
    for (int m = 1; m <= 8; ++m) {
      if (std::abs(natural / closed_form_hz(m, 0.0) - 1.0) < 2e-4) n = m;
    }
    ASSERT_GT(n, 0) << "natural frequency " << natural;
    EXPECT_NEAR(response / closed_form_hz(n, ca), 1.0, 2e-4) << "mode " << n;
  }
  EXPECT_GE(rows, 2);
}

}  // namespace
}  // namespace tendra::test::added_mass_property_runs_test
