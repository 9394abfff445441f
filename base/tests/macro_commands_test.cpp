/*
 * Drives the "@" macro commands end to end and compares switches, status codes, terminal text and
 * files on disk with exact expected values. Commands enter in two ways: straight into MACCMD, or
 * as lines that MACANS reads from the terminal or from the macro file being replayed. Both act on
 * the same global dialogue switches and the same stack of macro levels, so a test that opens a
 * level closes it with MACEND, a CLOSE or the end of the file before it expects level 0. Reading
 * the transcript also empties it, so each check sees just the text written since the previous one.
 */
#include "base/macro_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "base/answer_input.h"
#include "base/dialogue_switches.h"
#include "base/tests/dialogue_fixture.h"

namespace tendra::macro_commands_test {
namespace {

// Compared line by line with the whole transcript, so any change of wording, spacing or order in
// the printed help has to be made here too.
const Lines kHelp = {
    "  @ HELP              Writes a list of all macro system commands",
    "  @ CREATE file   or",
    "  @ OPEN file",
    "         Opens the given file for writing. All questions and answers",
    "         until @ CLOSE is given will be written to",
    "         the macro file. If the command is given a second time before",
    "         @ CLOSE, \" @ DO file\" is stored in the macro file.",
    "  @ CLOSE             The command closes the macro file.",
    "  @ DO  file  <n>     Input is read from given file n times. n may be omitted.",
    "  @ LIST  file        The contents of the file is listed.",
    "  @ SPAWN or PAUSE    The program is set in a \"waiting condition\". A new process",
    "         is created. This means that all operating system commands can be given.",
    "  @ WAIT ON/OFF       Changes the program switch IWAIT to 1/0 respectively.",
    "  @ DISPLAY ON/OFF    Changes the program switch IDISP to 1/0 respectively.",
    "  @ RANGE   ON/OFF    Changes the program switch IRCK to 1/0 respectively.",
    "  @ BATCH   ON/OFF    Changes the program switch IBATCH to 1/0 respectively.",
    "  @ FILE <ifile>      Changes the program switch IFILE. Allowable range is 0-5.",
    "  @ RESULT <iresu>    Changes the program switch IRESU. Allowable range is 0-5.",
    "  @ IDENT  <nwck>     Max. number of ident. words in use. Allowa. range is 0-5.",
    "  @ STATUS            Lists the values of the macro parameters.",
    "  @ BACK              Backspace macro file",
    "  @ MSG_F file        Set file for printing message. @MSG_F close  will close file",
    "  @ MSG   message     Print message to file (defined by MSG_F)",
    "  *                   Marks that this parameter shall be read from terminal.",
};

// One leading blank and 78 dashes, 79 characters in all; STATUS prints it above and below its
// list, LIST only above.
const std::string kRule = " " + std::string(78, '-');

// Gives the tests two entries to the macro system. run() skips the reading of input and hands
// MACCMD a command directly, while answer() goes through MACANS, which also meets "@" lines, ends
// of files and recording.
class MacroCommandTest : public DialogueTest {
 protected:
  // Runs one command line as typed after the "@".
  int run(std::string_view line, int* code_out = nullptr) {
    // These start at zero on every call, so whatever one command leaves for the next must live in
    // the dialogue switches or the macro levels, not here.
    int ifile = 0, iresu = 0, code = 0, status = 0;
    std::array<int, 2> pair{};
    MACCMD(line, ifile, iresu, pair, code, status);
    if (code_out) *code_out = code;
    return status;
  }

