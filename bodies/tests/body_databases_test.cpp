// The body database restored from the initial-condition and pregenerated-data
// files, its identification print, and the body arrays that a static or
// eigenvalue analysis adds.
#include "bodies/coupled/body_databases.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/coupled/identification_texts.h"
#include "bodies/coupling_file_writer.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"

namespace tendra::test::body_databases_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 72;

TEST(IdentificationTexts, VersionTexts) {
  struct Case {
    int a, b, c, field;
    std::string text;
    int ierr;
  };
  // The first two numbers may run from 0 to 99 and the third from -9 to 99, where a negative one
  // is written as rc. Anything else, or a field shorter than 8 characters, fills the field with
  // dashes and gives -1; a longer field is padded with blanks.
  const Case cases[] = {
      {3, 6, 1, 8, "3.6.1   ", 0},    {3, 6, -2, 8, "3.6rc2  ", 0},
      {3, 6, -9, 8, "3.6rc9  ", 0},    {10, 12, 99, 8, "10.12.99", 0},
      {3, 6, 100, 8, "--------", -1},  {3, 6, -10, 8, "--------", -1},
      {100, 0, 0, 10, "--------  ", -1}, {3, -1, 0, 8, "--------", -1},
      {3, 6, 1, 6, "------", -1},
  };
  for (const Case& k : cases) {
    // The x fill and the 5 in ierr show that both are set on success as well as on refusal.
    std::string t(static_cast<std::size_t>(k.field), 'x');
    int ierr = 5;
    VERTXT(k.a, k.b, k.c, t, ierr);
    EXPECT_EQ(t, k.text) << k.a << " " << k.b << " " << k.c;
    EXPECT_EQ(ierr, k.ierr);
  }
}

TEST(IdentificationTexts, DateTexts) {
  struct Case {
    int year, month, day, hour, minute;
    std::string text;
    int widened;
  };
  // Two-digit years split at 50: 49 becomes 2049 and 50 becomes 1950. A month outside 1 to 12
  // prints as asterisks without failing, and day and hour are padded with a blank, not a zero.
  const Case cases[] = {
      {2012, 9, 5, 14, 7, " 5-SEP-2012 14:07", 2012},
      {49, 1, 31, 0, 0, "31-JAN-2049  0:00", 2049},
      {50, 12, 1, 9, 30, " 1-DEC-1950  9:30", 1950},
      {2011, 13, 1, 9, 30, " 1-***-2011  9:30", 2011},
  };
  for (const Case& k : cases) {
    // DATMON writes the widened year back, so it needs a variable of its own.
    int year = k.year;
    std::string t;
    DATMON(year, k.month, k.day, k.hour, k.minute, t);
    EXPECT_EQ(t, k.text);
    EXPECT_EQ(year, k.widened);
  }
}

// Writes the three coupling files of a fixture, opens them on their units and holds the database
// iwa_ with its start table ipdms_, which the tests let the readers fill.
class BodyDatabases : public ::testing::Test {
 protected:
  ~BodyDatabases() override {
    // Units and identifier tables outlive the fixture object, so they are cleared here, before
    // dir_ is destroyed.
    units_reset();
    NSPFRE();
  }
  void open_files(const CouplingFixture& c) {
    // A failed ASSERT in this helper leaves open_files alone; the test that called it goes on.
    ASSERT_EQ(write_coupling_files(c, dir_.path("ifnini.vekta"), dir_.path("ifnpre.vekta"),
                                   dir_.path("ifntsf.ffi")),
              0);
    UnitOpen how;
    how.status = kOpenOld;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    ASSERT_EQ(unit_open(INSPAR(41), dir_.path("ifnini.vekta"), how), 0);
    ASSERT_EQ(unit_open(INSPAR(42), dir_.path("ifnpre.vekta"), how), 0);
    ASSERT_EQ(unit_open(INSPAR(43), dir_.path("ifntsf.ffi"), how), 0);
    const std::vector<std::int32_t> w = coupling_database(c, false);
    // The first word of the database is the index of the word that gives its length, so iwa_ has
    // just that size and no room for further arrays.
    iwa_.assign(static_cast<std::size_t>(w[static_cast<std::size_t>(w[0])]), 0);
    // One entry per array number, up to 900; 0 means that the array is not fetched.
    ipdms_.assign(900, 0);
  }
  // Views array n in place. The start table counts words from 1, so a start of 101 is offset 100.
  // The array must have been fetched: a start of 0 would give an offset far outside iwa_.
  std::span<std::int32_t> array(int n) {
    const int first = ipdms_[static_cast<std::size_t>(n - 1)];
    return std::span<std::int32_t>(iwa_).subspan(static_cast<std::size_t>(first - 1),
                                                 static_cast<std::size_t>(DMSINF(iwa_, n, 1)));
  }

  TempDir dir_{"body_databases"};
  std::vector<std::int32_t> iwa_;
  std::vector<std::int32_t> ipdms_;
};

