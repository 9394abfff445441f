#include "base/random_numbers.h"

#include <array>
#include <cstdint>

namespace tendra {

namespace {

constexpr std::int64_t kModulus = 714025;
constexpr std::int64_t kMultiplier = 1366;
constexpr std::int64_t kIncrement = 150889;
constexpr int kTable = 97;

struct RandomState {
  bool initialised = false;
  int iy = 0;                    // last table output
  std::array<int, kTable> ir{};  // shuffle table
};

RandomState g_random;

// Floor remainder: the state stays in 0..714024 whatever the seed, so the
// table index below stays within the table.
int reduce(std::int64_t v) {
  std::int64_t r = v % kModulus;
  if (r < 0) r += kModulus;
  return static_cast<int>(r);
}

int step(int seed) {
  return reduce(kMultiplier * seed + kIncrement);
}

}  // namespace

float RANUNI(int& ISEED) {
  RandomState& g = g_random;
  if (!g.initialised || ISEED < 0) {
    g.initialised = true;
    ISEED = reduce(kIncrement - std::int64_t{ISEED});
    for (int& entry : g.ir) {
      ISEED = step(ISEED);
      entry = ISEED;
    }
    ISEED = step(ISEED);
    g.iy = ISEED;
  }
  const int j = static_cast<int>((kTable * std::int64_t{g.iy}) / kModulus);  // 0-based
  g.iy = g.ir[j];
  ISEED = step(ISEED);
  g.ir[j] = ISEED;
  constexpr float kScale = 1.4005112e-6f;  // 1/714025
  return static_cast<float>(g.iy) * kScale;
}

void ranuni_reset() {
  g_random = RandomState{};
}

}  // namespace tendra
