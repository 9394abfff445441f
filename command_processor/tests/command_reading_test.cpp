// Command reading over the sample command set with a script as the
// terminal: identification of names, the editing characters, parameter
// prompts, continuation lines, the end of the terminal input and the
// macro files written and read on the way.
#include "command_processor/command_reading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "command_processor/command_tables.h"
#include "command_processor/definition_file.h"
#include "command_processor/internal_commands.h"
#include "command_processor/macro_files.h"
#include "command_processor/messages.h"
#include "command_processor/reading_state.h"

namespace tendra::test::command_reading_test {
namespace {

using namespace tendra::cmdproc;
using Lines = std::vector<std::string>;
using Vector = std::array<int, 5>;

// These numbers are handed to VOKA in SetUp as entries 1, 2, 5 and 6 of its list. The macro unit's
// number also shows up in an expected message, "UNIT = 40".
constexpr int kOut = 76;
constexpr int kTerminal = 35;
constexpr int kMacroUnit = 40;
constexpr int kFileUnit = 41;

// Carries the exit code from the stop function to the test. Throwing it takes control out of the
// command processor, so a test can catch a stop and go on checking.
struct StopSeen {
  int code;
};

void throw_stop(int code) {
  throw StopSeen{code};
}

// Sample user commands by number.
constexpr int kOpenPrintFile = 1;
constexpr int kOpenPlotFile = 2;
constexpr int kSetAxisRange = 3;
constexpr int kPage = 8;
constexpr int kPlot = 9;

// The first three vectors run in parallel, with one entry for each GETCOM call. The call that ends
// the input is included, so a script that returns two commands gives three entries.
struct ScriptRun {
  std::vector<Vector> commands;  // each returned command vector
  std::vector<int> statuses;     // and its status; the last one ends the input
  std::vector<std::string> first_texts;  // text of parameter 1 (kind 4), if any
  // Holds the lines written during this one run, without the banner or the output of earlier runs
  // in the same test.
  Lines out;
};

// Gives each test the freshly loaded sample set and a directory of its own as the current
// directory. The scripts name their macro and output files without a path, so these land in that
// directory.
class VokaCommandReading : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be saved before the directory changes, because TearDown returns to it.
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.dir());
    units_reset();
    // Clearing first leaves throw_stop as the one registered function, whatever an earlier test
    // registered.
    clear_stop_functions();
    register_stop_function(throw_stop);
    out_ = std::make_unique<UnitCapture>(kOut);
    int ierr = 0;
    VOKA(22, TENDRA_VOKA_SAMPLE,
         std::vector<int>{kTerminal, kOut, 3, kOut, kMacroUnit, kFileUnit, 0, 0, 0}, ierr);
    ASSERT_EQ(ierr, 0);
    banner_lines_ = out_->lines().size();
  }
  void TearDown() override {
    clear_stop_functions();
    out_.reset();
    units_reset();
    std::filesystem::current_path(home_);
  }

  // GETCOM until the script ends; the output written meanwhile.
  ScriptRun run(const Lines& script) {
    // The temporary stream is destroyed at the end of this statement, which closes the file. The
    // whole script is therefore on disk before the unit is opened on it.
    std::ofstream(dir_.path("terminal.txt")) << join(script);
    // A test may call run several times. Closing the unit lets the new script be read from its
    // first line, while the command processor keeps its switches, edit characters and macros from
    // the run before.
    unit_close(kTerminal);
    UnitOpen read_only;
    read_only.status = kOpenReadOnly;
    EXPECT_EQ(unit_open(kTerminal, dir_.path("terminal.txt"), read_only), 0);
    const std::size_t before = out_->lines().size();
    ScriptRun r;
    // The bound stops the test from looping for ever if GETCOM kept returning commands; the
    // scripts here need far fewer calls.
    for (int guard = 0; guard < 50; ++guard) {
      // Filled with -9 so that the zeros expected at the end of the input must have been written
      // by GETCOM.
      std::vector<int> icom(5, -9);
      int ierr = 0;
      GETCOM(icom, integers_, reals_, doubles_, characters_, hollerith_, positions_, counts_,
             ierr);
      r.commands.push_back({icom[0], icom[1], icom[2], icom[3], icom[4]});
      r.statuses.push_back(ierr);
      // Positions count from 1, hence the subtraction for substr. Calls without a command or
      // without a text position add an empty string, which keeps the vector in step with the other
      // two.
      r.first_texts.push_back(positions_[0] > 0 && icom[0] > 0
                                  ? characters_.substr(static_cast<std::size_t>(positions_[0] - 1),
                                                       static_cast<std::size_t>(counts_[0]))
                                  : std::string());
      // Tested after the results are stored, so the closing vector and its status are part of the
      // run.
      if (icom[0] <= 0) break;
    }
    const Lines all = out_->lines();
    r.out.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    return r;
  }

  // Each line gets its line end, and an empty list gives an empty file, which is the script that
  // ends at once.
  static std::string join(const Lines& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  }

  // The file is read past the unit layer, so pending output has to be flushed first; otherwise
  // records just written could be absent.
  static Lines file_records(const std::string& name) {
    units_flush_all();
    Lines out;
    std::ifstream in(name);
    for (std::string s; std::getline(in, s);) out.push_back(s);
    return out;
  }

  // Looks for the text anywhere in a line, because a prompt without a line end can stand in front
  // of a message.
  static bool has_line(const Lines& lines, const std::string& line) {
    for (const std::string& l : lines) {
      if (l.find(line) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir_{"vokareading"};
  std::filesystem::path home_;
  std::unique_ptr<UnitCapture> out_;
  std::size_t banner_lines_ = 0;
  // The result buffers are members and keep their contents after run. A test can thus look at the
  // value delivered by the last command, as with integers_[0] after PAGE.
  std::vector<std::int32_t> integers_ = std::vector<std::int32_t>(50, 0);
  std::vector<float> reals_ = std::vector<float>(50, 0.0F);
  std::vector<double> doubles_ = std::vector<double>(50, 0.0);
  std::string characters_ = std::string(200, ' ');
  std::vector<std::int32_t> hollerith_ = std::vector<std::int32_t>(50, 0);
  std::vector<int> positions_ = std::vector<int>(20, 0);
  std::vector<int> counts_ = std::vector<int>(20, 0);
};

// The expected numbers are rows in one of two tables, so the class matters as much as the number:
// 1 is HELP in the internal set and OPEN-PRINT-FILE in the user set.
TEST_F(VokaCommandReading, NamesAreIdentifiedInternalFirstThenUser) {
  struct Case {
    std::string line;
    int command;  // 0: refused
    int set;      // 1 internal
    int status;
    std::string message;  // header of the message when refused
  };
  // The name ends at a blank or a comma. E-M is ambiguous because EXECUTE-MACRO and END-MACRO both
  // fit, and L fits the LIST commands. Too many parts and a too long part are errors 126 and 127
  // here, with statuses -1 and -2, where IGCOMN alone gives warnings.
  const std::vector<Case> cases = {
      {"HE", 1, 1, 0, ""},
      {"help", 1, 1, 0, ""},
      {"OUT", 2, 1, 0, ""},
      {"LIST-E", 5, 1, 0, ""},
      {"LIST-M", 16, 1, 0, ""},
      {"CH-P-R", 11, 1, 0, ""},
      {"E-M", 0, 0, -4, " ** VOKA ERROR 129 ** "},
      {"L", 0, 0, -4, " ** VOKA ERROR 129 ** "},
      {"open-plot-file,x", kOpenPlotFile, 0, 0, ""},
      {"OP-PL-F x", kOpenPlotFile, 0, 0, ""},
      {"PLOT", kPlot, 0, 0, ""},
      {"A-B-C-D-E", 0, 0, -1, " ** VOKA ERROR 126 ** "},
      {"OPEN-ABCDEFGHIJKLMNOPQ", 0, 0, -2, " ** VOKA ERROR 127 ** "},
      {"NOSUCH", 0, 0, -3, " ** VOKA ERROR 128 ** "},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    line.resize(240, ' ');
    std::vector<int> icom(5, 0);
    int ierr = 0;
    const std::size_t before = out_->lines().size();
    IDTCOM(line, icom, ierr);
    const Lines out = out_->lines();
    EXPECT_EQ(ierr, c.status) << c.line;
    if (c.status == 0) {
      EXPECT_EQ(icom[0], c.command) << c.line;
      EXPECT_EQ(reading_state().command_class, c.set) << c.line;
    } else {
      // Stops the test before out[before] is read when no message was written.
      ASSERT_GT(out.size(), before) << c.line;
      EXPECT_EQ(out[before], c.message) << c.line;
    }
  }
  // The tree code follows the number; the name was upper-cased in place.
  std::string line = "set-axis-r 1";
  line.resize(240, ' ');
  std::vector<int> icom(5, 0);
  int ierr = 0;
  IDTCOM(line, icom, ierr);
  // The number is followed by the four tree codes of SET-AXIS-RANGE: SET is the second first word,
  // AXIS the first word after it and RANGE the first after both. The fourth is 0 because the name
  // has three words.
  EXPECT_EQ(icom, (std::vector<int>{kSetAxisRange, 2, 1, 1, 0}));
  EXPECT_EQ(line.substr(0, 12), "SET-AXIS-R 1");
  EXPECT_EQ(reading_state().last_user_command, (std::array<int, 5>{kSetAxisRange, 2, 1, 1, 0}));
  line = "NOSUCH";
  line.resize(240, ' ');
  const std::size_t before = out_->lines().size();
  IDTCOM(line, icom, ierr);
  const Lines after = out_->lines();
  // The full text is compared once here, while the table above checks just the header. The name is
  // quoted without the blanks that fill the line to 240 characters.
  EXPECT_EQ(Lines(after.begin() + static_cast<std::ptrdiff_t>(before), after.end()),
            (Lines{" ** VOKA ERROR 128 ** ", " NO SUCH COMMAND : \"NOSUCH\"",
                   " ARE YOU USING THE CORRECT VERSION OF THE COMMAND FILE?"}));
}

// No definition file is loaded: the character table and the edit characters set up by INITBL are
// all that EDTLIN is given.
TEST(VokaLineEditing, EditingCharactersActInTurn) {
  units_reset();
  INITBL();
  const CommandTables& t = command_tables();
  struct Case {
    std::string typed;
    std::string edited;
  };
  // "<" removes the character before it and does nothing at the start of the line. "$" removes
  // back to the last separator, which stays: X,AB$C becomes X,C. "!" removes all that precedes it.
  // In AB$C<D the "$" clears AB, "<" takes the C, and D is left.
  const std::vector<Case> cases = {
      {"AB<", "A"}, {"<AB", "AB"}, {"ABC$", ""}, {"X,AB$C", "X,C"}, {"12!34", "34"},
      {"AB$C<D", "D"}, {"A B$C", "A C"}, {"AB<<C", "C"}, {"A<<", ""},
  };
  for (const Case& c : cases) {
    std::string line = c.typed;
    line.resize(160, ' ');
    int ierr = 0;
    EDTLIN(line, t.character_table, reading_state().edit_characters, ierr);
    EXPECT_EQ(line.size(), 160U);
    // For a line of blanks find_last_not_of gives npos, and adding 1 wraps to 0, so the comparison
    // is with an empty string.
    EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), c.edited) << c.typed;
  }
}

