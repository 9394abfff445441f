// Test helper: the example riser made a tensioned beam for whole VIV runs:
// neutrally buoyant (uniform tension), stiff in bending and axially,
// without drag or added mass of its own, pinned at both ends, and the
// closed form of its natural frequencies
//   f_n = n / (2 L) sqrt(T / m) sqrt(1 + (n pi)^2 EI / (T L^2)).
#pragma once

#include <cmath>
#include <numbers>
#include <string>

#include "viv_module/tests/viv_statics.h"

namespace tendra::test::tensioned_beam {

// 40 beams; the stressfree line is 1/256 m short (every length exact in
// single precision), which gives a strain of 1.3e-5: the tension acts on
// lengths that stretching does not change.
inline constexpr double kLength = 290.0, kStressfree = 290.0 - 1.0 / 256.0;
inline constexpr double kEA = 5.0e7, kEI = 4.4e5, kMass = 1.025 * 0.0707;

// The beam's model text, then `more` edits of it.
inline std::string model(const viv_statics::Edits& more = {}) {
  const std::string beam = viv_statics::edited(
      viv_statics::example("viv_riser.inp"),
      {{"  0.0            0.0  -10.3    0.0       0.0  -10.0",
        "  0.0            0.0  -10.00390625 0.0     0.0  -10.0"},
       {"  2      0     1   1   1   0    0    0    GLOBAL  NO",
        "  2      0     1   1   1   0    1    0    GLOBAL  NO"},
       {"15     145.0\n  1      0      0      15     144.7",
        "20     145.0\n  1      0      0      20     144.99609375"},
       {"  0.140    0.0707", "  0.0724675 0.0707"},
       {"  5.0E5\n", "  5.0E7\n"},
       {"  4.0E3\n", "  4.4E5\n"},
       {"  3.0E3\n", "  3.0E5\n"},
       {"  0.0  1.0  0.0  1.0  0.0     0.0     2      0.30",
        "  0.0  0.0  0.0  0.0  0.0     0.0     2      0.30"}});
  return viv_statics::edited(beam, more);
}

// Frequency (Hz) of cross-flow mode n of the pinned-pinned beam whose mass
// per length carries `added_mass` (Mg/m) besides its own.
inline double natural_hz(int n, double added_mass = 0.0) {
  const double T = kEA * (kLength - kStressfree) / kStressfree;
  const double m = kMass * kStressfree / kLength + added_mass;
  const double k = n * std::numbers::pi / kLength;
  return n / (2.0 * kLength) * std::sqrt(T / m) * std::sqrt(1.0 + k * k * kEI / T);
}

}  // namespace tendra::test::tensioned_beam
