// Whole runs of peltos on the bundled VIV job with an S-N curve of no parts
// or a stress unit factor that is not positive: each would give a fatigue
// damage of zero, so the fatigue group is an input error and the run ends
// before any analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "viv_module/tests/viv_statics.h"

namespace tendra::test::fatigue_input_refusals_test {
namespace {

using namespace viv_statics;

constexpr int kInputFailed = 4;

TEST(FatigueInputRefusals, NoSnCurveOrNoStressUnitIsAnInputError) {
  struct Case {
    const char* what;
    Edits edits;
    std::string line;  // the refused value's echo, up to its remark
  };
  const std::vector<Case> cases = {
      {"an S-N curve of no parts",
       {{"2 1 7.0 0.001 0.025", "0 1 7.0 0.001 0.025"}},
       "     NOSL    - Number of slopes in SN curve ..........:"},
      {"a stress unit factor of 0",
       {{"2 1 7.0 0.001 0.025", "2 1 7.0 0.0 0.025"}},
       "     RFACT   - Stress unit factor ....................:"},
      {"a negative stress unit factor",
       {{"2 1 7.0 0.001 0.025", "2 1 7.0 -0.001 0.025"}},
       "     RFACT   - Stress unit factor ....................:"},
  };
  const Statics& statics = riser_statics();
  ASSERT_TRUE(statics.ran()) << statics.report();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PeltosJob run(edited(example("viv_riser_viv.inp"), c.edits), statics.system());
    EXPECT_EQ(run.exit_code(), kInputFailed) << run.report();
    const std::vector<std::string> lines = run.print();
    const auto refused = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind(c.line, 0) == 0 && l.find("ERROR") != std::string::npos;
    });
    EXPECT_NE(refused, lines.end()) << run.report();
    EXPECT_EQ(std::find(lines.begin(), lines.end(),
                        "  The program has completed the analysis successfully. "),
              lines.end());
  }
}

}  // namespace
}  // namespace tendra::test::fatigue_input_refusals_test
