// The fatigue plot blocks of the key-results file: the golden blocks of one
// element at 21 response frequencies and 16 points (two blocks per
// frequency family), and the optional families, point legends and node
// damages of a two-element line.
#include "viv_module/fatigue/fatigue_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::fatigue_plot_test {
namespace {

using Lines = std::vector<std::string>;
// Print unit handed to PLTFAT; run() captures it and expects it to stay empty.
constexpr int kOut = 79;
constexpr int kKvx = 80;
constexpr int kNotes = 83;  // the key-results file's own messages

// Owns the arrays PLTFAT reads, sized from elements, frequencies and points. A test fills stresses
// and damages through sum() and dmg(), then calls run(); what it leaves alone stays zero.
struct PlotCase {
  PlotCase(int nel, int nfrq, int npcs) : NEL(nel), NFRQ(nfrq), NPCS(npcs), dir("plot") {
    amp.assign(static_cast<std::size_t>(6 * nel * nfrq), 0.0);
    sig.assign(static_cast<std::size_t>(2 * 4 * npcs * nel * nfrq), 0.0);
    damage.assign(static_cast<std::size_t>(2 * npcs * nel), 0.0);
    // idx runs backwards while omega rises, so a frequency's place in idx differs from its own
    // number: with two frequencies idx is {2, 1} and omega {0.2, 0.4}.
    for (int k = 1; k <= nfrq; ++k) {
      idx.push_back(nfrq + 1 - k);
      omega.push_back(0.2 * k);
    }
    // Each element adds its two end positions, so an interior node is stored twice: two elements
    // give 0, 25, 25, 50.
    for (int e = 1; e <= nel; ++e) {
      elements.push_back(e);
      arc.push_back(25.0F * static_cast<float>(e - 1));
      arc.push_back(25.0F * static_cast<float>(e));
    }
    vivctl[1] = nel;
    // Length of one end's stress block, and so the distance from end 1 to end 2 in sig; sum()
    // relies on it.
    vivctl[12] = 4 * npcs * nel * nfrq;
    vivctl[16] = nfrq;
    table.fatigue.RFACT = 1000.0F;
    table.response.IPRINT = 1;
  }
  // Summed stress of point p at end j of element e, frequency k.
  double& sum(int e, int k, int j, int p) {
    // End varies slowest, then frequency, element and point, with four values a point, the sum
    // last. With 1 element and 16 points, sum(1, 2, 1, 3) is entry 64 + 8 + 3 = 75.
    return sig[static_cast<std::size_t>((j - 1) * vivctl[12] + 4 * NPCS * ((k - 1) * NEL + e - 1) +
                                        4 * (p - 1) + 3)];
  }
  // Here the element varies slowest, then end, then point, unlike sig: with 3 points, dmg(2, 1, 2)
  // is entry 1 + 3 * 2 = 7.
  double& dmg(int e, int j, int p) { return damage[static_cast<std::size_t>(p - 1 + NPCS * ((j - 1) + 2 * (e - 1)))]; }

  Lines run(int IOPPR) {
    UnitCapture out(kOut), notes(kNotes);
    KVXCTL kvx;
    int ierr = 0;
    kvx_open(kvx, dir.path("job.kvx"), kKvx, "TENDRA module PELTOS", kNotes, ierr);
    // IERR keeps the status of PLTFAT itself, apart from the local ierr that opening and closing
    // write.
    PLTFAT(amp, omega, idx, elements, arc, kvx, sig, vivctl, NPCS * NEL, table, damage, NPCS, IOPPR, units,
           kOut, IERR);
    // Closed before the file is read back, so that the text compared is complete.
    kvx_close(kvx, kNotes, ierr);
    EXPECT_TRUE(out.lines().empty());
    return viv_statics::lines_of(viv_statics::read_text(dir.path("job.kvx")));
  }

