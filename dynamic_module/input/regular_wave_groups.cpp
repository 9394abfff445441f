// Readers of the regular-wave groups C1 REGUWAVEANAL, C2 REGUWAVELOAD, C3
// REGUVESSMOTI and C4 REGWPRINOPTI.
#include <array>
#include <cstdint>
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

// Degrees to radians as the regular-wave input has always converted them.
constexpr float kRegularDegreesToRadians = 0.017453292F;

// One echo line of C1 to C4: the 38-character label, the value and its text.
void regular_line(int unit, std::string_view label, int value, std::string_view text) {
  put(unit, Line().X(3).A(label).I(value, 6).X(3).A(text));
}

// Reals take twelve columns with four decimals against six columns for the integers of
// regular_line, so the texts after the two kinds of value do not start in the same column.
void regular_real_line(int unit, std::string_view label, float value, std::string_view text) {
  put(unit, Line().X(3).A(label).F(value, 12, 4).X(3).A(text));
}

// A group that does not fit the control arrays is refused whole; with its
// cards read, the card after them becomes current.
void refuse_overfull_regular(std::string_view routine, bool cards_read, int unit, int& IERR) {
  // IERR gets its value first because ERRRTN is handed it. The callers return straight afterwards,
  // with nothing stored and their array pointer where it was.
  IERR = -1;
  ERRRTN(routine, 902, unit, IERR);
  // READC2 can arrive here on presets alone. No card was consumed then, and advancing would lose
  // the card that is current.
  if (cards_read) NXTCRD();
}

// Reads one card of n integers into v (defaults preset); false, with the
// cards skipped to the next identifier, when the card cannot be decoded.
template <std::size_t N>
bool regular_int_card(std::array<int, N>& v) {
  // Reading starts by advancing, so on entry the card before the data is still the current one.
  NXTCRD();
  // Two card shapes are served: three integers for C2 and C4, and four for C1. Any other N falls
  // into the four-integer branch, so a card of another length needs a branch of its own.
  if constexpr (N == 3) {
    FRDIN3(v[0], v[1], v[2]);
  } else {
    FRDIN4(v[0], v[1], v[2], v[3]);
  }
  // One test after the whole read covers every item on the card. IERR is not set here; a caller
  // that gets false has to set it and return.
  if (dynamic_input::card_failed()) {
    SKPCRD(1);
    return false;
  }
  return true;
}

// IPINT is 1-based and names the next free word. With IPINT = 5 and four values, IINP[4] to
// IINP[7] are filled and IPINT becomes 9. Nothing is checked against the size of IINP here, so
// store_room must have accepted the same number of words beforehand.
void store_regular_ints(std::span<std::int32_t> IINP, int& IPINT, std::span<const int> v) {
  for (std::size_t k = 0; k < v.size(); ++k) {
    IINP[static_cast<std::size_t>(IPINT - 1) + k] = v[k];
  }
  IPINT += static_cast<int>(v.size());
}

}  // namespace

