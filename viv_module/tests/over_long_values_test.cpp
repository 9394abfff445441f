// Whole runs of peltos on an input with a number that does not fit its
// item (an integer or an integer part beyond 2147483647): the card reader
// marks it, and the group that holds it is an input error, so the run ends
// before any analysis instead of taking the leading digits for the value.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "viv_module/tests/viv_statics.h"

namespace tendra::test::over_long_values_test {
namespace {

using namespace viv_statics;

constexpr int kInputFailed = 4;

bool printed(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(OverLongValues, AValueBeyondItsItemIsAnInputErrorOfItsGroup) {
  struct Case {
    const char* what;
    Edits edits;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"work array of 3000000000 words",
       {{"WORK ARRAY DIMENSION\n3000000\n", "WORK ARRAY DIMENSION\n3000000000\n"}},
       {"     Data group :  WORK ARRA DIME", "     is not given correctly."}},
      {"water temperature of 40000000000 degrees",
       {{"VIVRIS STAT01 SHEAR 4.0 1\n", "VIVRIS STAT01 SHEAR 40000000000.0 1\n"}},
       {"   *** ERROR RETURN FROM ROUTINE - RINPUT - ***",
        "   *** AT OR NEAR LABEL    1, IERR =   -2   ***"}},
  };
  const Statics& statics = riser_statics();
  ASSERT_TRUE(statics.ran()) << statics.report();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PeltosJob run(edited(example("viv_riser_viv.inp"), c.edits), statics.system());
    EXPECT_EQ(run.exit_code(), kInputFailed) << run.report();
    const std::vector<std::string> lines = run.print();
    EXPECT_TRUE(printed(lines, "  *** ERROR IN FREAD *** ILLEGAL CHARACTER")) << run.report();
    for (const std::string& line : c.lines) EXPECT_TRUE(printed(lines, line)) << run.report();
    EXPECT_FALSE(printed(lines, "  The program has completed the analysis successfully. "));
  }
}

}  // namespace
}  // namespace tendra::test::over_long_values_test
