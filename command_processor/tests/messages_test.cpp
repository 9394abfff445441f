// INCERR's numbered messages and IIFEHR's explanations, as whole lines.
#include "command_processor/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::test::messages_test {
namespace {

using cmdproc::IIFEHR;
using cmdproc::INCERR;
using Lines = std::vector<std::string>;
// The unit given both to UnitCapture and to the routine under test; the two must agree for the
// capture to see the lines.
constexpr int kOut = 71;

// Carries the exit code from the stop function to the catch block of a test.
struct StopSeen {
  int code;
};

// Leaves INCERR by an exception in place of ending the process, so that a test can go on to check
// the exit code and the lines written before the stop.
void throw_stop(int code) {
  throw StopSeen{code};
}

// Units and stop functions are state shared by the whole process, so they are reset both before
// and after each test.
class VokaMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    cmdproc::clear_stop_functions();
    // Registered after the clearing, which would otherwise remove it again. It is then the only
    // stop function, and no other can act before it throws.
    cmdproc::register_stop_function(throw_stop);
  }
  void TearDown() override {
    // Keeps throw_stop from outlasting the test and turning a later fatal stop into an exception.
    cmdproc::clear_stop_functions();
    units_reset();
  }
};

// One call of INCERR with the lines it must write. The fields up to t2 stand in the order of
// INCERR's arguments, and those that a message does not use are 0 or empty.
struct MessageCase {
  // Passed as a negative number and printed without its sign: -148 gives "ERROR 148".
  int number;
  // Selects the header: 0 is a message, 1 a warning, 2 an error and 3 a fatal error, which also
  // stops the run. Any other value is illegal, as the last case shows with 4: one line reports it,
  // with no header or message text.
  int severity;
  int a, b;
  float c, d;
  const char* t1;
  const char* t2;
  Lines lines;
};

TEST_F(VokaMessages, IncerrWritesHeaderAndTextOfEachForm) {
  // Several cases fix the limits of the output fields. In message 10 the file name is cut after 35
  // characters; in 128 and 143 the trailing blanks of a text are dropped before the closing quote.
  // In 133 the number 123 does not fit its two places and prints as "**", as in Fortran. The
  // unknown number -999 still gets the header of its severity, followed by a line that reports the
  // illegal number.
  const std::vector<MessageCase> cases = {
      {-148,
       2,
       0,
       0,
       0,
       0,
       "",
       "",
       {" ** VOKA ERROR 148 ** ", " NO CURRENT COMMAND MACRO DEFINITION"}},
      {-10,
       2,
       -1,
       0,
       0,
       0,
       "a/very/long/directory/name/of/the/file.voka   ",
       "",
       {" ** VOKA ERROR  10 ** ",
        " ERROR IN OPENING FILE : \"a/very/long/directory/name/of/the/f\", IOSTAT =        -1"}},
      {-13,
       0,
       5,
       0,
       0,
       0,
       "",
       "",
       {" - VOKA MESSAGE  13 -  ", " END OF FILE ENCOUNTERED, UNIT =  5"}},
      {-121,
       1,
       257,
       256,
       0,
       0,
       "",
       "",
       {" * VOKA WARNING 121 *  ", " TOO MANY COMMANDS IN COMMAND SET :257  MAX IS :256"}},
      {-127,
       1,
       2,
       16,
       0,
       0,
       "",
       "",
       {" * VOKA WARNING 127 *  ", " TOO LONG COMMAND PART, NUMBER :  2  MAX LENGTH IS : 16"}},
      {-128,
       2,
       0,
       0,
       0,
       0,
       "PLOTX   ",
       "",
       {" ** VOKA ERROR 128 ** ", " NO SUCH COMMAND : \"PLOTX\"",
        " ARE YOU USING THE CORRECT VERSION OF THE COMMAND FILE?"}},
      {-135,
       2,
       3,
       0,
       1.0F,
       -2.5e-3F,
       "",
       "",
       {" ** VOKA ERROR 135 ** ",
        " PARAMETER NUMBER  3 IS OUT OF RANGE. LEGAL RANGE IS:   1.00E+00/ -2.50E-03"}},
      {-137,
       0,
       0,
       0,
       0,
       0,
       "",
       "",
       {" - VOKA MESSAGE 137 -  ",
        " EDITING CHARACTERS MUST BE OF \"SPECIAL\" TYPE, LETTERS AND DIGITS NOT ALLOWED"}},
      {-140,
       2,
       17,
       0,
       0,
       0,
       "",
       "",
       {" ** VOKA ERROR 140 ** ",
        " ERROR WHEN READING COMMANDS FROM COMMAND FILE, RECORD NO.:  17"}},
      {-143,
       2,
       0,
       0,
       0,
       0,
       "mac.dat",
       "MYMAC  ",
       {" ** VOKA ERROR 143 ** ", " MACRO \"MYMAC\" NOT FOUND ON MACRO FILE \"mac.dat\""}},
      {-146,
       1,
       0,
       0,
       0,
       0,
       "",
       "",
       {" * VOKA WARNING 146 *  ",
        " PROMPT TEXTS AND ERROR MESSAGES LOST \"OUTPUT-FILE\" <TERMINAL> WILL RESET", ""}},
      {-151,
       1,
       0,
       0,
       0,
       0,
       "!",
       "",
       {" * VOKA WARNING 151 *  ",
        " THE \"DELETE COMMAND\" CHARACTER \"!\" TERMINATES THE REPEAT SEQUENCE"}},
      {-81,
       2,
       240,
       0,
       0,
       0,
       "",
       "",
       {" ** VOKA ERROR  81 ** ", " ACTION LINE TOO LONG, MAXIMUM 240 CHARACTERS"}},
      {-133,
       2,
       123,
       0,
       0,
       0,
       "",
       "",
       {" ** VOKA ERROR 133 ** ", " PARAMETER NUMBER ** HAS NO DEFAULT VALUE"}},
      {-999,
       1,
       0,
       0,
       0,
       0,
       "",
       "",
       {" * VOKA WARNING 999 *  ", " *** ERROR FROM INCERR *** ILLEGAL ERROR NUMBER = -999"}},
      {-148, 4, 0, 0, 0, 0, "", "", {" *** ERROR FROM INCERR *** ILLEGAL SEVERITY CODE =    4"}},
  };
  for (const MessageCase& m : cases) {
    // A new capture for each case, so that lines() holds the output of one call only.
    UnitCapture out(kOut);
    INCERR(m.number, m.severity, m.a, m.b, m.c, m.d, m.t1, m.t2, kOut);
    // Compares the number of lines too, so the empty last line of message 146 has to be there.
    EXPECT_EQ(out.lines(), m.lines) << "message " << m.number;
  }
}

