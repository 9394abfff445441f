/*
 * Writes the common heading of error reports, to which callers append details.
 */
#include "linalg/report_lines.h"

#include <string>

#include "base/units.h"

namespace tendra {

void vekta_error_head(int lpu, std::string_view routine) {
  // No test of lpu here: the skyline reports check it beforehand.
  unit_write_empty(lpu, 3);
  unit_write(lpu, " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE " + std::string(routine));
}

}  // namespace tendra
