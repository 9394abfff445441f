// The analysis drivers that the module routine dispatches to: the eigenvalue
// analysis NATFRE and the nonlinear and linear time-domain drivers NONDYN and
// LINDYN. Each takes its input from the control arrays that the dynamic
// input left in the work array and writes its results on the dynamic result
// file (key record KEYDYN, file-pointer table MPFDYN of maxdyn arrays).
// NATFRE and its stages are in eigen_analysis.cpp, NONDYN in
// nonlinear_analysis.cpp and LINDYN in linear_analysis.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Eigenvalue analysis about the static state, with the values of the
// groups FREEVIBROPTI and EIGEPRINOPTI; the dynamic result file is written
// afresh with the model arrays, the eigenvalues (array 16) and the printed
// eigenvectors (17 on). IERR 0, negative on failure, positive as the
// solver's warning (fewer eigenvalues than asked; no results then).
void NATFRE(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYDYN,
            std::span<std::int32_t> MPFDYN, std::span<std::string> IDLIST, int maxdyn, int unit,
            int& IERR);

// Nonlinear (NONDYN) and linear (LINDYN) time-domain analysis of analysis
// type IANAL with integration method ITDMET and run code IRUNCO; the
// irregular-sea file is read through KEYIRR, IDLIRR and MPFIRR. IERR 0 or
// negative. LINDYN with run code -1 is the interface run for the
// frequency-domain module: it forms the linearised model, lists the vessel
// of each node (array 108) and dumps the work array without any step.
void NONDYN(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYIRR,
            std::span<std::string> IDLIRR, std::span<std::int32_t> MPFIRR,
            std::span<std::int32_t> KEYDYN, std::span<std::string> IDLIST,
            std::span<std::int32_t> MPFDYN, int maxdyn, int IANAL, int ITDMET, int IRUNCO, int unit,
            int& IERR);
void LINDYN(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYIRR,
            std::span<std::string> IDLIRR, std::span<std::int32_t> MPFIRR,
            std::span<std::int32_t> KEYDYN, std::span<std::string> IDLIST,
            std::span<std::int32_t> MPFDYN, int maxdyn, int IANAL, int ITDMET, int IRUNCO, int unit,
            int& IERR);

}  // namespace tendra
