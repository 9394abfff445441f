// The body mass matrices against the kinetic energy of the body's mass, the
// grouping of interconnected bodies, the eliminated degrees of freedom and
// the body equation system built in the body-system work array.
#include "bodies/coupled/body_equations.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"
#include "bodies/coupled/body_mass.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupling_file_writer.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"

namespace tendra::test::body_equations_test {
namespace {

using Lines = std::vector<std::string>;
// The print unit handed to the routines; UnitCapture listens on the same number, which is how the
// message texts can be compared line by line.
constexpr int kPrint = 74;

// Word of element (a, b), from 0, of a 6 x 6 matrix in four 3 x 3 blocks.
std::size_t six_by_six(int a, int b) {
  // The blocks follow each other by columns, lower left before upper right, and each block is
  // itself stored by columns. Element (4, 1) lies in block 1 at word 9 + 1 + 3 = 13; element (1,
  // 3) lies in block 2 at word 18 + 1 = 19.
  const int block = a / 3 + 2 * (b / 3);
  return static_cast<std::size_t>(9 * block + a % 3 + 3 * (b % 3));
}

// Inputs and output of one MASMAT call. A test changes single members before run(), and the record
// and ierr then hold the result of the latest run.
struct MassCase {
  // The mass, then the lower triangle of the inertia matrix by rows: xx, yx, yy, zx, zy, zz.
  std::array<float, 7> rmas = {2.5E6F, 1.0E9F, 1.0E7F, 2.0E9F, 2.0E7F, 3.0E7F, 3.0E9F};
  std::array<float, 3> cog = {1.0F, -0.5F, 2.0F};
  std::array<float, 36> amas{};
  std::array<float, 6> pos = {50.0F, 0.0F, 0.0F, 0.01F, -0.02F, 0.3F};
  std::vector<float> rsml = std::vector<float>(37, 0.0F);
  std::array<float, 108> record{};
  int irbdy4 = 1, irbdy43 = 0, irbdy35 = 0;
  // Starts at a value other than 0 and -1, so that a check on it shows that the routine set it.
  int ierr = 99;

