// The work array IWA: one block of 32-bit words that holds every numbered
// array of a run. Three views alias the same storage: integer word k,
// single-precision element k (overlays word k) and double-precision element k
// (overlays words 2k-1 and 2k), all counted from 1. The block is 8-byte
// aligned so that every double element is aligned. Routines take the work
// array (or an array cut from it) as std::span<std::int32_t>, element 0 being
// word 1; the views below give the float and double one-based views of such a
// span. Bounds are checked with assert only: the element getters are on the
// hot paths of the analysis.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/one_based.h"

namespace tendra {

// Database files hold little-endian words, written straight from the work
// array.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(float) == 4 && sizeof(double) == 8);

// Integer view: word k of `iwa` is view(k).
inline f1view<std::int32_t> int_view(std::span<std::int32_t> iwa) {
  return f1view<std::int32_t>(iwa);
}
inline f1view<const std::int32_t> int_view(std::span<const std::int32_t> iwa) {
  return f1view<const std::int32_t>(iwa);
}

// Single-precision view: element k overlays word k.
inline f1view<float> real_view(std::span<std::int32_t> iwa) {
  return f1view<float>(reinterpret_cast<float*>(iwa.data()),
                       static_cast<std::ptrdiff_t>(iwa.size()));
}
inline f1view<const float> real_view(std::span<const std::int32_t> iwa) {
  return f1view<const float>(reinterpret_cast<const float*>(iwa.data()),
                             static_cast<std::ptrdiff_t>(iwa.size()));
}

// Double-precision view: element k overlays words 2k-1 and 2k. The span must
// start on an 8-byte boundary (an odd word of the work array); an odd last
// word is not part of the view.
inline f1view<double> dble_view(std::span<std::int32_t> iwa) {
  assert(reinterpret_cast<std::uintptr_t>(iwa.data()) % 8 == 0);
  return f1view<double>(reinterpret_cast<double*>(iwa.data()),
                        static_cast<std::ptrdiff_t>(iwa.size() / 2));
}
inline f1view<const double> dble_view(std::span<const std::int32_t> iwa) {
  assert(reinterpret_cast<std::uintptr_t>(iwa.data()) % 8 == 0);
  return f1view<const double>(reinterpret_cast<const double*>(iwa.data()),
                              static_cast<std::ptrdiff_t>(iwa.size() / 2));
}

// The words under an array of floats or doubles, for the record transfers,
// which move words: element k of a double array is words 2k-1 and 2k.
template <class T>
requires(!std::is_const_v<T>) std::span<std::int32_t> as_words(std::span<T> a) {
  static_assert(sizeof(T) % sizeof(std::int32_t) == 0);
  return {reinterpret_cast<std::int32_t*>(a.data()), a.size_bytes() / sizeof(std::int32_t)};
}
template <class T>
std::span<const std::int32_t> as_words(std::span<const T> a) {
  static_assert(sizeof(T) % sizeof(std::int32_t) == 0);
  return {reinterpret_cast<const std::int32_t*>(a.data()), a.size_bytes() / sizeof(std::int32_t)};
}

// Moves n words from word `from` to word `to` of `iwa` (one-based); the two
// stretches may overlap. Nothing for n below 1.
inline void move_words(std::span<std::int32_t> iwa, std::int64_t from, std::int64_t to,
                       std::int64_t n) {
  if (n < 1) return;
  assert(from >= 1 && to >= 1);
  assert(from + n - 1 <= static_cast<std::int64_t>(iwa.size()));
  assert(to + n - 1 <= static_cast<std::int64_t>(iwa.size()));
  std::memmove(iwa.data() + (to - 1), iwa.data() + (from - 1),
               static_cast<std::size_t>(n) * sizeof(std::int32_t));
}

// Sets words `from` to `from` + n - 1 of `iwa` to zero; nothing for n below 1.
inline void clear_words(std::span<std::int32_t> iwa, std::int64_t from, std::int64_t n) {
  if (n < 1) return;
  assert(from >= 1 && from + n - 1 <= static_cast<std::int64_t>(iwa.size()));
  std::memset(iwa.data() + (from - 1), 0, static_cast<std::size_t>(n) * sizeof(std::int32_t));
}

// The setting that sizes the running program's work array: an environment
// variable, the words per unit of its value and the unit's name. A
// program's main sets it, so that a run which outgrows the array can say
// what to set; none is set by default (reset_work_array_setting, tests).
void set_work_array_setting(std::string_view variable, std::int64_t words_per_unit,
                            std::string_view unit);
void reset_work_array_setting();

// "Set <variable> (<unit>) to at least <value>", the least value that gives
// a work array of `words` words; empty when no setting is set.
std::string work_array_setting_text(std::int64_t words);

// Owner of the work array of one run: NWIWA words, zero-initialised,
// allocated once by the program's main and handed to the module routine as
// words().
class WorkArray {
 public:
  explicit WorkArray(int nwiwa);
  WorkArray(const WorkArray&) = delete;
  WorkArray& operator=(const WorkArray&) = delete;
  WorkArray(WorkArray&&) noexcept = default;
  WorkArray& operator=(WorkArray&&) noexcept = default;

  int size() const { return n_; }
  std::span<std::int32_t> words() { return {data_.get(), static_cast<std::size_t>(n_)}; }
  std::span<const std::int32_t> words() const {
    return {data_.get(), static_cast<std::size_t>(n_)};
  }

  // Integer word k, single-precision element k, double-precision element k.
  std::int32_t& word(int k) { return int_view(words())(k); }
  std::int32_t word(int k) const { return int_view(words())(k); }
  float& real(int k) { return real_view(words())(k); }
  float real(int k) const { return real_view(words())(k); }
  double& dble(int k) { return dble_view(words())(k); }
  double dble(int k) const { return dble_view(words())(k); }

 private:
  std::unique_ptr<std::int32_t[]> data_;
  int n_ = 0;
};

}  // namespace tendra
