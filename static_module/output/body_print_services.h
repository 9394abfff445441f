// Small services of the body code that the static body prints and the dump
// listing write with: the named-real debug print here; the named-integer and
// array debug prints (DBGINT, DBGARR), the transposed matrix-vector product
// (MTXVEC), blank lines (WRBLNK) and the line writer (PRINT_HLA_ERROR) come
// with the headers of the body code.
#pragma once

#include <span>
#include <string_view>

#include "base/rotation_tables.h"
#include "bodies/forces/debug_prints.h"
#include "bodies/hla_error_print.h"

namespace tendra {

// One value line per named single-precision real (7 blanks, name, " : ",
// 1PE12.5), the counterpart of DBGINT; IERR is not changed.
struct NamedReal {
  std::string_view name;
  float value;
};
void DBGREA(std::span<const NamedReal, 5> VALUES, int UNIT, int& IERR);

}  // namespace tendra
