#include "fem/beam_tangent.h"

#include <cmath>

#include "fem/kernels/block_transforms.h"

namespace tendra {

namespace {

// Rows of 12 over the element dofs (translations and spins of end 1, then of
// end 2), everything in the components of the element axes.
using tangent_row = double[12];

// row(spin columns of `end`) += s d/dw (w x a)_k.
void add_spin_cross(const double* a, int k, int end, double s, double* row) {
  double* w = row + (end == 0 ? 3 : 9);
  if (k == 0) {
    w[1] += s * a[2], w[2] -= s * a[1];
  } else if (k == 1) {
    w[0] -= s * a[2], w[2] += s * a[0];
  } else {
    w[0] += s * a[1], w[1] -= s * a[0];
  }
}

// row(spin columns of `end`) += s a.
void add_spin(const double* a, int end, double s, double* row) {
  double* w = row + (end == 0 ? 3 : 9);
  for (int k = 0; k < 3; ++k) w[k] += s * a[k];
}

// row += s other (distinct rows).
void add_row(const double* other, double s, double* row) {
  for (int c = 0; c < 12; ++c) row[c] += s * other[c];
}

// Components of the global vector a in the axes T (rows x, y, z by columns).
void to_axes(const double* T, const double* a, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = T[k] * a[0] + T[k + 3] * a[1] + T[k + 6] * a[2];
}

}  // namespace

void beam_exact_tangent(const beam_frame& fr, std::span<const double> T, double L, int IECC,
                        std::span<const double> FL, std::span<const double> KM,
                        bool symmetric, std::span<double> K) {
  const double* t = T.data();
  const bool ecc = IECC == 1;
  // End triads and eccentricities in the element axes.
  double tri[2][3][3], e[2][3] = {{0, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 2; ++i) {
    const double* ti = i == 0 ? fr.t1 : fr.t2;
    for (int r = 0; r < 3; ++r) {
      const double a[3] = {ti[r], ti[r + 3], ti[r + 6]};
      to_axes(t, a, tri[i][r]);
    }
    if (ecc) to_axes(t, i == 0 ? fr.e1 : fr.e2, e[i]);
  }

  // The chord d between the eccentric ends: dd = du2 - du1 + w2 x e2 - w1 x e1.
  tangent_row dd[3] = {};
  for (int k = 0; k < 3; ++k) {
    dd[k][k] = -1.0;
    dd[k][6 + k] = 1.0;
    if (ecc) {
      add_spin_cross(e[0], k, 0, -1.0, dd[k]);
      add_spin_cross(e[1], k, 1, 1.0, dd[k]);
    }
  }

  // The axes turn as a rigid frame, by the spin W: W_z = dd_y / L,
  // W_y = -dd_z / L, and W_x from the transverse axis that the frame takes:
  // z along x cross the mean second row m of the triads (m = m1 x + m2 y), or,
  // with m along the chord, y along the mean third row n (n = n1 x + n3 z)
  // cross x.
  tangent_row W[3] = {};
  add_row(dd[1], 1.0 / L, W[2]);
  add_row(dd[2], -1.0 / L, W[1]);
  double m[3], n[3];
  for (int k = 0; k < 3; ++k) {
    m[k] = 0.5 * (tri[0][1][k] + tri[1][1][k]);
    n[k] = 0.5 * (tri[0][2][k] + tri[1][2][k]);
  }
  const double mt = std::sqrt(m[1] * m[1] + m[2] * m[2]);
  if (mt > 1e-12 * std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2])) {
    // W_x = (dm_z - m1 dd_z / L) / m2.
    add_spin_cross(tri[0][1], 2, 0, 0.5 / m[1], W[0]);
    add_spin_cross(tri[1][1], 2, 1, 0.5 / m[1], W[0]);
    add_row(dd[2], -m[0] / (L * m[1]), W[0]);
  } else {
    // W_x = (n1 dd_y / L - dn_y) / n3.
    add_spin_cross(tri[0][2], 1, 0, -0.5 / n[2], W[0]);
    add_spin_cross(tri[1][2], 1, 1, -0.5 / n[2], W[0]);
    add_row(dd[1], n[0] / (L * n[2]), W[0]);
  }

