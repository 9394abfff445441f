/*
 * Drives YESNO, ASKPAR and ASKVAL from typed or replayed lines to the returned values, the status
 * and the transcript. A test queues its answers with terminal(), which reconnects unit 5, asks its
 * questions, and compares what transcript() yields since its previous call. Macro files are either
 * written by hand or recorded after an @ OPEN or @ CREATE answer, and then replayed with @ DO.
 * Switches, open macro files and the unread rest of the terminal carry over from one question to
 * the next, so the order of the calls within a test matters.
 */
#include "base/dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/answer_input.h"
#include "base/dialogue_switches.h"
#include "base/macro_commands.h"
#include "base/tests/dialogue_fixture.h"

namespace tendra::dialogue_test {
namespace {

// Fills with blanks up to w but leaves a longer text whole, since resize with a smaller size would
// cut it. "Length" at width 36 gets 30 blanks.
std::string pad(std::string s, std::size_t w) {
  s.resize(std::max(w, s.size()), ' ');
  return s;
}

// Prompt line of YESNO: the question in 64 columns and the prompt character.
std::string yesno_prompt(const std::string& q, char pc = ':') {
  // During a displayed replay the prompt character is '>' and the line read from the file follows
  // directly after the last blank.
  return " " + pad(q, 64) + " " + pc + " ";
}

// Three real parameters whose start values 1, 2 and 3 make a kept value distinguishable from an
// answered one. The limits are low and high pairs in parameter order. The status starts at 99,
// which no expectation uses, so an ASKPAR that fails to set it is noticed.
struct Dims {
  std::array<std::string, 3> names = {"Length", "Width", "Height"};
  std::array<float, 6> limits = {0, 10, 0, 10, 0, 10};
  std::array<int, 3> ivalues = {0, 0, 0};
  std::array<float, 3> rvalues = {1, 2, 3};
  std::array<std::string, 3> cvalues = {"", "", ""};
  int status = 99;

