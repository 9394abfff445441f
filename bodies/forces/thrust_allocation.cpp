/*
 * Turns a demanded surge, sway and yaw load into thruster commands by a weighted least-norm
 * solution followed by practical limits. THRALO cuts one work array into slices, THRCFG fills the
 * configuration matrix and weights, ALLOCA solves for force components and THRCMD rewrites those
 * components in place as thrust and direction. The order matters, because each step reads the
 * slices the one before it filled. A component count shared by all bodies outlives the call and
 * tells a later switched-off call that there are commands to run down.
 */
#include "bodies/forces/thrust_allocation.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "base/angles.h"
#include "base/array_utils.h"
#include "base/error_stack.h"
#include "bodies/forces/body_kinematics.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

std::size_t sz(long long i) {
  return static_cast<std::size_t>(i);
}

// Word w (from 1) of the record that starts at word `first` (from 1).
template <class T>
T word(std::span<const T> a, std::int32_t first, int w) {
  // Both the record start and the word number count from 1, hence the 2 taken off: word 6 of a
  // record starting at word 10 is index 14.
  return a[sz(static_cast<long long>(first) + w - 2)];
}

// The allocation's state kept between calls, for all bodies of the run:
// the number of force components of the last allocation, so that switching
// the positioning off can zero the commands it left.
struct AllocationState {
  int components = 0;
};

AllocationState& allocation_state() {
  static AllocationState state;
  return state;
}

}  // namespace

void reset_thrust_allocation() {
  allocation_state() = AllocationState{};
}

// KDYN must reach word 21, and NTHR may be at most NC / 2, since each thruster takes two columns.
// IERR is written only on failure, so the caller has to clear it first. When word 1 is at least 1
// but word 21 is not 1, neither branch runs and the earlier commands stay as they are.
void THRALO(std::span<const std::int32_t> KTHR, std::span<const float> RTHR,
            std::span<const std::int32_t> IKTHR, std::span<const std::int32_t> IRTHR,
            std::span<const std::int32_t> KDYN, std::span<const float> RDYN,
            std::span<const float> TAU, int NTHR, int NC, std::span<float> ALLWRK, int IFLAG,
            int LUNIT, int& IERR) {
  AllocationState& state = allocation_state();
  const std::size_t nc = sz(NC);
  const std::span<float> B = ALLWRK.subspan(0, 3 * nc);
  const std::span<float> W = ALLWRK.subspan(3 * nc, nc);
  const std::span<float> F0 = ALLWRK.subspan(4 * nc, nc);
  const std::span<float> F = ALLWRK.subspan(5 * nc, nc);
  const std::span<float> BT = ALLWRK.subspan(6 * nc, 3 * nc);
  const std::span<float> BTMI = ALLWRK.subspan(9 * nc, 3 * nc);
  const std::span<float> WBTMI = ALLWRK.subspan(12 * nc, 3 * nc);
  const std::span<const std::int32_t> controlled = KDYN.subspan(14, 3);

  if (KDYN[0] >= 1 && KDYN[20] == 1) {
    // Clearing the whole array also makes the preferred forces F0 zero, as nothing fills them
    // afterwards. It wipes the old commands too, so a failure in ALLOCA leaves zeros there.
    ZERSGL(ALLWRK, 15 * NC);
    THRCFG(KTHR, RTHR, IKTHR, IRTHR, NTHR, NC, B, W);
    state.components = 2 * NTHR;
    int status = 0;
    ALLOCA(NC, B, W, state.components, F0, TAU, controlled, F, BT, BTMI, WBTMI, LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("THRALO", 2000, LUNIT, IERR);
      return;
    }
    THRCMD(KTHR, RTHR, IKTHR, IRTHR, NTHR, F, controlled, KDYN[2], RDYN[5], IFLAG, LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("THRALO", 3000, LUNIT, IERR);
    }
    return;
  }
  // The count is not cleared here, so each further call with positioning off sets the thrusts to
  // zero again.
  if (KDYN[0] == 0 && state.components > 0) {
    // Positioning switched off: the thrusters run down, keeping their
    // directions.
    for (int j = 1; j <= NTHR; ++j) F[sz(2 * j - 2)] = 0.0F;
  }
}

