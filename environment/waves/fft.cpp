#include "environment/waves/fft.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// The array seen as complex values c(i1, i2, i3), i1 < nprev, i2 < ncurr,
// i3 < nrem, i1 fastest; all arithmetic in single precision.
struct Dims {
  long nprev;
  long ncurr;
  long nrem;
};

int log2_exact(long n) {
  int b = 0;
  while ((1L << b) < n) ++b;
  return b;
}

// Bit reversal of the byte values.
constexpr std::array<std::uint8_t, 256> kByteReversal = [] {
  std::array<std::uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    int r = 0;
    for (int b = 0; b < 8; ++b) r |= ((i >> b) & 1) << (7 - b);
    t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(r);
  }
  return t;
}();

// i with its lowest `bits` bits in reverse order.
inline std::uint32_t reverse_bits(std::uint32_t i, int bits) {
  const std::uint32_t r = (std::uint32_t{kByteReversal[i & 0xff]} << 24) |
                          (std::uint32_t{kByteReversal[(i >> 8) & 0xff]} << 16) |
                          (std::uint32_t{kByteReversal[(i >> 16) & 0xff]} << 8) |
                          std::uint32_t{kByteReversal[i >> 24]};
  return bits == 0 ? 0 : r >> (32 - bits);
}

// Bit-reversed order along the middle index, every value divided by
// sqrt(ntrue) exactly once.
void bitrev(float* d, Dims s, long ntrue) {
  const float scale = 1.0f / std::sqrt(static_cast<float>(ntrue));
  const long stride = s.nprev;
  const long plane = s.nprev * s.ncurr;
  const int bits = log2_exact(s.ncurr);
  for (long i3 = 0; i3 < s.nrem; ++i3) {
    float* row = d + 2 * i3 * plane;
    if (stride == 1) {
      // Whole complex values as 64-bit words, swapped without a branch: a
      // pair already swapped (j < i) or a value on its own place (j = i) is
      // written back unchanged.
      for (long i = 1; i + 1 < s.ncurr; ++i) {
        const long j = reverse_bits(static_cast<std::uint32_t>(i), bits);
        std::uint64_t ta, tb;
        std::memcpy(&ta, row + 2 * i, 8);
        std::memcpy(&tb, row + 2 * j, 8);
        const bool swap = i < j;
        const std::uint64_t to_i = swap ? tb : ta;
        const std::uint64_t to_j = swap ? ta : tb;
        std::memcpy(row + 2 * i, &to_i, 8);
        std::memcpy(row + 2 * j, &to_j, 8);
      }
    } else {
      for (long i = 1; i + 1 < s.ncurr; ++i) {
        const long j = reverse_bits(static_cast<std::uint32_t>(i), bits);
        if (j <= i) continue;
        float* a = row + 2 * i * stride;
        float* b = row + 2 * j * stride;
        for (long i1 = 0; i1 < 2 * stride; ++i1) std::swap(a[i1], b[i1]);
      }
    }
    for (long i = 0; i < 2 * plane; ++i) row[i] *= scale;
  }
}

// The renormalised twiddle recurrence w <- w + w*(cr + i*ci), then |w| -> 1.
inline void advance(float& wr, float& wi, float cr, float ci) {
  const float tr = wr + (wr * cr - wi * ci);
  const float ti = wi + (wr * ci + wi * cr);
  const float f = 1.5f - 0.5f * (tr * tr + ti * ti);
  wr = tr * f;
  wi = ti * f;
}

// One radix-4 butterfly on the inputs p0..p3 (storage order) with the
// twiddles w, w^2, w^3: the second, third and fourth inputs are multiplied by
// w^2, w and w^3 first.
inline void butterfly4(float* p0, float* p1, float* p2, float* p3, float wr, float wi, float w2r,
                       float w2i, float w3r, float w3i, float sgn) {
  const float a0r = p0[0], a0i = p0[1];
  const float x1r = p1[0], x1i = p1[1];
  const float x2r = p2[0], x2i = p2[1];
  const float x3r = p3[0], x3i = p3[1];
  const float a1r = x1r * w2r - x1i * w2i, a1i = x1r * w2i + x1i * w2r;
  const float a2r = x2r * wr - x2i * wi, a2i = x2r * wi + x2i * wr;
  const float a3r = x3r * w3r - x3i * w3i, a3i = x3r * w3i + x3i * w3r;
  const float t0r = a0r + a1r, t0i = a0i + a1i;
  const float t1r = a0r - a1r, t1i = a0i - a1i;
  const float t2r = a2r + a3r, t2i = a2i + a3i;
  const float t3r = sgn * (a2r - a3r), t3i = sgn * (a2i - a3i);
  p0[0] = t0r + t2r;
  p0[1] = t0i + t2i;
  p2[0] = t0r - t2r;
  p2[1] = t0i - t2i;
  // i*T3 = (-t3i, t3r)
  p1[0] = t1r - t3i;
  p1[1] = t1i + t3r;
  p3[0] = t1r + t3i;
  p3[1] = t1i - t3r;
}

