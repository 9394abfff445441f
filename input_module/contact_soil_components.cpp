#include "input_module/contact_soil_components.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "input_module/component_reader.h"
#include "input_module/group_reader_support.h"

namespace tendra {

using namespace component_input;

namespace {

// Items without defaults keep the last value read for them by the same
// reader in the run (0 or blank at its start); a table entry starts from
// the previous entry read.
struct ContactMemory {
  int parameter = 0;
  float stiffness = 0.0F, radius = 0.0F;
  float force = 0.0F, displacement = 0.0F;
};
struct TensionerMemory {
  std::array<float, 4> loads{};
};
struct DragMemory {
  float length = 0.0F, weight = 0.0F;
};
struct TubularMemory {
  float radius = 0.0F;
  std::string direction = std::string(8, ' ');
  int parameter = 0;
  std::array<float, 5> damping_friction{};
  std::string axial = std::string(3, ' '), rotational = std::string(3, ' ');
  ContactMemory table;
};
ContactMemory memory_cont;
TensionerMemory memory_tens;
DragMemory memory_drag;
TubularMemory memory_tubu;

// A force-displacement table of n pairs read from the current card on
// (continuation cards allowed), echoed pair by pair; forces and
// displacements must not decrease. Stored forces first. False when a card
// could not be decoded.
struct ContactTable {
  std::vector<float> force, displacement;
  bool ascending = true;
};

bool read_contact_table(int n, ContactMemory& m, ContactTable& t, int unit) {
  unit_write(unit, Line().X(5).A("CONTACT FORCE - DISPLACEMENT RELATIONSHIP:").str());
  unit_write(unit,
             Line().X(5).A("POINT NO.   CONTACT FORCE (F)   RELATIVE DISPLACEMENT  (L)").str());
  NXTCRD();
  for (int k = 1; k <= n; ++k) {
    FRDRE2(m.force, m.displacement);
    if (group_input::card_failed()) return false;
    if (k > 1 && (m.force < t.force.back() || m.displacement < t.displacement.back())) {
      t.ascending = false;
    }
    t.force.push_back(m.force);
    t.displacement.push_back(m.displacement);
    unit_write(unit,
               Line().X(5).I(k, 6).X(6).PE(m.force, 12, 4).X(10).PE(m.displacement, 12, 4).str());
  }
  return true;
}

void contact_table_note(int unit) {
  unit_write(unit, Line().X(5).A(" *** NOTE ***").str());
  unit_write(unit, Line().X(5).A("     BOTH CONTACT FORCES AND RELATIVE DISPLACEMENTS").str());
  unit_write(unit, Line().X(5).A("     MUST BE GIVEN IN ASCENDING ORDER").str());
  unit_write(unit, Line().X(5).A("     ACTUAL CONTACT SHOULD GIVE A NEGATIVE FORCE FOR").str());
  unit_write(unit, Line().X(5).A("     A NEGATIVE RELATIVE DISPLACEMENT.").str());
}

// CONT.
class ContactReader : public ComponentReader {
 public:
  ContactReader(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
                int& IERR)
      : ComponentReader("CMPD12", I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR, 25) {}

