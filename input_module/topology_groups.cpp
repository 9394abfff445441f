/*
 * Reads the cards that describe an arbitrary riser system, checks and echoes them, and stores the
 * topology as numbered arrays inside one integer work array. RISD06 runs a fixed chain of steps
 * that share one ArSystemReading, and a step that returns false ends the chain. The counts come
 * first because they size the arrays and bound the later checks. A card that cannot be decoded
 * stops its step at once, while many bad values are echoed with a remark and stop the step only
 * after its list is finished. Items without defaults sit in a file-level variable that outlives
 * the call until topology_groups_reset clears it.
 */
#include "input_module/topology_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "input_module/group_reader_support.h"
#include "input_module/riser_shared.h"

namespace tendra {

using namespace group_input;

namespace {

constexpr std::string_view kName = "RISD06";
constexpr int kw = 30;
constexpr std::string_view kErr1 = "** ERROR INPUT**";
constexpr std::string_view kErr2 = "** ERROR INPUT **";
constexpr std::string_view kErr3 = "*** ERROR INPUT ***";

// Supernode type codes of the AR system.
constexpr int kTsnPos = 2;
// The two codes for supernodes from the fixed list are told apart by the vessel number: 0 gives
// this one, a positive number gives kTsnPos. Nodes from the free list get kTsnFre.
constexpr int kTsnFx2 = 3;
constexpr int kTsnFre = 5;

// Labels of the steps of RISD06.
constexpr int kLabelControl = 100;
// A label is handed to fail together with the group name, so it tells which step ended the
// reading. Failures to define an array share kLabelDefine, whichever step asked for the array.
constexpr int kLabelBottom = 200;
constexpr int kLabelSeafloor = 300;
constexpr int kLabelDefine = 500;
constexpr int kLabelLines = 600;
constexpr int kLabelFixed = 700;
constexpr int kLabelSkew = 800;
constexpr int kLabelFree = 900;
constexpr int kLabelVessels = 1000;
constexpr int kLabelSprings = 1100;
constexpr int kLabelKillChoke = 1200;
constexpr int kLabelRigid = 1300;

// Per degree to per radian for rotational springs; its inverse turns the
// displacements of a rotational characteristic from degrees to radians.
constexpr float kPerDegToPerRad = 45.0F / 0.7853982F;
// Example: a displacement of 10 degrees is stored as about 0.1745 radians, while a stiffness of 10
// per degree becomes about 573 per radian through the constant above.
constexpr float kDegToRad = 0.7853982F / 45.0F;

// Items without defaults keep their values from card to card and from group
// to group.
struct TopologyMemory {
  int nsnod = 0;
  int isnod = 0;
  float x0 = 0.0F, y0 = 0.0F, z0 = 0.0F;
  int master = 0, slave = 0;
};
// Shared by successive calls of RISD06 and not tied to one reading, so two readings must not run
// at the same time.
TopologyMemory memory;

// A copy of one fixed supernode's data, kept beside the stored arrays so that the echo can be
// sorted by number after the whole list is read. Code runs from 1 to 4 for GLOBAL, SKEW-G, VESSEL
// and SKEW-V, and 0 marks a name that was not recognised. The skew vectors are filled for codes 2
// and 4 and stay zero otherwise.
struct FixedNode {
  int isnod = 0;
  int code = 0;
  std::array<float, 8> xyz{};  // X0 Y0 Z0 X1 Y1 Z1 ROT DIR
  std::array<float, 6> skew{};
};

// What the steps of the AR reader share: where the arrays go, the counts of
// the control card, the seafloor options, the array positions and the
// rejection that lets a list be read to its end before the group stops.
struct ArSystemReading {
  ArSystemReading(std::span<std::int32_t> iwa_, int unit_, int s_, int s22_, int& ierr_)
      : iwa(iwa_), unit(unit_), s(s_), s22(s22_), ierr(ierr_) {}

  // A view of the caller's array, not a copy: what the steps store is in the caller's hands at
  // once, even when a later step stops the group.
  std::span<std::int32_t> iwa;
  int unit;
  int s;    // first integer array of the system block
  int s22;  // first real array
  // Refers to the caller's error variable, so stop reports through it without any step passing a
  // status back.
  int& ierr;

  // These initial values also serve as the defaults of the control card: one fixed supernode and
  // no vessels, springs, connections or kill and choke lines. The number of lines is given its
  // default just before it is read.
  int nsnod = 0, nlin = 0, nsnfix = 1, nves = 0, nricon = 0, nspr = 0, nakc = 0;
  int ibtang = 0, ibot3d = 0;
  float zbot = 0.0F;
  std::array<float, 9> seafloor{};

  // Word positions of element 1 of S+2 .. S+8, S+18, S+19, S+22, S+23,
  // S+28, S+29.
  int p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0, p7 = 0, p8 = 0, p18 = 0, p19 = 0;
  // Zero until define_array sets them. p18 is set at the start of the fixed supernode step, later
  // than the others, and p28 stays 0 when there are no vessels.
  int p22 = 0, p23 = 0, p28 = 0, p29 = 0;

  std::vector<FixedNode> fixed_nodes;
  // Once set by a bad value it is not cleared again during the reading, so a step may test it once
  // after a whole list and still see a fault from the first entry.
  bool rejected = false;

