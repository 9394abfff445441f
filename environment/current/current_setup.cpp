/*
 * Chooses the source of the current profile in use and has the model built from it. ICDTND
 * collects addresses and control values from the database in IA, packs them into the PTR and REC
 * words and calls INICM_TENDRA, then prints the result with CURPRI. INICM_TENDRA reads the
 * profile's LEXT flag: 1 sends the external file to CURFIL, 0 sends the work arrays to CURPRO. The
 * address table and the several-profiles flag live in module state, and the flag carries over from
 * one ICDTND call to the next.
 */
#include "environment/current/current_setup.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "environment/current/current_evaluation.h"
#include "environment/current/current_model.h"
#include "environment/current/current_print.h"

namespace tendra {

namespace {

// ICDTND's address table of numbered arrays 1..400 and the several-profiles
// flag that a selection without line-current profiles leaves as it was.
struct SetupState {
  std::array<std::int32_t, 400> mpadr{};
  int isev = 0;
};
SetupState setup;

// The line of legal values is fixed text, so this box suits only flags limited to 0 and 1, such as
// ICARR and LEXT.
void illegal_value_box(int unit, std::string_view what, int value) {
  unit_write_empty(unit, 3);
  unit_write(unit, Line().X(7).A("*** ERROR ***").str());
  unit_write(unit, Line().X(7).A("Illegal value for ").A(what).A(".").str());
  unit_write(unit, Line().X(7).A(what).A(" = ").I(value, 6).str());
  unit_write(unit, Line().X(7).A("Legal values are 0 and 1.").str());
}

// Position of numbered array n in the table, or 0 when it has no storage.
int address(std::span<const std::int32_t> mpadr, int n) { return mpadr[static_cast<std::size_t>(n - 1)]; }

}  // namespace

void current_setup_reset() { setup = SetupState{}; }

void INICM_TENDRA(std::span<std::int32_t> IA, f1view<float> RA,
                  std::span<const std::int32_t> MPADR, std::span<const std::int32_t> PTR,
                  std::span<const std::int32_t> REC, int ICARR, int LUNIT, int& IERR) {
  const int nchw = INSPAR(8);
  const int iuncf = INSPAR(48);
  const int icurr = REC[0];
  const int nlev = REC[2];
  const int nprof = REC[3];
  const int isev = REC[4];
  // Profile numbers count from 1; 0 or less selects no current at all.
  if (icurr < 1) return;
  // Both the table position and the profile number count from 1, hence the 2: with PTR[3] = 101,
  // profile 2 is read from IA[101], word 102.
  const int lext = IA[static_cast<std::size_t>(PTR[3] + icurr - 2)];
  int label = 0;
  // The address must be at least 1 before a view is made, so arrays_present is called first. A
  // negative count gives an empty view.
  auto floats = [&](int n, int count) {
    const int a = address(MPADR, n);
    return std::span<const float>(RA.at(a), static_cast<std::size_t>(std::max(count, 0)));
  };
  auto arrays_present = [&](std::initializer_list<int> numbers) {
    for (int n : numbers) {
      if (address(MPADR, n) < 1) return false;
    }
    return true;
  };
  if (lext == 1) {
    // A packed name takes 120 characters: with nchw = 4 that is 30 words, and profile 2 starts 30
    // words after profile 1.
    const int nw = 120 / nchw;
    std::string name(255, ' ');
    INT2CH(name, IA.subspan(static_cast<std::size_t>(PTR[4] - 1 + (icurr - 1) * nw)), nw);
    label = 1100;
    CURFIL(iuncf, name, IERR);
    // Zero and positive warnings go back to the caller as they are; only negative codes fall
    // through to the CURMSG report at the end.
    if (IERR >= 0) return;
  } else if (lext == 0) {
    label = 1200;
    if (isev != 0) {
      if (isev < 1) return;
      if (!arrays_present({53, 54, 55, 363, 364})) {
        IERR = -1;
        ERRRTN("INICM_TENDRA", label, LUNIT, IERR);
        return;
      }
      const std::size_t p0 = static_cast<std::size_t>(address(MPADR, 363) - 1);
      const std::span<const std::int32_t> ipos(IA.subspan(p0, static_cast<std::size_t>(nprof) + 1));
      // Level counts are differences of successive start positions: starts 1, 4, 9 give 3 + 5 = 8
      // levels in all.
      int ntot = 0;
      for (int p = 0; p < nprof; ++p) ntot += ipos[p + 1] - ipos[p];
      CURPRO(2, ntot, {}, nprof, ipos, floats(54, ntot), floats(55, 2 * ntot), floats(53, ntot),
             floats(364, 2 * nprof), IERR);
      if (IERR >= 0) return;
    } else {
      if (ICARR != 0 && ICARR != 1) {
        IERR = -1;
        ERRRTN("INICM_TENDRA", 1200, LUNIT, IERR);
        illegal_value_box(LUNIT, "ICARR", ICARR);
        return;
      }
      const int ns = ICARR == 0 ? 55 : 77;
      const int nd = ICARR == 0 ? 54 : 78;
      if (!arrays_present({53, ns, nd})) {
        IERR = -1;
        ERRRTN("INICM_TENDRA", label, LUNIT, IERR);
        return;
      }
      const std::size_t n = static_cast<std::size_t>(std::max(nlev, 0));
      std::vector<float> table(4 * n);
      const auto z = floats(53, nlev);
      const auto s = floats(ns, nlev);
      const auto d = floats(nd, nlev);
      // Fills the N by 4 column-major table of CURPRO, turning speed and direction into
      // components: speed 2 towards pi/2 gives ux = 0 and uy = 2.
      for (std::size_t i = 0; i < n; ++i) {
        table[i] = z[i];
        table[n + i] = s[i] * std::cos(d[i]);
        table[2 * n + i] = s[i] * std::sin(d[i]);
        table[3 * n + i] = d[i];
      }
      CURPRO(1, nlev, table, 0, {}, {}, {}, {}, {}, IERR);
      // CURPRO leaves IERR untouched on success, so IERR must not be negative on entry, or a good
      // set-up would be reported as failed.
      if (IERR >= 0) return;
    }
  } else {
    IERR = -1;
    ERRRTN("INICM_TENDRA", 1000, LUNIT, IERR);
    illegal_value_box(LUNIT, "LEXT", lext);
    return;
  }
  std::string m1, m2;
  // CURMSG needs the detailed code, so it must run before IERR is reduced to -1.
  CURMSG(m1, m2, IERR);
  unit_write(LUNIT, " ");
  unit_write(LUNIT, Line().X(3).A(m1).str());
  unit_write(LUNIT, Line().X(3).A(m2).str());
  IERR = -1;
  ERRRTN("INICM_TENDRA", label, LUNIT, IERR);
}

void ICDTND(std::span<std::int32_t> IA, f1view<float> RA, int LUNIT, int& IERR) {
  IERR = 0;
  constexpr int kLabel = 1000;
  // Only words 4 and 5 are filled, the two that INICM_TENDRA reads.
  std::array<std::int32_t, 5> ptr{};
  std::array<std::int32_t, 5> rec{};
  auto fail = [&] {
    IERR = -1;
    ERRRTN("ICDTND", kLabel, LUNIT, IERR);
  };
  CORADA(IA, setup.mpadr, 399, LUNIT, IERR);
  if (IERR != 0) return fail();
  const int n0 = INGET1(IA, 15, 93);
  DMSFET(IA, n0, -(n0 + 4), 0, 0, 0, kLabel, IERR);
  if (IERR != 0) return fail();
  DMSADR(IA, n0 + 3, ptr[3], kLabel, IERR);
  if (IERR != 0) return fail();
  DMSADR(IA, n0 + 4, ptr[4], kLabel, IERR);
  if (IERR != 0) return fail();
  rec[0] = INGET1(IA, 15, 36);
  rec[1] = 30;
  rec[2] = INGET1(IA, 15, 16);
  rec[3] = INGET1(IA, 15, 85);
  // One profile clears the flag, two or more set it, and a count below 1 keeps the earlier choice.
  if (rec[3] == 1) setup.isev = 0;
  if (rec[3] >= 2) setup.isev = 1;
  rec[4] = setup.isev;
  INICM_TENDRA(IA, RA, setup.mpadr, ptr, rec, 0, LUNIT, IERR);
  if (IERR != 0) return fail();
  unit_write_empty(LUNIT, 4);
  unit_write(LUNIT, Line().X(3).A("CURRENT PROFILE (from LOSTEG)").str());
  unit_write(LUNIT, Line().X(3).A(std::string(29, '-')).str());
  unit_write(LUNIT, "");
  if (rec[0] > 0) {
    unit_write(LUNIT, Line().X(3).A("Current profile no ").I(rec[0], 4).str());
    // A separate status keeps a print error from turning a finished set-up into a failure.
    int status = 0;
    CURPRI(LUNIT, 1, fixed_width("3X", 80), status);
  } else {
    unit_write(LUNIT, "");
    unit_write(LUNIT, Line().X(3).A("No current included in static configuration").str());
    unit_write_empty(LUNIT, 2);
  }
}

}  // namespace tendra
