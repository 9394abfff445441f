/*
 * Finds where a load type or load group keeps its data in the integer control block. Reads go
 * through word(), which gives 0 for a position outside the block.
 */
#include "static_module/analysis/load_group_records.h"

namespace tendra {

namespace {

int word(std::span<const std::int32_t> c, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= c.size() ? c[static_cast<std::size_t>(k - 1)]
                                                            : 0;
}

}  // namespace

int load_type_group(std::span<const std::int32_t> control, int t) {
  const int g = word(control, word(control, 4) + t - 1);
  return g > 0 ? g : 0;
}

void set_load_type_group(std::span<std::int32_t> control, int t, int g) {
  const int k = word(control, 4) + t - 1;
  if (k >= 1 && static_cast<std::size_t>(k) <= control.size()) {
    control[static_cast<std::size_t>(k - 1)] = g;
  }
}

int load_group_boundary_flag(std::span<const std::int32_t> control, int g) {
  return word(control, word(control, 5) + g - 1);
}

LoadEntry load_group_entry(std::span<const std::int32_t> control, int g, int code) {
  LoadEntry e;
  if (g < 1 || g > word(control, 3)) return e;
  const int start = word(control, 4 + 2 * g);
  const int length = word(control, 5 + 2 * g);
  int k = start + 2;
  const int end = start + length;
  int values = 0;
  // With start 20 and length 7, an entry of 3 values at word 22 moves k to 27 and ends the scan.
  while (k + 1 < end) {
    const int c = word(control, k), n = word(control, k + 1);
    if (c == code) {
      e.found = true;
      e.count = n;
      e.first_value = k + 2;
      e.value_index = values;
      return e;
    }
    // A negative count adds nothing, so k still grows by 2 and the loop ends.
    values += n > 0 ? n : 0;
    k += 2 + (n > 0 ? n : 0);
  }
  return e;
}

}  // namespace tendra