TEST_F(VokaCommandReading, PromptsShowTheDefaultThatFits) {
  struct Case {
    int set;
    int row;
    std::string prompt;
  };
  // Sample rows: 1 FILE NAME of OPEN-PRINT-FILE (default tendra.lis), 4 RANGE
  // (two defaults), 5 SCALE FACTOR (1.5), 8 PAGE SIZE (4).
  const std::vector<Case> cases = {
      {1, 1, "COMMAND / / :"},
      {1, 2, "FILE NAME / TERMINAL / :"},
      {1, 3, "DO YOU REGRET ? / YES / :"},
      {1, 4, "EDITING TYPE NUMBER (1/2/3) / / :"},
      {1, 6, "SWITCH / OFF / :"},
      {0, 1, "FILE NAME / tendra.lis / :"},
      {0, 4, "RANGE / / :"},
      {0, 5, "SCALE FACTOR /  1.500E+00 / :"},
      {0, 8, "PAGE SIZE /      4 / :"},
  };
  // BLDPRM gets the row but not the set; it takes the set from command_class. That field must
  // therefore agree with the set whose leading text is passed.
  for (const Case& c : cases) {
    reading_state().command_class = c.set;
    CommandSet& s = c.set == 1 ? command_tables().internal : command_tables().user;
    std::string prompt;
    BLDPRM(prompt, s.parameter_texts[static_cast<std::size_t>(c.row)], c.row);
    EXPECT_EQ(prompt.size(), 60U);
    EXPECT_EQ(prompt.substr(0, prompt.find_last_not_of(' ') + 1), c.prompt);
  }
  // Defaults of 10 and 0.5, and a text default that would end past column
  // 55, shown through a row of the user set changed for the purpose.
  CommandSet& user = command_tables().user;
  reading_state().command_class = 0;
  // The second column of the parameter row holds the position of the default in the reals, so this
  // changes PAGE SIZE itself. An integer default is shown right-aligned in six columns, which is
  // why 10 has one blank less before it than 4.
  user.reals[static_cast<std::size_t>(user.parameter_row(2, 8))] = 10.0F;
  std::string prompt;
  BLDPRM(prompt, "N", 8);
  EXPECT_EQ(prompt.substr(0, 15), "N /     10 / : ");
  user.reals[static_cast<std::size_t>(user.parameter_row(2, 5))] = 0.5F;
  BLDPRM(prompt, "X", 5);
  EXPECT_EQ(prompt.substr(0, 19), "X /  5.000E-01 / : ");
  // The 45 letters and " / " fill 48 columns, and the ten characters of tendra.lis would reach 58.
  // The default is left out, and the prompt looks as if there were none.
  BLDPRM(prompt, std::string(45, 'L'), 1);
  EXPECT_EQ(prompt.substr(45, 7), " / / : ") << "default tendra.lis would end at 58";
}

