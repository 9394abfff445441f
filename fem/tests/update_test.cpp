// The iteration update: finite rotations against the axis-angle formula,
// prescribed, skew and slave nodes, the convergence norm, the Newmark
// velocities of dependent dofs, bottom-spring components, and the refused
// flex-joint configurations with their whole messages.
#include "fem/update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "fem/kernels/finite_rotations.h"
#include "fem/kernels/tests/kernel_test_support.h"

namespace tendra::update_test {
namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;
constexpr int kUnit = 57;

Lines errrtn(const std::string& name, const std::string& label, const std::string& status) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
          "   *** AT OR NEAR LABEL " + label + ", IERR =" + status + "   ***", ""};
}

Lines join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A model of NNOD nodes with `dofs` dofs each, all free and numbered in order,
// identity rotations, no skew systems, all nodes of status 4.
struct Model {
  int nnod, dofs;
  I ictrl = I(120, 0), mpar = I(20, 0), madof, meqn, mnpc, mpmnpc, mpmceq = {1}, askew, istnod,
    slaves;
  V coef = {0.0}, xref, disp, xcur, skew, offset, sinc, dinc;

  Model(int n, int d) : nnod(n), dofs(d) {
    ictrl[6] = d == 3 ? 3 : 12;
    mpar[0] = n;
    mpar[2] = n * d;
    mpar[10] = n * d;
    for (int i = 0; i <= n; ++i) madof.push_back(1 + i * d);
    for (int i = 1; i <= n * d; ++i) meqn.push_back(i);
    for (int i = 1; i < n; ++i) mnpc.push_back(i), mnpc.push_back(i + 1);
    for (int i = 0; i < n; ++i) mpmnpc.push_back(1 + 2 * i);
    askew.assign(n, 0);
    istnod.assign(10 * n, 0);
    for (int i = 0; i < n; ++i) istnod[10 * i] = 4, istnod[10 * i + 3] = d;
    for (int i = 0; i < n; ++i) xref.insert(xref.end(), {double(i), 0.0, 0.0});
    disp.assign(static_cast<std::size_t>(ictrl[6]) * n, 0.0);
    for (int i = 0; i < n && d == 6; ++i) {
      for (int k = 0; k < 3; ++k) disp[12 * i + 3 + 4 * k] = 1.0;
    }
    xcur = xref;
    skew.assign(9 * n, 0.0);
    offset.assign(3 * n, 0.0);
    sinc.assign(6 * n, 0.0);
    dinc.assign(n * d, 0.0);
  }

  int update(const V& sol, int ipresc = 0, double alim = 30.0, int iflag = 0) {
    int ierr = 0;
    UPDIS(ipresc, 0, ictrl, mpar, madof, meqn, mnpc, mpmnpc, mpmceq, coef, xref, sol, disp, xcur,
          askew, skew, istnod, offset, slaves, SlaveItems{}, alim, sinc, dinc, iflag, kUnit, ierr);
    return ierr;
  }
  V rotation(int n) const { return V(disp.begin() + 12 * (n - 1) + 3, disp.begin() + 12 * n); }
};

double max_diff(const V& a, const V& b) {
  double m = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(a[i] - b[i]));
  return m;
}

// n equal increments of theta/n about a skew axis approach the rotation of
// the axis-angle formula with an error falling as 1/n (rows of R are the
// node's base vectors, so R tends to the transpose of the rotation).
TEST(Updis, RotationIncrementsConvergeToAxisAngle) {
  const double axis[3] = {1.0, -2.0, 0.5};
  const double an = std::sqrt(1.0 + 4.0 + 0.25), theta = 1.2;
  const test::Dense exact = test::axis_rotation(axis, theta);
  V exact_t(9);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) exact_t[i + 3 * j] = exact[j + 3 * i];
  }
  double previous = 0.0;
  for (int n : {50, 100, 200, 400}) {
    Model m(1, 6);
    V sol(6, 0.0);
    for (int k = 0; k < 3; ++k) sol[3 + k] = theta / n * axis[k] / an;
    for (int s = 0; s < n; ++s) ASSERT_EQ(m.update(sol), 0);
    const double err = max_diff(m.rotation(1), exact_t);
    EXPECT_LT(err, 1.0 / n);
    if (previous > 0.0) {
      EXPECT_NEAR(previous / err, 2.0, 0.1) << n;
    }
    previous = err;
  }
}

