/*
 * Reads the input cards of the BODY, CONB, FLEX, FLUI and EXT1 components, echoes them with
 * remarks and stores them in arrays numbered from I0 and R0. Each CMPD function builds a
 * short-lived reader and calls its run(), which defines the arrays, takes the component card and
 * then works card by card: read, print, test, store. The first failure ends the run, so later
 * cards are reached only when the earlier ones were accepted. FLEX differs in that its boundary
 * conditions fix the size of a stiffness table, which is therefore defined last. File-scope
 * memories carry omitted items from one call to the next, so results can depend on earlier
 * components of the same kind.
 */
#include "input_module/body_connector_components.h"

#include <array>
#include <string>
#include <string_view>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "input_module/component_reader.h"

namespace tendra {

using namespace component_input;

namespace {

constexpr int kRemarkWidth = 30;

// Items without defaults keep the last value read for them by the same
// reader in the run (0 or blank at its start).
struct BodyMemory {
  // BODY and CONB share this layout but have an instance each, so an item omitted on a BODY card
  // is never filled from a CONB card. The freedom codes are used by CONB only.
  float mass = 0.0F, volume = 0.0F;
  std::string code = std::string(6, ' ');
  std::array<float, 6> coef{};
  std::array<int, 3> freedom{};
};
struct FlexMemory {
  // Only the moment is remembered. The angle, or second item, starts at 0 on every card, so a card
  // without it means 0 and not the previous angle. The moment carries over between cards, tables
  // and FLEX components alike.
  float moment = 0.0F;  // first item of a stiffness-table card
};
struct FluidMemory {
  std::array<float, 4> values{};
  int direction = 0;
};
struct WrapMemory {
  std::array<float, 4> mass{};
  std::array<float, 4> coef{};
};
BodyMemory memory_body;
BodyMemory memory_conb;
FlexMemory memory_flex;
FluidMemory memory_flui;
WrapMemory memory_ext1;

// BODY and CONB.
class BodyReader : public ComponentReader {
 public:
  // m_ refers to a file-scope memory and not to a copy, so what this reader decodes outlives it
  // and is the starting value for the next one.
  BodyReader(bool conb, int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP,
             int unit, int& IERR)
      : ComponentReader(conb ? "CMPD04" : "CMPD03", I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR,
                        kRemarkWidth),
        conb_(conb),
        m_(conb ? memory_conb : memory_body) {}

