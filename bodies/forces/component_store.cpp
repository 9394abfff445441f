/*
 * Passes VALUES to GATHRV under consecutive ids, so FIRST_ID = 5 with three values uses 5, 6 and
 * 7; one call covers at most 16 values, the length of the id list.
 */
#include "bodies/forces/component_store.h"

#include <array>
#include <numeric>

#include "base/array_utils.h"

namespace tendra {

void store_values(int MODE, const ComponentStore& store, int CODE, int OWNER, int ROW,
                  int FIRST_ID, std::span<float> VALUES, int LPRINT, int& IERR) {
  std::array<std::int32_t, 16> list{};
  const int n = static_cast<int>(std::min(VALUES.size(), list.size()));
  std::iota(list.begin(), list.begin() + n, FIRST_ID);
  GATHRV(MODE, VALUES, n, list, CODE, OWNER, ROW, store.nsto, store.directory, store.ids,
         store.ncodes, store.values, LPRINT, IERR);
}

}  // namespace tendra
