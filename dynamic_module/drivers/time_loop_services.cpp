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

void INITDL(std::span<std::int32_t>, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::span<const float>, double, std::span<std::int32_t>, int, int, int unit,
            int& IERR) {
  time_loop_service_pending("INITDL", unit, IERR);
}

}  // namespace tendra
