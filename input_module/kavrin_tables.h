// Fixed tables of the input module KAVRIN: the sizes of its work array and
// array database, the input dimension record, the data-group table and the
// array-name dictionary that reserves a name for every array number that a
// module of the system creates.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

inline constexpr int kKavrinWorkWords = 1'000'000;  // NWIWA
inline constexpr int kDictionarySlots = 10500;
inline constexpr int kKavrinNla = kDictionarySlots + 3;  // slots plus NUMRAF, KEYRAF, IARRNM
inline constexpr int kDataGroupCount = 151;
inline constexpr int kOwnArrayBase = 600;                    // NA0: arrays 600 to 619
inline constexpr int kFirstGroupArray = kOwnArrayBase + 20;  // first number handed to groups
inline constexpr int kEndGroup = 151;

// Input dimension record, copied into array 600: 1 highest line type number,
// 2 last component type number generated for a stress joint, 3 not used,
// 4 most components, 5 most environments, 6 most support vessels with
// transfer functions, 7 most support vessels of the riser system, 8 most
// pipe-in-pipe pairs.
inline constexpr std::array<std::int32_t, 8> kInputDimensions = {200, 0, 0, 200, 50, 50, 10, 400};

// DATA_GROUP_IDENTS: entry k (1..151, element k-1) is the 12-character key of
// data group k; unused numbers are blank.
std::span<const std::string_view> DATA_GROUP_IDENTS();

// DB_ARRAY_NAMES: slot s (from 0) holds the name of array s + 1 (six
// characters at most, blank for no name); 10500 slots.
std::span<const std::string_view> DB_ARRAY_NAMES();

// Fills `dict` (at most NSLOT slots) from the dictionary, each slot
// blank-filled to NCHAR characters (6): "VEKDMS" in slots 0 to 9, the
// reserved names in theirs, blanks elsewhere.
void ARNAMS(std::span<std::string> dict, int NCHAR, int NSLOT);

}  // namespace tendra
