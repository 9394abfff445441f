// Numbered arrays of the work array: the control data MCM at its head, the
// definition and placement of arrays 11 to NLA in the working space, element
// access and position queries. MCM is the work array itself (word 1 first).
// Errors are reported through DMSERR on the print unit MCM(4) and lower both
// IERR and the error counter MCM(3) by 1 each; warnings change neither.
// Positions are in units of the array's element size: the index of its first
// element in the integer/real view (1 word) or the double view (2 words).
#pragma once

#include <cassert>
#include <cstdint>
#include <span>

#include "base/one_based.h"

namespace tendra {

// Opens the array database over IWA(1..NWIWA): |NLA| is the highest array
// number, a negative NLA sets the zero flag "off" and clears only the control
// data plus one word instead of the whole work array; ISEC = 1 adds secondary
// storage (control length 5*NLA, else 3*NLA). |NLA| <= 10, or NWIWA below the
// control length plus 1 (or beyond IWA), lowers IERR and MCM(3) and reports on
// IPRINT when it is 1 or more.
void DMSOPN(std::span<std::int32_t> IWA, int NWIWA, int NLA, int ISEC, int IPRINT, int& IERR);

// Defines array N (11..NLA) with NEL elements of NWPE (1..10) words. Refused
// (codes 11, 12, 26, 30) for a bad number, size or count, or while N has
// primary storage.
void DMSDEF(std::span<std::int32_t> MCM, int N, int NEL, int NWPE, int LABEL, int& IERR);

// DMSDEF for each pair whose number is not 0, all with NWPE words per
// element, in order; an error does not stop the rest.
void DMSDF5(std::span<std::int32_t> MCM, int NWPE, int N1, int NEL1, int N2, int NEL2, int N3,
            int NEL3, int N4, int NEL4, int N5, int NEL5, int LABEL, int& IERR);

// How the running program places arrays: kPaired keeps the free pointer on
// an odd word (used space in pairs of words), kUnpaired (the VIV module)
// lets arrays of one word per element follow each other without gaps. In
// both, an array starts at a multiple of its element size from word 1.
// The program's main sets it; kPaired until then (tests set it back).
enum class ArrayPlacement { kPaired, kUnpaired };
void set_array_placement(ArrayPlacement placement);
ArrayPlacement array_placement();

// Places defined array N at the free pointer of the working space, aligned to
// its element size, and returns its position in IADR. An array that already
// has storage keeps it (warning 1, IADR its old position). Lack of space is
// code 14 and leaves the array without storage. Follows array_placement():
// ARFADR does under kUnpaired.
void ARRPLC(std::span<std::int32_t> MCM, int N, int& IADR, int LABEL, int& IERR);

// ARRPLC without the pairing of words, whatever the program's placement.
void ARFADR(std::span<std::int32_t> MCM, int N, int& IADR, int LABEL, int& IERR);

// DMSDEF then ARRPLC; a failure reports "DEFAL1" through the error stack on
// the print unit, and a failed placement adds the storage message. The caller
// enters with IERR = 0.
void DEFAL1(std::span<std::int32_t> MCM, int N, int NEL, int NWPE, int& IADR, int LABEL, int& IERR);

// Defines and clears the four input stores of a module's reader: the group
// start tables `group_ints` and `group_reals` of `ngroups` words each, then
// the integer and real stores `ints` and `reals` of `size` words each. Label
// 110; false after a failure DEFAL1 has reported, with its status in IERR.
struct InputStoreArrays {
  int group_ints, group_reals, ints, reals;
};
bool define_input_stores(std::span<std::int32_t> MCM, const InputStoreArrays& arrays, int ngroups,
                         int size, int& IERR);

// DMSDF5, then ARRPLC for N1, N2, ... up to the first number that is not
// positive. IADR1..IADR5 are set (0 for arrays not placed). LABEL is written:
// it ends as 100 or the label of the last placement step (200, 210, ... 240).
void DEFAL5(std::span<std::int32_t> MCM, int NWPE, int N1, int NEL1, int N2, int NEL2, int N3,
            int NEL3, int N4, int NEL4, int N5, int NEL5, int& IADR1, int& IADR2, int& IADR3,
            int& IADR4, int& IADR5, int& LABEL, int& IERR);

// Word I of array N. No checks beyond debug asserts: the caller gives a placed
// array and an element within it.
inline std::int32_t INGET1(std::span<const std::int32_t> MCM, int N, int I) {
  assert(MCM.size() >= 6 && N >= 1 && N <= MCM[5]);
  const std::int32_t p = MCM[static_cast<std::size_t>(MCM[0] + N - 1)];
  assert(p >= 1 && static_cast<std::size_t>(p) + static_cast<std::size_t>(I) - 1 <= MCM.size());
  return MCM[static_cast<std::size_t>(p + I - 2)];
}

// Stores IVAL in word I of array N; no checks, as INGET1.
inline void PUTIN1(std::span<std::int32_t> MCM, int N, int I, std::int32_t IVAL) {
  assert(MCM.size() >= 6 && N >= 1 && N <= MCM[5]);
  const std::int32_t p = MCM[static_cast<std::size_t>(MCM[0] + N - 1)];
  assert(p >= 1 && static_cast<std::size_t>(p) + static_cast<std::size_t>(I) - 1 <= MCM.size());
  MCM[static_cast<std::size_t>(p + I - 2)] = IVAL;
}

// Element I of array N through the real view RW of the work array. An array
// without a position is reported ("REGET1" on the print unit) and gives 0.
float REGET1(std::span<std::int32_t> MCM, f1view<float> RW, int N, int I);

// Stores VALUE in element I of array N through the real view; an array without
// a position is reported ("PUTRE1") and nothing is stored.
void PUTRE1(std::span<std::int32_t> MCM, f1view<float> RW, int N, int I, float VALUE);

// Element I of array N through the double view DW; as REGET1.
double DPGET1(std::span<std::int32_t> MCM, f1view<double> DW, int N, int I);

// Position of array N (6..NLA). Codes 11 (number), 13 (corrupt entries or a
// core pointer off the element grid), 25 (undefined), 16 (no storage); IADR
// is then unchanged.
void DMSADR(std::span<std::int32_t> MCM, int N, int& IADR, int LABEL, int& IERR);

// DMSADR for each number that is not 0.
void DMSAD5(std::span<std::int32_t> MCM, int N1, int& IADR1, int N2, int& IADR2, int N3, int& IADR3,
            int N4, int& IADR4, int N5, int& IADR5, int LABEL, int& IERR);

// IADR(k) for k = 6..NLAST (one-based in IADR): the position of array k, or 0
// when it has no storage. The first failure is described on IPRINT, reported
// as "CORADA" through the error stack, and ends the fill.
void CORADA(std::span<std::int32_t> MCM, std::span<std::int32_t> IADR, int NLAST, int IPRINT,
            int& IERR);

// One attribute of array N: ITEM 1 element count, 2 words per element, 3 core
// pointer, 4 file unit, 5 file address (4 and 5 are 0 without secondary
// storage). -1 for N outside 11..NLA, 0 for another item.
int DMSINF(std::span<const std::int32_t> MCM, int N, int ITEM);

// One header item: 1 NLA, 2 print unit, 3 zero flag, 4 free pointer MCP(1),
// 5 end of working space MCP(2), 6 high-water mark MCP(3), 7..9 the first
// three words of the name table (0 without one); 0 for another item.
int DMSHDR(std::span<const std::int32_t> MCM, int ITEM);

// The error counter MCM(3).
int DMSSTA(std::span<const std::int32_t> MCM);

// Free words of the working space, MCP(2) - MCP(1) + 1.
int DMSFRE(std::span<const std::int32_t> MCM);

}  // namespace tendra
