// Winch runs on a straight line of six unit elements: the dynamic velocity
// ramp, the length limits and the line release, a run across two element
// boundaries, a drum too small for its elements, an element that may not be
// wound, the wound nodes on the drum, a pay-out hauled back in, a pay-out
// past a node, and the nodes of a winch on a floater.
#include "fem/winching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/work_array.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::winching_test {
namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 66;
constexpr int kEl = 6;

struct WinchLine {
  I mnpc, mpmnpc, madof, meqn, mpmceq = {1}, istnod = I(10 * (kEl + 1), 0), supflg = I(kEl + 1, 0);
  V eldat = V(13 * kEl, 0.0), xref, xcur, disp = V(3 * (kEl + 1), 0.0), suprec = V(12 * (kEl + 1));
  V attrec = V(6 * (kEl + 1)), cst = V(50, 0.0), offset = V(3 * (kEl + 1)), coef = {0.0};
  I iw = I(kWinchWords, 0), ifloat = I(11, 0);
  V rw = V(kWinchValues, 0.0), b1, b2 = V(kEl, 0.0), b3;
  WinchLine() {
    for (int e = 1; e <= kEl; ++e) {
      mnpc.insert(mnpc.end(), {e, e + 1});
      mpmnpc.push_back(2 * e - 1);
      b1.push_back(e);
      b3.push_back(e);
      double* r = &eldat[13 * (e - 1)];
      r[0] = r[10] = r[11] = 1.0;
      r[1] = r[5] = r[9] = 1.0;
    }
    mpmnpc.push_back(2 * kEl + 1);
    for (int k = 0; k <= kEl + 1; ++k) madof.push_back(1 + 3 * k);
    for (int k = 1; k <= 3 * (kEl + 1); ++k) meqn.push_back(k);
    for (int k = 0; k <= kEl; ++k) xref.insert(xref.end(), {double(k), 0.0, 0.0});
    xcur = xref;
    for (int n = 1; n <= kEl + 1; ++n) istnod[10 * (n - 1)] = 4, istnod[10 * (n - 1) + 3] = 3;
    // Two elements inside a fixed winch at x = 2: node 3 is the winch node.
    iw[4] = 1, iw[9] = 0, iw[12] = 3, iw[14] = 2, iw[15] = kEl, iw[18] = -1, iw[19] = 18;
    rw[1] = 2.0, rw[6] = 2.0, rw[7] = 1.0, rw[8] = 0.5, rw[9] = 2.0, rw[10] = 2.0;
    for (int k : {13, 17, 21, 22, 26, 30}) rw[k] = 1.0;
    set(3, 1, 0, 1);
    set(1, 3, 3, 2);
    set(2, 3, 3, 2);
  }
  void set(int n, int st, int dep, int code) {
    istnod[10 * (n - 1)] = st, istnod[10 * (n - 1) + 1] = dep;
    for (int k = 0; k < 6; ++k) istnod[10 * (n - 1) + 4 + k] = code;
  }
  WinchModel model() {
    WinchModel m;
    m.NREDAT = 13, m.NNODIS = 3, m.IFLOAT = ifloat, m.MNPC = mnpc, m.MPMNPC = mpmnpc,
    m.MADOF = madof;
    m.MEQN = meqn, m.MPMCEQ = mpmceq, m.ELDAT = eldat, m.XREF = xref, m.SUPREC = suprec;
    m.SUPFLG = supflg, m.XCUR = xcur, m.ISTNOD = istnod, m.DISP = disp, m.ATTREC = attrec;
    m.CONST = cst, m.OFFSET = offset, m.COEF = coef;
    return m;
  }
  int run(int mode, double f, double t = 0.0, double h = 0.1, const V& times = {0.0},
          const V& speeds = {0.0}) {
    int topo = 0, ierr = 0;
    RUN_WINCH(mode, 1, kEl, model(), iw, rw, b1, b2, b3, static_cast<int>(times.size()), times,
              speeds, f, t, h, topo, kUnit, ierr);
    return ierr;
  }
  V words(int w) const {
    V out;
    for (int e = 0; e < kEl; ++e) out.push_back(eldat[13 * e + w - 1]);
    return out;
  }
};

