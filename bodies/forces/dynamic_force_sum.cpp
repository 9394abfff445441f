/*
 * Sums the forces on one body at one sub-step of the time simulation. FORES builds a shared state
 * and runs a fixed chain of steps, each of which adds its force to FRCBLK and to the body's
 * component rows and, with storage on, writes it to the component store. A step that fails ends
 * the chain. Bodies must be taken from number 1 upwards, because body 1 clears the component
 * table, moves the memory pointers and evaluates the coupling elements for the whole system. Later
 * steps use wind, coupling and partial sums left by earlier ones.
 */
#include "bodies/forces/dynamic_force_sum.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/dialogue_switches.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/print_switches.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "base/value_lines.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/forces/body_motions.h"
#include "bodies/forces/coupling_dispatch.h"
#include "bodies/forces/debug_prints.h"
#include "bodies/forces/dhf_forces.h"
#include "bodies/forces/force_components.h"
#include "bodies/forces/force_laws.h"
#include "bodies/forces/force_sum_state.h"
#include "bodies/forces/momentum_forces.h"
#include "bodies/forces/positioning_system.h"
#include "bodies/forces/retardation_forces.h"
#include "bodies/forces/small_body.h"
#include "bodies/forces/specified_external_forces.h"
#include "bodies/forces/wave_drift.h"
#include "bodies/forces/wind_current_forces.h"
#include "bodies/hla_error_print.h"
#include "database/dms_messages.h"

namespace tendra {

namespace {

using V6 = std::array<float, 6>;
namespace fc = force_component;

// Five degrees in radians, about 0.0873, handed to WAVF2A as its heading step.
constexpr float kDriftHeadingStep = 5.0F * 0.017453292F;

// Turns a word number counted from 1 into an index; k = 0 would wrap to a huge value, so callers
// check the lower bound first.
std::size_t at(long long k) {
  return static_cast<std::size_t>(k - 1);
}

// Switch codes of the dynamic path.
enum Code {
  // A code serves three purposes at once: its word in SWITCH, its pair of words in SOURCE, and the
  // key of its values in the component store. Changing a number therefore shifts all three.
  kSmallScalar = 2,
  kSmallVectors = 3,
  kSmallObject = 5,
  kTotal = 7,
  kMemory = 8,
  kStiffness = 9,
  kLinear = 10,
  kQuadratic = 11,
  kWave1 = 12,
  kWind = 13,
  kCurrent1 = 14,
  kCurrent2 = 15,
  kDrift = 17,
  kWave2 = 18,
  kSmallBodies = 19,
  kCouplings = 21,
  kSpecified = 24,
  kExternal = 25,
  kElements = 27,
  kDamping = 28
};

// The state the steps of one FORES call share.
struct Fores : ForceSumState {
  const DynamicSumCall& c;
  DynamicSystem& dyn;
  DynamicBody& d;
  std::span<float> STIFF;
  // Ramp factor on wave-type input; it stays 1 once the ramp steps are over.
  float fact = 1.0F;
  // Two 3 by 3 rotation matrices cut from the 18 words of the call; the steps choose between them
  // by how the stored values were made.
  std::span<const float> T{}, T0{};
  // vh is the velocity turned by T0. wind and cpl are left behind by their steps for the
  // positioning system and stay zero if those steps are skipped.
  V6 vh{}, wind{}, cpl{};
  // Scratch space resized by the wind and current steps; nothing in it carries over from one to
  // the other.
  std::vector<float> help{};

