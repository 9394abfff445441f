// Branching wires: the branch point placed in equilibrium by its master
// segment, slack segments, winches that pay a segment in completely, a
// breaking segment that switches its branch point off, the warning of a
// search that does not converge, and the Newton step's refusal.
#include "bodies/forces/branching_wires.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/coupling_test_system.h"
#include "bodies/tests/recording_federation_port.h"

namespace tendra::test::branching_wires_test {
namespace {

constexpr int kPrint = 88;

struct Segment {
  int body;
  std::array<float, 3> attachment;
  float EA, L0;
  std::map<int, int> words = {};
  float C = 0.0F;
  float release_time = 0.0F, limit = 0.0F;
};

// Bodies 1..NBDY at the origin; the segments of one branch point "BP-1" in
// the given order, the first one the master.
struct BranchSystem {
  BranchSystem(int nbdy, const std::vector<Segment>& segments,
               std::array<float, 3> position = {0.0F, 0.0F, -9999.0F})
      : sys(nbdy) {
    sys.LUNIT = kPrint;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const Segment& s = segments[i];
      std::map<int, int> words = {{5, 3}, {15, 1}, {16, s.body}, {19, 1}, {20, i == 0 ? 1 : 0}};
      for (const auto& [w, v] : s.words) words[w] = v;
      std::vector<float> R(17, 0.0F);
      R[0] = s.release_time;
      R[1] = s.limit;
      for (std::size_t k = 0; k < 3; ++k) R[2 + k] = s.attachment[k];
      R[9] = s.EA;
      R[11] = s.L0;
      R[12] = s.C;
      numbers.push_back(sys.add_element(words, R, "SEG-" + std::to_string(i + 1)));
    }
    sys.add_branch_point("BP-1", numbers, position);
    sys.finish();
    for (int i = 0; i < static_cast<int>(segments.size()); ++i) pack(numbers[i]);
  }
  // The branch point's name in words 7-8 of a segment.
  void pack(int n) {
    sys.kword(n, 7) = sys.KJNT[0];
    sys.kword(n, 8) = sys.KJNT[1];
  }
  // Visits every segment for its body, in increasing body number; returns
  // the results by segment.
  std::vector<std::array<float, 10>> evaluate(float TIME, int EXP2 = 0) {
    std::vector<std::array<float, 10>> res(static_cast<std::size_t>(sys.NCPL));
    for (int b = 1; b <= sys.NBDY; ++b) {
      for (int n = 1; n <= sys.NCPL; ++n) {
        if (sys.kword(n, 16) != b) continue;
        EXPECT_EQ(sys.visit(b, n, res[static_cast<std::size_t>(n - 1)], TIME, EXP2 ? 3 : 2, 0, 0.0F,
                            0, EXP2),
                  0);
      }
    }
    return res;
  }
  std::array<float, 3> position() const { return {sys.RJNT[0], sys.RJNT[1], sys.RJNT[2]}; }
  // Unbalance of the point with its nominal weight, from the stored forces.
  float unbalance() {
    std::array<float, 3> F = {0.0F, 0.0F, -1.0F};
    for (int n = 1; n <= sys.NCPL; ++n)
      for (int k = 0; k < 3; ++k) F[k] -= sys.rword(n, 7 + k);
    return std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]);
  }
  CouplingSystem sys;
};

// Three equal segments from points at 120 degrees on a circle of radius 10
// in the plane z = 0.
std::vector<Segment> three_from_above(float EA, float L0) {
  std::vector<Segment> s;
  for (int i = 0; i < 3; ++i) {
    const float a = 2.0943952F * static_cast<float>(i);
    s.push_back({i + 1, {10.0F * std::cos(a), 10.0F * std::sin(a), 0.0F}, EA, L0});
  }
  return s;
}

class BranchPoint : public ::testing::Test {
 protected:
  void SetUp() override { branch_point_warnings_reset(); }
  void TearDown() override { branch_point_warnings_reset(); }
};

