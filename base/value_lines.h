// Labelled value lines for the echo of input values, and the page control
// of long printouts. Labels are written over a leader of dots in a
// 35-column field, so that the dots continue after the label:
//   "     Water depth. . . . . . . . . . . - WDEPTH =     350.0    m"
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tendra {

// Writes on unit: 5 blanks, the label field, " - ", the code name (first 6
// characters), " = ", the value (3 digits for -99..999, else 10) and the
// " *** ERROR" mark when error_flag != 0, else " - " and the comment (at most
// 22 characters) in a 25-column field when the comment is not blank.
void ASKTXT(std::string_view label, std::string_view code, int value, int error_flag,
            std::string_view comment, int unit);

// Writes on unit: 5 blanks, the label field, " - ", the code name (to its
// last non-blank, at most 6, right-aligned in 6 columns), " = ", the value
// (G10.4), 2 blanks, and the " *** ERROR" mark when error_flag != 0, else the
// unit text (to its last non-blank, at most 12 characters).
void ASKTXU(std::string_view label, std::string_view code, float value, int error_flag,
            std::string_view unit_text, int unit);

// Writes on unit: 7 blanks, name (6 characters), " : ", value (1PE12.5).
// status is not changed.
void PRNVAL(std::string_view name, float value, int unit, int& status);

// Counts n lines about to be printed on the paging unit; when they do not
// fit on the page, starts a new page: a form feed from the second page on,
// the heading with the page number and two empty lines.
void PAGCTL(int n);

// The paging record shared by every caller of PAGCTL (all 0 at start).
struct PagingRecord {
  int page_length = 0;
  int lines_used = 0;
  int page_number = 0;
  int unit = 0;
  std::array<std::int32_t, 16> heading{};  // 64 characters, packed 4 to a word
};

// Sets page length, print unit and heading (64 characters, blank-padded) of
// the paging record and starts it afresh at page 0 with no lines used.
void paging_setup(int page_length, int unit, std::string_view heading);

// The paging record as it stands.
PagingRecord paging_state();

// Test hook: the paging record back to all 0.
void paging_reset();

}  // namespace tendra
