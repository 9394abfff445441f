/*
 * Runs one static analysis from the fetched input to the stored system file. STAFIX builds a
 * StaticRun on the caller's work array and takes it through a fixed order of steps: start
 * configuration or restart state, preparation, nonlinear analysis, prints, closing records, final
 * current and system file. A step that cannot go on calls fail(), which sets the caller's IERR and
 * reports it, and returns false so that STAFIX stops. A nonlinear analysis may also fail mildly:
 * IERR then stays negative while the later steps still run, and some of them act on that value.
 */
#include "static_module/analysis/static_driver.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/analysis/catenary_start.h"
#include "static_module/analysis/fem_start.h"
#include "static_module/analysis/pending_fem_statics.h"
#include "static_module/analysis/static_newton.h"
#include "static_module/analysis/static_results_file.h"
#include "static_module/output/stress_parameters.h"
#include "static_module/output/variation_end_prints.h"

namespace tendra {

namespace {

constexpr int kAddressTable = 399;

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

// What the steps of the static run share: the arguments, the arrays, the
// parameter-variation words and the label of the step in hand.
struct StaticRun {
  StaticRun(std::span<std::int32_t> iwa, std::span<std::int32_t> key_,
            std::span<std::string, 10> ids_, std::span<std::int32_t> mpfsta,
            std::span<const std::string> titles_, int analysis_type_, int procedure,
            std::span<const std::string> generated_, int run_type, int unit, int& ierr)
      : IWA(iwa), key(key_), ids(ids_), MPFSTA(mpfsta), titles(titles_),
        analysis_type(analysis_type_), ICMETH(procedure), generated(generated_),
        IRUNTY(run_type), LUNPRI(unit), IERR(ierr), a(iwa) {}

  std::span<std::int32_t> IWA, key;
  std::span<std::string, 10> ids;
  std::span<std::int32_t> MPFSTA;
  std::span<const std::string> titles;
  const int analysis_type, ICMETH;
  std::span<const std::string> generated;
  const int IRUNTY, LUNPRI;
  // The caller's own variable, which keeps -3 after a mildly failed analysis. The steps take call
  // results in a local ierr and change this one only through fail(), so that the mark survives to
  // the end of the run.
  int& IERR;
  ArrayViews a;
  const int lsta = INSPAR(22);
  const int lsys = INSPAR(26);
  const int control_record = INSPAR(3);
  int NNOD = 0, NNODIS = 0;
  // The parameter-variation words.
  int NSTVAR = 0, IOFPOS = 0, ICUVAR = 0, MAXIPV = 0, IBOFRI = 0, ILSPRI = 0, IMMEM = 0,
      NBOUVA = 0;
  float RACUPV = 0.0F;

