// What the system-data print routines share: one-based reads of the arrays
// they print and indented print lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra::print_helpers {

template <class T>
T at(std::span<const T> a, std::int64_t k) {
  return a[static_cast<std::size_t>(k - 1)];
}

inline void put(int unit, const Line& ln) { unit_write(unit, ln.str()); }
inline void put(int unit, std::string_view text) { unit_write(unit, text); }
inline void blank(int unit, int n = 1) { unit_write_empty(unit, n); }
inline Line ind(int n) {
  Line ln;
  ln.X(n);
  return ln;
}
// A heading indented n and underlined with "-" of its length.
inline void underlined(int unit, int n, std::string_view text) {
  put(unit, ind(n).A(text));
  put(unit, ind(n).A(std::string(text.size(), '-')));
}

}  // namespace tendra::print_helpers
