// The element forces through the element stiffness (force option 0) of a
// VIV response amplitude carry no share of the static weight: kavrin,
// losteg and peltos, each a process of its own, on the tensioned beam of
// tensioned_beam.h laid horizontal at z = -150 m along x (pinned at both
// ends for the vertical plane, stressfree 1/16 m short), with a net weight
// w = 0.1 Mg/m x g, in a uniform current of 1.3 m/s along y that excites
// its first vertical (cross-flow) mode.
//
// The response amplitude is a motion about the static state: its moment
// amplitudes are EI times the curvature of the response amplitude, zero at
// the pinned ends. The fixed-end moments of the weight, w Le^2 / 12 =
// 4.3 kNm on the 7.25 m elements, do not belong to them. The reference is
// the same beam solved independently in the test: EI times the central
// difference of the printed response amplitudes at each node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "viv_module/tests/tensioned_beam.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::stiffness_forces_weight_runs_test {
namespace {

using viv_statics::edited;
using viv_statics::example;
using viv_statics::PeltosJob;
using viv_statics::rows_after;

constexpr int kElements = 40;
constexpr double kLe = tensioned_beam::kLength / kElements, kG = 9.81, kNetMass = 0.1;

TEST(StiffnessForcesWeightRuns, TheMomentAmplitudesAreTheCurvatureOfTheResponseWithoutTheWeight) {
  const std::string model =
      tensioned_beam::model({{"  1      0     1   1   1   0    0    1    GLOBAL  NO",
                              "  1      0     1   1   1   1    0    0    GLOBAL  NO"},
                             {"  0.0            0.0  -300.0   0.0       0.0  -300.0",
                              "  0.0            0.0  -150.0   0.0       0.0  -150.0"},
                             {"  2      0     1   1   1   0    1    0    GLOBAL  NO",
                              "  2      0     1   1   1   0    0    1    GLOBAL  NO"},
                             {"  0.0            0.0  -10.00390625 0.0     0.0  -10.0",
                              "  289.9375       0.0  -150.0   290.0     0.0  -150.0"},
                             {"20     144.99609375", "20     144.9375"},
                             {"  0.0724675 0.0707", "  0.1724675 0.0707"},
                             {"  0.0     0.0        1.0\n  -300.0  0.0        0.2",
                              "  0.0     90.0       1.3\n  -300.0  90.0       1.3"}});
  const viv_statics::Statics s(model, example("viv_riser_static.inp"));
  ASSERT_TRUE(s.ran()) << s.report();
  const std::string input = edited(example("viv_riser_viv.inp"),
                                   {{"0.005 1.0E-2 100 1 2 0 1 1", "0.005 1.0E-2 100 1 2 0 0 1"},
                                    {"4711 1 curvature.ts", "4711 0 curvature.ts"},
                                    {"\nEND", "\nPELTOS RESULT PRINT\n1 0 0 1 0\nEND"}});
  const PeltosJob job(input, s.system());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<std::string> print = job.print();
  // Nodes 2..40: number, x, y, z amplitudes; elements 1..40: number, axial
  // force, y moment and z moment amplitudes at ends 1 and 2.
  const std::vector<std::vector<double>> response =
      rows_after(print, "Response at frequency no.", 4);
  const std::vector<std::vector<double>> forces = rows_after(print, "Local element forces", 6);
  ASSERT_EQ(response.size(), static_cast<std::size_t>(kElements - 1));
  ASSERT_EQ(forces.size(), static_cast<std::size_t>(kElements));
  std::vector<double> z(kElements + 1, 0.0);  // the pinned ends stay
  for (const std::vector<double>& row : response) {
    ASSERT_EQ(row.size(), 4U);
    z[static_cast<std::size_t>(row[0]) - 1] = row[3];
  }
  const double weight = kNetMass * kG * kLe * kLe / 12.0;  // 4.3 kNm
  for (const std::vector<double>& row : forces) ASSERT_EQ(row.size(), 7U);
  // No moment at the pinned ends: the element's own share of the mode's
  // distributed load, 0.09 kNm, instead of the weight's 4.3 kNm.
  EXPECT_LT(forces.front()[3], 0.1 * weight);
  EXPECT_LT(forces.back()[4], 0.1 * weight);
  // Along the beam EI times the curvature of the response amplitude; the
  // element's end forces of the stiffness differ from it by the end
  // moments of the mode's distributed load (up to 1.2 kNm of 10.5 here).
  double peak = 0.0;
  for (std::size_t n = 1; n < static_cast<std::size_t>(kElements); ++n) {
    const double curvature = std::abs(z[n - 1] - 2.0 * z[n] + z[n + 1]) / (kLe * kLe);
    const double moment = 0.5 * (forces[n - 1][4] + forces[n][3]);
    peak = std::max(peak, moment);
    EXPECT_NEAR(moment, tensioned_beam::kEI * curvature, 0.5 * weight) << "node " << n + 1;
  }
  EXPECT_GT(peak, 2.0 * weight);
}

}  // namespace
}  // namespace tendra::test::stiffness_forces_weight_runs_test
