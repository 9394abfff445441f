/*
 * Reads the five card groups of a parameter variation, echoes them on the output unit and appends
 * their values to the stores INTINP and REAINP. LOSGC1 works in steps that share one
 * ParameterVariationCall, whose references move the caller's positions ipint and iprea; the other
 * four readers do their work in one body. On entry the group's own identifier card is the current
 * one. In LOSGC1, LOSGC2 and LOSGC5 faults are counted downwards, so several can be marked in the
 * echo before the group is refused at label 7000; a store without room is reported at 7900.
 */
#include "static_module/parameter_variation_groups.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/angles.h"
#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "static_module/static_input_support.h"

namespace tendra {

namespace {

// Bounds of the counts read, checked before any loop or sum uses them.
constexpr int kMaxVariations = 1'000'000;
constexpr int kMaxVariationIterations = 1'000'000;

using static_input::put;

constexpr std::string_view kMarkError = "*** ERROR ***";
constexpr std::string_view kInputError = "** ERROR INPUT **";

// A good value gets a blank field of the same width, so the echo line keeps its layout whether or
// not it is marked.
std::string mark(bool ok, std::size_t w) {
  return fixed_width(ok ? "" : kMarkError, w);
}

// One limit serves both stores, that of the shorter one: with 5000 integers and 4000 reals it is
// 4000.
int limit_of(std::span<std::int32_t> a, std::span<float> b) {
  return static_cast<int>(std::min(a.size(), b.size()));
}

// IERR gets its status before ERRRTN is called, since ERRRTN is handed it. Moving on to the next
// card is left to the caller.
void refuse(std::string_view routine, int label, int status, int unit, int& IERR) {
  IERR = status;
  ERRRTN(routine, label, unit, IERR);
}

// The per-code text of a variation code, or the error marker.
std::string variation_text(int code, int& errors) {
  if (code == 0) return fixed_width("NO VARIATION", 35);
  if (code == 1) return fixed_width("VARIATION", 35);
  // The code is checked here, while its echo line is being built; dropping the print of a code
  // would drop its check as well.
  --errors;
  return fixed_width(kMarkError, 35);
}

}  // namespace

namespace {

// What the steps of the parameter variation group share: the input stores
// and their positions, the values read and the running error count.
struct ParameterVariationCall {
  std::span<std::int32_t> INTINP;
  std::span<float> REAINP;
  // References to the caller's positions: advancing them in LOSGC1 or in a step moves both at
  // once. They count from 1, hence the - 1 where they become indexes.
  int& ipint;
  int& iprea;
  const int unit;
  int& IERR;

