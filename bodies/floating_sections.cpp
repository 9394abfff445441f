/*
 * Tabulates the added mass and damping of a symmetric section over a row of waterline positions.
 * CROSGEN places the waterlines, cuts or refines the wetted half contour and passes it to TWODCO,
 * which divides it by the draught and fills a FrankWork. FRANKC then calls RNKINF once for the
 * part that does not depend on frequency, and MKERN per mode and frequency to add the wave part
 * (CEXPE1) and solve (MATINS). The shared FrankWork fixes this order: geometry, RNKINF, MKERN, and
 * the potentials must be used before the next mode overwrites them.
 */
#include "bodies/floating_sections.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

using cfloat = std::complex<float>;
using cdouble = std::complex<double>;
constexpr double kSectionPi = std::numbers::pi;

void section_message(int unit, std::string_view text) {
  unit_write_empty(unit, 3);
  unit_write(unit, Line().X(5).A(text).str());
}

// Integral of ln r over the segment (y1, z1)-(y2, z2), r the distance from
// (y, z), and its derivative along (ny, nz). On the segment itself (`self`,
// at its mid-point) the derivative is the limit from the side the normal
// (z1 - z2, y2 - y1) points to.
struct SectionLogSegment {
  double value = 0.0, dn = 0.0;
};

SectionLogSegment section_log_segment(double y, double z, double ny, double nz, double y1,
                                      double z1, double y2, double z2, bool self) {
  // The segment needs two distinct end points, since its length divides the tangent.
  const double len = std::hypot(y2 - y1, z2 - z1);
  const double ty = (y2 - y1) / len, tz = (z2 - z1) / len;
  // Local frame of the segment: u is the foot of the field point along the tangent, h its signed
  // distance along the normal (-tz, ty). The end points then lie at s1 and s2 on the tangent,
  // measured from the foot.
  const double u = (y - y1) * ty + (z - z1) * tz;
  const double h = self ? 0.0 : -(y - y1) * tz + (z - z1) * ty;
  const double s1 = -u, s2 = len - u;
  // Antiderivative of ln sqrt(s^2 + h^2). The two guards supply the limits that log(0) and s / 0
  // would spoil: s ln s tends to 0 and the arctangent term vanishes with h. On a segment of length
  // 2 seen from its own mid-point, s runs from -1 to 1 and the value is -1 - 1 = -2.
  const auto prim = [h](double s) {
    const double r2 = s * s + h * h;
    double v = (r2 > 0.0 ? 0.5 * s * std::log(r2) : 0.0) - s;
    if (h != 0.0) v += h * std::atan(s / h);
    return v;
  };
  SectionLogSegment out;
  out.value = prim(s2) - prim(s1);
  const double along = std::log(std::hypot(s1, h) / std::hypot(s2, h));
  // The angle the segment subtends at the field point. The two-argument form keeps angles beyond a
  // right angle: h = 1 with s1 = -1 and s2 = 1 gives atan2(2, 0) = pi / 2. On the segment itself h
  // is zero and carries no side, so the limit pi is set outright.
  const double across = self ? kSectionPi : std::atan2(h * (s2 - s1), s1 * s2 + h * h);
  // Turns the tangential and normal slopes back to the y and z axes. Reversing the end points
  // flips the tangent, `along` and `across` together, so the result does not depend on the
  // direction of travel. Only `self` does, as it presumes the side of the normal.
  out.dn = (along * ty - across * tz) * ny + (along * tz + across * ty) * nz;
  return out;
}

// Free-surface part of the source potential, integrated over the segment
// (ya, za)-(yb, zb) and seen from (y, z) at wave number nu: potential and
// normal derivative, each complex (real: the standing part, imaginary: the
// radiated wave).
struct SectionWavePart {
  cdouble pot, dn;
};

