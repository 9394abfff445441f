// Reader of the water-kinematics condition group E14 WATEKINECOND: the
// condition-type cards and the rigid moonpool columns.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "dynamic_module/input/dynamic_group_readers.h"
#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra {

namespace {

using dynamic_input::put;

// Words of the block before the conditions' integer data.
constexpr int kWkcHeaderWords = 10;
// Bounds the card loop, the type search and the duplicate flags alike, so it must equal the number
// of entries in kWkcTypes.
constexpr int kWkcSlots = 2;
// Condition types: entry 1 blank, entry 2 the rigid moonpool column.
constexpr std::array<std::string_view, 2> kWkcTypes = {"            ", "RIGIMOONCOLU"};
// One-based position in kWkcTypes. It is also the code RWKC02 stores as the first integer word, so
// reordering the table changes the stored data.
constexpr int kWkcMoonpool = 2;
// A line-number item that is absent leaves this value.
constexpr int kWkcAbsent = std::numeric_limits<int>::min();

constexpr std::string_view kWkcZMark = "** ERROR INPUT: ZLUP less than ZLLOW **";
constexpr std::string_view kWkcNoLinesMark = "** ERROR - No lines defined within moonpool **";

// The line comes in by value, so the marker is added to a copy. An empty marker leaves the text as
// it was.
void wkc_line(int unit, Line l, std::string_view marker) {
  if (!marker.empty()) l.X(2).A(marker);
  put(unit, l);
}

void wkc_message(int unit, std::string_view heading, std::string_view text) {
  put(unit, Line().X(3).A(kDynamicErrorMark));
  put(unit, Line().X(3).A(heading));
  put(unit, Line().X(3).A(text));
}

}  // namespace

void RWKC02(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR) {
  IERR = 0;
  NINT = 0;
  NREAL = 0;
  unit_write(unit, "");
  put(unit, Line().X(3).A("Rigid moonpool column:"));
  std::vector<std::int32_t> ints = {ICODE};
  std::vector<float> reals;
  // Must be asked after a card's items are read and before they are echoed or stored. On true the
  // error is already reported, so the caller just returns.
  const auto card_failed = [&] {
    if (!dynamic_input::card_failed()) return false;
    IERR = -1;
    dynamic_input::pass_to_identifier();
    ERRRTN("RWKC02", 7000, unit, IERR);
    return true;
  };
  int columns = 0;
  NXTCRD();
  FRDIN1(columns);
  if (card_failed()) return;
  put(unit, Line().X(3).A("Number of moonpool columns . . . . .  :").I(columns, 8));
  ints.push_back(columns);
  bool ok = true;
  // One refusal keeps ok false for good, yet reading goes on: all columns are echoed with their
  // markers before the check after the loop fails the reader.
  const auto mark = [&ok](bool accepted, std::string_view bad = kDynamicErrorMark) {
    ok = ok && accepted;
    return accepted ? std::string_view{} : bad;
  };
  for (int c = 1; c <= columns; ++c) {
    // The support type has no default: one left out is refused.
    std::string type(7, ' ');
    int number = 0;
    float lower = 0.0F, upper = 0.0F;
    NXTCRD();
    DECC1(type, 7);
    FRDIN1(number);
    FRDRE2(lower, upper);
    if (card_failed()) return;
    UPCASE(type);
    const std::string name = trim_trailing(type);
    // 0 stands for an unknown or missing type and fails the check below, so only 1 or 2 can reach
    // the stored data.
    const int support = name == "VESSEL" ? 1 : name == "FLOATER" ? 2 : 0;
    unit_write(unit, "");
    wkc_line(unit, Line().X(3).A("Support floater type . . . . . . . .  : ").A(type),
             mark(support != 0));
    wkc_line(unit, Line().X(3).A("Number . . . . . . . . . . . . . . .  :").I(number, 8),
             mark(number >= 1));
    wkc_line(unit, Line().X(3).A("Lower local Z-coord. for moonpool (L) :").G(lower, 12, 4), {});
    // Equal coordinates are refused too: the upper one must be strictly greater.
    wkc_line(unit, Line().X(3).A("Upper local Z-coord. for moonpool (L) :").G(upper, 12, 4),
             mark(upper > lower, kWkcZMark));

    std::vector<std::int32_t> lines;
    NXTCRD();
    // The list has no count on the card; it ends at the first absent item. The status test also
    // ends it on a read error, which the check after the loop then reports.
    for (;;) {
      int line = kWkcAbsent;
      FRDIN1(line);
      if (line == kWkcAbsent || FRDSTA() < 0) break;
      lines.push_back(line);
    }
    if (card_failed()) return;
    for (const int line : lines) {
      wkc_line(unit, Line().X(3).A("Line number within moonpool  . . . .  :").I(line, 8),
               mark(line >= 1));
    }
    if (lines.empty()) wkc_line(unit, Line().X(3), mark(false, kWkcNoLinesMark));
    // The line count goes ahead of the lines because their number varies from column to column.
    ints.insert(ints.end(), {support, number, static_cast<std::int32_t>(lines.size())});
    ints.insert(ints.end(), lines.begin(), lines.end());
    reals.insert(reals.end(), {lower, upper});
  }
  if (!ok) {
    IERR = -1;
    ERRRTN("RWKC02", 7010, unit, IERR);
    return;
  }
  // Both sizes are tested before either copy, so the two arrays are never left half filled.
  if (ints.size() > IINP.size() || reals.size() > RINP.size()) {
    // The spans run to the end of arrays 101 and 102.
    dynamic_input::reserved_space_message(kDynamicStoreWords - static_cast<int>(IINP.size()) + 1,
                                          kDynamicStoreWords - static_cast<int>(RINP.size()) + 1,
                                          unit);
    IERR = -1;
    ERRRTN("RWKC02", 7000, unit, IERR);
    return;
  }
  std::copy(ints.begin(), ints.end(), IINP.begin());
  std::copy(reals.begin(), reals.end(), RINP.begin());
  NINT = static_cast<int>(ints.size());
  NREAL = static_cast<int>(reals.size());
}