  void run() {
    ierr_ = 0;
    heading("CONT");
    int pi0 = 0, pi7 = 0;
    if (!define(I0_, 1, false, pi0) || !define(I0_ + 7, 2, false, pi7)) return define_failed();
    if (!component_card("", "COMPONENT TYPE NUMBER . . . . . . . . .:", 12, pi0)) return;

    int nroll = 0;
    NXTCRD();
    FRDIN1(nroll);
    if (!decoded()) return;
    ivalue("NUMBER OF ROLLERS. . .  . . . . . . . .:", nroll, check(nroll >= 0));
    if (!accepted()) return;
    iw(pi7, 1) = nroll;
    if (nroll == 0) {
      NXTCRD();
      return;
    }
    int pi8 = 0, pr9 = 0;
    if (!define(I0_ + 8, 2LL * nroll, false, pi8) || !define(R0_ + 9, 5LL * nroll, true, pr9)) {
      return define_failed();
    }
    // The stiffness words are collected first and their array defined at
    // its exact size, so a failed group leaves no storage behind.
    const std::int64_t nfree = DMSFRE(iwa_);
    std::vector<float> words;
    ContactMemory& m = memory_cont;
    bool marked_any = false;
    for (int r = 1; r <= nroll; ++r) {
      ierr_ = 0;
      empty();
      unit_write(unit_, Line().X(5).A("SPECIFICATION OF ROLLER NUMBER").I(r, 4).A(" :").str());
      float a[4] = {};
      NXTCRD();
      FRDRE4(a[0], a[1], a[2], a[3]);
      if (!decoded()) return;
      value("DIRECTION OF ROLLER AXIS (DEG). . . . . .:", a[0],
            check(a[0] >= -360.0F && a[0] <= 360.0F));
      value("Y-COORD. OF REF. POINT ON THE ROLLER (L).:", a[1]);
      value("Z-COORD. OF REF. POINT ON THE ROLLER (L).:", a[2]);
      value("LENGTH OF THE ROLLER (L). . . . . . . . .:", a[3],
            a[3] == 0.0F ? "INFINITE LENGTH" : check(a[3] > 0.0F));
      rw(pr9, 5 * r - 4) = a[0] * kDegToRad;
      rw(pr9, 5 * r - 3) = a[1];
      rw(pr9, 5 * r - 2) = a[2];
      rw(pr9, 5 * r - 1) = a[3];

      float damping = 0.0F;
      NXTCRD();
      FRDIN1(m.parameter);
      FRDRE1(damping);
      if (!decoded()) return;
      const int n = m.parameter;
      value("DAMPING COEFFICIENT (FT/L). . . . . . . .:", damping);
      ivalue("STIFFNESS PROPERITIES PARAMETER . . . . .:", n,
             n == 1   ? "CONSTANT STIFFNESS"
             : n >= 3 ? "FORCE-DISPL. RELATIONS"
                      : check(false));
      iw(pi8, 2 * r - 1) = n;
      iw(pi8, 2 * r) = static_cast<std::int32_t>(words.size()) + 1;
      rw(pr9, 5 * r) = damping;
      const std::int64_t nniks = static_cast<std::int64_t>(words.size()) + 2LL * std::max(n, 0);
      if (nniks > nfree) {
        unit_write(unit_, Line().X(5).A(" *** ERROR *** ALLOCATED ARRAY LIMIT EXCEEDED").str());
        unit_write(unit_, Line().X(5).A("NUMBER OF FREE SPACE, NFREE = ").I(nfree, 10).str());
        unit_write(unit_,
                   Line().X(5).A("NUMBER OF READ STIFFNESS DATA, NNIKS = ").I(nniks, 12).str());
        return define_failed();
      }
      if (n == 1) {
        NXTCRD();
        FRDRE2(m.stiffness, m.radius);
        if (!decoded()) return;
        value("SPRING COMPRESSION STIFFNESS (F/L). . . .:", m.stiffness);
        value("RADIUS OF THE ROLLER (L). . . . . . . . .:", m.radius, check(m.radius >= 0.0F));
        words.push_back(m.stiffness);
        words.push_back(m.radius);
      } else if (n >= 2) {
        ContactTable t;
        if (!read_contact_table(n, m, t, unit_)) return stop(kLabelUndecodable);
        check(t.ascending);
        words.insert(words.end(), t.force.begin(), t.force.end());
        words.insert(words.end(), t.displacement.begin(), t.displacement.end());
      }
      // A marked roller fails the group; the next roller is still read.
      if (ierr_ != 0) {
        marked_any = true;
        if (n >= 2) contact_table_note(unit_);
      }
    }
    ierr_ = marked_any ? -1 : 0;
    if (!accepted()) return;
    int pr10 = 0;
    if (!define(R0_ + 10, static_cast<std::int64_t>(words.size()), true, pr10)) {
      return define_failed();
    }
    for (std::size_t i = 0; i < words.size(); ++i) rw(pr10, static_cast<int>(i) + 1) = words[i];
    iw(pi7, 2) = static_cast<std::int32_t>(words.size());
    NXTCRD();
  }
};

// TENS.
class TensionerReader : public ComponentReader {
 public:
  TensionerReader(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
                  int& IERR)
      : ComponentReader("CMPD13", I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR, 50) {}

