/*
 * Turns a wind spectrum into the matrices PHI and GAM that advance a small linear filter by one
 * time step. INITIALIZE_WIND takes the continuous matrices A and B from wind_filter_model; with
 * zero wind it sums a short series itself, otherwise wind_filter_discrete forms the matrix
 * exponential from eigenvectors and then the input vector. Matrices are stored column by column
 * with N as the leading dimension, as LAPACK expects, also when N is below the array bound.
 * Failures go to ERRWAR under one name with IERR = -1; on success IERR is not written, so it must
 * be 0 on entry.
 */
#include "bodies/coupled/wind_filter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>

#include "base/error_stack.h"

extern "C" {
// Fortran routines take every argument by address. The two trailing sizes are the hidden lengths
// of the two character arguments; cgesv_ has no character argument and so none.
void sgeev_(const char* jobvl, const char* jobvr, const int* n, float* a, const int* lda, float* wr,
            float* wi, float* vl, const int* ldvl, float* vr, const int* ldvr, float* work,
            const int* lwork, int* info, std::size_t, std::size_t);
void cgesv_(const int* n, const int* nrhs, std::complex<float>* a, const int* lda, int* ipiv,
            std::complex<float>* b, const int* ldb, int* info);
}

namespace tendra {

namespace {

constexpr int kWindMaxOrder = 3;
using WindMatrix = std::array<float, kWindMaxOrder * kWindMaxOrder>;
using WindComplexMatrix = std::array<std::complex<float>, kWindMaxOrder * kWindMaxOrder>;

// Gamma = 0.5 sqrt(pi DT) (I + Phi) B: the noise held over the step enters
// by the trapezoidal rule, scaled to the unit-variance samples of the loop.
void wind_input_vector(int n, std::span<const float> phi, std::span<const float> b, float dt,
                       std::span<float> gam) {
  // For a very short step Phi is close to I, and the result tends to sqrt(pi DT) B.
  const float scale = 0.5f * std::sqrt(std::numbers::pi_v<float> * dt);
  for (int i = 0; i < n; ++i) {
    float s = b[static_cast<std::size_t>(i)];
    for (int j = 0; j < n; ++j) {
      s += phi[static_cast<std::size_t>(j * n + i)] * b[static_cast<std::size_t>(j)];
    }
    gam[static_cast<std::size_t>(i)] = scale * s;
  }
}

}  // namespace

// Returns 0, or the label to report: order 3 with kind 1 gives 500, order 2 with kind 5 gives
// 1000. The order is checked before A is touched, which keeps N within the fixed arrays.
int wind_filter_model(int KIND, int N, float U, float W3, float W4, float W5, std::span<float> A,
                      std::span<float> B) {
  constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;
  if (N != 2 && N != 3) return 500;
  if (N == 3 && KIND != 5) return 500;
  if (N == 2 && KIND != 1 && KIND != 2) return 1000;
  for (int k = 0; k < N * N; ++k) A[static_cast<std::size_t>(k)] = 0.0f;
  const auto a = [&](int i, int j) -> float& { return A[static_cast<std::size_t>((j - 1) * N + i - 1)]; };
  if (N == 2) {
    // Kinds 1 and 2 scale with U and leave W3 unused: U = 20 and W4 = 500 give a frequency of
    // 0.04. W4 must not be 0.
    const float fp = U / W4;
    const float S = 4.0f * W5 * U * W4;
    const float w = two_pi * fp;
    const float g = std::sqrt(S / two_pi);
    const bool first = KIND == 1;
    const float c2 = first ? 0.63611954f : 7.794343f;
    const float c1 = first ? 2.0429337f : 6.6798778f;
    const float d1 = first ? 0.17350619f : 5.8376875f;
    const float d0 = first ? 1.2902118f : 1.512539f;
    const float a2 = c2 * w * w, a1 = c1 * w;
    a(1, 2) = 1.0f;
    a(2, 1) = -a2;
    a(2, 2) = -a1;
    B[0] = g * w * d0;
    // The first state then follows the input with numerator g w d0 s + g w² d1 over s² + a1 s +
    // a2. The term a1 * B[0] is subtracted because the damping in the last row of A adds it back.
    B[1] = g * w * w * d1 - a1 * g * w * d0;
    return 0;
  }
  // The NPD spectrum at 10 m: peak frequency and level from the mean wind.
  const float s = W3 / 10.0f;
  // Uses W3 alone, not U. W3 = 10 gives s = 1, a frequency of 1 / 172 and a level of 320.
  const float fp = std::pow(s, 0.75f) / 172.0f;
  const float S = 320.0f * s * s;
  const float w = two_pi * fp;
  const float g = std::sqrt(S / two_pi);
  const float a3 = 0.6039895f * w * w * w, a2 = 4.6496367f * w * w, a1 = 5.6581826f * w;
  const float bc = 0.3943421f * g * w * w * w, bb = 1.748892f * g * w * w, ba = 0.87403005f * g * w;
  a(1, 2) = 1.0f;
  a(2, 3) = 1.0f;
  a(3, 1) = -a3;
  a(3, 2) = -a2;
  a(3, 3) = -a1;
  B[0] = ba;
  B[1] = bb - a1 * ba;
  // Same scheme as for order 2, one step further: this equals bc - a1 * B[1] - a2 * B[0] written
  // out, so changing B[1] means changing this line too.
  B[2] = (bc - a1 * bb) - (a2 - a1 * a1) * ba;
  return 0;
}

void wind_filter_discrete(int N, std::span<const float> A, std::span<const float> B, float DT,
                          std::span<float> PHI, std::span<float> GAM, int unit, int& IERR) {
  const auto fail = [&](int label) {
    IERR = -1;
    ERRWAR("INITIALIZE_WIND", label, unit, IERR);
  };
  const auto n = static_cast<std::size_t>(N);
  WindMatrix work_a{};
  // sgeev overwrites its matrix, so it works on a copy and the caller's A stays intact.
  std::copy_n(A.begin(), n * n, work_a.begin());
  WindMatrix vr{};
  // Phi = V diag(exp(lambda DT)) V^-1 from the eigenvectors of A.
  std::array<float, kWindMaxOrder> wr{}, wi{};
  std::array<float, 8 * kWindMaxOrder> work{};
  // With right eigenvectors sgeev needs at least 4N words of work space; 8N fits the array for N
  // up to 3.
  const int lwork = 8 * N, one = 1;
  float vl_dummy = 0.0f;
  int info = 0;
  sgeev_("N", "V", &N, work_a.data(), &N, wr.data(), wi.data(), &vl_dummy, &one, vr.data(), &N,
         work.data(), &lwork, &info, 1, 1);
  if (info != 0) {
    fail(3000);
    return;
  }
  WindComplexMatrix v{}, vinv{};
  for (std::size_t k = 0; k < n; ++k) {
    // LAPACK returns a complex pair as two real columns, the real part and then the imaginary
    // part. They become two conjugate columns here, and the extra step of k passes over the
    // partner.
    if (wi[k] != 0.0f && k + 1 < n) {
      for (std::size_t i = 0; i < n; ++i) {
        v[k * n + i] = {vr[k * n + i], vr[(k + 1) * n + i]};
        v[(k + 1) * n + i] = {vr[k * n + i], -vr[(k + 1) * n + i]};
      }
      ++k;
    } else {
      for (std::size_t i = 0; i < n; ++i) v[k * n + i] = vr[k * n + i];
    }
  }
  // The identity is the right-hand side, so cgesv leaves the inverse in its place. It also
  // overwrites its matrix with the factors, hence the copy of v, which is still needed for the
  // product.
  for (std::size_t i = 0; i < n; ++i) vinv[i * n + i] = 1.0f;
  WindComplexMatrix vcopy = v;
  std::array<int, kWindMaxOrder> ipiv{};
  cgesv_(&N, &N, vcopy.data(), &N, ipiv.data(), vinv.data(), &N, &info);
  // A nonzero code here includes a singular V, when A has no full set of eigenvectors.
  if (info != 0) {
    fail(3100);
    return;
  }
  std::array<std::complex<float>, kWindMaxOrder> ex{};
  for (std::size_t k = 0; k < n; ++k) ex[k] = std::exp(std::complex<float>(wr[k], wi[k]) * DT);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      std::complex<float> s = 0.0f;
      for (std::size_t k = 0; k < n; ++k) s += v[k * n + i] * ex[k] * vinv[j * n + k];
      // The terms of a conjugate pair add up to a real number, so the imaginary part dropped here
      // is only rounding.
      PHI[j * n + i] = s.real();
    }
  }
  // Must follow the loop above, as it reads the finished PHI.
  wind_input_vector(N, PHI, B, DT, GAM);
}

