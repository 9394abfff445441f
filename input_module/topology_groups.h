// Reader of group 16 "ARBISYSTAR": the arbitrary riser system AR, with its
// supernodes, lines, boundary conditions, support vessels, seafloor, springs,
// kill and choke lines and rigid connections, stored in the system array
// block S..S+31 (S+22 on real). Entered with the identifier card current,
// returns with the card after the group current.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// NSNOD, NLIN, NSPR, NAKC, NRICON, NVES: words 1, 2, 7, 8, 10 and 11 of the
// AR control array S+1 (out). IDIM: the input dimension record (element 1
// the highest line type number). MAXVES: the most support vessels (10).
// CHVREF: the support-vessel reference list, filled with the transfer
// function identifiers in increasing vessel number (6 characters each).
// Angles: ROT, DIR and HEADNG are stored in degrees as given; the seafloor
// gradient direction and slope in radians; rotational spring stiffness and
// damping per radian. IERR: 0; -1 for rejected input or an undecodable card
// (a rejected riser line number of a kill and choke line lowers it by one
// instead); -10 when an array could not be defined. Failures are reported
// as "RISD06".
void RISD06(std::int32_t& NSNOD, std::int32_t& NLIN, std::int32_t& NSPR, std::int32_t& NAKC,
            std::int32_t& NRICON, std::span<const std::int32_t> IDIM, std::int32_t& NVES,
            int MAXVES, std::span<std::string> CHVREF, int S, int S22, std::span<std::int32_t> IWA,
            int unit, int& IERR);

// Test hook: the items that carry over from one group to the next back to
// their values at the start of a run.
void topology_groups_reset();

}  // namespace tendra
