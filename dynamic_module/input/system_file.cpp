#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/array_utils.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/coupled/coupled_setup.h"
#include "bodies/coupled/coupling_files.h"
#include "database/array_views.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/input/earlier_module_data.h"
#include "fem/stored_system_check.h"

namespace tendra {

namespace {

// Groups of the dynamic data-group table whose words SYSFIL reads.
constexpr int kSysfilC1 = 5, kSysfilD1 = 9, kSysfilD4 = 12, kSysfilE1 = 17, kSysfilE13 = 37;
// The load type of boundary changes in group E13.
constexpr int kSysfilBoundaryLoad = 10;

SystemFileOutputs& system_file_state() {
  static SystemFileOutputs s;
  return s;
}

int sysfil_nint(double x) {
  return static_cast<int>(std::lround(x));
}

// What the steps of SYSFIL share: the arguments, the array views, the
// label of the step in hand and the words taken from the system file.
struct SystemFileRead {
  SystemFileRead(std::span<std::int32_t> iwa, int ianal, IdentificationList ids_, int unit_,
                 int& ierr)
      : IWA(iwa), IANAL(ianal), ids(ids_), unit(unit_), IERR(ierr), a(iwa) {}

  std::span<std::int32_t> IWA;
  const int IANAL;
  IdentificationList ids;
  const int unit;
  int& IERR;
  ArrayViews a;
  int label = 1000;
  int NSBODY = 0;
  int ICMET = 0;
  int nwork = 1;
  int ncomp = 1;