  int keypar(int w) const { return a.ints(15)[static_cast<std::size_t>(w - 1)]; }
  int mpar(int w) const { return a.ints(16)[static_cast<std::size_t>(w - 1)]; }
  int intinp(int w) const { return a.ints(11)[static_cast<std::size_t>(w - 1)]; }
  bool run_analysis() const { return ICMETH != 1; }
  // Ends the run with `status`, reported at `label`; false.
  bool fail(int status, int label) {
    // -5 goes with storage calls, -6 with later fetches, allocation and prints, -1 with the early
    // steps and the computations called, -7 with a wrong system type, and -3 with a failed
    // analysis, the only status the run continues from.
    IERR = status;
    ERRRTN("STAFIX", label, LUNPRI, IERR);
    return false;
  }
};

// A stiffened catenary run has no start configuration and no analysis
// group, and a restart of a catenary-only run has no analysis to go on
// with: both are refused before anything is computed or stored.
bool refuse_unavailable_runs(StaticRun& r) {
  const int ICMETH = r.ICMETH;
  // True lets the run go on, in spite of the function's name. Procedure 2 is refused for every run
  // type, procedure 1 only as a restart (run type 2).
  if (ICMETH != 2 && !(r.IRUNTY == 2 && (ICMETH == 1 || ICMETH == 2))) return true;
  unit_write_empty(r.LUNPRI, 2);
  if (ICMETH == 2) {
    put(r.LUNPRI, Line().X(7).A("STCAT procedure (stiffened catenary analysis) is not available"));
  } else {
    put(r.LUNPRI, Line().X(7).A("Restart is not possible for the CAT procedure"));
  }
  return r.fail(-1, 7000);
}

// The arrays every phase reads.
bool fetch_common_arrays(StaticRun& r) {
  struct Fetch {
    std::initializer_list<int> numbers;
    int label;
  };
  // One fetch per group, so that the label given to fetch tells the groups apart; the run's own
  // report is 7000 for all of them.
  for (const Fetch& f : {Fetch{{15, 16, 17, 18, 26}, 1010}, Fetch{{31, 60, 51, 52, 11}, 1020},
                         Fetch{{12, 13, 14, 54, 55}, 1030}, Fetch{{68, 319, 320, 321, 29}, 1035},
                         Fetch{{57, 67, 76, 27, 28}, 1040}}) {
    if (!r.a.fetch(f.numbers, f.label)) return r.fail(-1, 7000);
  }
  r.NNOD = r.mpar(1);
  r.NNODIS = r.keypar(7);
  return true;
}

// The parameter-variation words of the static input.
void read_variation_words(StaticRun& r) {
  if (r.analysis_type != 2) return;
  // p and q are one-based positions in the integer array 11 and the real array 12; 0 leaves the
  // words at 0. With p = 41, NSTVAR is word 41 and MAXIPV word 45, while word p + 3 = 44 is not
  // read.
  const int p = r.a.ints(13)[11];
  const int q = r.a.ints(14)[11];
  if (p > 0) {
    r.NSTVAR = r.intinp(p);
    r.IOFPOS = r.intinp(p + 1);
    r.ICUVAR = r.intinp(p + 2);
    r.MAXIPV = r.intinp(p + 4);
    r.IBOFRI = r.intinp(p + 5);
    r.ILSPRI = r.intinp(p + 6);
    r.IMMEM = r.intinp(p + 7);
    r.NBOUVA = r.intinp(p + 8);
  }
  if (q > 0) r.RACUPV = r.a.reals(12)[static_cast<std::size_t>(q - 1)];
}

// The displacements and current coordinates of the analysis, then the
// start configuration, stored on ifnsta.
bool compute_start_configuration(StaticRun& r) {
  ArrayViews& a = r.a;
  const int LUNPRI = r.LUNPRI, ICMETH = r.ICMETH;
  std::array<std::int32_t, 1> messages{LUNPRI};
  int pos = 0;
  int ierr = 0;
  ARBOOK(r.IWA, "DISTOT", pos, r.NNODIS * r.NNOD, "SKIP", "DP", messages, ierr);
  if (ierr == 0) ARBOOK(r.IWA, "COODEF", pos, 3 * r.NNOD, "SKIP", "DP", messages, ierr);
  if (ierr != 0) return r.fail(-1, 7000);
  std::ranges::fill(a.dbls(39), 0.0);
  const auto start_arrays_fetched = [&](int at) { return a.fetch({32, 42, 65}, at); };
  const int iprcat = r.intinp(4);
  // Procedures 4 and 5 start from INIFEM, the rest from INICAT. Either way arrays 32, 42 and 65
  // are fetched only afterwards, under a label that tells the branches apart, and then handed to
  // STAFIL.
  if (ICMETH == 4 || ICMETH == 5) {
    INIFEM(r.IWA, a.ints(15), a.ints(16), a.reals(60), iprcat, LUNPRI, ierr);
    if (ierr != 0 || !start_arrays_fetched(1050)) return r.fail(-1, 7000);
  } else {
    INICAT(r.IWA, a.ints(15), a.ints(16), a.reals(60), ICMETH, iprcat, LUNPRI, ierr);
    if (ierr != 0 || !start_arrays_fetched(1060)) return r.fail(-1, 7000);
  }
  STAFIL(r.IWA, r.analysis_type, ICMETH, r.NSTVAR, r.lsta, r.key, r.ids, r.MPFSTA, r.titles,
         a.ints(15), a.reals(60), a.ints(26), a.reals(27), a.ints(31), a.ints(51), a.ints(52),
         a.dbls(32), a.dbls(65), a.dbls(42), LUNPRI, ierr);
  return ierr == 0 || r.fail(-1, 7000);
}

// The state the analysis starts from: the system type checked, the initial
// displacements, the skew systems of flex joints, the lever arms of rigid
// connections and the winches.
bool prepare_analysis(StaticRun& r) {
  ArrayViews& a = r.a;
  const int LUNPRI = r.LUNPRI, ICMETH = r.ICMETH, NNOD = r.NNOD;
  const int IATYPS = r.keypar(18);
  int label = 1100;
  if (ICMETH == 4 && IATYPS != 5) {
    unit_write_empty(LUNPRI, 2);
    put(LUNPRI, Line()
                    .X(7)
                    .A("STAFEM procedure requires arbitrary system description")
                    .A(" (AR-system)"));
    return r.fail(-7, label);
  }
  int ierr = 0;
  if (!a.fetch({32, 39, 40, 65, 66}, label)) return r.fail(-6, label);
  DISINI(ICMETH, IATYPS, NNOD, r.NNODIS, a.dbls(32), a.dbls(65), a.reals(66), a.dbls(39),
         a.dbls(40), LUNPRI, ierr);
  if (ierr != 0) return r.fail(-1, 7000);

  if (r.keypar(10) > 0) {
    label = 1200;
    if (!a.fetch({30, 33, 36, 72, 357, 358, 359, 379, 380, 381, 382}, label))
      return r.fail(-6, label);
    SKEW_FLEX(a.ints(17), a.ints(18), a.dbls(30), a.ints(31), a.ints(33), a.ints(36), a.ints(72),
              a.dbls(357), a.ints(358), a.dbls(359), a.ints(379), a.ints(15), NNOD, r.keypar(69),
              r.keypar(6), r.keypar(8), r.keypar(10), LUNPRI, ierr);
    if (ierr != 0) return r.fail(-1, 7000);
  }

  label = 1300;
  int ecc = 0;
  DEFAL1(r.IWA, 384, 3 * NNOD, 2, ecc, label, ierr);
  if (ierr != 0) return r.fail(-6, label);
  // Zeroed even without rigid connections, because INI_WINCH is given array 384 in both cases.
  // RIGCON has to run before the winches, or they would get zeros instead of its lever arms.
  std::ranges::fill(a.dbls(384), 0.0);
  if (r.keypar(74) > 0) {
    if (!a.fetch({20, 22, 23, 24, 379, 382}, label) || !a.fetch({ICMETH >= 4 ? 65 : 32}, label))
      return r.fail(-6, label);
    RIGCON(NNOD, r.keypar(74), a.ints(379), a.ints(382), a.ints(20), a.ints(23), a.ints(24),
           a.dbls(ICMETH >= 4 ? 65 : 32), a.dbls(384), a.dbls(22));
  }
  if (IATYPS == 5 && ICMETH == 5 && r.keypar(55) > 0) {
    // Fetched one at a time so that the label is the array number itself: a failure on array 310
    // is reported as 310.
    for (const int n : {379, 384, 310, 311})
      if (!a.fetch({n}, n)) return r.fail(-6, n);
    INI_WINCH(r.IWA, NNOD, r.keypar(55), a.ints(51), a.dbls(65), a.ints(379), a.dbls(384),
              a.ints(310), a.dbls(311), a.ints(31), LUNPRI, ierr);
    if (ierr != 0) return r.fail(-1, 7000);
  }
  return true;
}

// The nonlinear analysis. A failed analysis is reported and the run goes
// on to store what it reached; false only when the run cannot go on.
bool run_nonlinear_analysis(StaticRun& r) {
  const AnalysisGroupPositions p = analysis_group_positions(r.IWA, r.ICMETH);
  std::array<std::int32_t, kAddressTable> table{};
  int ierr = 0;
  CORADA(r.IWA, table, kAddressTable, r.LUNPRI, ierr);
  if (ierr != 0) return r.fail(-1, 7000);
  const auto ints = r.a.ints(11);
  const auto reals = r.a.reals(12);
  // The positions are one-based and 0 means no group: position 21 gives the tail from index 20,
  // position 0 an empty span. A real position beyond the end of array 12 also gives an empty tail.
  const auto tail_i =
      p.integers > 0
          ? std::span<const std::int32_t>(ints).subspan(static_cast<std::size_t>(p.integers - 1))
          : std::span<const std::int32_t>{};
  const auto tail_r =
      p.reals > 0 && p.reals <= static_cast<int>(reals.size())
          ? std::span<const float>(reals).subspan(static_cast<std::size_t>(p.reals - 1))
          : std::span<const float>{};
  // The riser identifier of the static input names the visualisation's line system.
  const std::string idsys = r.ids[0];
  NONSTA(r.IWA, table, r.ICMETH, r.NSTVAR, r.IOFPOS, r.ICUVAR, r.MAXIPV, r.RACUPV, r.IBOFRI,
         r.IMMEM, r.NBOUVA, r.ILSPRI, r.key, r.ids[1], r.MPFSTA, tail_i, tail_r, r.intinp(5),
         r.IRUNTY, r.intinp(6), r.intinp(7), r.intinp(8), r.intinp(9), idsys, r.LUNPRI, ierr,
         r.generated);
  // The status of NONSTA is split in two. Below -10 the run ends with -1. From -10 to -1 IERR
  // becomes -3, but the false from fail() is ignored and the run goes on, so a status of -4 still
  // gets its prints and files.
  if (ierr < -10) return r.fail(-1, 7000);
  if (ierr < 0) r.fail(-3, 7040);
  return true;
}

// The parameter-variation notice, the final vessel positions and the
// stress parameters of the static state.
bool print_static_state(StaticRun& r) {
  ArrayViews& a = r.a;
  const int LUNPRI = r.LUNPRI;
  int ierr = 0;
  if (r.analysis_type == 2) {
    if (!a.fetch({40, 41}, 1540)) return r.fail(-6, 1540);
    VARPRI(a.ints(15), a.ints(11), a.ints(13), r.IWA, LUNPRI, ierr);
    if (ierr != 0) return r.fail(-6, 1540);
    DMSSTO(r.IWA, 12, 0, 0, 0, 0, 1550, ierr);
    if (ierr != 0) return r.fail(-5, 1550);
  }
  if (r.keypar(53) > 0) {
    if (!a.fetch({350, 379, 381}, 1555)) return r.fail(-6, 1555);
    PRVESP(a.dbls(350), a.ints(379), a.ints(381), r.NNOD, r.keypar(78), r.keypar(53),
           r.keypar(71), LUNPRI);
  }
  // Procedure 1 skips this, and close_static_results then stores array 321 as it stands. For the
  // other procedures STRPAR is given array 321 here, so this step must come before the closing
  // records.
  if (r.ICMETH != 1) {
    if (!a.fetch({30, 40}, 1558)) return r.fail(-6, 1558);
    const auto keypar = [&](int w) { return r.keypar(w); };
    STRPAR(keypar(68), a.ints(319), a.reals(320), keypar(15), keypar(69), keypar(3), keypar(6),
           keypar(1), keypar(19), keypar(2), a.reals(60)[0], a.reals(60)[1], a.ints(51), a.ints(31),
           a.ints(68), a.ints(57), a.reals(27), a.dbls(30), a.ints(26), a.dbls(40), a.ints(17),
           a.ints(18), a.reals(28), a.ints(29), a.ints(365), a.reals(366), a.ints(367), keypar(86),
           a.dbls(41), keypar(12), a.reals(321), LUNPRI, ierr);
    if (ierr != 0) return r.fail(-6, 1558);
  }
  return true;
}

// The closing records of ifnsta: the stress parameters, and for a run that
// is not a restart the control record and the topology.
bool close_static_results(StaticRun& r) {
  ArrayViews& a = r.a;
  const int LUNPRI = r.LUNPRI, ICMETH = r.ICMETH;
  int ierr = 0;
  PUTRAR(r.key, r.MPFSTA, a.reals(321), 14, a.values(321, 1), 1, LUNPRI, ierr);
  if (ierr != 0) return r.fail(-5, 1560);
  r.key[0] += 1;
  if (r.IRUNTY != 2) {
    const auto control = start_control_record(r.IWA, r.analysis_type, ICMETH, r.NSTVAR);
    const int nelstr = r.keypar(69), nelart = r.keypar(70);
    // Procedure 1 takes the lengths from element counts, two node numbers for each element in
    // keypar(69) and three for each in keypar(70): counts of 100 and 5 give 215 node numbers and
    // 106 pointers. The one extra pointer closes the last element's node list.
    const int nmnpc = ICMETH == 1 ? 2 * nelstr + 3 * nelart : r.mpar(15);
    const int nmpmnpc = ICMETH == 1 ? nelstr + nelart + 1 : r.mpar(2) + 1;
    PUTIAR(r.key, r.MPFSTA, control, 1, kControlWords, LUNPRI, ierr);
    if (ierr != 0) return r.fail(-5, 1569);
    PUTIAR(r.key, r.MPFSTA, a.ints(17), 6, nmnpc, LUNPRI, ierr);
    if (ierr != 0) return r.fail(-5, 1570);
    PUTIAR(r.key, r.MPFSTA, a.ints(18), 7, nmpmnpc, LUNPRI, ierr);
    if (ierr != 0) return r.fail(-5, 1571);
  }
  // The record calls above all work on this key and key[0] is counted up between them, so PUTKAR
  // must come after the last of them.
  PUTKAR(r.lsta, r.key, r.ids, r.MPFSTA, 3, ierr);
  if (ierr != 0) return r.fail(-5, 1572);
  // The system file marks a failed analysis.
  if (r.IERR < 0) a.ints(15)[39] = r.IERR;
  // A negative status here can only be -3, since every other failure has already ended the run.
  // Word 40 of array 15 now carries it into store_system_file.
  return true;
}

// The current as last varied kept for the dynamic analysis, and its final
// values printed.
bool keep_final_current(StaticRun& r) {
  if (r.ICMETH == 1 || r.keypar(36) <= 0) return true;
  const int LUNPRI = r.LUNPRI;
  int ierr = 0;
  // The copies are made only while the status is still 0. After a mildly failed analysis (-3) they
  // are skipped, but the print of the final values below still goes ahead.
  if (r.IERR == 0) {
    DMSCPY(r.IWA, 77, 55, 8000, ierr);
    if (ierr != 0) return r.fail(-5, 8000);
    DMSCPY(r.IWA, 78, 54, 8010, ierr);
    if (ierr != 0) return r.fail(-5, 8010);
  }
  if (r.keypar(85) <= 1) return true;
  if (!r.a.fetch({61}, 8020)) return r.fail(-6, 8020);
  const auto curnod = r.a.dbls(61);
  unit_write_empty(LUNPRI, 3);
  put(LUNPRI, Line().X(7).A("Final current values"));
  put(LUNPRI, Line().X(7).A(std::string(20, '-')));
  unit_write(LUNPRI, "");
  put(LUNPRI, Line().X(7).A(" Node     X-dir       Y-dir       Z-dir"));
  // Bounded by the array as well as by NNOD, so only full triples are printed: with 20 values the
  // last node is 6, as 18 fits and 21 does not.
  for (int n = 1; n <= r.NNOD && static_cast<std::size_t>(3 * n) <= curnod.size(); ++n) {
    Line l;
    l.X(5).I(n, 7);
    for (int k = 0; k < 3; ++k) l.PE(curnod[static_cast<std::size_t>(3 * (n - 1) + k)], 12, 3);
    put(LUNPRI, l);
  }
  return true;
}

// The system file: the system arrays stored and the control data dumped.
void store_system_file(StaticRun& r) {
  const std::span<std::int32_t> IWA = r.IWA;
  const int m = DMSHDR(IWA, 1);
  int ierr = 0;
  int label = 1510;
  // The same two number lists go to DMSASG here and to DMSSTO below, so a change to one needs the
  // same change to the other.
  DMSASG(IWA, r.lsys, 11, -100, 300, -399, 0, label, ierr);
  if (ierr == 0) DMSASG(IWA, r.lsys, m - 2, -m, 0, 0, 0, label, ierr);
  if (ierr != 0) return static_cast<void>(r.fail(-5, label));
  label = 1520;
  // Released after the assignment but before DMSSTO runs. print_static_state hands arrays 319 and
  // 320 to STRPAR, so this step has to stay behind it. An array is released only when DMSINF
  // answers with a positive value.
  for (const int n : {319, 320, 331, 332}) {
    if (DMSINF(IWA, n, 3) > 0) DMSREL(IWA, n, label, ierr);
    if (ierr != 0) return static_cast<void>(r.fail(-5, label));
  }
  DMSSTO(IWA, 11, -100, 300, -399, 0, label, ierr);
  if (ierr == 0) DMSSTO(IWA, m - 2, -m, 0, 0, 0, label, ierr);
  if (ierr != 0) return static_cast<void>(r.fail(-5, label));
  label = 1530;
  // DMSDMP gets a copy of the record number, while the stamp uses control_record itself. The stamp
  // is tried only after a successful dump, and its failure is reported under the same label.
  int irec = r.control_record;
  DMSDMP(IWA, r.lsys, irec, label, ierr);
  if (ierr == 0 && dms_stamp_from_model(INSPAR(21), INSPAR(3), r.lsys, r.control_record) != 0) {
    ierr = -1;
  }
  if (ierr != 0) r.fail(-5, label);
}

}  // namespace

void STAFIX(std::span<std::int32_t> IWA, std::span<std::int32_t> key,
            std::span<std::string, 10> ids, std::span<std::int32_t> MPFSTA,
            std::span<const std::string> titles, int analysis_type, int procedure,
            std::span<const std::string> generated, int run_type, int unit, int& IERR) {
  // Cleared before the steps run, because close_static_results and keep_final_current read it as
  // the outcome of the analysis.
  IERR = 0;
  StaticRun r(IWA, key, ids, MPFSTA, titles, analysis_type, procedure, generated, run_type, unit,
              IERR);
  if (!refuse_unavailable_runs(r)) return;
  if (!fetch_common_arrays(r)) return;
  read_variation_words(r);
  if (r.IRUNTY == 2) {
    // A restart uses the basis run's state in the work array as it is.
    INISTA(IWA, analysis_type, r.ICMETH, r.NSTVAR, r.lsta, key, ids, MPFSTA, titles, r.a.ints(15),
           unit, IERR);
    if (IERR != 0) return static_cast<void>(r.fail(-1, 7000));
  } else {
    if (!compute_start_configuration(r)) return;
    // A data-check run ends with the stored start state: the analysis
    // arrays are not booked for it.
    if (r.IRUNTY == 0) return;
    if (r.run_analysis() && !prepare_analysis(r)) return;
  }
  // Procedure 1 skips preparation and analysis but still goes through the prints, the closing
  // records and the system file. A restart arrives here without prepare_analysis, with the state
  // INISTA was given.
  if (r.run_analysis() && !run_nonlinear_analysis(r)) return;
  if (!print_static_state(r)) return;
  if (!close_static_results(r)) return;
  if (!keep_final_current(r)) return;
  store_system_file(r);
}

}  // namespace tendra
