/*
 * Checks how STAFIL writes the start state of a static run to the results file on unit kSta, and
 * how INISTA takes that file over for a restart. StartState builds the input both routines read
 * and fills it with values that identify array and position, so the tests can read the file back
 * through the key and the table mpfsta and compare exactly. Key word 1 counts the stored arrays
 * and grows as they are written. The restart test closes the file and passes its path through an
 * environment variable to ReaderOfTheSecondProcess, which checks it in another process. The other
 * tests cover a closed unit and an unusable last step, where an error must come back.
 */
#include "static_module/analysis/static_results_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/tests/child_run.h"
#include "database/tests/dms_test_support.h"
#include "database/work_array.h"
#include "static_module/load_groups.h"

namespace tendra::static_results_file_test {
namespace {

constexpr int kSta = 11;  // unit of ifnsta
constexpr int kPrint = 73;
constexpr int kTable = 200;
constexpr int kNodes = 5;
constexpr int kElements = 4;
constexpr int kSegments = 2;
// With two segments these lengths give 54 integers and 82 reals, both within the hundred values
// per array that the value functions below can tell apart.
constexpr int kNidats = 27;
constexpr int kNrdats = 41;
// Set by the restart test for its child process; ReaderOfTheSecondProcess skips itself when it is
// unset.
constexpr const char* kFileVariable = "TENDRA_IFNSTA_READBACK";

// Distinct values of the file arrays, so that a misplaced array shows.
std::int32_t int_value(int array, int k) {
  // An array owns the hundred above 100 * array: array 8 holds 801 to 854. Ranges stay disjoint as
  // long as k runs from 1 to at most 100, a limit KEYPAR reaches exactly with 201 to 300.
  return 100 * array + k;
}
float real_value(int array, int k) {
  // Halves of small integers are exact in a float, so the read-back can be compared with equality
  // instead of a tolerance. The quarters of dble_value are exact in the same way.
  return 0.5F * static_cast<float>(100 * array + k);
}
double dble_value(int array, int k) {
  return 0.25 * (100 * array + k);
}

// The empty lines are deliberate: a blank title line has to keep its place among the three.
const std::array<std::string, 3> kTitle = {"Static run of the test riser", "second title line", ""};
const std::array<std::string, 3> kRestartTitle = {"Restart of the test riser", "", "third"};

// The system arrays STAFIL reads, in a work array with the array database,
// and the static input with two load groups of 3 and 4 steps in the
// analysis-parameter group of procedure `procedure`.
class StartState {
 public:
  // Prepares the numbered arrays in the work array first, then the plain vectors that write_start
  // passes as arguments. The procedure decides where the load block lies and which group points to
  // it.
  explicit StartState(int procedure) : wa_(100000) {
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), 399, 1, 0, ierr);
    LoadSequence seq;
    seq.add_plain_group(3, 10, 1e-5F, std::vector<int>{kLoadVolu});
    seq.add_plain_group(4, 10, 1e-5F, std::vector<int>{kLoadSfor});
    std::vector<std::int32_t> block;
    std::vector<float> reals;
    load_block_words(seq, block, reals);
    // The group starts at word q; STAFEM's begins with a word count, that
    // many words of file name and one word more before the load groups.
    auto intinp = ints(11, 400);
    // q counts words from 1, hence the q - 1 when indexing. For procedures 3 and 5 the block
    // starts at word 3 itself. For procedure 4 the group starts at word 5 with the count 2, the
    // name takes words 6 and 7, word 8 is the extra one, and the block starts at word 5 + 2 + 2 =
    // 9.
    int q = 3;
    int block_at = q;
    if (procedure == 4) {
      q = 5;
      intinp[static_cast<std::size_t>(q - 1)] = 2;
      block_at = q + 2 + 2;
    }
    std::copy(block.begin(), block.end(), intinp.begin() + (block_at - 1));
    auto idgint = ints(13, 30);
    // The index is zero-based: procedure 3 gives index 8, which is word 9.
    idgint[static_cast<std::size_t>(procedure + 5)] = q;  // group 9, 10 or 11
    ints(14, 30);
    keypar = ints(15, 100);
    // Fill first, then overwrite the words that need real sizes. The untouched ones keep their
    // pattern, and the reader later checks word 100 against 300.
    for (int k = 1; k <= 100; ++k) keypar[static_cast<std::size_t>(k - 1)] = int_value(2, k);
    keypar[0] = kSegments;
    keypar[1] = kNidats;
    keypar[2] = kNrdats;
    keypar[14] = 1;
    keypar[68] = kElements;
    keypar[69] = 0;
    auto mpar = ints(16, 20);
    mpar[0] = kNodes;
    mpar[1] = kElements;
    // Comes back as the fifth word of the control record, 8 for four elements.
    mpar[14] = 2 * kElements;
    rkey = filled_reals(3, 15);
    raseda = filled_reals(5, kNrdats * kSegments);
    iaseda = filled_ints(8, kNidats * kSegments);
    iasnc = filled_ints(9, kElements);
    linfem = filled_ints(10, 2);
    idris = filled_ints(11, 4);
    coordinates = filled_dbles(12, 3 * kNodes);
    axfcat = filled_dbles(13, kElements);
  }
  std::span<std::int32_t> iwa() { return wa_.words(); }

