/*
 * Evaluates the static forces of all bodies and estimates one body's diagonal stiffness by moving
 * its static positions and evaluating again. BODY_STIFFNESS writes a trial position into POS, and
 * CALCFOR carries it from the work array into the body states and then into the force components
 * that global_force reads back. The two share data only through the work arrays, so POS must be
 * the storage CALCFOR reads as array 22 and FCOMP the storage its force sum fills. FCOMP must
 * already hold the forces at the starting position, because they are taken as the reference before
 * anything is moved.
 */
#include "bodies/forces/body_stiffness.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/print_switches.h"
#include "base/rotation_tables.h"
#include "bodies/coupled/body_mass.h"
#include "bodies/coupled/body_system_view.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupled/integration_parameters.h"
#include "bodies/forces/body_force_arrays.h"
#include "bodies/forces/body_kinematics.h"
#include "bodies/forces/force_components.h"
#include "bodies/forces/static_force_sum.h"
#include "database/numbered_arrays.h"

namespace tendra {

namespace {

// Turns a one-based number into a zero-based index, so body 2 gives 1. The argument must be at
// least 1, since 0 would wrap to a huge unsigned value.
std::size_t at(long long k) {
  return static_cast<std::size_t>(k - 1);
}

// Perturbation steps: one length unit along, one degree about the axes.
constexpr float kTranslationStep = 1.0F;
constexpr float kRotationStep = 0.01745F;

// Returns true on each call so that it can stand last in a failure condition: the report is made
// only when the test before it has failed, and the caller then returns with IERR at -1.
bool calcfor_failed(int label, int LPRINT, int& IERR) {
  IERR = -1;
  ERRWAR("CALCFOR ", label, LPRINT, IERR);
  return true;
}

// The force on body IBODY that the stiffness differentiates: FCOMP's total
// less the hydrostatic stiffness force, in global axes.
std::array<float, 6> global_force(std::span<const float> FCOMP, std::span<const float> GAMMA,
                                  int IBODY, int NFCOMP) {
  std::array<float, 6> F{}, G{};
  const std::size_t t = fcomp_offset(IBODY, NFCOMP, NFCOMP);
  const std::size_t s = fcomp_offset(IBODY, force_component::stiffness, NFCOMP);
  // Arrays too short for this body give a zero force. Reference and perturbed force are then both
  // zero, and so is the stiffness.
  if (t + 6 > FCOMP.size() || 9 * static_cast<std::size_t>(IBODY) > GAMMA.size()) return G;
  for (std::size_t k = 0; k < 6; ++k) F[k] = FCOMP[t + k] - FCOMP[s + k];
  const std::span<const float> T = GAMMA.subspan(9 * at(IBODY), 9);
  // Forces and moments are turned separately, each as a three-vector with the body's own matrix.
  MXVEC(T, std::span<const float>(F).first(3), std::span<float>(G).first(3));
  MXVEC(T, std::span<const float>(F).subspan(3), std::span<float>(G).subspan(3));
  return G;
}

}  // namespace

void CALCFOR(std::span<std::int32_t> IWA, f1view<float> RWA, f1view<double> DWA,
             std::span<const std::int32_t> IPDMS, std::span<const std::int32_t> KCTRL,
             std::span<const std::int32_t> IKBDY, int IZERO, int LTERM, int NRPRI,
             std::span<const std::string> NAMES, std::span<const int> LEVELS, int LPRINT,
             int& IERR) {
  IERR = 0;
  int st = 0;
  const int level = IPRINT(NRPRI, NAMES, LEVELS, "CALCFOR ", LPRINT, st);
  if (level > 0) TRCENT("CALCFOR ", LPRINT);
  const BodySystemView v{IWA, {const_cast<std::int32_t*>(IPDMS.data()), IPDMS.size()}};
  const auto ctl = [&](int k) {
    // Control words are numbered from one; a word beyond the end of the array reads as 0, which
    // leaves its option off.
    return k >= 1 && k <= static_cast<int>(KCTRL.size()) ? KCTRL[at(k)] : 0;
  };
  const int nbdy = ctl(26);
  PRPFOCAL(IWA, RWA, IPDMS, KCTRL, ctl(27), IKBDY, v.ints(13), LTERM, NRPRI, NAMES, LEVELS, LPRINT,
           st);
  if (st < 0 && calcfor_failed(50, LPRINT, IERR)) return;
  // The states must be set from the static positions before the velocities are formed and the
  // lines solved, or the forces would belong to the previous position.
  STAPOS(nbdy, v.reals(22), v.reals(661), v.reals(684), 1, LPRINT, st);
  if (st < 0 && calcfor_failed(100, LPRINT, IERR)) return;
  BODVEL(nbdy, v.ints(80), v.reals(661), v.reals(664), v.reals(665), v.reals(667));
  if (ctl(209) > 0) {
    BodyStepValues step;
    step.mode = 2;
    step.time = 0.0F;
    step.dt = 1000.0F;
    step.cycle = 1;
    step.word9 = 0;
    step.store = 0;
    step.count = 1;
    step.position = 1;
    GELIFO(IWA, RWA, DWA, IPDMS, step, LPRINT, st);
    if (st < 0 && calcfor_failed(600, LPRINT, IERR)) return;
  }
  StaticForceArrays A;
  if (!static_force_system(v, A, LPRINT, st) && calcfor_failed(1000, LPRINT, IERR)) return;
  const std::span<double> frcblk = body_system_words(
      std::span<double>(DWA.data(), static_cast<std::size_t>(DWA.size())),
      709 <= static_cast<int>(IPDMS.size()) ? IPDMS[708] : 0, DMSINF(IWA, 709, 1));
  std::array<double, 18> own{};
  for (int b = 1; b <= nbdy; ++b) {
    StaticBody B;
    if (!static_force_body(v, b, A, B, LPRINT, st) && calcfor_failed(1000, LPRINT, IERR)) return;
    StaticSumCall c;
    c.ITANK = IZERO;
    c.IBDY = b;
    c.MODE = 1;
    c.LECHO = LPRINT;
    std::array<float, 36> work{};
    // Each body owns 18 doubles of array 709, body 2 taking indices 18 to 35. When the array is
    // absent or too short the local block stands in, and its contents are lost on return.
    const std::span<double> blk = frcblk.size() >= 18 * static_cast<std::size_t>(b)
                                      ? frcblk.subspan(18 * at(b), 18)
                                      : std::span<double>(own);
    FORESS(c, A.SYS, B, blk, work, NRPRI, NAMES, LEVELS, LPRINT, st);
    if (st < 0 && calcfor_failed(1000, LPRINT, IERR)) return;
  }
  if (level > 0) TRCLEV("CALCFOR ", LPRINT);
}

void BODY_STIFFNESS(std::span<std::int32_t> IWA, f1view<float> RWA, f1view<double> DWA,
                    std::span<const std::int32_t> IPDMS, std::span<float> POS,
                    std::span<const float> FCOMP, std::span<const float> GAMMA, int IBODY, int NE,
                    std::span<double> K, int NFCOMP, int LTERM, int NRPRI,
                    std::span<const std::string> NAMES, std::span<const int> LEVELS, int LPRINT,
                    int& IERR) {
  IERR = 0;
  const int n = std::clamp(NE, 0, 6);
  // K must have room for 36 values even when NE is smaller; freedoms beyond NE keep zero.
  std::fill_n(K.begin(), 36, 0.0);
  std::array<float, 6> saved{};
  const std::size_t p = 6 * at(IBODY);
  if (p + static_cast<std::size_t>(n) > POS.size()) {
    IERR = -1;
    ERRRTN("BODY_STIFFNESS", 3000, LPRINT, IERR);
    return;
  }
  std::copy_n(POS.begin() + static_cast<std::ptrdiff_t>(p), n, saved.begin());
  // Taken before the first move, from whatever evaluation last filled FCOMP.
  const std::array<float, 6> G0 = global_force(FCOMP, GAMMA, IBODY, NFCOMP);
  const BodySystemView v{IWA, {const_cast<std::int32_t*>(IPDMS.data()), IPDMS.size()}};
  const std::span<const std::int32_t> KCTRL = v.ints(11), IKBDY = v.ints(20);
  int label = 3000;
  // The label is captured by reference, so a failure is reported with the freedom being moved at
  // that moment.
  const auto evaluate = [&]() {
    int st = 0;
    CALCFOR(IWA, RWA, DWA, IPDMS, KCTRL, IKBDY, 0, LTERM, NRPRI, NAMES, LEVELS, LPRINT, st);
    if (st >= 0) return true;
    IERR = -1;
    ERRRTN("BODY_STIFFNESS", label, LPRINT, IERR);
    return false;
  };
  const auto restore = [&]() {
    std::copy_n(saved.begin(), n, POS.begin() + static_cast<std::ptrdiff_t>(p));
  };
  for (int i = 1; i <= n; ++i) {
    label = 3000 + i;
    // Puts the previous freedom back first, so only one is ever off its saved value.
    restore();
    const float d = i <= 3 ? kTranslationStep : kRotationStep;
    const std::size_t w = p + at(i);
    POS[w] = saved[at(i)] + d;
    if (!evaluate()) return;
    // The magnitude is used, so the sign of the change is lost and the result is never negative.
    // With a step of 1, changes of -50 upward and +54 downward give 50 and 54, and a stiffness of
    // 52.
    const double kp = std::abs(global_force(FCOMP, GAMMA, IBODY, NFCOMP)[at(i)] - G0[at(i)]) / d;
    POS[w] = saved[at(i)] - d;
    if (!evaluate()) return;
    const double km = std::abs(global_force(FCOMP, GAMMA, IBODY, NFCOMP)[at(i)] - G0[at(i)]) / d;
    // Stepping by 7 walks the diagonal of a 6 x 6 matrix: freedom 3 lands at index 14, which is 6
    // * 2 + 2.
    K[7 * at(i)] = (km + kp) / 2.0;
  }
  // Restoring the position alone would leave the force arrays at the last downward step, so the
  // forces are evaluated once more. A failure here still reaches the caller through IERR.
  restore();
  evaluate();
}

}  // namespace tendra
