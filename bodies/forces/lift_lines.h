// Lift lines (coupling type 7): a straight elastic wire from a suspension
// point to a lifted body, stretched by its tension, weight and inertia,
// loaded by gravity, buoyancy and, in a zone below the surface, by drag from
// the current and the line's own motion. The distributed loads go to the two
// ends. Single precision; global axes; the still water level is z = 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Element routine of a lift line visited for body IBODY (arguments as the
// coupling dispatcher FOCPL hands them for type 7). VELB are the velocities
// of the summation (argument 9 of FOCPL), VELLOC the bodies' own. Evaluates
// the line at the visit of the lower-numbered end body and stores both end
// results in reals 9-16 of RREC; the other visit returns the stored result.
// Writes CPLFOR, the record's state words and the damping memory. IERR = -1
// on a wrong type (label 100), equal end bodies (110), ends at nearly one
// height (300), a failed LIFTL (500) or a failed export.
void FOCPL7(int IBODY, int IPRINT, std::string& IDENT2, int ICPL, std::span<const float> GRAVRHO,
            float TZ, std::span<const float> STATE, std::span<std::int32_t> KREC,
            std::span<float> RREC, int ICUSTA, int LPT, std::span<const std::int32_t> KPNT,
            std::span<const float> RPNT, int NIRBDY, std::span<const std::int32_t> IRBDY,
            std::span<const float> VELB, std::span<const float> ACC, std::span<const float> GAMMA,
            std::span<const float> VELLOC, float TIME, std::span<float> CPLFOR, int EXP1, int EXP2,
            int MODULE, int LUNIT, int& IERR);

// The two end forces of a lift line: ends A and B each with position P,
// velocity V, second velocity W and acceleration (global axes), the element's
// strip count N, its damping-memory flag IDAMP (record word 22, set to 1) and
// real record RREC (reals 27-29 rewritten), the effective unstretched length
// L0 and the wave period TZ (0: no drag zone). RESA, RESB: magnitude and the
// three global components of the force on each end. A failing current model
// gives IERR = -1 (label 1010).
void LIFTL(std::span<const float> PA, std::span<const float> VA, std::span<const float> WA,
           std::span<const float> AA, std::span<const float> PB, std::span<const float> VB,
           std::span<const float> WB, std::span<const float> AB, int ICUSTA, int N, int& IDAMP,
           std::span<float> RREC, float TIME, float GRAV, float RHOW, float TZ, float L0,
           std::span<float> RESA, std::span<float> RESB, int LUNIT, int& IERR);

// The horizontal vector at height Z between A (at height ZA) and B (at ZB):
// direction interpolated linearly, magnitude VM interpolated between |A| and
// |B|. When the interpolated direction vanishes, the nearer end's direction
// scaled to VM (zero when that end's vector is zero).
void LLVINT(float ZA, std::span<const float> A, float ZB, std::span<const float> B, float Z,
            std::span<float> V, float& VM);

}  // namespace tendra
