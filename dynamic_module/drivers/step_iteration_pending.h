// Routines that the equilibrium iteration of a time step calls and that are
// not built yet: the flow loads of slug flow and imported flow data
// (SLGEFF), the tensioner feed (TENUPD) and the result processing for a
// coupled-analysis host (ONRESP). Each fails by name (IERR -1, the line
// "<name> not available yet" and the error-stack report) when the run needs
// it, so that no skipped work passes for done.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Flow loads of the flow-load option IFLOW (1 or -1 slug flow, 2 imported
// flow data) into the load vector. Always a refusal while not built.
void SLGEFF(int IFLOW, std::span<std::int32_t> IWA, std::span<double> RTONOD, int unit,
            int& IERR);

// Tensioner feed operation MODE (2 arc placement, 3 feed added to the
// prescribed motions, 4 feed taken off again). Always a refusal while not
// built.
void TENUPD(int MODE, std::span<std::int32_t> IWA, int unit, int& IERR);

// Result processing of a time step for a coupled-analysis host. It runs only
// when the dynamic input file (the unit of installation entry 1) holds the
// host's result-processing group ("START VELKOR RESULT PROCESSING" or
// "VELKOR STANDARD RESULT PROCESSING"); without it the call does nothing
// and leaves IERR as passed, with it the call is refused.
void ONRESP(std::span<std::int32_t> IWA, std::span<const std::int32_t> IADR, float DT, float TIME,
            int unit, int& IERR);

// Forgets what ONRESP found in the input file, for a new run (tests).
void reset_host_result_processing();

}  // namespace tendra
