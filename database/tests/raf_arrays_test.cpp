/*
 * Exercises the booking layer that gives named arrays a place in an in-memory work array and a
 * number in a direct-access file. The fixture opens the array database on fresh memory. ARINIT
 * must then create the bookkeeping arrays NUMRAF, KEYRAF and IARRNM before anything is booked.
 * Booking raises the class counts in NUMRAF and fills a ten-word key record in KEYRAF; storing
 * turns these counts and records into file array numbers. The tests read the bookkeeping words
 * directly, damage them on purpose, and finally let a second process read a stored file without
 * any of the first one's memory.
 */
#include "database/raf_arrays.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/raf_file.h"
#include "database/tests/child_run.h"
#include "database/work_array.h"

namespace tendra::raf_arrays_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Message unit that UnitCapture listens on; the library calls get the same number, so their error
// text can be compared line by line.
constexpr int kMsg = 85;
constexpr int kRaf = 33;
constexpr int kWords = 200000;  // even: a booking of all free words fits exactly
constexpr int kNla = 400;
// ARINIT adds its three bookkeeping arrays to this, giving 303 key records, which must stay within
// the kNla array numbers.
constexpr int kNamed = 300;
constexpr const char* kChildVariable = "TENDRA_RAF_ARRAYS_CHILD_FILE";

// Name code of up to four characters, two decimal digits per character.
std::int32_t code4(std::string_view s) {
  std::int32_t c = 0;
  // Characters past the end count as 00, so short names are padded on the right: "AF" gives 35,
  // 40, 00, 00, that is 35400000. Codes for capitals run from 35 to 60, so four of them fit in 32
  // bits.
  for (std::size_t k = 0; k < 4; ++k) c = 100 * c + (k < s.size() ? s[k] - 30 : 0);
  return c;
}

