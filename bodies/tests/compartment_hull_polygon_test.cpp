/*
 * Checks how a stored hull section becomes a closed work polygon and how the sides of a
 * compartment then cut that polygon. Everything passes through the shared data behind cmp(): a
 * fixture resets and fills it, HULSEC or CMPSID changes the polygon there, and the helpers read it
 * back as vertices or as area and centroid. Since these calls work in place, the fixture has to
 * run again before each new case.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/hull_polygon.h"
#include "bodies/compartments/section_measures.h"

namespace tendra::compartment_hull_polygon_test {
namespace {

using namespace tendra::compartment;

// One row of a stored section. With code 0, u and v are coordinates; in a row such as {1, 0, 10}
// the code marks a reference and u holds the guide line number.
struct Stored {
  float u, v, code;
};

struct UV {
  float u, v;
};

void one_station(std::initializer_list<Stored> pts) {
  compartment_data_reset();
  HullGeometry& h = cmp().hull;
  h.NST = 1;
  h.XST(1) = 5.0F;
  h.NPT(1) = 0;
  for (const Stored& p : pts) {
    // The count goes up first because the tables are indexed from 1, so it is also the index of
    // the row being filled.
    ++h.NPT(1);
    h.SEC(1, h.NPT(1), 1) = p.u;
    h.SEC(1, h.NPT(1), 2) = p.v;
    h.SEC(1, h.NPT(1), 3) = p.code;
  }
}

std::vector<UV> polygon() {
  const WorkPolygon& w = cmp().poly;
  std::vector<UV> pts;
  for (int j = 1; j <= w.NW; ++j) pts.push_back({w.XW(j), w.YW(j)});
  return pts;
}

void expect_polygon(const std::vector<UV>& expected, const std::string& what) {
  const std::vector<UV> got = polygon();
  // A size mismatch has to end the helper here, as the loop would otherwise read past the shorter
  // list.
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (std::size_t j = 0; j < got.size(); ++j) {
    EXPECT_FLOAT_EQ(got[j].u, expected[j].u) << what << " vertex " << j + 1;
    EXPECT_FLOAT_EQ(got[j].v, expected[j].v) << what << " vertex " << j + 1;
  }
}

double polygon_area(double* cu = nullptr, double* cv = nullptr) {
  double P = 0, Q = 0, R = 0;
  SECMOM(cmp().poly.XYW, cmp().poly.NW, P, Q, R);
  // SECMOM delivers the area P and the first moments Q and R. Ask for the centroid only when the
  // polygon has an area, since P is the divisor.
  if (cu) *cu = Q / P;
  if (cv) *cv = R / P;
  return P;
}

TEST(HullPolygon, HalfAndFullSectionsUpToTheLevel) {
  const float u0 = -1e-11F;
  // The closing level is the height of the last stored point plus 99, here 100 + 99 = 199, and
  // zref does not affect it. The two closing vertices lie at u0, a hair across the centre plane.
  const std::vector<UV> half = {{0, -100},  {100, -100}, {100, 0},  {100, 50},
                                {100, 100}, {100, 199},  {u0, 199}, {u0, -100}};
  // Leaving out the two closing vertices and appending the other six mirrored, in reverse order,
  // gives 12 vertices running once round the full section and ending at its starting point.
  std::vector<UV> full(half.begin(), half.begin() + 6);
  for (int k = 5; k >= 0; --k)
    full.push_back({-full[static_cast<std::size_t>(k)].u, full[static_cast<std::size_t>(k)].v});
  for (const float zref : {5.0F, -5.0F}) {
    for (const int mode : {0, -1, 10, -10}) {
      one_station({{0, -100, 0}, {100, -100, 0}, {100, 0, 0}, {100, 50, 0}, {100, 100, 0}});
      // The argument carries the mode in and the status out, so each call needs a fresh copy.
      int m = mode;
      HULSEC(1, m, zref);
      EXPECT_EQ(m, 0) << mode;
      expect_polygon(mode == 0 || mode == -1 ? half : full,
                     "mode " + std::to_string(mode) + " zref " + std::to_string(zref));
    }
  }
  // The polygons enclose the section up to the level: 100 wide, 299 high.
  one_station({{0, -100, 0}, {100, -100, 0}, {100, 100, 0}});
  int m = 0;
  HULSEC(1, m, 0.0F);
  EXPECT_NEAR(polygon_area(), 100.0 * 299.0, 1e-2);
  m = 10;
  HULSEC(1, m, 0.0F);
  double cu = 1, cv = 0;
  EXPECT_NEAR(polygon_area(&cu, &cv), 200.0 * 299.0, 1e-2);
  EXPECT_NEAR(cu, 0.0, 1e-6);
  // Halfway between -100 and 199.
  EXPECT_NEAR(cv, 49.5, 1e-4);
}

TEST(HullPolygon, TheLevelCutsOnlyWhenAsked) {
  const float u0 = -1e-11F;
  struct Case {
    const char* what;
    std::initializer_list<Stored> section;
    int mode;
    std::vector<UV> expected;
  };
  // In the first case the last height is 50, so the level is 149; the leg from (10, 0) to (10,
  // 200) is cut at (10, 149) and the later point is dropped. Mode -1 uses the same level only to
  // close the polygon.
  const Case cases[] = {
      {"mode 0 stops at the first upward crossing of the level",
       {{0, 0, 0}, {10, 0, 0}, {10, 200, 0}, {20, 50, 0}},
       0,
       {{0, 0}, {10, 0}, {10, 149}, {u0, 149}, {u0, 0}}},
      {"mode -1 keeps every point",
       {{0, 0, 0}, {10, 0, 0}, {10, 200, 0}, {20, 50, 0}},
       -1,
       {{0, 0}, {10, 0}, {10, 200}, {20, 50}, {20, 149}, {u0, 149}, {u0, 0}}},
      // Guide line 1 does not exist, so the reference is not read; its
      // stored height 0 still sets the level to 99.
      {"a guide-line reference last sets the level at 99",
       {{0, 0, 0}, {10, 0, 0}, {10, 150, 0}, {1, 0, 10}},
       0,
       {{0, 0}, {10, 0}, {10, 99}, {u0, 99}, {u0, 0}}},
      {"a section starting off the centre plane is closed on its first point",
       {{2, 0, 0}, {10, 0, 0}, {10, 5, 0}},
       0,
       {{2, 0}, {10, 0}, {10, 5}, {10, 104}, {2, 104}, {2, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    one_station(c.section);
    int m = c.mode;
    HULSEC(1, m, 0.0F);
    EXPECT_EQ(m, 0) << c.what;
    expect_polygon(c.expected, c.what);
  }
  one_station({{3, 4, 0}});
  // A leftover count shows that a refused section, here a single point, also empties the polygon
  // instead of leaving the previous one in place.
  cmp().poly.NW = 7;
  int m = 0;
  HULSEC(1, m, 0.0F);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(cmp().poly.NW, 0);
}

// The rectangle u -10..10, v 0..20 with bottom "z1", side "y2", top "z3"
// and other side "cl"; ZPOS(1) = 2, YPOS(2) = 8, ZPOS(3) = 15.
void rectangle_and_definition(const char* side2) {
  compartment_data_reset();
  CompartmentData& d = cmp();
  // The first corner is repeated to close the outline, hence five vertices for four corners.
  const UV rect[] = {{-10, 0}, {10, 0}, {10, 20}, {-10, 20}, {-10, 0}};
  d.poly.NW = 5;
  for (int j = 1; j <= 5; ++j) d.poly.XW(j) = rect[j - 1].u, d.poly.YW(j) = rect[j - 1].v;
  const char* texts[] = {"x1", "x2", "z1", side2, "Z3", "CL"};
  for (int t = 1; t <= 6; ++t) d.set_CMPDEF(1, t, texts[t - 1]);
  d.ZPOS(1) = 2;
  d.YPOS(2) = 8;
  d.ZPOS(3) = 15;
}

TEST(CompartmentSides, EachSideCutsTheSectionAtItsBoundary) {
  struct Case {
    const char* what;
    const char* side2;
    bool icl, flagd;
    double area, cu, cv;
  };
  // The cuts at v = 2 and v = 15 leave a height of 13 in every case. The width runs from the
  // centre line to 8, giving 8 * 13 with centroid u = 4; without the centre line it runs from -10
  // to 8, giving 18 and -1. A directly given 6 replaces the stored position 8.
  const Case cases[] = {
      {"all four sides", "y2", true, false, 8 * 13, 4, 8.5},
      {"centre line not enabled: the other side stays", "y2", false, false, 18 * 13, -1, 8.5},
      {"an x text on a transverse side cuts nothing", "x4", true, false, 10 * 13, 5, 8.5},
      {"the side given directly", "y2", true, true, 6 * 13, 3, 8.5},
  };
  // The numbers belonging to the six definition texts in order, with 0 for "CL", which has none.
  const std::array<int, 6> num = {1, 2, 1, 2, 3, 0};
  for (const Case& c : cases) {
    rectangle_and_definition(c.side2);
    // Each call trims what the previous one left, so the expected area is reached only after all
    // four sides.
    for (int k = 1; k <= 4; ++k) CMPSID(1, k, num, 0, 1, false, 0.0F, c.flagd, 6.0F, c.icl, false);
    double cu = 0, cv = 0;
    EXPECT_NEAR(polygon_area(&cu, &cv), c.area, 1e-3) << c.what;
    EXPECT_NEAR(cu, c.cu, 1e-4) << c.what;
    EXPECT_NEAR(cv, c.cv, 1e-4) << c.what;
  }
}

}  // namespace
}  // namespace tendra::compartment_hull_polygon_test
