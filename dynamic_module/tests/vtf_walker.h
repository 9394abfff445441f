// Test helper: a VTF file read back block by block as the format defines
// it (12 + H + D bytes a block, the end word -999), the block numbers that
// a description block lists step by step, and the lines of the Python
// reader of the format (tests/oracle/vtf_reader.py).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifndef TENDRA_VTF_READER
#error "TENDRA_VTF_READER must name the Python reader of the VTF format"
#endif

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

inline bool vtf_python_found() {
  return std::system("python3 -c pass > /dev/null 2>&1") == 0;
}

// The Python reader's lines for FILE, each split into words, and its exit
// status (0 when it accepted the file and ended with "ok").
inline std::vector<std::vector<std::string>> vtf_python_read(const std::string& file, int& status) {
  std::string command = "python3 '";
  command += TENDRA_VTF_READER;
  command += "' '";
  command += file;
  command += "' 2>&1";
  std::vector<std::vector<std::string>> lines;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) {
    status = -1;
    return lines;
  }
  std::string text;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) text += buf.data();
  status = ::pclose(p);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (!w.empty()) lines.push_back(w);
  }
  return lines;
}

}  // namespace tendra::test
