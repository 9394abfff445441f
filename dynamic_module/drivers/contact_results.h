// Contact results of the nonlinear time-domain analysis: the step buffers
// of the dynamic result file (arrays 193 and 194), the two files for the
// outside cross-section program ("_condyn.asc" with the extremes of the run,
// "_contts.asc" with the contact forces of every step) and the per-step
// extremes that feed them.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Opens "<prefix>_condyn.asc" and "<prefix>_contts.asc" beside the print file
// of `unit` (prefix: its name before the last "_") as formatted files on the
// units of INSPAR(62) and INSPAR(63), and names them on `unit`: new files,
// or in a restart (RESTART true) the basis run's, read to their end so that
// the new records follow the old. IERR 0, or -1 after "ERROR OPENING FILE
// UNIT" on `unit`.
void open_contact_result_files(int unit, bool restart, int& IERR);

// The contact results of the state the formation last saw, from the roller
// resultants (array 306) and the contact result records (313, words 7 to 9
// the load on the line in global axes): array 193 takes the six values of
// each of the KEYPAR(63) rollers, array 194 for each of the KEYPAR(61)
// contact points the global force on the line there (summed over the
// roller, tensioner and tubular elements whose contact node is the point's
// node) and its magnitude. NITEM and NPOINT receive the counts written.
// Returns 0, or the number of an array that is missing or too short.
int gather_contact_results(std::span<std::int32_t> IWA, int& NITEM, int& NPOINT);

// STPEXT for the step at time T with the statistics-window switch W: the
// element extremes of array 229, the contact points' resultant extremes in
// SUPERB (array 198) from the forces of array 194, and the step's line of
// the contact-force series, in global axes. Returns 0, or the number of a
// missing array.
int contact_step_extremes(std::span<std::int32_t> IWA, double T, int W);

// PRIEXT on the extremes file at the end of the run, T0 the time origin.
// IERR 0, or PRIEXT's status; a missing array gives -1 and a line on unit.
void print_contact_extremes(std::span<std::int32_t> IWA, double T0, int unit, int& IERR);

}  // namespace tendra
