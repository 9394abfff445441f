// The coupled run's current from the body system's selected condition, and
// the fit of the time parameters to the pregenerated body time series.
#include "bodies/coupled/current_time_setup.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/coupling_file_writer.h"
#include "database/numbered_arrays.h"
#include "environment/current/current_evaluation.h"
#include "environment/current/current_model.h"

namespace tendra::test::current_time_setup_test {
namespace {

using Lines = std::vector<std::string>;
// Unit passed to the routines as their print unit and to UnitCapture, so the messages a test
// compares are those of its own calls.
constexpr int kPrint = 73;

// The inputs of one fit: control words 66 and 90, the regular condition and
// the series arrays.
struct Fit {
  // Arrays are indexed from 0 while the words are counted from 1, so word 66 is ctl[65] and word
  // 90 is ctl[89].
  std::vector<std::int32_t> ctl = std::vector<std::int32_t>(250, 0);
  std::vector<std::int32_t> irewav = {0, 0, 0, 0, 1, 1};
  std::vector<float> rrewav = {2.0F, 10.0F, 0.0F, 0.3F};
  std::vector<std::int32_t> a650 = std::vector<std::int32_t>(25, 0);
  std::vector<std::int32_t> a657 = std::vector<std::int32_t>(20, 0);
  std::vector<float> a658 = std::vector<float>(10, 0.0F);
  int start = 0, nper = 0, nstper = 0, nstep = 0;
  float dtwf = 0, tsim = 0, dt = 0;
  Lines printed;
  // Starts at a value no test expects, so a run that leaves the error code unset cannot pass for a
  // success or a refusal.
  int ierr = 99;

