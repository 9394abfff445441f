// Set-up entries of the current model in the analysis modules: the model
// for the current profile in use, from an external current-model file or
// from the profile arrays of the work array, and the hand-over of the static
// configuration's profile at the start of a dynamic analysis.
#pragma once

#include <cstdint>
#include <span>

#include "base/one_based.h"

namespace tendra {

// Builds the model for the profile selected by REC (ICURR, words per file
// name, NLEV, NPROF, ISEV). IA and RA are the work array as integers and
// floats; MPADR(400) holds the position of numbered array N in element N;
// PTR words 4 and 5 locate the LEXT flags and the packed file names of the
// profiles. ICARR 0 takes speeds and directions from arrays 55 and 54, 1 from
// 77 and 78. IERR: 0, a positive warning of CURFIL, or -1 after a failure
// (reported on LUNIT with the CURMSG lines). A profile number below 1 selects
// no current and leaves the model as it is.
void INICM_TENDRA(std::span<std::int32_t> IA, f1view<float> RA,
                  std::span<const std::int32_t> MPADR, std::span<const std::int32_t> PTR,
                  std::span<const std::int32_t> REC, int ICARR, int LUNIT, int& IERR);

// Hands the static configuration's current profile (control array 15 of the
// database in IA) to the model and prints it on LUNIT. IERR 0, or -1 after
// any failure (reported as "ICDTND").
void ICDTND(std::span<std::int32_t> IA, f1view<float> RA, int LUNIT, int& IERR);

// Test hook: the address table and the several-profiles flag of ICDTND back
// to the start of a run.
void current_setup_reset();

}  // namespace tendra
