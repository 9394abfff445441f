// A long beam resting on linear seafloor springs (BOT_3D), preloaded by
// uniform nodal loads so that every node stays in contact, with a point load
// at mid length: the deflection and the peak moment against the beam on an
// elastic foundation, w = P beta / (2k) e^(-beta x) (cos beta x + sin beta x)
// and M = P / (4 beta), with the error falling at least as h^2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fem/beam_element.h"
#include "fem/seafloor_contact.h"
#include "fem/step_end_forces.h"
#include "fem/tests/line_model_fixture.h"
#include "fem/update.h"
#include "linalg/assembly.h"
#include "linalg/skyline_solver.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::foundation_test {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 64;

struct Foundation : test::LineState {
  static constexpr double kLength = 24.0, kEI = 250.0, kKv = 1000.0, kQ = 50.0, kP = 100.0;
  int nel, mid;
  double h;
  test::SmallModel model;
  I ictrl = I(120, 0), ifoctl = formation_record(), iasnc, mpmceq = {1}, slaves, isthor;
  F rkey = F(20, 0.0f), elong;
  V xref, xcur, dref, coef = {0.0}, crs, seares;

  // Y, RX and RZ of every node, and X of the middle node, are fixed.
  static I fixed(int n) {
    I f;
    for (int i = 0; i <= n; ++i) f.insert(f.end(), {6 * i + 2, 6 * i + 4, 6 * i + 6});
    f.push_back(6 * (n / 2) + 1);
    std::sort(f.begin(), f.end());
    return f;
  }
  explicit Foundation(int n)
      : nel(n),
        mid(n / 2 + 1),
        h(kLength / n),
        model(test::line_dofs(n), test::line_elements(n), fixed(n)) {
    const int nnod = n + 1;
    ictrl[0] = 1, ictrl[6] = 12, ictrl[37] = -1, ictrl[68] = n;
    iasnc.assign(n, 1);
    rkey[3] = static_cast<float>(kKv);
    // Start from the preloaded state: uniform penetration q / k.
    for (int i = 0; i < nnod; ++i) xref.insert(xref.end(), {i * h - 0.5 * kLength, 0.0, -kQ / kKv});
    xcur = xref;
    start(n, h);
    dref = disp;
    isthor.assign(4 * n, 0);
    elong.assign(4 * n, 0.0f);
    seares.assign(66 * n, 0.0);
    crs = {1.0e8, kEI, kEI, kEI};
    ifoctl[3] = 1, ifoctl[9] = -1;
  }
  std::span<const double> rotation(int node) const {
    return std::span<const double>(disp).subspan(12 * (node - 1) + 3, 9);
  }
  void add_load(int node, double fz) {
    const int q = model.meqn[6 * (node - 1) + 2];
    if (q > 0) model.rhs[q - 1] += fz;
  }

