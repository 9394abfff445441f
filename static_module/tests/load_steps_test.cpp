#include "static_module/analysis/load_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/load_groups.h"

namespace tendra::load_steps_test {
namespace {

constexpr int kPrint = 71;
constexpr int kTerminal = 6;

// EXPFAC and BSTFAC values evaluated apart from this code:
// (e^(j/N) - 1)/(e - 1) and (e^((j/N)^2.5) - 1)/(e - 1).
constexpr double kExp10[] = {0.0,          0.0612070246, 0.1288512481, 0.2036096767,
                             0.2862305179, 0.3775406688, 0.4784539921, 0.5899804623,
                             0.7132362737, 0.8494550120, 1.0};
constexpr double kBend10Step1 = 0.0018432849;
constexpr double kBend10Step5 = 0.1125336812;

// A loading sequence as the static input stores it, and the steps through
// it as the analysis takes them: one parameter record kept from step to
// step, the unloading mode set to "in progress" after the step that starts
// it.
class LoadPlan {
 public:
  LoadSequence seq;
  int procedure = 5;
  int icurin = 1;
  int fem_print = 10;
  int heading = 0;
  int nvx = 0;
  int nstvar = 0;
  int maxipv = 7;
  float racupv = 1e-4F;
  int current_source = 0;
  int icuvar = 0;

  void group(int nstep, int maxit, float racu, std::vector<int> types) {
    seq.add_plain_group(nstep, maxit, racu, types);
  }

