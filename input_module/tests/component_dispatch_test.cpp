// The component dispatcher in a whole run: one group of every component
// kind gives a usable database in which each component is filed under its
// type number with its kind code, read back by a second process.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "input_module/tests/kavrin_run.h"
#include "input_module/tests/model_database.h"

namespace tendra::test::component_dispatch_test {
namespace {

// A single riser of one line of CRS1 sections, then one group of every
// component kind, numbered 1 to 17 by kind code.
constexpr std::string_view kEveryKind =
    "KAVRIN IDENTIFICATION TEXT 3.6\nline one\nline two\nline three\n"
    "UNIT NAMES SPECIFICATION\nS M MG KN 9.81 1.0\n"
    "NEW SINGLE RISER\nSA CATRIS\n"
    "SINGLE RISER SA\n2\n1 1 2\n-300.0 400.0 -10.0 90.0 10.0\n1 NONE 0.0 0.0 0.0 0.0\n"
    "NEW LINE DATA\n1 1 0 0\n1 0 0 50 600.0\n"
    "NEW COMPONENT CRS1\n1 20.0 0.0 0.0\n0.14 0.0491 0.0324 0.08\n1 1 1 0 0\n"
    "5.0E5\n50.0\n100.0\n0.0 1.0 0.0 1.0\n2000.0 0.5\n"
    "NEW COMPONENT CRS2\n2 20\n1 0.1 0.05 0.1\n1 1 1 0\n1E6\n1 2\n1E5\n1 1 1 1 1 1 1 1\n"
    "1E6 0.1 0.2\n"
    "NEW COMPONENT BODY\n3\n10.0 5.0\nLOCAL 1 1 1 2 2 2\n"
    "NEW COMPONENT CONB\n4\n10.0 5.0\nGLOBAL 1 1 1 2 2 2\n1 0 0\n"
    "NEW COMPONENT FLEX\n5\n1 2 0.5 0.5 0.5\n\nIRX 1\nIRYZ 1\n2\n3\n"
    "NEW COMPONENT FLUID\n6\n1.0 0.1 100 0.1 1\n"
    "NEW COMPONENT EXT1\n7\n1 0.1 0.2 0.5\n1 1 1 1\n"
    "NEW COMPONENT CRS3\n8 20.0 0.0 0.0\n0.14 0.0491 0.0324 0.08\n1 0 0 0 0\n5.0E5\n"
    "0.0 1.0 0.0 1.0\n2000.0 0.5\n"
    "NEW COMPONENT CRS4\n9 20\n1 0.1 0.05 0.1\n1 1 1 0\n1E6\n1 2\n1E5\n1 1 1 1 1 1 1 1\n"
    "1E6 0.1 0.2\n"
    "NEW COMPONENT CRS5\n10 20\n1 0.1 0.05 0.1\n1 1 1 0\n1E6\n1 2\n1E5\n1 1 1 1 1\n"
    "3 30 6 10\n1 1 0\n2 0 -1\n3 -1 -2\n1E6 0.1 0.2\n"
    "NEW COMPONENT CRS6\n11 20 0 0\n1 0.1 0.05 0.1\n1 1 1 0 0\n1E6\n1E4\n1E3\n0.5 1 0 0.5\n"
    "1 1\n1E6 0.1\n"
    "NEW COMPONENT CONT\n12\n1\n90 0 0 0\n1 0.1\n1.0E4 0.3\n"
    "NEW COMPONENT TENS\n13\n100 200 50 1 -1\n"
    "NEW COMPONENT CRS0\n14 20 STEEL\n0.5 0.02 7.85\n1 2.1E8 8.1E7\n1 1 0.1 1\n1E6 0.1\n"
    "NEW COMPONENT SOIL\n15\nSAND DENS\nSDAM 5 10 1\n"
    "NEW COMPONENT DRAG\n16\n10 1\n"
    "NEW COMPONENT TUBU\n17\n0.5 INWARDS 1 0.1 0.1 100 0.4 0.3 ON OFF\n1.0E5\n"
    "END\n";

TEST(ComponentDispatch, EveryKindIsFiledUnderItsTypeNumber) {
  const KavrinRun run(kEveryKind);
  ASSERT_EQ(run.exit_code(), 0) << run.print_file();
  ModelDatabase db(run.database_path());
  ASSERT_TRUE(db.ok());
  EXPECT_EQ(db.ints(601)[3], 17);
  const std::vector<std::int32_t> a608 = db.ints(608);
  const std::vector<std::int32_t> a609 = db.ints(609);
  ASSERT_GE(a608.size(), 17U);
  for (int kind = 1; kind <= 17; ++kind) {
    SCOPED_TRACE(kind);
    const int I0 = a608[static_cast<std::size_t>(kind - 1)];
    // Blocks of 24 array numbers in input order after the riser and line.
    EXPECT_EQ(I0, 664 + 24 * (kind - 1));
    EXPECT_EQ(a609[static_cast<std::size_t>(kind - 1)], I0 + 10);
    ASSERT_FALSE(db.ints(I0).empty());
    EXPECT_EQ(db.ints(I0)[0], kind);
  }
  // A few stored values: the roller axis in radians, the tensioner load
  // direction, the flex-joint stiffness per radian and the soil damping.
  const auto r0 = [&](int kind) { return a609[static_cast<std::size_t>(kind - 1)]; };
  EXPECT_NEAR(db.reals(r0(12) + 9)[0], std::numbers::pi / 2, 1e-6);
  EXPECT_EQ(db.reals(r0(13) + 11)[4], -1.0F);
  EXPECT_NEAR(db.reals(r0(5) + 3)[0], 2 * 180 / std::numbers::pi, 1e-4);
  EXPECT_NEAR(db.reals(r0(15))[12], 0.05 * 10 / std::numbers::pi, 1e-6);
  EXPECT_EQ(db.ints(a608[14] + 1)[7], 2);
}

}  // namespace
}  // namespace tendra::test::component_dispatch_test
