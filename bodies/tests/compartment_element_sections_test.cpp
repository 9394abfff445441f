#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/element_sections.h"

namespace tendra::compartment_element_sections_test {
namespace {

using namespace tendra::compartment;

constexpr std::array<int, 6> kNoDef{0, 0, 0, 0, 0, 0};

struct Segment {
  float pos, c2, c3, h2, h3;
};

// Element 1 of body 1 with the given segments; for axes y and z the edge
// lines are built from them as the extent routine builds them, the axis
// ends widened by `widen` beyond the first and last segment.
void set_element(int axis, const std::vector<Segment>& segs, float widen = 0.001F) {
  compartment_data_reset();
  const int n = static_cast<int>(segs.size());
  allocate_compartment_arrays(n, 1, 1);
  ElementGeometry& g = cmp().elements;
  g.ELTYP(1, 1) = axis;
  g.NESEG(1, 1) = n;
  for (int s = 1; s <= n; ++s) {
    const Segment& q = segs[static_cast<std::size_t>(s - 1)];
    g.SEGON(s, 1, 1) = 1;
    g.SEGPOS(s, 1, 1) = q.pos;
    g.SEGCEN(s, 1, 1, 2) = q.c2;
    g.SEGCEN(s, 1, 1, 3) = q.c3;
    g.SEGHW(s, 1, 1, 2) = q.h2;
    g.SEGHW(s, 1, 1, 3) = q.h3;
  }
  if (axis != 2 && axis != 3) return;
  g.NEDGP(1) = n + 2;
  const auto put = [&](int k, std::array<float, 3> p1, std::array<float, 3> p2) {
    for (int c = 1; c <= 3; ++c) {
      g.EDGE1(k, c, 1) = p1[static_cast<std::size_t>(c - 1)];
      g.EDGE2(k, c, 1) = p2[static_cast<std::size_t>(c - 1)];
    }
  };
  const auto on_axis = [&](const Segment& q, float p) {
    return axis == 2 ? std::array<float, 3>{q.c2, p, q.c3} : std::array<float, 3>{q.c2, q.c3, p};
  };
  put(1, on_axis(segs.front(), segs.front().pos - widen),
      on_axis(segs.front(), segs.front().pos - widen));
  put(n + 2, on_axis(segs.back(), segs.back().pos + widen),
      on_axis(segs.back(), segs.back().pos + widen));
  for (int s = 1; s <= n; ++s) {
    const Segment& q = segs[static_cast<std::size_t>(s - 1)];
    if (axis == 2)
      put(s + 1, {q.c2 - q.h2, q.pos, q.c3}, {q.c2 + q.h2, q.pos, q.c3});
    else
      put(s + 1, {q.c2 - q.h2, q.c3, q.pos}, {q.c2 + q.h2, q.c3, q.pos});
  }
}

std::vector<std::array<float, 2>> section_at(float x) {
  CompartmentData& d = cmp();
  d.hull.NST = 3;
  d.hull.XST(2) = x;
  ELMSEC(1, 2, kNoDef, 1, false);
  std::vector<std::array<float, 2>> p;
  for (int k = 1; k <= d.poly.NW; ++k) p.push_back({d.poly.XW(k), d.poly.YW(k)});
  return p;
}

double shoelace(const std::vector<std::array<float, 2>>& p) {
  double a = 0.0;
  for (std::size_t k = 0; k + 1 < p.size(); ++k)
    a += static_cast<double>(p[k][0]) * p[k + 1][1] - static_cast<double>(p[k + 1][0]) * p[k][1];
  return a / 2.0;
}

void expect_closed_without_repeats(const std::vector<std::array<float, 2>>& p) {
  ASSERT_GE(p.size(), 2U);
  EXPECT_EQ(p.front(), p.back());
  for (std::size_t k = 0; k + 1 < p.size(); ++k)
    EXPECT_FALSE(std::fabs(p[k][0] - p[k + 1][0]) < 1e-6F &&
                 std::fabs(p[k][1] - p[k + 1][1]) < 1e-6F)
        << "vertex " << k + 1 << " repeated";
}

TEST(ElementSection, EllipseAlongXStartsAtItsOutermostPointOnTheNegativeSide) {
  set_element(1, {{0, 0, 0, 2, 1}, {10, 0, 0, 2, 1}});
  const auto p = section_at(5.0F);
  ASSERT_EQ(p.size(), 145U);
  // Before the start vertex moves: 1 (0, -1), 37 (2, 0), 73 (2e-4, 1),
  // 109 (-2, 0); the section now begins at the old vertex 109.
  const auto near = [](std::array<float, 2> q, float u, float v) {
    return std::fabs(q[0] - u) < 2e-5F && std::fabs(q[1] - v) < 2e-5F;
  };
  EXPECT_TRUE(near(p[0], -2, 0));
  EXPECT_TRUE(near(p[144], -2, 0));
  EXPECT_TRUE(near(p[36], 0, -1));
  EXPECT_TRUE(near(p[72], 2, 0));
  EXPECT_TRUE(near(p[108], 2e-4F, 1));
  // 144 points at equal eccentric angles: the affine image of a regular
  // 144-gon, area (N/2) a b sin(2 pi / N).
  const double n = 144, exact = n / 2 * 2 * 1 * std::sin(2 * std::numbers::pi / n);
  EXPECT_NEAR(shoelace(p), exact, 1e-5 * exact);
  const CompartmentData& d = cmp();
  EXPECT_FLOAT_EQ(d.SUMIN_[1], -2.0F);
  EXPECT_FLOAT_EQ(d.SUMAX_[1], 2.0F);
  EXPECT_NEAR(d.SVMIN_[1], -1.0F, 1e-3);
  EXPECT_NEAR(d.SVMAX_[1], 1.0F, 1e-3);
}

TEST(ElementSection, TaperedEllipseAlongXFollowsTheSegmentTableAndItsEnds) {
  set_element(1, {{0, 1, 2, 2, 1}, {10, 3, 4, 4, 3}});
  const double n = 144, k = n / 2 * std::sin(2 * std::numbers::pi / n);
  struct Case {
    float x;
    double yc, zc, a, b;
  };
  for (const Case& c : {Case{5, 2, 3, 3, 2}, Case{-4, 1, 2, 2, 1}, Case{12, 3, 4, 4, 3}}) {
    SCOPED_TRACE(testing::Message() << "x " << c.x);
    const auto p = section_at(c.x);
    EXPECT_NEAR(shoelace(p), k * c.a * c.b, 1e-5 * k * c.a * c.b);
    EXPECT_NEAR(p[0][0], c.yc - c.a, 1e-5);
    EXPECT_NEAR(p[0][1], c.zc, 1e-5);
  }
}

// A cylinder along y or z cut at x: a band of breadth 2 h sqrt(1 - r^2)
// over the element's length, closed by slivers at the widened ends.
TEST(ElementSection, CylindersAlongYAndZGiveTheirChordBandsAndVolume) {
  const double pi = std::numbers::pi;
  struct Case {
    const char* what;
    int axis;
    float p0, p1, cx, c3, hx, h3;
  };
  const Case cases[] = {
      {"along z", 3, 1, 9, 2, -1, 1.5F, 0.8F},
      {"along y", 2, -4, 4, -1, 5, 0.6F, 1.2F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_element(c.axis, {{c.p0, c.cx, c.c3, c.hx, c.h3}, {c.p1, c.cx, c.c3, c.hx, c.h3}});
    // Midpoints in the angle: x = cx - hx cos(t), dx = hx sin(t) dt.
    const int n = 40;
    double volume = 0.0;
    for (int j = 0; j < n; ++j) {
      const double t = pi * (j + 0.5) / n;
      const auto x = static_cast<float>(c.cx - c.hx * std::cos(t));
      const auto p = section_at(x);
      expect_closed_without_repeats(p);
      const double r = (x - c.cx) / c.hx;
      const double band = 2 * c.h3 * std::sqrt(1 - r * r) * (c.p1 - c.p0);
      EXPECT_NEAR(shoelace(p), band, 2e-3 * c.h3 + 1e-4 * band) << "x " << x;
      volume += shoelace(p) * c.hx * std::sin(t) * pi / n;
      // The extent: the band's breadth across, its length along (reaching
      // into the widened ends by less than 0.001).
      const CompartmentData& d = cmp();
      const double half = c.h3 * std::sqrt(1 - r * r);
      if (c.axis == 3) {
        EXPECT_NEAR(d.SUMIN_[1], c.c3 - half, 1e-4);
        EXPECT_NEAR(d.SVMAX_[1], c.p1 + 0.0005, 0.0006);
      } else {
        EXPECT_NEAR(d.SUMIN_[1], c.p0 - 0.0005, 0.0006);
        EXPECT_NEAR(d.SVMAX_[1], c.c3 + half, 1e-4);
      }
    }
    const double exact = pi * c.hx * c.h3 * (c.p1 - c.p0);
    EXPECT_NEAR(volume, exact, 5e-3 * exact);
  }
}

TEST(ElementSection, TaperedElementAlongZInterpolatesItsLevels) {
  // Three segments unevenly spaced; the half-widths and the centre change
  // linearly between them.
  const std::vector<Segment> segs{{0, 0, 0, 2, 2}, {2, 0, 0.5F, 2.5F, 1.5F}, {9, 0, 0, 1.5F, 1}};
  set_element(3, segs);
  const float x = 0.4F;
  const auto p = section_at(x);
  expect_closed_without_repeats(p);
  // Reference: the band between the two chord ends of each height,
  // integrated finely in z.
  double band = 0.0;
  const int m = 20000;
  for (int j = 0; j < m; ++j) {
    const double z = 9.0 * (j + 0.5) / m;
    const std::size_t l = z < 2 ? 0 : 1;
    const double f = (z - segs[l].pos) / (segs[l + 1].pos - segs[l].pos);
    const double pa = segs[l].h2 + f * (segs[l + 1].h2 - segs[l].h2);
    const double pb = segs[l].h3 + f * (segs[l + 1].h3 - segs[l].h3);
    const double r = x / pa;
    band += 2 * pb * std::sqrt(1 - r * r) * 9.0 / m;
  }
  EXPECT_NEAR(shoelace(p), band, 2e-3 * band);
}

TEST(ElementSection, EdgeCases) {
  // Station beyond the edges of an element along z: one point, extents at
  // their start values.
  set_element(3, {{0, 0, 0, 1, 1}, {5, 0, 0, 1, 1}});
  CompartmentData& d = cmp();
  d.SVMIN_[1] = d.SVMAX_[1] = d.SUMIN_[1] = d.SUMAX_[1] = 7.0F;
  auto p = section_at(3.0F);
  EXPECT_EQ(p.size(), 1U);
  EXPECT_EQ(d.SVMIN_[1], 999.99F);
  EXPECT_EQ(d.SVMAX_[1], -999.99F);
  EXPECT_EQ(d.SUMIN_[1], 999.99F);
  EXPECT_EQ(d.SUMAX_[1], -999.99F);

  // Segments spanning less than 0.001: nothing beyond the one point.
  set_element(3, {{2, 0, 0, 1, 1}, {2.0005F, 0, 0, 1, 1}});
  d.SVMIN_[1] = d.SVMAX_[1] = d.SUMIN_[1] = d.SUMAX_[1] = 7.0F;
  p = section_at(0.2F);
  EXPECT_EQ(p.size(), 1U);
  EXPECT_EQ(d.SVMIN_[1], 7.0F);
  EXPECT_EQ(d.SUMAX_[1], 7.0F);

  // A station on the vertex shared by two edge segments is crossed twice;
  // the section keeps one vertex there. A cone along z narrowing from
  // radius 2 to 1; x = -1.5 meets EDGE1 at its corner at z = 2.
  set_element(3, {{0, 0, 0, 2, 2}, {2, 0, 0, 1.5F, 1.5F}, {4, 0, 0, 1, 1}}, 0.0F);
  p = section_at(-1.5F);
  expect_closed_without_repeats(p);
  int at_corner = 0;
  for (std::size_t k = 0; k + 1 < p.size(); ++k) at_corner += p[k] == std::array<float, 2>{0, 2};
  EXPECT_EQ(at_corner, 1);

  // Edge lines reaching past a level's ellipse: that level's chord ends
  // are pd -/+ pb 1e-4.
  set_element(3, {{0, 0, 3, 1, 2}, {4, 0, 3, 1, 2}});
  ElementGeometry& g = d.elements;
  for (int k = 2; k <= 3; ++k) {
    g.EDGE1(k, 1, 1) = -5.0F;
    g.EDGE2(k, 1, 1) = 5.0F;
  }
  p = section_at(-3.0F);
  bool found = false;
  for (const auto& q : p) found = found || (std::fabs(q[0] - (3 + 2e-4F)) < 2e-6F && q[1] == 4.0F);
  EXPECT_TRUE(found);

  // Another axis code: the polygon stands, only its start moves.
  set_element(4, {{0, 0, 0, 1, 1}, {4, 0, 0, 1, 1}});
  const std::vector<std::array<float, 2>> tri{{1, 0}, {2, 1}, {0, 2}, {1, 0}};
  d.poly.NW = 4;
  for (int k = 1; k <= 4; ++k) {
    d.poly.XW(k) = tri[static_cast<std::size_t>(k - 1)][0];
    d.poly.YW(k) = tri[static_cast<std::size_t>(k - 1)][1];
  }
  p = section_at(1.0F);
  EXPECT_EQ(p, (std::vector<std::array<float, 2>>{{0, 2}, {1, 0}, {2, 1}, {0, 2}}));
  EXPECT_EQ(d.SUMIN_[1], 0.0F);
  EXPECT_EQ(d.SVMAX_[1], 2.0F);
}

TEST(ElementSection, EdgeLinesOfEveryBodyHaveTheirOwnSlots) {
  compartment_data_reset();
  allocate_compartment_arrays(3, 2, 2);
  ElementGeometry& g = cmp().elements;
  float value = 0.0F;
  for (int i = 1; i <= 2; ++i) {
    g.NEDGP(i) = 10 + i;
    for (int c = 1; c <= 3; ++c)
      for (int k = 1; k <= 5; ++k) {
        g.EDGE1(k, c, i) = ++value;
        g.EDGE2(k, c, i) = -value;
      }
  }
  value = 0.0F;
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(g.NEDGP(i), 10 + i);
    for (int c = 1; c <= 3; ++c)
      for (int k = 1; k <= 5; ++k) {
        ++value;
        EXPECT_EQ(g.EDGE1(k, c, i), value);
        EXPECT_EQ(g.EDGE2(k, c, i), -value);
      }
  }
}

struct SideCutCall {
  int M, K, J;
  std::array<int, 6> NUM;
  bool ICL;
};
std::vector<SideCutCall>& side_cut_calls() {
  static std::vector<SideCutCall> calls;
  return calls;
}
void record_side_cut(int M, int K, const std::array<int, 6>& NUM, int J, bool ICL) {
  side_cut_calls().push_back({M, K, J, NUM, ICL});
}

TEST(ElementSection, ElementWithADefinitionRowIsCutAtItsFourSides) {
  set_element(1, {{0, 0, 0, 2, 1}, {10, 0, 0, 2, 1}});
  cmp().elements.IDEF(1, 1) = 3;
  cmp().hull.XST(4) = 5.0F;
  side_cut_calls().clear();
  set_element_side_cut(record_side_cut);
  const std::array<int, 6> ndef{1, 2, 3, 4, 5, 6};
  ELMSEC(1, 4, ndef, 1, true);
  set_element_side_cut(nullptr);
  ASSERT_EQ(side_cut_calls().size(), 4U);
  for (int K = 1; K <= 4; ++K) {
    const SideCutCall& c = side_cut_calls()[static_cast<std::size_t>(K - 1)];
    EXPECT_EQ(c.M, 3);
    EXPECT_EQ(c.K, K);
    EXPECT_EQ(c.J, 4);
    EXPECT_EQ(c.NUM, ndef);
    EXPECT_TRUE(c.ICL);
  }
}

}  // namespace
}  // namespace tendra::compartment_element_sections_test
