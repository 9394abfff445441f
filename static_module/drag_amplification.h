// The drag amplification input: the group that names a key-results file
// written by the VIV module, and the reader that takes the drag
// amplification factor of every element from it into array 393.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

inline constexpr int kDragAmplificationArray = 393;

// DRAG AMPLIFICATION INPUT: 32 integers (15, the 60-character name packed,
// 15, the 60-character format text packed) from ipint, then READRG. IERR -1
// (label 7000) for the card, -3 (label 7000) when READRG fails, -2 when the
// store is full. The next identifier card is current on return.
void LOSGB10(std::span<std::int32_t> IWA, std::span<std::int32_t> INTINP, int& ipint, int unit,
             int& IERR);

// Reads the factors of the block "MATRIX    Drag amplification factor" of
// the key-results file `name` into array 393, one per value line. The card
// reader's input unit is restored and the file closed on every path. IERR:
// -3 (7130) no file, -1 (7010) open, -6 (7160) format not "KVX...", -5
// (7150) no block or no values, -4 (7135) array, -1 (1000) card reader.
void READRG(std::span<std::int32_t> IWA, std::string_view name, std::string_view format, int unit,
            int& IERR);

}  // namespace tendra
