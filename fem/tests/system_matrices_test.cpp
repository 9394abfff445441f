// SYSMAT: refused inputs with their report lines, mirrored loads of a
// crossing element with its ends swapped, the element's own last
// submergence, the stiffness-only and flex-joint paths, and an assembled
// beam line against Euler-Bernoulli frequencies (LAPACK) with Rayleigh modal
// damping.
#include "fem/system_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"
#include "fem/tests/sysmat_element.h"
#include "linalg/tests/lapack_oracle.h"

namespace tendra::system_matrices_test {
namespace {

using V = std::vector<double>;
using Lines = std::vector<std::string>;
constexpr int kOut = 64;

// One element's data with room for every routine; fields set per test.
using Element = test::SysmatElement;

Lines error_block(const std::string& name, int label, int ierr) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
          "   *** AT OR NEAR LABEL" + fmt_i(label, 5) + ", IERR =" + fmt_i(ierr, 5) + "   ***", ""};
}

TEST(Sysmat, RefusedInputsReportTheirLines) {
  {
    Element e;
    e.ident[1] = 7;
    e.ctx.ndof = 12;
    UnitCapture out(kOut);
    EXPECT_EQ(e.run(kOut), -1);
    EXPECT_EQ(e.calls, 0);
    EXPECT_EQ(out.lines(), error_block("SYSMAT", 1000, -1));
  }
  {
    Element e;
    e.icomp[12] = kCrs5;
    e.ifoctl[kFoLcons - 1] = 0;
    UnitCapture out(kOut);
    EXPECT_EQ(e.run(kOut), -1);
    Lines want = error_block("SYSMAT", 3000, -1);
    want.push_back("");
    want.push_back("LCONS = 1 REQUIRED WHEN CRS3,CRS4 OR CRS5 ARE USED");
    EXPECT_EQ(out.lines(), want);
  }
  {
    // A CRS5 element without its tabulated section: refused, not read.
    Element e;
    e.icomp[12] = kCrs5;
    e.ifoctl[kFoLcons - 1] = 1;
    UnitCapture out(kOut);
    EXPECT_EQ(e.run(kOut), -1);
    Lines want = error_block("SYSMAT", 3000, -1);
    want.push_back("");
    want.push_back("CRS5 CROSS SECTION TABLES MISSING OR INCOMPLETE");
    EXPECT_EQ(out.lines(), want);
  }
}

// A vertical bar crossing the surface at its mid-height, lower half wet.
Element crossing_bar(bool swapped) {
  Element e;
  e.ifoctl[kFoGravityLoad - 1] = 1;
  e.ifoctl[kFoHydroLoad - 1] = 1;
  e.ifoctl[kFoSubmergenceSource - 1] = 1;
  e.ifoctl[kFoSubmergenceMode - 1] = 1;
  e.elrec[0] = 4.0;
  e.hyd[21] = 3.0f;             // weight
  e.hyd[22] = 5.0f;             // buoyancy
  e.coef[7] = e.coef[8] = 2.0;  // normal added mass
  e.aw1 = {1.0, 0.5, 0};
  e.aw2 = {1.0, 0.5, 0};
  e.x1 = {0, 0, swapped ? 2.0 : -2.0};
  e.x2 = {0, 0, swapped ? -2.0 : 2.0};
  // Rows e1 (along the bar from end 1), e2, e3.
  e.set_transform(swapped ? V{0, 1, 0, 0, 0, -1, -1, 0, 0} : V{0, 1, 0, 0, 0, 1, 1, 0, 0});
  return e;
}

TEST(Sysmat, SwappingTheEndsOfACrossingElementMirrorsItsLoads) {
  for (const int lcons : {0, 1}) {
    Element a = crossing_bar(false), b = crossing_bar(true);
    a.ifoctl[kFoLcons - 1] = b.ifoctl[kFoLcons - 1] = lcons;
    ASSERT_EQ(a.run(), 0);
    ASSERT_EQ(b.run(), 0);
    EXPECT_EQ(a.ctx.submergence.state, 1);
    EXPECT_EQ(b.ctx.submergence.state, -1);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(a.v3[k], b.v3[3 + k], 1e-12) << lcons;
      EXPECT_NEAR(a.v3[3 + k], b.v3[k], 1e-12) << lcons;
      EXPECT_NEAR(a.v2[k], b.v2[3 + k], 1e-12) << lcons;
      EXPECT_NEAR(a.v2[3 + k], b.v2[k], 1e-12) << lcons;
    }
    EXPECT_NEAR(a.v3[2], lcons == 0 ? (5.0 - 3.0) * 2 : -6.0 + 5.0 * 1.5, 1e-12);
    EXPECT_NE(a.v2[0], 0.0);
  }
}

