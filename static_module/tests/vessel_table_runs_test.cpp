// The closing tables of a static run with support vessels, from whole runs:
// the final vessel positions and the super nodes and FE nodes that move with
// each vessel. The bundled catenary riser lists its top node (super node 2,
// the last node of its 110 elements); an AR system whose second line hangs
// from a super node rigidly tied to the vessel support lists that dependent
// node under its master's vessel. Each table is also pinned by a golden file
// of tests/golden (TENDRA_UPDATE_GOLDEN=1 writes them afresh).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/system_print_golden.h"

namespace tendra::test::vessel_table_runs_test {
namespace {

// The closing vessel tables: from the two blank lines before their first
// heading to the last line before the completion message, without trailing
// empty lines; empty when the heading is missing.
std::vector<std::string> vessel_tables(const std::vector<std::string>& lines) {
  const auto head =
      std::find(lines.begin(), lines.end(), "          Final static vessel position.");
  if (head == lines.end() || head - lines.begin() < 2) return {};
  const auto end = std::find_if(head, lines.end(), [](const std::string& l) {
    return l.find("C O N G R A T U L A T I O N S") != std::string::npos;
  });
  std::vector<std::string> out(head - 2, end);
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// The rows of the table of attached nodes: the lines after its dashed
// heading line.
std::vector<std::string> attached_rows(const std::vector<std::string>& tables) {
  const auto head =
      std::find(tables.begin(), tables.end(), "       Vessel no.  Supernode no.   FE-node no.");
  if (head == tables.end() || tables.end() - head < 2) return {};
  return {head + 2, tables.end()};
}

TEST(VesselTableRuns, BundledRiserListsItsTopNodeOnTheVessel) {
  const LostegRun run(bundled_example("catenary_riser_static.inp"));
  ASSERT_EQ(run.exit_code(), 0) << run.terminal();
  const std::vector<std::string> tables = vessel_tables(run.print_lines());
  ASSERT_FALSE(tables.empty()) << run.print_file();
  const std::vector<std::string> rows{"            1           2         111"};
  EXPECT_EQ(attached_rows(tables), rows);
  expect_golden_lines(tables, "vessel_tables_catenary_riser.prt");
}

TEST(VesselTableRuns, NodeTiedToAVesselSupportIsListedUnderItsMastersVessel) {
  const ProgramJob job(static_fixture("vessel_tie_ar.inp"),
                       static_fixture("vessel_tie_ar_static.inp"));
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  for (const std::string& l : job.terminal_lines()) {
    EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
  }
  // Line 1 has nodes 1 to 21, super node 2 at its end on the vessel; super
  // node 3, the slave, begins line 2 at node 22.
  const std::vector<std::string> tables = vessel_tables(job.print_lines());
  ASSERT_FALSE(tables.empty()) << job.print_file();
  const std::vector<std::string> rows{"            1           2          21",
                                      "            1           3          22"};
  EXPECT_EQ(attached_rows(tables), rows);
  expect_golden_lines(tables, "vessel_tables_tie_ar.prt");
}

}  // namespace
}  // namespace tendra::test::vessel_table_runs_test
