/*
 * Turns complex wave components into time series of surface elevation, velocity and acceleration
 * at a point, and refers component sets to a vessel's position and heading. Components are summed
 * over directions into one spectrum per quantity, multiplied by i w where a derivative is wanted,
 * then transformed backward into columns of N = 2*NF-2 samples. For a point followed through a
 * moving surface, this is done on a column of levels and the result is interpolated at each time
 * step. The summing routines add to their output, so callers clear it first, and the transforms
 * overwrite their input, so a spectrum needed again is copied beforehand.
 */
#include "environment/prestochastic/wave_kinematics.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/angles.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "base/value_lines.h"
#include "database/dms_messages.h"
#include "environment/waves/fft.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

constexpr float kTwoPi = 6.2831855f;
constexpr float kDeg = 57.295776f;
constexpr int kStdout = 6;

// Views the coefficients as floats without copying, which the layout of std::complex permits. NF
// coefficients give 2*NF = N+2 floats, so a series of N samples fits in the same storage with two
// floats to spare.
std::span<float> floats(std::span<cfloat> z) {
  return {reinterpret_cast<float*>(z.data()), 2 * z.size()};
}

// exp(-i k (x cos th + y sin th)), the phase formed in double so that points
// far from the origin keep their accuracy.
cfloat shift(float k, float x, float y, float th) {
  const double ph = -static_cast<double>(k) *
                    (static_cast<double>(x) * std::cos(static_cast<double>(th)) +
                     static_cast<double>(y) * std::sin(static_cast<double>(th)));
  return {static_cast<float>(std::cos(ph)), static_cast<float>(std::sin(ph))};
}

// With a unit below 1 nothing is printed, and the caller learns of the failure from IERR alone.
void allocation_fault(const char* name, int stat, int LUNIT) {
  if (LUNIT < 1) return;
  unit_write_empty(LUNIT, 1);
  unit_write(LUNIT, Line().X(5).A("** Error in routine ").A(name).A(" **").str());
  unit_write(LUNIT, Line().X(5).A(" Array allocation error, stat=").I(stat, 8).str());
}

// Backward transform of NF coefficients held in C (2*NF floats) and the N
// samples copied into column `col` (1-based) of OUT.
void to_column(std::span<cfloat> C, int N, std::span<float> OUT, int col) {
  // The view shares storage with C, so the transform destroys the coefficients; copy them first if
  // they are needed again.
  const std::span<float> f = floats(C);
  FFTONE(f, N, -1);
  std::copy(f.begin(), f.begin() + N, OUT.begin() + static_cast<std::ptrdiff_t>(col - 1) * N);
}

// Both factors include w and so turn an elevation amplitude into a velocity amplitude. The
// deep-water form takes over when k*h exceeds pi, which keeps the hyperbolic arguments small. With
// h = 100, k = 0.05 gives L/2 = 62.8 and the exponential, while k = 0.02 gives L/2 = 157 and the
// hyperbolic form.
void depth_factors(float w, float k, float z, float h, float& fh, float& fv) {
  const float L = k > 0.0f ? kTwoPi / k : h;
  if (k <= 0.0f) {
    // The zero-frequency term has no wave motion, and leaving here avoids a division by sinh(0).
    fh = fv = 0.0f;
  } else if (L / 2.0f < h) {
    fh = fv = w * std::exp(k * z);
  } else {
    const float s = std::sinh(k * h);
    fh = w * std::cosh(k * (z + h)) / s;
    fv = w * std::sinh(k * (z + h)) / s;
  }
}

}  // namespace

