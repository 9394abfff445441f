// The frame of the PELTOS input: the data-group table, the loop that reads
// identifier cards up to END and hands each group to its reader, and the
// check after END (mandatory groups, property checks, per-group errors,
// defaults of the optional groups not given).
#pragma once

#include <array>
#include <string_view>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// Fills the keyword and status of every entry, blanks the riser and
// environment identifiers of the control information and clears every
// given flag; all other fields keep what they hold.
void INIGRT(VIV_GROUP_TABLE& table);

// Reads the input file (connected to the card reader's input unit) into the
// table. NWIWA: the work-array size of group 2 after defaults. input_name:
// the input file's name, messages show its first 20 characters. IERR: 0, -1
// end of file before END or a blank identifier, -2 an error in the control
// information (reading stops there), -3 CHKINP refused the input.
void RINPUT(VIV_GROUP_TABLE& table, int& NWIWA, std::string_view input_name, int lpri, int& IERR);

// The check after END: missing mandatory groups, then CHKPRP, then the
// groups read with errors (status), then the defaults of the optional
// groups not given. IERR: 0, or negative after the first kind of failure.
void CHKINP(VIV_GROUP_TABLE& table, const std::array<int, kVivGroups>& status, int lpri, int& IERR);

// Position (from 1) of the first non-blank character of text, 0 for an
// empty or all-blank text.
int FSTNBL(std::string_view text);

}  // namespace tendra
