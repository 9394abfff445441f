// Segment and cross-section parts of the system-data print: the detailed
// block of one segment and the segment tables with the nonlinear stiffness
// data. They only read, set IERR to 0 and report no errors.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Detailed block of one segment: ISEDA its IASEDA record (NIDATS words),
// RSEDA its RASEDA record, STF its NSTF stiffness words from STFDAT and
// CMPSG its ICMPSG record. Stiffness values the segment's own words do not
// hold print as "non-linear".
void SEGPRI(int NIDATS, int NRDATS, int NSTF, int NCMPSG, std::span<const std::int32_t> ISEDA,
            std::span<const float> RSEDA, std::span<const float> STF,
            std::span<const std::int32_t> CMPSG, int LUNPRI, int& IERR);

// Segment tables in line order: FEM data, components, mass, linear
// stiffness, drag and added mass, and the nonlinear stiffness tables.
void SEGTAB(int NTLIN, int NSEG, int NIDATS, int NRDATS, int NCMPSG,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> IASEDA, std::span<const float> RASEDA,
            std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> INOCOM,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> ICMPSG,
            std::span<const std::int32_t> ICMPNO, int LUNPRI, int& IERR);

// Nonlinear stiffness data once per cross-section identifier, from the first
// segment that has it.
void STFTAB(int NSEG, int NIDATS, int NCMPSG, std::span<const std::int32_t> IASEDA,
            std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const std::int32_t> ICMPSG, int LUNPRI, int& IERR);

// Segments j1..j2 of line L: those of its first and last element, the
// neighbouring element's when the line begins or ends with a connector
// element (IASNC <= 0).
void line_segments(std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
                   int L, int& j1, int& j2);

}  // namespace tendra
