/*
 * Checks the text helpers that squeeze blanks, split a line into items, find a character, change
 * case and decode numbers. Each call gets a text and a count of leading characters to use, and the
 * count may exceed the text. Some helpers change the text or the count in place, so the loops pass
 * fresh copies of the case data. Counts and statuses start at values that no case expects, which
 * shows that the helper wrote them.
 */
#include "base/line_splitting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tendra::line_splitting_test {
namespace {

TEST(LineSplitting, SqueezeBlanks) {
  struct Case {
    std::string text;
    int n;
    std::string squeezed;
    int n_out;
    int ns;
  };
  // Runs of blanks shrink to one, leading blanks go, and the freed columns are filled with blanks,
  // so the text keeps its length. ns is the length of what remains, while n comes back cut to the
  // text, 99 to 6. In the fourth case the first five characters become "ab" and three blanks, and
  // the rest, " cd", stays in place.
  const Case cases[] = {
      {"  a   b  c ", 11, "a b c      ", 11, 5},
      {"     ", 5, "     ", 5, 0},
      {"ab  cd", 99, "ab cd ", 6, 5},
      {"  ab  cd", 5, "ab    cd", 5, 2},  // only the first N characters take part
      {"x", 0, "x", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    int n = c.n;
    int ns = -1;
    SQZBLK(text, n, ns);
    EXPECT_EQ(text, c.squeezed);
    EXPECT_EQ(n, c.n_out);
    EXPECT_EQ(ns, c.ns);
  }
}

TEST(LineSplitting, SplitAtBlanksAndCommas) {
  struct Case {
    std::string line;
    int max;
    std::vector<std::string> items;  // the items returned, each 4 columns
  };
  // A comma ends an item even when the item is empty, so a leading comma yields a blank one, but
  // nothing is added after a final comma. Blanks next to a comma do not make an extra item. Items
  // longer than 4 columns are cut, and those beyond max are dropped.
  const Case cases[] = {
      {",A,,B C", 10, {"    ", "A   ", "    ", "B   ", "C   "}},
      {"A ,B", 10, {"A   ", "B   "}},
      {"ONE TWO THREE", 2, {"ONE ", "TWO "}},
      {",,", 10, {"    ", "    "}},
      {"ABCDEFG,X", 10, {"ABCD", "X   "}},
      {"   ", 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> items(5, "zzzz");
    int n = 80;
    int count = -1;
    SPLITC(c.line, n, items, 4, count, c.max);
    // n goes in as 80 and comes back as the length of the line.
    EXPECT_EQ(n, static_cast<int>(c.line.size()));
    // Must hold before the loop, which uses count to index the five items.
    ASSERT_EQ(count, static_cast<int>(c.items.size()));
    for (int k = 0; k < count; ++k) EXPECT_EQ(items[k], c.items[k]) << k;
    // Item 1 is always blanked; items after the count keep their contents.
    if (count == 0) {
      EXPECT_EQ(items[0], "    ");
    }
    // The fifth slot changes only when a fifth item exists.
    EXPECT_EQ(items[4], c.items.size() == 5 ? c.items[4] : "zzzz");
  }
}

TEST(LineSplitting, FindCharacterAndItsNextOccurrence) {
  struct Case {
    const char* text;
    int n;
    int p1, p2;
  };
  // Positions are 1-based and 0 means not found. With n = 3 the second comma of "a,b,c", at
  // position 4, is out of reach.
  const Case cases[] = {
      {"a,b,c", 5, 2, 4},
      {"a,b,c", 3, 2, 0},
      {"abc,", 4, 4, 0},
      {"abc", 3, 0, 0},
  };
  for (const Case& c : cases) {
    int p1 = -1, p2 = -1;
    FNDCHR(c.text, c.n, ',', p1, p2);
    EXPECT_EQ(p1, c.p1) << c.text << " " << c.n;
    EXPECT_EQ(p2, c.p2) << c.text << " " << c.n;
  }
}

TEST(LineSplitting, UpperCaseLeadingCharacters) {
  // The braces must survive: "{" comes right after "z" in ASCII, so a range test one too wide
  // would change it.
  std::string text = "abc{z}9";
  UPCSTR(text, 6);
  EXPECT_EQ(text, "ABC{Z}9");
  UPCSTR(text, 99);
  EXPECT_EQ(text, "ABC{Z}9");
}

TEST(LineSplitting, DecodeNumbers) {
  struct Case {
    std::string text;
    int n;
    int status;
    float r;
    int i;
  };
  // The integer is cut towards zero, -2.7 to -2, and is 0 when the value does not fit, as for
  // 3.0E9. A bare exponent has mantissa 1, and a fractional exponent is cut, so 1E2.9 is 100.
  // Magnitudes are held at 1.7e38, even 2E38, which a float could still store. Status -1 means
  // blank, 1 not a number, 2 a refused length; in these cases both outputs keep their old values.
  const Case cases[] = {
      {"12", 2, 0, 12.0f, 12},
      {"2.7", 3, 0, 2.7f, 2},
      {"-2.7", 4, 0, -2.7f, -2},
      {"  7   ", 6, 0, 7.0f, 7},
      {"+0.25", 5, 0, 0.25f, 0},
      {"E3", 2, 0, 1000.0f, 1000},
      {"1e3", 3, 0, 1000.0f, 1000},
      {"5E40", 4, 0, 1.7e38f, 0},
      {"2E38", 4, 0, 1.7e38f, 0},
      {"1E2.9", 5, 0, 100.0f, 100},
      {"1.5E-2", 6, 0, 0.015f, 0},
      {"3.0E9", 5, 0, 3.0e9f, 0},
      {"1E-50", 5, 0, 0.0f, 0},
      // A mantissa that carries the product past the single range is held at
      // the same bound, with its sign.
      {"-5E40", 5, 0, -1.7e38f, 0},
      {"100E37", 6, 0, 1.7e38f, 0},
      {"12 trailing", 2, 0, 12.0f, 12},
      {"   ", 3, -1, -1.0f, -1},
      {"ABC", 3, 1, -1.0f, -1},
      {"1 2", 3, 1, -1.0f, -1},
      {"12E", 3, 1, -1.0f, -1},
      {"1.2.3", 5, 1, -1.0f, -1},
      {"12", 0, 2, -1.0f, -1},
      {"12", 51, 2, -1.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    float r = -1.0f;
    int i = -1;
    int status = 99;
    DECNUM(r, i, text, c.n, status);
    EXPECT_EQ(status, c.status);
    EXPECT_FLOAT_EQ(r, c.r);
    EXPECT_EQ(i, c.i);
  }
}

TEST(LineSplitting, DecodeNumberUpperCasesTheWholeText) {
  std::string text = "1.5e2 abc";
  float r = 0;
  int i = 0;
  int status = 0;
  DECNUM(r, i, text, 5, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(r, 150.0f);
  // Five characters are decoded, but the case change reaches the whole string, so a caller who
  // needs the text as typed must pass a copy.
  EXPECT_EQ(text, "1.5E2 ABC");
  std::string untouched = "abc";
  DECNUM(r, i, untouched, 0, status);
  // A refused length returns before the case change.
  EXPECT_EQ(untouched, "abc");
}

}  // namespace
}  // namespace tendra::line_splitting_test
