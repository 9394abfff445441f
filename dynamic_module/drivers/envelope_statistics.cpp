/*
 * Sets up the envelope extremes and keeps running statistics for every node coordinate and element
 * quantity. STAWIN works on flat arrays of fixed-size records: a call with ISTEP 0 seeds them from
 * the static state, and later calls turn the current state into one sample per record and pass it
 * to STAACC. ISTEP is the state carried between calls, so the seeding call has to come first.
 * Element samples go through a common reduction of the result record to 18 quantities.
 */
#include "dynamic_module/drivers/envelope_statistics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/install_params.h"

namespace tendra {

namespace {

constexpr int kEnvelopeStatWords = 8;
constexpr int kEnvelopeQuantities = 18;
// The extremes start beyond any response; the single-precision 1.0E20
// widened, as the element array is double.
constexpr double kEnvelopeExtremeStart = static_cast<double>(1.0E20f);

// Positions in the element result record of the 14 quantities taken as they
// are (records 1-10 and 13-16 of the element statistics).
constexpr std::array<int, kEnvelopeQuantities> kEnvelopeRecordWord = {
    1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 0, 0, 13, 14, 15, 16, 0, 0};

// Record k starts at double 8k: node 2, z (both from zero, j = 2) is record 3 * 2 + 2 = 8, doubles
// 64 to 71.
std::span<double> envelope_record(std::span<double> stats, long long k) {
  return stats.subspan(static_cast<std::size_t>(k * kEnvelopeStatWords), kEnvelopeStatWords);
}

// Minimum and maximum start on the wrong sides, so a first sample of magnitude below huge lies
// beyond both.
void envelope_record_start(std::span<double> rec, double huge, double static_value) {
  std::fill(rec.begin(), rec.end(), 0.0);
  rec[0] = huge;
  rec[1] = static_value;
  rec[2] = -huge;
}

// The 18 element quantities of a result record r (words 1..20 at r[0..]).
std::array<double, kEnvelopeQuantities> envelope_element_values(const double* r) {
  std::array<double, kEnvelopeQuantities> q{};
  for (int i = 0; i < kEnvelopeQuantities; ++i) {
    // Table entries are one-based words; 0 marks a resultant, filled in below the loop.
    if (kEnvelopeRecordWord[static_cast<std::size_t>(i)] > 0) {
      q[static_cast<std::size_t>(i)] = r[kEnvelopeRecordWord[static_cast<std::size_t>(i)] - 1];
    }
  }
  // Each resultant pairs the y and z components of the same end, so components 3 and 4 give 5.
  q[10] = std::hypot(r[8], r[10]);
  q[11] = std::hypot(r[9], r[11]);
  q[16] = std::hypot(r[2], r[4]);
  q[17] = std::hypot(r[3], r[5]);
  return q;
}

// Zero-based positions; they must match the zeros of kEnvelopeRecordWord.
bool envelope_is_resultant(int i) {
  return i == 10 || i == 11 || i == 16 || i == 17;
}

}  // namespace

void init_envelope_extremes(int NEL, std::span<double> EXT, int NCP, std::span<float> SUPERB) {
  // Negative counts become 0 before the cast, which would otherwise turn them into huge sizes.
  const auto ncp = static_cast<std::size_t>(std::max(NCP, 0));
  const auto nel = static_cast<std::size_t>(std::max(NEL, 0));
  std::fill_n(SUPERB.begin(), 4 * ncp, 0.0f);
  for (std::size_t p = 0; p < ncp; ++p) {
    SUPERB[4 * p] = -1.0E20f;
    SUPERB[4 * p + 2] = 1.0E20f;
  }
  std::fill_n(EXT.begin(), 16 * nel, 0.0);
  for (std::size_t e = 0; e < nel; ++e) {
    EXT[16 * e] = -kEnvelopeExtremeStart;
    EXT[16 * e + 4] = -kEnvelopeExtremeStart;
    EXT[16 * e + 8] = kEnvelopeExtremeStart;
    EXT[16 * e + 12] = kEnvelopeExtremeStart;
  }
}

void STAWIN(std::span<const double> XSTAT, std::span<double> SNOD, std::span<const double> XCUR,
            std::span<const double> ESTAT, std::span<double> SELE, std::span<const double> ECUR,
            int NNOD, int NEL, int NVN, int NVE, int& ISTEP, int ITDMET, int ICROSS,
            std::span<const std::int32_t> IEQPTR, int /*unit*/, int& IERR) {
  IERR = 0;
  const double huge = std::pow(10.0, INSPAR(13));
  const bool linear = ITDMET == 1;
  const int n = ISTEP;
  for (long long node = 0; node < NNOD; ++node) {
    for (int j = 0; j < 3; ++j) {
      const auto at = static_cast<std::size_t>(node * NVN + j);
      const std::span<double> rec = envelope_record(SNOD, 3 * node + j);
      if (n == 0) {
        envelope_record_start(rec, huge, XSTAT[at]);
        continue;
      }
      // IEQPTR is one-based: an entry of 7 reads XCUR[6], [7] and [8] for x, y and z.
      const double value =
          linear ? XCUR[static_cast<std::size_t>(IEQPTR[static_cast<std::size_t>(node)] - 1 + j)]
                 : XCUR[at] - XSTAT[at];
      STAACC(rec, value, n, ICROSS);
    }
  }
  for (long long e = 0; e < NEL; ++e) {
    const auto at = static_cast<std::size_t>(e * NVE);
    const auto stat = envelope_element_values(ESTAT.data() + at);
    if (n == 0) {
      for (int i = 0; i < kEnvelopeQuantities; ++i) {
        envelope_record_start(envelope_record(SELE, kEnvelopeQuantities * e + i), huge,
                              stat[static_cast<std::size_t>(i)]);
      }
      continue;
    }
    // A linear analysis computes dynamic values: its totals add the static
    // state, whose resultants are formed from the summed components.
    std::array<double, 20> total{};
    // Words past NVE stay 0 instead of coming from the next element's record.
    for (int w = 0; w < 20 && w < NVE; ++w) {
      total[static_cast<std::size_t>(w)] = ECUR[at + static_cast<std::size_t>(w)] +
                                           (linear ? ESTAT[at + static_cast<std::size_t>(w)] : 0.0);
    }
    const auto cur = envelope_element_values(ECUR.data() + at);
    const auto tot = envelope_element_values(total.data());
    for (int i = 0; i < kEnvelopeQuantities; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // Resultants do not add: static (3, 0) with dynamic (0, 4) gives 5, not 7, hence the total.
      // A nonlinear component of 120 over a static 100 is sampled as 20.
      const double value = envelope_is_resultant(i) ? tot[k] : (linear ? cur[k] : cur[k] - stat[k]);
      STAACC(envelope_record(SELE, kEnvelopeQuantities * e + i), value, n, ICROSS);
    }
  }
  // Raised only after the loops, so that all records of one call share the same sample number.
  ISTEP += 1;
}

}  // namespace tendra
