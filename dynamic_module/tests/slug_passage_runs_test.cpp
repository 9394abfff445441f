// Whole-program runs of murval on the catenary riser with a slug of 10 Mg
// travelling up the riser: when the slug's passage ends the analysis
// (interruption parameter 0) the run stops at the step the slug has left,
// and its dynamic result file, statistics, envelopes and restart note are
// those of a run planned to end at that step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {
namespace {

// The slug: 20 m long, 10 Mg, entering the riser's lower end at t = 0 with
// 6.563 m/s. The wave period of 10 s in 30 steps gives the step.
constexpr double kSlugLength = 20.0, kSlugSpeed = 6.563, kStep = 10.0 / 30.0;

// The nonlinear example with fluid in the riser, the slug, displacements
// of segment 2 and forces of segment 1 stored every second step, and the
// envelopes over the whole run, printed, for `periods` wave periods of 30
// steps.
std::string slug_run(int periods, int interruption) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path.append("/catenary_riser_nonlinear.inp");
  return murval_edited(
      murval_read_file(path),
      {{"  2     80      1      1", "  " + std::to_string(periods) + "     30      1      1"},
       {"(1: yes, 0: no)\n  0                               0       0",
        "(1: yes, 0: no)\n  1                               1       1"},
       {"  2                   1                    0              0       0           0",
        "  2                   1                    1              1       0           0"},
       {"\n  1     1            5", "\n  2     1            5"},
       {"\nEND", "\nSLUG FORCE SPECIFICATION\n  0.0  " + std::to_string(interruption) +
                     "  20.0  10.0  6.563\n"
                     "DISPLACEMENT RESPONSE STORAGE\n  2  1  0\n  1  2  ALL\n"
                     "FORCE RESPONSE STORAGE\n  2  1  0\n  1  1  ALL\n"
                     "ENVELOPE CURVE SPECIFICATION\n  1  1  1  0.0  1.0E6  0  0  0  2\nEND"}});
}

// The print lines from the first envelope heading to the use of the work
// array, without the envelope file's name.
std::vector<std::string> results_part(const MurvalRun& run) {
  std::vector<std::string> part;
  bool in = false;
  for (const std::string& l : run.print_lines()) {
    if (l.find("DISPLACEMENT ENVELOPE CURVE") != std::string::npos) in = true;
    if (l.find("WORK ARRAY UTILIZATION") != std::string::npos) break;
    if (in && l.find("ENVELOPE CURVES WRITTEN TO FILE") == std::string::npos) part.push_back(l);
  }
  return part;
}

TEST(SlugPassageRuns, TheRunEndsAtTheStepTheSlugHasLeftAsARunPlannedThatLong) {
  const MurvalRun slug(slug_run(15, 0));
  ASSERT_EQ(slug.exit_code(), 0) << slug.text("job.prt");
  const MurvalRun planned(slug_run(9, 1));
  ASSERT_EQ(planned.exit_code(), 0) << planned.text("job.prt");

  // The slug has left when its rear, -L + k v dt after step k, is beyond
  // the riser's arc length, here from its nodes at the end of the run.
  const std::vector<double> x = murval_dumped_array(slug.path("job_dmp.db"), 138);
  ASSERT_EQ(x.size(), 3u * 111);
  double arc = 0.0;
  for (std::size_t n = 1; n < 111; ++n) {
    arc += std::hypot(x[3 * n] - x[3 * n - 3], x[3 * n + 1] - x[3 * n - 2],
                      x[3 * n + 2] - x[3 * n - 1]);
  }
  const double moves = (arc + kSlugLength) / (kSlugSpeed * kStep);
  // Far enough from a whole step that the riser's stretch cannot move it.
  ASSERT_GT(std::abs(moves - std::round(moves)), 0.2) << moves;
  const int left = static_cast<int>(std::floor(moves)) + 1;
  EXPECT_EQ(left, 270);

  const int at = slug.print_position("NUMBER OF TIMESTEPS MODIFIED FOR SLUG");
  ASSERT_GE(at, 0);
  const std::vector<std::string> lines = slug.print_lines();
  EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)],
            "OLD :        450 NEW : " + std::string(10 - std::to_string(left).size(), ' ') +
                std::to_string(left));
  EXPECT_EQ(lines[static_cast<std::size_t>(at - 1)], "");
  EXPECT_EQ(planned.print_position("NUMBER OF TIMESTEPS MODIFIED FOR SLUG"), -1);
  EXPECT_TRUE(slug.printed(" YOU MAY RESTART THIS RUN STARTING WITH TIME STEP        271"));
  EXPECT_TRUE(planned.printed(" YOU MAY RESTART THIS RUN STARTING WITH TIME STEP        271"));

  // Statistics and envelopes over the steps that ran, as the planned run's.
  const std::vector<std::string> a = results_part(slug), b = results_part(planned);
  EXPECT_GT(a.size(), 100u);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k], b[k]) << k;

  // The result files: the control array counts 135 stored steps of 270,
  // and every series, the last force step and the envelopes are where the
  // planned run has them, with its values.
  DynamicResultFile fa(slug.path("job_dyn.ffi"));
  DynamicResultFile fb(planned.path("job_dyn.ffi"));
  ASSERT_TRUE(fa.ok());
  ASSERT_TRUE(fb.ok());
  const std::vector<std::int32_t> ia = fa.ints(1), ib = fb.ints(1);
  ASSERT_GE(ia.size(), 10u);
  EXPECT_EQ(ia[1], 135);
  EXPECT_EQ(ia[4], 135);
  EXPECT_EQ(ia[9], 270);
  EXPECT_EQ(ia, ib);
  const int nodes = ia[2], elements = ia[5];
  EXPECT_EQ(nodes, 61);
  EXPECT_EQ(elements, 50);
  const int last = 15 + nodes + 135 + elements + 135;
  int compared = 0;
  for (int n = 16; n <= last + 8; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(fa.length(n), fb.length(n));
    if (fb.length(n) == 0) continue;
    // The step arrays of both kinds hold the same values.
    const std::vector<float> va = fa.reals(n), vb = fb.reals(n);
    double d = 0.0, s = 0.0;
    for (std::size_t k = 0; k < va.size(); ++k) {
      d = std::max(d, static_cast<double>(std::abs(va[k] - vb[k])));
      s = std::max(s, static_cast<double>(std::abs(vb[k])));
    }
    EXPECT_LE(d, 1e-6 * std::max(s, 1.0));
    ++compared;
  }
  EXPECT_GE(compared, 135 + nodes + 135 + elements + 2);
  // Each displacement series has a value a stored step and component.
  EXPECT_EQ(fa.length(15 + 135 + 1) % 135, 0);
}

}  // namespace
}  // namespace tendra::test
