/*
 * Builds a short attribute name from a number and computes pipe wall stresses from section forces
 * and pressures. PIPER first refuses requests that need a diameter it was not given, then takes
 * one of two paths: the stresses at one point of the wall, or the extremes over the section, where
 * the equivalent stress is the largest of four candidate points. Both paths fill a nine-value
 * table and copy out the requested entries.
 */
#include "coupling/export_services.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/fortran_format.h"

namespace tendra {

namespace {

// Positions of the results in F and S.
enum : std::size_t {
  // These values index F, S and both values tables in PIPER, so the order of all four must change
  // together.
  kAxial = 0,
  kTorsion,
  kBending,
  kTotalAxial,
  kShearForce,
  kTotalShear,
  kEquivalent,
  kHoop,
  kRadial
};

// Lame's hoop stress at radius r of a tube of radii ri < ro, written with
// V = (ri / ro)^2.
float lame_hoop(float PI, float PE, float V, float ri, float r) {
  // With PI = 10, PE = 0, ri = 1 and ro = 2, V is 0.25 and the stress is 16.67 at the inner wall
  // and 6.67 at the outer. V must stay below 1.
  const float q = ri / r;
  return (V * PI - PE + q * q * (PI - PE)) / (1.0F - V);
}

float von_mises(float sx, float sh, float sr, float tau) {
  return std::sqrt(0.5F * ((sx - sh) * (sx - sh) + (sx - sr) * (sx - sr) + (sh - sr) * (sh - sr)) +
                   3.0F * tau * tau);
}

}  // namespace

void DIFFWAVE_ATTR_NAME(int I, std::string& TEXT) {
  if (TEXT.empty()) return;
  TEXT[0] = 'z';
  std::string digits;
  if (I < 10) {
    digits = fmt_i(I, 1);
  } else if (I < 100) {
    digits = fmt_i(I, 2);
  }
  // A TEXT of length 2 takes just the first digit of a two-digit number.
  const std::size_t n = std::min(digits.size(), TEXT.size() - 1);
  std::copy_n(digits.begin(), n, TEXT.begin() + 1);
}

void PIPER(float N, float MA, float MB, float QA, float QB, float MT, float PI, float PE, float A,
           float W, float D, float T, float THETA, int IPOS, int IMAX, std::span<const int, 9> F,
           std::span<float, 9> S, int& IERR) {
  const auto wanted = [&](std::size_t k) { return F[k] == 1; };
  const bool point = IMAX == 0;
  const bool inner = IPOS == 1;
  if (D <= 0.0F &&
      (wanted(kEquivalent) || wanted(kHoop) ||
       (point && inner &&
        (wanted(kBending) || wanted(kTotalAxial) || wanted(kTorsion) || wanted(kTotalShear))))) {
    IERR = -1;
    return;
  }
  IERR = 0;
  // Without a diameter both radii are 1, so R / ro is 1 and the outer-wall formulas still hold; V
  // is then 1 and the hoop formula divides by zero, which is why hoop requests were refused above.
  float ro = 1.0F, ri = 1.0F;
  if (D > 0.0F) {
    ro = D / 2.0F;
    ri = ro - T;
  }
  const float R = inner ? ri : ro;
  const float V = (ri / ro) * (ri / ro);

  if (point) {
    const bool all = wanted(kEquivalent);
    // The equivalent stress is built from the other components, so requesting it makes every one
    // needed.
    const auto need = [&](std::size_t k) { return all || wanted(k); };
    const bool axial = need(kAxial) || need(kTotalAxial);
    const bool bending = need(kBending) || need(kTotalAxial);
    const bool torsion = need(kTorsion) || need(kTotalShear);
    const bool shear = need(kShearForce) || need(kTotalShear);
    const float sN = axial ? N / A : 0.0F;
    const float sM =
        bending ? -(MB * R * std::cos(THETA) + MA * R * std::sin(THETA)) / (ro * W) : 0.0F;
    const float sx = sN + sM;
    const float tT = torsion ? MT * R / (2.0F * W * ro) : 0.0F;
    const float tQ = shear ? (2.0F / A) * (QA * std::sin(THETA) - QB * std::cos(THETA)) : 0.0F;
    const float tau = tQ + tT;
    const float sh = need(kHoop) ? lame_hoop(PI, PE, V, ri, R) : 0.0F;
    const float sr = inner ? -PI : -PE;
    const float values[9] = {sN, tT, sM, sx, tQ, tau, all ? von_mises(sx, sh, sr, tau) : 0.0F,
                             sh, sr};
    for (std::size_t k = 0; k < 9; ++k) {
      if (need(k)) S[k] = values[k];
    }
    return;
  }

  const float sN = N / A;
  const float Mres = std::sqrt(MA * MA + MB * MB);
  // The bending stress takes the axial stress's sign, so that the total is
  // the axial stress of largest magnitude.
  const float sM = std::copysign(Mres / W, sN < 0.0F ? -1.0F : 1.0F);
  const float tT = MT / (2.0F * W);
  const float tQ = (2.0F / A) * std::sqrt(QA * QA + QB * QB);
  // The magnitudes are added and the torsion sign is kept: tT = -3 and tQ = 2 give -5.
  const float tau = std::copysign(std::fabs(tT) + std::fabs(tQ), tT < 0.0F ? -1.0F : 1.0F);
  const float values[9] = {sN,
                           tT,
                           sM,
                           sN + sM,
                           tQ,
                           tau,
                           0.0F,
                           (PI - PE + V * PI - PE) / (1.0F - V),
                           std::fabs(PI) <= std::fabs(PE) ? -PE : -PI};
  for (std::size_t k = 0; k < 9; ++k) {
    if (k != kEquivalent && wanted(k)) S[k] = values[k];
  }
  if (!wanted(kEquivalent)) return;
  // Both walls, both extreme fibres of the bending plane, with the shear
  // force across that plane and the torsion shear at the IPOS radius.
  const float Qn = Mres > 0.0F ? (MA * QB - MB * QA) / Mres : std::sqrt(QA * QA + QB * QB);
  const float tn = 2.0F * Qn / A;
  const float tt = MT * R / (2.0F * W * ro);
  float se = 0.0F;
  for (const bool at_inner : {true, false}) {
    const float r = at_inner ? ri : ro;
    const float sr = at_inner ? -PI : -PE;
    const float sh = lame_hoop(PI, PE, V, ri, r);
    for (const float s : {-1.0F, 1.0F}) {
      // W gives the stress at the outer radius, so r / ro scales it down for the inner wall.
      const float sx = sN + s * (Mres / W) * (r / ro);
      se = std::max(se, von_mises(sx, sh, sr, tt + s * tn));
    }
  }
  S[kEquivalent] = se;
}

}  // namespace tendra
