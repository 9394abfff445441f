// In-place fast Fourier transform of power-of-two lengths in one or more
// dimensions, single precision. Complex values are (real, imaginary) pairs,
// the first index fastest. Each dimension is scaled by 1/sqrt(N_d), so a
// transform with ISIGN = -1 followed by one with ISIGN = +1 returns the data.
// Real data: IFORM = 0 turns NN(1) reals per row into NN(1)/2+1 complex
// values (half-complex layout), IFORM = -1 turns them back; DATA then holds
// 2*(NN(1)/2+1)*NN(2)*...*NN(NDIM) floats.
#pragma once

#include <span>

namespace tendra {

// X(k) = prod_d N_d^(-1/2) * sum_j x(j) exp(ISIGN*2*pi*i*sum_d j_d k_d/N_d).
// IFORM: 1 complex, 0 real forward, -1 half-complex back to real.
// IERR = -1 for an illegal NDIM, ISIGN or IFORM, a length that is not a
// power of two, or a real transform whose first length is below 2; each is
// reported on LUNIT and leaves DATA untouched.
void FOUR2(std::span<float> DATA, std::span<const int> NN, int NDIM, int ISIGN, int IFORM,
           int LUNIT, int& IERR);

// The same transform without status: an error is one line on standard
// output and DATA is left untouched.
void FOUR2(std::span<float> DATA, std::span<const int> NN, int NDIM, int ISIGN, int IFORM);

// One-dimensional real transform of length N: IDIR = 1 forward (N reals in,
// N/2+1 complex values out, DATA of at least N+2 floats), any other IDIR
// backward.
void FFTONE(std::span<float> DATA, int N, int IDIR);

}  // namespace tendra