TEST(Updis, RotationStaysOrthonormalOverManyRandomUpdates) {
  Model m(1, 6);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  V sol(6, 0.0);
  for (int s = 0; s < 100000; ++s) {
    for (int k = 3; k < 6; ++k) sol[k] = u(rng);
    ASSERT_EQ(m.update(sol), 0);
  }
  const V r = m.rotation(1);
  const test::Dense rrt = test::dense_product(r, r, 3, false, true);
  EXPECT_LT(max_diff(rrt, {1, 0, 0, 0, 1, 0, 0, 0, 1}), 1e-12);
}

// An increment at the limit (30 degrees as 30 * 0.0174533 rad) passes; above
// it the step is refused silently or with the rotation report.
TEST(Updis, RotationLimit) {
  const double limit = 30.0 * 0.0174533;
  Model ok(1, 6);
  EXPECT_EQ(ok.update({0, 0, 0, 0, limit, 0}), 0);

  Model silent(1, 6);
  UnitCapture out(kUnit);
  EXPECT_EQ(silent.update({1, 0, 0, 0, 0, limit * 1.000001}, 0, 30.0, 1), kRotationStepTooLarge);
  EXPECT_TRUE(out.lines().empty());
  EXPECT_EQ(silent.disp[0], 1.0);  // the translation of the node was applied
  EXPECT_EQ(silent.rotation(1), (V{1, 0, 0, 0, 1, 0, 0, 0, 1}));

  Model loud(2, 6);
  EXPECT_EQ(loud.update({0, 0, 0, 0, 0, 0, 0, 0, 0, 0.6, 0, 0}), -1);
  const Lines expected = join(
      join(errrtn("UPROT ", "7000", "   -1"),
           {"*** THE INCREMENTAL ROTATIONS FOR NODE NO.     2 ARE TOO LARGE.",
            "THE LOAD STEP IS EITHER TOO BIG, OR THE ALGORITHM IS DIVERGING.",
            "ROTINC(1:3) =     6.00000E-01    0.00000E+00    0.00000E+00"}),
      errrtn("UPDIS ", "3000", "   -1"));
  EXPECT_EQ(out.lines(), expected);
}

// Translations by code: free from the solution, prescribed from the
// constraint constant only with the prescribed flag, skew increments turned
// to global axes; current coordinates follow; a 3-dof node keeps no rotation.
TEST(Updis, TranslationsPrescribedAndSkewNodes) {
  struct Case {
    int ipresc;
    bool skew;
    V expected;  // translations of node 1
  };
  // Node 1 dofs: X free (eq 1), Y prescribed (constraint 1, constant 0.25),
  // Z without equation.
  const Case cases[] = {{0, false, {2.0, 0.0, 0.0}},
                        {1, false, {2.0, 0.25, 0.0}},
                        // Skew axes: rows are the skew base vectors (x' = Y,
                        // y' = -X, z' = Z): global = T^T d.
                        {1, true, {-0.25, 2.0, 0.0}}};
  for (const Case& c : cases) {
    Model m(2, 3);
    m.meqn = {1, -1, 0, 2, 3, 4};
    m.mpmceq = {1, 2};
    m.coef = {0.25};
    if (c.skew) {
      m.askew[0] = 1;
      const V t = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // by columns: rows (0,1,0), (-1,0,0), (0,0,1)
      std::copy(t.begin(), t.end(), m.skew.begin());
    }
    ASSERT_EQ(m.update({2.0, 0.5, 0.6, 0.7}, c.ipresc), 0);
    EXPECT_EQ(V(m.disp.begin(), m.disp.begin() + 3), c.expected);
    EXPECT_EQ(V(m.disp.begin() + 3, m.disp.end()), (V{0.5, 0.6, 0.7}));
    EXPECT_EQ(m.xcur, (V{c.expected[0], c.expected[1], c.expected[2], 1.5, 0.6, 0.7}));
  }
}

