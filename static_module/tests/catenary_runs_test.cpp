// The catenary start inside the programs, each run a process of its own:
// kavrin writes the model database of a fixture model (tests/fixtures/
// cat_*.inp) or of the bundled example, and losteg runs the static analysis
// on it. The catenary procedure runs SA and SC lines to the end; system
// types it does not provide for, an impossible current profile, an SC line
// longer than the water below it, a line too short to reach its lower end
// and the file-start procedure on a standard system end the run with their
// messages and a non-zero exit. The finite-element procedure from the
// catenary start keeps the catenary's forces. The results print, the start
// configuration and the dump of the bundled example are pinned by golden
// print files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "input_module/tests/job_text.h"
#include "input_module/tests/kavrin_run.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/tests/system_print_golden.h"

namespace tendra::test::catenary_runs_test {
namespace {

constexpr int kComplete = 0;
constexpr int kAnalysisFailed = 6;

// kavrin's model database of the model text `model`, written once per text.
const KavrinRun& model_database(const std::string& model) {
  static std::map<std::string, std::unique_ptr<KavrinRun>> made;
  auto& slot = made[model];
  if (!slot) slot = std::make_unique<KavrinRun>(model);
  return *slot;
}

// losteg on the model database of `model` with the static input `input`.
class ModelRun {
 public:
  ModelRun(const std::string& model, std::string_view input)
      : kavrin_exit_(model_database(model).exit_code()),
        run_(input, {}, [&](const TempDir& d) {
          std::filesystem::copy_file(model_database(model).database_path(), d.path("job.db"),
                                     std::filesystem::copy_options::overwrite_existing);
        }) {}
  int kavrin_exit() const { return kavrin_exit_; }
  int exit_code() const { return run_.exit_code(); }
  std::vector<std::string> lines() const { return run_.print_lines(); }
  std::string print_file() const { return run_.print_file(); }

