// Test helper: a body work area of the coupled run with its numbered arrays
// placed one after the other, an integer and an aliasing real view, and the
// pointer table that locates them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/packed_text.h"
#include "coupling/body_model_coupling.h"

namespace tendra::test {

class BodyModelFixture {
 public:
  explicit BodyModelFixture(std::size_t words = 40000) : words_(words, 0), ptr_(900, 0) {}

  // Array n with `count` words behind the arrays placed before it.
  void place(int n, int count) {
    ptr_[static_cast<std::size_t>(n - 1)] = next_;
    next_ += count;
  }
  std::int32_t& word(int n, int w) {
    return words_[static_cast<std::size_t>(ptr_[static_cast<std::size_t>(n - 1)] + w - 2)];
  }
  float& real(int n, int w) {
    return reals()[static_cast<std::size_t>(ptr_[static_cast<std::size_t>(n - 1)] + w - 2)];
  }
  void text(int n, int w, std::string_view s, int nwords) {
    pack_text(s, std::span<std::int32_t>(&word(n, w), static_cast<std::size_t>(nwords)));
  }
  BodyModelArea area() { return {words_, reals(), {}, ptr_}; }

 private:
  std::span<float> reals() { return {reinterpret_cast<float*>(words_.data()), words_.size()}; }

  std::vector<std::int32_t> words_;
  std::vector<std::int32_t> ptr_;
  int next_ = 1;
};

}  // namespace tendra::test
