// Line feed through a winch in the time loop: on the records a dynamic
// winch run leaves, the feed taken off before and put back after the
// prescribed motions leaves the node motions as they were and moves the
// prescribed ones by the change of feed; the nodes inside a winch go back
// on the drum where the winch run laid them; the iteration's feed is added
// and taken off again; a released winch is left alone.
#include "dynamic_module/drivers/tensioner_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "fem/winching.h"

namespace tendra::test::tensioner_feed_test {
namespace {

using V = std::vector<double>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 66;
const double kTheta = std::numbers::pi / 6.0;  // the drum turned 30 degrees about z

// T^T (s, 0, 0) for the drum matrix T = Rz(30 degrees).
std::array<double, 3> along_drum_x(double s) {
  return {s * std::cos(kTheta), -s * std::sin(kTheta), 0.0};
}

// A straight line of `nel` unit elements along x, three dofs a node, with
// one winch record; `prescribed` lists the dofs with negative equation
// numbers.
struct FeedLine {
  explicit FeedLine(int nel_, const std::vector<int>& prescribed) : nel(nel_) {
    const int nn = nel + 1;
    for (int e = 1; e <= nel; ++e) {
      mnpc.insert(mnpc.end(), {e, e + 1});
      mpmnpc.push_back(2 * e - 1);
      list.push_back(e);
      double* r = &eldat[13 * static_cast<std::size_t>(e - 1)];
      r[0] = r[10] = r[11] = 1.0;
      r[1] = r[5] = r[9] = 1.0;
    }
    mpmnpc.push_back(2 * nel + 1);
    for (int k = 0; k <= nn; ++k) madof.push_back(1 + 3 * k);
    for (int k = 1; k <= 3 * nn; ++k) meqn.push_back(k);
    int q = 0;
    for (const int d : prescribed) meqn[static_cast<std::size_t>(d - 1)] = -(++q);
    for (int k = 1; k <= q; ++k) mpmceq.push_back(k);
    coeff.assign(static_cast<std::size_t>(q) + 1, 0.0);
    dcoeff = coeff;
    for (int k = 0; k < nn; ++k) xref.insert(xref.end(), {double(k), 0.0, 0.0});
    xcur = xref;
    for (int k = 1; k <= 3 * nn; ++k) {
      cvpvel.push_back(0.1 * k), cvpacc.push_back(-0.2 * k);
      veloc.push_back(0.3 * k), accel.push_back(0.05 * k);
    }
    for (int k : {13, 17, 21}) rw[static_cast<std::size_t>(k)] = 1.0;  // Q = I
    const double c = std::cos(kTheta), s = std::sin(kTheta);
    const double t[9] = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
    std::copy(t, t + 9, rw.begin() + 22);
    iw[10] = 1;
  }