// Two submerged bars in water accelerating across them, sharing one
// coefficient array: element 2 starts its ten at 1 (normal added mass 2),
// element 1 at 0, the start of an element without coefficients.
TEST(Sysmat, AnElementWithoutCoefficientsTakesNoAddedMassNorItsNeighbours) {
  const auto bar = [](int number, std::vector<std::int32_t> ipair, V coef) {
    Element e;
    e.ident[0] = number;
    e.ipair = std::move(ipair);
    e.coef = std::move(coef);
    e.ifoctl[kFoAnalysisMode - 1] = 1;
    e.ifoctl[kFoMass - 1] = 1;
    e.ifoctl[kFoLcons - 1] = 1;
    e.ifoctl[kFoHydroLoad - 1] = 1;
    e.x1 = {0, 0, -5.0};
    e.x2 = {1, 0, -5.0};
    e.aw1 = e.aw2 = {0, 1.0, 0.5};
    e.hyd[21] = e.hyd[22] = 3.0f;  // weight and buoyancy
    EXPECT_EQ(e.run(), 0);
    return e;
  };
  V block(10, 0.0);
  block[7] = block[8] = 2.0;
  const std::vector<std::int32_t> pairs{0, 0, 0, 1};
  const Element none = bar(1, pairs, block);
  const Element zeros = bar(1, {0, 1}, V(10, 0.0));
  const Element neighbour = bar(2, pairs, block);
  const Element own = bar(1, {0, 1}, block);
  // As an element whose coefficients are all zero: the structural mass and
  // no water inertia load.
  EXPECT_EQ(none.xm, zeros.xm);
  EXPECT_EQ(none.v2, zeros.v2);
  for (double f : none.v2) EXPECT_EQ(f, 0.0);
  // The neighbour keeps its own: added mass and the load it draws.
  EXPECT_EQ(neighbour.xm, own.xm);
  EXPECT_EQ(neighbour.v2, own.v2);
  EXPECT_NE(neighbour.xm, none.xm);
  double load = 0.0;
  for (double f : neighbour.v2) load = std::max(load, std::abs(f));
  EXPECT_GT(load, 0.1);
}

TEST(Sysmat, WithoutANewClassificationTheElementKeepsItsOwnState) {
  Element e = crossing_bar(false);
  e.ifoctl[kFoSubmergenceMode - 1] = 0;
  e.x1 = {0, 0, 5};  // moved out of the water: not looked at
  e.x2 = {0, 0, 9};
  e.own = {true, {2, 1.0f, 1.0f}};
  e.ctx.submergence = {0, 0, 0};  // what a previous element left
  ASSERT_EQ(e.run(), 0);
  EXPECT_EQ(e.ctx.submergence.state, 2);
  EXPECT_DOUBLE_EQ(e.v3[2], (5.0 - 3.0) * 2);
  // Never classified: the reference positions at level 0.
  Element f = crossing_bar(false);
  f.ifoctl[kFoSubmergenceMode - 1] = 0;
  ASSERT_EQ(f.run(), 0);
  EXPECT_EQ(f.ctx.submergence.state, 1);
  EXPECT_TRUE(f.own.known);
}

TEST(Sysmat, StiffnessOnlyAndFlexJointPaths) {
  Element e = crossing_bar(false);
  e.ifoctl[kFoStiffnessOnly - 1] = 1;
  e.v3.assign(12, 7.0);
  ASSERT_EQ(e.run(), 0);
  EXPECT_EQ(e.calls, 1);
  EXPECT_EQ(e.v3, V(12, 7.0));

  Element f;
  f.ident[1] = kElementFlexJoint;
  f.ifoctl[kFoAnalysisMode - 1] = 1;
  f.ifoctl[kFoMass - 1] = 1;
  f.ifoctl[kFoDampingMatrix - 1] = 1;
  f.ifoctl[kFoDampingOption - 1] = 1;
  f.ifoctl[kFoRayleighOption - 1] = 1;
  f.ifoctl[kFoLcons - 1] = 1;
  f.cpar[23] = 0.5;  // alpha: PDAMP would give alpha M
  f.conrec[0] = 2.0f;
  f.conrec[15] = 3.0f;  // dashpot about x
  f.t = f.eye;
  ASSERT_EQ(f.run(), 0);
  for (int j = 0; j < 12; ++j) {
    for (int i = 0; i < 12; ++i) {
      const double want = (i == 3 && j == 3) || (i == 9 && j == 9)   ? 3.0
                          : (i == 3 && j == 9) || (i == 9 && j == 3) ? -3.0
                                                                     : 0.0;
      EXPECT_EQ(f.cs[i + 12 * j], want) << i << " " << j;
    }
  }
}