// Adds to E and V, so the caller must clear them or accept accumulation. V holds three blocks of
// NF coefficients, one per velocity component.
void KINCOF(int NF, int ND, float DW, std::span<const float> TH, std::span<const float> K, float X,
            float Y, float Z, float H, std::span<const cfloat> A, std::span<cfloat> E,
            std::span<cfloat> V) {
  const float z = std::max(Z, -H);
  std::vector<float> c(sz(ND)), s(sz(ND)), r(sz(ND));
  for (int j = 0; j < ND; ++j) {
    c[sz(j)] = std::cos(TH[sz(j)]);
    s[sz(j)] = std::sin(TH[sz(j)]);
    r[sz(j)] = X * c[sz(j)] + Y * s[sz(j)];
  }
  for (int n = 0; n < NF; ++n) {
    // The depth factors depend on frequency but not on direction, so they are computed once, at
    // the first nonzero component. A frequency whose components are all zero costs no exponentials
    // and leaves E and V untouched.
    float fh = 0.0f, fv = 0.0f;
    bool factors = false;
    const float k = K[sz(n)];
    cfloat e{}, u{}, v{};
    for (int j = 0; j < ND; ++j) {
      const cfloat a = A[sz(j * NF + n)];
      if (a == cfloat{}) continue;
      if (!factors) {
        depth_factors(static_cast<float>(n) * DW, k, z, H, fh, fv);
        factors = true;
      }
      const float ph = -k * r[sz(j)];
      const cfloat p = a * cfloat(std::cos(ph), std::sin(ph));
      e += p;
      u += c[sz(j)] * p;
      v += s[sz(j)] * p;
    }
    if (!factors) continue;
    E[sz(n)] += e;
    V[sz(n)] += fh * u;
    V[sz(NF + n)] += fh * v;
    // The factor i puts the vertical velocity a quarter period ahead of the elevation. The local
    // sum e is used, not E(n), which may already hold earlier contributions.
    V[sz(2 * NF + n)] += cfloat(0.0f, fv) * e;
  }
}

void ELVCOF(int NF, int ND, std::span<const float> TH, std::span<const float> K, float X, float Y,
            std::span<const cfloat> A, std::span<cfloat> E) {
  // Directions form the outer loop, so the projection r is computed once per direction and A is
  // read in storage order.
  for (int j = 0; j < ND; ++j) {
    const float r = X * std::cos(TH[sz(j)]) + Y * std::sin(TH[sz(j)]);
    for (int n = 0; n < NF; ++n) {
      const cfloat a = A[sz(j * NF + n)];
      if (a == cfloat{}) continue;
      const float ph = -K[sz(n)] * r;
      E[sz(n)] += a * cfloat(std::cos(ph), std::sin(ph));
    }
  }
}

void DERCOF(int NF, float DW, std::span<cfloat> C) {
  // Works in place and clears the n = 0 term, so a derivative series has no mean. With DW = 0.1,
  // the coefficient at n = 3 is multiplied by 0.3i.
  for (int n = 0; n < NF; ++n) C[sz(n)] *= cfloat(0.0f, static_cast<float>(n) * DW);
}

void CPYCPX(std::span<const cfloat> SRC, std::span<cfloat> DST, int NF) {
  std::copy(SRC.begin(), SRC.begin() + NF, DST.begin());
}

void WKQAV0B(int NF, int ND, float /*DW*/, std::span<const float> TH, std::span<const float> K,
             float X, float Y, float /*Z*/, std::span<const cfloat> A, std::span<float> OUT,
             float /*H*/, int LUNIT, int& IERR) {
  std::vector<cfloat> e;
  try {
    e.assign(sz(NF), cfloat{});
  } catch (const std::bad_alloc&) {
    IERR = -1;
    allocation_fault("WKQAV0B", 1, LUNIT);
    return;
  }
  ELVCOF(NF, ND, TH, K, X, Y, A, e);
  to_column(e, 2 * NF - 2, OUT, 1);
}

void WKQAV1B(int NF, int ND, float DW, std::span<const float> TH, std::span<const float> K,
             float X, float Y, float Z, std::span<const cfloat> A, std::span<float> OUT, float H,
             int LUNIT, int& IERR) {
  const int N = 2 * NF - 2;
  std::vector<cfloat> e, v;
  try {
    e.assign(sz(NF), cfloat{});
    v.assign(sz(3 * NF), cfloat{});
  } catch (const std::bad_alloc&) {
    IERR = -1;
    allocation_fault("WKQAV1B", 1, LUNIT);
    return;
  }
  KINCOF(NF, ND, DW, TH, K, X, Y, Z, H, A, e, v);
  to_column(e, N, OUT, 1);
  const std::span<cfloat> vs(v);
  for (int c = 1; c <= 3; ++c) {
    // The transform would destroy the velocity spectrum, which the acceleration loop below still
    // needs, so a copy goes into e. The elevation in e has already been stored.
    CPYCPX(vs.subspan(sz((c - 1) * NF)), e, NF);
    to_column(e, N, OUT, 1 + c);
  }
  for (int c = 1; c <= 3; ++c) {
    const std::span<cfloat> col = vs.subspan(sz((c - 1) * NF), sz(NF));
    // This is the last use of the velocity spectra, so they are differentiated and transformed in
    // place.
    DERCOF(NF, DW, col);
    to_column(col, N, OUT, 4 + c);
  }
}

