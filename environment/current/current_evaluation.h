// Current velocities from the model of current_model.h: at a point and time
// (CUREVA), at the nodes of a line in double precision (CUVELO), along a
// vertical for the cable solver (CURATL, CURNLV, CURCOL), and the two
// message lines of a status code (CURMSG). Single precision unless stated.
#pragma once

#include <span>
#include <string>

namespace tendra {

// Velocity (U, V, W) at (X, Y, Z) and time T. The caller sets IRET = 0; a
// negative IRET on return is a CURMSG code and leaves U, V, W unchanged.
// Codes: -1 no model or an illegal Ekman mode, -5 a spatially varying model
// without a valid interpolation method, -51 an interpolation failure.
void CUREVA(float X, float Y, float Z, float T, float& U, float& V, float& W, int& IRET);

// MSG1 and MSG2 (80 characters each) = the two lines for ICODE; an unknown
// code gives the lines of the previous call (empty before the first).
void CURMSG(std::string& MSG1, std::string& MSG2, int ICODE);

// VEL(3, N) = SCALE * the current at the nodes XYZ(3, N) at time T. A failing
// node prints the CURMSG lines on LUNIT and gives IERR = -3 (earlier nodes
// keep their values, later ones 0). A1 and A5 are not used.
void CUVELO(int A1, double T, std::span<const double> XYZ, int N, int A5, float SCALE,
            std::span<double> VEL, int LUNIT, int& IERR);

// U, V, W(N) at (X, Y) and the N depths Z(N) that it chooses: the levels
// themselves when N equals their number, else equally spaced from the
// highest to the lowest (0, -1, -2, ... for one level). IERR -1 for N < 1 or
// a failed evaluation.
void CURATL(float T, float X, float Y, int N, std::span<float> U, std::span<float> V,
            std::span<float> W, std::span<float> Z, int& IERR);

// N = min(NMAX, npoints); IERR = -1 (N unset) when NMAX < 1.
void CURNLV(int NMAX, int& N, int& IERR);

// Z(1..N) = the z of the model's points when N equals their number; for one
// point and NROOM > 1, Z = (0, -10). Otherwise IERR = -1.
void CURCOL(int N, std::span<float> Z, int NROOM, int& IERR);

}  // namespace tendra
