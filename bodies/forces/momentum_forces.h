// Kinematic (momentum) force of a body moving with angular velocity through
// a current: the rates of change of its linear and angular momentum, of the
// structural and the added mass, seen in the turning body axes.
#pragma once

#include <span>

namespace tendra {

// Momenta of the body with the velocity VELLOC relative to the current:
// structural PS, LS and added PA, LA (M11 vr + M12 w and so on, 3x3 blocks
// by columns), their sums P, L and the relative velocity VR (3 each). The
// current (horizontal part, turned to body axes by GAMMA^T) is taken when
// ICUSTA > 0 and an added-mass element reaches 1e-5 or option Q is 1, at
// the body's position and depth min(STATE(3), 0) (0 for Q = 1). IERR -1
// when the current model fails (reported on LUNIT).
void AMNTUM(std::span<const float> M11, std::span<const float> M21, std::span<const float> M12,
            std::span<const float> M22, std::span<const float> A11, std::span<const float> A21,
            std::span<const float> A12, std::span<const float> A22, int ICUSTA,
            std::span<const float> GAMMA, std::span<const float> STATE, float TIME,
            std::span<const float> VELLOC, std::span<float> PS, std::span<float> LS,
            std::span<float> PA, std::span<float> LA, std::span<float> P, std::span<float> L,
            std::span<float> VR, int IOPTQ, int LUNIT, int& IERR);

// Momentum force F (6, body axes) of the body with mass blocks MASBDY (the
// body's 108 reals: structural, then added mass, four 3x3 blocks each):
// F(1..3) = -(w x P) + (M11 + A11)(w x vr), F(4..6) = -(w x L + vr x P) +
// (M21 + A21)(w x vr). With option Q = 1 and option P = 0 only the
// horizontal components of vr x PA enter. IERR -1 when AMNTUM fails.
void KINFOR(int IOPTP, int IOPTQ, int ICUSTA, std::span<const float> MASBDY,
            std::span<const float> GAMMA, std::span<const float> STATE, float TIME,
            std::span<const float> VELLOC, std::span<float> F, int LUNIT, int& IERR);

}  // namespace tendra
