/*
 * Adds up the static forces and moments on one body into FRCBLK, three six-component vectors one
 * after another whose sum is the total. FORESS builds a Foress state and sum_all runs the steps on
 * it in a fixed order, a step that fails ending the sum. Steps leave their forces in the block, in
 * the per-body component store FCOMP and in running sums that the positioning balance reads later.
 * Bodies have to be taken from body 1 upwards: its call clears the components, prepares the wave
 * data and evaluates the couplings of all bodies, which the later calls then read. FORETS, the
 * retardation force, stands beside this as a separate routine.
 */
#include "bodies/forces/static_force_sum.h"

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
#include "bodies/forces/body_spectra.h"
#include "bodies/forces/bumpers.h"
#include "bodies/forces/catenary_lines.h"
#include "bodies/forces/coupling_dispatch.h"
#include "bodies/forces/debug_prints.h"
#include "bodies/forces/dhf_forces.h"
#include "bodies/forces/dynamic_positioning.h"
#include "bodies/forces/fenders.h"
#include "bodies/forces/force_components.h"
#include "bodies/forces/force_elongation.h"
#include "bodies/forces/force_laws.h"
#include "bodies/forces/force_sum_state.h"
#include "bodies/forces/momentum_forces.h"
#include "bodies/forces/small_body.h"
#include "bodies/forces/specified_external_forces.h"
#include "bodies/forces/thrusters.h"
#include "bodies/forces/wave_drift.h"
#include "bodies/forces/wind_current_forces.h"
#include "bodies/hla_error_print.h"
#include "database/dms_messages.h"

namespace tendra {

namespace {

using V6 = std::array<float, 6>;
namespace fc = force_component;

// The wave set-up's frequency grid (the set-up of body 1 serves all bodies
// of the call) and the heading step of the drift derivative.
constexpr int kWaveFrequencies = 1000;
// WAVETP and WAVF2A get the same step, count and array S, so the grid must not be changed for one
// of them alone.
constexpr float kWaveStep = 0.02F;
// Five degrees in radians, about 0.0873.
constexpr float kDriftHeadingStep = 5.0F * 0.017453292F;

// Outlives a FORESS call: body 1 fills the wave part and the later bodies read it. The vectors are
// kept as well, so that the iterations do not allocate again.
struct Record {
  StaticSumRecord kept;
  // Two values per frequency, 2000 in all.
  std::vector<float> S = std::vector<float>(2 * kWaveFrequencies, 0.0F);
  // Scratch that grows when a larger body comes and never shrinks; contents from an earlier body
  // may still be there.
  std::vector<float> work, coef, help;
};

// One instance for the whole process, made at first use. Calls must therefore run one after
// another, since they share its scratch.
Record& record() {
  static Record r;
  return r;
}

// Turns a one-based Fortran index into a C++ one, 3 into 2. Zero wraps round to a huge value,
// which a later "at(i) >= size" test or the span's size check has to catch.
std::size_t at(long long k) {
  return static_cast<std::size_t>(k - 1);
}

// Element-result store group numbers.
enum Group { kCouplings = 1, kElements = 2, kThrusters = 3, kSpecified = 5, kExternal = 6 };

// The state the steps of one FORESS call share.
struct Foress : ForceSumState {
  // Held by reference: the call data must live as long as this state, which FORESS keeps to its
  // own scope.
  const StaticSumCall& c;
  std::span<float> STIFF;
  int NRPRI;
  std::span<const std::string> NAMES;
  std::span<const int> LEVELS;
  int iecho = 0;
  int pending = 0;  // status STADP and FOTHR leave, passed on at the end
  // T0 is the rotation from roll and pitch with zero heading. TD starts equal to it and is
  // replaced only by specified drift, so the drift damping has a rotation to use under either
  // option.
  std::array<float, 9> T0{}, TD{};
  // Sums per kind of force, zero at the start of each call. STADP balances wind, drift, cur, posi
  // and cpl, so the steps filling these must come before the thrusters.
  V6 spec{}, ext{}, cur{}, drift{}, posi{}, thr{}, wind{}, cpl{}, grav{};

