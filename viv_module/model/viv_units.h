// The units of the VIV module: the time, length, mass and force names that
// the static module's system file carries, the stress unit derived from the
// force and length units and the fatigue group's stress unit factor RFACT,
// and the unit of the fatigue life.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// Sets names 1 to 5 (time, length, mass, force, stress) from array 15
// (`keypar`, words 22 to 29) and, with the fatigue group, name 6 (fatigue
// life); prints the given and derived units. Names are blank-padded to
// `length` (20) characters; a stress unit written with its factor may be
// longer. IERR = 0.
void GETUNI(std::span<const std::int32_t> keypar, const VIV_GROUP_TABLE& table,
            std::span<std::string, 6> names, int length, int lpri, int& IERR);

// The text of a list-directed write of one single-precision value, its
// leading separator blank included (gfortran's form, 17 characters).
std::string list_directed_real(float value);

}  // namespace tendra
