// Test helper: the model database written by kavrin, read back as a reading
// module reads it: the control data restored from record 1, then arrays
// fetched by number.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"

namespace tendra::test {

class ModelDatabase {
 public:
  static constexpr int kUnit = 10;

  explicit ModelDatabase(const std::string& path) : wa_(1'000'000) {
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    open_status_ = unit_open(kUnit, path, how);
    restore_status_ = 0;
    if (open_status_ == 0) DMSRST(wa_.words(), wa_.size(), kUnit, 1, 0, 1, restore_status_);
  }
  ~ModelDatabase() { unit_close(kUnit); }
  ModelDatabase(const ModelDatabase&) = delete;
  ModelDatabase& operator=(const ModelDatabase&) = delete;

  bool ok() const { return open_status_ == 0 && restore_status_ == 0; }
  std::span<std::int32_t> mcm() { return wa_.words(); }

  // Elements of array n (fetched on first use); empty when it has none.
  std::vector<std::int32_t> ints(int n) {
    const int p = place(n);
    std::vector<std::int32_t> v;
    for (int i = 0; p > 0 && i < DMSINF(wa_.words(), n, 1); ++i) v.push_back(wa_.word(p + i));
    return v;
  }
  std::vector<float> reals(int n) {
    const int p = place(n);
    std::vector<float> v;
    for (int i = 0; p > 0 && i < DMSINF(wa_.words(), n, 1); ++i) v.push_back(wa_.real(p + i));
    return v;
  }

 private:
  int place(int n) {
    if (DMSINF(wa_.words(), n, 1) < 1) return 0;
    int ierr = 0;
    if (DMSINF(wa_.words(), n, 3) < 1) DMSFET(wa_.words(), n, 0, 0, 0, 0, 1, ierr);
    EXPECT_EQ(ierr, 0) << "array " << n;
    return ierr == 0 ? DMSINF(wa_.words(), n, 3) : 0;
  }

  WorkArray wa_;
  int open_status_ = -1;
  int restore_status_ = -1;
};

}  // namespace tendra::test
