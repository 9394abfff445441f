// Simple wires: tension and end forces of a straight wire, rings that bend
// the wire (force along the bisector, the path length over the ring), a ring
// the wire end is pulled into and out of, connection and release, winches
// that pay the wire in completely, and the export of the wire's path.
#include "bodies/forces/simple_wires.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/coupling_test_system.h"
#include "bodies/tests/recording_federation_port.h"

namespace tendra::test::simple_wires_test {
namespace {

constexpr int kPrint = 87;

// Real record of a wire with EA, damping c, unstretched length L0 and added
// flexibility C, attached at a1 and a2, with guides (point, code) pairs.
std::vector<float> wire_reals(float EA, float L0, std::array<float, 3> a1 = {},
                              std::array<float, 3> a2 = {},
                              const std::vector<std::array<int, 2>>& guides = {}, float C = 0.0F,
                              float c = 0.0F) {
  std::vector<float> R(20, 0.0F);
  R[1] = 1.0E20F;
  for (std::size_t k = 0; k < 3; ++k) {
    R[2 + k] = a1[k];
    R[5 + k] = a2[k];
  }
  R[12] = EA;
  R[13] = c;
  R[14] = L0;
  R[15] = C;
  for (const auto& g : guides) {
    R.push_back(static_cast<float>(g[0]));
    R.push_back(static_cast<float>(g[1]));
  }
  return R;
}

std::map<int, int> wire_words(int body1, int body2, std::map<int, int> extra = {}) {
  std::map<int, int> w = {{5, 2}, {15, body1}, {16, body2}, {19, 1}, {27, 2}, {28, 2}};
  for (const auto& [k, v] : extra) w[k] = v;
  return w;
}

float norm(const std::array<float, 3>& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

TEST(SimpleWire, TensionPullsTheEndsTogetherAndTheHigherVisitGetsTheStoredForce) {
  CouplingSystem sys(2);
  // Body 2 heads 90 degrees; its end (1, 0, 0) lies at (100, 0, 0).
  sys.place(2, {100.0F, -1.0F, 0.0F}, {0.0F, 0.0F, 1.5707964F});
  const int n = sys.add_element(wire_words(1, 2), wire_reals(1000.0F, 90.0F, {}, {1, 0, 0}));
  sys.finish();
  const float T = 1000.0F / 90.0F * 10.0F;
  std::array<float, 10> r1{}, r2{};
  ASSERT_EQ(sys.visit(1, n, r1), 0);
  ASSERT_EQ(sys.visit(2, n, r2), 0);
  const std::array<float, 10> want1 = {T, T, 0, 0, T, 0, 0, 0, 0, 0};
  // On body 2: -T along global x is +T along its y axis; moment (1, 0, 0) x (0, T, 0).
  const std::array<float, 10> want2 = {T, -T, 0, 0, 0, T, 0, 0, 0, T};
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_NEAR(r1[k], want1[k], 2e-3F) << k;
    EXPECT_NEAR(r2[k], want2[k], 2e-3F) << k;
  }
  const auto c2 = sys.coupling_component(2);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(c2[k], want2[4 + k], 2e-3F) << k;
}

// Body 3 carries a ring of radius 0.2 at (10, 0, 5), its axis along x; the
// wire runs from body 1 at the origin to body 2 at (30, 0, 0).
struct RingWire {
  explicit RingWire(int contact_switch = 0, std::array<float, 3> ring = {10, 0, 5},
                    float radius = 0.2F)
      : sys(3) {
    sys.place(2, {30, 0, 0});
    const int p = sys.add_point(3, ring, {radius, 1, 0, 0}, "RING-A");
    n = sys.add_element(wire_words(1, 2, {{31, 1}, {32, contact_switch}}),
                        wire_reals(1000.0F, 20.0F, {}, {}, {{p, 2}}));
    sys.finish();
  }
  CouplingSystem sys;
  int n = 0;
};

TEST(SimpleWire, RingForceBisectsTheWireAngle) {
  RingWire w;
  std::array<float, 10> r1{}, r2{};
  ASSERT_EQ(w.sys.visit(1, w.n, r1), 0);
  ASSERT_EQ(w.sys.visit(2, w.n, r2), 0);
  const std::array<float, 3> u1 = {-10.0F / std::sqrt(125.0F), 0, -5.0F / std::sqrt(125.0F)};
  const std::array<float, 3> u2 = {20.0F / std::sqrt(425.0F), 0, -5.0F / std::sqrt(425.0F)};
  const float Lw = std::sqrt(125.0F) + std::sqrt(425.0F);
  const float T = 1000.0F / 20.0F * (Lw - 20.0F);
  EXPECT_NEAR(r1[0], T, 1e-2F);
  const auto ring = w.sys.coupling_component(3);
  const std::array<float, 3> F = {ring[0], ring[1], ring[2]};
  // Along the bisector, of magnitude 2 T cos(half the angle between u1 and u2).
  const float cos_angle = u1[0] * u2[0] + u1[2] * u2[2];
  EXPECT_NEAR(norm(F), 2.0F * T * std::sqrt(0.5F * (1.0F + cos_angle)), 1e-2F);
  EXPECT_NEAR(F[0] * (u1[0] - u2[0]) + F[2] * (u1[2] - u2[2]), 0.0F, 1e-2F);
  EXPECT_LT(F[2], 0.0F);
  // The ends are pulled towards the ring.
  EXPECT_NEAR(r1[1], -T * u1[0], 1e-2F);
  EXPECT_NEAR(r1[3], -T * u1[2], 1e-2F);
  EXPECT_NEAR(r2[1], -T * u2[0], 1e-2F);
  EXPECT_NEAR(r2[3], -T * u2[2], 1e-2F);
}

TEST(SimpleWire, ContactPointsOnTheRing) {
  // The wire bears on the ring's rim: the path runs 0.2 lower.
  {
    RingWire w(1);
    std::array<float, 10> r1{};
    ASSERT_EQ(w.sys.visit(1, w.n, r1), 0);
    EXPECT_EQ(w.sys.rword(w.n, 22), 2.0F);
    const float Lw = std::sqrt(100.0F + 4.8F * 4.8F) + std::sqrt(400.0F + 4.8F * 4.8F);
    EXPECT_NEAR(r1[0], 50.0F * (Lw - 20.0F), 2e-2F);
  }
  // A ring around the straight wire: it passes freely and adds no length.
  {
    RingWire w(1, {10, 0, 0.1F}, 0.5F);
    std::array<float, 10> r1{};
    ASSERT_EQ(w.sys.visit(1, w.n, r1), 0);
    EXPECT_EQ(w.sys.rword(w.n, 22), 3.0F);
    EXPECT_NEAR(r1[0], 50.0F * 10.0F, 1e-2F);
    EXPECT_NEAR(r1[3], 0.0F, 1e-4F);
    const auto ring = w.sys.coupling_component(3);
    EXPECT_NEAR(norm({ring[0], ring[1], ring[2]}), 0.0F, 1e-3F);
  }
}

std::string guide_line(const std::string& name, const char* what, int n, const char* time) {
  std::string ident = name;
  ident.resize(32, ' ');
  return " " + ident + what + "  " + std::to_string(n) + " at t =" + time;
}

// The end of a wire is pulled into a free ring on body 3 and later let out.
TEST(SimpleWire, EndPulledThroughAFreeRingEntersAndLeavesIt) {
  CouplingSystem sys(3);
  sys.LUNIT = kPrint;
  sys.place(2, {20, 0, 0});
  const int p = sys.add_point(3, {5, 0, 0}, {0.5F, 1, 0, 0}, "RING-A");
  const int n =
      sys.add_element(wire_words(1, 2, {{31, 1}}), wire_reals(1000.0F, 10.0F, {}, {}, {{p, -2}}));
  sys.finish();
  UnitCapture out(kPrint);
  struct Step {
    float time;
    std::array<float, 3> end1;
    float code;
    float length;  // the wire length that the tension shows
  };
  const float over_ring = std::sqrt(0.09F + 0.01F) + 15.0F;
  const Step steps[] = {
      {1.0F, {3, 0, 0}, -2.0F, 17.0F},           // far from the ring: stays free
      {2.0F, {4.7F, 0, 0.1F}, 2.0F, over_ring},  // at the ring, wire through it
      {3.0F, {3, 0, 0}, 2.0F, 17.0F},            // runs over the ring
      {4.0F, {5.3F, 0, 0.1F}, -2.0F, 0.0F},      // back out on the far side
  };
  for (const Step& s : steps) {
    sys.place(1, s.end1);
    std::array<float, 10> r1{}, r2{};
    ASSERT_EQ(sys.visit(1, n, r1, s.time), 0) << s.time;
    ASSERT_EQ(sys.visit(2, n, r2, s.time), 0) << s.time;
    EXPECT_EQ(sys.rword(n, 22), s.code) << s.time;
    if (s.time == 4.0F) {
      const float straight = norm({20.0F - 5.3F, 0.0F, -0.1F});
      EXPECT_NEAR(r1[0], 100.0F * (straight - 10.0F), 0.05F);
    } else {
      EXPECT_NEAR(r1[0], 100.0F * (s.length - 10.0F), 0.05F) << s.time;
    }
  }
  const std::vector<std::string> want = {
      "", guide_line("RING-A", " ENTERING coupling", n, "        2.000"), "",
      guide_line("RING-A", "  LEAVING coupling", n, "        4.000")};
  EXPECT_EQ(out.lines(), want);
}

// The other end: the wire runs from body 1 over the engaged ring A at
// (5, 0, 0) to body 2; body 2's end is pulled into the free ring B at
// (15, 0, 0), towards ring A, and later out again.
TEST(SimpleWire, FarEndEntersAndLeavesTheLastRingTowardsTheEngagedOne) {
  CouplingSystem sys(3);
  sys.LUNIT = kPrint;
  const int a = sys.add_point(3, {5, 0, 0}, {0.5F, 1, 0, 0}, "RING-A");
  const int b = sys.add_point(3, {15, 0, 0}, {0.5F, 1, 0, 0}, "RING-B");
  const int n = sys.add_element(wire_words(1, 2, {{31, 2}}),
                                wire_reals(1000.0F, 10.0F, {}, {}, {{a, 2}, {b, -2}}));
  sys.finish();
  UnitCapture out(kPrint);
  struct Step {
    float time;
    std::array<float, 3> end2;
    float code_b;
    float length;  // the wire length that the tension shows
  };
  const float through = std::sqrt(0.09F + 0.01F);
  const Step steps[] = {
      {1.0F, {18, 0, 0}, -2.0F, 18.0F},                 // far from ring B
      {2.0F, {15.3F, 0, 0.1F}, 2.0F, 15.0F + through},  // caught by ring B
      {3.0F, {18, 0, 0}, 2.0F, 18.0F},                  // runs over both rings
      {4.0F, {14.7F, 0, 0.1F}, -2.0F, 5.0F + std::sqrt(9.7F * 9.7F + 0.01F)},  // let out
  };
  for (const Step& s : steps) {
    sys.place(2, s.end2);
    std::array<float, 10> r1{}, r2{};
    ASSERT_EQ(sys.visit(1, n, r1, s.time), 0) << s.time;
    ASSERT_EQ(sys.visit(2, n, r2, s.time), 0) << s.time;
    EXPECT_EQ(sys.rword(n, 22), 2.0F) << s.time;
    EXPECT_EQ(sys.rword(n, 24), s.code_b) << s.time;
    EXPECT_NEAR(r2[0], 100.0F * (s.length - 10.0F), 0.05F) << s.time;
  }
  const std::vector<std::string> want = {
      "", guide_line("RING-B", " ENTERING coupling", n, "        2.000"), "",
      guide_line("RING-B", "  LEAVING coupling", n, "        4.000")};
  EXPECT_EQ(out.lines(), want);
}

// Damping c (rate of strain) with EA = 1000, L0 = 90: the first evaluation
// only remembers the elongation; each later time adds c times the strain
// rate since the last time, once the wire carried a tension before; a
// repeated time keeps the damping force of its first evaluation.
TEST(SimpleWire, DampingFollowsTheStrainRateSinceTheLastTime) {
  CouplingSystem sys(2);
  const float c = 45.0F;
  const int n = sys.add_element(wire_words(1, 2), wire_reals(1000.0F, 90.0F, {}, {}, {}, 0.0F, c));
  sys.finish();
  struct Step {
    float time, distance, damping;
  };
  const Step steps[] = {
      {1.0F, 100.0F, 0.0F},                // remembers e = 10 at t = 1
      {2.0F, 101.0F, c * 1.0F / 90.0F},    // lengthening by 1 in 1
      {2.0F, 102.0F, c * 1.0F / 90.0F},    // same time: the damping force kept
      {4.0F, 100.0F, c * -1.0F / 180.0F},  // from e = 11 at t = 2
      {5.0F, 89.0F, 0.0F},                 // slack: no tension to damp
      {6.0F, 100.0F, 0.0F},                // taut again, but slack before
  };
  for (const Step& s : steps) {
    sys.place(2, {s.distance, 0, 0});
    std::array<float, 10> r1{};
    ASSERT_EQ(sys.visit(1, n, r1, s.time), 0) << s.time;
    const float Te = std::max(0.0F, 1000.0F / 90.0F * (s.distance - 90.0F));
    EXPECT_NEAR(r1[0], Te + s.damping, 1e-3F) << s.time;
    EXPECT_NEAR(r1[1], r1[0], 1e-3F) << s.time;
  }
  EXPECT_EQ(sys.kword(n, 22), 1);
}

TEST(SimpleWire, ConnectionAfterTheConnectionTimeAtALowTension) {
  CouplingSystem sys(2);
  sys.place(2, {100.0F, 0, 0});
  // Limit 50, connection time 10; L0 = 99.9 gives about 100 at 100 apart.
  std::vector<float> R = wire_reals(1.0E5F, 99.9F);
  R[0] = 10.0F;
  R[1] = 50.0F;
  const int n = sys.add_element(wire_words(1, 2, {{18, 2}, {19, 0}}), R);
  sys.finish();
  std::array<float, 10> r1{};
  ASSERT_EQ(sys.visit(1, n, r1, 5.0F), 0);  // before the connection time
  EXPECT_EQ(r1[0], 0.0F);
  ASSERT_EQ(sys.visit(1, n, r1, 11.0F), 0);  // too taut to connect
  EXPECT_EQ(r1[0], 0.0F);
  EXPECT_EQ(sys.kword(n, 19), 0);
  sys.place(2, {99.92F, 0, 0});
  ASSERT_EQ(sys.visit(1, n, r1, 12.0F), 0);  // about 20: connects at this length
  EXPECT_EQ(sys.kword(n, 19), 1);
  EXPECT_GT(r1[0], 0.0F);
  EXPECT_LE(r1[0], 50.0F);
  EXPECT_NEAR(sys.rword(n, 15), 99.92F, 1e-4F);
  ASSERT_EQ(sys.visit(1, n, r1, 13.0F), 0);
  EXPECT_NEAR(r1[0], 0.0F, 1e-3F);
}

TEST(SimpleWire, OverloadAfterTheReleaseTimeBreaksTheWire) {
  CouplingSystem sys(2);
  sys.place(2, {100.0F, 0, 0});
  std::vector<float> R = wire_reals(1000.0F, 90.0F);
  R[0] = 10.0F;
  R[1] = 100.0F;  // the wire carries 111
  const int n = sys.add_element(wire_words(1, 2, {{18, 1}}), R);
  sys.finish();
  std::array<float, 10> r1{}, r2{};
  ASSERT_EQ(sys.visit(1, n, r1, 9.0F), 0);
  ASSERT_EQ(sys.visit(2, n, r2, 9.0F), 0);
  EXPECT_GT(r2[0], 100.0F);
  ASSERT_EQ(sys.visit(1, n, r1, 10.0F), 0);
  ASSERT_EQ(sys.visit(2, n, r2, 10.0F), 0);
  EXPECT_EQ(sys.kword(n, 19), 0);
  for (int k = 9; k <= 12; ++k) EXPECT_EQ(sys.rword(n, k), 0.0F) << k;
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(r1[k], 0.0F) << k;
    EXPECT_EQ(r2[k], 0.0F) << k;
  }
}

TEST(SimpleWire, PendingEndsConnectOnceTheWireIsNotStretched) {
  CouplingSystem sys(2);
  sys.place(2, {100.0F, 0, 0});
  const int n = sys.add_element(wire_words(1, 2, {{27, 1}}), wire_reals(1000.0F, 90.0F));
  sys.finish();
  std::array<float, 10> r1{};
  ASSERT_EQ(sys.visit(1, n, r1, 1.0F), 0);
  EXPECT_EQ(r1[0], 0.0F);
  EXPECT_EQ(sys.kword(n, 27), 1);
  sys.place(2, {89.0F, 0, 0});
  ASSERT_EQ(sys.visit(1, n, r1, 2.0F), 0);
  EXPECT_EQ(sys.kword(n, 27), 2);
  sys.place(2, {95.0F, 0, 0});
  ASSERT_EQ(sys.visit(1, n, r1, 3.0F), 0);
  EXPECT_NEAR(r1[0], 1000.0F / 90.0F * 5.0F, 1e-3F);
}

// A winch at end 1 (point word 7, paid-out length at Z+7) that has paid in
// all of the wire's 90.
TEST(SimpleWire, WinchRunToZeroLength) {
  for (const float C : {0.0F, 0.002F}) {
    CouplingSystem sys(2);
    sys.LUNIT = kPrint;
    sys.place(2, {100.0F, 0, 0});
    const int p = sys.add_point(1, {0, 0, 0}, {0, 0, 0, 0, -90.0F}, "WINCH-1", 1);
    const int n = sys.add_element(wire_words(1, 2, {{29, p}}),
                                  wire_reals(1000.0F, 90.0F, {}, {}, {}, C), "WIRE-A");
    sys.finish();
    UnitCapture out(kPrint);
    std::array<float, 10> r1{};
    if (C > 0.0F) {
      // Only the added flexibility is left: the stiffness is 1/C.
      ASSERT_EQ(sys.visit(1, n, r1), 0);
      EXPECT_NEAR(r1[0], 100.0F / C, 1e-1F);
      continue;
    }
    EXPECT_EQ(sys.visit(1, n, r1), -1);
    const std::vector<std::string> want = {
        "",
        " *** ERROR, Winch of coupling <WIRE-A  > has been run to far (RLEN=0)  ",
        "",
        " *** ERROR RETURN FROM ROUTINE - FOCPL2",
        " *** AT OR NEAR LABEL  100, IERR =   -1   ***",
        "",
        "",
        " *** ERROR RETURN FROM ROUTINE - FOCPL",
        " *** AT OR NEAR LABEL    0, IERR =   -1   ***",
        ""};
    EXPECT_EQ(out.lines(), want);
  }
}

TEST(SimpleWire, EqualEndBodiesAreRefused) {
  CouplingSystem sys(2);
  sys.LUNIT = kPrint;
  const int n = sys.add_element(wire_words(2, 2), wire_reals(1000.0F, 90.0F));
  sys.finish();
  UnitCapture out(kPrint);
  std::array<float, 10> r{};
  EXPECT_EQ(sys.visit(2, n, r), -1);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], " *** ERROR RETURN FROM ROUTINE - FOCPL2");
  EXPECT_EQ(lines[2], " *** AT OR NEAR LABEL  110, IERR =   -1   ***");
  EXPECT_EQ(lines[5], " *** ERROR RETURN FROM ROUTINE - FOCPL");
  for (float v : sys.coupling_component(2)) EXPECT_EQ(v, 0.0F);
}

