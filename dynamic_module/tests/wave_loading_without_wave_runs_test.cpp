// Whole runs of murval on the catenary riser example: a regular analysis
// with a prescribed vessel motion and no wave that is given a REGULAR WAVE
// LOADING group with Airy waves has no wave frequency to load the riser
// with. The refusal says so in the print file and on the terminal; without
// the group the same run goes through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::wave_loading_without_wave_runs_test {
namespace {

// One period of 20 steps of the prescribed surge (1 m, 10 s), no wave.
std::string motion_without_wave(bool wave_loading) {
  std::string input =
      "MURVAL CONTROL INFORMATION 3.6\n"
      "Catenary riser example\n"
      "Prescribed vessel surge without a wave\n"
      "Analysis\n"
      "  ANAL    REGU   CATRIS  STORM  STAT01  NOIRR   REG001\n"
      "REGULAR WAVE ANALYSIS\n"
      "' nper  nstppr  irwcn (no wave)  imotd (motion given)\n"
      "  1     20      0                2\n";
  if (wave_loading) {
    input +=
        "REGULAR WAVE LOADING\n"
        "' iwtyp (Airy)  isurf  iuppos\n"
        "  1             1      2\n";
  }
  input +=
      "REGULAR VESSEL MOTION\n"
      "  1.0 0.0 0.0 0.0 0.0 0.0 10.0\n"
      "  0.0 0.0 0.0 0.0 0.0 0.0\n"
      "REGWAV PRINT OPTIONS\n"
      "  0  0  0\n"
      "TIME DOMAIN PROCEDURE\n"
      "  2  1  0  0  0  0\n"
      "  4.0  0.5  1.0  0.0  0.001\n"
      "  1  1  5  0.01  10.0  0  0  0  0\n"
      "NONLINEAR INTEGRATION PROCEDURE\n"
      "  1  1  10  1.0E-6  1  2  0\n"
      "END\n";
  return input;
}

TEST(WaveLoadingWithoutWave, TheRefusalNamesTheGroupAndTheMissingWave) {
  const std::vector<std::string> message = {
      "   *** ERROR IN INNTIM ***", "   REGULAR WAVE LOADING ASKS FOR AIRY WAVE LOADS, BUT THE RUN",
      "   HAS NO WAVE: WAVE CASE IRWCN = 0 IN REGULAR WAVE ANALYSIS",
      "   GIVE A WAVE CASE, OR LEAVE OUT THE REGULAR WAVE LOADING GROUP"};
  const MurvalRun refused(motion_without_wave(true));
  EXPECT_NE(refused.exit_code(), 0);
  // The message stands in the print file just before the set-up's entry of
  // the error stack.
  const int at = refused.print_position(message[0]);
  ASSERT_GE(at, 0);
  const std::vector<std::string> lines = refused.print_lines();
  for (std::size_t k = 1; k < message.size(); ++k) {
    EXPECT_EQ(lines[static_cast<std::size_t>(at) + k], message[k]);
  }
  const int report = refused.print_position("   *** ERROR RETURN FROM ROUTINE - INNTIM - ***");
  EXPECT_GT(report, at);
  EXPECT_LE(report, at + 6);
  // The terminal shows the message and the print file.
  const std::string terminal = refused.text("terminal.txt");
  for (std::size_t k = 1; k < message.size(); ++k) {
    EXPECT_NE(terminal.find(message[k].substr(3)), std::string::npos) << terminal;
  }
  EXPECT_NE(terminal.find("*** SEE THE PRINT FILE " + refused.path("job.prt")), std::string::npos)
      << terminal;

  const MurvalRun moved(motion_without_wave(false));
  EXPECT_EQ(moved.exit_code(), 0) << moved.text("terminal.txt");
  EXPECT_EQ(moved.print_position(message[0]), -1);
}

}  // namespace
}  // namespace tendra::test::wave_loading_without_wave_runs_test
