// The data-group keywords of the four batch programs, taken from the
// programs' own identifier tables, and the reading of a documentation page's
// group headings, for the tests that check the documentation against the
// programs. A keyword is the 12-character key of a table: the first three
// words of an identifier line, each cut (or blank-padded) to four characters.
#pragma once

#include <cctype>
#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dynamic_module/input/dynamic_input.h"
#include "input_module/kavrin_tables.h"
#include "static_module/static_input.h"
#include "viv_module/input/viv_group_table.h"

namespace tendra::docs {

// One program's keywords, in table order, blank entries left out.
struct ProgramKeywords {
  std::string program;           // "KAVRIN", "LOSTEG", "MURVAL", "PELTOS"
  std::string page;              // its page of the input manual, docs/manual/<page>
  std::vector<std::string> keys; // 12 characters each
};

// A table entry blank-padded to 12 characters.
inline std::string padded_key(std::string_view entry) {
  std::string key(entry.substr(0, 12));
  key.resize(12, ' ');
  return key;
}

// The keywords of an identifier table, blank entries (numbers no group bears)
// left out.
inline std::vector<std::string> table_keys(IdTable table) {
  std::vector<std::string> keys;
  for (std::string_view entry : table) {
    const std::string key = padded_key(entry);
    if (key.find_first_not_of(' ') != std::string::npos) keys.push_back(key);
  }
  return keys;
}

// The keywords of KAVRIN, LOSTEG, MURVAL and PELTOS from their own tables:
// DATA_GROUP_IDENTS, STATIC_GROUP_TABLE, DYN_DATA_GROUPS and the VIV
// module's identifier list.
inline std::vector<ProgramKeywords> data_group_keywords() {
  std::vector<std::string> viv;
  for (std::size_t i = 0; i + 12 <= kVivIdentifierList.size(); i += 12) {
    viv.push_back(padded_key(kVivIdentifierList.substr(i, 12)));
  }
  return {{"KAVRIN", "kavrin.md", table_keys(DATA_GROUP_IDENTS())},
          {"LOSTEG", "losteg.md", table_keys(STATIC_GROUP_TABLE())},
          {"MURVAL", "murval.md", table_keys(DYN_DATA_GROUPS())},
          {"PELTOS", "peltos.md", viv}};
}

// The key that an identifier line gives, as the readers form it: its first
// three words in capitals, each cut to four characters and blank-padded;
// missing words count as blanks ("PIPE IN PIPE" gives "PIPEIN  PIPE").
inline std::string keyword_of(std::string_view identifier) {
  std::istringstream words{std::string(identifier)};
  std::string key;
  std::string word;
  for (int i = 0; i < 3; ++i) {
    if (!(words >> word)) word.clear();
    word.resize(4, ' ');
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    key += word.substr(0, 4);
  }
  return key;
}

// The identifier a group section names: the words of its "### " heading,
// or, where the section opens with a line "Identifier line: `<words>`." (a
// heading that names the group by its first words), the words in the quotes.
inline std::string section_identifier(const std::string& heading, const std::string& text) {
  static constexpr std::string_view kOpening = "Identifier line: `";
  const std::size_t first = text.find_first_not_of(" \n");
  if (first == std::string::npos || text.compare(first, kOpening.size(), kOpening) != 0) {
    return heading;
  }
  const std::size_t start = first + kOpening.size();
  const std::size_t end = text.find('`', start);
  return end == std::string::npos ? heading : text.substr(start, end - start);
}

// The group sections of a Markdown page: each "### " heading with the text
// up to the next heading, under the key of the identifier it names. A key
// that two headings give keeps both texts, joined.
inline std::map<std::string, std::string> documented_groups(std::string_view page) {
  std::map<std::string, std::string> groups;
  std::istringstream lines{std::string(page)};
  std::string line, heading, text;
  bool open = false;
  const auto close = [&]() {
    if (open) groups[keyword_of(section_identifier(heading, text))] += text;
    open = false;
  };
  while (std::getline(lines, line)) {
    if (line.rfind("#", 0) == 0) {
      close();
      if (line.rfind("### ", 0) == 0) heading = line.substr(4), text.clear(), open = true;
      continue;
    }
    if (open) text += line + "\n";
  }
  close();
  return groups;
}

}  // namespace tendra::docs
