/*
 * Gives the group readers their common steps: opening and closing a group, testing for card
 * failures, printing messages and finding duplicate numbers. A reader calls begin_group first,
 * which clears IERR, and end_group last, which marks the data as given and moves to the next card.
 * The input size is the only state held here and is shared by all readers.
 */
#include "viv_module/input/reader_support.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/units.h"

namespace tendra::viv_input {

void put(int lpri, const Line& line) {
  unit_write(lpri, line.str());
}

void put(int lpri, std::string_view text) {
  unit_write(lpri, text);
}

namespace {
// Zero or less means that the size is unknown, which switches the limit off.
std::int64_t input_characters = 0;
}  // namespace

void set_input_characters(std::int64_t characters) {
  input_characters = characters;
}

bool count_fits_input(std::string_view name, long long count, int lpri) {
  // Stops an absurd count before memory is requested: with 5000 characters of input, a count of
  // 6000 is refused.
  if (input_characters <= 0 || count <= input_characters) return true;
  put(lpri, Line()
                .X(5)
                .A(name)
                .A(" =")
                .I(count, 12)
                .A(" : more items than the " + std::to_string(input_characters) +
                   " characters of the input file"));
  return false;
}

void say(int lpri, std::string_view text) {
  put(lpri, Line().X(5).A(text));
}

void begin_group(const VivGroupEntry& entry, int number, int& warnings, int lpri, int& IERR) {
  IERR = 0;
  const std::string_view name = viv_group_name(number);
  unit_write_empty(lpri, 2);
  put(lpri, Line().X(3).A(name));
  put(lpri, Line().X(3).A(std::string(name.size(), '-')));
  unit_write(lpri, "");
  // Only a warning is given; the old data stay until the reader replaces them.
  if (!entry.given) return;
  say(lpri, "** WARNING FROM PELTOS **");
  say(lpri, std::string("The datagroup ") + std::string(name) + " has been");
  say(lpri, "read previosly. Old data will be replaced by the");
  say(lpri, "data on the present card.");
  unit_write(lpri, "");
  ++warnings;
}

// A failure also skips a card, so callers return without calling NXTCRD themselves.
bool card_failed(int& IERR) {
  if (FRDSTA() >= 0) return false;
  IERR = -1;
  SKPCRD(1);
  return true;
}

void end_group(VivGroupEntry& entry) {
  // Set only here, so a group whose first reading failed gives no replacement warning later.
  entry.given = true;
  NXTCRD();
}

std::string remark(std::string_view text) {
  return fixed_width(text, 30);
}

void value_line(int lpri, std::string_view label, const Line& value, std::string_view rem) {
  put(lpri, Line().X(5).A(label).A(value.str()).X(2).A(remark(rem)));
}

std::string_view modified(int& warnings) {
  ++warnings;
  return kModifiedInput;
}

void report(std::string_view routine, int label, int lpri, int& IERR, int status) {
  // Overwrites any errors counted so far.
  IERR = status;
  ERRRTN(routine, label, lpri, IERR);
}

void allocation_message(int lpri, int code, std::string_view second) {
  put(lpri, Line().X(5).A("Run time error no.: ").I(code, 6));
  say(lpri, second);
}

void duplicate_message(int lpri, std::string_view kind) {
  unit_write(lpri, "");
  say(lpri, "Illegal property numbering. Identical numbers are");
  say(lpri, std::string("given for at least one set of ") + std::string(kind));
}

void check_duplicates(std::span<const std::int32_t> ids, int n, std::string_view kind, int lpri,
                      int& IERR) {
  const int m = std::min<int>(n, static_cast<int>(ids.size()));
  for (int i = 0; i < m; ++i) {
    for (int j = i + 1; j < m; ++j) {
      if (ids[static_cast<std::size_t>(i)] != ids[static_cast<std::size_t>(j)]) continue;
      duplicate_message(lpri, kind);
      // Every equal pair counts, so three identical numbers lower IERR by 3.
      --IERR;
    }
  }
}

}  // namespace tendra::viv_input
