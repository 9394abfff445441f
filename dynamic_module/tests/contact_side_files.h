// Test helper: the side files that murval writes for the cross-section
// program of a run with contact: the contact-force series <name>_contts.asc,
// a row a stored step of its time and the point's force, and the extremes
// file <name>_condyn.asc, a row a contact point of its largest and smallest
// resultant and their times.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {

// One row of the series file, and the row's text.
struct ContactSeriesRow {
  double t = 0.0;
  std::array<double, 3> f{};
  std::string line;
};

// The rows of the series file's text `text`; a row that does not read as a
// time and three forces fails the test.
inline std::vector<ContactSeriesRow> contact_series(const std::string& text) {
  std::vector<ContactSeriesRow> rows;
  for (const std::string& line : murval_lines_of(text)) {
    ContactSeriesRow r;
    r.line = line;
    EXPECT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf %lf", &r.t, &r.f[0], &r.f[1], &r.f[2]), 4)
        << line;
    rows.push_back(r);
  }
  return rows;
}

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
