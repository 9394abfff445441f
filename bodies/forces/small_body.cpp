/*
 * Computes the water and seafloor loads on a small body for one evaluation at its present state.
 * FOSMLB takes depth factors from CALVMD and added-mass slopes from AMGRAD, sums the Morison,
 * slamming and buoyancy terms while the body is wet, and then lets the soil act on that sum. The
 * order matters, because the soil part balances the water force, the buoyancy and the body's other
 * forces together. Results also go back through the arguments: soil contact may zero velocities in
 * STATE, and words 20-22 of RSML carry the suction state from call to call.
 */
#include "bodies/forces/small_body.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "environment/current/current_evaluation.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

std::size_t sz(long long i) { return static_cast<std::size_t>(i); }

// Value of TABLE(1..N) at D over the increasing X: end values at or outside
// X; false after a failed interpolation.
bool clamped(std::span<const float> X, std::span<const float> TABLE, int N, float D, float& value,
             int LUNIT) {
  // The end tests come before LININT, so it sees only values strictly inside the table; a single
  // row acts as a constant.
  if (N == 1 || D <= X[0]) {
    value = TABLE[0];
    return true;
  }
  if (D >= X[sz(N - 1)]) {
    value = TABLE[sz(N - 1)];
    return true;
  }
  int check = 0, status = 0;
  const float x[1] = {D};
  float y[1] = {0.0F};
  LININT(TABLE.first(sz(N)), y, X.first(sz(N)), x, N, 1, check, LUNIT, status);
  value = y[0];
  return status >= 0;
}

// The hydrodynamic factors of the small body at its depth.
struct SmallBodyFactors {
  float volume = 0.0F;
  float added[3] = {0.0F, 0.0F, 0.0F};
  float linear[3] = {0.0F, 0.0F, 0.0F};
  float quadratic[3] = {0.0F, 0.0F, 0.0F};
};

// The state that the load steps share.
struct SmallBodyLoads {
  std::span<float> rsml;
  float rs(int w) const { return rsml[sz(w - 1)]; }
  float& rw(int w) { return rsml[sz(w - 1)]; }
  // Stays all zero while the body is dry, so the soil part then counts no added mass.
  SmallBodyFactors f;
  bool wet = false;
  float v[3] = {0.0F, 0.0F, 0.0F};  // relative velocity: heading frame and vertical
  float a[3] = {0.0F, 0.0F, 0.0F};  // water acceleration: heading frame and vertical
  float speed = 0.0F;
};

void fosmlb_failure(int label, int LUNIT, int& IERR) {
  IERR = -1;
  ERRWAR("FOSMLB", label, LUNIT, IERR);
}

// Soil resistances R at penetration P of a soil table of N rows and NCOL
// columns from word FIRST; an empty table gives zeros.
bool soil_resistances(const SmallBodyLoads& s, int first, int n, int ncol, float p, float* R,
                      int LUNIT) {
  for (int c = 0; c < ncol; ++c) R[c] = 0.0F;
  if (n < 1) return true;
  // FIRST counts words from 1. The n penetrations are followed by the columns of n values each:
  // with n = 3 and ncol = 4 the table takes 15 words and column 2 starts 6 words in.
  const std::span<const float> table(s.rsml.data() + first - 1, sz(n * (ncol + 1)));
  for (int c = 1; c <= ncol; ++c)
    if (!clamped(table, table.subspan(sz(n * c)), n, p, R[c - 1], LUNIT)) return false;
  return true;
}

}  // namespace

// Stops at the first table that fails and leaves the later entries of C as they came in. Without a
// table the factors of 1.0 let the coefficients in RSML apply unscaled.
void CALVMD(int N, std::span<const float> DEPTHS, std::span<const float> T1,
            std::span<const float> T2, std::span<const float> T3, std::span<const float> T4,
            float D, int LUNIT, std::span<float, 4> C, int& IERR) {
  if (N <= 0) {
    std::fill(C.begin(), C.end(), 1.0F);
    return;
  }
  const std::span<const float> tables[4] = {T1, T2, T3, T4};
  for (int t = 0; t < 4; ++t) {
    if (clamped(DEPTHS, tables[t], N, D, C[sz(t)], LUNIT)) continue;
    IERR = -1;
    unit_write_empty(LUNIT, 2);
    unit_write(LUNIT, Line().A(" *** ERROR in routine CALVMD.  ILAB =").I(t + 1, 3).str());
    unit_write_empty(LUNIT, 1);
    return;
  }
}

