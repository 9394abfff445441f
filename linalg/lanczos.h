// Shift-invert Lanczos solver for the general symmetric eigenproblem
// A*q = lambda*B*q, A in skyline storage, B skyline or diagonal (positive
// semidefinite; zero diagonal terms of a diagonal B give infinite
// eigenvalues): the eigenvalues nearest a shift and their B-orthonormal
// eigenvectors.
//
// Arguments of LANCZ1:
//   A (MSKY(N)), B (MSKY(N) or N): replaced by the factor of A - SHIFT*B and
//     by U with B = U^T*U.
//   TOL(1..3): relative eigenvalue, singularity and orthogonality tolerances;
//     values <= 0 are replaced by their defaults and written back.
//   LOPT: 1 KSA (1 A unfactorised, -1 already the factor of A - SHIFT*B),
//     2 KSB (1 skyline, 2 diagonal, negative already factorised), 3 start
//     vector (1 random, 2 diagonal of B, 3 ones, other: V as given; > 0 also
//     applies the operator), 4 reorthogonalisation code of VRORT, 5 check
//     interval (1..5, else 2).
//   LINF out: 1 good eigenvalues, 2 acceptable, 3 Lanczos steps, 4 eigenvalues
//     below the shift, 5 eigenvectors returned, 6 zero diagonal terms of B,
//     7 tridiagonal problems solved, 8 zero.
//   EVL(1..LINF(3)): eigenvalues, nearest the shift first; ERR their relative
//     change at the last check; EVEC (N by MAXNIV): the first LINF(5) columns
//     the eigenvectors.
//   V (2N), RWORK (MAXNIV*(MAXNIV+4)), IWORK (2*MAXNIV): work.
//   SHIFT: set to 0 when tiny or when KSA < 0. IPRINT < 0 suppresses messages.
//
// One Lanczos sequence sees a single vector of each eigenspace, so it passes
// over the further copies of a repeated eigenvalue. The accepted eigenvalues
// are therefore confirmed by the negative pivots of A - s*B with s just
// beyond their range (one factorisation, two when eigenvalues below the shift
// were not all accepted; LANCZ1 keeps copies of A and B for them). When
// eigenvalues are missing, new sequences orthogonal to the converged vectors,
// which are kept, look for them within MAXNIV vectors; LINF(3) then counts
// the vectors held and LINF(1) the accepted values that the counts confirm.
//
// A Ritz value settles long before its vector (the vector's error goes as
// the square root of the value's). A value is therefore accepted only when,
// besides its change, the residual of its Ritz vector certifies it to
// TOL(1) for its gap to the other values (for copies of one eigenvalue and
// values closer than sqrt(TOL(1)), the gap to the values outside that
// cluster, whose subspace the vector is then certified to). Each returned
// vector is the Ritz vector carried one inverse-iteration step further, so
// that its residual in A - lambda*B is that of the certified Ritz pair: at
// no cost for the last sequence's vectors, one operator for each vector
// kept from a sequence before a restart.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Finds the NEVAL eigenvalues nearest SHIFT and NEVEC eigenvectors in at most
// MAXNIV steps; NEVAL = 0 only factorises A - SHIFT*B and counts LINF(4).
// IERR +1 fewer than NEVAL accepted (those returned), or the factorisations
// count other eigenvalues in the range of the accepted ones; -1 illegal input,
// -2 B or -3 A - SHIFT*B not factorisable, -4 operator, -5
// reorthogonalisation, -6 tridiagonal problem, -7 vector recovery,
// -8 breakdown, -9 none accepted.
void LANCZ1(std::span<double> A, std::span<double> B, std::span<double> TOL,
            std::span<const std::int32_t> MSKY, std::span<const std::int32_t> LOPT,
            std::span<std::int32_t> LINF, std::span<double> EVL, std::span<double> ERR,
            std::span<double> EVEC, std::span<double> V, std::span<double> RWORK,
            std::span<std::int32_t> IWORK, double& SHIFT, int N, int NEVAL, int NEVEC, int MAXNIV,
            int LPU, int IPRINT, int& IERR);

}  // namespace tendra
