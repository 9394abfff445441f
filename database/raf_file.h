// RAFLIB, the random-access file of named arrays: integer, real and double
// arrays, numbered 1 to a maximum fixed at creation, on an unformatted
// direct-access file of 128-word records. Records 1-2 hold a 1024-character
// key block, the file-pointer table follows in blocks of 64 four-word
// entries (start record, type, elements reserved, elements held), and the
// array data follow the table, each array on whole records.
//
// Status codes: 0 success, 1000 + k for message k of raf_messages.h. Errors
// come back negative when they were printed; raf_failed() tells a failure
// from information whatever the sign. Up to ten files are open at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// Data types of the file-pointer entries.
inline constexpr int kRafInteger = 1;
inline constexpr int kRafReal = 2;
inline constexpr int kRafDouble = 3;

// Opens file CHFNAM (trailing blanks ignored) on IUNIT for the named-array
// layer: CHSTAT beginning "OLD" opens an existing file and checks its key
// block; any other status creates the file (status UNKNOWN) with room for
// MAXARR arrays. A file already on IUNIT is closed first. LPRI is the
// library's message unit; a failure text goes through MSGBUF to MSGARR.
// IERR is set to -1 on failure and left alone on success.
void INIRAF(std::string_view CHSTAT, std::string_view CHFNAM, int MAXARR, int IUNIT,
            std::span<std::int32_t> MSGARR, int LPRI, int& IERR);

// Initialises the library: LPRI becomes the first unit of warnings, errors
// and fatal errors (information is not printed); the write count restarts.
// The file table is kept.
void RAFINI(int LPRI);

// Writes the changed file-pointer blocks and the key block of the file on
// IUNIT when anything was written since RAFINI, closes the unit (the file
// stays) and frees its slot. No file on IUNIT is not an error (IERR 0).
void RAFCLS(int IUNIT, int& IERR);

// Opens the existing file CHFNAM on IUNIT and checks its key block; a blank
// name means raf<unit>.raf. A failed open leaves the unit closed and the
// slot free.
void RAFOLD(int IUNIT, std::string_view CHFNAM, int& IERR);

// Opens CHFNAM on IUNIT with status NEW, UNKNOWN or OLD (first letter of
// CHSTAT, either case) and writes an empty file with room for MAXARR
// arrays: key block and a zero file-pointer table. A failed open leaves the
// unit closed and the slot free.
void RAFNEW(int IUNIT, std::string_view CHFNAM, std::string_view CHSTAT, int MAXARR, int& IERR);

// Write N integers, reals or doubles as array IARR of the file on IUNIT.
// The first write allocates N elements; a later write may hold fewer
// elements but not more, and must keep the type.
void RAFPIN(std::span<const std::int32_t> IA, int N, int IARR, int IUNIT, int& IERR);
void RAFPRE(std::span<const float> RA, int N, int IARR, int IUNIT, int& IERR);
void RAFPDP(std::span<const double> DA, int N, int IARR, int IUNIT, int& IERR);

// Writes the N doubles of DA as reals (type 2), rounding them into the
// caller's work array RA first (RA(1..N) is overwritten).
void RAFPDW(std::span<const double> DA, int N, std::span<float> RA, int IARR, int IUNIT, int& IERR);

// Writes the changed file-pointer blocks and the key block of the file on
// IUNIT, so that the file on disk is consistent.
void RAFUPD(int IUNIT, int& IERR);

// Reads array IARR of the file on IUNIT into IA, RA or DA, converting the
// byte order of files from the other byte-order group. N is the caller's
// element count: at least the elements held and at most those reserved;
// the elements held are read. Codes as for the writes, plus 1048 for an
// array never written and 1023 for a read-locked file.
void raf_read_int(std::span<std::int32_t> IA, int N, int IARR, int IUNIT, int& IERR);
void raf_read_real(std::span<float> RA, int N, int IARR, int IUNIT, int& IERR);
void raf_read_double(std::span<double> DA, int N, int IARR, int IUNIT, int& IERR);

// File-pointer entry of array IARR of the file on IUNIT: start record (0 when
// never written), type, elements reserved and held.
struct RafEntry {
  int address = 0;
  int type = 0;
  int reserved = 0;
  int held = 0;
};
void raf_entry(int IARR, int IUNIT, RafEntry& entry, int& IERR);

// Control values of the key block of the file on IUNIT as the library holds
// them: first table record, maximum and highest array number, next free
// record. All 0 when no initialised file is on IUNIT.
struct RafControl {
  int mfpadr = 0;
  int mfpmax = 0;
  int mfpcur = 0;
  int mfpnxt = 0;
};
RafControl raf_control(int IUNIT);

// Closes every unit of the file table without writing, empties the table
// and clears the message units; for tests.
void raf_reset();

}  // namespace tendra
