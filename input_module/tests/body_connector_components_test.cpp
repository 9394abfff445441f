// The BODY, CONB, FLEX, FLUI and EXT1 component readers: what each stores in
// its component array block, the per-degree values stored per radian, the
// flex-joint boundary-condition combinations, and the refusals that skip
// to the next data group.
#include "input_module/body_connector_components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "input_module/tests/component_reader_fixture.h"

namespace tendra::test::body_connector_components_test {
namespace {

constexpr double kDegree = 180.0 / std::numbers::pi;

class BodyComponentTest : public ComponentTest {};

TEST_F(BodyComponentTest, BodyIsStoredInTheComponentArrayBlock) {
  ASSERT_EQ(read(CMPD03, "NEW COMPONENT BODY\n5\n12.0 3.0\nLOCAL 1 2 3 4 5 6\nNEXT GROUP\n"), 0);
  EXPECT_EQ(icmpty, 5);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(ints(I0 + 2), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(reals(R0 + 1), (std::vector<float>{12.0F, 3.0F}));
  EXPECT_EQ(reals(R0 + 5), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_GE(find_line("   NEW COMPONENT BODY"), 0);
}

TEST_F(BodyComponentTest, CoefficientCardChecks) {
  struct Case {
    std::string_view card;
    int ierr;
    int code;
  };
  const Case cases[] = {
      {"GLOBAL 1 1 1 0 0 0", 0, 1},
      {"LOCAL 1 1 1 0 0 0", 0, 2},
      // Six characters are compared: a further letter makes another word.
      {"LOCALS 1 1 1 0 0 0", -1, 0},
      {"LOCAL 1 1 1 0 0 -0.1", -1, 0},
      {"LOCAL 1 -1 1 0 0 0", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(
        read(CMPD03, "NEW COMPONENT BODY\n1\n1.0 1.0\n" + std::string(c.card) + "\nNEXT GROUP\n"),
        c.ierr);
    EXPECT_EQ(current_card(), "NEXT GROUP");
    EXPECT_EQ(ints(I0 + 2), (std::vector<std::int32_t>{c.code}));
    if (c.ierr != 0) {
      EXPECT_TRUE(printed("CMPD03"));
      EXPECT_TRUE(printed("*** ERROR INPUT ***"));
    }
  }
}

TEST_F(BodyComponentTest, RejectedMassIsStoredAndStopsTheGroup) {
  EXPECT_EQ(read(CMPD03, "NEW COMPONENT BODY\n1\n-1.0 2.0\nGLOBAL 1 1 1 0 0 0\nNEXT GROUP\n"), -1);
  EXPECT_EQ(reals(R0 + 1), (std::vector<float>{-1.0F, 2.0F}));
  EXPECT_FALSE(printed("HYDRODYNAMIC FORCE COEFFICIENTS :"));
  // The skip stops at the first card that begins with a letter: here the
  // coefficient card, which the main loop then refuses as an identifier.
  EXPECT_EQ(current_card(), "GLOBAL 1 1 1 0 0 0");
}

TEST_F(BodyComponentTest, ComponentNumberOutOfRangeStopsBeforeTheMassCard) {
  for (std::string_view number : {"0", "201"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(read(CMPD07, "NEW COMPONENT EXT1\n" + std::string(number) +
                               "\n1.0 1.0 0 0\n1 1 1 1\nNEXT GROUP\n"),
              -1);
    EXPECT_TRUE(printed("*** ERROR INPUT ***"));
    EXPECT_FALSE(printed("MASS AND VOLUME :"));
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(BodyComponentTest, ItemsWithoutDefaultsCarryOverToTheNextBody) {
  ASSERT_EQ(read(CMPD03, "NEW COMPONENT BODY\n1\n12.0 3.0\nLOCAL 1 2 3 4 5 6\nNEXT GROUP\n"), 0);
  ASSERT_EQ(read(CMPD03, "NEW COMPONENT BODY\n2\n20.0\n\nNEXT GROUP\n"), 0);
  EXPECT_EQ(reals(R0 + 1), (std::vector<float>{20.0F, 3.0F}));
  EXPECT_EQ(ints(I0 + 2), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(reals(R0 + 5), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(BodyComponentTest, ConnectorRotationFreedom) {
  ASSERT_EQ(read(CMPD04, "NEW COMPONENT CONB\n3\n1.0 1.0\nGLOBAL 1 1 1 0 0 0\n1 0 0\nNEXT GROUP\n"),
            0);
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{4}));
  EXPECT_EQ(ints(I0 + 3), (std::vector<std::int32_t>{1, 0, 0}));
  EXPECT_TRUE(printed("ROTATION FREEDOM CODE, X-AXIS :         1  FIXED (NO DEFORMATION)"));
  EXPECT_TRUE(printed("ROTATION FREEDOM CODE, Y-AXIS :         0  FREE (ZERO MOMENT)"));
  EXPECT_TRUE(printed("ROTATION FREEDOM CODE, Z-AXIS :         0  FREE (ZERO MOMENT)"));

  EXPECT_EQ(read(CMPD04, "NEW COMPONENT CONB\n3\n1.0 1.0\nGLOBAL 1 1 1 0 0 0\n1 2 0\nNEXT GROUP\n"),
            -1);
  EXPECT_TRUE(printed("ROTATION FREEDOM CODE, Y-AXIS :         2  *** ERROR INPUT ***"));
  EXPECT_EQ(current_card(), "NEXT GROUP");
}

// A flex joint: mass card, coefficient card, then the boundary conditions
// and stiffness cards given.
std::string flex(std::string_view rest) {
  return "NEW COMPONENT FLEX\n4\n10 2 0.5 0.5 0.5 1 2 3\n1 1 1 2 2 2 0.1 0.1 0.1\n" +
         std::string(rest) + "NEXT GROUP\n";
}

TEST_F(BodyComponentTest, FlexJointTablesAndConversions) {
  ASSERT_EQ(read(CMPD05, flex("IRX 3 0.1\nIRY 1\nIRZ 0\n0 0\n10 1\n30 2\n2 7\n")), 0);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{5}));
  EXPECT_EQ(ints(I0 + 4), (std::vector<std::int32_t>{3, 1, 0, -10}));
  EXPECT_EQ(reals(R0 + 1), (std::vector<float>{10, 2, 0.5F, 0.5F, 0.5F}));
  // Three points for IRX (moment, angle in radians), one for IRY (stiffness
  // per radian, second item as given): 8 words.
  const std::vector<float> t = reals(R0 + 3);
  ASSERT_EQ(t.size(), 8U);
  const double expected[8] = {0, 0, 10, 1 / kDegree, 30, 2 / kDegree, 2 * kDegree, 7};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(t[i], expected[i], 1e-5 * (1 + expected[i])) << i;
  EXPECT_NEAR(t[6], 114.59, 0.01);
  // Damping: RDAMP per degree of freedom, then the rotational damping
  // coefficients per radian, then zeros.
  const std::vector<float> d = reals(R0 + 13);
  ASSERT_EQ(d.size(), 10U);
  const double damping[10] = {0.1, 0, 0, 0, kDegree, 2 * kDegree, 3 * kDegree, 0, 0, 0};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(d[i], damping[i], 1e-5 * (1 + damping[i])) << i;
  EXPECT_TRUE(printed("IBOUND . . . . . . . . :         0  Free, no moment."));
}

TEST_F(BodyComponentTest, FlexJointBoundaryConditionCombinations) {
  struct Case {
    std::string_view name;
    std::string_view rest;
    int ierr;
    std::string_view message;
  };
  const Case cases[] = {
      // Reading stops at IRYZ: the card after it is a stiffness card.
      {"IrxAndIryz", "IRX 1\nIRYZ 1\n2\n3\n", 0, "Degree of freedom. . . :    IRYZ"},
      {"IryzFirst", "IRYZ 1\n", -1, "  IRX boundary"},
      {"OneCondition", "IRX 1\nXXX\nYYY\n", -1, "  The input file contains :"},
      {"IrxTwice", "IRX 1\nIRX 1\n", -1, "IRX  already given."},
      {"BlankKeyword", "IRX 1\n\n", -1, "  Possibly blank line."},
      {"IryWithIryz", "IRX 1\nIRY 1\nIRYZ 1\n", -1, "  and/or IRZ together with IRYZ."},
      // The table has room for IRX and IRYZ only when two are given.
      {"SecondOfTwoIsIry", "IRX 1\nIRY 1\nXXX 1\n", -1, "  the second must be IRYZ."},
      // An IBOUND left off is an input error, not the end of the run.
      {"IboundLeftOff", "IRX\nIRYZ 1\n", -1,
       "IBOUND . . . . . . . . :       -10  *** ERROR INPUT ***"},
      {"IryzFree", "IRX 1\nIRYZ 0\n", -1,
       "IBOUND . . . . . . . . :         0  *** ERROR INPUT ***"},
      {"NegativeRdamp", "IRX 1 -0.5\nIRYZ 1\n", -1,
       "RDAMP. . . . . . . . . : -5.0000E-01  *** ERROR INPUT ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(CMPD05, flex(c.rest)), c.ierr);
    EXPECT_TRUE(printed(c.message));
    if (c.ierr != 0) {
      EXPECT_TRUE(printed("CMPD05"));
    }
  }
}

TEST_F(BodyComponentTest, FlexJointMomentAndAngleOrder) {
  struct Case {
    std::string_view table;
    int ierr;
    std::string_view message;
  };
  const Case cases[] = {
      {"0 0\n10 1\n10 2\n", 0, ""},
      {"0 0\n10 1\n5 2\n", -1, "  Bending moments for specification"},
      {"0 0\n10 2\n20 1\n", -1, "  Deflection angles for specification"},
      {"-1 0\n", -1, "*** ERROR INPUT ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string n = c.table == "-1 0\n" ? "1" : "3";
    EXPECT_EQ(read(CMPD05, flex("IRX " + n + "\nIRYZ 1\n" + std::string(c.table) + "5 0\n")),
              c.ierr);
    if (!c.message.empty()) {
      EXPECT_TRUE(printed(c.message));
    }
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(BodyComponentTest, FluidFlowStoresBeforeItsCheck) {
  ASSERT_EQ(read(CMPD06, "NEW COMPONENT FLUID\n6\n1.0 0.5 -10.0 0.1 2\nNEXT GROUP\n"), 0);
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{6}));
  EXPECT_EQ(ints(I0 + 5), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(reals(R0 + 7), (std::vector<float>{1.0F, 0.5F, -10.0F, 0.1F}));
  EXPECT_TRUE(printed("INLET AT SUPERNODE 2"));

  EXPECT_EQ(read(CMPD06, "NEW COMPONENT FLUID\n6\n1.0 0.5 10.0 0.1 3\nNEXT GROUP\n"), -1);
  EXPECT_EQ(ints(I0 + 5), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(reals(R0 + 7), (std::vector<float>{1.0F, 0.5F, 10.0F, 0.1F}));
  EXPECT_EQ(current_card(), "NEXT GROUP");
}

TEST_F(BodyComponentTest, ExternalWrappingCoveredFraction) {
  struct Case {
    std::string_view fraction;
    int ierr;
  };
  for (const Case& c : {Case{"1.0", 0}, Case{"1.01", -1}, Case{"-0.1", -1}}) {
    SCOPED_TRACE(c.fraction);
    EXPECT_EQ(read(CMPD07, "NEW COMPONENT EXT1\n7\n2.0 0.3 0.1 " + std::string(c.fraction) +
                               "\n1 2 3 4 0.5 0.6\nNEXT GROUP\n"),
              c.ierr);
    EXPECT_EQ(current_card(), "NEXT GROUP");
    // The mass card is stored at once, the coefficients only when accepted.
    EXPECT_EQ(reals(R0 + 1)[3], std::stof(std::string(c.fraction)));
    EXPECT_EQ(reals(R0 + 5), c.ierr == 0 ? (std::vector<float>{1, 2, 3, 4, 0.5F, 0.6F})
                                         : (std::vector<float>{0, 0, 0, 0, 0, 0}));
  }
  ASSERT_EQ(read(CMPD07, "NEW COMPONENT EXT1\n7\n2.0 0.3 0.1 1\n1 2 3 4\nNEXT GROUP\n"), 0);
  EXPECT_TRUE(printed("NO LINEAR DRAG COEFFICIENTS"));
}

TEST_F(BodyComponentTest, UndecodableCardSkipsToTheNextGroup) {
  EXPECT_EQ(read(CMPD06, "NEW COMPONENT FLUID\n1\n1.0 1x 0 0 1\n2.0\nNEXT GROUP\n"), -1);
  EXPECT_TRUE(printed("7010"));
  EXPECT_EQ(current_card(), "NEXT GROUP");
}

}  // namespace
}  // namespace tendra::test::body_connector_components_test
