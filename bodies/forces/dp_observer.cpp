/*
 * Estimates the slow motion of a vessel apart from its wave motion and computes a thrust demand
 * from the slow part. After a start phase of averaging, DPOBSC compares the measurement with the
 * last prediction, corrects the state E, adapts the oscillator frequencies, evaluates the control
 * law and predicts E for the next step. That order matters: the law needs corrected values, and
 * the next innovation needs the prediction left in E. The memory between steps is E and AUX, both
 * owned by the caller.
 */
#include "bodies/forces/dp_observer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "bodies/forces/body_kinematics.h"

namespace tendra {

namespace {

// E word w (from 1).
float& e(std::span<float> E, int w) {
  return E[static_cast<std::size_t>(w - 1)];
}
float e(std::span<const float> E, int w) {
  return E[static_cast<std::size_t>(w - 1)];
}

// Sign times magnitude: the quadratic drag law q|q|.
float quad(float q) {
  return std::abs(q) * q;
}

// Time derivative of the low-frequency state S (6) of the vessel model.
std::array<float, 6> model_rate(const std::array<float, 6>& S, std::span<const float> BIAS,
                                std::span<const float> TAUP, std::span<const float> FFF,
                                std::span<const float> ETAR, std::span<const float> M,
                                std::span<const float> D, std::span<const float> U,
                                std::span<const float> W, int IOPT) {
  const float psi = S[2];
  float a1 = 0.0F, a2 = 0.0F;
  std::array<float, 3> f{};
  if (IOPT <= 0) {
    // The drag follows from the velocity relative to the current, turned from global into body
    // axes.
    ROT2D(S[3] - BIAS[0], S[4] - BIAS[1], a1, a2, -psi);
    f[0] = -D[0] * quad(a1);
    f[1] = -D[1] * quad(a2);
  } else {
    ROT2D(S[3], S[4], a1, a2, -psi);
    // Linear drag with the slope of D q|q| at the speed U, which is 2 D U. The bias is a force in
    // body axes here, so it is added without a rotation.
    f[0] = BIAS[0] - 2.0F * D[0] * U[0] * a1;
    f[1] = BIAS[1] - 2.0F * D[1] * U[1] * a2;
  }
  f[2] = BIAS[2] - D[2] * quad(S[5]);
  const std::array<float, 3> d = {S[0] - ETAR[0], S[1] - ETAR[1], S[2] - ETAR[2]};
  std::array<float, 3> k{};
  // The spring force is formed from global offsets and then turned into body axes. It is added
  // with a plus sign, so a restoring spring has negative entries in W.
  for (std::size_t r = 0; r < 3; ++r) k[r] = W[r] * d[0] + W[r + 3] * d[1] + W[r + 6] * d[2];
  ROT2D(k[0], k[1], k[0], k[1], -psi);
  std::array<float, 3> acc{};
  // Surge and sway may have different masses, so the division has to come before the turn back to
  // global axes.
  for (std::size_t j = 0; j < 3; ++j) acc[j] = (f[j] + TAUP[j] + FFF[j] + k[j]) / M[j];
  ROT2D(acc[0], acc[1], acc[0], acc[1], psi);
  return {S[3], S[4], S[5], acc[0], acc[1], acc[2]};
}

}  // namespace

// A and B come by value, so a caller may name the same variables as input and output, as
// model_rate and OBSLAW do. A quarter turn takes (1, 0) to (0, 1).
void ROT2D(float A, float B, float& A2, float& B2, float ANGLE) {
  const float c = std::cos(ANGLE), s = std::sin(ANGLE);
  const float a = A * c - B * s;
  const float b = A * s + B * c;
  A2 = a;
  B2 = b;
}

void OBSCOR(std::span<float> E, std::span<const float> NU, std::span<const float> K,
            std::span<const float> U, int IOPT) {
  const auto k = [&](int w) { return K[static_cast<std::size_t>(w - 1)]; };
  const float n1 = NU[0], n2 = NU[1], n3 = NU[2];
  // Gain w corrects state w throughout. The heading goes first because theta below uses its
  // corrected value, together with the wave heading before its own correction.
  e(E, 3) = ANGSYM(e(E, 3) + k(3) * n3);
  e(E, 6) += k(6) * n3;
  // The corrections of the low-frequency states act along the total
  // (low- plus wave-frequency) heading that the measurement was taken in.
  const float theta = e(E, 3) + e(E, 12);
  float c1 = 0.0F, c2 = 0.0F;
  ROT2D(k(1) * n1, k(2) * n2, c1, c2, theta);
  e(E, 1) += c1;
  e(E, 2) += c2;
  ROT2D(k(4) * n1, k(5) * n2, c1, c2, theta);
  e(E, 4) += c1;
  e(E, 5) += c2;
  e(E, 12) = ANGSYM(e(E, 12) + k(12) * n3);
  e(E, 15) = ANGSYM(e(E, 15) + k(15) * n3);
  // Wave-frequency positions and rates are kept in body axes, like the innovation, and need no
  // rotation.
  e(E, 10) += k(10) * n1;
  e(E, 11) += k(11) * n2;
  e(E, 13) += k(13) * n1;
  e(E, 14) += k(14) * n2;
  e(E, 9) += k(9) * n3;
  if (IOPT <= 0) {
    // The current enters the model quadratically: the update is scaled by
    // the current's magnitude, held at least at the linearisation speed.
    ROT2D(k(7) * n1, k(8) * n2, c1, c2, theta);
    // With a correction of 0.02, a current of 0.1 and U(1) = 0.5, the divisor is 0.5 and the
    // current changes by 0.04. The lower bound prevents a division by a vanishing current.
    e(E, 7) += c1 / std::max(std::abs(e(E, 7)), U[0]);
    e(E, 8) += c2 / std::max(std::abs(e(E, 8)), U[0]);
  } else {
    e(E, 7) += k(7) * n1;
    e(E, 8) += k(8) * n2;
  }
}

void WFFREQ(std::span<float> EW, float WMIN, float WMAX, std::span<const float> K, float DT,
            std::span<const float> NU, std::span<float> PHI, std::span<float> P, float LAMBDA,
            std::span<const float> R, float Q) {
  for (std::size_t i = 0; i < 3; ++i) {
    const float p = EW[i], v = EW[3 + i];
    float& om = EW[6 + i];
    const float phi = PHI[i], phid = PHI[3 + i];
    const float pold = P[i];
    // The gain shrinks as the sensitivity phi grows: with pold = 1, phi = 1 and LAMBDA R = 1, pp
    // is 0.5. Dividing by LAMBDA below raises it again, so that old data lose weight and the
    // frequency can keep moving.
    const float pp = pold - pold * pold * phi * phi / (LAMBDA * R[i] + phi * phi * pold);
    P[i] = (pp - Q * pold * pold) / LAMBDA;
    float w = om + (phi * P[i] / R[i]) * NU[i];
    // The band also protects the divisions by w here and in WFPRED, as long as WMIN is above zero.
    if (w > WMAX) w = WMAX;
    if (w < WMIN) w = WMIN;
    om = w;
    // Sensitivities of the predicted oscillator state to its frequency.
    const float h = w * DT, ch = std::cos(h), sh = std::sin(h);
    // The correction in OBSCOR has already removed the share K(10..12) of the position error, so
    // only the rest of the old sensitivity carries over.
    const float g = 1.0F - K[9 + i];
    // These two lines are the derivatives of WFPRED's formulas with respect to w, for the same
    // state and time step. A change to the oscillator there must be repeated here, and this step
    // must run before WFPRED moves the state.
    PHI[3 + i] = phid * ch - ((h * ch + sh) * p + DT * sh * v + w * g * sh * phi);
    PHI[i] = phid * sh / w + g * ch * phi + ((h * ch - sh) * v / (w * w) - DT * sh * p);
  }
}

void OBSLAW(std::span<const float> E, std::span<const float> B, std::span<float> ERR,
            std::span<const float> FFF, std::span<const float> ETAR, std::span<const float> REFPT,
            std::span<const float> GAINS, std::span<const float> D, int IOPT, std::span<float> TAU,
            std::span<const float> VR) {
  const float psi = e(E, 3);
  float px = 0.0F, py = 0.0F;
  ROT2D(REFPT[0], REFPT[1], px, py, psi);
  // The error is estimate minus reference, the opposite of PIDSIM.
  std::array<float, 3> err = {e(E, 1) + px - ETAR[0], e(E, 2) + py - ETAR[1],
                              ANGSYM(e(E, 3) - ETAR[2])};
  // Saved before the rotation, so the kept position error is in global axes.
  std::copy(err.begin(), err.end(), ERR.begin());
  std::array<float, 3> ev = {e(E, 4) - VR[0], e(E, 5) - VR[1], e(E, 6) - VR[2]};
  ROT2D(err[0], err[1], err[0], err[1], -psi);
  ROT2D(ev[0], ev[1], ev[0], ev[1], -psi);
  std::array<float, 3> t{};
  for (std::size_t j = 0; j < 3; ++j) t[j] = GAINS[3 + j] * ev[j] + GAINS[j] * err[j] - FFF[j];
  if (IOPT <= 0) {
    float c1 = 0.0F, c2 = 0.0F;
    ROT2D(B[0], B[1], c1, c2, -psi);
    // A current pushes a resting hull with D q|q|, and the thrust takes the opposite sign. With D
    // = 2 and a body-axis current of -0.5, the push is -0.5 and the demand gains +0.5.
    TAU[0] = t[0] - D[0] * quad(c1);
    TAU[1] = t[1] - D[1] * quad(c2);
  } else {
    TAU[0] = t[0] - B[0];
    TAU[1] = t[1] - B[1];
  }
  TAU[2] = t[2] - B[2];
}

void LFPRED(std::span<float> E, std::span<const float> BIAS, std::span<const float> TAUP,
            std::span<const float> FFF, std::span<const float> ETAR, std::span<const float> M,
            std::span<const float> D, std::span<const float> U, std::span<const float> W, int IOPT,
            float DT) {
  std::array<float, 6> s0{};
  std::copy_n(E.begin(), 6, s0.begin());
  // Thrust, feed-forward and bias are held constant over both stages. BIAS may be a view of E 7-9,
  // because only the first six words are written.
  const std::array<float, 6> r0 = model_rate(s0, BIAS, TAUP, FFF, ETAR, M, D, U, W, IOPT);
  std::array<float, 6> d1{}, s1{};
  for (std::size_t j = 0; j < 6; ++j) {
    d1[j] = DT * r0[j];
    s1[j] = s0[j] + d1[j];
    E[j] = s1[j];
  }
  const std::array<float, 6> r1 = model_rate(s1, BIAS, TAUP, FFF, ETAR, M, D, U, W, IOPT);
  // The mean of the slopes at the start and at the Euler end point gives second-order accuracy.
  for (std::size_t j = 0; j < 6; ++j) E[j] = s0[j] + (d1[j] + DT * r1[j]) / 2.0F;
}

// Uses the exact solution of an oscillator rather than a difference formula, so the amplitude does
// not drift for any time step. From p = 1, v = 0, a quarter period gives p = 0, v = -w. The
// frequency must not be zero.
void WFPRED(std::span<float> EW, float DT) {
  for (std::size_t i = 0; i < 3; ++i) {
    const float p = EW[i], v = EW[3 + i], w = EW[6 + i];
    const float h = w * DT, ch = std::cos(h), sh = std::sin(h);
    EW[3 + i] = v * ch - w * p * sh;
    EW[i] = p * ch + v * sh / w;
  }
}

void DPOBSC(std::span<float> E, std::span<const float> ETA, std::span<const float> ETAR,
            std::span<const float> REFPT, std::span<const float> TAUP, std::span<const float> FFF,
            std::span<const float> MASS, std::span<const float> D, std::span<const float> U,
            std::span<const float> GAINS, std::span<const float> K, std::span<const float> W,
            float DT, int IOPT, int N, std::span<float> TAU, std::span<float> NU,
            std::span<float> AUX, std::span<const float> VR) {
  // AUX words: 1-2 frequency band, 3-8 sensitivities, 9-11 adaptation
  // gains, 12-14 innovation variances.
  float& wmin = AUX[0];
  float& wmax = AUX[1];
  const std::span<float> phi = AUX.subspan(2, 6), P = AUX.subspan(8, 3), R = AUX.subspan(11, 3);
  const float x = ETA[0], y = ETA[1], psi = ETA[2];
  const std::span<float> ew = E.subspan(9, 9);

  // E 16-18 must hold the starting frequencies on entry, since the band and gains are derived from
  // them. A run entered with N above 20 skips this block and needs E and AUX filled already.
  if (N <= 20) {
    // Start: average the measurement and hold the thrust.
    const float n = static_cast<float>(N);
    e(E, 1) = (n * e(E, 1) + x) / (n + 1.0F);
    e(E, 2) = (n * e(E, 2) + y) / (n + 1.0F);
    // The average uses the reduced heading difference, so it works across the jump at 180 degrees.
    // With n = 1, a mean of 179 and a measurement of -179, ANGSYM turns -358 into 2, and the new
    // mean is 180.
    e(E, 3) = n * e(E, 3) / (n + 1.0F) + (ANGSYM(psi - e(E, 3)) + e(E, 3)) / (n + 1.0F);
    e(E, 3) = ANGSYM(e(E, 3));
    std::fill_n(E.begin() + 3, 3, 0.0F);
    std::fill_n(E.begin() + 9, 6, 0.0F);
    std::fill(phi.begin(), phi.end(), 0.0F);
    const float wbar = (e(E, 16) + e(E, 17) + e(E, 18)) / 3.0F;
    // A mean frequency of 0.5 gives a band from 0.2 to 0.625 and starting gains of 0.0025.
    wmin = 0.4F * wbar;
    wmax = 1.25F * wbar;
    std::fill(P.begin(), P.end(), 0.01F * wbar * wbar);
    R[0] = 0.25F;
    R[1] = 0.25F;
    R[2] = 0.0003F;
    std::copy_n(TAUP.begin(), 3, TAU.begin());
    return;
  }

  const float theta = e(E, 3) + e(E, 12);
  float n1 = 0.0F, n2 = 0.0F;
  // The residual is turned into body axes by the total heading, where the predicted wave motion
  // can be subtracted directly.
  ROT2D(x - e(E, 1), y - e(E, 2), n1, n2, -theta);
  const std::array<float, 3> nu = {n1 - e(E, 10), n2 - e(E, 11), ANGSYM(ANGSYM(psi) - theta)};
  std::copy(nu.begin(), nu.end(), NU.begin());

  constexpr float forget = 0.995F;
  // A running variance with a memory of about 200 steps: 0.25 and an innovation of 1 give 0.25375.
  // WFFREQ divides by it, which the positive starting values allow.
  for (std::size_t i = 0; i < 3; ++i) R[i] = forget * R[i] + (1.0F - forget) * nu[i] * nu[i];

  OBSCOR(E, nu, K, U, IOPT);
  // The sensitivities are still zero at the first call, so that call cannot shift a frequency by
  // the innovation; it starts building them for the next one.
  if (N >= 300) WFFREQ(ew, wmin, wmax, K, DT, nu, phi, P, forget, R, 1.0E-10F);

  // A bias whose observer gain is off is estimated but not compensated.
  std::array<float, 3> b{};
  for (std::size_t i = 0; i < 3; ++i) b[i] = K[6 + i] > 0.0F ? E[6 + i] : 0.0F;
  OBSLAW(E, b, E.subspan(18, 3), FFF, ETAR, REFPT, GAINS, D, IOPT, TAU, VR);

  // The model runs on the realised thrust TAUP, not on the demand just computed, and on the
  // estimated E 7-9 even where b was set to zero for the law.
  LFPRED(E, E.subspan(6, 3), TAUP, FFF, ETAR, MASS, D, U, W, IOPT, DT);
  WFPRED(ew, DT);
}

}  // namespace tendra