  // A view into array 15 of wa_, not a copy: a test that changes a word here changes the work
  // array too, and the view must not outlive this object.
  std::span<std::int32_t> keypar;
  std::vector<float> rkey, raseda;
  std::vector<std::int32_t> iaseda, iasnc, linfem, idris;
  std::vector<double> coordinates, axfcat;

 private:
  std::span<std::int32_t> ints(int n, int len) {
    int pos = 0, ierr = 0;
    DEFAL1(wa_.words(), n, len, 1, pos, 1, ierr);
    // DEFAL1 returns a position counted from 1, so the view starts one word earlier in zero-based
    // terms.
    return wa_.words().subspan(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len));
  }
  static std::vector<std::int32_t> filled_ints(int array, int n) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) v[static_cast<std::size_t>(k - 1)] = int_value(array, k);
    return v;
  }
  static std::vector<float> filled_reals(int array, int n) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) v[static_cast<std::size_t>(k - 1)] = real_value(array, k);
    return v;
  }
  static std::vector<double> filled_dbles(int array, int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) v[static_cast<std::size_t>(k - 1)] = dble_value(array, k);
    return v;
  }
  WorkArray wa_;
};

// The module routine's key: table size, ten names.
std::string test_text(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "\n";
  return t;
}

// Word 1 starts at 0 because nothing is stored yet. Word 2 is the table size, and callers must
// give mpfsta 2 * kTable words to match it.
std::array<std::int32_t, 10> new_key() {
  std::array<std::int32_t, 10> key{};
  key[1] = kTable;
  key[3] = 10;
  key[4] = 10;
  return key;
}

std::array<std::string, 10> run_names() {
  std::array<std::string, 10> ids;
  ids.fill("      ");
  ids[1] = "RUN001";
  return ids;
}

// Runs STAFIL as analysis type 1 and returns its error code. The same coordinates are passed for
// both coordinate arguments.
int write_start(StartState& s, int procedure, int nstvar, std::span<std::int32_t> key,
                std::span<std::string> ids, std::span<std::int32_t> mpfsta) {
  int ierr = 0;
  STAFIL(s.iwa(), 1, procedure, nstvar, kSta, key, ids, mpfsta, kTitle, s.keypar, s.rkey, s.iaseda,
         s.raseda, s.iasnc, s.linfem, s.idris, s.coordinates, s.coordinates, s.axfcat, kPrint,
         ierr);
  return ierr;
}

