/*
 * Turns slow-drift spectra into random time series for surge, sway and yaw, and adds such series
 * to the wave-frequency motions. LFMOTN calls TSGENR for each degree of freedom that has a table;
 * TSGENR lays out the frequency grid, lets SPECIN interpolate the spectrum on it, and INFOUR gives
 * each line a random phase and transforms to time. TOTMOT reads both kinds of series back from the
 * irregular-sea file, so they must be stored before it runs, and EQUINT brings the slow one to the
 * wave-frequency grid. A non-zero IERR from a failing step ends the routine after an entry on the
 * error stack.
 */
#include "environment/prestochastic/lf_motions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/run_header.h"
#include "base/splines.h"
#include "base/units.h"
#include "database/dms_messages.h"
#include "database/result_files.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/waves/fft.h"
#include "environment/waves/uniform_draws.h"

namespace tendra {

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// The negated test rejects equal neighbours and also a NaN, for which the plain comparison is
// false.
bool increasing(std::span<const float> v, int n) {
  for (int i = 1; i < n; ++i)
    if (!(v[sz(i)] > v[sz(i - 1)])) return false;
  return true;
}

}  // namespace

void SPECIN(int NP, std::span<const float> FREQ, std::span<const float> SPEC, int NF,
            std::span<const float> FW, std::span<float> SW, int LUNIT, int& IERR) {
  IERR = 0;
  if (NP < 2) {
    // A failure, so the generation stops (a positive status would print as a warning).
    IERR = -1;
    ERRRTN("SPECIN", 7001, LUNIT, IERR);
    unit_write(LUNIT, Line().A("N1=").I(NP, 6).str());
    return;
  }
  // Strict order keeps the divisor of the interpolation above zero. Order of the grid is what
  // allows j to move forward only.
  if (!increasing(FREQ, NP) || (NF != 1 && !increasing(FW, NF))) {
    IERR = -1;
    ERRRTN("SPECIN", 7002, LUNIT, IERR);
    unit_write(LUNIT, "ARGUMENTS NOT IN INCREASING ORDER");
    return;
  }
  // Kept from one grid value to the next, so the table is walked once for the whole grid. It stops
  // at NP-2 to leave a table point at j+1.
  int j = 0;  // FREQ(j) <= w < FREQ(j+1), zero-based
  for (int k = 0; k < NF; ++k) {
    const float w = FW[sz(k)];
    if (w < FREQ[0] || w > FREQ[sz(NP - 1)]) {
      SW[sz(k)] = 0.0f;
      continue;
    }
    // Taken directly because the intervals are closed on the left only, so the last table point
    // belongs to none of them.
    if (w == FREQ[sz(NP - 1)]) {
      SW[sz(k)] = SPEC[sz(NP - 1)];
      continue;
    }
    while (j < NP - 2 && !(w < FREQ[sz(j + 1)])) ++j;
    // With table points 0.2 and 0.4 holding 3 and 7, w = 0.25 gives t = 0.25 and the ordinate 4.
    const float t = (w - FREQ[sz(j)]) / (FREQ[sz(j + 1)] - FREQ[sz(j)]);
    SW[sz(k)] = SPEC[sz(j)] + t * (SPEC[sz(j + 1)] - SPEC[sz(j)]);
  }
}

