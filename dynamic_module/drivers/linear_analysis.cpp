// LINDYN: the linear time-domain analysis about the static equilibrium, as a
// short driver over its stages (checks, fresh set-up or restart, the
// preparation before the loop, the time loop, the end of the run) that share
// one run record.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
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
#include "dynamic_module/drivers/dynamic_nodal_loads.h"
#include "dynamic_module/drivers/envelope_statistics.h"
#include "dynamic_module/drivers/irregular_sea_steps.h"
#include "dynamic_module/drivers/linear_step_routines.h"
#include "dynamic_module/drivers/restart_setup.h"
#include "dynamic_module/drivers/result_services.h"
#include "dynamic_module/drivers/result_storage_setup.h"
#include "dynamic_module/drivers/step_storage.h"
#include "dynamic_module/drivers/time_integration_setup.h"
#include "dynamic_module/drivers/time_loop_services.h"
#include "dynamic_module/drivers/vessel_motions.h"
#include "dynamic_module/drivers/visual_storage.h"
#include "dynamic_module/input/control_groups.h"
#include "dynamic_module/input/dynamic_input.h"
#include "fem/stored_system_check.h"

namespace tendra {

namespace {

// Data groups of the dynamic input read by the linear driver.
enum LinearGroup : int {
  kLinD1 = 9,
  kLinD2 = 10,
  kLinD4 = 12,
  kLinE1 = 17,
  kLinNodalForces = 25,
  kLinNodalScale = 27,
  kLinE9 = 28,
  kLinE7 = 30,
  kLinVisual = 32,
  kLinTension = 33,
  kLinTimeLoads = 37,
  kLinKinematics = 40
};

constexpr int kLinRunRecordWords = 13;
constexpr int kLinHeadWords = 20;

// What the stages of one linear run share.
struct LinearRun {
  // Arguments.
  std::span<std::int32_t> IWA, KEYIRR, MPFIRR, KEYDYN, MPFDYN;
  std::span<std::string> IDLIRR, IDLIST;
  int maxdyn = 0, IANAL = 0, signed_code = 0, run_code = 0, unit = 0;
  int ierr = 0, label = 1010;

  // Installation units.
  int wi = 1, ws = 1, wd = 2, terminal = 6, ifnirr = 0, ifndyn = 0, dump = 0;

  // Model and input words.
  int nnod = 0, nel = 0, ndof = 0, neq = 0, nves = 0, nodis = 12;
  bool rayleigh = false, separated = false, damping = false;
  float tolli = 0.01F;
  int model = 1, flow = 1, max_iterations = 5, ntramp = 0;
  int env_prints[3] = {0, 0, 0};
  int env_switches[3] = {0, 0, 0};  // envelopes computed
  int env_level = 0;                // key-results level of the statistics
  double env_start = 0.0, env_end = 0.0;

  // Run scalars.
  int NSTEP = 0, first = 1;
  double DT = 0.0, T = 0.0;
  StorageLayout L;
  int NDOF = 6, NFVAL = 20, NCVAL = 4;
  int stroke_steps = 0;
  VisualStorage V;
  int vis_code = 0, kinematics = 0;
  double R = 1.0;
  int k0 = 2;
  IrregularSeaControl irr;
  int NPER = 0, NSTPPR = 0, IWAVE = 0, IMOTD = 0, ILAST = 0;
  double STPWAV = 1.0;
  int counters[5] = {0, 0, 0, 0, 0};  // displacement, force, first and second contact, curvature
  int istat = 0;
  int stored_extra = 16;
  StepExports exports;
  NodalLoadRecords loads;
  int nloads = 0;  // nodal-load records of the run
  int tv_dof = 0, tv_eq = 0;  // the tension-variation node's vertical dof and its equation

  std::vector<std::int32_t> ctl = std::vector<std::int32_t>(kLinearControlWords, 0);
  std::array<float, kLinHeadWords> head{};
  LinearStepState S;
  double TOLSOL = 0.0;

  // The prescribed displacements and increments of a step by constraint,
  // and the displacements its solve imposes (at t + theta dt in a Wilson
  // step).
  std::vector<double> prescribed, prescribed_increment, prescribed_solved;

  ArrayViews views() const { return ArrayViews(IWA); }
  int key(int w) const { return views().ints(15)[static_cast<std::size_t>(w - 1)]; }
  int mpar(int w) const { return views().ints(16)[static_cast<std::size_t>(w - 1)]; }
  // First word of group g in array 101 (or 102), 0 when not given.
  int group(int g, int table = 103) const {
    const auto t = views().ints(table);
    return t.size() >= static_cast<std::size_t>(g) ? t[static_cast<std::size_t>(g - 1)] : 0;
  }
  int in_int(int g, int offset) const {
    const int p = group(g);
    return p > 0 ? views().ints(101)[static_cast<std::size_t>(p - 1 + offset)] : 0;
  }
  float in_real(int g, int offset) const {
    const int p = group(g, 104);
    return p > 0 ? views().reals(102)[static_cast<std::size_t>(p - 1 + offset)] : 0.0F;
  }
  int word(int w) const { return ctl[static_cast<std::size_t>(w - 1)]; }
  void set(int w, int v) { ctl[static_cast<std::size_t>(w - 1)] = v; }

