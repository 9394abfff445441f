#include "base/packed_text.h"

#include <cstring>

namespace tendra {

namespace {
// Byte order of a packed word is fixed (first character lowest byte) whatever
// the host, because packed words are written to files as little-endian words.
std::int32_t bytes_to_word(const unsigned char b[4]) {
  const std::uint32_t u = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) |
                          (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
  return static_cast<std::int32_t>(u);
}
}  // namespace

std::int32_t pack4(std::string_view s) {
  unsigned char b[4] = {' ', ' ', ' ', ' '};
  if (!s.empty()) std::memcpy(b, s.data(), s.size() < 4 ? s.size() : 4);
  return bytes_to_word(b);
}

std::string unpack4(std::int32_t w) {
  const auto u = static_cast<std::uint32_t>(w);
  std::string s(4, ' ');
  for (int k = 0; k < 4; ++k) s[k] = static_cast<char>((u >> (8 * k)) & 0xFFu);
  return s;
}

void pack_text(std::string_view s, std::span<std::int32_t> words) {
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::size_t from = 4 * k;
    words[k] = pack4(from < s.size() ? s.substr(from, 4) : std::string_view{});
  }
}

std::string unpack_text(std::span<const std::int32_t> words) {
  std::string s;
  s.reserve(4 * words.size());
  for (const std::int32_t w : words) s += unpack4(w);
  return s;
}

}  // namespace tendra
