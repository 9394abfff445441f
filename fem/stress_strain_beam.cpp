/*
 * Forms the stiffness matrix and internal forces of a pipe beam by calling the wall material law
 * at each wall point of three sections along the element. SSBEAM gets the frame and end rotations
 * from beam_frame_of, turns them into strains with the functions of BE_FUNC, and sums stresses
 * into EF and tangents into EK in element axes before the end transformations. State words in CRS
 * and the material states in MSTATE carry over from call to call, so the caller has to hand back
 * the same storage. crs0_element cuts that storage out of the model-wide arrays.
 */
#include "fem/stress_strain_beam.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/one_based.h"
#include "fem/element_support.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_helpers.h"
#include "fem/kernels/plane_stress_plasticity.h"

namespace tendra {

namespace {

// The integration along the element, as the pipe element has always used it.
constexpr double kXi[3] = {0.1127, 0.5, 0.8873};
// The weights add up to 1, so a sum times the element length is an integral over the whole length.
constexpr double kWeight[3] = {0.27778, 0.44444, 0.27778};
// Single-precision pi and pi/4 of the section areas.
constexpr double kPi = 3.1415927410125732;
constexpr double kQuarterPi = 0.7853981852531433;

// Local dofs (from 1).
enum : int { u1 = 1, v1, w1, tx1, ty1, tz1, u2, v2, w2, tx2, ty2, tz2 };

using Vec12 = std::array<double, 12>;

// K += s (a b^T + b a^T), or s a a^T when a and b are the same.
void add_sym(std::span<double> K, const Vec12& a, const Vec12& b, double s) {
  // Both triangles are filled. The second product is dropped by comparing addresses, not values,
  // so a diagonal term has to pass the same object twice; two equal copies would count double.
  for (int j = 0; j < 12; ++j) {
    for (int i = 0; i < 12; ++i)
      K[i + 12 * j] += s * (a[i] * b[j] + (&a == &b ? 0.0 : b[i] * a[j]));
  }
}

}  // namespace

// Pass 1 forms EK, RES and the forces with the stored elongation. With LITER 0 a second pass
// stores L0 - LN and forms EF again, so EF then comes from pass 2 while EK and RES stay those of
// pass 1.
void SSBEAM(int IREFTR, int ISTIFF, int /*IFULL*/, int IECC, int LITER, int /*unused6*/, double L0,
            double LN, std::span<const double> T0, std::span<double> CRS, int K,
            std::span<const double> R1, std::span<const double> R2, std::span<const double> X1,
            std::span<const double> X2, std::span<const double> D1, std::span<const double> D2,
            std::span<const double> E1REF, std::span<const double> E2REF, std::span<double> RES,
            double /*unused21*/, std::span<double> T, std::span<double> EK, std::span<double> EF,
            std::span<double> EC, int IDAMP, std::span<const double> CDAMP,
            std::span<const double> WALL, std::span<double> MSTATE, int NC, int unit, int& IERR) {
  IERR = 0;
  std::fill_n(EF.begin(), 12, 0.0);
  const f1view<double> crs(CRS), res(RES), F(EF);
  const double nu = crs(2);
  const double rm = crs(8 + 2 * K), tw = crs(10 + 2 * K);
  const double pe = 0.5 * (res(17) + res(18)), pi = 0.5 * (res(19) + res(20));
  double pi_ref = crs(15 + 2 * K), pe_ref = crs(16 + 2 * K);
  // At the reference step the present pressures are their own reference, which makes the
  // pressure-change stress dsp zero.
  if (IREFTR == 1) pi_ref = pi, pe_ref = pe;
  const double am = kPi * rm * rm;
  const double dout = 2.0 * (rm + 0.5 * tw), din = 2.0 * (rm - 0.5 * tw);
  const double aw = kQuarterPi * (dout * dout - din * din);
  // Spreads the end-cap force over the wall ring: pe - pi = -2, am = 10 and aw = 1 give -20.
  const double scap = (pe - pi) * am / aw;

  beam_frame fr;
  const double L = beam_frame_of(T0, R1, R2, X1, X2, D1, D2, E1REF, E2REF, IECC, T, fr);
  // Written as a negation so that a NaN length is refused too.
  if (!(L > 0.0)) {
    IERR = -3;
    ERRRTN("SSBEAM", 7100, unit, IERR);
    return;
  }
  double x[3], y[3], z[3], r1[3][3], r2[3][3];
  row3(T.data(), 1, x), row3(T.data(), 2, y), row3(T.data(), 3, z);
  for (int i = 0; i < 3; ++i) row3(fr.t1, i + 1, r1[i]), row3(fr.t2, i + 1, r2[i]);
  const double thx1 = dot3(r1[1], z), thy1 = dot3(r1[2], x), thz1 = dot3(r1[0], y);
  const double thx2 = dot3(r2[1], z), thy2 = dot3(r2[2], x), thz2 = dot3(r2[0], y);

  std::fill_n(EK.begin(), 144, 0.0);
  const f1view<const double> wall(WALL, 5);
  double kappa[2][2] = {};  // (kappa_y, kappa_z) at points 1 and 3
  std::array<double, kPlaneStressHistory> copy{};
  const int passes = LITER == 0 ? 2 : 1;
  for (int pass = 1; pass <= passes; ++pass) {
    std::fill_n(EF.begin(), 12, 0.0);
    double dsp = 0.0;
    if (LITER == 0) {
      dsp = ((pe - pe_ref) - (pi - pi_ref)) * am / aw;
    } else {
      // The old references were read above, so moving them here does not disturb this call; dsp
      // stays zero on this path.
      crs(15 + 2 * K) = pi;
      crs(16 + 2 * K) = pe;
    }
    if (pass == 2) crs(14 + 2 * K) = L0 - LN;
    const double elong = crs(14 + 2 * K);
    const int mode = pass == 1 && IREFTR == 1 ? 1 : 2;

    for (int g = 0; g < 3; ++g) {
      Vec12 na, n2, n3, bu, bv, bw, bkz, bky, nt, bth;
      int ierr = 0;
      BE_FUNC(unit, 12, 33, kXi[g], L, na, n2, n3, bu, bv, bw, bkz, bky, nt, bth, 0.0, ierr);
      if (ierr < 0) {
        IERR = -1;
        ERRRTN("SSBEAM", 7000, unit, IERR);
        return;
      }
      // What counts is the length change beyond the stored elongation. In pass 2 elong is L0 - LN,
      // so the bracket becomes L - L0, the stretch from the stress-free length.
      const double e0 = bu[u2 - 1] * (L - LN - elong);
      const double kz = bkz[tz1 - 1] * thz1 + bkz[tz2 - 1] * thz2;
      const double vp = bv[tz1 - 1] * thz1 + bv[tz2 - 1] * thz2;
      const double ky = bky[ty1 - 1] * thy1 + bky[ty2 - 1] * thy2;
      const double wp = bw[ty1 - 1] * thy1 + bw[ty2 - 1] * thy2;
      const double tp = bth[tx1 - 1] * thx1 + bth[tx2 - 1] * thx2;
      // g / 2 maps the outer points 0 and 2 to rows 0 and 1.
      if (pass == 1 && g != 1) {
        kappa[g / 2][0] = ky;
        kappa[g / 2][1] = kz;
      }
      for (int i = 1; i <= NC; ++i) {
        const double yi = wall(1, i), zi = wall(2, i), wi = wall(3, i);
        const double ri2 = yi * yi + zi * zi, ri = std::sqrt(ri2);
        double strain[3] = {e0 - yi * kz - zi * ky + tp * (yi * wp - zi * vp) + 0.5 * ri2 * tp * tp,
                            0.0, ri * tp};
        double stress[3] = {0.0, 0.0, 0.0}, tang[6] = {0, 0, 0, 0, 0, 0};
        // Wall points run fastest, then the points along the element: with NC = 8, g = 1 and i = 3
        // take block 10, counted from 0.
        std::span<double> state = MSTATE.subspan(
            static_cast<std::size_t>(kPlaneStressHistory) * (g * NC + i - 1), kPlaneStressHistory);
        // The second pass works on a copy, so MSTATE keeps what pass 1 left in it.
        if (pass == 2) {
          std::copy(state.begin(), state.end(), copy.begin());
          state = copy;
        }
        double dp = 0.0, de0 = 0.0, nueff = nu;
        MA_EP2DSYT(mode, K, CRS, strain, stress, tang, rm, tw, dp, de0, nueff, state, 1.0, 1,
                   pi - pe, 0.0, 0.0, unit, ierr);
        if (ierr < 0) {
          IERR = -1;
          ERRRTN("SSBEAM", 7000, unit, IERR);
          return;
        }
        Vec12 be, bg;
        for (int k = 0; k < 12; ++k) {
          be[k] = bu[k] - yi * bkz[k] - zi * bky[k];
          bg[k] = ri * bth[k];
        }
        const double c = kWeight[g] * L * wi;
        const double sig = stress[0], tau = stress[2];
        for (int k = 0; k < 12; ++k) EF[k] += c * (be[k] * (sig + scap) + bg[k] * tau);
        if (pass == 1) {
          // The hoop stress is the pressure's, so the hoop strain follows the
          // axial and shear strains: the tangent of (sigma, tau) is the wall
          // law's with the hoop direction condensed out (E, not E/(1-nu^2),
          // in the elastic range).
          double d11 = tang[0], d13 = tang[3], d33 = tang[5];
          // Without a positive hoop stiffness there is nothing to divide by, and the tangent is
          // used uncondensed.
          if (tang[2] > 0.0) {
            d11 -= tang[1] * tang[1] / tang[2];
            d13 -= tang[1] * tang[4] / tang[2];
            d33 -= tang[4] * tang[4] / tang[2];
          }
          add_sym(EK, be, be, c * d11);
          add_sym(EK, be, bg, c * d13);
          add_sym(EK, bg, bg, c * d33);
          // Geometric stiffness: the axial stress with its pressure parts acts on the lateral
          // slopes, the wall stress alone on the twist and its coupling with them.
          const double sg = (1.0 - nu) * dsp + sig + scap;
          add_sym(EK, bw, bw, c * sg);
          add_sym(EK, bv, bv, c * sg);
          add_sym(EK, bth, bth, c * ri2 * sig);
          add_sym(EK, bth, bv, -c * zi * sig);
          add_sym(EK, bth, bw, c * yi * sig);
        }
      }
    }
    if (pass == 1) {
      // End curvatures on the line through the outer points.
      const double span = kXi[2] - kXi[0];
      // Curvatures 1 and 3 at the outer points give a slope of 2 / 0.7746 = 2.582 and end values
      // of 0.709 and 3.291.
      for (int c = 0; c < 2; ++c) {
        const double k1 = kappa[0][c], k3 = kappa[1][c];
        const double slope = (k3 - k1) / span;
        res(9 + 2 * c) = k1 - slope * kXi[0];
        res(10 + 2 * c) = k3 + slope * (1.0 - kXi[2]);
      }
      // Taken while EF still holds the forces of pass 1 in element axes; a second pass and ECCTRA
      // change them afterwards.
      res(1) = -F(u1), res(2) = F(tx1), res(3) = F(ty1), res(4) = -F(ty2);
      res(5) = -F(tz1), res(6) = F(tz2);
      res(7) = (L - LN) / LN, res(8) = (thx2 - thx1) / LN;
      res(13) = F(v1), res(14) = -F(v2), res(15) = F(w1), res(16) = -F(w2);
    }
  }

  if (ISTIFF == 1 && IDAMP == 1) beam_proportional_damping(EK, EC, CDAMP);

  const bool ref = IREFTR == 1;
  const std::span<const double> tt = ref ? T0 : std::span<const double>(T.data(), 9);
  const std::span<const double> ea = ref ? E1REF : std::span<const double>(fr.e1, 3);
  const std::span<const double> eb = ref ? E2REF : std::span<const double>(fr.e2, 3);
  ECCTRA(IECC, EF, tt, ea, eb, unit, IERR);
  if (ISTIFF == 1 && IERR >= 0) CONGRU(IECC, EK, tt, ea, eb, unit, IERR);
}

bool crs0_element(const Crs0Data& d, std::span<const std::int32_t> MPCRS, int seg, int e, int nc,
                  Crs0Element& out) {
  // A pointer below 1 means that the segment or element has no stored data. seg and e count from
  // 1, and MPCRS must hold at least seg + 1 entries, as the next segment's start ends this one.
  if (d.CRSDAT.empty() || d.MPWALL.size() < static_cast<std::size_t>(seg) ||
      d.MPSTATE.size() < static_cast<std::size_t>(e) || nc < 1 || d.MPWALL[seg - 1] < 1 ||
      d.MPSTATE[e - 1] < 1) {
    return false;
  }
  // MPCRS counts from 1, so its value used as an index from 0 already points at word 2: starts 11
  // and 31 bound 20 words, of which the last 19 are handed out.
  const std::size_t c0 = static_cast<std::size_t>(MPCRS[seg - 1]);
  const std::size_t c1 = static_cast<std::size_t>(MPCRS[seg]);
  const std::size_t w0 = static_cast<std::size_t>(d.MPWALL[seg - 1] - 1);
  const std::size_t s0 = static_cast<std::size_t>(d.MPSTATE[e - 1] - 1);
  const std::size_t nw = 5 * static_cast<std::size_t>(nc), ns = 75 * static_cast<std::size_t>(nc);
  // The first test comes first because the sizes are unsigned: once it passes, c1 - 1 and c1 - c0
  // - 1 cannot wrap around.
  if (c1 < c0 + 1 || c1 - 1 > d.CRSDAT.size() || w0 + nw > d.WALL.size() ||
      s0 + ns > d.MSTATE.size()) {
    return false;
  }
  // The element reads the cross-section data from its word 2.
  out.crs = d.CRSDAT.subspan(c0, c1 - c0 - 1);
  out.wall = d.WALL.subspan(w0, nw);
  out.state = d.MSTATE.subspan(s0, ns);
  out.nc = nc;
  return true;
}

}  // namespace tendra
