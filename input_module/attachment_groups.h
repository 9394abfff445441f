// Riser-system groups that attach data to the lines of a system: group 19
// "ELASCONTSURF" (elastic contact surfaces, S+10 to S+12), group 20
// "FLOAFORCMODE" (floater force models, S+15, S+16, S+27) and group 21
// "STREJOINDATA" (a stress joint: a line type of conical steel segments,
// one segment and one generated CRS0 component per finite element).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Most conical segments of one stress joint.
inline constexpr int kMaxConicalSegments = 10;

// Group 19. NSURF, NPOINT, NLINE: words 4 to 6 of the AR control array; S:
// the system block. The contact-point and checked-line records are defined
// at their exact sizes (S+11 six words, S+12 five words per record).
// IERR: -1 input error, -10 an array cannot be defined.
void RISD09(std::int32_t& NSURF, std::int32_t& NPOINT, std::int32_t& NLINE, int S,
            std::span<std::int32_t> IWA, int unit, int& IERR);

// Group 20. NFLOAT: word 9 of the AR control array; S, S22: the system
// block. Rotations are given in degrees and stored in radians. IERR: -1
// undecodable or negative count, -2 rejected values, -10 definition failure.
void RISD10(std::int32_t& NFLOAT, int S, int S22, std::span<std::int32_t> IWA, int unit, int& IERR);

// Group 21. NLTYP: word 1 of the input control array (raised when the line
// type is filed); IDIM: the input dimension record (element 2, the last
// generated component number, in and out; element 1 the highest line type,
// element 4 the highest component type number); NEXT: the next-free-array
// counter; A606, A607: line-type tables; NCOMP: word 4 of the input control
// array; A608, A609: component tables; UNITS: the unit names in force (an
// omitted EMOD or RHO is refused unless the force unit is KN, respectively
// the mass unit T, the units of their defaults). IERR: -1 input error, -10
// too many components or a definition failure (the run stops).
void RISD11(std::int32_t& NLTYP, std::span<std::int32_t> IDIM, int& NEXT,
            std::span<std::int32_t> A606, std::span<std::int32_t> A607, std::int32_t& NCOMP,
            std::span<std::int32_t> A608, std::span<std::int32_t> A609,
            std::span<const std::string> UNITS, std::span<std::int32_t> IWA, int unit, int& IERR);

// The CRS0 component of a tube: outer diameter D, wall thickness T,
// modulus E, density RHO, normal drag and added mass coefficients; arrays
// I0, I0+1 and R0 to R0+6. IERR: -10 definition failure (label 7020), -1
// negative coefficient or no hydrodynamic diameter (label 7000; the cards
// are skipped to the next identifier).
void MKCRS0(float D, float T, float E, float RHO, float CDN, float CMN, int I0, int R0,
            std::span<std::int32_t> IWA, int unit, int& IERR);

// Test hook: the remembered items back to 0.
void attachment_groups_reset();

}  // namespace tendra