void INFOUR(float PI, int ISEED, int N, int NF, float DW, std::span<const float> FW,
            std::span<const float> SW, std::span<float> Z, std::span<float> X, int LUNIT,
            int& IERR) {
  IERR = 0;
  const float twopi = PI * 2.0f;
  // Number of transform lines below the first grid value, which are set to zero. It is 0 for the
  // grid of TSGENR; FW(1) = 0.5 with DW = 0.25 would give 2, hence four zeroed floats. The loop
  // sets NF lines from there, so ioff + NF must be N/2 + 1 for the transform to find every line
  // set.
  const int ioff = static_cast<int>(FW[0] / DW);
  const float f = static_cast<float>(N) * (DW * 0.5f);
  int seed = ISEED;
  std::fill(Z.begin(), Z.begin() + 2 * ioff, 0.0f);
  for (int k = 1; k <= NF; ++k) {
    const float a = std::sqrt(f * SW[sz(k - 1)]);
    // The third argument is 0 for the first line, to restart the generator, and 1 afterwards, to
    // continue its sequence. Only the local copy of the seed is passed, so the same ISEED gives
    // the same phases again.
    const float phi = UNIRAN(0.0f, twopi, k == 1 ? 0 : 1, seed);
    Z[sz(2 * (ioff + k - 1))] = a * std::cos(phi);
    Z[sz(2 * (ioff + k - 1) + 1)] = a * std::sin(phi);
  }
  const int nn[1] = {N};
  // In place: the N/2+1 complex lines take N+2 floats and become N samples, which is why Z needs
  // two floats more than the series.
  FOUR2(Z.subspan(0, sz(N + 2)), nn, 1, 1, -1, LUNIT, IERR);
  if (IERR != 0) {
    ERRRTN("INFOUR", 7000, LUNIT, IERR);
    return;
  }
  if (X.data() != Z.data()) std::copy(Z.begin(), Z.begin() + N, X.begin());
}

void TSGENR(float PI, int M, float DT, int ISEED, int NP, std::span<const float> FREQ,
            std::span<const float> SPEC, std::span<float> FW, std::span<float> SW,
            std::span<float> Z, std::span<float> X, int LUNIT, int& IERR) {
  IERR = 0;
  // Example: M = 3 and DT = 0.5 give n = 8, nf = 5 and dw = 2 pi / 4 = 1.571, so the grid ends at
  // 6.283, which is pi / DT.
  const int n = 1 << M;
  const int nf = n / 2 + 1;
  const float dw = 2.0f * PI / (static_cast<float>(n) * DT);
  FW[0] = 0.0f;
  for (int k = 1; k < nf; ++k) FW[sz(k)] = FW[sz(k - 1)] + dw;
  SPECIN(NP, FREQ, SPEC, nf, FW, SW, LUNIT, IERR);
  if (IERR != 0) {
    ERRRTN("TSGENR", 300, LUNIT, IERR);
    return;
  }
  INFOUR(PI, ISEED, n, nf, dw, FW, SW, Z, X, LUNIT, IERR);
  if (IERR != 0) ERRRTN("TSGENR", 400, LUNIT, IERR);
}

