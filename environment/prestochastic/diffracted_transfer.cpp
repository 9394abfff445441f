/*
 * Finds the two transfer points of a group that lie just above and just below a depth, and blends
 * the tables of two such points into one set. GET_IDWRT works from the directory and the z values
 * and yields point numbers with the weight W of the lower point. GET_D1WTR takes the grids and
 * blocks of an upper and a lower point together with W, where 0 gives the upper point and values
 * towards 1 the lower. Both write their messages to LUNIT, set IERR and return early on a failed
 * check.
 */
#include "environment/prestochastic/diffracted_transfer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// Field f (1..12) of the directory record of transfer point p.
int field(std::span<const std::int32_t> dir, int p, int f) { return dir[sz(12 * (p - 1) + f - 1)]; }

std::string seven(std::string_view s) { return Line().X(7).A(s).str(); }

void point_line(int unit, int ipoint) {
  unit_write(unit, Line().X(7).A("for kinematic point number:         IPOINT = ").I(ipoint, 6).str());
}

}  // namespace

void GET_IDWRT(std::span<const std::int32_t> IDIR, std::span<const float> DATA, int /*NTF*/,
               int ICOSIM, int& IDIFR, float Z, std::span<const std::int32_t> IREF, int NREF,
               int IPOINT, std::span<std::int32_t, 2> IBRACK, std::span<std::int32_t, 2> IELEV,
               float& W, int LUNIT, int& IERR) {
  // Cleared before the first check, so an error return leaves zeros instead of the results of an
  // earlier call.
  IBRACK[0] = IBRACK[1] = 0;
  IELEV[0] = IELEV[1] = 0;
  W = 0.0f;
  // Field 7 is at least 1 for a point with an elevation block; for point 3 this reads IDIR[30].
  auto has_elevation = [&](int p) { return field(IDIR, p, 7) >= 1; };
  if (NREF == 1) {
    const int p = IREF[0];
    if (ICOSIM != 1) {
      IERR = -1;
      unit_write(LUNIT, "");
      unit_write(LUNIT, seven("*** ERROR ***"));
      unit_write(LUNIT, seven("Illegal option: A group of diffracted wave transfer functions "));
      unit_write(LUNIT, seven("has to be given for the options: Moving or streching the potential."));
      unit_write(LUNIT, Line().X(7).A("Error detected for kinematic point no:").I(IPOINT, 6).str());
      ERRRTN("GET_IDWRT", 1002, LUNIT, IERR);
      return;
    }
    // One point stands on both sides and W stays 0, so Z plays no part here.
    IBRACK[0] = IBRACK[1] = p;
    if (has_elevation(p)) {
      IELEV[0] = IELEV[1] = p;
      IDIFR = 2;
    }
    return;
  }
  const float z0 = std::min(Z, 0.0f);
  std::vector<float> zp, d;
  // Tells the handler which allocation failed: 1000 for zp, 1001 for d.
  int label = 1000;
  try {
    zp.resize(sz(std::max(NREF, 0)));
    label = 1001;
    d.resize(sz(std::max(NREF, 0)));
  } catch (const std::bad_alloc&) {
    IERR = -1;
    ERRRTN("GET_IDWRT", label, LUNIT, IERR);
    unit_write_empty(LUNIT, 2);
    unit_write(LUNIT, Line().X(7).A("ARRAY ALLOCATION ERROR, STAT =").I(1, 8).str());
    return;
  }
  // The limits start at the opposite ends of the float range, so an empty group leaves zmax below
  // z0 and is refused by the range test before iu can be used as an index.
  float zmax = -3.4028235E+38f, zmin = 3.4028235E+38f;
  for (int i = 0; i < NREF; ++i) {
    // Field 1 gives the start of the point's data and z is its second value: a field of 40 reads
    // DATA[41].
    zp[sz(i)] = DATA[sz(field(IDIR, IREF[sz(i)], 1) + 2 - 1)];
    d[sz(i)] = zp[sz(i)] - z0;
    zmax = std::max(zmax, zp[sz(i)]);
    zmin = std::min(zmin, zp[sz(i)]);
  }
  if (z0 > zmax || z0 < zmin) {
    IERR = -1;
    unit_write(LUNIT, "");
    unit_write(LUNIT, seven("*** ERROR ***"));
    unit_write(LUNIT, Line().X(7).A("The Z-coordinate:                   ZP     = ").F(z0, 12, 3).str());
    point_line(LUNIT, IPOINT);
    unit_write(LUNIT, Line().X(7).A("is outsiede the Z-coordinate range: Zmin   = ").F(zmin, 12, 3).str());
    unit_write(LUNIT, Line().X(7).A("                                    Zmax   = ").F(zmax, 12, 3).str());
    unit_write(LUNIT, seven("given by the group of diffracted wave transfer functions"));
    ERRRTN("GET_IDWRT", 1001, LUNIT, IERR);
    return;
  }
  // iu becomes the nearest point at or above z0 (smallest d >= 0) and jl the nearest below
  // (largest negative d); among equal heights the later one wins. The range test ensures that iu
  // is found. For z values -5, -15, -30 and z0 = -8, d is 3, -7, -22, so iu = 0 and jl = 1.
  int iu = -1, jl = -1;
  for (int i = 0; i < NREF; ++i) {
    if (d[sz(i)] >= 0.0f) {
      if (iu < 0 || d[sz(i)] <= d[sz(iu)]) iu = i;
    } else if (jl < 0 || d[sz(i)] >= d[sz(jl)]) {
      jl = i;
    }
  }
  // Nothing lies below when z0 equals the lowest z; the same point then serves on both sides with
  // W = 0.
  if (jl < 0) jl = iu;
  const int pu = IREF[sz(iu)], pl = IREF[sz(jl)];
  if (iu != jl) {
    const float den = zp[sz(iu)] - zp[sz(jl)];
    if (den == 0.0f) {
      IERR = -4;
      unit_write(LUNIT, "");
      unit_write(LUNIT, seven("*** ERROR ***"));
      unit_write(LUNIT, Line()
                            .X(7)
                            .A("Diffracted wave transfer functions: ")
                            .X(7)
                            .A("Z-coordinates are not unique ")
                            .str());
      point_line(LUNIT, IPOINT);
      ERRRTN("GET_IDWRT", 1001, LUNIT, IERR);
      return;
    }
    // Distance from the upper point over the spacing: with z at -5 and -15 and z0 = -8, W = 3 / 10
    // = 0.3.
    W = (zp[sz(iu)] - z0) / den;
  }
  IBRACK[0] = pu;
  IBRACK[1] = pl;
  // The elevation pair can differ from the bracketing pair. A single bracketing point with
  // elevation is used on both sides; if neither has it, the first point in group order that does
  // is taken, whatever its height.
  const bool eu = has_elevation(pu), el = has_elevation(pl);
  if (eu && el) {
    IELEV[0] = pu;
    IELEV[1] = pl;
  } else if (eu) {
    IELEV[0] = IELEV[1] = pu;
  } else if (el) {
    IELEV[0] = IELEV[1] = pl;
  } else {
    for (int i = 0; i < NREF; ++i) {
      if (has_elevation(IREF[sz(i)])) {
        IELEV[0] = IELEV[1] = IREF[sz(i)];
        break;
      }
    }
  }
  // Without an elevation block in the group, IDIFR keeps the caller's value.
  if (IELEV[0] != 0) IDIFR = 2;
}

