// Test helper: the state of the last load step on a static results file
// that losteg wrote, read in this process (step s's arrays 3 s + 12, 3 s + 13
// and 3 s + 14: total displacements, node coordinates and element results).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"

namespace tendra::test {

struct FinalStaticState {
  std::vector<double> coordinates;    // 3 a node
  std::vector<double> results;        // `values` read of the element results
  std::vector<double> displacements;  // 12 a node (translations, rotation matrix), if asked
};

// The last load step's coordinates and, with `values` above 0, that many
// values of its element results; its total displacements when
// `displacements` is set.
inline FinalStaticState final_static_state(const std::string& path, int values = 0,
                                           bool displacements = false) {
  constexpr int kPrint = 89;
  UnitCapture print(kPrint);
  const int lsta = INSPAR(22);
  unit_close(lsta);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  EXPECT_EQ(unit_open(lsta, path, how), 0);
  std::array<std::int32_t, 10> key{};
  std::vector<std::string> ids(20);
  int ierr = 0;
  GETKAR(lsta, key, ids, {}, 1, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::int32_t> mpfsta(static_cast<std::size_t>(2 * std::max(key[1], 1)), 0);
  GETKAR(lsta, key, ids, mpfsta, 4, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::int32_t> control(64, 0);
  GETIAR(lsta, mpfsta, control, 1, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const int nnod = control[3], steps = control[9];
  FinalStaticState f;
  f.coordinates.resize(3 * static_cast<std::size_t>(std::max(nnod, 0)));
  GETDAR(lsta, mpfsta, f.coordinates, 3 * steps + 13, 2, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  if (values > 0) {
    f.results.resize(static_cast<std::size_t>(values));
    GETDAR(lsta, mpfsta, f.results, 3 * steps + 14, 2, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
  }
  if (displacements) {
    f.displacements.resize(12 * static_cast<std::size_t>(std::max(nnod, 0)));
    GETDAR(lsta, mpfsta, f.displacements, 3 * steps + 12, 2, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
  }
  unit_close(lsta);
  return f;
}

}  // namespace tendra::test
