/*
 * Turns complex wave components into surface elevation and particle motion at one point. WTDEVA
 * checks the call, clears the channel sums, then passes the wind sea or regular set and after it
 * the swell to run_system, which fills the work tables TEL and TVA and adds their real parts to
 * VEL and VVA. WVIEVA does the same in a single loop over a flat component list, sharing the
 * checks and depth factors. TFPHAS stands apart and only rotates component phases in place.
 */
#include "environment/channels/wave_channels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

using cfloat = std::complex<float>;

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

constexpr float kTwoPi = 6.2831855f;

// Parity decides, so 3 and -1 are on while 2 is off.
bool on(int sw) { return sw % 2 != 0; }

void text7(int unit, const Line& ln) { unit_write(unit, Line().X(7).A(ln.str()).str()); }

// Depth factors of one frequency; false when the point lies too far below
// the floor. Z has been limited to the mean water level by the caller.
void depth_factors(float k, float z, float h, bool above, float& f1, float& f2) {
  if (above) {
    // Above the mean water level the motion is that of the surface, without any decay or growth
    // with height.
    f1 = f2 = 1.0f;
  } else if (-z > h || -k * z >= 15.0f || k <= 0.0f) {
    // At -k z = 15 the decay is about 3e-7, which is dropped. The k <= 0 test also has to come
    // before the division by k in the next branch.
    f1 = f2 = 0.0f;
  } else if (h > kTwoPi / k) {
    // Deeper than one wavelength counts as deep water: k = 0.5 gives 12.6, so at h = 20 and z =
    // -10 both factors are exp(-5), about 0.0067.
    f1 = f2 = std::exp(k * z);
  } else {
    // Here k h is at most two pi, so the hyperbolic functions stay small. With k = 0.1, h = 20 and
    // z = -10, s = sinh(2) = 3.63, f1 = 1.54 / 3.63 = 0.43 and f2 = 1.18 / 3.63 = 0.32.
    const float s = std::sinh(k * h);
    f1 = std::cosh(k * (z + h)) / s;
    f2 = std::sinh(k * (z + h)) / s;
  }
}

// The common checks of both routines; true when the call goes on.
bool check_call(const char* name, float DEPTH, float& Z, bool& above, int NCHEL, int NCHVA,
                int LUNIT, int& IERR) {
  if (NCHEL <= 0 && NCHVA <= 0) {
    IERR = 1;
    unit_write_empty(LUNIT, 1);
    text7(LUNIT, Line().A("*** WARNING ***: NCHEL = ").I(NCHEL, 3).A(" NCHVA = ").I(NCHVA, 3));
    text7(LUNIT, Line().A("ie. no wave elevation or particle motion will be calculated"));
    ERRWAR(name, 110, LUNIT, IERR);
    return false;
  }
  if (DEPTH <= 0.0f) {
    IERR = -1;
    unit_write_empty(LUNIT, 1);
    text7(LUNIT, Line().A("Water depth       = ").G(DEPTH, 10, 4).A(" must be > 0 "));
    ERRWAR(name, 110, LUNIT, IERR);
    return false;
  }
  // The flag must be taken before Z is limited, since afterwards a raised point looks like one at
  // the surface. Z is the calling routine's own by-value copy, so its caller sees no change.
  above = Z > 0.001f;
  if (above) Z = 0.0f;
  // Five percent of slack below the floor: at DEPTH 100 a Z of -103 passes and depth_factors then
  // gives zero motion, while -106 is refused. IERR is written only on failure.
  if (-Z > 1.05f * DEPTH) {
    IERR = -1;
    unit_write_empty(LUNIT, 1);
    text7(LUNIT, Line().A("Water depth       = ").G(DEPTH, 10, 4));
    text7(LUNIT, Line().A("Vertical position = ").G(Z, 10, 4));
    ERRWAR(name, 110, LUNIT, IERR);
    return false;
  }
  return true;
}

// One sea system: NF frequencies, ND directions numbered from OFF + 1.
struct System {
  // off shifts the direction numbers so that swell directions follow those of the wind sea. In a
  // regular set nd is 1 and each frequency has a direction of its own.
  int nf = 0, nd = 0, off = 0;
  bool regular = false;
  std::span<const float> k, dir, regular_w;
  std::span<const cfloat> comp;
  float w0 = 0.0f, dw = 0.0f;
  float w(int i) const { return regular ? regular_w[sz(i)] : w0 + static_cast<float>(i) * dw; }
  // Sine and cosine of direction d at frequency i (a regular set: entry i).
  float sn(int i, int d) const { return dir[sz(nd_table() + (regular ? i : d))]; }
  // The table is three blocks of nd_table() entries. With three directions, d = 1 has its sine at
  // index 4 and its cosine at 7; in a regular set of five, i = 2 uses 7 and 12.
  float cs(int i, int d) const { return dir[sz(2 * nd_table() + (regular ? i : d))]; }
  int nd_table() const { return regular ? nf : nd; }
};

