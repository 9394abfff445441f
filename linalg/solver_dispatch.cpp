/*
 * Routes the set-up and the solution of an equation system to the skyline or the sparse routines
 * by solver code. The set-up turns the model arrays into equation numbers and a structure array;
 * the solution step reads that array together with SM, so the set-up must have succeeded for the
 * same solver first. A static state carries the renumbering switch and the tolerances between
 * calls, so calls from several threads need locking outside. A failure usually lowers IERR from
 * the value it came in with, so the caller has to set it beforehand. Error lines go to LPU only
 * when it is positive.
 */
#include "linalg/solver_dispatch.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/equation_numbering.h"
#include "linalg/renumbering.h"
#include "linalg/skyline_solver.h"
#include "linalg/solver_codes.h"
#include "linalg/sparse_dispatch.h"

namespace tendra {

namespace {

// What survives between calls of the set-up and the dispatch.
struct SolverDispatchState {
  int renumber = 0;                          // 1 after MPRASS with -1, 0 after 1
  std::array<double, 3> tolerance{0, 0, 0};  // word 1 the pivot tolerance
};

// Created on the first call and shared by the whole program, so models handled in turn use the
// same switch and tolerances.
SolverDispatchState& dispatch_state() {
  static SolverDispatchState state;
  return state;
}

void general_line(int lpu, const char* routine) {
  if (lpu <= 0) return;
  unit_write(lpu, "");
  unit_write(lpu, std::string("  *** ERROR IN ") + routine + " ***");
}

void detail_line(int lpu, const char* label, int value) {
  if (lpu <= 0) return;
  unit_write(lpu, "");
  unit_write(lpu, Line().A(label).I(value, 10).str());
}

// With with_required false the required figure is ignored and left out of the message; such
// callers pass 0.
void scratch_exceeded(int lpu, int solver, int required, int available, bool with_required) {
  general_line(lpu, "MPRASS");
  if (lpu <= 0) return;
  unit_write(lpu, "");
  unit_write(lpu, "  *** Scratch space exceeded  ****");
  unit_write(lpu, Line().A("      Solver                    : ").I(solver, 10).str());
  if (with_required) {
    unit_write(lpu, Line().A("      Required scratch space    : ").I(required, 10).str());
  }
  unit_write(lpu, Line().A("      Available space           : ").I(available, 10).str());
}

// The standard output lines appear whatever LPU is; only the copy on LPU depends on it.
void renumbering_note(int lpu, int pct) {
  const std::string profile = "    > New PROFILE Length is " + std::to_string(pct) + "% of the Old";
  unit_write(kUnitStdout, " **** Node Renumbering: SWSNUM routine ....");
  unit_write(kUnitStdout, profile);
  unit_write(kUnitStdout, "");
  if (lpu <= 0) return;
  unit_write(lpu, "");
  unit_write(lpu, profile);
}

}  // namespace

void reset_solver_dispatch_state() {
  dispatch_state() = SolverDispatchState{};
}

void MPRASS(int ISOLVR, std::span<std::int32_t> MSTRUC, int& LSTRUC,
            std::span<const std::int32_t> MNODEX, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MELNOD,
            std::span<const std::int32_t> MSC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<std::int32_t> MPAR,
            std::span<std::int32_t> MEQN, int LPU, int& IERR) {
  SolverDispatchState& state = dispatch_state();
  // Only the two skyline codes touch the switch, and a sparse call leaves it as it was. When the
  // skyline branch below tests it, it therefore agrees with ISOLVR.
  if (ISOLVR == kSolverSkylineRenumbered) state.renumber = 1;
  if (ISOLVR == kSolverSkyline) state.renumber = 0;

  const int nnodes = MPAR[0];
  const int nel = MPAR[1];
  const int ndof = MPAR[2];
  MPAR[19] = largest_element_dofs(MADOF, MPMNPC, MELNOD, nel);
  if (MPAR[19] > kMaxElementDofs) {
    scratch_exceeded(LPU, ISOLVR, MPAR[19], kMaxElementDofs, true);
    --IERR;
    return;
  }
  if (ISOLVR == kSolverSparse) {
    const int result = prepare_sparse_structure(MSTRUC, LSTRUC, MNODEX, MADOF, MPMNPC, MELNOD, MSC,
                                                MPMCEQ, MCEQDF, MPAR, MEQN, LPU);
    if (result == kSparseSpaceShort) scratch_exceeded(LPU, ISOLVR, 0, LSTRUC, false);
    if (result == kSparseStepFailed) general_line(LPU, "MPRASS");
    // Every result but success lowers IERR, including one for which neither test above writes a
    // message.
    if (result != kSparseSetupDone) --IERR;
    return;
  }
  if (ISOLVR != kSolverSkyline && ISOLVR != kSolverSkylineRenumbered) {
    general_line(LPU, "MPRASS");
    detail_line(LPU, "  *** ILLEGAL SOLVER  : ", ISOLVR);
    --IERR;
    return;
  }
  // The smaller of the stated and the real length, so that the subspans cut below stay inside
  // MSTRUC even when LSTRUC is too large.
  const long long available = std::min<long long>(LSTRUC, static_cast<long long>(MSTRUC.size()));
  int status = 0;

  if (state.renumber == 0) {
    if (ndof > available) {
      scratch_exceeded(LPU, ISOLVR, 0, LSTRUC, false);
      --IERR;
      return;
    }
    // Large enough for any element that gets here, because larger ones were refused above.
    std::array<std::int32_t, kMaxElementDofs> work;
    PRASS(MADOF, MPMNPC, MELNOD, MSC, MPMCEQ, MCEQDF, LPU, MPAR, work, MEQN,
          MSTRUC.first(static_cast<std::size_t>(available)), status);
    if (status != 0) {
      general_line(LPU, "MPRASS");
      --IERR;
      return;
    }
    LSTRUC = MPAR[10];
    return;
  }

  // MSTRUC while renumbering: word 1 -> MNNN (words 6 .. NNODES+5), word 2 ->
  // the numbering work, word 3 -> the renumbering scratch, word 4 -> MSKY.
  const long long w1 = 6;
  const long long w2 = nnodes + 6LL;
  // With 10 nodes, 4 elements and 60 dofs: w1 = 6, w2 = 16, wsize = 1000, w3 = 1016, lw = 10 + 224
  // + 100 = 334 and w4 = 1350, so MSKY takes words 1350 to 1409.
  const long long wsize = std::max(nnodes, kMaxElementDofs);
  const long long w3 = w2 + wsize;
  const long long lw = nnodes + 56LL * nel + 100;
  const long long w4 = w3 + lw;
  // The lengths are summed in 64 bits because 56 * NEL leaves the int range near 38 million
  // elements; lw itself must fit an int, as SWSNUM takes it as one.
  if (ndof + w4 > available || lw > 2147483647LL) {
    scratch_exceeded(LPU, ISOLVR, 0, LSTRUC, false);
    --IERR;
    return;
  }
  MSTRUC[0] = static_cast<std::int32_t>(w1);
  MSTRUC[1] = static_cast<std::int32_t>(w2);
  MSTRUC[2] = static_cast<std::int32_t>(w3);
  MSTRUC[3] = static_cast<std::int32_t>(w4);
  const auto mnnn = MSTRUC.subspan(w1 - 1, nnodes);
  // The numbering starts as the identity, one-based; SWSNUM works on it and PRASSX then numbers
  // the equations from it.
  for (int i = 0; i < nnodes; ++i) mnnn[i] = i + 1;
  int start = 0;
  int pct = 0;
  SWSNUM(MPMNPC, MELNOD, MNODEX, MSC, MADOF, MSTRUC.subspan(w3 - 1, lw), mnnn, nnodes, nel,
         static_cast<int>(lw), 1, LPU, 2, start, pct, status);
  if (status != 0) {
    general_line(LPU, "MPRASS");
    --IERR;
    return;
  }
  renumbering_note(LPU, pct);
  const auto msky = MSTRUC.subspan(w4 - 1, ndof);
  PRASSX(MADOF, MNODEX, MPMNPC, MELNOD, MSC, MPMCEQ, MCEQDF, mnnn, LPU, MPAR,
         MSTRUC.subspan(w2 - 1, wsize), MEQN, msky, status);
  if (status != 0) {
    general_line(LPU, "MPRASS");
    --IERR;
    return;
  }
  const int neq = MPAR[10];
  // The solver expects MSKY from word 1, so it moves to the front, over the four position words
  // and the node numbering, which are of no use from here on. The target starts before the source,
  // so copying front to back is right even where they overlap.
  std::copy_n(msky.begin(), neq, MSTRUC.begin());
  LSTRUC = neq;
}

void MSOLVE(int ISOLVR, int IFLAG, std::span<std::int32_t> MSTRUC, int& NEQERR,
            std::span<double> SM, std::span<double> B, std::span<double> RWORK, double EPS, int NEQ,
            int NEQ1, int NRHS, int& NNEG, double& RATIO, double& DETLOG, int LPU, int& IERR) {
  // Tested before the solver code, so a bad IFLAG is an error even for kSolverNone.
  if (IFLAG < 1 || IFLAG > 6) {
    general_line(LPU, "MSOLVE");
    detail_line(LPU, "  *** ILLEGAL IFLAG   : ", IFLAG);
    --IERR;
    NEQERR = 0;
    return;
  }
  SolverDispatchState& state = dispatch_state();
  state.tolerance[0] = EPS;
  switch (ISOLVR) {
    case kSolverNone:
      return;
    case kSolverSkyline: {
      // A factorisation hands its pivot statistics on to the determinant;
      // substitutions alone read the pivots from the factor.
      int ipiv = 0;
      int status = 0;
      SkylinePivots pivots;
      skysol_with_pivots(SM, B, MSTRUC, state.tolerance[0], NEQ, NEQ1, NRHS, LPU, IFLAG, ipiv,
                         status, pivots);
      // Kept apart because the determinant step reuses status: its failure must only lower IERR,
      // not pass for a failed factorisation.
      const int solver_status = status;
      if (status == 0) {
        // The pivot statistics are filled for IFLAG 1 to 3 only; NNEG likewise keeps its old value
        // for 4 to 6.
        if (IFLAG <= 3) {
          NNEG = ipiv;
          skydet_from_pivots(RATIO, DETLOG, pivots, LPU, status);
        } else {
          SKYDET(RATIO, DETLOG, SM, MSTRUC, NEQ, LPU, status);
        }
      }
      if (status == 0) return;
      general_line(LPU, "MSOLVE");
      --IERR;
      NEQERR = 0;
      // These codes replace the lowered IERR. Status -1, from the solver or the determinant,
      // leaves it one lower with NEQERR = 0.
      if (solver_status == -2 || solver_status == -3 || solver_status == -4) {
        IERR = solver_status;
        NEQERR = ipiv;
      }
      return;
    }
    case kSolverSparse: {
      int column = 0;
      const int status = solve_sparse_system(IFLAG, MSTRUC, SM, B, RWORK, state.tolerance, NEQ,
                                             NRHS, NNEG, RATIO, DETLOG, LPU, column);
      if (status == 0) return;
      general_line(LPU, "MSOLVE");
      --IERR;
      NEQERR = 0;
      if (status == -3) {
        IERR = -3;
        NEQERR = column;
      }
      return;
    }
    // kSolverSkylineRenumbered ends here too: a system set up with -1 is solved with code 1.
    default:
      general_line(LPU, "MSOLVE");
      detail_line(LPU, "  *** ILLEGAL SOLVER  : ", ISOLVR);
      --IERR;
      NEQERR = 0;
      return;
  }
}

}  // namespace tendra
