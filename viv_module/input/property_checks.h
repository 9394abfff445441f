// The section property checks after END: every segment's property numbers
// resolved against the property groups, the in-line rules and the
// excitation zone against the f_hat range of the lift data; and the
// excitation range of a segment.
#pragma once

#include <string_view>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// Prints the cross-section property summary of all segments. IERR 0 when
// every segment passes, -1 after the first failure (reported there).
void CHKPRP(const VIV_GROUP_TABLE& table, int lpri, int& IERR);

// Lower ("MIN") or upper ("MAX") end of segment iseg's f_hat range for
// excitation: cross flow the segment's excitation-zone property (the last
// one with its number) or 0.125 to 0.2, in-line always 0.2 to 0.9. Only the
// first three characters of the selector count; another selector, another
// response type or a property number that no property has leaves limit
// unchanged. IERR is set to 0.
void EXZLIM(float& limit, const VIV_GROUP_TABLE& table, int iseg, std::string_view selector,
            int& IERR);

}  // namespace tendra
