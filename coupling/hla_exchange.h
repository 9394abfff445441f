// The per-step exchange with an HLA federation: the import of the imported
// bodies' motions and the segment-length variation rates (HLAGET) and the
// export of the step's state (HLAPUT), both after a check of the simulation
// manager's stop request. The resignation at the end of the run is
// RESIGN_FEDERATE of coupling/hla_wrappers.h.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Imports the federation's data at the first step ISTEP of an exchange
// interval of NHLA steps: the stop request, then for each imported body its
// motion relative to the reference record (REFPOS, 18 doubles per body,
// vessel IVES is body NSBODY + IVES) as a new sample of the six motion
// series X..RZ (NT + 8 slots per vessel) with the interpolation
// coefficients in COEFF (NT + 8 slots by 15 channels by vessel), at slot
// ISTEP / NHLA + IOFF; then the rates of the HLA-controlled segment-length
// variations into RSEGV (4 doubles per record; ISEGV 6 integers per record).
// In file mode the motions come from unit 57. The slots up to ISTEP / NHLA
// + IOFF + 6 must lie in each vessel's column. IERR 0; -99 a stop request;
// -1 a failure; each reported under "HLAGET".
void HLAGET(std::span<const double> REFPOS, int NSBODY, int unused, int NT, double T, int ISTEP,
            int NHLA, int IOFF, double DT, std::span<float> X, std::span<float> Y,
            std::span<float> Z, std::span<float> RX, std::span<float> RY, std::span<float> RZ,
            std::span<float> COEFF, std::span<std::int32_t> ISEGV, std::span<double> RSEGV,
            int unit, int& IERR);

// Exports the state at time T: with the slender-system export the node
// coordinates, element end results, orientations and node results; the
// forces of the exported forces and the motions of the exported bodies; in
// the static module (MODULE 0) the step counter of HLA_STATE; then the time
// advance to T. The numbered arrays are taken from the work array. IERR 0;
// -99 a stop request; -1 a failure; each reported under "HLAPUT".
void HLAPUT(std::span<std::int32_t> IWA, double T, int MODULE, int unit, int& IERR);

}  // namespace tendra
