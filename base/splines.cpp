/*
 * Fits cubic splines by solving a tridiagonal system for the second derivatives at the nodes and
 * turning these into slopes, so that value and derivatives inside an interval follow from its left
 * node. SPLIN3 and SPLIN3A differ in spacing and end conditions but share solve_moments and
 * node_slopes, in that order, since the slopes overwrite the elimination factors in column 1 of W.
 * SPLIN3 can then evaluate, from the W just fitted or from an earlier fit with the same N, LW, X
 * and Y.
 */
#include "base/splines.h"

#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"

namespace tendra {

namespace {

void too_few_points(std::string_view name, int N, int unit, int& IERR) {
  IERR = -1;
  ERRRTN(name, 7000, unit, IERR);
  unit_write(unit,
             Line().A("       LESS THAN 4 INPUT POINTS GIVEN - NO OF POINTS : ").I(N, 2).str());
  unit_write(unit, "");
  unit_write(unit, "");
}

// Not-a-knot end factors: the third derivative is continuous across X(2) and
// X(N-1), which folds M(1) and M(N) into the rows of M(2) and M(N-1).
struct NotAKnot {
  float g1, g2, g3, g4;
};

// Row i (2..N-1) of the moment equations, normalised as
// lam*M(i-1) + M(i) + mu*M(i+1) = 3*q.
struct Row {
  float lam, mu, q;
};

// Tridiagonal elimination for the interior second derivatives W(2..N-1, 2),
// with W(1, 2) and W(N, 2) given; column 1 holds the elimination factors.
// row(i, r) fills row i and returns false when the table fails there.
template <class RowFn>
int solve_moments(int N, const f1view<float>& W, RowFn row, const NotAKnot* nak) {
  for (int i = 2; i <= N - 1; ++i) {
    Row r{};
    if (!row(i, r)) return i;
    if (i == 2) {
      r.q -= r.lam / 3.0f * W(1, 2);
      r.lam = 0.0f;
    }
    if (i == N - 1) {
      // M(N) now sits on the right-hand side; its coupling must go with it or
      // the back substitution adds it a second time.
      r.q -= r.mu / 3.0f * W(N, 2);
      r.mu = 0.0f;
    }
    if (nak) {
      if (i == 2) {
        r.q *= nak->g1;
        r.mu *= nak->g2;
      }
      if (i == N - 1) {
        r.lam *= nak->g4;
        r.q *= nak->g3;
      }
    }
    // Each row is reduced to M(i) = W(i, 1)*M(i+1) + W(i, 2), which the backward loop resolves
    // from N-1 down. Row 2 multiplies W(1, 1) by lam = 0, so that element must be finite, which is
    // why the callers set it to 0.
    const float b = 1.0f / (r.lam * W(i - 1, 1) + 1.0f);
    W(i, 1) = -r.mu * b;
    W(i, 2) = b * (3.0f * r.q - r.lam * W(i - 1, 2));
  }
  for (int i = N - 1; i >= 2; --i) W(i, 2) = W(i, 2) + W(i, 1) * W(i + 1, 2);
  return 0;
}

// Node slopes from the moments; h(i) is the length of interval i.
template <class SpacingFn>
void node_slopes(int N, const f1view<const float>& Y, const f1view<float>& W, SpacingFn h) {
  for (int i = 1; i <= N - 1; ++i) {
    const float hi = h(i);
    W(i, 1) = (Y(i + 1) - Y(i)) / hi - hi * (W(i, 2) / 3.0f + W(i + 1, 2) / 6.0f);
  }
  const float hn = h(N - 1);
  W(N, 1) = (Y(N) - Y(N - 1)) / hn + hn * (W(N, 2) / 3.0f + W(N - 1, 2) / 6.0f);
}

void evaluate(int N, const f1view<const float>& X, const f1view<const float>& Y,
              const f1view<float>& W, float SA, float SB, int M, std::span<const float> XO,
              std::span<float> YO, const f1view<float>& D) {
  // k stays in 1..N-1 and is kept from point to point, so ordered XO need few search steps. For a
  // NaN both comparisons are false, and the results are NaN.
  int k = 1;
  int coef_k = 0;  // interval whose coefficients are held
  float xk = 0, yk = 0, s0 = 0, m0 = 0, c = 0;
  for (int j = 1; j <= M; ++j) {
    const float u = XO[j - 1];
    int below_or_above = 0;  // -1 extrapolate below, +1 above
    if (u < X(k)) {
      int i = k - 1;
      while (i >= 1 && !(X(i) <= u)) --i;
      if (i >= 1) {
        k = i;
      } else {
        below_or_above = -1;
      }
    } else if (u > X(k + 1)) {
      // X(k+1) is known to lie below u, so the search starts at k+2: with X = 1, 2, 3, 4, k = 1
      // and u = 3.5 it stops at i = 4 and takes k = 3.
      int i = k + 2;
      while (i <= N && !(X(i) >= u)) ++i;
      if (i <= N) {
        k = i - 1;
      } else {
        below_or_above = 1;
      }
    }
    if (below_or_above < 0) {
      YO[j - 1] = Y(1) - SA * (X(1) - u);
      D(j, 1) = SA;
      D(j, 2) = 0.0f;
      k = 1;
      continue;
    }
    if (below_or_above > 0) {
      YO[j - 1] = Y(N) + SB * (u - X(N));
      D(j, 1) = SB;
      D(j, 2) = 0.0f;
      k = N - 1;
      continue;
    }
    if (coef_k != k) {
      xk = X(k);
      yk = Y(k);
      s0 = W(k, 1);
      m0 = W(k, 2);
      c = (W(k + 1, 2) - m0) / (X(k + 1) - xk);
      coef_k = k;
    }
    const float t = u - xk;
    YO[j - 1] = yk + t * (s0 + t * (m0 / 2.0f + t * c / 6.0f));
    D(j, 1) = s0 + t * (m0 + t * c / 2.0f);
    D(j, 2) = m0 + t * c;
  }
}

}  // namespace

void SPLIN3(int N, int LW, std::span<const float> X, std::span<const float> Y, std::span<float> W,
            float& S1, float& SN, int IEXT, float SA, float SB, int IFIT, int M, int LD,
            std::span<const float> XO, std::span<float> YO, std::span<float> D, int unit,
            int& IERR) {
  IERR = 0;
  const f1view<float> Dv(D, LD);
  if (N == 1) {
    for (int j = 1; j <= M; ++j) {
      YO[j - 1] = Y[0];
      Dv(j, 1) = 0.0f;
      Dv(j, 2) = 0.0f;
    }
    return;
  }
  // Also with IFIT > 0: no earlier fit can have succeeded on fewer points.
  if (N < 4) {
    too_few_points("SPLIN3", N, unit, IERR);
    return;
  }
  const f1view<const float> x(X);
  const f1view<const float> y(Y);
  const f1view<float> w(W, LW);

  if (IFIT <= 0) {
    const bool not_a_knot = IFIT == -1;
    if (not_a_knot) {
      // Zero end moments leave the right-hand sides unchanged in the elimination; the real ones
      // are filled in after the solve, before node_slopes needs them.
      S1 = 0.0f;
      SN = 0.0f;
    }
    const float h1 = x(2) - x(1);
    w(1, 2) = S1;
    w(N, 2) = SN;
    w(1, 1) = 0.0f;

    int bad = 0;
    // The negated test also catches a NaN spacing. bad is the left node of the rejected interval,
    // so the report prints x(bad) and x(bad + 1).
    if (!(h1 > 0.0f)) {
      bad = 1;
    } else {
      NotAKnot nak{};
      auto row = [&](int i, Row& r) {
        const float hp = x(i) - x(i - 1);
        const float hi = x(i + 1) - x(i);
        if (!(hi > 0.0f)) return false;
        if (not_a_knot && i == 2) {
          const float rr = h1 / hi;
          nak.g1 = 1.0f / (1.0f + rr / 2.0f);
          nak.g2 = (1.0f - rr * rr) * nak.g1;
        }
        if (not_a_knot && i == N - 1) {
          const float ss = hi / hp;
          nak.g3 = 1.0f / (1.0f + ss / 2.0f);
          nak.g4 = (1.0f - ss * ss) * nak.g3;
        }
        const float dp = (y(i) - y(i - 1)) / hp;
        const float di = (y(i + 1) - y(i)) / hi;
        const float a = 1.0f / (hp + hi);
        r.q = a * (di - dp);
        r.lam = hp * a / 2.0f;
        r.mu = 0.5f - r.lam;
        return true;
      };
      bad = solve_moments(N, w, row, not_a_knot ? &nak : nullptr);
    }
    if (bad != 0) {
      IERR = -2;
      ERRRTN("SPLIN3", 7000, unit, IERR);
      unit_write(unit, Line()
                           .A("       X(IN) = ")
                           .PE(x(bad), 21, 14)
                           .A(" X(IN+1) = ")
                           .PE(x(bad + 1), 21, 14)
                           .str());
      return;
    }
    if (not_a_knot) {
      const float d32 = x(3) - x(2);
      w(1, 2) = (x(3) - x(1)) / d32 * w(2, 2) - h1 / d32 * w(3, 2);
      const float dn = x(N - 1) - x(N - 2);
      w(N, 2) = (x(N) - x(N - 2)) / dn * w(N - 1, 2) - (x(N) - x(N - 1)) / dn * w(N - 2, 2);
    }
    node_slopes(N, y, w, [&](int i) { return x(i + 1) - x(i); });
  }

  if (M < 1) return;
  float sa = w(1, 1);
  float sb = w(N, 1);
  if (IEXT == 2) {
    sa = (y(2) - y(1)) / (x(2) - x(1));
    sb = (y(N) - y(N - 1)) / (x(N) - x(N - 1));
  } else if (IEXT == 3) {
    sa = SA;
    sb = SB;
  }
  evaluate(N, x, y, w, sa, sb, M, XO, YO, Dv);
}

void SPLIN3A(int N, int LW, float H, std::span<const float> Y, std::span<float> W, float S1,
             float SN, int unit, int& IERR) {
  IERR = 0;
  if (N == 1) return;
  if (N < 4) {
    too_few_points("SPLIN3A", N, unit, IERR);
    return;
  }
  const f1view<const float> y(Y);
  const f1view<float> w(W, LW);
  w(1, 2) = S1;
  w(N, 2) = SN;
  w(1, 1) = 0.0f;
  auto row = [&](int i, Row& r) {
    const float dp = (y(i) - y(i - 1)) / H;
    const float di = (y(i + 1) - y(i)) / H;
    // The general row with hp = hi = H, where a = 1/(2*H) and lam = mu = 1/4.
    r.q = (di - dp) / (2.0f * H);
    r.lam = 0.25f;
    r.mu = 0.25f;
    return true;
  };
  solve_moments(N, w, row, nullptr);
  node_slopes(N, y, w, [H](int) { return H; });
}

}  // namespace tendra
