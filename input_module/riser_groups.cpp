/*
 * Reads the cards that define a single riser: RISD01 takes the type and identifier, RISD02 to
 * RISD05 the layout of types SA to SD. Each of these four defines arrays of the system block,
 * fills them card by card and stops at the first step that fails, reported with that step's label.
 * The order of the NXTCRD calls is the input format, and a successful reader ends with one more so
 * that the following card is current. Items held in memory outlive a call, so an omitted item can
 * depend on earlier groups until riser_groups_reset.
 */
#include "input_module/riser_groups.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "input_module/group_reader_support.h"
#include "input_module/riser_shared.h"

namespace tendra {

using namespace group_input;

namespace {

// Supernode type codes.
constexpr int kTsnFix = 1;
// Given to the last supernode of SA, SB and SC; supernode 2 of SD is free instead.
constexpr int kTsnPos = 2;
constexpr int kTsnBra = 4;
constexpr int kTsnFre = 5;

// Labels of the steps of the single-riser readers.
constexpr int kLabelTopology = 100;
constexpr int kLabelDefine = 200;
constexpr int kLabelLines = 300;
constexpr int kLabelBoundary = 400;
constexpr int kLabelTypes = 500;
constexpr int kLabelSeafloor = 600;
// Also covers the definition of S+18 for SA and SC, whereas SB defines S+18 together with its
// topology under label 200.
constexpr int kLabelVessel = 700;
constexpr int kLabelLineType = 800;

// Items without defaults keep their values from one group of the same reader
// to the next.
struct SingleRiserMemory {
  // SA and SB keep separate counts, so a count omitted for one type is not filled from the other.
  int nsnod_sa = 0;
  int nsnod_sb = 0;
  std::array<float, 5> boundary_sa{};
  std::array<float, 7> boundary_sb{};
  std::array<float, 5> seafloor_sb{};
  std::array<float, 2> boundary_sc{};
  std::array<float, 2> boundary_sd{};
  int line_type_sc = 0;
  int line_type_sd = 0;
  int isnod = 0;
  std::string chatyp = "      ";
};
SingleRiserMemory memory;

// The order is that of the cards of SA and SB, which index the table directly. SC picks entries 2
// and 4 and SD entries 0 and 3, so a reordering would change the echo of all four.
constexpr std::string_view kBoundaryLabels[5] = {
    "Z-COORDINATE OF LOWER END  (L) . . . . :", "X-COORDINATE OF UPPER END  (L) . . . . :",
    "Z-COORDINATE OF UPPER END  (L) . . . . :", "ANGLE OF LOWER END FROM VERTICAL (DEG) :",
    "ANGLE OF UPPER END FROM VERTICAL (DEG) :"};

constexpr std::string_view kLineTitles[2] = {"SUPERNODE IDENTIFICATION :",
                                             "LINE TYPE NO, SUPERNODE AT END 1 AND 2 :"};

// Supernode type cards of the intermediate supernodes 2..nsnod-1; "TSNFIX"
// is allowed only when allow_fix (SB, the additional anchor). Returns false
// when a card could not be decoded.
bool read_supernode_types(int unit, int nsnod, bool allow_fix, std::span<std::int32_t> iwa, int p5,
                          int p6, bool& rejected, bool& anchor) {
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("SUPERNODE TYPES :").str());
  unit_write(unit, Line().X(5).A("ISNOD   CHATYP").str());
  unit_write(unit, Line().X(5).A("   1    TSNFIX    (DEFAULT)").str());
  // The first and last supernodes get their types without a card. With nsnod 4 the cards cover
  // supernodes 2 and 3; with nsnod 2 none is read.
  iword(iwa, p5, 1) = 1;
  iword(iwa, p6, 1) = kTsnFix;
  for (int k = 2; k <= nsnod - 1; ++k) {
    NXTCRD();
    FRDIN1(memory.isnod);
    memory.chatyp = fixed(memory.chatyp, 6);
    DECC1(memory.chatyp, 6);
    if (card_failed()) return false;
    std::string_view rem;
    // Cards must come in ascending order without gaps. A wrong one only marks the group as
    // rejected, so the remaining cards are still read and echoed.
    if (memory.isnod != k) {
      rem = " *** ERROR INPUT ***";
      rejected = true;
    }
    // A text that is not accepted leaves 0, which is stored below; the callers give up on the
    // rejected flag before they go on.
    int type = 0;
    if (memory.chatyp == "TSNBRA") {
      type = kTsnBra;
    } else if (memory.chatyp == "TSNFRE") {
      type = kTsnFre;
    } else if (allow_fix && memory.chatyp == "TSNFIX") {
      type = kTsnFix;
      anchor = true;
    } else {
      rem = "*** ERROR INPUT ***";
      rejected = true;
    }
    iword(iwa, p5, k) = memory.isnod;
    iword(iwa, p6, k) = type;
    unit_write(unit, Line().X(5).I(memory.isnod, 4).X(4).A(memory.chatyp).X(4).A(rem).str());
  }
  iword(iwa, p5, nsnod) = nsnod;
  iword(iwa, p6, nsnod) = kTsnPos;
  unit_write(unit, Line().X(5).I(nsnod, 4).X(4).A("TSNPOS    (DEFAULT)").str());
  return true;
}

// Defines S+28 and reads the vessel card of SA, SB and SC into it and into
// entry 1 of the reference list. Returns false after a reported failure.
bool read_vessel_card(std::string_view name, int S, std::span<std::string> CHVREF,
                      std::span<std::int32_t> IWA, int unit, int& IERR) {
  int p28 = 0;
  if (!define_array(IWA, S + 28, 4, true, p28, kLabelVessel)) {
    fail(name, kLabelVessel, unit, IERR, -10);
    return false;
  }
  // These defaults apply afresh on each call, unlike the items in memory: an omitted item gives
  // NONE or 0, not the value of an earlier vessel.
  int ives = 1;
  std::string chhftr = "NONE  ";
  float xg = 0.0F, yg = 0.0F, zg = 0.0F, hd = 0.0F;
  NXTCRD();
  FRDIN1(ives);
  DECC1(chhftr, 6);
  FRDRE4(xg, yg, zg, hd);
  if (card_failed()) {
    fail(name, kLabelVessel, unit, IERR);
    return false;
  }
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("Support vessel reference :").str());
  // Only one support vessel: its number on the card is not used.
  echo_vessel(unit, 1, "DUMMY INPUT", chhftr, xg, yg, zg, hd);
  // The coordinates and heading are filed as given; the only failure after the definition is a
  // card that cannot be decoded.
  rword(IWA, p28, 1) = xg;
  rword(IWA, p28, 2) = yg;
  rword(IWA, p28, 3) = zg;
  rword(IWA, p28, 4) = hd;
  // With an empty list the reference is echoed but not kept.
  if (!CHVREF.empty()) CHVREF[0] = chhftr;
  return true;
}

