/*
 * Turns the measured position of a body into the demanded surge force, sway force and yaw moment
 * of one time step. ADMDP forms the feed-forward force, runs the controller chosen by KDYN word 2
 * and may then let the federation replace the result. The two PID kinds share the filter chain,
 * the gain product and the moment transfer, and keep their filter states and integrals in CW, a
 * part of DPWRK. Each call advances those states, so a time step must be computed once and in
 * order.
 */
#include "bodies/forces/dp_controllers.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "base/error_stack.h"
#include "base/lowpass_filter.h"
#include "base/rotation_tables.h"
#include "bodies/federation_port.h"
#include "bodies/forces/dp_observer.h"

namespace tendra {

namespace {

// Turns a word number counted from 1, as in the work area's layout, into a span index.
std::size_t at(int w) {
  return static_cast<std::size_t>(w - 1);
}

// Filter k (1..5) of CW stepped with the input W and the previous input P;
// S is its state (2).
void filter_step(std::span<const float> CW, int k, std::span<float> S, float W, float P) {
  // Six words per filter: filter 3 starts at word 40, with its matrix in 40-43 and its vector in
  // 44-45.
  const std::size_t a = at(28 + 6 * (k - 1));
  const float u = (W + P) / 2.0F;
  // Both old states are copied first, because the second row still needs the old S[0] after it has
  // been overwritten.
  const float s1 = S[0], s2 = S[1];
  S[0] = CW[a] * s1 + CW[a + 2] * s2 + u * CW[a + 4];
  S[1] = CW[a + 1] * s1 + CW[a + 3] * s2 + u * CW[a + 5];
}

// The filter chain of the PID kinds: from the measurement to the filtered
// position and velocity of surge, sway (in the axes of the filtered heading)
// and heading; returns the velocity error of the reference point.
std::array<float, 3> filter_chain(std::span<const float> ETA, std::span<const float> REFPT,
                                  std::span<float> CW, std::span<const float> VR) {
  std::array<float, 3> e{}, o{};
  // Filters 1 and 2 work in series on each measured component: the second state of each is
  // subtracted from its input, and the remainder o goes on to the filters that yield position and
  // velocity.
  for (int c = 0; c < 3; ++c) {
    const std::size_t ci = static_cast<std::size_t>(c);
    const std::span<float> s1 = CW.subspan(at(61 + 2 * c), 2);
    filter_step(CW, 1, s1, ETA[ci], CW[at(58 + c)]);
    e[ci] = ETA[ci] - s1[1];
    const std::span<float> s2 = CW.subspan(at(70 + 2 * c), 2);
    filter_step(CW, 2, s2, e[ci], CW[at(67 + c)]);
    o[ci] = e[ci] - s2[1];
  }
  // Heading comes first, since its filtered value sets the axes in which surge and sway are
  // filtered next.
  filter_step(CW, 5, CW.subspan(at(83), 2), o[2], CW[at(82)]);
  const float psif = CW[at(83)], rf = CW[at(84)];
  const float c = std::cos(psif), s = std::sin(psif);
  const float xi = o[0] * c + o[1] * s;
  const float zeta = o[1] * c - o[0] * s;
  filter_step(CW, 3, CW.subspan(at(77), 2), xi, CW[at(76)]);
  filter_step(CW, 4, CW.subspan(at(80), 2), zeta, CW[at(79)]);
  const float uf = CW[at(78)], vf = CW[at(81)];
  const float dx = REFPT[0], dy = REFPT[1];
  // The inputs are stored only after all filters have run. Stored earlier, they would replace the
  // previous inputs and the average in filter_step would lose its older half.
  for (int k = 0; k < 3; ++k) {
    CW[at(58 + k)] = ETA[static_cast<std::size_t>(k)];
    CW[at(67 + k)] = e[static_cast<std::size_t>(k)];
  }
  CW[at(76)] = xi;
  CW[at(79)] = zeta;
  CW[at(82)] = o[2];
  // A point at (dx, dy) on a body turning at rate rf moves with (uf - dy rf, vf + dx rf). The
  // error is reference minus actual, so positive gains drive towards VR.
  return {VR[0] - (uf - dy * rf), VR[1] - (vf + dx * rf), VR[2] - rf};
}

// Y = G X for the 3 x 3 matrix G at CW word FIRST (by columns).
std::array<float, 3> gain(std::span<const float> CW, int FIRST, const std::array<float, 3>& X) {
  std::array<float, 3> y{};
  const std::size_t g = at(FIRST);
  for (std::size_t r = 0; r < 3; ++r)
    y[r] = CW[g + r] * X[0] + CW[g + 3 + r] * X[1] + CW[g + 6 + r] * X[2];
  return y;
}

// The forces act at the reference point: their moment about the origin is
// added to the yaw moment.
void to_origin(const std::array<float, 3>& T, std::span<const float> REFPT, std::span<float> TAU) {
  TAU[0] = T[0];
  TAU[1] = T[1];
  // With the reference point at (10, 0) and a sway force of 5, the yaw moment grows by 10 x 5 =
  // 50.
  TAU[2] = T[2] - REFPT[1] * T[0] + REFPT[0] * T[1];
}

// Feed-forward triple: the wind, through the low-pass filters of DPWRK 1-23
// with option 3, plus the mooring and coupling forces with KDYN word 4 = 1.
std::array<float, 3> feed_forward(std::span<const std::int32_t> KDYN, std::span<const float> RDYN,
                                  float DT, int ISTEP, std::span<const float> FWIND,
                                  std::span<const float> FELEM, std::span<const float> FCPL,
                                  std::span<float> DPWRK) {
  // Surge, sway and yaw within the six force components.
  constexpr std::array<std::size_t, 3> dof = {0, 1, 5};
  std::array<float, 3> f{};
  // KDYN word 5 selects the wind part: 1 leaves it out, 3 filters it, other values take it as it
  // is. The mooring and coupling part below does not depend on this choice.
  if (KDYN[at(5)] != 1) {
    for (std::size_t k = 0; k < 3; ++k) f[k] = FWIND[dof[k]];
    if (KDYN[at(5)] == 3) {
      for (std::size_t k = 0; k < 3; ++k) {
        // Each component has its own three inputs and three outputs in DPWRK, while the five
        // leading coefficient words are shared. The newest input goes in x[0] and the filtered
        // force is read from y[0].
        const std::span<float> x = DPWRK.subspan(5 + 3 * k, 3), y = DPWRK.subspan(14 + 3 * k, 3);
        x[0] = f[k];
        LPFCOF(DT, RDYN[at(12)], ISTEP == 1 ? 0 : 1, x, y, DPWRK.subspan(0, 3),
               DPWRK.subspan(3, 2));
        f[k] = y[0];
      }
    }
  }
  if (KDYN[at(4)] == 1) {
    for (std::size_t k = 0; k < 3; ++k) f[k] += FELEM[dof[k]] + FCPL[dof[k]];
  }
  return f;
}

// The federation's DP force: its mode from attackPoint, and with mode 2 the
// force turned into body axes about the body origin. False after a failed
// read.
bool federation_force(std::span<std::int32_t> KDYN, std::span<const float> RDYN,
                      std::span<const float> GAMTOT, int IBDY, std::span<float> TAU, int LUNIT) {
  int st = 0;
  const int obj = hla_object(HobjTable::HOBJ_DPFORCE, IBDY, 1, LUNIT, st);
  const int point = hla_attribute(HLA_FORCE_ATTACK_POINT, LUNIT, st);
  if (st != 0) return false;
  std::array<double, 3> ap{};
  get_dp_attribute(obj, point, ap, LUNIT, st);
  if (st != 0) return false;
  // The mode arrives as a real number; adding 0.1 before truncation turns 1.9999 into 2 instead of
  // 1.
  const int mode = static_cast<int>(std::trunc(ap[0] + 0.1));
  // The next ADMDP call reads this word at its start, so it reacts to a mode one step later. A
  // mode below 1 also closes the gate there, and the federation is then not asked again while the
  // record keeps that value.
  KDYN[at(22)] = mode;
  if (mode != 2) {
    // In any mode but 2 the controller's force is discarded and the demand is zero.
    TAU[0] = TAU[1] = TAU[2] = 0.0F;
    return true;
  }
  const int force = hla_attribute(HLA_FORCE_FORCE, LUNIT, st);
  std::array<double, 6> fm{};
  if (st == 0) get_dp_attribute(obj, force, fm, LUNIT, st);
  // The zero is never used as a divisor, because a nonzero st returns before the division.
  const float factor = st == 0 ? hla_force_factor(LUNIT, st) : 0.0F;
  if (st != 0) return false;
  std::array<float, 3> F{}, M{}, Fb{}, Mb{}, r{}, m{};
  for (std::size_t k = 0; k < 3; ++k) {
    F[k] = static_cast<float>(fm[k] / factor);
    M[k] = static_cast<float>(fm[3 + k] / factor);
  }
  MTXVEC(GAMTOT, F, Fb);
  MTXVEC(GAMTOT, M, Mb);
  // RDYN words 4-5 hold the reference point, where the force acts; the cross product carries its
  // moment to the origin, as to_origin does for the controllers.
  r = {RDYN[at(4)], RDYN[at(5)], 0.0F};
  VCROSS(r, Fb, m);
  TAU[0] = Fb[0];
  TAU[1] = Fb[1];
  TAU[2] = Mb[2] + m[2];
  return true;
}

}  // namespace

void PIDSIM(std::span<const float> ETA, std::span<const float> ETAR, std::span<const float> REFPT,
            std::span<float> CW, float DT, std::span<const float> VR, std::span<float> TAU) {
  // This must run first: it refreshes the filtered positions and heading in CW that the error
  // below is built from.
  const std::array<float, 3> ev = filter_chain(ETA, REFPT, CW, VR);
  const float psif = CW[at(83)], c = std::cos(psif), s = std::sin(psif);
  const float xr = ETAR[0], yr = ETAR[1];
  // The target is turned into the axes of the filtered heading, where the reference point lies at
  // the filtered position plus REFPT. The error is target minus actual.
  const std::array<float, 3> e = {xr * c + yr * s - (CW[at(77)] + REFPT[0]),
                                  yr * c - xr * s - (CW[at(80)] + REFPT[1]), ETAR[2] - psif};
  // The integral already includes this step's error when its gain is applied.
  for (int k = 0; k < 3; ++k) CW[at(85 + k)] += e[static_cast<std::size_t>(k)] * DT;
  const std::array<float, 3> integral = {CW[at(85)], CW[at(86)], CW[at(87)]};
  const std::array<float, 3> p = gain(CW, 1, e), d = gain(CW, 10, ev), i = gain(CW, 19, integral);
  to_origin({p[0] + d[0] + i[0], p[1] + d[1] + i[1], p[2] + d[2] + i[2]}, REFPT, TAU);
}

void VELPID(std::span<const float> ETA, std::span<const float> REFPT, std::span<float> CW, float DT,
            std::span<const float> VR, std::span<float> TAU) {
  const std::array<float, 3> ev = filter_chain(ETA, REFPT, CW, VR);
  for (int k = 0; k < 3; ++k) CW[at(85 + k)] += ev[static_cast<std::size_t>(k)] * DT;
  const std::array<float, 3> integral = {CW[at(85)], CW[at(86)], CW[at(87)]};
  // Words 10-18 multiply the integral here but the velocity error in PIDSIM, so gains set for one
  // kind do not fit the other.
  const std::array<float, 3> p = gain(CW, 1, ev), i = gain(CW, 10, integral);
  to_origin({p[0] + i[0], p[1] + i[1], p[2] + i[2]}, REFPT, TAU);
}

void ADMDP(const DpUserData& U, std::span<std::int32_t> KDYN, std::span<float> RDYN,
           std::span<const float> STATOT, std::span<const float> GAMTOT, float DT, int ISTEP,
           std::span<const float> FWIND, std::span<const float> FELEM, std::span<const float> FCPL,
           std::span<const float> TAUP, std::span<float> TAU, std::span<float> DPWRK,
           std::span<float> VR, int IBDY, int MODULE, int EXP1, int& NSTORE, int& ISTART, int LUNIT,
           int& IERR) {
  // Evaluated for each kind so that the wind filter keeps step, although only kind 2 takes the
  // result.
  const std::array<float, 3> fff = feed_forward(KDYN, RDYN, DT, ISTEP, FWIND, FELEM, FCPL, DPWRK);
  std::array<float, 3> eta = {STATOT[0], STATOT[1], STATOT[5]};
  const int federation = KDYN[at(22)];
  if (federation == 2) {
    // The federation drove the force: the controller takes over from where
    // the body is now.
    VR[0] = VR[1] = VR[2] = 0.0F;
    // Target and position coincide while mode 2 lasts, so the position controllers do not pull the
    // body back to an old target once the federation lets go.
    for (std::size_t k = 0; k < 3; ++k) RDYN[k] = eta[k];
  }

  const std::span<float> CW = DPWRK.subspan(59);
  const std::span<float> etar = RDYN.subspan(0, 3), refpt = RDYN.subspan(3, 2);
  const int kind = KDYN[at(2)];
  switch (kind) {
    case 1:
      PIDSIM(eta, etar, refpt, CW, DT, VR, TAU);
      NSTORE = 12;
      ISTART = 76;
      break;
    case 2: {
      std::array<float, 18> k{};
      // The observer expects its gains already multiplied by the time step; RDYN keeps the plain
      // values.
      for (std::size_t j = 0; j < 18; ++j) k[j] = RDYN[at(34) + j] * DT;
      // CW is shared out for this kind as words 1-9 restoring matrix, 10-33 estimator state and
      // 34-47 further work area. The innovation is written into the last three words of the state.
      const std::span<float> E = CW.subspan(9, 24);
      DPOBSC(E, eta, etar, refpt, TAUP, fff, RDYN.subspan(at(25), 3), RDYN.subspan(at(16), 3),
             RDYN.subspan(at(19), 3), RDYN.subspan(at(28), 6), k, CW.subspan(0, 9), DT, KDYN[at(6)],
             ISTEP - 1, TAU, E.subspan(21, 3), CW.subspan(at(34), 14), VR);
      NSTORE = 24;
      ISTART = 10;
      break;
    }
    case 3:
      EXDPFO(U, KDYN[at(18)], IBDY, eta, RDYN, refpt, CW, VR, TAU, LUNIT, IERR);
      if (IERR < 0) {
        IERR = -1;
        ERRWAR("ADMDP ", 3000, LUNIT, IERR);
        return;
      }
      NSTORE = 36;
      ISTART = 1;
      break;
    case 4:
      // No controller: the dynamic path skips positioning for this kind.
      IERR = -1;
      ERRWAR("ADMDP ", 4000, LUNIT, IERR);
      return;
    case 5:
      VELPID(eta, refpt, CW, DT, VR, TAU);
      NSTORE = 12;
      ISTART = 76;
      break;
    default:
      IERR = -1;
      return;
  }

  // The controller has run already, so its filters and integrals stay current even while its force
  // is replaced.
  if (federation >= 1 && MODULE == 3 && EXP1 == 1) {
    if (!federation_force(KDYN, RDYN, GAMTOT, IBDY, TAU, LUNIT)) {
      IERR = -1;
      ERRWAR("ADMDP ", 1000 * kind, LUNIT, IERR);
    }
  }
}

}  // namespace tendra
