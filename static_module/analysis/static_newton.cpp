#include "static_module/analysis/static_newton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/coupled/fe_coupling.h"
#include "coupling/hla_exchange.h"
#include "coupling/hla_library.h"
#include "coupling/hla_setup.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "database/array_views.h"
#include "environment/current/current_evaluation.h"
#include "environment/current/current_model.h"
#include "environment/current/current_setup.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "fem/boundary_changes.h"
#include "fem/contact_check.h"
#include "fem/contact_tables.h"
#include "fem/flow_variation.h"
#include "seafloor/contact_records.h"
#include "fem/nodal_loads.h"
#include "fem/soil_contact_tables.h"
#include "fem/system_matrices.h"
#include "fem/material_memory.h"
#include "fem/system_formation.h"
#include "fem/update.h"
#include "fem/winching.h"
#include "linalg/solver_dispatch.h"
#include "linalg/sparse_dispatch.h"
#include "static_module/analysis/catenary_start.h"
#include "static_module/analysis/fem_work_arrays.h"
#include "static_module/analysis/load_group_records.h"
#include "static_module/analysis/load_steps.h"
#include "static_module/analysis/parameter_variation.h"
#include "static_module/analysis/pending_fem_statics.h"
#include "static_module/analysis/static_line_loads.h"
#include "static_module/analysis/static_memory.h"
#include "static_module/analysis/static_step_prints.h"
#include "static_module/output/moskel_result_file.h"
#include "static_module/output/result_blocks.h"
#include "static_module/output/static_config_file.h"
#include "static_module/output/static_results_print.h"
#include "static_module/static_input.h"

namespace tendra {

namespace {

// Static data groups read here.
constexpr int kNodalLoadGroup = 5, kVariationGroup = 12, kOffsetGroup = 13,
              kCurrentIncrementGroup = 14, kForceIncrementGroup = 15,
              kVisualisationGroup = 20;

// Words of the assembly control block (formation control of DYFORM).
constexpr int kCbMode = 1, kCbReference = 2, kCbStiffness = 3, kCbForces = 4,
              kCbPrescribed = 5, kCbHydro = 6, kCbGravity = 7, kCbIteration = 9,
              kCbHysteresis = 17, kCbFriction = 41, kCbSprings = 44, kCbBodyForces = 50,
              kCbTouchdown = 56;

// Load-type codes of the step parameters.
constexpr int kVolu = 1, kDisp = 2, kSfor = 3, kCurr = 4, kTens = 5, kRoll = 6, kIstr = 7,
              kFloa = 8, kPipe = 15, kWinc = 16;

// Words of the seafloor record (RKEY) and of a segment's real record.
constexpr int kRkeyKv = 4, kRkeyZbot = 7, kSegWeight = 22, kSegBuoyancy = 23;

// The initial axial forces of a stressfree start stiffen its bars against
// sideways moves (a slack bar has none) but act on no node: a tangent that
// holds them in full converges only linearly, the slower the larger they
// are against the line's tension (a light wire under a kilonewton, stiffened
// by a hundred, gained a part in a hundred an iteration and missed its
// accuracy in most steps of the group). Far from the equilibrium they keep
// a line that hangs slack from folding; once the relative norm change of
// the iterations has fallen below kFadeFrom, each iteration keeps
// kStiffeningFade of the last one's, down to a floor that still keeps a
// slack bar's sideways pivot a thousand times above the solver's
// singularity test.
constexpr double kFadeFrom = 0.3, kStiffeningFade = 0.1, kStiffeningFloor = 1.0e-6;
// A converged state is folded when a bar of a line without bending stiffness
// hangs in compression beyond this many weights of its own element.
constexpr double kFoldedWeights = 3.0;
// The subdivisions a folded step is run again in, one after the other.
constexpr int kRetrySubsteps[] = {2, 4, 8};
// The last step of a run that misses its accuracy is accepted, with the
// warning, when its relative norm change has stayed within this factor of
// the accuracy over the last iterations (kStallIterations of them) and its
// state is sound: the norm has stopped falling at the floor that the
// round-off of the forces allows (single-precision body forces stall it at
// 10 to 50 times the default accuracy).
// A norm that still moves one way, each change at least kCrawlRatio of the
// one before, has not stalled: the touchdown point of a line of short
// elements recedes a few nodes an iteration, and the norm summed over
// thousands of nodes changes by a part in ten thousand an iteration while
// the state is a per cent off its equilibrium.
constexpr double kStallFactor = 100.0, kCrawlRatio = 0.5;
constexpr int kStallIterations = 3;

// The arrays of the analysis as spans, fetched afresh after every change of
// the equation system.
struct AnalysisArrays {
  std::span<std::int32_t> KEYPAR, MPAR, MNPC, MPMNPC, MSC, MADOF, MCEQ, MPMCEQ, MEQN, MSOL;
  std::span<std::int32_t> IASEDA, IPSTFD, IASNC, INOCOM, ICONB, ICONF2, IASKEW, ISTHOR;
  std::span<std::int32_t> INODST, NODPRE, NODRIC, IROSKW, ISKREF, MNPEX, IWINCH;
  std::span<float> RASEDA, RKEY, DREF, RNOCOM;
  std::span<double> COEFF, RAELDA, DISTOT, COODEF, COOREF, ELRES, SYSTIF, SYLOAD, SYLINC;
  std::span<double> CURNOD, CURFOR, RINT, RVOL, TSKEW, AXFINI, RCUINF, FLXROT, DISLAS, TRACON;
  std::span<double> RQAVO, RESIDU, DISREF, DISINC, STDACO, CRSDAT, COOBND, TROSKW, TSKREF;
  std::span<double> VESCOS, ECCDEP, RWINCH, DRAG, CONTACT, RSPRIN;
  std::span<std::int32_t> ISPRIN, GRIDDEP, GRIDHEAD, IPPOFL, IPOFLO, IBCOEL;
  std::span<float> GRIDFRAME, RPOFLO;
  std::span<std::int32_t> HYDINDEX;  // per element: 0, start of its block in HYDCOEF
  std::span<double> HYDCOEF;         // ten drag and added-mass coefficients per element
};

bool fetch_newton_arrays(std::span<std::int32_t> IWA, AnalysisArrays& a, int& failed) {
  ArrayViews v(IWA);
  a.KEYPAR = v.required_ints(15), a.MPAR = v.required_ints(16), a.MNPC = v.required_ints(17);
  a.MPMNPC = v.required_ints(18), a.MSC = v.required_ints(19), a.MADOF = v.required_ints(20);
  a.MCEQ = v.required_ints(21), a.COEFF = v.required_dbls(22), a.MPMCEQ = v.required_ints(23);
  a.MEQN = v.required_ints(24), a.IASEDA = v.required_ints(26), a.RASEDA = v.required_reals(27);
  a.IPPOFL = v.ints(83), a.IPOFLO = v.ints(84), a.RPOFLO = v.reals(85);
  a.IPSTFD = v.required_ints(29), a.RAELDA = v.required_dbls(30), a.IASNC = v.required_ints(31);
  a.INOCOM = v.required_ints(33), a.DISTOT = v.required_dbls(39), a.COODEF = v.required_dbls(40);
  a.ELRES = v.required_dbls(41), a.SYLOAD = v.required_dbls(44), a.SYLINC = v.required_dbls(45);
  a.RKEY = v.required_reals(60), a.CURFOR = v.required_dbls(62), a.CURNOD = v.required_dbls(61);
  a.RINT = v.required_dbls(63), a.RVOL = v.required_dbls(64), a.COOREF = v.required_dbls(65);
  a.TSKEW = v.required_dbls(71), a.IASKEW = v.required_ints(72), a.AXFINI = v.required_dbls(73);
  a.RCUINF = v.required_dbls(74), a.FLXROT = v.required_dbls(75), a.ISTHOR = v.required_ints(79);
  a.DREF = v.required_reals(80), a.DISLAS = v.required_dbls(81), a.TRACON = v.required_dbls(86);
  a.RQAVO = v.required_dbls(333), a.MNPEX = v.required_ints(343), a.RESIDU = v.required_dbls(360);
  a.DISREF = v.required_dbls(361), a.DISINC = v.required_dbls(38), a.INODST = v.required_ints(379);
  a.COOBND = v.required_dbls(383), a.NODPRE = v.required_ints(380), a.IROSKW = v.required_ints(354);
  a.TROSKW = v.required_dbls(355), a.VESCOS = v.required_dbls(357), a.ISKREF = v.required_ints(358);
  a.TSKREF = v.required_dbls(359), a.ECCDEP = v.required_dbls(384), a.CRSDAT = v.required_dbls(374);
  if (!v.ok()) {
    failed = v.failed_array();
    return false;
  }
  // Arrays that a model may lack.
  a.NODRIC = v.ints(382), a.ICONB = v.ints(35);
  a.ICONF2 = v.ints(36), a.STDACO = v.dbls(37);
  a.RNOCOM = v.reals(34);
  a.HYDINDEX = v.ints(390), a.HYDCOEF = v.dbls(392);
  a.IWINCH = v.ints(310), a.RWINCH = v.dbls(311);
  a.DRAG = v.dbls(371), a.CONTACT = v.dbls(370);
  a.ISPRIN = v.ints(317), a.RSPRIN = v.dbls(318);
  a.IBCOEL = v.ints(70);
  // The 3-D seafloor grid: depths, real and integer headers.
  a.GRIDDEP = v.ints(337), a.GRIDHEAD = v.ints(335);
  a.GRIDFRAME = v.reals(336);
  // The equation system's profile and matrix exist once it is set up.
  a.MSOL = v.ints(25), a.SYSTIF = v.dbls(43);
  return true;
}

// Terminal line of one finished load step.
void print_step_progress(int screen, int s, int ntot, int group, int iterations, double norm,
                         bool converged) {
  Line ln;
  ln.A(" Load step").I(s, 6).A(" of").I(ntot, 6).A("  group").I(group, 3).A("  iterations")
      .I(iterations, 4).A("  norm").PE(norm, 10, 3);
  if (!converged) ln.A("  NOT CONVERGED");
  unit_write(screen, ln.str());
  unit_flush(screen);
}

// The state that the steps of one analysis share: the run's arguments, the
// system parameters, the views of its arrays, the load steps' bookkeeping
// and the step and iteration being solved.
struct NewtonRun {
  // The run's arguments (the load-group data as the run's own copy).
  std::span<std::int32_t> IWA, IADR;
  int ICMETH = 0, NSTVAR = 0, IOFPOS = 0, ICUVAR = 0, MAXIPV = 0;
  float RACUPV = 0.0F;
  int IBOFRI = 0, IMMEM = 0, NBOUVA = 0, ILSPRI = 0;
  std::span<std::int32_t> KEY, MPFSTA;
  std::vector<std::int32_t> ilgctl;
  std::vector<float> rlgctl;
  std::span<const std::int32_t> ILGCTL;
  std::span<const float> RLGCTL;
  int IPRFEM = 0, IRUNTY = 0, IPRFOR = 0, IPRNRM = 0, IKURV = 0, ICONF = 0, LUNPRI = 0;
  std::vector<std::string> names;  // identification of the static results file's key
  std::string idsys;               // the line system's identifier
  std::vector<std::string> vessel_ids;  // the support vessels' identifiers, vessel k at k - 1

  // Run constants: screen unit, solver pivot tolerance, norm floor.
  int screen = 0;
  double eps = 0.0, tiny = 0.0;

  // System parameters and the views of the arrays.
  std::span<std::int32_t> KEYPAR, MPAR, intinp, idgint;
  int NNOD = 0, NDOF = 0, nres = 0, nredat = 0, icurin = 0, nskew = 0;
  AnalysisArrays a;
  int missing = 0;  // the array that a fetch found missing

  // Steps of the run: load steps, all steps, load groups; first step.
  int nsteps = 0, nvx = 0, ntot = 0, nlg = 0, first = 0;
  // Specified nodal loads: those of the static condition group, all (with
  // the kill-and-choke loads), and whether their increments are varied.
  int nspec = 0, nloads = 0;
  bool force_variation = false;
  // Whether a specified load acts on a rotation (a nodal moment), and
  // whether the pivots it leaves unjudged have been noted on the print file.
  bool nodal_moments = false, moment_pivots_noted = false;
  int friction = 0, springs = 0, memory = 0;  // the run's friction, spring, memory modes
  bool side_file = false;  // the side file for the outside cross-section program is open
  bool current_varied = false;

  // Load steps: the step's parameters, the unloading flags and the work
  // vectors of the formation and the solver.
  LoadStepParameters step;
  std::span<std::int32_t> ipmuve;
  std::vector<std::int32_t> ctl = formation_record();
  std::vector<double> sinc, rwork;
  std::vector<std::int32_t> ihflag;
  std::vector<double> sta, stb, coefs, cst, saved;
  std::vector<std::int32_t> ipair;
  // The element coefficient table the formation reads: the model's own, or
  // zeros for a model without one.
  std::span<const std::int32_t> hyd_index;
  std::span<const double> hyd_coefficients;
  int unloading = 0;
  int first_fem = 0;  // the first finite-element step of a run from the stressfree start
  // From a catenary start the first formation takes the bars' geometric
  // stiffness from the catenary forces (one per element, empty otherwise).
  std::vector<double> start_forces;
  // The initial axial forces of a stressfree start as an iteration's
  // formation takes them, faded from the step's: the iterations they have
  // faded over, and whether a faded tangent lost its positive pivots.
  std::vector<double> faded_forces;
  int fade = 0;
  bool fade_blocked = false;
  // A catenary start laid into the seabed whose ends the load groups leave
  // where the start put them: the seabed level of the model, and how deep
  // below the springs' carrying depth the start lies (0: not buried).
  float seabed = 0.0F;
  double burial = 0.0;
  // The first load group closes the catenary start's end gaps, which no
  // load group of the input applies.
  bool start_end_moves = false;

  // The step and iteration being solved, and their norms.
  int s = 0, k = 0, group = 0;
  bool closing = false;  // the closing pass after the last step
  // The visualisation storage: asked for by its data group; joined once set up.
  bool visual = false, visual_joined = false;
  // The states at the start of the iterations of the step (slot k - 1 for
  // iteration k) that a failing step exports; kept only while joined, and
  // reused from step to step.
  std::vector<std::vector<std::vector<double>>> history;
  int history_used = 0;
  int nvol = 0, npres = 0, ncur = 0;
  double prev = 0.0, norm = 0.0;
  // The change of the norm below which a step has converged whatever its
  // relative change: displacements of 1e-10 of the model's size at every
  // node, far above the round-off of a step in which nothing moves.
  double norm_floor = 0.0;
  bool converged = true;
  int not_converged = 0, last_dump = 0;
  // Iterations in a row, up to the step's last, whose relative norm change
  // lay within kStallFactor of the accuracy.
  int near_accuracy = 0;
  // The norm's changes over the last iterations of the step, each at least
  // kCrawlRatio of the one before and of the same sign (crawl of them).
  double last_delta = 0.0;
  int crawl = 0;

  // The check of a converged step: the negative pivots of its last
  // factorisation, and the state at its start that a step run again in
  // substeps goes back to.
  int negative_pivots = 0;
  struct StepStart {
    std::vector<double> DISTOT, COODEF, TSKEW, FLXROT, CONTACT, SOISTA, RESIDU, COOBND, TSKREF;
    std::vector<double> RWINCH;
    std::vector<std::int32_t> ISTHOR;
    std::vector<float> DREF;
    int unloading = 0, not_converged = 0, first_fem = 0;
    double prev = 0.0;
  } start;

  // The search along the Newton step of an iteration: the right-hand side
  // it was solved for, the step, and the state it started from; whether the
  // system of the next iteration is formed already (at the searched state).
  struct StepSearch {
    std::vector<double> rhs, step, DISTOT, COODEF, ECCDEP, TSKEW, RSPRIN, COEFF;
    std::vector<bool> below;  // the nodes below the seafloor level at the start
    bool formed = false;
    int overshoots = 0;
  } search;

  int ierr = 0;                // status of the last call
  int label = 0, status = 0;  // of the failure that ends the run

