// The contact, spring and pipe-in-pipe tables of a generated system, read
// back whole as a restart or MURVAL reads a system file and checked before
// use: the sound system passes, and a number in one of the tables that
// points past what it numbers is refused as damage of the file, with a
// message naming the file, the array and the word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "fem/stored_system_check.h"
#include "static_module/riser_generation.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/system_model_fixture.h"
#include "static_module/tests/system_print_golden.h"

namespace tendra::test::stored_system_tables_test {
namespace {

constexpr int kPrint = 87;

// The system that a data-check run of losteg generates for fixture
// `fixture` (riser `riser` in the calm environment), or that a run of the
// static input `statics` on the example's model leaves, its arrays 11 to
// 399 in core of a work array as the system file gives them.
class StoredSystem {
 public:
  StoredSystem(const std::string& fixture, std::string_view riser)
      : StoredSystem(system_data_check(riser, "CALM", 0), [&](const TempDir& d) {
          const FixtureDatabase& db = FixtureDatabase::get(fixture);
          EXPECT_EQ(db.kavrin_exit(), 0);
          std::filesystem::copy_file(db.path(), d.path("job.db"),
                                     std::filesystem::copy_options::overwrite_existing);
        }) {}
  StoredSystem(const std::string& statics, const std::function<void(const TempDir&)>& prepare)
      : wa_(3'000'000) {
    const LostegRun run(statics, {}, prepare);
    EXPECT_EQ(run.exit_code(), 0) << run.print_file();
    UnitCapture print(kPrint);
    const int unit = INSPAR(26);
    unit_close(unit);
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    EXPECT_EQ(unit_open(unit, run.path("job_sys.db"), how), 0);
    int ierr = 0;
    DMSRST(wa_.words(), static_cast<int>(wa_.size()), unit, INSPAR(3), kPrint, 1, ierr);
    DMSFET(wa_.words(), 11, -std::min(399, DMSHDR(wa_.words(), 1)), 0, 0, 0, 1, ierr);
    unit_close(unit);
    EXPECT_EQ(ierr, 0);
  }

  // Word i of array n.
  std::int32_t& at(int n, int i) {
    return int_array(wa_.words(), n)[static_cast<std::size_t>(i - 1)];
  }
  std::int64_t size(int n) const { return DMSINF(wa_.words(), n, 1); }

  // The check's verdict and the lines it printed, the file watched as
  // "sys.db".
  bool fits(std::vector<std::string>& lines) {
    file_damage_watch("sys.db");
    UnitCapture print(kPrint);
    const bool ok = stored_system_fits(wa_.words(), kPrint);
    lines = print.lines();
    return ok;
  }

 private:
  WorkArray wa_;
};

std::string printed_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

struct Damage {
  std::string_view what;
  int array, word;
  std::int32_t value;
  std::string message;
};

// Each damage made alone in `system`, then undone.
void expect_refused(StoredSystem& system, const std::vector<Damage>& cases) {
  std::vector<std::string> lines;
  ASSERT_TRUE(system.fits(lines)) << printed_text(lines);
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t& word = system.at(c.array, c.word);
    const std::int32_t sound = word;
    word = c.value;
    EXPECT_FALSE(system.fits(lines));
    EXPECT_TRUE(file_damage_found());
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.message), lines.end()) << printed_text(lines);
    word = sound;
  }
}

// The rich AR system: a contact surface of two contact nodes on segment
// ends, one roller component (5 integer words), two global springs (their
// values 6 and 10 words of 16), 52 structural elements on 6 segments.
TEST(StoredSystemTables, ContactAndSpringTablesIndexOnlyWhatTheyNumber) {
  StoredSystem system("rich_ar", "ARICH");
  expect_refused(system,
                 {{"a contact surface's first node past the contact nodes", 300, 3, 2,
                   "   DAMAGED DATABASE sys.db: WORD 3 OF ARRAY 300 IS 2, OUTSIDE 1 TO 1"},
                  {"a contact node on a segment past the segments", 301, 1, 7,
                   "   DAMAGED DATABASE sys.db: WORD 1 OF ARRAY 301 IS 7, OUTSIDE 1 TO 6"},
                  {"a contact node at a third end", 301, 2, 3,
                   "   DAMAGED DATABASE sys.db: WORD 2 OF ARRAY 301 IS 3, OUTSIDE 1 TO 2"},
                  {"a roller component's words past their array", 303, 1, 6,
                   "   DAMAGED DATABASE sys.db: WORD 1 OF ARRAY 303 IS 6, OUTSIDE 1 TO 5"},
                  {"a spring on an element past the elements", 317, 1, 53,
                   "   DAMAGED DATABASE sys.db: WORD 1 OF ARRAY 317 IS 53, OUTSIDE 1 TO 52"},
                  {"a spring's values past their array", 317, 5, 12,
                   "   DAMAGED DATABASE sys.db: WORD 5 OF ARRAY 317 IS 12, OUTSIDE 1 TO 11"},
                  {"a spring of more points than its array holds", 317, 12, 4,
                   "   DAMAGED DATABASE sys.db: WORD 11 OF ARRAY 317 IS 7, OUTSIDE 1 TO 5"}});
}