// Defines S+2..S+6 (nlin, nlin, nlin, nsnod, nsnod integers); positions out.
bool define_topology(std::span<std::int32_t> IWA, int S, int nlin, int nsnod,
                     std::array<int, 5>& p) {
  // The positions are, in order, line types, supernodes at end 1, supernodes at end 2, supernode
  // numbers and supernode types. Four supernodes give the lengths 3, 3, 3, 4 and 4. The chain
  // stops at the first failure and leaves the later positions unset.
  return define_array(IWA, S + 2, nlin, false, p[0], kLabelDefine) &&
         define_array(IWA, S + 3, nlin, false, p[1], kLabelDefine) &&
         define_array(IWA, S + 4, nlin, false, p[2], kLabelDefine) &&
         define_array(IWA, S + 5, nsnod, false, p[3], kLabelDefine) &&
         define_array(IWA, S + 6, nsnod, false, p[4], kLabelDefine);
}

// The line type card of SC and SD; returns false when it could not be
// decoded, sets rejected for a number outside 1..maxlt.
bool read_line_type(int unit, int& ilinty, int maxlt, bool& rejected) {
  NXTCRD();
  FRDIN1(ilinty);
  if (card_failed()) return false;
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("LINE TYPE NUMBER :").str());
  unit_write(unit,
             Line().X(5).A("LINE TYPE NUMBER ACCORDING TO DATA GROUP C7 :").I(ilinty, 10).str());
  // An out-of-range number is not a decoding failure: the function still returns true, and the
  // caller must test the flag itself.
  rejected = ilinty < 1 || ilinty > maxlt;
  unit_write(unit, Line().X(5).A(rejected ? "*** ERROR INPUT *** " : "").str());
  return true;
}

