// Catenary start configuration of the SC system (a line hanging from its
// upper end with a free lower end), shot from the free end, and the result
// transfer shared with the SA/SB solvers: node tensions to element axial
// forces, connector elements at segment ends and node angles. Single
// precision; node arrays over all nodes (coordinates x, y, z per node),
// segment arrays one value per listed segment.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Shoots the listed segments (MRLINE, bottom first) upward from the free
// lower end and moves that end until the top node reaches BOUNCO(1) within
// |RCATCO(6)| (ICATCO words 1-6, RCATCO words 1, 2, 6 are used). SMSLIN and
// WTOT are the line's length and submerged weight. On success the tension
// array holds element forces (CATRES) and, with a current, the line is
// shifted so that its top node lies at x = 0. IPRI = 1 prints the iteration.
// IERR: -1, -3 ... -7 as labelled, -10 no convergence within NSHOTZ shots.
void SCCAT(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
           int NRDATS, std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
           std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int NELTOT,
           int NSEG, int NNOD, int NODCOM, int NSTDAT, std::span<const float> RNOCOM,
           std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> MRLINE, int NMRSEG,
           std::span<const float> VCUR, std::span<const float> ZCUR, int NCUR,
           std::span<float> COOR, std::span<float> TENS, std::span<float> SEGT,
           std::span<const std::int32_t> ICATCO, std::span<const float> RCATCO, int IPRI,
           float SMSLIN, float WTOT, std::span<const float> BOUNCO, float DEPTH,
           std::span<float> PHI, std::span<float> SEGA, float RHOG, int unit, int& IERR);

// Turns node tensions into element forces ((T(e) + T(e+1))/2, the saved
// segment-end tension SEGT at the marched end of each segment), gives the
// connector elements at segment ends their force and outer node, and brings
// the node angles PHI into the convention of the angle array (IDIR = -1:
// marched downward). Additional lines (IADD: type, main-line position k of
// the segment they hang from, first and last segment; RADD: given upper-end
// tension or submerged weight, drag, length) of type 1, 2 or negative are
// laid straight up or down from the upper node of segment k; ICHK = 1 first
// takes the anchor line's (type 2) upper-end tension from the drop of the
// vertical force at that node (IERR -1, label 4500, when it is negative or
// below the line's weight). IERR -1 (label 4700) when a line's segment data
// or strain fails.
void CATRES(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int NELTOT,
            int NSEG, int NNOD, int NODCOM, int NSTDAT, std::span<const float> RNOCOM,
            std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> MRLINE,
            int NMRSEG, std::span<float> COOR, std::span<float> TENS, int NADD,
            std::span<const std::int32_t> IADD, std::span<const float> RADD,
            std::span<const float> SEGT, int IDIR, std::span<float> PHI,
            std::span<const float> SEGA, int ICHK, float RHOG, int unit, int& IERR);

}  // namespace tendra
