#include "bodies/forces/positioning_system.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "bodies/forces/bumpers.h"
#include "bodies/forces/catenary_lines.h"
#include "bodies/forces/dynamic_positioning.h"
#include "bodies/forces/fenders.h"
#include "bodies/forces/force_elongation.h"
#include "bodies/forces/thrusters.h"

namespace tendra {

namespace {

std::size_t at(long long w) {
  return static_cast<std::size_t>(w - 1);
}

// What the steps of one evaluation share.
struct Evaluation {
  const DpUserData& U;
  PositioningSystem& S;
  const PositioningStep& step;
  std::span<const float> STATOT, GAMTOT, VELTOT, FWIND, FCPL, STATR, GAMR;
  std::span<float> Q, P;
  const ComponentStore& store;
  int IBDY;
  std::span<const std::int32_t> SWITCH;
  int LUNIT;
  int& IERR;
  int label = 0;

  int code(int c) const { return c <= static_cast<int>(SWITCH.size()) ? SWITCH[at(c)] : 0; }
  bool storing() const { return (step.ISTORE & 1) != 0; }
  bool failed() {
    if (IERR >= 0) return false;
    IERR = -1;
    ERRWAR("FOPOSI", label, LUNIT, IERR);
    return true;
  }
  bool store_failed(int CODE, int FIRST_ID, std::span<float> VALUES, int LABEL) {
    label = LABEL;
    // The store moves at most 16 identifiers a call.
    for (std::size_t k = 0; k < VALUES.size(); k += 16) {
      const std::size_t n = std::min<std::size_t>(16, VALUES.size() - k);
      store_values(1, store, CODE, IBDY, step.ROW, FIRST_ID + static_cast<int>(k),
                   VALUES.subspan(k, n), LUNIT, IERR);
    }
    return failed();
  }
  std::span<std::int32_t> kthr(int j) { return S.KTHR.subspan(at(S.IKTHR[at(j)])); }
  std::span<float> rthr(int j) { return S.RTHR.subspan(at(S.IRTHR[at(j)])); }
};

// The positioning elements: each law's force is added to P and stored
// with its scalar result. The catenary lines of the body are published
// together under the object number current at the last of them.
bool elements(Evaluation& e) {
  PositioningSystem& S = e.S;
  int object = 1, ncat = 0;
  for (int i = 1; i <= S.NELM; ++i) {
    const std::span<std::int32_t> krec = S.KELM.subspan(at(S.IKELM[at(i)]));
    const std::span<float> rrec = S.RELM.subspan(at(S.IRELM[at(i)]));
    const int type = krec[0];
    std::array<float, 8> F{};
    float s = 0.0F;
    bool catenary = false;
    if (type == 1) {
      e.label = 1100;
      FOELM1(e.step.T, krec, rrec, e.STATOT, e.GAMTOT, e.VELTOT, std::span(F).first(6), s,
             e.step.ITER, e.step.EXP1, e.step.EXP2, e.step.MODULE, e.IBDY, object, e.LUNIT, e.IERR);
    } else if (type == 2) {
      e.label = 1200;
      FOELM2(krec, rrec, e.STATOT, e.GAMTOT, e.VELTOT, F, s, e.step.ITER, e.step.EXP1, e.step.EXP2,
             e.step.MODULE, e.IBDY, object, e.LUNIT, e.IERR);
    } else if (type == 7) {
      e.label = 1500;
      FOELM3(krec, rrec, e.STATOT, e.GAMTOT, e.VELTOT, std::span(F).first(6), s, e.step.EXP1,
             e.step.EXP2, e.step.MODULE, e.IBDY, object, e.LUNIT, e.IERR);
    } else if (type >= 3 && type <= 6) {
      catenary = true;
      e.label = 1400 + ncat;
      ++ncat;
      FOCAT(e.step.T, i, krec, rrec, S.CATPRF, e.STATOT, e.GAMTOT, std::span(F).first(6), s,
            e.step.DTSUB, S.ELMWRK.subspan(10 * at(i), 10), type == 5 ? 2 : 1, e.step.ISTEP,
            e.step.ITER, e.step.MODULE, e.IBDY, object, S.NCAT, ncat, e.step.EXP1, e.step.EXP2,
            e.LUNIT, e.IERR);
    } else {
      e.label = 1050;
      e.IERR = -1;
    }
    if (e.failed()) return false;
    for (std::size_t k = 0; k < 6; ++k) e.P[k] += F[k];
    if (e.storing()) {
      std::array<float, 4> result = {s, F[0], F[1], F[2]};
      if (e.store_failed(20, 10 * i, result, 1650)) return false;
      if (type == 2 && e.store_failed(20, 10 * i + 7, std::span(F).subspan(6, 2), 1650))
        return false;
    }
    if (!catenary || ncat == S.NCAT) ++object;
  }
  return !e.storing() || !e.store_failed(20, 1, e.P, 1650);
}

// Thrusters past their failure time stop for good, with no thrust and no
// share in the allocation. Returns the number of failed thrusters.
int thruster_failures(Evaluation& e) {
  int failed = 0;
  for (int j = 1; j <= e.S.NTHR; ++j) {
    const std::span<std::int32_t> k = e.kthr(j);
    if (k[1] != 1) continue;
    const std::span<float> r = e.rthr(j);
    if (k[2] == 1 && e.step.T >= r[0]) {
      k[2] = 0;
      r[5] = 0.0F;
      r[6] = 0.0F;
    }
    if (k[2] == 0) ++failed;
  }
  return failed;
}

// The DP step: the demanded force from the controller, allocated to the
// thruster commands in ALLWRK.
bool dynamic_positioning(Evaluation& e) {
  PositioningSystem& S = e.S;
  std::array<float, 3> tau{}, vr{};
  int n = 0, s = 1;
  const DpThrusters thr{S.KTHR, S.RTHR, S.IKTHR, S.IRTHR, S.NTHR, S.NC, S.ALLWRK};
  DYNPOS(e.U, e.IBDY, e.step.DT, e.step.ISTEP, e.step.EXP1, tau, vr, S.KDYN, S.RDYN, e.STATOT,
         e.GAMTOT, e.STATR, e.GAMR, e.FWIND, e.P, e.FCPL, 1, e.step.MODULE, S.DPWRK, thr, n, s,
         e.LUNIT, e.IERR);
  if (e.failed()) return false;
  if (n == 0 || !e.storing()) return true;
  // The controller work area starts at DPWRK word 60.
  return !e.store_failed(23, 1, S.DPWRK.subspan(at(59 + s), static_cast<std::size_t>(n)), e.label);
}

// Every thruster's force into Q and P, each following its command first
// when the controller has run in this call.
bool thrusters(Evaluation& e, int IDP) {
  PositioningSystem& S = e.S;
  const std::span<const float> commands = S.ALLWRK.subspan(5 * static_cast<std::size_t>(S.NC));
  for (int j = 1; j <= S.NTHR; ++j) {
    std::array<float, 6> G{};
    std::array<float, 2> pair{};
    FOTHR(e.kthr(j), e.rthr(j), commands, G, pair, e.step.DT, e.GAMTOT, e.step.MODULE, IDP, e.IBDY,
          j, e.step.EXP1, e.step.EXP2, e.LUNIT, e.IERR);
    if (e.failed()) return false;
    for (std::size_t k = 0; k < 6; ++k) {
      e.Q[k] += G[k];
      e.P[k] += G[k];
    }
    if (e.storing() && e.store_failed(26, 10 * j + 1, pair, 3350)) return false;
  }
  return !e.storing() || !e.store_failed(26, 1, e.Q, 3500);
}

}  // namespace

void FOPOSI(const DpUserData& U, PositioningSystem& S, const PositioningStep& STEP,
            std::span<const float> STATOT, std::span<const float> GAMTOT,
            std::span<const float> VELTOT, std::span<const float> FWIND,
            std::span<const float> FCPL, std::span<float> Q, std::span<float> P,
            std::span<const float> STATR, std::span<const float> GAMR, const ComponentStore& STORE,
            int IBDY, std::span<const std::int32_t> SWITCH, int LUNIT, int& IERR) {
  Evaluation e{U,    S, STEP, STATOT, GAMTOT, VELTOT, FWIND, FCPL, STATR,
               GAMR, Q, P,    STORE,  IBDY,   SWITCH, LUNIT, IERR};
  ZERSGL(P, 6);
  // Q is the thruster part of P: without a thruster evaluation it is 0,
  // not what the caller last had there.
  ZERSGL(Q, 6);
  if (e.code(20) != 0 && S.NELM > 0 && !elements(e)) return;
  if (e.code(26) == 0) return;

  const int failed = thruster_failures(e);
  const bool first_update = STEP.ITER == 0 && STEP.KSUB == 1;
  const bool dp = e.code(23) >= 1;
  if (failed != S.NTHR && first_update && dp && !dynamic_positioning(e)) return;

  if (!thrusters(e, first_update && dp ? 1 : 0)) return;

  if (STEP.ITER == 0 && dp) {
    // The thrust realised now is what the controller starts from next step.
    S.DPWRK[at(24)] = Q[0];
    S.DPWRK[at(25)] = Q[1];
    S.DPWRK[at(26)] = Q[5];
  }
}

}  // namespace tendra