  void feed(int mode) {
    int ierr = 0;
    TENUPD(mode, madof, meqn, 1, iw, rw, cvpvel, cvpacc, veloc, accel, mpmnpc, mnpc, xcur, eldat,
           xref, disp, coeff, dcoeff, list, mpmceq, 3, 13, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
  }

  // The node motion vectors, for comparisons.
  std::array<V, 4> motions() const { return {cvpvel, cvpacc, veloc, accel}; }

  int nel;
  I mnpc, mpmnpc, madof, meqn, mpmceq;
  V eldat = V(13 * 8, 0.0), xref, xcur, disp = V(3 * 9, 0.0), coeff, dcoeff, list;
  V cvpvel, cvpacc, veloc, accel;
  I iw = I(kWinchWords, 0);
  V rw = V(kWinchValues, 0.0);
};

void expect_near(const std::array<V, 4>& got, const std::array<V, 4>& want, const char* when) {
  const char* names[] = {"CVPVEL", "CVPACC", "VELOC", "ACCEL"};
  for (std::size_t v = 0; v < 4; ++v) {
    ASSERT_EQ(got[v].size(), want[v].size());
    for (std::size_t i = 0; i < want[v].size(); ++i) {
      EXPECT_NEAR(got[v][i], want[v][i], 1e-12 * (1.0 + std::abs(want[v][i])))
          << when << ": " << names[v] << " dof " << i + 1;
    }
  }
}

// The winch of a six-element line hauls in for one step (winch node 3,
// fixed, its dofs 7 to 9 prescribed); its records then hold the length rate
// and acceleration the feed applies.
TEST(TensionerFeed, StepFeedOnTheRecordsOfAWinchRun) {
  FeedLine w(6, {7, 8, 9});
  I istnod(10 * 7, 0), supflg(7, 0);
  V suprec(12 * 7), attrec(6 * 7), offset(3 * 7), winch_coef = {0.0};
  V cst = {400.0, 8000.0, 20.0, 1.0, 0.5, 0.01};
  cst.resize(50, 0.0);
  for (int n = 1; n <= 7; ++n) {
    istnod[10 * (n - 1)] = n == 3 ? 1 : n < 3 ? 3 : 4, istnod[10 * (n - 1) + 3] = 3;
    if (n < 3) istnod[10 * (n - 1) + 1] = 3;
  }
  w.iw[4] = 1, w.iw[12] = 3, w.iw[14] = 2, w.iw[15] = 6, w.iw[18] = -1, w.iw[19] = 18;
  w.rw[1] = 2.0, w.rw[6] = 2.0, w.rw[7] = 1.0, w.rw[8] = 2.0, w.rw[9] = 2.0, w.rw[10] = 2.0;
  V b2(6, 0.0), b3 = {1, 2, 3, 4, 5, 6};
  WinchModel m;
  m.NREDAT = 13, m.NNODIS = 3, m.MNPC = w.mnpc, m.MPMNPC = w.mpmnpc, m.MADOF = w.madof;
  m.MEQN = w.meqn, m.MPMCEQ = w.mpmceq, m.ELDAT = w.eldat, m.XREF = w.xref, m.SUPREC = suprec;
  m.SUPFLG = supflg, m.XCUR = w.xcur, m.ISTNOD = istnod, m.DISP = w.disp, m.ATTREC = attrec;
  m.CONST = cst, m.OFFSET = offset, m.COEF = winch_coef;
  int topo = 0, ierr = 0;
  const V times = {0.0}, speeds = {-1.0};
  RUN_WINCH(2, 1, 6, m, w.iw, w.rw, w.list, b2, b3, 1, times, speeds, 0.0, 0.1, 0.1, topo, kUnit,
            ierr);
  ASSERT_EQ(ierr, 0);
  // Hauled in without an element passing: plain feed at the same winch node.
  ASSERT_EQ(w.iw[18], -1);
  ASSERT_EQ(w.iw[16], 0);
  ASSERT_EQ(w.iw[12], 3);
  ASSERT_NE(w.rw[32], 0.0);
  ASSERT_NE(w.rw[33], 0.0);

  w.feed(0);  // the feed of the step added
  const std::array<V, 4> fed = w.motions();
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(fed[0][6 + c] - 0.1 * (7 + c), along_drum_x(w.rw[32])[c], 1e-12) << c;
    EXPECT_NEAR(fed[1][6 + c] + 0.2 * (7 + c), along_drum_x(w.rw[33])[c], 1e-12) << c;
  }

  w.feed(1);
  w.feed(0);
  expect_near(w.motions(), fed, "unchanged feed");

