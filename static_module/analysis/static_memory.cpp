/*
 * Copies one material state array over the other once both are known to be in core and the target
 * is long enough.
 */
#include "static_module/analysis/static_memory.h"

#include <algorithm>

#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"

namespace tendra {

int copy_material_states(std::span<std::int32_t> IWA, int FROM, int TO, int UNIT) {
  ArrayViews v(IWA);
  const std::span<const double> from = v.required_dbls(FROM);
  const std::span<double> to = v.required_dbls(TO);
  // A longer target is accepted and keeps its tail; on failure nothing has been copied.
  const int absent = !v.ok() ? v.failed_array() : (to.size() < from.size() ? TO : 0);
  if (absent != 0) {
    unit_write(UNIT, Line().A(" *** NONSTA: material state array").I(absent, 5)
                         .A(" is missing or too short").str());
    return absent;
  }
  std::copy(from.begin(), from.end(), to.begin());
  return 0;
}

}  // namespace tendra