// Pretensioned: each segment is 9 long for a circle of radius 10.
TEST_F(BranchPoint, SymmetricSegmentsHoldThePointOnTheAxis) {
  BranchSystem b(3, three_from_above(1000.0F, 9.0F));
  UnitCapture out(kPrint);
  const auto res = b.evaluate(0.0F);
  const auto P = b.position();
  EXPECT_NEAR(P[0], 0.0F, 0.02F);
  EXPECT_NEAR(P[1], 0.0F, 0.02F);
  EXPECT_LT(P[2], 0.0F);
  EXPECT_LE(b.unbalance(), 1.0F);
  float lift = 0.0F;
  for (const auto& r : res) {
    EXPECT_NEAR(r[0], res[0][0], 0.05F);
    EXPECT_GT(r[0], 0.0F);
    lift -= r[3];  // the points are pulled down by what holds the point up
  }
  EXPECT_GT(lift, 0.0F);
  EXPECT_LE(lift, 2.0F);
  // Each body is pulled towards the point.
  for (int i = 0; i < 3; ++i) {
    const auto& r = res[static_cast<std::size_t>(i)];
    const float a = 2.0943952F * static_cast<float>(i);
    const std::array<float, 3> d = {P[0] - 10.0F * std::cos(a), P[1] - 10.0F * std::sin(a), P[2]};
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[1 + k], r[0] * d[k] / len, 1e-3F) << i << k;
  }
  EXPECT_TRUE(out.lines().empty());
}

TEST_F(BranchPoint, SlackSegmentsLeaveAPlacedPointWhereItIs) {
  BranchSystem b(3, three_from_above(1000.0F, 20.0F), {0.5F, -0.25F, -3.0F});
  const auto res = b.evaluate(0.0F);
  EXPECT_EQ(b.position(), (std::array<float, 3>{0.5F, -0.25F, -3.0F}));
  for (const auto& r : res)
    for (float v : r) EXPECT_EQ(v, 0.0F);
}

// A sling: two segments of 8 from (-5, 0, 20) and (5, 0, 20) on body 1, one
// of 5 down to (0, 0, 0) on body 2. The point starts at the mean height
// 13.33 and sinks until the upper segments carry the lower one's pull.
TEST_F(BranchPoint, FirstPlacementStartsFromTheMeanAndSinksUntilCarried) {
  const float EA = 1000.0F;
  BranchSystem b(2,
                 {{1, {-5, 0, 20}, EA, 8.0F}, {1, {5, 0, 20}, EA, 8.0F}, {2, {0, 0, 0}, EA, 5.0F}});
  const auto res = b.evaluate(0.0F);
  const auto P = b.position();
  // Vertical balance on the axis, found by bisection in double precision.
  auto net_up = [&](double z) {
    const double l = std::sqrt(25.0 + (20.0 - z) * (20.0 - z));
    return 2.0 * EA / 8.0 * (l - 8.0) * (20.0 - z) / l - EA / 5.0 * (z - 5.0);
  };
  double lo = 5.0, hi = 13.0;
  for (int i = 0; i < 60; ++i) (net_up(0.5 * (lo + hi)) > 0.0 ? lo : hi) = 0.5 * (lo + hi);
  EXPECT_NEAR(P[0], 0.0F, 1e-3F);
  EXPECT_NEAR(P[1], 0.0F, 1e-3F);
  EXPECT_NEAR(P[2], lo, 0.01);
  EXPECT_LE(b.unbalance(), 1.0F);
  for (const auto& r : res) EXPECT_GT(r[0], 100.0F);
}

TEST_F(BranchPoint, WinchThatPaidTheSegmentInCompletely) {
  for (const float C : {0.0F, 0.001F}) {
    auto segs = three_from_above(1000.0F, 12.0F);
    BranchSystem b(3, segs);
    // Segment 2 runs from a winch on body 2 that has paid in all of its 12.
    const int p = b.sys.add_point(2, {-5.0F, 8.660254F, 0.0F}, {0, 0, 0, 0, -12.0F}, "WINCH-2", 1);
    b.sys.kword(2, 30) = p;
    b.sys.rword(2, 13) = C;
    UnitCapture out(kPrint);
    std::array<float, 10> r{};
    if (C > 0.0F) {
      ASSERT_EQ(b.sys.visit(1, 1, r), 0);
      EXPECT_FLOAT_EQ(b.sys.CPLWRK[1], 1.0F / C);  // stiffness of segment 2
      continue;
    }
    EXPECT_EQ(b.sys.visit(1, 1, r), -1);
    const std::vector<std::string> want = {
        "",
        " *** ERROR, Winch of coupling <SEG-2   > has been run to far (RLEN=0)  ",
        "",
        " *** ERROR RETURN FROM ROUTINE - FOCPL3",
        " *** AT OR NEAR LABEL  100, IERR =   -1   ***",
        "",
        "",
        " *** ERROR RETURN FROM ROUTINE - FOCPL",
        " *** AT OR NEAR LABEL    0, IERR =   -1   ***",
        ""};
    EXPECT_EQ(out.lines(), want);
  }
}