TEST_F(VokaCommandReading, ContinuationLinesJoinWithoutABlank) {
  // The "&" goes together with the blank before it, so SET-AXIS-RANGE runs into 1.0 and becomes an
  // unknown name. The second pair uses the same joining to complete a name split in the middle.
  const ScriptRun r = run({"SET-AXIS-RANGE &", "1.0, 2.0", "OPEN-PRI&", "NT-FILE  name.lis"});
  EXPECT_TRUE(has_line(r.out, " NO SUCH COMMAND : \"SET-AXIS-RANGE1.0\""));
  // The refused name is not returned to the caller, which leaves OPEN-PRINT-FILE and the end of
  // the input.
  ASSERT_EQ(r.commands.size(), 2U);
  EXPECT_EQ(r.commands[0][0], kOpenPrintFile);
  EXPECT_EQ(r.first_texts[0], "name.lis") << "the print-file name keeps its case";
  EXPECT_EQ(r.statuses.back(), -13);
}

TEST_F(VokaCommandReading, EndOfTerminalInputEndsReadingWithItsStatus) {
  // Waiting for a command: -13; a parameter prompted: -14, the command is
  // dropped; a continuation line wanted: -14. Message 13 once each.
  struct Case {
    Lines script;
    int status;
  };
  const std::vector<Case> cases = {
      {{}, -13},
      {{"PAGE 4"}, -13},
      {{"SET-AXIS-RANGE"}, -14},
      {{"PAGE &"}, -14},
  };
  for (const Case& c : cases) {
    const ScriptRun r = run(c.script);
    EXPECT_EQ(r.commands.back(), (Vector{0, 0, 0, 0, 0}));
    EXPECT_EQ(r.statuses.back(), c.status);
    int messages = 0;
    // The comparison adds 1 for each line with the message. The number is printed in three
    // columns, hence two blanks before 13.
    for (const std::string& l : r.out) messages += l.find("VOKA ERROR  13") != std::string::npos;
    EXPECT_EQ(messages, 1);
  }
  const ScriptRun r = run({"PAGE 4"});
  // PAGE is the sixth distinct first word of the sample, and has no further words.
  EXPECT_EQ(r.commands[0], (Vector{kPage, 6, 0, 0, 0}));
}

