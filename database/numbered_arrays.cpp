/*
 * Manages numbered arrays inside one integer work array. DMSOPN lays the control tables at its
 * head, DMSDEF enters an array's element count and size, and ARRPLC or ARFADR gives it words at
 * the free pointer. An array has to be defined before it is placed, and placed before DMSADR can
 * turn its core pointer into an element index. DEFAL1, DEFAL5 and define_input_stores run these
 * steps in order and print messages on failure. The shared state is the control data itself plus
 * one process-wide placement mode read by ARRPLC.
 */
#include "database/numbered_arrays.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/control_data.h"
#include "database/work_array.h"

namespace tendra {

using namespace dms;

// The control tables are themselves entered as arrays 6 to 8, or 6 to 10 with secondary storage,
// each NLA words long. With NLA = 100 and ISEC = 0 they take words 1 to 300: array 6 starts at
// word 1, array 7 at 101, array 8 at 201, and the working space starts at word 301.
void DMSOPN(std::span<std::int32_t> IWA, int NWIWA, int NLA, int ISEC, int IPRINT, int& IERR) {
  // Widened before the absolute value and the product, so that even the lowest int gives a
  // positive count and 5*n cannot overflow.
  const std::int64_t n = std::llabs(static_cast<long long>(NLA));
  const std::int64_t len = (ISEC == 1 ? 5 : 3) * n;
  if (n <= 10 || NWIWA < len + 1 || NWIWA > size_of(IWA)) {
    --IERR;
    if (IWA.size() >= 3) --IWA[2];
    if (IPRINT >= 1) {
      unit_write_empty(IPRINT, 3);
      unit_write(IPRINT, " *** ERROR RETURN - V E K T A LIBRARY ROUTINE DMSOPN ***");
      unit_write(IPRINT,
                 Line().A("     ILLEGAL PARAMETER(S) : NWIWA, NLA  =").I(NWIWA, 8).I(NLA, 8).str());
    }
    return;
  }
  // The input module opens with a negative number: its work array is cleared
  // by the name-table preparation and the placements, not here.
  clear_words(IWA, 1, NLA > 0 ? NWIWA : len + 1);
  const int nla = static_cast<int>(n);
  // Offset of the core pointer table: INGET1 and PUTIN1 find the pointer of array N at word MCM(1)
  // + N.
  word(IWA, 1) = 2 * nla;
  word(IWA, 2) = static_cast<int>(len);
  word(IWA, 3) = 0;
  word(IWA, 4) = IPRINT;
  word(IWA, 5) = NLA < 0 ? 1 : 0;
  word(IWA, 6) = nla;  // the control arrays are found through it
  // Without secondary storage words 9 and 10 keep the 0 from the clearing above, which DMSINF
  // takes as a sign that there is no table of file units or file addresses.
  const int ntab = ISEC == 1 ? 10 : 8;
  for (int k = 6; k <= ntab; ++k) {
    word(IWA, k) = nla;
    mel(IWA, k) = 1;
    mcp(IWA, k) = (k - 6) * nla + 1;
  }
  // Core pointers 1 to 3 describe the working space, not arrays. A placement moves the first and
  // may raise the third; the second stays fixed.
  mcp(IWA, 1) = static_cast<int>(len) + 1;
  mcp(IWA, 2) = NWIWA;
  mcp(IWA, 3) = static_cast<int>(len) + 1;
}

// Only the count and the element size are entered; no storage is taken. An array without storage
// may be defined again with other values, and NEL = 0 is accepted. Only the first failing test is
// reported.
void DMSDEF(std::span<std::int32_t> MCM, int N, int NEL, int NWPE, int LABEL, int& IERR) {
  if (N < 11 || N > nla(MCM)) {
    report(MCM, 11, N, 0, 0, LABEL, IERR);
  } else if (NWPE < 1 || NWPE > 10) {
    report(MCM, 12, NWPE, N, 0, LABEL, IERR);
  } else if (NEL < 0) {
    report(MCM, 26, N, 0, 0, LABEL, IERR);
  } else if (mcp(MCM, N) >= 1) {
    // A new size for an array that has storage would disagree with the words already reserved for
    // it.
    report(MCM, 30, N, 0, 0, LABEL, IERR);
  } else {
    mad(MCM, N) = NEL;
    mel(MCM, N) = NWPE;
  }
}

void DMSDF5(std::span<std::int32_t> MCM, int NWPE, int N1, int NEL1, int N2, int NEL2, int N3,
            int NEL3, int N4, int NEL4, int N5, int NEL5, int LABEL, int& IERR) {
  const int n[5] = {N1, N2, N3, N4, N5};
  const int nel[5] = {NEL1, NEL2, NEL3, NEL4, NEL5};
  for (int k = 0; k < 5; ++k) {
    // Only 0 means an unused pair; a negative number goes through and is refused with code 11.
    if (n[k] != 0) DMSDEF(MCM, n[k], nel[k], NWPE, LABEL, IERR);
  }
}

namespace {

// One mode for the whole process, not one per work array.
ArrayPlacement& array_placement_mode() {
  static ArrayPlacement mode = ArrayPlacement::kPaired;
  return mode;
}

// Places array N; `paired` keeps the free pointer odd (words in pairs), as
// the analysis modules other than the VIV module do.
void place_numbered_array(std::span<std::int32_t> MCM, int N, int& IADR, int LABEL, int& IERR,
                          bool paired) {
  if (N < 11 || N > nla(MCM)) {
    report(MCM, 11, N, 0, 0, LABEL, IERR);
    return;
  }
  const std::int64_t w = mel(MCM, N);
  const std::int64_t p = mcp(MCM, N);
  const std::int64_t nel = mad(MCM, N);
  // IADR receives the raw core pointer ahead of the checks, so an array refused for lack of space
  // comes back with 0.
  IADR = static_cast<int>(p);
  if (w < 0 || nel < 0 || p < 0 || mcp(MCM, 1) < 0) {
    report(MCM, 13, 0, 0, 0, LABEL, IERR);
    return;
  }
  if (w == 0) {
    report(MCM, 24, N, 0, 0, LABEL, IERR);
    return;
  }
  if (p != 0) {
    report(MCM, 1, N, 0, 0, LABEL, IERR);
    IADR = static_cast<int>((p - 1) / w + 1);
    return;
  }
  // Element boundaries fall on multiples of the element size counted from
  // word 1, so double-precision arrays are 8-byte aligned.
  std::int64_t c = mcp(MCM, 1) - 1;
  // c is the number of words in use and d the number of whole elements that cover them. With c =
  // 302 and four-word elements d is 76, so the array starts at word 305 and its position is 77.
  if (paired && c % 2 != 0) ++c;
  const std::int64_t d = (c + w - 1) / w;
  const std::int64_t start = d * w + 1;
  // An empty array still takes one word, so the next array gets a different core pointer. Five
  // one-word elements starting at word 301 give e = 306, which the pairing raises to 307.
  std::int64_t e = start + w * nel + (nel == 0 ? 1 : 0);
  if (paired && e % 2 == 0) ++e;  // the free pointer stays odd
  const std::int64_t end = mcp(MCM, 2);
  // e - 1 is the last word taken, padding included. The control data is still unchanged at this
  // point.
  if (e - 1 > end) {
    // The array stays without storage: a core pointer into words that do not
    // exist would be taken as storage by a later placement or access.
    report(MCM, 14, end, e - 1 - end, N, LABEL, IERR);
    return;
  }
  assert(end <= size_of(MCM));
  mcp(MCM, N) = static_cast<std::int32_t>(start);
  IADR = static_cast<int>(d + 1);
  mcp(MCM, 1) = static_cast<std::int32_t>(e);
  if (mcp(MCM, 3) < e - 1) mcp(MCM, 3) = static_cast<std::int32_t>(e - 1);
}

}  // namespace

// Affects later placements only; arrays already placed keep their words.
void set_array_placement(ArrayPlacement placement) {
  array_placement_mode() = placement;
}

ArrayPlacement array_placement() {
  return array_placement_mode();
}

void ARRPLC(std::span<std::int32_t> MCM, int N, int& IADR, int LABEL, int& IERR) {
  place_numbered_array(MCM, N, IADR, LABEL, IERR,
                       array_placement_mode() == ArrayPlacement::kPaired);
}

void ARFADR(std::span<std::int32_t> MCM, int N, int& IADR, int LABEL, int& IERR) {
  place_numbered_array(MCM, N, IADR, LABEL, IERR, false);
}

namespace {

// `words`: the work-array size that would hold the array, for the line
// naming the setting that gives it.
void reduce_problem(int unit, std::int64_t words) {
  unit_write(unit, "");
  unit_write(unit, "       REDUCE PROBLEM OR INCREASE WORK ARRAYS");
  const std::string setting = work_array_setting_text(words);
  if (!setting.empty()) unit_write(unit, "       " + setting);
  unit_write(unit, "");
}

}  // namespace

// Because DMSDEF refuses an array that has storage, a second call for the same array fails with
// code 30 and does not return the old position.
void DEFAL1(std::span<std::int32_t> MCM, int N, int NEL, int NWPE, int& IADR, int LABEL,
            int& IERR) {
  const int pu = INSPAR(2);
  DMSDEF(MCM, N, NEL, NWPE, LABEL, IERR);
  if (IERR != 0) {
    ERRRTN("DEFAL1", LABEL, pu, IERR);
    return;
  }
  ARRPLC(MCM, N, IADR, LABEL, IERR);
  if (IERR == 0) return;
  ERRRTN("DEFAL1", LABEL, pu, IERR);
  unit_write(pu, "");
  unit_write(pu, Line()
                     .A("       REQUESTED STORAGE FOR ARRAY")
                     .I(N, 6)
                     .A(" IS")
                     .I(static_cast<std::int64_t>(NEL) * NWPE, 10)
                     .A(" WORDS")
                     .str());
  unit_write(pu, Line()
                     .A("       CURRENT NON-OCCUPIED SPACE IS")
                     .I(free_words(MCM), 10)
                     .A(" OUT OF TOTALLY")
                     .I(mcp(MCM, 2), 10)
                     .str());
  // The suggested size is the words in use plus the request: with 1000 words, 100 of them free and
  // 250 asked for, it is 1150.
  reduce_problem(pu, mcp(MCM, 2) + static_cast<std::int64_t>(NEL) * NWPE - free_words(MCM));
}

bool define_input_stores(std::span<std::int32_t> MCM, const InputStoreArrays& arrays, int ngroups,
                         int size, int& IERR) {
  constexpr int label = 110;
  int pos = 0;
  // pos is an element position that the clearing uses as a word index; the two agree for one-word
  // elements. A failure leaves the arrays before it defined and placed.
  for (const int n : {arrays.group_ints, arrays.group_reals}) {
    DEFAL1(MCM, n, ngroups, INSPAR(5), pos, label, IERR);
    if (IERR != 0) return false;
    clear_words(MCM, pos, ngroups);
  }
  DEFAL1(MCM, arrays.ints, size, INSPAR(5), pos, label, IERR);
  if (IERR != 0) return false;
  clear_words(MCM, pos, size);
  DEFAL1(MCM, arrays.reals, size, INSPAR(6), pos, label, IERR);
  if (IERR != 0) return false;
  clear_words(MCM, pos, size);
  return true;
}

void DEFAL5(std::span<std::int32_t> MCM, int NWPE, int N1, int NEL1, int N2, int NEL2, int N3,
            int NEL3, int N4, int NEL4, int N5, int NEL5, int& IADR1, int& IADR2, int& IADR3,
            int& IADR4, int& IADR5, int& LABEL, int& IERR) {
  const int pu = INSPAR(2);
  int* iadr[5] = {&IADR1, &IADR2, &IADR3, &IADR4, &IADR5};
  // Zeroed first, so that an early return leaves 0 for the arrays it did not reach.
  for (int* a : iadr) *a = 0;
  LABEL = 100;
  DMSDF5(MCM, NWPE, N1, NEL1, N2, NEL2, N3, NEL3, N4, NEL4, N5, NEL5, LABEL, IERR);
  if (IERR != 0) {
    ERRRTN("DEFAL5", LABEL, pu, IERR);
    return;
  }
  const int n[5] = {N1, N2, N3, N4, N5};
  for (int k = 0; k < 5; ++k) {
    LABEL = 200 + 10 * k;
    // DMSDF5 skips a 0 and goes on, but the placement stops at it: with N1 = 11, N2 = 0 and N3 =
    // 13, array 13 is defined and stays without storage.
    if (n[k] <= 0) return;
    ARRPLC(MCM, n[k], *iadr[k], LABEL, IERR);
    if (IERR != 0) {
      ERRRTN("DEFAL5", LABEL, pu, IERR);
      unit_write(pu, "");
      unit_write(pu, Line()
                         .A("       CURRENT NON-OCCUPIED SPACE IS ")
                         .I(free_words(MCM), 9)
                         .A(" OUT OF TOTALLY ")
                         .I(mcp(MCM, 2), 9)
                         .str());
      const int nel[5] = {NEL1, NEL2, NEL3, NEL4, NEL5};
      reduce_problem(pu, mcp(MCM, 2) + static_cast<std::int64_t>(nel[k]) * NWPE - free_words(MCM));
      return;
    }
  }
}

namespace {

// Position of array N for the single-element accessors whose view counts
// in values of `value_words` words; false after a reported failure. An
// element outside the array's words (an index read from a file, say) is
// reported as a failing look-up too.
bool element_position(std::span<std::int32_t> MCM, std::string_view name, int N, int I,
                      int value_words, bool describe, int& iadr) {
  // The accessors have no status argument, so a failure shows only on the print unit and, when
  // DMSADR found it, in the error counter.
  int st = 0;
  DMSADR(MCM, N, iadr, 100, st);
  if (st == 0) {
    const std::int64_t w = mel(MCM, N);
    const std::int64_t first = (static_cast<std::int64_t>(iadr) - 1) * w + 1;
    const std::int64_t last = first - 1 + static_cast<std::int64_t>(mad(MCM, N)) * w;
    const std::int64_t k = static_cast<std::int64_t>(iadr) + I - 1;
    // Five two-word elements at position 151 cover words 301 to 310. In the double view I = 5
    // gives k = 155, words 309 and 310, and passes; I = 6 fails. In the real view I = 1 would give
    // word 151, outside the array, so this also catches a view that does not fit the element size.
    if (I >= 1 && (k - 1) * value_words + 1 >= first && k * value_words <= last &&
        k * value_words <= size_of(MCM)) {
      return true;
    }
    // DMSADR succeeded on this path, so the error stack needs a status set by hand.
    st = -1;
  }
  const int pu = INSPAR(2);
  ERRRTN(name, 100, pu, st);
  if (describe) {
    unit_write(pu, Line().A("       Called for DMS array").I(N, 6).str());
    unit_write(pu, Line().A("       and index           ").I(I, 6).str());
    unit_write(pu, "");
    unit_write(pu, "");
  }
  return false;
}

}  // namespace

float REGET1(std::span<std::int32_t> MCM, f1view<float> RW, int N, int I) {
  int iadr = 0;
  // The 0 returned after a failure cannot be told from a stored 0.
  if (!element_position(MCM, "REGET1", N, I, 1, true, iadr)) return 0.0f;
  return RW(iadr + I - 1);
}

void PUTRE1(std::span<std::int32_t> MCM, f1view<float> RW, int N, int I, float VALUE) {
  int iadr = 0;
  if (!element_position(MCM, "PUTRE1", N, I, 1, false, iadr)) return;
  RW(iadr + I - 1) = VALUE;
}

double DPGET1(std::span<std::int32_t> MCM, f1view<double> DW, int N, int I) {
  int iadr = 0;
  if (!element_position(MCM, "DPGET1", N, I, 2, true, iadr)) return 0.0;
  return DW(iadr + I - 1);
}

// Numbers from 6 are accepted, so the control tables can be located too, while definition and
// placement start at 11.
void DMSADR(std::span<std::int32_t> MCM, int N, int& IADR, int LABEL, int& IERR) {
  if (N < 6 || N > nla(MCM)) {
    report(MCM, 11, N, 0, 0, LABEL, IERR);
    return;
  }
  const std::int64_t p = mcp(MCM, N);
  const std::int64_t w = mel(MCM, N);
  if (p < 0 || w < 0) {
    report(MCM, 13, 0, 0, 0, LABEL, IERR);
  } else if (w == 0) {
    report(MCM, 25, N, 0, 0, LABEL, IERR);
  } else if (p == 0) {
    report(MCM, 16, N, 0, 0, LABEL, IERR);
  } else if ((p - 1) % w != 0) {
    // With two-word elements a core pointer of 301 gives position 151, but 302 falls inside an
    // element and is refused.
    report(MCM, 13, 0, 0, 0, LABEL, IERR);
  } else {
    IADR = static_cast<int>((p - 1) / w + 1);
  }
}

void DMSAD5(std::span<std::int32_t> MCM, int N1, int& IADR1, int N2, int& IADR2, int N3, int& IADR3,
            int N4, int& IADR4, int N5, int& IADR5, int LABEL, int& IERR) {
  const int n[5] = {N1, N2, N3, N4, N5};
  int* iadr[5] = {&IADR1, &IADR2, &IADR3, &IADR4, &IADR5};
  for (int k = 0; k < 5; ++k) {
    if (n[k] != 0) DMSADR(MCM, n[k], *iadr[k], LABEL, IERR);
  }
}

void CORADA(std::span<std::int32_t> MCM, std::span<std::int32_t> IADR, int NLAST, int IPRINT,
            int& IERR) {
  assert(NLAST <= static_cast<int>(IADR.size()));
  // The assert vanishes when NDEBUG is set, so the limit is cut to the length of IADR as well.
  const int last = NLAST < static_cast<int>(IADR.size()) ? NLAST : static_cast<int>(IADR.size());
  for (int k = 6; k <= last; ++k) {
    int& out = IADR[static_cast<std::size_t>(k - 1)];
    // Arrays without storage get their 0 here, before DMSADR could report them with code 16.
    if (word_or_zero(MCM, ctl(MCM, kMcp, k)) < 1) {
      out = 0;
      continue;
    }
    // IERR may already be non-zero on entry, so only a change counts as a failure.
    const int before = IERR;
    DMSADR(MCM, k, out, k, IERR);
    if (IERR == before) continue;
    unit_write(IPRINT, "");
    unit_write(IPRINT, Line().A("       DMS ARRAY NUMBER  :").I(k, 8).str());
    unit_write(IPRINT, Line().A("       NUMBER OF ELEMENTS:").I(word_or_zero(MCM, k), 8).str());
    unit_write(
        IPRINT,
        Line().A("       BYTES PER WORD   .:").I(word_or_zero(MCM, ctl(MCM, kMel, k)), 8).str());
    unit_write(
        IPRINT,
        Line().A("       ADDRESS IN IWA   .:").I(word_or_zero(MCM, ctl(MCM, kMcp, k)), 8).str());
    unit_write(IPRINT, "");
    ERRRTN("CORADA", 7000, IPRINT, IERR);
    return;
  }
}

int DMSINF(std::span<const std::int32_t> MCM, int N, int ITEM) {
  // Nothing is reported for a bad number and the error counter stays as it is, so ARZERO can query
  // first and test afterwards.
  if (N < 11 || N > nla(MCM)) return -1;
  switch (ITEM) {
    case 1:
      return mad(MCM, N);
    case 2:
      return mel(MCM, N);
    case 3:
      return mcp(MCM, N);
    case 4:
      return word(MCM, 9) == 0 ? 0 : mfu(MCM, N);
    case 5:
      return word(MCM, 10) == 0 ? 0 : mrk(MCM, N);
    default:
      return 0;
  }
}

int DMSHDR(std::span<const std::int32_t> MCM, int ITEM) {
  switch (ITEM) {
    case 1:
      return nla(MCM);
    case 2:
      return word(MCM, 4);
    case 3:
      return word(MCM, 5);
    case 4:
      return mcp(MCM, 1);
    case 5:
      return mcp(MCM, 2);
    case 6:
      return mcp(MCM, 3);
    case 7:
    case 8:
    case 9: {
      // Core pointer 5 tells where the name table starts; item 7 reads its first word and item 9
      // its third.
      const std::int64_t t = mcp(MCM, 5);
      return t > 0 ? word_or_zero(MCM, t + ITEM - 7) : 0;
    }
    default:
      return 0;
  }
}

int DMSSTA(std::span<const std::int32_t> MCM) {
  // The counter goes down with each error, so callers compare it before and after a call to learn
  // whether that call failed.
  return word(MCM, 3);
}

int DMSFRE(std::span<const std::int32_t> MCM) {
  return static_cast<int>(free_words(MCM));
}

}  // namespace tendra
