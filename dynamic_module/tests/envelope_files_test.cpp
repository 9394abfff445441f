// The envelope statistics files: a run of 2N steps equals N steps and a
// continued N byte for byte; the records present for each list and group
// setting; an earlier run's files that are missing, cut short or of
// another model.
#include "dynamic_module/results/envelope_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "dynamic_module/results/envelope_accumulators.h"

namespace tendra::test::envelope_files_test {
namespace {

constexpr int kFileUnit = 41;
constexpr int kPrint = 42;

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The data lengths of the records of an unformatted file, in order.
std::vector<int> record_lengths(const std::string& path) {
  const std::string b = bytes_of(path);
  std::vector<int> out;
  for (std::size_t at = 0; at + 4 <= b.size();) {
    std::int32_t n;
    std::memcpy(&n, &b[at], 4);
    out.push_back(n);
    at += 8 + static_cast<std::size_t>(n);
  }
  return out;
}

// Three nodes, two elements (kinds 2 and 1) with NCOMP 16, moving as sines.
struct EnvModel {
  int nnod = 3, nel = 2, ncomp = 16;
  std::vector<double> coost{0, 0, -100, 0, 0, -50, 0, 0, 0};
  std::vector<double> resst = std::vector<double>(32);
  std::vector<std::int32_t> L{1, 2, 2, 3}, P{1, 3}, kind{2, 1};
  std::vector<std::int32_t> nodes{3}, elements{1};
  int momg = 1, shearg = 1, curvg = 1, level = 3;
  EnvModel() {
    for (int i = 0; i < 32; ++i) resst[i] = 100.0 + 7 * i;
  }
  int step(int n, int phase, int icont) {
    std::vector<double> coord = coost, res = resst;
    for (int i = 0; i < 9; ++i) coord[i] += std::sin(0.37 * n + i);
    for (int i = 0; i < 32; ++i) res[i] += 10 * std::cos(0.21 * n + 0.5 * i);
    int ierr = 99;
    ENVSTAT(coost, coord, resst, res, nnod, nel, ncomp, 2, L, P, 20, level, momg, shearg, curvg,
            static_cast<int>(nodes.size()), nodes, static_cast<int>(elements.size()), elements,
            icont, phase, kind, 0.1f, kFileUnit, kPrint, ierr);
    return ierr;
  }
  // Steps FIRST..LAST, the last with phase 2.
  void run(int first, int last, int icont) {
    for (int n = first; n <= last; ++n) {
      ASSERT_EQ(step(n, n == last ? 2 : 0, n == first ? icont : 0), 0) << n;
    }
  }
};

class EnvelopeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    envstat_reset();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.dir());
  }
  void TearDown() override {
    envstat_reset();
    std::filesystem::current_path(previous_);
  }
  TempDir dir_{"envelope_files"};
  std::filesystem::path previous_;
};

TEST_F(EnvelopeFiles, ContinuedRunEqualsOneRunByteForByte) {
  EnvModel m;
  m.run(1, 60, 0);
  const std::string process = bytes_of("env_process.dat"), maxima = bytes_of("env_maxima.dat");
  const std::string stat = bytes_of("env_static.dat");
  std::filesystem::remove("env_process.dat");
  std::filesystem::remove("env_maxima.dat");
  m.run(1, 30, 0);
  m.run(31, 60, 1);
  EXPECT_EQ(bytes_of("env_process.dat"), process);
  EXPECT_EQ(bytes_of("env_maxima.dat"), maxima);
  EXPECT_EQ(bytes_of("env_static.dat"), stat);
  // NSTEP 60 in record 2.
  std::int32_t nstep;
  std::memcpy(&nstep, &process[4 + 20 + 4 + 4], 4);
  EXPECT_EQ(nstep, 60);
}

TEST_F(EnvelopeFiles, RecordsFollowTheListsAndGroups) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> nodes, elements;
    int momg;
    std::vector<int> process, maxima, statics;
  };
  // 3 nodes, 2 elements: moment records 48 a node, 48 an element; group
  // records 96 an element; peak records 120.
  const std::vector<Case> cases{
      {"both lists",
       {3},
       {1},
       1,
       {20, 12, 144, 144, 144, 96, 192, 192, 192, 192, 192, 192, 192, 192, 192},
       {4, 20, 16, 20, 120, 120, 120, 120, 240, 240, 240, 240, 240, 240, 240, 240, 240},
       {20, 8, 72, 16, 16, 32, 32, 32, 32, 32, 32, 32, 32, 32}},
      {"elements only",
       {},
       {1, 2},
       1,
       {20, 12, 144, 144, 144, 96, 192, 192, 192, 192, 192, 192, 192, 192, 192},
       {4, 20, 16, 20, 480, 480, 480, 480, 480, 480, 480, 480, 480, 240},
       {20, 8, 72, 16, 16, 32, 32, 32, 32, 32, 32, 32, 32, 32}},
      {"no lists",
       {},
       {},
       1,
       {20, 12, 144, 144, 144, 96, 192, 192, 192, 192, 192, 192, 192, 192, 192},
       {4},
       {20, 8, 72, 16, 16, 32, 32, 32, 32, 32, 32, 32, 32, 32}},
      {"moment group off",
       {3},
       {1},
       0,
       {20, 12, 144, 144, 144, 96, 192, 192, 192, 192, 192, 192},
       {4, 20, 16, 20, 120, 120, 120, 120, 240, 240, 240, 240, 240, 240},
       {20, 8, 72, 16, 16, 32, 32, 32, 32, 32, 32}},
  };
  for (const Case& c : cases) {
    envstat_reset();
    EnvModel m;
    m.nodes = c.nodes;
    m.elements = c.elements;
    m.momg = c.momg;
    ASSERT_EQ(m.step(1, 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists("env_process.dat")) << c.what;
    EXPECT_EQ(record_lengths("env_static.dat"), c.statics) << c.what;
    ASSERT_EQ(m.step(2, 1, 0), 0);
    EXPECT_EQ(record_lengths("env_process.dat"), c.process) << c.what;
    EXPECT_EQ(record_lengths("env_maxima.dat"), c.maxima) << c.what;
    ASSERT_EQ(m.step(3, 2, 0), 0);
    std::filesystem::remove("env_process.dat");
    std::filesystem::remove("env_maxima.dat");
    std::filesystem::remove("env_static.dat");
  }
}

