/*
 * Forms the time-step constants from three parameters and the step; CCOEFF clears, checks and then
 * calls step_constants, whose divisions rely on that check, before copying the remaining input
 * values.
 */
#include "fem/kernels/integration_constants.h"

#include "base/error_stack.h"
#include "base/one_based.h"

namespace tendra {

void step_constants(double B, double G, double T, double DT, std::span<double> C) {
  const f1view<double> c(C);
  // Constants 10 to 13 use the plain step, not the one stretched by theta. For B = 4, G = 0.5, T =
  // 1, DT = 0.1: C(1) = 20, C(2) = 400, C(6) = 0 and C(13) = 0.0025.
  const double tau = T * DT;
  c(1) = G * B / tau;
  c(2) = B / (tau * tau);
  c(3) = B / tau;
  c(4) = B / 2.0 - 1.0;
  c(5) = G * B - 1.0;
  c(6) = (G * B / 2.0 - 1.0) * tau;
  c(7) = B / (tau * tau) / T;
  c(8) = B / tau / T;
  c(9) = 1.0 - (B / 2.0) / T;
  c(10) = G * DT;
  c(11) = DT - G * DT;
  c(12) = DT * DT / B;
  c(13) = (0.5 - 1.0 / B) * DT * DT;
  c(14) = 1.0 / T;
  c(26) = DT;
  c(27) = tau;
}

void CCOEFF(double DT, std::span<const float> RINP, std::span<const std::int32_t> ICTL,
            std::span<double> C, int ICASE, int unit, int& IERR) {
  const f1view<double> c(C);
  const f1view<const float> r(RINP);
  for (int i = 1; i <= 30; ++i) c(i) = 0.0;
  IERR = 0;
  if (ICASE != 1 && ICASE != 2) {
    IERR = -1;
    ERRRTN("CCOEFF", 1000, unit, IERR);
    return;
  }
  // The negated tests below also reject NaN.
  const int ip = ICTL[16];
  const double B = r(ip - 1);
  const double G = r(ip);
  const double T = r(ip + 1);
  // Every constant divides by B, theta or the step.
  if (!(B > 0.0) || !(T > 0.0) || !(DT > 0.0)) {
    IERR = -1;
    ERRRTN("CCOEFF", 1000, unit, IERR);
    return;
  }
  step_constants(B, G, T, DT, C);
  c(21) = B;
  c(22) = G;
  c(23) = T;
  c(24) = r(ip + 2);
  c(25) = r(ip + 3);
  c(31) = r(ip + 2);
  c(32) = r(ip + 3);
  for (int k = 0; k < 6; ++k) c(33 + k) = r(ip + 5 + k);
}

}  // namespace tendra
