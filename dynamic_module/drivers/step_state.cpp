/*
 * Keeps a copy of the dynamic state so that a time step can be computed again on a finer grid.
 * Three constant slot tables tie each slot to a numbered array and a condition; INIVAR turns them
 * into starts and lengths in TABLE and defines the areas, and STPSAV later copies through the same
 * TABLE. Slot order therefore fixes where data lies, also in areas that a restart brings along.
 * The areas must exist and the arrays be bound by step_save_arrays before STPSAV runs, and a mode
 * 1 save must come before modes 3 and 4 have anything to restore.
 */
#include "dynamic_module/drivers/step_state.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "fem/kernels/integration_constants.h"

namespace tendra {

namespace {

// What decides whether a slot is saved: KEYPAR words, the slug-flow option
// of the step record, or nothing.
enum class SaveWhen {
  // The value constants answers false in save_slot_applies, just like never, because STPSAV copies
  // that slot by separate branches in modes 1 and 4.
  always, never, keypar41, keypar52, keypar53, keypar55, keypar71, keypar77, keypar83,
  bodies_or_vessels, slug_flow, constants
};

struct SaveSlot {
  int array;  // numbered array (of the body work area for body slots); 0 unused
  SaveWhen when;
};

// Also the stride of TABLE: each area has 40 starts followed by 40 lengths, even where fewer slots
// are in use. The integer, single and double areas begin at blocks 0, 2 and 4, which makes 240
// words.
constexpr int kSlots = 40;

// Slots 1 to 7 name arrays of the main work array, slots 8 to 11 arrays of the body work area. The
// two number ranges are separate, so an equal number in both would mean different arrays.
constexpr std::array<SaveSlot, 11> kIntSlots = {{{79, SaveWhen::always},
                                                 {87, SaveWhen::keypar52},
                                                 {188, SaveWhen::slug_flow},
                                                 {245, SaveWhen::keypar83},
                                                 {387, SaveWhen::always},
                                                 {310, SaveWhen::always},
                                                 {379, SaveWhen::always},
                                                 {41, SaveWhen::keypar71},
                                                 {668, SaveWhen::keypar71},
                                                 {157, SaveWhen::keypar71},
                                                 {53, SaveWhen::keypar71}}};

// Slots 8 and 9 hold the irregular-sea kinematics buffers (two blocks of
// the series and the four samples about the current time): a repeated step
// must find the samples where the step before it left them.
constexpr std::array<SaveSlot, 9> kRealSlots = {{{80, SaveWhen::always},
                                                 {0, SaveWhen::never},
                                                 {42, SaveWhen::keypar71},
                                                 {676, SaveWhen::keypar71},
                                                 {688, SaveWhen::keypar71},
                                                 {54, SaveWhen::keypar71},
                                                 {158, SaveWhen::keypar71},
                                                 {171, SaveWhen::always},
                                                 {178, SaveWhen::always}}};

constexpr std::array<SaveSlot, kSlots> kDblSlots = {{
    {81, SaveWhen::always},       {88, SaveWhen::keypar52},   {89, SaveWhen::keypar52},
    {131, SaveWhen::constants},   {138, SaveWhen::always},    {141, SaveWhen::always},
    {142, SaveWhen::always},      {144, SaveWhen::always},    {146, SaveWhen::always},
    {147, SaveWhen::always},      {156, SaveWhen::always},    {158, SaveWhen::always},
    {163, SaveWhen::always},      {182, SaveWhen::always},    {190, SaveWhen::slug_flow},
    {191, SaveWhen::always},      {205, SaveWhen::keypar77},  {217, SaveWhen::always},
    {225, SaveWhen::keypar53},    {226, SaveWhen::bodies_or_vessels},
    {238, SaveWhen::keypar53},    {240, SaveWhen::keypar53},  {242, SaveWhen::keypar53},
    {244, SaveWhen::keypar41},    {312, SaveWhen::keypar55},  {348, SaveWhen::always},
    {246, SaveWhen::keypar83},    {30, SaveWhen::always},     {378, SaveWhen::always},
    {384, SaveWhen::always},      {340, SaveWhen::always},    {353, SaveWhen::always},
    {311, SaveWhen::always},      {318, SaveWhen::always},    {75, SaveWhen::always},
    {264, SaveWhen::always},      {265, SaveWhen::always},    {152, SaveWhen::always},
    {154, SaveWhen::always},      {371, SaveWhen::always}}};

// These positions count from 1 and must follow the slot tables above: moving a table entry across
// one of them would make INIVAR and STPSAV look for its array in the wrong place.
constexpr int kFirstBodyIntSlot = 8;
constexpr int kFirstBodyRealSlot = 3;
constexpr int kFirstSeaRealSlot = 8;
constexpr int kConstantsSlot = 4;

// The conditions are evaluated anew at each save and restore, so KEYPAR and the option word in
// RECORD must not change between the two, or a slot would be restored that was not saved.
bool save_slot_applies(SaveWhen when, std::span<const std::int32_t> KEYPAR,
                       std::span<const std::int32_t> RECORD) {
  const auto key = [&](int w) { return KEYPAR[static_cast<std::size_t>(w - 1)]; };
  switch (when) {
    case SaveWhen::always: return true;
    case SaveWhen::keypar41: return key(41) > 0;
    case SaveWhen::keypar52: return key(52) > 0;
    case SaveWhen::keypar53: return key(53) > 0;
    case SaveWhen::keypar55: return key(55) > 0;
    case SaveWhen::keypar71: return key(71) > 0;
    case SaveWhen::keypar77: return key(77) > 0;
    case SaveWhen::keypar83: return key(83) > 0;
    case SaveWhen::bodies_or_vessels: return key(71) > 0 || key(53) > 0;
    // Word 27 of the record; both 1 and -1 select the slug-flow slots, while 0 and 2 do not.
    case SaveWhen::slug_flow: return std::abs(RECORD[26]) == 1;
    case SaveWhen::never:
    case SaveWhen::constants: return false;
  }
  return false;
}

// Words of array k of the body work area, as its own array database holds
// them; 0 for an array it does not know.
int body_array_words(std::span<const std::int32_t> body, int k) {
  // The size test comes first because word 6, the highest array number accepted here, can be read
  // only when the area has six words.
  if (body.size() < 6 || k < 11 || k > body[5]) return 0;
  return std::max(DMSINF(body, k, 1), 0) * std::max(DMSINF(body, k, 2), 0);
}

// Turns a pointer that counts words from 1 into a view of the body area. An unknown array, a
// missing pointer or a range that leaves the area gives an empty view, from which copy_save_slot
// then copies nothing. The length is in 4-byte words and is used as a count of values, so T must
// be a 4-byte type.
template <class T>
std::span<T> body_array_view(std::span<std::int32_t> body, std::span<const std::int32_t> pointers,
                             int k) {
  if (k < 1 || static_cast<std::size_t>(k) > pointers.size()) return {};
  const std::int64_t p = pointers[static_cast<std::size_t>(k - 1)];
  const std::int64_t n = body_array_words(body, k);
  if (p < 1 || n <= 0 || p - 1 + n > static_cast<std::int64_t>(body.size())) return {};
  return {reinterpret_cast<T*>(body.data() + (p - 1)), static_cast<std::size_t>(n)};
}

// Copies slot s of an area between the array and the save area.
template <class T>
void copy_save_slot(std::span<T> array, std::span<T> area, std::span<const std::int32_t> TABLE,
                    int block, int s, bool save) {
  // For block 2 and slot 8 the start is at index 87 and the length at index 127, one block of 40
  // further on.
  const int start = TABLE[static_cast<std::size_t>(block * kSlots + s - 1)];
  const int len = TABLE[static_cast<std::size_t>((block + 1) * kSlots + s - 1)];
  if (len <= 0 || start < 1) return;
  // Copies no more than the slot, the array and the rest of the area all allow. The inner min
  // keeps the unsigned subtraction from wrapping: with an area of 100 and a start of 121 the rest
  // is 100 - 100 = 0.
  const std::size_t n = std::min({static_cast<std::size_t>(len), array.size(),
                                  area.size() - std::min(area.size(), static_cast<std::size_t>(start - 1))});
  T* slot = area.data() + (start - 1);
  if (save) {
    std::copy_n(array.data(), n, slot);
  } else {
    std::copy_n(slot, n, array.data());
  }
}

// Lays out slots of one area from position 1 and returns the total length.
int lay_out_save_slots(std::span<std::int32_t> TABLE, int block, int first, int last,
                       int& next, const auto& length_of) {
  // The position next is passed by reference, so successive calls continue in the same area
  // without gaps. Lengths 5, 0 and 3 from position 1 give starts 1, 6 and 6 and leave next at 9; a
  // negative length counts as 0.
  for (int s = first; s <= last; ++s) {
    const int len = std::max(length_of(s), 0);
    TABLE[static_cast<std::size_t>(block * kSlots + s - 1)] = next;
    TABLE[static_cast<std::size_t>((block + 1) * kSlots + s - 1)] = len;
    next += len;
  }
  return next - 1;
}

}  // namespace

void INIVAR(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<std::int32_t> TABLE, int unit, int& IERR) {
  IERR = 0;
  const ArrayViews views(IWA);
  // Clearing all six blocks gives slots that are not laid out a length of 0, which copy_save_slot
  // takes as nothing to copy.
  std::fill(TABLE.begin(), TABLE.begin() + 6 * kSlots, 0);
  const bool bodies = KEYPAR[70] > 0;
  const std::span<const std::int32_t> body = views.ints(331);
  const auto own = [&](const SaveSlot& slot, int words_per_value) {
    return slot.array == 0 ? 0 : std::max(views.values(slot.array, words_per_value), 0);
  };

  int next = 1;
  lay_out_save_slots(TABLE, 0, 1, 7, next, [&](int s) { return own(kIntSlots[s - 1], 1); });
  if (bodies) {
    // Body slots go behind the main ones and are measured in the body area's own array database,
    // not through own, which asks the main one.
    lay_out_save_slots(TABLE, 0, kFirstBodyIntSlot, 11, next,
                       [&](int s) { return body_array_words(body, kIntSlots[s - 1].array); });
  }
  // At this point next is one past the last value, so the area length is one less. It restarts at
  // 1 for each area because starts count within their own area.
  const int int_length = next - 1;

  next = 1;
  lay_out_save_slots(TABLE, 2, 1, 1, next, [&](int) { return own(kRealSlots[0], 1); });
  if (bodies) {
    lay_out_save_slots(TABLE, 2, kFirstBodyRealSlot, 7, next,
                       [&](int s) { return body_array_words(body, kRealSlots[s - 1].array); });
  }
  // The sea slots come after the body slots in the area, so their starts depend on whether bodies
  // are present. That is why STPSAV takes every position from TABLE.
  lay_out_save_slots(TABLE, 2, kFirstSeaRealSlot, 9, next,
                     [&](int s) { return own(kRealSlots[s - 1], 1); });
  const int real_length = next - 1;

  next = 1;
  lay_out_save_slots(TABLE, 4, 1, 24, next, [&](int s) { return own(kDblSlots[s - 1], 2); });
  lay_out_save_slots(TABLE, 4, 26, kSlots, next, [&](int s) { return own(kDblSlots[s - 1], 2); });
  const int dbl_length = next - 1;

  // The length counts values; nwpe gives the words per value, 2 for double precision. The last
  // member is the label under which a failure is reported.
  const struct {
    int array, length, nwpe, label;
  } areas[3] = {{kStepSaveInts, int_length, 1, 1100},
                {kStepSaveReals, real_length, 1, 1200},
                {kStepSaveDbls, dbl_length, 2, 1300}};
  // All lengths are known before the first area is defined, so none of them is measured while
  // arrays are being added. The first failure ends the loop and leaves the remaining areas
  // undefined.
  for (const auto& area : areas) {
    int iadr = 0;
    int ierr = 0;
    DEFAL1(IWA, area.array, area.length, area.nwpe, iadr, area.label, ierr);
    if (ierr != 0) {
      IERR = -1;
      ERRRTN("INIVAR", area.label, unit, IERR);
      return;
    }
  }
}

bool restored_step_save_fits(std::span<std::int32_t> IWA, int unit) {
  const ArrayViews views(IWA);
  const std::array<int, 3> areas = {kStepSaveInts, kStepSaveReals, kStepSaveDbls};
  const auto held = [&](int n) -> std::int64_t { return std::max(DMSINF(IWA, n, 1), 0); };
  // No area at all is a valid state, not damage: it is accepted before the table is looked at.
  if (std::ranges::all_of(areas, [&](int n) { return held(n) == 0; })) return true;
  const std::span<const std::int32_t> table = views.ints(kStepSaveTable);
  if (table.size() < 6 * kSlots) {
    file_damage_report(unit, "STEP SAVE TABLE (ARRAY " + std::to_string(kStepSaveTable) + ") OF " +
                                 std::to_string(table.size()) + " WORDS, NOT " +
                                 std::to_string(6 * kSlots));
    return false;
  }
  for (int area = 0; area < 3; ++area) {
    const std::int64_t length = held(areas[static_cast<std::size_t>(area)]);
    for (int s = 1; s <= kSlots; ++s) {
      const std::int64_t start = table[static_cast<std::size_t>(2 * area * kSlots + s - 1)];
      const std::int64_t len = table[static_cast<std::size_t>((2 * area + 1) * kSlots + s - 1)];
      // A slot of length 0 passes whatever its start. For an area of 100 values, start 91 with
      // length 10 ends at 90 + 10 = 100 and fits, and length 11 does not; a negative length is
      // refused. The 64-bit sum cannot overflow for 32-bit table words.
      if (len == 0 || (len > 0 && start >= 1 && start - 1 + len <= length)) continue;
      file_damage_report(unit, "SLOT " + std::to_string(s) + " OF ARRAY " +
                                   std::to_string(areas[static_cast<std::size_t>(area)]) +
                                   " AT WORD " + std::to_string(start) + " OF " +
                                   std::to_string(len) + ", OUTSIDE ITS " +
                                   std::to_string(length));
      return false;
    }
  }
  return true;
}

// Takes views only and copies no data. Body arrays are not resolved here: STPSAV finds them at
// each call from the body area and its pointers.
StepSaveArrays step_save_arrays(std::span<std::int32_t> IWA) {
  const ArrayViews views(IWA);
  StepSaveArrays a;
  for (int s = 1; s <= 7; ++s) a.ints[static_cast<std::size_t>(s - 1)] = views.ints(kIntSlots[s - 1].array);
  a.dref = views.reals(80);
  for (int s = kFirstSeaRealSlot; s <= 9; ++s)
    a.sea[static_cast<std::size_t>(s - kFirstSeaRealSlot)] = views.reals(kRealSlots[s - 1].array);
  for (int s = 1; s <= kSlots; ++s) {
    const int n = kDblSlots[static_cast<std::size_t>(s - 1)].array;
    if (n != 0) a.dbls[static_cast<std::size_t>(s - 1)] = views.dbls(n);
  }
  a.body_area = views.ints(331);
  a.body_pointers = views.ints(332);
  return a;
}

void STPSAV(int mode, const StepSaveArrays& arrays, std::span<const std::int32_t> TABLE,
            std::span<std::int32_t> save_ints, std::span<float> save_reals,
            std::span<double> save_dbls, std::span<std::int32_t> RECORD,
            std::span<const std::int32_t> KEYPAR, SubstepGrid& grid) {
  if (mode < 1 || mode > 4) return;
  std::span<double> constants = arrays.dbls[kConstantsSlot - 1];
  const auto rec = [&](int w) -> std::int32_t& { return RECORD[static_cast<std::size_t>(w - 1)]; };

  if (mode == 4) {
    // Needs an earlier mode 1 call, the only one that writes the constants slot. The other state
    // arrays stay as the sub-steps left them, since this mode ends a subdivision rather than
    // repeating the step.
    copy_save_slot(constants, save_dbls, TABLE, 4, kConstantsSlot, false);
    // Only the record goes back to basic values; the working fields of grid keep those of the last
    // level until the next mode 3 call.
    rec(25) = grid.NTRAMP;
    rec(47) = grid.E;
    rec(49) = grid.ISTEP;
    rec(52) = 1;
    return;
  }

  // From here on mode is 1, 2 or 3, and the same loops serve both directions, so save and restore
  // cannot differ in the slots they visit.
  const bool save = mode <= 2;
  for (int s = 1; s <= 11; ++s) {
    const SaveSlot& slot = kIntSlots[static_cast<std::size_t>(s - 1)];
    if (!save_slot_applies(slot.when, KEYPAR, RECORD)) continue;
    // Slots below 8 use the views bound beforehand, the others are looked up in the body area now.
    const std::span<std::int32_t> array =
        s < kFirstBodyIntSlot ? arrays.ints[static_cast<std::size_t>(s - 1)]
                              : body_array_view<std::int32_t>(arrays.body_area, arrays.body_pointers, slot.array);
    copy_save_slot(array, save_ints, TABLE, 0, s, save);
  }
  for (int s = 1; s <= 9; ++s) {
    const SaveSlot& slot = kRealSlots[static_cast<std::size_t>(s - 1)];
    if (!save_slot_applies(slot.when, KEYPAR, RECORD)) continue;
    const std::span<float> array =
        s == 1 ? arrays.dref
        : s >= kFirstSeaRealSlot
            ? arrays.sea[static_cast<std::size_t>(s - kFirstSeaRealSlot)]
            : body_array_view<float>(arrays.body_area, arrays.body_pointers, slot.array);
    copy_save_slot(array, save_reals, TABLE, 2, s, save);
  }
  for (int s = 1; s <= kSlots; ++s) {
    const SaveSlot& slot = kDblSlots[static_cast<std::size_t>(s - 1)];
    // Mode 2 must not save this slot: after a mode 3 call the array holds sub-step constants,
    // which would overwrite the basic-step copy that mode 4 needs. In modes 2 and 3 the slot falls
    // through to the condition below, which is false for it.
    if (s == kConstantsSlot && mode == 1) {
      copy_save_slot(constants, save_dbls, TABLE, 4, s, true);
      continue;
    }
    if (!save_slot_applies(slot.when, KEYPAR, RECORD)) continue;
    copy_save_slot(arrays.dbls[static_cast<std::size_t>(s - 1)], save_dbls, TABLE, 4, s, save);
  }
  if (save) return;

  // The sub-step grid of level L. The counters stay within 32 bits because
  // the driver never enters a level above subdivision_level_limit.
  grid.NSUB = 1 << grid.L;
  // Dividing by a power of two is exact in binary floating point within the normal range, so NSUB
  // times h gives DT again.
  grid.h = grid.DT / grid.NSUB;
  grid.NTRAMP_work = grid.NSUB * grid.NTRAMP;
  rec(25) = grid.NTRAMP_work;
  // Sub-steps are numbered from the start of the time axis. Step 5 at level 2 has NSUB = 4 and
  // begins with C = 17; its last sub-step is 20, and 20 h equals 5 DT, the end of the basic step.
  grid.C = grid.NSUB * (grid.ISTEP - 1) + 1;
  rec(49) = grid.C;
  grid.first_work = grid.NSUB * (grid.first - 1) + 1;
  // Intervals given in steps grow by the same factor as the step count, so that they span the same
  // time on the finer grid.
  grid.E_work = grid.NSUB * grid.E;
  rec(47) = grid.E_work;
  grid.r_work = grid.NSUB * grid.r;
  grid.S = grid.L < grid.Lmax ? 1 : 0;
  rec(52) = grid.S;

  // The constants of the sub-step, as CCOEFF forms them for that step.
  if (constants.size() < 27) return;
  // The three parameters come from words 21 to 23 of the same array that receives the result; only
  // the step length differs from the basic step. An array of fewer than 27 values is left alone.
  step_constants(constants[20], constants[21], constants[22], grid.h, constants);
}

int subdivision_level_limit(int IVARST, int NSTEP, int NTRAMP, int NSTPPR, int unit, int& IERR) {
  const int wanted = std::abs(IVARST);
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Widened to 64 bits before the addition, so that the largest 32-bit NSTEP does not overflow
  // here. Zero counts fit at any level and set no limit.
  const std::int64_t counts[3] = {static_cast<std::int64_t>(NSTEP) + 1, NTRAMP, NSTPPR};
  int level = 0;
  // Tests the next level before entering it. With NSTEP = 999999, smaller other counts and IVARST
  // = 12, 2048 x 1000000 still fits in 32 bits but 4096 x 1000000 does not, so the result is 11.
  // The bound of 30 keeps 2^L itself within a 32-bit integer.
  while (level < wanted && level < 30) {
    const std::int64_t sub = std::int64_t{1} << (level + 1);
    bool fits = true;
    for (const std::int64_t n : counts) fits = fits && sub * n <= kMax;
    if (!fits) break;
    ++level;
  }
  // A positive IVARST is only an upper bound and is lowered without a message.
  if (IVARST < 0 && level < wanted) {
    unit_write(unit, "");
    unit_write(unit, "*** ERROR in NONDYN");
    unit_write(unit, Line().A("Forced step subdivision IVARST =").I(IVARST, 4)
                         .A(" cannot be used with").str());
    unit_write(unit, Line().A("NSTEP =").I(NSTEP, 11).A(", NTRAMP =").I(NTRAMP, 11)
                         .A(", NSTPPR =").I(NSTPPR, 11).str());
    unit_write(unit, Line().A("the step counters allow at most").I(level, 3)
                         .A(" subdivision levels").str());
    IERR = -1;
    ERRRTN("NONDYN", 1100, unit, IERR);
  }
  // The reduced level is returned after a refusal too, so the caller must look at IERR. On success
  // IERR is left as passed, not set to 0.
  return level;
}

}  // namespace tendra
