// The losteg program as a whole, run in a process of its own on the model
// database that kavrin writes from the bundled example: the bundled static
// input runs the CATFEM analysis to equilibrium, and as a data check it
// reads, generates and stores the system and ends complete (exit 0); bad
// inputs give their messages and exit codes; the environment sizes the work
// array and the static results table; a restart takes over its basis run's
// groups from a dump and a static results file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "input_module/tests/job_text.h"
#include "static_module/load_groups.h"
#include "static_module/losteg.h"
#include "static_module/tests/long_riser_job.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test::losteg_program_test {
namespace {

// The exit code tells how far a run got, and the cases below lean on that: 4 means the input was
// refused, while 5 means the input was accepted and the generation after it stopped. The codes 1
// and 3, for a missing input file and an empty model database, appear as plain numbers in the
// phase-failure test.
constexpr int kComplete = 0;
constexpr int kInputFailed = 4;
constexpr int kGenerationStopped = 5;

// The first number on the last line is the run type: 0 is a data check, as here, 1 the analysis
// and 2 a restart. The number after CATRIS is the analysis type; cases that need parameter
// variation turn it from 1 into 2.
constexpr std::string_view kA1 =
    "LOSG CONTROL INFORMATION\ntitle one\ntitle two\ntitle three\n**** 3.6\n0 CATRIS 1\n";
// The mandatory-group case cuts out the first two lines, and the phase-failure test puts its
// illegal group right after STORM, so both depend on this exact text.
constexpr std::string_view kA3A4 =
    "RUN IDENTIFICATION\nSTAT01\nENVIRONMENT REFERENCE IDENTIFIER\nSTORM\n";
// The procedure name ends its line, so replacing "CATFEM" together with its newline changes this
// line alone and leaves the heading "CATFEM ANALYSIS PARAMETERS" of the next piece untouched.
constexpr std::string_view kB1B2 = "STATIC CONDITION INPUT\n0 1\nCOMPUTATIONAL PROCEDURE\nCATFEM\n";
// Two load groups: 10 steps of VOLU, then 5 steps of DISP, 15 steps in all. The second group gives
// only its step count; the basis run written for the restart tests repeats 20 and 0.0078125 for
// it, and the compatible restart is accepted on that footing.
constexpr std::string_view kCatfem =
    "CATFEM ANALYSIS PARAMETERS\n-1000.0\nLOAD GROUP DATA\n10 20 0.0078125\nVOLU\n"
    "LOAD GROUP DATA\n5\nDISP\n";
// Cases that add a data group replace this text by the group followed by END again, which puts the
// group last in the input.
constexpr std::string_view kEnd = "END\n";

// Dates, times and CPU seconds masked.
std::string masked(const std::string& text) {
  // The placeholder has the width of the date it replaces, so the columns after it stay in place
  // and can be compared with the golden file, which must hold the same placeholders.
  std::string s = std::regex_replace(text, std::regex(R"(\d{4}-\d\d-\d\d)"), "YYYY-MM-DD");
  s = std::regex_replace(s, std::regex(R"(\d\d:\d\d:\d\d)"), "hh:mm:ss");
  // Only a number with two decimals that ends its line after a dot leader is masked, so other
  // results stay in the comparison. The first group puts the leader back, and the multiline flag
  // lets $ match at the end of every line instead of only at the end of the text.
  return std::regex_replace(s, std::regex(R"(( \.+|\.{3,}) +\d+\.\d\d$)", std::regex::multiline),
                            "$1 <cpu>");
}

TEST(LostegProgram, ExampleDatabaseIsWritten) {
  EXPECT_EQ(ExampleDatabase::get().kavrin_exit(), 0);
}

// The bundled static input as a data check: run type 0 and its title.
std::string bundled_data_check() {
  const std::string input =
      read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_static.inp");
  // The newline at the front of both search texts ties them to the start of a line, so the same
  // words further along a line are not taken. The second edit turns the run type from 1 into 0.
  return replace(replace(input, "\nAnalysis run\n", "\nData check run\n"), "\n  1       CATRIS",
                 "\n  0       CATRIS");
}

TEST(LostegProgram, BundledStaticInputAsADataCheckRunsToTheEnd) {
  const LostegRun run(bundled_data_check());
  EXPECT_EQ(run.exit_code(), kComplete) << run.terminal();
  const std::string golden =
      read_file(std::string(TENDRA_STATIC_GOLDEN_DIR) + "/catenary_riser_static.prt");
  const std::vector<std::string> want = lines_of(golden);
  const std::vector<std::string> got = lines_of(masked(run.print_file()));
  // With both texts empty the loop below would compare nothing and the test would pass, so an
  // empty golden text has to fail here.
  ASSERT_FALSE(want.empty());
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "<none>";
    const std::string g = i < got.size() ? got[i] : "<none>";
    ASSERT_EQ(g, w) << "print file line " << i + 1;
  }
  EXPECT_TRUE(has_line(run.terminal_lines(), "Using default work array size:    4000000"));
}

// The first number after the element number `element` on the first line
// from `from` on that starts with it: the axial force of the element in the
// catenary table and in the finite-element results.
double axial_force_after(const std::vector<std::string>& lines, std::string_view from,
                         int element) {
  // The blanks around the element number keep 110 from matching a row of element 1110 or 1101. The
  // number captured must itself be followed by a blank, so it cannot be the last item on the line.
  const std::regex row("^ +" + std::to_string(element) + " +([-+0-9.E]+) ");
  bool seen = false;
  for (const std::string& l : lines) {
    // The heading has to equal the whole line, trailing blanks included, which is why one caller
    // passes a text that ends in a blank. Once it is seen the search runs on to the end of the
    // file, so the first matching row after the heading wins, whichever table it stands in.
    if (l == from) seen = true;
    std::smatch m;
    if (seen && std::regex_search(l, m, row)) return std::stod(m[1]);
  }
  // An ASSERT cannot be used in a function that returns a value, so a missing row is recorded as a
  // failure and 0.0 is returned for the caller to go on with.
  ADD_FAILURE() << "no row of element " << element << " after " << from;
  return 0.0;
}

