// Small text routines for free-format answer lines: squeezing blanks,
// splitting at blanks and commas, finding a character, upper-casing, and
// decoding a number from an item. Texts are fixed-length fields (their
// size() is the field length); N names how many leading characters take
// part, positions count from 1.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Squeezes text(1..N) in place: leading blanks go, every run of blanks
// becomes one blank, the freed positions up to N are blanked. N is clamped
// to the text length; NS = the significant length.
void SQZBLK(std::string& text, int& N, int& NS);

// Splits line(1..N) into items of length L at blanks and commas; a comma
// at the start or right after another comma makes an empty item. N is
// clamped to the line length; nitems = the number of items (at most maxitems
// and the size of items). Items beyond nitems keep their contents.
void SPLITC(std::string_view line, int& N, std::span<std::string> items, int L, int& nitems,
            int maxitems);

// P1 = first position of c in text(1..N), P2 = the next one after P1; 0
// when absent.
void FNDCHR(std::string_view text, int N, char c, int& P1, int& P2);

// Upper-cases a to z in text(1..N).
void UPCSTR(std::string& text, int N);

// Decodes the number in text(1..N), N from 1 to 50; the whole text is
// upper-cased first. R = the value in single precision (the mantissa times
// 10 to an integer exponent after the last "E", limited to 1.7E38 in
// magnitude), I = R truncated when |R| < 2^31, else 0.
// status: 0 decoded, -1 blank field, 1 not a number (R and I unchanged),
// 2 N out of range (nothing done).
void DECNUM(float& R, int& I, std::string& text, int N, int& status);

}  // namespace tendra
