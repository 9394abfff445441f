#include "linalg/orthogonalisation.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/dot_kernel.h"
#include "linalg/report_lines.h"

namespace tendra {

namespace {

void inner_product_line(int lpu, int k, const char* when, double value) {
  unit_write(lpu,
             Line().X(5).A("INNER-PRODUCT WITH VECTOR").I(k, 5).A(when).PE(value, 11, 3).str());
}

}  // namespace

void DAXPYS(std::span<double> Y, std::span<const double> X, int INCY, int INCX, double A, int N) {
  if (N < 1 || A == 0.0) return;
  double* y = Y.data();
  const double* x = X.data();
  if (INCX == 1 && INCY == 1) {
    for (int k = 0; k < N; ++k) y[k] += A * x[k];
    return;
  }
  for (int k = 0; k < N; ++k) {
    y[static_cast<std::ptrdiff_t>(k) * INCY] += A * x[static_cast<std::ptrdiff_t>(k) * INCX];
  }
}

void ORTHO1(std::span<const double> Q, std::span<double> V, double TOL, int N, int NV, int KIND,
            int IPRINT, int LPU, int& NPURGE, int& IERR) {
  IERR = 0;
  NPURGE = 0;
  if (NV < 1 || (KIND != 1 && KIND != 2)) return;
  const bool trace = LPU >= 1 && IPRINT >= 6;
  double* v = V.data();
  for (int k = 1; k <= NV; ++k) {
    const double* q = Q.data() + static_cast<std::ptrdiff_t>(k - 1) * N;
    const double c = detail::dot_unit(q, v, N);
    if (trace) inner_product_line(LPU, k, "  (BEFORE PURGING) = ", -c);
    const bool purge = KIND == 1 || std::abs(c) > TOL;
    if (purge) {
      for (int i = 0; i < N; ++i) v[i] -= c * q[i];
      if (KIND == 2) ++NPURGE;
      if (trace && IPRINT >= 7) {
        const double after = KIND == 1 ? -detail::dot_unit(q, v, N) : -c;
        inner_product_line(LPU, k, "  (AFTER PURGING)  = ", after);
      }
    }
  }
  const double r = std::sqrt(detail::dot_unit(v, v, N));
  if (r < TOL) {
    IERR = -1;
    if (LPU >= 1) {
      vekta_error_head(LPU, "ORTHO1");
      unit_write(LPU, "     VECTOR IS LINEAR DEPENDENT");
    }
    return;
  }
  for (int i = 0; i < N; ++i) v[i] /= r;
}

void VRORT(std::span<const double> Q, std::span<double> V, double TOL, int N, int NV, int MODE,
           int IPRINT, int LPU, int& IERR) {
  IERR = 0;
  if (MODE == 0 || NV < 1) return;
  const bool trace = LPU > 0 && IPRINT > 4;
  if (trace) {
    unit_write_empty(LPU, 3);
    unit_write(LPU, Line().X(5).A("REORTHOGONALIZING VECTOR NO.").I(NV + 1, 4).str());
    if (MODE < 0) {
      unit_write(
          LPU,
          Line().X(5).A("USING A MULTI-PASS (=").I(std::abs(MODE), 3).A(") G-S PROCEDURE").str());
      unit_write(LPU, "");
    } else {
      unit_write(LPU, "     USING AN ITERATIVE G-S PROCEDURE");
      unit_write(LPU, Line().X(5).A("WITH TOLERANCE         =").PE(TOL, 11, 3).A("  AND").str());
      unit_write(LPU, Line().X(5).A("MAX. NO. OF ITERATIONS =").I(MODE, 3).str());
      unit_write(LPU, "");
      unit_write(LPU, "     FIRST PASS :  NO ITERATION");
      unit_write(LPU, "");
    }
  }
  int npurge = 0;
  int status = 0;
  auto failed = [&]() {
    if (status == 0) return false;
    IERR = status;
    if (LPU > 0) {
      vekta_error_head(LPU, "VRORT");
      unit_write(LPU,
                 Line().X(5).A("VECTOR NO").I(NV + 1, 5).A(" CANNOT BE MADE ORTHOGONAL").str());
    }
    return true;
  };
  if (MODE < 0) {
    for (int pass = 1; pass <= -MODE; ++pass) {
      ORTHO1(Q, V, TOL, N, NV, 1, IPRINT, LPU, npurge, status);
      if (failed()) return;
    }
    return;
  }
  ORTHO1(Q, V, TOL, N, NV, 1, IPRINT, LPU, npurge, status);
  if (failed()) return;
  if (MODE == 1) return;
  for (int pass = 1; pass <= MODE - 1; ++pass) {
    if (trace) unit_write(LPU, Line().X(5).A("ITERATION NO.").I(pass, 5).str());
    ORTHO1(Q, V, TOL, N, NV, 2, IPRINT, LPU, npurge, status);
    if (failed()) return;
    if (trace) {
      unit_write(LPU,
                 Line().X(5).A("NO. OF VECTORS CONTRIBUTING TO THE PURGING :").I(npurge, 5).str());
    }
    if (npurge == 0) return;
  }
  IERR = 1;
  if (LPU >= 1) {
    unit_write_empty(LPU, 3);
    unit_write(LPU, "   * WARNING FROM  V E K T A  LIBRARY ROUTINE VRORT");
    unit_write(LPU, Line().X(5).A("REORTHOGONALIZATION OF VECTOR NO.").I(NV + 1, 5).str());
    unit_write(LPU, Line().X(5).A("NOT ACCOMPLISHED IN").I(MODE, 4).A("  ITERATIONS").str());
    unit_write(LPU, Line().X(5).A("(WITH TOL =").PE(TOL, 11, 3).A(")").str());
  }
}

}  // namespace tendra
