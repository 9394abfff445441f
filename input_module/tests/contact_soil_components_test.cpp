// The CONT, TENS, SOIL, DRAG and TUBU component readers: storage of roller
// and tubular contact with their force-displacement tables, the tensioner
// and drag-chain checks, and the soil keyword cards with the defaults of
// each soil type.
#include "input_module/contact_soil_components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "input_module/tests/component_reader_fixture.h"

namespace tendra::test::contact_soil_components_test {
namespace {

class ContactSoilTest : public ComponentTest {};

TEST_F(ContactSoilTest, RollersWithConstantAndTabulatedStiffness) {
  ASSERT_EQ(read(CMPD12,
                 "NEW COMPONENT CONT\n4\n2\n90 0.5 -0.5 2.0\n1 0.2\n1.0E4 0.3\n"
                 "-45 0 0 0\n3\n-10 -1 0 0 & \n10 1\nNEXT GROUP\n"),
            0);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{12}));
  // Per roller: stiffness parameter and position of its first word.
  EXPECT_EQ(ints(I0 + 7), (std::vector<std::int32_t>{2, 8}));
  EXPECT_EQ(ints(I0 + 8), (std::vector<std::int32_t>{1, 1, 3, 3}));
  const std::vector<float> r = reals(R0 + 9);
  ASSERT_EQ(r.size(), 10U);
  EXPECT_NEAR(r[0], std::numbers::pi / 2, 1e-6);
  EXPECT_NEAR(r[5], -std::numbers::pi / 4, 1e-6);
  EXPECT_EQ((std::vector<float>{r[1], r[2], r[3], r[4]}),
            (std::vector<float>{0.5F, -0.5F, 2, 0.2F}));
  EXPECT_EQ(r[8], 0.0F);
  EXPECT_TRUE(printed("INFINITE LENGTH"));
  // Constant stiffness and radius; then the forces and the displacements.
  EXPECT_EQ(reals(R0 + 10), (std::vector<float>{1.0E4F, 0.3F, -10, 0, 10, -1, 0, 1}));
}

TEST_F(ContactSoilTest, RollerChecks) {
  struct Case {
    std::string_view name;
    std::string_view rollers;
    int ierr;
  };
  const Case cases[] = {
      {"Direction360", "360 0 0 0\n1 0\n1.0E4 0.3\n", 0},
      {"Direction360.5", "360.5 0 0 0\n1 0\n1.0E4 0.3\n", -1},
      {"NegativeLength", "0 0 0 -1\n1 0\n1.0E4 0.3\n", -1},
      {"NegativeRadius", "0 0 0 0\n1 0\n1.0E4 -0.3\n", -1},
      // A table needs at least three points.
      {"TwoPoints", "0 0 0 0\n2 0\n0 0 1 1\n", -1},
      {"Descending", "0 0 0 0\n3 0\n0 0 2 1 1 2\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(CMPD12, "NEW COMPONENT CONT\n4\n1\n" + std::string(c.rollers) + "NEXT GROUP\n"),
              c.ierr);
    EXPECT_EQ(current_card(), "NEXT GROUP");
    // A failed group leaves no stiffness array behind.
    EXPECT_EQ(defined(R0 + 10), c.ierr == 0);
  }
  EXPECT_TRUE(printed("     BOTH CONTACT FORCES AND RELATIVE DISPLACEMENTS"));
}

TEST_F(ContactSoilTest, StiffnessTablesBeyondTheWorkArrayEndTheRun) {
  EXPECT_EQ(read(CMPD12, "NEW COMPONENT CONT\n4\n1\n0 0 0 0\n300000 0\n0 0 1 1\nNEXT GROUP\n"),
            -10);
  EXPECT_TRUE(printed(" *** ERROR *** ALLOCATED ARRAY LIMIT EXCEEDED"));
  EXPECT_TRUE(printed("NUMBER OF READ STIFFNESS DATA, NNIKS =       600000"));
  EXPECT_FALSE(defined(R0 + 10));
  EXPECT_EQ(read(CMPD17,
                 "NEW COMPONENT TUBU\n7\n0.5 INWARDS 300000 0 0 100 0.4 0.3 ON ON\n0 0 1 1\n"
                 "NEXT GROUP\n"),
            -10);
  EXPECT_TRUE(printed("7020"));
}

