// Wind time series: the state-space step and its standard normal numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/random_numbers.h"
#include "environment/channels/wind.h"
#include "environment/waves/uniform_draws.h"

namespace tendra::wind_test {
namespace {

class WindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ranuni_reset();
    gausrn_reset();
  }
};

TEST_F(WindTest, GaussianPairsComeFromOneDrawAndLookNormal) {
  int seed = -17;
  UNIRAN(0.0f, 1.0f, 0, seed);  // restart from the seed
  int twin = seed;
  const float a = GAUSRN(seed);
  const int after_first = seed;
  const float b = GAUSRN(seed);
  EXPECT_EQ(seed, after_first);  // the spare number draws nothing
  // The pair is rho cos(theta), rho sin(theta) of one Box-Muller draw.
  ranuni_reset();
  int restart = -17;
  UNIRAN(0.0f, 1.0f, 0, restart);
  const float u1 = UNIRAN(0.0f, 1.0f, 1, twin);
  const float u2 = UNIRAN(0.0f, 1.0f, 1, twin);
  const float rho = std::sqrt(-2.0f * std::log(u1));
  EXPECT_FLOAT_EQ(a, rho * std::cos(6.2831855f * u2));
  EXPECT_FLOAT_EQ(b, rho * std::sin(6.2831855f * u2));
  // Mean 0 and variance 1 over many draws.
  double s = 0.0, s2 = 0.0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    const double x = GAUSRN(seed);
    ASSERT_TRUE(std::isfinite(x));
    s += x;
    s2 += x * x;
  }
  EXPECT_NEAR(s / n, 0.0, 0.01);
  EXPECT_NEAR(s2 / n, 1.0, 0.02);
}

TEST_F(WindTest, UniformDrawsRestartWithoutChangingTheSeed) {
  int seed = 12345;
  const float first = UNIRAN(2.0f, 4.0f, 0, seed);
  EXPECT_EQ(seed, 12345);
  EXPECT_EQ(UNIRAN(2.0f, 4.0f, 0, seed), first);
  EXPECT_GE(first, 2.0f);
  EXPECT_LT(first, 4.0f);
  int carried = 5;
  UNIRAN(0.0f, 1.0f, 1, carried);
  EXPECT_NE(carried, 5);
}

TEST_F(WindTest, FilterStepKeepsTheMean) {
  const float U = 12.0f;
  int seed = 3, ierr = 0;
  // Identity filter without noise: the state stays.
  std::vector<float> x = {U + 2.0f, 0.5f, U};
  const std::vector<float> eye = {1, 0, 0, 1};
  const std::vector<float> none = {0, 0};
  WINGEN(2, eye, none, x, seed, 6, ierr);
  EXPECT_FLOAT_EQ(x[0], U + 2.0f);
  EXPECT_FLOAT_EQ(x[1], 0.5f);
  EXPECT_EQ(x[2], U);
  // No memory, unit gain on the first component: mean plus one normal number.
  gausrn_reset();
  ranuni_reset();
  int s1 = 3, s2 = 3;
  const std::vector<float> zero = {0, 0, 0, 0};
  const std::vector<float> gain = {1, 0};
  WINGEN(2, zero, gain, x, s1, 6, ierr);
  gausrn_reset();
  ranuni_reset();
  EXPECT_FLOAT_EQ(x[0], U + GAUSRN(s2));
  EXPECT_EQ(x[1], 0.0f);
  EXPECT_EQ(x[2], U);
  // A stable filter with noise: the mean of the first component is U.
  const std::vector<float> a = {0.9f, 0.0f, 0.1f, 0.5f};
  const std::vector<float> g = {0.3f, 0.2f};
  double sum = 0.0;
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    WINGEN(2, a, g, x, s1, 6, ierr);
    sum += x[0];
  }
  EXPECT_EQ(x[2], U);
  EXPECT_NEAR(sum / n, U, 0.05);
}

}  // namespace
}  // namespace tendra::wind_test
