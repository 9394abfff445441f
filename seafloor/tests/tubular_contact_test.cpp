// Tubular and pipe-in-pipe contact: the contact geometry, the normal force
// and its stiffness against differences for radial motion of the master
// node, sticking friction against differences for its axial motion, the
// state rules, the widened layout and the failures.
#include "seafloor/tubular_contact.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::tubular_contact_test {
namespace {

constexpr int kUnit = 90;
using A9 = std::array<double, 9>;
const A9 kI{1, 0, 0, 0, 1, 0, 0, 0, 1};

// Slave element along x from the origin, length 2; master node 3 inside
// the clearance 0.2 (inner radius 0.1 in an outer 0.3) at eccentricity
// sqrt(0.05), so the gap is 0.2 - 0.2236.
struct Tube {
  std::vector<double> pos{0, 0, 0, 2, 0, 0, 0.7, 0.2, 0.1};
  std::vector<double> pos0 = pos;
  std::vector<double> triad = std::vector<double>(27, 0.0), triad0 = triad;
  std::vector<double> disp{0.0}, force{1000.0};
  std::vector<double> v1 = std::vector<double>(6, 0.0), v2 = v1, v3 = v1;
  std::array<double, 20> rec{};
  TubularInput in;
  std::array<double, 18> ev{};
  std::array<double, 324> ek{}, ec{};
  int ne = 0, icont = -1, ierr = 0;
  std::vector<std::string> lines;
  Tube() {
    for (int n = 0; n < 3; ++n) {
      for (int i = 0; i < 3; ++i) triad[9 * n + 4 * i] = 1.0;
    }
    triad0 = triad;
    in.rsl = 0.1, in.rm = 0.3, in.direction = 2;
    in.npoints = 1;
    in.tracon = kI, in.emat = kI;
    in.dt = 0.1;
    rec[8] = 0.0;  // in contact at the last commit
    // The stored contact frame of that commit (the current one).
    const double ecc = std::sqrt(0.05), ny = 0.2 / ecc, nz = 0.1 / ecc;
    const double rows[3][3] = {{1, 0, 0}, {0, nz, -ny}, {0, ny, nz}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) rec[11 + i + 3 * j] = rows[i][j];
    }
  }
  Tube& go() {
    in.pos = pos, in.pos0 = pos0, in.triad = triad, in.triad0 = triad0;
    in.table_disp = disp, in.table_force = force;
    in.vel1 = v1, in.vel2 = v2, in.vel3 = v3;
    UnitCapture out(kUnit);
    TUBMAT(in, rec, ne, ev, ek, ec, icont, kUnit, ierr);
    lines = out.lines();
    return *this;
  }
};

