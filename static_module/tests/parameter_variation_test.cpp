/*
 * Runs PREVAR and CURVAR on small hand-built inputs and compares the results with closed-form
 * rigid-body motion, a scaled current profile and exact printed text. In the PREVAR tests a
 * VariationModel holds the arrays of the call. Nodes and winches are appended first, the returned
 * node numbers then go into the node lists, and run comes last because it derives counts from the
 * array sizes. The outcome is read back from the same object, which PREVAR updates in place. A
 * UnitCapture on the print unit is created before the call so that the printed lines can be
 * compared afterwards.
 */
#include "static_module/analysis/parameter_variation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::parameter_variation_test {
namespace {

constexpr int kPrint = 72;

// A small model for the variation: nodes with their dofs all prescribed
// (one constraint equation per dof, in dof order), a vessel, a super node
// table and winches. Node records of INODST are set by the tests.
struct VariationModel {
  int nnod = 0;
  // madof and mpmceq are one-based start tables with a closing entry, hence the initial 1. A
  // six-dof node followed by a three-dof node gives madof {1, 7, 10}.
  std::vector<std::int32_t> madof{1}, meqn, mpmceq{1}, inodst, nodpre, nodmov;
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(120, 0);
  std::vector<std::int32_t> nodsup, linars{1, 2}, iroskw, iaskew, iskref, iwinch;
  std::vector<double> coodef, tskew, tskref, troskw{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> vesdat = std::vector<double>(6, 0.0), vescos = std::vector<double>(9, 0.0);
  std::vector<double> tbody = std::vector<double>(18, 0.0), coeff, rwinch;
  int nwinch = 0;

  // Node at x with nd dofs and the given status and second word.
  int node(double x, double y, double z, int nd, int status, int word2, int super = 0) {
    // Incremented first, so the number returned is one-based and can go straight into nodsup,
    // nodpre, nodmov or another node's second word.
    ++nnod;
    for (int k = 0; k < nd; ++k) {
      // The size of mpmceq before the push is the one-based number of the new constraint equation,
      // stored negated. The first three dofs of a model get -1, -2 and -3 while mpmceq grows to
      // {1, 2, 3, 4}.
      meqn.push_back(-static_cast<int>(mpmceq.size()));
      mpmceq.push_back(mpmceq.back() + 1);
    }
    madof.push_back(madof.back() + nd);
    std::vector<std::int32_t> rec(10, 0);
    rec[0] = status, rec[1] = word2, rec[2] = super, rec[3] = nd;
    // The dof codes start at word index 4 of a ten-word record, so nd must not exceed 6. A node
    // that follows another node (status 3) gets code 2, the others code 1.
    for (int k = 0; k < nd; ++k) rec[static_cast<std::size_t>(4 + k)] = status == 3 ? 2 : 1;
    inodst.insert(inodst.end(), rec.begin(), rec.end());
    coodef.insert(coodef.end(), {x, y, z});
    iroskw.push_back(0), iaskew.push_back(0);
    iskref.insert(iskref.end(), {0, 0, 0});
    tskew.insert(tskew.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    tskref.insert(tskref.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    return nnod;
  }
  void winch_on_vessel(int vessel, double x, double y, double z) {
    ++nwinch;
    std::vector<std::int32_t> iw(24, 0);
    iw[2] = 1, iw[4] = 2, iw[6] = 1, iw[7] = vessel;
    iwinch.insert(iwinch.end(), iw.begin(), iw.end());
    std::vector<double> rw(66, 0.0);
    rw[1] = x, rw[2] = y, rw[3] = z;
    // The winch's 3 by 3 matrix fills words 22 to 30, column by column, and starts as the
    // identity.
    rw[22] = rw[26] = rw[30] = 1.0;
    rwinch.insert(rwinch.end(), rw.begin(), rw.end());
  }
  // The closing entry of mpmceq is not an equation, so it is subtracted.
  int nceq() const { return static_cast<int>(mpmceq.size()) - 1; }

  // A negative iref selects a vessel (-1 is vessel 1), a positive one a super node. reals holds
  // three translations and then an angle in radians, which turns about axis irot; irot 0 means no
  // turn.
  int run(int iref, int irot, std::vector<float> reals, int print = 0) {
    keypar[52] = 1;  // NVES
    // Two words per super node, the second being its global node number.
    keypar[18] = static_cast<int>(nodsup.size() / 2);
    // Filled with 99 so that a coefficient PREVAR fails to write cannot pass for a computed zero.
    coeff.assign(static_cast<std::size_t>(nceq()), 99.0);
    // Without winches one zero record still backs the two arrays, while nwinch stays 0.
    if (rwinch.empty()) rwinch.assign(66, 0.0), iwinch.assign(24, 0);
    const std::vector<std::int32_t> ints{iref, irot};
    int ierr = 0;
    PREVAR(ints, reals, vesdat, keypar, mpmceq, meqn, linars, nceq(), madof, nodsup, print,
           iroskw, troskw, tskew, iaskew, vescos, iskref, tskref, coeff, tbody, coodef, inodst,
           nodpre, nodmov, nnod, static_cast<int>(nodpre.size()),
           static_cast<int>(nodmov.size()), nwinch, iwinch, rwinch, kPrint, ierr);
    return ierr;
  }
};

// With the vessel heading at 90 degrees, a unit step along its own x axis must appear as a unit
// step along global y: (1, 0, 0.25) becomes (0, 1, 0.25). Node, vessel position and winch must all
// move by that same vector.
TEST(Prevar, VesselHeadingTurnsTheTranslationIntoGlobalAxes) {
  UnitCapture out(kPrint);
  VariationModel m;
  m.vesdat = {5.0, 0.0, 0.0, 0.0, 0.0, std::numbers::pi / 2};
  m.tbody = std::vector<double>(18, 0.0);
  // The first six words of tbody mirror vesdat on entry; the loop after the run checks that both
  // were moved together.
  for (int k = 0; k < 6; ++k) m.tbody[static_cast<std::size_t>(k)] = m.vesdat[static_cast<std::size_t>(k)];
  // Status 2 with second word 1 ties the node to vessel 1.
  const int n = m.node(5.0, 3.0, -1.0, 3, 2, 1);
  m.nodmov = {n};
  m.winch_on_vessel(1, 7.0, 0.0, 2.0);
  ASSERT_EQ(m.run(-1, 0, {1.0f, 0.0f, 0.25f, 0.0f}), 0);
  EXPECT_NEAR(m.coeff[0], 0.0, 1e-12);
  EXPECT_NEAR(m.coeff[1], 1.0, 1e-12);
  EXPECT_NEAR(m.coeff[2], 0.25, 1e-12);
  EXPECT_NEAR(m.vesdat[0], 5.0, 1e-12);
  EXPECT_NEAR(m.vesdat[1], 1.0, 1e-12);
  EXPECT_NEAR(m.vesdat[2], 0.25, 1e-12);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(m.tbody[static_cast<std::size_t>(k)], m.vesdat[static_cast<std::size_t>(k)]);
  EXPECT_NEAR(m.rwinch[1], 7.0, 1e-12);
  EXPECT_NEAR(m.rwinch[2], 1.0, 1e-12);
  EXPECT_NEAR(m.rwinch[3], 2.25, 1e-12);
}

TEST(Prevar, VesselYawMovesNodesAndWinchesRigidly) {
  UnitCapture out(kPrint);
  VariationModel m;
  m.vesdat = {2.0, 1.0, 0.0, 0.0, 0.0, 0.0};
  const int n = m.node(12.0, 1.0, -3.0, 6, 2, 1);
  const int s = m.node(2.0, 6.0, 0.0, 3, 3, n);  // rides on n
  m.nodmov = {n, s};
  m.winch_on_vessel(1, 2.0, -4.0, 1.0);
  // The angle is widened from the float that PREVAR receives. A double 0.1 differs by about
  // 1.5e-9, which the lever arm of 10 would raise far above the 1e-12 tolerance.
  const double a = static_cast<double>(0.1f);
  ASSERT_EQ(m.run(-1, 3, {0.0f, 0.0f, 0.0f, 0.1f}), 0);
  const double c = std::cos(a), sn = std::sin(a);
  // (R - I) d for d = (10, 0, -3) and d = (0, 5, 0), R the turn about z.
  EXPECT_NEAR(m.coeff[0], 10 * c - 10, 1e-12);
  EXPECT_NEAR(m.coeff[1], 10 * sn, 1e-12);
  EXPECT_NEAR(m.coeff[2], 0.0, 1e-12);
  EXPECT_NEAR(m.coeff[3], 0.0, 1e-12);
  EXPECT_NEAR(m.coeff[4], 0.0, 1e-12);
  EXPECT_NEAR(m.coeff[5], a, 1e-7);
  EXPECT_NEAR(m.coeff[6], -5 * sn, 1e-12);
  EXPECT_NEAR(m.coeff[7], 5 * c - 5, 1e-12);
  EXPECT_NEAR(m.vesdat[5], a, 1e-7);
  // Winch at d = (0, -5, 1): moves to the vessel origin + R d; W = I becomes R^T.
  EXPECT_NEAR(m.rwinch[1], 2.0 + 5 * sn, 1e-12);
  EXPECT_NEAR(m.rwinch[2], 1.0 - 5 * c, 1e-12);
  // Column order puts W(i,j) at 22 + (i-1) + 3(j-1), so W(1,2) is word 25.
  EXPECT_NEAR(m.rwinch[22 + 3], sn, 1e-7);   // W(1,2)
  EXPECT_NEAR(m.rwinch[22 + 1], -sn, 1e-7);  // W(2,1)
  // VESCOS is R^T as well.
  EXPECT_NEAR(m.vescos[3], sn, 1e-7);
}

// A dependent node gets the master's translation plus the turn of its lever (4, 0, 0), but the
// turn counts only if the master has rotational dofs. For 0.2 rad the six-dof case expects about
// (1.420, 0.295); the three-dof master passes on (1.5, -0.5) alone, without an error.
TEST(Prevar, SuperNodeIncrementsReachItsDependents) {
  struct Case {
    const char* name;
    int master_dofs, irot;
    double expect_x, expect_y;  // translation of the dependent node
  };
  const double a = 0.2;
  for (const Case c : {Case{"translation only", 6, 0, 1.5, -0.5},
                       Case{"turn about z, six-dof master", 6, 3,
                            1.5 + 4 * std::cos(a) - 4, -0.5 + 4 * std::sin(a)},
                       Case{"turn about z, three-dof master", 3, 3, 1.5, -0.5}}) {
    SCOPED_TRACE(c.name);
    UnitCapture out(kPrint);
    VariationModel m;
    const int n = m.node(0.0, 0.0, 0.0, c.master_dofs, 1, 0, 1);
    const int d = m.node(4.0, 0.0, 0.0, 3, 3, n);
    m.nodsup = {0, n};
    m.nodpre = {n, d};
    ASSERT_EQ(m.run(1, c.irot, {1.5f, -0.5f, 0.0f, static_cast<float>(a)}), 0);
    EXPECT_NEAR(m.coeff[0], 1.5, 1e-7);
    EXPECT_NEAR(m.coeff[1], -0.5, 1e-7);
    if (c.master_dofs == 6) {
      EXPECT_NEAR(m.coeff[5], c.irot == 3 ? a : 0.0, 1e-7);
    }
    // Equations are numbered in the order nodes were added, so the dependent node's coefficients
    // start right after the master's 3 or 6.
    const auto first = static_cast<std::size_t>(c.master_dofs);
    EXPECT_NEAR(m.coeff[first], c.expect_x, 1e-7);
    EXPECT_NEAR(m.coeff[first + 1], c.expect_y, 1e-7);
  }
}

// Each refused request must return -1, zero the constants and leave vessel and winch data as they
// were, whichever check stops it.
TEST(Prevar, RefusalsLeaveZeroConstantsAndTheStateUnchanged) {
  struct Case {
    const char* name;
    int iref, irot;
    std::vector<float> reals;
    std::vector<std::string> block;
  };
  const std::vector<Case> cases = {
      {"vessel turn with translation", -1, 3, {0.0f, 1.0f, 0.0f, 0.1f},
       {"", "", "       SORRY !", "       Simultaneous rotation and translation",
        "       is not allowed for vessels.",
        "       Specify one motion component in the PARAMETER",
        "       VARIATION, and use the RESTART option to apply the",
        "       next motion component"}},
      {"unknown vessel", -2, 0, {1.0f, 0.0f, 0.0f, 0.0f},
       {"       IMPOSSIBLE VESSEL SPECIFIED FOR STATIC PARAMETER VARIATION",
        "       VESSEL NUMBER               , IREF  =    -2",
        "       TOTAL NUMBER OF VESSELS     , NVES  =     1"}},
      {"super node beyond NSNOD", 4, 0, {1.0f, 0.0f, 0.0f, 0.0f},
       {"       IMPOSSIBLE SUPER NODE SPECIFIED FOR STATIC PARAMETER        VARIATION",
        "       SUPER NODE NUMBER           , IREF  =     4",
        "       TOTAL NUMBER OF SUPER NODES , NSNOD =     3"}},
      {"super node at a winch", 2, 0, {1.0f, 0.0f, 0.0f, 0.0f},
       {"       IMPOSSIBLE SUPER NODE TYPE SPECIFIED FOR STATIC PARAMETER VARIATION",
        "       SUPER NODE NUMBER           , IREF  =     2", "       IS ATTACHED TO WINCH"}},
      {"free super node", 3, 0, {1.0f, 0.0f, 0.0f, 0.0f},
       {"       IMPOSSIBLE SUPER NODE TYPE SPECIFIED FOR STATIC PARAMETER VARIATION",
        "       LEGAL SUPERNODE TYPES : TSNFIX , TSNPOS , TSNFX2 ",
        "       SUPER NODE NUMBER , IREF  =     3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitCapture out(kPrint);
    VariationModel m;
    m.vesdat = {1, 2, 3, 0, 0, 0};
    const int a = m.node(0, 0, 0, 3, 2, 1, 1);
    const int b = m.node(1, 0, 0, 3, 1, 0, 2);
    const int f = m.node(2, 0, 0, 3, 4, 0, 3);
    // Super nodes 1, 2 and 3 are the vessel node, the node at the winch and the status 4 node.
    // With three entries, iref 4 is the first number out of range.
    m.nodsup = {0, a, 0, b, 0, f};
    m.nodmov = {a};
    m.nodpre = {a, b};
    m.winch_on_vessel(1, 0, 0, 0);  // at end 2 of line 1: super node 2
    // Copied after the winch is added and before the run, as the reference for the unchanged
    // state.
    const std::vector<double> rwinch = m.rwinch;
    EXPECT_EQ(m.run(c.iref, c.irot, c.reals), -1);
    for (const double v : m.coeff) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(m.vesdat, (std::vector<double>{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(m.rwinch, rwinch);
    EXPECT_TRUE(test::contains_block(out.lines(), c.block)) << test::text(out.lines());
  }
}

TEST(Prevar, PrintListsEveryPrescribedNodeAlsoWithoutMotion) {
  UnitCapture out(kPrint);
  VariationModel m;
  const int a = m.node(0, 0, 0, 6, 1, 0, 1);
  const int b = m.node(1, 0, 0, 3, 1, 0, 0);
  m.nodsup = {0, a};
  m.nodpre = {a, b};
  // The angle goes in as pi/4 radians and is printed as 45 degrees. Node 2 belongs to no super
  // node, so it is listed with a dash and zeros, and with three rows because it has three dofs.
  ASSERT_EQ(m.run(1, 2, {0.5f, 0.0f, 0.0f, static_cast<float>(std::numbers::pi / 4)}, -1), 0);
  const std::vector<std::string> expect = {
      "",
      "1",
      "",
      "       PRESCRIBED INCREMENTAL DISPLACEMENTS ",
      "       ------------------------------------",
      "",
      "",
      "       SUPERNODE :    1  GLOBAL NODE :     1",
      "",
      "       DEGREE OF FREEDOM            PRESCRIBED DISPLACEMENT",
      "",
      "       X - translation (L)   :              0.5000    ",
      "       Y - translation (L)   :               0.000    ",
      "       Z - translation (L)   :               0.000    ",
      "       X - rotation    (DEG) :               0.000    ",
      "       Y - rotation    (DEG) :               45.00    ",
      "       Z - rotation    (DEG) :               0.000    ",
      "",
      "",
      "       SUPERNODE :  -   GLOBAL NODE :     2",
      "",
      "       DEGREE OF FREEDOM            PRESCRIBED DISPLACEMENT",
      "",
      "       X - translation (L)   :               0.000    ",
      "       Y - translation (L)   :               0.000    ",
      "       Z - translation (L)   :               0.000    ",
  };
  EXPECT_EQ(out.lines(), expect) << test::text(out.lines());
}

// CURVAR against level velocity = CURFAC CURVEL(i) + j DVCUR CURVEL(i) / V.
TEST(Curvar, LevelsFollowTheScaledProfile) {
  struct Case {
    const char* name;
    float curfac, dvcur, ddcur;
    int j;
    std::vector<float> vel, dir;
  };
  const std::vector<Case> cases = {
      {"ordinary", 1.5f, 0.1f, 2.0f, 3, {0.0f, 0.8f, 0.4f, 0.2f}, {10.0f, 20.0f, 30.0f, 40.0f}},
      {"current factor zero", 0.0f, 0.25f, 0.0f, 2, {1.2f, 0.6f, 0.0f}, {0.0f, 90.0f, 180.0f}},
      {"all-zero profile", 1.0f, 0.3f, 1.0f, 4, {0.0f, 0.0f}, {5.0f, 6.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitCapture out(kPrint);
    const int n = static_cast<int>(c.vel.size());
    // V is the first non-zero velocity of the profile, not simply the first level. In the ordinary
    // case V is 0.8, so level 3 gives 1.5 * 0.4 + 3 * 0.1 * 0.4 / 0.8 = 0.75.
    float V = 0.0f;
    for (const float v : c.vel) {
      if (v != 0.0f && V == 0.0f) V = v;
    }
    // cuv holds two blocks of n values: the first receives the velocities, the second must come
    // back zero. The 7s reveal entries left unwritten.
    std::vector<float> cuv(2 * c.vel.size(), 7.0f), cud(c.vel.size(), 7.0f);
    // A non-zero start proves that CURVAR itself sets the error flag to 0.
    int ierr = 5;
    CURVAR(c.j, c.vel, c.dir, n, 1, c.curfac, c.dvcur, c.ddcur, cuv, cud, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    for (std::size_t i = 0; i < c.vel.size(); ++i) {
      const double expect =
          V == 0.0f ? 0.0 : c.curfac * c.vel[i] + c.j * c.dvcur * c.vel[i] / V;
      EXPECT_NEAR(cuv[i], expect, 1e-6) << i;
      EXPECT_EQ(cuv[c.vel.size() + i], 0.0f);
      // Directions advance by j * ddcur whatever the velocities are; in the all-zero profile 5
      // becomes 5 + 4 * 1 = 9.
      EXPECT_NEAR(cud[i], c.dir[i] + c.j * c.ddcur, 1e-5);
    }
  }
}

TEST(Curvar, NoLevelsChangeNothingAndZeroStartIsAnnounced) {
  {
    UnitCapture out(kPrint);
    std::vector<float> cuv{3.0f, 4.0f}, cud{5.0f};
    int ierr = 5;
    // With n = 0 the outputs keep their values and nothing is printed, even though the current
    // factor is zero here too.
    CURVAR(1, {}, {}, 0, 2, 0.0f, 0.1f, 0.0f, cuv, cud, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(cuv, (std::vector<float>{3.0f, 4.0f}));
    EXPECT_EQ(cud, (std::vector<float>{5.0f}));
    EXPECT_TRUE(out.lines().empty());
  }
  {
    UnitCapture out(kPrint);
    std::vector<float> vel{0.0f}, dir{0.0f}, cuv(2), cud(1);
    int ierr = 5;
    CURVAR(1, vel, dir, 1, 2, 0.0f, 0.1f, 0.0f, cuv, cud, kPrint, ierr);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{
                               "", "    *** STARTING PARAMETER VARIATION WITH ZERO CURRENT",
                               "    *** NO CURRENT WILL BE APPLIED DURING ANALYSIS", ""}));
  }
}

}  // namespace
}  // namespace tendra::parameter_variation_test
