// Building blocks shared by the riser-system and cross-section readers of
// the input module: group headings and labelled echo lines, the definition
// of numbered arrays with cleared storage, and word access by position.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/fortran_format.h"
#include "database/work_array.h"

namespace tendra::group_input {

// Two empty lines, the title indented 3 columns, a line of "-" under it of
// `underline` characters (the title's length when 0), one empty line.
void heading(int unit, std::string_view title, int underline = 0);

// The remark blank-padded (or cut) to w characters, as a CHARACTER*w echo
// remark prints; as it is for w <= 0.
std::string remark(std::string_view text, int w);

// "     label" followed by the value field and, after two blanks, the remark
// padded to w characters.
void echo_int(int unit, std::string_view label, std::int64_t value, std::string_view rem, int w);
void echo_fix(int unit, std::string_view label, double value, int fw, int d, std::string_view rem,
              int w);
void echo_exp(int unit, std::string_view label, double value, std::string_view rem, int w);
void echo_text(int unit, std::string_view label, std::string_view text, std::string_view rem,
               int w);

// Defines array n with nel elements of one word each (integer or real as the
// installation parameters say) and places it; its words are cleared, so
// that no word the reader leaves unwritten carries data of earlier use.
// pos: the word position of element 1. False after a failure, which the
// array database reports; a count beyond the range of an element count
// (from input values too large to hold) fails without a definition.
bool define_array(std::span<std::int32_t> iwa, int n, std::int64_t nel, bool real, int& pos,
                  int label);

// Word k (from 1) of the array at position pos, as integer or real.
inline std::int32_t& iword(std::span<std::int32_t> iwa, int pos, int k) {
  return int_view(iwa)(pos + k - 1);
}
inline float& rword(std::span<std::int32_t> iwa, int pos, int k) {
  return real_view(iwa)(pos + k - 1);
}

// A text of exactly n characters: cut or blank-padded.
std::string fixed(std::string_view s, std::size_t n);

// True when the card reader's status shows an undecodable item or the end of
// the input.
bool card_failed();

}  // namespace tendra::group_input
