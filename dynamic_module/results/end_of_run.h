// The end-of-run output of a time-domain analysis: the envelopes gathered
// during the run stored on the dynamic result file, the statistics and
// envelope curves, the seafloor, VIV and drag-chain results, the final
// control data; and the extremes file of the pipe line.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tendra {

// ENTOFI's IXTRA of a regular-wave run: 1 when the vessels move (motion
// code IMOTD not 0) and there are NVES >= 1 of them, so that the vessel
// motion table holds its 20 values a vessel; 0 otherwise.
inline int vessel_motion_records(int IMOTD, int NVES) { return IMOTD != 0 && NVES >= 1 ? 1 : 0; }

// After the time loop of analysis IANAL (2 regular, 3 irregular waves) over
// the work array IWA: stores the node envelope array (9 floats per node:
// record words 1, 2, 3 of x, y, z, or 4, 2, 5 in an irregular-wave run) and
// the element envelope array (48 per element, quantities 1-16) under NEXT
// and NEXT + 1 (KEYDYN, MPFDYN of the dynamic result file; NEXT is left at
// the last number used), then PRIENV (N = NSAMP - 1) with the switches
// IDISP, IFORC, ICURV of the envelopes computed, the print options PRINT of
// their tables and key-results level LKEY, PRIBOT (KEYPAR(38) 2),
// PRBSTA (KEYPAR(38) not 0 and IPDYN(17) 1), PRIVIV (IVIV 1) and the
// drag chains (KEYPAR(88) above 1). Final data: IANAL 2 stores N in
// IPDYN(27) and writes RREC (30 floats), XTRA (IXTRA 1: 20 * KEYPAR(53)
// floats) and IREC (30 integers) under the next numbers; IANAL 3 stores N,
// NCNT1, NCNT2 and NCNT3 in IPDYN(27..30). SNOD and SELE are the node and
// element statistics records (24 and 144 doubles each), NNOD and NEL their
// counts, NDOF the node degrees of freedom. IERR 0; 1 a warning (a missing
// array, or the unit names for PRIENV: nothing after it is done); negative
// after a failed write or output. Each is reported as "ENTOFI" (1000).
void ENTOFI(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYDYN,
            std::span<std::int32_t> MPFDYN, int IANAL, int NNOD, int NEL, int NDOF, int& NEXT,
            int IDISP, int IFORC, int ICURV, const std::array<int, 3>& PRINT, int LKEY, int NCNT1,
            int NCNT2, int NSAMP, int NCNT3, int IXTRA, int IVIV,
            std::span<const std::int32_t> IREC, std::span<const float> RREC,
            std::span<const float> XTRA, std::span<const double> SNOD,
            std::span<const double> SELE, int unit, int& IERR);

// Extremes of line 1 (the pipe line, elements LINFEM(1)..LINFEM(2)) and of
// the NCP contact points on the extremes file (INSPAR(62)): per element
// with a positive property set (IPROP) a row of the end-1 maximum and
// minimum bending moments with curvature, time - T0 and wall tension (the
// effective tension less C1 * C2 * |z_mid| * A below the surface, A words 5
// + 32 of its property set in PROP, NWP floats each), one more row for the
// line's end node, then the contact extremes (SUPERB, 4 per point). EXT
// holds 16 doubles per element; COORD x, y, z per node; MPMNPC/MNPC the end
// nodes. IERR 0, or negative after "PRIEXT" (label 100) when the file
// cannot be written.
void PRIEXT(int NWP, std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const float> PROP, std::span<const std::int32_t> IPROP,
            std::span<const double> COORD, std::span<const std::int32_t> LINFEM, float C1,
            float C2, double T0, std::span<const double> EXT, int NCP,
            std::span<const float> SUPERB, int unit, int& IERR);

}  // namespace tendra
