/*
 * Turns node rotation matrices and rigid offsets by one increment of three angles, and converts
 * between such matrices and angles. An increment becomes a matrix D in rotation_increment_matrix;
 * both UPROT entries pass it to update_rotation, which checks its size, forms R D and restores
 * orthonormal rows through ORTNORM. UPSLAV drives these steps, first for slaves of free masters,
 * then for attached items, and reads node positions that must already hold the masters' new
 * values. Offsets turn by D^T, which is also what R D does to the rows of R, so vectors and
 * matrices stay consistent.
 */
#include "fem/kernels/finite_rotations.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "fem/kernels/node_status.h"

namespace tendra {

namespace {

// The system's degree-to-radian factor of the rotation limit, kept as written
// so that an increment at the limit is accepted exactly as before.
constexpr double kDegreeFactor = 0.0174533;

// cos A2 below which EULANG treats R as locked.
constexpr double kGimbalLock = 1.5e-8;

// c := a b for 3x3 matrices by columns.
inline void mul33(const double* a, const double* b, double* c) {
  // Element (i, j) sits at i + 3 j. The result is written while a and b are still being read, so c
  // must not overlap either of them.
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      c[i + 3 * j] = a[i] * b[3 * j] + a[i + 3] * b[3 * j + 1] + a[i + 6] * b[3 * j + 2];
    }
  }
}

// c := a^T b.
inline void mul33t(const double* a, const double* b, double* c) {
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      c[i + 3 * j] =
          a[3 * i] * b[3 * j] + a[3 * i + 1] * b[3 * j + 1] + a[3 * i + 2] * b[3 * j + 2];
    }
  }
}

// D := S^T D S.
inline void to_skew_axes(const double* s, double* d) {
  // The product D S needs its own storage because D is both input and output; D is overwritten
  // only once w is complete.
  double w[9];
  mul33(d, s, w);
  mul33t(s, w, d);
}

// e' = D^T e rescaled to the length of e (zero when D^T e vanishes).
inline void rotate_offset(const double* d, const double* e, double* out) {
  // For t = (0, 0, pi/2) the offset (1, 0, 0) becomes (0, 1, 0). Rescaling to the old length keeps
  // the link rigid, so rounding does not stretch or shrink it over many increments.
  const double len = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = d[3 * i] * e[0] + d[3 * i + 1] * e[1] + d[3 * i + 2] * e[2];
  const double rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  for (int i = 0; i < 3; ++i) out[i] = rl > 0.0 ? r[i] * (len / rl) : 0.0;
}

// v := S v (global to skew components).
inline void to_skew(const double* s, double* v) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = s[i] * v[0] + s[i + 3] * v[1] + s[i + 6] * v[2];
  for (int i = 0; i < 3; ++i) v[i] = r[i];
}

// The rotation update of UPROT and UPROT_SKEW; S is null without skew axes.
void update_rotation(std::span<const double> ROTINC, std::span<double> R, const double* S,
                     double ALIM, int IFLAG, std::string_view name, int unit, int& IERR) {
  IERR = 0;
  // Each component is compared on its own, not the length of the vector. With ALIM = 10 the limit
  // is 0.174533 rad, and a component exactly at it passes.
  const double limit = ALIM * kDegreeFactor;
  if (std::abs(ROTINC[0]) > limit || std::abs(ROTINC[1]) > limit || std::abs(ROTINC[2]) > limit) {
    if (IFLAG == 1) {
      IERR = kRotationStepTooLarge;
      return;
    }
    IERR = -1;
    ERRRTN(name, 7000, unit, IERR);
    return;
  }
  double d[9];
  rotation_increment_matrix(ROTINC, d);
  int ierr = 0;
  // With skew axes the increment refers to those axes, while the rows of R are in global
  // components, so D must be brought to global axes before the product.
  if (S != nullptr) {
    to_skew_axes(S, d);
    ORTNORM(d, ierr, unit);
  }
  // The product goes to a local matrix and reaches R only after ORTNORM succeeds, which is how a
  // failure leaves R as it was. A failure on D skips the product and ends in the same report.
  double r[9];
  if (ierr == 0) {
    mul33(R.data(), d, r);
    ORTNORM(r, ierr, unit);
  }
  if (ierr != 0) {
    IERR = -1;
    ERRRTN(name, 7001, unit, IERR);
    return;
  }
  std::copy(r, r + 9, R.begin());
}

}  // namespace

