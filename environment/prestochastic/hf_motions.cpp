/*
 * Turns stored wave components into six motion time series for one vessel. HFMOTN sets up the
 * transfer functions and calls HFTS, which reads the components, shifts their phase to the
 * vessel's position and then handles one degree of freedom at a time. For each, UNIDIC sums the
 * response over directions, CPXPAD places the band on the FFT grid, and FOUR2 transforms it in
 * place before it is written. The spectra and the series share WORK, while FOUCOM holds the
 * components and is read again after the phase shift. The file's table and key are written last,
 * after all series have succeeded.
 */
#include "environment/prestochastic/hf_motions.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/run_header.h"
#include "base/units.h"
#include "database/dms_messages.h"
#include "database/result_files.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/waves/fft.h"
#include "environment/waves/wave_components.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

// Highest number of directions HFTS accepts for the wind sea and for the swell, each counted
// separately.
constexpr int kMaxDirections = 17;

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// Index arithmetic of the bands: quotients truncated after adding 0.1.
int grid_index(float w, float dw) { return static_cast<int>(w / dw + 0.1f); }

// C(d, i) *= exp(-i k_i (x cos th_d + y sin th_d)) for a block of nd x nf
// components at frequencies w0 + (i-1) dw.
void move_to_vessel(std::span<std::complex<float>> c, int nd, int nf, std::span<const float> dir,
                    float w0, float dw, double x, double y, std::span<const float> env, int LUNIT) {
  // At the origin each phase factor is 1, so the wave numbers need not be computed.
  if (x == 0.0 && y == 0.0) return;
  const float pi = env[5], g = env[4], depth = env[0];
  for (int i = 0; i < nf; ++i) {
    const float w = w0 + static_cast<float>(i) * dw;
    // The wave number depends on frequency alone, so one call serves all directions of this line.
    const float k = WAVNUM(pi, w, g, depth, LUNIT);
    for (int d = 0; d < nd; ++d) {
      const double th = dir[sz(d)];
      // The phase is formed in double precision and rounded once at the end, which matters when x
      // and y are large. With k = 0.1, x = 50, y = 0 and th = 0 it is -5 radians.
      const float ph = static_cast<float>(-static_cast<double>(k) * (x * std::cos(th) + y * std::sin(th)));
      c[sz(i * nd + d)] *= std::complex<float>(std::cos(ph), std::sin(ph));
    }
  }
}

void print_band_fault(const char* band, int first, int count, int limit, int LUNIT) {
  unit_write(LUNIT, Line().A("FREQUENCY BAND OF THE ").A(band).A(" OUTSIDE ITS TARGET").str());
  unit_write(LUNIT, Line()
                        .A("FIRST INDEX =")
                        .I(first, 6)
                        .A(" NUMBER =")
                        .I(count, 6)
                        .A(" LIMIT =")
                        .I(limit, 6)
                        .str());
}

}  // namespace

// With N = 3, IOFF = 2 and NTOT = 7, the values a b c at the start become 0 0 a b c 0 0. The
// clearing has to follow the move, since the first IOFF places still hold input until then.
void CPXPAD(int NTOT, int N, int IOFF, std::span<std::complex<float>> Z, int /*LUNIT*/,
            int& IERR) {
  IERR = 0;
  for (int i = N - 1; i >= 0; --i) Z[sz(IOFF + i)] = Z[sz(i)];
  std::fill(Z.begin(), Z.begin() + IOFF, std::complex<float>{});
  if (N < NTOT) std::fill(Z.begin() + IOFF + N, Z.begin() + NTOT, std::complex<float>{});
}

