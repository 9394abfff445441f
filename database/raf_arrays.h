// Named arrays booked for the random-access file: the dynamic module books
// its system-condition arrays (structure, control, global, result and
// restart data) as named arrays of the work array with a type and a store
// class, and ARSTOR copies the arrays that a store instruction selects to the
// random-access file of named arrays under computed file array numbers. The
// bookkeeping lies in three named arrays of the work array made by ARINIT:
//   NUMRAF  counts per store class and their backup, key length, highest
//           array number scanned, file-number offset;
//   KEYRAF  one 10-word key record per array number (data code, words per
//           element, elements, class code, structure/result/restart
//           numbers, single-precision flag, position);
//   IARRNM  the two-word name code of each array number.
// IERR of ARBOOK, ARPOIN, ARFREE, ARINFO, ARUPDA, ARZERO and ARINIT is
// lowered by 1 per failure; ARSTOR sets it to -1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/one_based.h"

namespace tendra {

// Books the named array NAME (up to 8 characters, trailing blanks ignored)
// with NLEN elements of TYPE ("IN", "SP", "DP", or "RE": double held,
// stored as reals) and store class CLASS ("STRU", "REST", "POST", "S+RS",
// "RS+S", "S+PO", "PO+S", "CTRL", "GLOB", "EXCL", "-AR-", "SCRA", "SKIP").
// IPOS returns its position in units of its element size. Booking the same
// name again with the same type and length returns the same position; a
// released array is booked again. Failure texts go through MSGBUF to MSGARR
// (a message unit in MSGARR(1), or a message buffer). NUMRAF counts outside
// 0 to the number of key records, or a negative file-number offset, are a
// damaged booking and fail the call.
void ARBOOK(std::span<std::int32_t> MCM, std::string_view NAME, int& IPOS, int NLEN,
            std::string_view CLASS, std::string_view TYPE, std::span<std::int32_t> MSGARR,
            int& IERR);

// Position IPOS of the booked array NAME; a report on LPRI when it is not
// allocated or released.
void ARPOIN(std::span<std::int32_t> MCM, std::string_view NAME, int& IPOS, int LPRI, int& IERR);

// Writes the arrays of the store classes that instruction INSTR selects to
// the random-access file on IUNIT (then RAFUPD): "**Store structure data **",
// "**Overwrite control data*", "**Overwrite global data**",
// "**Store exclusive data  *", "**Store result data    **",
// "**Store restart data   **"; "**Override NUMRAF backup*" fixes the
// current counts as the file layout and stores nothing. ISTEP is the store
// step; DWA is the work array as doubles. Reports on LPRI. A damaged
// booking (NUMRAF as for ARBOOK) stores nothing; an array whose key record
// holds an element count beyond the array, or structure, result or restart
// numbers beyond the counts, ends the store as a failure of that array.
void ARSTOR(std::span<std::int32_t> MCM, f1view<double> DWA, std::string_view INSTR, int ISTEP,
            int IUNIT, int LPRI, int& IERR);

// Books the named array NAME that the work array already holds, in store
// class CLASS with its type TYPE, its length and contents as they are, when
// no booking is in force for it (ARBOOK of an array that has storage only
// returns its position, and ARSTOR would never write it). A booking in force
// is kept. IERR lowered by 1 when NAME has no storage or no key record.
void book_held_array(std::span<std::int32_t> MCM, std::string_view NAME, std::string_view CLASS,
                     std::string_view TYPE, std::span<std::int32_t> MSGARR, int& IERR);

// Releases the storage of the booked array NAME; CHOPT "CLEAN" zeroes it
// first, "NOCLEAN" does not. A scratch ("SCRA", "SKIP") key record is freed
// so that the number can be booked afresh. Reports on LPRI when LPRI > 5.
void ARFREE(std::span<std::int32_t> MCM, std::string_view NAME, std::string_view CHOPT, int LPRI,
            int& IERR);

// Fills key record INUM of KEYRAF (records of LKEY words) for a newly booked
// array, its structure/result/restart numbers from NUMRAF words 1-3. An
// unknown type or class is reported on unit MSGARR(1) and writes nothing.
void ARINFO(std::span<std::int32_t> KEYRAF, int INUM, std::string_view CLASS, std::string_view TYPE,
            int NLEN, int W, int LKEY, std::span<const std::int32_t> NUMRAF, int IPOS,
            std::span<const std::int32_t> MSGARR, int& IERR);

// Updates key record INUM for an array booked again: length and position
// for a stored class; the whole record for "SCRA" and "SKIP".
void ARUPDA(std::span<std::int32_t> KEYRAF, int INUM, std::string_view CLASS, std::string_view TYPE,
            int NLEN, int W, int LKEY, int IPOS, std::span<const std::int32_t> MSGARR, int& IERR);

// Sets every word of the named array NAME to 0; nothing when it has no
// storage.
void ARZERO(std::span<std::int32_t> MCM, std::string_view NAME, int LPRI, int& IERR);

// Creates the bookkeeping arrays NUMRAF (20 words), KEYRAF (10*(N+3)) and
// IARRNM (2*(N+3)) in the array database over IWA, opened by DMSOPN: with
// IFLAG 1 under implicit numbering, otherwise as arrays N+1, N+2, N+3 after
// defining array k = 11..N by the name in DICT(k-1) (blank: no name; the
// first NCHAR characters, at most 8) with no elements. Prepares the name
// table first when the database has none. Books the three arrays as class
// "-AR-", type "IN"; NUMRAF gets key length 10, highest number N+3, NCHAR
// and the file-number offset 100. Failures are written to IPRINT.
void ARINIT(std::span<std::int32_t> IWA, std::span<const std::string> DICT, int NCHAR, int N,
            int IFLAG, int IPRINT, int& IERR);

// File array number of an array with key words 5-7 (K5, K6, K7) and class
// code ICLASS at store step ISTEP under the NUMRAF backup counts NS, NR, NT
// and offset IOFF; 0 when nothing may be stored or the number would pass
// 2^31 - 1.
int raf_file_array_number(int ICLASS, int K5, int K6, int K7, int ISTEP, int NS, int NR, int NT,
                          int IOFF);

// Forgets the element size remembered from the last ARBOOK; for tests.
void arbook_reset();

}  // namespace tendra
