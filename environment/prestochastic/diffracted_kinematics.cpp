// Diffracted-wave kinematics of a point near a vessel, and the dispatcher of
// the kinematics variants with its level column.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/units.h"
#include "environment/prestochastic/diffracted_transfer.h"
#include "environment/prestochastic/hf_motions.h"
#include "environment/prestochastic/wave_kinematics.h"
#include "environment/waves/fft.h"

namespace tendra {

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

std::span<float> floats(std::span<cfloat> z) {
  // The view shares storage with the complex values as real, imaginary pairs, which lets FFTONE
  // transform a spectrum in place.
  return {reinterpret_cast<float*>(z.data()), 2 * z.size()};
}

// One transfer point of the directory (twelve integers per point, positions
// in DATA one-based): its grid and its seven blocks in elevation, velocity,
// acceleration order. The elevation block is empty when the point has none.
DiffractedPoint transfer_point(const DiffractedSea& S, int rec) {
  const std::span<const std::int32_t> r = S.IDIR.subspan(sz(12 * (rec - 1)), 12);
  DiffractedPoint p;
  p.nfreq = r[1];
  p.ndir = r[2];
  const int n = p.ndir * p.nfreq;
  // Frequencies begin three words after the point's position and directions follow them: with r[0]
  // = 1, 5 frequencies and 3 directions, they take DATA[3] to DATA[7] and DATA[8] to DATA[10]. The
  // spans only refer to DATA, which must outlive the point.
  p.frequencies = S.DATA.subspan(sz(r[0] + 3 - 1), sz(p.nfreq));
  p.directions = S.DATA.subspan(sz(r[0] + 3 + p.nfreq - 1), sz(p.ndir));
  auto block = [&](int pos) {
    const float* f = S.DATA.data() + (pos - 1);
    return std::span<const cfloat>(reinterpret_cast<const cfloat*>(f), sz(n));
  };
  // The elevation position sits between the velocity positions r[3] to r[5] and the acceleration
  // positions r[7] to r[9], although its block comes first in the result.
  if (r[6] >= 1) p.blocks[0] = block(r[6]);
  for (int q = 0; q < 3; ++q) {
    p.blocks[sz(1 + q)] = block(r[sz(3 + q)]);
    p.blocks[sz(4 + q)] = block(r[sz(7 + q)]);
  }
  return p;
}

// Work arrays of one diffracted point: the interpolated grid and tables.
struct TransferWork {
  std::vector<float> dirt, frqt;
  std::vector<cfloat> tables;
  int ndirt = 0, nfrqt = 0;
  // Cuts the one buffer into seven equal tables: 3 directions by 5 frequencies put table 2 at
  // element 30 of 105. The spans are lost when transfer_at refills the buffer, so callers ask for
  // them again after each call.
  std::array<std::span<cfloat>, 7> t() {
    std::array<std::span<cfloat>, 7> out;
    const std::size_t n = sz(ndirt * nfrqt);
    for (std::size_t q = 0; q < 7; ++q) out[q] = std::span<cfloat>(tables).subspan(q * n, n);
    return out;
  }
};

// GET_IDWRT at Z and GET_D1WTR into the work tables.
void transfer_at(const DiffractedSea& S, int ICOSIM, int& IDIFR, float Z, TransferWork& tw,
                 int LUNIT, int& IERR) {
  // IPREF holds a pair per one-based point: the one-based start of its references in IREFL and
  // their count. A point without references is an error.
  const int first = S.IPREF[sz(2 * (S.IPOINT - 1))];
  const int count = S.IPREF[sz(2 * (S.IPOINT - 1) + 1)];
  if (first < 1 || count < 1) {
    IERR = -1;
    return;
  }
  std::array<std::int32_t, 2> brack{}, elev{};
  float w = 0.0f;
  GET_IDWRT(S.IDIR, S.DATA, S.NTF, ICOSIM, IDIFR, Z, S.IREFL.subspan(sz(first - 1)), count,
            S.IPOINT, brack, elev, w, LUNIT, IERR);
  if (IERR < 0) return;
  DiffractedPoint upper = transfer_point(S, brack[0]);
  DiffractedPoint lower = transfer_point(S, brack[1]);
  // Here the elevation tables come from their own pair of transfer points, which may differ from
  // the pair bracketing Z for velocities and accelerations.
  if (IDIFR == 2) {
    upper.blocks[0] = transfer_point(S, elev[0]).blocks[0];
    lower.blocks[0] = transfer_point(S, elev[1]).blocks[0];
  }
  // The result takes the upper point's grid size. The sizes must be set before GET_D1WTR is
  // called, because t() cuts the buffer by them.
  tw.ndirt = upper.ndir;
  tw.nfrqt = upper.nfreq;
  tw.dirt.assign(sz(tw.ndirt), 0.0f);
  tw.frqt.assign(sz(tw.nfrqt), 0.0f);
  tw.tables.assign(sz(7 * tw.ndirt * tw.nfrqt), cfloat{});
  GET_D1WTR(IDIFR, w, upper, lower, tw.ndirt, tw.nfrqt, tw.dirt, tw.frqt, tw.t(), S.IPOINT, LUNIT,
            IERR);
}

void release_fault(const char* name, int LUNIT, int& IERR) {
  IERR = -1;
  unit_write(LUNIT, Line().X(5).A(" Array allocation error, stat=").I(1, 8).str());
  ERRRTN(name, 100, LUNIT, IERR);
}

}  // namespace

