#include "static_module/analysis/static_driver.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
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

// The work array seen through the array database: positions are looked up
// at each use, because every phase may define, release or move arrays.
class SystemArrays {
 public:
  explicit SystemArrays(std::span<std::int32_t> iwa) : iwa_(iwa) {}

  // The address fetch of a phase: every listed array must have storage.
  bool fetch(std::initializer_list<int> numbers, int label) {
    int ierr = 0;
    for (const int n : numbers) {
      int pos = 0;
      DMSADR(iwa_, n, pos, label, ierr);
      if (ierr != 0) return false;
    }
    return true;
  }

  std::span<std::int32_t> ints(int n) const {
    const auto [word, len] = place(n, 1);
    return word > 0 ? iwa_.subspan(static_cast<std::size_t>(word - 1), len)
                    : std::span<std::int32_t>{};
  }
  std::span<float> reals(int n) const {
    const auto [word, len] = place(n, 1);
    return word > 0 ? std::span<float>(real_view(iwa_).at(word), len) : std::span<float>{};
  }
  std::span<double> dbls(int n) const {
    const auto [word, len] = place(n, 2);
    return word > 0 ? std::span<double>(dble_view(iwa_).at((word + 1) / 2), len)
                    : std::span<double>{};
  }
  // Words of array n in values of words_per_value words.
  int values(int n, int words_per_value) const {
    return DMSINF(iwa_, n, 1) * DMSINF(iwa_, n, 2) / words_per_value;
  }

 private:
  // First word of array n and its length in values; positions count in
  // elements of the array's own size, which may hold several values.
  std::pair<int, std::size_t> place(int n, int words_per_value) const {
    if (n > DMSHDR(iwa_, 1) || DMSINF(iwa_, n, 3) <= 0) return {0, 0};
    int pos = 0;
    int ierr = 0;
    DMSADR(iwa_, n, pos, 0, ierr);
    if (ierr != 0 || pos <= 0) return {0, 0};
    const int word = (pos - 1) * DMSINF(iwa_, n, 2) + 1;
    return {word, static_cast<std::size_t>(std::max(values(n, words_per_value), 0))};
  }

  std::span<std::int32_t> iwa_;
};

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

}  // namespace

