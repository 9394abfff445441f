// The organisation of the dynamic input in one process: the data-group
// table, the section test that rejects a group of another analysis type and
// passes over its cards, and the defaults of groups left out.
#include "dynamic_module/input/dynamic_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "coupling/hla_setup.h"
#include "dynamic_module/drivers/analysis_drivers.h"
#include "dynamic_module/tests/dynamic_input_fixture.h"

namespace tendra::test::dynamic_input_test {
namespace {

using InputOrganisation = DynamicInputTest;

// The comparisons are exact, so trailing blanks count: an identifier is three words of four
// characters, and the section and status texts are padded to ten.
TEST(DynamicGroupTable, KeywordsSectionsAndStatusesAsARunStarts) {
  const IdTable table = DYN_DATA_GROUPS();
  ASSERT_EQ(table.size(), 41U);
  // The table is indexed from 0 while groups are numbered from 1, so entry 14 is group 15 and
  // entry 40, the END card, is group 41.
  EXPECT_EQ(table[14], "LFMOSPECYAW ");
  EXPECT_EQ(table[37], "HLA COMMSPEC");
  EXPECT_EQ(table[40], "END         ");
  const std::vector<DynamicGroupClass> c = dynamic_group_classes();
  // A sample of the 41 groups by their 1-based number: row {11, D, ILLEGAL} is checked against
  // c[10].
  struct Row {
    int group;
    const char* sections;
    const char* status;
  };
  const Row rows[] = {
      {1, "A         ", "MANDATORY "},  {2, "A         ", "DEFAULT   "},
      {3, "B         ", "MANDATORY "},  {6, "C         ", "OPTIONAL  "},
      {8, "C         ", "MANDATORY "},  {9, "D         ", "MANDATORY "},
      {11, "D         ", "ILLEGAL   "}, {12, "D         ", "DEFAULT   "},
      {16, "D         ", "DEFAULT   "}, {17, "E         ", "DEFAULT   "},
      {23, "A         ", "ILLEGAL   "}, {24, "A         ", "ILLEGAL   "},
      {27, "A         ", "DEFAULT   "}, {28, "E         ", "DEFAULT   "},
      {29, "F         ", "ILLEGAL   "}, {37, "E         ", "OPTIONAL  "},
      {38, "D         ", "OPTIONAL  "}, {40, "E         ", "OPTIONAL  "},
      {41, "ABCDEF    ", "MANDATORY "},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(c[static_cast<std::size_t>(r.group - 1)].sections, r.sections) << r.group;
    EXPECT_EQ(c[static_cast<std::size_t>(r.group - 1)].status, r.status) << r.group;
  }
}

TEST_F(InputOrganisation, AGroupOfAnotherSectionIsRejectedAndItsCardsPassedOver) {
  // The data card of the rejected group begins with letters: it is no
  // identifier, so the next current card is the next keyword's.
  input("IRRERESPANAL\nNEW NEW NONE 1 2\n' comment\nREGULAR WAVE ANALYSIS\n5 80 1 1\n");
  // input() only makes the first card current and decodes nothing, so the identifier is handed
  // over here; the error message prints these words.
  IdWords words = {"IRRE", "RESP", "ANAL"};
  int ierr = 0;
  SECTES(2, "D         ", "ACE   ", words, ierr, kDynamicPrintUnit);
  EXPECT_EQ(ierr, 1);
  // Both the data card and the comment card after it have been passed over, and the next
  // identifier is current but not yet consumed.
  EXPECT_EQ(current_card(21), "REGULAR WAVE ANALYSIS");
  EXPECT_TRUE(printed_line("   *** ERROR INPUT ***"));
  EXPECT_TRUE(printed_line("   DATA GROUP IDENTIFIER : IRRE  RESP  ANAL  "));
  // printed_line compares whole lines, so the blanks that fill up the section title belong to the
  // expected text.
  EXPECT_TRUE(
      printed_line("   IS NOT LEGAL FOR DATA GROUP SECTION :TIME DOMAIN , REGULAR WAVES"
                   "               "));
  EXPECT_TRUE(printed_line("   SUBSEQUENT DATA CARDS FOR THIS GROUP IS SKIPPED"));
  EXPECT_TRUE(printed_line("   *** AT OR NEAR LABEL  700, IERR =    1   ***"));
}

// One shared letter is enough: ABCDEF passes against ACE. Shared blanks do not count, as "A C"
// against "E" is rejected although both texts contain blanks.
TEST_F(InputOrganisation, AGroupIsLegalWhenAnyOfItsSectionsIs) {
  struct Case {
    int ianal;
    const char* sections;
    const char* legal;
    int status;
  };
  const Case cases[] = {
      {1, "B         ", "AB    ", 0}, {1, "C         ", "AB    ", 1},
      {2, "ABCDEF    ", "ACE   ", 0}, {3, "E         ", "A     ", 1},
      {3, "F         ", "ADE   ", 1}, {2, "A C       ", "E     ", 1},
  };
  for (const Case& c : cases) {
    // A rejection moves the reader on to the next identifier, so each case starts on new input,
    // with END as the card where the skipping stops.
    input("GROUP\nEND\n");
    IdWords words = {"GROU", "P", ""};
    // Neither expected status is -5, so a 0 afterwards shows that SECTES set the status itself.
    int ierr = -5;
    SECTES(c.ianal, c.sections, c.legal, words, ierr, kDynamicPrintUnit);
    EXPECT_EQ(ierr, c.status) << c.sections << " in " << c.legal;
  }
  // The capture keeps the output of all the cases; this line comes from the second, the only
  // rejected one with analysis type 1.
  EXPECT_TRUE(
      printed_line("   IS NOT LEGAL FOR DATA GROUP SECTION :EIGENVALUE ANALYSIS"
                   "                       "));
}

TEST_F(InputOrganisation, DefaultsAreStoredOnlyForDefaultGroupsNotGiven) {
  std::vector<std::int32_t> ints(100'000, 0);
  std::vector<float> reals(100'000, 0.0F);
  std::vector<std::int32_t> igrp(41, 0);
  std::vector<std::int32_t> rgrp(41, 0);
  std::vector<std::int32_t> given(41, 0);
  std::vector<DynamicGroupClass> classes = dynamic_group_classes();
  // A regular-wave run whose C2, E1, E2 and E9 were given: only A6 is left.
  for (const int g : {kDynControl, kDynRegularLoad, kDynTimeDomain, kDynNonlinear, kDynEnvelope}) {
    given[static_cast<std::size_t>(g - 1)] = 1;
  }
  // Both are 1-based positions of the next free word. The static load defaults take no integers
  // and three reals, words 12 to 14, so iprea moves from 12 to 15 and ipint stays at 40.
  int ipint = 40;
  int iprea = 12;
  int ierr = 0;
  input("END\n");
  DEFGRP(ints, reals, ipint, iprea, igrp, rgrp, 2, given, classes, 41, kDynamicPrintUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // A group filled from defaults is marked as given, and its start positions are recorded even
  // where it stored nothing, as with the integers here.
  EXPECT_EQ(given[kDynStaticLoad - 1], 1);
  EXPECT_EQ(igrp[kDynStaticLoad - 1], 40);
  EXPECT_EQ(rgrp[kDynStaticLoad - 1], 12);
  EXPECT_EQ(ipint, 40);
  EXPECT_EQ(iprea, 15);
  EXPECT_EQ(reals[11], 1.0F);
  EXPECT_EQ(reals[13], 1.0F);
  // Storing defaults must not consume input: the card that was current before the call still is.
  EXPECT_EQ(current_card(3), "END");

  // An eigenvalue analysis takes no defaults at all.
  std::vector<std::int32_t> none(41, 0);
  // No group is marked as given this time, so unchanged positions and flags show that the analysis
  // type alone holds the defaults back.
  ipint = 4;
  iprea = 1;
  DEFGRP(ints, reals, ipint, iprea, igrp, rgrp, 1, none, classes, 41, kDynamicPrintUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(none, std::vector<std::int32_t>(41, 0));
  EXPECT_EQ(ipint, 4);
  EXPECT_EQ(iprea, 1);
}

// The fixture opens an empty array database and this test adds no arrays to it, so the set-ups
// find no line system and must return -1.
TEST_F(InputOrganisation, CouplingSetUpsRefuseAWorkArrayWithoutTheLineSystem) {
  std::vector<std::int32_t> key(10, 0);
  std::vector<std::int32_t> table(20, 0);
  std::vector<std::string> ids(20, std::string(6, ' '));
  struct Case {
    const char* name;
    std::function<void(int&)> call;
  };
  // The lambdas give two routines with different parameters one signature. They capture the test's
  // locals by reference and so must be called within this test.
  const std::vector<Case> cases = {
      {"INIHLA", [&](int& e) { INIHLA(iwa(), ids, key, 1, kDynamicPrintUnit, e); }},
      {"INIVIS", [&](int& e) { INIVIS(iwa(), ids, ids, 3, 2, 0.0, key, 1, kDynamicPrintUnit, e); }},
  };
  for (const Case& c : cases) {
    int ierr = 0;
    c.call(ierr);
    EXPECT_EQ(ierr, -1) << c.name;
    // The name is part of the expected line, so output captured from the first routine cannot
    // satisfy the check for the second.
    EXPECT_TRUE(
        printed_line("   *** ERROR RETURN FROM ROUTINE - " + std::string(c.name) + " - ***"))
        << c.name;
  }
}

}  // namespace
}  // namespace tendra::test::dynamic_input_test
