/*
 * Checks the printed layout of labelled value lines and the line counting behind page breaks,
 * character by character. Each test sends the output to a capture file on one unit, then compares
 * its lines with literal text. Paging state and the unit table outlive a single test, so the
 * fixture resets both before and after.
 */
#include "base/value_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::value_lines_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kOut = 66;

// The paging reset comes before the unit reset on the way out, so no page setup still refers to a
// unit being closed.
class ValueLines : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    paging_reset();
  }
  void TearDown() override {
    paging_reset();
    units_reset();
  }
};

TEST_F(ValueLines, IntegerValueLines) {
  struct Case {
    const char* label;
    const char* code;
    int value;
    int error;
    const char* comment;
    std::string line;
  };
  const std::string lines15 = "     Number of lines . . . . . . . . . . - ";
  // Values from -99 to 999 take three columns, and 1000 or -100 move to ten. Codes are cut or
  // padded to six characters and comments to 22. An error number replaces the comment, and a label
  // of 35 characters still fits where 36 does not.
  const Case cases[] = {
      {"Number of lines", "NLIN", 5, 0, "", lines15 + "NLIN   =   5"},
      {"Number of lines", "NLIN", 999, 0, "  ", lines15 + "NLIN   = 999"},
      {"Number of lines", "NLIN", -99, 0, "", lines15 + "NLIN   = -99"},
      {"Number of lines", "NLIN", 1000, 0, "", lines15 + "NLIN   =       1000"},
      {"Number of lines", "NLIN", -100, 0, "", lines15 + "NLIN   =       -100"},
      {"Number of lines", "NLINES_X", 5, 3, "ignored", lines15 + "NLINES =   5 *** ERROR"},
      {"Number of lines", "N", 5, 0, "per riser",
       lines15 + "N      =   5 - per riser             "},
      {"Number of lines", "N", 5, 0, "a comment of thirty characters",
       lines15 + "N      =   5 - a comment of thirty ch"},
      {"", "N", 1, 0, "", "     *** ERROR *** EMPTY TEXT. . . . . . - N      =   1"},
      {"A label of thirty-six characters xyz", "N", 1, 0, "",
       "     *** ERROR *** TOO LONG TEXT   . . . - N      =   1"},
      {"A label of thirty-five characters x", "N", 1, 0, "",
       "     A label of thirty-five characters x - N      =   1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh capture for each case starts with an empty file; the previous one has already closed
    // the unit and deleted its file.
    UnitCapture out(kOut);
    ASKTXT(c.label, c.code, c.value, c.error, c.comment, kOut);
    EXPECT_EQ(out.lines(), Lines{c.line});
  }
}

TEST_F(ValueLines, RealValueLines) {
  UnitCapture out(kOut);
  ASKTXU("Water depth", "WDEPTH", 350.0f, 0, "m", kOut);
  // The blanks after the code move to its front, and 0.5 gets four decimals where 350 gets one.
  ASKTXU("Water depth", "XY    ", 0.5f, 0, "kN/m   ", kOut);
  ASKTXU("Water depth", "WDEPTH", 350.0f, 1, "m", kOut);
  // The unit text is cut after twelve characters, which leaves "kN*m^2/rad/s".
  ASKTXU("Water depth", "WDEPTH", 350.0f, 0, "kN*m^2/rad/s per unit", kOut);
  ASKTXU("Water depth", "WDEPTH", 350.0f, 0, "", kOut);
  const std::string label = "     Water depth . . . . . . . . . . . . - ";
  EXPECT_EQ(out.lines(),
            (Lines{label + "WDEPTH =  350.0      m", label + "    XY = 0.5000      kN/m",
                   label + "WDEPTH =  350.0       *** ERROR",
                   label + "WDEPTH =  350.0      kN*m^2/rad/s", label + "WDEPTH =  350.0      "}));
}

TEST_F(ValueLines, NamedValueLine) {
  UnitCapture out(kOut);
  // An unusual starting value shows that successful calls leave the status as it was.
  int status = -3;
  PRNVAL("TENS", 1.5f, kOut, status);
  PRNVAL("STRAIN_X", -2.5e-3f, kOut, status);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(out.lines(), (Lines{"       TENS   :  1.50000E+00", "       STRAIN : -2.50000E-03"}));
}

TEST_F(ValueLines, PagesStartWhenTheLinesDoNotFit) {
  UnitCapture out(kOut);
  paging_setup(60, kOut, "RESULTS OF THE STATIC ANALYSIS");
  PAGCTL(50);
  EXPECT_EQ(paging_state().lines_used, 50);
  EXPECT_TRUE(out.lines().empty());
  // 50 + 20 lines exceed 60, so a page starts: 3 lines for its heading and 20 requested make 23.
  PAGCTL(20);
  EXPECT_EQ(paging_state().lines_used, 23);
  EXPECT_EQ(paging_state().page_number, 1);
  PAGCTL(58);  // N + 3 above the page length: the page is full
  EXPECT_EQ(paging_state().lines_used, 60);
  const std::string heading = "     RESULTS OF THE STATIC ANALYSIS" + std::string(34, ' ');
  // The first heading has no form feed before it; the second page does.
  EXPECT_EQ(out.lines(), (Lines{heading + "   1", "", "", " \f", heading + "   2", "", ""}));
}

}  // namespace
}  // namespace tendra::value_lines_test
