/*
 * Reads the cards of data groups D1, D2, D4 to D8 and the time series file cards, checks and
 * echoes them, and appends the results to the integer array IINP and the real array RINP. IPINT
 * and IPREA are the 1-based next free places in these arrays and move with what is stored, so the
 * order of the calls fixes the layout. A reader presets defaults, decodes a card, tests for a
 * decoding failure, echoes the values with error marks, asks for room and then stores. The readers
 * share the card reader's current card: on a normal exit it is the card after the group, which the
 * caller examines next. A nonzero IERR reports failure, and some words may already have been
 * stored by then.
 */
#include "dynamic_module/input/irregular_sea_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/run_header.h"
#include "base/units.h"
#include "dynamic_module/input/control_groups.h"
#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra {

namespace {

using dynamic_input::put;

// The place in this table is the code that is stored: NONE 0, OLD 1, NEW 2, FILE 3. Reordering it
// would change the meaning of the stored words and of the tests in READD1.
constexpr std::array<std::string_view, 4> kIrrDataCodes = {"NONE", "OLD ", "NEW ", "FILE"};
// An item without a default: a value no card gives.
constexpr int kIrrAbsent = std::numeric_limits<int>::min();

// Callers must keep k at 0 or above, since a negative value would wrap to a huge index.
std::size_t irr_at(int k) {
  return static_cast<std::size_t>(k);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The value must fit an int, so READD1
// tests its step count as a double before coming here.
int irr_nint(double x) {
  return static_cast<int>(std::lround(x));
}

// The trailing text doubles as the verdict: callers pass an explanation for a good value and the
// error mark for a bad one. Printing does not set any error code.
void irr_int_line(int unit, std::string_view label, int value, std::string_view text) {
  put(unit, Line().X(3).A(label).I(value, 6).X(3).A(text));
}

void irr_real_line(int unit, std::string_view label, float value, std::string_view text) {
  put(unit, Line().X(3).A(label).F(value, 12, 3).X(3).A(text));
}

// Cards that cannot be decoded end the reader: -1, the cards passed over up
// to the next identifier.
bool irr_card_failed(int& IERR) {
  // Callers ask once after a run of item reads, not after each item.
  if (!dynamic_input::card_failed()) return false;
  IERR = -1;
  // This leaves the reader at the next identifier, so callers return at once and skip their
  // closing NXTCRD, which would step past it.
  SKPCRD(1);
  return true;
}

// Writes without a bounds check, so store_room must have accepted the count first. With IPINT 5
// and seven words, IINP[4] to IINP[10] are filled and IPINT becomes 12.
void irr_store_ints(std::span<std::int32_t> IINP, int& IPINT, std::span<const int> v) {
  for (std::size_t k = 0; k < v.size(); ++k) IINP[irr_at(IPINT - 1) + k] = v[k];
  IPINT += static_cast<int>(v.size());
}

// Real counterpart of irr_store_ints, with the same need for a prior store_room.
void irr_store_reals(std::span<float> RINP, int& IPREA, std::span<const float> v) {
  for (std::size_t k = 0; k < v.size(); ++k) RINP[irr_at(IPREA - 1) + k] = v[k];
  IPREA += static_cast<int>(v.size());
}

// Gives only the text for the echo; a code outside 0 to 3 yields the error mark, and the caller
// must still reject it.
std::string_view irr_data_text(int code, std::string_view none, std::string_view old_data,
                               std::string_view new_data, std::string_view file) {
  switch (code) {
    case 0:
      return none;
    case 1:
      return old_data;
    case 2:
      return new_data;
    case 3:
      return file;
    default:
      return kDynamicErrorMark;
  }
}

// One low-frequency spectrum group; kind 1 surge, 2 sway, 3 yaw.
void irr_lf_spectrum(int kind, std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT,
                     int& IPREA, int NVES, std::span<const std::string> ids, int unit, int& IERR) {
  static constexpr std::array<std::string_view, 3> kMotion = {"SURGE", "SWAY", "YAW"};
  static constexpr std::array<std::string_view, 3> kGroup = {"DATA GROUP D5", "DATA GROUP D6",
                                                             "DATA GROUP D7"};
  static constexpr std::array<std::string_view, 3> kRoutine = {"READD5", "READD6", "READD7"};
  IERR = 0;
  const auto k = irr_at(kind - 1);
  // 1-based start of the vessel's block, counted from the first real of this group and not of
  // RINP. Vessels with 3 and 4 frequencies start at 1 and 7, and a third would start at 15.
  int place = 1;
  // Goes false at the first vessel with an error. Later vessels are still read, checked and
  // echoed, but no more are stored, because a gap would break the sequence of heads and places.
  bool storing = true;
  for (int ves = 1; ves <= NVES; ++ves) {
    NXTCRD();
    int n = 0;
    FRDIN1(n);
    if (irr_card_failed(IERR)) return;
    // Vessel 1 has its identifier at ids[10], vessel 2 at ids[11]; a list that is too short gives
    // an empty name in the heading and no error.
    const std::string id = irr_at(9 + ves) < ids.size() ? ids[irr_at(9 + ves)] : std::string();
    dynamic_input::heading(
        unit, std::string("LFMOTION SPECTRUM ") + std::string(kMotion[k]) + " - VESSEL " + id,
        kGroup[k]);
    put(unit, Line().X(3).A("GIVEN FOR").I(n, 5).A(" FREQUENCIES; VALUES LISTED BELOW"));
    if (n < 0) {
      // A negative count would move the real position back over the groups
      // already stored.
      put(unit, Line().X(3).A(kDynamicErrorMark));
      IERR = -1;
      ERRRTN(kRoutine[k], 902, unit, IERR);
      NXTCRD();
      return;
    }
    unit_write(unit, "");
    put(unit, Line().X(3).A("FREQUENCY NO      FREQUENCY       SPECTRAL VALUE"));
    // All n frequencies come first and then all n spectral values, so value j lies n places after
    // its frequency. A count of 0 is accepted: no frequency cards are read and an empty block is
    // stored.
    std::vector<float> block(irr_at(2 * n), 0.0F);
    bool good = true;
    float previous = 0.0F;
    for (int j = 0; j < n; ++j) {
      NXTCRD();
      float f = 0.0F;
      float s = 0.0F;
      FRDRE2(f, s);
      if (irr_card_failed(IERR)) return;
      // Equal neighbouring frequencies pass; only a negative or a falling one is marked.
      const bool bad = f < 0.0F || (j > 0 && f < previous);
      if (bad) good = false;
      // Updated for a bad frequency too, so the next one is compared with it: in 0.5, 0.3, 0.4
      // only 0.3 gets the mark.
      previous = f;
      block[irr_at(j)] = f;
      block[irr_at(n + j)] = s;
      put(unit, Line().I(j + 1, 12).F(f, 19, 3).A(bad ? "**" : "  ").F(s, 19, 3));
    }
    if (!good) {
      IERR = -1;
      storing = false;
      continue;
    }
    if (!storing) continue;
    if (!dynamic_input::store_room(IINP, IPINT, 2, RINP, IPREA, 2 * std::int64_t{n}, unit)) {
      IERR = -1;
      storing = false;
      continue;
    }
    // Two words per vessel: the number of frequencies and where its block starts. A later reader
    // needs both to find the reals.
    const std::array<int, 2> head = {n, place};
    irr_store_ints(IINP, IPINT, head);
    irr_store_reals(RINP, IPREA, block);
    place += 2 * n;
  }
  // The error is entered once, after the last vessel, so that one run lists all the marked
  // frequencies of the group.
  if (IERR != 0) {
    put(unit, Line().A("* : ERROR INPUT"));
    put(unit, Line().A("    NEGATIVE FREQ. OR DECREASING ORDER"));
    ERRRTN(kRoutine[k], 902, unit, IERR);
  }
  NXTCRD();
}

// One D2 detail card: line, option, step, two integers, the point
// identifiers; false with IERR set for an illegal value.
struct IrrDetail {
  int line = 0;
  int option = 0;
  // The meaning depends on the option: a node step for 1, a length step for 2, and a local segment
  // number for 3.
  float step = 0.0F;
  // With option 3 this is the local node number and the next field the support vessel, 0 meaning
  // undisturbed kinematics. The other options store both without checking them.
  int first = 0;
  int second = 0;
  std::vector<int> points;
};

// Only decodes: false means the card was unreadable, and code is merely set to 0. Whether the
// values are legal is decided afterwards by irr_echo_detail.
bool irr_read_detail(IrrDetail& d, int& code) {
  static constexpr std::array<std::string_view, 3> kOptions = {"NODE", "LENG", "DIFF"};
  FRDIN1(d.line);
  std::string text;
  DECC2I(d.option, text, kOptions, 1, 3);
  FRDRE1(d.step);
  FRDIN2(d.first, d.second);
  // The identifiers have no count on the card. An item left out keeps kIrrAbsent and ends the
  // list, and 30 is the upper limit.
  for (int k = 0; k < 30 && !dynamic_input::card_failed(); ++k) {
    int id = kIrrAbsent;
    FRDIN1(id);
    if (id == kIrrAbsent) break;
    d.points.push_back(id);
  }
  code = 0;
  return !dynamic_input::card_failed();
}

// Checks the values while printing them. A later fault overwrites an earlier code, so code tells
// the last fault found, and 0 means that all tests passed.
void irr_echo_detail(const IrrDetail& d, int unit, int& code) {
  unit_write(unit, "");
  irr_int_line(unit, "DETAILED KINEMATICS FOR LINE NUMBER.: ", d.line,
               d.line >= 1 ? "" : kDynamicErrorMark);
  if (d.line < 1) code = -1;
  static constexpr std::array<std::string_view, 3> kTexts = {
      "NODE STEP TO BE SPECIFIED", "LENGTH STEP TO BE SPECIFIED",
      "NODE FOR DIFFRATED WAVE TO BE SPECIFIED "};
  const bool option_ok = d.option >= 1 && d.option <= 3;
  irr_int_line(unit, "OPTION PARAMATER....................: ", d.option,
               option_ok ? kTexts[irr_at(d.option - 1)] : kDynamicErrorMark);
  if (!option_ok) {
    // The remaining items cannot be interpreted without a legal option, so the echo stops here.
    code = -3;
    return;
  }
  if (d.option == 1) {
    // Rounded for the test and the echo only; the caller stores the step as given. A step of 0.5
    // counts as 1 and passes, 0.4 counts as 0 and is refused.
    const int step = irr_nint(d.step);
    irr_int_line(unit, "NODAL STEP FOR COMPUTING KINEMATICS.: ", step,
                 step >= 1 ? "CONSTANT" : kDynamicErrorMark);
    if (step < 1) code = -4;
  } else if (d.option == 2) {
    irr_real_line(unit, "LENGTH STEP FOR COMPUTING KINEMATICS: ", d.step,
                  d.step > 0.0F ? "CONSTANT" : kDynamicErrorMark);
    // Written as a negated comparison so that a NaN is refused as well. A step left out is 0 and
    // fails here too.
    if (!(d.step > 0.0F)) code = -4;
  } else {
    const int segment = irr_nint(d.step);
    irr_int_line(unit, "LOCAL SEGMENT NUMBER FOR KINEMATICS.: ", segment,
                 segment >= 1 ? "" : kDynamicErrorMark);
    if (segment < 1) code = -5;
    irr_int_line(unit, "LOCAL NODE NUMBER FOR KINEMATICS....: ", d.first,
                 d.first >= 1 ? "" : kDynamicErrorMark);
    if (d.first < 1) code = -5;
    irr_int_line(unit, "SUPPORT VESSEL NUMBER...............: ", d.second,
                 d.second == 0  ? "undisturbed kinematics"
                 : d.second > 0 ? ""
                                : kDynamicErrorMark);
    if (d.second < 0) code = -6;
    // Point identifiers are demanded only when a support vessel is named; with vessel 0 the list
    // may be empty.
    if (d.second > 0 && d.points.empty()) {
      put(unit, Line().X(3).A("NO KINEMATIC POINT IDENTIFIERS SPECIFIED!"));
      code = -7;
    }
    for (const int id : d.points)
      irr_int_line(unit, "KINEMATIC POINT IDENTIFIER..........: ", id, "");
  }
}

}  // namespace

void READD1(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int NVES,
            int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "IRREGULAR RESPONSE ANALYSIS", "DATA GROUP D1");
  // The case number is the one item here without a default, so its absence must be detectable. The
  // presets below stand for the other items when the card leaves them out.
  int ircno = kIrrAbsent;
  float time = 1200.0F;
  float dt = 0.1F;
  int irwav = 2;
  int irmot = 2;
  int irlfm = 0;
  float tbeg = 0.0F;
  int iscale = 0;
  std::string text;
  NXTCRD();
  FRDIN1(ircno);
  FRDRE2(time, dt);
  DECC2I(irwav, text, kIrrDataCodes, 0, 3);
  DECC2I(irmot, text, kIrrDataCodes, 0, 3);
  DECC2I(irlfm, text, kIrrDataCodes, 0, 3);
  FRDRE1(tbeg);
  FRDIN1(iscale);
  if (irr_card_failed(IERR)) return;
  if (ircno == kIrrAbsent) {
    irr_int_line(unit, "IRREGULAR WAVE CASE NO .............: ", 0, kDynamicErrorMark);
    IERR = -1;
    // Keeps the marker value out of IINP, as the seven words are stored even when the card has
    // errors.
    ircno = 0;
  } else {
    irr_int_line(unit, "IRREGULAR WAVE CASE NO .............: ", ircno, "");
  }
  irr_real_line(unit, "SIMULATION LENGTH ..................: ", time,
                time > 0.0F ? "" : kDynamicErrorMark);
  if (!(time > 0.0F)) IERR = -1;
  int steps = 0;
  // The sign selects the meaning: a positive value is the time step itself, while zero or a
  // negative value is taken as a subdivision factor.
  if (dt > 0.0F) {
    irr_real_line(unit, "TIME STEP ..........................: ", dt, "");
    // The number of steps is a 32-bit step number on the files and in
    // every step table.
    constexpr std::string_view kSteps = "TOTAL NO OF STEPS IN ANALYSIS ......: ";
    // Tested as a double before it becomes an int, because a count out of range cannot be
    // converted. Rounding matters: 0.1 as a float is slightly above 0.1, so 1200 / 0.1 falls just
    // short of 12000 and truncation would lose a step.
    const double count = std::nearbyint(static_cast<double>(time) / dt);
    if (count <= std::numeric_limits<std::int32_t>::max()) {
      steps = irr_nint(static_cast<double>(time) / dt);
      irr_int_line(unit, kSteps, steps, "");
    } else {
      put(unit, Line().X(3).A(kSteps).I(static_cast<std::int64_t>(count), 12).X(3).A(
                    kDynamicErrorMark));
      IERR = -1;
    }
  } else {
    const int factor = irr_nint(std::fabs(dt));
    irr_int_line(unit, "TIME STEP SUBDIVISION FACTOR .......: ", factor,
                 factor >= 1 ? "" : kDynamicErrorMark);
    if (factor < 1) IERR = -1;
    // Stored as a negative whole number, so the sign still tells a factor from a step: -4.3
    // becomes -4. The step count stays 0 in this case.
    dt = -static_cast<float>(factor);
  }
  irr_int_line(unit, "IRREGULAR WAVE INDICATOR ...........: ", irwav,
               irr_data_text(irwav, "NO WAVE FORCES PRESENT", "WAVE FORCES PRESENT, OLD DATA",
                             "WAVE FORCES PRESENT, NEW DATA", "WAVE FORCES PRESENT, FILE USED"));
  irr_int_line(
      unit, "IRREGULAR MOTION INDICATOR .........: ", irmot,
      irr_data_text(irmot, "NO IRREGULAR MOTIONS", "FORCED IRREGULAR MOTION, OLD DATA",
                    "FORCED IRREGULAR MOTION, NEW DATA", "FORCED IRREGULAR MOTION, FILE USED"));
  irr_int_line(
      unit, "LOW FREQ. MOTION INDICATOR.... .....: ", irlfm,
      irr_data_text(irlfm, "NO LOW FREQUENCY MOTIONS", "FORCED LOW FREQ. MOTION, OLD DATA",
                    "FORCED LOW FREQ. MOTION, NEW DATA", "FORCED LOW FREQ. MOTION, FILE USED"));
  for (const int c : {irwav, irmot, irlfm})
    if (c < 0 || c > 3) IERR = -1;
  irr_real_line(unit, "START TIME .........................: ", tbeg,
                tbeg >= 0.0F ? "" : kDynamicErrorMark);
  if (!(tbeg >= 0.0F)) IERR = -1;
  irr_int_line(unit, "SCALING OF PRESCRIBED MOTION .......: ", iscale,
               iscale == 0   ? "NO SCALING OF TP MOTIONS"
               : iscale == 1 ? "SCALED TP MOTIONS SPECIFIED"
                             : kDynamicErrorMark);
  if (iscale != 0 && iscale != 1) IERR = -1;
  if (irwav == 0 && irmot == 0 && irlfm == 0) {
    put(unit, Line().X(3).A("** POSSIBLE ERROR : Either waves or mot").A("ion must be present **"));
  }
  // With both waves and motions present, the pairs that pass without a warning are OLD with OLD,
  // NEW with NEW, and wave FILE with motion NEW or FILE. If either is NONE nothing is compared.
  const bool inconsistent = (irwav == 3 && irmot == 1) || (irwav == 2 && irmot == 3) ||
                            (irwav == 2 && irmot == 1) || (irwav == 1 && irmot == 2) ||
                            (irwav == 1 && irmot == 3);
  if (inconsistent) {
    // A separate variable keeps IERR untouched: the inconsistency is reported, but the group is
    // still accepted. Both codes lie in 1 to 3 here, so the table lookups below are in range.
    int warning = 1;
    ERRRTN("READD1", 670, unit, warning);
    unit_write(unit, "");
    put(unit, Line().X(3).A("Inconsistent values of IRWAV and IRMOT:"));
    put(unit, Line().X(3).A("IRWAV = ").A(kIrrDataCodes[irr_at(irwav)]));
    put(unit, Line().X(3).A("IRMOT = ").A(kIrrDataCodes[irr_at(irmot)]));
    unit_write(unit, "");
    put(unit, Line().X(3).A("Please check that the resulting wave elevation"));
    put(unit, Line().X(3).A("and wave frequency motions are consistent"));
  }
  const int nves = std::max(NVES, 0);
  // The six factors per vessel are read and stored only when the first card has no error. With two
  // vessels a good group takes 7 integers and 15 reals, a faulty one 7 and 3.
  const bool scaling = IERR == 0;
  if (!dynamic_input::store_room(IINP, IPINT, 7, RINP, IPREA, 3 + (scaling ? 6 * nves : 0), unit)) {
    IERR = -1;
    ERRRTN("READD1", 902, unit, IERR);
    NXTCRD();
    return;
  }
  // The start time goes in as whole hundredths, 12.34 becoming 1234, and again unrounded among the
  // reals.
  const std::array<int, 7> words = {
      ircno, irwav, irmot, irlfm, steps, irr_nint(static_cast<double>(tbeg) * 100.0), iscale};
  irr_store_ints(IINP, IPINT, words);
  const std::array<float, 3> reals = {time, dt, tbeg};
  irr_store_reals(RINP, IPREA, reals);
  if (!scaling) {
    ERRRTN("READD1", 902, unit, IERR);
    NXTCRD();
    return;
  }
  static constexpr std::array<std::string_view, 6> kScaleLabels = {
      "SCALING OF X-MOTION ................: ", "SCALING OF Y-MOTION ................: ",
      "SCALING OF Z-MOTION ................: ", "SCALING OF X-ROTATION ..............: ",
      "SCALING OF Y-ROTATION ..............: ", "SCALING OF Z-ROTATION ..............: "};
  for (int ves = 1; ves <= nves; ++ves) {
    // Without scaling cards the factors of 1 are stored all the same, so the reals have the same
    // layout for both values of iscale. On a scaling card an item left out also keeps 1.
    std::array<float, 6> f = {1.0F, 1.0F, 1.0F, 1.0F, 1.0F, 1.0F};
    if (iscale == 1) {
      NXTCRD();
      FRDRE6(f[0], f[1], f[2], f[3], f[4], f[5]);
      if (irr_card_failed(IERR)) return;
      unit_write(unit, "");
      if (nves > 1) put(unit, Line().X(3).A("SCALING PARAMETERS FOR VESSEL NO ").I(ves, 3));
      for (std::size_t k = 0; k < 6; ++k) put(unit, Line().X(3).A(kScaleLabels[k]).F(f[k], 17, 3));
    }
    irr_store_reals(RINP, IPREA, f);
  }
  NXTCRD();
}