// The caller's channel lists, work tables and sums as views, with the switches decoded. LD is the
// column length of TEL and TVA and must be no less than the number of frequencies of any system
// run, or columns would overlap.
struct Channels {
  int NCHEL, NCHVA, LD;
  bool eldir, eltot, vadir, vatot, motion, all_totals;
  std::span<const std::int32_t> ICHEL, ICHVA;
  std::span<cfloat> TEL, TVA;
  std::span<float> VEL, VVA;
};

// The work tables are cleared for each system, but VEL and VVA are only added to, so successive
// systems accumulate there while TEL and TVA keep the last one.
void run_system(const System& s, float X, float Y, float Z, float h, bool above, Channels& c) {
  for (int ch = 0; ch < c.NCHEL; ++ch)
    std::fill_n(c.TEL.begin() + static_cast<std::ptrdiff_t>(ch) * c.LD, s.nf, cfloat{});
  for (int ch = 0; ch < c.NCHVA; ++ch)
    std::fill_n(c.TVA.begin() + static_cast<std::ptrdiff_t>(ch) * c.LD, s.nf, cfloat{});
  const cfloat I(0.0f, 1.0f);
  for (int i = 0; i < s.nf; ++i) {
    cfloat etot{};
    std::array<cfloat, 6> mtot{};
    const float w = s.w(i), k = s.k[sz(i)];
    float f1 = 0.0f, f2 = 0.0f;
    depth_factors(k, Z, h, above, f1, f2);
    for (int d = 0; d < s.nd; ++d) {
      const float cb = s.cs(i, d), sb = s.sn(i, d);
      // Moves the component from the origin to (X, Y): k = 0.1, X = 10 and direction 0 give a
      // phase of -1 radian.
      const float ph = -k * (X * cb + Y * sb);
      const cfloat e = s.comp[sz(i * s.nd + d)] * cfloat(std::cos(ph), std::sin(ph));
      etot += e;
      std::array<cfloat, 6> m{};
      if (c.motion) {
        m[0] = w * f1 * cb * e;
        m[1] = w * f1 * sb * e;
        m[2] = I * w * f2 * e;
        // Entries 3 to 5 are the accelerations, the time derivatives of velocities 0 to 2. A
        // derivative is a factor i w, which on the vertical velocity i w f2 e gives -w w f2 e.
        m[3] = I * w * m[0];
        m[4] = I * w * m[1];
        m[5] = -w * w * f2 * e;
        for (int q = 0; q < 6; ++q) mtot[sz(q)] += m[sz(q)];
      }
      if (c.all_totals) continue;
      // With three wind-sea directions the first swell direction is number 4, matched by elevation
      // code 4 and motion codes 41 to 46.
      const int dn = s.off + d + 1;
      if (c.eldir)
        for (int ch = 0; ch < c.NCHEL; ++ch)
          if (c.ICHEL[sz(ch)] == dn) c.TEL[sz(ch * c.LD + i)] = e;
      if (c.vadir)
        for (int ch = 0; ch < std::min(c.NCHVA, 6); ++ch) {
          const int code = c.ICHVA[sz(ch)], comp = code - 10 * dn;
          if (comp >= 1 && comp <= 6) c.TVA[sz(ch * c.LD + i)] = m[sz(ch)];
        }
    }
    // In this mode the code lists are not consulted: motion channels take the six totals in order
    // and the first elevation channel takes the total elevation.
    if (c.all_totals) {
      for (int ch = 0; ch < std::min(c.NCHVA, 6); ++ch) c.TVA[sz(ch * c.LD + i)] = mtot[sz(ch)];
      if (c.NCHEL > 0) c.TEL[sz(i)] = etot;
    } else {
      if (c.eltot)
        for (int ch = 0; ch < c.NCHEL; ++ch)
          if (c.ICHEL[sz(ch)] == 0) c.TEL[sz(ch * c.LD + i)] = etot;
      if (c.vatot)
        for (int ch = 0; ch < std::min(c.NCHVA, 6); ++ch) {
          const int code = c.ICHVA[sz(ch)];
          if (code >= 1 && code <= 6) c.TVA[sz(ch * c.LD + i)] = mtot[sz(ch)];
        }
    }
  }
  if (c.eldir || c.eltot)
    for (int ch = 0; ch < c.NCHEL; ++ch)
      for (int i = 0; i < s.nf; ++i) c.VEL[sz(ch)] += c.TEL[sz(ch * c.LD + i)].real();
  if (c.motion)
    for (int ch = 0; ch < c.NCHVA; ++ch)
      for (int i = 0; i < s.nf; ++i) c.VVA[sz(ch)] += c.TVA[sz(ch * c.LD + i)].real();
}

