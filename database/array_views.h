// Numbered arrays of the work array seen as typed spans, looked up through
// the array database at each use: every phase of a program may define,
// release or move arrays, so no position is kept between uses.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

namespace tendra {

class ArrayViews {
 public:
  explicit ArrayViews(std::span<std::int32_t> iwa) : iwa_(iwa) {}

  // The address fetch of a phase: true when every listed array has its
  // position; the first failure is reported by DMSADR under `label`.
  bool fetch(std::initializer_list<int> numbers, int label) const;

  // Array n as integers (all its words), single or double precision
  // values; empty when it has no storage or cannot be located.
  std::span<std::int32_t> ints(int n) const;
  std::span<float> reals(int n) const;
  std::span<double> dbls(int n) const;

  // Words of array n in values of words_per_value words.
  int values(int n, int words_per_value) const;

  // True when array n has storage and elements but its position cannot be
  // found: a damaged array table rather than an array left out.
  bool unreachable(int n) const;

  // Array n that a step cannot do without: as ints, reals and dbls, but an
  // array without a position is reported by DMSADR on the database's print
  // unit and the views are failed from then on; failed_array() is the first
  // array that failed.
  std::span<std::int32_t> required_ints(int n);
  std::span<float> required_reals(int n);
  std::span<double> required_dbls(int n);
  bool ok() const { return ok_; }
  int failed_array() const { return failed_; }

 private:
  // First word of array n and its length in values; positions count in
  // elements of the array's own size, which may hold several values.
  std::pair<int, std::size_t> place(int n, int words_per_value) const;
  // False, and the views failed, when array n has no position.
  bool located(int n);

  std::span<std::int32_t> iwa_;
  bool ok_ = true;
  int failed_ = 0;
};

// The refusal of a step whose array N is missing, on `unit`:
// " *** ", the routine, ": ", `what`, N (I5), " is not in core".
void report_array_not_in_core(int unit, std::string_view routine, int N,
                              std::string_view what = "array");

}  // namespace tendra