// Dynamic pay-out from rest: the velocity ramps with acceleration vmax/t8
// until it reaches the requested speed, and the winch length follows.
TEST(RunWinch, DynamicVelocityRamp) {
  WinchLine w;
  w.rw[10] = 4.0;  // acceleration 4, maximum velocity 2
  w.rw[8] = 2.0;   // a drum wide enough for the element that enters it
  double length = 2.0, v = 0.0;
  for (int step = 1; step <= 8; ++step) {
    ASSERT_EQ(w.run(2, 0.0, 0.1 * step, 0.1, {0.0}, {3.0}), 0) << step;
    // Expected: speed limited to 2, reached after 0.5 s.
    const double vn = std::min(v + 0.4, 2.0);
    const double ta = (2.0 - v) / 4.0;
    const double d = ta <= 0.1 ? v * ta + 2.0 * ta * ta + (0.1 - ta) * 2.0 : v * 0.1 + 2.0 * 0.01;
    length -= d;
    v = vn;
    EXPECT_NEAR(w.rw[11], v, 1e-12);
    EXPECT_NEAR(w.rw[9], length, 1e-12);
    EXPECT_NEAR(w.rw[58], -d, 1e-12);
  }
}

TEST(RunWinch, LengthLimitsAndRelease) {
  {
    WinchLine w;  // hauling in past the line's end stops at the full length
    w.rw[9] = 5.95;
    w.iw[12] = 6, w.iw[14] = 5;
    w.rw[10] = 1e9, w.rw[7] = 0.0;
    ASSERT_EQ(w.run(2, 0.0, 0.1, 0.1, {0.0}, {-2.0}), 0);
    EXPECT_EQ(w.rw[9], 6.0);
    EXPECT_EQ(w.rw[11], 0.0);
  }
  {
    WinchLine w;  // paying out past the attached end without release stops at 0
    w.rw[9] = 0.05;
    w.iw[12] = 1, w.iw[14] = 0;
    w.rw[10] = 1e9;
    ASSERT_EQ(w.run(2, 0.0, 0.1, 0.1, {0.0}, {2.0}), 0);
    EXPECT_EQ(w.rw[9], 0.0);
    EXPECT_EQ(w.rw[11], 0.0);
    EXPECT_EQ(w.iw[5], 0);
  }
  {
    WinchLine w;  // ... and with release allowed the line is released
    w.rw[9] = 0.05;
    w.iw[12] = 1, w.iw[14] = 0, w.iw[5] = 1;
    w.rw[10] = 1e9;
    ASSERT_EQ(w.run(2, 0.0, 0.1, 0.1, {0.0}, {2.0}), 0);
    EXPECT_EQ(w.iw[5], -1);
    EXPECT_EQ(w.istnod[0], 4);
    const V before = w.rw;
    ASSERT_EQ(w.run(2, 0.0, 0.2, 0.1, {0.0}, {2.0}), 0);  // released: nothing more
    EXPECT_EQ(w.rw, before);
  }
}

TEST(RunWinch, RefusedRuns) {
  {
    WinchLine w;  // 2.2 hauled in in one static step passes two element ends
    w.rw[31] = -2.2;
    UnitCapture out(kUnit);
    EXPECT_EQ(w.run(0, 1.0), -1);
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{"*** ERROR during winch run",
                                        "Winch number . . . . . . . . .  :     1",
                                        "Change in winch length per step :  2.20000E+00",
                                        "larger than actual element length",
                                        "Apply shorter (time) step (or longer elements)", "",
                                        "   *** ERROR RETURN FROM ROUTINE - RUN_WINCH - ***",
                                        "   *** AT OR NEAR LABEL 7010, IERR =   -1   ***", ""}));
  }
  {
    WinchLine w;  // unit elements on a drum of radius 0.4 have no drum angle
    w.rw[8] = 0.4;
    w.rw[31] = 0.3;
    UnitCapture out(kUnit);
    EXPECT_EQ(w.run(0, 1.0), -1);
    EXPECT_EQ(test::last_report(out.lines()), "7020 -1");
    EXPECT_EQ(out.lines()[2], "Global element number  :     1");
  }
}

// With the drum arc per element every wound element is 2 pi R / 18 long and
// consecutive wound nodes lie one chord of that length apart.
TEST(RunWinch, WoundNodesOnTheDrum) {
  WinchLine w;
  w.iw[9] = 1;
  w.rw[31] = 0.2;
  ASSERT_EQ(w.run(0, 1.0), 0);
  const double arc = 2.0 * 3.141592653589793 * 0.5 / 18.0;
  const int n = w.iw[14];
  ASSERT_GE(n, 1);
  for (int pos = 1; pos < n; ++pos) EXPECT_NEAR(w.eldat[13 * (pos - 1) + 11], arc, 1e-12);
  for (int pos = 1; pos < n; ++pos) {
    const int a = pos, b = pos + 1;  // first nodes of consecutive wound elements
    const double d = std::hypot(w.xcur[3 * (a - 1)] - w.xcur[3 * (b - 1)],
                                w.xcur[3 * (a - 1) + 2] - w.xcur[3 * (b - 1) + 2]);
    EXPECT_NEAR(d, w.eldat[13 * (pos - 1) + 11], 1e-9) << pos;
  }
}

