#include "bodies/floating_sections.h"

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

void CROSGEN(float, std::span<const float>, std::span<const float>, int, std::span<float>, int,
             std::span<float>, std::span<float>, std::span<float>, std::span<float>,
             std::span<float>, std::span<float>, std::span<float>, std::span<float>, float, float,
             float, int unit, int& IERR) {
  unit_write(unit, "");
  unit_write(unit, Line().X(1).A("CROSGEN not available yet").str());
  IERR = -1;
  ERRRTN("CROSGEN", 100, unit, IERR);
}

}  // namespace tendra
