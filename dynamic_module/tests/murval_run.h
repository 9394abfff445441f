// Test helper: the bundled catenary riser's model database and system file,
// written once per test program by kavrin and losteg in processes of their
// own, and runs of the murval executable in a private directory with its
// file names on standard input and chosen environment settings.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"

namespace tendra::test {

// Whole, through the stream buffer: a character at a time, the unoptimised
// test code under the sanitizers takes a second for a database file.
inline std::string murval_read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream text;
  text << f.rdbuf();
  return std::move(text).str();
}

// A database file word by word: word k (from 1), entry n of control array
// c (0 element counts, 4 file records), and word i of array n on the file.
class MurvalDatabaseWords {
 public:
  explicit MurvalDatabaseWords(std::string path) : path_(std::move(path)) {
    const std::string bytes = murval_read_file(path_);
    w_.resize(bytes.size() / 4);
    std::memcpy(w_.data(), bytes.data(), 4 * w_.size());
  }
  std::int32_t& word(std::int64_t k) { return w_.at(static_cast<std::size_t>(k - 1)); }
  std::int32_t& control(int c, int n) { return word(std::int64_t{c} * word(6) + n); }
  std::int32_t& at(int n, int i) { return word((std::int64_t{control(4, n)} - 1) * 128 + i); }
  void save() const {
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(w_.data()),
               static_cast<std::streamsize>(4 * w_.size()));
  }

 private:
  std::string path_;
  std::vector<std::int32_t> w_;
};

inline std::vector<std::string> murval_lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Whether `text` has a line that is `line` to the character.
inline bool murval_has_line(const std::string& text, std::string_view line) {
  for (const std::string& l : murval_lines_of(text)) {
    if (l == line) return true;
  }
  return false;
}