// The same line attached at end 2: block 1 lists elements 6 to 1, the winch
// point is at x = 4 with node 5 as the winch node, and nodes 6 and 7 are
// wound.
void attach_end_2(WinchLine& w) {
  w.iw[4] = 2, w.iw[12] = 5;
  w.b1 = {6, 5, 4, 3, 2, 1};
  w.rw[1] = 4.0;
  for (int k = 1; k <= kEl + 1; ++k) w.set(k, 4, 0, 0);
  w.set(5, 1, 0, 1);
  w.set(6, 3, 5, 2);
  w.set(7, 3, 5, 2);
}

bool end_2(const WinchLine& w) {
  return w.iw[4] == 2;
}
// Element at position pos of block 1, and the node after the first j
// elements from the attached end.
int element_at(const WinchLine& w, int pos) {
  return end_2(w) ? kEl + 1 - pos : pos;
}
int node_after(const WinchLine& w, int j) {
  return end_2(w) ? kEl + 1 - j : j + 1;
}

// A static solver stand-in: the line outside the winch hangs straight from
// the winch point, away from the attached end, each element at its length
// in use, so the next run sees an unstrained line.
void relax(WinchLine& w) {
  double x = w.rw[1];
  for (int pos = w.iw[14] + 1; pos <= kEl; ++pos) {
    x += (end_2(w) ? -1.0 : 1.0) * w.eldat[13 * (element_at(w, pos) - 1) + 11];
    w.xcur[3 * (node_after(w, pos) - 1)] = x;
  }
}

double distance(const WinchLine& w, int a, int b) {
  double d2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double d = w.xcur[3 * (a - 1) + k] - w.xcur[3 * (b - 1) + k];
    d2 += d * d;
  }
  return std::sqrt(d2);
}

// Wound nodes lie on the drum one chord of their element's length apart,
// starting from the winch node at the winch point, and hang on it; the
// nodes outside are free.
void expect_wound(const WinchLine& w, const char* when) {
  const int n = w.iw[14], node = w.iw[12];
  EXPECT_EQ(node, node_after(w, n)) << when;
  EXPECT_NEAR(w.xcur[3 * (node - 1)], w.rw[1], 1e-12) << when;
  EXPECT_EQ(w.istnod[10 * (node - 1)], 1) << when;
  for (int j = n - 1; j >= 0; --j) {
    const int k = node_after(w, j);
    EXPECT_NEAR(distance(w, k, node_after(w, j + 1)), w.eldat[13 * (element_at(w, j + 1) - 1) + 11],
                1e-12)
        << when << " node " << k;
    EXPECT_EQ(w.istnod[10 * (k - 1)], 3) << when << " node " << k;
    EXPECT_EQ(w.istnod[10 * (k - 1) + 1], node) << when << " node " << k;
  }
  for (int j = n + 1; j <= kEl; ++j) {
    EXPECT_EQ(w.istnod[10 * (node_after(w, j) - 1)], 4) << when << " node " << node_after(w, j);
  }
}

