/*
 * Computes the load of one thruster and, under dynamic positioning, first moves its direction and
 * thrust towards their commands. The current direction and thrust live in the thruster's real
 * record, which carries them from call to call. FOTHR has THRDYN advance that state, THRROT
 * turning before THRFOR adjusts the thrust, then builds force and moment from it and may publish
 * them. Each call with positioning on advances the state by one DT, so repeating a call within a
 * step moves the thruster again.
 */
#include "bodies/forces/thrusters.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "base/angles.h"
#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/rotation_tables.h"
#include "bodies/federation_port.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

std::size_t sz(int i) {
  return static_cast<std::size_t>(i);
}

// Force and moment of the thruster in global axes and in newtons, to its
// ExternalForce object; STATUS nonzero when the federation refuses.
void publish_thruster(std::span<const float> G, std::span<const float> F, int IBODY, int JTHR,
                      int LUNIT, int& STATUS) {
  std::array<float, 6> global{};
  MXVEC(G, F.first(3), std::span<float>(global).first(3));
  MXVEC(G, F.subspan(3, 3), std::span<float>(global).subspan(3, 3));
  const float factor = hla_force_factor(LUNIT, STATUS);
  const int object = hla_object(HobjTable::HOBJ_THRUSTER, JTHR, IBODY, LUNIT, STATUS);
  const int attribute = hla_attribute(HLA_FORCE_FORCE, LUNIT, STATUS);
  if (STATUS != 0) return;
  std::array<double, 6> values{};
  for (std::size_t i = 0; i < 6; ++i) values[i] = static_cast<double>(global[i]) * factor;
  update_dp_attribute(object, attribute, values, LUNIT, STATUS);
  if (STATUS == 0) send_obj_updates(object, LUNIT, STATUS);
}

}  // namespace

void FOTHR(std::span<const std::int32_t> KTHR, std::span<float> RTHR,
           std::span<const float> COMMANDS, std::span<float> F, std::span<float> PAIR, float DT,
           std::span<const float> G, int IPATH, int IDP, int IBODY, int JTHR, int EXP1, int EXP2,
           int LUNIT, int& IERR) {
  ZERSGL(F, 6);
  // A failed thruster returns before the update, so its stored thrust and direction stay frozen
  // while its output is zero.
  if (KTHR[2] == 0) {
    PAIR[0] = PAIR[1] = 0.0F;
    return;
  }
  if (IDP == 1) {
    int status = 0;
    THRDYN(KTHR, RTHR, JTHR, COMMANDS, DT, LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("FOTHR ", 1000, LUNIT, IERR);
      return;
    }
  }
  // Without positioning the stored thrust and direction are used unchanged, which gives a constant
  // load in body axes.
  const float T = RTHR[5];
  const float a = RTHR[4];
  PAIR[0] = T;
  PAIR[1] = a;
  F[0] = T * std::cos(a);
  F[1] = T * std::sin(a);
  F[2] = 0.0F;
  // Lever arm is words 2-4 of the record. A force (10, 0, 0) at (2, 3, -4) gives the moment (0,
  // -40, -30).
  VCROSS(RTHR.subspan(1, 3), F.first(3), F.subspan(3, 3));
  if (IPATH == 3 && (EXP2 == 1 || (EXP1 == 1 && KTHR[8] == 1))) {
    int status = 0;
    publish_thruster(G, F, IBODY, JTHR, LUNIT, status);
    if (status != 0) {
      IERR = -1;
      ERRWAR("FOTHR ", 2000, LUNIT, IERR);
    }
  }
}

void THRDYN(std::span<const std::int32_t> KTHR, std::span<float> RTHR, int JTHR,
            std::span<const float> COMMANDS, float DT, int LUNIT, int& IERR) {
  const float c = COMMANDS[sz(2 * JTHR - 2)];
  const float direction = COMMANDS[sz(2 * JTHR - 1)];
  const int K = KTHR[5];
  float f = 0.0F;
  if (KTHR[0] < 4) {
    f = RTHR[sz(17 + 3 * K - 1)];
  } else {
    int status = 0;
    THRROT(KTHR, RTHR, direction, DT, f, LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("THRDYN", 1000, LUNIT, IERR);
      // Leaving here skips THRFOR, so the thrust keeps its old value.
      return;
    }
  }
  THRFOR(RTHR, c, K, DT, f);
}

void THRROT(std::span<const std::int32_t> KTHR, std::span<float> RTHR, float DIRCMD, float DT,
            float& F, int LUNIT, int& IERR) {
  const float pi = DTORAD(180.0F);
  const float twopi = DTORAD(360.0F);
  float d = DIRCMD - RTHR[4];
  // One correction suffices while the difference stays within three half turns. From -170 to a
  // command of 170 degrees the difference 340 becomes -20, and a 15 degree step ends at -185,
  // stored as 175.
  if (d > pi) d -= twopi;
  if (d < -pi) d += twopi;
  const float rate = RTHR[10] * DT;
  float step = 0.0F;
  if (std::fabs(d) > RTHR[9]) {
    // Within reach the step is the whole difference, so the thruster lands on the command instead
    // of swinging past it.
    if (std::fabs(d) <= rate) {
      step = d;
    } else {
      step = d < 0.0F ? -std::fabs(rate) : std::fabs(rate);
    }
  }
  float a = RTHR[4] + step;
  if (a > pi) a -= twopi;
  if (a <= -pi) a += twopi;
  RTHR[4] = a;

  const int K = KTHR[5];
  const int L = KTHR[6];
  if (L < 1) {
    F = 1.0F;
    return;
  }
  // A single entry leaves nothing to interpolate; its factor is word 17 + 3K, right after the one
  // direction.
  if (L == 1) {
    F = RTHR[sz(17 + 3 * K - 1)];
    return;
  }
  const std::span<const float> directions = RTHR.subspan(sz(16 + 3 * K - 1), sz(L));
  const std::span<const float> factors = RTHR.subspan(sz(16 + 3 * K + L - 1), sz(L));
  // The table may start anywhere in the circle; a direction below its first
  // entry is read one turn up.
  const float x[1] = {a < directions[0] ? a + twopi : a};
  float y[1] = {0.0F};
  int check = 0;
  int status = 0;
  LININT(factors, y, directions, x, L, 1, check, LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("THRROT", 1100, LUNIT, IERR);
    return;
  }
  F = y[0];
}

void THRFOR(std::span<float> RTHR, float C, int K, float DT, float F) {
  const float lo = F * RTHR[sz(16 + K - 1)];
  const float hi = F * RTHR[sz(15 + 2 * K - 1)];
  const float T = RTHR[5];
  // The dead band compares with the unclamped command. For limits -50 to 100 and a fraction of
  // 0.02 it is 3 wide, so a thrust of 40 ignores a command of 42.
  if (std::fabs(T - C) < (hi - lo) * RTHR[8]) return;
  const float tau = RTHR[7];
  if (tau > 0.0F) {
    // Tau is the time to sweep the full range: 150 with tau 30 and DT 1 allows 5 per update, so 40
    // moves to 45 for a command of 80 and to 35 for a command of 0.
    const float S = (hi - lo) * DT / tau;
    const float U = std::fmax(lo, std::fmin(std::fmin(T + S, hi), C));
    // The rate limit downwards comes last, so a thrust left above a shrunken upper limit descends
    // gradually: from 100 with a limit of 60 and S = 5 it goes to 95.
    RTHR[5] = std::fmax(T - S, U);
  } else {
    RTHR[5] = std::fmax(lo, std::fmin(hi, C));
  }
}

}  // namespace tendra