 private:
  int kavrin_exit_;
  LostegRun run_;
};

constexpr std::string_view kCat = "CAT\n";

// Static input of an analysis run (run type 1, catenary print switch 1) of
// riser `riser` in environment `env`, current state `icurin` (0: none), by
// the procedure `procedure` with its parameter groups.
std::string analysis_run(std::string_view riser, std::string_view env, std::string_view icurin,
                         std::string_view procedure) {
  return job({"LOSG CONTROL INFORMATION\ntitle one\ntitle two\ntitle three\n**** 3.6\n", "1 ",
              riser, " 1 0 1 1 1 1 0 0\nRUN IDENTIFICATION\nSTAT01\n",
              "ENVIRONMENT REFERENCE IDENTIFIER\n", env, "\nSTATIC CONDITION INPUT\n0 ", icurin,
              " 1.0\nCOMPUTATIONAL PROCEDURE\n", procedure, "END\n"});
}

std::vector<std::string> report(const std::string& name, int label, int ierr) {
  char at[64];
  std::snprintf(at, sizeof at, "   *** AT OR NEAR LABEL %4d, IERR =%5d   ***", label, ierr);
  return {"   *** ERROR RETURN FROM ROUTINE - " + name + " - ***", at};
}

// The bundled example's static input as an analysis run (run type 1) with
// the catenary print switch `iprcat`.
std::string example_analysis(int iprcat) {
  const std::string input = bundled_example("catenary_riser_static.inp");
  const std::regex control(R"(^ *\d+( +CATRIS +\d+ +\d+ +)-?\d+)", std::regex::multiline);
  EXPECT_TRUE(std::regex_search(input, control)) << "the control line of the bundled static input";
  return std::regex_replace(input, control, "  1$01" + std::to_string(iprcat));
}

// The SC fixture hung from z = -150: 200 m of line in the 150 m of water
// below its upper end.
std::string sc_longer_than_the_water() {
  return replace(static_fixture("cat_sc.inp"), "\n-10.0 0.0\n", "\n-150.0 0.0\n");
}

// The bundled example with its upper segment cut from 320 m to 100 m: 350 m
// of line for the 494 m from its lower to its upper end.
std::string example_too_short() {
  return replace(bundled_example("catenary_riser.inp"), "60     320.0", "60     100.0");
}

TEST(CatenaryRuns, RefusedModelsEndTheRunWithTheirMessages) {
  struct Case {
    const char* what;
    std::string model;
    std::string input;
    std::vector<std::vector<std::string>> blocks;
  };
  const std::vector<std::string> not_implemented = {
      "        SPECIFIED RISER SYSTEM IS NOT INPLEMENTED IN",
      "        PROGRAM MODULE FOR INITIAL CALCULATIONS"};
  const std::vector<Case> cases = {
      {"SD system", static_fixture("cat_sd.inp"), analysis_run("CATSD", "CALM", "0", kCat),
       {report("INICAT", 2600, -1), not_implemented, {"       IATYPS =        4"}}},
      {"AR system with the catenary procedure", static_fixture("rich_ar.inp"),
       analysis_run("ARICH", "CALM", "0", kCat),
       {report("INICAT", 1240, -1), not_implemented, {"       IATYPS =        5"}}},
      {"current profile starting below the depth limit", static_fixture("cat_sc.inp"),
       analysis_run("CATSC", "DEEPC", "1", kCat),
       {report("LOCUR", 7010, -2),
        {"       IMPOSSIBLE CURRENT PROFILE :", "        WATER DEPTH :     300.0000",
         "       Z-COORD     CURRENT VELOCITY",
         "        -350.0000           0.5000        -400.0000           0.5000"},
        report("INICAT", 1240, -1)}},
      {"SC line longer than the water below it", sc_longer_than_the_water(),
       analysis_run("CATSC", "CALM", "0", kCat),
       {report("SCCAT ", 7010, -1),
        {"     TOO LONG RISER LENGTH", "     RISER LENGTH  =      200.000",
         "     UPPER Z-COORD =     -150.000", "     DEPTH         =      300.000"},
        report("INICAT", 2400, -1)}},
      {"bundled example with a line too short to reach its lower end", example_too_short(),
       example_analysis(1),
       {report("SABCAT", 3100, -3),
        {"       INITIAL CONFIGURATION NOT FOUND FOR GIVEN BOUNDARY CONDITIONS",
         "       XL =      0.000", "       ZL =   -300.000", "       XU =    400.000",
         "       ZU =    -10.000"},
        report("INICAT", 2000, -1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ModelRun run(c.model, c.input);
    ASSERT_EQ(run.kavrin_exit(), 0);
    EXPECT_EQ(run.exit_code(), kAnalysisFailed);
    const std::vector<std::string> lines = run.lines();
    for (const auto& b : c.blocks) EXPECT_TRUE(contains_block(lines, b)) << run.print_file();
    EXPECT_FALSE(has_line(lines, "       RESULTS FROM CATENARY CALCULATIONS"));
  }
}

// The start configuration of a standard system under the procedure that
// reads one from file (STAFEM) is computed and stored, then the run stops:
// that procedure is for arbitrary systems only.
TEST(CatenaryRuns, FileStartProcedureOnAStandardSystemStopsWithStatus7) {
  const ModelRun run(static_fixture("cat_sa.inp"),
                     analysis_run("CATSA", "CALM", "0",
                                  "STAFEM\nSTAFEM ANALYSIS PARAMETERS\nstart.txt 1\n"
                                  "LOAD GROUP DATA\n10 20 1.0E-5\nVOLU\n"));
  ASSERT_EQ(run.kavrin_exit(), 0);
  EXPECT_EQ(run.exit_code(), kAnalysisFailed);
  const std::string message =
      "       STAFEM procedure requires arbitrary system description (AR-system)";
  EXPECT_TRUE(contains_block(run.lines(), {"", "", message})) << run.print_file();
  EXPECT_TRUE(contains_block(run.lines(), report("STAFIX", 1100, -7)));
  EXPECT_FALSE(has_line(run.lines(), "                      STATIC FINITE ELEMENT ANALYSIS"));
}

// Element number and axial force of the rows of the catenary results print
// (the first table after its heading) or of the last finite-element results
// print (`last`): an element row has seven fields, the element number and
// its force first; the table ends at the first line of text.
std::map<int, double> element_forces(const std::vector<std::string>& lines,
                                     std::string_view heading, bool last) {
  std::map<int, double> forces;
  auto from = lines.end();
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (it->rfind(heading, 0) == 0) {
      from = it;
      if (!last) break;
    }
  }
  if (from == lines.end()) return forces;
  for (auto it = from + 2; it != lines.end(); ++it) {
    std::istringstream row(*it);
    std::vector<std::string> fields;
    for (std::string f; row >> f;) fields.push_back(f);
    if (fields.empty()) continue;
    if (fields[0].find_first_not_of("0123456789.+-E") != std::string::npos) break;
    if (fields.size() == 7 && fields[0].find_first_not_of("0123456789") == std::string::npos) {
      forces[std::stoi(fields[0])] = std::stod(fields[1]);
    }
  }
  return forces;
}

// The catenary procedure runs an SA and an SC line to the end. The SC line
// hangs straight down: each element carries the submerged weight of the
// line below its middle, 0.140 - 1.025 * 0.0491 Mg/m times g for 10 m per
// element of the fixture.
TEST(CatenaryRuns, CatenaryProcedureRunsSaAndScLinesToTheEnd) {
  const ModelRun sa(static_fixture("cat_sa.inp"), analysis_run("CATSA", "CALM", "0", kCat));
  ASSERT_EQ(sa.kavrin_exit(), 0);
  EXPECT_EQ(sa.exit_code(), kComplete) << sa.print_file();
  EXPECT_EQ(element_forces(sa.lines(), "       Element Axial   Node", false).size(), 45U);

  const ModelRun sc(static_fixture("cat_sc.inp"), analysis_run("CATSC", "CALM", "0", kCat));
  ASSERT_EQ(sc.kavrin_exit(), 0);
  EXPECT_EQ(sc.exit_code(), kComplete) << sc.print_file();
  const std::map<int, double> forces =
      element_forces(sc.lines(), "       Element Axial   Node", false);
  ASSERT_EQ(forces.size(), 20U) << sc.print_file();
  const double ws = (0.140 - 1.025 * 0.0491) * 9.81;
  for (const auto& [e, t] : forces) EXPECT_NEAR(t, ws * 10.0 * (e - 0.5), 1e-3 * t) << e;
}

// The iteration rows of each load step's table of displacement norms.
std::vector<int> iterations_per_step(const std::vector<std::string>& lines) {
  std::vector<int> counts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("Displacement norms at incremental load step number") == std::string::npos)
      continue;
    int n = 0;
    std::size_t k = i + 5;  // past the underline, a blank line and the two heading lines
    for (; k < lines.size() && !lines[k].empty() && lines[k][0] == ' '; ++k) ++n;
    counts.push_back(n - 1);  // row 0 is the predictor
  }
  return counts;
}

// The finite-element procedure from the catenary start of an SA line
// without current: the start is already in equilibrium, so each load step
// converges within a few iterations and the element forces stay with the
// catenary's.
TEST(CatenaryRuns, FiniteElementEquilibriumOfAnSaLineStaysWithTheCatenary) {
  const ModelRun run(static_fixture("cat_sa.inp"),
                     analysis_run("CATSA", "CALM", "0",
                                  "CATFEM\nCATFEM ANALYSIS PARAMETERS\n-1000.0\n"
                                  "LOAD GROUP DATA\n10 20 1.0E-5\nVOLU\n"));
  ASSERT_EQ(run.kavrin_exit(), 0);
  EXPECT_EQ(run.exit_code(), kComplete) << run.print_file();
  const std::vector<std::string> lines = run.lines();
  const std::vector<int> iterations = iterations_per_step(lines);
  EXPECT_EQ(iterations.size(), 10U);
  for (std::size_t k = 0; k < iterations.size(); ++k) {
    EXPECT_LE(iterations[k], 10) << "load step " << k + 1 << " of at most 20 iterations";
  }
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("THE REQUIRED ACCURACY WAS NOT ACHIEVED") != std::string::npos;
  }));
  const std::map<int, double> catenary =
      element_forces(lines, "       Element Axial   Node", false);
  const std::map<int, double> fem = element_forces(lines, "   Element  Axial force/", true);
  ASSERT_EQ(catenary.size(), 45U) << run.print_file();
  ASSERT_EQ(fem.size(), 45U) << run.print_file();
  for (const auto& [e, t] : catenary) {
    EXPECT_NEAR(fem.at(e), t, 0.005 * t) << "element " << e;
  }
}

