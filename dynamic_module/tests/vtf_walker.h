// Test helper: a VTF file read back block by block as the format defines
// it (12 + H + D bytes a block, the end word -999), and the block numbers
// that a description block lists step by step.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tendra::test {

inline std::vector<unsigned char> vtf_file_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline std::int32_t vtf_word(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

// A block of the file as the walker finds it.
struct VtfBlock {
  int kind, number, H, D;
  std::size_t at;  // offset of the block
};

// Reads any file block by block: 12 + H + D bytes each, end word -999.
inline std::vector<VtfBlock> vtf_walk(const std::vector<unsigned char>& b) {
  std::vector<VtfBlock> blocks;
  std::size_t at = 16;
  while (at < b.size()) {
    VtfBlock k{vtf_word(b, at), vtf_word(b, at + 4), vtf_word(b, at + 8), vtf_word(b, at + 12), at};
    EXPECT_EQ(vtf_word(b, at + 8 + k.H + k.D), -999) << "block " << k.kind << " at " << at;
    blocks.push_back(k);
    at += 12 + k.H + k.D;
  }
  EXPECT_EQ(at, b.size());
  return blocks;
}

// The block numbers that a description (1010, 1011, 1027) lists, step by step.
inline std::vector<std::vector<int>> vtf_listed(const std::vector<unsigned char>& b,
                                                const VtfBlock& k) {
  std::vector<std::vector<int>> steps;
  const int s = vtf_word(b, k.at + 96);
  std::size_t at = k.at + 100;
  for (int i = 0; i < s; ++i) {
    EXPECT_EQ(vtf_word(b, at), i + 1);
    const int r = vtf_word(b, at + 88);
    std::vector<int> numbers;
    for (int j = 0; j < r; ++j) numbers.push_back(vtf_word(b, at + 92 + 4 * j));
    steps.push_back(numbers);
    at += 4 * (23 + r);
  }
  return steps;
}

}  // namespace tendra::test