struct PassConstants {
  float cr, ci;
};

PassConstants pass_constants(long M, int isign) {
  const float theta = 6.2831855f * static_cast<float>(isign) / static_cast<float>(M);
  const float sh = std::sin(0.5f * theta);
  return {-2.0f * sh * sh, std::sin(theta)};
}

// The passes over one contiguous row of n values (nprev = 1). The twiddles of
// a run of k are taken from the recurrence ahead of the blocks that use them,
// so that the butterflies of neighbouring k sit next to each other in storage.
void fftpas_row(float* d, long n, int isign) {
  long m = 1;
  if (log2_exact(n) % 2 == 1) {
    for (long i = 0; i < 2 * n; i += 4) {
      const float tr = d[i + 2], ti = d[i + 3];
      d[i + 2] = d[i] - tr;
      d[i + 3] = d[i + 1] - ti;
      d[i] += tr;
      d[i + 1] += ti;
    }
    m = 2;
  }
  const float sgn = isign < 1 ? -1.0f : 1.0f;
  if (m == 1 && n >= 4) {
    // The first radix-4 pass has the single twiddle w = 1.
    for (long b = 0; b < n; b += 4) {
      float* p = d + 2 * b;
      butterfly4(p, p + 2, p + 4, p + 6, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, sgn);
    }
    m = 4;
  }
  constexpr long kRun = 16;
  float wr[kRun], wi[kRun], w2r[kRun], w2i[kRun], w3r[kRun], w3i[kRun];
  for (; m < n; m *= 4) {
    const long M = 4 * m;
    const PassConstants c = pass_constants(M, isign);
    float cwr = 1.0f;
    float cwi = 0.0f;
    for (long k0 = 0; k0 < m; k0 += kRun) {
      const long run = std::min(kRun, m - k0);
      for (long r = 0; r < run; ++r) {
        wr[r] = cwr;
        wi[r] = cwi;
        w2r[r] = cwr * cwr - cwi * cwi;
        w2i[r] = 2.0f * cwr * cwi;
        w3r[r] = w2r[r] * cwr - w2i[r] * cwi;
        w3i[r] = w2r[r] * cwi + w2i[r] * cwr;
        advance(cwr, cwi, c.cr, c.ci);
      }
      for (long b = k0; b < n; b += M) {
        float* p0 = d + 2 * b;
        float* p1 = p0 + 2 * m;
        float* p2 = p1 + 2 * m;
        float* p3 = p2 + 2 * m;
        for (long r = 0; r < run; ++r) {
          butterfly4(p0 + 2 * r, p1 + 2 * r, p2 + 2 * r, p3 + 2 * r, wr[r], wi[r], w2r[r],
                     w2i[r], w3r[r], w3i[r], sgn);
        }
      }
    }
  }
}

// Cooley-Tukey passes from bit-reversed to natural order: one radix-2 pass
// when log2(ncurr) is odd, then radix-4 passes.
void fftpas(float* d, Dims s, int isign) {
  if (s.nprev == 1) {
    for (long i3 = 0; i3 < s.nrem; ++i3) fftpas_row(d + 2 * i3 * s.ncurr, s.ncurr, isign);
    return;
  }
  const long stride = s.nprev;
  const long plane = s.nprev * s.ncurr;
  const long inner = s.nprev;
  long m = 1;
  if (log2_exact(s.ncurr) % 2 == 1) {
    for (long i2 = 0; i2 < s.ncurr; i2 += 2) {
      for (long i3 = 0; i3 < s.nrem; ++i3) {
        float* a0 = d + 2 * (i3 * plane + i2 * stride);
        float* a1 = a0 + 2 * stride;
        for (long i1 = 0; i1 < 2 * inner; ++i1) {
          const float t = a1[i1];
          a1[i1] = a0[i1] - t;
          a0[i1] += t;
        }
      }
    }
    m = 2;
  }
  const float sgn = isign < 1 ? -1.0f : 1.0f;
  for (; m < s.ncurr; m *= 4) {
    const long M = 4 * m;
    const PassConstants c = pass_constants(M, isign);
    float wr = 1.0f;
    float wi = 0.0f;
    const long q = 2 * m * stride;  // floats between the four inputs
    for (long k = 0; k < m; ++k) {
      const float w2r = wr * wr - wi * wi;
      const float w2i = 2.0f * wr * wi;
      const float w3r = w2r * wr - w2i * wi;
      const float w3i = w2r * wi + w2i * wr;
      for (long b = k; b < s.ncurr; b += M) {
        for (long i3 = 0; i3 < s.nrem; ++i3) {
          float* p0 = d + 2 * (i3 * plane + b * stride);
          for (long i1 = 0; i1 < 2 * inner; i1 += 2) {
            butterfly4(p0 + i1, p0 + q + i1, p0 + 2 * q + i1, p0 + 3 * q + i1, wr, wi, w2r, w2i,
                       w3r, w3i, sgn);
          }
        }
      }
      advance(wr, wi, c.cr, c.ci);
    }
  }
}

