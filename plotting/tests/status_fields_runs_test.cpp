// ZINDEL's failure lines, as a whole run: a status too wide for the four
// columns of its "JERR =" field (the system's I/O code of a plot file named
// like the open print file) is printed in full, not as four asterisks;
// the small codes keep their four columns.
#include <gtest/gtest.h>

#include <string>

#include "base/tests/temp_dir.h"
#include "base/units.h"
#include "plotting/tests/ar_cable_plot_runs.h"

namespace tendra::test::status_fields_runs_test {
namespace {

using ar_cable_plot_runs::read_whole;
using ar_cable_plot_runs::run_in;
using ar_cable_plot_runs::write_whole;

TEST(StatusFieldsRuns, AStatusWiderThanItsFieldIsPrintedInFull) {
  const TempDir dir("zindel_status_fields");
  write_whole(dir.path("script.in"), "OPEN-PRINT-FILE same.lis\nOPEN-PLOT-FILE same.lis\nSTOP\n");
  const std::string command =
      "env -u TENDRA_PLO_VOKA -u TENDRA_PLO_LOGO TENDRA_HOME='" TENDRA_ZINDEL_HOME
      "' GPGS_DEVICES='" TENDRA_GPGS_DEVICES "' '" TENDRA_ZINDEL_EXE
      "' < script.in > transcript.out 2>&1";
  const int exit_code = run_in(dir, command);
  const std::string transcript = read_whole(dir.path("transcript.out"));
  EXPECT_NE(exit_code, 0);
  // The unit of the print file is busy with it: the open's status is the
  // negated system code.
  const std::string status = "-" + std::to_string(kIoAlreadyConnected);
  for (const std::string& line : {"\n    OPENING OF PLOT FILE FAILED JERR =" + status + "\n",
                                  std::string("\n    FILE HANDLING COMMAND FAILED JERR =  -4\n")}) {
    EXPECT_NE(transcript.find(line), std::string::npos) << line << "\n" << transcript;
  }
  EXPECT_EQ(transcript.find("JERR =****"), std::string::npos) << transcript;
}

}  // namespace
}  // namespace tendra::test::status_fields_runs_test
