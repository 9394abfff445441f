/*
 * VIVADM restores the array database from the static module's file, opens the key-results file and
 * hands one analysis record to a fixed sequence of driver steps. Each step reads what earlier ones
 * left in that record, chiefly the counts in VIVCTL, and sizes its own arrays from them, so the
 * sequence cannot be reordered freely. A step answers go on, normal end or failed; the first
 * answer other than go on stops the run, and control returns to VIVADM to report and close. The
 * numerical work is called through a replaceable table of functions, so the driver itself holds
 * the order, allocation and error handling.
 */
#include "viv_module/analysis_driver.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "base/clocks.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/dms_messages.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "dynamic_module/drivers/seafloor_status_report.h"
#include "dynamic_module/input/earlier_module_data.h"
#include "fem/stored_system_check.h"
#include "viv_module/fatigue/fatigue_steps.h"
#include "viv_module/frequency_iteration.h"
#include "viv_module/input/input_reader.h"
#include "viv_module/model/model_checks.h"
#include "viv_module/model/model_rebuild.h"
#include "viv_module/model/riser_line.h"
#include "viv_module/model/viv_units.h"
#include "viv_module/response/response_steps.h"
#include "viv_module/viv_result_file.h"

namespace tendra {

namespace {

// The lambdas give the module's functions the uniform signatures of the table: the analysis record
// first, the status last.
VivSteps module_steps() {
  VivSteps s;
  s.VIVEIG = [](VivAnalysis& r, int n, int& e) { VIVEIG(r, n, e); };
  s.RAREIG = [](VivAnalysis& r, int& m, int& e) { RAREIG(r, m, e); };
  s.NOREIG = [](VivAnalysis& r, int& e) { NOREIG(r, e); };
  s.INIVIV = [](VivAnalysis& r, int& e) { INIVIV(r, e); };
  s.CADMCO = [](VivAnalysis& r, float f, int k, float& ca, int& e) { CADMCO(r, f, k, ca, e); };
  s.UPDTAM = [](VivAnalysis& r, int j, int& e) { UPDTAM(r, j, e); };
  s.CALEXP = [](VivAnalysis& r, int& e) { CALEXP(r, e); };
  s.PLTMOD = [](VivAnalysis& r, int& e) { PLTMOD(r, e); };
  s.VIVRES = [](VivAnalysis& r, int& e) { VIVRES(r, e); };
  s.CRVTRE = [](VivAnalysis& r, int& e) { CRVTRE(r, e); };
  s.VIVELF = [](VivAnalysis& r, int& e) { VIVELF(r, e); };
  s.ELFCRV = [](VivAnalysis& r, int& e) { ELFCRV(r, e); };
  s.VIVFAT = [](VivAnalysis& r, int& e) { VIVFAT(r, e); };
  s.crvtsprn = [](VivAnalysis& r, int& e) { crvtsprn(r, e); };
  s.VIVDRG = [](VivAnalysis& r, int& e) { VIVDRG(r, e); };
  return s;
}

// The one table of the program, built on first use. The accessors below work on this object, and a
// running driver holds a reference to it, not a copy.
VivSteps& current_steps() {
  static VivSteps steps = module_steps();
  return steps;
}

}  // namespace

const VivSteps& viv_steps() {
  return current_steps();
}

// The whole table is replaced, so to exchange one step, copy viv_steps(), change that entry and
// pass the copy; reset_viv_steps() brings the module's own functions back.
void set_viv_steps(VivSteps steps) {
  current_steps() = std::move(steps);
}

void reset_viv_steps() {
  current_steps() = module_steps();
}

// FIRST and last non-blank positions count from 1. For "case1_pel.res" they are 1 and 13, so nine
// characters are kept and the result is "case1_pel.kvx".
std::string viv_key_results_name(std::string_view print_name) {
  const int first = FSTNBL(print_name);
  const int last = LSTNBL(print_name);
  if (first < 1 || last - first < 10) return "_xxxmod.kvx";
  return std::string(print_name.substr(static_cast<std::size_t>(first - 1),
                                       static_cast<std::size_t>(last - 4 - first + 1))) +
         ".kvx";
}

namespace {

// How the driver's steps end: on to the next step, an early normal end,
// or a failure at `label`.
enum class DriverStep { kGoOn, kNormalEnd, kFailed };

// The driver's own state beside the analysis record: the failure label.
struct VivDriver {
  VivAnalysis& r;
  const VivSteps& steps;
  // Refers to the caller's status, so what a step writes here is what VIVADM sees after the run.
  int& IERR;
  // Stays 0 until a failure sets it; VIVADM relies on that when it picks a label for a failed
  // close.
  int label = 0;

