// Equation numbers of one element's dofs and of one constraint's masters, and
// the error report of the element assembly and the equation numbering.
// MEQN(dof) is positive for an equation, 0 for a fixed dof and -i for the
// slave of constraint equation i (see equation_numbering.h).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Fills MELEQ with MEQN of the dofs of the NNOD nodes in NODES, node by node
// and within a node in dof order. NEDOF is the number of dofs met (entries
// beyond the length of MELEQ are counted but not stored); NMAST and NPRES
// count the slave dofs whose constraint has masters and has none.
void ELMEQN(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> NODES,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN, int NNOD,
            std::span<std::int32_t> MELEQ, int& NEDOF, int& NMAST, int& NPRES);

// ELMEQN over the nodes of element IEL (1..NEL) in MELNOD. False when the
// element does not have NEDOF dofs or MELEQ cannot hold them all.
bool element_equations(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMNPC,
                       std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
                       std::span<const std::int32_t> MEQN, int IEL, int NEDOF,
                       std::span<std::int32_t> MELEQ, int& NMAST, int& NPRES);

// LIST = equation numbers of the master dofs of constraint I, in order;
// COUNT = their number (MPMCEQ(I+1) - MPMCEQ(I) - 1, 0 when none).
void MASTEQ(std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF,
            std::span<const std::int32_t> MEQN, int I, std::span<std::int32_t> LIST, int& COUNT);

// Prints the assembly / equation-numbering report of CODE with the numbers IA
// and IB when LPU > 0, and always lowers IERR by 1.
void ASMERR(int CODE, int IA, int IB, int LPU, int& IERR);

}  // namespace tendra