SectionWavePart section_wave_segment(double y, double z, double ny, double nz, double ya,
                                     double za, double yb, double zb, double nu) {
  const double alpha = std::atan2(zb - za, yb - ya);
  // ds along the segment is c dw, w = (z + zeta) + i (y - eta) the distance
  // to the image of the source point.
  const cdouble c = cdouble(0.0, 1.0) * std::polar(1.0, -alpha);
  // A step in z moves w by one and a step in y moves it by i, so the y derivative takes this extra
  // factor i.
  const cdouble ci = cdouble(0.0, 1.0) * c;
  cdouble e[2], lg[2], ez[2];
  const double ys[2] = {ya, yb}, zs[2] = {za, zb};
  for (int k = 0; k < 2; ++k) {
    // With these arguments i(x + i yy) equals nu w, so CEXPE1 returns exp(nu w) and exp(nu w)
    // E1(nu w). A field point and source below the free surface give yy > 0, the range CEXPE1
    // expects.
    const float x = static_cast<float>(nu * (y - ys[k]));
    const float yy = static_cast<float>(-nu * (z + zs[k]));
    cfloat fz, fe1;
    CEXPE1(x, yy, fz, fe1);
    ez[k] = cdouble(fz);
    // CEXPE1 measures arg(nu w) from pi / 2 to 3 pi / 2, centred on pi. Adding i pi centres it on
    // zero: the value becomes real straight below the image (x = 0) and turns into its conjugate
    // when x changes sign.
    e[k] = cdouble(fe1) + cdouble(0.0, kSectionPi) * ez[k];
    const double r2 = std::max(static_cast<double>(x) * x + static_cast<double>(yy) * yy, 1.0e-60);
    // The logarithm must use the same branch as CEXPE1, hence the added pi / 2, or the differences
    // between the two ends would jump by multiples of 2 pi. The floor on r2 keeps the logarithm
    // finite at zero distance.
    lg[k] = cdouble(0.5 * std::log(r2), std::atan2(static_cast<double>(yy), x) + kSectionPi / 2);
  }
  const cdouble de = e[1] - e[0], dl = lg[1] - lg[0], dz = ez[1] - ez[0];
  constexpr double two_pi = 2.0 * kSectionPi;
  SectionWavePart out;
  // The integral of e^t E1(t) dt is e^t E1(t) + ln t, so only the end values are needed. Since t =
  // nu w, the integration leaves a factor 1 / nu, and nu must not be zero.
  out.pot = cdouble(-2.0 * (c * (de + dl)).real() / nu, two_pi * (c * dz).real() / nu);
  // Differentiating undoes the integration along the segment: the slope is the plain difference of
  // the end values, with neither the logarithm nor the division by nu.
  const double gy = -2.0 * (ci * de).real(), gz = -2.0 * (c * de).real();
  const double ry = two_pi * (ci * dz).real(), rz = two_pi * (c * dz).real();
  out.dn = cdouble(gy * ny + gz * nz, ry * ny + rz * nz);
  return out;
}

// Normal velocity of mode m (2 sway, 3 heave, 4 roll about the roll axis) at
// the mid-point of segment i, the normal pointing out of the section.
float section_normal_velocity(const FrankWork& w, int m, int i) {
  // The contour runs from the waterline down on the side y >= 0, so (dz, -dy) points into the
  // water. A vertical side has dy = 0 and dz = 1, which gives the normal (1, 0). Offsets in the
  // opposite order would turn it inward.
  const float ny = w.dz[i], nz = -w.dy[i];
  if (m == 2) return ny;
  if (m == 3) return nz;
  return -(w.zm[i] - w.zroll) * ny + w.ym[i] * nz;
}

}  // namespace

void CEXPE1(float X, float Y, std::complex<float>& EZ, std::complex<float>& EE1) {
  constexpr double euler = 0.57721566490153286;
  const double x = X, y = Y;
  const double r2 = x * x + y * y;
  const cdouble ez = std::exp(-y) * cdouble(std::cos(x), std::sin(x));
  const cdouble zeta(-y, x);  // iz
  const double argz = std::atan2(y, x);
  EZ = cfloat(ez);
  // Far from the origin the asymptotic series 1/zeta (1 - 1!/zeta + 2!/zeta^2 - ...) already
  // contains the factor exp(iz). At r2 = 200 the fourth correction is about 24 / 14.1^5 = 4e-5, so
  // a few terms reach the tolerance.
  if (r2 >= 200.0) {
    cdouble term = 1.0 / zeta, sum = term;
    for (int n = 1; n <= 15; ++n) {
      term *= -static_cast<double>(n) / zeta;
      sum += term;
      if (std::abs(term.real()) + std::abs(term.imag()) <= 1.0e-4) {
        // The series continues E1 from the principal branch; past arg iz =
        // pi the continuous branch lies 2 pi i lower.
        if (argz > kSectionPi / 2) sum -= cdouble(0.0, 2.0 * kSectionPi) * ez;
        EE1 = cfloat(sum);
        return;
      }
    }
  }
  const double tol = r2 < 1.0 ? 1.0e-5 : r2 < 2.0 ? 1.0e-6 : r2 < 4.0 ? 1.0e-7 : 1.0e-8;
  cdouble power(1.0, 0.0), sum(0.0, 0.0);
  for (int n = 1; n <= 500; ++n) {
    // Builds (-zeta)^n / n! step by step; the further division by n gives the term of the series
    // E1 = -euler - ln zeta - sum.
    power *= -zeta / static_cast<double>(n);
    const cdouble term = power / static_cast<double>(n);
    sum += term;
    if (std::abs(term.real()) + std::abs(term.imag()) <= tol) break;
  }
  // Taking the angle as argz + pi / 2, not as the principal argument of zeta, keeps the branch
  // continuous across X = 0. The floor turns the logarithm at the origin into about -69 instead of
  // minus infinity.
  const cdouble log_iz(0.5 * std::log(std::max(r2, 1.0e-60)), argz + kSectionPi / 2);
  EE1 = cfloat(ez * (-euler - log_iz - sum));
}