// The largest exponent m of the 2^m wave-frequency steps of the series.
constexpr int kIrrMaxSeriesExponent = 28;

// With readflag other than 1 the card reader is left alone, and the defaults are checked, echoed
// and stored just like card values.
void READD4(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int readflag, int unit, int& IERR) {
  IERR = 0;
  PAGHDR(unit);
  dynamic_input::heading(unit, "IRREGULAR TIME SERIES PARAMETERS", "DATA GROUP D4");
  int irand = 1;
  float timewf = 2048.0F;
  float dtwf = 1.0F;
  // NaN marks the item as not given. Its default is the wave-frequency increment, which is itself
  // known only once the card has been decoded.
  float dtlf = std::numeric_limits<float>::quiet_NaN();
  if (readflag == 1) {
    NXTCRD();
    FRDIN1(irand);
    FRDRE3(timewf, dtwf, dtlf);
    if (irr_card_failed(IERR)) return;
  }
  if (std::isnan(dtlf)) dtlf = dtwf;
  irr_int_line(unit, "STARTING PARAMETER OF RANDOM NO ....: ", irand, "");
  irr_real_line(unit, "LENGTH OF WAVE FREQ. TIME SERIES ...: ", timewf, "");
  irr_real_line(unit, "TIME INCREMENT OF WF TIME SERIES ...: ", dtwf, "");
  irr_real_line(unit, "TIME INCREMENT OF LF TIME SERIES ...: ", dtlf, "");
  // A length or an increment not above 0 leaves no series to make a power
  // of two of: both exponents are out of range.
  const bool positive = timewf > 0.0F && dtwf > 0.0F && dtlf > 0.0F;
  const double nwf = positive ? std::round(static_cast<double>(timewf) / dtwf) : 0.0;
  int mwf = 0;
  int mlf = 0;
  if (nwf >= 1.0) {
    // Finds the smallest power of two not below nwf. The logarithm is cut to a whole number and
    // the next line raises it if needed, which also covers an exact power whose logarithm comes
    // out just too low. For 3000 steps 11 is too small (2048), so mwf becomes 12.
    mwf = static_cast<int>(std::log(nwf) / std::log(2.0));
    if (std::ldexp(1.0, mwf) < nwf) ++mwf;
    const double adjusted = std::ldexp(1.0, mwf) * dtwf;
    const double nlf = std::round(adjusted / dtlf);
    // Takes the nearest exponent, not the next higher one. With an adjusted length of 4096 and an
    // increment of 3, nlf is 1365, its logarithm about 10.4 and mlf 10.
    mlf = nlf >= 1.0 ? irr_nint(std::log(nlf) / std::log(2.0)) : 0;
    // Both series span the same adjusted length, so the low-frequency increment follows from the
    // two exponents: 12 and 10 with a step of 1 give 4.
    const double increment = std::ldexp(1.0, mwf - mlf) * dtwf;
    // Compared in single precision, the precision of the card values, so that rounding in the
    // doubles does not count as an adjustment.
    if (static_cast<float>(adjusted) != timewf || static_cast<float>(increment) != dtlf) {
      unit_write(unit, "");
      put(unit, Line().X(3).A("WAVE AND MOTION TIME SERIES WILL BE GENERATED BY FFT"));
      put(unit, Line().X(3).A("(FAST FOURIER TRANSFORM). TOTAL LENGTH AND/OR LF TIME"));
      put(unit, Line().X(3).A("STEP ARE ADJUSTED TO FACILITATE THE FFT ALGORITHM:"));
      put(unit, Line().X(3).A("LENGTH OF WAVE FREQ. TIME SERIES ...: ").F(adjusted, 13, 3));
      put(unit, Line().X(3).A("TIME INCREMENT OF LF TIME SERIES ...: ").F(increment, 13, 3));
    }
  }
  unit_write(unit, "");
  Line wf;
  wf.X(3)
      .A("NO OF WF TIME STEPS ................: ")
      .I(1LL << std::clamp(mwf, 0, 40), 10)
      .A(" = 2 **")
      .I(mwf, 3);
  // The series are held 7 values a step in arrays of 32-bit word counts.
  if (mwf < 1) {
    wf.X(3).A("** ERROR INPUT, MIN 1");
    IERR = -3;
  } else if (mwf > kIrrMaxSeriesExponent) {
    // Seven values a step for 2**28 steps make 1879048192 words, which still fits 32 bits with
    // sign; 2**29 steps would need 3758096384.
    wf.X(3).A("** ERROR INPUT, MAX " + std::to_string(kIrrMaxSeriesExponent));
    IERR = -3;
  }
  put(unit, wf);
  Line lf;
  lf.X(3)
      .A("NO OF LF TIME STEPS ................: ")
      .I(1LL << std::clamp(mlf, 0, 40), 10)
      .A(" = 2 **")
      .I(mlf, 3);
  // An exponent above mwf would make the low-frequency increment shorter than the wave-frequency
  // one.
  if (mlf < 1 || mlf > mwf) {
    lf.X(3).A("** ERROR INPUT, MIN 1 - MAX 2**MWF");
    IERR = -3;
  }
  put(unit, lf);
  if (IERR != 0) {
    ERRRTN("READD4", 902, unit, IERR);
    if (readflag == 1) NXTCRD();
    return;
  }
  if (!dynamic_input::store_room(IINP, IPINT, 3, RINP, IPREA, 1, unit)) {
    IERR = -1;
    ERRRTN("READD4", 902, unit, IERR);
    if (readflag == 1) NXTCRD();
    return;
  }
  // The adjusted length and low-frequency increment are not stored. They have to be rebuilt from
  // the exponents and dtwf as 2**mwf * dtwf and 2**(mwf - mlf) * dtwf.
  const std::array<int, 3> words = {irand, mwf, mlf};
  irr_store_ints(IINP, IPINT, words);
  const std::array<float, 1> reals = {dtwf};
  irr_store_reals(RINP, IPREA, reals);
  if (readflag == 1) NXTCRD();
}

