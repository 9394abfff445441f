// DYFORC: a one-element right-hand side against the hand calculation,
// mirrored loads of a crossing element with its ends swapped, the water
// kinematics against the environment's regular wave at the chosen positions
// and under the ramp, loads turned to a node's skew axes, a bar widened to
// six-dof nodes, and the refused inputs (velocity out of range, connector
// without an element) with their whole report lines.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"
#include "environment/waves/regular_waves.h"
#include "fem/kernels/line_tools.h"
#include "fem/linear_step_loads.h"

namespace tendra::linear_step_load_vector_test {
namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;
constexpr int kOut = 66;

// Two three-dof nodes and one element (bar, or connector body 1).
struct OneElement {
  I mpar = I(50, 0), madof{1, 4, 7}, meqn{1, 2, 3, 4, 5, 6}, mpmnpc{1, 3}, mnpc{1, 2}, mpmceq{1},
    mceq{}, ieq{1, 4, 7}, iprop{1}, prop{1, 1, 1, 0, 0, 1}, bodyrow{1, 1, 1}, attach{0, 0},
    ipair{0, 3};
  V tceq{}, eldat{4.0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, xstat{0, 0, -10, 4, 0, -10},
      xcur = xstat, u = V(6, 0.0), v = V(6, 0.0), a = V(6, 0.0), vw = V(6, 0.0), aw = V(6, 0.0),
      eta = V(2, 0.0), vc{0.5, 0, 0, 0.5, 0, 0}, k{1, 2, 3, 4, 5, 6}, xm{10, 20, 30, 40, 50, 60},
      damp = V(144, 0.0), emom = V(6, 0.0), s = V(6, 0.0), coef = V(12, 0.0);
  std::vector<float> hyd = std::vector<float>(26, 0.0f), bodyrec = std::vector<float>(21, 0.0f);
  std::vector<ElementSubmergence> own = std::vector<ElementSubmergence>(1);
  DyforcInput in;
  V vrel = V(6, 0.0), h = V(6, 0.0), g = V(6, 0.0), e = V(6, 0.0);

  OneElement() {
    mpar[1] = 1;
    mpar[10] = 6;
    in.gravity = 1, in.surface = 1, in.position = 1, in.wave = 0, in.effective = 1;
    in.damp_a = 1, in.dof_control = 3, in.nel = 1, in.nnode = 2, in.time = 12.5, in.step = 7;
    in.g = 8.0f, in.rho = 1000.0f, in.s = 0.5f;
    hyd[3] = 0.001f;  // area: rho A = 1
    hyd[21] = 6.0f;   // weight
    hyd[22] = 4.0f;   // buoyancy
    // The element's coefficient block, from position 3.
    coef[3] = coef[4] = 2.0;   // quadratic drag, normal
    coef[9] = coef[10] = 3.0;  // added mass, normal
    for (int i = 0; i < 6; ++i) damp[i + 6 * i] = 0.1 * (i + 1);
  }
  int run(int unit = 0) {
    in.IEQ = ieq, in.IPROP = iprop, in.PROP = prop, in.BODYROW = bodyrow, in.ATTACH = attach;
    in.tab = {tceq, mpar, madof, meqn, mpmnpc, mnpc, mpmceq, mceq};
    in.HYD = hyd, in.BODYREC = bodyrec, in.ELDAT = eldat, in.XSTAT = xstat, in.XCUR = xcur;
    in.IPAIR = ipair, in.COEF = coef;
    in.U = u, in.V = v, in.A = a, in.VW = vw, in.AW = aw, in.ETA = eta, in.VC = vc, in.K = k;
    in.XM = xm, in.DAMP = damp, in.EMOM = emom, in.own = own, in.S = s;
    int ierr = 3;
    DYFORC(in, vrel, h, g, e, unit, ierr);
    return ierr;
  }
};

TEST(Dyforc, OneElementRightHandSideIsTheHandCalculation) {
  OneElement m;
  m.v = {0, 0.3, 0, 0, 0, -0.4};  // structure velocities
  m.u = {0.01, 0, 0, 0, 0.02, 0};
  m.a = {0, 0, 0.1, 0, 0, 0};
  m.s = {0, 0, -1, 0, 0, -1};
  // Linear drag across the element in its block; the segment record's
  // words 24-26 (a line's reference axis) are no drag.
  m.coef[6] = m.coef[7] = 0.75;
  m.hyd[23] = m.hyd[24] = m.hyd[25] = 1.0f;
  ASSERT_EQ(m.run(), 0);
  EXPECT_EQ(m.vrel, (V{0.5, -0.3, 0, 0.5, 0, 0.4}));
  // Weight and buoyancy: (b - w) L / 2 on each vertical, minus the static part.
  EXPECT_EQ(m.g, (V{0, 0, -4 + 1, 0, 0, -4 + 1}));
  // Morison (no water acceleration): quadratic and linear drag, cross-flow,
  // unscaled, L/2 each.
  const double h1y = (2.0 * 0.3 + 0.75) * -0.3 * 2.0, h2z = (2.0 * 0.4 + 0.75) * 0.4 * 2.0;
  const V want_h{0, h1y, -3, 0, 0, h2z - 3};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(m.h[i], want_h[i], 1e-15) << i;
  // Effective load: M (k2 u + k3 v + k4 a) + C (k1 u + k5 v + k6 a), lumped M.
  for (int i = 0; i < 6; ++i) {
    const double mass = m.xm[i] * (2 * m.u[i] + 3 * m.v[i] + 4 * m.a[i]);
    const double damping = 0.1 * (i + 1) * (1 * m.u[i] + 5 * m.v[i] + 6 * m.a[i]);
    EXPECT_NEAR(m.e[i], mass + damping, 1e-14) << i;
  }
}

TEST(Dyforc, TheEffectiveLoadTakesItsOwnVelocityWhenGiven) {
  // The flow sees the structure velocity V, the effective load of the mass
  // and damping the velocity VE (the start of a step whose V is predicted).
  OneElement m;
  m.v = {0, 0.3, 0, 0, 0, -0.4};
  const V ve = {0.1, 0, 0.2, 0, 0.5, 0};
  m.in.VE = ve;
  ASSERT_EQ(m.run(), 0);
  EXPECT_EQ(m.vrel, (V{0.5, -0.3, 0, 0.5, 0, 0.4}));
  for (int i = 0; i < 6; ++i) {
    const double want = m.xm[i] * 3 * ve[i] + 0.1 * (i + 1) * 5 * ve[i];
    EXPECT_NEAR(m.e[i], want, 1e-14) << i;
  }
}

TEST(Dyforc, SwappingTheEndsOfACrossingElementMirrorsItsLoads) {
  V h[2], g[2];
  for (const bool swapped : {false, true}) {
    OneElement m;
    m.in.surface = 2;  // against the wave elevation of the nodes
    m.xcur = {0, 0, swapped ? 2.0 : -2.0, 0, 0, swapped ? -2.0 : 2.0};
    m.eldat = swapped ? V{4.0, 0, 1, 0, 0, 0, -1, -1, 0, 0} : V{4.0, 0, 1, 0, 0, 0, 1, 1, 0, 0};
    m.vc = {0.5, 0.2, 0, 0.5, 0.2, 0};
    m.in.effective = 0;
    ASSERT_EQ(m.run(), 0);
    h[swapped] = m.h;
    g[swapped] = m.g;
    EXPECT_EQ(m.own[0].sub.state, swapped ? -1 : 1);
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(h[0][k], h[1][3 + k], 1e-14);
    EXPECT_NEAR(h[0][3 + k], h[1][k], 1e-14);
    EXPECT_NEAR(g[0][k], g[1][3 + k], 1e-14);
  }
  EXPECT_DOUBLE_EQ(g[0][2], (4.0 - 6.0) * 2);  // the wet lower half
  EXPECT_DOUBLE_EQ(g[0][5], -6.0 * 2);         // the dry upper half
}

Lines error_block(int label, int ierr) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - DYFORC - ***",
          "   *** AT OR NEAR LABEL" + fmt_i(label, 5) + ", IERR =" + fmt_i(ierr, 5) + "   ***", ""};
}

