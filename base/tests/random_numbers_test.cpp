#include "base/random_numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace tendra::random_numbers_test {
namespace {

std::vector<float> draw(int& seed, int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(RANUNI(seed));
  return v;
}

// Table outputs IY and seeds after each call, from an independent
// implementation of the generator in exact integer arithmetic.
TEST(Ranuni, FirstValuesOfKnownSeeds) {
  struct Case {
    int seed;
    int iy[5];
    int next_seed[5];
  };
  const Case cases[] = {
      {-1, {157787, 119308, 399988, 163260, 327917}, {134611, 525090, 542729, 360753, 262237}},
      {-12345, {686380, 332800, 502988, 603900, 112706}, {671245, 263459, 167283, 171467, 174611}},
      {150889, {507443, 674926, 520648, 544844, 246850}, {526146, 557175, 101289, 704838, 453897}},
  };
  for (const Case& c : cases) {
    ranuni_reset();
    int seed = c.seed;
    for (int i = 0; i < 5; ++i) {
      const float r = RANUNI(seed);
      EXPECT_EQ(r, static_cast<float>(c.iy[i]) * 1.4005112e-6f) << c.seed << " #" << i;
      EXPECT_EQ(seed, c.next_seed[i]) << c.seed << " #" << i;
    }
  }
}

TEST(Ranuni, EqualNegativeSeedsGiveEqualSequences) {
  ranuni_reset();
  int seed = -777;
  const std::vector<float> first = draw(seed, 500);
  // A restart without a reset: the negative seed re-initialises.
  seed = -777;
  EXPECT_EQ(draw(seed, 500), first);
  seed = -778;
  EXPECT_NE(draw(seed, 500), first);
  // A positive seed restarts only on the very first call.
  ranuni_reset();
  seed = 12;
  const std::vector<float> fresh = draw(seed, 50);
  seed = -777;
  RANUNI(seed);
  seed = 12;
  EXPECT_NE(draw(seed, 50), fresh);
}

TEST(Ranuni, AnyFirstSeedKeepsTheStateInRange) {
  // Seeds at and beyond the positive bound 150889, the negative bound and
  // the ends of the integer range.
  const int seeds[] = {150889,  150890, 200000, 714025,      864914,      1000000000,
                       INT_MAX, 0,      -1,     -2147332758, -2147332759, INT_MIN};
  for (int s : seeds) {
    ranuni_reset();
    int seed = s;
    for (int i = 0; i < 2000; ++i) {
      const float r = RANUNI(seed);
      ASSERT_GE(r, 0.0f) << s;
      ASSERT_LT(r, 1.0f) << s;
      ASSERT_GE(seed, 0) << s;
      ASSERT_LT(seed, 714025) << s;
    }
  }
}

TEST(Ranuni, FirstSeedIsTakenModuloTheModulus) {
  // 200000 and 200000 - 714025 start from the same state.
  ranuni_reset();
  int a = 200000;
  const std::vector<float> pos = draw(a, 100);
  ranuni_reset();
  int b = 200000 - 714025;
  EXPECT_EQ(draw(b, 100), pos);
}

TEST(Ranuni, UniformByChiSquare) {
  ranuni_reset();
  int seed = -4321;
  constexpr int kBins = 100;
  constexpr int kDraws = 200000;
  std::vector<int> count(kBins, 0);
  for (int i = 0; i < kDraws; ++i) {
    const float r = RANUNI(seed);
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ++count[static_cast<int>(r * kBins)];
  }
  const double expected = double(kDraws) / kBins;
  double chi2 = 0;
  for (int c : count) chi2 += (c - expected) * (c - expected) / expected;
  // 99 degrees of freedom: the upper 0.1 % point is 148.2.
  EXPECT_LT(chi2, 148.2);
  // Serial pairs on a 10 x 10 grid, 99 degrees of freedom as well.
  std::vector<int> pairs(100, 0);
  for (int i = 0; i < kDraws / 2; ++i) {
    const int u = static_cast<int>(RANUNI(seed) * 10);
    const int v = static_cast<int>(RANUNI(seed) * 10);
    ++pairs[10 * u + v];
  }
  const double e2 = double(kDraws / 2) / 100;
  double chi2p = 0;
  for (int c : pairs) chi2p += (c - e2) * (c - e2) / e2;
  EXPECT_LT(chi2p, 148.2);
}

}  // namespace
}  // namespace tendra::random_numbers_test
