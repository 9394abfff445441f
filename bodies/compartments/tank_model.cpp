/*
 * Builds a geometric model of a tank from box and cylinder parts and finds the centre of its
 * liquid for a given mass, trim and heel. CALCCOG5 checks the input and hands over to CMPTDM,
 * which on a tank's first evaluation allocates the library, clears the tank's record and runs
 * model_set_up; later evaluations reuse the record and go straight to CMPLEV. The hull, position
 * tables and definition rows in cmp() are shared by the tanks and rewritten at each set-up, while
 * members and reference point are kept per tank.
 */
#include "bodies/compartments/tank_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/compartments/compartment_data.h"
#include "bodies/compartments/tank_level.h"
#include "bodies/compartments/tank_volumes.h"

namespace tendra {
namespace {

using compartment::cmp;

// The set-up hull: a box from x = -300 to 600, half-breadth 100, keel at
// -100 and deck at 100, large enough for any tank in its frame.
constexpr float kHullAft = -300.0F;
constexpr float kHullFwd = 600.0F;
constexpr float kHullHalfBreadth = 100.0F;
constexpr float kHullKeel = -100.0F;
constexpr float kHullDeck = 100.0F;

float posdim(std::span<const float> POSDIM, int k, int i) {
  return POSDIM[static_cast<std::size_t>((k - 1) + 7 * (i - 1))];
}

void model_set_up_hull() {
  compartment::HullGeometry& h = cmp().hull;
  h = compartment::HullGeometry{};
  h.NLC = 1;
  h.ULC(1) = 0.0F;
  h.NLP(1) = 4;
  // The 0.001 offsets slope the end walls slightly, so x rises from point to point: -300.001,
  // -300, 600, 600.001. The plane at a station then meets the curve at the keel only, where an
  // upright wall would lie in that plane.
  const std::array<std::array<float, 2>, 4> profile = {{{kHullAft - 0.001F, kHullDeck},
                                                        {kHullAft, kHullKeel},
                                                        {kHullFwd, kHullKeel},
                                                        {kHullFwd + 0.001F, kHullDeck}}};
  for (int j = 1; j <= 4; ++j) {
    h.LC(1, j, 1) = profile[static_cast<std::size_t>(j - 1)][0];
    h.LC(1, j, 2) = profile[static_cast<std::size_t>(j - 1)][1];
  }
  // The chine line, guide line 1.
  h.NGL = 1;
  h.NGP(1) = 2;
  h.GLCOD(1) = 1;
  // The line reaches past both stations, since evaluating a guide line outside its x range fails.
  h.GL(1, 1, 1) = kHullAft - 0.001F;
  h.GL(1, 2, 1) = kHullFwd + 0.01F;
  for (int j = 1; j <= 2; ++j) {
    h.GL(1, j, 2) = kHullHalfBreadth;
    h.GL(1, j, 3) = kHullKeel;
  }
  // Keel point from the profile (code 11), chine point from guide line 1
  // (code 10), deck edge.
  h.NST = 2;
  h.XST(1) = kHullAft;
  h.XST(2) = kHullFwd;
  for (int i = 1; i <= 2; ++i) {
    h.NPT(i) = 3;
    h.SEC(i, 1, 1) = 1.0F;
    h.SEC(i, 1, 3) = 11.0F;
    h.SEC(i, 2, 1) = 1.0F;
    h.SEC(i, 2, 3) = 10.0F;
    h.SEC(i, 3, 1) = kHullHalfBreadth;
    h.SEC(i, 3, 2) = kHullDeck;
  }
  compartment::BodyDimensions& b = h.body;
  // L0 and B0 are copied here, so CMPTDM has to set them before the set-up.
  b.BODY_L = tank_library().L0;
  b.BODY_B = tank_library().B0;
  b.BOX_X0 = kHullAft - 0.001F;
  b.BOX_LX = 900.002F;
  b.BOX_B = 2.0F * kHullHalfBreadth;
  b.BOX_Z0 = kHullKeel;
  b.BOX_H = kHullDeck - kHullKeel;
}

// Returns four characters, the letter followed by the number: x and 12 give x12 and a blank. Three
// digits fit; further ones are cut off.
std::string model_label(char letter, int n) {
  std::string label(4, ' ');
  label[0] = letter;
  int ndig = 0;
  CMPLAB(n, label, 4, 2, ndig);
  return label;
}

void model_definition_row(int row, const std::array<std::string, 6>& labels) {
  for (int k = 1; k <= 6; ++k) cmp().set_CMPDEF(row, k, labels[static_cast<std::size_t>(k - 1)]);
}

// Takes the first slot whose number is 0. Number and kind share the slot index, and the sign of
// the number tells CMPWPL whether to add or subtract the volume. Nothing is entered when no slot
// is free.
void model_add_member(TankCompartment& m, int signed_number, int kind) {
  for (std::size_t e = 0; e < m.members.size(); ++e) {
    if (m.members[e] != 0) continue;
    m.members[e] = signed_number;
    m.kinds[e] = kind;
    return;
  }
}

void model_box(TankRecord& t, std::span<const float> POSDIM, int i, int iadd) {
  TankLibrary& lib = tank_library();
  compartment::CompartmentData& d = cmp();
  const float xmin = posdim(POSDIM, 1, i), xmax = posdim(POSDIM, 2, i);
  const float zb = posdim(POSDIM, 3, i), yu = posdim(POSDIM, 4, i);
  const float zt = posdim(POSDIM, 5, i), yl = posdim(POSDIM, 6, i);
  const int nx = lib.nx, ny = lib.ny, nz = lib.nz;
  d.XPOS(nx + 1) = xmin;
  d.XPOS(nx + 2) = xmax;
  // Breadths are stored without sign; the member kind carries the side.
  d.YPOS(ny + 1) = std::fabs(yl);
  d.YPOS(ny + 2) = std::fabs(yu);
  d.ZPOS(nz + 1) = zb;
  d.ZPOS(nz + 2) = zt;
  const std::string xa = model_label('x', nx + 1), xf = model_label('x', nx + 2);
  const std::string zl = model_label('z', nz + 1), zu = model_label('z', nz + 2);
  const std::string y1 = model_label('y', ny + 1), y2 = model_label('y', ny + 2);
  // The next number j serves at once as definition row, as place in components and, with the sign
  // of iadd, as member number.
  const auto component = [&](const std::string& outer, const std::string& inner, int kind) {
    const int j = ++t.ncomp;
    model_definition_row(j, {xa, xf, zl, outer, zu, inner});
    t.components[static_cast<std::size_t>(j - 1)].present = true;
    model_add_member(t.compartment, iadd * j, kind);
  };
  // yu = 4 and yl = 2 give a plain component from 2 to 4; yu = -2 and yl = -4 give the same
  // component mirrored. yu = 4 and yl = -1 cross the centre plane and give two, a mirrored one
  // from 0 to 1 and a plain one from 0 to 4. A bound of exactly 0 counts as one-sided.
  if (yu * yl >= 0.0F && yu > 0.0F) {
    component(y2, y1, kKindPlain);
  } else if (yu * yl >= 0.0F) {
    component(y1, y2, kKindMirrored);
  } else {
    component(y1, "cl", kKindMirrored);
    component(y2, "cl", kKindPlain);
  }
  // Moved on only after the positions and labels above have used the old counts; the next box then
  // appends behind this one.
  lib.nx += 2;
  lib.ny += 2;
  lib.nz += 2;
  // Each part overwrites the reference point, so the last part of a tank decides where its level
  // is measured from.
  t.xr = (xmin + xmax) / 2.0F;
  t.yr = (yu + yl) / 2.0F;
  t.zr = zb;
}

// Cylinder part c is element c of the tank: two segments at its axial
// ends, its axis ends widened by 0.001, no definition row.
void model_cylinder(int itank, TankRecord& t, std::span<const float> POSDIM, int i, int iadd) {
  compartment::ElementGeometry& g = cmp().elements;
  const int axis = static_cast<int>(std::lround(posdim(POSDIM, 4, i)));
  const std::array<float, 3> start = {posdim(POSDIM, 1, i), posdim(POSDIM, 2, i),
                                      posdim(POSDIM, 3, i)};
  const float L = posdim(POSDIM, 5, i);
  const float a1 = posdim(POSDIM, 6, i), a2 = posdim(POSDIM, 7, i);
  const int c = ++t.ncyl;
  t.cylinders[static_cast<std::size_t>(c - 1)].present = true;
  g.ELTYP(c, itank) = axis;
  g.NESEG(c, itank) = 2;
  g.IDEF(c, itank) = 0;
  const int along = std::clamp(axis, 1, 3) - 1;
  std::array<float, 2> across{};
  // Collects the two coordinates across the axis in the order x, y, z. For axis 2 they are x and
  // z, and a1 and a2 apply in that same order.
  for (int k = 0, n = 0; k < 3; ++k)
    if (k != along) across[static_cast<std::size_t>(n++)] = start[static_cast<std::size_t>(k)];
  for (int s = 1; s <= 2; ++s) {
    g.SEGON(s, c, itank) = 1;
    // With a start of 2 and L = 5 the segments sit at 2 and 7, while the element below runs from
    // 1.999 to 7.001.
    g.SEGPOS(s, c, itank) = start[static_cast<std::size_t>(along)] + (s == 2 ? L : 0.0F);
    g.SEGCEN(s, c, itank, 2) = across[0];
    g.SEGCEN(s, c, itank, 3) = across[1];
    g.SEGHW(s, c, itank, 2) = a1;
    g.SEGHW(s, c, itank, 3) = a2;
  }
  for (int k = 1; k <= 3; ++k) {
    const float p = start[static_cast<std::size_t>(k - 1)];
    g.ELSTA(c, itank, k) = k - 1 == along ? p - 0.001F : p;
    g.ELEND(c, itank, k) = k - 1 == along ? p + L + 0.001F : p;
  }
  // Cylinders are counted apart from box components, so both may have a number 1; the kind tells
  // CMPWPL which one is meant.
  model_add_member(t.compartment, iadd * c, kKindCylinder);
  const float bottom = start[2] - std::max(a1, a2);
  if (axis == 1) {
    t.xr = start[0] + L / 2.0F, t.yr = start[1], t.zr = bottom;
  } else if (axis == 2) {
    t.xr = start[0], t.yr = start[1] + L / 2.0F, t.zr = bottom;
  } else {
    t.xr = start[0], t.yr = start[1], t.zr = start[2];
  }
}

void model_set_up(int itank, int NPORT, std::span<const int> ITYPE, std::span<const int> IADD,
                  std::span<const float> POSDIM) {
  compartment::CompartmentData& d = cmp();
  model_set_up_hull();
  // Has to follow the hull build, so that the saved copy is the box hull and not what was in place
  // before.
  CMPSAV();
  // Without the blanking, rows of a tank set up earlier would remain behind the last row of this
  // one.
  for (int row = 1; row <= compartment::kDefinitionRows; ++row)
    for (int k = 1; k <= 6; ++k) d.set_CMPDEF(row, k, "");
  TankRecord& t = tank_library().tank(itank);
  for (int i = 1; i <= NPORT; ++i) {
    const int iadd = IADD[static_cast<std::size_t>(i - 1)] < 0 ? -1 : 1;
    if (ITYPE[static_cast<std::size_t>(i - 1)] == 2)
      model_box(t, POSDIM, i, iadd);
    else
      model_cylinder(itank, t, POSDIM, i, iadd);
  }
  // Comes last, when all parts are members; CMPTDM reads the compartment's volume right after it.
  CMPFUL(itank);
}

// Whether part i lies inside the set-up hull, in which the model cuts it
// silently otherwise.
bool model_part_inside(std::span<const int> ITYPE, std::span<const float> POSDIM, int i) {
  std::array<float, 3> lo{}, hi{};
  if (ITYPE[static_cast<std::size_t>(i - 1)] == 2) {
    lo = {posdim(POSDIM, 1, i), posdim(POSDIM, 6, i), posdim(POSDIM, 3, i)};
    hi = {posdim(POSDIM, 2, i), posdim(POSDIM, 4, i), posdim(POSDIM, 5, i)};
  } else {
    const int along = static_cast<int>(posdim(POSDIM, 4, i)) - 1;
    const float L = posdim(POSDIM, 5, i);
    const float a1 = posdim(POSDIM, 6, i), a2 = posdim(POSDIM, 7, i);
    for (int k = 0, n = 0; k < 3; ++k) {
      const auto s = static_cast<std::size_t>(k);
      const float p = posdim(POSDIM, k + 1, i);
      if (k == along) {
        lo[s] = std::min(p, p + L);
        hi[s] = std::max(p, p + L);
      } else {
        // The first axis across the cylinder takes a1 and the second a2, the same order as in
        // model_cylinder, so the tested extent is that of the part built.
        const float a = n++ == 0 ? a1 : a2;
        lo[s] = p - std::fabs(a);
        hi[s] = p + std::fabs(a);
      }
    }
  }
  return lo[0] >= kHullAft && hi[0] <= kHullFwd && lo[1] >= -kHullHalfBreadth &&
         hi[1] <= kHullHalfBreadth && lo[2] >= kHullKeel && hi[2] <= kHullDeck;
}

void model_report(int label, int LUNIT, int& IERR) {
  IERR = -1;
  unit_write(LUNIT, "");
  unit_write(LUNIT, " *** ERROR RETURN FROM ROUTINE - CALCCOG5");
  unit_write(LUNIT, Line().A(" *** AT OR NEAR LABEL ").I(label, 4).A(", IERR =").I(-1, 4).str());
}

void model_message(int LUNIT, const Line& text) {
  unit_write(LUNIT, "");
  unit_write(LUNIT, "         " + text.str());
}

}  // namespace

void CALCCOG5(int ITANK, int NTDM, int IFIRST, int NPLIM, int NPORT, float RMASS, float RHO,
              int NPMAX, float TRIM, float HEEL, std::span<const int> ITYPE,
              std::span<const int> IADD, std::span<const float> POSDIM, std::span<float> CENTRE,
              float& VOLUME, int LUNIT, int& IERR) {
  // With IFIRST 1 these checks are skipped, those of mass and density included. IERR is written
  // only on a refusal, so a caller that tests its sign must pass it in non-negative.
  if (IFIRST != 1) {
    if (NPORT < 1 || NPORT > NPLIM) {
      model_message(LUNIT, Line().A("*** ERROR ***. Illegal value of NPORT =").I(NPORT, 6));
      model_report(100, LUNIT, IERR);
      return;
    }
    if (RMASS < 0.0F) {
      model_message(LUNIT, Line().A("*** ERROR ***. Illegal value of RMASS =").E(RMASS, 14, 6));
      model_report(110, LUNIT, IERR);
      return;
    }
    if (RHO <= 0.0F) {
      model_message(LUNIT, Line().A("*** ERROR ***. Illegal value of RHO =").E(RHO, 14, 6));
      model_report(120, LUNIT, IERR);
      return;
    }
    int label = 200;
    for (int i = 1; i <= NPORT; ++i) {
      // The increments add up: parts 1, 2 and 3 report the labels 201, 203 and 206.
      label += i;
      const int itype = ITYPE[static_cast<std::size_t>(i - 1)];
      const int iadd = IADD[static_cast<std::size_t>(i - 1)];
      if (itype != 1 && itype != 2) {
        model_message(LUNIT, Line().A("*** ERROR ***. Illegal value of ITYPE =").I(itype, 6));
        model_report(label, LUNIT, IERR);
        return;
      }
      if (std::abs(iadd) != 1) {
        model_message(LUNIT, Line().A("*** ERROR ***. Illegal value of IADD =").I(iadd, 6));
        model_report(label, LUNIT, IERR);
        return;
      }
      const float axis = posdim(POSDIM, 4, i);
      const int code = static_cast<int>(axis);
      if (itype == 1 && (code < 1 || code > 3)) {
        model_message(LUNIT,
                      Line().A("*** ERROR ***. Illegal value of POSDIM(4,i) =").E(axis, 14, 6));
        model_report(label, LUNIT, IERR);
        return;
      }
    }
    // A separate pass, because model_part_inside relies on the part kinds and axis codes checked
    // above.
    for (int i = 1; i <= NPORT; ++i) {
      if (model_part_inside(ITYPE, POSDIM, i)) continue;
      model_message(LUNIT, Line()
                               .A("*** ERROR ***. Part")
                               .I(i, 3)
                               .A(" of the tank lies outside x =")
                               .F(kHullAft, 7, 1)
                               .A(" to")
                               .F(kHullFwd, 7, 1)
                               .A(", y =")
                               .F(-kHullHalfBreadth, 7, 1)
                               .A(" to")
                               .F(kHullHalfBreadth, 7, 1)
                               .A(", z =")
                               .F(kHullKeel, 7, 1)
                               .A(" to")
                               .F(kHullDeck, 7, 1));
      model_report(220 + i, LUNIT, IERR);
      return;
    }
  }
  CMPTDM(ITANK, NPMAX, NTDM, IFIRST, NPLIM, NPORT, ITYPE, IADD, POSDIM, RMASS, RHO, TRIM, HEEL,
         CENTRE, VOLUME);
}

void CMPTDM(int ITANK, int NPMAX, int NTDM, int IFIRST, int NPLIM, int NPORT,
            std::span<const int> ITYPE, std::span<const int> IADD, std::span<const float> POSDIM,
            float RMASS, float RHO, float TRIM, float HEEL, std::span<float> CENTRE,
            float& VOLUME) {
  (void)NPLIM;
  TankLibrary& lib = tank_library();
  if (IFIRST == 0) {
    CMPALC(NTDM, NPMAX);
    TankRecord& t = lib.tank(ITANK);
    // model_add_member fills free slots only, so members left by an earlier attempt at this tank
    // would be counted along with the new ones.
    for (TankItem& item : t.components) item = TankItem{};
    for (TankItem& item : t.cylinders) item = TankItem{};
    std::fill(t.compartment.members.begin(), t.compartment.members.end(), 0);
    std::fill(t.compartment.kinds.begin(), t.compartment.kinds.end(), 0);
  }
  TankRecord& t = lib.tank(ITANK);
  lib.density_liquid = lib.density_water = 1.0F;
  lib.ncompartments = 1;
  t.compartment.name = "Compartment";
  t.compartment.name.resize(25, ' ');
  t.compartment.permeability = 1;
  lib.nx = lib.ny = lib.nz = 0;
  lib.L0 = 300.0F;
  lib.B0 = 200.0F;
  // The 300 matches L0, which makes T / L0 the tangent of the trim. At 45 degrees T is 300 and
  // CMPWPL lowers R3 by 20 over 20 in x.
  const float T = 300.0F * std::tan(TRIM * 3.1415927F / 180.0F);
  if (IFIRST != 1) {
    t.ncomp = t.ncyl = 0;
    model_set_up(ITANK, NPORT, ITYPE, IADD, POSDIM);
    // Written only when the model is built; on later evaluations the caller's value stands.
    VOLUME = t.compartment.volume;
  }
  // The level is needed only as an output of CMPLEV and is dropped here; the centre is the result.
  // Compartment 1 is the single one declared in ncompartments.
  float h = 0.0F;
  CMPLEV(ITANK, T, HEEL, 1, RHO, RMASS, h, CENTRE.data(), t.xr, t.yr, t.zr);
}

void CMPALC(int NTDM, int NPMAX) {
  TankLibrary& lib = tank_library();
  // The sizes of the first call stay in force: later calls return here whatever they ask for, so
  // NTDM and NPMAX must cover all tanks from the start.
  if (lib.allocated) return;
  lib.allocated = true;
  lib.ntdm = NTDM;
  lib.npmax = NPMAX;
  compartment::allocate_compartment_arrays(2, NPMAX, NTDM);
  lib.tanks.assign(static_cast<std::size_t>(std::max(NTDM, 0)), TankRecord{});
  // A box across the centre plane takes two components and two member slots, hence twice the part
  // count. A cylinder takes one, so NPMAX is enough for that list.
  const auto members = static_cast<std::size_t>(2 * std::max(NPMAX, 0));
  for (TankRecord& t : lib.tanks) {
    t.compartment.members.assign(members, 0);
    t.compartment.kinds.assign(members, 0);
    t.components.assign(members, TankItem{});
    t.cylinders.assign(static_cast<std::size_t>(std::max(NPMAX, 0)), TankItem{});
  }
}

void CMPSAV() {
  compartment::CompartmentData& d = cmp();
  d.saved = d.hull;
}

void CMPLAB(int N, std::string& LABEL, int LEN, int IFIRST, int& NDIG) {
  std::string digits;
  CMPITX(N, digits, NDIG);
  LABEL.resize(static_cast<std::size_t>(std::max(LEN, 0)), ' ');
  // Digits overwrite LABEL from position IFIRST on, so a letter before it survives. Those past LEN
  // are dropped, though NDIG still counts them.
  for (int k = 0; k < NDIG; ++k) {
    const int at = IFIRST - 1 + k;
    if (at < 0 || at >= LEN) break;
    LABEL[static_cast<std::size_t>(at)] = digits[static_cast<std::size_t>(k)];
  }
}

void CMPITX(int N, std::string& DIGITS, int& NDIG) {
  // A minus sign counts as a character: -5 gives NDIG 2.
  DIGITS = std::to_string(N);
  NDIG = static_cast<int>(DIGITS.size());
}

}  // namespace tendra