  // The remark of a checked value: blank when it passes, else `text`, and
  // the group is then rejected.
  std::string_view check(bool ok, std::string_view text) {
    // A check is written as an argument of the echo call, so the value is printed with its remark
    // before stop_if_rejected ends the step.
    if (ok) return "";
    rejected = true;
    return text;
  }
  // Ends the group at `label`; false, so that a step returns it.
  bool stop(int label, int status = -1) {
    // The label and status reach the caller through ierr; the default status of -1 is for bad
    // input, and failed array definitions pass -10.
    fail(kName, label, unit, ierr, status);
    return false;
  }
  bool stop_if_rejected(int label) { return rejected ? stop(label) : true; }
  // A supernode number out of range or given before.
  bool bad_supernode(int isnod) const {
    // S+5 doubles as the register of numbers already given: it starts cleared, and a supernode
    // writes its own number into its word. The range tests come first so that the word is not
    // looked up with an index outside the array.
    return isnod < 1 || isnod > nsnod || iword(iwa, p5, isnod) != 0;
  }
  bool stop_at_supernode(int label) {
    // Prints the number held in memory, so the caller must have read it there before calling.
    unit_write(unit, Line().X(5).A("ISNOD = ").I(memory.isnod, 5).A(" *** ERROR INPUT ***").str());
    return stop(label);
  }
};

// Control card 1: the counts of supernodes, lines, fixed supernodes, vessels,
// rigid connections, springs and kill and choke lines.
bool read_ar_counts(ArSystemReading& r, int maxves) {
  NXTCRD();
  FRDIN1(memory.nsnod);
  // Set between the two reads because it depends on the first: 5 supernodes give 4 lines, as in a
  // single chain, unless the card states another number.
  r.nlin = memory.nsnod - 1;
  FRDIN6(r.nlin, r.nsnfix, r.nves, r.nricon, r.nspr, r.nakc);
  if (card_failed()) return r.stop(kLabelControl);
  r.nsnod = memory.nsnod;
  const int unit = r.unit;
  // The supernode count is settled before the others because the number of fixed supernodes is
  // checked against it. A bad count up to the rigid connections stops the step directly, while
  // springs and kill and choke lines are both echoed before the last test.
  echo_int(unit, "Number of supernodes . . . . . . . . :", r.nsnod, r.check(r.nsnod >= 2, kErr1),
           kw);
  if (!r.stop_if_rejected(kLabelControl)) return false;
  echo_int(unit, "Number of lines. . . . . . . . . . . :", r.nlin, r.check(r.nlin >= 1, kErr1), kw);
  if (!r.stop_if_rejected(kLabelControl)) return false;
  echo_int(unit, "Number of fixed supernodes . . . . . :", r.nsnfix,
           r.check(r.nsnfix >= 1 && r.nsnfix <= r.nsnod, kErr1), kw);
  if (!r.stop_if_rejected(kLabelControl)) return false;
  echo_int(unit, "Number of vessels. . . . . . . . . . :", r.nves,
           r.check(r.nves >= 0 && r.nves <= maxves, " ** ERROR INPUT **"), kw);
  if (!r.stop_if_rejected(kLabelControl)) return false;
  // Zero is legal and gets its own remark, so check is reached for nonzero counts only and refuses
  // the negative ones.
  echo_int(unit, "Number of rigid supernode connections:", r.nricon,
           r.nricon == 0 ? "NO RIGID CONNECTIONS PRESENT" : r.check(r.nricon > 0, kErr3), kw);
  if (!r.stop_if_rejected(kLabelControl)) return false;
  echo_int(unit, "Number of springs  . . . . . . . . . :", r.nspr,
           r.nspr == 0 ? "NO SPRINGS" : r.check(r.nspr > 0, kErr3), kw);
  echo_int(unit, "Number of kill & choke lines . . . . :", r.nakc,
           r.nakc == 0 ? "NO KILL & CHOKE LINES" : r.check(r.nakc > 0, kErr3), kw);
  return r.stop_if_rejected(kLabelControl);
}

// Control card 2: the bottom tangent option, the seafloor level and the 3-D
// bottom option.
bool read_ar_seafloor_options(ArSystemReading& r) {
  NXTCRD();
  FRDIN1(r.ibtang);
  FRDRE1(r.zbot);
  FRDIN1(r.ibot3d);
  if (card_failed()) return r.stop(kLabelBottom);
  const int ibtang = r.ibtang;
  const int ibot3d = r.ibot3d;
  std::string_view rem;
  switch (ibtang) {
    case 0:
      rem = "NO SEAFLOOR CONTACT";
      break;
    case 1:
    case 2:
      rem = "SEAFLOOR CONTACT FORCES";
      break;
    case -1:
      rem = "NEW HORIZONTAL SEAFLOOR";
      break;
    default:
      // Passing false to check rejects an unknown option and yields the remark in one go; the step
      // still echoes the remaining options before it stops.
      rem = r.check(false, kErr3);
  }
  echo_int(r.unit, "Bottom tangent option. . . . . . . . :", ibtang, rem, kw);
  // The level matters only for a seafloor with contact and no 3-D bottom, and must then lie below
  // zero. With option 1 and 3-D option 0, a level of -300 passes and 0 is rejected; with option 0
  // the value is echoed as dummy input and not checked.
  if (ibot3d != 0 || ibtang == 0) {
    rem = "*** DUMMY INPUT ***";
  } else {
    rem = r.check(r.zbot < 0.0F, kErr3);
  }
  echo_fix(r.unit, "Z-coordinate of seafloor (L) . . . . :", r.zbot, 10, 2, rem, kw);
  // No value of the 3-D option is rejected. Both 1 and -1 mean a linear spring, 2 and above a
  // softening one, and -2 and below a hardening one.
  if (ibtang == 0) {
    rem = "*** DUMMY INPUT ***";
  } else if (ibot3d == 0) {
    rem = "NO 3-D BOTTOM";
  } else if (std::abs(ibot3d) == 1) {
    rem = " LINEAR VERTICAL SPRING";
  } else if (ibot3d >= 2) {
    rem = " SOFTENING VERTICAL SPRING";
  } else {
    rem = "HARDENING VERTICAL SPRING";
  }
  echo_int(r.unit, "3-D bottom option. . . . . . . . . . :", ibot3d, rem, kw);
  return r.stop_if_rejected(kLabelBottom);
}

// The seafloor card of a flat seafloor with contact (stiffness, friction and
// damping) or the seafloor definition card of a sloping one; the nine words
// of S+23.
bool read_ar_seafloor_data(ArSystemReading& r) {
  std::array<float, 9>& seafloor = r.seafloor;
  // Options 1 and -1 take the contact card, and option 2 takes the definition card when there is
  // no 3-D bottom. In the remaining cases no card is read here and the nine words stay zero.
  if (std::abs(r.ibtang) == 1) {
    std::array<float, 5> s{};
    std::array<float, 3> damping{};
    NXTCRD();
    // Both reads take their items from one card, since no NXTCRD stands between them; the three
    // damping values follow the five support values and default to zero.
    FRDRE5(s[0], s[1], s[2], s[3], s[4]);
    FRDRE3(damping[0], damping[1], damping[2]);
    if (card_failed()) return r.stop(kLabelSeafloor);
    static constexpr std::string_view labels[5] = {
        "Vertical stiffness for seafloor (F/L2) :", "Axial    stiffness for seafloor (F/L2) :",
        "Lateral  stiffness for seafloor (F/L2) :", "Axial    friction  for seafloor ( - )  :",
        "Lateral  friction  for seafloor ( - )  :"};
    unit_write(r.unit, "");
    unit_write(r.unit, Line().X(5).A("Seafloor support condition :").str());
    // Only the vertical stiffness must be greater than zero; the other four may be zero. All five
    // are printed before a rejection stops the step.
    for (int i = 0; i < 5; ++i) {
      echo_exp(r.unit, labels[i], s[i], "", 0);
      unit_write(r.unit, Line().X(5).A(r.check(i == 0 ? s[i] > 0.0F : s[i] >= 0.0F, kErr3)).str());
    }
    if (!r.stop_if_rejected(kLabelSeafloor)) return false;
    // Damping is echoed and checked only when at least one of its values is nonzero, and the
    // helper gets the three stiffnesses along with it.
    if (damping[0] != 0.0F || damping[1] != 0.0F || damping[2] != 0.0F) {
      if (!echo_seafloor_damping(r.unit, "Seafloor damping:", damping, {s[0], s[1], s[2]})) {
        return r.stop(kLabelSeafloor);
      }
    }
    // Order of the stored words: 1 to 5 the card's stiffness and friction values, 6 the seafloor
    // level, 7 to 9 the damping.
    for (int i = 0; i < 5; ++i) seafloor[i] = s[i];
    seafloor[5] = r.zbot;
    for (int i = 0; i < 3; ++i) seafloor[6 + i] = damping[i];
  } else if (r.ibtang == 2 && r.ibot3d == 0) {
    std::array<float, 5> v{};
    if (!read_seafloor_definition(r.unit, v)) return r.stop(kLabelSeafloor);
    // The definition's five values take the places of stiffness and friction, with the level again
    // in word 6; words 7 to 9 stay zero. A reader of S+23 therefore needs the options in S+7 to
    // know which layout it has.
    for (int i = 0; i < 5; ++i) seafloor[i] = v[i];
    seafloor[5] = r.zbot;
  }
  return true;
}

// The arrays of the topology, with the seafloor options and data stored.
// Their words start cleared, so a free supernode's boundary words and the
// ninth word of each supernode record are zero.
bool define_ar_topology_arrays(ArSystemReading& r) {
  const std::span<std::int32_t> iwa = r.iwa;
  const int s = r.s;
  const int s22 = r.s22;
  // The definitions run in order and the first failure skips the rest. The LL factors make the
  // size products 64-bit, so a large supernode count does not overflow an int. With 5 supernodes
  // S+8 gets 30 words and the first real array 45.
  if (!define_array(iwa, s + 2, r.nlin, false, r.p2, kLabelDefine) ||
      !define_array(iwa, s + 3, r.nlin, false, r.p3, kLabelDefine) ||
      !define_array(iwa, s + 4, r.nlin, false, r.p4, kLabelDefine) ||
      !define_array(iwa, s + 5, r.nsnod, false, r.p5, kLabelDefine) ||
      !define_array(iwa, s + 6, r.nsnod, false, r.p6, kLabelDefine) ||
      !define_array(iwa, s + 7, 2, false, r.p7, kLabelDefine) ||
      !define_array(iwa, s + 8, 6LL * r.nsnod, false, r.p8, kLabelDefine) ||
      !define_array(iwa, s + 19, 2LL * r.nsnod, false, r.p19, kLabelDefine) ||
      !define_array(iwa, s22, 9LL * r.nsnod, true, r.p22, kLabelDefine) ||
      !define_array(iwa, s22 + 1, 9, true, r.p23, kLabelDefine) ||
      (r.nves >= 1 && !define_array(iwa, s22 + 6, 4 * r.nves, true, r.p28, kLabelDefine)) ||
      !define_array(iwa, s22 + 7, 6LL * r.nsnod, true, r.p29, kLabelDefine)) {
    return r.stop(kLabelDefine, -10);
  }
  // Positions inside an array count from 1, here and in the loops below, which is why zero-based
  // loop indexes are raised by one.
  iword(iwa, r.p7, 1) = r.ibtang;
  iword(iwa, r.p7, 2) = r.ibot3d;
  for (int i = 0; i < 9; ++i) rword(iwa, r.p23, i + 1) = r.seafloor[i];
  return true;
}

// The line cards: line type and end supernodes of every line.
bool read_ar_lines(ArSystemReading& r, int max_line_type) {
  static constexpr std::string_view kLineTitles[3] = {
      "Supernode identification :", "Line type no, supernode at end 1 and 2 :",
      "ILINTY   ISNOD1    ISNOD2"};
  unit_write(r.unit, "");
  // The helper has two ways to refuse the lines: a false return ends the step here, and the
  // rejected flag passed to it is tested after it returns.
  if (!read_line_cards(r.unit, kLineTitles, r.nlin, r.nsnod, max_line_type, r.iwa, r.p2, r.p3, r.p4,
                       r.rejected)) {
    return r.stop(kLabelLines);
  }
  return r.stop_if_rejected(kLabelLines);
}

// Card A of a fixed supernode, checked, echoed and stored in S+5, S+6, S+8,
// S+18 and S+19; the node's number and reference system code go to `fn`.
bool read_fixed_supernode_codes(ArSystemReading& r, FixedNode& fn) {
  const std::span<std::int32_t> iwa = r.iwa;
  const int unit = r.unit;
  // Defaults of the card: no vessel connection and all six degrees of freedom fixed. The texts are
  // padded to their field widths of 6 and 3, which is why the later comparison is with "NO " and
  // not "NO".
  int ipos = 0;
  std::array<int, 6> c = {1, 1, 1, 1, 1, 1};
  std::string chref = "      ";
  std::string chupro = "NO ";
  NXTCRD();
  FRDIN2(memory.isnod, ipos);
  FRDIN6(c[0], c[1], c[2], c[3], c[4], c[5]);
  DECC1(chref, 6);
  DECC1(chupro, 3);
  if (card_failed()) return r.stop(kLabelFixed);
  const int isnod = memory.isnod;
  // A bad number stops the group at once instead of being collected like the other faults, because
  // it is used as an index in the lines that follow.
  if (r.bad_supernode(isnod)) return r.stop_at_supernode(kLabelFixed);
  iword(iwa, r.p5, isnod) = isnod;
  bool bad = false;
  bool any_fixed = false;
  // Each code must be 0 or 1, and at least one must be 1. Six zeros describe a free node, which
  // belongs in the list of free supernodes.
  for (int v : c) {
    if (v != 0 && v != 1) bad = true;
    if (v == 1) any_fixed = true;
  }
  if (!any_fixed) {
    unit_write(unit, Line().X(5).A("*Free node specified as fixed node:").str());
    bad = true;
  }
  // Vessels are referred to by number, so the upper limit is the vessel count from the control
  // card; 0 means no connection.
  if (ipos < 0 || ipos > r.nves) bad = true;
  int code = 0;
  if (chref == "GLOBAL") {
    code = 1;
  } else if (chref == "SKEW-G") {
    code = 2;
  } else if (chref == "VESSEL") {
    code = 3;
  } else if (chref == "SKEW-V") {
    code = 4;
  } else {
    // A blank field means that no reference system was given, as there is no default; the wording
    // of the message separates that from a misspelt name.
    unit_write(unit,
               Line()
                   .X(5)
                   .A(chref == "      " ? "* Specify reference system for boundaries (GLOBAL, "
                                        : "* Error in reference system for boundaries (GLOBAL, ")
                   .A("SKEW-G, VESSEL, SKEW-V):")
                   .str());
    bad = true;
  }
  // The two vessel-based systems need a vessel to refer to, so they are refused when the vessel
  // number is 0, even though 0 is legal for the other systems.
  if ((code == 3 || code == 4) && ipos < 1) {
    unit_write(
        unit,
        Line().X(5).A("* Not possible to specify vessel bounadaries for ").A("super node:").str());
    bad = true;
  }
  int flag = 0;
  if (chupro == "YES") {
    flag = 1;
  } else if (chupro != "NO ") {
    bad = true;
  }
  // The faults of this card are only noted here. The node is still echoed and stored, and
  // read_fixed_supernodes stops the group once the whole list is read.
  if (bad) r.rejected = true;
  unit_write(unit, Line()
                       .X(5)
                       .I(isnod, 5)
                       .I(ipos, 5)
                       .I(c[0], 4)
                       .I(c[1], 4)
                       .I(c[2], 4)
                       .I(c[3], 5)
                       .I(c[4], 5)
                       .I(c[5], 5)
                       .X(3)
                       .A(chref)
                       .X(2)
                       .A(chupro)
                       .X(3)
                       .A(remark(bad ? kErr2 : "", kw))
                       .str());
  iword(iwa, r.p6, isnod) = ipos == 0 ? kTsnFx2 : kTsnPos;
  iword(iwa, r.p18, isnod) = ipos;
  // Six words per supernode, placed by supernode number and not by card order: supernode 3 takes
  // words 13 to 18 of S+8, and its code and flag take words 5 and 6 of S+19.
  for (int i = 0; i < 6; ++i) iword(iwa, r.p8, 6 * (isnod - 1) + i + 1) = c[i];
  iword(iwa, r.p19, 2 * isnod - 1) = code;
  iword(iwa, r.p19, 2 * isnod) = flag;
  fn.isnod = isnod;
  fn.code = code;
  return true;
}

// Cards B and C of a fixed supernode: its positions (S+22) and, for a skew
// reference system, its two skew vectors (S+29).
bool read_fixed_supernode_positions(ArSystemReading& r, FixedNode& fn) {
  const int isnod = fn.isnod;
  NXTCRD();
  FRDRE3(memory.x0, memory.y0, memory.z0);
  std::array<float, 8>& x = fn.xyz;
  // The stressfree position is copied into X1, Y1 and Z1 as their default, with zero rotation and
  // direction. This must stand between the two reads, so that coordinates missing from the second
  // part of the card mean an unmoved node.
  x = {memory.x0, memory.y0, memory.z0, memory.x0, memory.y0, memory.z0, 0.0F, 0.0F};
  FRDRE5(x[3], x[4], x[5], x[6], x[7]);
  if (card_failed()) return r.stop(kLabelFixed);
  // Records are nine words apart but eight are written: supernode 2 fills words 10 to 17 and
  // leaves word 18 zero.
  for (int i = 0; i < 8; ++i) rword(r.iwa, r.p22, 9 * (isnod - 1) + i + 1) = x[i];
  if (fn.code == 2 || fn.code == 4) {
    std::array<float, 6>& v = fn.skew;
    // The default vectors are the x and y axes. For nodes without a skew system no third card is
    // read and their words in S+29 stay zero.
    v = {1.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F};
    NXTCRD();
    FRDRE6(v[0], v[1], v[2], v[3], v[4], v[5]);
    if (card_failed()) return r.stop(kLabelFixed);
    for (int i = 0; i < 6; ++i) rword(r.iwa, r.p29, 6 * (isnod - 1) + i + 1) = v[i];
  }
  return true;
}

// The fixed supernodes: S+18, the table heading, then the cards of each
// node; all are read before a rejection stops the group.
bool read_fixed_supernodes(ArSystemReading& r) {
  // Must come before the loop, as each supernode's vessel number is written into this array
  // through p18.
  if (!define_array(r.iwa, r.s + 18, r.nsnod, false, r.p18, kLabelDefine)) {
    return r.stop(kLabelDefine, -10);
  }
  const int unit = r.unit;
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("Boundary conditions for fixed or prescriebed supernodes:").str());
  unit_write(unit, Line().X(5).A("IPOS = 0 :  No connection to support vessel").str());
  unit_write(unit, Line().X(5).A("IPOS > 0 :  Connection to support vessel nr ipos").str());
  unit_write(unit, Line().X(5).A("IX   = 0 :  X-dof is free").str());
  unit_write(unit, Line().X(5).A("IX   = 1 :  X-dof is fixed or prescribed").str());
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("ISNOD IPOS  IX  IY  IZ  IRX  IRY  IRZ   CHREF  CHUPRO").str());
  for (int n = 1; n <= r.nsnfix; ++n) {
    FixedNode fn;
    if (!read_fixed_supernode_codes(r, fn) || !read_fixed_supernode_positions(r, fn)) {
      return false;
    }
    r.fixed_nodes.push_back(fn);
  }
  return r.stop_if_rejected(kLabelFixed);
}

