/*
 * Fills, copies, converts and combines arrays owned by the caller, keeping no state between calls.
 * The plain fills and copies take their length from bounded, which reconciles the caller's count
 * with the spans. The matrix and lookup routines address elements one-based through f1view, with
 * the leading dimension as its last argument.
 */
#include "base/array_utils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/error_stack.h"
#include "base/one_based.h"
#include "base/packed_text.h"

namespace tendra {

namespace {

// Number of elements a routine may touch: the caller's count, never below 0
// and never beyond the span.
std::size_t bounded(std::int64_t n, std::size_t size) {
  // n is tested before the cast, since a negative count would become a huge unsigned one:
  // bounded(-2, 3) is 0 and bounded(5, 3) is 3.
  return n < 1 ? 0 : std::min(static_cast<std::size_t>(n), size);
}

constexpr int kMaxTextWords = 64;  // INT2CH works through a 256-character buffer

}  // namespace

void ZERSGL(std::span<float> A, int N) {
  std::fill_n(A.begin(), bounded(N, A.size()), 0.0f);
}

void ZERINT(std::span<std::int32_t> IA, int N) {
  std::fill_n(IA.begin(), bounded(N, IA.size()), 0);
}

void ZERDBL(std::span<double> D, int N, int M) {
  // Each factor is tested by itself because two negative ones have a positive product. The product
  // is formed in 64 bits: 50000 by 50000 does not fit an int.
  if (N < 1 || M < 1) return;
  std::fill_n(D.begin(), bounded(std::int64_t{N} * M, D.size()), 0.0);
}

void ZERCPX(std::span<std::complex<float>> C, int N) {
  std::fill_n(C.begin(), bounded(N, C.size()), std::complex<float>{});
}

void DBLSGL(std::span<const double> D, std::span<float> S, int N) {
  const std::size_t n = bounded(N, std::min(D.size(), S.size()));
  for (std::size_t i = 0; i < n; ++i) S[i] = static_cast<float>(D[i]);
}

void SGLDBL(std::span<const float> S, std::span<double> D, int N) {
  const std::size_t n = bounded(N, std::min(S.size(), D.size()));
  for (std::size_t i = 0; i < n; ++i) D[i] = S[i];
}

void CPYIAR(std::span<const std::int32_t> IA, std::span<std::int32_t> IB, int N) {
  const std::size_t n = bounded(N, std::min(IA.size(), IB.size()));
  // memmove allows the overlap and leaves the bit patterns alone; the guard keeps the possibly
  // null pointer of an empty span out of the call.
  if (n > 0) std::memmove(IB.data(), IA.data(), n * sizeof(std::int32_t));
}

void CPYDAR(std::span<const double> DA, std::span<double> DB, int N) {
  const std::size_t n = bounded(N, std::min(DA.size(), DB.size()));
  if (n > 0) std::memmove(DB.data(), DA.data(), n * sizeof(double));
}

void GATIND(std::span<const std::int32_t> A, std::span<std::int32_t> B, int N,
            std::span<const std::int32_t> IX) {
  const f1view<const std::int32_t> a(A);
  const std::size_t n = bounded(N, std::min(B.size(), IX.size()));
  // With A = {7, 8, 9} and IX = {3, 1}, B becomes {9, 7}. The count is limited by B and IX only,
  // so the values in IX must themselves be positions within A.
  for (std::size_t i = 0; i < n; ++i) B[i] = a(IX[i]);
}

void INT2CH(std::string& TEXT, std::span<const std::int32_t> IW, int NW) {
  const std::size_t nw = bounded(std::min(NW, kMaxTextWords), IW.size());
  const std::string chars = unpack_text(IW.first(nw));
  // Blanking first leaves no old characters behind a short text; the length of TEXT never changes.
  std::fill(TEXT.begin(), TEXT.end(), ' ');
  std::copy_n(chars.begin(), std::min(chars.size(), TEXT.size()), TEXT.begin());
}

void TRAN33(std::span<double, 6> V, std::span<const double, 9> T) {
  const f1view<const double> t(T.data(), 9, 3);
  // All results wait in w because every component needs the three old values of its half of V.
  double w[6];
  for (int h = 0; h < 6; h += 3) {
    for (int i = 1; i <= 3; ++i) {
      w[h + i - 1] = t(i, 1) * V[h] + t(i, 2) * V[h + 1] + t(i, 3) * V[h + 2];
    }
  }
  std::copy_n(w, 6, V.begin());
}

void GMPROD(std::span<const float> A, std::span<const float> B, std::span<float> C, int M, int K,
            int N, int LDA, int LDB, int LDC) {
  const f1view<const float> a(A, LDA);
  const f1view<const float> b(B, LDB);
  const f1view<float> c(C, LDC);
  for (int j = 1; j <= N; ++j) {
    for (int i = 1; i <= M; ++i) {
      // C must not share storage with A or B, which are still being read while C is filled.
      double sum = 0.0;
      for (int k = 1; k <= K; ++k) sum += double{a(i, k)} * double{b(k, j)};
      c(i, j) = static_cast<float>(sum);
    }
  }
}

void M3INV(std::span<const float, 9> A, std::span<float, 9> AI, int unit, int& IERR) {
  IERR = 0;
  const f1view<const float> a(A.data(), 9, 3);
  // Signed cofactor C(i, j) from the cyclic successors of row i and column j.
  auto cof = [&a](int i, int j) {
    // For i = 2 the successors are 3 and 1. This cyclic order already carries the sign, so no
    // alternating factor is applied.
    const int i1 = i % 3 + 1, i2 = (i + 1) % 3 + 1;
    const int j1 = j % 3 + 1, j2 = (j + 1) % 3 + 1;
    return double{a(i1, j1)} * a(i2, j2) - double{a(i1, j2)} * a(i2, j1);
  };
  const double det = a(1, 1) * cof(1, 1) + a(1, 2) * cof(1, 2) + a(1, 3) * cof(1, 3);
  if (det == 0.0) {
    IERR = -1;
    ERRWAR("M3INV ", 1000, unit, IERR);
    return;
  }
  const f1view<float> ai(AI.data(), 9, 3);
  for (int j = 1; j <= 3; ++j) {
    // The swapped indices give the transposed cofactors that an inverse needs. A is read until the
    // last element, so AI must not overlap it.
    for (int i = 1; i <= 3; ++i) ai(i, j) = static_cast<float>(cof(j, i) / det);
  }
}

double VECLEN(std::span<const double, 3> P, std::span<const double, 3> Q) {
  const double dx = P[0] - Q[0], dy = P[1] - Q[1], dz = P[2] - Q[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void GATHRV(int direction, std::span<float> VAL, int NL, std::span<const std::int32_t> LIST, int k1,
            int k2, int IO, int IS, std::span<const std::int32_t> T,
            std::span<const std::int32_t> IDS, int LT, std::span<float> ST, int /*unit*/,
            int& /*IERR*/) {
  if (direction != 1 && direction != 2) return;
  // Entries are pairs stored LT to a column: k1 = 2, k2 = 1 gives offset 2, so T[2] is the count
  // and T[3] the first position.
  const std::ptrdiff_t entry = 2 * (std::ptrdiff_t{LT} * (k2 - 1) + (k1 - 1));
  const int n = T[entry];
  const int c = T[entry + 1];
  if (n < 1) return;
  const f1view<const std::int32_t> ids(IDS);
  const f1view<float> st(ST);
  // Cut to the shorter of LIST and VAL, so a hit is always a valid index into VAL.
  const auto list = LIST.first(bounded(NL, std::min(LIST.size(), VAL.size())));
  for (int r = 0; r < n; ++r) {
    const auto hit = std::find(list.begin(), list.end(), ids(c + r));
    if (hit == list.end()) continue;
    float& val = VAL[static_cast<std::size_t>(hit - list.begin())];
    // With IO = 10, IS = 3, c = 2 and r = 1 the element is 10 + 2*3 = 16.
    float& store = st(IO + std::ptrdiff_t{c - 1 + r} * IS);
    if (direction == 1) {
      store = val;
    } else {
      val = store;
    }
  }
}

}  // namespace tendra