// The expected print for the texts of the coupling fixture. The version must be 8 characters long,
// as VERTXT delivers it, or the right edge of the box would not line up with the 71 dashes.
Lines identification(const std::string& version) {
  const std::string dashes = "     +" + std::string(71, '-') + "+";
  return {"",
          "",
          "     SYSTEM DESCRIPTION TEXT - TXSYS",
          "     " + std::string(31, '-'),
          "",
          "     Coupled AR test system: turret moored vessel",
          "     one riser to the turret",
          "     ",
          "",
          "",
          "     INITIAL CONDITION TEXT - TXINI",
          "     " + std::string(30, '-'),
          "",
          "     Initial condition: calm water equilibrium",
          "     written by the coupling file writer",
          "     ",
          "",
          "",
          dashes,
          "     !   Initial condition is successfully read from :                       !",
          "     !   " + std::string(60, ' ') + "        !",
          "     !   run  5-SEP-2012 14:07  by LOSTEG V" + version + " linked 24-DEC-2011  9:30 !",
          dashes};
}

TEST_F(BodyDatabases, InitialConditionIsRestoredWithItsStartTableAndIdentification) {
  CouplingFixture c;
  c.two_bodies = true;
  open_files(c);
  UnitCapture print(kPrint);
  int ierr = 0;
  REAINI(iwa_, ipdms_, static_cast<int>(iwa_.size()), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(print.lines(), identification("3.6.1   "));
  // Arrays of the file are found through the table, word for word.
  const std::vector<std::int32_t> w = coupling_database(c, false);
  for (const int n : {11, 13, 20, 22, 81}) {
    int at = 0;
    // w is const and serves all the numbers, so DMSADR is given a copy.
    std::vector<std::int32_t> copy = w;
    DMSADR(copy, n, at, 1, ierr);
    const std::span<std::int32_t> got = array(n);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(DMSINF(copy, n, 1))) << n;
    // DMSADR also counts from 1, hence the -1.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), copy.begin() + at - 1)) << n;
  }
  EXPECT_EQ(ipdms_[649], 0) << "array 650 is not fetched";
  EXPECT_EQ(NSPNID(22), 1) << "identifier tables rebuilt";
}

TEST_F(BodyDatabases, ErrorFlagStopsBeforeTheTexts) {
  CouplingFixture c;
  c.error_flag = -1;
  open_files(c);
  UnitCapture print(kPrint);
  int ierr = 0;
  REAINI(iwa_, ipdms_, static_cast<int>(iwa_.size()), kPrint, ierr);
  // The flag gives its own code, and the expected print goes straight to the abort message without
  // the description texts or the box.
  EXPECT_EQ(ierr, -10);
  EXPECT_EQ(print.lines(),
            (Lines{"", "", "     *** ERROR FLAG ON INIFIL, JOB ABORTED ***", "",
                   "         FOR IDENTIFICATION OF ERROR :",
                   "         CHECK OUTPUT FILE FROM THE LOSTEG",
                   "         RUN WHERE THIS DATA WHERE GENERATED", "",
                   " *** ERROR RETURN FROM ROUTINE - REAINI",
                   " *** AT OR NEAR LABEL  250, IERR =  -10   ***", ""}));
}

TEST_F(BodyDatabases, VersionOutOfRangeFailsAfterTheBox) {
  // The two sides of the lower and upper limits: 100 is just too large, while -9 is the last
  // release candidate still accepted.
  for (const int third : {100, -9}) {
    CouplingFixture c;
    c.version = {3, 6, third};
    open_files(c);
    UnitCapture print(kPrint);
    int ierr = 0;
    REAINI(iwa_, ipdms_, static_cast<int>(iwa_.size()), kPrint, ierr);
    EXPECT_EQ(ierr, third == 100 ? -1 : 0);
    // The box is printed in both passes; for 100 it shows dashes in place of the version, and the
    // refusal follows it.
    Lines want = identification(third == 100 ? "--------" : "3.6rc9  ");
    if (third == 100) {
      // The refusal names the file and the words that are no version.
      want.insert(want.end(),
                  {"", "     *** ERROR - THE INITIAL CONDITION FILE " + dir_.path("ifnini.vekta") +
                           " HOLDS NO PROGRAM VERSION",
                   "         VERSION WORDS 186-188: 3 6 100 (0 TO 99, 0 TO 99, -9 TO 99)"});
    }
    EXPECT_EQ(print.lines(), want);
    // The next pass writes the same files and opens the same units again, so they are reset first.
    units_reset();
  }
}

