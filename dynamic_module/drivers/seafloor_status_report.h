// The seafloor spring and friction status report shared by the static,
// dynamic and VIV analyses: a table of the element ends in contact on the
// print file and the applied soil stiffness per line on the key-results
// file. Element and line numbers are counted from 1.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Seafloor spring and friction status of every element end in contact (print
// file) and the applied soil stiffness per line (key-results file). IANA
// names the analysis (0 static ... 5 VIV frequency domain). ISTHOR is not
// read. IERR 0, or 1 (a warning, nothing written) when a unit name cannot be
// obtained.
void PRBSTA(int IANA, int IPRINT, int IKVX, int LFRIC, std::span<const std::int32_t> ISTHOR,
            std::span<const float> DREF, std::span<const double> STATE,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> LINFEM,
            std::span<const double> COODEF, std::span<const double> RAELDA, int NREDAT,
            int LUNPRI, int& IERR);

}  // namespace tendra