// This reader and the next two differ only in the texts and the routine name reported. Nothing
// stored tells surge, sway and yaw apart, so the order of the calls has to.
void READD5(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int NVES,
            std::span<const std::string> ids, int unit, int& IERR) {
  irr_lf_spectrum(1, IINP, RINP, IPINT, IPREA, NVES, ids, unit, IERR);
}

void READD6(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int NVES,
            std::span<const std::string> ids, int unit, int& IERR) {
  irr_lf_spectrum(2, IINP, RINP, IPINT, IPREA, NVES, ids, unit, IERR);
}

void READD7(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int NVES,
            std::span<const std::string> ids, int unit, int& IERR) {
  irr_lf_spectrum(3, IINP, RINP, IPINT, IPREA, NVES, ids, unit, IERR);
}

void READD8(std::span<std::int32_t> IINP, int& IPINT, int readflag, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "PRINT SWITCHES FOR TIME SERIES GENERATION", "DATA GROUP D8");
  // All switches are 0 unless a card is read, and an item left out stays 0. The values are echoed
  // and stored without a range check.
  std::array<int, 6> v{};
  if (readflag == 1) {
    NXTCRD();
    FRDIN6(v[0], v[1], v[2], v[3], v[4], v[5]);
    if (irr_card_failed(IERR)) return;
  }
  static constexpr std::array<std::string_view, 6> kLabels = {
      "MAIN ROUTINE .......................: ", "WAVE FOURIER COMPONENT GENERATION ..: ",
      "HF-TIME SERIES GENERATION ..........: ", "LF-TIME SERIES GENERATION ..........: ",
      "TOTAL MOTION TIME SERIES GENERATION : ", "VELOCITIES AND ACCELERATIONS .......: "};
  for (std::size_t k = 0; k < 6; ++k) irr_int_line(unit, kLabels[k], v[k], "");
  // The group has no reals, so an empty array with position 1 and count 0 is passed for them.
  if (!dynamic_input::store_room(IINP, IPINT, 6, {}, 1, 0, unit)) {
    IERR = -1;
    ERRRTN("READD8", 902, unit, IERR);
  } else {
    irr_store_ints(IINP, IPINT, v);
  }
  if (readflag == 1) NXTCRD();
}

