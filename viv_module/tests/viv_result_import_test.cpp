// The VIV result file of a whole peltos run on the vertical riser example
// beyond the run that wrote it: read back key by key in a process of its
// own against the frequencies and amplitudes the run printed, and imported
// by a murval run of the same model (kavrin, losteg, peltos and murval each
// in a process of its own), which takes its loads and added mass.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/tests/child_run.h"
#include "database/work_array.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::viv_result_import_test {
namespace {

using viv_statics::edited;
using viv_statics::example;
using viv_statics::lines_of;
using viv_statics::PeltosJob;
using viv_statics::read_text;
using viv_statics::Statics;
using Lines = std::vector<std::string>;

constexpr const char* kFolderVariable = "TENDRA_VIV_RESULT_FOLDER";
constexpr int kPrint = 57;

// The example riser in an environment with a small regular wave beside its
// current: murval's regular analysis needs a wave to set its period; the
// VIV analysis reads only the current.
const Statics& riser_in_a_wave() {
  static const Statics s(
      edited(
          example("viv_riser.inp"),
          {{"  300.0  0          0        1", "  300.0  0          1        1"},
           {"NEW CURRENT STATE", "REGULAR WAVE DATA\n  1  0.5  10.0  0.0\n'\nNEW CURRENT STATE"}}),
      example("viv_riser_static.inp"));
  return s;
}

const PeltosJob& viv_job() {
  static const PeltosJob job(example("viv_riser_viv.inp"), riser_in_a_wave().system());
  return job;
}

// A row under "APPLIED FREQUENICES": frequency (Hz) and largest amplitude.
struct Applied {
  double hz = 0.0, amplitude = 0.0;
};

std::vector<Applied> applied_rows(const Lines& print) {
  std::vector<Applied> rows;
  const auto at = std::find(print.begin(), print.end(), "!  APPLIED FREQUENICES              !");
  if (at == print.end()) return rows;
  for (auto it = at + 1; it != print.end() && it - at < 40; ++it) {
    if (it->rfind("!", 0) == 0 && !rows.empty()) break;
    std::istringstream row(*it);
    int mode = 0, iterations = 0;
    Applied a;
    std::string criterion, status;
    if (row >> mode >> a.hz >> criterion >> a.amplitude >> iterations >> status) rows.push_back(a);
  }
  return rows;
}

// The VIV result file of `folder` on the unit of installation parameter 66:
// its file-pointer table, and arrays read by key.
class ResultFile {
 public:
  explicit ResultFile(const std::string& path) : print_(kPrint), mpf_(400000, 0) {
    unit_close(unit_);
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    ok_ = unit_open(unit_, path, how) == 0;
    std::array<std::int32_t, 10> key{};
    key[1] = 200000;
    std::vector<std::string> ids(10);
    int ierr = 0;
    if (ok_) GETKAR(unit_, key, ids, mpf_, 0, ierr);
    ok_ = ok_ && ierr == 0;
  }
  ~ResultFile() { unit_close(unit_); }
  bool ok() const { return ok_; }
  // Values stored under key k; 0 when none.
  int length(int k) const {
    return mpf_[static_cast<std::size_t>(2 * (k - 1))] > 0
               ? mpf_[static_cast<std::size_t>(2 * k - 1)]
               : 0;
  }
  std::vector<std::int32_t> ints(int k) const {
    std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(length(k), 0)));
    int ierr = 0;
    GETIAR(unit_, mpf_, v, k, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << k;
    return v;
  }
  std::vector<float> reals(int k) const {
    std::vector<float> v(static_cast<std::size_t>(std::max(length(k), 0)));
    int ierr = 0;
    GETRAR(unit_, mpf_, v, k, 1, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << k;
    return v;
  }
  std::vector<double> doubles(int k) const {
    std::vector<double> v(static_cast<std::size_t>(std::max(length(k), 0)));
    int ierr = 0;
    GETDAR(unit_, mpf_, v, k, 2, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << k;
    return v;
  }

 private:
  UnitCapture print_;
  const int unit_ = INSPAR(66);
  std::vector<std::int32_t> mpf_;
  bool ok_ = false;
};

TEST(VivResultImport, TheResultFileOfARunIsReadByAnotherProcess) {
  ASSERT_TRUE(riser_in_a_wave().ran()) << riser_in_a_wave().report();
  ASSERT_EQ(viv_job().exit_code(), 0) << viv_job().report();
  ASSERT_FALSE(applied_rows(viv_job().print()).empty()) << viv_job().report();
  const std::string folder = std::filesystem::path(viv_job().path("viv.ffi")).parent_path();
  run_child(kFolderVariable, folder.c_str(), "VivResultImport.ReaderOfTheSecondProcess");
}

// Keys 1 to 13 + 5 NRESP and nothing beyond; NRESP, the frequencies (rad/s)
// and the amplitudes as the run printed them (F12.4 in Hz, E14.5); the
// per-frequency blocks as long as the model's nodes, equations, skyline and
// elements.
TEST(VivResultImport, ReaderOfTheSecondProcess) {
  const char* folder = std::getenv(kFolderVariable);
  if (!folder) GTEST_SKIP() << "runs only as the second process of the reader test";
  const std::vector<Applied> printed =
      applied_rows(lines_of(read_text(std::string(folder) + "/job.prt")));
  const ResultFile file(std::string(folder) + "/viv.ffi");
  ASSERT_TRUE(file.ok());
  const std::vector<std::int32_t> vivctl = file.ints(11);
  ASSERT_EQ(vivctl.size(), 20U);
  const int nresp = vivctl[16];
  ASSERT_EQ(nresp, static_cast<int>(printed.size()));
  for (int k = 1; k <= 13 + 5 * nresp; ++k) EXPECT_GT(file.length(k), 0) << k;
  EXPECT_EQ(file.length(14 + 5 * nresp), 0);
  const std::vector<float> omega = file.reals(12), amplitude = file.reals(13);
  ASSERT_EQ(omega.size(), printed.size());
  ASSERT_EQ(amplitude.size(), printed.size());
  for (std::size_t i = 0; i < printed.size(); ++i) {
    EXPECT_NEAR(omega[i] / (2.0 * std::numbers::pi), printed[i].hz, 0.5e-4 + 1e-7) << i;
    EXPECT_NEAR(amplitude[i], printed[i].amplitude, 5e-5 * printed[i].amplitude) << i;
  }
  const std::vector<std::int32_t> mpar = file.ints(4);
  ASSERT_GE(mpar.size(), 12U);
  const int lengths[5] = {vivctl[0], 2 * mpar[10], 2 * mpar[10], mpar[11], vivctl[1]};
  for (int b = 0; b < 5; ++b) {
    for (int i = 1; i <= nresp; ++i) EXPECT_EQ(file.length(13 + b * nresp + i), lengths[b]) << b;
  }
}

// A regular analysis over one wave period with every response frequency's
// load from the VIV result file.
std::string murval_input() {
  return "MURVAL CONTROL INFORMATION 3.6\nVertical riser example\nVIV loads from PELTOS\n"
         "Analysis run\n"
         "  ANAL    REGU   VIVRIS  SHEAR  STAT01  NOIRR   VIV001\n"
         "REGULAR WAVE ANALYSIS\n  1  100  1  0\n"
         "REGULAR WAVE LOADING\n  1  1  2\n"
         "REGWAV PRINT OPTIONS\n  0  0  0\n"
         "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n"
         "  4.0  0.5  1.0  0.0  0.001\n  1  1  5  0.01  2.0  0  0  0  0\n"
         "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-6   1   0   0\n"
         "TIME DOMAIN LOADING\nPELT  1  FILE  viv.ffi\nALL  0.0  280495  1.0\n"
         "END\n";
}

// The single-precision array n of the work array murval dumped at `path`.
std::vector<float> dumped_reals(const std::string& path, int n) {
  constexpr int kDumpUnit = 27, kWords = 4'000'000;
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
  const std::span<float> v = ArrayViews(wa.words()).reals(n);
  unit_close(kDumpUnit);
  return {v.begin(), v.end()};
}

TEST(VivResultImport, AMurvalRunTakesTheLoadsAndTheAddedMassOfThePeltosRun) {
  const Statics& s = riser_in_a_wave();
  ASSERT_TRUE(s.ran()) << s.report();
  ASSERT_EQ(viv_job().exit_code(), 0) << viv_job().report();
  const TempDir& dir = s.folder();
  std::filesystem::copy_file(viv_job().path("viv.ffi"), dir.path("viv.ffi"),
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dir.path("murval.inp"), std::ios::binary) << murval_input();
  const int exit =
      viv_statics::run_program(dir, TENDRA_MURVAL_EXE,
                               {"murval.inp", "murval.prt", "model.db", "sys.db", "murval_dmp.db",
                                "murval_irr.ffi", "murval_dyn.ffi", "murval.raf"},
                               "murval.txt");
  const std::string report = read_text(dir.path("murval.txt")) + read_text(dir.path("murval.prt"));
  ASSERT_EQ(exit, 0) << report;

  // The added mass of the dominating frequency, the one of the largest
  // amplitude, printed element by element as MURVAL puts it into its
  // elements.
  const ResultFile file(dir.path("viv.ffi"));
  ASSERT_TRUE(file.ok());
  const int nresp = file.ints(11)[16];
  const std::vector<float> amplitude = file.reals(13);
  int dominant = 1;
  for (int i = 1; i <= nresp; ++i) {
    if (amplitude[static_cast<std::size_t>(i - 1)] >=
        amplitude[static_cast<std::size_t>(dominant - 1)]) {
      dominant = i;
    }
  }
  const std::vector<double> added_mass = file.doubles(4 * nresp + 13 + dominant);
  const Lines print = lines_of(read_text(dir.path("murval.prt")));
  const auto table =
      std::find(print.begin(), print.end(), "     Added mass coefficients from PELTOS:");
  ASSERT_NE(table, print.end()) << report;
  int rows = 0;
  for (auto it = table + 1; it != print.end() && it - table < 200; ++it) {
    std::istringstream row(*it);
    int line = 0, element = 0;
    double coefficient = 0.0;
    if (!(row >> line >> element >> coefficient)) {
      if (rows > 0) break;
      continue;
    }
    ++rows;
    ASSERT_GE(element, 1);
    ASSERT_LE(element, static_cast<int>(added_mass.size()));
    EXPECT_NEAR(coefficient, added_mass[static_cast<std::size_t>(element - 1)], 0.5e-4 + 1e-9)
        << *it;
  }
  EXPECT_EQ(rows, static_cast<int>(added_mass.size()));

  // Every frequency's load (all are selected): per equation a record of
  // five values whose third is the modulus of the file's complex load and
  // whose fourth is the file's frequency.
  const std::vector<float> omega = file.reals(12);
  const std::vector<float> records = dumped_reals(dir.path("murval_dmp.db"), 250);
  const std::size_t neq = file.doubles(nresp + 14).size() / 2;
  ASSERT_EQ(records.size(), 5 * neq * static_cast<std::size_t>(nresp));
  for (int i = 1; i <= nresp; ++i) {
    const std::vector<double> load = file.doubles(nresp + 13 + i);
    ASSERT_EQ(load.size(), 2 * neq);
    for (std::size_t q = 0; q < neq; ++q) {
      const float* r = &records[5 * ((static_cast<std::size_t>(i) - 1) * neq + q)];
      const double modulus = std::abs(std::complex<double>(load[2 * q], load[2 * q + 1]));
      ASSERT_NEAR(r[2], modulus, 1e-6 * modulus + 1e-30)
          << "frequency " << i << ", equation " << q + 1;
      ASSERT_EQ(r[3], omega[static_cast<std::size_t>(i - 1)]) << i;
    }
  }
}

}  // namespace
}  // namespace tendra::test::viv_result_import_test
