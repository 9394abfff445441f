// Thrust allocation of a dynamically positioned body: the demanded force
// (surge, sway, yaw moment in body axes) is spread over the thrusters as the
// force distribution of least weighted norm that delivers it in the
// controlled freedoms, and turned into thruster commands (a thrust, and a
// direction for an azimuthing thruster) with forbidden sectors, thrust limits
// and a limit on the total thrust. Single precision; matrices by columns.
//
// Thruster records are reached through index lists: IKTHR(j) and IRTHR(j)
// are the words (from 1) of KTHR and RTHR at which thruster j's records
// start. The allocation work array ALLWRK holds 15 NC reals, NC = 2 MAXTHR:
// B (3 x NC), the weights W (NC), the preferred forces f0 (NC), the
// allocated forces and then the commands (NC: thrust at 2j-1, direction at
// 2j), B^T, B^T M^-1 and diag(W) B^T M^-1 (NC x 3 each).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Allocates TAU (3) over the NTHR thrusters of a body whose KDYN word 1 is
// at least 1 and word 21 is 1, leaving the commands in ALLWRK from word
// 5 NC + 1 on; with KDYN word 1 = 0 after an earlier allocation the thrust
// commands are set to 0 and the directions kept. IFLAG is handed on.
// IERR = -1 on failure (reported as "THRALO" at label 2000 after ALLOCA's
// own report); the commands are then incomplete.
void THRALO(std::span<const std::int32_t> KTHR, std::span<const float> RTHR,
            std::span<const std::int32_t> IKTHR, std::span<const std::int32_t> IRTHR,
            std::span<const std::int32_t> KDYN, std::span<const float> RDYN,
            std::span<const float> TAU, int NTHR, int NC, std::span<float> ALLWRK, int IFLAG,
            int LUNIT, int& IERR);

// Forgets the number of force components of the last allocation (the state
// THRALO keeps for all bodies of a run), as at the start of a run.
void reset_thrust_allocation();

// Columns 2j-1, 2j of B (3 x NC) and the weights W(2j-1), W(2j) of the NTHR
// thrusters: w^2 Tmax for the freedoms a thruster can push in, 0 otherwise
// (w the allocation weight factor, RTHR word 7; Tmax RTHR word 15 + 2K).
void THRCFG(std::span<const std::int32_t> KTHR, std::span<const float> RTHR,
            std::span<const std::int32_t> IKTHR, std::span<const std::int32_t> IRTHR, int NTHR,
            int NC, std::span<float> B, std::span<float> W);

// F(1..M) = diag(W) B^T M^-1 (TAU - B F0) + F0 with M = B diag(W) B^T over
// the first M columns of B; KDYNC holds KDYN words 15-17 (1 = surge, sway,
// yaw controlled). The rows of B of uncontrolled freedoms are zeroed in
// place. BT, BTMI and WBTMI receive B^T, B^T M^-1 and diag(W) B^T M^-1
// (NC x 3). A matrix M of zero determinant gives IERR = -1, reported as
// "ALLOCA" at label 1100 after M3INV's report; F is then not written.
void ALLOCA(int NC, std::span<float> B, std::span<const float> W, int M, std::span<const float> F0,
            std::span<const float> TAU, std::span<const std::int32_t> KDYNC, std::span<float> F,
            std::span<float> BT, std::span<float> BTMI, std::span<float> WBTMI, int LUNIT,
            int& IERR);

// M(i, k) = sum over j = 1..NCOL of B(i, j) W(j) B(k, j), i, k = 1..NROW;
// leading dimensions LDB and LDM.
void BWBMAT(std::span<const float> B, std::span<const float> W, std::span<float> M, int NROW,
            int NCOL, int LDB, int LDM);

// AT(j, i) = A(i, j), i = 1..NROW, j = 1..NCOL; leading dimensions LDA, LDAT.
void TRNSPS(std::span<const float> A, std::span<float> AT, int NROW, int NCOL, int LDA, int LDAT);

// Y(j, i) = D(j) X(j, i), j = 1..NROW, i = 1..NCOL; leading dimensions LDX,
// LDY.
void DIAGML(std::span<const float> D, std::span<const float> X, std::span<float> Y, int NROW,
            int NCOL, int LDX, int LDY);

// Turns the allocated forces F (2 per thruster) into commands in place:
// thrust and direction of an azimuthing thruster (moved out of a forbidden
// sector), the signed thrust of a fixed one; clamped to g Tmin .. g Tmax
// when more than one freedom is controlled (g the first factor of the
// thruster's direction table, 1 without one); with KDYN3 above 0 all thrusts
// scaled down so that their sum is RDYN6. KDYNC holds KDYN words 15-17.
// Nothing fails.
void THRCMD(std::span<const std::int32_t> KTHR, std::span<const float> RTHR,
            std::span<const std::int32_t> IKTHR, std::span<const std::int32_t> IRTHR, int NTHR,
            std::span<float> F, std::span<const std::int32_t> KDYNC, int KDYN3, float RDYN6,
            int IFLAG, int LUNIT, int& IERR);

// Direction ANEW of A after the M forbidden sectors (LOWER(s), UPPER(s)):
// the nearer edge of the first sector that holds A, with MOVED = 1; else A
// itself with MOVED = 0.
void FORBZN(int M, std::span<const float> LOWER, std::span<const float> UPPER, float A, float& ANEW,
            int& MOVED);

// INSIDE = 1 when A (reduced to [0, 2 pi)) lies strictly inside the sector
// LOWER .. UPPER, also one that begins below 0, else 0; EDGE the sector edge
// nearer to A (UPPER on a tie).
void SECTST(float A, float LOWER, float UPPER, int& INSIDE, float& EDGE);

}  // namespace tendra
