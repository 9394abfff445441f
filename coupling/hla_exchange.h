// The per-step exchange of the dynamic module with an HLA federation: the
// import of body motions and forces, the export of a step's results and the
// resignation at the end of the run. This build carries no HLA library, and
// no run is set up for a federation (INIHLA refuses), so the entries refuse
// by name (IERR -1, reported) should a run reach them all the same.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Imports the body motions and forces of the federation for time T over the
// work array IWA. IERR not 0 (also after a stop request) ends the run.
void HLAGET(std::span<std::int32_t> IWA, double T, int unit, int& IERR);

// Exports the results of the step at time T. IERR not 0 ends the run.
void HLAPUT(std::span<std::int32_t> IWA, double T, int unit, int& IERR);

// Leaves the federation; IERR (out) not 0 when that fails. The caller prints
// its own line about a failure, so nothing is printed here.
void RESIGN_FEDERATE(int& IERR);

}  // namespace tendra
