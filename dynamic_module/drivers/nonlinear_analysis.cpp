// NONDYN: the nonlinear time-domain analysis from its set-up (fresh start
// or restart) through the time loop, with step subdivision, to the end of
// the run (time series, statistics, file records and the restart note).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "coupling/hla_exchange.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "database/array_views.h"
#include "database/dms_messages.h"
#include "database/file_damage.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/analysis_drivers.h"
#include "dynamic_module/drivers/contact_results.h"
#include "dynamic_module/drivers/coupled_body_steps.h"
#include "dynamic_module/drivers/dynamic_nodal_loads.h"
#include "dynamic_module/drivers/eigen_analysis.h"
#include "dynamic_module/drivers/envelope_statistics.h"
#include "dynamic_module/drivers/hla_motion_import.h"
#include "dynamic_module/drivers/irregular_sea_steps.h"
#include "dynamic_module/drivers/restart_setup.h"
#include "dynamic_module/drivers/result_services.h"
#include "dynamic_module/drivers/result_storage_setup.h"
#include "dynamic_module/drivers/slug_flow.h"
#include "dynamic_module/drivers/step_iteration.h"
#include "dynamic_module/drivers/step_routines.h"
#include "dynamic_module/drivers/step_state.h"
#include "dynamic_module/drivers/step_storage.h"
#include "dynamic_module/drivers/time_integration_setup.h"
#include "dynamic_module/drivers/time_loop_services.h"
#include "dynamic_module/drivers/vessel_motions.h"
#include "dynamic_module/drivers/visual_storage.h"
#include "dynamic_module/input/control_groups.h"
#include "dynamic_module/input/dynamic_input.h"
#include "dynamic_module/input/dynamic_input_support.h"
#include "dynamic_module/input/flow_data_import.h"
#include "environment/current/current_setup.h"
#include "fem/element_force_print.h"
#include "fem/stored_system_check.h"
#include "fem/system_formation.h"

namespace tendra {

namespace {

// Data groups of the dynamic input that the driver reads.
enum NonlinearGroup : int {
  kNlIrregular = 9, kNlE1 = 17, kNlE2 = 18, kNlSlug = 22, kNlNodalForces = 25, kNlEnvelope = 28,
  kNlCurrentVariation = 31, kNlVisual = 32, kNlTensionVariation = 33, kNlTimeLoads = 37,
  kNlFlowData = 39, kNlKinematics = 40
};

// Numbered arrays of the driver.
enum NonlinearArray : int {
  kNlKeypar = 15, kNlMpar = 16, kNlMnpc = 17, kNlMpmnpc = 18, kNlMadof = 20, kNlCoeff = 22,
  kNlMpmceq = 23, kNlMeqn = 24, kNlIaseda = 26, kNlRaseda = 27, kNlRaelda = 30, kNlIasnc = 31,
  kNlDistot = 39, kNlCoodef = 40,
  kNlElres = 41, kNlLinfem = 51, kNlSupnod = 57, kNlRkey = 60, kNlTskew = 71, kNlIaskew = 72,
  kNlTracon = 86, kNlIsthor = 79, kNlDref = 80, kNlDislas = 81, kNlCrsidx = 83, kNlCrsint = 84,
  kNlCrsrea = 85, kNlIinp = 101, kNlRinp = 102, kNlIgrp = 103, kNlRgrp = 104, kNlConst = 130,
  kNlConstc = 131, kNlIpdyn = 132, kNlIpareg = 133, kNlRpareg = 134, kNlRegtra = 135,
  kNlDisenv = 136, kNlForenv = 137, kNlCoord = 138, kNlTramat = 141, kNlVvelst = 142,
  kNlVvelen = 143, kNlVaccst = 144, kNlVaccen = 145, kNlVeloc = 146, kNlDyndis = 147,
  kNlPvpvel = 151, kNlCvpvel = 152, kNlPvpacc = 153, kNlCvpacc = 154, kNlDelres = 157,
  kNlDcoeff = 158, kNlNoddis = 160, kNlDisp = 161, kNlNelfor = 164, kNlForce = 165,
  kNlNelcur = 166, kNlCurve = 167, kNlTsarr = 168, kNlIconv = 185, kNlRconv = 186,
  kNlAccel = 191, kNlStroke = 196, kNlSuperb = 198, kNlSprots = 205, kNlVesselTurn = 218,
  kNlVesselPrevious = 219, kNlTvar = 217, kNlPvinc = 221, kNlPainc = 222, kNlPvend = 223,
  kNlTexts = 197, kNlDyncur = 200, kNlPaend = 224, kNlVedcos = 225, kNlUbody = 226,
  kNlExtremes = 229, kNlCurlev = 53, kNlCurdir = 54, kNlCurvel = 55,
  kNlSkewEnd = 244, kNlPvnext = 264, kNlPanext = 265,
  kNlTbody = 350, kNlVescos = 357, kNlInodst = 379, kNlNodmov = 381, kNlContactList = 388,
  kNlStatePositions = 375, kNlWorkingStates = 377
};

// Words of the step control record.
constexpr int kNlRecordWords = 60;
// The current-variation file's name: words 1 to 20 of the text array.
constexpr int kNlCurrentFileWord = 1, kNlCurrentFileWords = 20;
// Entries (from 0) of the run record with the Newton iterations.
constexpr std::size_t kNlHeadIterations = 18, kNlHeadLargestIterations = 19;

// How a time loop ended.
enum class LoopEnd { kCompleted, kStepFailed, kAborted };

// What the steps of one nonlinear run share.
struct NonlinearRun {
  NonlinearRun(std::span<std::int32_t> iwa, std::span<std::int32_t> keyirr,
               std::span<std::string> idlirr, std::span<std::int32_t> mpfirr,
               std::span<std::int32_t> keydyn, std::span<std::string> idlist,
               std::span<std::int32_t> mpfdyn, int maxdyn_, int ianal, int irunco, int u,
               int& ierr)
      : IWA(iwa), KEYIRR(keyirr), IDLIRR(idlirr), MPFIRR(mpfirr), KEYDYN(keydyn),
        IDLIST(idlist), MPFDYN(mpfdyn), maxdyn(maxdyn_), IANAL(ianal), IRUNCO(irunco),
        unit(u), IERR(ierr) {}

  std::span<std::int32_t> IWA, KEYIRR;
  std::span<std::string> IDLIRR;
  std::span<std::int32_t> MPFIRR, KEYDYN;
  std::span<std::string> IDLIST;
  std::span<std::int32_t> MPFDYN;
  int maxdyn, IANAL, IRUNCO, unit;
  int& IERR;
  int label = 1100;

  // Run scalars.
  int NSTEP = 0, first = 1, NTRAMP = 0;
  double DT = 0.0;
  int ITFREQ = 0, itype = 1, maxit = 0, continue_code = 0, IVARST = 0, info = 0;
  float accuracy = 0.0F;
  int Lmax = 0;
  bool subdivision = false;
  int flow_option = 0, dynamic_current = 0, hla = 0, visual_code = 0;
  HlaExchangeGrid hla_grid;  // the exchange intervals of a co-simulation
  // Line steps per body step of the coupled bodies, as a whole and as a
  // real count.
  int E = 1;
  double ratio = 1.0;
  // A winch point passed a node since the step's state was saved.
  bool winch_topology = false;
  bool separated = false, rayleigh = false;
  // Regular waves.
  int NPER = 0, NSTPPR = 0, IWAVE = 0, IMOTD = 0, ILAST = 0;
  double STPWAV = 1.0;
  // Irregular sea.
  IrregularSeaControl irregular;
  IrregularSeaControl series_saved;  // its reading position at the start of the step
  int IRWAV = 0, IRMOT = 0;
  // Storage.
  StorageLayout storage;
  VisualStorage visual;
  int statistics_step = 0;
  StepExports exports;
  int KDISP = 0, KFORC = 0, KCNT1 = 0, KCNT2 = 0, KCURV = 0;
  double tA = 0.0, tB = 0.0;
  std::array<float, 20> head{};
  // The loop.
  std::array<std::int32_t, kNlRecordWords> record{};
  std::array<std::int32_t, kEigenStartEntries> start{};
  int NVES = 0, NSBODY = 0, NDYNLO = 0;
  int viv = 0;  // time-domain VIV loads (arrays 249, 250, 253) act in the steps
  bool contact_files = false;  // the contact side files are open
  // The loads of group E13 that the steps apply (INITDL's present flags).
  std::array<std::int32_t, kTdlFlagCount> time_loads{};
  int last_step = 0;  // the last step that completed
  // Newton iterations: of the step in hand (every sub-step, repeated ones
  // included, since they are work the step cost), of the whole run, and the
  // most that one step took.
  int step_iterations = 0, largest_iterations = 0;
  long long iterations = 0;
  bool tsarr_free = false;
  bool aborted = false;  // a step ended the run without the closing
  // The prescribed increments and displacements of the step by constraint,
  // as the vessel motions give them. They are no numbered arrays: 148 to
  // 150 belong to the moonpool columns.
  std::vector<double> increment, prescribed;
  // The dynamic current: the file's unit once it is open, and what RCUDYN
  // keeps between calls (the times of its two profiles, the number of
  // profiles read and in the file).
  int current_unit = 0, current_set = 0, current_profiles = 0;
  double current_T1 = 0.0, current_T2 = 0.0;

  ArrayViews a() const { return ArrayViews(IWA); }
  int keypar(int w) const { return word_of(kNlKeypar, w); }
  int mpar(int w) const { return word_of(kNlMpar, w); }
  int word_of(int n, int w) const {
    const std::span<std::int32_t> s = a().ints(n);
    return w >= 1 && static_cast<std::size_t>(w) <= s.size() ? s[static_cast<std::size_t>(w - 1)]
                                                             : 0;
  }
  int group_int_start(int g) const { return word_of(kNlIgrp, g); }
  bool given(int g) const { return group_int_start(g) > 0; }
  // Integer word at offset k (from 0) of group g; 0 when not given.
  int gi(int g, int k) const {
    const int p = group_int_start(g);
    return p > 0 ? word_of(kNlIinp, p + k) : 0;
  }
  float gr(int g, int k) const {
    const int p = word_of(kNlRgrp, g);
    const std::span<float> r = a().reals(kNlRinp);
    const std::size_t i = static_cast<std::size_t>(p + k - 1);
    return p > 0 && i < r.size() ? r[i] : 0.0F;
  }
  int rec(int w) const { return record[static_cast<std::size_t>(w - 1)]; }
  void set_rec(int w, int v) { record[static_cast<std::size_t>(w - 1)] = v; }

