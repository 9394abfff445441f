#include "bodies/compartments/definition_texts.h"

#include <array>
#include <cmath>

namespace tendra::compartment {
namespace {

constexpr int kCompareLength = 80;
constexpr int kScanLength = 25;

char text_upper_at(std::string_view text, int pos) {
  if (pos < 1 || static_cast<std::size_t>(pos) > text.size()) return ' ';
  const char c = text[static_cast<std::size_t>(pos - 1)];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool TXTEQU(std::string_view text1, int start1, std::string_view text2, int start2, int n) {
  if (n < 1) return false;
  const int len = n < kCompareLength ? n : kCompareLength;
  for (int k = 0; k < len; ++k)
    if (text_upper_at(text1, start1 + k) != text_upper_at(text2, start2 + k)) return false;
  return true;
}

void TXTVAL(std::string_view text, float& value) {
  value = 0.0F;
  bool minus = false;
  int point = 0;  // position of the point in the digit buffer, 0 for none
  // A leading "0" before a first point can make the buffer one longer than
  // the scanned field.
  std::array<char, kScanLength + 1> digits{};
  int nd = 0;
  const int scan =
      static_cast<int>(text.size()) < kScanLength ? static_cast<int>(text.size()) : kScanLength;
  for (int k = 0; k < scan; ++k) {
    const char c = text[static_cast<std::size_t>(k)];
    if (c == '-') {
      minus = true;
    } else if (c == '.') {
      if (point != 0) continue;
      if (nd == 0) digits[static_cast<std::size_t>(nd++)] = '0';
      digits[static_cast<std::size_t>(nd++)] = '.';
      point = nd;
    } else if (c >= '0' && c <= '9') {
      digits[static_cast<std::size_t>(nd++)] = c;
    }
  }
  // Place value of the first digit, formed in double so that a long run of
  // digits before the point cannot overflow an integer power.
  const int before = point != 0 ? point - 1 : nd;
  float p = static_cast<float>(std::pow(10.0, before - 1));
  for (int k = 0; k < nd; ++k) {
    const char c = digits[static_cast<std::size_t>(k)];
    if (c == '.') continue;
    value += p * static_cast<float>(c - '0');
    p /= 10.0F;
  }
  if (minus) value = -value;
}

}  // namespace tendra::compartment