  // The default question holds a run of three blanks, which the prompt must show as one. The type
  // string has one letter per parameter. The switch values handed back go into locals and are
  // dropped here.
  void ask(std::string_view question = "Give the   dimensions") {
    int ifile = -1, iresu = -1;
    std::array<int, 2> pair{};
    ASKPAR(ifile, iresu, pair, question, 3, "RRR", names, limits, ivalues, rvalues, cvalues,
           status);
  }
};

// The answer starts at -7, neither yes nor no, so a result of -7 proves that YESNO gave up without
// storing an answer. The default is a copy, so its clamping is not visible to the caller.
int yesno(std::string_view question, int def, int& status) {
  int ifile = -1, iresu = -1;
  std::array<int, 2> pair{};
  int answer = -7;
  YESNO(ifile, iresu, pair, question, def, answer, status);
  return answer;
}

// The values are nv items of w characters laid end to end: "ONE   TWO   " is two items of six. The
// string is passed by value and returned, so the test's literal serves as the old contents.
std::string askval(std::string question, int nv, int w, std::string values, int& status) {
  int ifile = -1, iresu = -1;
  std::array<int, 2> pair{};
  ASKVAL(ifile, iresu, pair, question, nv, w, values, status);
  return values;
}

using QuestionTest = DialogueTest;

TEST_F(QuestionTest, YesNoTakesFirstLetterAndAsksAgainSilentlyForAnythingElse) {
  struct Case {
    int def;
    std::vector<std::string> typed;
    int answer;
    int asked;  // prompts shown
  };
  // In the case typed as x, ?, n the first two lines are refused without a message and only cost
  // another prompt, hence three prompts. The last case passes a default of 5, which counts as yes,
  // and the slash accepts it.
  const Case cases[] = {
      {0, {"yes please"}, 1, 1}, {0, {"Y"}, 1, 1},           {1, {"no"}, 0, 1}, {1, {""}, 1, 1},
      {0, {"/"}, 0, 1},          {0, {"x", "?", "n"}, 0, 3}, {5, {"/"}, 1, 1},
  };
  for (const Case& c : cases) {
    terminal(c.typed);
    int status = 99;
    // YESNO writes the clamped default back, 5 becoming 1, so it gets a variable of its own and
    // the table keeps the original.
    int def = c.def;
    int ifile = -1, iresu = -1;
    std::array<int, 2> pair{};
    int answer = -7;
    YESNO(ifile, iresu, pair, "Keep  the   results?", def, answer, status);
    EXPECT_EQ(answer, c.answer) << c.typed.back();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(def, std::min(c.def, 1));
    const std::string q = c.def >= 1 ? "Keep the results? (Y)" : "Keep the results? (N)";
    // A prompt consists of a blank line and the question line, so three prompts make six lines.
    Lines expected;
    for (int i = 0; i < c.asked; ++i) {
      expected.push_back(" ");
      expected.push_back(yesno_prompt(q));
    }
    EXPECT_EQ(transcript(), expected) << c.typed.back();
  }
}

// The slash counts as an item and keeps the old second value: 4 / 6 over 1, 2, 3 gives 4, 2, 6.
TEST_F(QuestionTest, AskParStoresAllItemsButSlashes) {
  terminal({"4 / 6"});
  Dims d;
  d.ask();
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(d.rvalues, (std::array<float, 3>{4, 2, 6}));
  EXPECT_EQ(transcript(), (Lines{" ", " " + pad("Give the dimensions", 36) + " : "}));
}

// Two items for three parameters are refused as a whole. The Width prompt still offers 2.00000, so
// the 5 from the refused line was not stored, and the slash answered there keeps 2.
TEST_F(QuestionTest, AskParWithWrongCountWarnsAndAsksEachParameter) {
  terminal({"4 5", "7", "/", "9"});
  Dims d;
  d.ask();
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(d.rvalues, (std::array<float, 3>{7, 2, 9}));
  EXPECT_EQ(transcript(), (Lines{
                              " ",
                              " " + pad("Give the dimensions", 36) + " : ",
                              " ** WARNING **  3 input parameters are required",
                              " " + pad("Length", 36) + " (     1.00000      ) : ",
                              " " + pad("Width", 36) + " (     2.00000      ) : ",
                              " " + pad("Height", 36) + " (     3.00000      ) : ",
                          }));
}

// Three slashes satisfy the count, so there is no warning. Status 10 tells the caller that no
// value was entered, as opposed to 0 for an answer and -1 for an error.
TEST_F(QuestionTest, AskParKeepsEverythingOnSlashesAndReportsNoValue) {
  terminal({"/ / /"});
  Dims d;
  d.ask();
  EXPECT_EQ(d.status, 10);
  EXPECT_EQ(d.rvalues, (std::array<float, 3>{1, 2, 3}));
}

TEST_F(QuestionTest, AskParRangeCheckOnlyWhenSwitchedOn) {
  // One integer parameter, limits 0 and 10, answered 11 then 5.
  const std::array<std::string, 1> names = {"Number of   segments"};
  const std::array<float, 2> limits = {0, 10};
  std::array<float, 1> r = {0};
  std::array<std::string, 1> c = {""};
  for (const int irck : {0, 1}) {
    set(kSwitchRangeCheck, irck);
    // With the check off only the 11 is read. Reconnecting the terminal on the next pass discards
    // the unread 5, which would otherwise answer the next question.
    terminal({"11", "5"});
    std::array<int, 1> iv = {3};
    int status = 99, ifile = 0, iresu = 0;
    std::array<int, 2> pair{};
    ASKPAR(ifile, iresu, pair, "ignored", 1, "I", names, limits, iv, r, c, status);
    EXPECT_EQ(status, 0);
    // A single parameter is asked by its name and its current value; the question text "ignored"
    // does not appear.
    const std::string prompt1 = " " + pad("Number of segments", 36) + " (                3 ) : ";
    if (irck == 0) {
      EXPECT_EQ(iv[0], 11);
      EXPECT_EQ(transcript(), (Lines{" ", prompt1}));
    } else {
      EXPECT_EQ(iv[0], 5);
      // The refused 11 is not stored: the second prompt still shows the old value 3, and the 5
      // then ends the question.
      EXPECT_EQ(
          transcript(),
          (Lines{" ", prompt1, " ** WARNING **",
                 " Valid range of parameter  1 is (    0.00000     ,    10.0000     )", prompt1}));
    }
  }
}

TEST_F(QuestionTest, AskParLongQuestionStandsOnItsOwnLine) {
  terminal({"1 2 3"});
  Dims d;
  // These 52 characters exceed the 36 columns of the question field. The colon on the following
  // line still stands in column 39, where it also stands after a short question.
  const std::string q = "Give the length, the width and the height of the box";
  d.ask(q);
  EXPECT_EQ(transcript(), (Lines{" ", " " + q, std::string(38, ' ') + ": "}));
}

TEST_F(QuestionTest, AskValShowsRulerOldAndNewValues) {
  // The first item takes "abc" filled up to six characters and the second keeps TWO. The ruler
  // under the question has one hyphen for each character of the field.
  terminal({"abc", "/"});
  int status = 99;
  EXPECT_EQ(askval("Give   names", 2, 6, "ONE   TWO   ", status), "abc   TWO   ");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(transcript(), (Lines{" ", " Give names", "         ------", " Old 1  (ONE   )",
                                 " New 1 : ", " Old 2  (TWO   )", " New 2 : "}));
  // A single item is shown without number.
  terminal({""});
  // An empty line keeps the old item as a slash does, and the two characters come back filled to
  // the field width of four.
  EXPECT_EQ(askval("Name", 1, 4, "AB", status), "AB  ");
  EXPECT_EQ(transcript(), (Lines{" ", " Name", "         ----", " Old    (AB  )", " New   : "}));
}

// A six-character answer field must not cut a macro command typed or
// replayed at the prompt: "@ DO longname" opens LONGNAME.MAC, never L.MAC.
TEST_F(QuestionTest, AskValReadsAMacroCommandFromTheWholeLine) {
  struct Case {
    const char* what;
    std::string typed;
    int level;  // macro level of the answer
  };
  const Case cases[] = {
      {"typed", "@ DO longname", 1},
      {"after more blanks than the field is wide", "        @   DO  longname", 1},
      {"replayed from a file", "@ DO outer", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case leaves its macro files open, at level 1 or 2. Closing them first makes the level of
    // the next case count from 0 again.
    MACEND();
    write_file("LONGNAME.MAC", {" xyz"});
    write_file("OUTER.MAC", {"   @   DO   longname"});
    // Decoys for a command cut to six characters: "@ DO longname" would become "@ DO l" and open
    // L.MAC, and the answer would then be "cut" instead of "xyz".
    for (const char* cut : {"L.MAC", "O.MAC"}) write_file(cut, {" cut"});
    terminal({c.typed});
    int status = 99;
    EXPECT_EQ(askval("Name", 1, 6, "OLD", status), "xyz   ");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), c.level);
  }
  MACEND();
}

TEST_F(QuestionTest, PrintIndentedFramesLinesAndIsQuietDuringReplay) {
  const std::vector<std::string> lines = {"first line   ", "", "  third"};
  PRTIND(1, 2, 3, lines);
  // The first two arguments count the blank lines before and after the text, the third the lines
  // taken. Trailing blanks are dropped and one leading blank is added, so two blanks before
  // "third" become three.
  EXPECT_EQ(transcript(), (Lines{" ", " first line", " ", "   third", " ", " "}));
  set(kSwitchMacroIn, 1);
  PRTIND(1, 1, 3, lines);
  EXPECT_EQ(transcript(), Lines{});
  set(kSwitchDisplay, 1);
  PRTIND(0, 0, 1, lines);
  EXPECT_EQ(transcript(), (Lines{" first line"}));
}

// The three question routines answered from one macro file in batch mode,
// with the display switched on by the file itself.
TEST_F(QuestionTest, MacroFileDrivesAllQuestionsInBatchMode) {
  // The opening comment is shown only up to its second quote, and it is shown although it stands
  // before the DISPLAY command.
  write_file("SESSION.MAC", {
                                "'Session for the test' not shown",
                                "@ DISPLAY ON",
                                " 4 / 6                                ' Give the dimensions",
                                " abc",
                                " /",
                                " Y                     ' Keep the results? (N)",
                            });
  set(kSwitchBatch, 1);
  terminal({"@ DO session"});
  Dims d;
  d.ask();
  int status = 99;
  const std::string values = askval("Give names", 2, 6, "ONE   TWO   ", status);
  EXPECT_EQ(status, 0);
  const int answer = yesno("Keep the results?", 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(d.rvalues, (std::array<float, 3>{4, 2, 6}));
  EXPECT_EQ(values, "abc   TWO   ");
  EXPECT_EQ(answer, 1);
  // The first prompt appears with a colon because the question began on the terminal, where @ DO
  // was typed; it is repeated with '>' once the file answers. For the slash the display gives the
  // value kept, TWO, and not the slash itself.
  EXPECT_EQ(transcript(),
            (Lines{
                " ",
                " " + pad("Give the dimensions", 36) + " : ",
                " 'Session for the test",
                " " + pad("Give the dimensions", 36) + " > 4 / 6 ' Give the dimensions",
                " ",
                " Give names",
                "         ------",
                " Txt 1 > abc",
                " Txt 2 > TWO",
                yesno_prompt("Keep the results? (N)", '>') + "Y ' Keep the results? (N)",
            }));
  // The end of the file closes it; the terminal has nothing more to say,
  // which in batch mode is an error, not a wait.
  EXPECT_EQ(yesno("Anything else?", 0, status), -7);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(transcript(), (Lines{" ** Macro file SESSION.MAC is closed **", " ",
                                 yesno_prompt("Anything else? (N)")}));
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
}

TEST_F(QuestionTest, RecordedAnswersReplayToTheSameValues) {
  // The first entry starts the recording and is not an answer itself. The star is recorded as an
  // answer to be given at replay time, so the recording session needs the y after it.
  terminal({"@ OPEN rec", "'a comment", "4 / 6", "abc", "/", "*", "y"});
  Dims d;
  d.ask();
  int status = 99;
  const std::string values = askval("Give names", 2, 6, "ONE   TWO   ", status);
  const int answer = yesno("Keep the results?", 0, status);
  int ifile = 0, iresu = 0, code = 0;
  std::array<int, 2> pair{};
  // The command is passed without its @ sign, yet the recorded line has it.
  MACCMD(" CLOSE", ifile, iresu, pair, code, status);
  // ASKVAL records the value kept, TWO, where the user typed a slash, while ASKPAR records its
  // slash as typed.
  EXPECT_EQ(read_file("REC.MAC"), (Lines{
                                      " 'a comment",
                                      " 4 / 6                                ' Give the dimensions",
                                      " abc",
                                      " TWO",
                                      " *                     ' Keep the results?",
                                      " @ CLOSE",
                                  }));
  EXPECT_EQ(d.rvalues, (std::array<float, 3>{4, 2, 6}));
  EXPECT_EQ(values, "abc   TWO   ");
  EXPECT_EQ(answer, 1);

  // Replay with every identifier word checked; the "*" answer is asked on
  // the terminal.
  transcript();
  set(kSwitchBatch, 1);
  set(kSwitchIdentWords, 5);
  // The "no" is reserved for the star. It makes the last answer 0 although the recording session
  // ended with 1, which proves that the star is asked anew.
  terminal({"@ DO rec", "no"});
  Dims again;
  again.ask();
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.rvalues, (std::array<float, 3>{4, 2, 6}));
  EXPECT_EQ(askval("Give names", 2, 6, "ONE   TWO   ", status), "abc   TWO   ");
  EXPECT_EQ(yesno("Keep the results?", 0, status), 0);
  EXPECT_EQ(status, 0);
  // With display off, the answers taken from the file leave no prompts. What remains is the prompt
  // at which @ DO was typed, the comment, and the question passed on to the terminal.
  EXPECT_EQ(transcript(), (Lines{
                              " ",
                              " " + pad("Give the dimensions", 36) + " : ",
                              "  'a comment",
                              " ",
                              yesno_prompt("Keep the results? (N)"),
                          }));
}

// Recording a slash instead of a blank line or the current value means that a replay keeps
// whatever the caller holds at that time.
TEST_F(QuestionTest, EmptyAnswersAreRecordedAsSlash) {
  terminal({"@ CREATE empty", "", "", ""});
  int status = 99;
  EXPECT_EQ(yesno("Go on?", 1, status), 1);
  const std::array<std::string, 1> names = {"Count"};
  const std::array<float, 2> limits = {0, 10};
  std::array<int, 1> iv = {4};
  std::array<float, 1> r = {0};
  std::array<std::string, 1> c = {""};
  int ifile = 0, iresu = 0;
  std::array<int, 2> pair{};
  ASKPAR(ifile, iresu, pair, "x", 1, "I", names, limits, iv, r, c, status);
  EXPECT_EQ(status, 10);
  EXPECT_EQ(askval("Name", 1, 4, "AB", status), "AB  ");
  MACEND();
  EXPECT_EQ(read_file("EMPTY.MAC"), (Lines{" /                     ' Go on? (Y)",
                                           " /                                    ' Count", " /"}));
  // Read back, the slashes keep every value.
  set(kSwitchIdentWords, 2);
  terminal({"@ DO empty"});
  EXPECT_EQ(yesno("Go on?", 1, status), 1);
  // The recording was made with 4. Getting 7 back shows that the file carries "keep" and not the
  // old number; CD in place of AB does the same for ASKVAL.
  iv[0] = 7;
  ASKPAR(ifile, iresu, pair, "x", 1, "I", names, limits, iv, r, c, status);
  EXPECT_EQ(iv[0], 7);
  EXPECT_EQ(status, 10);
  EXPECT_EQ(askval("Name", 1, 4, "CD", status), "CD  ");
  // All three lines are used up, but the file is closed only when a further read meets its end, so
  // the level is still 1.
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 1);
}

