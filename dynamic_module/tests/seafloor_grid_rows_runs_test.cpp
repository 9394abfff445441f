// A 3-D seafloor grid whose rows are longer than a card end to end (kavrin
// and losteg, each in a process of its own): the pipe of slope_pipe.inp on
// the plane falling one in two (tan beta = 1/2), sampled every 1 m, so that
// a row of 121 values takes more than 800 characters. On one line the row
// does not fit the card of 260 columns: the run is refused with the file's
// name and line, as the values past the cut would read as a seabed at z = 0.
// Continued after an "&" on the next lines the whole row is read, and the
// seafloor under every node, the far end included, is the plane's level
// -50 - x/2.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/slope_grid_pipe.h"

namespace tendra::test::seafloor_grid_rows_runs_test {
namespace {

// The grid file: x from -10 to 110 m every 1 m, y from -10 to 10 m every
// 10 m, the plane's level in hundredths of a metre; a comment line before
// the first row. `per_line` values on a line, the rest continued after "&".
std::string grid_file(int per_line) {
  std::ostringstream f;
  f << "Plane falling one in two\n  121  3  -10.0  110.0  -10.0  10.0  1.0  10.0\n"
    << "  0.0  0.0  0.0\n' the rows, y = -10, 0 and 10 m\n";
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 121; ++i) {
      if (i > 0 && i % per_line == 0) f << " &\n";
      f << " " << -5000 - 50 * (i - 10);
    }
    f << "\n";
  }
  return f.str();
}

void write_job(const TempDir& dir, int per_line) {
  slope_grid_pipe_job(dir, grid_file(per_line));
}

TEST(SeafloorGridRowsRuns, ARowLongerThanTheCardIsRefusedWithItsFileAndLine) {
  const TempDir dir("seafloor_grid_long_row");
  write_job(dir, 121);
  EXPECT_NE(murval_run_statics(dir), 0);
  const std::string prt = murval_read_file(dir.path("losteg.prt"));
  // Title, grid keys, local system and the comment: the first row is line 5.
  EXPECT_NE(prt.find("*** ERROR in 3D bottom geometry file bottom.dat, line 5:"),
            std::string::npos)
      << prt;
  EXPECT_NE(prt.find("the line is longer than 260 characters"), std::string::npos);
}

TEST(SeafloorGridRowsRuns, ARowContinuedOnFurtherLinesGivesTheDepthsItLists) {
  const TempDir dir("seafloor_grid_continued_rows");
  write_job(dir, 30);
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
  const Block floor =
      kurvex_block(murval_lines_of(murval_read_file(dir.path("losteg.kvx"))),
                   "3D seafloor - XZ projection, line   1 / step   10");
  ASSERT_EQ(floor.rows.size(), 21U);
  // The far end lies near x = 89.5, on the fourth line of each row.
  EXPECT_GT(floor.rows.back()[0], 80.0);
  for (const std::vector<double>& r : floor.rows) {
    EXPECT_NEAR(r[1], slope_grid_seafloor(r[0]), 1e-6 * (std::abs(r[1]) + r[0])) << r[0];
  }
}

}  // namespace
}  // namespace tendra::test::seafloor_grid_rows_runs_test
