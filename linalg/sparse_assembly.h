// Sparse assembly of element matrices: SPRADM adds one element matrix into
// the supernodal storage of SM (and the constant-term contributions of its
// slave dofs into the right-hand sides SV) with the element rules of ADDEM
// (assembly.h); SPRADE is the entry the element assembly MADDEM calls, which
// cuts the arrays SPRADM needs out of the sparse structure. The sparse
// structure and SM are described in sparse_control.h and sparse_symbolic.h;
// equation numbers are internal columns (MEQN after the sparse set-up).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Sorts LIST ascending in place (quicksort with an explicit stack of 25
// entries, insertion sort for short parts). STATUS 0, or -1 when the stack
// would overflow (LIST is then partly sorted).
void spr_sort_ascending(std::span<std::int32_t> LIST, int& STATUS);

// The structure SPRADM reads, cut from MSICA, MTREES and MSIFA.
struct SparseAssemblyStructure {
  std::span<const std::int32_t> element_pointers;   // MSICA area 1 (NEL+1)
  std::span<const std::int32_t> element_nodes;      // MSICA area 6 (MSPAR(7))
  std::span<const std::int32_t> node_dof_pointers;  // MSICA area 3 (NSPAR+1)
  std::span<const std::int32_t> node_dofs;          // MSICA area 4 (NEQ)
  std::span<const std::int32_t> first_columns;      // MTREES area 1 (NSUPER+1)
  std::span<const std::int32_t> row_pointers;       // MTREES area 4 (NSUPER+1)
  std::span<const std::int32_t> row_lists;          // MSIFA rows (MSPAR(15))
  std::span<const std::int32_t> trapezoid_starts;   // MSIFA starts (NSUPER+1)
  std::span<const std::int32_t> equation_nodes;     // map: equation -> SPR node (NEQ)
  std::span<const std::int32_t> column_supernodes;  // map: column -> supernode (NEQ)
};

// Adds the symmetric element matrix EM (NEDOF by NEDOF, upper triangle read
// for free couplings) of element IEL to the factor part of SM (SMF: SM from
// its word NEQ+1) and, for slaves with constant terms, to SV (NSV as in
// assembly.h). IWORK has LIWORK (MSPAR(39)) words. IERR 0, or after an
// SPRERR report: -1 (code 22 bad element, 34 work too short), -2 (57 bad NSV,
// 23 sort overflow), -3 (22 element dof count differs from NEDOF, 23 an
// element equation missing from its supernode's rows). SM and SV may hold
// part of the element after a failure.
void SPRADM(std::span<const double> EM, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, int IEL, int NEDOF, int LPU, int NSV,
            std::span<double> SMF, std::span<double> SV, const SparseAssemblyStructure& STRUCT,
            int NDOF, int NEL, int NEQ, int NSUPER, int NSPAR, int NELENT, int NROWS, int NFACTOR,
            std::span<std::int32_t> IWORK, int LIWORK, int& IERR);

// The sparse branch of MADDEM: cuts the parts of MSICA, MTREES and MSIFA
// through the position words 41-48 of MSPAR and calls SPRADM with SM from
// its word NEQ+1 and IWORK as its work. IERR as SPRADM.
void SPRADE(std::span<const double> EM, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<const std::int32_t> MSPAR,
            std::span<const std::int32_t> MAPS, std::span<const std::int32_t> MSICA,
            std::span<const std::int32_t> MTREES, std::span<const std::int32_t> MSIFA,
            std::span<std::int32_t> IWORK, int IEL, int NEDOF, int LPU, int NSV,
            std::span<double> SM, std::span<double> SV, int& IERR);

}  // namespace tendra
