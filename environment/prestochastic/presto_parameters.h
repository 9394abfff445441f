// Time and frequency parameters of the pre-stochastic phase and the fit of
// the kinematics blocks to the array limit of the irregular-sea file.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// IPIRR(7..16, 18) from the irregular-response group 9 (IRCNO, IRWAV, IRMOT,
// IRLFM, steps) and the time-series group 12 (IRAND, m, mLF; DTWF) of the
// dynamic input (IVAL, RVAL with group positions IPOSI, IPOSR, one-based),
// and IFFTPR and RFFTPR; mLF counts only when IRLFM is not NONE (else NLF =
// 1). ICOMP 0 clears IPIRR first; IFFTPR is always cleared. IERR = 0.
void TSPARM(std::span<std::int32_t> IPIRR, std::span<std::int32_t> IFFTPR,
            std::span<float> RFFTPR, int IRCNO, float TWOPI, std::span<const std::int32_t> IVAL,
            std::span<const float> RVAL, std::span<const std::int32_t> IPOSI,
            std::span<const std::int32_t> IPOSR, int NVES, int ICOMP, int LUNIT, int& IERR);

// Doubles NARAYS (IPIRR(18)) while the slots of the file, (NWF-1)/NARAYS +
// 22*NVES + 9, reach MAXIRR, each time with a warning on LUNIT; IERR =
// -NARAYS with the stop text when NARAYS already holds NWF/4 steps, else 0.
void irr_fit_block_size(std::span<std::int32_t> IPIRR, int NWF, int NVES, int MAXIRR, int LUNIT,
                        int& IERR);

}  // namespace tendra
