// LAPACK and BLAS entry points the tests take their expected values from,
// and helpers that move matrices between skyline, dense and band storage.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

extern "C" {
void dsygvd_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a,
             const int* lda, double* b, const int* ldb, double* w, double* work, const int* lwork,
             int* iwork, const int* liwork, int* info, std::size_t, std::size_t);
void dstev_(const char* jobz, const int* n, double* d, double* e, double* z, const int* ldz,
            double* work, int* info, std::size_t);
void dpbsv_(const char* uplo, const int* n, const int* kd, const int* nrhs, double* ab,
            const int* ldab, double* b, const int* ldb, int* info, std::size_t);
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, std::size_t);
void dgemm_(const char* ta, const char* tb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc, std::size_t, std::size_t);
void dsymv_(const char* uplo, const int* n, const double* alpha, const double* a, const int* lda,
            const double* x, const int* incx, const double* beta, double* y, const int* incy,
            std::size_t);
void dtrmv_(const char* uplo, const char* trans, const char* diag, const int* n, const double* a,
            const int* lda, double* x, const int* incx, std::size_t, std::size_t, std::size_t);
}

namespace tendra::test {

// A symmetric matrix in skyline storage with one-based pointers.
struct SkylineMatrix {
  int n = 0;
  std::vector<std::int32_t> msky;
  std::vector<double> sm;

  int top(int j) const { return j == 1 ? 1 : j - (msky[j - 1] - msky[j - 2]) + 1; }
  bool inside(int i, int j) const { return i <= j ? i >= top(j) : j >= top(i); }
  double& at(int i, int j) {  // i <= j
    return sm[msky[j - 1] - (j - i) - 1];
  }
  double get(int i, int j) const {
    if (i > j) std::swap(i, j);
    if (i < top(j)) return 0.0;
    return sm[msky[j - 1] - (j - i) - 1];
  }
  // Full column-major copy.
  std::vector<double> dense() const {
    std::vector<double> d(static_cast<std::size_t>(n) * n, 0.0);
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) d[(i - 1) + static_cast<std::size_t>(j - 1) * n] = get(i, j);
    }
    return d;
  }
};

// Skyline pointers from the top row of each column.
inline std::vector<std::int32_t> pointers_from_tops(const std::vector<int>& tops) {
  std::vector<std::int32_t> msky(tops.size());
  int pos = 0;
  for (std::size_t j = 0; j < tops.size(); ++j) {
    pos += static_cast<int>(j) + 1 - tops[j] + 1;
    msky[j] = pos;
  }
  return msky;
}

// Random symmetric positive definite matrix on a random profile (column j
// reaches at most `reach` rows up); diagonal dominance makes it definite.
inline SkylineMatrix random_spd(int n, int reach, std::mt19937& rng) {
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  std::vector<int> tops(n);
  for (int j = 1; j <= n; ++j) {
    std::uniform_int_distribution<int> up(0, std::min(reach, j - 1));
    tops[j - 1] = j - up(rng);
  }
  SkylineMatrix a;
  a.n = n;
  a.msky = pointers_from_tops(tops);
  a.sm.assign(a.msky.back(), 0.0);
  std::vector<double> rowsum(n, 0.0);
  for (int j = 1; j <= n; ++j) {
    for (int i = a.top(j); i < j; ++i) {
      const double v = val(rng);
      a.at(i, j) = v;
      rowsum[i - 1] += std::abs(v);
      rowsum[j - 1] += std::abs(v);
    }
  }
  for (int j = 1; j <= n; ++j) a.at(j, j) = rowsum[j - 1] + 0.5 + 0.5 * (val(rng) + 1.0);
  return a;
}

// Same profile as `shape`, other random values: positive definite.
inline SkylineMatrix random_spd_like(const SkylineMatrix& shape, std::mt19937& rng) {
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  SkylineMatrix b = shape;
  std::vector<double> rowsum(b.n, 0.0);
  for (int j = 1; j <= b.n; ++j) {
    for (int i = b.top(j); i < j; ++i) {
      const double v = 0.5 * val(rng);
      b.at(i, j) = v;
      rowsum[i - 1] += std::abs(v);
      rowsum[j - 1] += std::abs(v);
    }
  }
  for (int j = 1; j <= b.n; ++j) b.at(j, j) = rowsum[j - 1] + 1.0 + val(rng) * 0.25;
  return b;
}

// Generalised eigenvalues of (A, B) by dsygvd, ascending; vectors in `z`
// when given (B-orthonormal columns).
inline std::vector<double> generalised_eigenvalues(std::vector<double> a, std::vector<double> b,
                                                   int n, std::vector<double>* z = nullptr) {
  const int itype = 1;
  const char jobz = z ? 'V' : 'N';
  std::vector<double> w(n);
  int lwork = -1;
  int liwork = -1;
  double wq = 0;
  int iwq = 0;
  int info = 0;
  dsygvd_(&itype, &jobz, "U", &n, a.data(), &n, b.data(), &n, w.data(), &wq, &lwork, &iwq, &liwork,
          &info, 1, 1);
  lwork = static_cast<int>(wq);
  liwork = iwq;
  std::vector<double> work(lwork);
  std::vector<int> iwork(liwork);
  dsygvd_(&itype, &jobz, "U", &n, a.data(), &n, b.data(), &n, w.data(), work.data(), &lwork,
          iwork.data(), &liwork, &info, 1, 1);
  if (info != 0) w.clear();
  if (z) *z = a;
  return w;
}

}  // namespace tendra::test
