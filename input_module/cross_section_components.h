// Readers of the cross-section components: CRS1 (group 101) and CRS3 (108),
// mass and volumes, axial, bending and torsion stiffness, hydrodynamic
// coefficients and capacity; the two-axis sections CRS2 (102), CRS4 (109)
// and CRS5 (110, with offset points of the section for the added mass and
// damping near the free surface), the axisymmetric CRS6 (111, six
// hydrodynamic parameters) and CRS0 (114), a pipe given by its geometry and
// material, whose section properties the reader computes. All store in the
// component array block from I0 (integer) and R0 = I0 + 10 (real).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// I0, R0: the first integer and real array numbers of the component.
// ICMPTY: in the number the dispatcher proposes, out the number read.
// MAXCMP: the most components (200). IERR: 0; negative after a rejected
// value or an undecodable card, the next identifier card then current
// (CMPD14 leaves -2 for a second curve point not beyond the yield strain
// and -3 for a curve that does not soften, else -1); -10 when an array could
// not be defined, with the next card read. A rejected capacity value leaves
// -1 without a report of the reader's own: the dispatcher reports it.
void CMPD01(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD02(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD08(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD09(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD10(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD11(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD14(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);

// Test hooks: the items that carry over from one group to the next back to
// their values at the start of a run, for CRS1 and CRS3 and for the others.
void cross_section_groups_reset();
void cross_section_components_reset();

}  // namespace tendra
