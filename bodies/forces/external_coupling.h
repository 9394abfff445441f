// The coupling element of type 4 ("External"): a force between two bodies
// that the routine cpexfo_ of a user library computes. FOCPL calls it at
// the visits of both end bodies; the element is evaluated at the visit of
// the lower-numbered one, which keeps both ends' forces in the element's
// reals, and the other visit returns the stored force.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/one_based.h"

namespace tendra {

// Element ICPL (integer record KREC, real record RREC) at the visit of body
// IBODY at TIME. STATE (12 per body), VELLOC (6 per body, the velocities of
// the coupling call), ACC (6 per body, body axes), GAMMA (9 per body) and
// VELLOC2 (the second set of velocities) hold all bodies; LPT is the length
// of a point record in POINTS, PREALS the point reals. GRAVRHO holds the
// acceleration of gravity and the water density, PERIOD is handed to the
// routine as it comes, WORK the element's 11 reals of the coupling work
// array. RANGES is the user-routine parameter-range table (KREC word 25 is
// the element's entry). KCTRL is the body-system dimension array (words 26
// NBDY and 83, the number of external forces, place the element's library
// slot after them). With IPRINT above 0 IDENT2 gets the identifier of the
// end that is not IBODY. CPLFOR: the scalar result, the force on IBODY in
// global and in body axes and its moment about the body origin. IERR -1 at
// labels 100 (type not 4), 110 (both ends on one body), 300 (ends less than
// a tenth of the length apart in height), 500 (library or routine missing,
// or the routine's IERR negative) and 4000 (export); on success IERR is
// left as it was.
void FOCPL4(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, std::span<const std::int32_t> KCTRL,
            std::span<const std::int32_t> RANGES, int IBODY, int IPRINT, std::string& IDENT2,
            int ICPL, std::span<const float> GRAVRHO, float PERIOD, std::span<const float> STATE,
            std::span<std::int32_t> KREC, std::span<float> RREC, int LPT,
            std::span<const std::int32_t> POINTS, std::span<const float> PREALS, int NIRBDY,
            std::span<const std::int32_t> IRBDY, std::span<const float> VELLOC,
            std::span<const float> ACC, std::span<const float> GAMMA,
            std::span<const float> VELLOC2, float TIME, std::span<float> WORK,
            std::span<float> CPLFOR, int EXP1, int EXP2, int MODULE, int LUNIT, int& IERR);

}  // namespace tendra