// The incremental displacement norms of each load step's iterations.
std::vector<std::vector<double>> norms_per_step(const std::vector<std::string>& lines) {
  std::vector<std::vector<double>> steps;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("Displacement norms at incremental load step number") == std::string::npos)
      continue;
    steps.emplace_back();
    for (std::size_t k = i + 5; k < lines.size() && !lines[k].empty() && lines[k][0] == ' '; ++k) {
      std::istringstream row(lines[k]);
      int it = 0;
      double total = 0.0, incremental = 0.0;
      row >> it >> total >> incremental;
      steps.back().push_back(std::abs(incremental));
    }
  }
  return steps;
}

// Newton on a free-hanging beam riser (the SA line, 45 beam elements, from
// its catenary start closed to 1 mm, to an accuracy of 1e-9): once the
// incremental norm is small each iteration squares it, up to a modest
// factor. The constant
// section makes co-rotational elements, the same axial stiffness as a
// two-point table makes beam elements of section laws.
TEST(CatenaryRuns, NewtonConvergesQuadraticallyOnABeamRiser) {
  struct Case {
    const char* what;
    std::string model;
  };
  const std::string sa = static_fixture("cat_sa.inp");
  const Case cases[] = {
      {"co-rotational elements", sa},
      {"section-law elements", replaced(sa, "1 1 1 0 0\n5.0E5\n", "2 1 1 0 0\n0.0 0.0 5.0E3 0.01\n")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ModelRun run(c.model, analysis_run("CATSA", "CALM", "0",
                                             "CATFEM\nCATFEM ANALYSIS PARAMETERS\n"
                                             "-1000.0 -1000.0 0.001 0.001\n"
                                             "LOAD GROUP DATA\n10 20 1.0E-9\nVOLU\n"));
    ASSERT_EQ(run.kavrin_exit(), 0);
    EXPECT_EQ(run.exit_code(), kComplete) << run.print_file();
    const std::vector<std::vector<double>> steps = norms_per_step(run.lines());
    ASSERT_EQ(steps.size(), 10U);
    // Pairs of successive norms between 1e-3 and the round-off level: a
    // linear rate of 1e-2 would give e_next / e^2 of 1e3 and more there.
    int pairs = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const std::vector<double>& e = steps[k];
      for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        if (e[i] > 1e-3 || e[i + 1] < 1e-12) continue;
        EXPECT_LT(e[i + 1], 100.0 * e[i] * e[i]) << "load step " << k + 1 << " iteration " << i + 1
                                                 << ": " << e[i] << " to " << e[i + 1];
        ++pairs;
      }
      EXPECT_LE(e.size(), 8U) << "load step " << k + 1;
    }
    EXPECT_GE(pairs, 10);
  }
}

