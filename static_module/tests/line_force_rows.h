// Test helper: the rows of general line forces in losteg's print, one for
// each line system of the cable solver.
#pragma once

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace tendra::test {

// Columns 3 to 6 (FTOT, FX, FY, FZ) of the line-force rows of `lines`, one
// row per line system, in the order of the print.
inline std::vector<std::array<double, 4>> line_force_rows(const std::vector<std::string>& lines) {
  std::vector<std::array<double, 4>> rows;
  for (const std::string& l : lines) {
    if (l.find("LSYS") == std::string::npos || l.find("LINE") == std::string::npos) continue;
    std::istringstream in(l);
    std::string sys, line;
    std::array<double, 4> r{};
    in >> sys >> line >> r[0] >> r[1] >> r[2] >> r[3];
    if (in) rows.push_back(r);
  }
  return rows;
}

}  // namespace tendra::test
