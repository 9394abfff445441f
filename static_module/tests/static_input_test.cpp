// The readers of the static input in one process: the load-group block that
// the default insertion writes equals the block of the equivalent explicit
// group; the stores refuse a group that would pass their end; the
// procedure names; the load-group rules that the static analysis relies on.
#include "static_module/static_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/angles.h"
#include "base/card_reader.h"
#include "static_module/load_groups.h"
#include "static_module/parameter_variation_groups.h"
#include "static_module/static_condition_groups.h"
#include "static_module/static_input_support.h"
#include "static_module/tests/static_reader_fixture.h"

namespace tendra::test::static_input_test {
namespace {

using Stores = StaticReaderTest;

// Holds what one reader or inserter call leaves behind. Positions are counted from 1 and name the
// next free word, so the filled integers are ints[0] to ints[ipint - 2], and position 1 means an
// empty store.
struct Block {
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  int ipint = 1;
  int iprea = 1;
  int status = 0;
};

// Reads a CATFEM group (identifier card included) into fresh stores.
Block read_catfem(StaticReaderTest& t, std::string_view text) {
  t.input(text);
  Block b;
  b.ints.assign(kStaticStoreWords, 0);
  b.reals.assign(kStaticStoreWords, 0.0F);
  int old_int = 0;
  int old_real = 0;
  // The first argument goes with the identifier card: 9 here for CATFEM, while the tests below
  // pass 11 for FEM texts. Status is returned in the block and not asserted here, so each caller
  // must check it before using the contents.
  LOSGB7(9, 0, b.ints, b.reals, b.ipint, b.iprea, old_int, old_real, 18, 17, 0, kPrintUnit,
         b.status);
  return b;
}

// The defaults of a run whose group 5 gives current indicator `icurin`.
Block insert_defaults(int icurin) {
  Block b;
  b.ints.assign(kStaticStoreWords, 0);
  b.reals.assign(kStaticStoreWords, 0.0F);
  // These two words stand in for the stored group 5, with the current indicator as the second one.
  // The block is taken to be four words long, so the next free integer position is 5, while no
  // real has been stored yet.
  b.ints[0] = 0;
  b.ints[1] = icurin;
  b.ipint = 5;
  b.iprea = 1;
  std::vector<std::int32_t> idgint(21, 0);
  std::vector<std::int32_t> idgrea(21, 0);
  std::vector<std::int32_t> given(21, 0);
  // Index 4 is group 5 in the zero-based tables: it starts at integer position 1 and is marked as
  // given, which is how INSDEF can find the current indicator.
  idgint[4] = 1;
  given[4] = 1;
  auto classes = static_group_classes();
  // Index 8 is group 9, the CATFEM parameters. It is absent from the given table and has the
  // default status, blank-padded to ten characters, so this is the group INSDEF has to supply.
  classes[8].status = "DEFAULT   ";
  INSDEF(b.ints, b.reals, b.ipint, b.iprea, idgint, idgrea, given, classes, 21, kPrintUnit,
         b.status);
  // Insertion must also do the bookkeeping of a group that was read: group 9 now counts as given,
  // and its start positions are the free ones from before the call, integer 5 and real 1.
  EXPECT_EQ(given[8], 1);
  EXPECT_EQ(idgint[8], 5);
  EXPECT_EQ(idgrea[8], 1);
  // The block as LOSGB7 would store it from position 1.
  b.ints.erase(b.ints.begin(), b.ints.begin() + 4);
  // The position has to follow the erased words, or the comparison would run four words too far.
  // The real position needs no shift because the block already starts at real 1.
  b.ipint -= 4;
  return b;
}

TEST_F(Stores, DefaultCatfemBlockEqualsTheExplicitGroup) {
  struct Case {
    int icurin;
    std::string_view explicit_group;
  };
  // The explicit groups after the first give only a step count, so equality also covers what
  // LOSGB7 fills in for the omitted iteration limit and accuracy. The current group is present
  // only when the indicator is 1, which makes four groups instead of three.
  const Case cases[] = {
      {1,
       "CATFEM ANALYSIS PARAMETERS\n\nLOAD GROUP DATA\n1 10 1.0E-05\nVOLU\n"
       "LOAD GROUP DATA\n1\nDISP\nLOAD GROUP DATA\n1\nSFOR\nLOAD GROUP DATA\n1\nCURR\nEND\n"},
      {0,
       "CATFEM ANALYSIS PARAMETERS\n\nLOAD GROUP DATA\n1 10 1.0E-05\nVOLU\n"
       "LOAD GROUP DATA\n1\nDISP\nLOAD GROUP DATA\n1\nSFOR\nEND\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icurin);
    const Block want = read_catfem(*this, c.explicit_group);
    ASSERT_EQ(want.status, 0);
    const Block got = insert_defaults(c.icurin);
    ASSERT_EQ(got.status, 0);
    // The positions must agree before the contents are compared, because each range below takes
    // its length from its own position.
    ASSERT_EQ(got.ipint, want.ipint);
    ASSERT_EQ(got.iprea, want.iprea);
    EXPECT_EQ(std::vector<std::int32_t>(got.ints.begin(), got.ints.begin() + got.ipint - 1),
              std::vector<std::int32_t>(want.ints.begin(), want.ints.begin() + want.ipint - 1));
    EXPECT_EQ(std::vector<float>(got.reals.begin(), got.reals.begin() + got.iprea - 1),
              std::vector<float>(want.reals.begin(), want.reals.begin() + want.iprea - 1));
    // The walk of the static analysis: header, slots and MAXIT 10.
    EXPECT_EQ(got.ints[2], c.icurin > 0 ? 4 : 3);
    // Both the slot word and the load code count from 1, hence the two subtractions. A slot holds
    // the number of the group that applies the load type: current is in group 4, or 0 when no
    // group has it.
    EXPECT_EQ(got.ints[kLoadSlotWord - 1 + kLoadCurr - 1], c.icurin > 0 ? 4 : 0);
    EXPECT_EQ(got.ints[kLoadBlockHeader + 1], 10);
  }
  EXPECT_TRUE(printed_line("   ** NOTE !! **"));
  EXPECT_TRUE(printed_line("   Application of..................: Specified forces"));
}

TEST_F(Stores, AGroupThatWouldPassTheEndOfAStoreIsRefused) {
  std::vector<std::int32_t> ints(kStaticStoreWords, 0);
  std::vector<float> reals(kStaticStoreWords, 0.0F);
  // The two numbers come back in the refusal report, as read sequence 4 and card group 5.
  static_input::set_group_context(4, 5);
  // Four integers from 49,998 would reach 50,001.
  input("STATIC CONDITION INPUT\n0 1\nEND\n");
  int ipint = kStaticStoreWords - 2;
  int iprea = 10;
  int icurin = 0;
  int status = 0;
  LOSGB1(ints, reals, ipint, iprea, icurin, kPrintUnit, status);
  EXPECT_EQ(status, -2);
  // A refused group leaves the position where it was. Position 49,998 is index 49,997, the word
  // where the group would have begun, which is why the next check subtracts 3.
  EXPECT_EQ(ipint, kStaticStoreWords - 2);
  EXPECT_EQ(ints[kStaticStoreWords - 3], 0);
  // The group's cards are consumed even though nothing is stored, so reading can go on from the
  // END card.
  EXPECT_EQ(current_card(3), "END");
  EXPECT_TRUE(printed_line("   ** TRYING TO EXCEED RESERVED SPACE FOR INPUT ARRAYS **"));
  EXPECT_TRUE(printed_line("   IPINT = 49998 , IPREA =    10 MAX RESERVED =50000"));
  EXPECT_TRUE(printed_line("   READ SEQUENCE NO   4 - CARD GROUP  5"));

  // A load-group block likewise: nothing stored, the positions kept.
  const Block fits =
      read_catfem(*this, "CATFEM ANALYSIS PARAMETERS\n\nLOAD GROUP DATA\n1\nVOLU\nEND\n");
  // The same text is accepted in an empty store, which shows that the refusal below comes from
  // lack of room and not from the cards. Starting at 49,950 leaves 51 words, too few for the
  // block.
  ASSERT_EQ(fits.status, 0);
  input("CATFEM ANALYSIS PARAMETERS\n\nLOAD GROUP DATA\n1\nVOLU\nEND\n");
  ipint = kStaticStoreWords - 50;
  iprea = 1;
  int old_int = 0;
  int old_real = 0;
  LOSGB7(9, 0, ints, reals, ipint, iprea, old_int, old_real, 18, 17, 0, kPrintUnit, status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(ipint, kStaticStoreWords - 50);
  EXPECT_EQ(ints[kStaticStoreWords - 51], 0);
}

TEST_F(Stores, ProcedureNames) {
  struct Case {
    std::string_view name;
    int code;
    int status;
    std::string_view line;
  };
  // A name must match in full: CATFE is not taken as a short form of CATFEM. STCAT is recognised
  // but refused with a message of its own.
  const Case cases[] = {
      {"CATFEM", 3, 0, "         catenary start configuration )                        "},
      {"CAT", 1, 0, "   (i.e. Catenary analysis)                                    "},
      {"FEM", 5, 0, "   (i.e. Finite element analysis based on stressfree           "},
      {"CATFE", 0, -1, "   ** THIS COMPUTATIONAL PROCEDURE IS UNKNOWN **"},
      {"STCAT", 0, -1, "   ** STIFFENED CATENARY ANALYSIS (STCAT) IS NOT AVAILABLE **"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    input("COMPUTATIONAL PROCEDURE\n" + std::string(c.name) + "\nEND\n");
    // The fill of -7 differs from every code, so the check of ints[0] shows that a refused name
    // still stores a 0 and moves the position on to 2.
    std::vector<std::int32_t> ints(10, -7);
    int ipint = 1;
    int code = 0;
    int status = 0;
    LOSGB2(ints, ipint, code, kPrintUnit, status);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(ints[0], c.code);
    EXPECT_EQ(ipint, 2);
    EXPECT_TRUE(printed_line(c.line));
    EXPECT_EQ(current_card(3), "END");
  }
}

TEST_F(Stores, LoadGroupRules) {
  struct Case {
    std::string_view what;
    std::string text;
    int status;
    std::vector<std::string_view> lines;
  };
  // Group 1 has two steps and is left open after VOLU, so a case can add load types to it or start
  // another group. The card before it is the catenary estimate, which CATFEM texts have and FEM
  // texts lack.
  const std::string head = "CATFEM ANALYSIS PARAMETERS\n-999.5\nLOAD GROUP DATA\n2\nVOLU\n";
  // VOLU may occur once in the whole sequence, whereas BOUN may recur: 2 steps and 1 step then
  // total 3. FRIC and FRIT exclude each other even across groups. A step count of 0 is refused. In
  // the TEMP cards ALL is stored as 0, and ALL for the segment covers the whole line even though
  // element 3 is given.
  const Case cases[] = {
      {"VOLU twice",
       head + "LOAD GROUP DATA\n1\nVOLU\nEND\n",
       -1,
       {"   Multiple specification of load type", "   Load type : VOLU"}},
      {"FRIC then FRIT",
       head + "FRIC\nLOAD GROUP DATA\n1\nBOUN 0\nLOAD GROUP DATA\n1\nFRIT\nEND\n",
       -1,
       {"   Load type : FRIT"}},
      {"BOUN in two groups",
       head + "BOUN 0\nLOAD GROUP DATA\n1\nBOUN 0\nEND\n",
       0,
       {"   TOTAL NO OF LOAD STEPS :     3"}},
      {"volume forces not in group 1",
       "CATFEM ANALYSIS PARAMETERS\n\nLOAD GROUP DATA\n1\nBOUN 0\nEND\n",
       -1,
       {"   Specified: Load group  0"}},
      {"a catenary estimate of -999.5",
       head + "END\n",
       0,
       {"   Initial estimate of angle at lower end (DEG) ........: DEFAULT VALUE"}},
      {"a negative NSTEP",
       "FEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n0\nVOLU\nEND\n",
       -1,
       {"   Number of load steps ........: NSTEP =     0"}},
      {"no LOAD GROUP DATA",
       "FEM ANALYSIS PARAMETERS\nVOLU\nEND\n",
       -997,
       {"   EXPECTED DATA GROUP IDENTIFIER: LOAD GROU DATA"}},
      {"an empty group",
       "FEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n1\nEND\n",
       -1,
       {"   Empty load group specification detected"}},
      {"TEMP with ALL",
       head + "TEMP 2\n1 ALL 3 20.0\n1 2 ALL 30.0\nEND\n",
       0,
       {"       1     0     3   20.00      Whole line",
        "       1     2     0   30.00      Whole segment"}},
      {"PIPE without count", head + "PIPE\nEND\n", 0, {"     (Initally entered)"}},
      {"a master node card with four numbers",
       head + "BOUN 1\n1 1 1 -1\n2 1 1 4\nEND\n",
       -1,
       {"   least one too many numbers : "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    // Searching backwards from position 0 makes this a prefix test. A plain find would also match
    // inside "CATFEM ANALYSIS" and pass 11 for the wrong kind of group.
    const bool fem = c.text.rfind("FEM ANAL", 0) == 0;
    input(c.text);
    Block b;
    b.ints.assign(1000, 0);
    b.reals.assign(1000, 0.0F);
    int old_int = 0;
    int old_real = 0;
    LOSGB7(fem ? 11 : 9, 0, b.ints, b.reals, b.ipint, b.iprea, old_int, old_real, 18, 17, 0,
           kPrintUnit, b.status);
    EXPECT_EQ(b.status, c.status);
    for (const std::string_view l : c.lines) EXPECT_TRUE(printed_line(l)) << l;
  }
}

TEST_F(Stores, TheLoadingSequenceEndsAfterEighteenGroups) {
  std::string text = "FEM ANALYSIS PARAMETERS\n";
  // Twelve different types fill groups 1 to 12, and BOUN, which may be repeated, fills 13 to 18.
  // FRIT is left out because FRIC in group 9 rules it out.
  const char* types[] = {"VOLU", "DISP", "SFOR", "CURR", "TENS", "ROLL", "ISTR", "FLOA", "FRIC",
                         "SPRI", "BEND", "MEMO", "BOUN", "BOUN", "BOUN", "BOUN", "BOUN", "BOUN"};
  for (const char* t : types) text += "LOAD GROUP DATA\n1 3 0.5\n" + std::string(t) + "\n";
  text += "LOAD GROUP DATA\n1\nBOUN\nEND\n";
  input(text);
  Block b;
  b.ints.assign(1000, 0);
  b.reals.assign(1000, 0.0F);
  int old_int = 0;
  int old_real = 0;
  LOSGB7(11, 0, b.ints, b.reals, b.ipint, b.iprea, old_int, old_real, 18, 17, 0, kPrintUnit,
         b.status);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.ints[2], 18);
  // The nineteenth identifier is still the current card and the status is 0: the full sequence
  // ends the reading without an error, and the extra group is left unread.
  EXPECT_EQ(current_card(15), "LOAD GROUP DATA");
  // Each group: NSTEP, MAXIT, code, count; real RACU.
  EXPECT_EQ(b.ipint, 1 + kLoadBlockHeader + 18 * 4);
  EXPECT_EQ(b.iprea, 1 + 18);
  // Index 17 belongs to group 18, whose only load is BOUN.
  EXPECT_EQ(b.ints[kBoundaryFlagWord - 1 + 17], 1);
  EXPECT_EQ(b.ints[kLoadSlotWord - 1 + 13], -9);  // FRIT excluded by FRIC in group 9
}

}  // namespace
}  // namespace tendra::test::static_input_test

namespace tendra::test::static_input_test {
namespace {

using VariationGroups = StaticReaderTest;

// The fill of -7 exposes a reader that advances its position without writing the word. The two
// accessors return just the words before the next free position, so a group that stored nothing
// compares equal to an empty list.
struct Stored {
  std::vector<std::int32_t> ints = std::vector<std::int32_t>(200, -7);
  std::vector<float> reals = std::vector<float>(200, -7.0F);
  int ipint = 1;
  int iprea = 1;
  int status = 0;
  std::vector<std::int32_t> int_words() const { return {ints.begin(), ints.begin() + ipint - 1}; }
  std::vector<float> real_words() const { return {reals.begin(), reals.begin() + iprea - 1}; }
};

TEST_F(VariationGroups, ParameterVariationDefinition) {
  struct Case {
    std::string_view what;
    std::string_view text;
    int status;
    std::vector<std::int32_t> ints;
    std::vector<float> reals;
  };
  // The stored reals are compared for exact equality, so the expected angles go through the same
  // single-precision conversion.
  const float deg30 = DTORAD(30.0F);
  const float deg45 = DTORAD(45.0F);
  // Nine integers come first: five numbers, three keyword words and the boundary count. Each
  // specification then adds 11 integers and 5 reals, so two give 31 and 11. Option 1 is followed
  // by a card of reals, while option -1 has none and its five reals stay 0. Status -1 leaves the
  // stores empty, but the bad option 3 gives -2 with its zero-filled record kept.
  const Case cases[] = {
      {"offset variation only",
       "PARA VARI DEFI\n3 1 0 0\nEND\n",
       0,
       {3, 1, 0, 0, 10, 0, 0, 0, 0},
       {1.0E-5F}},
      {"keywords and two boundary specifications",
       "PARA VARI DEFI\n2 0 1 0 10 1.0E-4 FRIT SPRI BOUN 2\n"
       "1 2 3 1\n1 1 1 1 0 0 0\n10.0 20.0 -30.0 30.0 45.0\n"
       "2 1 5 -1\n1 1 1\nEND\n",
       0,
       {2, 0, 1, 0, 10, 2, 1, 0,  2, 1, 2, 3, 1, 1, 1, 1,
        1, 0, 0, 0, 2,  1, 5, -1, 1, 1, 1, 0, 0, 0, 0},
       {1.0E-4F, 10.0F, 20.0F, -30.0F, deg30, deg45, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F}},
      {"FRIC and FRIT on one card",
       "PARA VARI DEFI\n2 0 1 0 10 1.0E-4 FRIC FRIT\nEND\n",
       -1,
       {},
       {}},
      {"no number of variations", "PARA VARI DEFI\n\nEND\n", -1, {}, {}},
      {"IOPTIO outside -1 to 1",
       "PARA VARI DEFI\n1 0 0 0 10 1.0E-4 BOUN 1\n1 1 1 3\nEND\n",
       -2,
       {1, 0, 0, 0, 10, 0, 0, 0, 1, 1, 1, 1, 3, 0, 0, 0, 0, 0, 0, 0},
       {1.0E-4F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    input(c.text);
    Stored s;
    LOSGC1(s.ints, s.reals, s.ipint, s.iprea, 0, 0, kPrintUnit, s.status);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.int_words(), c.ints);
    EXPECT_EQ(s.real_words(), c.reals);
    EXPECT_EQ(current_card(3), "END");
  }
}

TEST_F(VariationGroups, IncrementsAndPrintControl) {
  input("STAT OFFS INCR\n-3 1.0 2.0 3.0 3 90.0\nEND\n");
  Stored s;
  LOSGC2(s.ints, s.reals, s.ipint, s.iprea, kPrintUnit, s.status);
  EXPECT_EQ(s.status, 0);
  // The signed reference and the sixth number go to the integers, the three offsets and the angle
  // in radians to the reals. The minus sign of -3 is kept in the store and printed as support
  // vessel 3.
  EXPECT_EQ(s.int_words(), (std::vector<std::int32_t>{-3, 3}));
  EXPECT_EQ(s.real_words(), (std::vector<float>{1.0F, 2.0F, 3.0F, DTORAD(90.0F)}));
  EXPECT_TRUE(printed_line("   REFERENCE TO MOVING POINT.........: SUPPORT VESSEL   3"));

  // Reference 0 names no moving point and is refused with the integer position unchanged.
  input("STAT OFFS INCR\n0\nEND\n");
  Stored refused;
  LOSGC2(refused.ints, refused.reals, refused.ipint, refused.iprea, kPrintUnit, refused.status);
  EXPECT_EQ(refused.status, -1);
  EXPECT_EQ(refused.ipint, 1);

  // An omitted increment keeps the previous card's.
  input("SPEC FORC INCR\n5.0\n\n7.5\nEND\n");
  Stored f;
  // The three increments match three cards, the blank one included, so the reader must stop
  // exactly at END.
  LOSGC4(f.reals, f.iprea, 3, kPrintUnit, f.status);
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.real_words(), (std::vector<float>{5.0F, 5.0F, 7.5F}));
  EXPECT_EQ(current_card(3), "END");

  input("LOSG PRIN CONT\n5 2\nEND\n");
  Stored p;
  LOSGC5(p.ints, p.ipint, kPrintUnit, p.status);
  EXPECT_EQ(p.status, 0);
  // The card gives two numbers; the omitted third is stored as 1.
  EXPECT_EQ(p.int_words(), (std::vector<std::int32_t>{5, 2, 1}));
  EXPECT_TRUE(printed_line(
      "   CODE FOR PRINT OF EXTERNAL FORCES.:      2   FORCE COMPONENTS AND MOMENTS      "));
}

}  // namespace
}  // namespace tendra::test::static_input_test
