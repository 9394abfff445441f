/*
 * Decodes the environment data groups 31 to 40 from input cards into numbered work arrays and
 * echoes them to the report. ENVDES is the entry: group 31 closes the environment before it and
 * reserves array numbers, group 32 gives the counts that size the arrays, and later groups locate
 * those arrays and hand the readers views into them. Group 32 must therefore precede the groups
 * that use its counts, and a sea state's group 34 must precede its groups 35 to 37. The status
 * words and the two counters in EnvironmentState link the groups, and close_environment turns them
 * into the completeness report.
 */
#include "input_module/environment_groups.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "input_module/cross_checks.h"
#include "input_module/group_reader_support.h"

namespace tendra {

namespace {

using group_input::heading;
using group_input::put;
using group_input::remark;

// Bounds two things: the counts ENVD02 accepts and the spectrum codes 1 to 10. The name table here
// and the label table in ENVD05 have one entry per code, so they must grow together with it.
constexpr int kMaxCases = 10;
constexpr std::string_view kErrorInput = "*** ERROR INPUT ***";

// "     label" value(12, general) and the remark.
void echo_real(int unit, std::string_view label, double v, std::string_view rem = "", int w = 20) {
  put(unit, Line().X(5).A(label).G(v, 12, 4).X(2).A(remark(rem, w)));
}
void echo_int(int unit, std::string_view label, std::int64_t v, std::string_view rem = "",
              int w = 31) {
  put(unit, Line().X(5).A(label).I(v, 6).X(2).A(remark(rem, w)));
}

// Indexed by code minus one. Codes 3 and 9 bear the same name but take different cards: 3 starts
// from a peak frequency, 9 from wave height and peak period.
constexpr std::string_view kSpectrumNames[kMaxCases] = {"TWO-PARAMETER PIERSON-MOSCOWITZ",
                                                        "ONE-PARAMETER PIERSON-MOSCOWITZ",
                                                        "JONSWAP",
                                                        "DERBYESHIRE-SCOTT",
                                                        "NUMERICALLY DEFINED",
                                                        "OCHI",
                                                        "BRETSCHNEIDER SPECTRUM 1",
                                                        "BRETSCHNEIDER SPECTRUM 2",
                                                        "JONSWAP",
                                                        "TORSETHAUGEN"};

// An item left off its card keeps a value no card item can give.
constexpr float kAbsent = std::numeric_limits<float>::max();

}  // namespace

// Two words are kept per group and this returns the first: group 31 is at index 0, group 34 at 6,
// group 39 at 16. The readers write 1 for accepted, -1 for failed and 0 for still to come. Group
// 40 has no word of its own in use; ENVD10 writes that of group 39.
std::int32_t& environment_status(std::span<std::int32_t> STAT, int g) {
  return STAT[static_cast<std::size_t>(2 * (g - 31))];
}

// Gives time, length, mass and force unit in that order, trimmed and in upper case. An entry that
// is missing or blank takes its default, so {" s ", ""} yields S, M, KG, KN.
std::array<std::string, 4> units_in_force(std::span<const std::string> UNITS) {
  constexpr std::string_view defaults[] = {"S", "M", "KG", "KN"};
  std::array<std::string, 4> u;
  for (std::size_t k = 0; k < 4; ++k) {
    std::string s = k < UNITS.size() ? UNITS[k] : "";
    // For an all-blank entry the search returns npos, and npos + 1 wraps to 0, so the whole string
    // is erased and the default applies below.
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    u[k] = s.empty() ? std::string(defaults[k]) : s;
  }
  return u;
}

// The identifier is decoded into a copy, so a failed card leaves IDENV as it was. The closing
// NXTCRD serves both outcomes.
void ENVD01(std::string& IDENV, std::span<std::int32_t> STAT, int unit, int& IERR) {
  IERR = 0;
  heading(unit, "ENVIRONMENTAL IDENTIFICATION");
  std::string text;
  std::string id = IDENV;
  if (!group_input::read_identification(text, id)) {
    IERR = -1;
    environment_status(STAT, 31) = -1;
    ERRRTN("ENVD01", 1000, unit, IERR);
  } else {
    IDENV = group_input::fixed(id, 6);
    put(unit, Line().X(5).A("DESCRIBING TEXT . . . .:"));
    put(unit, Line().X(5).A(text));
    put(unit, Line().X(5).A("DATA SET IDENTIFIER . .:").X(2).A(IDENV));
    environment_status(STAT, 31) = 1;
  }
  NXTCRD();
}

// The counts and the depth are stored before they are checked, so a rejected value stays in the
// caller's words; IERR tells the caller not to size arrays from them.
void ENVD02(float& DEPTH, std::int32_t& NOIRW, std::int32_t& NREGW, std::int32_t& NCUSTA,
            std::span<std::int32_t> STAT, int unit, int& IERR) {
  IERR = 0;
  heading(unit, "WATERDEPTH AND WAVE TYPE CONTROL");
  NXTCRD();
  int nirr = 0;
  int nreg = 0;
  int ncur = 0;
  FRDRE1(DEPTH);
  FRDIN3(nirr, nreg, ncur);
  NOIRW = nirr;
  NREGW = nreg;
  NCUSTA = ncur;
  // One test after both reads covers the depth and the three counts, as they stand on the same
  // card.
  if (group_input::card_failed()) {
    environment_status(STAT, 32) = -1;
    IERR = -1;
    ERRRTN("ENVD02", 1000, unit, IERR);
    NXTCRD();
    return;
  }
  // Returns the remark and, as a side effect, sets IERR. It is called in the argument list of each
  // echo, so the remaining values are still printed after one has been rejected. Counts from 0 to
  // 10 pass.
  const auto count_remark = [&](int v) -> std::string_view {
    if (v >= 0 && v <= kMaxCases) return "";
    IERR = -1;
    return kErrorInput;
  };
  std::string_view depth_rem;
  // Zero depth is accepted; a negative one is not.
  if (DEPTH < 0.0F) {
    depth_rem = "*** ERROR INPUT, OUT OF RANGE ***";
    IERR = -1;
  }
  echo_real(unit, "WATER DEPTH (L) . . . . . . . . . :", DEPTH, depth_rem, 40);
  echo_int(unit, "NUMBER OF IRREGULAR WAVE CASES . .:", nirr, count_remark(nirr), 40);
  echo_int(unit, "NUMBER OF REGULAR WAVE CASES  . ..:", nreg, count_remark(nreg), 40);
  echo_int(unit, "NUMBER OF CURRENT STATES . . . . .:", ncur, count_remark(ncur), 40);
  if (IERR != 0) {
    environment_status(STAT, 32) = -1;
    ERRRTN("ENVD02", 1000, unit, IERR);
  } else {
    environment_status(STAT, 32) = 1;
    // Groups that a zero count makes unnecessary are marked complete here, otherwise they would
    // stand as missing when the environment is closed. With counts 0, 2, 0 the groups 34 to 37 and
    // 39 are settled and 38 remains to be read.
    if (nirr == 0) {
      for (int g = 34; g <= 37; ++g) environment_status(STAT, g) = 1;
    }
    if (nreg == 0) environment_status(STAT, 38) = 1;
    if (ncur == 0) environment_status(STAT, 39) = 1;
  }
  NXTCRD();
}

// The densities start from kAbsent so that an omitted item can be told from one given with the
// default value; the unit check below depends on that difference. Viscosity needs no such check
// and simply starts from its default.
void ENVD03(float& RHOAIR, float& RHOWAT, float& VISC, std::span<const std::string> UNITS,
            std::span<std::int32_t> STAT, int unit, int& IERR) {
  IERR = 0;
  heading(unit, "ENVIRONMENTAL CONSTANTS");
  float air = kAbsent;
  float water = kAbsent;
  VISC = 1.188E-06F;
  NXTCRD();
  FRDRE3(air, water, VISC);
  const bool failed = group_input::card_failed();
  const bool air_given = air != kAbsent;
  const bool water_given = water != kAbsent;
  // The marker is replaced before the failure test, so the caller's words never keep kAbsent, even
  // when the card could not be decoded.
  RHOAIR = air_given ? air : 1.3F;
  RHOWAT = water_given ? water : 1025.0F;
  if (failed) {
    environment_status(STAT, 33) = -1;
    IERR = -1;
    ERRRTN("ENVD03", 1000, unit, IERR);
    NXTCRD();
    return;
  }
  // Written as v > 0 so that a NaN is rejected along with zero and negative values. Like the
  // remark helper of ENVD02 it sets IERR while the echo line is being built.
  const auto check = [&](float v) -> std::string_view {
    if (v > 0.0F) return "";
    IERR = -1;
    return "*** ERROR INPUT *** ";
  };
  echo_real(unit, "AIR DENSITY (M/L**3). . . . . . . . . :", RHOAIR, check(RHOAIR));
  echo_real(unit, "WATER DENSITY (M/L**3). . . . . . . . :", RHOWAT, check(RHOWAT));
  echo_real(unit, "KINEMATIC VISCOSITY OF WATER (L**2/T) :", VISC, check(VISC));
  // The default densities are in kg/m**3: under another mass unit they
  // would be wrong by a factor, so the user must give them.
  const std::string mass = units_in_force(UNITS)[2];
  if (mass != "KG") {
    // With a mass unit other than KG and water density alone on the card, the air density is
    // echoed as 1.3 and then refused here. Both items are examined, so one run reports both
    // omissions.
    const std::pair<bool, std::string_view> items[] = {{air_given, "AIR DENSITY"},
                                                       {water_given, "WATER DENSITY"}};
    for (const auto& [given, name] : items) {
      if (given) continue;
      IERR = -1;
      put(unit,
          Line().X(5).A("*** ERROR INPUT *** ").A(name).A(" NOT GIVEN: ITS DEFAULT IS IN KG/M**3"));
      put(unit, Line().X(5).A("    GIVE IT IN THE MASS UNIT ").A(mass));
    }
  }
  if (IERR != 0) {
    environment_status(STAT, 33) = -1;
    ERRRTN("ENVD03", 1000, unit, IERR);
  } else {
    environment_status(STAT, 33) = 1;
  }
  NXTCRD();
}

// Opens the next irregular sea state: it advances NSEA, stores the four codes and resets the
// status of groups 35 to 37, which must then follow for this sea state.
void ENVD04(int& NSEA, int NOIRW, std::span<std::int32_t> CODES, std::span<std::int32_t> STAT,
            int unit, int& IERR) {
  IERR = 0;
  heading(unit, "NEW IRREGULAR SEASTATE");
  bool previous_incomplete = false;
  // The status words of groups 35 to 37 are shared by successive sea states and are overwritten
  // below, so a gap in the previous sea state has to be noticed now. The new card is still read;
  // the error is returned at the end.
  if (NSEA > 0 && (environment_status(STAT, 35) != 1 || environment_status(STAT, 36) != 1 ||
                   environment_status(STAT, 37) != 1)) {
    put(unit, Line().X(5).A("*** ERROR *** PREVIOUS IRREGULAR SEA STATE WAS").A(" NOT COMPLETE "));
    previous_incomplete = true;
  }
  // Counted before the card is read, so a card that fails still uses up a number and the next one
  // is expected to bear n + 1.
  const int n = ++NSEA;
  NXTCRD();
  int number = 0;
  int wind = 0;
  int wdir = 0;
  int swell = 0;
  int sdir = 0;
  FRDIN5(number, wind, wdir, swell, sdir);
  if (group_input::card_failed()) {
    IERR = -1;
    ERRRTN("ENVD04", 1200, unit, IERR);
    NXTCRD();
    return;
  }
  // Evaluated only in the branch of a conditional that rejects a value, so calling it both yields
  // the remark and marks the card as failed.
  const auto err = [&]() -> std::string_view {
    IERR = -1;
    return kErrorInput;
  };
  // A sea state beyond those announced has no storage.
  echo_int(unit, "WAVE CASE NUMBER. . . . . . . . . :", number,
           number == n && n <= NOIRW ? std::string_view() : err());
  // The range test comes first because the name table is indexed by the code minus one.
  echo_int(unit, "WAVE SPECTRUM CODE (WIND SEA) . . : ", wind,
           wind >= 1 && wind <= kMaxCases ? kSpectrumNames[wind - 1] : err());
  // Takes the code by reference because 1 is shorthand for 11: a card with 1 is echoed and stored
  // as 11. Accepted results are 0 and 2 to 17.
  const auto direction = [&](int& code) -> std::string_view {
    if (code == 0) return "UNIDIRECTIONAL";
    if (code == 1) code = 11;
    if (code >= 2 && code <= 17) return "DIRECTIONS, COSINE SPREADING";
    return err();
  };
  // Called in a statement of its own, before the echo: as an argument of echo_int it could run
  // after the code had been copied, and the report would show 1 instead of 11.
  const std::string_view wrem = direction(wdir);
  echo_int(unit, "WAVE DIRECTION CODE (WIND SEA). . : ", wdir, wrem);
  std::string_view srem;
  if (swell == 0) {
    srem = "NOT INCLUDED";
  } else if (swell >= 1 && swell <= kMaxCases) {
    srem = kSpectrumNames[swell - 1];
  } else {
    srem = err();
  }
  echo_int(unit, "WAVE SPECTRUM CODE (SWELL). . . . : ", swell, srem);
  std::string_view sdrem;
  // Without swell the direction code on the card is ignored and stored as 0, so an otherwise
  // illegal value there does no harm and ENVD07 asks for no swell exponent.
  if (swell == 0) {
    sdir = 0;
    sdrem = "NOT INCLUDED";
  } else {
    sdrem = direction(sdir);
  }
  echo_int(unit, "WAVE DIRECTION CODE (SWELL) . . . : ", sdir, sdrem);
  // The codes are stored even after a failed check. A spectrum group that follows takes its code
  // from here and spectrum_group_legal refuses one outside 1 to 10. A sea state beyond NOIRW
  // stores nothing.
  if (n <= NOIRW) {
    CODES[0] = wind;
    CODES[1] = wdir;
    CODES[2] = swell;
    CODES[3] = sdir;
  }
  if (IERR == 0) {
    // Accepting the card puts groups 35 and 37 back to outstanding. Group 36 is outstanding only
    // if there is swell to describe; otherwise it counts as complete at once.
    environment_status(STAT, 34) = 1;
    environment_status(STAT, 35) = 0;
    environment_status(STAT, 37) = 0;
    environment_status(STAT, 36) = swell == 0 ? 1 : 0;
  } else {
    environment_status(STAT, 34) = -1;
  }
  // An incomplete predecessor makes the call return -1 although this card was accepted and group
  // 34 has status 1.
  if (IERR != 0 || previous_incomplete) {
    IERR = -1;
    ERRRTN("ENVD04", 1200, unit, IERR);
  }
  NXTCRD();
}

namespace {

// Checks of a spectrum's parameters: false after a failed check, with the
// message printed and IERR = status.
bool spectrum_error(int unit, std::string_view message, int status, int& IERR) {
  put(unit, Line().X(5).A(message));
  IERR = status;
  return false;
}

// The caller passes the outcome of the test; v is there just for the message. Returning ok lets
// the caller chain further checks on the result.
bool positive_or_fail(int unit, bool ok, std::string_view what, float v, int status, int& IERR) {
  if (ok) return true;
  put(unit, Line().X(5).A("*** ERROR: ILLEGAL VALUE OF ").A(what).A(": ").G(v, 12, 4));
  put(unit, Line().X(5).A("    MUST BE POSITIVE"));
  IERR = status;
  return false;
}

}  // namespace

namespace {

// What the steps of a wave spectrum group share: the arguments, the
// spectrum's parameter words and the report label of its code.
struct WaveSpectrumCall {
  // The object lives for one ENVD05 call. Its references and spans point at the caller's data, so
  // a step that sets IERR, NFREQ or a status word changes the caller's copy directly.
  const bool SWELL;
  const int NOIRW, NSEA;
  std::int32_t& NFREQ;
  const int CODE;
  std::span<std::int32_t> IWA, STAT;
  std::span<const std::string> UNITS;
  const int unit;
  int& IERR;

