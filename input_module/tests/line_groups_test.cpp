// The line-type reader (group 17) and the local line axes (group 18): the
// line-type array block and its filing in arrays 606 and 607, the values
// that carry over between groups, and the checks of the line type and
// segment cards.
#include "input_module/line_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_module/tests/group_reader_fixture.h"

namespace tendra::test::line_groups_test {
namespace {

class LineGroupsTest : public GroupReaderTest {
 protected:
  int read_line_type(std::string_view text) {
    cards(text);
    int ierr = 0;
    RISD07(nltyp, idim, 200, next, t606, t607, iwa(), kUnit, ierr);
    return ierr;
  }
  std::int32_t nltyp = 0;
  int next = 700;
  std::vector<std::int32_t> idim = {200, 0, 0, 200, 50, 50, 10, 400};
  std::vector<std::int32_t> t606 = std::vector<std::int32_t>(200, 0);
  std::vector<std::int32_t> t607 = std::vector<std::int32_t>(200, 0);
};

TEST_F(LineGroupsTest, LineTypeIsFiledWithItsArrayBlock) {
  ASSERT_EQ(read_line_type("NEW LINEDATA\n"
                           "3 2 5 6\n"
                           "1 0 0 50 250.0 3 5 250.0\n"
                           "2 4 7 60 320.0 / / 321.5 2\n"
                           "NEXT GROUP\n"),
            0);
  EXPECT_EQ(current_card(), "NEXT GROUP");
  EXPECT_EQ(nltyp, 1);
  EXPECT_EQ(next, 712);
  EXPECT_EQ(t607[2], 700);
  EXPECT_EQ(t606[2], 702);
  EXPECT_EQ(reals(700), (std::vector<float>{250.0F, 320.0F}));
  EXPECT_EQ(reals(701), (std::vector<float>{250.0F, 321.5F}));
  const std::vector<std::vector<std::int32_t>> ints_expected = {
      {2}, {5}, {6}, {1, 2}, {0, 4}, {0, 7}, {50, 60}, {3, 3}, {5, 5}, {0, 2}};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(ints(702 + k), ints_expected[k]) << "T+" << k + 2;
  // ISOIL is printed only when a soil is named.
  EXPECT_GE(find_line("        1      1      0      0     50   250.00   250.00       3      5"), 0);
  EXPECT_GE(
      find_line("        2      2      4      7     60   320.00   321.50       3      5      2"),
      0);
}

TEST_F(LineGroupsTest, RejectedLineTypeIsNeitherFiledNorCounted) {
  EXPECT_EQ(read_line_type("NEW LINEDATA\n201 1\n1 0 0 10 100.0\nNEXT GROUP\n"), -1);
  EXPECT_TRUE(printed(" ** ERROR, TOO LARGE NUMBER"));
  EXPECT_TRUE(printed("RISD07"));
  EXPECT_EQ(nltyp, 0);
  EXPECT_EQ(next, 700);
  EXPECT_FALSE(defined(700));
  // The reader returns with the card after the line type card current.
  EXPECT_EQ(current_card(), "1 0 0 10 100.0");

  struct Case {
    std::string_view card;
    std::string_view remark;
  };
  const Case cases[] = {{"0 1", " ** ERROR, LESS THEN ONE"},
                        {"1 0", " ** ERROR, LESS THEN ONE"},
                        {"1 1 201", "*** ERROR, TOO LARGE NUMBER"},
                        {"1 1 0 -1", " ** ERROR, LESS THEN ZERO"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(read_line_type("NEW LINEDATA\n" + std::string(c.card) + "\nNEXT GROUP\n"), -1);
    EXPECT_TRUE(printed(c.remark));
    EXPECT_EQ(nltyp, 0);
  }
}

TEST_F(LineGroupsTest, SecondGroupReusesTheSegmentCountAndSegmentValues) {
  ASSERT_EQ(read_line_type("NEW LINEDATA\n1 2\n1 0 0 50 250.0\n2 0 0 60 320.0\nX\n"), 0);
  // Only the line type number: two segments again; a segment card with only
  // ICMPTY keeps NELSEG and SLGTH of the previous card.
  ASSERT_EQ(read_line_type("NEW LINEDATA\n5\n3\n4\nX\n"), 0);
  EXPECT_EQ(nltyp, 2);
  EXPECT_EQ(t607[4], 712);
  EXPECT_EQ(ints(714), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(ints(717), (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(ints(720), (std::vector<std::int32_t>{60, 60}));
  EXPECT_EQ(reals(712), (std::vector<float>{320.0F, 320.0F}));
}

TEST_F(LineGroupsTest, SegmentChecksReadAllCardsAndNameTheLastFailure) {
  EXPECT_EQ(read_line_type("NEW LINEDATA\n1 2\n1 0 0 10 0.0 -2\n1 0 0 10 5.0\nNEXT GROUP\n"), -1);
  EXPECT_TRUE(printed("*** ERROR INPUT *** SLGTH0 =< 0"));
  EXPECT_FALSE(printed("*** ERROR INPUT *** SLGTH =< 0"));
  EXPECT_EQ(current_card(), "NEXT GROUP");
  // The values are stored all the same, NSTRPS cut to 0; the type is filed.
  EXPECT_EQ(ints(709), (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(reals(700), (std::vector<float>{0.0F, 5.0F}));
  EXPECT_EQ(nltyp, 1);
}

TEST_F(LineGroupsTest, LocalLineAxes) {
  const int S = 620;
  std::int32_t n = -5;
  cards("LOCALINEAXIS\n0\nNEXT\n");
  int ierr = 0;
  RISD08(n, S, S + 22, iwa(), kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(defined(S + 9));
  EXPECT_EQ(current_card(), "NEXT");

  cards("LOCALINEAXIS\n2\n3 0.0 1.0\n/ 1.0\nNEXT\n");
  RISD08(n, S, S + 22, iwa(), kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ints(S + 9), (std::vector<std::int32_t>{3, 3}));
  EXPECT_EQ(reals(S + 24), (std::vector<float>{0, 1, 0, 1, 0, 0}));

  cards("LOCALINEAXIS\n-1\nNEXT\n");
  RISD08(n, S + 100, S + 122, iwa(), kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(printed("** ERROR INPUT**"));
}

}  // namespace
}  // namespace tendra::test::line_groups_test
