// A component store of the force summations for body 1, holding the
// identifiers a test names under each code.
#pragma once

#include <cstdint>
#include <vector>

#include "bodies/forces/component_store.h"

namespace tendra::test {

struct TestComponentStore {
  // CODES codes of ROWS rows each; new items start at FILL, and an
  // identifier the store does not hold reads as MISSING.
  TestComponentStore(int codes, int rows, float fill, float missing)
      : ncodes(codes),
        nrows(rows),
        fill_value(fill),
        missing_value(missing),
        directory(static_cast<std::size_t>(2 * codes * 2), 0) {}

  void add(int code, const std::vector<int>& list) {
    directory[static_cast<std::size_t>(2 * (code - 1))] = static_cast<std::int32_t>(list.size());
    directory[static_cast<std::size_t>(2 * (code - 1) + 1)] =
        static_cast<std::int32_t>(ids.size() + 1);
    ids.insert(ids.end(), list.begin(), list.end());
    values.resize(ids.size() * static_cast<std::size_t>(nrows), fill_value);
  }

  // The value of identifier ID of CODE at row ROW.
  float& value(int code, int id, int row) {
    const int first = directory[static_cast<std::size_t>(2 * (code - 1) + 1)];
    const int n = directory[static_cast<std::size_t>(2 * (code - 1))];
    for (int r = 0; r < n; ++r) {
      if (ids[static_cast<std::size_t>(first - 1 + r)] == id)
        return values[static_cast<std::size_t>((first - 1 + r) * nrows + row - 1)];
    }
    missing = missing_value;
    return missing;
  }

  ComponentStore view() { return {directory, ids, ncodes, nrows, values}; }

  int ncodes, nrows;
  float fill_value, missing_value, missing = 0.0F;
  std::vector<std::int32_t> directory;
  std::vector<std::int32_t> ids;
  std::vector<float> values;
};

}  // namespace tendra::test
