/*
 * Turns wind or current at a body into six force components read from direction tables. FOWIFO and
 * FOCURR build the horizontal flow, take off the body's velocity when the option asks for it, and
 * reduce the result to a speed and a direction relative to the heading. DRAGFO then scales the
 * tabulated coefficients by the speed or its square, while a quadratic current table whose header
 * selects cross-flow goes to DRAGF2, which integrates the drag along the body. Each level reports
 * a failure through ERRWAR and returns -1, and callers supply the HELP work space.
 */
#include "bodies/forces/wind_current_forces.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "base/angles.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/print_switches.h"
#include "base/splines.h"
#include "base/units.h"
#include "base/value_lines.h"
#include "bodies/forces/body_current.h"
#include "bodies/forces/debug_prints.h"
#include "database/dms_messages.h"
#include "environment/prestochastic/wave_kinematics.h"
#include "environment/waves/wave_utils.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

constexpr float kPi = 3.1415927F;
constexpr float kTwoPi = 6.2831855F;
constexpr float kHalfPi = 1.5707964F;
constexpr float kTol = 1.0E-5F;
// Header words before the coefficient table of the quadratic current.
constexpr std::size_t kHeader = 3;

std::size_t sz(int i) {
  return static_cast<std::size_t>(i);
}

// Coefficient of column `col` (1..6) of the table at the direction beta by
// method IMETH; false after a failure (reported by the routine itself).
bool coefficient(float beta, int NDIR, std::span<const float> TABLE, int col, int IMETH,
                 std::span<float> HELP, float& value, int LUNIT) {
  const auto dirs = TABLE.first(sz(NDIR));
  // Column 0 holds the directions, so coefficient columns start at col * NDIR: with NDIR = 10,
  // sway (col 2) occupies elements 20 to 29.
  const auto column = TABLE.subspan(sz(col * NDIR), sz(NDIR));
  int status = 0;
  if (IMETH == 1) {
    int check = 0;
    const float x[1] = {beta};
    float y[1] = {0.0F};
    LININT(column, y, dirs, x, NDIR, 1, check, LUNIT, status);
    value = y[0];
  } else {
    // Not-a-knot ends: the tables give no end curvature.
    float s1 = 0.0F, sn = 0.0F;
    const float x[1] = {beta};
    float y[1] = {0.0F};
    float d[2] = {0.0F, 0.0F};
    SPLIN3(NDIR, NDIR, dirs, column, HELP, s1, sn, 1, 0.0F, 0.0F, -1, 1, 1, x, y, d, LUNIT, status);
    value = y[0];
  }
  // Only a negative status counts as failure; a positive one still delivers the value.
  return status >= 0;
}

// Checks IMETH and the help array of a table reading; false after a refusal.
bool reading_method_refused(int IMETH, int NDIR, int NWORK, int LUNIT) {
  // A true result means refusal, and callers stop on it. Linear reading leaves before the size
  // test, so HELP may be shorter than 2 NDIR for method 1.
  if (IMETH == 1) return false;
  if (IMETH != 2) {
    unit_write_empty(LUNIT, 2);
    unit_write(
        LUNIT,
        Line().A(" *** ERROR, INTERPOLATION METHOD IS ").I(IMETH, 6).A(" SHOULD BE 1 OR 2").str());
    return true;
  }
  if (NWORK < 2 * NDIR) {
    unit_write_empty(LUNIT, 2);
    unit_write(LUNIT, Line()
                          .A(" *** ERROR, DIMENSION OF HELP ARRAY IS ")
                          .I(NWORK, 6)
                          .A(" SHOULD BE ")
                          .I(2 * NDIR, 6)
                          .str());
    return true;
  }
  return false;
}

// Direction of the flow (vx, vy) relative to the heading psi, in [0, 2 pi).
float relative_direction(float vx, float vy, float psi) {
  return ANGRED(ATAN2S(vy, vx) - psi);
}

}  // namespace

