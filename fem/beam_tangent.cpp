#include "fem/beam_tangent.h"

#include <array>
#include <cmath>

namespace tendra {

namespace {

// Derivative of a 3-vector with respect to the 12 element dofs (translations
// and spins of end 1, then of end 2): 3 rows of 12, row-major.
using tangent_jac = std::array<double, 36>;

// out(:, c) += s a x J(:, c).
void jac_cross_left(const double* a, const tangent_jac& J, tangent_jac& out, double s) {
  for (int c = 0; c < 12; ++c) {
    const double v[3] = {J[c], J[12 + c], J[24 + c]};
    double w[3];
    cross3(a, v, w);
    for (int r = 0; r < 3; ++r) out[12 * r + c] += s * w[r];
  }
}

// out(:, c) += s J(:, c) x b.
void jac_cross_right(const tangent_jac& J, const double* b, tangent_jac& out, double s) {
  for (int c = 0; c < 12; ++c) {
    const double v[3] = {J[c], J[12 + c], J[24 + c]};
    double w[3];
    cross3(v, b, w);
    for (int r = 0; r < 3; ++r) out[12 * r + c] += s * w[r];
  }
}

// J := (I - n n^T) J / len: the derivative of v / |v| from that of v.
void jac_unit(const double* n, double len, tangent_jac& J) {
  for (int c = 0; c < 12; ++c) {
    const double d = n[0] * J[c] + n[1] * J[12 + c] + n[2] * J[24 + c];
    for (int r = 0; r < 3; ++r) J[12 * r + c] = (J[12 * r + c] - d * n[r]) / len;
  }
}

// J(:, spin of end i) += s (e_k x a): a vector turning with the triad of end i.
void jac_spin(const double* a, int end, double s, tangent_jac& J) {
  const int o = end == 1 ? 3 : 9;
  for (int k = 0; k < 3; ++k) {
    double ek[3] = {0.0, 0.0, 0.0}, w[3];
    ek[k] = 1.0;
    cross3(ek, a, w);
    for (int r = 0; r < 3; ++r) J[12 * r + o + k] += s * w[r];
  }
}

// a^T J.
void jac_dot(const double* a, const tangent_jac& J, double* row) {
  for (int c = 0; c < 12; ++c) row[c] = a[0] * J[c] + a[1] * J[12 + c] + a[2] * J[24 + c];
}

// The derivative of the spin part of a twist or bending measure a_i . b with
// a_i a triad vector of end i: its spin columns take a_i x b.
void add_spin_row(const double* a, const double* b, int end, double* row) {
  double w[3];
  cross3(a, b, w);
  const int o = end == 1 ? 3 : 9;
  for (int k = 0; k < 3; ++k) row[o + k] += w[k];
}

}  // namespace

void beam_exact_tangent(const beam_frame& fr, std::span<const double> T, double L, int IECC,
                        std::span<const double> FL, std::span<const double> KM,
                        std::span<double> K) {
  double x[3], y[3], z[3], x1[3], y1[3], z1[3], x2[3], y2[3], z2[3];
  row3(T.data(), 1, x), row3(T.data(), 2, y), row3(T.data(), 3, z);
  row3(fr.t1, 1, x1), row3(fr.t1, 2, y1), row3(fr.t1, 3, z1);
  row3(fr.t2, 1, x2), row3(fr.t2, 2, y2), row3(fr.t2, 3, z2);
  const bool ecc = IECC == 1;

  // Chord between the eccentric ends, and its direction.
  tangent_jac Jd{}, Jx{};
  for (int r = 0; r < 3; ++r) {
    Jd[12 * r + r] = -1.0;
    Jd[12 * r + 6 + r] = 1.0;
  }
  if (ecc) {
    jac_spin(fr.e1, 1, -1.0, Jd);
    jac_spin(fr.e2, 2, 1.0, Jd);
  }
  Jx = Jd;
  jac_unit(x, L, Jx);

  // The transverse axes, as the frame forms them: z along x cross the mean
  // second row of the triads, or, with that row along the chord, y along the
  // mean third row cross x.
  double ym[3], zm[3], v[3];
  for (int i = 0; i < 3; ++i) ym[i] = 0.5 * (y1[i] + y2[i]), zm[i] = 0.5 * (z1[i] + z2[i]);
  tangent_jac Jy{}, Jz{}, Jm{};
  cross3(x, ym, v);
  const double vn = std::sqrt(dot3(v, v));
  if (vn > 1e-12 * std::sqrt(dot3(ym, ym))) {
    jac_spin(y1, 1, 0.5, Jm);
    jac_spin(y2, 2, 0.5, Jm);
    jac_cross_right(Jx, ym, Jz, 1.0);
    jac_cross_left(x, Jm, Jz, 1.0);
    jac_unit(z, vn, Jz);
    jac_cross_right(Jz, x, Jy, 1.0);
    jac_cross_left(z, Jx, Jy, 1.0);
  } else {
    jac_spin(z1, 1, 0.5, Jm);
    jac_spin(z2, 2, 0.5, Jm);
    cross3(zm, x, v);
    jac_cross_right(Jm, x, Jy, 1.0);
    jac_cross_left(zm, Jx, Jy, 1.0);
    jac_unit(y, std::sqrt(dot3(v, v)), Jy);
    jac_cross_right(Jx, y, Jz, 1.0);
    jac_cross_left(x, Jy, Jz, 1.0);
  }

  // Derivatives of the local deformations (rows by local dof).
  double J[12][12] = {};
  jac_dot(x, Jd, J[6]);
  const double* tri[2][3] = {{x1, y1, z1}, {x2, y2, z2}};
  for (int i = 0; i < 2; ++i) {
    const int end = i + 1, o = 6 * i;
    const double *xi = tri[i][0], *yi = tri[i][1], *zi = tri[i][2];
    jac_dot(yi, Jz, J[o + 3]);
    add_spin_row(yi, z, end, J[o + 3]);
    jac_dot(zi, Jx, J[o + 4]);
    add_spin_row(zi, x, end, J[o + 4]);
    jac_dot(xi, Jy, J[o + 5]);
    add_spin_row(xi, y, end, J[o + 5]);
  }

  // Local forces at each end: translation part (along x, y, z) and moment
  // part; their global forms F and M.
  const double* e[2] = {fr.e1, fr.e2};
  const auto to_global = [&](const double* f, int end, double* F, double* M) {
    for (int r = 0; r < 3; ++r) {
      F[r] = f[0] * x[r] + f[1] * y[r] + f[2] * z[r];
      M[r] = f[3] * x[r] + f[4] * y[r] + f[5] * z[r];
    }
    if (ecc) {
      double w[3];
      cross3(e[end], F, w);
      for (int r = 0; r < 3; ++r) M[r] += w[r];
    }
  };

  // Material part: E^T KM J, over the rows of J that are not zero.
  static constexpr int kDeformed[7] = {3, 4, 5, 6, 9, 10, 11};
  double G[12][12] = {};
  for (int b : kDeformed) {
    const double* km = &KM[12 * b];
    for (int a = 0; a < 12; ++a) {
      const double k = km[a];
      if (k == 0.0) continue;
      for (int c = 0; c < 12; ++c) G[c][a] += k * J[b][c];
    }
  }
  for (int c = 0; c < 12; ++c) {
    const double* g = G[c];
    for (int end = 0; end < 2; ++end) {
      double F[3], M[3];
      to_global(g + 6 * end, end, F, M);
      for (int r = 0; r < 3; ++r) {
        K[6 * end + r + 12 * c] = F[r];
        K[6 * end + 3 + r + 12 * c] = M[r];
      }
    }
  }

  // Geometric part: the turning of the axes and of the eccentricities under
  // the fixed local forces.
  const tangent_jac* axis[3] = {&Jx, &Jy, &Jz};
  for (int end = 0; end < 2; ++end) {
    const double* f = &FL[6 * end];
    tangent_jac dF{}, dM{};
    for (int k = 0; k < 3; ++k) {
      for (int q = 0; q < 36; ++q) {
        dF[q] += f[k] * (*axis[k])[q];
        dM[q] += f[3 + k] * (*axis[k])[q];
      }
    }
    if (ecc) {
      double F[3], M[3];
      to_global(f, end, F, M);
      // d(e x F) = (w x e) x F + e x dF.
      tangent_jac De{};
      jac_spin(e[end], end + 1, 1.0, De);
      jac_cross_right(De, F, dM, 1.0);
      jac_cross_left(e[end], dF, dM, 1.0);
    }
    for (int c = 0; c < 12; ++c) {
      for (int r = 0; r < 3; ++r) {
        K[6 * end + r + 12 * c] += dF[12 * r + c];
        K[6 * end + 3 + r + 12 * c] += dM[12 * r + c];
      }
    }
  }
}

void symmetric_part12(std::span<double> K) {
  for (int j = 0; j < 12; ++j) {
    for (int i = j + 1; i < 12; ++i) {
      const double m = 0.5 * (K[i + 12 * j] + K[j + 12 * i]);
      K[i + 12 * j] = K[j + 12 * i] = m;
    }
  }
}

}  // namespace tendra
