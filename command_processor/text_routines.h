// Small text and terminal routines shared by the whole command processor.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra::cmdproc {

// Writes `text` on `unit` without ending the line, so that the answer is
// typed after it, and forces the terminal output out.
void WRPROM(std::string_view text, int unit);

// A printable character (codes 32-126) maps to itself, any other to a blank.
char CHRNRM(char c);

// Reads one line of at most 160 characters (the rest is dropped, a final
// carriage return too) from `unit`. IERR 0, -13 at end of file, -11 on a
// read error; IOS is the run-time I/O status.
void REDLIN(int unit, std::string& line, int& IERR, int& IOS);

// The number of the user command named `name` (its first blank-delimited
// token; words abbreviated, up to 4 hyphen-joined parts, upper case as in
// the definition file). 0 no command matches, -1 ambiguous, -126 more than 4
// parts, -127 a part longer than 16 characters (messages 126 and 127 on the
// current output unit). An exact name wins over longer ones it begins.
int IGCOMN(std::string_view name);

// Positions count from 1. Arrays are one-based views: element i of the
// routine is span[i - 1].

// First non-blank position; 0 for a blank or empty text.
int IFNBLK(std::string_view text);

// First position at or after `start` holding `ch`; 0 none, -1 start below 1,
// -2 ch not one character, -3 start beyond the text.
int INDXFR(std::string_view text, std::string_view ch, int start);

// Last position at or before `start` holding `ch`; statuses as INDXFR.
int LINDXB(std::string_view text, std::string_view ch, int start);

// Number of separators plus 1; -1 for an empty text, -2 when the separator
// is not one character.
int NPARTS(std::string_view text, std::string_view separator);

// First index in from..to of `words` that begins with `part` (compared over
// the part without trailing blanks); 0 none, a blank part, or to < from.
int IWRDAB(std::string_view part, std::span<const std::string> words, int from, int to);

// Position of `substring` in `text`; -1 when it does not occur.
int INDXST(std::string_view text, std::string_view substring);

// Sets rows x columns elements of `length` characters to blanks (nothing
// when a count is not positive).
void BLNKCH(std::span<std::string> a, int length, int rows, int columns);

// Sets rows x columns reals, or integers, to zero.
void ZERREA(std::span<float> a, int rows, int columns);
void ZERIMT(std::span<std::int32_t> a, int rows, int columns);

// First index i in from..to with list(i) > 0; 0 when none.
int IFPOS(std::span<const int> list, int from, int to);

// Turns A-Z among the first n characters of `buffer` into a-z.
void LOWCAS(std::string& buffer, int n);

}  // namespace tendra::cmdproc
