// Module file opening: the batch modules read the names of their files from
// standard input, one per line, in a fixed order per module, and open each
// on its standard unit of the installation-parameter table. Progress goes to
// the terminal. The file slots are fixed whatever the module:
//   1 input, 2 print, 3 model database, 4 system file, 5 static results,
//   6 irregular sea, 7 dynamic results, 8 frequency-domain results,
//   9 static dump or plot file, 10 dynamic dump, 11 VIV results,
//   12 key-results file, 13 time-series file (12 and 13 named here).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tendra {

inline constexpr int kModuleFileSlots = 13;
// Longest name of a module file and of the random-access file.
inline constexpr int kModuleFileNameLength = 256;
inline constexpr int kRafFileNameLength = 80;

// Reads and opens the files of module MODULE (compared on six characters:
// KAVRIN, LOSTEG, MURVAL, PELTOS, PESKAR, HUXLAN, DAVKET; any other name
// opens only the input and print files). NAMES receives the name of each
// slot as read or made; FLAGS is 1 for a slot opened, 0 otherwise, and -1 at
// the running number of a failed file in the module's sequence. LPRI
// returns the print unit. IERR: 0, or the failed opener's status; -1 when
// standard input ends before all names are read; minus kIoNameTooLong for
// a name longer than 256 characters; minus kIoSameFile when a file written
// by the run is also named for another of its files (compared by device and
// inode, so other spellings and links count): all names are read first, and
// the first file of such a pair is refused before anything is written to it.
// Inputs (and the model database after KAVRIN) are opened read-only.
void FILOPN(std::string_view MODULE, std::span<std::string, kModuleFileSlots> NAMES,
            std::span<std::int32_t, kModuleFileSlots> FLAGS, int& LPRI, int& IERR);

// Names are read as they come when standard input is not a terminal; at a
// terminal each read is preceded by a prompt naming the file's role
// ("input file: ", "print file: ", ...), the order of module_file_roles.

// For MURVAL, reads one more name from standard input and opens the
// random-access file of named arrays on unit 33 (room for 20000 arrays):
// ISTAT 2 opens an existing file, any other code creates it. Reports go to
// the terminal and to LPRI. Any other module: nothing, IERR = 0. IERR -1
// for a blank, missing or over-long (more than 80 characters) name or a
// failed open. ISPARE is not used.
void RAFOPN(int ISPARE, std::string_view MODULE, int ISTAT, int LPRI, int& IERR);

// Name of the output module's time-series file for print file PRINT_NAME:
// leading blanks dropped, cut before the last "_" of the last path
// component or after its last non-blank character when it has none, at most
// 246 characters, then "_peskar.ts".
std::string time_series_file_name(std::string_view PRINT_NAME);

// The roles of the files whose names module MODULE reads from standard input,
// in their order (MURVAL's last one is read by RAFOPN): "input file",
// "print file", "model database", ...; a role that may be left blank says so.
std::vector<std::string> module_file_roles(std::string_view MODULE);

// Whether FILOPN and RAFOPN prompt for the names: when standard input is a
// terminal.
bool module_prompts_for_names();

// The command line of a batch module: with "--help" (or "-h") writes to
// standard output what PROGRAM reads and writes, its file names in their
// order, and returns true (the program then ends with code 0). Other
// arguments are not used: a note on standard error says that the names
// come from standard input, and false is returned.
bool module_command_line(std::string_view PROGRAM, int argc, char** argv);

// The message lines of the first error report in the lines of a print file:
// the text that a failing routine wrote before or after its error-stack
// entry, without the traceback lines ("*** ERROR RETURN FROM ROUTINE",
// "*** AT OR NEAR LABEL" and the like). Empty when the file holds none.
std::vector<std::string> first_error_text(std::span<const std::string> lines);

// The end of a batch module's run: units_finish_run, and for a non-zero exit
// code the reason on standard error: PROGRAM, the exit code, the first error
// text of the print file that FILOPN opened and that file's path, so that a
// failure is seen at the terminal. The print file is left as it is. Returns
// the exit code. FILOPN makes the same report the stop report of stop_run,
// so that a fatal stop deep in the run is seen alike.
int module_finish_run(std::string_view PROGRAM, int exit_code, int failed_code);

}  // namespace tendra