void MATINS(std::span<float> A, int LDA, int N, std::span<float> B, int LDB, int M, float& DET,
            int& ISTAT) {
  const auto a = [&](int i, int j) -> float& { return A[static_cast<std::size_t>(j * LDA + i)]; };
  const auto b = [&](int i, int j) -> float& { return B[static_cast<std::size_t>(j * LDB + i)]; };
  // The bookkeeping arrays hold kLd = 40 entries, which bounds N.
  std::array<int, FrankWork::kLd> used{}, prow{}, pcol{};
  DET = 1.0f;
  ISTAT = 1;
  for (int step = 0; step < N; ++step) {
    float big = 0.0f;
    int r = -1, c = -1;
    for (int i = 0; i < N; ++i) {
      if (used[static_cast<std::size_t>(i)] != 0) continue;
      for (int j = 0; j < N; ++j) {
        if (used[static_cast<std::size_t>(j)] == 0 && std::abs(a(i, j)) > big) {
          // Strictly greater, starting from zero: a zero candidate is never chosen, and singular
          // means that no remaining entry exceeds zero in size. A small pivot still counts as
          // solvable.
          big = std::abs(a(i, j));
          r = i;
          c = j;
        }
      }
    }
    // No nonzero pivot among the unused rows and columns: the next pivot
    // would reuse one.
    if (c < 0) {
      DET = 0.0f;
      ISTAT = 2;
      return;
    }
    // The row swap below brings the pivot onto the diagonal, so the single index c marks both its
    // row and its column as used.
    ++used[static_cast<std::size_t>(c)];
    if (r != c) {
      DET = -DET;
      // For A = (0 2; 4 0) and b = (2, 4) the first pivot is the 4 at r = 1, c = 0. The swap gives
      // diag(4, 2) and b = (4, 2), hence the solution (1, 1) and DET = -4 * 2 = -8.
      for (int j = 0; j < N; ++j) std::swap(a(r, j), a(c, j));
      for (int j = 0; j < M; ++j) std::swap(b(r, j), b(c, j));
    }
    prow[static_cast<std::size_t>(step)] = r;
    pcol[static_cast<std::size_t>(step)] = c;
    const float piv = a(c, c);
    DET *= piv;
    // Writing 1 before the division leaves 1 / piv in the pivot place, which builds the inverse in
    // the storage of A. The zero written to a(i, c) below serves the same end and leaves -f / piv.
    a(c, c) = 1.0f;
    for (int j = 0; j < N; ++j) a(c, j) /= piv;
    for (int j = 0; j < M; ++j) b(c, j) /= piv;
    for (int i = 0; i < N; ++i) {
      if (i == c) continue;
      const float f = a(i, c);
      a(i, c) = 0.0f;
      for (int j = 0; j < N; ++j) a(i, j) -= a(c, j) * f;
      for (int j = 0; j < M; ++j) b(i, j) -= b(c, j) * f;
    }
  }
  // Row swaps of A become column swaps of its inverse, undone last first. In the example diag(1/4,
  // 1/2) turns into (0 1/4; 1/2 0). B needs no such step, because its rows already stand in the
  // order of the unknowns.
  for (int step = N - 1; step >= 0; --step) {
    const int r = prow[static_cast<std::size_t>(step)], c = pcol[static_cast<std::size_t>(step)];
    if (r != c) {
      for (int i = 0; i < N; ++i) std::swap(a(i, r), a(i, c));
    }
  }
}

