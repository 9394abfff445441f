/*
 * Packs text into 32-bit words, four characters to a word, and unpacks it, fixing byte order,
 * blank padding and the cut when words run out.
 */
#include "base/packed_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace tendra::packed_text_test {
namespace {

TEST(PackedText, FirstCharacterInLowestAddressedByte) {
  const std::int32_t w = pack4("ABCD");
  unsigned char b[4];
  std::memcpy(b, &w, 4);
  EXPECT_EQ(b[0], 'A');
  EXPECT_EQ(b[3], 'D');
  // 'A' is 0x41 and takes the lowest byte, so this and the byte checks above hold together only on
  // a little-endian machine.
  EXPECT_EQ(w, 0x44434241);
  EXPECT_EQ(pack4("AB"), pack4("AB  "));
  EXPECT_EQ(pack4(""), 0x20202020);
  EXPECT_EQ(unpack4(0x44434241), "ABCD");
}

TEST(PackedText, TextRoundTripsThroughWordsBlankPadded) {
  std::array<std::int32_t, 3> words{};
  pack_text("RISER1", words);
  EXPECT_EQ(unpack_text(words), "RISER1      ");
  pack_text("TOO LONG FOR THREE WORDS", words);
  EXPECT_EQ(unpack_text(words), "TOO LONG FOR");
  // Bytes above 127 survive unchanged.
  pack_text("\xE6\xF8\xE5", words);
  EXPECT_EQ(unpack_text(words).substr(0, 3), "\xE6\xF8\xE5");
}

}  // namespace
}  // namespace tendra::packed_text_test
