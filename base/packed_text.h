// Texts packed four characters to a 32-bit word, first character in the
// lowest-addressed byte, unused bytes blank: the form of stored names, card
// columns and texts in files. Every packing and unpacking goes through here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// One word from up to four characters (blank-padded).
std::int32_t pack4(std::string_view s);

// The four characters of one word.
std::string unpack4(std::int32_t w);

// Packs `s` into `words`, blank-padding the last used word and any further
// words of the span; characters beyond 4*words.size() are dropped.
void pack_text(std::string_view s, std::span<std::int32_t> words);

// The 4*words.size() characters held by `words`.
std::string unpack_text(std::span<const std::int32_t> words);

}  // namespace tendra
