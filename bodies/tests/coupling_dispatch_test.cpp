// The coupling dispatcher as the force summations use it: every element
// visited once per end body, bodies in increasing number, leaves equal and
// opposite forces (and, for lines, rings and bumpers, no net moment) in the
// component of the coupling forces; the dispatcher's refusals and the
// identifiers it fetches for the print.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"
#include "bodies/tests/coupling_test_system.h"

namespace tendra::test::coupling_dispatch_test {
namespace {

constexpr int kPrint = 89;

using V3 = std::array<float, 3>;

V3 turn(const CouplingSystem& sys, int b, const V3& x) {
  V3 y{};
  MXVEC(std::span<const float>(sys.GAMMA).subspan(9 * static_cast<std::size_t>(b - 1), 9), x, y);
  return y;
}
V3 turn_back(const CouplingSystem& sys, int b, const V3& x) {
  V3 y{};
  MTXVEC(std::span<const float>(sys.GAMMA).subspan(9 * static_cast<std::size_t>(b - 1), 9), x, y);
  return y;
}
V3 origin(const CouplingSystem& sys, int b) {
  const std::size_t o = 12 * static_cast<std::size_t>(b - 1);
  return {sys.STATE[o], sys.STATE[o + 1], sys.STATE[o + 2]};
}
// The body-axes coordinates of the global point P on body b.
V3 on_body(const CouplingSystem& sys, int b, const V3& P) {
  const V3 o = origin(sys, b);
  return turn_back(sys, b, {P[0] - o[0], P[1] - o[1], P[2] - o[2]});
}
V3 cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The summations' visits: for every body in increasing number, every
// element that acts on it, in element order. Returns the results by
// (body, element).
std::map<std::pair<int, int>, std::array<float, 10>> visit_all(CouplingSystem& sys,
                                                               float TIME = 0.0F) {
  std::fill(sys.FCOMP.begin(), sys.FCOMP.end(), 0.0F);
  std::map<std::pair<int, int>, std::array<float, 10>> res;
  for (int b = 1; b <= sys.NBDY; ++b) {
    for (int n = 1; n <= sys.NCPL; ++n) {
      if (sys.kword(n, 15) != b && sys.kword(n, 16) != b) continue;
      std::array<float, 10> r{};
      EXPECT_EQ(sys.visit(b, n, r, TIME), 0) << "body " << b << " element " << n;
      res[{b, n}] = r;
    }
  }
  return res;
}

// Net global force and moment about the global origin of component 18 of
// all bodies.
std::pair<V3, V3> net_coupling_load(const CouplingSystem& sys) {
  V3 F{}, M{};
  for (int b = 1; b <= sys.NBDY; ++b) {
    const auto c = sys.coupling_component(b);
    const V3 f = turn(sys, b, {c[0], c[1], c[2]});
    const V3 m = turn(sys, b, {c[3], c[4], c[5]});
    const V3 rf = cross(origin(sys, b), f);
    for (int k = 0; k < 3; ++k) {
      F[k] += f[k];
      M[k] += m[k] + rf[k];
    }
  }
  return {F, M};
}

// Four bodies turned every way; a fixed force-elongation line (1-2), a
// plain wire (2-3), a wire over a ring on body 4 (1-3), a fender (A 1,
// fender on 3) and a bumper (2-4).
struct FourBodies {
  FourBodies() : sys(4) {
    sys.place(1, {0, 0, 0}, {0.0F, 0.0F, 0.3F});
    sys.place(2, {40, 5, -2}, {0.1F, 0.0F, 1.2F});
    sys.place(3, {20, -10, 3}, {0.0F, 0.05F, -0.4F});
    sys.place(4, {25, 20, 6}, {0.02F, -0.03F, 2.0F});
  }
  int line() {
    std::vector<float> R(25, 0.0F);
    R[1] = 1.0E20F;
    R[2] = 1.0F;
    R[3] = 1;
    R[4] = 2;  // a1
    R[6] = -1;
    R[8] = 1;                                                   // a2
    const std::vector<float> tab = {0, 100, 0, 0, 1000, 0, 0};  // X(2), P, F(2), C(2)
    std::copy(tab.begin(), tab.end(), R.begin() + 14);
    return sys.add_element({{5, 1}, {15, 1}, {16, 2}, {17, 2}, {19, 1}, {20, 1}, {22, 1}}, R);
  }
  int wire(int b1, int b2, std::vector<float> guide = {}) {
    std::vector<float> R(20, 0.0F);
    R[1] = 1.0E20F;
    R[2] = 0.5F;   // a1
    R[7] = -0.5F;  // a2
    R[12] = 1000.0F;
    R[14] = 20.0F;
    R.insert(R.end(), guide.begin(), guide.end());
    return sys.add_element({{5, 2},
                            {15, b1},
                            {16, b2},
                            {19, 1},
                            {27, 2},
                            {28, 2},
                            {31, guide.empty() ? 0 : 1},
                            {32, 1}},
                           R);
  }
  // The fender of body 3 faces body 1; the contact point of body 1 lies 0.5
  // inside it.
  int fender() {
    const V3 Pf = {10, -3, 1}, n = {0.6F, 0.8F, 0.0F};
    const V3 Pc = {Pf[0] - 0.5F * n[0], Pf[1] - 0.5F * n[1], Pf[2]};
    const int K = 2;
    std::vector<float> R(22 + 3 * K + 3 + 3 + 3 + 6 + 6 + 3 + 3 + 3 + 2, 0.0F);
    R[2] = 1.0F;
    const V3 a = on_body(sys, 1, Pc), f = on_body(sys, 3, Pf);
    const V3 nb = turn_back(sys, 3, n);
    const V3 t1 = turn_back(sys, 3, {-0.8F, 0.6F, 0.0F}), t2 = turn_back(sys, 3, {0, 0, 1});
    for (std::size_t k = 0; k < 3; ++k) {
      R[3 + k] = a[k];
      R[6 + k] = f[k];
    }
    const std::vector<float> tab = {-1.0F, 0.0F, 1000.0F, 0.0F, 0.0F, 0.0F};
    std::copy(tab.begin(), tab.end(), R.begin() + 22);
    std::size_t o = 22 + 3 * K;  // word 23+3K: MUD, MUS, KT, normal, ...
    o += 3;
    for (std::size_t k = 0; k < 3; ++k) R[o + k] = nb[k];
    o += 3 + 3 + 6 + 6 + 3;
    for (std::size_t k = 0; k < 3; ++k) {
      R[o + k] = t1[k];
      R[o + 3 + k] = t2[k];
    }
    R[o + 6] = 10.0F;
    R[o + 7] = 10.0F;
    return sys.add_element({{5, 5}, {15, 1}, {16, 3}, {17, K}, {20, 1}, {21, 1}}, R);
  }
  // Two crossing segments 0.5 apart: on body 2 along x, on body 4 along y.
  int bumper() {
    const V3 A1 = {30, 10, 0}, B1 = {34, 10, 0}, A2 = {32, 8, 0.5F}, B2 = {32, 12, 0.5F};
    const int N = 2;
    std::vector<float> R(28 + 3 * N, 0.0F);
    R[2] = 1.0F;
    const V3 pts[4] = {on_body(sys, 2, A1), on_body(sys, 2, B1), on_body(sys, 4, A2),
                       on_body(sys, 4, B2)};
    for (std::size_t p = 0; p < 4; ++p)
      for (std::size_t k = 0; k < 3; ++k) R[3 + 3 * p + k] = pts[p][k];
    const std::vector<float> tab = {0.0F, 1.0F, 1000.0F, 0.0F, 0.0F, 0.0F};
    std::copy(tab.begin(), tab.end(), R.begin() + 28);
    return sys.add_element({{5, 6}, {15, 2}, {16, 4}, {17, N}, {20, 1}}, R);
  }
  CouplingSystem sys;
};

TEST(CouplingSummation, VisitsOfBothEndsLeaveEqualAndOppositeForces) {
  FourBodies f;
  const int e1 = f.line(), e2 = f.wire(2, 3), e5 = f.fender(), e6 = f.bumper();
  f.sys.finish();
  const auto res = visit_all(f.sys);
  struct Pair {
    const char* what;
    int n, b1, b2;
    float magnitude;
  };
  const Pair pairs[] = {
      {"force-elongation line", e1, 1, 2, 0.0F},
      {"wire", e2, 2, 3, 0.0F},
      {"fender", e5, 1, 3, 500.0F},
      {"bumper", e6, 2, 4, 500.0F},
  };
  for (const Pair& p : pairs) {
    const auto& r1 = res.at({p.b1, p.n});
    const auto& r2 = res.at({p.b2, p.n});
    EXPECT_GT(r1[0], 1.0F) << p.what;
    if (p.magnitude > 0.0F) {
      EXPECT_NEAR(r1[0], p.magnitude, 0.5F) << p.what;
    }
    // What reaches each body, in global axes.
    const V3 f1 = turn(f.sys, p.b1, {r1[4], r1[5], r1[6]});
    const V3 f2 = turn(f.sys, p.b2, {r2[4], r2[5], r2[6]});
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(f1[k] + f2[k], 0.0F, 2e-3F) << p.what << k;
      EXPECT_NEAR(f1[k], r1[k + 1], 2e-3F) << p.what << k;
    }
  }
}

TEST(CouplingSummation, LinesRingsAndBumpersLeaveNoNetLoad) {
  FourBodies f;
  f.line();
  f.wire(2, 3);
  const int p = f.sys.add_point(4, {2, -1, 0.5F}, {0.3F, 0.0F, 0.6F, 0.8F}, "RING-4");
  f.wire(1, 3, {static_cast<float>(p), 2.0F});
  f.bumper();
  f.sys.finish();
  visit_all(f.sys);
  const auto [F, M] = net_coupling_load(f.sys);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(F[k], 0.0F, 5e-3F) << k;
    EXPECT_NEAR(M[k], 0.0F, 0.2F) << k;  // lever arms of some 40
  }
  // The ring on body 4 carries the wire's bend.
  const auto ring = f.sys.coupling_component(4);
  EXPECT_GT(std::hypot(ring[0], ring[1], ring[2]), 1.0F);
}