void WTR_UNDIRC(int ND, std::span<const float> DIRS, int NF, std::span<const float> DWW,
                std::span<const cfloat> A, int NDIRT, std::span<const float> DIRT, int NFRQT,
                std::span<const float> FRQT, std::span<const cfloat> T, std::span<cfloat> W,
                int LUNIT, int& IERR) {
  // W is left as it was when there is no transfer direction.
  if (NDIRT < 1) return;
  int h1 = -1;
  cfloat H, d1, d2;
  // A table for a single direction cannot be interpolated in direction, so each wave direction
  // must lie within 0.01 of it.
  if (NDIRT == 1) {
    for (int k = 0; k < ND; ++k) {
      if (std::fabs(DIRS[sz(k)] - DIRT[0]) > 0.01f) {
        IERR = -1;
        unit_write(LUNIT, Line()
                              .X(5)
                              .A("COEFFICENTS ARE GIVEN FOR DIRECTION ")
                              .G(DIRT[0], 10, 3)
                              .A(" ONLY")
                              .str());
        unit_write(LUNIT, Line().X(5).A("WAVE DIRECTION IS ").G(DIRS[sz(k)], 10, 4).str());
        ERRWAR("WTR_UNDIRC", 305, LUNIT, IERR);
        return;
      }
    }
  }
  // The interpolation hints search forward only: one pair per wave direction,
  // whose frequency only grows.
  std::vector<std::array<int, 2>> hints(sz(std::max(ND, 1)), {-1, -1});
  // Starts one step below the first frequency because the loop adds the step before use: DWW =
  // {0.25, 0.5} starts at 0.25 and evaluates 0.5, 0.75 and so on.
  float w = DWW[1] - DWW[0];
  for (int j = 0; j < NF; ++j) {
    w += DWW[0];
    if (NDIRT == 1) {
      int st = 0;
      LINTC1(FRQT, T, NFRQT, 1, w, h1, H, d1, LUNIT, st);
      if (st < 0) {
        IERR = -1;
        ERRWAR("WTR_UNDIRC", 315, LUNIT, IERR);
        return;
      }
      cfloat s{};
      // The transfer value is the same for all wave directions here, so the amplitudes are summed
      // first and one interpolation per frequency is enough.
      for (int k = 0; k < ND; ++k) s += A[sz(j * ND + k)];
      W[sz(j)] = H * s;
    } else {
      cfloat s{};
      for (int k = 0; k < ND; ++k) {
        int st = 0;
        auto& hk = hints[sz(k)];
        LINTC2(DIRT, FRQT, T, NDIRT, NDIRT, NFRQT, 0, DIRS[sz(k)], w, hk[0], hk[1], H, d1, d2, LUNIT,
               st);
        if (st < 0) {
          IERR = -1;
          ERRWAR("WTR_UNDIRC", 340, LUNIT, IERR);
          return;
        }
        // With several directions each amplitude gets its own transfer value before summing. A
        // holds the ND directions of one frequency together.
        s += H * A[sz(j * ND + k)];
      }
      W[sz(j)] = s;
    }
  }
}

