// The CRS1 and CRS3 cross-section readers: storage layout of the component
// array block, the stress-geometry defaults (checked against the closed form
// of a tube), the stiffness classifications and their tables, and the
// failure paths that skip to the next data group.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "input_module/cross_section_components.h"
#include "input_module/tests/component_reader_fixture.h"

namespace tendra::test::cross_section_groups_test {
namespace {

// The cards that follow the component card of a plain CRS1 tube of outer
// diameter 0.5 and inner diameter 0.4 (volumes per length pi/4 d^2).
constexpr std::string_view kTubeMass = "150.0 0.19634954 0.12566371 0.2\n";

class CrossSectionTest : public ComponentTest {
 protected:
  // Reads one group with CMPD01 (crs3 false) or CMPD08; returns IERR.
  int read(std::string_view text, bool crs3 = false, int proposed = 1) {
    return ComponentTest::read(crs3 ? CMPD08 : CMPD01, text, proposed);
  }
  static std::string group(std::string_view component, std::string_view mass,
                           std::string_view classification, std::string_view stiffness,
                           std::string_view hydro = "1.0 1.2 0.1 1.0\n",
                           std::string_view capacity = "3.0E6 0.2\n") {
    return "NEW COMPCRS1\n" + std::string(component) + std::string(mass) +
           std::string(classification) + std::string(stiffness) + std::string(hydro) +
           std::string(capacity) + "NEXT GROUP\n";
  }
};

TEST_F(CrossSectionTest, TubeIsStoredInTheComponentArrayBlock) {
  ASSERT_EQ(read(group("7 20.0 1.0E-5 2.0E-8\n", kTubeMass, "1 1 1 0 0\n", "5.0E8\n2.0E6\n1.0E7\n",
                       "1.0 1.2 0.1 1.0 0 0 2 0.5\n")),
            0);
  EXPECT_EQ(icmpty, 7);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(ints(I0 + 1), (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
  EXPECT_EQ(reals(R0), (std::vector<float>{20.0F, 1.0E-5F, 2.0E-8F}));
  const std::vector<float> m = reals(R0 + 1);
  ASSERT_EQ(m.size(), 10U);
  // A tube: area pi/4 (Do^2 - Di^2), section modulus pi (Do^4 - Di^4) / (32 Do).
  const double pi = std::numbers::pi;
  const double expected[10] = {
      150.0, pi / 4 * 0.25, pi / 4 * 0.16, 0.2, pi / 4 * 0.09, pi * (0.0625 - 0.0256) / 16.0,
      0.5,   0.05,          0.0,           0.0};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(m[i], expected[i], 2e-6 * (1 + expected[i])) << i;
  EXPECT_EQ(reals(R0 + 2), (std::vector<float>{5.0E8F}));
  EXPECT_EQ(reals(R0 + 3), (std::vector<float>{2.0E6F}));
  EXPECT_EQ(reals(R0 + 4), (std::vector<float>{1.0E7F}));
  EXPECT_EQ(reals(R0 + 5), (std::vector<float>{1.0F, 1.2F, 0.1F, 1.0F, 0.0F, 0.0F, 2.0F, 0.5F}));
  EXPECT_EQ(reals(R0 + 6), (std::vector<float>{3.0E6F, 0.2F}));
  EXPECT_GE(find_line("   NEW COMPONENT CRS1"), 0);
  EXPECT_GE(find_line("   ------------------"), 0);
}

TEST_F(CrossSectionTest, ComponentNumberDefaultsToTheProposedOneAndIsChecked) {
  ASSERT_EQ(read(group("/ 20.0\n", kTubeMass, "1 0 0 0 0\n", "5.0E8\n"), false, 4), 0);
  EXPECT_EQ(icmpty, 4);

  struct Case {
    std::string_view number;
  };
  for (std::string_view number : {"0", "201"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(read(group(std::string(number) + "\n", kTubeMass, "1 0 0 0 0\n", "5.0E8\n")), -1);
    EXPECT_TRUE(printed("*** ERROR INPUT ***"));
    EXPECT_TRUE(printed("CMPD01"));
    // Stopped before the mass card and skipped to the next identifier.
    EXPECT_FALSE(printed("MASS AND VOLUME :"));
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(CrossSectionTest, StressGeometryDefaultsWithoutAWall) {
  // Equal volumes: CRS1 gives four zeros, CRS3 still the outer diameter.
  const std::string mass = "10.0 0.19634954 0.19634954 0.1\n";
  ASSERT_EQ(read(group("1\n", mass, "1 0 0 0 0\n", "1.0E8\n")), 0);
  std::vector<float> m = reals(R0 + 1);
  EXPECT_EQ((std::vector<float>{m[4], m[5], m[6], m[7]}), (std::vector<float>{0, 0, 0, 0}));

  std::string crs3 = group("1\n", mass, "1 0 0 0 0\n", "1.0E8\n");
  crs3.replace(0, 12, "NEW COMPCRS3");
  ASSERT_EQ(read(crs3, true), 0);
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{8}));
  m = reals(R0 + 1);
  EXPECT_EQ(m[4], 0.0F);
  EXPECT_EQ(m[5], 0.0F);
  EXPECT_NEAR(m[6], 0.5, 1e-6);
  EXPECT_EQ(m[7], 0.0F);
}

TEST_F(CrossSectionTest, ClassificationCombinations) {
  struct Case {
    std::string_view classification;
    std::string_view stiffness;
    int ierr;
    std::string_view message;
  };
  const Case cases[] = {
      {"1 2 0 0 0\n", "", -1, "*** ERROR IN COMBINATION OF IEJ AND IGT ***"},
      {"1 0 0 0 1\n", "", -1, "*** ERROR IN COMBINATION OF IEJ AND IMF ***"},
      {"1 1 1 0 2\n", "", -1, "Only IMF=0 or IMF=1 possible in present version"},
      {"0 0 0 0 0\n", "", -1, "*** ERROR INPUT ***"},
      {"1 2 1 1 0\n", "", -1, "*** ERROR INPUT ***"},
      // A pressure table with a constant bending stiffness selects no
      // bending layout: rejected on the pressure-dependency line.
      {"1 1 1 2 0\n", "", -1, "PRESSURE DEPENDENCY PARAMETER :         2  *** ERROR INPUT ***"},
      {"1 0 0 0 0\n", "5.0E8\n", 0, "ZERO BENDING STIFFNESS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classification);
    cross_section_groups_reset();
    EXPECT_EQ(read(group("1\n", kTubeMass, c.classification, c.stiffness)), c.ierr);
    EXPECT_TRUE(printed(c.message));
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
  // IEJ = IGT = 0: no bending and no torsion arrays words, no cards read.
  EXPECT_EQ(count(R0 + 3), 0);
  EXPECT_EQ(count(R0 + 4), 0);
}

TEST_F(CrossSectionTest, BendingLayouts) {
  struct Case {
    std::string_view classification;
    std::string_view bending;
    std::vector<float> stored;
  };
  const Case cases[] = {
      {"1 1 1 0 1\n", "2.0E6 50.0\n", {2.0E6F, 50.0F}},
      {"1 1 1 1 0\n", "2.0E6 0.0 3.0E6 1.0E7\n", {2.0E6F, 0.0F, 3.0E6F, 1.0E7F}},
      {"1 1 1 1 1\n", "2.0E6 0.0 3.0E6 1.0E7 5 6\n", {2.0E6F, 0.0F, 3.0E6F, 1.0E7F, 5, 6}},
      // Kind -3: curvatures, moments, and the hardening parameter last.
      {"1 3 1 0 1 0.25\n", "0.0 0.1 0.2\n0.0 100 150\n", {0, 0.1F, 0.2F, 0, 100, 150, 0.25F}},
      // Kind 4: 2 curvatures, 2 pressures, 2 x 2 moments pressure by pressure.
      {"1 2 1 2 0\n",
       "0.0 0.1\n0.0 1.0E6\n0.0 100 0.0 120\n",
       {0, 0.1F, 0, 1.0E6F, 0, 100, 0, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classification);
    ASSERT_EQ(read(group("1\n", kTubeMass, c.classification,
                         "5.0E8\n" + std::string(c.bending) + "1.0E7\n")),
              0);
    EXPECT_EQ(reals(R0 + 3), c.stored);
  }
}

TEST_F(CrossSectionTest, BendingTableChecks) {
  // A hardening parameter outside 0..1 is rejected only with hysteresis.
  EXPECT_EQ(read(group("1\n", kTubeMass, "1 3 1 0 1 1.5\n", "")), -1);
  EXPECT_FALSE(printed("CURVATURE"));
  EXPECT_EQ(
      read(group("1\n", kTubeMass, "1 3 1 0 0 1.5\n", "5.0E8\n0.0 0.1 0.2\n0.0 100 150\n1.0E7\n")),
      0);
  EXPECT_EQ(count(R0 + 3), 6);
  // Curvatures must start at 0 and increase.
  EXPECT_EQ(read(group("1\n", kTubeMass, "1 3 1 0 0\n", "5.0E8\n0.0 0.2 0.1\n0.0 100 150\n")), -1);
  EXPECT_TRUE(printed("*** ERROR INPUT ***, CURV = "));
  EXPECT_EQ(current_card(), "NEXT GROUP");
}

TEST_F(CrossSectionTest, TorsionTables) {
  // Symmetric pairs are mirrored through the origin.
  ASSERT_EQ(read(group("1\n", kTubeMass, "1 1 3 0 0\n", "5.0E8\n2.0E6\n0 0 10 0.1 30 0.2\n")), 0);
  EXPECT_EQ(ints(I0 + 1)[2], 5);
  EXPECT_EQ(reals(R0 + 4), (std::vector<float>{-30, -0.2F, -10, -0.1F, 0, 0, 10, 0.1F, 30, 0.2F}));
  // The bilinear relation.
  ASSERT_EQ(read(group("1\n", kTubeMass, "1 1 -1 0 0\n", "5.0E8\n2.0E6\n4.0 6.0\n")), 0);
  EXPECT_EQ(ints(I0 + 1)[2], 3);
  EXPECT_EQ(reals(R0 + 4), (std::vector<float>{-4, -1, 0, 0, 6, 1}));
  // General pairs need the origin among them.
  EXPECT_EQ(read(group("1\n", kTubeMass, "1 1 -3 0 0\n", "5.0E8\n2.0E6\n-5 -1 5 1 6 2\n")), -1);
  EXPECT_TRUE(printed("*** ERROR INPUT - NO ORIGO (0.,0.) ***"));
  EXPECT_EQ(current_card(), "NEXT GROUP");
}

TEST_F(CrossSectionTest, HydrodynamicCodes) {
  EXPECT_EQ(read(group("1\n", kTubeMass, "1 0 0 0 0\n", "5.0E8\n", "1 1 0.1 1 0 0 3\n")), -1);
  EXPECT_TRUE(printed("OUT OF RANGE, *** ERROR INPUT ***"));
  EXPECT_EQ(read(group("1\n", kTubeMass, "1 0 0 0 0\n", "5.0E8\n", "1 1 0.1 1 0 0 2 0.0\n")), -1);
  EXPECT_TRUE(printed("HYDRODYNAMIC DIAMETER"));
  // ICODE 1 neither tests nor echoes the diameter but stores the default,
  // the outer diameter from the external volume.
  ASSERT_EQ(read(group("1\n", kTubeMass, "1 0 0 0 0\n", "5.0E8\n", "1 1 0.1 1\n")), 0);
  EXPECT_NEAR(reals(R0 + 5)[7], 0.5F, 1e-6);
}

TEST_F(CrossSectionTest, ItemsWithoutDefaultsCarryOverToTheNextGroup) {
  ASSERT_EQ(read(group("1\n", kTubeMass, "1 0 0 0 0\n", "5.0E8\n")), 0);
  ASSERT_EQ(read(group("2\n", "90.0\n", "1 0 0 0 0\n", "\n")), 0);
  const std::vector<float> m = reals(R0 + 1);
  EXPECT_EQ(m[0], 90.0F);
  EXPECT_NEAR(m[1], 0.19634954F, 1e-8);
  EXPECT_NEAR(m[2], 0.12566371F, 1e-8);
  EXPECT_EQ(m[3], 0.2F);
  EXPECT_EQ(reals(R0 + 2), (std::vector<float>{5.0E8F}));
}

TEST_F(CrossSectionTest, TableBeyondTheWorkArrayIsADefinitionFailure) {
  // 50000 curvatures at 50000 pressures: more words than an element count
  // holds. The run cannot go on (-10); the reader does not skip.
  EXPECT_EQ(read(group("1\n", kTubeMass, "1 50000 1 50000 0\n", "")), -10);
  EXPECT_TRUE(printed("7020"));
  EXPECT_EQ(current_card(), "1.0 1.2 0.1 1.0");
}

TEST_F(CrossSectionTest, RejectedCapacityIsLeftToTheDispatcher) {
  EXPECT_EQ(read(group("1\n", kTubeMass, "1 0 0 0 0\n", "5.0E8\n", "1 1 0.1 1\n", "-1 0.2\n")), -1);
  EXPECT_FALSE(printed("CMPD01"));
  EXPECT_EQ(current_card(), "NEXT GROUP");
}

TEST_F(CrossSectionTest, UndecodableCardSkipsToTheNextGroup) {
  EXPECT_EQ(read(group("1\n", "150.0 0.19x 0.1 0.2\n", "1 0 0 0 0\n", "5.0E8\n")), -1);
  EXPECT_TRUE(printed("7010"));
  EXPECT_EQ(current_card(), "NEXT GROUP");
}

}  // namespace
}  // namespace tendra::test::cross_section_groups_test
