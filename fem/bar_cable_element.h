// The bar element (axial force only, three translations per end): internal
// force, tangent stiffness with the geometric term and axial damping; the
// transformation cosines of a bar from its end positions; the hydrostatic
// end pressures of all elements and the stress-free lengths they give.
// Matrices are by columns; words of records count from 1 in the comments.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Bar element of reference length L0 between ends X1 + D1 and X2 + D2.
// ISEG is the segment record (words 4-8 and 13 go to CROVAR with TABLE).
// Writes RES(1) = N and RES(7) = strain, EF the global end forces and, with
// ISTIFF nonzero, EK (6x6, global) and, with IDAMP 1 and CDAMP > 1e-5, EC
// (6x6, local axes, axial first). ISOLIT 2 takes the geometric force FAXG;
// otherwise N + FCORR. IERR -3 (label 7100) for a length of zero or beyond
// 10^(INSPAR(13)/3), -2 (7010) when CROVAR fails, both reported as "CABLE ".
void CABLE(int IREFTR, int ISTIFF, int ISOLIT, double FAXG, double L0, double FCORR,
           std::span<const std::int32_t> ISEG, std::span<const double> TABLE, int unused9,
           float PRESS, std::span<const double> X1, std::span<const double> X2,
           std::span<const double> D1, std::span<const double> D2, std::span<double> RES,
           int unused16, std::span<double> EK, std::span<double> EF, std::span<double> EC,
           int IDAMP, double CDAMP, int unit, int& IERR);

// Transformation T (rows: local x, y, z) and length of the bar from X1 to X2.
// IOPT 1: local z normal to the bar and REF, local y in their plane; a
// |x cross REF|^2 below TOL gives IERR -1 (label 1010, reported only for
// unit > 0) with rows 2 and 3 unchanged. Otherwise a horizontal bar has z up.
void TRACOS(std::span<double> T, std::span<const double> X1, std::span<const double> X2, double& EL,
            int IOPT, std::span<const double> REF, double TOL, int unit, int& IERR);

// External and internal end pressures of every element (result words 17-20)
// and the stress-free length (element data word 1) from the nominal length
// (word 12), the pressure difference and the temperature (word 13).
// ENV = (g, rho_w). IERR := 0.
void HYDPRE(int NSEG, std::span<const std::int32_t> ISEGD, int NSI, std::span<const float> RSEGD,
            int NSR, std::span<const float> ENV, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const double> XYZ, int NEL,
            std::span<const std::int32_t> LINI, std::span<const float> LINR,
            std::span<const std::int32_t> LELEM, int NLIN, std::span<double> RES, int NP,
            std::span<double> ELDAT, int NR, int unused19, int& IERR);

}  // namespace tendra