// Echo of the fixed supernodes in increasing supernode number: both
// configurations, then the skew systems, whose two vectors must differ.
bool echo_fixed_supernodes(ArSystemReading& r) {
  std::vector<FixedNode>& fixed_nodes = r.fixed_nodes;
  const int unit = r.unit;
  // Sorting touches only the local copies; the stored arrays are indexed by supernode number and
  // do not depend on the order. Numbers cannot repeat here because bad_supernode has refused
  // duplicates.
  std::sort(fixed_nodes.begin(), fixed_nodes.end(),
            [](const FixedNode& a, const FixedNode& b) { return a.isnod < b.isnod; });
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("Stressfree configuration :").str());
  unit_write(unit, Line().X(5).A("ISNOD          X0          Y0          Z0").str());
  for (const FixedNode& f : fixed_nodes) {
    unit_write(
        unit,
        Line().X(5).I(f.isnod, 5).F(f.xyz[0], 12, 2).F(f.xyz[1], 12, 2).F(f.xyz[2], 12, 2).str());
  }
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("Static equilibrium configuration :").str());
  unit_write(
      unit,
      Line().X(5).A("ISNOD          X1          Y1          Z1    ROT(DEG)    DIR(DEG)").str());
  bool any_skew = false;
  for (const FixedNode& f : fixed_nodes) {
    Line ln;
    ln.X(5).I(f.isnod, 5);
    // Elements 3 to 7 are the equilibrium position, the rotation and the direction; elements 0 to
    // 2 went into the table above.
    for (int i = 3; i < 8; ++i) ln.F(f.xyz[i], 12, 2);
    unit_write(unit, ln.str());
    if (f.code == 2 || f.code == 4) any_skew = true;
  }
  if (!any_skew) return true;
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("Specified skew boundary systems").str());
  unit_write(unit, Line().X(5).A("ISNOD   first vector                  second vector").str());
  for (const FixedNode& f : fixed_nodes) {
    if (f.code != 2 && f.code != 4) continue;
    const std::array<float, 6>& v = f.skew;
    // Compares the components for exact equality, so a node is rejected only when all three pairs
    // are equal. The remaining skew systems are still listed before the step stops.
    const bool same = v[0] == v[3] && v[1] == v[4] && v[2] == v[5];
    Line ln;
    ln.X(5).I(f.isnod, 5);
    for (int i = 0; i < 6; ++i) ln.F(v[i], 8, 3);
    ln.X(2).A(r.check(!same, kErr2));
    unit_write(unit, ln.str());
  }
  return r.stop_if_rejected(kLabelSkew);
}

