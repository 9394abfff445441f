/*
 * Computes the sea surface elevation on a rectangular grid for a number of time frames, from
 * either a regular wave or an irregular sea. sea_surface_grid zeroes the output, picks the branch
 * and sets the depth. A regular wave is evaluated directly at each point. An irregular sea is
 * spread once onto a frequency grid by IRRAMP; then IRRSRF shifts that spectrum to each point and
 * transforms it to a time series, from which SRFINT interpolates the frames. Input that fails a
 * check leaves the zeros in place.
 */
#include "dynamic_module/results/sea_surface_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "environment/waves/fft.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

float sea_frame_time(float T1, float DT, int N, int f) {
  // Frames are N time steps apart and frame 0 is at T1 itself.
  return T1 + static_cast<float>(f) * static_cast<float>(N) * DT;
}

void sea_regular_grid(const SeaSurfaceData& sea, float xmin, float dx, int nx, float ymin, float dy,
                      int ny, float T1, float DT, int N, int nframe, std::vector<float>& E) {
  const auto& r = sea.regular;
  std::vector<float> series(nframe);
  const std::size_t plane = static_cast<std::size_t>(nx) * ny;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      int ierr = 0;
      REGSRF(T1, DT, N, nframe, xmin + i * dx, ymin + j * dy, r[1], r[2], r[4], r[30], r[31],
             series, ierr);
      // x runs fastest, then y, then the frame. With nx = 4 and ny = 3, frame 1, j = 2, i = 1 is
      // at 12 + 8 + 1 = 21. The irregular branch uses the same layout.
      for (int f = 0; f < nframe; ++f)
        E[f * plane + j * static_cast<std::size_t>(nx) + i] = series[f];
    }
  }
}

void sea_irregular_grid(const SeaSurfaceData& sea, float xmin, float dx, int nx, float ymin,
                        float dy, int ny, float T1, float T2, float DT, int N, int nframe,
                        float depth, std::vector<float>& E, int unit) {
  const int P = sea.series[2];
  // The exponent is limited so that the shift stays within a positive int.
  if (P < 0 || P >= 31) return;
  const int nfft = 1 << P;
  if (nfft < 2) return;
  const int F = nfft / 2 + 1;
  const float dw = sea.spectrum[0];
  if (!(dw > 0.0f)) return;
  // The frequency step fixes the series length at 2 pi / dw, whatever nfft is. With P = 3 and dw =
  // pi / 4 there are 8 samples, 5 frequencies, a length of 8 and a step of 1.
  const float dts = 2.0f * std::numbers::pi_v<float> / dw / static_cast<float>(nfft);
  const float D = static_cast<float>(nfft) * dts;
  // The window must lie inside the sampled series.
  if (!(T1 >= 0.0f && D >= T2)) return;
  const int nd1 = sea.systems[0], nf1 = sea.systems[1], kf1 = sea.systems[2];
  const int nd2 = sea.systems[3], nf2 = sea.systems[4], kf2 = sea.systems[5];
  const int nd = nd1 + std::max(nd2, 0);
  // Negative counts for the second system are taken as none. The sizes are compared before any
  // access, because the loops in IRRAMP and IRRSPC do not check them.
  const std::size_t amplitudes = static_cast<std::size_t>(nd1) * std::max(nf1, 0) +
                                 static_cast<std::size_t>(std::max(nd2, 0)) * std::max(nf2, 0);
  if (nd1 < 0 || nf1 < 0 || sea.angles.size() < static_cast<std::size_t>(nd) ||
      sea.amplitudes.size() < amplitudes) {
    return;
  }
  std::vector<std::complex<float>> C(static_cast<std::size_t>(F) * nd);
  IRRAMP(kf1, nf1, F, nd1, sea.amplitudes, C, 0);
  if (nd2 > 0) {
    // The second system's amplitudes follow the nd1 * nf1 values of the first, and its directions
    // take the columns after the first nd1.
    IRRAMP(kf2, nf2, F, nd2, sea.amplitudes.subspan(static_cast<std::size_t>(nd1) * nf1), C, nd1);
  }
  std::vector<float> k(F);
  for (int r = 0; r < F; ++r) {
    // Wave numbers depend on frequency and depth but not on position, so they are computed once
    // before the grid loops.
    k[r] = WAVNUM(std::numbers::pi_v<float>, r * dw, sea.g, depth, unit);
  }
  std::vector<float> work(2 * static_cast<std::size_t>(nfft) + 2), values(nframe);
  const std::size_t plane = static_cast<std::size_t>(nx) * ny;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      IRRSRF(F, nd, sea.angles, k, xmin + i * dx, ymin + j * dy, C, work);
      int ierr = 0;
      SRFINT(dts, work, nfft, T1, DT, N, nframe, values, ierr);
      for (int f = 0; f < nframe; ++f)
        E[f * plane + j * static_cast<std::size_t>(nx) + i] = values[f];
    }
  }
}

}  // namespace

void REGSRF(float T1, float DT, int N, int NFRAME, float X, float Y, float W, float A, float K,
            float CX, float CY, std::span<float> SERIES, int& IERR) {
  for (int f = 0; f < NFRAME; ++f) {
    const float t = sea_frame_time(T1, DT, N, f);
    // The elevation at the origin reduces to A * sin(W * t), so it is zero and rising at t = 0 for
    // positive A and W.
    SERIES[f] = -A * std::sin(K * (X * CX + Y * CY) - W * t);
  }
  IERR = 0;
}