// IERR is written only on failure, so the caller must clear it beforehand. F is filled column by
// column: a failed reading of column k leaves the components before k already set, and F must not
// be used then.
void DRAGFO(float BETA, float V, int NDIR, std::span<const float> TABLE, int IMETH, int IEXP,
            std::span<float> F, std::span<float> HELP, int NWORK, int LUNIT, int& IERR) {
  // CHKDIR is given a local copy, and the coefficients are read at the value it leaves there.
  float beta = BETA;
  int status = 0;
  CHKDIR(NDIR, TABLE, beta, kTol, 0.25F * kPi, LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("DRAGFO", 100, LUNIT, IERR);
    return;
  }
  if (reading_method_refused(IMETH, NDIR, NWORK, LUNIT)) {
    IERR = -1;
    ERRWAR("DRAGFO", 200, LUNIT, IERR);
    return;
  }
  const float scale = IEXP > 1 ? V * V : V;
  for (int k = 1; k <= 6; ++k) {
    float c = 0.0F;
    if (!coefficient(beta, NDIR, TABLE, k, IMETH, HELP, c, LUNIT)) {
      IERR = -1;
      ERRWAR("DRAGFO", 300, LUNIT, IERR);
      return;
    }
    F[sz(k - 1)] = c * scale;
  }
}

void FOWIFO(float ALPHA, std::span<const float> VW, int NDIR, std::span<const float> TABLE,
            std::span<const float> STATE, std::span<const int> OPT, std::span<float> HELP,
            int NWORK, std::span<float> F, int LUNIT, int& IERR) {
  const float ca = std::cos(ALPHA), sa = std::sin(ALPHA);
  // Rotates the wind from the axes of ALPHA into those of the body's velocity. For ALPHA = pi/2,
  // VW = (10, 0) becomes (0, 10). The body velocity may be subtracted only after this step.
  float vx = VW[0] * ca - VW[1] * sa;
  float vy = VW[0] * sa + VW[1] * ca;
  if (OPT[0] == 3) {
    vx -= STATE[6];
    vy -= STATE[7];
  }
  const float beta = relative_direction(vx, vy, STATE[5]);
  const float speed = std::sqrt(vx * vx + vy * vy);
  // Cleared first, so that a refusal before any column is read returns zero force.
  for (int k = 0; k < 6; ++k) F[sz(k)] = 0.0F;
  int status = 0;
  DRAGFO(beta, speed, NDIR, TABLE, OPT[1], 2, F, HELP, NWORK, LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("FOWIFO", 100, LUNIT, IERR);
  }
}

void FOCURR(int ICUR, float T, int ON1, std::span<const int> OPT1, int NDIR1,
            std::span<const float> TABLE1, int ON2, std::span<const int> OPT2, int NDIR2,
            std::span<const float> TABLE2, std::span<const float> STATE, std::span<float> HELP,
            int NWORK, std::span<float> F1, std::span<float> F2, int IYAW, int LUNIT, int& IERR) {
  // Without a current model the flow stays zero, yet option 2 still gives drag on a moving body: a
  // body velocity of (1, 0) makes a relative flow of (-1, 0).
  float ux = 0.0F, uy = 0.0F, uz = 0.0F;
  if (ICUR >= 1 && !body_current(STATE[0], STATE[1], 0.0F, T, ux, uy, uz, 5, LUNIT)) {
    IERR = -1;
    ERRWAR("FOCURR", 100, LUNIT, IERR);
    return;
  }
  // Both parts are cleared even if their tables are off, so the caller can add them
  // unconditionally. A failed current model returns before this and leaves F1 and F2 untouched.
  for (int k = 0; k < 6; ++k) F1[sz(k)] = F2[sz(k)] = 0.0F;
  // Flow of one table: absolute, or relative to the body for option 2.
  auto flow = [&](std::span<const int> opt, float& beta, float& speed) {
    float vx = ux, vy = uy;
    if (opt[0] == 2) {
      vx -= STATE[6];
      vy -= STATE[7];
    }
    beta = relative_direction(vx, vy, STATE[5]);
    speed = std::sqrt(vx * vx + vy * vy);
  };
  int status = 0;
  float beta = 0.0F, speed = 0.0F;
  if (ON1 > 0) {
    flow(OPT1, beta, speed);
    DRAGFO(beta, speed, NDIR1, TABLE1, OPT1[1], 1, F1, HELP, NWORK, LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("FOCURR", 200, LUNIT, IERR);
      return;
    }
  }
  if (ON2 >= 1) {
    flow(OPT2, beta, speed);
    // The model code is stored as a real, hence the threshold at 0.5. DRAGFO knows nothing of the
    // header and gets the table behind it; DRAGF2 needs the header and gets the whole table.
    if (TABLE2[0] <= 0.5F) {
      DRAGFO(beta, speed, NDIR2, TABLE2.subspan(kHeader), OPT2[1], 2, F2, HELP, NWORK, LUNIT,
             status);
    } else {
      DRAGF2(beta, speed, STATE[11], NDIR2, TABLE2, OPT2[1], 2, F2, HELP, NWORK, IYAW, LUNIT,
             status);
    }
    if (status < 0) {
      IERR = -1;
      ERRWAR("FOCURR", 300, LUNIT, IERR);
    }
  }
}

