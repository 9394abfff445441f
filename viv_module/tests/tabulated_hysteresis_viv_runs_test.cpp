// A tabulated bending stiffness with the symmetric un- and reloading curves
// (IEJ 4, IMF 1) in PELTOS, through whole runs of kavrin, losteg and peltos:
// the tensioned beam of tensioned_beam.h with its bending given as the
// softening table (0, 0), (0.001, 440), (0.003, 660), (0.006, 792), whose
// first slope is the beam's EI. The static state is straight, so the
// hysteresis law sits in its elastic range with that slope: the eigenvalue
// analysis gives the closed-form frequencies of the beam, and the response
// with its element forces taken from the element stiffness (force option 0)
// is that of the constant-EI beam, whose elements are co-rotational: a beam
// that is not must form its stiffness in that request too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "viv_module/tests/tensioned_beam.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::tabulated_hysteresis_viv_runs_test {
namespace {

using viv_statics::edited;
using viv_statics::example;
using viv_statics::PeltosJob;

// The frequencies (Hz) of the eigenvalue table's rows.
std::vector<double> eigen_hz(const std::vector<std::string>& print) {
  std::vector<double> hz;
  for (std::size_t k = 0; k < print.size(); ++k) {
    if (print[k].rfind("   EIGENVALUE      EIGEN", 0) != 0) continue;
    for (std::size_t r = k + 4; r < print.size(); ++r) {
      std::istringstream in(print[r]);
      double number = 0.0, eigenvalue = 0.0, f = 0.0;
      if (!(in >> number >> eigenvalue >> f)) break;
      hz.push_back(f);
    }
    break;
  }
  return hz;
}

TEST(TabulatedHysteresisVivRuns, TheStraightBeamTakesTheTablesFirstSlope) {
  const std::string statics = example("viv_riser_static.inp");
  const viv_statics::Statics constant(tensioned_beam::model(), statics);
  const viv_statics::Statics table(
      tensioned_beam::model({{"  1           1    1    0              0",
                              "  1           4    1    0              1  0.5"},
                             {"  4.4E5\n", "  0.0  0.001  0.003  0.006\n  0.0  440.0  660.0  792.0\n"}}),
      statics);
  ASSERT_TRUE(constant.ran()) << constant.report();
  ASSERT_TRUE(table.ran()) << table.report();
  const std::string input =
      edited(example("viv_riser_viv.inp"),
             {{"0.005 1.0E-2 100 1 2 0 1 1", "0.005 1.0E-2 100 1 2 0 0 1"},
              // The series file needs the forces from the curvature.
              {"2 8 1 0.0 0.0 4711 1 curvature.ts", "2 8 1 0.0 0.0 4711 0"},
              {"\nEND", "\nEIGENVALUE PRINT OPTIONS\n6 0\nEND"}});
  const PeltosJob with_constant(input, constant.system());
  const PeltosJob with_table(input, table.system());
  ASSERT_EQ(with_constant.exit_code(), 0) << with_constant.report();
  ASSERT_EQ(with_table.exit_code(), 0) << with_table.report();

  // Rows 1, 3 and 5 are the cross-flow modes 1 to 3 (their in-line twins
  // between them).
  const std::vector<double> hz = eigen_hz(with_table.print());
  ASSERT_GE(hz.size(), 5u);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_NEAR(hz[static_cast<std::size_t>(2 * n - 2)] / tensioned_beam::natural_hz(n), 1.0, 1e-3)
        << n;
  }
  // The key results (frequencies, response, element forces, stresses and
  // fatigue damage) as those of the constant-EI beam, whose elements are
  // co-rotational beams: number for number within 1e-4 of the largest value
  // of each block (the two static states agree to their accuracy, and a
  // snapshot passes through zero).
  const std::vector<std::string> a = with_constant.kvx(), b = with_table.kvx();
  ASSERT_EQ(a.size(), b.size());
  const auto numbers = [](const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    for (double x = 0.0; in >> x;) v.push_back(x);
    return in.eof() ? v : std::vector<double>{};
  };
  std::size_t compared = 0;
  for (std::size_t first = 0; first < a.size();) {
    std::size_t last = first + 1;
    while (last < a.size() && a[last].rfind("MATRIX", 0) != 0) ++last;
    double largest = 0.0;
    for (std::size_t k = first; k < last; ++k) {
      for (const double x : numbers(a[k])) largest = std::max(largest, std::abs(x));
    }
    for (std::size_t k = first; k < last; ++k) {
      const std::vector<double> x = numbers(a[k]), y = numbers(b[k]);
      ASSERT_EQ(x.size(), y.size()) << "line " << k + 1 << ": " << b[k];
      for (std::size_t i = 0; i < x.size(); ++i, ++compared) {
        EXPECT_NEAR(y[i], x[i], 1e-4 * largest) << "line " << k + 1 << ": " << a[first];
      }
    }
    first = last;
  }
  EXPECT_GT(compared, 1000u);
  // The forces are there: the stress block is not nil.
  const auto stress = std::find_if(b.begin(), b.end(), [](const std::string& l) {
    return l.rfind("MATRIX    Stress amplitudes", 0) == 0;
  });
  ASSERT_NE(stress, b.end());
  double largest_stress = 0.0;
  for (auto l = stress + 1; l != b.end() && l->rfind("MATRIX", 0) != 0; ++l) {
    const std::vector<double> v = numbers(*l);
    for (std::size_t i = 1; i < v.size(); ++i) largest_stress = std::max(largest_stress, std::abs(v[i]));
  }
  EXPECT_GT(largest_stress, 1.0);
}

}  // namespace
}  // namespace tendra::test::tabulated_hysteresis_viv_runs_test
