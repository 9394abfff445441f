// The set-ups' checks before the bridge starts: the units of the run, the
// library path, the visualisation export's time step and recording name.
#include "coupling/hla_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "coupling/hla_state.h"
#include "coupling/tests/jvm/line_system_work_array.h"
#include "database/array_views.h"
#include "database/dms_messages.h"

namespace tendra::test::hla_setup_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 68;

// The HLA state and the saved units outlive a single test, so the fixture clears both.
// QUENBAR_PATH is unset as well: a set-up whose earlier checks pass then ends at the missing
// library path with status -1, whatever the shell that runs the tests has set.
class HlaSetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    hla_state_reset();
    ::unsetenv("QUENBAR_PATH");
  }
  void TearDown() override {
    hla_state_reset();
    // SetUp does not clear the saved units, so without this call the names of one test would still
    // be in force in the next.
    savuni_reset();
  }
  void units(std::vector<std::string> names) {
    int ierr = 0;
    SAVUNI(names, 0, kPrint, ierr);
  }
  // Returns the status instead of expecting 0, because with no library path even a run with good
  // units ends in -1. The 0.1 passed here is the step the static module is later expected to keep.
  int inivis(jvm::LineSystemWorkArray& wa, int ianal, int module) {
    const std::vector<std::string> ids = {"RISER1"};
    const std::vector<std::string> floaters;
    const std::vector<std::int32_t> flags = {1, 0, 0};
    int ierr = 0;
    INIVIS(wa.words(), ids, floaters, ianal, module, 0.1, flags, 1, kPrint, ierr);
    return ierr;
  }
};

const Lines kUnitsFailure = {" *** ERROR in TENDRA units ***",
                             "     The TENDRA units given on the _kavrin.inp file",
                             "     are not compatible with HLA",
                             "     Unit name for time   (UT) must be S or SEC",
                             "     Unit name for length (UL) must be M or METER",
                             "     Unit name for force  (UF) must be N, KN, MN,",
                             "     NEWTON, KNEWTON or MNEWTON",
                             "",
                             "   *** ERROR RETURN FROM ROUTINE - INIVIS - ***",
                             "   *** AT OR NEAR LABEL 1000, IERR =   -7   ***",
                             ""};

TEST_F(HlaSetUp, UnitsAreCheckedUpperCasedWithTheForceFactor) {
  struct Case {
    // In the order time, length, mass, force. Mass gets no verdict, so the force name at index 3
    // goes with the verdict at index 2.
    std::vector<std::string> names;
    std::vector<std::string> verdicts;  // time, length, force
    double factor;
    bool ok;
  };
  const std::vector<Case> cases = {
      {{"S", "M", "KG", "N"}, {"OK", "OK", "OK"}, 1.0, true},
      {{"sec", "meter", "Te", "kn"}, {"OK", "OK", "OK"}, 1000.0, true},
      // Seven letters arrive as six.
      {{"S", "M", "TE", "KNEWTO"}, {"OK", "OK", "OK"}, 1000.0, true},
      {{"S", "M", "TE", "MNEWTO"}, {"OK", "OK", "OK"}, 1000000.0, true},
      // A wrong mass name alone does not fail.
      {{"S", "M", "??", "N"}, {"OK", "OK", "OK"}, 1.0, true},
      {{"MS", "M", "TE", "N"}, {"Unit not recognized", "OK", "OK"}, 1.0, false},
      {{"MIN", "FT", "TE", "LBF"},
       {"Unit not recognized", "Unit not recognized", "Unit not recognized"},
       1.0,
       false},
  };
  for (const Case& c : cases) {
    // Clears the factor of the case before; otherwise the 1000000 of MNEWTO could pass for the
    // result of a later case.
    hla_state_reset();
    units(c.names);
    jvm::LineSystemWorkArray wa(kPrint);
    UnitCapture out(kPrint);
    const int ierr = inivis(wa, 3, 2);
    const Lines lines = out.lines();
    SCOPED_TRACE(c.names[0] + " " + c.names[3]);
    // Names must have six letters at most: the subtraction is unsigned, so a seventh would wrap it
    // to a huge count. "kn" gains four blanks.
    const auto padded = [](std::string s) { return s.append(6 - s.size(), ' '); };
    // Stops the test here if the report is short, since the reads below and begin() + 5 would run
    // past the end.
    ASSERT_GE(lines.size(), 5U);
    // The name is printed as it was given, "sec" and not "SEC"; upper case matters only for the
    // comparison.
    EXPECT_EQ(lines[0],
              " Unit name for time   (UT) = " + padded(c.names[0]) + " - " + c.verdicts[0]);
    EXPECT_EQ(lines[1],
              " Unit name for length (UL) = " + padded(c.names[1]) + " - " + c.verdicts[1]);
    EXPECT_EQ(lines[2], " Unit name for mass   (UM) = " + padded(c.names[2]));
    EXPECT_EQ(lines[3],
              " Unit name for force  (UF) = " + padded(c.names[3]) + " - " + c.verdicts[2]);
    EXPECT_DOUBLE_EQ(hla_state().FFACT, c.factor);
    if (c.ok) {
      // Then the missing library path: its line alone, no report.
      EXPECT_EQ(ierr, -1);
      EXPECT_EQ(Lines(lines.begin() + 5, lines.end()),
                (Lines{"     ERROR: QUENBAR_PATH ENVIRONMENT VARIABLE NOT SET"}));
    } else {
      EXPECT_EQ(ierr, -7);
      EXPECT_EQ(Lines(lines.begin() + 5, lines.end()), kUnitsFailure);
    }
  }
}

