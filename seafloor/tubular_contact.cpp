/*
 * Computes the contact between a master node and a two-node slave element, one tube inside the
 * other, as a load vector, a stiffness and, in mode 2, damping and optional friction. TUBMAT turns
 * the positions into the master's axes, has GET_TUBDAT find the contact point, gap and contact
 * frame, and forms the forces in that frame. The vectors of CO_FUNC spread them over the three
 * nodes, TL2GL130 turns them back and TUBEXP widens the result for six-dof nodes. Contact state
 * passes between calls in REC; the work arrays are one shared object, so calls must not overlap.
 */
#include "seafloor/tubular_contact.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/interpolation.h"
#include "base/units.h"
#include "seafloor/seafloor_geometry.h"

namespace tendra {

namespace {

using M3 = std::array<double, 9>;

// Work storage of TUBMAT, shared by all calls.
struct TubularWork {
  std::array<double, 18> x{}, nx{}, ny{}, nz{}, w{}, slip{}, v{};
  M3 t1{}, t2{}, tc{};
};
TubularWork g_tw;

M3 mul3(std::span<const double> a, std::span<const double> b) {
  M3 c{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      c[i + 3 * j] = a[i] * b[3 * j] + a[i + 3] * b[1 + 3 * j] + a[i + 6] * b[2 + 3 * j];
    }
  }
  return c;
}

// v := T v (transposed when TT) for the 3-block at p.
void turn(const M3& t, double* v, bool tt) {
  // The three components are saved first because v is overwritten in place.
  const double a = v[0], b = v[1], c = v[2];
  for (int i = 0; i < 3; ++i) {
    v[i] = tt ? t[3 * i] * a + t[1 + 3 * i] * b + t[2 + 3 * i] * c
              : t[i] * a + t[i + 3] * b + t[i + 6] * c;
  }
}

// K := B^T K B with B block-diagonal of T, K n x n.
void congruence(const M3& t, std::span<double> K, int n) {
  // n must be a multiple of 3 and at most 18, the size that tmp holds (18 x 18 = 324).
  const int nb = n / 3;
  std::array<double, 324> tmp{};
  // tmp = K B: column block b of tmp = K(:, block b) T
  for (int r = 0; r < n; ++r) {
    for (int b = 0; b < nb; ++b) {
      for (int j = 0; j < 3; ++j) {
        double s = 0.0;
        for (int k = 0; k < 3; ++k) s += K[r + n * (3 * b + k)] * t[k + 3 * j];
        tmp[r + n * (3 * b + j)] = s;
      }
    }
  }
  // K = B^T tmp
  for (int c = 0; c < n; ++c) {
    for (int b = 0; b < nb; ++b) {
      for (int i = 0; i < 3; ++i) {
        double s = 0.0;
        for (int k = 0; k < 3; ++k) s += t[k + 3 * i] * tmp[(3 * b + k) + n * c];
        K[(3 * b + i) + n * c] = s;
      }
    }
  }
}

void tubmat_failure(int unit, int& IERR) {
  IERR = -1;
  ERRRTN("TUBMAT", 7000, unit, IERR);
}

}  // namespace

void CO_FUNC(int unit, int NDOF, int ICODE, double XI, double /*XL*/, std::span<double> NX,
             std::span<double> NY, std::span<double> NZ, std::span<double> /*W1*/,
             std::span<double> /*W2*/, std::span<double> /*W3*/, int& IERR) {
  // Sizes 6, 12 and 24 are accepted without an error but leave the vectors as they were; 9 and 18
  // alone are filled.
  const bool known_size = NDOF == 6 || NDOF == 9 || NDOF == 12 || NDOF == 18 || NDOF == 24;
  // Only the code of the tubular and pipe-in-pipe element is built.
  if (ICODE != 130 || !known_size) {
    IERR -= 1;
    unit_write(unit, " * ERROR RETURN FROM CO_FUNC  *");
    return;
  }
  if (NDOF != 9 && NDOF != 18) return;
  const int per = NDOF / 3;
  std::fill(NX.begin(), NX.begin() + NDOF, 0.0);
  std::fill(NY.begin(), NY.begin() + NDOF, 0.0);
  std::fill(NZ.begin(), NZ.begin() + NDOF, 0.0);
  // Slave point minus master point. The weights sum to zero, so the translational loads of the
  // three nodes balance: at XI = 0.25 they are 0.75, 0.25 and -1.
  const double w[3] = {1.0 - XI, XI, -1.0};
  for (int node = 0; node < 3; ++node) {
    NX[per * node] = w[node];
    NY[per * node + 1] = w[node];
    NZ[per * node + 2] = w[node];
  }
}