  // A changed feed moves the prescribed motions of the winch node by the
  // change; the node motions and every other dof stay.
  const double dv = 1.5, da = -2.0;
  w.rw[32] += dv, w.rw[33] += da;
  w.feed(1);
  w.feed(0);
  std::array<V, 4> want = fed;
  for (int c = 0; c < 3; ++c) {
    want[0][6 + static_cast<std::size_t>(c)] += along_drum_x(dv)[static_cast<std::size_t>(c)];
    want[1][6 + static_cast<std::size_t>(c)] += along_drum_x(da)[static_cast<std::size_t>(c)];
  }
  expect_near(w.motions(), want, "changed feed");
}

// The winch of a six-element line pays out for one step (line end 1
// attached, two elements inside, each its own length on a drum of radius
// 2): the run lays node 2 on the drum one chord of the shortened element 2
// from the winch point and node 1 one element length further. The
// predictor then carries the winch node and its slaves off with the feed;
// the placement after it puts them back where the run laid them, on the
// circle, each element inside its own length in use apart.
TEST(TensionerFeed, DrumNodesGoBackWhereTheWinchRunLaidThem) {
  FeedLine w(6, {7, 8, 9});
  I istnod(10 * 7, 0), supflg(7, 0);
  V suprec(12 * 7), attrec(6 * 7), offset(3 * 7), winch_coef = {0.0};
  V cst = {400.0, 8000.0, 20.0, 1.0, 0.5, 0.01};
  cst.resize(50, 0.0);
  for (int n = 1; n <= 7; ++n) {
    istnod[10 * (n - 1)] = n == 3 ? 1 : n < 3 ? 3 : 4, istnod[10 * (n - 1) + 3] = 3;
    if (n < 3) istnod[10 * (n - 1) + 1] = 3;
  }
  const double R = 2.0;
  w.iw[4] = 1, w.iw[12] = 3, w.iw[14] = 2, w.iw[15] = 6, w.iw[18] = 1, w.iw[19] = 18;
  w.rw[1] = 2.0, w.rw[6] = 2.0, w.rw[7] = 1.0, w.rw[8] = R, w.rw[9] = 2.0, w.rw[10] = 2.0;
  V b2(6, 0.0), b3 = {1, 2, 3, 4, 5, 6};
  WinchModel m;
  m.NREDAT = 13, m.NNODIS = 3, m.MNPC = w.mnpc, m.MPMNPC = w.mpmnpc, m.MADOF = w.madof;
  m.MEQN = w.meqn, m.MPMCEQ = w.mpmceq, m.ELDAT = w.eldat, m.XREF = w.xref, m.SUPREC = suprec;
  m.SUPFLG = supflg, m.XCUR = w.xcur, m.ISTNOD = istnod, m.DISP = w.disp, m.ATTREC = attrec;
  m.CONST = cst, m.OFFSET = offset, m.COEF = winch_coef;
  int topo = 0, ierr = 0;
  const V times = {0.0}, speeds = {1.0};
  RUN_WINCH(2, 1, 6, m, w.iw, w.rw, w.list, b2, b3, 1, times, speeds, 0.0, 0.1, 0.1, topo, kUnit,
            ierr);
  ASSERT_EQ(ierr, 0);
  // 0.01 paid out at the acceleration 2 over 0.1: the winch point stays
  // in element 2, 0.99 of it inside.
  ASSERT_EQ(w.iw[18], 1);
  ASSERT_EQ(w.iw[12], 3);
  ASSERT_EQ(w.iw[14], 2);
  const auto x = [&](int n) {
    return std::array<double, 3>{w.xcur[3 * static_cast<std::size_t>(n - 1)],
                                 w.xcur[3 * static_cast<std::size_t>(n - 1) + 1],
                                 w.xcur[3 * static_cast<std::size_t>(n - 1) + 2]};
  };
  const auto dist = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  };
  // The drum's centre R from the winch point along T^T (0, 0, 1) = z.
  const std::array<double, 3> P0 = {2.0, 0.0, 0.0}, centre = {2.0, 0.0, R};
  const std::array<double, 4> chord = {0.0, 1.0, 0.99, 0.0};  // elements 1 and 2
  const std::vector<std::array<double, 3>> laid = {x(1), x(2), x(3)};
  EXPECT_EQ(laid[2], P0);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_NEAR(dist(x(n), centre), R, 1e-12) << "node " << n;
    EXPECT_NEAR(dist(x(n), x(n + 1)), chord[static_cast<std::size_t>(n)], 1e-12) << "node " << n;
    EXPECT_NEAR(w.eldat[13 * static_cast<std::size_t>(n - 1) + 11],
                chord[static_cast<std::size_t>(n)], 1e-12)
        << "element " << n;
  }

