// The envelope statistics of the coupled-host result processing: ENVSTAT
// keeps the running statistics of the run (envelope_accumulators.h), adds
// one step a call, and exchanges them with three unformatted sequential
// files in the working directory: env_static.dat (the model and its static
// state, written on the first call), env_process.dat (the step count and
// every moment record) and env_maxima.dat (the peak records of the listed
// nodes and elements), both written on calls of phase 1 or more and read
// back by the first call of a continued run.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// One step of the statistics. Sizes, lists, modes and kinds are those of
// the first call for the whole run. COOST/COORD static and current node
// coordinates (3 a node), RESST/RES static and current element results
// (NCOMP an element), L and P the element-node list and pointers; RAMP and
// LEVEL the ramp length and level mode of the peaks; MOMG, SHEARG, CURVG the
// group flags; ICONT 1 reads an earlier run's statistics back on the first
// call; IPHASE 0 adds the step only, 1 also writes the two statistics
// files, 2 or more then releases the state; DT the time step; IUNIT the
// unit of the three files. IERR 0, or -1 after a report on UNIT (files of
// an earlier run that cannot be opened or read, or that belong to another
// model); the step is then not added.
void ENVSTAT(std::span<const double> COOST, std::span<const double> COORD,
             std::span<const double> RESST, std::span<const double> RES, int NNOD, int NEL,
             int NCOMP, int ITDMET, std::span<const std::int32_t> L,
             std::span<const std::int32_t> P, int RAMP, int LEVEL, int MOMG, int SHEARG, int CURVG,
             int NSTNOD, std::span<const std::int32_t> NODLST, int NSTEL,
             std::span<const std::int32_t> ELLST, int ICONT, int IPHASE,
             std::span<const std::int32_t> KIND, float DT, int IUNIT, int unit, int& IERR);

// Writes the two statistics files of the steps added so far and releases
// the state, without adding a step; nothing when no state is set up. For a
// run whose statistics window closed before its last step.
void envstat_finish(float DT, int IUNIT);

// Forgets the statistics state; for tests.
void envstat_reset();

}  // namespace tendra
