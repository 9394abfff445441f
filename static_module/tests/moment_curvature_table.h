// Test helper: the CRS2 section of the moment-curvature cantilever
// (fixtures moment_curvature_cantilever*.inp), whose bending about its
// local y and z axes is given by a table of four points, the moments about
// z three times those about y; and the table's curvature at a moment.
#pragma once

#include <array>
#include <cstddef>

namespace tendra::test {

// The table: four curvatures (1/m), the moments about y and about z (kNm).
inline constexpr std::array<double, 4> kMomentCurvatureCurv = {0.0, 0.01, 0.02, 0.04};
inline constexpr std::array<double, 4> kMomentCurvatureMomY = {0.0, 100.0, 150.0, 200.0};
inline constexpr std::array<double, 4> kMomentCurvatureMomZ = {0.0, 300.0, 450.0, 600.0};

// The section's component, for the fixture's @SECTION line.
inline constexpr const char* kMomentCurvatureCrs2 =
    "NEW COMPONENT CRS2\n"
    "  1       20.0\n"
    "  0.040  0.039024390  0.0  0.02\n"
    "' axial code  iej  igt  pressure dep.\n"
    "  1           4    1    0\n"
    "  2.0E6\n"
    "' curvatures, moments about y, moments about z\n"
    "  0.0  0.01   0.02   0.04\n"
    "  0.0  100.0  150.0  200.0\n"
    "  0.0  300.0  450.0  600.0\n"
    "  7700.0\n"
    "  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0\n"
    "  1500.0  0.0  0.0\n";

// The curvature at which the table's moments `moments` (kMomentCurvatureMomY
// or MomZ) reach `m`, linear between its points; the last curvature past
// the table.
inline double moment_curvature_at(const std::array<double, 4>& moments, double m) {
  const std::array<double, 4>& k = kMomentCurvatureCurv;
  for (std::size_t i = 1; i < moments.size(); ++i) {
    if (m <= moments[i]) {
      return k[i - 1] + (k[i] - k[i - 1]) * (m - moments[i - 1]) / (moments[i] - moments[i - 1]);
    }
  }
  return k.back();
}

}  // namespace tendra::test
