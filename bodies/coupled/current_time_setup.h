// Two steps of the coupled set-up: the current model of the environment from
// the current condition that the body system selects, so that lines and
// bodies see one current; and the fit of the dynamic analysis's time
// parameters to the body model's pregenerated time series, so that every
// body time step is a whole number F of line-model time steps.
#pragma once

#include <cstdint>
#include <span>

#include "base/one_based.h"

namespace tendra {

// Builds the current model from current condition ICUSTA of body array 67
// (ICURPA; a record of KCTRL word 41 words: 5 levels, 6 start of the profile
// in array 68, 7 = 1 for a current file named from word 8) and prints it.
// IWA, RWA: the body-system work array; IPDMS its start table; KCTRL body
// array 11. IERR 0, the status of the current routines (negative: reported
// with their two message lines at label 1100 for a file, 1200 for a
// profile), or -1 for a condition that the body arrays do not hold.
void INICM(std::span<const std::int32_t> IWA, f1view<const float> RWA,
           std::span<const std::int32_t> IPDMS, std::span<const std::int32_t> KCTRL, int ICUSTA,
           int LPRINT, int& IERR);

// Adjusts the time parameters of analysis type IANAL (2 regular, 3 irregular
// waves) in place to the pregenerated series: START (hundredths of the time
// unit in, start step out for type 3), NPER and NSTPER (periods and steps
// per period, type 2), DTWF (set to DTHF), TSIM and DT (type 3; a negative
// DT gives the factor), NSTEP. Fills words 1, 2, 3, 5 and 14 of body array
// 657 (A657) and word 3 of 658 (A658). KCTRL is body array 11, IREWAV and
// RREWAV body arrays 65 and 66, A650 body array 650. IERR 0, or -1 after its
// message and a report of "MOD_QAVPAR" through the error stack; zero or
// negative sizes and steps that the factors would divide by are refused
// first.
void MOD_QAVPAR(int IANAL, int& START, int& NPER, int& NSTPER, float& DTWF, float& TSIM, float& DT,
                int& NSTEP, std::span<const std::int32_t> KCTRL,
                std::span<const std::int32_t> IREWAV, std::span<const float> RREWAV,
                std::span<const std::int32_t> A650, std::span<std::int32_t> A657,
                std::span<float> A658, int LPRINT, int& IERR);

}  // namespace tendra
