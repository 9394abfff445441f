// The key-parameter and excitation-zone steps as the analysis driver calls
// them, on a line in a work array: the possible response frequencies and
// their count in the control record, the statistics, the water depth of the
// environment record and the count of excited frequencies, with the plots
// each step writes to the key-results file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "viv_module/response/response_steps.h"
#include "viv_module/tests/hand_model.h"
#include "viv_module/tests/kvx_blocks.h"

namespace tendra::test::excitation_steps_test {
namespace {

constexpr int kPrint = 52;
constexpr double kTwoPi = 6.283185307179586;

// Five elements of 10 from z = -50 to 0, D = 0.5, in a uniform current of
// 1 at 10 degrees, in water `depth` deep over a flat seafloor at `zbot`.
struct StepRun {
  hand_model::HandModel model;
  VIV_GROUP_TABLE table;
  std::array<float, 10> slots{};
  VivAnalysis r;
  kvx_blocks::KvxFile kvx{kPrint};

  StepRun(float depth, float zbot) : r(model.wa.words(), table, 200000, slots, kPrint) {
    model.build({{1, 1, 1, 1, 1}});
    model.define(60, std::vector<float>{9.81F, 1025.0F, 0.0F, 0.0F, depth, 9.81F, zbot});
    for (int e = 0; e < 5; ++e) model.dbls(30)[static_cast<std::size_t>(hand_model::kNredat * e)] = 10.0;
    table.control.response_type = 1;
    table.control.water_temperature = 10.0F;
    table.sections.NSEGP = 5;
    table.sections.table.assign(30, 0);
    for (int s = 1; s <= 5; ++s) table.sections.table[static_cast<std::size_t>(s - 1)] = s;
    r.NEL = 5;
    r.VIVCTL[0] = 6;
    r.VIVCTL[1] = 5;
    r.VIVCTL[9] = 2;
    r.elements = {1, 2, 3, 4, 5};
    r.ISEGOR = {1, 2, 3, 4, 5};
    r.diameter.assign(5, 0.5);
    r.normal_current.assign(5, 1.0);
    r.line_coordinates.assign(12, 0.0);
    for (int n = 0; n <= 5; ++n) r.line_coordinates.push_back(-50.0 + 10.0 * n);
    r.node_arc = {0.0F, 10.0F, 20.0F, 30.0F, 40.0F, 50.0F};
    r.units = {"s", "m", "kg", "N", "MPa", "Years"};
    r.kvx = kvx.ctl;
  }
  std::vector<kvx_blocks::Block> blocks() {
    kvx.ctl = r.kvx;
    return kvx.blocks();
  }
};

TEST(ExcitationSteps, KeyParametersGiveTheIterationFrequenciesAndPlotThem) {
  StepRun s(300.0F, -300.0F);
  // Re = 0.5 / 1.35e-6 on the default Strouhal curve; f_hat = 0.1 f / St.
  const double St = 0.197 + 0.003 * (0.5 / 1.35e-6 - 3e5) / 2e5;
  s.r.VIVCTL[2] = 3;
  s.r.eigenvalues = {kTwoPi * 0.3, kTwoPi * 0.39, kTwoPi * 0.5};
  UnitCapture print(kPrint);
  int ierr = 7;
  INIVIV(s.r, ierr);
  ASSERT_EQ(ierr, 0);
  // f_hat 0.152 and 0.197 lie below the upper limit 0.2, 0.252 does not.
  EXPECT_EQ(s.r.VIVCTL[8], 2);
  EXPECT_EQ(s.r.MODE, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(s.r.F0, (std::vector<double>{kTwoPi * 0.3, kTwoPi * 0.39}));
  for (const double v : s.r.strouhal) EXPECT_NEAR(v, St, 1e-6);
  // Zones by the second node: -40 lower quarter, -30 and -20 the middle
  // half, -10 and 0 the upper quarter.
  EXPECT_EQ(s.r.vertical_zone, (std::vector<std::int32_t>{1, 0, 0, 2, 2}));
  EXPECT_DOUBLE_EQ(s.r.key_statistics[0], 1.0);
  EXPECT_DOUBLE_EQ(s.r.key_statistics[1], 0.5);
  EXPECT_DOUBLE_EQ(s.r.key_statistics[7], 50.0);
  EXPECT_DOUBLE_EQ(s.r.key_statistics[8], 20.0);
  const std::vector<kvx_blocks::Block> b = s.blocks();
  ASSERT_EQ(b.size(), 1U);
  EXPECT_EQ(b[0].matrix.rfind("Shedding frequency, diameter, current velocity and Strouhal number", 0), 0U);
  EXPECT_EQ(b[0].rows.size(), 5U);
}

TEST(ExcitationSteps, ExcitationZonesReadTheWaterDepthAndCountTheExcitedFrequencies) {
  // The seafloor 35 below the surface, by the water depth (bottom kind 0)
  // or by the seafloor level (kind 1): elements 1 and 2 (first nodes at
  // -50 and -40) lie below it.
  const struct {
    int IBTANG;
    float depth, zbot;
  } cases[] = {{0, 35.0F, -300.0F}, {1, 300.0F, -35.0F}};
  for (const auto& c : cases) {
    StepRun s(c.depth, c.zbot);
    s.r.IBTANG = c.IBTANG;
    s.r.NFREQ = 2;
    s.r.MODE = {1, 2};
    s.r.F0 = {1.0, 1.1};
    s.r.omega = {1.0, 1.1};
    s.r.mode_shapes.assign(12, 0.5);
    // Candidate 2 (a0 0.658 at 0.16) outweighs candidate 1 (0.588 at 0.15)
    // on the same elements and takes them all.
    s.r.fhat = {0.15F, 0.15F, 0.15F, 0.15F, 0.15F, 0.16F, 0.16F, 0.16F, 0.16F, 0.16F};
    UnitCapture print(kPrint);
    int ierr = 7;
    CALEXP(s.r, ierr);
    ASSERT_EQ(ierr, 0) << c.IBTANG;
    EXPECT_EQ(s.r.VIVCTL[10], 1);
    EXPECT_EQ(s.r.excitation_order, (std::vector<std::int32_t>{2, 0}));
    EXPECT_EQ(s.r.zone_indicator, (std::vector<std::int32_t>{-1, -1, 2, 2, 2, -1, -1, 0, 0, 0}))
        << c.IBTANG;
    EXPECT_NEAR(s.r.excitation_sums[15], 30.0 * 0.25 * 0.658, 1e-6);
    const std::vector<kvx_blocks::Block> b = s.blocks();
    ASSERT_EQ(b.size(), 1U);
    EXPECT_EQ(b[0].matrix.rfind("Corrected non-dimensional frequency, freq.:   2", 0), 0U);
  }
}

}  // namespace
}  // namespace tendra::test::excitation_steps_test
