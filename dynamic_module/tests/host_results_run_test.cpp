// The coupled-host result processing in a whole nonlinear run of the
// catenary riser: the group appended to the bundled input writes the
// vessel-motion series and key file, the envelope statistics files and the
// animation; read back here, the series covers the statistics window step
// by step, the node that the vessel carries has the statistics of the
// vessel's heave, and every block the animation's descriptions list is in
// the file, which a reader written from the format alone accepts. A run
// continued by a restart carries the statistics on: its envelope files then
// equal those of one run of the same length, while its series and
// animation hold the continuation's own steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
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

// A murval run in one folder with the catenary riser's database: print
// file <name>.prt, dump and result files <files>_dmp.db, <files>_dyn.ffi,
// ..., the envelope files in the folder.
class HostJob {
 public:
  explicit HostJob(const char* tag) : dir_(tag) {}
  int run(const std::string& name, const std::string& input, const std::string& files) {
    const CatenaryStatics& statics = CatenaryStatics::get();
    EXPECT_EQ(statics.kavrin_exit(), 0);
    EXPECT_EQ(statics.losteg_exit(), 0);
    std::ofstream(dir_.path(name + ".inp"), std::ios::binary) << input;
    return murval_run_program(
        dir_, TENDRA_MURVAL_EXE,
        {name + ".inp", name + ".prt", statics.model(), statics.system(), files + "_dmp.db",
         files + "_irr.ffi", files + "_dyn.ffi", files + ".raf"},
        name + ".txt");
  }
  std::string path(const std::string& leaf) const { return dir_.path(leaf); }

 private:
  TempDir dir_;
};

// The records of an unformatted sequential file, each as its data bytes.
std::vector<std::vector<unsigned char>> host_records(const std::string& path) {
  const std::vector<unsigned char> b = vtf_file_bytes(path);
  std::vector<std::vector<unsigned char>> out;
  for (std::size_t at = 0; at + 4 <= b.size();) {
    const auto n = static_cast<std::size_t>(vtf_word(b, at));
    out.emplace_back(b.begin() + at + 4, b.begin() + at + 4 + n);
    at += 8 + n;
  }
  return out;
}

TEST(HostResultsRun, ARestartCarriesTheStatisticsOnAsOneRunOfTheSameLength) {
  // Statistics from 5 s: 20 s in one run (160 steps of 0.125 s), or 10 s
  // and a restart for 80 more steps.
  const std::string group =
      "START VELKOR RESULT PROCESSING\n"
      "VESSEL MOTION STORAGE\n1\nfpso\n"
      "STATISTICAL RESULT NODES\n1\n1 1 0 0\n"
      "STATISTICAL RESULT ELEMENTS\n1\n1 1 0 0\n"
      "ANIMATION TIME WINDOW\n0 20 5\n"
      "END VELKOR RESULT PROCESSING\n";
  const std::string example =
      murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_nonlinear.inp");
  auto analysis = [&](int nper) {
    return murval_edited(example, {{"  2     80      1      1",
                                    "  " + std::to_string(nper) + "     80      1      1"},
                                   {"\nEND",
                                    "\nENVELOPE CURVE SPECIFICATION\n"
                                    "  1  1  1  5.0  1.0E6  0  0  0  2\nEND"}}) +
           group;
  };
  HostJob whole("host_whole");
  ASSERT_EQ(whole.run("whole", analysis(2), "whole"), 0);
  HostJob continued("host_continued");
  ASSERT_EQ(continued.run("basis", analysis(1), "basis"), 0);
  const auto basis_process = host_records(continued.path("env_process.dat"));
  ASSERT_GE(basis_process.size(), 2u);
  EXPECT_EQ(vtf_word(basis_process[1], 0), 40);  // steps 41 to 80
  const std::string restart =
      "MURVAL CONTROL INFORMATION 3.6\nCatenary riser example, 300 m water depth\n"
      "Restart\nAnalysis run\n"
      "  REST    REGU   CATRIS  STORM  STAT01  NOIRR   REG003\n"
      "RESTART PARAMETERS MURVAL\n  80  0  REG002  1\nEND\n" +
      group;
  ASSERT_EQ(continued.run("restart", restart, "basis"), 0);

  // The statistics files of the continued run are those of the one run,
  // record for record and byte for byte: NSTEP 120, the same sums.
  for (const char* file : {"env_static.dat", "env_process.dat", "env_maxima.dat"}) {
    const auto one = host_records(whole.path(file));
    const auto two = host_records(continued.path(file));
    ASSERT_EQ(one.size(), two.size()) << file;
    ASSERT_GE(one.size(), 2u) << file;
    for (std::size_t k = 0; k < one.size(); ++k) {
      EXPECT_EQ(one[k], two[k]) << file << " record " << k + 1;
    }
  }
  EXPECT_EQ(vtf_word(host_records(continued.path("env_process.dat"))[1], 0), 120);

  // The series file and the animation are made afresh: the continuation's
  // 80 steps, and the frames of its part of the window, 10 s to 20 s every
  // 5 steps.
  std::istringstream series(murval_read_file(continued.path("fpso.ascii")));
  std::vector<double> times;
  for (std::string line; std::getline(series, line);) {
    std::istringstream in(line);
    double t = 0.0;
    if (in >> t) times.push_back(t);
  }
  ASSERT_EQ(times.size(), 80u);
  EXPECT_DOUBLE_EQ(times.front(), 10.125);
  EXPECT_DOUBLE_EQ(times.back(), 20.0);
  const auto a = vtf_file_bytes(continued.path("animation.vtf"));
  int elevations = 0;
  for (const VtfBlock& k : vtf_walk(a)) elevations += k.kind == 1009 && k.number % 100 == 2;
  EXPECT_EQ(elevations, 16);
}

}  // namespace
}  // namespace tendra::test::host_results_run_test
