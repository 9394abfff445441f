// Vessel positions, headings and names, and the body table, from a small
// hand-made model database in a work array.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/vessel_tables.h"

namespace tendra::test::vessel_tables_test {
namespace {

constexpr int kUnit = 86;
constexpr int kBase = 100;  // IRSBAS; IB = 110, RB = 130

// The database a test reads from, built whole by the constructor. Array numbers are offsets from
// bases: kBase + 5 is array 105, IB + 1 is 111 and RB + 6 is 136.
struct Model {
  WorkArray wa{40'000};
  // Indexed by array number less one; the body table test takes the table's position from here
  // after INITBD.
  std::vector<std::int32_t> iptr = std::vector<std::int32_t>(399, 0);

  // System type, other bodies, vessels; vessel v at (v, 2v, -v) with heading 90 v degrees.
  Model(int iatyps, int others, int nves) {
    int ierr = 0;
    DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
    const auto define = [&](int n, int count) {
      int pos = 0;
      DEFAL1(wa.words(), n, count, 1, pos, 1, ierr);
      EXPECT_EQ(ierr, 0);
      return pos;
    };
    const int p5 = define(kBase + 5, 2);
    // These two words hold the bases IB and RB, so they must agree with the literal array numbers
    // 110 to 136 defined below.
    wa.word(p5) = 110;
    wa.word(p5 + 1) = 130;
    wa.word(define(110, 1)) = iatyps;
    const int p1 = define(111, 12);
    wa.word(p1 + 8) = others;
    wa.word(p1 + 10) = nves;
    define(128, 4);
    // Four reals per vessel: x, y, z and heading in degrees. Without vessels, room for one is
    // still defined, so the count is never zero.
    const int r6 = define(136, 4 * std::max(nves, 1));
    for (int v = 1; v <= nves; ++v) {
      wa.real(r6 + 4 * (v - 1)) = static_cast<float>(v);
      wa.real(r6 + 4 * (v - 1) + 1) = static_cast<float>(2 * v);
      wa.real(r6 + 4 * (v - 1) + 2) = static_cast<float>(-v);
      wa.real(r6 + 4 * (v - 1) + 3) = 90.0F * static_cast<float>(v);
    }
  }
};

TEST(VesselTables, BodyTableHoldsVesselBlocksAfterTheOtherBodies) {
  {
    Model m(5, 2, 3);
    int ierr = 0;
    INITBD(m.wa.words(), m.iptr, kBase, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    const int pos = m.iptr[kBodyTableArray - 1];
    EXPECT_EQ(DMSINF(m.wa.words(), kBodyTableArray, 1), 90) << "18 x (2 + 3) doubles";
    // Blocks are 18 doubles long, so two other bodies put vessel 1 at offset 2 x 18 = 36.
    const int b1 = pos + 36;  // vessel 1 is block 3
    EXPECT_EQ(m.wa.dble(b1), 1.0);
    EXPECT_EQ(m.wa.dble(b1 + 1), 2.0);
    EXPECT_EQ(m.wa.dble(b1 + 2), -1.0);
    // The heading of 90 degrees is stored in radians, in full double precision.
    EXPECT_EQ(m.wa.dble(b1 + 5), 1.5707963267948966);
    EXPECT_EQ(m.wa.dble(pos + 5), 0.0) << "other bodies' blocks are not written";
  }
  {
    Model m(4, 0, 0);
    int ierr = 0;
    INITBD(m.wa.words(), m.iptr, kBase, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    // With no bodies and no vessels the table still has one block.
    EXPECT_EQ(DMSINF(m.wa.words(), kBodyTableArray, 1), 18);
  }
}

TEST(VesselTables, VesselPositionsAndNames) {
  Model m(5, 0, 3);
  // Six values per vessel; the fill of -1 shows that the zeros expected in the fourth and fifth
  // are really written.
  std::vector<double> a76(18, -1.0);
  // Two packed words per vessel name.
  std::vector<std::int32_t> keys = {pack4("SHIP"), pack4("A   "), pack4("NONE"), pack4("    "),
                                    pack4("NONE"), pack4("    ")};
  std::vector<std::string> names(3);
  int ierr = 0;
  GEVEDA(m.wa.words(), 3, a76, 5, keys, names, kBase, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // Names are six characters long; NONE is replaced by NONE and the two-digit vessel number.
  EXPECT_EQ(names, (std::vector<std::string>{"SHIPA ", "NONE02", "NONE03"}));
  // Vessel 3 starts at 2 x 6 = 12; its 270 degrees come back as radians in single precision,
  // widened to double.
  EXPECT_EQ(std::vector<double>(a76.begin() + 12, a76.end()),
            (std::vector<double>{3, 6, -3, 0, 0, static_cast<double>(4.712389F)}));

  std::vector<double> one(6, -1.0);
  std::vector<std::string> name(1);
  GEVEDA(m.wa.words(), 1, one, 2, keys, name, kBase, kUnit, ierr);
  EXPECT_EQ(one[0], 1.0);
  EXPECT_NEAR(one[5], 1.5707963, 1e-6);
}

}  // namespace
}  // namespace tendra::test::vessel_tables_test