// Stores NPER, NSTPPR, IRWCN and IMOTD as four consecutive integers in card order. All four are
// echoed and judged before the group is refused, so one run shows every mistake on the card. On
// refusal neither IINP nor IPINT changes.
void READC1(std::span<std::int32_t> IINP, int& IPINT, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "REGULAR WAVE ANALYSIS", "DATA GROUP C1");
  // NPER has no default: a card without it is refused.
  std::array<int, 4> v = {0, 80, 1, 0};
  if (!regular_int_card(v)) {
    IERR = -1;
    return;
  }
  const auto [nper, nstppr, irwcn, imotd] = v;
  regular_line(unit, "NO OF PERIODS FOR REGULAR WAVE .....: ", nper,
               nper >= 1 ? "" : kDynamicErrorMark);
  // The checks overwrite IERR instead of counting, so the last item that fails decides the code:
  // NPER = 0 together with IMOTD = 5 ends as -4.
  if (nper < 1) IERR = -1;
  regular_line(unit, "NO OF TIME STEPS PER PERIOD ........: ", nstppr,
               nstppr >= 1 ? "" : kDynamicErrorMark);
  if (nstppr < 1) {
    IERR = -2;
  } else if (nstppr < 50) {
    // From 1 to 49 steps per period there is only a warning. IERR is left alone and the group can
    // still be stored.
    put(unit, Line().X(3).A("WARNING: Very few time steps per period, "));
    put(unit, Line().X(3).A("recommended minimum 50"));
  }
  regular_line(unit, "WAVE PARAMETER .....................: ", irwcn,
               irwcn == 0  ? "NO WAVE ACTING"
               : irwcn > 0 ? "WAVE ACTING, REGULAR WAVE CASE"
                           : kDynamicErrorMark);
  // Any positive IRWCN counts as a wave case and is stored unchanged; only negative values are
  // refused.
  if (irwcn < 0) IERR = -3;
  // The error mark is preset, so the default branch has nothing to do but set IERR.
  std::string_view motion = kDynamicErrorMark;
  switch (imotd) {
    case 0:
      motion = "NO MOTIONS";
      break;
    case 1:
      motion = "PLATFORM MOTIONS GENERATED";
      break;
    case 2:
      motion = "PLATFORM MOTIONS SPECIFIED";
      break;
    // The negative codes name the same source of motion as 1 and 2 but with the updated position,
    // so the sign must survive into the stored word.
    case -1:
      motion = "GENERATED - UPDATED POSITION";
      break;
    case -2:
      motion = "SPECIFIED - UPDATED POSITION";
      break;
    default:
      IERR = -4;
      break;
  }
  regular_line(unit, "PLATFORM MOTION PARAMETER ..........: ", imotd, motion);
  // Word 1 of IINP is taken as IRUNCO, so it has to be in place before this reader runs. An empty
  // array gives 0 instead of a read out of range.
  const int irunco = IINP.empty() ? 0 : IINP[0];
  // Without waves only specified motions, IMOTD = 2 or -2, keep this message away; IMOTD = 1 still
  // draws it, and so does -1. The message is advice: IERR does not change, and the card is stored
  // if its items are valid.
  if (irwcn == 0 && irunco != -1 && (imotd > -2 && imotd < 2)) {
    put(unit, Line().X(3).A("** POSSIBLE ERROR **"));
    put(unit, Line().X(3).A("** EITHER WAVES OR MOTION MUST BE SPECIFIED **"));
  }
  if (IERR != 0) {
    ERRRTN("READC1", 902, unit, IERR);
    NXTCRD();
    return;
  }
  // Four integers and no reals are asked for. The empty span with pointer 1 and count 0 fills the
  // place of the real array, which C1 does not use.
  if (!dynamic_input::store_room(IINP, IPINT, 4, {}, 1, 0, unit)) {
    refuse_overfull_regular("READC1", true, unit, IERR);
    return;
  }
  store_regular_ints(IINP, IPINT, v);
  NXTCRD();
}

