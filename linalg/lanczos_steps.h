// The internal steps of LANCZ1: the shift-invert operator, the factorisation
// of B and of A - shift*B, start vectors, sorting, acceptance of Ritz values,
// Ritz vectors and the reports. U is the factor of B (B = U^T*U): skyline when
// |KSB| = 1, diagonal when |KSB| = 2. Messages go to LPU.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Shift-invert operator with the factor of A - shift*B (A is factorised with
// TOL2 on its first use when KSA = 1, after which KSA = -1). MODE 1:
// X = (A - sB)^-1 U^T X (Y work); 2: Y = (A - sB)^-1 U^T X; 3: X = U (A -
// sB)^-1 U^T X (Y intermediate); 4: Z = (A - sB)^-1 U^T X and Y = U Z.
// IERR non-zero when a factorisation, substitution or product failed.
void LANOPH(std::span<double> A, std::span<const double> B, std::span<double> X,
            std::span<double> Y, std::span<double> Z, std::span<const std::int32_t> MSKY,
            double TOL2, int N, int& KSA, int KSB, int MODE, int LPU, int& IERR);

// Factorises B into U (skyline: U = sqrt(D)*L^T in the same profile; diagonal:
// square roots) and counts its zero diagonal terms. IERR non-zero for a
// negative pivot or a failed factorisation.
void LANFAB(std::span<double> B, std::span<const std::int32_t> MSKY, int N, int KSB, double TOL2,
            int& ZEROS, int LPU, int& IERR);

// A = A - SHIFT*B, then factorised; NNEG the number of negative pivots (the
// eigenvalues below the shift). A factorised B (KSB < 0) cannot be shifted.
void LANSFA(std::span<double> A, std::span<const double> B, std::span<const std::int32_t> MSKY,
            int N, int KSB, double SHIFT, double TOL2, int& NNEG, int LPU, int& IERR);

// Pseudo-random vector; SEED carries the sequence from draw to draw.
void RANVEC(std::span<double> V, int N, double& SEED);

// Divides V by its Euclidean norm (KODE > 0) or by its signed element of
// largest magnitude (KODE <= 0). IERR -1 for a zero divisor or N < 1.
void VNORM1(std::span<double> V, int N, int KODE, int& IERR);

// Position in K..N of the smallest value (KODE 1), smallest magnitude (2),
// largest value (3) or largest magnitude (4), the first on ties; K when
// K = N; 0 when N < K or for another KODE.
int IXTRM(std::span<const double> V, int K, int N, int KODE);

// Selection sort of V(1..N) by IXTRM's KODE (4: decreasing magnitude).
void DSORTK(std::span<double> V, int N, int KODE);

// Brings the NSORT values of largest magnitude of D(1..NT) to the front in
// decreasing magnitude, swapping the columns of Z (NT by NT) along.
void EIGSRT(std::span<double> D, std::span<double> Z, int NT, int NSORT);

// ERR(i) = |(|MUOLD(i)| - |MU(i)|) / MU(i)|, 1 when only MU(i) is 0, 0 when
// both are; then MUOLD = MU.
void RELDIF(std::span<const double> MU, std::span<double> MUOLD, std::span<double> ERR, int N);

// Acceptance flags: a value with ERR(i) < TOL1 keeps its non-zero flag in
// FLAGS or gets the step J, others get 0. NACC counts the acceptable values,
// NGOOD the leading ones whose flag equals PREV (accepted twice in a row).
void LANACC(std::span<const double> ERR, std::span<const std::int32_t> PREV,
            std::span<std::int32_t> FLAGS, int N, int J, double TOL1, int& NGOOD, int& NACC);

// Columns 1..NV of Q (N by J) are replaced by Q*Z(:, k), Z J by J, a block of
// rows at a time so that the result shares Q's storage; W has at least NV
// words (the more, the larger the blocks, up to 256 rows).
void MPRQZ(std::span<double> Q, std::span<const double> Z, int N, int J, int NV,
           std::span<double> W);

// X = U^-1 X by back substitution. IERR -1 when a diagonal term of U is <= 0.
void LANBTB(std::span<const double> U, std::span<double> X, std::span<const std::int32_t> MSKY,
            int N, int KSB, int& IERR);

// LANBTB on the NRHS vectors of N words that follow each other in X, with
// the same operations on each, in one pass over a skyline U. IERR -1 when a
// diagonal term of U is <= 0 (the first vector then fails first).
void lanczos_back_substitutions(std::span<const double> U, std::span<double> X,
                                std::span<const std::int32_t> MSKY, int N, int KSB, int NRHS,
                                int& IERR);

// Prints the report of CODE (when LPU > 0) and sets IERR: 1 gives +1, 11-19
// -1, 21 -3, 22 -2, 23 -4, 24 -5, 26 -6, 27 -7, 30 -8, 32 -9.
void LANERR(int CODE, int I1, int I2, int I3, int LPU, int& IERR);

// Warning (IERR = +1) that the factorisations count COUNTED eigenvalues
// between LOWER and UPPER where ACCEPTED were accepted.
void lanczos_count_warning(int COUNTED, int ACCEPTED, double LOWER, double UPPER, int MAXNIV,
                           int LPU, int& IERR);

// Report (IPRINT > 1) of a restart after such a count, with NLOCK converged
// vectors kept.
void lanczos_restart_report(int COUNTED, int ACCEPTED, double LOWER, double UPPER, int NLOCK,
                            int LPU);

// Heading of LANCZ1 with its parameters.
void LANPRI(std::span<const std::int32_t> MSKY, std::span<const std::int32_t> LOPT, double SHIFT,
            int N, int NEVAL, int NEVEC, int MAXNIV, int LPU);

// Report of the check at step J: at LEVEL 2 also the tridiagonal form
// (ALPHA diagonal, BETA subdiagonal); then NGOOD and the Ritz values MU with
// their relative changes and acceptance flags.
void LANSTP(std::span<const double> ALPHA, std::span<const double> BETA, std::span<const double> MU,
            std::span<const double> ERR, std::span<const std::int32_t> FLAGS, double TOL1, int J,
            int NGOOD, int LEVEL, int LPU);

// End report: LINF(1..7), TOL(1..3) and the eigenvalue table.
void LANEND(std::span<const std::int32_t> LINF, std::span<const double> TOL,
            std::span<const double> EVL, std::span<const double> ERR,
            std::span<const std::int32_t> FLAGS, int LPU);

}  // namespace tendra