void WKQAV2B(int NF, int ND, float DW, std::span<const float> TH, std::span<const float> K,
             float X, float Y, float Z, std::span<const cfloat> A, int ISTR,
             std::span<const float> ZL, int NZ, float H, std::span<float> OUT, int LUNIT,
             int& IERR) {
  const int N = 2 * NF - 2;
  std::vector<cfloat> e, result, level, vel;
  try {
    e.assign(sz(NF), cfloat{});
    result.assign(sz(NF), cfloat{});
    level.assign(sz(NF * NZ), cfloat{});
    vel.assign(sz(3 * NF * NZ), cfloat{});
  } catch (const std::bad_alloc&) {
    IERR = -1;
    allocation_fault("WKQAV2B", 1, LUNIT);
    return;
  }
  const std::span<cfloat> vs(vel), ls(level);
  for (int l = 0; l < NZ; ++l) {
    // KINCOF adds the same elevation at each level. Clearing e before each call leaves it counted
    // once after the last level, instead of NZ times.
    std::fill(e.begin(), e.end(), cfloat{});
    KINCOF(NF, ND, DW, TH, K, X, Y, ZL[sz(l)], H, A, e, vs.subspan(sz(3 * NF * l), sz(3 * NF)));
  }
  const std::span<float> eta = floats(e);
  // The elevation samples stay in e from here on, because each WKZINT call below reads them as the
  // instantaneous surface.
  FFTONE(eta, N, -1);
  std::copy(eta.begin(), eta.begin() + N, OUT.begin());
  const std::span<float> res = floats(result);
  // Pass 0 gives the velocities in columns 2 to 4, pass 1 the accelerations in columns 5 to 7. The
  // spectra in vel are copied to level each time, so they survive for the second pass.
  for (int pass = 0; pass < 2; ++pass) {
    for (int c = 0; c < 3; ++c) {
      for (int l = 0; l < NZ; ++l) {
        const std::span<cfloat> col = ls.subspan(sz(NF * l), sz(NF));
        CPYCPX(vs.subspan(sz(3 * NF * l + NF * c)), col, NF);
        // The derivative is taken at a fixed level before interpolation, so the result is the
        // local acceleration there and excludes the effect of the column moving with the surface.
        if (pass == 1) DERCOF(NF, DW, col);
        FFTONE(floats(col), N, -1);
      }
      WKZINT(ISTR, H, eta, floats(ls), N, NZ, ZL, Z, res);
      std::copy(res.begin(), res.begin() + N,
                OUT.begin() + static_cast<std::ptrdiff_t>(1 + 3 * pass + c) * N);
    }
  }
  IERR = 0;
}

