/*
 * Turns the set-up mode into one of two fixed chains of steps on the body-system work array.
 * QAVREA cuts the arrays to their stated lengths, wraps them in a CoupledSetup and hands it to the
 * branch for the mode; the steps pass their results on through the work array. A branch stops at
 * its first failed step and reports it under the label stored last. A mode outside 0 to 3 runs no
 * step and returns 0.
 */
#include "bodies/coupled/coupled_setup.h"

#include <algorithm>
#include <array>

#include "base/error_stack.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/coupled/body_databases.h"
#include "bodies/coupled/body_equations.h"
#include "bodies/coupled/body_mass.h"
#include "bodies/coupled/current_time_setup.h"
#include "bodies/coupled/time_domain_preparation.h"
#include "database/numbered_arrays.h"

namespace tendra {

namespace {

// The set-up of one QAVREA call: the body-system work array and the label
// of the step in progress.
struct CoupledSetup {
  std::span<std::int32_t> iwa;
  f1view<float> rwa;
  std::span<std::int32_t> ipdms;
  int print;
  int label = 0;

  // Body array n through the start table; empty when it has no start.
  std::span<std::int32_t> ints(int n) const {
    if (n > static_cast<int>(ipdms.size())) return {};
    const long long first = ipdms[static_cast<std::size_t>(n - 1)];
    const long long count = DMSINF(iwa, n, 1);
    // The element count is taken as a word count, so this lookup suits arrays of one-word
    // elements. With first = 101 and count = 50 the work array must hold at least 150 words.
    if (first < 1 || count < 1 || first + count - 1 > static_cast<long long>(iwa.size())) return {};
    return iwa.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count));
  }
  std::span<float> reals(int n) const {
    const std::span<std::int32_t> w = ints(n);
    // The same words seen as reals, without conversion: a write through one view shows in the
    // other.
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  void fail(int& IERR) const {
    IERR = -1;
    ERRRTN("QAVREA", label, print, IERR);
  }
};

void initial_condition_branch(CoupledSetup& s, int mode, int& IERR) {
  s.label = 1001;
  REAINI(s.iwa, s.ipdms, static_cast<int>(s.iwa.size()), s.print, IERR);
  if (IERR != 0) return s.fail(IERR);
  std::span<std::int32_t> ctl = s.ints(11);
  const int nikbdy = ctl[26], nirbdy = ctl[27];
  DMSDYNSTA(s.iwa, s.ipdms, 0, {}, {}, ctl, nikbdy, s.ints(20), nirbdy, s.ints(21), s.ints(60),
            s.print, IERR);
  if (IERR != 0) return s.fail(IERR);
  ctl = s.ints(11);
  // Control word 223 has to be set before PRPFOCAL, which receives this control array.
  ctl[222] = 1;
  s.label = 1003;
  PRPFOCAL(s.iwa, s.rwa, s.ipdms, ctl, nikbdy, s.ints(20), s.ints(13), INSPAR(19), 0, {}, {},
           s.print, IERR);
  // Here and after GEN_EQAMS a positive status does not stop the branch; it is cleared below so
  // that the caller sees 0.
  if (IERR < 0) return s.fail(IERR);
  s.label = 501;
  GEN_EQAMS(s.iwa, s.ipdms, s.print, IERR);
  if (IERR < 0) return s.fail(IERR);
  IERR = 0;
  ctl = s.ints(11);
  if (mode == 3 && ctl[91] > 0) {
    INICM(s.iwa, f1view<const float>(s.rwa.data(), s.rwa.size()), s.ipdms, ctl, ctl[91], s.print,
          IERR);
    if (IERR != 0) return s.fail(IERR);
  }
}

void time_domain_branch(CoupledSetup& s, int IANAL, int& NPER, int& NSTPER, int& NSTEP,
                        int& START, float& DT, float& DTHF, float& TSIM, int& IERR) {
  s.label = 2001;
  // Carries what REA_INIPRE leaves in it over to INTPRP.
  std::array<std::int32_t, 10> key{};
  REA_INIPRE(s.iwa, s.ipdms, static_cast<int>(s.iwa.size()), key, s.print, IERR);
  if (IERR != 0) return s.fail(IERR);
  const std::span<std::int32_t> ctl = s.ints(11);
  // The caller's time values go in by reference and are fitted before INTPRP runs.
  MOD_QAVPAR(IANAL, START, NPER, NSTPER, DTHF, TSIM, DT, NSTEP, ctl, s.ints(65), s.reals(66),
             s.ints(650), s.ints(657), s.reals(658), s.print, IERR);
  if (IERR != 0) return s.fail(IERR);
  INTPRP(s.iwa, s.rwa, s.ipdms, key, INSPAR(19), s.print, IERR);
  if (IERR != 0) return s.fail(IERR);
  if (ctl[91] > 0) {
    INICM(s.iwa, f1view<const float>(s.rwa.data(), s.rwa.size()), s.ipdms, ctl, ctl[91], s.print,
          IERR);
    if (IERR != 0) return s.fail(IERR);
  }
}

}  // namespace

void QAVREA(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> /*DWORK*/,
            std::span<std::int32_t> IPDMS, int NWORK, int NPDMS, int mode, int IANAL, int& NPER,
            int& NSTPER, int& NSTEP, int& START, float& DT, float& DTHF, float& TSIM, int LPRINT,
            int& IERR) {
  IERR = 0;
  // A negative length gives an empty span, and a length beyond the array is cut to it.
  CoupledSetup s{IWORK.first(std::min<std::size_t>(IWORK.size(), static_cast<std::size_t>(std::max(NWORK, 0)))),
                 RWORK,
                 IPDMS.first(std::min<std::size_t>(IPDMS.size(), static_cast<std::size_t>(std::max(NPDMS, 0)))),
                 LPRINT};
  if (mode == 0 || mode == 3) return initial_condition_branch(s, mode, IERR);
  if (mode == 2)
    return time_domain_branch(s, IANAL, NPER, NSTPER, NSTEP, START, DT, DTHF, TSIM, IERR);
  if (mode == 1) {
    // Mode 1 keeps its own status -5, where a failed step returns -1.
    IERR = -5;
    ERRRTN("QAVREA", 1000, LPRINT, IERR);
    unit_write(LPRINT, "Linear dynamic analysis not applicable for coupled analysis");
  }
}

}  // namespace tendra
