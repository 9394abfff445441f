// Results of whole nonlinear runs of the bundled catenary riser in its
// regular wave: the top node, carried by the vessel, moves as a sine over
// the statistics window, so its key-results statistics take the sine's
// closed forms; and a short run that exports displacements (ASCII) and
// forces (binary) leaves the golden key and data files, the binary records
// read back by gfortran.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "dynamic_module/tests/murval_run.h"

#ifndef TENDRA_EXPORT_ORACLE
#error "TENDRA_EXPORT_ORACLE must name the gfortran oracle executable"
#endif

namespace tendra::test::regular_wave_results_test {
namespace {

std::string nonlinear_input(const MurvalEdits& edits) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path += "/catenary_riser_nonlinear.inp";
  return murval_edited(murval_read_file(path), edits);
}

const Block* find_block(const std::vector<Block>& blocks, const std::string& title) {
  for (const Block& b : blocks) {
    if (b.title == title + ", line   1") return &b;
  }
  return nullptr;
}

// Two periods of 80 steps; the statistics window is the second period
// (its start moved to (2 - 1) T), key-results level 4. The vessel carries
// the top node, whose motion over that period is a sine of amplitude A:
// mean at the static position, deviation A / sqrt 2, skewness 0, kurtosis
// 3/2. A is taken from the node's own extremes, which lie within
// cos(pi / 80) of it; the window's first step only starts the records, so
// its 79 samples miss one: the tolerances allow for that sample.
TEST(RegularWaveResults, TopNodeStatisticsAreThoseOfASine) {
  const MurvalRun run(nonlinear_input(
      {{"END\n", "ENVELOPE CURVE SPECIFICATION\n  1  1  1  -1.0  1.0E6  0  0  0  4\nEND\n"}}));
  ASSERT_EQ(run.exit_code(), 0);
  const std::vector<Block> blocks = parse_kurvex(murval_lines_of(run.text("job.kvx")));
  const Block* env = find_block(blocks, "Displacement envelope curves");
  const Block* mean = find_block(blocks, "Displacement mean value");
  const Block* sd = find_block(blocks, "Displacement standard deviation");
  const Block* skew = find_block(blocks, "Displacement skewness");
  const Block* kurt = find_block(blocks, "Displacement kurtosis");
  const Block* period = find_block(blocks, "Displacement mean-crossing period");
  ASSERT_TRUE(env && mean && sd && skew && kurt && period);
  ASSERT_EQ(mean->rows.size(), env->rows.size());

  // The top node: the highest mean position.
  std::size_t top = 0;
  for (std::size_t r = 0; r < mean->rows.size(); ++r) {
    if (mean->rows[r][3] > mean->rows[top][3]) top = r;
  }
  int checked = 0;
  for (int c = 0; c < 3; ++c) {
    const double lo = env->rows[top][1 + 2 * static_cast<std::size_t>(c)];
    const double hi = env->rows[top][2 + 2 * static_cast<std::size_t>(c)];
    const double A = 0.5 * (hi - lo);
    if (A < 1.0E-3) continue;
    ++checked;
    const double s = sd->rows[top][1 + static_cast<std::size_t>(c)];
    EXPECT_GE(s * std::sqrt(2.0), A * (1.0 - 0.02)) << c;
    EXPECT_LE(s * std::sqrt(2.0), A / std::cos(std::numbers::pi / 80.0) * (1.0 + 0.02)) << c;
    // The dynamic part is centred: its extremes straddle the mean's static
    // part equally.
    EXPECT_NEAR(0.5 * (hi + lo), 0.0, 0.03 * A) << c;
    EXPECT_NEAR(skew->rows[top][1 + static_cast<std::size_t>(c)], 0.0, 0.05) << c;
    EXPECT_NEAR(kurt->rows[top][1 + static_cast<std::size_t>(c)], 1.5, 0.05) << c;
  }
  EXPECT_GE(checked, 1);
  for (const auto& row : period->rows) {
    for (std::size_t k = 1; k < row.size(); ++k) EXPECT_EQ(row[k], 0.0);
  }
}

std::vector<std::string> lines_of_file(const std::string& path) {
  return murval_lines_of(murval_read_file(path));
}

std::string golden_path(const std::string& name) {
  std::string path = TENDRA_DYNAMIC_GOLDEN_DIR;
  path += '/';
  path += name;
  return path;
}

bool update_golden() {
  const char* update = std::getenv("TENDRA_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

// Values of text lines, compared with `want` field by field within 1e-5 of
// the largest magnitude of their column (the last digits of single
// precision may differ between builds).
void expect_close_columns(const std::vector<std::vector<double>>& got,
                          const std::vector<std::vector<double>>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  std::vector<double> scale;
  for (const auto& row : want) {
    if (scale.size() < row.size()) scale.resize(row.size(), 0.0);
    for (std::size_t k = 0; k < row.size(); ++k) scale[k] = std::max(scale[k], std::abs(row[k]));
  }
  for (std::size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ(got[r].size(), want[r].size()) << what << " record " << r + 1;
    for (std::size_t k = 0; k < want[r].size(); ++k) {
      EXPECT_NEAR(got[r][k], want[r][k], 1.0E-5 * scale[k] + 1.0E-30)
          << what << " record " << r + 1 << " value " << k + 1;
    }
  }
}

std::vector<std::vector<double>> numbers_of(const std::vector<std::string>& lines) {
  std::vector<std::vector<double>> rows;
  for (const std::string& l : lines) {
    std::istringstream in(l);
    std::vector<double> row;
    for (double v; in >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// One period of 80 steps, displacements of nodes 1 and 2 every 8th step to
// an ASCII file and forces of elements 1 and 2 to a binary file.
TEST(RegularWaveResults, ExportedFilesMatchTheGoldenFiles) {
  const MurvalRun run(nonlinear_input(
      {{"  2     80      1      1\n", "  1     80      1      1\n"},
       {"  2                   1                    0              0       0           0\n",
        "  2                   1                    1              1       0           0\n"},
       {"END\n",
        "DISPLACEMENT RESPONSE STORAGE\n  8  2  1  exp_dis\n  1  1  1\n  1  1  2\n"
        "FORCE RESPONSE STORAGE\n  8  2  2  exp_for  0\n  1  1  1\n  1  1  2\nEND\n"}}));
  ASSERT_EQ(run.exit_code(), 0);

  for (const char* key : {"key_exp_dis.txt", "key_exp_for.txt"}) {
    const std::vector<std::string> got = lines_of_file(run.path(key));
    const std::string golden = golden_path(std::string("regular_wave_") + key);
    if (update_golden()) {
      std::ofstream out(golden);
      for (const std::string& l : got) out << l << "\n";
    }
    EXPECT_EQ(got, lines_of_file(golden)) << key;
  }

  // The ASCII records: ten steps, the time and x, y, z of two nodes, each
  // field 1X,E20.14.
  const std::vector<std::string> ascii = lines_of_file(run.path("exp_dis.asc"));
  ASSERT_EQ(ascii.size(), 10U);
  for (const std::string& l : ascii) EXPECT_EQ(l.size(), 7U * 21U) << l;
  const std::string ascii_golden = golden_path("regular_wave_exp_dis.asc");
  if (update_golden()) {
    std::ofstream out(ascii_golden);
    for (const std::string& l : ascii) out << l << "\n";
  }
  expect_close_columns(numbers_of(ascii), numbers_of(lines_of_file(ascii_golden)), "exp_dis.asc");
  // A record every 8 steps of 0.125 s.
  const auto ascii_rows = numbers_of(ascii);
  for (std::size_t s = 0; s < ascii_rows.size(); ++s) {
    EXPECT_EQ(ascii_rows[s].front(), static_cast<double>(s + 1)) << s;
  }

  // The binary records read by gfortran: ten of 21 values (the time and ten
  // forces of each of the two beams).
  std::string cmd = TENDRA_EXPORT_ORACLE;
  cmd += " binary 21 10 ";
  cmd += run.path("exp_for.bin");
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<float> values;
  std::array<char, 256> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) {
    values.push_back(std::bit_cast<float>(static_cast<std::int32_t>(std::stol(buf.data()))));
  }
  ::pclose(p);
  ASSERT_EQ(values.size(), 210U);
  std::vector<std::vector<double>> records(10);
  for (std::size_t k = 0; k < values.size(); ++k) records[k / 21].push_back(values[k]);
  for (std::size_t s = 0; s < 10; ++s) EXPECT_EQ(records[s][0], 1.0F * static_cast<float>(s + 1)) << s;
  const std::string binary_golden = golden_path("regular_wave_exp_for.txt");
  if (update_golden()) {
    std::ofstream out(binary_golden);
    out.precision(9);
    for (const auto& r : records) {
      for (const double v : r) out << ' ' << v;
      out << "\n";
    }
  }
  expect_close_columns(records, numbers_of(lines_of_file(binary_golden)), "exp_for.bin");
}

}  // namespace
}  // namespace tendra::test::regular_wave_results_test