// When readflag is not 1, no card is touched and the presets take the same path as read values:
// they are checked, echoed and stored as Airy theory, mean water level and updated riser position.
void READC2(std::span<std::int32_t> IINP, int& IPINT, int readflag, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "REGULAR WAVE LOADING", "DATA GROUP C2");
  std::array<int, 3> v = {1, 1, 2};
  if (readflag == 1 && !regular_int_card(v)) {
    IERR = -1;
    return;
  }
  // These are references into v, so the change made to isurf below reaches the words that are
  // stored.
  int& iwtyp = v[0];
  int& isurf = v[1];
  int& iuppos = v[2];
  regular_line(unit, "WAVE THEORY PARAMETER ..............: ", iwtyp,
               iwtyp == 1   ? "AIRY LINEAR WAVE THEORY"
               : iwtyp == 2 ? "STOKE 5TH ORDER WAVE THEORY"
                            : kDynamicErrorMarkShort);
  // Every refusal in C2 gives the same code, -1, unlike C1. Which item failed can be told only
  // from the echo.
  if (iwtyp != 1 && iwtyp != 2) IERR = -1;
  std::string_view surface = kDynamicErrorMarkShort;
  // With Stokes theory the ISURF of the card is not checked at all: a card of 2, 9, 1 passes this
  // step and is stored as 2, 2, 1.
  if (iwtyp == 2) {
    // Stokes waves are always integrated to the wave surface.
    isurf = 2;
    surface = "WAVE SURFACE (INPUT IS DUMMY)";
  } else {
    switch (isurf) {
      case 1:
        surface = "MEAN WATER LEVEL";
        break;
      case 2:
        surface = "WAVE SURFACE, DEFORMED POTENTIAL";
        break;
      case 3:
        surface = "WAVE SURFACE, MOVED POTENTIAL";
        break;
      case 4:
        surface = "CONSTANT UP TO WAVE CREST";
        break;
      default:
        IERR = -1;
        break;
    }
  }
  regular_line(unit, "SEA SURFACE DEFINITION .............: ", isurf, surface);
  std::string_view position = kDynamicErrorMarkShort;
  switch (iuppos) {
    case 0:
      position = "STATIC RISER POSITION, FIXED COORDINATES";
      break;
    case 1:
      position = "STATIC RISER POSITION";
      break;
    case 2:
      position = "UPDATED RISER POSITION";
      break;
    default:
      IERR = -1;
      break;
  }
  regular_line(unit, "RISER LOAD PARAMETER ...............: ", iuppos, position);
  // IUPPOS = 0 is accepted only with IWTYP = 1 and ISURF = 1. A card of 1, 2, 0 is refused here,
  // and one of 2, 1, 0 in the next branch. An invalid IWTYP matches neither branch and has already
  // been marked above.
  if (iuppos == 0 && iwtyp == 1 && isurf != 1) {
    put(unit, Line().X(3).A(kDynamicErrorMarkShort));
    put(unit, Line().X(3).A("Inconsistent input"));
    put(unit, Line().X(3).A("Position parameter, IUPPOS = 0, requires integration "));
    put(unit, Line().X(3).A("to MWL, i.e"));
    put(unit, Line().X(3).A("Sea surface definition parameter ISURF = 1"));
    IERR = -1;
  } else if (iuppos == 0 && iwtyp == 2) {
    put(unit, Line().X(3).A(kDynamicErrorMarkShort));
    put(unit, Line().X(3).A("Inconsistent input"));
    put(unit, Line().X(3).A("Position parameter, IUPPOS = 0, requires "));
    put(unit, Line().X(3).A("Airy linear wave theory i.e IWTYP = 1"));
    IERR = -1;
  }
  if (IERR != 0) {
    ERRRTN("READC2", 902, unit, IERR);
    // The reader steps forward only if it consumed a card, here and on the other ways out of the
    // group.
    if (readflag == 1) NXTCRD();
    return;
  }
  if (!dynamic_input::store_room(IINP, IPINT, 3, {}, 1, 0, unit)) {
    refuse_overfull_regular("READC2", readflag == 1, unit, IERR);
    return;
  }
  store_regular_ints(IINP, IPINT, v);
  if (readflag == 1) NXTCRD();
}

