// Where the seafloor lies under a point and which way it faces: the depth
// lookup for the flat, sloped and gridded seafloors, the local seafloor
// axes, changes of frame of 3-vectors and symmetric 3x3 matrices, the angles
// between two frames, and the seafloor data of a two-node element against
// the gridded seafloor. 3x3 matrices are stored by columns; a direction-
// cosine matrix holds the local axes as its rows (v_local = T v_global).
// Nothing here allocates, except the text of a message.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Seafloor options as the lookups take them: the magnitude of IBTANG and the
// grid flag, 1 when the model has the 3-D seafloor grid (IBOT3D nonzero, its
// value then being the spring law of the 3-D contact), else 0.
struct SeafloorLookup {
  int ibtang = 0;
  int grid = 0;
};
SeafloorLookup seafloor_lookup_options(int IBTANG, int IBOT3D);

// Seafloor z-coordinate Z and upward unit normal NORMAL(3) at (X, Y).
// IBTANG 0: z = -WDEPTH; 1 or -1 without grid: z = ZBOT; 2 without grid: the
// plane slope of BOTPAR; IBTANG 1 or 2 with IBOT3D 1: the 3-D grid GRID
// (NGX x NGY hundredths) placed by FRAME and HEADER. IOUT 0 makes a point
// outside the grid an error, any other value extrapolates. IERR 0, -1 point
// outside the grid (report at 7010), -2 illegal options (report at 7020);
// Z is 0 after an error.
void GETDEP(double X, double Y, int IBTANG, int IBOT3D, int IOUT,
            std::span<const std::int32_t> GRID, std::span<const float> FRAME,
            std::span<const std::int32_t> HEADER, int NGX, int NGY,
            std::span<const float> BOTPAR, std::span<const float> RKEY, double& Z,
            std::span<double> NORMAL, int unit, int& IERR);

// Direction cosines T of the seafloor axes from the unit normal N: third axis
// N, second axis along N x (1, 0, 0). N must not be parallel to global X.
void SFAXES(std::span<double> T, std::span<const double> N);

// V := T V in place.
void TRVEC3(std::span<double> V, std::span<const double> T);

// A := T^T A T in place for a symmetric A of which only the upper triangle
// is read; all nine places are written.
void TRMAT3(std::span<double> A, std::span<const double> T);

// Angles ANG = (phi, theta, psi), each in -pi..pi, with B^T A =
// Rx(phi) Ry(theta) Rz(psi); of the two solutions the one with the smaller
// sum of magnitudes (the first on a tie).
void RELROT(std::span<const double> A, std::span<const double> B, std::span<double> ANG);

// Seafloor data of a two-node element against the seafloor of IBOT3D:
// seafloor points SP1, SP2 under the nodes, the contact point CP, the
// seafloor axes AX1, AX2 (t1 along the element in the seafloor plane, t2
// lateral, normal), the penetrations PEN(2) of the pipe underside (RADIUS
// below the node) and, for the error message, the global nodes N1, N2. TEL is
// the element's direction cosines, whose second row is the lateral axis of an
// element along the normal. IERR 0, or the status of GETDEP (report at 100).
void FONDOE(int IBOT3D, std::span<const float> RKEY, std::span<const std::int32_t> GRID,
            int NGX, int NGY, std::span<const float> FRAME, std::span<const std::int32_t> HEADER,
            float RADIUS, int N1, int N2, std::span<const double> C1, std::span<const double> C2,
            std::span<double> SP1, std::span<double> SP2, std::span<double> CP,
            std::span<double> AX1, std::span<double> AX2, std::span<double> PEN,
            std::span<const double> TEL, int unit, int& IERR);

// Clear a 12x12 matrix and a 12-vector.
void ZERK12(std::span<double> K);
void ZERV12(std::span<double> V);

}  // namespace tendra
