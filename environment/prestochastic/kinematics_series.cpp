/*
 * Computes time series of wave kinematics at the chosen points and stores them in blocks of time
 * steps. For each sequence WAVEAC reads the Fourier components, has TSVEAC turn them into seven
 * series per point, and rearranges these so that the values of one time step lie together. With
 * IFILE equal to 1 the series buffer holds one point at a time, and the series pass through a
 * scratch file that TSVEAC writes and WAVEAC reads back, so both must number its records alike.
 * KEY[0] is advanced after each array that was stored.
 */
#include "environment/prestochastic/kinematics_series.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "base/value_lines.h"
#include "database/dms_messages.h"
#include "database/result_files.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/prestochastic/wave_kinematics.h"
#include "environment/waves/wave_components.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// The writer, the reader and the record count all depend on this length. NWF = 100 gives 700
// values in (700 + 127) / 128 = 6 records, the last one holding 60.
constexpr int kRecordWords = 128;

// Records of one point's 7*NWF values on the scratch file.
int point_records(int NWF) { return (7 * NWF + kRecordWords - 1) / kRecordWords; }

// Cuts v into consecutive records from first_record on. The first nonzero status ends the transfer
// and is returned, leaving the later records unwritten.
int write_point(std::span<const float> v, int first_record) {
  for (std::size_t pos = 0, rec = sz(first_record); pos < v.size(); pos += kRecordWords, ++rec) {
    const std::size_t n = std::min<std::size_t>(kRecordWords, v.size() - pos);
    const int st = unit_write_record(kKinScratchUnit, static_cast<std::int64_t>(rec),
                                     v.data() + pos, n * sizeof(float));
    if (st != 0) return st;
  }
  return 0;
}

// Cuts the data exactly as write_point does, so v must have the length that was written.
int read_point(std::span<float> v, int first_record) {
  for (std::size_t pos = 0, rec = sz(first_record); pos < v.size(); pos += kRecordWords, ++rec) {
    const std::size_t n = std::min<std::size_t>(kRecordWords, v.size() - pos);
    const int st = unit_read_record(kKinScratchUnit, static_cast<std::int64_t>(rec),
                                    v.data() + pos, n * sizeof(float));
    if (st != 0) return st;
  }
  return 0;
}

void write7(int unit, std::string_view text) { unit_write(unit, Line().X(7).A(text).str()); }

}  // namespace

// Adds word 6 of each row, which PREKIN reads as the number of transfer points, without looking at
// the row's type. No rows give 0.
int KINCNT(std::span<const float> R, int E, int P) {
  int n = 0;
  for (int k = 0; k < P; ++k) n += static_cast<int>(std::lround(R[sz((6 + E) * k + 5)]));
  return n;
}

void TRNSPD(std::span<std::complex<float>> A, int M, int N, int /*LUNIT*/, int& IERR) {
  IERR = 0;
  // A single row or column has the same storage order after transposition.
  if (M < 2 || N < 2) return;
  if (M == N) {
    for (int j = 0; j < N; ++j)
      for (int i = j + 1; i < M; ++i) std::swap(A[sz(i + j * M)], A[sz(j + i * M)]);
    return;
  }
  // Element k of the M x N matrix goes to position k*N mod (M*N - 1); each
  // cycle is moved once, from its smallest position.
  const long long last = static_cast<long long>(M) * N - 1;
  for (long long start = 1; start < last; ++start) {
    // The walk stops at the first position not above start; a smaller one shows that the cycle has
    // already been moved. For a 2 x 3 matrix last is 5 and the cycle is 1, 3, 4, 2, so start 1
    // moves all four and 2, 3 and 4 are passed over. Positions 0 and last stay in place.
    long long k = start * N % last;
    while (k > start) k = k * N % last;
    if (k < start) continue;
    std::complex<float> carry = A[static_cast<std::size_t>(start)];
    k = start;
    // carry holds the element just displaced, and the last swap puts the final one into the start
    // position.
    do {
      const long long next = k * N % last;
      std::swap(carry, A[static_cast<std::size_t>(next)]);
      k = next;
    } while (k != start);
  }
}

