// Roller contact element: the roller placed by its frame, and the element's
// 18x18 stiffness on the translations of NCP, E1 and E2 against central
// differences of its load vector.
#include "seafloor/roller_contact.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "seafloor/line_contact.h"

namespace tendra::roller_contact_test {
namespace {

constexpr int kUnit = 88;
using A3 = std::array<double, 3>;
using A9 = std::array<double, 9>;

const std::vector<float> kX{-1.0f, 0.0f, 0.5f, 1.0f, 2.0f};
const std::vector<float> kY{-50.0f, 0.0f, 100.0f, 300.0f, 800.0f};
const A9 kI{1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(Rolend, PlacesTheRollerInItsFrame) {
  // Theta 0: along the frame's local y from the reference point.
  A3 r1{}, r2{}, g{};
  float ell = 2.0f;
  int ierr = 5;
  ROLEND(0.0f, -1.0f, 0.5f, ell, 1, A3{10, 20, 30}, kI, kI, r1, r2, g, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(r1, (A3{10, 19, 30.5}));
  EXPECT_EQ(r2, (A3{10, 21, 30.5}));
  EXPECT_EQ(g, (A3{0, 0, 1}));
  // A quarter turn of NCP about global z (Q) and of the element about x (E):
  // the roller frame T = E Q.
  const A9 q{0, -1, 0, 1, 0, 0, 0, 0, 1};   // rows (0, 1, 0), (-1, 0, 0), (0, 0, 1)
  const A9 e{1, 0, 0, 0, 0, -1, 0, 1, 0};   // rows (1, 0, 0), (0, 0, 1), (0, -1, 0)
  ROLEND(static_cast<float>(std::acos(-1.0) / 2), 0.0f, 0.0f, ell, 1, A3{0, 0, 0}, q, e, r1, r2,
         g, kUnit, ierr);
  // T rows: (0, 1, 0), (0, 0, 1), (1, 0, 0); local z maps to global x.
  EXPECT_NEAR(r2[0], 2, 1e-6);
  EXPECT_NEAR(r2[1], 0, 1e-6);
  EXPECT_NEAR(r2[2], 0, 1e-6);
  // g = t1 x a = (0, 1, 0) x (1, 0, 0).
  EXPECT_NEAR(g[2], -1, 1e-6);
  // Without a length the roller's data get length 1.
  ell = 7.0f;
  ROLEND(0.0f, 0.0f, 0.0f, ell, 0, A3{0, 0, 0}, kI, kI, r1, r2, g, kUnit, ierr);
  EXPECT_EQ(ell, 1.0f);
  EXPECT_EQ(r2, (A3{0, 1, 0}));
}

struct Element {
  A3 xncp{0.1, -0.05, 0.02}, e1{-1, 0.2, 0.7}, e2{1, 0.3, 0.8};
  A3 vncp{}, wncp{}, ve1{}, ve2{};
  int idamp = 0, istiff = 1;
  std::array<double, 324> ek{}, ec{};
  std::array<double, 18> ev{};
  A3 fn{};
  int istat = -1, ierr = 0;
  Element& go() {
    A3 r1{}, r2{}, g{};
    float ell = 2.0f;
    ROLEND(0.0f, -1.0f, 0.0f, ell, 1, xncp, kI, kI, r1, r2, g, kUnit, ierr);
    ELROSA(ek, ec, ev, fn, istat, r1, r2, e1, e2, xncp, g, vncp, wncp, ve1, ve2, 20.0f, kY, kX,
           5, idamp, istiff, 1, 1, kUnit, ierr);
    return *this;
  }
  double& coord(int dof) {
    return (dof < 6 ? xncp : dof < 12 ? e1 : e2)[dof % 6];
  }
};

TEST(Elrosa, StiffnessMatchesDifferencesOnTheTranslations) {
  Element base;
  Element c = base;
  c.go();
  ASSERT_EQ(c.ierr, 0);
  ASSERT_EQ(c.istat, kContact);
  const int trans[9] = {0, 1, 2, 6, 7, 8, 12, 13, 14};
  const double h = 1e-3;  // above the single-precision table force's rounding
  for (const int q : trans) {
    Element p = base, m = base;
    p.coord(q) += h;
    m.coord(q) -= h;
    p.go(), m.go();
    for (int i = 0; i < 18; ++i) {
      const double fd = (p.ev[i] - m.ev[i]) / (2 * h);
      EXPECT_NEAR(c.ek[i + 18 * q], fd, 2e-2 + 1e-3 * std::fabs(fd)) << i << " " << q;
    }
  }
  // The element nodes' rotations take nothing.
  for (int i = 0; i < 18; ++i) {
    for (const int r : {9, 10, 11, 15, 16, 17}) {
      EXPECT_EQ(c.ek[i + 18 * r], 0.0);
      EXPECT_EQ(c.ek[r + 18 * i], 0.0);
      EXPECT_EQ(c.ev[r], 0.0);
    }
  }
  // The loads balance: NCP force plus the element forces is zero.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.ev[i] + c.ev[6 + i] + c.ev[12 + i], 0.0, 1e-9);
  // Without the stiffness switch both matrices are zero, the load is formed.
  Element s = base;
  s.istiff = 0;
  s.ek.fill(3.0);
  s.go();
  for (double v : s.ek) EXPECT_EQ(v, 0.0);
  for (int i = 0; i < 18; ++i) EXPECT_NEAR(s.ev[i], c.ev[i], 1e-12);
}

TEST(Elrosa, DampingFromTheRigidMotionOfNcp) {
  // A translation velocity of NCP damps like the same velocity of both
  // roller ends: the damping matrix's NCP translation columns give it.
  Element base;
  base.idamp = -1;
  Element c = base;
  c.go();
  const double h = 1e-3;
  for (int q = 0; q < 6; ++q) {
    Element p = base, m = base;
    (q < 3 ? p.vncp : p.wncp)[q % 3] += h;
    (q < 3 ? m.vncp : m.wncp)[q % 3] -= h;
    p.go(), m.go();
    for (int i = 0; i < 18; ++i) {
      const double fd = (p.ev[i] - m.ev[i]) / (2 * h);
      EXPECT_NEAR(c.ec[i + 18 * q], fd, 1e-2 + 1e-3 * std::fabs(fd)) << i << " " << q;
    }
  }
}

TEST(Elrosa, FailureOfTheContact) {
  Element c;
  c.e2 = c.e1;  // an element of no length
  c.go();
  EXPECT_EQ(c.ierr, -1);
  // Entered with a failure, it does nothing.
  c.istat = 42;
  c.go();
  EXPECT_EQ(c.istat, 42);
}

}  // namespace
}  // namespace tendra::roller_contact_test
