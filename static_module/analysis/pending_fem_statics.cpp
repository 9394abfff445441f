/*
 * Refuses a winch initialisation: the notice goes to the print unit, IERR becomes -1 and INI_WINCH
 * is put on the error stack.
 */
#include "static_module/analysis/pending_fem_statics.h"

#include <string>

#include "base/error_stack.h"
#include "base/units.h"

namespace tendra {

namespace {

void not_available(std::string_view routine, int unit, int& IERR) {
  unit_write(unit, "");
  unit_write(unit, "   " + std::string(routine) + " not available yet");
  // IERR is set before ERRRTN so that the entry carries the failure.
  IERR = -1;
  ERRRTN(routine, 7000, unit, IERR);
}

}  // namespace

void INI_WINCH(std::span<std::int32_t>, int, int, std::span<const std::int32_t>,
               std::span<const double>, std::span<std::int32_t>, std::span<double>,
               std::span<std::int32_t>, std::span<double>, std::span<const std::int32_t>,
               int LUNPRI, int& IERR) {
  not_available("INI_WINCH", LUNPRI, IERR);
}

}  // namespace tendra