// Reads two cards per vessel and keeps 13 reals for each: six amplitudes, the period, then six
// phase shifts. They are gathered in a local vector and copied after the last vessel, so an error
// at vessel 3 leaves RINP and IPREA untouched.
void READC3(std::span<float> RINP, int& IPREA, int IRWCN, int NVES, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "REGULAR VESSEL MOTION", "DATA GROUP C3");
  if (NVES < 1) {
    // Specified motions belong to a vessel: without one the group is an
    // input error, not a warning that would let the run go on without them.
    put(unit, Line().X(3).A("REGULAR VESSEL MOTION is not read as NVES =").I(NVES, 4));
    put(unit, Line().X(3).A("Please check your input!"));
    IERR = -1;
    ERRRTN("READC3", 902, unit, IERR);
    // None of the group's cards has been read at this point, so a single NXTCRD would not get past
    // them.
    SKPCRD(0);
    return;
  }
  static constexpr std::string_view kAmplitudeLabels[6] = {
      "HF AMPLITUDE, X-DIRECTION ..........: ", "HF AMPLITUDE, Y-DIRECTION ..........: ",
      "HF AMPLITUDE, Z-DIRECTION ..........: ", "HF AMPLITUDE, X-ROTATION ...........: ",
      "HF AMPLITUDE, Y-ROTATION ...........: ", "HF AMPLITUDE, Z-ROTATION ...........: "};
  static constexpr std::string_view kPhaseLabels[6] = {
      "FORWARD PHASE SHIFT, X-MOTION ......: ", "FORWARD PHASE SHIFT, Y-MOTION ......: ",
      "FORWARD PHASE SHIFT, Z-MOTION ..... : ", "FORWARD PHASE SHIFT, X-ROTATION ....: ",
      "FORWARD PHASE SHIFT, Y-ROTATION ....: ", "FORWARD PHASE SHIFT, Z-ROTATION ....: "};
  constexpr int kPerVessel = 13;
  std::vector<float> motions;
  for (int ves = 1; ves <= NVES; ++ves) {
    // The array is zeroed anew for each vessel, so an item left off a card cannot inherit the
    // value of the vessel before.
    std::array<float, kPerVessel> m{};
    NXTCRD();
    FRDRE6(m[0], m[1], m[2], m[3], m[4], m[5]);
    FRDRE1(m[6]);
    // The second card is fetched only when the first could be decoded; otherwise the failure is
    // handled with the faulty card still current.
    if (!dynamic_input::card_failed()) {
      NXTCRD();
      FRDRE6(m[7], m[8], m[9], m[10], m[11], m[12]);
    }
    if (dynamic_input::card_failed()) {
      IERR = -1;
      SKPCRD(1);
      return;
    }
    if (NVES > 1) {
      unit_write(unit, "");
      put(unit, Line().X(3).A("SPECIFIED MOTION FOR VESSEL NO ").I(ves, 3));
      unit_write(unit, "");
    }
    for (int k = 0; k < 6; ++k) {
      regular_real_line(unit, kAmplitudeLabels[k], m[static_cast<std::size_t>(k)],
                        k >= 3 ? "(DEGREES)" : "");
    }
    // In a wave case the period on the card is a dummy and may be zero; without waves it must be
    // positive. Either way it is stored as read.
    const bool period_ok = m[6] > 0.0F || IRWCN > 0;
    regular_real_line(unit, "PERIOD OF MOTION ...................: ", m[6],
                      m[6] > 0.0F ? ""
                      : IRWCN > 0 ? "- DUMMY VARIABLE"
                                  : "- ERROR: PERIOD MUST BE GIVEN");
    // The phases start at index 7 because the period at index 6 stands between them and the
    // amplitudes.
    for (int k = 0; k < 6; ++k) {
      regular_real_line(unit, kPhaseLabels[k], m[static_cast<std::size_t>(k + 7)], "(DEGREES)");
    }
    if (!period_ok) {
      IERR = -1;
      ERRRTN("READC3", 902, unit, IERR);
      // The cards of later vessels may still be waiting, so they are skipped as a group.
      SKPCRD(0);
      return;
    }
    // Conversion waits until the echo is done: the listing shows degrees as given, while a
    // rotation of 10 is stored as about 0.1745. The three translations and the period are not
    // converted.
    for (int k = 3; k < 6; ++k) m[static_cast<std::size_t>(k)] *= kRegularDegreesToRadians;
    for (int k = 7; k < kPerVessel; ++k) m[static_cast<std::size_t>(k)] *= kRegularDegreesToRadians;
    motions.insert(motions.end(), m.begin(), m.end());
  }
  // The phases are stored as given apart from the change to radians. The correction for the
  // position (X,Y) described here is not applied by this reader; it is left to the user.
  static constexpr std::string_view kDefinition[] = {
      "WAVE AND FORWARD PHASE SHIFT DEFINITION",
      "Wave elevation :                                    ",
      "         Z = AMP*sin(WT - kXcos(B) - kYsin(B))      ",
      "         where   AMP = wave amplitude               ",
      "                 w   = wave frequency               ",
      "                 t   = time                         ",
      "                 k   = wave number                  ",
      "                 X   = x-coordinate of point        ",
      "                 Y   = y-coordinate of point        ",
      "                 B   = wave heading                 ",
      "Forward phase shift/motion                          ",
      "                 R     = R0sin(wt + phase)          ",
      "         where   R0    = response amplitude as given",
      "                 phase = forward phase shift        ",
      "ie IF THE FORWARD PHASE SHIFT BETWEEN WAVE AND      ",
      "   RESPONSE AT THE POINT (X,Y) IS KNOWN IT MUST     ",
      "   BE MODIFIED TO :                                 ",
      "   phase(TENDRA) = phase - kXcos(B) - kYsin(B)      ",
      "   BEFORE RUNNING TENDRA. IF ANY DOUBT RUN WITH     ",
      "   TRANSFER FUNCTIONS DIRECTLY GIVEN IN KAVRIN.  ",
  };
  unit_write(unit, "");
  for (const std::string_view l : kDefinition) put(unit, Line().X(3).A(l));
  // The product is formed in 64 bits, so a very large NVES cannot overflow before store_room has
  // judged it. Two vessels ask for 26 words.
  if (!dynamic_input::store_room({}, 1, 0, RINP, IPREA, std::int64_t{kPerVessel} * NVES, unit)) {
    refuse_overfull_regular("READC3", true, unit, IERR);
    return;
  }
  // With IPREA = 1 and two vessels, RINP[0] to RINP[25] are filled and IPREA becomes 27. The block
  // of each vessel starts 13 words after the one before.
  for (std::size_t k = 0; k < motions.size(); ++k) {
    RINP[static_cast<std::size_t>(IPREA - 1) + k] = motions[k];
  }
  IPREA += static_cast<int>(motions.size());
  NXTCRD();
}

