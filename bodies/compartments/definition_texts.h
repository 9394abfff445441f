// Reading the boundary texts of compartment definitions ("x12", "cl", ...):
// a case-blind comparison of pieces of two texts and the number a text
// holds.
#pragma once

#include <string_view>

namespace tendra::compartment {

// True when the n characters of text1 from position start1 equal those of
// text2 from start2 (positions from 1), letters compared without regard to
// case. Positions outside a text read as blanks; at most 80 characters
// take part; n < 1 gives false.
bool TXTEQU(std::string_view text1, int start1, std::string_view text2, int start2, int n);

// The number held in the first 25 characters of text: its digits and first
// decimal point, negative when it holds a "-" anywhere; letters and further
// signs or points are skipped, a text without digits gives 0.
void TXTVAL(std::string_view text, float& value);

}  // namespace tendra::compartment
