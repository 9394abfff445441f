#include "coupling/vorx_codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "base/fortran_format.h"

namespace tendra {

namespace {

// The message being built. Positions are 1-based: character p is
// MSGBUF[p - 1].
struct MessageBuilder {
  std::vector<char> MSGBUF;
  int MSGCAP = 0;
  int MSGPOS = 1;
  std::string ITEMBUF = std::string(24, ' ');
  bool failed = false;  // a growth failed since VORX_BEGIN
};

// The last reply stored. FIELDS holds (start, end) pairs, 1-based and
// inclusive; an empty field has end = start - 1.
struct ReplyReader {
  std::vector<char> REPBUF;
  int REPLEN = 0;
  std::vector<std::array<int, 2>> FIELDS;
  int NFIELD = 0;
  int CURFLD = 1;
  std::string FLDBUF = std::string(48, ' ');
};

MessageBuilder& builder() {
  static MessageBuilder b;
  return b;
}

ReplyReader& reader() {
  static ReplyReader r;
  return r;
}

// A message past this many characters no longer fits the 32-bit positions.
constexpr long long kMessageLimit = std::numeric_limits<std::int32_t>::max() - 2;

// Makes MSGCAP at least NEED, growing by half; false when it cannot.
bool VORX_RESERVE(long long NEED) {
  MessageBuilder& b = builder();
  if (NEED <= b.MSGCAP) return true;
  const long long grown = std::max(3LL * b.MSGCAP / 2 + 1, NEED);
  if (NEED > kMessageLimit) return false;
  const long long cap = std::min(grown, kMessageLimit);
  try {
    std::vector<char> bigger(static_cast<std::size_t>(cap), ' ');
    std::copy(b.MSGBUF.begin(), b.MSGBUF.end(), bigger.begin());
    b.MSGBUF = std::move(bigger);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  b.MSGCAP = static_cast<int>(cap);
  return true;
}

// Left-adjusts ITEMBUF and appends its non-blank part and a comma.
void VORX_APPEND_ITEM() {
  MessageBuilder& b = builder();
  std::string& item = b.ITEMBUF;
  const std::size_t first = item.find_first_not_of(' ');
  if (first == std::string::npos) {
    item.assign(item.size(), ' ');
  } else if (first > 0) {
    item.erase(0, first);
    item.append(first, ' ');
  }
  const std::size_t last = item.find_last_not_of(' ');
  const int L = last == std::string::npos ? 0 : static_cast<int>(last + 1);
  if (!VORX_RESERVE(static_cast<long long>(b.MSGPOS) + L + 1)) {
    b.failed = true;
    return;
  }
  char* at = b.MSGBUF.data() + (b.MSGPOS - 1);
  std::copy_n(item.data(), L, at);
  at[L] = ',';
  b.MSGPOS += L + 1;
}

void put_item(std::string_view text) {
  std::string& item = builder().ITEMBUF;
  item.assign(24, ' ');
  item.replace(0, std::min<std::size_t>(text.size(), 24), text.substr(0, 24));
  VORX_APPEND_ITEM();
}

// Splits REPBUF(1..REPLEN) into FIELDS; IERR -2 at an empty field, which is
// counted and recorded as empty before the split stops.
void VORX_SPLIT_REPLY(int& IERR) {
  ReplyReader& r = reader();
  r.CURFLD = 1;
  r.NFIELD = 0;
  if (r.REPLEN <= 0) return;
  const auto at = [&](int p) { return r.REPBUF[static_cast<std::size_t>(p - 1)]; };
  int S = 1;
  for (;;) {
    int P = S;
    while (P <= r.REPLEN && at(P) != ',') ++P;
    const bool last = P >= r.REPLEN;
    int E = P - 1;
    if (last) {
      // Only the last field loses its trailing blanks; an all-blank one
      // becomes empty.
      E = r.REPLEN;
      while (E >= S && at(E) == ' ') --E;
    }
    ++r.NFIELD;
    r.FIELDS[static_cast<std::size_t>(r.NFIELD - 1)] = {S, std::max(E, S - 1)};
    if (E < S) {
      IERR = -2;
      return;
    }
    if (last) return;
    S = P + 1;
  }
}

enum class FreeRead { value, blank, bad };

// The value of a free-format read of `buf`: the token after leading blanks
// up to a blank, comma or slash; `blank` when there is none (an empty field
// or a null value).
FreeRead free_token(std::string_view buf, std::string_view& token) {
  const std::size_t first = buf.find_first_not_of(' ');
  if (first == std::string_view::npos || buf[first] == ',' || buf[first] == '/')
    return FreeRead::blank;
  const std::size_t end = buf.find_first_of(" ,/", first);
  token = buf.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first);
  return FreeRead::value;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

FreeRead read_int(std::string_view buf, std::int32_t& value) {
  std::string_view t;
  if (free_token(buf, t) == FreeRead::blank) return FreeRead::blank;
  std::size_t k = 0;
  const bool negative = t[0] == '-';
  if (t[0] == '+' || t[0] == '-') ++k;
  if (k == t.size()) return FreeRead::bad;
  long long v = 0;
  for (; k < t.size(); ++k) {
    if (!is_digit(t[k])) return FreeRead::bad;
    v = v * 10 + (t[k] - '0');
    if (v > 1LL + std::numeric_limits<std::int32_t>::max()) return FreeRead::bad;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return FreeRead::bad;
  value = static_cast<std::int32_t>(v);
  return FreeRead::value;
}

// The decimal order of a real token known to be nonzero: the power of ten
// of its leading digit with the exponent applied (saturating).
long long real_order(std::string_view mantissa, long long exponent) {
  const std::size_t point = mantissa.find('.');
  const std::size_t whole = point == std::string_view::npos ? mantissa.size() : point;
  long long order = 0;
  for (std::size_t k = 0; k < mantissa.size(); ++k) {
    if (k == point || mantissa[k] == '0') continue;
    order = k < whole ? static_cast<long long>(whole - k) - 1 : -static_cast<long long>(k - point);
    break;
  }
  return order + exponent;
}

FreeRead read_real(std::string_view buf, float& value) {
  std::string_view t;
  if (free_token(buf, t) == FreeRead::blank) return FreeRead::blank;
  // [sign] (digits [. digits] | . digits) [(E|D) [sign] digits]
  std::size_t k = 0;
  const bool negative = t[0] == '-';
  if (t[0] == '+' || t[0] == '-') ++k;
  const std::size_t m0 = k;
  std::size_t digits = 0;
  bool point = false;
  for (; k < t.size(); ++k) {
    if (is_digit(t[k])) {
      ++digits;
    } else if (t[k] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return FreeRead::bad;
  const std::string_view mantissa = t.substr(m0, k - m0);
  long long exponent = 0;
  if (k < t.size()) {
    const char e = t[k];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return FreeRead::bad;
    ++k;
    bool eneg = false;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) eneg = t[k++] == '-';
    if (k == t.size()) return FreeRead::bad;
    for (; k < t.size(); ++k) {
      if (!is_digit(t[k])) return FreeRead::bad;
      exponent = std::min(exponent * 10 + (t[k] - '0'), 1000000000LL);
    }
    if (eneg) exponent = -exponent;
  }
  // The mantissa and exponent in the form the standard reader takes.
  std::string plain(mantissa);
  plain += 'e';
  plain += std::to_string(exponent);
  float v = 0.0F;
  const auto res =
      std::from_chars(plain.data(), plain.data() + plain.size(), v, std::chars_format::scientific);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large for single precision is unreadable; too small is zero.
    if (real_order(mantissa, exponent) >= 0) return FreeRead::bad;
    v = 0.0F;
  } else if (res.ec != std::errc() || res.ptr != plain.data() + plain.size() || !std::isfinite(v)) {
    return FreeRead::bad;
  }
  value = negative ? -v : v;
  return FreeRead::value;
}

// Copies the next field into FLDBUF for a number read; false (IERR -1) when
// no field is left.
bool next_number_field(int& IERR) {
  ReplyReader& r = reader();
  if (r.CURFLD > r.NFIELD) {
    IERR = -1;
    return false;
  }
  VORX_GET_TEXT(r.FLDBUF, IERR);
  return true;
}

}  // namespace

void VORX_BEGIN(int& CAP) {
  MessageBuilder& b = builder();
  CAP = std::max(CAP, 10);
  b.failed = false;
  if (static_cast<long long>(b.MSGBUF.size()) < CAP) {
    try {
      b.MSGBUF.assign(static_cast<std::size_t>(CAP), ' ');
      b.MSGCAP = CAP;
    } catch (const std::bad_alloc&) {
      b.MSGBUF.clear();
      b.MSGCAP = 0;
      b.failed = true;
    }
  }
  b.MSGPOS = 1;
}

void VORX_PUT_INT(std::int32_t VALUE) {
  put_item(fmt_i(VALUE, 8));
}

void VORX_PUT_REAL(float VALUE) {
  put_item(fmt_f(VALUE, 20, 5));
}

void VORX_PUT_TEXT(std::string_view TEXT) {
  put_item(TEXT);
}

void VORX_END_RECORD() {
  MessageBuilder& b = builder();
  if (b.MSGPOS < 2) return;
  if (!VORX_RESERVE(b.MSGPOS)) {
    b.failed = true;
    return;
  }
  b.MSGBUF[static_cast<std::size_t>(b.MSGPOS - 2)] = '\r';
  b.MSGBUF[static_cast<std::size_t>(b.MSGPOS - 1)] = '\n';
  ++b.MSGPOS;
}

void VORX_LENGTH(int& LEN) {
  const MessageBuilder& b = builder();
  LEN = b.failed ? -2 : b.MSGPOS - 2;
}

void VORX_COPY_MESSAGE(std::span<char> DEST, int N) {
  const MessageBuilder& b = builder();
  const std::size_t n =
      static_cast<std::size_t>(std::clamp<long long>(N, 0, static_cast<long long>(DEST.size())));
  const std::size_t m =
      std::min<std::size_t>(n, static_cast<std::size_t>(std::max(b.MSGPOS - 2, 0)));
  std::copy_n(b.MSGBUF.data(), m, DEST.data());
  std::fill(DEST.begin() + static_cast<std::ptrdiff_t>(m),
            DEST.begin() + static_cast<std::ptrdiff_t>(n), ' ');
}

void VORX_STORE_REPLY(std::string_view REPLY, int N, int& IERR) {
  ReplyReader& r = reader();
  const int n = static_cast<int>(std::clamp<long long>(N, std::numeric_limits<int>::min(),
                                                       static_cast<long long>(REPLY.size())));
  // The last "*" at positions n down to 2 ends the content.
  r.REPLEN = n;
  for (int k = n; k >= 2; --k) {
    if (REPLY[static_cast<std::size_t>(k - 1)] == '*') {
      r.REPLEN = k - 1;
      break;
    }
  }
  if (n > 0 && r.REPBUF.size() < static_cast<std::size_t>(n)) {
    try {
      std::vector<char>().swap(r.REPBUF);
      std::vector<std::array<int, 2>>().swap(r.FIELDS);
      r.REPBUF.resize(static_cast<std::size_t>(n));
      r.FIELDS.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
      r.REPBUF.clear();
      r.FIELDS.clear();
      r.REPLEN = 0;
      r.NFIELD = 0;
      r.CURFLD = 1;
      IERR = -3;
      return;
    }
  }
  if (n > 0) std::copy_n(REPLY.data(), n, r.REPBUF.data());
  VORX_SPLIT_REPLY(IERR);
}

void VORX_GET_TEXT(std::string& TEXT, int& IERR) {
  ReplyReader& r = reader();
  if (r.CURFLD > r.NFIELD) {
    IERR = -1;
    return;
  }
  const auto [s, e] = r.FIELDS[static_cast<std::size_t>(r.CURFLD - 1)];
  const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(e - s + 1), TEXT.size());
  std::fill(TEXT.begin(), TEXT.end(), ' ');
  std::copy_n(r.REPBUF.data() + (s - 1), len, TEXT.begin());
  ++r.CURFLD;
  IERR = 0;
}

void VORX_GET_INT(std::int32_t& VALUE, int& IERR) {
  if (!next_number_field(IERR)) return;
  IERR = read_int(reader().FLDBUF, VALUE) == FreeRead::bad ? -2 : 0;
}

void VORX_GET_REAL(float& VALUE, int& IERR) {
  if (!next_number_field(IERR)) return;
  IERR = read_real(reader().FLDBUF, VALUE) == FreeRead::bad ? -2 : 0;
}

void VORX_SKIP_FIELD(int& IERR) {
  ReplyReader& r = reader();
  if (r.CURFLD > r.NFIELD) {
    IERR = -1;
    return;
  }
  ++r.CURFLD;
  IERR = 0;
}

void VORX_REWIND_REPLY() {
  reader().CURFLD = 1;
}

void VORX_FIELD_COUNT(int& COUNT) {
  COUNT = reader().NFIELD;
}

void vorx_codec_reset() {
  builder() = MessageBuilder{};
  reader() = ReplyReader{};
}

int vorx_message_capacity() {
  return builder().MSGCAP;
}

}  // namespace tendra