void READD2(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            IdTable table, int ngroups, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "IRREGULAR WAVE PROCEDURE", "DATA GROUP D2");
  int iuppos = 1;
  int icosim = 1;
  int kinoff = 0;
  int option = 1;
  // A negative step asks for steps that increase over the intervals, a positive one for a constant
  // step; 0 is refused unless kinoff is 1.
  float step = -1.0F;
  // The limits are preset the wrong way round, lower far above upper, to mark them as not given.
  // Both numbers are exact in a float, so the equality tests further down are reliable, and the
  // marks are stored unchanged.
  float zlower = 9999999.0F;
  float zupper = -9999999.0F;
  int idiff = 0;
  static constexpr std::array<std::string_view, 2> kSteps = {"NODE", "LENG"};
  std::string text = "NODE";
  NXTCRD();
  FRDIN3(iuppos, icosim, kinoff);
  DECC2I(option, text, kSteps, 1, 2);
  FRDRE3(step, zlower, zupper);
  FRDIN1(idiff);
  if (irr_card_failed(IERR)) return;
  std::string_view position = kDynamicErrorMark;
  switch (iuppos) {
    case 0:
      position = "STATIX POSITION, FIXED COORDINATES";
      break;
    case 1:
      position = "STATIC POSITION (FFT)";
      break;
    case 2:
      position = "UPDATED POSITION (COSINE)";
      break;
    case -2:
      position = "STATIC POSITION (COSINE)";
      break;
    default:
      // The checks that follow overwrite IERR, so it holds the code of the last one that failed.
      // Nothing is stored until all of them have passed.
      IERR = -1;
      break;
  }
  irr_int_line(unit, "KINEMATICS CALCULATION OPTION ......: ", iuppos, position);
  static constexpr std::array<std::string_view, 4> kSurface = {
      "INTEGRATION TO MEAN WATER-LEVEL", "INSTANTANIOUS SURFACE, STRETCH",
      "INSTANTANEOUS SURFACE, MOVE", "CONSTANT UP TO WAVE CREST"};
  const bool surface_ok = icosim >= 1 && icosim <= 4;
  irr_int_line(unit, "WAVE FORCES CALCULATION SWITCH......: ", icosim,
               surface_ok ? kSurface[irr_at(icosim - 1)] : kDynamicErrorMark);
  if (!surface_ok) IERR = -2;
  if (kinoff != 0 && kinoff != 1) IERR = -3;
  const bool option_ok = option == 1 || option == 2;
  put(unit, Line()
                .X(3)
                .A("OPTION PARAMATER....................: ")
                .A(fixed_width(text, 6))
                .X(3)
                .A(option == 1   ? "NODE STEP TO BE SPECIFIED"
                   : option == 2 ? "LENGTH STEP TO BE SPECIFIED"
                                 : kDynamicErrorMark));
  if (!option_ok) IERR = -3;
  // With kinoff 1 the general step is neither checked nor echoed; the detail cards must then
  // supply the points, as tested at the end.
  if (kinoff == 0) {
    const std::string_view how = step > 0.0F   ? "CONSTANT BETWEEN ZLOWER AND ZUPPER"
                                 : step < 0.0F ? "INCREASING 2* IN 4 INTERVALS"
                                               : kDynamicErrorMark;
    if (option == 1) {
      irr_int_line(unit, "NODAL STEP FOR COMPUTING KINEMATICS.: ", irr_nint(step), how);
    } else {
      irr_real_line(unit, "LENGTH STEP FOR COMPUTING KINEMATICS: ", step, how);
    }
    if (step == 0.0F) IERR = -4;
  }
  const bool lower_default = zlower == 9999999.0F;
  const bool upper_default = zupper == -9999999.0F;
  irr_real_line(unit, "LOWER LIMIT Z-COOR FOR KINEMATICS...: ", zlower,
                kinoff == 1     ? "** DUMMY INPUT **"
                : lower_default ? "DEFAULT LOWER LIMIT FOR KINEMATICS"
                                : "LOWER LIMIT FOR KINEMATICS");
  irr_real_line(unit, "UPPER LIMIT Z-COOR FOR KINEMATICS...: ", zupper,
                kinoff == 1     ? "** DUMMY INPUT **"
                : upper_default ? "DEFAULT UPPER LIMIT FOR KINEMATICS"
                                : "UPPER LIMIT FOR KINEMATICS");
  irr_int_line(unit, "DIFFRACTION OPTION .................: ", idiff,
               idiff == 0   ? "UNDISTURBED KINEMATICS"
               : idiff == 1 ? "WAVE KINEMATIC TRFS GIVEN AT POINTS"
                            : kDynamicErrorMark);
  if (idiff != 0 && idiff != 1) IERR = -5;
  if (iuppos == 0 && icosim != 1) {
    put(unit, Line().X(3).A(kDynamicErrorMarkShort));
    put(unit, Line().X(3).A("Inconsistent input"));
    put(unit,
        Line().X(3).A("Position parameter, IUPPOS = 0, requires integration ").A("to MWL, i.e"));
    put(unit, Line().X(3).A("Code for kinematics in wave zone, ICOSIM = 1"));
    IERR = -1;
  }
  if (idiff == 1) {
    NXTCRD();
    std::string name;
    const bool fits = dynamic_input::read_file_name(80, name);
    if (irr_card_failed(IERR)) return;
    put(unit, Line().X(3).A("WAVE KINEMATICS TRANSFER FUNCTIONS"));
    put(unit, Line().X(3).A("ARE READ FROM FILE .................: ").A(name));
    // A name that is too long is handled like a file that could not be opened, and no open is
    // tried with it.
    int ierr = fits ? 0 : -1;
    if (fits) {
      // The file is left open on this unit when the routine returns; nothing here reads from it.
      OPNFIL(name, INSPAR(17), kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0, 0, ierr);
    }
    if (ierr != 0) {
      IERR = ierr;
      ERRRTN("READD2", 7003, unit, IERR);
      put(unit, Line().A("*** ERROR OPENING WAVE KINE. TRANSFER FILE ").A(name));
      SKPCRD(0);
      return;
    }
  }
  // Faults on the first card end the group here, before IINP and RINP are touched.
  if (IERR != 0) {
    ERRRTN("READD2", 7002, unit, IERR);
    NXTCRD();
    return;
  }
  if (!dynamic_input::store_room(IINP, IPINT, 7, RINP, IPREA, 3, unit)) {
    IERR = -1;
    ERRRTN("READD2", 7002, unit, IERR);
    NXTCRD();
    return;
  }
  // Remembered because the sixth word, the number of detail cards, is known only after the loop.
  // The 30 stored for now is replaced on the paths that follow.
  const int first_int = IPINT;
  const std::array<int, 7> words = {iuppos, icosim, kinoff, option, idiff, 30, 0};
  irr_store_ints(IINP, IPINT, words);
  const std::array<float, 3> reals = {step, zlower, zupper};
  irr_store_reals(RINP, IPREA, reals);

  int details = 0;
  int detail_error = 0;
  std::vector<IrrDetail> cards;
  // Detail cards come without a count: the group ends at the end of the input or at a card whose
  // identifier is in the table. That card stays current, so the exits below do not call NXTCRD.
  for (;;) {
    NXTCRD();
    if (FRDEOF()) break;
    if (CRDALF() && IFIND3(table, card_identifier_words(), ngroups) > 0) break;
    FRDRST();
    IrrDetail d;
    int code = 0;
    if (!irr_read_detail(d, code)) {
      IERR = -1;
      SKPCRD(1);
      IINP[irr_at(first_int + 5)] = details;
      return;
    }
    irr_echo_detail(d, unit, code);
    // A faulty card does not stop the loop, so the remaining cards are still checked and echoed.
    // It is also stored and counted, and the group is refused after the loop.
    if (code != 0) detail_error = code;
    if (!dynamic_input::store_room({}, 1, 0, RINP, IPREA, kKinematicsDetailReals, unit)) {
      detail_error = -1;
      continue;
    }
    // Detail cards go into RINP as records of fixed length, whole numbers included. Six values and
    // up to 30 identifiers are written, so kKinematicsDetailReals must be at least 36.
    std::span<float> rec = RINP.subspan(irr_at(IPREA - 1), kKinematicsDetailReals);
    rec[0] = static_cast<float>(d.line);
    rec[1] = static_cast<float>(d.option);
    rec[2] = d.step;
    rec[3] = static_cast<float>(d.first);
    rec[4] = static_cast<float>(d.second);
    rec[5] = static_cast<float>(d.points.size());
    // Places after the last identifier are not written and keep what RINP held, so a reader must
    // go by the count in rec[5].
    for (std::size_t k = 0; k < d.points.size(); ++k) rec[6 + k] = static_cast<float>(d.points[k]);
    IPREA += kKinematicsDetailReals;
    ++details;
    cards.push_back(std::move(d));
  }
  IINP[irr_at(first_int + 5)] = details;
  if (detail_error != 0) {
    IERR = detail_error;
    ERRRTN("READD2", 7002, unit, IERR);
    return;
  }
  // The tally below is sized by the highest line number on the cards, not by their number, which
  // is why its allocation is guarded. The lines are known to be at least 1 here, as a lower one
  // has already ended the group.
  int highest = 0;
  for (const IrrDetail& d : cards) highest = std::max(highest, d.line);
  std::vector<int> seen;
  try {
    seen.assign(irr_at(highest), 0);
  } catch (const std::bad_alloc&) {
    IERR = -1;
    ERRRTN("READD2", 3001, unit, IERR);
    put(unit, Line().A("ARRAY ALLOCATION ERROR, STAT =").I(1, 6));
    return;
  }
  for (const IrrDetail& d : cards) {
    // Option 3 names single nodes, so a line may have several such cards. Options 1 and 2 share
    // one tally: a NODE and a LENG card for the same line count as a repetition.
    if (d.option == 3) continue;
    if (++seen[irr_at(d.line - 1)] == 2) {
      IERR = -1;
      ERRRTN("READD2", 3001, unit, IERR);
      put(unit, Line().A("MULTIPLE KINEMATIC SPECIFICATION FOR LINE NO:").I(d.line, 6));
      return;
    }
  }
  if (kinoff == 1 && details == 0) {
    IERR = -1;
    ERRRTN("READD2", 3002, unit, IERR);
    put(unit, Line().A("NO SPECIFIED POINTS FOR IRREGULAR KINEMATICS"));
  }
}