// Handles one point after another, with WKFFT filling seven series of NWF values for each. SERIES
// needs room for one point when IFILE is 1 and for all NKP points otherwise.
void TSVEAC(std::span<const double> XKP, int NTOTW, int N1W, int N2W, int NFW, int N1S, int N2S,
            int NFS, int ICOSIM, std::span<const float> WWASP, int NDW, int NDS,
            std::span<const float> DWASP, std::span<const std::complex<float>> FOUCOMW,
            std::span<const std::complex<float>> FOUCOMS, int NKP, std::span<float> SERIES,
            std::span<const float> ENVCON, int NWF, int IFILE, int N1W1, int N1S1, float WW0,
            float WS0, std::span<const std::int32_t> IPREF, std::span<const double> VESREC,
            std::span<const std::int32_t> IDIR, std::span<const float> DATA, int NTF,
            std::span<const std::int32_t> IREFL, float SIGMA, int LUNIT, int& IERR) {
  IERR = 0;
  // Rows above NTOTW would fall outside the component and wave number arrays, so both ranges are
  // checked before these are sized.
  if (NTOTW < N2W || NTOTW < N2S) {
    unit_write_empty(LUNIT, 2);
    write7(LUNIT, "ERROR - attempting to generate wave kinematics");
    write7(LUNIT, "for too many frequencies:");
    unit_write(LUNIT, Line().X(7).A("N2W =").I(N2W, 6).A(" > ").I(NTOTW, 6).A(" = NTOTW (wind sea) or").str());
    unit_write(LUNIT, Line().X(7).A("N2S =").I(N2S, 6).A(" > ").I(NTOTW, 6).A(" = NTOTW (swell)").str());
    IERR = -3;
    ERRRTN("TSVEAC", 7030, LUNIT, IERR);
    return;
  }
  // An empty range, N1S above N2S, means no swell; FOUCOMS is then not read.
  const bool swell = N1S <= N2S;
  const int ND = swell ? NDW + NDS : NDW;
  std::vector<cfloat> at, wcopy, scopy;
  std::vector<float> k, wdir, sdir;
  int label = 1000;
  try {
    label = 1001;
    at.assign(sz(NTOTW * ND), cfloat{});
    label = 1002;
    k.assign(sz(NTOTW), 0.0f);
    label = 1003;
    wdir.assign(sz(NDW), 0.0f);
    label = 1004;
    wcopy.assign(sz(NDW * NFW), cfloat{});
    label = 1005;
    sdir.assign(sz(swell ? NDS : 1), 0.0f);
    label = 1006;
    scopy.assign(sz(swell ? NDS * NFS : 1), cfloat{});
  } catch (const std::bad_alloc&) {
    ERRRTN("TSVEAC", label, LUNIT, IERR);
    unit_write_empty(LUNIT, 2);
    unit_write(LUNIT, Line().X(7).A("ARRAY ALLOCATION ERROR, STAT =").I(1, 8).str());
    return;
  }
  // AT(n, d): frequency fastest, wind-sea directions first.
  for (int n = N1W; n <= N2W; ++n)
    for (int d = 0; d < NDW; ++d)
      at[sz(d * NTOTW + n - 1)] = FOUCOMW[sz((n - N1W) * NDW + d)];
  // Swell columns follow the NDW wind-sea columns. Both sources have direction fastest and begin
  // at their own first frequency: with N1S = 11 the first swell row lands at index 10, the
  // frequency 10 * dw. Rows outside the range keep their zeros.
  if (swell)
    for (int n = N1S; n <= N2S; ++n)
      for (int d = 0; d < NDS; ++d)
        at[sz((NDW + d) * NTOTW + n - 1)] = FOUCOMS[sz((n - N1S) * NDS + d)];
  const float dw = WWASP[0], depth = ENVCON[0], g = ENVCON[4], pi = ENVCON[5];
  for (int i = 1; i <= NTOTW; ++i) k[sz(i - 1)] = WAVNUM(pi, static_cast<float>(i - 1) * dw, g, depth, LUNIT);
  // Wave number grows with frequency, so the highest frequency in use gives the largest one.
  float kmax = k[sz(N2W - 1)];
  if (swell && N2S > N2W) kmax = k[sz(N2S - 1)];
  if (IFILE == 1) {
    int st = 0;
    OPNFIL("prestoch.tmp", kKinScratchUnit, kOpenScratch, kAccessDatabase, kFormUnformatted, 0, 0,
           0, LUNIT, st);
    if (st != 0) {
      IERR = st < 0 ? st : -1;
      ERRRTN("TSVEAC", 1010, LUNIT, IERR);
      write7(LUNIT, "ERROR DURING TEMPORARY STORING OF POINT NO");
      return;
    }
  }
  // ICOSIM 0, 1 and 4 all run as code 1.
  const int code = ICOSIM == 2 ? 2 : ICOSIM == 3 ? 3 : 1;
  const int N = NWF;
  int record = 1;
  for (int p = 1; p <= NKP; ++p) {
    // In file mode the points share the same 7 * NWF values, so each series must be on the scratch
    // file before the next point starts.
    const std::span<float> out =
        IFILE == 1 ? SERIES.subspan(0, sz(7 * N)) : SERIES.subspan(sz(7 * (p - 1) * N), sz(7 * N));
    const float x = static_cast<float>(XKP[sz(p - 1)]);
    const float y = static_cast<float>(XKP[sz(NKP + p - 1)]);
    float z = static_cast<float>(XKP[sz(2 * NKP + p - 1)]);
    int pcode = code;
    // With SIGMA = 2 and code 2, a point at z = 12 is above 5 * 2 = 10, falls back to code 1 and
    // is then moved down to z = 0. A point at z = 6 keeps both its code and its height.
    if (pcode > 1 && z >= 5.0f * SIGMA) pcode = 1;
    if (pcode < 2 && z > 0.0f) z = 0.0f;
    DiffractedSea sea;
    int idifr = 0;
    float psi = 0.0f;
    // A start below 1 means that the point has no diffracted wave; idifr and psi then stay 0.
    const int first = IPREF[sz(2 * (p - 1))];
    if (first >= 1) {
      // Any reference of the point would give the same vessel, because PREKIN matches them all
      // against one vessel number.
      const int rec = IREFL[sz(first - 1)];
      const std::span<const std::int32_t> r = IDIR.subspan(sz(12 * (rec - 1)), 12);
      const int ives = r[11];
      const float xv = static_cast<float>(VESREC[sz(18 * (ives - 1))]);
      const float yv = static_cast<float>(VESREC[sz(18 * (ives - 1) + 1)]);
      psi = static_cast<float>(VESREC[sz(18 * (ives - 1) + 5)]);
      // Filled again for each diffracted point, so that nothing an earlier INI_DIFWAV call left in
      // the copies carries over.
      std::copy(DWASP.begin(), DWASP.begin() + NDW, wdir.begin());
      std::copy(FOUCOMW.begin(), FOUCOMW.begin() + NDW * NFW, wcopy.begin());
      if (swell && NDS > 0) {
        std::copy(DWASP.begin() + NDW, DWASP.begin() + NDW + NDS, sdir.begin());
        std::copy(FOUCOMS.begin(), FOUCOMS.begin() + NDS * NFS, scopy.begin());
      }
      // A record's data starts at the 1-based offset r[0] with three words, followed by r[1]
      // frequencies. With r[0] = 1 and r[1] = 20 the frequencies are at indices 3 to 22, and the
      // span passed here starts at 1 + 3 + 20 - 1 = 23.
      INI_DIFWAV(g, depth, WWASP, xv, yv, psi, NFW, NDW, wdir, swell ? NFS : 0, swell ? NDS : 0,
                 sdir, wcopy, scopy, r[2], DATA.subspan(sz(r[0] + 3 + r[1] - 1)), LUNIT, IERR);
      if (IERR < 0) {
        ERRRTN("TSVEAC", 1100, LUNIT, IERR);
        return;
      }
      idifr = 1;
      sea.NDIRT = r[2];
      sea.NFRQT = r[1];
    }
    sea.NDW = NDW;
    sea.NDS = swell ? NDS : 0;
    sea.NFW = NFW;
    sea.NFS = swell ? NFS : 0;
    sea.N1W1 = N1W1;
    sea.N1S1 = N1S1;
    sea.WW0 = WW0;
    sea.WS0 = WS0;
    sea.WDIR = wdir;
    sea.SDIR = sdir;
    sea.AW = wcopy;
    sea.AS = scopy;
    sea.IDIR = IDIR;
    sea.DATA = DATA;
    sea.NTF = NTF;
    sea.IPREF = IPREF;
    sea.IREFL = IREFL;
    sea.IPOINT = p;
    sea.NKP = NKP;
    WKFFT(NTOTW, ND, dw, DWASP, k, x, y, z, at, pcode, SIGMA, depth, kmax, out, 1, sea, idifr, 7,
          psi, LUNIT, IERR);
    if (IERR < 0) {
      ERRRTN("TSVEAC", 1200, LUNIT, IERR);
      return;
    }
    if (IFILE == 1) {
      const int st = write_point(out, record);
      if (st != 0) {
        IERR = -1;
        ERRRTN("TSVEAC", 1300, LUNIT, IERR);
        unit_write(LUNIT, Line().X(7).A("ERROR DURING TEMPORARY STORING OF POINT NO").I(p, 5).str());
        write7(LUNIT, "DURING PRESTOCHASTIC ANALYSIS");
        return;
      }
      // Points are packed without gaps, so point p starts at record 1 + (p - 1) *
      // point_records(NWF). WAVEAC computes the same number when it reads, and the two must change
      // together.
      record += point_records(NWF);
    }
  }
}

