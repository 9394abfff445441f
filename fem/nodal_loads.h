// Specified nodal loads: ININLO turns the static, kill-and-choke and dynamic
// load entries into element-level load components once per analysis;
// ADDNLO evaluates the components at the current time and adds them to the
// system load vector in every equilibrium iteration.
//
// Component tables: 8 integer words per component (reference system 0
// global / 1 local, time function 0 file / 1 constant / 2 harmonic / 3
// linear, three global dofs, local dof, element, position in the element
// vector) plus one closing row whose word 1 counts the file-driven
// components; 5 single-precision values per component (TIMEON, TIMOFF, P1,
// omega, phase or file value), plus the closing row.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

inline constexpr int kLoadComponentWords = 8;
inline constexpr int kLoadComponentValues = 5;

// A load entry (static or dynamic), 6 integers: line, segment, node
// (global) or element (local) within the segment, dof (1-6 global, 1-12
// local), reference system (0 GLOBAL, 1 LOCAL), time function IFORTY (0 for
// a file-driven load); and 5 reals: TIMEON, TIMOFF, P1, P2, P3 as the
// dynamic input stores them (P2 the angular frequency 2 pi / period, P3 the
// phase in radians). Static entries (ISTSPEC) take their reals from RSPEC
// too, the magnitude as P1.
inline constexpr int kLoadSpecWords = 6;
inline constexpr int kLoadSpecValues = 5;

// A kill-and-choke entry: the number P of riser lines and their line
// numbers (at most 10), and 4 reals of which the fourth is the magnitude.
inline constexpr int kKillChokeWords = 11;
inline constexpr int kKillChokeValues = 4;

// Builds components NSTAT+1 .. from the NNEW entries (static ones in
// MODE 0, dynamic otherwise) and the NKC kill-and-choke entries. IERR -1
// (label 7000) after listing every faulty component, -2 (label 7100) for
// kill-and-choke lines that are not adjacent.
void ININLO(int MODE, int NSTAT, int NNEW, int NKC, double SCALSF, int IFILE,
            std::span<const std::int32_t> ISPEC, std::span<const float> RSPEC,
            std::span<const std::int32_t> IKC, std::span<const float> RKC,
            std::span<const std::int32_t> ISTSPEC, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> IASEDA, int NIDATS,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> ICTRL,
            std::span<const std::int32_t> LINFEM, std::span<std::int32_t> ILOAD,
            std::span<float> RLOAD, int unit, int& IERR);

// Adds the N components at time T to the load vector B. IWIN >= 1 applies
// the switch-on and switch-off times; IFSW 0 refreshes file-driven values
// first. IERR -1 with a report under "ADDNLO" after a failure below.
void ADDNLO(std::span<std::int32_t> ILOAD, std::span<float> RLOAD, int N,
            std::span<const std::int32_t> MEQN, int IWIN, double T, int IFSW,
            std::span<const double> TRANS, std::span<const std::int32_t> ICTRL,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MCEQ, std::span<const double> COEF,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, int NIDATS, std::span<double> B, int unit,
            int& IERR);

}  // namespace tendra
