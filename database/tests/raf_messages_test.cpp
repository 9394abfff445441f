/*
 * Compares whole captured lines of unit 81 with the text expected from the message routines, and
 * checks the status codes they hand back. An RFMESS report is a time-stamped heading and a table
 * text with a number or string filled in; RFMTXT, RFSUBS, RFSQZB and RFTIME are also tested on
 * their own. Library messages need RAFINI to name the unit first, and the fixture resets that
 * between tests. The MSGBUF tests do without RAFINI, as their vector of words holds either the
 * text or a unit number.
 */
#include "database/raf_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/raf_file.h"
#include "database/raf_state.h"
#include "database/tests/raf_fixture.h"

namespace tendra::raf_messages_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kMsg = 81;

// Trailing blanks count in the comparisons: a text line is 75 wide, 5 characters of prefix plus
// the 70 of a table text, and the heading lines are 80. A string longer than n would be cut.
std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

class RafMessages : public test::RafLibraryTest {};

TEST_F(RafMessages, ErrorPrintsThreeSqueezedLinesAndComesBackNegative) {
  UnitCapture out(kMsg);
  RAFINI(kMsg);
  raf::library().unit_in_hand = 33;
  int ierr = -1034;
  RFMESS(ierr, "RFFIOP", 0, 29, "*DUMMY*");
  EXPECT_EQ(ierr, -1034);
  EXPECT_EQ(out.lines(), (Lines{pad(" *** RAFLIB ERROR - 24-05-01 09:05:03 - Routine RFFIOP:", 80),
                                pad(" *** File 33 / Msg_no 1034:", 80),
                                pad(" *** Cannot open file - Computer's error flag = 29", 75)}));
}

TEST_F(RafMessages, NothingIsPrintedAndTheCodeStaysPositiveWithoutAUnit) {
  UnitCapture out(kMsg);
  int ierr = -1034;
  RFMESS(ierr, "RFFIOP", 0, 29, "*DUMMY*");
  // With no unit the code is made positive, so the sign does not tell a failure: raf_failed goes
  // by the code itself and separates 1034 from 1004, both positive.
  EXPECT_EQ(ierr, 1034);
  EXPECT_TRUE(out.lines().empty());
  EXPECT_TRUE(raf_failed(ierr));
  EXPECT_FALSE(raf_failed(1004));  // information
  EXPECT_FALSE(raf_failed(0));
}

TEST_F(RafMessages, NoValueMarkerLabelAndUndefinedCodes) {
  UnitCapture out(kMsg);
  RAFINI(kMsg);
  int ierr = 1038;
  // The value -12345 stands for a number that is not known and prints as <UNKNOWN>. The code goes
  // in positive and comes back negative because an error was printed.
  RFMESS(ierr, "RFFIOP", 0, -12345, "*DUMMY*");
  EXPECT_EQ(ierr, -1038);
  ierr = 2000;
  RFMESS(ierr, "RAFNEW", 30, 0, "*DUMMY*");
  EXPECT_EQ(ierr, -2000);
  ierr = 1010;  // a warning: printed, returned positive
  RFMESS(ierr, "RFCVER", 0, 0, "1   ");
  EXPECT_EQ(ierr, 1010);
  EXPECT_EQ(out.lines(),
            (Lines{pad(" *** RAFLIB ERROR - 24-05-01 09:05:03 - Routine RFFIOP:", 80),
                   pad(" *** Attempt to open more than <UNKNOWN> RAFLIB files simultanously", 75),
                   pad(" *** RAFLIB ERROR - 24-05-01 09:05:03 - Routine RAFNEW - Label 30:", 80),
                   pad(" *** Error no      2000 (No text defined for this error number)", 75),
                   pad(" === RAFLIB WARNING - 24-05-01 09:05:03 - Routine RFCVER:", 80),
                   pad(" === File 0 / Msg_no 1010:", 80),
                   pad(" === File converted from RAFLIB revision 1", 75)}));
}

