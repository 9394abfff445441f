// Test helper: a program's print or terminal text with what changes from run
// to run masked, so that it compares with a golden copy: dates
// (YYYY-MM-DD), clock times (hh:mm:ss) and CPU seconds at the end of a
// dotted line (<cpu>).
#pragma once

#include <regex>
#include <string>

namespace tendra::test {

inline std::string masked_run_times(const std::string& text) {
  std::string s = std::regex_replace(text, std::regex(R"(\d{4}-\d\d-\d\d)"), "YYYY-MM-DD");
  s = std::regex_replace(s, std::regex(R"(\d\d:\d\d:\d\d)"), "hh:mm:ss");
  return std::regex_replace(s, std::regex(R"(( \.+|\.{3,}) +\d+\.\d\d$)", std::regex::multiline),
                            "$1 <cpu>");
}

}  // namespace tendra::test
