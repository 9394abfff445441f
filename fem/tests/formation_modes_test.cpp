// The system formation in its five modes on a cantilever of beam elements:
// the eigenvalue mode's stiffness and mass give the cantilever's bending
// frequencies (against LAPACK on the assembled matrices and the
// Euler-Bernoulli values), the retained element stiffnesses of modes 1 and
// 4 assemble to the same stiffness, the effective matrices of the time
// steps combine mass and stiffness with the integration constant, a uniform
// acceleration of the nonlinear time step loads the free nodes with their
// inertia (Newton's second law), and the modes without a load vector leave
// it zero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "fem/system_formation.h"
#include "fem/tests/line_model_fixture.h"
#include "linalg/assembly.h"
#include "linalg/tests/lapack_oracle.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::formation_modes_test {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 65;

// n beam elements of length L along X at z = +10 (dry), clamped at node 1.
struct Beam : test::LineState {
  static constexpr double kL = 10.0, kEI = 2.0, kEA = 1.0e4, kGJ = 1.5, kMu = 3.0, kG = 8.0;
  int nel;
  double h;
  test::SmallModel model;
  I ictrl = I(120, 0), ifoctl = formation_record(), iasnc, isegd = I(25, 0), mpcrs = {1, 5};
  I ihflag = I(6, 0), ipair;
  F rsegd = F(40, 0.0f), rkey = F(20, 0.0f);
  V xref, xcur, crs = {kEA, kEI, kEI, kGJ}, elres, sta = V(12, 0.0), stb = V(12, 0.0);
  V cst = V(50, 0.0), coefs, v2, v3, mass, vel, acc, skslot, mslot, axf;

  Beam(int n, bool corotational)
      : nel(n), h(kL / n), model(test::line_dofs(n), test::line_elements(n), {1, 2, 3, 4, 5, 6}) {
    const int nnod = n + 1;
    ictrl[0] = 1, ictrl[1] = 25, ictrl[2] = 40, ictrl[5] = 13, ictrl[6] = 12, ictrl[11] = 20;
    ictrl[14] = 1, ictrl[45] = 1, ictrl[68] = n, ictrl[74] = 1;
    iasnc.assign(n, 1);
    isegd[0] = 2, isegd[1] = 1, isegd[2] = n;
    isegd[22] = corotational ? 1 : 0;
    if (!corotational) isegd[3] = isegd[4] = isegd[5] = 1, isegd[12] = 2;
    rsegd[21] = static_cast<float>(kMu * kG);  // weight in air per length
    rsegd[5] = 0.1f;
    rkey[0] = rkey[5] = static_cast<float>(kG), rkey[1] = 1025.0f;
    for (int i = 0; i < nnod; ++i) xref.insert(xref.end(), {i * h, 0.0, 10.0});
    xcur = xref;
    start(n, h);
    elres.assign(20 * n, 0.0);
    coefs.assign(10 * n, 0.0);
    ipair.assign(2 * n, 0);
    for (int e = 0; e < n; ++e) ipair[2 * e + 1] = 10 * e + 1;
    v2.assign(model.rhs.size(), 0.0);
    v3 = v2;
    mass.assign(model.sm.size(), 0.0);
    vel.assign(6 * nnod, 0.0);
    acc = vel;
    skslot.assign(144 * n, 0.0);
    mslot.assign(144 * n, 0.0);
    axf.assign(n, 0.0);
    ifoctl[2] = 1, ifoctl[3] = 1;
  }

  int form(int mode, bool consistent = true) {
    ifoctl[0] = mode;
    ifoctl[10] = 1;                                         // mass
    ifoctl[13] = consistent ? 1 : 0;                        // word 14
    ictrl[45] = consistent ? 1 : 0;                         // LCONS
    FormationModel m = test::formation_model(*this);
    m.MASS = mass, m.VEL = vel, m.ACC = acc, m.SKSLOT = skslot, m.MSLOT = mslot;
    m.AXF = axf;
    int ierr = 0;
    DYFORM(m, kUnit, ierr);
    return ierr;
  }

