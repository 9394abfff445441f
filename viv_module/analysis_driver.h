// The analysis driver of the VIV module: reads the static module's system
// file, rebuilds and checks the model, runs the eigen analysis, the key
// parameters and the response-frequency iteration, the excitation,
// response, force, fatigue and drag steps (viv_steps() of
// viv_module/viv_analysis.h) and writes the VIV result file; it writes the
// cumulative CPU seconds of each of its six phases into the CPU-time slots
// 1 to 6 and closes the key-results file on every path after opening it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// IWA holds NWIWA words (its integer, single and double views are those of
// database/work_array.h). IERR 0 after a complete run or an early normal
// end (nothing to excite), -1 after a failure the driver has reported.
void VIVADM(std::span<std::int32_t> IWA, const VIV_GROUP_TABLE& table, int NWIWA,
            std::span<float, 10> slots, int lpri, int& IERR);

// The key-results file's name for a print file of that name: the name
// without its last four characters followed by ".kvx", or "_xxxmod.kvx"
// for a name of ten characters or less (blanks around it not counted).
std::string viv_key_results_name(std::string_view print_name);

}  // namespace tendra