// Mode 4 takes a vector from global axes to the contact frame, first by T1 T2 and then by TC; mode
// 2 is its transpose, so the factors come in reverse order. Mode 3 is the matching product for a
// matrix. Mode 1 stops at the master's axes and ignores TC, which lets TUBMAT call it before the
// contact frame is known.
void TL2GL130(int NDOF, int MODE, std::span<const double> T1, std::span<const double> T2,
              std::span<const double> TC, std::span<double> X, int unit, int& IERR) {
  if ((NDOF != 9 && NDOF != 18) || MODE < 1 || MODE > 4) {
    IERR -= 1;
    unit_write(unit, " * ERROR RETURN FROM TL2GL130 *");
    return;
  }
  const M3 tm = mul3(T1, T2);
  M3 tc{};
  std::copy(TC.begin(), TC.begin() + 9, tc.begin());
  const int per = NDOF / 3;
  if (MODE == 1) {
    // Steps by node, so with 18 dofs the rotation entries are not turned.
    for (int node = 0; node < 3; ++node) turn(tm, &X[per * node], false);
  } else if (MODE == 2) {
    for (int b = 0; b < NDOF / 3; ++b) {
      turn(tc, &X[3 * b], true);
      turn(tm, &X[3 * b], true);
    }
  } else if (MODE == 3) {
    congruence(tc, X, NDOF);
    congruence(tm, X, NDOF);
  } else {
    for (int b = 0; b < NDOF / 3; ++b) {
      turn(tm, &X[3 * b], false);
      turn(tc, &X[3 * b], false);
    }
  }
}

void GET_TUBDAT(double R1, double R2, double RM, std::span<const double> X, double& XI,
                double& XL, double& GAP, double& R, std::span<double> TC, int IDIR, int NDOF,
                int unit, int& IERR) {
  const int per = NDOF / 3;
  const double* x1 = &X[0];
  const double* x2 = &X[per];
  const double* x3 = &X[2 * per];
  const double e[3] = {x2[0] - x1[0], x2[1] - x1[1], x2[2] - x1[2]};
  XL = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  // A slave element without length has no axis to project on, and the division by XL squared below
  // would fail.
  if (XL <= 1e-12) {
    IERR = -1;
    ERRRTN("GET_TUBDAT", 7000, unit, IERR);
    return;
  }
  XI = (e[0] * (x3[0] - x1[0]) + e[1] * (x3[1] - x1[1]) + e[2] * (x3[2] - x1[2])) / (XL * XL);
  R = (1.0 - XI) * R1 + XI * R2;
  // Direction 1 has the slave outside, any other value the master outside.
  const double clearance = std::max(0.0, IDIR == 1 ? R - RM : RM - R);
  // Beyond an end the contact stays at that end node. With the slave from x = 0 to 2 and the
  // master at (3, -0.3, 0.4), XI = 1.5 becomes 1, the eccentricity is 0.5, and a clearance of 0.2
  // gives a gap of -0.3.
  XI = std::clamp(XI, 0.0, 1.0);
  // The eccentricity counts only the local y and z offsets; the local x axis is always e1 of the
  // contact frame.
  const double dy = (1.0 - XI) * x1[1] + XI * x2[1] - x3[1];
  const double dz = (1.0 - XI) * x1[2] + XI * x2[2] - x3[2];
  const double ecc = std::sqrt(dy * dy + dz * dz);
  GAP = clearance - ecc;
  // With the master on the slave's axis the radial direction is undefined, so e3 falls back to
  // local z. Otherwise it points from the slave point to the master node.
  double ny = 0.0, nz = 1.0;
  if (ecc > 1e-12) {
    ny = -dy / ecc;
    nz = -dz / ecc;
  }
  const double l = std::sqrt(ny * ny + nz * nz);
  // Rows e1 = (1, 0, 0), e2 = (0, nz, -ny), e3 = (0, ny, nz), by columns.
  const double rows[3][3] = {{1, 0, 0}, {0, nz / l, -ny / l}, {0, ny / l, nz / l}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) TC[i + 3 * j] = rows[i][j];
  }
}