TEST_F(QuestionTest, LongAnswerIsContinuedAndItsIdentifierStillChecked) {
  const std::array<std::string, 8> names = {"a", "b", "c", "d", "e", "f", "g", "h"};
  const std::array<float, 16> limits{};
  std::array<int, 8> iv{};
  std::array<float, 8> r{};
  std::array<std::string, 8> c{};
  int status = 99, ifile = 0, iresu = 0;
  std::array<int, 2> pair{};
  // The 63 characters leave no room for the identifier, so the record ends in & and the identifier
  // moves to a second line. Eighths are exact in binary, which lets the replayed floats be
  // compared for equality.
  const std::string answer = "100.125 200.125 300.125 400.125 500.125 600.125 700.125 800.125";
  terminal({"@ OPEN long", answer});
  ASKPAR(ifile, iresu, pair, "Give eight values", 8, "RRRRRRRR", names, limits, iv, r, c, status);
  MACEND();
  EXPECT_EQ(read_file("LONG.MAC"),
            (Lines{" " + answer + " &", std::string(37, ' ') + " ' Give eight values"}));
  // Clearing the array makes sure the values compared below come from the replay and not from the
  // recording.
  r.fill(0);
  set(kSwitchBatch, 1);
  set(kSwitchIdentWords, 3);
  terminal({"@ DO long"});
  ASKPAR(ifile, iresu, pair, "Give eight values", 8, "RRRRRRRR", names, limits, iv, r, c, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r, (std::array<float, 8>{100.125f, 200.125f, 300.125f, 400.125f, 500.125f, 600.125f,
                                     700.125f, 800.125f}));
}

