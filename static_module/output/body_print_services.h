// Small services of the body code that the static body prints and the dump
// listing write with: the named-value and array debug prints; the transposed
// matrix-vector product (MTXVEC), blank lines (WRBLNK) and the line writer
// (PRINT_HLA_ERROR) come with the headers of the body code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/rotation_tables.h"
#include "bodies/hla_error_print.h"

namespace tendra {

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