void write_rotation_failure(int node, const double* rotinc, bool spaced, int unit) {
  unit_write(unit, Line()
                       .A("*** THE INCREMENTAL ROTATIONS FOR NODE NO. ")
                       .I(node, 5)
                       .A(" ARE TOO LARGE.")
                       .str());
  unit_write(unit, "THE LOAD STEP IS EITHER TOO BIG, OR THE ALGORITHM IS DIVERGING.");
  if (spaced) unit_write(unit, "");
  unit_write(unit, Line()
                       .A("ROTINC(1:3) = ")
                       .PE(rotinc[0], 15, 5)
                       .PE(rotinc[1], 15, 5)
                       .PE(rotinc[2], 15, 5)
                       .str());
}

// Each row loses its components along the finished unit rows before it and is then scaled. Rows
// (2,0,0), (1,1,0), (0,0,3) become the unit axes: row 2 has dot 1 with row 1, leaving (0,1,0). Row
// 1 keeps its direction, so later rows absorb the correction.
void ORTNORM(std::span<double> R, int& IERR, int unit) {
  IERR = 0;
  double row[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) row[i][j] = R[i + 3 * j];
  }
  for (int i = 0; i < 3; ++i) {
    for (int p = 0; p < i; ++p) {
      const double dot = row[i][0] * row[p][0] + row[i][1] * row[p][1] + row[i][2] * row[p][2];
      for (int j = 0; j < 3; ++j) row[i][j] -= dot * row[p][j];
    }
    const double len =
        std::sqrt(row[i][0] * row[i][0] + row[i][1] * row[i][1] + row[i][2] * row[i][2]);
    // Written as a negated comparison so that a NaN length is rejected as well as zero. A NaN
    // increment passes the limit test in update_rotation and is stopped here.
    if (!(len > 0.0)) {
      unit_write_empty(unit, 2);
      unit_write(unit, "*** ERROR RETURN FROM ROUTINE ORTNORM ***");
      unit_write(unit, "    Zero length of a base vector detected");
      IERR = -1;
      return;
    }
    for (int j = 0; j < 3; ++j) row[i][j] /= len;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) R[i + 3 * j] = row[i][j];
  }
}

// Element (1,3) depends on A2 alone and the rest of row 1 on A2 and A3, which is why EULANG starts
// from that row.
void ROTM3S(double A1, double A2, double A3, std::span<double> R) {
  const double c1 = std::cos(A1), s1 = std::sin(A1);
  const double c2 = std::cos(A2), s2 = std::sin(A2);
  const double c3 = std::cos(A3), s3 = std::sin(A3);
  const f1view<double> r(R.data(), 9, 3);
  r(1, 1) = c2 * c3;
  r(1, 2) = c2 * s3;
  r(1, 3) = -s2;
  r(2, 1) = s1 * s2 * c3 - c1 * s3;
  r(2, 2) = s1 * s2 * s3 + c1 * c3;
  r(2, 3) = s1 * c2;
  r(3, 1) = c1 * s2 * c3 + s1 * s3;
  r(3, 2) = c1 * s2 * s3 - s1 * c3;
  r(3, 3) = c1 * c2;
}