Channels make_channels(int NCHEL, int NCHVA, int LD, int LELDIR, int LELTOT, int LVADIR,
                       int LVATOT, std::span<const std::int32_t> ICHEL,
                       std::span<const std::int32_t> ICHVA, std::span<cfloat> TEL,
                       std::span<cfloat> TVA, std::span<float> VEL, std::span<float> VVA) {
  Channels c{NCHEL, NCHVA, LD, on(LELDIR), on(LELTOT), on(LVADIR), on(LVATOT), false, false,
             ICHEL, ICHVA, TEL, TVA, VEL, VVA};
  c.motion = c.vadir || c.vatot;
  // NCHVA is tested first so that an empty code list is not read.
  c.all_totals = NCHVA > 0 && ICHVA[0] > 10000;
  std::fill_n(VEL.begin(), std::max(NCHEL, 0), 0.0f);
  std::fill_n(VVA.begin(), std::max(NCHVA, 0), 0.0f);
  return c;
}

void ndir_fault(const char* which, const char* sea, int n, int LUNIT, int& IERR) {
  IERR = -1;
  unit_write_empty(LUNIT, 1);
  text7(LUNIT, Line().A(which).I(n, 5).A(" wave components of ").A(sea).A(" must "));
  unit_write_empty(LUNIT, 1);
  unit_write(LUNIT, " be > 0 ");
  ERRWAR("WTDEVA", 110, LUNIT, IERR);
}

}  // namespace

void WTDEVA(float DEPTH, float X, float Y, float Z, std::span<const std::int32_t> ENVCTL,
            std::span<const std::int32_t> IRSET, std::span<const float> RWDATA,
            std::span<const float> WNUM1, std::span<const float> WNUM2, int LD, int NWSTD1,
            int NWSTD2, int NDIR1, int NDIR2, std::span<const float> DIR1,
            std::span<const float> DIR2, std::span<const std::complex<float>> COMP1,
            std::span<const std::complex<float>> COMP2, std::span<const float> FREQ, int NCHEL,
            int NCHVA, int LELDIR, int LELTOT, int LVADIR, int LVATOT,
            std::span<const std::int32_t> ICHEL, std::span<const std::int32_t> ICHVA,
            std::span<std::complex<float>> TEL, std::span<std::complex<float>> TVA,
            std::span<float> VEL, std::span<float> VVA, int LUNIT, int& IERR) {
  bool above = false;
  if (!check_call("WTDEVA", DEPTH, Z, above, NCHEL, NCHVA, LUNIT, IERR)) return;
  // Irregular conditions take precedence over a selected regular set; with neither, the call fails
  // before the sums are cleared.
  const bool irregular = ENVCTL[90] > 0;
  const int set = ENVCTL[89];
  if (!irregular && set <= 0) {
    IERR = -1;
    ERRWAR("WTDEVA", 110, LUNIT, IERR);
    return;
  }
  Channels c = make_channels(NCHEL, NCHVA, LD, LELDIR, LELTOT, LVADIR, LVATOT, ICHEL, ICHVA, TEL,
                             TVA, VEL, VVA);
  std::vector<float> wreg;
  System s;
  if (irregular) {
    if (NWSTD1 > 0) {
      if (NDIR1 <= 0) return ndir_fault("NDIR1 = ", "wind sea", NDIR1, LUNIT, IERR);
      s = System{NWSTD1, NDIR1, 0, false, WNUM1, DIR1, {}, COMP1, FREQ[1], FREQ[0]};
      run_system(s, X, Y, Z, DEPTH, above, c);
    }
  } else {
    // For set 2 these are IRSET[11] and IRSET[12].
    const int nc = IRSET[sz(7 * (set - 1) + 4)], off = IRSET[sz(7 * (set - 1) + 5)];
    wreg.resize(sz(std::max(nc, 0)));
    // The second block of nc values holds periods, and off is one-based: off = 1 and nc = 3 read
    // RWDATA[3] to RWDATA[5]. A period of 10 gives 0.628 rad/s. The System below only views wreg,
    // which therefore has to outlive the run.
    for (int j = 0; j < nc; ++j) wreg[sz(j)] = kTwoPi / RWDATA[sz(off + nc + j - 1)];
    s = System{nc, 1, 0, true, WNUM1, DIR1, wreg, COMP1, 0.0f, 0.0f};
    run_system(s, X, Y, Z, DEPTH, above, c);
  }
  // Swell is added to a regular set as well as to a wind sea. If its direction count is refused,
  // VEL and VVA already hold the first system's share.
  if (NWSTD2 > 0) {
    if (NDIR2 <= 0) return ndir_fault("NDIR2 = ", "swell", NDIR2, LUNIT, IERR);
    s = System{NWSTD2, NDIR2, NDIR1, false, WNUM2, DIR2, {}, COMP2, FREQ[3], FREQ[5]};
    run_system(s, X, Y, Z, DEPTH, above, c);
  }
}