// Between the half-length complex transform of the rows and the true real
// transform. Forward: rows of n1/2 values become rows of n1/2+1. Backward:
// rows of n1/2+1 values become the n1/2 values to transform back, doubled.
void rfixup(float* d, long n1, long nrem, int isign, int iform) {
  const long h = n1 / 2;
  if (iform == 0) {
    for (long r = nrem - 1; r >= 1; --r) {
      std::memmove(d + 2 * r * (h + 1), d + 2 * r * h, sizeof(float) * 2 * static_cast<std::size_t>(h));
    }
  } else {
    for (long r = 0; r < nrem; ++r) {
      float* row = d + 2 * r * (h + 1);
      const float x0 = row[0];
      const float xn = row[2 * h];
      if (r > 0) std::memmove(d + 2 * r * h, row, sizeof(float) * 2 * static_cast<std::size_t>(h));
      float* z = d + 2 * r * h;
      z[0] = x0 + xn;
      z[1] = x0 - xn;
    }
  }
  const float c = static_cast<float>(1 - iform);
  const float yi_sign = static_cast<float>(2 * iform + 1);
  const PassConstants pc = pass_constants(n1, isign);
  const long rowlen = iform == 0 ? h + 1 : h;
  for (long r = 0; r < nrem; ++r) {
    float* z = d + 2 * r * rowlen;
    if (iform == 0) {
      const float re = z[0];
      const float im = z[1];
      z[0] = re + im;
      z[1] = 0.0f;
      z[2 * h] = re - im;
      z[2 * h + 1] = 0.0f;
    }
    float er = 1.0f;
    float ei = 0.0f;
    for (long k = 1; k <= h / 2; ++k) {
      advance(er, ei, pc.cr, pc.ci);
      // Y = (1 + yi_sign*i*e)/2
      const float yr = 0.5f * (1.0f - yi_sign * ei);
      const float yi = 0.5f * yi_sign * er;
      float* a = z + 2 * k;
      float* b = z + 2 * (h - k);
      const float dr = a[0] - b[0];
      const float di = a[1] + b[1];
      const float tr = yr * dr - yi * di;
      const float ti = yr * di + yi * dr;
      a[0] = (a[0] - tr) * c;
      a[1] = (a[1] - ti) * c;
      // At k = h/2 the pair is one value.
      if (k != h - k) {
        b[0] = (b[0] + tr) * c;
        b[1] = (b[1] - ti) * c;
      }
    }
  }
}

enum class Fault { none, arguments, length, short_real };

struct Check {
  Fault fault = Fault::none;
  int index = 0;
  int length = 0;
};

Check check_arguments(std::span<const int> NN, int NDIM, int ISIGN, int IFORM) {
  Check c;
  if (NDIM < 1 || (ISIGN != 1 && ISIGN != -1) || IFORM < -1 || IFORM > 1 ||
      static_cast<std::size_t>(NDIM) > NN.size()) {
    c.fault = Fault::arguments;
    return c;
  }
  for (int i = 0; i < NDIM; ++i) {
    const int n = NN[i];
    bool ok = n >= 1;
    if (ok) {
      const int m = static_cast<int>(std::log(static_cast<float>(n)) / 0.6931472f + 0.5f);
      ok = m < 31 && (1 << m) == n;
    }
    if (!ok) {
      c.fault = Fault::length;
      c.index = i + 1;
      c.length = n;
      return c;
    }
  }
  // A real transform works on pairs of the first dimension.
  if (IFORM != 1 && NN[0] < 2) {
    c.fault = Fault::short_real;
    c.index = 1;
    c.length = NN[0];
  }
  return c;
}

