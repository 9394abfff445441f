/*
 * Turns numbered library codes into lines on output units and signs the code the caller gets back.
 * RFMESS looks a code up through RFMTXT, picks the unit pair of its severity, writes the lines and
 * then negates errors. RFIOER maps transfer failures to codes for RFMESS, and raf_failed judges a
 * returned code, including errors left positive because nothing was printed. Units, current slot
 * and current array come from raf::library(), which is only read here. MSGBUF works apart from the
 * table: it writes a text to a unit or keeps it in the caller's integer array.
 */
#include "database/raf_messages.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/clocks.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/raf_state.h"

namespace tendra {

namespace {

constexpr int kTextLength = 70;
constexpr int kLineBuffer = 100;
constexpr int kLineWritten = 79;
constexpr std::string_view kDefaultText = "*DUMMY*";

// The kind picks the context line of RFMESS: 0 gives none, 1 the file, 2 adds the array, 3 its
// address and 4 also its element word. The severity must lie in 1..4, because RFMESS uses it minus
// one as an index.
struct MessageEntry {
  int code;
  int severity;
  int kind;
  std::string_view text;
};

// clang-format off
constexpr std::array<MessageEntry, 49> kMessages = {{
    {1000, 1, 0, "RAFLIB version 1.0 - Random Access File LIBrary"},
    {1001, 1, 1, "RAFLIB file opened"},
    {1002, 1, 1, "RAFLIB file initialized"},
    {1003, 1, 4, "Array read from file"},
    {1004, 1, 4, "Array written to file"},
    {1010, 2, 1, "File converted from RAFLIB revision <A>"},
    {1011, 2, 1, "File converted from computer type <A>"},
    {1012, 2, 1, "No RAFLIB file open with this number"},
    {1020, 3, 1, "File is not a RAFLIB file"},
    {1021, 3, 1, "RAFLIB file generated on another computer (<A>)"},
    {1022, 3, 1, "No RAFLIB open/initialize routine called for this file"},
    {1023, 3, 1, "File is read locked"},
    {1024, 3, 1, "File is write locked"},
    {1025, 3, 4, "Array type mismatch"},
    {1026, 3, 4, "Array length mismatch (too few elements specified)"},
    {1027, 3, 4, "Array length mismatch (too many elements specified)"},
    {1028, 3, 1, "Too old RAFLIB file (version <A>)"},
    {1029, 3, 1, "Too new RAFLIB file (version <A>) - update program"},
    {1030, 3, 4, "Corrupt MFP: Negative file address"},
    {1031, 3, 4, "Corrupt MFP: Negative file address"},
    {1032, 3, 4, "Corrupt MFP: Unknown datatype no (<I>)"},
    {1033, 3, 4, "Corrupt MFP: Negative no of elements (<I>)"},
    {1034, 3, 1, "Cannot open file - Computer's error flag = <I>"},
    {1035, 3, 4, "Cannot write to file - Computer's error flag = <I>"},
    {1036, 3, 4, "Cannot read from file - Computer's error flag = <I>"},
    {1037, 3, 0, "File no already in use for another RAFLIB file"},
    {1038, 3, 0, "Attempt to open more than <I> RAFLIB files simultanously"},
    {1039, 3, 0, "Attempt to reinitialize the file without close and reopen"},
    {1040, 3, 0, "Illegal file status code (Not NEW, OLD or UNKNOWN)"},
    {1041, 3, 4, "Illegal file no in FFILE"},
    {1042, 3, 4, "Illegal operation code in FFILE"},
    {1043, 3, 4, "Negative file address in FFILE"},
    {1045, 3, 4, "Negative word count in FFILE"},
    {1046, 3, 0, "Attempt to define max no of arrays in file as zero or negative"},
    {1047, 3, 4, "Attempt to allocate an already allocated array"},
    {1048, 3, 4, "Attempt to read a non-allocated array"},
    {1049, 3, 0, "Illegal array numbers (or wrong order) specified for delete"},
    {1050, 4, 1, "Core copy of CHKEY corrupted (overwritten) during execution"},
    {1060, 3, 1, "Inconsistent CHKEY: MFPADR = <I> is illegal"},
    {1061, 3, 1, "Inconsistent CHKEY: MFPMAX = <I> is illegal"},
    {1062, 3, 1, "Inconsistent CHKEY: MFPCUR = <I> is illegal"},
    {1063, 3, 1, "Inconsistent CHKEY: MFPNXT = <I> is illegal"},
    {1064, 3, 0, "Inconsistent CHKEY: Decode error - Computer's error flag=<I>"},
    {1065, 3, 0, "Cannot open internal scratchfile - Computer's error flag=<I>"},
    {1066, 3, 0, "Cannot write internal scratchfile - Computer's error flag=<I>"},
    {1067, 3, 0, "Cannot read internal scratchfile - Computer's error flag=<I>"},
    {1069, 3, 4, "Attempt to access an array outside allocated MFP range"},
    {1070, 3, 1, "Cannot read files generated on <A>"},
    {1071, 3, 1, "Cannot generate files for <A>"},
}};
// clang-format on

// Severity of the "NOT YET DEFINED" codes; 0 for a code that has a text.
int undefined_severity(int code) {
  // The gaps below hold 31 codes and the table 49, together 1000 to 1079. RFMTXT searches the
  // table first, so an entry added there wins over its range here.
  if (code >= 1005 && code <= 1009) return 1;
  if (code >= 1013 && code <= 1019) return 2;
  if (code == 1044) return 3;
  if (code >= 1051 && code <= 1059) return 4;
  if (code == 1068) return 3;
  if (code >= 1072 && code <= 1079) return 3;
  return 0;
}

constexpr std::array<std::string_view, 4> kSeverityNames = {"INFO", "WARNING", "ERROR",
                                                            "FATAL ERROR"};
constexpr std::array<std::string_view, 4> kMarkers = {"---", "===", "***", "!!!"};

void write_to_units(const std::array<int, 2>& units, std::string_view line) {
  for (const int u : units) {
    if (u != 0) unit_write(u, line);
  }
}

// Composes a line in the 100-character buffer, squeezes it and writes its
// first 79 characters after one blank.
void write_squeezed(const std::array<int, 2>& units, std::string_view composed) {
  std::string line = fixed_width(composed, kLineBuffer);
  // Squeezing has to come before the cut to 79 characters: blanks from the fixed-width number
  // fields would otherwise use up room that the end of the line needs.
  RFSQZB(line);
  write_to_units(units, " " + line.substr(0, kLineWritten));
}

std::string number_text(int ival) {
  if (ival == raf::kNoValue) return "<UNKNOWN>";
  return std::to_string(ival);
}

// Unit shown in the second message line: the current slot's file, or the
// unit of the routine in progress when no slot is current.
int context_unit() {
  // A slot that is opened but not yet initialised holds its unit negated, hence the absolute
  // value.
  if (const raf::Slot* s = raf::current_slot()) return std::abs(s->unit);
  return raf::library().unit_in_hand;
}

}  // namespace

void RFMTXT(int ICODE, std::string& TEXT, int& ISEV, int& KIND) {
  // Cleared first because only the table branch sets another kind; both fallbacks return 0, and
  // RFMESS then leaves out the context line.
  KIND = 0;
  for (const MessageEntry& m : kMessages) {
    if (m.code == ICODE) {
      TEXT = fixed_width(m.text, kTextLength);
      ISEV = m.severity;
      KIND = m.kind;
      return;
    }
  }
  if (const int sev = undefined_severity(ICODE); sev != 0) {
    TEXT = fixed_width("NOT YET DEFINED", kTextLength);
    ISEV = sev;
    return;
  }
  TEXT = fixed_width(
      Line().A("Error no").I(ICODE, 10).A(" (No text defined for this error number)").str(),
      kTextLength);
  // An unknown code counts as an error: 1080 comes back from RFMESS as -1080 once printed, and
  // raf_failed reports it as a failure either way.
  ISEV = kRafError;
}

void RFSQZB(std::string& LINE) {
  const std::size_t length = LINE.size();
  const std::size_t used = static_cast<std::size_t>(LENNBL(LINE));
  std::string out;
  out.reserve(length);
  for (std::size_t k = 0; k < used; ++k) {
    // The first blank of a run is kept, also at the start of the line. "A   B  " becomes "A B",
    // and the resize below adds four blanks to restore the seven characters.
    if (LINE[k] == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(LINE[k]);
  }
  out.resize(length, ' ');
  LINE = std::move(out);
}

void RFSUBS(std::string& TEXT, int IVAL, std::string_view CTEXT) {
  const std::size_t length = TEXT.size();
  if (const std::size_t at = TEXT.find("<I>"); at != std::string::npos) {
    TEXT.replace(at, 3, number_text(IVAL));
  }
  if (const std::size_t at = TEXT.find("<A>"); at != std::string::npos) {
    TEXT.replace(at, 3, CTEXT);
  }
  TEXT.resize(length, ' ');
}

void RFTIME(std::string& TEXT, int FORM) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  CLKTIM(year, month, day, hour, minute, second);
  if (FORM == 1) {
    TEXT = Line()
               .I(year, 4, 2)
               .I(month, 2, 2)
               .I(day, 2, 2)
               .I(hour, 4, 2)
               .I(minute, 2, 2)
               .I(second, 2, 2)
               .str();
  } else if (FORM == 2) {
    TEXT = Line()
               .I(year % 100, 2, 2)
               .A("-")
               .I(month, 2, 2)
               .A("-")
               .I(day, 2, 2)
               .I(hour, 3, 2)
               .A(":")
               .I(minute, 2, 2)
               .A(":")
               .I(second, 2, 2)
               .str();
  } else {
    TEXT.assign(16, ' ');
  }
}

void RFMESS(int& IERR, std::string_view ROUTINE, int LABEL, int IVAL, std::string_view TEXT) {
  IERR = std::abs(IERR);
  std::string text;
  int severity = 0;
  int kind = 0;
  RFMTXT(IERR, text, severity, kind);
  const std::array<int, 2> units = raf::library().units[static_cast<std::size_t>(severity - 1)];
  // Without a unit the code goes back positive even for an error, which is why raf_failed looks up
  // the severity of positive codes.
  if (units[0] == 0 && units[1] == 0) return;

  const std::string_view marker = kMarkers[static_cast<std::size_t>(severity - 1)];
  std::string now;
  RFTIME(now, 2);
  Line head;
  head.A(marker)
      .A(" RAFLIB ")
      .A(fixed_width(kSeverityNames[static_cast<std::size_t>(severity - 1)], 11))
      .A(" - ")
      .A(now)
      .A(" - Routine ")
      .A(ROUTINE);
  if (LABEL != 0) head.A(" - Label ").I(LABEL, 10);
  head.A(":");
  write_squeezed(units, head.str());

  if (kind >= 1 && kind <= 4) {
    const std::array<std::int32_t, 4> entry = raf::current_entry();
    const int array = raf::library().array.number;
    Line context;
    context.A(marker).A(" ").A("File ").I(context_unit(), 3);
    switch (kind) {
      case 1:
        context.A(" / Msg_no ").I(IERR, 5);
        break;
      case 2:
        context.A(" / Array ").I(array, 8).A(" / Msg_no ").I(IERR, 5);
        break;
      case 3:
        context.A(" / Array ")
            .I(array, 8)
            .A(" / Address ")
            .I(entry[0], 8)
            .A(" / Msg_no=")
            .I(IERR, 5);
        break;
      default:
        context.A(" / Array ")
            .I(array, 8)
            .A(" / Address ")
            .I(entry[0], 8)
            .A(" / Elements ")
            .I(entry[3], 8)
            .A(" / Msg_no ")
            .I(IERR, 5);
        break;
    }
    context.A(":");
    write_squeezed(units, context.str());
  }

  // The trailing blanks of TEXT are cut before it goes in, so that in "(<A>)" the bracket closes
  // right after the name.
  RFSUBS(text, IVAL, trim_trailing(TEXT));
  write_to_units(units, Line().A(" ").A(marker).A(" ").A(text).str());

  // The sign comes last because the context line prints IERR as a positive message number. An
  // error 1034 returns as -1034, a warning 1012 stays 1012.
  if (severity >= kRafError) IERR = -IERR;
}

void RFTRAC(std::string_view ROUTINE) {
  const std::array<int, 2>& units = raf::library().units[kRafError - 1];
  write_to_units(units, "");
  write_to_units(units, Line().A(" *** Error return from ").A(ROUTINE).str());
}

void RFIOER(int& IERR, std::string_view ROUTINE, int LABEL, int IOP) {
  int ival = 0;
  // -991 becomes 1041 and -995 becomes 1045. None of these texts has a number marker, so ival
  // stays 0; -994 gives 1044, which prints as "NOT YET DEFINED".
  if (IERR <= -991 && IERR >= -995) {
    IERR = -IERR + 50;
  } else {
    // The I/O status is saved before IERR is overwritten. A status of 29 on a read prints as code
    // 1036 with error flag 29.
    ival = std::abs(IERR);
    IERR = IOP == raf::kOpRead ? 1036 : 1035;
  }
  RFMESS(IERR, ROUTINE, LABEL, ival, kDefaultText);
}

bool raf_failed(int code) {
  if (code < 0) return true;
  // Zero must be settled before the lookup, because RFMTXT gives an unknown number severity 3 and
  // success would count as a failure.
  if (code == 0) return false;
  std::string text;
  int severity = 0;
  int kind = 0;
  RFMTXT(code, text, severity, kind);
  return severity >= kRafError;
}

namespace {

// Word 1 of a message buffer. Being negative, it cannot be confused with a unit number, which
// MSGBUF recognises by a value above zero.
constexpr std::int32_t kBufferMark = -321;
// Words 1 to 10 are kept for the header, of which MSGBUF uses the first five: word 3 is the stored
// code, word 4 the start of the text and word 5 the place for the next text.
constexpr int kFirstTextWord = 11;
constexpr int kSmallestBuffer = 100;
constexpr std::int32_t kLineFeed = 10;
constexpr std::int32_t kOverflowCode = -103;

// Word k (from 1) of a buffer of L usable words; writes outside are dropped
// and reads outside give 0, so a damaged header cannot move text past it.
class BufferWords {
 public:
  BufferWords(std::span<std::int32_t> w, std::int64_t L) : w_(w), L_(L) {}
  std::int32_t get(std::int64_t k) const { return k >= 1 && k <= L_ ? w_[k - 1] : 0; }
  void put(std::int64_t k, std::int32_t v) {
    if (k >= 1 && k <= L_) w_[k - 1] = v;
  }

