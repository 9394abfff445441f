// Eigenvalues (and eigenvectors) of a symmetric tridiagonal matrix by the
// implicit QL method, and the machine constants the tolerances come from.
// The matrix of order NT has its diagonal in D and its off-diagonal in
// E(2..NT); E(1) is ignored and E is destroyed.
#pragma once

#include <span>

namespace tendra {

// Machine constants by code: 3 the number of significant decimal digits of
// double precision; 1 5, 2 6, 4 2147483647, 5 and 6 308, 7 32, 8 4, 9 2;
// any other code 0.
int IMACHC(int code);

// Eigenvalues into D, in the order in which they converge (not sorted).
// IERR 0, or -l when eigenvalue l did not converge in 30 sweeps (D is then
// incomplete; reported to LPU when LPU >= 1).
void QLS3D(std::span<double> D, std::span<double> E, int NT, int LPU, int& IERR);

// As QLS3D, with the orthonormal eigenvectors in the columns of Z (NT by NT,
// set to the identity first).
void QLS3DV(std::span<double> D, std::span<double> E, std::span<double> Z, int NT, int LPU,
            int& IERR);

// As QLS3D (the same eigenvalues, in the same order), with W(k) the last
// component of the normalised eigenvector of D(k): what a Lanczos run needs
// for the residuals of its Ritz pairs, at a fraction of QLS3DV's work.
void tridiagonal_last_components(std::span<double> D, std::span<double> E, std::span<double> W,
                                 int NT, int LPU, int& IERR);

}  // namespace tendra
