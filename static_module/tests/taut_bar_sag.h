// Test helper: the middle sag of the taut bar of the fixtures
// taut_bar_in_current.inp (a span of 100.01 m across a bar of 100 m, EA
// 2.0E7) under a load across it, by hand: the parabola's arc
// S + 8 d^2 / 3 S stretches the bar and sets its tension.
#pragma once

#include <cmath>

namespace tendra::test {

inline constexpr double kTautBarSpan = 100.01, kTautBarLength = 100.0, kTautBarEA = 2.0E7;

// The middle sag (sy, sz) under the loads qy, qz per metre, with the
// tension of the stretch of the span and of the sag's parabola; nil without
// a load.
inline void taut_bar_sag(double qy, double qz, double& sy, double& sz) {
  const double q = std::hypot(qy, qz);
  double tension = kTautBarEA * (kTautBarSpan - kTautBarLength) / kTautBarLength, sag = 0.0;
  for (int i = 0; i < 50; ++i) {
    sag = q * kTautBarSpan * kTautBarSpan / (8.0 * tension);
    tension = kTautBarEA *
              (kTautBarSpan - kTautBarLength + 8.0 * sag * sag / (3.0 * kTautBarSpan)) /
              kTautBarLength;
  }
  sy = q > 0.0 ? sag * qy / q : 0.0;
  sz = q > 0.0 ? sag * qz / q : 0.0;
}

}  // namespace tendra::test