// The topology of SC and SD (supernode 1 of type end[0], supernode 2 of
// type end[1], one line between them), their boundary card (the two
// coordinates kBoundaryLabels[label[0]] and [label[1]]) and line type card.
// Returns false after a reported failure.
bool read_single_line(std::string_view name, std::string_view title, const int (&end)[2],
                      const int (&label)[2], std::array<float, 2>& b, int& ilinty,
                      std::int32_t& NSNOD, std::int32_t& NLIN, std::span<const std::int32_t> IDIM,
                      int S, int S22, std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  heading(unit, title);
  // Both counts are fixed, so no topology card is read. They are written before anything can fail
  // and therefore stay set after a failed group.
  NSNOD = 2;
  NLIN = 1;
  std::array<int, 5> p{};
  int p22 = 0;
  // S22 holds two reals here, against five for SA and seven for SB, so the meaning of its words
  // depends on the riser type.
  if (!define_topology(IWA, S, 1, 2, p) || !define_array(IWA, S22, 2, true, p22, kLabelDefine)) {
    fail(name, kLabelDefine, unit, IERR, -10);
    return false;
  }
  // The single line runs from supernode 1 to supernode 2.
  iword(IWA, p[1], 1) = 1;
  iword(IWA, p[2], 1) = 2;
  iword(IWA, p[3], 1) = 1;
  iword(IWA, p[3], 2) = 2;
  iword(IWA, p[4], 1) = end[0];
  iword(IWA, p[4], 2) = end[1];

  NXTCRD();
  // Both values are accepted without a range check, unlike the upper-end X-coordinate of SA and
  // SB.
  FRDRE2(b[0], b[1]);
  if (card_failed()) {
    fail(name, kLabelBoundary, unit, IERR);
    return false;
  }
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("BOUNDARY CONDITIONS :").str());
  // For SC the indices 2 and 4 name the level and angle of the upper end; for SD the indices 0 and
  // 3 name those of the lower end.
  echo_fix(unit, kBoundaryLabels[label[0]], b[0], 12, 2, "", 0);
  echo_fix(unit, kBoundaryLabels[label[1]], b[1], 12, 2, "", 0);
  rword(IWA, p22, 1) = b[0];
  rword(IWA, p22, 2) = b[1];

  bool rejected = false;
  if (!read_line_type(unit, ilinty, IDIM[0], rejected)) {
    fail(name, kLabelLineType, unit, IERR);
    return false;
  }
  iword(IWA, p[0], 1) = ilinty;
  if (rejected) {
    fail(name, kLabelLineType, unit, IERR);
    return false;
  }
  return true;
}

}  // namespace

// Puts the retained items back to 0 or blanks, here and in the shared readers. Without it, items
// omitted in a later run could take values from an earlier one.
void riser_groups_reset() {
  memory = SingleRiserMemory{};
  riser_shared_reset();
}

