// Start-up of the command processor and the command-definition file it
// loads: direct access, 80-byte records, little-endian 32-bit integers and
// IEEE single reals; each section starts on a new record and packs its items
// back to back (80 div the item width per record).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra::cmdproc {

inline constexpr int kDefinitionRecordBytes = 80;

// Starts the command processor: builds the internal tables, takes system
// parameters 1-9 from `parameters` and number 10 from `definition_unit`,
// opens and reads the definition file `file_name` (asked for on the terminal
// when blank) and writes the banner. IERR 0 ready, -1 invalid system
// parameters (a negative one, or 0 in number 2, 5 or 10), -2 the file
// cannot be opened. A file that cannot be read or exceeds a limit is a fatal
// message that stops the run.
void VOKA(int definition_unit, std::string_view file_name, std::span<const int> parameters,
          int& IERR);

// Record transfer of `count` items between items[0..] and `unit` from record
// `record` on, which is advanced past every record transferred (also past a
// failed one). Direction 2 reads, 1 writes, 0 only advances the counter;
// form 2 unformatted, 1 formatted (I8 integers, 1PE10.2 reals). IERR -991
// unit not 1-99, -992 direction, -993 form, -994 record below 1, -995
// negative count (or beyond the array), -996 no item fits a record,
// otherwise minus the run-time I/O status. Character items are `length`
// characters each.
void TRFTXT(int unit, int direction, int form, int& record, std::span<std::string> items,
            int length, int count, int& IERR);
void TRFINT(int unit, int direction, int form, int& record, std::span<std::int32_t> items,
            int count, int& IERR);
void TRFREA(int unit, int direction, int form, int& record, std::span<float> items, int count,
            int& IERR);

// Opens `name` on `unit`: |kind| 1 sequential formatted, 2 direct access of
// 20-word records, 3 of 21-word records; a positive kind an existing file
// (a direct-access one for reading only), a negative kind creates it when
// missing. IERR -1 output unit not positive, -2 bad kind, -3 kind 1 with
// flag 1, -10 the open failed (IOS the run-time status).
void OPNUNT(std::string_view name, int unit, int kind, int flag, int output_unit, int& IERR,
            int& IOS);

// Writes `prompt` without ending the line on output_unit and reads the
// answer from input_unit into `answer`, which keeps its length: the room is
// that length minus the prompt (without trailing blanks) and one. IERR -30
// no room (message 30), -13 end of input, -11 read error.
void ASKLIN(std::string& answer, std::string_view prompt, int input_unit, int output_unit,
            int& IERR, int& IOS);

// Opens the definition file on `unit` (kind 2); a blank name is asked for on
// the terminal. IERR -2 when it cannot be opened (message 10) or the
// terminal input ends while asking.
void OPNDEF(std::string_view name, int unit, int input_unit, int output_unit, int& IERR);

// Reads the definition file on `unit` into the user command set and the
// header. IERR 0, or -1 to -9 after a fatal message (which stops the run).
void REDDEF(int unit, int output_unit, int& IERR);

}  // namespace tendra::cmdproc
