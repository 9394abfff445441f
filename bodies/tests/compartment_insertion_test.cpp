#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/section_builders.h"
#include "bodies/compartments/station_insertion.h"
#include "bodies/compartments/station_table.h"

namespace tendra::compartment_insertion_test {
namespace {

using namespace tendra::compartment;

struct UV {
  float u, v;
};

struct Stored {
  float u, v, code;
};

void set_station(int i, float x, std::initializer_list<Stored> pts) {
  HullGeometry& h = cmp().hull;
  h.XST(i) = x;
  h.NPT(i) = 0;
  for (const Stored& p : pts) {
    ++h.NPT(i);
    h.SEC(i, h.NPT(i), 1) = p.u;
    h.SEC(i, h.NPT(i), 2) = p.v;
    h.SEC(i, h.NPT(i), 3) = p.code;
  }
}

void set_station(int i, float x, const std::vector<UV>& pts) {
  HullGeometry& h = cmp().hull;
  h.XST(i) = x;
  h.NPT(i) = static_cast<int>(pts.size());
  for (int j = 1; j <= h.NPT(i); ++j) {
    h.SEC(i, j, 1) = pts[static_cast<std::size_t>(j - 1)].u;
    h.SEC(i, j, 2) = pts[static_cast<std::size_t>(j - 1)].v;
    h.SEC(i, j, 3) = 0.0F;
  }
}

void set_profile(std::initializer_list<UV> xv) {
  HullGeometry& h = cmp().hull;
  h.NLC = 1;
  h.ULC(1) = 0.0F;
  h.NLP(1) = 0;
  for (const UV& p : xv) {
    ++h.NLP(1);
    h.LC(1, h.NLP(1), 1) = p.u;
    h.LC(1, h.NLP(1), 2) = p.v;
  }
}

std::vector<UV> section_of(int i) {
  const HullGeometry& h = cmp().hull;
  std::vector<UV> pts;
  for (int j = 1; j <= h.NPT(i); ++j) {
    float u = 0, v = 0;
    int code = 0, status = 0;
    SECPNT(i, j, u, v, code, status);
    pts.push_back({u, v});
  }
  return pts;
}

double distance_to_polyline(UV p, const std::vector<UV>& line) {
  double best = 1e30;
  for (std::size_t j = 1; j < line.size(); ++j) {
    const double ax = line[j - 1].u, ay = line[j - 1].v;
    const double dx = line[j].u - ax, dy = line[j].v - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.u - ax) * dx + (p.v - ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(p.u - (ax + t * dx), p.v - (ay + t * dy)));
  }
  return best;
}

// Largest distance of either polyline's points from the other: zero for
// two descriptions of one shape, whatever their points.
double shape_gap(const std::vector<UV>& a, const std::vector<UV>& b) {
  double gap = 0.0;
  for (const UV& p : a) gap = std::max(gap, distance_to_polyline(p, b));
  for (const UV& p : b) gap = std::max(gap, distance_to_polyline(p, a));
  return gap;
}

// A half section of length 2.99 whose corners lie at arc lengths 1 and 2,
// so that 300 points at equal spacing (0.01) fall on both corners.
const std::vector<UV> kBase = {{0, 0}, {1, 0}, {1.6F, 0.8F}, {1.6F, 1.79F}};

// The base section scaled by s about its top point (0, top).
std::vector<UV> scaled_base(float s, float top) {
  std::vector<UV> pts;
  for (const UV& p : kBase) pts.push_back({s * p.u, top + s * (p.v - kBase.back().v)});
  return pts;
}

void box(float x0, float lx, float z0, float height) {
  BodyDimensions& b = cmp().hull.body;
  b.BOX_X0 = x0;
  b.BOX_LX = lx;
  b.BOX_Z0 = z0;
  b.BOX_H = height;
  b.BODY_B = 4.0F;
}

TEST(SectionResampling, PointsFollowTheArcAtEqualSpacing) {
  compartment_data_reset();
  section_work_reset();
  HullGeometry& h = cmp().hull;
  h.NST = 2;
  set_station(1, 0.0F, kBase);
  // The same polyline with an unreadable reference (guide line 7 does not
  // exist) that repeats the corner before it.
  set_station(2, 1.0F, {{0, 0, 0}, {1, 0, 0}, {7, 0, 10}, {1.6F, 0.8F, 0}, {1.6F, 1.79F, 0}});
  for (int i = 1; i <= 2; ++i) {
    resample_station(i, 1);
    SectionWork& w = section_work();
    for (int p = 1; p <= kResampledPoints; ++p) {
      // Arc length 0.01 (p - 1), the 300th the end point at 2.99.
      const double s = 0.01 * (p == kResampledPoints ? 299 : p - 1);
      const double u = s <= 1 ? s : (s <= 2 ? 1 + 0.6 * (s - 1) : 1.6);
      const double v = s <= 1 ? 0 : (s <= 2 ? 0.8 * (s - 1) : 0.8 + (s - 2));
      ASSERT_NEAR(w.WL(1, p, 1), u, 2e-5) << "station " << i << " point " << p;
      ASSERT_NEAR(w.WL(1, p, 2), v, 2e-5) << "station " << i << " point " << p;
    }
  }
}

TEST(SectionResampling, TheLastPointEndsTheSegmentOfThe299th) {
  compartment_data_reset();
  section_work_reset();
  cmp().hull.NST = 1;
  // 2.99 to the corner, then a long leg: the 299th point lies on the first
  // segment's end region and the 300th is that segment's end.
  set_station(1, 0.0F, std::vector<UV>{{0, 0}, {0, 2.99F}, {0.5F, 2.99F}});
  resample_station(1, 1);
  SectionWork& w = section_work();
  const double s = 3.49 / 299;
  EXPECT_NEAR(w.WL(1, 299, 1), 298 * s - 2.99, 2e-5);
  EXPECT_NEAR(w.WL(1, 299, 2), 2.99, 2e-5);
  EXPECT_FLOAT_EQ(w.WL(1, 300, 1), 0.5F);
  EXPECT_FLOAT_EQ(w.WL(1, 300, 2), 2.99F);
}

TEST(SectionResampling, ASectionWithoutLengthGivesItsPointTwice) {
  compartment_data_reset();
  section_work_reset();
  cmp().hull.NST = 1;
  set_station(1, 0.0F, std::vector<UV>{{2, 3}, {2, 3}, {2, 3}});
  SectionWork& w = section_work();
  w.WL(1, 3, 1) = 0.0F;
  resample_station(1, 1);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(w.WL(1, p, 1), 2.0F);
    EXPECT_EQ(w.WL(1, p, 2), 3.0F);
  }
  EXPECT_EQ(w.WL(1, 3, 1), 0.0F);
  EXPECT_EQ(w.WL(1, 300, 2), 0.0F);
}