TEST(SimpleWire, ExportsItsPathAndTensionInNewtons) {
  RingWire w;
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_COUPLING, w.n, 1}] = 41;
  std::array<float, 10> r1{}, r2{};
  ASSERT_EQ(w.sys.visit(1, w.n, r1, 0.0F, 3), 0);  // flag 0, no switch: nothing sent
  EXPECT_TRUE(hla.updates.empty());
  ASSERT_EQ(w.sys.visit(1, w.n, r1, 0.0F, 3, 0, 0.0F, 0, 1), 0);
  ASSERT_EQ(w.sys.visit(2, w.n, r2, 0.0F, 3, 0, 0.0F, 0, 1), 0);  // the higher visit sends nothing
  EXPECT_EQ(hla.sends, std::vector<int>{41});
  const std::vector<double> nodes = hla.last_update(41, HLA_NODE_COORDINATES);
  const std::vector<double> want = {0, 0, 0, 10, 0, 5, 30, 0, 0};
  ASSERT_EQ(nodes.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(nodes[k], want[k], 1e-5) << k;
  const std::vector<double> results = hla.last_update(41, HLA_ELEMENT_RESULTS);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_NEAR(results[0], 1000.0 * r1[0], 1e-2);
  EXPECT_NEAR(results[1], 1000.0 * r1[0], 1e-2);
}

