/*
 * Each entry ignores its input arrays and passes its own name to one shared helper, which writes
 * the refusal to the given unit and sets IERR.
 */
#include "bodies/coupled_body_entries.h"

#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// Reports and returns without throwing or exiting itself, so callers must test IERR to stop the
// run.
void refuse_coupled_entry(std::string_view name, int unit, int& IERR) {
  IERR = -1;
  ERRRTN(name, 100, unit, IERR);
  unit_write(unit, "");
  unit_write(
      unit,
      Line().X(7).A("Coupled vessel bodies are not built in this version (").A(name).A("):").str());
  unit_write(unit, Line().X(7).A("a model with coupled bodies cannot be analysed.").str());
}

}  // namespace

void QAVWRK(int& NWORK, int& NCOMP, std::span<std::int32_t> /*IWA*/, int unit, int& IERR) {
  // Both sizes are set before the refusal, so neither output is left undefined.
  NWORK = 0;
  NCOMP = 0;
  refuse_coupled_entry("QAVWRK", unit, IERR);
}

void QAVREA(std::span<std::int32_t> /*IWORK*/, std::span<std::int32_t> /*ICOMP*/, int unit,
            int& IERR) {
  refuse_coupled_entry("QAVREA", unit, IERR);
}

void INICM(std::span<const std::int32_t> /*CURINT*/, std::span<const float> /*CURREA*/,
           std::span<const std::int32_t> /*CURPTR*/, std::span<const std::int32_t> /*ENVINT*/,
           int /*ICUR*/, int unit, int& IERR) {
  refuse_coupled_entry("INICM", unit, IERR);
}

}  // namespace tendra