// Takes one frequency at a time: INTPC2 gives the transfer function at all ND directions, and
// these values times the components are summed into a single complex number. R gets NF values from
// its start; the rest of R is not touched, so the caller pads it.
void UNIDIC(int ND, std::span<const float> WDIR, int NF, std::span<const float> DWW,
            std::span<const std::complex<float>> C, int D, std::span<const float> TFDIR, int F,
            std::span<const float> TFFREQ, std::span<const std::complex<float>> TF,
            std::span<std::complex<float>> R, int IPRI, int LUNIT, int& IERR) {
  IERR = 0;
  // The scratch arrays are sized for the larger of the two direction counts.
  const int n = std::max(ND, D);
  std::vector<int> index;
  std::vector<float> sorted, work;
  std::vector<std::complex<float>> t;
  try {
    index.resize(sz(n));
    sorted.resize(sz(n));
    t.resize(sz(n));
    work.resize(sz(std::max(ND, 1) + 3 * D * F + 3 * ND + ND * F));
  } catch (const std::bad_alloc&) {
    IERR = -1;
    ERRRTN("UNIDIC", 100, LUNIT, IERR);
    unit_write(LUNIT, "Error in dynamic allocation or deallocation");
    return;
  }
  if (IPRI >= 5) {
    unit_write(LUNIT, "DIRECTION FREQUENCY      ZREAL      ZIMAG");
    for (int i = 0; i < NF; ++i)
      for (int d = 0; d < ND; ++d)
        unit_write(LUNIT, Line()
                              .G(WDIR[sz(d)], 10, 4)
                              .G(DWW[1] + static_cast<float>(i) * DWW[0], 10, 4)
                              .G(C[sz(i * ND + d)].real(), 10, 4)
                              .G(C[sz(i * ND + d)].imag(), 10, 4)
                              .str());
    unit_write(LUNIT, "DIRECTION  FREQUENCY     CIREAL     CIIMAG");
    for (int f = 0; f < F; ++f)
      for (int d = 0; d < D; ++d)
        unit_write(LUNIT, Line()
                              .G(TFDIR[sz(d)], 10, 4)
                              .G(TFFREQ[sz(f)], 10, 4)
                              .G(TF[sz(f * D + d)].real(), 10, 4)
                              .G(TF[sz(f * D + d)].imag(), 10, 4)
                              .str());
    for (int d = 0; d < ND; ++d) unit_write(LUNIT, Line().A("DIR=").G(WDIR[sz(d)], 10, 4).str());
  }
  // Sorted copy of the directions; index[p] is the component direction that
  // sorted position p came from, so decreasing input gives the same sums.
  std::iota(index.begin(), index.begin() + ND, 0);
  // INTPC2 receives the sorted copy, so the caller's directions and components keep their order.
  // For directions 0.6, 0.2 the sorted copy is 0.2, 0.6 and index is 1, 0.
  std::copy(WDIR.begin(), WDIR.begin() + ND, sorted.begin());
  for (int p = 0; p < ND; ++p) {
    for (int q = p + 1; q < ND; ++q) {
      if (!(sorted[sz(q)] > sorted[sz(p)])) {
        std::swap(sorted[sz(q)], sorted[sz(p)]);
        std::swap(index[sz(q)], index[sz(p)]);
      }
    }
  }
  for (int i = 0; i < NF; ++i) {
    // DWW holds the step first and the lowest frequency second.
    const float w[1] = {DWW[1] + static_cast<float>(i) * DWW[0]};
    INTPC2(1, 1, D, D, TFDIR, F, TFFREQ, TF, ND, ND, sorted, 1, w, t, work, IPRI - 1, LUNIT, IERR);
    if (IERR != 0) {
      ERRRTN("UNIDIC", 101, LUNIT, IERR);
      return;
    }
    std::complex<float> r{0.0f, 0.0f};
    // t follows the sorted order and C the original one, so index must pair them; without it a
    // response would be multiplied by the component of another direction.
    for (int p = 0; p < ND; ++p) r += C[sz(i * ND + index[sz(p)])] * t[sz(p)];
    R[sz(i)] = r;
  }
  if (IPRI >= 4) {
    unit_write(LUNIT, "CO = ");
    for (int i = 0; i < NF; ++i)
      unit_write(LUNIT, Line().G(R[sz(i)].real(), 12, 4).G(R[sz(i)].imag(), 12, 4).str());
  }
}

