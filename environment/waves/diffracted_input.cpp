/*
 * Reads first-order diffracted wave transfer functions from card input in two passes over the same
 * cards. In mode 1 RDDIFT only counts the functions and the storage they need; in mode 2 it fills
 * an integer record of 12 entries per function and one shared float array. READWK handles one
 * block, collecting header, axes and transfer tables in a Block, and RDDIFT then turns its
 * block-relative positions into positions in the whole array and lets DIFACC derive the
 * accelerations. Both rely on the card reader's current card, so the order of card advances
 * matters.
 */
#include "environment/waves/diffracted_input.h"

#include <array>
#include <cmath>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// READID returns the one-based place of an identifier in its table, and the numbers compared in
// the code below depend on this order.
constexpr std::string_view kBlockIds[2] = {"FIRSORDEDIFF", "END"};
// The groups of a block, then the identifiers that end it.
constexpr std::string_view kGroupIds[8] = {"WAVEDIREDIFF", "WAVEFREQDIFF", "XVELDIFFWAVE",
                                           "YVELDIFFWAVE", "ZVELDIFFWAVE", "WAVEELEVDIFF",
                                           "FIRSORDEDIFF", "END"};
constexpr const char* kTitles[4] = {"X-VELOCITY TRANSFER FUNCTION:", "Y-VELOCITY TRANSFER FUNCTION:",
                                    "Z-VELOCITY TRANSFER FUNCTION:",
                                    "WAVE ELEVATION TRANSFER FUNCTION:"};
constexpr float kDegToRad = 0.017453292f;

std::string card_text(int n) {
  std::string s(sz(n), ' ');
  for (int c = 1; c <= n; ++c) s[sz(c - 1)] = card_char(c);
  return s;
}

void write3(int unit, std::string_view s) { unit_write(unit, Line().X(3).A(s).str()); }

// Prints the 12-character identifier in groups of four, for example WAVE DIRE DIFF for group 1.
void summary(int unit, int group, std::string_view text) {
  const std::string_view id = kGroupIds[group - 1];
  unit_write(unit, Line()
                       .X(7)
                       .A("DATA GROUP")
                       .I(group, 4)
                       .A(" (")
                       .A(id.substr(0, 4))
                       .A(" ")
                       .A(id.substr(4, 4))
                       .A(" ")
                       .A(id.substr(8, 4))
                       .A(") ")
                       .A(text)
                       .str());
}

// The state of one block while it is read.
struct Block {
  // Mode 1 only counts and mode 2 stores. In mode 1 data is a one-element scratch span, so the
  // functions below must not write to it in that mode.
  int mode;
  std::span<std::int32_t> rec;
  std::span<float> data;
  int nd = 0, nf = 0, code = 0;
  // Number of floats the block needs in the data array, grown step by step in both modes.
  int count = 0;
  int status = 0;
  std::array<int, 6> state{};  // 0 not given, 1 clean, -n n errors
  int lunit = 0;
};

