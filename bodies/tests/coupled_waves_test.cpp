// The line model's waves made to agree with the body model's: environment
// constants, the regular wave on the grid of the pregenerated series, and
// the checks of the irregular sea's sampling, series length and array
// numbers.
#include "bodies/coupled/coupled_waves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/coupling_file_writer.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/release_compact.h"

namespace tendra::test::coupled_waves_test {
namespace {

using Lines = std::vector<std::string>;
// Print unit handed to the routines under test. run() captures it, so a report can be compared
// line by line.
constexpr int kPrint = 76;
// Highest array number of the module's work array. The name dictionary covers kTop - 3 = 397
// numbers, the last one TooFewFreeArrayNumbersAreReported expects to be available.
constexpr int kTop = 400;

// A module work array with the dynamic input's stores (group g of both
// starting at element 10 (g - 1) + 1) and the arrays that QAVWAV fills, and
// the body database of the coupling files.
class CoupledWaves : public ::testing::Test {
 protected:
  CoupledWaves() { module(); }

  // A fresh module work array.
  void module() {
    // Tests with several cases call module() again on the same storage, so results of the previous
    // case must be wiped first.
    std::fill(iwa_.begin(), iwa_.end(), 0);
    int ierr = 0;
    DMSOPN(iwa_, static_cast<int>(iwa_.size()), kTop, 0, kPrint, ierr);
    // Named arrays as the dynamic module numbers them, the name arrays on
    // the three highest numbers.
    std::vector<std::string> dict(kTop - 3, "      ");
    dict[115] = "IPIRR ";
    dict[116] = "DWASP ";
    dict[117] = "WWASP ";
    dict[124] = "FOUCOM";
    arbook_reset();
    ARINIT(iwa_, dict, 6, kTop - 3, 0, kPrint, ierr);
    // Pairs of array number and element count. Arrays 101 and 102 need 200 elements for 20 groups
    // of ten, the layout that group() and group_real() index.
    for (const auto& [n, count] : {std::pair<int, int>{60, 10}, {101, 200}, {102, 200},
                                   {103, 20}, {104, 20}, {115, 10}, {133, 20}, {134, 10},
                                   {135, 40}, {140, 1}, {141, 1}}) {
      int iadr = 0;
      DEFAL1(iwa_, n, count, 1, iadr, n, ierr);
    }
    for (int g = 1; g <= 20; ++g) {
      // Starts are one-based: group 5 begins at element 41.
      ints(103)[static_cast<std::size_t>(g - 1)] = 10 * (g - 1) + 1;
      ints(104)[static_cast<std::size_t>(g - 1)] = 10 * (g - 1) + 1;
    }
    reals(60)[5] = 1.2F;
    // Selects the regular wave by default. The irregular tests overwrite it with 3 and the
    // environment test with 1.
    group(1, 2) = 2;
    // The second value is the 100 integration steps per wave period from which the regular-wave
    // test derives 100 / 20 = 5.
    ints(133)[0] = 500;
    ints(133)[1] = 100;
    arbook_reset();
  }
  // The array bookkeeping lives outside the fixture, so it is reset here to keep one test's names
  // from reaching the next.
  ~CoupledWaves() override { arbook_reset(); }

