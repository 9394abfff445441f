// Debug prints of the body force code: named integers and double arrays.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// Array block of N doubles under NAME (six characters): a blank line, the
// heading "ARRAY NAME(1:N)", a blank line and, for N > 0, the values six to
// a line (blank and E11.4 each). IERR is not changed.
void DBGARR(std::string_view NAME, int N, std::span<const double> A, int UNIT, int& IERR);

// One value line per named integer (7 blanks, name, " : ", I8); IERR is not
// changed.
struct NamedInt {
  std::string_view name;
  std::int32_t value;
};
void DBGINT(std::span<const NamedInt, 5> VALUES, int UNIT, int& IERR);

}  // namespace tendra
