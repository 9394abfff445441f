// Lines that the reports of the linear-algebra routines share.
#pragma once

#include <string_view>

namespace tendra {

// Opens the error report of the library routine `routine` on unit lpu: three
// empty lines, then " *** ERROR RETURN FROM  V E K T A  LIBRARY ROUTINE " and
// the routine's name.
void vekta_error_head(int lpu, std::string_view routine);

}  // namespace tendra
