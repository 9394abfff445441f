/*
 * Wraps the numbered-unit layer with argument checks, printed reports and negative error codes,
 * and adds the text helpers that the rest of the code builds on. OPNFIL turns its integer codes
 * into a UnitOpen record before connecting a unit, CLSFIL releases it, and GETFNM looks a file up
 * by unit first and by name second. Blank-padded fields run through all of it, so the routines
 * that find the last non-blank character support the environment and file-name functions.
 * Side-file names are made by splitting the print name into folder and last component, then
 * joining the new name to the folder.
 */
#include "base/file_utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr int kMaxOpenUnit = 99;
constexpr int kMaxInquireUnit = 127;
// Width of the name text of the inquiry reports.
constexpr std::size_t kInquiryNameWidth = 255;

// An empty text counts as blank too.
bool all_blank(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

// Pads but never cuts, unlike fixed_width: a text longer than `width` comes back whole.
std::string padded(std::string_view s, std::size_t width) {
  std::string r(s);
  if (r.size() < width) r.resize(width, ' ');
  return r;
}

// --- OPNFIL / CLSFIL ------------------------------------------------------

void open_error_heading(int msg_unit, int unit) {
  unit_write_empty(msg_unit, 3);
  unit_write(msg_unit, Line().A(" *** ERROR DURING OPENING OF FILE UNIT").I(unit, 5).str());
}

void system_error_line(int msg_unit, int ios) {
  unit_write(msg_unit, Line().A("     ERROR CODE =").I(ios, 5).A("  (SYSTEM PARAMETER)").str());
}

// --- GETFNM ---------------------------------------------------------------

void getfnm_heading(int m, int ierr) {
  unit_write(m, "");
  unit_write(m, Line()
                    .X(1)
                    .A("*** ERROR RETURN FROM ROUTINE -GETFNM-")
                    .A(", IERR =")
                    .I(ierr, 4)
                    .A(" ***")
                    .str());
  unit_write(m, "");
}

// Report of a failed inquiry. `statement` is "UNIT" or "NAME". A full name
// longer than the caller's field gets one more line saying so.
void inquiry_report(int m, int ierr, std::string_view statement, int unit,
                    std::string_view full_name, int ios, std::size_t field) {
  getfnm_heading(m, ierr);
  unit_write(
      m,
      Line().X(1).A("    ERROR RETURN FROM THE -INQUIRE BY ").A(statement).A("- STATEMENT:").str());
  unit_write(m, Line().X(1).A("    UNIT NUMBER ..... IUNIT  =").I(unit, 5).str());
  unit_write(m, Line()
                    .X(1)
                    .A("    FILE NAME ....... CHFNAM =")
                    .A(padded(full_name, kInquiryNameWidth))
                    .str());
  unit_write(m, Line().X(1).A("    SYSTEM STATUS ... IOS    =").I(ios, 5).str());
  if (ios == kIoNameTooLong) {
    unit_write(m, Line()
                      .X(1)
                      .A("    FULL NAME HAS")
                      .I(static_cast<std::int64_t>(full_name.size()), 5)
                      .A(" CHARACTERS, THE NAME FIELD ONLY")
                      .I(static_cast<std::int64_t>(field), 5)
                      .str());
  }
}

// Puts `full` into the field `name` unless it does not fit.
bool fill_field(std::string& name, const std::string& full) {
  // The incoming size of `name` is the field length. Testing it before any write leaves the
  // caller's name untouched when the full name is refused.
  if (full.size() > name.size()) return false;
  name = padded(full, name.size());
  return true;
}

// --- trailing blanks ------------------------------------------------------

// Last non-blank position at or before `start` (from 1).
int scan_back(std::string_view t, int start) {
  for (int i = start; i >= 1; --i) {
    if (t[static_cast<std::size_t>(i - 1)] != ' ') return i;
  }
  return 0;
}

// Characters k to L (from 1) are all blank.
bool blank_from(std::string_view t, int k) {
  // `k` must lie between 1 and one past the end, or substr throws; the callers keep it within the
  // text.
  return all_blank(t.substr(static_cast<std::size_t>(k - 1)));
}

// Probe fractions of the declared length: a hit lets the scan start early in
// long, mostly blank fields.
constexpr double kProbes[] = {0.1, 0.2, 0.3, 0.4, 0.7};

// For a field of 20 characters the probes fall at positions 2, 4, 6, 8 and 14. Very short texts
// can give 0, which the callers skip or raise to 1.
int probe(int length, double fraction) {
  return static_cast<int>(std::lround(length * fraction));
}

int text_length(std::string_view t) {
  return static_cast<int>(t.size());
}

}  // namespace