// Euler-Bernoulli element stiffness, element along x (T = I): axial EA,
// torsion GJ, bending EI in both planes (theta_y = -w').
V beam_stiffness(double L, double EA, double GJ, double EI) {
  V k(144, 0.0);
  auto add = [&](int i, int j, double v) {
    k[(i - 1) + 12 * (j - 1)] = k[(j - 1) + 12 * (i - 1)] = v;
  };
  add(1, 1, EA / L), add(7, 7, EA / L), add(1, 7, -EA / L);
  add(4, 4, GJ / L), add(10, 10, GJ / L), add(4, 10, -GJ / L);
  const double a = 12 * EI / (L * L * L), b = 6 * EI / (L * L), c = 4 * EI / L, d = 2 * EI / L;
  add(2, 2, a), add(8, 8, a), add(2, 8, -a), add(2, 6, b), add(2, 12, b), add(6, 8, -b),
      add(8, 12, -b), add(6, 6, c), add(12, 12, c), add(6, 12, d);
  add(3, 3, a), add(9, 9, a), add(3, 9, -a), add(3, 5, -b), add(3, 11, -b), add(5, 9, b),
      add(9, 11, b), add(5, 5, c), add(11, 11, c), add(5, 11, d);
  return k;
}

TEST(Sysmat, AssembledBeamLineHasEulerBernoulliFrequenciesAndRayleighModalDamping) {
  const int ne = 10;
  const double Ltot = 10.0, L = Ltot / ne, EI = 2.0, mu = 3.0, alpha = 0.05, beta = 0.002;
  const double pi = std::numbers::pi;
  struct Case {
    const char* support;
    bool consistent;
    double tol;
  };
  for (const Case c : {Case{"simply supported", true, 0.001}, Case{"simply supported", false, 0.03},
                       Case{"cantilever", true, 0.001}, Case{"cantilever", false, 0.03}}) {
    SCOPED_TRACE(std::string(c.support) + (c.consistent ? " consistent" : " lumped"));
    const int nd = 6 * (ne + 1);
    V K(nd * nd, 0.0), M(nd * nd, 0.0), C(nd * nd, 0.0);
    for (int el = 0; el < ne; ++el) {
      Element e;
      e.ident = {el + 1, kElementBeam, 0, 0, 1};
      e.ifoctl[kFoAnalysisMode - 1] = 1;
      e.ifoctl[kFoMass - 1] = 1;
      e.ifoctl[kFoDampingMatrix - 1] = 1;
      e.ifoctl[kFoDampingOption - 1] = 1;
      e.ifoctl[kFoRayleighOption - 1] = 1;
      e.ifoctl[kFoLcons - 1] = c.consistent ? 1 : 0;
      e.ipair = std::vector<std::int32_t>(2 * ne, 1);
      e.elrec[0] = L;
      e.hyd[21] = static_cast<float>(mu * 8.0);  // weight per length, g = 8
      e.hyd[2] = 1.0f;
      e.hyd[5] = 0.5f;
      e.x1 = {el * L, 0, -50};
      e.x2 = {(el + 1) * L, 0, -50};
      e.cpar[23] = alpha;
      e.cpar[24] = beta;
      e.t = e.eye;
      const V kb = beam_stiffness(L, 100.0, 1.0, EI);
      e.stiffness = [&kb](V& k) { std::copy(kb.begin(), kb.end(), k.begin()); };
      ASSERT_EQ(e.run(), 0);
      for (int j = 0; j < 12; ++j) {
        for (int i = 0; i < 12; ++i) {
          const int gi = 6 * el + i, gj = 6 * el + j;
          K[gi + nd * gj] += e.ek[i + 12 * j];
          C[gi + nd * gj] += e.cs[i + 12 * j];
          M[gi + nd * gj] += c.consistent ? e.xm[i + 12 * j] : (i == j ? e.xm[i] : 0.0);
        }
      }
    }
    // Keep the y-plane dofs (v, theta_z) of the supported line.
    std::vector<int> keep;
    const bool cantilever = std::string(c.support) == "cantilever";
    for (int node = 0; node <= ne; ++node) {
      if (cantilever && node == 0) continue;
      if (!(node == 0 || node == ne) || cantilever) keep.push_back(6 * node + 1);
      keep.push_back(6 * node + 5);
    }
    const int n = static_cast<int>(keep.size());
    V k(n * n), m(n * n), cc(n * n);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        k[i + n * j] = K[keep[i] + nd * keep[j]];
        m[i + n * j] = M[keep[i] + nd * keep[j]];
        cc[i + n * j] = C[keep[i] + nd * keep[j]];
      }
    }
    V z;
    const V w2 = test::generalised_eigenvalues(k, m, n, &z);
    ASSERT_EQ(static_cast<int>(w2.size()), n);
    const double bl[3] = {1.8751040687, 4.6940911330, 7.8547574382};
    for (int mode = 0; mode < 3; ++mode) {
      const double exact = cantilever
                               ? bl[mode] * bl[mode] * std::sqrt(EI / (mu * std::pow(Ltot, 4)))
                               : std::pow((mode + 1) * pi / Ltot, 2) * std::sqrt(EI / mu);
      const double w = std::sqrt(w2[mode]);
      EXPECT_NEAR(w / exact, 1.0, c.tol) << "mode " << mode + 1;
      // Modal damping of the mass-normalised mode.
      double d = 0.0;
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) d += z[i + n * mode] * cc[i + n * j] * z[j + n * mode];
      }
      EXPECT_NEAR(d / (2 * w), alpha / (2 * w) + beta * w / 2, 1e-10) << "mode " << mode + 1;
    }
  }
}