// Text `text` with each `from` of `edits` (its first occurrence) replaced by
// its `to`; a `from` not found fails the test.
using MurvalEdits = std::vector<std::pair<std::string, std::string>>;
inline std::string murval_edited(std::string text, const MurvalEdits& edits) {
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// Array n of the work array dumped on the dump file at `path`, as values of
// T (double, or float for a single-precision array).
template <class T>
std::vector<T> murval_dumped(const std::string& path, int n) {
  constexpr int kDumpUnit = 27, kPrint = 78, kWords = 4'000'000;
  UnitCapture quiet(kPrint);
  unit_close(kDumpUnit);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  EXPECT_EQ(unit_open(kDumpUnit, path, how), 0);
  WorkArray wa(kWords);
  int ierr = 0;
  DMSRST(wa.words(), kWords, kDumpUnit, INSPAR(3), kPrint, 1, ierr);
  EXPECT_EQ(ierr, 0);
  DMSFET(wa.words(), n, 0, 0, 0, 0, 1, ierr);
  EXPECT_EQ(ierr, 0);
  const ArrayViews v(wa.words());
  std::vector<T> values;
  if constexpr (std::is_same_v<T, double>) {
    values.assign(v.dbls(n).begin(), v.dbls(n).end());
  } else {
    values.assign(v.reals(n).begin(), v.reals(n).end());
  }
  unit_close(kDumpUnit);
  return values;
}

// Array n (doubles) of the work array dumped on the dump file at `path`.
inline std::vector<double> murval_dumped_array(const std::string& path, int n) {
  return murval_dumped<double>(path, n);
}

// Array n of the system file at `path` as losteg left it, as words (an
// array of doubles holds two words a value).
inline std::vector<std::int32_t> murval_system_array(const std::string& path, int n) {
  constexpr int kPrint = 78;
  UnitCapture quiet(kPrint);
  const int unit = INSPAR(26);
  unit_close(unit);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  EXPECT_EQ(unit_open(unit, path, how), 0);
  WorkArray wa(2'000'000);
  int ierr = 0;
  DMSRST(wa.words(), static_cast<int>(wa.size()), unit, INSPAR(3), kPrint, 1, ierr);
  DMSFET(wa.words(), n, 0, 0, 0, 0, 1, ierr);
  unit_close(unit);
  EXPECT_EQ(ierr, 0) << n;
  const std::span<std::int32_t> a = ArrayViews(wa.words()).ints(n);
  return {a.begin(), a.end()};
}

// Array n (doubles) of the system file at `path` as losteg left it.
inline std::vector<double> murval_system_doubles(const std::string& path, int n) {
  const std::vector<std::int32_t> words = murval_system_array(path, n);
  std::vector<double> values(words.size() / 2);
  std::memcpy(values.data(), words.data(), 8 * values.size());
  return values;
}

// A copy at `to` of the system file at `from`, made a system of `bodies`
// coupled bodies without the body model's lines in it: KEYPAR word 71 gives
// the count, and the body tables IQAVBO (329, 11 integers a body), TINBOD
// (330, 9 doubles) and SISIK (339, 6 reals) have their rows, zero. Arrays
// 331 and 332 are stored with stale words (a body-system work array of 1000
// words, a start table of 900 entries), as a data check stores the body
// database it set up. The copy carries the stamp of the model database at
// `model`.
inline void murval_coupled_system_file(const std::string& from, const std::string& to,
                                       const std::string& model, int bodies) {
  // The system file's arrays are read and written on the unit they were
  // stored from.
  const int kSystem = INSPAR(26);
  constexpr int kModel = 29, kPrint = 78;
  UnitCapture quiet(kPrint);
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  UnitOpen how;
  how.status = kOpenOld;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  unit_close(kSystem);
  unit_close(kModel);
  ASSERT_EQ(unit_open(kSystem, to, how), 0);
  how.status = kOpenReadOnly;
  ASSERT_EQ(unit_open(kModel, model, how), 0);
  WorkArray wa(2'000'000);
  int ierr = 0;
  DMSRST(wa.words(), static_cast<int>(wa.size()), kSystem, INSPAR(3), kPrint, 1, ierr);
  DMSFET(wa.words(), 15, 0, 0, 0, 0, 1, ierr);
  PUTIN1(wa.words(), 15, 71, bodies);
  DMSSTO(wa.words(), 15, 0, 0, 0, 0, 1, ierr);
  int pos = 0;
  DEFAL1(wa.words(), 329, 11 * bodies, 1, pos, 1, ierr);
  DEFAL1(wa.words(), 330, 9 * bodies, 2, pos, 1, ierr);
  DEFAL1(wa.words(), 339, 6 * bodies, 1, pos, 1, ierr);
  DEFAL1(wa.words(), 331, 1000, 1, pos, 1, ierr);
  for (std::int32_t& w : ArrayViews(wa.words()).ints(331)) w = 0x7F7F7F7F;
  DEFAL1(wa.words(), 332, 900, 1, pos, 1, ierr);
  for (std::int32_t& w : ArrayViews(wa.words()).ints(332)) w = -1;
  // Stored anew after the file's last array: the old copies stay where they
  // are, unused.
  DMSASG(wa.words(), kSystem, 329, 330, 339, 331, 332, 1, ierr);
  DMSSTO(wa.words(), 329, 330, 339, 331, 332, 1, ierr);
  int rec = INSPAR(3);
  DMSDMP(wa.words(), kSystem, rec, 1, ierr);
  std::string report;
  for (const std::string& l : quiet.lines()) report += l + "\n";
  EXPECT_EQ(ierr, 0) << report;
  EXPECT_EQ(dms_stamp_from_model(kModel, INSPAR(3), kSystem, INSPAR(3)), 0);
  unit_close(kSystem);
  unit_close(kModel);
}

// Runs `exe` in `dir` with `names` on standard input, one a line, and its
// terminal output in the file `terminal`; the MURVAL and LOSTEG sizing
// variables and HLA_EXPORT are unset, then `env` ("NAME=value") set.
// Returns the exit code (-1 when the program did not exit).
inline int murval_run_program(const TempDir& dir, std::string_view exe,
                              const std::vector<std::string>& names, std::string_view terminal,
                              const std::vector<std::string>& env = {}) {
  std::string command = "cd '" + dir.dir().string() + "' && printf '%s\\n'";
  for (const std::string& n : names) command += " '" + n + "'";
  command +=
      " | env -u TENDRA_LOSTEG_MEM -u TENDRA_MAXSTA_IFNSTA -u TENDRA_MURVAL_MEM"
      " -u TENDRA_MAXIRR_IFNIRR -u TENDRA_MAXDYN_IFNDYN -u HLA_EXPORT";
  for (const std::string& e : env) command += " '" + e + "'";
  command += " '" + std::string(exe) + "' > '" + std::string(terminal) + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The rows of murval's eigenvalue table in the print lines `prt`:
// eigenvalue, circular frequency, period and relative error.
inline std::vector<std::array<double, 4>> murval_eigenvalue_rows(
    const std::vector<std::string>& prt) {
  std::vector<std::array<double, 4>> rows;
  for (std::size_t k = 0; k < prt.size(); ++k) {
    if (prt[k].rfind("   EIGENVALUE    EIGEN", 0) != 0) continue;
    for (std::size_t r = k + 3; r < prt.size() && !prt[r].empty() && prt[r][0] == ' '; ++r) {
      std::istringstream in(prt[r]);
      int number = 0;
      std::array<double, 4> v{};
      if (!(in >> number >> v[0] >> v[1] >> v[2] >> v[3])) break;
      rows.push_back(v);
    }
    break;
  }
  return rows;
}

// The file names a murval job in a directory of its own reads on standard
// input, in their order: input, print, model database, system file, dump,
// irregular-sea and dynamic result files, restart file.
inline const std::vector<std::string> kMurvalJobNames = {
    "job.inp", "job.prt", "job.db", "sys.db", "dmp.db", "irr.ffi", "dyn.ffi", "job.raf"};

// murval in `dir` on <name>.inp against model.db and sys.db there, its
// other files named after `name` (<name>.prt, <name>_dmp.db, <name>_irr.ffi,
// <name>_dyn.ffi, <name>.raf; the terminal output <name>.txt). The exit code.
inline int murval_run_named(const TempDir& dir, const std::string& name) {
  return murval_run_program(dir, TENDRA_MURVAL_EXE,
                            {name + ".inp", name + ".prt", "model.db", "sys.db", name + "_dmp.db",
                             name + "_irr.ffi", name + "_dyn.ffi", name + ".raf"},
                            name + ".txt");
}

// kavrin on model.inp, then losteg on static.inp, both in `dir`: model.db,
// sys.db, dump.db and sta.ffi beside them. The first non-zero exit code, or
// 0 when both ran.
inline int murval_run_statics(const TempDir& dir) {
  const int kavrin =
      murval_run_program(dir, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                         "kavrin.txt");
  if (kavrin != 0) return kavrin;
  return murval_run_program(dir, TENDRA_LOSTEG_EXE,
                            {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"},
                            "losteg.txt");
}

// The text of fixture `leaf` of the dynamic tests' fixtures with `edits`.
inline std::string murval_fixture(std::string_view leaf, const MurvalEdits& edits = {}) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_edited(murval_read_file(path), edits);
}

// Riser identifier `idris` padded to the 8 characters of the control card.
inline std::string murval_riser_id(std::string_view idris) {
  std::string id(idris);
  id.resize(8, ' ');
  return id;
}

// A nonlinear time-domain run of riser `idris` (up to 8 characters) in still
// water, `title` its first title line: one period of the fixtures' regular
// wave of 1.0E-6 m and 10 s in 40 steps, the envelopes stored.
inline std::string murval_still_water_run(std::string_view title, std::string_view idris) {
  const std::string id = murval_riser_id(idris);
  return "MURVAL CONTROL INFORMATION 3.6\n" + std::string(title) +
         "\nStill water\nAnalysis run\n"
         "  ANAL    REGU   " +
         id +
         "CALM   STAT01  NOIRR   REG001\n"
         "REGULAR WAVE ANALYSIS\n  1     40       1      0\n"
         "REGULAR WAVE LOADING\n  1  1  2\n"
         "REGWAV PRINT OPTIONS\n  0  0  0\n"
         "TIME DOMAIN PROCEDURE\n  2   1   0   0   0   0\n  4.0  0.5  1.0  0.0  0.0\n"
         "  1   1   5   0.01   0.0   0   0   0   0\n"
         "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-8   1   0   0\n"
         "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
}

// The taut string fixture with its second support on a motionless vessel 1
// (`after_vessel` follows the vessel's line) and `elements` elements.
inline std::string murval_string_on_vessel(int elements, const std::string& after_vessel = "") {
  // The path is built by appending, which compiles without a bounds warning.
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/taut_string.inp");
  return murval_edited(
      murval_read_file(path),
      {{"  2      1     2       0     0       0     0", "  2      1     2       1     0       0     0"},
       {"  2      0     1   1   1   0    0    0    GLOBAL  NO",
        "  2      1     1   1   1   0    0    0    GLOBAL  NO"},
       {"  100.0          0.0  -100.0   100.1     0.0  -100.0\n",
        "  100.0          0.0  -100.0   100.1     0.0  -100.0\n"
        "  1  NONE  100.1  0.0  -100.0  0.0\n" +
            after_vessel},
       {"  1      0      0      40     100.0",
        "  1      0      0      " + std::to_string(elements) + "     100.0"}});
}

// A CRS1 section of constant stiffness for the fixture cantilevers: mass
// `mass` (Mg/m), displaced area `area` (m2), radius of gyration 0.25 m, EA
// 2.0E6 kN, bending stiffness `ei` (kN m2), GT 7700 kN m2, normal drag
// coefficient `cdn` on the diameter 0.2 m, no added mass.
inline std::string murval_crs1_section(double mass, double area, double ei, double cdn = 0.0) {
  return "NEW COMPONENT CRS1\n  1       20.0         0.0           0.0\n  " +
         std::to_string(mass) + "  " + std::to_string(area) +
         "  0.0  0.25\n  1    1    1    0       0\n  2.0E6\n  " + std::to_string(ei) +
         "\n  7700.0\n  0.0  " + std::to_string(cdn) +
         "  0.0  0.0  0.0     0.0     2      0.2\n  1500.0                  0.0\n";
}

// A job folder of its own: kavrin and losteg on `model` and `statics`, then
// murval runs against their model database and system file, each named
// after its input (murval_run_named).
class MurvalJobFolder {
 public:
  MurvalJobFolder(std::string_view name, const std::string& model, const std::string& statics)
      : dir_(name) {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    exit_ = murval_run_statics(dir_);
  }
  int exit_code() const { return exit_; }
  int run(const std::string& name, const std::string& input) const {
    std::ofstream(dir_.path(name + ".inp"), std::ios::binary) << input;
    return murval_run_named(dir_, name);
  }
  std::string text(const std::string& leaf) const { return murval_read_file(dir_.path(leaf)); }
  std::string path(const std::string& leaf) const { return dir_.path(leaf); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  int exit_ = -1;
};

// A linear run of riser `idris` (up to 8 characters) of ten seconds in 400
// steps (one period of the fixtures' regular wave of no consequence): a
// constant force `force` along global z at node `node` of line 1, segment 1
// from the start, Rayleigh damping A1 = 9 and A2 = 0.01, so that a first
// mode near 18 rad/s is a quarter of critical and the higher ones are
// damped too: the transient is gone (e^-45) by the end.
inline std::string murval_damped_linear_force_run(std::string_view idris, int node, double force) {
  const std::string id = murval_riser_id(idris);
  return "MURVAL CONTROL INFORMATION 3.6\nLinear analysis\nConstant force\nAnalysis run\n"
         "  ANAL    REGU   " +
         id +
         "CALM   STAT01  NOIRR   LIN001\n"
         "REGULAR WAVE ANALYSIS\n  1     400      1      0\n"
         "REGULAR WAVE LOADING\n  1  1  2\n"
         "REGWAV PRINT OPTIONS\n  0  0  0\n"
         "TIME DOMAIN PROCEDURE\n  1   1   0   0   0   0\n  4.0  0.5  1.0  9.0  0.01\n"
         "  1   1   5   0.01   0.0   0   0   0   0\n"
         "DYNAMIC NODAL FORCES\n  1  NOFILE\n  1  1  " +
         std::to_string(node) + "  3  GLOBAL  1  0.0  1.0E5  " + std::to_string(force) +
         "  0.0  0.0\n"
         "ENVELOPE CURVE SPECIFICATION\n  1 1 1  1.0E5  1.0E6  0 0 0  2\nEND\n";
}

// The eigenvalue analysis of riser `idris`: four eigenpairs, printed.
inline std::string murval_eigen_run(std::string_view idris) {
  const std::string id = murval_riser_id(idris);
  return "MURVAL CONTROL INFORMATION 3.6\nEigenvalue analysis\nFour modes\nTest\n"
         "  ANAL    EIGE   " +
         id +
         "CALM   STAT01  NOIRR   EIG001\n"
         "FREE VIBRATION OPTIONS\n  4  4\n  0.0   0.0   0.0   1   5   0   0.0   30\n"
         "EIGENVALUE PRINT OPTIONS\n  4  0  0\nEND\n";
}

// The catenary riser example through kavrin and losteg, once.
class CatenaryStatics {
 public:
  static const CatenaryStatics& get() {
    static const CatenaryStatics job;
    return job;
  }
  std::string model() const { return dir_.path("model.db"); }
  std::string system() const { return dir_.path("sys.db"); }
  std::string static_results() const { return dir_.path("sta.ffi"); }
  int kavrin_exit() const { return kavrin_; }
  int losteg_exit() const { return losteg_; }

 private:
  CatenaryStatics() : dir_("murval_statics") {
    const std::string examples = TENDRA_EXAMPLES_DIR;
    kavrin_ = murval_run_program(dir_, TENDRA_KAVRIN_EXE,
                                 {examples + "/catenary_riser.inp", "kavrin.prt", "model.db"},
                                 "kavrin.txt");
    losteg_ = murval_run_program(dir_, TENDRA_LOSTEG_EXE,
                                 {examples + "/catenary_riser_static.inp", "losteg.prt", "model.db",
                                  "sys.db", "dump.db", "sta.ffi"},
                                 "losteg.txt");
  }
  TempDir dir_;
  int kavrin_ = -1;
  int losteg_ = -1;
};

// One murval run on `input` (job.inp) against the catenary riser's database
// and system file: print file job.prt, key results job.kvx, terminal
// terminal.txt.
class MurvalRun {
 public:
  explicit MurvalRun(std::string_view input, const std::vector<std::string>& env = {})
      : dir_("murval") {
    const CatenaryStatics& statics = CatenaryStatics::get();
    EXPECT_EQ(statics.kavrin_exit(), 0);
    EXPECT_EQ(statics.losteg_exit(), 0);
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << input;
    exit_ = murval_run_program(dir_, TENDRA_MURVAL_EXE,
                               {"job.inp", "job.prt", statics.model(), statics.system(),
                                "job_dmp.db", "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                               "terminal.txt", env);
  }

  int exit_code() const { return exit_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::string text(std::string_view leaf) const { return murval_read_file(dir_.path(leaf)); }
  std::vector<std::string> print_lines() const { return murval_lines_of(text("job.prt")); }
  std::vector<std::string> terminal_lines() const { return murval_lines_of(text("terminal.txt")); }
  bool printed(std::string_view line) const {
    for (const std::string& l : print_lines()) {
      if (l == line) return true;
    }
    return false;
  }
  // Position of the first print line equal to `line`, or -1.
  int print_position(std::string_view line) const {
    const std::vector<std::string> lines = print_lines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (lines[k] == line) return static_cast<int>(k);
    }
    return -1;
  }

 private:
  TempDir dir_;
  int exit_ = -1;
};

// The dynamic result file of a finished run, read by this process; another
// program's result file with `unit`, the unit it was written on, and its
// maximum number of arrays. The key of a nonlinear run names 10 fields, that
// of a linear run 20.
class DynamicResultFile {
 public:
  explicit DynamicResultFile(const std::string& path, int maxdyn = 200'000, int unit = 13)
      : unit_(unit), mfp_(2 * static_cast<std::size_t>(maxdyn)) {
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    unit_close(unit_);
    opened_ = unit_open(unit_, path, how);
    if (opened_ == 0) GETKAR(unit_, key_, names_, mfp_, 0, status_);
  }
  ~DynamicResultFile() { unit_close(unit_); }
  DynamicResultFile(const DynamicResultFile&) = delete;
  DynamicResultFile& operator=(const DynamicResultFile&) = delete;

  bool ok() const { return opened_ == 0 && status_ == 0; }
  const std::array<std::int32_t, 10>& key() const { return key_; }
  const std::array<std::string, 20>& names() const { return names_; }
  // Stored length of array n, 0 when it is not on the file.
  int length(int n) const {
    const std::size_t k = 2 * static_cast<std::size_t>(n - 1);
    return mfp_[k] > 0 ? mfp_[k + 1] : 0;
  }
  std::vector<std::int32_t> ints(int n) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(length(n)));
    int ierr = 0;
    GETIAR(unit_, mfp_, v, n, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << n;
    return v;
  }
  std::vector<float> reals(int n) {
    std::vector<float> v(static_cast<std::size_t>(length(n)));
    int ierr = 0;
    GETRAR(unit_, mfp_, v, n, 1, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << n;
    return v;
  }
  std::vector<double> doubles(int n) {
    std::vector<double> v(static_cast<std::size_t>(length(n)));
    int ierr = 0;
    GETDAR(unit_, mfp_, v, n, 2, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << n;
    return v;
  }

 private:
  const int unit_;
  static constexpr int kPrint = 77;
  UnitCapture print_{kPrint};
  std::array<std::int32_t, 10> key_{};
  // Room for the 20 names of a linear run's key record.
  std::array<std::string, 20> names_;
  std::vector<std::int32_t> mfp_;
  int opened_ = -1;
  int status_ = -1;
};

}  // namespace tendra::test