// The bundled example is a CATFEM analysis: from the catenary start the
// finite-element equilibrium is reached in every step, and the top tension
// of the riser (element 110 at the vessel) stays within 1 % of the
// catenary's, the two models differing only in the bending stiffness and the
// straight elements.
TEST(LostegProgram, BundledStaticInputRunsTheCatfemAnalysisToEquilibrium) {
  const LostegRun run(read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_static.inp"));
  ASSERT_EQ(run.exit_code(), kComplete) << run.terminal() << run.print_file();
  const std::vector<std::string> lines = run.print_lines();
  const std::vector<std::string> terminal = run.terminal_lines();
  // Counting the steps gives the convergence check its weight: if the terminal showed no " Load
  // step" line at all, the loop would find nothing wrong, and only the count of 10 would fail.
  int steps = 0;
  for (const std::string& l : terminal) {
    if (l.rfind(" Load step", 0) == 0) {
      ++steps;
      EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
    }
  }
  EXPECT_EQ(steps, 10);
  const double catenary = axial_force_after(lines, "       RESULTS FROM CATENARY CALCULATIONS", 110);
  const double fem = axial_force_after(lines, "       STATIC FINITE ELEMENT ANALYSIS RESULTS ", 110);
  // The tolerance below is relative, so it shrinks to nothing for a zero tension and two zeros
  // would agree. The lower bound rules that out; at a tension of 300 the finite-element value may
  // differ by 3.
  EXPECT_GT(catenary, 300.0);
  EXPECT_NEAR(fem, catenary, 0.01 * catenary);

  // The key-results file parses as Kurvex blocks: unique MATRIX names, and
  // each block has a row per node, element or element end of the line.
  const std::vector<std::string> kvx = lines_of(read_file(run.path("job.kvx")));
  std::map<std::string, int> rows;
  std::string block;
  bool values = false;
  for (const std::string& l : kvx) {
    if (l.rfind("MATRIX", 0) == 0) {
      // Keywords fill a field of ten columns, so the block name starts at offset 10. A repeated
      // name would set its row count back to zero, hence the check for an earlier entry just
      // before.
      block = l.substr(10);
      EXPECT_EQ(rows.count(block), 0U) << block;
      rows[block] = 0;
      values = false;
    } else if (l.rfind("VALUES", 0) == 0) {
      // The first row of numbers stands on the VALUES line itself, so that line counts as a row.
      // With 111 rows, one is on the keyword line and 110 are on the lines after it.
      values = true;
      ++rows[block];
    } else if (l.rfind("END", 0) == 0) {
      values = false;
    } else if (values) {
      // Between VALUES and END only data rows are allowed, and they start with two blanks. A
      // keyword line there, as after a block without its END, fails here instead of being counted
      // as data.
      ASSERT_EQ(l.rfind("  ", 0), 0U) << l;
      ++rows[block];
    }
  }
  // This has to be an ASSERT and come first, since back() on an empty vector is undefined.
  ASSERT_FALSE(kvx.empty());
  EXPECT_EQ(kvx.back().rfind("END", 0), 0U);
  // The line has 110 elements, hence 111 nodes and 2 x 110 = 220 element ends. Indexing the map
  // with a name that is not in the file adds it with a count of 0, so a missing block shows up as
  // 0 against the expected number.
  EXPECT_EQ(rows["Static XZ configuration, line   1 / step   10"], 111);
  EXPECT_EQ(rows["Static forces, line   1 / step   10"], 110);
  EXPECT_EQ(rows["Static bending moment, line   1 / step   10"], 220);
  for (const auto& [name, n] : rows) EXPECT_TRUE(n == 111 || n == 110 || n == 220) << name << n;
}

// Coordinate `c` (1 x, 3 z) of `node` in the last nodal coordinate table of
// the print file.
double node_coordinate(const std::vector<std::string>& lines, int node, int c) {
  // Starting at the end of the file means that without any table the second loop has nothing to
  // search and the failure below is reported. Each heading found overwrites the index, so the last
  // table, the one printed for the final state, is used.
  std::size_t table = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("Node           X-coord.") != std::string::npos) table = i;
  }
  const std::regex row("^ +" + std::to_string(node) + " +([-+0-9.E]+) +([-+0-9.E]+) +([-+0-9.E]+)");
  for (std::size_t i = table; i < lines.size(); ++i) {
    std::smatch m;
    // The three coordinates are capture groups 1 to 3 and group 0 is the whole match, so `c` can
    // be used as the index directly: 1 gives x and 3 gives z.
    if (std::regex_search(lines[i], m, row)) return std::stod(m[static_cast<std::size_t>(c)]);
  }
  ADD_FAILURE() << "no coordinates of node " << node;
  return 0.0;
}

// The current of the storm environment (along +x, from the anchor towards
// the vessel, 1 m/s at the surface) applied with the weight: the run reaches
// equilibrium, and the suspended part of the riser is carried downstream.
TEST(LostegProgram, CurrentForcesCarryTheSuspendedRiserDownstream) {
  const std::string still =
      read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_static.inp");
  // Two edits bring in the current: the second number on the load condition line goes from 0 to 1,
  // and CURR joins VOLU in the same load group, so weight and current are applied over the same
  // steps. Everything else is the same in both runs, which lets the difference be put down to the
  // current.
  const std::string with_current =
      replace(replace(still, "\n  0       0                       1.0",
                      "\n  0       1                       1.0"),
              "\nVOLU\n", "\nVOLU\nCURR\n");
  const LostegRun calm(still);
  const LostegRun run(with_current);
  ASSERT_EQ(calm.exit_code(), kComplete) << calm.terminal();
  ASSERT_EQ(run.exit_code(), kComplete) << run.terminal() << run.print_file();
  for (const std::string& l : run.terminal_lines()) {
    EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
  }
  const std::vector<std::string> a = calm.print_lines(), b = run.print_lines();
  // Four nodes spread over the suspended length are compared with the same nodes of the calm run.
  // Each has to lie more than 0.1 further along x, so a mere rounding difference in the printed
  // coordinates cannot pass as drift.
  for (int node : {67, 77, 87, 97}) {
    EXPECT_GT(node_coordinate(b, node, 1), node_coordinate(a, node, 1) + 0.1) << node;
  }
  // The anchor and the vessel end stay where they are.
  EXPECT_EQ(node_coordinate(b, 111, 1), node_coordinate(a, 111, 1));
  EXPECT_EQ(node_coordinate(b, 111, 3), node_coordinate(a, 111, 3));
}