// The free supernodes: number and stressfree position of each.
bool read_free_supernodes(ArSystemReading& r) {
  // The control card limits the fixed count to the supernode count, so this leaves early only when
  // the two are equal.
  if (r.nsnod <= r.nsnfix) return true;
  const std::span<std::int32_t> iwa = r.iwa;
  const int unit = r.unit;
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("BOUNDARY CONDITIONS FOR FREE SUPERNODES:").str());
  unit_write(unit, Line().X(5).A("Stressfree configuration :").str());
  unit_write(unit, Line().X(5).A("ISNOD          X0          Y0          Z0").str());
  // Reads one card for each supernode not in the fixed list: 5 supernodes with 2 fixed give 3
  // cards. As duplicates are refused against both lists, a completed loop has met each number from
  // 1 to nsnod exactly once.
  for (int n = r.nsnfix + 1; n <= r.nsnod; ++n) {
    NXTCRD();
    FRDIN1(memory.isnod);
    FRDRE3(memory.x0, memory.y0, memory.z0);
    if (card_failed()) return r.stop(kLabelFree);
    const int isnod = memory.isnod;
    if (r.bad_supernode(isnod)) return r.stop_at_supernode(kLabelFree);
    iword(iwa, r.p5, isnod) = isnod;
    iword(iwa, r.p6, isnod) = kTsnFre;
    for (int i = 1; i <= 6; ++i) iword(iwa, r.p8, 6 * (isnod - 1) + i) = 0;
    // Only the stressfree position is known for a free node, so the other six words of its record
    // keep their zeros.
    rword(iwa, r.p22, 9 * (isnod - 1) + 1) = memory.x0;
    rword(iwa, r.p22, 9 * (isnod - 1) + 2) = memory.y0;
    rword(iwa, r.p22, 9 * (isnod - 1) + 3) = memory.z0;
    unit_write(
        unit,
        Line().X(5).I(isnod, 5).F(memory.x0, 12, 2).F(memory.y0, 12, 2).F(memory.z0, 12, 2).str());
  }
  return true;
}

