// MURVAL analysis runs with the group HLA COMMSPEC: without the library path
// the set-up stops the input, a regular-wave analysis refuses the group, and
// runs that join the stand-in library's in-process federation (host
// "localhost": nothing listens there) exchange with it each interval, stop at
// its stop request and read a motion file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::murval_hla_runs_test {
namespace {

// A program whose virtual machine runs under AddressSanitizer needs the
// machine's own signal handlers and no leak check at its exit.
const std::string kJvmAsanOptions =
    "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";

const std::string kDeck =
    "HLA COMMUNICATION SPECIFICATION\n"
    "localhost\n"
    "8989\n"
    "catenary\n"
    "murval\n"
    "  1     1      0      0      1\n"
    "  1     ship   1\n"
    "  VESS  1       rig\n";

std::string with_group(std::string_view kind) {
  return murval_edited(murval_read_file(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_" +
                                        std::string(kind) + ".inp"),
                       {{"\nEND\n", "\n" + kDeck + "END\n"}});
}

// The irregular example over 1 s: ten steps, two exchange intervals of one
// increment (0.5 s) of the irregular-sea series each.
std::string short_irregular() {
  return murval_edited(with_group("irregular"),
                       {{"  1      300.0  0.1   NEW", "  1      1.0    0.1   NEW"}});
}

// The lines that a failed run writes to standard error, from its first
// line " *** MURVAL FAILED, EXIT CODE n:" on (standard output is written
// before them), each without its indentation.
std::vector<std::string> failure_report(const MurvalRun& run) {
  std::vector<std::string> report;
  for (const std::string& l : run.terminal_lines()) {
    if (report.empty() && l.find(" *** MURVAL FAILED, EXIT CODE ") != 0) continue;
    const std::size_t first = l.find_first_not_of(' ');
    report.push_back(first == std::string::npos ? std::string() : l.substr(first));
  }
  return report;
}

bool reports(const MurvalRun& run, const std::string& line) {
  const std::vector<std::string> report = failure_report(run);
  return std::find(report.begin(), report.end(), line) != report.end();
}

TEST(MurvalHlaRuns, WithoutTheLibraryPathTheSetUpStopsTheInput) {
  const MurvalRun run(with_group("irregular"));
  EXPECT_NE(run.exit_code(), 0);
  const std::string refusal =
      "*** ERROR - HLA COMMUNICATION SPECIFICATION needs the HLA library: set QUENBAR_PATH to its "
      "jar file";
  for (const std::string& line : std::vector<std::string>{
           " Initializing HLA communication...", " Getting QUENBAR_PATH...",
        " Warning: QUENBAR_PATH is not set...", " ... exiting", " " + refusal,
        "   *** ERROR RETURN FROM ROUTINE - INIHLA - ***"}) {
    EXPECT_TRUE(run.printed(line)) << line << "\n" << run.text("job.prt");
  }
  EXPECT_TRUE(reports(run, refusal)) << run.text("terminal.txt");
}

// The group is not one of the regular-wave analysis's sections: the input
// refuses it before the set-up's own refusal of a regular analysis.
TEST(MurvalHlaRuns, RegularWaveAnalysisRefusesTheGroup) {
  const MurvalRun run(with_group("regular"),
                      {std::string("QUENBAR_PATH=") + TENDRA_QUENBAR_JAR, kJvmAsanOptions});
  EXPECT_NE(run.exit_code(), 0);
  for (const char* line : {"   DATA GROUP IDENTIFIER : HLA   COMM  SPEC  ",
                           "   DATA GROUP HLA   COMM  SPEC  IS UNSUCCESSFULLY READ"}) {
    EXPECT_TRUE(run.printed(line)) << line;
  }
  EXPECT_FALSE(run.printed(" Initializing HLA communication..."));
}

// A private folder for a scenario, a call log and a motion file.
class HlaFiles {
 public:
  HlaFiles()
      : dir_(std::filesystem::temp_directory_path() /
             ("tendra_murval_hla_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~HlaFiles() { std::filesystem::remove_all(dir_); }
  HlaFiles(const HlaFiles&) = delete;
  HlaFiles& operator=(const HlaFiles&) = delete;
  std::string path(const std::string& leaf) const { return (dir_ / leaf).string(); }
  std::string write(const std::string& leaf, const std::string& text) const {
    std::ofstream(path(leaf)) << text;
    return path(leaf);
  }
  // The environment of a run that joins the stand-in's federation with the
  // scenario `scenario` and the call log calls.log.
  std::vector<std::string> env(const std::string& scenario) const {
    return {std::string("QUENBAR_PATH=") + TENDRA_QUENBAR_JAR, kJvmAsanOptions,
            "TENDRA_HLA_SCENARIO=" + write("scenario.txt", scenario),
            "TENDRA_HLA_LOG=" + path("calls.log")};
  }
  std::vector<std::string> log() const {
    return murval_lines_of(murval_read_file(path("calls.log")));
  }

 private:
  std::filesystem::path dir_;
};

// The simulation manager with no stop request, and the ship 1 m above the
// vessel's reference point from the start on.
const std::string kShipHeaved =
    "object \"simManager\" \"ZUV.SimManager\"\n"
    "value \"simManager\" \"stopRequested\" 0.0 0\n"
    "object \"ship\" \"ZUV.Body\"\n"
    "value \"ship\" \"position\" 0.0 0 0 1 0 0 0\n"
    "value \"ship\" \"velocity\" 0.0 0 0 0 0 0 0\n"
    "value \"ship\" \"acceleration\" 0.0 0 0 0 0 0 0\n";

// The call log with each update cut after its count of values: the order of
// the calls, without the analysis's numbers.
std::vector<std::string> call_shape(const std::vector<std::string>& log) {
  std::vector<std::string> shape;
  for (const std::string& line : log) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    if (!fields.empty() && fields[0] == "update" && fields.size() > 5) {
      shape.push_back(fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3] + " " +
                      fields[4] + " " + fields[5]);
    } else {
      shape.push_back(line);
    }
  }
  return shape;
}

// The values of the timed updates of object o's attribute a, per time.
std::vector<std::pair<std::string, std::vector<double>>> updates(
    const std::vector<std::string>& log, const std::string& o, const std::string& a) {
  std::vector<std::pair<std::string, std::vector<double>>> found;
  for (const std::string& line : log) {
    std::istringstream in(line);
    std::string kind, object, attribute, time, type;
    int n = 0;
    in >> kind >> object >> attribute >> time >> type >> n;
    if (kind != "update" || object != o || attribute != a || time == "-") continue;
    std::vector<double> values(static_cast<std::size_t>(n));
    for (double& v : values) in >> v;
    found.emplace_back(time, values);
  }
  return found;
}

// Ten steps of 0.1 s, two exchange intervals of five: the ship's heave is
// imported at steps 1 and 6 (and in the final pass), moves the vessel, and
// the vessel goes back to the federation as the exported body at steps 5
// and 10, each followed by the time advance.
TEST(MurvalHlaRuns, JoinedRunExchangesEachInterval) {
  const HlaFiles files;
  const MurvalRun run(short_irregular(), files.env(kShipHeaved));
  EXPECT_EQ(run.exit_code(), 0) << run.text("job.prt");
  const std::vector<std::string> log = files.log();
  const std::string golden = std::string(TENDRA_DYNAMIC_GOLDEN_DIR) + "/murval_hla_exchanges.calls";
  if (std::getenv("TENDRA_UPDATE_GOLDEN") != nullptr) {
    std::ofstream out(golden);
    for (const std::string& l : call_shape(log)) out << l << "\n";
  }
  EXPECT_EQ(call_shape(log), murval_lines_of(murval_read_file(golden)));
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string("advance 0.5")), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string("advance 1.0")), 1);
  // The exported vessel has the heave the federation gave (1 m, reached at
  // the end of the first interval), built up as every vessel motion is by
  // the start-up ramp of 10 s: 20 d^3 - 45 d^4 + 36 d^5 - 10 d^6 at d =
  // step / 100.
  const auto position = updates(log, "4", "17");
  ASSERT_EQ(position.size(), 2U);
  for (std::size_t k = 0; k < position.size(); ++k) {
    const auto& [time, p] = position[k];
    SCOPED_TRACE(time);
    const double d = 0.05 * static_cast<double>(k + 1);
    const double ramp = d * d * d * (20.0 - 45.0 * d + 36.0 * d * d - 10.0 * d * d * d);
    ASSERT_EQ(p.size(), 6U);
    EXPECT_NEAR(p[0], 0.0, 1e-9);
    EXPECT_NEAR(p[1], 0.0, 1e-9);
    EXPECT_NEAR(p[2], ramp, 1e-7);
    EXPECT_GT(p[2], 0.0);
  }
  EXPECT_TRUE(run.printed(" Initializing the 4 previous steps of the motion time series..."));
}