  // One answer read as a question routine reads it.
  std::string answer(int* code_out = nullptr) {
    std::string question = "Question";
    // The buffer is as long as the length of 80 passed to MACANS below; the two must be changed
    // together.
    std::string line(80, ' ');
    int code = 0, unit = 0, status = 0;
    SwitchCopy sw;
    MACANS(0, question, line, 80, code, sw, unit, status);
    if (code_out) *code_out = code;
    // An all-blank line gives npos, and npos + 1 wraps to 0, so an empty answer comes back as ""
    // and needs no special case.
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
};

TEST_F(MacroCommandTest, CommandWordsAreTestedByTheirLeadingLetters) {
  struct Case {
    std::string_view line;
    int sw;  // switch expected to change, 0 for HELP
    int value;
  };
  // The rows mark how short a word may be: "D" falls through to HELP while "DISP" is taken, and
  // "BA" falls through while "BAT" is taken. "MSGX" is not accepted as MSG. A switch word with no
  // argument turns its switch on, and text after an apostrophe is ignored, so the OFF in the last
  // row has no effect.
  const Case cases[] = {
      {" DISP ON", kSwitchDisplay, 1},
      {" D", 0, 0},
      {" BA ON", 0, 0},
      {" BAT OFF", kSwitchBatch, 0},
      {" MSGX hello", 0, 0},
      {"", 0, 0},
      {" WA", kSwitchWait, 1},
      {" w On", kSwitchWait, 1},
      {" RANGE", kSwitchRangeCheck, 1},
      {" RE 3", kSwitchResult, 3},
      {" F 2", kSwitchFile, 2},
      {" I 4", kSwitchIdentWords, 4},
      {" x", 0, 0},
      {" WAIT ON ' comment OFF", kSwitchWait, 1},
  };
  for (const Case& c : cases) {
    // The terminal units and batch mode are set after the reset, since setting them earlier would
    // let the reset undo them.
    reset_dialogue_switches();
    set(kSwitchTermIn, kUnitStdin);
    set(kSwitchTermOut, kUnitStdout);
    set(kSwitchBatch, 1);  // HELP without its pause
    EXPECT_EQ(run(c.line), 0) << c.line;
    if (c.sw == 0) {
      EXPECT_EQ(transcript(), kHelp) << c.line;
    } else {
      EXPECT_EQ(GET_IPAR(c.sw), c.value) << c.line;
      // A switch command that succeeds is silent; any text here would mean that the word had
      // fallen through to HELP or to an error.
      EXPECT_EQ(transcript(), Lines{}) << c.line;
    }
  }
}

// Only "off", in upper or lower case, clears a switch. Any other argument sets it, which is why
// "anything" is tried after "off", when the switch is known to be 0.
TEST_F(MacroCommandTest, OnOffSwitches) {
  const std::pair<std::string_view, int> commands[] = {{" WAIT", kSwitchWait},
                                                       {" DISPLAY", kSwitchDisplay},
                                                       {" RANGE", kSwitchRangeCheck},
                                                       {" BATCH", kSwitchBatch}};
  for (const auto& [word, sw] : commands) {
    run(std::string(word) + " on");
    EXPECT_EQ(GET_IPAR(sw), 1) << word;
    run(std::string(word) + " off");
    EXPECT_EQ(GET_IPAR(sw), 0) << word;
    run(std::string(word) + " anything");
    EXPECT_EQ(GET_IPAR(sw), 1) << word;
    run(std::string(word) + " Off");
  }
  // BATCH cannot leave batch mode while the dialogue is silent.
  set(kSwitchSilent, 1);
  // The loop left BATCH at 0, so the 1 expected here cannot be a value left over from it: the
  // command itself puts the switch at 1.
  run(" BATCH OFF");
  EXPECT_EQ(GET_IPAR(kSwitchBatch), 1);
}

TEST_F(MacroCommandTest, CountedSwitchesStayWithinZeroToFive) {
  struct Case {
    int start;
    std::string_view value;
    int result;
    int status;
  };
  // A lone "+" or "-" steps the switch by one, and a number replaces it, so "-3" from 4 ends at 0
  // and not at 4 - 3 = 1. Values are cut to the range, 9 to 5, and fractions are dropped, 2.7 to
  // 2. A missing or unreadable value keeps the old setting and shows up only in the status, -1 or
  // 1.
  const Case cases[] = {
      {0, "9", 5, 0},   {0, "-", 0, 0},  {2, "+", 3, 0}, {5, "+", 5, 0},   {3, "-", 2, 0},
      {1, "2.7", 2, 0}, {4, "-3", 0, 0}, {3, "", 3, -1}, {3, "abc", 3, 1}, {0, "4E0", 4, 0},
  };
  for (const int sw : {kSwitchFile, kSwitchResult, kSwitchIdentWords}) {
    // The blank after the word stays even when the value is empty, so that row passes a command
    // with no argument at all.
    const std::string word = sw == kSwitchFile     ? " FILE "
                             : sw == kSwitchResult ? " RESULT "
                                                   : " IDENT ";
    for (const Case& c : cases) {
      set(sw, c.start);
      EXPECT_EQ(run(word + std::string(c.value)), c.status) << word << c.value;
      EXPECT_EQ(GET_IPAR(sw), c.result) << word << c.value;
    }
  }
}

TEST_F(MacroCommandTest, StatusListsTheSwitchesAndTheLevel) {
  set(kSwitchWait, 1);
  set(kSwitchFile, 2);
  set(kSwitchResult, 5);
  set(kSwitchIdentWords, 3);
  int code = 0;
  run(" STATUS", &code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(transcript(),
            (Lines{kRule, " WAIT    is ON", " DISPLAY is OFF", " RANGE   is OFF", " BATCH   is OFF",
                   " IFILE  =  2", " IRESU  =  5", " IDENT  =  3", kRule}));
  write_file("RUN.MAC", {"x"});
  run(" DO run");
  set(kSwitchBatch, 2);
  // BATCH holds 2 at this point and is still listed as ON. The two extra lines, level with unit
  // and file name, appear because a macro file is now open.
  run(" ST");
  EXPECT_EQ(transcript(), (Lines{kRule, " WAIT    is ON", " DISPLAY is OFF", " RANGE   is OFF",
                                 " BATCH   is ON", " IFILE  =  2", " IRESU  =  5", " IDENT  =  3",
                                 " The program operates at macro level :  1  unit : 40",
                                 " Input is read from file : RUN.MAC", kRule}));
  // Back to level 0, so that the two recordings below take levels 1 and 2, the second on unit 41.
  MACEND();
  set(kSwitchBatch, 0);
  run(" OPEN rec");
  run(" OPEN inner");
  // Called only to throw away the text so far, which would otherwise shift the line numbers
  // checked below.
  transcript();
  run(" STATUS");
  const Lines t = transcript();
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t[8], " The program operates at macro level :  2  unit : 41");
  EXPECT_EQ(t[9], " Output is written to file : INNER.MAC");
}

TEST_F(MacroCommandTest, HelpPausesOnlyInInteractiveMode) {
  // Every non-empty line typed at the pause brings the refusal and a new prompt, even the plain
  // word "more". The empty line ends the pause, so three typed lines give three prompts and two
  // refusals.
  terminal({"@ DO x", "more", ""});
  int code = 0;
  run(" HELP", &code);
  EXPECT_EQ(code, 1);
  Lines expected = kHelp;
  expected.push_back(" Press <return> to continue : ");
  expected.push_back(" ** Not possible to give macro command here ***");
  expected.push_back(" Press <return> to continue : ");
  expected.push_back(" ** Not possible to give macro command here ***");
  expected.push_back(" Press <return> to continue : ");
  EXPECT_EQ(transcript(), expected);
  set(kSwitchBatch, 1);
  run(" H");
  EXPECT_EQ(transcript(), kHelp);
}

TEST_F(MacroCommandTest, DoOpensTheNextLevelWithItsRepeatCount) {
  write_file("ONE.MAC", {"a"});
  int code = 0;
  EXPECT_EQ(run(" DO one", &code), 0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 1);
  EXPECT_EQ(GET_IPAR(kSwitchMacroIn), 1);
  EXPECT_EQ(answer(), "a");
  // The end of the file acts as CLOSE; a single pass reports no count.
  std::string line = answer(&code);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
  EXPECT_EQ(GET_IPAR(kSwitchMacroIn), 0);
  EXPECT_EQ(transcript(), (Lines{" ** Macro file ONE.MAC is closed **"}));

  // Three passes, then the count.
  write_file("THREE.MAC", {"b"});
  run(" DO three 3");
  // Each pass needs two reads, one for the record and one that meets the end of the file. The
  // first two ends rewind and give code 1; the third closes the level and gives code 2.
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(answer(), "b");
    answer(&code);  // end of file: rewind, then close with the display off
    EXPECT_EQ(code, pass < 2 ? 1 : 2);
  }
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
  EXPECT_EQ(transcript(), (Lines{" ** Macro file THREE.MAC is closed **",
                                 "    Computations performed     3 times"}));
  // With the display on, the last close gives code 1.
  set(kSwitchDisplay, 1);
  run(" DO one");
  answer();
  answer(&code);
  // The same close gave code 2 with the display off, so a caller cannot take code 2 alone as the
  // sign that a file has ended.
  EXPECT_EQ(code, 1);
}

TEST_F(MacroCommandTest, DoIsRefusedOrIgnored) {
  write_file("ONE.MAC", {"a"});
  // Without a name.
  EXPECT_EQ(run(" DO"), 0);
  EXPECT_EQ(transcript(), (Lines{" Command has no meaning. See @ HELP"}));
  // Counts that give no pass.
  run(" DO one 0");
  run(" DO one -2");
  // An empty count between commas gives no pass, whereas a count left out altogether, as in " DO
  // one", gives one.
  run(" DO one,,");
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
  // A count the decoder cannot read leaves one pass.
  run(" DO one many");
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 1);
  EXPECT_EQ(macro_level(1).requested, 1);
  MACEND();
  // At the highest level.
  set(kSwitchMaxLevel, 1);
  run(" DO one");
  // The first DO fills the only level allowed, so the second must leave the level at 1.
  run(" DO one");
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 1);
  MACEND();
  transcript();
  // While recording.
  set(kSwitchMaxLevel, 4);
  run(" OPEN rec");
  run(" DO one");
  // Level 1 belongs to the recording. The macro-in switch at 0 is what shows that DO did not start
  // a replay.
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 1);
  EXPECT_EQ(GET_IPAR(kSwitchMacroIn), 0);
  EXPECT_EQ(transcript(), Lines{});
}