  bool solve(double P) {
    const int neq = model.neq();
    double previous = 0.0;
    for (int it = 0; it < 30; ++it) {
      std::fill(model.sm.begin(), model.sm.end(), 0.0);
      std::fill(model.rhs.begin(), model.rhs.end(), 0.0);
      V ek(144), ec(144), ef(12), res(20), T(9);
      I eq(12);
      for (int e = 1; e <= nel; ++e) {
        CORTRA(kEI, kEI, crs[0], kEI, h, std::span<const double>(eldat).subspan(13 * (e - 1) + 1, 9),
               0, 0.0, 0.0, 1, 1, 0, std::span<const double>(xcur).subspan(3 * (e - 1), 3),
               std::span<const double>(xcur).subspan(3 * e, 3), rotation(e + 1), rotation(e), T,
               ek, ec, ef, res);
        for (double& f : ef) f = -f;
        int ierr = 0;
        MADDEM(1, ek, model.tceq, model.mpar, model.madof, model.meqn, model.mpmnpc, model.mnpc,
               model.mpmceq, model.mceq, model.msky, e, 12, kUnit, 0, model.sm, model.rhs, ierr);
        ADDEV7(ef, model.tceq, model.mpar, model.madof, model.meqn, model.mpmnpc, model.mnpc,
               model.mpmceq, model.mceq, e, 12, kUnit, model.rhs, eq, ierr);
        const V none6(6, 0.0);
        BOT_3D({0, 2, 1, it, 0, 0, 0, 0}, 0, rkey, SeafloorGrid{}, e, e + 1, 12,
               std::span<std::int32_t>(isthor).subspan(4 * (e - 1), 4), xcur, disp, dref, none6,
               none6, none6, none6, V(30, 0.0),
               std::span<float>(elong).subspan(4 * (e - 1), 4), e, 2, 0.0f, 0.0, 0, I{}, V{}, 1,
               model.assembly(), std::span<double>(seares).subspan(66 * (e - 1), 66),
               std::span<const double>(trans).subspan(9 * (e - 1), 9), h, kUnit, ierr);
        if (ierr != 0) return false;
      }
      for (int i = 1; i <= nel + 1; ++i) add_load(i, -kQ * (i == 1 || i == nel + 1 ? h / 2 : h));
      add_load(mid, -P);
      int ierr = 0, ipiv = 0;
      SKYSOL(model.sm, model.rhs, model.msky, 1e-14, neq, neq, 1, -1, 3, ipiv, ierr);
      if (ierr != 0) return false;
      UPDIS(0, 0, ictrl, model.mpar, model.madof, model.meqn, model.mnpc, model.mpmnpc, mpmceq,
            coef, xref, model.rhs, disp, xcur, askew, V{}, istnod, offset, slaves, SlaveItems{},
            30.0, sinc, dinc, 1, kUnit, ierr);
      if (ierr != 0) return false;
      double norm = 0.0;
      DISNRM(ictrl, nel + 1, model.madof, model.meqn, disp, V(disp.size(), 0.0), askew, norm);
      if (it > 0 && std::abs(norm - previous) <= 1e-14 * norm + 1e-24) return true;
      previous = norm;
    }
    return false;
  }

  // The moment at the middle node from the step-end forces.
  double mid_moment() {
    test::StepEndArrays a(nel);
    const V va(6, 0.0);
    StepEndModel m = test::step_end_model(*this, a, a.axf, rkey, 12);
    m.VEL = va, m.ACC = va, m.SEARES_BLOCKS = seares;
    m.DISPREF = dref, m.ELONG = elong, m.ISTHOR = isthor;
    int ierr = 0;
    NONFOR(m, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_GT(seares[66 * (mid - 1) + 32], 0.0);  // upward contact force at the middle
    return a.elres[20 * (mid - 2) + 3];  // end 2 of the element before the middle node
  }
};

TEST(Foundation, BeamOnLinearSeafloorSprings) {
  const double beta = std::pow(Foundation::kKv / (4.0 * Foundation::kEI), 0.25);
  const double w0 = Foundation::kP * beta / (2.0 * Foundation::kKv);
  double previous_error = 0.0;
  for (int n : {240, 480}) {  // h = 0.1 and 0.05, beta = 1
    SCOPED_TRACE(n);
    Foundation f(n);
    ASSERT_TRUE(f.solve(0.0));
    const V base(f.disp);
    for (int i = 0; i < n + 1; i += n / 8) EXPECT_NEAR(base[12 * i + 2], 0.0, 1e-9);
    ASSERT_TRUE(f.solve(Foundation::kP));
    double err = 0.0;
    for (int i = 1; i <= n + 1; ++i) {
      const double x = std::abs(f.xref[3 * (i - 1)]);
      const double w = w0 * std::exp(-beta * x) * (std::cos(beta * x) + std::sin(beta * x));
      err = std::max(err, std::abs(-f.disp[12 * (i - 1) + 2] - w));
    }
    EXPECT_LT(err, 0.01 * w0);
    EXPECT_NEAR(std::abs(f.mid_moment()), Foundation::kP / (4.0 * beta),
                0.01 * Foundation::kP / (4.0 * beta));
    if (previous_error > 0.0) {
      EXPECT_GT(previous_error / err, 3.5);  // at least second order in h
    }
    previous_error = err;
  }
}

}  // namespace
}  // namespace tendra::foundation_test