  int g = 0;  // the group's status word
  std::string_view name{};
  // Number of the array holding the parameters, different for wind sea and swell. A tabulated
  // spectrum uses the same number for its table.
  int array = 0;
  int pos = 0;  // element NSEA of the parameter array (7 words per sea state)
  int label = 0;
  std::array<float, 7> v{};  // the words as read, stored once checked

  void fail(int status, int at_label) const {
    group_input::fail(name, at_label, unit, IERR, status);
  }
  // Refers straight to the work array, with k from 1. It is valid only once
  // place_spectrum_parameters has set pos to this sea state's seven words.
  float& word(int k) const { return group_input::rword(IWA, pos, k); }
  // Numbers the working copy from 1 like word(), so at(1) is v[0].
  float& at(int k) { return v[static_cast<std::size_t>(k - 1)]; }
};

// Has to pass before the other steps: NSEA and NOIRW fix the offset into the parameter array and
// CODE indexes the label table. A table (code 5) is legal for sea state 1 only, because it takes
// over the array that otherwise holds seven words per sea state. ENVDES passes code -1 when no
// stored sea state exists, which is refused here.
bool spectrum_group_legal(const WaveSpectrumCall& c) {
  const int CODE = c.CODE, NSEA = c.NSEA;
  if (!(NSEA < 1 || NSEA > c.NOIRW || (CODE == 5 && NSEA != 1) || CODE < 1 || CODE > kMaxCases)) {
    return true;
  }
  put(c.unit, Line().X(5).A("*** ERROR INPUT ***, ILLEGAL DATA GROUP GIVEN"));
  c.fail(-1, 1000);
  return false;
}

// The parameter array of the sea states, defined by the first sea state
// (or the first swell); a tabulated spectrum defines its own.
bool place_spectrum_parameters(WaveSpectrumCall& c) {
  // The size of a table depends on its number of frequencies, which is not known until the card
  // has been read.
  if (c.CODE == 5) return true;
  // Swell may first appear in a later sea state, for instance the third, when the swell array has
  // not been defined yet; its length below 1 shows that. For wind sea the first sea state defines
  // the array.
  if (c.NSEA == 1 || (c.SWELL && DMSINF(c.IWA, c.array, 3) < 1)) {
    const int label = c.NSEA == 1 ? 1010 : 1011;
    if (!group_input::define_array(c.IWA, c.array, 7LL * c.NOIRW, true, c.pos, label)) {
      c.fail(-10, label);
      return false;
    }
  } else if (!group_input::locate_array(c.IWA, c.array, c.pos, 1100)) {
    c.fail(-10, 1100);
    return false;
  }
  // With NOIRW = 4 the array has 28 words, and sea state 3 starts 14 words after the first.
  c.pos += 7 * (c.NSEA - 1);
  return true;
}

// Spectra 9 and 10 are formulated in seconds and metres.
bool spectrum_units_legal(const WaveSpectrumCall& c) {
  const std::span<const std::string> UNITS = c.UNITS;
  const int CODE = c.CODE, unit = c.unit;
  if (CODE != 9 && CODE != 10) return true;
  const auto units = units_in_force(UNITS);
  // Just the first letter counts, after units_in_force has trimmed the unit, put it in upper case
  // and filled in a default. Units left blank therefore pass as S and M.
  const char t = units[0].empty() ? ' ' : units[0][0];
  const char l = units[1].empty() ? ' ' : units[1][0];
  if (t == 'S' && l == 'M') return true;
  // The message shows the units as the caller gave them, not the normalised ones.
  const std::string tu = fixed_width(UNITS.size() > 0 ? UNITS[0] : "", 6);
  const std::string lu = fixed_width(UNITS.size() > 1 ? UNITS[1] : "", 6);
  put(unit, Line().X(5).A("*** ERROR: WAVE SPECTRUM TYPE").I(CODE, 3).A(" IS NOT AVAIL. FOR"));
  put(unit, Line().X(5).A("    TIME   UNIT ").A(tu).A(" AND/OR"));
  put(unit, Line().X(5).A("    LENGTH UNIT ").A(lu));
  c.fail(-3, CODE == 9 ? 1900 : 2000);
  return false;
}

// A numerically defined spectrum: its frequencies, ascending, and
// spectral densities.
void read_tabulated_spectrum(WaveSpectrumCall& c) {
  // The table takes 2k words: the frequencies in words 1 to k, the densities in k + 1 to 2k. With
  // k = 5, the third density is word 8.
  const int label = c.label;
  int k = 0;
  FRDIN1(k);
  if (group_input::card_failed()) {
    environment_status(c.STAT, c.g) = -1;
    return c.fail(-1, label);
  }
  put(c.unit, Line().X(5).A("NUMERCICALLY DEFINED SPECTRUM"));
  // At least four frequencies are required. The test precedes the definition of the array, so a
  // zero or negative count never sizes it.
  const bool short_table = k < 4;
  echo_int(c.unit, "NUMBER OF DESCRETE FREQUENCIES. . :", k,
           short_table ? "*** ERROR INPUT *** " : "", 20);
  if (short_table) {
    environment_status(c.STAT, c.g) = -1;
    return c.fail(-1, label);
  }
  // NFREQ is set as soon as the count is accepted, before the points are read, so it keeps its
  // value if a later card fails.
  c.NFREQ = k;
  if (!group_input::define_array(c.IWA, c.array, 2LL * k, true, c.pos, 1160)) {
    return c.fail(-10, 1160);
  }
  put(c.unit, Line().X(5).A("FREQUENCY      SPECTRAL DENSITY VALUE"));
  put(c.unit, Line().X(5).A("(RADIANS/T)    (L**2*T)"));
  // Counts downwards, one per undecodable card, and doubles as the return status: three bad cards
  // give IERR = -3.
  int errors = 0;
  bool unordered = false;
  for (int i = 1; i <= k; ++i) {
    NXTCRD();
    float f = 0.0F;
    float s = 0.0F;
    FRDRE2(f, s);
    if (group_input::card_failed()) --errors;
    // Each point is stored before its order is judged, since the next one is compared with it. An
    // error does not end the loop, so the k cards are consumed and echoed whatever they hold.
    group_input::rword(c.IWA, c.pos, i) = f;
    group_input::rword(c.IWA, c.pos, k + i) = s;
    // The spectrum is interpolated over its frequencies: they must ascend.
    const bool order = i == 1 || f > group_input::rword(c.IWA, c.pos, i - 1);
    unordered = unordered || !order;
    put(c.unit, Line().X(5).G(f, 12, 4).X(3).G(s, 12, 4).X(2).A(order ? "" : kErrorInput));
  }
  // Undecodable cards take precedence over wrong order, which on its own returns -1.
  if (errors != 0 || unordered) {
    environment_status(c.STAT, c.g) = -1;
    return c.fail(errors != 0 ? errors : -1, 1510);
  }
  environment_status(c.STAT, c.g) = 1;
  NXTCRD();
}

// The defaults, then the card; words a code does not name keep theirs.
bool read_spectrum_card(WaveSpectrumCall& c) {
  const auto at = [&c](int k) -> float& { return c.at(k); };
  // Work starts from the words now in the array, so an item the card leaves off keeps that content
  // unless its case sets a default first. The copy lets ENVD05 decide after the checks whether to
  // store.
  for (int k = 1; k <= 7; ++k) at(k) = c.word(k);
  switch (c.CODE) {
    case 1:
    case 8:
      FRDRE2(at(1), at(2));
      break;
    case 2:
    case 6:
      FRDRE1(at(1));
      break;
    case 3:
      // Words 2 to 6 have defaults; the peak frequency in word 1 has none here and must turn out
      // positive in the check.
      at(2) = 0.008F;
      at(3) = 1.25F;
      at(4) = 3.38F;
      at(5) = 0.07F;
      at(6) = 0.09F;
      FRDRE6(at(1), at(2), at(3), at(4), at(5), at(6));
      break;
    case 4:
      at(1) = 0.214F;
      at(2) = 0.065F;
      at(3) = 0.26F;
      // The cuts are offsets from the peak frequency, as the spectrum
      // routine takes them: the spectrum's own band, -0.26 to 1.65 rad/T.
      at(6) = -0.26F;
      at(7) = 1.65F;
      FRDRE6(at(1), at(2), at(3), at(4), at(5), at(6));
      // The card has seven items: FRDRE6 takes the first six and this call the last, so the order
      // of the two calls matters.
      FRDRE1(at(7));
      break;
    case 7: {
      // The card gives fetch, then wind speed; the spectrum routines read
      // wind speed from word 1 and fetch from word 2.
      float fetch = at(2);
      float wind = at(1);
      FRDRE2(fetch, wind);
      at(1) = wind;
      at(2) = fetch;
      break;
    }
    case 9:
      // Zero stands for a peakedness left off the card. The check computes the value when it finds
      // 0.999 or less.
      at(3) = 0.0F;
      FRDRE3(at(1), at(2), at(3));
      break;
    default:
      // Reached by code 10, since code 5 is handled before this function; the items are wave
      // height and peak period.
      FRDRE2(at(1), at(2));
      break;
  }
  if (!group_input::card_failed()) return true;
  environment_status(c.STAT, c.g) = -1;
  c.fail(-1, c.label);
  return false;
}

// The echo of the spectrum's parameters, then their checks.
bool check_spectrum_parameters(WaveSpectrumCall& c) {
  // Within a case the values are echoed before they are judged, and a later check runs only while
  // ok holds, so the first failure determines IERR. The function may also change at(): codes 1, 9
  // and 10 derive words here that ENVD05 then stores.
  const auto at = [&c](int k) -> float& { return c.at(k); };
  const int unit = c.unit;
  int& IERR = c.IERR;
  const bool SWELL = c.SWELL;
  bool ok = true;
  switch (c.CODE) {
    case 1:
      put(unit, Line().X(5).A("TWO PARAMETER PIERSON-MOSCOWITZ TYPE SPECTRUM"));
      echo_real(unit, "SIGNIFICANT WAVE HEIGHT (L) . . . :", at(1));
      echo_real(unit, "AVERAGE WAVE PERIOD (T) . . . . . :", at(2));
      ok = positive_or_fail(unit, at(2) > 0.0F, "AVERAGE WAVE PERIOD (T)", at(2), -5, IERR);
      // Applied after the echo and the check, so the report shows the period from the card while
      // the array receives the scaled one: 10 is printed as 10 and stored as 10.864. Code 8 stores
      // its period unscaled.
      at(2) *= 1.0864F;
      break;
    case 2:
      put(unit, Line().X(5).A("ONE PARAMETER PIERSON-MOSCOWITZ TYPE SPECTRUM"));
      echo_real(unit, "SIGNIFICANT WAVE HEIGHT (L) . . . :", at(1));
      ok = positive_or_fail(unit, at(1) > 0.0F, "SIGNIFICANT WAVE HEIGHT (L)", at(1), -6, IERR);
      break;
    case 3:
      put(unit, Line().X(5).A("JONSWAP SPECTRUM"));
      echo_real(unit, "PEAK FREQUENCY (RADIANS/T). . . . :", at(1));
      echo_real(unit, "PHILLIPS CONSTANT . . . . . . . . :", at(2));
      echo_real(unit, "FORM PARAMETER. . . . . . . . . . :", at(3));
      echo_real(unit, "PEAKNESS PARAMETER. . . . . . . . :", at(4));
      echo_real(unit, "SPECTRUM WIDTH PARAMETER A. . . . :", at(5));
      echo_real(unit, "SPECTRUM WIDTH PARAMETER B. . . . :", at(6));
      ok = positive_or_fail(unit, at(1) > 0.0F, "PEAK FREQUENCY (RADIANS/T)", at(1), -5, IERR);
      if (ok && at(4) > 20.0F) {
        ok = spectrum_error(unit, "*** ERROR: ILLEGAL VALUE OF GAMMA (> 20.)", -4, IERR);
      }
      // The negated form also rejects NaN, which a test for <= 0 would let through.
      if (ok && !(at(4) > 0.0F && at(5) > 0.0F && at(6) > 0.0F)) {
        ok = spectrum_error(unit, "*** ERROR: ILLEGAL WAVE SPECTRUM PARAMETERS", -7, IERR);
      }
      break;
    case 4:
      put(unit, Line().X(5).A("DERBYSHIRE-SCOTT SPECTRUM"));
      echo_real(unit, "SPECTRUM PARAMETER 1. . . . . . . :", at(1));
      echo_real(unit, "SPECTRUM PARAMETER 2. . . . . . . :", at(2));
      echo_real(unit, "SPECTRUM PARAMETER 3. . . . . . . :", at(3));
      echo_real(unit, "SIGNIFICANT WAVE HEIGHT (L) . . . :", at(4));
      echo_real(unit, "AVERAGE WAVE PERIOD (T) . . . . . :", at(5));
      echo_real(unit, "LOWER TRUNCATION PARAMETER (RAD/T):", at(6));
      echo_real(unit, "UPPER TRUNCATION PARAMETER.(RAD/T):", at(7));
      if (!(at(2) > 0.0F)) {
        ok = spectrum_error(unit, "*** ERROR: ILLEGAL WAVE SPECTRUM PARAMETERS", -7, IERR);
      }
      if (ok) {
        ok = positive_or_fail(unit, at(5) > 0.0F, "AVERAGE WAVE PERIOD (T)", at(5), -5, IERR);
      }
      break;
    case 6:
      put(unit, Line().X(5).A("OCHI SPECTRUM"));
      echo_real(unit, "SIGNIFICANT WAVE HEIGHT (L) . . . :", at(1));
      break;
    case 7:
      put(unit, Line().X(5).A("BRETSCHNEIDER SPECTRUM I "));
      echo_real(unit, "FETCH (L) . . . . . . . . . . . . :", at(2));
      echo_real(unit, "WIND SPEED (L/T). . . . . . . . . :", at(1));
      break;
    case 8:
      put(unit, Line().X(5).A("BRETSCHNEIDER SPECTRUM II "));
      echo_real(unit, "SIGNIFICANT WAVE HEIGHT (L) . . . :", at(1));
      echo_real(unit, "AVERAGE WAVE PERIOD (T) . . . . . :", at(2));
      ok = positive_or_fail(unit, at(2) > 0.0F, "AVERAGE WAVE PERIOD (T)", at(2), -5, IERR);
      break;
    case 9: {
      put(unit, Line().X(5).A("JONSWAP SPECTRUM"));
      // Decided before at(3) is overwritten: a computed value is at least 1, so testing afterwards
      // would label it as input.
      const bool computed = at(3) <= 0.999F;
      echo_real(unit, "SIGNIFICANT WAVE HEIGHT (L) . . . :", at(1));
      echo_real(unit, "PEAK PERIOD (T) . . . . . . . . . :", at(2));
      ok = positive_or_fail(unit, at(2) > 0.0F, "PEAK PERIOD (T)", at(2), -5, IERR);
      // The formula divides by the square root of the height, so the height must be positive. When
      // the peakedness is given on the card, the height is not tested.
      if (ok && computed) {
        ok = positive_or_fail(unit, at(1) > 0.0F, "SIGNIFICANT WAVE HEIGHT (L)", at(1), -6, IERR);
        if (ok) {
          // For height 4 and period 8 the exponent is 5.75 - 1.15 * 8 / 2 = 1.15, giving about
          // 3.16. Period 12 gives about 0.32, raised to 1, and period 6 about 9.97, cut to 5.
          const double gamma =
              std::exp(5.75 - 1.15 * at(2) / std::sqrt(static_cast<double>(at(1))));
          at(3) = static_cast<float>(std::clamp(gamma, 1.0, 5.0));
        }
      }
      if (ok) {
        put(unit, Line()
                      .X(5)
                      .A("PEAKEDNESS PARAMETER. . . . . . . :")
                      .G(at(3), 12, 4)
                      .A(computed ? " (CALCULATED)" : " (INPUT)"));
        // A computed value lies between 1 and 5, so the limit of 20 concerns values from the card.
        if (at(3) > 20.0F) {
          ok = spectrum_error(unit, "*** ERROR: ILLEGAL VALUE OF GAMMA (> 20.)", -4, IERR);
        } else if (!(at(3) > 0.0F)) {
          ok = spectrum_error(unit, "*** ERROR: ILLEGAL WAVE SPECTRUM PARAMETERS", -7, IERR);
        }
      }
      break;
    }
    default:
      put(unit, Line().X(5).A("TORSETHAUGEN SPECTRUM"));
      echo_real(unit, "SIGNIFICANT WAVE HEIGHT (L) . . . :", at(1));
      echo_real(unit, "PEAK PERIOD (T) . . . . . . . . . :", at(2));
      ok = positive_or_fail(unit, at(2) > 0.0F, "PEAK PERIOD (T)", at(2), -5, IERR);
      // For swell the words 3 to 6 are fixed here, as the card supplies just the first two. For
      // wind sea they keep what the array held.
      if (SWELL) {
        at(3) = 0.7F;
        at(4) = 0.5F;
        at(5) = 0.6F;
        at(6) = 0.3F;
      }
      break;
  }
  return ok;
}

}  // namespace

// Serves group 35 with SWELL false and group 36 with SWELL true. Each step prints its own error
// and sets IERR before returning false, so the caller of a step simply returns.
void ENVD05(bool SWELL, int NOIRW, int NSEA, std::int32_t& NFREQ, int CODE, int N05,
            std::span<std::int32_t> IWA, std::span<std::int32_t> STAT,
            std::span<const std::string> UNITS, int unit, int& IERR) {
  IERR = 0;
  WaveSpectrumCall c{SWELL, NOIRW, NSEA, NFREQ, CODE, IWA, STAT, UNITS, unit, IERR};
  c.g = SWELL ? 36 : 35;
  c.name = SWELL ? "ENVD06" : "ENVD05";
  // ENVDES passes N0 + 5 as N05, so the wind sea parameters are in array N0 + 6 and those of swell
  // in N0 + 8. The numbers between and after them, N0 + 7 and N0 + 9, hold the directions.
  c.array = N05 + (SWELL ? 3 : 1);
  heading(unit, SWELL ? "WAVE SPECTRUM SWELL" : "WAVE SPECTRUM WIND");
  // Tested ahead of spectrum_group_legal, which would refuse code 0.
  if (SWELL && CODE == 0) {
    // A sea state without swell: nothing to read.
    environment_status(STAT, c.g) = 1;
    NXTCRD();
    return;
  }
  // These three steps run before the card is read. When one fails, the group's status word is left
  // as it was.
  if (!spectrum_group_legal(c)) return;
  if (!place_spectrum_parameters(c)) return;
  if (!spectrum_units_legal(c)) return;
  static constexpr std::array<int, 10> kLabels = {1110, 1120, 1130, 1140, 1150,
                                                  1600, 1700, 1800, 1900, 2000};
  c.label = kLabels[static_cast<std::size_t>(CODE - 1)];
  NXTCRD();
  // A table stores its own data and sets its own status, so it bypasses the seven parameter words.
  if (CODE == 5) return read_tabulated_spectrum(c);
  if (!read_spectrum_card(c)) return;
  const bool ok = check_spectrum_parameters(c);
  // Code 9 keeps its words until all checks have passed; the others are
  // stored as read.
  if (ok || CODE != 9) {
    for (int k = 1; k <= 7; ++k) c.word(k) = c.at(k);
  }
  // The group counts as not given.
  if (!ok) return c.fail(IERR, c.label);
  environment_status(STAT, c.g) = 1;
  NXTCRD();
}

// Reads one card for wind sea and a second one only if there is swell. An exponent is expected
// just where the direction code is not 0, so the codes stored by ENVD04 determine how the cards
// are read.
void ENVD07(std::span<float> WIND, std::span<float> SWELL, std::span<const std::int32_t> CODES,
            std::span<std::int32_t> STAT, int unit, int& IERR) {
  IERR = 0;
  heading(unit, "DIRECTION PARAMETERS");
  // Items that are not asked for stay zero and are stored as such, which clears the swell pair
  // when the sea state has none.
  std::array<float, 4> v{};
  NXTCRD();
  FRDRE1(v[0]);
  if (CODES[1] > 0) FRDRE1(v[1]);
  bool failed = group_input::card_failed();
  const bool swell = CODES[2] > 0;
  // A failed first card stops the reading here, so the second card is not consumed as data.
  if (swell && !failed) {
    NXTCRD();
    FRDRE1(v[2]);
    if (CODES[3] >= 1) FRDRE1(v[3]);
    failed = group_input::card_failed();
  }
  if (failed) {
    environment_status(STAT, 37) = -1;
    IERR = -1;
    ERRRTN("ENVD07", 7000, unit, IERR);
    NXTCRD();
    return;
  }
  put(unit, Line().X(5).A("AVERAGE PROPAGATION DIRECTION OF WAVES"));
  echo_real(unit, "(WIND SEA) (DEG) . . . . . . . . . . . . . . . : ", v[0]);
  if (CODES[1] > 0) echo_real(unit, "EXPONENT OF COSINE DISTRIBUTION (WIND SEA) . . : ", v[1]);
  if (swell) {
    put(unit, Line().X(5).A("AVERAGE PROPAGATION DIRECTION OF WAVES"));
    echo_real(unit, "(SWELL) (DEG). . . . . . . . . . . . . . . . . : ", v[2]);
    if (CODES[3] >= 1) echo_real(unit, "EXPONENT OF COSINE DISTRIBUTION (SWELL). . . . : ", v[3]);
  }
  // Stored after both cards have been decoded, so a failure leaves the earlier directions
  // untouched.
  WIND[0] = v[0];
  WIND[1] = v[1];
  SWELL[0] = v[2];
  SWELL[1] = v[3];
  environment_status(STAT, 37) = 1;
  NXTCRD();
}

// Expects one card per wave, numbered 1 to NREGW without gaps. Waves stored before a failing card
// remain in WAVES; status -1 marks the set as unusable. With NREGW = 0 the loop is skipped and the
// group is accepted.
void ENVD08(int NREGW, std::span<float> WAVES, std::span<std::int32_t> STAT, int unit, int& IERR) {
  IERR = 0;
  heading(unit, "REGULAR WAVE DATA");
  put(unit, Line().X(5).A("REGULAR          AMPLITUDE      PERIOD         WAVDIR"));
  put(unit, Line().X(5).A("WAVE NO.         (L)            (T)            (DEG)"));
  // Records the failure in the status word and IERR. Each caller then moves the card position on
  // itself, by NXTCRD or SKPCRD, and returns.
  const auto fail = [&](int label) {
    environment_status(STAT, 38) = -1;
    IERR = -1;
    ERRRTN("ENVD08", label, unit, IERR);
  };
  for (int w = 1; w <= NREGW; ++w) {
    NXTCRD();
    int number = 0;
    float amp = 0.0F;
    float period = 0.0F;
    float dir = 0.0F;
    FRDIN1(number);
    FRDRE3(amp, period, dir);
    if (group_input::card_failed()) {
      fail(7000);
      NXTCRD();
      return;
    }
    // Separates a number outside the announced range from one merely out of sequence. With NREGW =
    // 3, the number 5 is reported here, while 3 on the second card falls to the next test.
    if (number < 1 || number > NREGW) {
      fail(7200);
      put(unit,
          Line().X(5).A("*** ERROR INPUT ***, REGULAR WAVE NO. :").I(number, 5).A(" OUT OF ORDER"));
      put(unit, Line().X(5).A(" THE SUBSEQUENT CARD IS SKIPPED"));
      SKPCRD(1);
      return;
    }
    if (number != w) {
      fail(7300);
      put(unit, Line().X(5).A("*** ERROR INPUT ***, REGULAR WAVE NUMBERS MUST BE "));
      put(unit, Line().X(5).A(" GIVEN IN INCREASING ORDER FROM 1,"));
      put(unit, Line().X(5).A(" WITH INCREMENT ONE"));
      put(unit, Line().X(5).A(" REGULAR WAVE CASE NUMBER GIVEN :").I(number, 5));
      put(unit, Line().X(5).A(" EXPECTED :").I(w, 5));
      put(unit, Line().X(5).A(" THE SUBSEQUENT CARD IS SKIPPED"));
      SKPCRD(0);
      return;
    }
    // Three words per wave: wave 3 starts at index 6 with amplitude, then period and direction.
    const std::size_t e = 3 * static_cast<std::size_t>(w - 1);
    WAVES[e] = amp;
    WAVES[e + 1] = period;
    WAVES[e + 2] = dir;
    put(unit, Line().X(5).I(w, 5).X(10).G(amp, 12, 4).X(3).G(period, 12, 4).X(3).G(dir, 12, 4));
    // Tested after storing and echoing, so the report line shows the rejected wave.
    if (period <= 0.0F) {
      fail(7400);
      put(unit, Line().X(5).A("*** ERROR: ILLEGAL VALUE OF WAVE PERIOD (T): ").G(period, 12, 4));
      put(unit, Line().X(5).A("    MUST BE POSITIVE"));
      SKPCRD(0);
      return;
    }
  }
  environment_status(STAT, 38) = 1;
  NXTCRD();
}

namespace {

// Outcome of the level cards of a current state.
enum class Levels { kRead, kUndecodable, kSkipped };

// Reads the level cards of current state k into its 90 words of PROF; a
// failure is reported, and after an order error the cards are skipped.
Levels read_levels(std::string_view reader, bool line, int nlev, std::span<float> prof, int k,
                   int unit, int& IERR) {
  put(unit, Line().X(5).A("LEVEL (L)       DIRECTION (DEG)  VELOCITY (L/T)"));
  // Each state has 90 words, three per level. Level 3 of state 2 is at indices 96 to 98. The
  // number of levels is not tested here, so callers must have it accepted by levels_remark first.
  const std::size_t base = 90 * static_cast<std::size_t>(k - 1);
  // Slightly above zero so that a first level at z = 0 satisfies the strict comparison below,
  // while one at 0.01 or higher is refused.
  float previous = 0.01F;
  for (int j = 1; j <= nlev; ++j) {
    NXTCRD();
    float z = 0.0F;
    float dir = 0.0F;
    float vel = 0.0F;
    FRDRE3(z, dir, vel);
    if (group_input::card_failed()) {
      IERR = -1;
      ERRRTN(reader, 7000, unit, IERR);
      // The card position is left alone here, so the caller has to call NXTCRD. After kSkipped it
      // must not, because SKPCRD has already moved on.
      return Levels::kUndecodable;
    }
    prof[base + 3 * static_cast<std::size_t>(j - 1)] = z;
    prof[base + 3 * static_cast<std::size_t>(j - 1) + 1] = dir;
    prof[base + 3 * static_cast<std::size_t>(j - 1) + 2] = vel;
    put(unit, Line().X(5).G(z, 12, 4).X(4).G(dir, 12, 4).X(4).G(vel, 12, 4));
    // Equal levels fail as well: 0, -50, -50 stops at the third card. A NaN is also refused,
    // because the comparison is negated.
    if (!(z < previous)) {
      // The two callers document different statuses: an order error is -4 for a current line and
      // -1 for a single state.
      IERR = line ? -4 : -1;
      ERRRTN(reader, 7400, unit, IERR);
      if (line) {
        put(unit, Line().X(5).A("** ERROR, THE Z-COORDINATES MUST BE GIVEN IN "));
        put(unit,
            Line().X(5).A("   DECREASING ORDER, PREVIOUS Z-COORDINATE : ").G(previous, 12, 4));
        put(unit, Line().X(5).A("   LAST Z-COORDINATES : ").G(z, 12, 4));
      } else {
        put(unit, Line().X(5).A("** ERROR , THE Z-COORDINATES MUST BE GIVEN IN "));
        put(unit, Line().X(5).A("DECREASING ORDER, PREVIOUS Z-COORDINATE : ").G(previous, 12, 4));
        put(unit, Line().X(5).A("LAST Z-COORDINATES : ").G(z, 12, 4));
      }
      put(unit, Line().X(5).A(line ? " - THE SUBSEQUENT INPUT IS SKIPPED"
                                   : " - THE SUBSEQUENT CARD IMAGES IS SKIPPED"));
      SKPCRD(0);
      return Levels::kSkipped;
    }
    previous = z;
  }
  return Levels::kRead;
}

// An empty result means accepted, and callers branch on that, so the text is more than a remark.
// At least two levels are needed.
std::string_view levels_remark(int nlev) {
  return nlev >= 2 && nlev <= kMaxCurrentLevels ? "" : "*** ERROR INPUT ***, OUT OF RANGE";
}

}  // namespace

// Reads one current state, either as a table of levels (LEXT = 0) or as the name of a file
// describing the flow (LEXT = 1). NCUR names the state being filled and is raised on entry, so a
// rejected state is counted too.
void ENVD09(int& NCUR, int NCUSTA, std::span<std::int32_t> NLEV, std::span<std::int32_t> LEXT,
            std::span<std::int32_t> NAMES, std::span<float> PROF, std::span<std::int32_t> STAT,
            int unit, int& IERR) {
  IERR = 0;
  heading(unit, "NEW CURRENT STATE");
  const int k = ++NCUR;
  const auto fail = [&](int label) {
    environment_status(STAT, 39) = -1;
    IERR = -1;
    ERRRTN("ENVD09", label, unit, IERR);
  };
  // Refused before its cards are read, as the arrays have room for NCUSTA states. NCUR now exceeds
  // NCUSTA, which close_environment reports as a mismatch as well.
  if (k > NCUSTA) {
    fail(7200);
    put(unit, Line().X(5).A("** ERROR , TOO MANY CARD IMAGE GIVEN "));
    put(unit, Line().X(5).A(" - THE SUBSEQUENT CARD IMAGES IS SKIPPED"));
    SKPCRD(1);
    return;
  }
  NXTCRD();
  int number = 0;
  int nlev = 0;
  int lext = 0;
  FRDIN3(number, nlev, lext);
  if (group_input::card_failed()) {
    fail(7000);
    NXTCRD();
    return;
  }
  if (number != k) {
    fail(7300);
    put(unit, Line().X(5).A("** ERROR , CURRENT STATE NO SPECIFIED IS :").I(number, 5));
    put(unit, Line().X(5).A(" EXPECTED STATE :").I(k, 5));
    put(unit, Line().X(5).A(" - THE SUBSEQUENT CARD IMAGES IS SKIPPED"));
    SKPCRD(0);
    return;
  }
  put(unit, Line().X(5).A("CURRENT STATE NUMBER . . . . :").I(k, 5));
  const std::size_t e = static_cast<std::size_t>(k - 1);
  // Stored before either value is checked. With an external file the number of levels is kept as
  // given, without a range test.
  NLEV[e] = nlev;
  LEXT[e] = lext;
  if (lext == 0) {
    const std::string_view rem = levels_remark(nlev);
    put(unit, Line().X(5).A("NUMBER OF CURRENT LEVELS . . :").I(nlev, 5).X(2).A(remark(rem, 40)));
    if (!rem.empty()) {
      fail(7000);
      NXTCRD();
      return;
    }
    const Levels got = read_levels("ENVD09", false, nlev, PROF, k, unit, IERR);
    // read_levels has already printed the error and set IERR, so just the status word and, if
    // needed, the card position remain to be handled.
    if (got != Levels::kRead) {
      environment_status(STAT, 39) = -1;
      if (got == Levels::kUndecodable) NXTCRD();
      return;
    }
  } else if (lext == 1) {
    put(unit, Line().X(5).A("Flag for external current model - LEXT - :").I(lext, 5));
    NXTCRD();
    std::string name(120, ' ');
    DECT1(name, 120);
    if (group_input::card_failed()) {
      fail(7000);
      NXTCRD();
      return;
    }
    // The 120 characters are packed four to a word into 30 words. State 2 uses words 30 to 59 of
    // NAMES.
    PACKA4(name, NAMES.subspan(30 * e, 30), 120);
    put(unit, Line().X(5).A("Name of file containing current flow description :"));
    put(unit, Line().X(5).A("   - ").A(name));
  } else {
    put(unit,
        Line().X(5).A("Flag for external current model - LEXT - :").I(lext, 5).X(2).A(kErrorInput));
    put(unit, Line().X(5).A("Legal values for LEXT are 0 and 1."));
    fail(7500);
    SKPCRD(0);
    return;
  }
  environment_status(STAT, 39) = 1;
  NXTCRD();
}

// One group fills several consecutive current states, one per point of a line. If two states have
// been read and the card announces three points, the line must start at state 3 and fills states
// 3, 4 and 5. NCUR is raised point by point.
void ENVD10(int& NCUR, int NCUSTA, std::span<std::int32_t> NLEV, std::span<float> POINTS,
            std::span<float> PROF, std::span<std::int32_t> STAT, int unit, int& IERR) {
  IERR = 0;
  heading(unit, "NEW CURRENT LINE");
  // Keeps the count from before the group; the checks below need it unchanged.
  const int c = NCUR;
  const auto fail = [&](int status, int label) {
    environment_status(STAT, 39) = -1;
    IERR = status;
    ERRRTN("ENVD10", label, unit, IERR);
  };
  if (c + 1 > NCUSTA) {
    fail(-2, 7200);
    put(unit, Line().X(5).A("** ERROR, TOO MANY CURRENTS GIVEN"));
    put(unit, Line().X(5).A("   SPEC. NUMBER OF CURRENT STATES:").I(NCUSTA, 5));
    put(unit, Line().X(5).A("   CURRENT STATE GIVEN           :").I(c + 1, 5));
    put(unit, Line().X(5).A(" - THE SUBSEQUENT INPUT IS SKIPPED"));
    SKPCRD(0);
    return;
  }
  NXTCRD();
  int first = 0;
  int npoints = 0;
  FRDIN2(first, npoints);
  if (group_input::card_failed()) {
    fail(-1, 7000);
    NXTCRD();
    return;
  }
  if (first != c + 1) {
    fail(-3, 7300);
    put(unit, Line().X(5).A("** ERROR, INCORRECT CURRENT STATE SPECIFIED"));
    put(unit, Line().X(5).A("   CURRENT STATE NO SPECIFIED:").I(first, 5));
    put(unit, Line().X(5).A("   EXPECTED STATE            :").I(c + 1, 5));
    put(unit, Line().X(5).A(" - THE SUBSEQUENT INPUT IS SKIPPED"));
    SKPCRD(0);
    return;
  }
  put(unit, Line().X(5).A("CURRENT STATE NUMBER . . . . :").I(first, 5));
  const std::string_view prem = npoints < 1 ? kErrorInput : "";
  put(unit, Line().X(5).A("NUMBER OF POINTS . . . . . . :").I(npoints, 5).X(2).A(remark(prem, 40)));
  if (npoints < 1) {
    fail(-1, 7000);
    NXTCRD();
    return;
  }
  // Checked before the first point is read, so that k stays within the arrays in the loop. With
  // two states read, four points and NCUSTA = 5, the total of 6 is refused.
  if (c + npoints > NCUSTA) {
    fail(-6, 7600);
    put(unit, Line().X(5).A("** ERROR, TOO MANY CURRENTS GIVEN"));
    put(unit, Line().X(5).A("   SPEC. NUMBER OF CURRENT STATES      :").I(NCUSTA, 5));
    put(unit, Line().X(5).A("   ACCUMULATED NUMBER OF CURRENT STATES:").I(c + npoints, 5));
    put(unit, Line().X(5).A(" - THE SUBSEQUENT INPUT IS SKIPPED"));
    SKPCRD(0);
    return;
  }
  for (int i = 1; i <= npoints; ++i) {
    // Raised before the point's card is decoded, so after a failure NCUR includes the failing
    // point.
    const int k = ++NCUR;
    NXTCRD();
    int number = 0;
    int nlev = 0;
    float x = 0.0F;
    float y = 0.0F;
    FRDIN2(number, nlev);
    FRDRE2(x, y);
    if (group_input::card_failed()) {
      fail(-1, 7000);
      NXTCRD();
      return;
    }
    // Points are numbered from 1 within the line, independently of the state number k.
    if (number != i) {
      fail(-5, 7500);
      put(unit, Line().X(5).A("** ERROR, POINT SPECIFIED IS:").I(number, 5));
      put(unit, Line().X(5).A("   EXPECTED POINT           :").I(i, 5));
      put(unit, Line().X(5).A(" - THE SUBSEQUENT INPUT IS SKIPPED"));
      SKPCRD(0);
      return;
    }
    const std::string_view rem = levels_remark(nlev);
    put(unit, Line().X(5).A("CURRENT POINT NUMBER . . . . ;").I(i, 5));
    put(unit, Line().X(5).A("NUMBER OF CURRENT LEVELS . . :").I(nlev, 5).X(2).A(remark(rem, 40)));
    put(unit, Line().X(5).A("X-COORDINATE (L) . . . . . . :").G(x, 12, 4));
    put(unit, Line().X(5).A("Y-COORDINATE (L) . . . . . . :").G(y, 12, 4));
    if (!rem.empty()) {
      fail(-1, 7000);
      NXTCRD();
      return;
    }
    const std::size_t e = static_cast<std::size_t>(k - 1);
    NLEV[e] = nlev;
    // Each point carries the state number at which its line starts, which ties the points of one
    // line together. It is converted because the array holds reals.
    POINTS[3 * e] = static_cast<float>(first);
    POINTS[3 * e + 1] = x;
    POINTS[3 * e + 2] = y;
    const Levels got = read_levels("ENVD10", true, nlev, PROF, k, unit, IERR);
    if (got != Levels::kRead) {
      environment_status(STAT, 39) = -1;
      if (got == Levels::kUndecodable) NXTCRD();
      return;
    }
  }
  // Shares the status word of group 39, so either form of current input completes it.
  environment_status(STAT, 39) = 1;
  NXTCRD();
}

// Reports what an environment lacks, both when the next one opens and at the end of the input;
// AT_END affects just the wording. The flags tell which messages were printed: completeness, sea
// state count, current state count.
std::array<bool, 3> close_environment(bool AT_END, std::string_view IDENV, int N0,
                                      EnvironmentState& state, std::span<std::int32_t> IWA,
                                      int unit) {
  std::array<bool, 3> printed{};
  const std::string plain = AT_END ? "*** ERROR ***" : "*** ERROR RETURN FROM ENVDES ***";
  const std::string id = group_input::fixed(IDENV, 6);
  const auto ident_line = [&] {
    put(unit, Line().X(7).A(" FOR ENVIRONMENTAL IDENTIFIER :").A(id));
  };
  // The outcome is taken before the words are cleared. The nine groups are 31 to 39; a negative
  // result carries the number of incomplete groups and zero means that no data were given.
  const int check = GRPCHK(state.status, 9);
  state.status.fill(0);
  if (check < 0) {
    unit_write_empty(unit, 3);
    if (AT_END) {
      put(unit, Line()
                    .X(7)
                    .A("*** ERROR  ***")
                    .I(-check, 5)
                    .A(" DATA GROUPS NOT COMPLETE OR NOT GIVEN "));
    } else {
      put(unit, Line().X(7).A(plain).I(-check, 5));
      put(unit, Line().A(" DATA GROUPS NOT COMPLETE OR NOT GIVEN "));
    }
    ident_line();
    printed[0] = true;
  } else if (check == 0) {
    unit_write_empty(unit, 3);
    put(unit, Line().X(7).A(plain).A(" NO DATA GIVEN "));
    ident_line();
    printed[0] = true;
  }
  // If group 32 never defined the count array, the specified counts are taken as zero instead of
  // being read from it. A sea state read without them then shows up as a mismatch.
  const bool sized = N0 > 0 && DMSINF(IWA, N0, 3) > 0;
  const int seas = sized ? INGET1(IWA, N0, 1) : 0;
  const int currents = sized ? INGET1(IWA, N0, 3) : 0;
  const auto compare = [&](std::string_view what, int read, int specified) {
    if (read == specified) return false;
    unit_write_empty(unit, 3);
    put(unit, Line().X(7).A(plain));
    put(unit, Line().X(7).A(what).I(read, 3).A(" SPECIFIED :").I(specified, 3));
    ident_line();
    return true;
  };
  // Elements 1 and 3 of the count array are compared with the counters. Regular waves need no
  // comparison, since ENVD08 reads the announced number in one group.
  printed[1] = compare(" NO OF IRREGULAR WAVES GIVEN :", state.seas_read, seas);
  printed[2] = compare(" NO OF CURRENT STATES :", state.currents_read, currents);
  return printed;
}

namespace {

// Element e (from 1, nw words each) of the array whose words start at pos.
std::span<std::int32_t> int_element(std::span<std::int32_t> iwa, int pos, int nw, int e) {
  // Work array positions count from 1 and the span from 0, hence the minus one. With pos = 101, nw
  // = 6 and e = 3 the view starts at index 112, which is word 113.
  return iwa.subspan(static_cast<std::size_t>(pos - 1 + nw * (e - 1)),
                     static_cast<std::size_t>(nw));
}
std::span<float> real_words(std::span<std::int32_t> iwa, int pos, std::int64_t n) {
  // Real values occupy the same storage as the integer work array, so this is a view and writing
  // to it fills the array itself.
  float* first = &group_input::rword(iwa, pos, 1);
  return {first, static_cast<std::size_t>(n)};
}

}  // namespace

void ENVDES(int group, std::span<const std::int32_t> IDIM, std::span<std::int32_t> A601,
            std::span<std::string> ENVIDS, std::span<std::int32_t> A611,
            std::span<std::int32_t> A612, EnvironmentState& state, int& NEXT,
            std::span<const std::string> UNITS, std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  // The number of environments opened so far is also the number of the current one; its entry in
  // A611 gives the first of its array numbers.
  const int n = A601[4];
  const int N0 = n > 0 ? A611[static_cast<std::size_t>(n - 1)] : 0;
  const auto fatal = [&](int label) {
    IERR = -10;
    ERRRTN("ENVDES", label, unit, IERR);
  };

  if (group == 31) {
    int extra = 0;
    if (n > 0) {
      // The previous environment must be closed before the counters and status words are reset for
      // the new one below.
      const auto printed =
          close_environment(false, ENVIDS[static_cast<std::size_t>(n - 1)], N0, state, IWA, unit);
      if (printed[0] || printed[1] || printed[2]) extra = -1;
    }
    const int limit = IDIM[4];
    if (n + 1 > limit) {
      group_input::refuse_too_many("ENVDES", " TOO MANY ENVIRONMENT DESCRIPTION GIVEN", limit, 2,
                                   unit, IERR);
      // A complaint about the previous environment lowers the status by one without stopping the
      // new one: -1 if the new card was good, lower if that failed too.
      IERR += extra;
      return;
    }
    // Thirteen consecutive numbers are reserved. N0 to N0 + 4 are integer arrays: counts, sea
    // state codes, level counts, external flags, file names. N0 + 5 to N0 + 12 are real:
    // constants, wind sea parameters and directions, swell parameters and directions, regular
    // waves, current profiles, line points.
    A611[static_cast<std::size_t>(n)] = NEXT;
    A612[static_cast<std::size_t>(n)] = NEXT + 5;
    NEXT += 13;
    // The environment is counted before its identification is read, so a failed card still
    // occupies its entry and its array numbers.
    A601[4] = n + 1;
    state.seas_read = 0;
    state.currents_read = 0;
    state.status.fill(0);
    ENVD01(ENVIDS[static_cast<std::size_t>(n)], state.status, unit, IERR);
    if (IERR != 0) ERRRTN("ENVDES", 1100, unit, IERR);
    IERR += extra;
    return;
  }

  if (group > 40) return;         // numbers 41 to 44 bear no group
  if (n < 1) return fatal(7020);  // no environment open: no array block

  const auto locate = [&](int array, int label, int& pos) {
    return group_input::locate_array(IWA, array, pos, label);
  };

  if (group == 32) {
    // Both arrays must exist before ENVD02 runs, because it writes the counts and the depth
    // straight into them. Words 2 to 4 of the real array wait for ENVD03.
    int p0 = 0;
    int p5 = 0;
    if (!group_input::define_array(IWA, N0, 3, false, p0, 1200) ||
        !group_input::define_array(IWA, N0 + 5, 4, true, p5, 1200)) {
      return fatal(7020);
    }
    ENVD02(group_input::rword(IWA, p5, 1), group_input::iword(IWA, p0, 1),
           group_input::iword(IWA, p0, 2), group_input::iword(IWA, p0, 3), state.status, unit,
           IERR);
    // The arrays below are sized by the counts, so rejected counts must not get that far.
    if (IERR != 0) {
      ERRRTN("ENVDES", 1210, unit, IERR);
      return;
    }
    const int k = group_input::iword(IWA, p0, 1);
    const int nreg = group_input::iword(IWA, p0, 2);
    const int c = group_input::iword(IWA, p0, 3);
    struct Def {
      bool wanted;
      int offset;
      std::int64_t words;
      int label;
    };
    // A zero count defines no array. The spectrum arrays N0 + 6 and N0 + 8 are left out because
    // ENVD05 defines them once the code is known. For two sea states this gives 12 words of codes
    // and 4 words for each set of directions.
    const Def defs[] = {
        {k > 0, 1, 6LL * k, 1220},        {k > 0, 7, 2LL * k, 1230},   {k > 0, 9, 2LL * k, 1230},
        {nreg > 0, 10, 3LL * nreg, 1240}, {c > 0, 2, c, 1250},         {c > 0, 3, c, 1250},
        {c > 0, 4, 30LL * c, 1260},       {c > 0, 11, 90LL * c, 1270}, {c > 0, 12, 3LL * c, 1270}};
    for (const Def& d : defs) {
      if (!d.wanted) continue;
      int pos = 0;
      // Offsets from 5 upwards are the real arrays of the block, so the offset also selects the
      // type.
      if (!group_input::define_array(IWA, N0 + d.offset, d.words, d.offset >= 5, pos, d.label)) {
        return fatal(7020);
      }
    }
    return;
  }

  int p0 = 0;
  int p1 = 0;
  // Derives the error label from the group: 34 gives 1400 and 40 gives 2000.
  const int label = 100 * (group - 20);
  if (group == 33) {
    int p5 = 0;
    if (!locate(N0 + 5, label, p5)) return fatal(7020);
    ENVD03(group_input::rword(IWA, p5, 2), group_input::rword(IWA, p5, 3),
           group_input::rword(IWA, p5, 4), UNITS, state.status, unit, IERR);
  } else if (group >= 34 && group <= 37) {
    if (!locate(N0, label, p0) || !locate(N0 + 1, label, p1)) return fatal(7020);
    const int noirw = group_input::iword(IWA, p0, 1);
    if (group == 34) {
      // Stands in when the sea state about to be read exceeds NOIRW and has no element in the
      // array, so that codes can be examined below in either case.
      std::array<std::int32_t, 4> scratch{};
      const int next_sea = state.seas_read + 1;
      // An element has six words: the four codes, then the number of tabulated frequencies for
      // wind sea and for swell. The index is one ahead of seas_read because ENVD04 raises the
      // counter itself.
      std::span<std::int32_t> codes = next_sea <= noirw ? int_element(IWA, p1, 6, next_sea).first(4)
                                                        : std::span<std::int32_t>(scratch);
      ENVD04(state.seas_read, noirw, codes, state.status, unit, IERR);
      // A tabulated spectrum replaces the parameter array shared by the sea states, so it is
      // allowed only when a single one is announced.
      if (IERR == 0 && noirw > 1 && (codes[0] == 5 || codes[2] == 5)) {
        const int which = codes[0] == 5 ? 1 : 2;
        IERR = -1;
        ERRRTN("ENVDES", 7040, unit, IERR);
        put(unit, Line().X(5).A(" FOR IRREGULAR WAVE CASE NUMBER : ").I(state.seas_read, 5));
        put(unit, Line().X(5).A(" IS WAVE-SPECTRUM-TYPE GIVEN AS "));
        put(unit, Line().X(5).A(" NUMERICALLY-DEFINED-SPECTRUM, IWASP").I(which, 1).A(" = 5 ,"));
        put(unit, Line().X(5).A(" NUMBER OF IRREGULAR WAVE CASE HAS TO BE").A(" NOIRW = 1 !"));
        return;
      }
    } else if (group == 35 || group == 36) {
      const int sea = state.seas_read;
      // Takes the place of the frequency count when there is no stored sea state. Code -1 is then
      // passed, which also keeps group 36 from treating the missing code 0 as a sea state without
      // swell.
      std::int32_t dummy = 0;
      const bool stored = sea >= 1 && sea <= noirw;
      std::span<std::int32_t> el =
          stored ? int_element(IWA, p1, 6, sea) : std::span<std::int32_t>();
      const bool swell = group == 36;
      const int code = stored ? el[swell ? 2 : 0] : 0;
      ENVD05(swell, noirw, sea, stored ? el[swell ? 5 : 4] : dummy, stored ? code : -1,
             A612[static_cast<std::size_t>(n - 1)], IWA, state.status, UNITS, unit, IERR);
    } else {
      int p7 = 0;
      int p9 = 0;
      if (!locate(N0 + 7, label, p7) || !locate(N0 + 9, label, p9)) return fatal(7020);
      const int sea = state.seas_read;
      if (sea < 1 || sea > noirw) {
        // No sea state to attach the directions to.
        environment_status(state.status, 37) = -1;
        IERR = -1;
        ERRRTN("ENVD07", 7000, unit, IERR);
        SKPCRD(0);
      } else {
        // Two words per sea state: for sea state 3 the view starts four words into each direction
        // array.
        ENVD07(real_words(IWA, p7 + 2 * (sea - 1), 2), real_words(IWA, p9 + 2 * (sea - 1), 2),
               int_element(IWA, p1, 6, sea).first(4), state.status, unit, IERR);
      }
    }
  } else if (group == 38) {
    int p10 = 0;
    if (!locate(N0, label, p0) || !locate(N0 + 10, label, p10)) return fatal(7020);
    const int nreg = group_input::iword(IWA, p0, 2);
    ENVD08(nreg, real_words(IWA, p10, 3LL * nreg), state.status, unit, IERR);
  } else {
    int p2 = 0;
    int p11 = 0;
    if (!locate(N0, label, p0) || !locate(N0 + 2, label, p2)) return fatal(7020);
    const int c = group_input::iword(IWA, p0, 3);
    if (group == 39) {
      int p3 = 0;
      int p4 = 0;
      if (!locate(N0 + 3, label, p3) || !locate(N0 + 4, label, p4) ||
          !locate(N0 + 11, label, p11)) {
        return fatal(7020);
      }
      // Asking for element 1 with the full length as its width yields the whole array as one view;
      // the reader finds the state's part by itself.
      ENVD09(state.currents_read, c, int_element(IWA, p2, c, 1), int_element(IWA, p3, c, 1),
             int_element(IWA, p4, 30 * c, 1), real_words(IWA, p11, 90LL * c), state.status, unit,
             IERR);
    } else {
      int p12 = 0;
      if (!locate(N0 + 11, label, p11) || !locate(N0 + 12, label, p12)) return fatal(7020);
      ENVD10(state.currents_read, c, int_element(IWA, p2, c, 1), real_words(IWA, p12, 3LL * c),
             real_words(IWA, p11, 90LL * c), state.status, unit, IERR);
    }
  }
  if (IERR == -10) {
    ERRRTN("ENVDES", label, unit, IERR);
    return;
  }
  // The reader has already reported under its own name; this adds the dispatcher's entry with the
  // group's label.
  if (IERR != 0) ERRRTN("ENVDES", label, unit, IERR);
}

}  // namespace tendra
