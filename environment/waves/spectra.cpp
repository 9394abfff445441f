/*
 * Evaluates wave energy spectra selected by a numeric code and derives wave height, peak period
 * and zero-crossing period from the same parameter words. SPEC has spectrum_kind turn the code
 * into a reference frequency, range factors and an ordinate function, settles the frequency grid,
 * fills it and warns when the grid is too short. The height and period functions use closed
 * formulas where a kind has them, and otherwise integrate or search a table or a fine grid. The
 * Bretschneider routines work in feet and hertz, so their callers convert. One file-level state
 * object carries values from call to call until spectra_reset clears it.
 */
#include "environment/waves/spectra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/file_damage.h"

namespace tendra {

namespace {

// Feet per metre conversions of the Bretschneider kinds.
constexpr float kFoot = 0.3048f;

// What the spectrum routine and the sea-state parameters keep between calls.
struct SpectraState {
  float bret_period = 0.0f;
  float bret_height = 0.0f;
  // Set only when SPEC chooses the range itself. A call with negative limits leaves the earlier
  // value in place, and the 0 after a reset keeps the coverage warning silent.
  float width = 0.0f;     // frequency range of the last spectrum, for the coverage check
  // One-based, as SPECTP counts the table's points.
  int table_peak = 0;     // peak index of the last numerically defined spectrum
};
SpectraState state;

int trunc_int(float x) { return static_cast<int>(x); }

// The JONSWAP parameters of code 9 from (Hs, Tp, gamma); false when they
// describe no spectrum.
bool jonswap_from_sea_state(float hs, float tp, float gamma, float twopi, float& wp,
                            float& alpha) {
  // The negated comparisons also turn away NaN, which a plain "<= 0" test would let through.
  if (!(tp > 0.0f) || !(gamma > 0.0f)) return false;
  const float base = 1.0f - 0.287f * std::log(gamma);
  // Rejects large gamma: ln(gamma) must stay below 1/0.287, so gamma below about 32.6. Beyond that
  // the fourth root and alpha have no meaning.
  if (!(base > 0.0f)) return false;
  // T is the zero-crossing period that belongs to Tp. With Hs = 4, Tp = 10 and gamma = 3.3, base
  // is 0.657, T is 7.89 and alpha is 0.0053; SPECHS code 3 inverts this and returns about 4 again.
  const float T = tp / (1.4072f * std::pow(base, 0.25f));
  wp = twopi / tp;
  alpha = 1.2905f * hs * hs / (T * T * T * T);
  return wp > 0.0f && alpha > 0.0f && std::isfinite(alpha);
}

// Ochi-Hubble parameters of a sea of height hs.
struct Ochi {
  float h[2], wm[2], lambda[2];
};
// Index 0 is the lower-frequency component, index 1 the higher one. Their squared heights add up
// to nearly the whole sea: 0.84^2 + 0.54^2 = 0.997. The exponentials expect hs in metres.
Ochi ochi_parameters(float hs) {
  return {{0.84f * hs, 0.54f * hs},
          {0.7f * std::exp(-0.046f * hs), 1.15f * std::exp(-0.039f * hs)},
          {3.0f, 1.54f * std::exp(-0.062f * hs)}};
}

float ochi_at(const Ochi& o, float w) { return SPOCHI(o.h, o.wm, o.lambda, w); }

// Bretschneider ordinate in metres of a sea of (hs, T) in feet at w (rad/s).
float bretschneider_at(float hs_ft, float T, float w, float twopi) {
  // SPBRET takes hertz and returns square feet per hertz. The two foot factors make that square
  // metres, and the division by 2 pi makes it a density per rad/s.
  return SPBRET(hs_ft, T, w / twopi) * kFoot * kFoot / twopi;
}

}  // namespace

void spectra_reset() { state = SpectraState{}; }

// Returns a view into PARAMS, not a copy, so it is usable only while that array lives. A request
// that does not fit is reported and gives an empty result, which the caller must test before use.
std::optional<std::span<float>> sea_state_spectrum(std::span<float> PARAMS, int N, int CODE,
                                                   int NTAB, int K, int UNIT) {
  const std::int64_t held = static_cast<std::int64_t>(PARAMS.size());
  // The products are formed in 64 bits so that a damaged, huge count cannot overflow and pass the
  // size test.
  if (CODE == 5) {
    // The table's frequencies, then its densities: NTAB of each.
    const std::int64_t words = 2 * static_cast<std::int64_t>(NTAB);
    if (NTAB >= 1 && words <= held) return PARAMS.first(static_cast<std::size_t>(words));
    file_damage_report(UNIT, "NUMERICAL SPECTRUM OF " + std::to_string(NTAB) + " POINTS: ARRAY " +
                                 std::to_string(N) + " OF " + std::to_string(held) +
                                 " WORDS, NOT " + std::to_string(std::max<std::int64_t>(words, 2)));
    return std::nullopt;
  }
  // Sea state K is one-based with seven words each: K = 3 ends at word 21, and the view starts at
  // offset 14.
  const std::int64_t end = 7 * static_cast<std::int64_t>(K);
  if (K >= 1 && end <= held) return PARAMS.subspan(static_cast<std::size_t>(end - 7), 7);
  file_damage_report(UNIT, "SEA STATE " + std::to_string(K) + ": ARRAY " + std::to_string(N) +
                               " OF " + std::to_string(held) + " WORDS, NOT " +
                               std::to_string(end));
  return std::nullopt;
}

// ICODE 2 needs only HS, while any other code uses HS and T. The period, or HS for code 2, must be
// nonzero because it is divided by unchecked.
float SPPMOS(float HS, float T, float W, int ICODE, float G, float /*PI*/) {
  float A, B;
  if (ICODE == 2) {
    A = 0.0081f * G * G;
    B = 3.11f / (HS * HS);
  } else {
    const float t4 = T * T * T * T;
    A = 173.0f * HS * HS / t4;
    B = 691.0f / t4;
  }
  // A zero or negative frequency is moved to a tiny positive one. x then becomes huge for an
  // ordinary sea, and the next test returns 0 instead of dividing by zero.
  const float w = W <= 0.0f ? 0.0001f : W;
  const float w4 = w * w * w * w;
  const float x = B / w4;
  // exp(-160) is about 1e-70, far below what a float can hold.
  if (x > 160.0f) return 0.0f;
  const float s = A * std::exp(-x) / (w4 * w);
  return s < 1.0e-10f ? 0.0f : s;
}

// Every shape parameter that is zero or negative is replaced by a default, so a caller can leave
// words blank. WP has no default and must be positive.
float SPJONS(float WP, float ALPHA, float BETA, float GAMMA, float SIGA, float SIGB, float W,
             float G, float /*PI*/) {
  const float alpha = ALPHA <= 0.0f ? 0.008f : ALPHA;
  const float beta = BETA <= 0.0f ? 1.25f : BETA;
  const float gamma = GAMMA <= 0.0f ? 3.3f : GAMMA;
  const float siga = SIGA <= 0.0f ? 0.07f : SIGA;
  const float sigb = SIGB <= 0.0f ? 0.09f : SIGB;
  const float w = W <= 0.0f ? 0.0001f : W;
  const float sigma = w <= WP ? siga : sigb;
  const float r = -(w - WP) * (w - WP) / (2.0f * sigma * sigma * WP * WP);
  const float w4 = w * w * w * w;
  const float wp4 = WP * WP * WP * WP;
  float e = -beta * wp4 / w4;
  // The peak enhancement gamma^exp(r) is added as a logarithm, so a single exponential does all
  // the work. At w = WP r is 0 and the full gamma applies. Far above the peak exp(r) is negligible
  // and is skipped.
  if (!(w > WP && r < -50.0f)) e += std::log(gamma) * std::exp(r);
  const float s = alpha * G * G / (w4 * w) * std::exp(e);
  return s < 1.0e-10f ? 0.0f : s;
}

// The density depends on the distance d from the peak and is zero outside the open interval (dlo,
// dhi). At the peak it is a HS^2; with the defaults and d = 0.1 the exponential is about 0.52,
// giving 0.111 HS^2.
float SPSCOT(float A, float B, float C, float HS, float WP, float DLO, float DHI, float W) {
  const float a = A <= 0.0f ? 0.214f : A;
  const float b = B <= 0.0f ? 0.065f : B;
  const float c = C <= 0.0f ? 0.26f : C;
  const float dlo = DLO <= 0.0f ? -0.26f : DLO;
  const float dhi = DHI <= 0.0f ? 1.65f : DHI;
  const float d = W - WP;
  if (d == 0.0f) return a * HS * HS;
  // Must come before the square root: with the default c = 0.26 and dlo = -0.26, it keeps d + c
  // positive.
  if (d <= dlo || d >= dhi) return 0.0f;
  const float s = a * HS * HS * std::exp(-std::sqrt(d * d / (b * (d + c))));
  return s < 1.0e-10f ? 0.0f : s;
}

// TAB holds NTAB ascending frequencies followed by NTAB densities. J carries the last interval
// from call to call as a starting point; it affects only the speed, since the search moves both
// ways from any value.
float SPNUME(std::span<const float> TAB, float W, int& J, int NTAB) {
  if (NTAB < 1 || W < TAB[0] || W > TAB[NTAB - 1]) return 0.0f;
  if (NTAB == 1) return TAB[1];
  // The single-point table has already returned, so the clamp's upper bound is at least 1.
  int j = std::clamp(J - 1, 1, NTAB - 1);
  // Tables searched with ascending frequencies move one step at a time.
  while (j > 1 && W <= TAB[j - 1]) --j;
  while (j < NTAB - 1 && W > TAB[j]) ++j;
  J = j;
  const float f0 = TAB[j - 1], f1 = TAB[j];
  const float s0 = TAB[NTAB + j - 1], s1 = TAB[NTAB + j];
  // Exact hits return the tabulated density. They also leave before the division, so a repeated
  // first frequency does not form 0/0.
  if (W == f1) return s1;
  if (W == f0) return s0;
  return s0 + (W - f0) * (s1 - s0) / (f1 - f0);
}

// Sums two components, each with its own height, peak frequency and shape exponent. H, WM and
// LAMBDA need two entries each.
float SPOCHI(std::span<const float> H, std::span<const float> WM, std::span<const float> LAMBDA,
             float W) {
  // The density falls to 0 at w = 0; the formula itself would form 0*inf.
  if (W <= 0.0f) return 0.0f;
  float s = 0.0f;
  for (int j = 0; j < 2; ++j) {
    const float p = 4.0f * LAMBDA[j] + 1.0f;
    const float wm4 = WM[j] * WM[j] * WM[j] * WM[j];
    const float r = WM[j] / W;
    // GAMFAC(x) is Gamma(1 + x), so the argument is lambda - 1 to obtain Gamma(lambda). A positive
    // lambda keeps that argument above -1, clear of the negative integers at which GAMFAC stops
    // the run.
    s += std::pow(p / 4.0f * wm4, LAMBDA[j]) / GAMFAC(LAMBDA[j] - 1.0f) * H[j] * H[j] *
         std::pow(W, -p) * std::exp(-(p / 4.0f) * r * r * r * r);
  }
  s *= 0.25f;
  return s < 1.0e-9f ? 0.0f : s;
}

// U is in feet per second and FETCH in feet, to match the 32.16 for gravity. X is the
// dimensionless fetch; U must not be zero. For a long fetch the tanh tends to 1 and the period
// depends on wind speed alone.
float BRTPER(float U, float FETCH) {
  const float X = 32.16f * FETCH / (U * U);
  return 1.2f * (6.2831855f * U / 32.16f) * std::tanh(0.077f * std::pow(X, 0.25f));
}

float BRTHGT(float U, float FETCH) {
  const float X = 32.16f * FETCH / (U * U);
  return 0.283f * (U * U / 32.16f) * std::tanh(0.0125f * std::pow(X, 0.42f));
}

float SPBRET(float HS, float T, float F) {
  const float t4 = T * T * T * T;
  const float f4 = F * F * F * F;
  const float x = 1.0f / (t4 * f4);
  // Written as a negation so that F = 0, where x is infinite, and NaN both return 0 here.
  if (!(x <= 160.0f)) return 0.0f;
  const float s = 0.25f * HS * HS / t4 / (f4 * F) * std::exp(-x);
  return s < 1.0e-10f ? 0.0f : s;
}

// Gamma(1 + X), not Gamma(X). Shifting by whole steps brings the argument into [0, 1), where the
// polynomial holds, and f collects the factors. X = 2 gives f = 2 * 1 and t = 0, hence 2.
float GAMFAC(float X) {
  // Gamma(1 + X) has poles at -1, -2 and so on. Without this stop the upward shift would divide by
  // zero.
  if (X < 0.0f && X == std::floor(X)) {
    unit_write(kUnitStdout, Line().A("*** ATTEMPTED TO TAKE GAMMA FUNCTION OF").G(X, 14, 6).str());
    stop_run(1);
  }
  float t = X;
  float f = 1.0f;
  while (t >= 1.0f) {
    f *= t;
    t -= 1.0f;
  }
  while (t < 0.0f) {
    t += 1.0f;
    f /= t;
  }
  const float g = 1.0f +
                  t * (-0.57719165f +
                       t * (0.9882059f +
                            t * (-0.89705694f +
                                 t * (0.9182069f +
                                      t * (-0.7567041f +
                                           t * (0.4821994f + t * (-0.19352782f + t * 0.03586834f)))))));
  return f * g;
}

// The ordinary Gamma(X), unlike GAMFAC. From 2.5 up it uses Stirling's series, whose leading
// constant is the square root of 2 pi; below that it inverts the power series of 1/Gamma.
double GAMMAF(double X) {
  if (X >= 2.5) {
    const double x = X;
    return 2.5066282749176025 * std::pow(x, x - 0.5) * std::exp(-x) *
           (1.0 + 1.0 / (12.0 * x) + 1.0 / (288.0 * x * x) - 139.0 / (51840.0 * x * x * x) -
            571.0 / (2488320.0 * x * x * x * x));
  }
  // The power series of 1/Gamma(x).
  static constexpr double c[26] = {
      1.0,
      0.5772156649015329,
      -0.6558780715202538,
      -0.0420026350340952,
      0.1665386113822915,
      -0.0421977345555443,
      -0.0096219715278770,
      0.0072189432466630,
      -0.0011651675918591,
      -0.0002152416741149,
      0.0001280502823882,
      -0.0000201348547807,
      -0.0000012504934821,
      0.0000011330272320,
      -0.0000002056338417,
      0.0000000061160950,
      0.0000000050020075,
      -0.0000000011812746,
      0.0000000001043427,
      0.0000000000077823,
      -0.0000000000036968,
      0.0000000000005100,
      -0.0000000000000206,
      -0.0000000000000054,
      0.0000000000000014,
      0.0000000000000001};
  double sum = 0.0;
  // Horner's scheme runs from the highest coefficient down. The series starts at the first power
  // of X, so the factor X left out here is put back in the division below.
  for (int k = 25; k >= 0; --k) sum = sum * X + c[k];
  return 1.0 / (sum * X);
}

// Splits a sea into two peaks whose squared heights add up to HS^2. tf separates the two cases: HS
// = 4 gives tf = 10.5 s, so TP = 8 takes the first branch with rw = 0.867, H1 = 3.47 and H2 =
// 1.99. The constants expect metres and seconds.
TorsethaugenPeaks TORPAR(float HS, float TP) {
  constexpr float g = 9.81f;
  constexpr float twopi = 6.2831855f;
  TorsethaugenPeaks p{};
  const float tf = 6.6f * std::pow(HS, 1.0f / 3.0f);
  const float n = 0.5f * std::sqrt(HS) + 3.2f;
  p.N1 = p.N2 = n;
  p.M1 = 4.0f;
  p.gamma2 = 1.0f;
  p.Tp1 = TP;
  if (TP <= tf) {
    const float el = (tf - TP) / (tf - 2.0f * std::sqrt(HS));
    const float rw = 0.7f + 0.3f * std::exp(-(2.0f * el) * (2.0f * el));
    p.H1 = rw * HS;
    p.gamma1 = 35.0f * (1.0f + 3.5f * std::exp(-HS)) *
               std::pow(twopi * p.H1 / (g * TP * TP), 0.857f);
    // The max guards the root against a slightly negative argument from rounding. At TP = tf rw is
    // 1, H2 is 0, and TORPEK skips the second peak.
    p.H2 = std::sqrt(std::max(1.0f - rw * rw, 0.0f)) * HS;
    p.Tp2 = tf + 2.0f;
    p.M2 = 4.0f;
  } else {
    // eu grows from 0 at tf to 1 at 25 s and stays there. The test on tf avoids dividing by a
    // difference near zero or below it in extreme seas.
    float eu = tf > 24.9f ? 1.0f : std::min((TP - tf) / (25.0f - tf), 1.0f);
    // For eu = 1 this tends to 0.6, which leaves the second peak 0.8 HS, since 0.36 + 0.64 = 1.
    const float rs = 0.6f + 0.4f * std::exp(-(eu / 0.3f) * (eu / 0.3f));
    p.H1 = rs * HS;
    p.gamma1 = std::min(35.0f * (1.0f + 3.5f * std::exp(-HS)) *
                            std::pow(twopi * HS / (g * tf * tf), 0.857f) * (1.0f + 6.0f * eu),
                        50.0f);
    p.H2 = std::sqrt(std::max(1.0f - rs * rs, 0.0f)) * HS;
    p.M2 = 4.0f * (1.0f - 0.7f * std::exp(-HS / 3.0f));
    const float q = (p.N2 - 1.0f) / p.M2;
    const float g0 = p.M2 * std::pow(p.N2 / p.M2, q) / static_cast<float>(GAMMAF(q));
    // The swell peak period of the published model: the root with the
    // negative exponent (the positive one puts the peak near 0.1 s).
    const float base = 16.0f * 0.08f * (1.0f - std::exp(-HS / 3.0f)) * std::pow(0.4f, p.N2) /
                       (g0 * p.H2 * p.H2);
    // The lower limit keeps Tp2 positive even when H2 is 0 and base is infinite, where the power
    // itself gives 0.
    p.Tp2 = std::max(std::pow(base, -1.0f / (p.N2 - 1.0f)), 0.1f);
  }
  return p;
}

// Adds one peak to S rather than assigning it, so the caller must clear S first. A peak without
// positive height and period adds nothing. IUNIT 1 means frequencies in rad/s, other values hertz.
void TORPEK(int IUNIT, int N, float WMIN, float DW, std::span<float> S, float H, float TP,
            float GAMMA, float PN, float PM) {
  if (!(H > 0.0f) || !(TP > 0.0f)) return;
  float fp = 1.0f / TP;
  const float q = (PN - 1.0f) / PM;
  // g0 normalises the spectrum without peak enhancement, and ag corrects for the area that GAMMA
  // adds. For GAMMA = 1 the logarithm is 0 and, with the exponents TORPAR produces, ag is 1.
  const float g0 = PM * std::pow(PN / PM, q) / static_cast<float>(GAMMAF(q));
  const float f3 = 2.2f * std::pow(PM, -3.3f) + 0.57f;
  const float f4 = 0.53f - 0.58f * std::pow(PM, 0.37f);
  const float f5 = 0.94f - 1.04f * std::pow(PM, -1.9f);
  const float lg = std::log(GAMMA);
  const float ag = (1.0f + 4.1f * std::pow(PN - 2.0f * std::pow(PM, 0.28f) + 5.3f,
                                           0.96f - 1.45f * std::pow(PM, 0.1f)) *
                               std::pow(lg, f3 * std::pow(PN, f4) + f5)) /
                   GAMMA;
  // Scales the peak so that its area is H^2/16. This must use fp in hertz: computed after the
  // conversion below, E would be divided by 2 pi twice.
  float E = H * H * g0 * ag / (16.0f * fp);
  if (IUNIT == 1) {
    fp *= 6.2831855f;
    E /= 6.2831855f;
  }
  for (int k = 0; k < N; ++k) {
    const float w = WMIN + static_cast<float>(k) * DW;
    if (w <= 0.0f) continue;
    const float x = w / fp;
    const float sigma = x < 1.0f ? 0.07f : 0.09f;
    const float d = (x - 1.0f) / sigma;
    S[k] += E * std::pow(x, -PN) * std::exp(-(PN / PM) * std::pow(x, -PM)) *
            std::pow(GAMMA, std::exp(-0.5f * d * d));
  }
}

void SPTORS(int IUNIT, int N, float WMIN, float DW, std::span<float> S, float HS, float TP) {
  const TorsethaugenPeaks p = TORPAR(HS, TP);
  // TORPEK accumulates, so the old contents must go before the two peaks are added.
  std::fill_n(S.begin(), std::max(N, 0), 0.0f);
  TORPEK(IUNIT, N, WMIN, DW, S, p.H1, p.Tp1, p.gamma1, p.N1, p.M1);
  TORPEK(IUNIT, N, WMIN, DW, S, p.H2, p.Tp2, p.gamma2, p.N2, p.M2);
}

namespace {

// One spectrum kind ready for evaluation: its reference frequency w0,
// range factors a < b and the ordinate at w (code 10 fills whole grids).
struct Kind {
  // When false, at may be empty or w0 meaningless, so it has to be tested first. SPEC then returns
  // a single zero ordinate.
  bool ok = false;
  float w0 = 0.0f, a = 0.0f, b = 0.0f;
  std::function<float(float)> at;
};

// Checks the parameters of one code and binds them into the ordinate function. An unknown code
// returns with ok false.
Kind spectrum_kind(int code, std::span<const float> PAR, float G, float PI, int NTAB) {
  const float twopi = 2.0f * PI;
  Kind k;
  switch (code) {
    case 1: {
      const float hs = PAR[0], t1 = PAR[1];
      k.ok = hs > 0.0f && t1 > 0.0f;
      k.w0 = twopi / t1;
      k.a = 0.4f;
      k.b = 4.0f;
      k.at = [=](float w) { return SPPMOS(hs, t1, w, 1, G, PI); };
      break;
    }
    case 2: {
      const float hs = PAR[0];
      k.ok = hs > 0.0f;
      k.w0 = twopi / (3.86f * std::sqrt(hs));
      k.a = 0.4f;
      k.b = 4.0f;
      k.at = [=](float w) { return SPPMOS(hs, 0.0f, w, 2, G, PI); };
      break;
    }
    case 3: {
      const float wp = PAR[0], al = PAR[1], be = PAR[2], ga = PAR[3], sa = PAR[4], sb = PAR[5];
      k.ok = wp > 0.0f && al > 0.0f;
      k.w0 = wp;
      k.a = 0.5f;
      k.b = 4.5f;
      k.at = [=](float w) { return SPJONS(wp, al, be, ga, sa, sb, w, G, PI); };
      break;
    }
    case 9: {
      float wp = 0.0f, al = 0.0f;
      k.ok = jonswap_from_sea_state(PAR[0], PAR[1], PAR[2], twopi, wp, al);
      const float ga = PAR[2];
      k.w0 = wp;
      k.a = 0.5f;
      k.b = 4.5f;
      k.at = [=](float w) { return SPJONS(wp, al, 1.25f, ga, 0.07f, 0.09f, w, G, PI); };
      break;
    }
    case 4: {
      const float T = PAR[4];
      k.ok = PAR[3] > 0.0f && T > 0.0f;
      // The peak frequency comes from the period: T = 10 gives 0.315 + 0.0898 = 0.405 rad/s. It
      // takes the place of word 5 in the call below.
      const float wp = k.ok ? 3.15f / T + 8.98f / (T * T) : 0.0f;
      k.w0 = wp;
      k.a = 0.3f;
      k.b = 5.0f;
      const std::array<float, 7> p = {PAR[0], PAR[1], PAR[2], PAR[3], PAR[4], PAR[5], PAR[6]};
      k.at = [=](float w) { return SPSCOT(p[0], p[1], p[2], p[3], wp, p[5], p[6], w); };
      break;
    }
    case 5: {
      k.ok = NTAB >= 1;
      // The function holds a view of the table, so PAR must outlive it. Its own j remembers the
      // interval, which makes an ascending sweep cheap.
      k.at = [PAR, NTAB, j = 1](float w) mutable { return SPNUME(PAR, w, j, NTAB); };
      break;
    }
    case 6: {
      const Ochi o = ochi_parameters(PAR[0]);
      k.ok = PAR[0] > 0.0f;
      k.at = [o](float w) { return ochi_at(o, w); };
      break;
    }
    case 7:
    case 8: {
      float hs, T;
      if (code == 7) {
        // Wind speed and fetch arrive in metres and are turned into feet for BRTPER and BRTHGT.
        const float u = PAR[0] / kFoot, f = PAR[1] / kFoot;
        k.ok = u > 0.0f && f > 0.0f;
        T = k.ok ? BRTPER(u, f) : 0.0f;
        hs = k.ok ? BRTHGT(u, f) : 0.0f;
      } else {
        hs = PAR[0] / kFoot;
        T = PAR[1];
        k.ok = T > 0.0f;
      }
      if (k.ok) {
        state.bret_period = T;
        state.bret_height = hs;
      }
      k.w0 = k.ok ? 3.0f * PI / T : 0.0f;
      k.a = 0.4f;
      k.b = 4.0f;
      k.at = [=](float w) { return bretschneider_at(hs, T, w, twopi); };
      break;
    }
    case 10: {
      const float hs = PAR[0], tp = PAR[1];
      k.ok = hs > 0.0f && tp > 0.0f;
      k.w0 = k.ok ? twopi / tp : 0.0f;
      k.a = 0.25f;
      k.b = 7.0f;
      // Each call derives both peaks anew for a single frequency, so whole grids go straight to
      // SPTORS instead.
      k.at = [=](float w) {
        float s = 0.0f;
        SPTORS(1, 1, w, 0.0f, std::span<float>(&s, 1), hs, tp);
        return s;
      };
      break;
    }
    default:
      break;
  }
  return k;
}

}  // namespace

// On entry N is the number of ordinates wanted; on return it is the number filled. Limits that are
// both zero or positive let SPEC choose the range and widen it to include them, both negative fix
// the start exactly, and mixed signs are an error. N = 1 evaluates at WMIN alone.
void SPEC(std::span<float> S, int& N, float& WMIN, float& WMAX, float DW,
          std::span<const float> PAR, float G, int IWASP, int NTAB, float PI, int LUNIT,
          int& IERR) {
  IERR = 0;
  const int nx = N;
  float wmin_grid = WMIN;
  float wmax_grid = WMAX;
  if (nx != 1 && (WMIN >= 0.0f || WMAX >= 0.0f)) {
    // Limits are cut to whole multiples of DW, so 0.33 with a step of 0.05 becomes 0.30.
    wmin_grid = static_cast<float>(trunc_int(WMIN / DW)) * DW;
    wmax_grid = static_cast<float>(trunc_int(WMAX / DW)) * DW;
  }
  if (IWASP == 0) {
    S[0] = 0.0f;
    N = 1;
    return;
  }
  if (IWASP < 0 || IWASP > 10) {
    IERR = -1;
    ERRRTN("SPEC  ", 20, LUNIT, IERR);
    unit_write(LUNIT, Line().X(5).A("***   ERROR IN SPEC   ***").str());
    unit_write(LUNIT, Line().X(5).A("IMPROPER SPECTRUM CODE :").I(IWASP, 5).str());
    return;
  }
  // Fixed constants of these kinds are in metres and seconds.
  const bool metric_kind = IWASP == 2 || (IWASP >= 6 && IWASP <= 10);
  // Only a warning: the spectrum is still computed with the given G.
  if (metric_kind && (G < 9.80f || G > 9.82f)) {
    unit_write(LUNIT, Line()
                          .A(" *** WARNING FROM SPEC - SPECTRUM CODE")
                          .I(IWASP, 3)
                          .A(" ASSUMES METRES AND SECONDS, G =")
                          .G(G, 12, 5)
                          .str());
  }
  const Kind k = spectrum_kind(IWASP, PAR, G, PI, NTAB);
  if (!k.ok) {
    // Parameters that describe no sea are not an error: IERR stays 0 and one zero ordinate comes
    // back.
    S[0] = 0.0f;
    N = 1;
    return;
  }
  if (nx == 1) {
    S[0] = k.at(WMIN);
    N = 1;
    WMAX = WMIN;
    return;
  }
  if (WMIN >= 0.0f && WMAX >= 0.0f) {
    float lo, hi;
    if (IWASP == 5) {
      lo = static_cast<float>(trunc_int(PAR[0] / DW)) * DW;
      hi = PAR[NTAB - 1];
    } else if (IWASP == 6) {
      const Ochi o = ochi_parameters(PAR[0]);
      lo = static_cast<float>(trunc_int(0.4f * o.wm[0] / DW)) * DW;
      hi = 4.0f * o.wm[1];
    } else {
      lo = static_cast<float>(trunc_int(k.a * k.w0 / DW)) * DW;
      hi = k.b * k.w0;
    }
    // For code 1 with period 10, DW = 0.05, 100 ordinates and both limits 0, hi is 2.513 and kmax
    // 50. WMIN stays 0, N becomes 50 and WMAX 2.45.
    const int kmax = std::min(trunc_int(hi / DW), nx);
    WMIN = std::min(lo, wmin_grid);
    const float upper = std::max(static_cast<float>(kmax) * DW, wmax_grid);
    // The 0.01 absorbs rounding, so a quotient of 49.9999 still counts as 50 steps.
    int n = trunc_int((upper - WMIN) / DW + 0.01f);
    if (IWASP == 5) {
      n += 1;
      n = std::min(n, nx - trunc_int(PAR[0] / DW) + 1);
    }
    N = std::clamp(n, 1, nx);
    // This kind has no value at zero frequency, so the grid starts one step up. It must precede
    // the line for WMAX, which is built from the final WMIN.
    if (IWASP == 10 && WMIN < DW) WMIN = DW;
    WMAX = WMIN + static_cast<float>(N - 1) * DW;
    state.width = hi - lo;
  } else if (WMIN < 0.0f && WMAX < 0.0f) {
    // The magnitudes are used without rounding to DW, and all the ordinates asked for are kept.
    WMIN = -WMIN;
    WMAX = -WMAX;
    N = nx;
  } else {
    IERR = -1;
    ERRRTN("SPEC  ", 7000, LUNIT, IERR);
    unit_write(LUNIT, Line().X(5).A("INCONSISTENT SIGNS OF PARAMETERS WMIN AND WMAX").str());
    return;
  }
  if (IWASP == 10) {
    SPTORS(1, N, WMIN, DW, S, PAR[0], PAR[1]);
  } else {
    for (int i = 0; i < N; ++i) S[i] = k.at(WMIN + static_cast<float>(i) * DW);
  }
  // With 20 ordinates of 0.05 the grid spans 1.0, which would warn for the code 1 example's width
  // of 2.26. The results are kept either way.
  if (static_cast<float>(nx) * DW < state.width) {
    unit_write(LUNIT, "*** WARNING FROM SPEC -");
    unit_write(LUNIT, "    NUMBER OF FREQUENCIES TIMES FREQUENCY INCREMENT");
    unit_write(LUNIT, Line()
                          .A("    (")
                          .I(nx, 6)
                          .A(" *")
                          .G(DW, 12, 5)
                          .A(" =")
                          .G(static_cast<float>(nx) * DW, 12, 5)
                          .A(" ) IS LESS THAN ")
                          .str());
    unit_write(LUNIT, Line()
                          .A("    WAVE FREQUENCY RANGE (")
                          .G(WMIN, 12, 5)
                          .A(" -")
                          .G(WMIN + state.width, 12, 5)
                          .A(" )")
                          .str());
    unit_write(LUNIT, "    IE. YOU DO NOT COVER THE SPECTRUM FREQUENCY RANGE");
    unit_write(LUNIT, "*** INCREASE NO OF FREQUENCIES OR REDUCE TIME STEP");
    unit_write(LUNIT, "*** COMPUTATION CONTINUES");
  }
}

// Trapezoidal moments of orders 0 to 4. MODE 2 reads the frequencies from F; any other mode uses
// equal steps from W0 and never touches F. Fewer than two points give zero moments and EPS2 = 1.
void SPMOMS(std::span<const float> S, std::span<const float> F, float W0, int N, float DW,
            int MODE, float& M0, float& M1, float& M2, float& M3, float& M4, float& EPS2,
            int /*SPARE*/, int& IERR) {
  IERR = 0;
  double m[5] = {0, 0, 0, 0, 0};
  for (int i = 0; i + 1 < N; ++i) {
    const double flo = MODE == 2 ? F[i] : W0 + i * DW;
    const double fhi = MODE == 2 ? F[i + 1] : W0 + (i + 1) * DW;
    const double width = fhi - flo;
    // Running powers of the two end frequencies: at order n they hold the n-th power, so they are
    // raised only after use.
    double plo = 1.0, phi = 1.0;
    for (int n = 0; n < 5; ++n) {
      m[n] += 0.5 * (plo * S[i] + phi * S[i + 1]) * width;
      plo *= flo;
      phi *= fhi;
    }
  }
  M0 = static_cast<float>(m[0]);
  M1 = static_cast<float>(m[1]);
  M2 = static_cast<float>(m[2]);
  M3 = static_cast<float>(m[3]);
  M4 = static_cast<float>(m[4]);
  // Nearly zero energy is given the broadest value, 1, without dividing by the moments. Otherwise
  // the width is 1 - M2^2/(M0 M4), which is 0 for energy at a single frequency.
  if (M0 <= 1.0e-5f) {
    EPS2 = 1.0f;
  } else if (M0 > 1.0e-20f || M4 > 1.0e-20f) {
    EPS2 = std::max(1.0f - M2 * M2 / (M0 * M4), 0.0f);
  } else {
    EPS2 = 0.0f;
  }
}

namespace {

// Ordinates of a spectrum kind on a fine grid over [w1, w2].
struct Fine {
  std::vector<float> s;
  float w1, dw;
};
// Samples 4001 points, both ends included. It passes no table length and does not test ok, so
// callers first check the parameters with energy_range.
Fine fine_grid(int code, std::span<const float> PAR, float twopi, float w1, float w2) {
  constexpr int n = 4001;
  Fine f{std::vector<float>(n), w1, (w2 - w1) / (n - 1)};
  if (code == 10) {
    SPTORS(1, n, w1, f.dw, f.s, PAR[0], PAR[1]);
  } else {
    const Kind k = spectrum_kind(code, PAR, 9.81f, twopi / 2.0f, 0);
    for (int i = 0; i < n; ++i) f.s[i] = k.at(w1 + static_cast<float>(i) * f.dw);
  }
  return f;
}

// The frequency range that holds the energy of codes 6, 7 and 10.
bool energy_range(int code, std::span<const float> PAR, float twopi, float& w1, float& w2) {
  if (code == 6) {
    if (!(PAR[0] > 0.0f)) return false;
    const Ochi o = ochi_parameters(PAR[0]);
    w1 = 0.2f * o.wm[0];
    w2 = 10.0f * o.wm[1];
    return true;
  }
  if (code == 7) {
    const float u = PAR[0] / kFoot, f = PAR[1] / kFoot;
    if (!(u > 0.0f && f > 0.0f)) return false;
    const float w0 = 1.5f * twopi / BRTPER(u, f);
    w1 = 0.2f * w0;
    w2 = 10.0f * w0;
    return true;
  }
  if (!(PAR[0] > 0.0f && PAR[1] > 0.0f)) return false;
  const float w0 = twopi / PAR[1];
  w1 = 0.1f * w0;
  w2 = 20.0f * w0;
  return true;
}

float table_m0(std::span<const float> PAR, int NTAB, float& m2) {
  float m0, m1, m3, m4, e2;
  int ierr = 0;
  // The densities start right after the NTAB frequencies, so the same array serves as both inputs.
  SPMOMS(PAR.subspan(static_cast<std::size_t>(NTAB)), PAR, 0.0f, NTAB, 0.0f, 2, m0, m1, m2, m3,
         m4, e2, 0, ierr);
  return m0;
}

}  // namespace

float SPECHS(int IWASP, std::span<const float> PAR, float TWOPI, int NTAB) {
  switch (IWASP) {
    case 3: {
      const float T = TWOPI / PAR[0];
      const float base = 1.0f - 0.287f * std::log(PAR[3]);
      const float r = PAR[1] / base;
      // The test covers a gamma that makes base zero or negative, where no height can be given.
      return r >= 0.0f && base != 0.0f ? 0.4447f * T * T * std::sqrt(r) : 0.0f;
    }
    case 4:
      return PAR[3];
    case 5: {
      float m2;
      return 4.0078f * std::sqrt(std::max(table_m0(PAR, NTAB, m2), 0.0f));
    }
    case 7: {
      const float u = PAR[0] / kFoot, f = PAR[1] / kFoot;
      return u > 0.0f && f > 0.0f ? BRTHGT(u, f) * kFoot : 0.0f;
    }
    // Codes 1, 2, 6, 8, 9 and 10 carry the height in their first word.
    default:
      return PAR[0];
  }
}

float SPECTP(int IWASP, std::span<const float> PAR, float TWOPI, int NTAB) {
  switch (IWASP) {
    case 2:
      // The fourth root is the zero-crossing period and 1.4072 turns it into the peak period. HS =
      // 4 gives 7.11 and then 10.0 s.
      return 1.4072f * std::pow(159.4f * PAR[0] * PAR[0], 0.25f);
    case 3:
      return PAR[0] <= 1.0e-38f ? 0.0f : TWOPI / PAR[0];
    case 4:
      return PAR[4];
    case 5: {
      if (NTAB < 2) return 0.0f;
      // j is one-based and starts at the second point, so a table beginning at zero frequency does
      // not lead to a division by zero. Among equal densities the earliest of those compared wins.
      int j = 2;
      for (int i = 3; i <= NTAB; ++i) {
        if (PAR[NTAB + i - 1] > PAR[NTAB + j - 1]) j = i;
      }
      state.table_peak = j;
      return TWOPI / PAR[j - 1];
    }
    case 6:
    case 7: {
      float w1, w2;
      if (!energy_range(IWASP, PAR, TWOPI, w1, w2)) return 0.0f;
      const Fine f = fine_grid(IWASP, PAR, TWOPI, w1, w2);
      // The peak is the highest sample, not interpolated, so its frequency is resolved to one
      // fine-grid step.
      const auto peak = std::max_element(f.s.begin(), f.s.end()) - f.s.begin();
      return TWOPI / (f.w1 + static_cast<float>(peak) * f.dw);
    }
    case 8:
    case 9:
    case 10:
      return PAR[1];
    default:
      // Word 2 is divided by 1.0864 to get the zero-crossing period, then scaled to the peak
      // period: 10 s becomes 9.20 and then 12.95 s.
      return PAR[1] / 1.0864f * 1.4072f;
  }
}

float SPECTZ(int IWASP, std::span<const float> PAR, float TWOPI, int NTAB) {
  constexpr float eps = 10.0f * 1.0e-38f;
  // The same relation as in jonswap_from_sea_state, with 0 as the answer where gamma is too large
  // for it.
  auto jonswap_tz = [](float tp, float gamma) {
    const float base = 1.0f - 0.287f * std::log(gamma);
    return base > 0.0f ? tp / (1.4072f * std::pow(base, 0.25f)) : 0.0f;
  };
  switch (IWASP) {
    case 2:
      return std::pow(159.4f * PAR[0] * PAR[0], 0.25f);
    case 3:
      if (PAR[0] <= eps || PAR[3] <= eps) return 0.0f;
      return jonswap_tz(TWOPI / PAR[0], PAR[3]);
    case 4:
      return PAR[4] / 1.0864f;
    case 5: {
      float m2 = 0.0f;
      const float m0 = table_m0(PAR, NTAB, m2);
      // The zero-crossing period is 2 pi sqrt(m0/m2). An empty or flat-zero table has no second
      // moment and returns 0.
      return m2 <= eps ? 0.0f : TWOPI * std::sqrt(m0 / m2);
    }
    case 6:
    case 7:
    case 10: {
      float w1, w2;
      if (!energy_range(IWASP, PAR, TWOPI, w1, w2)) return 0.0f;
      const Fine f = fine_grid(IWASP, PAR, TWOPI, w1, w2);
      float m0, m1, m2, m3, m4, e2;
      int ierr = 0;
      // The empty frequency list is allowed because mode 1 steps evenly from f.w1.
      SPMOMS(f.s, {}, f.w1, static_cast<int>(f.s.size()), f.dw, 1, m0, m1, m2, m3, m4, e2, 0,
             ierr);
      return m2 <= eps ? 0.0f : TWOPI * std::sqrt(m0 / m2);
    }
    case 8:
      return PAR[1];
    case 9:
      if (PAR[2] <= eps) return 0.0f;
      return jonswap_tz(PAR[1], PAR[2]);
    default:
      return PAR[1] / 1.0864f;
  }
}

}  // namespace tendra
