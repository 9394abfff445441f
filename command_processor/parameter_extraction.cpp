#include "command_processor/parameter_extraction.h"

#include <algorithm>

#include "base/file_utils.h"
#include "command_processor/command_tables.h"
#include "command_processor/reading_state.h"

namespace tendra::cmdproc {

namespace {

struct ExtractionSlot {
  int position = 0;
  int count = 0;
  int declared_maximum = 0;
};

// Steps 1-5 common to the four routines; the slot of the value on success
// (IERR 0 or 1). `available` is the length of the value array.
ExtractionSlot extraction_check(int kind, int maximum, int command, std::size_t available,
                                std::span<const int> positions, std::span<const int> counts, int k,
                                bool words_of_four, int& IERR) {
  IERR = 0;
  ExtractionSlot slot;
  const auto at = static_cast<std::size_t>(k - 1);
  if (k < 1 || at >= positions.size() || at >= counts.size() || positions[at] <= 0 ||
      counts[at] <= 0) {
    IERR = -1;
    return slot;
  }
  slot.position = positions[at];
  slot.count = counts[at];
  CommandSet& set = command_tables().user;
  int actual_kind = 0;
  int row = 0;
  if (command >= 1 && command <= set.command_count && k <= set.command_row(6, command) &&
      set.command_row(5, command) > 0) {
    row = set.command_row(5, command) + k - 1;
    if (row <= set.parameter_count) actual_kind = set.parameter_type(2, row);
  }
  if (actual_kind != kind) {
    IERR = -2;
    return slot;
  }
  // A value lying beyond the array of its kind cannot be handed out.
  if (static_cast<std::size_t>(slot.position) - 1 + static_cast<std::size_t>(slot.count) >
      available) {
    IERR = -1;
    return slot;
  }
  slot.declared_maximum = set.parameter_row(7, row);
  if (words_of_four) slot.declared_maximum /= 4;
  if (maximum < slot.count) {
    IERR = -3;
    return slot;
  }
  IERR = maximum < slot.declared_maximum ? 1 : 0;
  return slot;
}

template <typename T>
void extraction_copy(std::span<T> out, std::span<const T> values, const ExtractionSlot& slot,
                     int& IERR) {
  if (static_cast<std::size_t>(slot.count) > out.size()) {
    IERR = -3;
    return;
  }
  std::copy_n(values.begin() + (slot.position - 1), slot.count, out.begin());
}

}  // namespace

void EXTPI(std::span<std::int32_t> values, int maximum, int command,
           std::span<const std::int32_t> integer_values, std::span<const int> positions,
           std::span<const int> counts, int k, int& IERR) {
  const ExtractionSlot slot = extraction_check(
      kKindInteger, maximum, command, integer_values.size(), positions, counts, k, false, IERR);
  if (IERR >= 0) extraction_copy(values, integer_values, slot, IERR);
}

void EXTPR(std::span<float> values, int maximum, int command, std::span<const float> real_values,
           std::span<const int> positions, std::span<const int> counts, int k, int& IERR) {
  const ExtractionSlot slot = extraction_check(kKindReal, maximum, command, real_values.size(),
                                               positions, counts, k, false, IERR);
  if (IERR >= 0) extraction_copy(values, real_values, slot, IERR);
}

void EXTPIH(std::span<std::int32_t> values, int maximum, int command,
            std::span<const std::int32_t> hollerith_values, std::span<const int> positions,
            std::span<const int> counts, int k, int& IERR) {
  const ExtractionSlot slot = extraction_check(
      kKindHollerith, maximum, command, hollerith_values.size(), positions, counts, k, true, IERR);
  if (IERR >= 0) extraction_copy(values, hollerith_values, slot, IERR);
}

void EXTPC(std::string& value, int maximum, int command, std::string_view character_values,
           std::span<const int> positions, std::span<const int> counts, int k, int& IERR) {
  const ExtractionSlot slot = extraction_check(
      kKindCharacter, maximum, command, character_values.size(), positions, counts, k, false, IERR);
  if (IERR < 0) return;
  const std::string_view text = character_values.substr(static_cast<std::size_t>(slot.position - 1),
                                                        static_cast<std::size_t>(slot.count));
  const std::size_t length = value.size();
  value.assign(length, ' ');
  value.replace(0, std::min(length, text.size()), text.substr(0, std::min(length, text.size())));
}

void SETHCH(std::string_view prompt, int& IERR) {
  const std::string text = trim_trailing(prompt);
  if (text.size() > static_cast<std::size_t>(kPromptLength)) {
    IERR = -1;
    return;
  }
  IERR = 0;
  reading_state().prompt =
      text + std::string(static_cast<std::size_t>(kPromptLength) - text.size(), ' ');
}

}  // namespace tendra::cmdproc