TEST_F(ContactSoilTest, NoRollersReadsOneCard) {
  ASSERT_EQ(read(CMPD12, "NEW COMPONENT CONT\n4\n0\nNEXT GROUP\n"), 0);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  EXPECT_EQ(ints(I0 + 7), (std::vector<std::int32_t>{0, 0}));
  EXPECT_FALSE(defined(I0 + 8));
}

TEST_F(ContactSoilTest, TensionerChecks) {
  struct Case {
    std::string_view card;
    int ierr;
  };
  const Case cases[] = {
      {"100 200 50 1 0.6", 0},  {"100 200 50 1 -1.4", 0}, {"100 200 50 1", 0},
      {"100 200 50 1 0.4", -1}, {"300 200 50 1 1", -1},   {"100 200 150 1 1", -1},
      {"100 200 50 0 1", -1},   {"100 200 -1 1 1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(read(CMPD13, "NEW COMPONENT TENS\n5\n" + std::string(c.card) + "\nNEXT GROUP\n"),
              c.ierr);
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
  ASSERT_EQ(read(CMPD13, "NEW COMPONENT TENS\n5\n100 200 50 1 0.6\nNEXT GROUP\n"), 0);
  // The direction is stored as given, not rounded.
  EXPECT_EQ(reals(R0 + 11), (std::vector<float>{100, 200, 50, 1, 0.6F}));
}

TEST_F(ContactSoilTest, DragChain) {
  ASSERT_EQ(read(CMPD16, "NEW COMPONENT DRAG\n6\n10.0 2.0\nNEXT GROUP\n"), 0);
  EXPECT_EQ(icmpty, 6);
  EXPECT_EQ(reals(R0 + 1), (std::vector<float>{10.0F, 2.0F, 0.3F, 0.0F, 0.0F}));
  // A rejected value is stored, reported by the dispatcher, and the reader
  // reads on to the next card.
  EXPECT_EQ(read(CMPD16, "NEW COMPONENT DRAG\n6\n0.0 2.0\nNEXT GROUP\n"), -1);
  EXPECT_EQ(reals(R0 + 1)[0], 0.0F);
  EXPECT_FALSE(printed("CMPD16"));
  EXPECT_EQ(current_card(), "NEXT GROUP");
  // The component type number must be given.
  EXPECT_EQ(read(CMPD16, "NEW COMPONENT DRAG\n\n10.0 2.0\nNEXT GROUP\n", 3), -1);
  EXPECT_TRUE(printed("Component type number . . . . . . . . :         0  *** ERROR INPUT ***"));
}

TEST_F(ContactSoilTest, TubularContact) {
  ASSERT_EQ(read(CMPD17,
                 "NEW COMPONENT TUBU\n7\n0.5 INWARDS 2 0.1 0.2 100 0.4 0.3 ON OFF\n"
                 "0 -1 10 1\nNEXT GROUP\n"),
            0);
  EXPECT_EQ(ints(I0 + 9), (std::vector<std::int32_t>{-1, 2, 1, 0}));
  EXPECT_EQ(reals(R0 + 12), (std::vector<float>{0.5F, 0.1F, 0.2F, 100, 0.4F, 0.3F, 0.001F}));
  EXPECT_EQ(reals(R0 + 10), (std::vector<float>{0, 10, -1, 1}));

  ASSERT_EQ(read(CMPD17,
                 "NEW COMPONENT TUBU\n7\n0.5 OUTWARDS 1 0 0 100 0.4 0.3 OFF ON 0.01\n2.0E5\n"
                 "NEXT GROUP\n"),
            0);
  EXPECT_EQ(ints(I0 + 9), (std::vector<std::int32_t>{1, 1, 0, 1}));
  EXPECT_EQ(reals(R0 + 10), (std::vector<float>{2.0E5F, 0}));

  struct Case {
    std::string_view card;
    std::string_view stiffness;
    std::string_view remark;
  };
  const Case cases[] = {
      {"0.5 INWARDS 1 0 0 100 0.3 0.4 ON ON", "1.0E5", "STATIC FRICTION COEFFICIENT"},
      {"0.5 SIDEWAYS 1 0 0 100 0.4 0.3 ON ON", "1.0E5", "CONTACT DIRECTION"},
      {"0.5 INWARDS 1 0 0 100 0.4 0.3 ON MAYBE", "1.0E5", "ROTATIONAL FRICTION"},
      // Marked errors: the stiffness card is still read before the stop.
      {"0.5 INWARDS 1 -1 0 100 0.4 0.3 ON ON", "1.0E5", "SPECIFIED RELATIVE DAMPING"},
      {"0.5 INWARDS 1 0 0 100 0.4 0.3 ON ON", "0.0", "SPRING COMPRESSION STIFFNESS"},
      {"0.5 INWARDS 3 0 0 100 0.4 0.3 ON ON", "0 0 2 1 1 2", " *** NOTE ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(read(CMPD17, "NEW COMPONENT TUBU\n7\n" + std::string(c.card) + "\n" +
                               std::string(c.stiffness) + "\nNEXT GROUP\n"),
              -1);
    EXPECT_TRUE(printed(c.remark));
    EXPECT_TRUE(printed("CMPD17"));
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

// ---- SOIL ----

class SoilTest : public ContactSoilTest {
 protected:
  int soil(std::string_view keys) {
    return read(CMPD15, "NEW COMPONENT SOIL\n9\n" + std::string(keys) + "NEXT GROUP\n");
  }
  float r(int k) { return reals(R0)[static_cast<std::size_t>(k - 1)]; }
  std::int32_t i(int k) { return ints(I0 + 1)[static_cast<std::size_t>(k - 1)]; }
};

TEST_F(SoilTest, SandByDensityWordOrNumbers) {
  ASSERT_EQ(soil("SAND MEDI 99 99\n"), 0);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{15}));
  EXPECT_EQ(i(8), 2);
  EXPECT_EQ((std::vector<float>{r(20), r(14), r(15), r(16)}),
            (std::vector<float>{35, 9.6F, 0.35F, 0.5F}));
  EXPECT_EQ((std::vector<float>{r(1), r(2), r(3), r(5), r(9)}),
            (std::vector<float>{145, 65, 200, 0.6F, 0.6F}));
  EXPECT_EQ(r(21), 3822025.0F);
  EXPECT_EQ(i(14), 1);

  // Numbers read over the loose-sand defaults.
  ASSERT_EQ(soil("SAND 33 8.0\n"), 0);
  EXPECT_EQ((std::vector<float>{r(20), r(14), r(15), r(16)}),
            (std::vector<float>{33, 8.0F, 0.35F, 0.7F}));
}