TEST_F(QuestionTest, WrongCountWhileRecordingIsReplayedOneAtATime) {
  terminal({"@ OPEN split", "4 5", "7", "/", "9"});
  Dims d;
  d.ask();
  MACEND();
  // The refused "4 5" is recorded as an exclamation mark. On replay it sends ASKPAR straight to
  // the single questions, whose three lines follow.
  EXPECT_EQ(read_file("SPLIT.MAC"), (Lines{
                                        " !                             ' Give the dimensions",
                                        " 7                                    ' Length",
                                        " /                                    ' Width",
                                        " 9                                    ' Height",
                                    }));
  set(kSwitchBatch, 1);
  set(kSwitchIdentWords, 3);
  terminal({"@ DO split"});
  Dims again;
  again.ask();
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.rvalues, (std::array<float, 3>{7, 2, 9}));
}

TEST_F(QuestionTest, NestedFilesWithRepeatCounts) {
  // INNER is run twice before OUTER goes on, so the answers are yes, yes, no. The third question
  // meets the end of INNER, which prints the closing lines and brings the level from 2 back to 1.
  write_file("OUTER.MAC", {"@ DO inner 2", " N ' Again?"});
  write_file("INNER.MAC", {" Y ' Again?"});
  terminal({"@ DO outer"});
  int status = 99;
  EXPECT_EQ(yesno("Again?", 0, status), 1);
  EXPECT_EQ(yesno("Again?", 0, status), 1);
  EXPECT_EQ(yesno("Again?", 0, status), 0);
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 1);
  EXPECT_EQ(transcript(),
            (Lines{" ", yesno_prompt("Again? (N)"), " ** Macro file INNER.MAC is closed **",
                   "    Computations performed     2 times"}));
}

