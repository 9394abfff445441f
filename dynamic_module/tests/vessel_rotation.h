// Test helper: the rotation of a vessel's motion, for the whole-run tests
// that follow a point carried by the vessel against the hand result.
#pragma once

#include <array>
#include <cmath>

namespace tendra::test {

// R r with R = Rx Ry Rz of the motion's angles m[3], m[4], m[5] (radians).
inline std::array<double, 3> vessel_turned(const std::array<double, 6>& m,
                                           const std::array<double, 3>& r) {
  const double cx = std::cos(m[3]), sx = std::sin(m[3]), cy = std::cos(m[4]), sy = std::sin(m[4]),
               cz = std::cos(m[5]), sz = std::sin(m[5]);
  const double R[3][3] = {{cy * cz, -cy * sz, sy},
                          {cx * sz + sx * sy * cz, cx * cz - sx * sy * sz, -sx * cy},
                          {sx * sz - cx * sy * cz, sx * cz + cx * sy * sz, cx * cy}};
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = R[i][0] * r[0] + R[i][1] * r[1] + R[i][2] * r[2];
  return out;
}

}  // namespace tendra::test
