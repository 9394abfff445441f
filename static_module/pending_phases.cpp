/*
 * Answers both entry points with a notice and a failure: GENDAT and STAFIX hand their name and
 * phase to not_built and use no argument but unit and IERR.
 */
#include "static_module/pending_phases.h"

#include <string_view>

#include "base/error_stack.h"
#include "base/units.h"

namespace tendra {

namespace {

// Writes the notice between blank lines, then sets IERR to -1 before ERRRTN is handed it with
// label 7000, so the caller finds a failure status.
void not_built(std::string_view routine, std::string_view what, int unit, int& IERR) {
  unit_write(unit, "");
  unit_write(
      unit, "   *** " + std::string(what) + " (" + std::string(routine) + ") IS NOT BUILT YET ***");
  unit_write(unit, "");
  IERR = -1;
  ERRRTN(routine, 7000, unit, IERR);
}

}  // namespace

void GENDAT(std::span<std::int32_t> /*IWA*/, StaticIdentifiers /*ids*/,
            std::span<std::string, 10> /*generated*/, int /*procedure*/, int /*base*/, int unit,
            int& IERR) {
  not_built("GENDAT", "SYSTEM GENERATION", unit, IERR);
}

void STAFIX(std::span<std::int32_t> /*IWA*/, std::span<std::int32_t> /*key*/,
            StaticIdentifiers /*ids*/, std::span<std::int32_t> /*MPFSTA*/,
            std::span<const std::string> /*titles*/, int /*analysis_type*/, int /*procedure*/,
            std::span<const std::string> /*generated*/, int /*run_type*/, int unit, int& IERR) {
  not_built("STAFIX", "STATIC ANALYSIS", unit, IERR);
}

}  // namespace tendra
