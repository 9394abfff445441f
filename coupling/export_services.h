// Small services of the HLA and visualisation export: the names of the
// numbered attributes of the diffracted-wave class and the stress
// components of a pipe cross-section. (The error-text line writer
// PRINT_HLA_ERROR is the body code's, bodies/hla_error_print.h.)
#pragma once

#include <span>
#include <string>

namespace tendra {

// TEXT(1) = "z"; for I below 10, TEXT(2) = I in one character (an asterisk
// when negative); for I in 10..99, TEXT(2:3) = I; for I of 100 or more only
// the "z". The other characters are left as they are (the caller blanks
// TEXT); nothing is written past the end of TEXT.
void DIFFWAVE_ATTR_NAME(int I, std::string& TEXT);

// Stress components of a pipe cross-section from the section forces (N, MA,
// MB, QA, QB, MT), the pressures PI, PE, the area A, section modulus W,
// outer diameter D and wall thickness T, in single precision. F holds the
// nine request flags (1 = wanted) and S receives the results, both in the
// order: axial, torsion shear, bending, total axial, shear from shear
// forces, total shear, equivalent, hoop, radial.
// IMAX 0: at the point of angle THETA (radians) on the inner (IPOS 1) or
// outer (IPOS 2) wall; a requested equivalent stress writes all nine.
// IMAX not 0: the extreme values over the section; only requested results
// are written. Results not written keep their values.
// IERR -1, nothing computed, when D is not above 0 and the request needs the
// section: the equivalent or hoop stress, or at an inner-wall point the
// bending, total axial, torsion or total shear stress.
void PIPER(float N, float MA, float MB, float QA, float QB, float MT, float PI, float PE, float A,
           float W, float D, float T, float THETA, int IPOS, int IMAX, std::span<const int, 9> F,
           std::span<float, 9> S, int& IERR);

}  // namespace tendra
