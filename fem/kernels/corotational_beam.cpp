#include "fem/kernels/corotational_beam.h"

#include <algorithm>

#include "fem/kernels/element_helpers.h"

namespace tendra {

namespace {

// Upper-triangle pattern entries (1-based row, column).
constexpr int kPattern[26][2] = {{1, 1}, {2, 2},  {3, 3},   {4, 4},   {5, 5},   {6, 6},  {7, 7},
                                 {8, 8}, {9, 9},  {10, 10}, {11, 11}, {12, 12}, {1, 7},  {4, 10},
                                 {3, 5}, {3, 9},  {3, 11},  {5, 9},   {5, 11},  {9, 11}, {2, 6},
                                 {2, 8}, {2, 12}, {6, 8},   {6, 12},  {8, 12}};

constexpr int at(int i, int j) {
  return (i - 1) + 12 * (j - 1);
}

// c := a b for 3x3 matrices by columns.
inline void mul33(const double* a, const double* b, double* c) {
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      c[i + 3 * j] = a[i] * b[3 * j] + a[i + 3] * b[3 * j + 1] + a[i + 6] * b[3 * j + 2];
    }
  }
}

// Local rotations (e3.a2, e1.a3, e2.a1) of a triad A against the axes T.
inline void local_rotations(const double* T, const double* A, double* rot) {
  const auto dot_rows = [](const double* x, int rx, const double* y, int ry) {
    return x[rx] * y[ry] + x[rx + 3] * y[ry + 3] + x[rx + 6] * y[ry + 6];
  };
  rot[0] = dot_rows(T, 2, A, 1);
  rot[1] = dot_rows(T, 0, A, 2);
  rot[2] = dot_rows(T, 1, A, 0);
}

// T^T diag(d) T (symmetric) written to block (bi, bj) of K and, off the
// diagonal, to its mirror block (bj, bi).
inline void diag_congruence(const double* d, const double* t, double* k, int bi, int bj) {
  double u[9];  // u(k, a) = d_k T(k, a)
  for (int a = 0; a < 3; ++a) {
    u[3 * a] = d[0] * t[3 * a];
    u[3 * a + 1] = d[1] * t[3 * a + 1];
    u[3 * a + 2] = d[2] * t[3 * a + 2];
  }
  double* blk = k + 3 * bi + 36 * bj;
  double* mir = k + 3 * bj + 36 * bi;
  for (int c = 0; c < 3; ++c) {
    for (int a = 0; a <= c; ++a) {
      const double v =
          u[3 * a] * t[3 * c] + u[3 * a + 1] * t[3 * c + 1] + u[3 * a + 2] * t[3 * c + 2];
      blk[a + 12 * c] = v;
      blk[c + 12 * a] = v;
      mir[a + 12 * c] = v;
      mir[c + 12 * a] = v;
    }
  }
}

// T^T B T for B holding p at (2,3) and q at (3,2) only, written to block
// (bi, bj) and transposed to (bj, bi).
inline void cross_congruence(double p, double q, const double* t, double* k, int bi, int bj) {
  double pt2[3], qt3[3];
  for (int a = 0; a < 3; ++a) {
    pt2[a] = p * t[3 * a + 1];
    qt3[a] = q * t[3 * a + 2];
  }
  double* blk = k + 3 * bi + 36 * bj;
  double* mir = k + 3 * bj + 36 * bi;
  for (int c = 0; c < 3; ++c) {
    for (int a = 0; a < 3; ++a) {
      const double v = pt2[a] * t[3 * c + 2] + qt3[a] * t[3 * c + 1];
      blk[a + 12 * c] = v;
      mir[c + 12 * a] = v;
    }
  }
}

}  // namespace

void CRFRAM(std::span<const double> E0, std::span<const double> X1, std::span<const double> X2,
            std::span<const double> R1, std::span<const double> R2, double& L, std::span<double> T,
            std::span<double> ROT2, std::span<double> ROT1) {
  double a1[9], a2[9];
  mul33(E0.data(), R1.data(), a1);
  mul33(E0.data(), R2.data(), a2);
  double q[3], r[3];
  for (int j = 0; j < 3; ++j) {
    q[j] = 0.5 * (a1[1 + 3 * j] + a2[1 + 3 * j]);
    r[j] = 0.5 * (a1[2 + 3 * j] + a2[2 + 3 * j]);
  }
  L = chord_axes(X1.data(), X2.data(), q, r, a1, T.data());
  local_rotations(T.data(), a1, ROT1.data());
  local_rotations(T.data(), a2, ROT2.data());
}