  // The defaults pass the regular wave selection checks: one condition defined, the first
  // selected, one wave in it. The series has 4096 steps of 0.5, a length of 2048, and each test
  // then changes just the values it is about.
  Fit() {
    ctl[65] = 1;
    ctl[89] = 1;
    a650[15] = 4096;
    a658[0] = 0.5F;
  }
  // The capture opens before the call and its lines are copied out before it closes. Results are
  // written back into the members, so the inputs nper, nstper, tsim, dt and start hold the fitted
  // values afterwards.
  void run(int ianal) {
    UnitCapture out(kPrint);
    MOD_QAVPAR(ianal, start, nper, nstper, dtwf, tsim, dt, nstep, ctl, irewav, rrewav, a650, a657,
               a658, kPrint, ierr);
    printed = out.lines();
  }
};

const Lines kReport2001 = {"", "   *** ERROR RETURN FROM ROUTINE - MOD_QAVPAR - ***",
                           "   *** AT OR NEAR LABEL 2001, IERR =   -1   ***", ""};

TEST(TimeStepFit, RegularWaveMovesToTheSeriesResolution) {
  Fit f;
  f.nper = 500;
  f.nstper = 100;
  f.run(2);
  ASSERT_EQ(f.ierr, 0);
  EXPECT_TRUE(f.printed.empty());
  // k = 204, omega' = 205 dw, P = 20, F = 5; N/P - 1 = 203 periods at most.
  EXPECT_EQ(f.nstper, 100);
  // The 500 periods asked for do not fit in the series, so the count is cut to 203, and the 100
  // steps per period then give 203 * 100 = 20300 steps.
  EXPECT_EQ(f.nper, 203);
  EXPECT_EQ(f.nstep, 20300);
  EXPECT_EQ(f.dtwf, 0.5F);
  EXPECT_EQ(f.a657[0], 1);
  // 203 periods of 20 series steps plus one closing step make 4061. Starting from step 1, the last
  // step equals the count, and 4061 * 0.5 gives the 2030.5 expected below.
  EXPECT_EQ(f.a657[1], 4061);
  EXPECT_EQ(f.a657[2], 4061);
  EXPECT_EQ(f.a657[13], 5);
  EXPECT_FLOAT_EQ(f.a658[2], 2030.5F);
}

TEST(TimeStepFit, RegularWaveSelectionIsChecked) {
  struct Case {
    int nrew, irew, nwave, label;
    Lines message;
  };
  // Every row departs from the accepted setting 1, 1, 1 in one value, so the label reported
  // identifies the check that stopped the fit.
  const Case cases[] = {
      {0, 1, 1, 1103,
       {"", "       No regular wave conditions are defined by QAVO", "",
        "       QAVO   : NREW   =    0"}},
      {1, 0, 1, 1104,
       {"", "       No regular wave condition is selected", "", "       QAVO   : IREW   =    0"}},
      {1, 1, 2, 1105,
       {"", "       The number of regular waves in selected condition:", "",
        "       QAVO                         : NWAVE  =    2",
        "       Integrated analysis requires : NWAVE  =   1"}},
  };
  for (const Case& k : cases) {
    Fit f;
    f.ctl[65] = k.nrew;
    f.ctl[89] = k.irew;
    f.irewav[4] = k.nwave;
    f.run(2);
    EXPECT_EQ(f.ierr, -1);
    Lines want = k.message;
    want.insert(want.end(), {"", "   *** ERROR RETURN FROM ROUTINE - MOD_QAVPAR - ***",
                             "   *** AT OR NEAR LABEL " + std::to_string(k.label) +
                                 ", IERR =   -1   ***",
                             ""});
    EXPECT_EQ(f.printed, want);
    EXPECT_EQ(f.dtwf, 0.5F) << "set in every case";
    // The refusal leaves the time step factor at its initial zero.
    EXPECT_EQ(f.a657[13], 0);
  }
}

TEST(TimeStepFit, IrregularTimeStepFactor) {
  const Lines inconsistent_126 = {"       Inconsistent time step values",
                                  "         Time step in pre-stochastic analysis (DTHF) = 0.5000",
                                  "         Simulation time step (DT)                   = 0.1260",
                                  "         Gives time step factor                      = 3.9683"};
  const Lines modified_126 = {"       Modified time step values:",
                              "         Time step in pre-stochastic analysis (DTHF) = 0.5000",
                              "         Simulation time step (DT)                   = 0.1250",
                              "         Time step factor                            =   4"};
  struct Case {
    float dt;
    int ierr;
    float dt_after;
    Lines printed;
  };
  // An adjusted step prints the inconsistent values first and the modified ones directly after
  // them, with no error report.
  Lines both = inconsistent_126;
  both.insert(both.end(), modified_126.begin(), modified_126.end());
  // Here the error report comes before the explanation, the reverse of the order in
  // ZeroSizesAndStepsAreRefusedFirst.
  Lines refused = kReport2001;
  refused.insert(refused.end(), {"       Inconsistent time step values",
                                 "         Time step in pre-stochastic analysis (DTHF) = 0.5000",
                                 "         Simulation time step (DT)                   = 0.1200",
                                 "         Gives time step factor                      = 4.1667",
                                 "       SHOULD BE AN INTEGER", "", ""});
  // A positive dt gives the factor 0.5 / dt, while a negative one gives the factor itself as -dt.
  // A factor near an integer is rounded and dt recomputed: 0.5 / 0.126 = 3.9683 becomes 4 and dt
  // 0.125, and -4.05 also becomes 4. 0.5 / 0.12 = 4.1667 is too far off, so it is refused and dt
  // stays as given.
  const Case cases[] = {
      {0.1F, 0, 0.1F, {}},
      {0.126F, 0, 0.125F, both},
      {0.12F, -1, 0.12F, refused},
      {-4.0F, 0, 0.125F, {}},
      {-4.05F, 0, 0.125F,
       {"       Inconsistent time step values",
        "         Time step in pre-stochastic analysis (DTHF) = 0.5000",
        "         Simulation time step (DT)                   =-4.0500",
        "         Gives time step factor                      = 4.0500",
        "       Modified time step values:",
        "         Time step in pre-stochastic analysis (DTHF) = 0.5000",
        "         Simulation time step (DT)                   = 0.1250",
        "         Time step factor                            =   4"}},
  };
  for (const Case& k : cases) {
    Fit f;
    f.dt = k.dt;
    // The simulation must span at least one pregenerated step of 0.5, or the run would be refused
    // for its length before the factor could be compared.
    f.tsim = 100.0F;
    f.run(3);
    EXPECT_EQ(f.ierr, k.ierr) << k.dt;
    EXPECT_FLOAT_EQ(f.dt, k.dt_after) << k.dt;
    EXPECT_EQ(f.printed, k.printed) << k.dt;
  }
}

TEST(TimeStepFit, IrregularStartStepAndSimulationLength) {
  Fit f;
  f.start = 1000;
  f.tsim = 100.03F;
  f.dt = 0.125F;
  f.run(3);
  ASSERT_EQ(f.ierr, 0);
  EXPECT_EQ(f.start, 21);
  // 100.03 / 0.5 is cut to 200 whole series steps, each split into 4 simulation steps: 800 steps,
  // and tsim comes back as 200 * 0.5 = 100.
  EXPECT_EQ(f.nstep, 800);
  EXPECT_FLOAT_EQ(f.tsim, 100.0F);
  // Last series step used: 200 steps counted from step 21 end at 21 + 200 - 1 = 220.
  EXPECT_EQ(f.a657[1], 220);
  EXPECT_EQ(f.a657[2], 200);
  EXPECT_EQ(f.a657[13], 4);
  EXPECT_FLOAT_EQ(f.a658[2], 100.0F);
}

// Values that the fit divides by, or that leave no step, are refused before
// any division, naming the value.
TEST(TimeStepFit, ZeroSizesAndStepsAreRefusedFirst) {
  struct Case {
    int ianal;
    int n;
    float dthf, dt, period, tsim;
    std::string line;
  };
  // Some rows are nonzero on input and fail only once derived: 0.5 / 6 rounds to a factor of 0, a
  // length of 0.2 holds no step of 0.5, and with a series length of 2048 a period of 1e6 gives k =
  // 0. A period of 1e-12 gives k near 2e15, past the range of a 32-bit integer.
  const Case cases[] = {
      {3, 4096, 0.5F, 0.0F, 10.0F, 100.0F, "       Simulation time step must not be zero: DT ="},
      {3, 4096, 0.0F, 0.1F, 10.0F, 100.0F,
       "       Pre-generated time step must be positive: DTHF ="},
      {3, 4096, 0.5F, 6.0F, 10.0F, 100.0F, "       Time step factor must not be zero: F ="},
      {3, 4096, 0.5F, 0.1F, 10.0F, 0.2F, "       No body time step in the simulation: m ="},
      {2, 0, 0.5F, 0.1F, 10.0F, 0.0F, "       Number of pre-generated steps must be positive: N ="},
      {2, 4096, -0.5F, 0.1F, 10.0F, 0.0F,
       "       Pre-generated time step must be positive: DTHF ="},
      {2, 4096, 0.5F, 0.1F, 0.0F, 0.0F, "       Regular wave period must be positive: T ="},
      {2, 4096, 0.5F, 0.1F, 1.0E6F, 0.0F,
       "       Regular wave frequency below the series resolution: k ="},
      {2, 4096, 0.5F, 0.1F, 1.0E-12F, 0.0F, "       Regular wave frequency beyond the series: k ="},
  };
  for (const Case& k : cases) {
    Fit f;
    f.a650[15] = k.n;
    f.a658[0] = k.dthf;
    f.dt = k.dt;
    f.rrewav[1] = k.period;
    f.tsim = k.tsim;
    f.nstper = 100;
    f.nper = 10;
    f.run(k.ianal);
    EXPECT_EQ(f.ierr, -1) << k.line;
    // One blank line, the message and the four report lines. The assertion ends the test on
    // another count, which keeps the indexing below within range.
    ASSERT_EQ(f.printed.size(), 6u) << k.line;
    // Compares the text up to the equals sign, leaving the printed number unchecked.
    EXPECT_EQ(f.printed[1].substr(0, k.line.size()), k.line);
    EXPECT_EQ(Lines(f.printed.begin() + 2, f.printed.end()), kReport2001) << k.line;
    EXPECT_EQ(f.a657[13], 0) << k.line;
  }
}

class CoupledCurrent : public ::testing::Test {
 protected:
  // INICM leaves its current model outside the fixture, where CUREVA finds it without being handed
  // one, so it is reset here to keep one test's current out of the next.
  ~CoupledCurrent() override {
    current_model_reset();
    units_reset();
  }
  // Must precede run(), which finds the control words through the pointers CORADA stores in
  // ipdms_.
  void build(const CouplingFixture& c) {
    iwa_ = coupling_database(c, false);
    ipdms_.assign(900, 0);
    int ierr = 0;
    CORADA(iwa_, ipdms_, 899, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  int run(int icusta) {
    int ierr = 99;
    // The stored pointer counts words from 1, hence the -1 to reach the 250 control words.
    const std::span<const std::int32_t> ctl(iwa_.data() + ipdms_[10] - 1, 250);
    const f1view<const float> rwa(reinterpret_cast<const float*>(iwa_.data()),
                                  static_cast<std::ptrdiff_t>(iwa_.size()));
    INICM(iwa_, rwa, ipdms_, ctl, icusta, kPrint, ierr);
    return ierr;
  }
  // Reads the model set by the last run(), so call it after a run that returned 0. The -9 starting
  // values would show up in a comparison if CUREVA left a component unset.
  static std::array<float, 2> at(float z) {
    float u = -9, v = -9, w = -9;
    int iret = 0;
    CUREVA(0.0F, 0.0F, z, 0.0F, u, v, w, iret);
    EXPECT_EQ(iret, 0);
    return {u, v};
  }
  TempDir dir_{"coupled_current"};
  std::vector<std::int32_t> iwa_;
  std::vector<std::int32_t> ipdms_;
};

TEST_F(CoupledCurrent, ProfileConditionGivesItsProfileAtItsLevels) {
  build(CouplingFixture{});
  UnitCapture print(kPrint);
  ASSERT_EQ(run(1), 0);
  EXPECT_FALSE(print.lines().empty()) << "the model is printed";
  const std::array<float, 2> want[] = {{1.0F, 0.2F}, {0.8F, 0.1F}, {0.2F, 0.0F}};
  const float levels[] = {0.0F, -50.0F, -350.0F};
  for (int i = 0; i < 3; ++i) {
    const std::array<float, 2> got = at(levels[i]);
    EXPECT_NEAR(got[0], want[i][0], 1e-6) << levels[i];
    EXPECT_NEAR(got[1], want[i][1], 1e-6) << levels[i];
  }
}

TEST_F(CoupledCurrent, FileConditionGivesTheFilesCurrent) {
  CouplingFixture c;
  c.current_file = dir_.path("uniform.cur");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before INICM reads it.
  std::ofstream(c.current_file) << "STATIONARY UNIFORM CURRENT\n0.5 -0.25\nEND\n";
  build(c);
  UnitCapture print(kPrint);
  ASSERT_EQ(run(2), 0);
  // A uniform current has no depth dependence, so the surface and a deep point must give the same
  // velocity.
  for (const float z : {0.0F, -120.0F}) {
    const std::array<float, 2> got = at(z);
    EXPECT_FLOAT_EQ(got[0], 0.5F);
    EXPECT_FLOAT_EQ(got[1], -0.25F);
  }
}

TEST_F(CoupledCurrent, MissingFileAndUndefinedConditionAreReported) {
  CouplingFixture c;
  c.current_file = dir_.path("absent.cur");
  build(c);
  UnitCapture print(kPrint);
  EXPECT_LT(run(2), 0);
  Lines p = print.lines();
  // Guards the fixed indexes below, as the heading is looked for in the fifth line.
  ASSERT_GE(p.size(), 5u);
  EXPECT_EQ(p[0], "");
  EXPECT_EQ(p[4], " *** ERROR RETURN FROM ROUTINE - INICM");
  EXPECT_EQ(run(3), -1);
  p = print.lines();
  // Counted from the end because lines from the first refusal may still stand before this report.
  EXPECT_EQ(p[p.size() - 3], " *** ERROR RETURN FROM ROUTINE - INICM");
}

}  // namespace
}  // namespace tendra::test::current_time_setup_test
