// Texts of the identification box of a restored body database: the version
// of the body program and the dates of its run and of its build.
#pragma once

#include <string>

namespace tendra {

// TEXT (its length is the field) = "a.b.c", or "a.brc|c|" for c < 0, each
// number without blanks (3, 6, 1 gives 3.6.1; 3, 6, -2 gives 3.6rc2), the
// rest blank; IERR 0. A field shorter than 8 characters, a or b outside 0 to
// 99, or c outside -9 to 99 give "--------" and IERR -1.
void VERTXT(int A, int B, int C, std::string& TEXT, int& IERR);

// The 17 characters "dd-MON-yyyy hh:mm" (day and hour with a leading blank
// below 10, the minute with a leading 0). A year below 100 is widened in
// place: above 49 by 1900, otherwise by 2000. A month outside 1 to 12 shows
// as "***".
void DATMON(int& YEAR, int MONTH, int DAY, int HOUR, int MINUTE, std::string& TEXT);

}  // namespace tendra
