/*
 * Checks the angle helpers against tables of inputs and expected angles, with the weight on signed
 * zeros, quadrant borders and the ends of each range, where one of two equivalent angles has to be
 * chosen.
 */
#include "base/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tendra::angles_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kPiF = std::numbers::pi_v<float>;

TEST(Angles, Datn2s) {
  struct Case {
    double y, x, result;
  };
  // Y comes first: (-1, 0) gives -pi/2 and (0, -1) gives pi.
  const Case cases[] = {
      {0, 0, 0},       {1, -1, 3 * kPi / 4}, {-1, 0, -kPi / 2},
      {0, -1, kPi},    {1, 1, kPi / 4},      {0.0, -0.0, 0},  // both zero whatever their signs
      {-0.0, -0.0, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(DATN2S(c.y, c.x), c.result) << c.y << "," << c.x;
}

TEST(Angles, AngxyDirectionWithDeadBand) {
  struct Case {
    float x, y, result;
  };
  // Angles run from 0 up to one turn, so (0, -2) gives 3*pi/2 and not -pi/2.
  const Case cases[] = {
      {1, 0, 0},
      {-1, 0, kPiF},
      {0, 2, kPiF / 2},
      {0, -2, 3 * kPiF / 2},
      {1, 1, kPiF / 4},
      {-1, 1, 3 * kPiF / 4},
      {-1, -1, 5 * kPiF / 4},
      {1, -1, 7 * kPiF / 4},
      {5e-7f, 0, 0},
      {5e-7f, -3, 3 * kPiF / 2},  // a tiny X counts as zero
      {-4, 9e-7f, kPiF},
      {0, 0, 0},
      {1e-6f, 1, 0},  // exactly on the dead band's edge
      {1, -1e-6f, 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ANGXY(c.x, c.y), c.result) << c.x << "," << c.y;
}

TEST(Angles, AngredReducesToOneTurn) {
  struct Case {
    float a, result;
  };
  const Case cases[] = {
      {-kPiF / 2, 3 * kPiF / 2},
      {7 * kPiF, kPiF},
      {1, 1},
      {0, 0},
      {6.2831855f, 0},
      {-6.2831855f, 0},
      {-20, -20 + 4 * 6.2831855f},
  };
  for (const Case& c : cases) {
    const float r = ANGRED(c.a);
    EXPECT_NEAR(r, c.result, 2e-6) << c.a;
    // The tolerance above would let a result just below 0 pass for 0; this does not.
    EXPECT_GE(r, 0.0f);
  }
  EXPECT_EQ(ANGRED(3.0f), 3.0f);  // already in range: unchanged
}

TEST(Angles, AngmpiReducesToHalfTurns) {
  struct Case {
    double a, result;
  };
  // The ends swap sign, pi giving -pi and -pi giving pi, while -7.5 gains one turn and becomes
  // about -1.217.
  const Case cases[] = {
      {3 * kPi / 2, -kPi / 2}, {-3 * kPi / 2, kPi / 2}, {kPi, -kPi},  {-kPi, kPi}, {0.5, 0.5},
      {5 * kPi / 2, kPi / 2},  {-7.5, -7.5 + 2 * kPi},  {2 * kPi, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(ANGMPI(c.a), c.result, 1e-14) << c.a;
}

TEST(Angles, Dtorad) {
  EXPECT_EQ(DTORAD(1), 0.017453292f);
  EXPECT_FLOAT_EQ(DTORAD(180), kPiF);
  EXPECT_FLOAT_EQ(DTORAD(-90), -kPiF / 2);
}

}  // namespace
}  // namespace tendra::angles_test