  // Parameters of steps 1..k, the last returned.
  LoadStepParameters run_to(int k, int* status = nullptr) {
    std::vector<std::int32_t> ints;
    std::vector<float> reals;
    load_block_words(seq, ints, reals);
    LoadStepParameters s;
    for (int i = 1; i <= k; ++i) {
      if (s.unloading == 2) s.unloading = 1;
      int ierr = 0;
      SOLPAR(procedure, i, icurin, nvx, 0, icuvar, maxipv, racupv, current_source, 0, nstvar, 0, 0,
             0, 0, 0, fem_print, heading, ints, reals, s, ipmuve, kPrint, ierr);
      if (status) *status = ierr;
      if (ierr != 0) break;
    }
    return s;
  }
  std::array<std::int32_t, 18> ipmuve{};
};

TEST(LoadSteps, FractionsOfEachLoadTypeFollowTheirClosedForms) {
  UnitCapture out(kPrint);
  LoadPlan plan;
  plan.group(10, 20, 1e-5F, {kLoadVolu, kLoadDisp, kLoadSfor, 5, 12, 13, 16, 11});
  struct Case {
    int step;
    double volu, linear, bend;
  };
  for (const Case c : {Case{1, kExp10[1], 0.1, kBend10Step1}, Case{5, kExp10[5], 0.5, kBend10Step5},
                       Case{10, 1.0, 1.0, 1.0}}) {
    SCOPED_TRACE(c.step);
    const LoadStepParameters s = plan.run_to(c.step);
    EXPECT_EQ(s.group, 1);
    EXPECT_EQ(s.step_in_group, c.step);
    EXPECT_NEAR(s.fraction[kLoadVolu], c.volu, 1e-9);
    for (const int t : {kLoadSfor, 5, 12, 13}) {
      EXPECT_EQ(s.active[static_cast<std::size_t>(t)], 1) << t;
      EXPECT_NEAR(s.fraction[static_cast<std::size_t>(t)], c.linear, 1e-12) << t;
    }
    EXPECT_NEAR(s.fraction[16], 0.1, 1e-12);  // winch: a tenth of the run per step
    EXPECT_NEAR(s.bending_factor, c.bend, 2e-6);
    EXPECT_EQ(s.first_step, c.step == 1 ? -1 : 0);
    EXPECT_EQ(s.dump, c.step == 10 ? 1 : 0);
    EXPECT_EQ(s.maxit, 20);
    EXPECT_NEAR(s.racu, 1e-5, 1e-12);
  }
}

// Each step moves the supports the step's fraction of their remaining way;
// the share of the whole way reached after step j is the measure of the
// procedure: j/N by equal increments (catenary start), EXPFAC(N, j) for the
// stressfree start, which starts gently.
TEST(LoadSteps, PrescribedDisplacementFractionsReachTheTargetAlongTheirRamp) {
  UnitCapture out(kPrint);
  for (const int procedure : {3, 5}) {
    SCOPED_TRACE(procedure);
    LoadPlan plan;
    plan.procedure = procedure;
    plan.group(1, 10, 1e-5F, {kLoadVolu});
    plan.group(10, 10, 1e-5F, {kLoadDisp});
    double reached = 0.0;
    for (int j = 1; j <= 10; ++j) {
      const LoadStepParameters s = plan.run_to(1 + j);
      ASSERT_EQ(s.active[kLoadDisp], 1);
      reached += s.fraction[kLoadDisp] * (1.0 - reached);
      const double expected = procedure == 5 ? kExp10[j] : j / 10.0;
      EXPECT_NEAR(reached, expected, 1e-9) << "after step " << j;
    }
    EXPECT_NEAR(reached, 1.0, 1e-12);
  }
}

TEST(LoadSteps, LaterGroupsKeepEarlierLoadsAndBendingStiffnessWaitsForItsGroup) {
  UnitCapture out(kPrint);
  LoadPlan plan;
  plan.group(3, 10, 1e-5F, {kLoadVolu, kLoadDisp});
  plan.group(10, 15, 1e-4F, {kLoadSfor, 11, 12});
  const LoadStepParameters g1 = plan.run_to(3);
  EXPECT_EQ(g1.group, 1);
  EXPECT_EQ(g1.dump, 1);
  EXPECT_EQ(g1.active[kLoadSfor], 0);
  EXPECT_NEAR(g1.bending_factor, kBend10Step1, 2e-6);

  const LoadStepParameters g2 = plan.run_to(4);
  EXPECT_EQ(g2.group, 2);
  EXPECT_EQ(g2.step_in_group, 1);
  EXPECT_EQ(g2.first_step, -1);
  EXPECT_EQ(g2.maxit, 15);
  EXPECT_NEAR(g2.fraction[kLoadVolu], 1.0, 0.0);  // applied in full since group 1
  EXPECT_EQ(g2.active[kLoadDisp], 0);             // the supports stay where group 1 put them
  EXPECT_EQ(g2.active[12], 1);
  EXPECT_NEAR(g2.fraction[kLoadSfor], 0.1, 1e-12);
  EXPECT_NEAR(g2.bending_factor, kBend10Step1, 2e-6);
  EXPECT_NEAR(plan.run_to(13).bending_factor, 1.0, 1e-7);
}

TEST(LoadSteps, PrintSwitchSelectsThePrintedSteps) {
  UnitCapture out(kPrint);
  LoadPlan plan;
  plan.group(3, 10, 1e-5F, {kLoadVolu});
  plan.group(4, 10, 1e-5F, {kLoadSfor});
  struct Case {
    int fem_print;
    std::vector<int> printed;
  };
  for (const Case& c : {Case{1, {7}}, Case{-5, {3, 7}}, Case{5, {3, 7}},
                        Case{10, {1, 2, 3, 4, 5, 6, 7}}, Case{3, {}}, Case{0, {}}}) {
    SCOPED_TRACE(c.fem_print);
    plan.fem_print = c.fem_print;
    std::vector<int> printed;
    for (int k = 1; k <= 7; ++k)
      if (plan.run_to(k).print == 1) printed.push_back(k);
    EXPECT_EQ(printed, c.printed);
  }
}

// A catenary start already carries the loads of group 1: its first group
// starts the unloading of the residual forces, with those loads in full.
// The gap the start leaves at prescribed nodes closes over the group like
// any prescribed displacement: 1/4 of the way in the first of four steps,
// half the way left in the third.
TEST(LoadSteps, CatenaryStartUnloadsResidualForcesOverGroupOne) {
  UnitCapture out(kPrint);
  LoadPlan plan;
  plan.procedure = 3;
  plan.group(4, 10, 1e-5F, {kLoadVolu, kLoadDisp, kLoadCurr});
  plan.group(2, 10, 1e-5F, {kLoadSfor});
  const LoadStepParameters first = plan.run_to(1);
  EXPECT_EQ(first.unloading, 2);
  EXPECT_NEAR(first.fraction[kLoadVolu], 1.0, 0.0);
  EXPECT_NEAR(first.fraction[kLoadCurr], 1.0, 0.0);
  EXPECT_NEAR(first.fraction[kLoadDisp], 0.25, 1e-12);
  EXPECT_NEAR(first.residual_fraction, 0.75, 1e-12);
  std::array<std::int32_t, 18> marked{};
  marked[kLoadVolu - 1] = marked[kLoadDisp - 1] = marked[kLoadCurr - 1] = 1;
  EXPECT_EQ(plan.ipmuve, marked);
  const LoadStepParameters third = plan.run_to(3);
  EXPECT_EQ(third.unloading, 1);
  EXPECT_NEAR(third.residual_fraction, 0.25, 1e-12);
  EXPECT_NEAR(third.fraction[kLoadVolu], 1.0, 0.0);
  EXPECT_NEAR(third.fraction[kLoadDisp], 0.5, 1e-12);
  const LoadStepParameters next = plan.run_to(5);
  EXPECT_EQ(next.unloading, 0);
  EXPECT_NEAR(next.residual_fraction, 0.0, 0.0);
}

// A group that starts with a boundary change unloads the residual forces
// of the loads of the earlier groups over its steps.
TEST(LoadSteps, BoundaryChangeGroupUnloadsTheEarlierLoads) {
  UnitCapture out(kPrint);
  LoadPlan plan;
  plan.group(2, 10, 1e-5F, {kLoadVolu});
  plan.group(3, 10, 1e-5F, {kLoadSfor});
  plan.seq.boundary[1] = 1;
  const LoadStepParameters change = plan.run_to(3);
  EXPECT_EQ(change.boundary_change, 1);
  EXPECT_EQ(change.unloading, 2);
  EXPECT_NEAR(change.residual_fraction, 2.0 / 3.0, 1e-12);
  std::array<std::int32_t, 18> marked{};
  marked[kLoadVolu - 1] = 1;
  EXPECT_EQ(plan.ipmuve, marked);
  const LoadStepParameters next = plan.run_to(4);
  EXPECT_EQ(next.boundary_change, 0);
  EXPECT_EQ(next.unloading, 1);
  EXPECT_NEAR(next.residual_fraction, 1.0 / 3.0, 1e-12);
  EXPECT_EQ(plan.run_to(2).boundary_change, 0);
}

TEST(LoadSteps, VariationStepsFollowTheLoadGroups) {
  UnitCapture out(kPrint);
  LoadPlan plan;
  plan.group(2, 10, 1e-5F, {kLoadVolu, kLoadCurr});
  plan.nvx = plan.nstvar = 3;
  const LoadStepParameters s = plan.run_to(3);
  EXPECT_EQ(s.group, kLoadTypes + 1);  // NLGDEF + 1
  EXPECT_EQ(s.step_in_group, 1);
  EXPECT_EQ(s.first_step, -1);
  EXPECT_EQ(s.variation, 1);
  EXPECT_EQ(s.maxit, 7);
  EXPECT_NEAR(s.racu, 1e-4, 1e-10);
  EXPECT_EQ(s.active[kLoadCurr], 1);
  EXPECT_EQ(s.dump, 0);
  EXPECT_EQ(plan.run_to(5).dump, 1);
  EXPECT_EQ(plan.run_to(5).step_in_group, 3);
}

TEST(LoadSteps, CurrentVariationNeedsTheCurrentOnTheInputFile) {
  UnitCapture out(kPrint);
  LoadPlan plan;
  plan.group(1, 10, 1e-5F, {kLoadVolu});
  plan.nvx = plan.nstvar = 1;
  plan.icuvar = 1;
  plan.current_source = 1;
  int status = 0;
  plan.run_to(2, &status);
  EXPECT_EQ(status, -1);
  const std::vector<std::string> lines = out.lines();
  const std::vector<std::string> expected = {
      "",
      "",
      "   *** ERROR  ***",
      "   Parameter variation can not be performed unless ",
      "   the current is specified on the KAVRIN input file.",
      "   It can NOT be specified on a separate SELVIK file.",
      "   Please edit the input for KAVRIN and rerun."};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), expected);
}

