// The "@" commands of the question-answer dialogue: record questions and
// answers into a macro file (OPEN, CREATE), replay one (DO), close it
// (CLOSE), list a file (LIST), step back in the replayed file (BACK), set and
// report the switches (WAIT, DISPLAY, RANGE, BATCH, FILE, RESULT, IDENT,
// STATUS), write messages (MSG, MSG_F), start a shell (SPAWN, PAUSE) and
// list the command set (HELP). Macro-file names without "." are upper-cased
// and get ".MAC".
//
// Files named by a command must be ordinary files (or, for OPEN, CREATE and
// MSG_F, absent): a device or a pipe is refused like a file that cannot be
// opened. MSG_F appends to an existing file; "@ MSG_F file REPLACE"
// rewrites it.
#pragma once

#include <array>
#include <string_view>

namespace tendra {

// Executes one command line (the "@" already replaced by a blank; the part
// before the first apostrophe counts, without one the first 70 characters).
// code: 1, or 2 after SPAWN, PAUSE, LIST and after CLOSE of the last level
// with IDISP 0. IFILE, IRESU and the pair of switches 5 and 6 are handed
// back. IERR is left alone on success; -1 when OPEN, CREATE, DO or LIST
// fail, and the decoder's status (-1 blank, 1 unreadable) for a bad FILE,
// RESULT or IDENT value. With IBATCH 2 a negative IERR ends the run.
void MACCMD(std::string_view line, int& IFILE, int& IRESU, std::array<int, 2>& pair56, int& code,
            int& IERR);

// Shell escape of SPAWN and PAUSE: starts the interactive shell "ksh" and
// waits for it to end, with the leave and welcome lines on `unit`. In batch
// mode, or when standard input is not a terminal, no shell is started and
// a refusal line is written instead, so a scripted run can neither hang
// nor run commands from its input.
void MACSPN(int unit);

// Whether standard input is a terminal: isatty(0), unless a test installs
// its own check; nullptr restores isatty(0).
using TerminalCheck = bool (*)();
void set_terminal_check(TerminalCheck check);
bool input_is_terminal();

}  // namespace tendra
