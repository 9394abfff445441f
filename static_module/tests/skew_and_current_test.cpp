// Skew boundary transformations against hand matrices, and the current
// tables of a spatially varying current with the normals of the polyline
// through the profile positions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/current_tables.h"
#include "static_module/skew_boundaries.h"

namespace tendra::test::skew_and_current_test {
namespace {

using Rows = std::array<std::array<double, 3>, 3>;

// The sum needs c to start at zero, which the braces ensure. Applied to a column vector, the
// product turns by b first and by a second.
Rows mul(const Rows& a, const Rows& b) {
  Rows c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}

// For direction cosines the transpose is the inverse, so it turns components back to the frame
// they came from.
Rows transpose(const Rows& a) {
  Rows t{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = a[j][i];
  return t;
}

// Direction cosines of a frame turned by `a` about the vertical.
Rows turned(double a) {
  // The rows are the turned axes in the old components: a quarter turn gives (0, 1, 0), (-1, 0, 0)
  // and (0, 0, 1).
  return {{{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
}

// Matrices are stored column by column, nine numbers each, with k counted from 1. Element (1,2) of
// matrix 2 is therefore at index 9 + 0 + 3 = 12.
void expect_matrix(const std::vector<double>& stored, int k, const Rows& rows, double tol) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(stored[static_cast<std::size_t>(9 * (k - 1) + i + 3 * j)], rows[i][j], tol)
          << "matrix " << k << " (" << i + 1 << "," << j + 1 << ")";
}

// An AR system of three super nodes at nodes 1, 2 and 3 and one vessel.
struct SkewSystem {
  // Nine numbers per super node; the seventh is the tilt and the eighth the horizontal rotation,
  // both in degrees. Index 16 is thus the rotation of super node 2.
  std::vector<float> bounco = std::vector<float>(27, 0.0F);
  std::vector<std::int32_t> iarsn = {1, 2, 1};
  std::vector<std::int32_t> node_of = {1, 2, 3};
  std::vector<std::int32_t> status = std::vector<std::int32_t>(30, 0);
  std::vector<double> tbody = std::vector<double>(18, 0.0);
  std::vector<std::int32_t> refcode = std::vector<std::int32_t>(6, 0);
  std::vector<float> vectors = std::vector<float>(18, 0.0F);
  // iaskew copies its size from iroskw, so iroskw must stay declared before it.
  std::vector<std::int32_t> iroskw = std::vector<std::int32_t>(3), iaskew = iroskw;
  std::vector<std::int32_t> iskref = std::vector<std::int32_t>(9);
  // TSKREF starts at -9, so an entry never written can be told from a computed zero.
  std::vector<double> troskw = std::vector<double>(27), vescos = std::vector<double>(9),
                      tskref = std::vector<double>(27, -9.0);
  int iatyps = 5;

  // Node k: status code, vessel, ndof and six codes.
  void node(int k, int code, int vessel, int ndof, std::array<int, 6> codes) {
    // Ten words per node: node 2 starts at index 10 and has its codes at 14 to 19. The third word
    // is the super node number, equal to k only because the super nodes here sit at nodes 1 to 3.
    const std::size_t s = 10u * static_cast<std::size_t>(k - 1);
    status[s] = code;
    status[s + 1] = vessel;
    status[s + 2] = k;
    status[s + 3] = ndof;
    for (std::size_t w = 0; w < 6; ++w) status[s + 4 + w] = codes[w];
  }
  // The tables are written into the vectors of this struct, where the tests read them; the
  // returned value adds the counts. The struct must therefore outlive what run returns.
  SkewTables run() {
    SkewInput in;
    in.IATYPS = iatyps;
    in.NNOD = 3;
    in.NSNOD = 3;
    in.NVES = 1;
    in.BOUNCO = bounco;
    in.IARSN = iarsn;
    in.node_of = node_of;
    in.status = status;
    in.TBODY = tbody;
    in.refcode = refcode;
    in.vectors = vectors;
    SkewTables out{iroskw, troskw, iaskew, vescos, iskref, tskref};
    skew_tables(in, out);
    return out;
  }
};

// The size of the angle counts, not its sign: 0.05 is ignored, while 0.2 and -30 each get a
// matrix.
TEST(SkewBoundaries, HorizontalRotationsAboveOneTenthOfADegree) {
  SkewSystem s;
  s.bounco[7] = 0.05F;   // super node 1: not rotated
  s.bounco[16] = 0.2F;   // super node 2: rotated
  s.bounco[25] = -30.0F; // super node 3: rotated
  const SkewTables t = s.run();
  EXPECT_EQ(t.rotated, 2);
  EXPECT_EQ(s.iroskw, (std::vector<std::int32_t>{0, 1, 2}));
  // Matrices are packed in the order of the rotated super nodes, so matrix 1 belongs to super node
  // 2 and matrix 2 to super node 3, as IROSKW tells.
  expect_matrix(s.troskw, 1, turned(0.2 * std::numbers::pi / 180), 1e-7);
  expect_matrix(s.troskw, 2, turned(-30.0 * std::numbers::pi / 180), 1e-7);

  SkewSystem standard;
  standard.iatyps = 2;
  // Five degrees is well above the limit, so only the system type can keep this super node from
  // being rotated.
  standard.bounco[16] = 5.0F;
  standard.tbody[5] = std::numbers::pi / 2;
  // A free code alone asks for no transformation: the reference code of this node is 0. The vessel
  // matrix is formed all the same.
  standard.node(1, 1, 0, 6, {1, 1, 0, 1, 1, 1});
  const SkewTables u = standard.run();
  EXPECT_EQ(u.rotated, 0) << "only the arbitrary system turns super nodes";
  EXPECT_EQ(u.NNSKEW, 0);
  EXPECT_EQ(standard.iaskew, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(standard.tskref[0], -9.0) << "TSKREF is not written";
  expect_matrix(standard.vescos, 1, turned(std::numbers::pi / 2), 1e-12);
}

TEST(SkewBoundaries, LocalSystemVesselAndFullTransformation) {
  SkewSystem s;
  // Node 1: fixed, local system from a = (0, 2, 0), b = (0, 0, 1): rows
  // e1 = (0, 1, 0), e3 = e1 x b = (1, 0, 0), e2 = e3 x e1 = (0, 0, 1).
  s.node(1, 1, 0, 6, {1, 0, 1, 1, 1, 1});
  s.refcode[0] = 2;
  // The six numbers of a node are a and then b. The length 2 of a shows that e1 is normalised.
  s.vectors[1] = 2.0F;
  s.vectors[5] = 1.0F;
  // Node 2: prescribed with vessel 1, reference 3, no vectors.
  s.node(2, 2, 1, 6, {1, 1, 1, 0, 1, 1});
  s.refcode[2] = 3;
  // Node 3: fixed, all codes 1: no transformation.
  s.node(3, 1, 0, 6, {1, 1, 1, 1, 1, 1});
  // Node 3 has a reference code and two usable vectors, so it is the six codes of 1 alone that
  // rule out a transformation.
  s.refcode[4] = 2;
  s.vectors[12] = 1.0F;
  s.vectors[16] = 1.0F;
  s.tbody[5] = std::numbers::pi / 2;
  const SkewTables t = s.run();
  EXPECT_EQ(t.NNSKEW, 2);
  EXPECT_EQ(s.iaskew, (std::vector<std::int32_t>{1, 1, 0}));
  // Three words per node: the first is set for a local system, the second for a super node
  // rotation, the third for the vessel. Node 1 uses only the first and node 2 only the third.
  EXPECT_EQ(s.iskref, (std::vector<std::int32_t>{1, 0, 0, 0, 0, 1, 0, 0, 0}));
  expect_matrix(s.tskref, 1, Rows{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}, 1e-12);

  // Six-dof node with the flag set: M V S^T R S V^T with a vessel heading
  // of 90 degrees, a horizontal rotation of 30 degrees and a tilt of 10.
  SkewSystem f;
  f.node(2, 2, 1, 6, {1, 1, 1, 0, 1, 1});
  f.refcode[2] = 4;
  f.refcode[3] = 1;
  f.vectors[6] = 1.0F;
  f.vectors[7] = 1.0F;
  f.vectors[10] = 1.0F;
  f.bounco[15] = 10.0F;
  f.bounco[16] = 30.0F;
  f.tbody[5] = std::numbers::pi / 2;
  const SkewTables g = f.run();
  // Here b is not at right angles to e1: e1 x b is (0, 0, r) and has to be normalised to give e3 =
  // (0, 0, 1).
  const double r = 1 / std::sqrt(2.0);
  // a = (1, 1, 0), b = (0, 1, 0): e1 = (r, r, 0), e3 = (0, 0, 1), e2 = (-r, r, 0).
  const Rows M = {{{r, r, 0}, {-r, r, 0}, {0, 0, 1}}};
  // The tilt enters with its sign reversed: with c at -10 degrees the first row is about (0.985,
  // 0, 0.174), so a positive tilt raises the first axis.
  const double c = -10.0 * std::numbers::pi / 180;
  const Rows R = {{{std::cos(c), 0, -std::sin(c)}, {0, 1, 0}, {std::sin(c), 0, std::cos(c)}}};
  const Rows V = turned(std::numbers::pi / 2);
  const Rows S = turned(30.0 * std::numbers::pi / 180);
  // Read from the right: V^T takes vessel components to global ones, S turns them into the super
  // node's horizontal axes, R tilts, S^T and V lead back to the vessel, and M resolves the result
  // along the local axes. Matrix products do not commute, so the order matters.
  const Rows expected = mul(mul(mul(mul(mul(M, V), transpose(S)), R), S), transpose(V));
  EXPECT_EQ(g.NNSKEW, 1);
  EXPECT_EQ(f.iskref, (std::vector<std::int32_t>{0, 0, 0, 1, 1, 1, 0, 0, 0}));
  // The matrix stands at place 2 although it is the only one: TSKREF is not packed as TROSKW is.
  expect_matrix(f.tskref, 2, expected, 1e-6);
}

// BLDSKW in a work array: two super nodes at nodes 1 and 3 of three, super
// node 1 prescribed with vessel 1 and reference code 3, super node 2 free
// with a horizontal rotation of `deg2` degrees.
struct SkewModel {
  WorkArray wa{40'000};
  // One entry for each array number from 1 to 399; array n is found at index n - 1.
  std::vector<std::int32_t> iptr = std::vector<std::int32_t>(399, 0);
  explicit SkewModel(float deg2) {
    int ierr = 0;
    DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
    // Defines an array, clears it and returns its position counted in elements, not words. With
    // two words per element, position 11 starts at word (11 - 1) * 2 + 1 = 21. The work array must
    // have been opened before.
    const auto define = [&](int n, int count, int nwpe) {
      int pos = 0;
      DEFAL1(wa.words(), n, count, nwpe, pos, 1, ierr);
      EXPECT_EQ(ierr, 0);
      for (int k = 0; k < count * nwpe; ++k) wa.word((pos - 1) * nwpe + 1 + k) = 0;
      return pos;
    };
    const int key = define(15, 150, 1);
    // The position is that of number 1, so an offset of 18 reaches key number 19.
    wa.word(key + 18) = 2;    // NSNOD
    wa.word(key + 52) = 1;    // NVES
    wa.word(key + 17) = 5;    // IATYPS
    wa.word(define(16, 50, 1)) = 3;
    const int b = define(56, 18, 1);
    wa.real(b + 9 + 7) = deg2;
    // Two words per super node, the second being its node: super node 1 at node 1 and super node 2
    // at node 3.
    const int nodsup = define(57, 4, 1);
    wa.word(nodsup + 1) = 1;
    wa.word(nodsup + 3) = 3;
    const int iarsn = define(67, 2, 1);
    wa.word(iarsn) = 2;
    wa.word(iarsn + 1) = 3;
    const int st = define(379, 30, 1);
    const int rec1[10] = {2, 1, 1, 6, 1, 1, 1, 0, 1, 1};
    for (int k = 0; k < 10; ++k) wa.word(st + k) = rec1[k];
    const int rec3[10] = {1, 0, 2, 6, 1, 1, 1, 1, 1, 1};
    for (int k = 0; k < 10; ++k) wa.word(st + 20 + k) = rec3[k];
    // Node 2 is no super node: only its status code is set and its super node number stays 0.
    wa.word(st + 10) = 4;
    const int tb = define(350, 18, 2);
    wa.dble(tb + 5) = 0.5;
  }
  int run() {
    const std::vector<std::int32_t> refcode = {3, 0, 0, 0};
    const std::vector<float> vectors(12, 0.0F);
    int ierr = 0;
    BLDSKW(wa.words(), iptr, refcode, vectors, 0, ierr);
    return ierr;
  }
  int key(int k) { return INGET1(wa.words(), 15, k); }
};

TEST(SkewBoundaries, SystemArraysAndKeyParameters) {
  {
    SkewModel m(0.05F);
    ASSERT_EQ(m.run(), 0);
    EXPECT_EQ(DMSINF(m.wa.words(), 355, 1), 1) << "no rotated super node: one number kept";
    EXPECT_EQ(m.key(80), 0);
    EXPECT_EQ(m.key(41), 1);
    EXPECT_EQ(INGET1(m.wa.words(), 72, 1), 1);
    EXPECT_EQ(INGET1(m.wa.words(), 358, 3), 1) << "ISKREF word 3: the node's vessel";
    EXPECT_EQ(INGET1(m.wa.words(), 358, 1), 0);
    // Element 2 is row 2, column 1 in column order, which is -sin of the vessel heading 0.5
    // radians.
    EXPECT_NEAR(DPGET1(m.wa.words(), dble_view(m.wa.words()), 357, 2), -std::sin(0.5), 1e-15);
  }
  {
    SkewModel m(0.2F);
    ASSERT_EQ(m.run(), 0);
    EXPECT_EQ(DMSINF(m.wa.words(), 355, 1), 9);
    EXPECT_EQ(m.key(80), 1);
    // The entry is found under node 3, where super node 2 sits, and its value 1 is the number of
    // the matrix.
    EXPECT_EQ(INGET1(m.wa.words(), 354, 3), 1);
    EXPECT_GT(m.iptr[354 - 1], 0);
    EXPECT_GT(m.iptr[359 - 1], 0);
  }
}

TEST(CurrentTables, ProfilesTabulatedWithPolylineNormals) {
  // Three profiles at (0, 0), (1, 0), (1, 1) with 2, 1 and 1 levels.
  const std::vector<std::int32_t> nlev = {2, 1, 1};
  std::vector<float> levels(3 * 30 * 3, 0.0F);
  // Each profile has room for 30 levels of three numbers, used or not, so level 1 of profile 2
  // starts at index 90.
  const auto level = [&](int p, int k, float z, float deg, float v) {
    const std::size_t at = 3u * static_cast<std::size_t>((p - 1) * 30 + k - 1);
    levels[at] = z;
    levels[at + 1] = deg;
    levels[at + 2] = v;
  };
  level(1, 1, 0.0F, 90.0F, 1.5F);
  level(1, 2, -50.0F, 180.0F, 0.5F);
  level(2, 1, 0.0F, -90.0F, 1.0F);
  level(3, 1, 0.0F, 0.0F, 2.0F);
  // Three numbers per profile, with the position in the second and third.
  const std::vector<float> profiles = {0, 0, 0, 0, 1, 0, 0, 1, 1};
  std::vector<float> lev(4), dir(4), vel(8, -1.0F), pos(6), seg(4), nod(6);
  std::vector<std::int32_t> ptr(4);
  // A start value other than 0 shows that GECUDA sets the status itself on success.
  int ierr = -5;
  GECUDA(1, 30, 4, 3, nlev, levels, profiles, lev, dir, vel, ptr, pos, seg, nod, ierr);
  EXPECT_EQ(ierr, 0);
  // Each entry is the first level of a profile, counted from 1, and the extra last one closes the
  // list: profile 1 has levels 1 to 3 - 1 = 2.
  EXPECT_EQ(ptr, (std::vector<std::int32_t>{1, 3, 4, 5}));
  EXPECT_EQ(lev, (std::vector<float>{0, -50, 0, 0}));
  EXPECT_FLOAT_EQ(dir[0], static_cast<float>(std::numbers::pi / 2));
  EXPECT_FLOAT_EQ(dir[1], static_cast<float>(std::numbers::pi));
  EXPECT_FLOAT_EQ(dir[2], static_cast<float>(-std::numbers::pi / 2));
  // Four levels fill the first half; the zeros in the second half are written too, since the
  // vector started at -1.
  EXPECT_EQ(vel, (std::vector<float>{1.5F, 0.5F, 1.0F, 2.0F, 0, 0, 0, 0}));
  EXPECT_EQ(pos, (std::vector<float>{0, 0, 1, 0, 1, 1}));
  // A segment (dx, dy) has the normal (-dy, dx): (1, 0) gives (0, 1) and (0, 1) gives (-1, 0).
  EXPECT_EQ(seg, (std::vector<float>{0, 1, -1, 0}));
  // The end profiles take the normal of their one segment. The middle one takes the normalised sum
  // of both, (-1, 1) divided by the root of 2.
  EXPECT_FLOAT_EQ(nod[0], 0.0F);
  EXPECT_FLOAT_EQ(nod[1], 1.0F);
  EXPECT_NEAR(nod[2], -0.7071068F, 1e-7);
  EXPECT_NEAR(nod[3], 0.7071068F, 1e-7);
  EXPECT_FLOAT_EQ(nod[4], -1.0F);
  EXPECT_FLOAT_EQ(nod[5], 0.0F);

  // One profile taken alone: no normals are formed.
  std::vector<float> seg1(2, 7.0F), nod1(2, 7.0F);
  GECUDA(3, 30, 1, 1, nlev, levels, profiles, lev, dir, vel, ptr, pos, seg1, nod1, ierr);
  // The pointers start again at 1 although the call begins with profile 3, whose speed 2.0 comes
  // first.
  EXPECT_EQ(ptr[0], 1);
  EXPECT_EQ(ptr[1], 2);
  EXPECT_FLOAT_EQ(vel[0], 2.0F);
  EXPECT_EQ(nod1, (std::vector<float>{7.0F, 7.0F}));
}

}  // namespace
}  // namespace tendra::test::skew_and_current_test
