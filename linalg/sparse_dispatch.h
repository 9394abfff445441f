// The sparse branch (solver code 2) of the solver set-up MPRASS and the
// solver dispatch MSOLVE (solver_dispatch.h): placement of the sparse areas
// in MSTRUC with the space checks between the set-up phases, and the
// factorise / substitute / determinant sequence by IFLAG.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Outcome of prepare_sparse_structure.
inline constexpr int kSparseSetupDone = 0;
inline constexpr int kSparseSpaceShort = 1;  // MPRASS prints "Scratch space exceeded"
inline constexpr int kSparseStepFailed = 2;  // a phase failed after its own report

// Runs SPSPRP, SPRSAS, SPRRNM, SPRTRS, SPRSMB, the equation maps and SPRDG1
// with the areas placed in MSTRUC (sparse_control.h), checking before each
// step that the space it needs is free within LSTRUC words. On success MEQN
// is in the solver's order, MPAR(11) = NEQ, MPAR(12) = NEQ + MSPAR(16) (the
// length of SM) and LSTRUC the used length.
int prepare_sparse_structure(
    std::span<std::int32_t> MSTRUC, int& LSTRUC, std::span<const std::int32_t> MNODEX,
    std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMNPC,
    std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MSC,
    std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF,
    std::span<std::int32_t> MPAR, std::span<std::int32_t> MEQN, int LPU);

// IFLAG 1-3 factorise (SPRFC1 with the tolerance record TOL and RWORK;
// NNEG = negative pivots), 2-5 forward (SPRFS1), 3, 4, 6 back (SPRBS1) for
// the NRHS columns of B (leading dimension NEQ), then SPRDET into RATIO and
// DETLOG; each step only after the previous ones succeeded. Returns 0 or the
// status of the failing step; FAILED_COLUMN is MSPAR(27) after a failed
// factorisation.
int solve_sparse_system(int IFLAG, std::span<std::int32_t> MSTRUC, std::span<double> SM,
                        std::span<double> B, std::span<double> RWORK, std::span<double> TOL,
                        int NEQ, int NRHS, int& NNEG, double& RATIO, double& DETLOG, int LPU,
                        int& FAILED_COLUMN);

// Real work (RWORK) that MSOLVE needs for the sparse structure in MSTRUC:
// MSPAR(17) reals (at least MSPAR(14)).
int sparse_real_work(std::span<const std::int32_t> MSTRUC);

}  // namespace tendra
