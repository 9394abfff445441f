/*
 * Reads three data groups: main riser lines into fixed-size records, pipe-in-pipe pairs into three
 * new arrays each, and winches into two arrays with one record per winch. Each reader takes a
 * card's items, stops if the card could not be decoded, prints the values with remarks, and stores
 * data only after the checks on it have passed. The readers share a file-level record of items
 * without defaults, which outlasts the calls until main_line_groups_reset. On success each reader
 * leaves the card after its group current for the next one.
 */
#include "input_module/main_line_groups.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "input_module/cross_checks.h"
#include "input_module/group_reader_support.h"

namespace tendra {

using namespace group_input;

namespace {

// Radians per degree. RISD14 prints its two angles in degrees as read and converts them only when
// storing.
constexpr float kDegree = 3.1415927F / 180.0F;
// Words per record in S20: the main riser line number, the pressure end, then the line numbers.
// That leaves 200 words for lines, so MAXLIN must not be larger or a record would run into the
// next one.
constexpr int kMrlRecord = 202;
constexpr std::string_view kInputError = "** ERROR INPUT **";

// Items without defaults keep their values from group to group in the run.
struct MainLineMemory {
  float density = 0.0F;
  std::array<int, 4> master{};  // kind, number, first and last segment
  std::array<int, 4> slave{};
  // Number of stiffness points of the last pair; 1 means a constant stiffness.
  int npoints = 0;
  // Relative damping, damping coefficient, frictional stiffness, static friction, sliding
  // friction, in card order.
  std::array<float, 5> friction{};
  // Line number, then local segment number.
  std::array<int, 2> winch_line{};
  float rel_length = 0.0F;
  int line_end = 0;
  // X, Y, Z, rotation and axis direction, with both angles still in degrees.
  std::array<float, 5> winch_final{};
  std::array<float, 2> winch_speed{};
  float winch_radius = 0.0F;
  // Kept as read; the reduction to -1, 0 or 1 is made on a local copy.
  int winch_side = 0;
};
// Values are written here as they are decoded, before they are checked, so even a rejected group
// can supply the defaults of the next one.
MainLineMemory memory;

}  // namespace

void main_line_groups_reset() {
  memory = MainLineMemory{};
}

// Looks for a free record first and gives up with -2 if there is none. It then reads two cards,
// prints them with their errors, and writes to S20, S30 and NMRL only when everything has passed.
// A line given twice ends the group at once with -3, before the values are printed.
void RISD12(std::span<std::int32_t> S20, std::span<float> S30, int MAXMRL, int MAXLIN,
            std::int32_t& NMRL, int unit, int& IERR) {
  IERR = 0;
  constexpr int w = 30;
  int k = 0;
  // A record is free when its first word is 0. Filed numbers are at least 1, so a used record
  // cannot look free. The k == 0 test stops the search at the first free one.
  for (int r = 1; r <= MAXMRL && k == 0; ++r) {
    if (S20[static_cast<std::size_t>(kMrlRecord * (r - 1))] == 0) k = r;
  }
  if (k == 0) {
    report("RISD12", 100, unit, IERR, -2);
    put(unit, Line().A("*** ERROR IN ").A("RISD12").A(" ***"));
    put(unit, Line().A("    Too many Main Riser Lines defined for this riser"));
    put(unit, Line().A("    Maximaum is:").I(MAXMRL, 5));
    NXTCRD();
    return;
  }
  heading(unit, "Main riser line");
  NXTCRD();
  int number = 0;
  FRDIN1(number);
  std::vector<int> lines;
  int given = 0;
  while (!card_failed() && CARDBL()) {
    int line = 0;
    FRDIN1(line);
    if (card_failed()) break;
    ++given;
    // Surplus lines are still read and counted, so that the total can be reported, but they are
    // neither kept nor compared for repeats. With MAXLIN 3 and five lines given, three are kept
    // and the printout says 4 to 5 were skipped.
    if (given > MAXLIN) continue;
    for (const int earlier : lines) {
      if (earlier != line) continue;
      report("RISD12", 200, unit, IERR, -3);
      put(unit, Line().A("*** ERROR IN ").A("RISD12").A(" ***"));
      put(unit, Line().A("    Line number ").I(line, 5).A(" is specified more than once"));
      put(unit, Line().A("    for Main Riser Line number ").I(number, 5));
      NXTCRD();
      return;
    }
    lines.push_back(line);
  }
  // Needed because the loop also ends on a failed card, and what was gathered up to then must not
  // be used.
  if (card_failed()) return fail("RISD12", 200, unit, IERR, -1);
  NXTCRD();
  float density = 0.0F;
  // The pressure end defaults to 1; the other items of this card default to zero.
  int end = 1;
  std::array<float, 3> pressure{};
  FRDRE1(density);
  FRDIN1(end);
  FRDRE3(pressure[0], pressure[1], pressure[2]);
  if (card_failed()) return fail("RISD12", 300, unit, IERR, -1);
  bool bad = false;
  // Marks the group as bad and hands the text back. It is called inside conditional expressions,
  // which evaluate only the chosen branch, so the flag is set only when that error applies.
  const auto err = [&](std::string_view text) {
    bad = true;
    return text;
  };
  bool repeated = false;
  for (int r = 1; r <= MAXMRL; ++r) {
    // The test on number keeps an illegal 0 from matching the zero in a free record and being
    // taken for a repeat.
    repeated =
        repeated || (number >= 1 && S20[static_cast<std::size_t>(kMrlRecord * (r - 1))] == number);
  }
  echo_int(unit, "Main riser line number . . . . . . . . :", number,
           number < 1 ? err("** ILLEGAL VALUE")
           : repeated ? err("** ERROR, MRL GIVEN BEFORE")
                      : "",
           w);
  put(unit, Line()
                .X(5)
                .A("Consists of")
                .I(given, 5)
                .A(" lines . . . . . . . . :")
                .X(2)
                .A(remark(given > MAXLIN ? err("** ILLEGAL: TOO MANY LINES") : "", w)));
  for (const int line : lines) {
    put(unit,
        Line().X(5).I(line, 10).X(2).A(remark(line < 1 ? err("** ILLEGAL LINE NUMBER") : "", w)));
  }
  if (given > MAXLIN) {
    put(unit, Line()
                  .X(5)
                  .A("Print of illegal lines")
                  .I(MAXLIN + 1, 5)
                  .A(" to")
                  .I(given, 5)
                  .A(" skipped!"));
  }
  // Zero density is accepted: "NO FLUID" is a remark and does not go through err.
  echo_fix(unit, "Density of contents (M/L3) . .  .  . . :", density, 10, 3,
           density < 0.0F    ? err("** ILLEGAL VALUE")
           : density == 0.0F ? std::string_view("NO FLUID")
                             : "",
           w);
  echo_int(unit, "Pressure specified at end  . .  .  . . :", end,
           end != 1 && end != 2 ? err("** ILLEGAL VALUE") : "", w);
  echo_exp(unit, "Pressure at end iend (F/L2)  . . . . . :", pressure[0], "", 0);
  echo_exp(unit, "Pressure drop (F/L3) . . . . . . . . . :", pressure[1], "", 0);
  echo_exp(unit, "Fluid velocity (L/T) . . . . . . . . . :", pressure[2], "(NOT USED)", w);
  if (bad || lines.empty()) {
    // A refused main riser line leaves its record free.
    if (lines.empty()) put(unit, Line().X(5).A("** NO LINE NUMBER GIVEN"));
    return fail("RISD12", 400, unit, IERR, -1);
  }
  // Records count from 1 and words from 0: for the third record S20 is written from element 404
  // and S30 from element 8.
  const std::size_t base = static_cast<std::size_t>(kMrlRecord * (k - 1));
  S20[base] = number;
  S20[base + 1] = end;
  for (std::size_t i = 0; i < lines.size(); ++i) S20[base + 2 + i] = lines[i];
  // Four reals per record: density, pressure at the end, pressure drop, velocity.
  const std::size_t rbase = 4 * static_cast<std::size_t>(k - 1);
  S30[rbase] = density;
  S30[rbase + 1] = pressure[0];
  S30[rbase + 2] = pressure[1];
  S30[rbase + 3] = pressure[2];
  // Since the first free record is the one filled, its number is also the count, as long as no
  // earlier record is cleared.
  NMRL = k;
  NXTCRD();
}

namespace {

// Card 2 or 3 of group 23: the master or slave pipe. False when rejected.
bool read_pipe(bool master, std::array<int, 4>& pipe, int unit) {
  // The result goes into the caller's array as kind (1 for LINE, 2 for MRL), number, first and
  // last segment. It is assigned before the range checks, so a false return does not mean that the
  // array is unchanged.
  constexpr int w = 27;
  NXTCRD();
  std::string kind(4, ' ');
  DECC1(kind, 4);
  kind = fixed(kind, 4);
  const std::string_view role = master ? "Master pipe: " : "Slave pipe:  ";
  // The keyword is brought to four characters first, which is why "MRL " is compared with its
  // blank. An unknown keyword ends the card here, because the kind decides which items follow.
  if (kind != "MRL " && kind != "LINE") {
    echo_text(
        unit,
        master ? "Master pipe specification . . . . . :" : "Slave pipe specification. . . . . . :",
        kind, "** ERROR", w);
    return false;
  }
  const bool line = kind == "LINE";
  // The number defaults to that of the previous pipe in the same role, while the segments start at
  // zero each time.
  int number = pipe[1];
  int first = 0;
  int last = 0;
  FRDIN1(number);
  if (line) FRDIN2(first, last);
  if (card_failed()) return false;
  pipe = {line ? 1 : 2, number, first, last};
  bool ok = true;
  echo_int(unit,
           std::string(role) + (line ? "Line number. . . . . . :" : "Main riser line number :"),
           number, number < 1 ? " ** ERROR, LESS THEN ZERO" : "", w);
  ok = number >= 1;
  if (line) {
    std::string_view rem;
    // Both segments must be zero, or both positive with last not below first. 0 0 and 2 5 pass; 3
    // 0, 0 4 and 5 2 are refused.
    if (first < 0 || last < 0) {
      rem = " ** ERROR, LESS THEN ZERO";
    } else if ((first == 0) != (last == 0) || last < first) {
      rem = " ** ERROR";
    }
    // For a line without segment numbers the two rows are left out of the printout.
    if (first != 0 || last != 0 || !rem.empty()) {
      echo_int(unit,
               master ? "             First segment. . . . . :"
                      : "             First segment . . . . .:",
               first, "", 0);
      echo_int(unit,
               master ? "             Last  segment. . . . . :"
                      : "             Last  segment . . . . .:",
               last, rem, w);
    }
    ok = ok && rem.empty();
  }
  return ok;
}

}  // namespace

// Reads the identifier, master pipe, slave pipe, parameters and stiffness in that order, and
// defines the arrays only after all of them are accepted. A rejected pair therefore uses up no
// array numbers and leaves NPIP as it was. The error label tells which step failed, from 100 for
// the identifier to 600 for the arrays.
void RISD13(std::int32_t& NPIP, int MAXPIP, int& NEXT, std::span<std::int32_t> A617,
            std::span<std::int32_t> A618, std::span<std::int32_t> A619, std::span<std::int32_t> IWA,
            int unit, int& IERR) {
  IERR = 0;
  constexpr int w = 27;
  // The specification number is not read but follows from the count of pairs already filed.
  const int k = NPIP + 1;
  heading(unit, "PIPE IN PIPE");
  // Returns nothing, so it can stand in a return statement of this void function.
  const auto stop = [&](int label) { fail("RISD13", label, unit, IERR, -1); };
  NXTCRD();
  std::string ident(6, ' ');
  DECC1(ident, 6);
  if (card_failed()) return stop(100);
  ident = fixed(ident, 6);
  echo_int(unit, "Pipe-in-pipe specification number . :", k, "", 0);
  echo_text(unit, "Pipe-in-pipe identifier . . . . . . : ", ident,
            k > MAXPIP ? " ** ERROR - TO LARGE NUMBER" : "", w);
  // Tested after the echo, so that the message appears, and before the rest is read. It also keeps
  // k - 1 within the MAXPIP entries meant for the three tables.
  if (k > MAXPIP) return stop(100);
  if (!read_pipe(true, memory.master, unit)) return stop(200);
  if (!read_pipe(false, memory.slave, unit)) return stop(300);

  NXTCRD();
  // The keywords start as blanks, which match none of the accepted words. The velocity has a true
  // default of 0.001.
  std::string position(6, ' ');
  std::string axial(3, ' ');
  std::string rotational(3, ' ');
  float velocity = 0.001F;
  // An alias of the carried-over values, so reading into f also sets the defaults for the next
  // pair.
  std::array<float, 5>& f = memory.friction;
  DECC1(position, 6);
  FRDIN1(memory.npoints);
  FRDRE5(f[0], f[1], f[2], f[3], f[4]);
  DECC1(axial, 3);
  DECC1(rotational, 3);
  FRDRE1(velocity);
  if (card_failed()) return stop(400);
  position = fixed(position, 6);
  axial = fixed(axial, 3);
  rotational = fixed(rotational, 3);
  const int n = memory.npoints;
  bool bad = false;
  const auto check = [&](bool ok, std::string_view text = " ** ERROR") -> std::string_view {
    if (ok) return "";
    bad = true;
    return text;
  };
  // 2 for OUTER and 1 for INNER; 0 marks any other word and is refused below.
  const int master_position = position == "OUTER " ? 2 : position == "INNER " ? 1 : 0;
  put(unit, Line()
                .X(5)
                .A("Master pipe is ")
                .A(position)
                .A(" pipe")
                .X(2)
                .A(remark(check(master_position != 0), w)));
  // The check is reached only for n below 1; the other two texts are plain remarks.
  echo_int(unit, "Stiffness properities parameter. . . :", n,
           n == 1  ? std::string_view("CONSTANT STIFFNESS")
           : n > 1 ? std::string_view("FORCE-DISPL. RELATIONS")
                   : check(false),
           w);
  echo_exp(unit, "Specified relative damping . . . . . :", f[0], check(f[0] >= 0.0F), w);
  echo_exp(unit, "Damping coefficient (FT/L^2) . . . . :", f[1], check(f[1] >= 0.0F), w);
  echo_exp(unit, "Frictional stiffness parameter (F/L) :", f[2], check(f[2] > 0.0F), w);
  // Static friction may not be below sliding friction: 0.3 with 0.2 passes, 0.2 with 0.3 is
  // refused on this row.
  echo_exp(unit, "Static friction coefficient. . . . . :", f[3],
           check(f[3] >= 0.0F && f[3] >= f[4]), w);
  echo_exp(unit, "Sliding friction coefficient . . . . :", f[4], check(f[4] >= 0.0F), w);
  // Gives 1, 0 or -1 for an unknown word. "ON " carries a blank because the word has been brought
  // to three characters.
  const auto on_off = [](const std::string& s) { return s == "ON " ? 1 : s == "OFF" ? 0 : -1; };
  put(unit, Line()
                .X(5)
                .A("Axial friction . . . . . . . . . . . : ")
                .A(axial)
                .X(2)
                .A(remark(check(on_off(axial) >= 0, "** ERROR"), w)));
  put(unit, Line()
                .X(5)
                .A("Rotational friction. . . . . . . . . : ")
                .A(rotational)
                .X(2)
                .A(remark(check(on_off(rotational) >= 0, "** ERROR"), w)));
  echo_exp(unit, "Required velocity to stop sliding. . :", velocity, check(velocity >= 0.0F), w);
  // Must come before the stiffness data, since n decides how that is read and has to be at least
  // 1.
  if (bad) return stop(400);

  NXTCRD();
  std::vector<float> forces;
  std::vector<float> displacements;
  if (n == 1) {
    float stiffness = 0.0F;
    FRDRE1(stiffness);
    if (card_failed()) return stop(500);
    echo_exp(unit, "Spring compression stiffness (F/L^2):", stiffness,
             check(stiffness > 0.0F, "** ERROR"), w);
    forces.push_back(stiffness);
    // Keeps the two vectors equally long; this zero is not copied to the array.
    displacements.push_back(0.0F);
  } else {
    put(unit, Line().X(5).A("Contact force - Displacement relationship:"));
    put(unit, Line().X(5).A("Point no.   Contact force (F)            Displacement  (L)"));
    for (int i = 1; i <= n; ++i) {
      float force = 0.0F;
      float disp = 0.0F;
      // NXTCRD is not called in this loop, so the pairs are read one after another following the
      // single call before it.
      FRDRE2(force, disp);
      if (card_failed()) return stop(500);
      // Force and displacement must both rise strictly: (10, 0.1) followed by (20, 0.1) is
      // refused. The i == 1 test comes first because back() may not be called on an empty vector,
      // and the comparison must precede the two push_back calls.
      const bool order = i == 1 || (force > forces.back() && disp > displacements.back());
      put(unit, Line()
                    .X(5)
                    .I(i, 9)
                    .X(3)
                    .PE(force, 14, 4)
                    .X(13)
                    .PE(disp, 14, 4)
                    .X(2)
                    .A(remark(check(order, "** ERROR"), w)));
      forces.push_back(force);
      displacements.push_back(disp);
    }
  }
  if (bad) return stop(500);

  const int P = NEXT;
  int p0 = 0;
  int p1 = 0;
  int p2 = 0;
  NEXT += 3;
  if (!define_array(IWA, P, 2, false, p0, 600) || !define_array(IWA, P + 1, 12, false, p1, 600) ||
      !define_array(IWA, P + 2, 6 + 2LL * n, true, p2, 600)) {
    return fail("RISD13", 600, unit, IERR, -10);
  }
  // Counted only once filed, so that the tables hold every counted entry.
  NPIP = k;
  A617[static_cast<std::size_t>(k - 1)] = P;
  A618[static_cast<std::size_t>(k - 1)] = P + 1;
  A619[static_cast<std::size_t>(k - 1)] = P + 2;
  const std::string names[] = {ident};
  // Start positions count from 1 and spans from 0, hence the - 1.
  HOLFCH(IWA.subspan(static_cast<std::size_t>(p0 - 1), 2), names, 1, unit, IERR);
  const std::array<int, 4>& ms = memory.master;
  const std::array<int, 4>& sl = memory.slave;
  // Words 1 to 4 describe the master pipe, 5 to 8 the slave pipe, 9 the position of the master, 10
  // the point count, 11 and 12 the axial and rotational switches. The segment words are 0 for a
  // main riser line.
  const std::int32_t words[] = {
      ms[0],           ms[1], ms[0] == 1 ? ms[2] : 0, ms[0] == 1 ? ms[3] : 0,
      sl[0],           sl[1], sl[0] == 1 ? sl[2] : 0, sl[0] == 1 ? sl[3] : 0,
      master_position, n,     on_off(axial),          on_off(rotational)};
  for (int j = 0; j < 12; ++j) iword(IWA, p1, j + 1) = words[j];
  const float reals[] = {f[0], f[1], f[2], f[3], f[4], velocity};
  for (int j = 0; j < 6; ++j) rword(IWA, p2, j + 1) = reals[j];
  for (int i = 0; i < n; ++i) {
    rword(IWA, p2, 7 + i) = forces[static_cast<std::size_t>(i)];
    // For one point its displacement is not read: the word stays 0.
    if (n > 1) rword(IWA, p2, 7 + n + i) = displacements[static_cast<std::size_t>(i)];
  }
  NXTCRD();
}

// The arrays are defined for all winches at once, then each winch is read from five cards,
// printed, checked and stored before the next is begun. An error ends the group after that winch's
// printout, so earlier winches are already in the arrays and NWINCH keeps the count as read.
void RISD14(std::int32_t& NWINCH, int S, int S22, std::span<std::int32_t> IWA, int unit,
            int& IERR) {
  IERR = 0;
  constexpr int w = 20;
  heading(unit, "WINCH DATA SPECIFICATION");
  NWINCH = 0;
  if (!read_record_count("RISD14", "Number of winches :", unit, IERR, NWINCH)) return;
  const int n = NWINCH;
  int p21 = 0;
  int p31 = 0;
  // Fourteen integer words and nine reals per winch, sized in 64 bits so the product cannot
  // overflow int.
  if (!define_array(IWA, S + 21, 14LL * n, false, p21, 200) ||
      !define_array(IWA, S22 + 9, 9LL * n, true, p31, 200)) {
    return fail("RISD14", 200, unit, IERR, -10);
  }
  MainLineMemory& m = memory;
  const auto undecodable = [&](int label) { fail("RISD14", label, unit, IERR, -1); };
  for (int k = 1; k <= n; ++k) {
    NXTCRD();
    std::string ident(8, ' ');
    DECC1(ident, 8);
    if (card_failed()) return undecodable(300);
    ident = fixed(ident, 8);

    NXTCRD();
    FRDIN2(m.winch_line[0], m.winch_line[1]);
    FRDRE1(m.rel_length);
    FRDIN1(m.line_end);
    if (card_failed()) return undecodable(300);
    // Counts errors by lowering IERR, which is 0 at the start of each winch because a negative
    // value ends the loop below. Line number 0 together with segment 0 gives -2. The reading goes
    // on, so the whole winch is printed.
    const auto lower = [&](bool ok) -> std::string_view {
      if (ok) return "";
      --IERR;
      return kInputError;
    };
    unit_write(unit, "");
    put(unit,
        Line().X(5).A("Initial location of WINCH no:").I(k, 4).A(" with identifier ").A(ident));
    echo_int(unit, " Line number assigned to winch. . . :", m.winch_line[0],
             lower(m.winch_line[0] >= 1), w);
    echo_int(unit, " Local segment number . . . . . . . :", m.winch_line[1],
             lower(m.winch_line[1] >= 1), w);
    // Both ends of the range are allowed: 0.0 and 1.0 pass, 1.01 does not.
    echo_fix(unit, " Relative length along segment      :", m.rel_length, 10, 4,
             lower(m.rel_length >= 0.0F && m.rel_length <= 1.0F), w);
    echo_int(unit, " Line end attched to winch  . . . . :", m.line_end,
             lower(m.line_end == 1 || m.line_end == 2), w);

    NXTCRD();
    std::array<float, 5>& fin = m.winch_final;
    FRDRE5(fin[0], fin[1], fin[2], fin[3], fin[4]);
    if (card_failed()) return undecodable(400);
    // The five values are printed and stored without a range check.
    put(unit, Line().X(5).A("Final position of winch point"));
    echo_fix(unit, " X-coordinate (L)     . . . . . . . :", fin[0], 10, 3, "", 0);
    echo_fix(unit, " Y-coordinate (L)     . . . . . . . :", fin[1], 10, 3, "", 0);
    echo_fix(unit, " Z-coordiante (L)     . . . . . . . :", fin[2], 10, 3, "", 0);
    echo_fix(unit, " Prescribed rotation (deg). . . . . :", fin[3], 10, 3, "", 0);
    echo_fix(unit, " around axis with direction (deg) . :", fin[4], 10, 3, "", 0);

    NXTCRD();
    std::string bound(6, ' ');
    DECC1(bound, 6);
    if (card_failed()) return undecodable(500);
    bound = fixed(bound, 6);
    // The code also decides what else is taken from this card: a number for VESSEL (1), an
    // identifier for FLOATE (2), nothing for FIXED (0) or an unknown word (-1).
    const int bc = bound == "FIXED " ? 0 : bound == "VESSEL" ? 1 : bound == "FLOATE" ? 2 : -1;
    int vessel = 0;
    std::string floater(8, ' ');
    if (bc == 1) FRDIN1(vessel);
    if (bc == 2) DECC1(floater, 8);
    // An undecodable vessel number or floater identifier fails the group
    // like the other cards, rather than keeping a stale value.
    if (card_failed()) return undecodable(500);
    floater = fixed(floater, 8);
    put(unit, Line().X(5).A(" Boundary condition for winch:"));
    echo_text(unit, " CHBOUND              . . . . . . . :", bound, lower(bc >= 0), w);
    if (bc == 1) {
      echo_int(unit, " Vessel/Floater id. number  . . . . :", vessel, lower(vessel >= 1), w);
    } else if (bc == 2) {
      echo_text(unit, " Vessel/Floater id. number  . . . . :", floater, "", 0);
    }

    NXTCRD();
    std::array<float, 2>& speed = m.winch_speed;
    // Release and the length flag start at 0 for each winch, whereas speed, radius and side fall
    // back on the winch before.
    int release = 0;
    int side = m.winch_side;
    int lflag = 0;
    FRDRE2(speed[0], speed[1]);
    FRDIN1(release);
    FRDRE1(m.winch_radius);
    FRDIN2(side, lflag);
    if (card_failed()) return undecodable(600);
    m.winch_side = side;
    // Unlike lower, this sets IERR to -1 instead of counting down.
    const auto must = [&](bool ok) -> std::string_view {
      if (ok) return "";
      IERR = -1;
      return kInputError;
    };
    put(unit, Line().X(5).A(" Winch parameters  "));
    echo_exp(unit, " Maximum velocity (L/T) . . . . . . :", speed[0], must(speed[0] > 0.0F), w);
    echo_exp(unit, " Time to reach maximum velocity (T) :", speed[1], must(speed[1] > 0.0F), w);
    // Any value other than 1 is taken as 0 and is not an error.
    release = release == 1 ? 1 : 0;
    echo_int(unit, " Line release possible (dynamic)  . :", release, "", 0);
    echo_exp(unit, " Winch Radius (L)   . . . . . . . . :", m.winch_radius,
             must(m.winch_radius > 0.0F), w);
    const std::string_view side_rem = must(side != 0);
    // Only the sign is kept: -5 is printed and stored as -1. Zero stays zero and has already been
    // refused above.
    side = side > 0 ? 1 : side < 0 ? -1 : 0;
    echo_int(unit, " Pos./Neg. Z for winch center . . . :", side, side_rem, w);
    const std::string_view flag_rem = must(lflag >= 0);
    // Any positive flag becomes 1. A negative one is left as it is, so the printout shows the
    // value refused.
    lflag = lflag > 0 ? 1 : lflag;
    echo_int(unit, " Flag for element length on winch . :", lflag, flag_rem, w);
    // Placed after the last check and before the first store, so the words of a refused winch are
    // not written.
    if (IERR < 0) {
      const int status = IERR;
      return fail("RISD14", 700, unit, IERR, status);
    }
    // Offset of this winch's record. For the second winch r is 14: the identifier goes to words 15
    // and 16, the eight integers to 17 to 24, and a floater identifier to 25 and 26.
    const int r = 14 * (k - 1);
    PACKA4(ident, IWA.subspan(static_cast<std::size_t>(p21 - 1 + r), 2), 8);
    const std::int32_t words[] = {m.winch_line[0],
                                  m.winch_line[1],
                                  m.line_end,
                                  release,
                                  bc,
                                  bc == 1 ? vessel : 0,
                                  side,
                                  lflag};
    for (int j = 0; j < 8; ++j) iword(IWA, p21, r + 3 + j) = words[j];
    // Written only for FLOATE; for the other conditions these two words are not touched here.
    if (bc == 2) PACKA4(floater, IWA.subspan(static_cast<std::size_t>(p21 - 1 + r + 10), 2), 8);
    const float reals[] = {m.rel_length,     fin[0],   fin[1],   fin[2],        fin[3] * kDegree,
                           fin[4] * kDegree, speed[0], speed[1], m.winch_radius};
    // Nine reals per winch, so the second one fills words 10 to 18, with its two angles in radians
    // in 14 and 15.
    for (int j = 0; j < 9; ++j) rword(IWA, p31, 9 * (k - 1) + j + 1) = reals[j];
  }
  NXTCRD();
}

}  // namespace tendra