TEST_F(RafMessages, MessageTableEntries) {
  struct Case {
    int code;
    int severity;
    int kind;
    std::string text;
  };
  const Case cases[] = {
      {1000, 1, 0, "RAFLIB version 1.0 - Random Access File LIBrary"},
      {1007, 1, 0, "NOT YET DEFINED"},
      {1015, 2, 0, "NOT YET DEFINED"},
      {1027, 3, 4, "Array length mismatch (too many elements specified)"},
      {1044, 3, 0, "NOT YET DEFINED"},
      {1050, 4, 1, "Core copy of CHKEY corrupted (overwritten) during execution"},
      {1055, 4, 0, "NOT YET DEFINED"},
      {1064, 3, 0, "Inconsistent CHKEY: Decode error - Computer's error flag=<I>"},
      {1068, 3, 0, "NOT YET DEFINED"},
      {1071, 3, 1, "Cannot generate files for <A>"},
      {1079, 3, 0, "NOT YET DEFINED"},
  };
  for (const Case& c : cases) {
    std::string text;
    // The start values match no expected result, so a severity or kind that RFMTXT leaves unset
    // fails the case, even where the text is undefined.
    int sev = 0;
    int kind = -1;
    RFMTXT(c.code, text, sev, kind);
    EXPECT_EQ(text, pad(c.text, 70)) << c.code;
    EXPECT_EQ(sev, c.severity) << c.code;
    EXPECT_EQ(kind, c.kind) << c.code;
  }
}

TEST_F(RafMessages, SubstitutionAndSqueezeKeepTheLength) {
  std::string t = pad("Cannot open file - Computer's error flag = <I>", 70);
  RFSUBS(t, 29, "x");
  EXPECT_EQ(t, pad("Cannot open file - Computer's error flag = 29", 70));
  t = pad("Cannot read files generated on <A>", 40);
  // The fixed text before <A> takes 31 of the 40 characters, which leaves 9 for the name: "HP
  // PA-Ris".
  RFSUBS(t, 0, "HP PA-Risc / HP-UX");
  EXPECT_EQ(t, "Cannot read files generated on HP PA-Ris");
  std::string line = "A   B  C    ";
  RFSQZB(line);
  EXPECT_EQ(line, "A B C       ");
}

TEST_F(RafMessages, TimeTexts) {
  std::string t;
  RFTIME(t, 1);
  EXPECT_EQ(t, "20240501  090503");
  RFTIME(t, 2);
  EXPECT_EQ(t, "24-05-01 09:05:03");
  clocks_set_local_time_source([] { return LocalDateTime{1999, 12, 31, 23, 59, 58}; });
  RFTIME(t, 1);
  EXPECT_EQ(t, "19991231  235958");
}

TEST_F(RafMessages, TraceLineGoesToTheErrorUnits) {
  UnitCapture out(kMsg);
  RAFINI(kMsg);
  RFTRAC("RAFOLD");
  EXPECT_EQ(out.lines(), (Lines{"", " *** Error return from RAFOLD"}));
}

TEST_F(RafMessages, TransferFailuresBecomeLibraryCodes) {
  int ierr = -993;
  RFIOER(ierr, "RFALL ", 0, 0);
  EXPECT_EQ(ierr, 1043);
  ierr = -5008;
  RFIOER(ierr, "RFSMFP", 0, 2);
  EXPECT_EQ(ierr, 1036);
  ierr = -28;
  RFIOER(ierr, "RFPKEY", 0, 1);
  EXPECT_EQ(ierr, 1035);
}

// ------------------------------------------------------------------ MSGBUF

std::vector<std::int32_t> prepared_buffer(int words) {
  std::vector<std::int32_t> b(static_cast<std::size_t>(words), 0);
  // MSGBUF knows a text buffer by the mark -321 in word 1. Word 2 is the length, word 3 receives
  // the status, and words 4 and 5 start at 11, the first text word. Text takes one word per
  // character, and storing moves word 5 to the word after the terminator.
  b[0] = -321;
  b[1] = words;
  b[3] = 11;
  b[4] = 11;
  return b;
}

