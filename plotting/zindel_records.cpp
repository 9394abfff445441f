/*
 * Gives the plotting records their start values: rows placed end to end in the title text, and
 * blanks for names and text. The constructor leaves the unit table at zero, so fill_unit_table
 * must run before a unit number is read from it.
 */
#include "plotting/zindel_records.h"

#include "base/file_utils.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "command_processor/name_expansion.h"

namespace tendra::zindel {

std::array<TitleRow, kTitleRows> title_table() {
  std::array<TitleRow, kTitleRows> t{};
  int word = 1;
  for (int row = 1; row <= kTitleRows; ++row) {
    // The lengths add up to 20 + 40 + 45 + 100 + 105 = 310 and must not exceed kTitleWords; row 6,
    // for example, starts at word 61.
    const int words = row == 1 ? 20 : row <= 5 ? 10 : row <= 8 ? 15 : row <= 28 ? 5 : 15;
    t[static_cast<std::size_t>(row - 1)] = {word, words, 0};
    word += words;
  }
  return t;
}

ZindelRecords::ZindelRecords() {
  file_names = {fixed_width("TERMINAL", kFileNameLength), fixed_width("NOT CONNECTED", kFileNameLength),
                fixed_width("NOT CONNECTED", kFileNameLength), std::string(kFileNameLength, ' '),
                std::string(kFileNameLength, ' ')};
  state[1] = kTitleRows;
  identification.fill(pack4("    "));
  title_text.fill(pack4("    "));
}

void fill_unit_table(ZindelRecords& r) {
  cmdproc::BLKWRD(r.units, kUnitTableSize);
  auto set = [&](int entry, int value) { r.units[static_cast<std::size_t>(entry - 1)] = value; };
  set(1, INSPAR(18));
  set(2, INSPAR(19));
  set(3, INSPAR(1));
  set(4, INSPAR(19));
  set(5, INSPAR(27));
  set(6, INSPAR(28));
  set(11, INSPAR(4));
  set(12, INSPAR(25));
  set(13, INSPAR(30));
}

}  // namespace tendra::zindel