TEST_F(VokaCommandReading, RecurringReadErrorCountsAsTheEnd) {
  // The terminal unit not connected: a read error, read again, a second
  // one ends the input without message 13.
  unit_close(kTerminal);
  std::vector<int> icom(5, -9);
  int ierr = 0;
  const std::size_t before = out_->lines().size();
  GETCOM(icom, integers_, reals_, doubles_, characters_, hollerith_, positions_, counts_, ierr);
  EXPECT_EQ(ierr, -13);
  EXPECT_EQ(icom, (std::vector<int>{0, 0, 0, 0, 0}));
  const Lines out = out_->lines();
  int errors = 0;
  for (std::size_t i = before; i < out.size(); ++i) {
    // The end of the line is compared because a prompt may precede the header on the same line.
    errors += out[i].ends_with(" ** VOKA ERROR  11 ** ");
    EXPECT_EQ(out[i].find("VOKA ERROR  13"), std::string::npos);
  }
  EXPECT_EQ(errors, 2);
}

TEST_F(VokaCommandReading, HelpPauseTakesTheEndOfInputAsReturn) {
  // Beyond one empty line the script has nothing to answer the listing's pauses with. The listing
  // still has to reach P, the last user command, and the end is then reported as -13, the status
  // for a command wanted, not the -14 of an end inside a command.
  const ScriptRun r = run({"HELP", ""});
  EXPECT_TRUE(has_line(r.out, "PUSH \"RETURN\" TO CONTINUE       SELECT-PICTURE"));
  EXPECT_NE(std::find(r.out.begin(), r.out.end(), "       P"), r.out.end())
      << "the listing goes on to the last user command";
  EXPECT_EQ(r.statuses.back(), -13);
}