TEST(GetTubdat, GeometryAndFrame) {
  struct Case {
    std::array<double, 9> x;
    int dir;
    double xi, gap;
    std::array<double, 3> e3;
  };
  const Case cases[] = {
      {{0, 0, 0, 2, 0, 0, 0.5, 0, 0.15}, 2, 0.25, 0.2 - 0.15, {0, 0, 1}},
      {{0, 0, 0, 2, 0, 0, 0.5, 0, 0}, 2, 0.25, 0.2, {0, 0, 1}},  // on the axis: local z
      {{0, 0, 0, 2, 0, 0, 3.0, -0.3, 0.4}, 2, 1.0, 0.2 - 0.5, {0, -0.6, 0.8}},  // clamped
      {{0, 0, 0, 2, 0, 0, 1.0, 0.3, 0.4}, 1, 0.5, 0.0 - 0.5, {0, 0.6, 0.8}},  // no clearance
  };
  for (const Case& c : cases) {
    double xi = 0, xl = 0, gap = 0, r = 0;
    A9 tc{};
    int ierr = 0;
    GET_TUBDAT(0.1, 0.1, 0.3, c.x, xi, xl, gap, r, tc, c.dir, 9, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(xl, 2.0);
    EXPECT_DOUBLE_EQ(xi, c.xi);
    EXPECT_NEAR(gap, c.gap, 1e-12);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(tc[2 + 3 * j], c.e3[j], 1e-12);
    EXPECT_EQ(tc[0], 1.0);
  }
}

TEST(Tubmat, RadialMotionOfTheMasterNode) {
  Tube t;
  t.go();
  ASSERT_EQ(t.ierr, 0);
  ASSERT_EQ(t.icont, 1);
  ASSERT_EQ(t.ne, 9);
  const double ecc = std::sqrt(0.05);
  EXPECT_NEAR(t.ev[8], 1000 * (ecc - 0.2) * 0.1 / ecc, 1e-9);
  // Along the radial direction e3 the stiffness is the derivative of the
  // load (the frame does not turn).
  const double e3[3] = {0, 0.2 / ecc, 0.1 / ecc};
  const double h = 1e-6;
  Tube p, m;
  for (int i = 0; i < 3; ++i) p.pos[6 + i] += h * e3[i], m.pos[6 + i] -= h * e3[i];
  p.go(), m.go();
  for (int r = 0; r < 9; ++r) {
    double k = 0;
    for (int i = 0; i < 3; ++i) k += t.ek[r + 9 * (6 + i)] * e3[i];
    EXPECT_NEAR(k, (p.ev[r] - m.ev[r]) / (2 * h), 1e-5) << r;
  }
  // Circumferentially the Part's tangent takes |F_n| / R with R the slave
  // radius: e2 e2^T on the master node with that factor.
  const double e2[3] = {0, 0.1 / ecc, -0.2 / ecc};
  double kg = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) kg += e2[i] * t.ek[(6 + i) + 9 * (6 + j)] * e2[j];
  }
  EXPECT_NEAR(kg, 1000 * (ecc - 0.2) / 0.1, 1e-9);
}

TEST(Tubmat, StickingAxialMotionOfTheMasterNode) {
  // Committed 0.001 behind along the axis; friction on, state sticking.
  const auto run = [](double dx) {
    Tube t;
    t.in.mode = 2, t.in.axial_friction = 1, t.in.store = 1;
    t.in.kf = 100, t.in.mus = 10, t.in.mud = 5;
    t.pos0[6] -= 0.001;
    t.pos[6] += dx;
    t.go();
    EXPECT_EQ(t.ierr, 0);
    return t;
  };
  const Tube t = run(0.0);
  const double fn = 1000 * (0.2 - std::sqrt(0.05));
  const double h = 1e-7;
  const Tube p = run(h), m = run(-h);
  // The master node's rows match. The Part's tangent holds the contact
  // parameter fixed: the differences of the slave nodes' rows also carry the
  // shift of the load between them, -+ P / L with P the load on the slave
  // point (minus the master node's load) and L = 2.
  for (int r = 0; r < 9; ++r) {
    const double shift = r < 3 ? t.ev[6 + r] / 2 : r < 6 ? -t.ev[3 + r] / 2 : 0.0;
    EXPECT_NEAR(t.ek[r + 9 * 6] + shift, (p.ev[r] - m.ev[r]) / (2 * h), 1e-4) << r;
  }
  EXPECT_NEAR(t.ek[6 + 9 * 6], 100 * std::fabs(fn), 1e-9);
  EXPECT_NEAR(t.ev[6], 100 * std::fabs(fn) * 0.001, 1e-9);
  EXPECT_EQ(t.rec[9], 0.0);  // still sticking
}

