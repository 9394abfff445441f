#include "base/line_splitting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tendra {

namespace {

int clamp_length(int n, std::size_t size) {
  return static_cast<int>(std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(size)));
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The run time's real input for one field: blanks around the number,
// [sign] digits [. digits] with at least one digit, then an optional
// exponent letter E or D, [sign] digits. Nothing else is a number.
std::optional<double> read_real(std::string_view field) {
  const auto first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  field = field.substr(first, field.find_last_not_of(' ') - first + 1);
  std::size_t k = 0;
  bool negative = false;
  if (k < field.size() && (field[k] == '+' || field[k] == '-')) negative = field[k++] == '-';
  double mantissa = 0.0;
  int digits = 0;
  int fraction_digits = 0;
  for (; k < field.size() && is_digit(field[k]); ++k, ++digits) {
    mantissa = 10.0 * mantissa + (field[k] - '0');
  }
  if (k < field.size() && field[k] == '.') {
    for (++k; k < field.size() && is_digit(field[k]); ++k, ++digits, ++fraction_digits) {
      mantissa = 10.0 * mantissa + (field[k] - '0');
    }
  }
  if (digits == 0) return std::nullopt;
  long exponent = 0;
  if (k < field.size() && (field[k] == 'E' || field[k] == 'D')) {
    ++k;
    bool exp_negative = false;
    if (k < field.size() && (field[k] == '+' || field[k] == '-')) exp_negative = field[k++] == '-';
    int exp_digits = 0;
    for (; k < field.size() && is_digit(field[k]); ++k, ++exp_digits) {
      if (exponent < 100000) exponent = 10 * exponent + (field[k] - '0');
    }
    if (exp_digits == 0) return std::nullopt;
    if (exp_negative) exponent = -exponent;
  }
  if (k != field.size()) return std::nullopt;
  // Dividing by an exact power of ten rounds once, as a decimal reader should.
  const long scale = exponent - fraction_digits;
  const double value = scale >= 0 ? mantissa * std::pow(10.0, static_cast<double>(scale))
                                  : mantissa / std::pow(10.0, static_cast<double>(-scale));
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

void SQZBLK(std::string& text, int& N, int& NS) {
  N = clamp_length(N, text.size());
  int copied = 0;
  bool after_blank = true;
  for (int k = 0; k < N; ++k) {
    const char c = text[k];
    if (c == ' ' && after_blank) continue;
    text[copied++] = c;
    after_blank = c == ' ';
  }
  NS = (copied > 0 && text[copied - 1] == ' ') ? copied - 1 : copied;
  std::fill(text.begin() + copied, text.begin() + N, ' ');
}

void SPLITC(std::string_view line, int& N, std::span<std::string> items, int L, int& nitems,
            int maxitems) {
  N = clamp_length(N, line.size());
  const int limit = clamp_length(maxitems, items.size());
  const auto length = static_cast<std::size_t>(std::max(L, 0));
  nitems = 0;
  if (!items.empty()) items[0].assign(length, ' ');
  bool between = true;
  bool comma_opens = true;
  std::size_t filled = 0;
  bool storing = false;
  // Starts item nitems + 1 when there is room for it.
  const auto start_item = [&] {
    storing = nitems < limit;
    if (!storing) return;
    items[nitems++].assign(length, ' ');
    filled = 0;
  };
  for (int k = 0; k < N; ++k) {
    const char c = line[k];
    if (between) {
      if (c == ',') {
        if (comma_opens) {
          start_item();
        } else {
          comma_opens = true;
        }
      } else if (c != ' ') {
        start_item();
        if (storing && filled < length) items[nitems - 1][filled++] = c;
        between = false;
      }
    } else if (c == ' ' || c == ',') {
      between = true;
      comma_opens = c == ',';
    } else if (storing && filled < length) {
      items[nitems - 1][filled++] = c;
    }
  }
}

void FNDCHR(std::string_view text, int N, char c, int& P1, int& P2) {
  P1 = 0;
  P2 = 0;
  const std::string_view part = text.substr(0, clamp_length(N, text.size()));
  const auto first = part.find(c);
  if (first == std::string_view::npos) return;
  P1 = static_cast<int>(first) + 1;
  const auto next = part.find(c, first + 1);
  if (next != std::string_view::npos) P2 = static_cast<int>(next) + 1;
}

void UPCSTR(std::string& text, int N) {
  const int n = clamp_length(N, text.size());
  for (int k = 0; k < n; ++k) {
    if (text[k] >= 'a' && text[k] <= 'z') text[k] = static_cast<char>(text[k] - 32);
  }
}

void DECNUM(float& R, int& I, std::string& text, int N, int& status) {
  if (N < 1 || N > 50) {
    status = 2;
    return;
  }
  UPCSTR(text, static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX)));
  std::string field = text.substr(0, std::min<std::size_t>(text.size(), N));
  field.resize(N, ' ');
  status = 0;
  if (field.find_first_not_of(' ') == std::string::npos) {
    status = -1;
    return;
  }
  constexpr float kLargest = 1.7e38f;
  float value = 0.0f;
  const auto pe = field.rfind('E');
  if (pe == std::string::npos) {
    const auto r = read_real(field);
    if (!r || !std::isfinite(static_cast<float>(*r))) {
      status = 1;
      return;
    }
    value = static_cast<float>(*r);
  } else {
    // A missing mantissa ("E3") stands for 1.
    const std::string_view head = std::string_view(field).substr(0, pe);
    const bool no_mantissa = head.find_first_not_of(' ') == std::string_view::npos;
    const auto m = no_mantissa ? std::optional<double>(1.0) : read_real(head);
    const auto e = read_real(std::string_view(field).substr(pe + 1));
    if (!m || !e || !std::isfinite(static_cast<float>(*m))) {
      status = 1;
      return;
    }
    float mantissa = static_cast<float>(*m);
    const int x = static_cast<int>(std::clamp(std::trunc(*e), -1000.0, 38.0));
    if (x == 38 && std::fabs(mantissa) > 1.7f) mantissa = std::copysign(1.7f, mantissa);
    value = mantissa * static_cast<float>(std::pow(10.0, x));
    // A large mantissa can still carry the product past the single range.
    if (!std::isfinite(value)) value = std::copysign(kLargest, mantissa);
  }
  R = value;
  I = std::fabs(value) < 2147483648.0f ? static_cast<int>(std::trunc(value)) : 0;
}

}  // namespace tendra