void RNKINF(FrankWork& WORK) {
  FrankWork& w = WORK;
  const int n = w.nseg;
  for (int i = 0; i < n; ++i) {
    const double y = w.ym[i], z = w.zm[i], ny = w.dz[i], nz = -w.dy[i];
    for (int j = 0; j < n; ++j) {
      const double y1 = w.yp[j], z1 = w.zp[j], y2 = w.yp[j + 1], z2 = w.zp[j + 1];
      // The source, its image above the free surface (of opposite sign at
      // the high-frequency limit), and both mirrored to y < 0.
      const SectionLogSegment src = section_log_segment(y, z, ny, nz, y1, z1, y2, z2, i == j);
      const SectionLogSegment img = section_log_segment(y, z, ny, nz, y1, -z1, y2, -z2, false);
      const SectionLogSegment msrc = section_log_segment(y, z, ny, nz, -y1, z1, -y2, z2, false);
      const SectionLogSegment mimg = section_log_segment(y, z, ny, nz, -y1, -z1, -y2, -z2, false);
      for (int s = 0; s < 2; ++s) {
        const double sign = s == 0 ? 1.0 : -1.0;
        // Mid-point i runs fastest, then segment j, then symmetry s; i = 2, j = 3, s = 1 lands at
        // (20 + 3) * 20 + 2 = 462. MKERN reads the tables with the same formula, so both must
        // change together.
        const auto k = static_cast<std::size_t>((s * FrankWork::kMaxSegments + j) *
                                                    FrankWork::kMaxSegments + i);
        w.rpot[k] = static_cast<float>(src.value - img.value + sign * (msrc.value - mimg.value));
        w.rdn[k] = static_cast<float>(src.dn - img.dn + sign * (msrc.dn - mimg.dn));
      }
    }
  }
}

int MKERN(FrankWork& WORK, int M, float NU) {
  FrankWork& w = WORK;
  const int n = w.nseg;
  // Heave moves both halves alike, so the mirrored segment carries the same source strength. In
  // sway and roll it carries the opposite one. This lets the system cover only one half of the
  // contour.
  const int s = M == 3 ? 0 : 1;
  const double sign = s == 0 ? 1.0 : -1.0;
  const auto ld = static_cast<std::size_t>(FrankWork::kLd);
  const auto at = [&](int i, int j) -> float& { return w.mat[static_cast<std::size_t>(j) * ld +
                                                             static_cast<std::size_t>(i)]; };
  for (int i = 0; i < n; ++i) {
    const double y = w.ym[i], z = w.zm[i], ny = w.dz[i], nz = -w.dy[i];
    for (int j = 0; j < n; ++j) {
      const double y1 = w.yp[j], z1 = w.zp[j], y2 = w.yp[j + 1], z2 = w.zp[j + 1];
      const SectionWavePart src = section_wave_segment(y, z, ny, nz, y1, z1, y2, z2, NU);
      const SectionWavePart mir = section_wave_segment(y, z, ny, nz, -y1, z1, -y2, z2, NU);
      const auto k = static_cast<std::size_t>((s * FrankWork::kMaxSegments + j) *
                                                  FrankWork::kMaxSegments + i);
      const cdouble dn = src.dn + sign * mir.dn + static_cast<double>(w.rdn[k]);
      const cdouble pot = src.pot + sign * mir.pot + static_cast<double>(w.rpot[k]);
      // Kept apart from the matrix because MATINS overwrites `mat`, while the potentials still
      // have to be summed after the solution.
      w.pot[static_cast<std::size_t>(j * FrankWork::kMaxSegments + i)] = cfloat(pot);
      // Real and imaginary parts of the complex system as one real system.
      at(i, j) = static_cast<float>(dn.real());
      // For complex D = R + iS and source q, the rows are R Re q - S Im q = velocity and S Re q +
      // R Im q = 0. The upper half of the solution is thus the real part of q, the lower half the
      // imaginary part.
      at(i, n + j) = static_cast<float>(-dn.imag());
      at(n + i, j) = static_cast<float>(dn.imag());
      at(n + i, n + j) = static_cast<float>(dn.real());
    }
    w.rhs[static_cast<std::size_t>(i)] = section_normal_velocity(w, M, i);
    w.rhs[static_cast<std::size_t>(n + i)] = 0.0f;
  }
  float det = 0.0f;
  int status = 0;
  MATINS(w.mat, FrankWork::kLd, 2 * n, w.rhs, FrankWork::kLd, 1, det, status);
  // On this return `source` and `phi` still hold the last mode solved, so the caller must not
  // integrate them.
  if (status != 1) return status;
  for (int j = 0; j < n; ++j) {
    w.source[static_cast<std::size_t>(j)] =
        cfloat(w.rhs[static_cast<std::size_t>(j)], w.rhs[static_cast<std::size_t>(n + j)]);
  }
  for (int i = 0; i < n; ++i) {
    cfloat phi(0.0f, 0.0f);
    for (int j = 0; j < n; ++j) {
      phi += w.pot[static_cast<std::size_t>(j * FrankWork::kMaxSegments + i)] *
             w.source[static_cast<std::size_t>(j)];
    }
    w.phi[static_cast<std::size_t>(i)] = phi;
  }
  return 1;
}