  // The predictor's feed moves the winch node and its two slaves.
  for (int n = 1; n <= 3; ++n) {
    for (int k = 0; k < 3; ++k) {
      const std::size_t i = 3 * static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(k);
      w.xcur[i] += along_drum_x(-0.01)[static_cast<std::size_t>(k)];
      w.disp[i] = w.xcur[i] - w.xref[i];
    }
  }
  w.feed(2);
  for (int n = 1; n <= 3; ++n) {
    for (int k = 0; k < 3; ++k) {
      const std::size_t i = 3 * static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(k);
      EXPECT_NEAR(w.xcur[i], laid[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k)],
                  1e-12)
          << "node " << n;
      EXPECT_NEAR(w.disp[i], w.xcur[i] - w.xref[i], 1e-12) << "node " << n;
    }
  }
  for (int n = 1; n <= 2; ++n) {
    EXPECT_NEAR(w.eldat[13 * static_cast<std::size_t>(n - 1) + 11],
                chord[static_cast<std::size_t>(n)], 1e-12)
        << "element " << n << " keeps its length in use";
  }
  // Nodes outside the winch stay.
  for (int n = 4; n <= 7; ++n) EXPECT_EQ(x(n), (std::array<double, 3>{n - 1.0, 0.0, 0.0}));
}

// Modes 3 and 4 add the feed to the prescribed motions of the winch node
// and the first listed element's end, and take it off again.
TEST(TensionerFeed, IterationFeedIsAddedAndTakenOff) {
  FeedLine w(5, {13, 14, 15, 4});  // node 5, and node 2 in x only
  w.iw[4] = 2, w.iw[5] = 1, w.iw[6] = 2, w.iw[12] = 5, w.iw[14] = 1;
  w.rw[32] = 2.0, w.rw[33] = 3.0;
  const std::array<V, 4> before = w.motions();
  w.feed(3);
  std::array<V, 4> want = before;
  for (const std::size_t d : {12u, 13u, 14u, 3u}) {
    want[0][d] += along_drum_x(2.0)[d % 3];
    want[1][d] += along_drum_x(3.0)[d % 3];
  }
  expect_near(w.motions(), want, "mode 3");
  w.feed(4);
  expect_near(w.motions(), before, "mode 4");
  // The step's modes leave a winch of the iteration's feed alone.
  for (const int mode : {0, 1, 2}) {
    w.feed(mode);
    expect_near(w.motions(), before, "step mode");
  }
}

TEST(TensionerFeed, ReleasedWinchIsLeftAloneInEveryMode) {
  for (const int kind : {1, 2}) {
    FeedLine w(5, {13, 14, 15, 4});
    w.iw[4] = 2, w.iw[5] = -1, w.iw[6] = kind == 1 ? 0 : 2, w.iw[9] = 1, w.iw[12] = 5;
    w.iw[14] = 2, w.iw[18] = 1, w.iw[19] = 4;
    w.rw[8] = 10.0, w.rw[32] = 2.0, w.rw[33] = 3.0;
    const std::array<V, 4> before = w.motions();
    const V rw = w.rw, xcur = w.xcur, eldat = w.eldat;
    for (const int mode : {1, 0, 2, 3, 4}) w.feed(mode);
    expect_near(w.motions(), before, "released");
    EXPECT_EQ(w.rw, rw);
    EXPECT_EQ(w.xcur, xcur);
    EXPECT_EQ(w.eldat, eldat);
  }
}

}  // namespace
}  // namespace tendra::test::tensioner_feed_test
