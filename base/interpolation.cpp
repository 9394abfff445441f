/*
 * Looks up a value between the nodes of a table by finding the interval around the argument and
 * drawing a straight line across it. Intervals are one-based: interval k runs from node k to node
 * k + 1, which are elements [k - 1] and [k] of the spans. The two-dimensional routines run the
 * one-dimensional one down two neighbouring columns and then interpolate between the two results.
 * What carries over from one call to the next lives with the caller, in the interval hints and in
 * ICHECK. Most failures leave the results untouched and set IERR; INTP2T zeroes its result first.
 */
#include "base/interpolation.h"

#include <cmath>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"

namespace tendra {

namespace {

// Keeps XX at or past node lo and before node hi. The starting values 0 and N + 1 stand for nodes
// outside the table and are never read. With nodes 1, 2, 4, 8 and XX = 4 the pair (lo, hi) goes
// (0, 5), (2, 5), (3, 5), (3, 4), and the result is 3. A NaN fails both comparisons, so lo climbs
// to N.
template <class T>
int bisect(std::span<const T> X, int N, T XX) {
  if (N < 1) return 0;
  const f1view<const T> x(X);
  const bool increasing = x(1) < x(N);
  int lo = 0;
  int hi = N + 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    const bool below = increasing ? XX < x(mid) : XX > x(mid);
    if (below) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return lo;
}

// Turns a node position into an interval with two ends, which is what makes arguments outside the
// table use the end segment. For N = 4, position 0 becomes 1 and position 4 becomes 3. Needs N >=
// 2, since N = 1 has no interval.
int clamp_interval(int k, int N) {
  if (k <= 0) return 1;
  if (k >= N) return N - 1;
  return k;
}

// Written to the caller's unit before the error-stack report.
void dimension_message(int unit, std::string_view which, int n) {
  unit_write(unit, "");
  unit_write(unit, "       ERROR INPUT TO ROUTINE, DIMENSION OF ARRAY FOR");
  unit_write(unit, Line().A("       INTERPOLATION,  ").A(which).I(n, 5).str());
}

template <class T>
void lint1(std::span<const T> X, std::span<const T> Y, int N, T XX, T& YY, T& DYDX, int unit,
           int& IERR) {
  if (N == 1) {
    YY = Y[0];
    if (X[0] != T(0)) DYDX = Y[0] / X[0];
    return;
  }
  if (N <= 0) {
    IERR = -1;
    dimension_message(unit, "NX1 = ", N);
    ERRRTN("LINT1 ", 7000, unit, IERR);
    return;
  }
  const int k = clamp_interval(bisect(X, N, XX), N);
  const T slope = (Y[k] - Y[k - 1]) / (X[k] - X[k - 1]);
  DYDX = slope;
  YY = Y[k - 1] + slope * (XX - X[k - 1]);
}

template <class T>
void lint2(std::span<const T> X1, std::span<const T> X2, std::span<const T> Y, int N1, int LD,
           int N2, T XX1, T XX2, T& YY, T& DYDX1, T& DYDX2, int unit, int& IERR) {
  if (N2 <= 0) {
    IERR = -1;
    dimension_message(unit, "NX2 = ", N2);
    ERRRTN("LINT2 ", 7010, unit, IERR);
    return;
  }
  int j = bisect(X2, N2, XX2);
  // The order of these two lines matters for N2 = 1: position 1 drops to 0 here and the next line
  // brings it back to 1, so that column 1 is read.
  if (j == N2) j = N2 - 1;
  if (j == 0) j = 1;

  // The column interpolations get a status of their own: only their failure
  // may lower the caller's status, a warning passed in stays as it is.
  auto column = [&](int col, T& value, T& slope) {
    int status = 0;
    // Columns lie LD apart, not N1: with LD = 10, column 3 starts at element 20 even if only 4
    // rows are in use.
    const std::size_t start = static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(LD);
    lint1(X1, Y.subspan(start), N1, XX1, value, slope, unit, status);
    if (status != 0) {
      IERR = -1;
      ERRRTN("LINT2 ", 7000, unit, IERR);
      return false;
    }
    return true;
  };

  // Zeroed because lint1 leaves the slope alone for a single row at abscissa 0; DYDX1 then comes
  // out as 0.
  T a0{}, s0{};
  if (!column(j, a0, s0)) return;
  if (N2 == 1) {
    YY = a0;
    DYDX1 = s0;
    if (X2[0] != T(0)) DYDX2 = a0 / X2[0];
    return;
  }
  T a1{}, s1{};
  if (!column(j + 1, a1, s1)) return;
  const T h = X2[j] - X2[j - 1];
  const T t = XX2 - X2[j - 1];
  DYDX2 = (a1 - a0) / h;
  YY = a0 + DYDX2 * t;
  // The slope along the first variable itself varies linearly from column j to column j + 1.
  DYDX1 = s0 + t * (s1 - s0) / h;
}

// Interval from the caller's hint; the hint is updated. N >= 2.
int hinted_interval(std::span<const float> X, int N, float XX, int& hint) {
  // Only this full search copes with decreasing abscissas and can move to an earlier interval.
  if (hint < 0) {
    hint = clamp_interval(bisect(X, N, XX), N);
  } else if (hint >= N) {
    hint = N - 1;
  } else {
    if (hint == 0) hint = 1;
    if (hint < N - 1) {
      int found = N - 1;
      // Starts at the right end of the hinted interval and stops at the first node above XX, so
      // the hint never moves back; an XX to its left is extrapolated from the hinted interval.
      // With nodes 0, 1, 2, 3, hint 1 and XX = 2.5 the search stops at j = 4 and gives interval 3.
      for (int j = hint + 1; j <= N; ++j) {
        if (XX < X[j - 1]) {
          found = j - 1;
          break;
        }
      }
      hint = found;
    }
  }
  return hint;
}

// Linear value l rescaled to the interpolated modulus mi.
std::complex<float> with_modulus(std::complex<float> l, float mi) {
  const float ml = std::abs(l);
  // Outside the table mi can turn negative; the absolute value keeps that from reversing the phase
  // of l. A zero l has no phase to keep and is returned as it is.
  if (ml > 0.0f) return l * std::abs(mi / ml);
  return l;
}

}  // namespace

int BRACKT(std::span<const float> X, int N, float XX) {
  return bisect(X, N, XX);
}

int DBRACK(std::span<const double> X, int N, double XX) {
  return bisect(X, N, XX);
}

void LINT1(std::span<const double> X, std::span<const double> Y, int N, int /*LD*/, double XX,
           double& YY, double& DYDX, int unit, int& IERR) {
  lint1(X, Y, N, XX, YY, DYDX, unit, IERR);
}

void LINT1(std::span<const float> X, std::span<const float> Y, int N, int /*LD*/, float XX,
           float& YY, float& DYDX, int unit, int& IERR) {
  lint1(X, Y, N, XX, YY, DYDX, unit, IERR);
}

void LINT2(std::span<const double> X1, std::span<const double> X2, std::span<const double> Y,
           int N1, int LD, int N2, int /*spare*/, double XX1, double XX2, double& YY, double& DYDX1,
           double& DYDX2, int unit, int& IERR) {
  lint2(X1, X2, Y, N1, LD, N2, XX1, XX2, YY, DYDX1, DYDX2, unit, IERR);
}

void LINT2(std::span<const float> X1, std::span<const float> X2, std::span<const float> Y, int N1,
           int LD, int N2, int /*spare*/, float XX1, float XX2, float& YY, float& DYDX1,
           float& DYDX2, int unit, int& IERR) {
  lint2(X1, X2, Y, N1, LD, N2, XX1, XX2, YY, DYDX1, DYDX2, unit, IERR);
}

void LINTC1(std::span<const float> X, std::span<const std::complex<float>> Y, int N, int /*LD*/,
            float XX, int& hint, std::complex<float>& YY, std::complex<float>& DYDX, int unit,
            int& IERR) {
  if (N == 1) {
    YY = Y[0];
    if (X[0] != 0.0f) DYDX = Y[0] / X[0];
    return;
  }
  if (N <= 0) {
    IERR = -1;
    dimension_message(unit, "NX1 = ", N);
    ERRWAR("LINTC1", 0, unit, IERR);
    return;
  }
  const int k = hinted_interval(X, N, XX, hint);
  const float h = X[k] - X[k - 1];
  const float t = XX - X[k - 1];
  const std::complex<float> y0 = Y[k - 1];
  const std::complex<float> y1 = Y[k];
  const std::complex<float> slope = (y1 - y0) / h;
  DYDX = slope;
  const float m0 = std::abs(y0);
  const float m1 = std::abs(y1);
  // Halfway between 1 and i the linear value 0.5 + 0.5i has modulus 0.707, while the interpolated
  // modulus is 1; YY becomes 0.707 + 0.707i. DYDX stays the slope of the linear value, not of YY.
  const float mi = m0 + (m1 - m0) / h * t;
  YY = with_modulus(y0 + slope * t, mi);
}

void LINTC2(std::span<const float> X1, std::span<const float> X2,
            std::span<const std::complex<float>> Y, int N1, int LD, int N2, int /*spare*/,
            float XX1, float XX2, int& hint1, int& hint2, std::complex<float>& YY,
            std::complex<float>& DYDX1, std::complex<float>& DYDX2, int unit, int& IERR) {
  if (N2 <= 0) {
    IERR = -1;
    dimension_message(unit, "NX2 = ", N2);
    ERRWAR("LINTC2", 0, unit, IERR);
    return;
  }
  // A single column needs no interval, and hint2 is then left unchanged.
  const int j = N2 == 1 ? 1 : hinted_interval(X2, N2, XX2, hint2);

  auto column = [&](int col, std::complex<float>& value, std::complex<float>& slope) {
    int status = 0;
    const std::size_t start = static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(LD);
    LINTC1(X1, Y.subspan(start), N1, LD, XX1, hint1, value, slope, unit, status);
    if (status != 0) {
      IERR = -1;
      ERRWAR("LINTC2", 0, unit, IERR);
      return false;
    }
    return true;
  };

  std::complex<float> a0, s0;
  if (!column(j, a0, s0)) return;
  if (N2 == 1) {
    YY = a0;
    DYDX1 = s0;
    if (X2[0] != 0.0f) DYDX2 = a0 / X2[0];
    return;
  }
  std::complex<float> a1, s1;
  // This call starts from the hint1 the first column left behind; with increasing X1 it settles on
  // the same interval, so both columns use the same rows.
  if (!column(j + 1, a1, s1)) return;
  const float h = X2[j] - X2[j - 1];
  const float t = XX2 - X2[j - 1];
  DYDX2 = (a1 - a0) / h;
  DYDX1 = s0 + (s1 - s0) * t / h;
  // a0 and a1 already carry interpolated moduli from LINTC1, so mi is interpolated in both
  // directions. DYDX2 is likewise taken from these rescaled values.
  const float m0 = std::abs(a0);
  const float m1 = std::abs(a1);
  const float mi = m0 + (m1 - m0) / h * t;
  YY = with_modulus(a0 + DYDX2 * t, mi);
}

namespace {

// Message line and the offending abscissas, five to a line.
void abscissa_message(int unit, std::string_view what, std::span<const double> values) {
  unit_write(unit, Line().X(7).A(what).A("NOT IN INCREASING ORDER:").str());
  Line ln;
  int on_line = 0;
  for (double v : values) {
    if (on_line == 0) ln.X(4);
    ln.PE(v, 12, 3);
    if (++on_line == 5) {
      unit_write(unit, ln.str());
      ln.clear();
      on_line = 0;
    }
  }
  // Writes the last, partly filled line; a count divisible by five leaves nothing here, so no
  // blank line follows.
  if (on_line > 0) unit_write(unit, ln.str());
}

}  // namespace

void DDLINT(std::span<const double> Y, std::span<double> YI, std::span<const double> X,
            std::span<const double> XI, int N, int M, int& ICHECK, int unit, int& IERR) {
  IERR = 0;
  if (ICHECK == 0) {
    // Returns with ICHECK still 0. A call with a non-zero ICHECK skips this branch and needs N >=
    // 2, because the end segments read two nodes.
    if (N < 2) {
      for (int i = 0; i < M; ++i) YI[i] = Y[0];
      return;
    }
    for (int i = 0; i < N - 1; ++i) {
      // Written as a negated comparison so that a NaN difference is refused along with equal or
      // falling abscissas.
      if (!(X[i + 1] - X[i] > 0.0)) {
        IERR = -1;
        ERRRTN("DDLINT", 1011, unit, IERR);
        abscissa_message(unit, "ABSCISSA OF TABULATED FUNCTION ", X.first(N));
        return;
      }
    }
    if (M != 1) {
      for (int i = 0; i < M - 1; ++i) {
        if (!(XI[i + 1] - XI[i] > 0.0)) {
          IERR = -2;
          ERRRTN("DDLINT", 1012, unit, IERR);
          abscissa_message(unit, "ABSCISSA FOR INTERPOLATED VALUES ", XI.first(M));
          return;
        }
      }
    }
  }
  // Reached only when the checks passed or were skipped. A caller that passes this 1 back with
  // other abscissas gets them unchecked.
  ICHECK = 1;

  const f1view<const double> x(X);
  const f1view<const double> y(Y);
  int k = 1;  // running index: increasing XI make the pass linear in N + M
  for (int i = 0; i < M; ++i) {
    const double xx = XI[i];
    if (xx >= x(N)) {
      YI[i] = y(N) + (y(N - 1) - y(N)) * (xx - x(N)) / (x(N - 1) - x(N));
    } else if (xx < x(1)) {
      YI[i] = y(1) + (y(2) - y(1)) * (xx - x(1)) / (x(2) - x(1));
    } else {
      // Any real xx stops by X(N); the bound stops a NaN, which no comparison places.
      int j = k;
      while (j < N && !(xx < x(j))) ++j;
      // Here xx is not below x(1), so the scan has moved j to at least 2 and j - 1 is a valid
      // node. The next point resumes at k = j - 1, the left end of this interval.
      YI[i] = y(j - 1) + (xx - x(j - 1)) / (x(j) - x(j - 1)) * (y(j) - y(j - 1));
      k = j - 1;
    }
  }
}

// Weights each ordinate by the distance to the other point: through (0, 10) and (4, 20), X = 1
// gives (1 * 20 + 3 * 10) / 4 = 12.5.
float LINP2(float X1, float Y1, float X2, float Y2, float X) {
  return ((X - X1) * Y2 + (X2 - X) * Y1) / (X2 - X1);
}

float SLOPE2(float X1, float Y1, float X2, float Y2) {
  return (Y2 - Y1) / (X2 - X1);
}

void INTP2T(std::span<const float> Z1, std::span<const float> D1, std::span<const float> S1, int N1,
            std::span<const float> Z2, std::span<const float> D2, std::span<const float> S2, int N2,
            int LS, double W1, double W2, double Z, std::span<double> V, int& IERR) {
  IERR = 0;
  V[0] = V[1] = V[2] = 0.0;
  if (N1 < 1 || N2 < 1) {
    IERR = -2;
    return;
  }
  const double deepest = W1 * Z1[N1 - 1] + W2 * Z2[N2 - 1];
  if (deepest == 0.0) {
    IERR = -1;
    return;
  }
  // Relative depth, 0 at coordinate 0 and 1 at the weighted deepest level. Both profiles are read
  // at the same h, not at the same Z: with weights of 0.5 and deepest levels -100 and -200, Z =
  // -75 gives h = 0.5, hence -50 in the first and -100 in the second.
  const double h = Z / deepest;

  struct Mix {
    int a, b;  // one-based levels
    double t;  // weight of level b
  };
  // Level pair of one profile; false when the point has no interval in it.
  auto locate = [h](std::span<const float> zp, int np, Mix& mix) {
    // Beyond either end the profile is held constant: both indices name the end level and all the
    // weight goes to b.
    if (h < 0.0) {
      mix = {1, 1, 1.0};
      return true;
    }
    if (h > 1.0) {
      mix = {np, np, 1.0};
      return true;
    }
    const double g = h * zp[np - 1];
    // Finds the first level at or below g. For levels 0, -50, -100 and g = -75 that is i = 3, with
    // t = -25 / -50 = 0.5. A one-level profile never enters the loop and so fails for h from 0 to
    // 1.
    for (int i = 2; i <= np; ++i) {
      if (zp[i - 1] <= g) {
        const double dz = double(zp[i - 1]) - double(zp[i - 2]);
        if (dz == 0.0) return false;
        mix = {i - 1, i, (g - zp[i - 2]) / dz};
        return true;
      }
    }
    return false;
  };

  Mix m1{}, m2{};
  // Both profiles are located before anything is added, so a failure in the second cannot leave
  // the first one's share in V.
  if (!locate(Z1, N1, m1) || !locate(Z2, N2, m2)) {
    IERR = -2;
    return;
  }
  auto add = [&](std::span<const float> dp, std::span<const float> sp, double wp, const Mix& m) {
    const double ua = 1.0 - m.t;
    const double ub = m.t;
    const double da = dp[m.a - 1], db = dp[m.b - 1];
    const double sa = sp[m.a - 1], sb = sp[m.b - 1];
    // Each level is resolved into components before mixing, because averaging the angles would go
    // wrong where directions wrap round at a full turn. The weights are applied as given, with no
    // division by their sum.
    V[0] += wp * (ua * sa * std::cos(da) + ub * sb * std::cos(db));
    V[1] += wp * (ua * sa * std::sin(da) + ub * sb * std::sin(db));
    V[2] += wp * (ua * sp[LS + m.a - 1] + ub * sp[LS + m.b - 1]);
  };
  add(D1, S1, W1, m1);
  add(D2, S2, W2, m2);
}

}  // namespace tendra
