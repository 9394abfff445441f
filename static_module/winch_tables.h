// The winch tables of the system model: array 310 (24 integers per winch:
// words 1 to 10 and 21 to 24 from the 14 input integers, word 3 the line
// and word 5 the line end) and array 311 (66 doubles per winch: words 1 to
// 9 the nine input reals), with the checks of the winch placement.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Copies the NWINCH winch records (14 integers and 9 reals each) and checks
// them. IERR -1 (reported, label 1000) when a winch names a line above
// NLINES, every such winch listed first; -2 (reported, label 2000) for two
// winches on the same line end.
void GWINCH(int NWINCH, std::span<const std::int32_t> input_int, std::span<const float> input_real,
            std::span<std::int32_t> IWINCH, std::span<double> RWINCH, int NLINES, int unit,
            int& IERR);

}  // namespace tendra
