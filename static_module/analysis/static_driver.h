// The static analysis of LOSTEG: the driver that runs, by run type and
// computational procedure, the restart read or the start configuration,
// the set-up of the finite-element start state, the nonlinear analysis,
// the closing prints and stress parameters, and the final stores on the
// static results file and the system file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Runs the static analysis over the work array IWA after the system
// generation. key and MPFSTA: key and file-pointer table of ifnsta (updated
// in place); ids: the ten identification texts of ifnsta (place 2 the run
// identifier); titles: three lines of 60 characters; analysis_type 1 fixed
// parameters, 2 parameter variation; procedure (ICMETH) 1 CAT .. 5 FEM;
// generated: the identifiers of the system generation (place 1 the system
// identifier); run_type (IRUNTY) 0 data check (stops after the start state
// is stored), 1 analysis, 2 restart. IERR 0; -3 when the finite-element
// analysis failed but its steps, the prints and the system file were still
// written (KEYPAR word 40 holds -3); -1 set-up failure or refused procedure
// (2 STCAT, or a restart of procedure 1 or 2); -5 file storage; -6 address,
// print or stress-parameter failure; -7 STAFEM on a system that is not AR.
void STAFIX(std::span<std::int32_t> IWA, std::span<std::int32_t> key,
            std::span<std::string, 10> ids, std::span<std::int32_t> MPFSTA,
            std::span<const std::string> titles, int analysis_type, int procedure,
            std::span<const std::string> generated, int run_type, int unit, int& IERR);

}  // namespace tendra