void OPNFIL(std::string_view name, int unit, int status, int access, int form, int blank, int recl,
            int print_switch, int msg_unit, int& IERR) {
  IERR = 0;
  // Checked before anything else, so a bad unit number never reaches unit_open.
  if (unit < 1 || unit > kMaxOpenUnit) {
    if (msg_unit > 0) {
      open_error_heading(msg_unit, unit);
      unit_write(msg_unit, "     ILLEGAL FILE UNIT");
    }
    IERR = -901;
    return;
  }

  UnitOpen how;
  std::string_view status_text = "UNKNOWN";
  switch (status) {
    case kOpenOld:
    case kOpenReadOnly:
      status_text = "OLD    ";
      break;
    case kOpenNew:
      status_text = "NEW    ";
      break;
    case kOpenScratch:
      status_text = "SCRATCH";
      break;
    default:
      // Folds every unlisted code into the one known code, so that unit_open gets the same status
      // that the listing names.
      status = kOpenUnknown;
      break;
  }
  how.status = status;

  // The access code sets a default form, unformatted for direct files; the form code below may
  // override it, so this order matters.
  if (access == kAccessDirect || access == kAccessDatabase) {
    how.direct = true;
    how.formatted = false;
  }
  if (form == kFormFormatted) how.formatted = true;
  if (form == kFormUnformatted) how.formatted = false;

  if (access == kAccessDirect) {
    if (recl <= 0) {
      if (msg_unit > 0) {
        open_error_heading(msg_unit, unit);
        unit_write(msg_unit, Line().A("     ILLEGAL RECORD LENGTH =").I(recl, 5).str());
      }
      IERR = -902;
      return;
    }
    how.recl_words = recl;
  } else if (access == kAccessDatabase) {
    how.recl_words = kRecordWords;
  } else {
    how.recl_words = 0;
  }
  // Blank handling concerns numeric fields in text records, so it is set for formatted files only.
  if (how.formatted) how.blank_zero = blank == kBlankZero;

  const bool scratch = status == kOpenScratch;
  const int ios = unit_open(unit, scratch ? std::string_view() : name, how);
  if (ios > 0) {
    if (msg_unit > 0) {
      open_error_heading(msg_unit, unit);
      system_error_line(msg_unit, ios);
    }
    // The sign is forced, so callers can test for IERR < 0 whatever the I/O status was: a status
    // of 29 gives -29.
    IERR = -std::abs(ios);
    return;
  }
  IERR = ios;

  if (print_switch > 0 && msg_unit > 0) {
    unit_write_empty(msg_unit, 3);
    if (scratch) {
      unit_write(msg_unit, Line().A("     A SCRATCH FILE IS OPENED ON UNIT NO.").I(unit, 4).str());
    } else {
      unit_write(msg_unit, Line().A("     FILE  ").A(name).str());
      unit_write(msg_unit, Line().A("     IS OPENED ON UNIT NO.").I(unit, 4).str());
    }
    unit_write(msg_unit, "     FILE CHARACTERISTICS :");
    unit_write(msg_unit, Line().A("          STATUS =").A(status_text).str());
    unit_write(msg_unit,
               Line().A("          ACCESS =").A(how.direct ? "DIRECT    " : "SEQUENTIAL").str());
    unit_write(
        msg_unit,
        Line().A("          FORM   =").A(how.formatted ? "FORMATTED  " : "UNFORMATTED").str());
    unit_write(msg_unit, Line()
                             .A("          LENGTH =")
                             .I(how.recl_words, 5)
                             .A(" WORDS/BYTES PER RECORD (SECTOR)")
                             .str());
    if (how.formatted) {
      unit_write(msg_unit,
                 Line().A("          BLANK  =").A(how.blank_zero ? "ZERO" : "NULL").str());
    }
  }
}

void CLSFIL(int unit, int code, int print_switch, int msg_unit, int& IERR) {
  IERR = 0;
  // Any code other than 1 or 2 leaves the choice to the unit layer.
  const int disposition = code == 1 ? kCloseKeep : code == 2 ? kCloseDelete : kCloseDefault;
  const int ios = unit_close(unit, disposition);
  if (ios > 0) {
    if (msg_unit > 0) {
      unit_write_empty(msg_unit, 3);
      unit_write(msg_unit, Line().A(" *** ERROR DURING CLOSING OF FILE UNIT").I(unit, 5).str());
      system_error_line(msg_unit, ios);
    }
    IERR = -std::abs(ios);
    return;
  }
  // Unit 0 is accepted here, while the failure report above needs a unit above 0.
  if (print_switch > 0 && msg_unit >= 0) {
    unit_write_empty(msg_unit, 3);
    unit_write(msg_unit,
               Line().A("     FILE CONNECTED TO UNIT NO.").I(unit, 5).A("  IS CLOSED").str());
  }
}

