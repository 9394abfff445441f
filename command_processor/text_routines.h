// Small text and terminal routines shared by the whole command processor.
#pragma once

#include <string>
#include <string_view>

namespace tendra::cmdproc {

// Writes `text` on `unit` without ending the line, so that the answer is
// typed after it, and forces the terminal output out.
void WRPROM(std::string_view text, int unit);

// A printable character (codes 32-126) maps to itself, any other to a blank.
char CHRNRM(char c);

// Reads one line of at most 160 characters (the rest is dropped, a final
// carriage return too) from `unit`. IERR 0, -13 at end of file, -11 on a
// read error; IOS is the run-time I/O status.
void REDLIN(int unit, std::string& line, int& IERR, int& IOS);

}  // namespace tendra::cmdproc