// Reads the header lines; false when the block cannot go on.
bool read_header(Block& b, int NVES) {
  const int u = b.lunit;
  auto failed = [&](int label) {
    b.status = -1;
    ERRRTN("READWK", label, u, b.status);
    return false;
  };
  if (b.mode == 1) {
    // These four cards are the two text lines, the point and vessel numbers and the coordinates
    // read in the other branch. Both modes must consume the same number of cards or the passes
    // drift apart.
    for (int k = 0; k < 4; ++k) {
      NXTCRD();
      if (FRDEOF()) return failed(1000);
    }
  } else {
    for (int k = 0; k < 2; ++k) {
      NXTCRD();
      if (FRDEOF()) return failed(2000);
      write3(u, card_text(73));
    }
    int ipt = 0, ives = 0;
    float xyz[3] = {0, 0, 0};
    // Faults are only counted here, so that the values are still echoed to the unit before the
    // block is given up.
    int st = 0;
    NXTCRD();
    FRDIN2(ipt, ives);
    if (FRDSTA() != 0 || FRDEOF()) --st;
    NXTCRD();
    FRDRE3(xyz[0], xyz[1], xyz[2]);
    if (FRDSTA() != 0 || FRDEOF()) --st;
    const bool bad_vessel = ives < 1 || ives > NVES;
    if (bad_vessel) --st;
    write3(u, "WKTRANSFER REFERENCE POSITION");
    write3(u, std::string(29, '-'));
    write3(u, Line().A("POINT NUMBER  . . . . . . . . . . . . . . . . . :").I(ipt, 6).str());
    write3(u, Line()
                  .A("VESSEL NUMBER . . . . . . . . . . . . . . . . . :")
                  .I(ives, 6)
                  .A(bad_vessel ? "  *** ERROR INPUT ***" : "")
                  .str());
    write3(u, Line().A("LOCAL X-COORD. OF WAVE KIN. REFERENCE POINT (L) :").G(xyz[0], 10, 4).str());
    write3(u, Line().A("LOCAL Y-COORD. OF WAVE KIN. REFERENCE POINT (L) :").G(xyz[1], 10, 4).str());
    write3(u, Line().A("LOCAL Z-COORD. OF WAVE KIN. REFERENCE POINT (L) :").G(xyz[2], 10, 4).str());
    if (st < 0) return failed(2000);
    // Point and vessel number close the record, and RDDIFT later uses the pair to find duplicates.
    // The coordinates take the first three floats of the block, ahead of the frequencies.
    b.rec[10] = ipt;
    b.rec[11] = ives;
    for (int k = 0; k < 3; ++k) b.data[sz(k)] = xyz[k];
  }
  NXTCRD();
  FRDIN3(b.nd, b.nf, b.code);
  bool bad = FRDSTA() != 0 || FRDEOF();
  // A single direction is accepted and serves all headings, but at least two frequencies are
  // required.
  const char* nd_msg = b.nd < 1 ? "  *** ERROR INPUT ***" : (b.nd == 1 ? "  VALUES USED FOR ALL DIRECTIONS" : "");
  const char* nf_msg = b.nf < 2 ? "  *** ERROR - TOO FEW FREQ." : "";
  const char* code_msg = b.code == 1   ? "  NON-DIMENSIONAL COMPLEX FORM"
                         : b.code == 2 ? "  AMP. RATIO AND PHASE (DEG)"
                         : b.code == 3 ? "  AMP. RATIO AND PHASE (RAD)"
                                       : "  *** ERROR INPUT ***";
  if (b.mode == 2) {
    write3(u, Line().A("NO OF DIRECTIONS  . . . . . . . . . . . . . . . :").I(b.nd, 6).A(nd_msg).str());
    write3(u, Line().A("NO OF FREQUENCIES . . . . . . . . . . . . . . .:").I(b.nf, 6).A(nf_msg).str());
    write3(u, Line().A("FORMAT CODE . . . . . . . . . . . . . . . . . .:").I(b.code, 6).A(code_msg).str());
    // The format code is judged only in this mode; counting does not depend on it.
    bad = bad || b.nd < 1 || b.nf < 2 || b.code < 1 || b.code > 3;
  } else {
    if (b.nd < 1)
      write3(u, Line().A("NO OF DIRECTIONS  . . . . . . . . . . . . . . . :").I(b.nd, 6).A(nd_msg).str());
    if (b.nf < 2)
      write3(u, Line().A("NO OF FREQUENCIES . . . . . . . . . . . . . . .:").I(b.nf, 6).A(nf_msg).str());
    bad = bad || b.nd < 1 || b.nf < 2;
  }
  if (bad) return failed(b.mode == 1 ? 1000 : 2000);
  b.rec[1] = b.nf;
  b.rec[2] = b.nd;
  // Three coordinates plus both axes: 4 directions and 54 frequencies give 61 floats.
  b.count = b.nd + b.nf + 3;
  return true;
}