TEST_F(SoilTest, ClayDefaultsScaledByTheUnitFactors) {
  ASSERT_EQ(read(CMPD15, "NEW COMPONENT SOIL\n9 2.0 10.0\nCLAY STIF\nNEXT GROUP\n"), 0);
  EXPECT_EQ(i(8), 3);
  EXPECT_EQ((std::vector<float>{r(17), r(14), r(16), r(19), r(15)}),
            (std::vector<float>{700, 14.8F, 1.3F, 35, 0.45F}));
  EXPECT_EQ((std::vector<float>{r(1), r(24), r(25), r(21)}),
            (std::vector<float>{290, 20, 30000, 1.69E7F}));
  EXPECT_EQ((std::vector<float>{r(26), r(27), r(28), r(29), r(30), r(31), r(32), r(34)}),
            (std::vector<float>{0.25F, 0.7F, 0.12F, 0.7F, 0.75F, 2.5F, 2.0F, 0.3F}));
  EXPECT_EQ(i(14), 0);
  // A plasticity index below 1 is a fraction.
  ASSERT_EQ(soil("CLAY 10 5 0 0.45 2 0.3\n"), 0);
  EXPECT_FLOAT_EQ(r(19), 30.0F);
}

TEST_F(SoilTest, IntegerWordsAndPrintLocations) {
  ASSERT_EQ(read(CMPD15,
                 "NEW COMPONENT SOIL\n9 1 1 1 4 2 1 2 3 4 5 6 7 8\nCOUL\n"
                 "SOPT 0 1 1 0.002 0.02 0 5 1\nNEXT GROUP\n"),
            0);
  const std::vector<std::int32_t> w = ints(I0 + 1);
  ASSERT_EQ(w.size(), 55U);
  EXPECT_EQ((std::vector<std::int32_t>(w.begin(), w.begin() + 14)),
            (std::vector<std::int32_t>{5, 1, 0, 0, 1, 4, 2, 1, 0, 0, 1, 1, 1, 1}));
  EXPECT_EQ((std::vector<std::int32_t>(w.begin() + 15, w.begin() + 24)),
            (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
  EXPECT_EQ((std::vector<float>{r(22), r(23)}), (std::vector<float>{0.002F, 0.02F}));
}

TEST_F(SoilTest, RadiationDampingAndTrench) {
  ASSERT_EQ(soil("COUL\nSDAM 5 10 1\nTREN 2 2 2\n10 1.5 0.5\n15 2.5 0.7\n"), 0);
  const double c = 0.05 * 10 / std::numbers::pi;
  EXPECT_NEAR(r(13), c, 1e-6);
  EXPECT_NEAR(r(8), c, 1e-6);
  EXPECT_NEAR(r(12), c, 1e-6);
  EXPECT_EQ(i(4), 2);
  // Arc positions s0 + s1 + a (s - s1): 12 and 22.
  const std::vector<float> t = reals(R0);
  EXPECT_EQ((std::vector<float>(t.begin() + 50, t.begin() + 56)),
            (std::vector<float>{12, 1.5F, 0.5F, 22, 2.5F, 0.7F}));

  // The next soil component starts from zero: no damping without SDAM.
  ASSERT_EQ(soil("COUL\n"), 0);
  EXPECT_EQ((std::vector<float>{r(8), r(12), r(13)}), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(i(4), 0);
}

TEST_F(SoilTest, SuctionOfTheBrondelaModel) {
  ASSERT_EQ(soil("BRON SOFT\nSSUC\n"), 0);
  EXPECT_EQ(i(8), 4);
  EXPECT_EQ(i(14), 1);
  EXPECT_EQ(r(35), 1.0F);
  EXPECT_EQ((std::vector<float>{r(36), r(37), r(38), r(39)}),
            (std::vector<float>{6.3E6F, 43200, -1, 0}));
  ASSERT_EQ(soil("BRON SOFT\n"), 0);
  EXPECT_EQ(i(14), 0);
}

TEST_F(SoilTest, RefusedKeyCards) {
  struct Case {
    std::string_view keys;
    std::string_view message;
  };
  const Case cases[] = {
      {"STIM 1\nCOUL\n", "     DATAKEY: STIM"},
      {"COUL\nSAND\n", "     only one time for each soil component entry!"},
      {"", "     at least once for each soil component entry!"},
      {"12 3\n", "     No data key found on line!"},
      {"COUL 1 1 1 -0.1\n", "     Illegal stiffness or friction values"},
      {"COUL\nTREN 201\n", "     Maximum number of trench points exceeded!"},
      {"COUL\nSDAM 1x\n", "     Error in FREAD!"},
      {"SAND GRAV\n", "     Illegal soil density: GRAV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(soil(c.keys), -1);
    EXPECT_TRUE(printed("**** ERROR IN RISSOI ****"));
    EXPECT_TRUE(printed(c.message));
    EXPECT_TRUE(printed("CMPD15"));
  }
  EXPECT_EQ(read(CMPD15, "NEW COMPONENT SOIL\n201\nCOUL\nNEXT GROUP\n"), -1);
  EXPECT_TRUE(printed("     Illegal component type number!"));
}

}  // namespace
}  // namespace tendra::test::contact_soil_components_test
