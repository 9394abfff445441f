/*
 * Looks up print levels by routine name and checks the exact text of the error report and trace
 * lines. The captured unit and the calls must use the same unit number, or the capture stays
 * empty.
 */
#include "base/print_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::print_switches_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kUnit = 42;

TEST(PrintSwitches, LookupTakesTheFirstMatchOnSixCharacters) {
  const std::vector<std::string> names = {"FORES ", "SKYSOL", "LANCZ1", "SKYSOL", "CALCFO"};
  const std::vector<int> levels = {3, 2, 1, 5, 4};
  struct Case {
    const char* name;
    int level;
  };
  // Names are cut or blank-padded to six characters before they are compared: "CALCFOR " becomes
  // "CALCFO" and finds level 4, while "FORESS" differs from "FORES " in the sixth character. A
  // name not in the list gives 0.
  const Case cases[] = {
      {"SKYSOL", 2},    // twice in the list: the first counts
      {"SKYSOLX", 2},   // compared on six characters
      {"CALCFOR ", 4},  // longer names of the body code
      {"FORES", 3},     // a short name matches its blank-padded entry
      {"FORESS", 0},   {"SKYSO", 0}, {"MSOLVE", 0},
  };
  for (const Case& c : cases) {
    int ierr = 0;
    EXPECT_EQ(IPRINT(5, names, levels, c.name, kUnit, ierr), c.level) << c.name;
    EXPECT_EQ(ierr, 0);
  }
  int ierr = 0;
  EXPECT_EQ(IPRINT(1, names, levels, "SKYSOL", kUnit, ierr), 0);  // only the first entry counts
  EXPECT_EQ(IPRINT(0, {}, {}, "SKYSOL", kUnit, ierr), 0);
  EXPECT_EQ(ierr, 0);
}

TEST(PrintSwitches, NegativeCountIsReported) {
  UnitCapture out(kUnit);
  ASSERT_EQ(out.open_status(), 0);
  const std::vector<std::string> names = {"SKYSOL"};
  const std::vector<int> levels = {2};
  int ierr = 0;
  // The bad count gives level 0, like an unknown name, so only ierr tells the two apart.
  EXPECT_EQ(IPRINT(-3, names, levels, "SKYSOL", kUnit, ierr), 0);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - IPRINT",
                                " *** AT OR NEAR LABEL  810, IERR =   -1   ***", "",
                                "   NRPRI =         -3 Limitation of NRPRI : >= 0. !"}));
}

TEST(PrintSwitches, TraceLines) {
  UnitCapture out(kUnit);
  TRCENT("SKYSOL", kUnit);
  TRCLEV("SKYSOLVER", kUnit);
  TRCENT("FORES", kUnit);
  // Names are cut to six letters and spaced out; the shorter FORES is padded so that the closing
  // dash keeps its column.
  EXPECT_EQ(out.lines(), (Lines{"", "", "     --- ENTERING ROUTINE  - S K Y S O L  -", "", "", "",
                                "", "     --- LEAVING ROUTINE   - S K Y S O L  -", "", "", "", "",
                                "     --- ENTERING ROUTINE  - F O R E S    -", "", ""}));
}

}  // namespace
}  // namespace tendra::print_switches_test
