/*
 * Builds the version and date texts; VERTXT takes its field width from the incoming length of
 * TEXT, while DATMON replaces TEXT whatever its length.
 */
#include "bodies/coupled/identification_texts.h"

#include <algorithm>
#include <string_view>

#include "base/fortran_format.h"

namespace tendra {

void VERTXT(int A, int B, int C, std::string& TEXT, int& IERR) {
  const std::size_t field = TEXT.size();
  // Eight characters hold the longest valid results, 99.99.99 and 99.99rc9, so the resize below
  // only pads and never cuts.
  if (field < 8 || A < 0 || A > 99 || B < 0 || B > 99 || C < -9 || C > 99) {
    TEXT.assign(field, ' ');
    // A field of 5 gets five dashes, since the count is limited to its length.
    TEXT.replace(0, std::min<std::size_t>(field, 8), std::min<std::size_t>(field, 8), '-');
    IERR = -1;
    return;
  }
  std::string v = std::to_string(A) + "." + std::to_string(B);
  v += C >= 0 ? "." + std::to_string(C) : "rc" + std::to_string(-C);
  v.resize(field, ' ');
  TEXT = v;
  IERR = 0;
}

void DATMON(int& YEAR, int MONTH, int DAY, int HOUR, int MINUTE, std::string& TEXT) {
  // Year 49 becomes 2049 and 50 becomes 1950.
  if (YEAR < 100) YEAR += YEAR > 49 ? 1900 : 2000;
  static constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  const std::string_view month =
      MONTH >= 1 && MONTH <= 12 ? kMonths.substr(static_cast<std::size_t>(3 * (MONTH - 1)), 3)
                                : std::string_view("***");
  // Minute 5 is formatted as a blank and 5, then becomes 05.
  std::string minute = Line().I(MINUTE, 2).str();
  if (minute[0] == ' ') minute[0] = '0';
  TEXT = Line().I(DAY, 2).A("-").A(month).A("-").I(YEAR, 4).X(1).I(HOUR, 2).A(":").A(minute).str();
}

}  // namespace tendra
