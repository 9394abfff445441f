// The body-system work array (array 331 of the module) seen through its
// array start table: body array n starts at word IPDMS(n) and holds the
// elements that its control data give. Positions and counts come from the
// body files, so every lookup checks that the words lie in the work array
// and gives an empty span when they do not.
#pragma once

#include <cstdint>
#include <span>

#include "database/numbered_arrays.h"

namespace tendra {

// Words first .. first + n - 1 (from 1) of `a`; empty when they do not lie
// in it.
template <class T>
std::span<T> body_system_words(std::span<T> a, long long first, long long n) {
  if (first < 1 || n < 0 || first + n - 1 > static_cast<long long>(a.size())) return {};
  return a.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(n));
}

struct BodySystemView {
  std::span<std::int32_t> iwa;
  std::span<std::int32_t> ipdms;

  // All words of body array n; empty when it has no storage.
  std::span<std::int32_t> ints(int n) const {
    if (n < 1 || n > static_cast<int>(ipdms.size())) return {};
    const long long first = ipdms[static_cast<std::size_t>(n - 1)];
    const long long count = DMSINF(iwa, n, 1);
    const long long words = DMSINF(iwa, n, 2);
    if (count < 1 || words < 1) return {};
    return body_system_words(iwa, first, count * words);
  }
  std::span<float> reals(int n) const {
    const std::span<std::int32_t> w = ints(n);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  // Word w (from 1) of body array n; 0 when it lies outside the array.
  std::int32_t word(int n, long long w) const {
    const std::span<std::int32_t> a = ints(n);
    return w >= 1 && w <= static_cast<long long>(a.size()) ? a[static_cast<std::size_t>(w - 1)] : 0;
  }
  float real(int n, long long w) const {
    const std::span<float> a = reals(n);
    return w >= 1 && w <= static_cast<long long>(a.size()) ? a[static_cast<std::size_t>(w - 1)]
                                                           : 0.0F;
  }
};

// Words of an IKBDY body record before its list of external-force entries
// (each entry the first word of a KXFO record): NFIXBD + 2 (MAXELM + MAXTHR
// + MAXSPF) + MAXCPL + MAXJNT, control words 25, 45, 74, 50, 58 and 62.
inline long long body_external_force_offset(std::span<const std::int32_t> KCTRL) {
  const auto c = [&](int k) -> long long {
    return k <= static_cast<int>(KCTRL.size()) ? KCTRL[static_cast<std::size_t>(k - 1)] : 0;
  };
  return c(25) + 2 * (c(45) + c(74) + c(50)) + c(58) + c(62);
}

}  // namespace tendra
