#include "fem/kernels/element_expansion.h"

#include <algorithm>
#include <array>

#include "base/error_stack.h"

namespace tendra {

void ELEXPA(int MODE, int MFLAG, int NDOF1, int NDOF2, int NEXP, std::span<double> EM,
            std::span<double> EV, int unit, int& IERR) {
  IERR = 0;
  // Position of node 2's translations in the widened element.
  int p = 0;
  if (NEXP == 12 && NDOF1 == 6 && NDOF2 == 6) p = 7;
  if (NEXP == 9 && NDOF1 == 6 && NDOF2 == 3) p = 7;
  if (NEXP == 9 && NDOF1 == 3 && NDOF2 == 6) p = 4;
  if (p == 0) {
    IERR = -1;
    ERRRTN("ELEXPA", 1000, unit, IERR);
    return;
  }
  const bool vector_part = MODE >= 1;
  if (vector_part) std::fill(EV.begin() + 6, EV.begin() + 12, 0.0);

  if (MODE <= 1 && MFLAG != 0) {
    std::array<double, 9> b11, b12, b22;
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        b11[i + 3 * j] = EM[i + 6 * j];
        b12[i + 3 * j] = EM[i + 6 * (j + 3)];
        b22[i + 3 * j] = EM[i + 3 + 6 * (j + 3)];
      }
    }
    std::fill(EM.begin(), EM.begin() + 144, 0.0);
    const int q = p - 1;
    auto at = [&](int i, int j) -> double& { return EM[i + NEXP * j]; };
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        at(i, j) = b11[i + 3 * j];
        at(i, q + j) = b12[i + 3 * j];
        // The lower coupling block is the transpose of the upper one, so that a
        // matrix with unsymmetric coupling blocks stays itself.
        at(q + j, i) = b12[i + 3 * j];
        at(q + i, q + j) = b22[i + 3 * j];
      }
    }
  }

  if (vector_part && p == 7) {
    for (int i = 0; i < 3; ++i) {
      EV[6 + i] = EV[3 + i];
      EV[3 + i] = 0.0;
    }
  }
}

}  // namespace tendra
