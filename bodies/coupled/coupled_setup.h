// The restore of the body database into the body-system work array and the
// set-up steps that the set-up mode asks for: 0 (static module) and 3
// (eigenvalue analysis) the initial-condition branch, 2 (nonlinear time
// domain) the time-domain branch; 1 (linear time domain) is refused.
#pragma once

#include <cstdint>
#include <span>

#include "base/one_based.h"

namespace tendra {

// IWORK, RWORK, DWORK: the body-system work array (array 331) of NWORK
// words; IPDMS its start table (array 332) of NPDMS entries. The time values
// are the caller's and come back fitted to the pregenerated series in mode 2:
// NPER, NSTPER (regular waves), NSTEP, START (hundredths of the time unit in,
// start step out), DT, DTHF (set to the series' time step) and TSIM. IERR 0;
// -5 for mode 1; -1 after a failed step, reported as "QAVREA" through the
// error stack at the step's label.
void QAVREA(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<std::int32_t> IPDMS, int NWORK, int NPDMS, int mode, int IANAL, int& NPER,
            int& NSTPER, int& NSTEP, int& START, float& DT, float& DTHF, float& TSIM, int LPRINT,
            int& IERR);

}  // namespace tendra