 private:
  std::span<std::int32_t> w_;
  std::int64_t L_;
};

void write_text_lines(int unit, std::string_view text) {
  const std::string t = trim_trailing(text);
  std::size_t from = 0;
  for (;;) {
    const std::size_t lf = t.find('\n', from);
    unit_write(unit, std::string_view(t).substr(from, lf == std::string::npos ? lf : lf - from));
    if (lf == std::string::npos) return;
    from = lf + 1;
  }
}

}  // namespace

void MSGBUF(std::span<std::int32_t> MSGARR, int ICODE, std::string& TEXT, std::string_view CHOPT) {
  if (MSGARR.empty()) return;
  if (MSGARR[0] > 0) {
    write_text_lines(MSGARR[0], TEXT);
    return;
  }
  if (MSGARR.size() < 2) return;
  const std::int64_t L =
      std::min<std::int64_t>(MSGARR[1], static_cast<std::int64_t>(MSGARR.size()));
  if (MSGARR[1] <= kSmallestBuffer || L <= kSmallestBuffer) return;
  BufferWords b(MSGARR, L);
  const char option = CHOPT.empty() ? ' ' : CHOPT.front();

  if (option == 'S' || option == 's') {
    const std::int32_t stored = b.get(3);
    if ((ICODE >= 0 && stored < 0) || b.get(1) != kBufferMark) return;
    std::int64_t n = LENNBL(TEXT);
    const std::int64_t word5 = b.get(5);
    // Room is counted from word 5 and leaves one word for the closing zero. With L = 200 and word
    // 5 = 190 ten characters fit in words 190 to 199, and the zero goes to 200.
    if (n > L - word5) {
      n = std::max<std::int64_t>(L - word5, 0);
      b.put(3, kOverflowCode);
    }
    const std::int32_t code = b.get(3);
    auto put_text = [&](std::int64_t from) {
      for (std::int64_t k = 0; k < n; ++k) {
        b.put(from + k, static_cast<unsigned char>(TEXT[static_cast<std::size_t>(k)]));
      }
      b.put(from + n, 0);
    };
    // A failure over a stored code of zero or above starts the text anew, as does a positive code
    // over zero.
    if ((ICODE < 0 && code >= 0) || (ICODE > 0 && code == 0)) {
      for (std::int64_t k = kFirstTextWord; k <= L - 1; ++k) b.put(k, ' ');
      put_text(kFirstTextWord);
      b.put(3, ICODE);
      b.put(4, kFirstTextWord);
      // "AB" fills words 11 and 12, the zero takes 13, and word 5 becomes 14.
      b.put(5, static_cast<std::int32_t>(kFirstTextWord + 1 + n));
    } else if ((ICODE > 0 && code > 0) || (ICODE < 0 && code < 0)) {
      // The word before word 5 is the closing zero of the last text; the line feed replaces it and
      // joins the two. After "AB", "C" goes to word 14 and word 5 becomes 16. Word 3 is not
      // written in this branch.
      b.put(word5 - 1, kLineFeed);
      put_text(word5);
      b.put(5, static_cast<std::int32_t>(word5 + n + 1));
    } else {
      b.put(5, static_cast<std::int32_t>(word5 + n));
    }
  } else if (option == 'F' || option == 'f') {
    const std::size_t field = TEXT.size();
    TEXT.assign(field, ' ');
    std::size_t at = 0;
    for (std::int64_t k = b.get(4); k < b.get(5) && at < field; ++k, ++at) {
      TEXT[at] = static_cast<char>(b.get(k));
    }
  }
}

}  // namespace tendra
