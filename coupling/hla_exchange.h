// The per-step exchange of the dynamic module with an HLA federation: the
// import of body motions and forces and the export of a step's results (the
// resignation at the end of the run is RESIGN_FEDERATE of
// coupling/hla_wrappers.h). This build carries no HLA co-simulation library,
// and no run is set up for a federation (INIHLA refuses), so the entries
// refuse by name (IERR -1, reported) should a run reach them all the same.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Imports the body motions and forces of the federation for time T over the
// work array IWA. IERR not 0 (also after a stop request) ends the run.
void HLAGET(std::span<std::int32_t> IWA, double T, int unit, int& IERR);

// Exports the results of the step at time T. IERR not 0 ends the run.
void HLAPUT(std::span<std::int32_t> IWA, double T, int unit, int& IERR);

}  // namespace tendra