// The support vessels: read and echoed, sorted by vessel number into the
// reference list and S+28, then refused when a number or an identifier is
// given twice.
bool read_ar_support_vessels(ArSystemReading& r, std::span<std::string> chvref) {
  const int nves = r.nves;
  // Leaving here also avoids p28, which has no array behind it when there are no vessels.
  if (nves < 1) return true;
  const int unit = r.unit;
  // Vessel work tables: number, XG, YG, ZG, HEADNG, and the identifier.
  std::vector<int> ves_no;
  std::vector<std::array<float, 4>> ves_pos;
  std::vector<std::string> ves_id;
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("Support vessel reference :").str());
  for (int n = 1; n <= nves; ++n) {
    // Defaults are set afresh for each card. Two vessels that both keep the identifier "NONE"
    // count as a duplicate further down.
    int ives = 1;
    std::string chhftr = "NONE  ";
    std::array<float, 4> pos{};
    NXTCRD();
    FRDIN1(ives);
    DECC1(chhftr, 6);
    FRDRE4(pos[0], pos[1], pos[2], pos[3]);
    if (card_failed()) return r.stop(kLabelVessels);
    unit_write(unit, Line().X(5).A(std::string(40, '-')).str());
    echo_vessel(unit, ives, r.check(ives >= 0 && ives <= nves, " ** ERROR INPUT **"), chhftr,
                pos[0], pos[1], pos[2], pos[3]);
    ves_no.push_back(ives);
    ves_pos.push_back(pos);
    ves_id.push_back(chhftr);
  }
  // Exchange sort by vessel number; each vessel keeps its identifier and
  // position.
  for (int i = 0; i < nves - 1; ++i) {
    for (int j = i + 1; j < nves; ++j) {
      if (ves_no[j] < ves_no[i]) {
        std::swap(ves_no[i], ves_no[j]);
        std::swap(ves_pos[i], ves_pos[j]);
        std::swap(ves_id[i], ves_id[j]);
      }
    }
  }
  for (int i = 0; i < nves; ++i) {
    // Slot i takes the vessel that is i-th in number order. The size test protects a reference
    // list shorter than the vessel count; identifiers beyond its end are not handed back.
    if (static_cast<std::size_t>(i) < chvref.size()) chvref[i] = ves_id[i];
    // Four words per vessel in the order of the card: the second vessel takes words 5 to 8.
    for (int k = 0; k < 4; ++k) rword(r.iwa, r.p28, 4 * i + k + 1) = ves_pos[i][k];
  }
  for (int i = 0; i < nves; ++i) {
    // Both loops run over all vessels, so a clashing pair is reported twice, once from each side.
    // The test on i == j keeps a vessel from clashing with itself.
    for (int j = 0; j < nves; ++j) {
      if (i == j) continue;
      if (ves_no[i] == ves_no[j]) {
        unit_write(unit, Line()
                             .X(5)
                             .A("Vessel no,: ")
                             .I(ves_no[i], 3)
                             .A(" is specified more than once !!")
                             .str());
        r.rejected = true;
      }
      if (ves_id[i] == ves_id[j]) {
        unit_write(unit, Line()
                             .X(5)
                             .A("Transferfunction ID : ")
                             .A(ves_id[i])
                             .A(" is specified more than once !!")
                             .str());
        r.rejected = true;
      }
    }
  }
  return r.stop_if_rejected(kLabelVessels);
}

