/*
 * Runs the array helpers on small hand-worked data and compares the results exactly, which works
 * because the expected values are either representable or the correctly rounded result. Many
 * output arrays start with a marker value and are longer than the count passed, so a write past
 * the end shows as a changed tail. The GATHRV tests share a fixture that links a list of
 * identifiers to rows of a store through an index table. The singular M3INV test also captures the
 * message unit to check the report.
 */
#include "base/array_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"

namespace tendra::array_utils_test {
namespace {

using Lines = std::vector<std::string>;

TEST(ArrayUtils, ZeroingTouchesOnlyTheCount) {
  // Zero and negative counts must clear nothing, so cleared is 0 for n=0 and n=-2 and all five
  // elements keep their value.
  for (const int n : {3, 0, -2}) {
    const std::size_t cleared = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::vector<float> s(5, 7.0f);
    std::vector<std::int32_t> i(5, 7);
    std::vector<std::complex<float>> c(5, {7.0f, -7.0f});
    ZERSGL(s, n);
    ZERINT(i, n);
    ZERCPX(c, n);
    for (std::size_t k = 0; k < 5; ++k) {
      const bool zero = k < cleared;
      EXPECT_EQ(s[k], zero ? 0.0f : 7.0f) << "n=" << n << " k=" << k;
      EXPECT_EQ(i[k], zero ? 0 : 7) << "n=" << n << " k=" << k;
      EXPECT_EQ(c[k], zero ? std::complex<float>{} : std::complex<float>(7.0f, -7.0f));
    }
  }
}

TEST(ArrayUtils, ZerdblClearsNTimesM) {
  struct Case {
    int n, m;
    std::size_t cleared;
  };
  // The last case is the telling one: -1 times -2 is +2, yet nothing may be cleared, so the sign
  // of the factors matters and not just their product.
  for (const Case& c : {Case{3, 0, 0}, Case{3, 2, 6}, Case{0, 5, 0}, Case{-1, -2, 0}}) {
    std::vector<double> d(8, 1.5);
    ZERDBL(d, c.n, c.m);
    for (std::size_t k = 0; k < d.size(); ++k) {
      EXPECT_EQ(d[k], k < c.cleared ? 0.0 : 1.5) << c.n << "x" << c.m << " k=" << k;
    }
  }
}

TEST(ArrayUtils, PrecisionConversion) {
  // Near 1 floats are about 2^-23 apart, so the added 2^-30 rounds away; 1e300 is beyond the float
  // range and becomes infinity.
  const std::vector<double> d = {0.1, 1.0 + std::ldexp(1.0, -30), -3.25, 1e300};
  std::vector<float> s(5, 9.0f);
  DBLSGL(d, s, 4);
  EXPECT_EQ(s[0], 0.1f);
  EXPECT_EQ(s[1], 1.0f);
  EXPECT_EQ(s[2], -3.25f);
  EXPECT_EQ(s[3], std::numeric_limits<float>::infinity());
  EXPECT_EQ(s[4], 9.0f);

  std::vector<double> back(3, 9.0);
  SGLDBL(s, back, 2);
  EXPECT_EQ(back[0], 0.100000001490116119384765625);  // 0.1f exactly
  EXPECT_EQ(back[1], 1.0);
  EXPECT_EQ(back[2], 9.0);
}

TEST(ArrayUtils, CopiesMoveWordsUnchanged) {
  // A NaN never equals itself and -0.0 equals 0.0, so a float comparison could not prove these
  // words unchanged. They are held and compared as integers.
  const float nan_with_payload = std::bit_cast<float>(std::uint32_t{0x7FA00001u});
  const std::vector<std::int32_t> from = {std::bit_cast<std::int32_t>(-0.0f),
                                          std::bit_cast<std::int32_t>(nan_with_payload),
                                          pack4("SKYS"), pack4("OL"), -2147483647 - 1};
  std::vector<std::int32_t> to(6, 0);
  CPYIAR(from, to, 5);
  for (std::size_t k = 0; k < from.size(); ++k) EXPECT_EQ(to[k], from[k]) << "word " << k;
  EXPECT_EQ(to[5], 0);
  // Words 2 and 3 are "SKYS" and "OL" with its blank padding, hence the two trailing blanks.
  EXPECT_EQ(unpack_text(std::span<const std::int32_t>(to).subspan(2, 2)), "SKYSOL  ");

  const std::vector<double> da = {1.0 / 3.0, -0.0, 1e-300};
  std::vector<double> db(3, 5.0);
  CPYDAR(da, db, 2);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(db[0]), std::bit_cast<std::uint64_t>(da[0]));
  EXPECT_TRUE(std::signbit(db[1]));
  EXPECT_EQ(db[2], 5.0);
}

TEST(ArrayUtils, OverlappingCopiesWithinOneArray) {
  // Arrays of one work array may overlap; the words arrive as they were.
  std::vector<std::int32_t> w = {1, 2, 3, 4, 5, 6};
  // The target starts one element after the source. A plain forward copy would reread words it had
  // just overwritten and give 1 1 1 1 1 6.
  CPYIAR(std::span<const std::int32_t>(w).subspan(0, 4), std::span(w).subspan(1), 4);
  EXPECT_EQ(w, (std::vector<std::int32_t>{1, 1, 2, 3, 4, 6}));
  // Now the target lies before the source, and a backward copy is the one that fails: it would
  // give 4 6 4 6 4 6.
  CPYIAR(std::span<const std::int32_t>(w).subspan(2), std::span(w), 4);
  EXPECT_EQ(w, (std::vector<std::int32_t>{2, 3, 4, 6, 4, 6}));

  std::vector<double> d = {1, 2, 3, 4};
  CPYDAR(std::span<const double>(d).subspan(0, 3), std::span(d).subspan(1), 3);
  EXPECT_EQ(d, (std::vector<double>{1, 1, 2, 3}));
}

TEST(ArrayUtils, GatherByIndex) {
  const std::vector<std::int32_t> a = {10, 20, 30, 40};
  // Indices count from 1, so 4 picks a[3] = 40, and a repeated index simply fetches the same
  // element again.
  const std::vector<std::int32_t> ix = {4, 1, 1, 3};
  std::vector<std::int32_t> b(5, -1);
  GATIND(a, b, 4, ix);
  EXPECT_EQ(b, (std::vector<std::int32_t>{40, 10, 10, 30, -1}));
  GATIND(a, b, 0, ix);
  EXPECT_EQ(b[0], 40);
}

TEST(ArrayUtils, PackedWordsToText) {
  std::string source;
  // The characters run from '!' upwards and include no blank, so any blank in a result must be
  // padding. 300 characters fill exactly 75 words of four.
  for (int k = 0; k < 300; ++k) source += static_cast<char>('!' + k % 90);
  std::vector<std::int32_t> words(75);
  pack_text(source, words);

  std::string text(300, '#');
  INT2CH(text, words, 70);  // at most 64 words are taken
  // 64 words give 256 characters; the remaining 44 positions are blanked, not left as '#'.
  EXPECT_EQ(text, source.substr(0, 256) + std::string(44, ' '));

  std::string shortfield(5, '#');
  INT2CH(shortfield, words, 2);
  EXPECT_EQ(shortfield, source.substr(0, 5));

  const std::array<std::int32_t, 2> body = {pack4("EXTR"), pack4("EF")};
  std::string name(8, '#');
  INT2CH(name, body, 2);
  EXPECT_EQ(name, "EXTREF  ");

  std::string field(6, '#');
  // A negative count takes no words but still blanks the whole field.
  INT2CH(field, body, -1);
  EXPECT_EQ(field, "      ");
}

TEST(ArrayUtils, Tran33TransformsBothHalvesInPlace) {
  const std::array<double, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // 90 degrees about the third axis, column by column: x -> y, y -> -x.
  const std::array<double, 9> rot_z = {0, 1, 0, -1, 0, 0, 0, 0, 1};

  std::array<double, 6> v = {1.5, -2, 3, 4, 5, -6};
  TRAN33(v, identity);
  EXPECT_EQ(v, (std::array<double, 6>{1.5, -2, 3, 4, 5, -6}));

  v = {1, 0, 0, 1, 0, 0};
  TRAN33(v, rot_z);
  EXPECT_EQ(v, (std::array<double, 6>{0, 1, 0, 0, 1, 0}));

  // With x' = -y and y' = x, (1, 2, 3) becomes (-2, 1, 3). The old x must be kept until y' is
  // formed; reading it after the overwrite would give -2 there instead of 1.
  v = {1, 2, 3, -4, 5, 6};
  TRAN33(v, rot_z);
  EXPECT_EQ(v, (std::array<double, 6>{-2, 1, 3, -5, -4, 6}));
}

TEST(ArrayUtils, GmprodWithLeadingDimensions) {
  // A = [1 2 3; 4 5 6] in a leading dimension of 3 (third row is padding),
  // B = [7 8; 9 10; 11 12]; A*B = [58 64; 139 154].
  const std::vector<float> a = {1, 4, -99, 2, 5, -99, 3, 6, -99};
  const std::vector<float> b = {7, 9, 11, 8, 10, 12};
  std::vector<float> c(6, -1.0f);
  // The first three numbers are the rows of A, the inner length and the columns of B; the leading
  // dimensions follow. The first element is 1*7 + 2*9 + 3*11 = 58. The -1 entries are the padding
  // row of the result and must survive.
  GMPROD(a, b, c, 2, 3, 2, 3, 3, 3);
  EXPECT_EQ(c, (std::vector<float>{58, 139, -1, 64, 154, -1}));

  GMPROD(a, b, c, 2, 0, 2, 3, 3, 3);  // no inner terms: zeros
  EXPECT_EQ(c, (std::vector<float>{0, 0, -1, 0, 0, -1}));

  // 1e8 + 1 - 1e8 loses the 1 when summed in single precision.
  const std::vector<float> row = {1e8f, 1.0f, -1e8f};
  const std::vector<float> ones = {1, 1, 1};
  std::vector<float> r(1, -1.0f);
  GMPROD(row, ones, r, 1, 3, 1, 1, 3, 1);
  // Floats near 1e8 are 8 apart, so a float sum would end at 0. Getting 1 needs a wider
  // accumulator.
  EXPECT_EQ(r[0], 1.0f);
}

TEST(ArrayUtils, M3invInverts) {
  struct Case {
    std::array<float, 9> a, inverse;  // column-major
  };
  const Case cases[] = {
      {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {{2, 0, 0, 0, 4, 0, 0, 0, 8}, {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f}},
      // [1 2 3; 0 1 4; 5 6 0] has determinant 1 and the integer inverse
      // [-24 18 5; 20 -15 -4; -5 4 1].
      {{1, 0, 5, 2, 1, 6, 3, 4, 0}, {-24, 20, -5, 18, -15, 4, 5, -4, 1}},
      // [0 0 2; 0 4 0; 1 0 0]: the first row's leading cofactor is 0.
      {{0, 0, 1, 0, 4, 0, 2, 0, 0}, {0, 0, 0.5f, 0, 0.25f, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    std::array<float, 9> ai{};
    // Starting from 7 shows that M3INV itself sets ierr to 0 on success.
    int ierr = 7;
    M3INV(c.a, ai, 43, ierr);
    EXPECT_EQ(ierr, 0);
    // Exact comparison holds because the determinants are 1, 64, 1 and -8, and dividing these
    // small integers by them is exact in binary.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(ai[k], c.inverse[k]) << "element " << k;
  }
}

TEST(ArrayUtils, M3invSingularReportsAndKeepsTheOutput) {
  UnitCapture out(43);
  ASSERT_EQ(out.open_status(), 0);
  // Rows 1 and 3 equal: [1 2 3; 4 5 6; 1 2 3].
  const std::array<float, 9> a = {1, 4, 1, 2, 5, 2, 3, 6, 3};
  // The 42s show that a failed inversion writes no part of the output.
  std::array<float, 9> ai;
  ai.fill(42.0f);
  int ierr = 0;
  M3INV(a, ai, 43, ierr);
  EXPECT_EQ(ierr, -1);
  for (const float x : ai) EXPECT_EQ(x, 42.0f);
  EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - M3INV ",
                                " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", ""}));
}

TEST(ArrayUtils, Veclen) {
  const std::array<double, 3> p = {1, 2, 3};
  const std::array<double, 3> q = {4, 6, 15};
  EXPECT_EQ(VECLEN(p, p), 0.0);
  EXPECT_EQ(VECLEN(p, q), 13.0);  // 3-4-12-13
  EXPECT_EQ(VECLEN(q, p), 13.0);
}

// Each value in val belongs to the identifier at the same index of list. Identifier 11 is in the
// table entry but not in list, and 42 is in list but not in the entry, so both kinds of miss are
// covered.
class GathrvTest : public ::testing::Test {
 protected:
  // Index table T(2, LT=2, 2): entry (k1=2, k2=1) holds count 3 and first
  // position 2, i.e. identifiers IDS(2..4) = 5, 7, 11 in store rows 2..4.
  // Entry (1, 2) holds count 0.
  std::vector<std::int32_t> table = {0, 0, 3, 2, 0, 1, 9, 9};
  std::vector<std::int32_t> ids = {9, 5, 7, 11, 99};
  std::vector<std::int32_t> list = {7, 5, 42};
  std::vector<float> store = std::vector<float>(12, -1.0f);
  int ierr = 0;
  // Store offset 1 and stride 3: identifier r of the entry lives at
  // ST(1 + (c - 1 + r) * 3), i.e. ST(4), ST(7), ST(10).
  void call(int direction, std::vector<float>& val, int k1 = 2, int k2 = 1) {
    GATHRV(direction, val, static_cast<int>(list.size()), list, k1, k2, 1, 3, table, ids, 2, store,
           6, ierr);
  }
};

TEST_F(GathrvTest, StoreByIdentifier) {
  std::vector<float> val = {70, 50, 420};
  call(1, val);
  EXPECT_EQ(store[3], 50.0f);  // identifier 5
  EXPECT_EQ(store[6], 70.0f);  // identifier 7
  EXPECT_EQ(store[9], -1.0f);  // identifier 11 is not listed: kept
  int changed = 0;
  // Counting the changed elements catches a stray write anywhere in the store, not just in the
  // three rows checked above.
  for (const float x : store) changed += x != -1.0f;
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(ierr, 0);
}

TEST_F(GathrvTest, FetchByIdentifier) {
  store[3] = 5.5f;
  store[6] = 7.5f;
  store[9] = 11.5f;
  // Values come back in the order of list (7, 5, 42), not in store order.
  std::vector<float> val = {0, 0, 3.25f};
  call(2, val);
  EXPECT_EQ(val, (std::vector<float>{7.5f, 5.5f, 3.25f}));  // 42 is not stored: kept
}

TEST_F(GathrvTest, FirstListedIdentifierWinsAndOtherCallsMoveNothing) {
  // Both slots name identifier 5, so the 2 must not overwrite the 1 already matched.
  list = {5, 5};
  std::vector<float> val = {1, 2};
  call(1, val);
  EXPECT_EQ(store[3], 1.0f);

  const std::vector<float> before = store;
  std::vector<float> other = {8, 9};
  call(3, other);        // no such direction
  call(1, other, 1, 2);  // empty entry
  EXPECT_EQ(store, before);
  EXPECT_EQ(other, (std::vector<float>{8, 9}));
}

}  // namespace
}  // namespace tendra::array_utils_test
