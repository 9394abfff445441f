/*
 * Reads two data groups card by card, echoes each value with a remark and stores the data in
 * arrays inside IWA. Both readers follow one pattern: NXTCRD moves to a card, the FRD calls take
 * its items, card_failed stops on a card that could not be decoded, and only then are the values
 * printed and stored. RISD07 gathers check failures in a flag, so that a complete printout comes
 * before the error return. Items without defaults live in one file-level record that outlasts the
 * calls, so results can depend on the groups read before.
 */
#include "input_module/line_groups.h"

#include <string_view>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "input_module/group_reader_support.h"

namespace tendra {

using namespace group_input;

namespace {

constexpr int kRemarkWidth = 35;
// More elements than a work array of the analysis can hold in one segment;
// the bound keeps the element and node sums of the generation in range.
constexpr int kMaxSegmentElements = 1'000'000;

// Labels of the steps of RISD07 and RISD08.
constexpr int kLabelLineType = 100;
// Used by both readers. The labels repeat between the two, 100 and 300 having a meaning in each,
// so a reported label identifies a step only together with the routine name.
constexpr int kLabelDefine = 200;
constexpr int kLabelSegments = 300;
constexpr int kLabelCount = 100;
constexpr int kLabelAxes = 300;

// Items without defaults keep their values from card to card and from group
// to group: the line type number and segment count of the line type card,
// and ICMPTY, NELSEG and SLGTH of the segment cards.
struct LineDataMemory {
  int ilinty = 0;
  int nseg = 0;
  int icmpty = 0;
  int nelseg = 0;
  float slgth = 0.0F;
  // Line number of the axis cards of RISD08, carried from card to card like the others.
  int axis_line = 0;
};
// One record for the whole process, not one per call: two runs in the same process share it unless
// line_groups_reset comes between them.
LineDataMemory memory;

// Remark of a component type number: negative, or above the highest number.
std::string_view component_check(int value, int maxcmp) {
  // An empty result means accepted, and zero is accepted. With maxcmp 50, 51 and -1 get a remark
  // while 0 and 50 pass. The segment check on ICMPTY is stricter and refuses 0.
  if (value > maxcmp) return "*** ERROR, TOO LARGE NUMBER";
  if (value < 0) return " ** ERROR, LESS THEN ZERO";
  return "";
}

}  // namespace

void line_groups_reset() {
  memory = LineDataMemory{};
}

// Works in two stages. The line type card is checked completely before anything is filed, because
// its values size the arrays and index the tables. The segment cards are then stored row by row as
// they are read, and their checks decide only the final IERR.
void RISD07(std::int32_t& NLTYP, std::span<const std::int32_t> IDIM, int MAXCMP, int& NEXT,
            std::span<std::int32_t> LT606, std::span<std::int32_t> LT607,
            std::span<std::int32_t> IWA, int unit, int& IERR) {
  constexpr std::string_view kName = "RISD07";
  IERR = 0;
  heading(unit, "NEW LINE TYPE");
  int iend2 = 0;
  int ifluid = 0;
  NXTCRD();
  FRDIN4(memory.ilinty, memory.nseg, iend2, ifluid);
  if (card_failed()) return fail(kName, kLabelLineType, unit, IERR);
  const int ilinty = memory.ilinty;
  const int nseg = memory.nseg;
  const int maxlt = IDIM[0];
  bool rejected = false;
  // Passes the remark through and notes whether there was one, so a check can sit inside the echo
  // call and later items of the card are still printed.
  const auto check = [&](std::string_view rem) {
    if (!rem.empty()) rejected = true;
    return rem;
  };
  unit_write(unit, Line().X(5).A("LINE TYPE DATA :").str());
  std::string_view rem;
  // The number is also compared with the real table sizes, since ILINTY - 1 is used below as an
  // unchecked subscript into both.
  if (ilinty > maxlt || ilinty > static_cast<int>(LT606.size()) ||
      ilinty > static_cast<int>(LT607.size())) {
    rem = " ** ERROR, TOO LARGE NUMBER";
  } else if (ilinty < 1) {
    rem = " ** ERROR, LESS THEN ONE";
  }
  echo_int(unit, "Line type number . . . . . . . . . . . . . :", ilinty, check(rem), kRemarkWidth);
  echo_int(unit, "Number of segments . . . . . . . . . . . . :", nseg,
           check(nseg < 1 ? " ** ERROR, LESS THEN ONE" : ""), kRemarkWidth);
  unit_write(unit, Line().X(5).A("Component type no,(BODY or CONB type)").str());
  echo_int(unit, "Body or connector at end 2 of segment NSEG :", iend2,
           check(component_check(iend2, MAXCMP)), kRemarkWidth);
  unit_write(unit, Line().X(5).A("Component type number of internal fluid").str());
  echo_int(unit, "flow . . . . . . . . . . . . . . . . . . . :", ifluid,
           check(component_check(ifluid, MAXCMP)), kRemarkWidth);
  if (rejected) return fail(kName, kLabelLineType, unit, IERR);

  // The line type is filed, and counted, only once its card is accepted: a
  // rejected line type leaves neither a table entry nor a count behind.
  const int T = NEXT;
  LT607[static_cast<std::size_t>(ilinty - 1)] = T;
  int pt = 0, pt1 = 0;
  if (!define_array(IWA, T, nseg, true, pt, kLabelDefine) ||
      !define_array(IWA, T + 1, nseg, true, pt1, kLabelDefine)) {
    return fail(kName, kLabelDefine, unit, IERR, -10);
  }
  NEXT += 12;
  LT606[static_cast<std::size_t>(ilinty - 1)] = T + 2;
  NLTYP += 1;
  int p[10] = {};
  // 1 stands for a single word and -1 for one word per segment. With NSEG 4, arrays T+2 to T+4 get
  // one word each and T+5 to T+11 four words each.
  static constexpr int kCounts[10] = {1, 1, 1, -1, -1, -1, -1, -1, -1, -1};
  for (int k = 0; k < 10; ++k) {
    const int nel = kCounts[k] > 0 ? kCounts[k] : nseg;
    if (!define_array(IWA, T + 2 + k, nel, false, p[k], kLabelDefine)) {
      return fail(kName, kLabelDefine, unit, IERR, -10);
    }
  }
  iword(IWA, p[0], 1) = nseg;
  iword(IWA, p[1], 1) = iend2;
  iword(IWA, p[2], 1) = ifluid;

  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("SEGMENT SPECIFICATION :").str());
  static constexpr std::string_view kLegend[10] = {
      "ISEG   - Segment number",
      "ICMPTY - Component type number",
      "ICN1TY - Component type number, body or connector at end 1",
      "IEXWTY - Component type number, external wrapping",
      "NELSEG - Number of elements for fem analysis",
      "SLGTH  - Segment length (L)",
      "SLGTH0 - Stressfree length of segment (L)",
      "NSTRPS - Number of subelements per element (STATIC ANALYSIS)",
      "NSTRPD - Number of subelements per element (DYNAMIC ANALYSIS)",
      "ISOIL  - Soil number to be used in seafloor contact"};
  for (std::string_view l : kLegend) unit_write(unit, Line().X(5).A(l).str());
  unit_write(unit, "");
  unit_write(unit, Line()
                       .X(5)
                       .A("ISEG ICMPTY ICN1TY IEXWTY NELSEG    SLGTH   SLGTH0  ")
                       .A("NSTRPS NSTRPD  ISOIL")
                       .str());