TEST(RingCrossing, WhereTheWireMeetsTheRingPlane) {
  struct Case {
    const char* what;
    std::array<float, 3> A, B;
    int flag;
    std::array<float, 3> Q;
  };
  const std::array<float, 3> C = {1, 1, 0}, N = {0, 0, 1};
  const Case cases[] = {
      {"through the plane", {0, 0, 1}, {2, 2, -3}, 1, {0.5F, 0.5F, 0}},
      {"both above: mirror of A", {0, 0, 1}, {2, 2, 3}, 0, {0.5F, 0.5F, 0}},
      {"in the plane", {0, 0, 0}, {2, 4, 0}, 1, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    std::array<float, 3> Q{};
    float dqc = -1.0F, dac = -1.0F;
    int flag = -1;
    GUIDPT(c.A, c.B, C, N, Q, dqc, dac, flag);
    EXPECT_EQ(flag, c.flag) << c.what;
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(Q[k], c.Q[k], 1e-5F) << c.what << k;
    EXPECT_NEAR(dqc, norm({Q[0] - 1, Q[1] - 1, Q[2]}), 1e-5F) << c.what;
    EXPECT_NEAR(dac, norm({c.A[0] - 1, c.A[1] - 1, c.A[2]}), 1e-5F) << c.what;
  }
}

}  // namespace
}  // namespace tendra::test::simple_wires_test