std::string fetch(std::vector<std::int32_t>& b, std::size_t field) {
  std::string t(field, ' ');
  MSGBUF(b, 0, t, "Fetch");
  return t;
}

TEST_F(RafMessages, MessageBufferKeepsTheFirstErrorAndAppendsLaterOnes) {
  std::vector<std::int32_t> b = prepared_buffer(200);
  std::string warn = "warning";
  MSGBUF(b, 5, warn, "Store");
  EXPECT_EQ(b[2], 5);
  std::string e1 = "first error   ";
  MSGBUF(b, -1, e1, "Store");
  EXPECT_EQ(b[2], -1);
  std::string e2 = "second";
  MSGBUF(b, -7, e2, "s");
  std::string w2 = "later warning";
  MSGBUF(b, 3, w2, "Store");
  EXPECT_EQ(b[2], -1);
  // The first error has replaced the stored warning, the second is joined with a line feed, and a
  // warning after an error is dropped: 11 + 1 + 6 characters, the terminator and 11 blanks make
  // the 30 fetched.
  EXPECT_EQ(fetch(b, 30), std::string("first error\nsecond") + '\0' + std::string(11, ' '));
}

TEST_F(RafMessages, MessageBufferOverflowCutsAndMarks) {
  std::vector<std::int32_t> b = prepared_buffer(120);
  std::string first = "abc";
  MSGBUF(b, -2, first, "Store");  // words 11..13, terminator 14, word 5 = 15
  EXPECT_EQ(b[4], 15);
  std::string longer(200, 'x');
  MSGBUF(b, -2, longer, "Store");  // 105 characters fit: words 15..119, terminator 120
  // The cut replaces status -2 by -103, and word 5 ends at 121, one past the last word of the
  // buffer.
  EXPECT_EQ(b[2], -103);
  EXPECT_EQ(b[4], 121);
  EXPECT_EQ(b[119], 0);
  EXPECT_EQ(fetch(b, 200).substr(0, 5), "abc\nx");
}

TEST_F(RafMessages, SmallBuffersAndUnpreparedBuffersAreLeftAlone) {
  std::vector<std::int32_t> small = prepared_buffer(100);
  const std::vector<std::int32_t> before = small;
  std::string t = "text";
  MSGBUF(small, -1, t, "Store");
  EXPECT_EQ(small, before);
  std::vector<std::int32_t> raw = prepared_buffer(150);
  raw[0] = -1;
  const std::vector<std::int32_t> raw_before = raw;
  MSGBUF(raw, -1, t, "Store");
  EXPECT_EQ(raw, raw_before);
  // A damaged pointer word cannot move text past the buffer.
  std::vector<std::int32_t> damaged = prepared_buffer(150);
  damaged[4] = 1000000;
  std::string x(50, 'x');
  // Two stores, so the second also runs on whatever pointer the first left behind. Nothing is
  // compared afterwards; an access outside the vector would show as a crash or in a memory
  // checker.
  MSGBUF(damaged, -1, x, "Store");
  MSGBUF(damaged, -1, x, "Store");
  std::string f(10, ' ');
  damaged[3] = -5;
  MSGBUF(damaged, 0, f, "F");
}

TEST_F(RafMessages, MessageUnitGetsOneLinePerLineFeed) {
  UnitCapture out(kMsg);
  // A unit number in the first word makes MSGBUF print the text there instead of keeping it;
  // trailing blanks are dropped.
  std::vector<std::int32_t> unit = {kMsg};
  std::string text = "*** ERROR IN INIRAF ***\nNo File name Specified" + std::string(20, ' ');
  MSGBUF(unit, -1, text, "Store");
  EXPECT_EQ(out.lines(), (Lines{"*** ERROR IN INIRAF ***", "No File name Specified"}));
}

}  // namespace
}  // namespace tendra::raf_messages_test
