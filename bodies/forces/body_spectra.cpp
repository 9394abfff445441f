/*
 * Finds a sea's characteristic period and puts wave spectra, parametric or tabulated, on an
 * equal-step frequency grid. WAVETP reads the period straight from a regular set; for an irregular
 * one it goes through WAMSPC, which maps the type code, and on to SISPEC, or through WANSPC for
 * tables, then takes the highest ordinate. SISPEC builds an Evaluator first, because its range
 * decides the grid on which the ordinates are then computed. The routines write IERR themselves
 * only on failure, so callers clear it first.
 */
#include "bodies/forces/body_spectra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/units.h"
#include "environment/waves/spectra.h"

namespace tendra {

namespace {

// One record for the whole program: SISPEC changes it only when it chooses a range itself, so on
// its other paths the width of an earlier spectrum stays.
BodySpectrumRecord record;

// Feet per metre of the Bretschneider evaluators, which work in feet.
constexpr float kFoot = 0.3048F;

// Drops the fraction towards zero, so 2.97 gives 2 and -0.5 gives 0; the grid indices below rely
// on this.
int trunc_int(float x) {
  return static_cast<int>(x);
}

// One evaluator ready for a grid: whether its parameters describe a sea,
// the limits lo_w, hi_w of its significant range and the ordinate at w.
struct Evaluator {
  bool sea = false;
  float lo_w = 0.0F, hi_w = 0.0F;
  std::function<float(float)> at;
};

// The limits are fixed multiples of a characteristic frequency of the sea. When sea is false the
// limits and the function mean nothing, so callers must test it before they use either.
Evaluator evaluator(int code, std::span<const float> PAR, float g, float PI, int NTAB) {
  const float twopi = 2.0F * PI;
  Evaluator e;
  switch (code) {
    case 1: {
      const float hs = PAR[0], t1 = PAR[1];
      e.sea = hs > 0.0F && t1 > 0.0F;
      e.lo_w = 0.4F * twopi / t1;
      e.hi_w = 4.0F * twopi / t1;
      e.at = [=](float w) { return SPPMOS(hs, t1, w, 1, g, PI); };
      break;
    }
    case 2: {
      const float hs = PAR[0];
      e.sea = hs > 0.0F;
      // For a height of 4, w0 = 6.283 / (3.86 * 2) = 0.814, which gives a range from 0.326 to
      // 3.26. Without a sea the root and the division are skipped.
      const float w0 = e.sea ? twopi / (3.86F * std::sqrt(hs)) : 0.0F;
      e.lo_w = 0.4F * w0;
      e.hi_w = 4.0F * w0;
      e.at = [=](float w) { return SPPMOS(hs, 0.0F, w, 2, g, PI); };
      break;
    }
    case 3: {
      const std::array<float, 6> p = {PAR[0], PAR[1], PAR[2], PAR[3], PAR[4], PAR[5]};
      e.sea = p[0] > 0.0F;
      e.lo_w = 0.5F * p[0];
      e.hi_w = 4.5F * p[0];
      e.at = [=](float w) { return SPJONS(p[0], p[1], p[2], p[3], p[4], p[5], w, g, PI); };
      break;
    }
    case 4: {
      const std::array<float, 7> p = {PAR[0], PAR[1], PAR[2], PAR[3], PAR[4], PAR[5], PAR[6]};
      e.sea = p[3] > 0.0F && p[4] > 0.0F;
      // The period in PAR(5) becomes a peak frequency, and the evaluator gets that instead: a
      // period of 10 gives 0.315 + 0.090 = 0.405, so the range is about 0.12 to 2.02.
      const float wp = e.sea ? 3.15F / p[4] + 8.98F / (p[4] * p[4]) : 0.0F;
      e.lo_w = 0.3F * wp;
      e.hi_w = 5.0F * wp;
      e.at = [=](float w) { return SPSCOT(p[0], p[1], p[2], p[3], wp, p[5], p[6], w); };
      break;
    }
    case 5: {
      e.sea = NTAB >= 1;
      if (e.sea) {
        e.lo_w = PAR[0];
        e.hi_w = PAR[NTAB - 1];
      }
      // The lambda holds a view of PAR, not a copy, so the table must outlive the evaluator. Its
      // own j starts at 1 and is kept from one frequency to the next.
      e.at = [PAR, NTAB, j = 1](float w) mutable { return SPNUME(PAR, w, j, NTAB); };
      break;
    }
    case 6: {
      const float hs = PAR[0];
      e.sea = hs > 0.0F;
      // Height alone sets two superposed peaks. For hs = 5 the parts are 4.2 and 2.7 high, with
      // peaks at about 0.556 and 0.946 rad/s. The range runs from below the first peak to above
      // the second, about 0.22 to 3.78.
      const std::array<float, 2> h = {0.84F * hs, 0.54F * hs};
      const std::array<float, 2> wm = {0.70F * std::exp(-0.046F * hs),
                                       1.15F * std::exp(-0.039F * hs)};
      const std::array<float, 2> lambda = {3.0F, 1.54F * std::exp(-0.062F * hs)};
      e.lo_w = 0.4F * wm[0];
      e.hi_w = 4.0F * wm[1];
      e.at = [=](float w) { return SPOCHI(h, wm, lambda, w); };
      break;
    }
    case 7:
    case 8: {
      float hs = 0.0F, T = 0.0F;
      if (code == 7) {
        const float u = PAR[0] / kFoot, fetch = PAR[1] / kFoot;
        e.sea = u > 0.0F && fetch > 0.0F;
        if (e.sea) {
          T = BRTPER(u, fetch);
          hs = BRTHGT(u, fetch);
        }
      } else {
        hs = PAR[0] / kFoot;
        T = PAR[1];
        e.sea = hs > 0.0F && T > 0.0F;
      }
      const float w0 = e.sea ? 3.0F * PI / T : 0.0F;
      e.lo_w = 0.4F * w0;
      e.hi_w = 4.0F * w0;
      // SPBRET takes cycles per second and works in feet. Two factors of kFoot bring the squared
      // height back to metres, and the division by 2 pi turns a density per hertz into one per
      // rad/s.
      e.at = [=](float w) { return SPBRET(hs, T, w / twopi) * kFoot * kFoot / twopi; };
      break;
    }
    // This code leaves the function empty, and calling it would throw. SISPEC therefore sends code
    // 9 to SPTORS, which fills the whole grid in one call.
    case 9: {
      const float hs = PAR[0], tp = PAR[1];
      e.sea = hs > 0.0F && tp > 0.0F;
      const float w0 = e.sea ? twopi / tp : 0.0F;
      e.lo_w = 0.25F * w0;
      e.hi_w = 7.0F * w0;
      break;
    }
    default:
      break;
  }
  return e;
}

// Only reports: no status is set and the grid stays as it is. nmax is the room the caller offered,
// not the number of frequencies finally used.
void coverage_warning(int LUNIT, int nmax, float DW, float WMIN) {
  unit_write_empty(LUNIT, 3);
  const auto text = [&](const Line& l) { unit_write(LUNIT, l.str()); };
  text(Line().X(7).A("*** WARNING FROM SISPEC -"));
  text(Line().X(7).A("    Number of frequencies times frequency increment"));
  text(Line()
           .X(7)
           .A("    (")
           .I(nmax, 5)
           .A(" *")
           .F(DW, 9, 4)
           .A(" =")
           .F(static_cast<float>(nmax) * DW, 9, 4)
           .A(" ) is less than "));
  text(Line()
           .X(7)
           .A("    wave frequency range (")
           .F(WMIN, 9, 4)
           .A(" -")
           .F(WMIN + record.width, 9, 4)
           .A(" )"));
  text(Line().X(7).A("    ie. You do not cover the spectrum frequency range"));
  unit_write(LUNIT, "");
  text(Line().X(7).A("*** Increase NUMBER OF FREQUENCIES or reduce TIME STEP"));
  text(Line().X(7).A("*** Computation continues"));
}

}  // namespace

BodySpectrumRecord body_spectrum_record() {
  return record;
}

void body_spectrum_reset() {
  record = BodySpectrumRecord{};
}

void SISPEC(std::span<float> S, int& N, float& WMIN, float& WMAX, float& DW,
            std::span<const float> PAR, float g, int ICODE, int NTAB, float PI, int LUNIT,
            int& IERR) {
  const int nmax = N;
  // The wanted limits move down to multiples of DW so that they join the spectrum's range on the
  // same grid: 0.33 with DW = 0.1 becomes 0.3. A single frequency skips this, since DW is then an
  // output.
  float wmin_user = WMIN, wmax_user = WMAX;
  if (nmax != 1 && (WMIN >= 0.0F || WMAX >= 0.0F)) {
    wmin_user = static_cast<float>(trunc_int(WMIN / DW)) * DW;
    wmax_user = static_cast<float>(trunc_int(WMAX / DW)) * DW;
  }
  if (ICODE == 0) {
    S[0] = 0.0F;
    N = 1;
    return;
  }
  if (ICODE < 0 || ICODE > 9) {
    IERR = -1;
    ERRRTN("SISPEC", 100, LUNIT, IERR);
    unit_write_empty(LUNIT, 3);
    unit_write(LUNIT, Line().X(6).A("***   ERROR IN SISPEC   ***").str());
    unit_write(LUNIT, Line().X(6).A("IMPROPER SPECTRUM CODE :").I(ICODE, 5).str());
    return;
  }
  const Evaluator e = evaluator(ICODE, PAR, g, PI, NTAB);
  if (!e.sea) {
    S[0] = 0.0F;
    N = 1;
    return;
  }
  if ((WMIN >= 0.0F) != (WMAX >= 0.0F)) {
    IERR = -1;
    ERRRTN("SISPEC", 200, LUNIT, IERR);
    unit_write(LUNIT, Line().X(6).A("INCONSISTENT SIGNS OF PARAMETERS WMIN AND WMAX").str());
    return;
  }
  // Negative limits ask for exact frequencies: the sign is dropped, all nmax points are used and
  // the spectrum's range has no say.
  if (WMIN < 0.0F) {
    WMIN = -WMIN;
    WMAX = -WMAX;
    N = nmax;
  } else if (nmax != 1) {
    // For a range of 0.25 to 2.55, DW = 0.1 and ample room, lower is 0.2 and n is 25. With wanted
    // limits inside that range, WMIN = 0.2 and WMAX = 2.5.
    const float lower = static_cast<float>(trunc_int(e.lo_w / DW)) * DW;
    int n = std::min(trunc_int(e.hi_w / DW), nmax);
    WMIN = std::min(lower, wmin_user);
    WMAX = std::max(wmax_user, static_cast<float>(n) * DW);
    // The grid starts no lower than one step, which keeps zero frequency out of the evaluators.
    if (WMIN < DW) WMIN = DW;
    // The 0.01 stops rounding from losing a step when the quotient falls just under a whole
    // number. In the example above 23.01 gives 23 points, and WMAX is then reset to the last of
    // them, 0.2 + 22 * 0.1 = 2.4.
    n = std::min(trunc_int((WMAX - WMIN) / DW + 0.01F), nmax);
    N = n;
    WMAX = static_cast<float>(N - 1) * DW + WMIN;
    record.width = e.hi_w - lower;
  }
  if (nmax == 1) {
    N = 1;
    DW = WMIN;
    WMAX = WMIN;
  }
  if (ICODE == 9) {
    SPTORS(1, N, WMIN, DW, S, PAR[0], PAR[1]);
  } else {
    for (int k = 0; k < N; ++k) S[k] = e.at(WMIN + static_cast<float>(k) * DW);
  }
  if (static_cast<float>(nmax) * DW < record.width) coverage_warning(LUNIT, nmax, DW, WMIN);
}

void WAMSPC(int IWASP, int& NFREQ, std::span<const float> PAR, int IEVAL, int& ICODE, float g,
            std::span<float> S, float& DW, float& WMIN, float& WMAX, std::span<float> EPAR,
            int LUNIT, int& IERR) {
  const float PI = 3.1415927F;
  std::fill(EPAR.begin(), EPAR.begin() + 6, 0.0F);
  // The JONSWAP parameters of a sea of (Hs, Tp) with peakedness gamma.
  auto jonswap = [&](float hs, float tp, float gamma) {
    EPAR[0] = 2.0F * PI / tp;
    // For hs = 4, tp = 10 and gamma = 3.3 the first parameter is 0.628 and this one is 5.061 * 16
    // * 0.657 / 10000 = 0.00532.
    EPAR[1] = 5.061F * hs * hs * (1.0F - 0.287F * std::log(gamma)) / (tp * tp * tp * tp);
    EPAR[2] = 1.25F;
    EPAR[3] = gamma;
    EPAR[4] = 0.07F;
    EPAR[5] = 0.09F;
  };
  switch (IWASP) {
    case 11:
      ICODE = 2;
      EPAR[0] = PAR[0];
      break;
    case 12:
      ICODE = 1;
      EPAR[0] = PAR[0];
      EPAR[1] = PAR[1];
      break;
    case 13:
      ICODE = 1;
      EPAR[0] = PAR[0];
      EPAR[1] = 1.0864F * PAR[1];
      break;
    case 21:
      ICODE = 3;
      std::copy_n(PAR.begin(), 6, EPAR.begin());
      break;
    case 22: {
      ICODE = 3;
      const float hs = PAR[0], tp = PAR[1];
      const float ratio = tp / std::sqrt(hs);
      float gamma = 1.0F;
      if (ratio <= 3.6F) {
        gamma = 5.0F;
      } else if (ratio < 5.0F) {
        // Between the two bounds gamma falls as the period grows for a given height. With hs = 4
        // and tp = 9 the ratio is 4.5, the inner bracket 0.0108 and the exponent about 0.437, so
        // gamma is about 1.55.
        gamma = std::exp(
            3.484F * (1.0F - 0.1975F * (0.036F - 0.0056F * ratio) * tp * tp * tp * tp / (hs * hs)));
      }
      jonswap(hs, tp, gamma);
      break;
    }
    case 23:
      ICODE = 3;
      jonswap(PAR[0], PAR[1], PAR[2]);
      break;
    case 24:
      ICODE = 9;
      EPAR[0] = PAR[0];
      EPAR[1] = PAR[1];
      break;
    default:
      unit_write(LUNIT, Line()
                            .X(5)
                            .A("*** ERROR *** Wave spectrum type code , IWASP = ")
                            .I(IWASP, 5)
                            .A(" Illegal value")
                            .str());
      IERR = -1;
      ERRWAR("WAMSPC", 100, LUNIT, IERR);
      return;
  }
  // The constants of these types hold in metres and seconds only.
  const bool metric = IWASP == 11 || IWASP == 22 || IWASP == 23 || IWASP == 24;
  if (metric && (g < 9.80F || g > 9.82F)) {
    unit_write(LUNIT, Line()
                          .A(" *** WARNING FROM WAMSPC - SPECTRUM TYPE IWASP =")
                          .I(IWASP, 4)
                          .A(" ASSUMES METRES AND SECONDS, G =")
                          .G(g, 12, 5)
                          .str());
  }
  if (IEVAL != 1) return;
  int status = 0;
  // The table length is 0 because the mapping above yields codes 1, 2, 3 and 9 only, never the
  // tabulated code 5. A separate status keeps a value already in IERR from being taken for a
  // failure here.
  SISPEC(S, NFREQ, WMIN, WMAX, DW, EPAR, g, ICODE, 0, PI, LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("WAMSPC", 200, LUNIT, IERR);
  }
}

void WANSPC(int NTAB, int NSPEC, std::span<const float> FREQ, std::span<const float> ORD, int& N,
            std::span<float> S, float DW, float& WMIN, float& WMAX, int LUNIT, int& IERR) {
  const float first = FREQ[0], last = FREQ[NTAB - 1];
  // Index 1 is the lowest allowed, so zero frequency is left out. A table from 0.25 to 1.32 with
  // DW = 0.1 gives i1 = 2 and, rounded up, i2 = 14: 13 points from 0.2 to 1.4.
  const int i1 = std::max(1, trunc_int(first / DW));
  int i2 = trunc_int(last / DW);
  if (std::fmod(last, DW) > 0.0F) ++i2;
  i2 = std::min(i2, N);
  N = i2 - i1 + 1;
  WMIN = static_cast<float>(i1) * DW;
  WMAX = static_cast<float>(i2) * DW;
  for (int k = 0; k < N; ++k) {
    const float w = WMIN + static_cast<float>(k) * DW;
    for (int l = 0; l < NSPEC; ++l) {
      float y = 0.0F, slope = 0.0F;
      int status = 0;
      LINT1(FREQ, ORD.subspan(static_cast<std::size_t>(l) * static_cast<std::size_t>(NTAB)), NTAB,
            NTAB, w, y, slope, LUNIT, status);
      if (status < 0) {
        IERR = -1;
        ERRWAR("WANSPC", 100, LUNIT, IERR);
        return;
      }
      // Spectra are interleaved by frequency: with NSPEC = 2, the second spectrum at the fourth
      // frequency goes to S[7].
      S[static_cast<std::size_t>(NSPEC * k + l)] = std::max(y, 0.0F);
    }
  }
}

void wave_selection_refusal(int IREW, int IIRW, int LUNIT) {
  unit_write(
      LUNIT,
      Line().X(7).A("ERROR in wave parameters, IREW = ").I(IREW, 5).A(" IIRW = ").I(IIRW, 5).str());
  unit_write(LUNIT, Line().X(7).A("One of the parameters must be > 0 and the other = 0").str());
}

// Both counts are tested before returning, so one call can report both messages.
bool wave_record_refused(int NDIR1, int NFREQ, int LUNIT) {
  if (NDIR1 < 1) {
    unit_write(
        LUNIT,
        Line().X(7).A("NDIR1 = ").I(NDIR1, 5).A(" Number of direction(s) for wind sea ").str());
    unit_write(LUNIT, Line().X(7).A("description must be > 0 ").str());
  }
  if (NFREQ < 1) {
    unit_write(LUNIT, Line().X(7).A("No. of frequencies = ").I(NFREQ, 5).A(" must be > 0 ").str());
  }
  return NDIR1 < 1 || NFREQ < 1;
}

void WAVETP(int IREW, int IIRW, int NREW, std::span<const float> REGULAR,
            std::span<const std::int32_t> IRW, std::span<const float> PAR, int NFREQ,
            std::span<float> S, float DW, float g, float& TP, int LUNIT, int& IERR) {
  if (IREW > 0 && IIRW > 0) {
    wave_selection_refusal(IREW, IIRW, LUNIT);
    IERR = -1;
    ERRWAR("WAVETP", 100, LUNIT, IERR);
    return;
  }
  if (IREW <= 0 && IIRW <= 0) return;
  if (IREW > 0) {
    float amax = 0.0F;
    for (int i = 0; i < NREW; ++i) {
      // The first component is taken whatever its amplitude, so TP is set whenever the set is not
      // empty. On equal amplitudes the earlier one wins: 1, 2, 2 with periods 8, 10, 12 gives 10.
      if (i == 0 || REGULAR[i] > amax) {
        amax = REGULAR[i];
        TP = REGULAR[NREW + i];
      }
    }
    return;
  }
  const int IWASP = IRW[4];
  const int NDIR1 = IRW[12];
  if (wave_record_refused(NDIR1, NFREQ, LUNIT)) {
    IERR = -1;
    ERRWAR("WAVETP", 200, LUNIT, IERR);
    return;
  }
  if (IWASP > 100) return;
  const float twopi = 6.2831855F;
  // TP from the peak of the ordinates S(1..n) at WMIN + (k-1) DW.
  auto peak_period = [&](int n, float wmin) {
    int kmax = 0;
    for (int k = 1; k < n; ++k) {
      // The strict comparison keeps the lowest frequency among equal peaks. A peak at k = 4 with
      // wmin = 0.2 and DW = 0.1 lies at 0.6 rad/s, a period of 10.5 s.
      if (S[k] > S[kmax]) kmax = k;
    }
    TP = twopi / (wmin + static_cast<float>(kmax) * DW);
  };
  auto fill_frequencies = [&](int n, float wmin) {
    for (int k = 0; k < n; ++k) S[NFREQ + k] = wmin + static_cast<float>(k) * DW;
  };
  int status = 0;
  if (IWASP < 100) {
    int n = NFREQ, code = 0;
    float dw = DW, wmin = 100.0F, wmax = 0.0F;
    std::array<float, 6> epar{};
    WAMSPC(IWASP, n, PAR, 1, code, g, S, dw, wmin, wmax, epar, LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("WAVETP", 300, LUNIT, IERR);
      return;
    }
    fill_frequencies(n, wmin);
    peak_period(n, wmin);
    return;
  }
  // Numerically given spectra: frequencies, directions, then one column
  // of ordinates per direction.
  const int NTAB = IRW[8];
  for (int l = 0; l < NDIR1; ++l) {
    int n = NFREQ;
    float wmin = 0.0F, wmax = 0.0F;
    // With NTAB = 20 and NDIR1 = 3, the column of the third direction starts at 20 + 3 + 40 = 63.
    const auto column = PAR.subspan(static_cast<std::size_t>(NTAB + NDIR1 + l * NTAB),
                                    static_cast<std::size_t>(NTAB));
    WANSPC(NTAB, 1, PAR, column, n, S, DW, wmin, wmax, LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("WAVETP", 400, LUNIT, IERR);
      return;
    }
    // The grid depends on the table's frequencies, DW and NFREQ, which are the same for each
    // direction, so the frequencies are written once.
    if (l == 0) fill_frequencies(n, wmin);
    peak_period(n, wmin);
  }
}

}  // namespace tendra
