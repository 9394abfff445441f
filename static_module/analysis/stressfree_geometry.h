// Stressfree geometry of arbitrary (AR) systems: read from a
// stressfree-configuration file (DEFSCO) or laid out as straight lines
// between the super nodes (ARGEO). Both then fill the prescribed values and
// rigid master-slave coefficients of the slaves of free masters in the
// layout of the constraint equations (TRAN09 parallel to MCEQ: the value of
// a constrained dof at position MPMCEQ(-MEQN(dof)), the coefficients after
// it) and the start and target positions COOBND (12
// doubles per node). Coordinates TRAN10 are single precision, 3 per node;
// BOUNCO holds 9 reals per super node (1-3 stressfree position, 4-6 final
// position, 7 rotation in degrees).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// Reads the stressfree-configuration file FILNAM (node count, then one card
// "node x y z" per node, any order) into TRAN10, overwrites BOUNCO words 1-3
// with the file positions and checks every element length against its
// segment. TRAN08 is a work array of NNOD flags. IFORM and NRICON are not
// used. IERR -2 when the file cannot be opened, -1 for a read error, a node
// count or number out of range, a node given twice or missing, or element
// lengths that disagree (each element printed).
void DEFSCO(std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> IARSN, std::span<float> RASEDA, int NRDATS,
            std::span<const std::int32_t> MADOF, std::span<std::int32_t> TRAN08, int NIDATS,
            int NSEG, int NELSTR, int NSNOD, std::span<const std::int32_t> NODSUP, int NNOD,
            std::span<float> BOUNCO, int NEMCEQ, int NRICON, std::span<const std::int32_t> MCEQ,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> ISNDOF, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> ISCODE, std::span<const std::int32_t> IROSKW,
            std::span<const double> TROSKW, int IFORM, std::string_view FILNAM,
            std::span<float> TRAN10, std::span<float> TRAN09, std::span<double> COOBND,
            std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
            int NNPRES, int LUNPRI, int& IERR);

// Lays every line out straight from its first super node to its second,
// nodes spaced by the element lengths; the last segment of a line absorbs a
// difference up to 1 % of the distance (RASEDA word 1 changed, warning above
// 0.1 %). TRAN08 is a work array of NSNOD flags. IERR -1 (label 7010 equal
// end points, 7020 too large a difference, 7030 a rotational dependent of a
// 3-dof master, 7000 SEGEL); lines done before keep their results.
void ARGEO(std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> LINFEM,
           std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINARS,
           std::span<const std::int32_t> IARSN, std::span<float> RASEDA, int NRDATS,
           std::span<const std::int32_t> MADOF, std::span<std::int32_t> TRAN08, int NIDATS,
           int NSEG, int NTLIN, int NSNOD, int NODCOM, int NNOD,
           std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> NODSUP,
           std::span<const float> BOUNCO, int NEMCEQ, int NRICON,
           std::span<const std::int32_t> MCEQ, std::span<const std::int32_t> MEQN,
           std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> ISNDOF,
           std::span<const std::int32_t> NODRIC, std::span<const std::int32_t> MNPC,
           std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> ISCODE,
           std::span<const std::int32_t> IROSKW, std::span<const double> TROSKW,
           std::span<float> TRAN10, std::span<float> TRAN09, std::span<double> COOBND,
           std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
           int NNPRES, int LUNPRI, int& IERR);

// D = |B - A| and U = (B - A) / D. IERR -1 (label 7000, message) when A and
// B coincide.
void UNVEC(std::span<const float, 3> A, std::span<const float, 3> B, std::span<float, 3> U,
           float& D, int LUNPRI, int& IERR);

// R = P + S V. IERR := 0.
void ADDSCV(std::span<const float, 3> P, std::span<const float, 3> V, float S,
            std::span<float, 3> R, int LUNPRI, int& IERR);

}  // namespace tendra