// Work line 5 as the resampled base section.
void base_on_line_five() {
  compartment_data_reset();
  section_work_reset();
  cmp().hull.NST = 1;
  set_station(1, 0.0F, kBase);
  resample_station(1, 1);
  SectionWork& w = section_work();
  for (int p = 1; p <= kResampledPoints; ++p)
    for (int c = 1; c <= 2; ++c) w.WL(5, p, c) = w.WL(1, p, c);
  w.NWP(5) = kResampledPoints;
}

TEST(SectionReduction, KeepsTheCornersAndTheFixedPoints) {
  base_on_line_five();
  HullGeometry& h = cmp().hull;
  h.NPT(1) = 5;
  int ist = 9;
  REDSEC(1, ist);
  EXPECT_EQ(ist, 0);
  EXPECT_EQ(section_work().NWP(5), 5);
  const UV expected[] = {{0, 0}, {0.01F, 0}, {1, 0}, {1.6F, 0.8F}, {1.6F, 1.79F}};
  for (int j = 1; j <= 5; ++j) {
    EXPECT_NEAR(h.SEC(1, j, 1), expected[j - 1].u, 2e-5) << j;
    EXPECT_NEAR(h.SEC(1, j, 2), expected[j - 1].v, 2e-5) << j;
  }

  // Ten points: 290 go; the first two and the last survive.
  base_on_line_five();
  h.NPT(1) = 10;
  for (int j = 1; j <= 10; ++j) h.SEC(1, j, 3) = 7.0F;
  REDSEC(1, ist);
  EXPECT_EQ(ist, 0);
  EXPECT_NEAR(h.SEC(1, 2, 1), 0.01F, 2e-5);
  EXPECT_NEAR(h.SEC(1, 10, 2), 1.79F, 2e-5);
  EXPECT_EQ(h.SEC(1, 4, 3), 7.0F);  // codes are not the reduction's
  for (int j = 1; j <= 10; ++j)
    EXPECT_LT(distance_to_polyline({h.SEC(1, j, 1), h.SEC(1, j, 2)}, kBase), 2e-5);
}

