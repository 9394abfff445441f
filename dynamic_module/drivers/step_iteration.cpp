#include "dynamic_module/drivers/step_iteration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "dynamic_module/drivers/result_services.h"
#include "dynamic_module/drivers/slug_flow.h"
#include "dynamic_module/drivers/time_loop_services.h"
#include "dynamic_module/drivers/water_kinematics_setup.h"
#include "environment/current/current_evaluation.h"
#include "environment/waves/regular_waves.h"
#include "fem/contact_check.h"
#include "fem/contact_tables.h"
#include "fem/element_force_print.h"
#include "fem/kernels/finite_rotations.h"
#include "fem/material_memory.h"
#include "fem/kernels/line_tools.h"
#include "fem/nodal_loads.h"
#include "fem/soil_contact_tables.h"
#include "fem/system_formation.h"
#include "fem/update.h"
#include "linalg/skyline_solver.h"
#include "linalg/solver_dispatch.h"
#include "linalg/sparse_dispatch.h"
#include "seafloor/contact_records.h"

namespace tendra {

namespace {

// Words of the step control record (numbered from 1).
enum StepWord : int {
  kSwStiffness = 3, kSwPrescribed = 5, kSwHydro = 6, kSwGravity = 7, kSwPass = 9,
  kSwFlowLoads = 11, kSwDampingKept = 12, kSwDampingOption = 13, kSwIterationType = 18,
  kSwPositions = 20, kSwWaves = 24, kSwRampSteps = 25, kSwMaxIterations = 26, kSwFlowOption = 27,
  kSwContinue = 33, kSwCurrent = 34, kSwDampingOnce = 39, kSwDampingMatrix = 40, kSwTension = 51,
  kSwSubdivision = 52, kSwLevel = 53
};

// Words the formation may change that each pass and the exit restore.
constexpr std::array<int, 7> kKeptStepWords = {12, 13, 15, 36, 37, 38, 39};

// Words of the tension-variation record (array 217): the vessel's stroke
// at the node with its velocity and acceleration at the start of the step
// (6 to 8) and at its end (9 to 11), as the vessel motions keep them.
enum TensionWord : int {
  kTvNode = 1, kTvType = 2, kTvKd = 3, kTvKv = 4, kTvKa = 5, kTvStroke = 6, kTvVelocity = 7,
  kTvAcceleration = 8, kTvIterStroke = 9, kTvIterVelocity = 10, kTvIterAcceleration = 11,
  kTvMode = 16
};

// The numbered arrays of the step, looked up afresh at every call.
struct StepArrays {
  std::span<std::int32_t> MNPC, MPMNPC, MADOF, MCEQ, MPMCEQ, MEQN, MSOL, IASEDA, IPSTFD, IASNC;
  std::span<std::int32_t> INOCOM, ICONB, ICONF2, IASKEW, ISTHOR, INODST, NODRIC, IBCOEL, LINFEM;
  std::span<std::int32_t> ISPRIN, GRIDDEP, GRIDHEAD, IDYNFO, VIVINT;
  std::span<float> RASEDA, DREF, RDYNFO, VIVREAL, GRIDFRAME, RPOFLO, RNOCOM;
  std::span<std::int32_t> IPPOFL, IPOFLO;
  std::span<double> COEFF, RAELDA, SYSTIF, SYLINC, RINT, RVOL, COOREF, COODEF, TSKEW, FLXROT;
  std::span<double> DISLAS, COORD, SURFEL, TRAMAT, VELOC, DYNDIS, RELVEL, SCRTCH, DELRES;
  std::span<double> DYNLOA, WAVVEL, WAVACC, AXFITE, ACCEL, RTONOD, SPARSE, DISREF, CRSDAT;
  std::span<double> ECCDEP, CURNOD, DISINC, STDACO, RQAVO, DRAG, CONTACT, RSPRIN, TENVAR;
  std::span<double> VIVDAMP, VIVWORK, PRESINC, SKEWEND, HYDCOEF;
  // Retained per element: the linearised damping matrix in element axes
  // (ECT, formed in the run's first step) and the step's damping matrix in
  // system axes for the passes that keep the factorised matrix (VDISST).
  std::span<double> ECT, VDISST;
  std::span<std::int32_t> IPAREG, HYDINDEX;
  std::span<float> RPAREG;
};

// The arrays every model has; the number of the first missing one, 0 when
// all are there.
int fetch_step_arrays(std::span<std::int32_t> IWA, StepArrays& a) {
  const ArrayViews v(IWA);
  int missing = 0;
  const auto need = [&](auto s, int n) {
    if (s.empty() && missing == 0) missing = n;
    return s;
  };
  a.MNPC = need(v.ints(17), 17), a.MPMNPC = need(v.ints(18), 18), a.MADOF = need(v.ints(20), 20);
  a.MCEQ = v.ints(21), a.COEFF = v.dbls(22), a.MPMCEQ = need(v.ints(23), 23);
  a.MEQN = need(v.ints(24), 24), a.MSOL = need(v.ints(25), 25), a.IASEDA = need(v.ints(26), 26);
  a.RASEDA = need(v.reals(27), 27), a.IPSTFD = need(v.ints(29), 29);
  a.RAELDA = need(v.dbls(30), 30), a.IASNC = need(v.ints(31), 31), a.INOCOM = v.ints(33);
  a.SYSTIF = need(v.dbls(43), 43), a.SYLINC = need(v.dbls(45), 45);
  a.RINT = need(v.dbls(63), 63), a.RVOL = need(v.dbls(64), 64), a.COOREF = need(v.dbls(65), 65);
  a.COODEF = need(v.dbls(40), 40), a.IASKEW = need(v.ints(72), 72), a.TSKEW = v.dbls(71);
  a.FLXROT = v.dbls(75), a.ISTHOR = v.ints(79), a.DREF = v.reals(80);
  a.DISLAS = need(v.dbls(81), 81), a.COORD = need(v.dbls(138), 138);
  a.SURFEL = need(v.dbls(139), 139), a.TRAMAT = need(v.dbls(141), 141);
  a.VELOC = need(v.dbls(146), 146), a.DYNDIS = need(v.dbls(147), 147);
  a.RELVEL = need(v.dbls(155), 155), a.SCRTCH = v.dbls(156), a.DELRES = need(v.dbls(157), 157);
  a.DYNLOA = need(v.dbls(159), 159), a.WAVVEL = need(v.dbls(180), 180);
  a.WAVACC = need(v.dbls(181), 181), a.AXFITE = need(v.dbls(182), 182);
  a.ACCEL = need(v.dbls(191), 191), a.RTONOD = need(v.dbls(203), 203);
  a.SPARSE = v.dbls(323), a.DISREF = need(v.dbls(361), 361), a.CRSDAT = need(v.dbls(374), 374);
  a.INODST = need(v.ints(379), 379), a.ECCDEP = need(v.dbls(384), 384);
  a.CURNOD = v.dbls(61), a.DISINC = v.dbls(38), a.NODRIC = v.ints(382), a.ICONB = v.ints(35);
  a.ICONF2 = v.ints(36), a.STDACO = v.dbls(37), a.IBCOEL = v.ints(70), a.LINFEM = v.ints(51);
  a.RQAVO = v.dbls(333), a.DRAG = v.dbls(371), a.CONTACT = v.dbls(370);
  a.ISPRIN = v.ints(317), a.RSPRIN = v.dbls(318);
  a.GRIDDEP = v.ints(337), a.GRIDHEAD = v.ints(335), a.GRIDFRAME = v.reals(336);
  a.IPPOFL = v.ints(83), a.IPOFLO = v.ints(84), a.RPOFLO = v.reals(85);
  a.IDYNFO = v.ints(201), a.RDYNFO = v.reals(202), a.TENVAR = v.dbls(217);
  a.VIVINT = v.ints(249), a.VIVREAL = v.reals(250), a.VIVDAMP = v.dbls(253);
  a.VIVWORK = v.dbls(254), a.PRESINC = v.dbls(243), a.SKEWEND = v.dbls(244);
  a.IPAREG = v.ints(133), a.RPAREG = v.reals(134);
  a.HYDINDEX = v.ints(390), a.HYDCOEF = v.dbls(392);
  a.ECT = v.dbls(113), a.VDISST = v.dbls(163);
  a.RNOCOM = v.reals(34);
  return missing;
}

// What the passes of one step share: the arguments, the arrays, the work
// vectors of the formation and the solver, and the pass in hand.
struct StepRun {
  std::span<std::int32_t> IWA, ISTCTL;
  std::span<const std::int32_t> IADR, KEYPAR, MPAR;
  std::span<const float> RKEY;
  std::span<const double> CONSTC;
  std::span<double> VVELST, VVELEN, VACCST, VACCEN, CVPVEL, CVPACC;
  std::span<double> PVINC, PAINC, PVEND, PAEND, PVNEXT, PANEXT;
  float ACCUR = 0.0F;
  double TIME = 0.0;
  int ISTEP = 0;
  int* NEQERR = nullptr;
  int NDYNLO = 0, IVIV = 0, ITENS = 0, unit = 0;