void EULANG(std::span<const double> R, double& A1, double& A2, double& A3) {
  const f1view<const double> r(R.data(), 9, 3);
  // Rounding can put the sines just past +-1.
  A2 = std::asin(std::clamp(-r(1, 3), -1.0, 1.0));
  // In exact arithmetic rr equals cos A2. Both forms are tested below because rr divides for A3
  // and c2 divides for A1.
  const double rr = std::hypot(r(1, 1), r(1, 2));
  const double c2 = std::cos(A2);
  // Near the lock A1 and A3 come from quotients of rounding errors; below
  // sqrt(eps) the lock angles rebuild R more closely.
  if (rr < kGimbalLock || c2 < kGimbalLock) {
    // Gimbal lock: with A3 = 0, R(2,1) = s1 s2 and R(2,2) = c1.
    const double s2 = std::sin(A2) >= 0.0 ? 1.0 : -1.0;
    A3 = 0.0;
    A1 = std::atan2(s2 * r(2, 1), r(2, 2));
    return;
  }
  // The arguments are cos A3 and sin A3 in that order, so atan2 gives pi/2 - A3 and the
  // subtraction restores A3. For A3 = pi they are -1 and 0, atan2 is -pi/2, and the result is pi.
  A3 = std::numbers::pi / 2.0 - std::atan2(r(1, 1) / rr, r(1, 2) / rr);
  A1 = std::asin(std::clamp(r(2, 3) / c2, -1.0, 1.0));
}

// The three rotations combine in the opposite order to ROTM3S, so the two matrices agree only to
// first order in the angles and cannot replace each other.
void rotation_increment_matrix(std::span<const double> t, std::span<double> D) {
  const double c1 = std::cos(t[0]), s1 = std::sin(t[0]);
  const double c2 = std::cos(t[1]), s2 = std::sin(t[1]);
  const double c3 = std::cos(t[2]), s3 = std::sin(t[2]);
  const f1view<double> d(D.data(), 9, 3);
  d(1, 1) = c2 * c3;
  d(2, 1) = -s3 * c2;
  d(3, 1) = s2;
  d(1, 2) = s3 * c1 + s1 * s2 * c3;
  d(2, 2) = c1 * c3 - s1 * s2 * s3;
  d(3, 2) = -s1 * c2;
  d(1, 3) = s1 * s3 - s2 * c1 * c3;
  d(2, 3) = s1 * c3 + s2 * s3 * c1;
  d(3, 3) = c1 * c2;
}

void UPROT(std::span<const double> ROTINC, std::span<double> R, double ALIM, int IFLAG, int unit,
           int& IERR) {
  update_rotation(ROTINC, R, nullptr, ALIM, IFLAG, "UPROT ", unit, IERR);
}

void UPROT_SKEW(std::span<const double> ROTINC, std::span<double> R, std::span<const double> S,
                double ALIM, int IFLAG, int unit, int& IERR) {
  update_rotation(ROTINC, R, S.data(), ALIM, IFLAG, "UPROT_SKEW", unit, IERR);
}

