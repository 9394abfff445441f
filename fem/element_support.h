// Pieces the element formulations of this folder share: the section codes
// of a segment record, 3-vector and 3x3 products, and the report of an
// element length out of range.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

namespace tendra {

// Segment record words 4-8 and 13 (from 1), as the section law reads them.
struct section_codes {
  int iea = 0, igt = 0, iej = 0, ipress = 0, imf = 0, kind = 0;
  static section_codes of(std::span<const std::int32_t> ISEG) {
    return {ISEG[3], ISEG[4], ISEG[5], ISEG[6], ISEG[7], ISEG[12]};
  }
};

inline void cross3(const double* a, const double* b, double* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

inline double dot3(const double* a, const double* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// a := a / |a|; returns |a|. Inline: the element loops call it for every
// element frame.
inline double normalise3(double* a) {
  const double n = std::sqrt(dot3(a, a));
  for (int i = 0; i < 3; ++i) a[i] /= n;
  return n;
}

// C := A B, 3x3 by columns.
void mul33(const double* A, const double* B, double* C);

// Row i (from 1) of a 3x3 matrix by columns.
inline void row3(const double* M, int i, double* r) {
  for (int j = 0; j < 3; ++j) r[j] = M[i - 1 + 3 * j];
}

// Current frame of a beam: end triads T1 = T0 R1, T2 = T0 R2, current
// eccentricities (e_ref R, with IECC 1), the chord between the eccentric
// ends and the axes T (rows x along the chord, z = x cross the mean second
// row of the triads, y = z cross x). Returns the chord length (0: T is T1).
struct beam_frame {
  double t1[9], t2[9];
  double e1[3] = {0.0, 0.0, 0.0}, e2[3] = {0.0, 0.0, 0.0};
};
double beam_frame_of(std::span<const double> T0, std::span<const double> R1,
                     std::span<const double> R2, std::span<const double> X1,
                     std::span<const double> X2, std::span<const double> D1,
                     std::span<const double> D2, std::span<const double> E1REF,
                     std::span<const double> E2REF, int IECC, std::span<double> T, beam_frame& f);

// Damping of a beam as factors (axial, torsional, bending) of its local
// stiffness K on the axial, torsion and bending-plane entries; a factor of
// 1e-5 or less leaves its entries of C as they are.
void beam_proportional_damping(std::span<const double> K, std::span<double> C,
                               std::span<const double> factors);

// The lines of an element length out of range: a blank line, the overflow
// text indented by 5, "ELDEF = " and the length (D14.6) indented by 9.
void write_length_overflow(int unit, double length);

}  // namespace tendra
