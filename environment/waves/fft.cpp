#include "environment/waves/fft.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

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

// Bit-reversed order along the middle index (nprev > 1), every value
// divided by sqrt(ntrue) exactly once.
void bitrev(float* d, Dims s, long ntrue) {
  const float scale = 1.0f / std::sqrt(static_cast<float>(ntrue));
  const long stride = s.nprev;
  const long plane = s.nprev * s.ncurr;
  const int bits = log2_exact(s.ncurr);
  for (long i3 = 0; i3 < s.nrem; ++i3) {
    float* row = d + 2 * i3 * plane;
    for (long i = 1; i + 1 < s.ncurr; ++i) {
      const long j = reverse_bits(static_cast<std::uint32_t>(i), bits);
      if (j <= i) continue;
      float* a = row + 2 * i * stride;
      float* b = row + 2 * j * stride;
      for (long i1 = 0; i1 < 2 * stride; ++i1) std::swap(a[i1], b[i1]);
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

// Transforms along contiguous rows (nprev = 1). The row is gathered from
// bit-reversed order into split real and imaginary arrays, the first two or
// three passes done on each gathered group of 8 or 16 values; the radix-4
// passes then run over whole vectors of values, those that fit in a block
// of kBlock values block by block while it is in cache (on long rows each
// block as soon as it is gathered), those beyond a block column by column
// (column_passes), and the last pass writes the row back interleaved.
// Twiddles come from tables of exactly rounded roots of unity made once per
// length.

using Vec4 = float __attribute__((vector_size(16)));
using Vec8 = float __attribute__((vector_size(32)));

constexpr long kBlock = 1L << 12;

// The vector routines below are all inlined into the two row transforms of
// this file, so the ABI of passing 32-byte vectors between routines, which
// GCC notes wherever such a routine is compiled without AVX, never applies.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Vector loads and stores of any alignment.
template <class V>
[[gnu::always_inline]] inline V vload(const float* p) {
  V v;
  std::memcpy(&v, p, sizeof(V));
  return v;
}

template <class V>
[[gnu::always_inline]] inline void vstore(float* p, const V& v) {
  std::memcpy(p, &v, sizeof(V));
}

struct RowPass {
  long m;       // values between the four inputs of a butterfly
  long offset;  // of its twiddles in RowPlan::tw
};

struct RowPlan {
  long n = 0;
  int gbits = 0;                     // log2 of a gathered group
  std::array<std::uint8_t, 16> gorder{};  // bit reversal within a group
  std::vector<std::uint32_t> start;  // first source value of each group
  std::vector<RowPass> passes;       // in order, the group's first
  // Per pass, six runs of m floats: Re and Im of w^k, w^2k, w^3k for k < m,
  // w = exp(2*pi*i/(4m)).
  std::vector<float> tw;
  // cos and sin of pi*k/n, k = 0..n/2, for the real-data fix-up of 2n reals.
  std::vector<float> rtw;
};

std::unique_ptr<RowPlan> make_row_plan(long n) {
  auto p = std::make_unique<RowPlan>();
  p->n = n;
  const int bits = log2_exact(n);
  p->gbits = bits <= 4 ? bits : (bits % 2 == 1 ? 3 : 4);
  const long groups = n >> p->gbits;
  for (int j = 0; j < (1 << p->gbits); ++j) {
    p->gorder[static_cast<std::size_t>(j)] =
        static_cast<std::uint8_t>(reverse_bits(static_cast<std::uint32_t>(j), p->gbits));
  }
  p->start.resize(static_cast<std::size_t>(groups));
  for (long b = 0; b < groups; ++b) {
    p->start[static_cast<std::size_t>(b)] =
        reverse_bits(static_cast<std::uint32_t>(b), bits - p->gbits);
  }
  constexpr double two_pi = 6.283185307179586;
  for (long m = bits % 2 == 1 ? 2 : 1; m < n; m *= 4) {
    p->passes.push_back({m, static_cast<long>(p->tw.size())});
    const std::size_t base = p->tw.size();
    p->tw.resize(base + 6 * static_cast<std::size_t>(m));
    for (long j = 1; j <= 3; ++j) {
      for (long k = 0; k < m; ++k) {
        const double a = two_pi * static_cast<double>(j * k) / static_cast<double>(4 * m);
        const std::size_t at = base + static_cast<std::size_t>((2 * j - 2) * m + k);
        p->tw[at] = static_cast<float>(std::cos(a));
        p->tw[at + static_cast<std::size_t>(m)] = static_cast<float>(std::sin(a));
      }
    }
  }
  p->rtw.resize(2 * static_cast<std::size_t>(n / 2 + 1));
  for (long k = 0; k <= n / 2; ++k) {
    const double a = 0.5 * two_pi * static_cast<double>(k) / static_cast<double>(n);
    p->rtw[2 * static_cast<std::size_t>(k)] = static_cast<float>(std::cos(a));
    p->rtw[2 * static_cast<std::size_t>(k) + 1] = static_cast<float>(std::sin(a));
  }
  return p;
}

// The plan of length n, made on first use and kept for the program's life.
const RowPlan& row_plan(long n) {
  static std::array<std::atomic<const RowPlan*>, 32> cache{};
  static std::mutex building;
  static std::vector<std::unique_ptr<RowPlan>> plans;
  std::atomic<const RowPlan*>& slot = cache[static_cast<std::size_t>(log2_exact(n))];
  if (const RowPlan* p = slot.load(std::memory_order_acquire)) return *p;
  const std::lock_guard<std::mutex> lock(building);
  if (const RowPlan* p = slot.load(std::memory_order_relaxed)) return *p;
  plans.push_back(make_row_plan(n));
  slot.store(plans.back().get(), std::memory_order_release);
  return *plans.back();
}

// One radix-4 butterfly on vectors of values in split form, the same
// arithmetic as butterfly4: r[1], r[2], r[3] are multiplied by w^2, w and
// w^3 (conjugated for Conj, the forward sign); w holds Re and Im of w, w^2
// and w^3.
template <class V, bool Conj>
[[gnu::always_inline]] inline void radix4(V (&r)[4], V (&i)[4], const V (&w)[6]) {
  const V &w1r = w[0], &w1i = w[1], &w2r = w[2], &w2i = w[3], &w3r = w[4], &w3i = w[5];
  V a1r, a1i, a2r, a2i, a3r, a3i;
  if constexpr (Conj) {
    a1r = r[1] * w2r + i[1] * w2i, a1i = i[1] * w2r - r[1] * w2i;
    a2r = r[2] * w1r + i[2] * w1i, a2i = i[2] * w1r - r[2] * w1i;
    a3r = r[3] * w3r + i[3] * w3i, a3i = i[3] * w3r - r[3] * w3i;
  } else {
    a1r = r[1] * w2r - i[1] * w2i, a1i = r[1] * w2i + i[1] * w2r;
    a2r = r[2] * w1r - i[2] * w1i, a2i = r[2] * w1i + i[2] * w1r;
    a3r = r[3] * w3r - i[3] * w3i, a3i = r[3] * w3i + i[3] * w3r;
  }
  const V t0r = r[0] + a1r, t0i = i[0] + a1i;
  const V t1r = r[0] - a1r, t1i = i[0] - a1i;
  const V t2r = a2r + a3r, t2i = a2i + a3i;
  const V ur = a2r - a3r, ui = a2i - a3i;
  r[0] = t0r + t2r;
  i[0] = t0i + t2i;
  r[2] = t0r - t2r;
  i[2] = t0i - t2i;
  // r[1] = t1 + i*sgn*u, r[3] = t1 - i*sgn*u.
  if constexpr (Conj) {
    r[1] = t1r + ui, i[1] = t1i - ur;
    r[3] = t1r - ui, i[3] = t1i + ur;
  } else {
    r[1] = t1r - ui, i[1] = t1i + ur;
    r[3] = t1r + ui, i[3] = t1i - ur;
  }
}

// A radix-4 pass of span m over len values of (re, im), in place; each
// vector of twiddles is loaded once for all the blocks that use it.
template <class V, bool Conj>
[[gnu::always_inline]] inline void pass_in_place(float* re, float* im, long len, long m,
                                                 const float* w) {
  constexpr long lanes = sizeof(V) / sizeof(float);
  for (long k = 0; k < m; k += lanes) {
    const float* wk = w + k;
    const V t[6] = {vload<V>(wk),         vload<V>(wk + m),     vload<V>(wk + 2 * m),
                    vload<V>(wk + 3 * m), vload<V>(wk + 4 * m), vload<V>(wk + 5 * m)};
    for (long b = 0; b < len; b += 4 * m) {
      float* pr = re + b + k;
      float* pi = im + b + k;
      V r[4] = {vload<V>(pr), vload<V>(pr + m), vload<V>(pr + 2 * m), vload<V>(pr + 3 * m)};
      V i[4] = {vload<V>(pi), vload<V>(pi + m), vload<V>(pi + 2 * m), vload<V>(pi + 3 * m)};
      radix4<V, Conj>(r, i, t);
      vstore<V>(pr, r[0]);
      vstore<V>(pr + m, r[1]);
      vstore<V>(pr + 2 * m, r[2]);
      vstore<V>(pr + 3 * m, r[3]);
      vstore<V>(pi, i[0]);
      vstore<V>(pi + m, i[1]);
      vstore<V>(pi + 2 * m, i[2]);
      vstore<V>(pi + 3 * m, i[3]);
    }
  }
}

// The values of V pairs (re, im) stored interleaved at out.
template <class V>
[[gnu::always_inline]] inline void store_interleaved(float* out, const V& r, const V& i) {
  constexpr long lanes = sizeof(V) / sizeof(float);
  if constexpr (lanes == 8) {
    const Vec8 lo = __builtin_shufflevector(r, i, 0, 8, 1, 9, 2, 10, 3, 11);
    const Vec8 hi = __builtin_shufflevector(r, i, 4, 12, 5, 13, 6, 14, 7, 15);
    std::memcpy(out, &lo, sizeof lo);
    std::memcpy(out + 8, &hi, sizeof hi);
  } else {
    const Vec4 lo = __builtin_shufflevector(r, i, 0, 4, 1, 5);
    const Vec4 hi = __builtin_shufflevector(r, i, 2, 6, 3, 7);
    std::memcpy(out, &lo, sizeof lo);
    std::memcpy(out + 4, &hi, sizeof hi);
  }
}

// The last pass (4m = n) from (re, im) into the interleaved row out.
template <class V, bool Conj>
[[gnu::always_inline]] inline void pass_out(const float* re, const float* im, float* out, long m,
                                            const float* w) {
  constexpr long lanes = sizeof(V) / sizeof(float);
  for (long k = 0; k < m; k += lanes) {
    const float* wk = w + k;
    const V t[6] = {vload<V>(wk),         vload<V>(wk + m),     vload<V>(wk + 2 * m),
                    vload<V>(wk + 3 * m), vload<V>(wk + 4 * m), vload<V>(wk + 5 * m)};
    const float* pr = re + k;
    const float* pi = im + k;
    V r[4] = {vload<V>(pr), vload<V>(pr + m), vload<V>(pr + 2 * m), vload<V>(pr + 3 * m)};
    V i[4] = {vload<V>(pi), vload<V>(pi + m), vload<V>(pi + 2 * m), vload<V>(pi + 3 * m)};
    radix4<V, Conj>(r, i, t);
    store_interleaved<V>(out + 2 * k, r[0], i[0]);
    store_interleaved<V>(out + 2 * (k + m), r[1], i[1]);
    store_interleaved<V>(out + 2 * (k + 2 * m), r[2], i[2]);
    store_interleaved<V>(out + 2 * (k + 3 * m), r[3], i[3]);
  }
}

// V holding L consecutive complex values of x split into (re, im).
template <class V>
[[gnu::always_inline]] inline void load_split(const float* x, V& r, V& i) {
  constexpr long lanes = sizeof(V) / sizeof(float);
  if constexpr (lanes == 1) {
    r = x[0];
    i = x[1];
  } else {
    V a, b;
    std::memcpy(&a, x, sizeof(V));
    std::memcpy(&b, x + lanes, sizeof(V));
    if constexpr (lanes == 8) {
      r = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
      i = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
    } else {
      r = __builtin_shufflevector(a, b, 0, 2, 4, 6);
      i = __builtin_shufflevector(a, b, 1, 3, 5, 7);
    }
  }
}

// The square of vectors a (one row a vector) transposed in place.
template <class V>
[[gnu::always_inline]] inline void transpose(V* a) {
  constexpr long lanes = sizeof(V) / sizeof(float);
  if constexpr (lanes == 8) {
    V t[8], u[8];
    for (int j = 0; j < 8; j += 2) {
      t[j] = __builtin_shufflevector(a[j], a[j + 1], 0, 8, 1, 9, 4, 12, 5, 13);
      t[j + 1] = __builtin_shufflevector(a[j], a[j + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    for (int j = 0; j < 8; j += 4) {
      u[j] = __builtin_shufflevector(t[j], t[j + 2], 0, 1, 8, 9, 4, 5, 12, 13);
      u[j + 1] = __builtin_shufflevector(t[j], t[j + 2], 2, 3, 10, 11, 6, 7, 14, 15);
      u[j + 2] = __builtin_shufflevector(t[j + 1], t[j + 3], 0, 1, 8, 9, 4, 5, 12, 13);
      u[j + 3] = __builtin_shufflevector(t[j + 1], t[j + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
    for (int j = 0; j < 4; ++j) {
      a[j] = __builtin_shufflevector(u[j], u[j + 4], 0, 1, 2, 3, 8, 9, 10, 11);
      a[j + 4] = __builtin_shufflevector(u[j], u[j + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
  } else if constexpr (lanes == 4) {
    const V t0 = __builtin_shufflevector(a[0], a[1], 0, 4, 1, 5);
    const V t1 = __builtin_shufflevector(a[0], a[1], 2, 6, 3, 7);
    const V t2 = __builtin_shufflevector(a[2], a[3], 0, 4, 1, 5);
    const V t3 = __builtin_shufflevector(a[2], a[3], 2, 6, 3, 7);
    a[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    a[1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    a[2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    a[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
  }
}

// A radix-4 pass of span m inside the g values of a group held in r and i,
// the lanes being different groups with the same twiddles.
template <class V, bool Conj, long g, long m>
[[gnu::always_inline]] inline void group_pass(V* r, V* i, const float* tw) {
#pragma GCC unroll 4
  for (long k = 0; k < m; ++k) {
    const V w[6] = {V{} + tw[k],         V{} + tw[k + m],     V{} + tw[k + 2 * m],
                    V{} + tw[k + 3 * m], V{} + tw[k + 4 * m], V{} + tw[k + 5 * m]};
#pragma GCC unroll 4
    for (long b = k; b < g; b += 4 * m) {
      V br[4] = {r[b], r[b + m], r[b + 2 * m], r[b + 3 * m]};
      V bi[4] = {i[b], i[b + m], i[b + 2 * m], i[b + 3 * m]};
      radix4<V, Conj>(br, bi, w);
      r[b] = br[0], r[b + m] = br[1], r[b + 2 * m] = br[2], r[b + 3 * m] = br[3];
      i[b] = bi[0], i[b + m] = bi[1], i[b + 2 * m] = bi[2], i[b + 3 * m] = bi[3];
    }
  }
}

// The row x scaled, gathered from bit-reversed order into (re, im) in
// groups of g values and taken through the passes inside each group. The
// lanes of V take the groups whose first source values are consecutive, so
// that both the loads (L values of x) and the stores (a whole group) are
// contiguous: L groups from the group t0 on, then L from t0 + tstep, and so
// on.
template <class V, bool Conj, long g>
[[gnu::always_inline]] inline void gather_groups(const RowPlan& p, const float* x, float* re,
                                                 float* im, float scale, long t0 = 0,
                                                 long tstep = sizeof(V) / sizeof(float)) {
  constexpr long lanes = sizeof(V) / sizeof(float);
  const long step = p.n / g;
  const long groups = p.n / g;
  const float* tw = p.tw.data();
  for (long t = t0; t < groups; t += tstep) {
    V r[g], i[g];
#pragma GCC unroll 16
    for (long j = 0; j < g; ++j) {
      load_split<V>(x + 2 * (t + p.gorder[static_cast<std::size_t>(j)] * step), r[j], i[j]);
      r[j] *= scale;
      i[j] *= scale;
    }
    if constexpr (g == 2 || g == 8) {
#pragma GCC unroll 8
      for (long j = 0; j < g; j += 2) {
        const V tr = r[j + 1], ti = i[j + 1];
        r[j + 1] = r[j] - tr;
        i[j + 1] = i[j] - ti;
        r[j] += tr;
        i[j] += ti;
      }
    }
    if constexpr (g == 4 || g == 16) group_pass<V, Conj, g, 1>(r, i, tw + p.passes[0].offset);
    if constexpr (g == 8) group_pass<V, Conj, g, 2>(r, i, tw + p.passes[0].offset);
    if constexpr (g == 16) group_pass<V, Conj, g, 4>(r, i, tw + p.passes[1].offset);
    if constexpr (lanes == 1) {
      const long b = p.start[static_cast<std::size_t>(t)];
#pragma GCC unroll 16
      for (long j = 0; j < g; ++j) {
        re[b * g + j] = r[j];
        im[b * g + j] = i[j];
      }
    } else {
#pragma GCC unroll 2
      for (long j0 = 0; j0 < g; j0 += lanes) {
        transpose<V>(r + j0);
        transpose<V>(i + j0);
#pragma GCC unroll 8
        for (long l = 0; l < lanes; ++l) {
          const long b = p.start[static_cast<std::size_t>(t + l)];
          vstore<V>(re + b * g + j0, r[j0 + l]);
          vstore<V>(im + b * g + j0, i[j0 + l]);
        }
      }
    }
  }
}

// The gathering pass in vectors of V where a group fills them, in single
// values otherwise (rows of at most 16 values).
template <class V, bool Conj>
[[gnu::always_inline]] inline void gather(const RowPlan& p, const float* x, float* re, float* im,
                                          float scale) {
  constexpr long lanes = sizeof(V) / sizeof(float);
  const long groups = p.n >> p.gbits;
  switch (p.gbits) {
    case 0:
      gather_groups<float, Conj, 1>(p, x, re, im, scale);
      return;
    case 1:
      gather_groups<float, Conj, 2>(p, x, re, im, scale);
      return;
    case 2:
      gather_groups<float, Conj, 4>(p, x, re, im, scale);
      return;
    case 3:
      if (groups >= lanes) {
        gather_groups<V, Conj, 8>(p, x, re, im, scale);
      } else if (groups >= 4) {
        gather_groups<Vec4, Conj, 8>(p, x, re, im, scale);
      } else {
        gather_groups<float, Conj, 8>(p, x, re, im, scale);
      }
      return;
    default:
      if (groups >= lanes) {
        gather_groups<V, Conj, 16>(p, x, re, im, scale);
      } else if (groups >= 4) {
        gather_groups<Vec4, Conj, 16>(p, x, re, im, scale);
      } else {
        gather_groups<float, Conj, 16>(p, x, re, im, scale);
      }
      return;
  }
}

// The passes q0..q1-1 (spans m, 4m, 16m, ... of one row of len values)
// taken together, column by column: a column is the R = 4^(q1-q0) values
// b + k + j*m, j < R, which those passes combine only among themselves. kCol
// neighbouring columns are copied into buf, taken through every pass there,
// and written back, to (re, im), or interleaved to out when out is not null;
// each value thus crosses the memory hierarchy once for all the passes
// instead of once a pass. The arithmetic of each butterfly is that of
// pass_in_place, so the results are the same to the bit.
constexpr long kCol = 16;
constexpr int kColPasses = 3;

template <class V, bool Conj>
[[gnu::always_inline]] inline void column_passes(const RowPlan& p, std::size_t q0, std::size_t q1,
                                                 float* re, float* im, float* out, long len,
                                                 float* buf) {
  constexpr long lanes = sizeof(V) / sizeof(float);
  const long m = p.passes[q0].m;
  const long R = 1L << (2 * (q1 - q0));
  float* br = buf;
  float* bi = buf + (R + 1) * kCol;  // not a multiple of 4 KiB past br
  for (long b = 0; b < len; b += R * m) {
    for (long k0 = 0; k0 < m; k0 += kCol) {
      for (long j = 0; j < R; ++j) {
        const long at = b + k0 + j * m;
        std::memcpy(br + j * kCol, re + at, sizeof(float) * kCol);
        std::memcpy(bi + j * kCol, im + at, sizeof(float) * kCol);
      }
      for (std::size_t q = q0; q < q1; ++q) {
        const long s = p.passes[q].m / m;  // the span in columns' rows
        const long mq = p.passes[q].m;
        const float* w = p.tw.data() + p.passes[q].offset;
        for (long j0 = 0; j0 < R; j0 += 4 * s) {
          for (long jj = 0; jj < s; ++jj) {
            const long kt = k0 + jj * m;  // the twiddle index of the column's first value
            float* pr = br + (j0 + jj) * kCol;
            float* pi = bi + (j0 + jj) * kCol;
            const long step = s * kCol;
#pragma GCC unroll 4
            for (long c = 0; c < kCol; c += lanes) {
              const float* wk = w + kt + c;
              const V t[6] = {vload<V>(wk),          vload<V>(wk + mq),     vload<V>(wk + 2 * mq),
                              vload<V>(wk + 3 * mq), vload<V>(wk + 4 * mq), vload<V>(wk + 5 * mq)};
              V r[4] = {vload<V>(pr + c), vload<V>(pr + step + c), vload<V>(pr + 2 * step + c),
                        vload<V>(pr + 3 * step + c)};
              V i[4] = {vload<V>(pi + c), vload<V>(pi + step + c), vload<V>(pi + 2 * step + c),
                        vload<V>(pi + 3 * step + c)};
              radix4<V, Conj>(r, i, t);
              for (long l = 0; l < 4; ++l) {
                vstore<V>(pr + l * step + c, r[l]);
                vstore<V>(pi + l * step + c, i[l]);
              }
            }
          }
        }
      }
      for (long j = 0; j < R; ++j) {
        const long at = b + k0 + j * m;
        if (out != nullptr) {
#pragma GCC unroll 4
          for (long c = 0; c < kCol; c += lanes) {
            store_interleaved<V>(out + 2 * (at + c), vload<V>(br + j * kCol + c),
                                 vload<V>(bi + j * kCol + c));
          }
        } else {
          std::memcpy(re + at, br + j * kCol, sizeof(float) * kCol);
          std::memcpy(im + at, bi + j * kCol, sizeof(float) * kCol);
        }
      }
    }
  }
}

// The imaginary parts start this many floats past the real ones' end: were
// they a multiple of 4 KiB apart, loads of one would wait on stores to the
// other at the same page offset.
constexpr long kImagPad = 32;

// The transform of one row d of p.n values, scaled by `scale`, work holding
// 2*p.n + kImagPad floats.
template <class V, bool Conj>
[[gnu::always_inline]] inline void row_fft(const RowPlan& p, float* d, float* work, float scale) {
  const long n = p.n;
  const long g = 1L << p.gbits;
  float* re = work;
  float* im = work + n + kImagPad;
  constexpr long lanes = sizeof(V) / sizeof(float);
  const long block = std::min(n, kBlock);
  std::size_t first_whole = 0;  // the first pass over the whole row
  while (first_whole < p.passes.size() && 4 * p.passes[first_whole].m <= g) ++first_whole;
  std::size_t last_block = first_whole;
  while (last_block + 1 < p.passes.size() && 4 * p.passes[last_block].m <= block) ++last_block;
  const auto block_passes = [&](long c) {
    for (std::size_t q = first_whole; q < last_block; ++q) {
      pass_in_place<V, Conj>(re + c, im + c, block, p.passes[q].m,
                             p.tw.data() + p.passes[q].offset);
    }
  };
  const long nblocks = n / block;
  if (nblocks >= lanes && g >= 8) {
    // Block c holds the groups t with t mod nblocks = c bit-reversed, so
    // each gathering of the groups t = a..a+L-1 (mod nblocks) completes L
    // blocks, taken through their passes while they are still in cache.
    const int bbits = log2_exact(nblocks);
    for (long a = 0; a < nblocks; a += lanes) {
      if (g == 8) {
        gather_groups<V, Conj, 8>(p, d, re, im, scale, a, nblocks);
      } else {
        gather_groups<V, Conj, 16>(p, d, re, im, scale, a, nblocks);
      }
      for (long l = 0; l < lanes; ++l) {
        block_passes(block * reverse_bits(static_cast<std::uint32_t>(a + l), bbits));
      }
    }
  } else {
    gather<V, Conj>(p, d, re, im, scale);
    for (long c = 0; c < n; c += block) block_passes(c);
  }
  if (last_block == p.passes.size()) {
    // Every pass was inside the groups.
    for (long k = 0; k < n; ++k) {
      d[2 * k] = re[k];
      d[2 * k + 1] = im[k];
    }
    return;
  }
  const std::size_t left = p.passes.size() - last_block;
  if (left == 1) {
    // After the groups every span is at least 8 values, a whole vector.
    const RowPass& q = p.passes.back();
    pass_out<V, Conj>(re, im, d, q.m, p.tw.data() + q.offset);
    return;
  }
  // The passes beyond a block, in as few column stages of at most
  // kColPasses passes as there can be, the last one writing d. Their spans
  // are above kBlock/4, whole multiples of kCol.
  alignas(64) float buf[(2 * (1L << (2 * kColPasses)) + 1) * kCol];
  const std::size_t stages = (left + kColPasses - 1) / kColPasses;
  std::size_t q = last_block;
  for (std::size_t st = 0; st < stages; ++st) {
    const std::size_t count = (left - (q - last_block)) / (stages - st);
    column_passes<V, Conj>(p, q, q + count, re, im, st + 1 == stages ? d : nullptr, n, buf);
    q += count;
  }
}

// The lanes of v put in reverse order.
template <class V>
[[gnu::always_inline]] inline void reverse_lanes(V& v) {
  if constexpr (sizeof(V) / sizeof(float) == 8) {
    v = __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0);
  } else {
    v = __builtin_shufflevector(v, v, 3, 2, 1, 0);
  }
}

// The real-data fix-up of rfixup for the pairs (k, h-k) of the row z,
// k = 1, 2, ... in vectors of V for as long as a vector's values and their
// partners lie apart; the same arithmetic as its single-value loop. Returns
// the first k left to that loop.
template <class V>
[[gnu::always_inline]] inline long fixup_pairs(float* z, long h, const float* rtw, float c,
                                               float yi_sign, float esign) {
  constexpr long lanes = sizeof(V) / sizeof(float);
  long k = 1;
  for (; k + lanes - 1 < h - (k + lanes - 1); k += lanes) {
    float* a = z + 2 * k;
    float* b = z + 2 * (h - k - lanes + 1);
    V er, ei, ar, ai, br, bi;
    load_split<V>(rtw + 2 * k, er, ei);
    load_split<V>(a, ar, ai);
    load_split<V>(b, br, bi);
    reverse_lanes(br);
    reverse_lanes(bi);
    ei = esign * ei;
    const V yr = 0.5f * (1.0f - yi_sign * ei);
    const V yi = 0.5f * yi_sign * er;
    const V dr = ar - br;
    const V di = ai + bi;
    const V tr = yr * dr - yi * di;
    const V ti = yr * di + yi * dr;
    V nbr = (br + tr) * c;
    V nbi = (bi - ti) * c;
    reverse_lanes(nbr);
    reverse_lanes(nbi);
    store_interleaved<V>(a, (ar - tr) * c, (ai - ti) * c);
    store_interleaved<V>(b, nbr, nbi);
  }
  return k;
}

#pragma GCC diagnostic pop

long fixup_pairs_base(float* z, long h, const float* rtw, float c, float yi_sign, float esign) {
  return fixup_pairs<Vec4>(z, h, rtw, c, yi_sign, esign);
}

void row_fft_base(const RowPlan& p, float* d, float* work, float scale, bool conj) {
  if (conj) {
    row_fft<Vec4, true>(p, d, work, scale);
  } else {
    row_fft<Vec4, false>(p, d, work, scale);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The same arithmetic in 8 lanes (no fused multiply-add, so that the
// results are those of the 4-lane form to the bit).
__attribute__((target("avx"))) void row_fft_avx(const RowPlan& p, float* d, float* work,
                                                float scale, bool conj) {
  if (conj) {
    row_fft<Vec8, true>(p, d, work, scale);
  } else {
    row_fft<Vec8, false>(p, d, work, scale);
  }
}

__attribute__((target("avx"))) long fixup_pairs_avx(float* z, long h, const float* rtw, float c,
                                                    float yi_sign, float esign) {
  return fixup_pairs<Vec8>(z, h, rtw, c, yi_sign, esign);
}

bool has_avx() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}
#endif

// The transforms of nrows contiguous rows of n values each, every value
// scaled by 1/sqrt(ntrue).
void rows_fft(float* d, long n, long nrows, long ntrue, int isign) {
  const RowPlan& p = row_plan(n);
  thread_local std::vector<float> work;
  // Room to start the real parts on a cache line, so that the column stages
  // read whole lines.
  constexpr std::size_t line = 64 / sizeof(float);
  const std::size_t size = 2 * static_cast<std::size_t>(n) + kImagPad + line;
  if (work.size() < size) work.resize(size);
  float* w = work.data();
  w += (line - (reinterpret_cast<std::uintptr_t>(w) / sizeof(float)) % line) % line;
  const float scale = 1.0f / std::sqrt(static_cast<float>(ntrue));
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx = has_avx();
  auto run = avx ? row_fft_avx : row_fft_base;
#else
  auto run = row_fft_base;
#endif
  for (long r = 0; r < nrows; ++r) run(p, d + 2 * r * n, w, scale, isign < 0);
}

// Cooley-Tukey passes from bit-reversed to natural order along the middle
// index (nprev > 1): one radix-2 pass when log2(ncurr) is odd, then radix-4
// passes.
void fftpas(float* d, Dims s, int isign) {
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
// rtw holds cos and sin of 2*pi*k/n1 for k = 0..n1/4.
void rfixup(float* d, long n1, long nrem, int isign, int iform, const float* rtw) {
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
  const float esign = isign < 1 ? -1.0f : 1.0f;
  const long rowlen = iform == 0 ? h + 1 : h;
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx = has_avx();
  auto pairs = avx ? fixup_pairs_avx : fixup_pairs_base;
#else
  auto pairs = fixup_pairs_base;
#endif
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
    for (long k = pairs(z, h, rtw, c, yi_sign, esign); k <= h / 2; ++k) {
      const float er = rtw[2 * k];
      const float ei = esign * rtw[2 * k + 1];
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

// The transform along the middle index, every value divided by sqrt(ntrue).
void one_dimension(float* d, Dims s, long ntrue, int isign) {
  if (s.nprev == 1) {
    rows_fft(d, s.ncurr, s.nrem, ntrue, isign);
    return;
  }
  bitrev(d, s, ntrue);
  fftpas(d, s, isign);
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
      one_dimension(d, s, nd, ISIGN);
      if (dim == 0 && IFORM == 0) {
        rfixup(d, n1, nrem, ISIGN, IFORM, row_plan(n1 / 2).rtw.data());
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
        rfixup(d, n1, ntot / (n1 / 2 + 1), ISIGN, IFORM, row_plan(n1 / 2).rtw.data());
        ntot = ntot / (n1 / 2 + 1) * n1;
      }
      const long nprev = ntot / (nd * nrem);
      const Dims s{nprev, ncurr, nrem};
      one_dimension(d, s, nd, ISIGN);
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
