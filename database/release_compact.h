// Giving primary storage back: shortening an array with compaction of the
// arrays placed after it, release of one array or of an array-number list
// (definitions are kept, so a released array can be placed again), release of
// everything from a mark, clearing of the freed space, and copying of one
// numbered array into another. Errors go through DMSERR on MCM(4) and lower
// IERR and MCM(3) by 1; DMSZRO, DMSCLR and CPYWRD report nothing.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Shortens array N (11..NLA) to NEW elements and moves the arrays placed
// after it down, each to the start that a placement at the new free pointer
// would give it; stops when an array would stay in place. Codes 11, 26
// (NEW < 0), 27 (NEW above the element count), 13 (corrupt control data; the
// arrays moved so far stay moved). Follows array_placement() of
// database/numbered_arrays.h: ARSHRK does under kUnpaired.
void DMSSHR(std::span<std::int32_t> MCM, int N, int NEW, int LABEL, int& IERR);

// DMSSHR without the pairing of words, whatever the program's placement.
void ARSHRK(std::span<std::int32_t> MCM, int N, int NEW, int LABEL, int& IERR);

// Releases the primary storage of array N, keeping its element count and
// size. An array without storage is left as it is.
void DMSREL(std::span<std::int32_t> MCM, int N, int LABEL, int& IERR);

// DMSREL for each array of the list N1..N5, a range from its upper end down.
// The first failure ends the walk; a range whose end is below its start is
// code 15.
void DMSRL5(std::span<std::int32_t> MCM, int N1, int N2, int N3, int N4, int N5, int LABEL,
            int& IERR);

// Releases array N and every array placed at or above its start word, or,
// with N negative, every user array; the free pointer drops to that mark.
// Nothing for a number out of range or an array without storage.
void DMSZRO(std::span<std::int32_t> MCM, int N);

// Sets the words from the free pointer MCP(1) up to the high-water mark
// MCP(3) to zero, whatever the zero flag.
void DMSCLR(std::span<std::int32_t> MCM);

// Copies array P (6..NLA) into array Q (11..NLA). An undefined or empty Q is
// defined like P and placed (an empty Q that holds storage is released
// first); otherwise Q needs at least P's element count (code 22) and the same
// element size (code 23) and keeps its words beyond P's length. Code 21 when
// P has no storage or no words.
void DMSCPY(std::span<std::int32_t> MCM, int P, int Q, int LABEL, int& IERR);

// Copies N words from FROM to TO; nothing for N below 1. Overlapping
// stretches are moved as a whole (as an ascending copy does when TO lies
// below FROM).
void CPYWRD(std::span<const std::int32_t> FROM, std::span<std::int32_t> TO, int N);

}  // namespace tendra