TEST_F(QuestionTest, IdentifierMismatchInBatchEndsMacroInput) {
  write_file("BAD.MAC", {" Y ' Delete all files"});
  set(kSwitchBatch, 1);
  set(kSwitchIdentWords, 2);
  terminal({"@ DO bad"});
  int status = 99;
  // Two identifier words are compared, and "Delete all" differs from "Keep the". The Y is
  // therefore not used: the answer stays at -7 and the macro file is closed.
  EXPECT_EQ(yesno("Keep the results?", 0, status), -7);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
  EXPECT_EQ(
      transcript(),
      (Lines{" ", yesno_prompt("Keep the results? (N)"), " ",
             " *** MACRO file error              ***", " *** Identifiers are not identical ***",
             " ", " Input is read from file : BAD.MAC", " ",
             " Expected identifier   : Keep the results? (N)",
             " Read from macro file  : Y ' Delete all files", " ** File BAD.MAC is closed **"}));
}

TEST_F(QuestionTest, IdentifierMismatchInteractiveOffersTheMenu) {
  write_file("BAD.MAC", {" Y ' Delete all files", " N ' Keep the results"});
  set(kSwitchIdentWords, 2);
  // R: answer this question on the terminal; the file line is read again
  // for the next question and accepted there with A.
  terminal({"@ DO bad", "r", "n", "A"});
  int status = 99;
  EXPECT_EQ(yesno("Keep the results?", 1, status), 0);
  EXPECT_EQ(status, 0);
  const Lines first = transcript();
  // Only the last 11 lines are compared; the size check keeps the iterator arithmetic inside the
  // vector.
  ASSERT_GE(first.size(), 12u);
  EXPECT_EQ(Lines(first.end() - 11, first.end()),
            (Lines{" ", "I->   Alternatives", "I", "I       R = Read this parameter from keyboard",
                   "I       I = Ignore this line from macro file",
                   "I       S = Stop reading from macro file", "I       A = Accept this input", "I",
                   "I->  Select option : ", " ", yesno_prompt("Keep the results? (Y)")}));
  EXPECT_EQ(yesno("Something else?", 0, status), 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(yesno("Keep the results?", 1, status), 0);
}

TEST_F(QuestionTest, WrongReplayedValueInBatchIsAnError) {
  write_file("VAL.MAC", {" maybe ' Keep the results? (N)"});
  set(kSwitchBatch, 1);
  terminal({"@ DO val"});
  int status = 99;
  // Interactively "maybe" would just be asked again; in batch mode it ends the question with an
  // error, so the answer is of no interest.
  yesno("Keep the results?", 0, status);
  EXPECT_EQ(status, -1);
  const Lines t = transcript();
  EXPECT_NE(std::find(t.begin(), t.end(), " *** Wrong input                   ***"), t.end());
  // An undecodable number for ASKPAR in batch mode as well.
  write_file("NUM.MAC", {" 1 x 3 ' Give the dimensions", " 5 ' Length", " x ' Width"});
  terminal({"@ DO num"});
  Dims d;
  d.ask();
  EXPECT_EQ(d.status, -1);
  // The undecodable first line leads to the single questions. Length has already taken its 5 when
  // the x for Width fails, and that 5 stays in place; the 1 and 3 of the first line were not
  // stored.
  EXPECT_EQ(d.rvalues, (std::array<float, 3>{5, 2, 3}));
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
}

TEST_F(QuestionTest, SwitchesChangedByCommandsAreHandedBack) {
  // Both commands are carried out before the y answers the question, so their effect is already in
  // the switches when YESNO hands them back.
  terminal({"@ FILE 3", "@ RESULT +", "y"});
  int ifile = -1, iresu = -1, def = 0, answer = 0, status = 0;
  std::array<int, 2> pair{};
  set(kSwitchMessageUnit, 12);
  set(kSwitchPairSecond, 13);
  YESNO(ifile, iresu, pair, "Go?", def, answer, status);
  EXPECT_EQ(ifile, 3);
  EXPECT_EQ(iresu, 1);
  EXPECT_EQ(pair, (std::array<int, 2>{12, 13}));
}

// With the terminal input at its end, no question waits: batch mode returns
// an error at once, interactive mode ends the run after 20 more tries.
TEST_F(QuestionTest, ClosedInputInBatchModeReturnsAnError) {
  set(kSwitchBatch, 1);
  // An empty list makes an empty file, so the very first read meets the end of the input.
  terminal({});
  int status = 99;
  yesno("Go on?", 0, status);
  EXPECT_EQ(status, -1);
  // Set back to 99, because the -1 of the previous question would satisfy the next check by
  // itself.
  status = 99;
  askval("Name", 1, 4, "AB", status);
  EXPECT_EQ(status, -1);
  Dims d;
  d.ask();
  EXPECT_EQ(d.status, -1);
}

TEST_F(QuestionTest, ClosedInputInInteractiveModeEndsTheRun) {
  using Ask = void (*)();
  // Lambdas without captures convert to plain function pointers, so the three questions fit in one
  // array.
  const Ask questions[] = {
      [] {
        int status = 0;
        yesno("Go on?", 0, status);
      },
      [] {
        int status = 0;
        askval("Name", 1, 4, "AB", status);
      },
      [] {
        Dims d;
        d.ask();
      },
  };
  for (const Ask ask : questions) {
    terminal({});
    prepare_child();
    // The question runs in a child process, because it ends the run. The parent's units and
    // switches are untouched, and it reads the child's lines from the shared transcript file.
    EXPECT_EXIT(ask(), ::testing::ExitedWithCode(kDialogueStopExit), "");
    const Lines t = transcript();
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(Lines(t.end() - 3, t.end()),
              (Lines{"", "     Program terminated by routine MACRLN", ""}));
  }
}

TEST_F(QuestionTest, StandardInputReallyClosedEndsTheRunToo) {
  // No terminal file: unit 5 is file descriptor 0 itself.
  EXPECT_EXIT(
      {
        ::close(0);
        int status = 0;
        yesno("Go on?", 0, status);
      },
      ::testing::ExitedWithCode(kDialogueStopExit), "");
}

}  // namespace
}  // namespace tendra::dialogue_test