// A slave of a prescribed master gets its offset refreshed from the current
// coordinates; a slave of a free master with a dependent dof is left to the
// slave update (no slaves listed here, so it does not move).
TEST(Updis, SlaveNodes) {
  Model m(3, 3);
  m.istnod[0] = 1;                                    // node 1 fixed
  m.istnod[10] = 3, m.istnod[11] = 1;                 // node 2 slave of node 1
  m.istnod[20] = 3, m.istnod[21] = 1;                 // node 3 slave of node 1 ...
  m.meqn = {-1, 1, 2, 3, 4, 5, -2, 6, 7};
  m.mpmceq = {1, 2, 3};
  m.coef = {0.1, 0.2};
  ASSERT_EQ(m.update({1, 1, 1, 1, 1, 1, 1}, 1), 0);
  EXPECT_NEAR(m.offset[3], (1.0 + 1.0) - 0.1, 1e-15);
  EXPECT_NEAR(m.offset[6], (2.0 + 0.2) - 0.1, 1e-15);

  Model f(2, 3);
  f.istnod[10] = 3, f.istnod[11] = 1;  // node 2 slave of free node 1
  f.meqn = {1, 2, 3, 4, 5, -1};
  f.mpmceq = {1, 2};
  f.coef = {0.5};
  ASSERT_EQ(f.update({1, 1, 1, 1, 1}, 1), 0);
  EXPECT_EQ(V(f.disp.begin() + 3, f.disp.end()), (V{0, 0, 0}));
  EXPECT_EQ(V(f.disp.begin(), f.disp.begin() + 3), (V{1, 1, 1}));
}

TEST(Disnrm, FreeTranslationsOnlyAndSkewNodesLeftOut) {
  Model m(2, 6);
  m.meqn[1] = 0;  // node 1 Y without equation
  V x = m.disp, y = m.disp;
  x[0] = 3, x[1] = 5, x[2] = 4, x[3] = 9;          // node 1: X, (Y), Z, rotation entry
  x[12] = 1, x[13] = 2, x[14] = 2;                 // node 2
  double r = 0.0;
  DISNRM(m.ictrl, 2, m.madof, m.meqn, x, y, m.askew, r);
  EXPECT_EQ(r, 9.0 + 16.0 + 9.0);
  m.askew[1] = 1;
  DISNRM(m.ictrl, 2, m.madof, m.meqn, x, y, m.askew, r);  // NNSKEW still 0
  EXPECT_EQ(r, 34.0);
  m.ictrl[40] = 1;
  DISNRM(m.ictrl, 2, m.madof, m.meqn, x, y, m.askew, r);
  EXPECT_EQ(r, 25.0);
}

// A one-dof dependent node driven by increments u follows the Newmark
// relations: v = gamma/(beta dt) u - (gamma/beta - 1) v0 - dt (gamma/(2 beta) - 1) a0.
TEST(Itrvec, NewmarkVelocityAndAcceleration) {
  const double beta = 0.25, gamma = 0.5, dt = 0.1;
  const V c = {gamma / (beta * dt), 1.0 / (beta * dt * dt), 1.0 / (beta * dt),
               1.0 / (2.0 * beta) - 1.0, gamma / beta - 1.0, dt * (gamma / (2.0 * beta) - 1.0)};
  const I madof = {1, 4, 7}, meqn = {1, 2, 3, -1, -2, 4}, list = {2};
  V v(6, 9.0), a(6, 9.0);
  const V v0 = {0, 0, 0, 1.0, 2.0, 3.0}, a0 = {0, 0, 0, 4.0, 5.0, 6.0};
  V u(12, 0.0);
  u[6] = 0.01, u[7] = 0.02, u[8] = 0.03;
  ITRVEC(0, 0, 1, 6, list, madof, meqn, v, a, v0, a0, c, u);
  EXPECT_EQ(v[0], 0.0);
  EXPECT_EQ(v[5], 0.0);  // free dof of the listed node
  EXPECT_NEAR(v[3], c[0] * 0.01 - c[4] * 1.0 - c[5] * 4.0, 1e-12);
  EXPECT_NEAR(a[4], c[1] * 0.02 - c[2] * 2.0 - c[3] * 5.0, 1e-12);
  const double v3 = v[3];
  ITRVEC(1, 0, 1, 6, list, madof, meqn, v, a, v0, a0, c, u);
  EXPECT_NEAR(v[3], v3 + c[0] * 0.01, 1e-12);
  V keep(6, 7.0), keep_a(6, 7.0);
  ITRVEC(0, 0, 0, 6, list, madof, meqn, keep, keep_a, v0, a0, c, u);
  EXPECT_EQ(keep, V(6, 7.0));
}

