// The key parameters of the VIV line: the viscosity of sea water over
// temperature.
#include <gtest/gtest.h>

#include "viv_module/response/key_parameters.h"

namespace tendra::test::key_parameters_test {
namespace {

// Kinematic viscosity of sea water of salinity 35 g/kg, in 1e-6 m^2/s
// (ITTC recommended procedure 7.5-02-01-03, fresh and sea water
// properties, 2011).
TEST(Kinvis, AgreesWithPublishedSeaWaterViscosities) {
  const struct {
    float t;
    double nu;
  } published[] = {{0.0F, 1.82844}, {5.0F, 1.56224}, {10.0F, 1.35383},
                   {15.0F, 1.18831}, {20.0F, 1.05372}};
  for (const auto& p : published) {
    float nu = 0.0F;
    KINVIS(p.t, nu);
    EXPECT_NEAR(nu * 1e6, p.nu, 0.01 * p.nu) << p.t;
  }
}

TEST(Kinvis, InterpolatesInsideAndExtrapolatesOutsideLinearly) {
  // Table points 0, 5, 20 and 50 degrees: 1.83, 1.56, 1.05, 0.56.
  const struct {
    float t;
    double nu;
  } cases[] = {{2.5F, 1.695},                             // mid-interval
               {35.0F, 0.805},                            // in the long last interval
               {-5.0F, 1.83 + (1.83 - 1.56)},             // below 0: first interval on
               {80.0F, 0.56 - (1.05 - 0.56)}};            // above 50: last interval on
  for (const auto& c : cases) {
    float nu = 0.0F;
    KINVIS(c.t, nu);
    EXPECT_NEAR(nu * 1e6, c.nu, 1e-5) << c.t;
  }
}

}  // namespace
}  // namespace tendra::test::key_parameters_test