// The points of a nonlinear spring's characteristic, from one card, checked
// and appended to the spring values.
bool read_ar_spring_characteristic(ArSystemReading& r, int npts, int dof, bool rotational,
                                   std::vector<float>& values) {
  const int unit = r.unit;
  unit_write(unit, Line().X(5).A("Non-linear spring charcteristic:").str());
  unit_write(unit, Line().X(5).A(" Force/moment   Displacement").str());
  unit_write(unit, Line().X(5).A("   (F or FL)     (L or deg) ").str());
  float force = 0.0F, disp = 0.0F, prev_force = 0.0F, prev_disp = 0.0F;
  NXTCRD();
  for (int k = 1; k <= npts; ++k) {
    FRDRE2(force, disp);
    // An undecodable point fails the group like every other card.
    if (card_failed()) return r.stop(kLabelSprings);
    bool ok = true;
    if (k == 1) {
      // For degree-of-freedom codes above 6 the curve must start at the origin; for 1 to 6 the
      // first point is free. From the second point on, force and displacement must both grow
      // strictly, so a repeated value is rejected.
      if (dof > 6) ok = force == 0.0F && disp == 0.0F;
    } else {
      ok = force > prev_force && disp > prev_disp;
    }
    unit_write(
        unit,
        Line().X(5).PE(force, 13, 4).PE(disp, 15, 4).X(2).A(remark(r.check(ok, kErr3), kw)).str());
    prev_force = force;
    prev_disp = disp;
    values.push_back(force);
    // Converted only after the echo, so the table shows the degrees that were given. The force or
    // moment is stored unchanged.
    values.push_back(rotational ? disp * kDegToRad : disp);
  }
  return r.stop_if_rejected(kLabelSprings);
}