// All checks on counts and bands come before the first write, so a refused case leaves the file,
// KEY and IARR unchanged. After that, each step runs only if IERR is still 0, and a failure ends
// the routine with the series written so far already counted in KEY(1).
void HFTS(std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
          std::span<const std::int32_t> IPIRR, std::span<const std::int32_t> IFFTPR,
          std::span<const float> RFFTPR, int ISWELL, std::span<const float> DWASP,
          std::span<const float> WWASP, const VesselTransfer& TF, std::span<float> WORK,
          std::span<std::complex<float>> FOUCOM, int IPRI, int& IARR,
          std::span<const double> VESREF, std::span<const float> ENVCON, int IV, int LUNIT,
          int& IERR) {
  IERR = 0;
  int label = 1000;
  auto ip = [&](int k) { return IPIRR[sz(k - 1)]; };
  const int nwf = IFFTPR[kIfNwf - 1];
  const float dtwf = RFFTPR[kRfDtwf - 1];
  const float dw = WWASP[0];
  // Swell needs both a swell code and stored swell frequencies; otherwise its block is neither
  // read nor added.
  const bool swell = ISWELL >= 1 && ip(kIpSwellFrequencies) > 0;
  // The common range spans both seas. The swell limits WWASP(4) and WWASP(5) enter even when there
  // is no swell, so they influence ntot and k0 in that case too.
  const float wmin = std::min(WWASP[1], WWASP[3]);
  const float wmax = std::max(WWASP[2], WWASP[4]);
  // Compares the first and last transfer frequencies, which relies on F being at least 1 and on
  // increasing order. A range that is too narrow gives a warning and the run goes on.
  if (TF.frequencies[0] > wmin || TF.frequencies[sz(TF.F - 1)] < wmax) {
    unit_write(LUNIT, "*** WARNING - TRANSFER FUNCTION FREQUENCY RANGE SMALLER");
    unit_write(LUNIT, "              THAN WAVE FREQUENCY RANGE");
    unit_write(LUNIT, Line()
                          .A("              TRANSFER FUNCTION RANGE -")
                          .F(TF.frequencies[0], 9, 4)
                          .A(" -")
                          .F(TF.frequencies[sz(TF.F - 1)], 9, 4)
                          .str());
    unit_write(LUNIT, Line()
                          .A("              WAVE SPECTRUM RANGE     -")
                          .F(wmin, 9, 4)
                          .A(" -")
                          .F(wmax, 9, 4)
                          .str());
    unit_write(LUNIT, "              TRANSFER FUNCTION MAY BE EXTRAPOLATED");
    unit_write(LUNIT, "*** COMPUTATION CONTINUES");
  }
  // The grid runs from wmin in steps of dw, both ends included; offw and offs are where each sea
  // starts on it, and k0 is where wmin lies on the FFT grid counted from frequency 0. With dw =
  // 0.05, wind sea 0.3 to 1.5 and swell 0.2 to 0.6, ntot = 27, offw = 2, offs = 0 and k0 = 4.
  const int ntot = grid_index(wmax - wmin, dw) + 1;
  const int offw = grid_index(WWASP[1] - wmin, dw);
  const int offs = grid_index(WWASP[3] - wmin, dw);
  const int k0 = grid_index(wmin, dw);
  const int nwd = ip(kIpWindDirections), nw = ip(kIpWindFrequencies);
  const int nsd = ip(kIpSwellDirections), ns = ip(kIpSwellFrequencies);

  if (nwd > kMaxDirections || nsd > kMaxDirections) {
    IERR = -1;
    ERRRTN("HFTS", label, LUNIT, IERR);
    unit_write(LUNIT, "TOO MANY DIRECTIONS  ");
    unit_write(LUNIT, Line()
                          .A("NDWASP = ")
                          .I(nwd, 5)
                          .A(" NDSWE   = ")
                          .I(nsd, 5)
                          .A(" NDMAX  = ")
                          .I(kMaxDirections, 5)
                          .str());
    return;
  }
  const int nseq_wanted = IFFTPR[kIfSequences - 1];
  // The smaller of the wanted and the stored number of sequences is used; a reduction is reported
  // but is not an error.
  int nseq = nseq_wanted;
  if (ip(kIpSequences) < nseq_wanted) {
    unit_write(LUNIT, "DIAGNOSTIC IN ROUTINE HFTS");
    unit_write(LUNIT, Line().A("NUMBER OF SEQUENCES REDUCED TO").I(ip(kIpSequences), 5).str());
    nseq = ip(kIpSequences);
  }
  label = 1020;
  if (nw > ip(kIpHalfPlusOne) || ns > ip(kIpHalfPlusOne)) {
    IERR = -1;
    ERRRTN("HFTS", label, LUNIT, IERR);
    unit_write(LUNIT, "TOO MANY FREQUENCIES ");
    unit_write(LUNIT, Line()
                          .A("NWASP  = ")
                          .I(nw, 5)
                          .A(" NWSWE   = ")
                          .I(ns, 5)
                          .A(" NWMAX  = ")
                          .I(ip(kIpHalfPlusOne), 5)
                          .str());
    return;
  }
  // A band whose values would land beyond its target would be moved past
  // the work buffers: refuse it, as the kinematics generation does. Zero
  // padding past the last line of the grid is dropped instead.
  const int nhalf = nwf / 2 + 1;
  const int wind_end = offw + nw;
  const int swell_end = swell ? offs + ns : 0;
  // The first two tests count lines from wmin against ntot, the last two from frequency 0 against
  // nhalf, so the printed first index has a different origin in each pair. The test of ntot
  // against nwf keeps the common grid within w1.
  const char* bad = nullptr;
  int bfirst = 0, bcount = 0, blimit = 0;
  if (wind_end > ntot || ntot > nwf) {
    bad = "WIND SEA", bfirst = offw, bcount = nw, blimit = ntot;
  } else if (swell_end > ntot) {
    bad = "SWELL", bfirst = offs, bcount = ns, blimit = ntot;
  } else if (k0 + wind_end > nhalf) {
    bad = "WIND SEA", bfirst = k0 + offw, bcount = nw, blimit = nhalf;
  } else if (k0 + swell_end > nhalf) {
    bad = "SWELL", bfirst = k0 + offs, bcount = ns, blimit = nhalf;
  }
  if (bad != nullptr) {
    IERR = -1;
    ERRRTN("HFTS", label, LUNIT, IERR);
    print_band_fault(bad, bfirst, bcount, blimit, LUNIT);
    return;
  }
  // Lines past nhalf are cut off here. The band tests have shown that they hold no wave component,
  // so nothing but padding is lost.
  const int nband = std::min(ntot, nhalf - k0);
  const std::size_t wind_len = sz(nwd) * sz(nw);
  const std::size_t swell_len = swell ? sz(nsd) * sz(ns) : 0;
  // The wind sea and swell blocks lie one after the other in FOUCOM.
  std::span<std::complex<float>> wind = FOUCOM.subspan(0, wind_len);
  std::span<std::complex<float>> swl = FOUCOM.subspan(wind_len, swell_len);
  const int unit = KEY[9];
  auto read_blocks = [&](int& st) {
    GETRAR(unit, MPFIRR, complex_as_floats(wind), irr_wind_sea_slot(), 1, LUNIT, st);
    if (st == 0 && swell) GETRAR(unit, MPFIRR, complex_as_floats(swl), irr_swell_slot(), 1, LUNIT, st);
  };
  auto write = [&](std::span<const float> data, int n, int& st) {
    // The counter moves before the write, so IARR names the slot being written, while KEY(1) rises
    // only on success. Starting from IARR = 5 for vessel 1, the header goes to slot 6 and the
    // series to 7 through 12.
    IARR += 1;
    PUTRAR(KEY, MPFIRR, data, IARR, n, 1, LUNIT, st);
    if (st == 0) KEY[0] += 1;
  };
  // W1 at 0 (room for NWF complex values), W2 two NWF further on.
  std::span<std::complex<float>> w1(reinterpret_cast<std::complex<float>*>(WORK.data()), sz(nwf));
  // With NWF = 1024 and WORK at its minimum of 3074 floats, w2 has room for 513 complex values,
  // which equals nhalf.
  std::span<std::complex<float>> w2(reinterpret_cast<std::complex<float>*>(WORK.data() + 2 * nwf),
                                    (WORK.size() - 2 * sz(nwf)) / 2);
  const int nn[1] = {nwf};

  for (int s = 1; s <= nseq; ++s) {
    label = 1050;
    if (IPRI >= 1) {
      PAGHDR(LUNIT);
      unit_write(LUNIT, Line().A("HF MOTION TIME SERIES FOR SEQUENCE NO").I(s, 5).str());
    }
    // Start time and time step of the sequence: with 1024 steps of 0.5, sequence 2 starts at 512.
    const float head[2] = {static_cast<float>(s - 1) * static_cast<float>(nwf) * dtwf, dtwf};
    // The header must go first, as the slots of the six series follow from the same counter.
    write(head, 2, IERR);
    if (IERR == 0) read_blocks(IERR);
    if (IERR != 0) {
      ERRRTN("HFTS", label, LUNIT, IERR);
      return;
    }
    // The shift changes the components in place and is done once per sequence, before the loop
    // over the degrees of freedom that share them.
    move_to_vessel(wind, nwd, nw, DWASP, WWASP[1], dw, VESREF[0], VESREF[1], ENVCON, LUNIT);
    if (swell) {
      // DWASP lists the wind sea directions first, so the swell directions start after nwd values.
      move_to_vessel(swl, nsd, ns, DWASP.subspan(sz(nwd)), WWASP[3], dw, VESREF[0], VESREF[1],
                     ENVCON, LUNIT);
    }
    label = 1040;
    if (IPRI >= 1) {
      unit_write(LUNIT, Line().A("Vessel motion time series for vessel").I(IV, 5).str());
      unit_write(LUNIT, "for the 6 global degrees of freedom");
      unit_write(LUNIT, Line().I(nwf, 8).A(" time steps in each").str());
    }
    const std::size_t block = sz(TF.D) * sz(TF.F);
    for (int j = 1; j <= 6; ++j) {
      // The six transfer blocks follow one another, so block j starts after (j - 1) * D * F
      // values.
      std::span<const std::complex<float>> tfj = TF.blocks.subspan((sz(j) - 1) * block, block);
      const float wdw[2] = {dw, WWASP[1]};
      UNIDIC(nwd, DWASP, nw, wdw, wind, TF.D, TF.directions, TF.F, TF.frequencies, tfj, w1, IPRI,
             LUNIT, IERR);
      // Both seas are brought to the common grid from wmin before they are added line by line. The
      // padding also clears what the previous degree of freedom's time series left in w1.
      if (IERR == 0) CPXPAD(ntot, nw, offw, w1, LUNIT, IERR);
      if (IERR == 0 && swell) {
        const float sdw[2] = {dw, WWASP[3]};
        UNIDIC(nsd, DWASP.subspan(sz(nwd)), ns, sdw, swl, TF.D, TF.directions, TF.F,
               TF.frequencies, tfj, w2, IPRI, LUNIT, IERR);
        if (IERR == 0) CPXPAD(ntot, ns, offs, w2, LUNIT, IERR);
        if (IERR == 0)
          for (int k = 0; k < ntot; ++k) w1[sz(k)] += w2[sz(k)];
      }
      // Moves the sum from the grid that starts at wmin to the one that starts at frequency 0, and
      // clears the remaining lines up to nhalf.
      if (IERR == 0) CPXPAD(nhalf, nband, k0, w1, LUNIT, IERR);
      // The nhalf complex values fill nwf + 2 floats and are replaced by nwf real values in the
      // same storage: 513 complex values, or 1026 floats, become 1024 time steps.
      if (IERR == 0) FOUR2(WORK.subspan(0, sz(nwf + 2)), nn, 1, 1, -1, LUNIT, IERR);
      if (IERR == 0) write(WORK.subspan(0, sz(nwf)), nwf, IERR);
      if (IERR == 0 && IPRI >= 1) {
        std::string name = Line().A("HF").I(j, 2).A("  ").str();
        // The status of the printout is dropped, so a failed print does not stop the run.
        int ignored = 0;
        PRIRAR(name, nwf, WORK, LUNIT, ignored);
      }
      if (IERR != 0) {
        ERRRTN("HFTS", label, LUNIT, IERR);
        unit_write(LUNIT, Line().A("SEQUENCE NO ").I(s, 5).A(" DOF NO").I(j, 5).str());
        return;
      }
    }
    // The next vessel, and the kinematics, start from the stored components.
    read_blocks(IERR);
    if (IERR != 0) {
      ERRRTN("HFTS", label, LUNIT, IERR);
      return;
    }
  }
}