void DIFR_WAVE(const DiffractedSea& S, int N, float DW, int NDIRT, std::span<const float> DIRT,
               int NFRQT, std::span<const float> FRQT, std::span<const cfloat> T,
               std::span<cfloat> W, std::span<cfloat> W2, int LUNIT, int& IERR) {
  std::fill(W.begin(), W.begin() + N, cfloat{});
  std::fill(W2.begin(), W2.begin() + N, cfloat{});
  // Handles one set of wave components with its own directions, first frequency and offset; CPXPAD
  // then brings it to the common length N, so that the two sets can be added element by element.
  auto one_set = [&](int nd, std::span<const float> dirs, int nf, float w0, int off,
                     std::span<const cfloat> a, std::span<cfloat> out) {
    // Counts the components up to the last transfer frequency, so FRQT must ascend: 2.0 at the
    // top, w0 = 0.5 and DW = 0.25 give 6 + 1 = 7. At least one component is evaluated.
    const int top = static_cast<int>((FRQT[sz(NFRQT - 1)] - w0) / DW) + 1;
    const int count = std::min(nf, std::max(1, top));
    const float dww[2] = {DW, w0};
    int st = 0;
    WTR_UNDIRC(nd, dirs, count, dww, a, NDIRT, DIRT, NFRQT, FRQT, T, out, LUNIT, st);
    if (st < 0) {
      IERR = -1;
      ERRRTN("DIFR_WAVE", 7000, LUNIT, IERR);
      return false;
    }
    // Components above the highest transfer frequency contribute nothing.
    std::fill(out.begin() + count, out.begin() + nf, cfloat{});
    CPXPAD(N, nf, off, out, LUNIT, st);
    return true;
  };
  if (!one_set(S.NDW, S.WDIR, S.NFW, S.WW0, S.N1W1, S.AW, W)) return;
  if (S.NFS >= 1) {
    if (!one_set(S.NDS, S.SDIR, S.NFS, S.WS0, S.N1S1, S.AS, W2)) return;
    for (int i = 0; i < N; ++i) W[sz(i)] += W2[sz(i)];
  }
}

void WKQAV1B_DIFR(int N, int ND, float DW, std::span<const float> TH, std::span<const float> K,
                  int ICOSIM, float X, float Y, float Z, std::span<const cfloat> A,
                  const DiffractedSea& S, int& IDIFR, std::span<float> OUT, float /*D*/,
                  int LUNIT, int& IERR) {
  // N spectrum values from zero to the highest frequency stand for 2N - 2 time values: N = 1025
  // gives 2048. The 2N floats of w therefore hold the whole transformed series.
  const int NFFT = 2 * N - 2;
  std::vector<cfloat> w, w2;
  TransferWork tw;
  try {
    w.assign(sz(N), cfloat{});
    w2.assign(sz(N), cfloat{});
    transfer_at(S, ICOSIM, IDIFR, Z, tw, LUNIT, IERR);
  } catch (const std::bad_alloc&) {
    release_fault("WKQAV1B_DIFR", LUNIT, IERR);
    return;
  }
  if (IERR < 0) {
    ERRRTN("WKQAV1B_DIFR", 7000, LUNIT, IERR);
    return;
  }
  // Taken after transfer_at, which sizes the tables. The loop then writes seven series of NFFT
  // values one after another: elevation, three velocities, three accelerations.
  const auto t = tw.t();
  for (int q = 0; q < 7; ++q) {
    // Without diffracted elevation tables the surface comes from the incident waves through
    // ELVCOF, while velocities and accelerations still use the transfer tables.
    if (q == 0 && IDIFR != 2) {
      std::fill(w.begin(), w.end(), cfloat{});
      ELVCOF(N, ND, TH, K, X, Y, A, w);
    } else {
      DIFR_WAVE(S, N, DW, tw.ndirt, tw.dirt, tw.nfrqt, tw.frqt, t[sz(q)], w, w2, LUNIT, IERR);
      if (IERR < 0) {
        ERRRTN("WKQAV1B_DIFR", 7000, LUNIT, IERR);
        return;
      }
    }
    const std::span<float> f = floats(w);
    FFTONE(f, NFFT, -1);
    std::copy(f.begin(), f.begin() + NFFT, OUT.begin() + static_cast<std::ptrdiff_t>(q) * NFFT);
  }
}

