#include "static_module/analysis/winch_start.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "database/array_views.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::winch_start_test {
namespace {

constexpr int kPrint = 74;
constexpr int kNredat = 13, kNrdats = 2;
using Vec = std::array<double, 3>;

Vec minus(const Vec& a, const Vec& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double dot(const Vec& a, const Vec& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double norm(const Vec& a) {
  return std::sqrt(dot(a, a));
}
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Lines of straight elements between given points; a negative segment
// number makes a connector element. Element transformations have the
// element axis as first row, the second axis horizontal.
struct LineModel {
  std::vector<Vec> x;
  std::vector<std::int32_t> n1, n2, seg, linfem;
  std::vector<float> raseda;
  int nves = 1, nsbody = 0, nnodis = 12;

  int node(const Vec& p) {
    x.push_back(p);
    return static_cast<int>(x.size());
  }
  // Line from node `start` (0: a new node at `from`) to `to`, one element per
  // entry of `segs`, all of equal length.
  int line(const Vec& from, const Vec& to, const std::vector<int>& segs, int start = 0) {
    const Vec a = start > 0 ? x[static_cast<std::size_t>(start - 1)] : from;
    int prev = start > 0 ? start : node(from);
    const int first = static_cast<int>(seg.size()) + 1;
    const double n = static_cast<double>(segs.size());
    for (std::size_t k = 0; k < segs.size(); ++k) {
      const double f = static_cast<double>(k + 1) / n;
      const int next =
          node({a[0] + f * (to[0] - a[0]), a[1] + f * (to[1] - a[1]), a[2] + f * (to[2] - a[2])});
      n1.push_back(prev), n2.push_back(next), seg.push_back(segs[k]);
      if (segs[k] > 0) {
        if (raseda.size() < static_cast<std::size_t>(kNrdats * segs[k])) {
          raseda.resize(static_cast<std::size_t>(kNrdats * segs[k]), 0.0f);
        }
        raseda[static_cast<std::size_t>(kNrdats * (segs[k] - 1))] +=
            static_cast<float>(norm(minus(to, a)) / n);
      }
      prev = next;
    }
    linfem.push_back(first);
    linfem.push_back(static_cast<int>(seg.size()));
    return static_cast<int>(linfem.size() / 2);
  }
  int nel() const { return static_cast<int>(seg.size()); }
  int nnod() const { return static_cast<int>(x.size()); }

  // Arrays of the model as the start configuration leaves them.
  std::vector<std::int32_t> mnpc, mpmnpc, inodst, iroskw, iqavbo;
  std::vector<double> raelda, cooref, coodef, coobnd, troskw, distot;
  void build(int skew_room) {
    mnpc.clear(), mpmnpc.clear(), raelda.clear(), cooref.clear(), inodst.clear();
    for (int e = 0; e < nel(); ++e) {
      mpmnpc.push_back(2 * e + 1);
      mnpc.push_back(n1[static_cast<std::size_t>(e)]);
      mnpc.push_back(n2[static_cast<std::size_t>(e)]);
      const Vec a = x[static_cast<std::size_t>(n1[static_cast<std::size_t>(e)] - 1)];
      const Vec b = x[static_cast<std::size_t>(n2[static_cast<std::size_t>(e)] - 1)];
      const double len = norm(minus(b, a));
      const Vec u{(b[0] - a[0]) / len, (b[1] - a[1]) / len, (b[2] - a[2]) / len};
      Vec v = cross({0, 0, 1}, u);
      const double nv = norm(v);
      v = nv > 1e-9 ? Vec{v[0] / nv, v[1] / nv, v[2] / nv} : Vec{0, 1, 0};
      const Vec w = cross(u, v);
      std::vector<double> rec(kNredat, 0.0);
      rec[0] = rec[10] = rec[11] = len;
      for (int c = 0; c < 3; ++c) {  // by columns, rows u, v, w
        rec[static_cast<std::size_t>(1 + 3 * c)] = u[static_cast<std::size_t>(c)];
        rec[static_cast<std::size_t>(2 + 3 * c)] = v[static_cast<std::size_t>(c)];
        rec[static_cast<std::size_t>(3 + 3 * c)] = w[static_cast<std::size_t>(c)];
      }
      raelda.insert(raelda.end(), rec.begin(), rec.end());
    }
    mpmnpc.push_back(2 * nel() + 1);
    for (int n = 0; n < nnod(); ++n) {
      cooref.insert(cooref.end(), x[static_cast<std::size_t>(n)].begin(),
                    x[static_cast<std::size_t>(n)].end());
      inodst.insert(inodst.end(), {4, 0, 100 + n + 1, 6, 0, 0, 0, 0, 0, 0});
    }
    coodef = cooref;
    coobnd.assign(static_cast<std::size_t>(12 * nnod()), 0.0);
    iroskw.assign(static_cast<std::size_t>(nnod()), 0);
    troskw.assign(static_cast<std::size_t>(9 * skew_room), -7.0);
    distot.assign(static_cast<std::size_t>(nnodis * nnod()), 0.5);
    if (iqavbo.empty()) iqavbo.assign(11, 0);
  }

  Vec at(int n) const {
    const auto i = static_cast<std::size_t>(3 * (n - 1));
    return {cooref[i], cooref[i + 1], cooref[i + 2]};
  }
  int status(int n, int w) const { return inodst[static_cast<std::size_t>(10 * (n - 1) + w - 1)]; }
  double eld(int e, int w) const {
    return raelda[static_cast<std::size_t>(kNredat * (e - 1) + w - 1)];
  }
};

struct Winch {
  std::vector<std::int32_t> iw = std::vector<std::int32_t>(24, 0);
  std::vector<double> rw = std::vector<double>(66, 0.0);
  std::vector<double> t;
  int nroskw = 0;
  // Winch on `line` at `end`, point at fraction `rel` of local segment j.
  Winch(int line, int j, double rel, int end, int kind, int side, int option, double radius) {
    iw[2] = line, iw[3] = j, iw[4] = end, iw[6] = kind, iw[8] = side, iw[9] = option;
    iw[7] = kind == 1 ? 1 : 0;
    rw[0] = rel, rw[1] = 11.0, rw[2] = 12.0, rw[3] = 13.0, rw[4] = 0.25;
    rw[6] = 2.0, rw[7] = 4.0, rw[8] = radius;
  }
  int run(LineModel& m, int n, int iwn = 1) {
    t.assign(static_cast<std::size_t>(3 * n), -1.0);
    const std::span<double> ts(t);
    int ierr = 9;
    GEN_WINCH(iwn, n, m.nel(), kNredat, kNrdats, m.nsbody, nroskw, m.nnodis, m.nves, m.raseda,
              m.seg, m.iqavbo, m.mnpc, m.mpmnpc, m.raelda, m.cooref, m.linfem, m.coobnd, m.iroskw,
              m.troskw, m.coodef, m.inodst, m.distot, iw, rw, ts.first(n),
              ts.subspan(static_cast<std::size_t>(n), static_cast<std::size_t>(n)),
              ts.subspan(2 * static_cast<std::size_t>(n), static_cast<std::size_t>(n)), kPrint,
              ierr);
    return ierr;
  }
  int node() const { return iw[11]; }
  int wound() const { return iw[13]; }
  Vec point() const { return {rw[1], rw[2], rw[3]}; }
  double table(int which, int k) const {
    return t[static_cast<std::size_t>((which - 1) * (t.size() / 3) + k - 1)];
  }
};

std::vector<std::string> report(const char* routine, int label, int ierr) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "   *** AT OR NEAR LABEL %4d, IERR =%5d   ***", label, ierr);
  return {"", std::string("   *** ERROR RETURN FROM ROUTINE - ") + routine + " - ***", buf, ""};
}

const std::string kH1 = "       *** ERROR in specification of Winch localization";
const std::string kH2 = "       Winch number . . . . . . . . . . . . . . . . . :         1";

// Every refusal of a winch: its message, status and label. The model is one
// line of ten elements in two segments along x from the origin.
TEST(GenWinch, RefusalsCarryTheirMessageAndStatus) {
  struct Case {
    const char* name;
    std::function<void(LineModel&, Winch&)> change;
    int status, label;
    std::vector<std::string> message;
  };
  const std::vector<Case> cases = {
      {"coupled body when there are none",
       [](LineModel&, Winch& w) {
         w.iw[6] = 2;
         pack_text("BUOY1", std::span<std::int32_t>(w.iw).subspan(20, 2));
       },
       -1,
       7010,
       {"", "", kH1, kH2, "       is specified attached to non-existent QAVO BODY:BUOY1   "}},
      {"local segment beyond the line",
       [](LineModel&, Winch& w) { w.iw[3] = 3; },
       -1,
       7010,
       {"", "", kH1, kH2, "       is specified attached to line number . . . . . :         1",
        "       and local segment number   . . . . . . . . . . :         3", "",
        "Local segment number exceeds number of segments:         2"}},
      {"local segment 0",
       [](LineModel&, Winch& w) { w.iw[3] = 0; },
       -1,
       7010,
       {"", "", kH1, kH2, "       is specified attached to line number . . . . . :         1",
        "       and local segment number   . . . . . . . . . . :         0", "",
        "Local segment number must be 1 or more"}},
      {"vessel beyond the vessels",
       [](LineModel&, Winch& w) { w.iw[6] = 1, w.iw[7] = 2; },
       -2,
       7020,
       {"", "", kH1, kH2, "       is specified attached to vessel number . . . . :         2", "",
        "Number of defined vessels are  . . . . . . . . :         1"}},
      {"vessel 0",
       [](LineModel&, Winch& w) { w.iw[6] = 1, w.iw[7] = 0; },
       -2,
       7020,
       {"", "", kH1, kH2, "       is specified attached to vessel number . . . . :         0", "",
        "Number of defined vessels are  . . . . . . . . :         1"}},
      {"line end shared by another line",
       [](LineModel& m, Winch&) {
         m.line({}, {0, 5, 0}, {3, 3}, 1);
       },
       -3,
       7100,
       {"", "", kH1, kH2, "       attached to line number  . . . . . . . . . . . :         1",
        "       and line end . . . . . . . .   . . . . . . . . :         1",
        "       Super node . . . . . . . . . . . . . . . . . . :       101",
        "       is a branch point (ILLEGAL)"}},
      {"connector between wound elements",
       [](LineModel& m, Winch&) { m.seg[1] = -1; },
       -4,
       7110,
       {"", "", "       *** ERROR initiating Winch", kH2,
        "       Element of illegal type attached to the winch"}},
      {"line end other than 1 or 2",
       [](LineModel&, Winch& w) { w.iw[4] = 3; },
       -1,
       7010,
       {"", "", kH1, kH2, "       attached to line number  . . . . . . . . . . . :         1",
        "       and line end . . . . . . . .   . . . . . . . . :         3", "",
        "Line end must be 1 or 2"}},
      {"line that does not exist",
       [](LineModel&, Winch& w) { w.iw[2] = 0; },
       -1,
       7010,
       {"", "", kH1, kH2, "       is specified attached to line number . . . . . :         0", "",
        "Line number is outside the lines of the system"}},
      {"no time to reach the maximum velocity",
       [](LineModel&, Winch& w) { w.rw[7] = 0.0; },
       -1,
       7010,
       {"", "", kH1, kH2, "", "Time to reach maximum velocity must not be 0"}},
      {"drum smaller than the wound elements",
       [](LineModel&, Winch& w) { w.iw[9] = 0, w.rw[8] = 0.4; },
       -1,
       7120,
       {"", "", "       *** ERROR initiating Winch", kH2,
        "       Element on the drum  . . . . . . . . . . . . . :         3",
        "       Element length on the drum . . . . . . . . . . :  1.00000E+00",
        "       Drum radius  . . . . . . . . . . . . . . . . . :  4.00000E-01",
        "       The element is longer than the drum diameter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitCapture out(kPrint);
    LineModel m;
    m.line({0, 0, 0}, {10, 0, 0}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
    Winch w(1, 1, 0.6, 1, 3, 1, 1, 1.0);  // fixed winch 3 elements in from end 1
    c.change(m, w);
    m.build(4);
    const int status = w.run(m, 10 - (m.seg[1] < 0 ? 1 : 0));
    EXPECT_EQ(status, c.status);
    std::vector<std::string> expect = c.message;
    for (const std::string& l : report("GEN_WINCH", c.label, c.status)) expect.push_back(l);
    EXPECT_EQ(out.lines(), expect) << test::text(out.lines());
  }
}

// Accepted limits of the checks above: the last local segment, the last
// vessel, a body that exists.
TEST(GenWinch, LimitsOfTheChecksAreAccepted) {
  UnitCapture out(kPrint);
  {
    LineModel m;
    m.line({0, 0, 0}, {10, 0, 0}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
    m.nves = 3;
    m.build(4);
    Winch w(1, 2, 0.5, 2, 1, 1, 1, 1.0);
    w.iw[7] = 3;
    EXPECT_EQ(w.run(m, 10), 0) << test::text(out.lines());
    EXPECT_EQ(m.status(w.node(), 1), 2);
    EXPECT_EQ(m.status(w.node(), 2), 3);
  }
  {
    int ierr = 0;
    NSPFRE();
    NSPINI(10, ierr);
    NSPALC(1, 4, 2, 0, ierr);
    int index = 0;
    NSPADD("HULL", index, 1, ierr);
    NSPADD("BUOY1", index, 1, ierr);
    LineModel m;
    m.line({0, 0, 0}, {10, 0, 0}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
    m.nsbody = 2;
    m.iqavbo.assign(22, 0);
    m.iqavbo[11] = 10, m.iqavbo[13] = 2;  // body 2 at end 2 of element 10: node 11
    m.build(4);
    Winch w(1, 1, 0.3, 1, 2, 1, 1, 1.0);
    pack_text("BUOY1", std::span<std::int32_t>(w.iw).subspan(20, 2));
    const int status = w.run(m, 10);
    NSPFRE();
    ASSERT_EQ(status, 0) << test::text(out.lines());
    EXPECT_EQ(w.iw[7], 2);
    const int wn = w.node();
    EXPECT_EQ(m.status(wn, 1), 3);
    EXPECT_EQ(m.status(wn, 2), 11);
    for (int k = 5; k <= 10; ++k) EXPECT_EQ(m.status(wn, k), 2);
    // The winch point relative to the body's node, and no skew system.
    const Vec off = minus(w.point(), m.at(11));
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(w.rw[static_cast<std::size_t>(63 + i)], off[static_cast<std::size_t>(i)], 1e-12);
    EXPECT_EQ(w.nroskw, 0);
    EXPECT_EQ(m.iroskw[static_cast<std::size_t>(wn - 1)], 0);
    for (double b : m.coobnd) EXPECT_EQ(b, 0.0);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(m.status(n, 2), 11) << "wound node " << n;
  }
}

// The wound nodes lie on the drum circle of radius r through the winch
// point, centred at P + M^T (0, 0, r) with M = T0 D, in the plane normal to
// M's second row, spaced by chords 2 pi r / 18 (option 1) or by the element
// lengths (option 0). The line runs obliquely so that T0 is a full rotation.
TEST(GenWinch, WoundNodesLieOnTheDrum) {
  struct Case {
    int end, side, option;
    std::array<double, 3> d;
  };
  const Case cases[] = {{1, 1, 1, {-1, -1, 1}},  {1, -1, 1, {-1, 1, -1}}, {2, 1, 1, {1, 1, 1}},
                        {2, -1, 1, {1, -1, -1}}, {1, 1, 0, {-1, -1, 1}},  {2, -1, 0, {1, -1, -1}}};
  const Vec A{1, 2, -3}, B{7, 10, -3 + std::sqrt(300.0)};  // 20 long, ten elements of 2
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "end " << c.end << " side " << c.side << " option " << c.option);
    UnitCapture out(kPrint);
    LineModel m;
    m.line(A, B, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
    m.build(4);
    const double r = 1.5;
    // 6.6 from the winch end: inside element 4 from that end, 0.6 past its
    // start, so that element's winch-side node moves forward onto the point.
    const double s = c.end == 1 ? 6.6 : 20.0 - 6.6;
    const int j = s < 10.0 ? 1 : 2;
    Winch w(1, j, (s - 10.0 * (j - 1)) / 10.0, c.end, 3, c.side, c.option, r);
    ASSERT_EQ(w.run(m, 10), 0) << test::text(out.lines());

    // The winch point on the line, s from line end 1.
    const Vec P = w.point();
    for (int i = 0; i < 3; ++i) {
      const auto u = static_cast<std::size_t>(i);
      EXPECT_NEAR(P[u], A[u] + s / 20.0 * (B[u] - A[u]), 1e-12);
    }
    EXPECT_NEAR(w.rw[9], 6.6, 1e-12);
    ASSERT_EQ(w.wound(), 3);
    EXPECT_EQ(w.iw[11], w.iw[12]);
    EXPECT_EQ(w.iw[13], w.iw[14]);
    EXPECT_EQ(w.iw[17], -1);
    EXPECT_EQ(w.iw[18], -1);
    EXPECT_EQ(w.iw[19], 18);
    // Winch node: the far node of the third wound element.
    const int e3 = static_cast<int>(w.table(1, 3));
    EXPECT_EQ(w.node(), c.end == 1 ? m.n2[static_cast<std::size_t>(e3 - 1)]
                                   : m.n1[static_cast<std::size_t>(e3 - 1)]);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(m.at(w.node())[static_cast<std::size_t>(i)], P[static_cast<std::size_t>(i)],
                  1e-12);

    // M = T0 D, T0 the transformation of every element of this straight line.
    double M[3][3];
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) {
        M[a][b] = m.eld(1, 2 + a + 3 * b) * c.d[static_cast<std::size_t>(b)];
        EXPECT_NEAR(w.rw[static_cast<std::size_t>(22 + a + 3 * b)], M[a][b], 1e-12);
        EXPECT_EQ(w.rw[static_cast<std::size_t>(13 + a + 3 * b)],
                  a == b ? c.d[static_cast<std::size_t>(a)] : 0.0);
      }
    }
    const Vec centre{P[0] + r * M[2][0], P[1] + r * M[2][1], P[2] + r * M[2][2]};
    const Vec normal{M[1][0], M[1][1], M[1][2]};
    // The wound nodes from the winch node back to the line end.
    Vec prev = P;
    for (int k = 3; k >= 1; --k) {
      const int e = static_cast<int>(w.table(1, k));
      const int wn = c.end == 1 ? m.n1[static_cast<std::size_t>(e - 1)]
                                : m.n2[static_cast<std::size_t>(e - 1)];
      const Vec p = m.at(wn);
      EXPECT_NEAR(norm(minus(p, centre)), r, 1e-12) << "node " << wn;
      EXPECT_NEAR(dot(minus(p, P), normal), 0.0, 1e-12) << "node " << wn;
      // The winch node moved forward by 0.6 onto the point: the third
      // element holds 2.6 of line, the drum takes it proportionally.
      const double full = c.option == 1 ? 2.0 * std::numbers::pi * r / 18.0 : 2.0;
      const double chord = k == 3 ? full * 1.3 : full;
      EXPECT_NEAR(norm(minus(p, prev)), chord, 1e-12) << "node " << wn;
      EXPECT_NEAR(m.eld(e, 12), chord, 1e-12);
      EXPECT_NEAR(m.eld(e, 11), 2.0, 1e-12);
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.coodef[static_cast<std::size_t>(3 * (wn - 1) + i)],
                  p[static_cast<std::size_t>(i)]);
      EXPECT_EQ(m.status(wn, 1), 3);
      EXPECT_EQ(m.status(wn, 2), w.node());
      prev = p;
    }
    // The element beyond the winch node keeps the rest of its length.
    const int e4 = static_cast<int>(w.table(1, 4));
    EXPECT_NEAR(m.eld(e4, 12), 1.4, 1e-12);
    // Nodes beyond the winch point stay where they were.
    const int far = c.end == 1 ? 11 : 1;
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(m.at(far)[static_cast<std::size_t>(i)],
                  (c.end == 1 ? B : A)[static_cast<std::size_t>(i)], 1e-12);
  }
}

// Option 1 spaces full wound elements by the chord of 2 pi r / 18, each
// turning the node by 2 asin(pi / 18) about the drum centre.
TEST(GenWinch, OptionOneChordsTurnByAFixedAngle) {
  UnitCapture out(kPrint);
  LineModel m;
  m.line({0, 0, 0}, {10, 0, 0}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
  m.build(4);
  Winch w(1, 2, 0.0, 2, 3, 1, 1, 2.0);  // 5 whole elements from end 2
  ASSERT_EQ(w.run(m, 10), 0) << test::text(out.lines());
  ASSERT_EQ(w.wound(), 5);
  EXPECT_EQ(w.node(), 6);
  // Line along x, end 2, side +1: M = I, centre (5, 0, 2).
  const double step = 2.0 * std::asin(std::numbers::pi / 18.0);
  for (int k = 1; k <= 5; ++k) {
    const int wn = 6 + k;  // second node of element 5 + k
    const double a = k * step;
    EXPECT_NEAR(m.at(wn)[0], 5.0 + 2.0 * std::sin(a), 1e-12) << wn;
    EXPECT_NEAR(m.at(wn)[1], 0.0, 1e-12) << wn;
    EXPECT_NEAR(m.at(wn)[2], 2.0 - 2.0 * std::cos(a), 1e-12) << wn;
  }
}

// With 12 values per node the wound node's orientation matrix turns with the
// drum: its first row is the drum tangent at the node; with fewer values per
// node the displacements are not touched.
TEST(GenWinch, WoundNodeOrientationFollowsTheDrum) {
  for (const int nnodis : {12, 3}) {
    SCOPED_TRACE(nnodis);
    UnitCapture out(kPrint);
    LineModel m;
    m.nnodis = nnodis;
    m.line({0, 0, 0}, {10, 0, 0}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
    m.build(4);
    Winch w(1, 2, 0.0, 2, 3, 1, 1, 2.0);
    ASSERT_EQ(w.run(m, 10), 0);
    if (nnodis != 12) {
      for (double v : m.distot) EXPECT_EQ(v, 0.5);
      continue;
    }
    const double step = 2.0 * std::asin(std::numbers::pi / 18.0);
    for (int k = 1; k <= 5; ++k) {
      const int wn = 6 + k;
      const double* R = &m.distot[static_cast<std::size_t>(12 * (wn - 1) + 3)];
      const Vec row1{R[0], R[3], R[6]}, tangent{std::cos(k * step), 0.0, std::sin(k * step)};
      EXPECT_NEAR(dot(row1, tangent), 1.0, 1e-12) << wn;
      for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
          double s = 0.0;
          for (int i = 0; i < 3; ++i) s += R[a + 3 * i] * R[b + 3 * i];
          EXPECT_NEAR(s, a == b ? 1.0 : 0.0, 1e-12);
        }
      }
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.distot[static_cast<std::size_t>(12 * (wn - 1) + i)], 0.5);
    }
    EXPECT_EQ(m.distot[static_cast<std::size_t>(12 * 5 + 3)], 0.5);  // winch node 6
  }
}

// Winch points at the two ends of the line: at the winch end nothing is
// wound, at the far end every line element is.
TEST(GenWinch, WinchPointAtEitherEndOfTheLine) {
  for (const double rel : {0.0, 1.0}) {
    SCOPED_TRACE(rel);
    UnitCapture out(kPrint);
    LineModel m;
    m.line({0, 0, 0}, {10, 0, 0}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
    m.build(4);
    const std::vector<double> before = m.cooref;
    Winch w(1, rel == 0.0 ? 1 : 2, rel, 1, 3, 1, 0, 2.0);
    ASSERT_EQ(w.run(m, 10), 0) << test::text(out.lines());
    if (rel == 0.0) {
      EXPECT_EQ(w.wound(), 0);
      EXPECT_EQ(w.node(), 1);
      EXPECT_EQ(m.cooref, before);
      EXPECT_EQ(m.status(1, 1), 1);
      for (int n = 2; n <= 11; ++n) EXPECT_EQ(m.status(n, 1), 4);
    } else {
      EXPECT_EQ(w.wound(), 10);
      EXPECT_EQ(w.node(), 11);
      for (int n = 1; n <= 10; ++n) EXPECT_EQ(m.status(n, 1), 3);
      EXPECT_NEAR(norm(minus(m.at(10), m.at(11))), 1.0, 1e-12);
    }
    // Line along x at end 1, side 1: M = diag(-1, -1, 1), T1 counts from end 1.
    EXPECT_EQ(w.rw[22], -1.0);
    EXPECT_EQ(w.rw[30], 1.0);
    for (int k = 1; k <= 10; ++k) {
      EXPECT_EQ(w.table(1, k), k);
      EXPECT_EQ(w.table(2, k), 0.0);
      EXPECT_NEAR(w.table(3, k), k, 1e-12);
    }
  }
}

// Vessel and fixed winches get a skew system about z by the winch's
// direction angle, and the winch node's start and target positions.
TEST(GenWinch, VesselAndFixedWinchesAppendASkewSystem) {
  UnitCapture out(kPrint);
  LineModel m;
  m.line({0, 0, 0}, {10, 0, 0}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
  m.build(3);
  m.troskw[0] = 1.0;
  Winch w(1, 1, 0.4, 1, 3, 1, 1, 2.0);
  w.nroskw = 1;
  w.rw[5] = 0.5;
  ASSERT_EQ(w.run(m, 10), 0) << test::text(out.lines());
  EXPECT_EQ(w.nroskw, 2);
  const int wn = w.node();
  EXPECT_EQ(wn, 3);
  EXPECT_EQ(m.iroskw[static_cast<std::size_t>(wn - 1)], 2);
  EXPECT_EQ(m.status(wn, 1), 1);
  EXPECT_EQ(m.status(wn, 2), 0);
  const double c = std::cos(0.5), s = std::sin(0.5);
  EXPECT_EQ(std::vector<double>(m.troskw.begin() + 9, m.troskw.begin() + 18),
            (std::vector<double>{c, -s, 0, s, c, 0, 0, 0, 1}));
  EXPECT_EQ(m.troskw[0], 1.0);
  EXPECT_EQ(m.troskw[18], -7.0);
  EXPECT_EQ(std::vector<double>(m.coobnd.begin() + 12 * (wn - 1), m.coobnd.begin() + 12 * wn),
            (std::vector<double>{2, 0, 0, 0, 0, 0, 11, 12, 13, 0, 0.25, 0}));
  EXPECT_EQ(w.rw[10], 0.5);  // acceleration: 2 per 4
}

// ---------------------------------------------------------------------------
// The whole winch start in a work array: four lines of four elements along
// x, one above the other, with a fixed winch at end 1, a fixed winch at end
// 2, a vessel winch and a coupled-body winch whose body sits on the far end
// of its line. Six dofs per node, all free before the winches. TROSKW is
// placed before the node arrays, so growing it moves them.
struct WinchSystem {
  WorkArray wa{400'000};
  LineModel m;
  int nnod = 0, nel = 0, ndof = 0;
  std::vector<std::array<int, 8>> winches;  // line, j, end, kind, vessel, side, option, 0
  std::vector<double> rels;

  WinchSystem() {
    for (int l = 0; l < 4; ++l) {
      m.line({0, 0, -10.0 * l}, {8, 0, -10.0 * l}, {2 * l + 1, 2 * l + 1, 2 * l + 2, 2 * l + 2});
    }
    m.build(1);
    nnod = m.nnod(), nel = m.nel(), ndof = 6 * nnod;
    int ierr = 0;
    NSPFRE();
    NSPINI(10, ierr);
    NSPALC(1, 4, 2, 0, ierr);
    int index = 0;
    NSPADD("FLOATER", index, 1, ierr);
  }
  ~WinchSystem() { NSPFRE(); }

  std::span<std::int32_t> iwa() { return wa.words(); }
  int define(int n, int count, int nwpe) {
    int pos = 0, ierr = 0;
    DEFAL1(iwa(), n, count, nwpe, pos, n, ierr);
    EXPECT_EQ(ierr, 0) << n;
    for (int k = 0; k < count * nwpe; ++k) wa.word((pos - 1) * nwpe + 1 + k) = 0;
    return pos;
  }
  template <class T, class S>
  static void put(std::span<T> to, const std::vector<S>& from) {
    ASSERT_GE(to.size(), from.size());
    std::copy(from.begin(), from.end(), to.begin());
  }

  int run() {
    int ierr = 0;
    DMSOPN(iwa(), wa.size(), 400, 0, 0, ierr);
    EXPECT_EQ(ierr, 0);
    const int nw = static_cast<int>(winches.size());
    for (const auto& [n, c, w] :
         std::initializer_list<std::array<int, 3>>{{15, 150, 1},
                                                   {16, 50, 1},
                                                   {17, 2 * nel, 1},
                                                   {18, nel + 1, 1},
                                                   {19, ndof, 1},
                                                   {20, nnod + 1, 1},
                                                   {21, 4 * ndof, 1},
                                                   {22, 4 * ndof, 2},
                                                   {23, ndof + 1, 1},
                                                   {24, ndof, 1},
                                                   {27, static_cast<int>(m.raseda.size()), 1},
                                                   {30, kNredat * nel, 2},
                                                   {31, nel, 1},
                                                   {39, 12 * nnod, 2},
                                                   {40, 3 * nnod, 2},
                                                   {51, 8, 1},
                                                   {65, 3 * nnod, 2},
                                                   {310, 24 * nw, 1},
                                                   {311, 66 * nw, 2},
                                                   {329, 11, 1},
                                                   {343, nnod, 1},
                                                   {354, nnod, 1},
                                                   {355, 9, 2},
                                                   {379, 10 * nnod, 1},
                                                   {380, nnod, 1},
                                                   {381, nnod, 1},
                                                   {382, nnod, 1},
                                                   {383, 12 * nnod, 2},
                                                   {384, 3 * nnod, 2}}) {
      define(n, c, w);
    }
    ArrayViews v(iwa());
    auto key = v.required_ints(15);
    key[2] = kNrdats, key[5] = kNredat, key[6] = 12, key[52] = 1, key[68] = nel, key[70] = 1;
    key[74] = 1, key[79] = 1;  // skyline solver; one skew system already
    auto mpar = v.required_ints(16);
    mpar[0] = nnod, mpar[1] = nel, mpar[2] = ndof;
    put(v.required_ints(17), m.mnpc);
    put(v.required_ints(18), m.mpmnpc);
    auto madof = v.required_ints(20);
    for (int n = 0; n <= nnod; ++n) madof[static_cast<std::size_t>(n)] = 6 * n + 1;
    const auto msc = v.required_ints(19);
    std::fill(msc.begin(), msc.end(), 1);
    put(v.required_reals(27), m.raseda);
    put(v.required_dbls(30), m.raelda);
    put(v.required_ints(31), m.seg);
    put(v.required_dbls(39), m.distot);
    put(v.required_dbls(40), m.coodef);
    put(v.required_ints(51), m.linfem);
    put(v.required_dbls(65), m.cooref);
    auto iw = v.required_ints(310);
    auto rw = v.required_dbls(311);
    for (int i = 0; i < nw; ++i) {
      const auto& d = winches[static_cast<std::size_t>(i)];
      Winch w(d[0], d[1], rels[static_cast<std::size_t>(i)], d[2], d[3], d[5], d[6], 2.0);
      w.iw[7] = d[4];
      w.rw[5] = 0.1 * (i + 1);
      if (d[3] == 2) pack_text("FLOATER", std::span<std::int32_t>(w.iw).subspan(20, 2));
      std::copy(w.iw.begin(), w.iw.end(), iw.begin() + 24 * i);
      std::copy(w.rw.begin(), w.rw.end(), rw.begin() + 66 * i);
    }
    auto body = v.required_ints(329);
    body[0] = 16, body[2] = 2;  // end 2 of the last element of line 4: node 20
    for (int n = 0; n < nnod; ++n) v.required_ints(343)[static_cast<std::size_t>(n)] = n + 1;
    v.required_dbls(355)[0] = 1.0, v.required_dbls(355)[4] = 1.0, v.required_dbls(355)[8] = 1.0;
    put(v.required_ints(379), m.inodst);
    EXPECT_TRUE(v.ok());
    int status = 9;
    INI_WINCH(iwa(), nnod, nw, v.ints(51), v.dbls(65), v.ints(379), v.dbls(384), v.ints(310),
              v.dbls(311), v.ints(31), kPrint, status);
    return status;
  }
  ArrayViews views() { return ArrayViews(iwa()); }
  Vec x(int n) {
    const auto c = views().dbls(65);
    const auto i = static_cast<std::size_t>(3 * (n - 1));
    return {c[i], c[i + 1], c[i + 2]};
  }
  int status(int n, int w) {
    return views().ints(379)[static_cast<std::size_t>(10 * (n - 1) + w - 1)];
  }
  int iwinch(int i, int w) {
    return views().ints(310)[static_cast<std::size_t>(24 * (i - 1) + w - 1)];
  }
};

TEST(IniWinch, FourKindsOfWinchOnOneSystem) {
  UnitCapture out(kPrint);
  WinchSystem s;
  // Nodes: line l (1..4) holds nodes 5l-4 .. 5l, elements 4l-3 .. 4l.
  s.winches = {{1, 1, 1, 3, 0, 1, 1, 0},   // fixed, point 1.5 from end 1
               {2, 2, 2, 3, 0, 1, 0, 0},   // fixed at end 2, point 5.0 from end 1
               {3, 1, 1, 1, 1, -1, 1, 0},  // vessel 1
               {4, 1, 1, 2, 0, 1, 1, 0}};  // coupled body at node 20
  s.rels = {0.375, 0.25, 0.5, 0.5};
  ASSERT_EQ(s.run(), 0) << test::text(out.lines());
  ArrayViews v = s.views();

  // Winch nodes and wound elements.
  const int nodes[] = {s.iwinch(1, 12), s.iwinch(2, 12), s.iwinch(3, 12), s.iwinch(4, 12)};
  EXPECT_EQ(nodes[0], 2);   // 1.5 from end 1: node 2 moves back onto the point
  EXPECT_EQ(nodes[1], 8);   // 3.0 from end 2: node 8 moves back by 1
  EXPECT_EQ(nodes[2], 12);  // 2.0 from end 1: node 12 exactly
  EXPECT_EQ(nodes[3], 17);
  // Tables of every winch, one after the other, from the winch end.
  EXPECT_EQ(s.iwinch(4, 11), 1 + 3 * 12);
  const auto tw = v.dbls(312);
  ASSERT_EQ(tw.size(), 48u);
  EXPECT_EQ(std::vector<double>(tw.begin() + 12, tw.begin() + 16),
            (std::vector<double>{8, 7, 6, 5}));
  EXPECT_EQ(std::vector<double>(tw.begin() + 20, tw.begin() + 24),
            (std::vector<double>{2, 4, 6, 8}));

  // Three skew systems appended after the one there was.
  const auto key = v.ints(15);
  EXPECT_EQ(key[79], 4);
  const auto troskw = v.dbls(355);
  ASSERT_EQ(troskw.size(), 36u);
  EXPECT_EQ(troskw[0], 1.0);
  EXPECT_EQ(troskw[4], 1.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v.ints(354)[static_cast<std::size_t>(nodes[i] - 1)], 2 + i);
    EXPECT_NEAR(troskw[static_cast<std::size_t>(9 * (1 + i))], std::cos(0.1 * (i + 1)), 1e-15);
  }
  EXPECT_EQ(v.ints(354)[static_cast<std::size_t>(nodes[3] - 1)], 0);

  // Lever arms: every dependent node's offset from its master.
  const auto ecc = v.dbls(384);
  int dependent = 0;
  for (int n = 1; n <= s.nnod; ++n) {
    if (s.status(n, 1) != 3) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(ecc[static_cast<std::size_t>(3 * (n - 1) + i)], 0.0);
      continue;
    }
    ++dependent;
    const Vec d = minus(s.x(n), s.x(s.status(n, 2)));
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(ecc[static_cast<std::size_t>(3 * (n - 1) + i)], d[static_cast<std::size_t>(i)],
                  1e-12);
  }
  // Wound nodes 1 | 9, 10 | 11 | 16 on their winch nodes, the body
  // winch's node 17 on the body's node 20.
  EXPECT_EQ(s.status(1, 2), 2);
  EXPECT_EQ(s.status(9, 2), 8);
  EXPECT_EQ(s.status(10, 2), 8);
  EXPECT_EQ(s.status(11, 2), 12);
  EXPECT_EQ(s.status(12, 1), 2);
  EXPECT_EQ(s.status(12, 2), 1);
  EXPECT_EQ(s.status(17, 2), 20);
  EXPECT_EQ(s.status(16, 2), 20);
  EXPECT_EQ(dependent, 6);

  // Node lists: supported nodes and dependents of supported masters; the
  // vessel node and its dependents; dependents of the free body node.
  EXPECT_EQ(key[95], 3 + 4);
  EXPECT_EQ(key[77], 2);
  EXPECT_EQ(key[73], 2);
  const auto nodric = v.ints(382);
  EXPECT_EQ(std::vector<std::int32_t>(nodric.begin(), nodric.begin() + 2),
            (std::vector<std::int32_t>{16, 17}));
  // One constraint equation per dof of every winch and wound node; the
  // equations of the body winch's nodes carry the rigid link to node 20.
  const auto mpar = v.ints(16);
  EXPECT_EQ(mpar[6], 6 * (3 + dependent));
  const auto meqn = v.ints(24);
  int free = 0;
  for (int d = 0; d < s.ndof; ++d) free += meqn[static_cast<std::size_t>(d)] > 0;
  EXPECT_EQ(free, s.ndof - 6 * (3 + dependent));
  double lever = 0.0;
  for (int k = 0; k < mpar[15]; ++k)
    lever = std::max(lever, std::abs(v.dbls(22)[static_cast<std::size_t>(k)]));
  EXPECT_NEAR(lever, std::abs(s.x(16)[0] - s.x(20)[0]), 1e-9);
  EXPECT_EQ(DMSINF(s.iwa(), 90, 3), 0);  // the scratch array is released
}

TEST(IniWinch, AFailingWinchStopsTheStartAtLabel312) {
  UnitCapture out(kPrint);
  WinchSystem s;
  s.winches = {{1, 1, 1, 3, 0, 1, 1, 0}, {2, 3, 1, 3, 0, 1, 1, 0}};  // winch 2: segment 3 of 2
  s.rels = {0.5, 0.5};
  EXPECT_EQ(s.run(), -1);
  const std::vector<std::string> lines = out.lines();
  EXPECT_TRUE(test::contains_block(lines, report("GEN_WINCH", 7010, -1))) << test::text(lines);
  EXPECT_TRUE(test::contains_block(lines, report("INI_WINCH", 312, -1))) << test::text(lines);
  EXPECT_EQ(s.views().ints(15)[79], 2);  // the first winch's skew system stays
}

}  // namespace
}  // namespace tendra::winch_start_test
