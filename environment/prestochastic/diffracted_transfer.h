// Diffracted-wave transfer functions at a kinematics point: the two transfer
// points of the point's group that bracket it vertically, and the transfer
// functions interpolated between them (modulus and phase separately).
// Directory records of twelve integers per transfer point and the data array
// are those of the diffracted-wave input (environment/waves/diffracted_input.h).
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <span>

namespace tendra {

// From the group IREF(1..NREF) of transfer points: the bracketing pair IBRACK
// (upper, lower) about Z (above 0 taken as 0) with the weight W of the lower
// point, and the pair IELEV of points with an elevation block ((0, 0) when
// none; IDIFR becomes 2 when set). A group of one point is legal only with
// ICOSIM = 1. IERR: -1 illegal option, Z outside the group, allocation; -4
// two bracketing points at one z; reported "GET_IDWRT". Unchanged on success.
void GET_IDWRT(std::span<const std::int32_t> IDIR, std::span<const float> DATA, int NTF,
               int ICOSIM, int& IDIFR, float Z, std::span<const std::int32_t> IREF, int NREF,
               int IPOINT, std::span<std::int32_t, 2> IBRACK, std::span<std::int32_t, 2> IELEV,
               float& W, int LUNIT, int& IERR);

// One transfer point's grid and blocks (complex, direction fastest): the
// elevation, x-, y-, z-velocity and x-, y-, z-acceleration.
struct DiffractedPoint {
  int ndir = 0;
  int nfreq = 0;
  std::span<const float> directions;
  std::span<const float> frequencies;
  std::array<std::span<const std::complex<float>>, 7> blocks;
};

// The seven tables at the weight W between the upper and lower points, in the
// order of DiffractedPoint::blocks (the elevation only when IDIFR > 1), and
// the upper point's grid in DIRT and FRQT. IERR: -1 direction counts, -2
// frequency counts, -3 grids that differ; reported "GET_D1WTR", outputs then
// unchanged.
void GET_D1WTR(int IDIFR, float W, const DiffractedPoint& UPPER, const DiffractedPoint& LOWER,
               int NDIRT, int NFRQT, std::span<float> DIRT, std::span<float> FRQT,
               std::array<std::span<std::complex<float>>, 7> TABLES, int IPOINT, int LUNIT,
               int& IERR);

}  // namespace tendra
