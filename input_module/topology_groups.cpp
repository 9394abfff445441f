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
constexpr int kTsnFx2 = 3;
constexpr int kTsnFre = 5;

// Labels of the steps of RISD06.
constexpr int kLabelControl = 100;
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
constexpr float kDegToRad = 0.7853982F / 45.0F;

// Items without defaults keep their values from card to card and from group
// to group.
struct TopologyMemory {
  int nsnod = 0;
  int isnod = 0;
  float x0 = 0.0F, y0 = 0.0F, z0 = 0.0F;
  int master = 0, slave = 0;
};
TopologyMemory memory;

struct FixedNode {
  int isnod = 0;
  int code = 0;
  std::array<float, 8> xyz{};  // X0 Y0 Z0 X1 Y1 Z1 ROT DIR
  std::array<float, 6> skew{};
};

}  // namespace

void topology_groups_reset() {
  memory = TopologyMemory{};
  riser_shared_reset();
}

void RISD06(std::int32_t& NSNOD, std::int32_t& NLIN, std::int32_t& NSPR, std::int32_t& NAKC,
            std::int32_t& NRICON, std::span<const std::int32_t> IDIM, std::int32_t& NVES,
            int MAXVES, std::span<std::string> CHVREF, int S, int S22, std::span<std::int32_t> IWA,
            int unit, int& IERR) {
  IERR = 0;
  heading(unit, "ARBITRARY SYSTEM AR");
  // Vessel work tables: number, XG, YG, ZG, HEADNG, and the identifier.
  std::vector<int> ves_no;
  std::vector<std::array<float, 4>> ves_pos;
  std::vector<std::string> ves_id;

  // Control card 1.
  int nlin = 0, nsnfix = 1, nves = 0, nricon = 0, nspr = 0, nakc = 0;
  NXTCRD();
  FRDIN1(memory.nsnod);
  nlin = memory.nsnod - 1;
  FRDIN6(nlin, nsnfix, nves, nricon, nspr, nakc);
  if (card_failed()) return fail(kName, kLabelControl, unit, IERR);
  const int nsnod = memory.nsnod;
  bool rejected = false;
  const auto check = [&](bool ok, std::string_view text) -> std::string_view {
    if (ok) return "";
    rejected = true;
    return text;
  };
  echo_int(unit, "Number of supernodes . . . . . . . . :", nsnod, check(nsnod >= 2, kErr1), kw);
  if (rejected) return fail(kName, kLabelControl, unit, IERR);
  echo_int(unit, "Number of lines. . . . . . . . . . . :", nlin, check(nlin >= 1, kErr1), kw);
  if (rejected) return fail(kName, kLabelControl, unit, IERR);
  echo_int(unit, "Number of fixed supernodes . . . . . :", nsnfix,
           check(nsnfix >= 1 && nsnfix <= nsnod, kErr1), kw);
  if (rejected) return fail(kName, kLabelControl, unit, IERR);
  echo_int(unit, "Number of vessels. . . . . . . . . . :", nves,
           check(nves >= 0 && nves <= MAXVES, " ** ERROR INPUT **"), kw);
  if (rejected) return fail(kName, kLabelControl, unit, IERR);
  echo_int(unit, "Number of rigid supernode connections:", nricon,
           nricon == 0 ? "NO RIGID CONNECTIONS PRESENT" : check(nricon > 0, kErr3), kw);
  if (rejected) return fail(kName, kLabelControl, unit, IERR);
  echo_int(unit, "Number of springs  . . . . . . . . . :", nspr,
           nspr == 0 ? "NO SPRINGS" : check(nspr > 0, kErr3), kw);
  echo_int(unit, "Number of kill & choke lines . . . . :", nakc,
           nakc == 0 ? "NO KILL & CHOKE LINES" : check(nakc > 0, kErr3), kw);
  if (rejected) return fail(kName, kLabelControl, unit, IERR);
  NSNOD = nsnod;
  NLIN = nlin;
  NVES = nves;
  NRICON = nricon;
  NSPR = nspr;
  NAKC = nakc;

  // Control card 2: seafloor options.
  int ibtang = 0, ibot3d = 0;
  float zbot = 0.0F;
  NXTCRD();
  FRDIN1(ibtang);
  FRDRE1(zbot);
  FRDIN1(ibot3d);
  if (card_failed()) return fail(kName, kLabelBottom, unit, IERR);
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
      rem = check(false, kErr3);
  }
  echo_int(unit, "Bottom tangent option. . . . . . . . :", ibtang, rem, kw);
  if (ibot3d != 0 || ibtang == 0) {
    rem = "*** DUMMY INPUT ***";
  } else {
    rem = check(zbot < 0.0F, kErr3);
  }
  echo_fix(unit, "Z-coordinate of seafloor (L) . . . . :", zbot, 10, 2, rem, kw);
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
  echo_int(unit, "3-D bottom option. . . . . . . . . . :", ibot3d, rem, kw);
  if (rejected) return fail(kName, kLabelBottom, unit, IERR);

  std::array<float, 9> seafloor{};
  if (std::abs(ibtang) == 1) {
    std::array<float, 5> s{};
    std::array<float, 3> damping{};
    NXTCRD();
    FRDRE5(s[0], s[1], s[2], s[3], s[4]);
    FRDRE3(damping[0], damping[1], damping[2]);
    if (card_failed()) return fail(kName, kLabelSeafloor, unit, IERR);
    static constexpr std::string_view labels[5] = {
        "Vertical stiffness for seafloor (F/L2) :", "Axial    stiffness for seafloor (F/L2) :",
        "Lateral  stiffness for seafloor (F/L2) :", "Axial    friction  for seafloor ( - )  :",
        "Lateral  friction  for seafloor ( - )  :"};
    unit_write(unit, "");
    unit_write(unit, Line().X(5).A("Seafloor support condition :").str());
    for (int i = 0; i < 5; ++i) {
      echo_exp(unit, labels[i], s[i], "", 0);
      unit_write(unit, Line().X(5).A(check(i == 0 ? s[i] > 0.0F : s[i] >= 0.0F, kErr3)).str());
    }
    if (rejected) return fail(kName, kLabelSeafloor, unit, IERR);
    if (damping[0] != 0.0F || damping[1] != 0.0F || damping[2] != 0.0F) {
      if (!echo_seafloor_damping(unit, "Seafloor damping:", damping, {s[0], s[1], s[2]})) {
        return fail(kName, kLabelSeafloor, unit, IERR);
      }
    }
    for (int i = 0; i < 5; ++i) seafloor[i] = s[i];
    seafloor[5] = zbot;
    for (int i = 0; i < 3; ++i) seafloor[6 + i] = damping[i];
  } else if (ibtang == 2 && ibot3d == 0) {
    std::array<float, 5> v{};
    if (!read_seafloor_definition(unit, v)) return fail(kName, kLabelSeafloor, unit, IERR);
    for (int i = 0; i < 5; ++i) seafloor[i] = v[i];
    seafloor[5] = zbot;
  }

  // Arrays of the topology; their words start cleared, so a free supernode's
  // boundary words and the ninth word of each supernode record are zero.
  int p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0, p7 = 0, p8 = 0, p19 = 0, p22 = 0, p23 = 0;
  int p28 = 0, p29 = 0;
  if (!define_array(IWA, S + 2, nlin, false, p2, kLabelDefine) ||
      !define_array(IWA, S + 3, nlin, false, p3, kLabelDefine) ||
      !define_array(IWA, S + 4, nlin, false, p4, kLabelDefine) ||
      !define_array(IWA, S + 5, nsnod, false, p5, kLabelDefine) ||
      !define_array(IWA, S + 6, nsnod, false, p6, kLabelDefine) ||
      !define_array(IWA, S + 7, 2, false, p7, kLabelDefine) ||
      !define_array(IWA, S + 8, 6LL * nsnod, false, p8, kLabelDefine) ||
      !define_array(IWA, S + 19, 2LL * nsnod, false, p19, kLabelDefine) ||
      !define_array(IWA, S22, 9LL * nsnod, true, p22, kLabelDefine) ||
      !define_array(IWA, S22 + 1, 9, true, p23, kLabelDefine) ||
      (nves >= 1 && !define_array(IWA, S22 + 6, 4 * nves, true, p28, kLabelDefine)) ||
      !define_array(IWA, S22 + 7, 6LL * nsnod, true, p29, kLabelDefine)) {
    return fail(kName, kLabelDefine, unit, IERR, -10);
  }
  iword(IWA, p7, 1) = ibtang;
  iword(IWA, p7, 2) = ibot3d;
  for (int i = 0; i < 9; ++i) rword(IWA, p23, i + 1) = seafloor[i];

  // Lines.
  static constexpr std::string_view kLineTitles[3] = {
      "Supernode identification :", "Line type no, supernode at end 1 and 2 :",
      "ILINTY   ISNOD1    ISNOD2"};
  unit_write(unit, "");
  if (!read_line_cards(unit, kLineTitles, nlin, nsnod, IDIM[0], IWA, p2, p3, p4, rejected)) {
    return fail(kName, kLabelLines, unit, IERR);
  }
  if (rejected) return fail(kName, kLabelLines, unit, IERR);

  // Fixed supernodes.
  int p18 = 0;
  if (!define_array(IWA, S + 18, nsnod, false, p18, kLabelDefine)) {
    return fail(kName, kLabelDefine, unit, IERR, -10);
  }
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("Boundary conditions for fixed or prescriebed supernodes:").str());
  unit_write(unit, Line().X(5).A("IPOS = 0 :  No connection to support vessel").str());
  unit_write(unit, Line().X(5).A("IPOS > 0 :  Connection to support vessel nr ipos").str());
  unit_write(unit, Line().X(5).A("IX   = 0 :  X-dof is free").str());
  unit_write(unit, Line().X(5).A("IX   = 1 :  X-dof is fixed or prescribed").str());
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("ISNOD IPOS  IX  IY  IZ  IRX  IRY  IRZ   CHREF  CHUPRO").str());
  const auto bad_node = [&](int isnod) {
    return isnod < 1 || isnod > nsnod || iword(IWA, p5, isnod) != 0;
  };
  const auto node_stop = [&](int label) {
    unit_write(unit, Line().X(5).A("ISNOD = ").I(memory.isnod, 5).A(" *** ERROR INPUT ***").str());
    fail(kName, label, unit, IERR);
  };
  std::vector<FixedNode> fixed_nodes;
  for (int n = 1; n <= nsnfix; ++n) {
    int ipos = 0;
    std::array<int, 6> c = {1, 1, 1, 1, 1, 1};
    std::string chref = "      ";
    std::string chupro = "NO ";
    NXTCRD();
    FRDIN2(memory.isnod, ipos);
    FRDIN6(c[0], c[1], c[2], c[3], c[4], c[5]);
    DECC1(chref, 6);
    DECC1(chupro, 3);
    if (card_failed()) return fail(kName, kLabelFixed, unit, IERR);
    const int isnod = memory.isnod;
    if (bad_node(isnod)) return node_stop(kLabelFixed);
    iword(IWA, p5, isnod) = isnod;
    bool bad = false;
    bool any_fixed = false;
    for (int v : c) {
      if (v != 0 && v != 1) bad = true;
      if (v == 1) any_fixed = true;
    }
    if (!any_fixed) {
      unit_write(unit, Line().X(5).A("*Free node specified as fixed node:").str());
      bad = true;
    }
    if (ipos < 0 || ipos > nves) bad = true;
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
      unit_write(unit,
                 Line()
                     .X(5)
                     .A(chref == "      " ? "* Specify reference system for boundaries (GLOBAL, "
                                          : "* Error in reference system for boundaries (GLOBAL, ")
                     .A("SKEW-G, VESSEL, SKEW-V):")
                     .str());
      bad = true;
    }
    if ((code == 3 || code == 4) && ipos < 1) {
      unit_write(unit, Line()
                           .X(5)
                           .A("* Not possible to specify vessel bounadaries for ")
                           .A("super node:")
                           .str());
      bad = true;
    }
    int flag = 0;
    if (chupro == "YES") {
      flag = 1;
    } else if (chupro != "NO ") {
      bad = true;
    }
    if (bad) rejected = true;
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
    iword(IWA, p6, isnod) = ipos == 0 ? kTsnFx2 : kTsnPos;
    iword(IWA, p18, isnod) = ipos;
    for (int i = 0; i < 6; ++i) iword(IWA, p8, 6 * (isnod - 1) + i + 1) = c[i];
    iword(IWA, p19, 2 * isnod - 1) = code;
    iword(IWA, p19, 2 * isnod) = flag;

    FixedNode fn;
    fn.isnod = isnod;
    fn.code = code;
    NXTCRD();
    FRDRE3(memory.x0, memory.y0, memory.z0);
    std::array<float, 8>& x = fn.xyz;
    x = {memory.x0, memory.y0, memory.z0, memory.x0, memory.y0, memory.z0, 0.0F, 0.0F};
    FRDRE5(x[3], x[4], x[5], x[6], x[7]);
    if (card_failed()) return fail(kName, kLabelFixed, unit, IERR);
    for (int i = 0; i < 8; ++i) rword(IWA, p22, 9 * (isnod - 1) + i + 1) = x[i];
    if (code == 2 || code == 4) {
      std::array<float, 6>& v = fn.skew;
      v = {1.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F};
      NXTCRD();
      FRDRE6(v[0], v[1], v[2], v[3], v[4], v[5]);
      if (card_failed()) return fail(kName, kLabelFixed, unit, IERR);
      for (int i = 0; i < 6; ++i) rword(IWA, p29, 6 * (isnod - 1) + i + 1) = v[i];
    }
    fixed_nodes.push_back(fn);
  }
  if (rejected) return fail(kName, kLabelFixed, unit, IERR);

  // Echo of the fixed supernodes in increasing supernode number.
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
    for (int i = 3; i < 8; ++i) ln.F(f.xyz[i], 12, 2);
    unit_write(unit, ln.str());
    if (f.code == 2 || f.code == 4) any_skew = true;
  }
  if (any_skew) {
    unit_write(unit, "");
    unit_write(unit, Line().X(5).A("Specified skew boundary systems").str());
    unit_write(unit, Line().X(5).A("ISNOD   first vector                  second vector").str());
    for (const FixedNode& f : fixed_nodes) {
      if (f.code != 2 && f.code != 4) continue;
      const std::array<float, 6>& v = f.skew;
      const bool same = v[0] == v[3] && v[1] == v[4] && v[2] == v[5];
      Line ln;
      ln.X(5).I(f.isnod, 5);
      for (int i = 0; i < 6; ++i) ln.F(v[i], 8, 3);
      ln.X(2).A(check(!same, kErr2));
      unit_write(unit, ln.str());
    }
    if (rejected) return fail(kName, kLabelSkew, unit, IERR);
  }

  // Free supernodes.
  if (nsnod > nsnfix) {
    unit_write(unit, "");
    unit_write(unit, Line().X(5).A("BOUNDARY CONDITIONS FOR FREE SUPERNODES:").str());
    unit_write(unit, Line().X(5).A("Stressfree configuration :").str());
    unit_write(unit, Line().X(5).A("ISNOD          X0          Y0          Z0").str());
    for (int n = nsnfix + 1; n <= nsnod; ++n) {
      NXTCRD();
      FRDIN1(memory.isnod);
      FRDRE3(memory.x0, memory.y0, memory.z0);
      if (card_failed()) return fail(kName, kLabelFree, unit, IERR);
      const int isnod = memory.isnod;
      if (bad_node(isnod)) return node_stop(kLabelFree);
      iword(IWA, p5, isnod) = isnod;
      iword(IWA, p6, isnod) = kTsnFre;
      for (int i = 1; i <= 6; ++i) iword(IWA, p8, 6 * (isnod - 1) + i) = 0;
      rword(IWA, p22, 9 * (isnod - 1) + 1) = memory.x0;
      rword(IWA, p22, 9 * (isnod - 1) + 2) = memory.y0;
      rword(IWA, p22, 9 * (isnod - 1) + 3) = memory.z0;
      unit_write(unit, Line()
                           .X(5)
                           .I(isnod, 5)
                           .F(memory.x0, 12, 2)
                           .F(memory.y0, 12, 2)
                           .F(memory.z0, 12, 2)
                           .str());
    }
  }

  // Support vessels.
  if (nves >= 1) {
    unit_write(unit, "");
    unit_write(unit, Line().X(5).A("Support vessel reference :").str());
    for (int n = 1; n <= nves; ++n) {
      int ives = 1;
      std::string chhftr = "NONE  ";
      std::array<float, 4> pos{};
      NXTCRD();
      FRDIN1(ives);
      DECC1(chhftr, 6);
      FRDRE4(pos[0], pos[1], pos[2], pos[3]);
      if (card_failed()) return fail(kName, kLabelVessels, unit, IERR);
      unit_write(unit, Line().X(5).A(std::string(40, '-')).str());
      echo_vessel(unit, ives, check(ives >= 0 && ives <= nves, " ** ERROR INPUT **"), chhftr,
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
      if (static_cast<std::size_t>(i) < CHVREF.size()) CHVREF[i] = ves_id[i];
      for (int k = 0; k < 4; ++k) rword(IWA, p28, 4 * i + k + 1) = ves_pos[i][k];
    }
    for (int i = 0; i < nves; ++i) {
      for (int j = 0; j < nves; ++j) {
        if (i == j) continue;
        if (ves_no[i] == ves_no[j]) {
          unit_write(unit, Line()
                               .X(5)
                               .A("Vessel no,: ")
                               .I(ves_no[i], 3)
                               .A(" is specified more than once !!")
                               .str());
          rejected = true;
        }
        if (ves_id[i] == ves_id[j]) {
          unit_write(unit, Line()
                               .X(5)
                               .A("Transferfunction ID : ")
                               .A(ves_id[i])
                               .A(" is specified more than once !!")
                               .str());
          rejected = true;
        }
      }
    }
    if (rejected) return fail(kName, kLabelVessels, unit, IERR);
  }

  // Springs and dampers.
  if (nspr >= 1) {
    int p13 = 0;
    if (!define_array(IWA, S + 13, 6LL * nspr, false, p13, kLabelDefine)) {
      return fail(kName, kLabelDefine, unit, IERR, -10);
    }
    unit_write(unit, "");
    unit_write(unit, Line().X(5).A("Springs and dampers in global reference frame:").str());
    std::vector<float> values;
    for (int n = 1; n <= nspr; ++n) {
      int line = 0, seg = 0, node = 0, dof = 0;
      float stiff = 0.0F, damp = 0.0F, spdamp = 0.0F;
      NXTCRD();
      FRDIN4(line, seg, node, dof);
      FRDRE3(stiff, damp, spdamp);
      if (card_failed()) return fail(kName, kLabelSprings, unit, IERR);
      unit_write(unit, "");
      if (node < 0) {
        echo_int(unit, "Supernode number . . . . . . . . . . . . :", -node,
                 check(-node <= nsnod, kErr3), kw);
      } else {
        echo_int(unit, "Line number  . . . . . . . . . . . . . . :", line,
                 check(line >= 1 && line <= nlin, kErr3), kw);
        echo_int(unit, "Local segment within line  . . . . . . . :", seg, check(seg >= 1, kErr3),
                 kw);
        echo_int(unit, "Local node within segment  . . . . . . . :", node, check(node != 0, kErr3),
                 kw);
      }
      const bool dof_ok = (dof >= 1 && dof <= 6) || dof == 12 || dof == 13 || dof == 21 ||
                          dof == 23 || dof == 31 || dof == 32;
      echo_int(unit, "Degree of freedom  . . . . . . . . . . . :", dof, check(dof_ok, kErr3), kw);
      int npts = 1;
      if (stiff < 0.0F) {
        // Points beyond what the free storage could hold are rejected before
        // any is read: their values would go nowhere.
        const double points = std::nearbyint(-static_cast<double>(stiff));
        const double room = DMSFRE(IWA) / 2.0;
        npts = points > room ? static_cast<int>(std::min(room + 1.0, 2.0e9))
                             : static_cast<int>(points);
        unit_write(unit, Line().X(5).A("Nonlinear spring,").str());
        echo_int(unit, "No of points in stiffness characteristic :", npts,
                 check(npts >= 2 && points <= room, kErr3), kw);
      } else {
        echo_exp(unit, "Linear spring stiffness (F/L or FL/deg)  :", stiff, "", kw);
      }
      echo_exp(unit, "Linear damping  (FT/L or FLT/deg)  . . . :", damp, check(damp >= 0.0F, kErr3),
               kw);
      echo_exp(unit, "Stiffness proportional damping . . . . . :", spdamp,
               check(spdamp >= 0.0F, kErr3), kw);
      if (rejected) return fail(kName, kLabelSprings, unit, IERR);

      const bool rotational = dof >= 4 && dof <= 6;
      const int first = static_cast<int>(values.size()) + 1;
      iword(IWA, p13, 6 * (n - 1) + 1) = node;
      iword(IWA, p13, 6 * (n - 1) + 2) = dof;
      iword(IWA, p13, 6 * (n - 1) + 3) = line;
      iword(IWA, p13, 6 * (n - 1) + 4) = seg;
      iword(IWA, p13, 6 * (n - 1) + 5) = first;
      iword(IWA, p13, 6 * (n - 1) + 6) = npts;
      values.push_back(rotational ? damp * kPerDegToPerRad : damp);
      values.push_back(spdamp);
      if (stiff >= 0.0F) {
        values.push_back(rotational ? stiff * kPerDegToPerRad : stiff);
        values.push_back(0.0F);
        continue;
      }
      unit_write(unit, Line().X(5).A("Non-linear spring charcteristic:").str());
      unit_write(unit, Line().X(5).A(" Force/moment   Displacement").str());
      unit_write(unit, Line().X(5).A("   (F or FL)     (L or deg) ").str());
      float force = 0.0F, disp = 0.0F, prev_force = 0.0F, prev_disp = 0.0F;
      NXTCRD();
      for (int k = 1; k <= npts; ++k) {
        FRDRE2(force, disp);
        // An undecodable point fails the group like every other card.
        if (card_failed()) return fail(kName, kLabelSprings, unit, IERR);
        bool ok = true;
        if (k == 1) {
          if (dof > 6) ok = force == 0.0F && disp == 0.0F;
        } else {
          ok = force > prev_force && disp > prev_disp;
        }
        unit_write(unit, Line()
                             .X(5)
                             .PE(force, 13, 4)
                             .PE(disp, 15, 4)
                             .X(2)
                             .A(remark(check(ok, kErr3), kw))
                             .str());
        prev_force = force;
        prev_disp = disp;
        values.push_back(force);
        values.push_back(rotational ? disp * kDegToRad : disp);
      }
      if (rejected) return fail(kName, kLabelSprings, unit, IERR);
    }
    int p25 = 0;
    if (!define_array(IWA, S22 + 3, static_cast<int>(values.size()), true, p25, kLabelDefine)) {
      return fail(kName, kLabelDefine, unit, IERR, -10);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      rword(IWA, p25, static_cast<int>(i) + 1) = values[i];
    }
  }

  // Kill and choke lines.
  if (nakc >= 1) {
    int p14 = 0, p26 = 0;
    if (!define_array(IWA, S + 14, (nlin + 2LL) * nakc, false, p14, kLabelDefine) ||
        !define_array(IWA, S22 + 4, 4LL * nakc, true, p26, kLabelDefine)) {
      return fail(kName, kLabelDefine, unit, IERR, -10);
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
      const int nread = std::clamp(nfollow, 0, nlin);
      std::vector<int> lines(static_cast<std::size_t>(nread));
      for (int k = 0; k < nread; ++k) {
        lines[k] = k + 1;
        FRDIN1(lines[k]);
      }
      if (card_failed()) return fail(kName, kLabelKillChoke, unit, IERR);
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
                           .A(check(ok, kErr3))
                           .str());
      const int base = (nlin + 2) * (n - 1);
      iword(IWA, p14, base + 1) = type;
      iword(IWA, p14, base + 2) = nfollow;
      for (int k = 0; k < nread; ++k) {
        const bool line_ok = lines[k] >= 1 && lines[k] <= nlin;
        if (!line_ok) {
          unit_write(unit, Line().X(5).A("Illegal line number:").I(lines[k], 5).str());
          --kc_err;
        }
        unit_write(unit, Line().X(60).I(lines[k], 5).X(2).A(line_ok ? "" : kErr2).str());
        iword(IWA, p14, base + 3 + k) = lines[k];
      }
      rword(IWA, p26, 4 * (n - 1) + 1) = od;
      rword(IWA, p26, 4 * (n - 1) + 2) = ml;
      rword(IWA, p26, 4 * (n - 1) + 3) = mc;
      rword(IWA, p26, 4 * (n - 1) + 4) = tension;
    }
    // Each rejected riser line number lowers the status by one more.
    if (rejected || kc_err < 0)
      return fail(kName, kLabelKillChoke, unit, IERR, (rejected ? -1 : 0) + kc_err);
  }

  // Rigid connections.
  if (nricon >= 1) {
    int p17 = 0;
    if (!define_array(IWA, S + 17, 2LL * nricon, false, p17, kLabelDefine)) {
      return fail(kName, kLabelDefine, unit, IERR, -10);
    }
    unit_write(unit, "");
    unit_write(unit, Line().X(5).A("Rigid connectivity : ").str());
    unit_write(unit, Line().X(5).A("Master node no.    Slave node no.").str());
    for (int n = 1; n <= nricon; ++n) {
      NXTCRD();
      FRDIN2(memory.master, memory.slave);
      if (card_failed()) return fail(kName, kLabelRigid, unit, IERR);
      const bool ok = memory.master >= 1 && memory.slave >= 1;
      unit_write(
          unit,
          Line().X(5).I(memory.master, 15).I(memory.slave, 18).X(2).A(check(ok, kErr3)).str());
      iword(IWA, p17, 2 * n - 1) = memory.master;
      iword(IWA, p17, 2 * n) = memory.slave;
    }
    if (rejected) return fail(kName, kLabelRigid, unit, IERR);
  }
  NXTCRD();
}

}  // namespace tendra