void INITIALIZE_WIND(int KIND, int N, float U, float W3, float W4, float W5, float DT,
                     std::span<float> PHI, std::span<float> GAM, int unit, int& IERR) {
  const auto fail = [&](int label) {
    IERR = -1;
    ERRWAR("INITIALIZE_WIND", label, unit, IERR);
  };
  WindMatrix A{};
  std::array<float, kWindMaxOrder> B{};
  if (const int label = wind_filter_model(KIND, N, U, W3, W4, W5, A, B); label != 0) {
    fail(label);
    return;
  }
  const auto n = static_cast<std::size_t>(N);

  // Without mean wind the filter is still: A is nilpotent (no eigenvector
  // basis), its exponential the finite series, and there is no input.
  if ((KIND == 5 ? W3 : U) == 0.0f) {
    WindMatrix a2{};
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        // For order 2 this product is zero; for order 3 only its element (1, 3) is 1, and the next
        // power vanishes, so the series below is exact.
        for (std::size_t k = 0; k < n; ++k) a2[j * n + i] += A[k * n + i] * A[j * n + k];
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < n; ++j) {
        // For order 3 and DT = 0.1 the first row becomes 1, 0.1, 0.005.
        PHI[j * n + i] = (i == j ? 1.0f : 0.0f) + A[j * n + i] * DT + 0.5f * a2[j * n + i] * DT * DT;
      }
      GAM[i] = 0.0f;
    }
    return;
  }

  wind_filter_discrete(N, A, B, DT, PHI, GAM, unit, IERR);
}

}  // namespace tendra
