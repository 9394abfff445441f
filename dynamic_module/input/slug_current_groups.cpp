// Readers of the slug-force group E6 SLUGFORCSPEC and the dynamic-current
// group E8 DYNACURRVARI.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "dynamic_module/input/dynamic_group_readers.h"
#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra {

namespace {

using dynamic_input::put;

// Words 1-20 of array 197 hold the name of the current-variation file.
constexpr int kCurrentFileFirstWord = 1;
// Eighty characters in twenty words means four characters to a word, so the name length and the
// word count have to change together.
constexpr int kCurrentFileWords = 20;
constexpr int kCurrentFileLength = 80;

constexpr std::string_view kEarlySlugMark = "** ERROR INPUT - EARLY SLUG RELEASE";

// An empty marker adds nothing to the line, so the result of a check can be passed in directly
// whether it accepted the value or not.
void slug_real_line(int unit, std::string_view label, float value, std::string_view marker) {
  Line l;
  l.X(3).A(label).F(value, 8, 3);
  if (!marker.empty()) l.X(2).A(marker);
  put(unit, l);
}

void slug_int_line(int unit, std::string_view label, int value, std::string_view marker) {
  Line l;
  l.X(3).A(label).I(value, 8);
  if (!marker.empty()) l.X(2).A(marker);
  put(unit, l);
}

// A card-reader failure ends the group: the rest of its cards passed over.
bool slug_card_failed(int& IERR) {
  // IERR stays as it was when the card could be decoded. After true the caller must return at
  // once, since the remaining cards of the group are already behind it.
  if (!dynamic_input::card_failed()) return false;
  IERR = -1;
  dynamic_input::pass_to_identifier();
  return true;
}

}  // namespace

// Reads one card, then a density card and a velocity card, each only if its flag is set, in that
// order. Four integers are stored with 5, 7, 8 or 10 reals, and the two flags among the integers
// tell which reals are present.
void READE6(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int unit,
            int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "SLUG FORCE SPECIFICATION", "DATA GROUP E6");
  // Items without a default read as 0 when left out.
  float entry = 0.0F, length = 0.0F, mass = 0.0F, velocity = 0.0F, cycle_time = 0.0F;
  int interruption = 0, density_flag = 0, velocity_flag = 0, cycles = 1;
  NXTCRD();
  // Real and integer items alternate on this card, and each call takes the items next in line, so
  // the order of the calls is the layout of the card.
  FRDRE1(entry);
  FRDIN1(interruption);
  FRDRE3(length, mass, velocity);
  FRDIN3(density_flag, velocity_flag, cycles);
  FRDRE1(cycle_time);
  if (slug_card_failed(IERR)) return;

  bool ok = true;
  // Records the verdict and returns the text for the echo line in one step. ok can only go from
  // true to false, so a later good value cannot hide an earlier bad one.
  const auto check = [&ok](bool accepted, std::string_view marker) {
    ok = ok && accepted;
    return accepted ? std::string_view{} : marker;
  };
  slug_real_line(unit, "Time when slug enters (T) ............: ", entry,
                 check(entry >= 0.0F, kEarlySlugMark));
  // The call to check is evaluated only when the parameter is neither 0 nor 1, so the two valid
  // codes leave ok alone.
  const std::string_view termination = interruption == 0   ? "Analysis termination controlled by slug"
                                       : interruption == 1 ? "Analysis termination controlled by NSTEP"
                                                           : check(false, kDynamicErrorMark);
  slug_int_line(unit, "Interruption parameter ...............: ", interruption, termination);
  slug_real_line(unit, "Slug length (L) ......................: ", length,
                 check(length > 0.0F, kDynamicErrorMark));
  slug_real_line(unit, "Slug mass (M) ........................: ", mass,
                 check(mass > 0.0F, kDynamicErrorMark));
  slug_real_line(unit, "Initial slug velocity (L/T) ..........: ", velocity, "");
  ok = ok && velocity > 0.0F;
  put(unit, Line().X(3).A(density_flag != 0 ? "Variable slug density" : "Constant slug density"));
  put(unit,
      Line().X(3).A(velocity_flag != 0 ? "Variable slug velocity" : "Constant slug velocity"));
  // A count of zero or less becomes one cycle without refusal. The cycle time is then neither
  // echoed nor checked, but it keeps its place among the stored reals.
  if (cycles < 1) cycles = 1;
  slug_int_line(unit, "Number of slug cycles ................: ", cycles, "");
  if (cycles > 1) {
    slug_real_line(unit, "Slug cycle time (T) ..................: ", cycle_time,
                   check(cycle_time > 0.0F, kDynamicErrorMark));
  }
  // Any nonzero flag becomes 1, which the tests for the extra cards and the stored words rely on:
  // a 5 on the card is stored as 1.
  density_flag = density_flag != 0 ? 1 : 0;
  velocity_flag = velocity_flag != 0 ? 1 : 0;
  // Optional cards may still be unread when the group is refused, so it passes on to the next
  // identifier instead of stepping one card.
  const auto refuse = [&] {
    IERR = -1;
    ERRRTN("READE6", 902, unit, IERR);
    dynamic_input::pass_to_identifier();
  };
  // This return has to stay ahead of the division below, which relies on the length having been
  // accepted as positive.
  if (!ok) return refuse();

  // The mass is kept per unit length: 500 over a length of 20 is stored as 25.
  std::vector<float> reals = {entry, length, mass / length, velocity, cycle_time};
  if (density_flag == 1) {
    float z_spec = 0.0F, z_mass = 0.0F, z_ref = 0.0F;
    NXTCRD();
    FRDRE3(z_spec, z_mass, z_ref);
    if (slug_card_failed(IERR)) return;
    slug_real_line(unit, "Specified Z-position (L) ............ : ", z_spec, "");
    slug_real_line(unit, "Slug mass at specified Z-position (M) : ", z_mass,
                   check(z_mass > 0.0F, kDynamicErrorMark));
    // The reference must lie strictly below the specified position. Equal values are refused, so
    // the stored pair has a nonzero height difference.
    slug_real_line(unit, "Slug reference Z-position (L) ....... : ", z_ref,
                   check(z_ref < z_spec, kDynamicErrorMark));
    if (!ok) return refuse();
    reals.insert(reals.end(), {z_spec, z_mass, z_ref});
  }
  if (velocity_flag == 1) {
    float v_spec = 0.0F, exponent = 0.0F;
    NXTCRD();
    FRDRE2(v_spec, exponent);
    if (slug_card_failed(IERR)) return;
    slug_real_line(unit, "Velocity specification (L/T) ........ : ", v_spec, "");
    slug_real_line(unit, "Exponent for velocity .. ............ : ", exponent, "");
    // The place of this pair depends on the density card: v_spec is the sixth real without it and
    // the ninth with it.
    reals.insert(reals.end(), {v_spec, exponent});
  }
  const std::vector<std::int32_t> ints = {interruption, density_flag, velocity_flag, cycles};
  // Room is asked for only now because the number of reals is not known until the optional cards
  // have been read.
  if (!dynamic_input::store_room(IINP, IPINT, 4, RINP, IPREA,
                                 static_cast<std::int64_t>(reals.size()), unit)) {
    return refuse();
  }
  std::copy(ints.begin(), ints.end(), IINP.begin() + (IPINT - 1));
  std::copy(reals.begin(), reals.end(), RINP.begin() + (IPREA - 1));
  IPINT += 4;
  IPREA += static_cast<int>(reals.size());
  NXTCRD();
}