TEST(Dyforc, RefusedInputsReportTheirLines) {
  {
    OneElement m;
    m.vc[4] = 1e12;  // exactly the limit of installation value 38
    UnitCapture out(kOut);
    EXPECT_EQ(m.run(kOut), -1);
    Lines want = error_block(7100, -1);
    const Lines dump{"DETECTED FOR ELEMENT   1",
                     "AT TIME STEP NO     7 TIME     12.50 SEC",
                     "VELOCITIES AND/OR ACCELERATIONS OUT OF RANGE",
                     "",
                     "RELATIVE VELOCITIES  NODE 1  0.50E+00 0.00E+00 0.00E+00",
                     "                     NODE 2  0.50E+00 0.10E+13 0.00E+00",
                     "STRUCTURE VELOCITIES NODE 1  0.00E+00 0.00E+00 0.00E+00",
                     "                     NODE 2  0.00E+00 0.00E+00 0.00E+00",
                     "WATER PARTICLE VEL.  NODE 1  0.00E+00 0.00E+00 0.00E+00",
                     "                     NODE 2  0.00E+00 0.00E+00 0.00E+00",
                     "WATER PARTICLE ACC.  NODE 1  0.00E+00 0.00E+00 0.00E+00",
                     "                     NODE 2  0.00E+00 0.00E+00 0.00E+00"};
    want.insert(want.end(), dump.begin(), dump.end());
    EXPECT_EQ(out.lines(), want);
  }
  {
    OneElement m;
    m.iprop = {-1};
    m.bodyrow = {1, 1, 4};  // connector number 4
    m.attach = I(8, 0);
    UnitCapture out(kOut);
    EXPECT_EQ(m.run(kOut), -5);
    Lines want = error_block(7025, -5);
    want.push_back("DETECTED FOR ELEMENT   1");
    want.push_back("NO BEAM CONNECTED TO CONNECTOR NO   4");
    EXPECT_EQ(out.lines(), want);
  }
}