// An opened array database with the bookkeeping arrays, implicit numbering.
class RafArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file and booking layers keep state outside the work array, so both are reset before the
    // database is opened; otherwise an earlier test could influence this one.
    raf_reset();
    arbook_reset();
    int ierr = 0;
    DMSOPN(wa_.words(), kWords, -kNla, 1, 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  void TearDown() override {
    // Done here and not at the end of the test bodies, because a failed ASSERT leaves a body early
    // and skips its own RAFCLS.
    raf_reset();
    arbook_reset();
    units_reset();
  }
  std::span<std::int32_t> mcm() { return wa_.words(); }
  // Must run before book, key_of or numraf, which rely on the bookkeeping arrays. The dictionary
  // test calls ARINIT itself instead.
  void init_implicit() {
    int ierr = 0;
    ARINIT(mcm(), {}, 6, kNamed, 1, kMsg, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // Key record of the array named `name`.
  std::vector<std::int32_t> key_of(std::string_view name) {
    const int n = DMSNUM(mcm(), name, 0);
    const int keyraf = DMSINM(mcm(), "KEYRAF", 3);
    // Positions and array numbers both count from one. The record of array 14 therefore starts 130
    // words after the start of KEYRAF.
    const auto first = mcm().begin() + keyraf - 1 + 10 * (n - 1);
    return {first, first + 10};
  }
  // Words 1-3 count the structure-like, result and restart arrays, and words 4-6 are the backup of
  // those counts. Word 7 is the key record length, word 8 the number of key records and word 10
  // the offset added to file array numbers.
  std::vector<std::int32_t> numraf() {
    const int p = DMSINM(mcm(), "NUMRAF", 3);
    return {mcm().begin() + p - 1, mcm().begin() + p - 1 + 10};
  }
  // Returns the one-based position of the array, counted in elements of its type: a DP position
  // indexes the double view, an IN position the integer words.
  int book(std::string_view name, int n, std::string_view cls, std::string_view type, int& ierr) {
    int pos = 0;
    std::array<std::int32_t, 1> msg = {kMsg};
    ARBOOK(mcm(), name, pos, n, cls, type, msg, ierr);
    return pos;
  }

  WorkArray wa_{kWords};
};

TEST_F(RafArrays, InitialisationUnderImplicitNumbering) {
  init_implicit();
  // The first count is already 3 because the bookkeeping arrays are themselves structure-like
  // arrays and take structure numbers 1 to 3.
  EXPECT_EQ(numraf(), (std::vector<std::int32_t>{3, 0, 0, 0, 0, 0, 10, kNamed + 3, 6, 100}));
  EXPECT_EQ(DMSNUM(mcm(), "NUMRAF", 0), 11);
  EXPECT_EQ(DMSINF(mcm(), 12, 1), 10 * (kNamed + 3));
  EXPECT_EQ(DMSINF(mcm(), 13, 1), 2 * (kNamed + 3));
  const std::vector<std::int32_t> k = key_of("KEYRAF");
  EXPECT_EQ(k, (std::vector<std::int32_t>{1, 1, 10 * (kNamed + 3), 51, 2, 0, 0, 0, 0,
                                          DMSINM(mcm(), "KEYRAF", 3)}));
  const int iarrnm = DMSINM(mcm(), "IARRNM", 3);
  // IARRNM holds two code words per array number, so number 11 starts at offset 2 * (11 - 1) = 20
  // and IARRNM itself, number 13, at offset 24.
  EXPECT_EQ(mcm()[iarrnm - 1 + 20], code4("NUMR"));
  EXPECT_EQ(mcm()[iarrnm - 1 + 21], code4("AF"));
  EXPECT_EQ(mcm()[iarrnm - 1 + 24], code4("IARR"));
}

TEST_F(RafArrays, InitialisationWithADictionary) {
  std::vector<std::string> dict(20, "      ");
  dict[14] = "KEYPAR";
  dict[15] = "MPAR  ";
  int ierr = 0;
  ARINIT(mcm(), dict, 6, 20, 0, kMsg, ierr);
  ASSERT_EQ(ierr, 0);
  // With a dictionary the number is the place in the list, counted from one: dict[14] is array 15.
  // The bookkeeping arrays follow its 20 entries as 21 to 23.
  EXPECT_EQ(DMSNUM(mcm(), "KEYPAR", 0), 15);
  EXPECT_EQ(DMSNUM(mcm(), "MPAR", 0), 16);
  EXPECT_EQ(DMSNUM(mcm(), "IARRNM", 0), 23);
  EXPECT_EQ(numraf()[7], 23);
  const int iarrnm = DMSINM(mcm(), "IARRNM", 3);
  EXPECT_EQ(mcm()[iarrnm - 1 + 30], code4("MPAR"));
  // The trailing blanks of the dictionary entry are coded as 0, the same as characters that are
  // absent, not as 32 - 30 = 2.
  EXPECT_EQ(mcm()[iarrnm - 1 + 31], 0);

  UnitCapture out(kMsg);
  int pos = 0;
  ierr = 0;
  // A dictionary entry only reserves a name and number. Until the array is booked it has no
  // storage, so asking for its position fails.
  ARPOIN(mcm(), "KEYPAR", pos, kMsg, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", "  *** ERROR IN ARPOIN ***", "",
                                "  *** Array not allocated : KEYPAR", "", ""}));
  // Booking a dictionary name gives it its number and storage.
  ierr = 0;
  const int p = book("MPAR", 7, "STRU", "IN", ierr);
  EXPECT_EQ(ierr, 0);
  ARPOIN(mcm(), "MPAR", pos, kMsg, ierr);
  EXPECT_EQ(pos, p);
  // Structure number 4 comes after the three bookkeeping arrays and has nothing to do with the
  // array number, which is 16 here.
  EXPECT_EQ(key_of("MPAR")[4], 4);
}

TEST_F(RafArrays, BookingUnderImplicitNumberingRecordsTheNameCode) {
  init_implicit();
  int ierr = 0;
  book("TCOORD", 6, "STRU", "DP", ierr);
  ASSERT_EQ(ierr, 0);
  const int n = DMSNUM(mcm(), "TCOORD", 0);
  EXPECT_EQ(n, 14);  // the next number after the three bookkeeping arrays
  const int iarrnm = DMSINM(mcm(), "IARRNM", 3);
  // The six-character name is split over two words: characters 1-4 go to offset 2 * (14 - 1) = 26
  // and characters 5-6 to offset 27.
  EXPECT_EQ(mcm()[iarrnm - 1 + 2 * (n - 1)], code4("TCOO"));
  EXPECT_EQ(mcm()[iarrnm - 1 + 2 * n - 1], code4("RD"));
}

