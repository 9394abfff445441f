/*
 * Reads control words from a database nested inside a work array, resets a few of them, and turns
 * the 1-based starts of nested arrays into positions in the enclosing array's integer, single and
 * double views. prepare_coupled_model finds the nested database and runs INI_COUPLED_QAVO on it;
 * the positions that come back then let it store two words directly in the outer array. The
 * lookups share one status, which is tested between groups of reads.
 */
#include "coupling/coupled_model_positions.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/error_stack.h"
#include "database/numbered_arrays.h"

namespace tendra {

namespace {

// Word w of nested array n (integer view); 0 without the array.
std::int32_t nested_int(std::span<std::int32_t> db, int n, int w, int& ierr) {
  int a = 0;
  DMSADR(db, n, a, 1000, ierr);
  // Starts are 1-based, so word w sits at index a + w - 2: with a = 101, word 27 is db[126], and
  // the test keeps that index below db.size().
  if (ierr != 0 || a < 1 || static_cast<std::size_t>(a + w - 1) > db.size()) return 0;
  return db[static_cast<std::size_t>(a + w - 2)];
}

float nested_real(std::span<std::int32_t> db, int n, int w, int& ierr) {
  // Reals live in the same words as integers, so the bits are copied, not converted; a word that
  // cannot be read gives 0.0.
  const std::int32_t bits = nested_int(db, n, w, ierr);
  float v = 0.0F;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void put_nested_int(std::span<std::int32_t> db, int n, int w, std::int32_t value, int& ierr) {
  int a = 0;
  DMSADR(db, n, a, 1000, ierr);
  if (ierr == 0 && a >= 1 && static_cast<std::size_t>(a + w - 1) <= db.size())
    db[static_cast<std::size_t>(a + w - 2)] = value;
}

}  // namespace

void INI_COUPLED_QAVO(int NSBODY, std::span<std::int32_t> NESTED, int P, int Q, int MODE,
                      CoupledModelPositions& OUT, int unit, int& IERR) {
  int st = 0;
  const auto fail = [&]() {
    IERR = -1;
    ERRRTN("INI_COUPLED_QAVO", 1000, unit, IERR);
  };
  const auto w11 = [&](int w) { return nested_int(NESTED, 11, w, st); };
  OUT.I[9] = w11(27);
  OUT.I[10] = w11(28);
  OUT.I[11] = w11(204);
  OUT.I[12] = w11(205);
  OUT.I[13] = w11(194);
  OUT.I[14] = w11(219);
  const int ca = w11(90), cb = w11(91);
  OUT.I[53] = w11(153);
  if (st != 0) return fail();
  // Array 65 is read in groups of seven words: ca = 2 takes word 12 here and word 14 for R50
  // below. In mode 3 with ca below 1, I[49] keeps its old value.
  if (ca >= 1) OUT.I[49] = nested_int(NESTED, 65, 7 * ca - 2, st);
  int kind = 0;
  if (MODE == 3) {
    kind = nested_int(NESTED, 650, 2, st);
    OUT.R50 = 0.0F;
    if (ca >= 1) {
      OUT.R50 = nested_real(NESTED, 65, 7 * ca, st);
    } else if (cb >= 1) {
      OUT.R50 = nested_real(NESTED, 62, 2 * cb - 1, st);
    }
  } else {
    put_nested_int(NESTED, 650, 2, 0, st);
    OUT.I[49] = 0;
    OUT.R50 = 0.0F;
  }
  if (st != 0) return fail();
  const int nikbdy = OUT.I[9];
  // nikbdy is the distance between two bodies' records: with 400, the words reset are 146, 546,
  // 946.
  for (int b = 1; b <= NSBODY; ++b) put_nested_int(NESTED, 20, 146 + (b - 1) * nikbdy, 0, st);
  if (st != 0) return fail();

  // Start positions in the nested database; 1 for those not looked up.
  std::vector<std::pair<int, int>> found;
  const auto look = [&](int n) {
    int a = 0;
    DMSADR(NESTED, n, a, 1000, st);
    found.emplace_back(n, a);
    return st == 0;
  };
  const auto at = [&](int n) {
    for (const auto& [m, a] : found) {
      if (m == n) return a;
    }
    // With a start of 1 the position comes out as P or Q itself, as for array 785 when kind is 1
    // or array 760 in mode 2.
    return 1;
  };
  std::vector<int> numbers = {11, 12, 13, 20, 21, 22, 37};
  for (int n = 41; n <= 54; ++n) numbers.push_back(n);
  for (const int n : {73, 74, 75, 77, 90, 91, 95, 96, 98, 99, 664, 657}) numbers.push_back(n);
  if (MODE == 3) numbers.push_back(658);
  for (const int n : {155, 156, 154, 157, 158}) numbers.push_back(n);
  if (kind != 1) numbers.push_back(785);
  numbers.push_back(650);
  for (const int n : numbers) {
    if (!look(n)) return fail();
  }
  int waves = 763;
  if (MODE == 2) {
    OUT.I[62] = 0;
    OUT.I[63] = 0;
    OUT.R67 = 0.0F;
  } else {
    if (kind == 1 || kind == 2) {
      OUT.I[62] = nested_int(NESTED, 650, 19, st);
      OUT.I[63] = nested_int(NESTED, 650, 20, st);
      // A count of 16 in word 16 gives 2 / 4 = 0.5.
      OUT.R67 = 2.0F / std::sqrt(static_cast<float>(nested_int(NESTED, 650, 16, st)));
    } else if (kind == 3) {
      OUT.I[62] = nested_int(NESTED, 650, 23, st);
      OUT.I[63] = nested_int(NESTED, 650, 24, st);
      OUT.R67 = 1.0F;
      waves = 765;
    } else {
      OUT.I[62] = 0;
      OUT.I[63] = 0;
      OUT.R67 = 1.0F;
    }
    if (!look(waves) || !look(waves + 1)) return fail();
    for (const int n : {715, 760, 767}) {
      if (!look(n)) return fail();
    }
  }
  // With P = 1001 and Q = 501, a nested start of 11 becomes 1011 here and 511 through dbl, whose
  // starts are counted in double-precision elements.
  const auto word4 = [&](int n) { return P + at(n) - 1; };
  const auto dbl = [&](int n) { return Q + at(n) - 1; };
  static constexpr std::pair<int, int> kWords[] = {
      {15, 11},  {16, 13},  {17, 20},  {18, 21},  {19, 22},  {20, 47},  {21, 48},
      {22, 43},  {23, 44},  {24, 53},  {25, 54},  {26, 99},  {27, 51},  {28, 52},
      {29, 77},  {30, 45},  {31, 46},  {32, 49},  {33, 50},  {34, 41},  {35, 42},
      {36, 664}, {37, 73},  {38, 74},  {39, 75},  {40, 95},  {41, 96},  {43, 657},
      {45, 155}, {46, 156}, {47, 154}, {51, 650}, {52, 12},  {54, 157}, {55, 158},
      {56, 90},  {57, 91},  {60, 760}, {61, 767}, {64, 715}, {65, 37}};
  for (const auto& [arg, n] : kWords) OUT.I[static_cast<std::size_t>(arg)] = word4(n);
  if (MODE == 3) {
    OUT.I[44] = word4(658);
    OUT.I[58] = dbl(waves);
    OUT.I[59] = dbl(waves + 1);
  }
  OUT.I[42] = dbl(98);
  OUT.I[48] = dbl(785);
  IERR = 0;
}

}  // namespace tendra

namespace tendra {

int prepare_coupled_model(std::span<std::int32_t> IWA, int NSBODY, int MODE, int WORD138,
                          int WORD15, CoupledModelPositions& OUT, int unit, int& IERR) {
  int p = 0, p332 = 0, st = 0;
  DMSADR(IWA, 331, p, 1000, st);
  if (st != 0 || p < 1 || static_cast<std::size_t>(p) > IWA.size()) {
    IERR = -1;
    return 331;
  }
  DMSADR(IWA, 332, p332, 1000, st);
  if (st != 0) {
    IERR = -1;
    return 332;
  }
  INI_COUPLED_QAVO(NSBODY, IWA.subspan(static_cast<std::size_t>(p - 1)), p, p / 2 + 1, MODE, OUT,
                   unit, IERR);
  if (IERR != 0) return -1;
  // The positions in OUT count from the start of IWA, not of the nested part, so they index IWA
  // directly: position 1011, word 138 is IWA[1147]. A position outside IWA is skipped silently.
  const auto set = [&](int position, int w, int value) {
    const long long k = static_cast<long long>(position) + w - 2;
    if (position >= 1 && k < static_cast<long long>(IWA.size()))
      IWA[static_cast<std::size_t>(k)] = value;
  };
  set(OUT.I[15], 138, WORD138);
  set(OUT.I[43], 15, WORD15);
  return 0;
}

}  // namespace tendra
