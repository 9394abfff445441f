// The dump listing of the array database after the system generation and
// the listing of the coupled body-system description.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/output/system_print.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/tests/system_model_fixture.h"
#include "static_module/tests/system_print_golden.h"

namespace tendra::test::database_dump_test {
namespace {

// Unit number handed to DUMPSY as its print unit. The tests that call DUMPSY directly build a
// UnitCapture on the same unit before the run, so the listing can be read back as lines.
constexpr int kPrint = 77;

// Every array the dump looks up, with one element unless `counts` says
// otherwise; doubles for STDACO, RSPRIN and TINBOD.
struct DumpModel {
  // Holds the whole array database of one test. The pointers that DMSADR and DEFAL1 return are
  // positions in this array.
  WorkArray wa{40000};
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  std::vector<std::int32_t> mpar = std::vector<std::int32_t>(25, 0);
  std::vector<float> rkey = std::vector<float>(15, 0.0f);
  // The fill of -7 is neither a pointer nor zero, so a test can tell a word the dump set or
  // cleared from one it left alone. The word for array n is at index n - 1.
  std::vector<std::int32_t> mptab = std::vector<std::int32_t>(399, -7);

  // Opens an empty database in the work array, then allocates the table's arrays one by one.
  // `counts` maps an array number to its element count, and a number in `leave_out` is not
  // allocated, so that its lookup fails. DMSOPN has to come first, because DEFAL1 works on the
  // database it sets up.
  explicit DumpModel(const std::map<int, int>& counts, const std::vector<int>& leave_out = {}) {
    int ierr = 0;
    DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
    static constexpr int kArrays[] = {11,  12,  13,  14,  16,  17,  18,  19,  20,  21,  23,  24,  26,
                                      27,  28,  29,  31,  33,  34,  35,  36,  37,  48,  49,  50,  51,
                                      52,  53,  54,  55,  56,  57,  58,  59,  60,  67,  68,  69,  70,
                                      72,  82,  83,  84,  85,  300, 301, 302, 303, 304, 305, 308, 309,
                                      314, 316, 317, 318, 319, 320, 321, 329, 330, 331, 332, 339, 341,
                                      342, 343};
    for (int n : kArrays) {
      if (std::find(leave_out.begin(), leave_out.end(), n) != leave_out.end()) continue;
      const auto it = counts.find(n);
      const int nel = it == counts.end() ? 1 : it->second;
      // Arrays 37, 318 and 330 take two words per element. A count for one of them is in elements,
      // not words.
      const int nwpe = n == 37 || n == 318 || n == 330 ? 2 : 1;
      int p = 0;
      DEFAL1(wa.words(), n, nel, nwpe, p, 0, ierr);
      EXPECT_EQ(ierr, 0) << n;
    }
  }
  // Gives a writable reference to word k of array n, counted from 1: k = 1 is the word at the
  // array's pointer itself. The pointer is looked up afresh on each call, so callers need not know
  // the layout.
  std::int32_t& word(int n, int k) {
    int p = 0, ierr = 0;
    DMSADR(wa.words(), n, p, 0, ierr);
    return wa.word(p + k - 1);
  }
  void run(int& ierr) { DUMPSY(wa.words(), keypar, mpar, rkey, mptab, kPrint, ierr); }
};

TEST(DatabaseDump, ListsParametersThenEveryArrayUnderItsPointer) {
  DumpModel m({{11, 3}, {16, 25}, {60, 15}, {332, 400}, {52, 4}, {48, 3}});
  m.keypar[0] = 7;    // NSEG
  m.keypar[41] = 3;   // NIPAR
  m.mpar[0] = 11;     // NNOD
  m.rkey[0] = 9.81f;  // GRAVFM
  // Index 23 is word 24 of the parameters. The eight characters fill words 24 and 25, and the
  // listing shows them with their trailing blanks.
  pack_text("m       ", std::span<std::int32_t>(m.keypar).subspan(23, 2));
  for (int k = 1; k <= 3; ++k) m.word(11, k) = 100 + k;
  UnitCapture out(kPrint);
  // Starts at a value other than zero so that the zero expected below must have been set by the
  // run.
  int ierr = -9;
  m.run(ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = out.lines();
  const std::vector<std::string> head{
      "1",
      "",
      "       ***************************************",
      "       ***** DUMP OF LOSTEG SYSTEM DATA  *****",
      "       ***************************************",
      "",
      "",
      "       LOSTEG SYSTEM PARAMETERS :",
      "       ---------------------------",
      "",
      "",
      "       NSEG   :        7",
  };
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12), head);
  EXPECT_TRUE(contains_block(lines, {"       NNOD   :       11"})) << text(lines);
  EXPECT_TRUE(contains_block(lines, {"       GRAVFM :  9.81000E+00"}));
  EXPECT_TRUE(contains_block(lines, {"       UL     :    m       "}));
  int p11 = 0, e = 0;
  DMSADR(m.wa.words(), 11, p11, 0, e);
  EXPECT_EQ(m.mptab[10], p11);
  EXPECT_EQ(m.mptab[21], 0);  // array 22 is not listed: its word is cleared
  // The expected pointer comes from the database rather than a literal, because it depends on what
  // was allocated before array 11.
  EXPECT_TRUE(contains_block(lines, {"", "",
                                     Line().X(7).A("ARRAY NUMBER : ").I(11, 3).A("  INTEGER POINTER :").I(p11, 8).str(),
                                     "", "       ARRAY INTINP(1:      3)  ", "",
                                     "          101          102          103"}));
  // Arrays without elements in this system: heading only.
  EXPECT_TRUE(contains_block(lines, {"       ARRAY IQAVBO(1:      0)  ", ""}));
  // NGENCR is left at zero here, so the announced length is 0, although the constructor gives its
  // arrays at least one element each. The heading follows the parameters, not the storage.
  EXPECT_TRUE(contains_block(lines, {"       ARRAY RPOFLO(1:      0)  ", ""}));
  // No floater bodies: the listing ends with MNPEX, NNOD long, of which
  // the database holds one word.
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return !l.empty(); });
  // Guards the dereferences below, since a listing of blank lines would give rend(). The iterator
  // runs backwards, so last + 2 is two lines further up: past the blank line to the heading, whose
  // 11 is the NNOD set in mpar.
  ASSERT_NE(last, lines.rend());
  EXPECT_EQ(*last, "            0");
  EXPECT_EQ(*(last + 2), "       ARRAY MNPEX (1:     11)  ");
}

