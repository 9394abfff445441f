// Lookups that the system generation and the static analysis ask all over:
// the first and last segment of a line, the elements and connector elements
// that bound a segment, and the global element range of a line examined for
// contact. Lines, segments and elements count from 1; the tables are the
// system arrays LINFEM (2 words per line: first and last global element),
// IASNC (per element its global segment, or minus the node component of a
// connector element), IASEDA (NWSEG words per segment) and INOCOM (3 words
// per node component, word 1 its type).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// FIRST and LAST of line ILIN: with (a, b) the line's two words of LINE,
// FIRST = VALUES(a), or VALUES(a + 1) when that is not positive; LAST =
// VALUES(b), or VALUES(b - 1) when not positive. IERR -1 (reported, label
// 7000) for ILIN outside 1..NLINES.
void LINSEG(std::span<const std::int32_t> LINE, std::span<const std::int32_t> VALUES, int NLINES,
            int ILIN, int& FIRST, int& LAST, int unit, int& IERR);

// First and last element of segment ISEG and the connector elements next to
// them: ICB = first - 1 when IASEDA word 11 names a component of type 4 or
// 5 (ball or flex joint), else 0; ICA = last + 1 likewise for word 12. IERR
// -1 (reported, label 7000) for ISEG outside 1..NSEG.
void SEGEL(std::span<const std::int32_t> IASEDA, int NWSEG, std::span<const std::int32_t> INOCOM,
           int ISEG, int NSEG, int& IFIRST, int& ILAST, int& ICB, int& ICA, int unit, int& IERR);

// Global element range IELF..IELL of line LINE from its first segment and
// element within it (both at least 1) up to LASTSEG, LASTEL, which are
// corrected in place: 0 or too large means the line's last segment (last
// element of that segment), a too large value with a warning on `unit`.
// IERR -1 for a line outside 1..NLINES, -2 for a first segment or element
// outside the line, -3 when the range is empty; each after its message and
// a report at label 7000 or 7020.
void LSTOEL(int LINE, int FIRSTSEG, int FIRSTEL, int& LASTSEG, int& LASTEL,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> IASEDA, int NLINES, int NWSEG, int& IELF, int& IELL,
            int unit, int& IERR);

}  // namespace tendra
