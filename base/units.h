// Numbered file units: the record run time that every module reads and writes
// through. Units are plain integers because the database files record them.
// Units 5 (standard input), 6 (standard output) and 0 (standard error) are
// preconnected. I/O status values follow the Fortran convention: 0 success,
// -1 end of file, positive an error (an errno value or one of kIo* below).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tendra {

// Open codes of the run time (status argument of OPNFIL).
inline constexpr int kOpenUnknown = 1;
inline constexpr int kOpenOld = 2;
inline constexpr int kOpenNew = 3;
inline constexpr int kOpenScratch = 4;
inline constexpr int kOpenReadOnly = 5;  // old, action READ

// Close dispositions.
inline constexpr int kCloseDefault = 0;  // keep, except scratch files
inline constexpr int kCloseKeep = 1;
inline constexpr int kCloseDelete = 2;

// Direct-access database records: 128 little-endian 32-bit words.
inline constexpr int kRecordWords = 128;
inline constexpr int kRecordBytes = 4 * kRecordWords;

// I/O status values of our own (errno values are used for system errors).
inline constexpr int kIoEnd = -1;                // end of file on a read
inline constexpr int kIoNotConnected = 5001;     // unit not connected
inline constexpr int kIoBadUnit = 5002;          // unit number not usable
inline constexpr int kIoAlreadyConnected = 5003; // unit busy with another file
inline constexpr int kIoWrongAccess = 5004;      // record op on a sequential unit or the reverse
inline constexpr int kIoReadOnly = 5005;         // write to a file opened read-only
inline constexpr int kIoRecordLength = 5006;     // transfer longer than the record
inline constexpr int kIoBadRecord = 5007;        // record number below 1 or beyond 64-bit offsets
inline constexpr int kIoPastEnd = 5008;          // record beyond the end of the file
inline constexpr int kIoExists = 5009;           // status NEW on an existing file
inline constexpr int kIoMissing = 5010;          // status OLD on a missing file
inline constexpr int kIoNameTooLong = 5011;      // name longer than the caller's field
inline constexpr int kIoCannotChange = 5012;     // reopen with other access, status or action
inline constexpr int kIoSameFile = 5013;         // one file named for two files of a run

struct UnitOpen {
  int status = kOpenUnknown;  // open code 1..5; unlisted codes act as unknown
  bool direct = false;        // direct access; else sequential
  bool formatted = true;      // direct-access database files are unformatted
  int recl_words = 0;         // record length in 32-bit words (direct access)
  bool blank_zero = false;    // blanks in numeric input fields read as zeros
};

// Connects `unit` to file `name` (ignored for scratch). Reopening a unit on the
// file it already holds keeps the connection; as in a Fortran run time the
// reopen may not change the access, the record length, the action (read-only
// or not) or the status (OLD, or the status of the first open unless NEW), else
// kIoCannotChange and the connection stays as it was. Returns I/O status.
int unit_open(int unit, std::string_view name, const UnitOpen& how);

// Disconnects the unit (kClose*). A unit not connected closes silently (0).
int unit_close(int unit, int disposition = kCloseDefault);

bool unit_connected(int unit);

// Full (absolute) name of the file on a connected unit; empty otherwise.
std::string unit_file_name(int unit);

// Line number of the last line read from a sequential unit: the line ends
// in its file before the next record, a last line without its end counted.
// -1 when the file cannot be read again from its start (a terminal, a pipe)
// or the unit is not a connected sequential unit.
long long unit_line_number(int unit);

// Record length in words of a direct-access unit, 0 for sequential units.
int unit_record_words(int unit);

struct NameInquiry {
  bool exists = false;
  int unit = 0;  // unit the file is connected to, 0 when none
  std::string full_name;
};
NameInquiry unit_inquire_name(std::string_view name);

// Sequential formatted transfers. unit_write appends one line (a newline is
// added); unit_read fills `line` without its newline (a trailing CR is kept;
// readers that care strip it) and returns kIoEnd at end of file. A line is
// at most 1 MiB (1,048,576 bytes): of a longer one, or of input without line
// ends, `line` receives the first 1 MiB with status kIoRecordLength, and the
// next read goes on with the rest of it as if it were a line of its own. A
// caller that reads on after that status therefore sees a cut line's tail
// as the next line; the readers of this system take any status other than
// 0 as the end of their input.
int unit_write(int unit, std::string_view line);
int unit_read(int unit, std::string& line);

// Writes `text` on a sequential unit without ending the line and flushes it:
// a prompt that the answer is typed after.
int unit_write_prompt(int unit, std::string_view text);

// Writes `count` empty lines (none for count <= 0); the first failing I/O
// status, or 0.
int unit_write_empty(int unit, int count);

int unit_flush(int unit);
int unit_rewind(int unit);
int unit_backspace(int unit);

// Direct-access transfers of `nbytes` (at most the record length) at record
// `rec` (from 1). A short write zero-fills the rest of the record, so a file
// always holds whole records; reading a record past the end gives kIoPastEnd.
int unit_write_record(int unit, std::int64_t rec, const void* data, std::size_t nbytes);
int unit_read_record(int unit, std::int64_t rec, void* data, std::size_t nbytes);

// Number of whole records in a direct-access file (for checks of sizes read
// from files); -1 when the unit is not a connected direct-access unit.
std::int64_t unit_record_count(int unit);

// Empties the file on `unit` (a regular file is cut to length 0) and places a
// sequential unit at its start. I/O status.
int unit_empty(int unit);

// I/O status of the first output of the process that did not reach its file
// (a write, flush or close that failed), with the file's name; 0 when every
// output so far succeeded. A program checks it after closing its units: a
// lost print or result file must not end as a success.
int units_output_failure(std::string& name);

// The end of a program's run: closes every unit, then, when an output failed
// (units_output_failure), says so on standard error, naming PROGRAM and the
// file, and turns an exit code of 0 into FAILED_CODE. Returns the exit code.
int units_finish_run(std::string_view program, int exit_code, int failed_code);

// Flushes every unit that has buffered output.
void units_flush_all();

// Flushes and closes every unit (scratch files are deleted); the terminal units
// stay connected.
void units_close_all();

// Ends the process after a fatal error: closes and flushes every unit, calls
// the stop report when one is set, then exits with `exit_code` (callers pass
// a non-zero code).
[[noreturn]] void stop_run(int exit_code);

// The routine that stop_run calls with the exit code once the units are
// closed: a batch module's report of its failed run on standard error. None
// (nullptr) by default.
void set_stop_report(void (*report)(int exit_code));

// Closes everything and reconnects the terminal units; for tests.
void units_reset();

// Standard units of the terminal.
inline constexpr int kUnitStdin = 5;
inline constexpr int kUnitStdout = 6;
inline constexpr int kUnitStderr = 0;

}  // namespace tendra
