/*
 * Drives the answer input from macro files, the terminal and the error menu, and checks both the
 * returned codes and the lines shown. The macro tests follow one path: write_file makes a file, a
 * DO command opens it, MACANS hands out its lines, and MACERR asks what to do with a wrong one.
 * Open files, switches and the count of input ends carry over from call to call, so the order of
 * calls inside a test matters. transcript() gives only the output since its last call.
 */
#include "base/answer_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "base/dialogue_switches.h"
#include "base/macro_commands.h"
#include "base/tests/dialogue_fixture.h"

namespace tendra::answer_input_test {
namespace {

using AnswerInputTest = DialogueTest;

// Runs one command line through MACCMD and keeps only the status; the other results are dropped.
void command(std::string_view line, int& status) {
  int ifile = 0, iresu = 0, code = 0;
  std::array<int, 2> pair{};
  MACCMD(line, ifile, iresu, pair, code, status);
}

TEST_F(AnswerInputTest, WriteTrimsAndMarksPromptsOnTheTerminalOnly) {
  UnitCapture other(30);
  struct Case {
    std::string_view id;
    int unit;
    std::string text;
    Lines terminal;
    Lines file;
  };
  // Trailing blanks go, but a prompt keeps one on the terminal, and an all-blank text still gives
  // a line holding one blank. The nul case passes its length because a plain literal would end at
  // the first zero byte; those bytes are trimmed like blanks.
  const Case cases[] = {
      {" ", 6, " text   ", {" text"}, {}},
      {"$", 6, " Prompt :  ", {" Prompt : "}, {}},
      {"CLEAR", 6, " gone", {}, {}},
      {" ", 6, "    ", {" "}, {}},
      {" ", 6, "", {" "}, {}},
      {" ", 6, std::string("nul\0\0 ", 6), {"nul"}, {}},
      {"$", 30, "no prompt here ", {}, {"no prompt here"}},
      {"CLEAR", 30, "gone too", {}, {}},
  };
  // The capture of unit 30 keeps growing, so each case compares only the lines past this index.
  std::size_t file_seen = 0;
  for (const Case& c : cases) {
    MACWRT(c.id, c.unit, c.text);
    EXPECT_EQ(transcript(), c.terminal) << c.text;
    const Lines all = other.lines();
    EXPECT_EQ(Lines(all.begin() + static_cast<std::ptrdiff_t>(file_seen), all.end()), c.file)
        << c.text;
    file_seen = all.size();
  }
  // Silent: nothing on the terminal units, files still written.
  set(kSwitchSilent, 1);
  MACWRT(" ", 6, "hidden");
  MACWRT(" ", 30, "kept");
  EXPECT_EQ(transcript(), Lines{});
  EXPECT_EQ(other.lines().back(), "kept");
}

TEST_F(AnswerInputTest, ReadLineFillsTheBufferAndReportsTheEnd) {
  write_file("in.txt", {"short", "a line longer than ten", "crlf\r"});
  UnitOpen how;
  how.status = kOpenReadOnly;
  ASSERT_EQ(unit_open(31, "in.txt", how), 0);
  // The buffer's length limits what is kept of a line, and the # marks show that a shorter line is
  // padded with blanks over the old content.
  std::string line(10, '#');
  int end = 7;
  MACRLN(31, line, end);
  EXPECT_EQ(line, "short     ");
  EXPECT_EQ(end, 0);
  MACRLN(31, line, end);
  EXPECT_EQ(line, "a line lon");
  MACRLN(31, line, end);
  EXPECT_EQ(line, "crlf      ");
  MACRLN(31, line, end);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(line, std::string(10, ' '));

  MACRLN(32, line, end);  // not connected: a read error
  EXPECT_EQ(end, -kIoNotConnected);

  set(kSwitchSilent, 1);
  // Marker values: finding them unchanged shows that a silent read touches neither the buffer nor
  // the end flag.
  line = "untouched";
  end = 5;
  MACRLN(31, line, end);
  EXPECT_EQ(line, "untouched");
  EXPECT_EQ(end, 5);
}

TEST_F(AnswerInputTest, TwentyEndsInARowAreToleratedTheNextEndsTheRun) {
  write_file("one.txt", {"x"});
  terminal({});
  std::string line(8, ' ');
  int end = 0;
  // Each of the twenty ends returns normally. The read from unit 31 sets the count back, so twenty
  // more pass below and only the one after them stops the run.
  for (int i = 0; i < 20; ++i) MACRLN(kUnitStdin, line, end);
  EXPECT_EQ(end, 1);
  // A successful read on any unit starts the count again.
  UnitOpen how;
  how.status = kOpenReadOnly;
  ASSERT_EQ(unit_open(31, "one.txt", how), 0);
  MACRLN(31, line, end);
  EXPECT_EQ(end, 0);
  for (int i = 0; i < 20; ++i) MACRLN(kUnitStdin, line, end);
  prepare_child();
  // EXPECT_EXIT runs the call in a child process, so this test goes on afterwards and can check
  // the closing lines the child wrote.
  EXPECT_EXIT(MACRLN(kUnitStdin, line, end), ::testing::ExitedWithCode(kDialogueStopExit), "");
  EXPECT_EQ(transcript(), (Lines{"", "", "     Program terminated by routine MACRLN", ""}));
}

TEST_F(AnswerInputTest, IdentifierCheck) {
  struct Case {
    int nwck;
    std::string_view ident;
    std::string_view question;
    int match;
  };
  // Up to nwck words are compared, and a count of 0 accepts any text, while an empty identifier
  // fails with a count of 2. Depth_of_water_level matches Depth_of_sea because both begin with the
  // same eight characters, Depth_of.
  const Case cases[] = {
      {0, "anything", "Keep the results", 1},
      {2, "Keep the", "Keep the results", 1},
      {2, "Kee th", "Keep the results", 1},    // abbreviations
      {2, "keep THE", "Keep the results", 1},  // case does not matter
      {2, "Keep them", "Keep the results", 0},
      {5, "* the results", "Keep the results", 1},  // "*" matches any word
      {1, "Keep them", "Keep the results", 1},      // only NWCK words count
      {3, "Keep the", "Keep the results", 1},       // fewer macro words: those
      {3, "Keep the results", "Keep it", 0},        // fewer question words
      {2, ".5 m", "0.5 m", 1},
      {2, "-.25 s", "-0.25 s", 1},
      {2, "0.5 m", ".5 m", 1},
      {2, ".5 m", "1.5 m", 0},
      {2, "", "Keep the results", 0},
      {2, "Depth_of_water_level", "Depth_of_sea", 1},  // 8 characters compared
  };
  for (const Case& c : cases) {
    set(kSwitchIdentWords, c.nwck);
    int match = -1;
    IDCHK(1, c.ident, c.question, match);
    EXPECT_EQ(match, c.match) << c.ident << " / " << c.question;
  }
  // Without split the words of the last split are used again.
  set(kSwitchIdentWords, 2);
  int match = -1;
  IDCHK(1, "Water depth", "Water depth", match);
  // This text would not match if it were split, so the result 1 comes from the words stored by the
  // call before.
  IDCHK(0, "ignored text", "Water depth", match);
  EXPECT_EQ(match, 1);
  IDCHK(0, "Water depth", "Wave height", match);
  EXPECT_EQ(match, 0);
}

TEST_F(AnswerInputTest, ReplayedLinesAreAnswersCommentsCommandsOrContinued) {
  // Eleven lines give the nine steps below: 1 2 & takes in the line after it, and so does x '
  // after & on, whose text behind the & is lost. In a & b ' c the & stands before the quote with
  // text behind it and continues nothing.
  write_file("LINES.MAC", {
                              "'shown comment' not this",
                              "''hidden comment",
                              "' 'hidden as well",
                              "   abc@def    x",
                              "   @  WAIT ON",
                              "",
                              "1 2 &",
                              "3 ' ident",
                              "a & b ' c",
                              "x ' after & on",
                              "next",
                          });
  int status = 0;
  command(" DO lines", status);
  ASSERT_EQ(GET_IPAR(kSwitchMacroLevel), 1);
  struct Step {
    int code;
    std::string line;  // without trailing blanks
    Lines shown;
  };
  // Code 0 is an answer, 1 a comment or a command already carried out, 10 an empty line. The @
  // marks a command only as the first non-blank, so abc@def is an answer, with its run of blanks
  // reduced to one.
  const Step steps[] = {
      {1, "'shown comment' not this", {" 'shown comment"}},
      {1, "''hidden comment", {}},
      {1, "' 'hidden as well", {}},
      {0, "abc@def x", {}},
      {1, "  WAIT ON", {}},
      {10, "", {}},
      {0, "1 2 3 ' ident", {}},
      {0, "a & b ' c", {}},
      {0, "x ' after next", {}},
  };
  for (const Step& s : steps) {
    std::string question = "Question";
    std::string line(80, ' ');
    int code = -1, unit = 0;
    SwitchCopy sw;
    MACANS(0, question, line, 80, code, sw, unit, status);
    EXPECT_EQ(code, s.code) << s.line;
    // On a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the substring is
    // empty.
    EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), s.line);
    EXPECT_EQ(transcript(), s.shown) << s.line;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(unit, kUnitStdout);
  }
  // Shows that the WAIT ON line took effect during the replay and was not just reported.
  EXPECT_EQ(GET_IPAR(kSwitchWait), 1);
}

