/*
 * Fills the FFT control records and the starting key of an irregular-sea file.
 */
#include "environment/prestochastic/irregular_sea_file.h"

#include <algorithm>

namespace tendra {

void irr_fft_parameters(int IRAND, int M, int MLF, float DTWF, std::span<std::int32_t> IFFTPR,
                        std::span<float> RFFTPR) {
  // A shift of 32 or more leaves no steps.
  const int nwf = (M >= 0 && M < 31) ? (1 << M) : 0;
  // MLF = 0 gives a single low-frequency step, not zero.
  const int nlf = MLF > 0 ? ((MLF < 31) ? (1 << MLF) : 0) : 1;
  const std::int32_t fft[kIfftprLength] = {IRAND, 1,          M,       MLF > 0 ? MLF : 0,
                                           nwf,   nlf,        nwf / 2 + 1, nlf / 2 + 1,
                                           1,     1,          nwf / 2, nlf / 2};
  std::copy(std::begin(fft), std::end(fft), IFFTPR.begin());
  // Both series cover the same duration: 1024 steps of 0.5 last 512, so 128 low-frequency steps
  // are 4.0 long.
  const float dtlf = nlf > 0 ? static_cast<float>(nwf) * DTWF / static_cast<float>(nlf) : 0.0f;
  const float dw = kTwoPiSingle / (static_cast<float>(nwf) * DTWF);
  const float dwlf = nlf > 0 ? kTwoPiSingle / (static_cast<float>(nlf) * dtlf) : 0.0f;
  const float r[kRfftprLength] = {DTWF, dtlf, dw, dwlf, DTWF, dtlf};
  std::copy(std::begin(r), std::end(r), RFFTPR.begin());
}

void irr_new_key(std::span<std::int32_t> KEY, int UNIT, int MAXIRR, int NVES) {
  // Clears ten words, so KEY needs room for at least ten; KEY(1), the array count, starts at 0.
  std::fill(KEY.begin(), KEY.begin() + 10, 0);
  KEY[1] = MAXIRR;
  KEY[3] = NVES + 10;
  KEY[4] = kIrrIdentWords;
  KEY[6] = 2;  // record 1 holds the key
  KEY[9] = UNIT;
}

}  // namespace tendra
