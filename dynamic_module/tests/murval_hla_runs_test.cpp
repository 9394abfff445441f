// MURVAL analysis runs with the group HLA COMMSPEC: without the library path
// the set-up stops the input, a regular-wave analysis refuses the group, and
// a run that joins the stand-in library's federation stops at the first
// import, which the time-domain driver does not yet feed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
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

TEST(MurvalHlaRuns, WithoutTheLibraryPathTheSetUpStopsTheInput) {
  const MurvalRun run(with_group("irregular"));
  EXPECT_NE(run.exit_code(), 0);
  for (const char* line : {" Initializing HLA communication...", " Getting QUENBAR_PATH...",
                           " Warning: QUENBAR_PATH is not set...", " ... exiting",
                           "   *** ERROR RETURN FROM ROUTINE - INIHLA - ***"}) {
    EXPECT_TRUE(run.printed(line)) << line << "\n" << run.text("job.prt");
  }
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

TEST(MurvalHlaRuns, JoinedRunStopsAtTheFirstImport) {
  const std::string scenario = (std::filesystem::temp_directory_path() /
                                ("tendra_murval_scenario_" + std::to_string(::getpid()) + ".txt"))
                                   .string();
  std::ofstream(scenario) << "object \"simManager\" \"ZUV.SimManager\"\n"
                             "value \"simManager\" \"stopRequested\" 0.0 0\n"
                             "object \"ship\" \"ZUV.Body\"\n"
                             "value \"ship\" \"position\" 0.0 0 0 0 0 0 0\n"
                             "value \"ship\" \"velocity\" 0.0 0 0 0 0 0 0\n"
                             "value \"ship\" \"acceleration\" 0.0 0 0 0 0 0 0\n";
  const MurvalRun run(with_group("irregular"),
                      {std::string("QUENBAR_PATH=") + TENDRA_QUENBAR_JAR, kJvmAsanOptions,
                       "TENDRA_HLA_SCENARIO=" + scenario});
  std::filesystem::remove(scenario);
  EXPECT_NE(run.exit_code(), 0);
  for (const char* line : {" Initializing HLA communication... completed",
                           " HLA body object ship corresponds to TENDRA vessel FPSO  ",
                           " HLAGET not available yet: the time-domain driver keeps no vessel "
                           "motion series to import into"}) {
    EXPECT_TRUE(run.printed(line)) << line << "\n" << run.text("job.prt");
  }
}

}  // namespace
}  // namespace tendra::test::murval_hla_runs_test