  void run() {
    ierr_ = 0;
    heading(conb_ ? "CONB" : "BODY");
    int pi0 = 0, pi2 = 0, pi3 = 0, pr1 = 0, pr5 = 0;
    // The short circuit matters: for BODY the I0+3 array is not defined and pi3 stays 0, which is
    // harmless because pi3 is used only under conb_.
    if (!define(I0_, 1, false, pi0) || !define(I0_ + 2, 1, false, pi2) ||
        (conb_ && !define(I0_ + 3, 3, false, pi3)) || !define(R0_ + 1, 2, true, pr1) ||
        !define(R0_ + 5, 6, true, pr5)) {
      return define_failed();
    }
    if (!component_card("COMPONENT TYPE NUMBER :", "COMPONENT TYPE NUMBER . . . . . . . . :",
                        conb_ ? 4 : 3, pi0)) {
      return;
    }

    NXTCRD();
    FRDRE2(m_.mass, m_.volume);
    if (!decoded()) return;
    empty();
    line("MASS AND VOLUME :");
    value("MASS (M)  . . . . . .(M) :", m_.mass, check(m_.mass >= 0.0F));
    value("DISPLACEMENT VOLUME (L3) :", m_.volume, check(m_.volume >= 0.0F));
    // Stored before the test below, so after a refusal the array may hold the refused values. The
    // arrays mean something only when the reader ended without an error.
    rw(pr1, 1) = m_.mass;
    rw(pr1, 2) = m_.volume;
    if (!accepted()) return;

    NXTCRD();
    read_word(m_.code, 6);
    FRDRE6(m_.coef[0], m_.coef[1], m_.coef[2], m_.coef[3], m_.coef[4], m_.coef[5]);
    if (!decoded()) return;
    // The comparison covers all six characters, hence the trailing blank in "LOCAL ". Any other
    // word gives 0, which is refused before the code is stored.
    const int code = m_.code == "GLOBAL" ? 1 : m_.code == "LOCAL " ? 2 : 0;
    empty();
    line("HYDRODYNAMIC FORCE COEFFICIENTS :");
    text("COORDINATE SYSTEM CODE . . . . . . . . . . . . .:", m_.code.substr(0, 4),
         check(code != 0));
    static constexpr std::string_view labels[6] = {
        "DRAG FORCE COEFFICIENT,X-DIRECTION   (F/L/T2) :",
        "DRAG FORCE COEFFICIENT,Y-DIRECTION   (F/L/T2) :",
        "DRAG FORCE COEFFICIENT,Z-DIRECTION   (F/L/T2) :",
        "ADDED MASS IN X-DIRECTION                 (M) :",
        "ADDED MASS IN Y-DIRECTION                 (M) :",
        "ADDED MASS IN Z-DIRECTION                 (M) :"};
    // The six coefficients share one remark line: a single negative one, say the third, clears ok,
    // and check is called once after all six have been printed.
    bool ok = true;
    for (int i = 0; i < 6; ++i) {
      unit_write(unit_, Line().X(5).A(labels[i]).PE(m_.coef[i], 12, 4).str());
      ok = ok && m_.coef[i] >= 0.0F;
    }
    line(padded(check(ok)));
    if (!accepted()) return;
    iw(pi2, 1) = code;
    for (int i = 0; i < 6; ++i) rw(pr5, i + 1) = m_.coef[i];

    if (conb_) {
      NXTCRD();
      FRDIN3(m_.freedom[0], m_.freedom[1], m_.freedom[2]);
      if (!decoded()) return;
      empty();
      line("DEGREE OF FREEEDOM :");
      static constexpr std::string_view axes[3] = {"X", "Y", "Z"};
      for (int i = 0; i < 3; ++i) {
        const int f = m_.freedom[i];
        // check(false) must stay inside the last branch. The conditional evaluates only the branch
        // it selects, so codes 0 and 1 never reach it; computing it beforehand would reject valid
        // codes too.
        const std::string_view rem = f == 1   ? "FIXED (NO DEFORMATION)"
                                     : f == 0 ? "FREE (ZERO MOMENT)"
                                              : check(false);
        ivalue("ROTATION FREEDOM CODE, " + std::string(axes[i]) + "-AXIS :", f, rem);
        iw(pi3, i + 1) = f;
      }
      if (!accepted()) return;
    }
    // On success the reader moves on to the card after its own data, so the caller continues with
    // a card not yet used.
    NXTCRD();
  }

 private:
  bool conb_;
  BodyMemory& m_;
};

// FLEX: the degrees of freedom of its boundary conditions.
constexpr int kDofs = 4;
// Names are padded to four characters because they are compared with a four-character word. Their
// order is also the order of the stored IBOUND and RDAMP words and of the stiffness tables, and
// the index constants below must agree with it.
constexpr std::string_view kDofNames[kDofs] = {"IRX ", "IRY ", "IRZ ", "IRYZ"};
constexpr int kIrx = 0, kIry = 1, kIrz = 2, kIryz = 3;

class FlexReader : public ComponentReader {
 public:
  FlexReader(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
             int& IERR)
      : ComponentReader("CMPD05", I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR, kRemarkWidth) {}

  void run();

 private:
  // A boundary-condition refusal: reported at its label, the reader ends
  // without a skip.
  void refuse(int label, std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts) line(t);
    ierr_ = -1;
    ERRRTN(name_, label, unit_, ierr_);
    NXTCRD();
  }
  bool boundary_conditions();
  bool stiffness_tables(int pr3);