TEST_F(VokaMessages, FatalMessageStopsTheRunWithExitCodeThree) {
  UnitCapture out(kOut);
  // Stays 0 if INCERR returns without stopping, and the comparison with kExitFatal then fails.
  int code = 0;
  try {
    INCERR(-123, 3, 901, 900, 0, 0, "", "", kOut);
  } catch (const StopSeen& s) {
    code = s.code;
  }
  EXPECT_EQ(code, cmdproc::kExitFatal);
  // The exception has already left INCERR, so these lines show that the message is written before
  // the stop functions run.
  EXPECT_EQ(out.lines(), (Lines{" *** FATAL VOKA ERROR 123 ***",
                                " TOO MANY COMMAND PARTS IN COMMAND SET :901  MAX IS :900"}));

  // Reset, because the code kept from the first call would let the second check pass without a
  // stop.
  code = 0;
  try {
    // Unit 0 means that no message is written, so only the exit code can be checked.
    INCERR(-121, 3, 0, 0, 0, 0, "", "", 0);
  } catch (const StopSeen& s) {
    code = s.code;
  }
  EXPECT_EQ(code, cmdproc::kExitFatal) << "a fatal message stops also without a unit";
}

// Outside the fixture, so throw_stop is not registered here; the clearing also removes whatever
// else may be, and INCERR has to end the process itself.
TEST(VokaMessagesDeath, FatalMessageWithoutStopFunctionsExitsThree) {
  cmdproc::clear_stop_functions();
  // The call runs in a child process, which leaves the test program alive. The literal 3 pins the
  // value the shell sees, where the tests above compare with the constant. The empty pattern
  // accepts any error output.
  EXPECT_EXIT(INCERR(-138, 3, 1, 0, 0, 0, "", "", 6), ::testing::ExitedWithCode(3), "");
}

// One call of IIFEHR with the lines it must write; empty `lines` means that it stays silent. The
// unit is not a field: it goes between status and a in the call.
struct ExplainCase {
  const char* name;
  int status;
  int a;
  // A vector because the calls pass different numbers of values: one for a parameter number, five
  // for a command vector, ten for the list of units.
  std::vector<int> b;
  const char* text;
  Lines lines;
};