  StepArrays a;
  MoonpoolColumns moonpool;
  std::array<std::int32_t, kKeptStepWords.size()> kept{};
  int nnod = 0, ndof = 0, neq = 0, nnodis = 0, nel = 0;
  double tiny = 0.0, eps = 0.0, alim = 30.0, ramp = 1.0;
  int prescribed = 0;  // prescribed displacements are imposed in this pass
  int K = 0;           // stiffness-update count left
  int entered_k = 0;   // K as the step came in
  int iteration_type = 0;
  int nviv = 0;
  bool waves_in_loop = false;
  // Tension variation: dof k of node N, type and reference mode.
  int tv_node = 0, tv_dof = 0, tv_type = 0, tv_mode = 0;
  double tv_force = 0.0;  // the load of the pass on the node's vertical equation
  double prev = 0.0, norm = 0.0, change = 0.0;
  int pass = 0;
  // The contact topology changed in this pass: the equation system was set
  // up anew and holds no factorised matrix.
  bool reprofiled = false;

  // Work vectors of the formation, the update and the solver.
  std::vector<std::int32_t> ihflag, ipair, nodes;
  // Each element's hydrodynamic coefficients: the model's, or zeros.
  std::span<const std::int32_t> hyd_index;
  std::span<const double> hyd_coefficients;
  std::vector<double> sta, stb, coefs, sinc, dinc, saved, rwork, still, viv_matrix;
  // Stress-strain beams: their wall points and material states.
  Crs0Memory memory;

