// Element damping: Rayleigh damping on top of local proportional damping, the
// matrices in element and system axes, the CRS5 hydrodynamic damping and the
// damping force; the local scaling of a co-rotational beam's matrix.
#pragma once

#include <span>

namespace tendra {

// Control words of PDAMP (IFOCTL words).
struct DampingControl {
  int force = 0;      // word 4: damping force wanted
  int matrix = 0;     // word 40: damping matrix wanted
  int lcons = 0;      // word 14: M is NDOF diagonal values (0) or NDOF x NDOF (1)
  int option = 0;     // word 39: 1 Rayleigh damping
  int local = 0;      // word 15: CE holds local proportional damping on entry
  int rayleigh = 0;   // word 36
  int crs5 = 0;       // word 37: add the CRS5 damping matrix
  int keep_axes = 0;  // word 13: 1 keeps the element matrix unturned
};

// CE (element axes) and CS (system axes) NDOF x NDOF; alpha, beta the Rayleigh
// coefficients; CRS5 the 12x12 hydrodynamic damping (column stride NDOF is
// taken from the first NDOF x NDOF values); FD := CS (V1, V2) with NDOF/2
// values of each end. IERR 0.
void PDAMP(const DampingControl& w, double alpha, double beta, std::span<const double> T,
           std::span<const double> K, std::span<const double> M, std::span<const double> CRS5,
           int NDOF, std::span<const double> V1, std::span<const double> V2, std::span<double> CE,
           std::span<double> CS, std::span<double> FD, int unit, int& IERR);

// Scales a 12x12 element matrix in place: axial entries by AX, torsion by AT,
// bending (each plane) by AB; a factor of 0.00001 or less zeroes its entries.
// The lower partners are copies of the upper ones on return.
void LDSCAL(std::span<double> A, double AX, double AT, double AB);

}  // namespace tendra
