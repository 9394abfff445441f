/*
 * Builds the stress history at one cross-section point as a sum of cosines, one for each response
 * frequency. The complex amplitudes are first reduced to frequency, phase and amplitude in the
 * caller's work arrays WF, WP and WA. One CALTSS then evaluates a cosine for every sample and
 * frequency; the other takes them from a table that series_trig_fill must have filled beforehand,
 * and which serves any number of places with the same frequencies and time step.
 */
#include "viv_module/fatigue/stress_series.h"

#include <cmath>
#include <cstddef>

namespace tendra {

namespace {

// Frequency, phase and amplitude of each response frequency at the place
// sampled; Z(p, j, e, k) is complex number p + NP (j - 1 + NE (e - 1 + NEL (k - 1))).
void series_terms(int IEL, int IEND, int IPT, std::span<const double> OMEGA, int NFRQ,
                  std::span<const std::int32_t> IDX, std::span<const double> Z, int NP, int NE,
                  int NEL, std::span<double> WF, std::span<double> WP, std::span<double> WA) {
  for (int k = 1; k <= NFRQ; ++k) {
    const std::size_t kk = static_cast<std::size_t>(k - 1);
    // Computed in 64 bits because the product of the four dimensions can exceed an int. With NP =
    // 8, NE = 2 and NEL = 100, point 3 at end 2 of element 5 for k = 2 is number 3 + 8 * (1 + 2 *
    // 104) = 1675, stored at Z[3348] and Z[3349].
    const std::int64_t c =
        IPT + static_cast<std::int64_t>(NP) *
                  ((IEND - 1) + static_cast<std::int64_t>(NE) *
                                    ((IEL - 1) + static_cast<std::int64_t>(NEL) * (k - 1)));
    const double re = Z[static_cast<std::size_t>(2 * (c - 1))];
    const double im = Z[static_cast<std::size_t>(2 * (c - 1) + 1)];
    WF[kk] = OMEGA[static_cast<std::size_t>(IDX[kk] - 1)];
    WP[kk] = std::atan2(im, re);
    WA[kk] = std::sqrt(re * re + im * im);
  }
}

}  // namespace

void series_trig_fill(SeriesTrig& trig, int NT, float DT, std::span<const double> OMEGA, int NFRQ,
                      std::span<const std::int32_t> IDX) {
  const std::size_t nt = static_cast<std::size_t>(NT > 0 ? NT : 0);
  const std::size_t nf = static_cast<std::size_t>(NFRQ > 0 ? NFRQ : 0);
  trig.cos_wt.assign(nt * nf, 0.0);
  trig.sin_wt.assign(nt * nf, 0.0);
  trig.NT = static_cast<int>(nt);
  trig.NFRQ = static_cast<int>(nf);
  trig.DT = DT;
  for (std::size_t k = 0; k < nf; ++k) {
    const double w = OMEGA[static_cast<std::size_t>(IDX[k] - 1)];
    double* c = trig.cos_wt.data() + k * nt;
    double* s = trig.sin_wt.data() + k * nt;
    for (std::size_t i = 0; i < nt; ++i) {
      // Time is formed in single precision exactly as in CALTSS, so the table and the direct sum
      // refer to the same instants.
      const float t = static_cast<float>(i) * DT;
      c[i] = std::cos(w * t);
      s[i] = std::sin(w * t);
    }
  }
}

void CALTSS(std::span<float> S, int NT, int IEL, int IEND, int IPT, std::span<const double> OMEGA,
            int NFRQ, std::span<const std::int32_t> IDX, std::span<const double> Z, int NP, int NE,
            int NEL, std::span<const float> PHASE, float DT, std::span<double> WF,
            std::span<double> WP, std::span<double> WA) {
  series_terms(IEL, IEND, IPT, OMEGA, NFRQ, IDX, Z, NP, NE, NEL, WF, WP, WA);
  for (int i = 1; i <= NT; ++i) {
    const float t = static_cast<float>(i - 1) * DT;
    float s = 0.0F;
    for (std::size_t k = 0; k < static_cast<std::size_t>(NFRQ); ++k) {
      // The sum is rounded to float after each term, so the order of the frequencies affects the
      // last digits.
      s = static_cast<float>(s + WA[k] * std::cos(WF[k] * t + WP[k] + PHASE[k]));
    }
    S[static_cast<std::size_t>(i - 1)] = s;
  }
}

void CALTSS(std::span<float> S, int NT, int IEL, int IEND, int IPT, std::span<const double> OMEGA,
            int NFRQ, std::span<const std::int32_t> IDX, std::span<const double> Z, int NP, int NE,
            int NEL, std::span<const float> PHASE, float DT, std::span<double> WF,
            std::span<double> WP, std::span<double> WA, const SeriesTrig& trig) {
  // A table that is too small leads to the direct sum. Only the sizes are compared, so the caller
  // must fill the table with the same DT, OMEGA and IDX.
  if (trig.NT < NT || trig.NFRQ < NFRQ) {
    CALTSS(S, NT, IEL, IEND, IPT, OMEGA, NFRQ, IDX, Z, NP, NE, NEL, PHASE, DT, WF, WP, WA);
    return;
  }
  series_terms(IEL, IEND, IPT, OMEGA, NFRQ, IDX, Z, NP, NE, NEL, WF, WP, WA);
  const std::size_t nt = static_cast<std::size_t>(NT > 0 ? NT : 0);
  float* out = S.data();
  for (std::size_t i = 0; i < nt; ++i) out[i] = 0.0F;
  // Frequency by frequency over all samples: each sample still receives its
  // terms in frequency order, rounded after each.
  for (std::size_t k = 0; k < static_cast<std::size_t>(NFRQ); ++k) {
    const double theta = WP[k] + PHASE[k];
    // Uses cos(wt + theta) = cos(wt) cos(theta) - sin(wt) sin(theta), so phase and amplitude cost
    // one cosine and one sine per frequency and not per sample.
    const double ac = WA[k] * std::cos(theta), as = WA[k] * std::sin(theta);
    // The stride is the table's own sample count, which may exceed NT: with 1000 samples in the
    // table, the third frequency starts at 2000 even if only 600 are wanted.
    const double* c = trig.cos_wt.data() + k * static_cast<std::size_t>(trig.NT);
    const double* s = trig.sin_wt.data() + k * static_cast<std::size_t>(trig.NT);
    for (std::size_t i = 0; i < nt; ++i) {
      out[i] = static_cast<float>(out[i] + (ac * c[i] - as * s[i]));
    }
  }
}

}  // namespace tendra
