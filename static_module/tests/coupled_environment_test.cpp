// The environment of a run coupled with vessel bodies: the record handed to
// the body models, the current tables of a run without current, and the
// refusal of a current while the coupled current model is not built.
#include "static_module/coupled_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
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

TEST(CoupledEnvironment, ACurrentNeedsTheCoupledCurrentModel) {
  UnitCapture out(kUnit);
  CoupledEnvironment e;
  EXPECT_EQ(e.run(1), -1);
  EXPECT_EQ(e.icur, 1);
  const std::vector<std::string> lines = out.lines();
  const std::vector<std::string> report = {"   *** ERROR RETURN FROM ROUTINE - QAVENV - ***",
                                           "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***"};
  EXPECT_NE(std::search(lines.begin(), lines.end(), report.begin(), report.end()), lines.end());
  // Nothing was defined for the current.
  EXPECT_EQ(DMSINF(e.wa.words(), 53, 3), 0);
}

}  // namespace
}  // namespace tendra::test::coupled_environment_test