// The rich AR system's rigid connection (KEYPAR word 74 1): its slave node
// (array 382) and the master the slave's node record names (array 379,
// word 2 of 10 a node) are nodes of the system, and the skew systems
// (KEYPAR word 41) have their array.
TEST(StoredSystemTables, RigidConnectionsAndSkewSystemsHaveTheirArrays) {
  StoredSystem system("rich_ar", "ARICH");
  const std::int32_t slave = system.at(382, 1);
  const std::string nodes = std::to_string(system.at(16, 1));
  expect_refused(system,
                 {{"a slave past the nodes", 382, 1, system.at(16, 1) + 1,
                   "   DAMAGED DATABASE sys.db: WORD 1 OF ARRAY 382 IS " +
                       std::to_string(system.at(16, 1) + 1) + ", OUTSIDE 1 TO " + nodes},
                  {"a slave's master past the nodes", 379, 10 * (slave - 1) + 2, 0,
                   "   DAMAGED DATABASE sys.db: WORD " + std::to_string(10 * (slave - 1) + 2) +
                       " OF ARRAY 379 IS 0, OUTSIDE 1 TO " + nodes},
                  {"more rigid connections than slave entries", 15, 74, system.at(16, 1) + 1,
                   "   DAMAGED DATABASE sys.db: KEYPAR WORD 74: ARRAY 382 OF " + nodes +
                       " ELEMENTS, NOT " + std::to_string(system.at(16, 1) + 1)},
                  {"more skew systems than their array holds", 15, 41, 2,
                   "   DAMAGED DATABASE sys.db: KEYPAR WORD 41: ARRAY 71 OF " +
                       std::to_string(system.size(71)) + " ELEMENTS, NOT 18"}});
}

// The pipe-in-pipe system: line 1 (elements 1-10, segment 1) around line 2
// (elements 11-20, segments 2 and 3), one pair of 11 master and 10 slave
// records, its curve of one point in array 395 of 9 values.
TEST(StoredSystemTables, PipeInPipeTablesIndexOnlyWhatTheyNumber) {
  StoredSystem system("pip_ar", "ARPIP");
  expect_refused(
      system,
      {{"a master record on an element past the elements", 388, 2, 21,
        "   DAMAGED DATABASE sys.db: WORD 2 OF ARRAY 388 IS 21, OUTSIDE 1 TO 20"},
       {"a master record at a third end", 388, 4, 3,
        "   DAMAGED DATABASE sys.db: WORD 4 OF ARRAY 388 IS 3, OUTSIDE 1 TO 2"},
       {"a slave record on a segment past the segments", 389, 2, 4,
        "   DAMAGED DATABASE sys.db: WORD 2 OF ARRAY 389 IS 4, OUTSIDE 1 TO 3"},
       {"a pair of more slave records than there are", 387, 4, 11,
        "   DAMAGED DATABASE sys.db: WORD 4 OF ARRAY 387 IS 11, OUTSIDE 0 TO 10"},
       {"a pair whose item is not one", 387, 1, 2,
        "   DAMAGED DATABASE sys.db: WORD 1 OF ARRAY 387 IS 2, OUTSIDE 1 TO 1"},
       {"an item whose curve runs past its values", 394, 3, 2,
        "   DAMAGED DATABASE sys.db: WORD 3 OF ARRAY 394 IS 2, OUTSIDE 0 TO 1"}});
}

// The example's catenary riser with its equations in sparse storage: 654
// equations on 109 supernodes, 1302 row-list entries, 6177 factor reals;
// array 25 holds MSPAR from word 11, the maps from word 61, MSICA from
// word 1369, MTREES from 3008, MSIFA from 3776 and the diagonal positions
// from 6045.
TEST(StoredSystemTables, SparseStorageIndexesOnlyWhatItNumbers) {
  // isolvr, the last item of the static condition card, 2: sparse storage.
  std::string statics = read_file(TENDRA_EXAMPLES_DIR "/catenary_riser_static.inp");
  constexpr std::string_view kCondition = "  0       0                       1.0     1      1";
  const std::size_t card = statics.find(kCondition);
  ASSERT_NE(card, std::string::npos);
  statics[card + kCondition.size() - 1] = '2';
  StoredSystem system(statics, std::function<void(const TempDir&)>());
  ASSERT_EQ(system.at(15, 75), 2);
  ASSERT_EQ(system.at(25, 3), 1369);
  // Word k of MSPAR and of the parts it places (41: element pointers of
  // MSICA, 46: row pointers of MTREES, 47: row lists of MSIFA).
  const auto mspar = [&](int k) { return 10 + k; };
  const int rows = 3776 - 1 + system.at(25, mspar(47));
  const int row_pointers = 3008 - 1 + system.at(25, mspar(46));
  expect_refused(
      system,
      {{"the maps where MSICA starts", 25, 3, 1368,
        "   DAMAGED DATABASE sys.db: WORD 3 OF ARRAY 25 IS 1368, OUTSIDE 1369 TO 1369"},
       {"more supernodes than the words of the array", 25, mspar(11), 7000,
        "   DAMAGED DATABASE sys.db: WORD 21 OF ARRAY 25 IS 7000, OUTSIDE 0 TO 6699"},
       {"an equation of an SPR node past the nodes", 25, 61, 110,
        "   DAMAGED DATABASE sys.db: WORD 61 OF ARRAY 25 IS 110, OUTSIDE 1 TO 109"},
       {"a row list's column past the equations", 25, rows + 5, 655,
        "   DAMAGED DATABASE sys.db: WORD " + std::to_string(rows + 5) +
            " OF ARRAY 25 IS 655, OUTSIDE 1 TO 654"},
       {"row pointers out of order", 25, row_pointers + 2, 12,
        "   DAMAGED DATABASE sys.db: WORD " + std::to_string(row_pointers + 2) +
            " OF ARRAY 25 IS 12, OUTSIDE 13 TO 1303"},
       {"a diagonal position among the first NEQ reals", 25, 6045, 654,
        "   DAMAGED DATABASE sys.db: WORD 6045 OF ARRAY 25 IS 654, OUTSIDE 655 TO 655"}});
}

}  // namespace
}  // namespace tendra::test::stored_system_tables_test