// Takes one card. ITYPE is written only on success, but the next card is made current on both
// paths.
void RISD01(std::int32_t& ITYPE, std::string& CHRSID, std::string& CHPLAY, int unit, int& IERR) {
  IERR = 0;
  heading(unit, "NEW SINGLE RISER");
  CHPLAY = "NONE  ";
  // An omitted identifier leaves the caller's text, brought to six characters, while the pipe-lay
  // type starts again at NONE for each riser.
  CHRSID = fixed(CHRSID, 6);
  std::string chatyp = "      ";
  NXTCRD();
  DECC1(chatyp, 6);
  DECC1(CHRSID, 6);
  static constexpr std::string_view kTypes[5] = {"SA    ", "SB    ", "SC    ", "SD    ", "AR    "};
  int type = 0;
  // The table position plus one is the type code that the dispatcher compares with the group
  // number, so AR gives 5. The entries carry trailing blanks because the decoded text is six
  // characters long; no match leaves 0.
  for (int i = 0; i < 5; ++i) {
    if (chatyp == kTypes[i]) type = i + 1;
  }
  // Read before card_failed is asked, so that an error in this item fails the group as well.
  if (type == 5) DECC1(CHPLAY, 6);
  bool failed = card_failed() || type == 0;
  unit_write(unit, Line().X(5).A("RISER TYPE AND IDENTIFIER :").str());
  echo_text(unit, "SINGLE RISER TYPE . . .:", chatyp, type == 0 ? "*** ERROR INPUT ***" : "", 0);
  echo_text(unit, "RISER IDENTIFIER  . . .:", CHRSID, "", 0);
  if (CHPLAY != "NONE  ") echo_text(unit, "PIPE LAY TYPE . . . . .:", CHPLAY, "", 0);
  if (!failed) {
    ITYPE = type;
  } else {
    IERR = -1;
    ERRRTN("RISD01", 7000, unit, IERR);
    unit_write_empty(unit, 3);
    unit_write(unit, " ERROR READING ** CHATYP **  IN SINGLE RISER DESCRIPTION ");
    unit_write(unit, " FOR SYSTEM WITH IDENTIFIER: " + CHRSID);
  }
  NXTCRD();
}

void RISD02(std::int32_t& NSNOD, std::int32_t& NLIN, std::span<const std::int32_t> IDIM, int S,
            int S22, std::span<std::string> CHVREF, std::span<std::int32_t> IWA, int unit,
            int& IERR) {
  constexpr std::string_view kName = "RISD02";
  constexpr int kw = 40;
  IERR = 0;
  heading(unit, "SINGLE RISER SA");
  NXTCRD();
  FRDIN1(memory.nsnod_sa);
  if (card_failed()) return fail(kName, kLabelTopology, unit, IERR);
  const int nsnod = memory.nsnod_sa;
  echo_int(unit, "NUMBER OF SUPERNODES . . . :", nsnod, nsnod < 2 ? "** ERROR INPUT**" : "", kw);
  // Two supernodes are the least that give a line. A smaller count must not reach the array
  // definitions, where nsnod - 1 would be a length of 0 or less.
  if (nsnod < 2) return fail(kName, kLabelTopology, unit, IERR);
  NSNOD = nsnod;
  NLIN = nsnod - 1;
  std::array<int, 5> p{};
  int p22 = 0;
  if (!define_topology(IWA, S, NLIN, nsnod, p) ||
      !define_array(IWA, S22, 5, true, p22, kLabelDefine)) {
    return fail(kName, kLabelDefine, unit, IERR, -10);
  }

  bool rejected = false;
  unit_write(unit, "");
  if (!read_line_cards(unit, kLineTitles, NLIN, nsnod, IDIM[0], IWA, p[0], p[1], p[2], rejected)) {
    return fail(kName, kLabelLines, unit, IERR);
  }
  if (rejected) return fail(kName, kLabelLines, unit, IERR);

  std::array<float, 5>& b = memory.boundary_sa;
  NXTCRD();
  FRDRE5(b[0], b[1], b[2], b[3], b[4]);
  if (card_failed()) return fail(kName, kLabelBoundary, unit, IERR);
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("BOUNDARY CONDITIONS :").str());
  // All five values are echoed before the group fails. The negated comparison refuses 0 and also a
  // NaN, which a test for b[1] <= 0 would let pass.
  for (int i = 0; i < 5; ++i) {
    const bool bad = i == 1 && !(b[1] > 0.0F);
    if (bad) rejected = true;
    echo_fix(unit, kBoundaryLabels[i], b[i], 12, 2, bad ? " *** ERROR INPUT *** XU > 0. !" : "",
             kw);
  }
  if (rejected) return fail(kName, kLabelBoundary, unit, IERR);
  // SA files the values in card order; SB uses a different order for the same array.
  for (int i = 0; i < 5; ++i) rword(IWA, p22, i + 1) = b[i];

  bool anchor = false;
  // SA accepts no TSNFIX between its ends, so anchor stays false and serves only the shared
  // signature.
  if (!read_supernode_types(unit, nsnod, false, IWA, p[3], p[4], rejected, anchor)) {
    return fail(kName, kLabelTypes, unit, IERR);
  }
  if (rejected) return fail(kName, kLabelTypes, unit, IERR);

  int p18 = 0;
  if (!define_array(IWA, S + 18, nsnod, false, p18, kLabelVessel)) {
    return fail(kName, kLabelVessel, unit, IERR, -10);
  }
  // The last supernode refers to vessel 1, the one entry that read_vessel_card fills.
  iword(IWA, p18, nsnod) = 1;
  // The failure is already reported inside, so a call of fail here would report it twice.
  if (!read_vessel_card(kName, S, CHVREF, IWA, unit, IERR)) return;
  NXTCRD();
}