TEST_F(VokaCommandReading, RecordedMacroReplaysWithAParameterLeftToTheTerminal) {
  ScriptRun r = run({"DEFINE-MACRO plot.mac A", "OPEN-PLOT-FILE ifnplo", "* a comment", "PLOT",
               "SET-AXIS-RANGE", "END-MACRO"});
  EXPECT_EQ(r.commands.size(), 1U) << "nothing is returned while recording";
  // Lines are recorded as typed, the comment included, between a ">M," header and ">E".
  // SET-AXIS-RANGE is stored without parameters, so they are still open when the macro runs.
  EXPECT_EQ(file_records("plot.mac"),
            (Lines{">M,A", "OPEN-PLOT-FILE ifnplo", "* a comment", "PLOT", "SET-AXIS-RANGE",
                   ">E", ">ENDFILE"}));
  // The macro is found although its name is typed in lower case. Y and 2/3 answer the AXIS and
  // RANGE prompts of the bare SET-AXIS-RANGE, and the comment record returns no command, which
  // leaves three commands and the end.
  r = run({"EXECUTE-MACRO plot.mac a", "Y", "2/3"});
  ASSERT_EQ(r.commands.size(), 4U);
  EXPECT_EQ(r.commands[0][0], kOpenPlotFile);
  EXPECT_EQ(r.first_texts[0], "ifnplo");
  EXPECT_EQ(r.commands[1][0], kPlot);
  EXPECT_EQ(r.commands[2][0], kSetAxisRange);
  EXPECT_EQ(r.statuses[3], -13);
  EXPECT_FALSE(reading_state().macro_running);
  // A second definition goes before the end-of-file record; defining A
  // again marks the older A deleted.
  run({"DEFINE-MACRO plot.mac B", "PAGE 3", "END-MACRO", "DEFINE-MACRO plot.mac A", "PLOT",
       "END-MACRO"});
  // The deleted macro keeps its records and just its header changes from ">M" to ">D". The new A
  // is appended behind B, and a single ">ENDFILE" still closes the file.
  EXPECT_EQ(file_records("plot.mac"),
            (Lines{">D,A", "OPEN-PLOT-FILE ifnplo", "* a comment", "PLOT", "SET-AXIS-RANGE", ">E",
                   ">M,B", "PAGE 3", ">E", ">M,A", "PLOT", ">E", ">ENDFILE"}));
  r = run({"EXECUTE-MACRO plot.mac A"});
  ASSERT_EQ(r.commands.size(), 2U);
  EXPECT_EQ(r.commands[0][0], kPlot) << "the newer A runs";
}

