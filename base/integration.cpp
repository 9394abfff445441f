#include "base/integration.h"

#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// Integral over [x0, x2] of the parabola through three points: Simpson's
// formula plus the term that makes it exact for unequal halves.
double parabola_pair(double x0, double x1, double x2, double f0, double f1, double f2) {
  const double span = x2 - x0;
  double s = span * (f0 + 4.0 * f1 + f2) / 6.0;
  const double h0 = x1 - x0;
  const double h1 = x2 - x1;
  const double c = h0 - h1;
  if (std::abs(c) > 1e-10) s += span * c / 6.0 * (f0 / h0 - f2 / h1 + c * f1 / (h0 * h1));
  return s;
}

// Integral over one interval of length h of the parabola through its ends
// and a third point at distance g beyond the end with value fb: fa is the
// value at the far end, fc at the third point. g = h gives the 5-8-(-1) rule.
double parabola_end(double h, double g, double fa, double fb, double fc) {
  const double e = g - h;
  return h / 12.0 *
         (5.0 * fa + 8.0 * fb - fc +
          e * (fa / (h + g) - 2.0 * fb / g + (g + 2.0 * h) * fc / (g * (h + g))));
}

}  // namespace

float SIMPSN(int IA, int IB, int I1, int I2, std::span<const float> X, std::span<const float> F) {
  if (I2 <= I1) return 0.0f;
  auto x = [&](int i) { return double(X[i - 1]); };
  auto f = [&](int i) { return double(F[i - 1]); };
  // Lone interval [a, b] with the point after it (EA) or before it (EB).
  auto ea = [&](int a, int b) {
    return parabola_end(x(b) - x(a), x(b + 1) - x(b), f(a), f(b), f(b + 1));
  };
  auto eb = [&](int a, int b) {
    return parabola_end(x(b) - x(a), x(a) - x(a - 1), f(b), f(a), f(a - 1));
  };

  if (I2 == I1 + 1) {
    const int a = I1, b = I2;
    const bool before = I1 > IA;
    const bool after = IB > I2;
    if (before && after) return static_cast<float>((eb(a, b) + ea(a, b)) / 2.0);
    if (before) return static_cast<float>(eb(a, b));
    if (after) return static_cast<float>(ea(a, b));
    return static_cast<float>((x(b) - x(a)) * (f(a) + f(b)) / 2.0);
  }

  double sum = 0.0;
  int k = I1;
  for (; k + 2 <= I2; k += 2) {
    sum += parabola_pair(x(k), x(k + 1), x(k + 2), f(k), f(k + 1), f(k + 2));
  }
  if ((I2 - I1) % 2 != 0) sum += IB > I2 ? ea(I2 - 1, I2) : eb(I2 - 1, I2);
  return static_cast<float>(sum);
}

void TRAPZ(int N, std::span<const float> X, std::span<const float> F, float& RESULT, int unit,
           int& IERR) {
  IERR = 0;
  if (N < 2) {
    IERR = -1;
    ERRRTN("TRAPZ ", 1000, unit, IERR);
    unit_write(unit, Line().A("       NUMBER OF INTEGRATION POINTS IS ").I(N, 5).str());
    return;
  }
  auto x = [&](int i) { return double(X[i]); };
  double s = (x(1) - x(0)) * F[0] + (x(N - 1) - x(N - 2)) * F[N - 1];
  for (int i = 1; i < N - 1; ++i) s += (x(i + 1) - x(i - 1)) * F[i];
  RESULT = static_cast<float>(0.5 * s);
}

void NUMINT(int NVAR, std::span<const int> N, std::span<const float> X, std::span<float> F,
            float& RESULT, int IMETH, int IPRINT, int unit, int& IERR) {
  IERR = 0;
  if (IMETH > 2) {
    IERR = -1;
    ERRRTN("NUMINT", 1000, unit, IERR);
    unit_write(unit, Line().A("       IMETH =").I(IMETH, 2).A(" IS NOT INCLUDED").str());
    unit_write(unit, "");
    unit_write(unit, "");
    return;
  }
  const bool two = NVAR == 2;
  const int n1 = N[0];
  const int n2 = two ? N[1] : 0;

  if (IPRINT >= 5) {
    if (two) {
      unit_write(unit, Line().A("   ").A(" ARGUMENT1  ARGUMENT2     FUNCTION").str());
      for (int j = 1; j <= n2; ++j) {
        for (int i = 1; i <= n1; ++i) {
          unit_write(unit, Line()
                               .X(3)
                               .G(X[i - 1], 10, 4)
                               .X(2)
                               .G(X[n1 + j - 1], 10, 4)
                               .X(2)
                               .G(F[(j - 1) * n1 + i - 1], 10, 4)
                               .str());
        }
      }
    } else {
      unit_write(unit, Line().A("   ").A("  ARGUMENT      FUNCTION").str());
      for (int i = 1; i <= n1; ++i) {
        unit_write(unit, Line().X(3).G(X[i - 1], 10, 4).X(2).G(F[i - 1], 10, 4).str());
      }
    }
  }

  // One integral by the chosen method into RESULT; false after a failure.
  auto integrate = [&](int n, std::span<const float> x, std::span<const float> f, int label) {
    if (IMETH == 1) {
      TRAPZ(n, x, f, RESULT, unit, IERR);
      if (IERR != 0) {
        ERRRTN("NUMINT", label, unit, IERR);
        return false;
      }
    } else if (IMETH == 2) {
      RESULT = SIMPSN(1, n, 1, n, x, f);
    }
    return true;
  };

  if (!two) {
    integrate(n1, X, F, 100);
    return;
  }
  for (int j = 1; j <= n2; ++j) {
    const std::size_t start = static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n1);
    if (!integrate(n1, X, std::span<const float>(F).subspan(start), 200)) return;
    // F(j) belongs to a column already integrated.
    F[j - 1] = RESULT;
  }
  integrate(n2, X.subspan(static_cast<std::size_t>(n1)), F, 210);
}

}  // namespace tendra
