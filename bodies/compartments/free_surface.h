// The free surface of the liquid in a compartment: triangles between the
// liquid-line crossings of neighbouring stations, their area, centroid and
// second moments in the free-surface plane.
#pragma once

#include <array>
#include <span>

namespace tendra::compartment {

// Triangle vertices T(i, c, k): triangle i (1..5), coordinate c (1 x, 2 y,
// 3 z), vertex k (1..3), column-major as the one-based accessor indexes it.
struct TriangleSet {
  std::array<float, 5 * 3 * 3> T_{};
  float& T(int i, int c, int k) { return T_[index(i, c, k)]; }
  float T(int i, int c, int k) const { return T_[index(i, c, k)]; }
  static std::size_t index(int i, int c, int k) {
    return static_cast<std::size_t>((i - 1) + 5 * ((c - 1) + 3 * (k - 1)));
  }
};

// Area and centroid of each of the N triangles of T (N <= 5) and their
// total ATOT; N <= 0 gives ATOT = 0 and writes nothing else.
void TRIPRP(int N, const TriangleSet& T, std::span<float> CX, std::span<float> CY,
            std::span<float> CZ, std::span<float> AREA, float& ATOT);

// Second moment of the N triangles of T about the trace of the plane
// A x + B y + C z = D in y = 0, measured in the plane (words 5 of RES), and
// their area-weighted mean signed distance from it (word 6); nothing else
// of RES is written. CX, CY, CZ and AREA are as TRIPRP gives them; B is not
// read, a heel enters through the points themselves. IERR -1 for a
// vertical plane (C exactly 0): the two lines of the message go to the
// terminal and RES is untouched.
void FLATETR(double A, double B, double C, double D, std::span<const float> CX,
             std::span<const float> CY, std::span<const float> CZ, const TriangleSet& T, int N,
             std::span<const float> AREA, std::span<float, 8> RES, int& IERR);

// Free surface of the compartment from crossing list A of stations
// 1..NST and the free-surface plane: OUT 1 area, 2..4 centroid x, y, z,
// 5 transverse second moment about the surface's own centroid line, 6 mean
// transverse position, 7 longitudinal second moment about its centroid,
// 8 mean x. Sorts the u values of each station's crossings in place.
// Stations with no crossings or more than four drop their two intervals.
// IERR -1 when FLATETR refuses the plane (OUT then partial).
void FSINER(std::span<float, 8> OUT, int& IERR);

}  // namespace tendra::compartment
