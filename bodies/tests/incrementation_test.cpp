#include "bodies/incrementation.h"

#include <gtest/gtest.h>

namespace tendra::incrementation_test {
namespace {

// Expected values from the closed form evaluated in double precision apart
// from this code: D = 1 + B (1 - e)/(1 - B), (D - e^(A^C))/(D - e).
struct Case {
  float a, b, c;
  float expected;
};

TEST(Incrementation, ExponentialFactorFollowsTheClosedFormAndStaysWithinZeroAndOne) {
  const Case cases[] = {
      {0.0F, 0.0F, 2.5F, 0.0F},
      {1.0F, 0.0F, 2.5F, 1.0F},
      {1.0F, 0.5F, 1.0F, 1.0F},
      {0.1F, 0.0F, 2.5F, 0.0018432849F},  // bending stiffness after step 1 of 10
      {0.5F, 0.0F, 2.5F, 0.11253368F},
      {0.7F, 0.0F, 1.0F, 0.58998046F},
      {0.5F, 0.5F, 1.0F, 0.68877033F},
      {0.25F, -1.0F, 1.0F, 0.0F},  // the closed form is negative here
      {1.2F, 0.0F, 1.0F, 1.0F},    // and beyond 1 past the end of the range
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "A=" << k.a << " B=" << k.b << " C=" << k.c);
    EXPECT_NEAR(EXPINC(k.a, k.b, k.c), k.expected, 2e-6F * (1.0F + k.expected));
  }
}

}  // namespace
}  // namespace tendra::incrementation_test
