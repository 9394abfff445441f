// A tip-loaded cantilever of co-rotational beam elements solved by Newton
// iteration with the system formation (DYFORM, mode 0), the iteration
// update (UPDIS, DISNRM), the specified nodal load (ININLO, ADDNLO) and the
// step-end forces (NONFOR), against the
// published large-deflection (elastica) table: tip displacements u/L, v/L,
// tip rotation, and the root moment P (L - u).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fem/nodal_loads.h"
#include "fem/step_end_forces.h"
#include "fem/system_formation.h"
#include "fem/update.h"
#include "linalg/skyline_solver.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 63;

struct Cantilever {
  static constexpr double kL = 1.0, kEI = 1.0, kEA = 1.0e7, kGJ = 1.0;
  int nel;
  double h;
  test::SmallModel model;
  I ictrl = I(120, 0), ifoctl = I(60, 0), linfem, iaseda = I(25, 0), iasnc, mpmceq = {1};
  I iload, istnod, askew, slaves;
  F rload;
  V xref, xcur, disp, trans, coef = {0.0}, offset, sinc, dinc, eldat, crs;

  static std::vector<int> dofs(int n) { return std::vector<int>(n + 1, 6); }
  static std::vector<I> elements(int n) {
    std::vector<I> e;
    for (int i = 1; i <= n; ++i) e.push_back({i, i + 1});
    return e;
  }
  explicit Cantilever(int n)
      : nel(n), h(kL / n), model(dofs(n), elements(n), {1, 2, 3, 4, 5, 6}) {
    const int nnod = n + 1;
    ictrl[0] = 1, ictrl[1] = 25, ictrl[6] = 12, ictrl[14] = 1, ictrl[68] = n;
    linfem = {1, n};
    iaseda[0] = 2, iaseda[1] = 1, iaseda[2] = n, iaseda[22] = 1;
    iasnc.assign(n, 1);
    for (int i = 0; i < nnod; ++i) xref.insert(xref.end(), {i * h, 0.0, 0.0});
    xcur = xref;
    disp.assign(12 * nnod, 0.0);
    for (int i = 0; i < nnod; ++i) disp[12 * i + 3] = disp[12 * i + 7] = disp[12 * i + 11] = 1.0;
    for (int e = 0; e < n; ++e) trans.insert(trans.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    istnod.assign(10 * nnod, 0);
    for (int i = 0; i < nnod; ++i) istnod[10 * i] = 4, istnod[10 * i + 3] = 6;
    askew.assign(nnod, 0);
    offset.assign(3 * nnod, 0.0);
    sinc.assign(6 * nnod, 0.0);
    dinc.assign(6 * nnod, 0.0);
    eldat.assign(13 * n, 0.0);
    for (int e = 0; e < n; ++e) {
      eldat[13 * e] = eldat[13 * e + 11] = h;
      eldat[13 * e + 1] = eldat[13 * e + 5] = eldat[13 * e + 9] = 1.0;
    }
    crs = {kEA, kEI, kEI, kGJ};
    ifoctl[0] = 0, ifoctl[3] = 1, ifoctl[9] = -1;
    // Tip load in global Z at the last node of the line's one segment.
    iload.assign(16, 0);
    rload.assign(10, 0.0f);
    int ierr = 0;
    ININLO(0, 0, 1, 0, 1.0, 0, I{}, F{0, 0, 1, 0, 0}, I{}, F{}, I{1, 1, nnod, 3, 0, 1}, model.mnpc,
           model.mpmnpc, model.madof, model.meqn, iaseda, 25, iasnc, ictrl, linfem, iload, rload,
           kUnit, ierr);
    EXPECT_EQ(ierr, 0);
  }

  // The arrays of the formation, mode 0 (static equilibrium iteration).
  I isegd = I(25, 0), mpcrs = {1, 5}, ihflag = I(6, 0), ipair;
  F rsegd = F(40, 0.0f), rkey = F(20, 0.0f);
  V elres, sta = V(12, 0.0), stb = V(12, 0.0), cst = V(50, 0.0), coefs, v2, v3;
  FormationModel formation() {
    isegd[0] = 2, isegd[1] = 1, isegd[2] = nel, isegd[22] = 1;
    rkey[0] = rkey[5] = 9.81f, rkey[1] = 1025.0f;
    ictrl[2] = 40, ictrl[5] = 13, ictrl[11] = 20, ictrl[45] = 1, ictrl[74] = 1;
    ifoctl[2] = 1;
    elres.resize(20 * nel);
    coefs.resize(10 * nel);
    ipair.resize(2 * nel);
    for (int e = 0; e < nel; ++e) ipair[2 * e + 1] = 10 * e + 1;
    v2.resize(model.rhs.size());
    v3.resize(model.rhs.size());
    FormationModel m;
    m.IFOCTL = ifoctl, m.ICTRL = ictrl, m.MPAR = model.mpar, m.MNPC = model.mnpc;
    m.MPMNPC = model.mpmnpc, m.MADOF = model.madof, m.MEQN = model.meqn;
    m.MPMCEQ = model.mpmceq, m.MCEQ = model.mceq, m.IASNC = iasnc, m.MSTRUC = model.msky;
    m.TCEQ = model.tceq, m.ISEGD = isegd, m.RSEGD = rsegd, m.MPCRS = mpcrs, m.CRSDAT = crs;
    m.ELDAT = eldat, m.XREF = xref, m.DISP = disp, m.XCUR = xcur, m.RKEY = rkey;
    m.TRANS = trans, m.ELRES = elres, m.IHFLAG = ihflag, m.STA = sta, m.STB = stb;
    m.IPAIR = ipair, m.COEF = coefs, m.SM = model.sm, m.B = model.rhs, m.V2 = v2, m.V3 = v3;
    m.CONST = cst;
    return m;
  }

  std::span<const double> rotation(int node) const {
    return std::span<const double>(disp).subspan(12 * (node - 1) + 3, 9);
  }

  // Newton iterations at load P; false when they do not converge.
  bool solve(double P) {
    rload[2] = static_cast<float>(P);
    const int neq = model.neq();
    double previous = 0.0;
    for (int it = 0; it < 50; ++it) {
      int ierr = 0;
      DYFORM(formation(), kUnit, ierr);
      if (ierr != 0) return false;
      ADDNLO(iload, rload, 1, model.meqn, 0, 0.0, 1, trans, ictrl, model.mpar, model.mnpc,
             model.mpmnpc, model.madof, model.mceq, coef, mpmceq, iaseda, iasnc, 25, model.rhs,
             kUnit, ierr);
      int ipiv = 0;
      SKYSOL(model.sm, model.rhs, model.msky, 1e-14, neq, neq, 1, -1, 3, ipiv, ierr);
      if (ierr != 0) return false;
      UPDIS(0, 0, ictrl, model.mpar, model.madof, model.meqn, model.mnpc, model.mpmnpc, mpmceq,
            coef, xref, model.rhs, disp, xcur, askew, V{}, istnod, offset, slaves, SlaveItems{},
            30.0, sinc, dinc, 1, kUnit, ierr);
      if (ierr != 0) return false;
      double norm = 0.0;
      DISNRM(ictrl, nel + 1, model.madof, model.meqn, disp, V(disp.size(), 0.0), askew, norm);
      if (it > 0 && std::abs(norm - previous) <= 1e-12 * norm) return true;
      previous = norm;
    }
    return false;
  }

  // Root moment (end 1 of element 1, about the local y axis) from NONFOR.
  double root_moment() {
    StepEndModel m;
    I mpcrs = {1, 5}, isegd(25, 0);
    isegd[0] = 2, isegd[1] = 1, isegd[2] = nel, isegd[22] = 1;
    F rsegd(40, 0.0f), rkey(20, 0.0f);
    rkey[0] = 9.81f, rkey[1] = 1025.0f;
    V axf(nel, 0.0), cst(50, 0.0), elres(20 * nel, 0.0), sta(12, 0.0), stb(12, 0.0);
    I ihflag(6, 0);
    m.ICTRL = ictrl, m.IFOCTL = ifoctl, m.CONST = cst, m.MNPC = model.mnpc;
    m.MPMNPC = model.mpmnpc, m.IASNC = iasnc, m.ISEGD = isegd, m.NSI = 25, m.MPCRS = mpcrs;
    m.ELDAT = eldat, m.NR = 13, m.AXFORC = axf, m.AXCORR = axf, m.RSEGD = rsegd, m.NSR = 40;
    m.CRSDAT = crs, m.XREF = xref, m.DISP = disp, m.NRD = 12, m.TRANS = trans, m.XCUR = xcur;
    m.IHFLAG = ihflag, m.STA = sta, m.STB = stb, m.ELRES = elres, m.NRES = 20, m.RKEY = rkey;
    m.MADOF = model.madof;
    int ierr = 0;
    NONFOR(m, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    return elres[2];
  }
};

TEST(Elastica, TipLoadedCantilever) {
  struct Case {
    double load, u, v, theta;  // PL^2/EI; u/L, v/L, tip rotation (published)
  };
  const Case table[] = {{1.0, 0.05643, 0.30172, 0.46135}, {10.0, 0.55500, 0.81061, 1.43029}};
  for (int n : {20, 40}) {
    for (const Case& c : table) {
      SCOPED_TRACE(std::to_string(n) + " elements, PL2/EI " + std::to_string(c.load));
      Cantilever b(n);
      const int steps = 20;
      for (int s = 1; s <= steps; ++s) ASSERT_TRUE(b.solve(c.load * s / steps)) << s;
      const double* tip = &b.disp[12 * n];
      const double u = -tip[0], v = tip[2];
      // Tip rotation: the angle of the tip's local x axis (row 1 of R).
      const double theta = std::atan2(-b.disp[12 * n + 3 + 6], b.disp[12 * n + 3]);
      const double tol = n == 20 ? 0.005 : 0.002;
      EXPECT_NEAR(u / Cantilever::kL, c.u, tol * c.u);
      EXPECT_NEAR(v / Cantilever::kL, c.v, tol * c.v);
      EXPECT_NEAR(std::abs(theta), c.theta, tol * c.theta);
      const double moment = b.root_moment();
      EXPECT_NEAR(std::abs(moment), c.load * (Cantilever::kL - u), tol * c.load);
    }
  }
}

}  // namespace
}  // namespace tendra
