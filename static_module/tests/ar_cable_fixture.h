// Test fixture: the generated system of an AR cable (ar_cable_layout.h) in a
// work array of its own, with the static results file and the dump file on
// scratch units.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/result_files.h"
#include "database/tests/dms_test_support.h"
#include "database/work_array.h"
#include "static_module/tests/ar_cable_layout.h"

namespace tendra::test {

// Holds one generated cable system together with the files an analysis of it writes to. The
// constructor lays out the arrays and then starts the results file. The accessors look an array up
// by number on each call and return a view into the work array, so writes through it change the
// system itself.
class ArCable {
 public:
  static constexpr int kNla = kArCableArrays;
  static constexpr int kNid = kArCableNid, kNrd = kArCableNrd, kNredat = kArCableNredat;
  static constexpr int kNres = kArCableNres;

  ArCable(const ArCableLayout& layout, int unit)
      : layout_(layout), wa_(6'000'000), ifnsta_(INSPAR(22), "ifnsta"), dump_(INSPAR(33), "dump") {
    // Bar elements in a row share their end nodes: the default 40 elements give 41 nodes.
    nnod_ = layout.elements + 1;
    // A nonzero return is the number of the first array that found no place, or -1 when the
    // database did not open.
    EXPECT_EQ(lay_out_ar_cable(iwa(), layout, unit, ilgctl, rlgctl), 0);

    // The static results file, started as the driver starts it.
    key[1] = 2000, key[4] = 10;
    mpfsta.assign(4000, 0);
    int ierr = 0;
    PUTKAR(INSPAR(22), key, names, mpfsta, 2, ierr);
    EXPECT_EQ(ierr, 0);
  }

  std::span<std::int32_t> iwa() { return wa_.words(); }
  int nodes() const { return nnod_; }

  // Array n must already be placed. Positions count from one, hence the p - 1.
  std::span<std::int32_t> ints(int n) {
    int p = 0, ierr = 0;
    DMSADR(iwa(), n, p, 0, ierr);
    return iwa().subspan(static_cast<std::size_t>(p - 1),
                         static_cast<std::size_t>(DMSINF(iwa(), n, 1)));
  }
  // Here p counts 8-byte elements, not words; array 39 with 41 nodes gives 123 values.
  std::span<double> doubles(int n) {
    int p = 0, ierr = 0;
    DMSADR(iwa(), n, p, 0, ierr);
    return {dble_view(iwa()).at(p), static_cast<std::size_t>(DMSINF(iwa(), n, 1))};
  }
  std::span<float> reals(int n) {
    int p = 0, ierr = 0;
    DMSADR(iwa(), n, p, 0, ierr);
    return {real_view(iwa()).at(p), static_cast<std::size_t>(DMSINF(iwa(), n, 1))};
  }

  std::vector<std::int32_t> ilgctl;
  std::vector<float> rlgctl;
  std::vector<std::int32_t> key = std::vector<std::int32_t>(10, 0);
  std::vector<std::int32_t> mpfsta;
  std::vector<std::string> names = std::vector<std::string>(10, "CABLE ");
  std::vector<std::int32_t> iadr = std::vector<std::int32_t>(399, 0);

 private:
  ArCableLayout layout_;
  WorkArray wa_;
  // Constructed before the constructor body runs, which writes to the first unit.
  DaFile ifnsta_, dump_;
  int nnod_ = 0;
};

}  // namespace tendra::test