  // The status reported under NONDYN at the phase's label; false, so that
  // a step returns it.
  bool fail(int status) {
    IERR = status < 0 ? status : -1;
    ERRRTN("NONDYN", label, unit, IERR);
    return false;
  }
  // A failed record of the dynamic result file.
  bool file_fail(int status) {
    fail(status);
    unit_write(unit, "       ERROR IN FILE HANDLING");
    return false;
  }
  bool define(int n, std::int64_t count, int nwpe) {
    if (count > std::numeric_limits<int>::max() / std::max(nwpe, 1)) {
      unit_write(unit, Line().A("       ARRAY").I(n, 5).A(" TOO LARGE:").I(count, 14).str());
      return fail(-1);
    }
    int pos = 0, st = 0;
    DEFAL1(IWA, n, static_cast<int>(std::max<std::int64_t>(count, 1)), nwpe, pos, label, st);
    if (st != 0) return fail(st);
    return true;
  }
  bool copy(int from, int to) {
    int st = 0;
    DMSCPY(IWA, from, to, label, st);
    return st == 0 || fail(st);
  }
  bool refresh_start() {
    start.fill(0);
    int st = 0;
    CORADA(IWA, start, std::min(kEigenStartEntries, DMSHDR(IWA, 1)), unit, st);
    return st == 0 || fail(st);
  }
};

void nondyn_terminal(std::string_view text) {
  unit_write(INSPAR(19), text);
  FLUSTD();
}

// ---------------------------------------------------------------------------
// Entry.

// Models the nonlinear driver cannot run yet or at all: cross-section types
// that irregular analysis and local proportional damping refuse.
bool check_nondyn_segments(NonlinearRun& r) {
  r.label = 1100;
  const std::span<std::int32_t> seg = r.a().ints(kNlIaseda);
  const int nseg = r.keypar(1), nw = r.keypar(2);
  static constexpr std::string_view kTypes[] = {"CRS3", "CRS4", "CRS5", "CRS6"};
  for (int s = 1; s <= nseg; ++s) {
    const std::size_t w = static_cast<std::size_t>((s - 1) * nw + 12);
    const int type = w < seg.size() ? seg[w] : 0;
    if (type <= 2 || type == 14) continue;
    const bool irregular = r.IANAL == 3;
    if (!irregular && !r.separated) continue;
    const std::string_view text = type >= 8 && type <= 11 ? kTypes[type - 8] : "";
    unit_write(r.unit, "");
    unit_write(r.unit, "*** ERROR in NONDYN");
    unit_write(r.unit, std::string(irregular ? "Irregular analysis may not be used for "
                                             : "Local proportional damping may not be used for ") +
                           "systems containing");
    unit_write(r.unit, "cross section types: CRS3, CRS4, CRS5 or CRS6");
    unit_write(r.unit, Line().A("Global segment").I(s, 6).A(" has cross section type ").A(text).str());
    return r.fail(-1);
  }
  return true;
}

// The control words of the run: E1 and E2 values, the step count.
bool read_nondyn_controls(NonlinearRun& r) {
  r.label = 1100;
  // A restart of a linear basis run has no E2 group: the restart set-up
  // then refuses the change of method with its own lines.
  if (r.a().ints(kNlKeypar).size() < 101 || r.a().ints(kNlMpar).size() < 25 ||
      !r.given(kNlE1) || (!r.given(kNlE2) && r.IRUNCO != 2)) {
    unit_write(r.unit, " *** NONDYN: the model or the time-domain input is not in core");
    return r.fail(-1);
  }
  if (!static_state_stored(r.IWA, "NONDYN", r.unit)) return r.fail(-1);
  float sum = 0.0F;
  for (int k = 6; k <= 11; ++k) sum += r.gr(kNlE1, k);
  r.separated = sum > 0.00001F;
  r.rayleigh = r.gr(kNlE1, 3) != 0.0F || r.gr(kNlE1, 4) != 0.0F;
  r.NTRAMP = r.gi(kNlE1, 8);
  r.ITFREQ = r.gi(kNlE2, 0);
  r.itype = r.gi(kNlE2, 1);
  r.maxit = r.gi(kNlE2, 2);
  r.continue_code = r.gi(kNlE2, 3);
  r.IVARST = r.gi(kNlE2, 4);
  r.info = r.gi(kNlE2, 5);
  r.accuracy = r.gr(kNlE2, 0);
  if (r.itype > 3) {
    unit_write(r.unit, "*** WARNING ***");
    unit_write(r.unit, "Not possible to perform modified Newton-Raphson");
    unit_write(r.unit, " iteration !");
    unit_write(r.unit, "True Newton-Raphson will be used (ISOLIT=1).");
    r.itype = 1;
  }
  if (r.gi(kNlE2, 6) == 1) {
    unit_write(r.unit, Line().A(" ITRICE = ").I(r.gi(kNlE2, 6), 12).str());
  }
  r.subdivision = r.IVARST != 0;
  r.NSTEP = r.IANAL == 2 ? r.word_of(kNlIpareg, 3) : r.gi(kNlIrregular, 4);
  r.NVES = r.word_of(kNlIinp, 3);  // the vessel count of the control group
  r.dynamic_current = r.given(kNlCurrentVariation) ? r.gi(kNlCurrentVariation, 0) : 0;
  r.NSBODY = r.keypar(71);
  return true;
}

// ---------------------------------------------------------------------------
// Fresh start.

// The dynamic result file opened for a new set of arrays.
bool open_nondyn_result_file(NonlinearRun& r) {
  int st = 0;
  start_dynamic_result_file(r.KEYDYN, r.MPFDYN, r.IDLIST, r.maxdyn, st);
  return st == 0 || r.file_fail(st);
}

// One working array of the run: its number, elements and words per element.
struct NondynArray {
  int n;
  std::int64_t count;
  int nwpe;
};

// The working arrays that the run defines at its start (after the three of
// the seafloor state, which it defines first), with the sizes the model
// gives them; a restart takes them with its basis run's dump.
std::vector<NondynArray> nondyn_working_arrays(NonlinearRun& r) {
  const std::int64_t nnod = r.mpar(1), nel = r.mpar(2), ndof = r.mpar(3), neq = r.mpar(11);
  const int wi = INSPAR(5), ws = INSPAR(6), wd = INSPAR(7);
  const std::int64_t nves = std::max(r.NVES, 1);
  const std::int64_t mass = r.keypar(46) == 1 ? r.mpar(12) : neq;
  const std::int64_t nrec = nodal_load_records(r.IWA).total();
  std::vector<NondynArray> arrays = {
      {kNlIsthor, 4 * nel, wi}, {kNlDref, 4 * nel, ws}, {kNlDislas, r.keypar(7) * nnod, wd},
      {201, 8 * nrec + 8, wi}, {kStepSaveTable, 240, wi},
      {193, std::max(6LL * r.keypar(63), 6LL), ws}, {194, std::max(4LL * r.keypar(61), 4LL), ws},
      {kNlSuperb, std::max(4LL * r.keypar(61), 4LL), ws}, {200, 1, ws},
      {202, std::max(5 * nrec, std::int64_t{5}), ws},
      {105, mass, wd}, {112, 12 * nel, wd}, {113, 144 * nel, wd}, {114, 1, wd},
      {kNlConstc, 50, wd}, {kNlDisenv, 24 * nnod, wd}, {kNlForenv, 144 * nel, wd},
      {kNlPvpvel, ndof, wd}, {kNlCvpvel, ndof, wd}, {kNlPvpacc, ndof, wd}, {kNlCvpacc, ndof, wd},
      {159, ndof, wd}, {180, 3 * nnod, wd}, {181, 3 * nnod, wd},
      {182, 4 * nel, wd}, {kNlAccel, ndof, wd}, {192, r.keypar(46) == 1 ? 6 * nel : 1, wd},
      {195, 144, wd}, {203, ndof, wd}, {kNlSprots, 18 * nves, wd},
      {kNlTvar, 16, wd}, {kNlPvinc, ndof, wd}, {kNlPainc, ndof, wd}, {kNlPvend, ndof, wd},
      {kNlPaend, ndof, wd}, {kNlExtremes, 16 * std::max(r.keypar(69), 1), wd},
      {kNlVesselTurn, 3 * nves, wd}, {kNlVesselPrevious, 9 * nves, wd},
      {kNlVedcos, 9 * nves, wd}, {kNlUbody, body_output_words(r.a().ints(kNlKeypar)), wd},
      {kNlSkewEnd, 9 * nnod, wd},
      {kNlPvnext, ndof, wd}, {kNlPanext, ndof, wd},
      {139, nnod, wd}, {140, neq, wd}, {kNlVvelst, ndof, wd}, {kNlVvelen, ndof, wd},
      {kNlVaccst, ndof, wd}, {kNlVaccen, ndof, wd}, {kNlVeloc, ndof, wd}, {155, 3 * nnod, wd},
      {156, 2 * ndof, wd}, {163, 144 * nel, wd}};
  for (int h = 0; h < kSupportHistoryRows; ++h) {
    arrays.push_back({kSupportHistoryArray + h, 6 * nnod, wd});
  }
  arrays.push_back({kNlIpdyn, 60, wi});
  return arrays;
}

// The working arrays of the run, zeroed.
bool define_nondyn_arrays(NonlinearRun& r) {
  r.label = 1120;
  const std::vector<NondynArray> arrays = nondyn_working_arrays(r);
  if (r.a().ints(kNlIsthor).empty()) {
    for (std::size_t k = 0; k < 3; ++k) {
      if (!r.define(arrays[k].n, arrays[k].count, arrays[k].nwpe)) return false;
    }
    std::ranges::fill(r.a().ints(kNlIsthor), 1);
  }
  for (std::size_t k = 3; k < arrays.size(); ++k) {
    const NondynArray& d = arrays[k];
    if (!r.a().ints(d.n).empty()) continue;
    if (!r.define(d.n, d.count, d.nwpe)) return false;
  }
  init_envelope_extremes(r.keypar(69), r.a().dbls(kNlExtremes), r.keypar(61),
                         r.a().reals(kNlSuperb));
  int pos = 0, st = 0;
  std::array<std::int32_t, 1> messages{r.unit};
  ARBOOK(r.IWA, "IPDYN ", pos, 60, "CTRL", "IN", messages, st);
  const std::int64_t nves = std::max(r.NVES, 1);
  if (st == 0) ARBOOK(r.IWA, "VEDCOS", pos, static_cast<int>(9 * nves), "STRU", "DP", messages, st);
  if (st != 0) return r.fail(st);
  return r.refresh_start();
}

// Slug and imported-flow loads of the internal flow.
bool nondyn_flow_loads(NonlinearRun& r) {
  if (r.gi(kNlE1, 5) != 2) return true;
  if (r.given(kNlSlug)) {
    r.flow_option = 1;
    int st = 0;
    INISLG(r.IWA, r.a().ints(kNlKeypar),
           r.a().ints(kNlIinp).subspan(r.group_int_start(kNlSlug) - 1),
           r.word_of(kNlRgrp, kNlSlug) > 0
               ? r.a().reals(kNlRinp).subspan(r.word_of(kNlRgrp, kNlSlug) - 1)
               : std::span<float>{},
           r.unit, st);
    return st == 0 || r.fail(st);
  }
  if (r.given(kNlFlowData)) {
    r.flow_option = 2;
    if (r.keypar(86) != 0) return true;
    unit_write(r.unit, "ERROR - MAIN RISER LINE must be given for flow analysis");
    return r.fail(-1);
  }
  unit_write(r.unit, "ERROR - Slug/flow data not found");
  return r.fail(-1);
}

// Run length and time step of the wave: regular waves from their group,
// irregular sea from the irregular-sea file.
bool nondyn_wave_setup(NonlinearRun& r) {
  int st = 0;
  if (r.IANAL == 2) {
    INIREG(r.IWA, r.NPER, r.NSTPPR, r.IWAVE, r.IMOTD, r.STPWAV, r.ILAST, r.DT, r.unit, st);
    if (st != 0) return r.fail(st);
    r.head[8] = r.a().reals(kNlRpareg)[0];
    return true;
  }
  r.IRWAV = r.gi(kNlIrregular, 1);
  r.IRMOT = r.gi(kNlIrregular, 2);
  if (r.IRWAV > 0 || r.IRMOT > 0 || r.gi(kNlIrregular, 3) > 0) {
    st = read_irregular_sea_key(r.KEYIRR, r.IDLIRR, r.MPFIRR, r.unit);
    if (st < 0) return r.file_fail(st);
  }
  r.irregular.nves = r.NVES;
  INIIRR(r.IWA, r.MPFIRR, r.irregular, r.mpar(1), r.a().dbls(kNlCoodef), r.unit, st);
  if (st != 0) return r.fail(st);
  r.IRMOT = r.irregular.irmot;
  r.DT = r.irregular.dt;
  r.head[8] = 10.0F;
  return true;
}

// Time-domain loading, winches and water kinematics.
bool nondyn_special_loads(NonlinearRun& r) {
  int st = 0;
  if (r.given(kNlTimeLoads)) {
    std::array<std::int32_t, kTdlFlagCount>& flags = r.time_loads;
    const int p = r.group_int_start(kNlTimeLoads), q = r.word_of(kNlRgrp, kNlTimeLoads);
    INITDL(r.IWA, r.start, r.a().ints(kNlIinp).subspan(static_cast<std::size_t>(p - 1)),
           r.a().reals(kNlRinp).subspan(static_cast<std::size_t>(std::max(q - 1, 0))), r.DT,
           flags, r.keypar(6), r.keypar(69), r.unit, st);
    if (st != 0) return r.fail(st);
    check_time_domain_loads(r.IWA, flags, r.unit, st);
    if (st != 0) return r.fail(st);
  }
  // The per-step routines always receive valid segment-length and winch
  // arrays.
  if (r.a().ints(245).empty() && (!r.define(245, 1, INSPAR(5)) || !r.define(246, 1, INSPAR(7)))) {
    return false;
  }
  if (r.a().ints(208).empty() && (!r.define(208, 2, INSPAR(5)) || !r.define(209, 2, INSPAR(7)))) {
    return false;
  }
  if (r.given(kNlKinematics)) {
    const int p = r.group_int_start(kNlKinematics), q = r.word_of(kNlRgrp, kNlKinematics);
    INIWKC(r.IWA, r.start, r.a().ints(kNlIinp).subspan(static_cast<std::size_t>(p - 1)),
           r.a().reals(kNlRinp).subspan(static_cast<std::size_t>(std::max(q - 1, 0))), r.unit,
           st);
    if (st != 0) return r.fail(st);
  }
  return true;
}

// Statistics start values, the storage set-up and the room on ifndyn.
bool nondyn_storage_setup(NonlinearRun& r) {
  const int nnod = r.mpar(1), nel = r.mpar(2), nvn = r.keypar(7), nve = r.keypar(12);
  int st = 0;
  // The statistics start from the static displacements; a system file
  // without a static state (a data check's) does not hold them.
  if (r.a().dbls(kNlDistot).size() < static_cast<std::size_t>(std::max(nnod, 0)) * nvn) {
    report_array_not_in_core(r.unit, "NONDYN", kNlDistot);
    return r.fail(-1);
  }
  r.statistics_step = 0;
  STAWIN(r.a().dbls(kNlDistot), r.a().dbls(kNlDisenv), r.a().dbls(kNlDyndis),
         r.a().dbls(kNlElres), r.a().dbls(kNlForenv), r.a().dbls(kNlElres), nnod, nel, nvn, nve,
         r.statistics_step, 2, 1, {}, r.unit, st);
  const int ndof = r.keypar(7), nfval = ndof == 3 ? 7 : 20;
  STORES(r.IWA, r.KEYDYN, r.MPFDYN, ndof, nfval, r.NSTEP, r.storage, r.unit, st);
  if (st != 0) return r.fail(st);
  const StorageLayout& L = r.storage;
  r.KDISP = L.KDISP, r.KFORC = L.KFORC, r.KCURV = L.KCURV, r.KCNT1 = L.KCNT1, r.KCNT2 = L.KCNT2;
  std::int64_t need = static_cast<std::int64_t>(L.NNODD) + L.NSTEPD + L.NELF + L.NSTEPF + L.NELC +
                      L.NSTEPC + 20;
  if (L.ISTRO > 0) need += 1;
  if (r.keypar(60) > 0) need += 2LL * L.NSTEPF + 4;
  if (r.maxdyn < need) {
    unit_write(r.unit, Line().A("Max no of arrays on file ifndyn :").I(r.maxdyn, 8).str());
    unit_write(r.unit, Line().A("No of arrays required           :").I(need, 8).str());
    unit_write(r.unit, "Increase MAXDYN by setting the environmental ");
    unit_write(r.unit, "parameter: TENDRA_MAXDYN_IFNDYN");
    return r.fail(-1);
  }
  return r.refresh_start();
}

// The body model's work area (array 331) and its start table (332) that
// the steps of the coupled bodies read.
constexpr int kNlBodyArea = 331, kNlBodyStarts = 332;
// Body arrays the step bookkeeping reads: the buffer length and the body
// step.
constexpr int kNlBodyCounts = 657, kNlBodyStep = 658;

// The coupled bodies take a body step every E line steps, E the nearest
// whole number of the wave set-up's ratio; the start-up ramp then ends on a
// body step: NTRAMP comes down to a multiple of E.
bool nondyn_body_step_ratio(NonlinearRun& r) {
  if (r.NSBODY <= 0) return true;
  const ArrayViews v = r.a();
  const std::span<const std::int32_t> area = v.ints(kNlBodyArea), starts = v.ints(kNlBodyStarts);
  const auto inside = [&](int n, int words) {
    if (starts.size() < static_cast<std::size_t>(n)) return false;
    const std::int64_t p = starts[static_cast<std::size_t>(n - 1)];
    return p >= 1 && p - 1 + words <= static_cast<std::int64_t>(area.size());
  };
  if (!inside(kNlBodyCounts, 10) || !inside(kNlBodyStep, 1)) {
    report_array_not_in_core(r.unit, "NONDYN", area.empty() ? kNlBodyArea : kNlBodyStarts,
                             "coupled-body array");
    return r.fail(-1);
  }
  r.ratio = r.IANAL == 3 ? r.irregular.r : r.STPWAV;
  r.E = std::max(static_cast<int>(std::lround(r.ratio)), 1);
  const int ramp = r.NTRAMP / r.E * r.E;
  if (ramp != r.NTRAMP) {
    unit_write(r.unit, "*** WARNING ***");
    unit_write(r.unit, "The number of time steps in startup procedure is modified");
    unit_write(r.unit, Line().A("Specified : NTRAMP = ").I(r.NTRAMP, 10).str());
    unit_write(r.unit, Line().A("Modified  : NTRAMP = ").I(ramp, 10).str());
    r.NTRAMP = ramp;
  }
  return true;
}

// From the static state into the dynamic arrays.
bool nondyn_static_state(NonlinearRun& r) {
  r.label = 1200;
  if (!nondyn_body_step_ratio(r)) return false;
  if (!r.copy(kNlDistot, kNlDyndis) || !r.copy(kNlCoodef, kNlCoord) ||
      !r.copy(kNlTracon, kNlTramat)) {
    return false;
  }
  ZERCEQ(r.mpar(9), r.a().ints(kNlMpmceq), r.a().dbls(kNlCoeff));
  if (!r.copy(kNlCoeff, kNlDcoeff) || !r.copy(kNlElres, kNlDelres)) return false;
  // KEYPAR(85) counts the profiles of the static current: one is a plain
  // profile, more make a line current, which the variation cannot follow.
  if (r.dynamic_current != 0 && r.keypar(85) > 1) {
    unit_write(r.unit, "*** ERROR in NONDYN");
    unit_write(r.unit, "Dynamic current variation may not be combined with");
    unit_write(r.unit, "multiple current profiles (NEW CURRENT LINE)");
    return r.fail(-3);
  }
  return r.refresh_start();
}

// The integration constants, the control array and the other start values.
bool nondyn_integration_setup(NonlinearRun& r) {
  const ArrayViews v = r.a();
  const StorageLayout& L = r.storage;
  const int ndof = r.keypar(7);
  double tolsol = 0.0;
  int icuupd = 0, st = 0;
  const NodalLoadRecords loads = nodal_load_records(r.IWA);
  r.NDYNLO = loads.total();
  INNTIM(r.IANAL, v.ints(kNlKeypar), v.ints(kNlMpar), v.reals(kNlRkey), v.dbls(61),
         v.ints(kNlIinp), v.reals(kNlRinp), v.ints(kNlIgrp), v.ints(kNlRgrp), v.reals(kNlConst),
         v.dbls(kNlConstc), v.ints(kNlIpdyn), v.ints(kNlIpareg), v.reals(kNlRpareg),
         v.dbls(kNlCoord), v.dbls(181), r.DT, L.NNODD, L.NELF, L.NELC, r.NSTEP, L.IDISP, L.IFORC,
         L.ICURV, tolsol, icuupd, r.rayleigh || r.separated ? 1 : 0, r.gi(kNlE1, 12), r.NVES,
         ndof, ndof == 3 ? 7 : 20, ndof == 3 ? 0 : 4, v.ints(kNlCrsidx), v.ints(kNlCrsint),
         v.reals(kNlCrsrea), L.ISTRO, 0, r.NDYNLO, loads.file, loads.static_condition, 0, 0,
         r.flow_option, 0, 0, r.unit, st);
  if (st != 0) return r.fail(st);
  const std::span<const double> constc = v.dbls(kNlConstc);
  // The loading period: the wave's, or 10 s for an irregular sea.
  DMPPRI(r.IANAL, r.DT, r.head[8], constc.subspan(30), r.unit, st);
  if (r.NDYNLO > 0) {
    prepare_dynamic_nodal_loads(r.IWA, loads, r.unit, st);
    if (st != 0) return r.fail(st);
  }
  if (r.given(kNlTensionVariation)) {
    const int p = r.group_int_start(kNlTensionVariation);
    const int q = r.word_of(kNlRgrp, kNlTensionVariation);
    INIDTV(v.ints(kNlIinp).subspan(static_cast<std::size_t>(p - 1)),
           v.reals(kNlRinp).subspan(static_cast<std::size_t>(std::max(q - 1, 0))),
           v.ints(kNlSupnod), v.ints(kNlMadof), v.ints(kNlMeqn), L.ISTRND, L.IOPSTR, 2,
           std::span<const std::int32_t>(), L.NLINST, v.ints(kNlLinfem), v.dbls(kNlRaelda),
           r.keypar(6), v.ints(kNlMnpc), v.ints(kNlMpmnpc), v.dbls(kNlCoodef), v.dbls(kNlTvar),
           r.unit, st);
    if (st != 0) return r.fail(st);
  }
  return true;
}

// The head of the dynamic result file and the visualisation storage.
bool nondyn_storage_keys(NonlinearRun& r) {
  r.label = 1500;
  r.head[0] = static_cast<float>(r.DT);
  r.head[4] = static_cast<float>(r.NTRAMP);
  r.head[9] = static_cast<float>(r.DT);
  r.head[10] = static_cast<float>(r.NSTEP * r.DT);
  int st = 0;
  STOKEY(r.KEYDYN, r.MPFDYN, r.IWA, r.head, r.unit, st);
  if (st != 0) return r.file_fail(st);
  const double dtirr = r.IANAL == 3 ? static_cast<double>(r.gr(12, 0)) : 0.0;
  SCSINI(r.IWA, r.MPFIRR, r.DT, dtirr, 1, r.visual, r.unit, st);
  if (st != 0) return r.fail(st);
  r.visual_code = r.visual.IOPT;
  if (r.visual_code > 0) {
    r.hla = r.keypar(97);
    if (r.hla == 1 && r.visual_code == 1) {
      r.visual_code = 0;
      r.a().ints(kNlKeypar)[97] = 0;
    }
  }
  // Working copies of the vessels' positions and orientations.
  start_vessel_motion_rows(r.IWA, r.NSBODY + r.NVES);
  const ArrayViews v = r.a();
  const std::span<double> tskew = v.dbls(kNlTskew), skew_end = v.dbls(kNlSkewEnd);
  std::copy_n(tskew.begin(), std::min(tskew.size(), skew_end.size()), skew_end.begin());
  return true;
}

// The key record again, with the file-pointer table: the table takes its
// records now, ahead of every array of the run. Placed behind them at the
// end, it would lie where a restart writes its arrays, and its rewrite at
// the restart's end would overwrite them.
bool nondyn_result_file_key(NonlinearRun& r) {
  int st = 0;
  PUTKAR(INSPAR(24), r.KEYDYN, r.IDLIST, r.MPFDYN, 4, st);
  return st == 0 || r.file_fail(st);
}

bool nondyn_fresh_start(NonlinearRun& r) {
  return open_nondyn_result_file(r) && define_nondyn_arrays(r) && nondyn_flow_loads(r) &&
         nondyn_result_file_key(r) && nondyn_wave_setup(r) && nondyn_special_loads(r) &&
         nondyn_storage_setup(r) && nondyn_static_state(r) && nondyn_integration_setup(r) &&
         nondyn_storage_keys(r);
}

// ---------------------------------------------------------------------------
// Restart.

// A restart of imported flow reads the flow-data file that its own input
// names again (group IMPOFLOWDATA) up to where its basis run stopped: one
// call a step, as the basis run's predictor passes made them, gives the
// sets it held and their reading position. (Subdivided steps, or another
// time step earlier in the chain, made other calls, which read otherwise
// only where sets lie closer than a step.)
bool nondyn_flow_reading_position(NonlinearRun& r) {
  const ArrayViews v = r.a();
  const std::span<const std::int32_t> mrl = v.ints(365);
  const int nmrl = r.keypar(86);
  const std::size_t last_word = 4 * static_cast<std::size_t>(std::max(nmrl, 0)) - 1;
  if (nmrl < 1 || mrl.size() <= last_word) {
    unit_write(r.unit, " *** NONDYN: the main riser line tables are not in core");
    return r.fail(-1);
  }
  const int nflow = mrl[last_word] - mrl[2] + 1;
  for (int k = 1; k < r.first; ++k) {
    int st = 0;
    GETSLG(k * r.DT, nflow, r.unit, st);
    if (st != 0) return r.fail(st);
  }
  return true;
}

// The basis run's time-domain loads go on in the restart from the state
// its dump holds: segment lengths, temperatures and pressures depend on
// the time alone; the boundary changes are applied by their times (a
// change that the basis run's final pass applied already is applied again
// to the same state, which it leaves as it is); the winches go on from
// their records and line tables. A dump without those tables cannot go
// on. The imported flow needs the flow-data file's name, which the basis
// run read on its own: a restart whose input does not name it again stops
// before its first step.
bool nondyn_restart_loads(NonlinearRun& r) {
  if (!restart_time_domain_loads(r.IWA, r.time_loads)) {
    unit_write(r.unit, "");
    unit_write(r.unit,
               " *** The dump of the basis run lacks the tables of its time domain loading");
    return r.fail(-1);
  }
  if (r.flow_option != 2) return true;
  if (flow_data_input().file_name.empty()) {
    unit_write(r.unit, "");
    unit_write(r.unit, " *** The restart input must name the flow-data file of the basis run");
    return r.fail(-1);
  }
  return nondyn_flow_reading_position(r);
}

// A restart goes on with the working arrays of its basis run as the dump
// holds them: each that the run sizes with the elements this model gives
// it, in its own element size, and the step-save areas holding the slots of their table.
// A dump of another method is left to the restart's method check.
bool nondyn_restored_arrays_fit(NonlinearRun& r) {
  if (array_word(r.IWA, kNlIpdyn, 17).value_or(0) != 2) return true;
  const std::vector<NondynArray> arrays = nondyn_working_arrays(r);
  // The seafloor state's three come from the static module when it has
  // seafloor contact, in its own sizes.
  for (std::size_t k = 3; k < arrays.size(); ++k) {
    const NondynArray& d = arrays[k];
    if (!restored_array_fits(r.IWA, d.n, d.count, d.nwpe, r.unit)) return false;
  }
  return restored_step_save_fits(r.IWA, r.unit);
}

bool nondyn_restart(NonlinearRun& r) {
  r.label = 1100;
  if (!nondyn_restored_arrays_fit(r)) return r.fail(-1);
  int st = 0;
  GETKAR(INSPAR(24), r.KEYDYN, r.IDLIST, r.MPFDYN, 4, st);
  if (st < 0) return r.file_fail(st);
  if (r.IANAL == 3) {
    st = read_irregular_sea_key(r.KEYIRR, r.IDLIRR, r.MPFIRR, r.unit);
    if (st < 0) return r.file_fail(st);
  }
  const int p = restart_parameters_position();
  // The steps go on counting from the basis run's, and so does the sample
  // of a step: the start sample stays the one the basis run began at.
  const int k0 = r.gi(kNlIrregular, 5);
  RestartRun run;
  run.NTRAMP = r.NTRAMP;
  INIRES(r.IWA, r.record, r.KEYDYN, r.MPFDYN, r.word_of(kNlIinp, p), r.word_of(kNlIinp, p + 2),
         run, r.unit, st);
  if (st != 0) return r.fail(st);
  // The run record as the restart left it on the file, which the end of
  // this run writes back.
  GETRAR(INSPAR(24), r.MPFDYN, r.head, 13, 1, r.unit, st);
  if (st != 0) return r.file_fail(st);
  r.first = run.first;
  r.NSTEP = run.NSTEP;
  r.DT = run.DT;
  r.NTRAMP = run.NTRAMP;
  r.flow_option = run.flow_option;
  StorageLayout& L = r.storage;
  L.IDISP = run.IDISST, L.IFORC = run.IFORST, L.ICURV = run.ICURST, L.ISTRO = run.ISTRST;
  L.NNODD = run.counters[3], L.NELF = run.counters[4], L.NELC = run.counters[5];
  L.ISTRND = run.stroke_node, L.IOPSTR = run.IOPSTR;
  L.NSTEPD = run.counters[0], L.NSTEPF = run.counters[1], L.NSTEPC = run.counters[2];
  r.KDISP = run.counters[6], r.KFORC = run.counters[7], r.KCURV = run.counters[8];
  r.KCNT1 = run.counters[9], r.KCNT2 = run.counters[10];
  L.LTSARR = std::max<long long>({run.buffer_steps, run.buffer_series, 1LL});
  r.NPER = run.NPER, r.NSTPPR = run.NSTPPR, r.IWAVE = run.wave_flag, r.IMOTD = run.motion_code;
  r.ILAST = run.last_period_step;
  r.IRWAV = run.IRWAV, r.IRMOT = run.IRMOT;
  // The nodal-load records of the basis run came back with its arrays.
  r.NDYNLO = r.word_of(kNlIpdyn, 34);
  if (r.IANAL == 3) {
    // The step is the series increment over the whole step ratio, as the
    // basis run had it, not the single-precision step of the file header.
    if (run.Rw >= 1.0) r.DT = static_cast<double>(r.gr(12, 0)) / run.Rw;
    const int at = r.group_int_start(kNlIrregular) + 5;
    r.a().ints(kNlIinp)[static_cast<std::size_t>(at - 1)] = k0;
    r.irregular = restart_irregular_control(run, r.DT, k0);
  }
  if (r.IANAL == 2 && run.NSTPPR > 0) {
    // The step of the regular wave as the basis run had it, not the
    // single-precision step of the file header: the loads' times lie on
    // its grid.
    r.DT = static_cast<double>(run.T) / run.NSTPPR;
  }
  if (!r.refresh_start()) return false;
  if (!nondyn_restart_loads(r)) return false;
  const ArrayViews v = r.a();
  DMPPRI(r.IANAL, r.DT, v.reals(kNlRpareg).empty() ? 0.0F : v.reals(kNlRpareg)[0],
         v.dbls(kNlConstc).subspan(30), r.unit, st);
  return true;
}

// ---------------------------------------------------------------------------
// Common set-up.

// The words of the step control record that stay for the run.
void nondyn_run_words(NonlinearRun& r) {
  const std::int32_t flow_word = r.rec(27);
  r.record.fill(0);
  r.set_rec(1, 2);
  for (const int w : {3, 4, 5, 6, 7, 11, 40, 42, 44}) r.set_rec(w, 1);
  // The coupled bodies' third force vector (damping, lines, positioning,
  // drift and the other forces) goes to the body-force vector of the step.
  if (r.keypar(71) > 0) r.set_rec(50, 1);
  r.set_rec(10, -1);
  r.set_rec(12, r.rayleigh || r.separated || r.keypar(60) > 0 ? 1 : 0);
  r.set_rec(13, r.gi(kNlE1, 12));
  r.set_rec(14, r.keypar(46));
  r.set_rec(15, r.separated ? 1 : 0);
  r.set_rec(16, r.IRUNCO);
  r.set_rec(17, r.subdivision ? 0 : 1);
  r.set_rec(18, r.itype);
  if (r.IANAL == 2) {
    r.set_rec(19, r.word_of(kNlIpareg, 7));
    r.set_rec(20, r.word_of(kNlIpareg, 8));
    r.set_rec(24, r.IWAVE > 0 ? 1 : 0);
  } else {
    r.set_rec(19, 1);
    r.set_rec(20, 2);
    r.set_rec(24, r.IRWAV != 0 ? 2 : 0);
  }
  r.set_rec(21, r.gi(kNlE1, 6));
  r.set_rec(22, r.gi(kNlE1, 5));
  r.set_rec(25, r.NTRAMP);
  r.set_rec(26, r.maxit);
  r.set_rec(27, r.IRUNCO == 2 ? flow_word : r.flow_option);
  r.set_rec(32, r.IANAL);
  r.set_rec(33, r.continue_code);
  r.set_rec(34, r.keypar(36) > 0 ? 1 : 0);
  r.set_rec(35, r.keypar(60) > 0 ? 1 : 0);
  r.set_rec(38, r.keypar(60) > 0 ? 1 : 0);
  r.set_rec(36, r.rayleigh ? 1 : 0);
  r.set_rec(37, r.keypar(49) > 0 ? 1 : 0);
  r.set_rec(39, r.rayleigh || r.separated ? 1 : 0);
  // A restart goes on with the damping matrix of its basis run when that
  // was formed once.
  if (r.IRUNCO == 2 && r.word_of(kNlIpdyn, 26) == -1 && r.rec(39) == 1) r.set_rec(39, -1);
  r.set_rec(41, std::max(r.keypar(81), 1));
  r.set_rec(47, r.E);
  r.set_rec(55, r.E);
  r.set_rec(51, r.given(kNlTensionVariation) ? 1 : 0);
  r.set_rec(58, r.keypar(101) > 0 ? 1 : 0);
}

// Free words of the work array for the transformation after the loop.
bool nondyn_work_space(NonlinearRun& r) {
  const long long free_words = static_cast<long long>(DMSHDR(r.IWA, 5)) - DMSHDR(r.IWA, 4) + 1;
  const long long need = std::max<long long>(r.storage.LTSARR, 1);
  r.tsarr_free = need <= free_words;
  if (r.tsarr_free) return true;
  unit_write(r.unit, "WORK ARRAY IWA IS TOO SMALL FOR THIS ANALYSIS");
  unit_write(r.unit, Line().A("NEED").I(need, 10).A(" WORDS FOR ARRAY TSARR").str());
  unit_write(r.unit, Line().I(free_words, 10).A(" OF A TOTAL OF").I(static_cast<long long>(r.IWA.size()), 10)
                         .A(" ARE AVAILABLE").str());
  return r.fail(-1);
}

// A restart reads the current file on from where its basis run stopped.
// The reading position follows from the time of the basis run's last step
// alone (each call reads on until the newest profile is not before its
// time): the profiles are read again up to that time into scratch copies,
// while the interpolation store, whose first profile may be the static
// one, comes back with the dump.
bool nondyn_current_reading_position(NonlinearRun& r) {
  const double T = (r.first - 1) * r.DT;
  if (!(T > 0.0)) return true;
  const int ncur = r.keypar(16);
  const std::size_t n = static_cast<std::size_t>(std::max(ncur, 0));
  const ArrayViews v = r.a();
  const std::span<const float> lev = v.reals(kNlCurlev), dir = v.reals(kNlCurdir),
                               vel = v.reals(kNlCurvel), store = v.reals(kNlDyncur);
  if (ncur < 1 || lev.size() < n || dir.size() < n || vel.size() < n || store.size() < 6 * n) {
    unit_write(r.unit, " *** NONDYN: the current profile is not in core");
    return r.fail(-1);
  }
  std::vector<float> directions(dir.begin(), dir.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<float> speed_level(2 * n);
  std::copy_n(vel.begin(), n, speed_level.begin());
  std::copy_n(lev.begin(), n, speed_level.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<float> scratch(store.begin(), store.end());
  int st = 0;
  RCUDYN(r.current_unit, T, ncur, directions, speed_level, r.current_T1, r.current_T2, scratch,
         r.current_set, r.current_profiles, r.unit, st);
  return st == 0 || r.fail(st);
}

// The dynamic current-variation file named in the input, opened for the
// run, and the interpolation store sized for the model's current levels.
bool nondyn_open_current_file(NonlinearRun& r) {
  r.label = 2501;
  const std::string name = trim_trailing(
      dynamic_input::unpack_name(r.a().ints(kNlTexts), kNlCurrentFileWord, kNlCurrentFileWords));
  int st = 0;
  OPNFIL(name, INSPAR(36), kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0, r.unit, st);
  if (st != 0) return r.fail(st);
  r.current_unit = INSPAR(36);
  nondyn_terminal(" OPEN STATUS -OK- for FILE " + name);
  const std::int64_t words = 6LL * std::max(r.keypar(16), 1);
  if (static_cast<std::int64_t>(r.a().reals(kNlDyncur).size()) < words) {
    DMSREL(r.IWA, kNlDyncur, r.label, st);
    if (st != 0) return r.fail(st);
    if (!r.define(kNlDyncur, words, INSPAR(6))) return false;
  }
  r.label = 1500;
  return r.refresh_start() && (r.IRUNCO != 2 || nondyn_current_reading_position(r));
}

// A model with contact elements sets its equation system up anew whenever
// a contact element moves to other nodes, and so do boundary changes and a
// winch point passing a node. The matrix arrays are set up here, after
// every other array of the run, so that their release in a step moves no
// array the step works on: a restart finds them low among the arrays of
// its dump.
bool nondyn_matrix_arrays_last(NonlinearRun& r) {
  const bool topology = r.time_loads[kTdlBoundaryFlag] != 0 || r.time_loads[kTdlWinchFlag] != 0;
  if (r.keypar(60) <= 0 && r.keypar(101) <= 0 && r.keypar(70) <= 0 && !topology) return true;
  r.label = 1500;
  const ArrayViews v = r.a();
  std::array<std::int32_t, 3> places{};
  int st = 0;
  ADMPRASS(0, v.ints(kNlKeypar), r.IWA, v.ints(17), v.ints(18), v.ints(20), v.ints(kNlMpar),
           v.ints(21), v.ints(23), v.ints(24), v.ints(343), v.ints(19), places, r.unit, st);
  return st == 0 || r.fail(st);
}

bool nondyn_common_setup(NonlinearRun& r) {
  r.label = 1500;
  const int n = r.NSTEP - r.first + 1;
  if (!r.define(kNlIconv, 2LL * std::max(n, 1), INSPAR(5)) ||
      !r.define(kNlRconv, std::max(n, 1), INSPAR(6))) {
    return false;
  }
  nondyn_run_words(r);
  // The VIV import defines the load records; a restart finds them in its
  // dump.
  r.viv = r.a().reals(250).size() >= 5 && !r.a().dbls(253).empty() ? 1 : 0;
  if (r.keypar(36) > 0 && r.dynamic_current != 0 && !nondyn_open_current_file(r)) return false;
  int st = 0;
  if (r.NDYNLO > 0 && r.word_of(kNlIpdyn, 35) == 1) {
    r.label = 2502;
    open_nodal_load_file(r.IWA, r.NDYNLO, INSPAR(19), "", r.unit, st);
    FLUSTD();
    if (st != 0) return r.fail(st);
    r.label = 1500;
  }
  r.exports = set_up_step_exports(r.IWA, r.storage, r.IRUNCO, r.IANAL, r.unit, st);
  if (st != 0) return r.fail(st);
  if (r.keypar(73) == 1 && r.keypar(60) > 0) {
    r.label = 7130;
    open_contact_result_files(r.unit, r.IRUNCO == 2, st);
    if (st != 0) return r.fail(st);
    r.contact_files = true;
  }
  if (!nondyn_work_space(r)) return false;
  r.hla = r.keypar(97);
  if (r.IRUNCO == 2) {
    r.hla = 0;
    if (r.visual_code == 1) r.visual_code = 0;
  }
  if (r.hla == 1) {
    r.hla_grid = hla_exchange_grid(r.irregular, r.IANAL, r.NSTEP, hla_state().NIMPB, r.label,
                                   r.unit, st);
    if (st != 0) {
      r.IERR = st;
      return false;
    }
  }
  r.Lmax = subdivision_level_limit(r.IVARST, r.NSTEP, r.NTRAMP, r.IANAL == 2 ? r.NSTPPR : 0,
                                   r.unit, st);
  if (st != 0) {
    r.IERR = st;
    return false;
  }
  if (r.subdivision) {
    const std::span<std::int32_t> table = r.a().ints(kStepSaveTable);
    if (r.IRUNCO != 2 || r.a().ints(kStepSaveInts).empty()) {
      INIVAR(r.IWA, r.a().ints(kNlKeypar), table, r.unit, st);
      if (st != 0) return r.fail(st);
    }
  }
  // The statistics window, open at the time the run starts from: a restart's
  // first step belongs to it as it would in one run.
  const double t_end = r.NSTEP * r.DT;
  if (r.given(kNlEnvelope)) {
    r.tA = std::max(static_cast<double>(r.gr(kNlEnvelope, 0)), (r.first - 1) * r.DT);
    r.tB = std::min(static_cast<double>(r.gr(kNlEnvelope, 1)), t_end);
  } else {
    r.tA = r.tB = 0.0;
  }
  return nondyn_matrix_arrays_last(r) && r.refresh_start();
}

// ---------------------------------------------------------------------------
// The time loop.

// The vessel motions and the nodes the vessels carry, bound to the work
// array.
VesselMotionModel nondyn_vessel_model(NonlinearRun& r) {
  return bind_vessel_motion_model(r.IWA, r.NSBODY, r.increment, r.prescribed);
}

// The prescribed increments of the vessel-carried dofs into the constants
// of their single-entry constraint equations.
void nondyn_prescribed_increments(NonlinearRun& r) {
  const ArrayViews v = r.a();
  const std::span<const std::int32_t> mpmceq = v.ints(kNlMpmceq), meqn = v.ints(kNlMeqn);
  const std::span<double> coeff = v.dbls(kNlCoeff);
  const std::span<const std::int32_t> list = v.ints(kNlNodmov), madof = v.ints(kNlMadof);
  const int nlist = std::min<int>(std::max(r.keypar(78), 0), static_cast<int>(list.size()));
  for (int i = 0; i < nlist; ++i) {
    const int n = list[static_cast<std::size_t>(i)];
    for (int d = madof[static_cast<std::size_t>(n - 1)]; d < madof[static_cast<std::size_t>(n)];
         ++d) {
      const int q = -meqn[static_cast<std::size_t>(d - 1)];
      if (q <= 0 || static_cast<std::size_t>(q) >= mpmceq.size()) continue;
      const int p = mpmceq[static_cast<std::size_t>(q - 1)];
      if (mpmceq[static_cast<std::size_t>(q)] - p != 1) continue;
      coeff[static_cast<std::size_t>(p - 1)] = r.increment[static_cast<std::size_t>(q - 1)];
    }
  }
}

// The wave kinematics of a sub-step at counter C of its grid from the
// irregular-sea file: a series increment spans 2^L as many sub-steps.
bool nondyn_irregular_waves(NonlinearRun& r, const SubstepGrid& g, int C) {
  if (r.IANAL != 3 || r.IRWAV == 0) return true;
  const ArrayViews v = r.a();
  int st = 0;
  IRRWAV(v.reals(kIrrPointValues), v.reals(kIrrTwoBlocks), v.dbls(180), v.dbls(181), v.dbls(139),
         v.reals(kIrrNodeWeights), v.ints(kIrrNodeTable), v.reals(kIrrFourSamples), r.MPFIRR,
         r.irregular, C, v.dbls(kNlConstc), C, g.NSUB * r.irregular.r, 0, r.mpar(1), r.unit, st);
  return st == 0 || r.fail(st);
}

// The vessel motions of a sub-step on its grid: from the regular wave or
// from the irregular sea's stored series.
bool nondyn_vessel_motions(NonlinearRun& r, const SubstepGrid& g, int C) {
  if (r.mpar(9) <= 0) return true;
  const bool regular = r.IANAL == 2 && r.IMOTD != 0;
  const bool irregular = r.IANAL == 3 && r.IRMOT != 0;
  if (!regular && !irregular) return true;
  r.increment.assign(static_cast<std::size_t>(std::max(r.mpar(9), 1)), 0.0);
  r.prescribed.assign(static_cast<std::size_t>(std::max(r.mpar(3), 1)), 0.0);
  VesselMotionModel m = nondyn_vessel_model(r);
  const ArrayViews v = r.a();
  int st = 0;
  if (regular) {
    REGOFF(r.IMOTD, 2, v.reals(kNlRegtra), r.NSTPPR * g.NSUB, v.reals(kNlRpareg), C,
           g.NTRAMP_work, v.reals(kNlConst), v.dbls(kNlConstc), m, r.NVES, r.unit, st);
  } else {
    std::array<std::span<const float>, 6> buffers;
    for (std::size_t d = 0; d < buffers.size(); ++d) {
      buffers[d] = v.reals(kIrrMotionFirst + static_cast<int>(d));
    }
    const std::span<const float> reals = v.reals(kNlRinp);
    const std::size_t at = static_cast<std::size_t>(std::max(r.irregular.scale_position - 1, 0));
    const std::span<const float> scale =
        at < reals.size() ? reals.subspan(at) : std::span<const float>();
    // The vessels that the federation moves take the rates it sends.
    const HLA_STATE& h = hla_state();
    ImportedSampleRates imported;
    if (r.hla == 1 && h.NIMPB > 0 && h.IMPVES) imported = {h.DIMRAT, *h.IMPVES};
    IRROFF(buffers, v.reals(kIrrSplineRates), r.irregular.nt, r.irregular.k0,
           g.NSUB * r.irregular.r, v.dbls(kNlConstc), m, C, g.NTRAMP_work, 2, scale, r.NVES, r.unit,
           st, imported.vessels.empty() ? nullptr : &imported);
  }
  if (st != 0) return r.fail(st);
  if (r.keypar(41) > 0) {
    SKWVEC(r.keypar(41), r.keypar(41), v.ints(kNlMadof), v.ints(kNlMeqn), v.dbls(kNlTskew),
           v.dbls(kNlVvelst), v.dbls(kNlVaccst), v.dbls(kNlPvpvel), v.dbls(kNlPvpacc),
           v.dbls(kNlSkewEnd), v.ints(kNlInodst), v.ints(kNlNodmov));
  }
  nondyn_prescribed_increments(r);
  return true;
}

// Connector release of the E1 group.
void nondyn_release(NonlinearRun& r, int istep) {
  if (r.gi(kNlE1, 9) != 1) return;
  const int connector = r.gi(kNlE1, 10), at = r.gi(kNlE1, 11);
  if (istep < at) return;
  r.set_rec(10, connector);
  if (istep != std::max(at, 1)) return;
  const std::string text =
      connector == 0
          ? Line().A(" Releasing ALL connectorS at step ").I(istep, 12).str()
          : Line().A(" Releasing connector").I(connector, 12).A(" at step ").I(istep, 12).str();
  unit_write(r.unit, text);
  nondyn_terminal(text);
}

// A step of the visualisation storage: after the first step, inside the
// storage window, at its step interval.
bool nondyn_visual_step(const NonlinearRun& r, int istep, double T) {
  return r.visual_code > 0 && istep > 1 && T >= r.visual.TSTART && T <= r.visual.TEND &&
         (istep - 1) % std::max(r.visual.NVSTEP, 1) == 0;
}

// The words of the record for a sub-step at counter C of step istep.
void nondyn_substep_words(NonlinearRun& r, const SubstepGrid& g, int istep, int C, double T,
                          bool final_pass) {
  const bool iterating = r.ITFREQ > 0 && istep % r.ITFREQ == 0;
  int K = 1, M = 0;
  if (iterating) {
    K = r.itype == 3 ? 1 : r.maxit + 1;
    M = r.maxit;
  }
  r.set_rec(28, g.L == 0 && r.tA < T && T <= r.tB ? 1 : 0);
  r.set_rec(57, g.L == 0 && 0.75 * r.tA + 0.25 * r.tB <= T && r.tB > r.tA ? 1 : 0);
  const StorageLayout& L = r.storage;
  r.set_rec(29, g.L == 0 && L.IFORC > 0 && istep % L.IFORC == 0 ? 1 : 0);
  r.set_rec(30, g.L == 0 && L.ICURV > 0 && istep % L.ICURV == 0 ? 1 : 0);
  r.set_rec(45, g.L == 0 && nondyn_visual_step(r, istep, T) ? 1 : 0);
  if (final_pass) {
    K = 0;
    M = 0;
    r.set_rec(34, 0);
    r.set_rec(43, 1);
  }
  for (const int w : {3, 11, 40}) r.set_rec(w, K);
  r.set_rec(26, M);
  r.set_rec(46, std::max(C / std::max(g.E_work, 1), 1));
  r.set_rec(49, C);
  r.set_rec(52, g.S);
  r.set_rec(53, g.L);
}

// The lines of a dynamic current the model cannot take: the run stops.
bool nondyn_current_refused(NonlinearRun& r, std::initializer_list<std::string> lines) {
  unit_write(r.unit, "*** ERROR ***");
  for (const std::string& l : lines) unit_write(r.unit, l);
  r.aborted = true;
  return r.fail(-1);
}

// The current model rebuilt on the profile that RCUDYN left in arrays 53
// to 55. The model's file flags and names are the arrays from KEYPAR(93)
// on, fetched when they are not in core.
bool nondyn_current_model(NonlinearRun& r, int ncur) {
  const int first = r.keypar(93);
  int st = 0;
  if (first >= 1 && (DMSINF(r.IWA, first + 3, 3) <= 0 || DMSINF(r.IWA, first + 4, 3) <= 0)) {
    DMSFET(r.IWA, first, -(first + 4), 0, 0, 0, r.label, st);
    if (st != 0) {
      r.aborted = true;
      return r.fail(st);
    }
  }
  std::array<std::int32_t, 5> ptr{};
  if (first >= 1) {
    DMSADR(r.IWA, first + 3, ptr[3], r.label, st);
    if (st == 0) DMSADR(r.IWA, first + 4, ptr[4], r.label, st);
  }
  if (first < 1 || st != 0 || !r.refresh_start()) {
    unit_write(r.unit, " *** NONDYN: the current model is not in core");
    r.aborted = true;
    return r.fail(-1);
  }
  // A single profile: the several-profiles selector is 0.
  const std::array<std::int32_t, 5> rec = {r.keypar(36), 120 / INSPAR(8), ncur, r.keypar(85), 0};
  INICM_TENDRA(r.IWA, real_view(r.IWA), r.start, ptr, rec, 0, r.unit, st);
  if (st >= 0) return true;
  r.aborted = true;
  return r.fail(st);
}

// The current of time T from the dynamic current-variation file: the
// profile interpolated into the model's levels (53), directions (54) and
// speeds (55), and the current model rebuilt on it. 0, or the status of a
// failed read, after which the run ends as after a failed step; a model
// that cannot take the variation ends the run at once (r.aborted).
int nondyn_dynamic_current(NonlinearRun& r, double T) {
  if (r.current_unit == 0) return 0;
  // Past the last profile nothing changes any more.
  if (r.current_set != 0 && r.current_set == r.current_profiles + 1 && T > r.current_T2) return 0;
  const int lext = r.keypar(17);
  if (lext == 1) {
    nondyn_current_refused(r, {"When using the TENDRA MURVAL option",
                               "DYNAMIC CURRENT VARIATION, you may not specify",
                               "the current with SELVIK also.",
                               "Please edit the input file to KAVRIN."});
    return r.IERR;
  }
  if (lext != 0) {
    nondyn_current_refused(r, {"Illegal value for LEXT.", Line().A("LEXT = ").I(lext, 6).str(),
                               "Legal values are 0 and 1."});
    return r.IERR;
  }
  if (r.keypar(85) > 1) {
    nondyn_current_refused(r, {"It is not possible to use", "DYNAMIC CURRENT VARIATION and",
                               "TENDRA line current at the same time."});
    return r.IERR;
  }
  const int ncur = r.keypar(16);
  const ArrayViews v = r.a();
  const std::span<float> lev = v.reals(kNlCurlev), dir = v.reals(kNlCurdir),
                         vel = v.reals(kNlCurvel);
  const std::size_t n = static_cast<std::size_t>(std::max(ncur, 0));
  if (ncur < 1 || lev.size() < n || dir.size() < n || vel.size() < n) {
    unit_write(r.unit, " *** NONDYN: the current profile is not in core");
    r.aborted = true;
    r.fail(-1);
    return r.IERR;
  }
  // RCUDYN keeps a profile's levels after its speeds. The model's levels
  // are CURLEV: the second half of CURVEL holds vertical velocities, which
  // the variation leaves alone.
  std::vector<float> speed_level(2 * n);
  std::copy_n(vel.begin(), n, speed_level.begin());
  std::copy_n(lev.begin(), n, speed_level.begin() + static_cast<std::ptrdiff_t>(n));
  int st = 0;
  RCUDYN(r.current_unit, T, ncur, dir.first(n), speed_level, r.current_T1, r.current_T2,
         v.reals(kNlDyncur), r.current_set, r.current_profiles, r.unit, st);
  if (st != 0) return st;
  std::copy_n(speed_level.begin(), n, vel.begin());
  std::copy_n(speed_level.begin() + static_cast<std::ptrdiff_t>(n), n, lev.begin());
  return nondyn_current_model(r, ncur) ? 0 : r.IERR;
}

// One pass of the equilibrium iteration.
int nondyn_iterate(NonlinearRun& r, int C, double T, int& iter, float& norm) {
  const ArrayViews v = r.a();
  int neqerr = 0, st = 0;
  NONDY1(r.IWA, r.record, r.start, v.ints(kNlKeypar), v.ints(kNlMpar), v.reals(kNlRkey),
         v.dbls(kNlConstc), v.dbls(kNlVvelst), v.dbls(kNlVvelen), v.dbls(kNlVaccst),
         v.dbls(kNlVaccen), v.dbls(kNlCvpvel), v.dbls(kNlCvpacc), v.dbls(kNlPvinc),
         v.dbls(kNlPainc), v.dbls(kNlPvend), v.dbls(kNlPaend), v.dbls(kNlPvnext),
         v.dbls(kNlPanext), r.accuracy, T, C, neqerr, iter, norm, r.NDYNLO, r.viv,
         r.time_loads[kTdlWinchFlag], r.unit, st);
  return st;
}

void nondyn_save(NonlinearRun& r, int mode, SubstepGrid& g) {
  const ArrayViews v = r.a();
  STPSAV(mode, step_save_arrays(r.IWA), v.ints(kStepSaveTable), v.ints(kStepSaveInts),
         v.reals(kStepSaveReals), v.dbls(kStepSaveDbls), r.record, v.ints(kNlKeypar), g);
  // The reading position in the kinematics series goes with the buffers
  // that the save areas hold.
  if (mode == 1 || mode == 2) {
    r.series_saved = r.irregular;
  } else if (mode == 3) {
    r.irregular.block = r.series_saved.block;
    r.irregular.block_counter = r.series_saved.block_counter;
    r.irregular.last_filled = r.series_saved.last_filled;
  }
}

// Progress on the terminal.
void nondyn_progress(const NonlinearRun& r, int istep) {
  const int n = r.NSTEP - r.first + 1;
  const int done = istep - r.first + 1;
  const int every = std::max(1, n / 10);
  if (done % every != 0 && istep > 3) return;
  const int percent = static_cast<int>(std::lround(100.0 * done / std::max(n, 1)));
  nondyn_terminal(Line().A(" ").I(istep, 10).A(" of").I(r.NSTEP, 10).A(" steps completed (")
                      .I(percent, 3).A("%)").str());
}

// The element forces at the converged state of the step: a pass of the
// equilibrium iteration that forms the element forces alone, with no
// predictor and no iteration. It is no step of its own, so the host's
// result processing is not called again (word 53 not 0).
bool nondyn_element_forces(NonlinearRun& r, int istep, double T) {
  static constexpr int kWords[] = {3, 11, 26, 34, 40, 43, 53};
  std::array<std::int32_t, std::size(kWords)> kept{};
  for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = r.rec(kWords[i]);
  for (const int w : {3, 11, 26, 34, 40}) r.set_rec(w, 0);
  r.set_rec(43, 1);
  r.set_rec(53, -1);
  int iter = 0;
  float norm = 0.0F;
  const int st = nondyn_iterate(r, istep, T, iter, norm);
  for (std::size_t i = 0; i < kept.size(); ++i) r.set_rec(kWords[i], kept[i]);
  return st == 0 || r.file_fail(st);
}

// The body model's step that matches line step istep: the body step, its
// slot in the body model's cycle of N slots, the body step length and the
// position of the point table of the current evaluation.
struct BodyStep {
  int s = 0, m = 0, N = 0, IPOS = 0;
  float dt = 0.0F;
};

BodyStep nondyn_body_step(const NonlinearRun& r, int istep) {
  const ArrayViews v = r.a();
  // The body steps of a run are counted from its first one.
  constexpr int kFirstBodyStep = 1;
  BodyStep b;
  const int index = std::max(istep / r.E + kFirstBodyStep - 1, 1);
  BODSTP(istep, r.E, index, v.ints(kNlBodyStarts), v.ints(kNlBodyArea), v.reals(kNlBodyArea), b.s,
         b.m, b.N, b.dt, b.IPOS);
  return b;
}

// The body model's exchange with the federation in MODE (1 at the start
// of an exchange interval, 2 at its end) at the end time of step istep.
bool nondyn_body_exchange(NonlinearRun& r, int istep, int mode) {
  if (r.NSBODY <= 0) return true;
  const BodyStep b = nondyn_body_step(r, istep);
  const ArrayViews v = r.a();
  int st = 0;
  QAVO_HLA_UPDATES(istep, static_cast<float>(r.DT), v.ints(kNlBodyArea), v.reals(kNlBodyArea),
                   v.dbls(kNlBodyArea), v.ints(kNlBodyStarts), b.m, mode, r.unit, st);
  return st == 0 || r.fail(st);
}

// The coupled bodies and the federation at the start of step istep: the
// body step, on the first step of an exchange interval the body model's
// exchange and the import of the federation's motions, then the body
// model prepared for the step's end time.
bool nondyn_bodies_before_step(NonlinearRun& r, int istep) {
  const float T = static_cast<float>(istep * r.DT);
  BodyStep b;
  if (r.NSBODY > 0) b = nondyn_body_step(r, istep);
  int st = 0;
  if (r.hla == 1 && hla_import_step(r.hla_grid, istep)) {
    if (!nondyn_body_exchange(r, istep, 1)) return false;
    hla_import_motions(r.IWA, r.hla_grid, r.NSBODY, istep, r.DT, r.unit, st);
    if (st != 0) return r.fail(st);
  }
  if (r.NSBODY <= 0) return true;
  const ArrayViews v = r.a();
  const std::span<std::int32_t> area = v.ints(kNlBodyArea);
  const std::span<const std::int32_t> points =
      b.IPOS >= 1 && static_cast<std::size_t>(b.IPOS) <= area.size()
          ? std::span<const std::int32_t>(area.subspan(static_cast<std::size_t>(b.IPOS - 1)))
          : std::span<const std::int32_t>();
  QAVO_PRE_STEP(b.s, r.E, b.m, b.N, b.dt, T, points, v.ints(kNlBodyStarts), area,
                v.reals(kNlBodyArea), v.dbls(kNlBodyArea), r.unit, st);
  return st == 0 || r.fail(st);
}

// Storage of a completed step.
bool nondyn_store_step(NonlinearRun& r, int istep) {
  const double T = istep * r.DT;
  const bool window = r.tA < T && T <= r.tB;
  r.set_rec(28, window ? 1 : 0);
  const StorageLayout& L = r.storage;
  const bool forces = (L.IFORC > 0 && istep % L.IFORC == 0) || (L.ICURV > 0 && istep % L.ICURV == 0);
  // The contact-force series takes the contact forces of the converged state
  // at every step.
  if ((forces || window || r.contact_files) && !nondyn_element_forces(r, istep, T)) return false;
  if (r.visual_code == 2 && nondyn_visual_step(r, istep, T)) {
    int st = 0;
    SCSTOR(r.IWA, r.visual_code, r.unit, st);
    if (st < 0) return r.fail(st);
  }
  // The visualisation file is written by the recording federate, at the
  // multiples of the export step that its set-up joined with.
  const int every = std::max(1, static_cast<int>(std::lround(hla_state().DTEXP / r.DT)));
  if (r.visual_code == 1 && r.hla != 1 && istep % every == 0 && T >= r.visual.TSTART &&
      T <= r.visual.TEND) {
    if (!nondyn_body_exchange(r, istep, 2)) return false;
    int st = 0;
    HLAPUT(r.IWA, T, 2, r.unit, st);
    if (st != 0) return r.fail(st);
  }
  const ArrayViews v = r.a();
  const int ndof = r.keypar(7);
  StepResponses resp;
  resp.XCUR = v.dbls(kNlDyndis);
  resp.XSTAT = v.dbls(kNlDistot);
  resp.NVN = ndof;
  resp.ECUR = v.dbls(kNlDelres);
  resp.ESTAT = v.dbls(kNlElres);
  resp.NRF = r.keypar(12);
  resp.TRACON = v.dbls(kNlTramat);
  resp.ITEMS = v.reals(193);
  resp.POINTS = v.reals(194);
  resp.DISP = v.reals(kNlDisp);
  resp.FORCE = v.reals(kNlForce);
  resp.CURVE = v.reals(kNlCurve);
  resp.KEYPAR = v.ints(kNlKeypar);
  resp.SNOD = v.dbls(kNlDisenv);
  resp.SELE = v.dbls(kNlForenv);
  resp.NNODS = r.mpar(1);
  resp.NELS = r.mpar(2);
  resp.COORD = v.dbls(kNlCoord);
  resp.PROP = v.ints(kNlIaseda);
  resp.IPROP = v.ints(kNlIasnc);
  resp.NWP = r.keypar(2);
  resp.CONLST = v.ints(kNlContactList);
  resp.NCP = r.keypar(102);
  resp.CONREC = v.dbls(313);
  resp.ICOFF = r.keypar(69);
  // The stress-strain beams' states of the converged step: the element-force
  // pass formed them into the working states.
  resp.IPPT = v.ints(kNlStatePositions);
  resp.PTREC = v.dbls(kNlWorkingStates);
  if (r.keypar(60) > 0) {
    if (const int absent = gather_contact_results(r.IWA, resp.NITEM, resp.NPOINT); absent != 0) {
      report_array_not_in_core(r.unit, "NONDYN", absent, "contact result array");
      return r.fail(-1);
    }
  }
  StepStroke stroke = step_stroke(r.IWA, r.storage);
  int st = 0;
  STORAL(istep, T, 2, v.ints(kNlNoddis), v.ints(kNlNelfor), v.ints(kNlNelcur), ndof,
         ndof == 3 ? 7 : 20, ndof == 3 ? 0 : 4, r.tA, r.tB, r.KEYDYN, r.MPFDYN, r.KDISP, r.KFORC,
         r.KCNT1, r.KCNT2, r.KCURV, resp, r.statistics_step, v.ints(kNlIpdyn), r.exports, stroke,
         r.unit, st);
  if (st != 0) return r.file_fail(st);
  if (r.contact_files) {
    if (const int absent = contact_step_extremes(r.IWA, T, r.rec(28)); absent != 0) {
      report_array_not_in_core(r.unit, "NONDYN", absent, "contact extremes array");
      return r.fail(-1);
    }
  }
  return true;
}

// The time-domain loads of group E13 at their places in the step; false
// after a failure, reported.
// The nodes the vessels carry (KEYPAR(78) entries of their list).
std::vector<std::int32_t> nondyn_carried_nodes(const NonlinearRun& r) {
  const std::span<const std::int32_t> list = r.a().ints(kNlNodmov);
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(r.keypar(78), 0)), list.size());
  std::vector<std::int32_t> nodes(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

// A node that a boundary change or a winch run put on a vessel goes on
// from where it is with the vessel's motion from then on; so does a node
// in `moved` that the vessels carried before, put elsewhere on its vessel.
void nondyn_start_carried_nodes(NonlinearRun& r, const std::vector<std::int32_t>& before,
                                const std::vector<std::int32_t>& moved = {}) {
  const std::vector<std::int32_t> after = nondyn_carried_nodes(r);
  if (after == before && moved.empty()) return;
  VesselMotionModel m = nondyn_vessel_model(r);
  for (const std::int32_t n : after) {
    if (!std::binary_search(before.begin(), before.end(), n) ||
        std::find(moved.begin(), moved.end(), n) != moved.end()) {
      start_carried_node(m, n, r.NVES);
    }
  }
}

// The winch nodes that the winch run of the step made new on the winches
// on a vessel (word 7 of the winch record 1) whose line is not released
// (word 6 not -1). A node paid out from the drum was carried there as a
// slave of the winch node and is now at the winch point: its prescribed
// motion starts from there.
std::vector<std::int32_t> nondyn_new_vessel_winch_nodes(const NonlinearRun& r) {
  const std::span<const std::int32_t> records = r.a().ints(kWinchRecordArray);
  std::vector<std::int32_t> nodes;
  const std::size_t nwinch = std::min(static_cast<std::size_t>(std::max(r.keypar(55), 0)),
                                      records.size() / kAttachedItemWords);
  for (std::size_t w = 0; w < nwinch; ++w) {
    const std::int32_t* rec = &records[kAttachedItemWords * w];
    const bool renewed = rec[12] != rec[11] && rec[12] > 0;
    if (rec[6] == 1 && rec[5] != -1 && renewed) nodes.push_back(rec[12]);
  }
  return nodes;
}

bool nondyn_boundary_changes(NonlinearRun& r, double T) {
  if (r.time_loads[kTdlBoundaryFlag] == 0) return true;
  const std::vector<std::int32_t> carried = nondyn_carried_nodes(r);
  int st = 0;
  change_time_domain_boundaries(r.IWA, T, r.DT, r.unit, st);
  if (st != 0 || !r.refresh_start()) return st == 0 || r.fail(st);
  nondyn_start_carried_nodes(r, carried);
  return true;
}
bool nondyn_winch_run(NonlinearRun& r, double T, double h) {
  if (r.time_loads[kTdlWinchFlag] == 0) return true;
  const std::vector<std::int32_t> carried = nondyn_carried_nodes(r);
  int st = 0, topology = 0;
  run_time_domain_winches(r.IWA, T, h, topology, r.unit, st);
  if (topology != 0) r.winch_topology = true;
  if (st != 0 || !r.refresh_start()) return st == 0 || r.fail(st);
  nondyn_start_carried_nodes(r, carried, nondyn_new_vessel_winch_nodes(r));
  return true;
}
bool nondyn_winch_feed(NonlinearRun& r) {
  if (r.time_loads[kTdlWinchFlag] == 0) return true;
  int st = 0;
  feed_time_domain_winches(r.IWA, r.unit, st);
  return st == 0 || r.fail(st);
}
bool nondyn_load_variations(NonlinearRun& r, double T) {
  int st = 0;
  vary_time_domain_loads(r.IWA, r.time_loads, T, r.unit, st);
  return st == 0 || r.fail(st);
}

// The sub-steps of one basic step, subdivided while the iteration asks for
// it. 0, or the status of the failed sub-step.
int nondyn_substeps(NonlinearRun& r, int istep, SubstepGrid& g, bool final_pass) {
  const int n = r.NSTEP - r.first + 1;
  for (;;) {
    int iter = 0, status = 0;
    float norm = 0.0F;
    bool redo = false;
    for (int k = 0; k < g.NSUB; ++k) {
      const int C = g.C + k;
      const double T = final_pass ? istep * r.DT : C * g.h;
      if (!final_pass) {
        if (!nondyn_winch_run(r, T, g.h) || !nondyn_irregular_waves(r, g, C) ||
            !nondyn_vessel_motions(r, g, C) || !nondyn_winch_feed(r)) {
          r.aborted = true;
          return r.IERR;
        }
        nondyn_release(r, istep);
        const int current = nondyn_dynamic_current(r, T);
        if (current != 0) return current;
      }
      nondyn_substep_words(r, g, istep, C, T, final_pass);
      if (!nondyn_load_variations(r, T)) {
        r.aborted = true;
        return r.IERR;
      }
      status = nondyn_iterate(r, C, T, iter, norm);
      if (!final_pass) r.step_iterations += iter;
      if (status == kSubdivideStep || (status == 0 && r.IVARST < 0 && g.S == 1)) {
        redo = true;
        break;
      }
      if (status != 0) return status;
      if (final_pass) return 0;
      if (r.rec(39) == 1 && r.gi(kNlE1, 12) == 0) r.set_rec(39, -1);
    }
    if (!redo) {
      r.iterations += r.step_iterations;
      r.largest_iterations = std::max(r.largest_iterations, r.step_iterations);
      const std::size_t k = static_cast<std::size_t>(istep - r.first);
      const ArrayViews v = r.a();
      v.ints(kNlIconv)[k] = iter;
      v.ints(kNlIconv)[static_cast<std::size_t>(n) + k] = g.L;
      v.reals(kNlRconv)[k] = norm;
      return 0;
    }
    g.L += 1;
    nondyn_save(r, 3, g);
    // The state came back with the node status of the step's start: a
    // winch point that passed a node in the attempt given up left the
    // equation system of its new status behind.
    if (r.winch_topology) {
      int st = 0;
      restore_time_domain_topology(r.IWA, r.unit, st);
      if (st != 0 || !r.refresh_start()) {
        if (st != 0) r.fail(st);
        r.aborted = true;
        return r.IERR;
      }
      r.winch_topology = false;
    }
  }
}

// True when the slug model says the last slug has left the line (word 27
// of the record -1) and the slug's passage, not the step count, ends the
// run (interruption parameter 0 of the slug group).
bool nondyn_slug_has_left(const NonlinearRun& r) {
  return r.flow_option == 1 && r.rec(27) == -1 && r.given(kNlSlug) && r.gi(kNlSlug, 0) == 0;
}

// Makes the run one of DONE steps: the convergence records, the stored-step
// counts and the layout of the dynamic result file, the control words and
// the wave bookkeeping become those of a run planned that long, so that the
// transformation, the statistics and a restart see only the steps that ran.
void nondyn_shorten_run(NonlinearRun& r, int done) {
  const ArrayViews v = r.a();
  const std::size_t n = static_cast<std::size_t>(std::max(r.NSTEP - r.first + 1, 0));
  const std::size_t m = static_cast<std::size_t>(std::max(done - r.first + 1, 0));
  const std::span<std::int32_t> iconv = v.ints(kNlIconv);
  for (std::size_t k = 0; k < m && n + k < iconv.size(); ++k) iconv[m + k] = iconv[n + k];
  StorageLayout& L = r.storage;
  L.NSTEPS = L.ISTRO > 0 ? r.NSTEP / L.ISTRO : 0;
  shorten_storage_layout(r.MPFDYN, done, r.keypar(60), v.reals(kNlStroke), L, r.KCNT1, r.KCNT2);
  r.NSTEP = done;
  const std::span<std::int32_t> ipdyn = v.ints(kNlIpdyn);
  if (ipdyn.size() >= 10) {
    ipdyn[1] = L.NSTEPD, ipdyn[4] = L.NSTEPF, ipdyn[7] = L.NSTEPC;
    ipdyn[9] = done;
  }
  const std::span<std::int32_t> ipareg = v.ints(kNlIpareg);
  if (r.IANAL == 2 && ipareg.size() >= 3) ipareg[2] = done;
}

// The run cut to the steps before istep, which becomes its final pass,
// with the note of the step count changed for the slug.
void nondyn_end_with_slug(NonlinearRun& r, int istep) {
  const int done = istep - 1;
  unit_write(r.unit, "");
  unit_write(r.unit, "NUMBER OF TIMESTEPS MODIFIED FOR SLUG");
  unit_write(r.unit, Line().A("OLD : ").I(r.NSTEP, 10).A(" NEW : ").I(done, 10).str());
  unit_write_empty(r.unit, 2);
  nondyn_shorten_run(r, done);
}

LoopEnd nondyn_time_loop(NonlinearRun& r) {
  nondyn_terminal("Starting time domain simulation...");
  const int n = r.NSTEP - r.first + 1;
  if (n + 1 <= 0) return LoopEnd::kCompleted;
  SubstepGrid g;
  g.Lmax = r.Lmax;
  g.NTRAMP = r.NTRAMP;
  g.first = r.first;
  g.E = r.E;
  g.DT = r.DT;
  g.r = r.ratio;
  for (int istep = r.first; istep <= r.NSTEP + 1; ++istep) {
    r.label = 2000 + istep;
    if (istep <= r.NSTEP && nondyn_slug_has_left(r)) nondyn_end_with_slug(r, istep);
    const bool final_pass = istep == r.NSTEP + 1;
    if (!nondyn_bodies_before_step(r, istep)) return LoopEnd::kAborted;
    if (!nondyn_boundary_changes(r, istep * r.DT)) return LoopEnd::kAborted;
    {
      const ArrayViews v = r.a();
      const std::span<const double> dcoeff = v.dbls(kNlDcoeff);
      const std::span<double> coeff = v.dbls(kNlCoeff);
      std::copy_n(dcoeff.begin(), std::min(dcoeff.size(), coeff.size()), coeff.begin());
    }
    g.ISTEP = istep;
    r.step_iterations = 0;
    g.L = 0;
    g.NSUB = 1;
    g.h = r.DT;
    g.C = istep;
    g.NTRAMP_work = r.NTRAMP;
    g.first_work = r.first;
    g.E_work = g.E;
    g.r_work = g.r;
    g.S = 0;
    r.winch_topology = false;
    if (r.subdivision && !final_pass) {
      nondyn_save(r, istep == r.first ? 1 : 2, g);
      g.S = g.Lmax > 0 ? 1 : 0;
    }
    const int status = nondyn_substeps(r, istep, g, final_pass);
    if (g.L > 0) nondyn_save(r, 4, g);
    if (status != 0) {
      r.IERR = status;
      return r.aborted ? LoopEnd::kAborted : LoopEnd::kStepFailed;
    }
    if (final_pass) break;
    r.last_step = istep;
    nondyn_progress(r, istep);
    if (!nondyn_store_step(r, istep)) return LoopEnd::kAborted;
    if (r.hla == 1 && hla_export_step(r.hla_grid, istep)) {
      if (!nondyn_body_exchange(r, istep, 2)) return LoopEnd::kAborted;
      FLUSTD();
      int st = 0;
      HLAPUT(r.IWA, istep * r.DT, 2, r.unit, st);
      if (st != 0) {
        r.fail(st);
        return LoopEnd::kAborted;
      }
    }
  }
  return LoopEnd::kCompleted;
}

// ---------------------------------------------------------------------------
// End of run.

// The stored steps turned into time series, then the statistics and
// envelopes. False after a failure, reported.
bool nondyn_transform(NonlinearRun& r) {
  const long long free_words = static_cast<long long>(DMSHDR(r.IWA, 5)) - DMSHDR(r.IWA, 4) + 1;
  const StorageLayout& L = r.storage;
  const long long want = std::max<long long>(L.LTSARR, 1);
  if (want > free_words) return nondyn_work_space(r);
  const int lwork = static_cast<int>(std::min(want, free_words));
  if (!r.define(kNlTsarr, lwork, INSPAR(6))) return false;
  const ArrayViews v = r.a();
  const int ndof = r.keypar(7);
  int st = 0;
  TRANTS(INSPAR(24), r.KEYDYN, r.MPFDYN, L.NNODD, L.NSTEPD, L.NELF, L.NSTEPF, L.NELC, L.NSTEPC,
         ndof, ndof == 3 ? 7 : 20, ndof == 3 ? 0 : 4, r.IRUNCO, L.IDISP, L.IFORC, L.ICURV,
         v.reals(kNlDisp), v.reals(kNlForce), v.reals(kNlCurve), v.reals(kNlTsarr), lwork, r.unit,
         st);
  int released = 0;
  DMSREL(r.IWA, kNlTsarr, r.label, released);
  if (st != 0) return r.file_fail(st);
  // The envelopes follow the last time-series array.
  int next = L.NNODD + L.NSTEPD + L.NELF + L.NSTEPF + L.NELC + L.NSTEPC + 16;
  // The envelope group's switches and key-results format; the
  // regular-wave records go to the file as the run's final data.
  const ArrayViews w = r.a();
  ENTOFI(r.IWA, r.KEYDYN, r.MPFDYN, r.IANAL, r.mpar(1), r.mpar(2), ndof, next, r.gi(kNlEnvelope, 0),
         r.gi(kNlEnvelope, 1), r.gi(kNlEnvelope, 2),
         {r.gi(kNlEnvelope, 3), r.gi(kNlEnvelope, 4), r.gi(kNlEnvelope, 5)},
         r.gi(kNlEnvelope, 6), r.KCNT1, r.KCNT2,
         r.statistics_step, 0, vessel_motion_records(r.IMOTD, r.keypar(53)),
         r.viv == 1 && unit_connected(INSPAR(66)) ? 1 : 0, w.ints(kNlIpareg), w.reals(kNlRpareg),
         w.reals(kNlRegtra), w.dbls(kNlDisenv), w.dbls(kNlForenv), r.unit, st);
  // A warning (an output that found no unit names) leaves the results.
  if (st > 0) st = 0;
  if (st != 0) {
    int ignored = 0;
    ERRRTN("NONDYN", r.label, r.unit, st);
    PRIIAR("KEYDYN", 10, r.KEYDYN, r.unit, ignored);
    PRIIVA("MAXDYN", r.maxdyn, r.unit, ignored);
    r.IERR = -1;
    return false;
  }
  return true;
}

// The stroke, the control array, the run record and the final key.
bool nondyn_file_records(NonlinearRun& r) {
  const ArrayViews v = r.a();
  int st = 0;
  if (r.IANAL == 3) keep_irregular_reading_position(r.irregular, v.ints(kNlIpdyn));
  if (r.storage.ISTRO > 0) {
    put_stroke_array(r.IWA, r.KEYDYN, r.MPFDYN, r.storage, r.NSTEP / r.storage.ISTRO, r.unit, st);
    if (st != 0) return r.file_fail(st);
  }
  // The run record keeps the Newton iterations of the run in its last two
  // entries: their sum over the steps and the most of one step.
  r.head[kNlHeadIterations] = static_cast<float>(r.iterations);
  r.head[kNlHeadLargestIterations] = static_cast<float>(r.largest_iterations);
  PUTIAR(r.KEYDYN, r.MPFDYN, v.ints(kNlIpdyn), 1, 0, r.unit, st);
  if (st == 0) PUTRAR(r.KEYDYN, r.MPFDYN, r.head, 13, 0, 1, r.unit, st);
  if (st == 0) PUTKAR(INSPAR(24), r.KEYDYN, r.IDLIST, r.MPFDYN, 3, st);
  return st == 0 || r.file_fail(st);
}

void nondyn_normal_end(NonlinearRun& r) {
  r.label = 8000;
  const ArrayViews v = r.a();
  const int n = r.NSTEP - r.first + 1;
  r.head[10] = static_cast<float>(r.last_step * r.DT);
  SUBINF(r.info, r.first, n, r.subdivision ? 1 : 0, r.accuracy, r.DT, v.ints(kNlIconv),
         v.reals(kNlRconv), r.unit);
  nondyn_terminal("Transforming time series on file ifndyn");
  if (!nondyn_transform(r) || !nondyn_file_records(r)) return;
  int st = 0;
  for (const int a : {int{kNlStroke}, int{kNlIconv}, int{kNlRconv}}) {
    if (r.a().ints(a).empty()) continue;
    DMSREL(r.IWA, a, 8000, st);
    if (st != 0) {
      r.fail(st);
      return;
    }
  }
  DADUMP(r.IWA, INSPAR(34), 0, 0, r.unit, st);
  // The dump names its model and run, which a restart checks.
  if (st == 0) st = stamp_dynamic_dump(r.IDLIST);
  if (st != 0) {
    r.fail(st);
    return;
  }
  if (r.contact_files) {
    print_contact_extremes(r.IWA, 0.0, r.unit, st);
    if (st != 0) r.fail(st);
  }
}

void nondyn_failed_step_end(NonlinearRun& r, int istep) {
  const int status = r.IERR;
  ERRRTN("NONDYN", 2000 + istep, r.unit, r.IERR);
  const ArrayViews v = r.a();
  const int n = r.NSTEP - r.first + 1;
  SUBINF(r.info, r.first, n, r.subdivision ? 1 : 0, r.accuracy, r.DT, v.ints(kNlIconv),
         v.reals(kNlRconv), r.unit);
  nondyn_terminal("Error exit: transforming time series");
  // Only the steps before the failed one are stored: the transformation
  // reads those, not the steps the run was planned for.
  nondyn_shorten_run(r, istep - 1);
  // The closing keeps a status of its own: IERR stays the step's failure.
  r.IERR = 0;
  if (nondyn_transform(r)) {
    int st = 0;
    PRELFD(istep, r.keypar(7), r.keypar(12), r.mpar(2), r.a().dbls(kNlDelres), r.unit, st);
    nondyn_file_records(r);
  }
  r.IERR = status;
}

}  // namespace

void NONDYN(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYIRR,
            std::span<std::string> IDLIRR, std::span<std::int32_t> MPFIRR,
            std::span<std::int32_t> KEYDYN, std::span<std::string> IDLIST,
            std::span<std::int32_t> MPFDYN, int maxdyn, int IANAL, int /*ITDMET*/, int IRUNCO,
            int unit, int& IERR) {
  IERR = 0;
  NonlinearRun r(IWA, KEYIRR, IDLIRR, MPFIRR, KEYDYN, IDLIST, MPFDYN, maxdyn, IANAL, IRUNCO, unit,
                 IERR);
  DMSCLR(IWA);
  const bool ready = read_nondyn_controls(r) && check_nondyn_segments(r) && r.refresh_start() &&
                     (IRUNCO == 2 ? nondyn_restart(r) : nondyn_fresh_start(r)) &&
                     nondyn_common_setup(r);
  if (ready) {
    switch (nondyn_time_loop(r)) {
      case LoopEnd::kCompleted:
        nondyn_normal_end(r);
        break;
      case LoopEnd::kStepFailed:
        nondyn_failed_step_end(r, r.last_step + 1);
        break;
      case LoopEnd::kAborted:
        break;
    }
  }
  if (r.hla == 1 || r.visual_code == 1) {
    int st = 0;
    RESIGN_FEDERATE(st);
    if (st != 0) {
      unit_write(unit, " *** Error in NONDYN after RESIGN_FEDERATE");
      unit_write(unit, Line().A("      IERRL2 =").I(st, 12).str());
    }
  }
  if (IERR == 0) {
    const int next = r.NSTEP + 1;
    unit_write(unit, "");
    unit_write(unit, Line().A(" YOU MAY RESTART THIS RUN STARTING WITH TIME STEP ").I(next, 10).str());
    unit_write(unit, Line().A(" AT TIME ").E(next * r.DT, 10, 4).str());
  }
}

}  // namespace tendra
