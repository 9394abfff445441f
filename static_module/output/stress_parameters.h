// Stress parameters of the static state (array 321, eight single-precision
// values per element): end pressures, the pressure-and-flow axial term per
// element end corrected for kill-and-choke lines, and bending stiffnesses.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Fills array 321 (A321, 8 per element) from the final state: word 1/2 the
// axial term p_i*A_i - p_e*A_e + rho_i*A_i*v^2 at end 1/2, then corrected for
// each kill-and-choke line; 3/4 external/internal pressure at end 1, 5/6 at
// end 2; 7/8 the bending stiffnesses STFDAT(p+1), STFDAT(p+2) of a segment
// with axial and bending codes below 2. External pressure is hydrostatic
// (z < 0 below still water) except on main riser lines, which take ELRES
// words 17-20. A366 four reals per main riser line (word 4 the fluid
// velocity). IERR -1 (label 7010) for a kill-and-choke type other than 1 or
// 2, -2 (label 7020) for a riser line number outside 1..NTLIN.
void STRPAR(int NAKC, std::span<const std::int32_t> IAKCLI, std::span<const float> RAKCLI,
            int NTLIN, int NELSTR, int NRDATS, int NREDAT, int NSEG, int NSNOD, int NIDATS,
            float GRAVFM, float WATDEN, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINARS,
            std::span<const std::int32_t> NODSUP, std::span<const float> RASEDA,
            std::span<const double> RAELDA, std::span<const std::int32_t> IASEDA,
            std::span<const double> COODEF, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const float> STFDAT,
            std::span<const std::int32_t> IPSTFD, std::span<const std::int32_t> MRLTAB,
            std::span<const float> A366, std::span<const std::int32_t> MRLELS, int nmain,
            std::span<const double> ELRES, int NRES, std::span<float> A321, int LUNPRI, int& IERR);

}  // namespace tendra