TEST(LoadSteps, GroupHeadingAndMissingCurrentWarning) {
  UnitCapture out(kPrint);
  UnitCapture term(kTerminal);
  LoadPlan plan;
  plan.heading = 1;
  plan.icurin = 0;
  plan.group(2, 12, 1e-5F, {kLoadVolu, kLoadCurr});
  const LoadStepParameters s = plan.run_to(1);
  EXPECT_EQ(s.active[kLoadCurr], 0);
  const std::string pad(45 - 14, ' ');
  const std::vector<std::string> expected = {
      "",
      "",
      "    -----------------------------------------------------",
      "    - Start incremental loading, Load group number :  1 -",
      "    -----------------------------------------------------",
      "    Number of load steps..........:    2",
      "    Maximum number of iterations..:   12",
      "    Displacement norm ............: 0.1000E-04",
      "    Application of................: Volume forces" + std::string(45 - 13, ' '),
      "                                    Current forces" + pad,
      "",
      "",
      "*** WARNING from SOLPAR step      1 ***",
      "    No current specified - current loads will not be calculated",
      ""};
  EXPECT_EQ(out.lines(), expected);
  const std::vector<std::string> terminal = {
      " Load group.     1,     2 steps: Volume forces" + std::string(45 - 13, ' '),
      std::string(33, ' ') + "Current forces" + pad};
  EXPECT_EQ(term.lines(), terminal);
}

