/*
 * Reads the transfer functions of support vessels, from the input or from a separate file. TRADES
 * opens a vessel on group 45 or 46, giving it a block of ten array numbers, and passes later
 * groups to vessel_group, which acts on the vessel opened last. Control data must come first,
 * since they size the arrays that directions, frequencies and motions fill. Each motion is stored
 * as real and imaginary pairs and extended by SYMTRI to the directions implied by symmetry.
 * VesselState carries the given counts, codes and group statuses between calls, and close_vessel
 * judges those statuses before the next vessel starts.
 */
#include "input_module/transfer_function_groups.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "input_module/cross_checks.h"
#include "input_module/group_reader_support.h"
#include "input_module/kavrin_tables.h"

namespace tendra {

namespace {

using group_input::put;
using group_input::remark;

constexpr std::string_view kIllegal = "*** ERROR INPUT ***, ILLEGAL VALUE";
// Single-precision factors: directions go to radians and back once for each motion group read, so
// small rounding differences build up. The tolerances in SYMTRI are far wider than this.
constexpr float kDegToRad = 0.017453292F;
constexpr float kRadToDeg = 57.295776F;

// Three blank lines, the title and its underline, indented 7 columns.
void title(int unit, std::string_view text, std::string_view under) {
  unit_write_empty(unit, 3);
  put(unit, Line().X(7).A(text));
  put(unit, Line().X(7).A(under));
  unit_write(unit, "");
}

// Common failure path of the group readers: the status of group g becomes -1, so that the group
// counts as failed rather than absent, and the error is reported. It doesn't advance the card, so
// the caller still has to call NXTCRD.
void fail_reader(std::string_view name, int g, std::span<std::int32_t> STAT, int unit, int& IERR) {
  IERR = -1;
  vessel_status(STAT, g) = -1;
  ERRRTN(name, 1000, unit, IERR);
}

// Indexed by J - 1 and padded to five characters. The order fixes which motions change sign in
// SYMTRI.
constexpr std::string_view kMotionNames[6] = {"SURGE", "SWAY ", "HEAVE", "ROLL ", "PITCH", "YAW  "};

}  // namespace

// Gives the status word of group g, from 46 to 56: 0 not given, 1 read, -1 failed. The words lie
// two apart, so group 46 is element 0, group 48 element 4 and group 56 element 20.
std::int32_t& vessel_status(std::span<std::int32_t> STAT, int g) {
  return STAT[static_cast<std::size_t>(2 * (g - 46))];
}

// Unlike the other readers it reads its text without first advancing the card. IDENT is replaced
// only on success, cut or padded to six characters.
void TRAD01(std::string& IDENT, std::span<std::int32_t> STAT, int unit, int& IERR) {
  IERR = 0;
  title(unit, "HFTRANSFER FUNCTION IDENTIFIER", "------------------------------");
  std::string text;
  std::string id = IDENT;
  if (!group_input::read_identification(text, id)) {
    fail_reader("TRAD01", 46, STAT, unit, IERR);
  } else {
    IDENT = group_input::fixed(id, 6);
    put(unit, Line().X(7).A("DESCRIBING TEXT . . . .:"));
    unit_write(unit, "");
    put(unit, Line().X(7).A(text));
    unit_write(unit, "");
    put(unit, Line().X(7).A("DATA SET IDENTIFIER . .:").X(2).A(IDENT));
    vessel_status(STAT, 46) = 1;
  }
  NXTCRD();
}

void TRAD02(float& ZG, std::span<std::int32_t> STAT, int unit, int& IERR) {
  IERR = 0;
  // Any earlier attempt counts here, also a failed one, as its status is -1 and not 0.
  const bool again = vessel_status(STAT, 47) != 0;
  title(unit,
        again ? "HFTRAN REFERENCE POSITION (replaces previously given data)"
              : "HFTRAN REFERENCE POSITION",
        "-------------------------");
  NXTCRD();
  // Decoded into a copy, so that a card in error leaves the earlier position in place.
  float zg = ZG;
  FRDRE1(zg);
  if (group_input::card_failed()) {
    fail_reader("TRAD02", 47, STAT, unit, IERR);
  } else {
    ZG = zg;
    put(unit,
        Line().X(7).A("VERTICAL POSITION OF THE VESSEL XV-YV-PLANE   (L) . . :").F(ZG, 10, 4));
    vessel_status(STAT, 47) = 1;
  }
  NXTCRD();
}

// Reads four items from one card and goes on after a bad one, so that a single run reports all of
// them. The outputs are set on failure too, because vessel_group sizes the vessel's arrays from
// them.
void TRAD03(int& NDIR, std::int32_t& NFREQ, int& ISYM, int& IFORM, std::span<std::int32_t> STAT,
            int unit, int& IERR) {
  IERR = 0;
  title(unit, "HFTRANSFER CONTROL DATA", "-----------------------");
  NXTCRD();
  int values[4] = {0, 0, 0, 0};
  const auto echo = [&](std::string_view l1, std::string_view l2, int v, std::string_view rem) {
    put(unit, Line().X(7).A(l1));
    put(unit, Line().X(7).A(l2).I(v, 4).X(2).A(remark(rem, 40)));
  };
  // Used as the remark of a failing item, with a side effect: it also sets IERR. The conditional
  // expressions below evaluate it only when the value is out of range.
  const auto illegal = [&]() -> std::string_view {
    IERR = -1;
    return kIllegal;
  };
  const auto item = [&](int k) {
    FRDIN1(values[k]);
    if (group_input::card_failed()) IERR = -1;
  };
  // Counts of 2 and 3 are refused while 1 and anything from 4 up pass, in line with the test on
  // the total in vessel_group.
  item(0);
  // A direction count below 1 leaves no direction to read.
  echo("NO OF DIRECTIONS FOR WHICH ", "TRANSFER FUNCTIONS ARE GIVEN . .:", values[0],
       values[0] >= 1 && values[0] != 2 && values[0] != 3 ? std::string_view() : illegal());
  item(1);
  echo("NO OF FREQUENCIES FOR WHICH ", "TRANSFER FUNCTIONS ARE GIVEN . .:", values[1],
       values[1] >= 4 ? std::string_view() : illegal());
  item(2);
  std::string_view srem;
  // A single direction can't be mirrored, so the code is forced to 0 whatever was given. This also
  // keeps the array size at one direction and the total after SYMTRI at 1.
  if (values[0] == 1) {
    values[2] = 0;
    srem = "DUMMY PARAMETER";
  } else if (values[2] == 0) {
    srem = "NO SYMMETRY";
  } else if (values[2] == 1) {
    srem = "SYMMETRY ABOUT XV-ZV PLANE";
  } else if (values[2] == 2) {
    srem = "SYMMETRY ABOUT XV-ZV AND YV-ZV PLANE";
  } else {
    srem = illegal();
  }
  echo("SYMMETRY CODE REALATED TO ", "TRANSFER FUNCTIONS . . . . . . .:", values[2], srem);
  item(3);
  constexpr std::string_view forms[] = {"COMPLEX FORM (L/L)", "AMPLITUDE RATIO AND PHASE (DEG)",
                                        "AMPLITUDE RATIO AND PHASE (RAD)"};
  echo("FORMAT CODE REALATED TO ", "TRANSFER FUNCTIONS . . . . . . .:", values[3],
       values[3] >= 1 && values[3] <= 3 ? forms[values[3] - 1] : illegal());
  NDIR = values[0];
  NFREQ = values[1];
  ISYM = values[2];
  IFORM = values[3];
  if (IERR != 0) {
    fail_reader("TRAD03", 48, STAT, unit, IERR);
  } else {
    vessel_status(STAT, 48) = 1;
  }
  NXTCRD();
}

namespace {

// Groups 49 and 50: one card per value, numbered 1, 2, ... in order; the
// values must ascend. False after a numbering or decoding failure (reported).
void read_table(bool directions, std::span<float> values, int n, std::span<std::int32_t> STAT,
                int unit, int& IERR) {
  IERR = 0;
  const int g = directions ? 49 : 50;
  const std::string_view name = directions ? "TRAD04" : "TRAD05";
  const std::string_view number = directions ? "IHEAD" : "IFREQ";
  if (directions) {
    title(unit, "WAVE DIRECTIONS", "---------------");
    put(unit, Line().X(7).A("WAVE DIRECTIONS RELATIVE TO VESSEL FOR WHICH "));
    put(unit, Line().X(7).A("HF MOTION TRANSFER FUNCTIONS ARE GIVEN"));
    put(unit, Line().X(7).A("DIRECTION NO.      DIRECTION (DEG)"));
  } else {
    title(unit, "WAVE FREQUENCIES", "---------------");
    put(unit, Line().X(7).A("WAVE FREQUENCIES FOR WHICH "));
    put(unit, Line().X(7).A("HF MOTION TRANSFER FUNCTIONS ARE GIVEN"));
    put(unit, Line().X(7).A("FREQUENCY NO.      FREQUENCY (RAD/T)"));
  }
  for (int k = 1; k <= n; ++k) {
    NXTCRD();
    int i = 0;
    float v = 0.0F;
    FRDIN1(i);
    FRDRE1(v);
    if (group_input::card_failed()) {
      fail_reader(name, g, STAT, unit, IERR);
      NXTCRD();
      return;
    }
    if (i < 1 || i > n) {
      unit_write(unit, "");
      put(unit, Line().X(7).A("*** ERROR INPUT ***, ILLEGAL VALUE OF ").A(number));
      fail_reader(name, g, STAT, unit, IERR);
      NXTCRD();
      return;
    }
    // The number only confirms the position. With n = 5 and cards numbered 1, 2, 4, the third card
    // passes the range test above but is refused here, with 3 reported as the expected value.
    if (i != k) {
      unit_write(unit, "");
      put(unit, Line()
                    .X(7)
                    .A("*** ERROR INPUT ***, ")
                    .A(number)
                    .A(" :")
                    .I(i, 4)
                    .A(" EXPECTED VALUE :")
                    .I(k, 4));
      fail_reader(name, g, STAT, unit, IERR);
      NXTCRD();
      return;
    }
    values[static_cast<std::size_t>(k - 1)] = v;
  }
  // Values out of order would break the interpolation over them.
  for (int k = 1; k <= n; ++k) {
    const float v = values[static_cast<std::size_t>(k - 1)];
    std::string_view rem;
    // Written as a negation so that equal values fail as well as falling ones, and so does a value
    // that is not a number.
    if (k > 1 && !(v > values[static_cast<std::size_t>(k - 2)])) {
      rem = "*** ERROR INPUT ***";
      IERR = -1;
    }
    put(unit, Line().X(7).I(k, 4).X(4).F(v, 20, 3).X(2).A(remark(rem, 30)));
  }
  if (IERR != 0) {
    fail_reader(name, g, STAT, unit, IERR);
  } else {
    vessel_status(STAT, g) = 1;
  }
  NXTCRD();
}

}  // namespace

void TRAD04(std::span<float> DIRS, int NDIR, std::span<std::int32_t> STAT, int unit, int& IERR) {
  read_table(true, DIRS, NDIR, STAT, unit, IERR);
}

void TRAD05(std::span<float> FREQ, int NFREQ, std::span<std::int32_t> STAT, int unit, int& IERR) {
  read_table(false, FREQ, NFREQ, STAT, unit, IERR);
}

// Expects exactly NDIR * NFREQ cards, in any order, since each names its own direction and
// frequency. Everything is stored as real and imaginary parts whatever the input form, so later
// steps need not know IFORM.
void TRAD06(std::span<float> TF, int NDIR, int NFREQ, int J, int IFORM,
            std::span<std::int32_t> STAT, int unit, int& IERR) {
  IERR = 0;
  const int g = 50 + J;
  title(unit, "HFTRANSFER FUNCTION " + std::string(kMotionNames[J - 1]),
        "-------------------------");
  put(unit, Line().X(7).A("HFTR"));
  constexpr std::string_view columns[] = {"REAL        IMAG.        ", "AMPL.       PHASE(DEG)   ",
                                          "AMPL.       PHASE(RAD)   "};
  put(unit, Line().X(7).A("IDIR  IFREQ        ").A(columns[std::clamp(IFORM, 1, 3) - 1]));
  // Clears the whole span, including the room kept for mirrored directions, so nothing from an
  // earlier reading of this motion survives.
  std::fill(TF.begin(), TF.end(), 0.0F);
  for (int c = 0; c < NDIR * NFREQ; ++c) {
    NXTCRD();
    int idir = 0;
    int ifreq = 0;
    float a = 0.0F;
    float b = 0.0F;
    FRDIN2(idir, ifreq);
    FRDRE2(a, b);
    if (group_input::card_failed()) {
      fail_reader("TRAD06", g, STAT, unit, IERR);
      NXTCRD();
      return;
    }
    put(unit, Line().X(7).I(idir, 4).X(2).I(ifreq, 4).X(10).G(a, 10, 4).X(2).G(b, 10, 4));
    const std::string_view bad = idir < 1 || idir > NDIR      ? "IDIR"
                                 : ifreq < 1 || ifreq > NFREQ ? "IFREQ"
                                                              : "";
    if (!bad.empty()) {
      unit_write(unit, "");
      put(unit, Line().X(7).A("*** ERROR INPUT ***, ILLEGAL VALUE OF ").A(bad));
      fail_reader("TRAD06", g, STAT, unit, IERR);
      NXTCRD();
      return;
    }
    float re = a;
    float im = b;
    // Amplitude and phase become a complex number: amplitude 2 with phase 90 degrees gives a real
    // part near 0 and an imaginary part of 2. Form 1 is already complex and passes unchanged.
    if (IFORM == 2) {
      re = a * std::cos(b * kDegToRad);
      im = a * std::sin(b * kDegToRad);
    } else if (IFORM == 3) {
      re = a * std::cos(b);
      im = a * std::sin(b);
    }
    // Direction runs fastest. With NDIR = 4, direction 2 and frequency 3 give pair 1 + 4 * 2 = 9,
    // stored in TF[18] and TF[19].
    const std::size_t pair = static_cast<std::size_t>(idir - 1 + NDIR * (ifreq - 1));
    TF[2 * pair] = re;
    TF[2 * pair + 1] = im;
  }
  // Motions not given are zero, not missing.
  for (int m = 51; m <= 56; ++m) vessel_status(STAT, m) = 1;
  NXTCRD();
}

// Appends mirrored directions behind the NDIR given ones and returns the total in NTOT. DIRS must
// be ascending and in radians, TF must hold one block per direction with frequency running
// fastest, and both need room for NDIR times 2 to the power ISYM directions. ITRTYP is the number
// of reals per frequency.
void SYMTRI(int J, int ISYM, int ITRTYP, int NDIR, std::span<float> DIRS, std::span<float> TF,
            int NFREQ, int& NTOT, int unit, int& IERR) {
  IERR = 0;
  NTOT = NDIR;
  if (ITRTYP != 1 && ITRTYP != 2) {
    IERR = -1;
    ERRRTN("SYMTRI", 7002, unit, IERR);
    put(unit, Line().A("TRANSFER FUNCTION CODE OUT OF RANGE, ITRTYP = ").I(ITRTYP, 5));
    put(unit, Line().A("ACCEPTED VALUES: ITRTYP  = 1 OR 2"));
    return;
  }
  if (NDIR < 1) return;
  // Relies on the ascending order that read_table enforces: the last direction is taken as the
  // highest.
  const float highest = DIRS[static_cast<std::size_t>(NDIR - 1)];
  // The limits are a full, a half and a quarter turn, each plus 0.01 rad for rounding. With ISYM =
  // 2, 90 degrees (1.5708) passes and 91 degrees (1.5882) is refused, because its mirror image
  // would fall among the given directions.
  const float limit = ISYM == 0 ? 6.2931857F : ISYM == 1 ? 3.1515927F : 1.5807964F;
  if ((ISYM >= 0 && ISYM <= 2) && highest > limit) {
    IERR = -1;
    ERRRTN("SYMTRI", 7000, unit, IERR);
    put(unit, Line().A(" SYMMETRY CODE :").I(ISYM, 3).A("  DOES NOT CORRESPOND TO HIGHEST"));
    put(unit, Line().A(" INPUT DIRECTION :").G(highest, 10, 4).A(" (RAD)"));
    return;
  }
  if (ISYM == 0) return;
  if (ISYM != 1 && ISYM != 2) {
    IERR = -1;
    ERRRTN("SYMTRI", 7001, unit, IERR);
    put(unit, Line().A("SYMMETRY CODE OUT OF NORMAL RANGE"));
    put(unit, Line().A("ISYMHF  = ").I(ISYM, 5));
    return;
  }
  const std::size_t block = static_cast<std::size_t>(ITRTYP * NFREQ);
  // Copies one direction block to the end, with its new angle and sign, and raises NTOT. As the
  // next block goes to the new NTOT, the order of calls is the order of the stored directions.
  const auto mirror = [&](int from, float dir, float sign) {
    const std::size_t to = static_cast<std::size_t>(NTOT);
    DIRS[to] = dir;
    for (std::size_t k = 0; k < block; ++k) {
      TF[to * block + k] = sign * TF[static_cast<std::size_t>(from) * block + k];
    }
    ++NTOT;
  };
  constexpr float kPi = 3.14159265F;
  // The quarter turn is first completed to a half turn, which the code below then completes to a
  // full one. Directions 0, 45, 90 become 0, 45, 90, 135, 180 here and end as nine directions up
  // to 360.
  if (ISYM == 2) {
    // About the YV-ZV plane: surge, pitch and yaw change sign.
    const float sign = J == 1 || J == 5 || J == 6 ? -1.0F : 1.0F;
    for (int d = NDIR - 1; d >= 0; --d) {
      const float a = DIRS[static_cast<std::size_t>(d)];
      // A direction within one per cent of 90 degrees lies on the mirror plane. Its image would
      // nearly repeat it and break the strict ascent of the directions.
      if (a > 1.5550884F && a < 1.5865043F) continue;
      mirror(d, kPi - a, sign);
    }
  }
  // About the XV-ZV plane: sway, roll and yaw change sign.
  const float sign = J % 2 == 0 ? -1.0F : 1.0F;
  // Fixed before the loop because mirror raises NTOT. It includes the images made above, so yaw,
  // whose sign changes at both planes, gets its original sign back when mirrored twice.
  const int n = NTOT;
  // Runs from the highest direction down so that the images ascend: 0, 90, 180 adds 270 and then
  // 360. Direction 0 does get an image at 360, which closes the circle.
  for (int d = n - 1; d >= 0; --d) {
    const float a = DIRS[static_cast<std::size_t>(d)];
    // Same rule as for 90 degrees: a direction within one per cent of 180 is its own image and is
    // not repeated.
    if (a > 3.1101768F && a < 3.1730087F) continue;
    mirror(d, 2.0F * kPi - a, sign);
  }
}

namespace {

// Transposes the rows x cols matrix of complex pairs in tf (rows fastest).
void transpose_pairs(std::span<float> tf, int rows, int cols) {
  const std::size_t r = static_cast<std::size_t>(rows);
  const std::size_t c = static_cast<std::size_t>(cols);
  // The result overwrites the input, so it must be read from a copy. In a 2 x 3 matrix the pair at
  // row 0, column 1 moves from pair 2 to pair 1; without the copy, later moves would read values
  // already replaced.
  std::vector<float> copy(tf.begin(), tf.begin() + static_cast<std::ptrdiff_t>(2 * r * c));
  for (std::size_t i = 0; i < r; ++i) {
    for (std::size_t j = 0; j < c; ++j) {
      tf[2 * (j + c * i)] = copy[2 * (i + r * j)];
      tf[2 * (j + c * i) + 1] = copy[2 * (i + r * j) + 1];
    }
  }
}

// Views n consecutive reals of the work array from position pos. The length is not checked here,
// so the caller must keep n within the array it located.
std::span<float> reals_at(std::span<std::int32_t> iwa, int pos, std::int64_t n) {
  return {&group_input::rword(iwa, pos, 1), static_cast<std::size_t>(n)};
}

// The arrays of group 48: V0+2 (M directions), V0+3 (NFREQ), V0+4 to V0+9
// (2 M NFREQ each). False after a definition failure.
bool define_motion_arrays(std::span<std::int32_t> IWA, int V0, int NDIR, int NFREQ, int ISYM) {
  // Control data in error still size the arrays, never below zero.
  const std::int64_t m =
      ISYM < 0 || ISYM > 31 ? 0 : std::max<std::int64_t>(0, std::int64_t{NDIR} << ISYM);
  const std::int64_t nf = std::max(0, NFREQ);
  int pos = 0;
  if (!group_input::define_array(IWA, V0 + 2, m, true, pos, 1310)) return false;
  if (!group_input::define_array(IWA, V0 + 3, nf, true, pos, 1320)) return false;
  for (int k = 4; k <= 9; ++k) {
    if (!group_input::define_array(IWA, V0 + k, 2 * m * nf, true, pos, k == 4 ? 1330 : 1340)) {
      return false;
    }
  }
  return true;
}

// Groups 47 to 56 of the open vessel V0, from the input file or (IN_FILE)
// from a transfer-function file, where group 47 goes on with group 48.
// Returns the status: 0, -10 for an array that cannot be defined or located,
// -1 (input file) or -2 (transfer-function file) for a failed group; LABEL
// is the label of the step reached.
int vessel_group(int group, bool IN_FILE, int V0, VesselState& state, std::span<std::int32_t> IWA,
                 int unit, int& label) {
  int IERR = 0;
  const auto locate = [&](int array, int lab, int& pos) {
    label = lab;
    return group_input::locate_array(IWA, array, pos, lab);
  };
  if (group == 47) {
    int p1 = 0;
    label = 1200;
    // A repeated group 47 reuses the array that already exists and overwrites its value instead of
    // defining it again.
    if (DMSINF(IWA, V0 + 1, 3) > 0) {
      p1 = DMSINF(IWA, V0 + 1, 3);
    } else if (!group_input::define_array(IWA, V0 + 1, 1, true, p1, 1200)) {
      return -10;
    }
    label = 1210;
    TRAD02(group_input::rword(IWA, p1, 1), state.status, unit, IERR);
    if (IERR != 0) return IN_FILE ? -2 : IERR;
    if (!IN_FILE) return 0;
    group = 48;  // the next group follows without its identifier being read
  }
  if (group == 48) {
    int p0 = 0;
    label = 1300;
    if (!group_input::define_array(IWA, V0, 2, false, p0, 1300)) return -10;
    TRAD03(state.ndir, group_input::iword(IWA, p0, 2), state.isym, state.iform, state.status, unit,
           IERR);
    // The status is kept aside so that the arrays are defined even after control data in error.
    // The groups that follow can then be located and checked instead of failing with -10.
    const int failed = IERR;
    label = 1310;
    if (!define_motion_arrays(IWA, V0, state.ndir, group_input::iword(IWA, p0, 2), state.isym)) {
      return -10;
    }
    label = 1300;
    return failed == 0 ? 0 : (IN_FILE ? -2 : failed);
  }
  int p0 = 0;
  int p2 = 0;
  if (!locate(V0, 100 * (group - 35), p0)) return -10;
  // Word 2 of array V0 holds the number of frequencies. Word 1 receives the total number of
  // directions after mirroring, while state.ndir keeps the number given, which is what the cards
  // of each motion group refer to.
  const int nfreq = group_input::iword(IWA, p0, 2);
  // After control data in error the arrays may be too short for the counts.
  const int ndir = state.ndir;
  // The defined length of the direction array, which includes the room for mirrored directions.
  const std::int64_t m = DMSINF(IWA, V0 + 2, 1);
  if (ndir < 1 || nfreq < 1 || m < ndir || DMSINF(IWA, V0 + 3, 1) < nfreq) {
    label = 100 * (group - 35);
    unit_write_empty(unit, 2);
    put(unit, Line().X(7).A("*** ERROR *** HFTRANSFER CONTROL DATA IN ERROR, DATA GROUP SKIPPED"));
    SKPCRD(0);
    return IN_FILE ? -2 : -1;
  }
  if (group == 49) {
    if (!locate(V0 + 2, 1400, p2)) return -10;
    TRAD04(reals_at(IWA, p2, ndir), ndir, state.status, unit, IERR);
    return IERR == 0 ? 0 : (IN_FILE ? -2 : IERR);
  }
  if (group == 50) {
    int p3 = 0;
    if (!locate(V0 + 3, 1500, p3)) return -10;
    TRAD05(reals_at(IWA, p3, nfreq), nfreq, state.status, unit, IERR);
    return IERR == 0 ? 0 : (IN_FILE ? -2 : IERR);
  }
  const int J = group - 50;
  int pt = 0;
  if (!locate(V0 + 3 + J, 1600, pt)) return -10;
  // Spans the full m directions rather than the ndir given, because SYMTRI appends its images in
  // the same array.
  const std::span<float> tf = reals_at(IWA, pt, 2 * m * nfreq);
  label = 1610;
  TRAD06(tf, ndir, nfreq, J, state.iform, state.status, unit, IERR);
  if (IERR != 0) return IN_FILE ? -2 : IERR;
  label = 1615;
  // Makes frequency run fastest, so that each direction becomes one contiguous block and SYMTRI
  // can append whole blocks at the end. Without this step the images would be built from mixed
  // directions.
  transpose_pairs(tf, ndir, nfreq);
  if (!locate(V0 + 2, 1620, p2)) return -10;
  const std::span<float> dirs = reals_at(IWA, p2, m);
  for (int d = 0; d < ndir; ++d) dirs[static_cast<std::size_t>(d)] *= kDegToRad;
  int ntot = 0;
  label = 1630;
  SYMTRI(J, state.isym, 2, ndir, dirs, tf, nfreq, ntot, unit, IERR);
  if (IERR != 0) {
    // The stored table is in degrees, so it must be converted back on failure too. Otherwise the
    // next motion group would convert it to radians a second time.
    for (int d = 0; d < ndir; ++d) dirs[static_cast<std::size_t>(d)] *= kRadToDeg;
    return IN_FILE ? -2 : IERR;
  }
  // Covers the appended directions as well. Each motion group rebuilds these from the first ndir
  // entries, which remain as given apart from rounding.
  for (int d = 0; d < ntot; ++d) dirs[static_cast<std::size_t>(d)] *= kRadToDeg;
  // The total is tested after mirroring. As mirroring can only add directions, four or more given
  // ones always pass.
  if (ntot == 2 || ntot == 3) {
    if (IN_FILE) return -2;
    label = 7200;
    IERR = -1;
    ERRRTN("TRADES", 7200, unit, IERR);
    unit_write_empty(unit, 3);
    put(unit, Line().X(7).A(" TOTAL NO DIRECTIONS OF TRANSFERFUNCTIONS ARE "));
    put(unit, Line().X(7).A(" COMPUTED TOO BE :").I(ntot, 3).A(" MUST BE > 3 OR = 1 "));
    unit_write(unit, "");
    put(unit, Line().X(7).A(" CHECK YOUR INPUT DIRECTIONS AND SYMMETRY CODES"));
    return IERR;
  }
  label = 1640;
  // Back to direction running fastest, now with ntot directions, so the spacing between
  // frequencies grows from ndir to ntot pairs.
  transpose_pairs(tf, nfreq, ntot);
  group_input::iword(IWA, p0, 1) = ntot;
  return 0;
}

// Group 45: the vessel's groups from a transfer-function file.
void TRAD00(std::string& IDENT, int V0, VesselState& state, std::span<std::int32_t> IWA, int unit,
            int& IERR) {
  IERR = 0;
  title(unit, "TRANSFER FUNCTION FILE", "----------------------");
  IDENT = std::string(6, ' ');
  NXTCRD();
  std::string name(80, ' ');
  FRDSPC("ALL", "OFF");
  DECT1(name, 80);
  FRDSPC("ALL", "ON");
  // The current input unit is remembered so that reading can return to it once the file is done.
  const int input = INSPAR(1);
  if (group_input::card_failed()) {
    IERR = -1;
    vessel_status(state.status, 46) = -1;
    ERRRTN("TRAD00", 1000, unit, IERR);
    NXTCRD();
    return;
  }
  const int aux = INSPAR(17);
  int ierr = 0;
  const std::string path = name.substr(0, name.find_last_not_of(' ') + 1);
  OPNFIL(path, aux, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0, 0, ierr);
  if (ierr != 0) {
    // The group fails; an I/O status must not read as a fatal one.
    IERR = -1;
    ERRRTN("TRAD00", 1000, unit, IERR);
    if (ierr == -901) {
      put(unit, Line().X(7).A("ILLEGAL FILE UNIT NO ").I(aux, 5));
    } else if (ierr == -902) {
      put(unit, Line().X(7).A("ILLEGAL RECORD LENGTH"));
    } else {
      put(unit, Line().X(7).A("ERROR: FAILED TO OPEN FILE ").A(path));
    }
    vessel_status(state.status, 46) = -1;
    NXTCRD();
    return;
  }
  // From here cards come from the auxiliary unit. The loop below is left only by break or by
  // running out, so control always reaches the code that closes the file and restores the input
  // unit.
  FRDSET(3, aux);
  put(unit, Line().X(7).A("FILE NAME . . . . . . .:").A(name));
  unit_write_empty(unit, 2);
  vessel_status(state.status, 46) = 1;
  NXTCRD();
  const auto table = DATA_GROUP_IDENTS();
  IdWords words;
  // Ten turns suffice for one vessel: groups 46, 47, 49, 50 and the six motions, with 48 read as
  // part of 47. A card that isn't recognised uses up a turn too.
  for (int n = 0; n < 10; ++n) {
    FRDRST();
    int group = 0;
    int status = 0;
    READID(table, words, kDataGroupCount, group, unit, status);
    if (status == -999) {
      IERR = -2;
      break;
    }
    if (status != 0) {
      SKPCRD(1);
      continue;
    }
    if (group == kEndGroup) break;
    int label = 0;
    if (group == 46) {
      TRAD01(IDENT, state.status, unit, ierr);
      if (ierr != 0) IERR = -2;
    } else if (group == 47 || (group >= 49 && group <= 56)) {
      IERR = vessel_group(group, true, V0, state, IWA, unit, label);
      if (IERR == -10) vessel_status(state.status, 46) = -1;
    } else {
      IERR = -3;
      ERRRTN("TRAD00", 6000, unit, IERR);
      put(unit, Line().X(7).A("TRANSFER FUNCTION FILE (").I(aux, 3).A(") READ IN ERROR"));
      std::string key = std::string(table[static_cast<std::size_t>(group - 1)]);
      key.resize(12, ' ');
      put(unit, Line()
                    .X(7)
                    .A("TRYING TO READ DATA GROUP NO ")
                    .I(group, 5)
                    .A(" : ")
                    .A(key.substr(0, 4) + " " + key.substr(4, 4) + " " + key.substr(8, 4) + " "));
      unit_write_empty(unit, 2);
      break;
    }
    if (IERR != 0) {
      // The group that failed counts as not given.
      if (group >= 46 && group <= 56 && vessel_status(state.status, group) == 0) {
        vessel_status(state.status, group) = -1;
      }
      break;
    }
  }
  CLSFIL(aux, 1, 0, 0, ierr);
  FRDSET(3, input);
  NXTCRD();
  // Status -3 has been reported where it arose and is not reported twice.
  if (IERR != 0 && IERR != -3) ERRRTN("TRAD00", 1000, unit, IERR);
}

}  // namespace

// Returns true when the vessel is incomplete, after printing an error, and false when all its
// groups are in order. The statuses are cleared either way, so a second call can't judge the same
// vessel again; the check must therefore come before the clearing.
bool close_vessel(bool AT_END, std::string_view IDENT, VesselState& state, int unit) {
  const int check = GRPCHK(state.status, 11);
  state.status.fill(0);
  if (check > 0) return false;
  const std::string plain = AT_END ? "*** ERROR ***" : "*** ERROR RETURN FROM TRADES ***";
  unit_write_empty(unit, 3);
  if (check < 0) {
    put(unit, Line().X(7).A(plain).I(-check, 5));
    put(unit, Line().A(" DATA GROUPS NOT COMPLETE OR NOT GIVEN "));
  } else {
    put(unit, Line().X(7).A(plain).A(" NO DATA GIVEN "));
  }
  put(unit, Line().X(7).A(" FOR SUPPORT VESSEL IDENTIFIER :").A(group_input::fixed(IDENT, 6)));
  return true;
}

// Element 5 of A601 counts the vessels opened so far. Groups 45 and 46 add one, while 47 to 56
// need one open and return -10 without it.
void TRADES(int group, std::span<const std::int32_t> IDIM, std::span<std::int32_t> A601,
            std::span<std::string> VESIDS, std::span<std::int32_t> A614,
            std::span<std::int32_t> A615, VesselState& state, int& NEXT,
            std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  const int n = A601[5];
  if (group == 45 || group == 46) {
    int extra = 0;
    // An incomplete previous vessel doesn't stop the new one from being read. Its failure is held
    // in extra and added at the end, so a new vessel that fails with -1 returns -2, and one that
    // reads well returns -1.
    if (n > 0 && close_vessel(false, VESIDS[static_cast<std::size_t>(n - 1)], state, unit)) {
      extra = -1;
    }
    state.status.fill(0);
    const int limit = IDIM[5];
    if (n + 1 > limit) {
      group_input::refuse_too_many("TRADES", " TOO MANY SUPPORRT VESSEL DESCRIPTION GIVEN", limit,
                                   2, unit, IERR);
      IERR += extra;
      return;
    }
    const int V0 = NEXT;
    // The ten numbers are V0 for control data, V0+1 for the reference position, V0+2 directions,
    // V0+3 frequencies and V0+4 to V0+9 the motions. With NEXT = 100 the vessel takes 100 to 109,
    // A614 gets 100, A615 gets 101, and the next vessel starts at 110.
    A614[static_cast<std::size_t>(n)] = V0;
    A615[static_cast<std::size_t>(n)] = V0 + 1;
    NEXT += 10;
    // Counted before anything is read, so a vessel whose first group fails still keeps its place
    // and receives the groups that follow.
    A601[5] = n + 1;
    state.ndir = 0;
    state.isym = 0;
    state.iform = 0;
    std::string& ident = VESIDS[static_cast<std::size_t>(n)];
    if (group == 45) {
      TRAD00(ident, V0, state, IWA, unit, IERR);
      // Returned as it is, without extra, so that the caller sees exactly -10.
      if (IERR == -10) {
        ERRRTN("TRADES", 7020, unit, IERR);
        return;
      }
    } else {
      TRAD01(ident, state.status, unit, IERR);
    }
    if (IERR != 0) ERRRTN("TRADES", group == 45 ? 1000 : 1100, unit, IERR);
    IERR += extra;
    return;
  }
  if (group > 56) return;  // numbers 57 to 60 bear no group
  int label = 0;
  if (n < 1) {
    // No vessel open: there is no array block.
    IERR = -10;
    ERRRTN("TRADES", 7020, unit, IERR);
    return;
  }
  IERR = vessel_group(group, false, A614[static_cast<std::size_t>(n - 1)], state, IWA, unit, label);
  if (IERR != 0) ERRRTN("TRADES", label, unit, IERR);
}

}  // namespace tendra
