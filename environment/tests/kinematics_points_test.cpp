/*
 * Checks which nodes PREKIN picks as points for water kinematics and which of them MRKKIN marks
 * along a single line. TwoLines supplies a model of ten nodes and Selection adds the other
 * arguments. A test adds records with spec(), changes kini or idir where needed, calls run(), and
 * then reads the arrays, the status and the captured text. Records have to be added before run(),
 * which passes pspec and nspec as they stand. Nodes, lines and points are numbered from 1 while
 * the vectors are indexed from 0.
 */
#include "environment/prestochastic/kinematics_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::kinematics_points_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kUnit = 64;

// Two vertical lines of four elements, one segment each. Line 1: nodes 1..5
// at x = 0, z = -40 .. 40; line 2: nodes 6..10 at x = 50, z = -110 .. -20.
struct TwoLines {
  std::vector<std::int32_t> ictl = std::vector<std::int32_t>(20, 0);
  std::vector<std::int32_t> linfem = {1, 4, 5, 8};
  std::vector<std::int32_t> iaseda = {0, 1, 4, 0, 5, 8};
  std::vector<std::int32_t> iasnc = {1, 1, 1, 1, 2, 2, 2, 2};
  // Two node numbers per element, so neighbouring elements repeat the node they share. p holds the
  // 1-based start of each pair: element 5 has p = 9, where l holds 6 and 7.
  std::vector<std::int32_t> l = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 7, 8, 8, 9, 9, 10};
  std::vector<std::int32_t> p = {1, 3, 5, 7, 9, 11, 13, 15};
  std::vector<double> xyz;
  KinematicsModel model;
  TwoLines() {
    // Equals the number of lines in the model; the one-line model of the Mrkkin test has 1 here.
    ictl[14] = 2;
    ictl[1] = 3;
    for (double z : {-40, -20, 0, 20, 40}) xyz.insert(xyz.end(), {0.0, 0.0, z});
    for (double z : {-110, -80, -60, -40, -20}) xyz.insert(xyz.end(), {50.0, 0.0, z});
    model = {ictl, linfem, iaseda, iasnc, l, p, xyz, 10, 2};
  }
};

// The sea: sigma = 1 with NWF = 8.
struct Selection {
  TwoLines lines;
  // The tests vary two entries: kini[1] = 5 is refused with status -1, and kini[2] = 1 turns the
  // default selection off.
  std::vector<std::int32_t> kini = {0, 1, 0, 0};
  std::vector<float> kinr = {1.0f, 9999998.0f, -9999998.0f};
  std::vector<float> pspec;
  std::vector<std::int32_t> idir;
  int ntf = 0, e = 6, nspec = 0;
  std::vector<std::complex<float>> wind = {{2, 0}, {0, 0}}, swell = {{0, 0}};
  float sigma = 0;
  std::vector<std::int32_t> ipirr = std::vector<std::int32_t>(25, 0);
  std::vector<double> xkp = std::vector<double>(30, 0.0);
  // Filled with 9 so that a 0 found after run() proves that PREKIN wrote it. The 40 entries are 4
  // columns of 10 nodes.
  std::vector<std::int32_t> nodtab = std::vector<std::int32_t>(40, 9);
  std::vector<std::int32_t> nodkp = std::vector<std::int32_t>(10, 0);
  std::vector<std::int32_t> ipref = std::vector<std::int32_t>(20, 0);
  std::vector<std::int32_t> irefl = std::vector<std::int32_t>(20, 0);
  std::vector<std::int32_t> iwork = std::vector<std::int32_t>(20, 0);
  int nkp = 0, ierr = 0;
  Lines out;

  // Records lie end to end in pspec, so each must be 6 + e = 12 values long: a short one is padded
  // with zeros and a longer one would be cut. For the same reason e must not change once a record
  // has been added.
  void spec(std::vector<float> v) {
    v.resize(static_cast<std::size_t>(6 + e), 0.0f);
    pspec.insert(pspec.end(), v.begin(), v.end());
    ++nspec;
  }
  void run() {
    UnitCapture cap(kUnit);
    PREKIN(kini, kinr, pspec, idir, ntf, wind, swell, 1, 2, 0, 0, sigma, ipirr, lines.model, xkp,
           nodtab, nodkp, nkp, 8, 100.0f, ipref, irefl, e, nspec, iwork, kUnit, ierr);
    out = cap.lines();
  }
  // nodtab is stored column by column, and both arguments count from 1: col(8, 2) reads index 10 +
  // 7 = 17.
  int col(int node, int c) const { return nodtab[static_cast<std::size_t>((c - 1) * 10 + node - 1)]; }
};