// The bundled example (an SB line resting on seafloor springs) from its
// catenary start to the finite-element equilibrium: the force at the top
// of the line, which the seafloor does not carry, stays with the catenary's.
TEST(CatenaryRuns, FiniteElementEquilibriumOfTheExampleKeepsTheTopTension) {
  const ModelRun run(bundled_example("catenary_riser.inp"), example_analysis(1));
  ASSERT_EQ(run.kavrin_exit(), 0);
  EXPECT_EQ(run.exit_code(), kComplete) << run.print_file();
  const std::vector<std::string> lines = run.lines();
  const std::map<int, double> catenary =
      element_forces(lines, "       Element Axial   Node", false);
  const std::map<int, double> fem = element_forces(lines, "   Element  Axial force/", true);
  ASSERT_FALSE(catenary.empty()) << run.print_file();
  const int top = catenary.rbegin()->first;
  ASSERT_TRUE(fem.contains(top)) << run.print_file();
  EXPECT_NEAR(fem.at(top), catenary.at(top), 0.01 * catenary.at(top));
}

// The example's upper section as a surface-crossing CRS4 or CRS5 section
// of the same mass, volumes, stiffness and drag: wholly submerged, it gives
// the CRS1 model's equilibrium. CRS4 needs the model's consistent
// formulation in the static formation (the run stopped on it) and the
// section at rest (the run crashed on the missing node velocities); CRS5
// its tabulated section from the system file (the run crashed without it).
TEST(CatenaryRuns, SubmergedCrs4AndCrs5SectionsHoldTheEquilibriumOfTheirCrs1Twin) {
  const std::string crs1 =
      "NEW COMPONENT CRS1\n  2       20.0         0.0           0.0\n"
      "  0.140    0.0491       0.0324       0.08\n  1           1    1    0              0\n"
      "  5.0E5\n  50.0\n  100.0\n  0.0  1.0  0.0  1.0  0.0     0.0     2      0.25\n"
      "  2000.0                  0.5\n";
  // 0.128 = rho Cd D / 2 and 0.0503 = rho Ca A of the CRS1 section.
  const std::string crs4 =
      "NEW COMPONENT CRS4\n  2       20.0\n  0.140    0.0491       0.0324       0.08\n"
      "  1           1    1    0\n  5.0E5\n  50.0  50.0\n  100.0\n"
      "  0.0  0.128  0.128  0.0  0.0  0.0503  0.0503  0.0  0.0  0.0  0.0\n  2000.0  0.5  0.5\n";
  // CRS5 takes its buoyancy from the offset points: five points of half an
  // octagon of the CRS1 section's external area 0.0491 (2 sqrt(2) r^2).
  const std::string crs5 =
      "NEW COMPONENT CRS5\n  2       20.0\n  0.140    0.0491       0.0324       0.08\n"
      "  1           1    1    0\n  5.0E5\n  50.0  50.0\n  100.0\n"
      "  0.0  0.128  0.128  0.0  0.0503  0.0  0.0  0.0\n  5 30 6 10\n"
      "  1  0.0       0.131755\n  2  0.093165  0.093165\n  3  0.131755  0.0\n"
      "  4  0.093165 -0.093165\n  5  0.0      -0.131755\n  2000.0  0.5  0.5\n";
  const ModelRun twin(bundled_example("catenary_riser.inp"), example_analysis(1));
  const std::map<int, double> want =
      element_forces(twin.lines(), "   Element  Axial force/", true);
  ASSERT_FALSE(want.empty());
  for (const std::string& section : {crs4, crs5}) {
    SCOPED_TRACE(section.substr(0, 18));
    const ModelRun run(replace(bundled_example("catenary_riser.inp"), crs1, section),
                       example_analysis(1));
    ASSERT_EQ(run.kavrin_exit(), 0);
    ASSERT_EQ(run.exit_code(), kComplete) << run.print_file();
    const std::map<int, double> got =
        element_forces(run.lines(), "   Element  Axial force/", true);
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [e, n] : want) EXPECT_NEAR(got.at(e), n, 1e-4 * std::abs(n)) << e;
  }
}

