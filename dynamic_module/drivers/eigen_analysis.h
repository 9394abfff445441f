// The stages of the eigenvalue analysis that NATFRE (analysis_drivers.h)
// runs about the static state: PRENAT forms the stiffness and mass matrices
// and factorises the stiffness, LANCZ1 solves K x = lambda M x, and NATCAL
// prints the eigenpairs, stores them on the dynamic result file and writes
// the key-results matrices of the mode shapes.
//
// Array arguments are whole numbered arrays of the work array; IADR is the
// array start table of the driver (399 entries, entry k the start of array k
// in units of its element size, 0 for an array without storage).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tendra {

inline constexpr int kEigenStartEntries = 399;

// The formation control record (DYFORM) of an eigenvalue analysis: the
// stiffness and mass matrices at the static state (mode 3), with the
// model's own mass formulation (KEYPAR 46), contact surfaces, friction and
// springs as the model has them.
std::vector<std::int32_t> eigen_formation_request(std::span<const std::int32_t> KEYPAR,
                                                  std::span<const std::int32_t> MPAR);

// Forms the stiffness (SYSTIF) and mass (SYMASS) matrices at the static
// state with every prescribed value set to 0 (COEFF changed), and factorises
// SYSTIF in place. IPDYN gets the eigenvalue analysis' control words, TRAMAT
// the element transformations, ELRES the element results; R(1..336) is
// cleared. IERR 0; -4 when a pivot fails the stability test (after the
// equation's node and dof are printed); another negative status after a
// report under "PRENAT".
void PRENAT(std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> MPAR,
            std::span<std::int32_t> IWA, std::span<const std::int32_t> IADR,
            std::span<double> COEFF, std::span<double> RAELDA, std::span<const double> COOREF,
            std::span<const double> DISTOT, std::span<const double> DISLAS, std::span<float> DREF,
            std::span<std::int32_t> ISTHOR, std::span<const double> COODEF, std::span<double> ELRES,
            std::span<const double> AXFCAT, std::span<double> SYSTIF, std::span<const float> RKEY,
            std::span<double> SYMASS, std::span<double> R, std::span<double> RINT,
            std::span<double> TRAMAT, std::span<std::int32_t> IPDYN, std::span<double> EKT,
            int unit, int& IERR);

// Prints the first NPREVL eigenvalues with their frequencies and periods
// (array 16 of the dynamic result file: all NEVAL values in single
// precision), and the first NPREVC eigenvectors expanded to all dofs into R
// (arrays 17, 18, ...), with one key-results matrix of the translations per
// line and eigenvector. V holds the eigenvectors by equation, MPAR(11)
// values each. IERR 0, or negative after a report under "NATCAL".
void NATCAL(std::span<std::int32_t> IWA, std::span<const double> EVL, std::span<const double> EVERR,
            std::span<const double> V, int NEVAL, int NEVEC, std::span<const std::int32_t> MPAR,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN, int NPREVL,
            int NPREVC, std::span<double> R, std::span<const double> COEFF,
            std::span<std::int32_t> KEY, std::span<std::int32_t> MFP,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IADR,
            std::span<const double> RAELDA, int NREDAT, int unit, int& IERR);

}  // namespace tendra
