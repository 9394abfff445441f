// The single entry through which the force summations evaluate a coupling
// element between bodies for one of its end bodies.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Evaluates element ICPL for body IBODY by its type (KCPL word 5: 1 fixed
// force-elongation line, 2 simple wire, 3 branching-wire segment, 4 user
// library force, 5 fender, 6 bumper, 7 lift line), returns the element's
// result in CPLFOR and adds its body-axes force and moment (CPLFOR words
// 5-10) to component 18 of IBODY in FCOMP. The element physics runs at the
// visit of the lower-numbered end body; the other end's visit returns the
// stored force. IWA, RWA, DWA and IPDMS (the work-array views and array
// start table), ITER and the user-routine parameter-range table RANGES are
// handed to the types that use them. VELB are the velocities of the
// summation, VELLOC the bodies' own; IDIM is the body-system dimension array; GRAVRHO holds gravity
// and water density; PERIOD is 0 in the static path. With IPRINT >= 1 IDENT1 receives the element's
// identifier and IDENT2 the name of the other end or the branch point (8 characters each). IERR =
// -1 (FCOMP unchanged) on a type outside 1 to 7 (label 950) or a failed element routine (label 0).
void FOCPL(std::span<std::int32_t> IWA, std::span<float> RWA, std::span<double> DWA,
           std::span<const std::int32_t> IPDMS, int ITER, int IBODY, int ICPL,
           std::span<const float> STATE, std::span<const float> VELB, std::span<const float> ACC,
           std::span<std::int32_t> KCPL, std::span<float> RCPL, std::span<const float> VELLOC,
           std::span<std::int32_t> KJNT, std::span<float> RJNT, std::span<const std::int32_t> IDIM,
           std::span<const std::int32_t> KPNT, std::span<float> RPNT, int NIRBDY,
           std::span<const std::int32_t> IRBDY, std::span<const float> GAMMA, float TIME,
           std::span<float> CPLWRK, std::span<float> CPLFOR, int NFCOMP, int NBDY,
           std::span<float> FCOMP, std::string& IDENT1, std::string& IDENT2, int IPRINT,
           std::span<const float> GRAVRHO, float PERIOD, int MODULE, int EXP1, int EXP2,
           std::span<const std::int32_t> RANGES, int LUNIT, int& IERR);

}  // namespace tendra
