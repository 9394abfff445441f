// Whole dialogues through voka_probe with a script on standard input: each
// transcript, and each file the dialogue writes, equals its golden file;
// faulty input gets its numbered message and the run goes on to the end of
// the input, or stops with the exit code of a fatal start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"

namespace tendra::test::dialogue_test {
namespace {

// One finished run of the probe. An exit_code of -1 means that it did not exit normally; no real
// exit code has that value, since WEXITSTATUS yields 0 to 255.
struct ProbeRun {
  int exit_code = -1;
  std::string transcript;
};

// Reads in binary mode so that comparisons see the exact bytes. A path that cannot be opened
// yields an empty string, the same result as an empty file.
std::string read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// voka_probe on `definition` in directory `dir`, standard input from
// `script`.
ProbeRun run_probe(const TempDir& dir, const std::string& definition, const std::string& script) {
  const std::string in = dir.path("script.in");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the shell opens it.
  std::ofstream(in, std::ios::binary) << script;
  const std::string out = dir.path("transcript.out");
  // The cd comes first so that files the dialogue opens by relative name land in the temporary
  // directory, where the caller looks for them. A relative `definition` would be resolved there
  // too. The quotes keep blanks in paths together, and 2>&1 puts standard error in the transcript
  // as well.
  const std::string command = "cd '" + dir.dir().string() + "' && '" TENDRA_VOKA_PROBE_EXE "' '" +
                              definition + "' < '" + in + "' > '" + out + "' 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, in which exit code 3 usually appears as 768, so the macros
  // have to unpack it. The transcript is read only after the command has ended.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_whole(out)};
}

// Compiles `source_text` into the definition file `output` and returns the compiler's exit code.
// The source name is fixed, so a second call in the same directory replaces the earlier source;
// the outputs need different names to coexist.
int run_vokac(const TempDir& dir, const std::string& source_text, const std::string& output) {
  const std::string source = dir.path("probe.vokasrc");
  std::ofstream(source) << source_text;
  const std::string command = "'" TENDRA_VOKAC_EXE "' '" + source + "' '" + output + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The parameter is the base name of a dialogue: "macros" selects macros.in as the script and
// macros.golden as the transcript.
class VokaDialogues : public ::testing::TestWithParam<const char*> {};

TEST_P(VokaDialogues, TranscriptAndFilesEqualTheirGoldenFiles) {
  const std::filesystem::path dialogues(TENDRA_VOKA_DIALOGUES);
  const std::string name = GetParam();
  TempDir dir("vokadialogue");
  const ProbeRun run =
      run_probe(dir, TENDRA_VOKA_SAMPLE, read_whole(dialogues / (name + ".in")));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.transcript, read_whole(dialogues / (name + ".golden")));
  // Files the dialogue leaves: <name>.<file>.golden.
  for (const auto& entry : std::filesystem::directory_iterator(dialogues)) {
    const std::string leaf = entry.path().filename().string();
    const std::string prefix = name + ".";
    // The transcript's own golden file passes the first two checks and must be left out by name.
    // For "macros.golden" the length below would be 13 - 7 - 7, which wraps around, and substr
    // would give "golden" as the file to compare.
    if (!leaf.starts_with(prefix) || !leaf.ends_with(".golden") || leaf == name + ".golden") {
      continue;
    }
    // The 7 is the length of ".golden". A leaf "macros.m.mac.golden" has 19 characters, so 19 - 7
    // - 7 = 5 remain after the prefix: "m.mac".
    const std::string file = leaf.substr(prefix.size(), leaf.size() - prefix.size() - 7);
    // The loop starts from the golden files, so an output without one is not compared. An output
    // that was not written reads as empty and differs from any golden file with content.
    EXPECT_EQ(read_whole(dir.dir() / file), read_whole(entry.path())) << file;
  }
}

// A new dialogue needs its name here and its .in and .golden files in the dialogues directory.
// Test names end in the position in this list, so inserting a name renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Scripts, VokaDialogues,
                         ::testing::Values("help_and_prompts", "editing_and_switches",
                                           "output_file", "macros", "end_of_input"));

TEST(VokaBadInput, EachFaultGetsItsMessageAndReadingGoesOn) {
  struct Case {
    std::string what;
    std::string script;
    std::string message;  // the message's header and first text line
  };
  // The command name with its blank is 16 characters, and 134 more make 150 before the
  // continuation sign. The 91 of the second line bring the joined line to 241, one over the
  // maximum.
  const std::string long_first = "OPEN-PRINT-FILE " + std::string(134, 'x') + "&\n";
  const std::vector<Case> cases = {
      {"unknown name", "NOSUCH\n", " ** VOKA ERROR 128 ** \n NO SUCH COMMAND : \"NOSUCH\""},
      {"ambiguous name", "S-P\n", " ** VOKA ERROR 129 ** \n AMBIGUOUS COMMAND : \"S-P\""},
      {"five name parts", "A-B-C-D-E\n",
       " ** VOKA ERROR 126 ** \n TOO MANY COMMAND PARTS SPECIFIED :  5  MAX IS :  4"},
      {"tab", "PAGE\t3\n", " ** VOKA ERROR  27 ** \n ILLEGAL CHARACTER : \"\t\""},
      {"241-character action line", long_first + std::string(91, 'y') + "\n",
       " ** VOKA ERROR  81 ** \n ACTION LINE TOO LONG, MAXIMUM 240 CHARACTERS"},
      {"END-MACRO without definition", "END-MACRO\n",
       " ** VOKA ERROR 148 ** \n NO CURRENT COMMAND MACRO DEFINITION"},
      {"REPEAT without a command", "REPEAT ON\n",
       " ** VOKA ERROR 152 ** \n NO PRECEDING USER COMMAND"},
      {"missing macro", "DEFINE-MACRO m.mac A\nEND-MACRO\nEXECUTE-MACRO m.mac B\n",
       " ** VOKA ERROR 143 ** \n MACRO \"B\" NOT FOUND ON MACRO FILE \"m.mac\""},
      {"executive request", "@ ls\n",
       " - VOKA MESSAGE 157 -  \n EXECUTIVE REQUESTS NOT AVAILABLE FOR THIS OPERATING SYSTEM"},
  };
  for (const Case& c : cases) {
    // A new directory for each case keeps the macro file of one script out of the others.
    TempDir dir("vokabad");
    // Each script ends with a newline, so the appended PAGE 3 is a line of its own and shows
    // whether reading recovered.
    const ProbeRun run = run_probe(dir, TENDRA_VOKA_SAMPLE, c.script + "PAGE 3\n");
    EXPECT_EQ(run.exit_code, 0) << c.what;
    EXPECT_NE(run.transcript.find(c.message), std::string::npos) << c.what << "\n"
                                                                 << run.transcript;
    // Reading goes on: the next command is returned, then the input ends.
    EXPECT_NE(run.transcript.find(" PROBE ICOM =   8   6   0   0   0  IERR =   0"),
              std::string::npos)
        << c.what;
    EXPECT_NE(run.transcript.find("IERR = -13"), std::string::npos) << c.what;
  }
}

TEST(VokaBadInput, DefinitionsTheProcessorCannotTake) {
  TempDir dir("vokabaddef");
  // A command of 21 parameters is refused when it is read.
  std::string source = "COMMAND MANY\n";
  // PARAM lines belong to the COMMAND above them, so MANY gets 21, one over the maximum, and PAGE
  // gets one.
  for (int k = 1; k <= 21; ++k) source += "PARAM \"P" + std::to_string(k) + "\" INTEGER 1 1\n";
  source += "COMMAND PAGE\nPARAM \"N\" INTEGER 1 1\n";
  const std::string many = dir.path("many.voka");
  // Stops the test here if compiling fails, as the runs below would otherwise start from a missing
  // file. The compiler accepts the source, so it is the processor that applies the limit.
  ASSERT_EQ(run_vokac(dir, source, many), 0);
  ProbeRun run = run_probe(dir, many, "MANY 1\nPAGE 3\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.transcript.find(" ** VOKA ERROR 144 ** \n TOO MANY PARAMETERS ATTACHED TO THIS "
                                "COMMAND, MAX IS : 20"),
            std::string::npos)
      << run.transcript;
  // PAGE is the second command of this source and ICOM begins with 2, so the refused MANY still
  // counts in the numbering.
  EXPECT_NE(run.transcript.find(" PROBE ICOM =   2   2   0   0   0  IERR =   0"),
            std::string::npos);

