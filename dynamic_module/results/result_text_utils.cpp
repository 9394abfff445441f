/*
 * Reads fixed 80-character lines past comment lines and supplies small helpers for positions,
 * searches and times in text. RECOLIN and RECALI share one reader that counts lines, pads them and
 * reports failures, and differ in how they recognise a comment. RECALI depends on a marker kept in
 * a function-local static: SETCMT sets it, result_text_reset clears it, and it is shared by all
 * units read.
 */
#include "dynamic_module/results/result_text_utils.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "base/fortran_format.h"
#include "base/line_splitting.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr std::size_t kResultLine = 80;

// RECALI's comment marker; empty until SETCMT sets it.
std::string& result_comment_marker() {
  static std::string marker;
  return marker;
}

// Reads the next line, cut or blank-filled to 80 characters; false after
// the status and its message.
bool result_read_line(std::string_view routine, std::string& LINE, int& NLINE, int IUNIT, int& IERR,
                      int MUNIT) {
  // Counted before the read, so the number in an error message is that of the line that failed.
  // Skipped comment lines count as well.
  ++NLINE;
  std::string raw;
  const int ios = unit_read(IUNIT, raw);
  // A record-length status still yields a line, since the text is brought to 80 characters anyway.
  // The carriage return must go before the padding, or it would stay inside the line. On success
  // IERR is left for the caller to clear.
  if (ios == 0 || ios == kIoRecordLength) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    raw.resize(kResultLine, ' ');
    LINE = raw;
    return true;
  }
  IERR = ios == kIoEnd ? -2 : -1;
  if (MUNIT >= 0) {
    unit_write_empty(MUNIT, 1);
    unit_write(MUNIT, Line().X(5).A("** Error in routine ").A(routine).A(" **").str());
    unit_write(MUNIT, Line().X(5).A(IERR == -2 ? "End of file detected" : "Read error").str());
    unit_write(MUNIT, Line().X(5).A("File unit.....: ").I(IUNIT, 5).str());
    unit_write(MUNIT, Line().X(5).A("Line number...: ").I(NLINE, 5).str());
    if (IERR == -1) unit_write(MUNIT, Line().X(5).A("Error code....: ").I(ios, 5).str());
  }
  return false;
}

}  // namespace

void RECOLIN(std::string& LINE, int& NLINE, int IUNIT, int& IERR, int MUNIT) {
  for (;;) {
    if (!result_read_line("RECOLIN", LINE, NLINE, IUNIT, IERR, MUNIT)) return;
    const std::size_t first = LINE.find_first_not_of(' ');
    // Shifts the text left and puts the removed blanks at the end, keeping 80 characters. Comments
    // may therefore be indented: "  ** note" is skipped. A blank line is returned as a normal
    // line.
    if (first != std::string::npos) LINE = LINE.substr(first) + std::string(first, ' ');
    if (LINE.starts_with("**") || LINE.starts_with('\'')) continue;
    IERR = 0;
    return;
  }
}

void RECALI(std::string& LINE, int& NLINE, int IUNIT, int& IERR, int MUNIT) {
  const std::string& marker = result_comment_marker();
  for (;;) {
    if (!result_read_line("RECALI", LINE, NLINE, IUNIT, IERR, MUNIT)) return;
    // Every string starts with an empty marker, so without the first test all lines would be
    // skipped up to the end of the file. The line is not shifted here; the marker must stand in
    // column 1.
    if (!marker.empty() && LINE.starts_with(marker)) continue;
    IERR = 0;
    return;
  }
}

void SETCMT(std::string_view TEXT) {
  int first = 0, last = 0;
  NBLIMS(TEXT, std::min<int>(6, static_cast<int>(TEXT.size())), first, last);
  // Blank text clears the marker. With "  C*  " the limits are 3 and 4, and the marker becomes
  // "C*".
  result_comment_marker() = first > 0 ? std::string(TEXT.substr(first - 1, last - first + 1)) : "";
}

void NBLIMS(std::string_view TEXT, int N, int& IFIRST, int& ILAST) {
  const std::string_view t = TEXT.substr(0, std::clamp<std::size_t>(N, 0, TEXT.size()));
  const std::size_t first = t.find_first_not_of(' ');
  // A negative N turns into a huge unsigned value above and is clamped to the whole text, so N has
  // to be tested itself.
  if (N <= 0 || first == std::string_view::npos) {
    IFIRST = ILAST = 0;
    return;
  }
  IFIRST = static_cast<int>(first) + 1;
  ILAST = static_cast<int>(t.find_last_not_of(' ')) + 1;
}

int INDXTR(std::string_view TEXT, std::string_view KEY) {
  int first = 0, last = 0;
  NBLIMS(KEY, static_cast<int>(KEY.size()), first, last);
  // " CD " is sought as "CD" and found in "ABCD" at position 3.
  const std::string_view key = first > 0 ? KEY.substr(first - 1, last - first + 1) : KEY;
  const std::size_t at = TEXT.find(key);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void UPCASN(std::string& TEXT, int N) {
  UPCSTR(TEXT, N);
}

double HMSSEC(std::string_view TEXT) {
  std::string t(TEXT.substr(0, std::min<std::size_t>(10, TEXT.size())));
  // For blank text find_first_not_of gives npos, which the min reduces to the length; everything
  // is erased and the result is 0 seconds.
  t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
  t.resize(10, ' ');
  auto whole = [](std::string_view s) {
    int v = 0;
    const auto b = s.find_first_not_of(' ');
    // from_chars does not skip leading blanks, so this is done by hand. A field that is blank or
    // has no number keeps v at 0.
    if (b != std::string_view::npos) std::from_chars(s.data() + b, s.data() + s.size(), v);
    return v;
  };
  const std::string secs(t.substr(4, 6));
  // "123045.500" gives 12 * 3600 + 30 * 60 + 45.5 = 45045.5.
  return 3600.0 * whole(std::string_view(t).substr(0, 2)) +
         60.0 * whole(std::string_view(t).substr(2, 2)) + std::strtod(secs.c_str(), nullptr);
}

void result_text_reset() {
  result_comment_marker().clear();
}

}  // namespace tendra
