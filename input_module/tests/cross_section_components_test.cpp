// The CRS2, CRS4, CRS5, CRS6 and CRS0 cross-section readers: the two-axis
// stiffness and hydrodynamic layouts, the CRS5 offset points, the CRS6
// hydrodynamic parameters, and the CRS0 pipe whose section properties are
// checked against the closed forms for a tube.
#include "input_module/cross_section_components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "input_module/tests/component_reader_fixture.h"

namespace tendra::test::cross_section_components_test {
namespace {

// Each test feeds a whole data group as text to a reader and then checks the return code, the
// stored words, the printed lines and the card left as current. The helper below keeps the
// unchanging cards in one place, so a case spells out only the cards under test.
class TwoAxisSectionTest : public ComponentTest {
 protected:
  // The card order matters: component, mass, classification, stiffness, hydrodynamics, tail,
  // capacity. Arguments must bring their own line ends. The classification may be empty when the
  // stiffness text already starts with that card. The tail lies between hydrodynamics and
  // capacity, where CRS5 expects its geometry cards. NEXT GROUP marks where a reader should have
  // stopped.
  static std::string group(std::string_view name, std::string_view classification,
                           std::string_view stiffness,
                           std::string_view hydro = "1 2 3 4 5 6 7 8 0.1 0.2 0.3\n",
                           std::string_view tail = "") {
    return "NEW COMPONENT " + std::string(name) + "\n3 20.0\n10.0 0.2 0.1 0.3\n" +
           std::string(classification) + std::string(stiffness) + std::string(hydro) +
           std::string(tail) + "1.0E6 0.1 0.2\nNEXT GROUP\n";
  }
};

// Both readers get the same cards, so the stored arrays may differ only in the kind code, 2
// against 9.
TEST_F(TwoAxisSectionTest, Crs4IsCrs2WithItsOwnKindCode) {
  // In order: classification, axial stiffness, three curvatures, three moments about y, three
  // about z, and torsion stiffness.
  const std::string cards = "1 3 1 0 2\n1.0E6\n0 0.1 0.2\n0 1 3\n0 2 5\n1.0E4\n";
  ASSERT_EQ(read(CMPD02, group("CRS2", "", cards)), 0);
  // Saved before the second read, which gives I0 a new value; without it the first component could
  // not be compared.
  const int crs2 = I0;
  ASSERT_EQ(read(CMPD09, group("CRS4", "", cards)), 0);
  EXPECT_EQ(ints(crs2), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{9}));
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    // The first component's real arrays are addressed from its saved index, with 10 + k matching
    // R0 + k of the second. The comparison holds only as long as that distance between integer and
    // real arrays does.
    EXPECT_EQ(reals(crs2 + 10 + k), reals(R0 + k));
  }
  EXPECT_EQ(ints(crs2 + 1), ints(I0 + 1));
  // The fifth item of the classification card is not read.
  EXPECT_EQ(ints(I0 + 1), (std::vector<std::int32_t>{1, 3, 1, 0, 0}));
  // The component card gives only the number and 20.0, and the two omitted items are stored as
  // zeros.
  EXPECT_EQ(reals(R0), (std::vector<float>{20, 0, 0}));
  EXPECT_EQ(reals(R0 + 1), (std::vector<float>{10, 0.2F, 0.1F, 0.3F}));
  // Curvatures, moments about y, moments about z.
  EXPECT_EQ(reals(R0 + 3), (std::vector<float>{0, 0.1F, 0.2F, 0, 1, 3, 0, 2, 5}));
  EXPECT_EQ(reals(R0 + 5), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 0.1F, 0.2F, 0.3F}));
  EXPECT_EQ(reals(R0 + 6), (std::vector<float>{1.0E6F, 0.1F, 0.2F}));
  EXPECT_EQ(current_card(), "NEXT GROUP");
}

