// Test helper: the blocks of a key-results file (Kurvex format) read back,
// with the layout of their value rows checked on the way.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tendra::test {

// A Kurvex block read back from the key-results file.
struct Block {
  std::string matrix, title, subtitle, xlabel, ylabel, legends;
  std::vector<std::vector<double>> rows;
};

// Width of the value fields of row `l` after its label and E14.6 coordinate:
// 15 for 1X,E14.6 and 12 for 1X,E11.3, told apart by where the first
// field's exponent letter stands; 15 for a row of the coordinate alone.
inline std::size_t kurvex_value_width(const std::string& l) {
  if (l.size() > 24 + 8 && (l[24 + 8] == 'E' || l[24 + 8] == 'D')) return 12;
  return 15;
}

// Every block of the file; a row is the A10 label, the E14.6 coordinate and
// value fields of 1X,E14.6 or 1X,E11.3 (one width per row).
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
      const std::size_t width = kurvex_value_width(l);
      EXPECT_GE(l.size(), 24U) << l;
      EXPECT_EQ((l.size() - 24) % width, 0U) << l;
      std::vector<double> v;
      if (l.size() >= 24) v.push_back(std::stod(l.substr(10, 14)));
      for (std::size_t p = 24; p + width <= l.size(); p += width) {
        v.push_back(std::stod(l.substr(p, width)));
      }
      blocks.back().rows.push_back(v);
    }
  }
  return blocks;
}

// The first block of the file's `lines` named `matrix`; an empty block,
// and a failure of the test, when there is none.
inline Block kurvex_block(const std::vector<std::string>& lines, std::string_view matrix) {
  for (const Block& b : parse_kurvex(lines)) {
    if (b.matrix == matrix) return b;
  }
  ADD_FAILURE() << "no block " << matrix;
  return {};
}

}  // namespace tendra::test
