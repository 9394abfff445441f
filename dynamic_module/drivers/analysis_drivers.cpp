/*
 * Answers a call of NONDYN by printing a notice that the analysis is not available and returning a
 * negative status; the arrays and the analysis options have no effect on the result.
 */
#include "dynamic_module/drivers/analysis_drivers.h"

#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// IERR is already -1 when ERRRTN receives it.
void analysis_driver_pending(std::string_view name, int unit, int& IERR) {
  unit_write(unit, "");
  unit_write(unit, Line().X(1).A(name).A(" not available yet").str());
  IERR = -1;
  ERRRTN(name, 100, unit, IERR);
}

}  // namespace

void NONDYN(std::span<std::int32_t>, std::span<std::int32_t>, std::span<std::string>,
            std::span<std::int32_t>, std::span<std::int32_t>, std::span<std::string>,
            std::span<std::int32_t>, int, int, int, int, int unit, int& IERR) {
  IERR = 0;
  analysis_driver_pending("NONDYN", unit, IERR);
}

}  // namespace tendra