void WKQAV2B_DIFR(int N, int ND, float DW, std::span<const float> TH, std::span<const float> K,
                  float X, float Y, float Z, std::span<const cfloat> A, int ISTR,
                  std::span<const float> ZL, int NZ, const DiffractedSea& S, int& IDIFR,
                  int ICOSIM, float D, std::span<float> OUT, int LUNIT, int& IERR) {
  const int NFFT = 2 * N - 2;
  std::vector<cfloat> w, w2, levels, result;
  TransferWork tw;
  try {
    w.assign(sz(N), cfloat{});
    w2.assign(sz(N), cfloat{});
    levels.assign(sz(N * NZ * 6), cfloat{});
    result.assign(sz(N), cfloat{});
    // The tables of the first level serve twice: for the elevation below and for level 0 of the
    // loop, which therefore fetches new tables only from k = 1.
    transfer_at(S, ICOSIM, IDIFR, ZL[0], tw, LUNIT, IERR);
  } catch (const std::bad_alloc&) {
    release_fault("WKQAV2B_DIFR", LUNIT, IERR);
    return;
  }
  auto fail = [&] { ERRRTN("WKQAV2B_DIFR", 7000, LUNIT, IERR); };
  if (IERR < 0) return fail();
  if (IDIFR == 2) {
    DIFR_WAVE(S, N, DW, tw.ndirt, tw.dirt, tw.nfrqt, tw.frqt, tw.t()[0], w, w2, LUNIT, IERR);
    if (IERR < 0) return fail();
  } else {
    ELVCOF(N, ND, TH, K, X, Y, A, w);
  }
  // eta is a view of w and is needed again by WKZINT, so w must not be used as scratch from here
  // on; the level loop writes to col and w2 instead.
  const std::span<float> eta = floats(w);
  FFTONE(eta, NFFT, -1);
  std::copy(eta.begin(), eta.begin() + NFFT, OUT.begin());
  const std::span<cfloat> ls(levels);
  for (int k = 0; k < NZ; ++k) {
    if (k > 0) {
      try {
        transfer_at(S, ICOSIM, IDIFR, ZL[sz(k)], tw, LUNIT, IERR);
      } catch (const std::bad_alloc&) {
        release_fault("WKQAV2B_DIFR", LUNIT, IERR);
        return;
      }
      if (IERR < 0) return fail();
    }
    const auto t = tw.t();
    for (int q = 0; q < 6; ++q) {
      // Levels of one quantity lie side by side, so that WKZINT gets them as one block: N = 5, NZ
      // = 9, q = 1, k = 2 starts at 5 * (9 + 2) = 55.
      const std::span<cfloat> col = ls.subspan(sz(N * (q * NZ + k)), sz(N));
      DIFR_WAVE(S, N, DW, tw.ndirt, tw.dirt, tw.nfrqt, tw.frqt, t[sz(q + 1)], col, w2, LUNIT,
                IERR);
      if (IERR < 0) return fail();
      FFTONE(floats(col), NFFT, -1);
    }
  }
  const std::span<float> res = floats(result);
  for (int q = 0; q < 6; ++q) {
    // Brings the NZ level series of one quantity to the point's Z with the help of the elevation
    // series; the result goes after the elevation in OUT.
    WKZINT(ISTR, D, eta, floats(ls.subspan(sz(N * q * NZ), sz(N * NZ))), NFFT, NZ, ZL, Z, res);
    std::copy(res.begin(), res.begin() + NFFT,
              OUT.begin() + static_cast<std::ptrdiff_t>(q + 1) * NFFT);
  }
}

