// Tensioner contact: the grip search (in range order, either way), the
// tension from the travel, the load balance and the stiffness against
// differences of the load for motion along the gripped line.
#include "seafloor/tensioner_contact.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::tensioner_contact_test {
namespace {

constexpr int kUnit = 89;
using test::IntVec;
using A3 = std::array<double, 3>;

// Eleven nodes at z = 5 .. -5 (x = 0.1); ten elements, element j from node
// j to node j + 1 (downwards), or reversed (from node j + 1 to node j).
struct Line {
  std::vector<double> coord;
  IntVec mpmnpc, mnpc;
  explicit Line(bool reversed) {
    for (int n = 0; n < 11; ++n) coord.insert(coord.end(), {0.1, 0.0, 5.0 - n});
    for (int j = 1; j <= 10; ++j) {
      mpmnpc.push_back(static_cast<int>(mnpc.size()) + 1);
      if (reversed) {
        mnpc.insert(mnpc.end(), {j + 1, j});
      } else {
        mnpc.insert(mnpc.end(), {j, j + 1});
      }
    }
    mpmnpc.push_back(static_cast<int>(mnpc.size()) + 1);
  }
};

struct Grip {
  Line line{false};
  int first = 1, last = 10, mode = 1;
  A3 ncp{0, 0, 0.5}, nb{0, 0, -0.5};
  double tc = 100, xic = 0.5;
  int kc = 5;
  float tmax = 1000, tmin = 0, tref = 100, k = 50, dir = 1;
  std::array<double, 18> ev{};
  std::array<double, 324> ek{};
  double t = -1, xi = -1;
  int kel = -1, found = -1, ierr = 0;
  std::vector<std::string> lines;
  Grip& go() {
    UnitCapture out(kUnit);
    FOTENS(ev, ek, t, kel, xi, found, mode, line.coord, line.mpmnpc, line.mnpc, first, last, ncp,
           nb, tc, kc, xic, tmax, tmin, tref, k, dir, kUnit, ierr);
    lines = out.lines();
    return *this;
  }
};

TEST(Elmgeo, LengthDirectionMidpoint) {
  const Line l(false);
  double L, ex, ey, ez, mx, my, mz;
  ELMGEO(L, ex, ey, ez, mx, my, mz, 3, l.mpmnpc, l.mnpc, l.coord);
  EXPECT_EQ(L, 1.0);
  EXPECT_EQ(ez, -1.0);
  EXPECT_EQ(mz, 2.5);
  EXPECT_EQ(mx, 0.1);
}

TEST(Fotens, SearchAndTravelInEitherRangeOrder) {
  struct Case {
    const char* name;
    bool reversed;
    int first, last;
    double ncpz;
    int kc;
    double xic;
    int kel;
    double xi, travel;
  };
  const Case cases[] = {
      {"at the committed point", false, 1, 10, 0.5, 5, 0.5, 5, 0.5, 0.0},
      // A node in the plane: the first element ending there grips it.
      {"on a node", false, 1, 10, 0.0, 5, 0.5, 5, 1.0, 0.5},
      {"two elements on", false, 1, 10, -1.75, 5, 0.5, 7, 0.75, 2.25},
      {"two elements back", false, 1, 10, 2.75, 5, 0.5, 3, 0.25, -2.25},
      // Elements numbered upwards: the range 10 .. 1 runs downwards in
      // number, and the travel is positive that way.
      {"reversed range", true, 10, 1, 2.25, 5, 0.5, 3, 0.25, 1.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grip g;
    g.line = Line(c.reversed);
    g.first = c.first, g.last = c.last;
    g.ncp = {0, 0, c.ncpz}, g.nb = {0, 0, c.ncpz + (c.reversed ? 1.0 : -1.0)};
    g.kc = c.kc, g.xic = c.xic;
    g.tmin = -1000;
    g.go();
    ASSERT_EQ(g.ierr, 0);
    ASSERT_EQ(g.found, 1);
    EXPECT_EQ(g.kel, c.kel);
    EXPECT_DOUBLE_EQ(g.xi, c.xi);
    EXPECT_DOUBLE_EQ(g.t, 100 + 50 * c.travel);
    // Translations balance; the NCP moment is that of the reaction.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(g.ev[i] + g.ev[6 + i] + g.ev[12 + i], 0.0, 1e-12);
    const double e = c.reversed ? 1.0 : -1.0;  // z of the element direction
    EXPECT_NEAR(g.ev[2], -g.t * e, 1e-12);
    // Moment -d T e x (NCP - X1) with e = (0, 0, e), NCP - X1 = (-0.1, 0, .).
    EXPECT_NEAR(g.ev[3], 0.0, 1e-12);
    EXPECT_NEAR(g.ev[4], -g.t * (e * -0.1), 1e-12);
    EXPECT_NEAR(g.ev[5], 0.0, 1e-12);
  }
  // Not found: outputs stay.
  Grip g;
  g.ncp = {0, 0, 9}, g.nb = {0, 0, 8};
  g.go();
  EXPECT_EQ(g.found, 0);
  EXPECT_EQ(g.kel, -1);
  EXPECT_EQ(g.t, -1.0);
}

TEST(Fotens, TensionBoundsAndStiffness) {
  struct Case {
    const char* name;
    double ncpz;
    float tmax, tmin, dir;
    double t;
    bool stiff;
  };
  const Case cases[] = {
      {"within bounds", -0.5, 1000, 0, 1, 150, true},
      {"at the maximum", -20.0 + 0.5 * 0 - 2.5, 1000, 0, 1, 0, false},  // replaced below
      {"held at the reference, moved", -0.5, 100, 100, 1, 100, false},
      {"held at the reference, not moved", 0.5, 100, 100, 1, 100, true},
      {"minimum, load direction reversed", -3.5, 1000, 0, -1, 0, false},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    Grip g;
    if (std::string(c.name) == "at the maximum") {
      c.ncpz = -4.5;  // travel 5: 100 + 250 > 300
      c.tmax = 300;
      c.t = 300;
    }
    g.ncp = {0, 0, c.ncpz}, g.nb = {0, 0, c.ncpz - 1};
    g.tmax = c.tmax, g.tmin = c.tmin, g.dir = c.dir;
    g.go();
    ASSERT_EQ(g.ierr, 0);
    EXPECT_DOUBLE_EQ(g.t, c.t);
    double sum = 0;
    for (double v : g.ek) sum += std::fabs(v);
    EXPECT_EQ(sum > 0, c.stiff);
  }
}

// Loads for the tensioner (NCP and NB) moved by u along the line.
std::array<double, 18> moved_tensioner(double u) {
  Grip g;
  g.ncp = {0, 0, -0.3 - u}, g.nb = {0, 0, -1.3 - u};
  g.go();
  return g.ev;
}

TEST(Fotens, StiffnessForMotionAlongTheGrippedLine) {
  Grip g;
  g.ncp = {0, 0, -0.3}, g.nb = {0, 0, -1.3};
  g.go();
  ASSERT_EQ(g.kel, 6);
  const double xi = g.xi;
  const double h = 1e-6;
  // Motion by u along the line's direction e = -z: the stiffness (minus the
  // load's derivative by the coordinates) is the load's derivative by u.
  // The tensioner moving along the line: the NCP block.
  const std::array<double, 18> fp = moved_tensioner(h), fm = moved_tensioner(-h);
  EXPECT_NEAR((fp[2] - fm[2]) / (2 * h), g.ek[2 + 18 * 2], 1e-6);
  EXPECT_NEAR(g.ek[2 + 18 * 2], 50.0, 1e-12);
  // The Part's tangent has no coupling between NCP and the line's nodes,
  // though the line's loads change with the tensioner's motion.
  EXPECT_NE(fp[8], fm[8]);
  EXPECT_EQ(g.ek[8 + 18 * 2], 0.0);
  // The line moving along itself by u through a fixed tensioner: E1 and E2
  // together. The Part's blocks give k (1 - xi) and k xi; the difference also
  // holds the shift of the grip parameter (T/L per unit motion), which the
  // Part's tangent leaves out.
  const auto moved_line = [&](double u) {
    Grip m;
    m.ncp = g.ncp, m.nb = g.nb;
    for (int n = 0; n < 11; ++n) m.line.coord[3 * n + 2] -= u;
    m.go();
    return m.ev;
  };
  const std::array<double, 18> lp = moved_line(h), lm = moved_line(-h);
  const double k_e1 = g.ek[8 + 18 * 8] + g.ek[8 + 18 * 14];
  const double k_e2 = g.ek[14 + 18 * 8] + g.ek[14 + 18 * 14];
  EXPECT_NEAR(k_e1, 50 * (1 - xi), 1e-12);
  EXPECT_NEAR(k_e2, 50 * xi, 1e-12);
  const double shift = g.t / 1.0;  // T / L, L = 1
  EXPECT_NEAR((lp[8] - lm[8]) / (2 * h), k_e1 - shift, 1e-5);
  EXPECT_NEAR((lp[14] - lm[14]) / (2 * h), k_e2 + shift, 1e-5);
}

TEST(Fotens, Failures) {
  struct Case {
    const char* name;
    int first, last;
    A3 nb;
    int kc, ierr;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"against the range", 10, 1, {0, 0, -0.5}, 5, -1,
       {" ELEMENT DIRECTION OPPOSITE TO ELEMENT SERIES DIRECTION",
        " *** ERROR RETURN FROM FOTENS"}},
      {"plane along the line", 1, 10, {1, 0, 0.5}, 5, -1,
       {" TENSIONER PLANE IS PARALLEL TO ELEMENT    1", " *** ERROR RETURN FROM FOTENS"}},
      {"no committed element", 1, 10, {0, 0, -0.5}, 0, -2,
       {" *** Illegal value of KEL =       0", " *** ERROR RETURN FROM FOTENS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grip g;
    g.first = c.first, g.last = c.last, g.nb = c.nb, g.kc = c.kc;
    g.go();
    EXPECT_EQ(g.ierr, c.ierr);
    EXPECT_EQ(g.lines, c.lines);
  }
}

}  // namespace
}  // namespace tendra::tensioner_contact_test
