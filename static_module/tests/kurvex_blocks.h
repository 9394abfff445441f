// Test helper: the blocks of a key-results file (Kurvex format) read back,
// with the layout of their value rows checked on the way.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tendra::test {

// A Kurvex block read back from the key-results file.
struct Block {
  std::string matrix, title, subtitle, xlabel, ylabel, legends;
  std::vector<std::vector<double>> rows;
};

// Every block of the file; a row is the A10 label and E14.6, 1X fields.
inline std::vector<Block> parse_kurvex(const std::vector<std::string>& lines) {
  std::vector<Block> blocks;
  for (const std::string& l : lines) {
    const std::string key = l.substr(0, 10), rest = l.size() > 10 ? l.substr(10) : "";
    if (key == "MATRIX    ") {
      blocks.push_back({});
      blocks.back().matrix = rest;
    } else if (blocks.empty() || l == "END") {
      continue;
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
      EXPECT_EQ((l.size() - 10) % 15, 14U) << l;
      std::vector<double> v;
      for (std::size_t p = 10; p + 14 <= l.size(); p += 15) v.push_back(std::stod(l.substr(p, 14)));
      blocks.back().rows.push_back(v);
    }
  }
  return blocks;
}

}  // namespace tendra::test