// The bundled AR cable job, kavrin then losteg: the FEM procedure brings the
// rope from its straight stressfree line (100 m along x) to rest between the
// supports' final positions, every step converged, sagging below the chord.
TEST(LostegProgram, BundledArCableJobRunsToEquilibrium) {
  const TempDir dir("ar_cable_job");
  const std::string examples = TENDRA_EXAMPLES_DIR;
  // Here the programs get their file names on standard input, one per line, instead of as
  // arguments. The shell takes a pipeline's exit status from its last command, which is the
  // program, so && starts losteg only after kavrin has succeeded and written model.db, and the
  // final status is losteg's own.
  const std::string command =
      "cd '" + dir.dir().string() + "' && printf '%s\\n' '" + examples +
      "/ar_cable.inp' kavrin.prt model.db | '" TENDRA_KAVRIN_EXE "' > kavrin.txt 2>&1 && "
      "printf '%s\\n' '" + examples + "/ar_cable_static.inp' job.prt model.db sys.db dump.db "
      "sta.ffi | '" TENDRA_LOSTEG_EXE "' > terminal.txt 2>&1";
  ASSERT_EQ(exit_code_of(std::system(command.c_str())), kComplete)
      << read_file(dir.path("kavrin.txt")) << read_file(dir.path("terminal.txt"))
      << read_file(dir.path("job.prt"));
  int steps = 0;
  for (const std::string& l : lines_of(read_file(dir.path("terminal.txt")))) {
    if (l.rfind(" Load step", 0) != 0) continue;
    ++steps;
    EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
  }
  EXPECT_EQ(steps, 10);
  const std::vector<std::string> lines = lines_of(read_file(dir.path("job.prt")));
  // The supports end at (0, -100) and (96, -70). The chord between them is the root of 96² + 30²,
  // about 100.6 m, slightly more than the 100 m of stressfree rope, so the rope must stretch to
  // reach both ends.
  EXPECT_NEAR(node_coordinate(lines, 1, 1), 0.0, 1e-6);
  EXPECT_NEAR(node_coordinate(lines, 1, 3), -100.0, 1e-6);
  EXPECT_NEAR(node_coordinate(lines, 21, 1), 96.0, 1e-6);
  EXPECT_NEAR(node_coordinate(lines, 21, 3), -70.0, 1e-6);
  // The middle of the rope hangs below the chord between the supports.
  const double x = node_coordinate(lines, 11, 1);
  // Node 11 is the middle one of 21. The chord rises 30 over 96, so at x = 48 it lies at -85, and
  // the node must then be below -86 to count as sagging.
  EXPECT_LT(node_coordinate(lines, 11, 3), -100.0 + 30.0 * x / 96.0 - 1.0);
}

// Files that a case writes into the run's directory before the run.
struct CaseFile {
  std::string_view name;
  std::string_view text;
};

// `what` labels the case in the failure trace. The views in `files` and `lines` do not own their
// text, so they must point to literals or constants that outlive the case table; `input` is built
// from pieces and therefore owns its text.
struct BadInput {
  std::string_view what;
  std::string input;
  std::vector<CaseFile> files;
  int exit_code;
  std::vector<std::string_view> lines;  // each must be a line of the print file
};

// Run type 0 makes this a data check, so the cases built on it read, generate and store the system
// without running the analysis. The cases depend on its pieces occurring word for word.
const std::string kGood = job({kA1, kA3A4, kB1B2, kCatfem, kEnd});
// The grid is inconsistent on purpose: the second line announces 10 points from 0.0 to 100.0 at a
// spacing of 10.0, but (100 - 0) / 10 + 1 gives 11, the number quoted in the expected message.
constexpr std::string_view kBottomFile =
    "seafloor\n10 2 0.0 100.0 0.0 10.0 10.0 10.0\n0.0 0.0 0.0\n"
    "-30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000\n"
    "-30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000\n";
// Here the point count does agree, since 1.0 / 0.333333 rounds to 3 and 3 + 1 = 4. What gets the
// file refused is the spacing, which comes to 33.3333 hundredths.
constexpr std::string_view kBottomFileThirds =
    "seafloor\n4 2 0.0 1.0 0.0 10.0 0.333333 10.0\n0.0 0.0 0.0\n"
    "-30000 -30000 -30000 -30000\n-30000 -30000 -30000 -30000\n";
// The two rows under VALUES are what the program reports as factors for 2 elements.
constexpr std::string_view kKvxFile =
    "HEADING   Key results in Kurvex format\nMATRIX    Drag amplification factor\n"
    "TITLE     Drag amplification factor\nXLABEL    x\nYLABEL    y\nLEGENDS   f\n"
    "OPTIONS   o\nVALUES      1.0 1.2\n            2.0 1.3\nEND       \n";

