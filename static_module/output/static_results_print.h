// The results print of the nonlinear static analysis after a load step: line
// by line (or segment by segment) element, node and element-end tables on the
// print file and, with the key-results option, the Kurvex blocks of every
// line on the key-results file. Nothing here changes an array.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Results print of load step ISTEP. Arrays are the numbered arrays of the
// system file (MNPC two nodes per element, COODEF three doubles per node,
// ELRES NRES doubles per element, RAELDA NREDAT doubles per element, LINFEM
// and LINARS two integers per line). print_format 1 or 2 prints line by line,
// any other value segment by segment; key_results 0 writes no Kurvex blocks.
// IBOT3D, IBTANG, GRID (337), FRAME (336), HEADER (335), NGX, NGY, RKEY and
// BOTPAR are handed to the seafloor lookup for the seafloor blocks.
// IERR 0, or 1 (a warning, reported at 7000) when the unit texts or the
// seafloor lookup fail while the key results are written.
void FEMPRI(int ISTEP, int NIDATS, int NRES, std::span<const std::int32_t> MARIGO,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> LINARS, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const double> COODEF,
            std::span<const double> ELRES, std::span<const std::int32_t> LINFEM, int print_format,
            int key_results, std::span<const double> RAELDA, int NREDAT, int IBOT3D, int IBTANG,
            std::span<const std::int32_t> GRID, std::span<const float> FRAME,
            std::span<const std::int32_t> HEADER, int NGX, int NGY, std::span<const float> RKEY,
            std::span<const float> BOTPAR, int unit, int& IERR);

// Element table of elements IEL1..IEL2: axial force and elongation, for
// KDOF != 3 also torsion moment and deformation, and the three projection
// angles in degrees.
void FEMELT(int IEL1, int IEL2, int KDOF, std::span<const std::int32_t> MNPC,
            std::span<const double> COODEF, std::span<const double> ELRES, int NRES, int unit);

// Node table of the nodes of elements IEL1..IEL2 (node 1 of each, node 2 of
// the last): coordinates and, for KDOF != 3, moments and curvatures averaged
// over the two element ends that meet at an internal node.
void FEMNOD(int IEL1, int IEL2, int KDOF, std::span<const std::int32_t> MNPC,
            std::span<const double> COODEF, std::span<const double> ELRES, int NRES, int unit);

// Element-end table (forces, moments, deformations) and shear table of
// elements IEL1..IEL2; for models whose nodes carry rotations.
void FEMEND(int IEL1, int IEL2, int KDOF, int NRES, std::span<const double> ELRES, int unit);

// Projection angles in radians of the element from (X1, Y1, Z1) to
// (X2, Y2, Z2): A1 in the xz-plane from the z-axis, A2 in the xy-plane from
// the x-axis, A3 in the yz-plane from the y-axis. An angle whose projection
// vanishes, and all three for an element shorter than 1.0E-6, are 0.
void PROANG(float X1, float Y1, float Z1, float X2, float Y2, float Z2, float& A1, float& A2,
            float& A3);

}  // namespace tendra
