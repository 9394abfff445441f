// Test helper: a data-check run of losteg on a riser system of a model
// database, the system-data print cut out of its print file, and the
// comparison of that print, line by line, with a golden print file of
// tests/golden. TENDRA_UPDATE_GOLDEN=1 writes the golden file afresh.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input_module/tests/job_text.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test {

// Static input of a data-check run of riser `riser` in environment `env`
// with the data-generation print switch `print_switch`.
inline std::string system_data_check(std::string_view riser, std::string_view env,
                                     int print_switch) {
  return job({"LOSG CONTROL INFORMATION\ntitle one\ntitle two\ntitle three\n**** 3.6\n", "0 ",
              riser, " 1 ", std::to_string(print_switch), "\nRUN IDENTIFICATION\nSTAT01\n",
              "ENVIRONMENT REFERENCE IDENTIFIER\n", env, "\nSTATIC CONDITION INPUT\n0 0\n",
              "COMPUTATIONAL PROCEDURE\nCATFEM\nCATFEM ANALYSIS PARAMETERS\n-1000.0\n"
              "LOAD GROUP DATA\n10 20 0.0078125\nVOLU\nLOAD GROUP DATA\n5\nDISP\n",
              "END\n"});
}

// The system-data print: from the page mark before its heading to the line
// before the closing message of the run, without trailing empty lines;
// empty when the heading is missing.
inline std::vector<std::string> system_data_print(const std::vector<std::string>& lines) {
  const auto head = std::find(lines.begin(), lines.end(),
                              "        **  SUMMARY OF SYSTEM DATA GIVEN AS INPUT TO KAVRIN   ** ");
  if (head == lines.end() || head - lines.begin() < 2) return {};
  const auto end = std::find_if(head, lines.end(), [](const std::string& l) {
    return l.find("C O N G R A T U L A T I O N S") != std::string::npos;
  });
  std::vector<std::string> out(head - 2, end);
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// The print cut at the array-database dump: the lines before the dump's
// page mark (trailing empty lines dropped) and the dump from its page mark
// on, empty when the print has no dump.
inline std::pair<std::vector<std::string>, std::vector<std::string>> split_at_dump(
    const std::vector<std::string>& lines) {
  const auto head =
      std::find(lines.begin(), lines.end(), "       ***** DUMP OF LOSTEG SYSTEM DATA  *****");
  if (head == lines.end() || head - lines.begin() < 3) return {lines, {}};
  std::vector<std::string> before(lines.begin(), head - 3);
  while (!before.empty() && before.back().empty()) before.pop_back();
  return {before, std::vector<std::string>(head - 3, lines.end())};
}

// Compares `got` with golden file `name` of tests/golden, whole lines.
inline void expect_golden_lines(const std::vector<std::string>& got, const std::string& name) {
  const std::string golden = std::string(TENDRA_STATIC_GOLDEN_DIR) + "/" + name;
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

}  // namespace tendra::test
