// The pre-stochastic phase of an irregular-wave time-domain analysis: before
// the time loop, the sea's Fourier components, the support vessels' motion
// series and transfer functions and the wave-kinematics series of the
// kinematics points are generated and stored on the irregular-sea file
// ifnirr (slots of irregular_sea_file.h). Everything is found through the
// numbered arrays of the work array: the dynamic input (101 to 104), the line
// model (15 to 18, 26, 31, 40, 51), IPINP (115), the vessel table TBODY, the
// diffracted-wave transfer functions (206, 207), the vessels' transfer
// functions (89 + vessel) and the model-database arrays from NSTART on.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Generates and stores everything on the file open on unit KEY(10) (a new
// file, or the existing one when IRWAV or IRMOT is OLD): KEY, the file-
// pointer table MPFIRR (2*MAXIRR words) and the identification text IDENT
// (20 six-character names) are written at the end, KEY(1) then the number of
// slots. Progress lines go to standard output. IERR: -1 too few sea states,
// an illegal IUPPOS or an allocation failure; -NARAYS when the blocks cannot
// be made longer for MAXIRR; otherwise the status of the failing step. Each
// failure is reported "PRESTO" on LUNIT; what was written stays on the file.
void PRESTO(std::span<std::int32_t> IWA, std::span<std::int32_t> KEY, std::span<std::string> IDENT,
            std::span<std::int32_t> MPFIRR, int NSTART, int MAXIRR, int LUNIT, int& IERR);

// Stores the transfer functions of vessel IV in slots T(IV) .. T(IV)+4 and
// raises KEY(1) by 7 (nothing when IPIRR(11) < 1): the set's two header
// integers, the vessel's x, y, z and heading, the D directions, the F
// frequencies and the six blocks with the frequency running fastest. The
// in-memory blocks are left as they were. IFRQ, IDIRP and ITRF return the
// one-based float-view positions of the frequencies, directions and blocks.
// IERR: -1 a failing location (7000), -2 a failing write (7010), reported
// "WRITRA".
void WRITRA(std::span<std::int32_t> IWA, std::span<std::int32_t> KEY,
            std::span<std::int32_t> MPFIRR, int NSTART, int& IFRQ, int& IDIRP, int& ITRF, int IV,
            int LUNIT, int& IERR);

}  // namespace tendra
