// Seafloor results of a time-domain run as key-results blocks: contact
// occurrence per soil point, configuration plots per plane and contact class
// on the chords of the elements, the initial trench profile and the per-line
// envelopes, widened to zero for points that lost contact; the counter trace
// on the print file as gfortran's list-directed output writes it.
#include "dynamic_module/results/seafloor_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/tests/model_units.h"
#include "base/tests/kurvex_blocks.h"

namespace tendra::test::seafloor_results_test {
namespace {

using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<double>>;
constexpr int kKvx = 66;
constexpr int kPrint = 77;

// Two lines: line 1 of two elements (segment 1, three soil points each)
// from (0, 0, -100) over (10, 2, -100) to (20, 4, -98); line 2 of one
// element (segment 2) without soil points but with a trench profile.
// Points 1 to 6 are constant, intermittent, never, not evaluated,
// constant and intermittent in contact.
struct SoilModel {
  std::vector<std::int32_t> istbot{10, 0, 0, 7, 3, 0, 0, 10, 0, 0, 0, 0, 10, 0, 0, 1, 99, 0};
  std::vector<std::int32_t> msopt = std::vector<std::int32_t>(30, 0);
  std::vector<std::int32_t> ipscp{1, 4, 0};
  std::vector<float> soipar = std::vector<float>(1300, 0.0f);
  std::vector<std::int32_t> iaseda{0, 1, 2, 0, 3, 3};
  std::vector<double> soil = std::vector<double>(33 * 6, 0.0);
  std::vector<double> coodef{0, 0, -100, 10, 2, -100, 20, 4, -98, 0, 50, -50, 0, 60, -40};
  std::vector<std::int32_t> linfem{1, 2, 3, 3};
  std::vector<std::int32_t> iasnc{1, 1, 2};
  std::vector<std::int32_t> mpmnpc{1, 3, 5};
  std::vector<std::int32_t> mnpc{1, 2, 2, 3, 4, 5};
  int nsoil = 6;

