// The equilibrium iteration of one nonlinear time step (or sub-step): an
// implicit Newmark predictor pass followed by Newton-type iterations on the
// displacement increment, with the end-of-step velocities and accelerations
// and the displacement-norm test that decides convergence.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Status of a step that diverged while it may still be subdivided.
inline constexpr int kSubdivideStep = 999666;

// Advances the model over one (sub-)step at time TIME, step ISTEP. IWA is
// the work array (its numbered arrays are looked up there); ISTCTL the
// step control record of 60 words that the time loop filled (its words 3,
// 5 to 7, 9, 11, 18 and 40 are rewritten for each pass; 12, 13, 15 and 36
// to 39 come back as they went in); IADR the start table of the numbered
// arrays; KEYPAR, MPAR, RKEY and CONSTC the arrays 15, 16, 60 and 131.
// The vectors by dof: velocities and accelerations at the start (VVELST,
// VACCST) and end (VVELEN, VACCEN) of the step; the prescribed velocities
// and accelerations of the step (CVPVEL, CVPACC); their pass increments
// (PVINC, PAINC, arrays 221 and 222), their end values (PVEND, PAEND, 223
// and 224) and the values carried to the next step (PVNEXT, PANEXT, 264
// and 265). ACCUR is the accuracy of the norm test. NEQERR receives the
// equation at which a factorisation failed. ITER returns the last
// iteration (0: the predictor alone), RNORM the absolute relative change
// of the displacement norm in the last pass. NDYNLO is the number of
// dynamic nodal loads, IVIV 1 with time-domain VIV loads, ITENS 1 with a
// tensioner feed. Element damping matrices kept between passes live in
// arrays 113 (the linearised matrix of damping option 0, formed in the
// run's first step) and 163 (the step's matrix under modified Newton
// iterations), 12 x KEYPAR(7) values an element.
//
// IERR 0: converged, or accepted by the continue code (word 33 = 1);
// kSubdivideStep: the step must be subdivided (only with word 52 = 1);
// -2: divergence with continue code 0; other negative values from a
// called routine, each after the report "NONDY1" at its label (7100 to
// 7500; 100 for the divergence).
void NONDY1(std::span<std::int32_t> IWA, std::span<std::int32_t> ISTCTL,
            std::span<const std::int32_t> IADR, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const float> RKEY,
            std::span<const double> CONSTC, std::span<double> VVELST, std::span<double> VVELEN,
            std::span<double> VACCST, std::span<double> VACCEN, std::span<double> CVPVEL,
            std::span<double> CVPACC, std::span<double> PVINC, std::span<double> PAINC,
            std::span<double> PVEND, std::span<double> PAEND, std::span<double> PVNEXT,
            std::span<double> PANEXT, float ACCUR, double TIME, int ISTEP, int& NEQERR, int& ITER,
            float& RNORM, int NDYNLO, int IVIV, int ITENS, int unit, int& IERR);

}  // namespace tendra