// Nodes, dofs and constraint equations of a small model: every node has
// `dofs` degrees of freedom numbered in node order, each prescribed dof has
// its own equation whose constant lies at the same position of COEFF.
struct SupportModel {
  int nnod;
  std::vector<std::int32_t> inodst, madof, meqn, mpmceq, nodpre;
  std::vector<double> coobnd, coodef, coeff, tskew, troskw, tskref, vescos, rwinch;
  std::vector<std::int32_t> iaskew, iroskw, iskref, iwinch;

  explicit SupportModel(int n) : nnod(n) {
    inodst.assign(10 * n, 0);
    coobnd.assign(12 * n, 0.0);
    coodef.assign(3 * n, 0.0);
    iaskew.assign(n, 0);
    iroskw.assign(n, 0);
    iskref.assign(3 * n, 0);
    tskew.assign(9 * n, 0.0);
    tskref.assign(9 * n, 0.0);
  }
  // Node n (1-based): status, master, super node, dof codes (1 prescribed).
  void node(int n, int status, int master, int super, std::vector<int> codes) {
    auto w = inodst.begin() + 10 * (n - 1);
    w[0] = status;
    w[1] = master;
    w[2] = super;
    w[3] = static_cast<int>(codes.size());
    for (std::size_t k = 0; k < codes.size(); ++k) w[4 + static_cast<long>(k)] = codes[k];
    if (status != 4) nodpre.push_back(n);
  }
  void number() {
    madof.assign(nnod + 1, 1);
    meqn.clear();
    mpmceq.clear();
    for (int n = 1; n <= nnod; ++n) {
      const int dofs = inodst[static_cast<std::size_t>(10 * (n - 1) + 3)];
      madof[static_cast<std::size_t>(n)] = madof[static_cast<std::size_t>(n - 1)] + dofs;
      for (int k = 1; k <= dofs; ++k) {
        if (inodst[static_cast<std::size_t>(10 * (n - 1) + 3 + k)] != 0) {
          mpmceq.push_back(static_cast<std::int32_t>(mpmceq.size()) + 1);
          meqn.push_back(-static_cast<std::int32_t>(mpmceq.size()));
        } else {
          meqn.push_back(0);
        }
      }
    }
    coeff.assign(mpmceq.size(), 0.0);
  }
  // The prescribed value of dof k of node n.
  double value(int n, int k) const {
    const int e = -meqn[static_cast<std::size_t>(madof[static_cast<std::size_t>(n - 1)] + k - 2)];
    return e > 0 ? coeff[static_cast<std::size_t>(mpmceq[static_cast<std::size_t>(e - 1)] - 1)]
                 : 0.0;
  }
  void step(double f) {
    PREINC(nnod, static_cast<int>(coeff.size()), static_cast<int>(nodpre.size()), mpmceq, madof,
           meqn, inodst, nodpre, coobnd, iaskew, iroskw, iskref, tskew, troskw, tskref, vescos,
           coodef, f, static_cast<int>(iwinch.size() / 24), iwinch, rwinch, coeff);
  }
};

