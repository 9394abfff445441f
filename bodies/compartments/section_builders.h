// Building the section of a new station from the geometry around it: the
// end section beyond the first or last station, shaped by the profile
// curve, and the interior section interpolated between two stations. Both
// resample their source sections into 300 points of equal arc-length
// spacing and reduce the result to the station's point count.
#pragma once

#include <array>
#include <cstddef>

namespace tendra::compartment {

inline constexpr int kResampledPoints = 300;
inline constexpr int kWorkLines = 5;
inline constexpr int kMaxCutPoints = 200;
inline constexpr int kMaxPathPoints = 350;

// The builders' working data, rebuilt by every call. Work line 5 holds the
// new section before REDSEC stores it; lines 1 and 2 the resampled source
// sections; lines 3 and 4 are not used.
struct SectionWork {
  int NCUT = 0;   // 1 when the profile crosses the end station
  int NCUTP = 0;  // collected profile points
  std::array<float, kMaxCutPoints * 3> CUTPT_{};
  std::array<int, kWorkLines> NWP_{};
  std::array<float, kWorkLines * kResampledPoints * 2> WL_{};
  std::array<int, 2> NPATH_{};
  std::array<float, 2 * kMaxPathPoints * 3> PATH_{};
  std::array<float, 2 * kResampledPoints * 3> RPATH_{};

  // CUTPT(c, k): collected point c, value k (1 x, 2 u, 3 v).
  float& CUTPT(int c, int k) { return CUTPT_[idx(c - 1, kMaxCutPoints, k - 1)]; }
  int& NWP(int w) { return NWP_[static_cast<std::size_t>(w - 1)]; }
  // WL(w, p, k): work line w, point p, value k (1 u, 2 v).
  float& WL(int w, int p, int k) {
    return WL_[static_cast<std::size_t>((w - 1) +
                                        kWorkLines * ((p - 1) + kResampledPoints * (k - 1)))];
  }
  int& NPATH(int q) { return NPATH_[static_cast<std::size_t>(q - 1)]; }
  // PATH(q, e, k) and RPATH(q, p, k): path q, point e or p, value k (1 x,
  // 2 u, 3 v).
  float& PATH(int q, int e, int k) {
    return PATH_[static_cast<std::size_t>((q - 1) + 2 * ((e - 1) + kMaxPathPoints * (k - 1)))];
  }
  float& RPATH(int q, int p, int k) {
    return RPATH_[static_cast<std::size_t>((q - 1) + 2 * ((p - 1) + kResampledPoints * (k - 1)))];
  }

 private:
  static std::size_t idx(int row, int rows, int col) {
    return static_cast<std::size_t>(row + rows * col);
  }
};

SectionWork& section_work();

// Zeroes the builders' working data; for tests.
void section_work_reset();

// Resamples the section of station I into work line W: 300 points at equal
// arc lengths from its first point, the 300th being the end of the segment
// that holds the 299th. A point that cannot be read repeats the one before
// it. A section of (nearly) zero length gives its first point twice and
// leaves the rest of the line as it was.
void resample_station(int I, int W);

// Builds the section of the new end station at X from its neighbour and
// the profile curve: MODE 0 station 1 (neighbour 2), MODE 1 station NST
// (neighbour NST - 1). Sets XST and NPT (at least 10) of the new station;
// its points get code 0.
void ENDSEC(float X, int MODE);

// Reduces work line 5 to NPT(I) points, dropping each time the interior
// point that spans the smallest triangle with its neighbours (the first two
// and the last point stay), and stores them as the section of station I
// (point codes untouched). IST -1, nothing changed: fewer than three points
// or NPT(I) not below their number.
void REDSEC(int I, int& IST);

// Builds the section of station K at X from stations K - 1 and K + 1 (slot
// K cleared beforehand); sets XST(K) and NPT(K) (10..90).
void INTSEC(int K, float X);

// Point J of longitudinal curve I; IST -1 (XP, VP untouched) outside the
// curves or their points, otherwise IST is left as it was.
void CURPNT(int I, int J, float& XP, float& VP, int& IST);

// Point at parameter T of the 3-D segment from point 1 to point 2, clamped
// to the segment (T <= 0 gives point 1, T >= 1 point 2, both exactly).
void SEGPT3(float X1, float U1, float V1, float X2, float U2, float V2, double T, float& X,
            float& U, float& V);

}  // namespace tendra::compartment
