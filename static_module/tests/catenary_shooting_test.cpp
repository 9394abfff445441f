// SB line resting on the seafloor, no current, practically inextensible:
// the shooting solution against the inextensible catenary with touchdown.
// With water depth h, horizontal tension H and submerged weight w per
// length the suspended length is sqrt(h^2 + 2hH/w), its span
// (H/w) acosh(1 + wh/H) and the top tension H + w h.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/catenary_angles.h"
#include "static_module/analysis/catenary_shooting.h"
#include "static_module/tests/catenary_line_model.h"

namespace tendra::test::catenary_shooting_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kUnit = 79;

struct Touchdown {
  double h, H, w, L;
  double suspended() const { return std::sqrt(h * h + 2 * h * H / w); }
  double span() const { return H / w * std::acosh(1 + w * h / H); }
  double laid() const { return L - suspended(); }
  double top_tension() const { return H + w * h; }
};

// The system arrays of a line model, one node component.
CatenarySystem system_of(const LineModel& m) {
  CatenarySystem sys;
  sys.IASEDA = m.iaseda;
  sys.NIDATS = kNid;
  sys.RASEDA = m.raseda;
  sys.NRDATS = kNrd;
  sys.STFDAT = m.stfdat;
  sys.IPSTFD = m.ipstfd;
  sys.MPMNPC = m.mpmnpc;
  sys.MNPC = m.mnpc;
  sys.NELSTR = m.nel;
  sys.NSEG = m.nseg;
  sys.NNOD = m.nnod();
  sys.NODCOM = 1;
  sys.NSTDAT = static_cast<int>(m.stfdat.size());
  sys.RNOCOM = m.rnocom;
  sys.INOCOM = m.inocom;
  sys.IASNC = m.iasnc;
  return sys;
}

struct Shot {
  int ierr = 0, ibtang = 1;
  std::vector<float> coor, tens, phi;
};

Shot solve(const LineModel& m, int iatyps, std::vector<float> bounco, float L, float W, int ibtang) {
  Shot r;
  r.ibtang = ibtang;
  r.coor.assign(3 * m.nnod(), 0.0F);
  r.tens.assign(m.nnod(), 0.0F);
  r.phi.assign(m.nnod(), 0.0F);
  std::vector<float> segt(m.nseg), sega(m.nseg);
  const std::vector<std::int32_t> icatco = {0, 100, 2, 0, 2, 30, 60};
  const float tol = 1e-5F * L;
  const std::vector<float> rcatco = {1.7453292e-8F, 0.0F, 0.0F, W, tol, tol};
  CatenarySystem sys = system_of(m);
  sys.RHOG = 10050.0F;
  const std::vector<float> none(2, 0.0F);
  const std::vector<std::int32_t> ibrada(2, 0);
  SABCAT(sys, m.mrline, m.nseg, none, none, 0, r.coor, r.tens, icatco, rcatco, 0, 0, ibrada, none,
         bounco, segt, sega, r.ibtang, 0, r.phi, iatyps, L, 0, kUnit, r.ierr);
  return r;
}

TEST(SeabedLine, MatchesTheInextensibleCatenaryWithTouchdown) {
  const Touchdown cat{100.0, 20000.0, 500.0, 250.0};
  const float Z1 = -101.0F, Z2 = -1.0F;
  const float X2 = static_cast<float>(cat.laid() + cat.span());
  const LineModel m({{40, 100.0F, 600.0F, 100.0F, 1, 0, 1e13F}, {60, 150.0F, 600.0F, 100.0F, 1, 0, 1e13F}});
  const Shot r = solve(m, 2, {Z1, 0.0F, X2, Z2, 0.0F, 0.0F}, 250.0F, 500.0F * 250.0F, 1);
  ASSERT_EQ(r.ierr, 0);
  const int top = m.nnod();
  EXPECT_NEAR(r.tens[top - 1], cat.top_tension(), 0.0025 * cat.top_tension()) << "top tension";
  // Angle array convention after the transfer: the downward marching
  // direction turned by a quarter turn.
  const double down = std::atan2(-cat.H, -cat.w * cat.suspended());
  EXPECT_NEAR(r.phi[top - 1], ANGWRP(static_cast<float>(down + kPi / 2)), 0.05 * kPi / 180)
      << "top angle";
  EXPECT_NEAR(r.coor[0], 0.0, 1e-5 * cat.L + 1e-4) << "lower end at x = 0";
  EXPECT_NEAR(r.coor[2], Z1, 1e-5 * cat.L + 1e-4);
  // Every node lies on the bottom up to the touchdown point and on the
  // catenary beyond it.
  const double td = cat.laid();
  const double tol = 5e-4 * cat.L;
  for (int n = 1; n <= top; ++n) {
    const double x = r.coor[3 * (n - 1)], z = r.coor[3 * (n - 1) + 2];
    const double expect =
        x <= td ? Z1 : Z1 + cat.H / cat.w * (std::cosh(cat.w * (x - td) / cat.H) - 1.0);
    EXPECT_NEAR(z, expect, tol) << "node " << n << " at x = " << x;
  }
  // The node nearest to the touchdown point marks it.
  int last_on_bottom = 0;
  for (int n = 1; n <= top; ++n) {
    if (std::fabs(r.coor[3 * (n - 1) + 2] - r.coor[2]) <= 1e-6F) last_on_bottom = n;
  }
  ASSERT_GT(last_on_bottom, 1);
  EXPECT_NEAR(r.coor[3 * (last_on_bottom - 1)], td, 2.5 + tol) << "touchdown point";
}

