// Named arrays: a name of up to eight characters (codes 33 to 126) for a
// numbered array, kept as a two-integer code per array number in the name
// table T of 2*NLA words inside the control data (from word MCP(5)), so the
// names travel with the control data into the database files. T(1) is 0 for
// explicit numbering or the next implicit number (11 or more), T(2) the
// letter-conversion flag (1: lower case taken as upper), T(3) the highest
// named array number; T(2k-1), T(2k) the code of array k.
// The routines taking MCM have no status: an error lowers the error counter
// MCM(3) and is reported through DMSERN on MCM(4); callers compare DMSSTA
// before and after. Warning 51 names the array after a lower-level failure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Prepares the name table at the free pointer right after the opening:
// NUMOPT 1 gives implicit numbering (T(1) = 11), anything else explicit;
// LETTER is the letter-conversion flag. Refused with code 14 when called a
// second time or after arrays were placed, code 15 when the work array is too
// small.
void DMSANN(std::span<std::int32_t> MCM, int NUMOPT, int LETTER, int LABEL);

// Encodes NAME into C1, C2 (two decimal digits per character, code - 30).
// Code 11 for 9 or more characters, code 12 for an empty name or a character
// outside 33..126 (C1, C2 then hold the part built so far).
void DMSNCD(std::span<std::int32_t> MCM, std::string_view NAME, int LABEL, std::int32_t& C1,
            std::int32_t& C2);

// Decodes C1, C2 into NAME (an 8-character text, blank after the name) and
// its length NCHAR. A group that is no legal character gives code 13 and ends
// the name.
void DMSDCD(std::span<std::int32_t> MCM, std::int32_t C1, std::int32_t C2, int LABEL,
            std::string& NAME, int& NCHAR);

// The code of array N in the name table T.
void DMSGCD(std::span<const std::int32_t> T, int N, std::int32_t& C1, std::int32_t& C2);

// Stores the code of array N in the name table T.
void DMSSCD(int N, std::int32_t C1, std::int32_t C2, std::span<std::int32_t> T);

// The lowest array number from 11 to T(3) whose code is C1, C2; 0 when none.
int DMSSRC(std::span<const std::int32_t> T, std::int32_t C1, std::int32_t C2);

// Defines array N under NAME with NEL elements of NWPE words; N = 0 takes the
// next implicit number (ask DMSNUM for it). Codes 16 to 21 (see DMSERN) when
// the numbering mode, the name or the number do not allow it.
void DMSDFN(std::span<std::int32_t> MCM, std::string_view NAME, int N, int NEL, int NWPE,
            int LABEL);

// Number of the array named NAME; 0 (without a report) when there is none.
int DMSNUM(std::span<std::int32_t> MCM, std::string_view NAME, int LABEL);

// One attribute of the named array, as DMSINF; -1 for an unknown or invalid
// name, which is neither printed nor counted.
int DMSINM(std::span<std::int32_t> MCM, std::string_view NAME, int ITEM);

// Position of the named array in units of its element size, placing it first
// when it has no primary storage; 0 after an error (codes 24, 25).
int DMSPNM(std::span<std::int32_t> MCM, std::string_view NAME, int LABEL);

// Name of array N (11..NLA, else code 23) as an 8-character text and its
// length; blank and 0 for an unnamed array.
void DMSGNM(std::span<std::int32_t> MCM, int N, int LABEL, std::string& NAME, int& NCHAR);

// Releases the primary storage of the named array (DMSREL); code 22 for an
// unknown name.
void DMSRLN(std::span<std::int32_t> MCM, std::string_view NAME, int LABEL);

// State for named arrays: 10 with secondary storage (else 0) plus 1 implicit
// numbering, 2 explicit numbering, 3 no name table. Corrupt entries give
// DMSERR code 13 (label 0), lower the counter and return the tens part alone.
int DMSMOD(std::span<std::int32_t> MCM);

// The name table (2*NLA words from MCP(5)); empty when there is none or it
// does not lie inside the work array.
std::span<std::int32_t> name_table(std::span<std::int32_t> MCM);

}  // namespace tendra