void transform(std::span<float> DATA, std::span<const int> NN, int NDIM, int ISIGN, int IFORM) {
  float* d = DATA.data();
  long ntot = 1;
  for (int i = 0; i < NDIM; ++i) ntot *= NN[i];
  const long n1 = NN[0];
  if (IFORM >= 0) {
    long nrem = ntot;
    for (int dim = 0; dim < NDIM; ++dim) {
      const long nd = NN[dim];
      nrem /= nd;
      const long nprev = ntot / (nd * nrem);
      long ncurr = nd;
      if (dim == 0 && IFORM == 0) ncurr /= 2;
      const Dims s{nprev, ncurr, nrem};
      bitrev(d, s, nd);
      fftpas(d, s, ISIGN);
      if (dim == 0 && IFORM == 0) {
        rfixup(d, n1, nrem, ISIGN, IFORM);
        ntot = (ntot / n1) * (n1 / 2 + 1);
      }
    }
  } else {
    ntot = (ntot / n1) * (n1 / 2 + 1);
    long nrem = 1;
    for (int dim = NDIM - 1; dim >= 0; --dim) {
      const long nd = NN[dim];
      long ncurr = nd;
      if (dim == 0) {
        ncurr = n1 / 2;
        rfixup(d, n1, ntot / (n1 / 2 + 1), ISIGN, IFORM);
        ntot = ntot / (n1 / 2 + 1) * n1;
      }
      const long nprev = ntot / (nd * nrem);
      const Dims s{nprev, ncurr, nrem};
      bitrev(d, s, nd);
      fftpas(d, s, ISIGN);
      nrem *= nd;
    }
  }
}

}  // namespace

void FOUR2(std::span<float> DATA, std::span<const int> NN, int NDIM, int ISIGN, int IFORM,
           int LUNIT, int& IERR) {
  IERR = 0;
  const Check c = check_arguments(NN, NDIM, ISIGN, IFORM);
  switch (c.fault) {
    case Fault::none:
      transform(DATA, NN, NDIM, ISIGN, IFORM);
      return;
    case Fault::arguments:
      IERR = -1;
      ERRRTN("FOUR2", 700, LUNIT, IERR);
      return;
    case Fault::length:
    case Fault::short_real:
      IERR = -1;
      unit_write(kUnitStdout, Line()
                                  .X(7)
                                  .A("N(")
                                  .I(c.index, 2)
                                  .A(")  = ")
                                  .I(c.length, 10)
                                  .A(c.fault == Fault::length ? " IS NOT A POWER OF TWO"
                                                              : " IS TOO SHORT FOR A REAL TRANSFORM")
                                  .str());
      ERRRTN("FOUR2", c.fault == Fault::length ? 710 : 720, LUNIT, IERR);
      return;
  }
}

void FOUR2(std::span<float> DATA, std::span<const int> NN, int NDIM, int ISIGN, int IFORM) {
  const Check c = check_arguments(NN, NDIM, ISIGN, IFORM);
  switch (c.fault) {
    case Fault::none:
      transform(DATA, NN, NDIM, ISIGN, IFORM);
      return;
    case Fault::arguments:
      unit_write(kUnitStdout, "");
      unit_write(kUnitStdout, Line()
                                  .A("ERROR IN FOUR2.  EITHER NDIM =")
                                  .I(NDIM, 10)
                                  .A(" OR ISIGN =")
                                  .I(ISIGN, 10)
                                  .A(" OR IFORM =")
                                  .I(IFORM, 10)
                                  .A(" HAS AN ILLEGAL VALUE.")
                                  .str());
      return;
    case Fault::length:
    case Fault::short_real:
      unit_write(kUnitStdout, "");
      unit_write(kUnitStdout, Line()
                                  .A("ERROR IN FOUR2.  N(")
                                  .I(c.index, 2)
                                  .A(") = ")
                                  .I(c.length, 10)
                                  .A(c.fault == Fault::length ? " IS NOT A POWER OF TWO."
                                                              : " IS TOO SHORT FOR A REAL TRANSFORM.")
                                  .str());
      return;
  }
}

namespace {
// The transform length of FFTONE, which serves as the NN array of its call.
int fftone_length = 0;
}  // namespace

void FFTONE(std::span<float> DATA, int N, int IDIR) {
  fftone_length = N;
  const int isign = IDIR == 1 ? -1 : 1;
  const int iform = IDIR == 1 ? 0 : -1;
  FOUR2(DATA, std::span<const int>(&fftone_length, 1), 1, isign, iform);
}

}  // namespace tendra
