#include "static_module/analysis/static_newton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "coupling/hla_library.h"
#include "environment/current/current_evaluation.h"
#include "environment/current/current_model.h"
#include "environment/current/current_setup.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "fem/boundary_changes.h"
#include "fem/contact_check.h"
#include "fem/flow_variation.h"
#include "seafloor/contact_records.h"
#include "fem/nodal_loads.h"
#include "fem/system_matrices.h"
#include "fem/system_formation.h"
#include "fem/update.h"
#include "fem/winching.h"
#include "linalg/solver_dispatch.h"
#include "linalg/sparse_dispatch.h"
#include "static_module/analysis/catenary_start.h"
#include "static_module/analysis/fem_work_arrays.h"
#include "static_module/analysis/load_group_records.h"
#include "static_module/analysis/load_steps.h"
#include "static_module/analysis/numbered_views.h"
#include "static_module/analysis/parameter_variation.h"
#include "static_module/analysis/static_contact.h"
#include "static_module/analysis/pending_fem_statics.h"
#include "static_module/analysis/static_line_loads.h"
#include "static_module/analysis/static_memory.h"
#include "static_module/analysis/static_soil.h"
#include "static_module/analysis/static_step_prints.h"
#include "static_module/output/moskel_result_file.h"
#include "static_module/output/result_blocks.h"
#include "static_module/output/static_config_file.h"
#include "static_module/output/static_results_print.h"

