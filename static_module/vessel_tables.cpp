/*
 * Both entry points take a riser system's vessel data out of the database arrays held in the work
 * array IWA and lay them out as blocks of doubles. They start alike: array IRSBAS+5 is brought
 * into core, the base numbers IB and RB are read from it, and only then can the arrays numbered
 * from those bases be fetched. GEVEDA fills tables the caller owns, whereas INITBD allocates its
 * table inside IWA itself. Counts that come from the file are checked against the stored arrays or
 * the work array before a loop relies on them.
 */
#include "static_module/vessel_tables.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "base/angles.h"
#include "base/error_stack.h"
#include "base/packed_text.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/system_data.h"

namespace tendra {

namespace {

// Values of the system type IATYPS; a type that is neither of the two is handled as a system with
// one vessel.
constexpr int kAR = 5, kSD = 4;

// Brings array N into core when it is not there. False on failure.
bool in_core(std::span<std::int32_t> IWA, int N, int label) {
  if (TOCORE(IWA, N) > 0) return true;
  int ierr = 0;
  // A zero fetch status alone is not taken as success: the array must also report a positive
  // position afterwards.
  DMSFET(IWA, N, 0, 0, 0, 0, label, ierr);
  return ierr == 0 && TOCORE(IWA, N) > 0;
}

// The widening to double comes before the multiplication, so the result is not rounded to single
// precision.
double to_radians(float degrees) {
  return static_cast<double>(degrees) * 3.141592653589793 / 180.0;
}

}  // namespace

void GEVEDA(std::span<std::int32_t> IWA, int NVES, std::span<double> A76, int IATYPS,
            std::span<const std::int32_t> VESKEY, std::span<std::string> NAMES, int IRSBAS,
            int unit, int& IERR) {
  IERR = 0;
  const auto failed = [&] {
    IERR = -1;
    ERRRTN("GEVEDA", 7000, unit, IERR);
  };
  if (!in_core(IWA, IRSBAS + 5, 7000)) return failed();
  const auto bases = riser_array_bases(IWA, IRSBAS, unit);
  if (!bases) return failed();
  const int IB = bases->IB;
  const int RB = bases->RB;
  if (!in_core(IWA, RB + 6, 7000) || !in_core(IWA, IB + 18, 7000)) return failed();
  const f1view<float> rw = real_view(IWA);
  const int count = IATYPS == kAR ? NVES : std::min(NVES, 1);
  // Asking for the last word needed, 4 * count (word 12 for three vessels), covers all the words
  // the loop below reads.
  if (count > 0 && !file_array_word(IWA, RB + 6, 4 * static_cast<std::int64_t>(count),
                                    "VESSEL POSITIONS", unit)) {
    return failed();
  }
  for (int v = 1; v <= count; ++v) {
    const std::size_t p = 6u * static_cast<std::size_t>(v - 1);
    // A76 is tested vessel by vessel, so when it is too short the vessels before the failing one
    // are already written.
    if (p + 6 > A76.size()) return failed();
    float r[4];
    for (int k = 0; k < 4; ++k) r[k] = REGET1(IWA, rw, RB + 6, 4 * (v - 1) + 1 + k);
    A76[p] = r[0];
    A76[p + 1] = r[1];
    A76[p + 2] = r[2];
    A76[p + 3] = 0.0;
    A76[p + 4] = 0.0;
    A76[p + 5] = DTORAD(r[3]);
  }
  // Names are made for all NVES vessels, even where only the first got a position, but never past
  // the end of NAMES.
  for (int v = 1; v <= NVES && static_cast<std::size_t>(v) <= NAMES.size(); ++v) {
    const std::size_t k = 2u * static_cast<std::size_t>(v - 1);
    std::string name = k + 1 < VESKEY.size() ? unpack4(VESKEY[k]) + unpack4(VESKEY[k + 1])
                                             : std::string(8, ' ');
    name.resize(6, ' ');
    // Vessel 7 becomes "NONE07"; the number is taken modulo 100 to stay within two characters, so
    // vessel 107 gives the same name.
    if (name.compare(0, 4, "NONE") == 0) {
      char digits[8];
      std::snprintf(digits, sizeof digits, "%02d", v % 100);
      name.replace(4, 2, digits);
    }
    NAMES[static_cast<std::size_t>(v - 1)] = name;
  }
}

void INITBD(std::span<std::int32_t> IWA, std::span<std::int32_t> IPTR, int IRSBAS, int unit,
            int& IERR) {
  IERR = 0;
  const auto failed = [&](int status) {
    IERR = status < 0 ? status : -1;
    ERRRTN("INITBD", 200, unit, IERR);
  };
  if (!in_core(IWA, IRSBAS + 5, 200)) return failed(-1);
  const auto bases = riser_array_bases(IWA, IRSBAS, unit);
  if (!bases || bases->IB < 1) return failed(-1);
  const int IB = bases->IB;
  const int RB = bases->RB;
  if (!in_core(IWA, IB, 200) || !in_core(IWA, IB + 1, 200)) return failed(-1);
  const int IATYPS = INGET1(IWA, IB, 1);
  const auto count = [&](int e) {
    return file_array_word(IWA, IB + 1, e, "SINGLE-RISER COUNTS", unit);
  };
  // Only an AR system reads its counts from the file; an SD system has no vessel and other types
  // have one, with no other bodies.
  const auto others_word = IATYPS == kAR ? count(9) : std::optional<std::int32_t>(0);
  const auto nves_word =
      IATYPS == kAR ? count(11) : std::optional<std::int32_t>(IATYPS == kSD ? 0 : 1);
  if (!others_word || !nves_word) return failed(-1);
  const int others = *others_word;
  const int nves = *nves_word;
  if (nves > 0 && !in_core(IWA, RB + 6, 200)) return failed(-1);
  // Every vessel has its four position words; bodies and vessels are blocks
  // of the body table, which the work array must be able to hold.
  if (nves > 0 && !file_array_word(IWA, RB + 6, 4 * static_cast<std::int64_t>(nves),
                                   "VESSEL POSITIONS", unit)) {
    return failed(-1);
  }
  const std::int64_t body_blocks = static_cast<std::int64_t>(others) + nves;
  // A block is 18 doubles, or 36 words of IWA: a work array of 3600 words admits at most 100
  // blocks.
  if (others < 0 || body_blocks > static_cast<std::int64_t>(IWA.size()) / 36) {
    file_damage_report(unit, "BODY COUNT " + std::to_string(body_blocks) + " (ARRAY " +
                                 std::to_string(IB + 1) + ") BEYOND THE WORK ARRAY");
    return failed(-1);
  }
  const int blocks = IATYPS == kSD ? 1 : std::max(static_cast<int>(body_blocks), 1);
  int pos = 0, ierr = 0;
  DEFAL1(IWA, kBodyTableArray, 18 * blocks, 2, pos, 200, ierr);
  if (ierr != 0) return failed(ierr);
  if (static_cast<std::size_t>(kBodyTableArray) <= IPTR.size())
    IPTR[kBodyTableArray - 1] = pos;
  const f1view<double> dw = dble_view(IWA);
  // The blocks of the other bodies get no values here and stay zero.
  for (int k = 0; k < 18 * blocks; ++k) dw(pos + k) = 0.0;
  if (IATYPS == kSD) return;
  const f1view<float> rw = real_view(IWA);
  for (int v = 1; v <= nves; ++v) {
    // Vessel blocks follow those of the other bodies: with two others, vessel 1 starts at pos +
    // 36.
    const int b = pos + 18 * (others + v - 1);
    for (int k = 0; k < 3; ++k) dw(b + k) = REGET1(IWA, rw, RB + 6, 4 * (v - 1) + 1 + k);
    dw(b + 3) = 0.0;
    dw(b + 4) = 0.0;
    dw(b + 5) = to_radians(REGET1(IWA, rw, RB + 6, 4 * v));
  }
}

}  // namespace tendra
