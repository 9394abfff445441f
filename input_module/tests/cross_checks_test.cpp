// Completeness of a family of data groups and the packing of identifier
// lists for storage.
#include "input_module/cross_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"

namespace tendra::cross_checks_test {
namespace {

struct GroupCase {
  std::vector<std::int32_t> first_words;
  int expected;
};

TEST(Grpchk, SumsUpTheFirstWordsOfTheEntries) {
  const GroupCase cases[] = {
      {{}, 1},                 // nothing to check
      {{1, 1, 1}, 1},          // all given and accepted
      {{0, 0, 0, 0}, 0},       // none given
      {{1, 0, 1}, -1},         // one missing
      {{1, -1, 0, 1, 1}, -2},  // one failed, one missing
      {{-1, -1}, -2},          // all failed
      {{2, 0}, -1},            // any positive word counts as accepted
  };
  for (const GroupCase& c : cases) {
    std::vector<std::int32_t> entries;
    for (const std::int32_t w : c.first_words) {
      entries.push_back(w);
      entries.push_back(-99);  // the second word is never examined
    }
    EXPECT_EQ(GRPCHK(entries, static_cast<int>(c.first_words.size())), c.expected)
        << testing::PrintToString(c.first_words);
  }
}

TEST(Holfch, PacksSixCharacterNamesIntoTwoWords) {
  const std::vector<std::string> names = {"CATRIS", "NONE  ", "AB", "      "};
  std::vector<std::int32_t> words(8, 0);
  int ierr = 0;
  HOLFCH(words, names, 4, 6, ierr);
  EXPECT_EQ(ierr, 0);
  // First character in the lowest-addressed byte: "CATR" is 0x52544143.
  EXPECT_EQ(words[0], 0x52544143);
  EXPECT_EQ(words, (std::vector<std::int32_t>{pack4("CATR"), pack4("IS  "), pack4("NONE"),
                                              pack4("    "), pack4("AB  "), pack4("    "),
                                              pack4("    "), pack4("    ")}));
}

TEST(Holfch, RefusesAnEmptyList) {
  const int unit = 71;
  UnitCapture out(unit);
  std::vector<std::int32_t> words(2, 7);
  int ierr = 0;
  HOLFCH(words, {}, 0, unit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(words, (std::vector<std::int32_t>{7, 7}));
  const std::vector<std::string> lines = out.lines();
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"", "       *** ERROR IN CONVERTING FROM CHARCTER STRING",
                                      "        TO HOLLERTITH. NUMBER OF WORD =  0"}));
  EXPECT_EQ(lines[1], "   *** ERROR RETURN FROM ROUTINE - HOLFCH - ***");
  EXPECT_EQ(lines[2], "   *** AT OR NEAR LABEL 7010, IERR =   -1   ***");
}

}  // namespace
}  // namespace tendra::cross_checks_test
