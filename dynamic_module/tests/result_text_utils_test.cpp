// The line reader of the coupled-host result processing: comment lines,
// left adjustment, cut lines, the end of the file with its message; and the
// text helpers on their documented cases.
#include "dynamic_module/results/result_text_utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::test::result_text_utils_test {
namespace {

constexpr int kIn = 3;
constexpr int kMsg = 4;

class ResultLines : public ::testing::Test {
 protected:
  // SETCMT and the line count keep state outside the fixture, so it is reset on both sides of a
  // test; a marker set in one would otherwise change what the next one skips.
  void SetUp() override { result_text_reset(); }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the unit lets go of the file
    // while dir_ still exists.
    unit_close(kIn);
    result_text_reset();
  }
  void open_text(const std::string& text) {
    const std::string path = dir_.path("in.txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // unit opens it.
    std::ofstream(path) << text;
    UnitOpen how;
    how.status = kOpenReadOnly;
    ASSERT_EQ(unit_open(kIn, path, how), 0);
  }
  TempDir dir_{"result_text"};
};

std::string padded(std::string s) {
  s.resize(80, ' ');
  return s;
}

TEST_F(ResultLines, CommentsSkippedAfterLeftAdjustment) {
  open_text("   ** a comment\n'another\n*single star\n   keyword line\n\n" + std::string(100, 'x') +
            "\n");
  std::string line;
  // ierr starts nonzero so that the check for 0 proves the reader sets it.
  int n = 0, ierr = 9;
  RECOLIN(line, n, kIn, ierr, kMsg);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(line, padded("*single star"));
  // Skipped comments count too: two of them, then the returned line, give 3.
  EXPECT_EQ(n, 3);
  RECOLIN(line, n, kIn, ierr, kMsg);
  EXPECT_EQ(line, padded("keyword line"));
  RECOLIN(line, n, kIn, ierr, kMsg);
  EXPECT_EQ(line, padded(""));  // a blank line is data
  RECOLIN(line, n, kIn, ierr, kMsg);
  EXPECT_EQ(line, std::string(80, 'x'));
}

TEST_F(ResultLines, EndOfFileReportedWithUnitAndLine) {
  std::string text;
  for (int i = 0; i < 11; ++i) text += "line\n";
  open_text(text);
  UnitCapture out(kMsg);
  std::string line;
  int n = 0, ierr = 0;
  for (int i = 0; i < 11; ++i) RECOLIN(line, n, kIn, ierr, kMsg);
  RECOLIN(line, n, kIn, ierr, kMsg);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "", "     ** Error in routine RECOLIN **", "     End of file detected",
                             "     File unit.....:     3", "     Line number...:    12"}));
  // A negative message unit keeps the message back.
  RECOLIN(line, n, kIn, ierr, -1);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(out.lines().size(), 5u);
}

TEST_F(ResultLines, MarkerCommentsOfTheSecondReader) {
  open_text("#! kept before a marker\n  #! not at the start\n#! skipped\ndata\n");
  std::string line;
  int n = 0, ierr = 0;
  RECALI(line, n, kIn, ierr, kMsg);
  EXPECT_EQ(line, padded("#! kept before a marker"));
  // The blanks around the marker do not take part in the match, as the line starting with #! in
  // column one is then skipped.
  SETCMT(" #!   ");
  RECALI(line, n, kIn, ierr, kMsg);
  EXPECT_EQ(line, padded("  #! not at the start"));  // no left adjustment
  RECALI(line, n, kIn, ierr, kMsg);
  EXPECT_EQ(line, padded("data"));
  EXPECT_EQ(n, 4);
}

TEST(ResultText, DocumentedCases) {
  std::string text = "Animation extent";
  UPCASN(text, 9);
  EXPECT_EQ(text, "ANIMATION extent");
  UPCASN(text, 0);
  EXPECT_EQ(text, "ANIMATION extent");
  EXPECT_DOUBLE_EQ(HMSSEC("013005.500"), 5405.5);
  // Fields fit when counted back from the decimal point: seconds 2.5, minutes 01, hours 00, so 60
  // + 2.5.
  EXPECT_DOUBLE_EQ(HMSSEC("  0001 2.5"), 62.5);
  int first = -1, last = -1;
  NBLIMS("  ab c ", 7, first, last);
  // Positions count from 1, and the blank inside the text does not end it.
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 6);
  NBLIMS("   ", 3, first, last);
  EXPECT_EQ(first + last, 0);
  // The key is sought without its outer blanks: GEOM starts at 8, after VESSEL and a blank.
  EXPECT_EQ(INDXTR("VESSEL GEOMETRY", " GEOM "), 8);
  EXPECT_EQ(INDXTR("VESSEL GEOMETRY", "HULL"), 0);
  EXPECT_EQ(INDXTR("VESSEL GEOMETRY", " "), 7);  // a blank key is sought whole
}

}  // namespace
}  // namespace tendra::test::result_text_utils_test
