// Prints of the static analysis beside the results print: nodal displacements
// and coordinates (the debug print format), pipe-in-pipe contact forces and
// roller contact forces. They only read their arrays.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Nodal displacements and coordinates of all MPAR(1) nodes after load step
// ISTEP; with NNODIS != 3 also the direction cosines of the nodal systems
// (DISTOT words 4-12 by columns). IERR = 0.
void PRDICO(int ISTEP, int NNODIS, std::span<const std::int32_t> MPAR,
            std::span<const double> DISTOT, std::span<const double> COODEF, int unit, int& IERR);

// Contact forces of the NPIPE pipe-in-pipe pairs (pair table PAIRS, twelve
// integers per pair; ENTRIES, seven per contact entry; AELRES twelve doubles
// per element above NELSTR). Nothing is printed for NPIPE <= 0.
void PRPIPC(int NELSTR, int unused1, int unused2, int NPIPE, std::span<const std::int32_t> PAIRS,
            std::span<const std::int32_t> ENTRIES, std::span<const double> AELRES, int unit);

// The table of pair IPAIR: NENTRY entries from entry FIRST of ENTRIES.
void PRPIPP(int IPAIR, int NELSTR, int unused, int NENTRY, int FIRST,
            std::span<const std::int32_t> ENTRIES, std::span<const double> AELRES, int unit);

// Roller forces at the contact points of the KEYPAR word 60 contact surfaces,
// then their resultants per point. IERR = 0.
void PRROLC(int ISTEP, std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> MCNTCE, std::span<const std::int32_t> LCNTCE,
            std::span<const std::int32_t> IPCNTY, std::span<const std::int32_t> ICNTCT,
            std::span<const float> CNTRES, int unit, int& IERR);

}  // namespace tendra
