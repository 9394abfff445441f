// The groups that attach data to the lines of a riser system: contact
// surfaces (19), floater force models (20), stress joints with their
// generated CRS0 components (21), main riser lines (22), pipe-in-pipe (23)
// and winches (24).
#include "input_module/attachment_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "input_module/main_line_groups.h"
#include "input_module/tests/group_reader_fixture.h"

namespace tendra::test::attachment_groups_test {
namespace {

constexpr double kPi = 3.14159265358979;

// Common base of the tests for these groups. The readers remember items from card to card beyond
// the life of a fixture, so both reset hooks run before each test; without them a result could
// depend on the order of the tests.
class AttachmentTest : public GroupReaderTest {
 protected:
  void SetUp() override {
    GroupReaderTest::SetUp();
    attachment_groups_reset();
    main_line_groups_reset();
  }
  // S22 is S + 22, the first real array of the system block. The block ends at S + 31 = 651, below
  // the 700 from which the derived fixtures number their generated arrays.
  static constexpr int S = 620;
  static constexpr int S22 = 642;
};

// ---- Stress joints ----

class StressJointTest : public AttachmentTest {
 protected:
  // Ends the deck with the card that the reader must leave current. The members below are handed
  // over by reference and are not cleared between calls, so a second read in one test continues
  // the numbering of the first.
  int read(std::string_view text) {
    cards(std::string(text) + "NEXT GROUP\n");
    int ierr = 0;
    RISD11(nltyp, idim, next, a606, a607, ncomp, a608, a609, units, iwa(), kUnit, ierr);
    return ierr;
  }
  std::int32_t nltyp = 0;
  std::int32_t ncomp = 0;
  int next = 700;
  // Element 2 is the highest component number in use, which the reader raises as it generates
  // components; the tests set it to steer the numbering.
  std::vector<std::int32_t> idim = {200, 0, 0, 200, 50, 50, 10, 400};
  std::vector<std::int32_t> a606 = std::vector<std::int32_t>(200, 0);
  std::vector<std::int32_t> a607 = std::vector<std::int32_t>(200, 0);
  std::vector<std::int32_t> a608 = std::vector<std::int32_t>(200, 0);
  std::vector<std::int32_t> a609 = std::vector<std::int32_t>(200, 0);
  std::vector<std::string> units = {"S", "M", "T", "KN"};
};

// Follows one joint from the cards to the arrays: each element becomes a component with its own
// integer and real arrays, and a line type is then built that refers to these components.
TEST_F(StressJointTest, ElementsBecomeNumberedCrs0Components) {
  // One conical segment from diameter 0.6 to 0.4, thickness 0.05 at both
  // ends, two elements: midpoints at fractions 1/4 and 3/4.
  ASSERT_EQ(read("STRESS JOINT DATA\n7 1.0 2.0 1 3\n0.6 0.05\n1 0.4 0.05 10.0 2\n"), 0);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  // Numbering starts at 51 although idim[1] was 0, so two elements give 52. Component 51 sits at
  // index 50 of a608 and a609.
  EXPECT_EQ(idim[1], 52);
  EXPECT_EQ(ncomp, 2);
  EXPECT_EQ(nltyp, 1);
  EXPECT_EQ(a608[50], 700);
  EXPECT_EQ(a609[50], 710);
  // A component takes 24 array numbers: integers from 700 and reals from 710, then the next one
  // from 724 and 734.
  EXPECT_EQ(a608[51], 724);
  EXPECT_EQ(a609[51], 734);
  // The diameter falls by 0.2 over the segment: 0.6 - 0.25 x 0.2 = 0.55 and 0.6 - 0.75 x 0.2 =
  // 0.45. The section properties are in the second real array of the component, with diameter and
  // thickness in words 7 and 8.
  for (const auto& [r0, d] : {std::pair{710, 0.55F}, std::pair{734, 0.45F}}) {
    const std::vector<float> sec = reals(r0 + 1);
    ASSERT_EQ(sec.size(), 10U);
    EXPECT_NEAR(sec[6], d, 1e-6);
    EXPECT_NEAR(sec[7], 0.05F, 1e-6);
  }
  EXPECT_EQ(ints(700), (std::vector<std::int32_t>{14, 0}));
  // Two components of 24 arrays put the line type at 700 + 48 = 748. It takes 12 arrays, two real
  // and ten integer ones, which leaves the next free number at 760.
  EXPECT_EQ(ints(701), (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
  // The line type: T = 748, one segment per element.
  EXPECT_EQ(a607[6], 748);
  EXPECT_EQ(a606[6], 750);
  EXPECT_EQ(next, 760);
  // The segment length 10.0 is shared equally by its two elements, 5.0 each.
  EXPECT_EQ(reals(748), (std::vector<float>{5.0F, 5.0F}));
  EXPECT_EQ(reals(749), (std::vector<float>{5.0F, 5.0F}));
  // Contents of arrays T + 2 to T + 11. The first holds the segment count 2 and the fourth the
  // component numbers 51 and 52, which ties the line type to the generated components.
  const std::vector<std::vector<std::int32_t>> want = {{2},    {0},    {3},    {51, 52}, {0, 0},
                                                       {0, 0}, {1, 1}, {3, 3}, {5, 5},   {0, 0}};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(ints(750 + k), want[static_cast<std::size_t>(k)]) << k + 2;
  EXPECT_TRUE(printed("       1        2     7        2        1"));

  // The next stress joint of the run goes on from 53; absent items keep the
  // previous values, an absent THSJ2 the last element's thickness.
  ASSERT_EQ(read("STRESS JOINT DATA\n8\n0.5 0.05\n1 0.5 / 4.0 1\n"), 0);
  EXPECT_EQ(idim[1], 53);
  // The new component starts at the 760 left by the first joint. Its section array is 760 + 10 + 1
  // = 771, where the thickness skipped by the slash must appear as 0.05.
  EXPECT_EQ(a608[52], 760);
  EXPECT_NEAR(reals(771).at(7), 0.05F, 1e-6);
  EXPECT_EQ(nltyp, 2);
}

// Calls MKCRS0 directly, with integer arrays from 700 and real arrays from 710, and recomputes the
// tube in double precision from textbook formulas.
TEST_F(StressJointTest, Crs0OfATubeAgainstTheClosedForms) {
  const double d = 0.5;
  const double t = 0.025;
  const double e = 2.1E8;
  const double rho = 7.85;
  int ierr = 0;
  MKCRS0(static_cast<float>(d), static_cast<float>(t), static_cast<float>(e),
         static_cast<float>(rho), 1.2F, 1.0F, 700, 710, iwa(), kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // Inner diameter 0.5 - 2 x 0.025 = 0.45, so the steel area is about 0.0373 and the second moment
  // of area about 0.001055.
  const double di = d - 2 * t;
  const double area = kPi / 4 * (d * d - di * di);
  const double inertia = kPi / 64 * (std::pow(d, 4) - std::pow(di, 4));
  const double polar = 2 * inertia;
  const std::vector<float> sec = reals(711);
  // In order: mass per length, outer and inner circle areas, radius of gyration, steel area,
  // section modulus, diameter and thickness. The root term is the closed form of sqrt(inertia /
  // area), here about 0.168.
  const double want[] = {rho * area,
                         kPi * d * d / 4,
                         kPi * di * di / 4,
                         std::sqrt(d * d + di * di) / 4,
                         area,
                         inertia / (d / 2),
                         d,
                         t,
                         0.0,
                         0.0};
  ASSERT_EQ(sec.size(), 10U);
  // The tolerance is relative above 1 and absolute below it, since a relative bound on the two
  // zero entries would be zero.
  for (std::size_t k = 0; k < 10; ++k)
    EXPECT_NEAR(sec[k], want[k], 1e-6 * std::max(1.0, want[k])) << k + 1;
  EXPECT_NEAR(reals(712).at(0), e * area, 1e-6 * e * area);
  EXPECT_NEAR(reals(713).at(0), e * inertia, 1e-6 * e * inertia);
  // Shear modulus E / 2.6: torsion stiffness = bending stiffness x 2 / 2.6.
  EXPECT_NEAR(reals(714).at(0), e / 2.6 * polar, 1e-6 * e * polar);
  // Compares the two stored stiffnesses with each other. Polar is twice inertia for a circular
  // section, so E cancels and the factor 2 / 2.6 remains.
  EXPECT_NEAR(reals(714).at(0), reals(713).at(0) * 2.0 / 2.6, 1e-5 * reals(714).at(0));
  EXPECT_EQ(reals(710), (std::vector<float>{20.0F, 0.0F, 0.0F}));
  const std::vector<float> hydro = reals(715);
  ASSERT_EQ(hydro.size(), 8U);
  // The coefficients 1.2 and 1.0 from the call land in words 2 and 4, and word 8 repeats the outer
  // diameter.
  EXPECT_EQ(hydro[1], 1.2F);
  EXPECT_EQ(hydro[3], 1.0F);
  EXPECT_EQ(hydro[6], 2.0F);
  EXPECT_NEAR(hydro[7], d, 1e-6);
  EXPECT_EQ(reals(716), (std::vector<float>{0.0F, 0.0F}));
}

// Each case breaks one rule of the deck. The component count tells how far the reader got: errors
// on the early cards leave 0, while those found after the last segment card leave the elements
// already generated, for example 2 + 1 = 3 for the two-segment case.
TEST_F(StressJointTest, Refusals) {
  struct Case {
    std::string_view text;
    int ierr;
    std::string_view message;
    std::int32_t comps;  // components generated
  };
  const Case cases[] = {
      {"7 1.0 2.0 11\n", -1, " ** ERROR, TOO LARGE NUMBER", 0},
      {"7 1.0 2.0 0\n", -1, " ** ERROR, LESS THEN ONE", 0},
      {"0 1.0 2.0 1\n", -1, " ** ERROR, LESS THEN ONE", 0},
      {"7 1.0 2.0 1 201\n", -1, "*** ERROR, TOO LARGE NUMBER", 0},
      {"7 1.0 2.0 1\n0.6 0.05\n1 0.4 0.05 10.0 0\n", -1, " ** ERROR, LESS THEN ONE", 0},
      // Failing after the last segment card, the elements generated.
      {"7 1.0 2.0 2\n0.6 0.05\n1 0.5 0.05 0.0 2\n2 0.4 0.05 5.0 1\n", -1,
       "*** ERROR INPUT *** SJSL =< 0.", 3},
      {"7 1.0 2.0 1\n0.6 0.35\n1 0.4 0.05 10.0 2\n", -1, " ** ERROR, THICK G TH DIAMETER", 2},
      // A negative coefficient: MKCRS0 skips to the next identifier.
      {"7 -1.0 2.0 1\n0.6 0.05\n1 0.4 0.05 10.0 2\n", -1, "*** ERROR INPUT ***", 0},
  };
  // The counters go back to 0 for each case, but `next` is left running; no expectation here
  // depends on array numbers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WorkArrayReset();
    attachment_groups_reset();
    idim[1] = 0;
    ncomp = 0;
    nltyp = 0;
    EXPECT_EQ(read("STRESS JOINT DATA\n" + std::string(c.text)), c.ierr);
    EXPECT_TRUE(printed(c.message));
    EXPECT_EQ(ncomp, c.comps);
    EXPECT_EQ(nltyp, 0) << "a refused stress joint is not counted";
    // The line type entry must stay empty, so that no line can refer to a refused joint even where
    // its components exist.
    EXPECT_EQ(a607[6], 0);
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(StressJointTest, TooManyComponentsStopTheRun) {
  // The component tables have 200 entries. The first element takes number 200 and the second would
  // need 201, so the run stops with -10 and one component counted.
  idim[1] = 199;
  EXPECT_EQ(read("STRESS JOINT DATA\n7 1.0 2.0 1\n0.6 0.05\n1 0.4 0.05 10.0 2\n"), -10);
  EXPECT_TRUE(printed("    Attempt to generate too many cross-sections"));
  EXPECT_EQ(ncomp, 1);
}

// Material may be omitted when the units are S, M, T, KN in either case. The values in the KG and
// N row are the same steel: 2.1E11 N is 2.1E8 KN and 7850 KG is 7.85 T.
TEST_F(StressJointTest, OmittedMaterialUnderOtherUnits) {
  struct Case {
    std::vector<std::string> units;
    std::string_view card;
    int ierr;
    std::string_view message;
  };
  const Case cases[] = {
      {{"S", "M", "T", "KN"}, "1 0.4 0.05 10.0 1", 0, ""},
      {{"s", "m", "t", "kn"}, "1 0.4 0.05 10.0 1", 0, ""},
      {{"S", "M", "KG", "N"}, "1 0.4 0.05 10.0 1 2.1E11 7850.0", 0, ""},
      {{"S", "M", "KG", "KN"}, "1 0.4 0.05 10.0 1 2.1E8", -1, "RHO NOT GIVEN"},
      {{"S", "M", "T", "N"}, "1 0.4 0.05 10.0 1 / 7.85", -1, "EMOD NOT GIVEN"},
      // Group 2 not read: S, M, KG, KN are in force.
      {{"", "", "", ""}, "1 0.4 0.05 10.0 1", -1, "RHO NOT GIVEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    // The remembered items are not reset here. The fourth case thus also shows that the density
    // 7850.0 of the third is not reused when the item is omitted.
    WorkArrayReset();
    units = c.units;
    idim[1] = 0;
    EXPECT_EQ(read("STRESS JOINT DATA\n7 1.0 2.0 1\n0.6 0.05\n" + std::string(c.card) + "\n"),
              c.ierr);
    if (!c.message.empty()) {
      EXPECT_TRUE(printed(c.message));
    }
  }
}

// ---- Contact surfaces and floaters ----

TEST_F(AttachmentTest, ContactSurfaceRecordsTakeTheirExactSize) {
  std::int32_t w4 = 0, w5 = 0, w6 = 0;
  int ierr = 0;
  cards(
      "ELASTIC CONTACT SURFACE\n2\n"
      "1 1\n1 3 1 2 1\n3 1 1 0 0\n"
      "2 1\n1 4 2 1 0 2\n2 4 2 1 0 0 3\n4 2 5 0 0\n"
      "NEXT GROUP\n");
  RISD09(w4, w5, w6, S, iwa(), kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  // The counts are surfaces, records of the first kind and records of the second kind over all
  // surfaces: 2, then 1 + 2 = 3 and 1 + 1 = 2.
  EXPECT_EQ((std::vector<std::int32_t>{w4, w5, w6}), (std::vector<std::int32_t>{2, 3, 2}));
  // Four words per surface: a record count and start word in S+11, then the same for S+12. Surface
  // 2 has two records from word 7, after the six words of the first record, and one record from
  // word 6, after the first five.
  EXPECT_EQ(ints(S + 10), (std::vector<std::int32_t>{1, 1, 1, 1, 2, 7, 1, 6}));
  // Six words per record. The leading sequence number of the card is not stored and omitted
  // trailing items are 0, so 1 3 1 2 1 becomes 3 1 2 1 0 0.
  EXPECT_EQ(ints(S + 11),
            (std::vector<std::int32_t>{3, 1, 2, 1, 0, 0, 4, 2, 1, 0, 2, 0, 4, 2, 1, 0, 0, 3}));
  EXPECT_EQ(ints(S + 12), (std::vector<std::int32_t>{3, 1, 1, 0, 0, 4, 2, 5, 0, 0}));
  EXPECT_TRUE(printed("LAST SEGMENT"));

  struct Case {
    std::string_view cards;
    std::string_view message;
  };
  // In order: elements 5 to 3 within one segment, segments 2 to 1, sequence number 3 where 2 is
  // due, and a fourth item of 3 where the accepted cards have 1 or 2.
  const Case cases[] = {
      {"1 1\n1 3 1 2 1\n2 1 5 1 3\n", " ERROR: elements specified in descending order"},
      {"1 1\n1 3 1 2 1\n2 2 1 1 0\n", " ERROR: segments specified in descending order"},
      {"2 1\n1 3 1 2 1\n3 3 1 2 1\n", "** ERROR INPUT **"},
      {"1 1\n1 3 1 3 1\n", "** ERROR INPUT **"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    WorkArrayReset();
    cards("ELASTIC CONTACT SURFACE\n1\n" + std::string(c.cards) + "NEXT GROUP\n");
    RISD09(w4, w5, w6, S, iwa(), kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(printed(c.message));
  }
  // No surfaces: no arrays.
  WorkArrayReset();
  cards("ELASTIC CONTACT SURFACE\n0\nNEXT GROUP\n");
  RISD09(w4, w5, w6, S, iwa(), kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(defined(S + 10));
  EXPECT_FALSE(defined(S + 11));
}

TEST_F(AttachmentTest, FloaterRotationsInRadians) {
  struct Case {
    std::string_view card;
    int ierr;
  };
  // The limits themselves are refused: 90.0 and -90.0 for the first two rotations and 360.0 for
  // the third, while -89.9 and 359.0 pass.
  const Case cases[] = {
      {"1 1 1 2 -89.9 10.0 359.0", 0}, {"1 1 1 2 90.0", -2}, {"1 1 1 2 0.0 -90.0", -2},
      {"1 1 1 2 0.0 0.0 360.0", -2},   {"1 1 1 3", -2},      {"1 0 1 1", -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    WorkArrayReset();
    attachment_groups_reset();
    cards("FLOATER FORCE MODEL\n1\nBUOY1\n" + std::string(c.card) + "\nNEXT GROUP\n");
    std::int32_t nfloat = 0;
    int ierr = 0;
    RISD10(nfloat, S, S22, iwa(), kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    if (c.ierr == 0) {
      const std::vector<float> r = reals(S22 + 5);
      EXPECT_NEAR(r.at(0), -1.5690, 1e-4);
      EXPECT_NEAR(r.at(1), 10.0 * kPi / 180.0, 1e-6);
      EXPECT_NEAR(r.at(2), 359.0 * kPi / 180.0, 1e-5);
      // The identifier is packed four characters to a word and padded with blanks, so BUOY1 fills
      // two words.
      EXPECT_EQ(ints(S + 15), (std::vector<std::int32_t>{pack4("BUOY"), pack4("1   "), 0, 0}));
      EXPECT_EQ(ints(S + 16), (std::vector<std::int32_t>{1, 1, 1, 2}));
    }
  }
}

// ---- Main riser lines, pipe-in-pipe, winches ----

TEST_F(AttachmentTest, MainRiserLineRefusals) {
  std::vector<std::int32_t> s20(1010, 0);
  std::vector<float> s30(20, 0.0F);
  std::int32_t nmrl = 0;
  int ierr = 0;
  cards("MAIN RISER LINE\n3 4 5 4\n1.0\nNEXT GROUP\n");
  RISD12(s20, s30, 5, 200, nmrl, kUnit, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_TRUE(printed("    Line number     4 is specified more than once"));
  // The table must remain untouched after a refusal; the loop below then expects the count to
  // start at 1.
  EXPECT_EQ(s20[0], 0);

  // The first item is the number of the main riser line and the rest are its lines, so 1 1 2
  // repeats nothing. Five is the limit passed to RISD12, and the sixth specification is refused
  // with -2.
  for (int k = 1; k <= 5; ++k) {
    cards("MAIN RISER LINE\n" + std::to_string(k) + " 1 2\n0.0\nNEXT GROUP\n");
    RISD12(s20, s30, 5, 200, nmrl, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(nmrl, k);
    EXPECT_TRUE(printed("NO FLUID"));
  }
  cards("MAIN RISER LINE\n6 1\n0.0\nNEXT GROUP\n");
  RISD12(s20, s30, 5, 200, nmrl, kUnit, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_TRUE(printed("    Too many Main Riser Lines defined for this riser"));
}

// Fixture for RISD13. The count and the next array number persist between reads, so specifications
// accumulate as they do within a run.
class PipeInPipeTest : public AttachmentTest {
 protected:
  int read(std::string_view text) {
    cards("PIPE IN PIPE\n" + std::string(text) + "NEXT GROUP\n");
    int ierr = 0;
    RISD13(npip, 400, next, a617, a618, a619, iwa(), kUnit, ierr);
    return ierr;
  }
  std::int32_t npip = 0;
  int next = 700;
  std::vector<std::int32_t> a617 = std::vector<std::int32_t>(800, 0);
  std::vector<std::int32_t> a618 = std::vector<std::int32_t>(400, 0);
  std::vector<std::int32_t> a619 = std::vector<std::int32_t>(400, 0);
};

TEST_F(PipeInPipeTest, SpecificationsAndTheirChecks) {
  ASSERT_EQ(read("PIP1\nLINE 3\nMRL 2\nOUTER 1 0.1 2.0 100.0 0.5 0.3 ON OFF\n5.0E3\n"), 0);
  EXPECT_EQ(npip, 1);
  // Each specification takes three consecutive arrays: identifier, integers and reals. The second
  // one therefore has its integers in 704 and its reals in 705.
  EXPECT_EQ(a617[0], 700);
  EXPECT_EQ(a618[0], 701);
  EXPECT_EQ(a619[0], 702);
  EXPECT_EQ(ints(700), (std::vector<std::int32_t>{pack4("PIP1"), pack4("    ")}));
  // LINE is stored as 1 and MRL as 2, INNER as 1 and OUTER as 2, ON as 1 and OFF as 0. The first
  // two groups of four words describe the two pipes.
  EXPECT_EQ(ints(701), (std::vector<std::int32_t>{1, 3, 0, 0, 2, 2, 0, 0, 2, 1, 1, 0}));
  // The omitted last item of the OUTER card appears as 0.001. The single stiffness 5.0E3 is
  // followed by a 0.0 to fill its pair.
  EXPECT_EQ(reals(702), (std::vector<float>{0.1F, 2.0F, 100.0F, 0.5F, 0.3F, 0.001F, 5.0E3F, 0.0F}));

  ASSERT_EQ(read("PIP2\nLINE 3 2 4\nLINE 5\nINNER 3 0.1 2.0 100.0 0.5 0.3 OFF ON 0.01\n"
                 "0.0 0.0 10.0 0.1 20.0 0.2\n"),
            0);
  EXPECT_EQ(ints(704), (std::vector<std::int32_t>{1, 3, 2, 4, 1, 5, 0, 0, 1, 3, 0, 1}));
  // Six fixed values and three pairs make 6 + 2 x 3 = 12 words, against 6 + 2 = 8 for the single
  // stiffness above.
  EXPECT_EQ(reals(705).size(), 12U);

  struct Case {
    std::string_view text;
    std::string_view message;
  };
  // The ranges 2 to 0 and 4 to 2 are refused, as is a table whose first coordinate repeats 10.0.
  // The OUTER card with 0.3 0.5 fails on the order of these two values, which pass as 0.5 0.3.
  const Case cases[] = {
      {"P\nLINE 3 2 0\n", " ** ERROR"},
      {"P\nLINE 3 4 2\n", " ** ERROR"},
      {"P\nLINE 0\n", " ** ERROR, LESS THEN ZERO"},
      {"P\nPIPE 3\n", "** ERROR"},
      {"P\nLINE 3\nLINE 4\nOUTER 3 0.1 2.0 100.0 0.5 0.3 ON OFF\n0.0 0.0 10.0 0.1 10.0 0.2\n",
       "** ERROR"},
      {"P\nLINE 3\nLINE 4\nOUTER 1 0.1 2.0 100.0 0.3 0.5 ON OFF\n", " ** ERROR"},
      {"P\nLINE 3\nLINE 4\nMIDDLE 1 0.1 2.0 100.0 0.5 0.3 ON OFF\n", " ** ERROR"},
      {"P\nLINE 3\nLINE 4\nOUTER 1 0.1 2.0 100.0 0.5 0.3 YES OFF\n", "** ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read(c.text), -1);
    EXPECT_TRUE(printed(c.message));
    EXPECT_EQ(npip, 2) << "a refused specification is not counted";
  }
}

TEST_F(AttachmentTest, Winches) {
  const std::string ok = "WINCH1\n2 1 0.5 2\n10.0 0.0 -50.0 90.0 45.0\n";
  struct Case {
    std::string text;
    int ierr;
  };
  const Case cases[] = {
      {ok + "FLOATER BUOY1\n0.5 10.0 1 1.2 -7 3\n", 0},
      {ok + "VESSEL 2\n0.5 10.0 0 1.2 1 0\n", 0},
      {"WINCH1\n2 1 1.5 2\n10.0 0.0 -50.0 90.0 45.0\nFIXED\n0.5 10.0 1 1.2 1 0\n", -1},
      {"WINCH1\n2 1 0.5 3\n10.0 0.0 -50.0 90.0 45.0\nFIXED\n0.5 10.0 1 1.2 1 0\n", -1},
      {"WINCH1\n0 1 1.5 2\n10.0 0.0 -50.0 90.0 45.0\nFIXED\n0.5 10.0 1 1.2 1 0\n", -2},
      {ok + "ANCHOR\n0.5 10.0 1 1.2 1 0\n", -1},
      {ok + "FIXED\n0.5 10.0 1 1.2 0 0\n", -1},
      {ok + "FIXED\n0.0 10.0 1 1.2 1 0\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WorkArrayReset();
    main_line_groups_reset();
    cards("WINCH SPECIFICATION\n1\n" + c.text + "NEXT GROUP\n");
    std::int32_t n = 0;
    int ierr = 0;
    RISD14(n, S, S22, iwa(), kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    // Refused or not, the reader must leave the next group identifier current, otherwise the
    // following group would be read from the wrong card.
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
  // The first case: side -7 stored as -1, the flag 3 as 1, the floater
  // identifier in words 11 and 12, angles in radians.
  WorkArrayReset();
  // Read again because the later cases have replaced the arrays of the first.
  cards("WINCH SPECIFICATION\n1\n" + cases[0].text + "NEXT GROUP\n");
  std::int32_t n = 0;
  int ierr = 0;
  RISD14(n, S, S22, iwa(), kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ints(S + 21), (std::vector<std::int32_t>{pack4("WINC"), pack4("H1  "), 2, 1, 2, 1, 2, 0,
                                                     -1, 1, pack4("BUOY"), pack4("1   "), 0, 0}));
  const std::vector<float> r = reals(S22 + 9);
  ASSERT_EQ(r.size(), 9U);
  EXPECT_EQ(r[0], 0.5F);
  EXPECT_NEAR(r[4], kPi / 2, 1e-6);
  EXPECT_NEAR(r[5], kPi / 4, 1e-6);
  EXPECT_EQ(r[8], 1.2F);
}

}  // namespace
}  // namespace tendra::test::attachment_groups_test