  // Dense copy of a skyline array of the model over the free dofs.
  V dense(const V& sky) const {
    const int n = model.neq();
    V a(static_cast<std::size_t>(n) * n, 0.0);
    for (int j = 1; j <= n; ++j) {
      const int top = j == 1 ? 1 : j - (model.msky[j - 1] - model.msky[j - 2]) + 1;
      for (int i = top; i <= j; ++i) {
        const double v = sky[model.msky[j - 1] - (j - i) - 1];
        a[(i - 1) + n * (j - 1)] = a[(j - 1) + n * (i - 1)] = v;
      }
    }
    return a;
  }
};

TEST(DyformModes, EigenvalueModeGivesTheCantileverFrequencies) {
  // Euler-Bernoulli cantilever: omega_k = (beta_k L)^2 sqrt(EI / (mu L^4)).
  const double bl[] = {1.8751040687, 4.6940911330, 7.8547574382};
  for (const bool corot : {true, false}) {
    SCOPED_TRACE(corot ? "CORTRA" : "BEAM");
    Beam b(20, corot);
    ASSERT_EQ(b.form(3), 0);
    const int n = b.model.neq();
    // The bending dofs (v, w, theta_y, theta_z) of the free nodes: the
    // consistent beam mass carries no torsional inertia.
    std::vector<int> keep;
    for (int node = 2; node <= 21; ++node) {
      for (int d : {2, 3, 5, 6}) keep.push_back(b.model.meqn[6 * (node - 1) + d - 1] - 1);
    }
    const int nk = static_cast<int>(keep.size());
    const V K = b.dense(b.model.sm), M = b.dense(b.mass);
    V k(static_cast<std::size_t>(nk) * nk), m(k.size());
    for (int j = 0; j < nk; ++j) {
      for (int i = 0; i < nk; ++i) {
        k[i + nk * j] = K[keep[i] + n * keep[j]];
        m[i + nk * j] = M[keep[i] + n * keep[j]];
      }
    }
    const V w2 = test::generalised_eigenvalues(k, m, nk);
    ASSERT_EQ(static_cast<int>(w2.size()), nk);
    // Bending in y and z gives each frequency twice.
    const double scale = std::sqrt(Beam::kEI / (Beam::kMu * std::pow(Beam::kL, 4)));
    for (int k = 0; k < 3; ++k) {
      const double want = bl[k] * bl[k] * scale;
      for (int twin = 0; twin < 2; ++twin) {
        EXPECT_NEAR(std::sqrt(w2[2 * k + twin]), want, 1e-3 * want) << "mode " << k + 1;
      }
    }
    // The load vector of the eigenvalue mode stays zero.
    for (double x : b.model.rhs) EXPECT_EQ(x, 0.0);
  }
}