void cross_flow_integrals(float vs, float r, float p, float q, float& force, float& moment) {
  // The flow across the body changes sign inside its length when the zero
  // of vs + r x lies strictly between -p and q; r = 0 and vs = 0 count as
  // positive.
  const bool same_sign = (r >= 0.0F) == (vs >= 0.0F);
  // The zero lies at x = -vs / r, on the -p side for equal signs and on the q side otherwise, so
  // one end decides. With vs = 1, r = 0.1 and p = 20, |r| p = 2 exceeds 1 and the flow reverses at
  // x = -10; with p = 5 it does not.
  const bool split =
      same_sign ? std::fabs(r) * p > std::fabs(vs) : std::fabs(r) * q > std::fabs(vs);
  const float p2 = p * p, q2 = q * q, p3 = p2 * p, q3 = q2 * q, p4 = p2 * p2, q4 = q2 * q2;
  if (!split) {
    // With no reversal u|u| is u^2 times one sign, so the plain polynomial is integrated. vs = 2,
    // r = 0, p = 1, q = 3 gives force 16 and moment 16.
    force = vs * vs * (p + q) + vs * r * (q2 - p2) + r * r * (p3 + q3) / 3.0F;
    moment =
        vs * vs * (q2 - p2) / 2.0F + 2.0F * vs * r * (p3 + q3) / 3.0F + r * r * (q4 - p4) / 4.0F;
    // vs is the flow at x = 0 and gives the sign for the whole length, which requires p and q not
    // to be negative.
    if (vs < 0.0F) {
      force = -force;
      moment = -moment;
    }
    return;
  }
  // A split implies r is not zero, so the divisions below are defined. a and b are the flow at the
  // two ends. For vs = 0, r = 1, p = q = 1 the halves cancel to force 0 and leave moment 0.5.
  const float a = vs + r * q, b = vs - r * p;
  force = (a * a * a + b * b * b) / (3.0F * r);
  moment = vs * vs * (q2 + p2) / 2.0F + 2.0F * vs * r * (q3 - p3) / 3.0F +
           r * r * (q4 + p4) / 4.0F - vs * vs * vs * vs / (6.0F * r * r);
  // The split formulas take the flow as negative before the zero and positive after it; a negative
  // r swaps the two sides.
  if (r < 0.0F) {
    force = -force;
    moment = -moment;
  }
}

namespace {

void cross_flow_dump(float BETA, float V, float R, int NDIR, std::span<const float> TABLE,
                     int IMETH, int IMODEL, int LUNIT) {
  int status = 0;
  TRCENT("DRAGF2", LUNIT);
  PRNVAL("RELVEL", V, LUNIT, status);
  PRNVAL("RELDIR", BETA, LUNIT, status);
  PRNVAL("ROTVEL", R, LUNIT, status);
  PRNVAL("COF(1)", TABLE[0], LUNIT, status);
  PRNVAL("COF(2)", TABLE[1], LUNIT, status);
  PRNVAL("COF(3)", TABLE[2], LUNIT, status);
  const std::array<NamedInt, 5> ints = {NamedInt{"NDIR  ", NDIR}, NamedInt{"IMETH ", IMETH},
                                        NamedInt{"IMODEL", IMODEL}, NamedInt{"      ", 0},
                                        NamedInt{"      ", 0}};
  DBGINT(ints, LUNIT, status);
  const auto t = TABLE.subspan(kHeader);
  PRIRAR("DIR   ", NDIR, t.first(sz(NDIR)), LUNIT, status);
  static constexpr const char* kNames[6] = {"COF1  ", "COF2  ", "COF3  ",
                                            "COF4  ", "COF5  ", "COF6  "};
  for (int k = 1; k <= 6; ++k)
    PRIRAR(kNames[k - 1], NDIR, t.subspan(sz(k * NDIR), sz(NDIR)), LUNIT, status);
}

// The direction kept 0.1 away from the zero crossings of sin.
float away_from_crossings(float beta) {
  // Bounds the later division by sin^2, which stays at or above about 0.01. A direction of exactly
  // pi goes to the lower side, pi - 0.1.
  if (beta < 0.1F) return 0.1F;
  if (beta > kPi - 0.1F && beta <= kPi) return kPi - 0.1F;
  if (beta > kPi && beta <= kPi + 0.1F) return kPi + 0.1F;
  if (beta > kTwoPi - 0.1F) return kTwoPi - 0.1F;
  return beta;
}

}  // namespace

