// Loads of a small body lowered through the splash zone onto and into the
// seafloor: depth-dependent hydrodynamic coefficients, slamming, and the
// soil's resistance with, in the suction model, the plug held by suction
// until the soil fractures. Single precision.
//
// Small-body data (words from 1): 1 volume; 2-4 added-mass, 5-7 linear and
// 8-10 quadratic damping coefficients; 11 reference level z0 of the depth
// table; 12 seafloor level; 13 penetration limit (<= 0); 14 soil bearing
// area; 15 soil density; 16-19 suction model (plug area, stiffness, time
// of the set-up pressure, flow coefficient); 20-22 suction state (stored
// volume, reference level, active flag); from 23 the depth table (NDEP
// depths, ten columns), soil table 1 (NPEN penetrations, four columns) and
// soil table 2 (NPEN2 penetrations, three columns).
#pragma once

#include <span>

namespace tendra {

// C(1..4) = the four tables T1..T4 (N values each) at depth D over the
// increasing DEPTHS: 1.0 for N = 0, the end values at or outside the
// depths. IERR -1 after a failed interpolation, with the message naming the
// table written on LUNIT.
void CALVMD(int N, std::span<const float> DEPTHS, std::span<const float> T1,
            std::span<const float> T2, std::span<const float> T3, std::span<const float> T4,
            float D, int LUNIT, std::span<float, 4> C, int& IERR);

// Slope SLOPE of the column COL over the increasing DEPTHS(1..N) at D: 0 at
// or below the first depth and beyond the last. IERR -1 when the depths
// stop increasing before an interval holds D, reported "AMGRAD" label 200.
void AMGRAD(std::span<const float> COL, std::span<const float> DEPTHS, float D, int N,
            float& SLOPE, int LUNIT, int& IERR);

// Loads of the small body of data RSML in state STATE (12 words; the
// velocities 7-9 may be zeroed by the soil): F = surge and sway in the
// heading frame and the vertical force, B the buoyancy, from the water
// velocity W and acceleration WA, the current (ICUR >= 1) at time TIME and
// the soil (ISOIL: 0 none, 2 suction, 11 horizontal friction, other
// vertical resistance with horizontal fixing). OTHER: the body's other
// forces (x, y, z). ETA, ISURF: surface elevation and option (1: depths
// below the surface). The translational added-mass diagonal of MASBDY (108
// words) becomes the depth's added mass; words 20-22 of RSML carry the
// suction state. IERR -1 (reported "FOSMLB"): the suction model with an
// integration method >= 1, a failed current or table.
void FOSMLB(int ICUR, float ETA, int NDEP, int ISURF, int ISOIL, int NPEN, int NPEN2,
            std::span<float> STATE, std::span<const float> W, std::span<const float> WA,
            std::span<float> RSML, float G, float RHO, float DT, float TIME, int IMETH,
            std::span<float> MASBDY, std::span<float, 3> F, float& B,
            std::span<const float> OTHER, int LUNIT, int& IERR);

}  // namespace tendra
