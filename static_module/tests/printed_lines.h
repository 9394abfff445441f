// Test helper: printed lines joined into one text for failure messages, and
// whether a block of lines stands somewhere among them, in order and
// unbroken.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace tendra::test {

inline std::string text(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "\n";
  return t;
}

inline bool contains_block(const std::vector<std::string>& lines,
                           const std::vector<std::string>& block) {
  return std::search(lines.begin(), lines.end(), block.begin(), block.end()) != lines.end();
}

}  // namespace tendra::test