  // DMSADR yields a one-based address, hence at - 1. The span is a view into iwa_, so writing
  // through it changes what QAVWAV reads.
  std::span<std::int32_t> ints(int n) {
    int at = 0, ierr = 0;
    DMSADR(iwa_, n, at, 1, ierr);
    return std::span<std::int32_t>(iwa_).subspan(static_cast<std::size_t>(at - 1),
                                                 static_cast<std::size_t>(DMSINF(iwa_, n, 1)));
  }
  // Reinterprets the same 32-bit words as floats; integers and reals share the one work array.
  std::span<float> reals(int n) {
    const std::span<std::int32_t> w = ints(n);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  // Both g and k count from one: group(9, 2) is element 82, at index 81.
  std::int32_t& group(int g, int k) { return ints(101)[static_cast<std::size_t>(10 * (g - 1) + k - 1)]; }
  float& group_real(int g, int k) {
    return reals(102)[static_cast<std::size_t>(10 * (g - 1) + k - 1)];
  }
  // Takes the start from the address table that CORADA filled, so bodies() has to be called first.
  std::span<std::int32_t> body(int n) {
    const int first = ipdms_[static_cast<std::size_t>(n - 1)];
    return std::span<std::int32_t>(body_).subspan(static_cast<std::size_t>(first - 1),
                                                  static_cast<std::size_t>(DMSINF(body_, n, 1)));
  }

  // Replaces the whole body database, so spans obtained earlier from body() must not be used
  // afterwards. Changes to the fixture data count only if made before this call.
  void bodies(const CouplingFixture& c) {
    body_ = coupling_database(c, true);
    ipdms_.assign(900, 0);
    int ierr = 0;
    DMSZRO(body_, 890);
    CORADA(body_, ipdms_, 899, kPrint, ierr);
  }
  int run() {
    UnitCapture out(kPrint);
    // Starts at a value no test expects, so a status that QAVWAV fails to set cannot pass for
    // success.
    int ierr = 99;
    const f1view<float> rwa(reinterpret_cast<float*>(iwa_.data()),
                            static_cast<std::ptrdiff_t>(iwa_.size()));
    // The three views overlay the same storage. A double covers two words, so this one has half as
    // many elements.
    const f1view<double> dwa(reinterpret_cast<double*>(iwa_.data()),
                             static_cast<std::ptrdiff_t>(iwa_.size() / 2));
    const f1view<float> rwork(reinterpret_cast<float*>(body_.data()),
                              static_cast<std::ptrdiff_t>(body_.size()));
    // 150 is the first number of the environment block; arrays 140 and 141 receive the array
    // numbers that the irregular-sea test reads back.
    QAVWAV(iwa_, rwa, dwa, 150, 140, 141, body_, rwork, ipdms_, kPrint, ierr);
    printed_ = out.lines();
    return ierr;
  }
  // Matches a complete line, blanks included, so column positions in the print are checked too.
  bool printed(const std::string& line) const {
    return std::find(printed_.begin(), printed_.end(), line) != printed_.end();
  }
  // The status is right-justified in five columns, so -1 becomes three blanks and "-1". It must
  // not be longer than five characters.
  static Lines report(int label, int status) {
    const std::string s = std::to_string(status);
    return {"", "   *** ERROR RETURN FROM ROUTINE - QAVWAV - ***",
            "   *** AT OR NEAR LABEL " + std::to_string(label) + ", IERR =" +
                std::string(5 - s.size(), ' ') + s + "   ***",
            ""};
  }

  std::vector<std::int32_t> iwa_ = std::vector<std::int32_t>(300000, 0);
  std::vector<std::int32_t> body_, ipdms_;
  Lines printed_;
};

TEST_F(CoupledWaves, EnvironmentConstantsComeFromTheBodyModel) {
  bodies(CouplingFixture{});
  group(1, 2) = 1;
  // A nonzero mark, there only so that the final check can see QAVWAV clear it.
  body(657)[14] = 9;
  ASSERT_EQ(run(), 0);
  const std::span<float> env = reals(130);
  EXPECT_EQ(env[0], 350.0F);
  EXPECT_EQ(env[1], 1.226F);
  EXPECT_EQ(env[2], 1025.0F);
  EXPECT_EQ(env[3], 1.88E-6F);
  EXPECT_EQ(env[4], 1.2F);
  EXPECT_EQ(env[5], 3.1415927F);
  EXPECT_EQ(env[6], 1.0F);
  EXPECT_EQ(body(657)[14], 0);
}

TEST_F(CoupledWaves, NegativeComputationParameterIsRefused) {
  bodies(CouplingFixture{});
  group(1, 1) = -1;
  EXPECT_EQ(run(), -1);
  Lines want = {"Illegal computation parameter: IRUNCO =    -1",
                "Data generation for HUXLAN not allowed for QAVO/TENDRA integrated analysis"};
  const Lines r = report(1101, -1);
  want.insert(want.end(), r.begin(), r.end());
  // Compares the whole print, so any additional line would fail the test as well.
  EXPECT_EQ(printed_, want);
}

TEST_F(CoupledWaves, RegularWaveMovesOntoTheSeriesGrid) {
  bodies(CouplingFixture{});
  group(1, 3) = 2;
  group(5, 4) = 2;
  // Distinct values, so that the checks on array 133 below can tell the two entries apart.
  group(6, 2) = 7;
  group(6, 3) = 8;
  ASSERT_EQ(run(), 0);
  // omega / d omega = 204.8 goes up to 205: T' = 2048 / 205; 20 series
  // steps per period, 100 / 20 = 5 integration steps per series step.
  const float tp = 6.2831855F / (205.0F * (6.2831855F / 2048.0F));
  // The literal guards the expected value itself; the next check repeats it at float precision
  // from the formula.
  EXPECT_NEAR(reals(134)[0], 9.990244F, 2e-5);
  EXPECT_FLOAT_EQ(reals(134)[0], tp);
  EXPECT_EQ(reals(134)[2], 2.0F);
  EXPECT_EQ(reals(134)[3], 0.3F);
  EXPECT_EQ(ints(133)[3], 1);
  EXPECT_EQ(ints(133)[6], 7);
  EXPECT_EQ(ints(133)[7], 8);
  EXPECT_EQ(ints(133)[10], 5);
  EXPECT_FLOAT_EQ(reals(130)[8], tp);
  EXPECT_FLOAT_EQ(reals(135)[0], tp);
  // The moved period must stand at the start of both halves of the 40-element array 135.
  EXPECT_FLOAT_EQ(reals(135)[20], tp);
  EXPECT_TRUE(printed("and time step used in dynamic integration:        5"));
  EXPECT_TRUE(printed("Period ..........:       9.9902"));
  // The direction is stored in radians: 0.3 x 57.29578 = 17.1887 degrees.
  EXPECT_TRUE(printed("Direction (deg)..:      17.1887"));
}

TEST_F(CoupledWaves, RegularWaveBelowHalfAStepKeepsTheLowerMultiple) {
  CouplingFixture c;
  bodies(c);
  // 2048 / 10.02 = 204.39.
  reinterpret_cast<float&>(body(66)[1]) = 10.02F;
  ASSERT_EQ(run(), 0);
  EXPECT_FLOAT_EQ(reals(134)[1], 204.0F * (6.2831855F / 2048.0F));
}

TEST_F(CoupledWaves, RegularWaveChecks) {
  struct Case {
    int method, iwtyp;
    float phase_deg;
    int status;
    std::string line;
  };
  const Case cases[] = {
      {2, 1, 0.0F, -6, "Selected method is: FFT/cosine"},
      {0, 1, 0.0F, -6, "Selected method is: No waves"},
      {1, 2, 0.0F, -8, "Stoke 5th order wave theory has been specified      , IWTYP = 2"},
      {1, 1, 0.6F, -11, "QAVO spesified phase is : PHASE =     0.6000 deg"},
      {1, 1, 0.4F, 0, ""},
  };
  for (const Case& k : cases) {
    module();
    CouplingFixture c;
    c.wave_method = k.method;
    c.regular_phase = k.phase_deg / 57.29578F;
    bodies(c);
    group(6, 1) = k.iwtyp;
    // Every refusal returns -1; the specific status, such as -6 or -11, shows only in the printed
    // report. The phases 0.6 and 0.4 degrees lie on either side of the accepted limit.
    EXPECT_EQ(run(), k.status == 0 ? 0 : -1) << k.line;
    if (k.status == 0) continue;
    EXPECT_TRUE(printed(k.line)) << k.line;
    const Lines r = report(1106, k.status);
    // Only the last four lines are compared, because the explanatory lines before them differ from
    // case to case.
    EXPECT_EQ(Lines(printed_.end() - 4, printed_.end()), r) << k.line;
  }
}

TEST_F(CoupledWaves, NoSelectedIrregularConditionIsReportedWithItsStatus) {
  CouplingFixture c;
  c.selected_irregular = 0;
  bodies(c);
  group(1, 2) = 3;
  EXPECT_EQ(run(), -1);
  Lines want = {"No irregular wave condition is selected", "QAVO   : IIRW   =    0"};
  const Lines r = report(1107, -7);
  want.insert(want.end(), r.begin(), r.end());
  EXPECT_EQ(printed_, want);
}

TEST_F(CoupledWaves, IrregularSamplingFollowsTheWaveMethod) {
  for (const int method : {0, 3}) {
    module();
    CouplingFixture c;
    c.wave_method = method;
    bodies(c);
    group(1, 2) = 3;
    // Indicators 1, 2 and 3 in one group: with method 0 the first two are cleared and only the 3
    // survives.
    group(9, 2) = 1;
    group(9, 3) = 2;
    group(9, 4) = 3;
    group_real(9, 2) = 0.1F;
    group_real(12, 1) = 0.5F;
    const int ierr = run();
    if (method == 0) {
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(group(9, 2), 0);
      EXPECT_EQ(group(9, 3), 0) << "an irregular-motion indicator below 3 goes";
      EXPECT_EQ(group(9, 4), 3) << "a file indicator stays";
    } else {
      // Here the return value is the reported status itself, unlike the regular-wave refusals,
      // which return -1.
      EXPECT_EQ(ierr, -4);
      Lines want = {"Inconsistent time series sampling QAVO / TENDRA"};
      const Lines r = report(3102, -4);
      want.insert(want.end(), r.begin(), r.end());
      EXPECT_EQ(printed_, want);
    }
    arbook_reset();
  }
}

TEST_F(CoupledWaves, IrregularSeriesLengthAndArrayNumbers) {
  // The pregenerated series has 4096 steps, so these two values test both sides of the length
  // limit.
  for (const int last : {4096, 4097}) {
    module();
    CouplingFixture c;
    c.last_body_step = last;
    bodies(c);
    group(1, 2) = 3;
    group(9, 5) = 1000;
    group(9, 6) = 21;
    group_real(9, 2) = 0.1F;
    group_real(12, 1) = 0.5F;
    const int ierr = run();
    if (last == 4096) {
      ASSERT_EQ(ierr, 0) << "a series as long as the last body step" << testing::PrintToString(printed_);
      // No array from the environment block's first (150) up is in use:
      // the block's first counts as the highest, and the sea starts at 154.
      EXPECT_EQ(ints(140)[0], 154);
      EXPECT_EQ(ints(141)[0], 157);
      EXPECT_EQ(DMSINF(iwa_, 154, 1), 3);
      EXPECT_EQ(DMSINF(iwa_, 157, 1), 10);
      EXPECT_EQ(group(9, 1), 1);
      EXPECT_EQ(group(12, 1), 2);
      EXPECT_EQ(group(12, 2), 12);  // the series' 4096 steps: 2^12
      EXPECT_EQ(DMSINF(body_, 784, 3), 0) << "scratch arrays released";
    } else {
      // The caller gets -2 while the report carries -12; both are checked.
      EXPECT_EQ(ierr, -2);
      EXPECT_EQ(printed_[0], "Number steps in pre-stochastic time series is :    4096");
      EXPECT_EQ(printed_[1], "The number has to be increased to minimum     :    4097");
      EXPECT_EQ(printed_[7], "Maximum number of time steps in the analysis  :   20380");
      const Lines r = report(3102, -12);
      EXPECT_EQ(Lines(printed_.end() - 4, printed_.end()), r);
    }
    arbook_reset();
  }
}

TEST_F(CoupledWaves, TooFewFreeArrayNumbersAreReported) {
  bodies(CouplingFixture{});
  group(1, 2) = 3;
  group_real(9, 2) = 0.1F;
  group_real(12, 1) = 0.5F;
  int iadr = 0, ierr = 0;
  // Occupies number 388. The sea starts four above the highest number in use, as 150 led to 154,
  // so it would start at 392. The name arrays hold the top three numbers, which leaves only 392 to
  // 397.
  DEFAL1(iwa_, kTop - 12, 1, 1, iadr, 1, ierr);
  EXPECT_EQ(run(), -3);
  EXPECT_EQ(printed_[0], "Not enough available array numbers");
  EXPECT_EQ(printed_[1], "First available array no :    392");
  EXPECT_EQ(printed_[2], "Last  available array no :    397");
}

}  // namespace
}  // namespace tendra::test::coupled_waves_test
