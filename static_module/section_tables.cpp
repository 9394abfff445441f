/*
 * Builds cross-section data by numerical integration, for a general profile and for a thin ring.
 * SECARG samples the two outlines of the half profile at strip middles, then sums for each axis
 * angle and position the strip parts below the axis; its failures go through secarg_failed, which
 * prints and sets IERR. MOM2STR first finds a linear stress for each moment, then rescales the
 * resulting curve point by point through MOMCUR. The two computations share no state.
 */
#include "static_module/section_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/fortran_format.h"
#include "base/units.h"
#include "environment/waves/wave_utils.h"
#include "fem/kernels/element_helpers.h"

namespace tendra {

namespace {

constexpr int kStrips = 20;

void secarg_failed(int unit, bool no_peak, int& IERR) {
  if (no_peak) unit_write(unit, "*** ERROR IN DEF. OF GENERAL CR.SEC EL. ***");
  unit_write(unit, "*** ERROR RETURN FROM SECARG ***");
  IERR = -1;
}

}  // namespace

// The outlines are sampled again for each angle, though X has its corrected return branch from the
// first pass on. A failure returns at once, so the area and centroid tables of the remaining
// angles stay unwritten.
void SECARG(int N1, int N2, int NA, std::span<float> X, std::span<const float> Y,
            std::span<float> SECT, std::span<float> POS, std::span<float> ANG,
            std::span<float> AREA, std::span<float> XCEN, std::span<float> YCEN,
            std::span<float> W1, std::span<float> W2, int unit, int& IERR) {
  IERR = 0;
  const float half_pi = std::numbers::pi_v<float> / 2.0F;
  const auto x = [&](int i) -> float& { return X[static_cast<std::size_t>(i - 1)]; };
  const auto y = [&](int i) { return Y[static_cast<std::size_t>(i - 1)]; };
  for (int j = 1; j <= NA; ++j)
    ANG[static_cast<std::size_t>(j - 1)] =
        NA > 1 ? static_cast<float>(j - 1) * half_pi / static_cast<float>(NA - 1) : 0.0F;
  for (int k = 1; k <= N2; ++k)
    POS[static_cast<std::size_t>(k - 1)] =
        N2 > 1 ? -1.0F + static_cast<float>(k - 1) * 2.0F / static_cast<float>(N2 - 1) : -1.0F;

  float xmax = 0, rmax = 0, ymin = 0, ymax = 0;
  for (int i = 1; i <= N1; ++i) {
    xmax = std::max(xmax, x(i));
    rmax = std::max(rmax, std::sqrt(x(i) * x(i) + y(i) * y(i)));
    ymin = std::min(ymin, y(i));
    ymax = std::max(ymax, y(i));
  }
  SECT[0] = rmax;
  SECT[1] = ymax - ymin;
  SECT[2] = 2.0F * xmax;
  const float tol = rmax * 1.0e-6F;

  std::array<float, kStrips> upper{}, lower{};
  for (int j = 1; j <= NA; ++j) {
    std::fill(W1.begin(), W1.begin() + N1, 0.0F);
    std::fill(W2.begin(), W2.begin() + N1, 0.0F);
    upper.fill(0.0F);
    lower.fill(0.0F);
    float& theta = ANG[static_cast<std::size_t>(j - 1)];
    // The axis offset below divides by cos(theta), which vanishes at pi/2, so the end angles move
    // inward. theta refers into ANG, so the caller gets the shifted angles.
    if (theta > half_pi - tol) theta -= 2.0F * tol;
    if (theta < tol) theta += 2.0F * tol;

    int peak = 0;
    // The peak is the end of the last step that rises by at least tol; a flat outer edge therefore
    // belongs to the return branch. With x = 0, 1, 2, 2, 0 the peak is point 3, and point 4 is
    // then pulled in to 2 - tol.
    for (int i = 1; i <= N1 - 1; ++i)
      if (x(i + 1) - x(i) >= tol) peak = i + 1;
    if (peak == 0) return secarg_failed(unit, true, IERR);
    const float xpeak = x(peak);
    // The return branch must decrease strictly for its interpolation.
    for (int i = peak + 1; i <= N1; ++i)
      if (x(i - 1) - x(i) < tol) x(i) = x(i - 1) - tol;
    const int nret = N1 - peak + 1;
    for (int i = peak; i <= N1; ++i) {
      // W1 is the distance back from the peak, so it increases from 0 along the return branch. The
      // lower outline at xc is thus looked up at xpeak - xc.
      W1[static_cast<std::size_t>(i - peak)] = xpeak - x(i);
      W2[static_cast<std::size_t>(i - peak)] = y(i);
    }

    const float w = xpeak / static_cast<float>(kStrips);
    for (int s = 1; s <= kStrips; ++s) {
      const float xc = (static_cast<float>(s) - 0.5F) * w;
      int check = 0;
      int ierr = 0;
      float value = 0;
      const float at_up[1] = {xc};
      LININT(Y.first(static_cast<std::size_t>(peak)), std::span<float>(&value, 1),
             X.first(static_cast<std::size_t>(peak)), at_up, peak, 1, check, unit, ierr);
      if (ierr != 0) return secarg_failed(unit, false, IERR);
      upper[static_cast<std::size_t>(s - 1)] = value;
      check = 0;
      const float at_low[1] = {xpeak - xc};
      LININT(W2.first(static_cast<std::size_t>(nret)), std::span<float>(&value, 1),
             W1.first(static_cast<std::size_t>(nret)), at_low, nret, 1, check, unit, ierr);
      if (ierr != 0) return secarg_failed(unit, false, IERR);
      lower[static_cast<std::size_t>(s - 1)] = value;
    }

    const float tn = std::tan(theta);
    for (int k = 1; k <= N2; ++k) {
      // The axis is the line y = c - x tan(theta), at distance rmax |POS| from the origin. POS =
      // -1 puts it above the whole profile (full area), POS = 1 below it (no area).
      const float c = -rmax * POS[static_cast<std::size_t>(k - 1)] / std::cos(theta);
      float a = 0, sx = 0, sy = 0;
      for (int s = 1; s <= kStrips; ++s) {
        const float xc = (static_cast<float>(s) - 0.5F) * w;
        const float up = upper[static_cast<std::size_t>(s - 1)];
        const float lo = lower[static_cast<std::size_t>(s - 1)];
        for (const float side : {1.0F, -1.0F}) {
          // Each strip counts on both sides of the symmetry line, with its top cut at the axis. A
          // strip whose lower outline lies above the axis adds nothing.
          const float top = std::min(c - side * xc * tn, up);
          if (top - lo > 0) {
            const float da = w * (top - lo);
            a += da;
            sy += (top + lo) / 2.0F * da;
            sx += side * xc * da;
          }
        }
      }
      const auto e = static_cast<std::size_t>((k - 1) + (j - 1) * N2);
      AREA[e] = a;
      if (a > 0) {
        XCEN[e] = sx / a;
        YCEN[e] = sy / a;
      } else {
        // An empty area has no centroid to divide out, so a point derived from the peak and the
        // last profile point stands in.
        XCEN[e] = -xpeak * std::sin(theta);
        YCEN[e] = y(N1) * std::cos(theta);
      }
    }
  }
}

void MOM2STR(int N, int NC, double area, double radius, std::span<const double> CURV,
             std::span<const double> MOM, std::span<double> EPS, std::span<double> SIG, int unit,
             int& IERR) {
  const double two_pi = 2.0 * std::numbers::pi;
  // A linear stress with extreme value s gives a thin ring the moment s x area x radius / 2.
  const double factor = area * radius / 2.0;
  const double step = two_pi / NC;
  const double per_point = area / NC;
  for (int i = 0; i < N; ++i) {
    const double target = MOM[static_cast<std::size_t>(i)];
    // A thousandth of the linear stress: area 0.01, radius 1 and moment 5 give factor 0.005,
    // stress 1000 and ds 1, so the search ends near step 1000 of its 10000.
    const double ds = target / factor / 1000.0;
    double s = 0;
    bool reached = false;
    for (int n = 1; n <= 10000 && !reached; ++n) {
      s += ds;
      double m = 0;
      for (int k = 1; k <= NC; ++k) {
        const double sn = std::sin(k * step);
        m += sn * sn * s * per_point * radius;
      }
      reached = m >= target;
    }
    if (!reached) {
      // IERR is decremented and never reset here, so the caller must set it beforehand.
      --IERR;
      unit_write(unit, " * ERROR RETURN FROM MOM2STR *");
      return;
    }
    EPS[static_cast<std::size_t>(i)] = CURV[static_cast<std::size_t>(i)] * radius;
    SIG[static_cast<std::size_t>(i)] = s;
  }
  if (N < 2) return;
  // Points 2 to N are scaled until the ring carries the given moment; the
  // first point takes no part in the table.
  const auto curve_eps = EPS.subspan(1, static_cast<std::size_t>(N - 1));
  // These are views into EPS and SIG, so a rescaled stress is seen by the next MOMCUR call and by
  // the later points.
  const auto curve_sig = SIG.subspan(1, static_cast<std::size_t>(N - 1));
  for (int i = 1; i < N; ++i) {
    const double target = MOM[static_cast<std::size_t>(i)];
    for (int it = 0; it < 1000; ++it) {
      double m = 0;
      for (int k = 0; k < NC; ++k) {
        const double sn = std::sin(k * step);
        std::array<double, 5> state{};
        double stress = 0, slope = 0;
        MOMCUR(N - 1, 1.0, curve_eps, curve_sig, CURV[static_cast<std::size_t>(i)] * radius * sn,
               stress, slope, state);
        m += stress * radius * sn * per_point;
      }
      if (m == 0.0) break;  // a flat curve gives no scale
      SIG[static_cast<std::size_t>(i)] *= target / m;
      if ((m - target) / target < 1.0e-6) break;
    }
  }
}

}  // namespace tendra