// The second classification item is the number of curvatures N (1 means constant stiffness) and
// the fourth is the pressure code P. Together they decide how many bending cards are read and how
// many words are stored.
TEST_F(TwoAxisSectionTest, BendingLayouts) {
  struct Case {
    std::string_view classification;
    std::string_view bending;
    std::vector<float> stored;
  };
  // Constant stiffness takes 2 words, or 6 with pressure code 1. A table without pressure takes 3N
  // words, so N = 2 gives 6. With P pressures it takes N + P + 2NP, so N = 2 and P = 2 give 2 + 2
  // + 8 = 12.
  const Case cases[] = {
      {"1 1 1 0\n", "2.0 3.0\n", {2, 3}},
      {"1 1 1 1\n", "2 3 0 4 5 10\n", {2, 3, 0, 4, 5, 10}},
      // IEJ = 2, P = 0: three cards, 6 words.
      {"1 2 1 0 1\n", "0 0.1\n0 1\n0 2\n", {0, 0.1F, 0, 1, 0, 2}},
      // N = 2, P = 2: curvatures, pressures, 4 moments about y, 4 about z.
      {"1 2 1 2\n", "0 0.1\n0 100\n0 1 0 2\n0 3 0 4\n", {0, 0.1F, 0, 100, 0, 1, 0, 2, 0, 3, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classification);
    // The axial card must precede the bending cards and the torsion card must follow them, or a
    // bending value would be read from the wrong card.
    ASSERT_EQ(read(CMPD02,
                   group("CRS2", c.classification, "1.0E6\n" + std::string(c.bending) + "1.0E4\n")),
              0);
    EXPECT_EQ(reals(R0 + 3), c.stored);
  }
}

TEST_F(TwoAxisSectionTest, RefusedClassificationsAndTables) {
  struct Case {
    std::string_view classification;
    std::string_view bending;
    std::string_view message;
  };
  // The first three cases fail on the classification card, so they need no bending cards. In the
  // fourth the second pressure repeats the first, 4 after 4. The fifth differs from an accepted
  // table in its last row, which starts at 1 instead of 0.
  const Case cases[] = {
      {"1 2 0 0\n", "", "*** ERROR IN COMBINATION OF IEJ AND IGT ***"},
      // A pressure table with a constant bending stiffness has no layout.
      {"1 1 1 2\n", "", "PRESSURE DEPENDENCY PARAMETER :         2  *** ERROR INPUT ***"},
      {"1 2 1 1\n", "", "PRESSURE DEPENDENCY PARAMETER :         1  *** ERROR INPUT ***"},
      {"1 1 1 1\n", "2 3 4 4 5 4\n", "POINT NO 2 :"},
      {"1 2 1 0\n", "0 0.1\n0 1\n1 2\n", "*** ERROR INPUT ***, BMOMZ = "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classification);
    EXPECT_EQ(read(CMPD02,
                   group("CRS2", c.classification, "1.0E6\n" + std::string(c.bending) + "1.0E4\n")),
              -1);
    EXPECT_TRUE(printed(c.message));
    EXPECT_TRUE(printed("CMPD02"));
    // A refused group must still be skipped to its end, otherwise its leftover cards would be
    // taken for the start of the next group.
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(TwoAxisSectionTest, Crs5HydrodynamicsAndOffsetPoints) {
  // Eight coefficients: the sixth to eighth are the linear drag.
  ASSERT_EQ(read(CMPD10, group("CRS5", "1 1 1 0\n", "1.0E6\n1 2\n1.0E4\n", "1 2 3 4 5 6 7 8\n",
                               "4 10 6 10\n1 0 0\n2 1 -1\n3 0 -2\n4 -1 -3\n")),
            0);
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{10}));
  // The array has eleven words whatever the number of coefficients given; the three left over here
  // are zero.
  EXPECT_EQ(reals(R0 + 5), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0}));
  // The geometry card asks for 10 subdivisions, but 30 is stored and the change is reported once.
  // The other three items are kept as given.
  EXPECT_EQ(ints(I0 + 6), (std::vector<std::int32_t>{4, 30, 6, 10}));
  // The point numbers serve only as a check on the input: four points leave eight words, the
  // coordinate pairs.
  EXPECT_EQ(reals(R0 + 8), (std::vector<float>{0, 0, 1, -1, 0, -2, -1, -3}));
  EXPECT_EQ(times_printed("GEOMETRIC DESCRIPTION OF CROSS SECTION :"), 2);
  EXPECT_EQ(times_printed("*** DEFAULT CHANGES ***"), 1);
  EXPECT_TRUE(printed("NUMBER OF SUBDIVISIONS,     NSUB  :        30  *** DEFAULT CHANGES ***"));

  struct Case {
    std::string_view name;
    std::string_view geometry;
  };
  // The faults are too few points, a number that skips from 2 to 4, and a second coordinate that
  // stays at -1. The last shows that an equal value is refused as well as a rising one.
  const Case cases[] = {
      {"TwoPoints", "2 30 6 10\n1 0 0\n2 1 -1\n"},
      {"Numbered124", "3 30 6 10\n1 0 0\n2 1 -1\n4 0 -2\n"},
      {"ZbNotFalling", "3 30 6 10\n1 0 0\n2 1 -1\n3 0 -1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        read(CMPD10, group("CRS5", "1 1 1 0\n", "1.0E6\n1 2\n1.0E4\n", "1 2 3 4 5\n", c.geometry)),
        -1);
    EXPECT_TRUE(printed("CMPD10"));
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

// ---- CRS6 ----

class Crs6Test : public ComponentTest {
 protected:
  // The three stiffness cards are fixed and fit the default classification of constant axial,
  // bending and torsion stiffness. Another classification suits only a test that expects refusal
  // before those cards are read. The hydrodynamic text must hold two cards.
  static std::string group(std::string_view mass, std::string_view hydro,
                           std::string_view classification = "1 1 1 0 0\n") {
    return "NEW COMPONENT CRS6\n4 20.0 1.0E-5 2.0E-8\n" + std::string(mass) +
           std::string(classification) + "5.0E8\n2.0E6\n1.0E7\n" + std::string(hydro) +
           "3.0E6 0.2\nNEXT GROUP\n";
  }
};

constexpr std::string_view kTube = "150.0 0.19634954 0.12566371 0.2\n";

TEST_F(Crs6Test, StoredLikeCrs1WithSixHydrodynamicParameters) {
  ASSERT_EQ(read(CMPD11, group(kTube, "0.5 1.2 0.1 1.0\n0.2 0.3\n")), 0);
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{11}));
  EXPECT_EQ(ints(I0 + 1), (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
  EXPECT_EQ(reals(R0), (std::vector<float>{20, 1.0E-5F, 2.0E-8F}));
  const std::vector<float> m = reals(R0 + 1);
  ASSERT_EQ(m.size(), 8U);
  // Tube of diameters 0.5 and 0.4: area and section modulus in closed form.
  const double pi = std::numbers::pi;
  // The card gives only four values, and the reader derives these from the two volumes: 0.25 -
  // 0.16 = 0.09 for the area, and 0.5 and 0.4 to the fourth power for the modulus, where 32 times
  // 0.5 gives the divisor 16.
  EXPECT_NEAR(m[4], pi / 4 * 0.09, 1e-6);
  EXPECT_NEAR(m[5], pi * (0.0625 - 0.0256) / 16.0, 1e-6);
  EXPECT_EQ(m[6], 0.0F);
  EXPECT_EQ(m[7], 0.0F);
  // Six parameters are given on two cards; the last two of the eight words are zero.
  EXPECT_EQ(reals(R0 + 5), (std::vector<float>{0.5F, 1.2F, 0.1F, 1.0F, 0.2F, 0.3F, 0, 0}));
  EXPECT_EQ(reals(R0 + 6), (std::vector<float>{3.0E6F, 0.2F}));
}

TEST_F(Crs6Test, HydrodynamicParameterRanges) {
  struct Case {
    std::string_view hydro;
    int ierr;
  };
  // The first and fourth items may reach 1.0 but not 1.01. The second must not be zero, and a
  // negative third item or a negative last item is refused.
  const Case cases[] = {
      {"1.0 1 0 1.0\n0 0\n", 0}, {"0 0.0 0 0\n0 0\n", -1}, {"1.01 1 0 0\n0 0\n", -1},
      {"0 1 0 1.01\n0 0\n", -1}, {"0 1 -1 0\n0 0\n", -1},  {"0 1 0 0\n0 -1\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hydro);
    EXPECT_EQ(read(CMPD11, group(kTube, c.hydro)), c.ierr);
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

// The bad value is the last on the mass card. The reader still goes on to print the classification
// heading before it gives up, so the axial heading is the first one that must be absent.
TEST_F(Crs6Test, RejectedMassValueStopsAfterTheClassificationCard) {
  EXPECT_EQ(read(CMPD11, group("150.0 0.19634954 0.12566371 -0.2\n", "0.5 1 0 0\n0 0\n")), -1);
  EXPECT_TRUE(printed("STIFFNESS PROPERTIES CLASSIFICATION :"));
  EXPECT_FALSE(printed("AXIAL STIFFNESS :"));
  EXPECT_EQ(current_card(), "NEXT GROUP");
  // A pressure table with a constant bending stiffness is refused here too.
  EXPECT_EQ(read(CMPD11, group(kTube, "0.5 1 0 0\n0 0\n", "1 1 1 2 0\n")), -1);
  EXPECT_TRUE(printed("PRESSURE DEPENDENCY PARAMETER :         2  *** ERROR INPUT ***"));
}

// ---- CRS0 ----

class Crs0Test : public ComponentTest {
 protected:
  // Unlike the other groups there are no stiffness cards, because the reader derives the stiffness
  // from section and material. The line ends are added here except for the points, which must
  // bring their own and may be empty.
  static std::string group(std::string_view component, std::string_view section,
                           std::string_view material, std::string_view points = "") {
    return "NEW COMPONENT CRS0\n" + std::string(component) + "\n" + std::string(section) + "\n" +
           std::string(material) + "\n" + std::string(points) + "1 1 0.1 1\n1.0E6 0.1\n" +
           "NEXT GROUP\n";
  }
};

TEST_F(Crs0Test, TubePropertiesAgainstTheClosedForms) {
  ASSERT_EQ(read(CMPD14, group("5 20 1.0E-5", "0.5 0.02 7.85 0.05 1.03 0.3 0.1", "1 2.1E8 8.1E7")),
            0);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  // The second word is the number of integration points around the circumference, zero for a
  // linear material.
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{14, 0}));
  EXPECT_EQ(ints(I0 + 1), (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
  const double pi = std::numbers::pi;
  const double d = 0.5, t = 0.02, tc = 0.05, di = d - 2 * t;
  const double as = pi / 4 * (d * d - di * di);
  const double ae = pi / 4 * (d + 2 * tc) * (d + 2 * tc);
  const double i4 = pi / 64 * (std::pow(d, 4) - std::pow(di, 4));
  // The mass is steel plus coating: 0.03016 * 7.85 + 0.08639 * 1.03, about 0.3257. The coating
  // enters the external area through the diameter 0.6, but not the radius of gyration, the steel
  // area or the section modulus.
  const double expected[10] = {as * 7.85 + (ae - pi / 4 * d * d) * 1.03,
                               ae,
                               pi / 4 * di * di,
                               std::sqrt(d * d + di * di) / 4,
                               as,
                               i4 / (d / 2),
                               d,
                               t,
                               0.3,
                               0.1};
  const std::vector<float> m = reals(R0 + 1);
  ASSERT_EQ(m.size(), 10U);
  // Adding 1 keeps the tolerance usable for values near zero, while larger values get a relative
  // one, as single precision requires.
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(m[i], expected[i], 2e-6 * (1 + expected[i])) << i;
  EXPECT_NEAR(reals(R0 + 2)[0], 2.1E8 * as, 2e-6 * 2.1E8 * as);
  EXPECT_NEAR(reals(R0 + 3)[0], 2.1E8 * i4, 2e-6 * 2.1E8 * i4);
  // The polar moment of a tube is twice its bending moment of inertia, hence the factor 2.
  EXPECT_NEAR(reals(R0 + 4)[0], 8.1E7 * 2 * i4, 2e-6 * 8.1E7 * 2 * i4);
  // The default hydrodynamic diameter is the coated diameter.
  EXPECT_NEAR(reals(R0 + 5)[7], d + 2 * tc, 1e-6);
  EXPECT_EQ(reals(R0), (std::vector<float>{20, 1.0E-5F, 0}));
}

TEST_F(Crs0Test, DiameterAndThickness) {
  // A negative diameter is the inner one: all quantities use 0.54.
  ASSERT_EQ(read(CMPD14, group("5", "-0.5 0.02 7.85", "1 2.1E8 8.1E7")), 0);
  // The wall is added on both sides: 0.5 + 2 * 0.02 = 0.54. The internal area checked next still
  // follows from 0.5.
  EXPECT_NEAR(reals(R0 + 1)[6], 0.54, 1e-6);
  EXPECT_NEAR(reals(R0 + 1)[2], std::numbers::pi / 4 * 0.25, 1e-6);

  struct Case {
    std::string_view section;
    int ierr;
    float stored;
  };
  // Half the diameter is 0.25. A thickness of 0.251 is cut back to that, while 0.253 is too far
  // beyond it and is refused. The stored value matters only for the accepted case.
  const Case cases[] = {{"0.5 0.251 7.85", 0, 0.25F},
                        {"0.5 0.253 7.85", -1, 0.0F},
                        {"0.5 0.0 7.85", -1, 0.0F},
                        {"0.0 0.02 7.85", -1, 0.0F},
                        {"0.5 0.02 -1", -1, 0.0F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    EXPECT_EQ(read(CMPD14, group("5", c.section, "1 2.1E8 8.1E7")), c.ierr);
    if (c.ierr == 0) {
      EXPECT_EQ(reals(R0 + 1)[7], c.stored);
      EXPECT_TRUE(printed("SET TO HALF DIAMETER"));
    }
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(Crs0Test, ExpansionCoefficientWords) {
  // A material word may replace the coefficient. STEEL and TI23 are known, and ALUM is refused
  // before the section card is echoed.
  ASSERT_EQ(read(CMPD14, group("5 20 STEEL", "0.5 0.02 7.85", "1 2.1E8 8.1E7")), 0);
  EXPECT_EQ(reals(R0)[1], 1.2E-5F);
  ASSERT_EQ(read(CMPD14, group("5 20 TI23", "0.5 0.02 7.85", "1 2.1E8 8.1E7")), 0);
  EXPECT_EQ(reals(R0)[1], 9.0E-6F);
  EXPECT_EQ(read(CMPD14, group("5 20 ALUM", "0.5 0.02 7.85", "1 2.1E8 8.1E7")), -1);
  EXPECT_FALSE(printed("CROSS-SECTION PARAMETERS:"));

  // Thin-wall pressure expansion (1 - 2 nu) D / (4 t E), nu = E / (2 G) - 1.
  ASSERT_EQ(read(CMPD14, group("5 20 0 PIPE", "0.5 0.02 7.85", "1 2.1E11 8.1E10")), 0);
  // With these moduli nu is about 0.296 and beta about 1.21E-11. The tolerance must therefore be
  // relative, since a fixed one would let almost any small value pass.
  const double nu = 2.1E11 / (2 * 8.1E10) - 1;
  const double beta = (1 - 2 * nu) * 0.5 / (4 * 0.02 * 2.1E11);
  EXPECT_NEAR(reals(R0)[2], beta, 1e-5 * beta);
  // With a nonlinear material the wall model accounts for the pressure.
  ASSERT_EQ(read(CMPD14, group("5 20 0 PIPE", "0.5 0.02 7.85", "2 2.1E11 8.1E10 4.0E8 1.0E9")), 0);
  EXPECT_EQ(reals(R0)[2], 0.0F);
  EXPECT_TRUE(printed("Given pressure expansion coefficient is neglected"));
}

TEST_F(Crs0Test, ElasticPlasticMaterial) {
  ASSERT_EQ(read(CMPD14, group("5", "0.5 0.02 7.85", "2 2.0E8 8.0E7 4.0E5 2.0E6 0.5 8")), 0);
  EXPECT_EQ(ints(I0), (std::vector<std::int32_t>{14, 8}));
  // The second item counts the points on the strain-stress curve, here the yield point and the end
  // point, and so fixes the array size at 6 + 2 * 2 = 10 words.
  EXPECT_EQ(ints(I0 + 1), (std::vector<std::int32_t>{1, 2, 1, 0, 1}));
  // E, nu, yield, 0, hardening, 0, then (yield strain, yield) and the
  // plastic line out to ten times the yield strain.
  const float ey = 4.0E5F / 2.0E8F;
  const std::vector<float> b = reals(R0 + 3);
  ASSERT_EQ(b.size(), 10U);
  // The yield strain is 4.0E5 / 2.0E8 = 0.002, so the curve ends at strain 0.02 with stress 4.0E5
  // + 0.018 * 2.0E6 = 436000. The ratio 0.25 comes from the two moduli.
  const float expected[10] = {2.0E8F, 0.25F, 4.0E5F, 0,       0.5F,
                              0,      ey,    4.0E5F, 10 * ey, 4.0E5F + 9 * ey * 2.0E6F};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(b[i], expected[i], 1e-6 * (1 + std::fabs(expected[i])));

  struct Case {
    std::string_view material;
    std::string_view message;
  };
  // The first case sets the plastic slope equal to the elastic modulus, which shows that equality
  // is already refused. The others give a hardening parameter above 1, seven integration points
  // and an unknown material code.
  const Case cases[] = {
      {"2 2.0E8 8.0E7 4.0E5 2.0E8", "has to be smaller then"},
      {"2 2.0E8 8.0E7 4.0E5 2.0E6 1.5", "Hardening parameter"},
      {"2 2.0E8 8.0E7 4.0E5 2.0E6 0.5 7", "No of circumference integration points :         7"},
      {"4 2.0E8 8.0E7", "Illegal material model type:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    EXPECT_EQ(read(CMPD14, group("5", "0.5 0.02 7.85", c.material)), -1);
    EXPECT_TRUE(printed(c.message));
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(Crs0Test, StrainStressCurve) {
  // Yield strain 0.002; the curve softens segment by segment.
  const std::string material = "3 2.0E8 8.0E7 4.0E5 3";
  ASSERT_EQ(
      read(CMPD14, group("5", "0.5 0.02 7.85", material, "0.004 5.0E5\n0.01 5.5E5\n0.02 5.8E5\n")),
      0);
  // The yield point is put ahead of the three given points, which makes four and an array of 6 + 2
  // * 4 = 14 words.
  EXPECT_EQ(ints(I0 + 1)[1], 4);
  const std::vector<float> b = reals(R0 + 3);
  ASSERT_EQ(b.size(), 14U);
  EXPECT_EQ((std::vector<float>(b.begin() + 6, b.end())),
            (std::vector<float>{0.002F, 4.0E5F, 0.004F, 5.0E5F, 0.01F, 5.5E5F, 0.02F, 5.8E5F}));

  struct Case {
    std::string_view name;
    std::string_view given;
    std::string_view points;
    int ierr;
  };
  // Return codes tell the faults apart. In the steeper case the slopes are 5.0E7 and then 1.0E8,
  // which gives -3. A first given strain equal to the yield strain 0.002 gives -2, and too few
  // points or values that do not rise give -1.
  const Case cases[] = {
      {"OnePointGiven", "1", "0.004 5.0E5\n", -1},
      {"SecondSegmentSteeper", "2", "0.004 5.0E5\n0.005 6.0E5\n", -3},
      {"SecondPointAtYield", "2", "0.002 5.0E5\n0.01 6.0E5\n", -2},
      {"StressNotRising", "2", "0.004 5.0E5\n0.01 5.0E5\n", -1},
      {"StrainNotRising", "2", "0.004 5.0E5\n0.003 5.5E5\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(CMPD14, group("5", "0.5 0.02 7.85",
                                 "3 2.0E8 8.0E7 4.0E5 " + std::string(c.given), c.points)),
              c.ierr);
    EXPECT_EQ(current_card(), "NEXT GROUP");
    // Comparing the two truth values also checks that the gradient message stays away for the
    // other codes.
    EXPECT_EQ(printed("ERROR IN GRADIENT (stress/strain)"), c.ierr == -3);
  }

  // 99 given points: the most the curve tables hold.
  std::string points;
  // The logarithm makes the stress rise ever more slowly over equal strain steps, so no segment is
  // steeper than the one before. The first slope, about 6.9E7, is below the elastic modulus.
  for (int k = 1; k <= 99; ++k) {
    points += std::to_string(0.002 + 0.001 * k) + " " +
              std::to_string(4.0E5 + 1.0E5 * std::log1p(k)) + "\n";
  }
  EXPECT_EQ(read(CMPD14, group("5", "0.5 0.02 7.85", "3 2.0E8 8.0E7 4.0E5 99", points)), 0);
  EXPECT_EQ(ints(I0 + 1)[1], 100);
}

TEST_F(Crs0Test, MaterialCodeCarriesOver) {
  ASSERT_EQ(read(CMPD14, group("5", "0.5 0.02 7.85", "2 2.0E8 8.0E7 4.0E5 2.0E6")), 0);
  // The slash leaves the material code unread, so the 2 from the previous group stays in force.
  // The two reads must keep this order.
  ASSERT_EQ(read(CMPD14, group("6", "0.5 0.02 7.85", "/ 2.0E8 8.0E7 4.0E5 2.0E6")), 0);
  EXPECT_EQ(ints(I0 + 1)[4], 1);
  // The number of integration points was not given, so the default of 16 is stored.
  EXPECT_EQ(ints(I0)[1], 16);
}

}  // namespace
}  // namespace tendra::test::cross_section_components_test