void THRCFG(std::span<const std::int32_t> KTHR, std::span<const float> RTHR,
            std::span<const std::int32_t> IKTHR, std::span<const std::int32_t> IRTHR, int NTHR,
            int /*NC*/, std::span<float> B, std::span<float> W) {
  for (int j = 1; j <= NTHR; ++j) {
    const std::int32_t ik = IKTHR[sz(j - 1)];
    const std::int32_t ir = IRTHR[sz(j - 1)];
    const int K = word(KTHR, ik, 6);
    const float w = word(RTHR, ir, 7);
    const float tmax = word(RTHR, ir, 15 + 2 * K);
    const float px = word(RTHR, ir, 2);
    const float py = word(RTHR, ir, 3);
    const std::span<float> c1 = B.subspan(sz(3 * (2 * j - 2)), 3);
    const std::span<float> c2 = B.subspan(sz(3 * (2 * j - 1)), 3);
    if (word(KTHR, ik, 1) < 4) {
      const float a = word(RTHR, ir, 5);
      c1[0] = std::cos(a);
      c1[1] = std::sin(a);
      // Yaw moment about the body origin per unit thrust: a thruster at px = 10, py = 0 pushing
      // along +y gives 10.
      c1[2] = px * std::sin(a) - py * std::cos(a);
      c2[0] = c2[1] = c2[2] = 0.0F;
      // A larger weight draws a larger share of the load. With only surge controlled, two
      // thrusters along x with weights 1 and 3 take a quarter and three quarters of it.
      W[sz(2 * j - 2)] = w * w * tmax;
      // Zero weight holds the unused second component at its preferred force, so a fixed thruster
      // gets no false sideways part.
      W[sz(2 * j - 1)] = 0.0F;
    } else {
      c1[0] = 1.0F;
      c1[1] = 0.0F;
      c1[2] = -py;
      c2[0] = 0.0F;
      c2[1] = 1.0F;
      c2[2] = px;
      // Equal weights on both components make the cost of a thrust independent of the direction it
      // points in.
      W[sz(2 * j - 2)] = w * w * tmax;
      W[sz(2 * j - 1)] = w * w * tmax;
    }
  }
}

// B is changed for the caller as well. Controlling n freedoms takes at least n independent columns
// of nonzero weight, otherwise M is singular: a single azimuthing thruster has two columns and
// cannot serve three freedoms.
void ALLOCA(int NC, std::span<float> B, std::span<const float> W, int M, std::span<const float> F0,
            std::span<const float> TAU, std::span<const std::int32_t> KDYNC, std::span<float> F,
            std::span<float> BT, std::span<float> BTMI, std::span<float> WBTMI, int LUNIT,
            int& IERR) {
  ZERSGL(BT, 3 * NC);
  ZERSGL(BTMI, 3 * NC);
  ZERSGL(WBTMI, 3 * NC);
  // A freedom that is not controlled takes no part: its row of B goes, and
  // a unit diagonal keeps M invertible until its inverse row is dropped.
  for (int i = 1; i <= 3; ++i) {
    if (KDYNC[sz(i - 1)] != 0) continue;
    for (int j = 1; j <= NC; ++j) B[sz(i - 1 + 3 * (j - 1))] = 0.0F;
  }
  std::array<float, 9> MM{};
  BWBMAT(B, W, MM, 3, M, 3, 3);
  for (int i = 1; i <= 3; ++i) {
    // Index 4 (i - 1) walks the diagonal 0, 4, 8 of the 3 x 3 matrix. The zeroed row of B has
    // already cleared the rest of that row and column, so the other freedoms are unaffected.
    if (KDYNC[sz(i - 1)] == 0) MM[sz(4 * (i - 1))] = 1.0F;
  }
  std::array<float, 9> MI{};
  int status = 0;
  M3INV(MM, MI, LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("ALLOCA", 1100, LUNIT, IERR);
    return;
  }
  for (int i = 1; i <= 3; ++i) {
    if (KDYNC[sz(i - 1)] == 0) MI[sz(4 * (i - 1))] = 0.0F;
  }
  TRNSPS(B, BT, 3, M, 3, NC);
  GMPROD(BT, MI, BTMI, M, 3, 3, NC, 3, NC);
  DIAGML(W, BTMI, WBTMI, M, 3, NC, NC);

  std::array<float, 3> rest{};
  for (int i = 1; i <= 3; ++i) {
    float t0 = 0.0F;
    for (int j = 1; j <= M; ++j) t0 += B[sz(i - 1 + 3 * (j - 1))] * F0[sz(j - 1)];
    // Only the part of the demand that the preferred forces do not already deliver is left to
    // distribute.
    rest[sz(i - 1)] = TAU[sz(i - 1)] - t0;
  }
  for (int j = 1; j <= M; ++j) {
    float f = F0[sz(j - 1)];
    for (int i = 1; i <= 3; ++i) f += WBTMI[sz(j - 1 + NC * (i - 1))] * rest[sz(i - 1)];
    F[sz(j - 1)] = f;
  }
}

void BWBMAT(std::span<const float> B, std::span<const float> W, std::span<float> M, int NROW,
            int NCOL, int LDB, int LDM) {
  for (int i = 1; i <= NROW; ++i) {
    for (int k = 1; k <= NROW; ++k) {
      float s = 0.0F;
      for (int j = 1; j <= NCOL; ++j) {
        s += B[sz(i - 1 + LDB * (j - 1))] * W[sz(j - 1)] * B[sz(k - 1 + LDB * (j - 1))];
      }
      M[sz(i - 1 + LDM * (k - 1))] = s;
    }
  }
}

void TRNSPS(std::span<const float> A, std::span<float> AT, int NROW, int NCOL, int LDA, int LDAT) {
  for (int j = 1; j <= NCOL; ++j) {
    for (int i = 1; i <= NROW; ++i) AT[sz(j - 1 + LDAT * (i - 1))] = A[sz(i - 1 + LDA * (j - 1))];
  }
}