// With depth 100 and sigma 1 the accepted range is z = -100 to 4. Nodes 4 and 5 at 20 and 40 drop
// out at the top and node 6 at -110 at the bottom, which leaves seven.
TEST(Prekin, DefaultPointsBetweenFloorAndFourSigma) {
  Selection r;
  r.run();
  ASSERT_EQ(r.ierr, 0);
  EXPECT_FLOAT_EQ(r.sigma, 1.0f);
  ASSERT_EQ(r.nkp, 7);
  EXPECT_EQ(std::vector<std::int32_t>(r.nodkp.begin(), r.nodkp.begin() + 7),
            (std::vector<std::int32_t>{1, 2, 3, 7, 8, 9, 10}));
  // Nodes above 4 sigma and below the floor are outside: flag 0.
  EXPECT_EQ(r.col(4, 1), 0);
  EXPECT_EQ(r.col(6, 1), 0);
  // Node 8 is the fifth entry of nodkp. A node that is itself a point carries its own point number
  // in both columns.
  EXPECT_EQ(r.col(8, 1), 5);
  EXPECT_EQ(r.col(8, 2), 5);
  EXPECT_EQ(r.ipirr[16], 7);
  EXPECT_EQ(r.ipirr[18], 1);
  EXPECT_EQ(r.ipirr[20], 7);
  EXPECT_EQ(r.out, (Lines{"",
                          "",
                          "    GENERATED INPUT -",
                          "",
                          "    Water kinematics computed at      7 FEM nodes :",
                          "",
                          "     FEM        Global      Global      Global",
                          "    node      X-coord.    Y-coord.    Z-coord.",
                          "",
                          "       1         0.000       0.000     -40.000",
                          "       2         0.000       0.000     -20.000",
                          "       3         0.000       0.000       0.000",
                          "       7        50.000       0.000     -80.000",
                          "       8        50.000       0.000     -60.000",
                          "       9        50.000       0.000     -40.000",
                          "      10        50.000       0.000     -20.000"}));
}

TEST(Prekin, SpecifiedPointsTakeOverBetweenThemselves) {
  Selection r;
  r.spec({2, 3, 1, 1, 0});
  r.spec({2, 3, 1, 5, 0});
  r.spec({1, 1, 0});  // node step 0: line 1 leaves the default selection
  r.run();
  ASSERT_EQ(r.ierr, 0);
  ASSERT_EQ(r.nkp, 2);
  EXPECT_EQ(r.nodkp[0], 6);
  EXPECT_EQ(r.nodkp[1], 10);
  // A node between two points names the point on either side, here 1 and 2.
  for (int node : {7, 8, 9}) {
    EXPECT_EQ(r.col(node, 1), 1) << node;
    EXPECT_EQ(r.col(node, 2), 2) << node;
  }
  EXPECT_EQ(r.col(6, 3), 0);
  EXPECT_EQ(r.col(1, 1), 0);
}