void kinematics_levels(int ICODE, float Z, float SIGMA, float H, float KMAX,
                       std::span<float, 19> ZL, int& NZ) {
  // For ICODE 2 the spread shrinks linearly with depth, from SIGMA at z = 0 to zero at z = -H.
  const float s = ICODE == 2 ? (Z / H + 1.0f) * SIGMA : SIGMA;
  const float top = Z + 5.0f * s, low = Z - 5.0f * s;
  auto uniform = [&](float z1, float dz) {
    for (int l = 0; l < 9; ++l) ZL[sz(l)] = z1 - static_cast<float>(l) * dz;
    NZ = 9;
  };
  // The band lies wholly below the still-water level and is divided evenly: Z = -50, H = 100,
  // SIGMA = 2 and ICODE 2 give s = 1 and nine levels from -45 to -55, 1.25 apart.
  if (top < 0.0f) return uniform(top, (top - low) / 8.0f);
  const float dz = -low / 8.0f;
  if (KMAX <= 0.0f) return uniform(0.0f, dz);
  // Half the wavelength belonging to KMAX limits the spacing near the surface; an even spacing no
  // larger than this needs no grading.
  const float lh = 0.5f * 6.2831855f / KMAX;
  if (dz <= lh) return uniform(0.0f, dz);
  // The nine spacings grow from lh by the factor r each time, and since r to the eighth is dz /
  // lh, the last one equals dz. With low = -80 and lh = 5, dz is 10, level 10 lies near -65.2, and
  // two more steps of dz pass low, giving NZ = 12.
  const float r = std::pow(dz / lh, 0.125f);
  ZL[0] = 0.0f;
  ZL[1] = -lh;
  for (int l = 2; l < 10; ++l) ZL[sz(l)] = ZL[sz(l - 1)] - r * (ZL[sz(l - 2)] - ZL[sz(l - 1)]);
  NZ = 10;
  // Level 11 is made even when level 10 already reaches z_low.
  do {
    ZL[sz(NZ)] = ZL[sz(NZ - 1)] - dz;
    ++NZ;
  } while (ZL[sz(NZ - 1)] > low && NZ < 19);
}

void WKFFT(int NF, int ND, float DW, std::span<const float> TH, std::span<const float> K, float X,
           float Y, float Z, std::span<const cfloat> A, int ICODE, float SIGMA, float H, float KMAX,
           std::span<float> OUT, int IFLAG, const DiffractedSea& S, int& IDIFR, int NSER,
           float PSI, int LUNIT, int& IERR) {
  const int N = 2 * NF - 2;
  // At or below the bottom all NSER series are zero, and the kinematics routines are not called.
  if (Z <= -H) {
    std::fill(OUT.begin(), OUT.begin() + static_cast<std::ptrdiff_t>(N) * NSER, 0.0f);
    return;
  }
  // The variants report into a fresh status, so an earlier value in IERR cannot be taken for their
  // failure; a nonzero status becomes -1.
  int st = 0;
  if (ICODE == 1 && IFLAG == 0) {
    WKQAV0B(NF, ND, DW, TH, K, X, Y, Z, A, OUT, H, LUNIT, st);
  } else if (ICODE == 1) {
    if (IDIFR == 0)
      WKQAV1B(NF, ND, DW, TH, K, X, Y, Z, A, OUT, H, LUNIT, st);
    else
      WKQAV1B_DIFR(NF, ND, DW, TH, K, 1, X, Y, Z, A, S, IDIFR, OUT, H, LUNIT, st);
  } else {
    std::array<float, 19> zl{};
    int nz = 0;
    // The other ICODE values need a level column, which is made first and shared by the plain and
    // the diffracted variant.
    kinematics_levels(ICODE, Z, SIGMA, H, KMAX, zl, nz);
    const int istr = ICODE == 2 ? 1 : 2;
    if (IDIFR == 0)
      WKQAV2B(NF, ND, DW, TH, K, X, Y, Z, A, istr, zl, nz, H, OUT, LUNIT, st);
    else
      WKQAV2B_DIFR(NF, ND, DW, TH, K, X, Y, Z, A, istr, zl, nz, S, IDIFR, ICODE, H, OUT, LUNIT,
                   st);
  }
  if (st != 0) {
    IERR = -1;
    ERRRTN("WKFFT ", 7000, LUNIT, IERR);
    return;
  }
  if (IDIFR >= 1) {
    const float c = std::cos(PSI), s = std::sin(PSI);
    // Series 1 and 2 are the horizontal velocities, 4 and 5 the horizontal accelerations. Each
    // pair is turned by PSI, so that (1, 0) becomes (0, 1) for PSI = pi/2; elevation and vertical
    // components do not change.
    for (int pair : {1, 4}) {
      float* u = OUT.data() + static_cast<std::ptrdiff_t>(pair) * N;
      float* v = u + N;
      for (int t = 0; t < N; ++t) {
        // Both old values are saved first, because u[t] is overwritten before v[t] is formed from
        // it.
        const float a = u[t], b = v[t];
        u[t] = a * c - b * s;
        v[t] = a * s + b * c;
      }
    }
  }
}

}  // namespace tendra
