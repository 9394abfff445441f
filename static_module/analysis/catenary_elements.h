// Element and segment equations of the catenary start solvers: a line is
// marched node by node in its vertical plane (x horizontal along the in-plane
// current, z up) from a node of known tension and direction. A direction phi
// is measured from +z toward +x, unit vector (sin phi, cos phi); the element
// normal is (cos phi, -sin phi). Single precision, user units, radians.
//
// Load record (4 reals): weight per length in air W, buoyancy per length B,
// normal drag factor DN, tangential drag factor DT (drag D*|v|*v).
// Point-load record (4 reals): weight in air, buoyancy, drag factor across
// the drag axis, drag factor along it.
// Axial stiffness: IEA = 1 constant EA; IEA = n >= 2 a table of n tensions
// and n strains. Current: NCUR <= 0 none, 1 uniform VCUR(1), >= 2 velocities
// at increasing levels, 0 outside the level range.
// A print switch of 1 asks for the failure messages of the soft failures.
#pragma once

#include <span>

namespace tendra {

// One element of unstretched length S under the tangential load QT and the
// normal loads QNW (per unstretched length) and QND (per stretched length):
// chord CHORD, chord direction PSI, end direction PHI2, end tension T2 and,
// with ICOOR != 0, the end point (X2, Z2). ICHORD = 1 takes the exact chord
// of the symmetric catenary when h/Tm >= 0.001. IERR -10 too low tension,
// -11 element deformation limit, -1 strain interpolation failed.
void CATEL1(float PHI1, float T1, float X1, float Z1, float S, float QT, float QNW, float QND,
            int IEA, float EA, std::span<const float> EPSTAB, std::span<const float> TTAB,
            int ICOOR, int ICHORD, float& CHORD, float& PSI, float& PHI2, float& T2, float& X2,
            float& Z2, int IPRI, int unit, int& IERR);

// Elastic catenary element of unstretched length S under the load q per
// unstretched length along the negative second frame axis (negative q: along
// the positive one); (H, V1) is the force on the element at node 1. Returns
// T1, the force (H2, V2) on it at node 2, T2 and the projections DX, DZ.
// q = 0 gives the straight element.
void CATELA(float& T1, float H, float V1, float q, float S, float EA, float& T2, float& H2,
            float& V2, float& DX, float& DZ);

// One element whose tangential and normal loads at the estimated chord
// direction PHIE are turned into one uniform load of fixed direction and
// solved by CATELA in a frame turned to it. With IEA >= 2, EA becomes the
// tangent stiffness at T1. IERR is always 0.
void CATLOD(float PHI1, float T1, float S, float QT, float QN, float PHIE, int IEA, float& EA,
            std::span<const float> EPSTAB, std::span<const float> TTAB, float& CHORD, float& PSI,
            float& PHI2, float& T2, int unit, int& IERR);

// Marches one segment of NSEL equal elements of total unstretched length
// SSEG from node 1 (IDIR != -1) or node NSEL+1 (IDIR = -1) with direction
// PHI1, writing tension, x and z (COOR: x, y, z per node; y untouched) and,
// with ISTORE = 1, the direction of every following node. NOINT is raised to
// 1 and written back. MODEL 2 solves the current elements with CATLOD, any
// other value with CATEL1 (MODEL its chord-formula switch); IEST = 1 takes
// the first chord estimate from the coordinates as they stood on entry.
// PHI2 the end direction; IFAIL the segment-local first node of a failing
// element (0 otherwise). IERR -2 bad input, the element's soft status (<= -10)
// or -1.
void CATSG2(std::span<const float> LOAD, int IEA, float EA, std::span<const float> TTAB,
            std::span<const float> EPSTAB, float SSEG, int NSEL, float ZSURF, int NCUR,
            std::span<const float> VCUR, std::span<const float> ZCUR, float PHI1, int IDIR,
            int& NOINT, int IEST, int MODEL, int ISTORE, std::span<float> COOR,
            std::span<float> TENS, std::span<float> PHI, float& PHI2, int& IFAIL, int IPRI,
            int unit, int& IERR);

// Straight free-end segment: zero tension at the free node (node 1, or NSEL+1
// for IDIR = -1), direction PHI in which the normal load vanishes (always
// submerged), tension growing by a constant step per element; coordinates
// and tensions of the following nodes are written.
void ENDEL1(std::span<const float> LOAD, std::span<float> COOR, float SSEG, int NSEL, int NCUR,
            int IDIR, std::span<const float> VCUR, std::span<const float> ZCUR,
            std::span<float> TENS, float& PHI, float EA, std::span<const float> EPSTAB,
            std::span<const float> TTAB, int IEA, int unit, int& IERR);

// Rigid segment of length SSEG from its start node (tension T1, force
// direction AT1) turned to the angle ALFCO (in: start value) at which the
// moments about the far end balance. PHI2 the force direction at the far
// end, NITER the refinement passes, DALF the last bracket width. Writes the
// far-end tension, the inner axial forces and the coordinates of the
// following nodes. IERR +1 when MAXINT passes did not converge (nothing
// written), -10 no equilibrium or zero far-end tension, -1 bad input or
// current interpolation.
void STIFEL(std::span<const float> LOAD, std::span<float> COOR, std::span<float> TENS, float AT1,
            float SSEG, float ALIM, int MAXINT, int NCUR, int NSEL, std::span<const float> VCUR,
            std::span<const float> ZCUR, int IDIR, float& ALFCO, float& PHI2, int& NITER,
            float& DALF, int IPRI, int unit, int& IERR);

// Passes the tension vector (T, PHI) over a node at height Z that carries
// the point-load record PLOAD: weight (in air above z = 0, submerged below)
// and current drag (IDRAG = 1: horizontal drag with the second drag factor;
// otherwise across and along the drag axis ADRAG). T and PHI are updated.
// IERR -10 for T < 0, -1 current interpolation failed.
void ADDBUO(std::span<const float> PLOAD, std::span<const float> VCUR,
            std::span<const float> ZCUR, int NCUR, float Z, int IDRAG, float& T, float& PHI,
            float ADRAG, int IPRI, int unit, int& IERR);

}  // namespace tendra