void WKZINT(int ISTR, float D, std::span<const float> ETA, std::span<const float> Y, int NFFT,
            int NZ, std::span<const float> ZL, float Z, std::span<float> OUT) {
  std::vector<float> zw(sz(NZ)), v(sz(NZ));
  // Each level occupies 2*NF = NFFT+2 floats, because the samples lie in the storage of their
  // coefficients.
  const std::size_t stride = sz(NFFT + 2);
  for (int t = 0; t < NFFT; ++t) {
    const float eta = ETA[sz(t)];
    // Stretching keeps the floor fixed: ZL = -D maps to -D and ZL = 0 to eta. With D = 100 and eta
    // = 2, level -50 goes to 1.02*(-50)+2 = -49 when stretched, but to -48 when moved.
    const float s = ISTR == 1 ? eta / D + 1.0f : 1.0f;
    for (int k = 0; k < NZ; ++k) {
      zw[sz(k)] = s * ZL[sz(k)] + eta;
      v[sz(k)] = Y[sz(k) * stride + sz(t)];
    }
    const float z = Z <= eta ? Z : eta;
    // The levels must run downward from the top, since the first is taken as the upper limit and
    // the last as the lower.
    const char* side = z > zw[0] ? "UPPER" : z < zw[sz(NZ - 1)] ? "LOWER" : nullptr;
    if (side != nullptr) {
      unit_write(kStdout, Line()
                              .X(1)
                              .A(" ZI=")
                              .X(1)
                              .PG(z, 16, 9)
                              .X(1)
                              .A(" ZW1=")
                              .X(1)
                              .PG(zw[0], 16, 9)
                              .X(1)
                              .A(" ZW2=")
                              .X(1)
                              .PG(zw[sz(NZ - 1)], 16, 9)
                              .str());
      unit_write(kStdout, Line().X(1).A("-----  OUT OF RANGE : ").A(side).A(" SIDE").str());
    }
    LINTAB(zw, v, NZ, z, OUT[sz(t)]);
  }
}

void LINTAB(std::span<const float> ZW, std::span<const float> V, int NZ, float Z, float& R) {
  if (NZ == 1) {
    R = V[0];
    return;
  }
  int j = TABLOC(ZW, NZ, Z);
  // Positions before the first or after the last interval are drawn back to an end pair, so both
  // entries exist. With NZ = 5, j = 5 becomes 4 and the last two levels are used.
  if (j == 0) j = 1;
  if (j == NZ) j = NZ - 1;
  R = LINP2(ZW[sz(j - 1)], V[sz(j - 1)], ZW[sz(j)], V[sz(j)], Z);
}

void SHFPHA(float G, float H, float DX, float DY, int NFREQ, int NDIR, std::span<const float> DIRS,
            std::span<cfloat> COMP, std::span<const float> DWW, int LUNIT, int& IERR) {
  IERR = 0;
  for (int m = 0; m < NFREQ; ++m) {
    const float w = DWW[1] + static_cast<float>(m) * DWW[0];
    const float k = WAVNUM(3.1415927f, w, G, H, LUNIT);
    // The components lie direction fastest here, unlike the A array of KINCOF. They are changed in
    // place, so a second call would shift the phases again.
    for (int d = 0; d < NDIR; ++d) COMP[sz(m * NDIR + d)] *= shift(k, DX, DY, DIRS[sz(d)]);
  }
}

void CHKDIR(int NF1DR, std::span<const float> F1DIR, float& DIR, float EPS, float DMAX, int LUNIT,
            int& IERR) {
  const float F = F1DIR[0], T = F1DIR[sz(NF1DR - 1)];
  auto outside = [&] { return DIR + EPS < F || DIR - EPS > T; };
  bool steps = false, fail = false;
  if (outside()) {
    if (F >= 0.0f) {
      fail = true;
    } else {
      // A table from -180 to 180 degrees meets 270 degrees as -90. The caller's DIR keeps the
      // reduced value, even if the retry fails.
      DIR -= kTwoPi;
      fail = outside();
    }
  }
  if (!fail) {
    int j = 0;
    for (int i = 2; i <= NF1DR; ++i)
      if (DIR < F1DIR[sz(i - 1)]) {
        j = i;
        break;
      }
    // No entry lies above DIR, so it is at the last entry or within EPS beyond it, and there is no
    // interval to check.
    if (j == 0) return;
    const float a = std::fabs(DIR - F1DIR[sz(j - 2)]), b = std::fabs(DIR - F1DIR[sz(j - 1)]);
    // Accepted when one neighbour is within EPS or both are within DMAX. With DMAX = 45 degrees
    // and entries 0 and 60, direction 30 passes, but 10 fails because 60 is 50 away.
    if (a <= EPS || b <= EPS || (a <= DMAX && b <= DMAX)) return;
    fail = steps = true;
  }
  IERR = -1;
  ERRWAR("CHKDIR", 0, LUNIT, IERR);
  unit_write_empty(LUNIT, 2);
  auto named = [&](const char* label, float value) {
    unit_write(LUNIT, Line().X(10).A(label).F(value * kDeg, 10, 2).str());
  };
  if (!steps) {
    unit_write(LUNIT, Line().X(5).A("*** ERROR, ITERPOLATION OUTSIDE DIRECTION ARRAY").str());
    named("DIRECTION     ", DIR);
    named("FIRST ELEMENT ", F);
    named("LAST ELEMENT  ", T);
  } else {
    unit_write(LUNIT, Line().X(5).A("*** ERROR, STEPS IN DIRECTION ARRAY TOO LARGE").str());
    named("DIRECTION     ", DIR);
    named("MAX DEVIATION ", DMAX);
    named("MIN DIFERENCE ", EPS);
    unit_write_empty(LUNIT, 1);
    unit_write(LUNIT, Line().X(10).A("DIRECTION ARRAY :").str());
    for (int i = 0; i < NF1DR; ++i)
      unit_write(LUNIT, Line().X(10).F(F1DIR[sz(i)] * kDeg, 10, 2).str());
  }
  int st = 0;
  PRNVAL("DIR", DIR, LUNIT, st);
  PRNVAL("EPS", EPS, LUNIT, st);
  PRNVAL("DMAX", DMAX, LUNIT, st);
  PRIRAR("DARR", NF1DR, F1DIR, LUNIT, st);
}