TEST(SeabedLine, SuspendedSaLineWithoutBottomContactReachesItsEnds) {
  // An SA line between (0, -100) and (150, 0) of length 220: IBTANG is
  // ignored, the shot hangs free between the two ends.
  const LineModel m({{80, 220.0F, 300.0F, 100.0F, 1, 0, 1e12F}});
  const Shot r = solve(m, 1, {-100.0F, 150.0F, 0.0F, 0.0F, 0.0F}, 220.0F, 200.0F * 220.0F, 1);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.ibtang, 0);
  EXPECT_NEAR(r.coor[0], 0.0, 1e-5 * 220 + 1e-4);
  EXPECT_NEAR(r.coor[2], -100.0, 1e-5 * 220 + 1e-4);
  EXPECT_NEAR(r.coor[3 * 80], 150.0, 1e-6);
  EXPECT_NEAR(r.coor[3 * 80 + 2], 0.0, 1e-6);
  // Along a catenary without current the tension grows by w per unit rise:
  // top node tension minus the lower end's (first element force less half
  // an element of rise).
  const double rise1 = r.coor[3 * 1 + 2] - r.coor[2];
  const double t_low = r.tens[0] - 200.0 * rise1 / 2;
  EXPECT_NEAR(r.tens[80] - t_low, 200.0 * 100.0, 1e-3 * r.tens[80]);
}

TEST(SeabedLine, TouchdownAtTheUpperNodeOfAnElementLaysTheWholeElement) {
  // A marched line whose node 4 is already horizontal (within 0.005 degree)
  // and whose lower nodes rise again: node 3 takes node 4's state and the
  // element 3-4 and everything below lie on the bottom at node 4's tension.
  const LineModel m({{4, 8.0F, 30.0F, 10.0F, 1, 0, 1e12F}});
  const CatenarySystem sys = system_of(m);
  const float hp = static_cast<float>(kPi / 2);
  std::vector<float> coor = {1, 0, -9.5F, 2, 0, -9.8F, 3, 0, -9.9F, 5, 0, -10, 7, 0, -9};
  std::vector<float> tens = {90, 95, 98, 100, 120};
  std::vector<float> phi = {-1.0F, -1.2F, -hp + 0.3F, -hp - 5e-5F, -2.0F};
  std::vector<float> segt(1), sega(1);
  const std::vector<std::int32_t> icatco = {0, 100, 2, 0, 2, 30, 60};
  const std::vector<float> ctrl = {1e-8F, 0.0F, 1e-3F}, none(2, 0.0F);
  float pihalf = 0, botl = 0;
  int inodt = 0, status = 9;
  BOTTAN(sys, 5, m.mrline, 1, none, none, 0, pihalf, phi, coor, tens, segt, sega, icatco, ctrl, 0,
         1, inodt, botl, 0, kUnit, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(inodt, 3);
  EXPECT_FLOAT_EQ(pihalf, hp);
  EXPECT_NEAR(botl, 3 * 2.0F, 1e-5);
  const std::vector<float> x_expect = {-1, 1, 3, 5, 7};
  for (int n = 1; n <= 3; ++n) {
    EXPECT_NEAR(coor[3 * (n - 1)], x_expect[n - 1], 1e-5) << n;
    EXPECT_FLOAT_EQ(coor[3 * (n - 1) + 2], -10.0F) << n;
    EXPECT_FLOAT_EQ(tens[n - 1], 100.0F) << n;
    EXPECT_FLOAT_EQ(phi[n - 1], -hp) << n;
  }
  EXPECT_FLOAT_EQ(segt[0], 100.0F);
  EXPECT_FLOAT_EQ(sega[0], -hp);
}

}  // namespace
}  // namespace tendra::test::catenary_shooting_test
