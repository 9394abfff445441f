// Load incrementation of the cable solver, shared with the static analysis
// of the line model: how much of a load is applied at a relative step.
#pragma once

#include <algorithm>
#include <cmath>

namespace tendra {

// Exponential incrementation factor of the relative step A (0..1): with
// D = 1 + B*(1 - e)/(1 - B) it is (D - e^(A^C))/(D - e), clamped to 0..1.
// B = 0 gives (e^(A^C) - 1)/(e - 1), which starts slowly and ends at 1.
// B must differ from 1. Single precision for the static analysis, double
// for the cable solver.
template <class Real>
Real EXPINC(Real A, Real B, Real C) {
  const Real e = std::exp(Real(1));
  const Real d = Real(1) + B * (Real(1) - e) / (Real(1) - B);
  const Real f = (d - std::exp(std::pow(std::max(A, Real(0)), C))) / (d - e);
  return std::clamp(f, Real(0), Real(1));
}

}  // namespace tendra
