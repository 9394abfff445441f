#include "coupling/hla_exchange.h"

#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

void refuse_hla_exchange(std::string_view name, int unit, int& IERR) {
  unit_write(unit, "");
  unit_write(unit, Line().X(1).A(name).A(" not available yet").str());
  IERR = -1;
  ERRRTN(name, 100, unit, IERR);
}

}  // namespace

void HLAGET(std::span<std::int32_t>, double, int unit, int& IERR) {
  refuse_hla_exchange("HLAGET", unit, IERR);
}

void HLAPUT(std::span<std::int32_t>, double, int unit, int& IERR) {
  refuse_hla_exchange("HLAPUT", unit, IERR);
}

}  // namespace tendra
