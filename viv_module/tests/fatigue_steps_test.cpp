// The fatigue and time-series steps as the analysis driver calls them: the
// analysis record's arrays (amplitudes in `forces`, force records in
// `stresses`, cross sections of the work array) reach the same damage as
// the line handed over directly, and the phases of the time-series file
// are the fatigue analysis'.
#include "viv_module/fatigue/fatigue_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "viv_module/fatigue/fatigue_analysis.h"
#include "viv_module/tests/fatigue_fixture.h"
#include "viv_module/tests/hand_model.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::fatigue_steps_test {
namespace {

using fatigue_fixture::FatigueFixture;
constexpr int kOut = 84;
constexpr int kNotes = 85;
constexpr int kKvx = 86;

TEST(FatigueSteps, TheAnalysisRecordGivesTheDamageOfTheLineItHolds) {
  // Three elements of one segment whose cross section has area 0.01,
  // section modulus 0.001 and thickness 0.02, as the fixture's.
  hand_model::HandModel hand;
  hand.build({{3}});
  hand.reals(27)[31] = 0.01F;
  hand.reals(27)[32] = 0.001F;
  hand.reals(27)[34] = 0.02F;

  FatigueFixture f(3, {1.0, 1.7});
  f.table.fatigue.DT = 0.1F;
  f.table.fatigue.TSLEN = 100.0F;
  for (int e = 1; e <= 3; ++e) {
    for (int k = 1; k <= 2; ++k) {
      for (int j = 1; j <= 2; ++j) f.force(e, k, j, {30.0 * e, 10.0 * k}, {0.5 * j, 0.1}, {0.2, -0.3 * e});
    }
  }

  TempDir dir("steps");
  UnitCapture out(kOut), notes(kNotes);
  std::array<float, 10> cpu{};
  VivAnalysis run(hand.wa.words(), f.table, 200000, cpu, kOut);
  run.lcon = kNotes;
  run.VIVCTL = f.VIVCTL;
  run.elements = f.elements;
  run.IDX = f.IDX;
  run.omega = f.omega;
  run.forces = f.amplitudes;
  run.force_records = f.force_records;
  run.force_series = f.series_blocks;
  run.element_arc = f.arc;
  run.units = f.units;
  int ierr = 0;
  kvx_open(run.kvx, dir.path("job.kvx"), kKvx, "TENDRA module PELTOS", kNotes, ierr);
  VIVFAT(run, ierr);
  ASSERT_EQ(ierr, 0);

  KVXCTL kvx;
  kvx_open(kvx, dir.path("direct.kvx"), kKvx + 1, "TENDRA module PELTOS", kNotes, ierr);
  FatigueResult direct;
  viv_fatigue(f.line(), f.table, f.VIVCTL, f.units, kvx, kOut, kNotes, direct, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(run.fatigue_damage, direct.damage);
  EXPECT_EQ(run.fatigue_phases, direct.phases);
  EXPECT_GT(*std::max_element(direct.damage.begin(), direct.damage.end()), 0.0);
  kvx_close(kvx, kNotes, ierr);
  kvx_close(run.kvx, kNotes, ierr);
}

TEST(FatigueSteps, DragAmplificationReadsTheEquationsAndTransformationsOfTheWorkArray) {
  // One element from node 1 to node 2; node n's six degrees of freedom are
  // equations 6 (n - 1) + 1..6; the element's local x, y, z are global
  // z, x, y.
  hand_model::HandModel hand;
  hand.build({{1}});
  hand.define(20, std::vector<std::int32_t>{1, 7, 13});
  std::vector<std::int32_t> meqn(12);
  for (int k = 0; k < 12; ++k) meqn[static_cast<std::size_t>(k)] = k + 1;
  hand.define(24, meqn);
  const std::vector<double> tracon = {0, 1, 0, 0, 0, 1, 1, 0, 0};  // by columns
  std::copy(tracon.begin(), tracon.end(), hand.dbls(86).begin());

  VIV_GROUP_TABLE table;
  table.result_print.IPRDRG = 0;
  TempDir dir("steps");
  UnitCapture out(kOut), notes(kNotes);
  std::array<float, 10> cpu{};
  VivAnalysis run(hand.wa.words(), table, 200000, cpu, kOut);
  run.VIVCTL[1] = 1;
  run.VIVCTL[9] = 3;
  run.VIVCTL[16] = 1;
  run.VIVCTL[17] = 1;
  run.NEQ = 12;
  run.nodes = {1, 2};
  run.elements = {1};
  run.diameter = {0.5};
  run.omega = {2.0};
  run.IDX = {1};
  run.element_arc = {0.0F, 10.0F};
  run.fhat = {0.5F};
  run.units = {"s", "m", "kg", "N", "Pa", "year"};
  // Global y (local z, the vibration direction) amplitude 0.1 at both
  // nodes, global x 5.
  run.responses.assign(24, 0.0);
  for (const int q : {2, 8}) run.responses[static_cast<std::size_t>(2 * (q - 1))] = 0.1;
  for (const int q : {1, 7}) run.responses[static_cast<std::size_t>(2 * (q - 1) + 1)] = 5.0;
  int ierr = 0;
  kvx_open(run.kvx, dir.path("job.kvx"), kKvx, "TENDRA module PELTOS", kNotes, ierr);
  VIVDRG(run, ierr);
  kvx_close(run.kvx, kNotes, ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<std::string> kvx = viv_statics::lines_of(viv_statics::read_text(dir.path("job.kvx")));
  ASSERT_GE(kvx.size(), 9U);
  const double expected = 1.0 + 1.043 * std::pow(std::sqrt(2.0) * 0.2, 0.65);
  EXPECT_NEAR(std::stod(kvx[8].substr(24, 14)), expected, 1e-6 * expected);
}

}  // namespace
}  // namespace tendra::test::fatigue_steps_test
