// Solver set-up and dispatch: MPRASS numbers the equations and builds the
// structure array MSTRUC of the solver chosen by ISOLVR (solver_codes.h) once
// per model topology; MSOLVE factorises and solves with it. The model
// description arrays are those of equation_numbering.h.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Prepares the solution: MPAR(20) (at most 1000 element dofs), the equation
// numbers MEQN, MPAR words 4..16 and, for the skyline solver (ISOLVR 1, or -1
// with node renumbering), MSKY in MSTRUC(1..NEQ); for the sparse solver (2)
// the structure of sparse_control.h, MEQN in the solver's order and MPAR(12)
// = NEQ + MSPAR(16). LSTRUC: available length in, used length out. The
// renumbering switch (set by -1, cleared by 1) is kept between calls. IERR
// is lowered by 1 on failure (reported to LPU).
void MPRASS(int ISOLVR, std::span<std::int32_t> MSTRUC, int& LSTRUC,
            std::span<const std::int32_t> MNODEX, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MELNOD,
            std::span<const std::int32_t> MSC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<std::int32_t> MPAR,
            std::span<std::int32_t> MEQN, int LPU, int& IERR);

// Factorises SM and/or solves B (NEQ by NRHS) by IFLAG as SKYSOL, with the
// solver ISOLVR (0 returns at once); NNEG after IFLAG 1-3, RATIO and DETLOG
// after every call. A failure lowers IERR by 1 with NEQERR = 0; a failed
// skyline factorisation sets IERR to its status (-2, -3, -4) and NEQERR to the
// equation reached, a failed sparse factorisation IERR = -3 and NEQERR =
// MSPAR(27). RWORK: the sparse solver's stack (sparse_real_work reals).
void MSOLVE(int ISOLVR, int IFLAG, std::span<std::int32_t> MSTRUC, int& NEQERR,
            std::span<double> SM, std::span<double> B, std::span<double> RWORK, double EPS, int NEQ,
            int NEQ1, int NRHS, int& NNEG, double& RATIO, double& DETLOG, int LPU, int& IERR);

// Restores the start-of-program state: renumbering off, tolerances zero.
void reset_solver_dispatch_state();

}  // namespace tendra
