// Wave components of an irregular sea: directional spreading and the complex
// Fourier amplitudes with random phases of the wind sea and the swell, written
// to the irregular-sea file (slots of environment/prestochastic/
// irregular_sea_file.h). Single precision; angles in radians.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Directions DIR(1..D) and weights W(1..D) (summing to 1) of a sea with main
// direction DIRPAR(1) and spreading exponent DIRPAR(2): K = 0 one direction
// of weight 1; K > 0 K directions strictly inside +-90 degrees of the main
// one, weighted |cos|^n; K < 0 nothing. IERR = 0.
void DIRFAC(int K, std::span<const float> DIRPAR, int& D, std::span<float> DIR,
            std::span<float> W, int INORM, int IPRI, int LUNIT, int& IERR);

// Components of one sea state, written as arrays 2 (DWASP), 3 (WWASP), 4
// (wind sea) and 5 (swell; left empty without swell) of the irregular-sea
// file through KEY and MPFIRR; IARR ends at 5 and KEY(1) counts each write.
// ISPRED 1 makes both seas unidirectional (2 spreads them). ISEA: wind-sea
// code, wind-sea directions, swell code, swell directions, table lengths of
// the two seas. ENVCON: depth, .., g (5), pi (6). WEIGHT and AMPL are work
// arrays (directions; 2*(NWF/2+1)). ICOMP > 0: the components in FOUCOM and
// IPIRR exist (wind sea then swell) and are only written. IPIRR(1..6, 8, 10)
// are set. IERR: -1 too many components; a failing DIRFAC, spectrum evaluation or write
// passes its status on; each reported under "WAFOCO".
void WAFOCO(int ISPRED, std::span<const std::int32_t> IFFTPR, std::span<const float> RFFTPR,
            int IRCNO, int& IARR, std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
            std::span<const float> ENVCON, std::span<std::int32_t> IPIRR,
            std::span<const std::int32_t> ISEA, std::span<const float> WINPAR,
            std::span<const float> SWEPAR, std::span<const float> WINDIR,
            std::span<const float> SWEDIR, std::span<float> DWASP, std::span<float> WWASP,
            std::span<float> WEIGHT, std::span<float> AMPL,
            std::span<std::complex<float>> FOUCOM, int IPRI, int ICOMP, int LUNIT, int& IERR);

// The float view of complex single-precision values (real part first), as the
// array files store them.
inline std::span<float> complex_as_floats(std::span<std::complex<float>> z) {
  return {reinterpret_cast<float*>(z.data()), 2 * z.size()};
}
inline std::span<const float> complex_as_floats(std::span<const std::complex<float>> z) {
  return {reinterpret_cast<const float*>(z.data()), 2 * z.size()};
}

}  // namespace tendra