TEST(Tubmat, FrictionStates) {
  struct Case {
    const char* name;
    double open, sliding, stick, slip, mus, vstop;
    int store;
    double want_open, want_sliding, want_stick;
    bool friction;
  };
  const double fa = 1000 * (std::sqrt(0.05) - 0.2);
  const Case cases[] = {
      {"first contact", 1, 0, 0.3, 0.001, 10, 0, 0, 0, 0, 0, false},
      {"sticking accumulates", 0, 0, 0.002, 0.001, 10, 0, 0, 0, 0, 0.003, true},
      // Trial force equal to mu_s |F_n| keeps sticking: kf |Fn| S = mus |Fn|.
      {"at the limit", 0, 0, 0.0, 0.25, 25, 0, 0, 0, 0, 0.25, true},
      {"starts sliding", 0, 0, 0.0, 0.5, 25, 0, 0, 0, 1, 0, true},
      {"slow slide stops", 0, 1, 0.0, 0.001, 10, 0.5, 0, 0, 0, 0, true},
      {"slide at v_stop goes on", 0, 1, 0.0, 0.05, 10, 0.5, 0, 0, 1, 0, true},
      {"no commit", 0, 1, 0.0, 0.001, 10, 0.5, 1, 0, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tube t;
    t.in.mode = 2, t.in.axial_friction = 1, t.in.store = c.store;
    t.in.kf = 100, t.in.mus = c.mus, t.in.mud = 5, t.in.vstop = c.vstop;
    t.rec[8] = c.open, t.rec[9] = c.sliding, t.rec[10] = c.stick;
    t.pos0[6] -= c.slip;
    t.go();
    ASSERT_EQ(t.ierr, 0);
    EXPECT_EQ(t.rec[8], c.want_open);
    EXPECT_EQ(t.rec[9], c.want_sliding);
    EXPECT_NEAR(t.rec[10], c.want_stick, 1e-15);
    EXPECT_EQ(t.ev[6] != 0.0, c.friction);
    (void)fa;
  }
}

TEST(Tubmat, OpenGapAndLayout) {
  {
    // Out of contact with the state committed: reset.
    Tube t;
    t.pos = {0, 0, 0, 2, 0, 0, 0.7, 0.1, 0.05};
    t.rec[9] = 1, t.rec[10] = 0.4;
    t.go();
    EXPECT_EQ(t.icont, 0);
    EXPECT_EQ(t.rec[8], 1.0);
    EXPECT_EQ(t.rec[9], 0.0);
    EXPECT_EQ(t.rec[10], 0.0);
    for (double v : t.ev) EXPECT_EQ(v, 0.0);
  }
  {
    // A gap of exactly zero: contact, zero force for a linear relation.
    Tube t;
    t.pos = {0, 0, 0, 2, 0, 0, 0.7, 0.0, 0.25};
    t.in.rsl = 0.25, t.in.rm = 0.5;
    t.go();
    EXPECT_EQ(t.icont, 1);
    EXPECT_EQ(t.ev[8], 0.0);
    EXPECT_NE(t.ek[8 + 9 * 8], 0.0);
  }
  {
    // A six-dof master node widens the element to 12, its rotations zero.
    Tube t;
    t.in.ndof3 = 6;
    t.go();
    ASSERT_EQ(t.ne, 12);
    Tube n;
    n.go();
    for (int r = 0; r < 9; ++r) {
      EXPECT_NEAR(t.ev[r], n.ev[r], 1e-12);
      for (int q = 0; q < 9; ++q) EXPECT_NEAR(t.ek[r + 12 * q], n.ek[r + 9 * q], 1e-9);
    }
    for (int r = 9; r < 12; ++r) {
      EXPECT_EQ(t.ev[r], 0.0);
      for (int q = 0; q < 12; ++q) EXPECT_EQ(t.ek[r + 12 * q], 0.0);
    }
  }
}

TEST(Tubmat, Failures) {
  Tube t;
  t.in.direction = 1;  // the slave must then surround the master
  t.go();
  EXPECT_EQ(t.ierr, -1);
  ASSERT_GE(t.lines.size(), 3u);
  EXPECT_EQ(t.lines[0], "     ERROR IN PIPE-IN-PIPE CONTACT:");
  EXPECT_EQ(t.lines[2],
            "     External radius of inner pipe is larger than internal radius of outer pipe");
  EXPECT_EQ(test::last_report(t.lines), "7000 -1");
  Tube equal;
  equal.in.rm = 0.1;
  equal.go();
  EXPECT_EQ(equal.ierr, -1);
  Tube none;
  none.in.npoints = 0;
  none.go();
  EXPECT_EQ(none.ierr, -1);
  EXPECT_EQ(test::last_routine(none.lines), "TUBMAT");
  // An unknown element code of the interpolation vectors.
  std::array<double, 18> a{}, b{}, c{};
  int ierr = 0;
  UnitCapture out(kUnit);
  CO_FUNC(kUnit, 9, 125, 0.5, 1.0, a, b, c, a, b, c, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{" * ERROR RETURN FROM CO_FUNC  *"}));
}

}  // namespace
}  // namespace tendra::tubular_contact_test
