// Kinematic arrays of the rigid bodies, one block per body, body after body
// (single precision): STATE (12: position, roll, pitch, heading, global
// velocity, Euler rates), ACCSTA (6), GAMMA (9: body to global,
// Rz(heading) Ry(pitch) Rx(roll) by columns), SCEUL (6: sin and cos of
// roll, pitch, heading), VELLOC (6: velocity and angular velocity in body
// axes) and ACCLOC (6 doubles: the same for the accelerations).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Body angular velocity OMEGA (p, q, r) from the Euler rates RATES.
void EULOMG(std::span<const float> SCEUL, std::span<const float> RATES, std::span<float> OMEGA);

// Euler rates RATES from the body angular velocity OMEGA. cos(pitch) of
// exactly 0 sets IERR = -1, reports "TRDEUL" at label 1000 and leaves RATES
// unwritten; otherwise IERR = 0.
void TRDEUL(std::span<const float> SCEUL, std::span<const float> OMEGA, std::span<float> RATES,
            int LPRINT, int& IERR);

// Euler second derivatives ANGDD from the angular velocity OMEGA, the
// angular acceleration OMEGAD (both body axes) and the rates phi', theta'
// (RATES, 2 values). cos(pitch) is held at 1.0E-8 in magnitude, so it never
// fails.
void EULDDT(std::span<const float> SCEUL, std::span<const float> OMEGA,
            std::span<const float> OMEGAD, std::span<const float> RATES, std::span<float> ANGDD);

// The angle reduced to -pi..pi by whole turns; +pi gives -pi and -pi gives
// +pi.
float ANGSYM(float A);

// Body conditions of the NBDY bodies from the finite-element solution:
// position from the carrying node (IQAVBO words 1 and 3 of each 11-word
// record, through MPMNPC and MNPC), orientation from TINBOD times the
// node's matrix (XNOD words 4-12 of its ND-word entry) when word 4 is 6,
// else TINBOD alone; with KANAL = 2 the velocities and accelerations of the
// node's freedoms (MADOF) as well. STATE and ACCSTA are zeroed first;
// ACCLOC is written only for six-freedom bodies of KANAL 2. A failed
// TRDEUL gives IERR = -1 (reported at label 7000) and stops the loop.
void QAVCND(int KANAL, int ND, int NBDY, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<const double> XNOD, std::span<const double> XCOR,
            std::span<const double> VEL, std::span<const double> ACC,
            std::span<const std::int32_t> IQAVBO, std::span<const double> TINBOD,
            std::span<float> STATE, std::span<float> ACCSTA, std::span<double> ACCLOC, int LPRINT,
            int& IERR);

// Per body: with orientation-update switch IUPD 1, GAMMA and SCEUL from the
// angles of STATE and VELLOC 4-6 from the Euler rates; always VELLOC 1-3 =
// GAMMA^T times the global velocity. A body whose switch is not 1 keeps
// GAMMA, SCEUL and VELLOC 4-6.
void BODVEL(int NBDY, std::span<const std::int32_t> IUPD, std::span<const float> STATE,
            std::span<float> GAMMA, std::span<float> SCEUL, std::span<float> VELLOC);

}  // namespace tendra
