// Readers of the cross-section components CRS1 (group 101 "NEW COMPCRS1")
// and CRS3 (group 108 "NEW COMPCRS3"): mass and volumes, axial, bending and
// torsion stiffness, hydrodynamic coefficients and capacity, stored in the
// component array block from I0 (integer) and R0 = I0 + 10 (real).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// I0, R0: the first integer and real array numbers of the component.
// ICMPTY: in the number the dispatcher proposes, out the number read from the
// component card. MAXCMP: the most components (200). IERR: 0; -1 after a
// rejected value or an undecodable card (the reader has skipped to the next
// identifier card, which is current); -10 when an array could not be defined.
// Failures are reported as "CMPD01" or "CMPD08", except a rejected capacity
// value, which the dispatcher reports.
void CMPD01(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD08(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);

// Test hook: the items that carry over from one group to the next back to
// their values at the start of a run.
void cross_section_groups_reset();

}  // namespace tendra