TEST(PrescribedIncrements, SupportsReachTheirTargetsByTheLastStep) {
  SupportModel m(2);
  m.node(1, 1, 0, 1, {1, 1, 1, 1, 1, 1});
  m.node(2, 4, 0, 0, {0, 0, 0, 0, 0, 0});
  m.number();
  const double target[6] = {10.0, -4.0, 2.0, 0.1, -0.05, 0.3};
  for (int k = 0; k < 6; ++k) m.coobnd[static_cast<std::size_t>(6 + k)] = target[k];
  // Two steps of a group: half the way, then the rest.
  double moved[3] = {0.0, 0.0, 0.0};
  for (const double f : {0.5, 1.0}) {
    m.step(f);
    for (int k = 1; k <= 3; ++k) moved[k - 1] += m.value(1, k);
  }
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(moved[k], target[k], 1e-12);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(m.coobnd[static_cast<std::size_t>(k)], target[k], 1e-12);
  // At the target a further step prescribes nothing.
  m.step(1.0);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(m.value(1, k), 0.0, 1e-12) << k;
}

TEST(PrescribedIncrements, RotationFromRestGivesTheTargetAngles) {
  SupportModel m(1);
  m.node(1, 1, 0, 1, {1, 1, 1, 1, 1, 1});
  m.number();
  const double target[3] = {0.2, -0.1, 0.4};
  for (int k = 0; k < 3; ++k) m.coobnd[static_cast<std::size_t>(9 + k)] = target[k];
  m.step(1.0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.value(1, 4 + k), target[k], 1e-12);
}

// A node tied to a supported master turns about it: a lever arm of 1 along
// x under a quarter turn about z ends along y.
TEST(PrescribedIncrements, DependentNodesFollowTheirMasterRigidly) {
  struct Case {
    const char* what;
    std::vector<int> master_codes;
    double expect_x, expect_y;
  };
  const double q = std::numbers::pi / 2.0;
  for (const Case& c : {Case{"six-dof master", {1, 1, 1, 1, 1, 1}, 5.0 - 1.0, 1.0},
                        Case{"three-dof master", {1, 1, 1}, 5.0, 0.0}}) {
    SCOPED_TRACE(c.what);
    SupportModel m(2);
    m.node(1, 1, 0, 1, c.master_codes);
    m.node(2, 3, 1, 0, {1, 1, 1});
    m.number();
    m.coobnd[6] = 5.0;  // target x of the master
    if (c.master_codes.size() == 6) m.coobnd[11] = q;
    m.coodef = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    m.step(1.0);
    EXPECT_NEAR(m.value(2, 1), c.expect_x, 1e-12);
    EXPECT_NEAR(m.value(2, 2), c.expect_y, 1e-12);
    EXPECT_NEAR(m.value(2, 3), 0.0, 1e-12);
  }
}

