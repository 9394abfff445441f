/*
 * Finds the eigenvalues of a symmetric tridiagonal matrix by QL sweeps that overwrite D and E in
 * place. The three public solvers share one routine and differ in how many rows of the eigenvector
 * matrix they carry along: none, all, or the last. The convergence tolerance comes from the
 * decimal precision measured at run time.
 */
#include "linalg/tridiagonal_eigen.h"

#include <cmath>
#include <cstddef>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/report_lines.h"

namespace tendra {

namespace {

// Counts how many times 1 can be divided by ten and still change 1.0 when added. In double, 1 +
// 1e-15 exceeds 1 but 1 + 1e-16 rounds back to it, so k stops at 16 and the result is 15. The
// volatile store keeps extra register precision out of the test.
int decimal_digits() {
  volatile double one_plus = 0.0;
  double x = 1.0;
  int k = 1;
  for (; k <= 50; ++k) {
    x /= 10.0;
    one_plus = 1.0 + x;
    if (!(one_plus > 1.0)) break;
  }
  return k - 1;
}

// Implicit QL with implicit shifts; the rotations are applied to the columns
// of z (rows by nt) when z is given: the whole eigenvector matrix when rows
// is nt, its last row alone when rows is 1.
void implicit_ql(double* d, double* e, double* z, int rows, int nt, int lpu, const char* routine,
                 int& ierr) {
  ierr = 0;
  if (z != nullptr) {
    const int offset = nt - rows;  // the first row of the identity kept
    for (int j = 0; j < nt; ++j) {
      for (int i = 0; i < rows; ++i) {
        z[i + static_cast<std::ptrdiff_t>(j) * rows] = i + offset == j ? 1.0 : 0.0;
      }
    }
  }
  if (nt <= 1) return;
  const double eps = std::pow(10.0, -decimal_digits());
  // After this shift e[i] couples rows i and i+1, and the zero at the end closes the last block.
  for (int i = 0; i < nt - 1; ++i) e[i] = e[i + 1];
  e[nt - 1] = 0.0;

  for (int l = 0; l < nt; ++l) {
    int sweeps = 0;
    for (;;) {
      int m = l;
      // Looks for the first negligible coupling at or after l; rows l to m form a block of their
      // own, and m == l means d[l] has converged.
      for (; m < nt - 1; ++m) {
        if (std::abs(e[m]) <= eps * (std::abs(d[m]) + std::abs(d[m + 1]))) break;
      }
      if (m == l) break;
      if (sweeps == 30) {
        ierr = -(l + 1);
        if (lpu >= 1) {
          vekta_error_head(lpu, routine);
          unit_write(lpu, Line()
                              .X(5)
                              .A("ONLY")
                              .I(l + 1, 5)
                              .A("  OF")
                              .I(nt, 5)
                              .A("  EIGENVALUES HAVE CONVERGED")
                              .str());
        }
        return;
      }
      ++sweeps;
      double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
      double r = std::hypot(g, 1.0);
      // g becomes d[m] minus the shift; the sign choice avoids cancellation. For d = {2, 2} and
      // e[0] = -1 the shift is 3, and one sweep gives {3, 1} up to rounding.
      g = d[m] - d[l] + e[l] / (g + (g >= 0.0 ? r : -r));
      double s = 1.0;
      double c = 1.0;
      double p = 0.0;
      bool underflow = false;
      for (int i = m - 1; i >= l; --i) {
        double f = s * e[i];
        const double b = c * e[i];
        r = std::hypot(f, g);
        e[i + 1] = r;
        // A zero radius would make the divisions below fail. The sweep is abandoned with the
        // pending p applied, and the block is searched again for the same l.
        if (r == 0.0) {
          d[i + 1] -= p;
          e[m] = 0.0;
          underflow = true;
          break;
        }
        s = f / r;
        c = g / r;
        g = d[i + 1] - p;
        r = (d[i] - g) * s + 2.0 * c * b;
        p = s * r;
        d[i + 1] = g + p;
        g = c * r - b;
        if (z != nullptr) {
          double* zi = z + static_cast<std::ptrdiff_t>(i) * rows;
          double* zi1 = zi + rows;
          // Each row is rotated independently of the others, which is why a single row can be
          // carried alone.
          for (int k = 0; k < rows; ++k) {
            f = zi1[k];
            zi1[k] = s * zi[k] + c * f;
            zi[k] = c * zi[k] - s * f;
          }
        }
      }
      if (underflow) continue;
      d[l] -= p;
      e[l] = g;
      e[m] = 0.0;
    }
  }
}

}  // namespace

int IMACHC(int code) {
  switch (code) {
    case 1:
      return 5;
    case 2:
      return 6;
    case 3:
      return decimal_digits();
    case 4:
      return 2147483647;
    case 5:
    case 6:
      return 308;
    case 7:
      return 32;
    case 8:
      return 4;
    case 9:
      return 2;
    default:
      return 0;
  }
}

void QLS3D(std::span<double> D, std::span<double> E, int NT, int LPU, int& IERR) {
  implicit_ql(D.data(), E.data(), nullptr, 0, NT, LPU, "QLS3D", IERR);
}

void QLS3DV(std::span<double> D, std::span<double> E, std::span<double> Z, int NT, int LPU,
            int& IERR) {
  implicit_ql(D.data(), E.data(), Z.data(), NT, NT, LPU, "QLS3DV", IERR);
}

void tridiagonal_last_components(std::span<double> D, std::span<double> E, std::span<double> W,
                                 int NT, int LPU, int& IERR) {
  implicit_ql(D.data(), E.data(), W.data(), 1, NT, LPU, "QLS3D", IERR);
}

}  // namespace tendra