TEST(StaticResultsFile, StartCoordinatesAndAxialForcesByProcedure) {
  UnitCapture print(kPrint);
  struct Case {
    int procedure;
    int arrays;   // key word 1 after STAFIL
    bool forces;  // file array 13 holds AXFCAT
    bool has_13;
  };
  for (const Case c :
       {Case{3, 13, true, true}, Case{4, 13, false, true}, Case{5, 12, false, false}}) {
    SCOPED_TRACE(c.procedure);
    test::DaFile file(kSta, "ifnsta");
    StartState s(c.procedure);
    auto key = new_key();
    auto ids = run_names();
    std::vector<std::int32_t> mpfsta(2 * kTable, 0);
    ASSERT_EQ(write_start(s, c.procedure, 0, key, ids, mpfsta), 0);
    EXPECT_EQ(key[0], c.arrays);
    // Prefilled with -1 so that the zeros expected for procedure 4 must have come from the file
    // and not from an untouched buffer.
    std::vector<double> axf(kElements, -1.0);
    int ierr = 0;
    GETDAR(kSta, mpfsta, axf, 13, 2, kPrint, ierr);
    if (!c.has_13) {
      // Asking for an array that was not stored gives -2, which sets it apart from a failed
      // transfer.
      EXPECT_EQ(ierr, -2);
      continue;
    }
    ASSERT_EQ(ierr, 0);
    for (int e = 1; e <= kElements; ++e)
      EXPECT_EQ(axf[static_cast<std::size_t>(e - 1)], c.forces ? dble_value(13, e) : 0.0) << e;
    std::array<std::int32_t, kControlWords> control{};
    GETIAR(kSta, mpfsta, control, 1, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(control[9], 7);  // NTOT: the load steps of both groups
  }
}

TEST(StaticResultsFile, FailedTransferIsReported) {
  UnitCapture print(kPrint);
  StartState s(5);
  auto key = new_key();
  auto ids = run_names();
  std::vector<std::int32_t> mpfsta(2 * kTable, 0);
  // No file is opened in this test, so the first transfer has nothing to write to.
  unit_close(kSta);
  EXPECT_EQ(write_start(s, 5, 0, key, ids, mpfsta), -1);
  const std::vector<std::string> lines = print.lines();
  const std::vector<std::string> report = {
      "",
      "   *** ERRORS DETECTED DURING TRANSFER OF PERMANENT ARRAYS TO FILE (IFNSTA) ***",
      "",
      "",
      "   *** ERROR RETURN FROM ROUTINE - STAFIL - ***",
      "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***"};
  // Searches for the six lines as one consecutive run, so their order and the blank lines between
  // them count too.
  EXPECT_TRUE(std::search(lines.begin(), lines.end(), report.begin(), report.end()) != lines.end())
      << test_text(lines);
}

// A basis run of procedure 5 writes its start state and one step; the
// restart run reads the key back (INISTA) and rewrites the control record,
// KEYPAR and title; then a second process reads the whole file as a restart
// or a post-processor would.
TEST(StaticResultsFile, RestartRewritesControlRecordAndAnotherProcessReadsItAll) {
  UnitCapture print(kPrint);
  test::DaFile file(kSta, "ifnsta");
  StartState s(5);
  {
    auto key = new_key();
    auto ids = run_names();
    std::vector<std::int32_t> mpfsta(2 * kTable, 0);
    ASSERT_EQ(write_start(s, 5, 0, key, ids, mpfsta), 0);
    ASSERT_EQ(key[0], 12);
    // The step arrays of step 1, as the analysis stores them.
    for (const int n : {17, 15, 16}) {
      std::vector<double> v(static_cast<std::size_t>(3 * kNodes));
      for (int k = 1; k <= 3 * kNodes; ++k) v[static_cast<std::size_t>(k - 1)] = dble_value(n, k);
      int ierr = 0;
      PUTDAR(key, mpfsta, v, n, 3 * kNodes, 2, kPrint, ierr);
      ASSERT_EQ(ierr, 0);
      // The count in word 1 is advanced here by the caller, after each stored array: 12 from the
      // start state becomes 15.
      ++key[0];
    }
    int ierr = 0;
    // Stores key, names and table on the file. INISTA below starts from fresh ones and depends on
    // this record to find the arrays.
    PUTKAR(kSta, key, ids, mpfsta, 3, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // The restart: the basis run had dumped step 9, beyond its 7 load steps.
  s.keypar[46] = 9;
  auto key = new_key();
  std::array<std::string, 10> ids;
  ids.fill("      ");
  std::vector<std::int32_t> mpfsta(2 * kTable, 0);
  int ierr = 0;
  INISTA(s.iwa(), 2, 5, 2, kSta, key, ids, mpfsta, kRestartTitle, s.keypar, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ids[1], "RUN001");
  EXPECT_EQ(key[0], 15);
  // Closed before the child starts, because the child opens the same path itself.
  file.close();
  // The last argument names the test to run and must follow any renaming of it.
  run_child(kFileVariable, file.path().c_str(), "StaticResultsFile.ReaderOfTheSecondProcess");
}

// The basis run's last stored step is a word of its dump: one that no run
// can have stored, or a KEYPAR without it, ends INISTA before the static
// results file is touched (the step count once wrapped past the integer
// range into the control record).
TEST(StaticResultsFile, RestartRefusesALastStepThatNoRunStored) {
  struct Case {
    std::int32_t last_step;
    std::size_t keypar_words;
    std::string message;
  };
  const Case cases[] = {
      {2'147'483'647, 100,
       "   DAMAGED DATABASE basis.db: LAST STORED STEP 2147483647 (KEYPAR WORD 47) BEYOND THE "
       "STEPS OF A RUN"},
      {-5, 100,
       "   DAMAGED DATABASE basis.db: LAST STORED STEP -5 (KEYPAR WORD 47) BEYOND THE STEPS OF "
       "A RUN"},
      {9, 46, "   DAMAGED DATABASE basis.db: KEYPAR OF THE BASIS RUN HOLDS NO LAST STORED STEP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    UnitCapture print(kPrint);
    file_damage_watch("basis.db");
    StartState s(5);
    s.keypar[46] = c.last_step;
    auto key = new_key();
    const auto key_before = key;
    std::array<std::string, 10> ids;
    ids.fill("      ");
    std::vector<std::int32_t> mpfsta(2 * kTable, 0);
    int ierr = 0;
    INISTA(s.iwa(), 2, 5, 2, kSta, key, ids, mpfsta, kRestartTitle,
           std::span<const std::int32_t>(s.keypar).first(c.keypar_words), kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    // An unchanged key shows that INISTA stopped before reading the stored one.
    EXPECT_EQ(key, key_before);
    const std::vector<std::string> lines = print.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.message), lines.end()) << test_text(lines);
    EXPECT_TRUE(file_damage_found());
  }
}

TEST(StaticResultsFile, ReaderOfTheSecondProcess) {
  const char* path = std::getenv(kFileVariable);
  if (!path) GTEST_SKIP() << "runs only as the second process of the restart test";
  UnitCapture print(kPrint);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  ASSERT_EQ(unit_open(kSta, path, how), 0);
  std::array<std::int32_t, 10> key{};
  // The table size goes in before GETKAR, matching the room given to mpfsta.
  key[1] = kTable;
  std::array<std::string, 10> ids;
  std::vector<std::int32_t> mpfsta(2 * kTable, 0);
  int ierr = 0;
  GETKAR(kSta, key, ids, mpfsta, 4, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(key[0], 15);
  EXPECT_EQ(ids[1], "RUN001");

  // Control record of the restart: analysis type 2, FEM, NELSTR, NNOD,
  // MNPC length, NTOT = 7 load steps + NVX, NVX = 9 - 7 + 2 variation steps.
  std::array<std::int32_t, kControlWords> control{};
  GETIAR(kSta, mpfsta, control, 1, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const std::array<std::int32_t, kControlWords> expected = {
      2, 5, kElements, kNodes, 2 * kElements, 0, 0, 0, 0, 11, 4};
  EXPECT_EQ(control, expected);

  std::vector<std::int32_t> keypar(100);
  GETIAR(kSta, mpfsta, keypar, 2, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(keypar[46], 9);
  EXPECT_EQ(keypar[99], int_value(2, 100));

  std::vector<std::int32_t> title(kTitleWords);
  GETIAR(kSta, mpfsta, title, 4, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  for (int l = 0; l < 3; ++l) {
    std::string line = kRestartTitle[static_cast<std::size_t>(l)];
    // A title line is stored as 15 words of four characters, padded with blanks to 60, so the
    // empty second line reads back as 60 blanks.
    line.resize(60, ' ');
    EXPECT_EQ(unpack_text(std::span<const std::int32_t>(title).subspan(
                  static_cast<std::size_t>(15 * l), 15)),
              line);
  }

  struct IntArray {
    int number, length;
  };
  // These arrays, like the reals below, come from the basis run's STAFIL call; finding them intact
  // shows that the restart left them alone.
  for (const IntArray a : {IntArray{8, kNidats * kSegments}, IntArray{9, kElements},
                           IntArray{10, 2}, IntArray{11, 4}}) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(a.length));
    GETIAR(kSta, mpfsta, v, a.number, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << a.number;
    for (int k = 1; k <= a.length; ++k)
      ASSERT_EQ(v[static_cast<std::size_t>(k - 1)], int_value(a.number, k)) << a.number;
  }
  for (const IntArray a : {IntArray{3, 15}, IntArray{5, kNrdats * kSegments}}) {
    std::vector<float> v(static_cast<std::size_t>(a.length));
    GETRAR(kSta, mpfsta, v, a.number, 1, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << a.number;
    for (int k = 1; k <= a.length; ++k)
      ASSERT_EQ(v[static_cast<std::size_t>(k - 1)], real_value(a.number, k)) << a.number;
  }
  // Array 12 holds the start coordinates; 15, 16 and 17 are the step arrays, stored in another
  // order and found by number.
  for (const int n : {12, 15, 16, 17}) {
    std::vector<double> v(3 * kNodes);
    GETDAR(kSta, mpfsta, v, n, 2, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << n;
    for (int k = 1; k <= 3 * kNodes; ++k)
      ASSERT_EQ(v[static_cast<std::size_t>(k - 1)], dble_value(n, k)) << n;
  }
  std::vector<double> absent(kElements);
  GETDAR(kSta, mpfsta, absent, 13, 2, kPrint, ierr);
  EXPECT_EQ(ierr, -2);  // procedure 5 stores no catenary forces
  unit_close(kSta);
}

}  // namespace
}  // namespace tendra::static_results_file_test
