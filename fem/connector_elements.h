// Connector elements of zero length between two line ends: the ball joint
// (stiff translational coupling and weak rotational springs) and the flex
// joint (rotational springs of constant or tabulated moment-rotation
// curves). Matrices are by columns; element matrices 12x12 in the dof order
// translations, rotations of node 1, then of node 2. Words count from 1 in
// the comments.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The element attached to connector ICON of type ICOTYP (4 ball joint, 5
// flex joint) from the attachment table ICONAT (two per slot; flex joints
// after the ICTL(9) ball joints), side 2 before side 1: ISIDE. For a ball
// joint also the axial stiffness S = EA / stress-free length (0 for a
// released joint, ICON < 0, which comes back positive), IELD the index of
// the element's first element-data word and the joint axes TJ (JNTAXS from
// the element's nodes, reference matrix ELDAT(2..10) and the node
// translations and rotation matrices of DISP, NRD words per node). The
// cross section of segment s starts at CRSDAT(MPCRS(s)). IERR -1 (7000)
// without an attached element, -2 (7010) for a connector attached to a
// connector, -3 (7020) and -4 (7030) when the stiffness or the axes fail.
void CONPAR(int IREFTR, int LECCEN, int& ICON, int NSI, int NR, int NRD,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> ICONAT,
            std::span<const std::int32_t> ISEGD, std::span<const std::int32_t> MPCRS,
            std::span<const double> CRSDAT, std::span<const double> ELDAT,
            std::span<const double> XYZ, std::span<const double> DISP, double& S,
            std::span<double> TJ, std::span<const std::int32_t> ICTL, int ICOTYP,
            std::span<const std::int32_t> NCOMP, int& ISIDE, int& IELD, int ICONN, int unit,
            int& IERR);

// Ball joint: stiffness EK (global), internal forces EF (global), the force
// column RES (rows 1-6) and, with IDAMP 1, the damping EC (joint axes) from
// the node translations U and rotation matrices R, the attached element's
// reference orientation A and the joint transformation T. ICOMP is the
// nodal-component entry (type, -, joint number), IROT the codes IRX, IRY,
// IRZ (0 free, 1 spring). Entries of EK and EC outside the spring pattern
// are left as given. IERR -1 (type), -2 (rotation code), -3 (transforms).
void CONECT(std::span<const std::int32_t> ICOMP, std::span<const std::int32_t> IROT, double S,
            std::span<const double> A, std::span<const double> T, std::span<const double> U1,
            std::span<const double> R1, std::span<const double> U2, std::span<const double> R2,
            std::span<double> RES, int NRES, std::span<double> EK, std::span<double> EF,
            std::span<double> EC, int IDAMP, std::span<const double> CDAMP, int unit, int& IERR);

// The data of flex joint J (from 1) in the flex-joint table FDATA, from the
// position that word 6 of its record in IFLX (6 words a joint) names; empty
// when the record or the joint's four damping values lie outside the arrays.
std::span<const double> flex_joint_data(std::span<const std::int32_t> IFLX,
                                        std::span<const double> FDATA, int J);

// Flex joint: the relative rotation of the nodes (rotation matrices R1, R2
// under the reference orientation A) drives the springs of the record IFLX
// (codes x, y, z, combined bending; word 6 not read here) with the data
// FDATA (four damping coefficients, then each active axis's data). STATE
// holds the accumulated angles (x, y, z, bending), updated. TEL := A R1.
// EK and EF get the rotational dofs in global axes, EC (MODE >= 1) the
// rotational damping in joint axes, RES rows 2-6. IERR -1 when the relative
// rotation cannot be orthonormalised (the outputs are still formed).
void FLXELM(int MODE, std::span<const std::int32_t> IFLX, std::span<const double> FDATA,
            std::span<const double> A, std::span<const double> R1, std::span<const double> R2,
            std::span<double> STATE, std::span<double> TEL, std::span<double> EK,
            std::span<double> EC, std::span<double> EF, std::span<double> RES, int NRES, int unit,
            int& IERR);

}  // namespace tendra
