/*
 * Answers the time loop's calls to INISLG, TENUPD and SLGEFF without computing anything. A call
 * that asks for real work is reported by name and ends with a failure status, while TENUPD and
 * SLGEFF return 0 when their arguments ask for none.
 */
#include "dynamic_module/drivers/time_loop_services.h"

#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

void time_loop_service_pending(std::string_view name, int unit, int& IERR) {
  unit_write(unit, "");
  unit_write(unit, Line().X(1).A(name).A(" not available yet").str());
  IERR = -1;
  ERRRTN(name, 100, unit, IERR);
}

}  // namespace

void INISLG(std::span<std::int32_t>, std::span<const std::int32_t>, std::span<const std::int32_t>,
            int unit, int& IERR) {
  time_loop_service_pending("INISLG", unit, IERR);
}

void TENUPD(int MODE, std::span<const std::int32_t>, std::span<const std::int32_t>, int NTENS,
            std::span<std::int32_t>, std::span<double>, std::span<double>, std::span<double>,
            std::span<double>, std::span<double>, std::span<const std::int32_t>,
            std::span<const std::int32_t>, std::span<double>, std::span<const double>,
            std::span<double>, std::span<double>, std::span<double>, std::span<double>,
            std::span<double>, std::span<const std::int32_t>, int, int, int unit, int& IERR) {
  IERR = 0;
  // With no tension entries or a mode outside 0 to 4 the call succeeds and leaves the arrays
  // untouched.
  if (NTENS > 0 && MODE >= 0 && MODE <= 4) time_loop_service_pending("TENUPD", unit, IERR);
}

void SLGEFF(std::span<const std::int32_t> ISTCTL, std::span<const std::int32_t>,
            std::span<const std::int32_t>, std::span<double>, std::span<double>, double, double,
            int, int unit, int& IERR) {
  IERR = 0;
  // Zero-based indices: words 27 and 11 of ISTCTL must both be set, so the array needs at least 27
  // words.
  if (ISTCTL[26] != 0 && ISTCTL[10] >= 1) time_loop_service_pending("SLGEFF", unit, IERR);
}

}  // namespace tendra