TEST(CouplingDispatch, TypeOutsideTheKnownOnesIsRefused) {
  for (const int type : {0, 8}) {
    CouplingSystem sys(2);
    sys.LUNIT = kPrint;
    const int n = sys.add_element({{5, type}, {15, 1}, {16, 2}}, std::vector<float>(20, 0.0F));
    sys.finish();
    UnitCapture out(kPrint);
    std::array<float, 10> r{};
    EXPECT_EQ(sys.visit(1, n, r), -1);
    const std::vector<std::string> want = {"", " *** ERROR RETURN FROM ROUTINE - FOCPL",
                                           " *** AT OR NEAR LABEL  950, IERR =   -1   ***", ""};
    EXPECT_EQ(out.lines(), want) << type;
    for (float v : sys.FCOMP) EXPECT_EQ(v, 0.0F);
  }
}

// Each type reaches its own routine, which names itself in the report.
TEST(CouplingDispatch, EachTypeReachesItsRoutine) {
  struct Case {
    int type;
    const char* routine;
    int label;
  };
  const Case cases[] = {
      {1, "FOCPL1", 110}, {2, "FOCPL2", 110}, {4, "FOCPL4", 110}, {7, "FOCPL7", 110}};
  for (const Case& c : cases) {
    CouplingSystem sys(2);
    sys.LUNIT = kPrint;
    const int n = sys.add_element({{5, c.type}, {15, 1}, {16, 1}, {19, 1}, {27, 2}, {28, 2}},
                                  std::vector<float>(40, 0.0F));
    sys.finish();
    UnitCapture out(kPrint);
    std::array<float, 10> r{};
    EXPECT_EQ(sys.visit(1, n, r), -1) << c.routine;
    const auto lines = out.lines();
    ASSERT_EQ(lines.size(), 8u) << c.routine;
    EXPECT_EQ(lines[1], std::string(" *** ERROR RETURN FROM ROUTINE - ") + c.routine);
    EXPECT_EQ(lines[2], " *** AT OR NEAR LABEL  110, IERR =   -1   ***") << c.routine;
    EXPECT_EQ(lines[5], " *** ERROR RETURN FROM ROUTINE - FOCPL");
  }
}

