// Messages of the random-access file library: the table of 80 numbered texts
// (codes 1000 to 1079) with their severities, the message routine that
// prints them and signs the returned code, the trace line of a routine that
// passes a failure on, the mapping of record-transfer failures, date and
// time texts, and the message buffer through which failure texts reach a
// unit or a caller's array.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Severities of the message table.
inline constexpr int kRafInfo = 1;
inline constexpr int kRafWarning = 2;
inline constexpr int kRafError = 3;
inline constexpr int kRafFatal = 4;

// Prints the message of code |IERR| for library routine ROUTINE (LABEL 0 =
// none) with the number IVAL (-12345 prints as "<UNKNOWN>") and the text
// TEXT on the units set for its severity. IERR returns |IERR|, negated for
// errors and fatal errors that were printed.
void RFMESS(int& IERR, std::string_view ROUTINE, int LABEL, int IVAL, std::string_view TEXT);

// TEXT (70 characters), severity ISEV and kind KIND of code ICODE; a code
// outside the table reads "Error no" with the code, severity 3, kind 0.
void RFMTXT(int ICODE, std::string& TEXT, int& ISEV, int& KIND);

// Squeezes every run of blanks inside LINE to one blank; the trailing blanks
// stay, so LINE keeps its length.
void RFSQZB(std::string& LINE);

// Puts IVAL (without leading blanks; -12345 as "<UNKNOWN>") in place of the
// first "<I>" of TEXT and CTEXT in place of the first "<A>". TEXT keeps its
// length: what moves past its end is lost, blanks fill a shortened text.
void RFSUBS(std::string& TEXT, int IVAL, std::string_view CTEXT);

// Writes an empty line and " *** Error return from " ROUTINE to the units of
// severity 3.
void RFTRAC(std::string_view ROUTINE);

// Turns a failed record transfer into a library code and prints it: the
// transfer codes -991 to -995 become 1041 to 1045, any other failure 1035
// (IOP write) or 1036 (otherwise) with the I/O status as number. IERR
// returns the code signed by RFMESS.
void RFIOER(int& IERR, std::string_view ROUTINE, int LABEL, int IOP);

// Date and time of now: FORM 1 "yyyymmdd  hhmmss" (16 characters), FORM 2
// "yy-mm-dd hh:mm:ss" (17); any other FORM gives 16 blanks.
void RFTIME(std::string& TEXT, int FORM);

// With MSGARR(1) > 0, writes TEXT up to its last non-blank to that unit (a
// line feed in TEXT starts a new line). Otherwise MSGARR is a message buffer
// of MSGARR(2) words prepared by its owner (word 1 = -321): CHOPT "S..."
// stores TEXT under code ICODE (a negative code displaces stored warnings
// and is kept against later positive ones; overflow cuts the text and
// stores -103), CHOPT "F..." fetches the stored text into TEXT (its length
// is the field). Nothing happens to a buffer of 100 words or fewer, and
// nothing is written outside MSGARR.
void MSGBUF(std::span<std::int32_t> MSGARR, int ICODE, std::string& TEXT, std::string_view CHOPT);

// True for a returned library code that stands for a failure: a negative
// code, or an error or fatal error that came back positive because no unit
// was set to print it.
bool raf_failed(int code);

}  // namespace tendra
