// Spans over numbered arrays of the work array for the static analysis: the
// array's position (units of its element size) and its element count come
// from the array database; an array without storage gives an empty span and
// a failed status.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/fortran_format.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra {

// Whole array N in the integer, single- or double-precision view. `ok`
// turns false (and stays false) when N has no storage.
class NumberedViews {
 public:
  explicit NumberedViews(std::span<std::int32_t> iwa) : iwa_(iwa) {}

  bool ok() const { return ok_; }
  int failed_array() const { return failed_; }

  std::span<std::int32_t> ints(int N) {
    const int p = position(N);
    if (p < 1) return {};
    return iwa_.subspan(static_cast<std::size_t>(p - 1), count(N));
  }
  std::span<float> reals(int N) {
    const int p = position(N);
    if (p < 1) return {};
    return {real_view(iwa_).at(p), count(N)};
  }
  std::span<double> doubles(int N) {
    const int p = position(N);
    if (p < 1) return {};
    return {dble_view(iwa_).at(p), count(N)};
  }

  // Array N of a model that may lack it: an empty span, and no failure,
  // when N has no storage.
  std::span<std::int32_t> optional_ints(int N) const {
    return DMSINF(iwa_, N, 3) > 0 ? NumberedViews(iwa_).ints(N) : std::span<std::int32_t>();
  }
  std::span<float> optional_reals(int N) const {
    return DMSINF(iwa_, N, 3) > 0 ? NumberedViews(iwa_).reals(N) : std::span<float>();
  }
  std::span<double> optional_doubles(int N) const {
    return DMSINF(iwa_, N, 3) > 0 ? NumberedViews(iwa_).doubles(N) : std::span<double>();
  }

 private:
  int position(int N) {
    int pos = 0, ierr = 0;
    DMSADR(iwa_, N, pos, 0, ierr);
    if (ierr != 0 || pos < 1) {
      if (ok_) failed_ = N;
      ok_ = false;
      return 0;
    }
    return pos;
  }
  std::size_t count(int N) const {
    const int n = DMSINF(iwa_, N, 1);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }

  std::span<std::int32_t> iwa_;
  bool ok_ = true;
  int failed_ = 0;
};

// The refusal of a missing array in the static analysis: " *** NONSTA: ",
// `what` and the array number N (I5), then " is not in core", on LUNPRI.
inline void report_array_not_in_core(int LUNPRI, int N, std::string_view what = "array") {
  unit_write(LUNPRI, Line().A(" *** NONSTA: ").A(what).I(N, 5).A(" is not in core").str());
}

}  // namespace tendra
