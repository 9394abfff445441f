#include "database/work_array.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace tendra {

// The global allocation functions align to this, so the first word of the
// block is 8-byte aligned and every double element with it.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignof(double));

namespace {

struct WorkArraySetting {
  std::string variable, unit;
  std::int64_t words_per_unit = 0;
};

WorkArraySetting& work_array_setting() {
  static WorkArraySetting s;
  return s;
}

}  // namespace

void set_work_array_setting(std::string_view variable, std::int64_t words_per_unit,
                            std::string_view unit) {
  work_array_setting() = {std::string(variable), std::string(unit), words_per_unit};
}

void reset_work_array_setting() { work_array_setting() = WorkArraySetting{}; }

std::string work_array_setting_text(std::int64_t words) {
  const WorkArraySetting& s = work_array_setting();
  if (s.variable.empty() || s.words_per_unit < 1) return {};
  const std::int64_t value = (std::max<std::int64_t>(words, 0) + s.words_per_unit - 1) /
                             s.words_per_unit;
  return "Set " + s.variable + " (" + s.unit + ") to at least " + std::to_string(value);
}

WorkArray::WorkArray(int nwiwa) : n_(nwiwa > 0 ? nwiwa : 0) {
  // make_unique value-initialises: the block starts as zeros.
  data_ = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(n_ > 0 ? n_ : 1));
  assert(reinterpret_cast<std::uintptr_t>(data_.get()) % alignof(double) == 0);
}

}  // namespace tendra
