// Test helper: a static results file that losteg wrote, read in this
// process, and the state of its last load step (step s's arrays 3 s + 12,
// 3 s + 13 and 3 s + 14: total displacements, node coordinates and element
// results).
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

// A static results file that losteg wrote, open for reading in this
// process: its node count and stored load steps from the control record,
// and any of its arrays read whole. A failed open or read fails the test.
class StaticResultsFile {
 public:
  explicit StaticResultsFile(const std::string& path) : print_(kPrint), unit_(INSPAR(22)) {
    unit_close(unit_);
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    EXPECT_EQ(unit_open(unit_, path, how), 0);
    std::array<std::int32_t, 10> key{};
    std::vector<std::string> ids(20);
    int ierr = 0;
    GETKAR(unit_, key, ids, {}, 1, ierr);
    EXPECT_EQ(ierr, 0);
    mpfsta_.assign(static_cast<std::size_t>(2 * std::max(key[1], 1)), 0);
    GETKAR(unit_, key, ids, mpfsta_, 4, ierr);
    EXPECT_EQ(ierr, 0);
    std::vector<std::int32_t> control(64, 0);
    GETIAR(unit_, mpfsta_, control, 1, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    nodes_ = std::max(control[3], 0);
    steps_ = control[9];
  }
  ~StaticResultsFile() { unit_close(unit_); }
  StaticResultsFile(const StaticResultsFile&) = delete;
  StaticResultsFile& operator=(const StaticResultsFile&) = delete;

  std::size_t nodes() const { return static_cast<std::size_t>(nodes_); }
  int steps() const { return steps_; }
  // The first `values` doubles of array `n` (step s's total displacements
  // are array 3 s + 12, its node coordinates 3 s + 13, its element results
  // 3 s + 14).
  std::vector<double> doubles(int n, std::size_t values) {
    std::vector<double> v(values, 0.0);
    int ierr = 0;
    GETDAR(unit_, mpfsta_, v, n, 2, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << "array " << n;
    return v;
  }

 private:
  static constexpr int kPrint = 89;
  UnitCapture print_;
  int unit_;
  std::vector<std::int32_t> mpfsta_;
  int nodes_ = 0, steps_ = 0;
};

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
  StaticResultsFile file(path);
  const int steps = file.steps();
  FinalStaticState f;
  f.coordinates = file.doubles(3 * steps + 13, 3 * file.nodes());
  if (values > 0) f.results = file.doubles(3 * steps + 14, static_cast<std::size_t>(values));
  if (displacements) f.displacements = file.doubles(3 * steps + 12, 12 * file.nodes());
  return f;
}

}  // namespace tendra::test
