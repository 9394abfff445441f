// The VIV module PELTOS: the program frame of one run (files, run header,
// input, work array, analysis driver) and its end report with the CPU-time
// table of the six analysis phases.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// Exit codes of the program: 0 only after a successful analysis.
inline constexpr int kPeltosFiles = 1;       // files or run header (label 10)
inline constexpr int kPeltosAllocation = 3;  // the work array (label 7010)
inline constexpr int kPeltosInput = 4;       // the input file (label 40)
inline constexpr int kPeltosAnalysis = 6;    // the analysis (label 50)
// Damage found in the system file by whichever phase reads it, as input.
inline constexpr int kPeltosDamagedFile = kPeltosInput;

// The build date that the run header names.
inline constexpr std::string_view kPeltosBuildDate = "2012-09-05 14:50:16";

// One run of PELTOS: reads the file names from standard input, the input
// file into the group table, allocates the work array that the input sizes
// and runs the analysis driver; the print file ends with the end report.
// Returns the program's exit code.
int MAIN_PELTOS();

// Writes the end report on lpri: success or the error flag IERR, the end
// date and time (year, month, day, hour, minute, second) and the CPU-time
// table. slots 1 to 6 hold the cumulative CPU seconds at the end of each
// phase and are turned into per-phase times in place; slots 7 to 10 hold
// the start value, and a phase slot that still holds it did not run: it
// prints 0, and the next phase counts from the last phase that ran.
// "Miscellaneous" is the total less the printed phases.
void WRTEND(std::string_view program, std::span<const int, 6> end, float total,
            std::span<float, 10> slots, int lpri, int IERR);

}  // namespace tendra
