// Sparse direct solver (the SPR routines): control data, call protocol and
// the common reporter.
//
// The solver factorises K = L D L^T in supernodal storage by the multifrontal
// method. It works on SPR nodes: groups of equations that always appear
// together (the free dofs of one model node with one status, or one master
// dof of a constraint). Its structure lives in the integer array MSTRUC that
// the solver set-up lays out (one-based words):
//   1 -> MSPAR (word 11), 2 -> equation maps (word 61), 3 -> MSICA,
//   4 -> MTREES, 5 -> MSIFA, 6 -> integer work of the numeric phases,
//   7 -> diagonal positions (NEQ words), 8 = word 7 + NEQ, 9 and 10 = 0.
// Phases, in calling order (sparse_setup.h, sparse_symbolic.h,
// sparse_assembly.h, sparse_numeric.h): SPSPRP, SPRSAS, SPRRNM, SPRTRS,
// SPRSMB, spr_equation_maps, SPRDG1; then per matrix SPRADM for every
// element, SPRFC1, SPRFS1/SPRBS1 and SPRDET.
//
// MSPAR(1) records the last phase (0 SPSPRP, 1 SPRSAS, 2 SPRRNM, 3 SPRTRS,
// 4 SPRSMB, 66 SPRDG1, 6 SPRFC1, 7 SPRFS1/SPRBS1) and is negative after a
// failure; every phase from SPRRNM on then refuses to run (code 30).
//
// Real arrays: SM holds NEQ diagonal words (the diagonal of K before, the
// pivots after the factorisation) followed by the supernode trapezoids
// (MSPAR(16) reals); RWORK holds the multifrontal stack (MSPAR(17) reals).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// MSPAR words (one-based) read by more than one phase.
namespace mspar {
inline constexpr int kStatus = 1;
inline constexpr int kMsicaLength = 2;
inline constexpr int kMsifaLength = 3;
inline constexpr int kMtreesLength = 4;
inline constexpr int kElements = 5;
inline constexpr int kSprNodes = 6;
inline constexpr int kElementEntries = 7;
inline constexpr int kEquations = 8;
inline constexpr int kBlockSize = 9;
inline constexpr int kSupernodes = 11;
inline constexpr int kGroups = 12;
inline constexpr int kMaxColumns = 13;
inline constexpr int kMaxFront = 14;
inline constexpr int kRowListLength = 15;
inline constexpr int kFactorReals = 16;
inline constexpr int kStackReals = 17;
inline constexpr int kStackMatrices = 18;
inline constexpr int kPlacedElements = 19;
inline constexpr int kGroupFronts = 20;
inline constexpr int kColumnBlocks = 22;
inline constexpr int kMaxElementNodes = 24;
inline constexpr int kMaxElementEquations = 25;
inline constexpr int kNegativePivots = 26;
inline constexpr int kFailedColumn = 27;
inline constexpr int kMsicaRequest = 35;
inline constexpr int kTreeRoom = 36;
inline constexpr int kOrderWork = 37;
inline constexpr int kTreeWork = 38;
inline constexpr int kAssemblyWork = 39;
}  // namespace mspar

inline constexpr int kMsparLength = 50;

// The areas of a sparse MSTRUC, cut through its pointer words 1 to 7. An
// area whose pointers do not fit into MSTRUC comes back empty.
struct SparseAreas {
  std::span<std::int32_t> mspar;     // 50 words
  std::span<std::int32_t> maps;      // 2 NEQ words: equation -> SPR node, column -> supernode
  std::span<std::int32_t> msica;     // SPR nodes and element structure
  std::span<std::int32_t> mtrees;    // supernodal tree and element-assembly groups
  std::span<std::int32_t> msifa;     // supernode row lists and trapezoid starts
  std::span<std::int32_t> iwork;     // integer work of the assembly and numeric phases
  std::span<std::int32_t> diagonal;  // NEQ diagonal positions in SM
};
SparseAreas sparse_areas(std::span<std::int32_t> MSTRUC);

// Prints the report of message KODE for routine NAME with the numbers I1, I2,
// I3 and the status IERR to LPU. Prints nothing when LPU <= 0 or IERR = 0;
// never changes IERR. Codes 1-7 are the equation-numbering texts, 21 and up
// the SPR texts (code 40: I3 the failure subcode, I2 the column).
void SPRERR(int KODE, std::string_view NAME, int I1, int I2, int I3, int LPU, int IERR);

// Start of every phase from SPRRNM on. After a failure of an earlier phase
// (MSPAR(1) < 0) the phase refuses to run: MSPAR(1) = -PHASE, IERR = -1 and
// a code-30 report naming NAME; returns false. Else MSPAR(1) = PHASE, IERR = 0.
bool spr_phase_start(std::span<std::int32_t> MSPAR, int PHASE, std::string_view NAME, int LPU,
                     int& IERR);

// The short notes some phases print before SPRERR when an array is too
// short: an empty line and the routine's heading line, then per array an
// empty line and the text followed by the given and the needed length (I8).
void spr_note_heading(int LPU, std::string_view heading);
void spr_note_length(int LPU, std::string_view text, std::int64_t given, std::int64_t needed);

}  // namespace tendra