TEST(CouplingDispatch, SegmentVisitAddsOnlyToItsOwnBody) {
  CouplingSystem sys(3);
  sys.place(2, {0, 0, 10}, {0.0F, 0.0F, 0.5F});
  std::vector<float> R(17, 0.0F);
  R[2] = 1.0F;  // attachment (1, 0, 0) of body 2
  R[9] = 1000.0F;
  R[11] = 8.0F;
  const int s1 = sys.add_element({{5, 3}, {15, 1}, {16, 2}, {19, 1}, {20, 1}}, R);
  const int s2 = sys.add_element({{5, 3}, {15, 1}, {16, 3}, {19, 1}}, R);
  sys.add_branch_point("JOINT", {s1, s2});
  sys.finish();
  sys.kword(s1, 7) = sys.KJNT[0];  // the branch point's name
  sys.kword(s1, 8) = sys.KJNT[1];
  std::fill(sys.FCOMP.begin(), sys.FCOMP.end(), 0.5F);
  std::array<float, 10> r{};
  ASSERT_EQ(sys.visit(2, s1, r, 0.0F, 2, 1), 0);
  EXPECT_EQ(sys.IDENT2, "JOINT   ");
  EXPECT_GT(r[0], 0.0F);
  const auto c2 = sys.coupling_component(2);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(c2[k], 0.5F + r[4 + k]) << k;
  for (int b : {1, 3}) {
    for (int comp = 1; comp <= CouplingSystem::NFCOMP; ++comp) {
      const std::size_t o = fcomp_offset(b, comp, CouplingSystem::NFCOMP);
      for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(sys.FCOMP[o + k], 0.5F);
    }
  }
}

