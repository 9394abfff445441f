// The control groups of the dynamic input read in one process: codes given
// as numbers or texts, the version gate of A1 with its notes, the control
// arrays that A1 creates, the restart parameters of A3 and the scaling
// factors of A6 with their room in the real store.
#include "dynamic_module/input/control_groups.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/input/dynamic_input.h"
#include "dynamic_module/tests/dynamic_input_fixture.h"

namespace tendra::test::control_groups_test {
namespace {

using ControlGroups = DynamicInputTest;

// The place in this list gives the code: with the lower limit -1 passed to DECC2I, HUXL is -1,
// DATA 0, ANAL 1 and REST 2. Reordering the texts would change the codes that the tests expect.
constexpr std::array<std::string_view, 4> kRun = {"HUXL", "DATA", "ANAL", "REST"};

struct Decoded {
  // -7 lies outside the legal range -1 to 2 and differs from the -2 of a refused text, so a code
  // that was not set shows up.
  int code = -7;
  std::string text;
  int status = 0;
};

// The outcome of the read is not an argument of DECC2I. It is fetched with FRDSTA straight after
// the call, before another read can change it.
Decoded decode(ControlGroups& t, std::string_view card) {
  t.input(std::string(card) + "\n");
  Decoded d;
  d.text = "????";
  DECC2I(d.code, d.text, kRun, -1, 2);
  d.status = FRDSTA();
  return d;
}

TEST_F(ControlGroups, CodesAreTakenAsNumbersOrAsTextsOfTheList) {
  struct Case {
    const char* card;
    int code;
    const char* text;
    bool failed;
  };
  // A number comes back as text right-aligned in four columns, not as the list's text: "1" gives "
  // 1", not "ANAL". A number out of range keeps its value and sets a negative status. An unknown
  // text gives -2, one below the lower limit, which is also what the number -2 gives, so the
  // status and the text must be looked at too. Longer texts count by their first four characters,
  // as ANALYSIS does.
  const Case cases[] = {
      {"ANAL", 1, "ANAL", false}, {"HUXL", -1, "HUXL", false}, {"REST", 2, "REST", false},
      {"1", 1, "   1", false},    {"-1", -1, "  -1", false},   {"3", 3, "   3", true},
      {"-2", -2, "  -2", true},   {"XXXX", -2, "XXXX", true},  {"ANALYSIS", 1, "ANAL", false},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(*this, c.card);
    EXPECT_EQ(d.code, c.code) << c.card;
    EXPECT_EQ(d.text, c.text) << c.card;
    EXPECT_EQ(d.status < 0, c.failed) << c.card;
  }
}

// The two kinds of refusal print different help: a number gets the legal range, a text gets the
// list itself.
TEST_F(ControlGroups, RefusedCodesNameTheRangeOrTheLegalTexts) {
  decode(*this, "3");
  EXPECT_TRUE(printed_line("*** ERROR in DECC2I ***"));
  EXPECT_TRUE(printed_line("    ILLEGAL input value      3"));
  EXPECT_TRUE(printed_line("    Legal range is     -1 -      2"));
  decode(*this, "XXXX");
  EXPECT_TRUE(printed_line("    Input value XXXX not found in array of legal values:"));
  EXPECT_TRUE(printed_line("HUXL DATA ANAL REST "));
}

// Two codes, one as text and one as number, are followed by a plain text on the same card. EIGE
// arrives in the third read only if each DECC2I call takes exactly one item.
TEST_F(ControlGroups, TheItemAfterACodeIsReadOn) {
  input("REST 2 EIGE\n");
  int a = 0;
  int b = 0;
  std::string ta(4, ' ');
  std::string tb(4, ' ');
  DECC2I(a, ta, kRun, -1, 2);
  DECC2I(b, tb, kRun, -1, 2);
  std::string rest(4, ' ');
  DECC1(rest, 4);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(rest, "EIGE");
}

// Group A1 from its identifier card, read into a fresh array database.
struct A1Result {
  int status = 0;
  // Both positions count from 1 and name the next free word of the integer and real input arrays.
  int ipint = 1;
  int iprea = 1;
  std::vector<std::string> ids = std::vector<std::string>(20, std::string(6, ' '));
};

// The END card behind the data lets a test check that the group took its own cards and stopped at
// the next one. The database is renewed before the group is read, so arrays created by an earlier
// call cannot affect the result.
A1Result read_a1(ControlGroups& t, std::string_view version, std::string_view data) {
  const std::string text = "MURVAL CONTROL INFORMATION " + std::string(version) +
                           "\nTitle one\nTitle two\nTitle three\n" + std::string(data) + "\nEND\n";
  t.fresh_database();
  t.group(text, DYN_DATA_GROUPS());
  A1Result r;
  std::vector<std::string> files(13, "");
  files[0] = "job.inp";
  files[1] = "job.prt";
  // Several arguments can be recognised in the results: 41 is the length of arrays 103 and 104,
  // 100'000 that of 101 and 102, and the two six-digit numbers return as texts in r.ids[9] and
  // r.ids[8].
  READA1(t.iwa(), 41, r.ipint, r.iprea, r.ids, 100'000, 153012, 261217, files, 256,
         kDynamicPrintUnit, r.status);
  return r;
}

TEST_F(ControlGroups, VersionsBelowThreePointTwoAreRefusedWithTheirNotes) {
  struct Case {
    const char* version;
    int status;
    bool note27;
    bool note30;
  };
  // The cases sit on both sides of the limits. 2.7 gets both notes, 2.8 and 3.1 just the one on
  // 3.0, and 3.2 is the lowest version here that passes.
  const Case cases[] = {
      {"3.1", -6, false, true}, {"2.7", -6, true, true},  {"2.8", -6, false, true},
      {"3.2", 0, false, false}, {"3.6", 0, false, false},
  };
  for (const Case& c : cases) {
    // The printout grows from case to case. Searching from this point keeps the 2.7 note of the
    // second case from being found again in the third.
    const std::size_t before = printed().size();
    const A1Result r = read_a1(*this, c.version, "DATA EIGE CATRIS STORM STAT01 IRR001 EIG001");
    EXPECT_EQ(r.status, c.status) << c.version;
    const std::vector<std::string> lines = printed();
    bool has27 = false;
    bool has30 = false;
    bool update = false;
    for (std::size_t k = before; k < lines.size(); ++k) {
      has27 |= lines[k].find("since version 2.7") != std::string::npos;
      has30 |= lines[k].find("since version 3.0") != std::string::npos;
      update |= lines[k].find("PLEASE UPDATE YOUR INPUT") != std::string::npos;
    }
    EXPECT_EQ(has27, c.note27) << c.version;
    EXPECT_EQ(has30, c.note30) << c.version;
    EXPECT_EQ(update, c.status != 0) << c.version;
  }
}

// With no version on the identifier card the status is -1, which sets a failed read apart from the
// -6 of a version that is too old.
TEST_F(ControlGroups, AVersionThatIsNoNumberFailsTheGroup) {
  const A1Result r = read_a1(*this, "", "DATA EIGE CATRIS STORM STAT01 IRR001 EIG001");
  EXPECT_EQ(r.status, -1);
  EXPECT_TRUE(printed_line("   *** AT OR NEAR LABEL  902, IERR =   -1   ***"));
}

TEST_F(ControlGroups, ANewRunCreatesTheControlArraysAndStoresItsCodes) {
  const A1Result r = read_a1(*this, "3.6", "1 REGU CATRIS STORM STAT01 IRR001 REG001");
  // The checks below index into arrays 101 to 104, so the test stops here if the group failed.
  ASSERT_EQ(r.status, 0);
  // Three integers were stored from position 1, so the next free one is 4. No real was stored, so
  // iprea stays at 1.
  EXPECT_EQ(r.ipint, 4);
  EXPECT_EQ(r.iprea, 1);
  const ArrayViews v(iwa());
  ASSERT_EQ(v.ints(101).size(), 100'000U);
  ASSERT_EQ(v.reals(102).size(), 100'000U);
  EXPECT_EQ(v.ints(103).size(), 41U);
  EXPECT_EQ(v.ints(104).size(), 41U);
  EXPECT_EQ(v.ints(101)[0], 1);
  EXPECT_EQ(v.ints(101)[1], 2);
  EXPECT_EQ(v.ints(101)[2], 7);
  // The third identifier is blank although the card has no gap: STAT01 follows STORM on the card
  // but goes to the fourth place. Shorter names are padded to six characters.
  const std::vector<std::string> ids = {"CATRIS", "STORM ", "      ", "STAT01", "IRR001", "REG001"};
  for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(r.ids[k], ids[k]) << k;
  EXPECT_EQ(r.ids[8], "261217");
  EXPECT_EQ(r.ids[9], "153012");
  EXPECT_TRUE(printed_line("   CODE FOR RUN TYPE ..................:    1  ANALYSIS RUN"));
  EXPECT_TRUE(
      printed_line("   TYPE OF ANALYSIS ...................: REGU  REGULAR WAVE, TIME DOMAIN"));
  EXPECT_TRUE(printed_line("   DIRECT INPUT - UNIT  3 - : job.inp"));
  EXPECT_TRUE(printed_line("   PRINT FILE   - UNIT 78 - : job.prt"));
  EXPECT_EQ(current_card(3), "END");
}

TEST_F(ControlGroups, AnIllegalRunCodeFailsTheGroupAndCreatesNothing) {
  const A1Result r = read_a1(*this, "3.6", "3 EIGE CATRIS STORM STAT01 IRR001 EIG001");
  EXPECT_EQ(r.status, -1);
  EXPECT_TRUE(printed_line("   CODE FOR RUN TYPE ..................:    3  ** ERROR INPUT **"));
  EXPECT_TRUE(printed_line("    Legal range is     -1 -      2"));
  // A length of 0 for array 101 shows that the code was refused before the control arrays were
  // made.
  EXPECT_EQ(DMSINF(iwa(), 101, 1), 0);
  EXPECT_EQ(current_card(3), "END");
}

// A basis run's database as a restart finds it on the dump file: arrays 101
// and 102 shortened to their data (20 integers, 15 reals), the group table
// of 103 and 104 with the control group and the time-domain procedure (14
// integers from word 4, 14 reals from word 1), and the key records of a
// system of no elements.
void dump_basis_run(ControlGroups& t) {
  // The basis run has a work array of its own, so its data can reach the restart only through the
  // dump file.
  WorkArray basis(200'000);
  int ierr = 0;
  DMSOPN(basis.words(), basis.size(), 400, 1, 0, ierr);
  ASSERT_EQ(ierr, 0);
  int pos = 0;
  // Creates integer array n and leaves its one-based start in pos, which the code after a call
  // uses to set single words. A nonzero value fills the array with value + 1, value + 2 and so on,
  // so 101'000 gives 101001, 101002 up to 101020, and a word that moved can be recognised. Zero
  // clears the array.
  const auto define = [&](int n, int count, int value) {
    DEFAL1(basis.words(), n, count, 1, pos, 1, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 0; k < count; ++k) {
      basis.words()[static_cast<std::size_t>(pos - 1 + k)] = value != 0 ? value + k + 1 : 0;
    }
  };
  define(15, 150, 0);
  // These words belong to array 15, so they must be set before the next define moves pos. Word w
  // lies at index pos - 2 + w, since both pos and w count from 1. Word 89 is read back after the
  // restart as v.ints(15)[88].
  for (const auto& [word, value] : {std::pair{2, 27}, std::pair{3, 41}, std::pair{6, 13},
                                    std::pair{7, 3}, std::pair{12, 20}, std::pair{20, 3},
                                    std::pair{89, 50}}) {
    basis.words()[static_cast<std::size_t>(pos - 2 + word)] = value;
  }
  define(16, 50, 0);
  define(60, 15, 0);
  define(101, 20, 101'000);
  define(102, 15, 102'000);
  for (const int n : {103, 104}) {
    define(n, 41, 0);
    basis.words()[static_cast<std::size_t>(pos - 1)] = 1;
    // Word 17 holds where the procedure's data start: 4 in array 103 and 1 in array 104.
    basis.words()[static_cast<std::size_t>(pos - 1 + 16)] = n == 103 ? 4 : 1;
  }
  const std::string path = t.dir_.path("basis_dump.db");
  UnitOpen how;
  how.status = kOpenUnknown;
  how.direct = true;
  how.formatted = false;
  how.recl_words = 128;
  // The unit must be open before DADUMP writes to it. It stays open on return, because the restart
  // reads the same unit, and the test closes it afterwards.
  ASSERT_EQ(unit_open(INSPAR(34), path, how), 0);
  DADUMP(basis.words(), INSPAR(34), 0, 0, kDynamicPrintUnit, ierr);
  ASSERT_EQ(ierr, 0);
}

TEST_F(ControlGroups, ARestartGrowsTheBasisRunsInputArraysAndContinuesAfterTheirData) {
  dump_basis_run(*this);
  const A1Result r = read_a1(*this, "3.6", "REST EIGE CATRIS STORM STAT01 IRR001 RES002");
  // Closed before the first assertion, so that a failing ASSERT, which leaves the test at once,
  // does not leave the unit open for later tests.
  unit_close(INSPAR(34));
  ASSERT_EQ(r.status, 0);
  // The basis run ended its integer array two words after its position.
  EXPECT_EQ(r.ipint, 18);
  EXPECT_EQ(r.iprea, 16);
  const ArrayViews v(iwa());
  const std::span<std::int32_t> ints = v.ints(101);
  const std::span<float> reals = v.reals(102);
  ASSERT_EQ(ints.size(), 100'000U);
  ASSERT_EQ(reals.size(), 100'000U);
  // The restart puts its own run code, 2 for REST, in the first word. Words 2 to 20 keep the basis
  // run's values, and the space gained by growing the array is zero.
  EXPECT_EQ(ints[0], 2);
  for (int k = 2; k <= 20; ++k) EXPECT_EQ(ints[static_cast<std::size_t>(k - 1)], 101'000 + k) << k;
  EXPECT_EQ(ints[20], 0);
  EXPECT_EQ(ints[99'999], 0);
  // The dump filled array 102 with integer patterns, so its storage is viewed as integers here for
  // an exact comparison. The offset is the distance of the array from the start of the work array,
  // and 16 words cover the 15 dumped ones and the first new one.
  const std::span<std::int32_t> real_words = iwa().subspan(
      static_cast<std::size_t>(reinterpret_cast<std::int32_t*>(reals.data()) - iwa().data()), 16);
  for (int k = 1; k <= 15; ++k)
    EXPECT_EQ(real_words[static_cast<std::size_t>(k - 1)], 102'000 + k) << k;
  EXPECT_EQ(real_words[15], 0);
  EXPECT_EQ(v.ints(103)[16], 4);
  EXPECT_EQ(v.ints(15)[88], 50);
}

// Group A3 read into a fresh integer store from position 10.
struct A3Result {
  int status = 0;
  // -9 marks words that READA3 did not write.
  std::vector<std::int32_t> ints = std::vector<std::int32_t>(100, -9);
};

A3Result read_a3(ControlGroups& t, std::string_view card, std::string_view basis_on_file) {
  t.input("MURVAL CONTROL INFORMATION\n" + std::string(card) + "\nEND\n");
  std::vector<std::string> record(20, std::string(6, ' '));
  // The sixth entry stands for the identifier read from the file, which the RES001 or OTHER1 of
  // the card is compared with.
  record[5] = basis_on_file;
  A3Result r;
  READA3(r.ints, 10, record, kDynamicPrintUnit, r.status);
  return r;
}

TEST_F(ControlGroups, RestartParametersAreCheckedAndStoredWhereTheyWereRead) {
  struct Case {
    const char* card;
    int status;
    std::array<int, 3> stored;
    const char* change_line;
  };
  // A fourth item of 2 turns the change flag from 0 into 1, in the store and in the printout. Left
  // out, it counts as 1. An illegal flag or a fourth item of 0 gives -1, another identifier than
  // the file's gives -3, and these failures store nothing.
  const Case cases[] = {
      {"100 0 RES001 2",
       0,
       {100, 1, 2},
       "   CHANGE IN INTEGRATION PARAMETERS ? .:      1   - YES DUE TO CHANGE IN TIME STEP"},
      {"100 0 RES001 1", 0, {100, 0, 1}, "   CHANGE IN INTEGRATION PARAMETERS ? .:      0   - NO "},
      {"100 1 RES001", 0, {100, 1, 1}, "   CHANGE IN INTEGRATION PARAMETERS ? .:      1   - YES "},
      {"100 5 RES001",
       -1,
       {-9, -9, -9},
       "   CHANGE IN INTEGRATION PARAMETERS ? .:      5  ** ERROR INPUT**"},
      {"100 0 RES001 0",
       -1,
       {-9, -9, -9},
       "   CHANGE IN INTEGRATION PARAMETERS ? .:      0   - NO "},
      {"100 0 OTHER1", -3, {-9, -9, -9}, "   CHANGE IN INTEGRATION PARAMETERS ? .:      0   - NO "},
  };
  for (const Case& c : cases) {
    const A3Result r = read_a3(*this, c.card, "RES001");
    EXPECT_EQ(r.status, c.status) << c.card;
    // Position 10 counts from 1, so the three values lie at indices 9 to 11.
    EXPECT_EQ(r.ints[9], c.stored[0]) << c.card;
    EXPECT_EQ(r.ints[10], c.stored[1]) << c.card;
    EXPECT_EQ(r.ints[11], c.stored[2]) << c.card;
    EXPECT_TRUE(printed_line(c.change_line)) << c.card;
    EXPECT_EQ(current_card(3), "END") << c.card;
  }
  EXPECT_TRUE(printed_line("   IDENTIFIER READ FROM FILE ..........:   RES001"));
}

struct A6Result {
  int status = 0;
  int iprea = 1;
  std::vector<float> reals;
};

A6Result read_a6(ControlGroups& t, std::string_view card, int readflag, int iprea,
                 std::size_t size = 100'000) {
  t.input("STATLOADCOND\n" + std::string(card) + "\nEND\n");
  A6Result r;
  // -5 marks reals that READA6 did not write.
  r.reals.assign(size, -5.0F);
  r.iprea = iprea;
  READA6(r.reals, r.iprea, readflag, kDynamicPrintUnit, r.status);
  return r;
}

TEST_F(ControlGroups, ScalingFactorsOtherThanOneAreStoredWithAWarningForTwoOfThem) {
  // From position 5 the three factors fill indices 4 to 6, and the position moves on to 8. The
  // middle factor may differ from one without a warning.
  const A6Result nodal = read_a6(*this, "1.0 2.0 1.0", 1, 5);
  EXPECT_EQ(nodal.status, 0);
  EXPECT_EQ(nodal.iprea, 8);
  EXPECT_EQ(nodal.reals[4], 1.0F);
  EXPECT_EQ(nodal.reals[5], 2.0F);
  EXPECT_EQ(nodal.reals[6], 1.0F);
  // This must be checked before the next read, whose warning goes to the same growing printout.
  EXPECT_FALSE(printed_line("*** Warning from READA6 ***"));
  EXPECT_TRUE(printed_line("   SCALING FACTOR FOR NODAL FORCES      (-) :       2.0000"));

  // The first and third factors are stored as given even though the warning says that they are not
  // applied.
  const A6Result volume = read_a6(*this, "0.5 1.0 3.0", 1, 1);
  EXPECT_EQ(volume.status, 0);
  EXPECT_EQ(volume.reals[0], 0.5F);
  EXPECT_EQ(volume.reals[2], 3.0F);
  EXPECT_TRUE(printed_line("*** Warning from READA6 ***"));
  EXPECT_TRUE(printed_line("    Scaling factor SCALVF =  0.5000    "));
  EXPECT_TRUE(printed_line("    Scaling factor SCALCF =   3.000    "));
  EXPECT_TRUE(printed_line("    is not applied in the present version"));

  // With a read flag of 0 the 0.5 values on the card are ignored and three ones are stored.
  const A6Result defaults = read_a6(*this, "0.5 0.5 0.5", 0, 1);
  EXPECT_EQ(defaults.status, 0);
  EXPECT_EQ(defaults.reals[0], 1.0F);
  EXPECT_EQ(defaults.reals[1], 1.0F);
  EXPECT_EQ(defaults.reals[2], 1.0F);
  // Without reading, the card after the identifier is still current.
  EXPECT_EQ(current_card(3), "STA");
}

TEST_F(ControlGroups, AGroupThatWouldPassTheEndOfTheRealStoreStoresNothing) {
  // Three factors from position 99'999 would need position 100'001, one past the store. The group
  // is refused as a whole: the two words that still had room keep their -5 and the position does
  // not move.
  const A6Result full = read_a6(*this, "1.0 1.0 1.0", 1, 99'999);
  EXPECT_EQ(full.status, -1);
  EXPECT_EQ(full.iprea, 99'999);
  EXPECT_EQ(full.reals[99'998], -5.0F);
  EXPECT_EQ(full.reals[99'999], -5.0F);
  EXPECT_TRUE(printed_line("ATTEMPTING TO EXCEED RESERVED SPACE FOR INPUT ARRAYS"));
  // One position lower, the factors take 99'998 to 100'000 and fill the store exactly. The
  // returned position may then lie one past the end.
  const A6Result fits = read_a6(*this, "1.0 1.0 1.0", 1, 99'998);
  EXPECT_EQ(fits.status, 0);
  EXPECT_EQ(fits.iprea, 100'001);
}

}  // namespace
}  // namespace tendra::test::control_groups_test
