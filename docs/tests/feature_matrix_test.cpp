// The feature matrix docs/verification.md stays true to the programs: it
// has a row for every data group of the four input programs' own tables,
// names only groups of its section's program, and every row names a test
// that exists in the source tree or says why no test can prove it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "docs/tests/data_group_keywords.h"

namespace tendra::docs::feature_matrix_test {
namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string trimmed(std::string s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// One row of a program's table: the line number, the group as written
// (quotes and backticks taken off) and the proof cell.
struct Row {
  int line = 0;
  std::string program;
  std::string group;
  std::string proof;
};

// The rows under the headings "## KAVRIN", "## LOSTEG", "## MURVAL" and
// "## PELTOS": lines "| group | option | acts in | proof |" after the
// header and its rule.
std::vector<Row> matrix_rows(const std::string& text) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::string line, program;
  int number = 0;
  bool header = false;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("## ", 0) == 0) {
      program = trimmed(line.substr(3));
      header = true;
      continue;
    }
    if (program.empty() || line.empty() || line[0] != '|') continue;
    if (header || line.find("---") != std::string::npos) {
      header = line.find("---") == std::string::npos;
      continue;
    }
    std::vector<std::string> cells;
    std::size_t at = 1;
    for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) {
      cells.push_back(trimmed(line.substr(at, bar - at)));
    }
    if (cells.size() != 4) {
      rows.push_back({number, program, "", ""});
      continue;
    }
    std::string group;
    for (char c : cells[0]) {
      if (c != '"' && c != '`') group += c;
    }
    rows.push_back({number, program, group, cells[3]});
  }
  return rows;
}

const std::filesystem::path kSource = std::filesystem::path(TENDRA_DOCS_DIR).parent_path();

std::vector<Row> rows_of_the_matrix() {
  const std::string text = read_file(kSource / "docs" / "verification.md");
  EXPECT_FALSE(text.empty()) << "docs/verification.md is missing or empty";
  return matrix_rows(text);
}

TEST(FeatureMatrix, EveryDataGroupOfTheFourTablesHasARow) {
  std::set<std::pair<std::string, std::string>> listed;
  for (const Row& r : rows_of_the_matrix()) listed.insert({r.program, keyword_of(r.group)});
  for (const ProgramKeywords& p : data_group_keywords()) {
    for (const std::string& key : p.keys) {
      EXPECT_TRUE(listed.count({p.program, key}))
          << p.program << " data group \"" << key << "\" has no row in docs/verification.md";
    }
  }
}

TEST(FeatureMatrix, EveryRowNamesAGroupOfItsProgram) {
  std::set<std::pair<std::string, std::string>> known;
  for (const ProgramKeywords& p : data_group_keywords()) {
    for (const std::string& key : p.keys) known.insert({p.program, key});
  }
  for (const Row& r : rows_of_the_matrix()) {
    EXPECT_FALSE(r.group.empty()) << "docs/verification.md line " << r.line
                                  << ": a row of four cells was expected";
    EXPECT_TRUE(known.count({r.program, keyword_of(r.group)}))
        << "docs/verification.md line " << r.line << ": \"" << r.group
        << "\" is no data group of " << r.program;
  }
}

TEST(FeatureMatrix, EveryRowNamesAnExistingTestOrAReason) {
  // A proof cell names tests as `folder/tests/file.cpp` `Suite.Name`, or
  // begins with "No test:" and a reason of a few words.
  const std::regex named("`([A-Za-z0-9_/]+\\.cpp)` `([A-Za-z0-9_]+)\\.([A-Za-z0-9_]+)`");
  std::map<std::string, std::string> sources;
  for (const Row& r : rows_of_the_matrix()) {
    const std::string where = "docs/verification.md line " + std::to_string(r.line);
    if (r.proof.rfind("No test:", 0) == 0) {
      EXPECT_GE(trimmed(r.proof.substr(8)).size(), 20u) << where << ": the reason is too short";
      continue;
    }
    int tests = 0;
    for (std::sregex_iterator m(r.proof.begin(), r.proof.end(), named), end; m != end; ++m) {
      ++tests;
      const std::string file = (*m)[1], suite = (*m)[2], name = (*m)[3];
      if (!sources.count(file)) sources[file] = read_file(kSource / file);
      const std::regex test("TEST(_F|_P)?\\(\\s*" + suite + "\\s*,\\s*" + name + "\\s*\\)");
      EXPECT_TRUE(std::regex_search(sources[file], test))
          << where << ": no test " << suite << "." << name << " in " << file;
    }
    EXPECT_GT(tests, 0) << where << ": \"" << r.group << "\" names neither a test nor a reason";
  }
}

}  // namespace
}  // namespace tendra::docs::feature_matrix_test
