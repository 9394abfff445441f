// Test helper: readers of the recording that losteg's visualisation export
// writes through the stand-in library (one call a line: "class", "register"
// and their handles and names).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"

namespace tendra::test {

// The names under which the recording registers objects of ZUV.Body, each
// as the rest of its line (a leading space, then the quoted name); a
// recording without that class fails the test.
inline std::vector<std::string> registered_bodies(const std::string& recording) {
  std::string body_class;
  std::vector<std::string> bodies;
  for (const std::string& line : lines_of(recording)) {
    std::istringstream in(line);
    std::string kind, a, b, name;
    in >> kind >> a >> b;
    std::getline(in, name);
    if (kind == "class" && b == "\"ZUV.Body\"") body_class = a;
    if (kind == "register" && !body_class.empty() && b == body_class) bodies.push_back(name);
  }
  EXPECT_FALSE(body_class.empty());
  return bodies;
}

}  // namespace tendra::test