// Spreads a 9 x 9 matrix and its vector over NTOT dofs in place, leaving the added rotation rows
// and columns zero. K must hold 324 entries and F 18, whatever NTOT is. The old values are copied
// out first since the new column length moves every entry after the first column.
void TUBEXP(int D1, int D2, int NTOT, std::span<double> K, std::span<double> F) {
  std::array<double, 9> f{};
  std::array<std::array<double, 9>, 6> blk{};  // (1,1) (1,2) (1,3) (2,2) (2,3) (3,3)
  const int pairs[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
  std::copy(F.begin(), F.begin() + 9, f.begin());
  for (int p = 0; p < 6; ++p) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        blk[p][i + 3 * j] = K[(3 * pairs[p][0] + i) + 9 * (3 * pairs[p][1] + j)];
      }
    }
  }
  std::fill(F.begin(), F.begin() + 18, 0.0);
  std::fill(K.begin(), K.begin() + 324, 0.0);
  // First dof of each node: with D1 = 6 and D2 = 3 the nodes start at 0, 6 and 9.
  const int start[3] = {0, D1, D1 + D2};
  for (int node = 0; node < 3; ++node) {
    for (int i = 0; i < 3; ++i) F[start[node] + i] = f[3 * node + i];
  }
  for (int p = 0; p < 6; ++p) {
    const int ra = start[pairs[p][0]], rb = start[pairs[p][1]];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        K[(ra + i) + NTOT * (rb + j)] = blk[p][i + 3 * j];
        // The same block goes below the diagonal without being transposed. This holds only while
        // each 3 x 3 block is itself symmetric, as it is here: a nodal weight product times one
        // symmetric matrix.
        K[(rb + i) + NTOT * (ra + j)] = blk[p][i + 3 * j];
      }
    }
  }
}

