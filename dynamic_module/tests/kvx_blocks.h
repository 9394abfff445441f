// Test helper: the matrix blocks of a key-results file read back, with the
// row keyword of every value row checked and the values split at blanks, so
// that rows of any field widths can be read.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tendra::test {

struct KvxBlock {
  std::string matrix, title, subtitle, xlabel, ylabel, legends;
  std::vector<std::string> row_lines;
  std::vector<std::vector<double>> rows;
};

inline std::vector<KvxBlock> read_kvx_blocks(const std::vector<std::string>& lines) {
  std::vector<KvxBlock> blocks;
  for (const std::string& l : lines) {
    const std::string key = l.substr(0, 10), rest = l.size() > 10 ? l.substr(10) : "";
    if (key == "MATRIX    ") {
      blocks.push_back({});
      blocks.back().matrix = rest;
    } else if (blocks.empty()) {
      ADD_FAILURE() << "line before the first block: " << l;
    } else if (key == "TITLE     ") {
      blocks.back().title = rest;
    } else if (key == "SUBTITLE  ") {
      blocks.back().subtitle = rest;
    } else if (key == "XLABEL    ") {
      blocks.back().xlabel = rest;
    } else if (key == "YLABEL    ") {
      blocks.back().ylabel = rest;
    } else if (key == "LEGENDS   ") {
      blocks.back().legends = rest;
    } else if (key == "VALUES    " || key == "          ") {
      EXPECT_EQ(key == "VALUES    ", blocks.back().rows.empty()) << l;
      std::istringstream in(rest);
      std::vector<double> v;
      for (std::string item; in >> item;) v.push_back(std::stod(item));
      blocks.back().rows.push_back(v);
      blocks.back().row_lines.push_back(l);
    } else {
      ADD_FAILURE() << "unknown line: " << l;
    }
  }
  return blocks;
}

}  // namespace tendra::test