// A force exported at the vessel end of the riser's top element (line 1,
// segment 2, element 60: element 110 of the model). Its first values are
// the element's end force of the static state: the end-2 record of the
// last step on the static results file (written on unit 11 by the static
// run, read here) turned from the element's axes to global ones, and times
// minus the force factor (kN to N). The riser lies in the global xz plane:
// the element's x axis is its chord, its y axis the global y, its z axis x
// cross y.
TEST(MurvalHlaRuns, ExportedForceStartsAsTheStaticEndForce) {
  const HlaFiles files;
  const MurvalRun run(
      murval_edited(short_irregular(),
                    {{"  1     1      0      0      1\n", "  1     1      1      0      1\n"},
                     {"  VESS  1       rig\n", "  1  2  60  2  top\n  VESS  1       rig\n"}}),
      files.env(kShipHeaved));
  ASSERT_EQ(run.exit_code(), 0) << run.text("job.prt");
  // The handles of the object "top" and of its class's attribute "force".
  const std::vector<std::string> log = files.log();
  std::string klass, object, attribute;
  for (const std::string& line : log) {
    std::istringstream in(line);
    std::string kind, a, b, name;
    in >> kind >> a >> b >> name;
    if (kind == "class" && b == "\"ZUV.ExternalForce\"") klass = a;
    if (kind == "attribute" && a == klass && name == "\"force\"") attribute = b;
    if (kind == "register" && b == klass && name == "\"top\"") object = a;
  }
  ASSERT_FALSE(object.empty());
  ASSERT_FALSE(attribute.empty());
  // The first values, sent without time, before the timed ones.
  std::vector<double> exported;
  for (const std::string& line : log) {
    std::istringstream in(line);
    std::string kind, o, a, time, type;
    int n = 0;
    in >> kind >> o >> a >> time >> type >> n;
    if (kind != "update" || o != object || a != attribute) continue;
    ASSERT_EQ(time, "-") << line;
    exported.resize(static_cast<std::size_t>(n));
    for (double& v : exported) in >> v;
    break;
  }
  ASSERT_EQ(exported.size(), 6U);

  DynamicResultFile sta(CatenaryStatics::get().static_results(), 20'000, 11);
  ASSERT_TRUE(sta.ok());
  int step = 0;
  while (sta.length(3 * (step + 1) + 14) > 0) ++step;
  ASSERT_GT(step, 0);
  constexpr int kTop = 110, kNres = 20;
  const std::vector<std::int32_t> mnpc = sta.ints(6);
  const std::vector<double> coodef = sta.doubles(3 * step + 13);
  const std::vector<double> elres = sta.doubles(3 * step + 14);
  ASSERT_GE(mnpc.size(), static_cast<std::size_t>(2 * kTop));
  ASSERT_GE(elres.size(), static_cast<std::size_t>(kNres * kTop));
  const auto x = [&](int end, int k) {
    const int node = mnpc[static_cast<std::size_t>(2 * (kTop - 1) + end - 1)];
    return coodef[static_cast<std::size_t>(3 * (node - 1) + k)];
  };
  std::array<double, 3> e1 = {x(2, 0) - x(1, 0), x(2, 1) - x(1, 1), x(2, 2) - x(1, 2)};
  const double length = std::hypot(e1[0], e1[1], e1[2]);
  for (double& c : e1) c /= length;
  EXPECT_NEAR(e1[1], 0.0, 1e-12);
  const std::array<double, 3> e2 = {0.0, 1.0, 0.0};
  const std::array<double, 3> e3 = {-e1[2], 0.0, e1[0]};
  const auto w = [&](int k) { return elres[static_cast<std::size_t>(kNres * (kTop - 1) + k - 1)]; };
  // The end-2 force and moment in the element's axes.
  const std::array<double, 6> local = {w(1), -w(14), -w(16), w(2), -w(4), w(6)};
  constexpr double kForceFactor = 1000.0;
  for (int part = 0; part < 2; ++part) {
    const double* v = &local[static_cast<std::size_t>(3 * part)];
    double size = 0.0;
    std::array<double, 3> global{};
    for (int i = 0; i < 3; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      global[u] = -kForceFactor * (e1[u] * v[0] + e2[u] * v[1] + e3[u] * v[2]);
      size = std::max(size, std::abs(global[u]));
    }
    for (int i = 0; i < 3; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      EXPECT_NEAR(exported[static_cast<std::size_t>(3 * part + i)], global[u], 1e-6 * size)
          << "part " << part << " component " << i;
    }
  }
}

// A stop request from 0.6 s on arrives with the advance to 1 s; the import
// of the final pass finds it and the run ends with its lines.
TEST(MurvalHlaRuns, AStopRequestEndsTheRunAfterItsLines) {
  const HlaFiles files;
  const MurvalRun run(short_irregular(), files.env(kShipHeaved + "stop 0.6\n"));
  EXPECT_NE(run.exit_code(), 0);
  for (const char* line : {"       HLA stop request detected at time          1.100",
                           "       Returning with error flag set to    -99",
                           "   *** ERROR RETURN FROM ROUTINE - HLAGET - ***",
                           "   *** ERROR RETURN FROM ROUTINE - NONDYN - ***"}) {
    EXPECT_TRUE(run.printed(line)) << line << "\n" << run.text("job.prt");
  }
  const std::vector<std::string> terminal = run.terminal_lines();
  EXPECT_NE(std::find_if(terminal.begin(), terminal.end(),
                         [](const std::string& l) {
                           return l.starts_with(
                               " HLA stop request detected at time    1.1000000000000001");
                         }),
            terminal.end())
      << run.text("terminal.txt");
  const std::vector<std::string> log = files.log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "resign");
}