// Modes 1 and 4 keep every element's stiffness in its own slot: assembled
// again they give the stiffness of mode 3; the effective matrix of mode 1
// is c_M M + K with the mass of mode 3.
TEST(DyformModes, RetainedStiffnessAndEffectiveMatrix) {
  Beam ref(8, true);
  ASSERT_EQ(ref.form(3), 0);
  const V K3 = ref.dense(ref.model.sm), M3 = ref.dense(ref.mass);
  const double cm = 400.0;
  struct Case {
    int mode;
    double mass_factor;  // c_M in the system matrix
  };
  for (const Case& c : {Case{4, 0.0}, Case{1, cm}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    Beam b(8, true);
    b.cst[1] = cm;
    ASSERT_EQ(b.form(c.mode), 0);
    const V S = b.dense(b.model.sm);
    for (std::size_t i = 0; i < S.size(); ++i) {
      EXPECT_NEAR(S[i], K3[i] + c.mass_factor * M3[i], 1e-9 * (1.0 + std::abs(S[i])));
    }
    for (double x : b.model.rhs) EXPECT_EQ(x, 0.0);
    // The slots assembled by hand over the element dofs.
    test::SmallModel sys(test::line_dofs(8), test::line_elements(8), {1, 2, 3, 4, 5, 6});
    for (int e = 1; e <= 8; ++e) {
      int ierr = 0;
      MADDEM(1, std::span<const double>(b.skslot).subspan(144 * (e - 1), 144), sys.tceq,
             sys.mpar, sys.madof, sys.meqn, sys.mpmnpc, sys.mnpc, sys.mpmceq, sys.mceq, sys.msky,
             e, 12, kUnit, 0, sys.sm, sys.rhs, ierr);
      ASSERT_EQ(ierr, 0);
    }
    const V KS = b.dense(sys.sm);
    for (std::size_t i = 0; i < KS.size(); ++i) EXPECT_NEAR(KS[i], K3[i], 1e-9 * (1.0 + std::abs(K3[i])));
  }
}

// Nonlinear time step at rest with a uniform vertical acceleration a: in
// the iterations the load vector holds -M a, whose vertical components over
// the free nodes sum to -mu a (L - h/2) (the clamped node keeps half an
// element); at the first formation of a step the Newmark predictor turns
// the inertia into -k4 M a (k4 = 1/(2 beta) - 1). The effective matrix is
// c_M M + K.
TEST(DyformModes, TimeStepLoadsTheInertiaOfTheFreeNodes) {
  struct Case {
    bool consistent;
    int liter;
    double k4, inertia;  // inertia force = inertia * M a
  };
  for (const Case& c : {Case{true, 1, 0.5, 1.0}, Case{false, 1, 0.5, 1.0},
                        Case{true, 0, 0.5, -0.5}, Case{false, 0, 1.5, -1.5}}) {
    SCOPED_TRACE(std::string(c.consistent ? "consistent" : "lumped") + " mass, LITER " +
                 std::to_string(c.liter));
    const double a = 2.5, cm = 100.0;
    Beam b(10, true);
    for (std::size_t n = 0; n < b.acc.size(); n += 6) b.acc[n + 2] = a;
    b.cst[1] = cm, b.cst[3] = c.k4;
    b.ifoctl[8] = c.liter;
    ASSERT_EQ(b.form(2, c.consistent), 0);
    double sum = 0.0;
    for (int node = 2; node <= 11; ++node) sum += b.model.f(6 * (node - 1) + 3);
    EXPECT_NEAR(sum, -c.inertia * Beam::kMu * a * (Beam::kL - 0.5 * b.h), 1e-9);
    // Horizontal loads are zero.
    for (int node = 2; node <= 11; ++node) {
      EXPECT_NEAR(b.model.f(6 * (node - 1) + 1), 0.0, 1e-12);
      EXPECT_NEAR(b.model.f(6 * (node - 1) + 2), 0.0, 1e-12);
    }
    // The vertical diagonal of a free middle node: K + c_M m.
    Beam k(10, true);
    ASSERT_EQ(k.form(0), 0);
    const int d = 6 * 5 + 3;
    const double m_node = c.consistent ? 26.0 / 35.0 * Beam::kMu * b.h : Beam::kMu * b.h;
    EXPECT_NEAR(b.model.k(d, d), k.model.k(d, d) + cm * m_node, 1e-9 * k.model.k(d, d));
  }
}

TEST(DyformModes, ElementsThatReferOutsideTheSystemDataStopTheFormation) {
  // What a damaged system file hands the formation: a segment number past
  // the segments or none at all, a cross-section pointer past its table, a
  // node pointer past the connectivity.
  const std::vector<std::pair<const char*, void (*)(Beam&)>> damages = {
      {"segment past the last", [](Beam& b) { b.iasnc[1] = 7; }},
      {"no segment", [](Beam& b) { b.iasnc[1] = 0; }},
      {"joint past the last", [](Beam& b) { b.iasnc[1] = -40; }},
      {"cross section past its table", [](Beam& b) { b.mpcrs[1] = 4000; }},
  };
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    Beam b(3, false);
    ASSERT_EQ(b.form(3), 0);
    damage(b);
    EXPECT_EQ(b.form(3), -1);
  }
}

}  // namespace
}  // namespace tendra::formation_modes_test