  // A switch is on when its IRBDY word is 1.
  bool on(int k) const { return word(k) == 1; }
  // Record k of group g of the body in the element-result store. The
  // body's index record gives the word of its first record, as the cable
  // solver and the body prints read it, not a record number.
  void element_result(int body, int g, int k, float scalar, std::span<const float> F, int n) {
    // A body has seven index words: the word where its first record starts, then the record counts
    // of its groups, which are stored in group order.
    const std::size_t idx = 7 * at(body);
    if (idx + 7 > sys.ELIDX.size()) return;
    long long before = k - 1;
    // Skips the records of the groups in front. With a first word of 101 and 4 couplings,
    // positioning element 3 (group 2) has 2 + 4 = 6 records before it and starts at word 101 + 7 *
    // 6 = 143.
    for (int j = 1; j < g; ++j) before += sys.ELIDX[idx + static_cast<std::size_t>(j)];
    const long long w = sys.ELIDX[idx] + 7 * before;
    // A record that does not fit is dropped without an error; the force sum itself does not depend
    // on this store.
    if (w < 1 || w + 6 > static_cast<long long>(sys.ELRES.size())) return;
    const std::span<float> rec = sys.ELRES.subspan(at(w), 7);
    // Cleared first because n may be 3: the moment words then read zero instead of an earlier
    // value.
    std::fill(rec.begin(), rec.end(), 0.0F);
    rec[0] = scalar;
    std::copy_n(F.begin(), n, rec.begin() + 1);
  }
};

// With n = 3 the moments of the sum stay as they were, as for bodies whose MOTMOD is 2.
void add6(V6& s, std::span<const float> F, int n = 6) {
  for (int k = 0; k < n; ++k) s[at(k + 1)] += F[at(k + 1)];
}

// Length of the first two components alone, 3 and 4 giving 5. It serves as the leading scalar of
// the specified and external element records.
float horizontal(std::span<const float> F) {
  return std::sqrt(F[0] * F[0] + F[1] * F[1]);
}

// Step 1: the print level and the entry prints.
void entry_prints(Foress& s) {
  int st = 0;
  s.level = IPRINT(s.NRPRI, s.NAMES, s.LEVELS, "FORESS", s.LUNIT, st);
  // The debug flag overrides whatever level the print table gave, so it must come after IPRINT.
  if (s.c.IDEBUG == 1) s.level = 3;
  if (s.level >= 1) TRCENT("FORESS", s.LUNIT);
  if (s.level >= 2) {
    const std::array<NamedInt, 5> v = {
        {{"IBDY", s.c.IBDY}, {"IDUM", 0}, {"IDUM", 0}, {"ITER", s.c.ITER}, {"IDUM", 0}}};
    DBGINT(v, s.LUNIT, st);
    PRNVAL("TIME", s.c.TIME, s.LUNIT, st);
  }
  if (s.level >= 3) {
    PRIRAR("STATE", 12, s.b.STATE.first(12), s.LUNIT, st);
    PRIRAR("VELLOC", 6, s.b.VELLOC.first(6), s.LUNIT, st);
    PRIRAR("GAMMA", 9, s.b.GAMMA.first(9), s.LUNIT, st);
  }
}

// Steps 2 and 3: the tank model's echo switch (the dialogue's switch 7)
// and the storage module's current body.
void prepare_storage(Foress& s) {
  s.iecho = GET_IPAR(7);
  // Without the integer work array the set-up and the copying of the bodies are left out, but the
  // current body is still selected below.
  if (!s.sys.IWA.empty()) {
    const f1view<const float> rwa(s.sys.RWA.data(), static_cast<std::ptrdiff_t>(s.sys.RWA.size()));
    STOR_SETUP(s.sys.IWA, rwa, s.sys.IPDMS, s.sys.NIKBDY, s.sys.IKBDY, 2, s.sys.NBDY, 0, 0, s.c.DT,
               s.sys.RHOW, s.sys.RHOA, s.sys.GRAV, s.sys.DEPTH);
    STOR_COPY_BODIES(s.sys.IWA, rwa, s.sys.IPDMS, s.c.TIME, 0, 0, false, s.c.ITER);
  }
  STOR_SELECT(s.c.IBDY);
}

// Steps 4 and 5: FCOMP of all bodies at body 1; the heading-free rotation.
void clear_components(Foress& s) {
  // Clearing at a later body would wipe component 18, which the coupling step at body 1 has
  // already filled for that body. With NBDY zero every call clears.
  if (s.c.IBDY == 1 || s.sys.NBDY == 0) std::fill(s.sys.FCOMP.begin(), s.sys.FCOMP.end(), 0.0F);
  // Heading is set to zero here, so T0 carries roll and pitch only.
  const std::array<float, 3> ang = {s.b.STATE[3], s.b.STATE[4], 0.0F};
  std::array<float, 6> sc{};
  EULMTS(ang, sc, s.T0);
  s.TD = s.T0;
}

// Step 6: the wave data of the run, prepared at body 1.
bool prepare_waves(Foress& s) {
  const StaticSea& sea = s.sys.SEA;
  // Later bodies, and runs with neither a regular nor an irregular sea, go on with the record as
  // it stands.
  if (s.c.IBDY != 1 || (sea.IREW < 1 && sea.IIRW < 1)) return true;
  Record& r = record();
  int st = 0;
  WAVETP(sea.IREW, sea.IIRW, sea.NREW, sea.REGULAR, sea.IRW, sea.PAR, kWaveFrequencies, r.S,
         kWaveStep, s.sys.GRAV, r.kept.TP, s.LUNIT, st);
  // The kept indices are at least 1, even when that kind of sea is absent and its own index is 0.
  r.kept.index1 = std::max(sea.IREW, 1);
  r.kept.index2 = std::max(sea.IIRW, 1);
  return !s.failed(st);
}

// Steps 7 and 8: the block cleared; gravity.
void gravity(Foress& s) {
  // Must precede the first contribution, as the steps after it add to the block. It is done even
  // when gravity is switched off.
  std::fill(s.FRCBLK.begin(), s.FRCBLK.end(), 0.0);
  if (s.b.IGRAV <= 0) return;
  V6 F{};
  GRVFOR(s.b.COG, s.b.MASS, s.sys.GRAV, s.b.GAMMA, F);
  s.contribute(fc::gravity, F);
  // Component 26 starts as a copy of gravity; the small-body step later adds its vertical force,
  // so it holds the two together.
  const std::span<float> c26 = s.component(s.c.IBDY, fc::gravity_small_bodies);
  if (!c26.empty()) std::copy(F.begin(), F.end(), c26.begin());
  s.grav = F;
}

// Step 9: the tank liquid, its masses updated in the first iteration; a
// body carries liquid when it has tanks.
bool tank_liquid(Foress& s) {
  s.label = 540;
  int st = 0;
  const int itflag = s.b.TANKS.count;
  // Iterations after the first skip this and let FOTDM work from the ITDM and RTDM tables as they
  // stand.
  if (s.c.ITER == 0) {
    TDMASS(s.c.IBDY, s.b.NTDM, s.b.NPMAX, s.c.TIME, s.b.GAMMA, s.b.MASBDY, s.b.TANKS, itflag,
           s.b.STATE, s.b.ITDM, s.b.RTDM, s.iecho, s.level >= 2 ? 1 : 0, s.c.LECHO, s.LUNIT, st);
    if (s.failed(st)) return false;
  }
  V6 F{};
  FOTDM(s.b.GAMMA, s.b.TANKS, itflag, s.b.ITDM, s.b.RTDM, s.sys.GRAV, F, s.LUNIT, st);
  if (s.failed(st)) return false;
  s.contribute(fc::tank, F);
  return true;
}

// Step 10: diagonal damping and retardation, static iterations only.
bool damping_and_memory(Foress& s) {
  // The stiffness perturbation (MODE 1) takes none of the velocity forces of this step.
  if (s.c.MODE != 2) return true;
  s.label = 500;
  // Diagonal damping goes straight into the third vector and gets no component of its own, unlike
  // the retardation below. Fewer than six coefficients means there is none.
  if (s.b.DIAG.size() >= 6) {
    V6 F{};
    DIAFOR(s.b.DIAG, s.b.VELLOC, F);
    s.to_vector(3, F);
  }
  if (!s.on(5)) return true;
  s.label = 800;
  V6 F{};
  int st = 0;
  FORETS(s.b.NRET, s.b.KRET, s.b.RETV, s.b.MRET, s.b.VELLOC, F, s.NRPRI, s.NAMES, s.LEVELS, s.LUNIT,
         st);
  if (s.failed(st)) return false;
  s.contribute(fc::retardation, F);
  return true;
}

// Steps 11 and 12: hydrostatic stiffness; linear and quadratic damping.
void stiffness_and_damping(Foress& s) {
  // Stiffness acts in both modes, so it stands before the MODE test that keeps the two damping
  // forces to the static iterations.
  if (s.on(6)) {
    s.label = 900;
    V6 F{};
    HSTFOR(s.b.STIF, s.b.STATE, s.T0, s.STIFF, F);
    s.contribute(fc::stiffness, F);
  }
  if (s.c.MODE != 2) return;
  if (s.on(7)) {
    s.label = 1000;
    V6 F{};
    LINDMP(s.b.DMPL, s.b.VELLOC, F);
    s.contribute(fc::linear_damping, F);
  }
  if (s.on(8)) {
    s.label = 1100;
    V6 F{};
    QUADMP(s.b.DMPQ, s.b.VELLOC, F);
    s.contribute(fc::quadratic_damping, F);
  }
}

// Gives two words per direction and at least two in all, so 36 directions need 72. The whole
// vector is returned, often longer than asked, and callers pass on its real size. A later call may
// reallocate it, so a span must not be held across calls.
std::span<float> help_area(int ndir) {
  std::vector<float>& h = record().help;
  const std::size_t n = 2 * static_cast<std::size_t>(std::max(ndir, 1));
  if (h.size() < n) h.assign(n, 0.0F);
  return h;
}

// Step 13: wind at the body's reference height (the second value of its
// WICO entry) from the wind condition.
bool wind(Foress& s) {
  const int iwista = s.ctl(93);
  if (iwista <= 0 || !s.on(23)) return true;
  s.label = 1300;
  // Wind conditions are rows of seven values, chosen by a one-based number: condition 2 starts at
  // offset 7. Only the first four are read here.
  const std::size_t o = 7 * at(iwista);
  if (o + 4 > s.sys.RWINPA.size() || s.b.WICO.empty()) return !s.failed(-1);
  const std::span<const float> w = s.sys.RWINPA.subspan(o, 4);
  // Power law for the height: reference speed w[3] at height w[1], exponent w[2]. A speed of 10 at
  // height 10 with exponent 0.14 gives about 11.0 at height 20.
  const float U = w[3] * std::pow(s.b.WICO[0] / w[1], w[2]);
  const std::array<float, 2> VW = {U, 0.0F};
  const std::array<int, 2> opt = {1, s.b.WIND.METHOD};
  const std::span<float> help = help_area(s.b.WIND.NDIR);
  V6 F{};
  int st = 0;
  FOWIFO(w[0], VW, s.b.WIND.NDIR, s.b.WIND.TABLE, s.b.STATE, opt, help,
         static_cast<int>(help.size()), F, s.LUNIT, st);
  if (s.failed(st)) return false;
  s.contribute(fc::wind, F);
  s.wind = F;
  return true;
}

// Step 14: the two current parts.
bool current(Foress& s) {
  const int icusta = s.ctl(92);
  // One switch is enough to go on; the part that is off gets option 0 in the FOCURR call instead
  // of 2.
  if ((!s.on(24) && !s.on(25)) || icusta == 0) return true;
  s.label = 1400;
  const std::array<int, 2> opt1 = {s.c.MODE, s.b.CUR1.METHOD};
  const std::array<int, 2> opt2 = {s.c.MODE, s.b.CUR2.METHOD};
  // Both parts share one scratch area, sized for the one with more directions.
  const std::span<float> help = help_area(std::max(s.b.CUR1.NDIR, s.b.CUR2.NDIR));
  V6 F1{}, F2{};
  int st = 0;
  FOCURR(icusta, s.c.TIME, s.on(24) ? 2 : 0, opt1, s.b.CUR1.NDIR, s.b.CUR1.TABLE, s.on(25) ? 2 : 0,
         opt2, s.b.CUR2.NDIR, s.b.CUR2.TABLE, s.b.STATE, help, static_cast<int>(help.size()), F1,
         F2, s.b.IYAW, s.LUNIT, st);
  if (s.failed(st)) return false;
  s.heading("Current force");
  s.contribute(fc::current_first, F1);
  s.contribute(fc::current_second, F2);
  // Both parts also go into cur, the current force handed to the positioning balance.
  add6(s.cur, F1);
  add6(s.cur, F2);
  return true;
}

// Step 15: the distributed hydrodynamic elements.
bool distributed_elements(Foress& s) {
  if (!s.on(43)) return true;
  s.label = 1550;
  const DhfBodyData& d = s.b.DHF;
  std::array<float, 6> slam{}, wave{}, vol{}, total{};
  int st = 0;
  // The element force comes back in three parts, each stored as its own component; the array total
  // is received but not passed on.
  FODHF(0, d.KDHF, d.RDHF, d.KNODE, s.ctl(92), s.sys.RHOW, s.sys.GRAV, 2, d.NGROUP, d.GROUPS, d.IDX,
        d.TABLES, d.TDHF, slam, wave, vol, {}, s.b.STATE, s.b.GAMMA, total, s.b.VELLOC, s.c.IBDY,
        ComponentStore{}, 1, s.c.TIME, 1.0F, 0, 0, s.LUNIT, st);
  if (s.failed(st)) return false;
  s.heading("Force DiHyFo");
  s.contribute(fc::element_volume, vol);
  s.contribute(fc::element_wave, wave);
  s.contribute(fc::slamming, slam);
  return true;
}

// Option 1's drift of the flagged degrees of freedom from the prepared
// wave data; only an irregular sea drives it.
bool drift_from_waves(Foress& s, V6& F) {
  const StaticSea& sea = s.sys.SEA;
  Record& r = record();
  for (int i = 1; i <= 6; ++i) {
    // Words 28 to 33 of IRBDY switch the six freedoms, so i = 1 looks at word 28. A freedom that
    // is skipped keeps its zero drift.
    if (!s.on(27 + i) || sea.IIRW < 1) continue;
    const DriftTable& t = s.b.DRIFT[at(i)];
    // Five words per heading with room for at least 64 headings, so 320 words is the smallest
    // size.
    const std::size_t nw = 5 * static_cast<std::size_t>(std::max({t.NDRDIR, 64}));
    if (r.work.size() < nw) r.work.assign(nw, 0.0F);
    if (r.coef.size() < static_cast<std::size_t>(std::max(t.NFRQ, 1)))
      r.coef.assign(static_cast<std::size_t>(std::max(t.NFRQ, 1)), 0.0F);
    // The derivative df comes back with the force but is not used here; only f goes into F.
    float f = 0.0F, df = 0.0F;
    int st = 0;
    WAVF2A(1, sea.IMETH, sea.IREW, sea.IIRW, sea.NREW, sea.REGULAR, sea.IRW, sea.PAR, sea.SPREAD,
           kWaveFrequencies, r.S, kWaveStep, r.work, r.coef, t.NDRDIR, t.NFRQ, t.DRDIR, t.FREQ,
           t.TABLE, s.sys.GRAV, s.b.STATE[5], kDriftHeadingStep, f, df, r.kept.TP, s.LUNIT, st);
    if (s.failed(st)) return false;
    F[at(i)] = f;
  }
  return true;
}

// Main wave direction of the drift damping: the irregular sea's, or with
// regular waves only the direction of the largest-amplitude component.
std::array<float, 2> damping_direction(const StaticSea& sea) {
  if (sea.IIRW >= 1 && !sea.SPREAD.empty())
    return {sea.SPREAD[0], sea.SPREAD.size() > 1 ? sea.SPREAD[1] : 0.0F};
  // Amplitudes fill the first NREW words of REGULAR. The test is on absolute size and strict, so
  // of two equal components the first one wins.
  int best = 0;
  for (int j = 1; j < sea.NREW; ++j) {
    if (std::abs(sea.REGULAR[at(j + 1)]) > std::abs(sea.REGULAR[at(best + 1)])) best = j;
  }
  // Directions start after three blocks of NREW values. With two components and the second one
  // larger, the index is 3 * 2 + 1 = 7. An index beyond the array gives direction 0.
  const std::size_t d = 3 * static_cast<std::size_t>(sea.NREW) + static_cast<std::size_t>(best);
  return {d < sea.REGULAR.size() ? sea.REGULAR[d] : 0.0F, 0.0F};
}

// Step 16: wave drift (option 1 from the waves, 2 specified) and its
// damping, both turned into body axes by the drift rotation.
bool wave_drift(Foress& s) {
  // Unlike the plain switches, which must be 1, any positive value turns drift on.
  if (s.word(27) <= 0) return true;
  s.label = 1700;
  V6 F{};
  const int option = s.ctl(87);
  if (option == 1) {
    if (!drift_from_waves(s, F)) return false;
  } else if (option == 2 && s.b.DRSPEC.size() >= 18) {
    // The 18th value is the heading the specified drift refers to. TD is built from the heading
    // relative to it: 0.5 with a reference of 0.4 turns by 0.1 radians.
    const float ref = s.b.DRSPEC[17];
    const std::array<float, 3> ang = {s.b.STATE[3], s.b.STATE[4], s.b.STATE[5] - ref};
    std::array<float, 6> sc{};
    EULMTS(ang, sc, s.TD);
    // Takes the same six switches, words 28 to 33, as drift from the waves.
    DRIFTL(3, s.b.IRBDY.subspan(27, 6), s.b.DRSPEC.first(6), s.b.DRSPEC.subspan(6, 6), s.b.STATE[5],
           ref, F);
  }
  // FOWADD needs the drift as it was before the turn, so the copy has to be taken ahead of ROTF6T.
  const V6 unturned = F;
  // Drift from the waves goes on just as WAVF2A gave it; only specified drift is turned here. The
  // damping force below is turned by TD under both options.
  if (option == 2) ROTF6T(F, s.TD);
  s.heading("Force Drift");
  s.contribute(fc::drift, F);
  add6(s.drift, F);
  if (s.on(44)) {
    std::array<float, 6> B{};
    int st = 0;
    // TP comes from the wave data prepared at body 1, so this relies on that call having been
    // made.
    INWADD(s.b.NWADD, s.b.WADD, record().kept.TP, B, s.LUNIT, st);
    if (s.failed(st)) return false;
    V6 D{};
    if (s.ctl(92) != 0) {
      const std::array<float, 2> dir = damping_direction(s.sys.SEA);
      FOWADD(s.ctl(92), s.c.TIME, unturned, s.b.STATE, dir, B, D, s.LUNIT, st);
      if (s.failed(st)) return false;
      ROTF6T(D, s.TD);
    }
    s.to_vector(3, D);
    const std::span<float> c16 = s.component(s.c.IBDY, fc::drift_damping);
    if (!c16.empty()) std::copy(D.begin(), D.end(), c16.begin());
    // F was added to the block before this point, so joining the damping to it changes only the
    // print. The block received D on its own above.
    add6(F, D);
    add6(s.drift, D);
  }
  s.print("F-Damp", F);
  return true;
}

// Step 17: small bodies; the vertical force joins the gravity.
bool small_bodies(Foress& s) {
  if (!s.on(35)) return true;
  s.label = 1900;
  std::array<float, 3> other{}, F3{};
  // Sums the three vectors as filled so far, so this step has to follow gravity, liquid, damping,
  // stiffness, wind, current, elements and drift. Couplings and later forces are not in it.
  for (std::size_t k = 0; k < 3; ++k)
    other[k] = static_cast<float>(s.FRCBLK[k] + s.FRCBLK[6 + k] + s.FRCBLK[12 + k]);
  const std::array<float, 3> zero{};
  float w = 0.0F;
  int st = 0;
  FOSMLB(s.ctl(92), 0.0F, s.b.NDEP, s.b.ISURF, s.b.ISOIL, s.b.NPEN, s.b.NPEN2, s.b.STATE, zero,
         zero, s.b.RSML, s.sys.GRAV, s.sys.RHOW, s.c.DT, s.c.TIME, s.c.ITER, s.b.MASBDY, F3, w,
         other, s.LUNIT, st);
  if (s.failed(st)) return false;
  // Small bodies give forces only; the moments are set to zero.
  const V6 F = {F3[0], F3[1], F3[2], 0.0F, 0.0F, 0.0F};
  s.contribute(fc::small_bodies, F, small_body_print_count_static);
  add6(s.cur, F);
  // Word 3 of the block is the vertical force of the first vector. Component 26 and the gravity
  // sum get the same w, so that they keep in step.
  s.FRCBLK[2] += static_cast<double>(w);
  s.grav[2] += w;
  const std::span<float> c26 = s.component(s.c.IBDY, fc::gravity_small_bodies);
  if (!c26.empty()) c26[2] += w;
  return true;
}

// Step 18: every coupling element of every body, at body 1.
bool couplings(Foress& s) {
  if (s.c.IBDY != 1) return true;
  s.label = 2100;
  // Printing at level 1 or more asks for option 3 and outranks the keep flag, which gives 1;
  // otherwise the option is 0.
  const int option = s.level >= 1 ? 3 : (s.c.KEEP[0] >= 1 ? 1 : 0);
  for (int i = 1; i <= s.sys.NBDY && i <= static_cast<int>(s.sys.CPLLIST.size()); ++i) {
    const std::size_t r = static_cast<std::size_t>(s.sys.NIRBDY) * at(i);
    // Word 38 of a body's own IRBDY row switches its couplings. The row is read directly because i
    // is usually not the body of this call.
    if (r + 38 > s.sys.IRBDY.size() || s.sys.IRBDY[r + 37] != 1) continue;
    const int n = i <= static_cast<int>(s.sys.MOTMOD.size()) && s.sys.MOTMOD[at(i)] == 2 ? 3 : 6;
    const std::span<const std::int32_t> list = s.sys.CPLLIST[at(i)];
    for (std::size_t k = 0; k < list.size(); ++k) {
      std::array<float, 12> CPLFOR{};
      std::string id1;
      if (!s.coupling(s.c.ITER, s.c.TIME, i, list[k], option, 2, 0, 0, CPLFOR, id1)) return false;
      // The first word of CPLFOR is the scalar of the element record and words 5 to 10 are its six
      // force components.
      const std::span<const float> force = std::span<const float>(CPLFOR).subspan(4, 6);
      s.element_result(i, kCouplings, static_cast<int>(k) + 1, CPLFOR[0], force, n);
      if (s.level >= 1) {
        unit_write_empty(s.LUNIT, 1);
        unit_write(s.LUNIT, Line().A(" Body number    : ").I(i, 5).str());
        unit_write_empty(s.LUNIT, 1);
        unit_write(s.LUNIT, Line().A(" Coupling ident : ").A(id1, 8).str());
        s.print("F-Cpl", force, n);
      }
    }
  }
  return true;
}

// Step 19: what the couplings left in component 18 of this body.
void coupling_force(Foress& s) {
  // Filled for all bodies during the call for body 1, and brought into the block here at each
  // body's own turn.
  const std::span<float> c18 = s.component(s.c.IBDY, fc::coupling);
  if (c18.empty()) return;
  const int n = s.b.MOTMOD == 2 ? 3 : 6;
  s.to_vector(3, c18, n);
  add6(s.cpl, c18, n);
  s.print("F-Cpl", c18, n);
}

// Steps 20 and 21: specified and external forces, each summed.
bool specified_and_external(Foress& s) {
  if (s.on(40) && !s.b.SPEC.empty()) {
    s.label = 2400;
    for (std::size_t k = 0; k < s.b.SPEC.size(); ++k) {
      V6 F{};
      float S = 0.0F;
      int st = 0;
      // Both export flags are 0 and the module is 2, the static path, so the iterations export
      // nothing.
      FOSPEF(s.b.SPEC[k].I, s.b.SPEC[k].R, s.c.TIME, s.b.GAMMA, s.c.IBDY, static_cast<int>(k) + 1,
             0, 0, 2, F, S, s.LUNIT, st);
      if (s.failed(st)) return false;
      s.to_vector(3, F);
      add6(s.spec, F);
      s.element_result(s.c.IBDY, kSpecified, static_cast<int>(k) + 1, horizontal(F), F, 6);
    }
    // Written once after the loop, from the sum over the items. An item that fails ends the step
    // before this component is set.
    const std::span<float> c19 = s.component(s.c.IBDY, fc::specified);
    if (!c19.empty()) std::copy(s.spec.begin(), s.spec.end(), c19.begin());
    s.print("F-Spes", s.spec);
  }
  if (s.on(41) && !s.b.EXT.empty()) {
    s.label = 2500;
    const ComponentStore no_store{{}, {}, 0, 1, {}};
    for (std::size_t k = 0; k < s.b.EXT.size(); ++k) {
      V6 F{};
      // Only F goes into the sum and the element record; the ten output words are local to each
      // item.
      std::array<float, 10> O{};
      if (!s.external_force(static_cast<int>(k) + 1, s.c.DT, s.c.DT, 1, 1, 1, no_store, 2, 0, 0, F,
                            O))
        return false;
      s.to_vector(3, F);
      add6(s.ext, F);
      s.element_result(s.c.IBDY, kExternal, static_cast<int>(k) + 1, horizontal(F), F, 6);
    }
    const std::span<float> c20 = s.component(s.c.IBDY, fc::external);
    if (!c20.empty()) std::copy(s.ext.begin(), s.ext.end(), c20.begin());
    s.print("F-Ext", s.ext);
  }
  return true;
}

// Step 22: the positioning elements one by one. In the stiffness
// perturbation the elements keep their friction and slip histories.
bool positioning_elements(Foress& s) {
  PositioningSystem& P = s.b.POS;
  // A perturbation always passes 1. A static iteration passes its own number, so only iteration 0
  // passes 0.
  const int noupd = s.c.MODE == 1 ? 1 : s.c.ITER;
  // Numbers the catenary elements separately from the element index: with types 1, 4, 2, 5 the
  // second element is catenary 1 and the fourth is catenary 2.
  int ncat = 0;
  for (int i = 1; i <= P.NELM; ++i) {
    // An element without an index entry ends the whole sum with an error instead of being passed
    // over.
    if (at(i) >= P.IKELM.size() || at(i) >= P.IRELM.size()) return !s.failed(-1);
    // The index arrays hold one-based starting words of variable-length records; the spans run on
    // to the end of the array, not to the end of the record.
    const std::span<std::int32_t> krec = P.KELM.subspan(at(P.IKELM[at(i)]));
    const std::span<float> rrec = P.RELM.subspan(at(P.IRELM[at(i)]));
    const int type = krec[0];
    // Eight words because FOELM2 is given the whole array; the other element routines get the
    // first six, and six are summed.
    std::array<float, 8> F{};
    float t = 0.0F;
    int st = 0;
    if (type == 1) {
      s.label = 2010;
      FOELM1(s.c.TIME, krec, rrec, s.b.STATE, s.b.GAMMA, s.b.VELLOC, std::span(F).first(6), t,
             noupd, 0, 0, 2, s.c.IBDY, i, s.LUNIT, st);
    } else if (type == 2) {
      s.label = 2020;
      FOELM2(krec, rrec, s.b.STATE, s.b.GAMMA, s.b.VELLOC, F, t, noupd, 0, 0, 2, s.c.IBDY, i,
             s.LUNIT, st);
    } else if (type == 7) {
      s.label = 2030;
      FOELM3(krec, rrec, s.b.STATE, s.b.GAMMA, s.b.VELLOC, std::span(F).first(6), t, 0, 0, 2,
             s.c.IBDY, i, s.LUNIT, st);
    } else if (type >= 3 && type <= 6) {
      s.label = 2040;
      ++ncat;
      // Ten work words per element, counted by element number and not by catenary number: element
      // 3 has offsets 20 to 29. If the array is too short, FOCAT gets an empty span.
      const std::span<float> work = P.ELMWRK.size() >= 10 * static_cast<std::size_t>(i)
                                        ? P.ELMWRK.subspan(10 * at(i), 10)
                                        : std::span<float>{};
      FOCAT(s.c.TIME, i, krec, rrec, P.CATPRF, s.b.STATE, s.b.GAMMA, std::span(F).first(6), t,
            s.c.DT, work, type == 5 ? 2 : 1, 1, s.c.ITER, 2, s.c.IBDY, 1, P.NCAT, ncat, 0, 0,
            s.LUNIT, st);
    } else {
      // An unknown type is an error that ends the sum, so a new type needs a branch here.
      s.label = 1050;
      st = -1;
    }
    if (s.failed(st)) return false;
    s.to_vector(3, F);
    add6(s.posi, F);
    s.element_result(s.c.IBDY, kElements, i, t, F, 6);
  }
  if (P.NELM > 0) {
    const std::span<float> c21 = s.component(s.c.IBDY, fc::positioning);
    if (!c21.empty()) std::copy(s.posi.begin(), s.posi.end(), c21.begin());
    s.print("F-Posi", s.posi);
  }
  return true;
}

// Steps 23 and 24: the static dynamic-positioning balance and the
// thrusters that deliver it.
void thrusters(Foress& s) {
  PositioningSystem& P = s.b.POS;
  // The balance needs both the body's positioning flag and switch 37. The thrusters below are
  // evaluated either way and are told through a flag which case holds.
  const bool dp = s.b.IDP == 1 && s.on(37);
  const DpThrusters thr{P.KTHR, P.RTHR, P.IKTHR, P.IRTHR, P.NTHR, P.NC, P.ALLWRK};
  if (dp) {
    const std::span<const float> M = s.b.MASBDY;
    int st = 0;
    // MASBDY holds two 6 by 6 matrices in a row. Offsets 0 and 36 are their (1,1) terms, 35 and 71
    // their (6,6) terms, so the two sums are the surge mass and the yaw inertia of both together.
    STADP(P.KDYN, P.RDYN, s.b.STATE, s.b.GAMMA, M[0] + M[36], M[35] + M[71], s.wind, s.drift, s.cur,
          s.posi, s.cpl, thr, s.LUNIT, st);
    // Does not stop the sum: the thrusters and later steps still run, and a failing thruster may
    // replace this status.
    if (st < 0) s.pending = st;
  }
  // Commands start after five blocks of NC words in ALLWRK, at offset 15 for NC = 3. The span is
  // empty when the array ends there. STADP was given the same array, so it has to run first.
  const std::span<const float> commands =
      P.ALLWRK.size() > 5 * static_cast<std::size_t>(P.NC)
          ? std::span<const float>(P.ALLWRK).subspan(5 * static_cast<std::size_t>(P.NC))
          : std::span<const float>{};
  for (int j = 1; j <= P.NTHR; ++j) {
    const std::span<const std::int32_t> k = P.KTHR.subspan(at(P.IKTHR[at(j)]));
    const std::span<float> r = P.RTHR.subspan(at(P.IRTHR[at(j)]));
    V6 F{};
    std::array<float, 2> pair{};
    int st = 0;
    FOTHR(k, r, commands, F, pair, s.c.DT, s.b.GAMMA, 2, dp ? 1 : 0, s.c.IBDY, j, 0, 0, s.LUNIT,
          st);
    if (st < 0) s.pending = st;
    s.to_vector(3, F);
    add6(s.thr, F);
    s.element_result(s.c.IBDY, kThrusters, j, pair[0], F, 6);
    // Updated inside the loop, so component 22 holds the sum up to the current thruster and the
    // full sum after the last. With no thrusters it is not written.
    const std::span<float> c22 = s.component(s.c.IBDY, fc::thrusters);
    if (!c22.empty()) std::copy(s.thr.begin(), s.thr.end(), c22.begin());
    s.print("F-Thr.", s.thr);
  }
}

// Steps 25 and 26: the mooring-line forces; the kinematic force.
bool lines_and_momentum(Foress& s) {
  if (s.on(45) && s.b.LINES.size() >= 6) s.contribute(fc::mooring_lines, s.b.LINES);
  // Bodies with another motion model end the step here, without a momentum force.
  if (s.b.MOTMOD != 1) return true;
  V6 F{};
  int st = 0;
  KINFOR(s.b.IKINP, s.word(25), s.ctl(92), s.b.MASBDY, s.b.GAMMA, s.b.STATE, s.c.TIME, s.b.VELLOC,
         F, s.LUNIT, st);
  if (s.failed(st)) return false;
  s.contribute(fc::momentum, F);
  return true;
}

// Steps 27 and 28: the total, and the body's components handed to the
// storage module.
void total(Foress& s) {
  // Added in double precision and rounded to float once, at the end. This must be the last step,
  // as forces added later would be missing.
  V6 T{};
  for (std::size_t k = 0; k < 6; ++k)
    T[k] = static_cast<float>(s.FRCBLK[k] + s.FRCBLK[6 + k] + s.FRCBLK[12 + k]);
  // The last component, number NFCOMP, is the body's total.
  const std::span<float> tot = s.component(s.c.IBDY, s.sys.NFCOMP);
  if (!tot.empty()) std::copy(T.begin(), T.end(), tot.begin());
  StorageBodies& st = stor_bodies();
  // Both stores lay out six values per component and NFCOMP components per body. With 30
  // components body 2 starts at offset 180, so a different count would put forces in the wrong
  // places; the copy is then left out.
  if (st.ncomp != s.sys.NFCOMP) return;
  const std::size_t n = 6 * static_cast<std::size_t>(s.sys.NFCOMP);
  const std::size_t from = n * at(s.c.IBDY);
  if (from + n > st.STOR_FORCE.size() || from + n > s.sys.FCOMP.size()) return;
  std::copy_n(s.sys.FCOMP.begin() + static_cast<std::ptrdiff_t>(from), n,
              st.STOR_FORCE.begin() + static_cast<std::ptrdiff_t>(from));
}

// The order carries data: small bodies read the block so far, coupling_force reads what couplings
// stored, and the thrusters need the sums of wind, drift, current, positioning and couplings. A
// false return leaves the total and the storage copy undone.
bool sum_all(Foress& s) {
  prepare_storage(s);
  clear_components(s);
  if (!prepare_waves(s)) return false;
  gravity(s);
  if (!tank_liquid(s) || !damping_and_memory(s)) return false;
  stiffness_and_damping(s);
  if (!wind(s) || !current(s) || !distributed_elements(s) || !wave_drift(s) || !small_bodies(s))
    return false;
  if (!couplings(s)) return false;
  coupling_force(s);
  if (!specified_and_external(s) || !positioning_elements(s)) return false;
  thrusters(s);
  if (!lines_and_momentum(s)) return false;
  total(s);
  return true;
}

}  // namespace

void FORESS(const StaticSumCall& CALL, StaticSystem& SYS, StaticBody& B, std::span<double> FRCBLK,
            std::span<float> STIFF, int NRPRI, std::span<const std::string> NAMES,
            std::span<const int> LEVELS, int LUNIT, int& IERR) {
  IERR = 0;
  // IERR goes into the state by reference, so the caller's variable is set to 0 before the steps
  // can report through it.
  Foress s{{"FORESS", SYS, B, FRCBLK, CALL.IBDY, LUNIT, IERR}, CALL, STIFF, NRPRI, NAMES, LEVELS};
  entry_prints(s);
  // A status kept by the positioning balance or a thruster is reported only if no other step
  // stopped the sum.
  if (sum_all(s) && s.pending < 0) IERR = s.pending;
  if (s.level >= 2) {
    // The block is printed after a failure too, and then holds the forces added up to that point.
    // A status of its own keeps the print from changing IERR.
    int st = 0;
    DBGARR("FORCE", 18, FRCBLK, LUNIT, st);
  }
  if (s.level >= 1) TRCLEV("FORESS", LUNIT);
}

// Treats the velocity as constant: each index entry takes K * velocity * 4 * dt off one force
// component. With K = 200, velocity 0.5 and dt = 0.1 the component drops by 40. Entries for the
// same component add up, and with N = 0 the force is zero.
void FORETS(int N, std::span<const std::int32_t> IDX, std::span<const float> K, int MRET,
            std::span<const float> VELLOC, std::span<float> F, int NRPRI,
            std::span<const std::string> NAMES, std::span<const int> LEVELS, int LUNIT, int& IERR) {
  int st = 0;
  const int level = IPRINT(NRPRI, NAMES, LEVELS, "FORETS", LUNIT, st);
  std::fill_n(F.begin(), 6, 0.0F);
  if (level >= 2) {
    PRIIVA("MRET", MRET, LUNIT, st);
    PRIRAR("VELLOC", 6, VELLOC.first(6), LUNIT, st);
  }
  // The first word of K is the time step, and the entries point into the same array by one-based
  // position.
  const float dt = K.empty() ? 0.0F : K[0];
  for (int e = 1; e <= N; ++e) {
    const std::size_t o = 4 * at(e);
    // A short index table or an entry out of range ends the routine with -1. F then keeps the
    // entries already taken, so the caller must test IERR before using it.
    if (o + 4 > IDX.size()) {
      IERR = -1;
      ERRWAR("FORETS", 100, LUNIT, IERR);
      return;
    }
    // Four words per entry: the velocity freedom, the force freedom, one word not read here, and
    // the position in K.
    const int j = IDX[o], i = IDX[o + 1], m = IDX[o + 3];
    if (j < 1 || j > 6 || i < 1 || i > 6 || m < 1 || m > static_cast<int>(K.size())) {
      IERR = -1;
      ERRWAR("FORETS", 100, LUNIT, IERR);
      return;
    }
    F[at(i)] -= K[at(m)] * VELLOC[at(j)] * 4.0F * dt;
  }
  if (level >= 2) {
    PRIRAR("FORCE", 6, F.first(6), LUNIT, st);
    PRNVAL("DT", dt, LUNIT, st);
  }
}

// Returns a copy, so a later call for body 1 or a reset does not change what the caller holds.
StaticSumRecord static_sum_record() {
  return record().kept;
}

// Drops the kept wave data and the scratch together. Body 1 has to be summed again before the
// other bodies can rely on wave data.
void static_sum_reset() {
  record() = Record{};
}

}  // namespace tendra