// Paying out and hauling in by the same length, within one element and
// across a node, from either line end: the winch node, the count inside, the
// node statuses and the line length come back; within one element so do the
// element lengths. Across a node the element that left the winch keeps its
// outside part as its full length, so the node between the first two
// elements stays 1.4 from the attached end (1.4 and 0.6 instead of 1 and 1).
TEST(RunWinch, PayOutAndHaulInRoundTrip) {
  for (const int end : {1, 2}) {
    for (const double dl : {0.3, 0.6}) {
      WinchLine w;
      if (end == 2) attach_end_2(w);
      w.rw[8] = 2.0;
      const I status0 = w.istnod;
      const int node0 = w.iw[12];
      const V full0 = w.words(11), use0 = w.words(12);
      w.rw[31] = dl;  // pay out
      ASSERT_EQ(w.run(0, 1.0), 0) << end << " " << dl;
      EXPECT_NEAR(w.rw[9], 2.0 - dl, 1e-12);
      EXPECT_EQ(w.iw[14], dl < 0.5 ? 2 : 1) << dl;
      expect_wound(w, "paid out");
      // The element outside at the winch point takes the paid-out length.
      const int out = w.iw[14] + 1;
      EXPECT_NEAR(w.eldat[13 * (element_at(w, out) - 1) + 11], out - (2.0 - dl), 1e-12) << dl;
      relax(w);
      w.rw[31] = -dl;  // haul in
      ASSERT_EQ(w.run(0, 1.0), 0) << end << " " << dl;
      EXPECT_NEAR(w.rw[9], 2.0, 1e-12);
      expect_wound(w, "hauled in");
      EXPECT_EQ(w.iw[12], node0) << end << " " << dl;
      EXPECT_EQ(w.iw[14], 2) << end << " " << dl;
      EXPECT_EQ(w.istnod, status0) << end << " " << dl;
      double total = 0.0;
      for (const double l : w.words(12)) total += l;
      EXPECT_NEAR(total, 6.0, 1e-12) << end << " " << dl;
      EXPECT_NEAR(w.b3[kEl - 1], 6.0, 1e-12) << end << " " << dl;
      if (dl < 0.5) {
        for (int e = 0; e < kEl; ++e) {
          EXPECT_NEAR(w.words(11)[e], full0[e], 1e-12) << end << " element " << e + 1;
          EXPECT_NEAR(w.words(12)[e], use0[e], 1e-12) << end << " element " << e + 1;
        }
      }
    }
  }
}

// A dynamic pay-out whose winch point moves the winch node inward: 0.45 of
// element 2 is outside, taken up so far by element 3 (1.45 in use, node 4
// at 3.45), and 0.1 more is paid out. Element 3 gets back its full length,
// element 2 takes the 0.55 outside, the released node 3 goes where both
// have the same strain, and the length outside grows by the 0.1 paid out.
TEST(RunWinch, PayOutPastANodeHandsTheLengthOutsideToTheElementAtTheWinchPoint) {
  WinchLine w;
  w.rw[8] = 2.0, w.rw[9] = 1.55, w.rw[11] = 1.0, w.iw[18] = 1;
  w.eldat[13 * 1 + 11] = 0.55, w.eldat[13 * 2 + 11] = 1.45;
  for (int n = 4; n <= kEl + 1; ++n) w.xcur[3 * (n - 1)] += 0.45;
  const auto outside = [&] {
    const V use = w.words(12);
    return use[2] + use[3] + use[4] + use[5] + (w.iw[14] == 1 ? use[1] : 0.0);
  };
  const double before = outside();
  ASSERT_EQ(w.run(2, 0.0, 0.1, 0.1, {0.0}, {1.0}), 0);
  ASSERT_EQ(w.iw[12], 2);
  ASSERT_EQ(w.iw[14], 1);
  EXPECT_EQ(w.iw[16], 1);
  EXPECT_NEAR(w.rw[9], 1.45, 1e-12);
  EXPECT_NEAR(outside(), before + 0.1, 1e-12);
  const V full = w.words(11), use = w.words(12);
  EXPECT_NEAR(use[2], full[2], 1e-12);
  EXPECT_NEAR(use[1], 0.55, 1e-12);
  // The line table keeps the winch length at the end of the element inside.
  EXPECT_NEAR(w.b3[0], 1.45, 1e-12);
  EXPECT_NEAR(full[0], 1.45, 1e-12);
  EXPECT_NEAR(full[1], 0.55, 1e-12);
  // Node 2 at the winch point carries the condition; node 3 is free, on the
  // line between it and node 4.
  EXPECT_NEAR(w.xcur[3], 2.0, 1e-12);
  const double x3 = w.xcur[6], x4 = w.xcur[9];
  EXPECT_NEAR((x3 - 2.0) / use[1], (x4 - x3) / use[2], 1e-12);
  EXPECT_EQ(w.istnod[10 * 1], 1);
  EXPECT_EQ(w.istnod[10 * 2], 4);
}