// File mode: the motions come from a file of three records per exchange;
// one exchange's worth stops the second import with the line naming the
// unit, the record and the body.
TEST(MurvalHlaRuns, AShortMotionFileStopsTheSecondImport) {
  const HlaFiles files;
  const std::string motions =
      files.write("motions.txt", "0.0 0 0 1 0 0 0\n0.0 0 0 0 0 0 0\n0.0 0 0 0 0 0 0\n");
  const MurvalRun run(murval_edited(short_irregular(), {{"  1     ship   1\n",
                                                         "  1     ship   -1  " + motions + "\n"}}),
                      files.env(kShipHeaved));
  EXPECT_NE(run.exit_code(), 0);
  for (const std::string& line :
       {std::string(" *** Vessel motions will be read from file ") + motions,
        std::string("       Vessel motion file on unit 57: record 1 of imported body   1 missing "
                    "or unreadable"),
        std::string("   *** ERROR RETURN FROM ROUTINE - HLAGET - ***"),
        std::string("   *** AT OR NEAR LABEL 2006, IERR =   -1   ***")}) {
    EXPECT_TRUE(run.printed(line)) << line << "\n" << run.text("job.prt");
  }
}

// Whether the print file of `run` has the error report of `routine` with
// status `ierr`.
bool reported(const MurvalRun& run, const std::string& routine, int ierr) {
  const std::vector<std::string> lines = run.print_lines();
  const std::string head = "   *** ERROR RETURN FROM ROUTINE - " + routine + " - ***";
  char tail[32];
  std::snprintf(tail, sizeof tail, ", IERR = %4d   ***", ierr);
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    if (lines[k] == head && lines[k + 1].starts_with("   *** AT OR NEAR LABEL") &&
        lines[k + 1].ends_with(tail)) {
      return true;
    }
  }
  return false;
}

