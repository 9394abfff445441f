// The coupled-host result processing in a whole nonlinear run of the
// catenary riser: the group appended to the bundled input writes the
// vessel-motion series and key file, the envelope statistics files and the
// animation; read back here, the series covers the statistics window step
// by step, the node that the vessel carries has the statistics of the
// vessel's heave, and every block the animation's descriptions list is in
// the file, which a reader written from the format alone accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/vtf_walker.h"

namespace tendra::test::host_results_run_test {
namespace {

std::string host_input() {
  std::string path = TENDRA_EXAMPLES_DIR;
  path += "/catenary_riser_nonlinear.inp";
  std::string input = murval_read_file(path);
  input +=
      "START VELKOR RESULT PROCESSING\n"
      "VESSEL MOTION STORAGE\n1\nfpso\n"
      "STATISTICAL RESULT NODES\n1\n1 1 0 0\n"
      "ANIMATION TIME WINDOW\n0 20 5\n"
      "END VELKOR RESULT PROCESSING\n";
  return input;
}

TEST(HostResultsRun, SeriesStatisticsAndAnimationOfTheRun) {
  const MurvalRun run(host_input());
  EXPECT_EQ(run.exit_code(), 0);
  // The vessel-motion series: one record a step of the statistics window
  // (10 s, 20 s] of the run's envelope group, time then six motions.
  std::istringstream series(run.text("fpso.ascii"));
  std::vector<std::vector<double>> records;
  for (std::string line; std::getline(series, line);) {
    std::istringstream in(line);
    std::vector<double> r;
    for (double v; in >> v;) r.push_back(v);
    records.push_back(r);
  }
  ASSERT_EQ(records.size(), 80u);
  for (std::size_t k = 0; k < records.size(); ++k) {
    ASSERT_EQ(records[k].size(), 7u);
    EXPECT_NEAR(records[k][0], 10.125 + 0.125 * k, 1e-6);
  }
  EXPECT_NE(run.text("key_fpso.txt").find("fm_vessel_1_z_motion"), std::string::npos);

  // env_process.dat: header, (NSTEP, 6, dt), node records x, y, z, one
  // unformatted record each.
  const std::vector<unsigned char> b = vtf_file_bytes(run.path("env_process.dat"));
  std::vector<std::size_t> data_at;
  for (std::size_t at = 0; at + 4 <= b.size();
       at += 8 + static_cast<std::size_t>(vtf_word(b, at))) {
    data_at.push_back(at + 4);
  }
  ASSERT_GE(data_at.size(), 5u);
  const int nnod = vtf_word(b, data_at[0] + 4);
  EXPECT_EQ(vtf_word(b, data_at[1]), 80);
  // The statistics are taken before each step's iteration, so the carried
  // node's z record holds the heave of the previous step: against the
  // series it differs by the first and last samples only.
  double sum = 0.0, sum2 = 0.0, amplitude = 0.0;
  for (const auto& r : records) {
    sum += r[3], sum2 += r[3] * r[3];
    amplitude = std::max(amplitude, std::abs(r[3]));
  }
  int carried = 0;
  for (int n = 0; n < nnod; ++n) {
    double rec[6];
    std::memcpy(rec, &b[data_at[4] + 48 * static_cast<std::size_t>(n)], 48);
    if (std::abs(rec[0] - sum) <= 2 * amplitude &&
        std::abs(rec[1] - sum2) <= 2 * amplitude * amplitude &&
        std::abs(rec[5] - amplitude) < 0.02 * amplitude) {
      ++carried;
    }
  }
  EXPECT_GE(carried, 1) << "no node moves with the vessel's heave";

  // The animation: 32 frames of the window 0 to 20 s every 5 steps of
  // 0.125 s; every listed results block is in the file.
  const auto a = vtf_file_bytes(run.path("animation.vtf"));
  const auto blocks = vtf_walk(a);
  std::set<std::pair<int, int>> present;
  int results = 0;
  for (const VtfBlock& k : blocks) {
    present.insert({k.kind, k.number});
    results += k.kind == 1009 ? 1 : 0;
  }
  EXPECT_EQ(results, 32 + 32 * 7);  // elevations; six forces and the displacement of the line
  for (const VtfBlock& k : blocks) {
    if (k.kind != 1010 && k.kind != 1011) continue;
    for (const auto& step : vtf_listed(a, k)) {
      for (const int n : step) EXPECT_TRUE(present.count({1009, n})) << n;
    }
  }
  // A reader written from the format alone accepts the file.
  if (vtf_python_found()) {
    int status = -1;
    const auto lines = vtf_python_read(run.path("animation.vtf"), status);
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::vector<std::string>{"ok"});
  }
}

}  // namespace
}  // namespace tendra::test::host_results_run_test