// Each explanation is compared whole, with its empty lines. A status has meaning only together
// with the routine's name: 0 is silent for GETCOM but a warning for IGINDV, where 3 is silent.
TEST_F(VokaMessages, IifehrExplainsStatusesOfTheInterfaceRoutines) {
  const std::string bad = "*** ERROR RETURN FROM VOKA ROUTINE -";
  // The name is matched without its surrounding blanks, so "  EXTPC  " is accepted, but case
  // counts: "extpc" is reported as illegal even with status 0. The values reach the text directly:
  // in the GETCS case the 12 appears both as the command number and as ICOM(1), and the other four
  // follow as ICOM(2:5).
  const std::vector<ExplainCase> cases = {
      {"GETCOM", 0, 0, {0}, "", {}},
      {"GETCOM",
       -3,
       0,
       {0},
       "",
       {"", " *** ERROR RETURN FROM VOKA ROUTINE -GETCOM-, IERR =  -3 ***", ""}},
      {"  EXTPC  ",
       -2,
       10,
       {4},
       "",
       {"", " *** ERROR RETURN FROM VOKA ROUTINE -EXTPC-, IERR =  -2 ***", "",
        "     PARAMETER NUMBER  4 IS NOT CHARACTER"}},
      {"EXTPC",
       1,
       8,
       {2},
       "",
       {"", "  ** WARNING FROM VOKA ROUTINE -EXTPC-, IERR =   1 **", "",
        "     CARR* 8 IS TOO SMALL TO HOLD THE MAXIMUM LENGTH OF PARAMETER NUMBER  2"}},
      {"EXTPI",
       -3,
       3,
       {1},
       "",
       {"", " *** ERROR RETURN FROM VOKA ROUTINE -EXTPI-, IERR =  -3 ***", "",
        "     IARR(1: 3) IS TOO SMALL"}},
      {"EXTPIH",
       -2,
       3,
       {5},
       "",
       {"", " *** ERROR RETURN FROM VOKA ROUTINE -EXTPIH-, IERR =  -2 ***", "",
        "     PARAMETER NUMBER  5 IS NOT HOLLERITH"}},
      {"EXTPR",
       -1,
       3,
       {5},
       "",
       {"", " *** ERROR RETURN FROM VOKA ROUTINE -EXTPR-, IERR =  -1 ***", "",
        "     INPUT PARAMETER(S) IN ERROR"}},
      {"VOKA",
       -1,
       10,
       {5, 6, 1, 6, 20, 21, 0, 0, 0, 0},
       "",
       {"", " *** ERROR RETURN FROM VOKA ROUTINE -VOKA-, IERR =  -1 ***", "",
        "     ONE OR MORE LOGICAL FILE UNIT SPECIFICATIONS ARE BAD",
        "     LUN(1:10) =   5   6   1   6  20  21   0   0   0   0"}},
      {"VOKA",
       -2,
       0,
       {0},
       "zindel.voka",
       {"", " *** ERROR RETURN FROM VOKA ROUTINE -VOKA-, IERR =  -2 ***", "",
        "     ERROR WHEN OPENING THE COMMAND FILE \"zindel.voka\""}},
      {"SETHCH",
       -1,
       0,
       {0},
       "",
       {"", " *** ERROR RETURN FROM VOKA ROUTINE -SETHCH-, IERR =  -1 ***", "",
        "     THE NEW PROMPT STRING IS TOO LONG, MAXIMUM LENGTH IS 16 CHARACTERS"}},
      {"IGINDV", 3, 0, {0}, "", {}},
      {"IGINDV",
       0,
       7,
       {2},
       "",
       {"", "  ** WARNING FROM VOKA ROUTINE -IGINDV-, IERR =   0 **", "",
        "     COMMAND NUMBER  :    7", "     PARAMETER NUMBER:    2",
        "     SPECIFIED PARAMETER VALUE NOT FOUND"}},
      {"GETCS",
       -4,
       5,
       {12, 1, 2, 0, 0},
       "",
       {"", " *** ERROR RETURN FROM VOKA ROUTINE -GETCS-, IERR =  -4 ***", "",
        "     COMMAND NUMBER:    12", "     INCONSISTENCY IN THE COMMAND VECTOR",
        "     ICOM(1)   =   12    DO NOT CORRESPOND TO", "     ICOM(2:5) =    1    2    0    0"}},
      {"extpc",
       0,
       0,
       {0},
       "",
       {"", " *** ERROR RETURN FROM VOKA ERROR HANDLING ROUTINE -IIFEHR- ***", "",
        "     ILLEGAL ROUTINE NAME: \"extpc\""}},
  };
  for (const ExplainCase& e : cases) {
    // Begins empty for each case, so a silent call leaves no lines and equals the empty list
    // expected for it.
    UnitCapture out(kOut);
    IIFEHR(e.name, e.status, kOut, e.a, e.b, e.text);
    EXPECT_EQ(out.lines(), e.lines) << e.name << " " << e.status;
  }
}

}  // namespace
}  // namespace tendra::test::messages_test