TEST_F(MacroCommandTest, DoOfAMissingFileClosesEveryLevel) {
  write_file("ONE.MAC", {"a"});
  run(" DO one");
  // The missing file is reported first and the enclosing replay is closed after it, so a broken
  // chain of macro files does not go on half way.
  EXPECT_EQ(run(" DO missing"), -1);
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
  EXPECT_EQ(transcript(),
            (Lines{" Not possible to open file : MISSING.MAC", " ** File ONE.MAC is closed **"}));
  // In batch mode the run ends.
  set(kSwitchBatch, 1);
  // EXPECT_EXIT runs its statement in a child process. Output still buffered here could be written
  // by both parent and child, so it is flushed first.
  units_flush_all();
  EXPECT_EXIT(run(" DO missing"), ::testing::ExitedWithCode(kDialogueStopExit), "");
}

TEST_F(MacroCommandTest, RecordingNestsAndReturnsToTheEnclosingFile) {
  terminal({"@ OPEN first", "'one", "@ WAIT ON", "@ CREATE second", "'two", "@ CLOSE", "'three",
            "@ CLOSE"});
  int code = 0;
  // One call for each of the eight typed lines, since a command line uses up an answer just as an
  // ordinary one does.
  for (int i = 0; i < 8; ++i) answer(&code);
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
  EXPECT_EQ(GET_IPAR(kSwitchMacroOut), 0);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(read_file("FIRST.MAC"),
            (Lines{" 'one", " @   WAIT ON", " @ DO SECOND.MAC", " 'three", " @ CLOSE"}));
  EXPECT_EQ(read_file("SECOND.MAC"), (Lines{" 'two", " @ CLOSE"}));
  EXPECT_EQ(transcript(), (Lines{" ** Macro file SECOND.MAC is closed **",
                                 " ** Macro file FIRST.MAC is closed **"}));
  // Replayed, the first file calls the second.
  transcript();
  set(kSwitchDisplay, 1);
  run(" DO first");
  // Seven reads: three records of FIRST.MAC up to its DO, the two of SECOND.MAC, then the last two
  // of FIRST.MAC. Both files end by their recorded CLOSE, not by running out of records.
  for (int i = 0; i < 7; ++i) answer(&code);
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
  EXPECT_EQ(transcript(), (Lines{"  'one", " @   WAIT ON", " @   DO SECOND.MAC", "  'two",
                                 " @   CLOSE", " ** Macro file SECOND.MAC is closed **", "  'three",
                                 " @   CLOSE", " ** Macro file FIRST.MAC is closed **"}));
}