TEST(CouplingDispatch, IdentifiersForThePrint) {
  CouplingSystem sys(2);
  sys.place(2, {100, 0, 0});
  std::vector<float> R(20, 0.0F);
  R[1] = 1.0E20F;
  R[12] = 1000.0F;
  R[14] = 90.0F;
  const int n =
      sys.add_element({{5, 2}, {15, 1}, {16, 2}, {19, 1}, {27, 2}, {28, 2}}, R, "MOORING1");
  sys.finish();
  std::array<float, 10> r{};
  ASSERT_EQ(sys.visit(1, n, r), 0);  // no print: the buffers stay
  EXPECT_EQ(sys.IDENT1, "--------");
  EXPECT_EQ(sys.IDENT2, "--------");
  ASSERT_EQ(sys.visit(1, n, r, 0.0F, 2, 1), 0);
  EXPECT_EQ(sys.IDENT1, "MOORING1");
  EXPECT_EQ(sys.IDENT2, "BODY-2  ");
  ASSERT_EQ(sys.visit(2, n, r, 0.0F, 2, 1), 0);
  EXPECT_EQ(sys.IDENT2, "BODY-1  ");
}

TEST(CouplingDispatch, FailedIdentifierFetchFailsTheVisit) {
  CouplingSystem sys(2);
  sys.LUNIT = kPrint;
  sys.place(2, {100, 0, 0});
  std::vector<float> R(20, 0.0F);
  R[1] = 1.0E20F;
  R[12] = 1000.0F;
  R[14] = 90.0F;
  const int n = sys.add_element({{5, 2}, {15, 1}, {16, 2}, {19, 1}, {27, 2}, {28, 2}}, R);
  sys.finish();
  int ierr = 0;
  NSPDEL(CouplingSystem::element_ns, ierr);
  UnitCapture out(kPrint);
  std::array<float, 10> r{};
  EXPECT_EQ(sys.visit(1, n, r, 0.0F, 2, 1), -1);
  EXPECT_NEAR(r[0], 1000.0F / 9.0F, 1e-3F);  // the wire itself was evaluated
  for (float v : sys.FCOMP) EXPECT_EQ(v, 0.0F);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], " *** AT OR NEAR LABEL    0, IERR =   -1   ***");
}

}  // namespace
}  // namespace tendra::test::coupling_dispatch_test
