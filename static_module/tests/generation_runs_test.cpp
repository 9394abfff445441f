// The system generation inside the losteg program, each run a process of
// its own: inputs and model databases that the generation refuses give their
// messages, leave the system file empty and end the run with exit 5; an AR
// system with a global spring is generated and stored; a restart from a
// basis run with a current profile re-checks the model, regenerates the
// current and stores the system again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "input_module/tests/job_text.h"
#include "static_module/riser_generation.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/tests/system_model_fixture.h"

namespace tendra::test::generation_runs_test {
namespace {

constexpr int kComplete = 0;
constexpr int kInputFailed = 4;
constexpr int kGenerationStopped = 5;
constexpr int kModelDatabaseFailed = 3;
constexpr int kPatchPrint = 87;

constexpr std::string_view kHead =
    "LOSG CONTROL INFORMATION\ntitle one\ntitle two\ntitle three\n**** 3.6\n";
constexpr std::string_view kCatfem =
    "COMPUTATIONAL PROCEDURE\nCATFEM\nCATFEM ANALYSIS PARAMETERS\n-1000.0\n"
    "LOAD GROUP DATA\n10 20 0.0078125\nVOLU\nLOAD GROUP DATA\n5\nDISP\n";

// A data-check run of riser `riser` in environment `env` with the static
// condition card `condition` (NLCOMP ICURIN CURFAC).
std::string data_check(std::string_view riser, std::string_view env, std::string_view condition) {
  return job({kHead, "0 ", riser, " 1\nRUN IDENTIFICATION\nSTAT01\n",
              "ENVIRONMENT REFERENCE IDENTIFIER\n", env, "\nSTATIC CONDITION INPUT\n", condition,
              "\n", kCatfem, "END\n"});
}

// A parameter-variation run moving vessel `vessel` with current variation
// ICUVAR = 1 and the scaling factor `curfac`.
std::string variation(int vessel, std::string_view curfac) {
  return job({kHead, "0 CATRIS 2\nRUN IDENTIFICATION\nSTAT01\n",
              "ENVIRONMENT REFERENCE IDENTIFIER\nSTORM\nSTATIC CONDITION INPUT\n0 1 ", curfac, "\n",
              kCatfem, "PARAMETER VARIATION DEFINITION\n3 1 1 0 10 1.0E-5\n",
              "STATIC OFFSET INCREMENTS\n-", std::to_string(vessel), " 1.0 0.0 0.0 0 0.0\n",
              "CURRENT VARIATION INCREMENTS\n10.0 0.1\nLOSG PRINT CONTROL\n1 1 1\nEND\n"});
}

UnitOpen direct(int status) {
  UnitOpen how;
  how.status = status;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  return how;
}

// Changes the model database in `path` in place: `edit` gets the work array
// with every array of the database fetched, and the arrays it names in
// `changed` are stored back.
void patch_database(const std::string& path, const std::vector<int>& changed,
                    const std::function<void(std::span<std::int32_t>)>& edit) {
  UnitCapture print(kPatchPrint);
  WorkArray wa(2'000'000);
  auto iwa = wa.words();
  const int unit = INSPAR(21);
  unit_close(unit);
  ASSERT_EQ(unit_open(unit, path, direct(kOpenOld)), 0);
  int ierr = 0;
  DMSRST(iwa, static_cast<int>(wa.size()), unit, INSPAR(3), kPatchPrint, 1, ierr);
  ASSERT_EQ(ierr, 0);
  for (const int n : changed) DMSFET(iwa, n, 0, 0, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  edit(iwa);
  for (const int n : changed) DMSSTO(iwa, n, 0, 0, 0, 0, 1, ierr);
  int rec = INSPAR(3);
  DMSDMP(iwa, unit, rec, 1, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(unit);
}

// The first single-riser array IB of the model database in `path` (element
// 1 of array 605).
int single_riser_array(const std::string& path) {
  UnitCapture print(kPatchPrint);
  WorkArray probe(2'000'000);
  const int unit = INSPAR(21);
  unit_close(unit);
  EXPECT_EQ(unit_open(unit, path, direct(kOpenReadOnly)), 0);
  int ierr = 0;
  DMSRST(probe.words(), static_cast<int>(probe.size()), unit, INSPAR(3), kPatchPrint, 1, ierr);
  DMSFET(probe.words(), 605, 0, 0, 0, 0, 1, ierr);
  EXPECT_EQ(ierr, 0);
  const int ib = ierr == 0 ? INGET1(probe.words(), 605, 1) : 0;
  unit_close(unit);
  return ib;
}

// The AR fixture's database with `bodies` coupled bodies (element 9 of its
// single-riser array IB+1).
void ar_database(const TempDir& d, int bodies) {
  const FixtureDatabase& db = FixtureDatabase::get("generation_ar");
  ASSERT_EQ(db.kavrin_exit(), 0);
  std::filesystem::copy_file(db.path(), d.path("job.db"),
                             std::filesystem::copy_options::overwrite_existing);
  if (bodies == 0) return;
  const int ib = single_riser_array(d.path("job.db"));
  ASSERT_GT(ib, 0);
  patch_database(d.path("job.db"), {ib + 1},
                 [&](std::span<std::int32_t> iwa) { int_array(iwa, ib + 1)[8] = bodies; });
}

struct Refused {
  std::string_view what;
  std::string input;
  std::function<void(const TempDir&)> prepare;
  std::vector<std::string_view> lines;  // each a line of the print file
  int exit_code = kGenerationStopped;
};

const std::vector<Refused>& refused() {
  static const std::vector<Refused> cases = {
      {"the input module's error flag",
       data_check("CATRIS", "STORM", "0 0"),
       [](const TempDir& d) {
         patch_database(d.path("job.db"), {601},
                        [](std::span<std::int32_t> iwa) { int_array(iwa, 601)[1] = -1; });
       },
       {"   *** AT OR NEAR LABEL 7001, IERR =   -1   ***",
        "       *** ERROR FLAG ON INPFIL, JOB ABORTED ***",
        "       FOR IDENTIFICATION OF ERROR :", "       CHECK OUTPUT FILE FROM THE KAVRIN RUN"},
       kModelDatabaseFailed},
      {"an unknown riser",
       data_check("OTHER", "STORM", "0 0"),
       {},
       {"   *** AT OR NEAR LABEL 7020, IERR =   -1   ***", "       THE GIVEN RISER IDENTIFIER IS ",
        "       NOT FOUND ON THE KAVRIN FILE."}},
      {"an unknown environment",
       data_check("CATRIS", "CALM", "0 0"),
       {},
       {"   *** AT OR NEAR LABEL 7003, IERR =   -1   ***",
        "       ENVIRONMENTAL IDENTIFIER :CALM   IS NOT DEFINED ON INPFIL ",
        "       TRY WITH STORM   "}},
      {"an environment defined twice",
       data_check("CATRIS", "STORM", "0 0"),
       [](const TempDir& d) {
         patch_database(d.path("job.db"), {601, 610, 611, 612}, [](std::span<std::int32_t> iwa) {
           int_array(iwa, 601)[4] = 2;
           const auto ids = int_array(iwa, 610);
           ids[2] = ids[0];
           ids[3] = ids[1];
           int_array(iwa, 611)[1] = int_array(iwa, 611)[0];
           int_array(iwa, 612)[1] = int_array(iwa, 612)[0];
         });
       },
       {"   *** WARNING FROM ROUTINE - GENDAT -      ***",
        "       ENVIRONMENTAL IDENTIFIER :STORM  IS DEFINED TWICE,",
        "       IDENTIFIER NO :    1 AND NO :     2",
        "   *** AT OR NEAR LABEL 7003, IERR =   -1   ***"}},
      {"a current profile the environment does not have",
       data_check("CATRIS", "STORM", "0 5"),
       {},
       {"   *** AT OR NEAR LABEL 7005, IERR =   -1   ***",
        "       CURRENT PROFILE NO :    5 IS NOT DEFINED ON INPFIL ",
        "        NUMBER OF GIVEN CURRENT PROFILES ARE :     1"}},
      {"current variation with CURFAC 0.5",
       variation(1, "0.5"),
       {},
       {"   *** AT OR NEAR LABEL 7070, IERR =   -1   ***",
        "       IMPOSSIBLE CURRENT CALCULATION SPECIFICATION",
        "       CURRENT VARIATION SPECIFIED, ICUVAR =     1",
        "       SCALING FACTOR FOR CURRENT PROFILE , CURFAC =    0.50000000",
        "       CURFAC MUST BE EQUAL TO 1.0 WHEN CURRENT VARIATION IS SPECIFIED"}},
      {"a vessel number beyond the vessels",
       variation(2, "1.0"),
       {},
       {"   *** AT OR NEAR LABEL 1210, IERR =   -1   ***",
        "       Vessel no.  2 has been specified for",
        "       parameter variation, but there are only  1",
        "       vessels present in the system !",
        "   *** AT OR NEAR LABEL 1050, IERR =   -1   ***"}},
      {"an undefined system type",
       data_check("CATRIS", "STORM", "0 0"),
       [](const TempDir& d) {
         const int ib = single_riser_array(d.path("job.db"));
         ASSERT_GT(ib, 0);
         patch_database(d.path("job.db"), {ib},
                        [&](std::span<std::int32_t> iwa) { int_array(iwa, ib)[0] = 6; });
       },
       {"   *** ERROR RETURN FROM ROUTINE - GERIDA - ***",
        "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***",
        "       UNDEFINED SINGLE  RISER SYSTEM : IATYPS =   6"}},
      {"a coupled model without its coupling files",
       data_check("ARFIX", "CALM", "0 0"),
       [](const TempDir& d) { ar_database(d, 2); },
       {"   *** ERROR RETURN FROM ROUTINE - QAVOPN - ***",
        "ERROR OPENING FILE (UNIT  16) :",
        "   *** AT OR NEAR LABEL 1071, IERR =   -1   ***"}},
  };
  return cases;
}

// Refused by the generation: exit 5, or 3 for a model database that KAVRIN
// marked unusable.
TEST(GenerationRuns, RefusedInputsGiveTheirMessagesAndExitCodes) {
  for (const Refused& c : refused()) {
    SCOPED_TRACE(std::string(c.what));
    const LostegRun run(c.input, {}, c.prepare);
    EXPECT_EQ(run.exit_code(), c.exit_code);
    const std::vector<std::string> lines = run.print_lines();
    for (const std::string_view l : c.lines) EXPECT_TRUE(has_line(lines, l)) << l;
    EXPECT_TRUE(has_line(lines, "   *** AT OR NEAR LABEL 7150, IERR =   -" +
                                    std::to_string(c.exit_code) + "   ***"));
    // Nothing reaches the system file before the generation is complete.
    EXPECT_EQ(std::filesystem::file_size(run.path("job_sys.db")), 0u);
  }
}

TEST(GenerationRuns, ArSystemWithAGlobalSpringIsStored) {
  const LostegRun run(data_check("ARFIX", "CALM", "0 0"), {},
                      [](const TempDir& d) { ar_database(d, 0); });
  ASSERT_EQ(run.exit_code(), kComplete) << run.print_file();
  // The system file holds the control data and the arrays after them.
  EXPECT_GT(std::filesystem::file_size(run.path("job_sys.db")), 512u * 100);
}

// The static results file of a basis run as the restart reads it: the array
// key and the identifier texts.
void write_static_results(const TempDir& d, std::string_view run_id) {
  const int unit = INSPAR(22);
  unit_close(unit);
  ASSERT_EQ(unit_open(unit, d.path("job_sta.ffi"), direct(kOpenUnknown)), 0);
  std::vector<std::int32_t> key = {0, 20000, 0, 10, 10, 0, 0, 0, 0, unit};
  std::vector<std::string> names(10, std::string(6, ' '));
  names[0] = "CATRIS";
  names[1] = std::string(run_id);
  std::vector<std::int32_t> mfp(2 * 20000, 0);
  int ierr = 0;
  PUTKAR(unit, key, names, mfp, 4, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(unit);
}

// Array n of the system file in `path`, as words.
std::vector<std::int32_t> system_file_array(const std::string& path, int n) {
  UnitCapture print(kPatchPrint);
  WorkArray wa(2'000'000);
  auto iwa = wa.words();
  const int unit = INSPAR(26);
  unit_close(unit);
  EXPECT_EQ(unit_open(unit, path, direct(kOpenReadOnly)), 0);
  int ierr = 0;
  DMSRST(iwa, static_cast<int>(wa.size()), unit, INSPAR(3), kPatchPrint, 1, ierr);
  DMSFET(iwa, n, 0, 0, 0, 0, 1, ierr);
  const auto a = int_array(iwa, n);
  std::vector<std::int32_t> words(a.begin(), a.end());
  unit_close(unit);
  EXPECT_EQ(ierr, 0);
  return words;
}

// The bundled example with a flex joint (component 3) at the start of its
// second segment, as kavrin writes it into job.db of `d`.
void flex_joint_database(const TempDir& d) {
  std::string text = bundled_example("catenary_riser.inp");
  text = replace(text, "  2      0      0      60     320.0\n",
                 "  2      3      0      60     320.0\n");
  text = replace(text, "' A storm environment",
                 "NEW COMPONENT FLEX\n3\n1 2 0.5 0.5 0.5\n\nIRX 1\nIRYZ 1\n2\n3\n"
                 "' A storm environment");
  std::ofstream(d.path("flex.inp"), std::ios::binary) << text;
  ASSERT_EQ(run_program(d, TENDRA_KAVRIN_EXE, {"flex.inp", "flex.prt", "job.db"},
                        "flex_terminal.txt"),
            0);
}

TEST(GenerationRuns, FlexJointWithLumpedMassTurnsToConsistentMass) {
  const LostegRun run(data_check("CATRIS", "STORM", "0 0 1.0 0"), {}, flex_joint_database);
  ASSERT_EQ(run.exit_code(), kComplete) << run.print_file();
  const std::vector<std::string> lines = run.print_lines();
  EXPECT_TRUE(contains_block(
      lines,
      {"", "       *** WARNING ***", "       Use of flex-joints require consistent formulation",
       "       Specification: LCONS = 0 (Lumped formulation)",
       "       Consistent formulation chosen, Execution continues!"}));
  const std::vector<std::int32_t> keypar = system_file_array(run.path("job_sys.db"), 15);
  ASSERT_GE(keypar.size(), 46u);
  EXPECT_EQ(keypar[9], 1) << "flex joints";
  EXPECT_EQ(keypar[45], 1) << "LCONS";
  // The joint is element 51 between segment 1 (elements 1 to 50) and
  // segment 2 (52 to 111); its pair names the elements on either side.
  EXPECT_EQ(system_file_array(run.path("job_sys.db"), 70), (std::vector<std::int32_t>{50, 52}));
}

TEST(GenerationRuns, RestartRegeneratesTheCurrentAndStoresTheSystemAgain) {
  // The basis run: a data-check run with the example's current profile 1.
  const LostegRun basis(data_check("CATRIS", "STORM", "0 1"));
  ASSERT_EQ(basis.exit_code(), kComplete) << basis.print_file();
  const std::vector<std::int32_t> keypar = system_file_array(basis.path("job_sys.db"), 15);
  ASSERT_GE(keypar.size(), 40u);
  EXPECT_EQ(keypar[35], 1) << "ICURIN";
  EXPECT_EQ(keypar[15], 3) << "current levels";

  const std::string input =
      job({kHead, "2 CATRIS 1\nSTAT01\nRUN IDENTIFICATION\nSTAT02\n",
           "ENVIRONMENT REFERENCE IDENTIFIER\nSTORM\nCATFEM ANALYSIS PARAMETERS\n-1000.0\n",
           "LOAD GROUP DATA\n10 20 0.0078125\nVOLU\nLOAD GROUP DATA\n5\nDISP\nEND\n"});
  const LostegRun restart(input, {}, [&](const TempDir& d) {
    // The dump of the basis run: its system file holds the whole model.
    for (const char* leaf : {"job_sys.db", "job_dump.db"}) {
      std::filesystem::copy_file(basis.path("job_sys.db"), d.path(leaf),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    write_static_results(d, "STAT01");
  });
  const std::vector<std::string> lines = restart.print_lines();
  // Input and generation passed (the static analysis is not part of this
  // test).
  EXPECT_NE(restart.exit_code(), kInputFailed) << restart.print_file();
  EXPECT_NE(restart.exit_code(), kGenerationStopped) << restart.print_file();
  EXPECT_TRUE(has_line(lines, "   RESTART FROM LOAD STEP .............:      1"));
  for (const std::string& l : lines) EXPECT_EQ(l.find("- GENDAT -"), std::string::npos) << l;
  EXPECT_TRUE(has_line(lines, "       Current profile no    1")) << restart.print_file();
  // The regenerated current is on the system file again: levels of the
  // example's profile and the copy kept for the variations.
  const std::vector<std::int32_t> lev = system_file_array(restart.path("job_sys.db"), 53);
  ASSERT_GE(lev.size(), 3u);
  const float* z = reinterpret_cast<const float*>(lev.data());
  EXPECT_EQ(z[0], 0.0F);
  EXPECT_EQ(z[1], -100.0F);
  EXPECT_EQ(z[2], -300.0F);
  const std::vector<std::int32_t> kept = system_file_array(restart.path("job_sys.db"), 77);
  const std::vector<std::int32_t> vel = system_file_array(restart.path("job_sys.db"), 55);
  ASSERT_FALSE(kept.empty());
  EXPECT_TRUE(std::equal(vel.begin(), vel.end(), kept.begin()));
}

}  // namespace
}  // namespace tendra::test::generation_runs_test
