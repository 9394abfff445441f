// The bundled riser with bottom friction switched on in a second load
// group, through kavrin and losteg, each a process of its own: the step
// prints of the first group report the friction as not activated and those
// of the second give the spring and friction status, and the restart dump
// after the last group holds the friction mode the group ran with.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test::friction_mode_runs_test {
namespace {

constexpr int kUnit = 87;

// The bundled static input, printed at the end of each load group, with a
// second group of two steps that applies the bottom friction.
std::string friction_statics() {
  const std::string s = replaced(bundled_example("catenary_riser_static.inp"), "VOLU\n",
                                 "VOLU\nLOAD GROUP DATA\n2 20 1.0E-5\nFRIC\n");
  return replaced(s, "  1       CATRIS  1      0       1       1 ",
                  "  1       CATRIS  1      0       1       5 ");
}

// The first line after each "Seafloor spring / friction status" heading
// and its rule and blank line.
std::vector<std::string> status_lines(const std::vector<std::string>& lines) {
  std::vector<std::string> first;
  for (std::size_t i = 0; i + 3 < lines.size(); ++i) {
    if (lines[i] == "   Seafloor spring / friction status") first.push_back(lines[i + 3]);
  }
  return first;
}

TEST(FrictionModeRuns, StepPrintsAndRestartDumpTakeTheFrictionOfTheGroup) {
  const ProgramJob job(bundled_example("catenary_riser.inp"), friction_statics());
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  EXPECT_EQ(status_lines(job.print_lines()),
            (std::vector<std::string>{"   LFRIC =    0", "   Status 'Z': Spring is applied"}))
      << job.print_file();

  // The dump of the last group: the work array with the system parameters.
  UnitCapture print(kUnit);
  const int ldmp = INSPAR(33);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  ASSERT_EQ(unit_open(ldmp, job.path("dump.db"), how), 0);
  WorkArray restored(6'000'000);
  const auto iwa = restored.words();
  int ierr = 0;
  DMSRST(iwa, restored.size(), ldmp, INSPAR(3), kUnit, 1, ierr);
  // The system parameters from the dump's arrays.
  if (ierr == 0) DMSFET(iwa, 15, 0, 0, 0, 0, 1, ierr);
  unit_close(ldmp);
  ASSERT_EQ(ierr, 0);
  int p15 = 0;
  DMSADR(iwa, 15, p15, 1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(int_view(iwa)(p15 + 46), 12) << "step of the dump";
  EXPECT_EQ(int_view(iwa)(p15 + 80), 1) << "bottom-friction mode";
}

}  // namespace
}  // namespace tendra::test::friction_mode_runs_test
