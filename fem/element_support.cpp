/*
 * Builds the current frame of a beam from its end rotations and positions, together with small
 * matrix, damping and message helpers. Matrices are stored by columns, while the axes of a frame
 * are its rows. beam_frame_of uses mul33 for the end triads and leaves the chord and the final
 * axes to chord_axes; the damping and message functions stand alone.
 */
#include "fem/element_support.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/element_helpers.h"

namespace tendra {

void mul33(const double* A, const double* B, double* C) {
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // C is filled while A and B are still being read, so it must not overlap either of them.
      C[i + 3 * j] = A[i] * B[3 * j] + A[i + 3] * B[1 + 3 * j] + A[i + 6] * B[2 + 3 * j];
    }
  }
}

double beam_frame_of(std::span<const double> T0, std::span<const double> R1,
                     std::span<const double> R2, std::span<const double> X1,
                     std::span<const double> X2, std::span<const double> D1,
                     std::span<const double> D2, std::span<const double> E1REF,
                     std::span<const double> E2REF, int IECC, std::span<double> T, beam_frame& f) {
  mul33(T0.data(), R1.data(), f.t1);
  mul33(T0.data(), R2.data(), f.t2);
  if (IECC == 1) {
    for (int j = 0; j < 3; ++j) {
      f.e1[j] = E1REF[0] * R1[3 * j] + E1REF[1] * R1[1 + 3 * j] + E1REF[2] * R1[2 + 3 * j];
      f.e2[j] = E2REF[0] * R2[3 * j] + E2REF[1] * R2[1 + 3 * j] + E2REF[2] * R2[2 + 3 * j];
    }
  }
  double p1[3], p2[3], q[3], r[3];
  for (int i = 0; i < 3; ++i) {
    // The eccentricities are added whatever IECC is. Unless it is 1, f must arrive with e1 and e2
    // zero, as in a fresh beam_frame.
    p1[i] = X1[i] + D1[i] + f.e1[i];
    p2[i] = X2[i] + D2[i] + f.e2[i];
    q[i] = 0.5 * (f.t1[1 + 3 * i] + f.t2[1 + 3 * i]);
    r[i] = 0.5 * (f.t1[2 + 3 * i] + f.t2[2 + 3 * i]);
  }
  return chord_axes(p1, p2, q, r, f.t1, T.data());
}

void beam_proportional_damping(std::span<const double> K, std::span<double> C,
                               std::span<const double> factors) {
  const auto scale = [&](std::initializer_list<int> dofs, double c) {
    if (c <= 1.0e-5) return;
    for (int i : dofs) {
      // Entries are set, not added to: a factor of 0.02 and K(1,7) = -500 give C(1,7) = -10.
      for (int j : dofs) C[(i - 1) + 12 * (j - 1)] = c * K[(i - 1) + 12 * (j - 1)];
    }
  };
  scale({1, 7}, factors[0]);
  scale({4, 10}, factors[1]);
  scale({2, 6, 8, 12}, factors[2]);
  scale({3, 5, 9, 11}, factors[2]);
}

void write_length_overflow(int unit, double length) {
  // Dw.d is Ew.d with the exponent letter D.
  std::string field = fmt_e(length, 14, 6);
  if (const auto p = field.rfind('E'); p != std::string::npos) field[p] = 'D';
  unit_write_empty(unit, 1);
  unit_write(unit, Line()
                       .X(5)
                       .A("*** OVERFLOW DETECTED DURING ANALYSIS, ")
                       .A("DEFORMED ELEMENT LENGTH IS TOO LARGE ***")
                       .str());
  unit_write(unit, Line().X(9).A("ELDEF = ").A(field).str());
}

}  // namespace tendra
