// A tip-loaded cantilever of beam elements (the co-rotational beam, the
// beam of section stiffness laws and the stress-strain beam of a linear
// pipe wall) solved by Newton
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
#include "fem/tests/line_model_fixture.h"
#include "fem/update.h"
#include "linalg/skyline_solver.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::elastica_test {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 63;

struct Cantilever : test::LineState {
  static constexpr double kL = 1.0, kEI = 1.0, kEA = 1.0e7, kGJ = 1.0;
  enum Kind { kCortra, kBeam, kCrs0 };
  Kind kind;
  int nel;
  double h;
  test::SmallModel model;
  // The segment record of the element formulation: the co-rotational beam,
  // constant axial, torsion and bending stiffness laws, or the stress-strain
  // beam with its wall points.
  void set_segment(std::span<std::int32_t> rec) const {
    rec[22] = kind == kCortra ? 1 : 0;
    if (kind == kBeam) rec[3] = rec[4] = rec[5] = 1, rec[12] = 2;
    if (kind == kCrs0) rec[12] = 14, rec[24] = kWall;
  }
  // The pipe of the stress-strain beam: E A = kEA and, with nu = 0,
  // E I = G J = E A rm^2 / 2 = kEI; its wall points and material states.
  static constexpr int kWall = 8;
  V wall, states;
  I mpwall = {1}, mpstate;
  V crs0_section() {
    const double pi = 3.14159265358979323846;
    const double rm = std::sqrt(2.0 * kEI / kEA), tw = 0.1 * rm, area = 2.0 * pi * rm * tw;
    V c(21, 0.0);
    c[1] = kEA / area, c[2] = 0.0, c[3] = 1.0e30;  // E, nu, yield never reached
    c[8] = rm, c[10] = tw;
    const double w = area / kWall;
    for (int i = 0; i < kWall; ++i) {
      const double a = 2.0 * pi * (i + 0.5) / kWall;
      wall.insert(wall.end(), {rm * std::cos(a), rm * std::sin(a), w, 0.0, 0.0});
    }
    states.assign(static_cast<std::size_t>(nel) * 3 * kWall * 25, 0.0);
    for (int e = 0; e < nel; ++e) mpstate.push_back(e * 3 * kWall * 25 + 1);
    return c;
  }
  Crs0Data crs0() {
    Crs0Data d;
    if (kind == kCrs0) d.CRSDAT = crs, d.MPWALL = mpwall, d.WALL = wall, d.MPSTATE = mpstate,
                       d.MSTATE = states;
    return d;
  }
  I ictrl = I(120, 0), ifoctl = formation_record(), linfem, iaseda = I(25, 0), iasnc, mpmceq = {1};
  I iload, slaves;
  F rload;
  V xref, xcur, coef = {0.0}, crs;

  Cantilever(int n, Kind k)
      : kind(k),
        nel(n),
        h(kL / n),
        model(test::line_dofs(n), test::line_elements(n), {1, 2, 3, 4, 5, 6}) {
    const int nnod = n + 1;
    ictrl[0] = 1, ictrl[1] = 25, ictrl[6] = 12, ictrl[14] = 1, ictrl[68] = n;
    linfem = {1, n};
    iaseda[0] = 2, iaseda[1] = 1, iaseda[2] = n, iaseda[22] = 1;
    iasnc.assign(n, 1);
    for (int i = 0; i < nnod; ++i) xref.insert(xref.end(), {i * h, 0.0, 0.0});
    xcur = xref;
    start(n, h);
    crs = kind == kCrs0 ? crs0_section() : V{kEA, kEI, kEI, kGJ};
    mpcrs = {1, static_cast<std::int32_t>(crs.size()) + 1};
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
    isegd[0] = 2, isegd[1] = 1, isegd[2] = nel;
    set_segment(isegd);
    rkey[0] = rkey[5] = 9.81f, rkey[1] = 1025.0f;
    ictrl[2] = 40, ictrl[5] = 13, ictrl[11] = 20, ictrl[45] = 1, ictrl[74] = 1;
    ifoctl[2] = 1;
    elres.resize(20 * nel);
    coefs.resize(10 * nel);
    ipair.resize(2 * nel);
    for (int e = 0; e < nel; ++e) ipair[2 * e + 1] = 10 * e + 1;
    v2.resize(model.rhs.size());
    v3.resize(model.rhs.size());
    FormationModel m = test::formation_model(*this);
    m.crs0 = crs0();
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
    test::StepEndArrays a(nel);
    set_segment(a.isegd);
    F rkey(20, 0.0f);
    rkey[0] = 9.81f, rkey[1] = 1025.0f;
    int ierr = 0;
    StepEndModel m = test::step_end_model(*this, a, a.axf, rkey, 12);
    m.MPCRS = mpcrs, m.crs0 = crs0();
    NONFOR(m, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    return a.elres[2];
  }
};

TEST(Elastica, TipLoadedCantilever) {
  struct Case {
    double load, u, v, theta;  // PL^2/EI; u/L, v/L, tip rotation (published)
  };
  const Case table[] = {{1.0, 0.05643, 0.30172, 0.46135}, {10.0, 0.55500, 0.81061, 1.43029}};
  const char* names[] = {"CORTRA", "BEAM", "SSBEAM"};
  for (const Cantilever::Kind kind : {Cantilever::kCortra, Cantilever::kBeam, Cantilever::kCrs0}) {
  for (int n : {20, 40}) {
    for (const Case& c : table) {
      SCOPED_TRACE(std::string(names[kind]) + ", " + std::to_string(n) + " elements, PL2/EI " +
                   std::to_string(c.load));
      Cantilever b(n, kind);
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
}

}  // namespace
}  // namespace tendra::elastica_test
