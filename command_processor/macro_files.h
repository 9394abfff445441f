// Macro files of the command processor: DEFINE-MACRO, END-MACRO,
// DELETE-MACRO, EXECUTE-MACRO and LIST-MACROS on the macro unit (system
// parameter 5). A macro file is a text file of records: a header ">M,name",
// the recorded lines, ">E"; after the last macro ">ENDFILE"; a deleted
// macro's header reads ">D,NAME".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "command_processor/parameter_values.h"

namespace tendra::cmdproc {

// Executes macro command ICOM(1) = 12..16; the file name is text parameter
// 1, the macro name parameter 2. IERR -1 the file cannot be opened, -3 the
// final close of END-MACRO or DELETE-MACRO failed; other failures are
// reported by their messages and end with the status of the close after
// them. A macro file is a regular file (a device or a folder is refused as
// one that cannot be opened, message 10), EXECUTE-MACRO and LIST-MACROS
// read it read-only, DEFINE-MACRO refuses binary data there (IOSTAT
// kIoExists), and an EXECUTE-MACRO read from a macro after 100 in a row
// without a terminal line ends the macro running instead (message 159).
void MACCMD(std::span<const int> ICOM, const CommandValues& values, int& IERR);

// Reads `unit` forward to the header of macro `name` (case ignored; a
// shorter name selects the first macro it begins). `buffer` (80
// characters) receives the header upper-cased. IERR -1 blank name, -2
// buffer not 80 characters, -3 end of file, -4 read error, -5 the
// backspace (flag 1) failed.
void FNDMAC(std::string& buffer, int unit, std::string_view name, int backspace, int& IERR);

// Reads `unit` forward to the record ">ENDFILE"; IERR -1 at end of file or
// on a read error. With flag 1 the unit is placed back before it.
void SKPEND(std::string& buffer, int unit, int backspace, int& IERR);

// Closes `unit`: IERR -1 unit not positive, -2 close failure (IOS).
void CLSUNT(int unit, int& IERR, int& IOS);

}  // namespace tendra::cmdproc