void TUBMAT(const TubularInput& in, std::span<double> REC, int& NE, std::span<double> EV,
            std::span<double> EK, std::span<double> EC, int& ICONT, int unit, int& IERR) {
  IERR = 0;
  TubularWork& w = g_tw;
  ICONT = 1;
  // Rotations take part only when rotational friction is on between two masters and slaves of type
  // 2; otherwise the element is formed with translations alone.
  const int ndof = (in.master_type == 2 && in.slave_type == 2 && in.mode == 2 &&
                    in.rotational_friction == 1)
                       ? 18
                       : 9;
  const int per = ndof / 3;
  static constexpr M3 kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (in.master_type == 1) {
    std::copy(in.tracon.begin(), in.tracon.begin() + 9, w.t1.begin());
    w.t2 = kIdentity;
  } else {
    std::copy(in.emat.begin(), in.emat.begin() + 9, w.t1.begin());
    // The triad of node 3 makes the local axes turn with the master node.
    std::copy(in.triad.begin() + 18, in.triad.begin() + 27, w.t2.begin());
  }
  std::fill(EV.begin(), EV.begin() + 18, 0.0);
  std::fill(EK.begin(), EK.begin() + 324, 0.0);
  if (in.mode == 2) std::fill(EC.begin(), EC.begin() + 324, 0.0);
  NE = ndof;

  // The radii must differ strictly; equal ones fail too.
  if (in.direction == 1 ? !(in.rsl > in.rm) : !(in.rsl < in.rm)) {
    unit_write(unit, "     ERROR IN PIPE-IN-PIPE CONTACT:");
    unit_write(unit, "");
    unit_write(unit,
               "     External radius of inner pipe is larger than internal radius of outer pipe");
    tubmat_failure(unit, IERR);
    return;
  }

  // Positions are taken relative to the master node, whose own entries therefore stay zero.
  w.x.fill(0.0);
  for (int node = 0; node < 2; ++node) {
    for (int i = 0; i < 3; ++i) w.x[per * node + i] = in.pos[3 * node + i] - in.pos[6 + i];
  }
  // The helpers lower or set this code, so one test for a negative value covers several calls in a
  // row.
  int status = 0;
  TL2GL130(ndof, 1, w.t1, w.t2, w.tc, w.x, unit, status);
  double xi = 0.0, xl = 0.0, gap = 0.0, radius = 0.0;
  if (status == 0) {
    GET_TUBDAT(in.rsl, in.rsl, in.rm, w.x, xi, xl, gap, radius, w.tc, in.direction, ndof, unit,
               status);
  }
  if (status < 0) {
    tubmat_failure(unit, IERR);
    return;
  }
  // These are references into REC, so an assignment changes the caller's record at once. The flags
  // and the stick length change only when store is 0, but the frame is also replaced on other
  // passes. REC needs at least 20 entries.
  double& open = REC[8];
  double& sliding = REC[9];
  double& stick = REC[10];
  const std::span<double> frame = REC.subspan(11, 9);

  // A gap of exactly zero counts as contact. An open gap returns with the load and matrices
  // already cleared.
  if (gap > 0.0) {
    ICONT = 0;
    if (open != 1.0) {
      if (in.store == 0) {
        sliding = 0.0;
        open = 1.0;
        stick = 0.0;
      } else {
        std::copy(w.tc.begin(), w.tc.end(), frame.begin());
      }
    }
    return;
  }

  double fn = 0.0, kn = 0.0;
  // A single table point holds a stiffness, not a force. The gap is not positive here, so a
  // stiffness of 1000 and a gap of -0.0236 give fn = -23.6.
  if (in.npoints == 1) {
    kn = in.table_force[0];
    fn = kn * gap;
  } else {
    LINT1(in.table_disp, in.table_force, in.npoints, in.npoints, gap, fn, kn, unit, status);
    if (status < 0) {
      tubmat_failure(unit, IERR);
      return;
    }
  }
  fn *= in.scale;
  kn *= in.scale;
  // Circumferential stiffness from the turning of the normal force, acting even without friction:
  // 23.6 over a slave radius of 0.1 gives 236.
  const double kg = std::fabs(fn) / radius;
  // A falling table damps as a flat one.
  const double c = in.mode == 2 ? 2.0 * in.zeta * std::sqrt(std::max(kn, 0.0) * in.mass) +
                                      in.c0 * in.scale
                                : 0.0;

  CO_FUNC(unit, ndof, 130, xi, xl, w.nx, w.ny, w.nz, w.w, w.w, w.w, status);
  if (status < 0) {
    tubmat_failure(unit, IERR);
    return;
  }
  if (ndof == 18) {
    // Rotation about the local x axis moves the surface circumferentially by radius times angle: a
    // slave of radius 0.1 turning by 0.01 at both nodes adds 0.001 to the slip.
    w.ny[3] = (1.0 - xi) * in.rsl;
    w.ny[9] = xi * in.rsl;
    w.ny[15] = -in.rm;
  }

  double t1f = 0.0, t2f = 0.0, k11 = 0.0, k12 = 0.0, k22 = kg;
  if (in.mode == 2 && in.axial_friction == 1) {
    // The first pass in contact has no earlier contact point to measure slip from, so it carries
    // no friction. Until a pass with store 0 clears the flag, further passes are frictionless as
    // well.
    if (open == 1.0) {
      if (in.store == 0) {
        open = 0.0;
        stick = 0.0;
        std::copy(w.tc.begin(), w.tc.end(), frame.begin());
      }
    } else {
      w.slip.fill(0.0);
      for (int node = 0; node < 3; ++node) {
        for (int i = 0; i < 3; ++i) {
          w.slip[per * node + i] = in.pos[3 * node + i] - in.pos0[3 * node + i];
        }
        if (ndof == 18) {
          RELROT(in.triad0.subspan(9 * node, 9), in.triad.subspan(9 * node, 9),
                 std::span<double>(&w.slip[per * node + 3], 3));
        }
      }
      // The motion since the last positions is resolved in the frame kept in REC, not the one just
      // found, so that frame may be replaced only after this step.
      TL2GL130(ndof, 4, w.t1, w.t2, frame, w.slip, unit, status);
      if (status < 0) {
        tubmat_failure(unit, IERR);
        return;
      }
      double a1 = 0.0, a2 = 0.0;
      for (int q = 0; q < ndof; ++q) {
        a1 += w.nx[q] * w.slip[q];
        a2 += w.ny[q] * w.slip[q];
      }
      const double sl = std::sqrt(a1 * a1 + a2 * a2);
      // dt must be positive.
      const double v = sl / in.dt;
      // The stick length has no sign, so slip adds to it whichever way it goes.
      const double trial = sl + stick;
      const double fa = std::fabs(fn);
      double tf = 0.0, kt = 0.0;
      if (sliding == 0.0) {
        tf = in.kf * fa * trial;
        // Equality still sticks. With kf = 100 and mus = 25, a trial slip of 0.25 just holds,
        // while 0.5 slides at mud times the normal force with a thousandth of the sticking
        // tangent.
        if (in.mus * fa >= tf) {
          kt = in.kf * fa;
          if (in.store == 0) stick = trial;
        } else {
          tf = in.mud * fa;
          kt = 0.001 * in.kf * fa;
          if (in.store == 0) {
            sliding = 1.0;
            stick = 0.0;
          }
        }
      } else {
        // Stopping takes effect on the next pass; this one keeps the dynamic force. With dt = 0.1
        // and vstop = 0.5, a slip of 0.001 stops the slide and 0.05, exactly at the limit, does
        // not.
        tf = in.mud * fa;
        kt = 0.001 * in.kf * fa;
        // A commit that finds no slip at all commits a state once more
        // (after the pass that formed the last step's forces): it keeps
        // the element sliding.
        if (in.store == 0 && sl > 0.0 && v < in.vstop) sliding = 0.0;
      }
      // Without slip there is no direction: no friction force or tangent.
      if (sl > 0.0) {
        // Splits force and tangent along the slip direction: slips of 0.003 and 0.004 give 0.6 and
        // 0.8, so k11 = 0.36 kt and k22 = 0.64 kt + kg.
        const double u1 = a1 / sl, u2 = a2 / sl;
        t1f = tf * u1;
        t2f = tf * u2;
        k11 = u1 * u1 * kt;
        k22 = u2 * u2 * kt + kg;
        k12 = u1 * u2 * kt;
      }
      std::copy(w.tc.begin(), w.tc.end(), frame.begin());
    }
  }

  for (int p = 0; p < ndof; ++p) {
    EV[p] = t1f * w.nx[p] + t2f * w.ny[p] + fn * w.nz[p];
    for (int q = 0; q < ndof; ++q) {
      double k = k11 * w.nx[p] * w.nx[q] + k22 * w.ny[p] * w.ny[q] + kn * w.nz[p] * w.nz[q];
      if (ndof == 18) k += k12 * (w.nx[p] * w.ny[q] + w.ny[p] * w.nx[q]);
      EK[p + ndof * q] = k;
      if (in.mode == 2) EC[p + ndof * q] = c * w.nz[p] * w.nz[q];
    }
  }
  // Turning back comes before widening because TL2GL130 accepts only 9 or 18 dofs.
  TL2GL130(ndof, 2, w.t1, w.t2, w.tc, EV, unit, status);
  TL2GL130(ndof, 3, w.t1, w.t2, w.tc, EK, unit, status);
  if (in.mode == 2) TL2GL130(ndof, 3, w.t1, w.t2, w.tc, EC, unit, status);
  if (status < 0) {
    tubmat_failure(unit, IERR);
    return;
  }
  if (ndof == 9) {
    NE = 9 + (in.ndof1 == 6 ? 3 : 0) + (in.ndof2 == 6 ? 3 : 0) + (in.ndof3 == 6 ? 3 : 0);
    if (NE > 9) {
      TUBEXP(in.ndof1, in.ndof2, NE, EK, EV);
      // EV is already widened, so scratch storage stands in for the vector here; passing EV again
      // would scramble it.
      if (in.mode == 2) TUBEXP(in.ndof1, in.ndof2, NE, EC, w.w);
    }
  }
  if (in.mode == 2) {
    const int nd[3] = {in.ndof1, in.ndof2, in.ndof3};
    const std::span<const double> vel[3] = {in.vel1, in.vel2, in.vel3};
    int p = 0;
    for (int node = 0; node < 3; ++node) {
      // The velocities must follow the dof order of the final matrix, so this waits until EC is
      // turned and widened. Components that a node's vector lacks count as zero.
      const int count = ndof == 18 ? 6 : (NE > 9 ? nd[node] : 3);
      for (int i = 0; i < count; ++i) {
        w.v[p++] = i < static_cast<int>(vel[node].size()) ? vel[node][i] : 0.0;
      }
    }
    for (int r = 0; r < NE; ++r) {
      double s = 0.0;
      for (int q = 0; q < NE; ++q) s += EC[r + NE * q] * w.v[q];
      // The damping force joins the load last, so EV holds contact, friction and damping together.
      EV[r] += s;
    }
  }
}

}  // namespace tendra
