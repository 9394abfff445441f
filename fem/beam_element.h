// The two-node beam element with section stiffness laws (axial, torsion and
// bending at three Simpson points, hysteresis models of the bending law) and
// its co-rotational linear-elastic variant. Degrees of freedom per end: three
// translations, three rotations; matrices 12x12 by columns. Transformations
// T hold the local x, y, z axes as rows.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Beam element: current axes T, strains, section forces, internal forces EF
// and, with ISTIFF nonzero, the tangent EK (added to a zeroed matrix), both
// in global axes with end eccentricities. With ISTIFF 1 in the current frame
// (IREFTR not 1, ISOLIT not 2, ICONS not 1) EK is the symmetric part of the
// derivative of EF plus the string stiffness of FCORR; otherwise the
// consistent beam stiffness with its geometric part (ICONS 1 for matrices
// whose eigenvalues or linear response are the result). With IDAMP 1 the
// proportional damping EC in local axes. IFULL 0 forms T only. LITER 0
// commits the hysteresis states (IHFLAG, STA, STB, HDIR, HSTATE). IERR -1
// (label 7000) when the section law fails or a tabulated hysteresis section
// (IMF 1, IEJ >= 2) comes without its ND directions and their states, -3
// (label 7100) for a chord of zero length; reports as "BEAM  ".
void BEAM(int IREFTR, int ISTIFF, int IFULL, int IECC, int LITER, int ISOLIT, double FAXG,
          int ICONS, double L0, std::span<const double> T0, std::span<const double> TABLE,
          std::span<const std::int32_t> ISEG, float PRESS, std::span<const double> R1,
          std::span<const double> R2, std::span<const double> X1, std::span<const double> X2,
          std::span<const double> D1, std::span<const double> D2, std::span<const double> E1REF,
          std::span<const double> E2REF, double FCORR, std::span<double> RES, double unused24,
          std::span<double> T, std::span<double> EK, std::span<double> EF,
          std::span<std::int32_t> IHFLAG, std::span<double> STA, std::span<double> STB,
          double unused31, int IHYST, double FBEND, std::span<double> EC, int IDAMP,
          std::span<const double> CDAMP, std::span<double> HDIR, std::span<double> HSTATE, int ND,
          int unit, int& IERR);

// Co-rotational linear beam of constant stiffnesses between the current end
// positions X1, X2 (note: node 2's rotation matrix R2 comes before R1).
// IGIVEN 1 takes PGIVEN as the geometric axial force, else N + PADD. With
// IDAMP 1 EC receives the full local stiffness. IFULL 1: EF (global) and
// RES; ISTIFF 1: EK (global), the symmetric part of the derivative of EF
// plus the string stiffness of PADD, or with IGIVEN 1 (and with IGIVEN 2,
// which keeps N + PADD, for matrices whose eigenvalues or linear response
// are the result) the linear stiffness with the consistent geometric
// terms. No status.
void CORTRA(double EIY, double EIZ, double EA, double GJ, double L0, std::span<const double> T0,
            int IGIVEN, double PGIVEN, double PADD, int IFULL, int ISTIFF, int IDAMP,
            std::span<const double> X1, std::span<const double> X2, std::span<const double> R2,
            std::span<const double> R1, std::span<double> T, std::span<double> EK,
            std::span<double> EC, std::span<double> EF, std::span<double> RES);

}  // namespace tendra
