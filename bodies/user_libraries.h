// The user routine libraries of the coupled bodies: external positioning
// forces, external forces, coupling forces, winch controllers and
// positioning references, loaded into the item slots of the body storage
// (bodies/user_library.h for one library).
//
// Slots are numbered by one walk over the items: one per body; one per
// external force of every body (IKBDY word 77 of each, whatever its
// external-force switch); one per coupling; one per record of array 157
// (A157); one per body again. The force models find their routines by this
// numbering. A slot's library path is its STOR_ITEM_NAME.
//
// Items that ask for a routine, and the routine:
//   1. a body with a positioning system (IRBDY word 37 = 1) whose controller
//      kind (KDYN word 2 of its record) is 3: dpexfo_;
//   2. an external force of kind 1 (KXFO) of a body whose external-force
//      switch (IRBDY word 41) is 1: gfexfo_;
//   3. a coupling of kind 4 (KCPL word 5): cpexfo_;
//   4. a record of A157 of kind 2 (word 10): hcomp_;
//   5. a body with a positioning system whose reference type (KDYN words
//      8-9) is "EXTREF  ": dpref_.
// Word w (from 1) of a body's KDYN record is element IKBDY word 72 + w - 1
// of KDYN (word 72 is the element of the record's first word). KCTRL is
// body array 11: words 25, 45, 50, 58, 62 and 74 place the external-force
// list in a body record, 59 is the length of a coupling record, 153 and 154
// the length and count of the A157 records.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Clears the slots' handles and information columns, then loads each item's
// library, looks up its routine and the optional hlainit_, and marks the
// slots that share one routine. Per loaded item the print unit LPRINT gets a
// line with the routine and the library's absolute path.
// STOR_ITEM_INFO column L: row 1 = 1 when hlainit_ was found; row 3 the
// slot's ordinal among the slots sharing its routine, row 4 their number.
// A library or routine not found: IERR -1 and, after an empty line, "***
// ERROR *** IN OPENING LIBRARY, LIBRARY NOT FOUND" (or "ROUTINE NOT FOUND")
// with a line saying why, on LPRINT and then (unless the storage's
// single-output switch is set) on LTERM; loading stops, the slots loaded so
// far stay loaded. On success IERR is left as it was.
void OPEN_USER_LIBS(std::span<const std::int32_t> KDYN, std::span<const std::int32_t> KXFO,
                    std::span<const std::int32_t> KCPL, std::span<const std::int32_t> A157,
                    std::span<const std::int32_t> KCTRL, int NIKBDY,
                    std::span<const std::int32_t> IKBDY, int NIRBDY,
                    std::span<const std::int32_t> IRBDY, int NBDY, int NCPL, int LTERM, int LPRINT,
                    int& IERR);

// The end-of-run release: unloads the main routine of every item slot that
// OPEN_USER_LIBS loads for the same body system (the hlainit_ handles stay).
void CLOSE_USER_LIBS(std::span<const std::int32_t> KDYN, std::span<const std::int32_t> KXFO,
                     std::span<const std::int32_t> KCPL, std::span<const std::int32_t> A157,
                     std::span<const std::int32_t> KCTRL, int NIKBDY,
                     std::span<const std::int32_t> IKBDY, int NIRBDY,
                     std::span<const std::int32_t> IRBDY, int NBDY, int NCPL);

// The end of a coupled run: CLOSE_USER_LIBS over the body system whose work
// array is BODY (array 331 of the run) with its start table STARTS (array
// 332). Nothing when the run opened no libraries.
void close_coupled_user_libraries(std::span<std::int32_t> BODY, std::span<const std::int32_t> STARTS);

}  // namespace tendra
