// Test helper: a VIV result file in the layout the VIV module writes, on a
// unit already connected: the identifier record, keys 1 to 10 (stand-ins for
// the model arrays), the control record (key 11), the response frequencies
// and their values (keys 12, 13), then the five per-frequency blocks (mode
// shapes, load vectors, response vectors, damping matrices, added-mass
// coefficients) and the file-pointer table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"

namespace tendra::test {

struct VivResultContent {
  std::vector<std::int32_t> vivctl = std::vector<std::int32_t>(20, 0);  // key 11
  std::vector<float> freq, values;                                      // keys 12, 13
  // Per response frequency, in the order of the blocks on the file.
  std::vector<std::vector<double>> modes, loads, responses, damping, added_mass;
};

// Writes `c` on `unit`; word 17 of the control record is set to the number
// of frequencies.
inline void write_viv_result_file(int unit, VivResultContent c, int print) {
  std::vector<std::int32_t> key(10, 0), mfp(400000, 0);
  key[1] = 200000;
  key[4] = 10;
  key[9] = unit;
  const std::vector<std::string> ids{"RISER ", "ENVIR ", "      ", "STATIC", "      ",
                                     "      ", "      ", "      ", "      ", "      "};
  int ierr = 0;
  PUTKAR(unit, key, ids, mfp, 2, ierr);
  ASSERT_EQ(ierr, 0);
  const auto ints = [&](int k, const std::vector<std::int32_t>& v) {
    PUTIAR(key, mfp, v, k, static_cast<int>(v.size()), print, ierr);
    ASSERT_EQ(ierr, 0) << k;
  };
  const auto reals = [&](int k, const std::vector<float>& v) {
    PUTRAR(key, mfp, v, k, static_cast<int>(v.size()), 1, print, ierr);
    ASSERT_EQ(ierr, 0) << k;
  };
  const auto dbles = [&](int k, const std::vector<double>& v) {
    PUTDAR(key, mfp, v, k, static_cast<int>(v.size()), 2, print, ierr);
    ASSERT_EQ(ierr, 0) << k;
  };
  for (int k = 1; k <= 9; ++k) ints(k, {k});
  reals(10, {1.0f});
  const int nf = static_cast<int>(c.freq.size());
  c.vivctl.resize(20, 0);
  c.vivctl[16] = nf;
  ints(11, c.vivctl);
  reals(12, c.freq);
  reals(13, c.values);
  int k = 14;
  for (const auto* block : {&c.modes, &c.loads, &c.responses, &c.damping, &c.added_mass}) {
    for (int f = 0; f < nf; ++f) dbles(k++, (*block)[static_cast<std::size_t>(f)]);
  }
  PUTKAR(unit, key, ids, mfp, 3, ierr);
  ASSERT_EQ(ierr, 0);
}

// Writes `c` as the VIV result file at `path`, on a unit of its own.
inline void write_viv_result_file(const std::string& path, const VivResultContent& c) {
  constexpr int kUnit = 68, kPrint = 79;
  UnitCapture quiet(kPrint);
  UnitOpen how;
  how.status = kOpenUnknown;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  unit_close(kUnit);
  ASSERT_EQ(unit_open(kUnit, path, how), 0);
  write_viv_result_file(kUnit, c, kPrint);
  unit_close(kUnit);
}

}  // namespace tendra::test