void IRRAMP(int KF, int NF, int F, int ND, std::span<const std::complex<float>> AMP,
            std::span<std::complex<float>> C, int COL0) {
  for (int q = 0; q < ND; ++q) {
    // Only the ND columns starting at COL0 are cleared, so a second call for another system keeps
    // the first one's columns.
    std::fill_n(C.begin() + static_cast<std::size_t>(COL0 + q) * F, F, std::complex<float>{});
  }
  for (int j = 1; j <= NF; ++j) {
    const int row = KF + j;
    // Frequencies shifted outside the grid are dropped. KF = 3 puts the first amplitude in row 4,
    // which is index 3 and thus the frequency 3 * dw used for k[3].
    if (row < 1 || row > F) continue;
    for (int q = 0; q < ND; ++q) {
      // The two arrays are ordered differently: AMP keeps the directions of one frequency
      // together, C the F frequencies of one direction.
      C[static_cast<std::size_t>(COL0 + q) * F + row - 1] =
          AMP[static_cast<std::size_t>(j - 1) * ND + q];
    }
  }
}

void IRRSPC(int F, int ND, std::span<const float> THETA, std::span<const float> K, float X, float Y,
            std::span<const std::complex<float>> C, std::span<float> WORK) {
  for (int r = 0; r < F; ++r) {
    std::complex<float> s{};
    for (int q = 0; q < ND; ++q) {
      // The phase moves each component from the origin to (X, Y) along its direction; the
      // directions are then summed into one spectrum for the point.
      const float phase = -K[r] * (X * std::cos(THETA[q]) + Y * std::sin(THETA[q]));
      s += C[static_cast<std::size_t>(q) * F + r] * std::polar(1.0f, phase);
    }
    WORK[2 * r] = s.real();
    WORK[2 * r + 1] = s.imag();
  }
}

void IRRSRF(int F, int ND, std::span<const float> THETA, std::span<const float> K, float X, float Y,
            std::span<const std::complex<float>> C, std::span<float> WORK) {
  const int nfft = 2 * (F - 1);
  // The buffer still holds the previous point's transformed series, and IRRSPC overwrites only the
  // first 2 * F floats, so the rest must be cleared each time.
  std::fill(WORK.begin(), WORK.end(), 0.0f);
  IRRSPC(F, ND, THETA, K, X, Y, C, WORK);
  FFTONE(WORK, nfft, 0);
}

void SRFINT(float DTS, std::span<const float> ETA, int NFFT, float T1, float DT, int N, int NFRAME,
            std::span<float> VALUES, int& IERR) {
  for (int f = 0; f < NFRAME; ++f) {
    const float t = sea_frame_time(T1, DT, N, f);
    // (q - 1) dts <= t < q dts; the series repeats after NFFT samples.
    const int q = static_cast<int>(std::floor(t / DTS)) + 1;
    // The weight is the fraction of the step past sample q - 1. With DTS = 0.5 and t = 1.2, q is 3
    // and w is 0.4, giving 0.6 * ETA[2] + 0.4 * ETA[3]. Times must not be negative, as the index
    // would be too.
    const float w = (t - static_cast<float>(q - 1) * DTS) / DTS;
    const float a = ETA[(q - 1) % NFFT], b = ETA[q % NFFT];
    VALUES[f] = (1.0f - w) * a + w * b;
  }
  IERR = 0;
}

void sea_surface_grid(const SeaSurfaceData& sea, float XMIN, float XMAX, int NX, float YMIN,
                      float YMAX, int NY, float T1, float T2, float DT, int N, int NFRAME,
                      std::vector<float>& E, float& DEPTH, int unit) {
  const int nframe = std::max(NFRAME, 0);
  E.assign(static_cast<std::size_t>(std::max(NX, 0)) * std::max(NY, 0) * nframe, 0.0f);
  DEPTH = 0.0f;
  if (E.empty()) return;
  // A single grid point in a direction gets step 0 and sits at the minimum, which avoids dividing
  // by zero.
  const float dx = NX > 1 ? (XMAX - XMIN) / static_cast<float>(NX - 1) : 0.0f;
  const float dy = NY > 1 ? (YMAX - YMIN) / static_cast<float>(NY - 1) : 0.0f;
  // The regular wave takes precedence when both descriptions are present. The size test covers
  // entries 30 and 31, which sea_regular_grid reads.
  if (sea.regular.size() >= 32 && sea.regular[0] > 0.0f && sea.regular[1] > 0.0f) {
    DEPTH = sea.depth60.size() >= 5 ? sea.depth60[4] : 0.0f;
    sea_regular_grid(sea, XMIN, dx, NX, YMIN, dy, NY, T1, DT, N, nframe, E);
    return;
  }
  if (sea.systems.size() < 6 || sea.series.size() < 3 || sea.angles.empty() ||
      sea.spectrum.size() < 6 || sea.amplitudes.empty()) {
    return;
  }
  // The depth is returned even when a later check in sea_irregular_grid leaves the elevations at
  // zero.
  DEPTH = sea.spectrum[5];
  sea_irregular_grid(sea, XMIN, dx, NX, YMIN, dy, NY, T1, T2, DT, N, nframe, DEPTH, E, unit);
}

}  // namespace tendra