void WVIEVA(float DEPTH, float X, float Y, float Z, int N, std::span<const float> W,
            std::span<const std::complex<float>> A, std::span<const float> KX,
            std::span<const float> KY, std::span<const float> K, std::span<const float> DIRT,
            int NCHEL, int NCHVA, int LELDIR, int LELTOT, int LVADIR, int LVATOT,
            std::span<const std::int32_t> ICHEL, std::span<const std::int32_t> ICHVA,
            std::span<std::complex<float>> TEL, std::span<std::complex<float>> TVA,
            std::span<float> VEL, std::span<float> VVA, int LUNIT, int& IERR) {
  bool above = false;
  if (!check_call("WVIEVA", DEPTH, Z, above, NCHEL, NCHVA, LUNIT, IERR)) return;
  // Totals only: the per-direction switches play no part.
  Channels c = make_channels(NCHEL, NCHVA, N, 0, LELTOT, 0, LVATOT, ICHEL, ICHVA, TEL, TVA, VEL,
                             VVA);
  // make_channels was given 0 for the per-direction switch, so motion is decided again here.
  // LVADIR alone stores motion only in the all-totals mode; otherwise TVA stays zero and so does
  // VVA.
  c.motion = on(LVADIR) || on(LVATOT);
  const cfloat I(0.0f, 1.0f);
  for (int ch = 0; ch < NCHEL; ++ch) std::fill_n(TEL.begin() + static_cast<std::ptrdiff_t>(ch) * N, N, cfloat{});
  for (int ch = 0; ch < NCHVA; ++ch) std::fill_n(TVA.begin() + static_cast<std::ptrdiff_t>(ch) * N, N, cfloat{});
  for (int i = 0; i < N; ++i) {
    float f1 = 0.0f, f2 = 0.0f;
    depth_factors(K[sz(i)], Z, DEPTH, above, f1, f2);
    const float ph = -(KX[sz(i)] * X + KY[sz(i)] * Y), w = W[sz(i)];
    const cfloat e = A[sz(i)] * cfloat(std::cos(ph), std::sin(ph));
    std::array<cfloat, 6> m{};
    if (c.motion) {
      // Block 2 belongs to x and block 3 to y here, unlike the sine and cosine order that
      // run_system reads.
      m[0] = w * f1 * DIRT[sz(N + i)] * e;
      m[1] = w * f1 * DIRT[sz(2 * N + i)] * e;
      m[2] = I * w * f2 * e;
      m[3] = I * w * m[0];
      m[4] = I * w * m[1];
      m[5] = -w * w * f2 * e;
    }
    if (c.all_totals) {
      for (int ch = 0; ch < std::min(NCHVA, 6); ++ch) TVA[sz(ch * N + i)] = m[sz(ch)];
      if (NCHEL > 0) TEL[sz(i)] = e;
      continue;
    }
    if (c.eltot)
      for (int ch = 0; ch < NCHEL; ++ch)
        if (ICHEL[sz(ch)] == 0) TEL[sz(ch * N + i)] = e;
    if (c.vatot)
      for (int ch = 0; ch < std::min(NCHVA, 6); ++ch)
        if (ICHVA[sz(ch)] >= 1 && ICHVA[sz(ch)] <= 6) TVA[sz(ch * N + i)] = m[sz(ch)];
  }
  if (on(LELDIR) || c.eltot)
    for (int ch = 0; ch < NCHEL; ++ch)
      for (int i = 0; i < N; ++i) VEL[sz(ch)] += TEL[sz(ch * N + i)].real();
  if (c.motion)
    for (int ch = 0; ch < NCHVA; ++ch)
      for (int i = 0; i < N; ++i) VVA[sz(ch)] += TVA[sz(ch * N + i)].real();
}

void TFPHAS(float X, float Y, int M, int N, std::span<const float> DIRT,
            std::span<std::complex<float>> C, std::span<const float> K, int /*LUNIT*/,
            int& IERR) {
  IERR = 0;
  if (N <= 0) return;
  for (int k = 0; k < M; ++k)
    for (int j = 0; j < N; ++j) {
      // Only the phase changes, not the magnitude. C is updated in place, so a second call shifts
      // the components again.
      const float ph = -K[sz(k)] * (X * DIRT[sz(2 * N + j)] + Y * DIRT[sz(N + j)]);
      C[sz(k * N + j)] *= cfloat(std::cos(ph), std::sin(ph));
    }
}

}  // namespace tendra