  // -10 marks a degree of freedom that was not given. It is stored as such, which keeps it apart
  // from 0, a free rotation. The three arrays start afresh for each component because the reader
  // is built anew per call.
  std::array<int, kDofs> ibound_{-10, -10, -10, -10};
  std::array<float, kDofs> rdamp_{};
  std::array<bool, kDofs> given_{};
};

// Reads two or three cards into ibound_, rdamp_ and given_, then tests the combination before the
// single values. The accepted sets are IRX with IRYZ, and IRX with IRY and IRZ, in any card order
// as long as IRYZ follows IRX. Returns false once an error has been reported.
bool FlexReader::boundary_conditions() {
  empty();
  line("Boundary conditions :");
  int given = 0;
  // A card with an unknown name still uses up one of the three. With IRX, IRY and a misspelt IRZ
  // the count is 2 without IRYZ, and the refusal comes at label 7065.
  for (int card = 1; card <= 3; ++card) {
    std::string key(4, ' ');
    // Starts outside the valid range, so an omitted IBOUND is rejected in the report below and not
    // taken as 0, free.
    int ib = -10;
    float rd = 0.0F;
    NXTCRD();
    read_word(key, 4);
    FRDIN1(ib);
    FRDRE1(rd);
    if (!decoded()) return false;
    if (key == "    ") {
      refuse(7030, {"  Possibly blank line."});
      return false;
    }
    int dof = -1;
    for (int d = 0; d < kDofs; ++d) {
      if (key == kDofNames[d]) dof = d;
    }
    if (dof < 0) continue;  // not a degree of freedom: passed over
    if (given_[static_cast<std::size_t>(dof)]) {
      refuse(7040, {"  " + key + " already given.", "  One dof can only be specified once."});
      return false;
    }
    given_[static_cast<std::size_t>(dof)] = true;
    ibound_[static_cast<std::size_t>(dof)] = ib;
    rdamp_[static_cast<std::size_t>(dof)] = rd;
    ++given;
    // IRYZ covers both bending directions and closes the list, so a two-card set does not swallow
    // the card that follows. If IRYZ comes first, IRX is never read and the refusal is 7045.
    if (dof == kIryz) break;
  }
  if (!given_[kIrx]) {
    refuse(7045, {"  IRX boundary", "  conditions must be specified."});
    return false;
  }
  // IRX is known to be given here and at most three cards are read, so the count that fails is 1:
  // IRX alone, with the other cards passed over.
  if (given != 2 && given != 3) {
    unit_write(unit_, Line().X(5).A("  Two or three boundary").str());
    unit_write(unit_, Line().X(5).A("  conditions must be specified.").str());
    refuse(7050, {"  The input file contains : " + fmt_i(given, 0)});
    return false;
  }
  // Needed for three-card sets such as IRX, IRY, IRYZ, whose count of 3 passes the test above.
  if (given_[kIryz] && (given_[kIry] || given_[kIrz])) {
    refuse(7060, {"  It is illegal to specify IRY", "  and/or IRZ together with IRYZ."});
    return false;
  }
  // Two conditions are IRX and IRYZ: the stiffness table has room for no
  // other pair.
  if (given == 2 && !given_[kIryz]) {
    refuse(7065, {"  With two boundary conditions", "  the second must be IRYZ."});
    return false;
  }

  for (int d = 0; d < kDofs; ++d) {
    if (!given_[static_cast<std::size_t>(d)]) continue;
    const int ib = ibound_[static_cast<std::size_t>(d)];
    const float rd = rdamp_[static_cast<std::size_t>(d)];
    std::string_view rem;
    if (ib == 0) {
      // IRYZ may not be free: it needs a constant stiffness (1) or a table of at least two points.
      rem = d == kIryz ? check(false) : "Free, no moment.";
    } else if (ib == 1) {
      rem = "Constant stiffness.";
    } else if (ib >= 2) {
      rem = "Non-linear stiffness.";
    } else {
      rem = check(false);
    }
    text("Degree of freedom. . . :", kDofNames[d]);
    ivalue("IBOUND . . . . . . . . :", ib, rem);
    value("RDAMP. . . . . . . . . :", rd, check(rd >= 0.0F));
  }
  return accepted();
}

// Reads IBOUND cards for each degree of freedom with a positive IBOUND and packs them without gaps
// into the array at pr3. The caller must have sized it at two words per card. Tables come in the
// order of kDofNames, whatever the order of the boundary cards, so the input must follow that
// order.
bool FlexReader::stiffness_tables(int pr3) {
  // No offsets are stored; a table's place follows from the IBOUND values before it. With IRX 1,
  // IRY 3 and IRZ 0, IRX has words 1 and 2, IRY words 3 to 8, and IRZ none.
  int k = 0;  // words stored so far
  for (int d = 0; d < kDofs; ++d) {
    const int n = ibound_[static_cast<std::size_t>(d)];
    if (!given_[static_cast<std::size_t>(d)] || n < 1) continue;
    empty();
    line("Rotation stiffness specification for DOF " + std::string(kDofNames[d]));
    if (n > 1) line("  Moment (FL)       Def. angle  (DEG)  ");
    float previous_moment = 0.0F, previous_angle = 0.0F;
    for (int i = 1; i <= n; ++i) {
      float second = 0.0F;
      NXTCRD();
      FRDRE1(memory_flex.moment);
      FRDRE1(second);
      if (!decoded()) return false;
      const float first = memory_flex.moment;
      if (n == 1) {
        value("Rotation stiffness (FL/DEG): ", first, check(first >= 0.0F));
        if (!accepted()) return false;
        // A constant stiffness is given per degree and stored per radian, hence the factor of
        // about 57.3: 10 per degree becomes about 573 per radian.
        rw(pr3, ++k) = first * kRadToDeg;
        rw(pr3, ++k) = second;
        continue;
      }
      // Only IRYZ is confined to non-negative points. The tables of the other degrees of freedom
      // may start at negative moments and angles.
      const std::string_view rem = d == kIryz ? check(first >= 0.0F && second >= 0.0F) : "";
      unit_write(unit_,
                 Line().X(5).PE(first, 12, 4).X(6).PE(second, 12, 4).X(2).A(padded(rem)).str());
      if (!accepted()) return false;
      // The first point has no predecessor, so i > 1 keeps it from being compared with the zeros
      // above, which would refuse a negative start. Equal neighbours pass: (-100, -2), (0, 0), (0,
      // 1) is accepted, while (-50, 2) after it stops at 7070. When both items fall, the moment is
      // the one reported.
      if (i > 1 && (first < previous_moment || second < previous_angle)) {
        const bool moments = first < previous_moment;
        line(moments ? "  Bending moments for specification"
                     : "  Deflection angles for specification");
        line("  of Non-linear stiffness must be ");
        line("  specified in increasing order.");
        stop(moments ? 7070 : 7080);
        return false;
      }
      previous_moment = first;
      previous_angle = second;
      rw(pr3, ++k) = first;
      // Moments are stored as given, but angles go from degrees to radians: 2 degrees becomes
      // about 0.0349.
      rw(pr3, ++k) = second * kDegToRad;
    }
  }
  return true;
}

// The order is fixed by the data: IBOUND must be known before the R0+3 table can be sized, and the
// table must exist before its cards are read, since these are stored as they come.
void FlexReader::run() {
  ierr_ = 0;
  heading("FLEX");
  int pi0 = 0, pi4 = 0, pr1 = 0, pr5 = 0;
  if (!define(I0_, 1, false, pi0) || !define(I0_ + 4, kDofs, false, pi4) ||
      !define(R0_ + 1, 5, true, pr1) || !define(R0_ + 5, 9, true, pr5)) {
    return define_failed();
  }
  if (!component_card("", "Component type number . . . . . . . . :", 5, pi0)) return;

  // Local and zeroed, unlike the BODY values, so omitted FLEX masses and coefficients are 0 and
  // not those of an earlier component.
  std::array<float, 8> mass{};
  NXTCRD();
  FRDRE4(mass[0], mass[1], mass[2], mass[3]);
  FRDRE4(mass[4], mass[5], mass[6], mass[7]);
  if (!decoded()) return;
  empty();
  line("Mass and volume :");
  static constexpr std::string_view mass_labels[8] = {
      "Mass (M)  . . . . . .(M) . . . : ", "Displacement volume (L3) . . . : ",
      "Radius of gyration x (L) . . . : ", "Radius of gyration y (L) . . . : ",
      "Radius of gyration Z (L) . . . : ", "Damping coeff rot. x (F/DEG/T) : ",
      "Damping coeff rot. y (F/DEG/T) : ", "Damping coeff rot. z (F/DEG/T) : "};
  for (int i = 0; i < 8; ++i) value(mass_labels[i], mass[i], check(mass[i] >= 0.0F));
  // Only the first five items belong to this array. The three rotational damping coefficients wait
  // in mass until the R0+13 array has been defined.
  for (int i = 0; i < 5; ++i) rw(pr1, i + 1) = mass[i];
  if (!accepted()) return;

  std::array<float, 9> coef{};
  NXTCRD();
  FRDRE5(coef[0], coef[1], coef[2], coef[3], coef[4]);
  FRDRE4(coef[5], coef[6], coef[7], coef[8]);
  if (!decoded()) return;
  empty();
  line("Hydrodynamic force coefficients :");
  static constexpr std::string_view coef_labels[9] = {
      "Drag force coefficient,x-direction  (F/L2/T2): ",
      "Drag force coefficient,y-direction  (F/L2/T2): ",
      "Drag force coefficient,z-direction  (F/L2/T2): ",
      "Added mass in x-direction                 (M): ",
      "Added mass in y-direction                 (M): ",
      "Added mass in z-direction                 (M): ",
      "Added mass for x-rotation                 (M): ",
      "Added mass for y-rotation                 (M): ",
      "Added mass for z-rotation                 (M): "};
  bool ok = true;
  for (int i = 0; i < 9; ++i) {
    unit_write(unit_, Line().X(5).A(coef_labels[i]).PE(coef[i], 12, 4).str());
    ok = ok && coef[i] >= 0.0F;
  }
  line(padded(check(ok)));
  if (!accepted()) return;
  for (int i = 0; i < 9; ++i) rw(pr5, i + 1) = coef[i];

  if (!boundary_conditions()) return;

  int pr13 = 0, pr3 = 0;
  // Two words per card, so IRX 1 and IRYZ 3 give 2 + 6 = 8. The sum is 64 bits wide so that
  // doubling a huge IBOUND cannot overflow before define sees the size.
  std::int64_t table = 0;
  for (int d = 0; d < kDofs; ++d) {
    if (given_[static_cast<std::size_t>(d)] && ibound_[static_cast<std::size_t>(d)] > 0) {
      table += 2LL * ibound_[static_cast<std::size_t>(d)];
    }
  }
  if (!define(R0_ + 13, 10, true, pr13)) return define_failed();
  for (int d = 0; d < kDofs; ++d) {
    // All four entries are written, including those not given, which keep IBOUND -10 and RDAMP 0.
    iw(pi4, d + 1) = ibound_[static_cast<std::size_t>(d)];
    rw(pr13, d + 1) = rdamp_[static_cast<std::size_t>(d)];
  }
  // Words 1 to 4 hold RDAMP; the x, y and z damping coefficients follow as words 5 to 7, changed
  // from per degree to per radian.
  for (int i = 0; i < 3; ++i) rw(pr13, 5 + i) = mass[5 + i] * kRadToDeg;
  if (!define(R0_ + 3, table, true, pr3)) return define_failed();
  if (!stiffness_tables(pr3)) return;
  NXTCRD();
}

// FLUI.
class FluidReader : public ComponentReader {
 public:
  FluidReader(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
              int& IERR)
      : ComponentReader("CMPD06", I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR, kRemarkWidth) {}