  int nvar = 0, ioff = 0, icur = 0, ifor = 0, maxit = 10;
  float racu = 1.0E-5F;
  int fric = 0, spri = 0, memo = 0, nboun = 0;
  int fric_prev = 0, spri_prev = 0;  // load types of the previous group
  // Goes down by one for a fault found; a negative count refuses the group.
  int errors = 0;
  // Friction asked for by a card of this group: 1 for FRIC, 2 for FRIT, 0 for neither. It is kept
  // apart from fric until it has been weighed against the type of the group before.
  int new_fric = 0;
  int ioptio = 0;
};

// The refusal of the group, with the reader past its last card.
void refuse_variation_group(ParameterVariationCall& c, int label, int status) {
  refuse("LOSGC1", label, status, c.unit, c.IERR);
  NXTCRD();
}

// A continued run keeps the friction, spring and memory of the group
// before.
void take_previous_load_types(ParameterVariationCall& c, int run_type, int ip_previous) {
  // The last word of the old record is element ip_previous + 8. For a record at element 21 that is
  // 29, and friction, its sixth word, is element 26, at index 21 + 4 = 25.
  const bool previous =
      run_type == 2 && ip_previous > 0 && ip_previous + 8 <= static_cast<int>(c.INTINP.size());
  if (!previous) return;
  c.fric_prev = c.INTINP[static_cast<std::size_t>(ip_previous + 4)];
  c.spri_prev = c.INTINP[static_cast<std::size_t>(ip_previous + 5)];
  c.fric = c.fric_prev;
  c.spri = c.spri_prev;
  c.memo = c.INTINP[static_cast<std::size_t>(ip_previous + 6)];
}

void read_variation_controls(ParameterVariationCall& c) {
  NXTCRD();
  FRDIN5(c.nvar, c.ioff, c.icur, c.ifor, c.maxit);
  FRDRE1(c.racu);
  // This assigns the count instead of adding to it, so the step has to run before
  // read_variation_load_types, which counts on from here.
  c.errors = FRDSTA();
  put(c.unit, Line()
                  .X(3)
                  .A("Number of variations .............: ")
                  .I(c.nvar, 6)
                  .X(2)
                  .A(mark(c.nvar >= 1 && c.nvar <= kMaxVariations, 35)));
  if (c.nvar < 1 || c.nvar > kMaxVariations) --c.errors;
  put(c.unit, Line()
                  .X(3)
                  .A("Code for static offset variation..: ")
                  .I(c.ioff, 6)
                  .X(2)
                  .A(variation_text(c.ioff, c.errors)));
  put(c.unit, Line()
                  .X(3)
                  .A("Code for current variation........: ")
                  .I(c.icur, 6)
                  .X(2)
                  .A(variation_text(c.icur, c.errors)));
  put(c.unit, Line()
                  .X(3)
                  .A("Code for force variation..........: ")
                  .I(c.ifor, 6)
                  .X(2)
                  .A(variation_text(c.ifor, c.errors)));
  put(c.unit, Line()
                  .X(3)
                  .A("Maximum number of iterations .....: ")
                  .I(c.maxit, 6)
                  .X(2)
                  .A(mark(c.maxit >= 0 && c.maxit <= kMaxVariationIterations, 35)));
  if (c.maxit < 0 || c.maxit > kMaxVariationIterations) --c.errors;
  put(c.unit, Line()
                  .X(3)
                  .A("Required accuracy (Displ. norm) ..: ")
                  .E(c.racu, 12, 3)
                  .X(2)
                  .A(mark(c.racu >= 0.0F, 35)));
  if (c.racu < 0.0F) --c.errors;
}

// Up to four load-type cards: friction (with torsion), springs, memory and
// boundary changes, each once.
void read_variation_load_types(ParameterVariationCall& c) {
  bool fric_seen = false;
  bool spri_seen = false;
  bool memo_seen = false;
  bool boun_seen = false;
  // At most four cards are taken, and an unknown word uses up one of them. FRIC and FRIT share a
  // flag, so giving both counts as a repetition.
  for (int k = 0; k < 4 && CARDBL(); ++k) {
    std::string word(4, ' ');
    DECC1(word, 4);
    bool repeated = false;
    if (word == "FRIC" || word == "FRIT") {
      repeated = fric_seen;
      fric_seen = true;
      c.new_fric = word == "FRIC" ? 1 : 2;
    } else if (word == "SPRI") {
      repeated = spri_seen;
      spri_seen = true;
      c.spri = 1;
    } else if (word == "MEMO") {
      repeated = memo_seen;
      memo_seen = true;
      c.memo = 1;
    } else if (word == "BOUN") {
      repeated = boun_seen;
      boun_seen = true;
      c.nboun = 0;
      FRDIN1(c.nboun);
    } else {
      --c.errors;
      put(c.unit, Line().X(3).A("Application of <").A(word).A("> forces").X(2).A(mark(false, 35)));
      continue;
    }
    if (repeated) {
      --c.errors;
      put(c.unit,
          Line().X(3).A("Load type ").A(word).A(": Multiple specification  ").A(mark(false, 35)));
    }
  }
}

void print_variation_load_types(ParameterVariationCall& c) {
  // Friction is announced when this group brings it in; a type carried over from the group before
  // is not printed again.
  if (c.new_fric > 0 && c.fric_prev == 0) {
    if (c.new_fric == 1) {
      put(c.unit, Line().X(3).A("Application of bottom friction forces"));
    } else {
      put(c.unit,
          Line().X(3).A("Application of bottom friction forces incl. contribution to torsiomn"));
    }
  }
  // The earlier friction type wins: with 1 carried over and a FRIT card giving 2, fric stays 1.
  // Without an earlier type the new one is taken, if there is one.
  c.fric = c.fric_prev > 0 ? c.fric_prev : (c.new_fric > 0 ? c.new_fric : c.fric);
  if (c.spri == 1 && c.spri_prev == 0)
    put(c.unit, Line().X(3).A("Application of linear spring forces"));
  if (c.spri_prev == 1) c.spri = 1;
  if (c.memo == 1) put(c.unit, Line().X(3).A("Application of memory in material models"));
  put(c.unit, Line()
                  .X(3)
                  .A("Number of boundary specifications.: ")
                  .I(c.nboun, 6)
                  .X(2)
                  .A(mark(c.nboun >= 0, 35)));
}

// The group's record of nine integers and the accuracy; false when the
// stores have no room for it and its boundary changes.
bool store_variation_record(ParameterVariationCall& c) {
  const int limit = limit_of(c.INTINP, c.REAINP);
  // Room for the record and its boundary entries is tested here in one go, so read_boundary_change
  // writes without a test of its own. Three entries need 9 + 33 = 42 integers and 1 + 15 = 16
  // reals. The sums are 64-bit because 11 times a large nboun would overflow an int.
  if (!static_input::store_room(c.ipint, 9 + 11 * std::int64_t{c.nboun}, c.iprea,
                                1 + 5 * std::int64_t{c.nboun}, limit, c.unit)) {
    refuse_variation_group(c, 7900, -2);
    return false;
  }
  // The order is a fixed layout: take_previous_load_types picks words 6, 7 and 8 out of it on a
  // continued run.
  const std::int32_t rec[9] = {c.nvar, c.ioff, c.icur, c.ifor, c.maxit,
                               c.fric, c.spri, c.memo, c.nboun};
  std::copy(rec, rec + 9, c.INTINP.begin() + (c.ipint - 1));
  c.REAINP[static_cast<std::size_t>(c.iprea - 1)] = c.racu;
  c.ipint += 9;
  c.iprea += 1;
  return true;
}

// One boundary change: the node, then its conditions, its master node or
// its prescribed position, as IOPTIO says.
void read_boundary_change(ParameterVariationCall& pv) {
  // Words not read for this entry stay zero.
  std::fill_n(pv.INTINP.begin() + (pv.ipint - 1), 11, 0);
  std::fill_n(pv.REAINP.begin() + (pv.iprea - 1), 5, 0.0F);
  // Word k of the entry, counted from 1: with ipint 30, iw(1) is element 30 at index 29. Words 1
  // to 4 hold the node and IOPTIO, words 5 to 11 what IOPTIO calls for.
  const auto iw = [&](int k) -> std::int32_t& {
    return pv.INTINP[static_cast<std::size_t>(pv.ipint - 2 + k)];
  };
  NXTCRD();
  int line = 0;
  int seg = 0;
  int node = 0;
  FRDIN4(line, seg, node, pv.ioptio);
  const bool bad_node = line < 1 || seg < 1 || node < 1 || pv.ioptio < -1 || pv.ioptio > 1;
  put(pv.unit, Line().X(3).A("  Line  Segment   Node   IOPTIO ; Node no for boundary change"));
  put(pv.unit, Line()
                   .X(3)
                   .I(line, 6)
                   .I(seg, 9)
                   .I(node, 7)
                   .I(pv.ioptio, 9)
                   .X(2)
                   .A(bad_node ? kInputError : ""));
  // A marked entry is still stored and the entries after it are still read; the -2 stays for the
  // caller unless a reading failure replaces it.
  if (bad_node) pv.IERR = -2;
  iw(1) = line;
  iw(2) = seg;
  iw(3) = node;
  iw(4) = pv.ioptio;
  // IOPTIO decides how many cards follow the node card: one for 0 or -1, two for 1, none for a
  // value out of range. A change here must keep to that count, or the next entry starts on the
  // wrong card.
  if (pv.ioptio == 0 || pv.ioptio == 1) {
    NXTCRD();
    int c[7] = {0, 0, 0, 0, 0, 0, 0};
    FRDIN5(c[0], c[1], c[2], c[3], c[4]);
    FRDIN2(c[5], c[6]);
    // The first value may run from 0 to 10; the other six are switches of 0 or 1.
    bool bad = c[0] < 0 || c[0] > 10;
    for (int k = 1; k < 7; ++k) bad = bad || c[k] < 0 || c[k] > 1;
    put(pv.unit, Line().X(3).A("IPOS  IX  IY  IZ IRX IRY IRZ ; Boundary conditions"));
    Line l;
    l.X(3);
    for (const int v : c) l.I(v, 4);
    l.X(2).A(bad ? kInputError : "");
    put(pv.unit, l);
    if (bad) pv.IERR = -2;
    for (int k = 0; k < 7; ++k) iw(5 + k) = c[k];
  } else if (pv.ioptio == -1) {
    NXTCRD();
    int m[3] = {0, 0, 0};
    FRDIN3(m[0], m[1], m[2]);
    put(pv.unit, Line().X(3).A("  Line  Segment   Node          ; Master node "));
    put(pv.unit, Line()
                     .X(3)
                     .I(m[0], 6)
                     .A(m[0] < 1 ? " ** ERROR INPUT **" : "")
                     .I(m[1], 9)
                     .A(m[1] < 1 ? " **ERROR INPUT **" : "")
                     .I(m[2], 7)
                     .A(m[2] < 1 ? " **ERROR INPUT **" : ""));
    if (m[0] < 1 || m[1] < 1 || m[2] < 1) pv.IERR = -2;
    // A master node fills words 5 to 7; words 8 to 11 keep the zeros set at the start.
    for (int k = 0; k < 3; ++k) iw(5 + k) = m[k];
  }
  if (pv.ioptio == 1) {
    NXTCRD();
    float p[5] = {0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
    FRDRE5(p[0], p[1], p[2], p[3], p[4]);
    put(pv.unit,
        Line().X(3).A("   X-coord.   Y-coord.   Z-coord.    ROT     DIR ; Prescribed positon"));
    put(pv.unit,
        Line().X(3).F(p[0], 11, 3).F(p[1], 11, 3).F(p[2], 11, 3).F(p[3], 8, 2).F(p[4], 8, 2));
    float* r = pv.REAINP.data() + (pv.iprea - 1);
    r[0] = p[0];
    r[1] = p[1];
    r[2] = p[2];
    // The echo above shows the angles in degrees as read, while the store takes radians: 90
    // becomes about 1.571.
    r[3] = DTORAD(p[3]);
    r[4] = DTORAD(p[4]);
  }
}

}  // namespace

// The earlier load types go in first, so that the cards can add to them. Faults of the controls
// and the load types are judged together, and the positions do not move until
// store_variation_record has found room.
void LOSGC1(std::span<std::int32_t> INTINP, std::span<float> REAINP, int& ipint, int& iprea,
            int run_type, int ip_previous, int unit, int& IERR) {
  IERR = 0;
  static_input::heading(unit, "PARAMETER VARIATION DEFINITION", "DATA GROUP C1");
  ParameterVariationCall c{INTINP, REAINP, ipint, iprea, unit, IERR};
  take_previous_load_types(c, run_type, ip_previous);
  read_variation_controls(c);
  read_variation_load_types(c);
  // Cut off at 0 so that a positive reader status cannot cancel faults already counted: -1 plus 1
  // would pass as 0.
  c.errors += std::min(FRDSTA(), 0);
  if (c.errors < 0) return refuse_variation_group(c, 7000, -1);
  print_variation_load_types(c);
  // Tested after the print, so that the echo shows the marked count, and before the storing, where
  // -1 would ask for 9 - 11 = -2 integers.
  if (c.nboun < 0) return refuse_variation_group(c, 7000, -1);
  if (!store_variation_record(c)) return;
  for (int b = 1; b <= c.nboun; ++b) {
    read_boundary_change(c);
    // c refers to these same two positions, so this sets where the next entry starts. A reading
    // failure found just below returns with the positions already past the failed entry.
    ipint += 11;
    iprea += 5;
    if (FRDSTA() < 0) return refuse_variation_group(c, 7000, -1);
  }
  NXTCRD();
}

// Reads and echoes the whole card first, then stores all six values or none; in either case it
// moves on to the next card at the end.
void LOSGC2(std::span<std::int32_t> INTINP, std::span<float> REAINP, int& ipint, int& iprea,
            int unit, int& IERR) {
  IERR = 0;
  static_input::heading(unit, "STATIC OFFSET INCREMENTS", "DATA GROUP C2");
  NXTCRD();
  int ref = 0;
  float d[3] = {0.0F, 0.0F, 0.0F};
  int axis = 0;
  float rot = 0.0F;
  FRDIN1(ref);
  FRDRE3(d[0], d[1], d[2]);
  FRDIN1(axis);
  FRDRE1(rot);
  int errors = FRDSTA();
  Line l;
  l.X(3).A("REFERENCE TO MOVING POINT.........: ");
  // The sign tells the kind of reference: -3 is support vessel 3 and 12 is super node 12, while 0
  // and values below -10 are refused. The signed value is what gets stored.
  if (ref >= -10 && ref <= -1) {
    l.A("SUPPORT VESSEL").I(-ref, 4);
  } else if (ref > 0) {
    l.A("SUPER NODE NUMBER").I(ref, 6);
  } else {
    l.A(kMarkError);
    --errors;
  }
  put(unit, l);
  put(unit, Line().X(3).A("DISPLACEMENT INCREMENT,X-DIR.(L)..: ").G(d[0], 12, 5));
  put(unit, Line().X(3).A("DISPLACEMENT INCREMENT,Y-DIR.(L)..: ").G(d[1], 12, 5));
  put(unit, Line().X(3).A("DISPLACEMENT INCREMENT,Z-DIR.(L)..: ").G(d[2], 12, 5));
  const std::string_view axes[4] = {"NO ROTATION", "X-AXIS", "Y-AXIS", "Z-AXIS"};
  // Settled before the look-up below, because a bad axis would index outside the four texts.
  const bool axis_ok = axis >= 0 && axis <= 3;
  if (!axis_ok) --errors;
  put(unit,
      Line().X(3).A("AXIS DEFINING ROTATION INCREMENT..: ").A(axis_ok ? axes[axis] : kMarkError));
  put(unit, Line().X(3).A("ROTATION INCREMENT (DEG)..........: ").G(rot, 12, 5));
  if (errors < 0) {
    refuse("LOSGC2", 7000, -1, unit, IERR);
  } else if (!static_input::store_room(ipint, 2, iprea, 4, limit_of(INTINP, REAINP), unit)) {
    refuse("LOSGC2", 7900, -2, unit, IERR);
  } else {
    INTINP[static_cast<std::size_t>(ipint - 1)] = ref;
    INTINP[static_cast<std::size_t>(ipint)] = axis;
    float* r = REAINP.data() + (iprea - 1);
    r[0] = d[0];
    r[1] = d[1];
    r[2] = d[2];
    r[3] = DTORAD(rot);
    ipint += 2;
    iprea += 4;
  }
  NXTCRD();
}

void LOSGC3(std::span<float> REAINP, int& iprea, int unit, int& IERR) {
  IERR = 0;
  static_input::heading(unit, "CURRENT VARIATION INCREMENTS", "DATA GROUP C3");
  NXTCRD();
  float dv = 0.0F;
  float ddir = 0.0F;
  FRDRE2(dv, ddir);
  put(unit, Line().X(3).A("CURRENT VELOCITY  INCREMENT (L/T).: ").G(dv, 12, 5));
  put(unit, Line().X(3).A("CURRENT DIRECTION INCREMENT (DEG).: ").G(ddir, 12, 5));
  // This group has no integers, so the integer part of the test asks for 0 words from position 1.
  if (!static_input::store_room(1, 0, iprea, 2, static_cast<int>(REAINP.size()), unit)) {
    refuse("LOSGC3", 7900, -2, unit, IERR);
    NXTCRD();
    return;
  }
  REAINP[static_cast<std::size_t>(iprea - 1)] = dv;
  REAINP[static_cast<std::size_t>(iprea)] = DTORAD(ddir);
  iprea += 2;
  // The status is tested after the storing, so on a reading failure iprea has already moved on by
  // 2, unlike in LOSGC2.
  if (FRDSTA() < 0) refuse("LOSGC3", 7000, -1, unit, IERR);
  NXTCRD();
}

void LOSGC4(std::span<float> REAINP, int& iprea, int ncomp, int unit, int& IERR) {
  IERR = 0;
  static_input::heading(unit, "SPECIFIED FORCE INCREMENTS", "DATA GROUP C4");
  put(unit, Line().X(3).A("ADDITIONAL FORCE           FORCE INCREMENT "));
  put(unit, Line().X(3).A("COMPONENT NUMBER                           "));
  // Room for the whole group is tested before its first card is read. A negative ncomp counts as 0
  // here, and the loop below then does not run.
  if (!static_input::store_room(1, 0, iprea, std::max(ncomp, 0), static_cast<int>(REAINP.size()),
                                unit)) {
    refuse("LOSGC4", 7900, -2, unit, IERR);
    NXTCRD();
    return;
  }
  float inc = 0.0F;
  for (int k = 1; k <= ncomp; ++k) {
    NXTCRD();
    FRDRE1(inc);
    const bool ok = FRDSTA() >= 0;
    put(unit, Line().X(3).I(k, 10).X(17).G(inc, 12, 5).X(2).A(mark(ok, 15)));
    if (!ok) {
      refuse("LOSGC4", 7000, -1, unit, IERR);
      NXTCRD();
      return;
    }
    REAINP[static_cast<std::size_t>(iprea - 2 + k)] = inc;
  }
  // Moves once, after the last card: a failed card returns with iprea where it was, although the
  // values before it have been written.
  iprea += std::max(ncomp, 0);
  NXTCRD();
}

void LOSGC5(std::span<std::int32_t> INTINP, int& ipint, int unit, int& IERR) {
  IERR = 0;
  static_input::heading(unit, "LOSTEG PRINT CONTROL", "DATA GROUP C5");
  NXTCRD();
  int step = 1;
  int force = 1;
  int pos = 1;
  FRDIN3(step, force, pos);
  int errors = FRDSTA();
  put(unit,
      Line().X(3).A("STEP INTERVAL FOR PRINT ..........: ").I(step, 6).X(2).A(mark(step >= 0, 15)));
  if (step < 0) --errors;
  const std::string_view force_texts[3] = {" NO PRINT ", " FORCE COMPONENTS",
                                           " FORCE COMPONENTS AND MOMENTS      "};
  const bool force_ok = force >= 0 && force <= 2;
  if (!force_ok) --errors;
  put(unit, Line()
                .X(3)
                .A("CODE FOR PRINT OF EXTERNAL FORCES.: ")
                .I(force, 6)
                .X(2)
                .A(force_ok ? force_texts[force] : kMarkError));
  const bool pos_ok = pos == 0 || pos == 1;
  if (!pos_ok) --errors;
  put(unit, Line()
                .X(3)
                .A("CODE FOR PRINT OF POSITIONS.......: ")
                .I(pos, 6)
                .X(2)
                .A(pos_ok ? (pos == 0 ? " NO PRINT " : " X,Y,Z POSITIONS ") : kMarkError));
  // Lack of room returns at once. Faults in the three codes do not stop the storing; they are
  // reported at the end, with ipint already 3 further on.
  if (!static_input::store_room(ipint, 3, 1, 0, static_cast<int>(INTINP.size()), unit)) {
    refuse("LOSGC5", 7900, -2, unit, IERR);
    NXTCRD();
    return;
  }
  INTINP[static_cast<std::size_t>(ipint - 1)] = step;
  INTINP[static_cast<std::size_t>(ipint)] = force;
  INTINP[static_cast<std::size_t>(ipint + 1)] = pos;
  ipint += 3;
  if (errors < 0) refuse("LOSGC5", 7000, -1, unit, IERR);
  NXTCRD();
}

}  // namespace tendra