  void run() {
    ierr_ = 0;
    heading("TENS");
    int pi0 = 0, pr11 = 0;
    if (!define(I0_, 1, false, pi0) || !define(R0_ + 11, 5, true, pr11)) return define_failed();
    if (!component_card("", "COMPONENT TYPE NUMBER . . . . . . . . .:", 13, pi0)) return;
    std::array<float, 4>& l = memory_tens.loads;
    float direction = 1.0F;
    NXTCRD();
    FRDRE4(l[0], l[1], l[2], l[3]);
    FRDRE1(direction);
    if (!decoded()) return;
    const long rounded = std::lround(direction);
    const bool ok = (rounded == 1 || rounded == -1) && l[3] > 0.0F && l[0] > 0.0F && l[1] > 0.0F &&
                    l[2] >= 0.0F && l[0] <= l[1] && l[2] <= l[0];
    empty();
    value("APPLIED LOAD DURING STATIC LOAD INCREMENTATION ....:", l[0]);
    value("MAXIMUM LOAD TRANSMITTED FROM THE TENSIONER .......:", l[1]);
    value("MINIMUM LOAD TRANSMITTED FROM THE TENSIONER .......:", l[2]);
    value("DISPLACEMENT THROUGH TENSIONER FROM TMIN TO TMAX ..:", l[3]);
    value("DIRECTION OF APPLIED LOAD REFERRED TO LOCAL X-AXIS :", direction);
    line(padded(check(ok)));
    if (!accepted()) return;
    const float v[5] = {l[0], l[1], l[2], l[3], direction};
    for (int i = 0; i < 5; ++i) rw(pr11, i + 1) = v[i];
    NXTCRD();
  }
};

// DRAG.
class DragChainReader : public ComponentReader {
 public:
  DragChainReader(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
                  int& IERR)
      : ComponentReader("CMPD16", I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR, 30) {}

  void run() {
    ierr_ = 0;
    heading("DRAGCHAIN");
    int pi0 = 0, pr1 = 0;
    if (!define(I0_, 1, false, pi0) || !define(R0_ + 1, 5, true, pr1)) return define_failed();
    // The component type number must be given.
    icmpty_ = 0;
    if (!component_card("", "Component type number . . . . . . . . :", 16, pi0)) return;
    DragMemory& m = memory_drag;
    float friction = 0.3F, cable_length = 0.0F, cable_weight = 0.0F;
    NXTCRD();
    FRDRE5(m.length, m.weight, friction, cable_length, cable_weight);
    if (!decoded()) return;
    empty();
    value("Drag chain length (L) . . . . . . . . :", m.length, check(m.length > 0.0F));
    value("Drag chain weight (F/L) . . . . . . . :", m.weight, check(m.weight > 0.0F));
    value("Chain / seafloor friction coeff. (-)  :", friction, check(friction > 0.0F));
    value("Cable length (L)  . . . . . . . . . . :", cable_length, check(cable_length >= 0.0F));
    value("Cable weight (F/L)  . . . . . . . . . :", cable_weight, check(cable_weight >= 0.0F));
    const float v[5] = {m.length, m.weight, friction, cable_length, cable_weight};
    for (int i = 0; i < 5; ++i) rw(pr1, i + 1) = v[i];
    // A rejected value is reported by the dispatcher.
    NXTCRD();
  }
};

// TUBU.
class TubularReader : public ComponentReader {
 public:
  TubularReader(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
                int& IERR)
      : ComponentReader("CMPD17", I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR, 25) {}