  int NEL, NFRQ, NPCS;
  TempDir dir;
  std::vector<double> amp, sig, damage, omega;
  std::vector<std::int32_t> idx, elements;
  std::vector<float> arc;
  std::array<std::int32_t, 20> vivctl{};
  VIV_GROUP_TABLE table;
  std::array<std::string, 6> units{"s", "m", "kg", "N", "MPa", "year"};
  int IERR = 0;
};

TEST(FatiguePlots, OneElementAtTwentyOneFrequenciesMatchesTheGoldenBlocks) {
  PlotCase c(1, 21, 16);
  for (int k = 1; k <= 21; ++k) {
    for (int j = 1; j <= 2; ++j) {
      for (int p = 1; p <= 16; ++p) {
        // The last frequency's stresses are all negative: amplitude 0.
        c.sum(1, k, j, p) = k < 21 ? 0.001 * (p - 9) * (k + j) : -0.001 * p;
        c.dmg(1, j, p) = 1e-4 * p * j;
      }
    }
  }
  // Replaces -0.012 by a small positive value; the largest at this end stays point 16's 0.001 * 7
  // * 2 = 0.014.
  c.sum(1, 1, 1, 3) = 0.5 * 0.001;  // not the largest
  const Lines kvx = c.run(0);
  EXPECT_EQ(c.IERR, 0);
  std::string golden = TENDRA_VIV_GOLDEN_DIR;
  golden += "/fatigue_plot_blocks.kvx";
  EXPECT_EQ(kvx, viv_statics::lines_of(viv_statics::read_text(golden)));
}

TEST(FatiguePlots, ForceFamiliesAllPointsAndTheLargerDamageAtEachNode) {
  PlotCase c(2, 2, 3);
  c.table.response.IPRINT = 2;
  for (int e = 1; e <= 2; ++e) {
    for (int j = 1; j <= 2; ++j) {
      // Damages rise with element, end and point, so each end's largest is at point 3: 0.16 and
      // 0.19 on element 1, 0.26 and 0.29 on element 2, before the change below.
      for (int p = 1; p <= 3; ++p) c.dmg(e, j, p) = 0.01 * (10 * e + 3 * j + p);
    }
  }
  c.dmg(2, 1, 2) = 0.9;  // the interior node takes element 2's end 1
  const Lines kvx = c.run(1);
  ASSERT_EQ(c.IERR, 0);
  Lines names;
  for (const std::string& l : kvx) {
    // The name starts after the 10 characters of the padded MATRIX keyword; comparing the whole
    // list also fixes the order of the families.
    if (l.rfind("MATRIX    ", 0) == 0) names.push_back(l.substr(10));
  }
  EXPECT_EQ(names, (Lines{"Axial force amplitudes", "Y-axis moment amplitudes", "Z-axis moment amplitudes",
                          "Stress amplitudes", "Stress standard deviations", "Accumulated damage - all points",
                          "Max accumulated damage"}));
  const auto at = std::find(kvx.begin(), kvx.end(), "MATRIX    Accumulated damage - all points");
  ASSERT_NE(at, kvx.end());
  // Trailing blanks count in the comparison: the two axis labels are padded to 80 characters.
  EXPECT_EQ(*(at + 2), "XLABEL     Arc length (m)" + std::string(55, ' '));
  EXPECT_EQ(*(at + 3), "YLABEL     (1/year)" + std::string(61, ' '));
  EXPECT_EQ(*(at + 4), "LEGENDS   'Arclen' '   1 ' '   2 ' '   3 '" + std::string(224, ' '));
  const auto nodes = std::find(kvx.begin(), kvx.end(), "MATRIX    Max accumulated damage");
  ASSERT_NE(nodes, kvx.end());
  // Guards the reads below, which go as far as nodes + 8.
  ASSERT_GE(kvx.end() - nodes, 10);
  EXPECT_EQ(*(nodes + 4), "LEGENDS   'Arclen' 'Maxdam'");
  // Arc length and damage of each node. The middle one is the larger of 0.19 from element 1 and
  // 0.9 from element 2, and is written once although two elements share it.
  const double expected[3][2] = {{0.0, 0.16}, {25.0, 0.9}, {50.0, 0.29}};
  for (int n = 0; n < 3; ++n) {
    const std::string& row = *(nodes + 6 + n);
    // Two fields of 14 characters follow the first 10 of a row.
    EXPECT_NEAR(std::stod(row.substr(10, 14)), expected[n][0], 1e-6);
    EXPECT_NEAR(std::stod(row.substr(24, 14)), expected[n][1], 1e-6);
  }
}

}  // namespace
}  // namespace tendra::test::fatigue_plot_test
