// Drag amplification: the in-line table at its points, between them and
// beyond its edges, and the cross-flow and in-line factors of a response
// of one frequency with their print and key-results blocks.
#include "viv_module/fatigue/drag_amplification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::drag_amplification_test {
namespace {

using Lines = std::vector<std::string>;
// Print, key-results file and its messages need three different units, as all are in use during
// one run.
constexpr int kOut = 77;
constexpr int kKvx = 78;
constexpr int kNotes = 82;  // the key-results file's own messages

// The factor starts at -1, which no case expects, so a call that leaves it unset fails the
// comparison.
float crcil(float fhat, float ad) {
  float factor = -1.0F;
  int ierr = 0;
  CRCIL(fhat, ad, factor, kOut, ierr);
  EXPECT_EQ(ierr, 0);
  return factor;
}

TEST(InlineDragTable, PointsInterpolationAndLinearExtrapolation) {
  struct Case {
    float fhat, ad;
    double cd;  // drag coefficient; the factor is cd / 1.33
  };
  // The table steps by 0.05 both ways, and beyond an edge the last interval's slope goes on: A/D =
  // 0.40 lies two steps past 0.30, so 1.0 falls by 2 * 0.15 to 0.7. The centre of four points is
  // their mean, 4.4 / 4 = 1.1.
  const Case cases[] = {
      {0.30F, 0.15F, 1.85}, {0.55F, 0.25F, 0.6}, {0.90F, 0.30F, 0.49}, {0.20F, 0.0F, 1.33},
      {0.90F, 0.20F, 0.45}, {0.225F, 0.05F, 1.4},
      {0.425F, 0.125F, 0.25 * (1.4 + 1.1 + 1.05 + 0.85)},  // centre of four points
      {0.10F, 0.15F, 1.4 - 2 * 0.08},                      // below f-hat 0.2
      {1.00F, 0.20F, 0.45 - 2 * 0.01},                     // above f-hat 0.9
      {0.35F, 0.40F, 1.0 - 2 * 0.15},                      // above A/D 0.3
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(crcil(c.fhat, c.ad), c.cd / 1.33, 2e-6) << c.fhat << " " << c.ad;
  }
  // At A/D = 0 the coefficient is 1.33 for each f-hat, so the factor is exactly 1. Repeated adding
  // may drift slightly off the table's points, and the equality must hold there too.
  for (float fhat = 0.2F; fhat <= 0.9F; fhat += 0.05F) EXPECT_EQ(crcil(fhat, 0.0F), 1.0F) << fhat;
}

// One element between nodes 1 and 2, six degrees of freedom each with
// equations 1 to 12, global axes as local ones, D = 0.5, and one response
// frequency (column 2 of two, 2 rad/s) moving both nodes by `a` along
// global z (or z of node 1 fixed when `fixed`).
struct DragCase {
  DragCase(double a, int direction, float fhat) : dir("drag"), out(kOut), notes(kNotes) {
    // Node n owns the entries from madof[n - 1] up to, but not including, madof[n]; the closing 13
    // ends node 2.
    madof = {1, 7, 13};
    meqn.resize(12);
    for (int k = 0; k < 12; ++k) meqn[static_cast<std::size_t>(k)] = k + 1;
    // Real and imaginary part, 12 equations, 2 frequencies. The first frequency stays zero, so
    // using its column instead of the second would show no motion.
    resp.assign(2 * 12 * 2, 0.0);
    for (const int q : {3, 9}) {
      // Both parts are non-zero and their modulus is a (0.36 + 0.64 = 1), so taking the real part
      // alone would give 0.6 a. Equation 3 fills indices 28 and 29, equation 9 indices 40 and 41.
      resp[static_cast<std::size_t>(24 + 2 * (q - 1))] = 0.6 * a;
      resp[static_cast<std::size_t>(24 + 2 * (q - 1) + 1)] = -0.8 * a;
    }
    tracon = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The first f-hat belongs to the frequency that idx does not select; a result based on 0.3
    // would differ from the expected one.
    fhats = {0.3F, fhat};
    vivctl[1] = 1, vivctl[9] = 3, vivctl[16] = 1, vivctl[17] = direction;
    line.responses = resp;
    line.NEQ = 12;
    line.diameter = diameter;
    line.MADOF = madof;
    line.MEQN = meqn;
    line.nodes = nodes;
    line.elements = elements;
    line.TRACON = tracon;
    line.omega = omega;
    line.IDX = idx;
    line.element_arc = arc;
    line.fhat = fhats;
  }
  // The file is closed before run returns, so kvx_lines is to be called after it. The status of
  // opening and closing is kept apart from IERR, which reports the amplification alone.
  void run(int IPRDRG) {
    int ierr = 0;
    kvx_open(kvx, dir.path("job.kvx"), kKvx, "TENDRA module PELTOS", kNotes, ierr);
    viv_drag_amplification(line, vivctl, kvx, units, IPRDRG, kOut, IERR);
    kvx_close(kvx, kNotes, ierr);
  }
  Lines kvx_lines() const { return viv_statics::lines_of(viv_statics::read_text(dir.path("job.kvx"))); }