// The lines from `from` up to, not including, `to`, without trailing empty
// lines; dates and times masked.
std::vector<std::string> section(const std::vector<std::string>& lines, std::size_t from,
                                 std::size_t to) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < to && i < lines.size(); ++i) {
    std::string l = std::regex_replace(lines[i], std::regex(R"(\d{4}-\d\d-\d\d)"), "YYYY-MM-DD");
    out.push_back(std::regex_replace(l, std::regex(R"(\d\d:\d\d:\d\d)"), "hh:mm:ss"));
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// The bundled example as an analysis run of the finite-element procedure
// from the catenary start, with the catenary print switch -5: the results
// print, the start configuration and the dump, each on pages of its own,
// each against a golden file of tests/golden (TENDRA_UPDATE_GOLDEN=1 writes
// them afresh).
TEST(CatenaryRuns, PrintsOfTheBundledExampleMatchTheGoldenFiles) {
  const ModelRun run(bundled_example("catenary_riser.inp"), example_analysis(-5));
  ASSERT_EQ(run.kavrin_exit(), 0);
  const std::vector<std::string> lines = run.lines();
  const auto at = [&](std::string_view heading, std::size_t before) -> std::size_t {
    const auto it = std::find(lines.begin(), lines.end(), heading);
    EXPECT_NE(it, lines.end()) << heading << "\n" << run.print_file();
    const auto i = static_cast<std::size_t>(it - lines.begin());
    if (it == lines.end() || i < before) return lines.size();
    EXPECT_EQ(lines[i - before], "1") << heading << ": a new page " << before << " lines above";
    return i - before;
  };
  const std::size_t results = at("       RESULTS FROM CATENARY CALCULATIONS", 2);
  const std::size_t start = at("       STRESSFREE CONFIGURATION ", 3);
  const std::size_t dump = at("       ***** DUMP OF LOSTEG CATENARY DATA  *****", 3);
  ASSERT_LT(results, start);
  ASSERT_LT(start, dump);
  ASSERT_LT(dump, lines.size());
  const auto next_page = std::find(lines.begin() + static_cast<long>(dump) + 1, lines.end(), "1");
  const auto end = static_cast<std::size_t>(next_page - lines.begin());
  expect_golden_lines(section(lines, results, start), "catenary_example_results.prt");
  expect_golden_lines(section(lines, start, dump), "catenary_example_start.prt");
  expect_golden_lines(section(lines, dump, end), "catenary_example_dump.prt");
}

}  // namespace
}  // namespace tendra::test::catenary_runs_test
