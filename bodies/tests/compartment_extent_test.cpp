#include "bodies/compartments/compartment_extent.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "bodies/compartments/compartment_data.h"

namespace tendra::compartment_extent_test {
namespace {

using namespace tendra::compartment;

// Half-breadth of the tapering hull: 10 at x = 0 down to 0.5 at x = 100,
// from z = -5 to 5. Interpolated sections keep its sides but not its
// bottom corner.
float half_breadth(float x) {
  return 10.0F - 0.095F * x;
}

void set_section(HullGeometry& h, int i, float x) {
  h.XST(i) = x;
  h.NPT(i) = 3;
  const float b = half_breadth(x);
  const std::array<std::array<float, 2>, 3> pts = {{{0.0F, -5.0F}, {b, -5.0F}, {b, 5.0F}}};
  for (int j = 1; j <= 3; ++j) {
    h.SEC(i, j, 1) = pts[static_cast<std::size_t>(j - 1)][0];
    h.SEC(i, j, 2) = pts[static_cast<std::size_t>(j - 1)][1];
  }
}

// The tapering hull and definition row 1 with its inner side at YIN, its
// outer side at 9 and the x boundaries XA, XF.
void set_tapering_hull(float xa, float xf, float yin) {
  compartment_data_reset();
  HullGeometry& h = cmp().hull;
  h.NST = 2;
  set_section(h, 1, 0.0F);
  set_section(h, 2, 100.0F);
  h.body.BODY_L = 100.0F;
  h.body.BOX_X0 = 0.0F;
  h.body.BOX_LX = 100.0F;
  h.body.BOX_Z0 = -5.0F;
  h.body.BOX_H = 10.0F;
  cmp().saved = h;
  CompartmentData& d = cmp();
  const std::array<const char*, 6> texts = {"x1", "x2", "z1", "y1", "z2", "y2"};
  for (int k = 1; k <= 6; ++k) d.set_CMPDEF(1, k, texts[static_cast<std::size_t>(k - 1)]);
  d.XPOS(1) = xa;
  d.XPOS(2) = xf;
  d.ZPOS(1) = -5.0F;
  d.ZPOS(2) = 5.0F;
  d.YPOS(1) = 9.0F;
  d.YPOS(2) = yin;
  allocate_compartment_arrays(2, 1, 1);
}

// Where the section of row 1 ceases: the hull's half-breadth meets YIN.
float end_of_section(float yin) {
  return (10.0F - yin) / 0.095F;
}

struct Extent {
  float xlo = 0, xhi = 0, z1 = 0, z2 = 0, xf = 0, xa = 0, offset = 0, y1 = 0, y2 = 0, level = 0;
  int sta = 0, stf = 0;
  std::array<int, 6> ndef{};
  std::array<bool, 6> flags{};
};

Extent extent(int mode, int e, bool cached) {
  Extent r;
  CMPEXT(1, mode, r.xlo, r.xhi, r.ndef, r.z1, r.z2, 0.0F, r.sta, r.stf, r.xf, r.xa, r.offset,
         r.flags[0], r.flags[1], r.flags[2], r.flags[3], r.flags[4], r.flags[5], e, r.y1, r.y2,
         r.level, false, cached);
  return r;
}

TEST(CompartmentSection, NearestStationDecidesAndAnEmptySectionHasNoCentroid) {
  set_tapering_hull(10.0F, 80.0F, 4.0F);
  HullGeometry& h = cmp().hull;
  // A third station in the middle, as the insertion would build it.
  h.NST = 3;
  set_section(h, 3, 100.0F);
  set_section(h, 2, 50.0F);
  const std::array<int, 6> ndef = {1, 2, 1, 1, 2, 2};
  struct Case {
    float x, area, cu, cv;
  };
  // Outer side 9 caps the breadth at station 1.
  const float b = half_breadth(50.0F);
  for (const Case& c :
       {Case{24.0F, 50.0F, 6.5F, 0.0F}, Case{25.0F, 50.0F, 6.5F, 0.0F},
        Case{26.0F, 10.0F * (b - 4.0F), (b + 4.0F) / 2.0F, 0.0F}, Case{99.0F, 0.0F, 0.0F, 0.0F}}) {
    SCOPED_TRACE(c.x);
    float area = -1.0F, cu = -1.0F, cv = -1.0F;
    CMPSEC(c.x, area, cu, cv, ndef, false, false, 0.0F, 1, false, false, 0.0F, false);
    EXPECT_NEAR(area, c.area, 1e-4F);
    EXPECT_NEAR(cu, c.cu, 1e-5F);
    EXPECT_NEAR(cv, c.cv, 1e-5F);
  }
}

TEST(CompartmentSection, EndSearchFindsWhereTheSectionCeasesWithinTheBox) {
  const float yin = 4.0F;
  set_tapering_hull(10.0F, 80.0F, yin);
  const std::array<int, 6> ndef = {1, 2, 1, 1, 2, 2};
  struct Case {
    int dir;
    float start;
  };
  // Forward end from inside (steps of 2) and from outside (steps back).
  for (const Case& c : {Case{2, 30.0F}, Case{2, 90.0F}}) {
    SCOPED_TRACE(c.start);
    set_tapering_hull(10.0F, 80.0F, yin);
    float x = c.start, cu = 0.0F, cv = 0.0F;
    CMPEND(c.dir, x, cu, cv, false, false, ndef, false, false, 0.0F, 1, 0.0F, false);
    EXPECT_NEAR(x, end_of_section(yin), 2e-3F);
    float area = 0.0F;
    CMPSEC(x, area, cu, cv, ndef, false, false, 0.0F, 1, false, false, 0.0F, false);
    EXPECT_GE(area, 0.0005F);
    EXPECT_LE(area, 0.001F);
    // Only the station at the end stays.
    const HullGeometry& h = cmp().hull;
    EXPECT_EQ(h.NST, 3);
    EXPECT_EQ(h.XST(2), x);
  }
  // An aft search that finds no section climbs to the box end and stops
  // there after its evaluations.
  set_tapering_hull(10.0F, 80.0F, 9.5F);
  float x = 20.0F, cu = 0.0F, cv = 0.0F;
  CMPEND(1, x, cu, cv, false, false, ndef, false, false, 0.0F, 1, 0.0F, false);
  EXPECT_EQ(x, 100.0F);
}

TEST(CompartmentExtent, DefinitionEndsFromTheirBoundariesOrTheirSearch) {
  // Aft boundary inside the section: no search; forward boundary beyond
  // the section's end: searched back.
  set_tapering_hull(0.0F, 80.0F, 4.0F);
  Extent r = extent(2, 1, false);
  EXPECT_EQ(r.ndef, (std::array<int, 6>{1, 2, 1, 1, 2, 2}));
  EXPECT_EQ(r.xa, 0.0F);
  EXPECT_EQ(r.xlo, 0.0F - 0.0011F);
  EXPECT_NEAR(r.xf, end_of_section(4.0F), 2e-3F);
  EXPECT_EQ(r.xhi, r.xf + 0.0011F);
  EXPECT_EQ(r.sta, 0);
  EXPECT_EQ(r.stf, 0);
  // Centroid of the aft section.
  EXPECT_NEAR(r.y1, 6.5F, 1e-5F);
  EXPECT_NEAR(r.z1, 0.0F, 1e-5F);
  EXPECT_EQ(r.flags, (std::array<bool, 6>{}));
  // A cached call answers from the cache even after the table changed.
  cmp().XPOS(1) = 30.0F;
  const Extent c = extent(2, 1, true);
  EXPECT_EQ(c.xlo, r.xlo);
  EXPECT_EQ(c.xhi, r.xhi);
  EXPECT_EQ(c.xa, r.xa);
  EXPECT_EQ(c.xf, r.xf);

  // Both boundaries in empty sections forward of the section's end: the
  // aft search passes the forward boundary and the forward search ends aft
  // of the aft boundary, so both fall back to their boundaries.
  set_tapering_hull(20.0F, 30.0F, 9.5F);
  r = extent(2, 1, false);
  EXPECT_EQ(r.xa, 20.0F);
  EXPECT_EQ(r.xf, 30.0F);
  EXPECT_EQ(r.xlo, 20.0F - 0.0011F);
  EXPECT_EQ(r.xhi, 30.0F + 0.0011F);

  // A row without x boundary numbers reaches the box ends.
  set_tapering_hull(10.0F, 80.0F, 4.0F);
  cmp().set_CMPDEF(1, 1, "x");
  cmp().set_CMPDEF(1, 2, "x");
  r = extent(2, 1, false);
  EXPECT_EQ(r.sta, -1);
  EXPECT_EQ(r.stf, -1);
  EXPECT_EQ(r.xlo, 0.0F - 0.0011F);
  EXPECT_EQ(r.xhi, 100.0F + 0.0011F);
}

struct Segment {
  float pos, c2, c3, h2, h3;
  int on;
};

void set_element(int axis, std::array<float, 3> start, std::array<float, 3> end,
                 const std::vector<Segment>& segs, int idef) {
  const int n = static_cast<int>(segs.size());
  allocate_compartment_arrays(n, 1, 1);
  ElementGeometry& g = cmp().elements;
  g.ELTYP(1, 1) = axis;
  g.NESEG(1, 1) = n;
  g.IDEF(1, 1) = idef;
  for (int s = 1; s <= n; ++s) {
    const Segment& q = segs[static_cast<std::size_t>(s - 1)];
    g.SEGON(s, 1, 1) = q.on;
    g.SEGPOS(s, 1, 1) = q.pos;
    g.SEGCEN(s, 1, 1, 2) = q.c2;
    g.SEGCEN(s, 1, 1, 3) = q.c3;
    g.SEGHW(s, 1, 1, 2) = q.h2;
    g.SEGHW(s, 1, 1, 3) = q.h3;
  }
  for (int c = 1; c <= 3; ++c) {
    g.ELSTA(1, 1, c) = start[static_cast<std::size_t>(c - 1)];
    g.ELEND(1, 1, c) = end[static_cast<std::size_t>(c - 1)];
  }
}

TEST(CompartmentExtent, EdgeLinesOfElementsAlongEachAxis) {
  using P = std::array<float, 3>;
  struct Case {
    int axis;
    P e1, e2;  // point 2 of the two lines (segment 1)
  };
  // Segment 1 at position 4, centre (1, 2), half-widths (3, 5); segment 2
  // is not in use and keeps its points.
  for (const Case& c : {Case{1, {4, 1, 7}, {4, 1, -3}}, Case{2, {-2, 4, 2}, {4, 4, 2}},
                        Case{3, {-2, 2, 4}, {4, 2, 4}}, Case{4, {9, 9, 9}, {9, 9, 9}}}) {
    SCOPED_TRACE(c.axis);
    compartment_data_reset();
    set_element(c.axis, {-1, -1, -1}, {8, 8, 8},
                {{4.0F, 1.0F, 2.0F, 3.0F, 5.0F, 1}, {6.0F, 1.0F, 2.0F, 3.0F, 5.0F, 0}}, 0);
    ElementGeometry& g = cmp().elements;
    for (int k = 2; k <= 3; ++k)
      for (int x = 1; x <= 3; ++x) g.EDGE1(k, x, 1) = g.EDGE2(k, x, 1) = 9.0F;
    EDGPTS(1, 1);
    EXPECT_EQ(g.NEDGP(1), 4);
    for (int x = 1; x <= 3; ++x) {
      const auto s = static_cast<std::size_t>(x - 1);
      EXPECT_EQ(g.EDGE1(1, x, 1), -1.0F);
      EXPECT_EQ(g.EDGE2(4, x, 1), 8.0F);
      EXPECT_EQ(g.EDGE1(2, x, 1), c.e1[s]) << x;
      EXPECT_EQ(g.EDGE2(2, x, 1), c.e2[s]) << x;
      EXPECT_EQ(g.EDGE1(3, x, 1), 9.0F);
    }
  }
}

TEST(CompartmentExtent, ElementRangeIsClippedInTheCacheOnlyWhereItsRowHasBoundaries) {
  compartment_data_reset();
  CompartmentData& d = cmp();
  d.set_CMPDEF(1, 1, "x1");
  d.set_CMPDEF(1, 2, "x2");
  d.XPOS(1) = 5.0F;
  d.XPOS(2) = 15.0F;
  const std::vector<Segment> segs = {{0.0F, 0.0F, -2.0F, 3.0F, 1.0F, 1},
                                     {20.0F, 0.0F, -2.0F, 3.0F, 1.0F, 1}};
  set_element(1, {-0.001F, 0.0F, -2.0F}, {20.001F, 0.0F, -2.0F}, segs, 1);
  Extent r = extent(1, 1, false);
  EXPECT_EQ(r.xlo, -0.001F);
  EXPECT_EQ(r.xhi, 20.001F);
  EXPECT_EQ(r.ndef, (std::array<int, 6>{1, 2, 0, 0, 0, 0}));
  EXPECT_EQ(r.z1, -2.0F);
  r = extent(1, 1, true);
  EXPECT_EQ(r.xlo, 5.0F - 0.001F);
  EXPECT_EQ(r.xhi, 15.0F + 0.001F);
  EXPECT_EQ(cmp().elements.XAFT(1), 5.0F);
  EXPECT_EQ(cmp().elements.XFWD(1), 15.0F);

  // Without a definition row an element reaching past -99.999 and 999.999
  // keeps its whole range in the cache.
  const std::vector<Segment> long_segs = {{-150.0F, 0.0F, -2.0F, 3.0F, 1.0F, 1},
                                          {1100.0F, 0.0F, -2.0F, 3.0F, 1.0F, 1}};
  set_element(1, {-150.001F, 0.0F, -2.0F}, {1100.001F, 0.0F, -2.0F}, long_segs, 0);
  extent(1, 1, false);
  r = extent(1, 1, true);
  EXPECT_EQ(r.xlo, -150.001F);
  EXPECT_EQ(r.xhi, 1100.001F);
  EXPECT_EQ(r.ndef, (std::array<int, 6>{}));
}

}  // namespace
}  // namespace tendra::compartment_extent_test
