// Contact of line elements with the seafloor: vertical spring forces against
// the integral of the spring law over a linearly varying penetration, the
// independence of the element direction, one-end contact from the touchdown
// point, the friction states, the assembled stiffness, and the arc-length
// coordinates of elements along their line.
#include "fem/seafloor_contact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::seafloor_contact_test {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 62;
constexpr double kKv = 2000.0, kR = 0.25, kZ0 = -100.0;

// A flat 3-D grid at level kZ0 over -100 .. 100 in x and y.
struct FlatGrid {
  I data = I(4, 0), header = I(12, 0);
  F frame = F(10, 0.0f);
  FlatGrid() {
    header[2] = header[3] = 20000;
    header[4] = header[5] = -10000;
    header[7] = header[8] = 10000;
    frame[2] = static_cast<float>(kZ0);
  }
  SeafloorGrid grid() const { return {data, frame, header, 2, 2}; }
};

// Seafloor record: kv, ZBOT, ka, kl, mu_a, mu_l.
F seafloor_record() {
  F r(20, 0.0f);
  r[3] = static_cast<float>(kKv), r[6] = static_cast<float>(kZ0);
  r[7] = 300.0f, r[8] = 500.0f, r[9] = 0.5f, r[10] = 0.8f;
  return r;
}

// A bar element between two nodes whose pipe undersides penetrate p1, p2.
struct Bar {
  static constexpr double kL = 10.0;
  FlatGrid g;
  F rkey = seafloor_record();
  V xcur, disp = V(6, 0.0), dref = V(6, 0.0), res = V(66, 0.0), tel = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  I isthor = I(4, 0);
  F elong = F(4, 0.0f);
  Bar(double p1, double p2) {
    xcur = {0.0, 0.0, kZ0 + kR - p1, kL, 0.0, kZ0 + kR - p2};
  }
  int run(int ibot3d, ContactSwitches sw = {0, -2, 1, 1, 0, 0, 0, 0}, int n1 = 1, int n2 = 2) {
    int ierr = 0;
    const V none(6, 0.0);
    BOT_3D(sw, ibot3d, rkey, g.grid(), n1, n2, 3, isthor, xcur, disp, dref, none, none, none,
           none, V(30, 0.0), elong, 1, 1, static_cast<float>(kR), 0.0, 0, I{}, V{}, 1,
           SeafloorAssembly{}, res, tel, kL, kUnit, ierr);
    return ierr;
  }
  double vertical(int end) const { return res[33 * end + 32]; }  // global Z force
};

// Integral of kv p(x)^(1/n) over the element for p varying linearly.
double exact_total(double p1, double p2, double n) {
  if (std::abs(p2 - p1) < 1e-12) return kKv * Bar::kL * std::pow(p1, 1.0 / n);
  return kKv * Bar::kL * n / ((n + 1.0) * (p2 - p1)) *
         (std::pow(p2, (n + 1.0) / n) - std::pow(p1, (n + 1.0) / n));
}

TEST(Bot3d, VerticalSpringLaws) {
  struct Case {
    int ibot3d;
    double n, p1, p2;
  };
  const Case cases[] = {{1, 1.0, 0.1, 0.1},        {1, 1.0, 0.05, 0.2},   {2, 2.0, 0.1, 0.1},
                        {2, 2.0, 0.05, 0.2},       {2, 2.0, 0.2, 0.05},   {-3, 1.0 / 3, 0.1, 0.1},
                        {-3, 1.0 / 3, 0.02, 0.3},  {4, 4.0, 0.3, 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ibot3d) + " " + std::to_string(c.p1) + " " +
                 std::to_string(c.p2));
    Bar b(c.p1, c.p2);
    ASSERT_EQ(b.run(c.ibot3d), 0);
    EXPECT_NEAR(b.res[9], c.p1, 1e-5);
    EXPECT_NEAR(b.res[33 + 9], c.p2, 1e-5);
    EXPECT_NEAR(b.vertical(0) + b.vertical(1), exact_total(c.p1, c.p2, c.n),
                1e-4 * exact_total(c.p1, c.p2, c.n));
    if (c.p1 == c.p2) {
      // Equal penetration: 0.5 kv L0 p^(1/n) at each end.
      EXPECT_NEAR(b.vertical(0), 0.5 * kKv * Bar::kL * std::pow(c.p1, 1.0 / c.n),
                  1e-4 * b.vertical(0));
      EXPECT_EQ(b.res[27], b.vertical(0) / (0.5 * Bar::kL));
    }
    // The same element with its nodes the other way round gives the same
    // force at each node.
    Bar r(c.p1, c.p2);
    ASSERT_EQ(r.run(c.ibot3d, {0, -2, 1, 1, 0, 0, 0, 0}, 2, 1), 0);
    EXPECT_NEAR(r.vertical(1), b.vertical(0), 1e-9 * b.vertical(0));
    EXPECT_NEAR(r.vertical(0), b.vertical(1), 1e-9 * b.vertical(1));
  }
}