void GETFNM(int& unit, std::string& name, int msg_unit, int& IOS, int& IERR) {
  IOS = 0;
  IERR = 0;
  // A negative msg_unit asks for error reports only; the sign is dropped for writing and tested
  // again at the end, where the returned values are listed.
  const int m = std::abs(msg_unit);
  const bool unit_valid = unit >= 1 && unit <= kMaxInquireUnit;
  // A usable unit number takes precedence; the name is consulted at once only when the unit is out
  // of range.
  bool by_name = !unit_valid && !all_blank(name);

  if (unit_valid) {
    if (unit_connected(unit)) {
      const std::string full = unit_file_name(unit);
      if (!fill_field(name, full)) {
        IOS = kIoNameTooLong;
        IERR = -2;
        if (msg_unit != 0) inquiry_report(m, IERR, "UNIT", unit, full, IOS, name.size());
      }
    } else {
      // A valid unit with no file falls back to the name. If that is blank as well, the call ends
      // with IERR 0 and both arguments as they came.
      by_name = !all_blank(name);
    }
  }

  if (by_name) {
    const NameInquiry q = unit_inquire_name(name);
    if (!q.exists) {
      // IOS stays 0 for an absent file, which tells it apart from a name too long for the field;
      // both return -3.
      IERR = -3;
    } else if (!fill_field(name, q.full_name)) {
      IOS = kIoNameTooLong;
      IERR = -3;
    } else if (q.unit > 0) {
      // Only a file that is connected changes `unit`; for one that merely exists the caller's
      // number stays.
      unit = q.unit;
    }
    if (IERR != 0 && msg_unit != 0) {
      inquiry_report(m, IERR, "NAME", q.unit, q.full_name, IOS, name.size());
    }
  }

  if (!unit_valid && all_blank(name)) {
    IERR = -1;
    if (msg_unit != 0) {
      getfnm_heading(m, IERR);
      unit_write(m, Line().X(1).A("    ILLEGAL INQUIRE TYPE SPECIFICATION:").str());
      unit_write(m, Line().X(1).A("    UNIT NUMBER ... IUNIT  =").I(unit, 5).str());
      unit_write(m, Line().X(1).A("    FILE NAME ..... CHFNAM =").A(name).str());
    }
  }

  if (msg_unit >= 1) {
    unit_write(m, Line().X(1).A("    RETURN PARAMETERS FROM ROUTINE -GETFNM-").str());
    unit_write(m, Line().X(1).A("    ---------------------------------------").str());
    unit_write(m, Line().X(1).A("    UNIT NUMBER ... IUNIT  =").I(unit, 5).str());
    unit_write(m, Line().X(1).A("    FILE NAME ..... CHFNAM =").A(name).str());
  }
}

void ENVVAL(std::string_view name, std::string& value, int& len) {
  const std::size_t field = value.size();
  const std::string key(name.substr(0, static_cast<std::size_t>(LSTNBL(name))));
  // An empty key is never looked up and counts as an unset variable.
  const char* v = key.empty() ? nullptr : std::getenv(key.c_str());
  if (v) {
    value.assign(v);
    // A longer value has already enlarged the string, and a later call with the same string takes
    // that larger size as its field.
    if (value.size() < field) value.resize(field, ' ');
  } else {
    value.assign(field, ' ');
  }
  len = LSTNBL(value);
}

std::optional<std::string> environment_value(std::string_view name) {
  // 255 is only the starting width: ENVVAL enlarges the field for a longer value, so the result is
  // complete. Leading blanks are kept.
  std::string value(255, ' ');
  int len = 0;
  ENVVAL(name, value, len);
  if (len <= 0) return std::nullopt;
  return value.substr(0, static_cast<std::size_t>(len));
}

void FLUSTD() {
  unit_flush(kUnitStderr);
  unit_flush(kUnitStdout);
}

