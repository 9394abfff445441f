// KOLVETS, the time-series file reader: direct-access files of 128-word
// records holding up to 512 numbered series, each in up to 102 versions,
// every version with a header of words and a vector of single-precision
// samples. Record 1 is the key (directory record, kind "TSF ", version
// " 2.1"); the directory gives each series its version table of 102 entries
// (first record, lengths of parts A, B, C (header) and D (samples)).
// One file is current at a time; its key, directory and the version table of
// the current series are cached. The library never writes to the file.
//
// Messages go to LPRI when it is positive. Status: 0 success; warnings 1
// (series absent, from TSFKEY), 2 (series absent), 3 (version absent),
// 4 (header cut to the caller's array); errors -1 (not a time-series file or
// damaged), -2 (file version), -3 (series outside 1..512), -4 (version
// outside 1..102), -5 (no file name for the unit), -7 (sample array too
// small), 10 x a record-transfer status for a failed read.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Opens the time-series file CHFNAM (trailing blanks ignored; a name longer
// than 255 characters is refused) on IUNIT with open code IOPEN (kOpen* of
// base/units.h). On success CHFNAM, a field of its own length, receives the
// file's full name when it fits. IERR: the OPNFIL status, or minus the I/O
// status of the unit inquiry.
void OPNTSF(int IUNIT, std::string& CHFNAM, int IOPEN, int LPRI, int& IERR);

// Header length NHEAD and sample count NTS of version IVER of series ISER.
// NHEAD and NTS are set to 0 after a failure to read the file's tables and
// left as they were after a range error or a warning. A version entry with
// a negative word, or whose parts end past the end of the file, gives -1.
void GTSDIM(int IUNIT, int ISER, int IVER, int& NHEAD, int& NTS, int LPRI, int& IERR);

// Reads version IVER of series ISER: DT = first word of part B (the time
// increment), HEAD(1..NHEAD) the header, TS(1..NTS) the samples. On entry
// NHEAD and NTS are the room in HEAD and TS; on return the counts
// delivered. A header longer than NHEAD is cut (warning 4); too few samples
// of room gives -7 with NTS = the count needed, and nothing is read. A
// damaged version entry (as for GTSDIM) gives -1 and reads nothing.
void RTS(int IUNIT, int ISER, int IVER, int& NHEAD, int& NTS, float& DT,
         std::span<std::int32_t> HEAD, std::span<float> TS, int LPRI, int& IERR);

// Closes IUNIT with close code ICLOSE (1 keep, 2 delete, other a plain
// close) and forgets the current file. IERR is the CLSFIL status.
void CLSTSF(int IUNIT, int ICLOSE, int LPRI, int& IERR);

// Makes IUNIT the current file (reading its key and directory) and ISER the
// current series (reading its version table); ISER outside 1..512 leaves no
// series current. IERR 1 when the series is absent.
void TSFKEY(int IUNIT, int ISER, int LPRI, int& IERR);

// Checks the kind and version words of the cached key: 0 when both are the
// library's, -2 for another version, -1 for another kind of file.
void TSFVER(int IUNIT, int LPRI, int& IERR);

// Asks the unit layer about unit IUNIT (1..127) or, otherwise, the file
// CHFNAM. Returns the name left-adjusted in CHFNAM (a field of its own
// length; a name that does not fit is refused with IOS = kIoNameTooLong),
// the access and form texts, whether it exists and is open, the next record
// and the record length in bytes. An inquiry by name also returns the unit
// the file is open on. Reports go to |IPRINT| when IPRINT is not 0;
// IPRINT > 0 also lists the results. IERR: -1 neither unit nor name, -2 the
// inquiry by unit failed, -3 the inquiry by name failed.
void GETFIF(int& IUNIT, std::string& CHFNAM, std::string& CHACC, std::string& CHFORM, bool& LEXIST,
            bool& LOPEN, int& NXTREC, int& IRECL, int IPRINT, int& IOS, int& IERR);

// Forgets the current file and its cached tables; for tests.
void time_series_reset();

}  // namespace tendra