TEST_F(VokaCommandReading, DeletingAndListingMacros) {
  std::ofstream("two.mac") << ">M,A\nPLOT\n>E\n>M,Bee\nPAGE 3\n>E\n>ENDFILE\n";
  ScriptRun r = run({"DELETE-MACRO two.mac a", "LIST-MACROS two.mac", "EXECUTE-MACRO two.mac A"});
  EXPECT_EQ(file_records("two.mac"),
            (Lines{">D,A", "PLOT", ">E", ">M,Bee", "PAGE 3", ">E", ">ENDFILE"}));
  // The name is looked up after the deletion in the same script, so a header marked ">D" no longer
  // counts as a match.
  EXPECT_TRUE(has_line(r.out, " MACRO \"A\" NOT FOUND ON MACRO FILE \"two.mac\""));
  // Deleted macros are listed with an asterisk, and names appear as written in the file.
  const Lines listing = {"    MACROS FOUND ON FILE: two.mac", "", "    * A", "      Bee"};
  // The listing follows the prompt of the command on its first line.
  const auto at = std::find_if(r.out.begin(), r.out.end(), [&listing](const std::string& l) {
    // Just the first listing line can have a prompt before it, so it is found by its ending and
    // the three lines after it are compared in full.
    return l.ends_with(listing[0]);
  });
  ASSERT_NE(at, r.out.end());
  EXPECT_EQ(Lines(at + 1, at + 4), Lines(listing.begin() + 1, listing.end()));
  // Without an end-of-file record the listing stops at the end silently;
  // a deletion there reports message 13 after rewriting the header.
  std::ofstream("open.mac") << ">M,X\nPLOT\n>E\n>M,Y\n";
  r = run({"LIST-MACROS open.mac", "DELETE-MACRO open.mac Y"});
  EXPECT_TRUE(has_line(r.out, "      Y"));
  EXPECT_TRUE(has_line(r.out, " END OF FILE ENCOUNTERED, UNIT = 40"));
  // The header is already rewritten when the missing end record is noticed. The deletion stands,
  // and neither ">E" nor ">ENDFILE" is added.
  EXPECT_EQ(file_records("open.mac"), (Lines{">M,X", "PLOT", ">E", ">D,Y"}));
}

TEST_F(VokaCommandReading, EndOfInputWhileRecordingClosesTheMacro) {
  // There is no END-MACRO. The end of the input supplies both closing records, so the file can be
  // searched and extended like one closed by command.
  const ScriptRun r = run({"DEFINE-MACRO new.mac M", "PLOT"});
  EXPECT_EQ(r.statuses.back(), -13);
  EXPECT_EQ(file_records("new.mac"), (Lines{">M,M", "PLOT", ">E", ">ENDFILE"}));
}