  int word(int w) const { return ISTCTL[static_cast<std::size_t>(w - 1)]; }
  void set_word(int w, int v) { ISTCTL[static_cast<std::size_t>(w - 1)] = v; }
  int key(int w) const { return KEYPAR[static_cast<std::size_t>(w - 1)]; }
  void restore_kept_words() {
    for (std::size_t i = 0; i < kKeptStepWords.size(); ++i) set_word(kKeptStepWords[i], kept[i]);
  }
};

// ---------------------------------------------------------------------------
// Failure reports.

// The print-file block of a failure: an empty line, the step line (and the
// iteration line), two empty lines; then the same on the terminal.
void write_step_block(const StepRun& r, bool with_iteration) {
  const int unit = r.unit, screen = INSPAR(19);
  unit_write(unit, "");
  unit_write(unit, Line().X(7).A("DURING TIME STEP NO ").I(r.ISTEP, 10).A(" (TIME=")
                       .F(r.TIME, 12, 2).A(" SEC)").str());
  if (with_iteration) unit_write(unit, Line().X(7).A("ITERATION NO ").I(r.pass, 3).str());
  unit_write_empty(unit, 2);
  unit_write(screen, Line().A(" Error detected at time step no ").I(r.ISTEP, 10).A(" (Time=")
                         .F(r.TIME, 12, 2).A(" sec)").str());
  if (with_iteration) unit_write(screen, Line().A(" Iteration no ").I(r.pass, 3).str());
  FLUSTD();
}

// The report of a failure at `label` with status IERR (-1 when the failing
// call left 0); false, for the pass to stop.
bool step_failed(const StepRun& r, int label, int& IERR) {
  if (IERR == 0) IERR = -1;
  ERRRTN("NONDY1", label, r.unit, IERR);
  write_step_block(r, label != 7100 && label != 7300);
  return false;
}

// ---------------------------------------------------------------------------
// Material memory of the stress-strain beams and of the beams with a
// tabulated bending hysteresis: the formation works on the states of array
// 377 and the step keeps the committed ones in array 378.

constexpr int kMemoryPositions = 375, kMemoryWall = 376, kMemoryWorking = 377,
              kMemoryCommitted = 378;

// The wall points and states of the stress-strain beams; the committed
// states (array 378) must be there too.
bool locate_material_memory(StepRun& r, int& IERR) {
  int absent = crs0_memory_data(r.IWA, r.a.CRSDAT, r.a.IASNC, r.key(1), r.memory);
  if (absent == 0 && ArrayViews(r.IWA).dbls(kMemoryCommitted).empty()) absent = kMemoryCommitted;
  if (absent == 0) return true;
  report_array_not_in_core(r.unit, "NONDY1", absent, "material state array");
  IERR = -1;
  return step_failed(r, 7100, IERR);
}

// The material states of array FROM into array TO.
bool copy_material_memory(StepRun& r, int from, int to, int& IERR) {
  if (r.key(95) != 1) return true;
  ArrayViews v(r.IWA);
  const std::span<const double> source = v.dbls(from);
  const std::span<double> target = v.dbls(to);
  if (source.empty() || target.size() < source.size()) {
    report_array_not_in_core(r.unit, "NONDY1", source.empty() ? from : to,
                             "material state array");
    IERR = -1;
    return step_failed(r, 7100, IERR);
  }
  std::copy(source.begin(), source.end(), target.begin());
  return true;
}

// ---------------------------------------------------------------------------
// Coupled bodies: the body work area (its single-precision view and start
// table) and the motion rows of UBODY, 18 values a body.

constexpr int kBodyArea = 331, kBodyStarts = 332, kBodyRows = 226;
constexpr int kBodyRowValues = 18;
// The body arrays the motion rows are taken from.
constexpr std::array<int, 4> kBodyRowSources = {661, 664, 666, 667};

// The body arrays each pass copies into the motion rows must all be in the
// work area, with room for every coupled body.
bool locate_body_rows(StepRun& r, int& IERR) {
  const ArrayViews v(r.IWA);
  const std::span<const float> area = v.reals(kBodyArea);
  const std::span<const std::int32_t> starts = v.ints(kBodyStarts);
  const std::size_t ncb = static_cast<std::size_t>(r.key(71));
  int absent = 0;
  if (area.empty()) absent = kBodyArea;
  if (absent == 0 && starts.size() < 667) absent = kBodyStarts;
  if (absent == 0 && v.dbls(kBodyRows).size() < kBodyRowValues * ncb) absent = kBodyRows;
  if (absent != 0) {
    report_array_not_in_core(r.unit, "NONDY1", absent);
    IERR = -1;
    return step_failed(r, 7100, IERR);
  }
  static constexpr std::array<std::size_t, 4> kPerBody = {12, 9, 6, 6};
  for (std::size_t i = 0; i < kBodyRowSources.size(); ++i) {
    const std::int64_t first = starts[static_cast<std::size_t>(kBodyRowSources[i] - 1)];
    if (first < 1 || first - 1 + static_cast<std::int64_t>(kPerBody[i] * ncb) >
                         static_cast<std::int64_t>(area.size())) {
      unit_write(r.unit, Line().A(" *** NONDY1: body array").I(kBodyRowSources[i], 5)
                             .A(" does not hold the coupled bodies").str());
      IERR = -1;
      return step_failed(r, 7100, IERR);
    }
  }
  return true;
}

// The bodies' motions of the pass into their rows of UBODY.
void store_body_rows(StepRun& r) {
  if (r.key(71) < 1) return;
  const ArrayViews v(r.IWA);
  STOELM(2, r.key(71), v.reals(kBodyArea), v.ints(kBodyStarts), v.dbls(kBodyRows));
}

// ---------------------------------------------------------------------------
// Entry.

bool enter_step(StepRun& r, int& IERR) {
  r.tiny = std::pow(10.0, 1 - INSPAR(14));
  r.eps = std::pow(10.0, -(5 * INSPAR(11) / 8));
  r.alim = r.word(kSwSubdivision) == 1 ? 5.0 : 30.0;
  r.nnod = r.MPAR[0], r.ndof = r.MPAR[2], r.neq = r.MPAR[10];
  r.nnodis = r.key(7), r.nel = r.key(69);
  for (std::size_t i = 0; i < kKeptStepWords.size(); ++i) r.kept[i] = r.word(kKeptStepWords[i]);
  r.K = r.entered_k = r.word(kSwStiffness);
  r.iteration_type = r.word(kSwIterationType);
  const int missing = fetch_step_arrays(r.IWA, r.a);
  if (missing != 0) {
    report_array_not_in_core(r.unit, "NONDY1", missing);
    IERR = -1;
    return step_failed(r, 7100, IERR);
  }
  if (r.key(95) == 1 && !locate_material_memory(r, IERR)) return false;
  if (r.key(71) >= 1 && !locate_body_rows(r, IERR)) return false;
  if (r.key(90) >= 1 && !bind_moonpool_columns(r.IWA, r.moonpool, r.unit)) {
    IERR = -1;
    return step_failed(r, 7100, IERR);
  }
  if (r.word(kSwTension) == 1) {
    if (r.a.TENVAR.size() < 16) {
      unit_write(r.unit, " *** NONDY1: no tension-variation record (array 217)");
      IERR = -1;
      return step_failed(r, 7100, IERR);
    }
    const auto w = [&](int k) { return r.a.TENVAR[static_cast<std::size_t>(k - 1)]; };
    r.tv_node = static_cast<int>(std::lround(w(kTvNode)));
    r.tv_type = static_cast<int>(std::lround(w(kTvType)));
    r.tv_mode = static_cast<int>(std::lround(w(kTvMode)));
    if (r.tv_node < 1 || r.tv_node > r.nnod) {
      unit_write(r.unit, Line().A(" *** NONDY1: tension-variation node").I(r.tv_node, 8)
                             .A(" is not in the model").str());
      IERR = -1;
      return step_failed(r, 7100, IERR);
    }
    r.tv_dof = r.a.MADOF[static_cast<std::size_t>(r.tv_node - 1)] + 2;
  }
  // Element damping matrices kept between passes and steps need a slot per
  // element: the linearised matrix (damping option 0), and the step's
  // matrix under modified Newton iterations.
  const std::size_t slots = static_cast<std::size_t>(12 * r.nnodis) * std::max(r.nel, 0);
  const bool linearised = r.word(kSwDampingOption) == 0 && r.word(kSwDampingOnce) != 0;
  const bool kept = r.word(kSwDampingKept) == 1 && r.iteration_type >= 3;
  const int short_slots = linearised && r.a.ECT.size() < slots ? 113
                          : kept && r.a.VDISST.size() < slots  ? 163
                                                               : 0;
  if (short_slots != 0) {
    report_array_not_in_core(r.unit, "NONDY1", short_slots);
    IERR = -1;
    return step_failed(r, 7100, IERR);
  }
  if (r.IVIV == 1) r.nviv = static_cast<int>(r.a.VIVREAL.size() / 5);
  r.prescribed = r.MPAR[8] >= 1 ? 1 : 0;

  // A beam whose section keeps states (formation word 17) reads its own
  // slot of these; the others share the first.
  const std::size_t elements = static_cast<std::size_t>(std::max(r.nel, 1));
  r.ihflag.assign(6 * elements, 0);
  r.sta.assign(12 * elements, 0.0), r.stb.assign(12 * elements, 0.0);
  // Each element's ten hydrodynamic coefficients (drag and added mass); a
  // model without them gets zeros, as does an element whose start is 0; a
  // table that points outside its values is refused.
  const std::span<std::int32_t> index = r.a.HYDINDEX;
  const std::span<double> coefficients = r.a.HYDCOEF;
  const std::size_t nel = static_cast<std::size_t>(std::max(r.nel, 1));
  if (index.size() >= 2 * nel && !coefficients.empty()) {
    for (std::size_t e = 0; e < static_cast<std::size_t>(r.nel); ++e) {
      const std::int64_t start = index[2 * e + 1];
      if (start < 0 || start + 9 > static_cast<std::int64_t>(coefficients.size())) {
        unit_write(r.unit, Line().A(" *** NONDY1: hydrodynamic coefficients of element")
                               .I(static_cast<std::int64_t>(e) + 1, 8).A(" out of range").str());
        IERR = -1;
        return step_failed(r, 7100, IERR);
      }
    }
    r.hyd_index = index.first(2 * nel);
    r.hyd_coefficients = coefficients;
  } else {
    r.coefs.assign(10 * nel, 0.0);
    r.ipair.assign(2 * nel, 0);
    for (int e = 0; e < r.nel; ++e) r.ipair[static_cast<std::size_t>(2 * e + 1)] = 10 * e + 1;
    r.hyd_index = r.ipair, r.hyd_coefficients = r.coefs;
  }
  r.sinc.assign(static_cast<std::size_t>(6 * r.nnod), 0.0);
  if (r.a.DISINC.size() < static_cast<std::size_t>(r.ndof)) r.dinc.assign(r.ndof, 0.0);
  r.saved.assign(static_cast<std::size_t>(r.ndof), 0.0);
  const int sparse = r.key(75) == 2 ? std::max(sparse_real_work(r.a.MSOL), 1) : 1;
  if (r.a.SPARSE.size() < static_cast<std::size_t>(sparse)) r.rwork.assign(sparse, 0.0);
  return true;
}

// ---------------------------------------------------------------------------
// Water kinematics.

// Current at the nodes (word 34).
bool update_current(StepRun& r, int label, int& IERR) {
  if (r.word(kSwCurrent) != 1) return true;
  if (r.a.CURNOD.size() < static_cast<std::size_t>(3 * r.nnod)) {
    unit_write(r.unit, " *** NONDY1: no current array (array 61)");
    IERR = -1;
    return step_failed(r, label, IERR);
  }
  CUVELO(r.key(85), r.TIME, r.a.COORD, r.nnod, r.key(85), r.RKEY[2], r.a.CURNOD, r.unit, IERR);
  return IERR == 0 || step_failed(r, label, IERR);
}

// Regular-wave kinematics at the static or the current positions.
bool regular_wave_kinematics(StepRun& r, std::span<const double> at, int label, int& IERR) {
  if (r.a.IPAREG.empty() || r.a.RPAREG.empty()) {
    unit_write(r.unit, " *** NONDY1: no regular-wave arrays (arrays 133 and 134)");
    IERR = -1;
    return step_failed(r, label, IERR);
  }
  REGWAV(at, r.TIME, r.a.IPAREG, r.a.RPAREG, r.a.WAVVEL, r.a.WAVACC, r.a.SURFEL, r.RKEY[4],
         r.nnod, r.unit, IERR);
  return IERR >= 0 || step_failed(r, label, IERR);
}

void ramp_kinematics(StepRun& r) {
  if (r.ramp >= 1.0) return;
  const std::size_t n3 = 3 * static_cast<std::size_t>(r.nnod);
  for (std::size_t i = 0; i < n3; ++i) r.a.WAVVEL[i] *= r.ramp, r.a.WAVACC[i] *= r.ramp;
  for (std::size_t i = 0; i < static_cast<std::size_t>(r.nnod); ++i) r.a.SURFEL[i] *= r.ramp;
}

bool relative_velocities(StepRun& r, int label, int& IERR) {
  // Without a current array the water moves with the waves alone.
  const std::size_t n3 = 3 * static_cast<std::size_t>(r.nnod);
  std::span<const double> current = r.a.CURNOD;
  if (current.size() < n3) {
    r.still.assign(n3, 0.0);
    current = r.still;
  }
  KINPOS(r.a.RELVEL, r.a.WAVVEL, current, r.a.VELOC, r.nnod, r.a.MADOF, r.unit, IERR);
  if (IERR != 0) return step_failed(r, label, IERR);
  // Inside a rigid moonpool column the water moves with its vessel.
  if (r.key(90) >= 1) {
    const MoonpoolColumns& m = r.moonpool;
    RMCKIN(m.ICOL, m.M, m.LEVELS, m.NODES, m.IELPOS, r.a.MADOF, m.LINES, m.VSTAT, m.VCURR,
           r.a.COORD, r.a.VELOC, r.a.SURFEL, r.a.WAVACC, r.a.RELVEL, m.count);
  }
  return true;
}

// The kinematics of the predictor: current, regular waves, the ramp and the
// relative velocities.
bool predictor_kinematics(StepRun& r, int& IERR) {
  r.ramp = 1.0;
  if (r.ISTEP < r.word(kSwRampSteps)) r.ramp = RAMPFA(r.word(kSwRampSteps), r.ISTEP, 4);
  if (!update_current(r, 7100, IERR)) return false;
  if (r.word(kSwWaves) >= 1) {
    if (r.word(kSwWaves) == 1) {
      const std::span<const double> at = r.word(kSwPositions) == 2 ? r.a.COORD : r.a.COODEF;
      if (!regular_wave_kinematics(r, at, 7100, IERR)) return false;
    }
    ramp_kinematics(r);
  }
  return relative_velocities(r, 7100, IERR);
}

bool iteration_kinematics(StepRun& r, int& IERR) {
  if (!update_current(r, 7200, IERR)) return false;
  if (r.waves_in_loop) {
    if (!regular_wave_kinematics(r, r.a.COORD, 7200, IERR)) return false;
    ramp_kinematics(r);
  }
  return relative_velocities(r, 7200, IERR);
}

// ---------------------------------------------------------------------------
// Formation.

// The words of the pass for the formation: the stiffness flag, the
// prescribed displacements, the load vectors wanted and the pass number.
void write_pass_words(StepRun& r, int stiffness, int flow_flag) {
  r.set_word(kSwStiffness, stiffness);
  r.set_word(kSwFlowLoads, flow_flag);
  r.set_word(kSwDampingMatrix, flow_flag);
  r.set_word(kSwPrescribed, r.prescribed);
  r.set_word(kSwHydro, r.entered_k >= 1 ? 1 : 0);
  r.set_word(kSwGravity, r.entered_k >= 1 && r.word(kSwPositions) != 0 ? 1 : 0);
  r.set_word(kSwPass, r.pass);
  // Iteration type 2 holds the axial forces of the predictor in the
  // iterations; the predictor itself updates them.
  r.set_word(kSwIterationType,
             r.pass == 0 && r.iteration_type == 2 ? 1 : r.iteration_type);
  r.restore_kept_words();
}

// ---------------------------------------------------------------------------
// Contact.

bool has_contact_elements(const StepRun& r) {
  return r.key(60) > 0 || r.key(101) > 0 || r.key(70) > 0;
}

// The report of a topology change that time-domain VIV loads cannot follow:
// their damping matrix has the profile of the VIV analysis.
bool viv_topology_refused(const StepRun& r, int& IERR) {
  const int unit = r.unit;
  unit_write(unit, "");
  for (const char* l : {"*** ERROR ***", "    Time domain VIV cannot be combined with change",
                        "    in finite element topology, e.g. due to change in",
                        "    boundary conditions, contact, winching.",
                        "    Topology change detected at:"}) {
    unit_write(unit, Line().X(3).A(l).str());
  }
  unit_write(unit, Line().X(3).A("    time step no ").I(r.ISTEP, 10).A(" (time=").F(r.TIME, 12, 2)
                       .A(" sec)").str());
  unit_write(unit, Line().X(3).A("    iteration no ").I(r.pass, 3).str());
  unit_write_empty(unit, 2);
  IERR = -1;
  ERRRTN("NONDY1", 7600, unit, IERR);
  return false;
}

// The equation system set up anew for the contact elements' new nodes. The
// driver keeps the matrix arrays last in the work array, so that their
// release moves no other array: the step's vectors must stay where the
// driver handed them over.
bool reprofile_step_system(StepRun& r, int& IERR) {
  const ArrayViews v(r.IWA);
  StepArrays& a = r.a;
  const double* before = v.dbls(142).data();
  std::array<std::int32_t, 3> places{};
  ADMPRASS(0, v.ints(15), r.IWA, a.MNPC, a.MPMNPC, a.MADOF, v.ints(16), a.MCEQ, a.MPMCEQ, a.MEQN,
           v.ints(343), v.ints(19), places, r.unit, IERR);
  if (IERR != 0) return step_failed(r, 7100, IERR);
  const int missing = fetch_step_arrays(r.IWA, a);
  if (missing != 0 || ArrayViews(r.IWA).dbls(142).data() != before) {
    unit_write(r.unit, " *** NONDY1: the step's arrays moved when the equation system was set up"
                       " anew");
    IERR = -1;
    return step_failed(r, 7100, IERR);
  }
  r.neq = r.MPAR[10];
  const int sparse = r.key(75) == 2 ? std::max(sparse_real_work(a.MSOL), 1) : 1;
  r.rwork.clear();
  if (a.SPARSE.size() < static_cast<std::size_t>(sparse)) r.rwork.assign(sparse, 0.0);
  r.reprofiled = true;
  return true;
}

// The contact update before a formation: rollers, tensioners and tubular
// components find the elements they touch, the pipe-in-pipe pairs their end
// geometry, at the current positions.
bool update_step_contacts(StepRun& r, int& IERR) {
  r.reprofiled = false;
  if (!has_contact_elements(r)) return true;
  const ArrayViews v(r.IWA);
  StepArrays& a = r.a;
  const int nsurfe = r.key(60), npair = r.key(101), nelart = r.key(70);
  ContactCheck c;
  ContactTables& t = c.tables;
  if (nsurfe > 0) {
    t.MCNTCE = v.ints(kArrayMcntce), t.LCNTCE = v.ints(kArrayLcntce);
    t.LELCTE = v.ints(kArrayLelcte), t.ICNTCT = v.ints(kArrayIcntct);
    t.IPCNTY = v.ints(kArrayIpcnty), t.RCNTCT = v.reals(kArrayRcntct);
  }
  t.COORD = a.COORD, t.RASEDA = a.RASEDA, t.IASEDA = a.IASEDA;
  t.NRDATS = r.key(3), t.NIDATS = r.key(2), t.IASNC = a.IASNC;
  t.MNPC = a.MNPC, t.MPMNPC = a.MPMNPC, t.KEYPAR = r.KEYPAR;
  t.REDATA = a.RAELDA, t.POS = a.DYNDIS;
  c.NSURFE = nsurfe, c.NELART = nelart, c.REC = v.dbls(kArrayContactRecords);
  c.NPAIR = npair;
  if (npair > 0) {
    c.PAIRINT = v.ints(kArrayPipPairIntegers), c.PAIRREAL = v.dbls(kArrayPipPairReals);
    c.CLIST = v.ints(kArrayPipContactList), c.SLIST = v.ints(kArrayPipSlaveList);
  }
  c.TRACON = a.TRAMAT, c.NELSTR = r.nel;
  const bool surfaces_missing = nsurfe > 0 && (t.MCNTCE.empty() || t.LCNTCE.empty() ||
                                               t.LELCTE.empty() || t.ICNTCT.empty() ||
                                               t.IPCNTY.empty() || t.RCNTCT.empty());
  const bool pairs_missing = npair > 0 && (c.PAIRINT.empty() || c.PAIRREAL.empty() ||
                                           c.CLIST.empty() || c.SLIST.empty());
  if (surfaces_missing || pairs_missing ||
      c.REC.size() < static_cast<std::size_t>(kContactRecordWords) * std::max(nelart, 0)) {
    unit_write(r.unit, " *** NONDY1: contact tables or records are not in core");
    IERR = -1;
    return step_failed(r, 7100, IERR);
  }
  bool changed = false;
  CHKCNT(0, r.pass, c, changed, r.unit, IERR);
  if (IERR != 0) return step_failed(r, 7100, IERR);
  if (!changed) return true;
  if (r.IVIV == 1) return viv_topology_refused(r, IERR);
  return reprofile_step_system(r, IERR);
}

bool form_step_system(StepRun& r, int label, int& IERR) {
  StepArrays& a = r.a;
  FormationModel m;
  m.IFOCTL = r.ISTCTL, m.ICTRL = r.KEYPAR, m.MPAR = r.MPAR, m.MNPC = a.MNPC;
  m.MPMNPC = a.MPMNPC, m.MADOF = a.MADOF, m.MEQN = a.MEQN, m.MPMCEQ = a.MPMCEQ, m.MCEQ = a.MCEQ;
  m.IASNC = a.IASNC, m.INOCOM = a.INOCOM, m.MSTRUC = a.MSOL, m.TCEQ = a.COEFF;
  m.ISEGD = a.IASEDA, m.RSEGD = a.RASEDA, m.MPCRS = a.IPSTFD, m.CRSDAT = a.CRSDAT;
  m.IPPOFL = a.IPPOFL, m.IPOFLO = a.IPOFLO, m.RPOFLO = a.RPOFLO;
  m.WCTRL = a.IPAREG, m.WPAR = a.RPAREG;
  m.ICONAT = a.IBCOEL, m.IROT = a.ICONB, m.IFLX = a.ICONF2, m.FDATA = a.STDACO;
  m.FSTATE = a.FLXROT;
  m.ELDAT = a.RAELDA, m.XREF = a.COOREF, m.DISP = a.DYNDIS, m.XCUR = a.COORD;
  m.VEL = a.VELOC, m.ACC = a.ACCEL, m.RKEY = r.RKEY, m.ISTHOR = a.ISTHOR, m.ELONG = a.DREF;
  m.current_factor = r.RKEY[2];
  m.DISPREF = a.DISLAS, m.CONTACT = a.CONTACT, m.AXF = a.AXFITE, m.TRANS = a.TRAMAT;
  m.ELRES = a.DELRES, m.IHFLAG = r.ihflag, m.STA = r.sta, m.STB = r.stb, m.IPAIR = r.hyd_index;
  // The beams' hysteresis states go on from those of the statics.
  bind_hysteresis_states(r.IWA, r.nel, m);
  m.COEF = r.hyd_coefficients, m.SM = a.SYSTIF, m.B = a.RINT, m.V2 = a.DYNLOA, m.V3 = a.RVOL;
  m.BODYF = a.RQAVO, m.SAVED = r.saved, m.CONST = r.CONSTC, m.time = r.TIME, m.ramp = r.ramp;
  m.IASKEW = a.IASKEW, m.TSKEW = a.TSKEW, m.DRAG = a.DRAG, m.ISPRIN = a.ISPRIN;
  m.RSPRIN = a.RSPRIN, m.RELVEL = a.RELVEL, m.WACC = a.WAVACC, m.SURF = a.SURFEL;
  if (r.word(kSwCurrent) == 1 && a.CURNOD.size() >= 3 * static_cast<std::size_t>(r.nnod)) {
    m.CURRENT = a.CURNOD;
  }
  m.FSLOT = a.ECT, m.CSLOT = a.VDISST;
  // Clump weights, buoys and connector bodies at the segment ends.
  m.RNOCOM = a.RNOCOM;
  if (r.key(95) == 1) {
    // The states as the work array holds them now.
    const ArrayViews v(r.IWA);
    m.crs0 = r.memory.data;
    m.crs0.WALL = v.dbls(kMemoryWall), m.crs0.MSTATE = v.dbls(kMemoryWorking);
    m.MEMPOS = v.ints(kMemoryPositions), m.HDIR = v.dbls(kMemoryWall);
    m.HSTATE = v.dbls(kMemoryWorking);
  }
  if (r.key(72) != 0 && a.GRIDHEAD.size() >= 2) {
    m.grid = SeafloorGrid{a.GRIDDEP, a.GRIDFRAME, a.GRIDHEAD, a.GRIDHEAD[0], a.GRIDHEAD[1]};
  }
  if (r.key(86) > 0) {
    const ArrayViews v(r.IWA);
    m.LINI = v.ints(365), m.LINR = v.reals(366), m.LELEM = v.ints(367), m.NLIN = r.key(86);
    if (m.LINI.empty() || m.LINR.empty() || m.LELEM.empty()) {
      unit_write(r.unit, " *** NONDY1: main riser line arrays 365 to 367 are not in core");
      IERR = -1;
      return step_failed(r, label, IERR);
    }
  }
  // Rollers, tensioners, tubular components and pipe-in-pipe pairs: their
  // committed state is DISLAS, the start of the last step. The predictor
  // forms before DISLAS takes the start of this step: it sees the slip of
  // the step before and commits it to the sticking and sliding states (or
  // no slip, when the pass forming that step's forces committed it
  // already); the iterations see the slip of this step.
  ContactFormationTables contact;
  if (r.key(60) > 0 || r.key(101) > 0) {
    ContactStateArrays at;
    at.position = 147, at.committed = 81, at.coordinates = 138;
    at.transforms = 141, at.caller = "NONDY1";
    ContactLoads loads;
    loads.roller = r.word(35), loads.pipe = r.word(58);
    loads.fR = loads.fT = loads.fP = 1.0;
    if (contact.build(r.IWA, at, loads, r.unit) != 0) {
      IERR = -1;
      return step_failed(r, label, IERR);
    }
    // The damping force of the Newmark predictor takes the accelerations at
    // the start of the step.
    contact.elements.INC = a.ACCEL;
    contact.elements.dt = r.CONSTC[25];
    m.contact = contact.elements;
  }
  if (r.key(38) == 2) {
    const int absent = soil_contact_tables(r.IWA, m.soil);
    if (absent != 0) {
      unit_write(r.unit, Line().A(" *** NONDY1: soil contact array").I(absent, 5)
                             .A(" is missing or too short").str());
      IERR = -1;
      return step_failed(r, label, IERR);
    }
  }
  if (r.key(71) > 0) m.coupled = coupled_run_arrays(r.IWA);
  DYFORM(m, r.unit, IERR);
  if (IERR != 0) return step_failed(r, label, IERR);
  // The pass that forms the forces of a converged state alone (no matrix,
  // outside the sub-step grid) also gathers the soil points' results.
  if (r.key(38) == 2 && r.K == 0 && r.word(43) == 1 && r.word(kSwLevel) != 0) {
    soil_point_results(m, r.unit, IERR);
    if (IERR != 0) return step_failed(r, label, IERR);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Loads and solution.

// The VIV damping matrix CV of the pass: c1 CV joins a matrix the pass
// forms. The predictor's load is CV (c5 v + c6 a) of the start of the step;
// an iteration's is the damping force -CV v of its velocity iterate (the
// predictor's form there would feed the damping back with the wrong sign).
bool viv_damping(StepRun& r, int stiffness, int& IERR) {
  StepArrays& a = r.a;
  if (r.pass == 0) {
    // A pass that keeps the factorised matrix takes the damping load alone.
    std::span<double> matrix = a.SYSTIF;
    if (stiffness != 1) {
      r.viv_matrix.assign(static_cast<std::size_t>(std::max(r.MPAR[11], 1)), 0.0);
      matrix = r.viv_matrix;
    }
    ADDVDMP(r.MPAR, 0, matrix, a.RTONOD, a.VIVDAMP, a.VELOC, a.ACCEL, r.CONSTC, a.MEQN, a.MSOL,
            a.VIVWORK, r.unit, IERR);
    return IERR == 0;
  }
  if (stiffness == 1) {
    ADDVDMP(r.MPAR, 1, a.SYSTIF, a.RTONOD, a.VIVDAMP, a.VELOC, a.ACCEL, r.CONSTC, a.MEQN,
            a.MSOL, a.VIVWORK, r.unit, IERR);
    if (IERR != 0) return false;
  }
  const std::size_t neq = static_cast<std::size_t>(r.neq);
  if (a.VIVWORK.size() < 2 * neq) {
    unit_write(r.unit, " *** NONDY1: no work space for the VIV damping (array 254)");
    IERR = -1;
    return false;
  }
  const std::span<double> v = a.VIVWORK.first(neq), work = a.VIVWORK.subspan(neq, neq);
  std::fill(v.begin(), v.end(), 0.0);
  for (int d = 0; d < r.ndof; ++d) {
    const int q = a.MEQN[static_cast<std::size_t>(d)];
    if (q > 0) v[static_cast<std::size_t>(q - 1)] = a.VELOC[static_cast<std::size_t>(d)];
  }
  PRESKY(a.VIVDAMP, v, a.RTONOD, work, a.MSOL, r.neq, 1, 1, -2, r.unit, IERR);
  return IERR == 0;
}

// Nodal loads and the time-domain VIV loads and damping into RTONOD.
bool nodal_and_viv_loads(StepRun& r, int stiffness, int& IERR) {
  StepArrays& a = r.a;
  std::fill(a.RTONOD.begin(), a.RTONOD.end(), 0.0);
  const auto add = [&](std::span<std::int32_t> il, std::span<float> rl, int n) {
    ADDNLO(il, rl, n, a.MEQN, 1, r.TIME, r.pass == 0 ? 0 : 1, a.TRAMAT, r.KEYPAR, r.MPAR, a.MNPC, a.MPMNPC, a.MADOF,
           a.MCEQ, a.COEFF, a.MPMCEQ, a.IASEDA, a.IASNC, r.key(2), a.RTONOD, r.unit, IERR);
    return IERR == 0;
  };
  if (r.NDYNLO >= 1 && !add(a.IDYNFO, a.RDYNFO, r.NDYNLO)) return step_failed(r, 7200, IERR);
  if (r.IVIV == 1) {
    if (r.nviv > 0 && !add(a.VIVINT, a.VIVREAL, r.nviv)) return step_failed(r, 7200, IERR);
    if (!viv_damping(r, stiffness, IERR)) return step_failed(r, 7200, IERR);
  }
  return true;
}

// The stroke of the tension-variation node: its z against the static or the
// reference position.
double tension_stroke(const StepRun& r) {
  const std::size_t z = 3 * static_cast<std::size_t>(r.tv_node - 1) + 2;
  return r.a.COORD[z] - (r.tv_mode == 1 ? r.a.COODEF[z] : r.a.COOREF[z]);
}

// The tension variation's load on the node's vertical equation: the
// predictor takes the vessel's and the node's motions at the start of the
// step; an updated tension (type 1) takes them anew in every iteration,
// a constant one (type 0) keeps the predictor's load through the step's
// iterations, which rebuild the nodal loads.
void tension_variation(StepRun& r) {
  const int k = r.tv_dof;
  const int e = r.a.MEQN[static_cast<std::size_t>(k - 1)];
  if (e <= 0) return;
  const auto w = [&](int i) { return r.a.TENVAR[static_cast<std::size_t>(i - 1)]; };
  const double kd = w(kTvKd), kv = w(kTvKv), ka = w(kTvKa);
  const std::size_t i = static_cast<std::size_t>(k - 1);
  if (r.pass == 0) {
    r.tv_force = ka * (w(kTvAcceleration) - r.VACCST[i]) + kv * (w(kTvVelocity) - r.VVELST[i]) +
                 kd * (w(kTvStroke) - tension_stroke(r));
  } else if (r.tv_type == 1) {
    r.tv_force = ka * (w(kTvIterAcceleration) - r.VACCEN[i]) +
                 kv * (w(kTvIterVelocity) - r.VVELEN[i]) +
                 kd * (w(kTvIterStroke) - tension_stroke(r));
  }
  r.a.RTONOD[static_cast<std::size_t>(e - 1)] += r.tv_force;
}

// The tensioner feed of MODE on the step's arrays: 24 integer words per
// tensioner in array 310, 66 doubles in 311, the arc lists in 312.
bool tensioner_feed(StepRun& r, int mode, int label, int& IERR) {
  const ArrayViews v(r.IWA);
  StepArrays& a = r.a;
  TENUPD(mode, a.MADOF, a.MEQN, r.key(55), v.ints(310), v.dbls(311), r.CVPVEL, r.CVPACC,
         a.VELOC, a.ACCEL, a.MPMNPC, a.MNPC, a.COORD, a.RAELDA, a.COOREF, a.DYNDIS, a.COEFF,
         v.dbls(158), v.dbls(312), a.MPMCEQ, r.nnodis, r.key(6), r.unit, IERR);
  return IERR == 0 || step_failed(r, label, IERR);
}

// The right-hand side of the pass: volume, nodal, dynamic and internal
// forces, with the flow loads and the tension variation where they apply.
bool step_right_hand_side(StepRun& r, int stiffness, int& IERR) {
  if (!nodal_and_viv_loads(r, stiffness, IERR)) return false;
  const int flow = r.word(kSwFlowOption);
  const bool flow_now = r.pass == 0 ? r.word(kSwFlowLoads) >= 1 : stiffness == 1;
  if (flow != 0 && flow_now) {
    SLGEFF(r.ISTCTL, flow_load_model(r.IWA, r.KEYPAR, r.MPAR, r.RKEY, r.CONSTC), r.CONSTC[25],
           r.TIME, r.unit, IERR);
    if (IERR != 0) return step_failed(r, r.pass == 0 ? 7100 : 7200, IERR);
  }
  if (r.word(kSwTension) == 1) tension_variation(r);
  EFFLOD(1.0, 1.0, 1.0, r.neq, r.a.RTONOD, r.a.RVOL, r.a.DYNLOA, r.a.RINT, r.a.SYLINC, 0, IERR);
  if (IERR != 0) return step_failed(r, r.pass == 0 ? 7100 : 7200, IERR);
  if (r.key(71) >= 1 && r.a.RQAVO.size() >= static_cast<std::size_t>(r.neq)) {
    for (int i = 0; i < r.neq; ++i) r.a.SYLINC[static_cast<std::size_t>(i)] += r.a.RQAVO[i];
  }
  return true;
}

bool solve_step_equations(StepRun& r, int mode, int& IERR) {
  StepArrays& a = r.a;
  if (r.pass == 0 && !a.SCRTCH.empty()) std::fill(a.SCRTCH.begin(), a.SCRTCH.end(), 0.0);
  const std::span<double> work = r.rwork.empty() ? a.SPARSE : std::span<double>(r.rwork);
  int nneg = 0;
  double ratio = 0.0, detlog = 0.0;
  *r.NEQERR = 0;
  MSOLVE(r.key(75), mode, a.MSOL, *r.NEQERR, a.SYSTIF, a.SYLINC, work, r.eps, r.neq, r.neq, 1,
         nneg, ratio, detlog, r.unit, IERR);
  if (IERR == 0) return true;
  step_failed(r, 7500, IERR);
  if (*r.NEQERR > 0) {
    int inod = 0, ildof = 0, isupn = 0, st = 0;
    FNDIEQ(*r.NEQERR, a.MEQN, a.MADOF, {}, a.MPMNPC, a.MNPC, a.IASNC, a.LINFEM, a.IASEDA, r.neq,
           r.ndof, r.nnod, 0, r.MPAR[1], r.nel, r.key(15), r.key(2), inod, ildof, isupn, 1,
           r.unit, st);
  }
  return false;
}

// ---------------------------------------------------------------------------
// Update of the state.

// End-of-step velocities and accelerations of the free dofs from the
// solution x: the Newmark relations in the predictor, their increments in
// the iterations.
void update_free_motions(StepRun& r) {
  const double c1 = r.CONSTC[0], c2 = r.CONSTC[1], c3 = r.CONSTC[2], c4 = r.CONSTC[3],
               c5 = r.CONSTC[4], c6 = r.CONSTC[5];
  for (int i = 0; i < r.ndof; ++i) {
    const int e = r.a.MEQN[static_cast<std::size_t>(i)];
    if (e <= 0) continue;
    const double x = r.a.SYLINC[static_cast<std::size_t>(e - 1)];
    const std::size_t u = static_cast<std::size_t>(i);
    if (r.pass == 0) {
      r.VVELEN[u] = c1 * x - c5 * r.VVELST[u] - c6 * r.VACCST[u];
      r.VACCEN[u] = c2 * x - c3 * r.VVELST[u] - c4 * r.VACCST[u];
    } else {
      r.VVELEN[u] += c1 * x;
      r.VACCEN[u] += c2 * x;
    }
  }
}

// Displacements, rotations, skew systems of flex joints, arc placement and
// element-end quantities. A rotation increment beyond the limit asks for a
// subdivision when the step may be subdivided.
bool update_displacements(StepRun& r, int& IERR) {
  StepArrays& a = r.a;
  const int flag = r.word(kSwSubdivision) == 1 ? 1 : 0;
  const std::span<double> dinc = r.dinc.empty() ? a.DISINC : std::span<double>(r.dinc);
  UPDIS(r.prescribed, 0, r.KEYPAR, r.MPAR, a.MADOF, a.MEQN, a.MNPC, a.MPMNPC, a.MPMCEQ, a.COEFF,
        a.COOREF, a.SYLINC, a.DYNDIS, a.COORD, a.IASKEW, a.TSKEW, a.INODST, a.ECCDEP, a.NODRIC,
        SlaveItems{}, r.alim, r.sinc, dinc, flag, r.unit, IERR);
  if (IERR == kRotationStepTooLarge && flag == 1) {
    IERR = kSubdivideStep;
    return false;
  }
  if (IERR != 0) return step_failed(r, r.pass == 0 ? 7300 : 7400, IERR);
  if (r.key(10) > 0) {
    UPDATE_SKEWFLEX(r.nnod, r.key(9), r.key(10), a.MNPC, a.MPMNPC, a.MADOF, a.MEQN, a.IBCOEL,
                    a.SYLINC, a.IASKEW, a.TSKEW, a.INODST, r.alim, flag, r.unit, IERR);
    if (IERR == kRotationStepTooLarge && flag == 1) {
      IERR = kSubdivideStep;
      return false;
    }
    if (IERR != 0) return step_failed(r, 7300, IERR);
  }
  if (r.pass == 0 && r.ITENS == 1) {
    if (!tensioner_feed(r, 2, 7100, IERR)) return false;
  }
  if (r.key(67) >= 1 && a.ISPRIN.size() >= static_cast<std::size_t>(6 * r.key(67))) {
    UPDEND(r.key(67), a.ISPRIN, a.SYLINC, a.MEQN, a.MNPC, a.MPMNPC, a.MADOF, a.RSPRIN);
  }
  return true;
}

// VELOC and ACCEL: the iterates of the free dofs, the prescribed motions of
// the others; then in global axes at the skew nodes.
bool update_motion_vectors(StepRun& r, int& IERR) {
  StepArrays& a = r.a;
  const std::size_t n = static_cast<std::size_t>(r.ndof);
  if (r.key(74) != 0) {
    if (r.nodes.empty()) {
      r.nodes.resize(static_cast<std::size_t>(r.nnod));
      for (int i = 0; i < r.nnod; ++i) r.nodes[static_cast<std::size_t>(i)] = i + 1;
    }
    ITRVEC(r.pass, r.key(74), r.nnod, r.ndof, r.nodes, a.MADOF, a.MEQN, r.PVINC, r.PAINC,
           r.PVNEXT, r.PANEXT, r.CONSTC, a.PRESINC);
    if (r.ITENS == 1) {
      if (!tensioner_feed(r, 3, r.pass == 0 ? 7100 : 7200, IERR)) return false;
    }
    std::fill(r.PVEND.begin(), r.PVEND.begin() + n, 0.0);
    std::fill(r.PAEND.begin(), r.PAEND.begin() + n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      if (a.MEQN[i] > 0) {
        a.VELOC[i] = r.VVELEN[i], a.ACCEL[i] = r.VACCEN[i];
      } else {
        r.PAEND[i] = r.CVPACC[i] + r.PAINC[i], r.PVEND[i] = r.CVPVEL[i] + r.PVINC[i];
        a.VELOC[i] = r.PVEND[i], a.ACCEL[i] = r.PAEND[i];
      }
    }
    if (r.ITENS == 1) {
      if (!tensioner_feed(r, 4, r.pass == 0 ? 7100 : 7200, IERR)) return false;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      const bool free = a.MEQN[i] > 0;
      a.VELOC[i] = free ? r.VVELEN[i] : r.CVPVEL[i];
      a.ACCEL[i] = free ? r.VACCEN[i] : r.CVPACC[i];
    }
  }
  if (r.key(41) >= 1) {
    SKWGLB(r.key(41), r.nnod, a.MADOF, a.TSKEW, a.IASKEW, a.VELOC, r.unit, IERR);
    if (IERR == 0) SKWGLB(r.key(41), r.nnod, a.MADOF, a.TSKEW, a.IASKEW, a.ACCEL, r.unit, IERR);
    if (IERR != 0) return step_failed(r, 7100, IERR);
  }
  store_body_rows(r);
  return true;
}

// The displacement norm since the start of the step and its change from
// the previous pass, relative unless the norm is all but zero.
void measure_norm(StepRun& r, float& RNORM) {
  DISNRM(r.KEYPAR, r.nnod, r.a.MADOF, r.a.MEQN, r.a.DYNDIS, r.a.DISREF, r.a.IASKEW, r.norm);
  double change = r.norm - r.prev;
  if (r.norm > r.tiny) change /= r.norm;
  r.prev = r.norm;
  r.change = std::abs(change);
  RNORM = static_cast<float>(r.change);
}

// Solve, update and measure: the second half of every pass.
bool solve_and_update(StepRun& r, int mode, float& RNORM, int& IERR) {
  if (!solve_step_equations(r, mode, IERR)) return false;
  update_free_motions(r);
  if (!update_displacements(r, IERR)) return false;
  if (!update_motion_vectors(r, IERR)) return false;
  measure_norm(r, RNORM);
  return true;
}

// ---------------------------------------------------------------------------
// The passes.

// The predictor; false when the step ends with it (K = 0, or a failure).
bool predictor_pass(StepRun& r, float& RNORM, int& IERR) {
  StepArrays& a = r.a;
  r.pass = 0;
  if (r.K >= 1) {
    std::fill(r.VVELEN.begin(), r.VVELEN.begin() + r.ndof, 0.0);
    std::fill(r.VACCEN.begin(), r.VACCEN.begin() + r.ndof, 0.0);
    std::fill(r.PVEND.begin(), r.PVEND.begin() + r.ndof, 0.0);
    std::fill(r.PAEND.begin(), r.PAEND.begin() + r.ndof, 0.0);
    // The step's formation starts from the states of the last converged one.
    if (!copy_material_memory(r, kMemoryCommitted, kMemoryWorking, IERR)) return false;
    if (!predictor_kinematics(r, IERR)) return false;
  } else {
    r.prescribed = 0;
  }
  write_pass_words(r, r.K >= 1 ? 1 : 0, r.K >= 1 ? 1 : 0);
  if (!update_step_contacts(r, IERR)) return false;
  if (!form_step_system(r, 7100, IERR)) return false;
  // The step starts here: its reference displacements and those the
  // formation measures element states from.
  const std::size_t nd = static_cast<std::size_t>(r.nnod) * r.nnodis;
  std::copy(a.DYNDIS.begin(), a.DYNDIS.begin() + nd, a.DISLAS.begin());
  std::copy(a.DYNDIS.begin(), a.DYNDIS.begin() + nd, a.DISREF.begin());
  if (r.word(kSwLevel) == 0) {
    // The statistics window of the step decides both the statistics and
    // the vessel-motion record; a restart continues the statistics.
    const ArrayViews v(r.IWA);
    const std::span<const std::int32_t> ipdyn = v.ints(132);
    const int last = ipdyn.size() >= 10 && r.ISTEP == ipdyn[9] ? 2 : 0;
    const int window = r.word(28);
    ONRESP(r.IWA, r.IADR, static_cast<float>(r.CONSTC[25]), static_cast<float>(r.TIME), a.COODEF,
           a.COORD, v.dbls(41), a.DELRES, r.nnod, r.nel, r.key(12), 2, a.IASNC, a.IASEDA, r.key(2),
           a.RASEDA, r.key(3), a.MNPC, a.MPMNPC, window, window, 1, 1, 1, r.word(16) == 2 ? 1 : 0,
           last, INSPAR(67), INSPAR(68), r.unit, IERR);
    if (IERR < 0) return step_failed(r, 7100, IERR);
  }
  if (r.K == 0) return false;
  // The formation at the start of the step committed the states there.
  if (!copy_material_memory(r, kMemoryWorking, kMemoryCommitted, IERR)) return false;
  if (!step_right_hand_side(r, 1, IERR)) return false;
  if (!solve_and_update(r, 3, RNORM, IERR)) return false;
  return true;
}

// Iterations until the norm test passes or the allowed number is spent.
void iterate(StepRun& r, int& ITER, float& RNORM, int& IERR) {
  StepArrays& a = r.a;
  const int maxit = r.word(kSwMaxIterations);
  r.prescribed = 0;
  if (r.iteration_type == 2) {
    const std::size_t nres = static_cast<std::size_t>(r.key(12));
    for (int e = 0; e < r.nel; ++e) a.AXFITE[e] = a.DELRES[nres * static_cast<std::size_t>(e)];
  }
  r.waves_in_loop = r.word(kSwWaves) == 1 && r.word(kSwPositions) == 2;
  int remaining = maxit;
  for (int i = 1; remaining > 0; ++i) {
    r.pass = ITER = i;
    if (r.K > 0) --r.K;
    int stiffness = r.K >= 1 ? 1 : r.K;
    // Every iterate is measured from the committed states, not the last one.
    if (!copy_material_memory(r, kMemoryCommitted, kMemoryWorking, IERR)) return;
    if (!iteration_kinematics(r, IERR)) return;
    write_pass_words(r, stiffness, stiffness);
    if (!update_step_contacts(r, IERR)) return;
    // A system set up anew holds no factorised matrix to reuse.
    if (r.reprofiled && stiffness != 1) {
      stiffness = 1;
      write_pass_words(r, stiffness, stiffness);
    }
    if (!form_step_system(r, 7200, IERR)) return;
    if (!step_right_hand_side(r, stiffness, IERR)) return;
    if (!solve_and_update(r, stiffness == 1 ? 3 : 4, RNORM, IERR)) return;
    const bool converged = r.change <= r.ACCUR;
    if (i >= maxit && !converged) {
      if (r.word(kSwSubdivision) == 1) {
        IERR = kSubdivideStep;
        return;
      }
      if (r.word(kSwContinue) == 0) {
        int warning = 1;
        ERRRTN("NONDY1", 100, r.unit, warning);
        unit_write(r.unit, "");
        for (const char* l : {"THE SOLUTION ALGORITHM IS DIVERGING ",
                              "A shorter time step or (more) subdivisions", "may be required"}) {
          unit_write(r.unit, Line().X(7).A(l).str());
        }
        unit_write_empty(r.unit, 2);
        IERR = -2;
        step_failed(r, 7200, IERR);
        return;
      }
      return;
    }
    if (converged) return;
    --remaining;
  }
}

// The end-of-step vectors become the start of the next step.
void end_step(StepRun& r) {
  const std::size_t n = static_cast<std::size_t>(r.ndof);
  std::copy(r.VACCEN.begin(), r.VACCEN.begin() + n, r.VACCST.begin());
  std::copy(r.VVELEN.begin(), r.VVELEN.begin() + n, r.VVELST.begin());
  for (std::size_t i = 0; i < n; ++i) {
    if (r.a.MEQN[i] > 0) continue;
    r.PANEXT[i] = r.PAINC[i];
    r.PVNEXT[i] = r.PVINC[i];
  }
  if (r.key(41) >= 1 && r.a.SKEWEND.size() >= r.a.TSKEW.size()) {
    std::copy(r.a.TSKEW.begin(), r.a.TSKEW.end(), r.a.SKEWEND.begin());
  }
}

}  // namespace

void NONDY1(std::span<std::int32_t> IWA, std::span<std::int32_t> ISTCTL,
            std::span<const std::int32_t> IADR, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const float> RKEY,
            std::span<const double> CONSTC, std::span<double> VVELST, std::span<double> VVELEN,
            std::span<double> VACCST, std::span<double> VACCEN, std::span<double> CVPVEL,
            std::span<double> CVPACC, std::span<double> PVINC, std::span<double> PAINC,
            std::span<double> PVEND, std::span<double> PAEND, std::span<double> PVNEXT,
            std::span<double> PANEXT, float ACCUR, double TIME, int ISTEP, int& NEQERR, int& ITER,
            float& RNORM, int NDYNLO, int IVIV, int ITENS, int unit, int& IERR) {
  IERR = 0;
  ITER = 0;
  RNORM = 0.0F;
  StepRun r;
  r.IWA = IWA, r.ISTCTL = ISTCTL, r.IADR = IADR, r.KEYPAR = KEYPAR, r.MPAR = MPAR;
  r.RKEY = RKEY, r.CONSTC = CONSTC, r.VVELST = VVELST, r.VVELEN = VVELEN, r.VACCST = VACCST;
  r.VACCEN = VACCEN, r.CVPVEL = CVPVEL, r.CVPACC = CVPACC, r.PVINC = PVINC, r.PAINC = PAINC;
  r.PVEND = PVEND, r.PAEND = PAEND, r.PVNEXT = PVNEXT, r.PANEXT = PANEXT, r.ACCUR = ACCUR;
  r.TIME = TIME, r.ISTEP = ISTEP, r.NEQERR = &NEQERR, r.NDYNLO = NDYNLO, r.IVIV = IVIV;
  r.ITENS = ITENS, r.unit = unit;
  if (!enter_step(r, IERR)) return;
  const bool went_on = predictor_pass(r, RNORM, IERR);
  if (went_on && r.word(kSwMaxIterations) > 0) iterate(r, ITER, RNORM, IERR);
  if (IERR == 0 && r.entered_k >= 1) end_step(r);
  // The time loop writes the iteration type once for the run.
  r.set_word(kSwIterationType, r.iteration_type);
  r.restore_kept_words();
}

}  // namespace tendra
