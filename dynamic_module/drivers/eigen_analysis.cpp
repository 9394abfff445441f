/*
 * Computes natural frequencies and mode shapes of a structure at rest in its stored static state,
 * and prints and files them. NATFRE runs the work as a chain of bool steps in which the first
 * false skips the rest. The steps share one EigenRun with the work array, its start table, the
 * input values and the status. PRENAT forms the system matrices and tests their stability, LANCZ1
 * solves with them, and NATCAL expands, prints and files the vectors. Array R serves these stages
 * in turn, so its contents do not last from one to the next. The work arrays R and RWAE are
 * released after success and failure alike.
 */
#include "dynamic_module/drivers/eigen_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/run_header.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/dms_messages.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/analysis_drivers.h"
#include "dynamic_module/drivers/result_storage_setup.h"
#include "dynamic_module/drivers/seafloor_status_report.h"
#include "fem/linear_step_loads.h"
#include "fem/stored_system_check.h"
#include "fem/system_formation.h"
#include "fem/update.h"
#include "linalg/assembly.h"
#include "linalg/lanczos.h"
#include "linalg/skyline_solver.h"

namespace tendra {

namespace {

// Numbered arrays of the eigenvalue analysis.
enum EigenArray : int {
  // The values are database array numbers, not positions in a list. Only 105 to 111, 114, 132 and
  // 141 are defined here; the others are not created by this code and give empty spans when they
  // have no storage.
  kEigKeypar = 15,
  kEigMpar = 16,
  kEigMnpc = 17,
  kEigMpmnpc = 18,
  kEigMadof = 20,
  kEigMceq = 21,
  kEigCoeff = 22,
  kEigMpmceq = 23,
  kEigMeqn = 24,
  kEigMsol = 25,
  kEigIaseda = 26,
  kEigRaseda = 27,
  kEigIpstfd = 29,
  kEigRaelda = 30,
  kEigIasnc = 31,
  kEigInocom = 33,
  kEigIconb = 35,
  kEigIconf2 = 36,
  kEigStdaco = 37,
  kEigDistot = 39,
  kEigCoodef = 40,
  kEigElres = 41,
  kEigAxfcat = 42,
  kEigSystif = 43,
  kEigLinfem = 51,
  kEigIdris = 52,
  kEigNodsup = 57,
  kEigRkey = 60,
  kEigRint = 63,
  kEigCooref = 65,
  kEigTskew = 71,
  kEigIaskew = 72,
  kEigFlxrot = 75,
  kEigIsthor = 79,
  kEigDref = 80,
  kEigDislas = 81,
  kEigIheads = 100,
  kEigSymass = 105,
  kEigLwa = 106,
  kEigEvl = 107,
  kEigEverr = 108,
  kEigV = 109,
  kEigR = 110,
  kEigRwae = 111,
  kEigEkt = 114,
  kEigIpdyn = 132,
  kEigTramat = 141,
  kEigSprings = 317,
  kEigSpringReals = 318,
  kEigRqavo = 333,
  kEigGridHead = 335,
  kEigGridFrame = 336,
  kEigGridDepths = 337,
  kEigMrlInts = 365,
  kEigMrlReals = 366,
  kEigMrlElements = 367,
  kEigSeafloorState = 370,
  kEigDrag = 371,
  kEigCrsdat = 374,
  kEigHydroIndex = 390,
  kEigHydroCoefficients = 392
};

// Input groups of the eigenvalue analysis in the dynamic input.
constexpr int kFreeVibrationGroup = 3, kEigenPrintGroup = 4;

// This one length serves the definition of IPDYN, its clearing in PRENAT and its record on the
// result file, so the three stay in step.
constexpr int kEigenIpdynWords = 60;
// Words of KEYPAR on the dynamic result file of an eigenvalue run.
constexpr int kEigenKeyparWords = 50;

// Spans over the numbered arrays of an array start table: entry n is the
// start of array n in units of its element size.
class EigenArrays {
 public:
  EigenArrays(std::span<std::int32_t> iwa, std::span<const std::int32_t> start)
      : iwa_(iwa), start_(start) {}

  std::span<std::int32_t> ints(int n) const {
    const auto [word, words] = place(n);
    return word > 0 ? iwa_.subspan(static_cast<std::size_t>(word - 1), words)
                    : std::span<std::int32_t>();
  }
  std::span<float> reals(int n) const {
    const auto [word, words] = place(n);
    return word > 0 ? std::span<float>(real_view(iwa_).at(word), words) : std::span<float>();
  }
  std::span<double> dbls(int n) const {
    // The double view counts in doubles: word 5 is where double (5 + 1) / 2 = 3 starts. This needs
    // an odd first word, which place() gives for two-word elements.
    const auto [word, words] = place(n);
    return word > 0 ? std::span<double>(dble_view(iwa_).at((word + 1) / 2), words / 2)
                    : std::span<double>();
  }

