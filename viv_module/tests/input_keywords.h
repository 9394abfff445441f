// The data-group keywords of the four input programs, read from the
// programs' own tables (KAVRIN's data-group table, LOSTEG's static group
// table, MURVAL's dynamic group table and PELTOS's identifier list), for the
// checks that a document names every group a user can give. Header only:
// any test program that links the four modules can include it.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "dynamic_module/input/dynamic_input.h"
#include "input_module/kavrin_tables.h"
#include "static_module/static_input.h"
#include "viv_module/input/viv_group_table.h"

namespace tendra::test {

// One data group of one program: the program's name in capitals and the
// group's 12-character lookup key, as its table holds it.
struct ProgramKeyword {
  std::string program;
  std::string keyword;
};

// Every used entry of the four tables, in table order, KAVRIN first; the
// blank entries of KAVRIN's table are left out.
inline std::vector<ProgramKeyword> input_keywords() {
  std::vector<ProgramKeyword> all;
  const auto add = [&all](std::string_view program, std::string_view key) {
    std::string k(key);
    k.resize(12, ' ');
    if (k.find_first_not_of(' ') != std::string::npos) all.push_back({std::string(program), k});
  };
  for (std::string_view k : DATA_GROUP_IDENTS()) add("KAVRIN", k);
  for (std::string_view k : STATIC_GROUP_TABLE()) add("LOSTEG", k);
  for (std::string_view k : DYN_DATA_GROUPS()) add("MURVAL", k);
  for (int g = 0; g < kVivGroups; ++g) {
    add("PELTOS", kVivIdentifierList.substr(static_cast<std::size_t>(12 * g), 12));
  }
  return all;
}

// The lookup key of an identifier line as the readers form it: the first
// four characters of each of its first three blank-separated words, in
// capitals, each blank-padded to four ("PIPE IN PIPE" gives "PIPEIN  PIPE").
inline std::string identifier_key(std::string_view line) {
  std::string key;
  std::size_t at = 0;
  for (int word = 0; word < 3; ++word) {
    at = line.find_first_not_of(' ', at);
    std::string part;
    if (at != std::string_view::npos) {
      const std::size_t end = std::min(line.find(' ', at), line.size());
      part = std::string(line.substr(at, std::min<std::size_t>(end - at, 4)));
      at = end;
    }
    for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    part.resize(4, ' ');
    key += part;
  }
  return key;
}

}  // namespace tendra::test
