// The two bundled jobs of examples/ run whole (kavrin, then losteg) and
// leave the same files as the golden copies of tests/golden: the print
// file, the key-results file and the terminal output line by line, with
// dates, clock times and CPU seconds masked; the system file, the static
// results file and the work-array dump by a checksum of their bytes.
// TENDRA_UPDATE_GOLDEN=1 writes the golden files afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/run_times_mask.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/system_print_golden.h"

namespace tendra::test::bundled_jobs_golden_test {
namespace {

// The lines of a text file of the job, times masked, and the job's
// directory (which a print line may name, blank-filled to its field) as
// "<job>" with the line's trailing blanks dropped.
std::vector<std::string> job_lines(const ProgramJob& job, std::string_view leaf) {
  const std::string dir = job.path("");
  std::vector<std::string> lines = lines_of(masked_run_times(job.text(leaf)));
  for (std::string& l : lines) {
    const std::size_t at = l.find(dir);
    if (at == std::string::npos) continue;
    l = l.replace(at, dir.size(), "<job>/");
    l.erase(l.find_last_not_of(' ') + 1);
  }
  return lines;
}

// FNV-1a over the bytes of a file, as 16 hexadecimal digits; the date and
// time of a run (YYMMDD and HHMMSS, each followed by two blanks, as the
// static results file's title record holds them) count as blanks.
std::string checksum(std::string bytes) {
  bytes = std::regex_replace(bytes, std::regex(R"(\d{6}  \d{6}  )"), std::string(16, ' '));
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

struct BundledJob {
  std::string name;     // golden files bundled_<name>.*
  std::string model;    // examples/<model>
  std::string statics;  // examples/<statics>
};
void PrintTo(const BundledJob& c, std::ostream* os) { *os << c.name; }

class BundledJobs : public ::testing::TestWithParam<BundledJob> {};

TEST_P(BundledJobs, LeaveTheGoldenFiles) {
  const BundledJob& c = GetParam();
  const ProgramJob job(bundled_example(c.model), bundled_example(c.statics));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::string stem = "bundled_" + c.name;
  expect_golden_lines(job_lines(job, "job.prt"), stem + ".prt");
  expect_golden_lines(job_lines(job, "job.kvx"), stem + ".kvx");
  expect_golden_lines(job_lines(job, "terminal.txt"), stem + ".txt");
  std::vector<std::string> sums;
  for (const char* leaf : {"sys.db", "sta.ffi", "dump.db"}) {
    const std::string bytes = job.text(leaf);
    EXPECT_FALSE(bytes.empty()) << leaf;
    sums.push_back(std::string(leaf) + " " + checksum(bytes));
  }
  expect_golden_lines(sums, stem + ".sums");
}

INSTANTIATE_TEST_SUITE_P(
    Examples, BundledJobs,
    ::testing::Values(BundledJob{"catenary_riser", "catenary_riser.inp", "catenary_riser_static.inp"},
                      BundledJob{"ar_cable", "ar_cable.inp", "ar_cable_static.inp"}),
    [](const ::testing::TestParamInfo<BundledJob>& info) { return info.param.name; });

}  // namespace
}  // namespace tendra::test::bundled_jobs_golden_test