void RISD03(std::int32_t& NSNOD, std::int32_t& NLIN, std::span<const std::int32_t> IDIM, int S,
            int S22, std::span<std::string> CHVREF, std::span<std::int32_t> IWA, int unit,
            int& IERR) {
  constexpr std::string_view kName = "RISD03";
  constexpr int kw = 48;
  IERR = 0;
  heading(unit, "SINGLE RISER SB");
  // Kept out of memory on purpose of the default: an omitted option means 0, no seafloor contact,
  // whatever the previous SB group had.
  int ibtang = 0;
  NXTCRD();
  FRDIN2(memory.nsnod_sb, ibtang);
  if (card_failed()) return fail(kName, kLabelTopology, unit, IERR);
  const int nsnod = memory.nsnod_sb;
  unit_write(unit, Line().X(5).A("DEFINITION OF TOPOLOGY :").str());
  echo_int(unit, "NUMBER OF SUPERNODES .:", nsnod, nsnod < 2 ? "** ERROR INPUT**" : "", kw);
  bool rejected = nsnod < 2;
  std::string_view brem;
  // The option also decides which card follows the supernode types: 1 and -1 lead to the spring
  // card, 2 to the seafloor definition and 0 to none.
  switch (ibtang) {
    case 0:
      brem = "NO SEAFLOOR CONTACT";
      break;
    case 1:
    case 2:
      brem = "SEAFLOOR CONTACT FORCES";
      break;
    case -1:
      brem = "NEW HORIZONTAL SEAFLOOR";
      break;
    default:
      brem = "*** ERROR INPUT ***";
      rejected = true;
  }
  echo_int(unit, "BOTTOM TANGENT OPTION :", ibtang, "", 0);
  unit_write(unit, Line().X(5).A(remark(brem, kw)).str());
  if (rejected) return fail(kName, kLabelTopology, unit, IERR);
  NSNOD = nsnod;
  NLIN = nsnod - 1;

  std::array<int, 5> p{};
  int p7 = 0, p18 = 0, p22 = 0, p23 = 0;
  if (!define_topology(IWA, S, NLIN, nsnod, p) ||
      !define_array(IWA, S + 7, 2, false, p7, kLabelDefine) ||
      !define_array(IWA, S + 18, nsnod, false, p18, kLabelDefine) ||
      !define_array(IWA, S22, 7, true, p22, kLabelDefine) ||
      !define_array(IWA, S22 + 1, 9, true, p23, kLabelDefine)) {
    return fail(kName, kLabelDefine, unit, IERR, -10);
  }
  // As in SA, only the upper end refers to the vessel.
  iword(IWA, p18, nsnod) = 1;
  iword(IWA, p7, 1) = ibtang;
  iword(IWA, p7, 2) = 0;

  unit_write(unit, "");
  if (!read_line_cards(unit, kLineTitles, NLIN, nsnod, IDIM[0], IWA, p[0], p[1], p[2], rejected)) {
    return fail(kName, kLabelLines, unit, IERR);
  }
  if (rejected) return fail(kName, kLabelLines, unit, IERR);

  // Card order: ZL, XU, ZU, lower angle, upper angle, ZA, XA.
  std::array<float, 7>& b = memory.boundary_sb;
  NXTCRD();
  // One card of seven items, taken in two calls without NXTCRD between them. Since b refers to
  // memory, the 90 degrees forced below also stay as the retained lower angle for a later SB
  // group.
  FRDRE5(b[0], b[1], b[2], b[3], b[4]);
  FRDRE2(b[5], b[6]);
  if (card_failed()) return fail(kName, kLabelBoundary, unit, IERR);
  // The end on a seafloor with springs lies flat on it.
  if (std::abs(ibtang) == 1) b[3] = 90.0F;
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("BOUNDARY CONDITIONS :").str());
  for (int i = 0; i < 5; ++i) {
    const bool bad = i == 1 && !(b[1] > 0.0F);
    if (bad) rejected = true;
    echo_fix(unit, kBoundaryLabels[i], b[i], 12, 2, bad ? " *** ERROR INPUT ***, XU>0 !" : "", kw);
  }
  echo_fix(unit, "Z-COORDINATE OF ADDITIONAL ANCHOR (L). :", b[5], 12, 2, "", kw);
  echo_fix(unit, "X-COORDINATE OF ADDITIONAL ANCHOR (L). :", b[6], 12, 2, "", kw);
  if (rejected) return fail(kName, kLabelBoundary, unit, IERR);
  const float zl = b[0];
  // The anchor level ZA, sixth on the card, goes to word 2 and moves XU to word 3, while XA stays
  // last. Code that uses S22 must therefore expect XU in word 2 for SA but in word 3 for SB.
  const float stored[7] = {b[0], b[5], b[1], b[2], b[3], b[4], b[6]};
  for (int i = 0; i < 7; ++i) rword(IWA, p22, i + 1) = stored[i];

  bool anchor = false;
  if (!read_supernode_types(unit, nsnod, true, IWA, p[3], p[4], rejected, anchor)) {
    return fail(kName, kLabelTypes, unit, IERR);
  }
  if (rejected) return fail(kName, kLabelTypes, unit, IERR);
  // XA is checked only if an intermediate supernode is TSNFIX, and must then lie strictly between
  // 0 and XU: with XU 100, 40 passes while 0 and 100 fail. Without an anchor, ZA and XA are filed
  // unchecked.
  if (anchor && !(b[6] > 0.0F && b[6] < b[1])) {
    unit_write(
        unit,
        Line().X(5).A("X-COORDINATE OF ANCHOR POINT IS OUT OF RANGE, XA = ").F(b[6], 12, 2).str());
    return fail(kName, kLabelTypes, unit, IERR);
  }

  if (std::abs(ibtang) == 1) {
    std::array<float, 5>& s = memory.seafloor_sb;
    // Damping starts at 0 for each group, whereas omitted stiffness and friction items keep their
    // earlier values.
    std::array<float, 3> damping{};
    NXTCRD();
    FRDRE5(s[0], s[1], s[2], s[3], s[4]);
    FRDRE3(damping[0], damping[1], damping[2]);
    if (card_failed()) return fail(kName, kLabelSeafloor, unit, IERR);
    static constexpr std::string_view labels[5] = {
        "VERTICAL STIFFNESS FOR SEAFLOOR (F/L2) :", "AXIAL    STIFFNESS FOR SEAFLOOR (F/L2) :",
        "LATERAL  STIFFNESS FOR SEAFLOOR (F/L2) :", "AXIAL    FRICTION  FOR SEAFLOOR ( - )  :",
        "LATERAL  FRICTION  FOR SEAFLOOR ( - )  :"};
    unit_write(unit, "");
    unit_write(unit, Line().X(5).A("SEAFLOOR SUPPORT CONDITION :").str());
    for (int i = 0; i < 5; ++i) {
      echo_exp(unit, labels[i], s[i], "", 0);
      // Zero is accepted and only negative values are refused; the loop goes on so that all five
      // are echoed first.
      const bool bad = s[i] < 0.0F;
      if (bad) rejected = true;
      unit_write(unit, Line().X(5).A(bad ? "*** ERROR INPUT *** " : "").str());
    }
    if (rejected) return fail(kName, kLabelSeafloor, unit, IERR);
    // With three zeros the damping echo and its check are left out, and the zeros are filed as
    // they are.
    if (damping[0] != 0.0F || damping[1] != 0.0F || damping[2] != 0.0F) {
      if (!echo_seafloor_damping(unit, "Seafloor damping - under implementation:", damping,
                                 {s[0], s[1], s[2]})) {
        rejected = true;
      }
    }
    // Words 1 to 5 hold stiffness and friction, word 6 the level ZL and words 7 to 9 the damping.
    // They are filed before the last test, so refused damping fails the group with the values
    // already in the array.
    for (int i = 0; i < 5; ++i) rword(IWA, p23, i + 1) = s[i];
    rword(IWA, p23, 6) = zl;
    for (int i = 0; i < 3; ++i) rword(IWA, p23, 7 + i) = damping[i];
    if (rejected) return fail(kName, kLabelSeafloor, unit, IERR);
  } else if (ibtang == 2) {
    std::array<float, 5> v{};
    // Option 2 puts other quantities into the same words 1 to 5, so code that uses S22 + 1 must
    // first look at the option in word 1 of S+7.
    if (!read_seafloor_definition(unit, v)) return fail(kName, kLabelSeafloor, unit, IERR);
    for (int i = 0; i < 5; ++i) rword(IWA, p23, i + 1) = v[i];
    // The sloped seafloor takes its reference level from word 6.
    rword(IWA, p23, 6) = zl;
  }

  if (!read_vessel_card(kName, S, CHVREF, IWA, unit, IERR)) return;
  NXTCRD();
}