// Spring n: its card checked and echoed, its record stored in S+13 (at p13)
// and its values appended.
bool read_ar_spring(ArSystemReading& r, int n, int p13, std::vector<float>& values) {
  const int unit = r.unit;
  int line = 0, seg = 0, node = 0, dof = 0;
  float stiff = 0.0F, damp = 0.0F, spdamp = 0.0F;
  NXTCRD();
  FRDIN4(line, seg, node, dof);
  FRDRE3(stiff, damp, spdamp);
  if (card_failed()) return r.stop(kLabelSprings);
  unit_write(unit, "");
  // A negative node number names a supernode directly: -3 means supernode 3, and line and segment
  // are then not checked. Otherwise the node is local to a segment of a line, and 0 is refused.
  if (node < 0) {
    echo_int(unit, "Supernode number . . . . . . . . . . . . :", -node,
             r.check(-node <= r.nsnod, kErr3), kw);
  } else {
    echo_int(unit, "Line number  . . . . . . . . . . . . . . :", line,
             r.check(line >= 1 && line <= r.nlin, kErr3), kw);
    echo_int(unit, "Local segment within line  . . . . . . . :", seg, r.check(seg >= 1, kErr3), kw);
    echo_int(unit, "Local node within segment  . . . . . . . :", node, r.check(node != 0, kErr3),
             kw);
  }
  const bool dof_ok = (dof >= 1 && dof <= 6) || dof == 12 || dof == 13 || dof == 21 || dof == 23 ||
                      dof == 31 || dof == 32;
  echo_int(unit, "Degree of freedom  . . . . . . . . . . . :", dof, r.check(dof_ok, kErr3), kw);
  int npts = 1;
  // A negative stiffness is no stiffness but a point count with its sign turned: -4 announces a
  // characteristic of 4 points. Zero and above mean a linear spring.
  if (stiff < 0.0F) {
    // Points beyond what the free storage could hold are rejected before
    // any is read: their values would go nowhere.
    const double points = std::nearbyint(-static_cast<double>(stiff));
    // Each point needs two words, so half of the free words is the largest number of points that
    // could be stored.
    const double room = DMSFRE(r.iwa) / 2.0;
    // The count stays a double until it is known to fit. With room for 1000 points, a request for
    // 5000 is echoed as 1001 and rejected; the cap of 2.0e9 keeps the conversion within an int.
    npts = points > room ? static_cast<int>(std::min(room + 1.0, 2.0e9)) : static_cast<int>(points);
    unit_write(unit, Line().X(5).A("Nonlinear spring,").str());
    echo_int(unit, "No of points in stiffness characteristic :", npts,
             r.check(npts >= 2 && points <= room, kErr3), kw);
  } else {
    echo_exp(unit, "Linear spring stiffness (F/L or FL/deg)  :", stiff, "", kw);
  }
  echo_exp(unit, "Linear damping  (FT/L or FLT/deg)  . . . :", damp, r.check(damp >= 0.0F, kErr3),
           kw);
  echo_exp(unit, "Stiffness proportional damping . . . . . :", spdamp,
           r.check(spdamp >= 0.0F, kErr3), kw);
  // Stopping here keeps a bad point count from driving the reading of the characteristic, and a
  // bad spring from being recorded.
  if (!r.stop_if_rejected(kLabelSprings)) return false;

  const bool rotational = dof >= 4 && dof <= 6;
  // Position, counted from 1, of the spring's first value in S+25, taken before anything is
  // appended. A linear spring adds 4 values, so a spring after one linear spring starts at 5; a
  // spring with 3 points adds 2 + 6 = 8.
  const int first = static_cast<int>(values.size()) + 1;
  iword(r.iwa, p13, 6 * (n - 1) + 1) = node;
  iword(r.iwa, p13, 6 * (n - 1) + 2) = dof;
  iword(r.iwa, p13, 6 * (n - 1) + 3) = line;
  iword(r.iwa, p13, 6 * (n - 1) + 4) = seg;
  iword(r.iwa, p13, 6 * (n - 1) + 5) = first;
  iword(r.iwa, p13, 6 * (n - 1) + 6) = npts;
  // Damping and linear stiffness of rotational springs are given per degree and stored per radian.
  // The stiffness proportional damping is stored as given.
  values.push_back(rotational ? damp * kPerDegToPerRad : damp);
  values.push_back(spdamp);
  if (stiff >= 0.0F) {
    // A linear spring is stored as a single point, its stiffness followed by zero, so that the
    // value list has the same layout of two damping words and then pairs.
    values.push_back(rotational ? stiff * kPerDegToPerRad : stiff);
    values.push_back(0.0F);
    return true;
  }
  return read_ar_spring_characteristic(r, npts, dof, rotational, values);
}

// Springs and dampers: S+13 with a record per spring, then S+25 with the
// values of all of them.
bool read_ar_springs(ArSystemReading& r) {
  if (r.nspr < 1) return true;
  int p13 = 0;
  if (!define_array(r.iwa, r.s + 13, 6LL * r.nspr, false, p13, kLabelDefine)) {
    return r.stop(kLabelDefine, -10);
  }
  unit_write(r.unit, "");
  unit_write(r.unit, Line().X(5).A("Springs and dampers in global reference frame:").str());
  // Values are collected here first because their total depends on the point counts on the cards;
  // S+25 can be sized only after the last spring is read.
  std::vector<float> values;
  for (int n = 1; n <= r.nspr; ++n) {
    if (!read_ar_spring(r, n, p13, values)) return false;
  }
  int p25 = 0;
  if (!define_array(r.iwa, r.s22 + 3, static_cast<int>(values.size()), true, p25, kLabelDefine)) {
    return r.stop(kLabelDefine, -10);
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    rword(r.iwa, p25, static_cast<int>(i) + 1) = values[i];
  }
  return true;
}