const std::vector<BadInput>& bad_inputs() {
  // Each case alters `kGood` just enough to meet one refusal, and expects the specific message of
  // that refusal. In the first case the procedure line is changed before the CATFEM group is
  // swapped out; the group's heading does not end in "CATFEM" and a newline, so the second search
  // still finds the group whole.
  static const std::vector<BadInput> cases = {
      {"CAT with parameter variation",
       replace(replace(replace(kGood, "CATRIS 1", "CATRIS 2"), "CATFEM\n", "CAT\n"),
               std::string(kCatfem),
               "PARAMETER VARIATION DEFINITION\n1\nLOSG PRINT CONTROL\n1 1 1\n"),
       {},
       kInputFailed,
       {"   ** STATIC PARAMETER VARIATION MAY NOT BE ",
        "      COMBINED WITH PURE CATENARY ANALYSIS **",
        "   *** AT OR NEAR LABEL 4000, IERR =   -6   ***"}},
      {"a mandatory group left out",
       replace(kGood, "RUN IDENTIFICATION\nSTAT01\n", ""),
       {},
       kInputFailed,
       {"   ** ERROR INPUT : MANDATORY DATA GROUP RUN   IDEN          IS NOT GIVEN",
        "   *** AT OR NEAR LABEL 4100, IERR =   -7   ***"}},
      {"first group not A1",
       job({kA3A4, kA1, kB1B2, kCatfem, kEnd}),
       {},
       kInputFailed,
       {"   *** AT OR NEAR LABEL 1100, IERR =   -3   ***"}},
      {"no END",
       job({kA1, kA3A4, kB1B2, kCatfem}),
       {},
       kInputFailed,
       {"   *** AT OR NEAR LABEL  710, IERR = -999   ***"}},
      {"group 12 with analysis type 1",
       replace(kGood, "END\n", "PARAMETER VARIATION DEFINITION\n3 1 0 0\nEND\n"),
       {},
       kInputFailed,
       {"   IS NOT LEGAL FOR DATA SECTION :STATIC ANALYSIS WITH FIXED PARAMETERS     ",
        "   ** DATA GROUP \"PARA VARI DEFI \" IS UNSUCCESSFULLY READ **",
        "   *** AT OR NEAR LABEL 4100, IERR =   -6   ***"}},
      {"STCAT",
       replace(replace(kGood, "CATFEM\n", "STCAT\n"), std::string(kCatfem), ""),
       {},
       kInputFailed,
       {"   ** STIFFENED CATENARY ANALYSIS (STCAT) IS NOT AVAILABLE **",
        "   ** DATA GROUP \"COMP PROC      \" IS UNSUCCESSFULLY READ **"}},
      {"version 3.1",
       replace(kGood, "**** 3.6", "**** 3.1"),
       {},
       kInputFailed,
       {"   Input file version .................: 3.1  PLEASE UPDATE YOUR INPUT",
        "   Please note the following changes in the LOSTEG input file since version 3.0:",
        "   *** AT OR NEAR LABEL 7010, IERR =-2000   ***"}},
      {"LOSTEG CONTROL INFORMATION",
       replace(kGood, "LOSG CONTROL", "LOSTEG CONTROL"),
       {},
       kInputFailed,
       {"   *** ERROR RETURN FROM ROUTINE - READID - ***",
        "   *** AT OR NEAR LABEL 1100, IERR =   -3   ***"}},
      {"a count on VOLU",
       replace(kGood, "VOLU\n", "VOLU 1\n"),
       {},
       kInputFailed,
       {"   A load type without data must have no count", "   Load type : VOLU",
        "   Count     :      1"}},
      {"an inconsistent grid",
       replace(kGood, "END\n", "BOTTOM GEOMETRY FILE\nbottom.dat\n0.0 0.0 0.0 0.0\nEND\n"),
       {{"bottom.dat", kBottomFile}},
       kInputFailed,
       {"   Illegal or inconsistent key input data for 3D bottom:",
        "   NINT((XGMAX-XGMIN)/DGX)+1 =        11"}},
      {"a spacing that is not a whole number of hundredths",
       replace(kGood, "END\n", "BOTTOM GEOMETRY FILE\nbottom.dat\n0.0 0.0 0.0 0.0\nEND\n"),
       {{"bottom.dat", kBottomFileThirds}},
       kInputFailed,
       {"   Illegal or inconsistent key input data for 3D bottom:"}},
      {"a missing drag-amplification file",
       replace(kGood, "END\n", "DRAG AMPLIFICATION INPUT\nnone.kvx KVX\nEND\n"),
       {},
       kInputFailed,
       {"File none.kvx not foubd", "   *** AT OR NEAR LABEL 7130, IERR =   -3   ***"}},
      {"a kvx format text other than KVX",
       replace(kGood, "END\n", "DRAG AMPLIFICATION INPUT\nviv.kvx ASCII\nEND\n"),
       {{"viv.kvx", kKvxFile}},
       kInputFailed,
       {"Only kvx-files are implemented", "   *** AT OR NEAR LABEL 7160, IERR =   -6   ***"}},
  };
  return cases;
}

TEST(LostegProgram, BadInputsGiveTheirMessagesAndExitCodes) {
  for (const BadInput& c : bad_inputs()) {
    SCOPED_TRACE(std::string(c.what));
    // The callback fills the run's directory before losteg starts, so a file named in the input is
    // there to be opened. A case without files leaves the directory as it is, which is how
    // none.kvx comes to be missing.
    const LostegRun run(c.input, {}, [&](const TempDir& d) {
      for (const CaseFile& f : c.files) std::ofstream(d.path(f.name), std::ios::binary) << f.text;
    });
    EXPECT_EQ(run.exit_code(), c.exit_code);
    const std::vector<std::string> lines = run.print_lines();
    for (const std::string_view l : c.lines) EXPECT_TRUE(has_line(lines, l)) << l;
    // Whatever the specific cause, the failure is passed up and reported once more at label 7100
    // with IERR -4, so this line is expected for all cases.
    EXPECT_TRUE(has_line(lines, "   *** AT OR NEAR LABEL 7100, IERR =   -4   ***"));
  }
}

