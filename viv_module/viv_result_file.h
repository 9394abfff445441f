// The VIV result file that the dynamic module reads for time-domain VIV
// loads: the run's identifiers, the rebuilt model's topology arrays, the
// control record VIVCTL and, per response frequency, its frequency, mode
// shape, load and response vectors, damping matrix and added mass.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// The per-frequency results of the response iteration, each column j
// (1..NFREQ) holding iteration frequency j: mode shapes (NN per column),
// complex load and response vectors (2 NEQ doubles, real part first),
// damping matrices (NSKY) and added-mass coefficients (NEL).
struct VivFrequencyResults {
  std::span<const double> mode_shapes;
  std::span<const double> frequencies;  // rad/s, NFREQ
  std::span<const double> loads;
  std::span<const double> responses;
  std::span<const double> damping;
  std::span<const double> added_mass;
};

// Writes the VIV result file on the unit of installation parameter 66: the
// identifier record, keys 1 to 10 (arrays 100, 52, 15, 16, 51, 31, 17, 18,
// 26 and 27 of IWA as they stand), key 11 VIVCTL, keys 12 and 13 (the
// NRESP response frequencies of the index list IDX and `values`), then five
// blocks of NRESP keys: mode shapes, load vectors, response vectors,
// damping matrices and added mass, each frequency in the order of IDX.
// fcb (10 words) and MPFVIV (two words per key) are the caller's, set here;
// fcb word 1 ends as the count of arrays written. IERR 0, or the negative
// status of the first failed write (reported, nothing more written).
void WRIFNV(std::span<std::int32_t> IWA, std::span<std::int32_t> fcb,
            std::span<std::int32_t> MPFVIV, std::span<const std::string> ids,
            std::span<const float> values, std::span<const std::int32_t, 20> VIVCTL,
            const VivFrequencyResults& results, std::span<const std::int32_t> IDX, int lpri,
            int& IERR);

}  // namespace tendra
