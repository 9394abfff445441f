// The internal commands of the command processor (help, output file, abort,
// editing characters, switches) and the dialogue around a command: the
// prompt of a missing parameter, its explanation after "?", the editing of
// input lines and command names written out. Output goes to the current
// output unit of the reading state; every line but a prompt begins with
// one blank.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "command_processor/parameter_values.h"

namespace tendra::cmdproc {

// Executes internal command ICOM(1). IERR 0, or the dispatch status of a
// failed executor: -1 OUTPUT-FILE, -2 ABORT, -3 editing characters, -4
// switches, -5 not implemented, -6 macro commands.
void INTCOM(std::span<const int> ICOM, const CommandValues& values, int& IERR);

// HELP: lists all commands (blank text) or those the text names, with the
// help lines of a single user command; pauses every 20 user names on the
// terminal.
void HLPCMD(const CommandValues& values, int& IERR);

// OUTPUT-FILE: output to the terminal, or to the named file on system unit
// 6. IERR -1 close failure, -2 open failure (also for binary data in the
// file of that name, IOSTAT kIoExists), -4 unit 6 unusable.
void OUTFIL(const CommandValues& values, int& IERR);

// ABORT: an answer N or NO confirms and stops the run (exit code 2).
void ABORTC(const CommandValues& values);

// CHANGE-EDIT-CHARACTER (4) and LIST-EDIT-CHARACTERS (5). IERR -1 values
// not single, -2 the character cannot edit (message 147).
void EDTCHR(int command, const CommandValues& values, int& IERR);

// ECHO-COMMANDS (6), CHECKOUT-MODE (7), REPEAT (8) and SWITCH-STATUS (9).
void SWTCMD(int command, const CommandValues& values, int& IERR);

// CHANGE-PARAMETER-DEFAULT and -RANGE: says they are not implemented.
void NOTIMP(int& IERR);

// The prompt (60 characters) of a missing parameter of parameter row `row`
// of the current command's set: leading text, " / ", default, " / :".
void BLDPRM(std::string& prompt, std::string_view leading_text, int row);

// Explains parameter row `row` of the current command's set: help lines,
// type, default, range, valid entries, case option. IERR -1 for an internal
// command (message 154), -2 a help line cannot be read (message 11).
void PARHLP(int row, int& IERR);

// Applies the delete-one-character, delete-parameter and delete-command
// characters (positions in `table`) to `line`, which keeps its length.
void EDTLIN(std::string& line, std::string_view table, const std::array<int, 3>& edit,
            int& IERR);

// The name of `command` of set 1 (internal) or the user set, its words
// joined by "-", into `text`, which keeps its length; blank when the number
// is not a command of the set or the name does not fit.
void CMDNAM(std::string& text, int command, int set);

}  // namespace tendra::cmdproc