 private:
  // First word of array n and its length in words; 0 without storage.
  std::pair<int, std::size_t> place(int n) const {
    // Numbers below 11 or beyond the table are answered as arrays without storage.
    if (n < 11 || n > static_cast<int>(start_.size())) return {0, 0};
    const int p = start_[static_cast<std::size_t>(n - 1)];
    // The start comes from the table, but length and element size come from the database. A table
    // older than the last array definition could therefore pair an old start with a new length,
    // which is why it is refreshed after definitions.
    const int count = DMSINF(iwa_, n, 1), nwpe = DMSINF(iwa_, n, 2);
    if (p <= 0 || count <= 0 || nwpe <= 0) return {0, 0};
    // Starts count in elements: p = 3 with 2 words per element and 10 elements gives first word 5
    // and 20 words.
    return {(p - 1) * nwpe + 1, static_cast<std::size_t>(count) * nwpe};
  }

  std::span<std::int32_t> iwa_;
  std::span<const std::int32_t> start_;
};

template <class T>
T eigen_word(std::span<const T> a, int k) {
  // There is no range check: k must lie between 1 and the length of the span. For KEYPAR and MPAR,
  // check_eigen_arrays establishes that before the steps read them.
  return a[static_cast<std::size_t>(k - 1)];
}

// The phase lines of standard output: a blank line, then the text after
// seven blanks, flushed at once.
void eigen_phase_line(std::string_view text) {
  const int term = INSPAR(19);
  unit_write(term, "");
  unit_write(term, "       " + std::string(text));
  FLUSTD();
}

// A box of the print file: border, blank, title, blank and border lines,
// indented by `indent`.
void eigen_box(int unit, int indent, std::string_view border, std::string_view blank,
               std::string_view title) {
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  for (const std::string_view l : {border, blank, title, blank, border}) {
    unit_write(unit, pad + std::string(l));
  }
}

// ---------------------------------------------------------------------------
// NATFRE

// What the steps of one eigenvalue analysis share.
struct EigenRun {
  std::span<std::int32_t> IWA, KEY, MFP;
  std::span<std::string> IDLIST;
  int maxdyn = 0, unit = 0;
  // Names the place of a failure in the report of fail(). Steps that do not set it report under
  // the previous one: opening the result file still carries 1200, and the reports after the
  // solution carry 1300.
  int label = 1000;
  int ierr = 0;
  std::array<std::int32_t, kEigenStartEntries> start{};

  // Input values.
  int NEVAL = 0, NEVEC = 0, KSR = 1, MAXIT = 5, KEX = 0, MAXNIV = 0;
  double EPS1 = 0.0, EPS2 = 0.0, EPS3 = 0.0, SHIFT = 0.0;
  int NPREVL = 0, NPREVC = 0, IPRLEV = 0;
  int KSA = -1, KSB = 2;

  // Built anew at each call from the current table. Spans taken before a refresh do not follow it,
  // so a step should fetch its views after the arrays are defined.
  EigenArrays arrays() const { return EigenArrays(IWA, start); }
  int keypar(int w) const { return eigen_word<std::int32_t>(arrays().ints(kEigKeypar), w); }
  int mpar(int w) const { return eigen_word<std::int32_t>(arrays().ints(kEigMpar), w); }