TEST(DatabaseDump, ValuesStopAtTheStoredElementCount) {
  // INTINP is said to hold 8 words but the database holds 3.
  DumpModel m({{11, 3}, {16, 25}, {60, 15}, {332, 400}});
  // Announces 8 words against the 3 stored. The heading must show the 8, while the values end at
  // the smaller count, followed by two blank lines.
  m.keypar[41] = 8;
  for (int k = 1; k <= 3; ++k) m.word(11, k) = k;
  UnitCapture out(kPrint);
  int ierr = 0;
  m.run(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(contains_block(out.lines(), {"       ARRAY INTINP(1:      8)  ", "",
                                           "            1            2            3", "", ""}))
      << text(out.lines());
}

TEST(DatabaseDump, LengthOfTheFlowRecordsComesFromTheirIntegers) {
  // Two records (a, b, c, d) = (1, 2, 3, 0) and (0, 1, 0, 1): 2 + 2 + 3 +
  // 18 + 3 and 1 + 9 + 3 values.
  DumpModel m({{16, 25}, {60, 15}, {332, 400}, {84, 8}, {85, 40}});
  m.keypar[48] = 2;  // NGENCR
  // Four integers per record, one record after the other, so the second record starts at word 5 of
  // array 84. The sums are 28 and 13, together 41. Array 85 is given 40 elements, so a heading
  // that took its length from the storage would show 40 and fail.
  const int rec[8] = {1, 2, 3, 0, 0, 1, 0, 1};
  for (int k = 1; k <= 8; ++k) m.word(84, k) = rec[k - 1];
  UnitCapture out(kPrint);
  int ierr = 0;
  m.run(ierr);
  EXPECT_TRUE(contains_block(out.lines(), {"       ARRAY RPOFLO(1:     41)  "})) << text(out.lines());
}

TEST(DatabaseDump, FailedLookupListsNoArray) {
  DumpModel m({{16, 25}, {60, 15}}, {305});
  UnitCapture out(kPrint);
  int ierr = 0;
  m.run(ierr);
  // The parameters are printed before the arrays are looked up. With array 305 absent, the
  // parameter heading is therefore present, the array heading is not, and the error report names
  // the routine and the label.
  EXPECT_EQ(ierr, -1);
  const std::string t = text(out.lines());
  EXPECT_NE(t.find("LOSTEG FEM PARAMETERS GENERATED BY VEKTA-ASM :"), std::string::npos);
  EXPECT_EQ(t.find("LOSTEG SYSTEM ARRAYS"), std::string::npos);
  EXPECT_NE(t.find("DUMPSY"), std::string::npos) << t;
  EXPECT_NE(t.find("LABEL 7000"), std::string::npos) << t;
}

TEST(DatabaseDump, BodySystemDescriptionFollowsWithBodies) {
  // Body store: head record at 1 (230 words), texts at 300, file names at
  // 2000, IKBDY at 2300 (6 words for the one body).
  DumpModel m({{16, 25}, {60, 15}, {332, 400}, {331, 3000}});
  m.keypar[70] = 1;  // NSBODY
  // Both accessors count from 1, as the stored pointers do. The words of array 332 set below say
  // where each part of the store in array 331 begins.
  const auto store = [&](int k) -> std::int32_t& { return m.word(331, k); };
  const auto ipsdms = [&](int k) -> std::int32_t& { return m.word(332, k); };
  ipsdms(11) = 1;
  ipsdms(12) = 250;
  ipsdms(13) = 300;
  ipsdms(14) = 2000;
  ipsdms(20) = 2300;
  store(26) = 1;   // NBDY
  store(27) = 6;   // NIKBDY
  // Not zero on purpose: the expected IDUM of 0 then shows that the listing does not print this
  // word.
  store(29) = 55;  // a word the listing shows as IDUM = 0
  const int date[6] = {17, 12, 26, 4, 5, 6};
  // Words 106 to 111 hold year, month, day, hour, minute and second. Each prints two wide with a
  // leading blank, so 17, 12, 26 gives 171226 and 4, 5, 6 gives " 4 5 6".
  for (int k = 0; k < 6; ++k) store(106 + k) = date[k];  // LOSTEG's run time
  // The name takes words 1 and 2 of IKBDY. With IKBDY starting at 2300, words 5 and 6 are at 2304
  // and 2305, which the listing prints as IKBDY(5:   6).
  pack_text("BARGE1  ", std::span<std::int32_t>(&store(2300), 2));
  store(2304) = 41;
  store(2305) = 42;
  UnitCapture out(kPrint);
  int ierr = 0;
  m.run(ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = out.lines();
  EXPECT_TRUE(contains_block(lines, {"     +-------------------------------------+",
                                     "     !   DUMP OF SYSTEM DESCRIPTION DATA   !",
                                     "     +-------------------------------------+"}))
      << text(lines);
  EXPECT_TRUE(contains_block(lines, {"       NBDY   :        1", "       NIKBDY :        6",
                                     "       NIRBDY :        0", "       IDUM   :        0"}));
  EXPECT_TRUE(contains_block(lines, {"     LOSTEG DATE : 171226 TIME :  4 5 6"}));
  EXPECT_TRUE(contains_block(lines, {"     BODY NO:     1 CHBDY: BARGE1  ",
                                     "       ARRAY  IKBDY(5:   6) ", "", "             41      42"}));
}

// One array block of a dump listing: number, pointer, announced length and
// the values as printed.
struct ListedArray {
  int number = 0, pointer = 0, length = 0;
  // Set as soon as one value line contains an E, and stays false for an array listed without
  // values.
  bool reals = false;  // values in exponent form
  std::vector<std::string> values;
};

// Reads the blocks back by fixed columns: the 22-character prefix is followed by a three-wide
// number, and the pointer starts at column 44 counted from zero. The array heading is two lines
// below, the values two lines below that, and they run to the first empty line. An empty array
// thus gets an empty value list, and a listing cut off before the heading ends the scan.
std::vector<ListedArray> listed_arrays(const std::vector<std::string>& lines) {
  std::vector<ListedArray> out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.rfind("       ARRAY NUMBER : ", 0) != 0) continue;
    ListedArray a;
    a.number = std::stoi(l.substr(22, 3));
    a.pointer = std::stoi(l.substr(44));
    std::size_t j = k + 2;
    if (j >= lines.size()) break;
    a.length = std::stoi(lines[j].substr(lines[j].find("(1:") + 3, 7));
    for (j += 2; j < lines.size() && !lines[j].empty(); ++j) {
      a.reals = a.reals || lines[j].find('E') != std::string::npos;
      std::istringstream in(lines[j]);
      for (std::string v; in >> v;) a.values.push_back(v);
    }
    out.push_back(std::move(a));
  }
  return out;
}