  // Set to zero once per group, not per segment: an item left out on a card repeats the value of
  // the segment before it.
  int icn1ty = 0;
  int iexwty = 0;
  for (int iseg = 1; iseg <= nseg; ++iseg) {
    // These three are set again for each segment, so they do not carry over from the previous
    // card.
    int nstrps = 3;
    int nstrpd = 5;
    int isoil = 0;
    NXTCRD();
    FRDIN4(memory.icmpty, icn1ty, iexwty, memory.nelseg);
    FRDRE1(memory.slgth);
    FRDIN2(nstrps, nstrpd);
    // The default is the length just read, so this must stand between the two reads. A card with
    // SLGTH 100 and no SLGTH0 gives a stressfree length of 100.
    float slgth0 = memory.slgth;
    FRDRE1(slgth0);
    FRDIN1(isoil);
    if (card_failed()) return fail(kName, kLabelSegments, unit, IERR);
    const int icmpty = memory.icmpty;
    const int nelseg = memory.nelseg;
    const float slgth = memory.slgth;
    std::string_view srem;
    // Each failing check replaces the text, so the last one is printed. With ICMPTY 0 and NELSEG 0
    // the row shows the NELSEG message.
    const auto flag = [&](bool bad, std::string_view text) {
      if (bad) {
        srem = text;
        rejected = true;
      }
    };
    flag(icmpty < 1 || icmpty > MAXCMP, "*** ERROR INPUT OF ICMPTY");
    flag(icn1ty < 0 || icn1ty > MAXCMP, "*** ERROR INPUT OF ICN1TY");
    flag(iexwty < 0 || iexwty > MAXCMP, "*** ERROR INPUT OF IEXWTY");
    flag(nelseg < 1, "*** ERROR INPUT *** NELSEG < 1");
    flag(nelseg > kMaxSegmentElements, "*** ERROR INPUT *** NELSEG > 1E6");
    // Written as a negated comparison so that a value that is not a number is refused too.
    flag(!(slgth > 0.0F), "*** ERROR INPUT *** SLGTH =< 0");
    // Negative subelement counts are set to 0 and not rejected; the table prints the 0 that is
    // stored.
    if (nstrps < 0) nstrps = 0;
    if (nstrpd < 0) nstrpd = 0;
    flag(!(slgth0 > 0.0F), "*** ERROR INPUT *** SLGTH0 =< 0");
    Line ln;
    ln.X(5)
        .I(iseg, 4)
        .I(icmpty, 7)
        .I(icn1ty, 7)
        .I(iexwty, 7)
        .I(nelseg, 7)
        .F(slgth, 9, 2)
        .F(slgth0, 9, 2)
        .I(nstrps, 8)
        .I(nstrpd, 7);
    // Blanks of the same width keep the remark column in line when there is no soil number. The
    // value is stored as read in either case.
    if (isoil >= 1) {
      ln.I(isoil, 7);
    } else {
      ln.X(7);
    }
    ln.X(2).A(remark(srem, kRemarkWidth));
    unit_write(unit, ln.str());
    rword(IWA, pt, iseg) = slgth;
    rword(IWA, pt1, iseg) = slgth0;
    iword(IWA, p[3], iseg) = icmpty;
    iword(IWA, p[4], iseg) = icn1ty;
    iword(IWA, p[5], iseg) = iexwty;
    iword(IWA, p[6], iseg) = nelseg;
    iword(IWA, p[7], iseg) = nstrps;
    iword(IWA, p[8], iseg) = nstrpd;
    iword(IWA, p[9], iseg) = isoil;
  }
  // Tested after the loop, so that one run lists the errors of all segments.
  if (rejected) return fail(kName, kLabelSegments, unit, IERR);
  NXTCRD();
}