void LFMOTN(int IPRI, std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
            std::span<const std::string> IDENT, std::span<const std::int32_t> IFFTPR,
            std::span<const float> RFFTPR, std::span<const float> ENVCON,
            std::span<const int, 3> NP, std::span<const std::span<const float>, 3> TABLES,
            std::span<float> WORK, int IARR, int IV, int LUNIT, int& IERR) {
  IERR = 0;
  const int mlf = IFFTPR[kIfExponentLf - 1];
  const int nlf = (mlf >= 0 && mlf < 32) ? (1 << mlf) : 0;
  const float dtlf = RFFTPR[kRfDtlf - 1];
  const float pi = ENVCON[5];
  const int nseq = IFFTPR[kIfSequences - 1];
  // WORK is cut into three adjoining parts: the series with its two extra floats, the grid and the
  // spectrum on it. For nlf = 8 they start at 0, 10 and 15 and end at 20, which is 2*nlf + 4.
  std::span<float> series = WORK.subspan(0, sz(nlf + 2));
  std::span<float> fw = WORK.subspan(sz(nlf + 2), sz(nlf / 2 + 1));
  std::span<float> sw = WORK.subspan(sz(nlf + nlf / 2 + 3), sz(nlf / 2 + 1));
  static constexpr int kDofLabel[3] = {1, 2, 6};
  static constexpr const char* kNames[3] = {"LF 1  ", "LF 2  ", "LF 6  "};
  int seed = IFFTPR[kIfSeed - 1];
  for (int s = 1; s <= nseq; ++s) {
    if (IPRI >= 1) {
      PAGHDR(LUNIT);
      unit_write(LUNIT, Line().A("LF MOTION TIME SERIES FOR VESSEL NO").I(IV, 5).str());
      unit_write(LUNIT, Line().A("SEQUENCE NO").I(s, 5).str());
    }
    for (int j = 0; j < 3; ++j) {
      if (NP[sz(j)] >= 1) {
        const std::size_t np = sz(NP[sz(j)]);
        // The same span is passed as Z and X, so the samples stay where the transform leaves them
        // and no copy is made.
        TSGENR(pi, mlf, dtlf, seed, NP[sz(j)], TABLES[sz(j)].subspan(0, np),
               TABLES[sz(j)].subspan(np, np), fw, sw, series, series, LUNIT, IERR);
        if (IERR == 0) PUTRAR(KEY, MPFIRR, series, IARR + 2 + j, nlf, 1, LUNIT, IERR);
        if (IERR != 0) {
          ERRRTN("LFMOTN", 100, LUNIT, IERR);
          unit_write(LUNIT, Line().A("SEQUENCE NO : ").I(s, 5).str());
          unit_write(LUNIT, Line().A("LF DOF NO   : ").I(kDofLabel[j], 5).str());
          return;
        }
        KEY[0] += 1;
        if (IPRI >= 1) {
          int ignored = 0;
          PRIRAR(kNames[j], nlf, series, LUNIT, ignored);
        }
      }
      // Also advanced when a degree of freedom has no table, so leaving one out does not change
      // the phases of the others. The seed runs on through the sequences: the second one starts 6
      // above the first.
      seed += 2;
    }
    // Start time and step of the sequence. With nlf = 1024 and dtlf = 0.5 the second sequence
    // starts at 512.
    const float head[2] = {static_cast<float>(s - 1) * static_cast<float>(nlf) * dtlf, dtlf};
    PUTRAR(KEY, MPFIRR, head, IARR + 1, 2, 1, LUNIT, IERR);
    if (IERR != 0) {
      ERRRTN("LFMOTN", 100, LUNIT, IERR);
      unit_write(LUNIT, Line().A("SEQUENCE NO : ").I(s, 5).str());
      return;
    }
    KEY[0] += 1;
  }
  // The key is written last, when KEY(1) has counted the arrays of all sequences.
  PUTKAR(KEY[9], KEY, IDENT, MPFIRR, 1, IERR);
  if (IERR != 0) ERRRTN("LFMOTN", 200, LUNIT, IERR);
}

void EQUINT(int NXI, std::span<const float> XIN, int NXO, std::span<float> XOUT,
            std::span<float> WORK, int LUNIT, int& IERR) {
  IERR = 0;
  // No resampling in this case: the first NXO samples are taken as they are, whatever the two
  // steps.
  if (NXO <= NXI) {
    std::copy(XIN.begin(), XIN.begin() + NXO, XOUT.begin());
    return;
  }
  // For NXI = 4 and NXO = 8, r is 0.5 and the sample points run -0.5, 0, 0.5 up to 3, the index of
  // the last input sample. The first point lies before the first knot, so the spline is extended
  // there.
  const float r = static_cast<float>(NXI) / static_cast<float>(NXO);
  std::span<float> x = WORK.subspan(0, sz(NXI));
  std::span<float> w = WORK.subspan(sz(NXI), 2 * sz(NXI));
  float a = 0.0f;
  for (int i = 0; i < NXI; ++i) {
    x[sz(i)] = a;
    a += 1.0f;
  }
  // The sample points t = j*r - 1: the last lands on the last input sample,
  // the first r - 1 before the second. Old runs rely on this shift.
  std::vector<float> t(sz(NXO));
  float tj = -1.0f;
  for (int j = 0; j < NXO; ++j) {
    tj += r;
    t[sz(j)] = tj;
  }
  std::vector<float> d(2 * sz(NXO));
  float s1 = 0.0f, sn = 0.0f;
  SPLIN3(NXI, NXI, x, XIN, w, s1, sn, 1, 0.0f, 0.0f, -1, NXO, NXO, t, XOUT, d, LUNIT, IERR);
  if (IERR != 0) {
    ERRRTN("EQUINT", 10, LUNIT, IERR);
    unit_write(LUNIT, Line().A("I       =").I(1, 8).str());
    unit_write(LUNIT, Line().A("NXI     =").I(NXI, 8).str());
    unit_write(LUNIT, Line().A("NXO     =").I(NXO, 8).str());
  }
}