TEST(SectionReduction, RefusalsAndTrianglesOfAnySize) {
  base_on_line_five();
  HullGeometry& h = cmp().hull;
  SectionWork& w = section_work();
  int ist = 9;
  h.NPT(1) = 300;
  REDSEC(1, ist);
  EXPECT_EQ(ist, -1);
  EXPECT_EQ(w.NWP(5), 300);
  w.NWP(5) = 2;
  h.NPT(1) = 1;
  REDSEC(1, ist);
  EXPECT_EQ(ist, -1);
  EXPECT_EQ(h.SEC(1, 1, 2), 0.0F);

  // A zigzag whose every triangle is larger than 9999.9 is still reduced,
  // the smallest triangle first: the low tooth at point 4 goes.
  w.NWP(5) = 6;
  const UV zig[] = {{0, 0}, {200, 200}, {400, 0}, {600, 150}, {800, 0}, {1000, 200}};
  for (int p = 1; p <= 6; ++p) w.WL(5, p, 1) = zig[p - 1].u, w.WL(5, p, 2) = zig[p - 1].v;
  h.NPT(1) = 5;
  REDSEC(1, ist);
  EXPECT_EQ(ist, 0);
  const UV kept[] = {{0, 0}, {200, 200}, {400, 0}, {800, 0}, {1000, 200}};
  for (int j = 1; j <= 5; ++j) {
    EXPECT_EQ(h.SEC(1, j, 1), kept[j - 1].u) << j;
    EXPECT_EQ(h.SEC(1, j, 2), kept[j - 1].v) << j;
  }
}

TEST(StationInsertion, APrismaticHullGivesTheNeighboursSection) {
  for (const float x : {15.0F, 25.0F, 10.2F}) {
    compartment_data_reset();
    section_work_reset();
    box(0.0F, 40.0F, 0.0F, 1.79F);
    HullGeometry& h = cmp().hull;
    h.NST = 3;
    for (int i = 1; i <= 3; ++i) set_station(i, 10.0F * static_cast<float>(i), kBase);
    bool added = false;
    STAADD(x, added);
    ASSERT_TRUE(added);
    ASSERT_EQ(h.NST, 4);
    const int k = x < 20.0F ? 2 : 3;
    EXPECT_EQ(h.XST(k), x);
    EXPECT_LT(shape_gap(section_of(k), kBase), 2e-5) << x;
    EXPECT_EQ(h.NPT(k), 4) << x;  // the resampling's extra points are all collinear
  }
}

TEST(StationInsertion, ALinearlyTaperingHullGivesItsOwnSectionBetweenStations) {
  // Breadth and depth taper linearly from x = 0 to x = 10 about the deck
  // edge: the section at x is the base scaled by 1 - x / 20.
  const float top = 3.0F;
  for (const float x : {5.0F, 2.5F, 9.0F}) {
    compartment_data_reset();
    section_work_reset();
    box(0.0F, 10.0F, 0.0F, top);
    HullGeometry& h = cmp().hull;
    h.NST = 2;
    set_station(1, 0.0F, scaled_base(1.0F, top));
    set_station(2, 10.0F, scaled_base(0.5F, top));
    INSSTN(x);
    ASSERT_EQ(h.NST, 3);
    EXPECT_EQ(h.XST(2), x);
    EXPECT_EQ(h.XST(3), 10.0F);
    EXPECT_LT(shape_gap(section_of(2), scaled_base(1.0F - x / 20.0F, top)), 1e-4) << x;
  }
}

// Front end: stations at 10 and 20 with slot 1 holding a copy of the first,
// as station insertion leaves it; the neighbour is a box section.
void front_end_fixture() {
  compartment_data_reset();
  section_work_reset();
  box(0.0F, 40.0F, 0.0F, 10.0F);
  HullGeometry& h = cmp().hull;
  h.NST = 3;
  set_station(1, 10.0F, {{0, 0, 1}, {4, 0, 1}, {4, 10, 1}});
  set_station(2, 10.0F, {{0, 0, 0}, {4, 0, 0}, {4, 10, 0}});
  set_station(3, 20.0F, {{0, 0, 0}, {4, 0, 0}, {4, 10, 0}});
}

