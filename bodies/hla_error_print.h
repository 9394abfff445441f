// The line writers of the coupled-body code and of the HLA error reports: a
// text of a fixed-length buffer as one indented line, and blank lines.
#pragma once

#include <string_view>

namespace tendra {

// TEXT without its trailing blanks after five blanks, as one record; LEN is
// the declared length of the text (at most that many characters are used).
void PRINT_HLA_ERROR(std::string_view TEXT, int LEN, int UNIT);

// N empty records on UNIT; nothing for N < 1.
void WRBLNK(int N, int UNIT);

}  // namespace tendra
