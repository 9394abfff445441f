// Whole runs of losteg on files and inputs that a careless or hostile user
// may give it: each run ends with its documented exit code and a message,
// and every input and earlier output keeps its bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "static_module/tests/losteg_run.h"

namespace tendra::test::losteg_refusals_test {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1;
constexpr int kModelDatabase = 3;
constexpr int kInput = 4;
constexpr int kGeneration = 5;

const std::vector<std::string> kNames = {"job.inp", "job.prt", "job.db",
                                         "sys.db",  "dump.db", "sta.ffi"};

std::string example_statics() {
  return bundled_example("catenary_riser_static.inp");
}

// The example's static input as a restart of its own run STAT01.
std::string restart_statics() {
  std::string s = replaced(example_statics(), "  1       CATRIS  1", "  2       CATRIS  1");
  return replaced(s, "RUN IDENTIFICATION\n' identifier of this static state\n  STAT01\n",
                  "  STAT01\nRUN IDENTIFICATION\n' identifier of this static state\n  STAT02\n");
}

// The example's model with another bending stiffness of its bottom section:
// another model under the same identifiers.
std::string other_model() {
  return replaced(bundled_example("catenary_riser.inp"), "' EI (kN m2)\n  80.0",
                  "' EI (kN m2)\n  85.0");
}

// `n` bytes of a fixed pseudo-random sequence.
std::string random_bytes(std::size_t n) {
  std::mt19937 gen(20261217);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

void write(const TempDir& d, std::string_view leaf, const std::string& text) {
  std::ofstream(d.path(leaf), std::ios::binary) << text;
}

// A database file word by word, with its control data at the file's start:
// word k (from 1), entry n of control array c (0 element counts, 4 file
// records), and word i of array n on the file.
class DatabaseWords {
 public:
  explicit DatabaseWords(std::string path) : path_(std::move(path)) {
    const std::string bytes = read_file(path_);
    w_.resize(bytes.size() / 4);
    std::memcpy(w_.data(), bytes.data(), 4 * w_.size());
  }
  std::int32_t& word(std::int64_t k) { return w_.at(static_cast<std::size_t>(k - 1)); }
  std::int32_t& control(int c, int n) { return word(std::int64_t{c} * word(6) + n); }
  std::int32_t& at(int n, int i) { return word((std::int64_t{control(4, n)} - 1) * 128 + i); }
  void save() const {
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(w_.data()), static_cast<std::streamsize>(4 * w_.size()));
  }

 private:
  std::string path_;
  std::vector<std::int32_t> w_;
};

// The example's model database as KAVRIN lays it out from its base array
// 600: array 605 names the single-riser arrays (word 1 the first integer
// array, whose next array holds the number of lines as word 2), array 611
// the first arrays of each environment, 654 is the integer array of the
// riser's first line (word 1 its segments) and 665 the counts of a cross
// section (word 2 its bending stiffness values).
constexpr int kRiserArrays = 605, kEnvironmentArrays = 611, kFirstLine = 654,
              kCrossSection = 665;
constexpr std::int32_t kLargest = 2'147'483'647;
// KEYPAR, the key record of the system, and its word holding the number of
// elements.
constexpr int kKeyparArray = 15, kElementCount = 69;

std::function<void(const TempDir&)> damaged_database(std::function<void(DatabaseWords&)> damage) {
  return [damage](const TempDir& d) {
    DatabaseWords db(d.path("job.db"));
    damage(db);
    db.save();
  };
}

// The example's basis run STAT01 on the model database, run once for the
// test program: its input, print, terminal output, system, dump and static
// results files.
class ExampleBasis {
 public:
  static const ExampleBasis& get() {
    static const ExampleBasis basis;
    return basis;
  }
  const TempDir& dir() const { return dir_; }
  int exit_code() const { return exit_; }