void UPCASE(std::string& text) {
  for (char& c : text) {
    // Compares character codes rather than calling toupper, so the result does not depend on the
    // locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

// A probe hits only when everything from k to the end is blank, so scanning back from k gives the
// same answer as scanning from the end. For "moor.prt" in a field of 80, position 8 holds "t" and
// misses, position 16 hits, and the scan runs from 16 back to 8.
int NAMLEN(std::string_view text) {
  const int length = text_length(text);
  for (double f : kProbes) {
    const int k = probe(length, f);
    if (k > 1 && blank_from(text, k)) return scan_back(text, k);
  }
  return scan_back(text, length);
}

int LENNBL(std::string_view text) {
  const int length = text_length(text);
  // Needed because k is raised to at least 1 below, and scanning an empty text from position 1
  // would read past its end.
  if (length <= 0) return 0;
  for (double f : kProbes) {
    const int k = std::max(1, probe(length, f));
    if (blank_from(text, k)) return scan_back(text, k);
  }
  return scan_back(text, length);
}

int LSTNBL(std::string_view text) {
  // Settles empty and all-blank texts first, so the scans below are sure to find a character.
  if (all_blank(text)) return 0;
  const int length = text_length(text);
  for (double f : kProbes) {
    const int k = std::max(1, probe(length, f));
    if (blank_from(text, k)) return scan_back(text, k);
  }
  return scan_back(text, length);
}

int LASTNB(std::string_view text, int n) {
  if (n <= 0) return n;
  // The limit keeps the scan inside the text when n points beyond it.
  return scan_back(text, std::min(n, text_length(text)));
}

std::string fixed_width(std::string_view text, std::size_t n) {
  std::string out(text.substr(0, std::min(text.size(), n)));
  out.resize(n, ' ');
  return out;
}

std::string trim_trailing(std::string_view text) {
  return std::string(text.substr(0, static_cast<std::size_t>(LENNBL(text))));
}

// Works in two steps: strip the blanks and an optional sign, then take digits one by one. Any
// other character, an inner blank included, rejects the whole text.
std::optional<std::int64_t> environment_number(std::string_view text) {
  // Sizes far beyond any work array are kept finite rather than overflowing.
  constexpr std::int64_t saturation = 1'000'000'000'000;
  const std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return std::nullopt;
  const std::string t = trim_trailing(text.substr(b));
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  // A sign without digits is not a number.
  if (i == t.size()) return std::nullopt;
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    // Capping at every digit keeps v * 10 far below the 64-bit limit. Once capped the value stays
    // there, yet the loop goes on, so a bad character further along still rejects the text.
    v = std::min(saturation, v * 10 + (t[i] - '0'));
  }
  return negative ? -v : v;
}

namespace {

// The print name without leading and trailing blanks, split after its last
// path separator.
struct PrintNameParts {
  std::string_view folder;
  std::string_view last;
};

PrintNameParts split_print_name(std::string_view print_name) {
  const std::size_t lead = print_name.find_first_not_of(' ');
  std::string_view name = lead == std::string_view::npos ? "" : print_name.substr(lead);
  name = name.substr(0, static_cast<std::size_t>(LSTNBL(name)));
  const std::size_t slash = name.find_last_of("/\\");
  if (slash == std::string_view::npos) return {{}, name};
  // The folder keeps its separator, so a name can be appended directly: "out/moor_a.prt" splits
  // into "out/" and "moor_a.prt". Without a separator the folder is empty.
  return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

}  // namespace

std::string side_file_name(std::string_view print_name, std::string_view word,
                           std::size_t part_limit) {
  const std::string_view last = split_print_name(print_name).last;
  // An underscore in first place would give back the print file's own name,
  // so it counts as none. A name without one gives its part before the
  // extension, so that "moor.prt" names "moor_elmfor", never "_elmfor".
  std::size_t cut = last.find_last_of('_');
  if (cut == std::string_view::npos || cut == 0) cut = last.find_last_of('.');
  // Only the last underscore counts: "run_12_print.prt" with the word "consta.asc" gives
  // "run_12_consta.asc".
  const std::string_view part = cut == std::string_view::npos ? last : last.substr(0, cut);
  if (part.size() > part_limit) return std::string(word);
  return std::string(part) + "_" + std::string(word);
}

bool file_held_by_run(std::string_view name) { return unit_inquire_name(name).unit != 0; }

bool binary_file_exists(std::string_view name) {
  const std::string n = trim_trailing(name);
  struct stat st {};
  // The file type is checked before opening, so folders, pipes and devices are never read; a pipe
  // could block the run.
  if (n.empty() || ::stat(n.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in(n, std::ios::binary);
  std::array<char, 512> head{};
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // Only the bytes actually read may be searched. The buffer starts out as zeros, so searching all
  // of it would take any text file shorter than 512 bytes for binary. An empty or unreadable file
  // gives 0 bytes and the answer false.
  const auto got = static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
  return std::find(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(got), '\0') !=
         head.begin() + static_cast<std::ptrdiff_t>(got);
}

std::string beside_print_file(std::string_view print_name, std::string_view name) {
  return std::string(split_print_name(print_name).folder) + std::string(name);
}

std::string moskel_file_name(std::string_view print_name) {
  // The part before the underscore cannot be longer than the whole print name, so with this limit
  // the bare word is never returned. "out/moor_a.prt" gives "out/moor_consta.asc".
  return beside_print_file(print_name, side_file_name(print_name, "consta.asc", print_name.size()));
}

}  // namespace tendra