void AMGRAD(std::span<const float> COL, std::span<const float> DEPTHS, float D, int N,
            float& SLOPE, int LUNIT, int& IERR) {
  SLOPE = 0.0F;
  if (N < 1 || D <= DEPTHS[0] || D > DEPTHS[sz(N - 1)]) return;
  // The depths are searched in order; a table that turns back before the
  // depth is reached has no interval of its own for it.
  for (int j = 1; j < N; ++j) {
    const float lo = DEPTHS[sz(j - 1)], hi = DEPTHS[sz(j)];
    if (hi <= lo) break;
    // A depth equal to an inner table depth takes the interval below it. With depths -2 and 0 and
    // values 1.0 and 0.5, the slope at D = -1 is (0.5 - 1.0) / 2 = -0.25.
    if (lo < D && D <= hi) {
      SLOPE = (COL[sz(j)] - COL[sz(j - 1)]) / (hi - lo);
      return;
    }
  }
  IERR = -1;
  ERRWAR("AMGRAD", 200, LUNIT, IERR);
}

// IERR is not cleared here and must come in non-negative, since the checks after CALVMD and AMGRAD
// would take an older negative value for a new failure.
void FOSMLB(int ICUR, float ETA, int NDEP, int ISURF, int ISOIL, int NPEN, int NPEN2,
            std::span<float> STATE, std::span<const float> W, std::span<const float> WA,
            std::span<float> RSML, float G, float RHO, float DT, float TIME, int IMETH,
            std::span<float> MASBDY, std::span<float, 3> F, float& B,
            std::span<const float> OTHER, int LUNIT, int& IERR) {
  SmallBodyLoads s;
  s.rsml = RSML;
  std::fill(F.begin(), F.end(), 0.0F);
  B = 0.0F;
  const float z = STATE[2];
  const float zdot = STATE[8];
  float d = z - s.rs(11);
  if (ISURF == 1) d -= ETA;
  const std::span<const float> depths = RSML.subspan(22, sz(std::max(NDEP, 0)));
  const auto column = [&](int c) { return RSML.subspan(sz(22 + NDEP * c), sz(std::max(NDEP, 0))); };
  // Above the last table depth the body counts as dry and gets no water force or buoyancy; without
  // a table it is wet at every level.
  s.wet = NDEP < 1 || d <= depths[sz(NDEP - 1)];

  if (s.wet) {
    // Hydrodynamic part: the factors at the depth, the flow relative to the
    // body in the heading frame, slamming and the Morison terms.
    float c[4];
    CALVMD(NDEP, depths, column(1), column(2), column(3), column(4), d, LUNIT, c, IERR);
    if (IERR < 0) return fosmlb_failure(200, LUNIT, IERR);
    s.f.volume = c[0];
    std::copy(c + 1, c + 4, s.f.added);
    // CALVMD fills four entries at a time, so the volume column is passed again and its result
    // c[0] ignored.
    CALVMD(NDEP, depths, column(1), column(5), column(6), column(7), d, LUNIT, c, IERR);
    if (IERR < 0) return fosmlb_failure(200, LUNIT, IERR);
    std::copy(c + 1, c + 4, s.f.linear);
    CALVMD(NDEP, depths, column(1), column(8), column(9), column(10), d, LUNIT, c, IERR);
    if (IERR < 0) return fosmlb_failure(200, LUNIT, IERR);
    std::copy(c + 1, c + 4, s.f.quadratic);

    float u = 0.0F, v = 0.0F, w = 0.0F;
    if (ICUR >= 1) {
      int iret = 0;
      // The current is asked for no higher than level 0, so a body above that level gets the
      // current at 0.
      CUREVA(STATE[0], STATE[1], std::min(z, 0.0F), TIME, u, v, w, iret);
      if (iret < 0) {
        std::string m1, m2;
        CURMSG(m1, m2, iret);
        unit_write_empty(LUNIT, 1);
        unit_write(LUNIT, Line().X(5).A(m1).str());
        unit_write(LUNIT, Line().X(5).A(m2).str());
        return fosmlb_failure(100, LUNIT, IERR);
      }
    }
    const float psi = STATE[5];
    const float cp = std::cos(psi), sp = std::sin(psi);
    const float vx = u + W[0] - STATE[6], vy = v + W[1] - STATE[7], vz = w + W[2] - zdot;
    // At psi = 90 degrees a flow along global y becomes surge, and one along global x becomes
    // negative sway.
    s.v[0] = vx * cp + vy * sp;
    s.v[1] = vy * cp - vx * sp;
    s.v[2] = vz;
    s.a[0] = WA[0] * cp + WA[1] * sp;
    s.a[1] = WA[1] * cp - WA[0] * sp;
    s.a[2] = WA[2];
    s.speed = std::sqrt(s.v[0] * s.v[0] + s.v[1] * s.v[1] + s.v[2] * s.v[2]);

    float slam[3] = {0.0F, 0.0F, 0.0F};
    // Negative when the body moves down relative to the wave's water; slamming acts only then.
    const float entry = zdot - W[2];
    if (NDEP > 1) {
      for (int i = 0; i < 3; ++i) {
        float g = 0.0F;
        AMGRAD(column(2 + i), depths, d, NDEP, g, LUNIT, IERR);
        if (IERR < 0) return fosmlb_failure(400, LUNIT, IERR);
        // With slope -0.5, coefficient 1000 and entry -2 this is 1000; times a vertical relative
        // velocity of 2 it adds an upward force of 2000.
        if (entry < 0.0F) slam[i] = g * s.rs(2 + i) * entry;
      }
    }
    // Mass of the displaced water, used with the water acceleration in F and with G for the
    // buoyancy.
    const float fk = RHO * s.rs(1) * s.f.volume;
    for (int i = 0; i < 3; ++i) {
      const float damping =
          s.rs(5 + i) * s.f.linear[i] + s.rs(8 + i) * s.f.quadratic[i] * s.speed;
      F[sz(i)] = (fk + s.rs(2 + i) * s.f.added[i]) * s.a[i] + slam[i] * s.v[i] + damping * s.v[i];
    }
    B = fk * G;
  }
  // The translational added mass follows the depth.
  for (int i = 0; i < 3; ++i) MASBDY[sz(36 + 4 * i)] = s.wet ? s.rs(2 + i) * s.f.added[i] : 0.0F;

  if (ISOIL == 0) return;
  const float p = z - s.rs(12);
  // Penetration is negative below the seafloor. Leaving the soil clears the suction state, so the
  // next touchdown starts with no stored volume and the reference back at the seafloor.
  if (p > 0.0F) {
    s.rw(20) = 0.0F;
    s.rw(21) = s.rs(12);
    s.rw(22) = 0.0F;
    return;
  }
  // Each pass through the suction model advances the stored volume by a full DT, so it relies on
  // one evaluation per time step.
  if (ISOIL == 2 && IMETH >= 1) {
    unit_write_empty(LUNIT, 2);
    unit_write(LUNIT, "     *** ERROR, INTEGRATION METHOD NOT ALLOWED FOR SOIL");
    unit_write(LUNIT, "     PENETRATION");
    return fosmlb_failure(500, LUNIT, IERR);
  }
  const int soil1 = 23 + 11 * std::max(NDEP, 0);
  const int soil2 = soil1 + 5 * std::max(NPEN, 0);
  float r[4], r2[3] = {0.0F, 0.0F, 0.0F};
  if (!soil_resistances(s, soil1, NPEN, 4, p, r, LUNIT) ||
      (ISOIL == 2 && !soil_resistances(s, soil2, NPEN2, 3, p, r2, LUNIT))) {
    return fosmlb_failure(600, LUNIT, IERR);
  }

  if (p <= s.rs(13)) {
    // Held at the penetration limit.
    F[0] = -OTHER[0];
    F[1] = -OTHER[1];
    F[2] = -(OTHER[2] + B);
    STATE[6] = STATE[7] = STATE[8] = 0.0F;
    return;
  }
  // With water density 1025, soil density 1800, area 2, p = -0.5 and G = 9.81 this adds -775 * 2 *
  // -0.5 * 9.81, about 7603 upward.
  B += (RHO - s.rs(15)) * s.rs(14) * p * G;
  if (ISOIL != 11) {
    F[0] = -OTHER[0];
    F[1] = -OTHER[1];
    STATE[6] = STATE[7] = 0.0F;
  }
  // The resistance limits below are measured against this net force, so F[2] and B must be
  // complete here.
  float n = F[2] + OTHER[2] + B;
  if (ISOIL == 2) {
    float vw = s.rs(20), zr = s.rs(21), active = s.rs(22);
    const float ap = s.rs(16), kp = s.rs(17);
    float pressure = 0.0F;
    if (z <= zr) {
      if (active == 0.0F) {
        active = 1.0F;
        zr = z;
      }
      pressure = (vw / ap - (z - zr)) * kp / ap;
      // Pressure that drives the flow, taken half a step ahead through the zdot term; vw falls
      // while it is positive.
      float q = pressure;
      if (TIME > s.rs(18)) q += r2[2];
      q -= kp * zdot * DT / (2.0F * ap);
      vw -= (q >= 0.0F ? 1.0F : -1.0F) * s.rs(19) * std::sqrt(std::abs(q)) * DT;
      const float x = (s.f.added[2] - 1.0F) * s.rs(4) * s.a[2] +
                      ((s.f.linear[2] - 1.0F) * s.rs(7) +
                       (s.f.quadratic[2] - 1.0F) * s.rs(10) * s.speed) *
                          s.v[2];
      if (std::abs(r2[0]) < std::abs(pressure + x / ap)) {
        // From z = -100.5 and a table distance of 0.2 the reference becomes -100.7, and no
        // pressure builds until the body has sunk that far.
        zr = z - r2[1];
        active = 0.0F;
        vw = 0.0F;
        pressure = 0.0F;
        unit_write_empty(LUNIT, 1);
        unit_write(LUNIT, Line()
                              .A(" SOIL FRACTURE AT TIME : ")
                              .E(TIME, 10, 4)
                              .A(" PENETRATION ")
                              .E(p, 10, 4)
                              .str());
      }
    }
    n += pressure * ap;
    F[2] += pressure * ap;
    s.rw(20) = vw;
    s.rw(21) = zr;
    s.rw(22) = active;
  }
  // Net force that would bring the vertical velocity to zero within one DT.
  const float stop = -(s.rs(4) * s.f.added[2] + MASBDY[8]) * zdot / DT;
  float rz = 0.0F;
  if (zdot < -1.0E-5F) {
    // The soil may stop the body but not throw it back: with stop = 10000, n = -3000 and a soil
    // limit of 20000 the resistance is 13000, not 20000.
    rz = std::max(0.0F, std::min(r[0] + r[2], stop - n));
  } else if (zdot > 1.0E-5F) {
    rz = std::min(0.0F, std::max(r[1] - r[2], stop - n));
  } else {
    // Near rest the soil balances n up to its limit in that direction.
    rz = n >= 0.0F ? std::max(-n, r[1] - r[2]) : std::min(-n, r[0] + r[2]);
    STATE[8] = 0.0F;
  }
  if (ISOIL == 11) {
    // The lower bound avoids a division by zero at rest; below it the friction shrinks with the
    // velocity.
    const float vh = std::max(std::sqrt(STATE[6] * STATE[6] + STATE[7] * STATE[7]), 1.0E-5F);
    F[0] -= r[3] * STATE[6] / vh;
    F[1] -= r[3] * STATE[7] / vh;
  }
  F[2] += rz;
}

}  // namespace tendra