  // Whatever status a called routine gave, the driver passes on -1; only the label tells the
  // failures apart.
  DriverStep fail(int at) {
    label = at;
    IERR = -1;
    return DriverStep::kFailed;
  }
  // A step's status: any non-zero value is a failure of label 7000.
  DriverStep checked() { return IERR == 0 ? DriverStep::kGoOn : fail(7000); }

  void console(std::string_view text) const {
    unit_write(r.lcon, "");
    unit_write(r.lcon, std::string("    ") + std::string(text));
    FLUSTD();
  }

  // The run time's status of a failed allocation and its message.
  DriverStep allocation_failed() {
    unit_write_empty(r.lpri, 2);
    unit_write(r.lpri, Line().X(2).A("Run time error no.: ").I(1, 4).str());
    unit_write(r.lpri, "  Error during allocation/deallocation of arrays.");
    return fail(7100);
  }

  // Slots are numbered from 1. A slot is written when its phase is complete, so after an early end
  // the later slots keep the values the caller passed in.
  void cpu_slot(int k) {
    float& slot = r.slots[static_cast<std::size_t>(k - 1)];
    slot = CPUTIM(slot);
  }

  DriverStep read_system_file();
  DriverStep prepare_model();
  DriverStep check_model();
  DriverStep initial_eigen_analysis();
  DriverStep frequency_counts();
  DriverStep iteration();
  DriverStep excitation();
  DriverStep response();
  DriverStep forces_and_fatigue();
  DriverStep result_file();
};

DriverStep VivDriver::read_system_file() {
  const VIV_GROUP_TABLE& t = r.table;
  // Tested before any file is read. Only the value 1 requires IOPFRC = 1; -1, which also leads to
  // the time series print in forces_and_fatigue(), passes.
  if (t.fatigue.TSIOPR == 1 && t.response.IOPFRC != 1) {
    IERR = -1;
    label = 71100;
    ERRRTN("VIVADM", label, r.lpri, IERR);
    unit_write_empty(r.lpri, 2);
    unit_write(r.lpri, "  IOPFRC must be equal 1 if TSIOPPR = 1");
    return DriverStep::kFailed;
  }
  console("Reading IFNSYS .......");
  // The counts of the system size what the analysis reads and allocates:
  // the stored system is checked whole first (damage of the system file).
  DMSFET(r.IWA, 15, 16, 60, 0, 0, 7000, IERR);
  if (IERR != 0) return fail(7000);
  // This has to precede the reads below: the counts taken from arrays 15 and 16 become allocation
  // sizes in the later steps.
  if (!stored_system_fits(r.IWA, r.lpri)) return fail(7000);
  SYSFIL(r.IWA, 0, 1, r.ids, r.lpri, IERR);
  if (IERR != 0) return fail(7000);
  // Without a stored static state there is nothing to build the VIV analysis on, so the run fails
  // here, ahead of the model work.
  if (!static_state_stored(r.IWA, "VIVADM", r.lpri)) return fail(7000);
  r.NELSTR = INGET1(r.IWA, 15, 69);
  r.IBTANG = INGET1(r.IWA, 15, 38);
  r.NNOD = INGET1(r.IWA, 16, 1);
  r.NELTOT = INGET1(r.IWA, 16, 2);
  r.NEQ = INGET1(r.IWA, 16, 11);
  r.NSKY = INGET1(r.IWA, 16, 12);
  return DriverStep::kGoOn;
}

// Turns the static model into the VIV model and sizes the record's arrays in two stages: those by
// the system's counts before RMRINF, those by the VIV line's counts after it.
DriverStep VivDriver::prepare_model() {
  const VIV_GROUP_TABLE& t = r.table;
  if (t.fatigue.NSECT >= 1) {
    // The clamp matters because a negative count converted to size_t would ask for a huge array;
    // the other sizes in this driver are clamped for the same reason.
    const std::size_t n = 3 * static_cast<std::size_t>(std::max(r.NELSTR, 0));
    r.ISEL.assign(n, 0);
    r.SCFSEL.assign(n, 0.0F);
    GETSECSPC(r.ISEL, r.SCFSEL, r.IWA, 0, r.NELSTR, t, r.lpri, IERR);
    if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  }
  console("Rearranging model .......");
  MODTND(r.IWA, t, r.ISEGOR, r.lpri, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  r.VIVPTR.assign(kVivPtrEntries, 0);
  GTPOIN(t, r.IWA, r.VIVPTR, r.lpri, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  // The views are taken only after the model has been rearranged; each step makes its own instead
  // of keeping one across steps.
  const ArrayViews a(r.IWA);
  GETUNI(a.ints(15), t, r.units, 20, r.lpri, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  std::array<std::string, 4> names;
  // SAVUNI gets only the first four of the six units, cut or padded from 20 to 6 characters.
  for (std::size_t k = 0; k < 4; ++k) names[k] = fixed_width(r.units[k], 6);
  SAVUNI(names, 0, r.lpri, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  r.nodes.assign(static_cast<std::size_t>(std::max(r.NNOD, 0)) + 1, 0);
  r.elements.assign(static_cast<std::size_t>(std::max(r.NELTOT, 0)), 0);
  RMRINF(a.ints(49), a.ints(26), r.nodes, r.elements, a.ints(18), a.ints(17), a.ints(15),
         a.ints(16), r.VIVCTL, r.lpri, IERR);
  // VIVCTL[1] is the element count and VIVCTL[0] the node count that size the line arrays below.
  // Both depend on RMRINF having run, which is why these arrays are not allocated earlier.
  r.NEL = r.VIVCTL[1];
  const std::size_t nel = static_cast<std::size_t>(std::max(r.NEL, 0));
  const std::size_t nnl = static_cast<std::size_t>(std::max(r.VIVCTL[0], 0));
  const std::size_t byelement = static_cast<std::size_t>(std::max(r.NELTOT, 0));
  // Diameter and length have an entry for each element of the whole system, unlike the line arrays
  // that follow, which hold only the NEL elements of the VIV line.
  r.diameter.assign(byelement, 0.0);
  r.length.assign(byelement, 0.0);
  r.normal_current.assign(nel, 0.0);
  // One more entry than there are elements, as for node_arc: 100 elements give 101 entries of nine
  // terms, 909 doubles.
  r.viv_matrices.assign(9 * (nel + 1), 0.0);
  r.line_coordinates.assign(3 * nnl, 0.0);
  r.current_copy.assign(3 * static_cast<std::size_t>(std::max(r.NNOD, 0)), 0.0);
  r.node_arc.assign(nel + 1, 0.0F);
  r.element_arc.assign(2 * nel, 0.0F);
  r.midpoint_arc.assign(nel, 0.0F);
  r.strouhal.assign(nel, 0.0);
  return DriverStep::kGoOn;
}

DriverStep VivDriver::check_model() {
  console("Checking model .......");
  CHKMOD(r.IWA, r.nodes, r.VIVCTL, r.table, r.lpri, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  const ArrayViews a(r.IWA);
  BSTROU(r.diameter, r.length, r.NEL, r.elements, a.ints(31), a.ints(15), a.reals(27), a.ints(26),
         a.reals(34), r.lpri, IERR);
  CDNCUR({r.line_coordinates, r.normal_current, r.node_arc, r.element_arc, r.midpoint_arc,
          r.viv_matrices, r.current_copy},
         a.dbls(61), a.ints(18), a.ints(17), r.NNOD, a.reals(54), a.dbls(86), a.dbls(40),
         r.nodes, r.elements, r.VIVCTL, a.dbls(30), INGET1(r.IWA, 15, 6), r.lpri, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  // The first phase ends here and so takes in reading the system file and preparing the model as
  // well as checking it.
  cpu_slot(1);
  return DriverStep::kGoOn;
}

// Runs the eigen solution and its two follow-up steps, then the key parameters. The number of
// modes can be read from VIVCTL only after NOREIG, and the number of frequencies only after
// INIVIV.
DriverStep VivDriver::initial_eigen_analysis() {
  console("Initial eigenvalue analysis ......");
  steps.VIVEIG(r, 0, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  int modes = 0;
  steps.RAREIG(r, modes, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  steps.NOREIG(r, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  r.NMVIV = r.VIVCTL[2];
  console("Computing key parameters ......");
  steps.INIVIV(r, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  r.NFREQ = r.VIVCTL[8];
  if (r.IBTANG != 0) {
    const ArrayViews a(r.IWA);
    PRBSTA(5, 1, 1, 1, a.ints(79), a.reals(80), a.dbls(370), a.ints(15), a.ints(18), a.ints(17),
           a.ints(51), a.dbls(40), a.dbls(30), INGET1(r.IWA, 15, 6), r.lpri, IERR);
    // Only a negative status is a failure here. A positive one is cleared, since later steps treat
    // any non-zero IERR as an error.
    if (IERR < 0) return fail(7000);
    IERR = 0;
  }
  return DriverStep::kGoOn;
}

// Decides from the two counts whether an iteration makes sense, after showing them on the console
// in all cases.
DriverStep VivDriver::frequency_counts() {
  unit_write(r.lcon, "");
  unit_write(r.lcon,
             Line().X(4).A("Number of modes in VIV plane. . . . . . . . :").I(r.NMVIV, 4).str());
  unit_write(r.lcon,
             Line().X(4).A("Number of frequencies in the iterations . . :").I(r.NFREQ, 4).str());
  const Line modes = Line().X(4).A("Number of modes in the VIV plane. . . . . . :").I(r.NMVIV, 4);
  const Line freqs = Line().X(4).A("Number of frequencies in the iterations . . :").I(r.NFREQ, 4);
  // Strictly more modes than frequencies are needed: 11 modes with 10 frequencies pass, 10 with 10
  // fail. Because this test comes before the one for no frequencies, zero modes with zero
  // frequencies is an error and not a normal end.
  if (r.NMVIV <= r.NFREQ) {
    unit_write(r.lpri, "    ** Error **");
    unit_write(r.lpri, modes.str());
    unit_write(r.lpri, freqs.str());
    for (const char* text : {"Number of modes in the VIV plane should be larger",
                             "than the number of frequencies in the iterations.",
                             "Increase NEIG and NVEC in your PELTOS input file",
                             "in order to increase number of perpendicular modes."}) {
      unit_write(r.lpri, std::string("    ") + text);
    }
    return fail(7000);
  }
  // No candidate frequency is a valid outcome for a weak current, so the run ends normally; the
  // steps after this one can count on NFREQ being at least 1.
  if (r.NFREQ < 1) {
    unit_write(r.lpri, modes.str());
    unit_write(r.lpri, freqs.str());
    unit_write(r.lpri, "");
    unit_write(r.lpri, "    No frequencies will be excited for this current condition.");
    return DriverStep::kNormalEnd;
  }
  return DriverStep::kGoOn;
}

DriverStep VivDriver::iteration() {
  const std::size_t nf = static_cast<std::size_t>(r.NFREQ);
  const std::size_t nn = static_cast<std::size_t>(std::max(r.VIVCTL[0], 0));
  const std::size_t nel = static_cast<std::size_t>(std::max(r.NEL, 0));
  // The mass matrix has one term per skyline entry when word 46 of array 15 is 1, otherwise one
  // per equation.
  r.mass_terms = INGET1(r.IWA, 15, 46) == 1 ? r.NSKY : r.NEQ;
  // F0 and MODE are resized, not assigned: they keep the values set by earlier steps, and only
  // added entries become zero. The arrays below start from zero.
  r.F0.resize(nf, 0.0);
  r.MODE.resize(nf, 0);
  r.omega.assign(nf, 0.0);
  r.f_hz.assign(nf, 0.0);
  r.mode_shapes.assign(nn * nf, 0.0);
  r.mode_plot.assign(3 * nn * nf, 0.0);
  r.added_mass.assign(nel * nf, 0.0);
  r.fhat.assign(nel * nf, 0.0F);
  r.mass.assign(static_cast<std::size_t>(std::max(r.mass_terms, 0)) * nf, 0.0);
  for (std::size_t j = 0; j < nf; ++j) {
    const std::size_t m = static_cast<std::size_t>(r.MODE[j] - 1);
    // Mode numbers count from 1. With 101 nodes, mode 3 is copied from eigenvector terms 202 to
    // 302, counted from 0. A mode number of 0, or a mode beyond the stored eigenvectors, leaves
    // that shape zero.
    if (r.MODE[j] >= 1 && (m + 1) * nn <= r.eigenvectors.size()) {
      std::copy_n(r.eigenvectors.begin() + static_cast<std::ptrdiff_t>(m * nn), nn,
                  r.mode_shapes.begin() + static_cast<std::ptrdiff_t>(j * nn));
    }
  }
  cpu_slot(2);
  // The iteration sets the label itself, so its failure is returned directly; going through
  // checked() would overwrite the label with 7000.
  iterate_response_frequencies(r, label, IERR);
  if (IERR != 0) return DriverStep::kFailed;
  cpu_slot(3);
  return DriverStep::kGoOn;
}

DriverStep VivDriver::excitation() {
  steps.CALEXP(r, IERR);
  // The status of CALEXP is set aside so that PLTMOD runs whatever it was, with a clean status of
  // its own. A failure of PLTMOD then takes precedence over the saved status.
  const int aside = IERR;
  IERR = 0;
  steps.PLTMOD(r, IERR);
  if (IERR != 0) return fail(7000);
  // Status 2 from CALEXP is a normal end and must be caught before checked(), which would turn it
  // into a failure.
  if (aside == 2) return DriverStep::kNormalEnd;
  IERR = aside;
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  // VIVCTL[10] is the number of excited frequencies. With none, the counts are printed and the run
  // ends normally before any response array is allocated.
  if (r.VIVCTL[10] > 0) return DriverStep::kGoOn;
  unit_write(r.lpri, Line().X(4).A("Number of modes in the VIV plane. . . . . . :").I(r.NMVIV, 4).str());
  unit_write(r.lpri, Line().X(4).A("Number of frequencies in the iterations . . :").I(r.NFREQ, 4).str());
  unit_write(r.lpri,
             Line().X(4).A("Number of excited frequencies . . . . . . . :").I(r.VIVCTL[10], 4).str());
  unit_write(r.lpri, "");
  unit_write(r.lpri, "    No frequencies will be excited for this current condition.");
  return DriverStep::kNormalEnd;
}

DriverStep VivDriver::response() {
  const std::size_t nf = static_cast<std::size_t>(r.NFREQ);
  // Two doubles per equation and frequency: 600 equations and 5 frequencies take 6000 doubles, and
  // the responses take as many.
  r.loads.assign(2 * static_cast<std::size_t>(std::max(r.NEQ, 0)) * nf, 0.0);
  r.responses.assign(r.loads.size(), 0.0);
  r.damping.assign(static_cast<std::size_t>(std::max(r.NSKY, 0)) * nf, 0.0);
  r.IDX.assign(nf, 0);
  r.response_values.assign(nf, 0.0F);
  console("VIV response calculations ......");
  steps.VIVRES(r, IERR);
  // No significant VIV: the analysis ends here, normally.
  if (IERR == 2) {
    IERR = 0;
    return DriverStep::kNormalEnd;
  }
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  // Known only after VIVRES has run; the force and fatigue arrays are sized from it.
  r.NRESP = r.VIVCTL[16];
  cpu_slot(4);
  return DriverStep::kGoOn;
}

// Derives curvature, forces, fatigue and drag from the responses, in that order, in arrays sized
// by response frequencies times line elements.
DriverStep VivDriver::forces_and_fatigue() {
  const std::int64_t per = static_cast<std::int64_t>(r.NRESP) * r.NEL;
  // VIVCTL carries the array sizes to the steps. With 2 response frequencies and 100 elements they
  // are 800 curvature, 600 force and 4800 stress terms, the last being eight for each force term.
  r.VIVCTL[19] = static_cast<std::int32_t>(4 * per);
  r.VIVCTL[11] = static_cast<std::int32_t>(3 * per);
  r.VIVCTL[13] = 8 * r.VIVCTL[11];
  r.curvature.assign(static_cast<std::size_t>(std::max(r.VIVCTL[19], 0)), 0.0);
  r.forces.assign(static_cast<std::size_t>(std::max(r.VIVCTL[11], 0)), 0.0);
  r.stresses.assign(static_cast<std::size_t>(std::max(r.VIVCTL[13], 0)), 0.0);
  const int IOPFRC = r.table.response.IOPFRC;
  // Runs ahead of the force step because IOPFRC = 1 takes the ELFCRV branch below; with another
  // IOPFRC the curvature is computed only when its print is asked for.
  if (IOPFRC == 1 || r.table.rkvx_print.IPRCRV == 1) {
    steps.CRVTRE(r, IERR);
    if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  }
  // For an IOPFRC other than 0 or 1 neither force step runs, and IERR is still 0 at the check that
  // follows.
  if (IOPFRC == 0) {
    steps.VIVELF(r, IERR);
  } else if (IOPFRC == 1) {
    steps.ELFCRV(r, IERR);
  }
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  console("Fatigue calculation ......");
  steps.VIVFAT(r, IERR);
  if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  cpu_slot(5);
  // Both signs of the option lead to the time series print.
  if (std::abs(r.table.fatigue.TSIOPR) == 1) {
    console("Print curvature and tension time series ......");
    steps.crvtsprn(r, IERR);
    if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  }
  steps.VIVDRG(r, IERR);
  return checked();
}

DriverStep VivDriver::result_file() {
  console("Writing results to IFNVIV result file ......");
  // A blank fourth file name leaves the result file unopened: nothing to
  // write, and no failure.
  if (unit_connected(INSPAR(66))) {
    WRIFNV(r.IWA, r.fcb, r.MPFVIV, r.ids, r.response_values, r.VIVCTL,
           {r.mode_shapes, r.omega, r.loads, r.responses, r.damping, r.added_mass}, r.IDX, r.lpri, IERR);
    if (checked() != DriverStep::kGoOn) return DriverStep::kFailed;
  }
  // The last slot is written even when no result file was open.
  cpu_slot(6);
  return DriverStep::kGoOn;
}

// The driver's steps after the key-results file is open, in order; the
// first that does not go on ends the analysis.
void run_viv_steps(VivDriver& d) {
  using Step = DriverStep (VivDriver::*)();
  constexpr Step order[] = {&VivDriver::read_system_file, &VivDriver::prepare_model,
                            &VivDriver::check_model,      &VivDriver::initial_eigen_analysis,
                            &VivDriver::frequency_counts, &VivDriver::iteration,
                            &VivDriver::excitation,       &VivDriver::response,
                            &VivDriver::forces_and_fatigue, &VivDriver::result_file};
  for (const Step step : order) {
    // Assignment inside the try means a thrown bad_alloc is turned into an ordinary failure with
    // label 7100. It therefore does not leave run_viv_steps, and VIVADM still gets to close the
    // key-results file.
    DriverStep s = DriverStep::kFailed;
    try {
      s = (d.*step)();
    } catch (const std::bad_alloc&) {
      s = d.allocation_failed();
    }
    if (s == DriverStep::kGoOn) continue;
    // A normal end is reported as status 0, whatever the step left in IERR.
    if (s == DriverStep::kNormalEnd) d.IERR = 0;
    return;
  }
}

}  // namespace

// Failures up to the opening of the key-results file are reported and returned on the spot; from
// then on there is a single way out, through the close at the end.
void VIVADM(std::span<std::int32_t> IWA, const VIV_GROUP_TABLE& table, int NWIWA,
            std::span<float, 10> slots, int lpri, int& IERR) {
  IERR = 0;
  VivAnalysis r(IWA, table, NWIWA, slots, lpri);
  r.lcon = INSPAR(19);
  try {
    // Allocated before the driver object exists, so this needs its own handler for a lack of
    // memory.
    r.MPFVIV.assign(400000, 0);
    r.ids.assign(10, std::string(6, ' '));
  } catch (const std::bad_alloc&) {
    IERR = -1;
    ERRRTN("VIVADM", 7100, lpri, IERR);
    return;
  }
  // Identifiers fill entries 0, 1 and 3; entry 2 keeps the six blanks set above.
  r.ids[0] = fixed_width(table.control.IDRIS, 6);
  r.ids[1] = fixed_width(table.control.IDENV, 6);
  r.ids[3] = fixed_width(table.control.IDSTA, 6);
  // Placeholder unit names, in place until GETUNI is given the array in prepare_model().
  r.units = {fixed_width("UT", 20), fixed_width("UL", 20), fixed_width("UM", 20),
             fixed_width("UF", 20), fixed_width("UStress", 20), fixed_width("ULife", 20)};
  // These two control words come from the input table and not from a step, so they are set before
  // the first one runs.
  r.VIVCTL[17] = table.control.response_type;
  r.VIVCTL[18] = table.response.IFRIT;

  DMSRST(IWA, NWIWA, INSPAR(26), 1, lpri, 1, IERR);
  if (IERR != 0) {
    // A failed restore gets a damage message only when the file lacks its control data; in either
    // case the error report below follows.
    if (!dms_control_data_on_file(INSPAR(26), 1)) {
      file_damage_report(lpri, "NO CONTROL DATA OF AN ARRAY DATABASE AT ITS START");
    }
  } else if (!dms_arrays_on_file(IWA, INSPAR(26))) {
    file_damage_report(lpri, "ARRAYS BEYOND THE END OF THE FILE (CUT SHORT)");
    IERR = -1;
  }
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("VIVADM", 7000, lpri, IERR);
    return;
  }
  // The name follows that of the print file, so the print unit must already be connected to its
  // file.
  const std::string name = viv_key_results_name(unit_file_name(lpri));
  kvx_open(r.kvx, name, INSPAR(64), "TENDRA module PELTOS", lpri, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("VIVADM", 7000, lpri, IERR);
    return;
  }
  VivDriver d{r, viv_steps(), IERR};
  run_viv_steps(d);
  // Reported before the close, which is handed the same IERR.
  if (IERR != 0) ERRRTN("VIVADM", d.label, lpri, IERR);
  kvx_close(r.kvx, lpri, IERR);
  // Label 1 stands for a failure of the close alone, when no step has set a label.
  if (IERR != 0) ERRRTN("VIVADM", d.label != 0 ? d.label : 1, lpri, IERR);
}

}  // namespace tendra