TEST_F(AnswerInputTest, TerminalLinesAreNeverContinuedAndEndOfInputPromptsAgain) {
  terminal({"1 2 &", "3"});
  std::string question = "  Give   values ";
  std::string line(80, ' ');
  int code = -1, unit = 0, status = 0;
  SwitchCopy sw;
  MACANS(0, question, line, 80, code, sw, unit, status);
  // The & stays in the answer, and the second terminal line is left for the next call. The
  // question is tidied in place, its leading and repeated blanks removed.
  EXPECT_EQ(line.substr(0, 5), "1 2 &");
  EXPECT_EQ(question.substr(0, 12), "Give values ");
  MACANS(0, question, line, 80, code, sw, unit, status);
  EXPECT_EQ(line.substr(0, 2), "3 ");
  EXPECT_EQ(transcript(), Lines{});
  // At the end of the terminal input the question is asked again until the
  // run ends.
  prepare_child();
  EXPECT_EXIT(MACANS(0, question, line, 80, code, sw, unit, status),
              ::testing::ExitedWithCode(kDialogueStopExit), "");
  const Lines t = transcript();
  // Twenty tolerated ends each bring the question again, then come four closing lines, of which
  // index 22 is the third.
  ASSERT_EQ(t.size(), 20u + 4u);
  EXPECT_EQ(t.front(), " Give values : ");
  EXPECT_EQ(t[19], " Give values : ");
  EXPECT_EQ(t[22], "     Program terminated by routine MACRLN");
}

