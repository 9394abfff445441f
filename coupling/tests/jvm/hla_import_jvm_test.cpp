// The per-step import against the stand-in library: an imported body moved
// linearly or quadratically by another federate gives the interpolation
// coefficients of its motion per exchange interval, the delayed methods lag
// one interval, file mode reads the motion file, and a stop request ends
// the import.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "coupling/hla_exchange.h"
#include "coupling/hla_object_model.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "coupling/tests/jvm/jvm_test_support.h"

namespace tendra::test::hla_import_jvm_test {
namespace {

constexpr int kUnit = 65;

bool has(const UnitCapture& out, const std::string& line) {
  const std::vector<std::string> lines = out.lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
constexpr int kNt = 20, kNhla = 4, kIoff = 1;
constexpr double kDt = 0.25;

// One vessel's series and coefficients with the import's arguments.
struct Series {
  std::array<std::vector<float>, 6> x;
  std::vector<float> coeff = std::vector<float>(15 * (kNt + 8), -7.0F);
  std::vector<double> refpos = std::vector<double>(18, 0.0);
  Series() {
    for (auto& s : x) s.assign(kNt + 8, -7.0F);
  }
  float value(int dof, int slot) const {
    return x[static_cast<std::size_t>(dof - 1)][static_cast<std::size_t>(slot - 1)];
  }
  float channel(int c, int slot) const {
    return coeff[static_cast<std::size_t>((c - 1) * (kNt + 8) + slot - 1)];
  }
  void import(int istep, int& ierr) {
    std::vector<std::int32_t> iseg;
    std::vector<double> rseg;
    HLAGET(refpos, 0, 0, kNt, istep * kDt, istep, kNhla, kIoff, kDt, x[0], x[1], x[2], x[3], x[4],
           x[5], coeff, iseg, rseg, kUnit, ierr);
  }
};

class HlaImportJvm : public ::testing::Test {
 protected:
  void SetUp() override {
    TENDRA_REQUIRE_JVM();
    hla_state_reset();
    int ierr = 99;
    INIT_HLA_AMBASSADOR(jvm::kQuenbarJar, false, ierr);
    ASSERT_EQ(ierr, 0);
    hooks = jvm::AmbassadorHooks();
    JOIN_FEDERATION("localhost", 1, "cosim", "tendra", kDt, ierr);
    ASSERT_EQ(ierr, 0);
    HLA_STATE& s = hla_state();
    GET_CLASS_HANDLE(kSimManagerClass, s.ICSIM, ierr);
    GET_CLASS_HANDLE(kBodyClass, s.ICBODY, ierr);
    GET_CLASS_ATTR_HANDLE(s.ICSIM, "stopRequested", s.IASTOP, ierr);
    for (std::size_t k = 0; k < 5; ++k)
      GET_CLASS_ATTR_HANDLE(s.ICBODY, kBodyAttributes[k].name, s.IABODY[k], ierr);
    ASSERT_EQ(ierr, 0);
    s.IOBSIM = hooks.discover("simManager", s.ICSIM);
    ASSERT_EQ(hooks.receive_integers(s.IOBSIM, s.IASTOP, {0}, 0.0), 0);
    s.NIMPB = 1;
    s.IMPVES = std::vector<std::int32_t>{1};
    s.IMPNAM = std::vector<std::string>{"ship"};
    s.IOBIMB = {hooks.discover("ship", s.ICBODY)};
    ASSERT_GT(s.IOBIMB[0], 0);
  }
  void TearDown() override { hla_state_reset(); }

  // The other federate's body: position p, velocity v, acceleration a in
  // every translation, the rotation `angles`.
  void move(double p, double v, double a, std::vector<double> angles = {0.0, 0.0, 0.0}) {
    const HLA_STATE& s = hla_state();
    const auto all = [](double x) { return std::vector<double>{x, x, x, 0.0, 0.0, 0.0}; };
    std::vector<double> position = all(p);
    std::copy(angles.begin(), angles.end(), position.begin() + 3);
    ASSERT_EQ(hooks.receive_doubles(s.IOBIMB[0], s.IABODY[0], position, 0.0), 0);
    ASSERT_EQ(hooks.receive_doubles(s.IOBIMB[0], s.IABODY[1], all(v), 0.0), 0);
    ASSERT_EQ(hooks.receive_doubles(s.IOBIMB[0], s.IABODY[2], all(a), 0.0), 0);
  }

  jvm::AmbassadorHooks hooks;
};

// The imports of interval k (1, 2, ...) are at step 1 + (k - 1) NHLA, slot k - 1.
int step_of(int k) {
  return 1 + (k - 1) * kNhla;
}

TEST_F(HlaImportJvm, MethodsFollowTheMotionPerInterval) {
  UnitCapture out(kUnit);
  // Linear motion: 0.3 per interval; the slope of method 1 is that change.
  {
    hla_state().IVMINT = 1;
    Series s;
    for (int k = 1; k <= 5; ++k) {
      move(0.3 * k, 0.0, 0.0);
      int ierr = 9;
      s.import(step_of(k), ierr);
      ASSERT_EQ(ierr, 0);
      const int at = (step_of(k) / kNhla) + kIoff;
      for (int d = 1; d <= 3; ++d) {
        EXPECT_FLOAT_EQ(s.value(d, at + 5), static_cast<float>(0.3 * k));
        EXPECT_NEAR(s.channel(2 * d + 1, at + 4), 0.3, 1e-6) << k;
        EXPECT_NEAR(s.channel(2 * d + 1, at + 5), 0.3, 1e-6) << k;
        EXPECT_EQ(s.channel(2 * d + 2, at + 4), 0.0F);
      }
    }
  }
  // Quadratic motion k^2: method 2's second derivative is its change of
  // slope per interval, 2, from the third exchange on.
  {
    hla_state().IVMINT = 2;
    Series s;
    for (int k = 1; k <= 5; ++k) {
      move(1.0 * k * k, 0.0, 0.0);
      int ierr = 9;
      s.import(step_of(k), ierr);
      ASSERT_EQ(ierr, 0);
      const int at = step_of(k) / kNhla + kIoff;
      if (k >= 3) {
        EXPECT_NEAR(s.channel(4, at + 4), 2.0, 1e-5) << k;
        EXPECT_NEAR(s.channel(4, at + 5), 2.0, 1e-5) << k;
        // The start slope is the central difference over the last two intervals.
        EXPECT_NEAR(s.channel(3, at + 4), 0.5 * (k * k - (k - 2) * (k - 2)), 1e-5) << k;
      }
    }
  }
  // Methods 3 and 4 interpolate the interval before: the received value goes
  // to slot s + 6 and slot s + 5 keeps the previous one.
  for (const int method : {3, 4}) {
    hla_state().IVMINT = method;
    Series s;
    for (int k = 1; k <= 4; ++k) {
      move(0.5 * k, 0.5 / (kNhla * kDt), 0.0);
      int ierr = 9;
      s.import(step_of(k), ierr);
      ASSERT_EQ(ierr, 0);
      const int at = step_of(k) / kNhla + kIoff;
      // The estimate p + v DT N equals the next value for this motion.
      const double stored = method == 3 ? 0.5 * k : 0.5 * (k + 1);
      EXPECT_NEAR(s.value(1, at + 6), stored, 1e-6) << method << " " << k;
      if (k >= 2) {
        EXPECT_NEAR(s.value(1, at + 5), method == 3 ? 0.5 * (k - 1) : 0.5 * k, 1e-6);
      }
    }
  }
  EXPECT_TRUE(has(out, " Initializing the 4 previous steps of the motion time series..."));
}

TEST_F(HlaImportJvm, RelativeToTheReferenceAndFromTheMotionFile) {
  UnitCapture out(kUnit);
  HLA_STATE& st = hla_state();
  st.IVMINT = 1;
  // The first exchange's new sample: slot 1 / NHLA + IOFF + 5.
  constexpr int kFirst = kIoff + 5;
  Series s;
  s.refpos = {1.0, 2.0, 3.0, 0.0, 0.0, 0.2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  move(5.0, 0.0, 0.0, {0.0, 0.0, 0.5});
  int ierr = 9;
  s.import(1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(s.value(1, kFirst), 4.0F);
  EXPECT_FLOAT_EQ(s.value(2, kFirst), 3.0F);
  EXPECT_FLOAT_EQ(s.value(3, kFirst), 2.0F);
  // The yaw relative to the reference's.
  EXPECT_NEAR(s.value(6, kFirst), 0.3, 1e-6);
  EXPECT_NEAR(s.value(4, kFirst), 0.0, 1e-7);

  // File mode: three records per exchange replace the received values.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("tendra_motion_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream f(file);
    f << "0.0 1 1 1 0 0 0\n0.0 0 0 0 0 0 0\n0.0 0 0 0 0 0 0\n";
  }
  UnitOpen how;
  ASSERT_EQ(unit_open(57, file.string(), how), 0);
  st.IVMINT = -2;
  Series f;
  f.import(1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(f.value(1, kFirst), 1.0F);
  EXPECT_FLOAT_EQ(f.value(4, kFirst), 0.0F);
  // The file is at its end: the next import fails naming unit 57.
  f.import(1 + kNhla, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(has(out, "   *** ERROR RETURN FROM ROUTINE - HLAGET - ***"));
  EXPECT_TRUE(has(out,
                  "       Vessel motion file on unit 57: record 1 of imported body   1 "
                  "missing or unreadable"));
  unit_close(57);
  std::filesystem::remove(file);
}

TEST_F(HlaImportJvm, StopRequestEndsTheImportBeforeAnyBody) {
  UnitCapture out(kUnit);
  const HLA_STATE& st = hla_state();
  ASSERT_EQ(hooks.receive_integers(st.IOBSIM, st.IASTOP, {1}, 0.0), 0);
  Series s;
  int ierr = 9;
  s.import(9, ierr);
  EXPECT_EQ(ierr, -99);
  EXPECT_TRUE(has(out, "       HLA stop request detected at time          2.250"));
  EXPECT_TRUE(has(out, "       Returning with error flag set to    -99"));
  EXPECT_EQ(s.value(1, 7), -7.0F);
}

// The slots of an exchange past the series' end are not written: the
// import fails naming the slot, and the series stays as it was.
TEST_F(HlaImportJvm, AnExchangePastTheSeriesEndIsRefused) {
  UnitCapture out(kUnit);
  hla_state().IVMINT = 1;
  Series s;
  move(1.0, 0.0, 0.0);
  int ierr = 9;
  // Step 85 has s = 85 / 4 + 1 = 22, and s + 6 is the last slot, 28.
  s.import(1 + (kNt + 2 - kIoff) * kNhla, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(s.value(1, kNt + 7), 1.0F);
  s.import(1 + (kNt + 3 - kIoff) * kNhla, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(has(out, "   *** ERROR RETURN FROM ROUTINE - HLAGET - ***"));
  EXPECT_TRUE(has(out,
                  "       Slot      29 of vessel   1 lies outside the motion series of      28"
                  " slots"));
  EXPECT_FLOAT_EQ(s.value(1, kNt + 8), -7.0F);
}

}  // namespace
}  // namespace tendra::test::hla_import_jvm_test
