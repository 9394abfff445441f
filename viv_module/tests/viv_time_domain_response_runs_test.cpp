// The vertical riser example through kavrin, losteg, peltos and a nonlinear
// murval run that imports peltos's VIV result file, each in a process of
// its own: the imported VIV damping takes the place of the Morison drag
// across the flow (the drag coefficient of the response axis is cleared),
// so that the time domain's cross-flow standard deviation at mid-depth is
// peltos's own to within what the time domain leaves out: it applies the
// damping and added mass of the dominating frequency to every frequency.
// Drag and VIV damping both acting would leave an eighth of peltos's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "viv_module/tests/viv_statics.h"

namespace tendra::test {
namespace {

using viv_statics::edited;
using viv_statics::example;
using viv_statics::lines_of;
using viv_statics::PeltosJob;
using viv_statics::read_text;
using viv_statics::Statics;

// The riser with a small regular wave along the current beside it, which
// murval's regular analysis needs for its period; peltos reads the current
// alone.
const Statics& riser() {
  static const Statics s(
      edited(
          example("viv_riser.inp"),
          {{"  300.0  0          0        1", "  300.0  0          1        1"},
           {"NEW CURRENT STATE", "REGULAR WAVE DATA\n  1  0.5  10.0  0.0\n'\nNEW CURRENT STATE"}}),
      example("viv_riser_static.inp"));
  return s;
}

// 400 s in steps of 0.1 s with every response frequency of the file, the
// statistics from 100 s on, when the start has died out; the displacements
// of the node at mid-depth stored, which the cross-flow results need.
std::string murval_input() {
  return "MURVAL CONTROL INFORMATION 3.6\nVertical riser example\nVIV loads from PELTOS\n"
         "Analysis run\n"
         "  ANAL    REGU   VIVRIS  SHEAR  STAT01  NOIRR   VIV002\n"
         "REGULAR WAVE ANALYSIS\n  40  100  1  0\n"
         "REGULAR WAVE LOADING\n  1  1  2\n"
         "REGWAV PRINT OPTIONS\n  0  0  0\n"
         "TIME DOMAIN PROCEDURE\n  2  1  1  0  0  0\n"
         "  4.0  0.5  1.0  0.0  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n"
         "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-6   1   0   0\n"
         "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  2  1\n"
         "TIME DOMAIN LOADING\nPELT  1  FILE  viv.ffi\nALL  0.0  280495  1.0\n"
         "ENVELOPE CURVE SPECIFICATION\n  1  1  1  100.0  1.0E6  0  0  0  2\nEND\n";
}

TEST(VivTimeDomainResponse, TheCrossFlowStandardDeviationAtMidDepthIsPeltossWithinTheModels) {
  const Statics& s = riser();
  ASSERT_TRUE(s.ran()) << s.report();
  const PeltosJob peltos(example("viv_riser_viv.inp"), s.system());
  ASSERT_EQ(peltos.exit_code(), 0) << peltos.report();
  const TempDir& dir = s.folder();
  std::filesystem::copy_file(peltos.path("viv.ffi"), dir.path("viv.ffi"),
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dir.path("td.inp"), std::ios::binary) << murval_input();
  const int exit = viv_statics::run_program(
      dir, TENDRA_MURVAL_EXE,
      {"td.inp", "td.prt", "model.db", "sys.db", "td_dmp.db", "td_irr.ffi", "td_dyn.ffi", "td.raf"},
      "td.txt");
  ASSERT_EQ(exit, 0) << read_text(dir.path("td.txt")) << read_text(dir.path("td.prt"));

  // murval's key results set its standard deviation at the line's middle
  // beside the one of the VIV result file.
  const std::vector<std::string> kvx = lines_of(read_text(dir.path("td.kvx")));
  double arc = -1.0, murval = 0.0, peltos_std = 0.0;
  for (std::size_t k = 0; k + 5 < kvx.size(); ++k) {
    if (kvx[k].rfind("MATRIX    Cross-flow standard deviation", 0) != 0) continue;
    std::istringstream row(kvx[k + 5].substr(6));
    row >> arc >> murval >> peltos_std;
    break;
  }
  ASSERT_GT(arc, 0.0) << read_text(dir.path("td.kvx"));
  EXPECT_NEAR(arc, 145.0, 1.0);
  ASSERT_GT(peltos_std, 0.05);
  // 0.888 with this seed and window.
  EXPECT_GT(murval / peltos_std, 0.8);
  EXPECT_LT(murval / peltos_std, 1.05);
}

}  // namespace
}  // namespace tendra::test