TEST(Updend, DirectionCodes) {
  // Element 1 joins nodes 1 and 2; springs at end 2 with codes 2 and 23.
  const I mnpc = {1, 2}, mpmnpc = {1, 3}, madof = {1, 4, 7}, meqn = {1, 2, 3, 4, 5, 6};
  const I isprin = {1, 2, 2, 0, 1, 0, 1, 2, 23, 0, 5, 0};
  const V sol = {0, 0, 0, 0.4, 0.5, 0.6};
  V r(10, 0.0);
  UPDEND(2, isprin, sol, meqn, mnpc, mpmnpc, madof, r);
  // spring 1: w = 1, value w + 2 = 3 gets Y; spring 2: w = 5: Y to 7, Z to 8.
  EXPECT_EQ(r, (V{0, 0, 0.5, 0, 0, 0, 0.5, 0.6, 0, 0}));
}

TEST(Skwglb, TransformsSkewNodesAndRefusesOddDofCounts) {
  const V t = {0, -1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  const I madof = {1, 7, 11}, askew = {1, 1};
  V v = {1, 2, 3, 4, 5, 6, 1, 1, 1, 1};
  int ierr = 0;
  UnitCapture out(kUnit);
  SKWGLB(0, 2, madof, t, askew, v, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(v[0], 1.0);
  SKWGLB(1, 2, madof, t, askew, v, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(V(v.begin(), v.begin() + 6), (V{-2, 1, 3, -5, 4, 6}));
  EXPECT_EQ(out.lines(), join(errrtn("SKWGLB", "2000", "   -1"),
                              {"NUMBER OF NODE DOFS IS:     4", "HAS TO BE 3 OR 6 ",
                               "GLOBAL NODE NUMBER        2"}));
}

// Flex joints between skew nodes: the master's skew matrix turns with its
// rotation increments and the slave takes it over.
TEST(UpdateSkewflex, MasterSkewMatrixTurnsAndSlaveFollows) {
  Model m(2, 6);
  m.istnod[10] = 3, m.istnod[11] = 1;  // node 2 slave of node 1
  m.askew = {1, 1};
  for (int n = 0; n < 2; ++n) m.skew[9 * n] = m.skew[9 * n + 4] = m.skew[9 * n + 8] = 1.0;
  const I ibcoel = {0, 2};  // one flex joint, element after it is 2: joint is element 1
  V sol(12, 0.0);
  sol[5] = 0.1;
  int ierr = 0;
  UPDATE_SKEWFLEX(2, 0, 1, m.mnpc, m.mpmnpc, m.madof, m.meqn, ibcoel, sol, m.askew, m.skew,
                  m.istnod, 30.0, 0, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(m.skew[0], std::cos(0.1), 1e-14);
  EXPECT_NEAR(std::abs(m.skew[1]), std::sin(0.1), 1e-14);
  EXPECT_EQ(V(m.skew.begin(), m.skew.begin() + 9), V(m.skew.begin() + 9, m.skew.end()));
}

TEST(UpdateSkewflex, RefusedConfigurations) {
  struct Case {
    std::string what;
    I ibcoel;
    int slave_status, slave_master, skew2, dofs2, meqn4;
    int status;
    Lines message;
    std::string label;
  };
  const std::string head = "     *** PROGRAMMING ERROR - FLEXJOINT NO:    1";
  const Case cases[] = {
      {"no neighbour", {0, 0}, 3, 1, 1, 6, 4, -1,
       {head, "     No neibouring elements identified!", "     Error in array: IBCOEL"}, "7100"},
      {"no slave", {0, 2}, 4, 0, 1, 6, 4, -1,
       {head, "     No slave node identified!", "     IEL   =       1", "     INOD1 =       1",
        "     INOD2 =       2"},
       "7110"},
      {"master mismatch", {0, 2}, 3, 3, 1, 6, 4, -12,
       {"     *** ERROR - FLEXJOINT NO:    1", "     Mismatch in master node!",
        "     IEL    =       1", "     INOD1  =       1", "     INOD2  =       2",
        "     INODMA =       1", "     INODSL =       2", "     The slave node is also part of",
        "     a master-slave connection and",
        "     is already a slave of node,      IDEPEN =       3", "     Please correct the model"},
       "7120"},
      {"skew mismatch", {0, 2}, 3, 1, 0, 6, 4, -1,
       {head, "     Mismatch in skew system!", "     IEL    =       1", "     INODMA =       1",
        "     INODSL =       2", "     IASKEW(inodma)=       1", "     IASKEW(inodsl)=       0"},
       "7130"},
      {"dof count", {0, 2}, 3, 1, 1, 3, 4, -1,
       {head, "     Wrong number of dofs at nodes!", "     ISTNOD(4,inodma)=       6",
        "     ISTNOD(4,inodsl)=       3"},
       "7140"},
      {"master dof not free", {0, 2}, 3, 1, 1, 6, 0, -1,
       {head, "     Not all dofs at master node are free!", "     INODMA =       1",
        "     IDOF   =       4"},
       "7150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model m(3, 6);
    m.istnod[10] = c.slave_status, m.istnod[11] = c.slave_master, m.istnod[13] = c.dofs2;
    m.askew = {1, c.skew2, 0};
    m.meqn[3] = c.meqn4;
    UnitCapture out(kUnit);
    int ierr = 0;
    UPDATE_SKEWFLEX(3, 0, 1, m.mnpc, m.mpmnpc, m.madof, m.meqn, c.ibcoel, V(18, 0.0), m.askew,
                    m.skew, m.istnod, 30.0, 0, kUnit, ierr);
    EXPECT_EQ(ierr, c.status);
    const std::string st = c.status == -1 ? "   -1" : "  -12";
    EXPECT_EQ(out.lines(), join(c.message, errrtn("UPDATE_SKEWFLEX", c.label, st)));
  }
}

TEST(Fndieq, NamesNodeSupernodeAndElements) {
  // Two lines of one segment each: line 1 elements 1-2 (nodes 1-3), line 2
  // element 3 (nodes 3-4); node 1 is supernode 1.
  const I madof = {1, 4, 7, 10, 13}, meqn = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const I supnod = {1, 1}, mnpc = {1, 2, 2, 3, 3, 4}, mpmnpc = {1, 3, 5, 7};
  const I iasnc = {1, 1, 2}, linfem = {1, 2, 3, 3}, iaseda = {1, 1, 2, 1, 3, 3};
  int node = 0, ldof = 0, supn = 0, ierr = 0;
  UnitCapture out(kUnit);
  FNDIEQ(2, meqn, madof, supnod, mpmnpc, mnpc, iasnc, linfem, iaseda, 12, 12, 4, 1, 3, 3, 2, 3,
         node, ldof, supn, 1, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(node, 1);
  EXPECT_EQ(ldof, 2);
  EXPECT_EQ(supn, 1);
  FNDIEQ(8, meqn, madof, supnod, mpmnpc, mnpc, iasnc, linfem, iaseda, 12, 12, 4, 1, 3, 3, 2, 3,
         node, ldof, supn, 1, kUnit, ierr);
  EXPECT_EQ(node, 3);
  EXPECT_EQ(supn, 0);
  FNDIEQ(0, meqn, madof, supnod, mpmnpc, mnpc, iasnc, linfem, iaseda, 12, 12, 4, 1, 3, 3, 2, 3,
         node, ldof, supn, 1, kUnit, ierr);
  EXPECT_EQ(ierr, 1);
  const Lines expected = {"", "", "",
                          "       Equation number      :       2",
                          "       Global node number   :       1",
                          "       Local dof            :       2",
                          "       Supernode number     :       1",
                          "", "", "", "", "",
                          "       Equation number      :       8",
                          "       Global node number   :       3",
                          "       Local dof            :       2",
                          "       Attached elements",
                          "       " + std::string(53, '-'),
                          "       Line/segment/element :       1       1       2",
                          "       Line/segment/element :       2       1       1",
                          "", "", "", "", "",
                          "       Equation number      :       0",
                          "",
                          "   *** WARNING FROM ROUTINE - FNDIEQ -      ***",
                          "   *** AT OR NEAR LABEL 1000, IERR =    1   ***",
                          "",
                          "       Illegal equation number       0"};
  EXPECT_EQ(out.lines(), expected);
}

}  // namespace
}  // namespace tendra::update_test
