// The slender-system export routines over a small line: two segments of
// one line with a connector between them, the first of kind 1, the second of
// kind 2 with pipe stresses.
#include "coupling/slender_export.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "coupling/hla_state.h"

namespace tendra::test::slender_export_test {
namespace {

// These are the strides of the flat arrays: integer and real words per segment, results and
// rotation words per element, and displacement words per node.
constexpr int kNidats = 25, kNrdats = 41, kNres = 20, kNredat = 12, kNnodis = 12;
constexpr int kNelstr = 6, kNnod = 7, kNseg = 2, kNtlin = 1;
constexpr double kPi = 3.141592653589793;

// Elements 1, 2 in segment 1, the connector 3, elements 4 to 6 in segment 2;
// element e joins nodes e and e + 1. Contact element 7 (one record) touches
// element 4 through its third node, node 3.
struct Line {
  std::vector<std::int32_t> iaseda = std::vector<std::int32_t>(kNseg * kNidats, 0);
  std::vector<float> raseda = std::vector<float>(kNseg * kNrdats, 0.0F);
  // The entry of each element is its segment number, and -1 marks the connector.
  std::vector<std::int32_t> iasnc = {1, 1, -1, 2, 2, 2};
  // First and last element of the single line.
  std::vector<std::int32_t> linfem = {1, 6};
  // One-based start of each element's nodes in inod. Element 7 starts at 13, so its nodes are 9, 9
  // and 3.
  std::vector<std::int32_t> ipnod = {1, 3, 5, 7, 9, 11, 13};
  std::vector<std::int32_t> inod = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 9, 9, 3};
  std::vector<double> forces = std::vector<double>(kNelstr * kNres, 0.0);
  std::vector<float> press = std::vector<float>(kNelstr * 8, 0.0F);
  std::vector<std::int32_t> istres = std::vector<std::int32_t>(kNelstr * 2, 0);
  std::vector<double> stress;
  // The -1.0 cannot be a computed diameter, so an entry that SEGINF leaves out shows up.
  std::vector<double> diam = std::vector<double>(2 * kNseg, -1.0);

  // Segment and word count from 1, as in the routines under test: iw(2, 13) is index 25 + 12 = 37.
  std::int32_t& iw(int seg, int w) {
    return iaseda[static_cast<std::size_t>((seg - 1) * kNidats + w - 1)];
  }
  float& rw(int seg, int w) {
    return raseda[static_cast<std::size_t>((seg - 1) * kNrdats + w - 1)];
  }
  double& R(int e, int w) { return forces[static_cast<std::size_t>((e - 1) * kNres + w - 1)]; }
  float& P(int e, int w) { return press[static_cast<std::size_t>((e - 1) * 8 + w - 1)]; }

  Line() {
    // Word 1 is the segment's kind, words 2 and 3 its first and last element. The gap between 2
    // and 4 is the connector.
    iw(1, 1) = 1;
    iw(1, 2) = 1;
    iw(1, 3) = 2;
    iw(2, 1) = 2;
    iw(2, 2) = 4;
    iw(2, 3) = 6;
    // With 1 in this word the stresses are computed at 20 points round the wall; the test of
    // precomputed stresses puts 14 here.
    iw(2, 13) = 1;
    for (int seg = 1; seg <= 2; ++seg) {
      // Words 4 and 5 are areas. They give the diameters when no radius is set, and they weight
      // the pressure terms of the stress.
      rw(seg, 4) = 0.05F;
      rw(seg, 5) = 0.2F;
      rw(seg, 32) = 0.012F;   // area
      rw(seg, 33) = 4.0e-4F;  // section modulus
      rw(seg, 34) = 0.3F;
      rw(seg, 35) = 0.02F;
    }
    // Only segment 2 gets radii, so one line covers both ways of finding a diameter.
    rw(2, 40) = 0.25F;
    rw(2, 41) = 0.3F;
    for (int e = 1; e <= kNelstr; ++e) {
      // Every element and word has its own value, so a mixed-up index changes the result: R(5, 1)
      // is 50.37 and R(4, 2) is 39.26.
      for (int w = 1; w <= kNres; ++w) R(e, w) = 10.0 * e + 0.37 * w * (w % 2 == 0 ? -1 : 1);
      for (int w = 1; w <= 8; ++w) P(e, w) = 0.1F * static_cast<float>(e + w);
    }
  }

