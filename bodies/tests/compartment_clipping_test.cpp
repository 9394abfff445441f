/*
 * Checks CLIPHP, which clips a polygon against a half-plane, and THINWP, which removes its least
 * significant vertices. Both work in place on the shared work polygon behind cmp(), so a test
 * resets the compartment data, loads a closed vertex list, makes the call and reads the polygon
 * back. Random convex polygons are compared with an independent double-precision clipper or with
 * area identities, while tables of small cases pin exact vertices, crossing lists and status
 * codes. Slots in the shared arrays count from 1, those in the vectors from 0.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/halfplane_clip.h"
#include "bodies/compartments/polygon_thinning.h"

namespace tendra::compartment_clipping_test {
namespace {

using namespace tendra::compartment;

using Point = std::array<double, 2>;
using Points = std::vector<Point>;

// Nothing is appended here: the caller passes a list whose last vertex already repeats the first
// when a closed polygon is wanted. An empty list just sets NW to 0. Slots beyond NW keep their old
// contents, which is why callers reset first.
void set_work_polygon(const std::vector<std::array<float, 2>>& pts) {
  WorkPolygon& w = cmp().poly;
  w.NW = static_cast<int>(pts.size());
  for (int j = 1; j <= w.NW; ++j) {
    w.XW(j) = pts[static_cast<std::size_t>(j - 1)][0];
    w.YW(j) = pts[static_cast<std::size_t>(j - 1)][1];
  }
}

std::vector<std::array<float, 2>> work_polygon() {
  const WorkPolygon& w = cmp().poly;
  std::vector<std::array<float, 2>> pts;
  for (int j = 1; j <= w.NW; ++j) pts.push_back({w.XW(j), w.YW(j)});
  return pts;
}

// Signed area, positive for counter-clockwise order. Open and closed lists give the same result,
// because the wrap-around edge of a closed list joins two equal points and adds zero. Empty and
// one-point lists give 0.
double shoelace(const Points& p) {
  double a = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point& q = p[i];
    const Point& r = p[(i + 1) % p.size()];
    a += q[0] * r[1] - r[0] * q[1];
  }
  return a / 2.0;
}

double work_area() {
  Points p;
  for (const auto& v : work_polygon()) p.push_back({v[0], v[1]});
  return shoelace(p);
}

// Positive on the kept side of the line through a and b for each mode.
double kept_side(int mode, const Point& a, const Point& b, const Point& p) {
  switch (mode) {
    case 1:
      return p[1] - (a[1] + (b[1] - a[1]) * (p[0] - a[0]) / (b[0] - a[0]));
    case 3:
      return (a[1] + (b[1] - a[1]) * (p[0] - a[0]) / (b[0] - a[0])) - p[1];
    case 2:
      return (a[0] + (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1])) - p[0];
    default:
      return p[0] - (a[0] + (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]));
  }
}

// Sutherland-Hodgman against one half-plane, in double precision, on the
// open vertex list.
Points reference_clip(const Points& poly, int mode, const Point& a, const Point& b) {
  Points out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point& p = poly[i];
    const Point& q = poly[(i + 1) % poly.size()];
    const double sp = kept_side(mode, a, b, p), sq = kept_side(mode, a, b, q);
    // A point exactly on the line counts as kept. The vertex goes out before the crossing on the
    // edge that leaves it, so the output keeps the input's direction.
    if (sp >= 0) out.push_back(p);
    if ((sp >= 0) != (sq >= 0)) {
      // The signs differ here, so the divisor is not zero. With sp = 1 and sq = -1, t is 0.5, the
      // middle of the edge; the scale of the distances cancels out.
      const double t = sp / (sp - sq);
      out.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
    }
  }
  return out;
}

// A convex counter-clockwise polygon: points of an ellipse, one in each of
// n equal sectors, in single precision; the open list and its closed form.
std::pair<Points, std::vector<std::array<float, 2>>> random_convex(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double cx = 20 * unit(rng) - 10, cy = 20 * unit(rng) - 10;
  const double rx = 1 + 9 * unit(rng), ry = 1 + 9 * unit(rng);
  Points open;
  std::vector<std::array<float, 2>> closed;
  for (int k = 0; k < n; ++k) {
    // The random offset covers only 0.8 of a sector, so consecutive angles stay at least 0.2 of a
    // sector apart and the vertices remain in counter-clockwise order.
    const double t = 2 * std::numbers::pi * (k + 0.8 * unit(rng)) / n;
    const auto x = static_cast<float>(cx + rx * std::cos(t));
    const auto y = static_cast<float>(cy + ry * std::sin(t));
    // The open list receives the values already rounded to float, so the reference clipper starts
    // from exactly the coordinates that CLIPHP sees.
    open.push_back({x, y});
    closed.push_back({x, y});
  }
  closed.push_back(closed.front());
  return {open, closed};
}

TEST(HalfPlaneClip, ClippedAreaOfRandomConvexPolygonsMatchesSutherlandHodgman) {
  std::mt19937 rng(1907);
  std::uniform_real_distribution<float> u(-12.0F, 12.0F);
  int cut = 0;
  for (int trial = 0; trial < 1000; ++trial) {
    compartment_data_reset();
    const auto [open, closed] = random_convex(rng, 3 + trial % 30);
    const int mode = 1 + trial % 4;
    float x1 = u(rng), y1 = u(rng), x2 = u(rng), y2 = u(rng);
    if (trial % 10 == 0) (mode == 1 || mode == 3) ? void(y2 = y1) : void(x2 = x1);
    // A line nearly parallel to the axis its mode divides along would make the slope huge and the
    // comparison meaningless, so the trial is skipped.
    if (std::fabs(x2 - x1) < 0.1F && (mode == 1 || mode == 3)) continue;
    if (std::fabs(y2 - y1) < 0.1F && (mode == 2 || mode == 4)) continue;
    set_work_polygon(closed);
    // 9 is none of the status codes expected in these tests, so a call that leaves ist unset fails
    // the check.
    int ist = 9;
    CLIPHP(x1, y1, x2, y2, mode, ist, 0, 1);
    ASSERT_EQ(ist, 0);
    const Points ref = reference_clip(open, mode, {x1, y1}, {x2, y2});
    // Fewer than three reference points enclose nothing. CLIPHP reports such a result as a single
    // vertex, whose area is also 0.
    const double expected = ref.size() < 3 ? 0.0 : shoelace(ref);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " mode " << mode);
    // The tolerance grows with the area of the unclipped polygon, since CLIPHP works on float
    // coordinates; the added 1 keeps it from vanishing for tiny polygons.
    EXPECT_NEAR(work_area(), expected, 1e-4 * (1.0 + shoelace(open)));
    const auto out = work_polygon();
    EXPECT_EQ(out.front(), out.back());
    // Counts the trials where the line really splits the polygon. Without the final check on this
    // count, the test could pass on polygons that were merely kept or dropped whole.
    if (expected > 0.0 && expected < shoelace(open)) ++cut;
  }
  EXPECT_GT(cut, 300);
}

TEST(HalfPlaneClip, OppositeHalfPlanesShareTheArea) {
  std::mt19937 rng(19071);
  std::uniform_real_distribution<float> u(-8.0F, 8.0F);
  for (int trial = 0; trial < 300; ++trial) {
    const auto [open, closed] = random_convex(rng, 3 + trial % 25);
    const float x1 = u(rng), y1 = u(rng), x2 = u(rng), y2 = u(rng);
    // The same line serves both pairs of modes, so it must be neither nearly vertical (modes 1 and
    // 3) nor nearly horizontal (modes 2 and 4).
    if (std::fabs(x2 - x1) < 0.1F || std::fabs(y2 - y1) < 0.1F) continue;
    for (const auto& pair : {std::array<int, 2>{1, 3}, std::array<int, 2>{2, 4}}) {
      double sum = 0.0;
      for (int mode : pair) {
        compartment_data_reset();
        // Clipping overwrites the work polygon, so the second mode of a pair needs the full
        // polygon loaded again.
        set_work_polygon(closed);
        int ist = 9;
        CLIPHP(x1, y1, x2, y2, mode, ist, 0, 1);
        ASSERT_EQ(ist, 0);
        sum += work_area();
      }
      EXPECT_NEAR(sum, shoelace(open), 1e-4 * (1.0 + shoelace(open))) << "trial " << trial;
    }
  }
}

TEST(HalfPlaneClip, SquaresAndTheReservedFirstSlot) {
  using Poly = std::vector<std::array<float, 2>>;
  // line holds x1, y1, x2, y2. out is the closed result, and crossings lists the recorded points
  // in the order the edges are walked. In the second case the edge down from (1,2) gives (1,1)
  // first and the closing edge gives (3,1) last; vertex 1 was cut off, so the output starts at
  // (3,1).
  struct Case {
    const char* what;
    Poly in;
    float line[4];
    int mode;
    Poly out;
    Poly crossings;
  };
  const Case cases[] = {
      {"square from (1,0), keep below y = 1",
       {{1, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 0}},
       {0, 1, 5, 1},
       3,
       {{1, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 0}},
       {{3, 1}, {1, 1}}},
      {"square from (3,2): slot 1 gets the last crossing",
       {{3, 2}, {1, 2}, {1, 0}, {3, 0}, {3, 2}},
       {0, 1, 5, 1},
       3,
       {{3, 1}, {1, 1}, {1, 0}, {3, 0}, {3, 1}},
       {{1, 1}, {3, 1}}},
      {"wholly discarded, vertex 1 outside",
       {{1, 2}, {3, 2}, {3, 4}, {1, 2}},
       {0, 1, 5, 1},
       3,
       {{0, 0}},
       {}},
      {"wholly kept",
       {{1, 2}, {3, 2}, {3, 4}, {1, 2}},
       {0, 1, 5, 1},
       1,
       {{1, 2}, {3, 2}, {3, 4}, {1, 2}},
       {}},
      {"vertical line, keep x > 0, vertex 1 outside",
       {{-1, 0}, {1, 0}, {1, 1}, {-1, 1}, {-1, 0}},
       {0, 0, 0, 5},
       4,
       {{0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}},
       {{0, 0}, {0, 1}}},
      {"a vertex on the line is kept and recorded",
       {{0, 0}, {2, 0}, {1, 2}, {0, 0}},
       {0, 0, 5, 0},
       1,
       {{0, 0}, {2, 0}, {1, 2}, {0, 0}},
       {{0, 0}, {2, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The clipped polygon must be the same whether or not crossings are recorded; only listm 1 may
    // add points to station 7.
    for (int listm : {0, 1}) {
      compartment_data_reset();
      set_work_polygon(c.in);
      int ist = 9;
      CLIPHP(c.line[0], c.line[1], c.line[2], c.line[3], c.mode, ist, listm, 7);
      EXPECT_EQ(ist, 0);
      EXPECT_EQ(work_polygon(), c.out);
      CrossingList& x = cmp().cross;
      Poly rec;
      for (int m = 1; m <= x.NCA(7); ++m) rec.push_back({x.PA(7, 1, m), x.PA(7, 2, m)});
      EXPECT_EQ(rec, listm == 1 ? c.crossings : Poly{});
    }
  }
}

TEST(HalfPlaneClip, RefusedCallsChangeNothing) {
  using Poly = std::vector<std::array<float, 2>>;
  const Poly square = {{1, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 0}};
  // A closed zigzag of 300 vertices across y = 0: clipping it would give
  // about 445 points.
  Poly comb;
  // Even k lies at -1 and odd k at 1, so each step crosses y = 0. Mode 3 keeps the 149 low
  // vertices and adds 298 crossings, well over 300 points.
  for (int k = 0; k < 297; ++k) comb.push_back({static_cast<float>(k), k % 2 == 0 ? -1.0F : 1.0F});
  comb.push_back({297, 5});
  comb.push_back({-1, 5});
  comb.push_back(comb.front());
  // ist is the expected refusal code. The rows also fix which check wins: coincident points with
  // mode 1 give -2 although they also have no extent in x, and an invalid mode gives -3 even when
  // the points coincide.
  struct Case {
    const char* what;
    Poly poly;
    float line[4];
    int mode, listm, k;
    int ist;
  };
  const Case cases[] = {
      {"horizontal line, mode 2", square, {0, 1, 5, 1}, 2, 0, 1, -1},
      {"vertical line, mode 3", square, {2, 0, 2, 5}, 3, 0, 1, -1},
      {"coincident points", square, {2, 1, 2, 1}, 1, 0, 1, -2},
      {"mode 5", square, {0, 1, 5, 1}, 5, 0, 1, -3},
      {"mode 0 before coincident points", square, {2, 1, 2, 1}, 0, 0, 1, -3},
      {"open polygon", {{1, 0}, {3, 0}, {3, 2}, {1, 2}}, {0, 1, 5, 1}, 3, 0, 1, -4},
      {"no vertices", {}, {0, 1, 5, 1}, 3, 0, 1, -4},
      {"crossing list of station 0", square, {0, 1, 5, 1}, 3, 1, 0, -5},
      {"crossing list of station 49", square, {0, 1, 5, 1}, 3, 1, 49, -5},
      {"more than 300 output points", comb, {0, 0, 5, 0}, 3, 0, 1, -5},
  };
  for (const Case& c : cases) {
    compartment_data_reset();
    set_work_polygon(c.poly);
    CompartmentData& d = cmp();
    // Recognisable values are planted in the clip line and crossing list so that an overwrite
    // shows up; the copies taken next are compared after the call.
    d.clip.X0 = 7.0;
    d.clip.XO[5] = 3.0F;
    d.cross.NCA(1) = 2;
    const WorkPolygon poly = d.poly;
    const ClipLine clip = d.clip;
    const CrossingList cross = d.cross;
    int ist = 9;
    CLIPHP(c.line[0], c.line[1], c.line[2], c.line[3], c.mode, ist, c.listm, c.k);
    EXPECT_EQ(ist, c.ist) << c.what;
    EXPECT_EQ(d.poly.NW, poly.NW) << c.what;
    EXPECT_EQ(d.poly.XYW, poly.XYW) << c.what;
    EXPECT_EQ(d.clip.X0, clip.X0) << c.what;
    EXPECT_EQ(d.clip.XO, clip.XO) << c.what;
    EXPECT_EQ(d.cross.NCA_, cross.NCA_) << c.what;
  }
  // With crossing-list mode 0 a station outside the list is never read.
  compartment_data_reset();
  set_work_polygon(square);
  int ist = 9;
  CLIPHP(0, 1, 5, 1, 3, ist, 0, 0);
  EXPECT_EQ(ist, 0);
}

TEST(HalfPlaneClip, CrossingListKeepsAtMostEightPointsPerStation) {
  const std::vector<std::array<float, 2>> square = {{1, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 0}};
  compartment_data_reset();
  CrossingList& x = cmp().cross;
  // Seven of the eight places are taken beforehand, with point m at (m, m). The clip finds (3,1)
  // and then (1,1): the first fills place 8 and the second is dropped without an error status.
  x.NCA(4) = 7;
  for (int m = 1; m <= 7; ++m) x.PA(4, 1, m) = x.PA(4, 2, m) = static_cast<float>(m);
  set_work_polygon(square);
  int ist = 9;
  CLIPHP(0, 1, 5, 1, 3, ist, 1, 4);
  EXPECT_EQ(ist, 0);
  EXPECT_EQ(x.NCA(4), 8);
  EXPECT_EQ(x.PA(4, 1, 8), 3.0F);  // the first crossing takes the last place
  EXPECT_EQ(x.PA(4, 2, 8), 1.0F);
  // With the list already full, another clip still succeeds and must leave the stored points,
  // including place 7, as they were.
  set_work_polygon(square);
  CLIPHP(0, 1, 5, 1, 3, ist, 1, 4);
  EXPECT_EQ(ist, 0);
  EXPECT_EQ(x.NCA(4), 8);
  EXPECT_EQ(x.PA(4, 1, 8), 3.0F);
  EXPECT_EQ(x.PA(4, 1, 7), 7.0F);
  EXPECT_EQ(x.NCA(3), 0);
  EXPECT_EQ(x.NCA(5), 0);
}

TEST(PolygonThinning, LeastSignificantVertexGoesWithRecomputationAndLowerIndexOnTies) {
  using Poly = std::vector<std::array<float, 2>>;
  // nt is the wanted vertex count including the closing vertex: 8 vertices with nt 6 lose two. The
  // significance in these cases is twice the area of the triangle a vertex forms with its
  // neighbours, so (4, 0.3) between (3,0) and (5,0) has 2 * 0.3 = 0.6. iflg1 is -1 when no vertex
  // can be removed, iflg2 is -1 when there is nothing to do.
  struct Case {
    const char* what;
    Poly in;
    int nt;
    Poly out;
    int iflg1, iflg2;
  };
  const Case cases[] = {
      // Vertex 5 goes first (0.6); then vertices 3 and 4 both have 1.0 once
      // 4 is recomputed, and the lower index goes. With stale values vertex
      // 4 (0.8) would go.
      {"recomputed after each removal, ties to the lower index",
       {{0, 0}, {1, 0}, {2, 0.5F}, {3, 0}, {4, 0.3F}, {5, 0}, {5, 5}, {0, 0}},
       6,
       {{0, 0}, {1, 0}, {3, 0}, {5, 0}, {5, 5}, {0, 0}},
       0,
       0},
      {"collinear point on the third edge",
       {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 0}},
       5,
       {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
       0,
       0},
      {"vertex 2 is never a candidate",
       {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
       5,
       {{0, 0}, {1, 0}, {2, 2}, {0, 2}, {0, 0}},
       0,
       0},
      {"three vertices: no candidate",
       {{0, 0}, {1, 0}, {0, 0}},
       2,
       {{0, 0}, {1, 0}, {0, 0}},
       -1,
       0},
      {"significance at the limit",
       {{0, 0}, {100, 0}, {200, 100}, {0, 200}, {0, 0}},
       4,
       {{0, 0}, {100, 0}, {200, 100}, {0, 200}, {0, 0}},
       -1,
       0},
      {"target reached already",
       {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 0}},
       5,
       {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 0}},
       0,
       -1},
      {"two vertices", {{0, 0}, {0, 0}}, 1, {{0, 0}, {0, 0}}, 0, -1},
  };
  for (const Case& c : cases) {
    compartment_data_reset();
    set_work_polygon(c.in);
    int iflg1 = 9, iflg2 = 9;
    THINWP(c.nt, 1, iflg1, iflg2);
    EXPECT_EQ(work_polygon(), c.out) << c.what;
    EXPECT_EQ(iflg1, c.iflg1) << c.what;
    EXPECT_EQ(iflg2, c.iflg2) << c.what;
    // Freed slots are cleared.
    for (int j = cmp().poly.NW + 1; j <= static_cast<int>(c.in.size()); ++j) {
      EXPECT_EQ(cmp().poly.XW(j), 0.0F) << c.what;
      EXPECT_EQ(cmp().poly.YW(j), 0.0F) << c.what;
    }
  }
}

TEST(PolygonThinning, ExtraCollinearVerticesGoFirstAndTheAreaStays) {
  std::mt19937 rng(1908);
  std::uniform_int_distribution<int> count(1, 3);
  for (int trial = 0; trial < 100; ++trial) {
    const auto [open, closed] = random_convex(rng, 5 + trial % 15);
    // Midpoints of dyadic fractions of edges 2..n, so that vertex 2 stays a
    // corner and the inserted points are exactly on their edges.
    std::vector<std::array<float, 2>> dense = {closed[0], closed[1]};
    int extra = 0;
    // Starts at the second edge, because a point placed on the first edge would take slot 2, which
    // THINWP does not consider for removal.
    for (std::size_t i = 1; i + 1 < closed.size(); ++i) {
      const int m = count(rng);
      for (int k = 1; k <= m; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(m + 1);
        dense.push_back({closed[i][0] + t * (closed[i + 1][0] - closed[i][0]),
                         closed[i][1] + t * (closed[i + 1][1] - closed[i][1])});
        ++extra;
      }
      dense.push_back(closed[i + 1]);
    }
    compartment_data_reset();
    set_work_polygon(dense);
    const double area = work_area();
    for (int k = 0; k < extra; ++k) {
      int iflg1 = 9, iflg2 = 9;
      // Asking for one vertex fewer than the current count removes one per call, so after extra
      // calls the count is back to that of closed. The exact comparison below then shows that no
      // true corner was taken in place of an inserted point.
      THINWP(cmp().poly.NW - 1, 1, iflg1, iflg2);
      ASSERT_EQ(iflg1, 0);
      ASSERT_EQ(iflg2, 0);
    }
    EXPECT_EQ(work_polygon(), closed) << "trial " << trial;
    EXPECT_NEAR(work_area(), area, 1e-5 * area);
  }
}

}  // namespace
}  // namespace tendra::compartment_clipping_test