TEST(PrescribedIncrements, DependentDofFreeAtTheMasterGetsNothing) {
  SupportModel m(2);
  m.node(1, 1, 0, 1, {1, 0, 1});
  m.node(2, 3, 1, 0, {1, 1, 1});
  m.number();
  m.coobnd[6] = 2.0;
  m.coobnd[7] = 3.0;  // no prescribed y at the master
  m.coobnd[8] = 4.0;
  m.step(1.0);
  EXPECT_NEAR(m.value(2, 1), 2.0, 1e-12);
  EXPECT_NEAR(m.value(2, 2), 0.0, 0.0);
  EXPECT_NEAR(m.value(2, 3), 4.0, 1e-12);
}

TEST(PrescribedIncrements, WinchesTakeTheNewPositionOfTheirNode) {
  SupportModel m(1);
  m.node(1, 1, 0, 1, {1, 1, 1, 1, 1, 1});
  m.number();
  m.coobnd[6] = 1.0;
  m.coobnd[7] = 2.0;
  m.coobnd[8] = 3.0;
  m.coobnd[11] = std::numbers::pi / 2.0;
  m.iwinch.assign(24, 0);
  m.iwinch[6] = 1;   // on a vessel
  m.iwinch[12] = 1;  // winch node
  m.rwinch.assign(66, 0.0);
  for (int k : {0, 4, 8}) m.rwinch[static_cast<std::size_t>(22 + k)] = 1.0;  // W = I
  m.step(1.0);
  EXPECT_NEAR(m.rwinch[1], 1.0, 1e-12);
  EXPECT_NEAR(m.rwinch[2], 2.0, 1e-12);
  EXPECT_NEAR(m.rwinch[3], 3.0, 1e-12);
  // W R^T for a quarter turn about z: by columns (0, -1, 0), (1, 0, 0), (0, 0, 1).
  const double w[9] = {0.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
  for (int k = 0; k < 9; ++k)
    EXPECT_NEAR(m.rwinch[static_cast<std::size_t>(22 + k)], w[k], 1e-12) << k;
}

// Rotation about z by a (radians), by columns.
std::array<double, 9> rz(double a) {
  return {std::cos(a), std::sin(a), 0.0, -std::sin(a), std::cos(a), 0.0, 0.0, 0.0, 1.0};
}

TEST(VesselSkewSystems, SkewMatricesFollowReferenceAndVesselAsMarked) {
  struct Case {
    int r1, r3;
    double angle;  // of the resulting TSKEW about z, degrees
  };
  const double deg = std::numbers::pi / 180.0;
  for (const Case& c : {Case{1, 1, 90.0}, Case{1, 0, 30.0}, Case{0, 1, 60.0}, Case{0, 0, 10.0}}) {
    SCOPED_TRACE(testing::Message() << c.r1 << " " << c.r3);
    std::vector<std::int32_t> inodst(20, 0), iaskew = {1, 0}, iskref = {c.r1, 0, c.r3, 0, 0, 0};
    inodst[0] = 1;
    inodst[10] = 3;
    inodst[11] = 1;  // node 2 depends on node 1
    std::vector<double> tskew(18, 0.0), tskref(18, 0.0);
    const auto start = rz(10.0 * deg);
    std::copy(start.begin(), start.end(), tskew.begin());
    const auto ref = rz(30.0 * deg);
    std::copy(ref.begin(), ref.end(), tskref.begin());
    const auto ves = rz(60.0 * deg);
    const std::vector<double> vescos(ves.begin(), ves.end());
    SKWVES(2, 1, tskew, iaskew, vescos, iskref, tskref, inodst);
    const auto want = rz(c.angle * deg);
    for (int k = 0; k < 9; ++k) {
      EXPECT_NEAR(tskew[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], 1e-12);
      EXPECT_NEAR(tskew[static_cast<std::size_t>(9 + k)], want[static_cast<std::size_t>(k)], 1e-12);
    }
  }
}

}  // namespace
}  // namespace tendra::load_steps_test