TEST(LostegProgram, AcceptedInputsPassTheDataCheck) {
  struct Case {
    std::string_view what;
    std::string input;
    std::vector<std::string_view> lines;
  };
  // This group takes the place of the CATFEM group when the procedure becomes CAT. That procedure
  // has no use for it, and the expected outcome is a warning rather than a refusal.
  const std::string fem_group = "FEM ANALYSIS PARAMETERS\nLOAD GROUP DATA\n1\nVOLU\n";
  const Case cases[] = {
      {"CATFEM without its parameter group",
       replace(kGood, std::string(kCatfem), ""),
       {"   ** NOTE !! **", "   Application of..................: Current forces",
        "   TOTAL NO OF LOAD STEPS :     4"}},
      {"CAT with a FEM parameter group",
       replace(replace(kGood, "CATFEM\n", "CAT\n"), std::string(kCatfem), fem_group),
       {"   ** DATA GROUP \"FEM  ANAL PARA \" IS SUPERFLUOUS FOR THIS TYPE OF ANALYSIS **",
        "   *** WARNING FROM ROUTINE - INPSTA -      ***",
        "   INITIAL ESTIMATE OF ANGLE AT UPPER END (DEG) ........: DEFAULT VALUE  "}},
      {"the print switch group",
       replace(kGood, "RUN IDENTIFICATION", "LOSG PRINT SWITCHES\n1 2 3\nRUN IDENTIFICATION"),
       {"   WARNING - PRINT SWITCHes IGNORED"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    const LostegRun run(c.input);
    // Notes and warnings do not touch the exit code: a run that ignores a group or falls back on
    // defaults still ends with 0.
    EXPECT_EQ(run.exit_code(), kComplete);
    const std::vector<std::string> lines = run.print_lines();
    for (const std::string_view l : c.lines) EXPECT_TRUE(has_line(lines, l)) << l;
  }
}

TEST(LostegProgram, ReadableDragAmplificationAndBottomFilesPassTheInput) {
  // The counterpart of the refused grid: 11 points from 0.0 to 100.0 at a spacing of 10.0 satisfy
  // 100 / 10 + 1 = 11, and both rows hold 11 values.
  constexpr std::string_view kGoodBottom =
      "seafloor\n11 2 0.0 100.0 0.0 10.0 10.0 10.0\n0.0 0.0 0.0\n"
      "-30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000\n"
      "-30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000 -30000\n";
  const LostegRun run(replace(kGood, "END\n",
                              "BOTTOM GEOMETRY FILE\nbottom.dat\n0.0 0.0 0.0 0.0\n"
                              "DRAG AMPLIFICATION INPUT\nviv.kvx KVX\nEND\n"),
                      {}, [&](const TempDir& d) {
                        std::ofstream(d.path("bottom.dat"), std::ios::binary) << kGoodBottom;
                        std::ofstream(d.path("viv.kvx"), std::ios::binary) << kKvxFile;
                      });
  // Two factors for the example's 110 elements stop the element generation.
  EXPECT_EQ(run.exit_code(), kGenerationStopped);
  const std::vector<std::string> lines = run.print_lines();
  EXPECT_TRUE(has_line(lines, "Drag amplification factors read for     2 elements"));
  EXPECT_TRUE(has_line(lines, "   3D bottom geometry grid of    11 by     2 points"));
  EXPECT_TRUE(has_line(lines, "   *** AT OR NEAR LABEL 7030, IERR =   -3   ***"));
}

TEST(LostegProgram, PhaseFailuresGiveTheirExitCodesAndTheTimeLog) {
  struct Case {
    std::string_view what;
    // An empty function leaves the directory as it was set up, so the last case fails through its
    // input alone.
    std::function<void(const TempDir&)> prepare;
    int exit_code;
    std::string_view report;
  };
  const Case cases[] = {
      {"no input file", [](const TempDir& d) { std::filesystem::remove(d.path("job.inp")); }, 1,
       ""},
      {"an empty model database",
       [](const TempDir& d) { std::ofstream(d.path("job.db"), std::ios::trunc); }, 3,
       "   *** AT OR NEAR LABEL 7050, IERR =   -3   ***"},
      {"a failing input", {}, kInputFailed, "   *** AT OR NEAR LABEL 7100, IERR =   -4   ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    // All cases carry the same illegal group, so the first two have two faults at once. Their
    // codes 1 and 3 instead of 4 show that a missing input file or an empty database ends the run
    // before the illegal group is reported.
    const LostegRun run(replace(kGood, "STORM\n", "STORM\nPARAMETER VARIATION DEFINITION\n3\n"), {},
                        c.prepare);
    EXPECT_EQ(run.exit_code(), c.exit_code);
    // Without an input file only the exit code is checked; the remaining cases must also leave a
    // print file with the failure and the time log.
    if (c.report.empty()) continue;
    const std::vector<std::string> lines = run.print_lines();
    EXPECT_TRUE(has_line(lines, c.report));
    EXPECT_TRUE(has_line(lines, "    CPU TIME LOG SECONDS    - L O S T E G -           "));
    // The time log is printed after a failure too, and phases that were not reached stand in it
    // with 0.00.
    EXPECT_TRUE(has_line(lines, "    DATA GENERATION FOR RISER SYSTEM...........    0.00"));
    EXPECT_TRUE(has_line(lines, "    STATIC ANALYSIS ...........................    0.00"));
    for (const std::string& l : lines)
      EXPECT_EQ(l.find("SUCCESSFULLY COMPLETED"), std::string::npos);
  }
}

// An empty optional stands for a variable that is not set, which is different from one set to
// unreadable text: the first gives the default quietly, the second gives the default and a
// message.
struct SizeCase {
  std::optional<std::string_view> mem;
  std::optional<std::string_view> maxsta;
  std::int64_t words;
  std::string_view work_message;
  int arrays;
  std::string_view results_message;
  std::vector<std::string_view> terminal;
};

TEST(LostegEnvironment, SizesAndMessagesFollowTheVariables) {
  // A megabyte is 250,000 words, so 16 gives 4,000,000. Results are held between 1,000,000 and
  // 400,000,000 words: 2 gives 500,000 and is raised, 2000 gives 500,000,000 and is cut. Twenty
  // nines overflow, print as asterisks and count as too large, while abc and 1e3 are no whole
  // numbers and fall back to the default. The array limit works alike, between 2,000 and 2,000,000
  // with a default of 20,000.
  const SizeCase cases[] = {
      {std::nullopt,
       std::nullopt,
       4'000'000,
       "Default work array size is   4000000",
       20000,
       "Maximum number of arrays on <>_ifnsta.ffi:     20000",
       {"Using default work array size:    4000000"}},
      {"16",
       "20000",
       4'000'000,
       "TENDRA_LOSTEG_MEM = 16 gives a work array size of   4000000",
       20000,
       "Maximum number of arrays on <>_ifnsta.ffi: TENDRA_MAXSTA_IFNSTA = 20000",
       {"TENDRA_LOSTEG_MEM = 16", "giving work array size:    4000000",
        "Maximum number of arrays on <>_ifnsta.ffi: TENDRA_MAXSTA_IFNSTA = 20000"}},
      {"2",
       "500",
       1'000'000,
       "Minimum work array size:    1000000",
       2000,
       "Using smallest maximum number of arrays on <>_ifnsta:       2000",
       {"TENDRA_LOSTEG_MEM = 2", "giving work array size:     500000",
        "Using minimum work array size:    1000000",
        "Maximum number of arrays on <>_ifnsta.ffi: TENDRA_MAXSTA_IFNSTA = 500",
        "Using smallest maximum number of arrays on <>_ifnsta:       2000"}},
      {"2000",
       "5000000",
       400'000'000,
       "Maximum work array size:  400000000",
       2'000'000,
       "Using largest maximum number of arrays on <>_ifnsta:    2000000",
       {"TENDRA_LOSTEG_MEM = 2000", "giving work array size:  500000000",
        "Using maximum work array size:  400000000",
        "Maximum number of arrays on <>_ifnsta.ffi: TENDRA_MAXSTA_IFNSTA = 5000000",
        "Using largest maximum number of arrays on <>_ifnsta:    2000000"}},
      {"abc",
       "x12",
       4'000'000,
       "TENDRA_LOSTEG_MEM = abc - incorrect format ?",
       20000,
       "",
       {"TENDRA_LOSTEG_MEM = abc",
        "Maximum number of arrays on <>_ifnsta.ffi: TENDRA_MAXSTA_IFNSTA = x12"}},
      {"99999999999999999999",
       std::nullopt,
       400'000'000,
       "Maximum work array size:  400000000",
       20000,
       "Maximum number of arrays on <>_ifnsta.ffi:     20000",
       {"TENDRA_LOSTEG_MEM = 99999999999999999999", "giving work array size: **********",
        "Using maximum work array size:  400000000"}},
      {"-3",
       std::nullopt,
       1'000'000,
       "Minimum work array size:    1000000",
       20000,
       "Maximum number of arrays on <>_ifnsta.ffi:     20000",
       {"TENDRA_LOSTEG_MEM = -3", "giving work array size:    -750000",
        "Using minimum work array size:    1000000"}},
      {"1e3",
       std::nullopt,
       4'000'000,
       "TENDRA_LOSTEG_MEM = 1e3 - incorrect format ?",
       20000,
       "Maximum number of arrays on <>_ifnsta.ffi:     20000",
       {"TENDRA_LOSTEG_MEM = 1e3"}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::string(c.mem.value_or("unset")) + " / " +
                 std::string(c.maxsta.value_or("unset")));
    const LostegSizes s = losteg_sizes(c.mem, c.maxsta);
    EXPECT_EQ(s.words, c.words);
    EXPECT_EQ(s.work_message, c.work_message);
    EXPECT_EQ(s.maxsta, c.arrays);
    EXPECT_EQ(s.results_message, c.results_message);
    // The whole list is compared, so a surplus line or a changed order fails as well.
    EXPECT_EQ(s.terminal, std::vector<std::string>(c.terminal.begin(), c.terminal.end()));
  }
}

TEST(LostegEnvironment, PrintFileShowsTheWorkArrayAndArrayLines) {
  struct Run {
    std::vector<std::string> env;
    std::vector<std::string_view> present;
    bool arrays_line;
  };
  const Run runs[] = {
      {{},
       {"      Work array size:   4000000", "      Default work array size is   4000000"},
       false},
      {{"TENDRA_LOSTEG_MEM=abc", "TENDRA_MAXSTA_IFNSTA=20000"},
       {"      Work array size:   4000000", "      TENDRA_LOSTEG_MEM = abc - incorrect format ?"},
       false},
      {{"TENDRA_LOSTEG_MEM=2", "TENDRA_MAXSTA_IFNSTA=500"},
       {"      Work array size:   1000000", "      Minimum work array size:    1000000",
        "      Maximum number of arrays on ifnsta:      2000",
        "     Using smallest maximum number of arrays on <>_ifnsta:       2000"},
       true},
  };
  for (const Run& r : runs) {
    const LostegRun run(kGood, r.env);
    EXPECT_EQ(run.exit_code(), kComplete);
    const std::vector<std::string> lines = run.print_lines();
    for (const std::string_view l : r.present) EXPECT_TRUE(has_line(lines, l)) << l;
    bool arrays = false;
    // In these runs the array limit appears in the print file only where the requested number was
    // altered: 500 was raised to 2,000. Asking for 20,000, which is also the default, leaves no
    // such line.
    for (const std::string& l : lines) arrays = arrays || l.find("ifnsta:") != std::string::npos;
    EXPECT_EQ(arrays, r.arrays_line);
  }
}

// A model that outgrows the default work array (a riser of 5,000 elements)
// stops with what the array it could not place needs, what is free of the
// whole, and the least TENDRA_LOSTEG_MEM (megabytes of 250,000 words) that
// holds the whole and that array; with that setting the run gets past the
// array (here to its end).
TEST(LostegEnvironment, AModelThatOutgrowsTheWorkArrayNamesTheSettingThatHoldsIt) {
  ProgramJob job(long_riser_model(5000), kLongRiserStatic);
  EXPECT_NE(job.exit_code(), kComplete);
  const std::vector<std::string> lines = job.print_lines();
  const std::regex requested(R"(^ +REQUESTED STORAGE FOR ARRAY +(\d+) IS +(\d+) WORDS$)");
  const std::regex space(R"(^ +CURRENT NON-OCCUPIED SPACE IS +(\d+) OUT OF TOTALLY +(\d+)$)");
  const std::regex setting(R"(^ +Set TENDRA_LOSTEG_MEM \(megabytes\) to at least (\d+)$)");
  // The message takes five lines and is read up to `at + 4`, so the search stops while that index
  // is still valid. If no request is found, `at + 4` equals the line count and the ASSERT fails
  // before anything is read past the end.
  std::size_t at = 0;
  std::smatch m;
  while (at + 4 < lines.size() && !std::regex_match(lines[at], m, requested)) ++at;
  ASSERT_LT(at + 4, lines.size()) << job.report();
  // A copy is needed because `m` is reused by the matches that follow, while the array number is
  // compared again after the second run.
  const std::string array = m[1];
  const long need = std::stol(m[2]);
  ASSERT_TRUE(std::regex_match(lines[at + 1], m, space)) << lines[at + 1];
  const long left = std::stol(m[1]), total = std::stol(m[2]);
  EXPECT_EQ(total, kLostegDefaultWords);
  EXPECT_GT(need, left);
  EXPECT_EQ(lines[at + 3], "       REDUCE PROBLEM OR INCREASE WORK ARRAYS");
  ASSERT_TRUE(std::regex_match(lines[at + 4], m, setting)) << lines[at + 4];
  const long mb = std::stol(m[1]);
  // The words in use are total - left, and the new array adds need. With 4,000,000 in total,
  // 100,000 left and 600,000 requested, 4,500,000 words are needed, which is 18 megabytes exactly.
  // The second check makes the setting the smallest one: 17 megabytes would hold only 4,250,000.
  EXPECT_GE(mb * kLostegWordsPerMegabyte, total + need - left);
  EXPECT_LT((mb - 1) * kLostegWordsPerMegabyte, total + need - left);

  EXPECT_EQ(job.restart(kLongRiserStatic, {"TENDRA_LOSTEG_MEM=" + std::to_string(mb)}), kComplete)
      << job.text("restart.txt");
  for (const std::string& l : lines_of(job.text("restart.prt"))) {
    EXPECT_FALSE(std::regex_match(l, m, requested) && m[1] == array) << l;
  }
}

// A basis run as the static module leaves it: the dump of the array
// database with the input stores (arrays 11 to 14) and the key records
// KEYPAR, MPAR and RKEY (15, 16, 60) at their full lengths, KEYPAR with the
// record lengths of every system and no elements, and the static results
// file with its key and identifier texts.
void write_basis_run(const TempDir& d, std::string_view run_id, int last_step) {
  // An ASSERT that fails here leaves only this function, which must return void for that reason;
  // the run that called it still goes on.
  WorkArray w(200'000);
  auto iwa = w.words();
  int ierr = 0;
  DMSOPN(iwa, w.size(), 400, 1, 0, ierr);
  ASSERT_EQ(ierr, 0);
  LoadSequence seq;
  const int volu[1] = {kLoadVolu};
  const int disp[1] = {kLoadDisp};
  // The same sequence as in `restart_input` with 5 steps in its second group. The values left out
  // there, 20 and 0.0078125, are written in full here, since the comparison is made on complete
  // groups.
  seq.add_plain_group(10, 20, 0.0078125F, volu);
  seq.add_plain_group(5, 20, 0.0078125F, disp);
  std::vector<std::int32_t> block;
  std::vector<float> block_reals;
  load_block_words(seq, block, block_reals);
  // Group 1 (9 words), group 5 (4 words, 1 real), group 6 (1 word), group 9.
  std::vector<std::int32_t> ints = {1, 1, 2, 1, 1, 1, 1, 2, 0, 0, 1, 1, 1, 3};
  // The load block follows the 14 words above and so starts at word 15, the start entered for
  // group 9 below.
  ints.insert(ints.end(), block.begin(), block.end());
  std::vector<float> reals = {1.0F, -1000.0F, -1000.0F, -1000.0F, -1000.0F};
  reals.insert(reals.end(), block_reals.begin(), block_reals.end());
  std::vector<std::int32_t> idgint(21, 0);
  std::vector<std::int32_t> idgrea(21, 0);
  // Entry g - 1 holds the one-based start of group g. The integer starts follow from the lengths:
  // 1 + 9 = 10 for group 5, 10 + 4 = 14 for group 6 and 14 + 1 = 15 for group 9. Groups 3 and 4
  // are empty and share the start of group 5; group 6 has no reals and shares real start 2 with
  // group 9.
  idgint[0] = 1;
  for (const int g : {3, 4, 5}) {
    idgint[static_cast<std::size_t>(g - 1)] = 10;
    idgrea[static_cast<std::size_t>(g - 1)] = 1;
  }
  idgint[5] = 14;
  idgrea[5] = 2;
  idgint[8] = 15;
  idgrea[8] = 2;
  int pos = 0;
  // DEFAL1 hands back in `pos` the one-based position of the new array, so the copy into the
  // zero-based words starts at pos - 1. The real view used for array 12 takes `pos` unchanged.
  DEFAL1(iwa, 11, static_cast<int>(ints.size()), 1, pos, 1, ierr);
  std::copy(ints.begin(), ints.end(), iwa.begin() + (pos - 1));
  DEFAL1(iwa, 12, static_cast<int>(reals.size()), 1, pos, 1, ierr);
  std::copy(reals.begin(), reals.end(), real_view(iwa).at(pos));
  DEFAL1(iwa, 13, 21, 1, pos, 1, ierr);
  std::copy(idgint.begin(), idgint.end(), iwa.begin() + (pos - 1));
  DEFAL1(iwa, 14, 21, 1, pos, 1, ierr);
  std::copy(idgrea.begin(), idgrea.end(), iwa.begin() + (pos - 1));
  DEFAL1(iwa, 15, 150, 1, pos, 1, ierr);
  clear_words(iwa, pos, 150);
  // Word n of the record lies at one-based position pos + n - 1, hence at index pos + n - 2; with
  // pos = 1001, word 47 is index 1046. This word tells the restart which step was stored last. The
  // clearing has to come first, or it would wipe the value.
  iwa[static_cast<std::size_t>(pos + 47 - 2)] = last_step;
  for (const auto& [word, value] :
       {std::pair{2, 27}, std::pair{3, 41}, std::pair{6, 13}, std::pair{7, 3}, std::pair{12, 20},
        std::pair{20, 3}, std::pair{89, 50}}) {
    iwa[static_cast<std::size_t>(pos + word - 2)] = value;
  }
  for (const auto& [n, words] : {std::pair{16, 50}, std::pair{60, 15}}) {
    DEFAL1(iwa, n, words, 1, pos, 1, ierr);
    clear_words(iwa, pos, words);
  }
  ASSERT_EQ(ierr, 0);

  const int dump_unit = INSPAR(33);
  UnitOpen how;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  ASSERT_EQ(unit_open(dump_unit, d.path("job_dump.db"), how), 0);
  int rec = 1;
  DMSDMP(iwa, dump_unit, rec, 1, ierr);
  DMSFIL(iwa, dump_unit, rec, 1, ierr);
  DMSASG(iwa, dump_unit, 11, -16, 60, 0, 0, 1, ierr);
  DMSSTO(iwa, 11, -16, 60, 0, 0, 1, ierr);
  // The record counter goes back to 1 so that the dump is written again from the start of the
  // file, this time after arrays 11 to 16 and 60 have been assigned to the unit and stored.
  rec = 1;
  DMSDMP(iwa, dump_unit, rec, 1, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(dump_unit);

  const int sta_unit = INSPAR(22);
  ASSERT_EQ(unit_open(sta_unit, d.path("job_sta.ffi"), how), 0);
  // The second entry, 20000, is the size of the array table and has to agree with `mfp`, which has
  // two words per array.
  std::vector<std::int32_t> key = {0, 20000, 0, 10, 10, 0, 0, 0, 0, sta_unit};
  std::vector<std::string> names(10, std::string(6, ' '));
  names[0] = "CATRIS";
  // The restart input names its basis run, and this text is what that name is checked against:
  // BASE01 is accepted and OTHER1 is refused.
  names[1] = std::string(run_id);
  std::vector<std::int32_t> mfp(2 * 20000, 0);
  PUTKAR(sta_unit, key, names, mfp, 4, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(sta_unit);
}

std::string restart_input(std::string_view basis, std::string_view second_group_steps) {
  // Run type 2 is followed by the identifier of the basis run. The static condition and procedure
  // groups are left out on purpose, so the run has to take them from the dump.
  return job(
      {"LOSG CONTROL INFORMATION\nrestart one\nrestart two\nrestart three\n**** 3.6\n"
       "2 CATRIS 1\n",
       basis, "\n", kA3A4,
       "CATFEM ANALYSIS PARAMETERS\n-1000.0\nLOAD GROUP DATA\n10 20 0.0078125\nVOLU\n"
       "LOAD GROUP DATA\n",
       second_group_steps, "\nDISP\n", kEnd});
}

TEST(LostegRestart, TakesOverTheBasisRunAndRefusesMismatches) {
  struct Case {
    std::string_view what;
    std::string input;
    int last_step;
    int exit_code;
    std::vector<std::string_view> lines;
  };
  // The basis has 10 + 5 = 15 steps. Stored to step 15 it restarts at 16, and a further group of
  // one step makes 16 in all; stored only to step 10, the third group is refused. The accepted
  // cases end with 5, not 0, because the dump holds no elements. The value 2147483647 is the
  // largest 32-bit integer, so the step after it could not even be represented.
  const Case cases[] = {
      {"compatible",
       restart_input("BASE01", "5"),
       15,
       kGenerationStopped,
       {"   IDENTIFIER OF BASIS RUN ............: BASE01  OK                                     "
        "BASE01",
        "   RESTART FROM LOAD STEP .............:     16"}},
      {"identifier mismatch",
       restart_input("OTHER1", "5"),
       15,
       kInputFailed,
       {"   *** AT OR NEAR LABEL  902, IERR =   -1   ***"}},
      {"a load group added after all steps",
       replace(restart_input("BASE01", "5"), "DISP\n", "DISP\nLOAD GROUP DATA\n1\nSFOR\n"),
       15,
       kGenerationStopped,
       {"   TOTAL NO OF LOAD STEPS :    16"}},
      {"a load group added before all steps",
       replace(restart_input("BASE01", "5"), "DISP\n", "DISP\nLOAD GROUP DATA\n1\nSFOR\n"),
       10,
       kInputFailed,
       {"   Number of load groups previous analysis:     2",
        "   Number of load groups present analysis :     3"}},
      {"a last stored step beyond any run's steps",
       restart_input("BASE01", "5"),
       2147483647,
       kInputFailed,
       {"   NO DUMP OF A BASIS RUN ON FILE job_dump.db"}},
      {"incompatible load groups",
       restart_input("BASE01", "6"),
       15,
       kInputFailed,
       {"   Incompatible load group specifications compared ",
        "   to previous analysis; Load group   2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    const LostegRun run(c.input, {},
                        [&](const TempDir& d) { write_basis_run(d, "BASE01", c.last_step); });
    EXPECT_EQ(run.exit_code(), c.exit_code);
    const std::vector<std::string> lines = run.print_lines();
    for (const std::string_view l : c.lines) EXPECT_TRUE(has_line(lines, l)) << l;
    // Groups 5 and 6 come from the basis run: never reported missing.
    for (const std::string& l : lines) {
      EXPECT_EQ(l.find("MANDATORY DATA GROUP"), std::string::npos) << l;
    }
  }
}

}  // namespace
}  // namespace tendra::test::losteg_program_test