// Segment 1 from body 1 pulls against two segments from body 2; it breaks
// at 900 against its limit 800 once the release time 50 is reached.
TEST_F(BranchPoint, BreakingSegmentSwitchesOffAPointLeftOnOneBody) {
  std::vector<Segment> segs = {
      {1, {-10.0F, 0.0F, 0.0F}, 6075.0F, 9.0F, {{18, 1}}, 0.0F, 50.0F, 800.0F},
      {2, {10.0F, 1.0F, 0.0F}, 6075.0F, 9.0F},
      {2, {10.0F, -1.0F, 0.0F}, 6075.0F, 9.0F},
  };
  BranchSystem b(2, segs);
  auto res = b.evaluate(49.0F);
  EXPECT_GT(res[0][0], 800.0F);
  EXPECT_NEAR(res[0][1], res[0][0], 1.0F);  // towards the point, along x
  EXPECT_NEAR(res[1][1] + res[2][1], -res[0][1], 1.5F);
  EXPECT_EQ(b.sys.KJNT[5], 1);
  res = b.evaluate(50.0F);
  EXPECT_EQ(b.sys.kword(1, 19), 0);
  EXPECT_EQ(b.sys.KJNT[5], 0);
  for (const auto& r : res)
    for (float v : r) EXPECT_EQ(v, 0.0F);
  for (int k = 6; k <= 9; ++k) EXPECT_EQ(b.sys.rword(1, k), 0.0F) << k;
}

TEST_F(BranchPoint, ExportsTheSegmentAndThePoint) {
  BranchSystem b(3, three_from_above(1000.0F, 12.0F));
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  for (int n = 1; n <= 3; ++n) hla.objects[{HobjTable::HOBJ_COUPLING, n, 1}] = 50 + n;
  const auto res = b.evaluate(0.0F, 1);
  const auto P = b.position();
  EXPECT_EQ(hla.sends, (std::vector<int>{51, 52, 53}));
  const auto nodes = hla.last_update(52, HLA_NODE_COORDINATES);
  const std::vector<double> want = {-5.0, 8.660254, 0.0, P[0], P[1], P[2]};
  ASSERT_EQ(nodes.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(nodes[k], want[k], 1e-5) << k;
  const auto results = hla.last_update(52, HLA_ELEMENT_RESULTS);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NEAR(results[0], 1000.0 * res[1][0], 1e-2);
}

// Segments so stiff that no position in single precision balances the
// point (far from the origin, where a step of the coordinates changes the
// tensions by far more than 1): every evaluation ends with the warning, the
// first 1000 written.
TEST_F(BranchPoint, UnbalancedPointIsWarnedAThousandTimes) {
  auto segs = three_from_above(1.0E13F, 9.0F);
  for (auto& seg : segs) {
    seg.attachment[0] += 50.0F;
    seg.attachment[1] += 30.0F;
  }
  BranchSystem b(3, segs, {50.0F, 30.0F, -0.01F});
  UnitCapture out(kPrint);
  std::array<float, 10> r{};
  for (int call = 1; call <= 1001; ++call) ASSERT_EQ(b.sys.visit(1, 1, r, 1.5F), 0);
  EXPECT_EQ(branch_point_warning_count(), 1001);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 3000u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1],
            " *** WARNING, EQUILIBRIUM OF BRANCH POINT <BP-1    > NOT FOUND" + std::string(9, ' '));
  EXPECT_EQ(lines[2].substr(0, 18), " Time =      1.500");
  EXPECT_EQ(lines[2].substr(18, 15), " Unbal. force =");
  EXPECT_EQ(lines[2].substr(45), " Limit =  0.1000E+01");
}

