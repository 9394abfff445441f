/*
 * Factorises and solves complex symmetric systems in skyline storage and multiplies such matrices
 * by blocks of vectors. Complex values are adjacent pairs of doubles, and MSKY holds the position,
 * from 1, of each column's diagonal, which is the last entry of that column. COMSOL overwrites A
 * with the factors L and D, then reduces and back-substitutes each right-hand side in place; later
 * calls can reuse those factors. DC_PRESKY needs the matrix itself, so it must get A before
 * factorisation or a copy. Products are unconjugated throughout, as the matrix is symmetric and
 * not Hermitian.
 */
#include "viv_module/response/complex_skyline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/dot_kernel.h"
#include "linalg/report_lines.h"

namespace tendra {

namespace {

using detail::load_pair;
using detail::Pair;
using detail::store_pair;

// One complex value as (real, imaginary).
inline Pair complex_splat(double v) {
  return Pair{v, v};
}

inline Pair complex_swap(Pair a) {
  return __builtin_shufflevector(a, a, 1, 0);
}

// a b, unconjugated.
inline Pair complex_times(Pair a, Pair b) {
  // For (1 + 2i)(3 + 4i) the first term is (3, 6) and the second (2, 1) * (-4, 4) = (-8, 4), which
  // add up to (-5, 10).
  return a * complex_splat(b[0]) + complex_swap(a) * Pair{-b[1], b[1]};
}

inline double complex_modulus(Pair a) {
  return std::sqrt(a[0] * a[0] + a[1] * a[1]);
}

// 1/d through the squared modulus of d.
inline Pair complex_reciprocal(Pair d) {
  // The caller must exclude a zero d; the factorisation tests the pivot's modulus first. For 3 +
  // 4i, q = 1/25 and the result is 0.12 - 0.16i.
  const double q = 1.0 / (d[0] * d[0] + d[1] * d[1]);
  return Pair{d[0] * q, -d[1] * q};
}

// a/d through the squared modulus of d.
inline Pair complex_divide(Pair a, Pair d) {
  const double q = d[0] * d[0] + d[1] * d[1];
  return Pair{(a[0] * d[0] + a[1] * d[1]) / q, (a[1] * d[0] - a[0] * d[1]) / q};
}

// Unconjugated sum of x(k) y(k) over n contiguous complex values. The real
// and imaginary products are gathered apart and combined once, in two
// interleaved chains so that short skyline columns do not wait on one
// accumulator.
inline Pair complex_dot_unit(const double* x, const double* y, int n) {
  Pair re_a{0.0, 0.0}, im_a{0.0, 0.0}, re_b{0.0, 0.0}, im_b{0.0, 0.0};
  int k = 0;
  for (; k + 1 < n; k += 2) {
    const Pair x0 = load_pair(x + 2 * k), x1 = load_pair(x + 2 * k + 2);
    re_a += x0 * complex_splat(y[2 * k]);
    im_a += x0 * complex_splat(y[2 * k + 1]);
    re_b += x1 * complex_splat(y[2 * k + 2]);
    im_b += x1 * complex_splat(y[2 * k + 3]);
  }
  // An odd n leaves one value for this step; n = 0 passes both steps and gives zero.
  if (k < n) {
    const Pair x0 = load_pair(x + 2 * k);
    re_a += x0 * complex_splat(y[2 * k]);
    im_a += x0 * complex_splat(y[2 * k + 1]);
  }
  const Pair re = re_a + re_b, im = im_a + im_b;
  // re = (sum xr yr, sum xi yr), im = (sum xr yi, sum xi yi)
  return Pair{re[0] - im[1], re[1] + im[0]};
}

// The grouped sums of CDOTPR and CDOTRI: the leading n mod `group` products
// one by one, then whole groups, each group summed before it is added.
std::complex<double> complex_dot_grouped(const double* x, const double* y, int incx, int incy,
                                         int n, int group) {
  if (n < 1) return {0.0, 0.0};
  const std::ptrdiff_t sx = 2 * static_cast<std::ptrdiff_t>(incx);
  const std::ptrdiff_t sy = 2 * static_cast<std::ptrdiff_t>(incy);
  // A negative increment starts at the far end: n = 3 with incx = -1 begins at the third value and
  // walks back to the first.
  const double* px = incx < 0 ? x - (n - 1) * sx : x;
  const double* py = incy < 0 ? y - (n - 1) * sy : y;
  double re = 0.0, im = 0.0;
  // With n = 12 and groups of 5, two products are added singly and then two groups. The grouping
  // fixes the order of the additions and thereby the rounding of the result.
  const int lead = n % group;
  int k = 0;
  for (; k < lead; ++k, px += sx, py += sy) {
    re += px[0] * py[0] - px[1] * py[1];
    im += px[0] * py[1] + px[1] * py[0];
  }
  for (; k < n; k += group) {
    double gr = 0.0, gi = 0.0;
    for (int g = 0; g < group; ++g, px += sx, py += sy) {
      gr += px[0] * py[0] - px[1] * py[1];
      gi += px[0] * py[1] + px[1] * py[0];
    }
    re += gr;
    im += gi;
  }
  return {re, im};
}

void comsol_head(int lpu) {
  vekta_error_head(lpu, "COMSOL");
  unit_write(lpu, "");
}

void comsol_parameters(int lpu, int neq2, int nrhs, int iflag) {
  // A negative unit silences the COMSOL messages, while unit 0 still writes; DC_PRESKY is silent
  // at 0 as well.
  if (lpu < 0) return;
  comsol_head(lpu);
  unit_write(lpu, "     ILLEGAL PARAMETER(S) :  NEQ2    NRHS   IFLAG");
  unit_write(lpu, Line().I(neq2, 33).I(nrhs, 8).I(iflag, 8).str());
}

void comsol_profile(int lpu, int j, int before, int at) {
  if (lpu < 0) return;
  comsol_head(lpu);
  unit_write(lpu, "     INCORRECT ENTRIES IN MSKY :  J   MSKY(J-1)  MSKY(J)");
  unit_write(lpu, Line().I(j, 35).I(before, 11).I(at, 9).str());
}

void comsol_zero_pivot(int lpu, int j) {
  if (lpu < 0) return;
  comsol_head(lpu);
  unit_write(lpu, Line().X(5).A("ZERO PIVOT ELEMENT IN EQUATION").I(j, 6).str());
}

void comsol_unstable(int lpu, int j, double eps, double ajj, double djj) {
  if (lpu < 0) return;
  comsol_head(lpu);
  unit_write(lpu, Line().X(5).A("EQUATION").I(j, 6).A("  FAILED THE STABILITY TEST").str());
  unit_write(lpu, Line().X(5).A("EPS =").PE(eps, 12, 4).str());
  unit_write(lpu, Line().X(5).A("ABS(A(I,I)) =").PE(ajj, 12, 4).str());
  unit_write(lpu, Line().X(5).A("ABS(D(I,I)) =").PE(djj, 12, 4).str());
}

// The height includes the diagonal. MSKY = 1, 3, 6 gives heights 1, 2 and 3, so column 3 is stored
// from row 1 down.
inline int complex_column_height(const std::int32_t* msky, int j) {
  return j == 1 ? 1 : msky[j - 1] - msky[j - 2];
}

// Column-by-column reduction of the skyline in place (Crout order): the
// rows of column j are reduced by the finished columns above, then divided
// by their pivots. Returns 0 or the status, with ieq at the equation.
int complex_factorise(double* a, const std::int32_t* msky, double eps, int neq, int lpu, int& ieq) {
  // Reciprocals of the latest pivots, one division per column instead of
  // one per multiplier; older pivots (very tall columns) are divided by.
  constexpr int kRing = 256;
  // Slot k mod 256 holds the reciprocal of pivot k until column k + 256 overwrites it, so it is
  // valid while j - k is below 256.
  Pair reciprocal[kRing];
  for (int j = 1; j <= neq; ++j) {
    const int h = complex_column_height(msky, j);
    double* diag = a + 2 * static_cast<std::ptrdiff_t>(msky[j - 1] - 1);
    // A column with only its diagonal has nothing to reduce: its pivot is the given value, tested
    // for zero but not for stability.
    if (h == 1) {
      const Pair d = load_pair(diag);
      if (complex_modulus(d) == 0.0) {
        ieq = j;
        comsol_zero_pivot(lpu, j);
        return -3;
      }
      reciprocal[j % kRing] = complex_reciprocal(d);
      continue;
    }
    // A height above j would reach over row 1, and one below 1 means that MSKY does not increase.
    // The test is made column by column, so the columns before j are already overwritten when it
    // fails.
    if (h > j || h < 1) {
      ieq = j;
      comsol_profile(lpu, j, msky[j - 2], msky[j - 1]);
      return -2;
    }
    const int i0 = j - h + 1;
    double* col = diag - 2 * static_cast<std::ptrdiff_t>(h - 1);  // row i0
    for (int i = i0 + 1; i < j; ++i) {
      // Only rows stored in both columns contribute. For j = 6 with height 4, i0 is 3; column 5
      // with height 3 also starts at row 3, so m = min(2, 2) = 2, rows 3 and 4.
      const int m = std::min(complex_column_height(msky, i) - 1, i - i0);
      if (m <= 0) continue;
      const double* li = a + 2 * static_cast<std::ptrdiff_t>(msky[i - 1] - 1 - m);
      double* uij = col + 2 * (i - i0);
      store_pair(uij, load_pair(uij) - complex_dot_unit(li, uij - 2 * m, m));
    }
    // The division by the pivots waits until the whole column is reduced, because the loop above
    // needs the undivided values. For the matrix (4, 2; 2, 5), u = 2 gives l = 0.5, s = 1 and the
    // pivot 5 - 1 = 4.
    Pair s{0.0, 0.0};
    for (int k = i0; k < j; ++k) {
      double* ukj = col + 2 * (k - i0);
      const Pair u = load_pair(ukj);
      const Pair r =
          j - k < kRing
              ? reciprocal[k % kRing]
              : complex_reciprocal(load_pair(a + 2 * static_cast<std::ptrdiff_t>(msky[k - 1] - 1)));
      const Pair l = complex_times(u, r);
      s += complex_times(u, l);
      store_pair(ukj, l);
    }
    const Pair ajj = load_pair(diag);
    const Pair d = ajj - s;
    store_pair(diag, d);
    const double dm = complex_modulus(d), am = complex_modulus(ajj);
    if (dm == 0.0) {
      ieq = j;
      comsol_zero_pivot(lpu, j);
      return -3;
    }
    // Compares the pivot with the diagonal before reduction, to detect cancellation. With eps =
    // 1e-6 and a diagonal of 5, a pivot below 5e-6 in modulus fails; an eps of 0 turns the test
    // off.
    if (dm < eps * am) {
      ieq = j;
      comsol_unstable(lpu, j, eps, am, dm);
      // The status is the negated equation number when messages are on, else -4; ieq holds the
      // equation in both cases.
      return lpu >= 0 ? -j : -4;
    }
    reciprocal[j % kRing] = complex_reciprocal(d);
  }
  return 0;
}

// L y = b, then b = D^-1 y.
void complex_forward(const double* a, const std::int32_t* msky, int neq, double* b) {
  // L has a unit diagonal that is not stored, since the pivots occupy its place. With l = 0.5 and
  // b = (8, 12), the second entry becomes 12 - 0.5 * 8 = 8.
  for (int j = 2; j <= neq; ++j) {
    const int h = complex_column_height(msky, j);
    if (h <= 1) continue;
    const double* col = a + 2 * static_cast<std::ptrdiff_t>(msky[j - 1] - h);
    double* bj = b + 2 * (j - 1);
    store_pair(bj, load_pair(bj) - complex_dot_unit(col, bj - 2 * (h - 1), h - 1));
  }
  // Kept as a separate loop because the reduction above uses the entries before their division by
  // the pivots. Pivots 4 and 4 turn (8, 8) into (2, 2).
  for (int j = 1; j <= neq; ++j) {
    double* bj = b + 2 * (j - 1);
    store_pair(bj, complex_divide(load_pair(bj),
                                  load_pair(a + 2 * static_cast<std::ptrdiff_t>(msky[j - 1] - 1))));
  }
}

// L^T x = b.
void complex_back(const double* a, const std::int32_t* msky, int neq, double* b) {
  // Goes from the last column up, so that bj is final when its multiples are taken from the rows
  // above. The example ends with 2 - 0.5 * 2 = 1, thus x = (1, 2).
  for (int j = neq; j >= 2; --j) {
    const int h = complex_column_height(msky, j);
    if (h <= 1) continue;
    const double* col = a + 2 * static_cast<std::ptrdiff_t>(msky[j - 1] - h);
    const Pair bj = load_pair(b + 2 * (j - 1));
    double* bt = b + 2 * (j - h);
    for (int k = 0; k < h - 1; ++k) {
      store_pair(bt + 2 * k, load_pair(bt + 2 * k) - complex_times(load_pair(col + 2 * k), bj));
    }
  }
}

void dc_presky_head(int lpu) {
  vekta_error_head(lpu, "DC_PRESKY");
  unit_write(lpu, "");
}

}  // namespace

void CDOTPR(std::complex<double>& result, std::span<const double> x, std::span<const double> y,
            int incx, int incy, int n) {
  result = complex_dot_grouped(x.data(), y.data(), incx, incy, n, 5);
}

double CDOTRI(std::span<const double> x, std::span<const double> y, int incx, int incy, int n,
              int part) {
  const std::complex<double> s = complex_dot_grouped(x.data(), y.data(), incx, incy, n, 6);
  // Any part other than 2 returns the real part. The groups of 6 here, against 5 in CDOTPR, can
  // make the last digits of the two differ.
  return part == 2 ? s.imag() : s.real();
}

void COMSOL(std::span<double> A, std::span<double> B, std::span<const std::int32_t> MSKY,
            double EPS, int NEQ2, int NRHS, int LPU, int IFLAG, int& IEQ, int& IERR) {
  IERR = 0;
  IEQ = 0;
  // NEQ2 counts doubles, two per equation, and is also the distance between right-hand sides in B.
  const int neq = NEQ2 / 2;
  if (NEQ2 < 2 || IFLAG < 1 || IFLAG > 6 || (IFLAG >= 4 && NRHS < 1)) {
    IERR = -1;
    comsol_parameters(LPU, NEQ2, NRHS, IFLAG);
    return;
  }
  double* a = A.data();
  const std::int32_t* msky = MSKY.data();
  if (IFLAG <= 3) {
    IERR = complex_factorise(a, msky, EPS, neq, LPU, IEQ);
    if (IERR != 0) return;
    if (IFLAG == 1) return;
    // Tested only after the factorisation, so A already holds the factors when this error is
    // returned.
    if (NRHS < 1) {
      IERR = -1;
      comsol_parameters(LPU, NEQ2, NRHS, IFLAG);
      return;
    }
  }
  // Flag 2 factorises and reduces, 3 does the full solution, 4 solves, 5 only reduces and 6 only
  // back-substitutes. Flags 4 to 6 expect A as a former call with flag 1, 2 or 3 left it.
  const bool forward = IFLAG >= 2 && IFLAG <= 5;
  const bool back = IFLAG == 3 || IFLAG == 4 || IFLAG == 6;
  for (int r = 0; r < NRHS; ++r) {
    double* b = B.data() + static_cast<std::ptrdiff_t>(r) * NEQ2;
    if (forward) complex_forward(a, msky, neq, b);
    if (back) complex_back(a, msky, neq, b);
  }
}

void DC_PRESKY(std::span<const double> A, std::span<const double> B, std::span<double> C,
               std::span<double> W, std::span<const std::int32_t> MSKY, int M, int N, int KSA,
               int IFLAG, int LPU, int& IERR) {
  IERR = 0;
  const auto illegal = [&] {
    IERR = -1;
    if (LPU <= 0) return;
    dc_presky_head(LPU);
    unit_write(
        LPU,
        Line().X(5).A("ILLEGAL PARAMETER(S) :  M, N, IFLAG =").I(M, 8).I(N, 8).I(IFLAG, 8).str());
  };
  if (M < 1 || N < 1) return illegal();
  // Otherwise A is read as a diagonal matrix of M complex values and MSKY is not consulted.
  const bool skyline = KSA >= 1 && M > 1;
  const std::int32_t* msky = MSKY.data();
  if (skyline) {
    for (int i = 2; i <= M; ++i) {
      const int h = msky[i - 1] - msky[i - 2];
      if (msky[i - 1] >= i && h <= i && h >= 1) continue;
      IERR = -2;
      if (LPU > 0) {
        dc_presky_head(LPU);
        unit_write(LPU, Line()
                            .X(5)
                            .A("MSKY IN ERROR :  I, MSKY(I-1), MSKY(I) =")
                            .I(i, 8)
                            .I(msky[i - 2], 8)
                            .I(msky[i - 1], 8)
                            .str());
      }
      return;
    }
  }
  // Comes after the profile check, so a bad MSKY is reported as -2 even if IFLAG is wrong too.
  if (IFLAG != 1 && IFLAG != -1 && IFLAG != 2 && IFLAG != -2) return illegal();
  const double* a = A.data();
  double* w = W.data();
  for (int c = 0; c < N; ++c) {
    const double* x = B.data() + 2 * static_cast<std::ptrdiff_t>(c) * M;
    if (skyline) {
      store_pair(w, complex_times(load_pair(a + 2 * static_cast<std::ptrdiff_t>(msky[0] - 1)),
                                  load_pair(x)));
      for (int i = 2; i <= M; ++i) {
        const int h = msky[i - 1] - msky[i - 2];
        const double* col = a + 2 * static_cast<std::ptrdiff_t>(msky[i - 1] - h);
        const double* xt = x + 2 * (i - h);
        // The stored column serves as row i of the lower triangle here and as column i of the
        // upper one in the loop below. This store sets w(i) before later columns add to it, so W
        // needs no clearing. For (4, 2; 2, 5) and x = (1, 2), w starts at 4, then w(2) = 2 + 10 =
        // 12 and w(1) = 4 + 4 = 8.
        store_pair(w + 2 * (i - 1), complex_dot_unit(col, xt, h));
        const Pair xi = load_pair(x + 2 * (i - 1));
        double* wt = w + 2 * (i - h);
        for (int k = 0; k < h - 1; ++k) {
          store_pair(wt + 2 * k, load_pair(wt + 2 * k) + complex_times(load_pair(col + 2 * k), xi));
        }
      }
    } else {
      for (int i = 0; i < M; ++i) {
        store_pair(w + 2 * i, complex_times(load_pair(a + 2 * i), load_pair(x + 2 * i)));
      }
    }
    // The column's product is complete in W before C is written, so C may occupy the storage of B,
    // but W needs 2 M doubles of its own.
    double* y = C.data() + 2 * static_cast<std::ptrdiff_t>(c) * M;
    for (int i = 0; i < 2 * M; ++i) {
      switch (IFLAG) {
        case 1:
          y[i] = w[i];
          break;
        case -1:
          y[i] = -w[i];
          break;
        case 2:
          y[i] += w[i];
          break;
        // Only -2 can arrive here, as other flags were rejected above.
        default:
          y[i] -= w[i];
      }
    }
  }
}

}  // namespace tendra
