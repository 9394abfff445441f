/*
 * Formats a fixed set of five named reals and writes them to UNIT in the caller's order.
 */
#include "static_module/output/body_print_services.h"

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

void DBGREA(std::span<const NamedReal, 5> VALUES, int UNIT, int& /*IERR*/) {
  for (const NamedReal& v : VALUES) {
    unit_write(UNIT, Line().X(7).A(v.name, 6).A(" : ").PE(v.value, 12, 5).str());
  }
}

}  // namespace tendra