TEST_F(RafArrays, TooFewArrayNumbers) {
  UnitCapture out(kMsg);
  int ierr = 0;
  // 398 named arrays plus the three bookkeeping arrays need 401 numbers, one more than the 400 the
  // database was opened with.
  ARINIT(mcm(), {}, 6, kNla - 2, 1, kMsg, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (Lines{"", "  *** ERROR IN ARINIT ***", " DMS initiated with too few array_numbers ",
                   "      Required :      401", "      Available:      400"}));
}

TEST_F(RafArrays, BookingNumbersFollowTheStoreClasses) {
  init_implicit();
  int ierr = 0;
  book("TCOORD", 6, "STRU", "DP", ierr);
  book("UCOORD", 6, "POST", "DP", ierr);
  book("UELRES", 4, "POST", "RE", ierr);
  book("UBODY ", 2, "POST", "SP", ierr);
  book("SCSPAR", 3, "CTRL", "IN", ierr);
  book("RSTDAT", 2, "REST", "DP", ierr);
  book("SRS1", 2, "S+RS", "IN", ierr);
  book("WORK", 9, "SCRA", "DP", ierr);
  ASSERT_EQ(ierr, 0);
  // STRU, CTRL and S+RS all raise the structure count: 3 bookkeeping arrays + TCOORD + SCSPAR +
  // SRS1 = 6. SRS1 also raises the restart count, so it is counted twice. The scratch array raises
  // none.
  EXPECT_EQ(numraf()[0], 6);
  EXPECT_EQ(numraf()[1], 3);
  EXPECT_EQ(numraf()[2], 2);
  struct Case {
    const char* name;
    std::vector<std::int32_t> head;  // key words 1-8
  };
  // Words 1-3 are the storage type, the words per element and the element count; word 4 is the
  // class code. Words 5-7 copy the three class counts as they stand just after the booking, so the
  // word for the array's own class is its number in that class. UELRES is the second result array
  // and has 2 in word 6. Word 8 is 1 for type RE, which is held as double but written to the file
  // as real.
  const Case cases[] = {
      {"TCOORD", {3, 2, 6, 1, 4, 0, 0, 0}},  {"UCOORD", {3, 2, 6, 3, 4, 1, 0, 0}},
      {"UELRES", {3, 2, 4, 3, 4, 2, 0, 1}},  {"UBODY", {2, 1, 2, 3, 4, 3, 0, 0}},
      {"SCSPAR", {1, 1, 3, 11, 5, 3, 0, 0}}, {"RSTDAT", {3, 2, 2, 2, 5, 3, 1, 0}},
      {"SRS1", {1, 1, 2, 4, 6, 3, 2, 0}},    {"WORK", {3, 2, 9, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::vector<std::int32_t> k = key_of(c.name);
    EXPECT_EQ(std::vector<std::int32_t>(k.begin(), k.begin() + 8), c.head) << c.name;
  }
  EXPECT_EQ(key_of("WORK")[9], 0);  // a scratch array's position is not kept
}

TEST_F(RafArrays, FileArrayNumbers) {
  struct Case {
    int cls, k5, k6, k7, step, expect;
  };
  const Case cases[] = {
      {3, 1, 2, 0, 4, 122},                        // result array 2 at step 4
      {4, 3, 0, 1, 4, 124},                        // restart part of an S+RS array
      {4, 3, 0, 1, 1, 109}, {4, 3, 0, 1, 0, 103},  // its structure number before the first step
      {1, 2, 0, 0, 7, 102}, {51, 1, 0, 0, 9, 101}, {2, 1, 0, 1, 0, 0},  // restart data need a step
      {3, 1, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The counts are 5 structure, 3 result and 2 restart arrays, with offset 100. Structure arrays
    // take 101-105, then each step takes five numbers, results first. Result array 2 at step 4 is
    // 100 + 5 + 3 * 5 + 2 = 122; restart array 1 at that step is 100 + 5 + 3 * 5 + 3 + 1 = 124.
    // Zero means there is no valid number.
    EXPECT_EQ(raf_file_array_number(c.cls, c.k5, c.k6, c.k7, c.step, 5, 3, 2, 100), c.expect)
        << c.cls << " " << c.step;
  }
  // A structure number above its class count gives 0, here number 2 with a count of 0.
  EXPECT_EQ(raf_file_array_number(1, 2, 0, 0, 1, 0, 0, 0, 100), 0);
}

TEST_F(RafArrays, RebookingAndItsFailures) {
  init_implicit();
  UnitCapture out(kMsg);
  int ierr = 0;
  const int p = book("TCOORD", 6, "STRU", "DP", ierr);
  // Booking again with the same length and type is allowed and returns the existing position. Code
  // that books an array it may already have booked depends on this.
  EXPECT_EQ(book("TCOORD", 6, "STRU", "DP", ierr), p);
  EXPECT_EQ(ierr, 0);
  book("TCOORD", 7, "STRU", "DP", ierr);
  EXPECT_EQ(ierr, -1);
  book("TCOORD", 6, "STRU", "SP", ierr);
  EXPECT_EQ(ierr, -2);
  // Three bookkeeping arrays plus TCOORD: neither the repeated booking nor the two refused ones
  // were counted.
  EXPECT_EQ(numraf()[0], 4);
  const Lines l = out.lines();
  EXPECT_EQ(
      l, (Lines{"*** ERROR IN ARBOOK ***", "Re-allocatng with new lengthfor array: TCOORD",
                "*** ERROR IN ARBOOK ***", "Re-allocatng with new data-type for array: TCOORD"}));
}

// An array one word larger than the free space is refused with what it
// needs, what is free of the whole, and, once a program has named the
// setting that sizes its work array, the least value of that setting that
// would hold it (here 1,000 words a unit: the whole plus the one word
// short, rounded up).
TEST_F(RafArrays, BookingTheWholeFreeSpace) {
  init_implicit();
  UnitCapture out(kMsg);
  int ierr = 0;
  const int free_words = DMSFRE(mcm());
  const int total = DMSHDR(mcm(), 5);
  const std::string sizes = "It needs " + std::to_string(free_words + 1) + " words; " +
                            std::to_string(free_words) + " are free of the work array's " +
                            std::to_string(total);
  book("BIG", free_words + 1, "SKIP", "IN", ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (Lines{"*** ERROR IN ARBOOK ***", "Insufficient space for array BIG", sizes}));
  set_work_array_setting("TENDRA_TEST_MEM", 1000, "thousands of words");
  ierr = 0;
  book("BIG", free_words + 1, "SKIP", "IN", ierr);
  // The setting is not part of the work array, so it is cleared right after the call, before the
  // checks, to keep it out of other tests.
  reset_work_array_setting();
  EXPECT_EQ(ierr, -1);
  // Adding 999 before the division rounds up: a total of 200,000 words needs 200,001, which gives
  // 201 units.
  const std::string setting = "Set TENDRA_TEST_MEM (thousands of words) to at least " +
                              std::to_string((total + 1 + 999) / 1000);
  const std::string head = "*** ERROR IN ARBOOK ***", short_of = "Insufficient space for array BIG";
  EXPECT_EQ(out.lines(), (Lines{head, short_of, sizes, head, short_of, sizes, setting}));
  ierr = 0;
  // Exactly the free space must still fit, which also shows that the two refusals took no words.
  book("BIG", free_words, "SKIP", "IN", ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(DMSFRE(mcm()), 0);
}

TEST_F(RafArrays, ReleaseOfScratchArrays) {
  init_implicit();
  int ierr = 0;
  const int p = book("WORK", 5, "SCRA", "IN", ierr);
  for (int k = 0; k < 5; ++k) mcm()[p - 1 + k] = 40 + k;
  // CLEAN zeroes the released words. They still lie inside the work array, so the old position can
  // be read afterwards to check it.
  ARFREE(mcm(), "WORK", "CLEAN", kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(mcm()[p - 1 + k], 0);
  EXPECT_EQ(DMSINM(mcm(), "WORK", 3), 0);
  // Releasing a scratch array wipes its key record, yet the name keeps its number: key_of still
  // finds the record through it.
  EXPECT_EQ(key_of("WORK"), std::vector<std::int32_t>(10, 0));
  // The number is booked afresh.
  book("WORK", 3, "SCRA", "IN", ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(key_of("WORK")[0], 1);
  EXPECT_EQ(key_of("WORK")[2], 3);

  UnitCapture out(kMsg);
  ARFREE(mcm(), "WORK", "CLEAR", kMsg, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (Lines{"*** ERROR IN ARFREE ***", "Illegal release message for array :WORK"}));
  // A stored class keeps its key record over a release.
  ierr = 0;
  book("TCOORD", 6, "STRU", "DP", ierr);
  ARFREE(mcm(), "TCOORD", "NOCLEAN", kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  // The structure number has to survive the release, since it determines where the array is found
  // in the file. Only the storage is gone, so ARPOIN fails below.
  EXPECT_EQ(key_of("TCOORD")[4], 4);
  int pos = 0;
  ARPOIN(mcm(), "TCOORD", pos, kMsg, ierr);
  EXPECT_EQ(ierr, -1);
}

TEST_F(RafArrays, StoreRefusalsAndTheNumrafBackup) {
  init_implicit();
  UnitCapture out(kMsg);
  // The process number in the name keeps test processes that run at the same time from sharing a
  // file.
  const std::string file =
      (fs::temp_directory_path() / ("tendra_rafarr_" + std::to_string(::getpid()) + "_a.raf"))
          .string();
  std::array<std::int32_t, 1> msg = {kMsg};
  int ierr = 0;
  INIRAF("NEW", file, 1000, kRaf, msg, 0, ierr);
  ASSERT_EQ(ierr, 0);
  const f1view<double> dwa = dble_view(mcm());
  book("TCOORD", 2, "STRU", "DP", ierr);
  book("RSTDAT", 2, "REST", "DP", ierr);
  ARSTOR(mcm(), dwa, "**Store structure data **", 1, kRaf, kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  ARSTOR(mcm(), dwa, "**Store restart data   **", 0, kRaf, kMsg, ierr);
  EXPECT_EQ(ierr, -1);  // file array number 0
  ierr = 0;
  book("LATE", 2, "STRU", "IN", ierr);
  // LATE raised the structure count from 4 to 5 after a store had recorded 4 in the backup. Every
  // step-dependent number would shift, for example RSTDAT at step 1 from 105 to 106, so the store
  // is refused until the backup is overridden.
  ARSTOR(mcm(), dwa, "**Store structure data **", 1, kRaf, kMsg, ierr);
  EXPECT_EQ(ierr, -1);
  ierr = 0;
  ARSTOR(mcm(), dwa, "**Override NUMRAF backup*", 1, kRaf, kMsg, ierr);
  ARSTOR(mcm(), dwa, "**Store structure data **", 1, kRaf, kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  ARSTOR(mcm(), dwa, "**Store everything**", 1, kRaf, kMsg, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines l = out.lines();
  // The first message comes from the restart store at step 0. Array names are padded to eight
  // characters in it.
  EXPECT_EQ(Lines(l.begin(), l.begin() + 3),
            (Lines{"**** ERROR IN ARSTOR *****", " ERROR DURING STORING OF ARRAY: ", "RSTDAT  "}));
  EXPECT_EQ(Lines(l.end() - 4, l.end()),
            (Lines{"**** ERROR IN ARSTOR        ****", "**** ERROR IN *NUMRAF* data ****",
                   "**** UNKNOWN INSTRUCTON **", "**Store everything**"}));
  RAFCLS(kRaf, ierr);
  fs::remove(file);
}

// The booking arrays come back from a database that may be damaged: their
// counts, offset and key words are checked before any file-number sum, and
// a store step so late that its numbers pass 2^31 - 1 is refused too.
TEST_F(RafArrays, StoreRefusesDamagedBookingWords) {
  init_implicit();
  const std::string file =
      (fs::temp_directory_path() / ("tendra_rafarr_" + std::to_string(::getpid()) + "_d.raf"))
          .string();
  std::array<std::int32_t, 1> msg = {kMsg};
  int ierr = 0;
  INIRAF("NEW", file, 1000, kRaf, msg, 0, ierr);
  ASSERT_EQ(ierr, 0);
  book("TCOORD", 2, "STRU", "DP", ierr);
  book("UCOORD", 2, "POST", "DP", ierr);
  book("RSTDAT", 3, "REST", "IN", ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(numraf(), (std::vector<std::int32_t>{4, 1, 1, 0, 0, 0, 10, 303, 6, 100}));
  // Snapshot of the whole work array. It is copied back before each case, so the damage done by
  // one case, or words changed by a store, cannot reach the next.
  const std::vector<std::int32_t> sound(mcm().begin(), mcm().end());

  // Word w of NUMRAF, and word w of the key record of `name`.
  const auto numraf_word = [&](int w) -> std::int32_t& {
    // One subtraction turns the position into an index, the other does the same for w. The
    // position is looked up on each call.
    return mcm()[static_cast<std::size_t>(DMSINM(mcm(), "NUMRAF", 3) - 1 + w - 1)];
  };
  const auto key_word = [&](std::string_view name, int w) -> std::int32_t& {
    const int n = DMSNUM(mcm(), name, 0);
    return mcm()[static_cast<std::size_t>(DMSINM(mcm(), "KEYRAF", 3) - 1 + 10 * (n - 1) + w - 1)];
  };
  // Sets the live counts and their backup alike, so a refusal comes from the range of the counts
  // and not from a difference between the two.
  const auto counts = [&](std::int32_t ns, std::int32_t nr, std::int32_t nt) {
    numraf_word(1) = numraf_word(4) = ns;
    numraf_word(2) = numraf_word(5) = nr;
    numraf_word(3) = numraf_word(6) = nt;
  };
  // Only the heading is expected when the counts or the offset fail before the first array is
  // looked at; failed_at is for errors found while a particular array is being stored.
  const Lines refused = {"**** ERROR IN ARSTOR *****"};
  const auto failed_at = [](std::string name) {
    name.resize(8, ' ');
    return Lines{"**** ERROR IN ARSTOR *****", " ERROR DURING STORING OF ARRAY: ", name};
  };
  constexpr std::int32_t kTop = INT32_MAX;
  constexpr std::string_view kStructure = "**Store structure data **";
  constexpr std::string_view kResult = "**Store result data    **";
  constexpr std::string_view kRestart = "**Store restart data   **";
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string_view instruction;
    int step;
    Lines lines;
  };
  // Each spoiled word sits just past a limit or at an extreme: 304 with 303 key records, restart
  // number 2 with a count of 1, 4 elements where 3 were booked. An offset of 2^31 - 1 fails at
  // NUMRAF, the first structure array, because adding its number 1 would overflow.
  const Case cases[] = {
      {"sound booking", [] {}, kResult, 2, {}},
      {"structure count at the top", [&] { counts(kTop, 1, 1); }, kStructure, 1, refused},
      {"result and restart counts at the top", [&] { counts(4, kTop, kTop); }, kResult, 2, refused},
      {"negative structure count", [&] { counts(-1, 1, 1); }, kStructure, 1, refused},
      {"count beyond the key records", [&] { counts(304, 1, 1); }, kStructure, 1, refused},
      {"backup differs but is out of range", [&] { numraf_word(5) = kTop; }, kResult, 2, refused},
      {"negative offset", [&] { numraf_word(10) = -200; }, kStructure, 1, refused},
      {"offset at the top", [&] { numraf_word(10) = kTop; }, kStructure, 1, failed_at("NUMRAF")},
      {"structure number at the top", [&] { key_word("TCOORD", 5) = kTop; }, kStructure, 1,
       failed_at("TCOORD")},
      {"negative result number", [&] { key_word("UCOORD", 6) = -1; }, kResult, 2,
       failed_at("UCOORD")},
      {"restart number beyond its count", [&] { key_word("RSTDAT", 7) = 2; }, kRestart, 1,
       failed_at("RSTDAT")},
      {"negative element count", [&] { key_word("RSTDAT", 3) = -5; }, kRestart, 1,
       failed_at("RSTDAT")},
      {"element count beyond the array", [&] { key_word("RSTDAT", 3) = 4; }, kRestart, 1,
       failed_at("RSTDAT")},
      {"store step whose numbers pass 2^31 - 1", [] {}, kResult, kTop, failed_at("UCOORD")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::copy(sound.begin(), sound.end(), mcm().begin());
    c.spoil();
    // A new capture for each case, since captured lines accumulate over its lifetime.
    UnitCapture out(kMsg);
    ierr = 0;
    ARSTOR(mcm(), dble_view(mcm()), c.instruction, c.step, kRaf, kMsg, ierr);
    EXPECT_EQ(ierr, c.lines.empty() ? 0 : -1);
    EXPECT_EQ(out.lines(), c.lines);
  }

  // A booking counts its class: a damaged count is refused, not raised.
  std::copy(sound.begin(), sound.end(), mcm().begin());
  numraf_word(1) = kTop;
  UnitCapture out(kMsg);
  ierr = 0;
  book("LATE", 2, "STRU", "IN", ierr);
  EXPECT_EQ(ierr, -1);
  // Adding one to 2^31 - 1 would overflow, so the count must be left untouched.
  EXPECT_EQ(numraf_word(1), kTop);
  EXPECT_EQ(out.lines(), Lines{"*** ERROR IN ARBOOK ***"});
  RAFCLS(kRaf, ierr);
  fs::remove(file);
}

// Values of the stored arrays, the same in both processes.
double coord(int k) {
  // Sevenths, and thirds in result, have mostly no exact binary form, so a value that lost
  // precision on its way through the file would not compare equal.
  return 1.0 + k / 7.0;
}
double result(int step, int k) {
  return step * 100.0 + k / 3.0;
}
std::int32_t restart(int step, int k) {
  return step * 1000 + k;
}

// The parent books and stores; a second process reads the file back.
TEST_F(RafArrays, StoredStepsReadBackInASecondProcess) {
  init_implicit();
  const fs::path dir =
      fs::temp_directory_path() / ("tendra_rafarr_" + std::to_string(::getpid()) + "_child");
  fs::create_directories(dir);
  const std::string file = (dir / "steps.raf").string();
  std::array<std::int32_t, 1> msg = {kMsg};
  int ierr = 0;
  INIRAF("NEW", file, 20000, kRaf, msg, kMsg, ierr);
  ASSERT_EQ(ierr, 0);
  const f1view<double> dwa = dble_view(mcm());
  const int tc = book("TCOORD", 5, "STRU", "DP", ierr);
  const int uc = book("UCOORD", 4, "POST", "DP", ierr);
  const int ue = book("UELRES", 3, "POST", "RE", ierr);
  const int rs = book("RSTART", 2, "REST", "IN", ierr);
  const int sc = book("SCSPAR", 3, "CTRL", "IN", ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 1; k <= 5; ++k) dwa(tc + k - 1) = coord(k);
  // Structure data do not depend on the step, so they are stored once, before the step loop.
  ARSTOR(mcm(), dwa, "**Store structure data **", 1, kRaf, kMsg, ierr);
  for (int step = 1; step <= 3; ++step) {
    for (int k = 1; k <= 4; ++k) dwa(uc + k - 1) = result(step, k);
    // The negated index gives UELRES values different from those of UCOORD, so a mix-up of the two
    // arrays would show.
    for (int k = 1; k <= 3; ++k) dwa(ue + k - 1) = result(step, -k);
    // The double view counts from one but the span from zero, hence k - 2 here against k - 1
    // above.
    for (int k = 1; k <= 2; ++k) mcm()[rs + k - 2] = restart(step, k);
    for (int k = 1; k <= 3; ++k) mcm()[sc + k - 2] = step;
    ARSTOR(mcm(), dwa, "**Store result data    **", step, kRaf, kMsg, ierr);
    ARSTOR(mcm(), dwa, "**Store restart data   **", step, kRaf, kMsg, ierr);
    // Control data have a structure number, so each step writes over the same file array and only
    // the values of step 3 remain.
    ARSTOR(mcm(), dwa, "**Overwrite control data*", step, kRaf, kMsg, ierr);
    ASSERT_EQ(ierr, 0) << step;
  }
  // The file must be closed before the child opens it, because the close writes out the final
  // control values.
  RAFCLS(kRaf, ierr);
  ASSERT_EQ(ierr, 0);

  ASSERT_NO_FATAL_FAILURE(
      run_child(kChildVariable, file.c_str(), "RafArraysChild.ReadsTheFileOfAnotherProcess"));
  std::error_code ec;
  // The error code form does not throw, so a failed clean-up cannot fail the test.
  fs::remove_all(dir, ec);
}

// Runs only as the second process of the test above.
TEST(RafArraysChild, ReadsTheFileOfAnotherProcess) {
  const char* file = std::getenv(kChildVariable);
  // In an ordinary run the variable is not set, and the test skips itself instead of failing on a
  // file that does not exist.
  if (!file) GTEST_SKIP() << "runs as the second process of StoredStepsReadBackInASecondProcess";
  raf_reset();
  std::array<std::int32_t, 1> msg = {6};
  int ierr = 0;
  INIRAF("OLD", file, 0, kRaf, msg, 6, ierr);
  ASSERT_EQ(ierr, 0);
  // Structure-like arrays: NUMRAF, KEYRAF, IARRNM, TCOORD, SCSPAR at 101-105;
  // per step three arrays: UCOORD, UELRES, RSTART.
  std::vector<std::int32_t> numraf(20);
  raf_read_int(numraf, 20, 101, kRaf, ierr);
  ASSERT_EQ(ierr, 0);
  // Five structure-like, two result and one restart array. Words 4-6 now equal words 1-3, as the
  // stores recorded the counts in the backup.
  EXPECT_EQ(std::vector<std::int32_t>(numraf.begin(), numraf.begin() + 10),
            (std::vector<std::int32_t>{5, 2, 1, 5, 2, 1, 10, kNamed + 3, 6, 100}));
  std::vector<double> tc(5);
  raf_read_double(tc, 5, 104, kRaf, ierr);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(tc[static_cast<std::size_t>(k - 1)], coord(k));
  std::vector<std::int32_t> sc(3);
  raf_read_int(sc, 3, 105, kRaf, ierr);
  EXPECT_EQ(sc, (std::vector<std::int32_t>{3, 3, 3}));  // overwritten at every step
  for (int step = 1; step <= 3; ++step) {
    // Step 1 starts after 105, step 2 after 108 and step 3 after 111, so the last array stored is
    // 114.
    const int base = 100 + 5 + 3 * (step - 1);
    std::vector<double> uc(4);
    raf_read_double(uc, 4, base + 1, kRaf, ierr);
    EXPECT_EQ(ierr, 0);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(uc[static_cast<std::size_t>(k - 1)], result(step, k));
    RafEntry e;
    raf_entry(base + 2, kRaf, e, ierr);
    // UELRES was double in memory but booked as RE, so the file holds it in single precision and
    // the expected values are narrowed before comparing.
    EXPECT_EQ(e.type, kRafReal);
    EXPECT_EQ(e.held, 3);
    std::vector<float> ue(3);
    raf_read_real(ue, 3, base + 2, kRaf, ierr);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(ue[static_cast<std::size_t>(k - 1)], static_cast<float>(result(step, -k)));
    }
    std::vector<std::int32_t> rs(2);
    raf_read_int(rs, 2, base + 3, kRaf, ierr);
    EXPECT_EQ(rs, (std::vector<std::int32_t>{restart(step, 1), restart(step, 2)}));
  }
  RafEntry none;
  // 115 is the first number after step 3. Address 0 marks an entry that was never written.
  raf_entry(115, kRaf, none, ierr);
  EXPECT_EQ(none.address, 0);
  RAFCLS(kRaf, ierr);
}

}  // namespace
}  // namespace tendra::raf_arrays_test