  // Ends the analysis: the status (kept when already negative) reported
  // under NATFRE with the current label. False, so that a step returns it.
  bool fail(int status) {
    ierr = status;
    ERRRTN("NATFRE", label, unit, ierr);
    return false;
  }
};

// The start table cleared and filled from the array database.
bool fill_eigen_start_table(EigenRun& r) {
  // Clearing first matters because only the smaller of the table length and the value from DMSHDR
  // is filled. Entries past that stay 0, which place() reads as no storage.
  r.start.fill(0);
  int st = 0;
  CORADA(r.IWA, r.start, std::min(kEigenStartEntries, DMSHDR(r.IWA, 1)), r.unit, st);
  return st == 0 || r.fail(st);
}

// The arrays every step reads: the model's key and matrix parameters and
// the input stores.
bool check_eigen_arrays(EigenRun& r) {
  const EigenArrays a = r.arrays();
  for (const int n : {int{kEigKeypar}, int{kEigMpar}, 101, 102, 103, 104}) {
    // KEYPAR needs 101 words because eigen_formation_request reads word 101, and MPAR needs the 25
    // words that go to the result file. For the input stores this tests only that they are there.
    const std::size_t need = n == kEigKeypar ? 101 : n == kEigMpar ? 25 : 1;
    if (a.ints(n).size() < need) {
      report_array_not_in_core(r.unit, "NATFRE", n);
      return r.fail(-1);
    }
  }
  // The matrices are formed from the static displacements and forces, so a run without them ends
  // here, before any storage is defined.
  return static_state_stored(r.IWA, "NATFRE", r.unit) || r.fail(-1);
}

// The values of FREEVIBROPTI and EIGEPRINOPTI from the dynamic input store.
void read_eigen_input(EigenRun& r) {
  const EigenArrays a = r.arrays();
  const auto ints = a.ints(101);
  const auto reals = a.reals(102);
  const auto int_value = [&](int g, int k) {
    // Both the start p and the value number k count from 1, hence the index p + k - 2: start 10
    // and value 3 read index 11. An absent group gives 0 for each of its values, which also
    // replaces the initial values in EigenRun.
    const int p = INGET1(r.IWA, 103, g);
    return p > 0 ? ints[static_cast<std::size_t>(p + k - 2)] : 0;
  };
  const auto real_value = [&](int g, int k) {
    const int p = INGET1(r.IWA, 104, g);
    return p > 0 ? static_cast<double>(reals[static_cast<std::size_t>(p + k - 2)]) : 0.0;
  };
  r.NEVAL = int_value(kFreeVibrationGroup, 1);
  r.NEVEC = int_value(kFreeVibrationGroup, 2);
  r.KSR = int_value(kFreeVibrationGroup, 3);
  r.MAXIT = int_value(kFreeVibrationGroup, 4);
  r.KEX = int_value(kFreeVibrationGroup, 5);
  r.MAXNIV = int_value(kFreeVibrationGroup, 6);
  r.EPS1 = real_value(kFreeVibrationGroup, 1);
  r.EPS2 = real_value(kFreeVibrationGroup, 2);
  r.EPS3 = real_value(kFreeVibrationGroup, 3);
  r.SHIFT = real_value(kFreeVibrationGroup, 4);
  r.NPREVL = int_value(kEigenPrintGroup, 1);
  r.NPREVC = int_value(kEigenPrintGroup, 2);
  r.IPRLEV = int_value(kEigenPrintGroup, 3);
  r.KSA = -1;
  // KSB depends on the same KEYPAR word as the length of the mass array in define_eigen_storage.
  // LANCZ1 receives both, so the two choices must change together.
  r.KSB = r.keypar(46) == 1 ? 1 : 2;
}

// Models the analysis cannot take: CRS5 cross sections and sparse storage.
bool check_eigen_model(EigenRun& r) {
  if (r.keypar(49) > 0) {
    r.fail(-1);
    unit_write(r.unit, "       CRS5 IS NOT ALLOWED IN EIGEN VALUE ANLYSIS");
    unit_write(r.unit, "");
    return false;
  }
  // The system matrix goes through SKYSOL, which works on skyline storage, so a model kept in
  // sparse form is refused before anything is allocated.
  if (r.keypar(75) == 2) {
    unit_write(r.unit, "");
    unit_write(r.unit, "    ***  ERROR  ***");
    unit_write(r.unit, "");
    unit_write(r.unit, "    Impossible to do eigenvalue analysis with Sparse matrix technology");
    unit_write(r.unit, "    Re-run LOSTEG with Skyline matrix technology (B1.2)");
    return r.fail(-1);
  }
  return true;
}

// Defines one group of arrays (number, elements, words per element) under
// `label`, then refreshes the start table.
bool define_eigen_arrays(EigenRun& r, int label,
                         std::initializer_list<std::array<std::int64_t, 3>> arrays) {
  r.label = label;
  for (const auto& [n, count, nwpe] : arrays) {
    // Counts arrive in 64 bits because a product such as MAXNIV * NEQ can exceed an int: 200
    // vectors of 12,000,000 equations make 2,400,000,000. The test has to come before the
    // narrowing casts in the call below.
    if (count > std::numeric_limits<int>::max()) {
      unit_write(r.unit, Line().A("       ARRAY").I(n, 5).A(" TOO LARGE:").I(count, 14).str());
      return r.fail(-1);
    }
    int pos = 0;
    int st = 0;
    DEFAL1(r.IWA, static_cast<int>(n), static_cast<int>(count), static_cast<int>(nwpe), pos, label,
           st);
    if (st != 0) return r.fail(st);
  }
  // The positions returned by DEFAL1 are not kept; the refreshed table supplies them to the next
  // step.
  return fill_eigen_start_table(r);
}

bool define_eigen_storage(EigenRun& r) {
  // Held in 64 bits so that the products below are formed without int overflow and reach the size
  // test intact.
  const std::int64_t neq = r.mpar(11), nel = r.mpar(2), maxniv = r.MAXNIV;
  const int wi = INSPAR(5), wd = INSPAR(7);
  // With KEYPAR(46) = 1 the mass array has MPAR(12) values; otherwise it has one value per
  // equation.
  const std::int64_t mass = r.keypar(46) == 1 ? r.mpar(12) : neq;
  // R is the solver's work vector (2 NEQ values) and the eigenvector over
  // all dofs (MPAR(3) values) besides the element work of 12 NEL values.
  const std::int64_t rlen =
      std::max({12 * nel, std::int64_t{336}, 2 * neq, static_cast<std::int64_t>(r.mpar(3))});
  // Each group has its own label, so a failure report tells which definition stopped. For sizes:
  // 100 elements, 500 equations and 620 dofs give R max(1200, 336, 1000, 620) = 1200 values, and
  // MAXNIV = 20 gives RWAE 24 * 20 = 480.
  return define_eigen_arrays(r, 1110, {{kEigSymass, mass, wd}}) &&
         define_eigen_arrays(r, 1111, {{kEigLwa, 2 * maxniv, wi}}) &&
         define_eigen_arrays(r, 1112,
                             {{kEigEvl, maxniv, wd},
                              {kEigEverr, maxniv, wd},
                              {kEigV, maxniv * neq, wd},
                              {kEigR, rlen, wd},
                              {kEigRwae, (maxniv + 4) * maxniv, wd}}) &&
         define_eigen_arrays(r, 1113,
                             {{kEigTramat, 9 * nel, wd}, {kEigIpdyn, kEigenIpdynWords, wi}}) &&
         define_eigen_arrays(r, 1114, {{kEigEkt, 144, wd}});
}

bool prepare_eigen_system(EigenRun& r) {
  r.label = 1200;
  eigen_phase_line("Preparing for eigenvalue analysis .....");
  const EigenArrays a = r.arrays();
  int st = 0;
  PRENAT(a.ints(kEigKeypar), a.ints(kEigMpar), r.IWA, r.start, a.dbls(kEigCoeff),
         a.dbls(kEigRaelda), a.dbls(kEigCooref), a.dbls(kEigDistot), a.dbls(kEigDislas),
         a.reals(kEigDref), a.ints(kEigIsthor), a.dbls(kEigCoodef), a.dbls(kEigElres),
         a.dbls(kEigAxfcat), a.dbls(kEigSystif), a.reals(kEigRkey), a.dbls(kEigSymass),
         a.dbls(kEigR), a.dbls(kEigRint), a.dbls(kEigTramat), a.ints(kEigIpdyn), a.dbls(kEigEkt),
         r.unit, st);
  return st == 0 || r.fail(st);
}

// Array n of the work array as `words` integers on the file, from `source`
// and zeros beyond it.
bool put_eigen_ints(EigenRun& r, int n, std::span<const std::int32_t> source, std::int64_t words) {
  // The buffer fixes the record length whatever the source holds: 3 source words filed as 5 end in
  // two zeros, and a longer source is cut. A negative length becomes an empty record.
  std::vector<std::int32_t> buf(static_cast<std::size_t>(std::max<std::int64_t>(words, 0)), 0);
  std::copy_n(source.begin(), std::min(source.size(), buf.size()), buf.begin());
  int st = 0;
  PUTIAR(r.KEY, r.MFP, buf, n, static_cast<int>(buf.size()), r.unit, st);
  return st == 0 || r.fail(st);
}

// The dynamic result file opened afresh, with the model arrays that later
// processing needs.
bool open_eigen_result_file(EigenRun& r) {
  int st = 0;
  start_dynamic_result_file(r.KEY, r.MFP, r.IDLIST, r.maxdyn, st);
  if (st != 0) return r.fail(st);

  const EigenArrays a = r.arrays();
  const std::int64_t nel = r.mpar(2);
  const struct {
    int n, array;
    std::int64_t words;
  } ints[] = {
      {2, kEigIheads, 45},
      {3, kEigIdris, 2LL * r.keypar(13) + 2},
      {4, kEigKeypar, kEigenKeyparWords},
      {5, kEigMpar, 25},
      // The line table holds two words per line; the third word of each
      // line on the file is 0.
      {9, kEigLinfem, 3LL * r.keypar(15)},
      {10, kEigIasnc, nel},
      {11, kEigMnpc, r.mpar(15)},
      {12, kEigMpmnpc, nel + 1},
      {14, kEigIaseda, static_cast<std::int64_t>(r.keypar(1)) * r.keypar(2)},
  };
  for (const auto& w : ints) {
    // KEY[0] is assigned for each record instead of being counted up, because the numbers have
    // gaps: number 9 follows 5 and goes with 7, not 4.
    r.KEY[0] = w.n == 2 ? 0 : w.n - 2;
    if (!put_eigen_ints(r, w.n, a.ints(w.array), w.words)) return false;
  }
  r.KEY[0] = 13;
  const std::span<const float> raseda = a.reals(kEigRaseda);
  // The two factors are clamped separately, so two negative counts cannot multiply into a positive
  // size. Values missing from array 27 are filed as 0.
  std::vector<float> buf(
      static_cast<std::size_t>(std::max(0, r.keypar(1)) * std::max(0, r.keypar(3))), 0.0F);
  std::copy_n(raseda.begin(), std::min(raseda.size(), buf.size()), buf.begin());
  PUTRAR(r.KEY, r.MFP, buf, 15, static_cast<int>(buf.size()), INSPAR(6), r.unit, st);
  if (st != 0) return r.fail(st);
  // No later step assigns KEY[0] directly until close_eigen_result_file adds 1 to it.
  r.KEY[0] = 14;
  return true;
}

bool solve_eigenproblem(EigenRun& r) {
  r.label = 1300;
  eigen_phase_line("Computing eigenvalues and eigenvectors ....");
  const EigenArrays a = r.arrays();
  // The tolerances, options, info and shift are local copies. What LANCZ1 may leave in them is
  // dropped; the results go on to NATCAL through the eigenvalue, error and vector arrays.
  std::array<double, 3> tol{r.EPS1, r.EPS2, r.EPS3};
  const std::array<std::int32_t, 5> lopt{r.KSA, r.KSB, r.KSR, r.MAXIT, r.KEX};
  std::array<std::int32_t, 8> info{};
  double shift = r.SHIFT;
  int st = 0;
  LANCZ1(a.dbls(kEigSystif), a.dbls(kEigSymass), tol, a.ints(kEigMsol), lopt, info, a.dbls(kEigEvl),
         a.dbls(kEigEverr), a.dbls(kEigV), a.dbls(kEigR), a.dbls(kEigRwae), a.ints(kEigLwa), shift,
         r.mpar(11), r.NEVAL, r.NEVEC, r.MAXNIV, r.unit, r.IPRLEV, st);
  return st == 0 || r.fail(st);
}

bool report_eigen_results(EigenRun& r) {
  eigen_phase_line("Final computations and printing of results ...");
  const EigenArrays a = r.arrays();
  int st = 0;
  // R is handed over again, now as the vector over all dofs, so whatever the solver left there is
  // overwritten.
  NATCAL(r.IWA, a.dbls(kEigEvl), a.dbls(kEigEverr), a.dbls(kEigV), r.NEVAL, r.NEVEC,
         a.ints(kEigMpar), a.ints(kEigMadof), a.ints(kEigMeqn), r.NPREVL, r.NPREVC, a.dbls(kEigR),
         a.dbls(kEigCoeff), r.KEY, r.MFP, a.ints(kEigKeypar), r.start, a.dbls(kEigRaelda),
         r.keypar(6), r.unit, st);
  return st == 0 || r.fail(st);
}

// The seafloor spring and friction status of the static state.
bool report_eigen_seafloor(EigenRun& r) {
  // Without seafloor data there is nothing to report, and the chain must go on to close the file,
  // so this counts as success.
  if (r.keypar(38) == 0) return true;
  const EigenArrays a = r.arrays();
  const std::span<const double> state = a.dbls(kEigSeafloorState);
  // The state takes 66 values for each unit counted in KEYPAR(69): 10 of them need 660. The clamp
  // keeps a negative count from turning into a huge unsigned size.
  if (state.size() < 66 * static_cast<std::size_t>(std::max(0, r.keypar(69)))) {
    unit_write(r.unit, " *** NATFRE: the seafloor contact state (array 370) is missing");
    return r.fail(-1);
  }
  int st = 0;
  PRBSTA(3, 1, 1, 1, a.ints(kEigIsthor), a.reals(kEigDref), state, a.ints(kEigKeypar),
         a.ints(kEigMpmnpc), a.ints(kEigMnpc), a.ints(kEigLinfem), a.dbls(kEigCoodef),
         a.dbls(kEigRaelda), r.keypar(6), r.unit, st);
  // A unit name that could not be found is a warning only: the results
  // stand.
  return st >= 0 || r.fail(st);
}

bool close_eigen_result_file(EigenRun& r) {
  const std::span<std::int32_t> ipdyn = r.arrays().ints(kEigIpdyn);
  // IPDYN is filed last, although it is record 1, because the eigenvalue and eigenvector counts
  // are entered only now. PRENAT clears all 60 words, so entering them before it would lose them.
  ipdyn[25 - 1] = r.NEVAL;
  ipdyn[26 - 1] = r.NEVEC;
  int st = 0;
  PUTIAR(r.KEY, r.MFP, ipdyn, 1, kEigenIpdynWords, r.unit, st);
  if (st != 0) return r.fail(st);
  // Raised before PUTKAR so that the call receives the final value.
  r.KEY[0] += 1;
  PUTKAR(INSPAR(24), r.KEY, r.IDLIST, r.MFP, 3, st);
  return st == 0 || r.fail(st);
}

// R and RWAE give their storage back, also after a failure.
void release_eigen_work(EigenRun& r) {
  // Both releases are tried even if the first one fails. A release error becomes the status only
  // when none is set, so the first error of the analysis is the one returned. After an early stop
  // the arrays may never have been defined, and the status then already holds the earlier error.
  for (const auto& [n, label] : {std::pair{kEigR, 8000}, std::pair{kEigRwae, 8010}}) {
    int st = 0;
    DMSREL(r.IWA, n, label, st);
    if (st != 0 && r.ierr == 0) {
      r.label = label;
      r.fail(st);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// PRENAT

std::vector<std::int32_t> eigen_formation_request(std::span<const std::int32_t> KEYPAR,
                                                  std::span<const std::int32_t> MPAR) {
  // Starts from the general record and changes only the words set below, which count from 1. Words
  // 14 and 17 take KEYPAR values as they are, while 5, 35 and 58 are reduced to a switch:
  // KEYPAR(101) = 3 enters word 58 as 1.
  std::vector<std::int32_t> q = formation_record();
  const auto set = [&](int w, int v) { q[static_cast<std::size_t>(w - 1)] = v; };
  const auto key = [&](int w) { return eigen_word(KEYPAR, w); };
  set(1, 3);
  set(3, 1);
  set(4, 1);
  set(5, eigen_word(MPAR, 9) > 0 ? 1 : 0);
  set(10, -1);
  set(11, 1);
  set(14, key(46));
  set(17, key(48));
  set(18, 1);
  set(35, key(60) > 0 ? 1 : 0);
  set(41, 1);
  set(42, 1);
  set(44, 1);
  set(58, key(101) >= 1 ? 1 : 0);
  return q;
}

// Forms the system matrices in the static configuration through DYFORM, then runs the stiffness
// through SKYSOL, so that a singular or badly supported structure is found before the eigenvalue
// solver starts. COEFF is changed for good, because ZERPRE works on the caller's array and NATCAL
// later expands the vectors with it. IERR is 0 on success and -4 after a failed stability test.
void PRENAT(std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> MPAR,
            std::span<std::int32_t> IWA, std::span<const std::int32_t> IADR,
            std::span<double> COEFF, std::span<double> RAELDA, std::span<const double> COOREF,
            std::span<const double> DISTOT, std::span<const double> DISLAS, std::span<float> DREF,
            std::span<std::int32_t> ISTHOR, std::span<const double> COODEF, std::span<double> ELRES,
            std::span<const double> AXFCAT, std::span<double> SYSTIF, std::span<const float> RKEY,
            std::span<double> SYMASS, std::span<double> R, std::span<double> RINT,
            std::span<double> TRAMAT, std::span<std::int32_t> IPDYN, std::span<double> EKT,
            int unit, int& IERR) {
  IERR = 0;
  const auto fail = [&](int status) {
    IERR = status;
    ERRRTN("PRENAT", 1000, unit, IERR);
  };
  const EigenArrays a(IWA, IADR);
  const auto key = [&](int w) { return eigen_word(KEYPAR, w); };
  // IPDYN must hold at least 60 words. The words not set below stay 0, apart from 25 and 26, which
  // are entered when the result file is closed.
  std::fill(IPDYN.begin(), IPDYN.begin() + kEigenIpdynWords, 0);
  IPDYN[11 - 1] = key(15);
  IPDYN[12 - 1] = key(7);
  IPDYN[16 - 1] = 1;
  IPDYN[23 - 1] = key(2);
  IPDYN[24 - 1] = key(1);

  // Supports stay where the static state left them.
  ZERPRE(MPAR, a.ints(kEigMadof), a.ints(kEigMpmceq), a.ints(kEigMeqn), COEFF);

  std::vector<std::int32_t> request = eigen_formation_request(KEYPAR, MPAR);
  const int ndof = eigen_word(MPAR, 3);
  // A structure at rest: no velocities or accelerations enter.
  const std::vector<double> rest(static_cast<std::size_t>(std::max(12, ndof)), 0.0);
  std::vector<double> constants(64, 0.0);
  std::fill(EKT.begin(), EKT.end(), 0.0);

  // The model is still read in the FNDIEQ call near the end, so rest, constants and store are
  // declared at function level; a shorter life would leave any views of them dangling.
  EigenFormationStore store;
  // Comes before the assignments below, so that the spans passed by the caller replace whatever it
  // put in those fields.
  FormationModel m = eigen_formation_model(a, request, KEYPAR, MPAR, rest, store);
  // The arrays the driver hands over: supports zeroed, the static state.
  m.TCEQ = COEFF, m.ELDAT = RAELDA, m.XREF = COOREF, m.DISP = DISTOT, m.XCUR = COODEF;
  m.RKEY = RKEY, m.ISTHOR = ISTHOR, m.ELONG = DREF, m.DISPREF = DISLAS;
  m.AXF = AXFCAT, m.TRANS = TRAMAT, m.ELRES = ELRES;
  m.SM = SYSTIF, m.B = RINT, m.MASS = SYMASS;
  m.CONST = constants;
  if (key(71) > 0) m.coupled = coupled_run_arrays(IWA);
  int st = 0;
  DYFORM(m, unit, st);
  // A positive status is turned into -1, so the failure is passed on as a negative value.
  if (st != 0) return fail(st < 0 ? st : -1);

  std::fill_n(R.begin(), std::min<std::size_t>(336, R.size()), 0.0);
  const int neq = eigen_word(MPAR, 11);
  // The halving is an integer division: a parameter of 15 gives 7 and a tolerance of 1E-7.
  const double eps = std::pow(10.0, -(INSPAR(11) / 2));
  int equation = 0;
  SKYSOL(SYSTIF, R, a.ints(kEigMsol), eps, neq, neq, 1, unit, 1, equation, st);
  // Only this status names an equation. FNDIEQ traces that number back to a node and dof for the
  // user, and its own outcome does not alter the status.
  if (st == -4) {
    unit_write(unit, "");
    unit_write(unit, "   *** ERROR IN PRENAT ***");
    unit_write(unit, Line().A("       EQUATION").I(equation, 6).str());
    unit_write(unit, "       FAILED THE STABILITY TEST");
    int node = 0, dof = 0, supernode = 0, found = 0;
    FNDIEQ(equation, a.ints(kEigMeqn), a.ints(kEigMadof), a.ints(kEigNodsup), m.MPMNPC, m.MNPC,
           m.IASNC, a.ints(kEigLinfem), m.ISEGD, neq, ndof, eigen_word(MPAR, 1), key(19),
           eigen_word(MPAR, 2), key(69), key(15), key(2), node, dof, supernode, 1, unit, found);
    // Returned without a call of ERRRTN here, since the message is already written;
    // prepare_eigen_system still reports the status under NATFRE.
    IERR = -4;
    return;
  }
  if (st != 0) fail(st < 0 ? st : -1);
}

// Prints the eigenvalue table, then treats each requested vector in turn: expansion from equations
// to dofs, filing, a table by node and plot data along the lines. The print counts also steer the
// file: eigenvalues are filed only when NPREVL is positive, and vectors only as far as they are
// printed. V holds the vectors one after another with NEQ values each, and R must have room for
// all dofs.
void NATCAL(std::span<std::int32_t> IWA, std::span<const double> EVL, std::span<const double> EVERR,
            std::span<const double> V, int NEVAL, int NEVEC, std::span<const std::int32_t> MPAR,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN, int NPREVL,
            int NPREVC, std::span<double> R, std::span<const double> COEFF,
            std::span<std::int32_t> KEY, std::span<std::int32_t> MFP,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IADR,
            std::span<const double> RAELDA, int NREDAT, int unit, int& IERR) {
  IERR = 0;
  const auto fail = [&](int status) {
    IERR = status < 0 ? status : -1;
    ERRRTN("NATCAL", 1000, unit, IERR);
  };
  const EigenArrays a(IWA, IADR);
  std::vector<float> single(static_cast<std::size_t>(std::max(NEVAL, 0)));
  const int kvx = INSPAR(64);
  std::array<std::string, 4> names;
  int st = 0;
  SAVUNI(names, 2, unit, st);
  const std::string length =
      names[0].substr(0, static_cast<std::size_t>(std::max(0, LSTNBL(names[0]))));
  const double two_pi = 2.0 * std::numbers::pi;
  // An eigenvalue is the square of the circular frequency: 39.478 gives about 6.283, a period of
  // 1. Zero and negative values give 0, which avoids the root of a negative number and, in the
  // table, a division by zero.
  const auto circular = [](double lambda) { return lambda > 0.0 ? std::sqrt(lambda) : 0.0; };

  if (NPREVL > 0) {
    PAGHDR(unit);
    unit_write_empty(unit, 2);
    eigen_box(unit, 20, "+---------------------------------+",
              "!                                 !", "!  EIGENVALUES AND DERIVED UNITS  !");
    unit_write(unit, "");
    unit_write(unit, Line().X(3).A("NUMBER OF EIGENVALUES COMPUTED :").I(NEVAL, 5).str());
    unit_write_empty(unit, 3);
    unit_write(unit, "   EIGENVALUE    EIGEN       CIRCULAR      NATURAL       RELATIVE");
    unit_write(unit, "        NO       VALUE      FREQUENCY       PERIOD        ERR.");
    unit_write(unit, "");
    // A request for 20 values prints 10 when only 10 were computed.
    for (int i = 1; i <= std::min(NPREVL, NEVAL); ++i) {
      const double lambda = EVL[static_cast<std::size_t>(i - 1)];
      const double omega = circular(lambda);
      const double period = omega > 0.0 ? two_pi / omega : 0.0;
      unit_write(unit, Line()
                           .X(7)
                           .I(i, 3)
                           .X(2)
                           .E(lambda, 12, 5)
                           .X(2)
                           .E(omega, 12, 5)
                           .X(2)
                           .E(period, 12, 5)
                           .X(2)
                           .E(EVERR[static_cast<std::size_t>(i - 1)], 12, 5)
                           .str());
    }
    // All NEVAL values are filed, in single precision, including those past NPREVL that the table
    // leaves out.
    for (std::size_t i = 0; i < single.size(); ++i) single[i] = static_cast<float>(EVL[i]);
    PUTRAR(KEY, MFP, single, 16, NEVAL, INSPAR(6), unit, st);
    if (st != 0) return fail(st);
  }

  PAGHDR(unit);
  unit_write_empty(unit, 2);
  eigen_box(unit, 18, "+-----------------------------------+",
            "!                                   !", "!  EIGENVECTORS ( LANCOS VECTORS )  !");
  unit_write_empty(unit, 2);
  unit_write(unit, Line().X(18).A("NUMBER OF EIGENVECTORS COMPUTED :").I(NEVEC, 5).str());
  unit_write(unit, Line().X(18).A("NUMBER OF EIGENVECTORS PRINTED  :").I(NPREVC, 5).str());
  unit_write_empty(unit, 4);

  const int ndof = eigen_word(MPAR, 3), neq = eigen_word(MPAR, 11), nnod = eigen_word(MPAR, 1);
  const std::span<const std::int32_t> linfem = a.ints(kEigLinfem);
  const std::span<const std::int32_t> mpmnpc = a.ints(kEigMpmnpc), mnpc = a.ints(kEigMnpc);
  for (int k = 1; k <= std::min(NPREVC, NEVEC); ++k) {
    PAGHDR(unit);
    unit_write_empty(unit, 2);
    eigen_box(unit, 25, "+-----------------------+", "!                       !",
              Line().A("!  EIGENVECTOR NO").I(k, 5).A("  !").str());
    unit_write(unit, "");
    unit_write(unit,
               "   NODE   X-DISP         Y-DISP         Z-DISP          X-ROT          Y-ROT"
               "          Z-ROT");
    unit_write_empty(unit, 2);

    // R still holds the solver's work or the previous vector; clearing it keeps old values out of
    // this shape.
    std::fill_n(R.begin(), ndof, 0.0);
    // Vector k starts at index (k - 1) * NEQ: with 500 equations, vector 3 takes indices 1000 to
    // 1499. COEFF has had its prescribed values zeroed by PRENAT, so support movements do not
    // enter the shape.
    EXPEQV(V.subspan(static_cast<std::size_t>(k - 1) * neq, neq), COEFF, a.ints(kEigMpmceq),
           a.ints(kEigMceq), MEQN, 1.0, 1.0, ndof, R);
    // Vectors are numbered on from the eigenvalues, which are record 16: vector 1 becomes record
    // 17.
    PUTDAR(KEY, MFP, R.first(static_cast<std::size_t>(ndof)), 16 + k, ndof, INSPAR(7), unit, st);
    if (st != 0) return fail(st);

    for (int n = 1; n <= nnod; ++n) {
      Line ln;
      ln.I(n, 6);
      // The dofs of node n run from MADOF(n) to just before MADOF(n + 1), so MADOF needs one entry
      // more than there are nodes. Entries 7 and 13 give dofs 7 to 12, six columns.
      for (int d = MADOF[n - 1]; d < MADOF[n]; ++d) {
        ln.X(1).E(R[static_cast<std::size_t>(d - 1)], 14, 7);
      }
      unit_write(unit, ln.str());
    }

    const double frequency = circular(EVL[static_cast<std::size_t>(k - 1)]) / two_pi;
    // Writes the length along the line and the first three dofs of the node, so each node on a
    // line must have at least three. Only the first row of a line carries the VALUES keyword.
    const auto row = [&](bool first, double s, int node) {
      const std::size_t d = static_cast<std::size_t>(MADOF[node - 1] - 1);
      unit_write(kvx, Line()
                          .A(first ? "VALUES    " : "          ")
                          .PE(s, 14, 6)
                          .X(1)
                          .PE(R[d], 14, 6)
                          .X(1)
                          .PE(R[d + 1], 14, 6)
                          .X(1)
                          .PE(R[d + 2], 14, 6)
                          .X(1)
                          .str());
    };
    double s = 0.0;  // runs on from line to line
    for (int l = 1; l <= eigen_word(KEYPAR, 15); ++l) {
      unit_write(kvx, Line().A("MATRIX    Eigenvector no").I(k, 4).A(", line").I(l, 4).str());
      unit_write(kvx, Line().A("TITLE     Eigenvector no").I(k, 4).A(", line").I(l, 4).str());
      unit_write(kvx, Line().A("SUBTITLE  Frequency").F(frequency, 7, 4).A(" (Hz)").str());
      unit_write(kvx, "XLABEL    Line length [" + length + "]");
      unit_write(kvx, "YLABEL    Displacement [" + length + "]");
      unit_write(kvx, "LEGENDS   'NODE' 'X-DISP' 'Y-DISP' 'Z-DISP' ");
      const int first = eigen_word(linfem, 2 * l - 1), last = eigen_word(linfem, 2 * l);
      for (int e = first; e <= last; ++e) {
        // Each element contributes its first node, and its length is added only afterwards, so s
        // is the distance to that node. Elements of length 5 and 7 on the first line give rows at
        // 0 and 5, and the closing row at 12.
        row(e == first, s, eigen_word(mnpc, eigen_word(mpmnpc, e)));
        // The length is the first of the NREDAT values of an element: with NREDAT = 20, element 4
        // reads word 61.
        s += eigen_word(RAELDA, NREDAT * (e - 1) + 1);
      }
      // The loop leaves out the far end of the line, which is the second node of the last element.
      // A line without elements writes no row.
      if (last >= first) row(false, s, eigen_word(mnpc, eigen_word(mpmnpc, last) + 1));
    }
  }
}

// Sets up the shared state, runs the steps and returns the recorded status in IERR, 0 when each
// step succeeded. The static analysis must have left its state in IWA, and the dynamic input must
// be stored there too.
void NATFRE(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYDYN,
            std::span<std::int32_t> MPFDYN, std::span<std::string> IDLIST, int maxdyn, int unit,
            int& IERR) {
  EigenRun r;
  r.IWA = IWA, r.KEY = KEYDYN, r.MFP = MPFDYN, r.IDLIST = IDLIST;
  r.maxdyn = maxdyn, r.unit = unit;
  // The table must be filled before the check can look up any array, and the check must pass
  // before read_eigen_input, which indexes the input stores without testing their length.
  if (fill_eigen_start_table(r) && check_eigen_arrays(r)) {
    read_eigen_input(r);
    // The order carries data: storage needs MAXNIV from the input, and the solver needs the
    // matrices from the preparation. The result file is opened only after the stability test, so
    // an unstable structure stops the run before that.
    const bool done = check_eigen_model(r) && define_eigen_storage(r) && prepare_eigen_system(r) &&
                      open_eigen_result_file(r) && solve_eigenproblem(r) &&
                      report_eigen_results(r) && report_eigen_seafloor(r) &&
                      close_eigen_result_file(r);
    // The result can be dropped because a failing step has already put its status in r.ierr.
    static_cast<void>(done);
  }
  // Stands outside the condition so that it also runs when an early check has failed.
  release_eigen_work(r);
  IERR = r.ierr;
}

}  // namespace tendra
