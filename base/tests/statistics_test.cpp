#include "base/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tendra::statistics_test {
namespace {

TEST(Statistics, MeanAndDeviationOfTheWorkedSeries) {
  const std::vector<float> x = {1, 2, 3, 4};
  float mean = -1;
  MEANVL(x, 4, mean);
  EXPECT_EQ(mean, 2.5f);

  struct Case {
    float avg_in;
    float std;
  };
  const Case cases[] = {
      {1, std::sqrt(1.25f)},                                   // population
      {0, std::sqrt(5.0f / 3)},                                // sample
      {0.5f, std::sqrt(1.25f)},                                // rounds to 1
      {1.49f, std::sqrt(1.25f)}, {1.5f, std::sqrt(5.0f / 3)},  // rounds to 2
      {-1, std::sqrt(5.0f / 3)}, {1e30f, std::sqrt(5.0f / 3)},
  };
  for (const Case& c : cases) {
    float avg = c.avg_in, sd = -1;
    STDDVL(x, 4, avg, sd);
    EXPECT_FLOAT_EQ(sd, c.std) << c.avg_in;
    EXPECT_EQ(avg, 2.5f);
  }
}

TEST(Statistics, EmptyAndSingleSeries) {
  float mean = -1, avg = 1, sd = -1;
  MEANVL(std::vector<float>{}, 0, mean);
  EXPECT_EQ(mean, 0.0f);
  STDDVL(std::vector<float>{}, 0, avg, sd);
  EXPECT_EQ(avg, 0.0f);
  EXPECT_EQ(sd, 0.0f);
  // One value has no spread, by either divisor.
  for (float flag : {0.0f, 1.0f}) {
    avg = flag;
    STDDVL(std::vector<float>{7}, 1, avg, sd);
    EXPECT_EQ(avg, 7.0f);
    EXPECT_EQ(sd, 0.0f);
  }
}

TEST(Statistics, LongSeriesAccumulateWithoutSinglePrecisionDrift) {
  // A float running sum of a million 0.1f drifts by about 1 %.
  const std::vector<float> x(1000000, 0.1f);
  float mean = 0;
  MEANVL(x, static_cast<int>(x.size()), mean);
  EXPECT_EQ(mean, 0.1f);
  // Offset data: the deviation about the mean, not a difference of squares.
  const std::vector<float> y = {10001, 10002, 10003, 10004};
  float avg = 1, sd = 0;
  STDDVL(y, 4, avg, sd);
  EXPECT_EQ(avg, 10002.5f);
  EXPECT_FLOAT_EQ(sd, std::sqrt(1.25f));
}

}  // namespace
}  // namespace tendra::statistics_test