TEST_F(VokaCommandReading, HeaderSearchByBeginningAndCase) {
  std::ofstream("find.mac") << ">D,ABC\nX\n>E\n>m,Abcd\nY\n>E\n>ENDFILE\n";
  struct Case {
    std::string name;
    int status;
    std::string header;
  };
  // The given name has to be the beginning of a header's name, in either case. ABC is marked
  // deleted and is passed over, so even "abc" finds Abcd. ABCDE is longer than any name there and
  // gives -3, and a blank name gives -1.
  const std::vector<Case> cases = {
      {"abc", 0, ">M,ABCD"}, {"AB", 0, ">M,ABCD"}, {"ABCDE", -3, ""}, {"  ", -1, ""},
  };
  for (const Case& c : cases) {
    UnitOpen how;
    how.status = kOpenOld;
    ASSERT_EQ(unit_open(kMacroUnit, "find.mac", how), 0);
    std::string buffer(80, ' ');
    int ierr = 0;
    FNDMAC(buffer, kMacroUnit, c.name, 1, ierr);
    EXPECT_EQ(ierr, c.status) << c.name;
    if (ierr == 0) {
      // The header comes back upper-cased in the buffer, while the record in the file keeps its
      // case, as the next read shows.
      EXPECT_EQ(buffer.substr(0, c.header.size()), c.header);
      std::string line;
      EXPECT_EQ(unit_read(kMacroUnit, line), 0);
      EXPECT_EQ(line, ">m,Abcd") << "backspaced before the header";
      // Goes on from the current position to the end record and leaves that record in the buffer.
      SKPEND(buffer, kMacroUnit, 0, ierr);
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(buffer.substr(0, 8), ">ENDFILE");
    }
    // Each case opens the file again so that its search starts at the first record.
    unit_close(kMacroUnit);
  }
  // A buffer of 20 characters is refused with -2, where 80 were accepted above.
  std::string short_buffer(20, ' ');
  int ierr = 0;
  FNDMAC(short_buffer, kMacroUnit, "A", 0, ierr);
  EXPECT_EQ(ierr, -2);
  int ios = 0;
  CLSUNT(0, ierr, ios);
  EXPECT_EQ(ierr, -1);
}

TEST_F(VokaCommandReading, SwitchesRepeatAndCheckout) {
  // CHECKOUT-MODE drops complete user commands; REPEAT starts the last one
  // again until the delete-command character ends it.
  ScriptRun r = run({"CHECKOUT-MODE ON", "PAGE 3", "CHECKOUT-MODE", "", "PAGE 5", "REPEAT ON", "3",
               "!", "SWITCH-STATUS"});
  ASSERT_EQ(r.commands.size(), 3U);
  EXPECT_EQ(r.commands[0][0], kPage);
  EXPECT_EQ(integers_[0], 3) << "the repeated PAGE took its answer";
  EXPECT_EQ(r.commands[1][0], kPage);
  EXPECT_TRUE(has_line(r.out, " REPEAT           \"  : OFF"));
  EXPECT_TRUE(has_line(r.out, " CHECKOUT-MODE    \"  : OFF"));
  EXPECT_TRUE(has_line(r.out, " Tendra-PM:PAGE") || has_line(r.out, " >PAGE"));
  // REPEAT without a user command before it.
  out_.reset();
  // Loading the set afresh gives a state in which no user command has been read, the case in which
  // REPEAT refuses to switch on.
  units_reset();
  out_ = std::make_unique<UnitCapture>(kOut);
  int ierr = 0;
  VOKA(22, TENDRA_VOKA_SAMPLE,
       std::vector<int>{kTerminal, kOut, 3, kOut, kMacroUnit, kFileUnit, 0, 0, 0}, ierr);
  r = run({"REPEAT ON", "SWITCH-STATUS"});
  EXPECT_TRUE(has_line(r.out, " NO PRECEDING USER COMMAND"));
  EXPECT_TRUE(has_line(r.out, " REPEAT           \"  : OFF"));
}

TEST_F(VokaCommandReading, AbortStopsOnlyWhenConfirmed) {
  // The question is DO YOU REGRET ?, so YES means that the run goes on. The empty line after the
  // bare ABORT takes the default YES.
  ScriptRun r = run({"ABORT Y", "ABORT", "", "PAGE 3"});
  EXPECT_EQ(r.commands[0][0], kPage) << "Y and the default YES keep the run";
  try {
    // This run leaves by the exception, so its result is lost and the message has to be read from
    // the capture.
    run({"ABORT NO", "PAGE 3"});
    ADD_FAILURE() << "ABORT NO returned";
  } catch (const StopSeen& stop) {
    EXPECT_EQ(stop.code, kExitAbort);
    EXPECT_TRUE(has_line(out_->lines(), " ABORT REQUEST CONFIRMED *** EXECUTED ***"));
  }
}