  // The flags of the one line: axial force, curvature, stress.
  void select(int axial, int curvature, int stress_switch) {
    HLA_STATE& s = hla_state();
    s.VISLIN = 1;
    s.VISSEL = {axial, curvature, stress_switch};
  }

  // Call select() first, because its flags decide O and L. DELRES is sized here from the L that
  // ELEMAP returns, so results() may only follow build().
  void build(int& O, int& E, int& L) {
    ELENUM(kNtlin, kNseg, kNelstr, kNidats, iaseda, iasnc, linfem, O, E);
    SEGINF(kNseg, kNidats, kNrdats, iaseda, raseda, diam);
    ELEMAP(kNelstr, ipnod, inod, iasnc, L);
    hla_state().DELRES.assign(static_cast<std::size_t>(L), 0.0);
  }

  void results(int& ierr) {
    ELERES(kNelstr, kNidats, kNrdats, kNseg, kNres, iaseda, iasnc, forces, raseda, istres, stress,
           press, 65, ierr);
  }
};

class SlenderExport : public ::testing::Test {
 protected:
  // The export state is global. It is cleared before and after each test so that none inherits
  // flags or tables from another.
  void SetUp() override { hla_state_reset(); }
  void TearDown() override { hla_state_reset(); }
};

std::vector<int> slice(const std::vector<std::int32_t>& v, int from, int n) {
  return std::vector<int>(v.begin() + from, v.begin() + from + n);
}

TEST_F(SlenderExport, LayoutFollowsTheSelectedKinds) {
  struct Case {
    std::array<int, 3> flags;
    // One-based places of axial force, curvature and stress among the values of one element end,
    // with 0 for a kind not exported. {1, 2, 3} with 20 stress points makes 22 values per end.
    std::vector<int> seg1, seg2;  // result positions
    int n2;                       // stress points of segment 2
    std::vector<int> positions;   // words 5 and 6 of the five exported elements
    int L, O;
  };
  // Neighbouring elements of a segment share the position of their common node, so a segment takes
  // (elements + 1) times the values per end. For {1, 0, 1} that is 3 * 1 for segment 1 and 4 * 21
  // for segment 2, so L is 87 and segment 2 starts at 4. O counts the 4 element ends of the
  // segment that exports stress.
  const std::vector<Case> cases = {
      {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, 0, {1, 2, 2, 3, 4, 5, 5, 6, 6, 7}, 7, 0},
      // Only the stress: the kind-1 segment exports nothing.
      {{0, 0, 1}, {0, 0, 0}, {0, 0, 1}, 20, {0, 0, 0, 0, 1, 21, 21, 41, 41, 61}, 80, 4},
      // The stress block follows the force.
      {{1, 0, 1}, {1, 0, 0}, {1, 0, 2}, 20, {1, 2, 2, 3, 4, 25, 25, 46, 46, 67}, 87, 4},
      {{1, 1, 1}, {1, 0, 0}, {1, 2, 3}, 20, {1, 2, 2, 3, 4, 26, 26, 48, 48, 70}, 91, 4},
      // A kind-1 segment exports at most the axial force.
      {{0, 1, 0}, {0, 0, 0}, {0, 1, 0}, 0, {0, 0, 0, 0, 1, 2, 2, 3, 3, 4}, 4, 0},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole test, so each case has to clear the state itself.
    hla_state_reset();
    Line line;
    line.select(c.flags[0], c.flags[1], c.flags[2]);
    int O = -1, E = -1, L = -1;
    line.build(O, E, L);
    const HLA_STATE& s = hla_state();
    SCOPED_TRACE(testing::PrintToString(c.flags));
    EXPECT_EQ(E, 5);
    EXPECT_EQ(O, c.O);
    EXPECT_EQ(s.NORIEN, c.O);
    EXPECT_EQ(L, c.L);
    // The connector gets number 0 and the later elements close up, so element 4 is exported as 3.
    EXPECT_EQ(s.IELEXP, (std::vector<std::int32_t>{1, 2, 0, 3, 4, 5}));
    EXPECT_EQ(s.IELLIN, (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(slice(s.ISEGRI, 0, 3), c.seg1);
    EXPECT_EQ(slice(s.ISEGRI, 3, 3), c.seg2);
    // Four words per segment, beginning with the first and last exported element and the number of
    // stress points.
    EXPECT_EQ(slice(s.ISEGMP, 0, 4), (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(slice(s.ISEGMP, 4, 4), (std::vector<int>{3, 5, c.n2, 1}));
    std::vector<int> positions;
    // The map has six words per exported element; words 5 and 6, the result positions of its two
    // ends, are at offsets 4 and 5.
    for (int x = 1; x <= 5; ++x) {
      positions.push_back(s.IELMAP[static_cast<std::size_t>(6 * (x - 1) + 4)]);
      positions.push_back(s.IELMAP[static_cast<std::size_t>(6 * (x - 1) + 5)]);
    }
    EXPECT_EQ(positions, c.positions);
  }
}

TEST_F(SlenderExport, InfoMapHoldsNodesAndSharedOrientations) {
  Line line;
  line.select(0, 0, 1);
  int O = 0, E = 0, L = 0;
  line.build(O, E, L);
  const HLA_STATE& s = hla_state();
  // Each row holds two nodes, two orientation indices and two result positions. Elements of
  // segment 1 export no stress here and keep zeros after their nodes. Orientation 2 is both end 2
  // of the third row and end 1 of the fourth.
  EXPECT_EQ(s.IELMAP, (std::vector<std::int32_t>{1, 2, 0, 0, 0,  0,   //
                                                 2, 3, 0, 0, 0,  0,   //
                                                 4, 5, 1, 2, 1,  21,  //
                                                 5, 6, 2, 3, 21, 41,  //
                                                 6, 7, 3, 4, 41, 61}));
  // Diameters: twice the radius words 40 and 41 when given, else from the areas.
  EXPECT_DOUBLE_EQ(line.diam[0], 2.0 * std::sqrt(static_cast<double>(0.05F) / kPi));
  // The inputs are stored in single precision, so the expected value has to start from the widened
  // float; a double 0.2 would differ by more than EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(line.diam[1], 2.0 * std::sqrt(static_cast<double>(0.2F) / kPi));
  EXPECT_DOUBLE_EQ(line.diam[2], 2.0 * static_cast<double>(0.25F));
  EXPECT_DOUBLE_EQ(line.diam[3], 2.0 * static_cast<double>(0.3F));
}

TEST_F(SlenderExport, StressIsAxialOverAreaPlusBendingRoundTheOuterWall) {
  Line line;
  line.select(1, 0, 1);
  int O = 0, E = 0, L = 0;
  line.build(O, E, L);
  HLA_STATE& s = hla_state();
  s.FFACT = 1000.0;
  int ierr = 9;
  line.results(ierr);
  ASSERT_EQ(ierr, 0);
  const double A = 0.012F, W = 4.0e-4F;
  // Expected stress of element e at one end and at point i of 20. The points are 18 degrees apart:
  // at i = 0 only MB bends, at i = 5 practically only MA.
  const auto stress = [&](int e, int end, int i) {
    const float t = static_cast<float>(i) * static_cast<float>(2.0 * kPi) / 20.0F;
    const double w4 = line.rw(2, 4), w5 = line.rw(2, 5);
    const auto P = [&](int w) { return static_cast<double>(line.P(e, w)); };
    const auto R = [&](int w) { return line.R(e, w); };
    // D corrects the axial force R(1) by an offset and by two pressure differences, each times one
    // of the areas in words 4 and 5. End 2 uses the neighbouring words of the same tables.
    const double D = end == 1 ? P(1) + w4 * (P(4) - R(17)) + w5 * (R(19) - P(3))
                              : P(2) + w4 * (P(6) - R(18)) + w5 * (R(20) - P(5));
    const double MA = end == 1 ? R(3) : R(4), MB = end == 1 ? R(5) : R(6);
    return 1000.0 * ((R(1) + D) / A - (std::cos(t) * MB + std::sin(t) * MA) / W);
  };
  // Single precision, relative to the larger terms.
  const double tol = 1e-6 * 1000.0 * (60.0 / A + 120.0 / W);
  // Takes one-based positions, as the element map holds them.
  const auto at = [&](int p) { return s.DELRES[static_cast<std::size_t>(p - 1)]; };
  // Element 6 (exported 5) is last: both its ends are its own.
  for (int i = 0; i < 20; ++i) {
    // Element 6 has its ends at positions 46 and 67. The axial force comes first, so the 20
    // stresses start one later, at 47 and 68.
    EXPECT_NEAR(at(47 + i), stress(6, 1, i), tol) << i;
    EXPECT_NEAR(at(68 + i), stress(6, 2, i), tol) << i;
  }
  // The axial force is one value per element, so end 2 also shows R(6, 1).
  EXPECT_DOUBLE_EQ(at(67), 1000.0 * line.R(6, 1));
  // With two kinds the later element's end 1 replaces the earlier end 2.
  EXPECT_DOUBLE_EQ(at(25), 1000.0 * line.R(5, 1));
  // Position 25 is shared by elements 4 and 5. The stresses behind its axial force follow the same
  // rule and come from end 1 of element 5.
  EXPECT_NEAR(at(26), stress(5, 1, 0), tol);
  EXPECT_DOUBLE_EQ(at(4), 1000.0 * line.R(4, 1));
}

TEST_F(SlenderExport, OneKindKeepsTheEarlierEndTwoAtSharedPositions) {
  Line line;
  line.select(0, 1, 0);
  int O = 0, E = 0, L = 0;
  line.build(O, E, L);
  int ierr = 9;
  line.results(ierr);
  ASSERT_EQ(ierr, 0);
  // One value serves the whole element: the larger of the resultants at its two ends. This is why
  // curvature(4) is expected at both ends of element 4.
  const auto curvature = [&](int e) {
    const auto R = [&](int w) { return line.R(e, w); };
    return std::max(std::hypot(R(10), R(12)), std::hypot(R(9), R(11)));
  };
  // Position 2 is shared by elements 4 and 5 and keeps the value of 4; element 5 first appears at
  // position 3, its own end 2.
  EXPECT_EQ(hla_state().DELRES,
            (std::vector<double>{curvature(4), curvature(4), curvature(5), curvature(6)}));
}

TEST_F(SlenderExport, PrecomputedStressesAndUnsetSections) {
  Line line;
  // The value 14 selects stresses read from the stress table, and word 25 sets two points per end
  // in place of the 20 computed ones.
  line.iw(2, 13) = 14;
  line.iw(2, 25) = 2;
  // Two entries per element, so the 5 at index 6 is the table offset J of element 4; the other
  // elements have 0.
  line.istres = {0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0};
  line.stress.resize(200);
  // Each entry is half its one-based index, so a result tells which entry was read: 4.0 can only
  // be entry 8.
  for (std::size_t k = 0; k < line.stress.size(); ++k)
    line.stress[k] = 0.5 * static_cast<double>(k + 1);
  line.select(0, 0, 1);
  int O = 0, E = 0, L = 0;
  line.build(O, E, L);
  // Element 4 brings two ends of two values, elements 5 and 6 one new end each, which makes 8.
  EXPECT_EQ(L, 2 * 2 + 2 + 2);
  int ierr = 9;
  line.results(ierr);
  ASSERT_EQ(ierr, 0);
  // Element 4: J = 5; end 1 at J + 3 + 25 i, end 2 at J + 100 + 3 + 25 i.
  const std::vector<double>& r = hla_state().DELRES;
  // With J = 5, end 1 reads entries 8 and 33.
  EXPECT_DOUBLE_EQ(r[0], 0.5 * 8);
  EXPECT_DOUBLE_EQ(r[1], 0.5 * 33);
  // One kind: element 5 (J = 0) leaves the shared end 2 of element 4.
  EXPECT_DOUBLE_EQ(r[2], 0.5 * 108);
  EXPECT_DOUBLE_EQ(r[3], 0.5 * 133);
  // End 2 of element 5 has J = 0 and reads entries 103 and 128.
  EXPECT_DOUBLE_EQ(r[4], 0.5 * 103);
  EXPECT_DOUBLE_EQ(r[5], 0.5 * 128);

  // A section without area or modulus gives no stress.
  hla_state_reset();
  Line bare;
  // Only the area is zero; the modulus keeps its 4.0e-4, and that is already enough to suppress
  // the stress.
  bare.rw(2, 32) = 0.0F;
  bare.select(0, 0, 1);
  bare.build(O, E, L);
  // Filled with 7.0 so that the zeros expected below must have been written by ELERES and are not
  // left from build().
  hla_state().DELRES.assign(static_cast<std::size_t>(L), 7.0);
  bare.results(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(hla_state().DELRES, std::vector<double>(static_cast<std::size_t>(L), 0.0));
}

// Rz(c) Ry(b) Rx(a), by columns.
std::array<double, 9> rotation(double a, double b, double c) {
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  const double cc = std::cos(c), sc = std::sin(c);
  // Entry (r, c), counted from 0, is at r + 3 * c. The product in the orientation test relies on
  // this order.
  return {cc * cb,
          sc * cb,
          -sb,
          cc * sb * sa - sc * ca,
          cc * ca + sc * sb * sa,
          cb * sa,
          sc * sa + cc * sb * ca,
          sc * sb * ca - cc * sa,
          cb * ca};
}

TEST_F(SlenderExport, OrientationsAreRowsTwoAndThreeOfElementTimesNodeRotation) {
  Line line;
  line.select(0, 0, 1);
  int O = 0, E = 0, L = 0;
  line.build(O, E, L);
  HLA_STATE& s = hla_state();
  // Six values per orientation: two rows of three.
  s.DELORI.assign(static_cast<std::size_t>(6 * s.NORIEN), 0.0);
  std::vector<double> rele(kNelstr * kNredat, 0.0), rnod(kNnod * kNnodis, 0.0);
  // One entry more than needed, so that elements and nodes can index from 1; entry 0 stays unused.
  std::vector<std::array<double, 9>> A(kNelstr + 1), B(kNnod + 1);
  for (int e = 1; e <= kNelstr; ++e) {
    A[e] = rotation(0.3 * e, -0.2 * e, 0.7 + 0.1 * e);
    // The nine entries start at the second word of the element's row.
    std::copy(A[e].begin(), A[e].end(), rele.begin() + (e - 1) * kNredat + 1);
  }
  for (int n = 1; n <= kNnod; ++n) {
    B[n] = rotation(-0.15 * n, 0.4, 0.25 * n);
    // In a node's row the rotation follows three other words and fills the row to its end: 3 + 9 =
    // 12.
    std::copy(B[n].begin(), B[n].end(), rnod.begin() + (n - 1) * kNnodis + 3);
  }
  ELEORI(kNnod, kNelstr, kNnodis, kNredat, rnod, rele);
  // Index, element, node: the shared index of two elements is written by
  // the earlier element's end 2.
  const std::vector<std::array<int, 3>> expected = {{1, 4, 4}, {2, 4, 5}, {3, 5, 6}, {4, 6, 7}};
  for (const auto& [index, e, n] : expected) {
    const double* o = &s.DELORI[static_cast<std::size_t>(6 * (index - 1))];
    for (int row = 0; row < 2; ++row) {
      for (int j = 0; j < 3; ++j) {
        // Entry (row + 1, j) of A * B, counted from 0, so row 0 is the second row of the product.
        // Its first entry is A[1] * B[0] + A[4] * B[1] + A[7] * B[2]. The result o is stored by
        // rows, while A and B are stored by columns.
        double c = 0.0;
        for (int k = 0; k < 3; ++k)
          c += A[e][static_cast<std::size_t>(row + 1 + 3 * k)] *
               B[n][static_cast<std::size_t>(k + 3 * j)];
        EXPECT_NEAR(o[3 * row + j], c, 1e-14) << index;
      }
    }
    // The two rows must be of unit length and at right angles whatever the formula above says,
    // which tests the stored values independently. The first row is not stored, since it is the
    // cross product of these two.
    const auto dot = [&](int r1, int r2) {
      return o[3 * r1] * o[3 * r2] + o[3 * r1 + 1] * o[3 * r2 + 1] + o[3 * r1 + 2] * o[3 * r2 + 2];
    };
    EXPECT_NEAR(dot(0, 0), 1.0, 1e-14);
    EXPECT_NEAR(dot(1, 1), 1.0, 1e-14);
    EXPECT_NEAR(dot(0, 1), 0.0, 1e-14);
  }
}

TEST_F(SlenderExport, NodeResultsGatherContactForces) {
  Line line;
  line.select(1, 0, 0);
  int O = 0, E = 0, L = 0;
  line.build(O, E, L);
  HLA_STATE& s = hla_state();
  s.FFACT = 1000.0;
  // The 5.0 shows that NODRES clears the array before adding; otherwise each sum would be 5 too
  // high.
  s.DNODRE.assign(3 * kNnod, 5.0);
  std::vector<double> contac(kNelstr * 66, 0.0);
  for (int e = 1; e <= kNelstr; ++e) {
    for (int k = 0; k < 3; ++k) {
      // Of the 66 contact words per element, 31 to 33 are the force at end 1 and 64 to 66 the
      // force at end 2. The signs differ, so a swapped end is noticed.
      contac[static_cast<std::size_t>((e - 1) * 66 + 30 + k)] = e + 0.1 * k;
      contac[static_cast<std::size_t>((e - 1) * 66 + 63 + k)] = -e - 0.01 * k;
    }
  }
  // The record pairs contact element 7 with element 4. Its force is taken from words 7 to 9 of
  // conelm, set to 1, 2 and 3 below.
  const std::vector<std::int32_t> icont = {7, 4, 0, 0, 0, 0, 0};
  std::vector<double> conelm(12, 0.0);
  conelm[6] = 1.0;
  conelm[7] = 2.0;
  conelm[8] = 3.0;
  NODRES(kNelstr, 0, 1, 1, line.inod, line.ipnod, contac, icont, conelm);
  const auto node = [&](int n, int k) {
    return s.DNODRE[static_cast<std::size_t>(3 * (n - 1) + k)];
  };
  // Node 3: end 2 of element 2 (the connector is not exported) and the contact record.
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(node(1, k), 1000.0 * (1 + 0.1 * k));
    // For k = 0 this is 1000 * -2 from element 2 plus 1000 * 1 from the record, so -1000.
    EXPECT_DOUBLE_EQ(node(3, k), 1000.0 * (-2 - 0.01 * k) + 1000.0 * (k + 1));
    // Node 5 joins two exported elements and gets both shares: for k = 0, 1000 * 5 - 1000 * 4 =
    // 1000.
    EXPECT_DOUBLE_EQ(node(5, k), 1000.0 * (5 + 0.1 * k) + 1000.0 * (-4 - 0.01 * k));
  }
  // Without contact switch or records: cleared only.
  NODRES(kNelstr, 0, 0, 0, line.inod, line.ipnod, contac, icont, conelm);
  EXPECT_EQ(s.DNODRE, std::vector<double>(3 * kNnod, 0.0));
}

TEST_F(SlenderExport, ResultNamesAndTypes) {
  // Four names of 15 characters. The '#' filling would show any place that is not padded with
  // blanks.
  std::vector<char> names(60, '#');
  std::vector<std::int32_t> types(4, 0);
  RESNAM(names, types, kHlaResultNameLength);
  EXPECT_EQ(std::string(names.begin(), names.end()),
            "Eff. Tension   Max. Curvature Long. Stress   Contact force  ");
  EXPECT_EQ(types, (std::vector<std::int32_t>{1, 1, 2, 13}));
  // The room given decides how many names are written: with 45 characters and 3 types the contact
  // force is left out.
  std::vector<char> three(45, '#');
  std::vector<std::int32_t> three_types(3, 0);
  RESNAM(three, three_types, kHlaResultNameLength);
  EXPECT_EQ(std::string(three.begin(), three.end()),
            "Eff. Tension   Max. Curvature Long. Stress   ");
  EXPECT_EQ(three_types, (std::vector<std::int32_t>{1, 1, 2}));
}

}  // namespace
}  // namespace tendra::test::slender_export_test