TEST_F(MacroCommandTest, OpenAsksBeforeOverwriting) {
  write_file("OLD.MAC", {"keep me"});
  struct Case {
    Lines typed;
    bool opened;
    int questions;
  };
  // An empty answer and the end of input both count as the default N. Answers other than yes or no
  // repeat the whole warning, so "x", "?" and "Y" give three questions.
  const Case cases[] = {
      {{"n"}, false, 1},
      {{""}, false, 1},
      {{}, false, 1},
      {{"x", "?", "Y"}, true, 3},
  };
  for (const Case& c : cases) {
    terminal(c.typed);
    EXPECT_EQ(run(" OPEN old"), 0);
    EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), c.opened ? 1 : 0);
    Lines expected;
    for (int i = 0; i < c.questions; ++i) {
      expected.insert(expected.end(), {" ", " Warning, macro file OLD.MAC exists",
                                       " OK to overwrite? (N) : ", " "});
    }
    if (!c.opened)
      expected.insert(expected.end(), {" Macro file OLD.MAC has NOT been opened", " "});
    EXPECT_EQ(transcript(), expected);
    if (!c.opened) {
      EXPECT_EQ(read_file("OLD.MAC"), Lines{"keep me"});
    }
  }
  // Only the last row opened the file. Its contents are checked after this CLOSE, when the old
  // record must be gone and the closing line is all that was written.
  run(" CLOSE");
  EXPECT_EQ(read_file("OLD.MAC"), Lines{" @ CLOSE"});
}

