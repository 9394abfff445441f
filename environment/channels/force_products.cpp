/*
 * Multiplies complex wave amplitudes by values interpolated from a body's force tables. MUCOVI
 * works component by component, UNDIRC sums over the directions at each frequency, and DRTAIL
 * treats the amplitudes from index NF on with the highest tabulated frequency alone. The first two
 * pass has_table, then look up values through an Interpolator whose search hints live for one
 * call; nothing is kept between calls.
 */
#include "environment/channels/force_products.h"

#include <cmath>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/units.h"

namespace tendra {

namespace {

using cfloat = std::complex<float>;

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// Principal square root of a real coefficient: a negative one subtracts.
cfloat root(float d) { return d >= 0.0f ? cfloat(std::sqrt(d), 0.0f) : cfloat(0.0f, std::sqrt(-d)); }

// The transfer value at (beta, w) by code; st the interpolation status.
struct Interpolator {
  int code, ndir, nfrq;
  std::span<const float> tdir, tfreq;
  std::span<const cfloat> ct;
  std::span<const float> rt;
  int unit;
  // Kept between calls of at() and set back to -1 by the callers; the real lookups do not take
  // them, so they matter for code 3 only.
  int hint1 = -1, hint2 = -1;
  cfloat at(float beta, float w, int& st) {
    if (code == 3) {
      cfloat h, d1, d2;
      if (ndir == 1)
        LINTC1(tfreq, ct, nfrq, 1, w, hint2, h, d1, unit, st);
      else
        LINTC2(tdir, tfreq, ct, ndir, ndir, nfrq, 0, beta, w, hint1, hint2, h, d1, d2, unit, st);
      return h;
    }
    float d = 0.0f, s1 = 0.0f, s2 = 0.0f;
    if (ndir == 1)
      LINT1(tfreq, rt, nfrq, 1, w, d, s1, unit, st);
    else
      LINT2(tdir, tfreq, rt, ndir, ndir, nfrq, 0, beta, w, d, s1, s2, unit, st);
    // The root is taken after interpolation: halfway between 4 and -4 the coefficient is 0 and so
    // is the result, whereas averaging the roots 2 and 2i would give 1+i.
    return root(d);
  }
};

// Whether the code asks for a product with a transfer table and the table
// has directions; a table without them is reported (IERR -1).
bool has_table(std::string_view name, int ICODE, int NDIRTF, int LUNIT, int& IERR) {
  // Any other code ends the caller quietly, with R and IERR left as they were.
  if (ICODE != 3 && ICODE != 7) return false;
  if (NDIRTF < 1) {
    IERR = -1;
    ERRWAR(name, 50, LUNIT, IERR);
    return false;
  }
  return true;
}

}  // namespace

void MUCOVI(int ICODE, int N, std::span<const float> W, std::span<const float> DIR,
            std::span<const std::complex<float>> A, int NDIRTF, std::span<const float> TDIR,
            int NFRQTF, std::span<const float> TFREQ, std::span<const std::complex<float>> CT,
            std::span<const float> RT, std::span<std::complex<float>> R, int LUNIT, int& IERR) {
  if (!has_table("MUCOVI", ICODE, NDIRTF, LUNIT, IERR)) return;
  Interpolator ip{ICODE, NDIRTF, NFRQTF, TDIR, TFREQ, CT, RT, LUNIT};
  for (int i = 0; i < N; ++i) {
    int st = 0;
    // The frequency search continues from the previous component; in two
    // dimensions the direction changes, so both searches start afresh.
    if (NDIRTF > 1) ip.hint1 = ip.hint2 = -1;
    const cfloat h = ip.at(DIR[sz(i)], W[sz(i)], st);
    // at() returns a value even when the lookup fails, so st must be tested before h is used.
    if (st != 0) {
      IERR = -1;
      const int label = ICODE == 3 ? (NDIRTF == 1 ? 3200 : 3400) : (NDIRTF == 1 ? 7200 : 7500);
      ERRWAR("MUCOVI", label, LUNIT, IERR);
      return;
    }
    R[sz(i)] = A[sz(i)] * h;
  }
}

void UNDIRC(int ICODE, int NDIR, std::span<const float> DIRS, int NF, std::span<const float> DWW,
            std::span<const std::complex<float>> A, int NDIRTF, std::span<const float> TDIR,
            int NFRQTF, std::span<const float> TFREQ, std::span<const std::complex<float>> CT,
            std::span<const float> RT, std::span<std::complex<float>> R, int LUNIT, int& IERR) {
  if (!has_table("UNDIRC", ICODE, NDIRTF, LUNIT, IERR)) return;
  if (NDIRTF == 1)
    for (int d = 0; d < NDIR; ++d)
      if (std::fabs(DIRS[sz(d)] - TDIR[0]) > 0.01f) {
        IERR = -1;
        unit_write(LUNIT, Line().X(5).A("COEFFICENTS ARE GIVEN FOR DIRECTION ").G(TDIR[0], 10, 3).A(" ONLY").str());
        unit_write(LUNIT, Line().X(5).A("WAVE DIRECTION IS ").G(DIRS[sz(d)], 10, 4).str());
        ERRWAR("UNDIRC", 305, LUNIT, IERR);
        return;
      }
  Interpolator ip{ICODE, NDIRTF, NFRQTF, TDIR, TFREQ, CT, RT, LUNIT};
  for (int i = 0; i < NF; ++i) {
    // DWW holds the step first and the lowest frequency second: with {0.1, 0.3}, i = 2 gives 0.5.
    const float w = DWW[1] + static_cast<float>(i) * DWW[0];
    // h lives outside the direction loop because a table with one direction is looked up only at d
    // = 0, and that value then serves the other directions.
    cfloat sum{}, h{};
    for (int d = 0; d < NDIR; ++d) {
      int st = 0;
      if (NDIRTF > 1) {
        ip.hint1 = ip.hint2 = -1;
        h = ip.at(DIRS[sz(d)], w, st);
      } else if (d == 0) {
        h = ip.at(0.0f, w, st);
      }
      if (st != 0) {
        IERR = -1;
        const int label = ICODE == 3 ? (NDIRTF == 1 ? 315 : 340) : (NDIRTF == 1 ? 715 : 740);
        ERRWAR("UNDIRC", label, LUNIT, IERR);
        return;
      }
      sum += A[sz(i * NDIR + d)] * h;
    }
    R[sz(i)] = sum;
  }
}

void DRTAIL(int N, std::span<const float> DIRS, int NF, int NFMAX,
            std::span<const std::complex<float>> A, int NDIRTF, std::span<const float> TDIR,
            int NFRQTF, std::span<const float> RT, std::complex<float>& R) {
  R = cfloat{};
  if (N <= 0 || NF >= NFMAX) return;
  // First direction of the highest frequency row: with NFRQTF = 10 and NDIRTF = 4 this is 36.
  const std::size_t top = sz((NFRQTF - 1) * NDIRTF);
  for (int d = 0; d < N; ++d) {
    float coef = RT[top];
    if (NDIRTF > 1) {
      // One-based upper end of the pair to interpolate between. For TDIR {0, 1, 2} and a wave
      // direction of 1.5 it becomes 3, so zero-based entries 1 and 2 are used; below the table the
      // first pair serves, above it the last.
      int j = NDIRTF;
      for (int m = 2; m <= NDIRTF; ++m)
        if (!(TDIR[sz(m - 1)] < DIRS[sz(d)])) {
          j = m;
          break;
        }
      coef = LINP2(TDIR[sz(j - 2)], RT[top + sz(j - 2)], TDIR[sz(j - 1)], RT[top + sz(j - 1)],
                   DIRS[sz(d)]);
    }
    cfloat sum{};
    for (int k = NF; k < NFMAX; ++k) sum += A[sz(k * N + d)];
    R += root(coef) * sum;
  }
}

}  // namespace tendra