TEST_F(AnswerInputTest, EndOfTerminalInBatchModeIsAnError) {
  terminal({});
  set(kSwitchBatch, 1);
  std::string question = "Q";
  std::string line(80, ' ');
  int code = -1, unit = 0, status = 0;
  SwitchCopy sw;
  MACANS(0, question, line, 80, code, sw, unit, status);
  // Batch value 1 hands the end of input to the caller as status -1; with value 2 the same call
  // ends the run.
  EXPECT_EQ(status, -1);
  set(kSwitchBatch, 2);
  EXPECT_EXIT(MACANS(0, question, line, 80, code, sw, unit, status),
              ::testing::ExitedWithCode(kDialogueStopExit), "");
}

TEST_F(AnswerInputTest, CommentsAreCopiedIntoTheFileBeingRecorded) {
  terminal({"@ OPEN notes", "'  a comment   typed", "answer"});
  std::string question = "Q";
  std::string line(80, ' ');
  int code = -1, unit = 0, status = 0;
  SwitchCopy sw;
  MACANS(0, question, line, 80, code, sw, unit, status);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(sw.IMACOUT, 1);
  EXPECT_EQ(sw.MACLEV, 1);
  MACANS(0, question, line, 80, code, sw, unit, status);
  EXPECT_EQ(code, 1);
  MACANS(0, question, line, 80, code, sw, unit, status);
  EXPECT_EQ(code, 0);
  // MACANS does not write the answer itself: it returns the recording unit, and the file checked
  // below holds only the comment.
  EXPECT_EQ(unit, kMacroUnit);
  // Closes the recorded file before it is read back, which also gives the closing notice checked
  // last.
  MACEND();
  EXPECT_EQ(read_file("NOTES.MAC"), (Lines{" '  a comment   typed"}));
  EXPECT_EQ(transcript(), (Lines{" ** File NOTES.MAC is closed **"}));
}