  void run() {
    ierr_ = 0;
    heading("FLUID");
    int pi0 = 0, pi5 = 0, pr7 = 0;
    if (!define(I0_, 1, false, pi0) || !define(I0_ + 5, 1, false, pi5) ||
        !define(R0_ + 7, 4, true, pr7)) {
      return define_failed();
    }
    if (!component_card("COMPONENT TYPE NUMBER :", "COMPONENT TYPE NUMBER . . . . . . . . :", 6,
                        pi0)) {
      return;
    }
    FluidMemory& m = memory_flui;
    NXTCRD();
    FRDRE4(m.values[0], m.values[1], m.values[2], m.values[3]);
    FRDIN1(m.direction);
    if (!decoded()) return;
    empty();
    line("FLUID FLOW CHARACTERISTICS :");
    value("DENSITY (M/L3) . . . . . . . . . . :", m.values[0], check(m.values[0] >= 0.0F));
    value("VOLUME VELOCITY (L2) . . . . . . . :", m.values[1], check(m.values[1] >= 0.0F));
    // Pressure and pressure drop take either sign, so they are printed without a check.
    value("PRESSURE AT FLUID INLET END (F/L2) :", m.values[2]);
    value("PRESSURE DROP (F/L3) . . . . . . . :", m.values[3]);
    // The code is a choice between the two ends, so 0, the value at the start of a run, is
    // refused: the first FLUI component must state it.
    const std::string_view rem = m.direction == 1   ? "INLET AT SUPERNODE 1"
                                 : m.direction == 2 ? "INLET AT SUPERNODE 2"
                                                    : check(false);
    ivalue("FLOW DIRECTION CODE  . . . . . . . :", m.direction, rem);
    for (int i = 0; i < 4; ++i) rw(pr7, i + 1) = m.values[static_cast<std::size_t>(i)];
    iw(pi5, 1) = m.direction;
    if (!accepted()) return;
    NXTCRD();
  }
};

// EXT1.
class WrapReader : public ComponentReader {
 public:
  WrapReader(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
             int& IERR)
      : ComponentReader("CMPD07", I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR, kRemarkWidth) {}