void DRAGF2(float BETA, float V, float R, int NDIR, std::span<const float> TABLE, int IMETH,
            int IMODEL, std::span<float> F, std::span<float> HELP, int NWORK, int IYAW, int LUNIT,
            int& IERR) {
  const auto t = TABLE.subspan(kHeader);
  const float model = TABLE[0], L = TABLE[1], XA = TABLE[2];
  // Printed ahead of the checks, so the inputs are on record even if CHKDIR then refuses the
  // direction.
  if (BETA < t[0] || BETA > t[sz(NDIR - 1)]) {
    cross_flow_dump(BETA, V, R, NDIR, TABLE, IMETH, IMODEL, LUNIT);
  }
  // cd = C2 / L: a body without length has no cross-flow drag per length.
  if (!(L > 0.0F)) {
    unit_write(LUNIT, Line()
                          .X(7)
                          .A("BODY LENGTH OF THE CROSS-FLOW MODEL, L =")
                          .PE(L, 12, 4)
                          .A(" MUST BE > 0")
                          .str());
    IERR = -1;
    ERRWAR("DRAGF2", 50, LUNIT, IERR);
    return;
  }
  float beta = BETA;
  int status = 0;
  // The table step limit here is pi/6, tighter than the pi/4 of DRAGFO.
  CHKDIR(NDIR, t, beta, kTol, kPi / 6.0F, LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("DRAGF2", 100, LUNIT, IERR);
    return;
  }
  if (reading_method_refused(IMETH, NDIR, NWORK, LUNIT)) {
    IERR = -1;
    ERRWAR("DRAGF2", 200, LUNIT, IERR);
    return;
  }
  std::array<float, 6> C{};
  float c6_beam = 0.0F;
  bool ok = true;
  for (int k = 1; k <= 6 && ok; ++k) {
    // Sway is left out because its reading direction depends on the model code.
    if (k != 2) ok = coefficient(beta, NDIR, t, k, IMETH, HELP, C[sz(k - 1)], LUNIT);
  }
  if (ok && model < 1.5F) {
    ok = coefficient(kHalfPi, NDIR, t, 2, IMETH, HELP, C[1], LUNIT);
  } else if (ok) {
    const float b = away_from_crossings(beta);
    float c2 = 0.0F;
    ok = coefficient(b, NDIR, t, 2, IMETH, HELP, c2, LUNIT);
    const float s = std::sin(b);
    // Undoes the sin^2 dependence of the tabulated sway force: c2 = 0.5 at pi/4 gives 1.0. Without
    // yaw rate, and away from the crossings, the integral then returns |c2| V^2 with the sign of
    // sin(beta).
    C[1] = std::fabs(c2) / (s * s);
  }
  // Read at 90 degrees for either model, so the table has to cover pi/2 whatever the flow
  // direction.
  if (ok) ok = coefficient(kHalfPi, NDIR, t, 6, IMETH, HELP, c6_beam, LUNIT);
  if (!ok) {
    IERR = -1;
    ERRWAR("DRAGF2", 300, LUNIT, IERR);
    return;
  }
  const float cd = C[1] / L;
  // Takes the 90-degree yaw coefficient, scaled by sin(beta), out of the tabulated one; the
  // remainder is zero at beta = pi/2 and is used only when IYAW is 1.
  const float c6 = C[5] - std::sin(beta) * c6_beam;
  const float vs = V * std::sin(beta);
  float fy = 0.0F, mz = 0.0F;
  cross_flow_integrals(vs, R, XA, L - XA, fy, mz);
  const float v2 = V * V;
  F[0] = v2 * C[0];
  F[1] = cd * fy;
  F[2] = v2 * C[2];
  F[3] = v2 * C[3];
  F[4] = v2 * C[4];
  F[5] = -cd * mz + (IYAW == 1 ? v2 * c6 : 0.0F);
}

}  // namespace tendra