  void run() {
    ierr_ = 0;
    heading("TUBU");
    int pi0 = 0, pi9 = 0, pr12 = 0;
    if (!define(I0_, 1, false, pi0) || !define(I0_ + 9, 4, false, pi9) ||
        !define(R0_ + 12, 7, true, pr12)) {
      return define_failed();
    }
    if (!component_card("", "COMPONENT TYPE NUMBER  . . . . . . . . :", 17, pi0)) return;
    TubularMemory& m = memory_tubu;
    std::array<float, 5>& df = m.damping_friction;
    float velocity = 0.001F;
    NXTCRD();
    FRDRE1(m.radius);
    read_word(m.direction, 8);
    FRDIN1(m.parameter);
    FRDRE5(df[0], df[1], df[2], df[3], df[4]);
    read_word(m.axial, 3);
    read_word(m.rotational, 3);
    FRDRE1(velocity);
    if (!decoded()) return;

    // Errors of the stiffness parameter and the dampings are marked and end
    // the group after its stiffness card; the others end it at once.
    bool marked = false;
    const auto mark = [&](bool ok, std::string_view text = kInputError) {
      if (ok) return std::string_view();
      marked = true;
      return text;
    };
    const int direction = m.direction == "OUTWARDS" ? 1 : m.direction == "INWARDS " ? -1 : 0;
    const auto on_off = [](const std::string& w) { return w == "ON " ? 1 : w == "OFF" ? 0 : -1; };
    const int axial = on_off(m.axial);
    const int rotational = on_off(m.rotational);
    const int n = m.parameter;
    empty();
    value("CONTACT RADIUS (L) . . . . . . . . . . :", m.radius, check(m.radius > 0.0F));
    unit_write(unit_, Line()
                          .X(5)
                          .A("CONTACT DIRECTION  . . . . . . . . . . :  ")
                          .A(m.direction)
                          .X(2)
                          .A(padded(check(direction != 0)))
                          .str());
    ivalue("STIFFNESS PROPERITIES PARAMETER . . . .:", n,
           n == 1   ? "CONSTANT STIFFNESS"
           : n >= 2 ? "FORCE-DISPL. RELATIONS"
                    : mark(false));
    value("SPECIFIED RELATIVE DAMPING  . . . . . .:", df[0], mark(df[0] >= 0.0F));
    value("DAMPING COEFFICIENT (FT/L). . . . . . .:", df[1], mark(df[1] >= 0.0F));
    value("FRICTIONAL STIFFNESS PARAMETER (F/L) . :", df[2],
          check(df[2] > 0.0F, " *** ERROR INPUT ***"));
    value("STATIC FRICTION COEFFICIENT. . . . . . :", df[3],
          check(df[3] >= 0.0F && df[3] >= df[4], " *** ERROR INPUT ***"));
    value("SLIDING FRICTION COEFFICIENT . . . . . :", df[4], check(df[4] >= 0.0F, " ** ERROR"));
    unit_write(unit_, Line()
                          .X(5)
                          .A("AXIAL FRICTION . . . . . . . . . . . . : ")
                          .A(m.axial)
                          .X(2)
                          .A(padded(check(axial >= 0, "** ERROR")))
                          .str());
    unit_write(unit_, Line()
                          .X(5)
                          .A("ROTATIONAL FRICTION. . . . . . . . . . : ")
                          .A(m.rotational)
                          .X(2)
                          .A(padded(check(rotational >= 0, "** ERROR")))
                          .str());
    value("REQUIRED VELOCITY TO STOP SLIDING. . . :", velocity,
          check(velocity >= 0.0F, " ** ERROR"));
    if (!accepted()) return;

    const int ints[4] = {direction, n, axial, rotational};
    for (int i = 0; i < 4; ++i) iw(pi9, i + 1) = ints[i];
    const float reals[7] = {m.radius, df[0], df[1], df[2], df[3], df[4], velocity};
    for (int i = 0; i < 7; ++i) rw(pr12, i + 1) = reals[i];
    int pr10 = 0;
    if (!define(R0_ + 10, 2LL * std::max(n, 0), true, pr10)) return define_failed();

    if (n == 1) {
      NXTCRD();
      FRDRE1(m.table.stiffness);
      if (!decoded()) return;
      value("SPRING COMPRESSION STIFFNESS (F/L). . .:", m.table.stiffness,
            mark(m.table.stiffness > 0.0F));
      rw(pr10, 1) = m.table.stiffness;
      rw(pr10, 2) = 0.0F;
    } else if (n >= 2) {
      ContactTable t;
      if (!read_contact_table(n, m.table, t, unit_)) return stop(kLabelUndecodable);
      if (!t.ascending) {
        mark(false);
        contact_table_note(unit_);
      }
      for (int k = 0; k < n; ++k) {
        rw(pr10, k + 1) = t.force[static_cast<std::size_t>(k)];
        rw(pr10, n + k + 1) = t.displacement[static_cast<std::size_t>(k)];
      }
    }
    if (marked) return stop(kLabelRejected);
    NXTCRD();
  }
};

constexpr int kMaxTrenchPoints = 200;

// Soil types of integer word 8.
constexpr int kCoulomb = 1, kSand = 2, kClay = 3, kBrondela = 4;

// RISSOI: the reading state of one soil component. Every component starts
// from zeros and the defaults of its soil type, never from the values the
// previous soil component left.
class SoilReader {
 public:
  SoilReader(int& ICMPTY, std::span<std::int32_t> ISOIL, std::span<float> RSOIL, int MAXCMP,
             int unit, int& IERR)
      : icmpty_(ICMPTY), isoil_(ISOIL), rsoil_(RSOIL), maxcmp_(MAXCMP), unit_(unit), ierr_(IERR) {
    // Integer defaults: 3 contact points per element, no lumping, moment
    // contribution on, contact point 1 for the original print, symmetry
    // kept, stiffness option 1.
    i(1) = 3;
    i(3) = 1;
    i(7) = 1;
    i(9) = 1;
    i(13) = 1;
  }

  void run();

 private:
  float& r(int k) { return r_[static_cast<std::size_t>(k - 1)]; }
  std::int32_t& i(int k) { return i_[static_cast<std::size_t>(k - 1)]; }

  void error(std::initializer_list<std::string> texts) {
    unit_write(unit_, "**** ERROR IN RISSOI ****");
    for (const std::string& t : texts) unit_write(unit_, t);
    ierr_ = -1;
  }
  bool decoded() {
    if (!group_input::card_failed()) return true;
    error({"     Error in FREAD!", "     IERR =" + fmt_i(FRDSTA(), 8)});
    return false;
  }
  void put(std::string_view label, float x) {
    unit_write(unit_, Line().X(5).A(label).PE(x, 12, 4).str());
  }
  void put_i(std::string_view label, std::int64_t v) {
    unit_write(unit_, Line().X(5).A(label).I(v, 10).str());
  }
  void title(std::string_view text) {
    unit_write(unit_, "");
    unit_write(unit_, Line().X(5).A(text).str());
  }