bool FRANKC(FrankWork& WORK, std::span<const float, 3> FREQ, float T, float G, float RHO,
            std::span<float, 9> ADDM, std::span<float, 9> DAMP, std::span<float, 3> ACPL,
            std::span<float, 3> BCPL, int unit) {
  FrankWork& w = WORK;
  RNKINF(w);
  const float scale_w = std::sqrt(T / G);
  // Coefficients divided by rho T^p (added mass) and rho T^p omega (damping).
  std::array<float, 9> am{}, bm{};
  std::array<float, 3> ac{}, bc{};
  for (int f = 0; f < 3; ++f) {
    // Deep-water wave number times draught: a frequency of 0.8 with T = 10 and G = 9.81 gives 0.64
    // * 10 / 9.81 = 0.652.
    const float nu = FREQ[static_cast<std::size_t>(f)] * FREQ[static_cast<std::size_t>(f)] * T / G;
    for (int m = 2; m <= 4; ++m) {
      if (MKERN(w, m, nu) != 1) {
        section_message(unit, "****  WARNING IN MSPRG2  ****");
        unit_write(unit, Line().X(5).A("ERROR RETURN FROM MATINS (VIA MKERN):").str());
        unit_write(unit, Line()
                             .X(5)
                             .A("MATRIX IS SINGULAR FOR FREQUENCY =")
                             .F(FREQ[static_cast<std::size_t>(f)], 7, 3)
                             .str());
        unit_write(unit, Line().X(5).A("ADDED MASS AND DAMPING OF ACTUAL PONTOON ").str());
        unit_write(unit, Line().X(5).A("ARE ERRONEOUS").str());
        unit_write_empty(unit, 3);
        // One singular system abandons all three frequencies. The output tables are written only
        // at the end, so they keep what the caller had in them.
        return false;
      }
      // Pressure -rho d(phi)/dt over both halves of the contour.
      cfloat own(0.0f, 0.0f), sway(0.0f, 0.0f);
      for (int i = 0; i < w.nseg; ++i) {
        // The factor 2 stands for the mirrored half: potential and normal velocity are both even
        // in heave and both odd in sway and roll, so their product is equal on the two sides.
        const cfloat p = 2.0f * w.phi[static_cast<std::size_t>(i)] * w.len[static_cast<std::size_t>(i)];
        own += p * section_normal_velocity(w, m, i);
        sway += p * section_normal_velocity(w, 2, i);
      }
      const auto k = static_cast<std::size_t>((m - 2) * 3 + f);
      am[k] = -own.real();
      bm[k] = own.imag();
      // The sway force is kept only for the roll motion, which gives the sway-roll coupling.
      if (m == 4) {
        ac[static_cast<std::size_t>(f)] = -sway.real();
        bc[static_cast<std::size_t>(f)] = sway.imag();
      }
    }
  }
  // A spike at the middle frequency above the first irregular frequencies
  // is taken for one: the middle value becomes the mean of its neighbours.
  // Values compared as fractions of the half-circle's rho pi T^2 / 2.
  const float mid = FREQ[1] * scale_w;
  if (mid > 1.0f) {
    for (std::array<float, 9>* table : {&am, &bm}) {
      for (int m = 0; m < 3; ++m) {
        float* v = table->data() + 3 * m;
        const float x0 = FREQ[0] * scale_w - mid, x2 = FREQ[2] * scale_w - mid;
        const float c = 2.0f / static_cast<float>(kSectionPi);
        const float y0 = c * (v[0] - v[1]), y2 = c * (v[2] - v[1]);
        const float n0 = std::hypot(x0, y0), n2 = std::hypot(x2, y2);
        // Sees the middle value as the corner between the lines to its neighbours and replaces it
        // when the angle is below 120 degrees (cosine above -0.5). With x = -0.24 and 0.24, y0 =
        // y2 = -0.3 gives 0.032 > -0.074 and is smoothed; y0 = y2 = -0.1 gives -0.048, not above
        // -0.034, and stays.
        if ((x0 * x2 + y0 * y2) > -0.5f * n0 * n2) v[1] = 0.5f * (v[0] + v[2]);
      }
    }
  }
  const float t2 = RHO * T * T, t3 = t2 * T, t4 = t3 * T;
  for (int f = 0; f < 3; ++f) {
    const auto fi = static_cast<std::size_t>(f);
    const float wf = FREQ[fi];
    // Restores the dimensions: T^2 for sway and heave, T^4 for roll with its two lever arms, T^3
    // for the coupling with one. Damping also regains its factor of frequency.
    const float pw[3] = {t2, t2, t4};
    for (int m = 0; m < 3; ++m) {
      const auto k = static_cast<std::size_t>(m * 3 + f);
      ADDM[k] = am[k] * pw[m];
      DAMP[k] = bm[k] * pw[m] * wf;
    }
    ACPL[fi] = ac[fi] * t3;
    BCPL[fi] = bc[fi] * t3 * wf;
  }
  return true;
}