  TempDir dir;
  UnitCapture out, notes;
  std::vector<std::int32_t> madof, meqn, nodes{1, 2}, elements{1}, idx{2};
  std::vector<double> resp, tracon, diameter{0.5}, omega{1.0, 2.0};
  std::vector<float> arc{4.0F, 6.0F}, fhats;
  std::array<std::int32_t, 20> vivctl{};
  std::array<std::string, 6> units{"s", "m", "kg", "N", "Pa", "year"};
  DragLine line;
  KVXCTL kvx;
  int IERR = 0;
};

// Reads the last column, 14 characters wide; a shorter row makes substr throw.
double value_of(const std::string& row) { return std::stod(row.substr(row.size() - 14)); }

TEST(DragAmplification, CrossFlowMethodsFromTheAmplitudeAndItsRms) {
  DragCase c(0.1, 1, 0.0F);
  c.run(1);
  ASSERT_EQ(c.IERR, 0);
  // A/D = 0.2: method 1 is 1 + 2.1 A/D; A_rms = A / sqrt 2 for method 2.
  const double m1 = 1.0 + 2.1 * 0.2, m2 = 1.0 + 1.043 * std::pow(std::sqrt(2.0) * 0.2, 0.65);
  const Lines print = c.out.lines();
  const Lines expected = {"", "", "  DRAG AMPLIFICATION FACTOR.", "  --------------------------",
                          "  The drag amplification is calculated by two", "  different methods :", "",
                          "  Method 1 : Cd_viv / Cd0  = 1.0 + 2.1 * A/D",
                          "  Method 2 : Cd_viv / Cd0  = 1.0 + 1.043 * ( 2.0 * A_rms/D ) ** 0.65",
                          "  Results from the calculations are given below. ", "", "  Results, method 1.",
                          "  Frequency no. :   2 (  0.318  Hz.).", "  Element number      Drag ampl. factor",
                          "        1                  1.420", "", "", "  Results, method 2.",
                          "  Element number      Drag ampl. factor", "        1                  1.459"};
  EXPECT_EQ(print, expected);
  const Lines kvx = c.kvx_lines();
  // Heading and END take three lines, as the run without blocks shows, so one block adds seven:
  // kvx[2] to kvx[8], the last being its only data row.
  ASSERT_EQ(kvx.size(), 10U);
  EXPECT_EQ(kvx[2], "MATRIX    Drag amplification factor");
  EXPECT_EQ(kvx[4], "XLABEL    Arc length (m)");
  EXPECT_EQ(kvx[5], "YLABEL    (-)");
  EXPECT_EQ(kvx[6], "LEGENDS   'Arclen' 'Daf2'");
  EXPECT_EQ(kvx[7], "OPTIONS   SWITCHXY");
  // The element's value is placed at its middle, (4 + 6) / 2 = 5 m.
  EXPECT_NEAR(std::stod(kvx[8].substr(10, 14)), 5.0, 1e-6);
  // Of the two printed methods it is the second that goes to the key-results file: 1 + 1.043 *
  // 0.2828 ** 0.65 = 1.459.
  EXPECT_NEAR(value_of(kvx[8]), m2, 1e-6 * m2);
  EXPECT_NEAR(m1, 1.42, 1e-12);
}

TEST(DragAmplification, InlineFactorsFromTheTablePerFrequency) {
  // A/D = 0.1 / 0.5 = 0.2 at f-hat 0.9 is a point of the table, with coefficient 0.45, hence the
  // printed 0.45 / 1.33 = 0.338.
  DragCase c(0.1, 2, 0.9F);
  c.run(1);
  ASSERT_EQ(c.IERR, 0);
  EXPECT_EQ(c.out.lines(),
            (Lines{"", "", "  DRAG AMPLIFICATION FACTOR.", "  --------------------------",
                   "  The drag amplification is found by linear",
                   "  interpolation in measured data (Dezevev, 2006).",
                   "  The data were recorded for cylinders oscillating", "  in-line with the current flow.", "",
                   "  Results from the calculations are given below. ", "",
                   "  Results, in-line drag amplification factors.", "  Frequency no. :   2 (  0.318  Hz.).",
                   "  Element number      Drag ampl. factor", "        1                  0.338"}));
  const Lines kvx = c.kvx_lines();
  ASSERT_EQ(kvx.size(), 10U);
  // The trailing blanks belong to the comparison: the 52 characters of the title are filled up to
  // 70.
  EXPECT_EQ(kvx[2], "MATRIX    Drag amplification factor for freq.  2 (  0.318 Hz)." + std::string(18, ' '));
  EXPECT_EQ(kvx[6], "LEGENDS   'Arclen' 'Daf_IL'");
  EXPECT_NEAR(value_of(kvx[8]), 0.45 / 1.33, 1e-6);
}

TEST(DragAmplification, AnotherDirectionNeitherPrintsNorWritesBlocks) {
  // Direction 3 is neither cross-flow (1) nor in-line (2). It must pass without an error even
  // though the print is asked for.
  DragCase c(0.1, 3, 0.9F);
  c.run(1);
  EXPECT_EQ(c.IERR, 0);
  EXPECT_TRUE(c.out.lines().empty());
  EXPECT_EQ(c.kvx_lines().size(), 3U);  // the heading and END
}

}  // namespace
}  // namespace tendra::test::drag_amplification_test