TEST(Prekin, DiffractedReferencesAndContinuationLines) {
  Selection r;
  for (int i = 0; i < 6; ++i) {
    std::vector<std::int32_t> rec(12, 0);
    // Reference numbers 11 to 16 sit in records 1 to 6. irefl is expected to hold record positions
    // and not numbers, so 16 becomes 6 and 11 becomes 1.
    rec[10] = 11 + i;
    rec[11] = 1;
    r.idir.insert(r.idir.end(), rec.begin(), rec.end());
  }
  r.ntf = 6;
  r.kini[2] = 1;
  r.spec({1, 3, 1, 3, 1, 6, 16, 15, 14, 13, 12, 11});
  r.run();
  ASSERT_EQ(r.ierr, 0);
  ASSERT_EQ(r.nkp, 1);
  EXPECT_EQ(r.ipref[0], 1);
  EXPECT_EQ(r.ipref[1], 6);
  EXPECT_EQ(std::vector<std::int32_t>(r.irefl.begin(), r.irefl.begin() + 6),
            (std::vector<std::int32_t>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(r.col(3, 3), 1);
  ASSERT_GE(r.out.size(), 11u);
  EXPECT_EQ(r.out[6], "     FEM        Global      Global      Global  Diffracted wave");
  EXPECT_EQ(r.out[9], "       3         0.000       0.000       0.000     1    16    15    14    13    12");
  // A row has room for five references, so the sixth moves to a row of its own. The 52 blanks
  // equal the width before the first reference: 8 + 14 + 12 + 12 + 6.
  EXPECT_EQ(r.out[10], std::string(52, ' ') + "    11");
}

TEST(Prekin, BadInputsGiveTheirStatusAndText) {
  struct Case {
    std::vector<std::vector<float>> specs;
    int kinoff, icosim, ierr;
    std::string line;  // one line of the text
  };
  const std::vector<Case> cases = {
      {{{3, 1, 2}}, 0, 1, -1, "       KINEMATIC POINTS SPECIFIED WITHIN NONE-EXISTENT LINE NO:       3"},
      {{{1, 3, 1, 2, 0}, {1, 3, 1, 2, 0}}, 0, 1, -11, "       Multiple specification of diffracted wave at node:"},
      {{{1, 3, 1, 9, 0}}, 0, 1, -10, ""},
      {{{1, 3, 1, 2, 4, 1, 77}}, 0, 1, -3, "    Point number (PTNOUS):     77"},
      {{}, 1, 1, -1, "    Change input so that kinematic nodes are selected"},
      {{}, 0, 5, -1, ""},
  };
  for (const auto& c : cases) {
    Selection r;
    for (const auto& s : c.specs) r.spec(s);
    r.kini[2] = c.kinoff;
    r.kini[1] = c.icosim;
    r.run();
    EXPECT_EQ(r.ierr, c.ierr) << c.line;
    // An empty text means that only the status is checked.
    if (!c.line.empty()) {
      EXPECT_NE(std::find(r.out.begin(), r.out.end(), c.line), r.out.end()) << c.line;
    }
  }
}

// Growing steps: 2 above Z1, 4, 8 and 16 below, counted along the line.
TEST(Mrkkin, ZoneStepsCountAlongTheWholeLine) {
  // One line of 40 elements from z = -40 up to 0.
  std::vector<std::int32_t> ictl(20, 0), linfem = {1, 40}, iaseda = {0, 1, 40}, iasnc(40, 1), l, p;
  std::vector<double> xyz;
  for (int e = 1; e <= 40; ++e) {
    l.insert(l.end(), {e, e + 1});
    p.push_back(2 * e - 1);
  }
  for (int n = 0; n <= 40; ++n) xyz.insert(xyz.end(), {0.0, 0.0, -40.0 + n});
  ictl[14] = 1;
  ictl[1] = 3;
  const KinematicsModel m{ictl, linfem, iaseda, iasnc, l, p, xyz, 41, 1};
  // Five limits from the top down enclose four zones; stp[i] applies between lim[i] and lim[i +
  // 1].
  const std::vector<float> lim = {0.5f, -10.0f, -20.0f, -30.0f, -40.0f};
  const std::vector<int> stp = {2, 4, 8, 16};
  std::vector<std::int32_t> tab(4 * 41, 0);
  MRKKIN(1, -1, lim, stp, 5, m, tab);
  for (int i = 1; i < 40; ++i) {
    const float z = -40.0f + static_cast<float>(i);
    // A node on a limit takes the step of the zone below: index 30 has z = -10 and step 4, so it
    // stays -1. Counting starts at the first node of the line and not at a limit, so with step 8
    // index 16 is marked and index 20 is not.
    const int step = z > -10 ? 2 : z > -20 ? 4 : z > -30 ? 8 : 16;
    EXPECT_EQ(tab[static_cast<std::size_t>(i)], i % step == 0 ? 1 : -1) << i;
  }
  EXPECT_EQ(tab[0], 1);
  EXPECT_EQ(tab[40], 1);
}

}  // namespace
}  // namespace tendra::kinematics_points_test