// Kill and choke lines: S+14 and S+26, one card per line with the riser
// lines it follows.
bool read_ar_kill_choke_lines(ArSystemReading& r) {
  const int nakc = r.nakc;
  const int nlin = r.nlin;
  if (nakc < 1) return true;
  const std::span<std::int32_t> iwa = r.iwa;
  const int unit = r.unit;
  int p14 = 0, p26 = 0;
  // Each record of S+14 has room for the type, the number of followed lines and up to nlin line
  // numbers. With 4 riser lines a record is 6 words long.
  if (!define_array(iwa, r.s + 14, (nlin + 2LL) * nakc, false, p14, kLabelDefine) ||
      !define_array(iwa, r.s22 + 4, 4LL * nakc, true, p26, kLabelDefine)) {
    return r.stop(kLabelDefine, -10);
  }
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("Kill and choke lines :").str());
  unit_write(unit, Line().X(5).A("Line type = 1 :  internal line").str());
  unit_write(unit, Line().X(5).A("Line type = 2 :  external line").str());
  unit_write(unit, Line()
                       .X(5)
                       .A("Line   outer    mass per      mass per  ")
                       .A("   Tension   riser lines")
                       .str());
  unit_write(unit, Line().X(5).A("Type   Diam.   unit length   unit length").str());
  unit_write(unit, Line().X(5).A("                 OF LINE     OF CONTENTS").str());
  unit_write(unit, Line().X(5).A("        (L)       (M/L)         (M/L)        (F)").str());
  int kc_err = 0;
  for (int n = 1; n <= nakc; ++n) {
    int type = 0, nfollow = 1;
    float od = 0.0F, ml = 0.0F, mc = 0.0F, tension = 0.0F;
    NXTCRD();
    FRDIN1(type);
    FRDRE4(od, ml, mc, tension);
    FRDIN1(nfollow);
    // Limits the reading and the storing to what a record can hold, even when the given count is
    // illegal. The count itself is checked unclamped below, so 9 of 4 lines reads four numbers and
    // is still rejected.
    const int nread = std::clamp(nfollow, 0, nlin);
    std::vector<int> lines(static_cast<std::size_t>(nread));
    for (int k = 0; k < nread; ++k) {
      // The default for the k-th followed line is line k, so a card that gives only the count
      // follows the first lines of the riser.
      lines[k] = k + 1;
      FRDIN1(lines[k]);
    }
    if (card_failed()) return r.stop(kLabelKillChoke);
    const bool ok = (type == 1 || type == 2) && od >= 0.0F && ml >= 0.0F && mc >= 0.0F &&
                    tension >= 0.0F && nfollow >= 1 && nfollow <= nlin;
    unit_write(unit, Line()
                         .X(5)
                         .I(type, 4)
                         .F(od, 8, 3)
                         .PE(ml, 13, 4)
                         .PE(mc, 13, 4)
                         .PE(tension, 12, 4)
                         .I(nfollow, 5)
                         .A(" Line(S):")
                         .X(2)
                         .A(r.check(ok, kErr3))
                         .str());
    // Word offset of this line's record: with 4 riser lines, the second one starts after word 6,
    // with its type in word 7 and its followed lines from word 9.
    const int base = (nlin + 2) * (n - 1);
    iword(iwa, p14, base + 1) = type;
    iword(iwa, p14, base + 2) = nfollow;
    for (int k = 0; k < nread; ++k) {
      const bool line_ok = lines[k] >= 1 && lines[k] <= nlin;
      if (!line_ok) {
        unit_write(unit, Line().X(5).A("Illegal line number:").I(lines[k], 5).str());
        // Wrong line numbers are counted here and do not set the rejected flag. Two of them end
        // the group with status -2, or -3 if a value was rejected as well.
        --kc_err;
      }
      unit_write(unit, Line().X(60).I(lines[k], 5).X(2).A(line_ok ? "" : kErr2).str());
      iword(iwa, p14, base + 3 + k) = lines[k];
    }
    rword(iwa, p26, 4 * (n - 1) + 1) = od;
    rword(iwa, p26, 4 * (n - 1) + 2) = ml;
    rword(iwa, p26, 4 * (n - 1) + 3) = mc;
    rword(iwa, p26, 4 * (n - 1) + 4) = tension;
  }
  // Each rejected riser line number lowers the status by one more.
  if (r.rejected || kc_err < 0) return r.stop(kLabelKillChoke, (r.rejected ? -1 : 0) + kc_err);
  return true;
}

// Rigid connections: master and slave supernode pairs in S+17.
bool read_ar_rigid_connections(ArSystemReading& r) {
  if (r.nricon < 1) return true;
  const int unit = r.unit;
  int p17 = 0;
  if (!define_array(r.iwa, r.s + 17, 2LL * r.nricon, false, p17, kLabelDefine)) {
    return r.stop(kLabelDefine, -10);
  }
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("Rigid connectivity : ").str());
  unit_write(unit, Line().X(5).A("Master node no.    Slave node no.").str());
  for (int n = 1; n <= r.nricon; ++n) {
    NXTCRD();
    FRDIN2(memory.master, memory.slave);
    if (card_failed()) return r.stop(kLabelRigid);
    const bool ok = memory.master >= 1 && memory.slave >= 1;
    unit_write(
        unit,
        Line().X(5).I(memory.master, 15).I(memory.slave, 18).X(2).A(r.check(ok, kErr3)).str());
    // Pair n takes two neighbouring words, master first: the third pair goes into words 5 and 6.
    // Pairs are stored before the rejection is tested, after the whole list.
    iword(r.iwa, p17, 2 * n - 1) = memory.master;
    iword(r.iwa, p17, 2 * n) = memory.slave;
  }
  return r.stop_if_rejected(kLabelRigid);
}

}  // namespace

void topology_groups_reset() {
  // Without this reset, an item left out of a card could take its value from an earlier run. The
  // shared riser state is cleared along with it.
  memory = TopologyMemory{};
  riser_shared_reset();
}

void RISD06(std::int32_t& NSNOD, std::int32_t& NLIN, std::int32_t& NSPR, std::int32_t& NAKC,
            std::int32_t& NRICON, std::span<const std::int32_t> IDIM, std::int32_t& NVES,
            int MAXVES, std::span<std::string> CHVREF, int S, int S22, std::span<std::int32_t> IWA,
            int unit, int& IERR) {
  // Cleared before any step, so it stays 0 when all of them succeed; the steps change it through
  // the reference held by the reading.
  IERR = 0;
  ArSystemReading r(IWA, unit, S, S22, IERR);
  heading(unit, "ARBITRARY SYSTEM AR");
  if (!read_ar_counts(r, MAXVES)) return;
  // The counts go to the caller once the first control card has passed, so they are set even when
  // a later step stops the group. If that card itself fails, the caller's old values remain.
  NSNOD = r.nsnod;
  NLIN = r.nlin;
  NVES = r.nves;
  NRICON = r.nricon;
  NSPR = r.nspr;
  NAKC = r.nakc;
  if (!read_ar_seafloor_options(r)) return;
  if (!read_ar_seafloor_data(r)) return;
  if (!define_ar_topology_arrays(r)) return;
  // The first dimension is the highest line type number a line may refer to, so IDIM must hold at
  // least one element.
  if (!read_ar_lines(r, IDIM[0])) return;
  // Fixed supernodes come before free ones because the number of free cards is what the fixed list
  // leaves over, and both mark their numbers in S+5.
  if (!read_fixed_supernodes(r)) return;
  if (!echo_fixed_supernodes(r)) return;
  if (!read_free_supernodes(r)) return;
  if (!read_ar_support_vessels(r, CHVREF)) return;
  if (!read_ar_springs(r)) return;
  if (!read_ar_kill_choke_lines(r)) return;
  if (!read_ar_rigid_connections(r)) return;
  // Moves on to the card after the group. The early returns above skip this, so a stopped group
  // leaves the reader at the card where it ended.
  NXTCRD();
}

}  // namespace tendra
