// The stress-strain beam of pipe cross-sections: the wall material law is
// integrated over three points along the element and the wall points of the
// circumference, with the pressure end-cap stress and the pressure-change
// stress. Degrees of freedom, matrices, transformation and result column as
// the beam element's.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Stress-strain beam of stress-free length L0 and nominal length LN. CRS is
// the cross-section data from its word 2 (E, nu, material law; mean radius
// at CRS(8 + 2k), wall thickness CRS(10 + 2k) and the state words CRS(14 +
// 2k) committed elongation, CRS(15 + 2k) and CRS(16 + 2k) reference internal
// and external pressures, numbered from 1), K the index k. WALL holds NC
// wall points (y, z, weight, -, -), MSTATE the 3 NC material states (25
// values each). RES words 17-20 (end pressures) are read. EK is zeroed and
// formed; EF, RES 1-16 and, with ISTIFF and IDAMP 1, EC are written. LITER
// 0 runs the committing second pass. IERR -1 (label 7000) when a service
// fails, -3 (label 7100) for a chord of zero length; reports as "SSBEAM".
void SSBEAM(int IREFTR, int ISTIFF, int IFULL, int IECC, int LITER, int unused6, double L0,
            double LN, std::span<const double> T0, std::span<double> CRS, int K,
            std::span<const double> R1, std::span<const double> R2, std::span<const double> X1,
            std::span<const double> X2, std::span<const double> D1, std::span<const double> D2,
            std::span<const double> E1REF, std::span<const double> E2REF, std::span<double> RES,
            double unused21, std::span<double> T, std::span<double> EK, std::span<double> EF,
            std::span<double> EC, int IDAMP, std::span<const double> CDAMP,
            std::span<const double> WALL, std::span<double> MSTATE, int NC, int unit, int& IERR);

// Stress-strain (CRS0) beams: the cross-section data, writable because
// they carry the element's committed elongation and reference pressures;
// per segment the first value of its wall points (5 values each, segment
// word 25 of them), per element the first value of its material states
// (25 values for each wall point at each of the three integration points).
struct Crs0Data {
  std::span<double> CRSDAT;
  std::span<const std::int32_t> MPWALL;
  std::span<const double> WALL;
  std::span<const std::int32_t> MPSTATE;
  std::span<double> MSTATE;
};

// The data of the stress-strain beam element E of segment SEG: its
// cross-section data from word 2 (MPCRS the first value of each segment),
// its wall points and material states for NC wall points. False when D
// lacks them.
struct Crs0Element {
  std::span<double> crs;
  std::span<const double> wall;
  std::span<double> state;
  int nc = 0;
};
bool crs0_element(const Crs0Data& d, std::span<const std::int32_t> MPCRS, int seg, int e, int nc,
                  Crs0Element& out);

}  // namespace tendra
