// The plots of the key parameters, the current, the corrected
// non-dimensional frequencies and the modes: whole keyword lines and the
// rows of the blocks read back from the key-results file.
#include "viv_module/response/model_plots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "viv_module/response/response_steps.h"
#include "viv_module/tests/hand_model.h"
#include "viv_module/tests/kvx_blocks.h"

namespace tendra::test::model_plots_test {
namespace {

using kvx_blocks::Block;
using kvx_blocks::KvxFile;
using kvx_blocks::padded;
using Lines = std::vector<std::string>;
// Shared by the capture, the key-results file and the plot routines, so that error texts from any
// of them land in the same captured lines.
constexpr int kPrint = 73;

// The plot labels expected below, such as "(m)", hold the unit without its blanks, so the routines
// must trim these 20-character names before they build a label.
const std::array<std::string, 6> kUnits = {padded("s", 20), padded("m", 20),  padded("kg", 20),
                                           padded("N", 20), padded("Pa", 20), padded("year", 20)};

// The matrix names in file order. Comparing the whole list checks the number and the sequence of
// the blocks as well as their names.
std::vector<std::string> names(const std::vector<Block>& blocks) {
  std::vector<std::string> v;
  for (const Block& b : blocks) v.push_back(b.matrix);
  return v;
}

// A work array with the current model of `levels` levels per position.
struct CurrentModel {
  // The start table is one-based and has one entry more than there are positions: levels {3, 2}
  // give 1, 4, 6, so position 2 owns levels 4 and 5.
  explicit CurrentModel(const std::vector<int>& levels) {
    std::vector<std::int32_t> keypar(100, 0), first{1};
    keypar[84] = static_cast<std::int32_t>(levels.size());
    std::vector<float> z, u;
    for (const int n : levels) {
      first.push_back(first.back() + n);
      for (int l = 1; l <= n; ++l) {
        z.push_back(-10.0F * static_cast<float>(l));
        // The table has already grown when this runs, so its size is the position number plus one.
        // Position 1 has velocities 2.1, 2.2 and so on, position 2 has 3.1 and 3.2, and a row
        // taken from the wrong position is recognised by its value.
        u.push_back(0.1F * static_cast<float>(l) + static_cast<float>(first.size()));
      }
    }
    model.define(15, keypar);
    // The level arrays exist only for two or more positions. With one position the plot must do
    // without them and take its profile from the element data instead.
    if (levels.size() > 1) {
      model.define(363, first);
      model.define(53, z);
      model.define(55, u);
    }
  }
  hand_model::HandModel model{20000};
};

// Three elements of a vertical line from z = -30 to 0.
struct KeyParameters {
  // The coordinates hold all x, then all y, then all z of the four nodes, so the last four values
  // are the heights. This differs from the node-by-node order that the mode plots below use.
  std::vector<double> fshed{0.5, 0.6, 0.7}, D{0.5, 0.5, 0.4}, U{1.0, 0.8, 0.6},
      coords{0, 0, 0, 0, 0, 0, 0, 0, -30, -20, -10, 0}, strouhal{0.2, 0.21, 0.22};
  std::vector<std::int32_t> vivctl = std::vector<std::int32_t>(20, 0);
  std::vector<float> snode{0.0F, 10.0F, 20.0F, 30.0F};
  // Sets the node count and the element count. They must fit the arrays above: four coordinates
  // per direction and arc lengths, but three values per element quantity.
  KeyParameters() {
    vivctl[0] = 4;
    vivctl[1] = 3;
  }
};

void pltini(CurrentModel& c, KvxFile& kvx, int& ierr) {
  const KeyParameters k;
  PLTINI({}, k.fshed, k.D, k.U, k.coords, k.vivctl, k.strouhal, kvx.ctl, kUnits, k.snode,
         c.model.wa.words(), kPrint, ierr);
}

TEST(KeyParameterPlots, WriteTheKeyParametersAndOneBlockPerCurrentPosition) {
  const std::string xlabel = padded(" Arclength (m)"), zlabel = padded(" Z-coordinate (m)"),
                    ulabel = padded("  U (m/s)");
  struct Case {
    std::vector<int> levels;
    std::vector<std::string> names;
  };
  const std::string key =
      padded("Shedding frequency, diameter, current velocity and Strouhal number");
  // No position gives the key block alone, one position adds a block without a number, and several
  // add one numbered block each.
  for (const Case& c : {Case{{}, {key}}, Case{{4}, {key, padded("Current velocity ")}},
                        Case{{3, 2},
                             {key, padded("Current velocity, position     1"),
                              padded("Current velocity, position     2")}}}) {
    SCOPED_TRACE(c.levels.size());
    CurrentModel model(c.levels);
    UnitCapture out(kPrint);
    KvxFile kvx(kPrint);
    int ierr = 0;
    pltini(model, kvx, ierr);
    EXPECT_EQ(ierr, 0);
    const std::vector<Block> b = kvx.blocks();
    ASSERT_EQ(names(b), c.names);
    EXPECT_EQ(b[0].title, key);
    EXPECT_EQ(b[0].xlabel, xlabel);
    EXPECT_EQ(b[0].ylabel, padded(" Freq.(Hz) / D (m) / U (m/s)  / St (-)"));
    EXPECT_EQ(b[0].legends, " 'Arclen' 'Shed.freq.'  'Diam.' 'Cur.vel.' 'St' ");
    EXPECT_EQ(b[0].options, "SWITCHXY");
    // There is one row per element, placed at the arc length of the element's first node, so the
    // fourth node at 30 has no row.
    ASSERT_EQ(b[0].rows.size(), 3U);
    EXPECT_EQ(b[0].column(0), (std::vector<double>{0.0, 10.0, 20.0}));
    EXPECT_NEAR(b[0].rows[2][1], 0.7, 1e-6);
    EXPECT_NEAR(b[0].rows[2][2], 0.4, 1e-6);
    EXPECT_NEAR(b[0].rows[2][3], 0.6, 1e-6);
    EXPECT_NEAR(b[0].rows[2][4], 0.22, 1e-6);
    for (std::size_t k = 1; k < b.size(); ++k) {
      EXPECT_EQ(b[k].xlabel, zlabel);
      EXPECT_EQ(b[k].ylabel, ulabel);
      EXPECT_EQ(b[k].legends, " 'Zcoord'  'Cur.vel.'  ");
      EXPECT_EQ(b[k].options, "SWITCHXY");
    }
    if (c.levels.size() == 1) {
      // The heights are element midpoints: nodes at -30 and -20 give -25. The velocities are the
      // element values themselves, not those of a level table.
      EXPECT_EQ(b[1].column(0), (std::vector<double>{-25.0, -15.0, -5.0}));
      EXPECT_EQ(b[1].column(1), (std::vector<double>{1.0, 0.8, 0.6}));
    }
    if (c.levels.size() == 2) {
      // Each profile gains a row at z = 0 ahead of its levels, so three levels make four rows. In
      // the second block that row has velocity 0 and the last row is level 2 of position 2, 3.2.
      EXPECT_EQ(b[1].column(0), (std::vector<double>{0.0, -10.0, -20.0, -30.0}));
      EXPECT_EQ(b[2].column(0), (std::vector<double>{0.0, -10.0, -20.0}));
      ASSERT_EQ(b[2].rows.size(), 3U);
      EXPECT_EQ(b[2].rows[0][1], 0.0);
      EXPECT_NEAR(b[2].rows[2][1], 3.2, 1e-6);
    }
  }
}

TEST(KeyParameterPlots, RefuseAProfileOfMoreThanThirtyLevels) {
  // 30 levels is the largest profile accepted and 31 the smallest refused. The third position is
  // small enough, but it comes after the failure and must not be plotted.
  CurrentModel model({30, 31, 2});
  UnitCapture out(kPrint);
  KvxFile kvx(kPrint);
  // Counts the lines already captured once the file is open, so that the comparison below covers
  // only what the plot routine printed.
  const std::size_t opened = out.lines().size();
  int ierr = 0;
  pltini(model, kvx, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines l = out.lines();
  EXPECT_EQ(Lines(l.begin() + static_cast<std::ptrdiff_t>(opened), l.end()),
            (Lines{"", "   *** ERROR RETURN FROM ROUTINE - PLTINI - ***",
                   "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", "",
                   "Number of current levels larger than MXNCUR", " NCL   =         31",
                   " MXNCUR=         30"}));
  const std::vector<Block> b = kvx.blocks();
  // What was written before the failure stays in the file: the key parameters and the first
  // position, whose 30 levels and the row at z = 0 make 31 rows.
  ASSERT_EQ(b.size(), 2U);
  EXPECT_EQ(b[1].matrix, padded("Current velocity, position     1"));
  EXPECT_EQ(b[1].rows.size(), 31U);
}

TEST(ExcitationPlots, ClipTheFrequencyAtOneAndSkipCandidatesThatCannotBeExcited) {
  // Only the flag 0 drops a candidate; -1 and 1 are both plotted. The names keep the candidate's
  // own number, so the second block is called 3, not 2.
  const std::vector<std::int32_t> flags{-1, 0, 1};
  // Three element values for each of three frequencies. The clip works at the upper end only: 1.7
  // and 2.0 become 1.0, while 0.999 and -0.2 pass unchanged.
  const std::vector<double> fhat{0.15, 1.0, 1.7, 0.3, 0.3, 0.3, -0.2, 0.999, 2.0};
  // Angular frequencies, divided by two pi for the names: 1.0 shows as 0.159 Hz and the third as
  // 1.250 Hz.
  const std::vector<double> omega{1.0, 2.0, 2.0 * M_PI * 1.25};
  const std::vector<float> snode{0.0F, 10.0F, 20.0F, 30.0F};
  UnitCapture out(kPrint);
  KvxFile kvx(kPrint);
  int ierr = 0;
  PLTEXZ(flags, 3, fhat, {}, 3, 4, omega, kvx.ctl, kUnits, snode, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const std::vector<Block> b = kvx.blocks();
  EXPECT_EQ(names(b), (std::vector<std::string>{
                          padded("Corrected non-dimensional frequency, freq.:   1 (  0.159 Hz)"),
                          padded("Corrected non-dimensional frequency, freq.:   3 (  1.250 Hz)")}));
  for (const Block& k : b) {
    EXPECT_EQ(k.xlabel, padded(" Arclength (m)"));
    EXPECT_EQ(k.ylabel, padded(" Non-dimensional freq. (-)"));
    EXPECT_EQ(k.legends, " 'Arclen' 'Non-dim.frq.'  'FGPMIN' 'FGPMAX' '0.4' ");
    EXPECT_EQ(k.options, "SWITCHXY");
    EXPECT_EQ(k.column(0), (std::vector<double>{5.0, 15.0, 25.0}));
    // The limits are constants repeated on every row, which draws them as straight reference lines
    // beside the frequency curve.
    EXPECT_EQ(k.column(2), (std::vector<double>{0.125, 0.125, 0.125}));
    EXPECT_EQ(k.column(3), (std::vector<double>{0.2, 0.2, 0.2}));
    EXPECT_EQ(k.column(4), (std::vector<double>{0.4, 0.4, 0.4}));
  }
  EXPECT_EQ(b[0].column(1), (std::vector<double>{0.15, 1.0, 1.0}));
  EXPECT_EQ(b[1].column(1), (std::vector<double>{-0.2, 0.999, 1.0}));
}

// Five eigenmodes, of which 1, 3, 4 and 5 lie in the VIV plane (ordinals
// 1 to 4); a line of three nodes at z = -10, 0 and 5 with elements 1 and 2.
struct Modes {
  int NFREQ = 2;
  std::vector<std::int32_t> flags{1, 0, 1, 1, 1}, mode{1, 2};
  std::vector<double> shapes, added, omega, modes1d, xyz{0, 0, -10, 0, 0, 0, 0, 0, 5};
  // The second table gives the one-based start of each element in the node list: element 1 starts
  // at entry 1 with nodes 1 and 2, element 2 at entry 3 with nodes 2 and 3.
  std::vector<std::int32_t> mnpc{1, 2, 2, 3}, mpmnpc{1, 3};
  std::vector<float> snode{0.0F, 10.0F, 15.0F}, smid{5.0F, 12.5F};

  explicit Modes(int nfreq, int columns) : NFREQ(nfreq) {
    for (int k = 1; k <= columns; ++k) {
      for (int c = 1; c <= 3; ++c) {
        // Each value spells its own place as column, component and node: 413 is column 4, X, node
        // 3. A mix-up of the array order therefore shows at once in the rows read back.
        for (int i = 1; i <= 3; ++i) shapes.push_back(100 * k + 10 * c + i);
      }
      // Two elements per column, the second with 1.5 times the first, so column 4 holds 4 and 6.
      added.insert(added.end(), {1.0 * k, 1.5 * k});
      omega.push_back(2.0 * M_PI * 0.1 * k);
    }
    for (int j = 1; j <= nfreq; ++j) {
      for (int i = 1; i <= 3; ++i) modes1d.push_back(j + 0.01 * i);
    }
    // Keeps the list as long as the number of frequencies, for the runs with 20 and 45 of them.
    // The added entries are all 1.
    mode.resize(static_cast<std::size_t>(nfreq), 1);
  }
  void plot(int NSEL, KVXCTL& kvx, int& ierr) const {
    PLTMOD(5, NSEL, 3, 2, NFREQ, flags, shapes, added, omega, kUnits, kvx, snode, smid, modes1d,
           mode, xyz, mnpc, mpmnpc, kPrint, ierr);
  }
};

TEST(ModePlots, SelectTheFirstModesOrThoseOfTheIterationFrequencies) {
  struct Case {
    const char* what;
    int NSEL;
    std::vector<std::int32_t> mode;
    std::vector<std::string> names;
  };
  // A selection of 3 is held to the two frequencies at hand. A selection of 0 follows the list {4,
  // 2} but writes in rising order, and a negative one leaves just the one-dimensional modes.
  const Case cases[] = {
      {"NSEL 3 with two frequencies",
       3,
       {1, 2},
       {"Mode freq.  1 (  0.100 Hz)", "Mode freq.  2 (  0.200 Hz)",
        "Added mass freq.  1 (  0.100 Hz)", "Added mass freq.  2 (  0.200 Hz)", "1D modes"}},
      {"NSEL 1",
       1,
       {1, 2},
       {"Mode freq.  1 (  0.100 Hz)", "Added mass freq.  1 (  0.100 Hz)", "1D modes"}},
      {"NSEL 0 by the ordinal list",
       0,
       {4, 2},
       {"Mode freq.  2 (  0.200 Hz)", "Mode freq.  4 (  0.400 Hz)",
        "Added mass freq.  2 (  0.200 Hz)", "Added mass freq.  4 (  0.400 Hz)", "1D modes"}},
      {"NSEL negative", -1, {1, 2}, {"1D modes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The arrays get as many columns as the selection calls for. With the list {4, 2} that must
    // reach column 4, although there are only two iteration frequencies.
    Modes m(2, model_plot_columns(c.NSEL, 2, c.mode));
    m.mode = c.mode;
    UnitCapture out(kPrint);
    KvxFile kvx(kPrint);
    int ierr = 0;
    m.plot(c.NSEL, kvx.ctl, ierr);
    EXPECT_EQ(ierr, 0);
    const std::vector<Block> b = kvx.blocks();
    std::vector<std::string> want;
    // The name of the one-dimensional block is read back without trailing blanks, unlike the
    // others, so it is compared as it stands.
    for (const std::string& n : c.names) want.push_back(n == "1D modes" ? n : padded(n));
    ASSERT_EQ(names(b), want);
    for (const Block& k : b) {
      EXPECT_EQ(k.xlabel, padded(" Arc length (m)"));
      EXPECT_EQ(k.options, "SWITCHXY");
    }
    if (c.NSEL == 0) {
      // Ordinal 4 is the fifth eigenmode; its columns are X, Y, Z.
      EXPECT_EQ(b[1].ylabel, padded(" (m)"));
      EXPECT_EQ(b[1].legends, "'Arclen' 'X' 'Y' 'Z'");
      // Shape blocks come before added-mass blocks, so with two modes selected block 1 is the
      // shape of ordinal 4 and block 3 its added mass. This row is node 3, at arc length 15.
      EXPECT_EQ(b[1].rows[2], (std::vector<double>{15.0, 413.0, 423.0, 433.0}));
      // Element 2 lies between z = 0 and z = 5: a node at 0 keeps its mass.
      EXPECT_EQ(b[3].ylabel, padded(" (-)"));
      EXPECT_EQ(b[3].legends, "'Arclen' 'Added mass' ");
      EXPECT_EQ(b[3].rows, (std::vector<std::vector<double>>{{5.0, 4.0}, {12.5, 6.0}}));
    }
  }
  // An element wholly above z = 0 gets no added mass in the plot.
  Modes m(2, 2);
  // Index 5 is the z of node 2. Element 2 now spans 0.5 to 5 and its stored 1.5 must be plotted as
  // 0, while element 1, from -10 to 0.5, crosses the surface and keeps its 1.0.
  m.xyz[5] = 0.5;
  UnitCapture out(kPrint);
  KvxFile kvx(kPrint);
  int ierr = 0;
  m.plot(1, kvx.ctl, ierr);
  const std::vector<Block> b = kvx.blocks();
  ASSERT_EQ(b.size(), 3U);
  EXPECT_EQ(b[1].column(1), (std::vector<double>{1.0, 0.0}));
}

TEST(ModePlots, WriteTheOneDimensionalModesInBlocksOfTwenty) {
  for (const int nfreq : {20, 45}) {
    SCOPED_TRACE(nfreq);
    Modes m(nfreq, nfreq);
    UnitCapture out(kPrint);
    KvxFile kvx(kPrint);
    int ierr = 0;
    m.plot(-1, kvx.ctl, ierr);
    EXPECT_EQ(ierr, 0);
    const std::vector<Block> b = kvx.blocks();
    // The widths count the arc-length column too: 45 modes split into 20, 20 and 5, giving 21, 21
    // and 6 columns.
    const std::vector<std::size_t> widths =
        nfreq == 20 ? std::vector<std::size_t>{21} : std::vector<std::size_t>{21, 21, 6};
    ASSERT_EQ(b.size(), widths.size());
    int first = 1;
    for (std::size_t k = 0; k < b.size(); ++k) {
      EXPECT_EQ(b[k].matrix, "1D modes");
      EXPECT_EQ(b[k].ylabel, padded(" (m)"));
      ASSERT_EQ(b[k].rows.size(), 3U);
      EXPECT_EQ(b[k].rows[0].size(), widths[k]);
      std::string legends = "'Arclen'";
      for (int j = first; j < first + static_cast<int>(widths[k]) - 1; ++j) {
        char entry[16];
        std::snprintf(entry, sizeof entry, " '%7.3f Hz'", 0.1 * j);
        legends += entry;
      }
      EXPECT_EQ(b[k].legends, padded(legends, 256));
      // The last value is node 3 of the block's last mode. For the third block of 45 modes, first
      // is 41 and the width 6, so 41 + 6 - 2 = 45 and the value is 45.03.
      EXPECT_NEAR(b[k].rows[2].back(), first + static_cast<int>(widths[k]) - 2 + 0.03, 1e-5);
      first += static_cast<int>(widths[k]) - 1;
    }
    // Eight characters for 'Arclen' and 13 for each of 20 entries make 268, so a full block runs
    // over the padded width of 256 and must not be cut. The five entries of the last block need 73
    // and are filled up to 256.
    EXPECT_EQ(b[0].legends.size(), 268U);
    if (nfreq == 45) {
      EXPECT_EQ(b[2].legends.size(), 256U);
    }
  }
}

TEST(ModePlots, AFailedBlockEndsThePlots) {
  const Modes m(2, 2);
  // Never opened, so the very first block fails.
  KVXCTL closed;
  UnitCapture out(kPrint);
  int ierr = 0;
  m.plot(1, closed, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines l = out.lines();
  ASSERT_GE(l.size(), 4U);
  EXPECT_EQ(Lines(l.end() - 4, l.end()),
            (Lines{"", "   *** ERROR RETURN FROM ROUTINE - PLTMOD - ***",
                   "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", ""}));
  // A count of one shows that the plots stop at the first failure; carrying on with the remaining
  // blocks would repeat the message.
  EXPECT_EQ(std::count(l.begin(), l.end(), "   *** Error in kvx_prkvx: .kvx file not opened!"), 1);
}

// The driver's step: ordinals of the MODE list beyond the iteration
// frequencies take their shape and frequency from the eigen analysis and
// the added mass of the iteration frequency whose mode they are.
TEST(ModePlots, TheDriverFillsTheOrdinalsBeyondTheIterationFrequencies) {
  hand_model::HandModel model;
  model.build({{2}});
  VIV_GROUP_TABLE table;
  // Zero selects by the MODE list, as in the case with selection 0 above.
  table.eigen_print.eigenvectors = 0;
  std::array<float, 10> slots{};
  VivAnalysis r(model.wa.words(), table, model.wa.size(), slots, kPrint);
  r.units = kUnits;
  r.VIVCTL[0] = 3;
  r.VIVCTL[1] = 2;
  r.NEL = 2;
  r.NFREQ = 2;
  r.node_arc = {0.0F, 10.0F, 20.0F};
  r.midpoint_arc = {5.0F, 15.0F};
  // The third eigenmode is out of the plane, so ordinal 3 is eigenmode 4. MODE below counts in
  // ordinals.
  r.mode_flags = {1, 1, 0, 1};
  r.MODE = {1, 3};
  r.omega = {1.0, 2.0};
  // One entry per ordinal. The first differs from the iteration frequency on purpose: the expected
  // 0.159 Hz comes from omega = 1.0, whereas 1.1 would give 0.175 Hz. Ordinal 3 lies beyond the
  // two iteration frequencies and takes its 0.750 Hz from here.
  r.eigenvalues = {1.1, 2.1, 2.0 * M_PI * 0.75};
  r.mode_plot.assign(18, 1.0);
  r.mode_components.assign(27, 0.0);
  // Fills the third set of nine, X then Y then Z for three nodes, with 30 to 38. Node 2 therefore
  // reads 31, 34 and 37.
  for (int i = 0; i < 9; ++i) r.mode_components[static_cast<std::size_t>(18 + i)] = 30.0 + i;
  // Two elements per iteration frequency. Ordinal 3 is the second entry of MODE, so its block must
  // show the second pair, 0.7 and 0.8.
  r.added_mass = {0.5, 0.6, 0.7, 0.8};
  r.mode_shapes.assign(6, 0.0);
  UnitCapture out(kPrint);
  KvxFile kvx(kPrint);
  r.kvx = kvx.ctl;
  int ierr = 0;
  PLTMOD(r, ierr);
  EXPECT_EQ(ierr, 0);
  // Hands the file state back after the driver has written through its own member, so that the
  // blocks are read with the state the plots left.
  kvx.ctl = r.kvx;
  const std::vector<Block> b = kvx.blocks();
  ASSERT_EQ(names(b),
            (std::vector<std::string>{padded("Mode freq.  1 (  0.159 Hz)"),
                                      padded("Mode freq.  3 (  0.750 Hz)"),
                                      padded("Added mass freq.  1 (  0.159 Hz)"),
                                      padded("Added mass freq.  3 (  0.750 Hz)"), "1D modes"}));
  EXPECT_EQ(b[1].rows[1], (std::vector<double>{10.0, 31.0, 34.0, 37.0}));
  EXPECT_EQ(b[3].column(1), (std::vector<double>{0.7, 0.8}));
}

}  // namespace
}  // namespace tendra::test::model_plots_test
