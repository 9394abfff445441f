// Storage of responses for visualisation on the random-access file of named
// arrays (unit INSPAR(40)): SCSINI books the structure, result and control
// arrays before the time loop and stores the structure at the start; SCSTOR
// stores the coordinates and element results of a storage step. The named
// arrays: TCOORD, UCOORD (coordinates at the start and of the latest stored
// step), TELRES, UELRES (element results likewise), SCSPAR (4 reals: steps
// between stores, steps stored so far, time between stores, first storage
// time) and UBODY (18 values per body).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The visualisation storage of the run.
struct VisualStorage {
  // Option of group STORVISURESP (0 without the group; 2 storage on the
  // named-array file), steps between stores, the window.
  int IOPT = 0, NVSTEP = 1;
  double TSTART = 0.0, TEND = 0.0;
};

// Before the time loop, over the work array IWA (KEYPAR 15, MPAR 16, COODEF
// 40, ELRES 41, FOUCOM 125, IPIRR 116, IPDYN 132 and the input arrays 101 to
// 104): for irregular waves the Fourier components of the sea state from the
// irregular-sea file (MPFIRR) into FOUCOM (none without waves and motions,
// when INIIRR left IPIRR undefined); the window and interval of the
// group (an interval 0 becomes the time step, DT for regular and DTIRR for
// irregular waves); the named arrays booked and SCSPAR filled; with option 2
// and ISTFLG 1 or 2 the start state stored as the structure class and the
// control class written. IERR 0, or negative after a report "SCSINI" (label
// 2000).
void SCSINI(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPFIRR, double DT,
            double DTIRR, int ISTFLG, VisualStorage& V, int unit, int& IERR);

// A storage step: COORD (138) into UCOORD and DELRES (157) into UELRES, the
// count in SCSPAR raised, and the result and control classes written under
// that count. The driver calls it with option 2, inside the window, at
// multiples of the interval. IERR 0, or negative after a report "SCSTOR"
// (label 2000).
void SCSTOR(std::span<std::int32_t> IWA, int IOPT, int unit, int& IERR);

}  // namespace tendra