void INI_DIFWAV(float G, float H, std::span<const float> WWASP, float XV, float YV, float PSI,
                int NFW, int NDW, std::span<float> WDIR, int NFS, int NDS, std::span<float> SDIR,
                std::span<cfloat> AW, std::span<cfloat> AS, int NF1DR, std::span<const float> F1DIR,
                int LUNIT, int& IERR) {
  const float dww[2] = {WWASP[0], WWASP[1]};
  int st = 0;
  // The phases must be moved before the directions are turned, because XV and YV are global
  // coordinates and need global directions.
  SHFPHA(G, H, XV, YV, NFW, NDW, WDIR, AW, dww, LUNIT, st);
  if (NFS > 0) {
    // The swell shares the frequency step of the wind sea but starts at its own first frequency.
    const float dws[2] = {WWASP[0], WWASP[3]};
    SHFPHA(G, H, XV, YV, NFS, NDS, SDIR, AS, dws, LUNIT, st);
  }
  auto turn = [&](std::span<float> dirs, int nd, int label) {
    for (int d = 0; d < nd; ++d) {
      // th keeps the reduced angle for the message, as CHKDIR may lower the stored direction by 2
      // pi.
      const float th = ANGRED(dirs[sz(d)] - PSI);
      dirs[sz(d)] = th;
      int st = 0;
      // The limits are 1.0e-5 rad for a match and 45 degrees for the distance to a neighbouring
      // transfer direction.
      CHKDIR(NF1DR, F1DIR, dirs[sz(d)], 1.0e-5f, 0.7853982f, LUNIT, st);
      if (st < 0) {
        IERR = -1;
        unit_write(LUNIT, Line()
                              .X(5)
                              .A("Environment dir(")
                              .I(d + 1, 3)
                              .A(")  = ")
                              .F(th * kDeg, 10, 4)
                              .A(" (deg)")
                              .str());
        unit_write(LUNIT, Line()
                              .X(5)
                              .A("must be >= F1DIR(1)      = ")
                              .F(F1DIR[0] * kDeg, 10, 4)
                              .A(" (deg) and")
                              .str());
        unit_write(LUNIT, Line()
                              .X(5)
                              .A("        <= F1DIR(NF1DR)  = ")
                              .F(F1DIR[sz(NF1DR - 1)] * kDeg, 10, 4)
                              .A(" (deg)")
                              .str());
        ERRRTN("INI_DIFWAV", label, LUNIT, IERR);
        // Stops at the first failing direction, leaving the later ones still in global axes, so
        // the arrays are unusable after an error.
        return false;
      }
    }
    return true;
  };
  // A wind-sea failure returns before the swell directions are touched. IERR is not cleared on
  // success, so the caller must set it beforehand.
  if (!turn(WDIR, NDW, 7100)) return;
  if (NDS > 0) turn(SDIR, NDS, 7110);
}

}  // namespace tendra
