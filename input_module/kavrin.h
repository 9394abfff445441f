// The input module KAVRIN: reads the names of its input, print and model
// database files from standard input, reads and checks the data groups of
// the input file up to "END", prints the summary and writes the model
// database (arrays 600 to 10503 with the array database's control data),
// then prints its CPU-time log per input section.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Exit codes of the program.
inline constexpr int kKavrinUsable = 0;    // database written and usable
inline constexpr int kKavrinFatal = 1;     // fatal error, no database
inline constexpr int kKavrinUnusable = 2;  // database written, marked unusable

// Runs the input module over IWA (kKavrinWorkWords words, zero at entry)
// and returns the exit code above.
int KAVRIN(std::span<std::int32_t> IWA);

// Defines the module's own arrays 600 to 619 except 603 (defined with group
// 2), all integer: 600 the input dimension record IDIM, 601 the control
// array set to zero, the rest at their sizes from IDIM. IPTR(k + 1) gets
// the start word of array NA0 + k. IERR -1 (label of the failing step).
void SETDEF(int NA0, std::span<const std::int32_t> IDIM, std::span<std::int32_t> IWA,
            std::span<std::int32_t> IPTR, int unit, int& IERR);

}  // namespace tendra