// Directions (group 1) or frequencies (group 2); false ends the block.
bool read_axis(Block& b, int group) {
  const int u = b.lunit;
  const int n = group == 1 ? b.nd : b.nf;
  if (b.mode == 1) {
    // One card per value, as in the reading loop below. The last card of the group stays current,
    // and READWK advances past it.
    for (int j = 0; j < n; ++j) NXTCRD();
    b.state[sz(group - 1)] = 1;
    return true;
  }
  if (group == 1) {
    write3(u, "WKTR DIRECTIONS");
    write3(u, std::string(15, '-'));
    write3(u, "WAVE DIRECTIONS RELATIVE TO VESSEL FOR WHICH ");
    write3(u, "WAVE KINEMATIC TRANSFER FUNCTIONS ARE GIVEN");
    write3(u, "DIRECTION NO.      DIRECTION (DEG)");
  } else {
    write3(u, "WKTR FREQUENCIES");
    write3(u, std::string(16, '-'));
    write3(u, "FREQUENCY NO.      FREQUENCY (RAD/T)");
  }
  std::vector<float> v(sz(n));
  for (int j = 1; j <= n; ++j) {
    int k = 0;
    float x = 0.0f;
    NXTCRD();
    FRDIN1(k);
    FRDRE1(x);
    const bool unreadable = FRDSTA() != 0 || FRDEOF();
    // Values must be numbered 1 to n without gaps; the first that is not ends the block.
    const bool order = !unreadable && k != j;
    write3(u, Line().I(k, 4).F(x, 20, 3).A(order ? "  *** ERROR - WRONG ORDER" : "").str());
    if (unreadable || order) {
      b.status = -1;
      ERRRTN("READWK", 2000, u, b.status);
      return false;
    }
    v[sz(j - 1)] = x;
  }
  int errors = 0;
  if (group == 1) {
    // Directions are stored in radians behind the frequencies, while v keeps the degrees for the
    // order check.
    for (int j = 0; j < n; ++j) b.data[sz(3 + b.nf + j)] = v[sz(j)] * kDegToRad;
    if (n > 2) {
      // The first step sets whether the directions should rise or fall, and later steps are held
      // to that sign. For 0, 90, 45 the sign is +1 and 45 - 90 is negative, so the last step is an
      // error.
      const float s = v[1] >= v[0] ? 1.0f : -1.0f;
      for (int j = 1; j + 1 < n; ++j) {
        if (s * (v[sz(j + 1)] - v[sz(j)]) <= 0.0f) {
          write3(u, "*** ERROR IN READWK ***");
          write3(u, "DIRECTIONS MUST BE GIVEN IN MONOTONIC ORDER");
          ++errors;
        }
      }
    }
  } else {
    for (int j = 0; j < n; ++j) b.data[sz(3 + j)] = v[sz(j)];
    if (n > 2) {
      for (int j = 0; j + 1 < n; ++j) {
        if (v[sz(j)] >= v[sz(j + 1)]) {
          write3(u, Line()
                        .A("*** ERROR, FREQUENCY NO. ")
                        .I(j + 1, 2)
                        .A(" IS GREATER THAN ")
                        .A("OR EQUAL TO NEXT FREQUENCY")
                        .str());
          ++errors;
        }
      }
    }
  }
  // Order errors do not stop the reading. They are kept as a negative count, so that the remaining
  // groups are still checked before READWK reports the block.
  b.state[sz(group - 1)] = errors == 0 ? 1 : -errors;
  return true;
}

