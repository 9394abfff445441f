// The end report of PELTOS: the verdict, the finishing date and the
// CPU-time table, also when phases did not run.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "viv_module/peltos.h"

namespace tendra::test::end_report_test {
namespace {

using Lines = std::vector<std::string>;
// The unit that UnitCapture listens on and that WRTEND is told to print to; both must use the same
// number or the captured report is empty.
constexpr int kPrint = 64;
// Year, month, day, hour, minute, second. Every field after the year has one digit, so the
// expected 2013-03-05 07:04:09 also checks the zero padding, and the differing values would show
// two swapped fields.
constexpr std::array<int, 6> kEnd = {2013, 3, 5, 7, 4, 9};

// Slots 1 to 6 hold running CPU readings at the end of the six phases, not durations; total is the
// reading at the end of the run.
Lines report(std::array<float, 10> slots, float total, int ierr) {
  units_reset();
  UnitCapture out(kPrint);
  WRTEND("PELTOS", kEnd, total, slots, kPrint, ierr);
  return out.lines();
}

// The whole report is compared line by line, trailing blanks included, so an extra or missing line
// fails too. The verdict is one line on success and three on failure.
Lines expected(const Lines& verdict, const Lines& times) {
  Lines l = {"", "  ---------------------------",
             "  P E L T O S  end message : ", "  ---------------------------", ""};
  l.insert(l.end(), verdict.begin(), verdict.end());
  l.insert(l.end(), {"", "  Finished date and time 2013-03-05 07:04:09", "", "", "  CPU time (s)",
                     "  --------------------------------------------------------"});
  l.insert(l.end(), times.begin(), times.end());
  return l;
}

TEST(EndReport, EveryPhaseRan) {
  const float t0 = 0.25F;
  // Each phase is its reading less the one before, as 7.5 - 3.0 = 4.5 for the iteration; the first
  // counts from zero, not from t0, and Miscellaneous is 10.0 - 9.0. The binary fractions keep the
  // differences exact.
  const Lines got = report({1.5F, 3.0F, 7.5F, 8.0F, 8.25F, 9.0F, t0, t0, t0, t0}, 10.0F, 0);
  EXPECT_EQ(got, expected({"  The program has completed the analysis successfully. "},
                          {"  Initialization etc                                 1.500",
                           "  Initial eigenvalue calculation and evaluation      1.500",
                           "  Eigenvalue iteration                               4.500",
                           "  Response calculation                               0.500",
                           "  Force, stress and fatigue calculation              0.250",
                           "  Drag coefficient calculation                       0.750",
                           "  Miscellaneous                                      1.000", "",
                           "  Total CPU time                                    10.000"}));
}

TEST(EndReport, PhasesThatDidNotRunPrintZero) {
  // The run ended normally after the excitation step: the iteration and
  // the response did not run.
  const float t0 = 0.125F;
  // A slot still at t0 marks a phase that did not run. It prints zero rather than 0.125 - 2.5, and
  // the next phase counts from the last one that ran: 4.0 - 2.5 = 1.5 for the forces.
  const Lines got = report({1.0F, 2.5F, t0, t0, 4.0F, 4.5F, t0, t0, t0, t0}, 5.0F, 0);
  EXPECT_EQ(got, expected({"  The program has completed the analysis successfully. "},
                          {"  Initialization etc                                 1.000",
                           "  Initial eigenvalue calculation and evaluation      1.500",
                           "  Eigenvalue iteration                               0.000",
                           "  Response calculation                               0.000",
                           "  Force, stress and fatigue calculation              1.500",
                           "  Drag coefficient calculation                       0.500",
                           "  Miscellaneous                                      0.500", "",
                           "  Total CPU time                                     5.000"}));
}

TEST(EndReport, FailureBeforeAnyPhase) {
  const float t0 = 0.0625F;
  std::array<float, 10> slots;
  // With no phase run, even initialization prints zero instead of t0, and the full total of 0.5
  // falls to Miscellaneous.
  slots.fill(t0);
  const Lines got = report(slots, 0.5F, -1);
  EXPECT_EQ(got, expected({"  Error(s) occurred during execution of the program. ",
                           "  No results are available ! ", "  Error flag IERR =   -1"},
                          {"  Initialization etc                                 0.000",
                           "  Initial eigenvalue calculation and evaluation      0.000",
                           "  Eigenvalue iteration                               0.000",
                           "  Response calculation                               0.000",
                           "  Force, stress and fatigue calculation              0.000",
                           "  Drag coefficient calculation                       0.000",
                           "  Miscellaneous                                      0.500", "",
                           "  Total CPU time                                     0.500"}));
}

}  // namespace
}  // namespace tendra::test::end_report_test