// IPINT and IPREA are one-based positions of the block's start and move forward only when the
// whole group succeeds.
void REDE14(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int unit,
            int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "WATER KINEMATICS CONDITION", "DATA GROUP E14");
  if (!dynamic_input::store_room(IINP, IPINT, kWkcHeaderWords, RINP, IPREA, 0, unit)) {
    IERR = -1;
    ERRRTN("REDE14", 7000, unit, IERR);
    dynamic_input::pass_to_identifier();
    return;
  }
  const std::span<std::int32_t> block = IINP.subspan(static_cast<std::size_t>(IPINT - 1));
  const std::span<float> values = RINP.subspan(static_cast<std::size_t>(IPREA - 1));
  dynamic_input::EntryBlock entries(block, kWkcSlots, kWkcHeaderWords);
  std::array<bool, kWkcSlots> given{};
  const auto refuse = [&](int status, int label, std::string_view heading, std::string_view text) {
    IERR = status;
    ERRRTN("REDE14", label, unit, IERR);
    wkc_message(unit, heading, text);
    // The rest of the group cannot be read as its conditions.
    dynamic_input::pass_to_identifier();
  };
  for (int k = 1; k <= kWkcSlots; ++k) {
    NXTCRD();
    IdWords words;
    for (std::string& w : words) {
      w.assign(4, ' ');
      DECC1(w, 4);
      UPCASE(w);
    }
    // Tested before the table search because the table's own first entry is blank. It applies to
    // the second card as well, so a blank keyword there also fails the group.
    if (words[0] == "    ") {
      return refuse(-1, 7010, "WATER KINEMATICS CONDITION SPECFICATIONS:",
                    "Empty input file assumed");
    }
    const int type = IFIND3(kWkcTypes, words, kWkcSlots);
    if (type != kWkcMoonpool) {
      // The card belongs to the next group.
      if (k == 1) {
        return refuse(-3, 7030, "WATER KINEMATICS CONDITION SPESIFICATIONS:",
                      "Expected load type not found");
      }
      break;
    }
    const auto slot = static_cast<std::size_t>(type - 1);
    // With one usable type, a second moonpool card ends here, on the second pass.
    if (given[slot]) {
      return refuse(-2, 7020, "WATER KINEMATICS CONDITION SPESIFICATIONS:",
                    "Multiple condition type specified");
    }
    int nint = 0, nreal = 0, status = 0;
    RWKC02(type, block.subspan(static_cast<std::size_t>(entries.next_int() - 1)),
           values.subspan(static_cast<std::size_t>(entries.next_real() - 1)), nint, nreal, unit,
           status);
    if (status != 0) return dynamic_input::entry_reader_failed("REDE14", status, unit, IERR);
    entries.add(nint, nreal);
    given[slot] = true;
  }
  // next_int() and next_real() are one-based within the block, hence the minus 1: with IPINT 101
  // and next_int() 18, 17 words are taken and IPINT becomes 118.
  IPINT += entries.next_int() - 1;
  IPREA += entries.next_real() - 1;
}

}  // namespace tendra
