/*
 * Takes one sea condition of the coupled model and lays it down as a complete one-sea environment
 * in the array database and in the caller's work vectors. Both spectrum codes are first translated
 * into the target codes, so a refused condition leaves the database untouched. The arrays are then
 * defined, array 130 is copied, and only after that are values put into them. Directional factors
 * are computed last from the component moduli, and wind sea and swell are packed one behind the
 * other in the directions, factors and components.
 */
#include "environment/channels/coupled_sea.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/install_params.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/work_array.h"

namespace tendra {

namespace {

using cfloat = std::complex<float>;

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

constexpr float kTwoPi = 6.2831855f;

// One sea system's spectrum in the dynamic module's codes.
struct Spectrum {
  int iwasp = 0;
  // Only the first npar entries of par are stored by QAVIRR.
  int npar = 0;  // parameters written
  std::array<float, 7> par{};
  float wc = 0.0f;  // characteristic frequency; 0: none
};

// P starts at the first parameter and runs to the end of the caller's table, so just the entries
// of the given code may be read. Codes 0 and 100 read none. On an unknown code s is left in its
// empty state.
bool convert(int code, std::span<const float> P, Spectrum& s) {
  s = Spectrum{};
  switch (code) {
    case 0:
      return true;
    case 11:
      // A height of 4 gives wc = 6.283 / (3.86 * 2) = 0.814 rad/s.
      s = {2, 1, {P[0]}, kTwoPi / (3.86f * std::sqrt(P[0]))};
      return true;
    case 12:  // height and mean period T1
      s = {1, 2, {P[0], P[1]}, kTwoPi / P[1]};
      return true;
    case 13:  // height and zero-crossing period Tz
      // Shares target code 1 with case 12, which expects T1, hence the factor: Tz = 10 is stored
      // as 10.864. The characteristic frequency stays 2 pi / Tz.
      s = {1, 2, {P[0], 1.0864f * P[1]}, kTwoPi / P[1]};
      return true;
    case 21:
      s = {3, 6, {P[0], P[1], P[2], P[3], P[4], P[5]}, P[0]};
      return true;
    case 22:
    case 23: {
      const float H = P[0], T = P[1], rh = std::sqrt(H);
      // Peakedness comes from the caller for code 23 and from H and T otherwise, held between 1
      // and 5. For H = 4, T = 12 gives 1, T = 7 gives 5, and T = 8 falls between with about 2.97.
      // H = 0 takes the first limit, so the quotient T / rh is never formed with a zero.
      float g;
      if (code == 23)
        g = P[2];
      else if (T >= 5.0f * rh)
        g = 1.0f;
      else if (T <= 3.6f * rh)
        g = 5.0f;
      else
        g = std::exp(3.484f * (1.0f - 0.1975f * (0.036f - 0.0056f * T / rh) * std::pow(T, 4.0f) /
                                          (H * H)));
      const float wp = kTwoPi / T;
      const float alpha = 5.061f * H * H * (1.0f - 0.287f * std::log(g)) / std::pow(T, 4.0f);
      s = {3, 6, {wp, alpha, 1.25f, g, 0.07f, 0.09f}, wp};
      return true;
    }
    case 24:  // Torsethaugen: Hs, Tp
      s = {10, 2, {P[0], P[1]}, kTwoPi / P[1]};
      return true;
    case 100:
      // A tabulated spectrum has no characteristic frequency, so wc stays 0 and factors searches
      // for its row.
      s.iwasp = 5;
      return true;
    default:
      return false;
  }
}

// Factors of one system: the moduli of the row of wc relative to their sum;
// without a usable row, the row of the largest sum of moduli.
void factors(const Spectrum& s, float dw, int low, int nf, int nd, std::span<const cfloat> c,
             std::span<float> scratch, std::span<float> weight) {
  if (nd < 1 || nf < 1) return;
  // The grid index of wc is made a one-based row of c. With wc = 0.814, dw = 0.01 and low = 20
  // this is 81 - 20 + 1 = 62.
  int row = s.wc > 0.0f ? static_cast<int>(s.wc / dw) - low + 1 : 0;
  if (row < 1 || row > nf) {
    // Starting below zero makes row 1 win even when all moduli are zero, so a valid row always
    // results. Of equal sums the first is kept.
    float best = -1.0f;
    for (int r = 1; r <= nf; ++r) {
      float t = 0.0f;
      for (int d = 0; d < nd; ++d) t += std::abs(c[sz((r - 1) * nd + d)]);
      if (t > best) {
        best = t;
        row = r;
      }
    }
  }
  float sum = 0.0f;
  for (int d = 0; d < nd; ++d) {
    scratch[sz(d)] = std::abs(c[sz((row - 1) * nd + d)]);
    sum += scratch[sz(d)];
  }
  // A row without energy leaves the weights as the caller had them instead of dividing by almost
  // nothing. Otherwise they add up to 1: moduli 3 and 1 give 0.75 and 0.25.
  if (sum < 1.0e-6f) return;
  for (int d = 0; d < nd; ++d) weight[sz(d)] = scratch[sz(d)] / sum;
}

}  // namespace

void QAVIRR(std::span<std::int32_t> IWA, std::span<const std::int32_t> ICONDR,
            std::span<const float> PW, std::span<const float> DW, std::span<const float> PS,
            std::span<const float> DS, std::span<const std::int32_t> ICTRL,
            std::span<const float> FRQ, std::span<const float> DIR1, std::span<const float> DIR2,
            std::span<const std::complex<float>> C1, std::span<const std::complex<float>> C2,
            std::span<float> SCR1, std::span<float> SCR2, int NDIR1, int NDIR2, int ICOND, int NA,
            int NB, std::span<std::int32_t> IW115, std::span<std::int32_t> IPIRR,
            std::span<float> DWASP, std::span<float> WWASP, std::span<float> WEIGHT,
            std::span<std::complex<float>> FOUCOM, int LUNIT, int& IERR) {
  IERR = 0;
  // ICOND counts from one, so condition 2 starts at entry 14.
  const std::span<const std::int32_t> rec = ICONDR.subspan(sz(14 * (ICOND - 1)), 14);
  const int wcode = rec[4], scode = rec[6], npts = rec[8];
  Spectrum wind, swell;
  // Unknown codes and a wind sea without directions are refused before
  // anything is defined.
  if (NDIR1 < 1 || !convert(wcode, PW.subspan(sz(rec[10] - 1)), wind) ||
      !convert(scode, PS.subspan(sz(rec[11] - 1)), swell)) {
    IERR = -1;
    ERRRTN("QAVIRR", 1000, LUNIT, IERR);
    return;
  }
  const int nwi = INSPAR(5), nwr = INSPAR(6);
  // Sizes and array numbers run in parallel. The first two arrays are integer, the rest real,
  // which the test i < 2 below relies on.
  const int sizes[7] = {3, 6, 10, wcode == 100 ? 2 * npts : 7, 2, 7, 2};
  const int arrays[7] = {NA, NA + 1, NB, NB + 1, NB + 2, NB + 3, NB + 4};
  for (int i = 0; i < 7; ++i) {
    int pos = 0;
    DEFAL1(IWA, arrays[i], sizes[i], i < 2 ? nwi : nwr, pos, 1100, IERR);
    if (IERR < 0) {
      IERR = -1;
      ERRRTN("QAVIRR", 1100, LUNIT, IERR);
      return;
    }
  }
  DMSCPY(IWA, 130, NB, 1200, IERR);
  if (IERR < 0) {
    IERR = -1;
    ERRRTN("QAVIRR", 1200, LUNIT, IERR);
    return;
  }
  const f1view<float> rw = real_view(IWA);
  PUTIN1(IWA, NA, 1, 1);
  PUTIN1(IWA, NA, 2, 0);
  PUTIN1(IWA, NA, 3, 0);
  // A system without spreading stores 0 directions here, while IPIRR still receives the true
  // number.
  const int head[6] = {wind.iwasp, rec[5] != 0 ? NDIR1 : 0, swell.iwasp, rec[7] != 0 ? NDIR2 : 0,
                       wcode == 100 ? npts : 0, 0};
  for (int i = 0; i < 6; ++i) PUTIN1(IWA, NA + 1, i + 1, head[i]);
  for (int k = 0; k < wind.npar; ++k) PUTRE1(IWA, rw, NB + 1, k + 1, wind.par[sz(k)]);
  // Each condition owns two consecutive entries: condition 3 reads entries 4 and 5.
  PUTRE1(IWA, rw, NB + 2, 1, DW[sz(2 * ICOND - 2)]);
  PUTRE1(IWA, rw, NB + 2, 2, DW[sz(2 * ICOND - 1)]);
  for (int k = 0; k < swell.npar; ++k) PUTRE1(IWA, rw, NB + 3, k + 1, swell.par[sz(k)]);
  PUTRE1(IWA, rw, NB + 4, 1, DS[sz(2 * ICOND - 2)]);
  PUTRE1(IWA, rw, NB + 4, 2, DS[sz(2 * ICOND - 1)]);
  IW115[0] = 1;
  IW115[1] = 1;
  IW115[2] = 0;
  IW115[3] = 0;
  const int low1 = ICTRL[16], low2 = ICTRL[17], nf1 = ICTRL[18], nf2 = ICTRL[19];
  IPIRR[0] = std::max(NDIR1, 1);
  IPIRR[1] = nf1;
  IPIRR[2] = low1;
  // An absent swell still counts as one direction.
  IPIRR[3] = std::max(NDIR2, 1);
  IPIRR[4] = nf2;
  IPIRR[5] = low2;
  for (int d = 0; d < NDIR1; ++d) DWASP[sz(d)] = DIR1[sz(d)];
  for (int d = 0; d < NDIR2; ++d) DWASP[sz(NDIR1 + d)] = DIR2[sz(d)];
  for (int i = 0; i < 5; ++i) WWASP[sz(i)] = FRQ[sz(i)];
  WWASP[5] = REGET1(IWA, rw, 130, 1);
  factors(wind, FRQ[0], low1, nf1, NDIR1, C1, SCR1, WEIGHT);
  // The offset matches the place where the swell directions start in DWASP.
  factors(swell, FRQ[0], low2, nf2, NDIR2, C2, SCR2, WEIGHT.subspan(sz(std::max(NDIR1, 1))));
  // Rows past nf1 are not copied, and the swell follows directly at nf1 * NDIR1.
  if (nf1 >= 1) std::copy(C1.begin(), C1.begin() + nf1 * NDIR1, FOUCOM.begin());
  if (NDIR2 >= 1 && nf2 >= 1)
    std::copy(C2.begin(), C2.begin() + nf2 * NDIR2, FOUCOM.begin() + nf1 * NDIR1);
}

float RADDEG(float A) { return A * 57.29578f; }

}  // namespace tendra