// The -5 run of a system with joints, springs and a kill-and-choke line:
// every array the dump lists stands under its own number with the values
// the system file holds for it, read back in this process.
TEST(DatabaseDump, GeneratedSystemListsTheArraysOfTheSystemFile) {
  const FixtureDatabase& db = FixtureDatabase::get("rich_ar");
  ASSERT_EQ(db.kavrin_exit(), 0);
  const LostegRun run(system_data_check("ARICH", "CALM", -5), {}, [&](const TempDir& d) {
    // The copied database must be in the run's directory as job.db before losteg starts, which is
    // why it is passed as a preparation step.
    std::filesystem::copy_file(db.path(), d.path("job.db"),
                               std::filesystem::copy_options::overwrite_existing);
  });
  ASSERT_EQ(run.exit_code(), 0) << run.print_file();
  const std::vector<ListedArray> listed = listed_arrays(run.print_lines());
  // Two fewer than the 67 numbers in the constructor's table above.
  ASSERT_EQ(listed.size(), 65u) << "the arrays of the dump table, 11 to 343";

  UnitCapture quiet(kPrint);
  WorkArray wa(4'000'000);
  const auto iwa = wa.words();
  const int unit = INSPAR(26);
  unit_close(unit);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  ASSERT_EQ(unit_open(unit, run.path("job_sys.db"), how), 0);
  int ierr = 0;
  DMSRST(iwa, static_cast<int>(wa.size()), unit, INSPAR(3), kPrint, 1, ierr);
  // Brings the arrays into the work array. The comparison below reads them from there after the
  // unit is closed, so the fetch has to come before the close.
  DMSFET(iwa, 11, -89, 300, -399, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(unit);

  for (const ListedArray& a : listed) {
    SCOPED_TRACE(a.number);
    EXPECT_GT(a.pointer, 0);
    const int words = DMSINF(iwa, a.number, 2);
    const int count = DMSINF(iwa, a.number, 1);
    // The same rule as for INTINP above: the smaller of announced and stored count, and never
    // below zero, which the conversion to size_t would turn into a huge number.
    ASSERT_EQ(a.values.size(), static_cast<std::size_t>(std::max(0, std::min(a.length, count))));
    for (std::size_t i = 0; i < a.values.size(); ++i) {
      const int e = static_cast<int>(i) + 1;
      // Each value as the file holds it, in the listing's own field.
      Line want;
      // The database tells two-word elements apart, but one-word reals and integers look alike to
      // it, so the form of the printed values decides between those.
      if (words == 2) {
        want.E(DPGET1(iwa, dble_view(iwa), a.number, e), 11, 4);
      } else if (a.reals) {
        want.E(REGET1(iwa, real_view(iwa), a.number, e), 11, 4);
      } else {
        want.I(INGET1(iwa, a.number, e), 12);
      }
      // The parser split the listing at blanks, so the padding of the formatted field must go
      // before the texts can match. Comparing text keeps the check to the digits the listing
      // prints.
      std::string w = want.str();
      w.erase(0, w.find_first_not_of(' '));
      EXPECT_EQ(a.values[i], w) << e;
    }
  }
}

}  // namespace
}  // namespace tendra::test::database_dump_test
