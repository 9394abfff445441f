// CATFEM runs of a long SB riser (2,000 m of line in 1,000 m of water, about
// 660 m of it on the seafloor) with short elements, through kavrin and losteg
// in processes of their own. With elements of a metre or less the catenary
// start must close on the anchor to a fraction of an element, and its
// coordinates must give the finite elements the axial strain of the
// catenary tension; otherwise the first predictor turns the elements next to
// the anchor, or next to where the single-precision coordinates change
// their exponent, through tens of degrees and the run stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "static_module/tests/long_riser_job.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::long_catenary_test {
namespace {

using test::exit_code_of;
using test::kLongRiserStatic;
using test::long_riser_model;
using test::lines_of;
using test::read_file;

struct CatfemRun {
  int kavrin_exit = -1, losteg_exit = -1;
  std::string print, terminal;
};

CatfemRun run_catfem(int n) {
  TempDir dir("long_catenary");
  std::ofstream(dir.path("model.inp")) << long_riser_model(n);
  std::ofstream(dir.path("job.inp")) << kLongRiserStatic;
  std::ofstream(dir.path("kavrin_names.txt")) << "model.inp\nkavrin.prt\nmodel.db\n";
  std::ofstream(dir.path("names.txt"))
      << "job.inp\njob.prt\nmodel.db\njob_sys.db\njob_dump.db\njob_sta.ffi\n";
  const std::string cd = "cd '" + dir.dir().string() + "' && ";
  CatfemRun r;
  r.kavrin_exit = exit_code_of(std::system(
      (cd + "'" TENDRA_KAVRIN_EXE "' < kavrin_names.txt > kavrin_terminal.txt 2>&1").c_str()));
  if (r.kavrin_exit != 0) return r;
  // Work array: 2,000 words an element, 250,000 words a megabyte.
  const std::string mem = std::to_string(16 + n / 125);
  r.losteg_exit = exit_code_of(std::system((cd + "env TENDRA_LOSTEG_MEM=" + mem + " '" +
                                            TENDRA_LOSTEG_EXE "' < names.txt > terminal.txt 2>&1")
                                               .c_str()));
  r.print = read_file(dir.path("job.prt"));
  r.terminal = read_file(dir.path("terminal.txt"));
  return r;
}

class LongCatenary : public ::testing::TestWithParam<int> {};

TEST_P(LongCatenary, CatfemRunReachesTheLastLoadStepConverged) {
  const int n = GetParam();
  const CatfemRun r = run_catfem(n);
  ASSERT_EQ(r.kavrin_exit, 0) << "kavrin did not write the model of " << n << " elements";
  EXPECT_EQ(r.print.find("ARE TOO LARGE"), std::string::npos)
      << "a predictor turned a node through more than the rotation limit";
  EXPECT_EQ(r.losteg_exit, 0) << r.terminal;
  std::string last;
  for (const std::string& l : lines_of(r.terminal)) {
    if (l.rfind(" Load step    10 of    10", 0) == 0) last = l;
  }
  ASSERT_FALSE(last.empty()) << "the tenth load step was not reached\n" << r.terminal;
  EXPECT_EQ(last.find("NOT CONVERGED"), std::string::npos) << last;
}

// 2,000 elements of 1 m: the closure of the catenary on the anchor;
// 10,000 elements of 0.2 m: also the single-precision coordinates;
// 20,000 elements of 0.1 m: the single-precision stressfree line drifts
// by more than an element, and a start laid out towards its nodes had two
// stressfree elements pointing backwards, on which the first load step
// diverged.
// The two long runs are about numbers at scale, not memory: under the
// sanitizers they take a minute and go through no code that the
// 2,000-element run does not, so only the normal build runs them.
#ifdef __SANITIZE_ADDRESS__
INSTANTIATE_TEST_SUITE_P(ElementCounts, LongCatenary, ::testing::Values(2000));
#else
INSTANTIATE_TEST_SUITE_P(ElementCounts, LongCatenary, ::testing::Values(2000, 10000, 20000));
#endif

}  // namespace
}  // namespace tendra::long_catenary_test