void DIAGML(std::span<const float> D, std::span<const float> X, std::span<float> Y, int NROW,
            int NCOL, int LDX, int LDY) {
  for (int i = 1; i <= NCOL; ++i) {
    for (int j = 1; j <= NROW; ++j) {
      Y[sz(j - 1 + LDY * (i - 1))] = D[sz(j - 1)] * X[sz(j - 1 + LDX * (i - 1))];
    }
  }
}

void THRCMD(std::span<const std::int32_t> KTHR, std::span<const float> RTHR,
            std::span<const std::int32_t> IKTHR, std::span<const std::int32_t> IRTHR, int NTHR,
            std::span<float> F, std::span<const std::int32_t> KDYNC, int KDYN3, float RDYN6,
            int /*IFLAG*/, int /*LUNIT*/, int& /*IERR*/) {
  // The flags are added as numbers, so this relies on them being 0 or 1. With a single controlled
  // freedom the thrusts pass unclamped here.
  const bool limited = KDYNC[0] + KDYNC[1] + KDYNC[2] > 1;
  float total = 0.0F;
  for (int j = 1; j <= NTHR; ++j) {
    const std::int32_t ik = IKTHR[sz(j - 1)];
    const std::int32_t ir = IRTHR[sz(j - 1)];
    const int K = word(KTHR, ik, 6);
    const int L = word(KTHR, ik, 7);
    const int M = word(KTHR, ik, 8);
    // The table holds L directions from word 16 + 3K and then L factors: with K = 2 and L = 3 the
    // directions are words 22-24 and the first factor is word 25.
    const float g = L == 0 ? 1.0F : word(RTHR, ir, 16 + 3 * K + L);
    // These references alias the force components, so for an azimuthing thruster both magnitude
    // and angle must be computed before either is overwritten.
    float& thrust = F[sz(2 * j - 2)];
    float& direction = F[sz(2 * j - 1)];
    if (word(KTHR, ik, 1) >= 4) {
      const float T = std::sqrt(thrust * thrust + direction * direction);
      float a = ATAN2S(direction, thrust);
      if (M > 0) {
        // Zero-based index of word 16 + 3K + 3L, where the M lower edges start; the M upper edges
        // follow directly.
        const std::size_t lower = sz(static_cast<long long>(ir) + 15 + 3 * K + 3 * L - 1);
        float moved_to = a;
        int moved = 0;
        FORBZN(M, RTHR.subspan(lower, sz(M)), RTHR.subspan(lower + sz(M), sz(M)), a, moved_to,
               moved);
        a = moved_to;
      }
      thrust = T;
      direction = a;
    }
    total += thrust;
    // The command limits are those the thruster itself obeys (g Tmin to
    // g Tmax), whatever the number of points of its characteristic.
    if (limited) {
      thrust = std::fmin(thrust, g * word(RTHR, ir, 15 + 2 * K));
      // The lower limit is applied last and therefore wins if the two ever conflict.
      thrust = std::fmax(thrust, g * word(RTHR, ir, 16 + K));
    }
  }
  if (KDYN3 > 0 && RDYN6 < total) {
    // One common factor keeps the ratios between thrusters and leaves directions alone: a limit of
    // 80 against a total of 100 multiplies each thrust by 0.8.
    for (int j = 1; j <= NTHR; ++j) F[sz(2 * j - 2)] *= RDYN6 / total;
  }
}

// Sectors are tried in table order and the search ends at the first hit, so they must not overlap
// if the returned edge is to be clear of them all. Without a hit the angle comes back as given,
// not reduced.
void FORBZN(int M, std::span<const float> LOWER, std::span<const float> UPPER, float A, float& ANEW,
            int& MOVED) {
  ANEW = A;
  MOVED = 0;
  const float a0 = ANGRED(A);
  for (int s = 1; s <= M; ++s) {
    int inside = 0;
    float edge = 0.0F;
    SECTST(a0, LOWER[sz(s - 1)], UPPER[sz(s - 1)], inside, edge);
    if (inside == 1) {
      ANEW = edge;
      MOVED = 1;
      return;
    }
  }
}

void SECTST(float A, float LOWER, float UPPER, int& INSIDE, float& EDGE) {
  const float a = ANGRED(A);
  const float d1 = std::fabs(ANGSYM(LOWER - a));
  const float d2 = std::fabs(ANGSYM(UPPER - a));
  EDGE = d2 <= d1 ? UPPER : LOWER;
  // The second test, one turn lower, catches sectors starting below zero. For a sector of -10 to
  // 20 degrees, 355 becomes -5 and counts as inside, and the nearer edge is -10. A sector across
  // zero must be given this way, with LOWER below UPPER; 350 to 10 would match nothing.
  const float below = a - DTORAD(360.0F);
  INSIDE = ((LOWER < a && a < UPPER) || (LOWER < below && below < UPPER)) ? 1 : 0;
}

}  // namespace tendra