  // 257 commands: a fatal message at start-up, exit code 3.
  source.clear();
  // The string was emptied first; with MANY and PAGE left in it the count would be 259 instead of
  // 257.
  for (int c = 1; c <= 257; ++c) source += "COMMAND C" + std::to_string(c) + "\n";
  const std::string large = dir.path("large.voka");
  ASSERT_EQ(run_vokac(dir, source, large), 0);
  run = run_probe(dir, large, "");
  EXPECT_EQ(run.exit_code, 3);
  // Compared as a whole, unlike the other runs: nothing may come before or after the fatal
  // message.
  EXPECT_EQ(run.transcript,
            " *** FATAL VOKA ERROR 121 ***\n TOO MANY COMMANDS IN COMMAND SET :257  MAX IS :256\n");

  // No file at all: message 10 and VOKA's status -2.
  run = run_probe(dir, dir.path("none.voka"), "");
  EXPECT_EQ(run.exit_code, 1);
  // Only the header is checked, because the text of message 10 quotes the file name, which here
  // depends on the temporary directory.
  EXPECT_NE(run.transcript.find(" ** VOKA ERROR  10 ** "), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find(" *** ERROR RETURN FROM VOKA ROUTINE -VOKA-, IERR =  -2 ***"),
            std::string::npos);
}

}  // namespace
}  // namespace tendra::test::dialogue_test