void GET_D1WTR(int IDIFR, float W, const DiffractedPoint& UPPER, const DiffractedPoint& LOWER,
               int NDIRT, int NFRQT, std::span<float> DIRT, std::span<float> FRQT,
               std::array<std::span<std::complex<float>>, 7> TABLES, int IPOINT, int LUNIT,
               int& IERR) {
  // Shared error exit. The programming flag marks a caller's count that disagrees with the points,
  // as opposed to two points that disagree with each other.
  auto report = [&](bool programming, std::string_view what, int ierr, int label,
                    std::string_view after) {
    IERR = ierr;
    unit_write_empty(LUNIT, 2);
    if (programming) {
      unit_write(LUNIT, seven("***  PROGRAMMING ERROR DETECTED  ***"));
      unit_write(LUNIT, Line().X(7).A(what).A("diffracted wave ").str());
    } else {
      unit_write(LUNIT, seven("***  ERROR DETECTED  ***"));
      unit_write(LUNIT, std::string(7, ' '));
      unit_write(LUNIT, Line().A(what).A("diffracted wave ").str());
    }
    unit_write(LUNIT, Line().X(7).A(" transfer functions: Kinematic point number:").I(IPOINT, 6).str());
    if (!after.empty()) unit_write(LUNIT, seven(after));
    ERRRTN("GET_D1WTR", label, LUNIT, IERR);
  };
  // Counts are settled before values, because the loops below index both points with NDIRT and
  // NFRQT.
  if (UPPER.ndir != LOWER.ndir)
    return report(false, "Mismatch in number of directions given for ", -1, 7010, "");
  if (NDIRT != UPPER.ndir)
    return report(true, "Mismatch in number of directions given for ", -1, 7011, "");
  if (UPPER.nfreq != LOWER.nfreq)
    return report(false, "Mismatch in number of frequencies given for ", -2, 7020, "");
  if (NFRQT != UPPER.nfreq)
    return report(true, "Mismatch in number of frequencies given for ", -2, 7021, "");
  for (int j = 0; j < NFRQT; ++j) {
    // The change of w that a change of 0.01 in the wave period gives.
    const float w = LOWER.frequencies[sz(j)];
    // The tolerance grows with frequency: about 0.0016 at w = 1 and 0.0063 at w = 2. At w = 0 it
    // is 0, so the upper value must be exactly 0.
    const float t = std::fabs(6.2831855f / (6.2831855f / w + 0.01f) - w);
    const float u = UPPER.frequencies[sz(j)];
    if (u < std::max(w - t, 0.0f) || u > w + t)
      return report(false, "Mismatch in frequencies given for ", -3, 7030,
                    "The frequencies are not equal");
  }
  for (int i = 0; i < NDIRT; ++i) {
    // A plain difference without wrap-around: directions 0 and 2*pi count as different.
    if (std::fabs(UPPER.directions[sz(i)] - LOWER.directions[sz(i)]) > 0.0017453294f)
      return report(false, "Mismatch in directions given for ", -3, 7030,
                    "The directions are not equal");
  }
  std::copy(UPPER.directions.begin(), UPPER.directions.begin() + NDIRT, DIRT.begin());
  std::copy(UPPER.frequencies.begin(), UPPER.frequencies.begin() + NFRQT, FRQT.begin());
  const std::size_t n = sz(NDIRT) * sz(NFRQT);
  for (int b = 0; b < 7; ++b) {
    // The elevation table is left untouched when no elevation is wanted.
    if (b == 0 && IDIFR <= 1) continue;
    for (std::size_t k = 0; k < n; ++k) {
      const std::complex<float> u = UPPER.blocks[sz(b)][k], l = LOWER.blocks[sz(b)][k];
      std::complex<float> c = (1.0f - W) * u + W * l;
      const float m = std::abs(c);
      // The complex mean supplies the phase, and its modulus is then stretched to the weighted
      // mean of the two moduli. With W = 0.5, u = 1 and l = i, c is 0.5 + 0.5i with modulus 0.707
      // and becomes 0.707 + 0.707i with modulus 1. Exactly cancelling values stay 0, which also
      // avoids dividing by 0.
      if (m > 0.0f) c *= ((1.0f - W) * std::abs(u) + W * std::abs(l)) / m;
      TABLES[sz(b)][k] = c;
    }
  }
}

}  // namespace tendra