// A velocity or elevation group (3..6); false ends the block.
bool read_transfer(Block& b, int group) {
  const int u = b.lunit;
  const int g = group - 3;
  const int n = b.nd * b.nf;
  b.count += 2 * n;
  if (b.mode == 1) {
    for (int j = 0; j < n; ++j) NXTCRD();
    b.state[sz(group - 1)] = 1;
    return true;
  }
  // One mark per direction and frequency pair. The loop reads exactly n cards and refuses repeats,
  // so a group without errors has filled each pair once.
  std::vector<char> seen;
  try {
    seen.assign(sz(n), 0);
  } catch (const std::bad_alloc&) {
    b.status = -3;
    ERRRTN("READWK", 7100, u, b.status);
    write3(u, Line().A("ARRAY ALLOCATION ERROR, STAT =").I(1, 8).str());
    return false;
  }
  write3(u, kTitles[g]);
  write3(u, "DIRECTION   FREQUENCY");
  write3(u, "   NO.          NO.   ");
  // The place depends on the group and not on the order of the cards, so the groups may come in
  // any order. With 4 directions and 54 frequencies each table takes 432 floats: x-velocity starts
  // at 62, y-velocity at 494.
  const int start = b.nd + b.nf + 4 + 2 * g * n;  // block-relative, 1-based
  b.rec[sz(3 + g)] = start;
  int errors = 0;
  for (int j = 0; j < n; ++j) {
    int d = 0, f = 0;
    float v1 = 0.0f, v2 = 0.0f;
    NXTCRD();
    FRDIN2(d, f);
    FRDRE2(v1, v2);
    if (FRDSTA() != 0 || FRDEOF()) {
      b.status = -1;
      ERRRTN("READWK", 2000, u, b.status);
      return false;
    }
    std::string msg;
    if (d < 1 || d > b.nd) msg += "  *** ERROR - IDIR ILLEGAL ";
    if (f < 1 || f > b.nf) msg += "  *** ERROR - IFREQ ILLEGAL";
    if (msg.empty()) {
      // Direction runs fastest within a frequency, the same order as in the data array.
      const int k = (f - 1) * b.nd + d - 1;
      if (seen[sz(k)] != 0) {
        b.status = -4;
        ERRRTN("READWK", 7101, u, b.status);
        write3(u, Line().A("*** ERROR, DIRECTION NO. ").I(d, 6).str());
        write3(u, Line().A("           FREQUENCY NO. ").I(f, 6).str());
        write3(u, "    HAS BEEN READ BEFORE");
        return false;
      }
      seen[sz(k)] = 1;
    }
    write3(u, Line().I(d, 5).I(f, 5).G(v1, 12, 4).G(v2, 12, 4).A(msg).str());
    // An illegal number is counted and its values dropped, since they would address a place
    // outside the table; the next card is still read.
    if (!msg.empty()) {
      ++errors;
      continue;
    }
    float re = v1, im = v2;
    // Amplitude and phase become real and imaginary parts: 2 at 90 degrees is stored as (0, 2).
    if (b.code != 1) {
      const float ph = b.code == 2 ? v2 * kDegToRad : v2;
      re = v1 * std::cos(ph);
      im = v1 * std::sin(ph);
    }
    // start is one-based and each pair takes two floats. With start 62, 4 directions, direction 3
    // and frequency 2, the index is 61 + 2 * (4 + 2) = 73.
    const std::size_t at = sz(start - 1 + 2 * ((f - 1) * b.nd + d - 1));
    b.data[at] = re;
    b.data[at + 1] = im;
  }
  b.state[sz(group - 1)] = errors == 0 ? 1 : -errors;
  return true;
}

}  // namespace