// tf holds views of the caller's arrays and must not outlive them; it is used within this call
// only.
void HFMOTN(std::span<std::int32_t> KEY, std::span<std::int32_t> MPFIRR,
            std::span<const std::string> IDENT, std::span<const std::int32_t> IPIRR,
            std::span<const std::int32_t> IFFTPR, std::span<const float> RFFTPR,
            std::span<const std::int32_t> ISEA, std::span<const float> DWASP,
            std::span<const float> WWASP, std::span<const std::int32_t> IVESTB,
            std::span<const float> TFDIR, std::span<const float> TFFREQ,
            std::span<const std::complex<float>> TFBLOCKS, std::span<float> WORK,
            std::span<std::complex<float>> FOUCOM, int IPRI, int& IARR,
            std::span<const double> VESREF, std::span<const float> ENVCON, int IV, int LUNIT,
            int& IERR) {
  IERR = 0;
  VesselTransfer tf;
  // For vessel 1 these are integers 6 and 7 of the table, for vessel 2 integers 9 and 10.
  tf.D = IVESTB[sz(3 * IV + 3 - 1)];
  tf.F = IVESTB[sz(3 * IV + 4 - 1)];
  tf.directions = TFDIR;
  tf.frequencies = TFFREQ;
  tf.blocks = TFBLOCKS;
  HFTS(KEY, MPFIRR, IPIRR, IFFTPR, RFFTPR, ISEA[2], DWASP, WWASP, tf, WORK, FOUCOM, IPRI, IARR,
       VESREF, ENVCON, IV, LUNIT, IERR);
  if (IERR != 0) {
    ERRRTN("HFMOTN", 7100, LUNIT, IERR);
    return;
  }
  // Comes after HFTS because its writes change KEY and pass through MPFIRR; if HFTS fails, this
  // step is skipped.
  PUTKAR(KEY[9], KEY, IDENT, MPFIRR, 4, IERR);
  if (IERR != 0) ERRRTN("HFMOTN", 7000, LUNIT, IERR);
}

}  // namespace tendra
