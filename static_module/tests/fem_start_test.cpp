// The start state of the finite-element procedures: the refusals of DISINI
// and SKEW_FLEX with their messages, the initial state by procedure, the
// rigid-connection coefficients, the straight stressfree layout of ARGEO
// with its segment adjustment, and the reading of the stressfree
// configuration file by DEFSCO with each of its file errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "fem/bar_cable_element.h"
#include "static_module/analysis/fem_start.h"
#include "static_module/analysis/fem_work_arrays.h"
#include "static_module/analysis/stressfree_geometry.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::fem_start_test {
namespace {

using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using D = std::vector<double>;
// The same number goes to UnitCapture and to the routine under test, so what a routine prints on
// its unit is what out.lines() hands back to the checks.
constexpr int kUnit = 81;

// Label and status of the error-stack report among the lines.
std::string report_of(const std::vector<std::string>& lines) {
  // The first report wins, which matters when a routine and the one it calls both report. The 21
  // characters of the search text are skipped and four columns read as the label; stoi passes over
  // leading blanks, so "LABEL 7030, IERR =   -3" becomes "7030 -3". Without any report the result
  // is an empty string.
  for (const std::string& l : lines) {
    const auto p = l.find("*** AT OR NEAR LABEL ");
    if (p == std::string::npos) continue;
    return std::to_string(std::stoi(l.substr(p + 21, 4))) + " " +
           std::to_string(std::stoi(l.substr(l.find("IERR =") + 6)));
  }
  return "";
}

// ------------------------------------------------------------------ DISINI

TEST(Disini, RefusesSystemTypesTheProcedureCannotTake) {
  struct Case {
    const char* name;
    int icmeth, iatyps;
    std::string report;
    std::vector<std::string> block;
  };
  // The label tells which check refused: 1010 for type 0, 1020 for a type outside the known ones
  // (6 and -2), 1040 for a known type that does not go with the procedure, here type 5 with ICMETH
  // 3 or 1. Where a block is shorter than the message, just its distinguishing lines are compared.
  const Case cases[] = {
      {"type 0", 5, 0, "1010 -1",
       {"", "", "    *** ILLEGAL VALUE OF RISER SYSTEM IDENTIFIERS ENCOUNTERED DURING ANALYSIS ***",
        "        IATYPS =    0", ""}},
      {"type 6", 5, 6, "1020 -1",
       {"", "",
        "    *** ILLEGAL VALUE OF SINGLE RISER SYSTEM IDENTIFIER ENCOUNTERED DURING ANALYSIS ***",
        "        IATYPS =    6"}},
      {"type -2", 4, -2, "1020 -1", {"        IATYPS =   -2"}},
      {"AR with the catenary start", 3, 5, "1040 -1",
       {"", "", "    *** ILLEGAL COMPUTATIONAL PROCEDURE FOR ", "        ARBITRARY SYSTEM ***",
        "        IATYPS =    5", ""}},
      {"AR with the catenary only", 1, 5, "1040 -1", {"        ARBITRARY SYSTEM ***"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitCapture out(kUnit);
    const D cooin = {1, 2, 3}, cooref = {4, 5, 6};
    // COODEF starts with values found in neither COOIN nor COOREF, so a copy made before the
    // refusal would show in the comparison after the call.
    D distot(3, 0.0), coodef = {7, 8, 9};
    int ierr = 0;
    DISINI(c.icmeth, c.iatyps, 1, 3, cooin, cooref, F(2, 0.0f), distot, coodef, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = out.lines();
    EXPECT_EQ(report_of(lines), c.report) << test::text(lines);
    EXPECT_TRUE(test::contains_block(lines, c.block)) << test::text(lines);
    // A refusal changes no array.
    EXPECT_EQ(distot, D(3, 0.0));
    EXPECT_EQ(coodef, (D{7, 8, 9}));
  }
}

TEST(Disini, InitialStateByProcedure) {
  // COOIN minus COOREF is (0.5, 1, 1.5) at node 1 and (1, 2, 3) at node 2. These are the
  // translations expected when the state starts at COOIN; a start at COOREF gives zero
  // translations, so the two choices cannot be mistaken for each other.
  const D cooin = {1, 2, 3, 10, 20, 30}, cooref = {0.5, 1, 1.5, 9, 18, 27};
  const double phi = 0.3;
  const F catang = {0.0f, static_cast<float>(phi), 0.0f, 0.0f};
  // The expected sine and cosine take the angle after its rounding to single precision, as DISINI
  // receives it. The float nearest 0.3 is off by about 1.2e-8, which would shift the sine by the
  // same order, far beyond the 1e-12 allowed below.
  const double c = std::cos(static_cast<double>(static_cast<float>(phi)));
  const double s = std::sin(static_cast<double>(static_cast<float>(phi)));
  struct Case {
    const char* name;
    int icmeth, nnodis;
    D distot, coodef;
  };
  const D unit_rot = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Builds the twelve words of a beam node: three translations, then the nine words of its
  // rotation matrix. Bar nodes have the three translations alone, hence NNODIS of 12 or 3 in the
  // cases.
  auto node12 = [](D t, D r) {
    t.insert(t.end(), r.begin(), r.end());
    return t;
  };
  const Case cases[] = {
      {"bars, stressfree start", 5, 3, D(6, 0.0), cooref},
      {"bars, file start", 4, 3, {0.5, 1, 1.5, 1, 2, 3}, cooin},
      {"beams, stressfree start", 5, 12,
       [&] {
         D d = node12(D(3, 0.0), unit_rot);
         D e = node12(D(3, 0.0), unit_rot);
         d.insert(d.end(), e.begin(), e.end());
         return d;
       }(),
       cooref},
      {"beams, catenary start turned by the force angle", 3, 12,
       [&] {
         D d = node12({0.5, 1, 1.5}, unit_rot);
         // The angle array is zero for node 1 and 0.3 for node 2, so node 1 keeps the unit matrix
         // and node 2 is turned about y: the middle triple (0, 1, 0) is unchanged, while c and s
         // fill the x and z places.
         D e = node12({1, 2, 3}, {c, 0, s, 0, 1, 0, -s, 0, c});
         d.insert(d.end(), e.begin(), e.end());
         return d;
       }(),
       cooin},
      {"beams, file start keeps the orientation words", 4, 12,
       [&] {
         // Zeros here mean "not written": DISTOT is zero before the call, and a file start must
         // fill in the translations without putting even a unit matrix into the orientation words.
         D d = node12({0.5, 1, 1.5}, D(9, 0.0));
         D e = node12({1, 2, 3}, D(9, 0.0));
         d.insert(d.end(), e.begin(), e.end());
         return d;
       }(),
       cooin},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    UnitCapture out(kUnit);
    // COODEF is preset to -1, a value absent from both coordinate sets, so the routine has to
    // write all six words for the comparison to hold.
    D distot(static_cast<std::size_t>(2 * k.nnodis), 0.0), coodef(6, -1.0);
    int ierr = 0;
    // The catenary start is for the standard systems only.
    const int iatyps = k.icmeth == 3 ? 3 : 5;
    DISINI(k.icmeth, iatyps, 2, k.nnodis, cooin, cooref, catang, distot, coodef, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_EQ(distot.size(), k.distot.size());
    for (std::size_t i = 0; i < distot.size(); ++i) EXPECT_NEAR(distot[i], k.distot[i], 1e-12) << i;
    EXPECT_EQ(coodef, k.coodef);
  }
}

// --------------------------------------------------------------- SKEW_FLEX

// Two flex joints (connector elements 2 and 4 of component 1 and 2) between
// nodes of given statuses; node 3 is the master of the dependent nodes.
struct FlexModel {
  // MPMNPC points, counted from 1, at the first node of an element in MNPC: element 2 starts at
  // position 3 and joins nodes 2 and 3. A negative IASNC is a connector and gives its node
  // component, so -2 at element 4 leads to the second triple of INOCOM, whose last word is joint
  // number 2.
  I mnpc = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6};
  I mpmnpc = {1, 3, 5, 7, 9, 11};
  I iasnc = {1, -1, 1, -2, 1};
  I inocom = {5, 1, 1, 5, 1, 2};
  I iconf2 = I(12, 0);
  I inodst = I(60, 0);
  I iaskew = I(6, 0), iskref = I(18, 0);
  D raelda = D(65, 0.0), tskref = D(54, 0.0), vescos = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  I keypar = I(100, 0);
  // Writes the node table, ten words to a node: the status, the master node (or the vessel of a
  // supported node) and, in word 4, six degrees of freedom. In these tests statuses 1 and 2 are
  // supported, 3 is dependent and 4 is free.
  FlexModel(const I& status, const I& master) {
    for (int n = 0; n < 6; ++n) {
      inodst[10 * n] = status[n];
      inodst[10 * n + 1] = master[n];
      inodst[10 * n + 3] = 6;
    }
    for (int e = 0; e < 5; ++e) {
      for (int k = 0; k < 9; ++k) raelda[13 * e + 1 + k] = (k % 4 == 0) ? 1.0 + e : 0.0;
    }
    // The count of skew systems starts at 7 instead of 0, which shows that the routine adds to
    // what is there: two flagged nodes must give 9, not 2.
    keypar[40] = 7;
  }
  void run(int opt1, int opt2, int& ierr) {
    // ICONF2 has six words for a joint and the option is the fifth, hence indices 4 and 10. The
    // options are set at this point so that one model can be run with either joint switched off.
    iconf2[4] = opt1, iconf2[10] = opt2;
    SKEW_FLEX(mnpc, mpmnpc, raelda, iasnc, inocom, iconf2, iaskew, vescos, iskref, tskref, inodst,
              keypar, 6, 5, 13, 2, 2, kUnit, ierr);
  }
};

TEST(SkewFlex, ASecondJointOnTheSameSkewNodeIsRefused) {
  // Node 3 is free and carries both joints' systems: nodes 2 and 4 depend on it.
  FlexModel m({4, 3, 4, 3, 4, 4}, {0, 3, 0, 3, 0, 0});
  m.iasnc = {1, -1, 1, -2, 1};
  // Element 4 now joins nodes 4 and 3 instead of 4 and 5. Both joints therefore have an end on
  // node 3 and a dependent node at the other end, so the second joint asks for a skew system where
  // the first has already set one.
  m.mnpc = {1, 2, 2, 3, 3, 4, 4, 3, 5, 6};
  UnitCapture out(kUnit);
  int ierr = 0;
  m.run(1, 1, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  EXPECT_EQ(report_of(lines), "7000 -1");
  EXPECT_TRUE(test::contains_block(
      lines, {"", "       Error on initialization of flexjoints.",
              "       Multiple declaration of skew systems when initiating",
              "       local flexjoint system:", "          Master node:           3",
              "          Flexjoint number:      2", "          Element number:        4"}))
      << test::text(lines);
  // The first joint's flags stay; the count keeps its old value.
  EXPECT_EQ(m.iaskew[2], 1);
  // Node 3 was flagged before the second joint was refused, yet the count is still 7. After a
  // failure the flags and the count therefore disagree, and the arrays must not be used further.
  EXPECT_EQ(m.keypar[40], 7);
}

TEST(SkewFlex, SkewSystemsByTheStatusesOfTheJointNodes) {
  struct Case {
    const char* name;
    I status, master;
    int opt;
    I iaskew;
    int count;
  };
  // Joint 1 lies between nodes 2 and 3, so the second and third statuses decide the outcome; joint
  // 2 runs with option 0 throughout. In the third case node 2 depends on free node 3, both are
  // flagged and the count goes from 7 to 9. The last case has the same statuses and differs in the
  // option alone.
  const Case cases[] = {
      {"between two free nodes: none", {4, 4, 4, 4, 4, 4}, {0, 0, 0, 0, 0, 0}, 1,
       {0, 0, 0, 0, 0, 0}, 7},
      {"between two supported nodes: none", {1, 1, 2, 2, 1, 1}, {0, 0, 0, 0, 0, 0}, 1,
       {0, 0, 0, 0, 0, 0}, 7},
      {"dependent on a free node: the free node and its dependents", {4, 3, 4, 4, 4, 4},
       {0, 3, 0, 0, 0, 0}, 1, {0, 1, 1, 0, 0, 0}, 9},
      {"option 0 without a skew node: nothing", {4, 3, 4, 4, 4, 4}, {0, 3, 0, 0, 0, 0}, 0,
       {0, 0, 0, 0, 0, 0}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlexModel m(c.status, c.master);
    UnitCapture out(kUnit);
    int ierr = 0;
    m.run(c.opt, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(m.iaskew, c.iaskew);
    EXPECT_EQ(m.keypar[40], c.count);
  }
}

TEST(SkewFlex, ASupportedNodeOnAVesselTakesTheVesselRotation) {
  // Joint element 2 from supported node 2 (vessel 1) to its dependent node 3.
  FlexModel m({4, 2, 3, 4, 4, 4}, {0, 1, 2, 0, 0, 0});
  UnitCapture out(kUnit);
  int ierr = 0;
  m.run(1, 0, ierr);
  ASSERT_EQ(ierr, 0);
  // ISKREF has three words for a node, so indices 3 to 5 belong to node 2, the supported one, and
  // not to its dependent node 3.
  EXPECT_EQ((I{m.iskref[3], m.iskref[4], m.iskref[5]}), (I{1, 1, 1}));
  // E = 2 I (element 2), VESCOS a quarter turn: E VESCOS^T by columns.
  const D expect = {0, -2, 0, 2, 0, 0, 0, 0, 2};
  // Nine words for a node put node 2 at index 9. The signs check the transpose: VESCOS read by
  // columns and doubled would begin 0, 2, 0, -2, whereas its transpose begins 0, -2, 0, 2.
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(m.tskref[9 + k], expect[k], 1e-12) << k;
}

// ------------------------------------------------------------------ RIGCON

TEST(Rigcon, CoefficientsFollowTheLeverArmAndTheMastersDofs) {
  struct Case {
    const char* name;
    int master_dofs;
    D coeff;
  };
  // Slave node 2 at (1, 2, 3) + (0.5, -1, 2) from master node 1; all six
  // slave dofs constrained, equations 1..6 at positions 1, 5, 9, ...
  const double dx = 0.5, dy = -1.0, dz = 2.0;
  // Each slave equation has four places, the first left at zero and the next three for master
  // coefficients. For the x translation they are 1 on the master's x, dz = 2 on its rotation about
  // y and -dy = 1 on its rotation about z, the rigid-arm product of rotation and lever. A master
  // without rotations leaves the slave's three rotation equations entirely zero.
  const Case cases[] = {
      {"six-dof master",
       6,
       {0, 1, dz, -dy, 0, 1, -dz, dx, 0, 1, dy, -dx, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}},
      {"three-dof master: translations only",
       3,
       {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    I inodst(20, 0);
    inodst[0] = 4, inodst[3] = c.master_dofs;
    inodst[10] = 3, inodst[11] = 1, inodst[13] = 6;
    const I nodric = {2};
    // MADOF gives the first degree of freedom of a node, with a closing entry after the last.
    // Behind a three-dof master it is 1, 4, 10, so the slave's six start at 4.
    const I madof = {1, 1 + c.master_dofs, 7 + c.master_dofs};
    I meqn(static_cast<std::size_t>(6 + c.master_dofs), 0);
    for (int k = 0; k < c.master_dofs; ++k) meqn[static_cast<std::size_t>(k)] = k + 1;
    // Positive entries in MEQN are the master's equation numbers; a negative one is the number of
    // the constraint equation that determines a slave's degree of freedom, which MPMCEQ then
    // locates among the coefficients.
    for (int k = 0; k < 6; ++k) meqn[static_cast<std::size_t>(c.master_dofs + k)] = -(k + 1);
    const I mpmceq = {1, 5, 9, 13, 17, 21, 25};
    const D x = {1, 2, 3, 1 + dx, 2 + dy, 3 + dz};
    D ecc(6, 0.0), coeff(24, 0.0);
    RIGCON(2, 1, inodst, nodric, madof, mpmceq, meqn, x, ecc, coeff);
    // Exact comparison works because the lever arm and the coordinates are halves and whole
    // numbers, so their differences carry no rounding.
    EXPECT_EQ(coeff, c.coeff);
    EXPECT_EQ(ecc, (D{0, 0, 0, dx, dy, dz}));
  }
}

// ------------------------------------------------------------------- ARGEO

// One line of NSEG segments of `per` elements each (two unless given)
// between super node 1 (node 1, free) and super node 2 (the last node,
// free), 100 apart along x.
struct LineModel {
  int nseg, nel, nnod;
  I iaseda, linfem, iasnc, linars = {1, 2}, iarsn = {4, 4}, madof, tran08 = I(2, 0);
  I inocom = I(3, 0), nodsup, mceq = {0}, meqn, mpmceq = {1}, isndof = I(12, 0), nodric = {0};
  I mnpc, mpmnpc, iscode = I(12, 0), iroskw, inodst, nodpre = {0};
  F raseda, bounco = F(18, 0.0f), tran10, tran09 = F(1, 0.0f);
  D troskw = D(9, 0.0), coobnd;
  // Builds tables that must agree with one another: NEL and NNOD come first since the later array
  // sizes depend on them. With two segments of two elements there are 4 elements and 5 nodes,
  // segment 2 holding elements 3 and 4.
  explicit LineModel(const F& lengths, int per = 2) : nseg(static_cast<int>(lengths.size())) {
    nel = per * nseg, nnod = nel + 1;
    iaseda.assign(static_cast<std::size_t>(27 * nseg), 0);
    raseda.assign(static_cast<std::size_t>(41 * nseg), 0.0f);
    for (int g = 0; g < nseg; ++g) {
      iaseda[static_cast<std::size_t>(27 * g + 1)] = per * g + 1;
      iaseda[static_cast<std::size_t>(27 * g + 2)] = per * (g + 1);
      raseda[static_cast<std::size_t>(41 * g)] = lengths[static_cast<std::size_t>(g)];
    }
    linfem = {1, nel};
    for (int e = 1; e <= nel; ++e) {
      iasnc.push_back((e - 1) / per + 1);
      mnpc.insert(mnpc.end(), {e, e + 1});
      mpmnpc.push_back(2 * e - 1);
    }
    mpmnpc.push_back(2 * nel + 1);
    // One entry more than there are nodes: the closing one bounds the last node's three degrees of
    // freedom, as the entry appended to MPMNPC bounds the last element's nodes.
    for (int n = 1; n <= nnod + 1; ++n) madof.push_back(3 * n - 2);
    meqn.assign(static_cast<std::size_t>(3 * nnod), 1);
    nodsup = {0, 1, 0, nnod};
    iroskw.assign(static_cast<std::size_t>(nnod), 0);
    inodst.assign(static_cast<std::size_t>(10 * nnod), 0);
    for (int n = 0; n < nnod; ++n) inodst[static_cast<std::size_t>(10 * n)] = 4;
    tran10.assign(static_cast<std::size_t>(3 * nnod), 0.0f);
    coobnd.assign(static_cast<std::size_t>(12 * nnod), 0.0);
    // BOUNCO has nine words for a super node, the first three being its stressfree position. Index
    // 9 is thus the x of super node 2; super node 1 stays at the origin.
    bounco[9] = 100.0f;
  }
  void run(int& ierr) {
    // RASEDA is passed as the model's own array, and ARGEO changes the last segment's length in
    // it. The tests read the adjusted length back from there, so a model should not be reused for
    // a second case.
    ARGEO(iaseda, linfem, iasnc, linars, iarsn, raseda, 41, madof, tran08, 27, nseg, 1, 2, 0, nnod,
          inocom, nodsup, bounco, 0, 0, mceq, meqn, mpmceq, isndof, nodric, mnpc, mpmnpc, iscode,
          iroskw, troskw, tran10, tran09, coobnd, inodst, nodpre, 0, kUnit, ierr);
  }
};

TEST(Argeo, TheLastSegmentAbsorbsASmallDifference) {
  struct Case {
    const char* name;
    F lengths;
    int ierr;
    float last;  // length of the last segment afterwards
    bool warning;
  };
  // The lengths are compared with the distance of 100. In the first case 60 + 40.05 is 0.05 too
  // long and the last segment drops to 40. In the last case the excess is 0.5, more than the 0.3
  // of the last segment, which would be left with -0.2; the line is refused and the 0.3 stays as
  // it was.
  const Case cases[] = {
      {"0.05 too long: shrinks quietly", {60.0f, 40.05f}, 0, 40.0f, false},
      {"0.5 too short: grows with the warning", {60.0f, 39.5f}, 0, 40.0f, true},
      {"exact: unchanged", {50.0f, 50.0f}, 0, 50.0f, false},
      {"1.1 too short: refused", {60.0f, 38.9f}, -1, 38.9f, false},
      {"last segment would vanish: refused", {99.9f, 0.3f, 0.3f}, -1, 0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineModel m(c.lengths);
    UnitCapture out(kUnit);
    int ierr = 0;
    m.run(ierr);
    const auto lines = out.lines();
    EXPECT_EQ(ierr, c.ierr) << test::text(lines);
    EXPECT_NEAR(m.raseda[static_cast<std::size_t>(41 * (m.nseg - 1))], c.last, 1e-4);
    const bool warned = test::contains_block(lines, {"       **** WARNING FROM ROUTINE ARGEO *****"});
    EXPECT_EQ(warned, c.warning) << test::text(lines);
    if (c.ierr != 0) {
      EXPECT_EQ(report_of(lines), "7020 -1");
      EXPECT_TRUE(test::contains_block(
          lines, {"       TOO LARGE DIFFERENCE BETWEEN  SPECIFIED LINE LENGTH",
                  "       AND DISTANCE BETWEEN SUPER NODES DEFINING STRESSFREE CONFIGURATION", ""}))
          << test::text(lines);
      // A refused line has no layout to check, so the node positions are looked at for accepted
      // lines alone.
      continue;
    }
    // Nodes evenly spaced within each segment, the last one on super node 2.
    float x = 0.0f;
    // The adjusted lengths are used, not the input ones. For 60 and 40.05 the nodes after the
    // first lie at 30, 60, 80 and 100; element e ends at node e + 1, whose x is at index 3 e.
    for (int e = 1; e <= m.nel; ++e) {
      const int g = (e + 1) / 2;
      x += m.raseda[static_cast<std::size_t>(41 * (g - 1))] / 2.0f;
      EXPECT_NEAR(m.tran10[static_cast<std::size_t>(3 * e)], x, 1e-4) << e;
    }
    EXPECT_NEAR(m.tran10[static_cast<std::size_t>(3 * m.nel)], 100.0f, 1e-4);
    EXPECT_NEAR(m.coobnd[static_cast<std::size_t>(12 * m.nel + 6)], 100.0, 1e-4);
  }
}

// A line of 700 m in 10,000 elements of 0.07 m, along x and along a 3-4-5
// diagonal in the x-z plane: node k lies at P1 + k le U to the rounding of
// its single-precision coordinates, so the element lengths add up to the
// distance between the super nodes. Positions summed element by element in
// single precision drift by centimetres over such a line.
TEST(Argeo, NodesOfALongFineLineLieAtTheirArcLength) {
  struct Case {
    const char* name;
    float x2, z2;
  };
  // The diagonal has the same length, since 420 and 560 are 0.6 and 0.8 of 700. Both cases thus
  // have elements of 0.07, but in the second the rounding falls on two coordinates.
  const Case cases[] = {{"along x", 700.0f, 0.0f}, {"diagonal", 420.0f, 560.0f}};
  constexpr int kElements = 10000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineModel m({700.0f}, kElements);
    m.bounco[9] = c.x2;
    m.bounco[11] = c.z2;
    UnitCapture out(kUnit);
    int ierr = 0;
    m.run(ierr);
    ASSERT_EQ(ierr, 0) << test::text(out.lines());
    const double ux = c.x2 / 700.0, uz = c.z2 / 700.0, le = 700.0 / kElements;
    // Half a unit in the last place of a coordinate below 1,024.
    const double ulp = 0.5 * 1024.0 * std::numeric_limits<float>::epsilon();
    // The sum is kept in double precision so that the 10,000 additions made by the test bring in
    // no drift of their own; what remains comes from the stored coordinates.
    double length = 0.0;
    for (int k = 0; k <= kElements; ++k) {
      const auto i = static_cast<std::size_t>(3 * k);
      ASSERT_NEAR(m.tran10[i], k * le * ux, ulp) << "node " << k + 1;
      ASSERT_NEAR(m.tran10[i + 2], k * le * uz, ulp) << "node " << k + 1;
      if (k > 0) {
        const double dx = static_cast<double>(m.tran10[i]) - m.tran10[i - 3];
        const double dz = static_cast<double>(m.tran10[i + 2]) - m.tran10[i - 1];
        length += std::hypot(dx, dz);
      }
    }
    EXPECT_NEAR(length, 700.0, 1e-3);
  }
}

TEST(Argeo, SuperNodesThatCoincideAreRefused) {
  LineModel m({50.0f, 50.0f});
  // Moves super node 2 onto super node 1 at the origin, which leaves no direction for the line.
  m.bounco[9] = 0.0f;
  UnitCapture out(kUnit);
  int ierr = 0;
  m.run(ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  EXPECT_TRUE(test::contains_block(lines, {"     IMPOSSIBLE TO CALCULATE UNIT VECTOR ,",
                                           "     INPUT POINTS ARE EQUAL"}));
  EXPECT_TRUE(test::contains_block(
      lines, {"       CALCULATION OF INITIAL CONFIGURATION FOR ARBITRARY RISER",
              "       SYSTEM IS IMPOSSIBLE DUE TO EQUAL COORDINATES OF BOTH   ",
              "       ENDS OF LINE NO :     1"}))
      << test::text(lines);
  EXPECT_EQ(report_of(lines), "7000 -1");  // UNVEC's report comes first
}

// ------------------------------------------------------------------ DEFSCO

// The three-node line of one segment of length 20 in two elements.
struct FileModel : LineModel {
  FileModel() : LineModel({20.0f}) {}
  // The process number in the name keeps test processes running at the same time from overwriting
  // each other's file. Within one process the models share the name, so two of them must not be
  // alive together.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tendra_defsco_" + std::to_string(::getpid()));
  // Removing a file that does not exist is no error for std::filesystem::remove, so this also
  // serves the case in which nothing was written.
  ~FileModel() { std::filesystem::remove(path); }
  void write(const std::string& text) { std::ofstream(path) << text; }
  void run(int& ierr) {
    FRDINI();
    FRDSET(4, kUnit);
    // TRAN08 is replaced within the call by three zeros, where LineModel has two; the assignment
    // yields the member itself, so DEFSCO still gets the model's array.
    DEFSCO(iaseda, iasnc, iarsn, raseda, 41, madof, tran08 = I(3, 0), 27, 1, nel, 2, nodsup, nnod,
           bounco, 0, 0, mceq, meqn, mpmceq, isndof, mnpc, iscode, iroskw, troskw, 1, path.string(),
           tran10, tran09, coobnd, inodst, nodpre, nnpres, kUnit, ierr);
  }
  int nnpres = 0;
};

TEST(Defsco, ReadsTheNodesInAnyOrder) {
  FileModel m;
  m.write("3\n' comment card\n3 20.0 1.0 0.0\n1 0.0 1.0 0.0\n2 10.0 1.0 0.0\n");
  UnitCapture out(kUnit);
  int ierr = 0;
  m.run(ierr);
  ASSERT_EQ(ierr, 0) << test::text(out.lines());
  // The file gives nodes 3, 1 and 2, but the coordinates are stored by node number. The node
  // number on a card, not the position of the card, decides the place.
  EXPECT_EQ(m.tran10, (F{0, 1, 0, 10, 1, 0, 20, 1, 0}));
  // The super nodes take the file positions as their stressfree positions.
  EXPECT_EQ((F{m.bounco[0], m.bounco[1], m.bounco[9], m.bounco[10]}), (F{0, 1, 20, 1}));
  // Words 1 and 7 of a node's twelve are the x of its start and of its target. Node 3 has no
  // prescribed motion, so both are the 20 from the file, not the 100 that LineModel gave super
  // node 2.
  EXPECT_EQ(m.coobnd[12 * 2], 20.0);
  EXPECT_EQ(m.coobnd[12 * 2 + 6], 20.0);
  EXPECT_EQ(FRDSTA(), 0);
}

TEST(Defsco, FileErrorsAreReportedWithTheirLines) {
  const std::string title = "       Error reading stressfree coordinates from file";
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    std::string report;
    std::vector<std::string> block;
  };
  // Errors in the count card carry label 1100, those in a node card 1200, and the length check
  // after reading 5000; a file that cannot be opened has its own status, -2. In the duplicate case
  // node 2 is also missing, but the second card for node 1 is met first. In the length case 20.02
  // - 10 = 10.02 exceeds 10 by two per mille.
  const Case cases[] = {
      {"missing file", nullptr, "7010 -2", {}},
      {"unreadable count", "three\n", "1100 -1", {title, "       Formatted read error detected"}},
      {"wrong node count", "4\n1 0 0 0\n2 10 0 0\n3 20 0 0\n", "1100 -1",
       {title, "       Inconsistent nodal numbers detected",
        "       Number of FEM nodes ..................:     3",
        "       Number of nodes specified on file.....:     4"}},
      {"node number out of range", "3\n1 0 0 0\n7 10 0 0\n3 20 0 0\n", "1200 -1",
       {title, "       Inconsistent nodal number detected",
        "       Number of FEM nodes ..................:     3",
        "       Node number specified on file.........:     7"}},
      {"duplicate before missing", "3\n1 0 0 0\n1 10 0 0\n3 20 0 0\n", "1200 -1",
       {title, "       Multiple nodal number definition detected",
        "       Node number INOD =      1 defined several times on file"}},
      {"end of file", "3\n1 0 0 0\n2 10 0 0\n", "1200 -1",
       {title, "       Formatted read error detected"}},
      {"element too long", "3\n1 0 0 0\n2 10 0 0\n3 20.02 0 0\n", "5000 -1",
       {"       Inconsistent stressfree element length detected", "",
        "       Element number..................................:     2",
        "       Node number at 1st element end..................:     2",
        "       Node number at 2nd element end..................:     3",
        "       Stressfree length from coordinates..............:   10.020000    ",
        "       Stressfree length from segment specification....:   10.000000    "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileModel m;
    if (c.text != nullptr) m.write(c.text);
    UnitCapture out(kUnit);
    int ierr = 0;
    m.run(ierr);
    const auto lines = out.lines();
    EXPECT_EQ(report_of(lines), c.report) << test::text(lines);
    EXPECT_TRUE(test::contains_block(lines, c.block)) << test::text(lines);
    // The card reader reads the input file again, and the auxiliary unit is
    // free for the next file.
    FRDSET(3, INSPAR(1));
    EXPECT_FALSE(unit_connected(INSPAR(44)));
  }
}

TEST(Defsco, APrescribedNodeWithoutSuperNodeKeepsItsStartAsTarget) {
  // Node 2 follows a supported master but is no super node itself; node 3
  // is super node 2 with a final position.
  FileModel m;
  m.write("3\n1 0 0 0\n2 10 0 0\n3 20 0 0\n");
  m.nodpre = {2, 3};
  m.nnpres = 2;
  // Word 3 of the node table links node 3 to super node 2. Node 2 keeps a zero there, and that is
  // how the two prescribed nodes differ.
  m.inodst[10 * 2 + 2] = 2;
  m.iarsn = {1, 2};
  // Words 4 to 6 of a super node's nine are its final position, here 30, 31, 32 for super node 2.
  // They have to appear as node 3's target, while node 2 falls back on its file position (10, 0,
  // 0).
  for (int k = 0; k < 3; ++k) m.bounco[9 + 3 + k] = 30.0f + k;
  UnitCapture out(kUnit);
  int ierr = 0;
  m.run(ierr);
  ASSERT_EQ(ierr, 0) << test::text(out.lines());
  EXPECT_EQ((D{m.coobnd[12 + 6], m.coobnd[12 + 7], m.coobnd[12 + 8]}), (D{10, 0, 0}));
  EXPECT_EQ((D{m.coobnd[24 + 6], m.coobnd[24 + 7], m.coobnd[24 + 8]}), (D{30, 31, 32}));
}

TEST(Defsco, ElementLengthsWithinOnePerMilleAreAccepted) {
  // The second element is 10.009 or 9.991 long against a nominal 10, a difference of 0.9 per mille
  // either way. With the 10.02 refused above, this brackets the limit.
  for (const char* text : {"3\n1 0 0 0\n2 10 0 0\n3 20.009 0 0\n", "3\n1 0 0 0\n2 10 0 0\n3 19.991 0 0\n"}) {
    SCOPED_TRACE(text);
    FileModel m;
    m.write(text);
    UnitCapture out(kUnit);
    int ierr = 0;
    m.run(ierr);
    EXPECT_EQ(ierr, 0) << test::text(out.lines());
  }
}

// ------------------------------------------------------------ work arrays

TEST(DragChain, ARecordNeedsTwoPoints) {
  // Sixteen leading words and three arrays of one word per point, for three points. The fill of -1
  // lets an unwritten word be told from a zero.
  D record(16 + 3 * 3, -1.0);
  int ierr = 0;
  {
    UnitCapture out(kUnit);
    DCEINI(7, std::array<double, 2>{1.0, 2.0}, 30.0, 1.0, 10.0, 0.5, 0.7, 0, 0, 0, 0, 1, record,
           kUnit, ierr);
    EXPECT_EQ(ierr, -11);
    EXPECT_EQ(report_of(out.lines()), "7000 -11");
  }
  UnitCapture out(kUnit);
  // IERR still holds -11 from the refused call, so the zero expected next shows that DCEINI sets
  // it itself on success.
  DCEINI(7, std::array<double, 2>{1.0, 2.0}, 30.0, 1.0, 10.0, 0.5, 0.7, 0, 0, 0, 0, 3, record,
         kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(record[10], 20.0);  // (30 + 10) / (3 - 1)
  EXPECT_EQ(record[9], 3.5);
  EXPECT_EQ((D{record[16], record[17], record[18]}), (D{1, 1, 1}));
  EXPECT_EQ((D{record[22], record[23], record[24]}), (D{0, 20, 40}));
}

TEST(Prestress, ElementsBetweenTheSkippedEndsShareTheSegmentLength) {
  // Segment 1: elements 1..4 with connector elements at both ends; segment 2
  // (elements 5..5, both ends skipped) gets nothing. Every element row holds
  // its transformation (words 2 to 10) and a temperature of 25 (word 13),
  // which the pre-stress leaves as they are.
  I iaseda(54, 0);
  // Word 2 and word 3 of a segment row are its first and last element. Segment 2 has element 5 as
  // both, a connector, so it has nothing left to share a length among.
  iaseda[1] = 1, iaseda[2] = 4, iaseda[23] = 1;
  iaseda[27 + 1] = 5, iaseda[27 + 2] = 5, iaseda[27 + 23] = 1;
  F raseda(82, 0.0f);
  // Words 1 and 36 are the two lengths between which the factor interpolates: at 0.5 they give 20.
  // Shared by elements 2 and 3 that is 10 each; counting the connectors as well would give 5.
  raseda[0] = 10.0f, raseda[35] = 30.0f;
  D raelda(13 * 5, 0.0);
  const D row = {0.0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0.0, 0.0, 25.0};
  for (int e = 0; e < 5; ++e) std::copy(row.begin(), row.end(), raelda.begin() + 13 * e);
  const I iasnc = {-1, 1, 1, -2, -3};
  int ierr = 0;
  prestress_segments(2, 27, 41, 13, iaseda, raseda, raelda, iasnc, 0.5, kUnit, ierr);
  // (10 + (30 - 10) 0.5) / 2 elements: the stress-free and nominal lengths.
  for (int e = 1; e <= 5; ++e) {
    const bool set = e == 2 || e == 3;
    const auto w = [&](int k) { return raelda[static_cast<std::size_t>(13 * (e - 1) + k - 1)]; };
    EXPECT_EQ(w(1), set ? 10.0 : 0.0) << e;
    EXPECT_EQ(w(12), set ? 10.0 : 0.0) << e;
    for (int k = 2; k <= 10; ++k) EXPECT_EQ(w(k), row[static_cast<std::size_t>(k - 1)]) << e;
    EXPECT_EQ(w(13), 25.0) << e;
  }

  // With the temperature the pre-stressed length expands: the stress-free
  // length is the nominal one times 1 + beta_T (25 - 20).
  const D xyz = {0, 0, -50, 0, 0, -40, 0, 0, -30, 0, 0, -20, 0, 0, -10, 0, 0, 0};
  const I mnpc = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6}, mpmnpc = {1, 3, 5, 7, 9};
  const I lini = {0, 0, 1, 5}, lelem = {1, 2, 3, 4, 5};
  const F linr(4, 0.0f), env = {9.81f, 1.025f};
  const I isegd = {0, 2, 3};
  F rsegd(40, 0.0f);
  rsegd[1] = 20.0f;     // reference temperature
  rsegd[37] = 1.0e-3f;  // beta T
  D res(20 * 5, 0.0);
  HYDPRE(1, isegd, 3, rsegd, 40, env, mnpc, mpmnpc, xyz, 5, lini, linr, lelem, 1, res, 20,
         raelda, 13, 0, ierr);
  ASSERT_EQ(ierr, 0);
  // The coefficient is widened from single precision because HYDPRE receives it as a float; the
  // double 1.0e-3 would differ by more than EXPECT_DOUBLE_EQ accepts. The result is about 10 x (1
  // + 0.001 x 5) = 10.05.
  const double expanded = 10.0 * (1.0 + static_cast<double>(1.0e-3f) * 5.0);
  // With 13 words to an element, indices 13 and 26 are the first words of elements 2 and 3, the
  // stress-free lengths that were 10 after the pre-stress.
  EXPECT_DOUBLE_EQ(raelda[13], expanded);
  EXPECT_DOUBLE_EQ(raelda[26], expanded);
}

}  // namespace
}  // namespace tendra::fem_start_test
