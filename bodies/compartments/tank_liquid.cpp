/*
 * Keeps the liquid mass of a body's tanks up to date and turns it into mass-matrix and weight
 * terms. TDMASS integrates the filling tables, limits the masses, has GETCOG place the centre of a
 * kind 2 tank and adds the liquid through CAMASS. FOTDM reads the masses and centres left in the
 * tank records, so it belongs after TDMASS at the same time and attitude. Between calls ITDM and
 * RTDM hold the time, mass, centre, last table interval and the flag that a tank's model exists.
 */
#include "bodies/compartments/tank_liquid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/compartments/tank_model.h"
#include "bodies/coupled/ascii_time_series.h"
#include "fem/kernels/line_tools.h"

namespace tendra {
namespace {

constexpr int kTankIntegers = 10;
constexpr float kRadToDeg = 180.0F / 3.1415927F;
// The tangent taken in CMPTDM is unbounded at 90 degrees; at this limit the trim height is about
// 17200.
constexpr float kTrimLimit = 89.001F;

// Integer word k of tank t.
int& tank_int(std::span<int> ITDM, int t, int k) {
  return ITDM[static_cast<std::size_t>(kTankIntegers * (t - 1) + k - 1)];
}
int tank_int(std::span<const int> ITDM, int t, int k) {
  return ITDM[static_cast<std::size_t>(kTankIntegers * (t - 1) + k - 1)];
}

// One-based word k of a real record.
float& word(std::span<float> R, int k) {
  return R[static_cast<std::size_t>(k - 1)];
}
float word(std::span<const float> R, int k) {
  return R[static_cast<std::size_t>(k - 1)];
}

// Mass added between t0 and t by the filling table of D points (times T,
// rates Q). k' (word 6) is the interval used at the last update, 0 after a
// clip, whose rate runs on to the first table time after t0; every
// interval crossed after it counts at its own rate. Returns false for a
// time before the first table time.
bool tank_mass_change(std::span<const float> R, int D, float t, int& kprev, float& dm) {
  const float rho = word(R, 9), t0 = word(R, 10);
  const std::span<const float> T = R.subspan(11, static_cast<std::size_t>(D));
  const std::span<const float> Q =
      R.subspan(static_cast<std::size_t>(11 + D), static_cast<std::size_t>(D));
  const auto at = [](std::span<const float> s, int k) {
    return s[static_cast<std::size_t>(k - 1)];
  };
  if (D == 1) {
    dm = rho * at(Q, 1) * (t - t0);
    return true;
  }
  const int k = TABLOC(T, D, t);
  if (k < 1) return false;
  // For times 0, 10, 20, rates 1, 2, 3, kprev 1, t0 = 5 and t = 25, k is 3 and j0 is 2. The flow
  // is 1 * 5 up to time 10, 2 * 10 up to time 20 and 3 * 5 after it, so dm is 40 rho. With kprev 0
  // the first of these terms is zero.
  if (k > kprev) {
    const float q0 = kprev >= 1 ? at(Q, kprev) : 0.0F;
    const int j0 = std::clamp(TABLOC(T, D, t0) + 1, 1, k);
    float v = q0 * (at(T, j0) - t0);
    for (int j = j0; j <= k - 1; ++j) v += at(Q, j) * (at(T, j + 1) - at(T, j));
    v += at(Q, k) * (t - at(T, k));
    dm = rho * v;
  } else {
    dm = rho * at(Q, k) * (t - t0);
  }
  kprev = k;
  return true;
}

void tank_print_centre(int unit, int IBODY, int n, float volume, std::span<const float> c) {
  unit_write(unit, "");
  unit_write(unit, Line()
                       .A("     Body")
                       .I(IBODY, 3)
                       .A("  Total volume of TDM")
                       .I(n, 3)
                       .A(" = ")
                       .F(volume, 10, 3)
                       .str());
  unit_write(unit, "     Calculated COG of liquid in BODY system");
  unit_write(unit,
             Line().A("     Xb, Yb, Zb : ").F(c[0], 12, 5).F(c[1], 12, 5).F(c[2], 12, 5).str());
}

void getcog_trim_message(int LUNIT, int tank, float trim) {
  unit_write(LUNIT, "");
  unit_write(LUNIT, "     *** ERROR ***");
  unit_write(LUNIT, Line()
                        .A("     Abs. value of TRIM of TDM-tank can not exceed")
                        .F(kTrimLimit, 7, 2)
                        .A(" degrees.")
                        .str());
  unit_write(LUNIT, Line()
                        .A("     Current trim of TDM-tank")
                        .I(tank, 3)
                        .A(" is")
                        .F(-trim, 7, 2)
                        .A(" degrees.")
                        .str());
  unit_write(LUNIT, "");
  unit_write(LUNIT, "     Modify orientation of TANK x-axis");
}

// Trim and heel of the tank in degrees from the vertical components of its
// axes (the body's rotation times the columns of A).
void getcog_angles_from_axes(std::span<const float> ROT, std::span<const float> A, float& trim,
                             float& heel) {
  std::array<float, 3> z{};
  for (int k = 0; k < 3; ++k) {
    const std::span<const float> column = A.subspan(static_cast<std::size_t>(3 * k), 3);
    std::array<float, 3> g{};
    MXVEC(ROT, column, g);
    z[static_cast<std::size_t>(k)] = g[2];
  }
  const float phi = ATAN2S(z[1], z[2]);
  // c is the length of (z[1], z[2]), taken through whichever of cosine and sine is not near zero,
  // which keeps theta within 90 degrees either way. A tank x-axis pointing 30 degrees up has z[0]
  // = 0.5, so theta is -30 and trim 30.
  const float c = std::fabs(std::cos(phi)) > 0.1F ? z[2] / std::cos(phi) : z[1] / std::sin(phi);
  const float theta = ATAN2S(-z[0], c);
  trim = -theta * kRadToDeg;
  heel = phi * kRadToDeg;
}

// Moves a heel within 0.05 degrees of a right angle to the edge of that band on its own side: 90
// becomes 89.95 and 90.01 becomes 90.05. The cosine keeps its sign and stays larger in size than
// the floor in level_cosine.
float getcog_heel_off_vertical(float heel) {
  if (heel > 89.95F && heel < 90.05F) return heel <= 90.0F ? 89.95F : 90.05F;
  if (heel > -90.05F && heel < -89.95F) return heel >= -90.0F ? -89.95F : -90.05F;
  return heel;
}

}  // namespace

void TDMASS(int IBODY, int NTDM, int NPMAX, float TIME, std::span<const float> ROT,
            std::span<float> MASBDY, const BodyTanks& TANKS, int ITFLAG,
            std::span<const float> STATE, std::span<int> ITDM, std::span<float> RTDM, int IECHO,
            int IPRINT, int LECHO, int LUNIT, int& IERR) {
  if (ITFLAG <= 0) return;
  // Starting from the dry matrix on each call keeps the tank terms of earlier calls from piling
  // up.
  std::copy_n(MASBDY.begin() + 72, 36, MASBDY.begin());
  int label = 1000;
  for (int n = 1; n <= TANKS.count; ++n) {
    // Table and centre failures of tanks 1 and 2 carry the labels 1100 and 1201, their matrix
    // failures 1101 and 1202.
    label += 100;
    const int t = TANKS.first + n - 1;
    const int D = tank_int(ITDM, t, 2);
    const std::span<float> R = RTDM.subspan(static_cast<std::size_t>(tank_int(ITDM, t, 3) - 1));
    // A repeated call at the same time leaves the mass alone but still renews the centre and the
    // matrix, since the attitude may differ.
    if (word(R, 10) != TIME) {
      int kprev = tank_int(ITDM, t, 6);
      float dm = 0.0F;
      if (!tank_mass_change(R, D, TIME, kprev, dm)) {
        IERR = -1;
        ERRWAR("TDMASS", label, LUNIT, IERR);
        return;
      }
      tank_int(ITDM, t, 6) = kprev;
      float m = word(R, 11) + dm;
      // Words 5 and 6 are the least and greatest mass. A clip also forgets the interval, so the
      // next update does not run its rate on from the time of the clip.
      if (m < word(R, 5)) {
        m = word(R, 5);
        tank_int(ITDM, t, 6) = 0;
      } else if (m > word(R, 6)) {
        m = word(R, 6);
        tank_int(ITDM, t, 6) = 0;
      }
      word(R, 11) = m;
      word(R, 10) = TIME;
    }
    std::array<float, 3> centre = {word(R, 1), word(R, 2), word(R, 3)};
    if (tank_int(ITDM, t, 1) == 2) {
      const std::span<const int> IT =
          ITDM.subspan(static_cast<std::size_t>(kTankIntegers * (t - 1)), kTankIntegers);
      GETCOG(STATE, NTDM, NPMAX, ROT, IT, R, LUNIT, IERR);
      if (IERR < 0) {
        IERR = -1;
        ERRWAR("TDMASS", label, LUNIT, IERR);
        return;
      }
      for (int k = 0; k < 3; ++k) centre[static_cast<std::size_t>(k)] = word(R, 22 + 2 * D + k);
      if (IPRINT == 1) {
        const float volume = word(R, 6) / word(R, 9);
        if (IECHO == 0) tank_print_centre(LECHO, IBODY, n, volume, centre);
        tank_print_centre(LUNIT, IBODY, n, volume, centre);
      }
      // Set only after GETCOG has succeeded; after a failed first evaluation the word still asks
      // for the model to be built.
      tank_int(ITDM, t, 9) = 1;
    }
    label += 1;
    CAMASS(centre[0], centre[1], centre[2], word(R, 11), MASBDY.first(36), LUNIT, IERR);
    if (IERR < 0) {
      IERR = -1;
      ERRWAR("TDMASS", label, LUNIT, IERR);
      return;
    }
  }
}

void FOTDM(std::span<const float> ROT, const BodyTanks& TANKS, int ITFLAG,
           std::span<const int> ITDM, std::span<const float> RTDM, float GRAV,
           std::span<float> FORCE, int LUNIT, int& IERR) {
  (void)LUNIT;
  (void)IERR;
  std::fill_n(FORCE.begin(), 6, 0.0F);
  if (ITFLAG <= 0) return;
  for (int n = 1; n <= TANKS.count; ++n) {
    const int t = TANKS.first + n - 1;
    const int D = tank_int(ITDM, t, 2);
    const std::span<const float> R =
        RTDM.subspan(static_cast<std::size_t>(tank_int(ITDM, t, 3) - 1));
    const int first = tank_int(ITDM, t, 1) == 2 ? 22 + 2 * D : 1;
    const std::array<float, 3> r = {word(R, first), word(R, first + 1), word(R, first + 2)};
    const std::array<float, 3> weight = {0.0F, 0.0F, -word(R, 11) * GRAV};
    std::array<float, 3> f{}, moment{};
    // The transpose takes the global weight into body axes. Without rotation, mass 2, GRAV 10 and
    // centre (1, 0, 0) give the force (0, 0, -20) and the moment (0, 20, 0).
    MTXVEC(ROT, weight, f);
    VCROSS(r, f, moment);
    for (std::size_t k = 0; k < 3; ++k) {
      FORCE[k] += f[k];
      FORCE[k + 3] += moment[k];
    }
  }
}

void GETCOG(std::span<const float> STATE, int NTDM, int NPMAX, std::span<const float> ROT,
            std::span<const int> IT, std::span<float> RT, int LUNIT, int& IERR) {
  const auto iword = [&](int k) { return IT[static_cast<std::size_t>(k - 1)]; };
  const int D = iword(2);
  const std::span<const float> A = RT.subspan(static_cast<std::size_t>(11 + 2 * D), 9);
  const float roll = STATE[3] * kRadToDeg, pitch = STATE[4] * kRadToDeg;
  const int code = static_cast<int>(word(RT, 25 + 2 * D));
  float trim = 0.0F, heel = 0.0F;
  bool axes = false;
  // Codes -1 to -4 take the angles straight from roll and pitch: at a pitch of 0.1 radians, code
  // -1 gives a trim of -5.73 degrees. Other codes go through the axes.
  switch (code) {
    case -1:
      trim = -pitch, heel = roll;
      break;
    case -2:
      trim = roll, heel = pitch;
      break;
    case -3:
      trim = pitch, heel = -roll;
      break;
    case -4:
      trim = -roll, heel = -pitch;
      break;
    default:
      axes = true;
      break;
  }
  // A shortcut trim past the limit gets a second try. Code -2 with a roll of 100 degrees and no
  // pitch gives trim 100; if A holds the matching axes, they describe the same attitude as trim 80
  // with a half-turn heel, which is within the limit.
  if (axes || std::fabs(trim) > kTrimLimit) getcog_angles_from_axes(ROT, A, trim, heel);
  if (std::fabs(trim) > kTrimLimit) {
    getcog_trim_message(LUNIT, iword(10), trim);
    IERR = -1;
    ERRWAR("GETCOG", 100, LUNIT, IERR);
    return;
  }
  heel = getcog_heel_off_vertical(heel);

  // The parts in the library's frame, whose y-axis is the tank's reversed.
  constexpr int kParts = 5;
  const int nport = iword(7);
  std::array<int, kParts> itype{}, iadd{};
  std::array<float, 7 * kParts> pos{};
  // The cap protects the five-part arrays. nport itself goes on uncapped, and CALCCOG5 refuses
  // more than five when the model is to be built.
  for (int i = 1; i <= std::min(nport, kParts); ++i) {
    const std::span<const float> P =
        RT.subspan(static_cast<std::size_t>(25 + 2 * D + iword(8) * (i - 1)));
    const int kind = static_cast<int>(word(P, 1));
    const auto s = static_cast<std::size_t>(i - 1);
    itype[s] = kind;
    iadd[s] = static_cast<int>(word(P, 2));
    float* q = &pos[7 * s];
    const float x = word(P, 3), y = word(P, 4), z = word(P, 5);
    if (kind == 2) {
      // A box is placed by the middle of its base. With y = 3 and B = 2, the tank's y range 2 to 4
      // becomes -2 as upper and -4 as lower bound.
      const float L = word(P, 7), B = word(P, 8), H = word(P, 9);
      const std::array<float, 7> box = {x - L / 2.0F, x + L / 2.0F,    z,   B / 2.0F - y,
                                        z + H,        -(y + B / 2.0F), 0.0F};
      std::copy(box.begin(), box.end(), q);
    } else if (kind == 1) {
      const float c = word(P, 6), L = word(P, 7);
      const float r1 = word(P, 8) / 2.0F, r2 = word(P, 9) / 2.0F;
      // Reversing y makes the far end of a cylinder along y its start: y = 1 and L = 4 start at
      // -5. Its radii change places too, as model_cylinder applies the first to x and the second
      // to z.
      const bool along_y = static_cast<int>(c) == 2;
      const std::array<float, 7> cyl = {
          x, along_y ? -(y + L) : -y, z, c, L, along_y ? r2 : r1, along_y ? r1 : r2};
      std::copy(cyl.begin(), cyl.end(), q);
    } else {
      IERR = -1;
      ERRWAR("GETCOG", 200, LUNIT, IERR);
      return;
    }
  }
  std::array<float, 3> c{};
  float volume = 1.0E12F;
  const int first = iword(9);
  CALCCOG5(iword(10), NTDM, first, kParts, nport, word(RT, 11), word(RT, 9), NPMAX, trim, heel,
           itype, iadd, pos, c, volume, LUNIT, IERR);
  if (IERR < 0) {
    IERR = -1;
    ERRWAR("GETCOG", 300, LUNIT, IERR);
    return;
  }
  // Only the evaluation that builds the model returns a geometric volume; it may lower the
  // capacity but does not raise it.
  if (first == 0 && volume * word(RT, 9) < word(RT, 6)) word(RT, 6) = volume * word(RT, 9);
  c[1] = -c[1];
  std::array<float, 3> ac{};
  MXVEC(A, c, ac);
  for (int k = 0; k < 3; ++k)
    word(RT, 22 + 2 * D + k) = word(RT, 1 + k) + ac[static_cast<std::size_t>(k)];
}

void CAMASS(float X, float Y, float Z, float M, std::span<float> A, int LUNIT, int& IERR) {
  // Blocks by columns: M11 = I, M21 = S, M12 = -S, M22 = J, with S the
  // cross-product matrix of r and J the point inertia about the origin.
  std::array<float, 36> P = {
      1.0F,          0.0F,   0.0F,   0.0F,   1.0F,          0.0F,   0.0F,   0.0F,   1.0F,
      0.0F,          Z,      -Y,     -Z,     0.0F,          X,      Y,      -X,     0.0F,
      0.0F,          -Z,     Y,      Z,      0.0F,          -X,     -Y,     X,      0.0F,
      Y * Y + Z * Z, -X * Y, -X * Z, -X * Y, X * X + Z * Z, -Y * Z, -X * Z, -Y * Z, X * X + Y * Y};
  // P is built for unit mass and scaled here. Mass 2 at (0, 0, 3) gives 18 for the inertia about x
  // and y, 0 about z and coupling terms of size 6. A is touched only after the scaling has
  // succeeded.
  CONMUL(P, 36, M, LUNIT, IERR);
  if (IERR < 0) {
    ERRWAR("CAMASS", 100, LUNIT, IERR);
    return;
  }
  for (std::size_t k = 0; k < 36; ++k) A[k] += P[k];
}

}  // namespace tendra