void WAVEAC(std::span<std::int32_t> KEY, std::span<const std::string> IDENT,
            std::span<std::int32_t> MPFIRR, std::span<const std::int32_t> /*ISEA*/,
            std::span<const std::int32_t> IPIRR, std::span<const double> XKP,
            std::span<const std::int32_t> NODKP, std::span<const std::int32_t> NODTAB,
            std::span<float> WWASP, std::span<float> DWASP, std::span<const float> ENVCON,
            std::span<float> BLOCK, std::span<float> SERIES,
            std::span<std::complex<float>> FOUCOMW, std::span<std::complex<float>> FOUCOMS,
            int IPRI, int /*NSER1*/, int NKP, int NWF, int IFILE,
            std::span<const std::int32_t> IDIR, std::span<const float> DATA,
            std::span<const std::int32_t> IREFL, int NTF, std::span<const std::int32_t> IPREF,
            float SIGMA, std::span<const double> VESREC, int NNODE, int NVES, int LUNIT,
            int& IERR) {
  IERR = 0;
  const int unit = KEY[9];
  // The scratch file goes on every exit once it may exist.
  struct ScratchGuard {
    bool on;
    ~ScratchGuard() {
      if (on) unit_close(kKinScratchUnit, kCloseDelete);
    }
  } guard{IFILE == 1};
  GETRAR(unit, MPFIRR, DWASP, irr_directions_slot(), 1, LUNIT, IERR);
  if (IERR == 0) GETRAR(unit, MPFIRR, WWASP, irr_parameters_slot(), 1, LUNIT, IERR);
  if (IERR != 0) {
    ERRRTN("WAVEAC", 1010, LUNIT, IERR);
    return;
  }
  // First and last frequency rows counted from 1: 50 frequencies after an offset of 10 give 11 to
  // 60. With NFS = 0, N2S falls below N1S, the sign for no swell here and in TSVEAC.
  const int NDW = IPIRR[0], NFW = IPIRR[1], N1W = IPIRR[2] + 1, N2W = IPIRR[1] + IPIRR[2];
  const int NFS = IPIRR[4], N1S = IPIRR[5] + 1, N2S = IPIRR[4] + IPIRR[5];
  const int NDS = N1S <= N2S ? IPIRR[3] : 0;
  const int NSEQ = IPIRR[6], NTOTW = IPIRR[7], NARAYS = IPIRR[17], ICOSIM = IPIRR[18];
  const int slot0 = irr_kin_coordinates_slot(NVES);
  PUTDAR(KEY, MPFIRR, XKP, slot0, 3 * NKP, 2, LUNIT, IERR);
  if (IERR == 0) {
    // KEY[0] moves on between the writes but not after a failed one. Coordinates, node numbers and
    // node table take three consecutive slots from slot0.
    ++KEY[0];
    PUTIAR(KEY, MPFIRR, NODKP, slot0 + 1, NKP, LUNIT, IERR);
  }
  if (IERR == 0) {
    ++KEY[0];
    PUTIAR(KEY, MPFIRR, NODTAB, slot0 + 2, 4 * NNODE, LUNIT, IERR);
  }
  if (IERR != 0) {
    ERRRTN("WAVEAC", 1020, LUNIT, IERR);
    return;
  }
  ++KEY[0];
  // The swell limits widen the range only when there are swell frequencies.
  const float wlow = NFS > 0 ? std::min(WWASP[1], WWASP[3]) : WWASP[1];
  const float whigh = NFS > 0 ? std::max(WWASP[2], WWASP[4]) : WWASP[2];
  for (int r = 0; r < NTF; ++r) {
    const std::span<const std::int32_t> rec = IDIR.subspan(sz(12 * r), 12);
    const float f1 = DATA[sz(rec[0] + 3 - 1)], f2 = DATA[sz(rec[0] + 3 + rec[1] - 2)];
    // A transfer function that covers the whole wave range passes silently. Any other gives a
    // warning, and the run goes on.
    if (f1 <= wlow && f2 >= whigh) continue;
    unit_write_empty(LUNIT, 2);
    write7(LUNIT, "WARNING:");
    write7(LUNIT, "Diffrated wave transfer function,");
    unit_write(LUNIT, Line().X(7).A("   Point number (PTNOUS)         ").I(rec[10], 6).str());
    unit_write(LUNIT, Line().X(7).A("   Support vessel no (IVES)      ").I(rec[11], 6).str());
    unit_write_empty(LUNIT, 1);
    unit_write(LUNIT, Line().X(7).A("Specified frequency range for transfer functions: ").F(f1, 7, 3).A(" -").F(f2, 7, 3).A(" rad/s").str());
    unit_write(LUNIT, Line().X(7).A("Frequency range for the calculated wave spectrum: ").F(wlow, 7, 3).A(" -").F(whigh, 7, 3).A(" rad/s").str());
    unit_write_empty(LUNIT, 1);
    write7(LUNIT, "Diffracted wave will be calculated with ");
    unit_write(LUNIT, Line().X(7).A(" linear extrapolation on TRFs below :").F(f1, 7, 3).A(" rad/s").str());
    unit_write(LUNIT, Line().X(7).A(" TRFs equal to zero above           :").F(f2, 7, 3).A(" rad/s").str());
  }
  // Rounded up: 1000 time steps in arrays of 300 give 999 / 300 + 1 = 4 blocks, the last with 100
  // steps.
  const int nblocks = (NWF - 1) / NARAYS + 1;
  const int width = 7 * NKP;
  auto sequence_fault = [&](int label, int iseq) {
    ERRRTN("WAVEAC", label, LUNIT, IERR);
    unit_write_empty(LUNIT, 1);
    unit_write(LUNIT, Line().X(7).A("SEQUENCE NO :").I(iseq, 3).str());
  };
  for (int iseq = 1; iseq <= NSEQ; ++iseq) {
    // Sequence 1 reads slot 4 for wind sea and 5 for swell, sequence 2 reads 6 and 7. The swell
    // slot is passed over when there is no swell.
    GETRAR(unit, MPFIRR, complex_as_floats(FOUCOMW), 2 * iseq + 2, 1, LUNIT, IERR);
    if (IERR != 0) return sequence_fault(1020, iseq);
    if (NDS > 0) {
      GETRAR(unit, MPFIRR, complex_as_floats(FOUCOMS), 2 * iseq + 3, 1, LUNIT, IERR);
      if (IERR != 0) return sequence_fault(1100, iseq);
    }
    // The blocks of the sequences follow each other: with 4 blocks each, the third sequence starts
    // 8 slots after the first.
    const int first_slot = irr_kin_block_slot(NVES, 0) + (iseq - 1) * nblocks;
    if (IPRI > 2) {
      int st = 0;
      unit_write(LUNIT, Line().A(" CHECK AT LABEL").I(1200, 6).A(" WITH VARIABLES").str());
      PRNVAL("ISEQ", static_cast<float>(iseq), LUNIT, st);
      PRNVAL("NUMBER", static_cast<float>(first_slot - 1), LUNIT, st);
    }
    TSVEAC(XKP, NTOTW, N1W, N2W, NFW, N1S, N2S, NFS, ICOSIM, WWASP, NDW, NDS, DWASP, FOUCOMW,
           FOUCOMS, NKP, SERIES, ENVCON, NWF, IFILE, N1W - 1, N1S - 1, WWASP[1], WWASP[3], IPREF,
           VESREC, IDIR, DATA, NTF, IREFL, SIGMA, LUNIT, IERR);
    if (IERR != 0) return sequence_fault(1200, iseq);
    if (IPRI > 2) unit_write(LUNIT, Line().A(" OUPUT TO FILE UNIT").I(unit, 6).str());
    for (int b = 0; b < nblocks; ++b) {
      const int t0 = b * NARAYS, t1 = std::min((b + 1) * NARAYS, NWF);
      if (IFILE == 1) {
        for (int p = 1; p <= NKP; ++p) {
          const std::span<float> s = SERIES.subspan(0, sz(7 * NWF));
          // The point's whole series is read again for each block, because SERIES holds just one
          // point in this mode.
          if (read_point(s, 1 + (p - 1) * point_records(NWF)) != 0) {
            IERR = -1;
            ERRRTN("WAVEAC", 1200, LUNIT, IERR);
            unit_write(LUNIT, Line().X(7).A("ERROR DURING READ OF TEMPORARY STORING OF POINT NO").I(p, 5).str());
            unit_write(LUNIT, Line().X(7).A("DURING PRESTOCHASTIC ANALYSIS, TIME STEP ").I(t0 + 1, 5).str());
            unit_write_empty(LUNIT, 1);
            return;
          }
          // In s time runs fastest, while BLOCK gets one row of 7 * NKP values per time step.
          // Quantity c = 3 of point 2 goes to column 7 * 1 + 3 = 10 of its row.
          for (int t = t0; t < t1; ++t)
            for (int c = 0; c < 7; ++c)
              BLOCK[sz((t - t0) * width + 7 * (p - 1) + c)] = s[sz(c * NWF + t)];
        }
      } else {
        // The columns of SERIES already follow the order 7 * (p - 1) + c, so this gives the same
        // BLOCK layout as the file branch.
        for (int t = t0; t < t1; ++t)
          for (int col = 0; col < width; ++col)
            BLOCK[sz((t - t0) * width + col)] = SERIES[sz(col * NWF + t)];
      }
      // The full width * NARAYS is written even when the last block has fewer time steps, so BLOCK
      // must have room for that many values.
      PUTRAR(KEY, MPFIRR, BLOCK, first_slot + b, width * NARAYS, 1, LUNIT, IERR);
      if (IERR != 0) return sequence_fault(1200, iseq);
      ++KEY[0];
      if (IPRI >= (IFILE == 1 ? 4 : 6)) {
        int st = 0;
        PRIRAR("ARR", width * NARAYS, BLOCK, LUNIT, st);
      }
    }
  }
  if (IFILE == 1) {
    // Switched off first so that the guard does not close the unit a second time; closing it here
    // also lets a failure be reported.
    guard.on = false;
    int st = 0;
    CLSFIL(kKinScratchUnit, kCloseDelete, 1, LUNIT, st);
    if (st != 0) {
      IERR = -1;
      ERRRTN("WAVEAC", 1200, LUNIT, IERR);
      return;
    }
  }
  if (IPRI > 1) {
    unit_write(LUNIT, Line().A("SURFACE ELEVATIONS, VELOCITIES AND ACCELERATIONS FOR").I(NKP, 5).A(" POINTS :").str());
    unit_write(LUNIT, Line()
                          .I(nblocks * NSEQ, 4)
                          .A(" ARRAYS EACH CONTAINING")
                          .I(width * NARAYS, 5)
                          .A(" NUMBERS ARE WRITTEN TO FILE")
                          .I(unit, 3)
                          .str());
  }
  // Comes after the last array, when KEY[0] has its final value.
  PUTKAR(unit, KEY, IDENT, MPFIRR, 2, IERR);
  if (IERR != 0) ERRRTN("WAVEAC", 1300, LUNIT, IERR);
}

}  // namespace tendra