  // A code beyond the end of the table reads as 0, so a short SWITCH means the force is switched
  // off.
  int sw(int code) const {
    return code >= 1 && code <= static_cast<int>(d.SWITCH.size()) ? d.SWITCH[at(code)] : 0;
  }
  // First word of the code's source pair: code 12 has words 23 and 24. A table that is too short
  // gives 0.
  int s1(int code) const {
    return 2 * code - 1 <= static_cast<int>(d.SOURCE.size()) ? d.SOURCE[at(2 * code - 1)] : 0;
  }
  // Second word of the same pair.
  int s2(int code) const {
    return 2 * code <= static_cast<int>(d.SOURCE.size()) ? d.SOURCE[at(2 * code)] : 0;
  }
  // Values of identifiers FIRST.. of (CODE, OWNER) to (mode 1) or from
  // (mode 2) row ROW of the component store.
  bool store(int mode, int code, int owner, int row, int first, std::span<float> values) {
    // Without a store directory a write counts as done, but a read has nothing to deliver and is
    // reported as error -1.
    if (dyn.STORE.directory.empty()) return mode == 1 || !failed(-1);
    int st = 0;
    store_values(mode, dyn.STORE, code, owner, row, first, values, LUNIT, st);
    return !failed(st);
  }
  // Stores a contribution under its code when the force storage is on.
  bool keep(int code, std::span<const float> F, int first = 1) {
    // With storage off this returns true, so callers can chain it without a test of their own.
    if (!c.ISTORE) return true;
    // The store takes a writable span, hence the copy; F may hold at most 16 values.
    std::array<float, 16> v{};
    std::copy(F.begin(), F.end(), v.begin());
    return store(1, code, c.IBDY, c.IT, first, std::span<float>(v).first(F.size()));
  }
};

void add6(V6& s, std::span<const float> F, int n = 6) {
  for (int k = 0; k < n; ++k) s[at(k + 1)] += F[at(k + 1)];
}

// The fetch scheme: the value of a stored kind at the current sub-step,
// from the store (CODE, identifiers FIRST..) or, with SERIES from 1 to 5,
// from that series of the body time-series buffer; the parabola through
// three stored steps beyond the first sub-step.
bool fetch(Fores& s, int code, int first, int series, std::span<float> out) {
  // The length of out sets how many values are read and interpolated: six for a force, nine for
  // the damping coefficients.
  const std::size_t n = out.size();
  const auto read = [&](int row, std::span<float> v) {
    if (series == 0) return s.store(2, code, s.c.IBDY, row, first, v);
    const BufferHeadings& h = s.d.BUFFER[at(series)];
    int st = 0;
    // The buffered series is tabulated by direction, so it is looked up at the present heading
    // relative to HEAD0.
    INTBUF(s.b.STATE[5] - s.d.HEAD0, v, h.NDIR, h.DIRS, code, s.c.IBDY, row, s.dyn.STORE, s.LUNIT,
           st);
    return !s.failed(st);
  };
  // The first sub-step falls on a stored step, so its row is used as it is.
  if (s.c.KSUB <= 1) return read(s.c.IT, out);
  const int nsto = s.dyn.STORE.nsto;
  int j = s.c.IT, pos = 2;
  // j is the middle row of the three and pos tells which of them is the current step. With 100
  // stored rows, step 1 takes rows 1-3 with pos 1, step 50 takes 49-51 with pos 2, and step 100
  // takes 98-100 with pos 3, so no row outside the store is asked for.
  if (s.c.IT == 1) {
    j = 2, pos = 1;
  } else if (s.c.IT == nsto) {
    j = nsto - 1, pos = 3;
  }
  // Work space for nine values, which is the upper limit on out.size().
  std::array<float, 9> a{}, bb{}, cc{}, v{};
  const std::span<float> A = std::span(a).first(n), B = std::span(bb).first(n),
                         C = std::span(cc).first(n);
  if (!read(j - 1, A) || !read(j, B) || !read(j + 1, C)) return false;
  int st = 0;
  FOINT(s.c.DT, s.c.DT / static_cast<float>(std::max(s.c.NSUB, 1)), s.c.KSUB, pos, A, B, C, out,
        std::span(v).first(n), s.LUNIT, st);
  return !s.failed(st);
}

// Steps 1 to 4: prints, the ramp factor, the cleared block, the
// heading-free velocity.
void prepare(Fores& s) {
  int st = 0;
  // The debug flag overrides the print level found by FORES, and must do so before the first print
  // test.
  if (s.c.IDEBUG == 1) s.level = 3;
  if (s.level >= 1) TRCENT("FORES", s.LUNIT);
  if (s.level >= 2) {
    const std::array<NamedInt, 5> v = {{{"IBDY", s.c.IBDY},
                                        {"IT", s.c.IT},
                                        {"ISTEP", s.c.ISTEP},
                                        {"ITER", s.c.ITER},
                                        {"IDUM", 0}}};
    DBGINT(v, s.LUNIT, st);
    PRNVAL("TIME", s.c.TIME, s.LUNIT, st);
  }
  if (s.level >= 3) {
    PRIRAR("STATE", 12, s.b.STATE.first(12), s.LUNIT, st);
    PRIRAR("VELLOC", 6, s.b.VELLOC.first(6), s.LUNIT, st);
    PRIRAR("GAMMA", 9, s.b.GAMMA.first(9), s.LUNIT, st);
    PRIRAR("GAMINI", 18, s.c.T, s.LUNIT, st);
  }
  // The floor of 1 keeps a sub-step count of zero from dividing by zero.
  const float dtsub = s.c.DT / static_cast<float>(std::max(s.c.NSUB, 1));
  // The ramp runs on time including sub-steps: with NRAMP 10, DT 0.5 and five sub-steps, step 3
  // sub-step 2 is at 2 x 0.5 + 1 x 0.1 = 1.1 of a ramp 5.0 long.
  if (s.c.ISTEP <= s.c.NRAMP) {
    s.fact = RAMPVL(
        static_cast<float>(s.c.NRAMP) * s.c.DT,
        static_cast<float>(s.c.ISTEP - 1) * s.c.DT + static_cast<float>(s.c.KSUB - 1) * dtsub, 4);
  }
  std::fill(s.FRCBLK.begin(), s.FRCBLK.end(), 0.0);
  // Cleared at body 1 only, since body 1 also fills the coupling rows of the later bodies;
  // clearing for each body would wipe them before they are read.
  if (s.c.IBDY == 1) std::fill(s.sys.FCOMP.begin(), s.sys.FCOMP.end(), 0.0F);
  // ROTV6 works in place, so the velocity is copied first and VELLOC stays unchanged for the steps
  // that need it.
  std::copy_n(s.b.VELLOC.begin(), 6, s.vh.begin());
  ROTV6(s.vh, s.T0);
  STOR_SELECT(s.c.IBDY);
}

// Steps 5 and 6: gravity and the tank liquid.
bool gravity_and_tanks(Fores& s) {
  if (s.b.IGRAV > 0) {
    V6 F{};
    GRVFOR(s.b.COG, s.b.MASS, s.sys.GRAV, s.b.GAMMA, F);
    s.contribute(fc::gravity, F);
  }
  s.label = 540;
  int st = 0;
  // A body carries liquid when it has tanks; the dialogue's switch 7 is
  // the tank model's echo switch, as in the static path.
  const int itflag = s.b.TANKS.count;
  // The tank data are updated at iteration 0 only; later iterations take ITDM and RTDM as they
  // were left, while the tank force is still evaluated each time.
  if (s.c.ITER == 0) {
    TDMASS(s.c.IBDY, s.b.NTDM, s.b.NPMAX, s.c.TIME, s.b.GAMMA, s.b.MASBDY, s.b.TANKS, itflag,
           s.b.STATE, s.b.ITDM, s.b.RTDM, GET_IPAR(7), s.level >= 2 ? 1 : 0, s.LUNIT, s.LUNIT,
           st);
    if (s.failed(st)) return false;
  }
  V6 F{};
  FOTDM(s.b.GAMMA, s.b.TANKS, itflag, s.b.ITDM, s.b.RTDM, s.sys.GRAV, F, s.LUNIT, st);
  if (s.failed(st)) return false;
  s.contribute(fc::tank, F);
  return true;
}

// Steps 7 and 8: the memory pointers step back once per step (at body 1),
// then the memory force.
bool memory(Fores& s) {
  // All three conditions are needed: without them the pointers would move again for each body,
  // sub-step or iteration.
  if (s.c.IBDY == 1 && s.c.KSUB == 1 && s.c.ITER == 0) {
    for (std::size_t i = 0; i < s.dyn.RETPOS.size() && i < s.dyn.RETLEN.size(); ++i) {
      // SWITCH of the system holds NCODES words per body; with 30 codes, the memory switch of the
      // second body (i = 1) is at index 30 + 8 - 1 = 37.
      const std::size_t r = static_cast<std::size_t>(s.c.NCODES) * i + kMemory - 1;
      if (r >= s.dyn.SWITCH.size() || s.dyn.SWITCH[r] != 2) continue;
      // The pointer runs backwards round a ring: with length 50 it goes 2, 1, 50, 49.
      if (--s.dyn.RETPOS[i] < 1) s.dyn.RETPOS[i] = s.dyn.RETLEN[i];
    }
  }
  if (s.sw(kMemory) != 2) return true;
  s.label = 800;
  // A body with no pointer of its own starts at row 1.
  const int pos = at(s.c.IBDY) < s.dyn.RETPOS.size() ? s.dyn.RETPOS[at(s.c.IBDY)] : 1;
  V6 F{};
  // Tells the memory routines that a new time step begins, as opposed to a further sub-step.
  const int newstep = s.c.KSUB == 1 ? 1 : 0;
  // Source word 2 selects the velocity and its matrix together: VELLOC goes with T, the turned
  // velocity vh with T0. Mixing the pairs would put the history in the wrong axes.
  if (s.s2(kMemory) == 1) {
    RETFOR(s.d.NTERM, s.d.TERMS, s.d.KERNEL, pos, s.d.NBUF, s.d.HISTORY, s.b.VELLOC, F, s.c.ITER,
           newstep, s.T, s.c.DT);
  } else {
    RETFRH(s.d.NTERM, s.d.TERMS, s.d.KERNEL, pos, s.d.NBUF, s.d.HISTORY, s.vh, F, s.c.ITER, newstep,
           s.T0, s.c.DT);
  }
  if (s.ctl(129) > 0) {
    // Couplings that are asked for but have no data are an error, not a zero force.
    if (s.dyn.HCPL.empty()) {
      unit_write(s.LUNIT, " *** FORES: THE HYDRODYNAMIC COUPLINGS ARE NOT GIVEN");
      return !s.failed(-1);
    }
    // The coupling convolves the other body's history at its own pointer.
    std::vector<std::int32_t> ptrs(2 * s.dyn.RETPOS.size(), 0);
    // Each body gets a pair, history offset then pointer, so the second body's pair is at indices
    // 2 and 3.
    for (std::size_t i = 0; i < s.dyn.RETPOS.size() && i < s.dyn.RETOFF.size(); ++i) {
      ptrs[2 * i] = s.dyn.RETOFF[i];
      ptrs[2 * i + 1] = s.dyn.RETPOS[i];
    }
    V6 H{};
    int found = 0;
    HCPFOR(s.sys.NIKBDY, s.sys.IKBDY, s.c.IBDY, 0, s.dyn.NWREC, s.dyn.NREC, s.dyn.HCPL, s.dyn.HCPL,
           s.dyn.HKERNEL, ptrs, s.dyn.RETHIST, s.sys.VELLOC, H, s.c.ITER, newstep, s.sys.STATE, s.T,
           s.c.DT, found, s.c.NCODES, s.dyn.SOURCEALL, s.dyn.POSINI);
    // The coupling part is printed by itself but joins F, so it is summed and stored as one force
    // with the memory part.
    if (found == 1) {
      s.print("F-Hcpl", H);
      add6(F, H);
    }
  }
  s.contribute(fc::retardation, F);
  return s.keep(kMemory, F);
}

// Steps 9 and 10: hydrostatic stiffness, linear and quadratic damping.
bool stiffness_and_damping(Fores& s) {
  // These three forces depend only on the present position or velocity; each has its own switch,
  // and 2 turns it on.
  if (s.sw(kStiffness) == 2) {
    s.label = 900;
    V6 F{};
    HSTFOR(s.b.STIF, s.b.STATE, s.T0, s.STIFF, F);
    s.contribute(fc::stiffness, F);
    if (!s.keep(kStiffness, F)) return false;
  }
  if (s.sw(kLinear) == 2) {
    s.label = 1000;
    V6 F{};
    LINDMP(s.b.DMPL, s.b.VELLOC, F);
    s.contribute(fc::linear_damping, F);
    if (!s.keep(kLinear, F)) return false;
  }
  if (s.sw(kQuadratic) == 2) {
    s.label = 1100;
    V6 F{};
    QUADMP(s.b.DMPQ, s.b.VELLOC, F);
    s.contribute(fc::quadratic_damping, F);
    if (!s.keep(kQuadratic, F)) return false;
  }
  return true;
}

// Step 11: the distributed elements, their added mass into the body's.
bool distributed_elements(Fores& s) {
  if (s.sw(kElements) != 2) return true;
  s.label = 1500;
  // Words 37-72 of MASBDY are lent to FODHF for the added mass, so a shorter array can't be used.
  if (s.b.MASBDY.size() < 108) return !s.failed(-1);
  const std::span<float> added = s.b.MASBDY.subspan(36, 36);
  // The first nine words are set afresh on each call, so added mass from an earlier call doesn't
  // pile up there; words missing from AMAS become 0.
  for (std::size_t k = 0; k < 9; ++k)
    added[k] = s.d.IKBDY10 != 0 && k < s.d.AMAS.size() ? s.d.AMAS[k] : 0.0F;
  // Position, rotation and velocity must come from one source, so a single test picks all three.
  const bool body_state = s.dyn.OWNSTATE || s.d.STATOT.empty();
  const std::span<const float> state = body_state ? s.b.STATE : s.d.STATOT;
  const std::span<const float> gamma = body_state ? s.b.GAMMA : s.d.GAMTOT;
  const std::span<const float> vel = body_state ? s.b.VELLOC : s.d.VELTOT;
  const DhfBodyData& h = s.b.DHF;
  std::array<float, 6> slam{}, wave{}, vol{}, total{};
  int st = 0;
  FODHF(s.dyn.IKIN, h.KDHF, h.RDHF, h.KNODE, s.ctl(92), s.sys.RHOW, s.sys.GRAV, 3, h.NGROUP,
        h.GROUPS, h.IDX, h.TABLES, h.TDHF, slam, wave, vol, added, state, gamma, total, vel,
        s.c.IBDY, s.dyn.STORE, s.c.IT, s.c.TIME, s.fact, s.c.EXP1, s.c.EXP2, s.LUNIT, st);
  if (s.failed(st)) return false;
  // The three parts go to separate components, while the store receives only the total.
  s.contribute(fc::slamming, slam);
  s.contribute(fc::element_wave, wave);
  s.contribute(fc::element_volume, vol);
  return s.keep(kElements, total);
}

// Step 12: the wave forces of the two stored series.
bool wave_forces(Fores& s) {
  struct Series {
    int code, series, component;
  };
  // Both wave kinds run through the same code; each row gives the switch code, the buffer series
  // and the component that receives the force.
  for (const Series w : {Series{kWave1, 1, fc::wave_first}, Series{kWave2, 4, fc::wave_second}}) {
    const int on = s.sw(w.code);
    if (on <= 0) continue;
    s.label = 1200;
    V6 F{};
    // Source word 2 equal to 1 reads the force itself from the store, which is series 0; otherwise
    // it is interpolated by heading in the buffer.
    if (!fetch(s, w.code, 1, s.s2(w.code) == 1 ? 0 : w.series, F)) return false;
    // Kept before the rotation and the ramp, so the store holds the force as it was interpolated.
    if (s.s2(w.code) == 2 && !s.keep(w.code, F)) return false;
    // T applies only to values read directly from the store with a switch other than 2; the other
    // cases are turned by T0.
    ROTF6T(F, on != 2 && s.s2(w.code) == 1 ? s.T : s.T0);
    for (float& f : F) f *= s.fact;
    s.contribute(w.component, F, "F-Wave");
  }
  return true;
}

// Step 13: the wind from the profile or from the store.
bool wind(Fores& s) {
  if (s.sw(kWind) != 2) return true;
  s.label = 1300;
  std::array<float, 2> VW{};
  float alpha = 0.0F;
  const int iw = s.ctl(93);
  // Each wind profile takes seven words, so profile 2 starts at index 7; with no profile number
  // the direction alpha stays 0.
  const std::size_t o = 7 * (iw >= 1 ? at(iw) : 0);
  if (iw >= 1 && o + 4 <= s.sys.RWINPA.size()) alpha = s.sys.RWINPA[o];
  if (s.s1(kWind) == 1) {
    if (iw < 1 || o + 4 > s.sys.RWINPA.size() || s.b.WICO.empty()) return !s.failed(-1);
    const std::span<const float> w = s.sys.RWINPA.subspan(o, 4);
    // Power law for the speed at the height WICO[0]: with speed 20 at height 10 and exponent 0.5,
    // height 40 gives 20 x 2 = 40. The second speed value stays 0.
    VW[0] = w[3] * std::pow(s.b.WICO[0] / w[1], w[2]);
  } else if (!s.store(2, 1, s.c.IBDY, s.c.IT, 1, VW)) {
    return false;
  }
  const std::array<int, 2> opt = {s.s1(kWind), s.b.WIND.METHOD};
  // Two words per direction, with room for at least one direction so that the scratch array is
  // never empty.
  s.help.assign(2 * static_cast<std::size_t>(std::max(s.b.WIND.NDIR, 1)), 0.0F);
  V6 F{};
  int st = 0;
  FOWIFO(alpha, VW, s.b.WIND.NDIR, s.b.WIND.TABLE, s.b.STATE, opt, s.help,
         static_cast<int>(s.help.size()), F, s.LUNIT, st);
  if (s.failed(st)) return false;
  s.contribute(fc::wind, F);
  // Saved for the positioning step, which must therefore come later in the chain.
  s.wind = F;
  return s.keep(kWind, F);
}

// Step 14: the two current parts.
bool current(Fores& s) {
  const bool on1 = s.sw(kCurrent1) == 2, on2 = s.sw(kCurrent2) == 2;
  if (!on1 && !on2) return true;
  s.label = 1400;
  const std::array<int, 2> opt1 = {s.s1(kCurrent1), s.b.CUR1.METHOD};
  const std::array<int, 2> opt2 = {s.s1(kCurrent2), s.b.CUR2.METHOD};
  // One scratch array serves both tables, so it is sized for the one with more directions.
  s.help.assign(2 * static_cast<std::size_t>(std::max({s.b.CUR1.NDIR, s.b.CUR2.NDIR, 1})), 0.0F);
  V6 F1{}, F2{};
  int st = 0;
  // Both parts go through one call, with 2 or 0 telling which is on.
  FOCURR(s.ctl(92), s.c.TIME, on1 ? 2 : 0, opt1, s.b.CUR1.NDIR, s.b.CUR1.TABLE, on2 ? 2 : 0, opt2,
         s.b.CUR2.NDIR, s.b.CUR2.TABLE, s.b.STATE, s.help, static_cast<int>(s.help.size()), F1, F2,
         s.b.IYAW, s.LUNIT, st);
  if (s.failed(st)) return false;
  s.contribute(fc::current_first, F1);
  s.contribute(fc::current_second, F2);
  return s.keep(kCurrent1, F1) && s.keep(kCurrent2, F2);
}

// Step 15: the wave drift by its source, and the first drift-damping model.
bool wave_drift(Fores& s) {
  const int on = s.sw(kDrift);
  if (on <= 0) return true;
  s.label = 1700;
  const int a = s.s1(kDrift), b2 = s.s2(kDrift);
  // The spans are left empty when the arrays are too short; the branches that need them test for
  // that and end in error -1.
  const std::span<const std::int32_t> flags =
      s.b.IRBDY.size() >= 33 ? s.b.IRBDY.subspan(27, 6) : std::span<const std::int32_t>{};
  const std::span<const float> rates =
      s.b.DRSPEC.size() >= 12 ? s.b.DRSPEC.subspan(6, 6) : std::span<const float>{};
  V6 F{};
  bool turned = true;
  if (on == 2 && a == 1) {
    // The force from the drift tables is used without the later rotation.
    turned = false;
    const StaticSea& sea = s.sys.SEA;
    // S and tp lie outside the loop, so WAVF2A gets the same spectrum storage for each component.
    std::vector<float> S(2 * static_cast<std::size_t>(std::max(s.c.NWAVE, 1)), 0.0F);
    float tp = 0.0F;
    for (int i = 1; i <= 6; ++i) {
      // Components not flagged in words 28-33, and a sea with no irregular part (IIRW below 1),
      // keep a zero force.
      if (s.word(27 + i) != 1 || sea.IIRW < 1) continue;
      const DriftTable& t = s.b.DRIFT[at(i)];
      std::vector<float> work(5 * static_cast<std::size_t>(std::max(t.NDRDIR, 64)), 0.0F);
      std::vector<float> coef(static_cast<std::size_t>(std::max(t.NFRQ, 1)), 0.0F);
      float f = 0.0F, df = 0.0F;
      int st = 0;
      WAVF2A(1, sea.IMETH, sea.IREW, sea.IIRW, sea.NREW, sea.REGULAR, sea.IRW, sea.PAR, sea.SPREAD,
             s.c.NWAVE, S, s.c.DWAVE, work, coef, t.NDRDIR, t.NFRQ, t.DRDIR, t.FREQ, t.TABLE,
             s.sys.GRAV, s.b.STATE[5], kDriftHeadingStep, f, df, tp, s.LUNIT, st);
      if (s.failed(st)) return false;
      F[at(i)] = f;
    }
  } else if (a == 1) {
    if (flags.empty() || rates.empty()) return !s.failed(-1);
    DRIFTL(b2, flags, s.b.DRSPEC.first(6), rates, s.b.STATE[5], s.d.HEAD0, F);
  } else if (a == 2 || a == 3) {
    V6 base{};
    // With source word 2 equal to 4 the base force comes from buffer series 3, and DRIFTL is then
    // called with option 1 in its place.
    if (!fetch(s, kDrift, 1, b2 == 4 ? 3 : 0, base)) return false;
    if (flags.empty() || rates.empty()) return !s.failed(-1);
    DRIFTL(b2 == 4 ? 1 : b2, flags, base, rates, s.b.STATE[5], s.d.HEAD0, F);
  }
  if (!s.keep(kDrift, F)) return false;
  // FOWADD needs the force before rotation, so a copy is taken before F is turned.
  const V6 unturned = F;
  if (turned) ROTF6T(F, on == 2 ? s.T0 : (a == 2 && b2 == 1 ? s.T : s.T0));
  V6 D{};
  bool damped = false;
  // The first model needs source 1 and the second needs source 2, so one call never adds both.
  if (s.word(44) > 0 && s.sw(kDamping) == 2 && s.s1(kDamping) == 1) {
    if (s.b.WADD.size() < 6) return !s.failed(-1);
    int st = 0;
    FOWADD(s.ctl(92), s.c.TIME, unturned, s.b.STATE, s.sys.SEA.SPREAD, s.b.WADD, D, s.LUNIT, st);
    if (s.failed(st) || !s.keep(kDamping, D)) return false;
    ROTF6T(D, on != 2 && s.s2(kDamping) == 1 ? s.T : s.T0);
    damped = true;
  }
  s.heading("Force Drift");
  // Drift goes first and damping after it, which keeps both prints in that order under the
  // heading.
  s.contribute(fc::drift, F);
  if (damped) s.contribute(fc::drift_damping, D);
  return true;
}

// Step 16: the second drift-damping model.
bool second_damping(Fores& s) {
  if (s.s1(kDamping) != 2 || s.sw(kDamping) <= 0) return true;
  s.label = 1800;
  V6 F{};
  // Switch 2 means the damping force itself is stored and only needs turning; other positive
  // values mean nine coefficients, from identifier 11 on, that are combined with the present
  // velocity.
  if (s.sw(kDamping) == 2) {
    if (!fetch(s, kDamping, 1, 0, F)) return false;
    ROTF6T(F, s.T0);
  } else {
    std::array<float, 9> coef{};
    // Source word 2 equal to 1 reads the coefficients from the store, otherwise from buffer series
    // 5.
    if (!fetch(s, kDamping, 11, s.s2(kDamping) == 1 ? 0 : 5, coef)) return false;
    int st = 0;
    FOWAD2(s.ctl(92), s.c.TIME, s.b.STATE, 1, s.vh, coef, F, s.T0, s.LUNIT, st);
    if (s.failed(st)) return false;
  }
  if (!s.keep(kDamping, F)) return false;
  s.contribute(fc::drift_damping, F, second_drift_damping_label);
  return true;
}

// Step 17: every coupling element at body 1; this body's component 18.
bool couplings(Fores& s) {
  const int nc = s.c.NCODES;
  // An element may act on two bodies, so the elements are evaluated once for the system; doing it
  // for each body would count them repeatedly.
  if (s.c.IBDY == 1) {
    s.label = 2100;
    const int option = s.level >= 1 ? 3 : 0;
    for (int i = 1; i <= s.sys.NBDY && i <= static_cast<int>(s.sys.CPLLIST.size()); ++i) {
      const std::size_t r = static_cast<std::size_t>(nc) * at(i) + kCouplings - 1;
      if (r >= s.dyn.SWITCH.size() || s.dyn.SWITCH[r] != 2) continue;
      const std::span<const std::int32_t> list = s.sys.CPLLIST[at(i)];
      for (std::size_t k = 0; k < list.size(); ++k) {
        std::array<float, 12> CPLFOR{};
        std::string id1;
        if (!s.coupling(s.c.ITER, s.c.TIME, i, list[k], option, 3, s.c.EXP1, s.c.EXP2, CPLFOR, id1))
          return false;
        // Index of word 5 in the element's record of ctl(59) words: with 40 words per record,
        // element 3 gives 80 + 4 = 84. A value of 5 there means nine results to store instead of
        // seven.
        const std::size_t w =
            static_cast<std::size_t>(s.ctl(59)) * static_cast<std::size_t>(list[k] - 1) + 4;
        const int n = w < s.sys.KCPL.size() && s.sys.KCPL[w] == 5 ? 9 : 7;
        // Identifiers go in tens by place in the body's list, so the third element starts at 30
        // and nine values still fit before the next.
        if (s.c.ISTORE && !s.store(1, kCouplings, i, s.c.IT, 10 * (static_cast<int>(k) + 1),
                                   std::span<float>(CPLFOR).first(static_cast<std::size_t>(n)))) {
          return false;
        }
        if (s.level >= 1) s.print("F-Cpl", std::span<const float>(CPLFOR).subspan(4, 6));
      }
    }
  }
  const std::span<float> c18 = s.component(s.c.IBDY, fc::coupling);
  if (c18.empty()) return true;
  // With MOTMOD 2 only the three translations are used.
  const int n = s.b.MOTMOD == 2 ? 3 : 6;
  s.to_vector(3, c18, n);
  // Saved for the positioning step, which also takes the coupling force as input.
  std::copy_n(c18.begin(), n, s.cpl.begin());
  s.print("F-Cpl", c18, n);
  return s.sw(kCouplings) != 2 || s.keep(kCouplings, std::span<const float>(c18).first(6));
}

// Steps 18 and 19: specified and external forces.
bool specified_and_external(Fores& s) {
  // Each force is added to the block as it is found; sum exists only for the component row and the
  // print, so it must not be added again.
  if (s.sw(kSpecified) == 2 && !s.b.SPEC.empty()) {
    s.label = 2400;
    V6 sum{};
    for (std::size_t k = 0; k < s.b.SPEC.size(); ++k) {
      V6 F{};
      float S = 0.0F;
      int st = 0;
      FOSPEF(s.b.SPEC[k].I, s.b.SPEC[k].R, s.c.TIME, s.b.GAMMA, s.c.IBDY, static_cast<int>(k) + 1,
             s.c.EXP1, s.c.EXP2, 3, F, S, s.LUNIT, st);
      if (s.failed(st)) return false;
      s.to_vector(3, F);
      add6(sum, F);
      // The store gets the scalar S under the force's number, not the force vector.
      std::array<float, 1> one = {S};
      if (!s.keep(kSpecified, one, static_cast<int>(k) + 1)) return false;
    }
    const std::span<float> c19 = s.component(s.c.IBDY, fc::specified);
    if (!c19.empty()) std::copy(sum.begin(), sum.end(), c19.begin());
    s.print("F-Spes", sum);
  }
  if (s.sw(kExternal) > 1 && !s.b.EXT.empty()) {
    s.label = 2500;
    const float dtsub = s.c.DT / static_cast<float>(std::max(s.c.NSUB, 1));
    V6 sum{};
    for (std::size_t k = 0; k < s.b.EXT.size(); ++k) {
      V6 F{};
      std::array<float, 10> O{};
      if (!s.external_force(static_cast<int>(k) + 1, s.c.DT, dtsub, s.c.IT, s.c.KSUB, s.c.ISTEP,
                            s.dyn.STORE, 3, s.c.EXP1, s.c.EXP2, F, O))
        return false;
      s.to_vector(3, F);
      add6(sum, F);
      // Ten outputs per force start at identifiers 10, 20 and so on, which leaves 1-6 free for the
      // sum stored after the loop.
      if (!s.keep(kExternal, O, 10 * (static_cast<int>(k) + 1))) return false;
    }
    const std::span<float> c20 = s.component(s.c.IBDY, fc::external);
    if (!c20.empty()) std::copy(sum.begin(), sum.end(), c20.begin());
    s.print("F-Ext", sum);
    if (!s.keep(kExternal, sum)) return false;
  }
  return true;
}

// Step 20: the positioning system with its thrusters.
bool positioning(Fores& s) {
  PositioningSystem& P = s.b.POS;
  // A body with neither elements nor thrusters has no positioning system and contributes nothing.
  if (P.NELM <= 0 && P.NTHR <= 0) return true;
  s.label = 2000;
  PositioningStep step;
  step.T = s.c.TIME;
  step.DT = s.c.DT;
  step.DTSUB = s.c.DT / static_cast<float>(std::max(s.c.NSUB, 1));
  step.KSUB = s.c.KSUB;
  step.ISTEP = s.c.ISTEP;
  step.ITER = s.c.ITER;
  step.ISTORE = s.c.ISTORE ? 1 : 0;
  step.ROW = s.c.IT;
  step.MODULE = 3;
  step.EXP1 = s.c.EXP1;
  step.EXP2 = s.c.EXP2;
  // Only STATOT is tested, so GAMTOT and VELTOT must be filled whenever it is.
  const bool tot = !s.d.STATOT.empty();
  V6 Pf{}, Q{};
  int st = 0;
  FOPOSI(s.dyn.USER, P, step, tot ? s.d.STATOT : s.b.STATE, tot ? s.d.GAMTOT : s.b.GAMMA,
         tot ? s.d.VELTOT : s.b.VELLOC, s.wind, s.cpl, Q, Pf,
         s.d.STATR.empty() ? s.b.STATE : s.d.STATR, s.d.GAMR.empty() ? s.b.GAMMA : s.d.GAMR,
         s.dyn.STORE, s.c.IBDY, s.d.SWITCH, s.LUNIT, st);
  if (s.failed(st)) return false;
  V6 elems{};
  // Pf includes the thruster force Q: if Pf is 100 and Q is 30, the elements gave 70. The parts go
  // to two component rows, but only Pf is added to the block, because adding the parts as well
  // would count them twice.
  for (std::size_t k = 0; k < 6; ++k) elems[k] = Pf[k] - Q[k];
  const std::span<float> c21 = s.component(s.c.IBDY, fc::positioning);
  const std::span<float> c22 = s.component(s.c.IBDY, fc::thrusters);
  if (!c21.empty()) std::copy(elems.begin(), elems.end(), c21.begin());
  if (!c22.empty()) std::copy(Q.begin(), Q.end(), c22.begin());
  s.to_vector(3, Pf);
  s.print("F-Posi", Pf);
  return true;
}

// Steps 21 and 22: the mooring lines; the small bodies from their stored
// inputs.
bool lines_and_small_bodies(Fores& s) {
  // Line forces are ready-made input here; fewer than six values are skipped without an error.
  if (s.word(45) == 1 && s.b.LINES.size() >= 6) s.contribute(fc::mooring_lines, s.b.LINES);
  if (s.sw(kSmallBodies) != 2) return true;
  s.label = 1900;
  std::array<float, 6> vec{};
  std::array<float, 1> eta{};
  const bool object = s.d.IOBJ > 0;
  // An object's values are filed in tens: object 3 starts at identifier 31.
  const int first = object ? 10 * s.d.IOBJ + 1 : 1;
  // The vector and scalar switches decide whether anything is read, also for an object; input that
  // is switched off stays zero.
  if (s.sw(kSmallVectors) > 0 &&
      !s.store(2, object ? kSmallObject : kSmallVectors, s.c.IBDY, s.c.IT, first, vec)) {
    return false;
  }
  if (s.sw(kSmallScalar) > 0 &&
      !s.store(2, object ? kSmallObject : kSmallScalar, s.c.IBDY, s.c.IT, first, eta)) {
    return false;
  }
  // The ramp is applied to the wave input, not to the resulting force, so the other terms in
  // FOSMLB are unaffected.
  for (float& v : vec) v *= s.fact;
  eta[0] *= s.fact;
  std::array<float, 3> other{}, F3{};
  // Sum of the translations of all three block vectors so far, which is why this step follows the
  // other external forces.
  for (std::size_t k = 0; k < 3; ++k)
    other[k] = static_cast<float>(s.FRCBLK[k] + s.FRCBLK[6 + k] + s.FRCBLK[12 + k]);
  float w = 0.0F;
  int st = 0;
  FOSMLB(s.ctl(92), eta[0], s.b.NDEP, s.b.ISURF, s.b.ISOIL, s.b.NPEN, s.b.NPEN2, s.b.STATE,
         std::span<const float>(vec).first(3), std::span<const float>(vec).subspan(3), s.b.RSML,
         s.sys.GRAV, s.sys.RHOW, s.c.DT / static_cast<float>(std::max(s.c.NSUB, 1)), s.c.TIME,
         s.c.ITER, s.b.MASBDY, F3, w, other, s.LUNIT, st);
  if (s.failed(st)) return false;
  const V6 F = {F3[0], F3[1], F3[2], 0.0F, 0.0F, 0.0F};
  s.contribute(fc::small_bodies, F, small_body_print_count_dynamic);
  // The vertical part w is a separate result; it is turned with GAMMA and goes to the first block
  // vector on its own.
  const std::array<float, 3> up = {0.0F, 0.0F, w};
  std::array<float, 3> g{};
  MTXVEC(s.b.GAMMA, up, g);
  s.to_vector(1, g, 3);
  s.print("F-S_gr", g, 3);
  const std::array<float, 3> both = {F3[0] + g[0], F3[1] + g[1], F3[2] + g[2]};
  return s.keep(kSmallBodies, both);
}

// Steps 23 to 25: the kinematic force, the total, the storage module.
bool momentum_and_total(Fores& s) {
  // Only motion mode 1 carries the kinematic force, and it must be in the block before the total
  // is taken.
  if (s.b.MOTMOD == 1) {
    V6 F{};
    int st = 0;
    KINFOR(s.b.IKINP, s.word(25), s.ctl(92), s.b.MASBDY, s.b.GAMMA, s.b.STATE, s.c.TIME, s.b.VELLOC,
           F, s.LUNIT, st);
    if (s.failed(st)) return false;
    s.contribute(fc::momentum, F, dynamic_momentum_label);
  }
  // The sum is formed in double precision and rounded once at the end.
  V6 T{};
  for (std::size_t k = 0; k < 6; ++k)
    T[k] = static_cast<float>(s.FRCBLK[k] + s.FRCBLK[6 + k] + s.FRCBLK[12 + k]);
  if (s.c.ISTORE) {
    // The last component row, number NFCOMP, holds the total.
    const std::span<float> tot = s.component(s.c.IBDY, s.sys.NFCOMP);
    if (!tot.empty()) std::copy(T.begin(), T.end(), tot.begin());
    s.label = 3000;
    if (!s.keep(kTotal, T)) return false;
  }
  s.print(force_total_label, T);
  StorageBodies& st = stor_bodies();
  // Copies only this body's rows to the shared storage: with 26 components, body 2 owns the 156
  // floats from index 156. If the component counts differ or the range doesn't fit, the copy is
  // skipped silently.
  const std::size_t n = 6 * static_cast<std::size_t>(s.sys.NFCOMP);
  const std::size_t from = n * at(s.c.IBDY);
  if (st.ncomp == s.sys.NFCOMP && from + n <= st.STOR_FORCE.size() &&
      from + n <= s.sys.FCOMP.size()) {
    std::copy_n(s.sys.FCOMP.begin() + static_cast<std::ptrdiff_t>(from), n,
                st.STOR_FORCE.begin() + static_cast<std::ptrdiff_t>(from));
  }
  return true;
}

// The order matters and the first false ends the chain. Wind and couplings precede the positioning
// that reads them, the small bodies need the sums before them, and the total comes last.
bool sum_all(Fores& s) {
  prepare(s);
  return gravity_and_tanks(s) && memory(s) && stiffness_and_damping(s) && distributed_elements(s) &&
         wave_forces(s) && wind(s) && current(s) && wave_drift(s) && second_damping(s) &&
         couplings(s) && specified_and_external(s) && positioning(s) && lines_and_small_bodies(s) &&
         momentum_and_total(s);
}

}  // namespace

// Entry point for one body and sub-step. CALL.T must hold 18 words, and the objects passed by
// reference must outlive the call, since the shared state only refers to them.
void FORES(const DynamicSumCall& CALL, StaticSystem& SYS, DynamicSystem& DYN, StaticBody& B,
           DynamicBody& D, std::span<double> FRCBLK, std::span<float> STIFF, int NRPRI,
           std::span<const std::string> NAMES, std::span<const int> LEVELS, int LUNIT, int& IERR) {
  IERR = 0;
  Fores s{{"FORES", SYS, B, FRCBLK, CALL.IBDY, LUNIT, IERR}, CALL, DYN, D, STIFF};
  s.T = std::span<const float>(CALL.T).first(9);
  s.T0 = std::span<const float>(CALL.T).subspan(9, 9);
  int st = 0;
  s.level = IPRINT(NRPRI, NAMES, LEVELS, "FORES", LUNIT, st);
  sum_all(s);
  // These prints also run after a failed step, when the block holds just the contributions made up
  // to that point.
  if (s.level >= 2) {
    DBGARR("FORCE", 18, FRCBLK, LUNIT, st);
    PRNVAL("FACT", s.fact, LUNIT, st);
  }
  if (s.level >= 1) TRCLEV("FORES", LUNIT);
}

}  // namespace tendra