// One end in contact: the contact length runs from the touchdown point and
// is scaled to the stress-free length; the other end gets nothing.
TEST(Bot3d, OneEndFromTheTouchdownPoint) {
  Bar b(0.3, -0.1);  // node 2 lies 0.1 above contact
  ASSERT_EQ(b.run(0), 0);
  const double l1 = Bar::kL * 0.75;  // crossing at 3/4 of the element
  EXPECT_NEAR(b.vertical(0), 0.5 * kKv * l1 * 0.3, 1e-9);
  EXPECT_NEAR(b.res[18], kKv, 1e-9);
  EXPECT_EQ(V(b.res.begin() + 33, b.res.end()), V(33, 0.0));
}

TEST(Bot3d, AboveTheSeafloorClearsTheResults) {
  Bar b(-0.5, -0.6);
  b.res.assign(66, 9.0);
  b.isthor = {1, 2, 1, 2};
  ASSERT_EQ(b.run(0), 0);
  EXPECT_EQ(b.res, V(66, 0.0));
  EXPECT_EQ(b.isthor, (I{1, 2, 1, 2}));
}

TEST(Bot3d, FirstContactSticksAndClearsElongations) {
  Bar b(0.1, 0.1);
  b.elong = {0.3f, 0.4f, 0.5f, 0.6f};
  ASSERT_EQ(b.run(0, {0, -2, 1, 1, 1, 0, 0, 0}), 0);
  EXPECT_EQ(b.elong, F(4, 0.0f));
  EXPECT_EQ(b.res[1], 1.0);
  EXPECT_EQ(b.res[2], 1.0);
  EXPECT_EQ(b.res[33 + 1], 1.0);
  EXPECT_EQ(b.res[12], 300.0);  // axial stiffness per length while sticking
  EXPECT_EQ(b.isthor, I(4, 0));  // not committed at iteration 1
}

// A sliding spring whose displacement reverses returns to stick with the
// elongation at the friction limit; a sticking one beyond the limit slides.
TEST(Bot3d, StickAndSlide) {
  Bar b(0.1, 0.1);
  b.isthor = {2, 1, 1, 1};
  b.elong = {0.01f, 0.0f, 0.0f, 0.0f};
  b.disp[0] = -0.0001;  // end 1 moves back along the element axis
  b.disp[4] = 0.5;      // end 2 moves far sideways
  ASSERT_EQ(b.run(0, {0, -2, 1, 0, 1, 0, 0, 0}), 0);
  const double fv = 0.5 * kKv * 0.5 * Bar::kL * 0.1 * 2;  // both ends: kv l (0.5p + 0.25(2p))
  const double l = 0.5 * Bar::kL;
  EXPECT_EQ(b.res[1], 1.0);
  EXPECT_NEAR(b.res[3], 0.5 * fv / (300.0 * l) - 0.0001, 1e-6);
  EXPECT_EQ(b.res[33 + 2], 2.0);
  EXPECT_NEAR(b.res[33 + 24], -0.8 * fv / l, 1e-4);  // lateral force per length at the limit
  EXPECT_EQ(b.isthor, (I{1, 1, 1, 2}));               // committed at iteration 0
}

TEST(Bot3d, IllegalFrictionStatus) {
  Bar b(0.1, 0.1);
  b.isthor = {1, 7, 1, 1};
  UnitCapture out(kUnit);
  EXPECT_EQ(b.run(0, {0, -2, 1, 0, 1, 0, 0, 0}), -1);
  EXPECT_EQ(test::last_report(out.lines()), "7020 -1");
  EXPECT_EQ(test::last_routine(out.lines()), "BOT_3D");
}

// Assembled: each free end gets its vertical stiffness kv l on the diagonal
// and its spring force in the load vector.
TEST(Bot3d, AssembledBarOnSixDofNodes) {
  test::SmallModel m({6, 6}, {{1, 2}});
  Bar b(0.1, 0.2);
  const V none(6, 0.0);
  int ierr = 0;
  BOT_3D({0, 2, 1, 0, 0, 0, 0, 0}, 0, b.rkey, b.g.grid(), 1, 2, 12, b.isthor, b.xcur,
         V(24, 0.0), V(24, 0.0), none, none, none, none, V(30, 0.0), b.elong, 1, 1,
         static_cast<float>(kR), 0.0, 0, I{}, V{}, 1, m.assembly(), b.res, b.tel, Bar::kL, kUnit,
         ierr);
  ASSERT_EQ(ierr, 0);
  const double l = 0.5 * Bar::kL;
  EXPECT_NEAR(m.k(3, 3), kKv * l, 1e-9);
  EXPECT_NEAR(m.k(9, 9), kKv * l, 1e-9);
  EXPECT_EQ(m.k(3, 9), 0.0);
  EXPECT_EQ(m.k(4, 4), 0.0);
  EXPECT_NEAR(m.f(3), kKv * l * (0.05 + 0.075), 1e-9);
  EXPECT_NEAR(m.f(9), kKv * l * (0.1 + 0.075), 1e-9);
}