  int keypar(int w) const { return a.ints(15)[static_cast<std::size_t>(w - 1)]; }
  // Start of group g's integer (reals: real) words in arrays 101 and 102; 0
  // when the group was not given.
  int int_start(int g) const { return a.ints(103)[static_cast<std::size_t>(g - 1)]; }
  int real_start(int g) const { return a.ints(104)[static_cast<std::size_t>(g - 1)]; }
  // Integer word k (1-based) of group g; 0 for a group not given.
  int in_int(int g, int k) const {
    const int p = int_start(g);
    return p > 0 ? a.ints(101)[static_cast<std::size_t>(p + k - 2)] : 0;
  }
  float in_real(int g, int k) const {
    const int q = real_start(g);
    return q > 0 ? a.reals(102)[static_cast<std::size_t>(q + k - 2)] : 0.0F;
  }
  void set_int(int g, int k, int v) const {
    const int p = int_start(g);
    if (p > 0) a.ints(101)[static_cast<std::size_t>(p + k - 2)] = v;
  }
  void set_real(int g, int k, float v) const {
    const int q = real_start(g);
    if (q > 0) a.reals(102)[static_cast<std::size_t>(q + k - 2)] = v;
  }
  // Ends SYSFIL with `status` (0 becomes -1), reported at the current label.
  bool fail(int status) {
    IERR = status;
    ERRRTN("SYSFIL", label, unit, IERR);
    return false;
  }
};

void sysfil_put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

// Step 1 and 2: the control arrays of the system and the body count.
bool fetch_system_file_controls(SystemFileRead& s) {
  int ierr = 0;
  DMSFET(s.IWA, 11, -16, 0, 0, 0, s.label, ierr);
  if (ierr != 0) return s.fail(ierr);
  if (!s.a.fetch({15}, s.label)) return s.fail(-1);
  // KEYPAR is read word by word from here on: it must be whole.
  if (!file_array_word(s.IWA, 15, kSystemKeyparWords, "KEYPAR", s.unit)) return s.fail(-1);
  s.NSBODY = s.keypar(71);
  if (s.NSBODY >= 0) return true;
  sysfil_put(s.unit, Line().X(5).A("Integrated analysis QAVO/TENDRA"));
  sysfil_put(s.unit, Line()
                         .X(5)
                         .A("** ERROR: Negative number of QAVO bodies from ")
                         .A(" file ifnsys: NSBODY = ")
                         .I(s.NSBODY, 6));
  return s.fail(-1);
}

// Step 3: the riser, environment and static-condition identifiers of the
// input against the keys of the static run.
bool check_static_identifiers(SystemFileRead& s) {
  int count = 0;
  const auto compare = [&](std::size_t field, int word) {
    std::string id = s.ids[field];
    id.resize(6, ' ');
    std::array<std::string, 1> names{id};
    std::array<std::int32_t, 2> key{};
    int ierr = 0;
    KEYCNV(names, key, 1, 1, s.unit, ierr);
    if (ierr != 0) {
      --count;
      return;
    }
    int first = 0;
    int second = 0;
    FNDID2(key, s.a.ints(15).subspan(static_cast<std::size_t>(word - 1), 2), 1, first, second);
    if (second == -1) --count;
  };
  compare(0, 30);
  if (s.NSBODY > 0) {
    std::string env(6, ' ');
    INT2CH(env, s.a.ints(15).subspan(33, 2), 2);
    s.ids[1] = env;
  }
  compare(1, 34);
  compare(3, 32);
  if (count == 0) return true;
  s.fail(count);
  const auto given = [&](std::size_t field) {
    std::string id = s.ids[field];
    id.resize(6, ' ');
    return id;
  };
  const auto stored = [&](int word) {
    std::string id(6, ' ');
    INT2CH(id, s.a.ints(15).subspan(static_cast<std::size_t>(word - 1), 2), 2);
    return id;
  };
  unit_write(s.unit, "IDENTIFIER MISMATCH - ");
  sysfil_put(s.unit, Line().X(51).A("IDRIS  IDENV  IDSTA"));
  unit_write(s.unit, "GIVEN IDENTIFIERS FOR RISER SYSTEM (IDRIS),");
  sysfil_put(s.unit, Line()
                         .A("ENVIRONMENT (IDENV) AND STATIC CONDITION (IDSTA) - ")
                         .A(given(0))
                         .X(1)
                         .A(given(1))
                         .X(1)
                         .A(given(3)));
  sysfil_put(s.unit, Line()
                         .A("DO NOT CORRESPOND TO IDENTIFIERS FROM STATIC RUN - ")
                         .A(stored(30))
                         .X(1)
                         .A(stored(34))
                         .X(1)
                         .A(stored(32)));
  unit_write_empty(s.unit, 3);
  unit_write(s.unit, "MODIFY AND TRY AGAIN - GOOD LUCK");
  return false;
}

// Step 5: a coupled irregular run generates its sea anew.
bool refuse_old_coupled_sea_data(SystemFileRead& s) {
  if (s.IANAL != 3 || s.NSBODY <= 0) return true;
  const int IRWAV = s.in_int(kSysfilD1, 2);
  const int IRMOT = s.in_int(kSysfilD1, 3);
  if (IRWAV != 1 && IRMOT != 1) return true;
  sysfil_put(s.unit, Line().X(5).A("Integrated analysis QAVO/TENDRA"));
  sysfil_put(s.unit, Line()
                         .X(5)
                         .A("** ERROR: Old data file for wave kinematics or ")
                         .A(" motions can not be used"));
  sysfil_put(s.unit, Line().X(5).A("IRWAV = ").I(IRWAV, 4));
  sysfil_put(s.unit, Line().X(5).A("IRMOT = ").I(IRMOT, 4));
  sysfil_put(s.unit, Line().X(5).A("** Data group D1").T(47).A("**"));
  return s.fail(-1);
}

void print_sysfil_step_lines(int unit, float DTHF, float DT, float factor, std::string_view third) {
  sysfil_put(unit, Line().X(5).A("Time step in pre-stochastic analysis (DTHF) =").F(DTHF, 17, 4));
  sysfil_put(unit, Line().X(5).A("Simulation time step (DT)                   =").F(DT, 17, 4));
  sysfil_put(unit, Line().X(5).A(third).F(factor, 17, 4));
}

void print_sysfil_time_step_information(int unit, float DT, float DTHF, int N, int NSTEP) {
  unit_write_empty(unit, 2);
  sysfil_put(unit, Line().X(5).A("TIME STEP INFORMATION"));
  sysfil_put(unit, Line().X(5).A(std::string(21, '-')));
  unit_write(unit, "");
  sysfil_put(unit, Line().X(5).A("Time step for dynamic analysis (DT).........: ").F(DT, 12, 5));
  sysfil_put(unit, Line().X(5).A("Time step for pre-stochastic analysis (DTWF): ").F(DTHF, 12, 5));
  sysfil_put(unit, Line().X(5).A("Time step subdivision factor ...............: ").I(N, 12));
  sysfil_put(unit, Line().X(5).A("Total no of steps in analysis ..............: ").I(NSTEP, 12));
}

// Step 6: the simulation time step of an uncoupled irregular run made an
// integer fraction of the step of the pre-generated series, and the length,
// step count and start sample fitted to it.
bool fit_sysfil_irregular_time_step(SystemFileRead& s) {
  if (s.IANAL != 3 || s.NSBODY != 0) return true;
  const int unit = s.unit;
  float TIME = s.in_real(kSysfilD1, 1);
  float DT = s.in_real(kSysfilD1, 2);
  const float DTHF = s.in_real(kSysfilD4, 1);
  const int NSTEP = s.in_int(kSysfilD1, 5);
  const float ratio = DT > 0.0F ? DTHF / DT : std::fabs(DT);
  const int N = sysfil_nint(ratio);
  const float off = std::fabs(ratio - static_cast<float>(N));
  // A factor that rounds to 0 (DT of ten DTHF or more) can give no step.
  if (off > 0.1F || N < 1) {
    s.fail(-1);
    if (DT > 0.0F) {
      sysfil_put(unit, Line().X(5).A("Inconsistent time step values"));
      print_sysfil_step_lines(unit, DTHF, DT, ratio,
                              "Gives time step factor                      =");
    } else {
      sysfil_put(unit, Line().X(5).A("NON-INTEGER TIME STEP FACTOR"));
      sysfil_put(unit, Line().X(5).A("TIME STEP FACTOR           =").F(ratio, 17, 4));
    }
    sysfil_put(unit, Line().X(5).A("SHOULD BE AN INTEGER"));
    return false;
  }
  const float fitted = DTHF / static_cast<float>(N);
  if (off > 0.015F) {
    sysfil_put(unit, Line().X(5).A("Inconsistent time step values"));
    print_sysfil_step_lines(unit, DTHF, DT, ratio, "Gives time step factor                      =");
    sysfil_put(unit, Line().X(5).A("Modified time step values:"));
    print_sysfil_step_lines(unit, DTHF, fitted, static_cast<float>(N),
                            "Time step factor                            =");
  }
  DT = fitted;
  print_sysfil_time_step_information(unit, DT, DTHF, N, NSTEP);
  const int steps = sysfil_nint(TIME / DT);
  TIME = static_cast<float>(steps) * DT;
  s.set_real(kSysfilD1, 2, DT);
  s.set_real(kSysfilD1, 1, TIME);
  s.set_int(kSysfilD1, 5, steps);
  const float start = static_cast<float>(s.in_int(kSysfilD1, 6));
  s.set_int(kSysfilD1, 6, sysfil_nint(start / 100.0F / DTHF) + 1);
  system_file_state().subdivision = N;
  return true;
}

// Step 7: the coupling files opened and the body model's work array sized.
bool open_sysfil_coupled_bodies(SystemFileRead& s) {
  if (s.NSBODY <= 0) return true;
  SystemFileOutputs& out = system_file_state();
  if (s.IANAL == 1) {
    out.coupling_mode = 3;
  } else {
    const int ITDMET = s.in_int(kSysfilE1, 1);
    if (ITDMET == 1 || ITDMET == 2) out.coupling_mode = ITDMET;
  }
  int ierr = 0;
  QAVOPN(out.coupling_mode, s.unit, ierr);
  if (ierr != 0) return s.fail(ierr);
  QAVWRK(out.coupling_mode, s.IANAL, s.IWA, s.nwork, s.ncomp, s.unit, ierr);
  if (ierr != 0) return s.fail(ierr);
  const int own = INGET1(s.IWA, 8, 2);
  if (s.nwork < own) return true;
  s.fail(-6);
  sysfil_put(s.unit,
             Line().X(5).A("The QAVO work array must be smaller than").A(" the TENDRA work array"));
  sysfil_put(s.unit, Line().X(5).A("QAVO   work array size:").I(s.nwork, 12));
  sysfil_put(s.unit, Line().X(5).A("TENDRA work array size:").I(own, 12));
  unit_write(s.unit, "");
  sysfil_put(s.unit, Line().X(5).A("The TENDRA MURVAL work array size may be set with"));
  sysfil_put(s.unit, Line().X(5).A("the environmental variable TENDRA_MURVAL_MEM"));
  unit_write(s.unit, "");
  sysfil_put(s.unit, Line().X(5).A("The QAVO MURVAL work array size may be set with"));
  sysfil_put(s.unit, Line().X(5).A("the environmental variable QAVO_MEM"));
  return false;
}

// Step 8: the body model's arrays 332 and 331, and in a coupled run its
// initial data with the simulation parameters it may change.
bool define_sysfil_body_arrays(SystemFileRead& s) {
  int ierr = 0;
  int pos = 0;
  s.label = 1332;
  DEFAL1(s.IWA, 332, s.ncomp, INSPAR(5), pos, s.label, ierr);
  if (ierr != 0) return s.fail(ierr);
  s.label = 1331;
  DEFAL1(s.IWA, 331, s.nwork, INSPAR(5), pos, s.label, ierr);
  if (ierr != 0) return s.fail(ierr);
  if (s.NSBODY <= 0) return true;
  int NPER = s.in_int(kSysfilC1, 1);
  int NSTPPR = s.in_int(kSysfilC1, 2);
  float TIME = s.in_real(kSysfilD1, 1);
  float DT = s.in_real(kSysfilD1, 2);
  float DTHF = s.in_real(kSysfilD4, 1);
  int NSTEP = s.in_int(kSysfilD1, 5);
  int start = s.in_int(kSysfilD1, 6);
  QAVREA(s.a.ints(331), s.a.reals(331), s.a.dbls(331), s.a.ints(332), s.nwork, s.ncomp,
         system_file_state().coupling_mode, s.IANAL, NPER, NSTPPR, NSTEP, start, DT, DTHF, TIME,
         s.unit, ierr);
  if (ierr != 0) return s.fail(ierr);
  if (s.IANAL == 2) {
    s.set_int(kSysfilC1, 1, NPER);
    s.set_int(kSysfilC1, 2, NSTPPR);
  } else if (s.IANAL == 3 && DT > 0.0F) {
    NSTEP = sysfil_nint(TIME / DT);
    const int N = sysfil_nint(DTHF / DT);
    s.set_real(kSysfilD4, 1, DTHF);
    s.set_real(kSysfilD1, 1, TIME);
    s.set_real(kSysfilD1, 2, DT);
    s.set_int(kSysfilD1, 5, NSTEP);
    s.set_int(kSysfilD1, 6, start);
    system_file_state().subdivision = N;
    print_sysfil_time_step_information(s.unit, DT, DTHF, N, NSTEP);
  }
  return true;
}

// Step 9: only a finished finite-element static run can be analysed.
bool check_static_procedure(SystemFileRead& s) {
  s.label = 1100;
  if (!s.a.fetch({15, 16}, s.label)) return s.fail(-1);
  if (s.ICMET >= 3 && s.ICMET <= 5) return true;
  if (s.ICMET <= 0) {
    s.fail(-1);
    sysfil_put(s.unit, Line().X(5).A("L O S T E G  ANALYSIS NOT SUCCESSFULLY COMPLETED"));
    sysfil_put(s.unit,
               Line().X(5).A("ICMET = ").I(s.ICMET, 8).A(" (ERROR INDICATOR FROM LOSTEG)    "));
    sysfil_put(s.unit, Line().X(5).A("CORRECT ERRORS AND TRY TO RERUN  L O S T E G    "));
    return false;
  }
  s.fail(-2);
  sysfil_put(s.unit, Line().X(5).A("CATENARY RUN OF LOSTEG ONLY - FEM ANALYSIS REQUIRED"));
  sysfil_put(s.unit,
             Line().X(5).A("ICMET = ").I(s.ICMET, 8).A(" (VALUES OF 3 AND 5 LEGAL)           "));
  sysfil_put(s.unit, Line().X(5).A("RERUN  L O S T E G  WITH FEM OR CATFEM RUN OPTION"));
  return false;
}

// True when group E13 asks for boundary changes.
bool sysfil_boundary_changes_given(const SystemFileRead& s) {
  if (s.int_start(kSysfilE13) < 1) return false;
  const int specs = s.in_int(kSysfilE13, 2);
  for (int k = 1; k <= specs && k <= 12; ++k) {
    const int first = s.in_int(kSysfilE13, 3 + 2 * (k - 1));
    if (first >= 1 && s.in_int(kSysfilE13, first) == kSysfilBoundaryLoad) return true;
  }
  return false;
}

// Arrays 300 to 399 of the system file but those in `left_out`, fetched
// range by range.
void fetch_sysfil_upper_arrays(SystemFileRead& s, std::span<const int> left_out, int& ierr) {
  int first = 300;
  for (int n = 300; n <= 400 && ierr == 0; ++n) {
    if (n < 400 && std::find(left_out.begin(), left_out.end(), n) == left_out.end()) continue;
    if (n - 1 > first) DMSFET(s.IWA, first, -(n - 1), 0, 0, 0, s.label, ierr);
    if (n - 1 == first) DMSFET(s.IWA, first, 0, 0, 0, 0, s.label, ierr);
    first = n + 1;
  }
}

// Steps 10 and 11: the system arrays of the analysis, the three highest
// arrays (the bookkeeping of the named arrays) and the key reals.
bool fetch_sysfil_analysis_arrays(SystemFileRead& s) {
  const bool time_domain = s.IANAL == 2 || s.IANAL == 3;
  const bool nonlinear = time_domain && s.in_int(kSysfilE1, 1) == 2;
  // The matrices of the equation system are set up anew by the analysis.
  const bool fresh_matrices = nonlinear && (s.keypar(60) > 0 || sysfil_boundary_changes_given(s));
  // Arrays 331 and 332 of a coupled run hold the body database that QAVREA
  // restored; a system file that stored them (a data check) would read its
  // copies over it.
  std::vector<int> left_out;
  if (fresh_matrices) left_out.push_back(323);
  if (s.NSBODY > 0) left_out.insert(left_out.end(), {331, 332});
  int ierr = 0;
  if (fresh_matrices) {
    DMSFET(s.IWA, 16, -24, 26, -42, 0, s.label, ierr);
    if (ierr == 0) DMSFET(s.IWA, 44, -89, 100, 0, 0, s.label, ierr);
  } else {
    DMSFET(s.IWA, 16, -89, 100, 0, 0, s.label, ierr);
  }
  fetch_sysfil_upper_arrays(s, left_out, ierr);
  if (ierr != 0) return s.fail(ierr);
  DMSREL(s.IWA, 368, s.label, ierr);
  if (ierr == 0) DMSREL(s.IWA, 362, s.label, ierr);
  if (ierr != 0) return s.fail(ierr);
  const int NA = INGET1(s.IWA, 6, 6);
  DMSFET(s.IWA, NA - 2, -NA, 0, 0, 0, s.label, ierr);
  if (ierr != 0) return s.fail(ierr);
  if (!s.a.fetch({60}, s.label)) return s.fail(-1);
  // The analyses take their loop bounds and strides from the key records.
  if (!stored_system_fits(s.IWA, s.unit)) return s.fail(-1);
  return true;
}

// Step 12: the support vessels of the static run.
bool print_static_vessels(SystemFileRead& s) {
  const int NVES = s.keypar(53);
  if (NVES <= 0) return true;
  if (!s.a.fetch({76}, s.label)) return s.fail(-1);
  const std::span<const double> vessels = s.a.dbls(76);
  for (int k = 1; k <= NVES && static_cast<std::size_t>(6 * k) <= vessels.size(); ++k) {
    const std::span<const double> v = vessels.subspan(static_cast<std::size_t>(6 * (k - 1)), 6);
    unit_write_empty(s.unit, 2);
    sysfil_put(s.unit, Line().X(5).A("VESSEL DATA (from LOSTEG): Vessel no:").I(k, 3));
    sysfil_put(s.unit, Line().X(5).A(std::string(40, '-')));
    sysfil_put(
        s.unit,
        Line().X(5).A("Vessel heading (deg)                - DIRX").F(v[5] * 57.295776, 12, 2));
    sysfil_put(s.unit, Line().X(5).A("Global coordinates of vessel origin - XCG ").F(v[0], 12, 2));
    sysfil_put(s.unit, Line().X(5).A("                                      YCG ").F(v[1], 12, 2));
    sysfil_put(s.unit, Line().X(5).A("                                      ZG  ").F(v[2], 12, 2));
  }
  return true;
}

}  // namespace

void SYSFIL(std::span<std::int32_t> IWA, int /*IRUNCO*/, int IANAL, IdentificationList ids,
            int unit, int& IERR) {
  IERR = 0;
  system_file_state() = SystemFileOutputs{};
  SystemFileRead s(IWA, IANAL, ids, unit, IERR);
  if (!fetch_system_file_controls(s) || !check_static_identifiers(s)) return;
  s.ICMET = s.keypar(40);
  if (!refuse_old_coupled_sea_data(s) || !fit_sysfil_irregular_time_step(s) ||
      !open_sysfil_coupled_bodies(s) || !define_sysfil_body_arrays(s) ||
      !check_static_procedure(s) || !fetch_sysfil_analysis_arrays(s)) {
    return;
  }
  print_static_vessels(s);
}

const SystemFileOutputs& system_file_outputs() {
  return system_file_state();
}

}  // namespace tendra
