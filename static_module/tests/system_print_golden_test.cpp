// The print of the generated system data in whole, as the losteg program
// writes it after the system generation: the SB example riser and an AR
// system with a tabulated global spring, each at the print switches 0, 2, 5
// and -5, against golden print files. Set TENDRA_UPDATE_GOLDEN=1 to write
// the golden files afresh after an intended change of layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input_module/tests/job_text.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/tests/system_model_fixture.h"

namespace tendra::test {
namespace {

constexpr std::string_view kHead =
    "LOSG CONTROL INFORMATION\ntitle one\ntitle two\ntitle three\n**** 3.6\n";
constexpr std::string_view kCatfem =
    "COMPUTATIONAL PROCEDURE\nCATFEM\nCATFEM ANALYSIS PARAMETERS\n-1000.0\n"
    "LOAD GROUP DATA\n10 20 0.0078125\nVOLU\nLOAD GROUP DATA\n5\nDISP\n";

std::string data_check(std::string_view riser, std::string_view env, int print_switch) {
  return job({kHead, "0 ", riser, " 1 ", std::to_string(print_switch), "\nRUN IDENTIFICATION\nSTAT01\n",
              "ENVIRONMENT REFERENCE IDENTIFIER\n", env, "\nSTATIC CONDITION INPUT\n0 0\n", kCatfem, "END\n"});
}

// The system-data print: from the page mark before its heading to the line
// before the closing message of the run, without trailing empty lines.
std::vector<std::string> system_print(const std::vector<std::string>& lines) {
  const auto head = std::find(lines.begin(), lines.end(),
                              "        **  SUMMARY OF SYSTEM DATA GIVEN AS INPUT TO KAVRIN   ** ");
  if (head == lines.end() || head - lines.begin() < 2) return {};
  auto end = std::find_if(head, lines.end(), [](const std::string& l) {
    return l.find("C O N G R A T U L A T I O N S") != std::string::npos;
  });
  std::vector<std::string> out(head - 2, end);
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

struct Sample {
  std::string name, riser, env;
  std::function<void(const TempDir&)> prepare;
};

void check(const Sample& s, int print_switch) {
  const LostegRun run(data_check(s.riser, s.env, print_switch), {}, s.prepare);
  ASSERT_EQ(run.exit_code(), 0) << run.print_file();
  const std::vector<std::string> got = system_print(run.print_lines());
  ASSERT_FALSE(got.empty()) << run.print_file();
  const std::string golden = std::string(TENDRA_STATIC_GOLDEN_DIR) + "/system_print_" + s.name + "_p" +
                             (print_switch < 0 ? "m" : "") + std::to_string(std::abs(print_switch)) + ".prt";
  const char* update = std::getenv("TENDRA_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(golden);
    for (const std::string& l : got) out << l << "\n";
  }
  const std::vector<std::string> want = lines_of(read_file(golden));
  ASSERT_FALSE(want.empty()) << "missing golden file " << golden;
  EXPECT_EQ(got.size(), want.size()) << golden;
  for (std::size_t k = 0; k < std::min(got.size(), want.size()); ++k) {
    EXPECT_EQ(got[k], want[k]) << golden << " line " << k + 1;
  }
}

TEST(SystemPrintGolden, SbExampleRiser) {
  const Sample sb{"sb", "CATRIS", "STORM", {}};
  for (int p : {0, 2, 5, -5}) {
    SCOPED_TRACE(p);
    check(sb, p);
  }
}

TEST(SystemPrintGolden, ArSystemWithAGlobalSpring) {
  const Sample ar{"ar", "ARFIX", "CALM", [](const TempDir& d) {
                    const FixtureDatabase& db = FixtureDatabase::get("generation_ar");
                    ASSERT_EQ(db.kavrin_exit(), 0);
                    std::filesystem::copy_file(db.path(), d.path("job.db"),
                                               std::filesystem::copy_options::overwrite_existing);
                  }};
  for (int p : {0, 2, 5, -5}) {
    SCOPED_TRACE(p);
    check(ar, p);
  }
}

}  // namespace
}  // namespace tendra::test