TEST(Lincoo, ArcLengthAlongTheLine) {
  // Line 1: segments 1 (elements 1-2, length 10) and 2 (elements 3-6, 8).
  const I ictrl = [] {
    I c(120, 0);
    c[14] = 1;
    return c;
  }();
  const I iaseda = {1, 1, 2, 1, 3, 6}, linfem = {1, 6}, iasnc = {1, 1, 2, 2, 2, 2};
  const F raseda = {10.0f, 8.0f};
  struct Case {
    int iel;
    float s1, s2;
  };
  for (const Case& c : {Case{1, 0.0f, 5.0f}, Case{3, 10.0f, 12.0f}, Case{6, 16.0f, 18.0f}}) {
    float s1 = -1, s2 = -1;
    int ierr = 0;
    LINCOO(s1, s2, c.iel, iaseda, 3, linfem, iasnc, raseda, 1, ictrl, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(s1, c.s1);
    EXPECT_EQ(s2, c.s2);
  }
  UnitCapture out(kUnit);
  const I bad = {1, 1, 2, 1, 4, 6};
  float s1 = 0, s2 = 0;
  int ierr = 0;
  LINCOO(s1, s2, 3, bad, 3, linfem, iasnc, raseda, 1, ictrl, kUnit, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "", "          **** ERROR IN LINCOO ****",
                             "               Element not matching segment data!",
                             "               IEL   =      3", "               ISEG  =      2",
                             "               ILIN  =      1", "               IEL1  =      4",
                             "               IEL2  =      6"}));
}

}  // namespace
}  // namespace tendra::seafloor_contact_test

namespace tendra::seafloor_contact_test {
namespace {

// The element of the refusal cases: nodes X1, X2, NC points, kind KIND.
SoilElement soil_element(std::span<const std::int32_t> ifoctl, std::span<const std::int32_t> ictrl,
                         std::span<const std::int32_t> isoil, std::span<const float> searef,
                         std::span<std::int32_t> counters, std::span<const double> x1,
                         std::span<const double> x2, int kind) {
  SoilElement el;
  el.IFOCTL = ifoctl, el.ICTRL = ictrl, el.IEL = 7, el.ISEG = 1, el.KIND = kind, el.ISCP = 2;
  el.X1 = x1, el.X2 = x2, el.ISOIL = isoil, el.SEAREF = searef, el.COUNTERS = counters;
  return el;
}

TEST(Seares, AboveTheSoilCountsOutOfContact) {
  const I ifoctl(60, 0), ictrl(120, 0), isoil = {3};
  const F searef = {0.0f, 0.0f, -50.0f, 0.0f, 0.0f, 0.0f};
  I counters(3 * 5, 0);
  const V x1 = {0, 0, -40}, x2 = {1, 0, -45};
  const SoilElement el = soil_element(ifoctl, ictrl, isoil, searef, counters, x1, x2, 2);
  V res(33 * 5, 0.0);
  int ierr = 0, head = 0;
  SEARES(el, res, head, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(counters, (I{0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0}));
}

TEST(Seares, RefusedElements) {
  struct Case {
    std::string what;
    int leccen, nc, kind;
    std::vector<std::string> lines;
    std::string report;
  };
  const Case cases[] = {
      {"eccentricities", 1, 3, 2,
       {"       Error value of parameter LECCEN", "       Eccentricities are not yet included for",
        "       the BRONDELA soil model", "       LECCEN =      1"},
       "9060 -6"},
      {"one point", 0, 1, 2,
       {"       Illegal number of soil contact points!",
        "       Number of points should be 2 or greater.", "       NC =      1"},
       "9010 -1"},
      {"bar limits to two points, kind 3 refused", 0, 5, 3,
       {"       Illegal element type!", "       IELTYP =      3"}, "9040 -4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    I ifoctl(60, 0), ictrl(120, 0), counters(30, 0);
    ifoctl[7] = c.leccen;
    const I isoil = {c.nc};
    const F searef = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const V x1 = {0, 0, -1}, x2 = {1, 0, -1};
    const SoilElement el = soil_element(ifoctl, ictrl, isoil, searef, counters, x1, x2, c.kind);
    V res(33 * 10, 0.0);
    UnitCapture out(kUnit);
    int ierr = 0, head = 0;
    SEARES(el, res, head, kUnit, ierr);
    std::vector<std::string> lines = out.lines();
    EXPECT_EQ(test::last_report(lines), c.report);
    lines.resize(c.lines.size());
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
}  // namespace tendra::seafloor_contact_test