  void run() {
    ierr_ = 0;
    heading("EXT1");
    int pi0 = 0, pr1 = 0, pr5 = 0;
    if (!define(I0_, 1, false, pi0) || !define(R0_ + 1, 4, true, pr1) ||
        !define(R0_ + 5, 6, true, pr5)) {
      return define_failed();
    }
    if (!component_card("COMPONENT TYPE NUMBER :", "COMPONENT TYPE NUMBER . . . . . . . . :", 7,
                        pi0)) {
      return;
    }
    WrapMemory& m = memory_ext1;
    NXTCRD();
    FRDRE4(m.mass[0], m.mass[1], m.mass[2], m.mass[3]);
    if (!decoded()) return;
    empty();
    line("MASS AND VOLUME :");
    value("MASS (M)  . . . . . . . . . . . . .  :", m.mass[0], check(m.mass[0] >= 0.0F));
    value("BUOYANCY VOLUME/LENGTH (L2) . . . .  :", m.mass[1], check(m.mass[1] >= 0.0F));
    value("RADIUS OF GYRATION AROUND X-AXIS (L) :", m.mass[2], check(m.mass[2] >= 0.0F));
    // A fraction of the segment length, so it is bounded above as well: 1 is accepted, 1.2 is
    // refused.
    value("FRACTION OF COVERED SEGMENT  . . . . :", m.mass[3],
          check(m.mass[3] >= 0.0F && m.mass[3] <= 1.0F));
    for (int i = 0; i < 4; ++i) rw(pr1, i + 1) = m.mass[static_cast<std::size_t>(i)];

    // Kept out of the memory on purpose of meaning: omitted linear coefficients are 0, that is no
    // linear drag, and are not taken from the previous EXT1 component.
    float lin_t = 0.0F, lin_n = 0.0F;
    NXTCRD();
    FRDRE4(m.coef[0], m.coef[1], m.coef[2], m.coef[3]);
    FRDRE2(lin_t, lin_n);
    if (!decoded()) return;
    empty();
    line("HYDRODYNAMIC FORCE COEFFICIENTS :");
    value("ADDED DRAG FORCE COEFF.,TANGENTIAL (F/L3/T2)    :", m.coef[0], check(m.coef[0] >= 0.0F));
    value("ADDED DRAG FORCE COEFF.,NORMAL     (F/L3/T2)    :", m.coef[1], check(m.coef[1] >= 0.0F));
    value("ADDED MASS/UNIT LENGTH FOR ACCELERATION IN TANG-:", m.coef[2], check(m.coef[2] >= 0.0F));
    value("ENTIAL AND NORMAL DIRECTION RESPECTIVELY (M/L)  :", m.coef[3], check(m.coef[3] >= 0.0F));
    if (lin_t == 0.0F && lin_n == 0.0F) {
      line("NO LINEAR DRAG COEFFICIENTS");
    } else {
      // One remark serves both values, so it is computed first and printed on a line of its own. A
      // zero tangential value with a negative normal one still comes here and is refused.
      const std::string_view rem = check(lin_t >= 0.0F && lin_n >= 0.0F);
      value("ADDED LINEAR DRAG COEFF., TANGENTIAL (F/L2/T)   :", lin_t);
      value("                          NORMAL     (F/L2/T)   :", lin_n);
      line(padded(rem));
    }
    if (!accepted()) return;
    // The linear terms fill words 5 and 6 even when both are 0, so the array is complete in either
    // case.
    const float h[6] = {m.coef[0], m.coef[1], m.coef[2], m.coef[3], lin_t, lin_n};
    for (int i = 0; i < 6; ++i) rw(pr5, i + 1) = h[i];
    NXTCRD();
  }
};

}  // namespace

// Puts every memory back to its state at the start of a run. Without it, a second run in the same
// process would fill omitted items from the first. A new memory must be added here as well.
void body_connector_components_reset() {
  memory_body = BodyMemory{};
  memory_conb = BodyMemory{};
  memory_flex = FlexMemory{};
  memory_flui = FluidMemory{};
  memory_ext1 = WrapMemory{};
}

void CMPD03(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  BodyReader(false, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

void CMPD04(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  BodyReader(true, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

void CMPD05(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  FlexReader(I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

void CMPD06(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  FluidReader(I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

void CMPD07(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  WrapReader(I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

}  // namespace tendra