namespace tendra {

namespace {

// Static data groups read here.
constexpr int kNodalLoadGroup = 5, kVariationGroup = 12, kOffsetGroup = 13,
              kCurrentIncrementGroup = 14, kForceIncrementGroup = 15,
              kVisualisationGroup = 20;

// Words of the assembly control block (formation control of DYFORM).
constexpr int kCbMode = 1, kCbReference = 2, kCbStiffness = 3, kCbForces = 4,
              kCbPrescribed = 5, kCbHydro = 6, kCbGravity = 7, kCbIteration = 9,
              kCbFriction = 41, kCbSprings = 44;

// Load-type codes of the step parameters.
constexpr int kVolu = 1, kDisp = 2, kSfor = 3, kCurr = 4, kIstr = 7, kFloa = 8, kPipe = 15,
              kWinc = 16;

// The arrays of the analysis as spans, fetched afresh after every change of
// the equation system.
struct AnalysisArrays {
  std::span<std::int32_t> KEYPAR, MPAR, MNPC, MPMNPC, MSC, MADOF, MCEQ, MPMCEQ, MEQN, MSOL;
  std::span<std::int32_t> IASEDA, IPSTFD, IASNC, INOCOM, ICONB, ICONF2, IASKEW, ISTHOR;
  std::span<std::int32_t> INODST, NODPRE, NODRIC, IROSKW, ISKREF, MNPEX, IWINCH;
  std::span<float> RASEDA, RKEY, DREF;
  std::span<double> COEFF, RAELDA, DISTOT, COODEF, COOREF, ELRES, SYSTIF, SYLOAD, SYLINC;
  std::span<double> CURNOD, CURFOR, RINT, RVOL, TSKEW, AXFINI, RCUINF, FLXROT, DISLAS, TRACON;
  std::span<double> RQAVO, RESIDU, DISREF, DISINC, STDACO, CRSDAT, COOBND, TROSKW, TSKREF;
  std::span<double> VESCOS, ECCDEP, RWINCH, DRAG, CONTACT, RSPRIN;
  std::span<std::int32_t> ISPRIN, GRIDDEP, GRIDHEAD;
  std::span<float> GRIDFRAME;
};

bool fetch(std::span<std::int32_t> IWA, AnalysisArrays& a, int& failed) {
  NumberedViews v(IWA);
  a.KEYPAR = v.ints(15), a.MPAR = v.ints(16), a.MNPC = v.ints(17), a.MPMNPC = v.ints(18);
  a.MSC = v.ints(19), a.MADOF = v.ints(20), a.MCEQ = v.ints(21), a.COEFF = v.doubles(22);
  a.MPMCEQ = v.ints(23), a.MEQN = v.ints(24), a.IASEDA = v.ints(26);
  a.RASEDA = v.reals(27), a.IPSTFD = v.ints(29), a.RAELDA = v.doubles(30), a.IASNC = v.ints(31);
  a.INOCOM = v.ints(33), a.DISTOT = v.doubles(39), a.COODEF = v.doubles(40);
  a.ELRES = v.doubles(41), a.SYLOAD = v.doubles(44);
  a.SYLINC = v.doubles(45), a.RKEY = v.reals(60), a.CURFOR = v.doubles(62);
  a.CURNOD = v.doubles(61);
  a.RINT = v.doubles(63), a.RVOL = v.doubles(64), a.COOREF = v.doubles(65);
  a.TSKEW = v.doubles(71), a.IASKEW = v.ints(72), a.AXFINI = v.doubles(73);
  a.RCUINF = v.doubles(74), a.FLXROT = v.doubles(75), a.ISTHOR = v.ints(79);
  a.DREF = v.reals(80), a.DISLAS = v.doubles(81), a.TRACON = v.doubles(86);
  a.RQAVO = v.doubles(333), a.MNPEX = v.ints(343), a.RESIDU = v.doubles(360);
  a.DISREF = v.doubles(361), a.DISINC = v.doubles(38), a.INODST = v.ints(379);
  a.COOBND = v.doubles(383), a.NODPRE = v.ints(380), a.IROSKW = v.ints(354);
  a.TROSKW = v.doubles(355), a.VESCOS = v.doubles(357), a.ISKREF = v.ints(358);
  a.TSKREF = v.doubles(359), a.ECCDEP = v.doubles(384), a.CRSDAT = v.doubles(374);
  if (!v.ok()) {
    failed = v.failed_array();
    return false;
  }
  // Arrays that a model may lack.
  const auto optional_ints = [&](int n) {
    return DMSINF(IWA, n, 3) > 0 ? NumberedViews(IWA).ints(n) : std::span<std::int32_t>();
  };
  const auto optional_doubles = [&](int n) {
    return DMSINF(IWA, n, 3) > 0 ? NumberedViews(IWA).doubles(n) : std::span<double>();
  };
  a.NODRIC = optional_ints(382), a.ICONB = optional_ints(35), a.ICONF2 = optional_ints(36);
  a.STDACO = optional_doubles(37), a.IWINCH = optional_ints(310);
  a.RWINCH = optional_doubles(311), a.DRAG = optional_doubles(371);
  a.CONTACT = optional_doubles(370);
  a.ISPRIN = optional_ints(317), a.RSPRIN = optional_doubles(318);
  // The 3-D seafloor grid: depths, real and integer headers.
  a.GRIDDEP = optional_ints(337), a.GRIDHEAD = optional_ints(335);
  a.GRIDFRAME = DMSINF(IWA, 336, 3) > 0 ? NumberedViews(IWA).reals(336) : std::span<float>();
  // The equation system's profile and matrix exist once it is set up.
  a.MSOL = optional_ints(25), a.SYSTIF = optional_doubles(43);
  return true;
}

// Terminal line of one finished load step.
void progress_line(int screen, int s, int ntot, int group, int iterations, double norm,
                   bool converged) {
  Line ln;
  ln.A(" Load step").I(s, 6).A(" of").I(ntot, 6).A("  group").I(group, 3).A("  iterations")
      .I(iterations, 4).A("  norm").PE(norm, 10, 3);
  if (!converged) ln.A("  NOT CONVERGED");
  unit_write(screen, ln.str());
  unit_flush(screen);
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
            std::span<std::int32_t> MPFSTA, std::span<const std::int32_t> ILGCTL_IN,
            std::span<const float> RLGCTL_IN, int IPRFEM, int IRUNTY, int IPRFOR,
            int IPRNRM, int IKURV, int ICONF, std::string_view /*IDSYS*/, int LUNPRI,
            int& IERR) {
  IERR = 0;
  // The load-group data live in the static input arrays of the work array,
  // which the releases below may move: the run keeps its own copy.
  const std::vector<std::int32_t> ilgctl(ILGCTL_IN.begin(), ILGCTL_IN.end());
  const std::vector<float> rlgctl(RLGCTL_IN.begin(), RLGCTL_IN.end());
  const std::span<const std::int32_t> ILGCTL(ilgctl);
  const std::span<const float> RLGCTL(rlgctl);
  const int screen = INSPAR(19);
  const double eps = std::pow(10.0, -(5 * INSPAR(11) / 8));
  const double tiny = std::pow(10.0, 1 - INSPAR(14));
  std::vector<std::int32_t> ctl = formation_record();
  int s = 0, k = 0;
  int not_converged = 0, last_dump = 0;
  bool side_file = false;  // the side file for the outside cross-section program is open
  int group = 0;
  int nsteps = 0, ntot = 0;
  std::vector<std::string> names(10, std::string(IDRUN));

  // Common tail, also after every failure.
  const auto tail = [&]() {
    if (side_file) {
      unit_close(INSPAR(61));
      side_file = false;
    }
    if (IERR != 0) {
      int ierr = 0;
      PUTKAR(INSPAR(22), KEY, names, MPFSTA, 3, ierr);
      if (ierr != 0) IERR = ierr;
    }
    if (last_dump > 0) {
      unit_write(LUNPRI, Line().A(" You may restart this run starting with load step ")
                             .I(last_dump + 1, 4).str());
      const int nlg = ILGCTL[2], nlgdef = ILGCTL[0];
      if (group < nlg) {
        unit_write(LUNPRI, Line().A(" i.e start again with load group no:").I(group, 3).str());
      } else if (group == nlg && group < nlgdef) {
        unit_write(LUNPRI, Line().A(" i.e start again with load group no:").I(group + 1, 3).str());
        unit_write(LUNPRI, "     or parameter variation step no:  1");
      } else if (group == nlg) {
        unit_write(LUNPRI, " i.e parameter variation step no: 1");
      } else if (group > nlgdef) {
        unit_write(LUNPRI, Line().A(" i.e parameter variation step no:")
                               .I(last_dump - nsteps + 1, 3).str());
      }
    }
    if (IERR != 0 && s > 0) {
      unit_write(screen, Line().A("Error detected at incremental step no ").I(s, 5)
                             .A(", iteration no ").I(k, 5).str());
      unit_flush(screen);
    }
    if (not_converged > 0) {
      unit_write(LUNPRI, "*** WARNING: THE REQUIRED ACCURACY WAS NOT ACHIEVED ***");
      unit_write(LUNPRI, Line().A("    FOR").I(not_converged, 5).A(" OF THE")
                             .I(std::min(s, ntot), 5).A(" LOAD STEPS").str());
      unit_write(screen, Line().A("The required accuracy was not achieved for")
                             .I(not_converged, 5).A(" of the").I(std::min(s, ntot), 5)
                             .A(" load steps").str());
      unit_flush(screen);
    }
  };
  const auto fail = [&](int label, int status) {
    IERR = status;
    ERRRTN("NONSTA", label, LUNPRI, IERR);
    tail();
  };
  const auto step_error_line = [&]() {
    unit_write(LUNPRI, Line().A("*** Error detected at incremental step no ").I(s, 5)
                           .A(", iteration no ").I(k, 5).A(" ***").str());
  };

  // --- Set-up --------------------------------------------------------------
  if (ILGCTL.size() < static_cast<std::size_t>(kLoadBlockHeader)) {
    unit_write(LUNPRI, " *** NONSTA: no load groups are given for the analysis");
    IERR = -11;
    ERRRTN("NONSTA", 7200, LUNPRI, IERR);
    return;
  }
  NumberedViews v0(IWA);
  std::span<std::int32_t> KEYPAR = v0.ints(15);
  std::span<std::int32_t> MPAR = v0.ints(16);
  std::span<std::int32_t> intinp = v0.ints(11), idgint = v0.ints(13);
  if (!v0.ok()) return fail(7200, -11);
  const auto key = [&](int w) { return KEYPAR[static_cast<std::size_t>(w - 1)]; };
  const int NNOD = MPAR[0], NDOF = MPAR[2];
  const int nres = key(69), nredat = key(6);
  const int icurin = key(36), nskew = key(41);
  nsteps = load_group_steps(ILGCTL);
  int nvx = NSTVAR;
  if (key(47) > nsteps) nvx += key(47) - nsteps;
  ntot = nsteps + nvx;

  if (key(17) == 1 && ICUVAR == 1) {
    for (const char* l : {"*** ERROR  ***", "Parameter variation can not be performed unless ",
                          "the current is specified on the KAVRIN input file.",
                          "The current can NOT be specified on a separate",
                          "SELVIK file when it is to be varied during a", "parameter variation.",
                          "Please edit the input for KAVRIN and rerun."}) {
      unit_write(LUNPRI, l);
    }
    return fail(7240, -19);
  }
  if (icurin < 0) {
    unit_write(LUNPRI, "*** ILLEGAL CURRENT INDICATOR ENCOUNTERED IN  N O N S T A  ***");
    unit_write(LUNPRI, Line().A("ICURIN = ").I(icurin, 5).str());
    return fail(7200, -11);
  }

  int ierr = 0;
  // A work array restored for a restart may hold the arrays that the run
  // books for itself: their storage is released, and they are booked anew.
  // A release moves the arrays behind it: the input views and the address
  // table follow.
  const auto release_in_core = [&](int n) {
    if (DMSINF(IWA, n, 3) <= 0) return true;
    DMSREL(IWA, n, 7200, ierr);
    if (ierr == 0) CORADA(IWA, IADR, 399, LUNPRI, ierr);
    NumberedViews v(IWA);
    KEYPAR = v.ints(15), MPAR = v.ints(16), intinp = v.ints(11), idgint = v.ints(13);
    return ierr == 0 && v.ok();
  };
  if (IRUNTY == 1) {
    ALLFEM(IWA, LUNPRI, ierr);
    if (ierr != 0) return fail(7200, -11);
    int p = 0;
    DEFAL1(IWA, 351, kLoadTypes, 1, p, 7200, ierr);
    if (ierr != 0) return fail(7200, -11);
    DEFAL1(IWA, 352, 12 * std::max(key(71), 1), 2, p, 7200, ierr);
    if (ierr != 0) return fail(7200, -11);
    clear_words(IWA, 2 * (p - 1) + 1, 24 * std::max(key(71), 1));
  } else {
    // The boundary-change tables are built again below.
    if (!release_in_core(385) || !release_in_core(386)) return fail(7200, -11);
  }
  CORADA(IWA, IADR, 399, LUNPRI, ierr);
  if (ierr != 0) return fail(7200, -11);
  {
    int p = 0;
    for (int n : {90, 91, 92}) {
      if (!release_in_core(n)) return fail(7200, -11);
    }
    DEFAL1(IWA, 90, 200, 2, p, 7200, ierr);
    if (ierr == 0) DEFAL1(IWA, 91, 30, 1, p, 7200, ierr);
    if (ierr == 0) clear_words(IWA, p, 30);
    if (ierr == 0) DEFAL1(IWA, 92, 32, 1, p, 7200, ierr);
    if (ierr == 0) clear_words(IWA, p, 32);
    if (ierr != 0) return fail(7200, -11);
    // The offset increment of the variation steps (reference and axis;
    // translation and rotation), kept beside the run: the input arrays may
    // move with the releases below.
    NumberedViews v(IWA);
    const auto idgrea = v.ints(14), vari = v.ints(91);
    const auto reainp = v.reals(12), varr = v.reals(92);
    if (!v.ok()) return fail(7200, -11);
    intinp = v.ints(11), idgint = v.ints(13);
    const int pi = idgint[kOffsetGroup - 1], pr = idgrea[kOffsetGroup - 1];
    if (IOFPOS == 1 && pi > 0 && pr > 0) {
      std::copy_n(intinp.begin() + (pi - 1), 2, vari.begin());
      std::copy_n(reainp.begin() + (pr - 1), 4, varr.begin());
    }
  }

  AnalysisArrays a;
  int missing = 0;
  // A new profile of the equation system (arrays 25, 43, 323) for the
  // present boundaries and contacts. The releases move the arrays behind
  // them: every view is fetched again. Status of the set-up, -1 when an
  // array is missing.
  const auto set_up_equations = [&]() {
    for (int n : {323, 43, 25}) {
      if (!release_in_core(n)) return -1;
    }
    if (!fetch(IWA, a, missing)) return -1;
    int st = 0;
    std::array<std::int32_t, 3> places{};
    ADMPRASS(1, a.KEYPAR, IWA, a.MNPC, a.MPMNPC, a.MADOF, a.MPAR, a.MCEQ, a.MPMCEQ, a.MEQN,
             a.MNPEX, a.MSC, places, LUNPRI, st);
    IADR[24] = places[0], IADR[42] = places[1], IADR[322] = places[2];
    if (st != 0) return st;
    if (!fetch(IWA, a, missing) || a.MSOL.empty() || a.SYSTIF.empty()) return -1;
    return 0;
  };
  if (!fetch(IWA, a, missing)) {
    unit_write(LUNPRI, Line().A(" *** NONSTA: array").I(missing, 5).A(" is not in core").str());
    return fail(7200, -11);
  }
  if (IRUNTY == 1) {
    std::fill(a.ELRES.begin(), a.ELRES.end(), 0.0);
    std::fill(a.FLXROT.begin(), a.FLXROT.end(), 0.0);
    NumberedViews v(IWA);
    const auto rlcomp = v.reals(349);
    std::fill(rlcomp.begin(), rlcomp.end(), 0.0f);
  }
  if (IRUNTY != 2) {
    for (auto* d : {&a.SYLOAD, &a.CURFOR, &a.RVOL, &a.RQAVO, &a.RESIDU, &a.DISREF, &a.DISLAS}) {
      std::fill(d->begin(), d->end(), 0.0);
    }
    // The initial axial forces of the stressfree start are released over
    // the first load group from the values they start with.
    std::fill(a.RCUINF.begin(), a.RCUINF.end(), 0.0);
    if (ICMETH == 5) {
      std::copy_n(a.AXFINI.begin(), std::min(a.AXFINI.size(), a.RCUINF.size()), a.RCUINF.begin());
    }
    for (int e = 0; e < nres; ++e) {
      for (int w = 0; w < 9; ++w) {
        a.TRACON[static_cast<std::size_t>(9 * e + w)] =
            a.RAELDA[static_cast<std::size_t>(nredat * e + 1 + w)];
      }
    }
    std::fill(a.ISTHOR.begin(), a.ISTHOR.end(), 0);
    std::fill(a.DREF.begin(), a.DREF.end(), 0.0f);
    NumberedViews v(IWA);
    for (int n : {348, 88, 89, 356}) {
      const auto d = v.doubles(n);
      std::fill(d.begin(), d.end(), 0.0);
    }
    const auto icucod = v.ints(87);
    std::fill(icucod.begin(), icucod.end(), 0);
    if (nskew > 0) {
      std::fill(a.TSKEW.begin(), a.TSKEW.end(), 0.0);
      SKWVES(NNOD, key(53), a.TSKEW, a.IASKEW, a.VESCOS, a.ISKREF, a.TSKREF, a.INODST);
    }
  }
  if (key(88) > 0) {
    // Drag chains: one record per node component of type 16, from the
    // component's chain and cable data at the reference position of the
    // node it is attached to.
    unit_write(LUNPRI, " Initializing drag chain elements");
    unit_write(LUNPRI, " --------------------------------");
    NumberedViews v(IWA);
    const auto rnocom = v.reals(34);
    const auto records = v.doubles(371);
    if (!v.ok()) return fail(7200, -11);
    int lrec = 0;
    DRCLEN(key(89), lrec);
    int chain = 0;
    for (int c = 1; c <= key(8); ++c) {
      const auto w = static_cast<std::size_t>(3 * (c - 1));
      if (a.INOCOM[w] != 16) continue;
      ++chain;
      const int e = a.INOCOM[w + 1], end = a.INOCOM[w + 2];
      const int node = a.MNPC[static_cast<std::size_t>(a.MPMNPC[static_cast<std::size_t>(e - 1)] - 1 + (end == 2 ? 1 : 0))];
      unit_write(LUNPRI, "");
      unit_write(LUNPRI, Line().A(" Drag chain element").I(chain, 6).str());
      unit_write(LUNPRI, Line().A(" Global element nr ").I(e, 6).str());
      unit_write(LUNPRI, Line().A(" End               ").I(end, 6).str());
      unit_write(LUNPRI, Line().A(" Global node nr    ").I(node, 6).str());
      const auto r = [&](int k) {
        return static_cast<double>(rnocom[static_cast<std::size_t>(21 * (c - 1) + k - 1)]);
      };
      const auto rec0 = static_cast<std::size_t>(lrec) * static_cast<std::size_t>(chain - 1);
      if (lrec < 16 || rec0 + static_cast<std::size_t>(lrec) > records.size()) {
        // Also a chain of fewer than two points, which has no record length.
        DCEINI(node, std::array<double, 2>{0.0, 0.0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, key(89), {},
               LUNPRI, ierr);
        if (ierr == 0) {
          unit_write(LUNPRI, Line().A(" *** NONSTA: no record for drag chain").I(chain, 6).str());
        }
        return fail(7200, -11);
      }
      const std::array<double, 2> xy = {a.COOREF[static_cast<std::size_t>(3 * (node - 1))],
                                        a.COOREF[static_cast<std::size_t>(3 * (node - 1) + 1)]};
      DCEINI(node, xy, r(1), r(2), r(4), r(5), r(3), 0, 0, 0, 0, key(89),
             records.subspan(rec0, static_cast<std::size_t>(lrec)), LUNPRI, ierr);
      if (ierr != 0) return fail(7200, -11);
    }
  }
  if (icurin >= 1 && IRUNTY == 1) {
    // The working current profile starts as the input profile.
    NumberedViews v(IWA);
    const auto curvel = v.reals(55), cuvmod = v.reals(77);
    if (!v.ok() || cuvmod.size() < curvel.size()) return fail(2000, -17);
    std::copy(curvel.begin(), curvel.end(), cuvmod.begin());
    const auto curdir = v.reals(54), cudmod = v.reals(78);
    if (!v.ok() || cudmod.size() < curdir.size()) return fail(2100, -17);
    std::copy(curdir.begin(), curdir.end(), cudmod.begin());
  }
  if (key(38) == 2) {
    // The soil contact elements take their tables from the generated
    // system; a model that lacks them is not analysed.
    SoilContactData soil;
    if (const int absent = static_soil_tables(IWA, soil); absent != 0) {
      unit_write(LUNPRI, Line().A(" *** NONSTA: soil contact array").I(absent, 5)
                             .A(" is missing or too short").str());
      return fail(7200, -11);
    }
  }
  // The side file for the outside cross-section program stays open to the
  // end of the run; the tail closes it.
  if (IPRFEM < 0 || (key(73) == 1 && key(60) > 0)) {
    open_moskel_file(LUNPRI, ierr);
    if (ierr != 0) return fail(7230, -18);
    side_file = true;
  }

  // Specified nodal loads: the components of the static condition group
  // (line, segment, node, dof, local flag; magnitude) as constant loads,
  // then the tension of every kill-and-choke line as a local axial load.
  const int ploads = idgint[kNodalLoadGroup - 1];
  const int nspec = ploads > 0 ? intinp[static_cast<std::size_t>(ploads - 1)] : 0;
  std::vector<std::int32_t> ikc;
  std::vector<float> rkc;
  if (key(68) > 0) {
    NumberedViews v(IWA);
    const auto iakcli = v.ints(319);
    const auto rakcli = v.reals(320);
    if (!v.ok() || !kill_choke_entries(key(68), key(15), iakcli, rakcli, ikc, rkc, LUNPRI)) {
      return fail(7200, -11);
    }
  }
  const int nkc = static_cast<int>(ikc.size()) / kKillChokeWords;
  const int nloads = nspec + nkc;
  if (IRUNTY == 1 || nloads > 0) {
    int p372 = 0, p373 = 0;
    if (!release_in_core(372) || !release_in_core(373)) return fail(7200, -11);
    DEFAL1(IWA, 372, 8 * nloads + 8, 1, p372, 7200, ierr);
    if (ierr == 0) DEFAL1(IWA, 373, 5 * nloads + 5, 1, p373, 7200, ierr);
    if (ierr != 0) return fail(7200, -11);
    clear_words(IWA, p372, 8 * nloads + 8);
    clear_words(IWA, p373, 5 * nloads + 5);
    // A release moves the arrays behind the one released.
    if (!fetch(IWA, a, missing)) return fail(7200, -11);
  }
  if (nloads > 0) {
    NumberedViews v(IWA);
    const auto reainp = v.reals(12);
    const auto idgrea = v.ints(14);
    const auto iload = v.ints(372);
    const auto rload = v.reals(373);
    const auto linfem = v.ints(51);
    if (!v.ok()) return fail(7200, -11);
    const int preal = idgrea[kNodalLoadGroup - 1];
    std::vector<std::int32_t> ispec;
    std::vector<float> rspec;
    for (int i = 0; i < nspec; ++i) {
      const auto w = static_cast<std::size_t>(ploads - 1 + 4 + 5 * i);
      ispec.insert(ispec.end(), {intinp[w], intinp[w + 1], intinp[w + 2], intinp[w + 3],
                                 intinp[w + 4], 1});
      rspec.insert(rspec.end(),
                   {0.0f, 0.0f, reainp[static_cast<std::size_t>(preal + i)], 0.0f, 0.0f});
    }
    ININLO(0, 0, nspec, nkc, 1.0, 0, {}, rspec, ikc, rkc, ispec, a.MNPC, a.MPMNPC, a.MADOF,
           a.MEQN, a.IASEDA, key(2), a.IASNC, a.KEYPAR, linfem, iload, rload, LUNPRI, ierr);
    if (ierr != 0) return fail(7200, -11);
  }
  const bool force_variation = idgint[kForceIncrementGroup - 1] > 0;

  {
    NumberedViews v(IWA);
    const auto linfem = v.ints(51), ints = v.ints(11), idgrea = v.ints(14);
    const auto reals = v.reals(12);
    if (!v.ok()) return fail(7200, -11);
    // The boundary changes of the variation follow the nine words and the
    // accuracy of the variation data: 11 integers and 5 reals each.
    std::span<const std::int32_t> ibvar;
    std::span<const float> rbvar;
    const int pi = v.ints(13)[kVariationGroup - 1], pr = idgrea[kVariationGroup - 1];
    const auto n = static_cast<std::size_t>(std::max(NBOUVA, 0));
    if (n > 0 && pi > 0 && pr > 0 && ints.size() >= static_cast<std::size_t>(pi + 8) + 11 * n &&
        reals.size() >= static_cast<std::size_t>(pr) + 5 * n) {
      ibvar = std::span<const std::int32_t>(ints).subspan(static_cast<std::size_t>(pi + 8), 11 * n);
      rbvar = std::span<const float>(reals).subspan(static_cast<std::size_t>(pr), 5 * n);
    }
    INIBOU(IWA, IADR, ILGCTL, RLGCTL, ibvar, rbvar, NBOUVA, a.KEYPAR, linfem, a.IASEDA, a.IASNC,
           a.MNPC, a.MPMNPC, LUNPRI, ierr);
    if (ierr != 0) return fail(7200, -11);
  }
  // Temperature and internal pressure: the records of the load groups that
  // apply them (array 362, 3 values per record, at most one per element
  // with results, shortened to the records made; array 368, 5 records of 7).
  if (load_type_group(ILGCTL, kLoadTemp) > 0 || load_type_group(ILGCTL, kLoadPres) > 0) {
    int p362 = 0, p368 = 0;
    if (!release_in_core(362) || !release_in_core(368)) return fail(7200, -11);
    DEFAL1(IWA, 368, kStaticFlowValues * kStaticFlowRecords, 1, p368, 7200, ierr);
    const int ntable = kStaticTemperatureValues * std::max(nres, 1);
    if (ierr == 0) DEFAL1(IWA, 362, ntable, 1, p362, 7200, ierr);
    if (ierr != 0) return fail(7200, -11);
    clear_words(IWA, p368, kStaticFlowValues * kStaticFlowRecords);
    clear_words(IWA, p362, ntable);
    if (!fetch(IWA, a, missing)) return fail(7200, -11);
    NumberedViews v(IWA);
    const auto linfem = v.ints(51), imrl = v.ints(365);
    const auto ratemp = v.reals(362), rmrl = v.reals(366), raflow = v.reals(368);
    if (!v.ok()) return fail(7200, -11);
    int ntemp = 0;
    init_temperature_pressure(ILGCTL, RLGCTL, a.KEYPAR, linfem, a.IASEDA, a.IASNC, a.RASEDA,
                              a.RAELDA, imrl, rmrl, ratemp, raflow, ntemp, LUNPRI, ierr);
    if (ierr != 0) return fail(7200, -11);
    DMSSHR(IWA, 362, kStaticTemperatureValues * std::max(ntemp, 1), 7200, ierr);
    if (ierr != 0) return fail(7200, -11);
  }
  if (key(101) > 0) {
    NumberedViews v(IWA);
    set_pipe_in_pipe_state(ILGCTL, v.ints(387), key(101), 0);
  }
  if (key(55) > 0) {
    RSWINCH(ILGCTL, RLGCTL, load_type_group(ILGCTL, kWinc), key(55), a.RWINCH, LUNPRI, ierr);
    if (ierr != 0) return fail(7200, -11);
  }
  int friction = IBOFRI, springs = ILSPRI, memory = IMMEM;
  if (IRUNTY == 2) friction = key(81), springs = key(82), memory = key(66);
  if (idgint[kVisualisationGroup - 1] > 0 && !HLA_LIB_ENABLED()) {
    const std::string text = "System Condition Storage to VIS-file requires HLA enabled";
    unit_write(screen, text);
    unit_write(LUNPRI, text);
    return fail(7802, -20);
  }
  // The profile of a restored work array is built again in place of the
  // stored one.
  if (set_up_equations() != 0) return fail(7200, -11);
  const int nlg = ILGCTL[2];
  if (ICONF >= 1 && IRUNTY == 1) {
    CONFIG_TO_FILE(0, nlg, 0, key(7), NNOD, a.COODEF, a.DISTOT, LUNPRI, ierr);
    if (ierr != 0) return fail(7200, -11);
  }
  if (IPRNRM == 1) {
    unit_write(LUNPRI, "1");
    unit_write(LUNPRI, Line().X(22).A("STATIC FINITE ELEMENT ANALYSIS").str());
    unit_write(LUNPRI, Line().X(22).A(std::string(30, '-')).str());
  }

  // --- Load steps ------------------------------------------------------------
  LoadStepParameters step;
  NumberedViews vw(IWA);
  std::span<std::int32_t> ipmuve = vw.ints(351);
  std::vector<double> sinc(static_cast<std::size_t>(6 * NNOD), 0.0);
  std::vector<double> rwork;
  std::vector<double> noskew;
  std::vector<std::int32_t> ihflag(6, 0);
  std::vector<double> sta(12, 0.0), stb(12, 0.0), coefs(static_cast<std::size_t>(10 * nres), 0.0);
  std::vector<double> cst(50, 0.0), saved(static_cast<std::size_t>(NDOF), 0.0);
  // Per element the start of its ten (here zero) added-mass and flow
  // coefficients.
  std::vector<std::int32_t> ipair(static_cast<std::size_t>(2 * nres), 0);
  for (int e = 0; e < nres; ++e) ipair[static_cast<std::size_t>(2 * e + 1)] = 10 * e + 1;
  double prev = 0.0;
  const int first = key(47) + 1;
  int unloading = 0;

  // The views after the equation system was set up anew by a boundary
  // change or a winch run.
  const auto refetch = [&]() {
    CORADA(IWA, IADR, 399, LUNPRI, ierr);
    if (ierr != 0 || !fetch(IWA, a, missing) || a.MSOL.empty() || a.SYSTIF.empty()) return -1;
    NumberedViews v(IWA);
    KEYPAR = v.ints(15), MPAR = v.ints(16), intinp = v.ints(11), idgint = v.ints(13);
    ipmuve = v.ints(351);
    return v.ok() ? 0 : -1;
  };
  // The node boundary lists and tables that a boundary change or a winch
  // run rebuilds; false when one is missing.
  const auto boundary_model = [&](BoundaryModel& m) {
    NumberedViews v(IWA);
    m.ISTNOD = a.INODST, m.LIST1 = a.NODPRE, m.LIST3 = a.NODRIC;
    m.LIST2 = DMSINF(IWA, 381, 3) > 0 ? v.ints(381) : std::span<std::int32_t>();
    m.ICTRL = a.KEYPAR, m.MPAR = a.MPAR, m.OFFSET = a.ECCDEP, m.MSC = a.MSC;
    m.IBOUND = v.ints(385), m.RBOUND = v.doubles(386);
    m.MPMNPC = a.MPMNPC, m.MNPC = a.MNPC, m.MNODEX = a.MNPEX, m.MADOF = a.MADOF;
    m.MCEQ = a.MCEQ, m.MEQN = a.MEQN, m.MPMCEQ = a.MPMCEQ, m.COEF = a.COEFF, m.XCUR = a.COODEF;
    m.IASNC = a.IASNC, m.INOCOM = a.INOCOM;
    const auto nnod = static_cast<std::size_t>(NNOD);
    if (v.ok() && m.LIST1.size() >= nnod && m.LIST2.size() >= nnod && m.LIST3.size() >= nnod) {
      return true;
    }
    unit_write(LUNPRI, " *** NONSTA: the node boundary lists are not in core");
    return false;
  };
  // The boundary changes of the step's load group; release 2 when a
  // prescribed dof was freed.
  const auto change_boundaries = [&](int& release) {
    BoundaryModel m;
    if (!boundary_model(m)) return -1;
    int nnod = NNOD, st = 0;
    CHGBOU(IWA, release, 1, nnod, group, m, 0.0, 0.0, LUNPRI, st);
    if (st != 0) return st;
    return refetch();
  };
  // Every winch runs the step's fraction of its run length; a winch point
  // passing a node moves the boundary and sets the equations up anew.
  const auto run_winches = [&](double fraction) {
    BoundaryModel bm;
    if (!boundary_model(bm)) return -1;
    NumberedViews v(IWA);
    const auto wline = v.doubles(312);
    const auto floaters = DMSINF(IWA, 329, 3) > 0 ? v.ints(329) : std::span<std::int32_t>();
    const int nwinch = key(55);
    const auto records = static_cast<std::size_t>(nwinch);
    if (!v.ok() || a.IWINCH.size() < kWinchWords * records ||
        a.RWINCH.size() < kWinchValues * records || a.COOBND.size() < 12 * static_cast<std::size_t>(NNOD) ||
        a.IROSKW.size() < static_cast<std::size_t>(NNOD)) {
      unit_write(LUNPRI, " *** NONSTA: the winch tables are not in core");
      return -1;
    }
    for (std::size_t w = 0; w < records; ++w) {
      // A winch on a floater needs the floater's row.
      const int kind = a.IWINCH[kWinchWords * w + 6], body = a.IWINCH[kWinchWords * w + 7];
      if (kind == 2 && (body < 1 || floaters.size() < 11 * static_cast<std::size_t>(body))) {
        unit_write(LUNPRI, Line().A(" *** NONSTA: no floater record for winch")
                               .I(static_cast<int>(w) + 1, 5).str());
        return -1;
      }
    }
    WinchModel m;
    m.NREDAT = nredat, m.NVES = key(53), m.ICW71 = key(71), m.NNODIS = key(7);
    m.IFLOAT = floaters, m.MNPC = a.MNPC, m.MPMNPC = a.MPMNPC, m.MADOF = a.MADOF;
    m.MEQN = a.MEQN, m.MPMCEQ = a.MPMCEQ, m.ELDAT = a.RAELDA, m.XREF = a.COOREF;
    m.SUPREC = a.COOBND, m.SUPFLG = a.IROSKW, m.XCUR = a.COODEF, m.ISTNOD = a.INODST;
    m.DISP = a.DISTOT, m.OFFSET = a.ECCDEP, m.COEF = a.COEFF;
    int changed = 0, st = 0;
    ADM_RUNWINCH(0, IWA, fraction, nwinch, 0, m, bm, a.IWINCH, a.RWINCH, wline, {}, {}, 0.0, 0.0,
                 changed, LUNPRI, st);
    if (st != 0) return st;
    return changed != 0 ? refetch() : 0;
  };

  // The current profile of variation step j: the increments of the
  // current-variation data on the input profile, and the current model set
  // up again on it.
  bool current_varied = false;
  const auto vary_current = [&](int j) {
    NumberedViews v(IWA);
    const auto curvel = v.reals(55), curdir = v.reals(54), cuvmod = v.reals(77);
    const auto cudmod = v.reals(78), reainp = v.reals(12);
    const auto idgrea = v.ints(14);
    const int ncur = key(16);
    const auto levels = static_cast<std::size_t>(ncur);
    if (!v.ok() || curvel.size() < levels || curdir.size() < levels ||
        cuvmod.size() < 2 * levels || cudmod.size() < levels) {
      unit_write(LUNPRI, " *** NONSTA: the current profile is not in core");
      return -1;
    }
    const int pr = idgrea[kCurrentIncrementGroup - 1];
    const float dv = pr > 0 ? reainp[static_cast<std::size_t>(pr - 1)] : 0.0F;
    const float dd = pr > 0 ? reainp[static_cast<std::size_t>(pr)] : 0.0F;
    // The increments apply to the input profile, which the generation of a
    // restart sets up again: a restart inside the variation goes on with
    // the variation's step counted from the end of the load steps, not
    // from the restart.
    const int jv = j + (ntot - NSTVAR - nsteps);
    int st = 0;
    CURVAR(jv, curvel, curdir, ncur, IRUNTY, a.RKEY[2], dv, dd, cuvmod, cudmod, LUNPRI, st);
    if (st != 0) return st;
    current_varied = true;
    // The five arrays of the current model (the environment's integer
    // arrays of the model database, numbered beyond the address table),
    // brought into storage; the profile flags and file names lie in the
    // fourth and fifth. The model is set up again on the varied speeds and
    // directions (arrays 77 and 78).
    const int first = key(93);
    if (first >= 1) {
      DMSFET(IWA, first, -(first + 4), 0, 0, 0, 7000, st);
      if (st == 0) CORADA(IWA, IADR, 399, LUNPRI, st);
      if (st != 0 || !fetch(IWA, a, missing)) return -1;
      std::array<std::int32_t, 5> ptr{};
      ptr[3] = DMSINF(IWA, first + 3, 1) > 0 ? DMSINF(IWA, first + 3, 3) : 0;
      ptr[4] = std::max(DMSINF(IWA, first + 4, 1) > 0 ? DMSINF(IWA, first + 4, 3) : 0, 1);
      if (ptr[3] < 1 || DMSINF(IWA, first + 3, 1) < icurin) {
        unit_write(LUNPRI, " *** NONSTA: the current model is not in core");
        return -1;
      }
      const std::array<std::int32_t, 5> rec = {icurin, 120 / INSPAR(8), ncur,
                                               std::max(key(85), 1), 0};
      INICM_TENDRA(IWA, real_view(IWA), IADR, ptr, rec, 1, LUNPRI, st);
      return st < 0 ? st : 0;
    }
    // Without a record of the model's arrays the profile is the input one
    // (a profile from a separate file is not varied): the model is built
    // from the levels and the varied speeds and directions.
    NumberedViews w(IWA);
    const auto z = w.reals(53);
    if (!w.ok() || z.size() < levels) {
      unit_write(LUNPRI, " *** NONSTA: the current levels are not in core");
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
      unit_write(LUNPRI, Line().X(3).A(m1).str());
      unit_write(LUNPRI, Line().X(3).A(m2).str());
      return st;
    }
    return 0;
  };

  // The first finite-element step of a run from the stressfree start.
  int first_fem = ICMETH == 5 ? 1 : 0;
  // From a catenary start the first formation takes the bars' geometric
  // stiffness from the catenary forces.
  const std::vector<double> start_forces =
      ICMETH == 3 && IRUNTY == 1 ? catenary_start_bar_forces(IWA) : std::vector<double>();
  for (s = first; s <= ntot + 1; ++s) {
    k = 0;
    if (s > first) first_fem = 0;
    const bool closing = s == ntot + 1;
    if (!closing) {
      SOLPAR(ICMETH, s, icurin, nvx, IOFPOS, ICUVAR, MAXIPV, RACUPV, key(17), NBOUVA, NSTVAR,
             memory, friction, springs, friction, springs, IPRFEM, 1, ILGCTL, RLGCTL, step,
             ipmuve, LUNPRI, ierr);
      if (ierr != 0) {
        step_error_line();
        return fail(7000, -1);
      }
      group = step.group;
      // Unloading of the residual forces starts here unless a boundary
      // change of the step frees no prescribed dof.
      int release = step.unloading;
      if (step.boundary_change == 1) {
        if (change_boundaries(release) != 0) {
          step_error_line();
          return fail(7000, -1);
        }
      }
      if (step.active[kWinc] == 1 && key(55) > 0) {
        if (run_winches(step.fraction[kWinc]) != 0) {
          step_error_line();
          return fail(7000, -1);
        }
      }
      if (step.first_step != 0) {
        std::copy(a.DISTOT.begin(), a.DISTOT.end(), a.DISREF.begin());
        prev = 0.0;
      }
      if (release == 2) unloading = 2;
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
    const int nvol = step.active[kVolu], npres = step.active[kDisp];
    const int ncur = step.active[kCurr];
    // Current velocities at the nodes, on the current coordinates (on the
    // stressfree ones in the first step from the stressfree start).
    const auto current_at_nodes = [&](std::span<const double> xyz) {
      int st = 0;
      // A varied profile already holds the current factor.
      CUVELO(key(85), 0.0, xyz, NNOD, 0, current_varied ? 1.0F : a.RKEY[2], a.CURNOD, LUNPRI,
             st);
      return st;
    };
    if (ncur == 1) {
      if (key(16) < 1) {
        unit_write(LUNPRI, "*** ERRORS DETECTED DURING CALCULATION OF CURRENT FORCES ***");
        unit_write(LUNPRI, "*** THE REFERENCED CURRENT PROFILE DOES NOT EXIST ***");
        unit_write(LUNPRI, Line().A("ICURIN = ").I(icurin, 3).str());
        unit_write(LUNPRI, Line().A("NCUR   = ").I(key(16), 3).str());
        return fail(7080, -5);
      }
      if (step.variation != 0) {
        const int j = NSTVAR + s - ntot;
        if (j < 1) return fail(7100, -6);
        if (ICUVAR == 1 && vary_current(j) != 0) {
          step_error_line();
          return fail(7000, -1);
        }
      }
      if (current_at_nodes(a.COODEF) != 0) {
        step_error_line();
        return fail(7000, -1);
      }
    } else if (icurin >= 1) {
      const bool stressfree = ICMETH == 5 && s == 1;
      if (current_at_nodes(stressfree ? a.COOREF : a.COODEF) != 0) {
        step_error_line();
        return fail(7000, -1);
      }
    }
    if (ICMETH == 5) {
      for (int e = 0; e < nres; ++e) {
        a.AXFINI[static_cast<std::size_t>(e)] =
            step.release_factor * a.RCUINF[static_cast<std::size_t>(e)];
      }
    }
    if (step.active[kIstr] == 1) {
      prestress_segments(key(1), key(2), key(3), nredat, a.IASEDA, a.RASEDA, a.RAELDA, a.IASNC,
                         step.fraction[kIstr], LUNPRI, ierr);
    }
    if (step.active[kLoadTemp] == 1 || step.active[kLoadPres] == 1) {
      // The element temperatures and the main-riser-line pressures at the
      // step's fractions of their load group.
      NumberedViews v(IWA);
      const auto ratemp = v.reals(362), raflow = v.reals(368), rmrl = v.reals(366);
      const auto imrl = v.ints(365);
      if (!v.ok()) {
        step_error_line();
        unit_write(LUNPRI, Line().A(" *** NONSTA: array").I(v.failed_array(), 5)
                               .A(" is not in core").str());
        return fail(7000, -1);
      }
      UPTAPV(0, ratemp, kStaticTemperatureValues, key(84), raflow, kStaticFlowValues, key(87),
             imrl, rmrl, key(86), step.active[kLoadTemp], step.fraction[kLoadTemp],
             step.active[kLoadPres], step.fraction[kLoadPres], 0.0, a.RAELDA, nredat, LUNPRI,
             ierr);
      if (ierr != 0) {
        step_error_line();
        return fail(7000, -1);
      }
    }
    if (unloading == 2) std::fill(a.RESIDU.begin(), a.RESIDU.end(), 0.0);
    if (npres == 1 && step.variation == 0) {
      PREINC(NNOD, a.MPAR[6], key(96), a.MPMCEQ, a.MADOF, a.MEQN, a.INODST, a.NODPRE, a.COOBND,
             a.IASKEW, a.IROSKW, a.ISKREF, a.TSKEW, a.TROSKW, a.TSKREF, a.VESCOS, a.COODEF,
             step.fraction[kDisp], key(55), a.IWINCH, a.RWINCH, a.COEFF);
    } else if (npres == 1) {
      // A variation step moves one vessel or super node by the increment.
      NumberedViews v(IWA);
      const auto vari = v.ints(91);
      const auto varr = v.reals(92);
      const auto vesdat = v.doubles(76);
      const auto nodsup = v.ints(57), linars = v.ints(68);
      const auto tbody = DMSINF(IWA, 350, 3) > 0 ? v.doubles(350) : std::span<double>();
      const auto nodmov = DMSINF(IWA, 381, 3) > 0 ? v.ints(381) : std::span<std::int32_t>();
      const int iref = vari[0];
      // The moved vessel's row of the body positions must exist.
      const auto rows = static_cast<std::size_t>(key(71) + std::max(key(53), 0));
      if (!v.ok() || (iref < 0 && tbody.size() < 18 * rows)) {
        step_error_line();
        unit_write(LUNPRI, Line().A(" *** NONSTA: array").I(v.ok() ? 350 : v.failed_array(), 5)
                               .A(" is not in core").str());
        return fail(7000, -1);
      }
      PREVAR(vari.first(2), varr.first(4), vesdat, a.KEYPAR, a.MPMCEQ, a.MEQN, linars, a.MPAR[6],
             a.MADOF, nodsup, IPRFEM, a.IROSKW, a.TROSKW, a.TSKEW, a.IASKEW, a.VESCOS, a.ISKREF,
             a.TSKREF, a.COEFF, tbody, a.COODEF, a.INODST, a.NODPRE, nodmov, NNOD, key(96),
             key(78), key(55), a.IWINCH, a.RWINCH, LUNPRI, ierr);
      if (ierr != 0) {
        step_error_line();
        return fail(7000, -1);
      }
    }

    // Assembly at the current state, and the solve of iteration k.
    const auto form = [&](int iter, int prescribed) {
      ctl = formation_record();
      ctl[kCbMode - 1] = 0;
      // The first formation of a stressfree start takes the element
      // transformations from the element records.
      ctl[kCbReference - 1] = iter == 0 ? first_fem : 0;
      ctl[kCbStiffness - 1] = 1;
      ctl[kCbForces - 1] = 1;
      ctl[kCbPrescribed - 1] = prescribed;
      ctl[kCbHydro - 1] = ncur;  // the flow loads of the current at the nodes
      ctl[kCbGravity - 1] = 1;
      ctl[kCbIteration - 1] = iter;
      ctl[kCbFriction - 1] = step.friction_mode;
      ctl[kCbSprings - 1] = step.spring_mode;
      // The initial axial forces that the elements release, one per
      // element: a stressfree start has them; a catenary start books a
      // single word and releases none.
      std::span<const double> statv =
          a.AXFINI.size() >= static_cast<std::size_t>(nres) ? std::span<const double>(a.AXFINI)
                                                            : std::span<const double>();
      if (s == 1 && iter == 0 && start_forces.size() >= static_cast<std::size_t>(nres)) {
        statv = start_forces;
      }
      FormationModel m;
      m.IFOCTL = ctl, m.ICTRL = a.KEYPAR, m.MPAR = a.MPAR, m.MNPC = a.MNPC, m.MPMNPC = a.MPMNPC;
      m.MADOF = a.MADOF, m.MEQN = a.MEQN, m.MPMCEQ = a.MPMCEQ, m.MCEQ = a.MCEQ;
      m.IASNC = a.IASNC, m.INOCOM = a.INOCOM, m.MSTRUC = a.MSOL, m.TCEQ = a.COEFF;
      m.ISEGD = a.IASEDA, m.RSEGD = a.RASEDA, m.MPCRS = a.IPSTFD, m.CRSDAT = a.CRSDAT;
      m.ICONAT = a.ICONB, m.IFLX = a.ICONF2, m.FDATA = a.STDACO, m.FSTATE = a.FLXROT;
      m.ELDAT = a.RAELDA, m.XREF = a.COOREF, m.DISP = a.DISTOT, m.XCUR = a.COODEF;
      m.RKEY = a.RKEY, m.ISTHOR = a.ISTHOR, m.ELONG = a.DREF, m.DISPREF = a.DISLAS;
      m.STATV = statv, m.TRANS = a.TRACON, m.ELRES = a.ELRES, m.IHFLAG = ihflag;
      m.STA = sta, m.STB = stb, m.IPAIR = ipair, m.COEF = coefs;
      m.SM = a.SYSTIF, m.B = a.RINT, m.V2 = a.CURFOR, m.V3 = a.RVOL, m.BODYF = a.RQAVO;
      m.SAVED = saved, m.CONST = cst, m.IASKEW = a.IASKEW, m.TSKEW = a.TSKEW, m.DRAG = a.DRAG;
      m.CONTACT = a.CONTACT;
      m.ISPRIN = a.ISPRIN, m.RSPRIN = a.RSPRIN;
      if (ncur == 1) m.FLOW = a.CURNOD;
      if (key(72) != 0 && a.GRIDHEAD.size() >= 2) {
        m.grid = SeafloorGrid{a.GRIDDEP, a.GRIDFRAME, a.GRIDHEAD, a.GRIDHEAD[0], a.GRIDHEAD[1]};
      }
      // Main riser lines: the contents pressure along each line sets the
      // internal end pressures and, with them, the stress-free lengths.
      if (key(86) > 0) {
        NumberedViews mrl(IWA);
        const auto lini = mrl.ints(365), lelem = mrl.ints(367);
        const auto linr = mrl.reals(366);
        if (!mrl.ok()) {
          unit_write(LUNPRI, Line().A(" *** NONSTA: main riser line array")
                                 .I(mrl.failed_array(), 5).A(" is not in core").str());
          return -1;
        }
        m.LINI = lini, m.LINR = linr, m.LELEM = lelem, m.NLIN = key(86);
      }
      // Rollers, tensioners and tubular components of the contact surfaces
      // and the pipe-in-pipe pairs, with the step's fractions of their loads.
      constexpr int kCbRoller = 35, kCbPipe = 58, kTens = 5, kRoll = 6;
      StaticContact contact;
      if (key(60) > 0 || key(101) > 0) {
        StaticContactLoads loads;
        if (key(60) > 0) {
          loads.roller = step.active[kRoll];
          loads.fR = step.active[kRoll] == 1 ? step.fraction[kRoll] : 0.0;
          loads.fT = step.active[kTens] == 1 ? step.fraction[kTens] : 0.0;
        }
        if (key(101) > 0) {
          loads.pipe = step.active[kPipe];
          loads.fP = step.active[kPipe] == 1 ? step.fraction[kPipe] : 0.0;
        }
        if (contact.build(IWA, loads, LUNPRI) != 0) return -1;
        ctl[kCbRoller - 1] = loads.roller;
        ctl[kCbPipe - 1] = loads.pipe;
        m.contact = contact.elements;
        m.VEL = contact.velocities();
      }
      // Pipe-soil contact, its views taken last: the first formation of a
      // step (iteration 0) stores the point states that the iterations of
      // the step start from; the formation at the converged state fills the
      // point results.
      if (key(38) == 2) {
        const int absent = static_soil_tables(IWA, m.soil);
        if (absent != 0) {
          unit_write(LUNPRI, Line().A(" *** NONSTA: soil contact array").I(absent, 5)
                                 .A(" is missing or too short").str());
          return -1;
        }
      }
      // Stress-strain beams: wall points and working material states.
      StaticCrs0 crs0;
      if (key(95) == 1) {
        const int absent = static_crs0_data(IWA, a.CRSDAT, a.IASNC, key(1), crs0);
        if (absent != 0) {
          unit_write(LUNPRI, Line().A(" *** NONSTA: material state array").I(absent, 5)
                                 .A(" is not in core").str());
          return -1;
        }
        m.crs0 = crs0.data;
      }
      int st = 0;
      DYFORM(m, LUNPRI, st);
      if (st == 0 && key(38) == 2 && iter > step.maxit) static_soil_results(m, LUNPRI, st);
      return st;
    };
    const auto solve = [&](int iteration, int prescribed) {
      const int neq = a.MPAR[10];  // a contact update may renumber the equations
      // Right-hand side: volume, specified and current forces at their
      // fractions plus the internal forces (already with their sign).
      int st = 0;
      if (step.active[kSfor] == 1 && nloads > 0) {
        NumberedViews v(IWA);
        const auto idgrea = v.ints(14);
        const auto reainp = v.reals(12);
        const int pinc = idgrea[kForceIncrementGroup - 1];
        // One increment per load of the static condition group; the
        // kill-and-choke loads after them have none.
        const std::span<const float> finc =
            pinc > 0 ? std::span<const float>(reainp).subspan(static_cast<std::size_t>(pinc - 1))
                           .first(std::min(static_cast<std::size_t>(nspec),
                                           reainp.size() - static_cast<std::size_t>(pinc - 1)))
                     : std::span<const float>();
        const NodalLoadModel model{a.MEQN, a.KEYPAR, a.MPAR, a.MNPC, a.MPMNPC, a.MADOF, a.MCEQ,
                                   a.COEFF, a.MPMCEQ, a.MSOL, a.IASEDA, a.IASNC};
        NODLOA(step.variation, force_variation ? 1 : 0, iteration, v.ints(372), v.reals(373), nloads,
               a.TRACON, finc, neq, v.reals(349), model, a.SYLOAD, LUNPRI, st);
        if (st != 0) {
          step_error_line();
          return 7000;
        }
      }
      EFFLOD(nvol == 1 ? step.fraction[kVolu] : 0.0, step.active[kSfor] == 1 ? step.fraction[kSfor] : 0.0,
             ncur == 1 ? step.fraction[kCurr] : 0.0, neq, a.SYLOAD, a.RVOL, a.CURFOR, a.RINT,
             a.SYLINC, 0, st);
      if (key(71) > 0) {
        for (int i = 0; i < neq; ++i) {
          a.SYLINC[static_cast<std::size_t>(i)] +=
              step.fraction[kFloa] * a.RQAVO[static_cast<std::size_t>(i)];
        }
      }
      if (unloading == 2) {
        for (int i = 0; i < neq; ++i) {
          const auto u = static_cast<std::size_t>(i);
          if (ipmuve[0] == 1) a.RESIDU[u] += a.RVOL[u];
          if (ipmuve[2] == 1) a.RESIDU[u] += a.SYLOAD[u];
          if (ipmuve[3] == 1) a.RESIDU[u] += a.CURFOR[u] + a.RQAVO[u];
        }
        unloading = 1;
      }
      if (unloading >= 1) {
        for (int i = 0; i < neq; ++i) {
          a.SYLINC[static_cast<std::size_t>(i)] -=
              step.residual_fraction * a.RESIDU[static_cast<std::size_t>(i)];
        }
      }
      const int isolvr = key(75);
      if (isolvr == 2) {
        rwork.assign(static_cast<std::size_t>(std::max(sparse_real_work(a.MSOL), 1)), 0.0);
      } else if (rwork.empty()) {
        rwork.assign(1, 0.0);
      }
      int neqerr = 0, nneg = 0;
      double ratio = 0.0, detlog = 0.0;
      MSOLVE(isolvr, 3, a.MSOL, neqerr, a.SYSTIF, a.SYLINC, rwork, eps, neq, neq, 1, nneg, ratio,
             detlog, LUNPRI, st);
      if (st != 0) {
        step_error_line();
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
      UPDIS(prescribed, 0, a.KEYPAR, a.MPAR, a.MADOF, a.MEQN, a.MNPC, a.MPMNPC, a.MPMCEQ,
            a.COEFF, a.COOREF, a.SYLINC, a.DISTOT, a.COODEF, a.IASKEW, a.TSKEW, a.INODST,
            a.ECCDEP, a.NODRIC, SlaveItems{}, 30.0, sinc, a.DISINC, 0, LUNPRI, st);
      if (st == 0 && key(67) > 0 && step.spring_mode == 0 &&
          a.ISPRIN.size() >= static_cast<std::size_t>(6 * key(67))) {
        UPDEND(key(67), a.ISPRIN, a.SYLINC, a.MEQN, a.MNPC, a.MPMNPC, a.MADOF, a.RSPRIN);
      }
      if (st == 0 && key(10) > 0) {
        UPDATE_SKEWFLEX(NNOD, key(9), key(10), a.MNPC, a.MPMNPC, a.MADOF, a.MEQN,
                        NumberedViews(IWA).ints(70), a.SYLINC, a.IASKEW, a.TSKEW, a.INODST, 30.0,
                        0, LUNPRI, st);
      }
      if (st != 0) {
        step_error_line();
        for (const char* l :
             {"*** Possible causes are ", "  - Too large incrementation steps",
              "  - Erroneous drag coefficients or current velocities",
              "  - Values of bottom stiffnesses (SB or AR)",
              "  - Inconvenient stressfree configuration (AR)",
              "NOTE - It is possible to plot intermediate",
              "       static configurations and forces ",
              "       via the parameter variation plot options"}) {
          unit_write(LUNPRI, l);
        }
        return 7060;
      }
      return 0;
    };
    double norm = 0.0;
    bool converged = true;
    // Norm of the state after a solve; false when the run has diverged.
    const auto norm_test = [&](int iter) {
      DISNRM(a.KEYPAR, NNOD, a.MADOF, a.MEQN, a.DISTOT, a.DISREF, a.IASKEW, norm);
      const double delta = norm - prev;
      const double rel = norm > tiny ? delta / norm : delta;
      prev = norm;
      int st = 0;
      if (IPRNRM == 1) print_norm_line(s, iter, norm, delta, rel, LUNPRI, st);
      if (iter == 0) return 0;  // the predictor is not tested
      if (std::abs(rel) < step.racu) return 1;
      if (iter >= step.maxit) {
        if (std::abs(delta) > norm) {
          unit_write(LUNPRI, "*** THE SOLUTION ALGORITHM HAS DIVERGED ***");
          return -1;
        }
        if (std::abs(rel) > step.racu) {
          ++not_converged;
          converged = false;
          unit_write(LUNPRI, Line().A("*** WARNING: THE REQUIRED ACCURACY WAS NOT ")
                                 .A("ACHIEVED FOR LOAD STEP NR.").I(s, 5).A(" ***").str());
        }
      }
      return 0;
    };

    // The contact update before a formation; a change of the contact
    // topology rebuilds the equation system (the release moves the arrays
    // behind the matrix, so every view is fetched again).
    const auto contact_update = [&](int iter) {
      const int nsurfe = key(60), npair = key(101), nelart = key(70);
      if (nsurfe <= 0 && npair <= 0 && nelart <= 0) return 0;
      NumberedViews v(IWA);
      ContactCheck c;
      c.tables.MCNTCE = v.ints(300), c.tables.LCNTCE = v.ints(301), c.tables.LELCTE = v.ints(302);
      c.tables.ICNTCT = v.ints(304), c.tables.IPCNTY = v.ints(303), c.tables.RCNTCT = v.reals(305);
      c.tables.COORD = a.COODEF, c.tables.RASEDA = a.RASEDA, c.tables.IASEDA = a.IASEDA;
      c.tables.NRDATS = key(3), c.tables.NIDATS = key(2), c.tables.IASNC = a.IASNC;
      c.tables.MNPC = a.MNPC, c.tables.MPMNPC = a.MPMNPC, c.tables.KEYPAR = a.KEYPAR;
      c.tables.REDATA = a.RAELDA, c.tables.POS = a.DISTOT;
      c.NSURFE = nsurfe, c.NELART = nelart, c.REC = v.doubles(353);
      c.NPAIR = npair;
      if (npair > 0) {
        c.PAIRINT = v.ints(387), c.PAIRREAL = v.doubles(340);
        c.CLIST = v.ints(388), c.SLIST = v.ints(389);
      }
      c.TRACON = a.TRACON, c.NELSTR = nres;
      if (!v.ok() ||
          c.REC.size() < static_cast<std::size_t>(kContactRecordWords) * std::max(nelart, 0)) {
        unit_write(LUNPRI, Line().A(" *** NONSTA: contact array").I(v.failed_array(), 5)
                               .A(" is not in core").str());
        return -1;
      }
      bool changed = false;
      int st = 0;
      CHKCNT(first_fem, iter, c, changed, LUNPRI, st);
      if (st != 0) return st;
      // Pairs of a step without pipe-in-pipe loads take the state of the
      // load group that applies them.
      if (npair > 0 && step.active[kPipe] == 0) {
        set_pipe_in_pipe_state(ILGCTL, c.PAIRINT, npair, 1);
      }
      if (start_tensioners(IWA, LUNPRI) != 0) return -1;
      if (!changed) return 0;
      if (set_up_equations() != 0) return -1;
      ipmuve = NumberedViews(IWA).ints(351);
      return 0;
    };

    if (contact_update(0) != 0) {
      step_error_line();
      return fail(7000, -1);
    }
    // Material memory: every formation starts from the converged states.
    const auto restore_states = [&] {
      return key(95) == 1 ? copy_material_states(IWA, 378, 377, LUNPRI) : 0;
    };
    if (restore_states() != 0) {
      step_error_line();
      return fail(7000, -1);
    }
    int st = form(0, closing ? 0 : npres);
    if (st != 0) {
      step_error_line();
      return fail(7000, -1);
    }
    std::copy(a.DISTOT.begin(), a.DISTOT.end(), a.DISLAS.begin());
    if (closing) break;
    // The formation at the last converged state commits its material states;
    // without memory only the first step's are kept.
    if (key(95) == 1 && (step.memory_mode == 1 || s == first) &&
        copy_material_states(IWA, 377, 378, LUNPRI) != 0) {
      step_error_line();
      return fail(7000, -1);
    }

    int label = solve(0, npres);
    if (label != 0) return fail(label, label == 7040 ? -3 : (label == 7060 ? -4 : -1));
    if (norm_test(0) < 0) return fail(7000, -1);
    if (step.maxit != 0) first_fem = 0;
    for (k = 1; k <= step.maxit; ++k) {
      if (ncur == 1 && current_at_nodes(a.COODEF) != 0) {
        step_error_line();
        return fail(7000, -1);
      }
      if (contact_update(k) != 0) {
        step_error_line();
        return fail(7000, -1);
      }
      if (restore_states() != 0) {
        step_error_line();
        return fail(7000, -1);
      }
      st = form(k, 0);
      if (st != 0) {
        step_error_line();
        return fail(7000, -1);
      }
      label = solve(k, 0);
      if (label != 0) return fail(label, label == 7040 ? -3 : (label == 7060 ? -4 : -1));
      const int t = norm_test(k);
      if (t < 0) {
        step_error_line();
        return fail(7000, -1);
      }
      if (t == 1) break;
    }
    const int iterations = std::min(k, step.maxit);
    progress_line(screen, s, ntot, group, iterations, norm, converged);

    // Element forces at the converged state: the assembly at that state
    // fills ELRES, from the converged material states.
    if (restore_states() != 0) {
      step_error_line();
      return fail(7000, -1);
    }
    st = form(step.maxit + 1, 0);
    if (st != 0) {
      step_error_line();
      return fail(7000, -1);
    }

    if (step.print == 1) {
      StepPrintControl pc;
      pc.fem_print = IPRFEM, pc.print_format = IPRFOR, pc.key_results = IKURV;
      pc.friction = friction, pc.nloads = nloads;
      pc.temperature = load_type_group(ILGCTL, 12) > 0 ? 1 : 0;
      pc.pressure = load_type_group(ILGCTL, 13) > 0 ? 1 : 0;
      // The load levels of the step, as the right-hand side takes them.
      pc.fv = nvol == 1 ? step.fraction[kVolu] : 0.0;
      pc.fs = step.active[kSfor] == 1 ? step.fraction[kSfor] : 0.0;
      pc.fc = ncur == 1 ? step.fraction[kCurr] : 0.0;
      pc.fb = step.fraction[kFloa];
      int pst = 0;
      print_static_step(s, IWA, IADR, pc, LUNPRI, pst);
      if (pst < 0) {
        step_error_line();
        return fail(7000, -1);
      }
    }

    // The step on the static results file.
    for (const auto& [n, d] : {std::pair{3 * s + 14, a.ELRES}, std::pair{3 * s + 12, a.DISTOT},
                               std::pair{3 * s + 13, a.COODEF}}) {
      PUTDAR(KEY, MPFSTA, d, n, static_cast<int>(d.size()), 2, LUNPRI, ierr);
      if (ierr != 0) {
        step_error_line();
        return fail(7000, -1);
      }
      KEY[0] += 1;
    }
    if (ICONF >= 1 && (step.dump == 1 || s == ntot)) {
      CONFIG_TO_FILE(s == ntot && step.dump != 1 ? nlg + 1 : group, nlg, s, key(7), NNOD,
                     a.COODEF, a.DISTOT, LUNPRI, ierr);
      if (ierr != 0) {
        step_error_line();
        return fail(7000, -1);
      }
    }
    if (step.dump == 1) {
      a.KEYPAR[80] = friction, a.KEYPAR[81] = springs, a.KEYPAR[65] = memory;
      a.KEYPAR[46] = s;
      DADUMP(IWA, INSPAR(33), s, 0, LUNPRI, ierr);
      if (ierr != 0) {
        step_error_line();
        return fail(7000, -1);
      }
      last_dump = s;
    }
  }
  s = std::min(s, ntot + 1);

  DMSREL(IWA, 92, 7000, ierr);
  DMSREL(IWA, 91, 7000, ierr);
  if (ierr != 0) return fail(7000, -1);
  PUTKAR(INSPAR(22), KEY, names, MPFSTA, 3, ierr);
  if (ierr != 0) return fail(7000, -1);
  {
    NumberedViews v(IWA);
    PUTIAR(KEY, MPFSTA, a.MNPC, 6, static_cast<int>(a.MNPC.size()), LUNPRI, ierr);
    if (ierr == 0) PUTIAR(KEY, MPFSTA, a.MPMNPC, 7, static_cast<int>(a.MPMNPC.size()), LUNPRI, ierr);
    if (ierr != 0) return fail(1140, -1);
  }
  tail();
}

}  // namespace tendra
