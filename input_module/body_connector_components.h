// Readers of the component groups that are not cross sections and not
// seafloor or contact data: BODY (group 103, a rigid body at a node), CONB
// (104, a connector body with fixed or free rotations), FLEX (105, a flex
// joint with constant or tabulated rotational stiffness), FLUI (106,
// internal fluid flow) and EXT1 (107, external wrapping such as buoyancy
// elements). Each stores its data in the component array block from I0
// (integer) and R0 = I0 + 10 (real).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// I0, R0: the first integer and real array numbers of the component.
// ICMPTY: in the number the dispatcher proposes, out the number read.
// MAXCMP: the most components (200). IERR: 0; -1 after a rejected value or
// an undecodable card (the next identifier card is then current, except
// after the FLEX boundary-condition refusals at labels 7030 to 7060, which
// read one card on); -10 when an array could not be defined. Angles and
// rotational stiffness and damping given per degree are stored per radian.
void CMPD03(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD04(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD05(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD06(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);
void CMPD07(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR);

// Test hook: the items that carry over from one group to the next back to
// their values at the start of a run.
void body_connector_components_reset();

}  // namespace tendra