// The segment forces at a trial point 10 above segment 1's end (stiffness
// 100, L0 8: elastic tension 200) with damping c = 16 from the segment's
// memory (time 1, elongation 1.5, damping force 7); segment 2 ends at the
// point itself and pulls nowhere, whatever tension the work vector held.
TEST(BranchPointSegmentForces, DampingFromTheMemoryOfEachTautSegment) {
  struct Case {
    const char* what;
    float time, L0, memory_force;
    bool inactive;
    float T;  // segment 1's tension
    int M;
  };
  const Case cases[] = {
      {"a later time: the strain rate since then", 2.0F, 8.0F, 7.0F, false,
       200.0F + 16.0F * (2.0F - 1.5F) / (1.0F * 8.0F), 1},
      {"the memory's time: its force", 1.0F, 8.0F, 7.0F, false, 207.0F, 1},
      {"no damping of a tension up to 1", 2.0F, 9.995F, 7.0F, false, 0.5F, 1},
      {"damped below 0: slack", 1.0F, 8.0F, -300.0F, false, 0.0F, 0},
      {"inactive", 2.0F, 8.0F, 7.0F, true, 0.0F, 0},
  };
  constexpr int NW = 30;
  for (const Case& c : cases) {
    std::vector<std::int32_t> KCPL(2 * NW, 0);
    KCPL[5] = 1;
    KCPL[NW + 5] = 18;
    std::vector<float> RCPL(34, 0.0F);
    RCPL[10] = 16.0F;  // c
    RCPL[14] = 1.0F;   // memory: time, elongation, damping force
    RCPL[15] = 1.5F;
    RCPL[16] = c.memory_force;
    std::vector<std::int32_t> KJREC = {0, 0, 0, 0, 2, 1, 1, 2};
    const std::array<float, 2> SA = {c.inactive ? 1.0F : 0.0F, 0.0F}, SK = {100.0F, 100.0F},
                               SL0 = {c.L0, 1.0F};
    const std::array<float, 3> P = {0.0F, 0.0F, 10.0F};
    const std::array<float, 6> SE = {0, 0, 0, 0, 0, 10};
    std::array<float, 3> F{};
    std::array<float, 2> SLEN = {-1.0F, -1.0F}, ST = {-1.0F, 55.0F};
    std::array<float, 6> SU{};
    float TMAX = -1.0F, FABS = -1.0F;
    int M = -1;
    BPFORC(2, KJREC, NW, KCPL, RCPL, SA, P, SE, SK, SL0, c.time, F, TMAX, M, SLEN, SU, ST, FABS);
    EXPECT_NEAR(ST[0], c.T, 1e-3F) << c.what;
    EXPECT_EQ(M, c.M) << c.what;
    EXPECT_NEAR(TMAX, c.T, 1e-3F) << c.what;
    EXPECT_EQ(F, (std::array<float, 3>{0.0F, 0.0F, -ST[0]})) << c.what;
    EXPECT_EQ(FABS, ST[0]) << c.what;
    EXPECT_EQ(SU, (std::array<float, 6>{0, 0, 1, 0, 0, 1})) << c.what;
    EXPECT_EQ(SLEN[0], c.inactive ? -1.0F : 10.0F) << c.what;
    EXPECT_EQ(SLEN[1], 0.0F) << c.what;
    EXPECT_EQ(ST[1], 0.0F) << c.what;
  }
}

TEST(BranchPointNewtonStep, SingularStiffnessIsRefused) {
  // One taut-less segment: no stiffness across it.
  std::array<float, 3> P = {1.0F, 2.0F, 3.0F};
  const std::array<float, 1> a = {0.0F}, k = {100.0F}, T = {0.0F}, len = {5.0F};
  const std::array<float, 3> u = {0.0F, 0.0F, 1.0F}, F = {0.0F, 0.0F, 4.0F};
  UnitCapture out(kPrint);
  int ierr = 0;
  BPPOS(P, 1, a, k, u, T, len, F, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(P, (std::array<float, 3>{1.0F, 2.0F, 3.0F}));
  const std::vector<std::string> want = {"",
                                         " *** ERROR RETURN FROM ROUTINE - M3INV ",
                                         " *** AT OR NEAR LABEL 1000, IERR =   -1   ***",
                                         "",
                                         "",
                                         "     *** ERROR *** in routine BPPOS",
                                         "     Call to routine M3INV",
                                         ""};
  EXPECT_EQ(out.lines(), want);
}

TEST(BranchPointNewtonStep, HalfTheStepToBalance) {
  // Two opposite segments along x, both taut: K = diag(k1 + k2, g, g).
  std::array<float, 3> P = {0.0F, 0.0F, 0.0F};
  const std::array<float, 2> a = {0, 0}, k = {100, 300}, T = {50, 30}, len = {5, 5};
  const std::array<float, 6> u = {1, 0, 0, -1, 0, 0};
  const std::array<float, 3> F = {-20.0F, 4.0F, 0.0F};
  int ierr = 0;
  BPPOS(P, 2, a, k, u, T, len, F, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(P[0], 0.5F * -20.0F / (400.0F + 16.0F), 1e-6F);
  EXPECT_NEAR(P[1], 0.5F * 4.0F / 16.0F, 1e-6F);
  EXPECT_EQ(P[2], 0.0F);
}

}  // namespace
}  // namespace tendra::test::branching_wires_test
