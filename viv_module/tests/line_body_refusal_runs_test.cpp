// PELTOS refuses a line model with a clump weight, through kavrin, losteg
// and peltos, each a process of its own: the vertical riser example with a
// 5 Mg, 2 m3 BODY component between its two segments runs through the
// statics, and the VIV analysis, whose model has no place for node
// components, stops with its message and a non-zero exit instead of
// computing the riser's modes without the clump.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "viv_module/tests/viv_statics.h"

namespace tendra::test::line_body_refusal_runs_test {
namespace {

using namespace viv_statics;

TEST(VivLineBodies, ARiserWithAClumpIsRefusedWithTheNodeComponentMessage) {
  const Statics statics(
      edited(example("viv_riser.inp"),
             {{"  1      0      0      15     144.7", "  1      2      0      15     144.7"},
              {"ENVIRONMENT IDENTIFICATION",
               "NEW COMPONENT BODY\n  2\n  5.0  2.0\n  GLOBAL  0.0  0.0  0.0  1.0  1.0  1.0\n"
               "'\nENVIRONMENT IDENTIFICATION"}}),
      example("viv_riser_static.inp"));
  ASSERT_TRUE(statics.ran()) << statics.report();
  const PeltosJob job(example("viv_riser_viv.inp"), statics.system());
  EXPECT_NE(job.exit_code(), 0) << job.report();
  const std::vector<std::string> print = job.print();
  const auto at =
      std::find(print.begin(), print.end(), "    1 nodal components found in FEM model");
  ASSERT_NE(at, print.end()) << job.report();
  ASSERT_NE(at + 1, print.end());
  EXPECT_EQ(*(at + 1), "  These are not supported in the present version");
  EXPECT_NE(
      std::find(print.begin(), print.end(), "   *** ERROR RETURN FROM ROUTINE - MODTND - ***"),
      print.end());
}

}  // namespace
}  // namespace tendra::test::line_body_refusal_runs_test
