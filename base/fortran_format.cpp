#include "base/fortran_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

// Digits come from std::to_chars with a precision, which rounds the exact
// binary value correctly with ties to even: the same digits glibc's printf
// gives gfortran's run time. Field layout, the F/E choice of G and the
// asterisk rules are gfortran's, checked against it by the tests.

namespace tendra {

namespace {

// A character buffer on the stack, on the heap for the rare huge fields.
class Scratch {
 public:
  char* get(std::size_t n) {
    if (n <= sizeof small_) return small_;
    big_.resize(n);
    return big_.data();
  }

 private:
  char small_[512];
  std::string big_;
};

void put_stars(std::string& buf, int w) {
  if (w > 0) buf.append(static_cast<std::size_t>(w), '*');
}

// Right-justifies `n` characters in a field of `w`, or w asterisks when they
// do not fit; w = 0 is the minimal width.
void put_field(std::string& buf, const char* s, std::size_t n, int w) {
  if (w == 0) {
    buf.append(s, n);
    return;
  }
  if (w < 0 || n > static_cast<std::size_t>(w)) {
    put_stars(buf, w);
    return;
  }
  buf.append(static_cast<std::size_t>(w) - n, ' ');
  buf.append(s, n);
}

// Infinity and NaN, the same in every real descriptor: "Infinity" when the
// field holds it, "Inf" otherwise, the minus sign only for -Infinity.
bool put_special(std::string& buf, double x, int w) {
  if (std::isnan(x)) {
    put_field(buf, "NaN", 3, w);
    return true;
  }
  if (std::isinf(x)) {
    const bool neg = std::signbit(x);
    if (w >= (neg ? 9 : 8))
      put_field(buf, neg ? "-Infinity" : "Infinity", neg ? 9 : 8, w);
    else
      put_field(buf, neg ? "-Inf" : "Inf", neg ? 4 : 3, w);
    return true;
  }
  return false;
}

void put_i(std::string& buf, std::int64_t v, int w, int m) {
  if (m > w && w > 0) {
    put_stars(buf, w);
    return;
  }
  const bool neg = v < 0;
  std::uint64_t u = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char digits[24];
  int nd = 0;
  while (u != 0) {
    digits[nd++] = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  if (m < 0) m = 0;
  if (v == 0 && m == 0) {
    // Iw.0 of zero is all blanks; I0.0 gives one blank.
    buf.append(static_cast<std::size_t>(w > 0 ? w : 1), ' ');
    return;
  }
  Scratch s;
  char* out = s.get(static_cast<std::size_t>(m) + 24);
  std::size_t k = 0;
  if (neg) out[k++] = '-';
  for (int i = nd < 1 ? 1 : nd; i < m; ++i) out[k++] = '0';
  if (nd == 0) out[k++] = '0';
  for (int i = nd - 1; i >= 0; --i) out[k++] = digits[i];
  put_field(buf, out, k, w);
}

void put_f(std::string& buf, double x, int w, int d) {
  if (put_special(buf, x, w)) return;
  if (d < 0) d = 0;
  const bool neg = std::signbit(x);
  // Sign, up to 309 digits before the point, the point and d decimals.
  const std::size_t cap = static_cast<std::size_t>(d) + 320;
  Scratch s;
  char* tmp = s.get(cap);
  char* first = tmp + 1;
  const auto r = std::to_chars(first, tmp + cap - 1, std::fabs(x), std::chars_format::fixed, d);
  char* last = r.ptr;
  if (d == 0) *last++ = '.';
  // The zero before the point of a number below one is optional: gfortran
  // drops it when the field is too narrow for it, and always in F0.d; it stays
  // when it is the only digit (F2.0 of 0 is "0.").
  if (first[0] == '0' && d > 0 &&
      (w == 0 || (last - first) + (neg ? 1 : 0) > static_cast<std::ptrdiff_t>(w)))
    ++first;
  if (neg) *--first = '-';
  put_field(buf, first, static_cast<std::size_t>(last - first), w);
}

// Ew.d (scale 0: 0.ddd) or 1PEw.d (scale 1: d.ddd). Exponent digits `e`: 0
// is the default form, E+dd up to 99 and +ddd without the letter beyond.
void put_e(std::string& buf, double x, int w, int d, int e, int scale) {
  if (put_special(buf, x, w)) return;
  const int nd = scale > 0 ? d + 1 : d;  // significant digits
  if (d < 0 || nd < 1 || w <= 0) {
    put_stars(buf, w);
    return;
  }
  const bool neg = std::signbit(x);
  const double ax = std::fabs(x);
  Scratch s;
  const std::size_t cap = static_cast<std::size_t>(nd) + static_cast<std::size_t>(e) + 40;
  char* out = s.get(2 * cap);
  char* digits = out + cap;  // d1 . d2..dnd e+xx
  int ex = 0;                // value = 0.d1d2.. * 10^ex
  if (ax == 0.0) {
    std::memset(digits, '0', 2 + static_cast<std::size_t>(nd));
  } else {
    const auto r = std::to_chars(digits, digits + cap, ax, std::chars_format::scientific, nd - 1);
    const char* p = r.ptr;
    while (p[-1] != 'e' && p[-1] != '+' && p[-1] != '-') --p;
    int pe = 0;
    for (const char* q = p; q < r.ptr; ++q) pe = 10 * pe + (*q - '0');
    if (p[-1] == '-') pe = -pe;
    ex = pe + 1;
    if (nd > 1) digits[1] = digits[0];  // drop the point: digits at 1..nd
  }
  const char* dg = nd > 1 ? digits + 1 : digits;
  if (ax != 0.0) ex -= scale;

  std::size_t k = 0;
  if (neg) out[k++] = '-';
  if (scale > 0) {
    out[k++] = dg[0];
    out[k++] = '.';
    std::memcpy(out + k, dg + 1, static_cast<std::size_t>(d));
  } else {
    out[k++] = '0';
    out[k++] = '.';
    std::memcpy(out + k, dg, static_cast<std::size_t>(d));
  }
  k += static_cast<std::size_t>(d);

  const int aex = ex < 0 ? -ex : ex;
  const char esign = ex < 0 ? '-' : '+';
  if (e <= 0) {
    if (aex <= 99) {
      out[k++] = 'E';
      out[k++] = esign;
      out[k++] = static_cast<char>('0' + aex / 10);
      out[k++] = static_cast<char>('0' + aex % 10);
    } else {
      // Doubles never reach four exponent digits.
      out[k++] = esign;
      out[k++] = static_cast<char>('0' + aex / 100);
      out[k++] = static_cast<char>('0' + aex / 10 % 10);
      out[k++] = static_cast<char>('0' + aex % 10);
    }
  } else {
    out[k++] = 'E';
    out[k++] = esign;
    int rest = aex;
    for (int i = e - 1; i >= 0; --i) {
      out[k + static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    k += static_cast<std::size_t>(e);
    if (rest != 0) {
      put_stars(buf, w);
      return;
    }
  }
  if (scale == 0 && k > static_cast<std::size_t>(w)) {
    // Drop the optional zero before the point.
    char* z = out + (neg ? 1 : 0);
    std::memmove(z, z + 1, k - static_cast<std::size_t>(z - out) - 1);
    --k;
  }
  put_field(buf, out, k, w);
}

// F form of G editing: F(w-4).d followed by four blanks (the room of an
// exponent); w asterisks when the number does not fit.
void put_g_fixed(std::string& buf, double x, int w, int d) {
  const int npad = w > 4 ? 4 : w - 1;
  const std::size_t start = buf.size();
  put_f(buf, x, w - npad, d);
  if (buf[start] == '*') {
    buf.resize(start);
    put_stars(buf, w);
    return;
  }
  buf.append(static_cast<std::size_t>(npad), ' ');
}

// Powers of ten by repeated multiplication, as gfortran forms them; the F/E
// choice of G depends on these doubles.
double pow10_loop(int n) {
  double r = 1.0;
  for (int i = 0; i < (n >= 0 ? n : -n); ++i) r *= 10;
  return n >= 0 ? r : 1.0 / r;
}

// G editing. The choice between the F and E forms is made in floating point on
// the unrounded value against the boundaries 10^s - 0.5*10^(s-d) computed in
// double: right at a boundary this can differ from the exact decimal rule, and
// matching gfortran means making the same comparisons.
void put_g(std::string& buf, double x, int w, int d, int scale) {
  if (put_special(buf, x, w)) return;
  if (w <= 0 || d < 0) {
    put_stars(buf, w);
    return;
  }
  const double m = std::fabs(x);
  const double r = 0.5;
  const double exp_d = pow10_loop(d);
  const double r_sc = 1 - r / exp_d;
  if ((m > 0.0 && (m < 0.1 * r_sc || r >= exp_d - m)) || d == 0) {
    put_e(buf, x, w, d, 0, scale);
    return;
  }
  int decimals = d - 1;  // zero: one digit before the point
  if (m > 0.0) {
    // Smallest mid in 1..d+1 with m < 10^(mid-1)*r_sc, equality counting as
    // above: the number has mid-1 digits before the point.
    int mid = 0, low = 0, high = d + 1, lbound = 0, ubound = d + 1;
    while (low <= high) {
      mid = (low + high) / 2;
      const double temp = pow10_loop(mid - 1) * r_sc;
      if (m < temp) {
        ubound = mid;
        if (ubound == lbound + 1) break;
        high = mid - 1;
      } else if (m > temp) {
        lbound = mid;
        if (ubound == lbound + 1) {
          ++mid;
          break;
        }
        low = mid + 1;
      } else {
        ++mid;
        break;
      }
    }
    decimals = d + 1 - mid;
  }
  put_g_fixed(buf, x, w, decimals);
}

}  // namespace

// Fields are appended in place at the end of the line, the usual case; a field
// that starts left of the end (after a backward T) is built aside and then
// overwrites.
std::string& Line::begin_field() {
  if (pos_ >= buf_.size()) {
    buf_.resize(pos_, ' ');
    return buf_;
  }
  aside_ = true;
  scratch_.clear();
  return scratch_;
}

void Line::end_field() {
  if (!aside_) {
    pos_ = buf_.size();
    return;
  }
  aside_ = false;
  if (pos_ + scratch_.size() > buf_.size()) buf_.resize(pos_ + scratch_.size(), ' ');
  buf_.replace(pos_, scratch_.size(), scratch_);
  pos_ += scratch_.size();
}

Line& Line::I(std::int64_t v, int w) {
  put_i(begin_field(), v, w, 1);
  end_field();
  return *this;
}
Line& Line::I(std::int64_t v, int w, int m) {
  put_i(begin_field(), v, w, m);
  end_field();
  return *this;
}
Line& Line::F(double x, int w, int d) {
  put_f(begin_field(), x, w, d);
  end_field();
  return *this;
}
Line& Line::E(double x, int w, int d) {
  put_e(begin_field(), x, w, d, 0, 0);
  end_field();
  return *this;
}
Line& Line::E(double x, int w, int d, int e) {
  put_e(begin_field(), x, w, d, e, 0);
  end_field();
  return *this;
}
Line& Line::PE(double x, int w, int d) {
  put_e(begin_field(), x, w, d, 0, 1);
  end_field();
  return *this;
}
Line& Line::G(double x, int w, int d) {
  put_g(begin_field(), x, w, d, 0);
  end_field();
  return *this;
}
Line& Line::PG(double x, int w, int d) {
  put_g(begin_field(), x, w, d, 1);
  end_field();
  return *this;
}
Line& Line::L(bool v, int w) {
  std::string& b = begin_field();
  if (w > 1) b.append(static_cast<std::size_t>(w - 1), ' ');
  if (w >= 0) b.push_back(v ? 'T' : 'F');
  end_field();
  return *this;
}
Line& Line::A(std::string_view s) {
  begin_field().append(s);
  end_field();
  return *this;
}
Line& Line::A(std::string_view s, int w) {
  std::string& b = begin_field();
  if (w > 0) {
    const auto uw = static_cast<std::size_t>(w);
    if (s.size() >= uw) {
      b.append(s.substr(0, uw));
    } else {
      b.append(uw - s.size(), ' ');
      b.append(s);
    }
  }
  end_field();
  return *this;
}
Line& Line::X(int n) {
  if (n > 0) pos_ += static_cast<std::size_t>(n);
  return *this;
}
Line& Line::T(int column) {
  if (column > 0) pos_ = static_cast<std::size_t>(column - 1);
  return *this;
}

std::string fmt_i(std::int64_t v, int w) {
  return Line().I(v, w).str();
}
std::string fmt_i_legible(std::int64_t v, int w) {
  const std::string digits = std::to_string(v);
  return fmt_i(v, std::max(w, static_cast<int>(digits.size())));
}
std::string fmt_f(double x, int w, int d) {
  return Line().F(x, w, d).str();
}
std::string fmt_e(double x, int w, int d) {
  return Line().E(x, w, d).str();
}
std::string fmt_pe(double x, int w, int d) {
  return Line().PE(x, w, d).str();
}
std::string fmt_g(double x, int w, int d) {
  return Line().G(x, w, d).str();
}

}  // namespace tendra
