// The values of the parameters of the user command just read, handed to the
// program one parameter at a time by value kind. Value arrays, positions
// and counts are one-based views as command reading fills them: element i
// is span[i - 1], parameter k has positions[k - 1] and counts[k - 1].
//
// IERR of the extraction routines: 0 copied; 1 copied, but `maximum` is
// below the parameter's declared maximum (for EXTPIH the declared maximum
// div 4); -1 no value (k below 1, position or count not positive); -2 the
// parameter is not of the routine's value kind (also for a command number
// that is not a user command or k beyond its parameters); -3 the value has
// more elements than `maximum`. The output is untouched on a negative IERR.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra::cmdproc {

// Integer values (value kind 1) of parameter k of user command `command`.
void EXTPI(std::span<std::int32_t> values, int maximum, int command,
           std::span<const std::int32_t> integer_values, std::span<const int> positions,
           std::span<const int> counts, int k, int& IERR);

// Real values (value kind 2).
void EXTPR(std::span<float> values, int maximum, int command, std::span<const float> real_values,
           std::span<const int> positions, std::span<const int> counts, int k, int& IERR);

// Hollerith words (value kind 5).
void EXTPIH(std::span<std::int32_t> values, int maximum, int command,
            std::span<const std::int32_t> hollerith_values, std::span<const int> positions,
            std::span<const int> counts, int k, int& IERR);

// Text (value kind 4) into `value`, which keeps its length: the characters
// are cut at it or padded with blanks.
void EXTPC(std::string& value, int maximum, int command, std::string_view character_values,
           std::span<const int> positions, std::span<const int> counts, int k, int& IERR);

// Sets the prompt of command reading to `prompt` padded to 16 characters;
// IERR -1 (prompt unchanged) when it is longer without trailing blanks.
void SETHCH(std::string_view prompt, int& IERR);

}  // namespace tendra::cmdproc