  // Ends the run: the status (kept when the failing call left one) under
  // LINDYN with the label of the phase. False, so that a stage returns it.
  bool fail(int status = -1) {
    ierr = status < 0 ? status : -1;
    ERRRTN("LINDYN", label, unit, ierr);
    return false;
  }
  bool fail_file(int status) {
    fail(status);
    unit_write(unit, "       ERROR IN FILE HANDLING");
    return false;
  }
  // A failure with its lines, seven blanks before each, then an empty line.
  bool refuse(std::initializer_list<std::string_view> lines) {
    fail(-1);
    for (std::string_view l : lines) unit_write(unit, "       " + std::string(l));
    unit_write(unit, "");
    return false;
  }
  bool interface_run() const { return signed_code == -1; }
  bool restart() const { return run_code == 2; }
};

// ---------------------------------------------------------------------------
// Entry and checks.

bool linear_model_checks(LinearRun& r) {
  r.label = 1010;
  const ArrayViews v = r.views();
  if (v.ints(15).size() < 110 || v.ints(16).size() < 16 || v.ints(101).empty()) {
    unit_write(r.unit, " *** LINDYN: the model and input arrays 15, 16 and 101 are not in core");
    return r.fail(-1);
  }
  if (r.key(74) >= 1) {
    return r.refuse(
        {"RIGID SUPERNODE CONNECTIONS ARE NOT YET", "IMPLEMENTED FOR LINEAR DYNAMIC ANALYSIS"});
  }
  if (r.key(38) == 2) {
    return r.refuse({"NEW SOIL COMPONENT IS NOT YET", "IMPLEMENTED FOR LINEAR DYNAMIC ANALYSIS"});
  }
  // The loads of group E13 (segment lengths, temperatures, pressures, flow,
  // boundary changes, winch runs, the VIV import) act in the nonlinear time
  // loop only: a linear run would leave them out without a word.
  if (r.group(kLinTimeLoads) > 0) {
    return r.refuse({"TIME DOMAIN LOADING (DATA GROUP E13) IS NOT APPLIED IN LINEAR",
                     "DYNAMIC ANALYSIS: USE THE NONLINEAR METHOD (ITDMET = 2)"});
  }
  if (r.key(71) >= 1) {
    r.fail(-1);
    unit_write(r.unit, "");
    unit_write(r.unit, "   Coupled analysis not applicable for linearized dynamic anaysis");
    unit_write(r.unit, "");
    return false;
  }
  return static_state_stored(r.IWA, "LINDYN", r.unit) || r.fail(-1);
}

bool linear_open_result_file(LinearRun& r) {
  r.nnod = r.mpar(1), r.nel = r.key(69), r.ndof = r.mpar(3), r.neq = r.mpar(11);
  r.nodis = r.key(7);
  const auto ipinp = r.views().ints(115);
  r.nves = ipinp.size() >= 50 ? ipinp[49] : 0;
  int st = 0;
  if (r.run_code == 1) {
    r.KEYDYN[4] = 20, r.KEYDYN[0] = 0, r.KEYDYN[3] = r.nves + 10, r.KEYDYN[1] = r.maxdyn;
    // A new set of arrays: names and table are placed when written.
    r.KEYDYN[2] = 0, r.KEYDYN[5] = 0, r.KEYDYN[6] = INSPAR(3) + 1;
    std::fill(r.MPFDYN.begin(), r.MPFDYN.begin() + 2 * static_cast<std::ptrdiff_t>(r.maxdyn), 0);
    PUTKAR(r.ifndyn, r.KEYDYN, r.IDLIST, r.MPFDYN, 2, st);
  } else {
    GETKAR(r.ifndyn, r.KEYDYN, r.IDLIST, r.MPFDYN, 4, st);
  }
  return st == 0 || r.fail_file(st);
}

void linear_read_input(LinearRun& r) {
  r.label = 1100;
  const float a1 = r.in_real(kLinE1, 3), a2 = r.in_real(kLinE1, 4);
  r.rayleigh = a1 != 0.0F || a2 != 0.0F;
  r.separated = r.in_real(kLinE1, 12) > 0.00001F;
  r.damping = r.rayleigh || r.separated;
  r.tolli = r.group(kLinE1, 104) > 0 ? r.in_real(kLinE1, 5) : 0.01F;
  r.flow = r.in_int(kLinE1, 5), r.model = r.in_int(kLinE1, 6);
  r.max_iterations = r.in_int(kLinE1, 7), r.ntramp = r.in_int(kLinE1, 8);
  for (int k = 0; k < 3; ++k) r.env_prints[k] = r.in_int(kLinE9, 3 + k);
  for (int k = 0; k < 3; ++k) r.env_switches[k] = r.in_int(kLinE9, k);
  r.env_level = r.in_int(kLinE9, 6);
  r.env_start = r.in_real(kLinE9, 0), r.env_end = r.in_real(kLinE9, 1);
  if (r.group(kLinE9, 104) == 0) r.env_start = 0.0, r.env_end = 1.0E6;
  std::fill(r.ctl.begin(), r.ctl.end(), 0);
  // The history holds one ratio per pass of the load iteration.
  r.S.ratio.assign(static_cast<std::size_t>(std::abs(r.max_iterations)) + 1, 0.0F);
  if (r.nodis == 3) r.NDOF = 3, r.NFVAL = 7, r.NCVAL = 0;
}

bool linear_define(LinearRun& r, int n, long long count, int nwpe) {
  int pos = 0, st = 0;
  DEFAL1(r.IWA, n, static_cast<int>(std::max(count, 0LL)), nwpe, pos, r.label, st);
  return st == 0 || r.fail(st);
}

bool linear_first_setup(LinearRun& r) {
  if (DMSINF(r.IWA, 79, 1) <= 0) {
    for (int n : {80, 81}) {
      int released = 0;
      DMSREL(r.IWA, n, r.label, released);
    }
    if (!linear_define(r, 79, 4LL * r.nel, r.wi) || !linear_define(r, 80, 4LL * r.nel, r.ws) ||
        !linear_define(r, 81, static_cast<long long>(r.nodis) * r.nnod, r.wd)) {
      return false;
    }
    const auto isthor = r.views().ints(79);
    std::fill(isthor.begin(), isthor.end(), 1);
    for (int n : {80, 81}) {
      const auto w = r.views().ints(n);
      std::fill(w.begin(), w.end(), 0);
    }
  }
  const auto keypar = r.views().ints(15);
  keypar[47] = keypar[51];
  if (r.interface_run()) {
    r.NSTEP = 1;
  } else if (r.IANAL == 2) {
    const auto ipareg = r.views().ints(133);
    if (ipareg.size() < 11) {
      unit_write(r.unit, " *** LINDYN: the regular-wave array  133 is not in core");
      return r.fail(-1);
    }
    r.NSTEP = ipareg[2];
  } else {
    r.NSTEP = r.in_int(kLinD1, 4);
  }
  // Cross sections the linear analysis cannot take.
  const auto iaseda = r.views().ints(26);
  const int nw = r.key(2);
  for (int s = 0; s < r.key(1); ++s) {
    const int type = iaseda[static_cast<std::size_t>(nw * s + 12)];
    if (type >= 8 && type <= 11) {
      const std::string text = "CRS" + std::to_string(type - 5);
      return r.refuse({text + " IS NOT ALLLOWED IN LINEAR ANLYSIS"});
    }
  }
  r.set(12, r.key(60) > 0 || r.damping ? 1 : 0);
  r.set(13, 1);
  r.set(15, r.separated ? 1 : 0);
  r.set(16, r.signed_code);
  if (r.key(60) > 0) r.set(35, 1), r.set(38, 1);
  r.set(36, r.rayleigh ? 1 : 0);
  r.set(37, 0);
  r.set(39, r.damping ? 1 : 0);
  r.set(40, 1), r.set(41, 1), r.set(42, 1), r.set(44, 1);
  r.set(43, 0);
  if (r.key(101) > 0) r.set(58, 1);
  return true;
}

// ---------------------------------------------------------------------------
// Restart.

void linear_visual_restore(LinearRun& r) {
  if (r.group(kLinVisual) == 0) return;
  const auto stored = r.views().reals(334);
  if (!stored.empty()) r.V.NVSTEP = static_cast<int>(stored[0]);
  r.vis_code = r.key(98) == 1 ? 0 : r.key(98);
  if (r.vis_code > 0) r.V.TSTART = r.in_real(kLinVisual, 0), r.V.TEND = r.in_real(kLinVisual, 1);
}

// The dynamic tension variation of group E12: a fresh start has INIDTV
// fill its record (array 217), a restart finds the basis run's record
// among the arrays it took over; then the node's vertical dof and its
// equation, which takes the load of the step.
bool linear_tension_variation(LinearRun& r, bool fresh) {
  const int p = r.group(kLinTension);
  if (p <= 0) return true;
  const ArrayViews v = r.views();
  if (fresh) {
    const StepStroke S = step_stroke(r.IWA, r.L);
    const int q = r.group(kLinTension, 104);
    int st = 0;
    INIDTV(v.ints(101).subspan(static_cast<std::size_t>(p - 1)),
           v.reals(102).subspan(static_cast<std::size_t>(std::max(q - 1, 0))), v.ints(57),
           v.ints(20), v.ints(24), r.L.ISTRND, r.L.IOPSTR, 1, S.LINST, S.NLINST, v.ints(51),
           v.dbls(30), r.key(6), v.ints(17), v.ints(18), v.dbls(40), v.dbls(217), r.unit, st);
    if (st != 0) return r.fail(st);
  }
  const std::span<const double> tvar = v.dbls(217);
  const long node = tvar.empty() ? 0 : std::lround(tvar[0]);
  const std::span<const std::int32_t> madof = v.ints(20), meqn = v.ints(24);
  if (node < 1 || static_cast<std::size_t>(node) > madof.size()) return true;
  r.tv_dof = madof[static_cast<std::size_t>(node - 1)] + 2;
  r.tv_eq = r.tv_dof <= static_cast<int>(meqn.size()) ? meqn[static_cast<std::size_t>(r.tv_dof - 1)]
                                                       : 0;
  return true;
}

// A working array of the time loop: its number, its elements in this
// model and the words of an element.
struct LinearArray {
  int n;
  long long count;
  int nwpe;
};

// The working arrays that the fresh start defines and a restart takes over
// from its dump, in the sizes the model gives them (NLOADS nodal-load
// records).
std::vector<LinearArray> linear_working_arrays(LinearRun& r, long long nloads) {
  const long long nn = r.nnod, ne = r.nel, nd = r.ndof, nq = r.neq;
  const int block = 12 * r.nodis;
  const int mass = r.key(46) == 1 ? block : static_cast<int>(std::lround(std::sqrt(block)));
  const int wd = r.wd;
  return {
      {105, std::max(nq, 1LL), wd},
      {112, mass * ne, wd},
      {113, block * ne, wd},
      {114, r.interface_run() ? block * ne : 1, wd},
      {131, 50, wd},
      {132, kLinearControlWords, r.wi},
      {136, 24 * nn, wd},
      {137, 144 * ne, wd},
      {138, 3 * nn, wd},
      {139, nn, wd},
      {140, std::max(nq, 1LL), wd},
      {141, 9 * ne, wd},
      {142, nd, wd},
      {143, nd, wd},
      {144, nd, wd},
      {145, nd, wd},
      {146, nd, wd},
      {151, nd, wd},
      {152, nd, wd},
      {153, nd, wd},
      {154, nd, wd},
      {155, 3 * nn, wd},
      {156, 2 * nd, wd},
      {157, static_cast<long long>(r.key(12)) * ne, wd},
      {158, 4 * nd, wd},
      {159, nd, wd},
      {182, 4 * ne, wd},
      {191, nd, wd},
      {192, r.key(46) == 1 ? 6 * ne : 1, wd},
      {195, block, wd},
      {203, nd, wd},
      {kVesselStateArray, 18LL * std::max(r.nves, 1), wd},
      {214, 1, wd},
      {215, 1, wd},
      {217, 16, wd},
      {201, 8LL * nloads + 8, r.wi},
      {202, std::max(5LL * nloads, 5LL), r.ws},
      // The history rows of the vessel-carried nodes: 6 values a node each.
      {237, 6 * nn, wd},
      {238, 6 * nn, wd},
      {239, 6 * nn, wd},
      {240, 6 * nn, wd},
      {241, 6 * nn, wd},
      {242, 6 * nn, wd},
      {243, 6 * nn, wd},
      {244, 9 * nn, wd},
      // The vessel rows of the motion model, as the nonlinear analysis keeps
      // them; the linear analysis takes no coupled bodies.
      {kVesselTurnArray, 3LL * std::max(r.nves, 1), wd},
      {kVesselPreviousArray, 9LL * std::max(r.nves, 1), wd},
      {kVesselOrientationArray, 9LL * std::max(r.nves, 1), wd},
      {kBodyOutputArray, body_output_words(r.views().ints(15)), wd},
  };
}

// The working arrays defined with the result storage: the load columns of
// the prescribed values, the element matrices, and the wave kinematics.
std::vector<LinearArray> linear_storage_arrays(LinearRun& r) {
  const long long nn = r.nnod, ne = r.nel, nd = r.ndof, nq = r.neq;
  return {{162, std::max(1LL, static_cast<long long>(r.mpar(9)) * nq), r.wd},
          {163, 12LL * r.nodis * ne, r.wd},
          {169, std::max(1LL, nd), r.wd},
          {180, 3 * nn, r.wd},
          {181, 3 * nn, r.wd}};
}

// A restart goes on with the working arrays of its basis run as the dump
// holds them: each that the run sizes with the elements this model gives
// it, in its own element size. A dump of another method is left to the
// restart's method check.
bool linear_restored_arrays_fit(LinearRun& r) {
  if (array_word(r.IWA, 132, 17).value_or(0) != 1) return true;
  std::vector<LinearArray> arrays = linear_working_arrays(r, nodal_load_records(r.IWA).total());
  for (const LinearArray& d : linear_storage_arrays(r)) arrays.push_back(d);
  arrays.push_back({147, r.ndof, r.wd});
  for (const LinearArray& d : arrays) {
    if (!restored_array_fits(r.IWA, d.n, d.count, d.nwpe, r.unit)) return r.fail(-1);
  }
  return true;
}

bool linear_restart(LinearRun& r) {
  if (!linear_restored_arrays_fit(r)) return false;
  const int p = restart_parameters_position();
  const auto iinp = r.views().ints(101);
  const int nadd = p > 0 ? iinp[static_cast<std::size_t>(p - 1)] : 1;
  const int change = p > 0 ? iinp[static_cast<std::size_t>(p)] : 0;
  const int ratio = p > 0 ? iinp[static_cast<std::size_t>(p + 1)] : 1;
  int st = 0;
  if (r.IANAL == 3) {
    st = read_irregular_sea_key(r.KEYIRR, r.IDLIRR, r.MPFIRR, r.unit);
    if (st != 0) return r.fail_file(st);
  }
  r.set(13, r.damping ? 1 : 0);
  // The steps go on counting from the basis run's, and so does the sample
  // of a step: the start sample stays the one the basis run began at.
  const int k0 = r.IANAL == 3 ? r.in_int(kLinD1, 5) : 0;
  RestartRun run;
  run.changed = change;
  // The start-up goes on over the steps the basis run had left of it.
  run.NTRAMP = r.ntramp;
  INIRES(r.IWA, r.ctl, r.KEYDYN, r.MPFDYN, nadd, ratio, run, r.unit, st);
  if (st != 0) return r.fail(st);
  r.first = run.first, r.NSTEP = run.NSTEP, r.DT = run.DT, r.ntramp = run.NTRAMP;
  // The nodal-load records of the basis run came back with its arrays.
  r.nloads = r.views().ints(132)[33];
  r.loads.file = r.views().ints(132)[34];
  r.TOLSOL = run.tolerance;
  r.L.IDISP = run.IDISST, r.L.IFORC = run.IFORST, r.L.ICURV = run.ICURST, r.L.ISTRO = run.ISTRST;
  r.L.NSTEPD = run.counters[0], r.L.NSTEPF = run.counters[1], r.L.NSTEPC = run.counters[2];
  r.L.NNODD = run.counters[3], r.L.NELF = run.counters[4], r.L.NELC = run.counters[5];
  r.L.ISTRND = run.stroke_node, r.L.IOPSTR = run.IOPSTR;
  // The stroke array holds the whole extended run, basis samples first.
  if (r.L.ISTRO > 0) r.stroke_steps = r.NSTEP / r.L.ISTRO;
  // The transformation after the loop takes the series of the whole run.
  r.L.LTSARR = std::max<long long>({run.buffer_steps, run.buffer_series, 1LL});
  r.counters[0] = run.counters[6], r.counters[1] = run.counters[7];
  r.counters[4] = run.counters[8], r.counters[2] = run.counters[9],
  r.counters[3] = run.counters[10];
  r.NPER = run.NPER, r.NSTPPR = run.NSTPPR, r.IWAVE = run.wave_flag, r.IMOTD = run.motion_code;
  if (r.IANAL == 3) {
    // The step is the series increment over the whole step ratio, as the
    // basis run had it, not the single-precision step of the file header.
    if (run.Rw >= 1.0) r.DT = static_cast<double>(r.in_real(kLinD4, 0)) / run.Rw;
    const int d1 = r.group(kLinD1);
    if (d1 > 0) r.views().ints(101)[static_cast<std::size_t>(d1 + 4)] = k0;
    // The irregular sea goes on where the basis run left the file.
    r.irr = restart_irregular_control(run, r.DT, k0);
    r.k0 = k0;
  }
  linear_visual_restore(r);
  if (change > 0) {
    return r.refuse(
        {"Change in time step is not allowed when", "restarting linear dynamic analysis"});
  }
  // The run record as the restart left it on the file.
  GETRAR(r.ifndyn, r.MPFDYN, r.head, 13, r.ws, r.unit, st);
  if (st != 0) return r.fail_file(st);
  DMPPRI(r.IANAL, r.DT, r.head[8], r.views().dbls(131).subspan(30), r.unit, st);
  if (r.IANAL == 3) {
    r.R = run.Rw;
    r.set(47, static_cast<int>(std::lround(r.R)));
  }
  r.kinematics = r.IANAL == 3 ? r.irr.iwave : r.IWAVE != 0 ? 1 : 0;
  return linear_tension_variation(r, false);
}

// ---------------------------------------------------------------------------
// Fresh start.

bool linear_define_arrays(LinearRun& r) {
  r.label = 1120;
  const long long nn = r.nnod, nd = r.ndof;
  const int wd = r.wd;
  r.loads = nodal_load_records(r.IWA);
  r.nloads = r.loads.total();
  for (const LinearArray& d : linear_working_arrays(r, r.nloads)) {
    // A working array left by an earlier module is replaced.
    int released = 0;
    DMSREL(r.IWA, d.n, r.label, released);
    if (!linear_define(r, d.n, d.count, d.nwpe)) return false;
    const auto w = r.views().ints(d.n);
    std::fill(w.begin(), w.end(), 0);
  }
  // The dynamic displacements start at the static state.
  if (DMSINF(r.IWA, 147, 1) <= 0 && !linear_define(r, 147, nd, wd)) return false;
  const auto dyndis = r.views().dbls(147);
  std::fill(dyndis.begin(), dyndis.end(), 0.0);
  if (DMSINF(r.IWA, 61, 1) <= 0 && !linear_define(r, 61, 3 * nn, wd)) return false;

  std::array<std::int32_t, 8> messages{};
  int pos = 0, st = 0;
  ARBOOK(r.IWA, "VEDCOS", pos, std::max(9 * r.nves, 9), "STRU", "DP", messages, st);
  if (st != 0) return r.fail(st);
  return true;
}

bool linear_storage_setup(LinearRun& r) {
  int st = 0;
  PUTKAR(r.ifndyn, r.KEYDYN, r.IDLIST, r.MPFDYN, 4, st);
  if (st != 0) return r.fail_file(st);
  STORES(r.IWA, r.KEYDYN, r.MPFDYN, r.NDOF, r.NFVAL, r.NSTEP, r.L, r.unit, st);
  if (st != 0) return r.fail(st);
  r.counters[0] = r.L.KDISP, r.counters[1] = r.L.KFORC, r.counters[2] = r.L.KCNT1;
  r.counters[3] = r.L.KCNT2, r.counters[4] = r.L.KCURV;
  if (r.L.ISTRO > 0) {
    r.stroke_steps = r.NSTEP / r.L.ISTRO;
    unit_write(r.unit, "   STROKE IS CALCULATED FROM THE LATERAL");
    unit_write(r.unit, "");
    unit_write(r.unit, "   DISPLACEMENTS OF LINES :");
    const int nlines = r.in_int(kLinE7, 3);
    for (int k = 0; k < nlines; ++k) {
      unit_write(r.unit, Line().X(3).I(r.in_int(kLinE7, 4 + k), 8).str());
    }
  }
  if (r.interface_run()) {
    r.L.IDISP = r.L.IFORC = r.L.ICURV = r.L.ISTRO = 0;
    r.L.NNODD = r.L.NELF = r.L.NELC = 0;
    r.L.NSTEPD = r.L.NSTEPF = r.L.NSTEPC = r.L.NSTEPS = 0;
    r.env_prints[0] = r.env_prints[1] = r.env_prints[2] = 0;
    r.env_switches[0] = r.env_switches[1] = r.env_switches[2] = 0;
    r.env_start = r.env_end = 100.0;
  }
  long long needed = static_cast<long long>(r.L.NSTEPD) + r.L.NNODD + r.L.NSTEPF + r.L.NELF +
                     r.L.NSTEPC + r.L.NELC + 20;
  if (r.L.ISTRO > 0) needed += 1;
  if (r.key(60) > 0) needed += 2LL * r.L.NSTEPF + 4;
  if (r.maxdyn < needed) {
    r.fail(-1);
    const std::string pad(7, ' ');
    unit_write(r.unit, Line().A(pad).A("MAX no of arrays on file ifndyn :").I(r.maxdyn, 8).str());
    unit_write(r.unit, Line().A(pad).A("No of arrays required           :").I(needed, 8).str());
    unit_write(r.unit, "");
    unit_write(r.unit, pad + "Increase MAXDYN by setting the environmental ");
    unit_write(r.unit, pad + "parameter: TENDRA_MAXDYN_IFNDYN");
    unit_write(r.unit, "");
    return false;
  }
  for (const LinearArray& d : linear_storage_arrays(r)) {
    if (!linear_define(r, d.n, d.count, d.nwpe)) return false;
    const auto w = r.views().ints(d.n);
    std::fill(w.begin(), w.end(), 0);
  }
  return true;
}

bool linear_wave_setup(LinearRun& r) {
  int st = 0;
  if (r.IANAL == 2) {
    INIREG(r.IWA, r.NPER, r.NSTPPR, r.IWAVE, r.IMOTD, r.STPWAV, r.ILAST, r.DT, r.unit, st);
    if (st != 0) return r.fail_file(st);
    r.kinematics = r.IWAVE;
    r.head[8] = r.views().reals(134)[0];
  } else {
    const int irwav = r.in_int(kLinD1, 1), irmot = r.in_int(kLinD1, 2);
    if (irwav > 0 || irmot > 0 || r.in_int(kLinD1, 3) > 0) {
      st = read_irregular_sea_key(r.KEYIRR, r.IDLIRR, r.MPFIRR, r.unit);
      if (st != 0) return r.fail_file(st);
    }
    r.irr.nves = r.nves;
    INIIRR(r.IWA, r.MPFIRR, r.irr, r.nnod, r.views().dbls(40), r.unit, st);
    if (st != 0) return r.fail_file(st);
    r.DT = r.irr.dt, r.R = r.irr.r, r.k0 = r.irr.k0;
    r.kinematics = r.irr.iwave;
    r.head[8] = 10.0F;
  }
  if (r.group(kLinKinematics) > 0) {
    INIWKC(r.IWA, {},
           r.views().ints(101).subspan(static_cast<std::size_t>(r.group(kLinKinematics) - 1)),
           r.views().reals(102).subspan(
               static_cast<std::size_t>(std::max(r.group(kLinKinematics, 104) - 1, 0))),
           r.unit, st);
    if (st != 0) return r.fail(st);
  }
  // Envelope statistics start from the static state.
  const ArrayViews v = r.views();
  STAWIN(v.dbls(40), v.dbls(136), v.dbls(147), v.dbls(41), v.dbls(137), v.dbls(157), r.nnod, r.nel,
         3, r.key(12), r.istat, 1, 0, v.ints(20), r.unit, st);
  if (r.IANAL == 3) {
    r.set(47, static_cast<int>(std::lround(r.R)));
  } else {
    r.k0 = 2;
  }
  r.set(49, 0), r.set(50, 0), r.set(46, r.k0);
  r.head[0] = r.head[9] = static_cast<float>(r.DT);
  r.head[10] = static_cast<float>(r.NSTEP * r.DT);
  DMSCPY(r.IWA, 40, 138, r.label, st);
  return st == 0 || r.fail(st);
}

bool linear_initial_state(LinearRun& r) {
  const ArrayViews v = r.views();
  int st = 0;
  INLTI1(r.IANAL, r.signed_code, r.IWA, v.ints(132), v.ints(16), v.ints(15), v.reals(60),
         v.dbls(40), v.dbls(61), v.ints(133), v.reals(134), v.reals(130), v.dbls(131), r.L.NNODD,
         r.L.NELF, r.L.NELC, r.NSTEP, r.L.IDISP, r.L.IFORC, r.L.ICURV, r.damping ? 1 : 0, r.DT,
         r.nves, r.NDOF, r.NFVAL, r.NCVAL, r.L.ISTRO, r.nloads, r.loads.file, r.unit, st);
  if (r.interface_run()) r.NSTEP = 1;
  if (st != 0) return r.fail(st);
  INLTI2(r.ctl, r.IWA, r.views().ints(16), r.views().ints(15), r.views().dbls(131), r.TOLSOL,
         r.unit, st);
  if (st != 0) return r.fail(st);
  const ArrayViews w = r.views();
  LINFOR(w.ints(15), w.ints(26), w.ints(31), w.ints(18), w.ints(17), w.ints(20), w.dbls(147),
         w.dbls(41), w.dbls(157), w.ints(164), 0, 1, 0, w.dbls(163), w.dbls(141), w.dbls(182),
         w.dbls(374), w.ints(29), w.dbls(192), r.unit, st);
  if (st != 0) return r.fail(st);
  DMPPRI(r.IANAL, r.DT, r.head[8], w.dbls(131).subspan(30), r.unit, st);
  if (st != 0) return r.fail_file(st);
  if (r.nloads > 0) {
    prepare_dynamic_nodal_loads(r.IWA, r.loads, r.unit, st);
    if (st != 0) return r.fail(st);
  }
  return linear_tension_variation(r, true);
}

bool linear_visual_setup(LinearRun& r) {
  int st = 0;
  STOKEY(r.KEYDYN, r.MPFDYN, r.IWA, r.head, r.unit, st);
  if (st != 0) return r.fail_file(st);
  const double dtirr = r.IANAL == 3 ? r.in_real(kLinD4, 0) : 0.0;
  SCSINI(r.IWA, r.MPFIRR, r.DT, dtirr, 1, r.V, r.unit, st);
  if (st != 0) return r.fail(st);
  r.vis_code = r.V.IOPT;
  if (r.vis_code > 0) {
    if (r.key(97) == 1 && r.key(98) == 1) r.vis_code = 0;
    r.views().ints(15)[97] = r.vis_code;
  }
  if (r.nves > 0) start_vessel_motion_rows(r.IWA, r.nves);
  const ArrayViews v = r.views();
  const auto tskew = v.dbls(71), keep = v.dbls(244);
  if (r.key(41) > 0) std::copy_n(tskew.begin(), std::min(tskew.size(), keep.size()), keep.begin());
  return true;
}

// ---------------------------------------------------------------------------
// Before the loop.

bool linear_before_loop(LinearRun& r) {
  r.label = 1500;
  int K = r.kinematics, regular = 1, irregular = 1, selector = 2;
  if (K == 1) {
    const auto ipareg = r.views().ints(133);
    selector = ipareg[7], regular = ipareg[6];
  } else if (K == 2) {
    selector = r.in_int(kLinD2, 0);
  }
  r.set(19, r.IANAL == 2 ? regular : irregular);
  r.set(20, selector);
  r.set(7, selector != 0 ? 1 : 0);
  r.set(21, r.model), r.set(22, r.flow), r.set(24, K), r.set(25, r.ntramp);
  r.set(26, r.max_iterations);
  int st = 0;
  if (r.nloads > 0 && r.loads.file == 1) {
    open_nodal_load_file(r.IWA, r.nloads, r.unit, "   ", r.unit, st);
    if (st != 0) return r.fail_file(st);
  }
  r.exports = set_up_step_exports(r.IWA, r.L, r.run_code, r.IANAL, r.unit, st);
  if (st != 0) return r.fail_file(st);
  const long long need = r.L.LTSARR * r.ws;
  const int free = DMSFRE(r.IWA);
  if (need > free) {
    r.fail(-1);
    unit_write(r.unit, "       WORK ARRAY IWA IS TOO SMALL FOR THIS ANALYSIS");
    unit_write(r.unit, Line().X(7).A("NEED").I(need, 10).A(" WORDS FOR ARRAY TSARR").str());
    unit_write(r.unit, Line()
                           .X(7)
                           .A("    ")
                           .I(free, 10)
                           .A(" OF A TOTAL OF")
                           .I(static_cast<long long>(r.IWA.size()), 10)
                           .A(" ARE AVAILABLE")
                           .str());
    unit_write(r.unit, "");
    return false;
  }
  r.set(51, r.tv_eq > 0 ? 1 : 0);
  // The prescribed displacements of the step by constraint; 0 for the
  // supports that do not move.
  r.prescribed.assign(static_cast<std::size_t>(std::max(r.mpar(7), 1)), 0.0);
  r.prescribed_increment = r.prescribed;
  r.prescribed_solved = r.prescribed;
  r.env_start = std::max(r.env_start, r.first * r.DT);
  r.env_end = std::min(r.env_end, r.NSTEP * r.DT);
  unit_write(r.terminal, "Starting time domain simulation...");
  FLUSTD();
  return true;
}

// ---------------------------------------------------------------------------
// The time loop.

// The prescribed values of the constraints without masters, where the load
// columns take them.
void linear_prescribed_constraints(LinearRun& r) {
  const ArrayViews v = r.views();
  const auto mpmceq = v.ints(23);
  const auto dcoeff = v.dbls(158);
  for (int q = 1; q <= r.mpar(7); ++q) {
    const int first = mpmceq[static_cast<std::size_t>(q - 1)];
    if (mpmceq[static_cast<std::size_t>(q)] - first != 1) continue;
    dcoeff[static_cast<std::size_t>(first - 1)] =
        r.prescribed_solved[static_cast<std::size_t>(q - 1)];
  }
}

// The vessel motions of a step over the run's vessel-motion model: REGOFF
// in a regular wave, IRROFF from the irregular sea's stored series.
bool linear_vessel_motions(LinearRun& r, int istep) {
  VesselMotionModel m = bind_vessel_motion_model(r.IWA, 0, r.prescribed_increment, r.prescribed,
                                                 r.prescribed_solved);
  if (m.vessels.TBODY.empty()) {
    unit_write(r.unit, " *** LINDYN: the vessel table TBODY is not in core");
    return r.fail(-1);
  }
  const ArrayViews v = r.views();
  int st = 0;
  if (r.IANAL == 2) {
    REGOFF(r.IMOTD, 1, v.reals(135), r.NSTPPR, v.reals(134), istep, r.ntramp, v.reals(130),
           v.dbls(131), m, r.nves, r.unit, st);
  } else {
    std::array<std::span<const float>, 6> buffers;
    for (std::size_t d = 0; d < buffers.size(); ++d) {
      buffers[d] = v.reals(kIrrMotionFirst + static_cast<int>(d));
    }
    const std::span<const float> reals = v.reals(102);
    const std::size_t at = static_cast<std::size_t>(std::max(r.irr.scale_position - 1, 0));
    const std::span<const float> scale =
        at < reals.size() ? reals.subspan(at) : std::span<const float>();
    IRROFF(buffers, v.reals(kIrrSplineRates), r.irr.nt, r.irr.k0, r.R, v.dbls(131), m, istep,
           r.ntramp, 1, scale, r.nves, r.unit, st);
  }
  if (st != 0) return r.fail(st);
  linear_prescribed_constraints(r);
  return true;
}

bool linear_step_motions(LinearRun& r, int istep) {
  if (r.IANAL == 2) {
    return r.IMOTD == 0 || r.mpar(9) <= 0 || linear_vessel_motions(r, istep);
  }
  if (r.irr.irwav > 0) {
    const ArrayViews v = r.views();
    const auto scrtch = v.dbls(156);
    std::fill(scrtch.begin(), scrtch.end(), 0.0);
    int st = 0;
    IRRWAV(v.reals(kIrrPointValues), v.reals(kIrrTwoBlocks), v.dbls(180), v.dbls(181), v.dbls(139),
           v.reals(kIrrNodeWeights), v.ints(kIrrNodeTable), v.reals(kIrrFourSamples), r.MPFIRR,
           r.irr, istep, v.dbls(131), istep, r.R, 0, r.nnod, r.unit, st);
    if (st != 0) return r.fail(st);
  }
  return r.irr.irmot <= 0 || r.mpar(9) <= 0 || linear_vessel_motions(r, istep);
}

// The tension variation's load on its node's vertical equation: the three
// coefficients (record elements 3 to 5) times the vessel's stroke at the
// node with its velocity and acceleration (elements 6 to 8, as the vessel
// motions of the step left them) less the node's own dynamic displacement,
// velocity and acceleration (elements 12 to 14, kept at the end of the step
// before).
void linear_tension_load(LinearRun& r) {
  const ArrayViews v = r.views();
  const std::span<const double> tv = v.dbls(217);
  double f = 0.0;
  for (std::size_t k = 0; k < 3; ++k) f += (tv[5 + k] - tv[11 + k]) * tv[2 + k];
  v.dbls(156)[static_cast<std::size_t>(r.tv_eq - 1)] += f;
}

// The tension-variation node's state at the end of the step.
void linear_tension_node_state(LinearRun& r) {
  const ArrayViews v = r.views();
  const std::span<double> tv = v.dbls(217);
  const std::size_t k = static_cast<std::size_t>(r.tv_dof - 1);
  tv[11] = v.dbls(147)[k];
  tv[12] = v.dbls(146)[k];
  tv[13] = v.dbls(191)[k];
}

bool linear_solve_step(LinearRun& r, int istep) {
  int st = 0;
  ArrayViews v = r.views();
  LINRHS(v.dbls(62), v.dbls(158), v.ints(16), v.ints(23), v.dbls(156), v.dbls(45), v.dbls(162),
         r.unit, st);
  if (st != 0) return r.fail(st);
  if (r.nloads > 0) {
    add_linear_nodal_loads(r.IWA, r.nloads, r.T, r.unit, st);
    if (st != 0) return r.fail(st);
  }
  if (r.tv_eq > 0) linear_tension_load(r);
  LINDY1(r.IWA, r.ctl, v.dbls(131), v.ints(15), v.ints(16), v.reals(60), r.T, istep, r.TOLSOL,
         r.tolli, r.S, r.unit, st);
  if (st != 0) return r.fail(st);
  v = r.views();
  LINDY2(v.ints(16), v.ints(20), v.ints(24), v.ints(15), r.prescribed, v.dbls(131), v.dbls(138),
         v.dbls(40), v.dbls(142), v.dbls(143), v.dbls(144), v.dbls(145), v.dbls(151), v.dbls(152),
         v.dbls(153), v.dbls(154), v.dbls(147), v.dbls(140), v.dbls(191), v.dbls(146), v.ints(72),
         v.dbls(71), r.unit, st);
  if (st != 0) return r.fail(st);
  if (r.tv_eq > 0) linear_tension_node_state(r);
  return true;
}

bool linear_store_step(LinearRun& r, int istep, bool forces, bool envelope, bool visual) {
  int st = 0;
  const ArrayViews v = r.views();
  if (forces || envelope) {
    LINFOR(v.ints(15), v.ints(26), v.ints(31), v.ints(18), v.ints(17), v.ints(20), v.dbls(147),
           v.dbls(41), v.dbls(157), v.ints(164), r.L.NELF, envelope ? 1 : 0, istep, v.dbls(163),
           v.dbls(141), v.dbls(182), v.dbls(374), v.ints(29), v.dbls(192), r.unit, st);
    if (st != 0) return r.fail(st);
  }
  if (visual) {
    SCSTOR(r.IWA, r.V.IOPT, r.unit, st);
    if (st != 0) {
      r.fail(st);
      unit_write(r.unit, "");
      unit_write(r.unit, Line()
                             .X(7)
                             .A("DURING TIME STEP NO ")
                             .I(istep, 10)
                             .A(" (TIME=")
                             .F(r.T, 9, 2)
                             .A(" SEC)")
                             .str());
      unit_write_empty(r.unit, 2);
      return false;
    }
  }
  StepResponses R;
  R.XCUR = v.dbls(147), R.XSTAT = v.dbls(40), R.IEQPTR = v.ints(20), R.NVN = 3;
  R.ECUR = v.dbls(157), R.ESTAT = v.dbls(41), R.NRF = r.key(12), R.TRACON = v.dbls(141);
  R.DISP = v.reals(161), R.FORCE = v.reals(165), R.CURVE = v.reals(167), R.KEYPAR = v.ints(15);
  R.SNOD = v.dbls(136), R.SELE = v.dbls(137), R.NNODS = r.nnod, R.NELS = r.nel;
  // The export writers take the step's coordinates and the element types.
  R.COORD = v.dbls(138), R.PROP = v.ints(26), R.IPROP = v.ints(31), R.NWP = r.key(2);
  StepStroke S = step_stroke(r.IWA, r.L);
  STORAL(istep, r.T, 1, v.ints(160), v.ints(164), v.ints(166), r.NDOF, r.NFVAL, r.NCVAL,
         r.env_start, r.env_end, r.KEYDYN, r.MPFDYN, r.counters[0], r.counters[1], r.counters[2],
         r.counters[3], r.counters[4], R, r.istat, v.ints(132), r.exports, S, r.unit, st);
  return st == 0 || r.fail_file(st);
}

void linear_progress(const LinearRun& r, int istep, int interval) {
  const int done = istep - r.first + 1, total = r.NSTEP - r.first + 1;
  if (istep > 3 && done % interval != 0) return;
  const int percent = static_cast<int>(std::lround(100.0 * done / total));
  unit_write(r.terminal, Line()
                             .A(" ")
                             .I(istep, 10)
                             .A(" of")
                             .I(r.NSTEP, 10)
                             .A(" steps completed (")
                             .I(percent, 3)
                             .A("%)")
                             .str());
  FLUSTD();
}

// A linear response about the static state whose translation reaches the
// water depth, or is no number, has lost its meaning: the step is where the
// time integration diverged (the force models without load iteration take
// the drag from the structure velocity of the step before, which a large
// step or a stiff, heavily damped line makes unstable).
bool linear_response_bounded(LinearRun& r, int istep) {
  const ArrayViews v = r.views();
  const std::span<const double> dyndis = v.dbls(147);
  const std::span<const std::int32_t> madof = v.ints(20);
  const std::span<const float> rkey = v.reals(60);
  const double depth = rkey.size() >= 5 ? std::abs(static_cast<double>(rkey[4])) : 0.0;
  if (depth <= 0.0) return true;
  for (int n = 1; n <= r.nnod; ++n) {
    const int first = madof[static_cast<std::size_t>(n - 1)];
    for (int k = 0; k < 3; ++k) {
      const double u = dyndis[static_cast<std::size_t>(first - 1 + k)];
      if (std::isfinite(u) && std::abs(u) < depth) continue;
      r.fail(-1);
      unit_write(r.unit, "");
      unit_write(r.unit, Line().X(7).A("THE LINEAR ANALYSIS DIVERGES AT TIME STEP NO").I(istep, 10)
                             .str());
      unit_write(r.unit, Line().X(7).A("DYNAMIC DISPLACEMENT OF NODE").I(n, 8).A(" DIRECTION")
                             .I(k + 1, 2).A(" :").E(u, 12, 4).A(", WATER DEPTH").F(depth, 10, 2)
                             .str());
      return false;
    }
  }
  return true;
}

// What a run that failed in its steps can do about it, by its force model.
void linear_divergence_remedy(const LinearRun& r) {
  if (r.model == 3) {
    unit_write(r.unit,
               "       WITH LOAD ITERATION (HYDRODYNAMIC FORCE MODEL 3): USE A SMALLER TIME STEP");
    return;
  }
  unit_write(r.unit,
             Line()
                 .X(7)
                 .A("HYDRODYNAMIC FORCE MODEL")
                 .I(r.model, 2)
                 .A(" TAKES THE DRAG FROM THE STRUCTURE VELOCITY OF THE STEP BEFORE:")
                 .str());
  unit_write(r.unit,
             "       USE THE LOAD ITERATION (HYDRODYNAMIC FORCE MODEL 3) OR A SMALLER TIME STEP");
}

bool linear_time_loop(LinearRun& r) {
  const int total = r.NSTEP - r.first + 1;
  const int interval = std::max(1, total / 10);
  const auto due = [](int step, int every) { return every > 0 && step % every == 0; };
  for (int istep = r.first; istep <= r.NSTEP; ++istep) {
    r.label = 2000 + istep;
    r.T = istep * r.DT;
    const bool forces = due(istep, r.L.IFORC) || due(istep, r.L.ICURV);
    const bool visual = r.vis_code >= 1 && r.T >= r.V.TSTART && r.T <= r.V.TEND &&
                        (istep - 1) % std::max(r.V.NVSTEP, 1) == 0;
    const bool envelope = r.T >= r.env_start && r.T <= r.env_end;
    // The sample of the irregular sea that the step reads.
    r.set(49, istep);
    r.set(46, static_cast<int>(std::ceil(istep / r.R)) + r.k0 - 1);
    if (!linear_step_motions(r, istep)) return false;
    if (!linear_solve_step(r, istep)) return false;
    if (!linear_response_bounded(r, istep)) return false;
    if (!linear_store_step(r, istep, forces, envelope, visual)) return false;
    linear_progress(r, istep, interval);
  }
  return true;
}

// ---------------------------------------------------------------------------
// End of the run.

// How the end-of-run outputs ended.
enum class LinearEnd { kDone, kFailed, kFileFailed, kResultsFailed };

// The transformation and the end-of-run outputs: after the loop and, with
// a status of its own, after a failed step. `st` receives the failing
// status.
LinearEnd linear_transform_results(LinearRun& r, int& st) {
  st = 0;
  const long long need = r.L.LTSARR * r.ws;
  const int free = DMSFRE(r.IWA);
  if (need > free) {
    unit_write(r.unit, "       WORK ARRAY IWA IS TOO SMALL FOR THIS ANALYSIS");
    st = -1;
    return LinearEnd::kFailed;
  }
  const long long words = std::min<long long>(std::max(r.L.LTSARR, 1LL), free / r.ws);
  int pos = 0;
  DEFAL1(r.IWA, 168, static_cast<int>(words), r.ws, pos, r.label, st);
  if (st != 0) return LinearEnd::kFailed;
  ArrayViews v = r.views();
  TRANTS(r.ifndyn, r.KEYDYN, r.MPFDYN, r.L.NNODD, r.L.NSTEPD, r.L.NELF, r.L.NSTEPF, r.L.NELC,
         r.L.NSTEPC, r.NDOF, r.NFVAL, r.NCVAL, r.run_code, r.L.IDISP > 0 ? 1 : 0,
         r.L.IFORC > 0 ? 1 : 0, r.L.ICURV > 0 ? 1 : 0, v.reals(161), v.reals(165), v.reals(167),
         v.reals(168), static_cast<int>(words), r.unit, st);
  if (st != 0) return LinearEnd::kFailed;
  DMSREL(r.IWA, 168, r.label, st);
  if (st != 0) return LinearEnd::kFileFailed;
  // The envelopes follow the last time-series array.
  int next = r.L.NNODD + r.L.NSTEPD + r.L.NELF + r.L.NSTEPF + r.L.NELC + r.L.NSTEPC +
             r.stored_extra;
  v = r.views();
  ENTOFI(r.IWA, r.KEYDYN, r.MPFDYN, r.IANAL, r.nnod, r.nel, r.NDOF, next, r.env_switches[0],
         r.env_switches[1], r.env_switches[2],
         {r.env_prints[0], r.env_prints[1], r.env_prints[2]}, r.env_level, 0, 0, r.istat, 0,
         vessel_motion_records(r.IMOTD, r.key(53)), 0, v.ints(133), v.reals(134), v.reals(135),
         v.dbls(136),
         v.dbls(137), r.unit, st);
  // A warning (an output that found no unit names) leaves the results.
  if (st > 0) st = 0;
  if (st != 0) return LinearEnd::kResultsFailed;
  put_stroke_array(r.IWA, r.KEYDYN, r.MPFDYN, r.L, r.stroke_steps, r.unit, st);
  if (st != 0) return LinearEnd::kFileFailed;
  if (r.IANAL == 3) keep_irregular_reading_position(r.irr, v.ints(132));
  PUTIAR(r.KEYDYN, r.MPFDYN, v.ints(132), 1, kLinearControlWords, r.unit, st);
  if (st == 0) {
    PUTRAR(r.KEYDYN, r.MPFDYN, std::span<const float>(r.head.data(), kLinRunRecordWords), 13,
           kLinRunRecordWords, r.ws, r.unit, st);
  }
  if (st == 0) PUTKAR(r.ifndyn, r.KEYDYN, r.IDLIST, r.MPFDYN, 3, st);
  return st == 0 ? LinearEnd::kDone : LinearEnd::kFileFailed;
}

bool linear_normal_end(LinearRun& r) {
  r.label = 8000;
  r.head[10] = static_cast<float>(r.T);
  unit_write(r.terminal, "Transforming time series on file ifndyn");
  FLUSTD();
  int st = 0;
  switch (linear_transform_results(r, st)) {
    case LinearEnd::kDone:
      return true;
    case LinearEnd::kFailed:
      return r.fail(st);
    case LinearEnd::kFileFailed:
      return r.fail_file(st);
    case LinearEnd::kResultsFailed: {
      r.fail(st);
      int ignored = 0;
      PRIIAR("KEYDYN", 10, r.KEYDYN, r.unit, ignored);
      PRIIVA("MAXDYN", r.maxdyn, r.unit, ignored);
      return false;
    }
  }
  return false;
}

// The end block of every run that did not fail in its loop: the node list
// of the interface run, the dump and the restart note.
bool linear_end_block(LinearRun& r) {
  r.label = 8000;
  int st = 0;
  if (r.interface_run()) {
    if (!linear_define(r, 108, r.nnod, r.wi)) return false;
    const ArrayViews v = r.views();
    VESNOD(r.nnod, v.ints(379), v.ints(108), st);
  }
  if (DMSINF(r.IWA, 196, 1) > 0) DMSREL(r.IWA, 196, r.label, st);
  DADUMP(r.IWA, r.dump, -r.NSTEP, 0, r.unit, st);
  // The dump names its model and run, which a restart checks.
  if (st == 0) st = stamp_dynamic_dump(r.IDLIST);
  if (st != 0) return r.fail_file(st);
  unit_write(r.unit, "");
  unit_write(
      r.unit,
      Line().X(3).A(" YOU MAY RESTART THIS RUN STARTING WITH TIME STEP ").I(r.NSTEP + 1, 10).str());
  unit_write(r.unit,
             Line().A(" AT TIME ").E(static_cast<float>((r.NSTEP + 1) * r.DT), 10, 4).str());
  return true;
}

// Makes the run one of DONE steps: the stored-step counts and the layout
// of the dynamic result file, the stroke samples and the control words
// become those of a run planned that long, so that the transformation and
// the statistics read only the steps that were stored.
void linear_shorten_run(LinearRun& r, int done) {
  const ArrayViews v = r.views();
  r.L.NSTEPS = r.stroke_steps;
  shorten_storage_layout(r.MPFDYN, done, r.key(60), v.reals(196), r.L, r.counters[2],
                         r.counters[3]);
  r.stroke_steps = r.L.NSTEPS;
  r.NSTEP = done;
  const std::span<std::int32_t> ipdyn = v.ints(132);
  if (ipdyn.size() >= 10) {
    ipdyn[1] = r.L.NSTEPD, ipdyn[4] = r.L.NSTEPF, ipdyn[7] = r.L.NSTEPC;
    ipdyn[9] = done;
  }
  const std::span<std::int32_t> ipareg = v.ints(133);
  if (r.IANAL == 2 && ipareg.size() >= 3) ipareg[2] = done;
}

// After a failed step: the steps done are still transformed and the file
// closed, with a status of its own.
void linear_failed_step(LinearRun& r, int istep_label) {
  unit_write(r.unit, Line().X(7).A("ERROR DURING TIME STEP NO").I(istep_label - 2000, 10).str());
  linear_divergence_remedy(r);
  // Only the steps before the failed one are stored.
  linear_shorten_run(r, istep_label - 2000 - 1);
  int st = 0;
  const LinearEnd end = linear_transform_results(r, st);
  if (end == LinearEnd::kDone) return;
  int report = st < 0 ? st : -1;
  ERRRTN("LINDYN", istep_label, r.unit, report);
  if (end == LinearEnd::kFileFailed) unit_write(r.unit, "       ERROR IN FILE HANDLING");
}

}  // namespace

void LINDYN(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYIRR,
            std::span<std::string> IDLIRR, std::span<std::int32_t> MPFIRR,
            std::span<std::int32_t> KEYDYN, std::span<std::string> IDLIST,
            std::span<std::int32_t> MPFDYN, int maxdyn, int IANAL, int ITDMET, int IRUNCO, int unit,
            int& IERR) {
  IERR = 0;
  if (ITDMET != 1) return;
  LinearRun r;
  r.IWA = IWA, r.KEYIRR = KEYIRR, r.IDLIRR = IDLIRR, r.MPFIRR = MPFIRR, r.KEYDYN = KEYDYN;
  r.IDLIST = IDLIST, r.MPFDYN = MPFDYN, r.maxdyn = maxdyn, r.IANAL = IANAL;
  r.signed_code = IRUNCO, r.run_code = std::abs(IRUNCO), r.unit = unit;
  r.wi = INSPAR(5), r.ws = INSPAR(6), r.wd = INSPAR(7), r.terminal = INSPAR(19);
  r.ifnirr = INSPAR(23), r.ifndyn = INSPAR(24), r.dump = INSPAR(34);
  DMSCLR(IWA);

  const bool set_up = linear_model_checks(r) && linear_open_result_file(r) &&
                      (linear_read_input(r), true) && linear_first_setup(r);
  bool ready = false;
  if (set_up) {
    if (r.restart()) {
      ready = linear_restart(r);
    } else {
      ready = linear_define_arrays(r) && linear_storage_setup(r) && linear_wave_setup(r) &&
              linear_initial_state(r);
      if (ready && r.interface_run()) {
        linear_end_block(r);
        IERR = r.ierr;
        return;
      }
      ready = ready && linear_visual_setup(r);
    }
  }
  if (ready && linear_before_loop(r)) {
    if (!linear_time_loop(r)) {
      linear_failed_step(r, r.label);
    } else if (linear_normal_end(r)) {
      linear_end_block(r);
    }
  }
  IERR = r.ierr;
}

}  // namespace tendra