// Stores the integer 1 in IINP as a flag and the file name in TEXT. The flag goes where IPINT
// points, while the name has a fixed place that no pointer moves.
void READE8(std::span<std::int32_t> IINP, std::span<std::int32_t> TEXT, int& IPINT, int unit,
            int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "DYNAMIC CURRENT VARIATION", "DATA GROUP E8");
  std::string name;
  NXTCRD();
  // The two outcomes are judged apart: an undecodable card ends the group first, and only then is
  // the length of the name considered.
  const bool fits = dynamic_input::read_file_name(kCurrentFileLength, name, true);
  if (slug_card_failed(IERR)) return;
  unit_write(unit, "   ");
  put(unit, Line().X(3).A("FILE NAME FOR DYNAMIC CURRENT VARIATION DESCRIPTION:"));
  if (!fits) {
    // A cut name would read the current of another file.
    put(unit, Line().X(3).A(kDynamicErrorMark));
    IERR = -1;
    ERRRTN("READE8", 902, unit, IERR);
    dynamic_input::pass_to_identifier();
    return;
  }
  put(unit, Line().X(3).A(trim_trailing(name)));
  if (!dynamic_input::store_room(IINP, IPINT, 1, {}, 1, 0, unit)) {
    IERR = -1;
    ERRRTN("READE8", 902, unit, IERR);
    dynamic_input::pass_to_identifier();
    return;
  }
  // Flag and name are written after the last refusal, so a refused group changes neither array.
  IINP[static_cast<std::size_t>(IPINT - 1)] = 1;
  IPINT += 1;
  dynamic_input::pack_name(TEXT, kCurrentFileFirstWord, kCurrentFileWords, name);
  NXTCRD();
}

}  // namespace tendra
