// Global springs: one dof of a node, or a pair of its translations acting as
// one isotropic spring in their plane, tied to ground through a linear or
// tabulated spring with a linear damper, added to the system once per
// equilibrium iteration.
#pragma once

#include <cstdint>
#include <span>

#include "seafloor/seafloor_springs.h"

namespace tendra {

// Element matrices and vector of one spring at end IEND (1 or 2) of element
// IEL, of size N (6 or 12). ICODE 1..6 one dof, 12, 13, 23 a pair. NP table
// points: forces FIRST(NP) at displacements SECOND(NP), or for NP = 1 the
// linear stiffness FIRST(1). D, E the current displacements of the dofs; VEL,
// ACC the system velocity and acceleration by dof; TIP the time-integration
// record (a1 word 1, r5 and r6 words 5 and 6). EK, EC (N x N) and EV (N) out.
// IERR 0, or -1 with a report at 7000 (table of no points, or a code that
// names no spring).
void ADSPRI(int LOAD, int ISTIFF, int KIND, int ISTORE, int N, int ICODE, int NP, int IEND,
            double P1, double P2, std::span<const double> FIRST, std::span<const double> SECOND,
            double D, double E, std::span<const double> VEL, std::span<const double> ACC,
            std::span<const double> TIP, std::span<double> EK, std::span<double> EV,
            std::span<double> EC, int IEL, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF, int unit,
            int& IERR);

// All NSPR springs of ISPRIN (six integers each) and RSPRIN into the system
// through `as`; in the analysis kind 1 each damping matrix goes to DAMP from
// position (e - 1) * W + 1. IERR 0, or -1 with a report at 7000; springs
// already added stay.
void ADM_ADSPRI(int LOAD, int ISTIFF, int KIND, int ISTORE, int WORD5, int ISOLVR, int NSPR,
                std::span<const double> TIP, const SeafloorAssembly& as,
                std::span<const double> VEL, std::span<const double> ACC,
                std::span<double> DAMP, int W, std::span<const std::int32_t> ISPRIN,
                std::span<const double> RSPRIN, int unit, int& IERR);

}  // namespace tendra
