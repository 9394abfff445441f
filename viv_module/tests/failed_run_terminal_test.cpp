// Whole runs of kavrin, losteg, murval and peltos, each in a process of its
// own, on the vertical riser example: a failed run says on standard error
// why, in the words of its print file, and where that print file is,
// without the error-stack traceback; --help lists each program's file names
// in their order; started at a terminal, a program asks for every name.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::failed_run_terminal_test {
namespace {

using viv_statics::edited;
using viv_statics::example;
using viv_statics::lines_of;
using viv_statics::read_text;

// Runs `exe` in `dir` with `names` on standard input (a pipe) and `args` on
// its command line; standard output in out.txt, standard error in err.txt.
int run(const TempDir& dir, const std::string& exe, const std::vector<std::string>& names,
        std::string_view args = "") {
  std::string command = "cd '" + dir.dir().string() + "' && printf '%s\\n'";
  for (const std::string& n : names) command += " '" + n + "'";
  command += " | env -u TENDRA_LOSTEG_MEM -u TENDRA_MURVAL_MEM -u HLA_EXPORT '" + exe + "' " +
             std::string(args) + " > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const std::size_t last = line.find_last_not_of(" \r");
  return std::string(line.substr(first, last - first + 1));
}

bool has_trimmed_line(const std::string& text, std::string_view line) {
  for (const std::string& l : lines_of(text)) {
    if (trimmed(l) == line) return true;
  }
  return false;
}

// A folder with the vertical riser's model database and system file.
class RiserJob {
 public:
  RiserJob() : dir_("failed_run") {
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << example("viv_riser.inp");
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << example("viv_riser_static.inp");
    kavrin_ = run(dir_, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"});
    kavrin_err_ = read_text(dir_.path("err.txt"));
    losteg_ = run(dir_, TENDRA_LOSTEG_EXE,
                  {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"});
    losteg_err_ = read_text(dir_.path("err.txt"));
  }
  const TempDir& dir() const { return dir_; }
  int kavrin_exit() const { return kavrin_; }
  int losteg_exit() const { return losteg_; }
  const std::string& kavrin_err() const { return kavrin_err_; }
  const std::string& losteg_err() const { return losteg_err_; }

 private:
  TempDir dir_;
  int kavrin_ = -1, losteg_ = -1;
  std::string kavrin_err_, losteg_err_;
};

struct Failure {
  std::string_view program;
  std::string exe;
  std::string input;               // written as bad.inp
  std::vector<std::string> names;  // standard input
  std::string print;               // the print file among the names
  // Lines of the print file that standard error must show, trimmed.
  std::vector<std::string> messages;
};

TEST(FailedRunTerminal, StandardErrorShowsThePrintFilesFirstErrorAndItsPath) {
  RiserJob job;
  ASSERT_EQ(job.kavrin_exit(), 0);
  ASSERT_EQ(job.losteg_exit(), 0);
  // A run that succeeds adds nothing to standard error.
  EXPECT_EQ(job.kavrin_err(), "");
  EXPECT_EQ(job.losteg_err(), "");

  const Failure cases[] = {
      {"KAVRIN",
       TENDRA_KAVRIN_EXE,
       edited(example("viv_riser.inp"), {{"NEW LINE DATA", "NEW LINE DATUM"}}),
       {"bad.inp", "kavrin_bad.prt", "bad.db"},
       "kavrin_bad.prt",
       {"*** ERROR - THIS CARD IMAGE IS ILLEGAL :", "NEW LINE DATUM"}},
      {"LOSTEG",
       TENDRA_LOSTEG_EXE,
       edited(example("viv_riser_static.inp"),
              {{"environment in the model database\n  SHEAR",
                "environment in the model database\n  CALM"}}),
       {"bad.inp", "losteg_bad.prt", "model.db", "bad_sys.db", "bad_dump.db", "bad_sta.ffi"},
       "losteg_bad.prt",
       {"ENVIRONMENTAL IDENTIFIER :CALM   IS NOT DEFINED ON INPFIL"}},
      {"MURVAL",
       TENDRA_MURVAL_EXE,
       "FREE VIBRATION OPTIONS\n  0 0 0\nEND\n",
       {"bad.inp", "murval_bad.prt", "model.db", "sys.db", "bad_dmp.db", "bad_irr.ffi",
        "bad_dyn.ffi", "bad.raf"},
       "murval_bad.prt",
       {"FIRST DATA GROUP MUST BE : MURV  CONT  INFO"}},
      {"PELTOS",
       TENDRA_PELTOS_EXE,
       edited(example("viv_riser_viv.inp"),
              {{"EIGENVALUE ANALYSIS PARAMETERS", "EIGENVALUE ZNALYSIS PARAMETERS"}}),
       {"bad.inp", "peltos_bad.prt", "sys.db", "bad_viv.ffi"},
       "peltos_bad.prt",
       {"*** ERROR - THIS CARD IMAGE IS ILLEGAL :", "ILLEGAL OR INCONSISTENT INPUT PARAMETERS"}},
      // A fatal stop in the analysis, without an error-stack report.
      {"PELTOS",
       TENDRA_PELTOS_EXE,
       edited(example("viv_riser_viv.inp"), {{" curvature.ts\n", " no_such_dir/curvature.ts\n"}}),
       {"bad.inp", "peltos_stop.prt", "sys.db", "stop_viv.ffi"},
       "peltos_stop.prt",
       {"Curvature time series file no_such_dir/curvature.ts cannot be opened (I/O status 2)"}},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(std::string(c.program));
    std::ofstream(job.dir().path("bad.inp"), std::ios::binary) << c.input;
    const int code = run(job.dir(), c.exe, c.names);
    EXPECT_NE(code, 0);
    const std::string err = read_text(job.dir().path("err.txt"));
    const std::string print = read_text(job.dir().path(c.print));
    const std::string out = read_text(job.dir().path("out.txt"));
    EXPECT_TRUE(has_trimmed_line(
        err, "*** " + std::string(c.program) + " FAILED, EXIT CODE " + std::to_string(code) + ":"))
        << err;
    for (const std::string& m : c.messages) {
      EXPECT_TRUE(has_trimmed_line(print, m)) << m;
      EXPECT_TRUE(has_trimmed_line(err, m)) << m << "\n" << err;
    }
    EXPECT_TRUE(has_trimmed_line(err, "*** SEE THE PRINT FILE " + job.dir().path(c.print))) << err;
    for (const std::string& l : lines_of(err)) {
      EXPECT_EQ(l.find("ERROR RETURN FROM"), std::string::npos) << l;
      EXPECT_EQ(l.find("AT OR NEAR LABEL"), std::string::npos) << l;
    }
    // The print file keeps what it holds; names from a pipe are not asked for.
    EXPECT_EQ(print.find("FAILED, EXIT CODE"), std::string::npos);
    EXPECT_EQ(out.find("input file:"), std::string::npos) << out;
  }
}

TEST(FailedRunTerminal, HelpListsTheFileNamesInTheirOrder) {
  struct Help {
    std::string exe;
    std::vector<std::string> roles;
  };
  const Help cases[] = {
      {TENDRA_KAVRIN_EXE, {"input file", "print file", "model database"}},
      {TENDRA_LOSTEG_EXE,
       {"input file", "print file", "model database", "system file", "dump file",
        "static results file"}},
      {TENDRA_MURVAL_EXE,
       {"input file", "print file", "model database", "system file", "dump file",
        "irregular-sea file (may be blank)", "dynamic results file",
        "random-access file of named arrays"}},
      {TENDRA_PELTOS_EXE,
       {"input file", "print file", "system file", "VIV results file (may be blank)"}},
  };
  for (const Help& c : cases) {
    SCOPED_TRACE(c.exe);
    TempDir dir("help");
    EXPECT_EQ(run(dir, c.exe, {}, "--help"), 0);
    const std::string out = read_text(dir.path("out.txt"));
    std::vector<std::string> listed;
    for (const std::string& l : lines_of(out)) {
      const std::string t = trimmed(l);
      const std::size_t gap = t.find("  ");
      if (gap != std::string::npos && gap > 0 && t.find_first_not_of("0123456789") == gap) {
        EXPECT_EQ(std::stoi(t.substr(0, gap)), static_cast<int>(listed.size()) + 1) << t;
        listed.push_back(t.substr(gap + 2));
      }
    }
    EXPECT_EQ(listed, c.roles) << out;
    // Nothing was run: no print file, no file opening.
    EXPECT_EQ(out.find("File opening sequence"), std::string::npos);
  }
}

// Runs `exe` in `dir` on a pseudo-terminal and answers each of `prompts`,
// in order, with the name after it; everything it wrote to the terminal.
std::string run_at_terminal(const TempDir& dir, const std::string& exe,
                            const std::vector<std::pair<std::string, std::string>>& prompts,
                            int& exit_code) {
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (::chdir(dir.dir().c_str()) != 0) ::_exit(126);
    ::unsetenv("TENDRA_LOSTEG_MEM");
    ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string seen;
  std::size_t answered = 0;
  std::size_t searched = 0;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 30000) <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has ended
    seen.append(buffer, static_cast<std::size_t>(n));
    if (answered < prompts.size()) {
      const std::size_t at = seen.find(prompts[answered].first, searched);
      if (at != std::string::npos) {
        const std::string answer = prompts[answered].second + "\n";
        EXPECT_EQ(::write(master, answer.data(), answer.size()),
                  static_cast<ssize_t>(answer.size()));
        searched = at + prompts[answered].first.size();
        ++answered;
      }
    }
  }
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return seen;
}

TEST(FailedRunTerminal, ATerminalStartAsksForEachName) {
  RiserJob job;
  ASSERT_EQ(job.kavrin_exit(), 0);
  int code = -1;
  const std::string kavrin = run_at_terminal(
      job.dir(), TENDRA_KAVRIN_EXE,
      {{"input file: ", "model.inp"}, {"print file: ", "tty.prt"}, {"model database: ", "tty.db"}},
      code);
  EXPECT_EQ(code, 0) << kavrin;
  EXPECT_GT(std::filesystem::file_size(job.dir().path("tty.db")), 0u);
  EXPECT_NE(kavrin.find("Running KAVRIN"), std::string::npos) << kavrin;

  const std::string losteg = run_at_terminal(job.dir(), TENDRA_LOSTEG_EXE,
                                             {{"input file: ", "static.inp"},
                                              {"print file: ", "tty_static.prt"},
                                              {"model database: ", "tty.db"},
                                              {"system file: ", "tty_sys.db"},
                                              {"dump file: ", "tty_dump.db"},
                                              {"static results file: ", "tty_sta.ffi"}},
                                             code);
  EXPECT_EQ(code, 0) << losteg;
  EXPECT_NE(losteg.find("Running LOSTEG"), std::string::npos) << losteg;
}

}  // namespace
}  // namespace tendra::test::failed_run_terminal_test
