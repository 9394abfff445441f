// One-based views over contiguous storage, so that index-heavy formulas read
// as they are written: a(i) and a(i, j) with a leading dimension, column-major.
#pragma once

#include <cassert>
#include <cstddef>
#include <span>

namespace tendra {

template <class T>
class f1view {
 public:
  f1view() = default;
  f1view(T* data, std::ptrdiff_t size, std::ptrdiff_t ld = 1) : p_(data), n_(size), ld_(ld) {}
  f1view(std::span<T> s, std::ptrdiff_t ld = 1)
      : p_(s.data()), n_(static_cast<std::ptrdiff_t>(s.size())), ld_(ld) {}

  T& operator()(std::ptrdiff_t i) const {
    assert(i >= 1 && i <= n_);
    return p_[i - 1];
  }
  T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) const {
    const std::ptrdiff_t k = (j - 1) * ld_ + (i - 1);
    assert(i >= 1 && k >= 0 && k < n_);
    return p_[k];
  }
  T* data() const { return p_; }
  std::ptrdiff_t size() const { return n_; }
  std::ptrdiff_t ld() const { return ld_; }
  // Pointer to element i, for handing a tail of the array to another routine.
  T* at(std::ptrdiff_t i) const { return p_ + (i - 1); }

 private:
  T* p_ = nullptr;
  std::ptrdiff_t n_ = 0;
  std::ptrdiff_t ld_ = 1;
};

}  // namespace tendra
