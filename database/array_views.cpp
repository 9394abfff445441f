/*
 * Turns array numbers into typed spans over the shared work array, asking the database for the
 * position at each call. The plain views go through place(), which yields an empty span for an
 * array without storage. The required ones pass located() first, which also records a failure for
 * ok() and failed_array(). A span holds only until arrays are next moved or released, so take it
 * again after such a step.
 */
#include "database/array_views.h"

#include <algorithm>

#include "base/fortran_format.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra {

bool ArrayViews::fetch(std::initializer_list<int> numbers, int label) const {
  int ierr = 0;
  for (const int n : numbers) {
    int pos = 0;
    DMSADR(iwa_, n, pos, label, ierr);
    if (ierr != 0) return false;
  }
  return true;
}

std::span<std::int32_t> ArrayViews::ints(int n) const {
  const auto [word, len] = place(n, 1);
  return word > 0 ? iwa_.subspan(static_cast<std::size_t>(word - 1), len)
                  : std::span<std::int32_t>{};
}

std::span<float> ArrayViews::reals(int n) const {
  const auto [word, len] = place(n, 1);
  return word > 0 ? std::span<float>(real_view(iwa_).at(word), len) : std::span<float>{};
}

std::span<double> ArrayViews::dbls(int n) const {
  const auto [word, len] = place(n, 2);
  return word > 0 ? std::span<double>(dble_view(iwa_).at((word + 1) / 2), len)
                  : std::span<double>{};
}

int ArrayViews::values(int n, int words_per_value) const {
  return DMSINF(iwa_, n, 1) * DMSINF(iwa_, n, 2) / words_per_value;
}

bool ArrayViews::unreachable(int n) const {
  if (DMSINF(iwa_, n, 1) <= 0 || DMSINF(iwa_, n, 3) <= 0) return false;
  int pos = 0;
  int ierr = 0;
  DMSADR(iwa_, n, pos, 0, ierr);
  return ierr != 0;
}

std::span<std::int32_t> ArrayViews::required_ints(int n) {
  return located(n) ? ints(n) : std::span<std::int32_t>{};
}

std::span<float> ArrayViews::required_reals(int n) {
  return located(n) ? reals(n) : std::span<float>{};
}

std::span<double> ArrayViews::required_dbls(int n) {
  return located(n) ? dbls(n) : std::span<double>{};
}

bool ArrayViews::located(int n) {
  int pos = 0;
  int ierr = 0;
  DMSADR(iwa_, n, pos, 0, ierr);
  if (ierr == 0 && pos >= 1) return true;
  // Only the first failure sets the number, and nothing here sets ok_ back to true, so a phase can
  // take several views and test ok() once.
  if (ok_) failed_ = n;
  ok_ = false;
  return false;
}

std::pair<int, std::size_t> ArrayViews::place(int n, int words_per_value) const {
  // An array without storage is turned away before DMSADR is called, because DMSADR would report
  // it as an error and here it is a normal empty view.
  if (n > DMSHDR(iwa_, 1) || DMSINF(iwa_, n, 3) <= 0) return {0, 0};
  int pos = 0;
  int ierr = 0;
  DMSADR(iwa_, n, pos, 0, ierr);
  if (ierr != 0 || pos <= 0) return {0, 0};
  // With 2 words per element, position 5 starts at word (5 - 1) * 2 + 1 = 9, which dbls() turns
  // into double number (9 + 1) / 2 = 5.
  const int word = (pos - 1) * DMSINF(iwa_, n, 2) + 1;
  return {word, static_cast<std::size_t>(std::max(values(n, words_per_value), 0))};
}

void report_array_not_in_core(int unit, std::string_view routine, int N, std::string_view what) {
  unit_write(unit, Line().A(" *** ").A(routine).A(": ").A(what).I(N, 5).A(" is not in core").str());
}

}  // namespace tendra
