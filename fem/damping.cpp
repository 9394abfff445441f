#include "fem/damping.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fem/kernels/block_transforms.h"

namespace tendra {

namespace {

// K := Tb^T K Tb for NDOF 6 or 12 (full symmetric result).
void congruence(std::span<double> K, std::span<const double> T, int ndof) {
  int status = 0;
  if (ndof == 6) {
    TTKT6(K, T);
  } else {
    TTKT12(K, T, status);
  }
}

}  // namespace

void PDAMP(const DampingControl& w, double alpha, double beta, std::span<const double> T,
           std::span<const double> K, std::span<const double> M, std::span<const double> CRS5,
           int NDOF, std::span<const double> V1, std::span<const double> V2, std::span<double> CE,
           std::span<double> CS, std::span<double> FD, int /*unit*/, int& IERR) {
  IERR = 0;
  if (w.force == 0 && w.matrix == 0) return;
  const int n = NDOF;
  const int nn = n * n;
  if (w.force != 0) std::fill(FD.begin(), FD.begin() + n, 0.0);
  if (w.matrix == 1 && w.option != 0) {
    if (w.option == 1 && w.rayleigh == 1) {
      if (std::abs(alpha) >= 0.000001) {
        const double keep = w.local == 1 ? 1.0 : 0.0;
        if (w.lcons == 0) {
          for (int i = 0; i < n; ++i) CE[i + n * i] = keep * CE[i + n * i] + alpha * M[i];
        } else {
          for (int i = 0; i < nn; ++i) CE[i] = keep * CE[i] + alpha * M[i];
        }
      }
      if (std::abs(beta) > 0.000001) {
        for (int i = 0; i < nn; ++i) CE[i] += beta * K[i];
      }
    }
    if (w.option == 1 && w.keep_axes == 0) {
      // CE goes back to element axes (the congruence with the transposed T);
      // CS = T^T CE T is then the matrix before that turn, T being orthogonal.
      std::copy(CE.begin(), CE.begin() + nn, CS.begin());
      std::array<double, 9> tt;
      for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) tt[i + 3 * j] = T[j + 3 * i];
      }
      congruence(CE, tt, n);
      // The congruence mirrors the upper triangle; CS is given the same form.
      for (int j = 0; j < n; ++j) {
        for (int i = j + 1; i < n; ++i) CS[i + n * j] = CS[j + n * i];
      }
    } else {
      std::copy(CE.begin(), CE.begin() + nn, CS.begin());
      if (w.keep_axes == 0) congruence(CS, T, n);
    }
  }
  if (w.matrix == 1 && w.crs5 == 1) {
    if (w.option != 0) {
      for (int i = 0; i < nn; ++i) CS[i] += CRS5[i];
    } else {
      std::copy(CRS5.begin(), CRS5.begin() + nn, CS.begin());
    }
  }
  if (w.force != 0) {
    const int h = n / 2;
    std::array<double, 12> v{};
    for (int i = 0; i < h; ++i) {
      v[i] = V1[i];
      v[h + i] = V2[i];
    }
    // The sums in local storage: FD and CS are spans the compiler cannot
    // tell apart.
    std::array<double, 12> f{};
    add_element_matrix_times(CS.data(), v.data(), n, f.data());
    for (int i = 0; i < n; ++i) FD[i] += f[i];
  }
}

void LDSCAL(std::span<double> A, double AX, double AT, double AB) {
  auto factor = [](double f) { return f > 0.00001 ? f : 0.0; };
  auto scale_group = [&](std::initializer_list<int> dofs, double f) {
    for (int j : dofs) {
      for (int i : dofs) {
        if (i > j) continue;
        A[(i - 1) + 12 * (j - 1)] *= f;
        A[(j - 1) + 12 * (i - 1)] = A[(i - 1) + 12 * (j - 1)];
      }
    }
  };
  scale_group({1, 7}, factor(AX));
  scale_group({4, 10}, factor(AT));
  scale_group({2, 6, 8, 12}, factor(AB));
  scale_group({3, 5, 9, 11}, factor(AB));
}

}  // namespace tendra
