// The side file "_consta.asc" of the static analysis for the outside
// cross-section program Moskel: its opening on the auxiliary unit and the
// block of results that is appended to it after every printed load step.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Opens the side file on unit INSPAR(61) beside the file of print_unit and
// announces it on the print file. IERR 0, or -18 after the line
// "ERROR OPENING FILE UNIT" on the print file (the caller reports itself).
void open_moskel_file(int print_unit, int& IERR);

// Appends the results of load step ISTEP for line 1 to the side file: node
// rows with coordinates, seafloor depth, moments, effective and wall tension,
// torsion and curvatures, and the contact forces of every contact surface.
// NRES is set to KEYPAR word 12. IWA is the work array, from which the
// seafloor arrays are fetched. IERR 0, or the status of a failing array fetch
// or seafloor lookup, reported as "ENRICO" at 100.
void ENRICO(int ISTEP, int NIDATS, int NRDATS, int& NRES, std::span<const std::int32_t> KEYPAR,
            std::span<std::int32_t> IWA, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> IASEDA,
            std::span<const float> RASEDA, std::span<const std::int32_t> IASNC,
            std::span<const double> COODEF, std::span<const double> ELRES,
            std::span<const std::int32_t> LINFEM, std::span<const float> RKEY,
            std::span<const std::int32_t> MCNTCE, std::span<const std::int32_t> LCNTCE,
            std::span<const std::int32_t> IPCNTY, std::span<const std::int32_t> ICNTCT,
            std::span<const float> CNTRES, int unit, int& IERR);

}  // namespace tendra
