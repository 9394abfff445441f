// Time series of the vessel motions for the coupled-analysis host: one
// record a step on the series file (PREFIX.ascii as text, PREFIX.bin as
// unformatted sequential records) and the key file key_PREFIX.txt that
// names the series of the record. The forced-motion vessels come first,
// then the coupled bodies; in the motion records of the run (18 doubles
// each) the NB coupled bodies come first, then the vessels.
#pragma once

#include <span>
#include <string_view>

namespace tendra {

// Opens the series file on ISERU (FORM 1 text; any other form becomes 0,
// binary) and writes the key file on IKEYU for NV forced-motion vessels and
// NB coupled bodies. A file that cannot be opened or written ends the run
// with a message naming it (exit code 1).
void vmt_open_files(std::string_view PREFIX, int& FORM, int NV, int NB, int IKEYU, int ISERU);

// One record at time T: the time, then for each vessel (records NB + 1 to
// NB + NV) and each body (records 1 to NB) the three translations and the
// three rotations in degrees. IERR -1 after a report on UNIT when the
// record cannot be written.
void VMTOFILE(std::span<const double> UBODY, float T, int NB, int NV, int FORM, int ISERU, int unit,
              int& IERR);

}  // namespace tendra