// The three options default to no print and are stored in the order displacement, force,
// curvature. READE9 copies three consecutive words from its IPC4 position in that same order, so
// the two readers must agree on it.
void READC4(std::span<std::int32_t> IINP, int& IPINT, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "REGWAV PRINT OPTION", "DATA GROUP C4");
  std::array<int, 3> v = {0, 0, 0};
  if (!regular_int_card(v)) {
    IERR = -1;
    return;
  }
  static constexpr std::string_view kLabels[3] = {
      "PRINT OPTION DISPLACEMENT ENVELOPE .: ", "PRINT OPTION FORCE ENVELOPE ........: ",
      "PRINT OPTION CURVATURE ENVELOPE ....: "};
  for (std::size_t k = 0; k < 3; ++k) {
    const int p = v[k];
    regular_line(unit, kLabels[k], p,
                 p == 0   ? "NO PRINT"
                 : p == 1 ? "PRINT OF ENVELOPE DATA"
                          : kDynamicErrorMarkShort);
    // The loop carries on after a bad option, so all three are echoed before the group is refused.
    if (p != 0 && p != 1) IERR = -1;
  }
  if (IERR != 0) {
    ERRRTN("READC4", 902, unit, IERR);
    NXTCRD();
    return;
  }
  if (!dynamic_input::store_room(IINP, IPINT, 3, {}, 1, 0, unit)) {
    refuse_overfull_regular("READC4", true, unit, IERR);
    return;
  }
  store_regular_ints(IINP, IPINT, v);
  NXTCRD();
}

}  // namespace tendra