TEST_F(MacroCommandTest, OpenIsRefused) {
  write_file("ONE.MAC", {"a"});
  // Opening a pipe waits for a partner at the other end, so a command that tried it would hang the
  // test and not just fail it.
  ASSERT_EQ(::mkfifo("PIPE.MAC", 0600), 0);
  EXPECT_EQ(run(" OPEN"), -1);
  EXPECT_EQ(run(" OPEN pipe"), -1);  // not an ordinary file: never opened
  run(" DO one");
  EXPECT_EQ(run(" CREATE two"), -1);  // while replaying
  MACEND();
  set(kSwitchMaxLevel, 0);
  EXPECT_EQ(run(" OPEN two"), -1);
  EXPECT_EQ(transcript(),
            (Lines{" Not possible to open file :", " Not possible to open macro file : PIPE.MAC",
                   " Not possible to open file : TWO.MAC", " ** File ONE.MAC is closed **",
                   " Not possible to open file : TWO.MAC"}));
  // Both refusals of TWO.MAC must come before the file is created, or an empty file would be left
  // behind.
  EXPECT_FALSE(std::filesystem::exists("TWO.MAC"));
}

TEST_F(MacroCommandTest, ListShowsPagesOfTwenty) {
  Lines file;
  for (int i = 1; i <= 25; ++i) file.push_back("record " + std::to_string(i));
  write_file("LONG.MAC", file);
  Lines first24(file.begin(), file.begin() + 24);
  write_file("list.txt", first24);

  // Records from up to but not including to, each with the leading blank that the listing puts
  // before it.
  const auto listing = [](const Lines& records, std::size_t from, std::size_t to) {
    Lines out;
    for (std::size_t i = from; i < to; ++i) out.push_back(" " + records[i]);
    return out;
  };
  // 24 records: one page prompt, no pause for the last 4. The name has a
  // "." and keeps its case.
  terminal({""});
  int code = 0;
  EXPECT_EQ(run(" LIST list.txt", &code), 0);
  EXPECT_EQ(code, 2);
  // Built as the rule, twenty records, the page prompt and the rest. A rest of 4 has no pause
  // after it, a rest of 5 does, as the next case shows.
  Lines expected = {kRule};
  for (const auto& l : listing(first24, 0, 20)) expected.push_back(l);
  expected.push_back(" S to stop listing : ");
  for (const auto& l : listing(first24, 20, 24)) expected.push_back(l);
  EXPECT_EQ(transcript(), expected);
  EXPECT_FALSE(unit_connected(kMacroUnit));

  // 25 records: the last page of 5 ends with a pause.
  terminal({"", ""});
  run(" LIST long");
  expected = {kRule};
  for (const auto& l : listing(file, 0, 20)) expected.push_back(l);
  expected.push_back(" S to stop listing : ");
  for (const auto& l : listing(file, 20, 25)) expected.push_back(l);
  expected.push_back(" Press <return> to continue : ");
  EXPECT_EQ(transcript(), expected);

  // S stops after the first page without a pause.
  terminal({"s"});
  run(" LIST long");
  // Keeps the rule, the first 20 records and the page prompt, 1 + 20 + 1 = 22 lines.
  expected.resize(22);
  EXPECT_EQ(transcript(), expected);

  // Batch: no prompts.
  set(kSwitchBatch, 1);
  run(" LIST long");
  expected = {kRule};
  for (const auto& l : listing(file, 0, 25)) expected.push_back(l);
  EXPECT_EQ(transcript(), expected);
}

