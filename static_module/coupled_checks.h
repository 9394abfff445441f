// A static run coupled with rigid vessel bodies: the consistency checks of
// the coupled program's data against the model (QAVCHK) and the placement
// of every body's floater model at an element end (GESIBO).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Checks release versions (INTINP 186-187, or 189-190 for a non-zero
// IRUNFL: 3 and 6), the number of bodies against KEYPAR(71), hydrodynamic
// coupling (INTINP 129), body model types (word 5 of each body record of
// NWBODY words; 1 or 3), unit names (KEYPAR 22-27 against INTINP 5-6, 1-2,
// 9-10, letters compared in upper case), gravity (0.99 <= GRAVFM / G <=
// 1.01) and GRAVFM = GRAVAC (RKEY 1 and 6). IERR 0, or minus the failures
// after their messages and a report under "QAVCHK".
void QAVCHK(int IRUNFL, std::span<const std::int32_t> KEYPAR, std::span<const float> RKEY,
            std::span<const std::int32_t> INTINP, std::span<const float> REAINP,
            std::span<const std::int32_t> BODIES, int NWBODY,
            std::span<const std::int32_t> FLOATERS, int unit, int& IERR);

// Places the NSBODY coupled bodies (identifiers in namespace 1) at the
// floater definitions with the same identifier: FLOC four words each (line,
// local segment, local element, element end), FID two packed words, FREAL
// nine reals (three angles for ROTM3S, six values). Fills IQAVBO (11 per
// body), TINBOD (9) and SISIK (6). IERR -1 with a report under "GESIBO" and
// a message (labels 7000, 7020, 7030, 7040).
void GESIBO(std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC, int NTLIN,
            int NELSTR, std::span<const std::int32_t> IASEDA, int NIDATS,
            std::span<const std::int32_t> FLOC, std::span<const std::int32_t> FID,
            std::span<const float> FREAL, std::span<std::int32_t> IQAVBO,
            std::span<double> TINBOD, int NSBODY, int NWBODY,
            std::span<const std::int32_t> BODIES, std::span<float> SISIK, int unit, int& IERR);

// The coupled run's data as QAVGEN reads them: INTINP and REAINP of the
// coupled program, its body records (INTINP(27) words each) and floater
// force-model records (7 words each).
struct CoupledRun {
  std::span<const std::int32_t> INTINP;
  std::span<const float> REAINP;
  std::span<const std::int32_t> BODIES;
  std::span<const std::int32_t> FLOATERS;
};

// QAVCHK (label 1100), then GESIBO (label 1200) with the counts of KEYPAR
// (15 NTLIN, 69 NELSTR, 71 NSBODY) and 27 words per segment record. IERR -1
// after a report under "QAVGEN" when either fails.
void QAVGEN(int IRUNFL, std::span<const std::int32_t> FID, std::span<const std::int32_t> FLOC,
            std::span<const float> FREAL, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> LINFEM, std::span<const float> RKEY,
            const CoupledRun& run, std::span<std::int32_t> IQAVBO, std::span<double> TINBOD,
            std::span<float> SISIK, int unit, int& IERR);

}  // namespace tendra
