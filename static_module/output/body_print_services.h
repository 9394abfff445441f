// Small services of the body code that the static body prints and the dump
// listing write with: a matrix-vector product, blank lines, the named-value
// and array debug prints, and the body code's line writer (PRINT_HLA_ERROR).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "bodies/hla_error_print.h"

namespace tendra {

// Y := A^T X for a 3x3 single-precision matrix A stored by columns.
void MTXVEC(std::span<const float> A, std::span<const float> X, std::span<float> Y);

// N blank lines on UNIT (none for N <= 0).
void WRBLNK(int N, int UNIT);

// Array block of N doubles under NAME (six characters): a blank line, the
// heading "ARRAY NAME(1:N)", a blank line and, for N > 0, the values six to
// a line (blank and E11.4 each). IERR is not changed.
void DBGARR(std::string_view NAME, int N, std::span<const double> A, int UNIT, int& IERR);

// One value line per named integer (7 blanks, name, " : ", I8); IERR is not
// changed. DBGREA the same for single-precision reals (1PE12.5).
struct NamedInt {
  std::string_view name;
  std::int32_t value;
};
struct NamedReal {
  std::string_view name;
  float value;
};
void DBGINT(std::span<const NamedInt, 5> VALUES, int UNIT, int& IERR);
void DBGREA(std::span<const NamedReal, 5> VALUES, int UNIT, int& IERR);

}  // namespace tendra
