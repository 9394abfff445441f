// Checks that the rebuilt model suits the VIV method: consistent load
// formulation, no coupled riser system, continuous lines in an arbitrary
// system, a riser in a vertical or global coordinate plane, one current
// direction along a main horizontal axis and no cable elements; prints the
// riser orientation and the key data of the model. Each routine sets
// IERR = -1 after its refusal and report, else leaves IERR as it came.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// LCONS (label 7010), then CHKGEO, CHKCUR and INPPRI in turn; the first
// refusal ends the checks (label 7000). `nodes` is the main riser line's
// node list, VIVCTL(1) its node count.
void CHKMOD(std::span<std::int32_t> IWA, std::span<const std::int32_t> nodes,
            std::span<const std::int32_t, 20> VIVCTL, const VIV_GROUP_TABLE& table, int lpri,
            int& IERR);

// Coupled system (7010), discontinuous arbitrary system (7020) and the
// riser orientation from the line's first and last node (7030). COODEF
// holds x, y, z per node; LINARS two supernodes per line.
void CHKGEO(std::span<const std::int32_t> nodes, std::span<const std::int32_t, 20> VIVCTL,
            std::span<const std::int32_t> keypar, std::span<const double> COODEF,
            std::span<const std::int32_t> LINARS, int lpri, int& IERR);

// Every current level along a main horizontal axis (7010) and all in one
// direction (7020); CURDIR in radians.
void CHKCUR(std::span<const float> CURLEV, std::span<const float> CURDIR,
            std::span<const std::int32_t> keypar, int lpri, int& IERR);

// Prints the key data of the model and refuses cable elements (7000).
void INPPRI(std::span<const std::int32_t> keypar, std::span<const std::int32_t> MPAR,
            std::span<const std::int32_t> IASEDA, std::span<const float> RASEDA, int lpri,
            int& IERR);

}  // namespace tendra