// An Airy wave of period 8 s, amplitude 1.5 and direction 0.3 in 100 m.
struct Airy {
  std::vector<float> par = std::vector<float>(32, 0.0f);
  I ctrl = I(12, 0);
  Airy() {
    const double omega = 2 * std::numbers::pi / 8.0, beta = 0.3;
    double k = omega * omega / 9.81;
    for (int i = 0; i < 50; ++i) k = omega * omega / (9.81 * std::tanh(k * 100.0));
    par[0] = 8.0f, par[1] = static_cast<float>(omega), par[2] = 1.5f, par[3] = 0.3f;
    par[4] = static_cast<float>(k);
    par[30] = static_cast<float>(std::cos(beta)), par[31] = static_cast<float>(std::sin(beta));
    ctrl[5] = 1;
    ctrl[6] = 1;
  }
};

TEST(Dyforc, WaterKinematicsAtTheChosenPositionsUnderTheRamp) {
  const Airy wave;
  const V xstat{0, 0, -10, 4, 0, -10}, xcur{7, 3, -9, 11, 3, -9};
  struct Case {
    const char* name;
    int wave, position, ramp_steps, step;
    bool at_current;  // else at the static positions; no wave for option 3
  };
  const Case cases[] = {
      {"static positions", 1, 1, 0, 5, false},
      {"current positions", 1, 2, 0, 5, true},
      {"no call for position 3", 1, 3, 0, 5, false},
      {"ramped", 1, 2, 10, 3, true},
      {"ramp over", 1, 2, 10, 10, true},
      {"caller's kinematics, ramped", 2, 2, 10, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneElement m;
    m.xstat = xstat, m.xcur = xcur;
    m.in.wave = c.wave, m.in.position = c.position, m.in.surface = 1;
    m.in.ramp_steps = c.ramp_steps, m.in.step = c.step, m.in.time = 2.6, m.in.depth = 100.0f;
    m.in.WCTRL = wave.ctrl, m.in.WPAR = wave.par;
    m.v = {0.1, 0.2, 0.3, -0.1, -0.2, -0.3};
    const V given_vw{0.3, 0.1, -0.2, 0.4, 0.0, 0.5}, given_aw{1, 2, 3, 4, 5, 6};
    if (c.wave == 2) m.vw = given_vw, m.aw = given_aw, m.eta = {0.25, -0.5};
    ASSERT_EQ(m.run(), 0);
    V vw(6, 0.0), aw(6, 0.0), eta(2, 0.0);
    if (c.wave == 2) {
      vw = given_vw, aw = given_aw, eta = {0.25, -0.5};
    } else if (c.position <= 2) {
      int ierr = 0;
      REGWAV(c.at_current ? xcur : xstat, 2.6, wave.ctrl, wave.par, vw, aw, eta, 100.0f, 2, 0,
             ierr);
      ASSERT_EQ(ierr, 0);
      ASSERT_GT(std::abs(vw[0]), 0.1);
    }
    const double r = c.step < c.ramp_steps ? RAMPFA(c.ramp_steps, c.step, 4) : 1.0;
    if (c.ramp_steps > c.step) {
      EXPECT_GT(r, 0.0);
      EXPECT_LT(r, 1.0);
    }
    for (int i = 0; i < 6; ++i) {
      EXPECT_DOUBLE_EQ(m.vw[i], r * vw[i]) << i;
      EXPECT_DOUBLE_EQ(m.aw[i], r * aw[i]) << i;
      EXPECT_DOUBLE_EQ(m.vrel[i], m.vw[i] + m.vc[i] - m.v[i]) << i;
    }
    for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(m.eta[i], r * eta[i]) << i;
  }
}

TEST(Dyforc, SkewAxesTurnTheLoadsOfTheirNode) {
  OneElement plain, skew;
  for (OneElement* m : {&plain, &skew}) {
    m->v = {0, 0.3, 0, 0, 0, -0.4};
    m->u = {0.01, 0, 0, 0, 0.02, 0};
    m->a = {0, 0, 0.1, 0, 0, 0.2};
  }
  const double c = std::cos(0.6), s = std::sin(0.6);
  const V axes{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, c, s, 0, -s, c};  // node 2 about x
  const I mark{0, 1};
  skew.in.nskew = 1, skew.in.MARK = mark, skew.in.AXES = axes;
  ASSERT_EQ(plain.run(), 0);
  ASSERT_EQ(skew.run(), 0);
  for (const auto& [name, got, want] :
       {std::tuple{"H", &skew.h, &plain.h}, std::tuple{"G", &skew.g, &plain.g},
        std::tuple{"E", &skew.e, &plain.e}}) {
    SCOPED_TRACE(name);
    for (int k = 0; k < 3; ++k) EXPECT_EQ((*got)[k], (*want)[k]);
    // Node 2 in its own axes: R times the load, R by columns.
    const double* w = want->data() + 3;
    for (int i = 0; i < 3; ++i) {
      const double turned = axes[9 + i] * w[0] + axes[12 + i] * w[1] + axes[15 + i] * w[2];
      EXPECT_NEAR((*got)[3 + i], turned, 1e-14) << i;
    }
    EXPECT_GT(std::abs((*got)[4] - (*want)[4]), 0.1);
  }
}

TEST(Dyforc, BarOnSixDofNodesIsWidenedToTheirEquations) {
  OneElement plain;
  plain.v = {0, 0.3, 0, 0, 0, -0.4};
  plain.u = {0.01, 0, 0, 0, 0.02, 0};
  plain.a = {0, 0, 0.1, 0, 0, 0.2};
  ASSERT_EQ(plain.run(), 0);
  for (const auto& [d1, d2] : {std::pair{6, 3}, std::pair{3, 6}, std::pair{6, 6}}) {
    SCOPED_TRACE(std::to_string(d1) + " and " + std::to_string(d2) + " dofs");
    OneElement m;
    const int neq = d1 + d2;
    m.in.dof_control = 12;
    m.mpar[10] = neq;
    m.madof = {1, 1 + d1, 1 + neq};
    m.ieq = m.madof;
    m.meqn.resize(neq);
    for (int i = 0; i < neq; ++i) m.meqn[i] = i + 1;
    // The states at the translations; the rotations must not be read.
    auto widen = [&](const V& v3, double rot) {
      V w(neq, rot);
      for (int k = 0; k < 3; ++k) w[k] = v3[k], w[d1 + k] = v3[3 + k];
      return w;
    };
    m.u = widen(plain.u, 5.0), m.v = widen(plain.v, 7.0), m.a = widen(plain.a, 9.0);
    m.s = V(neq, 0.0);
    m.h = m.g = m.e = V(neq, 0.0);
    m.damp = V(144, 0.0);
    for (int i = 0; i < 6; ++i) m.damp[i + 6 * i] = 0.1 * (i + 1);
    ASSERT_EQ(m.run(), 0);
    const V h = widen(plain.h, 0.0), g = widen(plain.g, 0.0), e = widen(plain.e, 0.0);
    for (int i = 0; i < neq; ++i) {
      EXPECT_NEAR(m.h[i], h[i], 1e-15) << i;
      EXPECT_NEAR(m.g[i], g[i], 1e-15) << i;
      EXPECT_NEAR(m.e[i], e[i], 1e-14) << i;
    }
  }
}

}  // namespace
}  // namespace tendra::linear_step_load_vector_test
