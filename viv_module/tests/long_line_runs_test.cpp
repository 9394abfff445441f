// Input lines longer than the card of 260 columns, in each program's input
// (kavrin, losteg, murval and peltos, each in a process of its own, on the
// bundled vertical riser and catenary riser examples). A data line whose
// last value stands past column 260 would lose it without a word: the run is
// refused, naming the file and the line. The same values continued after an
// "&" on the next line read as the short line does: the program echoes the
// value the input gives, and the run's results are those of the short line.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::long_line_runs_test {
namespace {

using viv_statics::example;
using viv_statics::lines_of;
using viv_statics::read_text;
using viv_statics::run_program;

// Blanks before the line's last values: they start past column 260.
constexpr std::size_t kCutPad = 260;

// The two jobs: the vertical riser through peltos, the catenary riser
// through an eigenvalue analysis of murval.
enum class Job { kViv, kEigen };

// The input files of a job in the order of its programs, its print files,
// and the example each input is taken from.
struct Stage {
  const char* input;
  const char* print;
  const char* example;
};

std::vector<Stage> stages(Job job) {
  if (job == Job::kViv) {
    return {{"model.inp", "kavrin.prt", "viv_riser.inp"},
            {"static.inp", "losteg.prt", "viv_riser_static.inp"},
            {"viv.inp", "peltos.prt", "viv_riser_viv.inp"}};
  }
  return {{"model.inp", "kavrin.prt", "catenary_riser.inp"},
          {"static.inp", "losteg.prt", "catenary_riser_static.inp"},
          {"eig.inp", "eig.prt", "catenary_riser_eigen.inp"}};
}

// Runs the job's programs on its inputs in `dir`, up to the first that fails.
// The exit codes of the programs run.
std::vector<int> run_job(const TempDir& dir, Job job) {
  std::vector<int> codes;
  codes.push_back(
      run_program(dir, TENDRA_KAVRIN_EXE, {"model.inp", "kavrin.prt", "model.db"}, "kavrin.txt"));
  if (codes.back() != 0) return codes;
  codes.push_back(run_program(
      dir, TENDRA_LOSTEG_EXE,
      {"static.inp", "losteg.prt", "model.db", "sys.db", "dump.db", "sta.ffi"}, "losteg.txt"));
  if (codes.back() != 0) return codes;
  if (job == Job::kViv) {
    codes.push_back(run_program(dir, TENDRA_PELTOS_EXE,
                                {"viv.inp", "peltos.prt", "sys.db", "viv.ffi"}, "peltos.txt"));
  } else {
    codes.push_back(run_program(dir, TENDRA_MURVAL_EXE,
                                {"eig.inp", "eig.prt", "model.db", "sys.db", "eig_dmp.db",
                                 "eig_irr.ffi", "eig_dyn.ffi", "eig.raf"},
                                "murval.txt"));
  }
  return codes;
}

// What the job computed: peltos' plot file, or murval's table of
// eigenvalues with the lines after it.
std::string job_result(const TempDir& dir, Job job) {
  if (job == Job::kViv) return read_text(dir.path("peltos.kvx"));
  const std::vector<std::string> prt = lines_of(read_text(dir.path("eig.prt")));
  std::string table;
  for (std::size_t k = 0; k < prt.size(); ++k) {
    if (prt[k].find("NUMBER OF EIGENVALUES COMPUTED") == std::string::npos) continue;
    for (std::size_t r = k; r < prt.size() && r < k + 20; ++r) table += prt[r] + "\n";
    break;
  }
  return table;
}

// The first line of `text` holding `label`; empty when none does.
std::string line_with(const std::string& text, const std::string& label) {
  for (const std::string& l : lines_of(text)) {
    if (l.find(label) != std::string::npos) return l;
  }
  return {};
}

struct Case {
  const char* name;
  Job job;
  std::size_t stage;  // the input edited
  const char* line;   // its data line, as the example gives it
  const char* last;   // the values of the line's end, put past the card or continued
  const char* label;  // the echo of the value in the program's print file
  const char* echo;   // the value as echoed
};

const Case kCases[] = {
    {"KavrinHydrodynamicDiameter", Job::kViv, 0,
     "  0.0  1.0  0.0  1.0  0.0     0.0     2      0.30", "0.30", "HYDRODYNAMIC DIAMETER",
     "3.0000E-01"},
    {"LostegLoadStepAccuracy", Job::kViv, 1, "  10     50     1.0E-5", "1.0E-5",
     "Required accuracy ......", "0.100E-04"},
    {"PeltosConvergenceLimit", Job::kViv, 2, "0.005 1.0E-2 100 1 2 0 1 1", "1.0E-2 100 1 2 0 1 1",
     "Convergence limit ......", "1.0000E-02"},
    {"MurvalEigenvectorCount", Job::kEigen, 2, "  10     10", "10",
     "NO OF EIGENVECTORS TO BE CALCULATED", ":   10"},
};

// The job in a folder of its own, the case's line written `how`: the line
// up to its last values, then `how`, then those values.
struct Variant {
  explicit Variant(const Case& c, const std::string& how) : dir("long_line") {
    const std::vector<Stage> all = stages(c.job);
    for (std::size_t s = 0; s < all.size(); ++s) {
      std::string text = example(all[s].example);
      if (s == c.stage && !how.empty()) {
        const std::string line = c.line;
        const std::size_t cut = line.rfind(c.last);
        const std::size_t at = text.find(line + "\n");
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos) {
          text.replace(at, line.size(), line.substr(0, cut) + how + c.last);
          line_number = 1;
          for (std::size_t k = 0; k < at; ++k) line_number += text[k] == '\n' ? 1 : 0;
        }
      }
      std::ofstream(dir.path(all[s].input), std::ios::binary) << text;
    }
    codes = run_job(dir, c.job);
    print = read_text(dir.path(all[c.stage].print));
  }
  TempDir dir;
  int line_number = 0;
  std::vector<int> codes;
  std::string print;
};

class LongLineRuns : public ::testing::TestWithParam<Case> {};

TEST_P(LongLineRuns, ALineLongerThanTheCardIsRefusedAndOneContinuedReadsAsTheShortLine) {
  const Case& c = GetParam();
  const std::string input = stages(c.job)[c.stage].input;

  const Variant cut(c, std::string(kCutPad, ' '));
  ASSERT_EQ(cut.codes.size(), c.stage + 1);
  EXPECT_NE(cut.codes.back(), 0) << cut.print;
  EXPECT_NE(cut.print.find("/" + input + ", line " + std::to_string(cut.line_number) + ":"),
            std::string::npos)
      << cut.print;
  EXPECT_NE(cut.print.find("*** ERROR in input file "), std::string::npos);
  EXPECT_NE(cut.print.find("the line is longer than 260 characters"), std::string::npos);
  EXPECT_NE(cut.print.find("continue it on the next line after an \"&\""), std::string::npos);

  const Variant shortline(c, "");
  ASSERT_EQ(shortline.codes, std::vector<int>(3, 0)) << shortline.print;
  const Variant continued(c, " &\n     ");
  ASSERT_EQ(continued.codes, std::vector<int>(3, 0)) << continued.print;
  const std::string echo = line_with(continued.print, c.label);
  EXPECT_NE(echo.find(c.echo), std::string::npos) << echo;
  EXPECT_EQ(echo, line_with(shortline.print, c.label));
  const std::string result = job_result(continued.dir, c.job);
  EXPECT_FALSE(result.empty());
  EXPECT_EQ(result, job_result(shortline.dir, c.job));
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, LongLineRuns, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
}  // namespace tendra::test::long_line_runs_test
