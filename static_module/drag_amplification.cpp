/*
 * Reads drag amplification factors from a formatted results file into a numbered array that
 * element generation later applies. LOSGB10 handles the input group: it takes the file name and
 * format from cards, keeps them in the integer store and calls READRG. READRG points the card
 * reader at the file and goes through the block twice, first to count the values and then to store
 * them, because the array needs its size before it can be filled. The reader's former input unit
 * has to be put back before control returns.
 */
#include "static_module/drag_amplification.h"

#include <algorithm>
#include <string>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/static_input_support.h"

namespace tendra {

namespace {

using static_input::put;

constexpr std::string_view kBlockHead = "MATRIX    Drag amplification factor";
// Lines between the block head and the first value. Both passes skip the same number, otherwise
// the count and the values would not line up.
constexpr int kSkippedLines = 5;

bool starts_with(std::string_view line, std::string_view head) {
  return line.substr(0, head.size()) == head;
}

// The current card begins with `head`.
bool card_starts_with(std::string_view head) {
  for (std::size_t k = 0; k < head.size(); ++k) {
    if (card_char(static_cast<int>(k) + 1) != head[k]) return false;
  }
  return true;
}

// Reads lines of the unit up to the block head; false at the end of the
// file, or, with stop_at_end, at an "END" line before it.
bool find_block(int fu, bool stop_at_end) {
  std::string line;
  while (unit_read(fu, line) == 0) {
    if (starts_with(line, kBlockHead)) return true;
    if (stop_at_end && starts_with(line, "END")) return false;
  }
  return false;
}

}  // namespace

void READRG(std::span<std::int32_t> IWA, std::string_view name, std::string_view format, int unit,
            int& IERR) {
  IERR = 0;
  const int fu = INSPAR(61);
  std::int32_t saved = 0;
  // The card reader has one current input unit, so it is saved here and restored on success as
  // well as in fail.
  FRDGET(3, saved);
  FRDSET(3, fu);
  const std::string trimmed = trim_trailing(name);
  bool opened = false;
  // Common exit for errors. An empty text prints no message, and the file is closed only if it was
  // opened.
  const auto fail = [&](int status, int label, const std::string& text) {
    if (!text.empty()) {
      unit_write(unit, "");
      put(unit, Line().A("Error in routine ").A("READRG"));
      unit_write_empty(unit, 2);
      unit_write(unit, text);
    }
    if (opened) {
      int ignored = 0;
      CLSFIL(fu, 1, 0, unit, ignored);
    }
    FRDSET(3, saved);
    IERR = status;
    ERRRTN("READRG", label, unit, IERR);
  };

  if (trimmed.empty() || !unit_inquire_name(trimmed).exists) {
    return fail(-3, 7130, "File " + trimmed + " not foubd");
  }
  int ierr = 0;
  OPNFIL(trimmed, fu, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0, 0, ierr);
  if (ierr != 0) {
    return fail(-1, 7010, Line().A("Error opening file unit").I(fu, 4).A(" ").A(trimmed).str());
  }
  opened = true;
  if (format.substr(0, 3) != "KVX") return fail(-6, 7160, "Only kvx-files are implemented");

  const std::string not_found = "Drag amplification mot found on file " + trimmed;
  if (!find_block(fu, false)) return fail(-5, 7150, not_found);
  for (int k = 0; k < kSkippedLines; ++k) NXTCRD();
  int count = 0;
  // Counting pass: the block ends at the end of the file, at an END line or at the next MATRIX
  // head.
  for (;;) {
    NXTCRD();
    if (FRDEOF() || card_starts_with("END") || card_starts_with("MATRIX")) break;
    ++count;
  }
  if (count == 0) return fail(-5, 7150, not_found);

  unit_rewind(fu);
  int pos = 0;
  DEFAL1(IWA, kDragAmplificationArray, count, INSPAR(6), pos, 1000, ierr);
  if (ierr != 0) return fail(-4, 7135, "");
  clear_words(IWA, pos, count);
  if (!find_block(fu, true)) return fail(-5, 7150, not_found);
  for (int k = 0; k < kSkippedLines; ++k) NXTCRD();
  const auto rw = real_view(IWA);
  for (int k = 1; k <= count; ++k) {
    NXTCRD();
    // Only the first value line carries a 10-character keyword, which has to be consumed before
    // the numbers can be read.
    if (k == 1) {
      std::string keyword(10, ' ');
      DECC1(keyword, 10);
    }
    float where = 0.0F;
    float factor = 0.0F;
    FRDRE2(where, factor);
    if (FRDSTA() != 0) return fail(0, 1000, "");
    // Factors are stored by their order in the file. The first number on the line is read to reach
    // the second and is not used.
    rw(pos + k - 1) = factor;
  }
  put(unit, Line().A("Drag amplification factors read for").I(count, 6).A(" elements"));
  opened = false;
  CLSFIL(fu, 1, 0, unit, ierr);
  FRDSET(3, saved);
}

void LOSGB10(std::span<std::int32_t> IWA, std::span<std::int32_t> INTINP, int& ipint, int unit,
             int& IERR) {
  IERR = 0;
  static_input::heading(unit, "DRAG AMPLIFICATION INPUT", "DATA GROUP B1");
  NXTCRD();
  const std::string name = static_input::read_file_name(60, true);
  // Kept before the second name is read, since that read may replace the reader's status.
  const bool name_failed = FRDSTA() < 0;
  const std::string format = static_input::read_file_name(60, true);
  put(unit, Line().X(3).A("File containing drag amplification coefficients:"));
  put(unit, Line().X(3).A(trim_trailing(name)));
  put(unit, Line().X(3).A("File FORMAT......:"));
  put(unit, Line().X(3).A(trim_trailing(format)));
  if (name_failed || FRDSTA() < 0) {
    IERR = -1;
    ERRRTN("LOSGB10", 7000, unit, IERR);
    NXTCRD();
    return;
  }
  if (!static_input::store_room(ipint, 32, 1, 0, static_cast<int>(INTINP.size()), unit)) {
    IERR = -2;
    ERRRTN("LOSGB10", 7900, unit, IERR);
    NXTCRD();
    return;
  }
  // Layout of the 32 words: a length of 15, 60 characters at four per word, then the same again.
  // With ipint = 101 the lengths are words 101 and 117, the texts 102 to 116 and 118 to 132, and
  // ipint becomes 133.
  const std::size_t p = static_cast<std::size_t>(ipint - 1);
  INTINP[p] = 15;
  PACKA4(name, INTINP.subspan(p + 1, 15), 60);
  INTINP[p + 16] = 15;
  PACKA4(format, INTINP.subspan(p + 17, 15), 60);
  ipint += 32;
  int ierr = 0;
  // Runs after ipint has moved on, so the stored group stays in place even if reading the file
  // fails.
  READRG(IWA, name, format, unit, ierr);
  if (ierr != 0) {
    IERR = -3;
    ERRRTN("LOSGB10", 7000, unit, IERR);
  }
  NXTCRD();
}

}  // namespace tendra
