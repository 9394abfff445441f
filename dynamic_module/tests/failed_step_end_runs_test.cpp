// Whole MURVAL runs of the catenary riser example that fail in a time step
// after some steps have been stored: the nonlinear analysis whose single
// equilibrium iteration per step, with the run to stop on a failed
// iteration, misses its accuracy in step 4 ("THE SOLUTION ALGORITHM IS
// DIVERGING"), and the linear analysis at a long time step without load
// iteration, which grows without bound. Each ends with its divergence
// message and the divergence's exit code, and no file-transfer error after
// it: the result file is laid out for the steps that ran, and the time
// series of each stored node hold exactly its values of the stored steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::failed_step_end_runs_test {
namespace {

// Displacements of every node stored at every step.
const char* const kStorage = "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n";

std::string example(const char* leaf) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path.append("/").append(leaf);
  return murval_read_file(path);
}

// One wave period of 20 steps; one iteration a step to 1.0E-3, the run to
// stop when it fails.
std::string nonlinear_run() {
  return murval_edited(
      example("catenary_riser_nonlinear.inp"),
      {{"  2     80      1      1", "  1     20      1      1"},
       {"  2                   1                    0              0       0           0",
        "  2                   1                    1              0       0           0"},
       {"  1       1     10          1.0E-6    1         2       0",
        "  1       1     1          1.0E-3    0         0       0"},
       {"NONLINEAR INTEGRATION PROCEDURE",
        std::string(kStorage) + "NONLINEAR INTEGRATION PROCEDURE"}});
}

// Sixty wave periods of 20 steps without load iteration.
std::string linear_run() {
  return murval_edited(
      example("catenary_riser_linear.inp"),
      {{"  5     80      1      1", "  60    20      1      1"},
       {"  1                1                    0              0       0           0",
        "  1                1                    1              0       0           0"},
       {"ENVELOPE CURVE SPECIFICATION", std::string(kStorage) + "ENVELOPE CURVE SPECIFICATION"}});
}

bool has_line(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& l : lines) {
    if (l == wanted) return true;
  }
  return false;
}

TEST(FailedStepEndRuns, EndWithTheDivergenceAndTheTimeSeriesOfTheStepsStored) {
  struct Case {
    const char* what;
    std::string input;
    int exit_code;
    std::string divergence;  // the start of its line
  };
  const Case cases[] = {
      {"nonlinear", nonlinear_run(), 2, "       THE SOLUTION ALGORITHM IS DIVERGING "},
      {"linear", linear_run(), 1, "       THE LINEAR ANALYSIS DIVERGES AT TIME STEP NO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MurvalRun run(c.input);
    const std::vector<std::string> prt = run.print_lines();
    EXPECT_EQ(run.exit_code(), c.exit_code) << run.text("job.prt");
    int failed = 0;
    for (const std::string& l : prt) {
      if (l.rfind("       DURING TIME STEP NO ", 0) == 0 ||
          l.rfind("       ERROR DURING TIME STEP NO", 0) == 0) {
        failed = std::stoi(l.substr(l.find("STEP NO") + 7, 11));
      }
    }
    ASSERT_GT(failed, 1) << run.text("job.prt");
    bool diverged = false;
    for (const std::string& l : prt) diverged = diverged || l.rfind(c.divergence, 0) == 0;
    EXPECT_TRUE(diverged) << c.divergence;
    for (const char* after : {"       FILE TRANSFER ERROR", "       ERROR IN FILE HANDLING"}) {
      EXPECT_FALSE(has_line(prt, after)) << after << "\n" << run.text("job.prt");
    }

    // The steps before the failed one are stored, and each node's series
    // (array 15 + m + i, three components of m values each, component by
    // component) holds its values of those steps.
    DynamicResultFile file(run.path("job_dyn.ffi"));
    ASSERT_TRUE(file.ok());
    const int m = failed - 1;
    const std::vector<std::int32_t> ipdyn = file.ints(1);
    ASSERT_GE(ipdyn.size(), 10u);
    EXPECT_EQ(ipdyn[1], m);
    EXPECT_EQ(ipdyn[9], m);
    const int nodes = ipdyn[2], ndof = ipdyn[11];
    ASSERT_GT(nodes, 0);
    std::vector<std::vector<float>> steps;
    for (int s = 1; s <= m; ++s) {
      steps.push_back(file.reals(15 + s));
      ASSERT_EQ(steps.back().size(), static_cast<std::size_t>(nodes * ndof)) << s;
    }
    EXPECT_EQ(file.length(15 + m + 1), ndof * m);
    double worst = 0.0;
    for (int i = 1; i <= nodes; ++i) {
      const std::vector<float> series = file.reals(15 + m + i);
      ASSERT_EQ(series.size(), static_cast<std::size_t>(ndof * m)) << i;
      for (int k = 0; k < ndof; ++k) {
        for (int s = 0; s < m; ++s) {
          const double a = series[static_cast<std::size_t>(k * m + s)];
          const double b =
              steps[static_cast<std::size_t>(s)][static_cast<std::size_t>((i - 1) * ndof + k)];
          worst = std::max(worst, std::abs(a - b));
        }
      }
    }
    EXPECT_EQ(worst, 0.0);
  }
}

}  // namespace
}  // namespace tendra::test::failed_step_end_runs_test