TEST(EndSection, CollectsTheProfileBeyondTheStation) {
  struct Case {
    const char* what;
    std::initializer_list<UV> profile;
    std::vector<UV> collected;  // (x, v)
  };
  const Case cases[] = {
      {"a profile point at X: both segments meeting there cross",
       {{0, 8}, {5, 2}, {10, 0}, {30, 0}},
       {{5, 2}, {5, 2}, {5, 2}, {0, 8}}},
      {"a profile turning back beyond X: clamped to X, one of the trailing run kept",
       {{7, 10}, {6, 8}, {3, 5}, {30, 0}},
       {{5, 5 - 10.0F / 27}, {3, 5}, {5, 7}}},
  };
  for (const Case& c : cases) {
    front_end_fixture();
    set_profile(c.profile);
    ENDSEC(5.0F, 0);
    const SectionWork& w = section_work();
    EXPECT_EQ(w.NCUT, 1) << c.what;
    ASSERT_EQ(w.NCUTP, static_cast<int>(c.collected.size())) << c.what;
    for (int k = 1; k <= w.NCUTP; ++k) {
      SectionWork& ww = section_work();
      EXPECT_NEAR(ww.CUTPT(k, 1), c.collected[static_cast<std::size_t>(k - 1)].u, 1e-5)
          << c.what << k;
      EXPECT_EQ(ww.CUTPT(k, 2), 0.0F) << c.what << k;
      EXPECT_NEAR(ww.CUTPT(k, 3), c.collected[static_cast<std::size_t>(k - 1)].v, 1e-5)
          << c.what << k;
    }
  }
}

TEST(EndSection, TheLastPointGoesToTheProfileEndAndThePointCountIsAtLeastTen) {
  front_end_fixture();
  set_profile({{0, 8}, {5, 2}, {10, 0}, {30, 0}});
  ENDSEC(5.0F, 0);
  HullGeometry& h = cmp().hull;
  EXPECT_EQ(h.XST(1), 5.0F);
  ASSERT_EQ(h.NPT(1), 10);
  // (4, 10) at x 10 moves towards (0, 8) at x 0; at x 5 it is halfway.
  EXPECT_NEAR(h.SEC(1, 10, 1), 2.0F, 1e-5);
  EXPECT_NEAR(h.SEC(1, 10, 2), 9.0F, 1e-5);
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(h.SEC(1, j, 3), 0.0F) << j;
  // The neighbour and the stations behind it are not touched.
  EXPECT_EQ(h.NPT(2), 3);
  EXPECT_EQ(h.SEC(2, 3, 2), 10.0F);

  // Back mode, mirrored: the last station moves towards the stern.
  front_end_fixture();
  HullGeometry& g = cmp().hull;
  set_station(1, 10.0F, {{0, 0, 0}, {4, 0, 0}, {4, 10, 0}});
  set_station(3, 20.0F, {{0, 0, 0}, {4, 0, 0}, {4, 10, 0}});
  g.XST(2) = 20.0F;
  set_profile({{0, 0}, {20, 0}, {25, 2}, {30, 8}});
  ENDSEC(25.0F, 1);
  EXPECT_EQ(g.XST(3), 25.0F);
  ASSERT_EQ(g.NPT(3), 10);
  EXPECT_NEAR(g.SEC(3, 10, 1), 2.0F, 1e-5);
  EXPECT_NEAR(g.SEC(3, 10, 2), 9.0F, 1e-5);
}