// A winch on floater 1, whose element 6 ends (end 2) at its master node 7,
// free. Hauling in at 6 m/s for 0.1 s brings node 4 to the winch point:
// the winch node and the nodes wound behind it hang on node 7, each with
// its offset from it. Paying out at 1 m/s within the element moves the
// winch node by B^T (dL, 0, 0), puts node 2 at the winch point and keeps
// every status; the two nodes' offsets follow them.
TEST(RunWinch, FloaterWinchNodesHangOnTheFloatersMasterNode) {
  const auto offset_ok = [](const WinchLine& w, int n) {
    for (int k = 0; k < 3; ++k) {
      if (std::abs(w.offset[3 * (n - 1) + k] - (w.xcur[3 * (n - 1) + k] - w.xcur[18 + k])) >
          1e-12) {
        return false;
      }
    }
    return true;
  };
  {
    WinchLine w;
    w.iw[6] = 2, w.iw[7] = 1, w.ifloat[0] = 6, w.ifloat[2] = 2;
    w.rw[6] = 10.0, w.rw[7] = 0.0, w.rw[8] = 2.0, w.rw[11] = -6.0;
    ASSERT_EQ(w.run(2, 0.0, 0.1, 0.1, {0.0}, {-6.0}), 0);
    ASSERT_EQ(w.iw[12], 4);
    ASSERT_EQ(w.iw[14], 3);
    EXPECT_NEAR(w.xcur[9], 2.0, 1e-12);
    for (int n = 1; n <= 4; ++n) {
      EXPECT_EQ(w.istnod[10 * (n - 1)], 3) << n;
      EXPECT_EQ(w.istnod[10 * (n - 1) + 1], 7) << n;
      EXPECT_EQ(w.istnod[10 * (n - 1) + 4], 2) << n;
      EXPECT_TRUE(n == 4 || offset_ok(w, n)) << n;
    }
    EXPECT_EQ(w.istnod[10 * 6], 4);
  }
  {
    WinchLine w;
    w.iw[6] = 2, w.iw[7] = 1, w.ifloat[0] = 6, w.ifloat[2] = 2, w.iw[18] = 1;
    w.rw[8] = 2.0, w.rw[11] = 1.0;
    const I status = w.istnod;
    ASSERT_EQ(w.run(2, 0.0, 0.1, 0.1, {0.0}, {1.0}), 0);
    ASSERT_EQ(w.iw[12], 3);
    ASSERT_EQ(w.iw[14], 2);
    EXPECT_NEAR(w.rw[58], -0.1, 1e-12);
    EXPECT_NEAR(w.xcur[6], 2.0 - 0.1, 1e-12);
    EXPECT_NEAR(w.xcur[3], 2.0, 1e-12);
    EXPECT_EQ(w.istnod, status);
    EXPECT_TRUE(offset_ok(w, 3));
    EXPECT_TRUE(offset_ok(w, 2));
    // Node 1 follows on the drum, its arc the part of element 2 still
    // inside: 1 - 0.9 of its full length.
    EXPECT_NEAR(distance(w, 1, 2), 0.1, 1e-12);
  }
}

// Hauling an element of a type that may not be wound into the winch.
TEST(RunWinch, IllegalElementEntersTheWinch) {
  WinchLine w;
  w.rw[8] = 2.0;
  w.b2[2] = 1.0;  // element 3
  w.rw[31] = -0.6;
  UnitCapture out(kUnit);
  EXPECT_EQ(w.run(0, 1.0), -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"*** ERROR running winch                      ",
                                      "Winch number . . . . . . . . . . . . . . . . . :     1",
                                      "Element of illegal type attached to the winch   ", "",
                                      "   *** ERROR RETURN FROM ROUTINE - RUN_WINCH - ***",
                                      "   *** AT OR NEAR LABEL 7100, IERR =   -1   ***", ""}));
}

// A step in which no winch changes its count of elements inside touches
// neither the work array nor the constraint data.
TEST(AdmRunwinch, NoCountChangeNoRebuild) {
  WinchLine w;
  V wline = w.b1;
  wline.insert(wline.end(), w.b2.begin(), w.b2.end());
  wline.insert(wline.end(), w.b3.begin(), w.b3.end());
  w.iw[10] = 1;
  w.rw[31] = 0.1;
  WorkArray wa(1000);
  const I before(wa.words().begin(), wa.words().end());
  BoundaryModel bm;
  I mpar(20, 0);
  mpar[0] = kEl + 1;
  bm.MPAR = mpar;
  int topo = 5, ierr = 0;
  ADM_RUNWINCH(0, wa.words(), 1.0, 1, 0, w.model(), bm, w.iw, w.rw, wline, I{}, V{}, 0.0, 0.0,
               topo, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(topo, 0);
  EXPECT_EQ(w.iw[16], 0);
  EXPECT_NEAR(w.rw[9], 1.9, 1e-12);
  EXPECT_EQ(I(wa.words().begin(), wa.words().end()), before);
}

}  // namespace
}  // namespace tendra::winching_test
