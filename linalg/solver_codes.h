// Solver codes ISOLVR shared by the set-up, the assembly and the dispatch.
#pragma once

namespace tendra {

inline constexpr int kSolverNone = 0;
inline constexpr int kSolverSkyline = 1;
inline constexpr int kSolverSkylineRenumbered = -1;  // accepted by MPRASS only
inline constexpr int kSolverSparse = 2;

// Largest number of element dofs the assembly handles (MXNEDO).
inline constexpr int kMaxElementDofs = 1000;

}  // namespace tendra
