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

// One print line to the unit.
void put(int unit, const Line& line);

// Reports a failure of reader `name` at `label` to the error stack with
// IERR = status.
void report(std::string_view name, int label, int unit, int& IERR, int status);
// Ends a reader after a failure: the report, then the next card read.
void fail(std::string_view name, int label, int unit, int& IERR, int status = -1);

// The card that opens a group with its number of records: the number, echoed
// with `label` (remark "** ERROR INPUT **", 20 wide, when negative), into
// `count`. False when the reader is done: an undecodable card or a negative
// number, reported under `name` at label 100 with IERR = -1, or no records;
// the next card is then read. `count` is left as it was when the card could
// not be decoded.
bool read_record_count(std::string_view name, std::string_view label, int unit, int& IERR,
                       std::int32_t& count);

// Refuses a description beyond the most a run takes: skips to the next
// identifier card, reports under `name` at label 7100 with IERR = -1, then
// three empty lines, `what` and the limit in a field `width` wide.
void refuse_too_many(std::string_view name, std::string_view what, int limit, int width, int unit,
                     int& IERR);

// The two cards of an identification group: the describing text (73
// characters) and the data-set identifier (6; an absent item keeps the
// identifier passed in), both blank-padded. False when a card could not be
// decoded. The identifier card is current on return.
bool read_identification(std::string& text, std::string& id);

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

// The position of placed array n (its word position for an array of
// one-word elements) into pos. False when it cannot be located, a failure
// the array database reports under `label`.
bool locate_array(std::span<std::int32_t> iwa, int n, int& pos, int label);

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
