// The eigenvalue analysis through whole runs of kavrin, losteg and murval on
// small fixture jobs: natural frequencies against closed forms (a taut
// string, a hanging chain, a tensioned pinned beam), the dynamic result file
// read back by this process, and the runs the analysis refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/dms_messages.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/analysis_drivers.h"
#include "dynamic_module/input/earlier_module_data.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::eigen_analysis_test {
namespace {

// One job: kavrin on <model>.inp and losteg on <model>_static.inp from the
// fixtures, each text with its edits (first occurrence of `from` replaced
// by `to`), then murval on `eigen` when it is given.
using Edits = MurvalEdits;

std::string fixture_text(std::string_view leaf, const Edits& edits) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_edited(murval_read_file(path), edits);
}

class EigenJob {
 public:
  EigenJob(std::string_view model, const std::string& eigen, const Edits& model_edits = {},
           const Edits& static_edits = {})
      : dir_("eigen_job") {
    const std::string m(model);
    std::ofstream(dir_.path("model.inp"), std::ios::binary)
        << fixture_text(m + ".inp", model_edits);
    std::ofstream(dir_.path("static.inp"), std::ios::binary)
        << fixture_text(m + "_static.inp", static_edits);
    kavrin_ = murval_run_program(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"},
                                 "kavrin.txt");
    losteg_ = murval_run_program(
        dir_, TENDRA_LOSTEG_EXE,
        {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"}, "losteg.txt");
    if (eigen.empty()) return;
    std::ofstream(dir_.path("eigen.inp"), std::ios::binary) << eigen;
    murval_ = murval_run_program(dir_, TENDRA_MURVAL_EXE,
                                 {"eigen.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                  "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                                 "terminal.txt");
  }

  bool statics_ok() const { return kavrin_ == 0 && losteg_ == 0; }
  int exit_code() const { return murval_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::vector<std::string> lines(std::string_view leaf) const {
    return murval_lines_of(murval_read_file(dir_.path(leaf)));
  }
  bool printed(std::string_view line) const {
    for (const std::string& l : lines("job.prt")) {
      if (l == line) return true;
    }
    return false;
  }

  // The rows of the eigenvalue table: eigenvalue, circular frequency,
  // period and relative error.
  std::vector<std::array<double, 4>> eigenvalue_rows() const {
    return murval_eigenvalue_rows(lines("job.prt"));
  }

 private:
  TempDir dir_;
  int kavrin_ = -1, losteg_ = -1, murval_ = -1;
};

// Dynamic input of an eigenvalue analysis of riser `idris`.
std::string eigen_input(std::string_view idris, int neval, int nevec, int print_values,
                        int print_vectors, std::string_view solver = "1   5   0   0.0   30",
                        std::string_view run = "ANAL") {
  std::string id(idris);
  id.resize(8, ' ');
  return "MURVAL CONTROL INFORMATION 3.6\nEigenvalue analysis\nClosed-form check\nTest\n  " +
         std::string(run) + "    EIGE   " + id + "CALM   STAT01  NOIRR   EIG001\n" +
         "FREE VIBRATION OPTIONS\n  " + std::to_string(neval) + "  " + std::to_string(nevec) +
         "\n  0.0   0.0   0.0   " + std::string(solver) + "\nEIGENVALUE PRINT OPTIONS\n  " +
         std::to_string(print_values) + "  " + std::to_string(print_vectors) + "  0\nEND\n";
}

constexpr double kPi = std::numbers::pi;
constexpr double kRho = 1.025;  // water density of the fixtures (Mg/m3)
constexpr double kG = 9.81;

// Added mass per metre across a line of hydrodynamic diameter D, coefficient 1.
double added_mass(double D) {
  return kRho * kPi * D * D / 4.0;
}

TEST(EigenFrequencies, MatchTheClosedFormsWithinOnePercentInBothPlanes) {
  struct Case {
    const char* model;
    const char* idris;
    std::array<double, 3> omega;  // the three lowest circular frequencies
    Edits statics = {};
  };
  // Taut string: 0.1 m stretch of 100 m at EA 2.0E4 kN; mass of structure
  // and contents carried over the stretched length, and the added mass.
  const double string_L = 100.1, string_T = 2.0E4 * 0.1 / 100.0;
  const double string_m = (0.040 + 0.8 * 0.010) * 100.0 / string_L + added_mass(0.2);
  // Hanging chain of 100 m: omega_n = j_n / 2 sqrt(w / (m L)), j_n the zeros
  // of J0, w the submerged weight and m the mass with added mass per metre.
  const double chain_w = (0.100 - kRho * 0.0125) * kG, chain_m = 0.100 + added_mass(0.1);
  const double chain_scale = 0.5 * std::sqrt(chain_w / (chain_m * 100.0));
  constexpr std::array<double, 3> j0_zeros = {2.404825557695773, 5.520078110286311,
                                              8.653727912911013};
  // Pinned beam: omega_n^2 = (k^4 EI + k^2 T) / m, k = n pi / L.
  const double beam_L = 50.005, beam_T = 1.0E5 * 0.005 / 50.0, beam_EI = 1000.0;
  const double beam_m = 0.080 * 50.0 / beam_L + added_mass(0.1);
  const auto beam = [&](int n) {
    const double k = n * kPi / beam_L;
    return std::sqrt((k * k * k * k * beam_EI + k * k * beam_T) / beam_m);
  };
  const Case cases[] = {
      {"taut_string",
       "STRING",
       {1 * kPi / string_L * std::sqrt(string_T / string_m),
        2 * kPi / string_L * std::sqrt(string_T / string_m),
        3 * kPi / string_L * std::sqrt(string_T / string_m)}},
      // The same string with lumped masses: the mass matrix is a diagonal.
      {"taut_string",
       "STRING",
       {1 * kPi / string_L * std::sqrt(string_T / string_m),
        2 * kPi / string_L * std::sqrt(string_T / string_m),
        3 * kPi / string_L * std::sqrt(string_T / string_m)},
       {{"  0       0       1.0     1      1", "  0       0       1.0     0      1"}}},
      {"hanging_chain",
       "CHAIN",
       {j0_zeros[0] * chain_scale, j0_zeros[1] * chain_scale, j0_zeros[2] * chain_scale}},
      {"pinned_beam", "BEAM", {beam(1), beam(2), beam(3)}},
  };
  for (const Case& c : cases) {
    const EigenJob job(c.model, eigen_input(c.idris, 6, 6, 6, 2), {}, c.statics);
    ASSERT_TRUE(job.statics_ok()) << c.model;
    ASSERT_EQ(job.exit_code(), 0) << c.model;
    const auto rows = job.eigenvalue_rows();
    ASSERT_EQ(rows.size(), 6U) << c.model;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Each transverse mode twice: in the vertical plane and across it.
      const double want = c.omega[i / 2];
      EXPECT_NEAR(rows[i][1] / want, 1.0, 0.01) << c.model << " mode " << i + 1;
      EXPECT_NEAR(rows[i][0], rows[i][1] * rows[i][1], 1e-4 * rows[i][0]) << c.model;
      EXPECT_NEAR(rows[i][2], 2.0 * kPi / rows[i][1], 1e-4 * rows[i][2]) << c.model;
    }
  }
}


TEST(EigenResultFile, AFreshReaderFindsTheModelTheEigenvaluesAndThePrintedVector) {
  // Three eigenvalues and two vectors computed, two values and one vector
  // printed.
  const EigenJob job("taut_string", eigen_input("STRING", 3, 2, 2, 1));
  ASSERT_TRUE(job.statics_ok());
  ASSERT_EQ(job.exit_code(), 0);
  const auto rows = job.eigenvalue_rows();
  ASSERT_EQ(rows.size(), 2U);

  DynamicResultFile file(job.path("job_dyn.ffi"));
  ASSERT_TRUE(file.ok());
  // Fifteen arrays counted: the model arrays and IPDYN.
  EXPECT_EQ(file.key()[0], 15);
  EXPECT_EQ(file.key()[1], 200'000);
  EXPECT_EQ(file.key()[4], 10);
  EXPECT_EQ(file.names()[0].substr(0, 6), "STRING");
  EXPECT_EQ(file.names()[5].substr(0, 6), "EIG001");

  const std::vector<std::int32_t> keypar = file.ints(4);
  const std::vector<std::int32_t> mpar = file.ints(5);
  ASSERT_EQ(keypar.size(), 50U);
  ASSERT_EQ(mpar.size(), 25U);
  const int nel = mpar[1], ndof = mpar[2];
  EXPECT_EQ(nel, 40);
  EXPECT_EQ(ndof, 41 * 3);  // bars: three translations per node
  // Array, stored length; 6, 7, 8, 13 and the second eigenvector are not
  // written.
  const std::vector<std::pair<int, int>> lengths = {{1, 60},
                                                    {2, 45},
                                                    {3, 2 * keypar[12] + 2},
                                                    {4, 50},
                                                    {5, 25},
                                                    {6, 0},
                                                    {7, 0},
                                                    {8, 0},
                                                    {9, 3},
                                                    {10, nel},
                                                    {11, mpar[14]},
                                                    {12, nel + 1},
                                                    {13, 0},
                                                    {14, keypar[0] * keypar[1]},
                                                    {15, keypar[0] * keypar[2]},
                                                    {16, 3},
                                                    {17, ndof},
                                                    {18, 0}};
  for (const auto& [n, len] : lengths) EXPECT_EQ(file.length(n), len) << "array " << n;

  const std::vector<std::int32_t> ipdyn = file.ints(1);
  ASSERT_EQ(ipdyn.size(), 60U);
  for (int w = 1; w <= 60; ++w) {
    int want = 0;
    if (w == 11) want = keypar[14];
    if (w == 12) want = keypar[6];
    if (w == 16) want = 1;
    if (w == 23) want = keypar[1];
    if (w == 24) want = keypar[0];
    if (w == 25) want = 3;
    if (w == 26) want = 2;
    EXPECT_EQ(ipdyn[static_cast<std::size_t>(w - 1)], want) << "IPDYN word " << w;
  }
  // The line table: first and last element, then the third word 0.
  EXPECT_EQ(file.ints(9), (std::vector<std::int32_t>{1, 40, 0}));

  // All three eigenvalues in single precision: the printed two, and the
  // second string mode (the third value) against its closed form.
  const std::vector<float> evl = file.reals(16);
  ASSERT_EQ(evl.size(), 3U);
  // (the print has five digits)
  for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(evl[i], rows[i][0], 5e-5 * rows[i][0]);
  const double L = 100.1, T = 20.0, m = 0.048 * 100.0 / L + added_mass(0.2);
  EXPECT_NEAR(std::sqrt(evl[2]) / (2.0 * kPi / L * std::sqrt(T / m)), 1.0, 0.01);

  // The first mode over all dofs: a half sine across the line (in whatever
  // plane the pair gives), no motion along it, fixed ends, and unit modal
  // mass: the amplitude is sqrt(2 / (m L)).
  const std::vector<double> mode = file.doubles(17);
  ASSERT_EQ(mode.size(), static_cast<std::size_t>(ndof));
  const double amplitude = std::sqrt(2.0 / (m * L));
  for (int n = 1; n <= 41; ++n) {
    const double* u = &mode[3 * static_cast<std::size_t>(n - 1)];
    const double across = std::hypot(u[1], u[2]);
    const double shape = std::sin(kPi * (n - 1) / 40.0);
    EXPECT_NEAR(std::abs(u[0]), 0.0, 1e-6 * amplitude) << "node " << n;
    EXPECT_NEAR(across, amplitude * shape, 0.02 * amplitude) << "node " << n;
  }

  // One key-results matrix of the printed vector, with its frequency.
  const std::vector<std::string> kvx = job.lines("job.kvx");
  const std::vector<std::string> head = {
      "MATRIX    Eigenvector no   1, line   1",
      "TITLE     Eigenvector no   1, line   1",
      Line().A("SUBTITLE  Frequency").F(rows[0][1] / (2.0 * kPi), 7, 4).A(" (Hz)").str(),
      "XLABEL    Line length [M]",
      "YLABEL    Displacement [M]",
      "LEGENDS   'NODE' 'X-DISP' 'Y-DISP' 'Z-DISP' "};
  const auto at = std::find(kvx.begin(), kvx.end(), head[0]);
  ASSERT_NE(at, kvx.end());
  ASSERT_GE(static_cast<std::size_t>(kvx.end() - at), head.size() + 41);
  EXPECT_EQ(std::vector<std::string>(at, at + 6), head);
  EXPECT_EQ(std::count_if(kvx.begin(), kvx.end(),
                          [](const std::string& l) { return l.rfind("MATRIX", 0) == 0; }),
            1);
  // Rows: the first node of each element at its arc length, then the last
  // node; the translations as stored.
  for (int n = 1; n <= 41; ++n) {
    const double* u = &mode[3 * static_cast<std::size_t>(n - 1)];
    const std::string want = Line()
                                 .A(n == 1 ? "VALUES    " : "          ")
                                 .PE(2.5 * (n - 1), 14, 6)
                                 .X(1)
                                 .PE(u[0], 14, 6)
                                 .X(1)
                                 .PE(u[1], 14, 6)
                                 .X(1)
                                 .PE(u[2], 14, 6)
                                 .X(1)
                                 .str();
    // The element lengths are those of the stress-free line.
    EXPECT_EQ(at[5 + n], want) << "row " << n;
  }
}

TEST(EigenPrints, PrintCountsChooseTheTableTheVectorsAndTheirArrays) {
  struct Case {
    int values, vectors;
    bool table;
    std::vector<int> stored, absent;
  };
  const Case cases[] = {
      {0, 2, false, {17, 18}, {16, 19}},
      {2, 0, true, {16}, {17}},
  };
  for (const Case& c : cases) {
    const EigenJob job("taut_string", eigen_input("STRING", 2, 2, c.values, c.vectors));
    ASSERT_EQ(job.exit_code(), 0) << c.values << " " << c.vectors;
    EXPECT_EQ(job.eigenvalue_rows().size(), c.table ? 2U : 0U);
    EXPECT_TRUE(job.printed("                  NUMBER OF EIGENVECTORS COMPUTED :    2"));
    EXPECT_TRUE(
        job.printed(Line().X(18).A("NUMBER OF EIGENVECTORS PRINTED  :").I(c.vectors, 5).str()));
    const std::vector<std::string> kvx = job.lines("job.kvx");
    EXPECT_EQ(std::count_if(
                  kvx.begin(), kvx.end(),
                  [](const std::string& l) { return l.rfind("MATRIX    Eigenvector no", 0) == 0; }),
              c.vectors);
    DynamicResultFile file(job.path("job_dyn.ffi"));
    ASSERT_TRUE(file.ok());
    for (const int n : c.stored) EXPECT_GT(file.length(n), 0) << n;
    for (const int n : c.absent) EXPECT_EQ(file.length(n), 0) << n;
  }
}

TEST(EigenBadRuns, StopWithTheirLinesAndANonZeroExitCode) {
  struct Case {
    const char* name;
    Edits statics;
    std::string eigen;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"sparse matrix storage",
       {{"  0       0       1.0     1      1", "  0       0       1.0     1      2"}},
       eigen_input("STRING", 2, 2, 2, 2),
       {"    ***  ERROR  ***",
        "    Impossible to do eigenvalue analysis with Sparse matrix technology",
        "    Re-run LOSTEG with Skyline matrix technology (B1.2)",
        "   *** ERROR RETURN FROM ROUTINE - NATFRE - ***",
        "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***",
        "   *** AT OR NEAR LABEL  100, IERR =   -1   ***"}},
      // NEVAL -4 becomes 0 and NEVEC stays 10: the solver refuses the pair.
      {"no eigenvalue asked for",
       {},
       eigen_input("STRING", -4, 10, 0, 0, "1   5   0   0.0   0"),
       {"     KSA =   -1  AND  NEVAL =    0  ARE INCONSISTENT",
        "     NEVAL =    0     NEVEC =   10     MAXNIV =    8",
        "   *** ERROR RETURN FROM ROUTINE - NATFRE - ***",
        "   *** AT OR NEAR LABEL 1300, IERR =   -1   ***"}},
  };
  for (const Case& c : cases) {
    const EigenJob job("taut_string", c.eigen, {}, c.statics);
    ASSERT_TRUE(job.statics_ok()) << c.name;
    EXPECT_NE(job.exit_code(), 0) << c.name;
    for (const std::string& l : c.lines) EXPECT_TRUE(job.printed(l)) << c.name << ": " << l;
    EXPECT_FALSE(
        job.printed("   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---"))
        << c.name;
    const std::vector<std::string> kvx = job.lines("job.kvx");
    ASSERT_FALSE(kvx.empty()) << c.name;
    EXPECT_EQ(kvx.back().substr(0, 3), "END") << c.name;
  }
}

// NATFRE in this process over the static state of a job: the array
// database restored from its system file, the eigenvalue groups in the
// input stores, the dynamic result file new on its unit.
class DirectEigen {
 public:
  DirectEigen(const EigenJob& job, std::string_view idris) : wa_(kWords) {
    unit_close(kSystemUnit);
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    EXPECT_EQ(unit_open(kSystemUnit, job.path("sys.db"), how), 0);
    int ierr = 0;
    DMSRST(iwa(), kWords, kSystemUnit, INSPAR(3), kPrint, 1, ierr);
    EXPECT_EQ(ierr, 0);
    ids_.fill(std::string(6, ' '));
    ids_[0] = std::string(idris);
    ids_[0].resize(6, ' ');
    ids_[1] = "CALM  ";
    ids_[3] = "STAT01";
    ids_[5] = "EIG001";
    std::array<std::string, 4> units{"S     ", "M     ", "MG    ", "KN    "};
    SAVUNI(units, 0, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
  }
  ~DirectEigen() {
    unit_close(kSystemUnit);
    unit_close(kDynamicUnit);
  }

  // Groups FREEVIBROPTI (NEVAL, NEVEC, KSR, MAXIT, KEX, MAXNIV) and
  // EIGEPRINOPTI in the input stores, and the system file's arrays in core.
  void prepare(std::array<std::int32_t, 6> free_vibration, std::array<std::int32_t, 3> prints) {
    int ierr = 0;
    int p101 = 0, p102 = 0, p103 = 0, p104 = 0;
    DEFAL1(iwa(), 101, 100, 1, p101, 1, ierr);
    DEFAL1(iwa(), 102, 100, 1, p102, 1, ierr);
    DEFAL1(iwa(), 103, 41, 1, p103, 1, ierr);
    DEFAL1(iwa(), 104, 41, 1, p104, 1, ierr);
    ASSERT_EQ(ierr, 0);
    std::fill_n(&int_view(iwa())(p101), 100, 0);
    std::fill_n(&real_view(iwa())(p102), 100, 0.0F);
    std::fill_n(&int_view(iwa())(p103), 41, 0);
    std::fill_n(&int_view(iwa())(p104), 41, 0);
    int_view(iwa())(p103 + 2) = 1;
    int_view(iwa())(p104 + 2) = 1;
    int_view(iwa())(p103 + 3) = 7;
    int_view(iwa())(p104 + 3) = 5;
    for (int k = 0; k < 6; ++k)
      int_view(iwa())(p101 + k) = free_vibration[static_cast<std::size_t>(k)];
    for (int k = 0; k < 3; ++k) int_view(iwa())(p101 + 6 + k) = prints[static_cast<std::size_t>(k)];
    SYSFIL(iwa(), 1, 1, ids_, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << listing();
  }

  int run(int maxdyn) {
    unit_close(kDynamicUnit);
    UnitOpen how;
    how.status = kOpenUnknown;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    EXPECT_EQ(unit_open(kDynamicUnit, dir_.path("dyn.ffi"), how), 0);
    std::array<std::int32_t, 10> key{};
    std::vector<std::int32_t> mfp(2 * static_cast<std::size_t>(maxdyn));
    int ierr = 0;
    NATFRE(iwa(), key, mfp, ids_, maxdyn, kPrint, ierr);
    return ierr;
  }

  std::span<std::int32_t> iwa() { return wa_.words(); }
  ArrayViews views() { return ArrayViews(iwa()); }
  bool printed(std::string_view line) const {
    for (const std::string& l : print_.lines()) {
      if (l == line) return true;
    }
    return false;
  }
  std::string listing() const {
    std::string all;
    for (const std::string& l : print_.lines()) all += l + "\n";
    return all;
  }

 private:
  static constexpr int kWords = 3'000'000;
  static constexpr int kPrint = 77;
  static constexpr int kSystemUnit = 15;
  static constexpr int kDynamicUnit = 13;
  TempDir dir_{"eigen_direct"};
  UnitCapture print_{kPrint};
  UnitCapture kvx_{66};
  WorkArray wa_;
  std::array<std::string, 20> ids_;
};

// The taut string turned to 45 degrees in its vertical plane.
const Edits kInclinedString = {{"  100.0          0.0  -100.0   100.1     0.0  -100.0",
                                "  70.710678      0.0  -170.710678   70.781389  0.0  -170.781389"}};

TEST(EigenDirect, AStiffnessThatFailsTheStabilityTestNamesItsEquation) {
  const EigenJob job("taut_string", "", kInclinedString);
  ASSERT_TRUE(job.statics_ok());
  DirectEigen d(job, "STRING");
  d.prepare({2, 2, 1, 5, 0, 12}, {2, 2, 0});
  // A string all but slack: each bar 2E-8 longer than its stress-free
  // length. Across the inclined line the stiffness is the difference of
  // axial terms 1E8 times larger.
  ArrayViews v = d.views();
  const std::span<double> raelda = v.dbls(30), coodef = v.dbls(40);
  const std::span<std::int32_t> keypar = v.ints(15), mpmnpc = v.ints(18), mnpc = v.ints(17);
  const int nredat = keypar[5];
  for (int e = 1; e <= 40; ++e) {
    const int a = mnpc[static_cast<std::size_t>(mpmnpc[e - 1] - 1)];
    const int b = mnpc[static_cast<std::size_t>(mpmnpc[e - 1])];
    double l2 = 0.0;
    for (int c = 0; c < 3; ++c) {
      const double d3 = coodef[3 * static_cast<std::size_t>(b - 1) + c] -
                        coodef[3 * static_cast<std::size_t>(a - 1) + c];
      l2 += d3 * d3;
    }
    // The nominal length (element value 12), from which the formation takes
    // the stress-free length.
    raelda[static_cast<std::size_t>(nredat) * (e - 1) + 11] = std::sqrt(l2) / (1.0 + 2e-8);
  }
  EXPECT_EQ(d.run(200'000), -4) << d.listing();
  // The first free node's vertical dof, eliminated after its horizontal
  // one, is the first to lose its digits.
  for (const char* l :
       {"   *** ERROR IN PRENAT ***", "       EQUATION     3", "       FAILED THE STABILITY TEST",
        "       Global node number   :       2", "       Local dof            :       3"}) {
    EXPECT_TRUE(d.printed(l)) << l << "\n" << d.listing();
  }
  EXPECT_TRUE(d.printed("   *** ERROR RETURN FROM ROUTINE - NATFRE - ***"));
  EXPECT_TRUE(d.printed("   *** AT OR NEAR LABEL 1200, IERR =   -4   ***"));
  EXPECT_FALSE(d.printed("   *** ERROR RETURN FROM ROUTINE - PRENAT - ***"));
}

TEST(EigenDirect, RefusalsOfTheModelAndOfTheResultFile) {
  const EigenJob job("taut_string", "");
  ASSERT_TRUE(job.statics_ok());
  {
    // CRS5 cross sections: refused before any array is defined.
    DirectEigen d(job, "STRING");
    d.prepare({2, 2, 1, 5, 0, 12}, {2, 2, 0});
    d.views().ints(15)[48] = 1;
    EXPECT_EQ(d.run(200'000), -1);
    EXPECT_TRUE(d.printed("       CRS5 IS NOT ALLOWED IN EIGEN VALUE ANLYSIS"));
    EXPECT_TRUE(d.printed("   *** AT OR NEAR LABEL 1000, IERR =   -1   ***"));
    EXPECT_EQ(DMSINF(d.iwa(), 105, 1), 0);
  }
  {
    // A file-pointer table of 17 arrays has no room for the second vector.
    DirectEigen d(job, "STRING");
    d.prepare({2, 2, 1, 5, 0, 12}, {2, 2, 0});
    EXPECT_LT(d.run(17), 0);
    EXPECT_TRUE(d.printed("   *** ERROR RETURN FROM ROUTINE - NATCAL - ***")) << d.listing();
    EXPECT_TRUE(d.printed("   *** ERROR RETURN FROM ROUTINE - NATFRE - ***"));
    // R and RWAE have given their storage back.
    EXPECT_EQ(DMSINF(d.iwa(), 110, 3), 0);
    EXPECT_EQ(DMSINF(d.iwa(), 111, 3), 0);
  }
}

}  // namespace
}  // namespace tendra::test::eigen_analysis_test
