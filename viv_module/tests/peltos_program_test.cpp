// Whole runs of the peltos executable, each in a process of its own: the
// print files of a minimal and of a full input against their golden copies
// (dates, clock times and CPU seconds masked), and the exit code and
// message of each input, file and memory failure.
// TENDRA_UPDATE_GOLDEN=1 writes the golden files afresh.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"

namespace tendra::test::peltos_program_test {
namespace {

using Lines = std::vector<std::string>;

// Exit codes expected from peltos. They are coarser than the IERR value in the print file: a
// failed allocation and a damaged system file both print IERR = -1 but end with 3 and 4.
constexpr int kFiles = 1;
constexpr int kAllocation = 3;
constexpr int kInput = 4;
// The same code as kInput, so a test that expects 4 also has to look at the printed lines to tell
// the two failures apart.
constexpr int kDamagedFile = 4;

// A file that cannot be opened gives an empty string and no error. `expect_golden` relies on this
// to report a missing golden file.
std::string read_text(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A newline at the end of the text adds no empty line, while blank lines inside it are kept:
// "a\n\nb\n" gives "a", "" and "b". An empty text gives no lines.
Lines lines_of(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string fixture(std::string_view leaf) {
  return read_text(std::string(TENDRA_VIV_GOLDEN_DIR) + "/../fixtures/" + std::string(leaf));
}

// `text` with `from` replaced by `to`; a missing `from` fails the test.
std::string with(std::string text, std::string_view from, std::string_view to) {
  // Only the first occurrence is replaced, so `from` must be long enough to hit the intended card
  // first. If it is not found, the test is marked as failed but goes on with the unchanged text.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// One run of peltos in a directory of its own on the input `input`: files
// job.inp, job.prt, sys.db (an empty system file unless `system_file` is
// false), viv.ffi; `limit_kb` limits its address space.
class PeltosRun {
 public:
  // The whole run happens in the constructor; the accessors only look at what it left behind. Each
  // output stream is a temporary that closes at the end of its statement, so the input is complete
  // on disk before the program starts.
  explicit PeltosRun(const std::string& input, bool system_file = true, long limit_kb = 0) {
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << input;
    if (system_file) std::ofstream(dir_.path("sys.db"), std::ios::binary);
    // The program reads its four file names from standard input, in this order. The doubled
    // backslashes leave the newlines for the shell's printf to expand, and the `cd` makes the
    // names and terminal.txt relative to the run's own directory.
    std::string command =
        "cd '" + dir_.dir().string() + "' && printf 'job.inp\\njob.prt\\nsys.db\\nviv.ffi\\n' | ";
    // The parentheses open a subshell, so the limit, in units of 1024 bytes, holds for the program
    // and not for the test process.
    if (limit_kb > 0) command += "(ulimit -v " + std::to_string(limit_kb) + "; ";
    command += "'" + std::string(TENDRA_PELTOS_EXE) + "' > terminal.txt 2>&1";
    if (limit_kb > 0) command += ")";
    // The status is that of the last command in the pipeline, which is peltos. The value -1 is
    // left for a shell that could not be run or was itself killed; a program ended by a signal is
    // normally reported by the shell as 128 plus the signal number.
    const int status = std::system(command.c_str());
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int exit_code() const { return exit_; }
  Lines print_lines() const { return lines_of(read_text(dir_.path("job.prt"))); }
  // Terminal output comes first, then the print file, so that a failed check also shows messages
  // that never reached job.prt.
  std::string report() const {
    return read_text(dir_.path("terminal.txt")) + read_text(dir_.path("job.prt"));
  }

 private:
  TempDir dir_{"peltos"};
  int exit_ = -1;
};

// Trailing blanks count in the comparison, and several of the expected messages end with one.
bool has_line(const Lines& lines, std::string_view line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

// Dates, clock times and the CPU seconds of the end report masked.
Lines masked(const Lines& lines) {
  static const std::regex date(R"(\d{4}-\d\d-\d\d)");
  static const std::regex time(R"(\d\d:\d\d:\d\d)");
  // Matches a line of two blanks, a label of letters, blanks and commas, and a number with three
  // decimals at the very end. The lazy group leaves the padding outside, so "  Total time
  // 1.234" becomes "  Total time <cpu>" whatever the width of the number. Another line of this
  // form would be masked as well.
  static const std::regex cpu(R"(^(  [A-Z][A-Za-z ,]+?) +\d+\.\d{3}$)");
  Lines out;
  for (const std::string& l : lines) {
    std::string s = std::regex_replace(l, date, "YYYY-MM-DD");
    s = std::regex_replace(s, time, "hh:mm:ss");
    out.push_back(std::regex_replace(s, cpu, "$1 <cpu>"));
  }
  return out;
}

void expect_golden(const Lines& got, const std::string& name) {
  const std::string golden = std::string(TENDRA_VIV_GOLDEN_DIR) + "/" + name;
  const char* update = std::getenv("TENDRA_UPDATE_GOLDEN");
  // In update mode the new file is compared too, after the inner scope has closed the stream;
  // without that its last lines might still be unwritten when it is read back.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(golden);
    for (const std::string& l : got) out << l << "\n";
  }
  const Lines want = lines_of(read_text(golden));
  ASSERT_FALSE(want.empty()) << "missing golden file " << golden;
  EXPECT_EQ(got.size(), want.size()) << golden;
  // Runs over the common length only, so that with unequal line counts the first differing lines
  // are still shown.
  for (std::size_t k = 0; k < std::min(got.size(), want.size()); ++k) {
    EXPECT_EQ(got[k], want[k]) << golden << " line " << k + 1;
  }
}

TEST(PeltosProgram, GoodInputsEchoEveryGroupAndStopAtTheAnalysis) {
  struct Case {
    std::string input, golden;
  };
  const Case cases[] = {{"minimal_cross_flow.inp", "minimal_cross_flow.prt"},
                        {"every_group.inp", "every_group.prt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const PeltosRun run(fixture(c.input));
    // Even a good input ends with 4 here because sys.db is empty. The lines checked below show
    // that the analysis was reached and that the input was not at fault.
    EXPECT_EQ(run.exit_code(), kDamagedFile) << run.report();
    const Lines lines = run.print_lines();
    // The empty system file stops the analysis when its control data are
    // read, as damage of that file.
    EXPECT_TRUE(has_line(lines, "     Error during transfer of array number     6"));
    EXPECT_TRUE(has_line(
        lines, "   DAMAGED DATABASE sys.db: NO CONTROL DATA OF AN ARRAY DATABASE AT ITS START"));
    EXPECT_TRUE(has_line(lines, "   *** ERROR RETURN FROM ROUTINE - VIVADM - ***"));
    EXPECT_TRUE(has_line(lines, "  Error(s) occurred during execution of the program. "));
    EXPECT_TRUE(has_line(lines, "  Error flag IERR =   -1"));
    expect_golden(masked(lines), c.golden);
  }
}

TEST(PeltosProgram, BadInputsEndWithTheInputExitCode) {
  const std::string minimal = fixture("minimal_cross_flow.inp");
  const std::string full = fixture("every_group.inp");
  // The last number on this card is the response type; the cases below change it from 1 to 3.
  const std::string control_end = "RISER1 STAT01 ENV001 4.0 1\n";
  struct Case {
    std::string what, input, line;
  };
  // Each row is a working fixture with a small edit that brings one input error, and the line that
  // must be printed for it. The in-line case needs two edits, the response type and the zone ids,
  // since the zone rule applies to in-line response.
  const Case cases[] = {
      {"end of file before END", with(minimal, "END\n", ""), "     but no FINI card was found !"},
      {"a blank card between groups",
       with(minimal, "SECTION PROPERTY SPECIFICATION", "\nSECTION PROPERTY SPECIFICATION"),
       "     Empty input file assumed ! "},
      {"response type 3", with(minimal, control_end, "RISER1 STAT01 ENV001 4.0 3\n"),
       "     Indicator for response type . . . .:        3  Error input                   "},
      {"group 4 before group 3",
       with(minimal, "EIGENVALUE ANALYSIS", "EIGENVALUE PRINT OPTIONS\n5 5\nEIGENVALUE ANALYSIS"),
       "     must be given prior to this data group !"},
      {"no SECT PROP SPEC",
       with(minimal, "SECTION PROPERTY SPECIFICATION\n2\n1\n2 0 0 0 0 0\n", ""),
       "     Mandatory data group :  SECT PROP SPEC is not given."},
      {"a property id used but not given", with(minimal, "2 0 0 0 0 0", "2 0 5 0 0 0"),
       "     Mandatory data group :  PROP ADDE MASS is not given."},
      {"two added-mass curves with one id", with(full, "2 amcurve2 2", "1 amcurve2 2"),
       "     Section property no. :      1"},
      {"LFT damping without a lift curve", with(full, "4 0 0 0 1 0", "4 0 0 0 2 0"),
       "     Damping from lift curves defined on segment. . :     4"},
      {"an in-line segment with a zone id",
       with(with(full, "6.5 1", "6.5 2"), "1 1 1 1 1 1", "1 1 0 0 1 0"),
       "     Default range must be used for in-line VIV"},
      {"a zone beyond the lift range", with(full, "1 strakes 0.13 0.19", "1 strakes 0.13 0.35"),
       "     The excitation zone for a segment may not be extended "},
      {"TSIOPR 1 without a file name", with(full, " 1 curvature.ts", " 1"),
       "     Data group :  VIVR FATI DAMA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PeltosRun run(c.input);
    EXPECT_EQ(run.exit_code(), kInput) << run.report();
    const Lines lines = run.print_lines();
    EXPECT_TRUE(has_line(lines, c.line)) << run.report();
    EXPECT_TRUE(has_line(lines, "  Error(s) occurred during execution of the program. "));
    // Without this line an input error could not be told from a failed analysis, which ends with
    // the same exit code.
    EXPECT_FALSE(has_line(lines, "   *** ERROR RETURN FROM ROUTINE - VIVADM - ***"));
  }
  // The reading stops at the control information with response type 3.
  const PeltosRun stopped(with(minimal, control_end, "RISER1 STAT01 ENV001 4.0 3\n"));
  // The eigenvalue group comes later in the input, so its heading would be printed if reading had
  // gone on.
  EXPECT_FALSE(has_line(stopped.print_lines(), "   EIGENVALUE ANALYSIS PARAMETERS"));
}

TEST(PeltosProgram, AWorkArrayBeyondTheAddressSpaceEndsWithTheAllocationMessage) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's allocator reports a failed allocation itself";
#endif
  // The new group goes in front of END, so that it is read as part of the input.
  const std::string input =
      with(fixture("minimal_cross_flow.inp"), "END\n", "WORK ARRAY DIMENSION\n2000000000\nEND\n");
  // The limit of 1,000,000 units is about 1.02e9 bytes, less than 2,000,000,000 words would need
  // even at one byte each, so the allocation fails whatever memory the machine has.
  const PeltosRun run(input, true, 1'000'000);
  EXPECT_EQ(run.exit_code(), kAllocation) << run.report();
  const Lines lines = run.print_lines();
  for (const std::string_view l :
       {"   *** AT OR NEAR LABEL 7010, IERR =   -1   ***", "  Run time error no.:    1",
        "  Error during allocation of work arrays.", "  Work array dimension : 2000000000",
        "  This number may be too large.", "  Error flag IERR =   -1"}) {
    EXPECT_TRUE(has_line(lines, l)) << l << "\n" << run.report();
  }
  EXPECT_FALSE(has_line(lines, "   *** ERROR RETURN FROM ROUTINE - VIVADM - ***"));
}

TEST(PeltosProgram, AMissingSystemFileEndsWithTheFileExitCode) {
  // With `false` no sys.db is created. The run has to stop before the control information is
  // echoed, with an exit code different from that of the empty file.
  const PeltosRun run(fixture("minimal_cross_flow.inp"), false);
  EXPECT_EQ(run.exit_code(), kFiles) << run.report();
  const Lines lines = run.print_lines();
  EXPECT_TRUE(has_line(lines, "   *** AT OR NEAR LABEL   10, IERR =   -2   ***")) << run.report();
  EXPECT_TRUE(has_line(lines, "  Error flag IERR =   -2"));
  EXPECT_FALSE(has_line(lines, "   PELTOS CONTROL INFORMATION"));
}

}  // namespace
}  // namespace tendra::test::peltos_program_test