TEST_F(HlaSetUp, ExportStepRoundsTheRequestedIntervalToWholeSteps) {
  struct Case {
    int ianal;
    float v;
    // The interval over dt is rounded, halves upwards, with one step as the least: 1.25 / 0.5 =
    // 2.5 gives 3 steps, 1.5; 0.2 / 0.5 = 0.4 still gives one, 0.5. In the irregular case an
    // interval of 0 gives dts, not the wave step. 0.25F / 0.1F is 2.5 only in float; in double it
    // falls just short.
    double step;
  };
  // Regular: T 5.0 over N 10 steps, dt 0.5. Irregular: dts 0.5 with the
  // wave step 0.1, dt 0.1.
  const std::vector<Case> cases = {
      {2, 0.0F, 0.5},
      {2, 0.2F, 0.5},
      {2, 1.25F, 1.5},
      {3, 0.0F, 0.5},
      {3, 0.25F, static_cast<double>(3.0F * 0.1F)},
      {3, 0.01F, static_cast<double>(0.1F)},
      {1, 0.5F, 0.0},
  };
  units({"S", "M", "TE", "N"});
  for (const Case& c : cases) {
    hla_state_reset();
    jvm::LineSystemWorkArray wa(kPrint);
    const ArrayViews v(wa.words());
    v.ints(133)[1] = 10;
    // Starts count from 1, so value k of a group starting at s is at index s + k - 2: 10 + 7 - 2 =
    // 15 for T, 20 + 2 - 2 = 20 for the wave step, 30 + 3 - 2 = 31 for the interval.
    v.ints(104)[6] = 10;  // group 7 from real 10: its value 7, T
    v.reals(102)[15] = 5.0F;
    v.reals(102)[0] = 0.5F;  // group 12, dts
    v.ints(104)[8] = 20;     // group 9: its value 2, the wave step
    v.reals(102)[20] = 0.1F;
    v.ints(104)[31] = 30;  // group 32: its value 3, the interval
    v.reals(102)[31] = c.v;
    UnitCapture out(kPrint);
    // The status is ignored: the call still fails for want of the library path, but the step has
    // been stored by then.
    inivis(wa, c.ianal, 2);
    EXPECT_NEAR(hla_state().DTEXP, c.step, 1e-7) << c.ianal << " " << c.v;
  }
  // The static module takes its step as given.
  hla_state_reset();
  jvm::LineSystemWorkArray wa(kPrint);
  UnitCapture out(kPrint);
  inivis(wa, 3, 0);
  // Exact on purpose: a step that had passed through float would differ from the double 0.1.
  EXPECT_EQ(hla_state().DTEXP, 0.1);
}

TEST_F(HlaSetUp, RecordingIsNamedAfterThePrintFile) {
  struct Case {
    const char* print;
    int module;
    const char* recording;
  };
  // The folder stays, the extension goes, and so does the file name from its last "_" on: run_a_b
  // gives run_a. A "_" in first place is kept, as cutting there would leave no name. Outer blanks
  // are dropped, and module 0 gives "static" where 2 gives "dynamic".
  const std::vector<Case> cases = {
      {"/j/case_x.res", 2, "/j/case_dynamic_vis.ldat"},
      {"/j/run_a_b.res", 2, "/j/run_a_dynamic_vis.ldat"},
      {"plain.res", 2, "plain_dynamic_vis.ldat"},
      {"_x.res", 2, "_x_dynamic_vis.ldat"},
      // A folder's "_" does not count.
      {"/tmp/run_7/job.prt", 2, "/tmp/run_7/job_dynamic_vis.ldat"},
      {"  cat_sta.prt  ", 0, "cat_static_vis.ldat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visualisation_recording_name(c.print, c.module), c.recording) << c.print;
  }
}

// No units are saved here, yet the expected output has no units report. Unlike INIVIS, which
// prints one line for a missing path, INIHLA is expected to give the full error return.
TEST_F(HlaSetUp, CoSimulationWithoutLibraryPathStopsBeforeTheBridge) {
  jvm::LineSystemWorkArray wa(kPrint);
  UnitCapture out(kPrint);
  const std::vector<std::string> ids(20, std::string(6, ' '));
  const std::vector<std::int32_t> flags = {1, 0, 0};
  int ierr = 0;
  INIHLA(wa.words(), ids, flags, 1, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{" Initializing HLA communication...", " Getting QUENBAR_PATH...",
                                " Warning: QUENBAR_PATH is not set...", " ... exiting", "",
                                " *** ERROR - HLA COMMUNICATION SPECIFICATION needs the HLA "
                                "library: set QUENBAR_PATH to its jar file",
                                "", "   *** ERROR RETURN FROM ROUTINE - INIHLA - ***",
                                "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***", ""}));
}

}  // namespace
}  // namespace tendra::test::hla_setup_test
