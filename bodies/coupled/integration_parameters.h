// The bodies' time-integration arrays and initial state before the time loop
// of a coupled run: the dynamic work arrays of the body system, the body
// equation system, the initial positions, the retardation functions
// resampled to the time step and the controller blocks of the positioning
// systems. Reals are single precision; failures are reported through ERRWAR
// on the print unit with IERR -1.
#pragma once

#include <cstdint>
#include <span>

#include "base/one_based.h"

namespace tendra {

// Defines and zeroes the body arrays of the time integration (660 to 720 and
// the wave arrays 768 to 788 that wave model 650(2) needs; 777 and 778 are
// left as placed), enters their starts in IPDMS, then builds the body
// equation system, the initial state (STAPOS), the retardation functions
// (INRETB, INRETH) and the positioning controllers (INIDPC). IWA, RWA: the
// body-system work array; IPDMS its start table. NIKBDY := control word 27.
// Labels: the array number for a failed definition; 300, 400, 500, 550,
// 600 for the steps.
void PREINT(std::span<std::int32_t> IWA, f1view<float> RWA, std::span<std::int32_t> IPDMS,
            int& NIKBDY, int LPRINT, int& IERR);

// MODE 1: both states A and B of each body (12 reals) take the position POS
// (6 reals a body) and zero velocities; MODE 2: POS takes state A's
// positions. Another mode: IERR -1, label 1050.
void STAPOS(int NBDY, std::span<float> POS, std::span<float> A, std::span<float> B, int MODE,
            int LPRINT, int& IERR);

// Resamples the retardation functions of each body (IKBDY words 12, 13,
// 78, 79; KRETF entries of 4 words; samples in RETF) to the time step DT
// into A690, with the entries in A689 and each body's (position, samples)
// in A668; writes IKBDY words 115 and 116. A failing spline or a function
// that does not fit array 689 or 690 leaves IERR -1 and goes on with the
// next entry.
void INRETB(std::span<std::int32_t> A668, int NIKBDY, std::span<std::int32_t> IKBDY, int NBDY,
            std::span<const std::int32_t> KRETF, std::span<const float> RETF,
            std::span<std::int32_t> A689, std::span<float> A690, float DT, int LPRINT, int& IERR);

// Copies the NREC records of NWREC words of A79 into A712 and resamples
// their 36 retardation functions (samples in A83) to DT into A713, each
// pair of A712 becoming (samples, position). IERR -1 after a failing spline
// (label 100) or functions beyond A713 (label 200).
void INRETH(int NWREC, int NREC, std::span<const std::int32_t> A79, std::span<const float> A83,
            std::span<std::int32_t> A712, std::span<float> A713, float DT, int LPRINT, int& IERR);

// The controller block of each body with a positioning system (IRBDY word
// 37 = 1) in A676, its start in A675: thruster capacity, the low-pass
// filter of KDYN word 4 = 3, and for the model-based controllers the
// horizontal mass about the reference point, the gain matrices, the inverse
// of the third gain, the notch and low-pass filters and the initial filter
// states. DT = A658 word 1. IERR -1 when a third gain cannot be inverted
// (the other bodies are still done) or a block does not fit A676.
void INIDPC(std::span<const std::int32_t> KCTRL, int NIKBDY, std::span<const std::int32_t> IKBDY,
            int NIRBDY, std::span<const std::int32_t> IRBDY, std::span<const float> A661,
            std::span<const float> RMAS, std::span<const float> AMAS, std::span<const float> COG,
            std::span<const std::int32_t> KDYN, std::span<const float> RDYN,
            std::span<const float> A658, int NBDY, std::span<const float> RTHR,
            std::span<std::int32_t> A675, std::span<float> A676, int LPRINT, int& IERR);

}  // namespace tendra