TEST_F(BodyDatabases, PregeneratedDataAndTheTimeSeriesKey) {
  open_files(CouplingFixture{});
  // open_files leaves no spare words, and REA_INIPRE adds the pregenerated arrays, such as 650 and
  // 763, to those of the initial condition.
  iwa_.resize(iwa_.size() + 1000);
  std::array<std::int32_t, 10> key{};
  int ierr = 0;
  REA_INIPRE(iwa_, ipdms_, static_cast<int>(iwa_.size()), key, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The key comes back with the time-series unit in its last word, where ARRTSF expects it.
  EXPECT_EQ(key[9], INSPAR(43));
  EXPECT_EQ(array(650)[15], 4096);
  EXPECT_GT(ipdms_[762], 0) << "array 763 fetched";
}

TEST_F(BodyDatabases, StaticArraysOfTwoBodies) {
  CouplingFixture c;
  c.two_bodies = true;
  open_files(c);
  int ierr = 0;
  REAINI(iwa_, ipdms_, static_cast<int>(iwa_.size()), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // A view into iwa_, so the control words that DMSDYNSTA sets land in the database itself.
  // Resizing iwa_ while it is in use would leave it dangling.
  std::span<std::int32_t> ctl = array(11);
  // 150 and 50 are the lengths of one body's record in arrays 20 and 21.
  DMSDYNSTA(iwa_, ipdms_, 0, {}, {}, ctl, 150, array(20), 50, array(21), array(60), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ctl[86], 1);
  EXPECT_EQ(ctl[132], 2000);
  // Pairs of array number and expected length in words. Control word 133 checked above repeats the
  // length of array 672.
  const std::pair<int, int> sizes[] = {{661, 24}, {662, 216}, {664, 18}, {665, 12}, {666, 12},
                                       {667, 12}, {715, 12},  {672, 2000}, {673, 24}, {677, 36},
                                       {86, 12},  {682, 10},  {683, 0},   {684, 24}, {650, 25},
                                       {657, 20}, {785, 1},   {100, 468}};
  for (const auto& [n, count] : sizes) {
    EXPECT_EQ(DMSINF(iwa_, n, 1), count) << n;
    int at = 0;
    // Array 683 is empty here, so it has no address to compare with the start table.
    if (count > 0) {
      DMSADR(iwa_, n, at, 1, ierr);
      EXPECT_EQ(ipdms_[static_cast<std::size_t>(n - 1)], at) << n;
    }
  }
}

// The length of the work array 672 from the wave selection and the bodies
// with word 27 of their IRBDY record set.
TEST(BodyStaticArrays, WorkLengthFromTheWaveSelection) {
  struct Case {
    int irew, iirw, flagged, w5;
    int length, array677;
  };
  // The first two rows differ in w5 alone, and the length goes from 2050 to 2057. From the second
  // row, setting irew or clearing the flag brings it to 2000; without iirw and flag it is 8. Array
  // 677 has 36 words with a flagged body and 18 without, whatever the wave words are.
  const Case cases[] = {
      {0, 1, 1, 100, 2050, 36}, {0, 1, 1, 99, 2057, 36}, {1, 1, 1, 99, 2000, 36},
      {0, 1, 0, 99, 2000, 18},  {0, 0, 0, 99, 8, 18},
  };
  for (const Case& k : cases) {
    std::vector<std::int32_t> iwa(20000, 0);
    std::vector<std::int32_t> ipdms(900, 0);
    int ierr = 0;
    // DMSDYNSTA adds arrays to an open database, so an empty one with 900 array numbers is set up
    // first, matching the size of ipdms.
    DMSOPN(iwa, static_cast<int>(iwa.size()), 900, 0, kPrint, ierr);
    std::vector<std::int32_t> ctl(250, 0);
    ctl[25] = 2;
    ctl[89] = k.irew;
    ctl[90] = k.iirw;
    std::vector<std::int32_t> ik(2 * 60, 0), ir(2 * 30, 0);
    ik[51] = 4;  // m1 = 4 from body 1 word 52
    ik[60 + 58] = 3;
    ik[60 + 59] = 7;
    // Word 27 in the record of body 2; body 1 stays unflagged, so ctl[86] counts at most one body.
    ir[30 + 26] = k.flagged;
    std::vector<std::int32_t> irw(14, 0);
    irw[4] = k.w5;
    irw[12] = 10;
    DMSDYNSTA(iwa, ipdms, 0, {}, {}, ctl, 60, ik, 30, ir, irw, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(ctl[132], k.length) << k.irew << k.iirw << k.flagged << k.w5;
    EXPECT_EQ(ctl[86], k.flagged);
    EXPECT_EQ(DMSINF(iwa, 677, 1), k.array677);
  }
}

TEST(BodyStaticArrays, BodyRecordsShorterThanTheBodyCountAreRefused) {
  std::vector<std::int32_t> iwa(20000, 0);
  std::vector<std::int32_t> ipdms(900, 0);
  int ierr = 0;
  DMSOPN(iwa, static_cast<int>(iwa.size()), 900, 0, kPrint, ierr);
  std::vector<std::int32_t> ctl(250, 0);
  ctl[25] = 3;  // NBDY 3 with records of two bodies
  // The records of 60 words cover two bodies and those of 30 words cover three, so the first set
  // alone is too short for the count.
  std::vector<std::int32_t> ik(2 * 60, 0), ir(3 * 30, 0), irw(14, 0);
  UnitCapture print(kPrint);
  DMSDYNSTA(iwa, ipdms, 0, {}, {}, ctl, 60, ik, 30, ir, irw, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(print.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - DMSDYNSTA",
                                  " *** AT OR NEAR LABEL   20, IERR =   -1   ***", ""}));
  // The refusal comes before array 661 is made, so no length is recorded for it.
  EXPECT_EQ(DMSINF(iwa, 661, 1), 0);
}

}  // namespace
}  // namespace tendra::test::body_databases_test