// NLAXIS is set only after the count has been accepted. A count of zero defines no arrays and just
// moves on to the next card. The line numbers and vectors are stored as read, with no check on
// their values here.
void RISD08(std::int32_t& NLAXIS, int S, int S22, std::span<std::int32_t> IWA, int unit,
            int& IERR) {
  constexpr std::string_view kName = "RISD08";
  IERR = 0;
  heading(unit, "LOCAL LINE AXIS DEFINITION");
  int n = 0;
  NXTCRD();
  FRDIN1(n);
  if (card_failed()) return fail(kName, kLabelCount, unit, IERR);
  echo_int(unit, "NUMBER OF LINES WITH LOCAL AXIS DEFINITION:", n, n < 0 ? "** ERROR INPUT**" : "",
           30);
  if (n < 0) return fail(kName, kLabelCount, unit, IERR);
  NLAXIS = n;
  if (n == 0) {
    NXTCRD();
    return;
  }
  int p9 = 0, p24 = 0;
  // The 3LL makes the product 64 bits wide, so a large count cannot overflow int before
  // define_array sees it.
  if (!define_array(IWA, S + 9, n, false, p9, kLabelDefine) ||
      !define_array(IWA, S22 + 2, 3LL * n, true, p24, kLabelDefine)) {
    return fail(kName, kLabelDefine, unit, IERR, -10);
  }
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("LINE NUMBER    RNX       RNY        RNZ ").str());
  for (int k = 1; k <= n; ++k) {
    // The components start at zero on each card, while the line number keeps its last value.
    float rnx = 0.0F, rny = 0.0F, rnz = 0.0F;
    NXTCRD();
    FRDIN1(memory.axis_line);
    FRDRE3(rnx, rny, rnz);
    if (card_failed()) return fail(kName, kLabelAxes, unit, IERR);
    unit_write(unit,
               Line().X(5).I(memory.axis_line, 11).F(rnx, 10, 3).F(rny, 10, 3).F(rnz, 10, 3).str());
    iword(IWA, p9, k) = memory.axis_line;
    // Three consecutive words per line, counted from 1: entry 2 fills words 4, 5 and 6.
    rword(IWA, p24, 3 * k - 2) = rnx;
    rword(IWA, p24, 3 * k - 1) = rny;
    rword(IWA, p24, 3 * k) = rnz;
  }
  NXTCRD();
}

}  // namespace tendra