TEST_F(EnvelopeFiles, ElementsOnlyRestoresTheAxialPeaks) {
  EnvModel one;
  one.nodes = {};
  one.elements = {2, 1};
  one.run(1, 40, 0);
  const std::string maxima = bytes_of("env_maxima.dat");
  envstat_reset();
  one.run(1, 20, 0);
  one.run(21, 40, 1);
  EXPECT_EQ(bytes_of("env_maxima.dat"), maxima);
}

TEST_F(EnvelopeFiles, EarlierFilesMissingShortOrForeign) {
  EnvModel m;
  m.run(1, 10, 0);
  const std::string process = bytes_of("env_process.dat");
  const std::string maxima = bytes_of("env_maxima.dat");
  auto put = [](const char* name, const std::string& b) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << b;
  };
  struct Case {
    const char* what;
    std::string process, maxima;
    int nnod_change;
    const char* message;
    const char* file;
  };
  const std::string header_and_count = process.substr(0, 28 + 20);
  const std::vector<Case> cases{
      {"missing process file", "", maxima, 0, "Open error of process envelope data file",
       "env_process.dat"},
      {"process cut inside a record", process.substr(0, 100), maxima, 0,
       "Read error of process envelope data ", "env_process.dat"},
      {"another model", process, maxima, 1, "Size mismatch of process envelope data ",
       "env_process.dat"},
      {"map beyond the list", process,
       [&] {
         std::string b = maxima;
         const std::int32_t bad = 9;  // node 3 mapped to place 9 of a list of 1
         std::memcpy(&b[8 + 4 + 8 + 20 + 8 + 16 + 4 + 8], &bad, 4);
         return b;
       }(),
       0, "Size mismatch of maxima envelope data ", "env_maxima.dat"},
  };
  for (const Case& c : cases) {
    envstat_reset();
    std::filesystem::remove("env_process.dat");
    std::filesystem::remove("env_static.dat");
    if (!c.process.empty()) put("env_process.dat", c.process);
    put("env_maxima.dat", c.maxima);
    EnvModel other;
    other.nnod += c.nnod_change;
    other.coost.resize(3 * other.nnod, 0.0);
    UnitCapture out(kPrint);
    EXPECT_EQ(other.step(11, 0, 1), -1) << c.what;
    const auto lines = out.lines();
    ASSERT_EQ(lines.size(), 5u) << c.what;
    EXPECT_EQ(lines[2], "     ** Error in Routine ENVSTAT **");
    EXPECT_EQ(lines[3], std::string("     ") + c.message) << c.what;
    std::string field(c.file);
    field.resize(60, ' ');
    EXPECT_EQ(lines[4], "     File name :" + field);
    EXPECT_FALSE(std::filesystem::exists("env_static.dat")) << c.what;
  }
  // A process file that ends after its count: NSTEP goes on from it.
  envstat_reset();
  put("env_process.dat", header_and_count);
  put("env_maxima.dat", maxima);
  EnvModel again;
  ASSERT_EQ(again.step(11, 1, 1), 0);
  std::int32_t nstep;
  const std::string now = bytes_of("env_process.dat");
  std::memcpy(&nstep, &now[4 + 20 + 4 + 4], 4);
  EXPECT_EQ(nstep, 11);
}

TEST_F(EnvelopeFiles, FinishWritesWithoutAddingAStep) {
  EnvModel m;
  for (int n = 1; n <= 5; ++n) ASSERT_EQ(m.step(n, 0, 0), 0);
  envstat_finish(0.1f, kFileUnit);
  const std::string b = bytes_of("env_process.dat");
  std::int32_t nstep;
  std::memcpy(&nstep, &b[4 + 20 + 4 + 4], 4);
  EXPECT_EQ(nstep, 5);
  envstat_finish(0.1f, kFileUnit);  // released: nothing more
  EXPECT_EQ(bytes_of("env_process.dat"), b);
}

}  // namespace
}  // namespace tendra::test::envelope_files_test
