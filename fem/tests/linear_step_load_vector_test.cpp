// DYFORC: a one-element right-hand side against the hand calculation,
// mirrored loads of a crossing element with its ends swapped, and the
// refused inputs (velocity out of range, connector without an element) with
// their whole report lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"
#include "fem/linear_step_loads.h"

namespace tendra {
namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;
constexpr int kOut = 66;

// Two three-dof nodes and one element (bar, or connector body 1).
struct OneElement {
  I mpar = I(50, 0), madof{1, 4, 7}, meqn{1, 2, 3, 4, 5, 6}, mpmnpc{1, 3}, mnpc{1, 2}, mpmceq{1},
    mceq{}, ieq{1, 4, 7}, iprop{1}, prop{1, 1, 1, 0, 0, 1}, bodyrow{1, 1, 1}, attach{0, 0};
  V tceq{}, eldat{4.0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, xstat{0, 0, -10, 4, 0, -10},
      xcur = xstat, u = V(6, 0.0), v = V(6, 0.0), a = V(6, 0.0), vw = V(6, 0.0), aw = V(6, 0.0),
      eta = V(2, 0.0), vc{0.5, 0, 0, 0.5, 0, 0}, k{1, 2, 3, 4, 5, 6}, xm{10, 20, 30, 40, 50, 60},
      damp = V(144, 0.0), emom = V(6, 0.0), s = V(6, 0.0);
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
    hyd[3] = 0.001f;           // area: rho A = 1
    hyd[7] = hyd[8] = 2.0f;    // quadratic drag, normal
    hyd[11] = hyd[12] = 3.0f;  // added mass, normal
    hyd[21] = 6.0f;            // weight
    hyd[22] = 4.0f;            // buoyancy
    for (int i = 0; i < 6; ++i) damp[i + 6 * i] = 0.1 * (i + 1);
  }
  int run(int unit = 0) {
    in.IEQ = ieq, in.IPROP = iprop, in.PROP = prop, in.BODYROW = bodyrow, in.ATTACH = attach;
    in.tab = {tceq, mpar, madof, meqn, mpmnpc, mnpc, mpmceq, mceq};
    in.HYD = hyd, in.BODYREC = bodyrec, in.ELDAT = eldat, in.XSTAT = xstat, in.XCUR = xcur;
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
  ASSERT_EQ(m.run(), 0);
  EXPECT_EQ(m.vrel, (V{0.5, -0.3, 0, 0.5, 0, 0.4}));
  // Weight and buoyancy: (b - w) L / 2 on each vertical, minus the static part.
  EXPECT_EQ(m.g, (V{0, 0, -4 + 1, 0, 0, -4 + 1}));
  // Morison (no water acceleration): drag only, cross-flow, unscaled, L/2 each.
  const double h1y = 2.0 * 0.3 * -0.3 * 2.0, h2z = 2.0 * 0.4 * 0.4 * 2.0;
  const V want_h{0, h1y, -3, 0, 0, h2z - 3};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(m.h[i], want_h[i], 1e-15) << i;
  // Effective load: M (k2 u + k3 v + k4 a) + C (k1 u + k5 v + k6 a), lumped M.
  for (int i = 0; i < 6; ++i) {
    const double mass = m.xm[i] * (2 * m.u[i] + 3 * m.v[i] + 4 * m.a[i]);
    const double damping = 0.1 * (i + 1) * (1 * m.u[i] + 5 * m.v[i] + 6 * m.a[i]);
    EXPECT_NEAR(m.e[i], mass + damping, 1e-14) << i;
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

}  // namespace
}  // namespace tendra