void store_rigid_link_coefficients(std::span<const double> e, int first, int ds, int dm,
                                   std::span<const std::int32_t> MEQN,
                                   std::span<const std::int32_t> MPMCEQ, std::span<double> COEF) {
  // Rows are slave dofs and columns master dofs. The off-diagonal terms are the cross product of
  // the master's rotation with e: translation 1 gets rotation 2 times e3 minus rotation 3 times
  // e2.
  double E[6][6] = {};
  for (int i = 0; i < 6; ++i) E[i][i] = 1.0;
  E[0][4] = e[2];
  E[0][5] = -e[1];
  E[1][3] = -e[2];
  E[1][5] = e[0];
  E[2][3] = e[1];
  E[2][4] = -e[0];
  static constexpr int kMasters[6][3] = {{1, 5, 6}, {2, 4, 6}, {3, 4, 5},
                                         {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
  for (int k = 1; k <= ds && k <= 6; ++k) {
    // A code of 0 or more marks a dof without a coefficient list here, and its entries in COEF are
    // not touched.
    const int code = MEQN[first + k - 2];
    if (code >= 0) continue;
    // With code -3 and MPMCEQ(3) = 10, slave dof 2 of a six-dof master fills COEF(10..13) with 0,
    // 1, -e3, e1. A three-dof master leaves only the 0 and the 1.
    int pos = MPMCEQ[-code - 1];
    COEF[pos - 1] = 0.0;
    for (int m : kMasters[k - 1]) {
      if (m == 0 || m > dm) continue;
      COEF[pos++] = E[k - 1][m - 1];
    }
  }
}

void UPSLAV(std::span<const std::int32_t> NODREC, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> ICTL, std::span<double> OFFSET, std::span<double> DISP,
            std::span<const double> DINC, std::span<double> XCUR, std::span<double> COEF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMCEQ, double ALIM,
            int IFLAG, std::span<const std::int32_t> SLAVES, std::span<const double> XSTAT,
            int /*unused*/, int NITEM, std::span<const std::int32_t> ITEMS,
            std::span<double> ITEMREC, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> ATTACH, int KIND,
            std::span<double> SINC, std::span<const std::int32_t> ISKEW,
            std::span<const double> SKEW, int unit, int& IERR) {
  IERR = 0;
  const NodeStatusTable nodes(NODREC);
  const auto type = [&](int n) { return nodes.status(n); };
  const auto dofs = [&](int n) { return MADOF[n] - MADOF[n - 1]; };
  const auto inc = [&](int n, int k) { return DINC[MADOF[n - 1] + k - 2]; };
  // ISKEW serves only as a flag; the matrix is located by node number, not by the value in ISKEW.
  const auto skew = [&](int n) { return ISKEW[n - 1] > 0 ? &SKEW[9 * (n - 1)] : nullptr; };
  // A failed update of node n's rotation ends the routine.
  const auto fail = [&](int n, const double* rotinc) {
    if (IFLAG == 1) {
      IERR = kRotationStepTooLarge;
      return;
    }
    IERR = -1;
    write_rotation_failure(n, rotinc, true, unit);
    ERRRTN("UPSLAV", 0, unit, IERR);
  };
  const int stride = ICTL[1];

  for (int is = 0; is < ICTL[0]; ++is) {
    const int s = SLAVES[is];
    const int m = nodes.vessel_or_master(s);
    if (type(m) != kNodeFree) continue;
    const int ds = dofs(s), dm = dofs(m);
    double* e = &OFFSET[3 * (s - 1)];
    // The old offset is the default, so a master without rotations simply carries the slave along
    // in translation.
    double ep[3] = {e[0], e[1], e[2]};
    double mrot[3] = {0.0, 0.0, 0.0};
    if (dm == 6) {
      for (int k = 0; k < 3; ++k) mrot[k] = inc(m, 4 + k);
      double d[9];
      rotation_increment_matrix(mrot, d);
      if (const double* sm = skew(m)) {
        to_skew_axes(sm, d);
        int ierr = 0;
        ORTNORM(d, ierr, unit);
      }
      rotate_offset(d, e, ep);
    }
    for (int k = 0; k < 3; ++k) {
      // The displacement is recomputed from the new position rather than summed over increments,
      // so it always matches XCUR.
      XCUR[3 * (s - 1) + k] = XCUR[3 * (m - 1) + k] + ep[k];
      DISP[static_cast<std::size_t>(stride) * (s - 1) + k] =
          XCUR[3 * (s - 1) + k] - XSTAT[3 * (s - 1) + k];
    }
    // Must be taken before the next line overwrites the stored offset, which becomes the starting
    // offset of the next increment.
    const double change[3] = {ep[0] - e[0], ep[1] - e[1], ep[2] - e[2]};
    for (int k = 0; k < 3; ++k) e[k] = ep[k];

    if (ds == 6 && dm == 6) {
      // A rotation dependent on the master's (code 2) turns with it.
      double srot[3];
      for (int k = 0; k < 3; ++k) {
        srot[k] = nodes.dof_code(s, 4 + k) == 2 ? mrot[k] : inc(s, 4 + k);
      }
      // The matrix follows the three translations: with stride 12, slave 2 has it at indices 15 to
      // 23 of DISP.
      const std::span<double> R(&DISP[static_cast<std::size_t>(stride) * (s - 1) + 3], 9);
      int ierr = 0;
      if (const double* ss = skew(s)) {
        UPROT_SKEW(srot, R, std::span<const double>(ss, 9), ALIM, IFLAG, unit, ierr);
      } else {
        UPROT(srot, R, ALIM, IFLAG, unit, ierr);
      }
      if (ierr != 0) {
        // By now this slave's offset, position and translations have moved, as have all slaves
        // handled earlier; only its matrix is still the old one. Repeating the step needs those
        // arrays put back first, or the offsets turn twice.
        fail(s, srot);
        return;
      }
    }

    const double* ss = skew(s);
    if (KIND == 1 || KIND == 2) {
      double* rec = &SINC[6 * (s - 1)];
      // A three-dof master fills only the translations, and the last three values of the record
      // stay as they were.
      if (dm == 3) {
        for (int k = 0; k < 3; ++k) rec[k] = inc(m, 1 + k);
      } else {
        double c[3] = {change[0], change[1], change[2]};
        if (ss != nullptr) to_skew(ss, c);
        for (int k = 0; k < 3; ++k) rec[k] = c[k] + inc(m, 1 + k);
        if (ds == 6) {
          // Any nonzero code takes the master's rotation here, whereas the matrix update above
          // does so only for code 2.
          for (int k = 0; k < 3; ++k) rec[3 + k] = nodes.dof_code(s, 4 + k) != 0 ? mrot[k] : 0.0;
        }
      }
    }

    // The coefficients use the turned offset, in the slave's own axes, so that the constraint fits
    // the updated geometry.
    double es[3] = {ep[0], ep[1], ep[2]};
    if (ss != nullptr) to_skew(ss, es);
    store_rigid_link_coefficients(es, MADOF[s - 1], ds, dm, MEQN, MPMCEQ, COEF);
  }

  for (int it = 0; it < NITEM; ++it) {
    const std::int32_t* row = &ITEMS[24 * it];
    if (row[6] != 2) continue;
    const std::int32_t* att = &ATTACH[11 * (row[7] - 1)];
    // MPMNPC gives the start, from 1, of a node list in MNPC and att[2] the place in it: start 7
    // and place 2 give MNPC(8), index 7.
    const int n = MNPC[MPMNPC[att[0] - 1] + att[2] - 2];
    if (type(n) != kNodeFree) continue;
    // Within the 66 values, the position is at indices 1 to 3, the rotation matrix at 22 to 30 and
    // the offset at 63 to 65.
    double* rec = &ITEMREC[66 * it];
    double* e = rec + 63;
    double ep[3] = {e[0], e[1], e[2]};
    double rot[3] = {0.0, 0.0, 0.0};
    if (dofs(n) == 6) {
      for (int k = 0; k < 3; ++k) rot[k] = inc(n, 4 + k);
      double d[9];
      rotation_increment_matrix(rot, d);
      rotate_offset(d, e, ep);
    }
    for (int k = 0; k < 3; ++k) {
      e[k] = ep[k];
      rec[1 + k] = XCUR[3 * (n - 1) + k] + ep[k];
    }
    if (dofs(n) == 6) {
      int ierr = 0;
      UPROT(rot, std::span<double>(rec + 22, 9), ALIM, IFLAG, unit, ierr);
      if (ierr != 0) {
        fail(n, rot);
        return;
      }
    }
  }
}

void ROTV6B(std::span<float> V, std::span<const float> T) {
  for (int g = 0; g < 6; g += 3) {
    // All three components are copied first, since each new one depends on all the old ones and V
    // is overwritten in place.
    const float a = V[g], b = V[g + 1], c = V[g + 2];
    for (int i = 0; i < 3; ++i) V[g + i] = T[i] * a + T[i + 3] * b + T[i + 6] * c;
  }
}

}  // namespace tendra
