// The conventions that every reader of the PELTOS input follows, once:
// heading and repeat warning, the card reader's verdict, value lines with
// their 30-character remark, the duplicate-numbering message of the
// property groups and the arrays sized from input counts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/fortran_format.h"
#include "viv_module/input/viv_group_table.h"

namespace tendra::viv_input {

inline constexpr std::string_view kErrorInput = "** ERROR INPUT **";
inline constexpr std::string_view kModifiedInput = "** WARNING : Modified input **";

// One print line.
void put(int lpri, const Line& line);
void put(int lpri, std::string_view text);

// Message lines of the readers: five blanks, then the text.
void say(int lpri, std::string_view text);

// Conventions 1 and 2: IERR = 0, the heading of group `number`, and when
// the entry was given before the repeat warning, counted in warnings.
void begin_group(const VivGroupEntry& entry, int number, int& warnings, int lpri, int& IERR);

// Convention 5: when the card reader's status is negative (an undecodable
// item or the end of the input), IERR = -1, the card and the cards after it
// up to the next identifier are skipped (reported), and true is returned.
bool card_failed(int& IERR);

// Conventions 6 and 7: the group is stored (its given flag set) and the
// card after its last data card, the next identifier card, is read.
void end_group(VivGroupEntry& entry);

// The remark of a value line: 30 characters.
std::string remark(std::string_view text);

// A value line: five blanks, the label, the value field, two blanks and the
// remark.
void value_line(int lpri, std::string_view label, const Line& value, std::string_view rem);

// The modified-input remark, counted in warnings.
std::string_view modified(int& warnings);

// The error-stack report of `routine` at `label` with IERR = status.
void report(std::string_view routine, int label, int lpri, int& IERR, int status);

// The allocation message of a reader: "Run time error no.: " with code and
// the line after it.
void allocation_message(int lpri, int code, std::string_view second);

// The duplicate-numbering message of a property group naming its kind.
void duplicate_message(int lpri, std::string_view kind);

// Marks pairs of equal numbers among ids[0..n-1]: one duplicate message and
// one decrement of IERR per pair.
void check_duplicates(std::span<const std::int32_t> ids, int n, std::string_view kind, int lpri,
                      int& IERR);

// Runs f, which sizes arrays from input counts; false when the storage
// cannot be had (a count too large to hold).
template <class F>
bool allocated(F&& f) {
  try {
    f();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

// The size in characters of the input file that the readers read, set by
// RINPUT (0 when it is not known, as for a pipe).
void set_input_characters(std::int64_t characters);

// True when `count` items, each one of the input's, can stand in the input
// file, which holds no more items than characters (or when its size is not
// known); otherwise the line "<name> = <count> : more items than the <n>
// characters of the input file" is printed and false returned.
bool count_fits_input(std::string_view name, long long count, int lpri);

// As allocated(f), after the counts that size the arrays (each a name and
// its value) are checked against the input file (count_fits_input): a
// count that no input of this size can give allocates nothing.
template <class F>
bool allocated(std::initializer_list<std::pair<std::string_view, long long>> counts, int lpri,
               F&& f) {
  for (const auto& [name, count] : counts) {
    if (!count_fits_input(name, count, lpri)) return false;
  }
  return allocated(f);
}

// A size for an array of `count` elements (0 for a negative count).
inline std::size_t size_of_count(long long count) {
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

}  // namespace tendra::viv_input