  // Derivatives of the local deformations (rows by local dof): the
  // elongation x.dd, and for end i the twist y_i.z, the bending measures
  // z_i.x and x_i.y, each turned by the end's spin and by the frame's.
  double J[12][12] = {};
  add_row(dd[0], 1.0, J[6]);
  for (int i = 0; i < 2; ++i) {
    const double *xi = tri[i][0], *yi = tri[i][1], *zi = tri[i][2];
    double* tx = J[6 * i + 3];
    double* ty = J[6 * i + 4];
    double* tz = J[6 * i + 5];
    const double sx[3] = {yi[1], -yi[0], 0.0}, sy[3] = {0.0, zi[2], -zi[1]},
                 sz[3] = {-xi[2], 0.0, xi[0]};
    add_spin(sx, i, 1.0, tx);
    add_row(W[0], -yi[1], tx), add_row(W[1], yi[0], tx);
    add_spin(sy, i, 1.0, ty);
    add_row(W[1], -zi[2], ty), add_row(W[2], zi[1], ty);
    add_spin(sz, i, 1.0, tz);
    add_row(W[0], xi[2], tz), add_row(W[2], -xi[0], tz);
  }

  // In the element axes: the material part KM J, then the turning of the end
  // forces and moments with the frame (W x F, W x M) and, for eccentric
  // ends, the moment e x F of the end force about the node.
  static constexpr int kDeformed[7] = {3, 4, 5, 6, 9, 10, 11};
  double D[12][12] = {};
  for (int b : kDeformed) {
    for (int a = 0; a < 12; ++a) {
      const double k = KM[a + 12 * b];
      if (k != 0.0) add_row(J[b], k, D[a]);
    }
  }
  for (int i = 0; i < 2; ++i) {
    const double* f = &FL[6 * i];
    for (int part = 0; part < 2; ++part) {
      const double* v = f + 3 * part;
      double(*rows)[12] = D + 6 * i + 3 * part;
      // (W x v)_x = W_y v_z - W_z v_y, and cyclically.
      add_row(W[1], v[2], rows[0]), add_row(W[2], -v[1], rows[0]);
      add_row(W[2], v[0], rows[1]), add_row(W[0], -v[2], rows[1]);
      add_row(W[0], v[1], rows[2]), add_row(W[1], -v[0], rows[2]);
    }
    if (ecc) {
      const double* ei = e[i];
      double(*dF)[12] = D + 6 * i;
      double(*dM)[12] = D + 6 * i + 3;
      add_row(dF[2], ei[1], dM[0]), add_row(dF[1], -ei[2], dM[0]);
      add_row(dF[0], ei[2], dM[1]), add_row(dF[2], -ei[0], dM[1]);
      add_row(dF[1], ei[0], dM[2]), add_row(dF[0], -ei[1], dM[2]);
      // (w x e) x F = skew(F) skew(e) w.
      const double F[3] = {f[0], f[1], f[2]};
      const double sf[3][3] = {{0, -F[2], F[1]}, {F[2], 0, -F[0]}, {-F[1], F[0], 0}};
      const double se[3][3] = {{0, -ei[2], ei[1]}, {ei[2], 0, -ei[0]}, {-ei[1], ei[0], 0}};
      for (int r = 0; r < 3; ++r) {
        double s[3];
        for (int c = 0; c < 3; ++c) s[c] = sf[r][0] * se[0][c] + sf[r][1] * se[1][c] + sf[r][2] * se[2][c];
        add_spin(s, i, 1.0, dM[r]);
      }
    }
  }

  // To global axes: K = Tb^T D Tb, of the symmetric part when asked.
  if (symmetric) {
    for (int c = 0; c < 12; ++c) {
      for (int r = 0; r <= c; ++r) K[r + 12 * c] = 0.5 * (D[r][c] + D[c][r]);
    }
    int ierr = 0;
    TTKT12(K, T, ierr);
    return;
  }
  for (int bi = 0; bi < 4; ++bi) {
    for (int bj = 0; bj < 4; ++bj) {
      double p[3][3];  // D_block T
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
          p[r][c] = D[3 * bi + r][3 * bj] * t[3 * c] + D[3 * bi + r][3 * bj + 1] * t[3 * c + 1] +
                    D[3 * bi + r][3 * bj + 2] * t[3 * c + 2];
        }
      }
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
          K[3 * bi + r + 12 * (3 * bj + c)] =
              t[3 * r] * p[0][c] + t[3 * r + 1] * p[1][c] + t[3 * r + 2] * p[2][c];
        }
      }
    }
  }
}

}  // namespace tendra