  SoilModel() {
    msopt[0] = 3;   // segment 1: three points per element
    msopt[3] = 2;   // and a trench profile of two points
    msopt[15] = 0;  // segment 2: none, but a profile of one point
    msopt[18] = 1;
    const std::vector<float> profile{0.0f, -1.5f, 3.0f, 20.0f, -2.0f, 4.0f};
    std::copy(profile.begin(), profile.end(), soipar.begin() + 50);
    soipar[650 + 50] = 5.0f;
    const double along[6] = {0, 5, 10, 10, 15, 20};
    for (int p = 1; p <= 6; ++p) {
      value(1, p) = along[p - 1];
      value(2, p) = 0.1 * p;
      value(3, p) = 0.2 * p;
      for (int q = 0; q < 9; ++q) {
        const auto pair = stored_envelope(p, q);
        value(3 * q + 5, p) = pair[0];
        value(3 * q + 6, p) = pair[1];
      }
    }
  }
  double& value(int v, int p) { return soil[static_cast<std::size_t>(33 * (p - 1) + v - 1)]; }
  // Minimum and maximum of quantity q at point p as the time loop left
  // them: both above 0 for even q, both below 0 for odd q.
  static std::vector<double> stored_envelope(int p, int q) {
    if (q % 2 == 0) return {p + q + 0.0, p + q + 0.5};
    return {-(p + q + 0.5), -(p + q + 0.0)};
  }
  void run(int& ierr) {
    PRIBOT(istbot, msopt, ipscp, soipar, 2, iaseda, 3, soil, nsoil, coodef, 5, 3, 2, linfem, iasnc,
           mpmnpc, mnpc, kPrint, ierr);
  }
};

std::vector<std::string> titles(const std::vector<Block>& blocks) {
  std::vector<std::string> t;
  for (const Block& b : blocks) {
    EXPECT_EQ(b.title, b.matrix);
    t.push_back(b.matrix);
  }
  return t;
}

void expect_rows(const Block& b, const Rows& want) {
  ASSERT_EQ(b.rows.size(), want.size()) << b.matrix;
  for (std::size_t r = 0; r < want.size(); ++r) {
    ASSERT_EQ(b.rows[r].size(), want[r].size()) << b.matrix;
    for (std::size_t c = 0; c < want[r].size(); ++c) {
      EXPECT_NEAR(b.rows[r][c], want[r][c], 1e-6 * (1.0 + std::abs(want[r][c])))
          << b.matrix << " row " << r + 1;
    }
  }
}

TEST(SeafloorResults, TraceAndBlocksFollowTheContactOfEachPoint) {
  store_model_units(kPrint);
  SoilModel m;
  UnitCapture print(kPrint), kvx(kKvx);
  int ierr = -5;
  m.run(ierr);
  EXPECT_EQ(ierr, 0);
  // gfortran: WRITE(*,*) K, J, C1, C2, REAL(C1)/REAL(C1+C2); 0 for a point
  // never evaluated.
  EXPECT_EQ(print.lines(),
            (Lines{" PRIBOT: Entering routine", " PRIBOT: ISTBOT:",
                   "           1           1          10           0   1.00000000    ",
                   "           1           2           7           3  0.699999988    ",
                   "           1           3           0          10   0.00000000    ",
                   "           2           1           0           0   0.00000000    ",
                   "           2           2          10           0   1.00000000    ",
                   "           2           3           1          99   9.99999978E-03"}));

  const std::vector<Block> blocks = parse_kurvex(kvx.lines());
  const Lines want_titles{"Seafloor contact",
                          "Constant seafloor contact - XZ, line   1",
                          "Intermittent seafloor contact - XZ, line   1",
                          "No seafloor contact - XZ, line   1",
                          "Constant seafloor contact - YZ, line   1",
                          "Intermittent seafloor contact - YZ, line   1",
                          "No seafloor contact - YZ, line   1",
                          "Constant seafloor contact - XY, line   1",
                          "Intermittent seafloor contact - XY, line   1",
                          "No seafloor contact - XY, line   1",
                          "Initial trench values - segment   1",
                          "Trench values, line   1",
                          "Axial displacements, line   1",
                          "Lateral displacements, line   1",
                          "Vertical displacements, line   1",
                          "Axial soil stiffness, line   1",
                          "Lateral soil stiffness, line   1",
                          "Vertical soil stiffness, line   1",
                          "Axial soil force, line   1",
                          "Lateral soil force, line   1",
                          "Vertical soil force, line   1"};
  ASSERT_EQ(titles(blocks), want_titles);

  // The occurrence block whole: one block over all points, ratio in 1PE14.6.
  const Lines lines = kvx.lines();
  EXPECT_EQ(
      Lines(lines.begin(), lines.begin() + 12),
      (Lines{"MATRIX    Seafloor contact", "TITLE     Seafloor contact",
             "SUBTITLE  from dynamic analysis", "XLABEL    Line length [m]",
             "YLABEL    Relative occurrence [-]", "LEGENDS   'COORD' 'CONTACT' ",
             "VALUES      0.000000E+00   1.000000E+00", "            5.000000E+00   7.000000E-01",
             "            1.000000E+01   0.000000E+00", "            1.000000E+01   0.000000E+00",
             "            1.500000E+01   1.000000E+00", "            2.000000E+01   1.000000E-02"}));

  // The points of a class on the chords of their elements, per plane; the
  // point never evaluated belongs to no class.
  const Block& xz = blocks[2];
  EXPECT_EQ(xz.subtitle, "from dynamic analysis");
  EXPECT_EQ(xz.xlabel, "X-coordinate [m]");
  EXPECT_EQ(xz.ylabel, "Z-coordinate [m]");
  EXPECT_EQ(xz.legends, "' X ' ' XZ ' ");
  expect_rows(blocks[1], {{0, -100}, {15, -99}});
  expect_rows(blocks[2], {{5, -100}, {20, -98}});
  expect_rows(blocks[3], {{10, -100}});
  expect_rows(blocks[4], {{0, -100}, {3, -99}});
  expect_rows(blocks[5], {{1, -100}, {4, -98}});
  expect_rows(blocks[6], {{2, -100}});
  EXPECT_EQ(blocks[7].legends, "' X ' ' XY ' ");
  EXPECT_EQ(blocks[7].ylabel, "Y-coordinate [m]");
  expect_rows(blocks[7], {{0, 0}, {15, 3}});
  expect_rows(blocks[8], {{5, 1}, {20, 4}});
  expect_rows(blocks[9], {{10, 2}});

  // The trench profile of segment 1 with its depth made positive; segment
  // 2 has a profile but no soil points, so no block.
  EXPECT_EQ(blocks[10].subtitle, "(from array SOIPAR)");
  EXPECT_EQ(blocks[10].legends, "'COORD' 'DEPTH' 'WIDTH' ");
  expect_rows(blocks[10], {{0, 1.5, 3}, {20, 2, 4}});
  EXPECT_EQ(blocks[11].subtitle, "Initial and final");
  EXPECT_EQ(blocks[11].legends, "'COORD' 'INITIAL' 'FINAL' ");
  expect_rows(blocks[11], {{0, 0.1, 0.2},
                           {5, 0.2, 0.4},
                           {10, 0.3, 0.6},
                           {10, 0.4, 0.8},
                           {15, 0.5, 1.0},
                           {20, 0.6, 1.2}});
}

TEST(SeafloorResults, EnvelopesOfPointsFreeInSomeStepHoldZero) {
  store_model_units(kPrint, "m     ", "kN    ");
  SoilModel m;
  UnitCapture print(kPrint), kvx(kKvx);
  int ierr = 0;
  m.run(ierr);
  ASSERT_EQ(ierr, 0);
  const std::vector<Block> blocks = parse_kurvex(kvx.lines());
  ASSERT_EQ(blocks.size(), 21u);
  // Points 2, 3 and 6 were free at least once; 1 and 5 never, 4 was never
  // evaluated: only the first three are widened.
  const bool free_once[6] = {false, true, true, false, false, true};
  const double along[6] = {0, 5, 10, 10, 15, 20};
  for (int q = 0; q < 9; ++q) {
    const Block& b = blocks[static_cast<std::size_t>(12 + q)];
    EXPECT_EQ(b.legends, "'COORD' 'MIN' 'MAX' ");
    Rows want;
    for (int p = 1; p <= 6; ++p) {
      std::vector<double> pair = SoilModel::stored_envelope(p, q);
      if (free_once[p - 1]) (q % 2 == 0 ? pair[0] : pair[1]) = 0.0;
      want.push_back({along[p - 1], pair[0], pair[1]});
      // The record itself is changed in place.
      EXPECT_EQ(m.value(3 * q + 5, p), pair[0]) << "q " << q << " point " << p;
      EXPECT_EQ(m.value(3 * q + 6, p), pair[1]) << "q " << q << " point " << p;
    }
    expect_rows(b, want);
  }
  EXPECT_EQ(blocks[12].ylabel, "Displacement [m]");
  EXPECT_EQ(blocks[15].ylabel, "Stiffness [kN/m^2]");
  EXPECT_EQ(blocks[18].ylabel, "Force [kN/m]");
  EXPECT_EQ(blocks[18].subtitle, "from dynamic analysis");
}

TEST(SeafloorResults, ModelWithoutSoilPointsGivesTheOccurrenceHeadingOnly) {
  store_model_units(kPrint);
  SoilModel m;
  m.msopt[0] = 0;
  m.ipscp = {0, 0, 0};
  m.nsoil = 0;
  UnitCapture print(kPrint), kvx(kKvx);
  int ierr = 0;
  m.run(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(kvx.lines(),
            (Lines{"MATRIX    Seafloor contact", "TITLE     Seafloor contact",
                   "SUBTITLE  from dynamic analysis", "XLABEL    Line length [m]",
                   "YLABEL    Relative occurrence [-]", "LEGENDS   'COORD' 'CONTACT' "}));
  EXPECT_EQ(print.lines(), (Lines{" PRIBOT: Entering routine", " PRIBOT: ISTBOT:"}));
}

}  // namespace
}  // namespace tendra::test::seafloor_results_test
