// Whole runs of peltos on the bundled VIV job whose input gives a count
// that sizes an array far beyond what the input can hold, or a work-array
// size that the card reader cannot read whole: each is an input error
// (exit 4) with a line naming the value, found before anything is sized by
// it, so that the run stays small.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "viv_module/tests/viv_statics.h"

namespace tendra::test::input_count_refusals_runs_test {
namespace {

using namespace viv_statics;

constexpr int kInputFailed = 4;
// The most a refused run may take, in kilobytes (a run of the bundled job
// takes some tens of megabytes; the counts below asked for gigabytes).
constexpr long kSmallRunKilobytes = 400'000;

TEST(InputCountRefusals, ACountBeyondTheInputOrAnUnreadableSizeIsAnInputError) {
  struct Case {
    const char* what;
    Edits edits;
    std::string line;  // a line of the print file, from its start
  };
  const std::string input = example("viv_riser_viv.inp");
  const std::string size = std::to_string(input.size());
  const std::vector<Case> cases = {
      {"a hundred million segments",
       {{"' damping and Strouhal property (0: built in)\n2\n",
         "' damping and Strouhal property (0: built in)\n100000000\n"}},
       "     NSEGP =   100000000 : more items than the " + std::to_string(input.size() + 8) +
           " characters of the input file"},
      {"a hundred million fatigue sections",
       {{"2 8 1 0.0 0.0 4711 1 curvature.ts", "100000000 8 1 0.0 0.0 4711 1 curvature.ts"}},
       "     NSECT =   100000000 : more items than the " + std::to_string(input.size() + 8) +
           " characters of the input file"},
      {"a work-array size with a letter after it", {{"\n3000000\n", "\n3000000x\n"}},
       "  *** ERROR IN FREAD *** ILLEGAL CHARACTER"},
      {"a work-array size with a letter O for a zero", {{"\n3000000\n", "\n3O00000\n"}},
       "  *** ERROR IN FREAD *** ILLEGAL CHARACTER"},
  };
  const Statics& statics = riser_statics();
  ASSERT_TRUE(statics.ran()) << statics.report();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PeltosJob run(edited(input, c.edits), statics.system());
    EXPECT_EQ(run.exit_code(), kInputFailed) << run.report();
    const std::vector<std::string> lines = run.print();
    const auto refused = std::find_if(lines.begin(), lines.end(),
                                      [&](const std::string& l) { return l.rfind(c.line, 0) == 0; });
    EXPECT_NE(refused, lines.end()) << run.report();
    EXPECT_EQ(std::find(lines.begin(), lines.end(),
                        "  The program has completed the analysis successfully. "),
              lines.end());
  }
  rusage children{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
  EXPECT_LT(children.ru_maxrss, kSmallRunKilobytes);
}

}  // namespace
}  // namespace tendra::test::input_count_refusals_runs_test
