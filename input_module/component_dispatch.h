// Dispatcher of the component data groups 101 to 150 (CMPDES): each group
// takes the next component array block of 24 numbers (integer arrays from
// I0, real arrays from R0 = I0 + 10) and is filed under the component type
// number its reader returns.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// IDIM: input dimension record (element 4 the most components); A601: input
// control array, word 4 counts the components filed; A608, A609: I0 and R0
// per component type number; NEXT: the next-free-array counter, advanced by
// 24 for every group read. IERR: 0; -10 from a reader stops the run; -1 or
// the reader's status for a refused or failed component, which is not filed.
void CMPDES(int group, std::span<const std::int32_t> IDIM, std::span<std::int32_t> A601,
            std::span<std::int32_t> A608, std::span<std::int32_t> A609, int& NEXT,
            std::span<std::int32_t> IWA, int unit, int& IERR);

}  // namespace tendra
