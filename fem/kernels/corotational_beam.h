// Kernels of the co-rotational beam: current element axes and local
// rotations, the local stiffness with geometric terms and end forces, and
// the pattern operations on the local 12x12 matrix. The pattern holds the
// axial (1,7), torsion (4,10), axis-2 bending (3,5,9,11) and axis-3 bending
// (2,6,8,12) couplings: 26 entries in the upper triangle. Matrices by
// columns; nothing allocates.
#pragma once

#include <span>

namespace tendra {

// Axes T (rows e1 along the chord, e2, e3) and local rotations of a beam
// from its initial triad E0, end positions X1, X2 and node rotations R1,
// R2: e3 = e1 x q, q the mean second row of E0 R1 and E0 R2, e2 = e3 x e1.
// Each node's rotations are (e3.a2, e1.a3, e2.a1) for the rows a of its
// rotated triad. A zero chord gives E0 R1 as T (L = 0); q along the chord is
// replaced by the mean third row r (e2 = r x e1, e3 = e1 x e2).
void CRFRAM(std::span<const double> E0, std::span<const double> X1, std::span<const double> X2,
            std::span<const double> R1, std::span<const double> R2, double& L, std::span<double> T,
            std::span<double> ROT2, std::span<double> ROT1);

// Former name of CRFRAM; the arguments are passed on position by position.
inline void CORKIN(std::span<const double> E0, std::span<const double> X1,
                   std::span<const double> X2, std::span<const double> R1,
                   std::span<const double> R2, double& L, std::span<double> T,
                   std::span<double> ROT2, std::span<double> ROT1) {
  CRFRAM(E0, X1, X2, R1, R2, L, T, ROT2, ROT1);
}

// Local beam of initial length L0 and current length L. KFLAG 1: the upper
// triangle pattern of K (other entries untouched), with the geometric axial
// force P = N + PADD, or PGIVEN when IGIVEN is 1 (N = EA (L - L0)/L0).
// FFLAG 1: the 12 end forces F. Rotations: TW twist, B about axis 2, G about
// axis 3, per node.
void CRSTIF(double EI2, double EI3, double EA, double GIT, double L0, double L, double TW1,
            double B1, double G1, double TW2, double B2, double G2, int IGIVEN, double PGIVEN,
            double PADD, int KFLAG, int FFLAG, std::span<double> K, std::span<double> F);

// Former name of CRSTIF, rotations as (twist, axis 2, axis 3) per node.
inline void CORSTF(double EI2, double EI3, double EA, double GIT, double L0, double L,
                   std::span<const double> ROT1, std::span<const double> ROT2, int IGIVEN,
                   double PGIVEN, double PADD, int KFLAG, int FFLAG, std::span<double> K,
                   std::span<double> F) {
  CRSTIF(EI2, EI3, EA, GIT, L0, L, ROT1[0], ROT1[1], ROT1[2], ROT2[0], ROT2[1], ROT2[2], IGIVEN,
         PGIVEN, PADD, KFLAG, FFLAG, K, F);
}

// Mirrors the upper pattern entries of K into the lower triangle and sets
// every entry outside the pattern to zero.
void CRFILL(std::span<double> K);
inline void SYMB12(std::span<double> K) {
  CRFILL(K);
}

// Copies the 26 upper pattern entries of KS into KD; nothing else of KD.
void CRCOPY(std::span<const double> KS, std::span<double> KD);
inline void CPYB12(std::span<const double> KS, std::span<double> KD) {
  CRCOPY(KS, KD);
}

// K := Tb^T K Tb as TTKT12, reading only the 26 upper pattern entries and
// writing the full symmetric result.
void CRTKT(std::span<double> K, std::span<const double> T);
inline void TTKB12(std::span<double> K, std::span<const double> T) {
  CRTKT(K, T);
}

}  // namespace tendra