void TOTMOT(int IUNIT, std::span<std::int32_t> KEY, std::span<const std::string> IDENT,
            std::span<std::int32_t> MPFIRR, int NWE, int IPRI, std::span<const std::int32_t> IPIRR,
            std::span<float> WFBUF, std::span<float> LFBUF, std::span<float> RSBUF,
            std::span<float> EQWORK, std::span<const int, 3> NP,
            std::span<const std::int32_t> LFMO, int IV, int NVES, int LUNIT, int& IERR) {
  IERR = 0;
  // Names the step in the error report and is raised as the work proceeds. The lambda reads it by
  // reference, so it reports the value at the time of the failure.
  int label = 1100;
  const int nwf = IPIRR[kIpNwf - 1];
  const int nlf = IPIRR[kIpNlf - 1];
  auto fail = [&](int j) {
    ERRRTN("TOTMOT", label, LUNIT, IERR);
    unit_write(LUNIT, Line().A("VESSEL NO     : IVES =").I(IV, 5).str());
    if (j > 0) unit_write(LUNIT, Line().A("LF FREEDOM NO : IVLF =").I(j, 5).str());
  };
  if (IPRI >= 1) {
    PAGHDR(LUNIT);
    unit_write(LUNIT, "TOTAL MOTION TIME SERIES");
    unit_write(LUNIT, Line().A("VESSEL NO     : IVES =").I(IV, 5).str());
  }
  float head[2] = {0.0f, 0.0f};
  GETRAR(IUNIT, MPFIRR, head, irr_wf_header_slot(IV), NWE, LUNIT, IERR);
  if (IERR != 0) return fail(0);
  static constexpr int kWfDof[3] = {1, 2, 6};
  for (int j = 1; j <= 3; ++j) {
    label = 1150;
    GETRAR(IUNIT, MPFIRR, WFBUF, irr_wf_motion_slot(IV, kWfDof[j - 1]), NWE, LUNIT, IERR);
    if (IERR != 0) return fail(j);
    // Low-frequency motion exists either from a spectrum or from a measured file. With neither,
    // the wave-frequency series is stored unchanged as the total.
    if (NP[sz(j - 1)] > 0 || LFMO[sz(j - 1)] > 0) {
      GETRAR(IUNIT, MPFIRR, LFBUF, irr_lf_motion_slot(NVES, IV, j), NWE, LUNIT, IERR);
      if (IERR == 0) EQUINT(nlf, LFBUF, nwf, RSBUF, EQWORK, LUNIT, IERR);
      label = 1200;
      if (IERR != 0) return fail(j);
      for (int i = 0; i < nwf; ++i) WFBUF[sz(i)] += RSBUF[sz(i)];
    }
    PUTRAR(KEY, MPFIRR, WFBUF, irr_total_motion_slot(NVES, IV, j), nwf, NWE, LUNIT, IERR);
    if (IERR != 0) return fail(j);
    if (IPRI >= 1) {
      int ignored = 0;
      unit_write(LUNIT, Line().A("LF FREEDOM NO : IVLF =").I(j, 5).str());
      PRIRAR("HF+LF ", nwf, WFBUF, LUNIT, ignored);
    }
  }
  label = 1500;
  // The total motions are on the wave-frequency grid, so the header read at the start is stored
  // again unchanged.
  PUTRAR(KEY, MPFIRR, head, irr_total_header_slot(NVES, IV), 2, NWE, LUNIT, IERR);
  if (IERR != 0) return fail(0);
  label = 2000;
  // Three series and one header, counted together only after all four have been written.
  KEY[0] += 4;
  PUTKAR(IUNIT, KEY, IDENT, MPFIRR, 3, IERR);
  if (IERR != 0) return fail(0);
}

}  // namespace tendra
