// The model-based positioning controller (kind 2): an observer of the
// low-frequency position and velocity, a slowly varying current or bias and
// three wave-frequency oscillators whose frequencies adapt to the
// measurements, and a PD law with feed-forward and current or bias
// compensation that acts on the low-frequency estimates only. Single
// precision; positions and headings in global axes, forces as (surge, sway,
// yaw) in body axes.
//
// Estimator state E (24 reals): 1-3 low-frequency position and heading,
// 4-6 their rates, 7-9 current velocity (option 0, global x, y) or bias
// force (option 1, body x, y) and the bias yaw moment, 10-12 wave-frequency
// position (body x, y) and heading, 13-15 their rates, 16-18 the
// oscillators' frequencies, 19-21 the last position error of the law,
// 22-24 the last innovation. The option IOPT is 0 (at most 0) for the
// current model and 1 for the bias model.
#pragma once

#include <span>

namespace tendra {

// (A2, B2) = (A, B) turned by ANGLE.
void ROT2D(float A, float B, float& A2, float& B2, float ANGLE);

// Correction of E by the innovation NU (3) with the gains K (K(1..15) used);
// U = linearisation speeds (the current update is divided by at least U(1)).
void OBSCOR(std::span<float> E, std::span<const float> NU, std::span<const float> K,
            std::span<const float> U, int IOPT);

// Recursive least-squares step of the oscillators' frequencies. EW = E
// 10-18 (positions, rates, frequencies); each frequency stays in
// [WMIN, WMAX]. PHI: 6 sensitivities (of the positions, then of the rates),
// P the 3 gains and R the 3 innovation variances; LAMBDA the forgetting
// factor and Q the small gain drift. PHI, P and EW 7-9 are updated.
void WFFREQ(std::span<float> EW, float WMIN, float WMAX, std::span<const float> K, float DT,
            std::span<const float> NU, std::span<float> PHI, std::span<float> P, float LAMBDA,
            std::span<const float> R, float Q);

// Control law: TAU (3, body axes) from the estimates of E, the bias B used
// (3), the feed-forward FFF (3), the reference ETAR (3) of the reference
// point REFPT (2, body axes), the gains GAINS (position 1-3, velocity 4-6;
// restoring gains are negative numbers), the quadratic damping D (3) and
// the reference velocity VR (3). The position error goes to ERR (E 19-21).
void OBSLAW(std::span<const float> E, std::span<const float> B, std::span<float> ERR,
            std::span<const float> FFF, std::span<const float> ETAR, std::span<const float> REFPT,
            std::span<const float> GAINS, std::span<const float> D, int IOPT, std::span<float> TAU,
            std::span<const float> VR);

// One two-stage Heun step of length DT of the vessel model for E 1-6, with
// the bias or current BIAS (E 7-9), the realised thrust TAUP, the
// feed-forward FFF, masses M, quadratic damping D, linearisation speeds U and
// the restoring matrix W (3 x 3 by columns) about ETAR.
void LFPRED(std::span<float> E, std::span<const float> BIAS, std::span<const float> TAUP,
            std::span<const float> FFF, std::span<const float> ETAR, std::span<const float> M,
            std::span<const float> D, std::span<const float> U, std::span<const float> W, int IOPT,
            float DT);

// The three undamped oscillators of EW = E 10-18 advanced by DT.
void WFPRED(std::span<float> EW, float DT);

// One step of the controller with step counter N = ISTEP - 1. ETA is the
// measured (x, y, heading), TAUP the thrust realised in the last step, K
// the 18 observer gains already multiplied by the time step, MASS, D, U the
// model's masses, quadratic damping and linearisation speeds, GAINS the
// position and velocity gains, W the restoring matrix. AUX is the
// controller's further work area (14 reals: frequency band, sensitivities,
// adaptation gains, innovation variances). TAU (3) is the demanded force;
// NU receives the innovation (E 22-24). Up to N = 20 the measurements are
// only averaged and TAU = TAUP; the frequencies adapt from N = 300 on.
void DPOBSC(std::span<float> E, std::span<const float> ETA, std::span<const float> ETAR,
            std::span<const float> REFPT, std::span<const float> TAUP, std::span<const float> FFF,
            std::span<const float> MASS, std::span<const float> D, std::span<const float> U,
            std::span<const float> GAINS, std::span<const float> K, std::span<const float> W,
            float DT, int IOPT, int N, std::span<float> TAU, std::span<float> NU,
            std::span<float> AUX, std::span<const float> VR);

}  // namespace tendra
