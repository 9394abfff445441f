// Matrix blocks of the key-results file with the fatigue results along the
// line: force and moment amplitudes, stress amplitudes and their standard
// deviation, the damage at every cross-section point and the largest
// damage at every node.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "viv_module/input/viv_group_table.h"
#include "viv_module/viv_key_results.h"

namespace tendra {

// Rows 2i - 1 and 2i are the ends of the element at position i, against
// the element-end arc lengths ARC; frequency families come in blocks of at
// most 20 columns. AMP is the amplitude array of the element forces,
// SIGCMP the stress components of CELSTR (two ends of VIVCTL(13) values),
// DAMAGE the damage per year of point p at end j of position i,
// p + NPCS (j - 1 + 2 (i - 1)). The force and moment families need the
// response group's IPRINT above 1, the all-points block IOPPR above 0.
// IERR = -1 after a failing block write, -2 (label 7200) when the work
// arrays cannot be allocated; both reported under PLTFAT.
void PLTFAT(std::span<const double> AMP, std::span<const double> OMEGA,
            std::span<const std::int32_t> IDX, std::span<const std::int32_t> elements,
            std::span<const float> ARC, KVXCTL& kvx, std::span<const double> SIGCMP,
            std::span<const std::int32_t> VIVCTL, int unused, const VIV_GROUP_TABLE& table,
            std::span<const double> DAMAGE, int NPCS, int IOPPR,
            const std::array<std::string, 6>& units, int LPRI, int& IERR);

}  // namespace tendra
