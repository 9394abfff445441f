/*
 * Solves for the liquid surface that holds a given mass in a tank compartment, and finds the
 * centre of that liquid. CMPLEV guesses a level, has CMPWPL cut the compartment there, and
 * corrects the level from the returned volume until volume and mass agree. CMPWPL turns level,
 * trim and heel into a plane, stores it in the shared FSPLN and sums the signed volumes of the
 * members. The compartment must already be built, because the first guess uses its full volume and
 * height.
 */
#include "bodies/compartments/tank_level.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/planes.h"
#include "bodies/compartments/tank_volumes.h"

namespace tendra {
namespace {

constexpr float kDegree = 0.017453292F;
constexpr int kLevelEvaluations = 30;

// cos(phi) kept off zero, the sign of a zero taken as positive.
float level_cosine(float phi) {
  // The floor takes over within about 0.049 degrees of a right angle, so dividing by this cosine
  // multiplies by at most about 1170.
  const float c = std::cos(phi * kDegree);
  if (std::fabs(c) < 0.000855F) return c < 0.0F ? -0.000855F : 0.000855F;
  return c;
}

// The density of the level and volume routines: an unset (near-zero)
// density counts as 1, in both routines alike, so that the level handed
// from one to the other is undone by the same factor.
float level_density(float rho) {
  return rho < 0.001F ? 1.0F : rho;
}

}  // namespace

void CMPLEV(int ITANK, float T, float PHI, int N, float RHO, float M, float& H, float* CENTRE,
            float XR, float YR, float ZR) {
  const TankCompartment& m = tank_library().tank(ITANK).compartment;
  const float c = level_cosine(PHI);
  CENTRE[0] = CENTRE[1] = CENTRE[2] = 0.0F;
  float zt = std::max(m.zmax, -10000.0F);
  float zb = std::min(m.zmin, 10000.0F);
  if (N < 1) {
    zt = -10000.0F;
    zb = 10000.0F;
  }
  float s = (zt - zb) / 10.0F;
  // Past 90 degrees s and c are both negative, so s / c stays positive and a step up still adds to
  // H.
  if (std::fabs(PHI) > 90.0F) s = -s;
  const float rho = level_density(RHO);
  const float target = M / rho;
  const float capacity = static_cast<float>(m.permeability) * m.volume;
  // Proportional first guess: zmin 0, zmax 10, capacity 100, target 50 and no heel start H at 5,
  // with s = 1. A zero capacity starts at 0, which avoids the division.
  H = CMPEQ(capacity, 0.0F) ? 0.0F : (zt - zb) * target / (capacity * c);
  float previous = H + 1.0F;
  bool below = false, above = false;
  float h_lo = 0.0F, v_lo = 0.0F, h_hi = 0.0F, v_hi = 0.0F;
  float V = 0.0F, mx = 0.0F, my = 0.0F, mz = 0.0F;
  for (int evaluation = 1;; ++evaluation) {
    V = 0.0F;
    if (N >= 1) {
      float weight = 0.0F, cx = 0.0F, cy = 0.0F, cz = 0.0F;
      int iout = 0;
      CMPWPL(ITANK, T, PHI, N, RHO, rho * H, XR, YR, ZR, weight, cx, cy, cz, iout);
      V = weight / rho;
      mx = V * cx;
      my = V * cy;
      mz = V * cz;
    }
    // Leaving before H moves keeps H, V and the centre on the same surface.
    if (evaluation >= kLevelEvaluations) break;
    if (std::fabs(previous - H) <= 0.0005F && 0.99999F * target <= V && V <= 1.00001F * target)
      break;
    previous = H;
    // Until a level on each side of the target is known, H walks in fixed steps. After that, each
    // branch replaces the bracket end on its own side and interpolates between the two.
    if (!below && V > target) {
      h_hi = H, v_hi = V, above = true;
      H -= s / c;
    } else if (!above && V < target) {
      h_lo = H, v_lo = std::max(V, 0.0F), below = true;
      H += s / c;
    } else if (V > target) {
      h_hi = H, v_hi = V, above = true;
      H = CMPINT(v_lo, target, v_hi, h_lo, h_hi);
    } else if (V < target) {
      h_lo = H, v_lo = std::max(V, 0.0F), below = true;
      H = CMPINT(v_lo, target, v_hi, h_lo, h_hi);
    } else {
      break;
    }
  }
  if (CMPEQ(V, 0.0F)) {
    CENTRE[0] = m.cx;
    CENTRE[1] = m.cy;
    CENTRE[2] = m.zmin;
  } else {
    CENTRE[0] = mx / V;
    CENTRE[1] = my / V;
    CENTRE[2] = mz / V;
  }
  if (CMPEQ(T, 0.0F) && CMPEQ(PHI, 0.0F)) H = std::clamp(H, 0.0F, std::max(m.zmax - m.zmin, 0.0F));
}

void CMPWPL(int ITANK, float T, float PHI, int N, float RHO, float LEVEL, float XR, float YR,
            float ZR, float& WEIGHT, float& CX, float& CY, float& CZ, int& IOUT) {
  TankLibrary& lib = tank_library();
  WEIGHT = CX = CY = CZ = 0.0F;
  IOUT = 0;
  if (N < 1 || N > lib.ncompartments) {
    IOUT = 1;
    return;
  }
  const TankRecord& t = lib.tank(ITANK);
  const TankCompartment& m = t.compartment;
  const float rho = level_density(RHO);
  const float s1 = std::sin(PHI * kDegree);
  const float c = std::cos(PHI * kDegree);
  const float cc = level_cosine(PHI);
  const float d = T / cc;
  const float L0 = lib.L0;
  // Distance of the surface from the reference point along the heeled
  // vertical.
  const float R = (LEVEL / rho) / std::cos(std::atan(d / L0));
  // Three points of the surface: at the reference, 30 across and 20 forward. With T = 30 and L0 =
  // 300, R3 is R - 2, so without heel the surface falls 2 over 20 in x.
  const float x1 = XR, y1 = YR - R * s1, z1 = ZR + R * c;
  const float x2 = x1, y2 = y1 + 30.0F * c, z2 = z1 + 30.0F * s1;
  const float R3 = R - 20.0F * T / L0;
  const float x3 = XR + 20.0F, y3 = YR - R3 * s1, z3 = ZR + R3 * c;
  std::array<double, 4>& plane = compartment::cmp().FSPLN;
  compartment::PLANE3(x1, y1, z1, x2, y2, z2, x3, y3, z3, plane[0], plane[1], plane[2], plane[3]);
  float p = static_cast<float>(m.permeability);
  if (!(0.001F < p && p < 1.0101F)) p = 0.98F;
  const int iori = std::fabs(PHI) < 90.0F ? 3 : 1;
  double vol = 0.0, mx = 0.0, my = 0.0, mz = 0.0;
  std::array<float, 6> box{};
  for (std::size_t e = 0; e < m.members.size(); ++e) {
    const int signed_number = m.members[e];
    if (signed_number == 0) continue;
    const int kind = m.kinds[e];
    const int j = std::abs(signed_number);
    const double sigma = signed_number > 0 ? 1.0 : -1.0;
    const int icyl = kind == kKindCylinder ? -1 : 0;
    float v = 0.0F, cx = 0.0F, cy = 0.0F, cz = 0.0F;
    // A pair takes this block and the next, counting its component on both sides; a mirrored
    // member takes only the next.
    if (kind == kKindPlain || kind == kKindPair || kind == kKindCylinder) {
      CMPVOL(ITANK, j, v, cx, cy, cz, box, 2, icyl, iori);
      vol += sigma * v;
      mx += sigma * v * cx;
      my += sigma * v * cy;
      mz += sigma * v * cz;
    }
    if (kind == kKindMirrored || kind == kKindPair) {
      // The mirror image at negative y is the component under the plane
      // reflected in the centre plane.
      plane[1] = -plane[1];
      CMPVOL(ITANK, j, v, cx, cy, cz, box, 2, icyl, iori);
      plane[1] = -plane[1];
      vol += sigma * v;
      mx += sigma * v * cx;
      // The centre belongs to the unmirrored component, so a centre at y = 3 enters as -3.
      my -= sigma * v * cy;
      mz += sigma * v * cz;
    }
  }
  WEIGHT = rho * p * static_cast<float>(vol);
  if (vol > 0.0) {
    CX = static_cast<float>(mx / vol);
    CY = static_cast<float>(my / vol);
    CZ = static_cast<float>(mz / vol);
  }
}

}  // namespace tendra