 private:
  ExampleBasis() : dir_("losteg_basis") {
    write(dir_, "basis.inp", example_statics());
    fs::copy_file(ExampleDatabase::get().path(), dir_.path("job.db"));
    exit_ = run_program(dir_, TENDRA_LOSTEG_EXE,
                        {"basis.inp", "basis.prt", "job.db", "sys.db", "dump.db", "sta.ffi"},
                        "basis.txt");
  }
  TempDir dir_;
  int exit_ = -1;
};

// The files of the example's basis run in `d`, as if it had run there.
void copy_example_basis(const TempDir& d) {
  const ExampleBasis& basis = ExampleBasis::get();
  ASSERT_EQ(basis.exit_code(), 0);
  for (const auto& e : fs::directory_iterator(basis.dir().dir())) {
    fs::copy_file(e.path(), d.path(e.path().filename().string()),
                  fs::copy_options::overwrite_existing);
  }
}

struct Refusal {
  std::string_view what;
  std::string statics;                          // job.inp
  std::function<void(const TempDir&)> prepare;  // more files, after job.db is copied
  std::vector<std::string> names;               // standard input
  int exit_code;
  std::string_view file;  // where the message is: print or terminal
  std::string message;    // a whole line of it
};

TEST(LostegRefusals, EachEndsWithItsCodeAndMessageAndKeepsEveryFile) {
  const std::vector<std::string> print_is_db = {"job.inp", "./job.db", "job.db",
                                                "sys.db",  "dump.db",  "sta.ffi"};
  const std::vector<std::string> full_print = {"job.inp", "/dev/full", "job.db",
                                               "sys.db",  "dump.db",   "sta.ffi"};
  const auto text_dump = [](const TempDir& d) {
    std::string text;
    while (text.size() < 2048) text += "This is a text file, not a dump of a basis run.\n";
    write(d, "dump.db", text);
  };
  const auto random_dump = [](const TempDir& d) { write(d, "dump.db", random_bytes(4096)); };
  const auto cut_database = [](const TempDir& d) {
    fs::resize_file(d.path("job.db"), fs::file_size(d.path("job.db")) / 2);
  };
  // The basis run of another model with the same identifiers (the example
  // with a stiffer bottom section) leaves its dump and files.
  const auto other_model_run = [](const TempDir& d) {
    write(d, "other.inp", other_model());
    ASSERT_EQ(
        run_program(d, TENDRA_KAVRIN_EXE, {"other.inp", "other.prt", "other.db"}, "other.txt"), 0);
    write(d, "basis.inp", example_statics());
    ASSERT_EQ(run_program(d, TENDRA_LOSTEG_EXE,
                          {"basis.inp", "basis.prt", "other.db", "sys.db", "dump.db", "sta.ffi"},
                          "basis.txt"),
              0);
  };
  // A basis run's dump whose KEYPAR, the key record of the system that a
  // restart reads word by word, is cut to 60 of its 150 words.
  const auto short_keypar_dump = [](const TempDir& d) {
    ASSERT_NO_FATAL_FAILURE(copy_example_basis(d));
    DatabaseWords dump(d.path("dump.db"));
    dump.control(0, 15) = 60;
    dump.save();
  };
  // A basis run's dump with one more element in KEYPAR than its arrays
  // hold, which the restart's analysis would take as its loop bound.
  const auto element_count_dump = [](const TempDir& d) {
    ASSERT_NO_FATAL_FAILURE(copy_example_basis(d));
    DatabaseWords dump(d.path("dump.db"));
    ++dump.at(kKeyparArray, kElementCount);
    dump.save();
  };
  // The basis run's static results file, continued by a restart, damaged
  // in its key (word k of record 1) or its table (entry n: its first
  // record, then its length).
  const auto damaged_results = [](std::function<void(DatabaseWords&)> damage) {
    return [damage](const TempDir& d) {
      ASSERT_NO_FATAL_FAILURE(copy_example_basis(d));
      DatabaseWords results(d.path("sta.ffi"));
      damage(results);
      results.save();
    };
  };
  const auto table_entry = [](DatabaseWords& f, int n, int word) -> std::int32_t& {
    return f.word((std::int64_t{f.word(3)} - 1) * 128 + 2 * n - 2 + word);
  };
  const Refusal cases[] = {
      {"print file named as the model database",
       example_statics(),
       {},
       print_is_db,
       kFiles,
       "terminal.txt",
       "    SAME FILE AS THE MODEL DATABASE - NOT OPENED"},
      {"restart from a text file", restart_statics(), text_dump, kNames, kInput, "job.prt",
       "   NO DUMP OF A BASIS RUN ON FILE dump.db"},
      {"restart from random bytes", restart_statics(), random_dump, kNames, kInput, "job.prt",
       "   NO DUMP OF A BASIS RUN ON FILE dump.db"},
      {"NSTEP beyond the integer range of the step count",
       replaced(example_statics(), "  10     20     1.0E-5", "  2147483647 20 1.0E-5"),
       {},
       kNames,
       kInput,
       "job.prt",
       "   Number of load steps ........: NSTEP =******"},
      {"MAXIT beyond the integer range of the iteration count",
       replaced(example_statics(), "  10     20     1.0E-5", "  10 2147483647 1.0E-5"),
       {},
       kNames,
       kInput,
       "job.prt",
       "   Maximum number of iterations : MAXIT =******"},
      {"print file on a full device",
       example_statics(),
       {},
       full_print,
       kFiles,
       "terminal.txt",
       " *** LOSTEG: OUTPUT TO FILE /dev/full FAILED: No space left on device"},
      {"restart from the dump of another model with the same identifiers", restart_statics(),
       other_model_run, kNames, kInput, "job.prt",
       "   DUMP dump.db BELONGS TO ANOTHER MODEL THAN THE MODEL DATABASE job.db"},
      {"model database cut to half its length", example_statics(), cut_database, kNames,
       kModelDatabase, "job.prt", "   *** ERROR RETURN FROM ROUTINE - LOSTEG - ***"},
      // Array numbers and counts that the model database gives, damaged.
      {"single-riser array without elements", example_statics(),
       damaged_database([](DatabaseWords& db) { db.control(0, kRiserArrays) = 0; }), kNames,
       kModelDatabase, "job.prt",
       "   DAMAGED DATABASE job.db: NO WORD 1 IN ARRAY 605 (SINGLE-RISER INTEGER ARRAYS)"},
      {"single-riser array of an undefined element size", example_statics(),
       damaged_database([](DatabaseWords& db) { db.control(1, kRiserArrays) = 0; }), kNames,
       kModelDatabase, "job.prt", "   DAMAGED DATABASE job.db: ARRAY 605 CANNOT BE FETCHED"},
      {"single-riser arrays past the last array", example_statics(),
       damaged_database([](DatabaseWords& db) { db.at(kRiserArrays, 1) = kLargest; }), kNames,
       kModelDatabase, "job.prt",
       "   DAMAGED DATABASE job.db: ARRAYS 2147483647 TO 2147483648 (SINGLE-RISER INTEGER ARRAYS) "
       "OUTSIDE THE DATABASE"},
      {"number of lines beyond the arrays of the database", example_statics(),
       damaged_database([](DatabaseWords& db) { db.at(db.at(kRiserArrays, 1) + 1, 2) = kLargest; }),
       kNames, kModelDatabase, "job.prt",
       "   DAMAGED DATABASE job.db: NUMBER OF LINES 2147483647 (ARRAY 621) BEYOND THE ARRAYS OF "
       "THE DATABASE"},
      {"real single-riser arrays past the last array", example_statics(),
       damaged_database([](DatabaseWords& db) { db.at(kRiserArrays, 2) = kLargest; }), kNames,
       kModelDatabase, "job.prt",
       "   DAMAGED DATABASE job.db: ARRAYS 2147483647 TO 2147483656 (SINGLE-RISER REAL ARRAYS) "
       "OUTSIDE THE DATABASE"},
      {"environment arrays past the last array", example_statics(),
       damaged_database([](DatabaseWords& db) { db.at(kEnvironmentArrays, 1) = kLargest; }),
       kNames, kModelDatabase, "job.prt",
       "   DAMAGED DATABASE job.db: ARRAYS 2147483647 TO 2147483651 (ENVIRONMENT INTEGER ARRAYS) "
       "OUTSIDE THE DATABASE"},
      {"segments of a line beyond its arrays", example_statics(),
       damaged_database([](DatabaseWords& db) { db.at(kFirstLine, 1) = kLargest; }), kNames,
       kModelDatabase, "job.prt",
       "   DAMAGED DATABASE job.db: NUMBER OF SEGMENTS 2147483647 (ARRAY 654) BEYOND THE LINE'S "
       "ARRAYS"},
      {"restart from a dump whose KEYPAR is cut short", restart_statics(), short_keypar_dump,
       kNames, kInput, "job.prt", "   DAMAGED DATABASE dump.db: NO WORD 150 IN ARRAY 15 (KEYPAR)"},
      {"restart from a dump with more elements than its arrays hold", restart_statics(),
       element_count_dump, kNames, kInput, "job.prt",
       "   DAMAGED DATABASE dump.db: KEYPAR WORD 69: ARRAY 31 OF 110 ELEMENTS, NOT 111"},
      // The example's basis run stores 10 steps, arrays 1 to 44, on 967
      // records, its table of 20000 entries from record 21, the next free
      // record 968.
      {"restart onto a static results file whose next free record is its names",
       restart_statics(), damaged_results([](DatabaseWords& f) { f.word(7) = 2; }), kNames,
       kInput, "job.prt",
       "   DAMAGED DATABASE sta.ffi: THE TABLE OF KEY(3) 21 AT RECORDS 21 TO 333, NOT BEFORE "
       "KEY(7) 2 ON 967 RECORDS"},
      {"restart onto a static results file whose table is too short for its steps",
       restart_statics(), damaged_results([](DatabaseWords& f) { f.word(2) = 1; }), kNames,
       kInput, "job.prt",
       "   DAMAGED DATABASE sta.ffi: KEY(2) 1: NOT A TABLE OF ARRAYS 1 TO 44"},
      {"restart onto a static results file with an array past its end", restart_statics(),
       damaged_results([&](DatabaseWords& f) { table_entry(f, 2, 1) = 1331; }), kNames, kInput,
       "job.prt",
       "   DAMAGED DATABASE sta.ffi: ARRAY 2 OF 150 ELEMENTS AT RECORDS 1331 TO 1332, NOT BEFORE "
       "KEY(7) 968 ON 967 RECORDS"},
      {"restart onto a static results file with a step's displacements cut short",
       restart_statics(), damaged_results([&](DatabaseWords& f) { --table_entry(f, 15, 2); }),
       kNames, kInput, "job.prt",
       "   DAMAGED DATABASE sta.ffi: ARRAY 15 OF 1331 ELEMENTS, NOT 1332"},
      {"restart onto a static results file with a longer control record", restart_statics(),
       damaged_results([&](DatabaseWords& f) { ++table_entry(f, 1, 2); }), kNames, kInput,
       "job.prt", "   DAMAGED DATABASE sta.ffi: ARRAY 1 OF 21 ELEMENTS, NOT 20"},
      // Input refusals that name their reason on standard error, which the
      // terminal shows after standard output.
      {"a first group other than the control group",
       "RUN IDENTIFICATION\n  STAT01\nEND\n",
       {},
       kNames,
       kInput,
       "terminal.txt",
       "     FIRST DATA GROUP MUST BE : LOSG  CONT  INFO"},
      {"a pure catenary analysis with parameter variation",
       replaced(replaced(example_statics(), "  1       CATRIS  1      0", "  1       CATRIS  2      0"),
                "\n  CATFEM\n", "\n  CAT\n"),
       {},
       kNames,
       kInput,
       "terminal.txt",
       "     ** 1 ERROR(S) IN THE INPUT FILE job.inp - SEE THE MESSAGES ABOVE **"},
      {"bending stiffness table beyond what a system holds", example_statics(),
       damaged_database([](DatabaseWords& db) { db.at(kCrossSection, 2) = kLargest; }), kNames,
       kGeneration, "job.prt", "     STIFFNESS DATA OF CROSS SECTION "},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("losteg_refusal");
    write(dir, "job.inp", c.statics);
    fs::copy_file(ExampleDatabase::get().path(), dir.path("job.db"));
    if (c.prepare) c.prepare(dir);
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& e : fs::directory_iterator(dir.dir())) {
      before.emplace_back(e.path().string(), read_file(e.path().string()));
    }
    const int code = run_program(dir, TENDRA_LOSTEG_EXE, c.names, "terminal.txt");
    EXPECT_EQ(code, c.exit_code) << read_file(dir.path("terminal.txt"));
    EXPECT_TRUE(has_line(lines_of(read_file(dir.path(c.file))), c.message))
        << read_file(dir.path(c.file));
    for (const auto& [path, bytes] : before) EXPECT_EQ(read_file(path), bytes) << path;
  }
}

