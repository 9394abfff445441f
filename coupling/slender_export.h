// The export of the finite-element line system as one ZUV.SlenderSystem3
// object: which elements and segments are exported, where each element
// end's values sit in one flat result list, the element-end orientations,
// the results themselves and the contact forces at the nodes. The routines
// fill the export arrays of HLA_STATE (coupling/hla_state.h); the set-ups
// call all of them once, the per-step export ELERES, ELEORI and NODRES again
// at every export step.
//
// The numbered arrays come as spans of their whole storage: 26 and 27 the
// integer and real segment records (NIDATS, NRDATS words each), 31 the
// segment of each element (not positive outside the export), 51 the first
// and last element of each line, 17 the element nodes with 18 the position
// in 17 of each element's first node, 30 the element records (NREDAT doubles,
// word 1 the length, words 2 to 10 the direction cosines by columns), 39 the node records
// (NNODIS doubles, words 4 to 12 the rotation by columns), 41 the element
// force records (NRES doubles), 321 eight pressure words per element, 375 two
// integers per element into the precomputed stresses 377, 370 the element
// contact records (66 doubles), 388 seven integers per contact record, 313
// twelve doubles per contact element. The force factor to newtons
// (HLA_STATE FFACT) scales every exported force-type value.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Characters of one result name.
inline constexpr int kHlaResultNameLength = 15;

// Numbers the exported elements (the elements with a positive segment) into
// IELEXP and gives each element its line in IELLIN (0 when no line covers
// it); both lists are sized NELSTR. O counts the orientation indices of the
// segments of kind 2 whose line exports the longitudinal stress, E the
// exported elements.
void ELENUM(int NTLIN, int NSEG, int NELSTR, int NIDATS, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINFEM, int& O,
            int& E);

// The segment info map and result info of every segment (ISEGMP, ISEGRI,
// sized here) and its two diameters (2 x NSEG doubles) into DIAM. Needs
// ELENUM's lists.
void SEGINF(int NSEG, int NIDATS, int NRDATS, std::span<const std::int32_t> IASEDA,
            std::span<const float> RASEDA, std::span<double> DIAM);

// The element info map (IELMAP, 6 x E, sized here) and L, the length of the
// end-result list. Consecutive exported elements of one segment share the
// values of their common node; the end-2 position P of the last element with
// values is kept in HLA_STATE from one call to the next. Needs ELENUM's and
// SEGINF's maps. Also sets NORIEN, the number of orientation indices given.
void ELEMAP(int NELSTR, std::span<const std::int32_t> IPNOD, std::span<const std::int32_t> INOD,
            std::span<const std::int32_t> IASNC, int& L);

// The names ("Eff. Tension", "Max. Curvature", "Long. Stress" and, for k = 1,
// "Contact force"), each blank-padded to LN characters, and their type codes
// (1, 1, 2, 13); NAMES and TYPES sized by the caller for k + 3 entries.
void RESNAM(std::span<char> NAMES, std::span<std::int32_t> TYPES, int LN);

// Rows 2 and 3 of C = A B at each orientation index of the element info map
// into DELORI: A the element's direction cosines, B the rotation of the end's
// node. An end-1 index equal to the last one written is not written again.
void ELEORI(int NNOD, int NELSTR, int NNODIS, int NREDAT, std::span<const double> RNOD,
            std::span<const double> RELE);

// The element end results into DELRES: F times the effective axial force,
// the larger curvature resultant, and F times the longitudinal stress at the
// segment's stress points round the outer wall (computed with PIPER, or taken
// from the precomputed stresses). IERR -2 after a failed stress computation,
// reported; the values written before stay.
void ELERES(int NELSTR, int NIDATS, int NRDATS, int NSEG, int NRES,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const double> FORCES, std::span<const float> RASEDA,
            std::span<const std::int32_t> ISTRES, std::span<const double> STRESS,
            std::span<const float> PRESS, int unit, int& IERR);

// The node results into DNODRE (cleared first): F times the element contact
// forces at both ends of the exported elements when IBTANG is 1 or -1, then
// F times the forces of the NCONT contact records on the third node of their
// contact element when the element they touch is exported.
void NODRES(int NELSTR, int NELART, int IBTANG, int NCONT, std::span<const std::int32_t> INOD,
            std::span<const std::int32_t> IPNOD, std::span<const double> CONTAC,
            std::span<const std::int32_t> ICONT, std::span<const double> CONELM);

}  // namespace tendra
