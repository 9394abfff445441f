// The environment of a run coupled with vessel bodies: the record handed to
// the body models and the current tables, without current and with the
// body system's current profile.
#include "static_module/coupled_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/coupling_file_writer.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/riser_generation.h"
#include "static_module/system_arrays.h"

namespace tendra::test::coupled_environment_test {
namespace {

constexpr int kUnit = 88;

struct CoupledEnvironment {
  CoupledEnvironment() : wa(50'000) {
    int ierr = 0;
    DMSOPN(wa.words(), static_cast<int>(wa.size()), 400, 0, 0, ierr);
    EXPECT_EQ(ierr, 0);
    envint.assign(92, 0);
  }
  int run(int indicator) {
    envint[91] = indicator;
    int ierr = 0;
    QAVENV(wa.words(), {}, {}, {}, envint, envrea, flag, nlev, icur, iptr, record, kUnit, ierr);
    return ierr;
  }
  WorkArray wa;
  std::vector<std::int32_t> envint;
  // Water depth, air density, water density, viscosity.
  std::vector<float> envrea = {300.0F, 1.3E-3F, 1.025F, 1.188E-6F};
  std::array<std::int32_t, kSystemPointerSlots> iptr{};
  std::array<float, 4> record{};
  int flag = 0, nlev = -1, icur = -1;
};

TEST(CoupledEnvironment, WithoutCurrentTheTablesHoldOneStillLevel) {
  UnitCapture out(kUnit);
  CoupledEnvironment e;
  ASSERT_EQ(e.run(0), 0);
  EXPECT_EQ(e.flag, 1);
  EXPECT_EQ(e.icur, 0);
  EXPECT_EQ(e.nlev, 0);
  // Words 4, 3 and 2 of the environment's reals, then the constant.
  EXPECT_EQ(e.record, (std::array<float, 4>{1.188E-6F, 1.025F, 1.3E-3F, 1.88E-6F}));
  struct Length {
    int array, elements;
  };
  for (const Length l :
       {Length{53, 2}, Length{54, 2}, Length{55, 4}, Length{363, 2}, Length{364, 6}}) {
    EXPECT_EQ(DMSINF(e.wa.words(), l.array, 1), l.elements) << l.array;
    EXPECT_GT(e.iptr[static_cast<std::size_t>(l.array - 1)], 0) << l.array;
  }
  EXPECT_EQ(real_array(e.wa.words(), 54)[0], 0.0F);
  EXPECT_EQ(real_array(e.wa.words(), 55)[0], 0.0F);
  EXPECT_TRUE(out.lines().empty());
}

// The body database of the coupling-file fixture in a work array of its
// own, with the start table of its arrays (arrays 331 and 332 of a run).
struct BodyDatabase {
  BodyDatabase() : words(coupling_database(CouplingFixture{}, false)), starts(900, 0) {
    int ierr = 0;
    CORADA(words, starts, 900, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
  }
  std::span<std::int32_t> array(int n) {
    const auto first = static_cast<std::size_t>(starts[static_cast<std::size_t>(n - 1)]);
    return std::span<std::int32_t>(words).subspan(first - 1,
                                                  static_cast<std::size_t>(DMSINF(words, n, 1)));
  }
  std::span<float> reals(int n) {
    const std::span<std::int32_t> w = array(n);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  std::vector<std::int32_t> words, starts;
};

// The body system's current condition 1 is a profile of three levels
// (z; x and y velocity): 0 (1.0, 0.2), -50 (0.8, 0.1), -350 (0.2, 0.0). The
// tables take its levels, the horizontal speed and the direction of each;
// a one-level profile is uniform and tabulated at 0 and -10.
TEST(CoupledEnvironment, TheBodySystemsCurrentIsTabulatedAtItsLevels) {
  struct Case {
    int levels;
    std::vector<float> z, speed, direction;
  };
  const Case cases[] = {
      {3,
       {0.0F, -50.0F, -350.0F},
       {std::sqrt(1.04F), std::sqrt(0.65F), 0.2F},
       {std::atan2(0.2F, 1.0F), std::atan2(0.1F, 0.8F), 0.0F}},
      {1, {0.0F, -10.0F}, {std::sqrt(1.04F), std::sqrt(1.04F)},
       {std::atan2(0.2F, 1.0F), std::atan2(0.2F, 1.0F)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    UnitCapture out(kUnit);
    CoupledEnvironment e;
    BodyDatabase b;
    b.array(67)[4] = c.levels;  // word 5 of the current condition's record
    if (c.levels == 1) {
      // The profile's columns for one level: z, then x and y velocity.
      const std::span<float> profile = b.reals(68);
      std::copy_n(std::array<float, 4>{0.0F, 1.0F, 0.2F, 0.0F}.begin(), 4, profile.begin());
    }
    int ierr = 0;
    QAVENV(e.wa.words(), b.words, real_view(std::span<const std::int32_t>(b.words)), b.starts,
           b.array(11), b.reals(12), e.flag, e.nlev, e.icur, e.iptr, e.record, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(e.icur, 1);
    EXPECT_EQ(e.flag, 1);
    const auto n = static_cast<int>(c.z.size());
    EXPECT_EQ(e.nlev, n);
    // Water depth, air density, water density of the body system.
    EXPECT_EQ(e.record, (std::array<float, 4>{350.0F, 1.226F, 1025.0F, 1.88E-6F}));
    const auto lev = real_array(e.wa.words(), 53);
    const auto dir = real_array(e.wa.words(), 54);
    const auto vel = real_array(e.wa.words(), 55);
    for (std::size_t k = 0; k < c.z.size(); ++k) {
      EXPECT_FLOAT_EQ(lev[k], c.z[k]) << k;
      EXPECT_NEAR(vel[k], c.speed[k], 1E-6F) << k;
      EXPECT_NEAR(dir[k], c.direction[k], 1E-6F) << k;
    }
    EXPECT_EQ(int_array(e.wa.words(), 363)[1], n + 1);
  }
}

// A current condition that the body system does not hold stops the set-up
// with the reports of INICM and QAVENV; nothing is defined for the current.
TEST(CoupledEnvironment, ACurrentConditionTheBodySystemLacksIsRefused) {
  UnitCapture out(kUnit);
  CoupledEnvironment e;
  BodyDatabase b;
  b.array(11)[91] = 3;  // two current conditions
  int ierr = 0;
  QAVENV(e.wa.words(), b.words, real_view(std::span<const std::int32_t>(b.words)), b.starts,
         b.array(11), b.reals(12), e.flag, e.nlev, e.icur, e.iptr, e.record, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(e.icur, 3);
  const std::vector<std::string> lines = out.lines();
  const std::vector<std::string> report = {"   *** ERROR RETURN FROM ROUTINE - QAVENV - ***",
                                           "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***"};
  EXPECT_NE(std::search(lines.begin(), lines.end(), report.begin(), report.end()), lines.end());
  EXPECT_EQ(DMSINF(e.wa.words(), 53, 3), 0);
}

}  // namespace
}  // namespace tendra::test::coupled_environment_test