TEST(EndSection, ANeighbourWithoutLengthStillGivesASection) {
  front_end_fixture();
  set_station(2, 10.0F, {{1, 3, 0}, {1, 3, 0}, {1, 3, 0}, {1, 3, 0}});
  set_profile({{0, 8}, {5, 2}, {10, 0}, {30, 0}});
  ENDSEC(5.0F, 0);
  SectionWork& w = section_work();
  EXPECT_EQ(w.WL(1, 2, 1), 1.0F);
  EXPECT_EQ(w.WL(1, 2, 2), 3.0F);
  EXPECT_EQ(w.WL(1, 3, 2), 0.0F);
  EXPECT_EQ(cmp().hull.NPT(1), 10);
  for (int j = 1; j <= 10; ++j) {
    EXPECT_TRUE(std::isfinite(cmp().hull.SEC(1, j, 1))) << j;
    EXPECT_TRUE(std::isfinite(cmp().hull.SEC(1, j, 2))) << j;
  }
}

TEST(EndSection, WithoutAProfileCrossingTheNeighboursSectionIsKept) {
  front_end_fixture();
  set_profile({{8, 0}, {30, 0}});  // ends behind X
  ENDSEC(5.0F, 0);
  EXPECT_EQ(section_work().NCUT, 0);
  // Resampled points stay on the neighbour's outline (the corner is cut
  // between two of them).
  const std::vector<UV> neighbour = {{0, 0}, {4, 0}, {4, 10}};
  const std::vector<UV> got = section_of(1);
  ASSERT_EQ(got.size(), 10U);
  for (const UV& p : got) EXPECT_LT(distance_to_polyline(p, neighbour), 1e-5);
  EXPECT_EQ(got.front().v, 0.0F);
  EXPECT_EQ(got.back().v, 10.0F);
}

TEST(InteriorSection, SteepBottomsFollowTheProfile) {
  struct Case {
    float vB;
    bool steep;
  };
  for (const Case c : {Case{2.0F, true}, Case{0.5F, false}}) {
    compartment_data_reset();
    section_work_reset();
    box(-5.0F, 20.0F, 0.0F, 3.0F);
    HullGeometry& h = cmp().hull;
    h.NST = 3;
    set_station(1, 0.0F, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}});
    set_station(3, 1.0F, {{0, c.vB, 0}, {1, c.vB, 0}, {1, 3, 0}});
    set_profile({{-1, 0}, {0, 0}, {0.5F, 1}, {1, 2}, {2, 2}});
    INTSEC(2, 0.5F);
    SectionWork& w = section_work();
    EXPECT_EQ(w.NPATH(2) > 0, c.steep) << c.vB;
    EXPECT_EQ(w.WL(1, 300, 2) != 0.0F, !c.steep) << c.vB;
    EXPECT_EQ(h.XST(2), 0.5F);
    EXPECT_EQ(h.NPT(2), 10);
    if (c.steep) {
      // The path of the higher station runs from the profile (clamped to X
      // at its lowest height there) into its section.
      EXPECT_EQ(w.NPATH(2), 6);
      EXPECT_EQ(w.PATH(2, 1, 1), 0.5F);
      EXPECT_EQ(w.PATH(2, 1, 3), 1.0F);
      EXPECT_EQ(w.PATH(2, 4, 1), 1.0F);
      EXPECT_EQ(w.NPATH(1), 3);
      for (int p = 1; p <= 300; ++p) ASSERT_GE(w.WL(5, p, 1), 0.0F) << p;
      // The centre-plane run at the start takes the height where the
      // section leaves the plane.
      int pc = 1;
      while (pc < 300 && !(w.WL(5, pc, 1) == 0.0F && w.WL(5, pc + 1, 1) > 0.0F)) ++pc;
      for (int j = 1; j < pc; ++j) ASSERT_EQ(w.WL(5, j, 2), w.WL(5, pc, 2)) << j;
    }
  }
}

TEST(InteriorSection, AProfileNotReachingTheNewStationKeepsItsHeights) {
  compartment_data_reset();
  section_work_reset();
  box(-5.0F, 20.0F, 0.0F, 3.0F);
  HullGeometry& h = cmp().hull;
  h.NST = 3;
  set_station(1, 0.0F, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}});
  set_station(3, 1.0F, {{0, 2, 0}, {1, 2, 0}, {1, 3, 0}});
  set_profile({{0.6F, 1}, {0.8F, 2}, {2, 2}});
  INTSEC(2, 0.5F);
  SectionWork& w = section_work();
  ASSERT_EQ(w.NPATH(2), 5);
  EXPECT_EQ(w.PATH(2, 1, 3), 1.0F);
  EXPECT_EQ(w.PATH(2, 2, 3), 2.0F);
  for (int p = 1; p <= 300; ++p) ASSERT_LE(w.WL(5, p, 2), 3.0F) << p;
}