// Reads one block whose identifier card is already current. On success the card that ended the
// block is left current for RDDIFT to identify. Errors leave early with a negative ISTAT, and ND,
// NF and NCOUNT then hold what was read so far.
void READWK(int MODE, std::span<std::int32_t> IREC, std::span<float> DATA, int& ND, int& NF,
            int& NCOUNT, int NVES, int LUNIT, int& ISTAT) {
  Block b{MODE, IREC, DATA};
  b.lunit = LUNIT;
  ISTAT = 0;
  NCOUNT = 0;
  const bool ok = read_header(b, NVES);
  ND = b.nd;
  NF = b.nf;
  if (!ok) {
    ISTAT = b.status;
    return;
  }
  // Zero marks the elevation table as not given; read_transfer replaces it in mode 2 when that
  // group appears.
  IREC[6] = 0;
  int errors = 0;
  bool at_end = false;
  NXTCRD();
  for (;;) {
    FRDRST();
    IdWords words;
    int number = 0, st = 0;
    READID(kGroupIds, words, 8, number, 0, st);
    if (st == -999) {
      at_end = true;
      break;
    }
    // An unknown identifier is counted as an error and skipped, so later groups are still read and
    // reported.
    if (st != 0) {
      --errors;
      SKPCRD(0);
      continue;
    }
    // The start of another block or END finishes this one. No card is advanced here, because
    // RDDIFT has to read the same identifier again.
    if (number >= 7) break;
    // A group that is already present, even one with errors, may not be given twice.
    if (b.state[sz(number - 1)] != 0) {
      b.status = -2;
      ERRRTN("READWK", 7020, LUNIT, b.status);
      write3(LUNIT, "*** ERROR IN READWK ***");
      write3(LUNIT, Line()
                        .A("    DATA GROUP ")
                        .A(kGroupIds[number - 1].substr(0, 4))
                        .A(" ")
                        .A(kGroupIds[number - 1].substr(4, 4))
                        .A(" ")
                        .A(kGroupIds[number - 1].substr(8, 4))
                        .str());
      write3(LUNIT, "    HAS ALREADY BEEN GIVEN");
      ISTAT = b.status;
      NCOUNT = b.count;
      return;
    }
    const bool go_on = number <= 2 ? read_axis(b, number) : read_transfer(b, number);
    if (!go_on) {
      ISTAT = b.status;
      NCOUNT = b.count;
      return;
    }
    NXTCRD();
  }
  if (MODE == 1) {
    // The axes and the three velocities are required; the elevation, group 6, is optional. Only
    // mode 1 makes this check, so mode 2 counts on a successful first pass over the same cards.
    for (int g = 1; g <= 5; ++g) {
      if (b.state[sz(g - 1)] == 0) {
        --errors;
        summary(LUNIT, g, "NOT GIVEN");
      }
    }
    if (errors == 0)
      for (int g = 1; g <= 6; ++g)
        if (b.state[sz(g - 1)] != 0) summary(LUNIT, g, "SUCCESSFULLY GIVEN");
  } else {
    for (int g = 1; g <= 6; ++g) {
      if (b.state[sz(g - 1)] < 0) {
        --errors;
        summary(LUNIT, g, "IN ERROR");
      }
    }
  }
  // Room for three acceleration tables, which are computed and not read. For 4 by 54 the total is
  // 2653 floats, or 3085 with the elevation.
  b.count += 6 * b.nd * b.nf;
  NCOUNT = b.count;
  if (errors < 0) {
    ISTAT = -2;
    ERRRTN("READWK", 7010, LUNIT, ISTAT);
    return;
  }
  // End of file in place of END is passed on as a status that RDDIFT accepts as the end of the
  // last block.
  ISTAT = at_end ? kFreadEndOfFile : 0;
}

// Differentiates in time by multiplying each value with i w, which gives (-w im, w re). With w =
// 0.5, the velocity (2, 4) becomes (-2, 1).
void DIFACC(int ND, int NF, std::span<const float> FREQ, std::span<const float> VEL,
            std::span<float> ACC) {
  for (int f = 0; f < NF; ++f) {
    const float w = FREQ[sz(f)];
    for (int d = 0; d < ND; ++d) {
      const std::size_t k = 2 * (sz(f) * sz(ND) + sz(d));
      const float re = VEL[k], im = VEL[k + 1];
      ACC[k] = -w * im;
      ACC[k + 1] = w * re;
    }
  }
}

