// Rigid moonpool columns of the water-kinematics conditions (group E14):
// the arrays 148 (record position of each column in 149), 149 (per column
// the support type, support number, body number, number of lines and the
// lines) and 150 (per column the lower and upper local z, doubles) that the
// load computation of the time steps reads. INIWKC, which defines them from
// the group, is declared with the time loop's other set-up routines.
#pragma once

#include <cstdint>
#include <span>

#include "fem/linear_step_loads.h"

namespace tendra {

// Numbered arrays of the rigid moonpool columns.
inline constexpr int kMoonpoolPositions = 148, kMoonpoolRecords = 149, kMoonpoolLevels = 150;

// Checks the NCOL columns of COLI (from the first column's support type on:
// type, support number, line count, lines) and COLR (lower and upper z per
// column) against KEYPAR (words 15 lines, 71 floaters, 77 vessels) and fills
// IPOS (148), IREC (149) and ZLEV (150); KEYPAR word 90 := NCOL. Bodies are
// counted floaters first: a vessel's body number is the number of floaters
// plus its number. IERR -1 (label 1000) at the first column on a support or
// with a line the system does not have.
void INIRMC(int NCOL, std::span<std::int32_t> KEYPAR, std::span<const std::int32_t> COLI,
            std::span<const float> COLR, std::span<std::int32_t> IPOS,
            std::span<std::int32_t> IREC, std::span<double> ZLEV, int unit, int& IERR);

// The KEYPAR(90) columns of the work array IWA as RMCKIN takes them: arrays
// 148 to 150, the element node lists (MNPC 17, MPMNPC 18), the lines'
// element ranges (LINFEM 51), the bodies' static rows (TBODY) and current
// rows (UBODY, array 226; 18 values a body, coupled bodies first). False,
// with a line on unit, when the columns' arrays are not in core or a column
// names a line, element or body row that the arrays do not hold.
bool bind_moonpool_columns(std::span<std::int32_t> IWA, MoonpoolColumns& m, int unit);

}  // namespace tendra
