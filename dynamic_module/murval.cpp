#include "dynamic_module/murval.h"

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"

namespace tendra {

MurvalSizes murval_sizes(std::optional<std::string_view>, std::optional<std::string_view>,
                         std::optional<std::string_view>) {
  return {};
}

int murval_exit_code(int IERR, bool completed) {
  if (completed && IERR >= 0) return 0;
  if (IERR == 0) return 1;
  return IERR < -kMurvalLargestExit || IERR > kMurvalLargestExit ? kMurvalLargestExit
                                                                 : (IERR < 0 ? -IERR : IERR);
}

void MURVAL(std::span<std::int32_t>, int, std::string_view, std::span<std::int32_t>, int,
            std::string_view, int, std::span<std::int32_t>, int, std::string_view, int,
            bool& completed, int& IERR) {
  completed = false;
  unit_write(INSPAR(19), " MURVAL not available yet");
  IERR = -1;
}

}  // namespace tendra
