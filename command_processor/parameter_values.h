// Parameter values of the command being read: PARLIN splits an action line
// or an answer into values, checks each against its parameter's type, count
// and length, stores it in the value array of its kind and applies default,
// range, case option and valid entries. Messages 130-136 (severity 2) go to
// the current output unit.
//
// The value arrays, positions and counts are one-based views: element i is
// span[i - 1], parameter k has positions[k - 1] and counts[k - 1]. A set
// number is the command class: 1 the internal set, otherwise the user set.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "command_processor/command_tables.h"

namespace tendra::cmdproc {

// The five value arrays of the current command (kinds 1-5) with the
// position and count of each parameter's values.
struct CommandValues {
  std::span<std::int32_t> integers;
  std::span<float> reals;
  std::span<double> doubles;
  std::span<char> characters;
  std::span<std::int32_t> hollerith;
  std::span<int> positions;
  std::span<int> counts;
};

// Next free element of each value array, kinds 1-5 at [0..4].
using NextFree = std::array<int, 5>;

// The command set of a command class.
CommandSet& command_set_of(int set);

// Assigns the values of `line` to the parameters of `command`. `current` is
// 0 for a command line (the command name is skipped unless REPEAT is on) or
// the parameter asked for; it is left at the last parameter handled.
// `states` holds the parameter states (positive: still to be given, the row
// number; 0 given; -1 while a default is assigned), `first_row` and `count`
// the command's parameter rows. IERR 0, or negative when the last value
// failed its syntax, decoding, default, range or valid-entry check.
void PARLIN(CommandValues& values, std::string_view line, int command, int set,
            std::span<int> states, int& current, int first_row, int count, NextFree& next_free,
            int& IERR);

// Syntax of an INTEGER, REAL or NAME value against the character table and
// its class boundaries (CHARACTER_CLASSES 1-5): IERR 0, or negative for an
// empty text, an empty element of a "/" list or a character out of place.
void SYNINT(std::string_view value, std::string_view table, std::span<const int> classes,
            int& IERR);
void SYNREA(std::string_view value, std::string_view table, std::span<const int> classes,
            int& IERR);
void SYNNAM(std::string_view value, std::string_view table, std::span<const int> classes,
            int& IERR);

// Decode `value` and append it at `next` of the array of its kind; `next`
// advances and `count` receives the elements (kinds 1-3), characters (4) or
// words (5) stored. IERR -1 when an element does not decode or the array
// has no room; nothing is then stored.
void STOINT(std::string_view value, std::span<std::int32_t> integers, int& next, int& count,
            int& IERR);
void STOREA(std::string_view value, int kind, std::span<float> reals, std::span<double> doubles,
            int& next, int& count, int& IERR);
void STONAM(std::string_view value, int kind, std::span<char> characters,
            std::span<std::int32_t> hollerith, int& next, int& count, int& IERR);
void STOTXT(std::string_view value, int kind, std::span<char> characters,
            std::span<std::int32_t> hollerith, int& next, int& count, int& IERR);

// Stores the default of parameter k (row `row` of the set) as if typed and
// sets its state to 0. IERR -1 without a default (message 133; the state
// becomes the row number again), -2 when it does not fit (message 134).
void DEFVAL(CommandValues& values, int set, int row, int k, NextFree& next_free,
            std::span<int> states, int& IERR);

// Range check of the stored values of parameter k (kinds 1-3 with a range):
// IERR -1 and message 135 when an element lies outside.
void CHKRNG(const CommandValues& values, int set, int row, int k, int& IERR);

// The case option of parameter k of `command`, 8 characters: the user
// row's option items, "NOCONV" for internal commands that keep case, blank
// otherwise (also for a command or parameter outside its set).
std::string GETCNV(int command, int set, int k);

// Valid-entry check of the stored values of parameter k: IERR -1 and
// message 136 when no element equals an entry.
void CHKVAL(const CommandValues& values, int set, int row, int k, int& IERR);

// The 32-bit integer a decimal text denotes; none beyond 32 bits or for a
// text that is not an optionally signed digit string.
std::optional<std::int32_t> DECINT(std::string_view text);

// The single-precision real a decimal text denotes (a point alone is 0);
// none beyond single precision or for a text that is not a number.
std::optional<float> DECREA(std::string_view text);

// Packs `text` into 4-character words from `next` on, the last filled with
// blanks; `next` advances, `words` receives the count. IERR -1 for an empty
// text, -2 when the array has no room.
void TXTHOL(std::string_view text, std::span<std::int32_t> hollerith, int& next, int& words,
            int& IERR);

}  // namespace tendra::cmdproc
