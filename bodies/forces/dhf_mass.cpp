/*
 * Sums the structural mass and the added mass of a body's slender and point elements into 6 x 6
 * matrices about the body origin. MASDHF and MADDHF clear their matrix, walk the element records
 * and cut each member into strips with dhf_strip_geometry. Structural mass goes in as point
 * masses; added mass is first scaled by wetness, from a depth table through GETDDC or from the
 * sign of the midpoint height, then turned from element to body axes. Both routes write through
 * six, which alone knows the block layout.
 */
#include "bodies/forces/dhf_mass.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "bodies/forces/dhf_kinematics.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

std::size_t sz(long long i) { return static_cast<std::size_t>(i); }

// Word (a, b), from 1, of a 6 x 6 matrix in four 3 x 3 blocks.
float& six(std::span<float> M, int a, int b) {
  // The block number counts down the rows first, then across. Word (5, 1) lies in block 1 at
  // M[10], and word (2, 6) in block 2 at M[18 + 1 + 6] = M[25].
  const int block = (a - 1) / 3 + 2 * ((b - 1) / 3);
  return M[sz(9 * block + (a - 1) % 3 + 3 * ((b - 1) % 3))];
}

// Adds the point mass mu at r to M.
void add_point_mass(float mu, const float r[3], std::span<float> M) {
  const float x = r[0], y = r[1], z = r[2];
  // [r]x by rows (0, -z, y), (z, 0, -x), (-y, x, 0).
  const float rx[3][3] = {{0.0F, -z, y}, {z, 0.0F, -x}, {-y, x, 0.0F}};
  // The coupling blocks are mu [r]x and its transpose, which is -mu [r]x because [r]x is skew. The
  // matrix therefore stays symmetric.
  for (int i = 1; i <= 3; ++i) {
    six(M, i, i) += mu;
    for (int j = 1; j <= 3; ++j) {
      six(M, 3 + i, j) += mu * rx[i - 1][j - 1];
      six(M, i, 3 + j) -= mu * rx[i - 1][j - 1];
    }
  }
  // Moments of inertia about the origin, mu (|r|^2 I - r rt); the point has no inertia of its own.
  six(M, 4, 4) += mu * (y * y + z * z);
  six(M, 5, 5) += mu * (x * x + z * z);
  six(M, 6, 6) += mu * (x * x + y * y);
  six(M, 4, 5) -= mu * x * y;
  six(M, 5, 4) -= mu * x * y;
  six(M, 4, 6) -= mu * x * z;
  six(M, 6, 4) -= mu * x * z;
  six(M, 5, 6) -= mu * y * z;
  six(M, 6, 5) -= mu * y * z;
}

