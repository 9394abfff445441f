/*
 * Prints tables of the static model on a Fortran unit: super node boundary conditions, nodal
 * components, contact and tensioner components, support vessels and floater bodies. The print
 * routines work straight from flat arrays with a fixed number of words per item, read through at()
 * with positions counted from 1, and they change none of their input arrays. Where an item has a
 * variable amount of data, a running position walks the array and has to move on by exactly what
 * each entry occupies. COMTAB gathers its arguments in one ComponentTablesCall, fills in the
 * identifier list and drag chain count, and then hands it to one function per table.
 */
#include "static_module/output/component_tables.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/namespaces.h"
#include "environment/channels/coupled_sea.h"
#include "fem/kernels/finite_rotations.h"
#include "fem/kernels/node_status.h"
#include "static_module/output/print_helpers.h"

namespace tendra {

namespace {

using namespace print_helpers;

// Degrees per radian as the joint tables divide and multiply by it.
constexpr double kDegPerRad = 57.2957763671875;

// An unlisted type gives four blanks, so the box columns that follow keep their place.
std::string_view type_word(int t) {
  switch (t) {
    case 3: return "BODY";
    case 4: return "CONB";
    case 5: return "FLEX";
    case 16: return "DRAG";
    default: return "    ";
  }
}

}  // namespace

// ISCODE holds six freedom codes per super node, three translations and then three rotations.
// BOUNCO holds nine reals per super node, of which 1 to 3 are the stress-free coordinates, 4 to 6
// the final positions, 7 the rotation and 8 its direction. Three tables list the super nodes, and
// a fourth lists rigid connections when there are some.
void SNOPRI(std::span<const std::int32_t> IARSN, std::span<const std::int32_t> ISCODE, int NSNOD,
            std::span<const float> BOUNCO, std::span<const std::int32_t> INODST, int NRICON,
            int NNOD, int LUNPRI) {
  const int u = LUNPRI;
  // Both lookups take s and k from 1. Code 3 of super node 2 is word 6 * 1 + 3 = 9.
  const auto code = [&](int s, int k) { return at(ISCODE, 6LL * (s - 1) + k); };
  const auto bc = [&](int s, int k) { return at(BOUNCO, 9LL * (s - 1) + k); };
  blank(u, 2);
  put(u, "   BOUNDARY CONDITIONS of super nodes : ");
  put(u, "   " + std::string(36, '-') + " ");
  blank(u);
  put(u, "Super" + std::string(10, ' ') + "Translations" + std::string(19, ' ') + "Rotations     ");
  put(u, "node     IX" + std::string(8, ' ') + "IY" + std::string(8, ' ') + "IZ" + std::string(8, ' ') +
             "IRX" + std::string(7, ' ') + "IRY" + std::string(7, ' ') + "IRZ");
  blank(u);
  for (int s = 1; s <= NSNOD; ++s) {
    Line ln;
    ln.I(s, 7).X(1);
    for (int k = 1; k <= 6; ++k) {
      const int c = code(s, k);
      // Code 0 is free and 2 is dependent; every other value prints as fixed. The three texts are
      // all ten characters wide to stay under the headings.
      ln.A(c == 0 ? "    free  " : c == 2 ? " dependent" : "   fixed  ");
    }
    put(u, ln);
  }
  blank(u, 2);
  underlined(u, 3, "BOUNDARY CONDITIONS : Final Static coordinates of super nodes");
  blank(u);
  put(u, "   Super     Specified Positions           Specified Rotations ");
  put(u, "   node      X (L)     Y (L)     Z (L)      ROT (DEG)  DIR (DEG)");
  blank(u);
  const std::string dashes = "    --    ";
  for (int s = 1; s <= NSNOD; ++s) {
    // Super nodes with an IARSN type above 3, and those whose first translation is dependent, have
    // no row here, so the row count can be lower than in the other two tables.
    if (at(IARSN, s) > 3 || code(s, 1) == 2) continue;
    Line ln;
    ln.X(3).I(s, 4).X(1);
    for (int k = 1; k <= 3; ++k) {
      ln.X(1);
      // A position counts as specified only when its freedom is not free; a free one shows dashes,
      // because its value in BOUNCO is no boundary condition.
      if (code(s, k) != 0) ln.G(bc(s, 3 + k), 10, 4);
      else ln.A(dashes);
    }
    ln.X(1);
    // The one rotation value hangs on code 5 alone, and a dependent code gets dashes just as a
    // free one does. The direction after it is printed whatever the codes are.
    if (code(s, 5) != 0 && code(s, 5) != 2) ln.G(bc(s, 7), 10, 4);
    else ln.A(dashes);
    ln.X(1).G(bc(s, 8), 10, 4);
    put(u, ln);
  }
  blank(u, 2);
  underlined(u, 3, "BOUNDARY CONDITIONS : Stress-free coordinates of super nodes");
  blank(u);
  put(u, "   Super           Coordinates           ");
  put(u, "   node      X0 (L)     Y0 (L)     Z0 (L)  ");
  blank(u);
  for (int s = 1; s <= NSNOD; ++s) {
    Line ln;
    ln.X(3).I(s, 4).X(1);
    for (int k = 1; k <= 3; ++k) ln.X(1).G(bc(s, k), 10, 4);
    put(u, ln);
  }
  // NRICON only switches this table on or off. The pairs themselves are found by scanning the node
  // status table, so the number of rows does not come from NRICON.
  if (NRICON <= 0) return;
  bool first = true;
  const NodeStatusTable nodes(INODST);
  // The scan stops at the smaller of NNOD and the table's own node count, so a short INODST is not
  // read past its end.
  for (int i = 1; i <= std::min(NNOD, nodes.nodes()); ++i) {
    if (nodes.status(i) != kNodeDependent || nodes.super_node(i) <= 0) continue;
    const int m = nodes.vessel_or_master(i);
    // The master number is checked against the node range and the table before its super node is
    // looked up. A pair is listed only when both its ends are super nodes.
    if (m < 1 || m > NNOD || !nodes.has(m) || nodes.super_node(m) <= 0) continue;
    // The heading waits for the first pair that passes the tests, so a model without one prints no
    // empty table.
    if (first) {
      blank(u, 2);
      underlined(u, 3, "RIGID SUPER NODE CONNECTIONS");
      blank(u);
      put(u, "   Slave node       Master node  (Super nodes)");
      blank(u);
      first = false;
    }
    // The columns show super node numbers, not the node numbers i and m that the scan works with.
    put(u, Line().X(3).I(nodes.super_node(i), 8).X(10).I(nodes.super_node(m), 8));
  }
}

// Prints one component record. The mass, drag and added mass parts come for every type; type 4
// adds a freedom code per axis, and type 5 adds stiffness data read from DATA. Values are printed
// in the units they are stored in, so rotation stiffness stays per radian here, whereas COMTAB
// converts it to degrees.
void COMPRI(int ICOTYP, int ICSYS, int /*ICODE*/, int /*NRNOCO*/, int /*NDATA*/,
            std::span<const std::int32_t> ICODES, std::span<const float> RNOREC,
            std::span<const double> DATA, int LUNPRI) {
  const int u = LUNPRI;
  const auto r = [&](int k) { return at(RNOREC, k); };
  const auto gline = [&](std::string_view label, double v) { put(u, ind(7).A(label).G(v, 10, 4)); };
  const auto heading = [&](std::string_view text) {
    blank(u);
    put(u, ind(7).A(text));
    blank(u);
  };
  heading("MASS AND BUOYANCY DATA :");
  gline("MASS (M) . . . . . . . . . . . . . . . . : ", r(1));
  gline("DISPLACEMENT VOLUME (L**3) . . . . . . . : ", r(2));
  gline("SUBMERGED WEIGHT (F) . . . . . . . . . . : ", r(15));
  heading("HYDRODYNAMICAL COEFFICIENTS :");
  // A code other than 1 or 2 leaves the 32-character field blank.
  put(u, ind(7).A("COORDINATE SYSTEM    . . . . . . . . . . : ")
             .A(fixed_width(ICSYS == 1 ? "GLOBAL" : ICSYS == 2 ? "LOCAL" : "", 32)));
  static constexpr std::string_view kAxis[3] = {"X", "Y", "Z"};
  for (int k = 0; k < 3; ++k) {
    put(u, ind(7).A("DRAG FORCE COEFFICIENT,"));
    gline(std::string(kAxis[k]) + "-DIRECTION (F/(L/T)**2L). . . . . . . . : ", r(6 + k));
  }
  gline("ADDED MASS IN X-DIRECTION (M). . . . . . : ", r(9));
  gline("ADDED MASS IN Y-DIRECTION (M). . . . . . : ", r(10));
  gline("ADDED MASS IN Z-DIRECTION (M). . . . . . : ", r(11));
  static constexpr std::string_view kAxes[3] = {" X", " Y", " Z"};
  if (ICOTYP == 4) {
    heading("CONNECTOR DATA : ");
    for (int k = 0; k < 3; ++k) {
      const int c = at(ICODES, k + 1);
      put(u, ind(7).A("ROTATION FREEDOM CODE ABOUT ").A(kAxes[k]).A("-AXIS . . . : ")
                 .A(fixed_width(c == 0 ? "FREE" : c == 1 ? "FIXED" : "", 32)));
    }
  } else if (ICOTYP == 5) {
    blank(u);
    // q is the position in DATA of the next axis's stiffness. With codes 1, 0 and 3 the X
    // stiffness is value 5, Y takes nothing, and Z has its moments in 6 to 8 and its angles in 9
    // to 11.
    std::int64_t q = 5;  // after the four Rayleigh damping values
    for (int k = 0; k < 3; ++k) {
      const int c = at(ICODES, k + 1);
      // From 2 upwards the code is also the number of points in the stiffness table, which is why
      // it serves as the loop limit and the step below.
      std::string_view text = c == -1  ? "FIXED, NO DEFORMATION"
                              : c == 0 ? "FREE, NO MOMENT"
                              : c == 1 ? "CONSTANT STIFFNESS"
                              : c >= 2 ? "NON LINEAR STIFFNESS"
                                       : "";
      put(u, ind(7).A("ROTATION STIFFNESS CODE ABOUT ").A(kAxes[k]).A("-AXIS . . : ").A(fixed_width(text, 32)));
      if (c == 1) {
        gline("ROTATION STIFFNESS (FL/RAD). . . . . . . .: ", at(DATA, q));
        q += 1;
      } else if (c >= 2) {
        put(u, ind(7).A("ROTATION STIFFNESS "));
        put(u, ind(7).A("BENDING MOMENT    ANGULAR DEFORMATION"));
        put(u, ind(7).A(" (FL)              (RAD) "));
        blank(u);
        for (int i = 1; i <= c; ++i) {
          // All c moments are stored first and then all c angles, so the two halves of a row lie c
          // values apart.
          put(u, ind(7).G(at(DATA, q + i - 1), 10, 4).X(8).G(at(DATA, q + c + i - 1), 10, 4));
        }
        // Codes -1 and 0 have no values in DATA and leave q where it is. Moving it for them would
        // shift the data of every later axis.
        q += 2LL * c;
      }
    }
  }
}

namespace {

// What the component tables share: the arguments, the print unit and the
// distinct component identifiers in rising order.
struct ComponentTablesCall {
  // INOCOM has three words per component: the type, the coordinate system code and the joint's
  // number in ICONB or ICONF2. RNOCOM has 21 reals per component, and what they mean depends on
  // the type. The spans only refer to the caller's arrays, which must outlive this object.
  const int NODCOM, NCONB, NCONF2;
  std::span<const std::int32_t> INOCOM;
  std::span<const float> RNOCOM;
  std::span<const std::int32_t> ICONB, ICMPNO, ICONF2;
  std::span<const double> STDACO;
  const int u;

