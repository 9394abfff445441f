/*
 * Checks the Fortran-style field writer in two ways: against strings pinned by hand, and against a
 * gfortran program that formats the same values. For the second way a test fills an OracleTable,
 * which stores for each value the request line for the oracle and the field Line produced. check()
 * then pipes the requests through the oracle in one run and compares the two lists position by
 * position, so the order of the cases must survive the round trip. It has to be called after the
 * table is filled and from inside a running test.
 */
#include "base/fortran_format.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#ifndef TENDRA_FORMAT_ORACLE
#error "TENDRA_FORMAT_ORACLE must name the gfortran oracle executable"
#endif

namespace tendra::fortran_format_test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------
// Whole fields pinned by hand: the forms print layouts rely on most, readable
// without gfortran at hand (each agrees with gfortran 12).

TEST(FortranFormatPinned, RealForms) {
  // The width decides between digits and asterisks, so each expected string is exactly w
  // characters long. With G and d = 3, -123.456 becomes -123. plus four blanks, nine characters:
  // it fits w = 9 and turns into asterisks at w = 8. The value 9.9999 rounds to 10.0 before its
  // decimals are chosen, so it keeps one decimal, not two.
  const struct {
    std::string got;
    const char* want;
  } cases[] = {
      // F: ties of the binary value round to even, a tight field drops the 0.
      {fmt_f(0.25, 4, 1), " 0.2"},
      {fmt_f(0.375, 5, 2), " 0.38"},
      {fmt_f(-0.001, 5, 1), " -0.0"},
      {fmt_f(-0.0, 4, 1), "-0.0"},
      {fmt_f(0.5, 3, 2), ".50"},
      {fmt_f(2.5, 3, 0), " 2."},
      {fmt_f(123.456, 5, 2), "*****"},
      // E: 0.ddd form, three exponent digits without the letter beyond 99.
      {fmt_e(1234.5, 12, 4), "  0.1234E+04"},
      {fmt_e(1e100, 12, 4), "  0.1000+101"},
      {fmt_e(-1e-100, 12, 4), " -0.1000E-99"},
      {fmt_e(-1e-101, 12, 4), " -0.1000-100"},
      {fmt_e(0.0, 10, 3), " 0.000E+00"},
      {fmt_e(-0.5, 9, 3), "-.500E+00"},
      {Line().E(1e100, 12, 4, 2).str(), "************"},
      {Line().E(1e100, 12, 4, 3).str(), " 0.1000E+101"},
      // 1PE: one digit before the point.
      {fmt_pe(-1234.5, 14, 6), " -1.234500E+03"},
      {fmt_pe(1e-300, 14, 6), "  1.000000-300"},
      {fmt_pe(0.0, 14, 6), "  0.000000E+00"},
      // G: F form with four trailing blanks while d significant digits fit.
      {fmt_g(0.1, 10, 3), " 0.100    "},
      {fmt_g(0.09, 10, 3), " 0.900E-01"},
      {fmt_g(9.9999, 10, 3), "  10.0    "},
      {fmt_g(999.6, 10, 3), " 0.100E+04"},
      {fmt_g(0.0, 10, 3), "  0.00    "},
      {fmt_g(-123.456, 9, 3), "-123.    "},
      {fmt_g(-123.456, 8, 3), "********"},
      {Line().PG(1e5, 12, 4).str(), "  1.0000E+05"},
      // Infinity and NaN.
      {fmt_f(kInf, 8, 2), "Infinity"},
      {fmt_f(-kInf, 8, 2), "    -Inf"},
      {fmt_e(-kInf, 3, 1), "***"},
      {fmt_g(kNaN, 5, 1), "  NaN"},
      // Without 1P a zero d is rejected by gfortran; here it fills the field.
      {Line().E(0.5, 8, 0).str(), "********"},
      {Line().G(0.5, 8, 0).str(), "********"},
      {Line().PG(0.5, 8, 0).str(), "  5.E-01"},
  };
  // got is a std::string, so the comparison is by content, blanks included. EXPECT lets the loop
  // go on, so one run shows every row that differs.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FortranFormatPinned, IntegerLogicalText) {
  const struct {
    std::string got;
    const char* want;
  } cases[] = {
      {fmt_i(42, 5), "   42"},
      {fmt_i(-42, 3), "-42"},
      {fmt_i(-420, 3), "***"},
      {fmt_i(std::numeric_limits<std::int64_t>::min(), 20), "-9223372036854775808"},
      {Line().I(7, 5, 3).str(), "  007"},
      {Line().I(-7, 5, 3).str(), " -007"},
      {Line().I(0, 4, 0).str(), "    "},
      {Line().I(5, 2, 3).str(), "**"},
      {Line().I(-12, 0).str(), "-12"},
      {Line().L(true, 3).L(false, 1).str(), "  TF"},
      {Line().A("abc", 5).A("abcdef", 4).A("xy").str(), "  abcabcdxy"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// X and T move the position: blanks appear only under a later field, and a
// field after a backward T overwrites (gfortran: (A,T3,A) of 'abcdef','X'
// gives "abXdef", (A,5X) of 'ab' gives "ab").
TEST(FortranFormatLine, PositionEditing) {
  EXPECT_EQ(Line().X(3).A("text").I(12, 4).str(), "   text  12");
  // Moves that no field follows must leave no trailing blanks, whether made by X or by T.
  EXPECT_EQ(Line().A("ab").X(5).str(), "ab");
  EXPECT_EQ(Line().A("ab").T(20).str(), "ab");
  EXPECT_EQ(Line().A("ab").T(6).A("c").str(), "ab   c");
  EXPECT_EQ(Line().A("abcdef").T(3).A("X").str(), "abXdef");
  // T counts columns from 1. T(5) puts XYZ over e and f and runs one column past the old end, and
  // the next field continues from there.
  EXPECT_EQ(Line().A("abcdef").T(5).A("XYZ").A("!").str(), "abcdXYZ!");
  // T(1) and X(1) together lead to column 2, where the two-column field writes a blank and a 7
  // over b and c. Padding inside a field overwrites old text, while columns skipped by X keep
  // theirs, here the a.
  EXPECT_EQ(Line().A("abcdef").T(1).X(1).I(7, 2).str(), "a 7def");

  // The X(2) is still pending when clear() runs. If clear() dropped only the text and not the
  // position, the x would come out behind blanks.
  Line ln;
  ln.A("first").X(2);
  ln.clear();
  EXPECT_EQ(ln.A("x").str(), "x");
}

// ---------------------------------------------------------------------------
// The table checked against gfortran: each case is one value and one
// descriptor; the oracle program formats the same binary value with the same
// descriptor through gfortran's run time.

enum class Kind { kF, kE, kEe, kPE, kG, kPG };

// One edit descriptor in both of its forms: text() spells it for gfortran and format() makes the
// matching Line call. Both switch on the same kind, so a new kind needs a branch in each, or the
// two sides would format different things.
struct RealDesc {
  Kind kind;
  // e is read only for kEe. The other kinds leave it at 0.
  int w, d, e = 0;

  // Examples: PE(14, 6) gives 1PE14.6 and E(12, 4, 3) gives E12.4E3.
  std::string text() const {
    const std::string wd = std::to_string(w) + "." + std::to_string(d);
    switch (kind) {
      case Kind::kF:
        return "F" + wd;
      case Kind::kE:
        return "E" + wd;
      case Kind::kEe:
        return "E" + wd + "E" + std::to_string(e);
      case Kind::kPE:
        return "1PE" + wd;
      case Kind::kG:
        return "G" + wd;
      case Kind::kPG:
        return "1PG" + wd;
    }
    return {};
  }
  // kE and kEe stay separate because a given exponent width changes the result. For 1e100, E12.4
  // drops the letter and prints 0.1000+101, while E12.4E2 has no room for three exponent digits
  // and fills the field with asterisks.
  std::string format(double x) const {
    Line ln;
    switch (kind) {
      case Kind::kF:
        ln.F(x, w, d);
        break;
      case Kind::kE:
        ln.E(x, w, d);
        break;
      case Kind::kEe:
        ln.E(x, w, d, e);
        break;
      case Kind::kPE:
        ln.PE(x, w, d);
        break;
      case Kind::kG:
        ln.G(x, w, d);
        break;
      case Kind::kPG:
        ln.PG(x, w, d);
        break;
    }
    return ln.str();
  }
};

RealDesc F(int w, int d) {
  return {Kind::kF, w, d};
}
RealDesc E(int w, int d) {
  return {Kind::kE, w, d};
}
RealDesc E(int w, int d, int e) {
  return {Kind::kEe, w, d, e};
}
RealDesc PE(int w, int d) {
  return {Kind::kPE, w, d};
}
RealDesc G(int w, int d) {
  return {Kind::kG, w, d};
}
RealDesc PG(int w, int d) {
  return {Kind::kPG, w, d};
}

// One request to the oracle and the field Line wrote for it.
struct Case {
  // A single line of text, because check() writes one request per line. The value 0.25 under F4.1
  // becomes R 3FD0000000000000 F4.1.
  std::string request;
  std::string mine;
};

// Collects cases in the order they are added. The adding methods format the Line side at once, and
// check() later obtains the gfortran side for the whole table.
class OracleTable {
 public:
  void real(double x, const RealDesc& f) {
    // Sixteen hex digits and the terminating null. Sending the bit pattern keeps decimal
    // conversion out of the request, so the oracle gets the identical double, including -0.0, NaN
    // and subnormals.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llX",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
    cases_.push_back({std::string("R ") + hex + " " + f.text(), f.format(x)});
  }
  // A negative m means that no minimum digit count is given: 42 with w = 5 asks for I5 when m is
  // -1 and for I5.3 when m is 3. Zero is a real value of m, which is why it cannot serve as the
  // marker.
  void integer(std::int64_t v, int w, int m) {
    std::string d = std::string("I") + std::to_string(w);
    if (m >= 0) d += std::string(".") + std::to_string(m);
    cases_.push_back({std::string("I ") + std::to_string(v) + " " + d,
                      m >= 0 ? Line().I(v, w, m).str() : Line().I(v, w).str()});
  }
  void logical(bool v, int w) {
    cases_.push_back(
        {std::string("L ") + (v ? "T" : "F") + " L" + std::to_string(w), Line().L(v, w).str()});
  }
  // A negative w selects a plain A. The length goes ahead of the text because the text may be
  // empty or begin and end with blanks, which the line alone would not delimit. The text must not
  // contain a newline, as that would split the request in two.
  void text(const std::string& s, int w) {
    const std::string d = w >= 0 ? std::string("A") + std::to_string(w) : "A";
    cases_.push_back({"A " + d + " " + std::to_string(s.size()) + " " + s,
                      w >= 0 ? Line().A(s, w).str() : Line().A(s).str()});
  }
  std::size_t size() const { return cases_.size(); }

  // Runs the oracle over every case and reports each field that differs.
  void check() const {
    // A failed ASSERT below returns from check() alone, not from the calling test, so the tests
    // here make it their last call.
    const auto dir = std::filesystem::temp_directory_path();
    // The process id and test name keep the files of tests running at the same time apart.
    // current_test_info() is null outside a running test, so check() cannot be used elsewhere.
    const std::string stem = std::string("tendra_fmt_") + std::to_string(::getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const auto in = dir / (stem + ".in");
    const auto out = dir / (stem + ".out");
    {
      // The inner block closes the stream, which flushes the requests to disk before the oracle
      // opens the file.
      std::ofstream f(in);
      for (const auto& c : cases_) f << c.request << '\n';
    }
    const std::string cmd = std::string("\"") + TENDRA_FORMAT_ORACLE + "\" < \"" + in.string() +
                            "\" > \"" + out.string() + "\"";
    const int rc = std::system(cmd.c_str());
    // On failure this returns before the files are removed, so the request file stays in place and
    // the printed command can be run again by hand.
    ASSERT_EQ(rc, 0) << "oracle failed: " << cmd;
    std::vector<std::string> lines;
    {
      std::ifstream f(out);
      for (std::string l; std::getline(f, l);) lines.push_back(l);
    }
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    // Lines and cases are paired by index alone. With a different count the loop could read past
    // the end of lines or compare unrelated fields.
    ASSERT_EQ(lines.size(), cases_.size());
    int shown = 0, bad = 0;
    for (std::size_t i = 0; i < cases_.size(); ++i) {
      // The oracle's lines carry the field in square brackets. They make leading and trailing
      // blanks visible in a failure message and let an empty field still show up as a line.
      const std::string mine = "[" + cases_[i].mine + "]";
      if (lines[i] == mine) continue;
      ++bad;
      // Only the first 25 differences are printed in full, so a broad failure stays readable. bad
      // counts them all for the summary.
      if (++shown <= 25)
        ADD_FAILURE() << cases_[i].request << ": gfortran " << lines[i] << ", Line " << mine;
    }
    EXPECT_EQ(bad, 0) << "of " << cases_.size() << " cases";
  }

 private:
  std::vector<Case> cases_;
};

// Values that exercise rounding ties, signed zeros, the G boundaries, huge and
// tiny magnitudes and the three-digit exponents.
const std::vector<double>& edge_values() {
  // Some entries matter only with certain descriptors. Under 1PE14.6 the value 9.999999e99 keeps
  // its digits and a two-digit exponent, but under 1PE12.4 it rounds up to 1.0000+100, so the
  // carry also changes the exponent's layout.
  static const std::vector<double> v = {0.0,
                                        -0.0,
                                        0.25,
                                        0.35,
                                        -0.25,
                                        0.125,
                                        0.375,
                                        2.5,
                                        3.5,
                                        -2.5,
                                        0.05,
                                        0.15,
                                        0.45,
                                        1.0,
                                        -1.0,
                                        0.1,
                                        -0.1,
                                        0.001,
                                        -0.001,
                                        -0.04,
                                        0.5,
                                        -0.5,
                                        1.5,
                                        9.5,
                                        0.95,
                                        0.995,
                                        9.9999,
                                        99.99,
                                        999.95,
                                        999.5,
                                        0.09999,
                                        0.099999,
                                        0.0999499,
                                        9.99949,
                                        99999.5,
                                        10.0,
                                        100.0,
                                        1000.0,
                                        1e5,
                                        1e10,
                                        1e22,
                                        1e23,
                                        1234567.0,
                                        12345.678,
                                        123.456,
                                        -123.456,
                                        1.0 / 3,
                                        2.0 / 3,
                                        9007199254740992.0,
                                        1e-5,
                                        1.25e-7,
                                        1e99,
                                        9.999999e99,
                                        9.9999995e99,
                                        1e100,
                                        -1e100,
                                        1e-99,
                                        0.99999e-99,
                                        1.0000001e-99,
                                        1e-100,
                                        1e300,
                                        -1e-300,
                                        1e-308,
                                        std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::min(),
                                        std::numeric_limits<double>::denorm_min(),
                                        kInf,
                                        -kInf,
                                        kNaN};
  return v;
}

TEST(FortranFormatOracle, FixedForm) {
  // The mix includes width 0, where the field takes the columns it needs, fields with no room for
  // a leading zero, such as F3.2, and F60.50, which asks for far more decimals than the 17
  // significant digits that identify a double.
  const RealDesc descs[] = {F(4, 1),  F(5, 1),  F(6, 2),   F(8, 3),   F(3, 1),  F(2, 1),
                            F(10, 0), F(4, 0),  F(1, 0),   F(2, 0),   F(12, 4), F(20, 10),
                            F(5, 2),  F(3, 2),  F(30, 3),  F(40, 20), F(0, 2),  F(0, 0),
                            F(9, 7),  F(14, 6), F(60, 50), F(12, 9)};
  OracleTable t;
  for (double x : edge_values())
    for (const auto& f : descs) t.real(x, f);
  t.check();
}

TEST(FortranFormatOracle, ExponentForm) {
  // With d = 3 the widths 10, 9, 8 and 7 step through the tight cases: -0.500E+00 needs ten
  // columns, dropping the zero saves one, .500E+00 needs eight, and no finite value fits in seven.
  const RealDesc descs[] = {E(12, 4),    E(10, 3),    E(9, 3),     E(8, 3),    E(7, 3),
                            E(15, 7),    E(25, 17),   E(12, 1),    E(4, 1),    E(12, 4, 3),
                            E(12, 4, 1), E(11, 4, 2), E(14, 5, 4), E(9, 2, 3), PE(14, 6),
                            PE(12, 4),   PE(10, 3),   PE(9, 3),    PE(8, 3),   PE(7, 3),
                            PE(12, 0),   PE(24, 16),  PE(13, 6)};
  OracleTable t;
  for (double x : edge_values())
    for (const auto& f : descs) t.real(x, f);
  t.check();
}

TEST(FortranFormatOracle, GeneralForm) {
  const RealDesc descs[] = {G(10, 3),  G(12, 5),  G(14, 6), G(8, 3),  G(9, 3),
                            G(7, 3),   G(6, 3),   G(5, 1),  G(4, 1),  G(11, 4),
                            G(20, 12), G(25, 17), G(3, 1),  G(13, 1), PG(12, 4),
                            PG(14, 6), PG(10, 3), PG(8, 0), PG(13, 6)};
  OracleTable t;
  for (double x : edge_values())
    for (const auto& f : descs) t.real(x, f);

  // Neighbours of every switch point between the F and E forms and between
  // F forms with different decimals: 10^s - 0.5*10^(s-d) for s = 0..d, and
  // the nearest doubles on each side.
  for (int d = 1; d <= 12; ++d) {
    for (int s = 0; s <= d; ++s) {
      // For d = 3 and s = 1 this is 9.995, the border between 9.99 and 10.0. For s = 3 it is
      // 999.5, where the F form gives way to 0.100E+04.
      const double b = std::pow(10.0, s) - 0.5 * std::pow(10.0, s - d);
      for (double x : {b, std::nextafter(b, 0.0), std::nextafter(b, kInf),
                       std::nextafter(std::nextafter(b, 0.0), 0.0), std::pow(10.0, s)}) {
        // The widths leave room for the sign, the point and either the exponent or the four
        // trailing blanks, so asterisks do not hide a wrong digit. The negated value gets one more
        // column.
        t.real(x, G(d + 8, d));
        t.real(-x, PG(d + 9, d));
      }
    }
  }
  t.check();
}

TEST(FortranFormatOracle, IntegerLogicalText) {
  OracleTable t;
  const std::int64_t values[] = {0,
                                 1,
                                 -1,
                                 7,
                                 -7,
                                 42,
                                 -42,
                                 99999,
                                 -99999,
                                 100000,
                                 -10000,
                                 123456789,
                                 -123456789,
                                 2147483647,
                                 -2147483648LL,
                                 std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min()};
  for (std::int64_t v : values) {
    // Widths 19 to 21 surround the 64-bit limits: the maximum has 19 digits and fits in 19
    // columns, while the minimum needs a twentieth for its sign.
    for (int w : {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 19, 20, 21}) {
      t.integer(v, w, -1);
      // A minimum digit count above the width is not a valid descriptor, so m stops at w. Width 0
      // sets no such limit and runs through all the values of m.
      for (int m = 0; m <= 7 && (m <= w || w == 0); ++m) t.integer(v, w, m);
    }
  }
  for (bool b : {true, false})
    for (int w : {1, 2, 5}) t.logical(b, w);
  // The widths lie below, at and above the text lengths, so both cutting and padding occur. The
  // blanks around x check that blanks in the text are kept as data.
  for (const std::string s : {"abc", "", " x ", "ABCDEFGHIJ"}) {
    t.text(s, -1);
    for (int w : {1, 2, 3, 5, 10, 12}) t.text(s, w);
  }
  t.check();
}

// Random values over the whole range (random bit patterns, decimal ties,
// values next to powers of ten) with random valid descriptors. The generator
// is seeded, so the table is the same in every run.
TEST(FortranFormatOracle, RandomValues) {
  std::mt19937_64 rng(20240601);
  // n must not be 0, and it must be small enough for the result to fit an int.
  auto below = [&](std::uint64_t n) { return static_cast<int>(rng() % n); };
  // The shift keeps 53 bits, as many as a double's significand holds, so the product is exact and
  // lies in [0, 1).
  auto uniform = [&]() { return static_cast<double>(rng() >> 11) * 0x1.0p-53; };

  std::vector<RealDesc> descs;
  for (int w = 1; w <= 26; ++w) {
    // d stays below w, which leaves a column for the decimal point.
    for (int d = 0; d < std::min(w, 18); ++d) {
      descs.push_back(F(w, d));
      descs.push_back(PE(w, d));
      // E and G without 1P need a nonzero d, since gfortran rejects zero there. F and 1PE accept
      // it and are added above.
      if (d > 0) {
        descs.push_back(E(w, d));
        descs.push_back(G(w, d));
        descs.push_back(PG(w, d));
        // This draws from the same generator as the values below, so changing the descriptor loops
        // also changes every value that follows.
        if (w < 20) descs.push_back(E(w, d, 1 + below(4)));
      }
    }
  }

  OracleTable t;
  for (int i = 0; i < 30000; ++i) {
    double x = 0;
    switch (below(5)) {
      case 0:  // log-uniform magnitude
        x = std::pow(10.0, -12 + 24 * uniform());
        break;
      case 1:  // any finite bit pattern
        do {
          // An exponent field of all ones encodes infinity or NaN, so such patterns are drawn
          // again. Subnormals pass.
          x = std::bit_cast<double>(rng());
        } while (!std::isfinite(x));
        break;
      case 2:  // decimal ties m.5 * 10^-k
        // 12.5 / 10 gives 1.25, an exact tie at one decimal. 3.5 / 10 gives 0.35, which has no
        // exact double, so its rounding must follow the stored binary value and not the decimal
        // one.
        x = (static_cast<double>(rng() % 100000000) + 0.5) / std::pow(10.0, below(9));
        break;
      case 3:  // just below a power of ten
        x = std::pow(10.0, below(18) - 5) * (1 - (1 + below(99)) * std::pow(10.0, -1 - below(15)));
        break;
      default:  // dyadic fractions, exact in binary
        // Dividing a 53-bit integer by a power of two changes only the exponent, so nothing is
        // rounded.
        x = static_cast<double>(rng() >> 11) / std::ldexp(1.0, below(61));
        break;
    }
    if (rng() & 1) x = -x;
    // Each value meets one random descriptor instead of all of them, which keeps the table at
    // 30000 requests for a single oracle run.
    t.real(x, descs[static_cast<std::size_t>(below(descs.size()))]);
  }
  t.check();
}

}  // namespace
}  // namespace tendra::fortran_format_test