// The kind sets the shape: WAVE has one entry and no vessel number, WFMO one entry per vessel with
// six components, and any other kind one per vessel with three.
void READD9(std::string_view kind, std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT,
            int& IPREA, int NVES, int unit, int& IERR) {
  IERR = 0;
  const bool wave = kind == "WAVE";
  const bool wf = kind == "WFMO";
  const int entries = wave ? 1 : std::max(NVES, 0);
  const int ncomp = wave ? 0 : wf ? 6 : 3;
  unit_write_empty(unit, 2);
  put(unit, Line().X(3).A(kind).A(" TIME SERIES"));
  put(unit, Line().X(3).A(std::string(16, '-')));
  static constexpr std::array<std::string_view, 3> kFormats = {"NONE", "ASCI", "KOLV"};
  static constexpr std::array<std::string_view, 2> kKinds = {"POSI", "DYND"};
  static constexpr std::array<std::string_view, 2> kRotations = {"DEGR", "RADI"};
  for (int e = 1; e <= entries; ++e) {
    NXTCRD();
    // Preset to the expected number, so a card may leave it out. A number given must match the
    // running one, since entries are stored in vessel order.
    int ives = e;
    if (!wave) FRDIN1(ives);
    std::string name;
    const bool fits = dynamic_input::read_file_name(60, name, true);
    int iform = 1;
    int ikind = 1;
    int irot = 1;
    std::string text;
    DECC2I(iform, text, kFormats, 0, 2);
    if (!wave) {
      DECC2I(ikind, text, kKinds, 1, 2);
      DECC2I(irot, text, kRotations, 1, 2);
    }
    int icotim = 1;
    FRDIN1(icotim);
    std::array<int, 6> cols{};
    // The default location depends on the file format, so the format has to be decoded first. For
    // motions the default is 0, meaning no motion in that component.
    if (wave) cols[0] = iform == 2 ? 1 : 2;
    for (int j = 0; j < (wave ? 1 : ncomp); ++j) {
      // With this format the locations are read as reals and rounded to the nearest whole number,
      // so the wave default 1.01 gives 1.
      if (iform == 2) {
        float r = wave ? 1.01F : 0.0F;
        FRDRE1(r);
        cols[irr_at(j)] = irr_nint(r);
      } else {
        FRDIN1(cols[irr_at(j)]);
      }
    }
    std::array<float, 5> place{};
    // Waves have a second card. It is not fetched after a failure on the first, so that the
    // failure is handled while that card is current.
    if (wave && !dynamic_input::card_failed()) {
      NXTCRD();
      FRDRE5(place[0], place[1], place[2], place[3], place[4]);
    }
    if (irr_card_failed(IERR)) return;
    bool bad = !fits;
    unit_write(unit, "");
    if (!wave) {
      const bool range = ives >= 1 && ives <= NVES;
      irr_int_line(unit, "VESSEL NUMBER ......................: ", ives,
                   ives != e ? "** INCORRECT VESSEL ORDER"
                   : !range  ? "** ILLEGAL VESSEL NUMBER"
                             : "");
      if (!range || ives != e) bad = true;
    }
    put(unit, Line()
                  .X(3)
                  .A(kind)
                  .A(" TIME SERIES FILE ..............: ")
                  .A(trim_trailing(name))
                  .A(fits ? "" : " ** ERROR INPUT **"));
    std::string_view format = kDynamicErrorMark;
    if (iform == 0 && !wave) format = "TRANSFER FUNCTIONS USED";
    if (iform == 1) format = "ASCII FILE";
    if (iform == 2) format = "KOLVETS FILE";
    if (format == kDynamicErrorMark) bad = true;
    irr_int_line(unit, "FILE FORMAT CODE ...................: ", iform, format);
    // With NONE the remaining items are neither echoed nor checked, but they are still stored.
    if (!(iform == 0 && !wave)) {
      if (!wave) {
        irr_int_line(unit, "KIND OF MOTION INPUT................: ", ikind,
                     ikind == 1   ? "GLOBAL POSITION"
                     : ikind == 2 ? "DYNAMIC DISPLACEMENT"
                                  : kDynamicErrorMark);
        irr_int_line(unit, "UNIT FOR ROTATIONS..................: ", irot,
                     irot == 1   ? "Rotations in degrees"
                     : irot == 2 ? "Rotations in radians"
                                 : kDynamicErrorMark);
        if (ikind < 1 || ikind > 2 || irot < 1 || irot > 2) bad = true;
      }
      irr_int_line(unit, "LOCATION OF TIME ON FILE ...........: ", icotim,
                   iform == 2    ? "DUMMY"
                   : icotim >= 1 ? ""
                                 : kDynamicErrorMark);
      if (iform != 2 && icotim < 1) bad = true;
      if (wave) {
        irr_int_line(unit, "LOCATION OF WAVE ON FILE ...........: ", cols[0],
                     cols[0] >= 1 ? "" : kDynamicErrorMark);
        if (cols[0] < 1) bad = true;
        irr_real_line(unit, "WAVE DIRECTION .....................: ", place[0], "");
        irr_real_line(unit, "X-CORRDINATE .......................: ", place[1], "");
        irr_real_line(unit, "Y-COORDINATE .......................: ", place[2], "");
      } else {
        static constexpr std::array<std::string_view, 6> kPositionLabels = {
            "   XG", "   YG", "   ZG", "XLROT", "YLROT", "ZGROT"};
        static constexpr std::array<std::string_view, 6> kDisplacementLabels = {
            "   XG", "   YG", "   ZG", "XGROT", "YLROT", "ZLROT"};
        static constexpr std::array<std::string_view, 3> kLowLabels = {"   XG", "   YG", "ZGROT"};
        for (int j = 0; j < ncomp; ++j) {
          const std::string_view label = !wf          ? kLowLabels[irr_at(j)]
                                         : ikind == 2 ? kDisplacementLabels[irr_at(j)]
                                                      : kPositionLabels[irr_at(j)];
          // A motion component may be 0, whereas the wave location above must be at least 1.
          const int c = cols[irr_at(j)];
          put(unit, Line()
                        .X(3)
                        .A("LOCATION OF ")
                        .A(label)
                        .A(" ON FILE ..........: ")
                        .I(c, 6)
                        .X(3)
                        .A(c == 0  ? "NO MOTIOPN"
                           : c > 0 ? ""
                                   : kDynamicErrorMark));
          if (c < 0) bad = true;
        }
      }
    }
    // A bad entry does not end the loop: it is stored, and the other vessels are still read and
    // checked, with IERR staying -1.
    if (bad) IERR = -1;
    const int nwords = wave ? kWaveSeriesEntryWords : kMotionSeriesEntryWords;
    if (!dynamic_input::store_room(IINP, IPINT, nwords, RINP, IPREA, wave ? 3 : 0, unit)) {
      IERR = -1;
      SKPCRD(0);
      return;
    }
    std::span<std::int32_t> rec = IINP.subspan(irr_at(IPINT - 1), irr_at(nwords));
    // Clears whatever the array held, so words of the entry that are not set below read as 0.
    std::fill(rec.begin(), rec.end(), 0);
    rec[0] = 15;
    // The name is padded to 60 characters and packed four to a word, which gives the 15 words
    // announced in rec[0].
    pack_text(fixed_width(name, 60), rec.subspan(1, 15));
    rec[16] = iform;
    rec[17] = icotim;
    if (wave) {
      rec[18] = cols[0];
    } else {
      // All six places are filled for three-component motions too, the last three with 0. Kind and
      // rotation unit thus keep the same positions for both motion kinds.
      for (int j = 0; j < 6; ++j) rec[irr_at(18 + j)] = cols[irr_at(j)];
      rec[24] = ikind;
      rec[25] = irot;
    }
    IPINT += nwords;
    if (wave) {
      // Turns the direction from degrees into radians, 0.7853982 being a quarter of pi: 90 becomes
      // about 1.5708. The two coordinates are stored as given.
      const std::array<float, 3> reals = {place[0] * 0.7853982F / 45.0F, place[1], place[2]};
      irr_store_reals(RINP, IPREA, reals);
    }
  }
  NXTCRD();
}

}  // namespace tendra