  // Empty and zero until collect_component_identifiers has run; the table functions rely on both.
  std::vector<int> ids{};
  int ndrag = 0;

  int type(int c) const { return at(INOCOM, 3LL * (c - 1) + 1); }
  float r(int c, int k) const { return at(RNOCOM, 21LL * (c - 1) + k); }
  // The components of identifier id in component order.
  std::vector<int> components(int id) const {
    // Several components may share an identifier, for instance a body and a ball joint, so the
    // whole list is searched.
    std::vector<int> cs;
    for (int c = 1; c <= NODCOM; ++c) {
      if (at(ICMPNO, c) == id) cs.push_back(c);
    }
    return cs;
  }
  // Picks the component that stands for identifier id in the mass, drag and added mass tables. The
  // first component of type 3, 4, 5 or 16 decides: a drag chain gives 0, which makes the caller
  // skip the identifier, and the others give their own number. Types 16 then 3 give 0, while 3
  // then 16 give the body.
  int first_body_like(int id) const {
    for (int c : components(id)) {
      const int t = type(c);
      if (t == 16) return 0;
      if (t == 3 || t == 4 || t == 5) return c;
    }
    return 0;
  }
  // The left cell comes to 22 characters (5 + 4 + 4 + 5 + 4), the same as the indented
  // "+-----------------+" of the rules, so the vertical lines meet.
  void start(Line& ln, int c, int id) const {
    ln.A("   ! ").A(type_word(type(c)), 4).X(4).I(id, 5).A("   !");
  }
  // All three results are six characters wide, which keeps the right edge of the box straight.
  std::string_view csys(int c) const {
    const int code = at(INOCOM, 3LL * (c - 1) + 2);
    return code == 1 ? "GLOBAL" : code == 2 ? "LOCAL " : "      ";
  }
};

// The distinct identifiers in rising order, each with its components in
// component order (not every integer between the smallest and the largest).
void collect_component_identifiers(ComponentTablesCall& c) {
  for (int k = 1; k <= c.NODCOM; ++k) c.ids.push_back(at(c.ICMPNO, k));
  // The sort has to come before unique, which only drops equal neighbours: 7, 3, 7 becomes 3, 7, 7
  // and then 3, 7.
  std::sort(c.ids.begin(), c.ids.end());
  c.ids.erase(std::unique(c.ids.begin(), c.ids.end()), c.ids.end());
  // This counts components, not identifiers, so that COMTAB can compare it with NODCOM.
  for (int k = 1; k <= c.NODCOM; ++k) c.ndrag += c.type(k) == 16 ? 1 : 0;
}

// Each identifier gets a box of its own, because a flex joint has three more columns, its radii of
// gyration (reals 3 to 5), than the other types.
void print_component_masses(const ComponentTablesCall& t) {
  const int u = t.u;
  blank(u);
  put(u, "   Mass and buoyancy data");
  for (int id : t.ids) {
    const int c = t.first_body_like(id);
    if (c == 0) continue;
    Line ln;
    t.start(ln, c, id);
    // The row was begun before the heading is written, but it only reaches the unit with its own
    // put, so the heading still comes first.
    if (t.type(c) == 5) {
      const std::string rule = "+-----------------+-------------------------------------------------------------------------------+";
      blank(u);
      put(u, "   " + rule);
      put(u, "   ! Nodal component !    Mass        Volume      Gyr.rad.X    Gyr.rad.Y    Gyr.rad.Z    Weight in  !");
      put(u, "   ! type       id   !    (M)         (L**3)        (L)          (L)          (L)        water (F)  !");
      put(u, "   " + rule);
      for (int k : {1, 2, 3, 4, 5, 15}) ln.X(1).G(t.r(c, k), 12, 4);
      ln.A("!");
      put(u, ln);
      put(u, "   " + rule);
    } else {
      const std::string rule = "+-----------------+-----------------------------------+";
      blank(u);
      put(u, "   " + rule);
      put(u, "   ! Nodal component !  Mass       Volume     Weight in  !");
      put(u, "   ! type       id   !  (M)        (L**3)     water (F)  !");
      put(u, "   " + rule);
      for (int k : {1, 2, 15}) ln.X(1).G(t.r(c, k), 10, 4);
      ln.A("  !");
      put(u, ln);
      put(u, "   " + rule);
    }
  }
}

// Unlike the mass table, all identifiers share one box here, as the columns (reals 6 to 8) are the
// same for every type that is listed.
void print_component_drag(const ComponentTablesCall& t) {
  const int u = t.u;
  blank(u, 2);
  put(u, "   Drag coefficients");
  const std::string drag_rule = "+-----------------+-------------+-------------------------------+";
  put(u, "   " + drag_rule);
  put(u, "   ! Nodal component !  Coordinate ! Quadratic drag coefficients   !");
  put(u, "   !                 !  system     !       F/((L/T)**2)            !");
  put(u, "   ! type       id   !             !    x-dir     y-dir     z-dir  !");
  put(u, "   " + drag_rule);
  for (int id : t.ids) {
    const int c = t.first_body_like(id);
    if (c == 0) continue;
    Line ln;
    t.start(ln, c, id);
    ln.A("  ").A(t.csys(c)).A("     !");
    for (int k : {6, 7, 8}) ln.G(t.r(c, k), 10, 4);
    ln.A(" !");
    put(u, ln);
  }
  put(u, "   " + drag_rule);
}

void print_component_added_mass(const ComponentTablesCall& t) {
  const int u = t.u;
  blank(u, 2);
  put(u, "   Added mass");
  for (int id : t.ids) {
    const int c = t.first_body_like(id);
    if (c == 0) continue;
    Line ln;
    t.start(ln, c, id);
    blank(u);
    // A flex joint has six added mass terms, reals 9 to 14, with the rotations last. The other
    // types show only the three translations, 9 to 11, and use the room for the coordinate system.
    if (t.type(c) == 5) {
      const std::string rule = "+-----------------+------------------------------------------------------------------------------+";
      put(u, "   " + rule);
      put(u, "   ! Nodal component !                             Added mass (M)                                   !");
      put(u, "   ! type       id   !     x-dir        y-dir        z-dir        x-rot        y-rot        z-rot     !");
      put(u, "   " + rule);
      ln.X(1);
      for (int k = 9; k <= 14; ++k) ln.X(1).G(t.r(c, k), 12, 4);
      ln.A(" !");
      put(u, ln);
      put(u, "   " + rule);
    } else {
      const std::string rule = "+-----------------+-------------+-------------------------------+";
      put(u, "   " + rule);
      put(u, "   ! Nodal component !  Coordinate !        Added mass (M)         !");
      put(u, "   ! type       id   !  system     !    x-dir     y-dir     z-dir  !");
      put(u, "   " + rule);
      ln.A("  ").A(t.csys(c)).A("     !");
      for (int k : {9, 10, 11}) ln.G(t.r(c, k), 10, 4);
      ln.A(" !");
      put(u, ln);
      put(u, "   " + rule);
    }
  }
}

const std::string kBallJointRule =
    "+------------------------+----------------------------------------------------+";

// One row of the ball joint table, under its heading when the joint is the
// identifier's first component.
void print_ball_joint_row(const ComponentTablesCall& t, int c, int id, int k, std::size_t n) {
  const int u = t.u;
  const std::span<const std::int32_t> ICONB = t.ICONB;
  // n is the joint's place among the components of its identifier. Only n = 0 opens the table;
  // print_component_joints draws the closing rule.
  if (n == 0) {
    blank(u, 2);
    put(u, "   Ball joint stiffness");
    put(u, "   " + kBallJointRule);
    put(u, "   ! Nodal component        !                 Degree of freedom                  !");
    put(u, "   ! type     id.    ref    !   Trans.        x-rot         y-rot         z-rot  !");
    put(u, "   !                        !   (F/L)       (FL/deg)      (FL/deg)      (FL/deg) !");
    put(u, "   " + kBallJointRule);
  }
  Line ln;
  ln.A("   ! ").A("CONB").X(4).I(id, 5).X(4).I(k, 5).A(" ! ").PE(t.r(c, 19), 10, 3);
  for (int axis = 1; axis <= 3; ++axis) {
    ln.X(3);
    const int code = at(ICONB, 3LL * (k - 1) + axis);
    // Real 20 is the stiffness about x, and real 21 serves both y and z.
    const float stiff = t.r(c, axis == 1 ? 20 : 21);
    // Each branch fills ten characters. A fixed axis shows its stiffness per degree, so 1000
    // FL/rad prints as about 17.45; codes other than 0 and 1 leave the column blank.
    if (code == 0) ln.A("FREE      ");
    else if (code == 1) ln.PE(stiff / kDegPerRad, 10, 3);
    else ln.X(10);
  }
  ln.A("  !");
  put(u, ln);
}

// The rotational freedom, Rayleigh damping and stiffness tables of flex
// joint k.
void print_flex_joint_tables(const ComponentTablesCall& t, int id, int k) {
  const int u = t.u;
  const std::span<const std::int32_t> ICONF2 = t.ICONF2;
  const std::span<const double> STDACO = t.STDACO;
  // Of the six words per flex joint, 1 to 4 are the codes for x, y, z and the combined yz axis,
  // and word 6 is where the joint's values start in STDACO.
  const auto f2 = [&](int w) { return at(ICONF2, 6LL * (k - 1) + w); };
  const std::int64_t p = f2(6);
  const auto code_text = [](int code) -> std::string_view {
    return code == -1 ? "FIXED" : code == 0 ? "FREE " : code == 1 ? "FLEXI" : code >= 2 ? "TABLE" : "     ";
  };
  blank(u, 2);
  put(u, "   Flex joint rotational freedom");
  const std::string fr = "+-----------------+----------------------------------+";
  put(u, "   " + fr);
  put(u, "   ! Nodal component !        Rotational freedom        !");
  put(u, "   ! type       id.  !  x-axis   y-axis   z-axis  yz-axis!");
  put(u, "   " + fr);
  Line ln;
  ln.A("   ! ").A("FLEX").X(4).I(id, 5).A("   !  ");
  for (int a = 1; a <= 4; ++a) {
    if (a > 1) ln.X(3);
    ln.A(code_text(f2(a)));
  }
  ln.A("  !");
  put(u, ln);
  put(u, "   " + fr);

  blank(u, 2);
  put(u, "   Flex joint Rayleigh damping");
  blank(u);
  const std::string dr = "+--------------------+-----------------------------+";
  put(u, "   " + dr);
  put(u, "   ! Rotational freedom ! Rayleigh danping             !");
  put(u, "   !                    !     (FLT/deg)                !");
  put(u, "   " + dr);
  static constexpr std::string_view kRows[4] = {"!  x-axis            !    ", "!  y-axis            !    ",
                                                "!  z-axis            !    ", "! yz-axis            !    "};
  for (int a = 0; a < 4; ++a) {
    // The four damping values come first in the joint's block, at p to p + 3, in the order of the
    // row labels.
    put(u, Line().A("   ").A(kRows[a]).G(at(STDACO, p + a), 12, 3).A("              !"));
  }
  put(u, "   " + dr);

  blank(u, 2);
  put(u, "   Flex joint stiffness");
  blank(u);
  const std::string sr = "+--------------------+--------------+-------------------------------+";
  put(u, "   " + sr);
  put(u, "   ! Rotational freedom !   Linear     !      Nonlinear stiffness      !");
  put(u, "   !                    !  stiffness   !   Angle          Moment       !");
  put(u, "   !                    !  (FL/deg)    !   (deg)           (FL)        !");
  put(u, "   " + sr);
  static constexpr std::string_view kAxis[4] = {" x-axis", " y-axis", " z-axis", "yz-axis"};
  const std::string empty_row = "   !                    !              !                               !";
  // Stiffness data follow the damping values. With p = 10 and codes 1, 0, 0, 3 the x stiffness is
  // value 14, the yz moments are 15 to 17 and the yz angles 18 to 20.
  std::int64_t q = p + 4;
  for (int a = 1; a <= 4; ++a) {
    const int code = f2(a);
    // An axis with code 0 or -1 prints no row and has no values to pass over; its state shows in
    // the freedom table only.
    if (code == 1) {
      put(u, Line().A("   ! ").A(kAxis[a - 1]).A("            !").PE(at(STDACO, q) / kDegPerRad, 12, 3).A("  !").A(std::string(31, ' ')).A("!"));
      put(u, empty_row);
      q += 1;
    } else if (code >= 2) {
      for (int i = 1; i <= code; ++i) {
        Line ln;
        ln.A("   ! ");
        if (i == 1) ln.A(kAxis[a - 1]);
        else ln.X(7);
        // The angle is printed first although it is stored after the moments, and it is turned
        // from radians into degrees. An angle of 0.1 prints as 5.730.
        ln.A("            !              ! ").F(at(STDACO, q + code + i - 1) * kDegPerRad, 8, 3).X(4)
            .E(at(STDACO, q + i - 1), 12, 3).A("    !");
        put(u, ln);
      }
      put(u, empty_row);
      q += 2LL * code;
    }
  }
  put(u, "   " + sr);
  blank(u, 2);
}

// The ball and flex joints of each identifier; a run of ball joints closes
// with the note on where their stiffness comes from.
void print_component_joints(const ComponentTablesCall& t) {
  const int u = t.u;
  for (int id : t.ids) {
    const std::vector<int> cs = t.components(id);
    int last_type = 0;
    for (std::size_t n = 0; n < cs.size(); ++n) {
      const int c = cs[n];
      const int type = t.type(c);
      // The third INOCOM word is a row number in ICONB for a ball joint and in ICONF2 for a flex
      // joint, so it can only be used together with the type.
      const int k = at(t.INOCOM, 3LL * (c - 1) + 3);
      if (type == 4) {
        print_ball_joint_row(t, c, id, k, n);
      } else if (type == 5) {
        print_flex_joint_tables(t, id, k);
      }
      last_type = type;
    }
    // The closing rule and the note depend on the identifier's last component being a ball joint,
    // since a flex joint closes its own tables.
    if (last_type == 4) {
      put(u, "   " + kBallJointRule);
      blank(u);
      put(u, "   The stiffnesses are derived from the stiffness of the segment that the");
      put(u, "   nodal component is attached to.");
      blank(u, 2);
    }
  }
}

void print_drag_chain_table(const ComponentTablesCall& t) {
  const int u = t.u;
  blank(u);
  put(u, "   Drag chain element data");
  const std::string rule = "+-----------------+-------------------------------------------------------+";
  put(u, "   " + rule);
  put(u, "   ! Nodal component !  Length    Weight in  Friction   Cable      Cable      !");
  put(u, "   !                 !            water      coeff.     length     weight     !");
  put(u, "   ! type       id.  !   (L)       (F/L)      (-)        (L)       (F/L)      !");
  put(u, "   " + rule);
  for (int id : t.ids) {
    const std::vector<int> cs = t.components(id);
    // Only the identifier's first component is looked at, and only its row is printed, even if
    // more drag chains share the identifier.
    if (cs.empty() || t.type(cs.front()) != 16) continue;
    const int c = cs.front();
    Line ln;
    ln.A("   ! ").A("DRAG").X(4).I(id, 5).A("   !");
    // For a drag chain, reals 1 to 5 are the length, weight in water, friction coefficient, cable
    // length and cable weight, not the mass data that a body keeps there. This is why the two
    // kinds must not share a table.
    for (int k = 1; k <= 5; ++k) ln.X(1).G(t.r(c, k), 10, 4);
    ln.A("  !");
    put(u, ln);
  }
  put(u, "   " + rule);
}

}  // namespace

void COMTAB(int NODCOM, int NCONB, int NCONF2, std::span<const std::int32_t> INOCOM,
            std::span<const float> RNOCOM, std::span<const std::int32_t> ICONB,
            std::span<const std::int32_t> ICMPNO, std::span<const std::int32_t> ICONF2,
            std::span<const double> STDACO, int LUNPRI) {
  // The values are matched to the members by position, so the order here must follow the
  // declaration. The identifier list and the drag count are left out and take their defaults.
  ComponentTablesCall t{NODCOM, NCONB,  NCONF2, INOCOM, RNOCOM,
                        ICONB,  ICMPNO, ICONF2, STDACO, LUNPRI};
  blank(LUNPRI, 3);
  underlined(LUNPRI, 3, "NODAL POINT COMPONENTS");
  // The title is already written at this point, so a model without components still shows the
  // section.
  if (NODCOM <= 0) return;
  // This must come before the tables: with an empty list they would print headings without rows,
  // and the two tests below need the drag count.
  collect_component_identifiers(t);
  // True when at least one component is not a drag chain. With 5 components of which 2 are drag
  // chains, both this part and the drag chain table are printed.
  if (NODCOM > t.ndrag) {
    print_component_masses(t);
    print_component_drag(t);
    print_component_added_mass(t);
    if (NCONB != 0 || NCONF2 != 0) print_component_joints(t);
  }
  if (t.ndrag > 0) print_drag_chain_table(t);
}

// Prints the contact components roller by roller and then the tensioners. The integers of a
// contact component are its roller count followed by a length flag and a point count per roller;
// the reals lie in RCNTCT, one block after another.
void CONPRI(int /*NSURFE*/, int NNCNTY, std::span<const std::int32_t> ICMPCO,
            std::span<const std::int32_t> IPCNTY, std::span<const float> RCNTCT,
            std::span<const std::int32_t> ICNTCT, int NTNTYP, std::span<const float> TENSIO,
            std::span<const std::int32_t> ICMPTN, int LUNPRI) {
  const int u = LUNPRI;
  const auto gline = [&](std::string_view label, float v) { put(u, ind(7).A(label).G(v, 11, 4)); };
  for (int t = 1; t <= NNCNTY; ++t) {
    // IPCNTY gives two starts per component, i in ICNTCT and p in RCNTCT. i stays fixed while p
    // moves from roller to roller.
    const int i = at(IPCNTY, 2LL * (t - 1) + 1);
    std::int64_t p = at(IPCNTY, 2LL * (t - 1) + 2);
    blank(u, 3);
    underlined(u, 7, "CONTACT COMPONENT IDENTIFICATION");
    blank(u);
    const int nroll = at(ICNTCT, i);
    put(u, ind(7).A("CONTACT COMPONENT NUMBER. . .. . . . . . : ").I(t, 5));
    put(u, ind(7).A("CONTACT COMPONENT IDENTIFIER . . . . . . : ").I(at(ICMPCO, t), 5));
    put(u, ind(7).A("NUMBER OF ROLLERS  . . . . . . . . . . . : ").I(nroll, 5));
    for (int roller = 1; roller <= nroll; ++roller) {
      // The flag and point count of roller 1 are at i + 1 and i + 2, and those of roller 2 at i +
      // 3 and i + 4.
      const int flag = at(ICNTCT, i + 2LL * roller - 1);
      const int n = at(ICNTCT, i + 2LL * roller);
      blank(u, 2);
      put(u, ind(7).A("ROLLER NUMBER. . . . . . . . . . . . . . : ").I(roller, 5));
      // The input stores the axis direction in radians; the label promises degrees.
      gline("DIRECTION OF ROLLER AXIS (DEG) . . . . . : ",
            static_cast<float>(at(RCNTCT, p) * kDegPerRad));
      gline("Y-COORDINATE (L) . . . . . . . . . . . . : ", at(RCNTCT, p + 1));
      gline("X-COORDINATE (L) . . . . . . . . . . . . : ", at(RCNTCT, p + 2));
      // A zero flag means a roller without ends, so the stored length is not shown.
      if (flag == 0) put(u, ind(7).A("LENGTH (L) . . . . . . . . . . . . . . . : ").A(" INFINITE "));
      else gline("LENGTH (L) . . . . . . . . . . . . . . . : ", at(RCNTCT, p + 3));
      gline("VISCOUS DAMPING (FT/L) . . . . . . . . . : ", at(RCNTCT, p + 4));
      blank(u);
      put(u, ind(7).A("ROLLER FORCE/COMPRESSION CHARACTERISTICS "));
      blank(u);
      put(u, ind(7).A("COMPRESSION       PRESSURE FORCE"));
      put(u, ind(7).A("     (L)                 (F)    "));
      blank(u);
      for (int m = 1; m <= n; ++m) {
        // The forces are stored before the compressions, but the table shows the compression
        // first.
        put(u, Line().X(10).G(at(RCNTCT, p + 4 + n + m), 11, 4).X(10).G(at(RCNTCT, p + 4 + m), 11, 4));
      }
      // A roller takes five single values and three groups of n, the last of which is not printed
      // but must still be passed over. With p = 1 and n = 4 the forces are 6 to 9, the
      // compressions 10 to 13, and the next roller starts at 18.
      p += 5 + 3LL * n;
    }
  }
  for (int j = 1; j <= NTNTYP; ++j) {
    blank(u, 3);
    underlined(u, 7, "TENSIONER COMPONENT IDENTIFICATION");
    blank(u);
    put(u, ind(7).A("TENSIONER COMPONENT NUMBER. . . . . . . . . . . . : ").I(j, 5));
    put(u, ind(7).A("TENSIONER COMPONENT IDENTIFIER. . . . . . . . . . : ").I(at(ICMPTN, j), 5));
    blank(u);
    static constexpr std::string_view kLabels[5] = {
        "APPLIED MEAN LOAD (STATIC LOAD INCREMENTATION) (F):", "MAXIMUM APPLIED LOAD (F). . . . . . . . . . . . . :",
        "MINIMUM APPLIED LOAD (F). . . . . . . . . . . . . :", "STIFFNESS (F/L) . . . . . . . . . . . . . . . . . :",
        "LOCAL DIRECTION (X) OF APPLIED LOAD . . . . . . . :"};
    // The labels stand in storage order, five reals per tensioner, so changing their order would
    // put values under the wrong text.
    for (int k = 0; k < 5; ++k) gline(kLabels[k], at(TENSIO, 5LL * (j - 1) + k + 1));
  }
}

// VESDAT has six values per vessel: 1 to 3 are the origin and 6 is the x-axis direction in
// radians, printed in degrees. Values 4 and 5 are not shown.
void VESPRI(int NVES, std::span<const double> VESDAT, int LUNPRI) {
  const int u = LUNPRI;
  for (int v = 1; v <= NVES; ++v) {
    const auto d = [&](int k) { return at(VESDAT, 6LL * (v - 1) + k); };
    blank(u);
    // A 1 in the first column is the Fortran carriage control for a new page.
    put(u, "1");
    blank(u);
    put(u, ind(7).A("SUPPORT VESSEL DATA, VESSEL NO:").I(v, 3));
    put(u, ind(7).A(std::string(34, '-')));
    blank(u, 2);
    put(u, ind(7).A("LOCATION OF VESSEL COORDINATE SYSTEM : "));
    blank(u);
    put(u, ind(7).A("Direction of X-axis (DEG) . . . . . . . .: ").G(d(6) * 57.29577951, 10, 4));
    put(u, ind(7).A("X-coordinate of vessel origin (L) . . . .: ").G(d(1), 10, 4));
    put(u, ind(7).A("Y-coordinate of vessel origin (L) . . . .: ").G(d(2), 10, 4));
    put(u, ind(7).A("Z-coordinate of vessel origin (L) . . . .: ").G(d(3), 10, 4));
  }
}

// Prints a block for each floater body with its name, place in the line system, initial
// orientation and additional stiffness. IQAVBO has 11 words and SISIK six reals per body.
void QAVPRI(std::span<const std::int32_t> IQAVBO, std::span<const double> TINBOD,
            std::span<const float> SISIK, int NSBODY, int LUNPRI) {
  const int u = LUNPRI;
  for (int b = 1; b <= NSBODY; ++b) {
    std::string id(8, ' ');
    int status = 0;
    NSPGET(b, id, 1, status);
    // A name that cannot be fetched ends the whole print, so the bodies after this one are left
    // out too. The caller is not told, as there is no error argument.
    if (status != 0) return;
    double a1 = 0, a2 = 0, a3 = 0;
    // Each body has a rotation matrix of nine values. subspan counts from 0, unlike at(), so body
    // 2 starts at offset 9; TINBOD must hold 9 * NSBODY values, because subspan does not check its
    // range.
    EULANG(TINBOD.subspan(9 * static_cast<std::size_t>(b - 1), 9), a1, a2, a3);
    const auto q = [&](int k) { return at(IQAVBO, 11LL * (b - 1) + k); };
    blank(u, 3);
    put(u, "   FLOATER FORCE MODEL IDENTIFICATION");
    put(u, "   " + std::string(24, '-'));
    blank(u);
    put(u, Line().X(3).A("Identifier . . . . . . . . . . . . . . . : ").A(id, 8));
    put(u, Line().X(3).A("Body type . .  . . . . . . . . . . . . . : ")
               .A(q(4) == 6 ? " 6-dof body         " : " 3-dof body         "));
    blank(u);
    put(u, "   Location : ");
    blank(u);
    put(u, Line().X(3).A("   Line number. . . . . . . . . . . . . .: ").I(q(5), 5));
    put(u, Line().X(3).A("   Local segment number . . . . . . . . .: ").I(q(6), 5));
    put(u, Line().X(3).A("   Local element number . . . . . . . . .: ").I(q(7), 5));
    put(u, Line().X(3).A("   Element number . . . . . . . . . . . .: ").I(q(1), 5));
    put(u, Line().X(3).A("   Element end . . . .  . . . . . . . . .: ").I(q(3), 5));
    blank(u);
    put(u, "   Initial orientation : ");
    blank(u);
    put(u, Line().X(3).A("   X-rotation (DEG) . . . . . . . . . . .: ").F(RADDEG(static_cast<float>(a1)), 10, 4));
    put(u, Line().X(3).A("   Y-rotation (DEG) . . . . . . . . . . .: ").F(RADDEG(static_cast<float>(a2)), 10, 4));
    put(u, Line().X(3).A("   Z-rotation (DEG) . . . . . . . . . . .: ").F(RADDEG(static_cast<float>(a3)), 10, 4));
    blank(u);
    put(u, "   Additional stiffness : ");
    blank(u);
    static constexpr std::string_view kLabels[6] = {
        "   X-translation  . . . . . . . . . . . .: ", "   Y-translation  . . . . . . . . . . . .: ",
        "   Z-translation  . . . . . . . . . . . .: ", "   X-rotation . . . . . . . . . . . . . .: ",
        "   Y-rotation . . . . . . . . . . . . . .: ", "   Z-rotation . . . . . . . . . . . . . .: "};
    // A 3-dof body shows the translations only, but the stride below stays at six for either kind
    // of body.
    const int n = q(4) == 6 ? 6 : 3;
    for (int k = 0; k < n; ++k) {
      put(u, Line().X(3).A(kLabels[k]).G(at(SISIK, 6LL * (b - 1) + k + 1), 10, 4));
    }
  }
}

}  // namespace tendra