  int key(int w) const { return KEYPAR[static_cast<std::size_t>(w - 1)]; }
  // Records the failure that ends the run; false, for the driver to stop.
  bool fail(int at, int code) {
    label = at, status = code;
    return false;
  }
  // The line naming the step and iteration of a failure.
  void step_error_line() const {
    unit_write(LUNPRI, Line().A("*** Error detected at incremental step no ").I(s, 5)
                           .A(", iteration no ").I(k, 5).A(" ***").str());
  }
  // A failure in the steps, after its step line.
  bool step_failed() {
    step_error_line();
    return fail(7000, -1);
  }
};

// ---------------------------------------------------------------------------
// Array services shared by the steps.

template <class T>
void keep_copy(std::vector<T>& copy, std::span<const T> from) {
  copy.assign(from.begin(), from.end());
}
template <class T>
void put_back(std::span<T> to, const std::vector<T>& copy) {
  std::copy_n(copy.begin(), std::min(copy.size(), to.size()), to.begin());
}

// Releases array n when it has storage (a restored work array may hold the
// arrays that the run books for itself). A release moves the arrays behind
// it: the input views and the address table follow.
bool release_in_core(NewtonRun& r, int n) {
  if (DMSINF(r.IWA, n, 3) <= 0) return true;
  DMSREL(r.IWA, n, 7200, r.ierr);
  if (r.ierr == 0) CORADA(r.IWA, r.IADR, 399, r.LUNPRI, r.ierr);
  ArrayViews v(r.IWA);
  r.KEYPAR = v.required_ints(15), r.MPAR = v.required_ints(16), r.intinp = v.required_ints(11);
  r.idgint = v.required_ints(13);
  return r.ierr == 0 && v.ok();
}

// A new profile of the equation system (arrays 25, 43, 323) for the present
// boundaries and contacts. The releases move the arrays behind them: every
// view is fetched again. Status of the set-up, -1 when an array is missing.
int set_up_equations(NewtonRun& r) {
  for (int n : {323, 43, 25}) {
    if (!release_in_core(r, n)) return -1;
  }
  AnalysisArrays& a = r.a;
  if (!fetch_newton_arrays(r.IWA, a, r.missing)) return -1;
  int st = 0;
  std::array<std::int32_t, 3> places{};
  ADMPRASS(1, a.KEYPAR, r.IWA, a.MNPC, a.MPMNPC, a.MADOF, a.MPAR, a.MCEQ, a.MPMCEQ, a.MEQN,
           a.MNPEX, a.MSC, places, r.LUNPRI, st);
  r.IADR[24] = places[0], r.IADR[42] = places[1], r.IADR[322] = places[2];
  if (st != 0) return st;
  if (!fetch_newton_arrays(r.IWA, a, r.missing) || a.MSOL.empty() || a.SYSTIF.empty()) return -1;
  return 0;
}

// The views after the equation system was set up anew by a boundary change
// or a winch run.
int refetch_after_boundary_change(NewtonRun& r) {
  CORADA(r.IWA, r.IADR, 399, r.LUNPRI, r.ierr);
  if (r.ierr != 0 || !fetch_newton_arrays(r.IWA, r.a, r.missing) || r.a.MSOL.empty() ||
      r.a.SYSTIF.empty()) {
    return -1;
  }
  ArrayViews v(r.IWA);
  r.KEYPAR = v.required_ints(15), r.MPAR = v.required_ints(16), r.intinp = v.required_ints(11);
  r.idgint = v.required_ints(13);
  r.ipmuve = v.required_ints(351);
  return v.ok() ? 0 : -1;
}

// ---------------------------------------------------------------------------
// Set-up of the run.

// The load-group block must hold at least its header.
bool has_load_groups(const NewtonRun& r) {
  if (r.ILGCTL.size() >= static_cast<std::size_t>(kLoadBlockHeader)) return true;
  unit_write(r.LUNPRI, " *** NONSTA: no load groups are given for the analysis");
  return false;
}

// The system parameters, and the steps of the run: the load steps, the
// variation steps (those of a restart beyond the load steps included).
bool read_system_parameters(NewtonRun& r) {
  ArrayViews v(r.IWA);
  r.KEYPAR = v.required_ints(15), r.MPAR = v.required_ints(16);
  r.intinp = v.required_ints(11), r.idgint = v.required_ints(13);
  if (!v.ok()) return r.fail(7200, -11);
  r.NNOD = r.MPAR[0], r.NDOF = r.MPAR[2];
  r.nres = r.key(69), r.nredat = r.key(6);
  r.icurin = r.key(36), r.nskew = r.key(41);
  r.nsteps = load_group_steps(r.ILGCTL);
  r.nvx = r.NSTVAR;
  if (r.key(47) > r.nsteps) r.nvx += r.key(47) - r.nsteps;
  r.ntot = r.nsteps + r.nvx;
  return true;
}

// A current varied from a separate current-model file, and an illegal
// current indicator, are refused.
bool check_current_input(NewtonRun& r) {
  if (r.key(17) == 1 && r.ICUVAR == 1) {
    for (const char* l : {"*** ERROR  ***", "Parameter variation can not be performed unless ",
                          "the current is specified on the KAVRIN input file.",
                          "The current can NOT be specified on a separate",
                          "SELVIK file when it is to be varied during a", "parameter variation.",
                          "Please edit the input for KAVRIN and rerun."}) {
      unit_write(r.LUNPRI, l);
    }
    return r.fail(7240, -19);
  }
  if (r.icurin < 0) {
    unit_write(r.LUNPRI, "*** ILLEGAL CURRENT INDICATOR ENCOUNTERED IN  N O N S T A  ***");
    unit_write(r.LUNPRI, Line().A("ICURIN = ").I(r.icurin, 5).str());
    return r.fail(7200, -11);
  }
  return true;
}

// The work arrays of the analysis (those of a restored work array booked
// anew), the transient arrays 90 to 92, and the offset increment of the
// variation steps.
bool book_work_arrays(NewtonRun& r) {
  int& ierr = r.ierr;
  if (r.IRUNTY == 1) {
    ALLFEM(r.IWA, r.LUNPRI, ierr);
    if (ierr != 0) return r.fail(7200, -11);
    int p = 0;
    DEFAL1(r.IWA, 351, kLoadTypes, 1, p, 7200, ierr);
    if (ierr != 0) return r.fail(7200, -11);
    DEFAL1(r.IWA, 352, 12 * std::max(r.key(71), 1), 2, p, 7200, ierr);
    if (ierr != 0) return r.fail(7200, -11);
    clear_words(r.IWA, 2 * (p - 1) + 1, 24 * std::max(r.key(71), 1));
  } else {
    // The boundary-change tables are built again below.
    if (!release_in_core(r, 385) || !release_in_core(r, 386)) return r.fail(7200, -11);
  }
  CORADA(r.IWA, r.IADR, 399, r.LUNPRI, ierr);
  if (ierr != 0) return r.fail(7200, -11);
  int p = 0;
  for (int n : {90, 91, 92}) {
    if (!release_in_core(r, n)) return r.fail(7200, -11);
  }
  DEFAL1(r.IWA, 90, 200, 2, p, 7200, ierr);
  if (ierr == 0) DEFAL1(r.IWA, 91, 30, 1, p, 7200, ierr);
  if (ierr == 0) clear_words(r.IWA, p, 30);
  if (ierr == 0) DEFAL1(r.IWA, 92, 32, 1, p, 7200, ierr);
  if (ierr == 0) clear_words(r.IWA, p, 32);
  if (ierr != 0) return r.fail(7200, -11);
  // The offset increment of the variation steps (reference and axis;
  // translation and rotation), kept beside the run: the input arrays may
  // move with the releases below.
  ArrayViews v(r.IWA);
  const auto idgrea = v.required_ints(14), vari = v.required_ints(91);
  const auto reainp = v.required_reals(12), varr = v.required_reals(92);
  if (!v.ok()) return r.fail(7200, -11);
  r.intinp = v.required_ints(11), r.idgint = v.required_ints(13);
  const int pi = r.idgint[kOffsetGroup - 1], pr = idgrea[kOffsetGroup - 1];
  if (r.IOFPOS == 1 && pi > 0 && pr > 0) {
    std::copy_n(r.intinp.begin() + (pi - 1), 2, vari.begin());
    std::copy_n(reainp.begin() + (pr - 1), 4, varr.begin());
  }
  return true;
}

bool fetch_analysis_arrays(NewtonRun& r) {
  if (fetch_newton_arrays(r.IWA, r.a, r.missing)) return true;
  report_array_not_in_core(r.LUNPRI, "NONSTA", r.missing);
  return r.fail(7200, -11);
}

// The start state of the analysis: element results and rotations cleared in
// an analysis run; unless restarting, the load vectors, reference and last
// displacements cleared, the element transformations of the start, and the
// skew systems of the nodes that follow vessels.
void clear_start_state(NewtonRun& r) {
  AnalysisArrays& a = r.a;
  if (r.IRUNTY == 1) {
    std::fill(a.ELRES.begin(), a.ELRES.end(), 0.0);
    std::fill(a.FLXROT.begin(), a.FLXROT.end(), 0.0);
    ArrayViews v(r.IWA);
    const auto rlcomp = v.required_reals(349);
    std::fill(rlcomp.begin(), rlcomp.end(), 0.0f);
  }
  if (r.IRUNTY == 2) return;
  for (auto* d : {&a.SYLOAD, &a.CURFOR, &a.RVOL, &a.RQAVO, &a.RESIDU, &a.DISREF, &a.DISLAS}) {
    std::fill(d->begin(), d->end(), 0.0);
  }
  // The initial axial forces of the stressfree start are released over
  // the first load group from the values they start with.
  std::fill(a.RCUINF.begin(), a.RCUINF.end(), 0.0);
  if (r.ICMETH == 5) {
    std::copy_n(a.AXFINI.begin(), std::min(a.AXFINI.size(), a.RCUINF.size()), a.RCUINF.begin());
  }
  for (int e = 0; e < r.nres; ++e) {
    for (int w = 0; w < 9; ++w) {
      a.TRACON[static_cast<std::size_t>(9 * e + w)] =
          a.RAELDA[static_cast<std::size_t>(r.nredat * e + 1 + w)];
    }
  }
  std::fill(a.ISTHOR.begin(), a.ISTHOR.end(), 0);
  std::fill(a.DREF.begin(), a.DREF.end(), 0.0f);
  ArrayViews v(r.IWA);
  for (int n : {348, 88, 89, 356}) {
    const auto d = v.required_dbls(n);
    std::fill(d.begin(), d.end(), 0.0);
  }
  const auto icucod = v.required_ints(87);
  std::fill(icucod.begin(), icucod.end(), 0);
  if (r.nskew > 0) {
    std::fill(a.TSKEW.begin(), a.TSKEW.end(), 0.0);
    SKWVES(r.NNOD, r.key(53), a.TSKEW, a.IASKEW, a.VESCOS, a.ISKREF, a.TSKREF, a.INODST);
  }
}

// Drag chains: one record per node component of type 16, from the
// component's chain and cable data at the reference position of the node it
// is attached to.
bool set_up_drag_chains(NewtonRun& r) {
  if (r.key(88) <= 0) return true;
  const AnalysisArrays& a = r.a;
  const int LUNPRI = r.LUNPRI;
  unit_write(LUNPRI, " Initializing drag chain elements");
  unit_write(LUNPRI, " --------------------------------");
  ArrayViews v(r.IWA);
  const auto rnocom = v.required_reals(34);
  const auto records = v.required_dbls(371);
  if (!v.ok()) return r.fail(7200, -11);
  int lrec = 0;
  DRCLEN(r.key(89), lrec);
  int chain = 0;
  for (int c = 1; c <= r.key(8); ++c) {
    const auto w = static_cast<std::size_t>(3 * (c - 1));
    if (a.INOCOM[w] != 16) continue;
    ++chain;
    const int e = a.INOCOM[w + 1], end = a.INOCOM[w + 2];
    const int node = a.MNPC[static_cast<std::size_t>(
        a.MPMNPC[static_cast<std::size_t>(e - 1)] - 1 + (end == 2 ? 1 : 0))];
    unit_write(LUNPRI, "");
    unit_write(LUNPRI, Line().A(" Drag chain element").I(chain, 6).str());
    unit_write(LUNPRI, Line().A(" Global element nr ").I(e, 6).str());
    unit_write(LUNPRI, Line().A(" End               ").I(end, 6).str());
    unit_write(LUNPRI, Line().A(" Global node nr    ").I(node, 6).str());
    const auto rn = [&](int k) {
      return static_cast<double>(rnocom[static_cast<std::size_t>(21 * (c - 1) + k - 1)]);
    };
    const auto rec0 = static_cast<std::size_t>(lrec) * static_cast<std::size_t>(chain - 1);
    if (lrec < 16 || rec0 + static_cast<std::size_t>(lrec) > records.size()) {
      // Also a chain of fewer than two points, which has no record length.
      DCEINI(node, std::array<double, 2>{0.0, 0.0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, r.key(89), {},
             LUNPRI, r.ierr);
      if (r.ierr == 0) {
        unit_write(LUNPRI, Line().A(" *** NONSTA: no record for drag chain").I(chain, 6).str());
      }
      return r.fail(7200, -11);
    }
    const std::array<double, 2> xy = {a.COOREF[static_cast<std::size_t>(3 * (node - 1))],
                                      a.COOREF[static_cast<std::size_t>(3 * (node - 1) + 1)]};
    DCEINI(node, xy, rn(1), rn(2), rn(4), rn(5), rn(3), 0, 0, 0, 0, r.key(89),
           records.subspan(rec0, static_cast<std::size_t>(lrec)), LUNPRI, r.ierr);
    if (r.ierr != 0) return r.fail(7200, -11);
  }
  return true;
}

// The working current profile starts as the input profile.
bool copy_current_profile(NewtonRun& r) {
  if (r.icurin < 1 || r.IRUNTY != 1) return true;
  ArrayViews v(r.IWA);
  const auto curvel = v.required_reals(55), cuvmod = v.required_reals(77);
  if (!v.ok() || cuvmod.size() < curvel.size()) return r.fail(2000, -17);
  std::copy(curvel.begin(), curvel.end(), cuvmod.begin());
  const auto curdir = v.required_reals(54), cudmod = v.required_reals(78);
  if (!v.ok() || cudmod.size() < curdir.size()) return r.fail(2100, -17);
  std::copy(curdir.begin(), curdir.end(), cudmod.begin());
  return true;
}

// The soil contact elements take their tables from the generated system; a
// model that lacks them is not analysed.
bool check_soil_tables(NewtonRun& r) {
  if (r.key(38) != 2) return true;
  SoilContactData soil;
  if (const int absent = soil_contact_tables(r.IWA, soil); absent != 0) {
    unit_write(r.LUNPRI, Line().A(" *** NONSTA: soil contact array").I(absent, 5)
                             .A(" is missing or too short").str());
    return r.fail(7200, -11);
  }
  return true;
}

// The side file for the outside cross-section program stays open to the end
// of the run; the tail closes it.
bool open_side_file(NewtonRun& r) {
  if (r.IPRFEM < 0 || (r.key(73) == 1 && r.key(60) > 0)) {
    open_moskel_file(r.LUNPRI, r.ierr);
    if (r.ierr != 0) return r.fail(7230, -18);
    r.side_file = true;
  }
  return true;
}

// Specified nodal loads: the components of the static condition group (line,
// segment, node, dof, local flag; magnitude) as constant loads, then the
// tension of every kill-and-choke line as a local axial load.
bool set_up_nodal_loads(NewtonRun& r) {
  int& ierr = r.ierr;
  const int ploads = r.idgint[kNodalLoadGroup - 1];
  r.nspec = ploads > 0 ? r.intinp[static_cast<std::size_t>(ploads - 1)] : 0;
  std::vector<std::int32_t> ikc;
  std::vector<float> rkc;
  if (r.key(68) > 0) {
    ArrayViews v(r.IWA);
    const auto iakcli = v.required_ints(319);
    const auto rakcli = v.required_reals(320);
    if (!v.ok() ||
        !kill_choke_entries(r.key(68), r.key(15), iakcli, rakcli, ikc, rkc, r.LUNPRI)) {
      return r.fail(7200, -11);
    }
  }
  const int nkc = static_cast<int>(ikc.size()) / kKillChokeWords;
  const int nspec = r.nspec, nloads = nspec + nkc;
  r.nodal_moments = false;
  for (int i = 0; i < nspec; ++i) {
    const int dof = r.intinp[static_cast<std::size_t>(ploads - 1 + 4 + 5 * i + 3)];
    if (dof >= 4 && dof <= 6) r.nodal_moments = true;
  }
  r.nloads = nloads;
  if (r.IRUNTY == 1 || nloads > 0) {
    int p372 = 0, p373 = 0;
    if (!release_in_core(r, 372) || !release_in_core(r, 373)) return r.fail(7200, -11);
    DEFAL1(r.IWA, 372, 8 * nloads + 8, 1, p372, 7200, ierr);
    if (ierr == 0) DEFAL1(r.IWA, 373, 5 * nloads + 5, 1, p373, 7200, ierr);
    if (ierr != 0) return r.fail(7200, -11);
    clear_words(r.IWA, p372, 8 * nloads + 8);
    clear_words(r.IWA, p373, 5 * nloads + 5);
    // A release moves the arrays behind the one released.
    if (!fetch_newton_arrays(r.IWA, r.a, r.missing)) return r.fail(7200, -11);
  }
  if (nloads > 0) {
    const AnalysisArrays& a = r.a;
    ArrayViews v(r.IWA);
    const auto reainp = v.required_reals(12);
    const auto idgrea = v.required_ints(14);
    const auto iload = v.required_ints(372);
    const auto rload = v.required_reals(373);
    const auto linfem = v.required_ints(51);
    if (!v.ok()) return r.fail(7200, -11);
    const int preal = idgrea[kNodalLoadGroup - 1];
    std::vector<std::int32_t> ispec;
    std::vector<float> rspec;
    for (int i = 0; i < nspec; ++i) {
      const auto w = static_cast<std::size_t>(ploads - 1 + 4 + 5 * i);
      ispec.insert(ispec.end(), {r.intinp[w], r.intinp[w + 1], r.intinp[w + 2], r.intinp[w + 3],
                                 r.intinp[w + 4], 1});
      rspec.insert(rspec.end(),
                   {0.0f, 0.0f, reainp[static_cast<std::size_t>(preal + i)], 0.0f, 0.0f});
    }
    ININLO(0, 0, nspec, nkc, 1.0, 0, {}, rspec, ikc, rkc, ispec, a.MNPC, a.MPMNPC, a.MADOF,
           a.MEQN, a.IASEDA, r.key(2), a.IASNC, a.KEYPAR, linfem, iload, rload, r.LUNPRI, ierr);
    if (ierr != 0) return r.fail(7200, -11);
  }
  r.force_variation = r.idgint[kForceIncrementGroup - 1] > 0;
  return true;
}

// The boundary-change tables of the load groups and of the variation.
bool set_up_boundary_changes(NewtonRun& r) {
  ArrayViews v(r.IWA);
  const auto linfem = v.required_ints(51), ints = v.required_ints(11), idgrea = v.required_ints(14);
  const auto reals = v.required_reals(12);
  if (!v.ok()) return r.fail(7200, -11);
  // The boundary changes of the variation follow the nine words and the
  // accuracy of the variation data: 11 integers and 5 reals each.
  std::span<const std::int32_t> ibvar;
  std::span<const float> rbvar;
  const int pi = v.required_ints(13)[kVariationGroup - 1], pr = idgrea[kVariationGroup - 1];
  const auto n = static_cast<std::size_t>(std::max(r.NBOUVA, 0));
  if (n > 0 && pi > 0 && pr > 0 && ints.size() >= static_cast<std::size_t>(pi + 8) + 11 * n &&
      reals.size() >= static_cast<std::size_t>(pr) + 5 * n) {
    ibvar = std::span<const std::int32_t>(ints).subspan(static_cast<std::size_t>(pi + 8), 11 * n);
    rbvar = std::span<const float>(reals).subspan(static_cast<std::size_t>(pr), 5 * n);
  }
  const AnalysisArrays& a = r.a;
  INIBOU(r.IWA, r.IADR, r.ILGCTL, r.RLGCTL, ibvar, rbvar, r.NBOUVA, a.KEYPAR, linfem, a.IASEDA,
         a.IASNC, a.MNPC, a.MPMNPC, r.LUNPRI, r.ierr);
  if (r.ierr != 0) return r.fail(7200, -11);
  return true;
}

// Temperature and internal pressure: the records of the load groups that
// apply them (array 362, 3 values per record, at most one per element with
// results, shortened to the records made; array 368, 5 records of 7).
bool set_up_temperature_pressure(NewtonRun& r) {
  if (load_type_group(r.ILGCTL, kLoadTemp) <= 0 && load_type_group(r.ILGCTL, kLoadPres) <= 0) {
    return true;
  }
  int& ierr = r.ierr;
  int p362 = 0, p368 = 0;
  if (!release_in_core(r, 362) || !release_in_core(r, 368)) return r.fail(7200, -11);
  DEFAL1(r.IWA, 368, kStaticFlowValues * kStaticFlowRecords, 1, p368, 7200, ierr);
  const int ntable = kStaticTemperatureValues * std::max(r.nres, 1);
  if (ierr == 0) DEFAL1(r.IWA, 362, ntable, 1, p362, 7200, ierr);
  if (ierr != 0) return r.fail(7200, -11);
  clear_words(r.IWA, p368, kStaticFlowValues * kStaticFlowRecords);
  clear_words(r.IWA, p362, ntable);
  if (!fetch_newton_arrays(r.IWA, r.a, r.missing)) return r.fail(7200, -11);
  const AnalysisArrays& a = r.a;
  ArrayViews v(r.IWA);
  const auto linfem = v.required_ints(51), imrl = v.required_ints(365);
  const auto ratemp = v.required_reals(362), rmrl = v.required_reals(366);
  const auto raflow = v.required_reals(368);
  if (!v.ok()) return r.fail(7200, -11);
  int ntemp = 0;
  init_temperature_pressure(r.ILGCTL, r.RLGCTL, a.KEYPAR, linfem, a.IASEDA, a.IASNC, a.RASEDA,
                            a.RAELDA, imrl, rmrl, ratemp, raflow, ntemp, r.LUNPRI, ierr);
  if (ierr != 0) return r.fail(7200, -11);
  DMSSHR(r.IWA, 362, kStaticTemperatureValues * std::max(ntemp, 1), 7200, ierr);
  if (ierr != 0) return r.fail(7200, -11);
  return true;
}

// Pipe-in-pipe pairs in the state of the load-group definition, winches
// with the group that runs them; the friction, spring and memory modes (a
// restart's from the dump); the visualisation storage needs the HLA
// library.
bool set_up_pipes_winches_and_modes(NewtonRun& r) {
  if (r.key(101) > 0) {
    ArrayViews v(r.IWA);
    set_pipe_in_pipe_state(r.ILGCTL, v.required_ints(387), r.key(101), 0);
  }
  if (r.key(55) > 0) {
    RSWINCH(r.ILGCTL, r.RLGCTL, load_type_group(r.ILGCTL, kWinc), r.key(55), r.a.RWINCH,
            r.LUNPRI, r.ierr);
    if (r.ierr != 0) return r.fail(7200, -11);
  }
  r.friction = r.IBOFRI, r.springs = r.ILSPRI, r.memory = r.IMMEM;
  if (r.IRUNTY == 2) r.friction = r.key(81), r.springs = r.key(82), r.memory = r.key(66);
  if (r.idgint[kVisualisationGroup - 1] > 0 && !HLA_LIB_ENABLED()) {
    const std::string text = "System Condition Storage to VIS-file requires HLA enabled";
    unit_write(r.screen, text);
    unit_write(r.LUNPRI, text);
    return r.fail(7802, -20);
  }
  r.visual = r.idgint[kVisualisationGroup - 1] > 0;
  return true;
}

// The time of export step s: the recording advances 0.1 per step.
constexpr double kVisualStep = 0.1;

// The visualisation export's set-up in the first step of the run.
bool set_up_visualisation(NewtonRun& r) {
  if (!r.visual || r.visual_joined || r.s != r.first) return true;
  // The line system's identifier names the recording's line-system object,
  // identifier 10 + k the body of support vessel k.
  std::vector<std::string> ids(10 + r.vessel_ids.size(), std::string(6, ' '));
  ids[0] = r.idsys;
  ids[1] = r.names[0];
  std::copy(r.vessel_ids.begin(), r.vessel_ids.end(), ids.begin() + 10);
  // The coupled bodies' bodies are named by the floater models' names.
  std::vector<std::string> floaters(static_cast<std::size_t>(std::max(r.key(71), 0)),
                                    std::string(8, ' '));
  for (std::size_t k = 0; k < floaters.size(); ++k) {
    int status = 0;
    NSPGET(static_cast<int>(k + 1), floaters[k], 1, status);
    if (status != 0) return r.fail(7200, -11);
  }
  HLA_STATE& h = hla_state();
  h.ISTEPC = {r.s - 1, 0};
  int ierr = 0;
  INIVIS(r.IWA, ids, floaters, 0, 0, kVisualStep, visualisation_flags(), visualisation_lines(),
         r.LUNPRI, ierr);
  if (ierr != 0) return r.fail(7200, -11);
  r.visual_joined = true;
  return true;
}

// The converged load step s to the recording.
bool export_visualisation(NewtonRun& r) {
  if (!r.visual_joined) return true;
  hla_state().ISTEPC = {r.s, 0};
  int ierr = 0;
  HLAPUT(r.IWA, kVisualStep * r.s, 0, r.LUNPRI, ierr);
  r.history_used = 0;
  if (ierr != 0) return r.fail(7000, -1);
  return true;
}

// The arrays the export reads that change from iteration to iteration:
// coordinates, element results, body transformations, contact state,
// displacements, material state and element end results.
constexpr std::array<int, 7> kIterationArrays = {40, 41, 86, 370, 39, 377, 313};

// The state at the start of iteration k into its history slot.
void keep_iteration_state(NewtonRun& r, int k) {
  if (!r.visual_joined) return;
  const auto slot = static_cast<std::size_t>(k - 1);
  if (r.history.size() <= slot) r.history.resize(slot + 1);
  ArrayViews v(r.IWA);
  std::vector<std::vector<double>>& state = r.history[slot];
  state.resize(kIterationArrays.size());
  for (std::size_t i = 0; i < kIterationArrays.size(); ++i) {
    keep_copy(state[i], std::span<const double>(v.dbls(kIterationArrays[i])));
  }
  r.history_used = k;
}

// A solve of iteration k > 1 failed: the states of its iterations before the
// last go to the recording, slot j as iteration j at time 0.1 (s + j), so
// that the way to the failure can be viewed. The failing state is left in
// place.
void export_iteration_states(NewtonRun& r) {
  if (!r.visual_joined || r.k < 2) return;
  ArrayViews v(r.IWA);
  std::vector<std::vector<double>> now(kIterationArrays.size());
  for (std::size_t i = 0; i < kIterationArrays.size(); ++i) {
    keep_copy(now[i], std::span<const double>(v.dbls(kIterationArrays[i])));
  }
  const auto put = [&](const std::vector<std::vector<double>>& state) {
    for (std::size_t i = 0; i < kIterationArrays.size(); ++i) {
      put_back(v.dbls(kIterationArrays[i]), state[i]);
    }
  };
  const int last = std::min(r.k - 2, r.history_used - 1);
  for (int j = 0; j <= last; ++j) {
    put(r.history[static_cast<std::size_t>(j)]);
    hla_state().ISTEPC = {r.s, j};
    int ierr = 0;
    HLAPUT(r.IWA, kVisualStep * (r.s + j), 0, r.LUNPRI, ierr);
    if (ierr != 0) break;
  }
  put(now);
}

// The profile of the equation system (that of a restored work array built
// again in place of the stored one), the initial configuration file, and
// the heading of the norm lines.
bool set_up_equation_system(NewtonRun& r) {
  if (set_up_equations(r) != 0) return r.fail(7200, -11);
  r.nlg = r.ILGCTL[2];
  if (r.ICONF >= 1 && r.IRUNTY == 1) {
    CONFIG_TO_FILE(0, r.nlg, 0, r.key(7), r.NNOD, r.a.COODEF, r.a.DISTOT, r.LUNPRI, r.ierr);
    if (r.ierr != 0) return r.fail(7200, -11);
  }
  if (r.IPRNRM == 1) {
    unit_write(r.LUNPRI, "1");
    unit_write(r.LUNPRI, Line().X(22).A("STATIC FINITE ELEMENT ANALYSIS").str());
    unit_write(r.LUNPRI, Line().X(22).A(std::string(30, '-')).str());
  }
  return true;
}

// How deep a catenary start lies below the depth at which the flat
// seafloor's springs carry the heaviest line, when the load groups leave
// the line's ends where the start put them (no prescribed displacements);
// 0 when it lies no deeper than that depth again. Such a start comes from a
// shot that closed to a loose tolerance below the seabed: the springs throw
// its laid part up onto the seabed and hold the hanging nodes near the
// touchdown point there with it, and the line sheds them an element or so
// per iteration.
double start_burial(NewtonRun& r) {
  const AnalysisArrays& a = r.a;
  if (std::abs(r.key(38)) != 1 || r.key(72) != 0 || load_type_group(r.ILGCTL, kDisp) > 0) {
    return 0.0;
  }
  const double kv = a.RKEY[kRkeyKv - 1];
  if (!(kv > 0.0) || r.NNOD < 1) return 0.0;
  double w = 0.0;
  const auto nrdats = static_cast<std::size_t>(r.key(3));
  for (int g = 1; g <= r.key(1); ++g) {
    const std::size_t row = nrdats * static_cast<std::size_t>(g - 1);
    if (row + kSegBuoyancy > a.RASEDA.size()) break;
    w = std::max(w, static_cast<double>(a.RASEDA[row + kSegWeight - 1]) -
                        a.RASEDA[row + kSegBuoyancy - 1]);
  }
  double low = a.COODEF[2];
  for (std::size_t n = 1; n < static_cast<std::size_t>(r.NNOD); ++n) {
    low = std::min(low, a.COODEF[3 * n + 2]);
  }
  r.seabed = a.RKEY[kRkeyZbot - 1];
  const double sink = w / kv, depth = r.seabed - sink - low;
  return depth > sink ? depth : 0.0;
}

// The element coefficient table of the generated model (array 390, the
// start of each element's block in array 392): the drag of the current
// loads, amplified where the input asks for it. A model without the table
// gets zeros; a start outside array 392 is refused.
bool take_element_coefficients(NewtonRun& r) {
  const std::span<const std::int32_t> index = r.a.HYDINDEX;
  const std::span<const double> coefficients = r.a.HYDCOEF;
  const std::size_t nel = static_cast<std::size_t>(std::max(r.nres, 0));
  if (index.size() < 2 * nel || coefficients.empty()) {
    r.coefs.assign(10 * std::max<std::size_t>(nel, 1), 0.0);
    r.ipair.assign(2 * std::max<std::size_t>(nel, 1), 0);
    for (std::size_t e = 0; e < nel; ++e) {
      r.ipair[2 * e + 1] = static_cast<std::int32_t>(10 * e + 1);
    }
    r.hyd_index = r.ipair, r.hyd_coefficients = r.coefs;
    return true;
  }
  for (std::size_t e = 0; e < nel; ++e) {
    const std::int64_t start = index[2 * e + 1];
    if (start < 0 || start + 9 > static_cast<std::int64_t>(coefficients.size())) {
      unit_write(r.LUNPRI, Line().A(" *** NONSTA: hydrodynamic coefficients of element")
                               .I(static_cast<std::int64_t>(e) + 1, 8).A(" out of range").str());
      return r.fail(7200, -11);
    }
  }
  r.hyd_index = index.first(2 * nel), r.hyd_coefficients = coefficients;
  return true;
}

// The work vectors of the load steps.
bool prepare_load_steps(NewtonRun& r) {
  r.ipmuve = ArrayViews(r.IWA).required_ints(351);
  r.sinc.assign(static_cast<std::size_t>(6 * r.NNOD), 0.0);
  // A beam whose section keeps states (formation word 17) reads its own
  // slot of these; the others share the first.
  const std::size_t elements = static_cast<std::size_t>(std::max(r.nres, 1));
  r.ihflag.assign(6 * elements, 0);
  r.sta.assign(12 * elements, 0.0), r.stb.assign(12 * elements, 0.0);
  r.cst.assign(50, 0.0), r.saved.assign(static_cast<std::size_t>(r.NDOF), 0.0);
  if (!take_element_coefficients(r)) return false;
  r.prev = 0.0;
  std::array<double, 3> low{}, high{};
  for (int n = 0; n < r.NNOD; ++n) {
    for (std::size_t c = 0; c < 3; ++c) {
      const double x = r.a.COOREF[3 * static_cast<std::size_t>(n) + c];
      low[c] = n == 0 ? x : std::min(low[c], x);
      high[c] = n == 0 ? x : std::max(high[c], x);
    }
  }
  const double size = std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
  r.norm_floor = r.NNOD * (1e-10 * size) * (1e-10 * size);
  r.first = r.key(47) + 1;
  r.unloading = 0;
  r.first_fem = r.ICMETH == 5 ? 1 : 0;
  if (r.ICMETH == 3 && r.IRUNTY == 1) {
    r.start_forces = catenary_start_bar_forces(r.IWA);
    r.burial = start_burial(r);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Services of the load steps.

// The node boundary lists and tables that a boundary change or a winch run
// rebuilds; false when one is missing.
bool boundary_model(NewtonRun& r, BoundaryModel& m) {
  const AnalysisArrays& a = r.a;
  ArrayViews v(r.IWA);
  m.ISTNOD = a.INODST, m.LIST1 = a.NODPRE, m.LIST3 = a.NODRIC;
  m.LIST2 = v.ints(381);
  m.ICTRL = a.KEYPAR, m.MPAR = a.MPAR, m.OFFSET = a.ECCDEP, m.MSC = a.MSC;
  m.IBOUND = v.required_ints(385), m.RBOUND = v.required_dbls(386);
  m.MPMNPC = a.MPMNPC, m.MNPC = a.MNPC, m.MNODEX = a.MNPEX, m.MADOF = a.MADOF;
  m.MCEQ = a.MCEQ, m.MEQN = a.MEQN, m.MPMCEQ = a.MPMCEQ, m.COEF = a.COEFF, m.XCUR = a.COODEF;
  m.IASNC = a.IASNC, m.INOCOM = a.INOCOM;
  const auto nnod = static_cast<std::size_t>(r.NNOD);
  if (v.ok() && m.LIST1.size() >= nnod && m.LIST2.size() >= nnod && m.LIST3.size() >= nnod) {
    return true;
  }
  unit_write(r.LUNPRI, " *** NONSTA: the node boundary lists are not in core");
  return false;
}

// The boundary changes of the step's load group; release 2 when a
// prescribed dof was freed.
int change_boundaries(NewtonRun& r, int& release) {
  BoundaryModel m;
  if (!boundary_model(r, m)) return -1;
  int nnod = r.NNOD, st = 0;
  CHGBOU(r.IWA, release, 1, nnod, r.group, m, 0.0, 0.0, r.LUNPRI, st);
  if (st != 0) return st;
  return refetch_after_boundary_change(r);
}

// Every winch runs the step's fraction of its run length; a winch point
// passing a node moves the boundary and sets the equations up anew.
int run_winches(NewtonRun& r, double fraction) {
  BoundaryModel bm;
  if (!boundary_model(r, bm)) return -1;
  const AnalysisArrays& a = r.a;
  ArrayViews v(r.IWA);
  const auto wline = v.required_dbls(312);
  const auto floaters = v.ints(329);
  const int nwinch = r.key(55);
  const auto records = static_cast<std::size_t>(nwinch);
  if (!v.ok() || a.IWINCH.size() < kWinchWords * records ||
      a.RWINCH.size() < kWinchValues * records ||
      a.COOBND.size() < 12 * static_cast<std::size_t>(r.NNOD) ||
      a.IROSKW.size() < static_cast<std::size_t>(r.NNOD)) {
    unit_write(r.LUNPRI, " *** NONSTA: the winch tables are not in core");
    return -1;
  }
  for (std::size_t w = 0; w < records; ++w) {
    // A winch on a floater needs the floater's row.
    const int kind = a.IWINCH[kWinchWords * w + 6], body = a.IWINCH[kWinchWords * w + 7];
    if (kind == 2 && (body < 1 || floaters.size() < 11 * static_cast<std::size_t>(body))) {
      unit_write(r.LUNPRI, Line().A(" *** NONSTA: no floater record for winch")
                               .I(static_cast<int>(w) + 1, 5).str());
      return -1;
    }
  }
  WinchModel m;
  m.NREDAT = r.nredat, m.NVES = r.key(53), m.ICW71 = r.key(71), m.NNODIS = r.key(7);
  m.IFLOAT = floaters, m.MNPC = a.MNPC, m.MPMNPC = a.MPMNPC, m.MADOF = a.MADOF;
  m.MEQN = a.MEQN, m.MPMCEQ = a.MPMCEQ, m.ELDAT = a.RAELDA, m.XREF = a.COOREF;
  m.SUPREC = a.COOBND, m.SUPFLG = a.IROSKW, m.XCUR = a.COODEF, m.ISTNOD = a.INODST;
  m.DISP = a.DISTOT, m.OFFSET = a.ECCDEP, m.COEF = a.COEFF;
  int changed = 0, st = 0;
  ADM_RUNWINCH(0, r.IWA, fraction, nwinch, 0, m, bm, a.IWINCH, a.RWINCH, wline, {}, {}, 0.0,
               0.0, changed, r.LUNPRI, st);
  if (st != 0) return st;
  return changed != 0 ? refetch_after_boundary_change(r) : 0;
}

// The current profile of variation step j: the increments of the
// current-variation data on the input profile, and the current model set up
// again on it.
int vary_current(NewtonRun& r, int j) {
  ArrayViews v(r.IWA);
  const auto curvel = v.required_reals(55), curdir = v.required_reals(54);
  const auto cuvmod = v.required_reals(77);
  const auto cudmod = v.required_reals(78), reainp = v.required_reals(12);
  const auto idgrea = v.required_ints(14);
  const int ncur = r.key(16);
  const auto levels = static_cast<std::size_t>(ncur);
  if (!v.ok() || curvel.size() < levels || curdir.size() < levels ||
      cuvmod.size() < 2 * levels || cudmod.size() < levels) {
    unit_write(r.LUNPRI, " *** NONSTA: the current profile is not in core");
    return -1;
  }
  const int pr = idgrea[kCurrentIncrementGroup - 1];
  const float dv = pr > 0 ? reainp[static_cast<std::size_t>(pr - 1)] : 0.0F;
  const float dd = pr > 0 ? reainp[static_cast<std::size_t>(pr)] : 0.0F;
  // The increments apply to the input profile, which the generation of a
  // restart sets up again: a restart inside the variation goes on with the
  // variation's step counted from the end of the load steps, not from the
  // restart.
  const int jv = j + (r.ntot - r.NSTVAR - r.nsteps);
  int st = 0;
  CURVAR(jv, curvel, curdir, ncur, r.IRUNTY, r.a.RKEY[2], dv, dd, cuvmod, cudmod, r.LUNPRI, st);
  if (st != 0) return st;
  r.current_varied = true;
  // The five arrays of the current model (the environment's integer arrays
  // of the model database, numbered beyond the address table), brought into
  // storage; the profile flags and file names lie in the fourth and fifth.
  // The model is set up again on the varied speeds and directions (arrays 77
  // and 78).
  const int first = r.key(93);
  if (first >= 1) {
    DMSFET(r.IWA, first, -(first + 4), 0, 0, 0, 7000, st);
    if (st == 0) CORADA(r.IWA, r.IADR, 399, r.LUNPRI, st);
    if (st != 0 || !fetch_newton_arrays(r.IWA, r.a, r.missing)) return -1;
    std::array<std::int32_t, 5> ptr{};
    ptr[3] = DMSINF(r.IWA, first + 3, 1) > 0 ? DMSINF(r.IWA, first + 3, 3) : 0;
    ptr[4] = std::max(DMSINF(r.IWA, first + 4, 1) > 0 ? DMSINF(r.IWA, first + 4, 3) : 0, 1);
    if (ptr[3] < 1 || DMSINF(r.IWA, first + 3, 1) < r.icurin) {
      unit_write(r.LUNPRI, " *** NONSTA: the current model is not in core");
      return -1;
    }
    const std::array<std::int32_t, 5> rec = {r.icurin, 120 / INSPAR(8), ncur,
                                             std::max(r.key(85), 1), 0};
    INICM_TENDRA(r.IWA, real_view(r.IWA), r.IADR, ptr, rec, 1, r.LUNPRI, st);
    return st < 0 ? st : 0;
  }
  // Without a record of the model's arrays the profile is the input one (a
  // profile from a separate file is not varied): the model is built from
  // the levels and the varied speeds and directions.
  ArrayViews w(r.IWA);
  const auto z = w.required_reals(53);
  if (!w.ok() || z.size() < levels) {
    unit_write(r.LUNPRI, " *** NONSTA: the current levels are not in core");
    return -1;
  }
  std::vector<float> table(4 * levels, 0.0F);
  for (std::size_t i = 0; i < levels; ++i) {
    table[i] = z[i];
    table[levels + i] = cuvmod[i] * std::cos(cudmod[i]);
    table[2 * levels + i] = cuvmod[i] * std::sin(cudmod[i]);
    table[3 * levels + i] = cudmod[i];
  }
  CURPRO(1, ncur, table, 0, {}, {}, {}, {}, {}, st);
  if (st < 0) {
    std::string m1, m2;
    CURMSG(m1, m2, st);
    unit_write(r.LUNPRI, Line().X(3).A(m1).str());
    unit_write(r.LUNPRI, Line().X(3).A(m2).str());
    return st;
  }
  return 0;
}

// Current velocities at the nodes on the coordinates xyz.
int current_at_nodes(NewtonRun& r, std::span<const double> xyz) {
  int st = 0;
  // A varied profile already holds the current factor.
  CUVELO(r.key(85), 0.0, xyz, r.NNOD, 0, r.current_varied ? 1.0F : r.a.RKEY[2], r.a.CURNOD,
         r.LUNPRI, st);
  return st;
}

// The contact update before a formation; a change of the contact topology
// rebuilds the equation system (the release moves the arrays behind the
// matrix, so every view is fetched again).
int update_contacts(NewtonRun& r, int iter) {
  const int nsurfe = r.key(60), npair = r.key(101), nelart = r.key(70);
  if (nsurfe <= 0 && npair <= 0 && nelart <= 0) return 0;
  const AnalysisArrays& a = r.a;
  ArrayViews v(r.IWA);
  ContactCheck c;
  c.tables.MCNTCE = v.required_ints(300), c.tables.LCNTCE = v.required_ints(301);
  c.tables.LELCTE = v.required_ints(302);
  c.tables.ICNTCT = v.required_ints(304), c.tables.IPCNTY = v.required_ints(303);
  c.tables.RCNTCT = v.required_reals(305);
  c.tables.COORD = a.COODEF, c.tables.RASEDA = a.RASEDA, c.tables.IASEDA = a.IASEDA;
  c.tables.NRDATS = r.key(3), c.tables.NIDATS = r.key(2), c.tables.IASNC = a.IASNC;
  c.tables.MNPC = a.MNPC, c.tables.MPMNPC = a.MPMNPC, c.tables.KEYPAR = a.KEYPAR;
  c.tables.REDATA = a.RAELDA, c.tables.POS = a.DISTOT;
  c.NSURFE = nsurfe, c.NELART = nelart, c.REC = v.required_dbls(353);
  c.NPAIR = npair;
  if (npair > 0) {
    c.PAIRINT = v.required_ints(387), c.PAIRREAL = v.required_dbls(340);
    c.CLIST = v.required_ints(388), c.SLIST = v.required_ints(389);
  }
  c.TRACON = a.TRACON, c.NELSTR = r.nres;
  if (!v.ok() ||
      c.REC.size() < static_cast<std::size_t>(kContactRecordWords) * std::max(nelart, 0)) {
    report_array_not_in_core(r.LUNPRI, "NONSTA", v.failed_array(), "contact array");
    return -1;
  }
  bool changed = false;
  int st = 0;
  CHKCNT(r.first_fem, iter, c, changed, r.LUNPRI, st);
  if (st != 0) return st;
  // Pairs of a step without pipe-in-pipe loads take the state of the load
  // group that applies them.
  if (npair > 0 && r.step.active[kPipe] == 0) {
    set_pipe_in_pipe_state(r.ILGCTL, c.PAIRINT, npair, 1);
  }
  if (start_tensioners(r.IWA, r.LUNPRI) != 0) return -1;
  if (!changed) return 0;
  if (set_up_equations(r) != 0) return -1;
  r.ipmuve = ArrayViews(r.IWA).required_ints(351);
  return 0;
}

// Material memory: every formation starts from the converged states.
int restore_material_states(NewtonRun& r) {
  return r.key(95) == 1 ? copy_material_states(r.IWA, 378, 377, r.LUNPRI) : 0;
}

// True when element e (from 1) is a beam. The initial axial forces of a
// stressfree start would stiffen a beam's tangent by a string stiffness
// that no force stands behind: each iteration would gain only the part of
// the step that the beam's own stiffness takes of the sum (a cantilever's
// tip a seventh of its deflection). Only the first step's predictor, at the
// straight unloaded start, takes them for beams (a line hanging from a pin
// has no sideways stiffness before its weight is on); every later formation
// is at a state whose tangent the last iterations factorised.
bool is_beam_element(const NewtonRun& r, int e) {
  const int seg = r.a.IASNC[static_cast<std::size_t>(e - 1)];
  return seg >= 1 && r.a.IASEDA[static_cast<std::size_t>(r.key(2)) * (seg - 1)] == 2;
}

bool has_beam_elements(const NewtonRun& r) {
  for (int e = 1; e <= r.nres; ++e) {
    if (is_beam_element(r, e)) return true;
  }
  return false;
}

// Assembly at the current state in iteration iter (beyond the step's limit:
// the element forces at the converged state); prescribed: the step moves
// prescribed nodes.
int form_system(NewtonRun& r, int iter, int prescribed) {
  const AnalysisArrays& a = r.a;
  const LoadStepParameters& step = r.step;
  std::vector<std::int32_t>& ctl = r.ctl;
  const int nres = r.nres;
  ctl = formation_record();
  ctl[kCbMode - 1] = 0;
  // The first formation of a stressfree start takes the element
  // transformations from the element records.
  ctl[kCbReference - 1] = iter == 0 ? r.first_fem : 0;
  ctl[kCbStiffness - 1] = 1;
  ctl[kCbForces - 1] = 1;
  ctl[kCbPrescribed - 1] = prescribed;
  ctl[kCbHydro - 1] = r.ncur;  // the flow loads of the current at the nodes
  // Surface-crossing and net sections evaluate the current at their own
  // integration points.
  ctl[kFoCurrent - 1] = r.ncur;
  ctl[kCbGravity - 1] = 1;
  ctl[kCbIteration - 1] = iter;
  ctl[kCbFriction - 1] = step.friction_mode;
  ctl[kCbSprings - 1] = step.spring_mode;
  // The predictor's tangent holds the nodes that come down to the seafloor
  // in the step on a stiff vertical spring; the iterations and the final
  // assembly see the contact as it is.
  ctl[kCbTouchdown - 1] = iter == 0 && !r.closing ? 1 : 0;
  // Surface-crossing sections need the consistent formulation of their
  // loads; the model's own choice says which the elements get.
  ctl[kFoLcons - 1] = a.KEYPAR[45];
  // The beams' hysteresis (the moment jump at reversed loading) acts in the
  // statics as in the time domain: the switch the system generation set.
  ctl[kCbHysteresis - 1] = a.KEYPAR[47];
  // The initial axial forces that the elements release, one per element: a
  // stressfree start has them; a catenary start books a single word and
  // releases none.
  std::span<const double> statv =
      a.AXFINI.size() >= static_cast<std::size_t>(nres) ? std::span<const double>(a.AXFINI)
                                                        : std::span<const double>();
  if (r.s == 1 && iter == 0 && r.start_forces.size() >= static_cast<std::size_t>(nres)) {
    statv = r.start_forces;
  }
  // Beams take them only into the predictor of the start's first step.
  const bool beams_stiffened = iter == 0 && step.group == 1 && step.step_in_group == 1;
  if (iter <= step.maxit && !statv.empty() &&
      ((iter >= 1 && r.fade > 0) || (!beams_stiffened && has_beam_elements(r)))) {
    const double fade = iter >= 1 && r.fade > 0
                            ? std::max(std::pow(kStiffeningFade, r.fade), kStiffeningFloor)
                            : 1.0;
    r.faded_forces.assign(statv.begin(), statv.end());
    for (int e = 1; e <= nres; ++e) {
      const bool beam = !beams_stiffened && is_beam_element(r, e);
      r.faded_forces[static_cast<std::size_t>(e - 1)] *= beam ? 0.0 : fade;
    }
    statv = r.faded_forces;
  }
  FormationModel m;
  m.IFOCTL = ctl, m.ICTRL = a.KEYPAR, m.MPAR = a.MPAR, m.MNPC = a.MNPC, m.MPMNPC = a.MPMNPC;
  m.MADOF = a.MADOF, m.MEQN = a.MEQN, m.MPMCEQ = a.MPMCEQ, m.MCEQ = a.MCEQ;
  m.IASNC = a.IASNC, m.INOCOM = a.INOCOM, m.MSTRUC = a.MSOL, m.TCEQ = a.COEFF;
  m.ISEGD = a.IASEDA, m.RSEGD = a.RASEDA, m.MPCRS = a.IPSTFD, m.CRSDAT = a.CRSDAT;
  m.IPPOFL = a.IPPOFL, m.IPOFLO = a.IPOFLO, m.RPOFLO = a.RPOFLO;
  m.ICONAT = a.IBCOEL, m.IROT = a.ICONB, m.IFLX = a.ICONF2, m.FDATA = a.STDACO;
  m.FSTATE = a.FLXROT;
  m.ELDAT = a.RAELDA, m.XREF = a.COOREF, m.DISP = a.DISTOT, m.XCUR = a.COODEF;
  m.RKEY = a.RKEY, m.ISTHOR = a.ISTHOR, m.ELONG = a.DREF, m.DISPREF = a.DISLAS;
  // The crossing sections' current as the nodes' (a varied profile holds it).
  m.current_factor = r.current_varied ? 1.0F : a.RKEY[2];
  m.STATV = statv, m.TRANS = a.TRACON, m.ELRES = a.ELRES, m.IHFLAG = r.ihflag;
  m.STA = r.sta, m.STB = r.stb, m.IPAIR = r.hyd_index, m.COEF = r.hyd_coefficients;
  // The hysteresis states of a model that keeps them per element live in
  // the system arrays, which the time domain takes on.
  bind_hysteresis_states(r.IWA, r.nres, m);
  m.SM = a.SYSTIF, m.B = a.RINT, m.V2 = a.CURFOR, m.V3 = a.RVOL, m.BODYF = a.RQAVO;
  // Clump weights, buoys and connector bodies at the segment ends.
  m.RNOCOM = a.RNOCOM;
  m.SAVED = r.saved, m.CONST = r.cst, m.IASKEW = a.IASKEW, m.TSKEW = a.TSKEW, m.DRAG = a.DRAG;
  m.CONTACT = a.CONTACT;
  m.ISPRIN = a.ISPRIN, m.RSPRIN = a.RSPRIN;
  // The beams' bending stiffness as the BEND load type has brought it in.
  m.caller_value = step.bending_factor;
  if (r.ncur == 1) m.FLOW = a.CURNOD;
  // Coupled vessel bodies: their static forces go to the rigid-body force
  // vector, which the load step scales with the floater fraction.
  if (r.key(71) > 0) {
    ctl[kCbBodyForces - 1] = 1;
    m.coupled = coupled_run_arrays(r.IWA);
    set_static_body_load_levels(r.nvol == 1 ? r.step.fraction[kVolu] : 0.0,
                                r.step.fraction[kFloa]);
  }
  if (r.key(72) != 0 && a.GRIDHEAD.size() >= 2) {
    m.grid = SeafloorGrid{a.GRIDDEP, a.GRIDFRAME, a.GRIDHEAD, a.GRIDHEAD[0], a.GRIDHEAD[1]};
  }
  // Main riser lines: the contents pressure along each line sets the
  // internal end pressures and, with them, the stress-free lengths.
  if (r.key(86) > 0) {
    ArrayViews mrl(r.IWA);
    const auto lini = mrl.required_ints(365), lelem = mrl.required_ints(367);
    const auto linr = mrl.required_reals(366);
    if (!mrl.ok()) {
      report_array_not_in_core(r.LUNPRI, "NONSTA", mrl.failed_array(), "main riser line array");
      return -1;
    }
    m.LINI = lini, m.LINR = linr, m.LELEM = lelem, m.NLIN = r.key(86);
  }
  // Rollers, tensioners and tubular components of the contact surfaces and
  // the pipe-in-pipe pairs, with the step's fractions of their loads.
  constexpr int kCbRoller = 35, kCbPipe = 58;
  ContactFormationTables contact;
  if (r.key(60) > 0 || r.key(101) > 0) {
    ContactLoads loads;
    if (r.key(60) > 0) {
      loads.roller = step.active[kRoll];
      loads.fR = step.active[kRoll] == 1 ? step.fraction[kRoll] : 0.0;
      loads.fT = step.active[kTens] == 1 ? step.fraction[kTens] : 0.0;
    }
    if (r.key(101) > 0) {
      loads.pipe = step.active[kPipe];
      loads.fP = step.active[kPipe] == 1 ? step.fraction[kPipe] : 0.0;
    }
    if (contact.build(r.IWA, kStaticContactArrays, loads, r.LUNPRI) != 0) return -1;
    ctl[kCbRoller - 1] = loads.roller;
    ctl[kCbPipe - 1] = loads.pipe;
    m.contact = contact.elements;
    m.VEL = contact.velocities();
  }
  // Pipe-soil contact, its views taken last: the first formation of a step
  // (iteration 0) stores the point states that the iterations of the step
  // start from; the formation at the converged state fills the point
  // results.
  if (r.key(38) == 2) {
    const int absent = soil_contact_tables(r.IWA, m.soil);
    if (absent != 0) {
      unit_write(r.LUNPRI, Line().A(" *** NONSTA: soil contact array").I(absent, 5)
                               .A(" is missing or too short").str());
      return -1;
    }
  }
  // Stress-strain beams: wall points and working material states.
  Crs0Memory crs0;
  if (r.key(95) == 1) {
    const int absent = crs0_memory_data(r.IWA, a.CRSDAT, a.IASNC, r.key(1), crs0);
    if (absent != 0) {
      report_array_not_in_core(r.LUNPRI, "NONSTA", absent, "material state array");
      return -1;
    }
    m.crs0 = crs0.data;
    // Beams with a tabulated bending hysteresis work on the same states.
    const ArrayViews v(r.IWA);
    m.MEMPOS = v.ints(375), m.HDIR = v.dbls(376), m.HSTATE = v.dbls(377);
  }
  int st = 0;
  DYFORM(m, r.LUNPRI, st);
  if (st == 0 && r.key(38) == 2 && iter > step.maxit) soil_point_results(m, r.LUNPRI, st);
  return st;
}

// The right-hand side of iteration iteration into SYLINC: the volume,
// specified and current forces at their fractions, the internal forces with
// their sign, the rigid-body forces and the residual forces being unloaded.
// Label of a failure, 0 when formed.
int form_right_hand_side(NewtonRun& r, int iteration) {
  AnalysisArrays& a = r.a;
  LoadStepParameters& step = r.step;
  const int LUNPRI = r.LUNPRI;
  const int neq = a.MPAR[10];  // a contact update may renumber the equations
  int st = 0;
  if (step.active[kSfor] == 1 && r.nloads > 0) {
    ArrayViews v(r.IWA);
    const auto idgrea = v.required_ints(14);
    const auto reainp = v.required_reals(12);
    const int pinc = idgrea[kForceIncrementGroup - 1];
    // One increment per load of the static condition group; the
    // kill-and-choke loads after them have none.
    const std::span<const float> finc =
        pinc > 0 ? std::span<const float>(reainp).subspan(static_cast<std::size_t>(pinc - 1))
                       .first(std::min(static_cast<std::size_t>(r.nspec),
                                       reainp.size() - static_cast<std::size_t>(pinc - 1)))
                 : std::span<const float>();
    const NodalLoadModel model{a.MEQN, a.KEYPAR, a.MPAR, a.MNPC, a.MPMNPC, a.MADOF, a.MCEQ,
                               a.COEFF, a.MPMCEQ, a.MSOL, a.IASEDA, a.IASNC};
    NODLOA(step.variation, r.force_variation ? 1 : 0, iteration, v.required_ints(372),
           v.required_reals(373), r.nloads, a.TRACON, finc, neq, v.required_reals(349), model,
           a.SYLOAD, LUNPRI, st);
    if (st != 0) {
      r.step_error_line();
      return 7000;
    }
  }
  EFFLOD(r.nvol == 1 ? step.fraction[kVolu] : 0.0,
         step.active[kSfor] == 1 ? step.fraction[kSfor] : 0.0,
         r.ncur == 1 ? step.fraction[kCurr] : 0.0, neq, a.SYLOAD, a.RVOL, a.CURFOR, a.RINT,
         a.SYLINC, 0, st);
  if (r.key(71) > 0) {
    for (int i = 0; i < neq; ++i) {
      a.SYLINC[static_cast<std::size_t>(i)] +=
          step.fraction[kFloa] * a.RQAVO[static_cast<std::size_t>(i)];
    }
  }
  if (r.unloading == 2) {
    for (int i = 0; i < neq; ++i) {
      const auto u = static_cast<std::size_t>(i);
      if (r.ipmuve[0] == 1) a.RESIDU[u] += a.RVOL[u];
      if (r.ipmuve[2] == 1) a.RESIDU[u] += a.SYLOAD[u];
      if (r.ipmuve[3] == 1) a.RESIDU[u] += a.CURFOR[u] + a.RQAVO[u];
    }
    r.unloading = 1;
  }
  if (r.unloading >= 1) {
    for (int i = 0; i < neq; ++i) {
      a.SYLINC[static_cast<std::size_t>(i)] -=
          step.residual_fraction * a.RESIDU[static_cast<std::size_t>(i)];
    }
  }
  return 0;
}

// The solution of the equations for the right-hand side in SYLINC, in its
// place. Label of a failure, 0 when solved.
int solve_equations(NewtonRun& r) {
  AnalysisArrays& a = r.a;
  const int LUNPRI = r.LUNPRI;
  const int neq = a.MPAR[10];
  int st = 0;
  const int isolvr = r.key(75);
  if (isolvr == 2) {
    r.rwork.assign(static_cast<std::size_t>(std::max(sparse_real_work(a.MSOL), 1)), 0.0);
  } else if (r.rwork.empty()) {
    r.rwork.assign(1, 0.0);
  }
  int neqerr = 0, nneg = 0;
  double ratio = 0.0, detlog = 0.0;
  MSOLVE(isolvr, 3, a.MSOL, neqerr, a.SYSTIF, a.SYLINC, r.rwork, r.eps, neq, neq, 1, nneg, ratio,
         detlog, LUNPRI, st);
  r.negative_pivots = nneg;
  if (st != 0) {
    r.step_error_line();
    if (st == -3) {
      unit_write(LUNPRI, "*** Numerical instabilities possibly caused by ");
      unit_write(LUNPRI, "    large stiffness differences");
    } else if (st == -4) {
      unit_write(LUNPRI, "*** Possibly caused by connector modelling ");
      unit_write(LUNPRI, "    or other boundary conditions giving ");
      unit_write(LUNPRI, "    zero stiffness on one or more dofs -");
      unit_write(LUNPRI, "    Check riser model ");
    }
    return 7040;
  }
  return 0;
}

// The update of the displacements by the solution in SYLINC. Label of a
// failure, 0 when updated.
int update_displacements(NewtonRun& r, int prescribed) {
  AnalysisArrays& a = r.a;
  const LoadStepParameters& step = r.step;
  const int LUNPRI = r.LUNPRI;
  int st = 0;
  UPDIS(prescribed, 0, a.KEYPAR, a.MPAR, a.MADOF, a.MEQN, a.MNPC, a.MPMNPC, a.MPMCEQ, a.COEFF,
        a.COOREF, a.SYLINC, a.DISTOT, a.COODEF, a.IASKEW, a.TSKEW, a.INODST, a.ECCDEP, a.NODRIC,
        SlaveItems{}, 30.0, r.sinc, a.DISINC, 0, LUNPRI, st);
  if (st == 0 && r.key(67) > 0 && step.spring_mode == 0 &&
      a.ISPRIN.size() >= static_cast<std::size_t>(6 * r.key(67))) {
    UPDEND(r.key(67), a.ISPRIN, a.SYLINC, a.MEQN, a.MNPC, a.MPMNPC, a.MADOF, a.RSPRIN);
  }
  if (st == 0 && r.key(10) > 0) {
    UPDATE_SKEWFLEX(r.NNOD, r.key(9), r.key(10), a.MNPC, a.MPMNPC, a.MADOF, a.MEQN,
                    ArrayViews(r.IWA).required_ints(70), a.SYLINC, a.IASKEW, a.TSKEW, a.INODST,
                    30.0, 0, LUNPRI, st);
  }
  if (st != 0) {
    r.step_error_line();
    for (const char* l :
         {"*** Possible causes are ", "  - Too large incrementation steps",
          "  - Erroneous drag coefficients or current velocities",
          "  - Values of bottom stiffnesses (SB or AR)",
          "  - Inconvenient stressfree configuration (AR)",
          "NOTE - It is possible to plot intermediate", "       static configurations and forces ",
          "       via the parameter variation plot options"}) {
      unit_write(LUNPRI, l);
    }
    return 7060;
  }
  return 0;
}

// The failure of a solve of the step, by its label, ends the run.
bool solve_failed(NewtonRun& r, int label) {
  return r.fail(label, label == 7040 ? -3 : (label == 7060 ? -4 : -1));
}

// A solve of the step: the right-hand side of the iteration, its solution
// and the update of the displacements.
bool solved(NewtonRun& r, int iteration, int prescribed) {
  int label = form_right_hand_side(r, iteration);
  if (label == 0) label = solve_equations(r);
  if (label == 0) label = update_displacements(r, prescribed);
  return label == 0 || solve_failed(r, label);
}

// Norm of the state after the solve of iteration iter, and its test: 1
// converged, 0 not yet (or the limit reached with the accuracy missed,
// counted and warned about), -1 diverged.
int test_norm(NewtonRun& r, int iter) {
  const AnalysisArrays& a = r.a;
  const LoadStepParameters& step = r.step;
  DISNRM(a.KEYPAR, r.NNOD, a.MADOF, a.MEQN, a.DISTOT, a.DISREF, a.IASKEW, r.norm);
  const double norm = r.norm;
  const double delta = norm - r.prev;
  const double rel = norm > r.tiny ? delta / norm : delta;
  r.prev = norm;
  int st = 0;
  if (r.IPRNRM == 1) print_norm_line(r.s, iter, norm, delta, rel, r.LUNPRI, st);
  if (iter == 0) {  // the predictor is not tested
    r.near_accuracy = 0;
    r.crawl = 0;
    r.last_delta = delta;
    r.fade = 0;
    r.fade_blocked = false;
    return 0;
  }
  r.near_accuracy = std::abs(rel) <= kStallFactor * step.racu ? r.near_accuracy + 1 : 0;
  const bool crawls =
      delta * r.last_delta > 0.0 && std::abs(delta) >= kCrawlRatio * std::abs(r.last_delta);
  r.crawl = crawls ? r.crawl + 1 : 0;
  r.last_delta = delta;
  // A faded tangent that is not positive definite gives the stiffening
  // back for the rest of the step, and the step goes on with it: the state
  // may be one that only the stiffening holds, which the check of the
  // converged state judges as with the stiffening.
  const bool faded_unstable = r.fade > 0 && r.negative_pivots > 0;
  if (faded_unstable) r.fade_blocked = true;
  r.fade = !r.fade_blocked && std::abs(rel) < kFadeFrom ? r.fade + 1 : 0;
  if (!faded_unstable && (std::abs(rel) < step.racu || std::abs(delta) <= r.norm_floor)) {
    return 1;
  }
  if (iter >= step.maxit) {
    if (std::abs(delta) > norm) {
      unit_write(r.LUNPRI, "*** THE SOLUTION ALGORITHM HAS DIVERGED ***");
      return -1;
    }
    if (std::abs(rel) > step.racu) {
      ++r.not_converged;
      r.converged = false;
      unit_write(r.LUNPRI, Line().A("*** WARNING: THE REQUIRED ACCURACY WAS NOT ")
                               .A("ACHIEVED FOR LOAD STEP NR.").I(r.s, 5).A(" ***").str());
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The steps of one load step.

// The step's parameters and the changes that open it: boundary changes,
// winch runs, the reference of the norm at the first step of a group. The
// closing pass keeps the last step's loads less those that move the system.
bool start_load_step(NewtonRun& r) {
  LoadStepParameters& step = r.step;
  r.k = 0;
  r.norm = 0.0;
  r.converged = true;
  if (r.s > r.first) r.first_fem = 0;
  r.closing = r.s == r.ntot + 1;
  if (!r.closing) {
    SOLPAR(r.ICMETH, r.s, r.icurin, r.nvx, r.IOFPOS, r.ICUVAR, r.MAXIPV, r.RACUPV, r.key(17),
           r.NBOUVA, r.NSTVAR, r.memory, r.friction, r.springs, r.friction, r.springs, r.IPRFEM,
           1, r.ILGCTL, r.RLGCTL, step, r.ipmuve, r.LUNPRI, r.ierr);
    if (r.ierr != 0) return r.step_failed();
    // The start's own end moves come in the group's first step, with the
    // loads the start already carries.
    if (r.start_end_moves && step.group == 1) {
      step.fraction[kDisp] = step.step_in_group == 1 ? 1.0 : 0.0;
    }
    r.group = step.group;
    // Unloading of the residual forces starts here unless a boundary change
    // of the step frees no prescribed dof.
    int release = step.unloading;
    if (step.boundary_change == 1 && change_boundaries(r, release) != 0) return r.step_failed();
    if (step.active[kWinc] == 1 && r.key(55) > 0 && run_winches(r, step.fraction[kWinc]) != 0) {
      return r.step_failed();
    }
    if (step.first_step != 0) {
      std::copy(r.a.DISTOT.begin(), r.a.DISTOT.end(), r.a.DISREF.begin());
      r.prev = 0.0;
    }
    if (release == 2) r.unloading = 2;
  } else {
    // The closing pass assembles at the final state under the last step's
    // loads less those that move the system (the contact elements, the
    // friction, springs and bending stiffness stay as the lines hold them).
    for (const int t : {kVolu, kDisp, kSfor, kCurr, kIstr}) {
      step.active[static_cast<std::size_t>(t)] = 0;
    }
    step.variation = 0, step.boundary_change = 0, step.first_step = 0;
    step.print = 0, step.dump = 0;
  }
  r.nvol = step.active[kVolu], r.npres = step.active[kDisp], r.ncur = step.active[kCurr];
  return true;
}

// The seabed under a buried catenary start rises to its level over the
// first load group, as the prescribed displacements would close the
// start's gaps: the start lies on the seabed of the first step but for a
// step's share of its depth, which each step sheds.
void set_step_seabed(NewtonRun& r) {
  const LoadStepParameters& step = r.step;
  const bool first_group = !r.closing && step.group == 1 && step.steps > 0;
  const double left =
      first_group ? 1.0 - static_cast<double>(step.step_in_group) / step.steps : 0.0;
  r.a.RKEY[kRkeyZbot - 1] = left > 0.0 ? static_cast<float>(r.seabed - r.burial * left)
                                       : r.seabed;
}

// The loads of the step that are not forces of the right-hand side: the
// current at the nodes (a variation step's varied profile), the released
// initial forces of a stressfree start, pre-stressed segments, temperature
// and pressure; the residual forces to unload cleared when unloading starts.
bool set_step_loads(NewtonRun& r) {
  AnalysisArrays& a = r.a;
  const LoadStepParameters& step = r.step;
  if (r.burial > 0.0) set_step_seabed(r);
  if (r.ncur == 1) {
    if (r.key(16) < 1) {
      unit_write(r.LUNPRI, "*** ERRORS DETECTED DURING CALCULATION OF CURRENT FORCES ***");
      unit_write(r.LUNPRI, "*** THE REFERENCED CURRENT PROFILE DOES NOT EXIST ***");
      unit_write(r.LUNPRI, Line().A("ICURIN = ").I(r.icurin, 3).str());
      unit_write(r.LUNPRI, Line().A("NCUR   = ").I(r.key(16), 3).str());
      return r.fail(7080, -5);
    }
    if (step.variation != 0) {
      const int j = r.NSTVAR + r.s - r.ntot;
      if (j < 1) return r.fail(7100, -6);
      if (r.ICUVAR == 1 && vary_current(r, j) != 0) return r.step_failed();
    }
    if (current_at_nodes(r, a.COODEF) != 0) return r.step_failed();
  } else if (r.icurin >= 1) {
    // On the stressfree coordinates in the first step from the stressfree
    // start.
    const bool stressfree = r.ICMETH == 5 && r.s == 1;
    if (current_at_nodes(r, stressfree ? a.COOREF : a.COODEF) != 0) return r.step_failed();
  }
  if (r.ICMETH == 5) {
    for (int e = 0; e < r.nres; ++e) {
      a.AXFINI[static_cast<std::size_t>(e)] =
          step.release_factor * a.RCUINF[static_cast<std::size_t>(e)];
    }
  }
  if (step.active[kIstr] == 1) {
    prestress_segments(r.key(1), r.key(2), r.key(3), r.nredat, a.IASEDA, a.RASEDA, a.RAELDA,
                       a.IASNC, step.fraction[kIstr], r.LUNPRI, r.ierr);
  }
  if (step.active[kLoadTemp] == 1 || step.active[kLoadPres] == 1) {
    // The element temperatures and the main-riser-line pressures at the
    // step's fractions of their load group.
    ArrayViews v(r.IWA);
    const auto ratemp = v.required_reals(362), raflow = v.required_reals(368);
    const auto rmrl = v.required_reals(366);
    const auto imrl = v.required_ints(365);
    if (!v.ok()) {
      r.step_error_line();
      report_array_not_in_core(r.LUNPRI, "NONSTA", v.failed_array());
      return r.fail(7000, -1);
    }
    UPTAPV(0, ratemp, kStaticTemperatureValues, r.key(84), raflow, kStaticFlowValues, r.key(87),
           imrl, rmrl, r.key(86), step.active[kLoadTemp], step.fraction[kLoadTemp],
           step.active[kLoadPres], step.fraction[kLoadPres], 0.0, a.RAELDA, r.nredat, r.LUNPRI,
           r.ierr);
    if (r.ierr != 0) return r.step_failed();
  }
  if (r.unloading == 2) std::fill(a.RESIDU.begin(), a.RESIDU.end(), 0.0);
  return true;
}

// Prescribed nodes moved by the step's increment: in a load step toward
// their target positions, in a variation step one vessel or super node by
// the offset increment.
bool move_prescribed_nodes(NewtonRun& r) {
  if (r.npres != 1) return true;
  AnalysisArrays& a = r.a;
  if (r.step.variation == 0) {
    PREINC(r.NNOD, a.MPAR[6], r.key(96), a.MPMCEQ, a.MADOF, a.MEQN, a.INODST, a.NODPRE, a.COOBND,
           a.IASKEW, a.IROSKW, a.ISKREF, a.TSKEW, a.TROSKW, a.TSKREF, a.VESCOS, a.COODEF,
           r.step.fraction[kDisp], r.key(55), a.IWINCH, a.RWINCH, a.COEFF);
    return true;
  }
  ArrayViews v(r.IWA);
  const auto vari = v.required_ints(91);
  const auto varr = v.required_reals(92);
  const auto vesdat = v.required_dbls(76);
  const auto nodsup = v.required_ints(57), linars = v.required_ints(68);
  const auto tbody = v.dbls(350);
  const auto nodmov = v.ints(381);
  const int iref = vari[0];
  // The moved vessel's row of the body positions must exist.
  const auto rows = static_cast<std::size_t>(r.key(71) + std::max(r.key(53), 0));
  if (!v.ok() || (iref < 0 && tbody.size() < 18 * rows)) {
    r.step_error_line();
    report_array_not_in_core(r.LUNPRI, "NONSTA", v.ok() ? 350 : v.failed_array());
    return r.fail(7000, -1);
  }
  PREVAR(vari.first(2), varr.first(4), vesdat, a.KEYPAR, a.MPMCEQ, a.MEQN, linars, a.MPAR[6],
         a.MADOF, nodsup, r.IPRFEM, a.IROSKW, a.TROSKW, a.TSKEW, a.IASKEW, a.VESCOS, a.ISKREF,
         a.TSKREF, a.COEFF, tbody, a.COODEF, a.INODST, a.NODPRE, nodmov, r.NNOD, r.key(96),
         r.key(78), r.key(55), a.IWINCH, a.RWINCH, r.LUNPRI, r.ierr);
  if (r.ierr != 0) return r.step_failed();
  return true;
}

// Contact update, material states and assembly at the state the step
// starts from; that state becomes the last converged one.
bool form_at_step_start(NewtonRun& r) {
  // A first group of one step releases the initial axial forces of the
  // stressfree start at once; its predictor still takes their geometric
  // stiffness, the only lateral stiffness of a line without tension.
  AnalysisArrays& a = r.a;
  const bool release_at_once = r.ICMETH == 5 && !r.closing && r.step.group == 1 &&
                               r.step.steps == 1 && r.step.step_in_group == 1;
  if (release_at_once) {
    std::copy_n(a.RCUINF.begin(), std::min(a.AXFINI.size(), a.RCUINF.size()), a.AXFINI.begin());
  }
  const bool formed = update_contacts(r, 0) == 0 && restore_material_states(r) == 0 &&
                      form_system(r, 0, r.closing ? 0 : r.npres) == 0;
  if (release_at_once) {
    for (std::size_t e = 0; e < std::min(a.AXFINI.size(), a.RCUINF.size()); ++e) {
      a.AXFINI[e] = r.step.release_factor * a.RCUINF[e];
    }
  }
  if (!formed) return r.step_failed();
  std::copy(a.DISTOT.begin(), a.DISTOT.end(), a.DISLAS.begin());
  return true;
}

// The predictor (iteration 0): the formation at the last converged state
// commits its material states (without memory only the first step's are
// kept), then the step's load increment is solved.
bool predict(NewtonRun& r) {
  if (r.key(95) == 1 && (r.step.memory_mode == 1 || r.s == r.first) &&
      copy_material_states(r.IWA, 377, 378, r.LUNPRI) != 0) {
    return r.step_failed();
  }
  if (!solved(r, 0, r.npres)) return false;
  if (test_norm(r, 0) < 0) return r.fail(7000, -1);
  if (r.step.maxit != 0) r.first_fem = 0;
  return true;
}

// The level of the seafloor: the flat seafloor's depth, or the reference
// level of the 3-D seafloor grid.
double seafloor_level(const NewtonRun& r) {
  const AnalysisArrays& a = r.a;
  if (r.key(72) != 0 && a.GRIDHEAD.size() >= 10 && a.GRIDFRAME.size() >= 3) {
    return a.GRIDHEAD[9] / 100.0 + a.GRIDFRAME[2];
  }
  return static_cast<double>(a.RKEY[kRkeyZbot - 1]);
}

// The current at the nodes, the contact update, the material states and the
// assembly of iteration iter at the present state.
bool form_iteration(NewtonRun& r, int iter) {
  if (r.ncur == 1 && current_at_nodes(r, r.a.COODEF) != 0) return false;
  return update_contacts(r, iter) == 0 && restore_material_states(r) == 0 &&
         form_system(r, iter, 0) == 0;
}

// ---------------------------------------------------------------------------
// The search along a Newton step.
//
// A line of bars whose axial stiffness is far above its tension (a steel
// wire, a chain) resists a sideways move of a node with its tension only to
// first order: the stretch a move puts in the bars grows with its square,
// and a Newton step that drops a node hanging a fraction of a millimetre
// above the seafloor by centimetres into it lands far beyond the
// equilibrium; the next step throws it back, and the touchdown nodes go on
// chattering in and out of contact. Such a step is cut back along its
// direction to near the least potential energy on it: the work
// s(a) = du . R(u + a du) of the residual forces R on the step du falls from
// s(0) > 0 through 0 there, and a full step with s(1) < -s(0) has gone up
// the far side of the valley. The first such step of a load step that moves
// nodes across the seafloor level is taken in full: it is mostly the
// springs of nodes coming down switching on, which the next step settles.
// Steps that do not overshoot, which are all the steps near a solution, are
// taken in full, so that converged states and the quadratic convergence
// stay as they are.

// The searched steps stop within this fraction of s(0) of the least energy.
constexpr double kSearchTolerance = 0.5;
// The formations a search may take beyond that of the full step.
constexpr int kSearchTrials = 8;

// Steps are searched on the flat seafloor, in models whose formations at a
// trial state leave no state behind: not with contact elements, whose
// update may renumber the equations, or pipe-soil contact, and not while
// the residual forces to unload are being gathered.
bool searches_steps(const NewtonRun& r) {
  return std::abs(r.key(38)) == 1 && r.key(72) == 0 && r.key(60) <= 0 && r.key(101) <= 0 &&
         r.key(70) <= 0 && r.unloading != 2;
}

double step_work(const NewtonRun& r, std::span<const double> rhs) {
  const auto neq = static_cast<std::size_t>(r.a.MPAR[10]);
  double s = 0.0;
  for (std::size_t i = 0; i < neq; ++i) s += r.search.step[i] * rhs[i];
  return s;
}

// The nodes below the seafloor level, where the seafloor springs hold them.
void nodes_below_seafloor(const NewtonRun& r, std::vector<bool>& below) {
  const double level = seafloor_level(r);
  below.assign(static_cast<std::size_t>(r.NNOD), false);
  for (std::size_t n = 0; n < below.size(); ++n) below[n] = r.a.COODEF[3 * n + 2] < level;
}

// The right-hand side the step is solved for, before the solve.
void keep_search_rhs(NewtonRun& r) {
  const auto neq = static_cast<std::size_t>(r.a.MPAR[10]);
  r.search.rhs.assign(r.a.SYLINC.begin(), r.a.SYLINC.begin() + neq);
}

// The step and the state it starts from, before the update.
void keep_search_start(NewtonRun& r) {
  const AnalysisArrays& a = r.a;
  NewtonRun::StepSearch& k = r.search;
  const auto neq = static_cast<std::size_t>(a.MPAR[10]);
  k.step.assign(a.SYLINC.begin(), a.SYLINC.begin() + neq);
  keep_copy<double>(k.DISTOT, a.DISTOT), keep_copy<double>(k.COODEF, a.COODEF);
  keep_copy<double>(k.ECCDEP, a.ECCDEP), keep_copy<double>(k.TSKEW, a.TSKEW);
  keep_copy<double>(k.RSPRIN, a.RSPRIN), keep_copy<double>(k.COEFF, a.COEFF);
  nodes_below_seafloor(r, k.below);
}

// The state at the fraction f of the step, the system of iteration iter
// formed there and its right-hand side in SYLINC; the work s(f).
bool try_step_fraction(NewtonRun& r, int iter, double f, double& work) {
  AnalysisArrays& a = r.a;
  const NewtonRun::StepSearch& k = r.search;
  put_back(a.DISTOT, k.DISTOT), put_back(a.COODEF, k.COODEF), put_back(a.ECCDEP, k.ECCDEP);
  put_back(a.TSKEW, k.TSKEW), put_back(a.RSPRIN, k.RSPRIN), put_back(a.COEFF, k.COEFF);
  for (std::size_t i = 0; i < k.step.size(); ++i) a.SYLINC[i] = f * k.step[i];
  int label = update_displacements(r, 0);
  if (label == 0 && !form_iteration(r, iter)) {
    r.step_error_line();
    label = 7000;
  }
  if (label == 0) label = form_right_hand_side(r, iter);
  if (label != 0) return solve_failed(r, label);
  work = step_work(r, a.SYLINC);
  return true;
}

// After the update by the full step of iteration k: the system of the next
// iteration formed at the end of the step, or, when the step overshoots
// across the seafloor level again, at the point of the step found by regula
// falsi (the Illinois variant, each trial kept a tenth of the bracket from
// its ends) between the start and the full step.
bool search_along_step(NewtonRun& r) {
  const int next = r.k + 1;
  const double s0 = step_work(r, r.search.rhs);
  if (!form_iteration(r, next)) return r.step_failed();
  int label = form_right_hand_side(r, next);
  if (label != 0) return solve_failed(r, label);
  r.search.formed = true;
  const double s1 = step_work(r, r.a.SYLINC);
  if (!(s0 > 0.0) || s1 >= -s0) return true;
  std::vector<bool> below;
  nodes_below_seafloor(r, below);
  // Nodes that only leave the seafloor are not the chatter: the springs
  // that held them are off in the next formation, and a step cut back would
  // hold the touchdown point back with them (on short elements it receded a
  // few nodes an iteration).
  bool touched_down = false;
  for (std::size_t n = 0; n < below.size() && !touched_down; ++n) {
    touched_down = below[n] && !r.search.below[n];
  }
  if (!touched_down) return true;
  if (++r.search.overshoots < 2) return true;
  double lo = 0.0, slo = s0, hi = 1.0, shi = s1, f = 1.0, s = s1;
  int kept = 0;  // the end kept by the last trials: -1 lo, +1 hi
  for (int trial = 1; trial <= kSearchTrials; ++trial) {
    const double w = hi - lo;
    f = std::clamp(hi - shi * w / (shi - slo), lo + 0.1 * w, hi - 0.1 * w);
    if (!try_step_fraction(r, next, f, s)) return false;
    if (std::abs(s) <= kSearchTolerance * s0) break;
    if (s > 0.0) {
      lo = f, slo = s;
      if (kept == 1) shi *= 0.5;
      kept = 1;
    } else {
      hi = f, shi = s;
      if (kept == -1) slo *= 0.5;
      kept = -1;
    }
  }
  // Short of the tolerance, the step ends where the energy still fell.
  if (std::abs(s) > kSearchTolerance * s0 && s < 0.0 && lo > 0.0 &&
      !try_step_fraction(r, next, lo, s)) {
    return false;
  }
  DISNRM(r.a.KEYPAR, r.NNOD, r.a.MADOF, r.a.MEQN, r.a.DISTOT, r.a.DISREF, r.a.IASKEW, r.prev);
  return true;
}

// Equilibrium iterations up to the step's limit, each a contact update,
// assembly, solve and update, the step searched where it overshoots; the
// step's progress line on the terminal.
bool iterate_to_equilibrium(NewtonRun& r) {
  r.search.formed = false;
  r.search.overshoots = 0;
  r.history_used = 0;
  for (r.k = 1; r.k <= r.step.maxit; ++r.k) {
    if (!r.search.formed && !form_iteration(r, r.k)) return r.step_failed();
    r.search.formed = false;
    keep_iteration_state(r, r.k);
    const bool search = r.k < r.step.maxit && searches_steps(r);
    int label = form_right_hand_side(r, r.k);
    if (label == 0 && search) keep_search_rhs(r);
    if (label == 0) label = solve_equations(r);
    if (label == 0 && search) keep_search_start(r);
    if (label == 0) label = update_displacements(r, 0);
    if (label != 0) {
      export_iteration_states(r);
      return solve_failed(r, label);
    }
    const int t = test_norm(r, r.k);
    if (t < 0) return r.step_failed();
    if (t == 1) break;
    if (search && !search_along_step(r)) return false;
  }
  print_step_progress(r.screen, r.s, r.ntot, r.group, std::min(r.k, r.step.maxit), r.norm,
                      r.converged);
  return true;
}

// Element forces at the converged state: the assembly at that state fills
// ELRES, from the converged material states.
bool form_at_equilibrium(NewtonRun& r) {
  if (restore_material_states(r) != 0 || form_system(r, r.step.maxit + 1, 0) != 0) {
    return r.step_failed();
  }
  return true;
}

// ---------------------------------------------------------------------------
// The check of a converged load step, and the step run again in substeps.

// The state a load step starts from (after its boundary changes and winch
// runs, before its prescribed nodes move), for the step run again.
void remember_step_start(NewtonRun& r) {
  const AnalysisArrays& a = r.a;
  NewtonRun::StepStart& k = r.start;
  const ArrayViews v(r.IWA);
  keep_copy<double>(k.DISTOT, a.DISTOT), keep_copy<double>(k.COODEF, a.COODEF);
  keep_copy<double>(k.TSKEW, a.TSKEW), keep_copy<double>(k.FLXROT, a.FLXROT);
  keep_copy<double>(k.CONTACT, a.CONTACT), keep_copy<double>(k.RESIDU, a.RESIDU);
  keep_copy<double>(k.SOISTA, v.dbls(348));
  keep_copy<double>(k.COOBND, a.COOBND), keep_copy<double>(k.TSKREF, a.TSKREF);
  keep_copy<double>(k.RWINCH, a.RWINCH);
  keep_copy<std::int32_t>(k.ISTHOR, a.ISTHOR), keep_copy<float>(k.DREF, a.DREF);
  k.unloading = r.unloading, k.not_converged = r.not_converged, k.prev = r.prev;
  k.first_fem = r.first_fem;
}

void restore_step_start(NewtonRun& r) {
  AnalysisArrays& a = r.a;
  const NewtonRun::StepStart& k = r.start;
  const ArrayViews v(r.IWA);
  put_back(a.DISTOT, k.DISTOT), put_back(a.COODEF, k.COODEF), put_back(a.TSKEW, k.TSKEW);
  put_back(a.FLXROT, k.FLXROT), put_back(a.CONTACT, k.CONTACT), put_back(a.RESIDU, k.RESIDU);
  put_back(v.dbls(348), k.SOISTA);
  put_back(a.COOBND, k.COOBND), put_back(a.TSKREF, k.TSKREF), put_back(a.RWINCH, k.RWINCH);
  put_back(a.ISTHOR, k.ISTHOR), put_back(a.DREF, k.DREF);
  r.unloading = k.unloading, r.not_converged = k.not_converged, r.prev = k.prev;
  r.first_fem = k.first_fem;
}

// The bars (elements of lines without bending stiffness) that hang in
// compression beyond a few weights of their element: a chain of bars
// carries no compression off the seafloor but in a folded, unstable
// state. Friction and soil may push a bar on the seafloor: a bar with a
// node within twice its embedment above the seafloor is not judged.
std::vector<std::pair<int, double>> compressed_bars(const NewtonRun& r) {
  const AnalysisArrays& a = r.a;
  std::vector<std::pair<int, double>> bars;
  const int nidats = r.key(2), nrdats = r.key(3), nvalues = r.key(12);
  const bool seafloor = r.key(38) != 0;
  const double level = seafloor_level(r);
  const double kv = a.RKEY[kRkeyKv - 1];
  for (int e = 1; e <= r.nres; ++e) {
    const int seg = a.IASNC[static_cast<std::size_t>(e - 1)];
    if (seg < 1 || a.IASEDA[static_cast<std::size_t>(nidats) * (seg - 1)] != 1) continue;
    const std::size_t row = static_cast<std::size_t>(nrdats) * (seg - 1);
    const double ws = std::abs(static_cast<double>(a.RASEDA[row + kSegWeight - 1]) -
                               a.RASEDA[row + kSegBuoyancy - 1]);
    const double length = a.RAELDA[static_cast<std::size_t>(r.nredat) * (e - 1)];
    const double force = a.ELRES[static_cast<std::size_t>(nvalues) * (e - 1)];
    if (force >= -kFoldedWeights * ws * length) continue;
    if (seafloor) {
      const int p = a.MPMNPC[static_cast<std::size_t>(e - 1)];
      const int n1 = a.MNPC[static_cast<std::size_t>(p - 1)], n2 = a.MNPC[static_cast<std::size_t>(p)];
      const double z = std::min(a.COODEF[3 * static_cast<std::size_t>(n1 - 1) + 2],
                                a.COODEF[3 * static_cast<std::size_t>(n2 - 1) + 2]);
      if (z <= level + (kv > 0.0 ? 2.0 * ws / kv : 0.0)) continue;
    }
    bars.emplace_back(e, force);
  }
  return bars;
}

// Whether the negative pivots of the step's factorisation tell its state
// unstable. The beams' tangent factorised is the symmetric part of their
// exact one (rotations as spins about the global axes), which under
// conservative loads is symmetric itself at a converged state: a negative
// pivot is then a direction in which the state gives way. A nodal moment
// of fixed direction has no potential and leaves the exact tangent
// unsymmetric, and its symmetric part loses positive pivots that the state
// keeps: a cantilever that a tip moment bends into the arc of radius EI / M
// shows one once its tip has turned by 0.66 rad when GJ = 0.1 EI, by 2.45
// rad when GJ = 0.77 EI, though the arc is its only equilibrium (the moment
// is the same at every section, and the curvatures follow from it). Under
// nodal moments (of fixed direction or following the node, neither has a
// potential) the pivots are noted once and the state is judged by its bars.
bool pivots_judged(NewtonRun& r, bool report) {
  const LoadStepParameters& st = r.step;
  const bool moments = r.nodal_moments && st.active[kSfor] == 1 && st.fraction[kSfor] != 0.0;
  if (!moments) return true;
  if (report && r.negative_pivots > 0 && !r.moment_pivots_noted) {
    r.moment_pivots_noted = true;
    unit_write(r.LUNPRI, Line().A(" *** NONSTA: load step").I(r.s, 5)
                             .A(": the stiffness matrix has").I(r.negative_pivots, 6)
                             .A(" negative pivots;").str());
    unit_write(r.LUNPRI, "     under specified nodal moments they do not show an unstable");
    unit_write(r.LUNPRI, "     equilibrium; the state is judged by its bars alone (noted once)");
  }
  return false;
}

// True when the converged state of the step is sound; else the state and
// its folded bars on the print file.
bool step_state_sound(NewtonRun& r, bool report) {
  const std::vector<std::pair<int, double>> bars = compressed_bars(r);
  const int pivots = pivots_judged(r, report) ? r.negative_pivots : 0;
  if (pivots == 0 && bars.empty()) return true;
  if (!report) return false;
  const int LUNPRI = r.LUNPRI;
  unit_write(LUNPRI, Line().A(" *** NONSTA: load step").I(r.s, 5)
                         .A(" has converged to a folded state:").str());
  if (pivots > 0) {
    unit_write(LUNPRI, Line().A("     the stiffness matrix has").I(pivots, 6)
                           .A(" negative pivots (an unstable equilibrium)").str());
  }
  if (!bars.empty()) {
    unit_write(LUNPRI, Line().A("     bars in compression (element, axial force):").str());
    constexpr std::size_t kListed = 10;
    for (std::size_t i = 0; i < std::min(bars.size(), kListed); ++i) {
      unit_write(LUNPRI, Line().X(5).I(bars[i].first, 8).X(2).PE(bars[i].second, 12, 4).str());
    }
    if (bars.size() > kListed) {
      unit_write(LUNPRI, Line().A("     and").I(static_cast<int>(bars.size() - kListed), 8)
                             .A(" more bars").str());
    }
  }
  return false;
}

// The fraction of load type t at the start of the step: earlier groups'
// types and the loads that a start carries in full stay; the types of the
// step's group stand where the step before left them.
double start_fraction(const NewtonRun& r, int t) {
  const LoadStepParameters& st = r.step;
  const auto u = static_cast<std::size_t>(t);
  if (st.active[u] != 1) return 0.0;
  if (load_type_group(r.ILGCTL, t) != st.group) return st.fraction[u];
  const bool carried = st.group == 1 && r.ICMETH <= 4 && st.unloading > 0 &&
                       (t == kVolu || t == kSfor || t == kCurr || t == kTens || t == kRoll ||
                        t == kFloa || t == kPipe);
  if (carried) return st.fraction[u];
  const int n = std::max(st.steps, 1), j = st.step_in_group;
  return t == kVolu ? EXPFAC(n, j - 1) : static_cast<double>(j - 1) / n;
}

// The load step run again from its start in m substeps of equal load
// increments (the prescribed nodes move 1/m of the step's move in each).
bool run_in_substeps(NewtonRun& r, int m) {
  unit_write(r.LUNPRI, Line().A(" *** NONSTA: load step").I(r.s, 5).A(" is run again in")
                           .I(m, 3).A(" substeps").str());
  restore_step_start(r);
  const LoadStepParameters step = r.step;
  constexpr int kRamped[] = {kVolu, kSfor, kCurr, kTens, kRoll, kIstr, kFloa, kPipe,
                             kLoadTemp, kLoadPres};
  std::array<double, kLoadTypes + 1> from{};
  for (const int t : kRamped) from[static_cast<std::size_t>(t)] = start_fraction(r, t);
  const double n = std::max(step.steps, 1);
  const double residual_from = step.unloading > 0 ? step.residual_fraction + 1.0 / n : 0.0;
  const double release_from =
      r.ICMETH == 5 && step.group == 1 ? step.release_factor + 1.0 / n : 0.0;
  const double move = step.fraction[kDisp];
  bool ok = true;
  for (int i = 1; i <= m && ok; ++i) {
    const double w = static_cast<double>(i) / m;
    for (const int t : kRamped) {
      const auto u = static_cast<std::size_t>(t);
      r.step.fraction[u] = from[u] + (step.fraction[u] - from[u]) * w;
    }
    r.step.residual_fraction = residual_from + (step.residual_fraction - residual_from) * w;
    r.step.release_factor = release_from + (step.release_factor - release_from) * w;
    // 1/m of the step's move of the distance left at the step's start.
    r.step.fraction[kDisp] = (move / m) / (1.0 - (i - 1) * move / m);
    ok = set_step_loads(r) && move_prescribed_nodes(r) && form_at_step_start(r) && predict(r) &&
         iterate_to_equilibrium(r);
  }
  r.step = step;
  return ok && form_at_equilibrium(r);
}

// A converged load step whose state is folded is run again in ever finer
// substeps; a state that stays folded ends the run (the bars named). A step
// solved by its predictor alone, or short of its accuracy, is not judged.
bool check_step_state(NewtonRun& r) {
  if (r.step.maxit == 0 || !r.converged || step_state_sound(r, true)) return true;
  if (r.step.variation == 0) {
    for (const int m : kRetrySubsteps) {
      if (!run_in_substeps(r, m)) return false;
      if (step_state_sound(r, m == kRetrySubsteps[std::size(kRetrySubsteps) - 1])) return true;
    }
  }
  unit_write(r.LUNPRI, Line().A(" *** NONSTA: load step").I(r.s, 5)
                           .A(" stays folded; its state is not accepted").str());
  return r.step_failed();
}

// The state check of a last step stalled near its accuracy: its bars and,
// without coupled bodies, the pivots of its last factorisation. A coupled
// body's stiffness is formed by perturbing its single-precision forces;
// near the stall its pivots tell nothing of the state's stability.
bool stalled_state_sound(NewtonRun& r) {
  if (r.key(71) <= 0) return step_state_sound(r, true);
  const int pivots = std::exchange(r.negative_pivots, 0);
  const bool sound = step_state_sound(r, true);
  r.negative_pivots = pivots;
  return sound;
}

// The last step of the run must end in equilibrium: a state short of its
// accuracy there is the run's result, and it fails the run once printed,
// unless its norm has stalled within kStallFactor of the accuracy in a
// sound state (then the warning stands); a norm that still crawls one way
// has not stalled. Earlier steps short of theirs are only counted: the
// steps after them iterate on from where they stopped.
bool check_final_state(NewtonRun& r) {
  if (r.converged || r.s != r.ntot) return true;
  r.k = std::min(r.k, r.step.maxit);
  const int last = std::min(kStallIterations, r.step.maxit);
  if (r.near_accuracy >= last && r.crawl < last && stalled_state_sound(r)) {
    unit_write(r.LUNPRI, Line().A(" *** NONSTA: load step").I(r.s, 5)
                             .A(", the last of the run, has stopped within")
                             .I(static_cast<int>(kStallFactor), 4)
                             .A(" times its accuracy;").str());
    unit_write(r.LUNPRI, "     its state is accepted");
    return true;
  }
  unit_write(r.LUNPRI, Line().A(" *** NONSTA: load step").I(r.s, 5)
                           .A(", the last of the run, has not converged in").I(r.k, 5)
                           .A(" iterations;").str());
  unit_write(r.LUNPRI, "     its state is not an equilibrium and is not accepted");
  unit_write(r.screen, Line().A("Load step").I(r.s, 5)
                           .A(", the last of the run, has not converged: the analysis fails")
                           .str());
  unit_flush(r.screen);
  return r.step_failed();
}

// The step's prints, when its print flag is set.
bool print_step(NewtonRun& r) {
  if (r.step.print != 1) return true;
  const LoadStepParameters& step = r.step;
  StepPrintControl pc;
  pc.fem_print = r.IPRFEM, pc.print_format = r.IPRFOR, pc.key_results = r.IKURV;
  pc.friction = step.friction_mode, pc.nloads = r.nloads;
  pc.temperature = load_type_group(r.ILGCTL, 12) > 0 ? 1 : 0;
  pc.pressure = load_type_group(r.ILGCTL, 13) > 0 ? 1 : 0;
  // The load levels of the step, as the right-hand side takes them.
  pc.fv = r.nvol == 1 ? step.fraction[kVolu] : 0.0;
  pc.fs = step.active[kSfor] == 1 ? step.fraction[kSfor] : 0.0;
  pc.fc = r.ncur == 1 ? step.fraction[kCurr] : 0.0;
  pc.fb = step.fraction[kFloa];
  int pst = 0;
  print_static_step(r.s, r.IWA, r.IADR, pc, r.LUNPRI, pst);
  if (pst < 0) return r.step_failed();
  return true;
}

// The step on the static results file; at the end of a load group (and
// after the last step) the configuration file, and the dump of the work
// array for a restart.
bool store_step(NewtonRun& r) {
  AnalysisArrays& a = r.a;
  const LoadStepParameters& step = r.step;
  const int s = r.s;
  for (const auto& [n, d] : {std::pair{3 * s + 14, a.ELRES}, std::pair{3 * s + 12, a.DISTOT},
                             std::pair{3 * s + 13, a.COODEF}}) {
    PUTDAR(r.KEY, r.MPFSTA, d, n, static_cast<int>(d.size()), 2, r.LUNPRI, r.ierr);
    if (r.ierr != 0) return r.step_failed();
    r.KEY[0] += 1;
  }
  if (r.ICONF >= 1 && (step.dump == 1 || s == r.ntot)) {
    CONFIG_TO_FILE(s == r.ntot && step.dump != 1 ? r.nlg + 1 : r.group, r.nlg, s, r.key(7),
                   r.NNOD, a.COODEF, a.DISTOT, r.LUNPRI, r.ierr);
    if (r.ierr != 0) return r.step_failed();
  }
  if (step.dump == 1) {
    // The modes the step ran with, from which a restart goes on.
    a.KEYPAR[80] = step.friction_mode, a.KEYPAR[81] = step.spring_mode;
    a.KEYPAR[65] = step.memory_mode;
    a.KEYPAR[46] = s;
    // The dump holds the model's seabed, not the risen one of the step.
    const float level = a.RKEY[kRkeyZbot - 1];
    if (r.burial > 0.0) a.RKEY[kRkeyZbot - 1] = r.seabed;
    // Nor the winches' run lengths (word 32): a restart specifies its
    // winch runs anew and refuses a winch that already has one.
    std::vector<double> runs;
    for (std::size_t w = 0; w < static_cast<std::size_t>(std::max(r.key(55), 0)) &&
                            kWinchValues * (w + 1) <= a.RWINCH.size();
         ++w) {
      runs.push_back(std::exchange(a.RWINCH[kWinchValues * w + 31], 0.0));
    }
    DADUMP(r.IWA, INSPAR(33), s, 0, r.LUNPRI, r.ierr);
    a.RKEY[kRkeyZbot - 1] = level;
    for (std::size_t w = 0; w < runs.size(); ++w) a.RWINCH[kWinchValues * w + 31] = runs[w];
    if (r.ierr != 0) return r.step_failed();
    // A restart takes the dump only together with the model it belongs to.
    if (dms_stamp_from_model(INSPAR(21), INSPAR(3), INSPAR(33), INSPAR(3)) != 0) {
      r.ierr = -1;
      return r.step_failed();
    }
    r.last_dump = s;
  }
  return true;
}

// ---------------------------------------------------------------------------
// End of the run.

// The transient arrays released, the key record of the static results file,
// and the connectivity (which boundary changes may have changed) stored.
bool close_results(NewtonRun& r) {
  int& ierr = r.ierr;
  DMSREL(r.IWA, 92, 7000, ierr);
  DMSREL(r.IWA, 91, 7000, ierr);
  if (ierr != 0) return r.fail(7000, -1);
  PUTKAR(INSPAR(22), r.KEY, r.names, r.MPFSTA, 3, ierr);
  if (ierr != 0) return r.fail(7000, -1);
  PUTIAR(r.KEY, r.MPFSTA, r.a.MNPC, 6, static_cast<int>(r.a.MNPC.size()), r.LUNPRI, ierr);
  if (ierr == 0) {
    PUTIAR(r.KEY, r.MPFSTA, r.a.MPMNPC, 7, static_cast<int>(r.a.MPMNPC.size()), r.LUNPRI, ierr);
  }
  if (ierr != 0) return r.fail(1140, -1);
  return true;
}

// The common tail, also after every failure (the failure reported first):
// the side file closed, the key record after a failure, the restart hint,
// the failing step on the terminal, the count of steps that missed their
// accuracy.
void end_run(NewtonRun& r, int& IERR) {
  const int LUNPRI = r.LUNPRI, screen = r.screen;
  if (r.visual_joined) {
    int st = 0;
    RESIGN_FEDERATE(st);
    r.visual_joined = false;
    if (st != 0 && r.status == 0 && IERR == 0) {
      unit_write(LUNPRI, " *** Error in NONSTA after RESIGN_FEDERATE");
      unit_write(LUNPRI, Line().A("      IERRL =").I(st, 12).str());
    }
  }
  if (r.burial > 0.0 && !r.a.RKEY.empty()) r.a.RKEY[kRkeyZbot - 1] = r.seabed;
  if (r.status != 0) {
    IERR = r.status;
    ERRRTN("NONSTA", r.label, LUNPRI, IERR);
  }
  if (r.side_file) {
    unit_close(INSPAR(61));
    r.side_file = false;
  }
  if (IERR != 0) {
    int ierr = 0;
    PUTKAR(INSPAR(22), r.KEY, r.names, r.MPFSTA, 3, ierr);
    if (ierr != 0) IERR = ierr;
  }
  if (r.last_dump > 0) {
    unit_write(LUNPRI, Line().A(" You may restart this run starting with load step ")
                           .I(r.last_dump + 1, 4).str());
    const int nlg = r.ILGCTL[2], nlgdef = r.ILGCTL[0], group = r.group;
    if (group < nlg) {
      unit_write(LUNPRI, Line().A(" i.e start again with load group no:").I(group, 3).str());
    } else if (group == nlg && group < nlgdef) {
      unit_write(LUNPRI, Line().A(" i.e start again with load group no:").I(group + 1, 3).str());
      unit_write(LUNPRI, "     or parameter variation step no:  1");
    } else if (group == nlg) {
      unit_write(LUNPRI, " i.e parameter variation step no: 1");
    } else if (group > nlgdef) {
      unit_write(LUNPRI, Line().A(" i.e parameter variation step no:")
                             .I(r.last_dump - r.nsteps + 1, 3).str());
    }
  }
  if (IERR != 0 && r.s > 0) {
    unit_write(screen, Line().A("Error detected at incremental step no ").I(r.s, 5)
                           .A(", iteration no ").I(r.k, 5).str());
    unit_flush(screen);
  }
  if (r.not_converged > 0) {
    const int steps = std::min(r.s, r.ntot);
    unit_write(LUNPRI, "*** WARNING: THE REQUIRED ACCURACY WAS NOT ACHIEVED ***");
    unit_write(LUNPRI, Line().A("    FOR").I(r.not_converged, 5).A(" OF THE").I(steps, 5)
                           .A(" LOAD STEPS").str());
    unit_write(screen, Line().A("The required accuracy was not achieved for")
                           .I(r.not_converged, 5).A(" of the").I(steps, 5)
                           .A(" load steps").str());
    unit_flush(screen);
  }
}

// End moves that no load group of the input asks for bring the ends to
// their given positions only: the ends keep the directions of the catenary
// start, whose end rotations the input did not ask to be applied.
void keep_start_end_rotations(NewtonRun& r) {
  if (!r.start_end_moves || r.a.COOBND.size() < 12 * static_cast<std::size_t>(r.NNOD)) return;
  for (std::size_t n = 0; n < static_cast<std::size_t>(r.NNOD); ++n) {
    for (std::size_t k = 3; k < 6; ++k) r.a.COOBND[12 * n + 6 + k] = r.a.COOBND[12 * n + k];
  }
}

}  // namespace

// ---------------------------------------------------------------------------
void INIBOU(std::span<std::int32_t> IWA, std::span<std::int32_t> IADR,
            std::span<const std::int32_t> ILGCTL, std::span<const float> RLGCTL,
            std::span<const std::int32_t> IBVAR, std::span<const float> RBVAR, int NBVAR,
            std::span<std::int32_t> KEYPAR, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int LUNPRI,
            int& IERR) {
  IERR = 0;
  const auto fail = [&]() {
    IERR = -1;
    ERRRTN("INIBOU", 7000, LUNPRI, IERR);
  };
  const int nlg = ILGCTL.size() >= 3 ? ILGCTL[2] : 0;
  const int code = (ILGCTL.size() >= 2 ? ILGCTL[1] : 0) + 1;
  int n = 0;
  for (int g = 1; g <= nlg; ++g) {
    if (load_group_boundary_flag(ILGCTL, g) == 0) continue;
    const LoadEntry e = load_group_entry(ILGCTL, g, code);
    if (e.found) n += e.count / 11;
  }
  n += std::max(NBVAR, 0);
  int p385 = 0, p386 = 0, ierr = 0;
  DEFAL1(IWA, 385, std::max(10 * n, 1), 1, p385, 7000, ierr);
  if (ierr != 0) return fail();
  DEFAL1(IWA, 386, std::max(7 * n, 1), 2, p386, 7000, ierr);
  if (ierr != 0) return fail();
  clear_words(IWA, p385, std::max(10 * n, 1));
  clear_words(IWA, 2 * (p386 - 1) + 1, 2 * std::max(7 * n, 1));
  IADR[384] = p385;
  IADR[385] = p386;
  KEYPAR[90] = n;
  if (n >= 1) {
    const std::span<std::int32_t> ib = IWA.subspan(static_cast<std::size_t>(p385 - 1),
                                                   static_cast<std::size_t>(10 * n));
    const std::span<double> rb(dble_view(IWA).at(p386), static_cast<std::size_t>(7 * n));
    INICHG(ILGCTL, RLGCTL, IBVAR, RBVAR, NBVAR, ib, rb, KEYPAR, LINFEM, IASEDA, IASNC, MNPC,
           MPMNPC, LUNPRI, IERR);
    if (IERR != 0) return fail();
  }
}

// ---------------------------------------------------------------------------
void NONSTA(std::span<std::int32_t> IWA, std::span<std::int32_t> IADR, int ICMETH, int NSTVAR,
            int IOFPOS, int ICUVAR, int MAXIPV, float RACUPV, int IBOFRI, int IMMEM, int NBOUVA,
            int ILSPRI, std::span<std::int32_t> KEY, std::string_view IDRUN,
            std::span<std::int32_t> MPFSTA, std::span<const std::int32_t> ILGCTL,
            std::span<const float> RLGCTL, int IPRFEM, int IRUNTY, int IPRFOR,
            int IPRNRM, int IKURV, int ICONF, std::string_view IDSYS, int LUNPRI,
            int& IERR, std::span<const std::string> VESIDS) {
  IERR = 0;
  NewtonRun r;
  r.IWA = IWA, r.IADR = IADR, r.ICMETH = ICMETH, r.NSTVAR = NSTVAR, r.IOFPOS = IOFPOS;
  r.ICUVAR = ICUVAR, r.MAXIPV = MAXIPV, r.RACUPV = RACUPV, r.IBOFRI = IBOFRI, r.IMMEM = IMMEM;
  r.NBOUVA = NBOUVA, r.ILSPRI = ILSPRI, r.KEY = KEY, r.MPFSTA = MPFSTA;
  // The load-group data live in the static input arrays of the work array,
  // which the releases below may move: the run keeps its own copy.
  r.ilgctl.assign(ILGCTL.begin(), ILGCTL.end());
  r.rlgctl.assign(RLGCTL.begin(), RLGCTL.end());
  // The catenary start leaves the line's ends within its tolerance of the
  // positions the input gives: its end moves close the gaps in the first
  // load group unless a group applies them.
  if (ICMETH == 3 && load_type_group(r.ilgctl, kDisp) <= 0) {
    set_load_type_group(r.ilgctl, kDisp, 1);
    r.start_end_moves = true;
  }
  r.ILGCTL = r.ilgctl, r.RLGCTL = r.rlgctl;
  r.IPRFEM = IPRFEM, r.IRUNTY = IRUNTY, r.IPRFOR = IPRFOR, r.IPRNRM = IPRNRM, r.IKURV = IKURV;
  r.ICONF = ICONF, r.LUNPRI = LUNPRI;
  r.names.assign(10, std::string(IDRUN));
  r.idsys = std::string(IDSYS);
  r.vessel_ids.assign(VESIDS.begin(), VESIDS.end());
  r.screen = INSPAR(19);
  // The pivot tolerance: a nearly inextensible bar (EA of 1e9 on metre
  // elements) inclined in a current leaves pivots of its lateral tension
  // stiffness a billionth of its axial stiffness, which double precision
  // holds to seven digits; a singular dof leaves round-off far below.
  r.eps = std::pow(10.0, -(4 * INSPAR(11) / 5));
  r.tiny = std::pow(10.0, 1 - INSPAR(14));
  if (!has_load_groups(r)) {
    IERR = -11;
    ERRRTN("NONSTA", 7200, LUNPRI, IERR);
    return;
  }

  // Set-up.
  if (!read_system_parameters(r) || !check_current_input(r) || !book_work_arrays(r) ||
      !fetch_analysis_arrays(r)) {
    return end_run(r, IERR);
  }
  clear_start_state(r);
  keep_start_end_rotations(r);
  if (!set_up_drag_chains(r) || !copy_current_profile(r) || !check_soil_tables(r) ||
      !open_side_file(r) || !set_up_nodal_loads(r) || !set_up_boundary_changes(r) ||
      !set_up_temperature_pressure(r) || !set_up_pipes_winches_and_modes(r) ||
      !set_up_equation_system(r) || !prepare_load_steps(r)) {
    return end_run(r, IERR);
  }

  // The load steps and variation steps, then the closing pass, which only
  // assembles at the final state.
  for (r.s = r.first; r.s <= r.ntot + 1; ++r.s) {
    if (!start_load_step(r)) return end_run(r, IERR);
    if (!r.closing) remember_step_start(r);
    if (!set_step_loads(r) || !move_prescribed_nodes(r) || !form_at_step_start(r)) {
      return end_run(r, IERR);
    }
    if (r.closing) break;
    if (!set_up_visualisation(r)) return end_run(r, IERR);
    if (!predict(r) || !iterate_to_equilibrium(r) || !form_at_equilibrium(r) ||
        !export_visualisation(r) || !check_step_state(r) || !print_step(r) ||
        !check_final_state(r) || !store_step(r)) {
      return end_run(r, IERR);
    }
  }
  r.s = std::min(r.s, r.ntot + 1);
  close_results(r);
  end_run(r, IERR);
}

}  // namespace tendra