bool TWODCO(float W, std::span<const float> Y, std::span<const float> Z, int J, float H,
            std::span<float> AM, std::span<float> DA, float G, float RHO, int unit, int& IERR) {
  if (J > FrankWork::kMaxPoints) {
    section_message(unit, "*** TOO MANY OFFSET P. TO DESCRIBE CROSS SECT.***");
    IERR = -1;
    return false;
  }
  FrankWork w;
  // The last point must be the lowest, as its depth below the waterline is the draught that scales
  // everything. With H = 2 and a lowest point at -6, T = 8, that point becomes -1 and the roll
  // axis lies at -0.25.
  const float T = std::abs(Z[static_cast<std::size_t>(J - 1)] - H);
  w.nseg = J - 1;
  w.zroll = -H / T;
  for (int i = 0; i < J; ++i) {
    w.yp[static_cast<std::size_t>(i)] = Y[static_cast<std::size_t>(i)] / T;
    w.zp[static_cast<std::size_t>(i)] = (Z[static_cast<std::size_t>(i)] - H) / T;
  }
  for (int i = 0; i + 1 < J; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float dy = w.yp[k] - w.yp[k + 1], dz = w.zp[k] - w.zp[k + 1];
    w.len[k] = std::hypot(dy, dz);
    w.dy[k] = dy / w.len[k];
    w.dz[k] = dz / w.len[k];
    w.ym[k] = 0.5f * (w.yp[k] + w.yp[k + 1]);
    w.zm[k] = 0.5f * (w.zp[k] + w.zp[k + 1]);
  }
  // W itself is the middle frequency; the outer two give FRANKC the neighbours for its spike test.
  const std::array<float, 3> freq = {0.8f * W, W, 1.2f * W};
  std::array<float, 9> addm{}, damp{};
  std::array<float, 3> acpl{}, bcpl{};
  // A singular system leaves IERR alone, which is how CROSGEN tells it from a refusal.
  if (!FRANKC(w, freq, T, G, RHO, addm, damp, acpl, bcpl, unit)) return false;
  const std::array<float, 1> at = {W};
  std::array<float, 1> value{};
  const auto pick = [&](std::span<const float> table) {
    int check = 1, status = 0;
    LININT(table, value, freq, at, 3, 1, check, unit, status);
    return value[0];
  };
  for (int m = 0; m < 3; ++m) {
    const auto k = static_cast<std::size_t>(3 * m);
    // Entry 0 of AM and DA stays unused; sway, heave and roll go to 1 to 3 and the coupling to 4,
    // the order in which CROSGEN copies them to its tables.
    AM[static_cast<std::size_t>(m + 1)] = pick(std::span<const float>(addm).subspan(k, 3));
    DA[static_cast<std::size_t>(m + 1)] = pick(std::span<const float>(damp).subspan(k, 3));
  }
  AM[4] = pick(acpl);
  DA[4] = pick(bcpl);
  return true;
}

