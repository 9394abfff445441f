// A whole-program run of murval on the catenary riser example, whose
// vessel moves with its transfer functions, with the visualisation
// responses stored on the random-access file of named arrays: the vessel's
// row goes to the file with the start state and with every storage step,
// and holds the vessel's position there, read back here in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/raf_file.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {
namespace {

TEST(VisualBodyRuns, TheVesselsRowReachesTheNamedArrayFileAtTheStartAndEveryStorageStep) {
  std::string path = TENDRA_EXAMPLES_DIR;
  path.append("/catenary_riser_nonlinear.inp");
  const MurvalRun run(murval_edited(
      murval_read_file(path), {{"\nEND", "\nSTORE VISUALIZATION RESPONSE\n0.0 1.0E6 1.0 RAF\nEND"}}));
  ASSERT_EQ(run.exit_code(), 0) << run.text("job.prt");

  constexpr int kUnit = 71;
  raf_reset();
  int ierr = 0;
  RAFOLD(kUnit, run.path("job.raf"), ierr);
  ASSERT_EQ(ierr, 0);
  // In the order they were stored: the body table (18 values) and the
  // coordinates of the 111 nodes with the structure, then the vessel's row
  // and the coordinates of each storage step.
  std::vector<std::vector<double>> bodies, coordinates;
  const int count = raf_control(kUnit).mfpcur;
  for (int n = 1; n <= count; ++n) {
    RafEntry e;
    raf_entry(n, kUnit, e, ierr);
    if (ierr != 0 || e.address == 0 || (e.held != 18 && e.held != 333)) continue;
    std::vector<double> row(static_cast<std::size_t>(e.held));
    raf_read_double(row, e.held, n, kUnit, ierr);
    ASSERT_EQ(ierr, 0) << n;
    (e.held == 18 ? bodies : coordinates).push_back(row);
  }
  RAFCLS(kUnit, ierr);
  raf_reset();
  // The start and the 19 storage steps of 1 s from the first step on.
  ASSERT_EQ(bodies.size(), 20u);
  ASSERT_EQ(coordinates.size(), bodies.size());
  // The body table: the vessel at the origin, heading 0.
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(bodies[0][k], 0.0) << k;

  // The riser's top node rides on the vessel: at every storage step it is
  // the vessel's point where it started, turned by the vessel's angles
  // (R = Rx Ry Rz) about the vessel's stored position.
  const std::vector<double>& start = coordinates[0];
  std::size_t top = 0;
  for (std::size_t n = 1; n < 111; ++n) {
    if (start[3 * n + 2] > start[3 * top + 2]) top = n;
  }
  EXPECT_NEAR(start[3 * top], 400.0, 1e-6);
  EXPECT_NEAR(start[3 * top + 2], -10.0, 1e-6);
  double heave = 0.0;
  for (std::size_t s = 1; s < bodies.size(); ++s) {
    SCOPED_TRACE(s);
    const std::vector<double>& b = bodies[s];
    const double cx = std::cos(b[3]), sx = std::sin(b[3]), cy = std::cos(b[4]),
                 sy = std::sin(b[4]), cz = std::cos(b[5]), sz = std::sin(b[5]);
    const double R[3][3] = {{cy * cz, -cy * sz, sy},
                            {cx * sz + sx * sy * cz, cx * cz - sx * sy * sz, -sx * cy},
                            {sx * sz - cx * sy * cz, sx * cz + cx * sy * sz, cx * cy}};
    for (std::size_t i = 0; i < 3; ++i) {
      double x = b[i];
      for (std::size_t j = 0; j < 3; ++j) x += R[i][j] * start[3 * top + j];
      EXPECT_NEAR(coordinates[s][3 * top + i], x, 1e-6) << i;
    }
    heave = std::max(heave, std::abs(b[2]));
  }
  // The vessel moved: the rows are the step's, not the start's.
  EXPECT_GT(heave, 0.1);
}

}  // namespace
}  // namespace tendra::test