  bool card_one();
  bool soil_type(int type);
  void type_defaults(int type);
  bool stiffness();
  bool suction();
  bool options();
  bool damping();
  bool trench();
  void store();

  int& icmpty_;
  std::span<std::int32_t> isoil_;
  std::span<float> rsoil_;
  int maxcmp_;
  int unit_;
  int& ierr_;

  std::array<float, 50> r_{};
  std::array<std::int32_t, 55> i_{};
  std::vector<float> trench_;
  float f1_ = 1.0F, f2_ = 1.0F;
  // Radiation damping defaults of the soil type: damping ratio, reference
  // period and ratio of axial and lateral to vertical damping.
  float zeta_ = 0.0F, period_ = 0.0F, ratio_ = 0.0F;
};

bool SoilReader::card_one() {
  NXTCRD();
  FRDIN1(icmpty_);
  FRDRE2(f1_, f2_);
  FRDIN3(i(5), i(6), i(7));
  RDINTS(std::span<std::int32_t>(i_).subspan(15, 40), 40);
  if (!decoded()) return false;
  unit_write(unit_, "");
  unit_write(unit_, "");
  unit_write(unit_, Line().X(5).A("NEW COMPONENT SOIL: ").str());
  put_i("Component type number .......................:", icmpty_);
  put("Unit factor for default values kN/m^3 -> ....:", f1_);
  put("Unit factor for default values kN/m^2 -> ....:", f2_);
  put_i("Print switch ................................:", i(5));
  put_i("Element for original print ..................:", i(6));
  put_i("Contact point for original print ............:", i(7));
  title("Locations for new print;");
  unit_write(unit_, Line().X(5).A("      Line     Segment     Element       Point").str());
  for (int k = 0; k < 10; ++k) {
    unit_write(unit_, Line()
                          .X(5)
                          .I(i(16 + 4 * k), 10)
                          .I(i(17 + 4 * k), 12)
                          .I(i(18 + 4 * k), 12)
                          .I(i(19 + 4 * k), 12)
                          .str());
  }
  if (icmpty_ < 1 || icmpty_ > maxcmp_) {
    error({"     Illegal component type number!", "     ICMPTY =" + fmt_i(icmpty_, 8),
           "     NMXCTY =" + fmt_i(maxcmp_, 8)});
    return false;
  }
  return true;
}

void SoilReader::type_defaults(int type) {
  i(8) = type;
  r(1) = 145.0F * f1_;
  r(2) = (type == kCoulomb ? 145.0F : 65.0F) * f1_;
  r(3) = 200.0F * f1_;
  const float friction = type == kCoulomb ? 0.7F : type == kSand ? 0.6F : 0.2F;
  r(5) = friction;
  r(9) = friction;
  r(22) = type == kSand ? 1.0E-4F : 0.001F;
  r(23) = 0.01F;
  r(24) = 10.0F * f1_;
  r(25) = 15000.0F * f1_;
  r(32) = 2.0F;
  r(34) = 0.3F;
  i(14) = type == kCoulomb || type == kSand ? 1 : 0;
  if (type == kCoulomb) return;
  period_ = 10.0F;
  ratio_ = 1.0F;
  if (type == kSand) {
    r(21) = 3822025.0F * f2_;
    return;
  }
  r(21) = 1.69E+06F * f2_;
  r(18) = 1.0F;
  const float suction[5] = {0.25F, 0.7F, 0.12F, 0.7F, 0.75F};
  for (int k = 0; k < 5; ++k) r(26 + k) = suction[k];
  r(35) = 0.0F;
  r(36) = 6.3E+06F;
  r(37) = 43200.0F;
  r(38) = -1.0F;
  r(39) = 0.0F;
  r(31) = 2.5F;
}

bool SoilReader::soil_type(int type) {
  type_defaults(type);
  if (type == kCoulomb) {
    FRDRE3(r(1), r(2), r(3));
    FRDRE2(r(5), r(9));
    FRDIN1(i(10));
    if (!decoded()) return false;
    title("Coulumb friction model:");
    put("Stiffness in axial direction ................:", r(1));
    put("Stiffness in transverse direction ...........:", r(2));
    put("Stiffness in vertical direction .............:", r(3));
    put("Axial friction coefficient ..................:", r(5));
    put("Transverse friction coefficient .............:", r(9));
    put_i("Option for update of Z position of pipe .....:", i(10));
    if (r(1) < 0.0F || r(2) < 0.0F || r(3) < 0.0F || r(5) < 0.0F || r(9) < 0.0F) {
      error({"     Illegal stiffness or friction values", "     Check data presented above!"});
      return false;
    }
    return true;
  }
  // A classification word sets the soil's parameters and no numbers follow;
  // without one the loosest class holds for the numbers not given.
  std::int32_t packed = 0;
  int flag = -1;
  NXTALF(packed, flag);
  if (!decoded()) return false;
  const std::string word = flag == 0 ? unpack4(packed) : std::string("LOOS");
  if (type == kSand) {
    struct Density {
      std::string_view word;
      float angle, weight, poisson, voids, zeta;
    };
    static constexpr Density classes[3] = {{"LOOS", 30.0F, 9.1F, 0.35F, 0.7F, 0.14F},
                                           {"MEDI", 35.0F, 9.6F, 0.35F, 0.5F, 0.1F},
                                           {"DENS", 40.0F, 10.1F, 0.35F, 0.4F, 0.08F}};
    const Density* c = nullptr;
    for (const Density& d : classes) {
      if (word == d.word) c = &d;
    }
    if (c == nullptr) {
      error({"     Illegal soil density: " + word, "     Check input manual for soil input"});
      return false;
    }
    r(20) = c->angle;
    r(14) = c->weight * f1_;
    r(15) = c->poisson;
    r(16) = c->voids;
    zeta_ = c->zeta;
    if (flag != 0) {
      FRDRE4(r(20), r(14), r(15), r(16));
      FRDRE2(r(5), r(9));
      if (!decoded()) return false;
    }
    title("Parameters for sandy soil:");
    put("Angle of friction ...........................:", r(20));
    put("Submerged unit weight of soil ...............:", r(14));
    put("Poissons ratio ..............................:", r(15));
    put("Void ratio ..................................:", r(16));
    put("Axial friction coefficient ..................:", r(5));
    put("Transverse friction coefficient .............:", r(9));
    return true;
  }
  struct Strength {
    std::string_view word;
    float su, weight, voids, zeta, plasticity;
  };
  static constexpr Strength classes[4] = {{"LOOS", 5.0F, 4.4F, 2.0F, 0.17F, 60.0F},
                                          {"SOFT", 17.0F, 5.4F, 1.8F, 0.14F, 55.0F},
                                          {"STIF", 70.0F, 7.4F, 1.3F, 0.06F, 35.0F},
                                          {"HARD", 280.0F, 9.4F, 0.8F, 0.02F, 20.0F}};
  const Strength* c = nullptr;
  for (const Strength& s : classes) {
    if (word == s.word) c = &s;
  }
  if (c == nullptr) {
    error({"     Illegal soil strength: " + word, "     Check input manual for soil input"});
    return false;
  }
  r(17) = c->su * f2_;
  r(14) = c->weight * f1_;
  r(16) = c->voids;
  zeta_ = c->zeta;
  r(19) = c->plasticity;
  r(15) = 0.45F;
  r(33) = 0.0F;
  if (flag != 0) {
    FRDRE5(r(17), r(14), r(33), r(15), r(16));
    FRDRE5(r(19), r(18), r(5), r(9), r(31));
    if (!decoded()) return false;
  }
  // A plasticity index below 1 is a fraction.
  if (r(19) < 1.0F) r(19) *= 100.0F;
  title("Parameters for clay soil:");
  put("Undrained shear strength ....................:", r(17));
  put("Submerged unit weight of soil ...............:", r(14));
  put("Shear strength gradient .....................:", r(33));
  put("Poissons ratio ..............................:", r(15));
  put("Void ratio ..................................:", r(16));
  put("Placticity index ............................:", r(19));
  put("Over-consolidation ratio ....................:", r(18));
  put("Axial friction coefficient ..................:", r(5));
  put("Transverse friction coefficient .............:", r(9));
  put("Max transverse capacity ratio Fv/(Su*D) .....:", r(31));
  return true;
}

bool SoilReader::stiffness() {
  i(13) = 1;
  FRDIN1(i(13));
  FRDRE5(r(1), r(2), r(3), r(24), r(25));
  if (!decoded()) return false;
  const int option = i(13);
  title("Soil stiffness calculation: ");
  put_i("Option for calculation of soil stiffness ....:", option);
  if (option < 1) {
    put("Fixed stiffness in axial direction ..........:", r(1));
    put("Fixed stiffness in transverse direction .....:", r(2));
  }
  if (option == 0) put("Fixed stiffness in vertical direction .......:", r(3));
  put("Minimum soil stiffness ......................:", r(24));
  put("Maximum soil stiffness ......................:", r(25));
  const auto note = [&](std::string_view t) { unit_write(unit_, Line().X(5).A("** ").A(t).str()); };
  if (option == 0) note("Linear springs in all directions");
  if (option < 0) note("Linear springs in axial and transverse directions");
  if (option == 1 || option == -1) note("Stiffness based on DNV-RP-F105 model");
  if (option == 2 || option == -2) note("Stiffness based on GUNDRAL/PALDUR model");
  return true;
}

bool SoilReader::suction() {
  if (i(8) != kBrondela) {
    FRDIN1(i(14));
    FRDRE5(r(26), r(27), r(28), r(29), r(30));
    if (!decoded()) return false;
    title("Soil suction data: ");
    put_i("Option for calculation of soil suction ......:", i(14));
    put("Suction factor: Force amplitude (-) .........:", r(26));
    put("Suction factor: Total elongation (-) ........:", r(27));
    put("Suction factor: Elastic fraction (-) ........:", r(28));
    put("Suction factor: Degradation fraction (-) ....:", r(29));
    put("Suction factor: Chusion (-) .................:", r(30));
    return true;
  }
  int isu = 1;
  FRDIN1(isu);
  FRDRE4(r(36), r(37), r(38), r(39));
  if (!decoded()) return false;
  i(14) = isu;
  r(35) = static_cast<float>(isu);
  title("Soil suction data for new model: ");
  put_i("Suction option (ISU) (=0: off, >0: on) ......:", isu);
  put(" Consolidation coeficient, CC, (T/L2) .......:", r(36));
  put("Initial consolidation time, TC0 (T) .........:", r(37));
  for (int k = 38; k <= 39; ++k) {
    put(k == 38 ? "Initial contact force, PF0 (-) ..............:"
                : "Minimum contact force to be used, PFN (-) ...:",
        r(k));
    unit_write(unit_, Line().X(5).A("- expressed in penetration").str());
    unit_write(unit_, Line().X(5).A("- (>0: pen in diameters, <0: trench depth)").str());
  }
  return true;
}

bool SoilReader::options() {
  FRDIN3(i(9), i(11), i(12));
  FRDRE2(r(22), r(23));
  FRDIN3(i(3), i(1), i(2));
  if (!decoded()) return false;
  title("Soil options: ");
  put_i("Option for keeping symmetry in force model ..:", i(9));
  put_i("Option for considering velocity in calc. ....:", i(11));
  put_i("Option for reinitiation of trench ...........:", i(12));
  put("Penetration ratio for sekant stiffness ......:", r(22));
  put("Initial penetration ratio ...................:", r(23));
  put_i("Option for incl. moment contribution in Ke ...", i(3));
  put_i("Number of contact points per element ........:", i(1));
  put_i("Lump contact to nodes option ................:", i(2));
  return true;
}

bool SoilReader::damping() {
  FRDRE3(zeta_, period_, ratio_);
  if (!decoded()) return false;
  if (zeta_ > 1.0F) zeta_ /= 100.0F;  // given in percent
  if (ratio_ < 0.0F) ratio_ = 0.0F;
  title("Soil radiation damping data: ");
  put("Effective soil damping ratio ................:", zeta_);
  put("Reference period for damping ratio (T) ......:", period_);
  unit_write(unit_, Line().X(5).A("Ratio of axial / lateral damping to,").str());
  put("vertical damping (-) ........................:", ratio_);
  r(13) = zeta_ * period_ / kPi;
  r(8) = r(13) * ratio_;
  r(12) = r(13) * ratio_;
  return true;
}

bool SoilReader::trench() {
  int n = 0;
  float shift = 0.0F, scale_length = 1.0F, scale_depth = 1.0F;
  FRDIN1(n);
  FRDRE3(shift, scale_length, scale_depth);
  if (!decoded()) return false;
  title("Trench data: ");
  put_i("Number of points in trench input table ......:", n);
  put("Trench shift parameter ......................:", shift);
  put("Trench length scale factor ..................:", scale_length);
  put("Trench depth scaling factor .................:", scale_depth);
  if (n > kMaxTrenchPoints) {
    error({"     Maximum number of trench points exceeded!", "     NTRPT  =" + fmt_i(n, 8),
           "     MXTRPT =" + fmt_i(kMaxTrenchPoints, 8)});
    return false;
  }
  if (n < 0) {
    error({"     Illegal number of trench points!", "     NTRPT  =" + fmt_i(n, 8)});
    return false;
  }
  unit_write(unit_, Line().X(5).A(" Point   Arc distance                           Excess ").str());
  unit_write(unit_, Line().X(5).A("  No.  (from sup. node 1)       Depth           Width  ").str());
  trench_.clear();
  float s = 0.0F, d = 0.0F, w = 0.0F, s1 = 0.0F;
  for (int k = 1; k <= n; ++k) {
    NXTCRD();
    FRDRE3(s, d, w);
    if (!decoded()) return false;
    unit_write(unit_, Line().X(5).I(k, 6).PE(s, 16, 4).PE(d, 16, 4).PE(w, 16, 4).str());
    if (k == 1) s1 = s;
    trench_.push_back(shift + s1 + scale_length * (s - s1));
    trench_.push_back(scale_depth * d);
    trench_.push_back(w);
  }
  i(4) = n;
  return true;
}

void SoilReader::store() {
  for (std::size_t k = 0; k < i_.size() && k < isoil_.size(); ++k) {
    if (k != 14) isoil_[k] = i_[k];  // word 15 is not set
  }
  for (std::size_t k = 0; k < r_.size() && k < rsoil_.size(); ++k) rsoil_[k] = r_[k];
  for (std::size_t k = 0; k < trench_.size() && 50 + k < rsoil_.size(); ++k) {
    rsoil_[50 + k] = trench_[k];
  }
}

void SoilReader::run() {
  ierr_ = 0;
  if (!card_one()) return;
  bool typed = false;
  for (;;) {
    NXTCRD();
    std::int32_t packed = 0;
    int flag = -1;
    NXTALF(packed, flag);
    if (!decoded()) return;
    if (flag != 0) {
      error({"     No data key found on line!", "     Check input manual for soil input"});
      return;
    }
    const std::string key = unpack4(packed);
    int type = 0;
    if (key == "COUL" || key == "COLU") type = kCoulomb;
    if (key == "SAND") type = kSand;
    if (key == "CLAY") type = kClay;
    if (key == "BRON") type = kBrondela;
    if (type != 0) {
      if (typed) {
        error({"     Soil type definition line must be given",
               "     only one time for each soil component entry!",
               "     Check input manual for soil input"});
        return;
      }
      typed = true;
      if (!soil_type(type)) return;
      continue;
    }
    const bool data =
        key == "STIM" || key == "SSUC" || key == "SOPT" || key == "SDAM" || key == "TREN";
    if (!data) break;
    if (!typed) {
      error({"     Data line must be given after soil type", "     definition!",
             "     DATAKEY: " + key});
      return;
    }
    bool ok = true;
    if (key == "STIM") ok = stiffness();
    if (key == "SSUC") ok = suction();
    if (key == "SOPT") ok = options();
    if (key == "SDAM") ok = damping();
    if (key == "TREN") ok = trench();
    if (!ok) return;
  }
  if (!typed) {
    error({"     Soil type definition line must be given",
           "     at least once for each soil component entry!"});
    return;
  }
  unit_write(unit_, "");
  unit_write(unit_, "");
  store();
}

}  // namespace

void RISSOI(int& ICMPTY, std::span<std::int32_t> ISOIL, std::span<float> RSOIL, int MAXCMP,
            int unit, int& IERR) {
  SoilReader(ICMPTY, ISOIL, RSOIL, MAXCMP, unit, IERR).run();
}

void CMPD15(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  IERR = 0;
  int pi0 = 0, pi1 = 0, pr0 = 0;
  if (!group_input::define_array(IWA, I0, 1, false, pi0, kLabelDefine) ||
      !group_input::define_array(IWA, I0 + 1, 55, false, pi1, kLabelDefine) ||
      !group_input::define_array(IWA, R0, 650, true, pr0, kLabelDefine)) {
    // The run goes on; the group's cards that follow are refused by the
    // main loop.
    IERR = -2;
    ERRRTN("CMPD15", kLabelDefine, unit, IERR);
    NXTCRD();
    return;
  }
  group_input::iword(IWA, pi0, 1) = 15;
  RISSOI(ICMPTY, IWA.subspan(static_cast<std::size_t>(pi1 - 1), 55),
         std::span<float>(&group_input::rword(IWA, pr0, 1), 650), MAXCMP, unit, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("CMPD15", kLabelUndecodable, unit, IERR);
  }
}

void contact_soil_components_reset() {
  memory_cont = ContactMemory{};
  memory_tens = TensionerMemory{};
  memory_drag = DragMemory{};
  memory_tubu = TubularMemory{};
}

void CMPD12(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  ContactReader(I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

void CMPD13(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  TensionerReader(I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

void CMPD16(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  DragChainReader(I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

void CMPD17(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  TubularReader(I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

}  // namespace tendra