void CROSGEN(float W, std::span<const float> YB, std::span<const float> ZB, int NB,
             std::span<float> ZFC, int NDFS, std::span<float> A22, std::span<float> A33,
             std::span<float> A44, std::span<float> A24, std::span<float> B22, std::span<float> B33,
             std::span<float> B44, std::span<float> B24, float G, float RHO, float DAMP, int unit,
             int& IERR) {
  if (NDFS < 8) {
    section_message(unit, "*** NDFS TOO SMALL CHECK SUBR. CROSGEN ***");
    IERR = -1;
    return;
  }
  const auto refuse_no_cut = [&] {
    Line l;
    l.X(5).A("*** NO WATERLINE CUT OF THE OFFSETS: NOB =").I(NB, 5);
    if (NB >= 1) {
      // The end heights are quoted only when there is at least one offset to read.
      l.A("  ZB(1) =").F(ZB[0], 10, 4).A("  ZB(NOB) =").F(ZB[static_cast<std::size_t>(NB - 1)], 10, 4);
    }
    unit_write_empty(unit, 3);
    unit_write(unit, l.A(" ***").str());
    IERR = -1;
  };
  // Without height the positions coincide and no waterline cuts the contour.
  if (NB < 2 || ZB[0] == ZB[static_cast<std::size_t>(NB - 1)]) {
    refuse_no_cut();
    return;
  }
  const f1view<const float> yb(YB), zb(ZB);
  const f1view<float> zfc(ZFC);
  const float d = zb(1) - zb(NB);
  // Four positions lie fully submerged and the last just touches the water; the NDFS - 5 between
  // them sit at the centres of equal strips. For heights 3 to -5 and NDFS = 13, u = 1 and the
  // positions are -163, -11, -7, -4.6, then -2.5 to 4.5 in steps of 1, then 4.92.
  const float u = d / static_cast<float>(NDFS - 5);
  zfc(1) = -(zb(1) + 20.0f * d);
  zfc(2) = -(zb(1) + 1.0f * d);
  zfc(3) = -(zb(1) + 0.5f * d);
  zfc(4) = -(zb(1) + 0.2f * d);
  zfc(5) = u / 2.0f - zb(1);
  for (int k = 6; k <= NDFS - 1; ++k) zfc(k) = zfc(k - 1) + u;
  zfc(NDFS) = -(zb(NB) + 0.01f * d);

  const std::array<std::span<float>, 8> table = {A22, A33, A44, A24, B22, B33, B44, B24};
  std::vector<float> ys(static_cast<std::size_t>(2 * NB)), zs(ys.size()), yr(ys.size()),
      zr(ys.size());
  std::array<float, 5> am{}, da{};
  for (int k = 1; k <= NDFS; ++k) {
    const auto kk = static_cast<std::size_t>(k - 1);
    const float h = -zfc(k);
    // Zeroed first, because a dry position or an unsolved first one gets no other values.
    for (const std::span<float>& t : table) t[kk] = 0.0f;
    if (h < zb(NB)) continue;  // dry
    int j = 0;
    // The waterline lies above the top point, so the whole contour is wet. The first position is
    // of this kind and passes all NB points, so an NB above the limit of TWODCO is refused there.
    if (h > zb(1)) {
      for (int i = 1; i <= NB; ++i) {
        ys[static_cast<std::size_t>(j)] = yb(i);
        zs[static_cast<std::size_t>(j++)] = zb(i);
      }
    } else {
      // Finds the first point strictly below the waterline. As h does not exceed zb(1) here, the
      // search ends at 2 or later and zb(cut - 1) exists.
      int cut = 1;
      while (cut <= NB && !(zb(cut) < h)) ++cut;
      if (cut > NB) {
        refuse_no_cut();
        return;
      }
      // Points (4, 3) and (2, 1) with h = 1.5 give frac = 0.25 and the waterline point (2.5, 1.5).
      // Below 0.5 the next offset lies close to the cut and is dropped, which avoids a very short
      // first segment.
      const float frac = std::abs((h - zb(cut)) / (zb(cut - 1) - zb(cut)));
      ys[0] = yb(cut) + (yb(cut - 1) - yb(cut)) * frac;
      zs[0] = zb(cut) + (zb(cut - 1) - zb(cut)) * frac;
      j = 1;
      // The last point stays: the contour needs two.
      const int first = frac < 0.5f && cut < NB ? cut + 1 : cut;
      for (int i = first; i <= NB; ++i) {
        ys[static_cast<std::size_t>(j)] = yb(i);
        zs[static_cast<std::size_t>(j++)] = zb(i);
      }
    }
    // Halves the segments until more than half of NB points are present, each pass turning j into
    // 2j - 1: with NB = 20, 3 points become 5, 9 and 17. The result stays below NB, within the
    // buffers. The loop needs j >= 2, since a single point would never multiply.
    while (j <= NB / 2) {
      int n = 0;
      for (int i = 0; i < j; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        yr[static_cast<std::size_t>(n)] = ys[ii];
        zr[static_cast<std::size_t>(n++)] = zs[ii];
        if (i + 1 < j) {
          yr[static_cast<std::size_t>(n)] = 0.5f * (ys[ii] + ys[ii + 1]);
          zr[static_cast<std::size_t>(n++)] = 0.5f * (zs[ii] + zs[ii + 1]);
        }
      }
      std::swap(ys, yr);
      std::swap(zs, zr);
      j = n;
    }
    int status = 0;
    const bool solved = TWODCO(W, ys, zs, j, h, am, da, G, RHO, unit, status);
    // Negative status is a refusal and ends the run with the tables partly filled; an unsolved
    // position with status 0 only skips ahead.
    if (status < 0) {
      section_message(unit, "*** ERROR RETURN FROM TWODCO ***");
      IERR = -1;
      return;
    }
    if (!solved) {
      // The method leaves this position undefined: it keeps its neighbour's.
      if (k > 1) {
        for (const std::span<float>& t : table) t[kk] = t[kk - 1];
      }
      continue;
    }
    for (int c = 0; c < 4; ++c) {
      table[static_cast<std::size_t>(c)][kk] = am[static_cast<std::size_t>(c + 1)];
      table[static_cast<std::size_t>(c + 4)][kk] = da[static_cast<std::size_t>(c + 1)];
    }
  }
  for (int c = 4; c < 8; ++c) {
    // Applied once after all positions are filled, so a column copied from its neighbour is not
    // scaled twice. The printed damping includes this factor.
    for (int k = 0; k < NDFS; ++k) table[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] *= DAMP;
  }

  unit_write_empty(unit, 3);
  unit_write(unit, Line().X(5).A("** A D D E D   M A S S   A N D   D A M P I N G **").str());
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("CROSS SECTION DATA:").str());
  unit_write(unit, "");
  unit_write(unit, Line().X(8).A("I:      YB(I):      ZB(I):").str());
  unit_write(unit, Line().X(6).A(std::string(28, '-')).str());
  for (int i = 1; i <= NB; ++i) {
    unit_write(unit, Line().X(5).I(i, 5).F(yb(i), 12, 4).F(zb(i), 12, 4).str());
  }
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A(" - RESULTS ARE FOR WAVE FREQUENCY =").F(W, 6, 3).str());
  unit_write_empty(unit, 2);
  unit_write(unit,
             Line().X(5).A("2-D COEFFICIENTS AS FUNCTION OF DISTANCE TO FREE").A(" SURFACE:").str());
  unit_write(unit, "");
  unit_write(unit, Line()
                       .X(9)
                       .A("ZFC:        A22:      A33:      A44:      A24:")
                       .A("        B22:      B33:      B44:      B24:")
                       .str());
  unit_write(unit, Line().X(8).A(std::string(88, '-')).str());
  for (int k = 1; k <= NDFS; ++k) {
    const auto kk = static_cast<std::size_t>(k - 1);
    Line l;
    l.X(5).F(zfc(k), 8, 3).X(2);
    for (int c = 0; c < 4; ++c) l.E(table[static_cast<std::size_t>(c)][kk], 10, 3);
    l.X(2);
    for (int c = 4; c < 8; ++c) l.E(table[static_cast<std::size_t>(c)][kk], 10, 3);
    unit_write(unit, l.str());
  }
}

}  // namespace tendra