TEST(InteriorSection, SectionsReachTheBoxTopAndTheCountIsBounded) {
  struct Case {
    int n1, n2, expected;
  };
  for (const Case c : {Case{8, 9, 10}, Case{100, 100, 90}, Case{30, 41, 36}}) {
    compartment_data_reset();
    section_work_reset();
    box(0.0F, 20.0F, 0.0F, 10.0F);
    HullGeometry& h = cmp().hull;
    h.NST = 3;
    // Sections ending at height 5, below the box top at 10.
    for (const int i : {1, 3}) {
      const int n = i == 1 ? c.n1 : c.n2;
      std::vector<UV> pts;
      for (int j = 0; j < n; ++j)
        pts.push_back({static_cast<float>(j) / static_cast<float>(n - 1), 0});
      pts.back() = {1, 5};
      set_station(i, i == 1 ? 0.0F : 10.0F, pts);
    }
    INTSEC(2, 5.0F);
    EXPECT_EQ(h.NPT(2), c.expected) << c.n1 << "+" << c.n2;
    EXPECT_NEAR(h.SEC(2, h.NPT(2), 2), 10.0F, 1e-5) << c.n1 << "+" << c.n2;
  }
  // A section ending above the top does not come back down to it.
  compartment_data_reset();
  section_work_reset();
  box(0.0F, 20.0F, 0.0F, 4.0F);
  cmp().hull.NST = 1;
  set_station(1, 0.0F, {{0, 0, 0}, {1, 0, 0}, {1, 5, 0}});
  set_station(2, 10.0F, {{0, 0, 0}, {1, 0, 0}, {1, 5, 0}});
  set_station(3, 10.0F, {{0, 0, 0}, {1, 0, 0}, {1, 5, 0}});
  cmp().hull.NST = 3;
  INTSEC(2, 5.0F);
  EXPECT_EQ(section_work().WL(1, 300, 2), 5.0F);
  EXPECT_NEAR(section_work().WL(1, 299, 2), 5.0F - 6.0F / 299, 1e-5);
}

// The section of a new station 2 at x = 10 between two empty-profile box
// sections (0, 0), (0, 10), after trimming to the profile.
std::vector<Stored> trimmed(std::initializer_list<UV> profile, std::initializer_list<Stored> pts) {
  compartment_data_reset();
  box(0.0F, 20.0F, 0.0F, 10.0F);
  HullGeometry& h = cmp().hull;
  h.NST = 1;
  set_station(1, 10.0F, pts);
  set_profile(profile);
  PRFTRM(1);
  std::vector<Stored> out;
  for (int j = 1; j <= h.NPT(1); ++j)
    out.push_back({h.SEC(1, j, 1), h.SEC(1, j, 2), h.SEC(1, j, 3)});
  return out;
}