void RISD04(std::int32_t& NSNOD, std::int32_t& NLIN, std::span<const std::int32_t> IDIM, int S,
            int S22, std::span<std::string> CHVREF, std::span<std::int32_t> IWA, int unit,
            int& IERR) {
  constexpr std::string_view kName = "RISD04";
  // Supernode 1 is free and supernode 2 has a given position. S22 receives ZU in word 1 and the
  // upper angle in word 2.
  if (!read_single_line(kName, "SINGLE RISER SC", {kTsnFre, kTsnPos}, {2, 4}, memory.boundary_sc,
                        memory.line_type_sc, NSNOD, NLIN, IDIM, S, S22, IWA, unit, IERR)) {
    return;
  }
  int p18 = 0;
  // Done after the line type card is accepted, so a group refused earlier leaves S+18 and S+28
  // undefined by this call.
  if (!define_array(IWA, S + 18, 2, false, p18, kLabelVessel)) {
    return fail(kName, kLabelVessel, unit, IERR, -10);
  }
  iword(IWA, p18, 2) = 1;
  if (!read_vessel_card(kName, S, CHVREF, IWA, unit, IERR)) return;
  NXTCRD();
}

// SD is fixed at supernode 1 and free at supernode 2, so it has no vessel: S+18 and S+28 are not
// defined and no vessel card is expected. S22 receives ZL in word 1 and the lower angle in word 2.
void RISD05(std::int32_t& NSNOD, std::int32_t& NLIN, std::span<const std::int32_t> IDIM, int S,
            int S22, std::span<std::int32_t> IWA, int unit, int& IERR) {
  if (!read_single_line("RISD05", "SINGLE RISER SD", {kTsnFix, kTsnFre}, {0, 3}, memory.boundary_sd,
                        memory.line_type_sd, NSNOD, NLIN, IDIM, S, S22, IWA, unit, IERR)) {
    return;
  }
  // The line type card is the last of the group, so this step makes the card after the group
  // current.
  NXTCRD();
}

}  // namespace tendra