TEST_F(VokaCommandReading, OutputFileTakesMessagesUntilTheTerminalReturns) {
  ScriptRun r = run({"OUTPUT-FILE out.lis", "NOSUCH", "OUTPUT-FILE TER", "LIST-EDIT"});
  EXPECT_TRUE(has_line(r.out, " PROMPT TEXTS AND ERROR MESSAGES LOST \"OUTPUT-FILE\" <TERMINAL> "
                              "WILL RESET"));
  EXPECT_FALSE(has_line(r.out, "NO SUCH COMMAND"));
  EXPECT_TRUE(has_line(r.out, " DELETE ONE CHARACTER EDITING: <"));
  // OUTPUT-FILE raises the case of the name, so out.lis is created as OUT.LIS, unlike the
  // print-file name, which keeps its case.
  const Lines file = file_records("OUT.LIS");
  EXPECT_TRUE(has_line(file, " NO SUCH COMMAND : \"NOSUCH\""));
  // The notice about lost messages goes to the terminal before the output is switched, so the file
  // must not contain it.
  EXPECT_FALSE(has_line(file, "MESSAGES LOST"));
}

TEST_F(VokaCommandReading, EditCharacterChanges) {
  // "-", a letter and a character outside the table cannot edit; "%" takes
  // over from "<", which then is an ordinary character.
  ScriptRun r = run({"CHANGE-EDIT-CHARACTER 1 -", "CHANGE-EDIT-CHARACTER 1 A",
               "CHANGE-EDIT-CHARACTER 1 #", "CHANGE-EDIT-CHAR 1 %", "LIST-EDIT", "PAGE 35%",
               "PAGE 4<", "5"});
  int refused = 0;
  for (const std::string& l : r.out) refused += l.ends_with(" ** VOKA ERROR 147 ** ");
  EXPECT_EQ(refused, 2) << "the number sign is refused as an illegal character first";
  EXPECT_TRUE(has_line(r.out, " ILLEGAL CHARACTER : \"#\""));
  EXPECT_TRUE(has_line(r.out, " DELETE ONE CHARACTER EDITING: %"));
  ASSERT_EQ(r.commands.size(), 3U);
  EXPECT_EQ(r.commands[0][0], kPage);
  EXPECT_EQ(r.commands[1][0], kPage);
  EXPECT_TRUE(has_line(r.out, " SYNTAX ERROR PARAMETER NO.:  1  CORRECT USER TYPE IS : \"INTEGER\""));
  EXPECT_EQ(integers_[0], 5);
}

TEST(VokaSubsets, EveryCommandIsAvailableWithoutActiveSubsets) {
  units_reset();
  INITBL();
  // Stands in for a loaded command set of 11 commands. Without active subsets the numbers 0 to 11
  // pass with 0, and those on either side give -1.
  command_tables().user.command_count = 11;
  EXPECT_EQ(CHKSUB(0), 0);
  EXPECT_EQ(CHKSUB(11), 0);
  EXPECT_EQ(CHKSUB(12), -1);
  EXPECT_EQ(CHKSUB(-1), -1);
  // With subset 3 active, CHKSUB returns its position in the list, here 1. A number that is in
  // range but not listed gives -2, and 0 is no longer accepted.
  command_tables().active_subsets[1] = 3;
  EXPECT_EQ(CHKSUB(3), 1);
  EXPECT_EQ(CHKSUB(4), -2);
  EXPECT_EQ(CHKSUB(0), -1);
  // The tables are shared by all tests of the program, so the changed count and subset are cleared
  // again.
  INITBL();
}

}  // namespace
}  // namespace tendra::test::command_reading_test