TEST(Sysmat, SmallServices) {
  int len = -1;
  DRCLEN(4, len);
  EXPECT_EQ(len, 28);
  DRCLEN(-1, len);
  EXPECT_EQ(len, 0);
  V rec(28, 0.0);
  rec[9] = 2.6;    // n = 3
  rec[18] = 11.0;  // value 19 = 16 + 3
  rec[21] = 22.0;  // value 22 = 16 + 6
  double a = 0, b = 0;
  DRCEND(rec, a, b);
  EXPECT_EQ(a, 11.0);
  EXPECT_EQ(b, 22.0);
  V sk(5, 1), va(3, 1), vb(3, 1), rl(3, 1);
  int ierr = 4;
  ZERSYS(0, 1, 0, 3, 5, sk, va, vb, rl, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(sk, V(5, 1));
  EXPECT_EQ(va, V(3, 1));
  EXPECT_EQ(vb, V(3, 0));
  EXPECT_EQ(rl, V(3, 0));
}

TEST(Sysmat, TautStringOfBarsHasTheDiscreteFrequencies) {
  const int ne = 12;
  const double l = 0.75, tension = 40.0, mu = 3.0, pi = std::numbers::pi;
  for (const bool consistent : {false, true}) {
    SCOPED_TRACE(consistent ? "consistent" : "lumped");
    const int nd = 3 * (ne + 1);
    V K(nd * nd, 0.0), M(nd * nd, 0.0);
    // Geometric stiffness of a bar along x under the tension: (N / l) on the
    // transverse translations.
    V kb(36, 0.0);
    for (const int d : {1, 2}) {
      kb[d + 6 * d] = kb[(d + 3) + 6 * (d + 3)] = tension / l;
      kb[d + 6 * (d + 3)] = kb[(d + 3) + 6 * d] = -tension / l;
    }
    for (int el = 0; el < ne; ++el) {
      Element e;
      e.ident = {el + 1, kElementBar, 0, 0, 1};
      e.ifoctl[kFoAnalysisMode - 1] = 1;
      e.ifoctl[kFoMass - 1] = 1;
      e.ifoctl[kFoLcons - 1] = consistent ? 1 : 0;
      e.ipair = std::vector<std::int32_t>(2 * ne, 1);
      e.elrec[0] = l;
      e.elrec[11] = l;  // mass quantities scale with value 12 over the length
      e.hyd[21] = static_cast<float>(mu * 8.0);
      e.x1 = {el * l, 0, -50};
      e.x2 = {(el + 1) * l, 0, -50};
      e.stiffness = [&kb](V& k) { std::copy(kb.begin(), kb.end(), k.begin()); };
      ASSERT_EQ(e.run(), 0);
      for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 6; ++i) {
          const int gi = 3 * el + i, gj = 3 * el + j;
          K[gi + nd * gj] += e.ek[i + 6 * j];
          M[gi + nd * gj] += consistent ? e.xm[i + 6 * j] : (i == j ? e.xm[i] : 0.0);
        }
      }
    }
    std::vector<int> keep;  // transverse y of the interior nodes
    for (int node = 1; node < ne; ++node) keep.push_back(3 * node + 1);
    const int n = static_cast<int>(keep.size());
    V k(n * n), m(n * n);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        k[i + n * j] = K[keep[i] + nd * keep[j]];
        m[i + n * j] = M[keep[i] + nd * keep[j]];
      }
    }
    const V w2 = test::generalised_eigenvalues(k, m, n);
    ASSERT_EQ(static_cast<int>(w2.size()), n);
    for (int mode = 1; mode <= n; ++mode) {
      const double th = mode * pi / ne;
      const double exact =
          consistent ? 6 * tension / (mu * l * l) * (1 - std::cos(th)) / (2 + std::cos(th))
                     : 4 * tension / (mu * l * l) * std::pow(std::sin(th / 2), 2);
      EXPECT_NEAR(w2[mode - 1] / exact, 1.0, 1e-10) << "mode " << mode;
    }
  }
}

}  // namespace
}  // namespace tendra::system_matrices_test
