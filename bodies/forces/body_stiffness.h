// Body stiffness of the static coupled analysis by perturbation: the forces
// of all bodies re-evaluated (CALCFOR) with one static position freedom of
// a body moved up and down, the mean of the two difference quotients of
// the global force on the diagonal.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/one_based.h"

namespace tendra {

// The forces of all bodies of the body-system work array (IWA and its
// views, start table IPDMS; KCTRL array 11, IKBDY array 20) at their static
// positions (array 22): the force calculation prepared (PRPFOCAL, opening
// the user libraries once a run), the positions copied into the states
// (STAPOS) and the velocities formed (BODVEL), the mooring lines solved
// (GELIFO, static stage 0) when control word 209 is positive, and every
// body summed with FORESS in its stiffness call mode 1 (IZERO handed to
// its tank model). LTERM the terminal unit. IERR -1 after a failed step,
// reported as "CALCFOR " at label 50, 100, 600 or 1000.
void CALCFOR(std::span<std::int32_t> IWA, f1view<float> RWA, f1view<double> DWA,
             std::span<const std::int32_t> IPDMS, std::span<const std::int32_t> KCTRL,
             std::span<const std::int32_t> IKBDY, int IZERO, int LTERM, int NRPRI,
             std::span<const std::string> NAMES, std::span<const int> LEVELS, int LPRINT,
             int& IERR);

// Diagonal stiffness K (6 x 6 doubles by columns) of the NE first freedoms
// of body IBODY: each of its static positions POS (6 per body) moved by
// +-1 length unit (translations) or +-0.01745 rad (Euler angles) and the
// forces re-evaluated with CALCFOR; the force is FCOMP's total (component
// NFCOMP) less the hydrostatic stiffness force (component 4) turned into
// global axes by GAMMA (9 per body), the reference the last evaluation
// left. The positions and every force array end at the unperturbed state.
// IERR -1 after a failed evaluation, reported through ERRRTN as
// "BODY_STIFFNESS" at label 3000 + freedom; the position is then left as
// the failing step set it.
void BODY_STIFFNESS(std::span<std::int32_t> IWA, f1view<float> RWA, f1view<double> DWA,
                    std::span<const std::int32_t> IPDMS, std::span<float> POS,
                    std::span<const float> FCOMP, std::span<const float> GAMMA, int IBODY, int NE,
                    std::span<double> K, int NFCOMP, int LTERM, int NRPRI,
                    std::span<const std::string> NAMES, std::span<const int> LEVELS, int LPRINT,
                    int& IERR);

}  // namespace tendra