// A new run's static results file holds that run's results only, whatever
// the file held before: the same job run twice, or over another job's
// results file, writes the same number of records as a first run, and a
// restart from it goes on.
TEST(LostegRefusals, ANewRunStartsItsStaticResultsFileEmpty) {
  TempDir dir("losteg_twice");
  write(dir, "job.inp", example_statics());
  fs::copy_file(ExampleDatabase::get().path(), dir.path("job.db"));
  ASSERT_EQ(run_program(dir, TENDRA_LOSTEG_EXE, kNames, "terminal.txt"), 0);
  const auto first = fs::file_size(dir.path("sta.ffi"));
  ASSERT_EQ(run_program(dir, TENDRA_LOSTEG_EXE, kNames, "terminal.txt"), 0);
  EXPECT_EQ(fs::file_size(dir.path("sta.ffi")), first);

  write(dir, "sta.ffi", random_bytes(3 * first));
  ASSERT_EQ(run_program(dir, TENDRA_LOSTEG_EXE, kNames, "terminal.txt"), 0);
  EXPECT_EQ(fs::file_size(dir.path("sta.ffi")), first);

  write(dir, "restart.inp", restart_statics());
  EXPECT_EQ(run_program(dir, TENDRA_LOSTEG_EXE,
                        {"restart.inp", "restart.prt", "job.db", "sys.db", "dump.db", "sta.ffi"},
                        "restart.txt"),
            0)
      << read_file(dir.path("restart.txt")) << read_file(dir.path("restart.prt"));
}

