/*
 * Opens, measures, reads and closes time-series files, keeping the tables of one file and one
 * series at a time in process-wide state. GTSDIM and RTS check the numbers they are given and call
 * TSFKEY, which loads the key and directory when the unit changes and the version table when the
 * series changes. They then look up the five-word entry of the version and test it against the
 * file size; RTS goes on to read the parts it points to. Results come back in IERR, where 0 is
 * success, positive values are warnings and negative ones errors. OPNTSF and CLSTSF drop the
 * cached tables, so a reused unit number is read afresh.
 */
#include "database/time_series.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/record_transfer.h"
#include "base/units.h"
#include "database/work_array.h"

namespace tendra {

namespace {

constexpr int kKeyWords = 25;
constexpr int kMaxSeries = 512;
constexpr int kMaxVersions = 102;
constexpr int kEntryWords = 5;
// At 128 words a record, the 510 words take four records, with two words left over.
constexpr int kVersionWords = kMaxVersions * kEntryWords;  // 510
// Names in messages are kept in this width, while the limit for opening a file is the separate
// length below.
constexpr int kNameWidth = 64;
constexpr int kMaxNameLength = 255;
// GETFIF takes unit numbers from 1 to this one as an inquiry by unit; with other numbers it goes
// by name.
constexpr int kMaxInquireUnit = 127;
// Field for full names returned by the unit layer.
constexpr std::size_t kInquiryField = 4096;
// Shown before a file name is known; the next constant stands in while TSFKEY asks for the name,
// so it appears in the message when that request fails.
constexpr std::string_view kUnknownName = " <unknown> ";
constexpr std::string_view kAskingName = " <unknown > ";

// Strips blanks on both sides, but no other white space; a blank or empty string gives an empty
// one.
std::string trimmed(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// Process-wide state of the reader: the current file and its cached tables.
struct TimeSeriesLibrary {
  // -1 means that no file is cached. The key and directory count as valid only while this holds
  // their unit number.
  int unit = -1;
  // Series whose version table is in `versions`, or -1 for none. It has meaning only together with
  // `unit`, since the same number in another file has another table.
  int series = -1;
  std::string file_name = fixed_width(kUnknownName, kNameWidth);
  // Kind and version this reader accepts, packed as the key holds them in words 1 and 2 so that
  // they compare as integers.
  std::int32_t kind = pack4("TSF ");
  std::int32_t version = pack4(" 2.1");
  // Word 0 is the first record of the directory, or 0 without one; words 1 and 2 are kind and
  // version.
  std::array<std::int32_t, kKeyWords> key{};
  // First record of the version table of series i + 1, or 0 when the file lacks that series.
  std::array<std::int32_t, kMaxSeries> directory{};
  // Five words for each version: first record, then the lengths in words of parts A to D. A first
  // record of 0 marks an absent version, so filling the table with zeros makes every version
  // absent.
  std::array<std::int32_t, kVersionWords> versions{};
};

// Created on first use. TSFINI assigns to the same object, so references to it stay valid across a
// reset.
TimeSeriesLibrary& lib() {
  static TimeSeriesLibrary state;
  return state;
}

// Forgets the file, its tables and its name, but closes no unit.
void TSFINI() {
  lib() = TimeSeriesLibrary{};
}

std::string current_name() {
  return trimmed(lib().file_name);
}

// Records taken by n words (n from a version entry: up to 2^31 - 1).
std::int64_t records_of(std::int64_t n) {
  // Rounds up: 300 words take (300 + 127) / 128 = 3 records, and 0 words take none. The sum is
  // formed in 64 bits because 2^31 - 1 plus 127 does not fit in 32.
  return (n + kRecordWords - 1) / kRecordWords;
}

// Writes without testing the unit, so callers check first that LPRI is positive.
void PRCERR(int unit, int status) {
  unit_write(unit, "");
  unit_write(unit, Line().A(" *** Computer error flag =").I(status, 5).str());
}

// Writes `lines` framed by empty lines when LPRI is positive.
void framed(int LPRI, std::initializer_list<std::string> lines) {
  if (LPRI <= 0) return;
  unit_write(LPRI, "");
  for (const std::string& l : lines) unit_write(LPRI, l);
  unit_write(LPRI, "");
}

std::string error_head(std::string_view routine) {
  return Line().A(" *** ERROR *** KOLVETS.LIBRARY routine: -").A(routine).A("-").str();
}

std::string warning_head(std::string_view routine) {
  return Line().A(" === WARNING === KOLVETS.LIBRARY routine: -").A(routine).A("-").str();
}

std::string name_line() {
  // Prints the name field at its full width, with trailing blanks, unlike current_name().
  return " File name: " + lib().file_name;
}

// One word of record 1 can be read.
bool RECRDY(int unit, int& status) {
  std::array<std::int32_t, 1> w{};
  // DAREAD takes the record number by reference, so it needs a variable of its own.
  int rec = 1;
  DAREAD(unit, rec, w, 1, status);
  return status == 0;
}

// Reads n words from record `rec` on; returns the transfer status and leaves
// in `rec` the record where a failure happened.
int read_words(int unit, int& rec, std::span<std::int32_t> a, int n) {
  int status = 0;
  DAREAD(unit, rec, a, n, status);
  return status;
}

// Failure exit of TSFKEY after a failed read at `label`.
void tsfkey_transfer_failure(int IUNIT, int label, int rec, int status, int LPRI, int& IERR) {
  // The factor of ten keeps transfer failures apart from TSFKEY's own codes. The cache is dropped
  // before the print test, so a silent call also makes the next one read the file again.
  IERR = 10 * status;
  lib().unit = -1;
  lib().series = -1;
  if (LPRI <= 0) return;
  unit_write(LPRI, error_head("TSFKEY"));
  unit_write(
      LPRI,
      Line().A(" Error return from VEKTA-DMS routine......: -GETREC-  at label").I(label, 4).str());
  unit_write(LPRI, name_line());
  unit_write(LPRI, Line().A(" File unit:").I(IUNIT, 4).str());
  DAERRP(IUNIT, rec, LPRI, status);
}

// Last record of the version of entry e: its four parts one after another
// from the record in word 1, in 64 bits since the words come from the file.
std::int64_t last_record(std::span<const std::int32_t, kEntryWords> e) {
  // For the entry 10, 5, 2, 2, 300 the parts take 1, 1, 1 and 3 records, so the last one is 10 + 6
  // - 1 = 15. An empty part adds nothing.
  return e[0] + records_of(e[1]) + records_of(e[2]) + records_of(e[3]) + records_of(e[4]) - 1;
}

// True when the entry of a version has a negative record or length, or
// points past the end of the file on `unit` or past the 32-bit record
// numbers: a damaged table whose numbers must not steer the reads.
bool damaged_entry(std::span<const std::int32_t, kEntryWords> e, int unit) {
  // Signs come first, because a negative length would lower the sum and could hide another part
  // that is too long.
  if (std::any_of(e.begin(), e.end(), [](std::int32_t v) { return v < 0; })) return true;
  const std::int64_t last = last_record(e);
  // The limit leaves room for one record number past the end: when the last part is empty, its
  // computed start is last + 1, which still has to fit in an int.
  return last >= INT32_MAX || last > unit_record_count(unit);
}

// IVER must already be checked to lie in 1 to 102. The result is a view into the cached table, so
// it shows other data once TSFKEY loads another series.
std::span<const std::int32_t, kEntryWords> version_entry(int IVER) {
  return std::span<const std::int32_t, kEntryWords>(
      lib().versions.data() + static_cast<std::size_t>(kEntryWords * (IVER - 1)), kEntryWords);
}

}  // namespace

// Leaves open units connected; the next call for a unit loads its key and tables again.
void time_series_reset() {
  TSFINI();
}

// Inquires by unit when IUNIT is 1 to 127, otherwise by name when CHFNAM is not blank, and
// otherwise returns -1. The length of CHFNAM is its capacity: a full name that does not fit gives
// -2 or -3 instead of being cut. A unit that is not connected is no error; it returns 0 with LOPEN
// false. IPRINT 0 prints nothing, a negative value prints errors, and a positive one adds the
// returned parameters.
void GETFIF(int& IUNIT, std::string& CHFNAM, std::string& CHACC, std::string& CHFORM, bool& LEXIST,
            bool& LOPEN, int& NXTREC, int& IRECL, int IPRINT, int& IOS, int& IERR) {
  // Blanks the strings without changing their lengths, which serve as the field widths when
  // results are stored.
  CHACC.assign(CHACC.size(), ' ');
  CHFORM.assign(CHFORM.size(), ' ');
  LEXIST = false;
  LOPEN = false;
  NXTREC = 0;
  IRECL = 0;
  IOS = 0;
  IERR = 0;
  auto put = [](std::string& f, std::string_view text) {
    // An empty string takes the whole text; OPNTSF relies on this by passing empty access and form
    // strings.
    f = f.empty() ? std::string(text) : fixed_width(text, f.size());
  };
  std::string full;  // full name of a failed inquiry, for the report
  auto describe_unit = [&](int unit) {
    const bool direct = unit_record_words(unit) > 0;
    put(CHACC, direct ? "DIRECT" : "SEQUENTIAL");
    put(CHFORM, direct ? "UNFORMATTED" : "FORMATTED");
    NXTREC = direct ? 1 : 0;
    // Converts words to bytes, so 128-word records are reported as 512.
    IRECL = 4 * unit_record_words(unit);
  };

  if (IUNIT >= 1 && IUNIT <= kMaxInquireUnit) {
    if (unit_connected(IUNIT)) {
      // Set before the length test, so a name that does not fit still reports the unit as open,
      // while LEXIST stays false.
      LOPEN = true;
      full = unit_file_name(IUNIT);
      if (full.size() > CHFNAM.size()) {
        IOS = kIoNameTooLong;
        IERR = -2;
      } else {
        CHFNAM = fixed_width(full, CHFNAM.size());
        LEXIST = true;
        describe_unit(IUNIT);
      }
    }
  } else if (LENNBL(CHFNAM) > 0) {
    const NameInquiry q = unit_inquire_name(CHFNAM);
    full = q.full_name;
    LEXIST = q.exists;
    LOPEN = q.unit > 0;
    if (q.exists) {
      if (q.full_name.size() > CHFNAM.size()) {
        IOS = kIoNameTooLong;
        IERR = -3;
      } else {
        CHFNAM = fixed_width(q.full_name, CHFNAM.size());
        // A file that exists but is not open leaves IUNIT and the access, form and record fields
        // as they were set above.
        if (q.unit > 0) {
          IUNIT = q.unit;
          describe_unit(q.unit);
        }
      }
    }
  } else {
    IERR = -1;
  }
  // Raises the 0 set for sequential units, and the starting value, to 1.
  NXTREC = std::max(NXTREC, 1);
  IRECL = std::max(IRECL, 0);

  if (IPRINT == 0) return;
  const int m = std::abs(IPRINT);
  // When the full name did not fit, CHFNAM still holds what the caller passed, so the report shows
  // the full name instead.
  const std::string shown = IERR < -1 && !full.empty() ? full : trimmed(CHFNAM);
  if (IERR != 0) {
    unit_write(m, Line()
                      .A(" *** ERROR RETURN FROM ROUTINE -GETFIF-")
                      .A(", IERR =")
                      .I(IERR, 4)
                      .A(" ***")
                      .str());
    if (IERR == -1) {
      unit_write(m, "     ILLEGAL INQUIRE TYPE SPECIFICATION:");
      unit_write(m, Line().A("     UNIT NUMBER ... IUNIT  =").I(IUNIT, 5).str());
      unit_write(m, "     FILE NAME ..... CHFNAM = " + shown);
    } else {
      unit_write(m, IERR == -2 ? "     ERROR RETURN FROM THE -INQUIRE BY UNIT- STATEMENT:"
                               : "     ERROR RETURN FROM THE -INQUIRE BY NAME- STATEMENT:");
      unit_write(m, Line().A("     UNIT NUMBER ..... IUNIT  =").I(IUNIT, 5).str());
      unit_write(m, "     FILE NAME ....... CHFNAM = " + shown);
      unit_write(m, Line().A("     SYSTEM STATUS ... IOS    =").I(IOS, 5).str());
    }
  }
  if (IPRINT > 0) {
    unit_write(m, "     RETURN PARAMETERS FROM ROUTINE -GETFIF-");
    unit_write(m, "     ---------------------------------------");
    unit_write(m, Line().A("     UNIT NUMBER ..... IUNIT  =").I(IUNIT, 6).str());
    unit_write(m, "     FILE NAME ....... CHFNAM = " + shown);
    unit_write(m, "     ACCESS CODE ..... CHACC  = " + trimmed(CHACC));
    unit_write(m, "     FORMAT CODE ..... CHFORM = " + trimmed(CHFORM));
    unit_write(m, Line().A("     EXIST FLAG ...... LEXIST =").L(LEXIST, 6).str());
    unit_write(m, Line().A("     OPENED FLAG ..... LOPEN  =").L(LOPEN, 6).str());
    unit_write(m, Line().A("     NEXT RECORD ..... NXTREC =").I(NXTREC, 6).str());
    unit_write(m, Line().A("     RECORD LENGTH ... IRECL  =").I(IRECL, 6).str());
  }
}

// Opens the file and returns its full name in CHFNAM, as long as it fits there. The key is not
// read here: the cached unit stays -1 after the reset, so the first GTSDIM or RTS makes TSFKEY
// load and check it. The cache is dropped even when the open fails.
void OPNTSF(int IUNIT, std::string& CHFNAM, int IOPEN, int LPRI, int& IERR) {
  TSFINI();
  IERR = 0;
  // OPNFIL and GETFIF get the message unit whatever the sign of LPRI, while the report at the end
  // of this routine needs a positive one.
  const int m = std::abs(LPRI);
  const std::string name = trim_trailing(CHFNAM);
  int known_status = 0;
  const bool too_long = static_cast<int>(name.size()) > kMaxNameLength;
  if (too_long) {
    // A name cut to the field would open another file.
    IERR = -kIoNameTooLong;
  } else {
    OPNFIL(name, IUNIT, IOPEN, kAccessDatabase, 0, 0, 0, 0, m, IERR);
    // Codes from -1 to -900 are taken as negated system status and printed as such later: -2 gives
    // the computer error flag 2.
    if (IERR < 0 && IERR > -901) known_status = -IERR;
  }
  if (IERR == 0) {
    int unit = IUNIT;
    std::string full(kInquiryField, ' ');
    std::string access;
    std::string form;
    bool exists = false;
    bool open = false;
    int next = 0;
    int recl = 0;
    int ios = 0;
    int ierr = 0;
    // Inquires by unit for 1 to 127. For other unit numbers `full` is still blank, so GETFIF
    // returns -1 and the open is reported as failed. The negated unit limits the printing to
    // errors.
    GETFIF(unit, full, access, form, exists, open, next, recl, -m, ios, ierr);
    if (ierr != 0) {
      // The status of the inquiry says more than GETFIF's own code, so it is preferred when there
      // is one.
      IERR = ios != 0 ? -ios : ierr;
      known_status = ios;
    } else {
      const std::string t = trimmed(full);
      // A full name longer than the caller's field is not cut; CHFNAM then keeps the name as it
      // was given, and messages show that one.
      if (t.size() <= CHFNAM.size()) CHFNAM = fixed_width(t, CHFNAM.size());
      lib().file_name = fixed_width(CHFNAM, kNameWidth);
      return;
    }
  }
  if (LPRI <= 0) return;
  unit_write(LPRI, "");
  unit_write(LPRI, error_head("OPNTSF"));
  if (too_long) {
    unit_write(LPRI,
               Line().A(" File name longer than").I(kMaxNameLength, 4).A(" characters").str());
  }
  unit_write(LPRI, " File name..........:" + name);
  unit_write(LPRI, Line().A(" Logical file unit..:").I(IUNIT, 5).str());
  unit_write(LPRI, Line().A(" Error flag value...:").I(IERR, 5).str());
  if (known_status != 0) PRCERR(LPRI, known_status);
  unit_write(LPRI, "");
}

// Compares the key already held in the cache, so the key record must have been read. The same kind
// with another version gives -2 and both versions are printed; another kind gives -1.
void TSFVER(int IUNIT, int LPRI, int& IERR) {
  const TimeSeriesLibrary& L = lib();
  IERR = 0;
  if (L.key[1] == L.kind && L.key[2] == L.version) return;
  if (L.key[1] == L.kind) {
    IERR = -2;
    if (LPRI <= 0) return;
    unit_write(LPRI, error_head("TSFVER"));
    unit_write(LPRI, " File version conflict");
    unit_write(LPRI, name_line());
    unit_write(LPRI, Line().A(" File unit:").I(IUNIT, 5).str());
    unit_write(LPRI, " File created as version:" + unpack4(L.key[1]) + unpack4(L.key[2]));
    unit_write(LPRI, " Current file version is:" + unpack4(L.kind) + unpack4(L.version));
    return;
  }
  IERR = -1;
  if (LPRI <= 0) return;
  unit_write(LPRI, error_head("TSFVER"));
  unit_write(LPRI, " The current file is not initialized as a KOLVETS.TSFile");
  unit_write(LPRI, name_line());
  unit_write(LPRI, Line().A(" File unit:").I(IUNIT, 5).str());
}

// Makes the cached tables match IUNIT and ISER, reading just what has changed. IERR is 0 when they
// match, 1 when the directory has no such series, -1 or -2 for a file of another kind or version
// or without a directory, -5 when the unit has no file name, and ten times the transfer status
// after a failed read.
void TSFKEY(int IUNIT, int ISER, int LPRI, int& IERR) {
  TimeSeriesLibrary& L = lib();
  IERR = 0;
  if (IUNIT != L.unit) {
    // Set before anything is read, so each failure exit below has to put it back to -1; otherwise
    // the next call would take the tables as loaded.
    L.unit = IUNIT;
    L.series = -1;
    L.file_name = fixed_width(kAskingName, kNameWidth);
    int unit = IUNIT;
    std::string name(kInquiryField, ' ');
    int ios = 0;
    int ierr = 0;
    GETFNM(unit, name, 0, ios, ierr);
    // A blank name without an error is treated as a unit with no file connected.
    if (ierr == 0 && LENNBL(name) == 0) ios = kIoNotConnected;
    if (ierr != 0 || ios != 0) {
      IERR = -5;
      L.unit = -1;
      if (LPRI > 0) {
        unit_write(LPRI, error_head("TSFKEY"));
        unit_write(LPRI, " Error in request for file name.");
        unit_write(LPRI, name_line());
        unit_write(LPRI, Line().A(" File unit:").I(IUNIT, 4).str());
        PRCERR(LPRI, ios);
        unit_write(LPRI, "");
      }
      return;
    }
    L.file_name = fixed_width(trimmed(name), kNameWidth);

    int status = 0;
    bool has_directory = false;
    // Record 1 is tried with a single word first. If that fails, `status` is kept and the code
    // goes on to the report for a file that is probably not initialized, rather than the plain
    // transfer failure used further on.
    if (RECRDY(IUNIT, status)) {
      int rec = 1;
      status = read_words(IUNIT, rec, L.key, kKeyWords);
      if (status != 0) {
        tsfkey_transfer_failure(IUNIT, 11, rec, status, LPRI, IERR);
        return;
      }
      if (L.key[1] != L.kind || L.key[2] != L.version) {
        TSFVER(IUNIT, LPRI, IERR);
        if (IERR < 0) {
          L.unit = -1;
          return;
        }
      }
      if (L.key[0] != 0) {
        rec = L.key[0];
        status = read_words(IUNIT, rec, L.directory, kMaxSeries);
        if (status != 0) {
          tsfkey_transfer_failure(IUNIT, 12, rec, status, LPRI, IERR);
          return;
        }
        // The zeros keep the old file's version entries from being used with the new directory.
        L.versions.fill(0);
        has_directory = true;
      }
    }
    if (!has_directory) {
      // Record 1 could not be read (`status`), or it holds a key without a
      // directory.
      if (LPRI > 0) {
        unit_write(LPRI, error_head("TSFKEY"));
        unit_write(LPRI, " The current file is probably not initialized as a KOLVETS.TSFile");
        unit_write(LPRI, name_line());
        unit_write(LPRI, Line().A(" File unit:").I(IUNIT, 5).str());
      }
      // An unreadable record 1 is reported twice, first as a file that is probably not initialized
      // and then as a transfer failure with label 920, which also sets IERR.
      if (status != 0) {
        tsfkey_transfer_failure(IUNIT, 920, 1, status, LPRI, IERR);
      } else {
        // A key without a directory is no time-series file, even when the
        // record itself reads well.
        IERR = -1;
        L.unit = -1;
      }
      return;
    }
  }

  // With a series number out of range the call just loads and checks the file: the version table
  // is emptied and IERR stays 0. GTSDIM and RTS refuse such numbers before they get here.
  if (ISER < 1 || ISER > kMaxSeries) {
    L.series = -1;
    L.versions.fill(0);
    return;
  }
  // A repeated call for the same series ends here without reading, so changes to the table on disk
  // show after another series or file has been used.
  if (ISER == L.series) return;
  L.series = ISER;
  const int first = L.directory[static_cast<std::size_t>(ISER - 1)];
  if (first == 0) {
    IERR = 1;
    L.versions.fill(0);
    return;
  }
  int rec = first;
  const int status = read_words(IUNIT, rec, L.versions, kVersionWords);
  if (status != 0) {
    // Wipes what a partial read may have left; the call below also drops the cached unit and
    // series.
    L.versions.fill(0);
    tsfkey_transfer_failure(IUNIT, 31, rec, status, LPRI, IERR);
  }
}

// Returns the header and sample counts of a version without reading its parts. IERR is 2 for an
// absent series, 3 for an absent version, -3 and -4 for numbers out of range, and -1 when the
// tables cannot be loaded or the entry is damaged. NHEAD and NTS are zeroed with -1 and left alone
// with the other nonzero codes.
void GTSDIM(int IUNIT, int ISER, int IVER, int& NHEAD, int& NTS, int LPRI, int& IERR) {
  IERR = 0;
  // Both range checks come before any file access, and version_entry depends on the second one.
  if (ISER < 1 || ISER > kMaxSeries) {
    IERR = -3;
    framed(LPRI, {error_head("GTSDIM"), " File name....: " + current_name(),
                  Line().A(" File unit....: ").I(IUNIT, 5).str(),
                  Line().A(" Illegal timeseries number..: ").I(ISER, 5).str()});
    return;
  }
  if (IVER < 1 || IVER > kMaxVersions) {
    IERR = -4;
    framed(LPRI, {error_head("GTSDIM"), " File name....: " + current_name(),
                  Line().A(" File unit....: ").I(IUNIT, 5).str(),
                  Line().A(" Timeseries number.......: ").I(ISER, 5).str(),
                  Line().A(" Illegal version number..: ").I(IVER, 5).str()});
    return;
  }
  int status = 0;
  TSFKEY(IUNIT, ISER, LPRI, status);
  if (status == 1) {
    IERR = 2;
    framed(LPRI, {warning_head("GTSDIM"), Line()
                                              .A(" File ")
                                              .A(current_name())
                                              .A(" does not contain time series number:")
                                              .I(ISER, 5)
                                              .str()});
    return;
  }
  // TSFKEY has already printed the details of its error, so all its negative codes become -1 here,
  // with just a heading added.
  if (status != 0) {
    NHEAD = 0;
    NTS = 0;
    IERR = -1;
    framed(LPRI, {error_head("GTSDIM")});
    return;
  }
  const auto e = version_entry(IVER);
  if (e[0] == 0) {
    IERR = 3;
    framed(LPRI,
           {warning_head("GTSDIM"),
            Line().A(" File ").A(current_name()).A(":Time series number.......:").I(ISER, 5).str(),
            Line().A(" have no version number...:").I(IVER, 5).str()});
    return;
  }
  if (damaged_entry(e, IUNIT)) {
    NHEAD = 0;
    NTS = 0;
    IERR = -1;
    framed(LPRI, {error_head("GTSDIM"), " File " + current_name(),
                  Line().A(" Damaged version table, time series number:").I(ISER, 5).str()});
    return;
  }
  NHEAD = e[3];
  NTS = e[4];
}

// Reads one version: DT from part B, then the header, then the samples. On entry NHEAD and NTS
// give the room in HEAD and TS, and the code goes by these numbers, so they must not exceed the
// spans; on return they hold the counts. A short HEAD gets what fits with warning 4, while a short
// TS gets no samples, error -7 and the needed size in NTS.
void RTS(int IUNIT, int ISER, int IVER, int& NHEAD, int& NTS, float& DT,
         std::span<std::int32_t> HEAD, std::span<float> TS, int LPRI, int& IERR) {
  IERR = 0;
  // A negative NHEAD counts as no room, so the length passed to the header read cannot be
  // negative.
  const int room_head = std::max(NHEAD, 0);
  const int room_ts = NTS;
  if (ISER < 1 || ISER > kMaxSeries || IVER < 1 || IVER > kMaxVersions) {
    const bool series_bad = ISER < 1 || ISER > kMaxSeries;
    // When both numbers are out of range, the series is the one reported.
    IERR = series_bad ? -3 : -4;
    NHEAD = 0;
    NTS = 0;
    if (series_bad) {
      framed(LPRI, {error_head("RTS"), " File name..............: " + current_name(),
                    Line().A(" File number............: ").I(IUNIT, 5).str(),
                    Line().A(" Illegal series number..: ").I(ISER, 5).str()});
    } else {
      framed(LPRI, {error_head("RTS"), " File name..............: " + current_name(),
                    Line().A(" File number............: ").I(IUNIT, 5).str(),
                    Line().A(" Timeseries number......: ").I(ISER, 5).str(),
                    Line().A(" Illegal version number.: ").I(IVER, 5).str()});
    }
    return;
  }
  int status = 0;
  TSFKEY(IUNIT, ISER, LPRI, status);
  if (status == 1) {
    IERR = 2;
    NHEAD = 0;
    NTS = 0;
    // Forgets the series so that a repeated call looks in the directory again and returns 2 once
    // more. If it stayed cached, TSFKEY would return 0 at once and the zeroed table would give 3.
    lib().series = -1;
    framed(LPRI, {warning_head("RTS"), Line()
                                           .A(" File ")
                                           .A(current_name())
                                           .A(" does not contain Time Series number :")
                                           .I(ISER, 5)
                                           .str()});
    return;
  }
  if (status != 0) {
    IERR = -1;
    NHEAD = 0;
    NTS = 0;
    framed(LPRI, {error_head("RTS")});
    return;
  }
  const auto e = version_entry(IVER);
  if (e[0] == 0) {
    IERR = 3;
    NHEAD = 0;
    NTS = 0;
    framed(LPRI, {warning_head("RTS"), " File " + current_name(),
                  Line().A(" Time Series number.......:").I(ISER, 5).str(),
                  Line().A(" have no version number...:").I(IVER, 5).str()});
    return;
  }
  // Checked before any part is read, since these numbers decide where the reads start and how long
  // they are.
  if (damaged_entry(e, IUNIT)) {
    IERR = -1;
    NHEAD = 0;
    NTS = 0;
    framed(LPRI, {error_head("RTS"), " File " + current_name(),
                  Line().A(" Damaged version table, time series number:").I(ISER, 5).str()});
    return;
  }

  int label = 0;
  int rec = 0;
  auto read_part = [&](int at, std::span<std::int32_t> into, int n, int lab) {
    // `rec` and `label` outlive the call, so the failure report below can name the record and the
    // read that failed.
    rec = at;
    label = lab;
    status = read_words(IUNIT, rec, into, n);
    return status == 0;
  };
  // The entry lies inside the file, so every part starts at a 32-bit record.
  const int part_b = static_cast<int>(e[0] + records_of(e[1]));
  const int part_c = static_cast<int>(part_b + records_of(e[2]));
  const int part_d = static_cast<int>(part_c + records_of(e[3]));
  bool ok = true;

  std::array<std::int32_t, 2> b{};
  // At most two words are read, the size of `b`, however long part B is. An empty part leaves DT
  // at 0.
  const int nb = std::min(e[2], 2);
  DT = 0.0f;
  ok = read_part(part_b, b, nb, 41);
  // The word holds the bits of a float; a plain conversion would turn them into a large integer
  // value.
  if (ok && nb > 0) DT = std::bit_cast<float>(b[0]);

  if (ok) {
    int n = e[3];
    if (room_head < e[3]) {
      // Too little room for the header is a warning: the first `n` words are returned and the
      // samples are still read.
      n = room_head;
      IERR = 4;
    }
    ok = read_part(part_c, HEAD, n, 42);
    NHEAD = n;
  }
  if (ok) {
    if (room_ts < e[4]) {
      // Replaces a header warning 4 set above. DT and the header are already delivered at this
      // point, so the caller can enlarge TS to NTS and call again.
      IERR = -7;
      NTS = e[4];
      if (LPRI > 0) {
        unit_write(LPRI, "");
        unit_write(LPRI, error_head("RTS"));
        unit_write(LPRI, " The dimension of array TS is too small");
        unit_write(LPRI, Line().A(" Available space........: ").I(room_ts, 5).str());
        unit_write(LPRI, Line().A(" Necessary space........: ").I(e[4], 5).str());
        unit_write(LPRI, " File name..............: " + current_name());
        unit_write(LPRI, Line().A(" Timeseries number......: ").I(ISER, 5).str());
        unit_write(LPRI, Line().A(" Version number.........: ").I(IVER, 5).str());
        unit_write(LPRI, "");
      }
      return;
    }
    NTS = e[4];
    // The samples are transferred straight into the storage of TS, seen as 32-bit words, so no
    // copy or conversion is needed.
    ok = read_part(part_d, as_words(TS), e[4], 43);
  }
  if (!ok) {
    // Clears counts set before the failure, so a caller cannot take a partly filled array for
    // data. The transfer status also replaces a header warning.
    NHEAD = 0;
    NTS = 0;
    IERR = 10 * status;
    if (LPRI > 0) {
      unit_write(LPRI, "");
      unit_write(LPRI, error_head("RTS"));
      unit_write(LPRI,
                 Line()
                     .A(" Error return from VEKTA-DMS routine......: -PUTREC-/-GETREC-  at label")
                     .I(label, 4)
                     .str());
      unit_write(LPRI, name_line());
      unit_write(LPRI, Line().A(" File unit:").I(IUNIT, 4).str());
      DAERRP(IUNIT, rec, LPRI, status);
      unit_write(LPRI, "");
    }
    return;
  }
  // The warning is printed last, once the samples have been read; a failure or a short TS has
  // returned before this. The version is written with two digits, so version 3 of series 12
  // appears as 12.03.
  if (IERR == 4) {
    framed(LPRI, {warning_head("RTS"), " File:" + current_name(),
                  Line().A(" Time Series number.version :").I(ISER, 5).A(".").I(IVER, 2, 2).str(),
                  " Time Series header exceeds current array",
                  Line().A(" Number of elements returned:").I(NHEAD, 5).str(),
                  Line().A(" Number of elements present :").I(e[3], 5).str()});
  }
}

// Drops the cached tables before closing, whichever unit they belong to and even if the close
// fails, so a file opened later on the same unit number has its key read again. The file name is
// kept for the error report.
void CLSTSF(int IUNIT, int ICLOSE, int LPRI, int& IERR) {
  TimeSeriesLibrary& L = lib();
  L.unit = -1;
  L.series = -1;
  CLSFIL(IUNIT, ICLOSE, 0, LPRI, IERR);
  if (IERR == 0 || LPRI <= 0) return;
  unit_write(LPRI, error_head("CLSTSF"));
  unit_write(LPRI, name_line());
  unit_write(LPRI, Line().A(" File unit:").I(IUNIT, 4).str());
  // CLSFIL's code may be negative, but the flag is printed as a positive number.
  PRCERR(LPRI, std::abs(IERR));
}

}  // namespace tendra
