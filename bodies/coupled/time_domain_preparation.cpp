#include "bodies/coupled/time_domain_preparation.h"

#include "base/units.h"

namespace tendra {

void INTPRP(std::span<std::int32_t>, f1view<float>, std::span<const std::int32_t>,
            std::span<const std::int32_t, 10>, int, int LPRINT, int& IERR) {
  unit_write(LPRINT, " INTPRP not available yet");
  IERR = -1;
}

}  // namespace tendra