TEST(ProfileTrimming, CentrePlanePointsGoOntoTheProfileHeights) {
  struct Case {
    const char* what;
    std::initializer_list<UV> profile;
    std::initializer_list<Stored> section;
    std::vector<Stored> expected;
  };
  const Case cases[] = {
      {"bottom crossing only: points below join it, points above go",
       {{0, 1}, {20, 1}},
       {{0, 0.5F, 0}, {0, 0.8F, 0}, {0, 2, 0}, {3, 2, 0}, {3, 5, 0}},
       {{0, 1, 1}, {0, 1, 0}, {3, 2, 0}, {3, 5, 0}}},
      {"two crossings lift and lower a degenerate section",
       {{0, 2}, {20, 2}, {20, 8}, {0, 8}},
       {{0, 0, 0}, {0, 10, 0}},
       {{0, 2, 1}, {0, 8, 1}}},
      {"a vertex touching the station counts once",
       {{0, 5}, {10, 2}, {0, 1}},
       {{0, 0, 0}, {0, 10, 0}},
       {{0, 2, 1}}},
      {"heights equal within the tolerance count once",
       {{0, 3}, {20, 3}, {0, 3.0000004F}},
       {{0, 0, 0}, {0, 10, 0}},
       {{0, 3, 1}}},
      {"three heights: missing middle and top points are put where the section rises",
       {{0, 1}, {20, 1}, {20, 4}, {0, 4}, {0, 7}, {20, 7}},
       {{0, 0, 0}, {2, 0, 0}, {2, 10, 0}},
       {{0, 1, 1}, {2, 0, 0}, {0, 4, 1}, {0, 7, 1}, {2, 10, 0}}},
      {"references are neither moved nor deleted",
       {{0, 1}, {20, 1}},
       {{0, 0, 0}, {3, 0, 10}, {0, 5, 11}},
       {{0, 1, 1}, {3, 0, 10}, {0, 5, 11}}},
      {"four heights leave the section alone",
       {{0, 1}, {20, 1}, {0, 2}, {20, 3}, {0, 4}},
       {{0, 0, 0}, {0, 10, 0}},
       {{0, 0, 0}, {0, 10, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<Stored> got = trimmed(c.profile, c.section);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (std::size_t j = 0; j < got.size(); ++j) {
      EXPECT_NEAR(got[j].u, c.expected[j].u, 1e-6) << c.what << " point " << j + 1;
      EXPECT_NEAR(got[j].v, c.expected[j].v, 1e-6) << c.what << " point " << j + 1;
      EXPECT_EQ(got[j].code, c.expected[j].code) << c.what << " point " << j + 1;
    }
  }
}

TEST(ProfileTrimming, SortupOrdersTheFirstNValues) {
  std::array<float, 5> a = {3, -1, 2, 2, 0};
  SORTUP(4, a);
  EXPECT_EQ(a, (std::array<float, 5>{-1, 2, 2, 3, 0}));
  std::array<float, 2> b = {5, 1};
  SORTUP(1, b);
  EXPECT_EQ(b, (std::array<float, 2>{5, 1}));
}

// Six prismatic stations at x = 10..60 in a box from 5 to 70.
void six_station_fixture() {
  compartment_data_reset();
  section_work_reset();
  box(5.0F, 65.0F, 0.0F, 1.79F);
  HullGeometry& h = cmp().hull;
  h.NST = 6;
  for (int i = 1; i <= 6; ++i) set_station(i, 10.0F * static_cast<float>(i), kBase);
  h.SEC(6, 1, 3) = 1.0F;  // marks the last station
}

TEST(StationInsertion, StationsGoInTheirPlaceWithTheirBuilder) {
  six_station_fixture();
  HullGeometry& h = cmp().hull;
  bool added = true;
  STAADD(30.0004F, added);
  EXPECT_FALSE(added);
  EXPECT_EQ(h.NST, 6);

  // Between stations 3 and 4: the new station 4, interpolated from 3 and 5.
  STAADD(35.0F, added);
  EXPECT_TRUE(added);
  ASSERT_EQ(h.NST, 7);
  const float xs[] = {10, 20, 30, 35, 40, 50, 60};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(h.XST(i), xs[i - 1]) << i;
  EXPECT_EQ(h.SEC(7, 1, 3), 1.0F);
  EXPECT_LT(shape_gap(section_of(4), kBase), 2e-5);

  // Before the box: a centre-plane line over the box height, the former
  // stations one slot higher.
  STAADD(2.0F, added);
  ASSERT_EQ(h.NST, 8);
  EXPECT_EQ(h.XST(1), 2.0F);
  ASSERT_EQ(h.NPT(1), 2);
  EXPECT_EQ(h.SEC(1, 1, 1), 0.0F);
  EXPECT_EQ(h.SEC(1, 1, 2), 0.0F);
  EXPECT_EQ(h.SEC(1, 2, 1), 0.0F);
  EXPECT_EQ(h.SEC(1, 2, 2), 1.79F);
  EXPECT_EQ(h.XST(2), 10.0F);
  EXPECT_EQ(h.NPT(2), 4);

  // Inside the box beyond the last station: an end section of at least ten
  // points before cleaning, never more than the box allows.
  STAADD(65.0F, added);
  ASSERT_EQ(h.NST, 9);
  EXPECT_EQ(h.XST(9), 65.0F);
  EXPECT_EQ(h.SEC(9, 1, 1), 0.0F);
  EXPECT_NEAR(h.SEC(9, h.NPT(9), 2), 1.79F, 1e-5);

  // A full table takes no more.
  for (float x = 61.0F; h.NST < kMaxStations; x += 0.1F) STAADD(x, added);
  STAADD(69.0F, added);
  EXPECT_FALSE(added);
  EXPECT_EQ(h.NST, kMaxStations);
}

TEST(StationInsertion, GuideLinesThreadTheSection) {
  // The interpolated section keeps some in-line points of the resampling
  // next to the reference; the checks look at the points that matter.
  struct Case {
    const char* what;
    float x0, x1, gu, gv;
    std::vector<UV> in_order;  // positions as read, the reference among them
    bool corner_kept;          // the ordinary point (1, 0)
    int references;
  };
  const Case cases[] = {
      {"a point on a segment goes into it",
       0,
       40,
       1.3F,
       0.4F,
       {{0, 0}, {1, 0}, {1.3F, 0.4F}, {1.6F, 0.8F}, {1.6F, 1.79F}},
       true,
       1},
      {"equally near two segments: the earlier one",
       0,
       40,
       1.1F,
       -0.2F,
       {{0, 0}, {1.1F, -0.2F}, {1, 0}, {1.6F, 0.8F}, {1.6F, 1.79F}},
       true,
       1},
      {"an ordinary point 0.004 from it goes",
       0,
       40,
       1.0F,
       -0.004F,
       {{0, 0}, {1, -0.004F}, {1.6F, 0.8F}, {1.6F, 1.79F}},
       false,
       1},
      {"an ordinary point 0.006 from it stays",
       0,
       40,
       1.0F,
       -0.006F,
       {{0, 0}, {1, -0.006F}, {1, 0}, {1.6F, 0.8F}, {1.6F, 1.79F}},
       true,
       1},
      {"a line that does not span the station adds nothing", 20, 40, 1.3F, 0.4F, kBase, true, 0},
  };
  for (const Case& c : cases) {
    compartment_data_reset();
    section_work_reset();
    box(0.0F, 40.0F, 0.0F, 1.79F);
    HullGeometry& h = cmp().hull;
    h.NST = 2;
    set_station(1, 10.0F, kBase);
    set_station(2, 20.0F, kBase);
    h.NGL = 1;
    h.NGP(1) = 2;
    h.GLCOD(1) = 3;
    h.GL(1, 1, 1) = c.x0, h.GL(1, 1, 2) = c.gu, h.GL(1, 1, 3) = c.gv;
    h.GL(1, 2, 1) = c.x1, h.GL(1, 2, 2) = c.gu, h.GL(1, 2, 3) = c.gv;
    INSSTN(15.0F);
    const std::vector<UV> got = section_of(2);
    const auto near = [](UV a, UV b) { return std::hypot(a.u - b.u, a.v - b.v) < 2e-5; };
    std::size_t next = 0;
    for (const UV& p : got)
      if (next < c.in_order.size() && near(p, c.in_order[next])) ++next;
    EXPECT_EQ(next, c.in_order.size()) << c.what;
    EXPECT_EQ(std::any_of(got.begin(), got.end(),
                          [&](UV p) {
                            return near(p, {1, 0});
                          }),
              c.corner_kept)
        << c.what;
    int references = 0;
    for (int j = 1; j <= h.NPT(2); ++j) references += h.SEC(2, j, 3) == 10.0F ? 1 : 0;
    EXPECT_EQ(references, c.references) << c.what;
  }
}

TEST(StationInsertion, ASectionOffTheCentrePlaneStartsOnIt) {
  compartment_data_reset();
  section_work_reset();
  box(0.0F, 40.0F, 0.0F, 1.79F);
  HullGeometry& h = cmp().hull;
  h.NST = 2;
  std::vector<UV> off = kBase;
  off[0].u = 0.0001F;
  set_station(1, 10.0F, off);
  set_station(2, 20.0F, off);
  INSSTN(15.0F);
  ASSERT_GE(h.NPT(2), 2);
  EXPECT_EQ(h.SEC(2, 1, 1), 0.0F);
  EXPECT_EQ(h.SEC(2, 1, 2), h.SEC(2, 2, 2));
  EXPECT_EQ(h.SEC(2, 1, 3), 0.0F);
  EXPECT_NEAR(h.SEC(2, 2, 1), 0.0001F, 1e-7);
}

}  // namespace
}  // namespace tendra::compartment_insertion_test