// In mode 1 NTF, NDIRSZ and NDATSZ are outputs that start from zero. In mode 2 NTF is an input,
// and IDIR and DATA must have the counted sizes. The cards must be back at the same starting place
// before the second call.
void RDDIFT(int MODE, int NVES, int& NTF, int& NDIRSZ, int& NDATSZ, std::span<std::int32_t> IDIR,
            std::span<float> DATA, int LUNIT, int& IERR) {
  IERR = 0;
  if (MODE == 1) {
    unit_write_empty(LUNIT, 3);
    write3(LUNIT, "FIRST ORDER DIFFRACTED WAVE TRANSFER FUNCTION");
    NTF = 0;
    NDIRSZ = 0;
    NDATSZ = 0;
  }
  std::array<std::int32_t, 12> scratch{};
  std::array<float, 1> scratch_data{};
  NXTCRD();
  // Positions are one-based, so the first block starts at 1; each later start is set when the
  // block before it is done.
  if (MODE == 2 && !IDIR.empty()) IDIR[0] = 1;
  int i = 0;
  for (;;) {
    FRDRST();
    IdWords words;
    int number = 0, st = 0;
    READID(kBlockIds, words, 2, number, LUNIT, st);
    if (st == -999) {
      IERR = -1;
      ERRRTN("READWK", 7010, LUNIT, IERR);
      return;
    }
    if (st != 0) {
      --IERR;
      SKPCRD(1);
      continue;
    }
    if (number == 2) break;
    ++i;
    int nd = 0, nf = 0, count = 0, status = 0;
    std::span<std::int32_t> rec = scratch;
    std::span<float> data = scratch_data;
    if (MODE == 2) {
      // A block beyond the number counted in mode 1 has no record, so it must be refused before
      // the subspan below.
      if (i > NTF) {
        IERR = -1;
        ERRRTN("READWK", 7000, LUNIT, IERR);
        return;
      }
      unit_write(LUNIT, Line().X(3).A("FIRST ORDER DIFFRACTED WAVE TRANSFER FUNCTION").A(", Number: ").I(i, 6).str());
      write3(LUNIT, std::string(61, '-'));
      rec = IDIR.subspan(sz(12 * (i - 1)), 12);
      // READWK sees the data from the start of its own block, which is why the positions it stores
      // are block-relative.
      data = DATA.subspan(sz(rec[0] - 1));
    }
    READWK(MODE, rec, data, nd, nf, count, NVES, LUNIT, status);
    if (status < 0 && status != kFreadEndOfFile) {
      if (MODE == 1) {
        write3(LUNIT, "Reading firsts order diffracted wave transfer");
        write3(LUNIT, Line().A(" function number: ").I(i, 6).str());
      }
      IERR = status;
      ERRRTN("READWK", 7005, LUNIT, IERR);
      return;
    }
    if (MODE == 1) {
      NTF += 1;
      NDIRSZ += 12;
      NDATSZ += count;
    } else {
      // Adding base makes the positions absolute. If the first block took 3085 floats, the second
      // starts at 3086 and its x-velocity table moves from 62 to 3147.
      const int base = rec[0] - 1;
      const int n2 = 2 * nd * nf;
      for (int f = 3; f <= 5; ++f) rec[sz(f)] += base;
      // A zero must stay zero, or a missing elevation would look like a table position.
      if (rec[6] != 0) rec[6] += base;
      // The accelerations follow the last table present, the elevation or else the z-velocity, so
      // no gap is left when the elevation is missing.
      const int t = (rec[6] != 0 ? rec[6] : rec[5]) + n2;
      const std::span<const float> freq = DATA.subspan(sz(rec[0] + 3 - 1), sz(nf));
      for (int c = 0; c < 3; ++c) {
        rec[sz(7 + c)] = t + c * n2;
        // The velocity position must already be absolute here, since the subspans are taken from
        // the whole of DATA.
        DIFACC(nd, nf, freq, DATA.subspan(sz(rec[sz(3 + c)] - 1), sz(n2)),
               DATA.subspan(sz(rec[sz(7 + c)] - 1), sz(n2)));
      }
      // The next pass of the loop reads its start from this entry. The last record has no
      // successor to write to.
      if (i < NTF) IDIR[sz(12 * i)] = rec[0] + count;
    }
    if (status == kFreadEndOfFile || FRDEOF()) break;
  }
  const int ntf = MODE == 1 ? NTF : i;
  if (ntf == 0) {
    write3(LUNIT, "NO FIRST ORDER DIFFRACTED WAVE TRANSFER FUNCTION");
    write3(LUNIT, "DETECTED ON FILE");
    IERR = -1;
  }
  // A point and vessel pair may own only one transfer function. The first repeat is reported and
  // ends both loops, the outer one through IERR.
  if (MODE == 2 && IERR == 0) {
    for (int a = 0; a < ntf && IERR == 0; ++a) {
      for (int c = a + 1; c < ntf; ++c) {
        if (IDIR[sz(12 * a + 10)] == IDIR[sz(12 * c + 10)] &&
            IDIR[sz(12 * a + 11)] == IDIR[sz(12 * c + 11)]) {
          write3(LUNIT, "POINTS FOR DIFFRACTED WAVE NOT UNIQUELY DEFINED");
          write3(LUNIT, Line().A("PTNOUS = ").I(IDIR[sz(12 * a + 10)], 6).str());
          write3(LUNIT, Line().A("IVES   = ").I(IDIR[sz(12 * a + 11)], 6).str());
          IERR = -1;
          break;
        }
      }
    }
  }
  if (IERR < 0) ERRRTN("READWK", 7000, LUNIT, IERR);
}

}  // namespace tendra