void STAFIX(std::span<std::int32_t> IWA, std::span<std::int32_t> key,
            std::span<std::string, 10> ids, std::span<std::int32_t> MPFSTA,
            std::span<const std::string> titles, int analysis_type, int procedure,
            std::span<const std::string> generated, int run_type, int unit, int& IERR) {
  IERR = 0;
  const int ICMETH = procedure;
  const int IRUNTY = run_type;
  const int LUNPRI = unit;
  const int lsta = INSPAR(22);
  const int lsys = INSPAR(26);
  const int control_record = INSPAR(3);
  int label = 0;
  SystemArrays a(IWA);
  const auto fail = [&](int status, int at) {
    IERR = status;
    ERRRTN("STAFIX", at, LUNPRI, IERR);
  };

  // A stiffened catenary run has no start configuration and no analysis
  // group, and a restart of a catenary-only run has no analysis to go on
  // with: both are refused before anything is computed or stored.
  if (ICMETH == 2 || (IRUNTY == 2 && (ICMETH == 1 || ICMETH == 2))) {
    unit_write_empty(LUNPRI, 2);
    if (ICMETH == 2) {
      put(LUNPRI, Line().X(7).A("STCAT procedure (stiffened catenary analysis) is not available"));
    } else {
      put(LUNPRI, Line().X(7).A("Restart is not possible for the CAT procedure"));
    }
    return fail(-1, 7000);
  }

  // Step 2: the arrays every phase reads.
  struct Fetch {
    std::initializer_list<int> numbers;
    int label;
  };
  for (const Fetch& f : {Fetch{{15, 16, 17, 18, 26}, 1010}, Fetch{{31, 60, 51, 52, 11}, 1020},
                         Fetch{{12, 13, 14, 54, 55}, 1030}, Fetch{{68, 319, 320, 321, 29}, 1035},
                         Fetch{{57, 67, 76, 27, 28}, 1040}}) {
    if (!a.fetch(f.numbers, f.label)) return fail(-1, 7000);
  }
  const auto keypar = [&](int w) { return a.ints(15)[static_cast<std::size_t>(w - 1)]; };
  const auto mpar = [&](int w) { return a.ints(16)[static_cast<std::size_t>(w - 1)]; };
  const auto intinp = [&](int w) { return a.ints(11)[static_cast<std::size_t>(w - 1)]; };
  const int NNOD = mpar(1);
  const int NNODIS = keypar(7);

  // Step 3: the parameter-variation words.
  int NSTVAR = 0, IOFPOS = 0, ICUVAR = 0, MAXIPV = 0, IBOFRI = 0, ILSPRI = 0, IMMEM = 0, NBOUVA = 0;
  float RACUPV = 0.0F;
  if (analysis_type == 2) {
    const int p = a.ints(13)[11];
    const int q = a.ints(14)[11];
    if (p > 0) {
      NSTVAR = intinp(p);
      IOFPOS = intinp(p + 1);
      ICUVAR = intinp(p + 2);
      MAXIPV = intinp(p + 4);
      IBOFRI = intinp(p + 5);
      ILSPRI = intinp(p + 6);
      IMMEM = intinp(p + 7);
      NBOUVA = intinp(p + 8);
    }
    if (q > 0) RACUPV = a.reals(12)[static_cast<std::size_t>(q - 1)];
  }

  const auto start_arrays_fetched = [&](int at) { return a.fetch({32, 42, 65}, at); };
  bool run_analysis = ICMETH != 1;
  if (IRUNTY == 2) {
    // Step 4: the basis run's state in the work array is used as it is.
    INISTA(IWA, analysis_type, ICMETH, NSTVAR, lsta, key, ids, MPFSTA, titles, a.ints(15), LUNPRI,
           IERR);
    if (IERR != 0) return fail(-1, 7000);
  } else {
    // Step 5: the displacements and current coordinates of the analysis.
    label = 1040;
    std::array<std::int32_t, 1> messages{LUNPRI};
    int pos = 0;
    int ierr = 0;
    ARBOOK(IWA, "DISTOT", pos, NNODIS * NNOD, "SKIP", "DP", messages, ierr);
    if (ierr == 0) ARBOOK(IWA, "COODEF", pos, 3 * NNOD, "SKIP", "DP", messages, ierr);
    if (ierr != 0) return fail(-1, 7000);
    std::ranges::fill(a.dbls(39), 0.0);

    // Step 6: the start configuration, stored on ifnsta.
    const int iprcat = intinp(4);
    if (ICMETH == 4 || ICMETH == 5) {
      INIFEM(IWA, a.ints(15), a.ints(16), a.reals(60), iprcat, LUNPRI, ierr);
      if (ierr != 0 || !start_arrays_fetched(1050)) return fail(-1, 7000);
    } else {
      INICAT(IWA, a.ints(15), a.ints(16), a.reals(60), ICMETH, iprcat, LUNPRI, ierr);
      if (ierr != 0 || !start_arrays_fetched(1060)) return fail(-1, 7000);
    }
    STAFIL(IWA, analysis_type, ICMETH, NSTVAR, lsta, key, ids, MPFSTA, titles, a.ints(15),
           a.reals(60), a.ints(26), a.reals(27), a.ints(31), a.ints(51), a.ints(52), a.dbls(32),
           a.dbls(65), a.dbls(42), LUNPRI, ierr);
    if (ierr != 0) return fail(-1, 7000);

    // A data-check run ends with the stored start state: the analysis
    // arrays are not booked for it.
    if (IRUNTY == 0) return;

    if (run_analysis) {
      // Step 8.
      const int IATYPS = keypar(18);
      label = 1100;
      if (ICMETH == 4 && IATYPS != 5) {
        unit_write_empty(LUNPRI, 2);
        put(LUNPRI, Line()
                        .X(7)
                        .A("STAFEM procedure requires arbitrary system description")
                        .A(" (AR-system)"));
        return fail(-7, label);
      }
      // Step 9: initial displacements and current coordinates.
      if (!a.fetch({32, 39, 40, 65, 66}, label)) return fail(-6, label);
      DISINI(ICMETH, IATYPS, NNOD, NNODIS, a.dbls(32), a.dbls(65), a.reals(66), a.dbls(39),
             a.dbls(40), LUNPRI, ierr);
      if (ierr != 0) return fail(-1, 7000);

      // Step 10: skew systems of flex joints.
      if (keypar(10) > 0) {
        label = 1200;
        if (!a.fetch({30, 33, 36, 72, 357, 358, 359, 379, 380, 381, 382}, label))
          return fail(-6, label);
        SKEW_FLEX(a.ints(17), a.ints(18), a.dbls(30), a.ints(31), a.ints(33), a.ints(36),
                  a.ints(72), a.dbls(357), a.ints(358), a.dbls(359), a.ints(379), a.ints(15), NNOD,
                  keypar(69), keypar(6), keypar(8), keypar(10), LUNPRI, ierr);
        if (ierr != 0) return fail(-1, 7000);
      }

      // Step 11: lever arms of rigid connections, and winches.
      label = 1300;
      int ecc = 0;
      DEFAL1(IWA, 384, 3 * NNOD, 2, ecc, label, ierr);
      if (ierr != 0) return fail(-6, label);
      std::ranges::fill(a.dbls(384), 0.0);
      if (keypar(74) > 0) {
        if (!a.fetch({20, 22, 23, 24, 379, 382}, label) || !a.fetch({ICMETH >= 4 ? 65 : 32}, label))
          return fail(-6, label);
        RIGCON(NNOD, keypar(74), a.ints(379), a.ints(382), a.ints(20), a.ints(23), a.ints(24),
               a.dbls(ICMETH >= 4 ? 65 : 32), a.dbls(384), a.dbls(22));
      }
      if (IATYPS == 5 && ICMETH == 5 && keypar(55) > 0) {
        for (const int n : {379, 384, 310, 311})
          if (!a.fetch({n}, n)) return fail(-6, n);
        INI_WINCH(IWA, NNOD, keypar(55), a.ints(51), a.dbls(65), a.ints(379), a.dbls(384),
                  a.ints(310), a.dbls(311), a.ints(31), LUNPRI, ierr);
        if (ierr != 0) return fail(-1, 7000);
      }
    }
  }

  // Step 12: the nonlinear analysis.
  if (run_analysis) {
    const AnalysisGroupPositions p = analysis_group_positions(IWA, ICMETH);
    std::array<std::int32_t, kAddressTable> table{};
    int ierr = 0;
    CORADA(IWA, table, kAddressTable, LUNPRI, ierr);
    if (ierr != 0) return fail(-1, 7000);
    const auto ints = a.ints(11);
    const auto reals = a.reals(12);
    const auto tail_i =
        p.integers > 0
            ? std::span<const std::int32_t>(ints).subspan(static_cast<std::size_t>(p.integers - 1))
            : std::span<const std::int32_t>{};
    const auto tail_r =
        p.reals > 0 && p.reals <= static_cast<int>(reals.size())
            ? std::span<const float>(reals).subspan(static_cast<std::size_t>(p.reals - 1))
            : std::span<const float>{};
    const std::string idsys = generated.empty() ? std::string(6, ' ') : generated[0];
    NONSTA(IWA, table, ICMETH, NSTVAR, IOFPOS, ICUVAR, MAXIPV, RACUPV, IBOFRI, IMMEM, NBOUVA,
           ILSPRI, key, ids[1], MPFSTA, tail_i, tail_r, intinp(5), IRUNTY, intinp(6), intinp(7),
           intinp(8), intinp(9), idsys, LUNPRI, ierr);
    if (ierr < -10) return fail(-1, 7000);
    if (ierr < 0) fail(-3, 7040);
  }

  // Step 13: the parameter-variation notice.
  int ierr = 0;
  if (analysis_type == 2) {
    label = 1540;
    if (!a.fetch({40, 41}, label)) return fail(-6, label);
    VARPRI(a.ints(15), a.ints(11), a.ints(13), IWA, LUNPRI, ierr);
    if (ierr != 0) return fail(-6, label);
    label = 1550;
    DMSSTO(IWA, 12, 0, 0, 0, 0, label, ierr);
    if (ierr != 0) return fail(-5, label);
  }

  // Step 14: final vessel positions.
  if (keypar(53) > 0) {
    label = 1555;
    if (!a.fetch({350, 379, 381}, label)) return fail(-6, label);
    PRVESP(a.dbls(350), a.ints(379), a.ints(381), NNOD, keypar(78), keypar(53), keypar(71), LUNPRI);
  }

  // Step 15: stress parameters of the static state.
  if (ICMETH != 1) {
    label = 1558;
    if (!a.fetch({30, 40}, label)) return fail(-6, label);
    STRPAR(keypar(68), a.ints(319), a.reals(320), keypar(15), keypar(69), keypar(3), keypar(6),
           keypar(1), keypar(19), keypar(2), a.reals(60)[0], a.reals(60)[1], a.ints(51), a.ints(31),
           a.ints(68), a.ints(57), a.reals(27), a.dbls(30), a.ints(26), a.dbls(40), a.ints(17),
           a.ints(18), a.reals(28), a.ints(29), a.ints(365), a.reals(366), a.ints(367), keypar(86),
           a.dbls(41), keypar(12), a.reals(321), LUNPRI, ierr);
    if (ierr != 0) return fail(-6, label);
  }

  // Step 16: closing records of ifnsta.
  label = 1560;
  PUTRAR(key, MPFSTA, a.reals(321), 14, a.values(321, 1), 1, LUNPRI, ierr);
  if (ierr != 0) return fail(-5, label);
  key[0] += 1;
  if (IRUNTY != 2) {
    const auto control = start_control_record(IWA, analysis_type, ICMETH, NSTVAR);
    const int nelstr = keypar(69), nelart = keypar(70);
    const int nmnpc = ICMETH == 1 ? 2 * nelstr + 3 * nelart : mpar(15);
    const int nmpmnpc = ICMETH == 1 ? nelstr + nelart + 1 : mpar(2) + 1;
    label = 1569;
    PUTIAR(key, MPFSTA, control, 1, kControlWords, LUNPRI, ierr);
    if (ierr != 0) return fail(-5, label);
    label = 1570;
    PUTIAR(key, MPFSTA, a.ints(17), 6, nmnpc, LUNPRI, ierr);
    if (ierr != 0) return fail(-5, label);
    label = 1571;
    PUTIAR(key, MPFSTA, a.ints(18), 7, nmpmnpc, LUNPRI, ierr);
    if (ierr != 0) return fail(-5, label);
  }
  label = 1572;
  PUTKAR(lsta, key, ids, MPFSTA, 3, ierr);
  if (ierr != 0) return fail(-5, label);

  // Step 17: the system file marks a failed analysis.
  if (IERR < 0) a.ints(15)[39] = IERR;

  // Steps 18 and 19: the current as last varied.
  if (ICMETH != 1 && keypar(36) > 0) {
    if (IERR == 0) {
      DMSCPY(IWA, 77, 55, 8000, ierr);
      if (ierr != 0) return fail(-5, 8000);
      DMSCPY(IWA, 78, 54, 8010, ierr);
      if (ierr != 0) return fail(-5, 8010);
    }
    if (keypar(85) > 1) {
      if (!a.fetch({61}, 8020)) return fail(-6, 8020);
      const auto curnod = a.dbls(61);
      unit_write_empty(LUNPRI, 3);
      put(LUNPRI, Line().X(7).A("Final current values"));
      put(LUNPRI, Line().X(7).A(std::string(20, '-')));
      unit_write(LUNPRI, "");
      put(LUNPRI, Line().X(7).A(" Node     X-dir       Y-dir       Z-dir"));
      for (int n = 1; n <= NNOD && static_cast<std::size_t>(3 * n) <= curnod.size(); ++n) {
        Line l;
        l.X(5).I(n, 7);
        for (int k = 0; k < 3; ++k) l.PE(curnod[static_cast<std::size_t>(3 * (n - 1) + k)], 12, 3);
        put(LUNPRI, l);
      }
    }
  }

  // Step 20: the system file.
  const int m = DMSHDR(IWA, 1);
  label = 1510;
  DMSASG(IWA, lsys, 11, -100, 300, -399, 0, label, ierr);
  if (ierr == 0) DMSASG(IWA, lsys, m - 2, -m, 0, 0, 0, label, ierr);
  if (ierr != 0) return fail(-5, label);
  label = 1520;
  for (const int n : {319, 320, 331, 332}) {
    if (DMSINF(IWA, n, 3) > 0) DMSREL(IWA, n, label, ierr);
    if (ierr != 0) return fail(-5, label);
  }
  DMSSTO(IWA, 11, -100, 300, -399, 0, label, ierr);
  if (ierr == 0) DMSSTO(IWA, m - 2, -m, 0, 0, 0, label, ierr);
  if (ierr != 0) return fail(-5, label);
  label = 1530;
  int irec = control_record;
  DMSDMP(IWA, lsys, irec, label, ierr);
  if (ierr != 0) return fail(-5, label);
}

}  // namespace tendra
