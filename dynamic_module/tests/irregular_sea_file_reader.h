// Test helper: the irregular-sea file that murval writes, read back by the
// test process array by array.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"

namespace tendra::test {

// The arrays of the irregular-sea file at `path`, read by this process on
// murval's unit for it; its key carries more identification words than the
// dynamic result file's reader holds.
class IrregularSeaFileReader {
 public:
  explicit IrregularSeaFileReader(const std::string& path) : unit_(INSPAR(23)) {
    unit_close(unit_);
    UnitOpen how;
    how.status = kOpenReadOnly, how.direct = true, how.formatted = false;
    how.recl_words = kRecordWords;
    if (unit_open(unit_, path, how) == 0) GETKAR(unit_, key_, names_, table_, 0, status_);
  }
  ~IrregularSeaFileReader() { unit_close(unit_); }
  IrregularSeaFileReader(const IrregularSeaFileReader&) = delete;
  IrregularSeaFileReader& operator=(const IrregularSeaFileReader&) = delete;
  // Whether the file opened and its key and table were read.
  bool ok() const { return status_ == 0; }
  // Stored length of array `slot`, 0 when it is not on the file.
  int length(int slot) const {
    const std::size_t k = 2 * static_cast<std::size_t>(slot - 1);
    return table_[k] > 0 ? table_[k + 1] : 0;
  }
  // Array `slot` as integers, reals or doubles.
  std::vector<std::int32_t> ints(int slot) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(length(slot)));
    int st = 0;
    GETIAR(unit_, table_, v, slot, kPrint, st);
    EXPECT_EQ(st, 0) << slot;
    return v;
  }
  std::vector<float> reals(int slot) {
    std::vector<float> v(static_cast<std::size_t>(length(slot)));
    int st = 0;
    GETRAR(unit_, table_, v, slot, 1, kPrint, st);
    EXPECT_EQ(st, 0) << slot;
    return v;
  }
  std::vector<double> doubles(int slot) {
    std::vector<double> v(static_cast<std::size_t>(length(slot)));
    int st = 0;
    GETDAR(unit_, table_, v, slot, 2, kPrint, st);
    EXPECT_EQ(st, 0) << slot;
    return v;
  }

 private:
  static constexpr int kPrint = 77;
  UnitCapture print_{kPrint};
  const int unit_;
  std::array<std::int32_t, 10> key_{};
  std::vector<std::string> names_ = std::vector<std::string>(40);
  std::vector<std::int32_t> table_ = std::vector<std::int32_t>(400'000);
  int status_ = -1;
};

}  // namespace tendra::test
