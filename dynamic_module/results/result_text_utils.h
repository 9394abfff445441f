// The line reader and text utilities of the coupled-host result processing:
// lines of 80 characters read past comment lines (RECOLIN: "**" or an
// apostrophe after left adjustment; RECALI: a marker set by SETCMT), and
// small text helpers. Statuses: 0 a line, -1 a read error, -2 the end of
// the file; a negative message unit keeps the reader's messages back.
#pragma once

#include <string>
#include <string_view>

namespace tendra {

void RECOLIN(std::string& LINE, int& NLINE, int IUNIT, int& IERR, int MUNIT);
void RECALI(std::string& LINE, int& NLINE, int IUNIT, int& IERR, int MUNIT);

// Sets RECALI's comment marker to the non-blank part of TEXT (6 characters);
// before any call RECALI treats no line as a comment.
void SETCMT(std::string_view TEXT);

// First and last non-blank positions (from 1) among the first N characters,
// both 0 when they are blank.
void NBLIMS(std::string_view TEXT, int N, int& IFIRST, int& ILAST);

// Position (from 1) of the trimmed KEY in TEXT, 0 when absent; a blank key
// is sought whole.
int INDXTR(std::string_view TEXT, std::string_view KEY);

// Letters a-z among the first N characters to capitals.
void UPCASN(std::string& TEXT, int N);

// Seconds since midnight of a time of day hhmmss.sss (10 characters).
double HMSSEC(std::string_view TEXT);

// Forgets RECALI's comment marker; for tests.
void result_text_reset();

}  // namespace tendra
