// Choice of the wave-kinematics points among the nodes of the line model:
// the kinematics zone with its node steps, the node table that the time
// integration interpolates with, the point arrays, the links of points to
// diffracted-wave transfer functions, and the standard deviation of the
// surface elevation.
#pragma once

#include <complex>
#include <cstdint>
#include <span>

namespace tendra {

// The line model as IELFEM and the node walk need it: control words, two
// words per line (first, last element), segment data and segment numbers,
// the element connectivity list L and pointer P (element e from L(P(e)) to
// L(P(e)+1)), node coordinates (x, y, z per node) and the counts.
struct KinematicsModel {
  std::span<const std::int32_t> ICTL;
  std::span<const std::int32_t> LINFEM;
  std::span<const std::int32_t> IASEDA;
  std::span<const std::int32_t> IASNC;
  std::span<const std::int32_t> L;
  std::span<const std::int32_t> P;
  std::span<const double> XYZ;
  int NNODE = 0;
  int NLIN = 0;
};

// Marks the nodes of line ILIN in column 1 of the node table NODTAB (four
// columns of NNODE): MODE even a plain node step STP(1); odd the zone
// LIM(1..NLIM) (decreasing) with steps STP(1..NLIM-1), the end nodes inside
// the zone always kinematics nodes.
void MRKKIN(int ILIN, int MODE, std::span<const float> LIM, std::span<const int> STP, int NLIM,
            const KinematicsModel& M, std::span<std::int32_t> NODTAB);

// The kinematics points of the wave-kinematics group (integers KINI: IUPPOS,
// ICOSIM, KINOFF, CHSTEP; reals KINR: NODSTP, ZLOWER, ZUPPER) and the P point
// entries PSPEC of 6+E floats each: SIGMA, NKP, point coordinates
// XKP (three columns of NKP), node numbers NODKP, node table NODTAB, point
// references IPREF (pairs; cleared by the caller), reference list IREFL and
// IPIRR(17), (19), (21); the "GENERATED INPUT" table on LUNIT. IWORK holds
// two integers per entry. IERR: -1 line above NLIN (7000) or no
// point (7500), -10 no node (7010), -11 two entries at one node
// (7100), -3 unknown transfer point (7300), -1 ICOSIM outside 0..4; each
// reported "PREKIN".
void PREKIN(std::span<const std::int32_t> KINI, std::span<const float> KINR,
            std::span<const float> PSPEC, std::span<const std::int32_t> IDIR, int NTF,
            std::span<const std::complex<float>> FOUCOMW,
            std::span<const std::complex<float>> FOUCOMS, int NDW, int NFW, int NDS, int NFS,
            float& SIGMA, std::span<std::int32_t> IPIRR, const KinematicsModel& M,
            std::span<double> XKP, std::span<std::int32_t> NODTAB, std::span<std::int32_t> NODKP,
            int& NKP, int NWF, float DEPTH, std::span<std::int32_t> IPREF,
            std::span<std::int32_t> IREFL, int E, int NSPEC, std::span<std::int32_t> IWORK,
            int LUNIT, int& IERR);

}  // namespace tendra
