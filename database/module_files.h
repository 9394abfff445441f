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

}  // namespace tendra
