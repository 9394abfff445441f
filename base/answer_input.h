// The answer reader of the question-answer dialogue. Every answer line comes
// through here, from the terminal (LUNIN) or from a macro file being
// replayed; questions and answers are recorded into a macro file while one is
// open for writing. Lines starting with "@" are macro commands
// (base/macro_commands.h), lines whose first item starts with an apostrophe
// are comments, and a replayed line with "&" is continued on the next line.
// All state is the switch block and macro state of base/dialogue_switches.h.
//
// Unit 0, the start value of LUNIN, LUNOUT and LUMAC, is the console: reads
// from it come from standard input (unit 5), writes go to standard output
// (unit 6). Prompts cannot leave the cursor on their line, since a unit
// writes whole lines: a prompt is a line ending in one blank.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tendra {

// Copy of the switches handed back to the callers of the dialogue.
struct SwitchCopy {
  int IWAIT = 0;
  int IDISP = 0;
  int IFILE = 0;
  int IRESU = 0;
  std::array<int, 2> pair56{};  // switches 5 and 6
  int IBATCH = 0;
  int MACLEV = 0;
  int IMACIN = 0;
  int IMACOUT = 0;
  int LUNIN = 0;
  int LUNOUT = 0;
};

// Codes of MACANS and of the macro commands.
inline constexpr int kAnswerRead = 0;    // an answer line was read
inline constexpr int kAnswerEmpty = 10;  // the line has no item
// 1 or 2: a comment, a command or the end of a macro file; ask again.

// Codes of MACERR.
inline constexpr int kErrorAccept = 1;    // accept the answer
inline constexpr int kErrorIgnore = 2;    // ignore the line
inline constexpr int kErrorStopped = 3;   // macro input stopped
inline constexpr int kErrorTerminal = 4;  // read this answer from the terminal

// Exit code of a run ended by the dialogue.
inline constexpr int kDialogueStopExit = 1;

// Copies the switches (all of SwitchCopy) to the caller.
void MACSWT(SwitchCopy& sw);

// Reads one record from `unit` into `line`, whose size is the buffer length:
// the record is cut or blank-padded to it (a trailing CR is dropped).
// end_flag: 0 read, 1 end of file, -s read error with I/O status s. In the
// silent state nothing is read and line and end_flag keep their values.
// The 21st end of input in a row (read errors count too) ends the run with
// "Program terminated by routine MACRLN" on standard output.
void MACRLN(int unit, std::string& line, int& end_flag);

// Writes text to its last character that is neither blank nor NUL (one
// blank for an all-blank text). Identifier "CLEAR" writes nothing; on LUNOUT
// identifier "$" marks a prompt (the text and one blank). Nothing is written
// on LUNIN or LUNOUT in the silent state.
void MACWRT(std::string_view identifier, int unit, std::string_view text);

// Reads one answer line into `line` (its size is the buffer length; the first
// N characters are looked at). terminal = 1 reads LUNIN even while a macro
// file is replayed. `question` is squeezed in place (first 75 characters)
// and used to prompt again after an end of input on the terminal. Commands
// (lines whose first non-blank character is "@") are recognised and executed
// on the whole line, whatever N. code: kAnswerRead, kAnswerEmpty, or 1 and 2 for a
// comment, command or end of a macro file. recording_unit is the unit of the
// file being recorded, else LUNOUT. IERR -1: the terminal input ended in
// batch mode, or a command failed (the run ends with IBATCH 2).
void MACANS(int terminal, std::string& question, std::string& line, int N, int& code,
            SwitchCopy& sw, int& recording_unit, int& IERR);

// Compares the first NWCK (switch 16) words of a replayed identifier with
// those of the question; match 1 when they agree or NWCK is 0. A macro word
// may abbreviate the question word, "*" matches anything, and ".5" matches
// "0.5". With split 1 the identifier is split anew; otherwise the words of
// the last split are used.
void IDCHK(int split, std::string_view macro_ident, std::string_view question, int& match);

// Error dialogue after a replayed answer failed: kind 1 the identifiers
// differ, any other kind wrong input. `line` is squeezed in place. In batch
// mode IERR = -1 after all macro files are closed (IBATCH 1) or the run ends
// (IBATCH 2); otherwise the user picks code kError*: S closes all macro
// files, R steps the macro file back so the line is read again.
void MACERR(int kind, std::string& line, std::string_view question, int& code, SwitchCopy& sw,
            int& IERR);

// Closes every open macro level, innermost first, with a message for each
// (not with IBATCH 2); IMACIN and IMACOUT become 0.
void MACEND();

// Ends the run at once, without a message, with exit code kDialogueStopExit.
[[noreturn]] void MACSTP();

// The unit read for `unit` and the unit written for `unit`: the console unit
// 0 maps to standard input and standard output.
int dialogue_read_unit(int unit);
int dialogue_write_unit(int unit);

}  // namespace tendra