  MassCase() {
    // Gives each word its own value, 1000 to 36000, so that a swapped or transposed element cannot
    // pass unnoticed.
    for (int i = 0; i < 36; ++i) amas[static_cast<std::size_t>(i)] = 1000.0F * (i + 1);
    // Reference added masses of surge, sway and heave, which the coefficients of the level tables
    // multiply.
    rsml[1] = 1.0E4F;
    rsml[2] = 2.0E4F;
    rsml[3] = 3.0E4F;
    // The level from which the tables count: a body at z = -5 is looked up at p = -5 + 10 = 5.
    rsml[10] = -10.0F;
    // The three abscissas 0, 5 and 10 of the level tables.
    rsml[22] = 0.0F;
    rsml[23] = 5.0F;
    rsml[24] = 10.0F;
  }
  void run(int motmod) {
    // Overwrites the results of an earlier run; a word expected to be zero must therefore have
    // been written by MASMAT.
    record.fill(-7.0F);
    // The 3 is the number of table points that CALVMD receives, and the 2 is the body number that
    // the error lines print.
    MASMAT(motmod, rmas, amas, irbdy4, irbdy43, {}, {}, 0, {}, cog, record, {}, {}, 3, rsml, pos,
           irbdy35, {}, 2, kPrint, ierr);
  }
};

// Translation and coupling blocks: with the rotational block of a point mass
// at the centre of gravity, the quadratic form must be the kinetic energy
// 1/2 m |u + w x r|^2 for any velocity u and angular velocity w.
TEST(BodyMass, SixDegreeOfFreedomMassMatchesTheKineticEnergyOfItsMass) {
  MassCase c;
  c.run(1);
  ASSERT_EQ(c.ierr, 0);
  const double m = c.rmas[0];
  const double r[3] = {c.cog[0], c.cog[1], c.cog[2]};
  const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
  // Pure translation and pure roll test the diagonal blocks by themselves; the mixed states also
  // bring in the coupling blocks, whose sign errors would leave the pure states unchanged.
  const double states[][6] = {{1, 0, 0, 0, 0, 0},      {0, 0, 0, 0.1, 0, 0},
                              {0.3, -0.2, 0.5, 0.05, -0.02, 0.07},
                              {-1.2, 0.4, 0.0, 0.0, 0.3, -0.1}, {0, 2, 0, 0, 0, 0.2}};
  for (const auto& v : states) {
    double quad = 0;
    for (int a = 0; a < 6; ++a) {
      for (int b = 0; b < 6; ++b) {
        double mab = c.record[six_by_six(a, b)];
        // The inertias in RMAS are free inputs and do not belong to a point mass at the centre of
        // gravity, so this block is replaced before the energies are compared. For roll with
        // itself the entry is m (5.25 - 1) = 4.25 m.
        if (a >= 3 && b >= 3) {
          const int i = a - 3, j = b - 3;
          mab = m * ((i == j ? r2 : 0.0) - r[i] * r[j]);
        }
        quad += v[a] * mab * v[b];
      }
    }
    // The cross product w x r. In the second state w = (0.1, 0, 0) gives (0, -0.2, -0.05), a
    // squared speed of 0.0425, which equals 4.25 times 0.1 squared from the matrix.
    const double wxr[3] = {v[4] * r[2] - v[5] * r[1], v[5] * r[0] - v[3] * r[2],
                           v[3] * r[1] - v[4] * r[0]};
    double speed2 = 0;
    for (int i = 0; i < 3; ++i) speed2 += (v[i] + wxr[i]) * (v[i] + wxr[i]);
    // The tolerance grows with the mass and the squared speed because the record holds
    // single-precision values.
    EXPECT_NEAR(0.5 * quad, 0.5 * m * speed2, 1e-6 * m * (1 + speed2));
  }
  // The rotational block holds the inertias, the added mass is AMAS, and
  // words 73-108 repeat M_s.
  const float inertia[3][3] = {{1.0E9F, 1.0E7F, 2.0E7F}, {1.0E7F, 2.0E9F, 3.0E7F},
                               {2.0E7F, 3.0E7F, 3.0E9F}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(c.record[six_by_six(3 + i, 3 + j)], inertia[i][j]);
  // AMAS is compared word for word, without six_by_six, since it is stored in the same block order
  // as the record.
  for (int k = 0; k < 36; ++k) {
    EXPECT_EQ(c.record[static_cast<std::size_t>(36 + k)], c.amas[static_cast<std::size_t>(k)]);
    EXPECT_EQ(c.record[static_cast<std::size_t>(72 + k)], c.record[static_cast<std::size_t>(k)]);
  }
  // With this switch at 0 the added mass must be written as zeros, although AMAS is still filled.
  c.irbdy4 = 0;
  c.run(1);
  for (int k = 36; k < 72; ++k) EXPECT_EQ(c.record[static_cast<std::size_t>(k)], 0.0F);
}

TEST(BodyMass, ThreeDegreeOfFreedomBodyTakesAddedMassFromItsLevelTables) {
  force_model_entries_reset();
  MassCase c;
  c.irbdy35 = 1;
  // Level p = z - RSML(11) = 25 lies above the last abscissa 10: no added
  // mass, and no table is interpolated.
  c.pos[2] = 15.0F;
  c.run(3);
  ASSERT_EQ(c.ierr, 0);
  for (int k = 0; k < 108; ++k) {
    // Words 0, 4 and 8 of a 36-word matrix are its translational diagonal. Word 76 is word 4 of
    // the third matrix and holds the mass; word 40 is word 4 of the added-mass matrix and stays
    // zero.
    const bool diagonal = k % 36 == 0 || k % 36 == 4 || k % 36 == 8;
    EXPECT_EQ(c.record[static_cast<std::size_t>(k)], diagonal && k / 36 != 1 ? 2.5E6F : 0.0F) << k;
  }
  // Inside the tables: the coefficients of the level tables scale the three
  // reference values.
  force_model_entries().calvmd = [](int n, std::span<const float> x, std::span<const float>,
                                    std::span<const float>, std::span<const float>,
                                    std::span<const float>, float p, int, std::span<float, 4> cf,
                                    int& ierr) {
    EXPECT_EQ(n, 3);
    // The level is z - RSML(11) = -5 + 10.
    EXPECT_EQ(p, 5.0F);
    EXPECT_EQ(x[2], 10.0F);
    // This first coefficient enters none of the three words checked below; the other three scale
    // surge, sway and heave: 0.25 x 1E4 = 2500, 0.5 x 2E4 = 10000 and 2 x 3E4 = 60000.
    cf[0] = 0.5F;
    cf[1] = 0.25F;
    cf[2] = 0.5F;
    cf[3] = 2.0F;
    ierr = 0;
  };
  c.pos[2] = -5.0F;
  c.run(3);
  ASSERT_EQ(c.ierr, 0);
  EXPECT_EQ(c.record[36], 2500.0F);
  EXPECT_EQ(c.record[40], 10000.0F);
  EXPECT_EQ(c.record[44], 60000.0F);
  force_model_entries_reset();
}

TEST(BodyMass, ForceModelEntriesNotYetRegisteredFailNamingTheBody) {
  force_model_entries_reset();
  struct Case {
    int motmod, irbdy43;
    float z;
    Lines lines;
  };
  const Case cases[] = {
      {1, 1, 0.0F,
       {" MASDHF not available yet", "", " *** ERROR RETURN FROM ROUTINE - MASMAT",
        " *** AT OR NEAR LABEL  100, IERR =   -1   ***", "", " *** ERROR for body number    2"}},
      {3, 0, -5.0F,
       {" CALVMD not available yet", "", " *** ERROR RETURN FROM ROUTINE - MASMAT",
        " *** AT OR NEAR LABEL  300, IERR =   -1   ***", "", " *** ERROR for body number    2"}},
  };
  for (const Case& k : cases) {
    // Both entries are cleared in both cases; the message then tells which one the chosen branch
    // asked for.
    force_model_entries().masdhf = nullptr;
    force_model_entries().calvmd = nullptr;
    MassCase c;
    c.irbdy43 = k.irbdy43;
    // At z = -5 the level 5 lies inside the tables, so the second case does need CALVMD; above the
    // last abscissa no model would be called.
    c.pos[2] = k.z;
    UnitCapture out(kPrint);
    c.run(k.motmod);
    EXPECT_EQ(c.ierr, -1);
    EXPECT_EQ(out.lines(), k.lines);
  }
  force_model_entries_reset();
}

// Array 691 to 698 of one grouping.
struct Equations {
  int nbdy;
  // The connection matrix has nbdy x nbdy words; the elimination records have seven words per
  // body, a count followed by up to six freedoms.
  std::vector<std::int32_t> conn, moelim;
  std::vector<std::int32_t> a691 = std::vector<std::int32_t>(50, 0), a692, a693, a694, a695,
                            a696, a697;
  std::vector<double> a698;
  // Entries in all group lists together, number of groups, freedoms of the largest group, and
  // number of eliminated freedoms.
  int e = 0, g = 0, largest = 0, s = 0, ierr = 99;
  Lines printed;

  Equations(int n, std::vector<std::int32_t> c, std::vector<std::int32_t> m, int w129 = 1)
      : nbdy(n), conn(std::move(c)), moelim(std::move(m)) {
    // This call and MOESUM must come first: e, g and s set the lengths of the arrays that
    // BUILD_EQAMS fills.
    GET_NNENOD(nbdy, w129, conn, e, g, largest, kPrint, ierr);
    int s2 = 0;
    MOESUM(moelim, nbdy, s, s2);
    a692.assign(static_cast<std::size_t>(g + 1), 0);
    a693.assign(static_cast<std::size_t>(e), 0);
    a694.assign(static_cast<std::size_t>(6 * nbdy), 0);
    a695.assign(static_cast<std::size_t>(nbdy + 1), 0);
    // The limits at 0 and 1 keep the lengths valid when a faulty record makes the sum negative,
    // and leave one word where nothing is eliminated.
    a696.assign(static_cast<std::size_t>(std::max(s, 0) + 1), 0);
    a697.assign(static_cast<std::size_t>(std::max(s, 1)), 0);
    // Filled with ones, so that the zeros expected for eliminated freedoms must come from
    // BUILD_EQAMS.
    a698.assign(static_cast<std::size_t>(std::max(s, 1)), 1.0);
    // Opened after the counting calls, so printed holds the lines of BUILD_EQAMS alone.
    UnitCapture out(kPrint);
    BUILD_EQAMS(nbdy, 150, g, conn, {}, moelim, e, s, a691, a692, a693, a694, a695, a696, a697,
                a698, kPrint, ierr);
    printed = out.lines();
  }
};

TEST(BodyEquations, InterconnectedBodiesFormGroupsInBodyOrder) {
  // Connection entries (j, i) by columns, i < j.
  std::vector<std::int32_t> chain(9, 0), star(9, 0);
  chain[0 * 3 + 1] = 1;  // 1 with 2
  chain[1 * 3 + 2] = 1;  // 2 with 3
  star[0 * 3 + 2] = 1;   // 1 with 3
  star[1 * 3 + 2] = 1;   // 2 with 3
  const Equations a(3, chain, std::vector<std::int32_t>(21, 0));
  EXPECT_EQ(a.ierr, 0);
  EXPECT_EQ(a.g, 2);
  EXPECT_EQ(a.e, 3);
  EXPECT_EQ(a.largest, 12);
  // Start positions with one closing entry: group 1 is entries 1 to 2 and group 2 is entry 3. Body
  // 3 stands alone although it is connected with body 2, so the groups are not closed over chains
  // of connections.
  EXPECT_EQ(a.a692, (std::vector<std::int32_t>{1, 3, 4}));
  EXPECT_EQ(a.a693, (std::vector<std::int32_t>{1, 2, 3}));
  const Equations b(3, star, std::vector<std::int32_t>(21, 0));
  EXPECT_EQ(b.ierr, 0);
  EXPECT_EQ(b.g, 2);
  // Body 3 belongs to both groups and is listed twice, so the entries can outnumber the bodies.
  EXPECT_EQ(b.e, 4);
  EXPECT_EQ(b.a692, (std::vector<std::int32_t>{1, 3, 5}));
  EXPECT_EQ(b.a693, (std::vector<std::int32_t>{1, 3, 2, 3}));
  // First freedom of each body, six apart, closed by one past the last of the 18.
  EXPECT_EQ(b.a695, (std::vector<std::int32_t>{1, 7, 13, 19}));
  EXPECT_EQ((std::vector<std::int32_t>(b.a691.begin(), b.a691.begin() + 3)),
            (std::vector<std::int32_t>{3, 2, 18}));

  // Word 129 = 0 with connections present: the counts disagree with the
  // connection matrix, which is reported.
  const Equations c(3, chain, std::vector<std::int32_t>(21, 0), 0);
  EXPECT_EQ(c.ierr, -1);
  EXPECT_EQ(c.largest, 6) << "one body per group";
  EXPECT_EQ(c.printed,
            (Lines{" *** PROGRAMMING ERROR ", " Mismatch in determined number of body systems",
                   " This routine           (MBDSYS) :     2",
                   " Previous determination (NBDSYS) :     3", "",
                   " *** ERROR RETURN FROM ROUTINE - BUILD_EQAMS",
                   " *** AT OR NEAR LABEL 7100, IERR =   -1   ***", ""}));
}

TEST(BodyEquations, EliminatedDegreesOfFreedomInTheirOrder) {
  std::vector<std::int32_t> moelim(14, 0);
  // Body 2's record starts at word 7: two freedoms, 6 and then 3. Numbered through the system they
  // are 6 + 6 = 12 and 6 + 3 = 9, and the results list them ascending whatever their order in the
  // record.
  moelim[7] = 2;
  moelim[8] = 6;
  moelim[9] = 3;
  const Equations a(2, std::vector<std::int32_t>(4, 0), moelim);
  ASSERT_EQ(a.ierr, 0);
  EXPECT_EQ(a.s, 2);
  EXPECT_EQ(a.a694, (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0}));
  EXPECT_EQ(a.a696, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(a.a697, (std::vector<std::int32_t>{9, 12}));
  EXPECT_EQ(a.a698, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(a.a691[6], 2);
}

TEST(BodyEquations, EliminationRecordsOutOfRangeAreRefusedNamingTheBody) {
  // In turn: a count above six, a negative count, a freedom 0, a freedom 7, and freedom 4 given
  // twice.
  const std::vector<std::vector<std::int32_t>> records = {
      {7, 1, 2, 3, 4, 5, 6}, {-1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0},
      {1, 7, 0, 0, 0, 0, 0}, {2, 4, 4, 0, 0, 0, 0}};
  for (const auto& r : records) {
    // Body 1 keeps a valid empty record, which makes body 2 the one to be named.
    std::vector<std::int32_t> moelim(7, 0);
    moelim.insert(moelim.end(), r.begin(), r.end());
    const Equations a(2, std::vector<std::int32_t>(4, 0), moelim);
    EXPECT_EQ(a.ierr, -1) << r[0] << " " << r[1];
    ASSERT_FALSE(a.printed.empty());
    EXPECT_EQ(a.printed[0],
              " *** ERROR in eliminated degrees of freedom (MOELIM) of body number    2");
    EXPECT_EQ(a.printed[3], " *** AT OR NEAR LABEL 7300, IERR =   -1   ***");
  }
}

// Builds a coupled case in the integer work array and reads its numbered arrays in place. build()
// must run before the accessors, and a further build() replaces the storage under spans taken
// earlier.
class BodySystem : public ::testing::Test {
 protected:
  // Clears the program-wide storage and entries even when an assertion has ended the test early.
  ~BodySystem() override {
    body_storage_reset();
    force_model_entries_reset();
  }
  void build(bool two, bool dhf = false) {
    CouplingFixture c;
    c.two_bodies = two;
    c.dhf_elements = dhf;
    iwa_ = coupling_database(c, false);
    ipdms_.assign(900, 0);
    int ierr = 0;
    // The work space of the body program becomes free space.
    DMSZRO(iwa_, 890);
    CORADA(iwa_, ipdms_, 899, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  std::span<std::int32_t> array(int n) {
    // Addresses count from 1 in items of the array's own width. For two-word items an address of
    // 101 gives start word 2 x 100 + 1 = 201, from which one is taken for the span.
    const int first = ipdms_[static_cast<std::size_t>(n - 1)];
    const int words = DMSINF(iwa_, n, 1) * DMSINF(iwa_, n, 2);
    const int start = (first - 1) * DMSINF(iwa_, n, 2) + 1;
    return std::span<std::int32_t>(iwa_).subspan(static_cast<std::size_t>(start - 1),
                                                 static_cast<std::size_t>(words));
  }
  std::span<double> dbls(int n) {
    const std::span<std::int32_t> w = array(n);
    return {reinterpret_cast<double*>(w.data()), w.size() / 2};
  }
  std::span<float> reals(int n) {
    const std::span<std::int32_t> w = array(n);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  // The mass records (array 662) of the bodies by PRPEQM.
  std::vector<float> masses(int nbdy, int& ierr) {
    std::vector<float> a662(108 * static_cast<std::size_t>(nbdy), -1.0F), a664(9 * static_cast<std::size_t>(nbdy)),
        a665(6 * static_cast<std::size_t>(nbdy));
    PRPEQM(nbdy, array(80), array(11)[26], array(20), array(11)[27], array(21), reals(25), reals(26), reals(24),
           array(51), reals(52), reals(40), reals(22), a662, array(92), reals(93), a664, a665,
           reals(94), kPrint, ierr);
    return a662;
  }
  std::vector<std::int32_t> iwa_;
  std::vector<std::int32_t> ipdms_;
};

// Body 1 of the case carries a dry point mass of 2000 at (0, 0, -5) and a
// member of 100 per metre from (-5, 0, -2) to (5, 0, -2) in two strips,
// added-mass coefficients (10, 20, 30) at half strength; body 2 is a small
// body of three degrees of freedom with added mass from its level tables.
TEST_F(BodySystem, ElementAndSmallBodyMassesEnterTheMassRecords) {
  build(true);
  int ierr = 0;
  // A copy of the records, so it outlives the second build; subtracting it later cancels the
  // body's own mass and inertia and leaves the share of the elements.
  const std::vector<float> plain = masses(2, ierr);
  ASSERT_EQ(ierr, 0);
  build(true, true);
  const std::vector<float> with = masses(2, ierr);
  ASSERT_EQ(ierr, 0);
  // By hand: strip masses 500 at (+-2.5, 0, -2), the point mass 2000 at
  // (0, 0, -5); strip added masses (25, 50, 75) at the strip midpoints.
  std::array<float, 36> ms{}, ma{};
  const auto at = [](std::array<float, 36>& m, int a, int b) -> float& { return m[six_by_six(a - 1, b - 1)]; };
  at(ms, 1, 1) = at(ms, 2, 2) = at(ms, 3, 3) = 3000.0F;
  // The sway-roll term is -m z, positive for masses below the origin: 2000 + 10000 = 12000. Terms
  // linear in x cancel between the strips at x = 2.5 and -2.5 and stay zero.
  at(ms, 4, 2) = at(ms, 2, 4) = 2.0F * 500.0F * 2.0F + 2000.0F * 5.0F;
  at(ms, 5, 1) = at(ms, 1, 5) = -(2.0F * 500.0F * 2.0F + 2000.0F * 5.0F);
  at(ms, 4, 4) = 2.0F * 500.0F * 4.0F + 2000.0F * 25.0F;
  at(ms, 5, 5) = 2.0F * 500.0F * (6.25F + 4.0F) + 2000.0F * 25.0F;
  at(ms, 6, 6) = 2.0F * 500.0F * 6.25F;
  at(ma, 1, 1) = 50.0F;
  at(ma, 2, 2) = 100.0F;
  at(ma, 3, 3) = 150.0F;
  at(ma, 4, 2) = at(ma, 2, 4) = 2.0F * 50.0F * 2.0F;
  at(ma, 5, 1) = at(ma, 1, 5) = -2.0F * 25.0F * 2.0F;
  at(ma, 4, 4) = 2.0F * 50.0F * 4.0F;
  // Pitch takes the surge added mass times z squared and the heave added mass times x squared: 2
  // (100 + 468.75) = 1137.5.
  at(ma, 5, 5) = 2.0F * (25.0F * 4.0F + 75.0F * 6.25F);
  at(ma, 6, 6) = 2.0F * 50.0F * 6.25F;
  for (std::size_t k = 0; k < 36; ++k) {
    // The body's own inertias are of order 1E9: a few of their last places.
    EXPECT_NEAR(with[k] - plain[k], ms[k], 1.0F + 3.0E-7F * std::abs(plain[k])) << k;
    EXPECT_NEAR(with[36 + k] - plain[36 + k], ma[k], 1e-3F) << k;
    EXPECT_EQ(with[72 + k], with[k]) << k;
  }
  // Body 2 at level p = z - z0 = 5, the second table point: factors 0.25,
  // 0.35, 0.45 of the reference added masses 1E4, 2E4, 3E4.
  const float* b2 = with.data() + 108;
  EXPECT_EQ(b2[0], 5.0E4F);
  EXPECT_NEAR(b2[36], 2500.0F, 1e-2F);
  EXPECT_NEAR(b2[40], 7000.0F, 1e-2F);
  EXPECT_NEAR(b2[44], 13500.0F, 1e-2F);
  // The elements belong to body 1, so the record of body 2 must be the same with and without them.
  for (int k = 0; k < 108; ++k) EXPECT_EQ(b2[k], plain[108 + static_cast<std::size_t>(k)]) << k;
}

TEST_F(BodySystem, TwoConnectedBodiesFormOneGroupWithNumberedEquations) {
  build(true);
  int ierr = 0;
  GEN_EQAMS(iwa_, ipdms_, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const std::span<std::int32_t> ctl = array(11);
  EXPECT_EQ(ctl[210], 144);
  EXPECT_EQ(ctl[211], 12);
  EXPECT_EQ(ctl[212], 2);
  EXPECT_EQ(ctl[213], 2);
  EXPECT_EQ(ctl[214], 12);
  EXPECT_EQ(ctl[215], DMSINF(iwa_, 702, 1));
  EXPECT_EQ(ctl[216], 2);
  EXPECT_EQ(array(706)[0], 1);
  EXPECT_EQ(array(706)[2], 12);
  EXPECT_EQ(dbls(707).size(), 144u);
  EXPECT_EQ(dbls(709).size(), 36u);
  // Ten free equations; the eliminated degrees of freedom 9 and 12 get none.
  const std::span<std::int32_t> eq = array(699);
  int free = 0;
  for (int d = 0; d < 12; ++d) {
    // d counts from 0, so 8 and 11 are freedoms 9 and 12.
    if (d == 8 || d == 11)
      EXPECT_LE(eq[static_cast<std::size_t>(d)], 0) << d;
    else
      free += eq[static_cast<std::size_t>(d)] > 0;
  }
  EXPECT_EQ(free, 10);
}

TEST_F(BodySystem, EveryDegreeOfFreedomEliminatedLeavesTheSolverOut) {
  build(false);
  const std::span<std::int32_t> moelim = array(81);
  moelim[0] = 6;
  // Lists the freedoms backwards, 6 down to 1; the negative numbers checked below still run from
  // -1 for the first freedom to -6 for the last.
  for (int d = 1; d <= 6; ++d) moelim[static_cast<std::size_t>(d)] = 7 - d;
  int ierr = 0;
  GEN_EQAMS(iwa_, ipdms_, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(array(699)[0], -1);
  EXPECT_EQ(array(699)[5], -6);
  EXPECT_EQ(array(691)[8], 6);
  EXPECT_EQ(array(691)[15], 6);
  EXPECT_EQ(DMSINF(iwa_, 702, 1), 1);
  EXPECT_EQ(DMSINF(iwa_, 705, 1), 1);
  EXPECT_EQ(array(11)[214], 6) << "the largest group counts without interconnections too";
}

TEST_F(BodySystem, ForceCalculationSetUpOnceAndMassesAtEveryCall) {
  build(false);
  std::vector<std::int32_t> defined;
  int ierr = 0;
  for (const auto& [n, count] : {std::pair<int, int>{662, 108}, {664, 9}, {665, 6}, {661, 12},
                                 {666, 6}, {684, 12}, {715, 6}}) {
    int iadr = 0;
    DEFAL1(iwa_, n, count, 1, iadr, n, ierr);
    // array() finds an array through this address table, so the new address must be entered before
    // the array is used.
    ipdms_[static_cast<std::size_t>(n - 1)] = iadr;
  }
  ASSERT_EQ(ierr, 0);
  // The same memory seen as reals: what is written through one view is read through the other.
  const f1view<float> rwa(reinterpret_cast<float*>(iwa_.data()),
                          static_cast<std::ptrdiff_t>(iwa_.size()));
  PRPFOCAL(iwa_, rwa, ipdms_, array(11), array(11)[26], array(20), array(13), 6, 0, {}, {}, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(stor_state().setup_done);
  EXPECT_EQ(stor_state().size[0], 1);
  EXPECT_EQ(stor_state().size[1], 2) << "one positioning and one reference item";
  EXPECT_EQ(stor_state().size[2], 1);
  EXPECT_EQ(stor_scalars().rhow, 1025.0F);
  EXPECT_EQ(stor_bodies().STOR_BDY_KIND[0], 1);
  // The transformation matrix of the body's angles and its mass record.
  std::array<float, 6> sc{};
  std::array<float, 9> t{};
  EULMTS(std::array<float, 3>{0.01F, -0.02F, 0.3F}, sc, t);
  const float* t664 = reinterpret_cast<const float*>(array(664).data());
  // Exact equality holds because the expected matrix comes from EULMTS with the same three angles.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(t664[k], t[static_cast<std::size_t>(k)]);
  const float* m662 = reinterpret_cast<const float*>(array(662).data());
  EXPECT_EQ(m662[0], 2.5E6F);
  EXPECT_EQ(m662[36], 1000.0F);
  // A second call keeps the storage as it is.
  stor_items().STOR_ITEM_HANDLE[0] = 5;
  PRPFOCAL(iwa_, rwa, ipdms_, array(11), array(11)[26], array(20), array(13), 6, 0, {}, {}, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(stor_items().STOR_ITEM_HANDLE[0], 5);
}

}  // namespace
}  // namespace tendra::test::body_equations_test