TEST_F(MacroCommandTest, ListIsRefused) {
  ASSERT_EQ(::mkfifo("pipe.txt", 0600), 0);
  std::filesystem::create_directory("dir.txt");
  EXPECT_EQ(run(" LIST"), 0);
  EXPECT_EQ(run(" LIST missing.txt"), -1);
  EXPECT_EQ(run(" LIST pipe.txt"), -1);  // would block: refused
  EXPECT_EQ(run(" LIST dir.txt"), -1);
  EXPECT_EQ(
      transcript(),
      (Lines{" Command has no meaning. See @ HELP", " Not possible to open file : missing.txt",
             " Not possible to open file : pipe.txt", " Not possible to open file : dir.txt"}));
  // Nothing while a macro file is replayed or recorded.
  write_file("A.MAC", {"a"});
  run(" DO a");
  // Status 0 and no text: the command is skipped, not reported as an error.
  EXPECT_EQ(run(" LIST a"), 0);
  EXPECT_EQ(transcript(), Lines{});
}

TEST_F(MacroCommandTest, DoOfAPipeIsRefused) {
  ASSERT_EQ(::mkfifo("PIPE.MAC", 0600), 0);
  EXPECT_EQ(run(" DO pipe"), -1);
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
}

TEST_F(MacroCommandTest, BackStepsTheReplayedFileBackButNotOntoItself) {
  write_file("B.MAC", {"one", "@ BACK", "two"});
  run(" DO b");
  EXPECT_EQ(answer(), "one");
  // Typed elsewhere, BACK reads the last line again.
  run(" BACK");
  EXPECT_EQ(answer(), "one");
  // Read from the file itself it does nothing, so the replay goes on.
  int code = 0;
  // This read meets "@ BACK". Stepping back over it would bring the same line up again, and the
  // replay would never reach "two".
  answer(&code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(answer(), "two");
}

TEST_F(MacroCommandTest, MessagesGoToTheMessageFileOrUnitOrTerminal) {
  run(" MSG   hello    world ");
  run(" MSG");
  // Runs of blanks shrink to one. A MSG without text still writes a line, of two blanks.
  EXPECT_EQ(transcript(), (Lines{" hello world", "  "}));

  UnitCapture lumsg(33);
  set(kSwitchMessageUnit, 33);
  run(" MSG to unit 33");
  run(" MSG_F messages.txt");
  // The value 2 marks a file that MSG_F opened itself and must close; 1, seen further down, marks
  // a unit that was already connected and stays so.
  EXPECT_EQ(GET_IPAR(kSwitchMsgFile), 2);
  EXPECT_EQ(GET_IPAR(kSwitchMsgFileUnit), 1);
  run(" MSG to the file");
  run(" MSG_F other.txt");  // a message file is set: ignored
  run(" MSG_F Close");
  EXPECT_EQ(GET_IPAR(kSwitchMsgFile), 0);
  EXPECT_FALSE(unit_connected(1));
  // The unit got only the message sent before MSG_F: once a message file is set it takes the
  // messages instead.
  EXPECT_EQ(lumsg.lines(), (Lines{" to unit 33"}));
  EXPECT_EQ(read_file("messages.txt"), (Lines{" to the file"}));
  EXPECT_FALSE(std::filesystem::exists("other.txt"));

  // An existing file is continued, or rewritten when the command says so.
  run(" MSG_F messages.txt");
  run(" MSG second");
  run(" MSG_F close");
  EXPECT_EQ(read_file("messages.txt"), (Lines{" to the file", " second"}));
  run(" MSG_F messages.txt replace");
  run(" MSG third");
  run(" MSG_F close");
  EXPECT_EQ(read_file("messages.txt"), (Lines{" third"}));

  // A file already open elsewhere is used and never closed by MSG_F.
  UnitOpen how;
  ASSERT_EQ(unit_open(34, "open.txt", how), 0);
  set(kSwitchMsgFileUnit, 50);
  run(" MSG_F open.txt");
  EXPECT_EQ(GET_IPAR(kSwitchMsgFile), 1);
  // The file's existing unit wins over the 50 asked for above.
  EXPECT_EQ(GET_IPAR(kSwitchMsgFileUnit), 34);
  run(" MSG_F close");
  EXPECT_TRUE(unit_connected(34));
  EXPECT_EQ(transcript(), Lines{});
}

TEST_F(MacroCommandTest, MessageFileMustBeAnOrdinaryFile) {
  ASSERT_EQ(::mkfifo("pipe.txt", 0600), 0);
  set(kSwitchMsgFileUnit, 50);
  run(" MSG_F pipe.txt");
  EXPECT_EQ(GET_IPAR(kSwitchMsgFile), 0);
  run(" MSG_F /dev/null");
  EXPECT_EQ(GET_IPAR(kSwitchMsgFile), 0);
  EXPECT_EQ(transcript(), (Lines{" ** MSG_F: not an ordinary file : pipe.txt",
                                 " ** MSG_F: not an ordinary file : /dev/null"}));
}

TEST_F(MacroCommandTest, MessageCommandsAreRecorded) {
  terminal({"@ OPEN rec", "@ MSG_F log.txt", "@ MSG note", "@ BATCH OFF", "@ RANGE", "@ FILE 2",
            "@ RESULT 1", "@ IDENT 1", "@ DISPLAY OFF", "@ STATUS", "@ HELP", "", "@ BACK",
            "@ CLOSE"});
  // Fourteen lines are typed but only 13 answers are read.
  for (int i = 0; i < 13; ++i) answer();  // the empty line ends the HELP pause
  // STATUS, HELP and BACK leave no trace in the recording, while commands that change a setting or
  // send a message are written as typed.
  EXPECT_EQ(read_file("REC.MAC"), (Lines{" @   MSG_F log.txt", " @   MSG note", " @   BATCH OFF",
                                         " @   RANGE", " @   FILE 2", " @   RESULT 1",
                                         " @   IDENT 1", " @   DISPLAY OFF", " @ CLOSE"}));
  // Recorded commands also take effect at once, so the note is already in the log.
  EXPECT_EQ(read_file("log.txt"), Lines{" note"});
}

bool always_terminal() {
  return true;
}
bool never_terminal() {
  return false;
}

TEST_F(MacroCommandTest, SpawnIsRefusedWithoutATerminalOrInBatch) {
  int code = 0;
  // Each half leaves just one reason to refuse: first no terminal, then a terminal but batch mode.
  set_terminal_check(never_terminal);
  run(" SPAWN", &code);
  EXPECT_EQ(code, 2);
  set_terminal_check(always_terminal);
  set(kSwitchBatch, 1);
  run(" PAUSE", &code);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(transcript(),
            (Lines{" ** SPAWN/PAUSE: no shell in batch mode or without a terminal **",
                   " ** SPAWN/PAUSE: no shell in batch mode or without a terminal **"}));
}

TEST_F(MacroCommandTest, SpawnRunsTheShellAndWaitsForIt) {
  // The "terminal" is a script that the shell reads from standard input.
  write_file("script.ksh", {"print from the shell > marker.txt", "exit"});
  set_terminal_check(always_terminal);
  // Standard input belongs to the whole process, so the old one is kept and put back, or later
  // tests would read from the script.
  const int saved = ::dup(0);
  const int script = ::open("script.ksh", O_RDONLY);
  ASSERT_GE(script, 0);
  ::dup2(script, 0);
  ::close(script);
  int code = 0;
  run(" SP", &code);
  ::dup2(saved, 0);
  ::close(saved);
  EXPECT_EQ(code, 2);
  // The file is read as soon as the command has returned, so its text shows that the shell had
  // finished by then.
  EXPECT_EQ(read_file("marker.txt"), Lines{"from the shell"});
  EXPECT_EQ(transcript(), (Lines{"", " Return to the program by typing  \"exit\"", "", "",
                                 "   W E L C O M E   B A C K !", ""}));
}

// With nothing more on standard input, every command returns.
TEST_F(MacroCommandTest, NoCommandWaitsOnClosedInput) {
  Lines file;
  for (int i = 1; i <= 25; ++i) file.push_back("r" + std::to_string(i));
  write_file("LONG.MAC", file);
  write_file("OLD.MAC", {"x"});
  terminal({});
  const int saved = ::dup(0);
  // Reads from /dev/null meet the end of input at once, so a command that insisted on an answer
  // would loop here.
  const int null = ::open("/dev/null", O_RDONLY);
  ::dup2(null, 0);
  ::close(null);
  for (const std::string_view line : {" HELP", " LIST long", " OPEN old", " SPAWN", " PAUSE",
                                      " STATUS", " BACK", " CLOSE", " DO missing"}) {
    run(line);
  }
  ::dup2(saved, 0);
  ::close(saved);
  EXPECT_EQ(GET_IPAR(kSwitchMacroLevel), 0);
  const Lines t = transcript();
  EXPECT_NE(std::find(t.begin(), t.end(), " Macro file OLD.MAC has NOT been opened"), t.end());
  // One refusal for SPAWN and one for PAUSE.
  EXPECT_EQ(std::count(t.begin(), t.end(),
                       " ** SPAWN/PAUSE: no shell in batch mode or without a terminal **"),
            2);
}

}  // namespace
}  // namespace tendra::macro_commands_test
