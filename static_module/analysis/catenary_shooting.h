// Catenary start configuration of the SA and SB systems: the main line is
// shot from its upper end (tension TTOP, direction ATOP) down to its lower
// end, ATOP adjusted until the lower end reaches its depth (z-iteration),
// TTOP until it arrives at x = 0; a line resting on the seafloor leaves it
// tangentially at the touchdown point. Node arrays over all nodes
// (coordinates x, y, z per node; PHI the node directions), segment arrays
// one value per main-line segment. Shot status <= -10 is a soft failure
// (no line for these start values) that steers the iteration.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The generated system data a shot reads, one record instead of fifteen
// arguments on every call.
struct CatenarySystem {
  std::span<const std::int32_t> IASEDA;
  int NIDATS = 0;
  std::span<const float> RASEDA;
  int NRDATS = 0;
  std::span<const float> STFDAT;
  std::span<const std::int32_t> IPSTFD, MPMNPC, MNPC;
  int NELSTR = 0, NSEG = 0, NNOD = 0, NODCOM = 0, NSTDAT = 0;
  std::span<const float> RNOCOM;
  std::span<const std::int32_t> INOCOM, IASNC;
  float RHOG = 0.0F;
};

// Touchdown point of a marched line: from the start node INOST, the element
// INODT where the direction passes the horizontal, the touchdown point in it
// by false position, and every node below laid on the bottom with the
// touchdown tension. ISTAT 0, -1 failure, -2 touchdown in a stiff segment,
// -3 no tangent node, -4 touchdown segment out of main-line order; BOTL the
// laid (stretched) length.
void BOTTAN(const CatenarySystem& sys, int NTOP, std::span<const std::int32_t> MRLINE, int NMRSEG,
            std::span<const float> VCUR, std::span<const float> ZCUR, int NCUR, float& PIHALF,
            std::span<float> PHI, std::span<float> COOR, std::span<float> TENS,
            std::span<float> SEGT, std::span<float> SEGA, std::span<const std::int32_t> ICATCO,
            std::span<const float> CTRL, int IMSG, int INOST, int& INODT, float& BOTL, int ITEST,
            int unit, int& ISTAT);

// One shot with the z-iteration on ATOP (ICATCO(6) shots; 1: one pass).
// CTRL = (angle tolerance, sea surface, z tolerance). XBOT the x reached by
// the lower end; IFAILE/IFAILS the element and segment of a soft failure.
void SABLIN(const CatenarySystem& sys, std::span<const std::int32_t> MRLINE, int NMRSEG,
            std::span<const float> VCUR, std::span<const float> ZCUR, int NCURL, float SMSLIN,
            int IBTANG, float& PIHALF, std::span<float> PHI, std::span<float> COOR,
            std::span<float> TENS, std::span<float> SEGT, std::span<const std::int32_t> ICATCO,
            std::span<float> SEGA, std::span<const float> CTRL, int NTBRAN,
            std::span<const std::int32_t> IBRADA, std::span<const float> TRAN10, int IMSG,
            float X2, float Z2, float TTOP, float& ATOP, int IAT2, float Z1, float& XBOT,
            int& INODT, int ITEST, int& IFAILE, int& IFAILS, int unit, int& IERR);

// SABLIN for an SB line with an additional anchor line: the part above the
// connection node (upper end of the segment the anchor line hangs from) is
// shot down to the height B2 + anchor line length, the branches at the node
// are added, and the vertical tension below the node is iterated until the
// lower end reaches Z1. The connection node keeps the direction below it.
void ANCLIN(const CatenarySystem& sys, std::span<const std::int32_t> MRLINE, int NMRSEG,
            std::span<const float> VCUR, std::span<const float> ZCUR, int NCURL, float SMSLIN,
            int IBTANG, float& PIHALF, std::span<float> PHI, std::span<float> COOR,
            std::span<float> TENS, std::span<float> SEGT, std::span<const std::int32_t> ICATCO,
            std::span<float> SEGA, std::span<const float> CTRL, int NTBRAN,
            std::span<const std::int32_t> IBRADA, std::span<const float> TRAN10, int IMSG,
            float X2, float Z2, float TTOP, float& ATOP, int IAT2, float Z1, float& XBOT,
            float B2, int& INODT, int ITEST, int& IFAILE, int& IFAILS, int unit, int& IERR);

// Iterates TTOP (start solutions, then false position with the Pegasus
// correction) until the lower end lies at x = 0 within |RCATCO(5)|, then
// transfers the results (CATRES, marched downward, with the additional
// lines of IBRADA/TRAN10). An SB system with an additional anchor line
// (IBRASB > 0) is shot by ANCLIN. BOUNCO as for the
// system type IATYPS (1 SA, 2 SB). IERR -1 hard failure, -2 no start
// solution, -3 no configuration, +1 accuracy not reached in ICATCO(7)
// iterations (results not transferred).
void SABCAT(const CatenarySystem& sys, std::span<const std::int32_t> MRLINE, int NMRSEG,
            std::span<const float> VCUR, std::span<const float> ZCUR, int NCURL,
            std::span<float> COOR, std::span<float> TENS, std::span<const std::int32_t> ICATCO,
            std::span<const float> RCATCO, int IAT2, int NTBRAN,
            std::span<const std::int32_t> IBRADA, std::span<const float> TRAN10,
            std::span<const float> BOUNCO, std::span<float> SEGT, std::span<float> SEGA,
            int& IBTANG, int IBRASB, std::span<float> PHI, int IATYPS, float SMSLIN, int ITEST,
            int unit, int& IERR);

}  // namespace tendra