// A dump belongs to the model, not to one writing of its database: a restart
// goes on with the model database written again from the same input.
TEST(LostegRefusals, ARestartTakesTheDumpOfItsModelWrittenAgain) {
  TempDir dir("losteg_same_model");
  write(dir, "job.inp", example_statics());
  fs::copy_file(ExampleDatabase::get().path(), dir.path("job.db"));
  ASSERT_EQ(run_program(dir, TENDRA_LOSTEG_EXE, kNames, "terminal.txt"), 0);
  ASSERT_EQ(run_program(
                dir, TENDRA_KAVRIN_EXE,
                {std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser.inp", "again.prt", "again.db"},
                "again.txt"),
            0);
  write(dir, "restart.inp", restart_statics());
  EXPECT_EQ(run_program(dir, TENDRA_LOSTEG_EXE,
                        {"restart.inp", "restart.prt", "again.db", "sys.db", "dump.db", "sta.ffi"},
                        "restart.txt"),
            0)
      << read_file(dir.path("restart.txt")) << read_file(dir.path("restart.prt"));
}

// Input that never ends a line, or is binary throughout, ends the run
// through the input error path with a print file of bounded length.
TEST(LostegRefusals, EndlessOrBinaryInputEndsTheRun) {
  for (const std::string input : {"/dev/zero", "/dev/urandom"}) {
    SCOPED_TRACE(input);
    TempDir dir("losteg_endless");
    fs::copy_file(ExampleDatabase::get().path(), dir.path("job.db"));
    const std::string db = read_file(dir.path("job.db"));
    const int code =
        run_program(dir, TENDRA_LOSTEG_EXE,
                    {input, "job.prt", "job.db", "sys.db", "dump.db", "sta.ffi"}, "terminal.txt");
    EXPECT_NE(code, 0);
    EXPECT_LT(fs::file_size(dir.path("job.prt")), 4u << 20);
    EXPECT_EQ(read_file(dir.path("job.db")), db);
  }
}

}  // namespace
}  // namespace tendra::test::losteg_refusals_test
