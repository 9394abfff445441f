#include "base/rotation_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tendra::rotation_tables_test {
namespace {

TEST(Tabloc, AscendingAndDescendingTables) {
  struct Case {
    std::vector<float> xx;
    float x;
    int j;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3}, 0.5f, 0}, {{1, 2, 3}, 1.0f, 1}, {{1, 2, 3}, 2.5f, 2}, {{1, 2, 3}, 3.0f, 3},
      {{1, 2, 3}, 7.0f, 3}, {{3, 2, 1}, 3.5f, 0}, {{3, 2, 1}, 3.0f, 1}, {{3, 2, 1}, 1.5f, 2},
      {{3, 2, 1}, 0.0f, 3}, {{5}, 4.0f, 1},       {{5}, 6.0f, 0},       {{0, -10}, -5.0f, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TABLOC(c.xx, static_cast<int>(c.xx.size()), c.x), c.j) << c.x;
}

// R must equal the product of the three elementary rotations.
TEST(Eulmts, MatrixIsProductOfElementaryRotations) {
  const std::array<float, 3> a = {0.3f, -0.7f, 2.1f};
  std::array<float, 6> sc{};
  std::array<float, 9> r{};
  EULMTS(a, sc, r);
  auto mul = [](const std::array<double, 9>& p, const std::array<double, 9>& q) {
    std::array<double, 9> m{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) m[j * 3 + i] += p[k * 3 + i] * q[j * 3 + k];
    return m;
  };
  const double f = a[0], t = a[1], p = a[2];
  const std::array<double, 9> rx = {1, 0, 0, 0, std::cos(f), std::sin(f), 0, -std::sin(f), std::cos(f)};
  const std::array<double, 9> ry = {std::cos(t), 0, -std::sin(t), 0, 1, 0, std::sin(t), 0, std::cos(t)};
  const std::array<double, 9> rz = {std::cos(p), std::sin(p), 0, -std::sin(p), std::cos(p), 0, 0, 0, 1};
  const auto ref = mul(rz, mul(ry, rx));
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(r[i], ref[i], 1e-6) << i;
  EXPECT_FLOAT_EQ(sc[0], std::sin(0.3f));
  EXPECT_FLOAT_EQ(sc[5], std::cos(2.1f));
}

TEST(Rotv6, RotatesBothHalves) {
  // Yaw of 90 degrees: x goes to y, y to -x.
  std::array<float, 6> sc{};
  std::array<float, 9> r{};
  EULMTS(std::array<float, 3>{0.0f, 0.0f, 1.5707964f}, sc, r);
  std::array<float, 6> v = {1, 2, 3, -4, 5, 6};
  ROTV6(v, r);
  const std::array<float, 6> want = {-2, 1, 3, -5, -4, 6};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(v[i], want[i], 1e-6) << i;
}

}  // namespace
}  // namespace tendra::rotation_tables_test