// Set-ups that the federation's objects refuse, each with the lines that
// name the fault and INIHLA's report of its status; the run stops in the
// input.
TEST(MurvalHlaRuns, RefusedSetUpsStopTheRunWithTheirLines) {
  struct Case {
    const char* what;
    MurvalEdits edits;
    int ierr;
    std::vector<std::string> lines;
  };
  const std::string force = "  1     1      1      0      1\n";
  const std::vector<Case> cases = {
      {"a force on a missing element",
       {{"  1     1      0      0      1\n", force},
        {"  VESS  1       rig\n", "  1  1  99  2  top\n  VESS  1       rig\n"}},
       -4,
       {" *** ERROR in External Force specification ***", "     Line               1",
        "     Segment            1", "     Element           99", "     was not found "}},
      {"no connector next to the element",
       {{"  1     1      0      0      1\n", force},
        {"  VESS  1       rig\n", "  1  1  1  -1  top\n  VESS  1       rig\n"}},
       -5,
       {" *** ERROR in External Force specification ***", "     No connector found adjacent to ",
        "     Line               1", "     Segment            1", "     Element            1"}},
      {"an imported body on vessel 0",
       {{"  1     ship   1\n", "  0     ship   1\n"}},
       -6,
       {" *** ERROR in imported body specification ***",
        " HLA body object ship corresponds to no TENDRA vessel (vessel 0)"}},
      {"an exported floater model 0",
       {{"  VESS  1       rig\n", "  FLOA  0       rig\n"}},
       -6,
       {" *** ERROR in exported body specification ***",
        "     HLA body object rig is neither a TENDRA vessel nor a floater model (body index 0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HlaFiles files;
    const MurvalRun run(murval_edited(short_irregular(), c.edits), files.env(kShipHeaved));
    EXPECT_NE(run.exit_code(), 0);
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(run.printed(line)) << line << "\n" << run.text("job.prt");
    }
    EXPECT_TRUE(reported(run, "INIHLA", c.ierr)) << run.text("job.prt");
    EXPECT_FALSE(run.printed(" Initializing HLA communication... completed"));
    // Standard error names the fault in the lines of the print file.
    const std::size_t first = c.lines[0].find_first_not_of(' ');
    EXPECT_TRUE(reports(run, c.lines[0].substr(first))) << run.text("terminal.txt");
  }
}

// A model whose force unit is MS: the unit check names it and the set-up
// stops with -7 (HLA values are SI values, and no factor to newtons is
// known). (The time unit cannot be MS here: the model's JONSWAP sea needs
// seconds.)
TEST(MurvalHlaRuns, AModelInMillisecondsIsRefused) {
  const TempDir dir("murval_hla_units");
  const std::string examples = TENDRA_EXAMPLES_DIR;
  std::ofstream(dir.path("model.inp"))
      << murval_edited(murval_read_file(examples + "/catenary_riser.inp"),
                       {{"   S    M      MG   KN", "   S    M      MG   MS"}});
  std::ofstream(dir.path("static.inp"))
      << murval_read_file(examples + "/catenary_riser_static.inp");
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.txt")) << murval_read_file(dir.path("losteg.txt"));
  std::ofstream(dir.path("job.inp")) << short_irregular();
  const HlaFiles files;
  const int exit = murval_run_program(dir, TENDRA_MURVAL_EXE,
                                      {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                                       "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                                      "terminal.txt", files.env(kShipHeaved));
  EXPECT_NE(exit, 0);
  const std::vector<std::string> lines = murval_lines_of(murval_read_file(dir.path("job.prt")));
  for (const std::string& line :
       {std::string(" Unit name for force  (UF) = MS     - Unit not recognized"),
        std::string(" Unit name for time   (UT) = S      - OK")}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
        << line << "\n"
        << murval_read_file(dir.path("job.prt"));
  }
  const std::string print = murval_read_file(dir.path("job.prt"));
  EXPECT_NE(print.find("   *** ERROR RETURN FROM ROUTINE - INIHLA - ***\n"
                       "   *** AT OR NEAR LABEL"),
            std::string::npos);
  EXPECT_NE(print.find("IERR =   -7   ***"), std::string::npos) << print;
}

}  // namespace
}  // namespace tendra::test::murval_hla_runs_test