float length(std::span<const float> E1, std::span<const float> E2) {
  const float d[3] = {E2[0] - E1[0], E2[1] - E1[1], E2[2] - E1[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace

void dhf_strip_geometry(std::span<float, 9> P, int NSUB, int i, std::span<const float> E1,
                        std::span<const float> E2) {
  const float L = length(E1, E2);
  const float delta = NSUB > 0 ? L / static_cast<float>(NSUB) : L;
  // For coincident ends the direction stays zero, which avoids a division by zero and puts all
  // three points on E1.
  float t[3] = {0.0F, 0.0F, 0.0F};
  if (L > 0.0F)
    for (int k = 0; k < 3; ++k) t[k] = (E2[sz(k)] - E1[sz(k)]) / L;
  // Strips count from 1. With L 10 and NSUB 5, strip 2 runs from 2 to 4 and has its midpoint at 3.
  const float mid = (static_cast<float>(i) - 0.5F) * delta;
  const float start = static_cast<float>(i - 1) * delta;
  const float end = static_cast<float>(i) * delta;
  for (int k = 0; k < 3; ++k) {
    P[sz(k)] = E1[sz(k)] + mid * t[k];
    P[sz(3 + k)] = E1[sz(k)] + start * t[k];
    P[sz(6 + k)] = E1[sz(k)] + end * t[k];
  }
}

void dhf_add_added_mass(float m1, float m2, float m3, std::span<const float> R,
                        std::span<const float> T, std::span<float> A, int /*LUNIT*/,
                        int& /*IERR*/) {
  const float m[3] = {m1, m2, m3};
  const auto t = [&](int i, int j) { return T[sz(i + 3 * j)]; };
  // a = Tt diag(m) T in body axes.
  float a[3][3];
  // T is stored by columns, so t(c, i) is the component along element axis c of body axis i. The
  // result is symmetric whatever the three masses are.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = t(0, i) * m[0] * t(0, j) + t(1, i) * m[1] * t(1, j) +
                                          t(2, i) * m[2] * t(2, j);
  const float rx[3][3] = {{0.0F, -R[2], R[1]}, {R[2], 0.0F, -R[0]}, {-R[1], R[0], 0.0F}};
  // b = [r]x a: the moment of the force a xdd about the origin.
  float b[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      b[i][j] = rx[i][0] * a[0][j] + rx[i][1] * a[1][j] + rx[i][2] * a[2][j];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      six(A, 1 + i, 1 + j) += a[i][j];
      six(A, 4 + i, 1 + j) += b[i][j];
      // The transpose of b keeps A symmetric; it equals a [r]xt because a is symmetric.
      six(A, 1 + i, 4 + j) += b[j][i];
      // b [r]xt
      six(A, 4 + i, 4 + j) += b[i][0] * rx[j][0] + b[i][1] * rx[j][1] + b[i][2] * rx[j][2];
    }
  }
}

bool dhf_depth_factor(std::span<const float> TABLE, int N, int COL, float D, float& F, int LUNIT) {
  if (N < 1) return false;
  const std::span<const float> depths = TABLE.subspan(1, sz(N));
  // Word 0 is z0 and the depths follow, so column COL starts at word 1 + N COL: with N 3, column 2
  // is words 7 to 9.
  const std::span<const float> column = TABLE.subspan(sz(1 + N * COL), sz(N));
  // The end tests come before the interpolation, so LININT is not asked to extrapolate, and a
  // table with a single depth gives its one factor.
  if (D <= depths[0]) {
    F = column[0];
    return true;
  }
  if (D >= depths[sz(N - 1)]) {
    F = column[sz(N - 1)];
    return true;
  }
  int check = 0, status = 0;
  const float x[1] = {D};
  float y[1] = {0.0F};
  LININT(column, y, depths, x, N, 1, check, LUNIT, status);
  if (status < 0) return false;
  F = y[0];
  return true;
}

void GETDDC(int IOPT, float D1, float D2, std::span<const float> TABLE, int N, float& F1D1,
            float& F1D2, std::span<float, 3> FA, std::span<float, 3> FB, std::span<float, 6> FC,
            int LUNIT, int& IERR) {
  const auto fail = [&](int label) {
    IERR = -1;
    ERRWAR("GETDDC", label, LUNIT, IERR);
  };
  if (!dhf_depth_factor(TABLE, N, 1, D1, F1D1, LUNIT)) return fail(10);
  if (!dhf_depth_factor(TABLE, N, 1, D2, F1D2, LUNIT)) return fail(12);
  // The label is ten times the column, so a failure at D1 and one at D2 report alike here. Outputs
  // filled before a failure keep their new values.
  for (int c = 2; c <= 4; ++c) {
    if (!dhf_depth_factor(TABLE, N, c, D1, FA[sz(c - 2)], LUNIT) ||
        !dhf_depth_factor(TABLE, N, c, D2, FB[sz(c - 2)], LUNIT))
      return fail(10 * c);
  }
  const float drag_depth = IOPT == 0 ? D1 : D2;
  for (int c = 5; c <= 10; ++c)
    if (!dhf_depth_factor(TABLE, N, c, drag_depth, FC[sz(c - 5)], LUNIT)) return fail(10 * c);
}

void MASDHF(std::span<float> M, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, int /*LUNIT*/, int& /*IERR*/) {
  std::fill(M.begin(), M.begin() + 36, 0.0F);
  for (int e = 0; e < NDHF; ++e) {
    const std::span<const float> r = RDHF.subspan(sz(dhf_real_words * e), dhf_real_words);
    const int nsub = KDHF[sz(dhf_int_words * e)];
    if (nsub == 0) {
      add_point_mass(r[1], r.data() + 2, M);
      continue;
    }
    // r[1] is mass per unit length here, but the whole mass for the point element above. The strip
    // count leaves the total mass unchanged but affects the inertia, as a strip's own inertia
    // about its midpoint is not added: unit mass per length from x = 0 to 6 gives 54 about the
    // origin with one strip, 67.5 with two, and tends to 72.
    const float mu = r[1] * length(r.subspan(2, 3), r.subspan(5, 3)) / static_cast<float>(nsub);
    for (int i = 1; i <= nsub; ++i) {
      float p[9];
      dhf_strip_geometry(p, nsub, i, r.subspan(2, 3), r.subspan(5, 3));
      add_point_mass(mu, p, M);
    }
  }
}

void MADDHF(std::span<float> A, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, std::span<const float> TDHF, std::span<const float> R,
            const ComponentStore& STORE, int ROW, std::span<const std::int32_t> IDX,
            std::span<const float> TABLES, int IBODY, int MODE, int IKIN,
            std::span<const float> X1, std::span<const float> X2, int LUNIT, int& IERR) {
  std::fill(A.begin(), A.begin() + 36, 0.0F);
  // An empty span stands for no translation and is tested before shift[2] is read.
  const std::span<const float> shift = MODE == 1 || MODE == 2   ? X1
                                       : MODE == 3 || MODE == 4 ? X2
                                                                : std::span<const float>{};
  const auto fail = [&] {
    IERR = -1;
    ERRWAR("MADDHF", 10, LUNIT, IERR);
  };
  for (int e = 1; e <= NDHF; ++e) {
    const std::span<const std::int32_t> k = KDHF.subspan(sz(dhf_int_words * (e - 1)), 6);
    // A dry-only element (no volume) carries no added mass; the others
    // after it still do.
    if (k[4] == 0) continue;
    const std::span<const float> r = RDHF.subspan(sz(dhf_real_words * (e - 1)), dhf_real_words);
    const std::span<const float> T = TDHF.subspan(sz(dhf_transform_words * (e - 1)), 9);
    const int nsub = k[0];
    // The length 1 for a point element makes its coefficients count as whole added masses rather
    // than masses per unit length.
    const float delta =
        nsub > 0 ? length(r.subspan(2, 3), r.subspan(5, 3)) / static_cast<float>(nsub) : 1.0F;
    for (int i = 1; i <= std::max(nsub, 1); ++i) {
      float p[9];
      if (nsub > 0) {
        dhf_strip_geometry(p, nsub, i, r.subspan(2, 3), r.subspan(5, 3));
      } else {
        // Only the first three words of p are set here; the loop reads no others.
        std::copy(r.begin() + 2, r.begin() + 5, p);
      }
      // Only the global height matters for wetness, so just the third row of R is applied.
      float pz = R[2] * p[0] + R[5] * p[1] + R[8] * p[2];
      if (!shift.empty()) pz += shift[2];
      float eta = 0.0F;
      if (MODE == 3 && IKIN >= 1 && k[5] >= 1) {
        float vel[3], acc[3];
        DHFKIN(vel, acc, eta, k[5] == 2 || k[5] == 4 ? 7 : 4, STORE, ROW, IBODY, e, i, LUNIT,
               IERR);
        // DHFKIN and GETDDC set IERR on failure but do not clear it, so a negative value on entry
        // would be taken as a failure here. A then holds the sums made so far.
        if (IERR < 0) return fail();
      }
      float m[3];
      if (k[2] == 0) {
        // Without a table a strip is wholly wet or wholly dry by its midpoint against the still
        // level, with height 0 counted as wet; eta plays no part.
        for (int c = 0; c < 3; ++c) m[c] = pz <= 0.0F ? r[sz(17 + c)] * delta : 0.0F;
      } else {
        const int t = k[2];
        const int n = IDX[sz(t - 1)], iopt = IDX[sz(t)], first = IDX[sz(t + 1)];
        const std::span<const float> table = TABLES.subspan(sz(first - 1));
        const float d1 = pz - table[0];
        float f1a = 0.0F, f1b = 0.0F, fa[3], fb[3], fc[6];
        // Subtracting eta measures the height from the wave surface. With z0 0, a midpoint at
        // height 1 under an elevation of 2 is looked up at -1, and only these factors, fb, enter
        // the added mass.
        GETDDC(iopt, d1, d1 - eta, table, n, f1a, f1b, fa, fb, fc, LUNIT, IERR);
        if (IERR < 0) return fail();
        for (int c = 0; c < 3; ++c) m[c] = r[sz(17 + c)] * fb[c] * delta;
      }
      dhf_add_added_mass(m[0], m[1], m[2], std::span<const float>(p, 3), T, A, LUNIT, IERR);
    }
  }
}

}  // namespace tendra
