/*
 * Gives the dynamic input readers their common steps: printing headings, checking room before a
 * store, reading file names, moving the card reader to the next group and recording entries in a
 * block header. The group numbers given to set_group_context stay in one static record, which is
 * printed when room is refused, so the context has to be set before a group is read. Positions are
 * 1-based as the callers hold them and are turned into span offsets here.
 */
#include "dynamic_module/input/dynamic_input_support.h"

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/data_groups.h"
#include "base/file_utils.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "dynamic_module/input/dynamic_input.h"

namespace tendra::dynamic_input {

namespace {

// The group being read, for the reserved-space message.
struct DynamicGroupContext {
  int sequence = 0;
  int group = 0;
};
DynamicGroupContext& dynamic_group_context() {
  static DynamicGroupContext c;
  return c;
}

}  // namespace

void heading(int unit, std::string_view title, std::string_view group) {
  unit_write_empty(unit, 2);
  unit_write(unit, Line().X(3).A(title).T(60).A(group).str());
  unit_write(unit, Line().X(3).A(std::string(title.size(), '-')).str());
  unit_write(unit, "");
}

void set_group_context(int sequence, int group) {
  dynamic_group_context() = {sequence, group};
}

void reserved_space_message(int ip, int rp, int unit) {
  unit_write(unit, "ATTEMPTING TO EXCEED RESERVED SPACE FOR INPUT ARRAYS");
  // The fields are five wide as the message always had them: a position at
  // the reserved length prints as asterisks.
  unit_write(unit, Line()
                       .A("IPINT = ")
                       .I(ip, 5)
                       .A(" , IPREA = ")
                       .I(rp, 5)
                       .A(" MAX RESERVED =")
                       .I(kDynamicStoreWords, 5)
                       .str());
  unit_write(unit, Line()
                       .A("READ SEQUENCE NO ")
                       .I(dynamic_group_context().sequence, 3)
                       .A(" - CARD GROUP ")
                       .I(dynamic_group_context().group, 2)
                       .str());
}

bool store_room(std::span<const std::int32_t> IINP, std::int64_t ip, std::int64_t nint,
                std::span<const float> RINP, std::int64_t rp, std::int64_t nreal, int unit) {
  // An empty request fits at whatever position, and a negative count is refused. With 100000
  // words, 6 from position 99995 end at 100000 and fit; from 99996 they end at 100001 and do not.
  const auto fits_in = [](std::size_t size, std::int64_t pos, std::int64_t n) {
    return n == 0 || (n > 0 && pos >= 1 && pos + n - 1 <= static_cast<std::int64_t>(size));
  };
  const bool fits = fits_in(IINP.size(), ip, nint) && fits_in(RINP.size(), rp, nreal);
  if (!fits) reserved_space_message(static_cast<int>(ip), static_cast<int>(rp), unit);
  return fits;
}

bool read_file_name(int length, std::string& name, bool item_only) {
  // One column more than the field shows whether the name runs past it.
  std::string field(static_cast<std::size_t>(length) + 1, ' ');
  FRDSPC("ALL", "OFF");
  if (item_only) {
    DECC1(field, length + 1);
  } else {
    DECT1(field, length + 1);
  }
  // Switched back before the returns below, since the setting belongs to the card reader and would
  // otherwise carry over to later reads.
  FRDSPC("ALL", "ON");
  // With length 70 the test looks at column 71. In the open read it counts only when column 70 is
  // filled too, so text after a blank there does not make the name too long.
  const bool too_long =
      item_only ? field[static_cast<std::size_t>(length)] != ' '
                : field[static_cast<std::size_t>(length)] != ' ' &&
                      field[static_cast<std::size_t>(length) - 1] != ' ';
  if (too_long) return false;
  if (LSTNBL(field) == 0) return true;
  name = field.substr(0, static_cast<std::size_t>(length));
  return true;
}

void pack_name(std::span<std::int32_t> text_array, int first, int words, std::string_view name) {
  pack_text(name, text_array.subspan(static_cast<std::size_t>(first - 1),
                                     static_cast<std::size_t>(words)));
}

std::string unpack_name(std::span<const std::int32_t> text_array, int first, int words) {
  return unpack_text(
      text_array.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(words)));
}

void pass_to_identifier() {
  const auto identifier = [] {
    return CRDALF() && IFIND3(DYN_DATA_GROUPS(), card_identifier_words(), kDynamicGroups) > 0;
  };
  // The current card is tested first, because advancing at once would lose an identifier card
  // already reached.
  if (FRDEOF() || identifier()) return;
  for (;;) {
    NXTCRD();
    if (FRDEOF() || identifier()) return;
  }
}

// With 3 slots real_pairs_ is 8: words 3 to 8 hold the integer pairs and 9 to 14 the real pairs,
// so header_words has to be at least 14.
EntryBlock::EntryBlock(std::span<std::int32_t> block, int slots, int header_words)
    : block_(block), slots_(slots), real_pairs_(2 + 2 * slots), next_int_(header_words + 1) {
  word(1) = slots;
  word(2) = 0;
  word(3) = next_int_;
  word(real_pairs_ + 1) = next_real_;
}

void EntryBlock::add(int nint, int nreal) {
  const int k = ++word(2);
  word(2 + 2 * k) = nint;
  word(real_pairs_ + 2 * k) = nreal;
  next_int_ += nint;
  next_real_ += nreal;
  // After the last slot there is no next start to write: with 3 slots and k = 3, word 9 is already
  // the start of the first entry's reals and would be overwritten.
  if (k < slots_) {
    word(3 + 2 * k) = next_int_;
    word(real_pairs_ + 1 + 2 * k) = next_real_;
  }
}

void entry_reader_failed(std::string_view routine, int status, int unit, int& IERR) {
  pass_to_identifier();
  int report = status;
  ERRRTN(routine, 7000, unit, report);
  IERR = status;
}

bool card_failed() {
  return FRDSTA() < 0;
}

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

}  // namespace tendra::dynamic_input