void CRSTIF(double EI2, double EI3, double EA, double GIT, double L0, double L, double TW1,
            double B1, double G1, double TW2, double B2, double G2, int IGIVEN, double PGIVEN,
            double PADD, int KFLAG, int FFLAG, std::span<double> K, std::span<double> F) {
  const double L02 = L0 * L0;
  const double N = EA * (L - L0) / L0;
  if (FFLAG == 1) {
    const double Mt = GIT * (TW2 - TW1) / L0;
    F[0] = -N;
    F[6] = N;
    F[3] = -Mt;
    F[9] = Mt;
    F[2] = -(B1 + B2) * 6.0 * EI2 / L02;
    F[8] = (B1 + B2) * 6.0 * EI2 / L02;
    F[4] = (4.0 * B1 + 2.0 * B2) * EI2 / L0;
    F[10] = (2.0 * B1 + 4.0 * B2) * EI2 / L0;
    F[1] = (G1 + G2) * 6.0 * EI3 / L02;
    F[7] = -(G1 + G2) * 6.0 * EI3 / L02;
    F[5] = (4.0 * G1 + 2.0 * G2) * EI3 / L0;
    F[11] = (2.0 * G1 + 4.0 * G2) * EI3 / L0;
  }
  if (KFLAG != 1) return;
  // The geometric coefficients are the single-precision constants of the
  // system, kept so that results agree with it to the last bit.
  constexpr double c6 = static_cast<double>(1.2f);
  constexpr double c1 = static_cast<double>(0.1f);
  const double P = IGIVEN == 1 ? PGIVEN : N + PADD;
  double* k = K.data();
  k[at(1, 1)] = k[at(7, 7)] = EA / L0;
  k[at(1, 7)] = -EA / L0;
  k[at(4, 4)] = k[at(10, 10)] = GIT / L0;
  k[at(4, 10)] = -GIT / L0;
  const auto bending = [&](double EI, int u1, int r1, int u2, int r2, double s) {
    const double kuu = 12.0 * EI / (L02 * L0) + c6 * P / L0;
    const double kur = s * (6.0 * EI / L02 + c1 * P);
    k[at(u1, u1)] = k[at(u2, u2)] = kuu;
    k[at(u1, u2)] = -kuu;
    k[at(u1, r1)] = k[at(u1, r2)] = -kur;
    k[at(r1, u2)] = k[at(u2, r2)] = kur;
    k[at(r1, r1)] = k[at(r2, r2)] = 4.0 * EI / L0 + 4.0 * P * L0 / 30.0;
    k[at(r1, r2)] = 2.0 * EI / L0 - P * L0 / 30.0;
  };
  bending(EI2, 3, 5, 9, 11, 1.0);
  bending(EI3, 2, 6, 8, 12, -1.0);
}

void CRFILL(std::span<double> K) {
  double keep[26];
  for (int e = 0; e < 26; ++e) keep[e] = K[at(kPattern[e][0], kPattern[e][1])];
  std::fill_n(K.begin(), 144, 0.0);
  for (int e = 0; e < 26; ++e) {
    const int i = kPattern[e][0], j = kPattern[e][1];
    K[at(i, j)] = keep[e];
    K[at(j, i)] = keep[e];
  }
}

void CRCOPY(std::span<const double> KS, std::span<double> KD) {
  for (const auto& e : kPattern) KD[at(e[0], e[1])] = KS[at(e[0], e[1])];
}

void CRTKT(std::span<double> K, std::span<const double> T) {
  double* k = K.data();
  const double* t = T.data();
  const auto v = [k](int i, int j) { return k[at(i, j)]; };
  // Each of the sixteen 3x3 blocks of the pattern is either diagonal or holds
  // only its (2,3) and (3,2) entries. Everything is read before anything is
  // written.
  const double d11[3] = {v(1, 1), v(2, 2), v(3, 3)}, d22[3] = {v(4, 4), v(5, 5), v(6, 6)};
  const double d33[3] = {v(7, 7), v(8, 8), v(9, 9)}, d44[3] = {v(10, 10), v(11, 11), v(12, 12)};
  const double d13[3] = {v(1, 7), v(2, 8), v(3, 9)}, d24[3] = {v(4, 10), v(5, 11), v(6, 12)};
  const double x12[2] = {v(2, 6), v(3, 5)}, x14[2] = {v(2, 12), v(3, 11)};
  const double x23[2] = {v(5, 9), v(6, 8)}, x34[2] = {v(8, 12), v(9, 11)};
  diag_congruence(d11, t, k, 0, 0);
  diag_congruence(d22, t, k, 1, 1);
  diag_congruence(d33, t, k, 2, 2);
  diag_congruence(d44, t, k, 3, 3);
  diag_congruence(d13, t, k, 0, 2);
  diag_congruence(d24, t, k, 1, 3);
  cross_congruence(x12[0], x12[1], t, k, 0, 1);
  cross_congruence(x14[0], x14[1], t, k, 0, 3);
  cross_congruence(x23[0], x23[1], t, k, 1, 2);
  cross_congruence(x34[0], x34[1], t, k, 2, 3);
}

}  // namespace tendra
