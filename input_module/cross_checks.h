// Checks of the input as a whole after "END" and the summary print: the
// completeness of a family of data groups (GRPCHK), the vertical position of
// each support vessel against its transfer functions (CHKZCO), the summary of
// the data created (SUMPRI) and the packing of identifier lists for storage
// (HOLFCH).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Over the first words of N two-word group-status entries: 1 when all are
// positive (also for N = 0), 0 when all are 0, otherwise minus the number of
// entries that are 0 or negative.
int GRPCHK(std::span<const std::int32_t> status, int N);

// Warns for each support vessel of the riser system whose z-coordinate
// (word 3 of its entry of S+28) differs by more than 0.1 from that of its
// transfer functions (element 1 of V0+1). VESIDS, NTF: the transfer-function
// identifiers and their count; VESREF: the riser system's reference list
// (MAXVES names); A615, A605: arrays 615 and 605. IERR -1 (label 7000) when
// the riser system or a referred vessel's reference position cannot be
// located, or the riser type is not 1 to 5.
void CHKZCO(std::span<std::int32_t> IWA, std::span<const std::string> VESIDS,
            std::span<const std::string> VESREF, int NTF, int MAXVES,
            std::span<const std::int32_t> A615, std::span<const std::int32_t> A605, int unit,
            int& IERR);

// Prints the summary: riser system, line types, components, environments and
// support vessels with transfer functions. A600, A601: dimension record and
// control array; RISIDS: riser-system identifiers; A605, A606, A608: the
// riser base array and the line-type and component tables; ENVIDS, A611:
// environment identifiers and their first arrays; VESIDS, A614: likewise for
// the support vessels. IERR -1 when a line-type (label 7010) or component
// (label 7020) table holds fewer entries than counted.
void SUMPRI(std::span<const std::int32_t> A600, std::span<const std::int32_t> A601,
            std::span<const std::string> RISIDS, std::span<const std::int32_t> A605,
            std::span<const std::int32_t> A606, std::span<const std::int32_t> A608,
            std::span<const std::string> ENVIDS, std::span<const std::int32_t> A611,
            std::span<const std::string> VESIDS, std::span<const std::int32_t> A614,
            std::span<std::int32_t> IWA, int unit, int& IERR);

// Packs N names of 6 characters into 2 N words of IARR: characters 1 to 4,
// then 5 and 6 and two blanks. IERR -1 (label 7010) for N below 1.
void HOLFCH(std::span<std::int32_t> IARR, std::span<const std::string> NAMES, int N, int unit,
            int& IERR);

}  // namespace tendra