TEST_F(AnswerInputTest, ErrorDialogueMenu) {
  write_file("M.MAC", {"first", "second"});
  struct Case {
    int kind;
    Lines replies;
    int code;
    int level_after;
    int reports;  // times the report was shown
  };
  // The report is shown once for each reply read, so a, x, i gives 3: the first two are refused
  // for kind 2 and the menu returns.
  const Case cases[] = {
      {1, {"a"}, kErrorAccept, 1, 1},
      {2, {"a", "x", "i"}, kErrorIgnore, 1, 3},  // A is no choice for wrong input
      {1, {"s"}, kErrorStopped, 0, 1},
      {2, {"R"}, kErrorTerminal, 1, 1},
  };
  for (const Case& c : cases) {
    // Closes the file that an earlier case may have left open at level 1, so each DO starts from
    // level 0.
    MACEND();
    int status = 0;
    command(" DO m", status);
    std::string question = "Q";
    std::string line(80, ' ');
    int code = -1, unit = 0;
    SwitchCopy sw;
    MACANS(0, question, line, 80, code, sw, unit, status);
    ASSERT_EQ(line.substr(0, 5), "first");
    terminal(c.replies);
    // Drops the output so far, so that the count below covers MACERR alone.
    transcript();
    MACERR(c.kind, line, "Q", code, sw, status);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sw.MACLEV, c.level_after);
    const Lines t = transcript();
    EXPECT_EQ(std::count(t.begin(), t.end(), " *** MACRO file error              ***"), c.reports);
    if (c.code == kErrorTerminal) {
      // The line is read again.
      MACANS(0, question, line, 80, code, sw, unit, status);
      EXPECT_EQ(line.substr(0, 5), "first");
    }
  }
}

TEST_F(AnswerInputTest, ErrorDialogueOnClosedInputEndsTheRun) {
  write_file("M.MAC", {"first"});
  int status = 0;
  command(" DO m", status);
  terminal({});
  std::string line = "first";
  int code = 0;
  SwitchCopy sw;
  prepare_child();
  EXPECT_EXIT(MACERR(2, line, "Q", code, sw, status), ::testing::ExitedWithCode(kDialogueStopExit),
              "");
  const Lines t = transcript();
  // The report and menu come again after every end of input.
  EXPECT_EQ(std::count(t.begin(), t.end(), "I->  Select option : "), 21);
  EXPECT_EQ(t[t.size() - 2], "     Program terminated by routine MACRLN");
}

TEST_F(AnswerInputTest, ErrorDialogueInBatchModeClosesAllMacroFiles) {
  // The first line of A starts B, so both files are open, B inside A, when MACERR is called.
  write_file("A.MAC", {"@ DO b 3", "x"});
  write_file("B.MAC", {"y"});
  set(kSwitchBatch, 1);
  int status = 0;
  command(" DO a", status);
  std::string question = "Q";
  std::string line(80, ' ');
  int code = -1, unit = 0;
  SwitchCopy sw;
  MACANS(0, question, line, 80, code, sw, unit, status);  // the DO of B
  MACANS(0, question, line, 80, code, sw, unit, status);
  EXPECT_EQ(line.substr(0, 2), "y ");
  transcript();
  // In batch mode no menu is shown and the error goes back as status -1. The inner file closes
  // first; B was asked to run 3 times, but its first pass is cut short, so 0 are reported.
  MACERR(2, line, "Q", code, sw, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(sw.MACLEV, 0);
  EXPECT_EQ(sw.IMACIN, 0);
  EXPECT_EQ(
      transcript(),
      (Lines{" ", " *** MACRO file error              ***",
             " *** Wrong input                   ***", " ", " Input is read from file : B.MAC", " ",
             " Read from macro file  : y", " ** File B.MAC is closed **",
             "    Computations performed     0 times", " ** File A.MAC is closed **"}));
}

}  // namespace
}  // namespace tendra::answer_input_test
