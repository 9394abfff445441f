// The input manual against the programs' own data-group tables: every
// keyword of KAVRIN, LOSTEG, MURVAL and PELTOS has its section on the
// program's page, with its lines, and every group section of a page names a
// keyword of that program.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "docs/tests/data_group_keywords.h"

namespace {

using tendra::docs::data_group_keywords;
using tendra::docs::documented_groups;
using tendra::docs::keyword_of;

// A page that cannot be opened comes back as an empty string, not as an error, so a caller has to
// test for emptiness itself.
std::string read_page(const std::string& page) {
  std::ifstream in(std::string(TENDRA_DOCS_DIR) + "/manual/" + page);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each word fills a field of four characters, padded with blanks, so a key is always twelve long:
// "PIPE IN PIPE" gives "PIPE", "IN  ", "PIPE". A fourth word such as "3.6" is dropped, leading
// blanks are skipped and lower case is raised.
TEST(ManualKeywords, KeyOfAnIdentifierLineIsItsFirstThreeWordsCutToFour) {
  const struct {
    const char* line;
    const char* key;
  } cases[] = {
      {"SECTION PROPERTY SPECIFICATION", "SECTPROPSPEC"},
      {"SECT PROP SPEC", "SECTPROPSPEC"},
      {"HLA COMMUNICATION SPECIFICATION", "HLA COMMSPEC"},
      {"LFMOTION SPECTRUM YAW", "LFMOSPECYAW "},
      {"ENVIRONMENT IDENTIFICATION", "ENVIIDEN    "},
      {"END", "END         "},
      {"MURVAL CONTROL INFORMATION 3.6", "MURVCONTINFO"},
      {"PIPE IN PIPE", "PIPEIN  PIPE"},
      {"NEW COMPONENT CRS1", "NEW COMPCRS1"},
      {"  end", "END         "},
      {"VIVRESPONSE FATIGUE DAMAGE", "VIVRFATIDAMA"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyword_of(c.line), c.key) << c.line;
}

TEST(ManualKeywords, ASectionHeadedByItsFirstWordsTakesTheIdentifierLineUnderIt) {
  // The first heading alone would give "UNITNAME    "; the identifier line under it supplies the
  // third word. The second section has no such line, so its heading is the key. "## Examples"
  // follows it without a blank line, to show that a higher heading ends a section.
  const auto groups = documented_groups(
      "## The data groups\n\n### UNIT NAMES\n\nIdentifier line: `UNIT NAMES SPEC`.\n\n"
      "Lines: 1. the names.\n\n### PIPE IN PIPE\n\nLines: none.\n## Examples\nfree text\n");
  // A count of two also shows that neither "##" heading is taken for a group.
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_EQ(groups.count("UNITNAMESPEC"), 1u);
  EXPECT_NE(groups.at("UNITNAMESPEC").find("Lines: 1. the names."), std::string::npos);
  ASSERT_EQ(groups.count("PIPEIN  PIPE"), 1u);
  EXPECT_EQ(groups.at("PIPEIN  PIPE").find("free text"), std::string::npos);
}

TEST(ManualKeywords, TablesOfTheFourProgramsAreRead) {
  // The counts of the programs' tables: 60 used KAVRIN entries, and the 21,
  // 41 and 15 groups of LOSTEG, MURVAL and PELTOS, END included.
  const auto programs = data_group_keywords();
  // Fatal, because the lines below index the four entries by position.
  ASSERT_EQ(programs.size(), 4u);
  EXPECT_EQ(programs[0].keys.size(), 60u);
  EXPECT_EQ(programs[1].keys.size(), 21u);
  EXPECT_EQ(programs[2].keys.size(), 41u);
  EXPECT_EQ(programs[3].keys.size(), 15u);
  for (const auto& p : programs) EXPECT_EQ(p.keys.back(), "END         ") << p.program;
}

TEST(ManualKeywords, EveryKeywordIsDocumentedWithItsLines) {
  // Matches a capitalised "Lines" directly followed by a colon or comma, so "Lines: none." is
  // enough for a group without any.
  const std::regex lines(R"(\bLines\b[:,])");
  for (const auto& program : data_group_keywords()) {
    const std::string page = read_page(program.page);
    ASSERT_FALSE(page.empty()) << "docs/manual/" << program.page;
    const auto groups = documented_groups(page);
    for (const std::string& key : program.keys) {
      const auto group = groups.find(key);
      // A missing section is recorded and the loop goes on, so one run lists them all; the skip
      // also keeps the end iterator from being dereferenced below.
      if (group == groups.end()) {
        ADD_FAILURE() << program.program << " keyword \"" << key << "\" has no section in docs/manual/"
                      << program.page;
        continue;
      }
      EXPECT_TRUE(std::regex_search(group->second, lines))
          << program.program << " keyword \"" << key << "\": its section in docs/manual/"
          << program.page << " does not give its lines";
    }
  }
}

TEST(ManualKeywords, EveryGroupSectionNamesAKeywordOfItsProgram) {
  for (const auto& program : data_group_keywords()) {
    const auto groups = documented_groups(read_page(program.page));
    for (const auto& [key, text] : groups) {
      bool known = false;
      // The comparison is exact, padding blanks included.
      for (const std::string& k : program.keys) known = known || k == key;
      EXPECT_TRUE(known) << "docs/manual/" << program.page << ": a section's identifier gives \""
                         << key << "\", which " << program.program << " does not know";
    }
  }
}

}  // namespace
