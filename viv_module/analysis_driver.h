// The analysis driver of the VIV module: runs the module's steps over the
// work array and the input record, writing the cumulative CPU seconds of
// each of its six phases into the CPU-time slots 1 to 6.
#pragma once

#include <cstdint>
#include <span>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// IWA holds NWIWA words (its integer, single and double views are those of
// database/work_array.h). IERR 0 after a complete run, negative after a
// failure the driver has reported.
void VIVADM(std::span<std::int32_t> IWA, const VIV_GROUP_TABLE& table, int NWIWA,
            std::span<float, 10> slots, int lpri, int& IERR);

}  // namespace tendra
