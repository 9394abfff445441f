// One user routine library: loading it by path, looking up a routine by name,
// calling the routine with every argument by address, and unloading it.
// Loading code that the input names is what these routines are for; they
// load only what the input names by a path (never a name the loader would
// search for).
//
// A slot is an integer that the analysis side keeps: 0 when nothing is
// loaded, else a reference to a handle record (module and routine address)
// owned here. Statuses of the open and call routines: 0 success, -1 no
// library (slot 0), -2 the library has no such routine.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// The lower level, over dlopen (RTLD_NOW), dlsym and dlclose. Texts are
// NUL-terminated.

// Loads PATH; SLOT = a new handle record, or 0 when the load failed.
void d_module_load(std::int32_t& SLOT, const char* PATH);

// -1 when SLOT is 0; otherwise looks NAME up, stores its address in the
// record and gives 0 when found, -2 when not.
int d_module_lookup(std::int32_t SLOT, const char* NAME);

// d_module_load, then STATUS -1 when the slot stayed 0, else the result of
// d_module_lookup.
void d_module_open(std::int32_t& SLOT, const char* PATH, const char* NAME, int& STATUS);

// Unloads the module of *SLOT and frees its record; the slot becomes 0.
// 0 when the slot or its record is absent, else dlclose's result.
int d_module_release(std::int32_t* SLOT);

// RESULT 1 when both slots hold records of the same module and routine
// address, else 0. Both slots absent: prints "d_module_equals - NULL 1"; both
// 0: "d_module_equals - NULL 2" (on the terminal unit).
void d_module_equals(int& RESULT, const std::int32_t* SLOT1, const std::int32_t* SLOT2);

// Calls the slot's routine with the addresses in order. STATUS -1 when the
// slot is 0, -2 (nothing called) when the record has no routine, else 0.
void d_module_call17(std::int32_t SLOT, int& STATUS, std::span<void* const, 17> ARGS);
void d_module_call19(std::int32_t SLOT, int& STATUS, std::span<void* const, 19> ARGS);
void d_module_call25(std::int32_t SLOT, int& STATUS, std::span<void* const, 25> ARGS);
void d_module_call30(std::int32_t SLOT, int& STATUS, std::span<void* const, 30> ARGS);

// The analysis side.

// Loads PATH into SLOT and looks up NAME; both are left-adjusted and end at
// their last non-blank character (or at a NUL). A name is cut to 60
// characters. A path is refused as not found (STATUS -1, SLOT 0) when it is
// blank, has no "/" (the loader would search its own directories for it) or
// is longer than 120 characters. The reason of a failure, with the loader's
// own text, is kept for dmod_open_message.
void DMOD_OPEN(std::int32_t& SLOT, int& STATUS, std::string_view PATH, std::string_view NAME);

// Why the last DMOD_OPEN failed, as one line; empty after a success.
const std::string& dmod_open_message();

// The path the library of SLOT was loaded from, made absolute; empty for
// slot 0.
std::string dmod_library_path(std::int32_t SLOT);

// Unloads the library of SLOT and frees its record; SLOT becomes 0. STATUS 0.
void DMOD_RELEASE(std::int32_t& SLOT, int& STATUS);

// True when both slots hold the same module and the same routine address.
bool DMOD_EQUALS(std::int32_t SLOT1, std::int32_t SLOT2);

// The user routines by their argument counts: dpexfo_ 19, gfexfo_ 25 (its
// 20th argument, a list of 120-character texts, goes without a length),
// cpexfo_ 30, hcomp_ 19, dpref_ 17. Statuses as above.
void DMOD_CALL_DPEXFO(std::int32_t SLOT, int& STATUS, std::span<void* const, 19> ARGS);
void DMOD_CALL_GFEXFO(std::int32_t SLOT, int& STATUS, std::span<void* const, 25> ARGS);
void DMOD_CALL_CPEXFO(std::int32_t SLOT, int& STATUS, std::span<void* const, 30> ARGS);
void DMOD_CALL_HCOMP(std::int32_t SLOT, int& STATUS, std::span<void* const, 19> ARGS);
void DMOD_CALL_DPREF(std::int32_t SLOT, int& STATUS, std::span<void* const, 17> ARGS);

}  // namespace tendra
