// Test helper: the side files that murval writes for the cross-section
// program of a run with contact: the extremes file <name>_condyn.asc, a row
// a contact point of its largest and smallest resultant and their times.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {

// One row of the extremes file.
struct ContactExtremes {
  int point = 0;
  double largest = 0.0, largest_at = 0.0, smallest = 0.0, smallest_at = 0.0;
};

// The last row of the extremes file's text `text`; an empty file or a row
// that does not read as a point and four numbers fails the test.
inline ContactExtremes contact_last_extremes(const std::string& text) {
  ContactExtremes e;
  const std::vector<std::string> rows = murval_lines_of(text);
  EXPECT_FALSE(rows.empty());
  if (rows.empty()) return e;
  EXPECT_EQ(std::sscanf(rows.back().c_str(), "%d %lf %lf %lf %lf", &e.point, &e.largest,
                        &e.largest_at, &e.smallest, &e.smallest_at),
            5)
      << rows.back();
  return e;
}

}  // namespace tendra::test
