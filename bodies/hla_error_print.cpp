/*
 * Cuts TEXT to at most LEN characters, strips trailing blanks and indents the rest; a negative LEN
 * counts as 0, leaving the indent alone.
 */
#include "bodies/hla_error_print.h"

#include <algorithm>
#include <string>

#include "base/file_utils.h"
#include "base/units.h"

namespace tendra {

void PRINT_HLA_ERROR(std::string_view TEXT, int LEN, int UNIT) {
  const std::string_view t = TEXT.substr(0, static_cast<std::size_t>(std::clamp<int>(LEN, 0, static_cast<int>(TEXT.size()))));
  unit_write(UNIT, "     " + trim_trailing(t));
}

void WRBLNK(int N, int UNIT) { unit_write_empty(UNIT, N); }

}  // namespace tendra
