/*
 * Fits the force and motion routines of the bodies to the entry types that the coupled step calls.
 * Each adapter wraps the integer work array and its start table in a BodyArrays, looks up the
 * numbered arrays it needs and passes them on as views, so results land directly in the shared
 * storage. Most adapters first compare array lengths with the number of bodies and refuse with a
 * message and IERR = -1 instead of letting a routine run past an end. The last function collects
 * the adapters, and four routines that need none, in one table.
 */
#include "bodies/forces/body_step_entries.h"

#include <algorithm>
#include <string_view>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/coupled/body_system_view.h"
#include "bodies/forces/body_force_arrays.h"
#include "bodies/forces/body_kinematics.h"
#include "bodies/forces/body_matrices.h"
#include "bodies/forces/body_motions.h"
#include "bodies/forces/body_stiffness.h"
#include "bodies/forces/component_store.h"
#include "bodies/forces/dhf_mass.h"
#include "bodies/forces/series_buffer.h"
#include "bodies/forces/small_body.h"
#include "bodies/forces/winch_control.h"
#include "database/numbered_arrays.h"

namespace tendra {

namespace {

// Body arrays of the coupled run that the state and motion routines use
// beside the component store: 20 IKBDY, 80 MOTMOD (the orientation-update
// switch), 653 the switch table, 655 the source table, 661 STATE, 664
// GAMMA, 665 SCEUL, 666 ACCSTA, 667 VELLOC, 673 ACCLOC (doubles), 684
// STATOT, 685 the heading counts (5 per body), 686 the heading lists,
// 714 GAMTOT, 715 VELTOT, 718 ACCTOT.
struct BodyArrays {
  std::span<std::int32_t> iwork;
  std::span<const std::int32_t> ipdms;

  // The length is the product of the two sizes DMSINF reports for array n. An unknown number or an
  // array without content gives an empty view rather than an error, and the length checks in the
  // adapters then turn that into a refusal.
  std::span<std::int32_t> ints(int n) const {
    if (n < 1 || n > static_cast<int>(ipdms.size())) return {};
    const long long count = DMSINF(iwork, n, 1), words = DMSINF(iwork, n, 2);
    if (count < 1 || words < 1) return {};
    return body_system_words(iwork, ipdms[static_cast<std::size_t>(n - 1)], count * words);
  }
  // Same storage as ints, read as floats of the same width; a write through either view changes
  // the other.
  std::span<float> reals(int n) const {
    const std::span<std::int32_t> w = ints(n);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  // A real array of two words per value seen as doubles; empty when it
  // does not start on a double.
  std::span<double> reals_as_dbls(int n) const {
    const std::span<std::int32_t> w = ints(n);
    // The test counts words from the start of the work array, so an array that begins at offset 7
    // is refused. Since an empty view fails the length check, the caller handles bad alignment and
    // missing data alike.
    if (w.empty() || (w.data() - iwork.data()) % 2 != 0) return {};
    return {reinterpret_cast<double*>(w.data()), w.size() / 2};
  }
  // A double array: its start counts doubles of the double view DWORK.
  std::span<double> doubles(int n, f1view<double> DWORK) const {
    if (n < 1 || n > static_cast<int>(ipdms.size())) return {};
    const long long first = ipdms[static_cast<std::size_t>(n - 1)];
    const long long count = DMSINF(iwork, n, 1);
    // The start is counted from 1, so an array of 10 doubles starting at 91 just fits a view of
    // 100.
    if (first < 1 || count < 1 || first + count - 1 > DWORK.size()) return {};
    return {DWORK.data() + (first - 1), static_cast<std::size_t>(count)};
  }
  // Word w counts from 1. A word outside the array reads as 0, so a count that is not there looks
  // like no bodies or no codes, and the checks that follow have to cope with that.
  int word(int n, long long w) const {
    const std::span<std::int32_t> a = ints(n);
    return w >= 1 && w <= static_cast<long long>(a.size()) ? a[static_cast<std::size_t>(w - 1)] : 0;
  }
  int nbdy() const { return word(11, 26); }
};

// Refuses a routine whose body arrays are shorter than its bodies need.
bool arrays_hold(std::string_view name, std::string_view arrays, bool ok, int LPRINT, int& IERR) {
  if (ok) return true;
  unit_write(LPRINT, Line().A(" *** ").A(name).A(": body arrays ").A(arrays).A(
                         " do not hold the bodies").str());
  IERR = -1;
  return false;
}

// Compares in 64 bits, and callers build n with an LL factor so that the products of counts do not
// overflow an int. A required length of 0 is met even by an empty view, so a run without bodies
// passes.
bool holds(std::span<const float> a, long long n) { return static_cast<long long>(a.size()) >= n; }
bool holds(std::span<const std::int32_t> a, long long n) {
  return static_cast<long long>(a.size()) >= n;
}

// The component store of the run; `ok` false when its arrays do not hold
// the directory of all owners or the windows of all items.
ComponentStore run_store(const BodyArrays& a, bool& ok) {
  const ComponentStore s{a.ints(store_directory_array), a.ints(store_identifier_array),
                         a.word(657, 8), a.word(657, 10), a.reals(store_values_array)};
  const long long items = a.word(657, 9);
  // The directory has two words per code for each body and for one more owner: 33 codes and 3
  // bodies need 2 * 33 * 4 = 264 words. The values need one window of nsto samples per item. The
  // store is returned even when ok is false, so callers must test ok before they use it.
  ok = s.ncodes >= 1 && s.nsto >= 1 && holds(s.directory, 2LL * s.ncodes * (a.nbdy() + 1)) &&
       holds(s.values, items * s.nsto);
  return s;
}

void body_velocities(std::span<std::int32_t> IWORK, f1view<float> /*RWORK*/,
                     f1view<double> /*DWORK*/, std::span<const std::int32_t> IPDMS,
                     const BodyStepValues& /*step*/, int LPRINT, int& IERR) {
  IERR = 0;
  const BodyArrays a{IWORK, IPDMS};
  const int nb = a.nbdy();
  // Per body this takes 12 state values, 9 of the orientation matrix, 6 of SCEUL and 6 velocities.
  // BODVEL is given no status to set, so this check is the adapter's only source of failure.
  const bool ok = holds(a.ints(80), nb) && holds(a.reals(661), 12LL * nb) &&
                  holds(a.reals(664), 9LL * nb) && holds(a.reals(665), 6LL * nb) &&
                  holds(a.reals(667), 6LL * nb);
  if (!arrays_hold("BODVEL", "80, 661, 664, 665, 667", ok, LPRINT, IERR)) return;
  BODVEL(nb, a.ints(80), a.reals(661), a.reals(664), a.reals(665), a.reals(667));
}

void recorded_state(std::span<std::int32_t> IWORK, f1view<float> /*RWORK*/,
                    f1view<double> /*DWORK*/, std::span<const std::int32_t> IPDMS,
                    const BodyStepValues& step, int LPRINT, int& IERR) {
  IERR = 0;
  const BodyArrays a{IWORK, IPDMS};
  const int nb = a.nbdy(), nik = a.word(11, 27);
  const std::span<std::int32_t> ikbdy = a.ints(20);
  // Each body's record must have at least 150 words because the loop below reads its words 5 and
  // 150; a shorter record would make it read into the next body.
  if (!arrays_hold("UPD_STATE", "20, 661", holds(ikbdy, 1LL * nik * nb) && nik >= 150 &&
                                               holds(a.reals(661), 12LL * nb),
                   LPRINT, IERR)) {
    return;
  }
  bool recorded = false;
  for (int b = 0; b < nb; ++b) {
    const std::size_t r = static_cast<std::size_t>(b) * static_cast<std::size_t>(nik);
    // With 200 words per record, the second body starts at 200 and is tested at 204 and 349.
    recorded = recorded || (ikbdy[r + 4] == 4 && ikbdy[r + 149] == 1);
  }
  // Leaving here before the store is looked up lets a run in which no body follows a recorded
  // motion go on without one.
  if (!recorded) return;
  bool ok = false;
  const ComponentStore s = run_store(a, ok);
  if (!arrays_hold("UPD_STATE", "651, 652, 660", ok, LPRINT, IERR)) return;
  // The body step split into its sub-steps: 0.5 s in 5 gives 0.1 s. An interval of 0 counts as
  // one, which avoids a division by zero.
  const float sub = step.dt / static_cast<float>(std::max(step.interval, 1));
  UPD_STATE(nik, ikbdy, step.dt, sub, step.cycle, step.count, a.word(657, 2), step.position,
            s.nsto, s.directory, s.ids, s.ncodes, nb, s.values, a.reals(661), LPRINT, IERR);
}

void first_order_motions(std::span<std::int32_t> IWORK, f1view<float> /*RWORK*/,
                         f1view<double> /*DWORK*/, std::span<const std::int32_t> IPDMS,
                         const BodyStepValues& step, int LPRINT, int& IERR) {
  IERR = 0;
  const BodyArrays a{IWORK, IPDMS};
  const int nb = a.nbdy(), ncodes = a.word(657, 8);
  // ACCLOC is checked through its double view, so the refusal covers a start that is not on a
  // double as well as a short array.
  const bool ok = holds(a.ints(653), 1LL * ncodes * nb) &&
                  holds(a.ints(655), 2LL * ncodes * nb) && holds(a.reals(661), 12LL * nb) &&
                  holds(a.reals(664), 9LL * nb) && holds(a.reals(667), 6LL * nb) &&
                  a.reals_as_dbls(673).size() >= 6U * static_cast<std::size_t>(nb) &&
                  holds(a.reals(684), 12LL * nb) && holds(a.reals(714), 9LL * nb) &&
                  holds(a.reals(715), 6LL * nb) && holds(a.reals(718), 6LL * nb);
  if (!arrays_hold("PREMO1", "653, 655, 661, 664, 667, 673, 684, 714, 715, 718", ok, LPRINT,
                   IERR)) {
    return;
  }
  // The store only when a body has motions, the response headings only
  // when one takes them from the responses.
  ComponentStore s;
  std::span<const std::int32_t> ndir;
  std::span<const float> dirs;
  int ld = 0;
  bool any = false, responses = false;
  // Code 31 needs at least 31 entries per body; with fewer codes no body can have these motions
  // and the loop does not run.
  for (int b = 0; b < nb && ncodes >= 31; ++b) {
    const auto r = static_cast<std::size_t>(b) * static_cast<std::size_t>(ncodes);
    if (a.ints(653)[r + 30] <= 0) continue;
    any = true;
    // Sources come in pairs per code, hence twice the offset. With 33 codes the second body has r
    // = 33: its switch is at 63 and the second value of its pair at 127. One body whose value is
    // not 1 is enough to require the headings.
    responses = responses || a.ints(655)[2 * r + 61] != 1;
  }
  if (any) {
    bool stored = false;
    s = run_store(a, stored);
    if (!arrays_hold("PREMO1", "651, 652, 660", stored, LPRINT, IERR)) return;
  }
  if (responses) {
    ndir = a.ints(685);
    dirs = a.reals(686);
    // The list length is not stored but follows from the array size, five lists per body: 400
    // values for 2 bodies give 40 per list. Fewer values than lists give 0, which is refused
    // below.
    ld = nb > 0 ? static_cast<int>(dirs.size() / (5U * static_cast<std::size_t>(nb))) : 0;
    if (!arrays_hold("PREMO1", "685, 686", holds(ndir, 5LL * nb) && ld >= 1, LPRINT, IERR)) {
      return;
    }
  }
  // When no body has these motions the store, headings and list length go in empty; the totals are
  // still formed for each body.
  PREMO1(step.dt, step.position, step.count, step.cycle, std::max(step.interval, 1),
         a.word(657, 5), s.nsto, ncodes, ld, ndir, dirs, nb, a.ints(653), a.ints(655),
         s.directory, s.ids, a.reals(661), a.reals(664), a.reals(714), step.store, s.values,
         a.reals(684), a.reals(715), a.reals(667), a.reals_as_dbls(673), a.reals(718), LPRINT,
         IERR);
}

void body_results(int IBODY, int ISTEP, std::span<std::int32_t> IWORK, f1view<float> RWORK,
                  f1view<double> /*DWORK*/, std::span<const std::int32_t> IPDMS, int LPRINT,
                  int& IERR) {
  IERR = 0;
  const BodyArrays a{IWORK, IPDMS};
  const int nb = a.nbdy(), nik = a.word(11, 27);
  bool ok = false;
  const ComponentStore s = run_store(a, ok);
  // IBODY comes from the caller and selects a row in each array, so it is tested against the body
  // count. The record needs only 5 words here, because the choice of identifiers depends on word
  // 5.
  ok = ok && IBODY >= 1 && IBODY <= nb && nik >= 5 && holds(a.ints(20), 1LL * nik * nb) &&
       holds(a.reals(661), 12LL * nb) && holds(a.reals(666), 6LL * nb) &&
       holds(a.reals(667), 6LL * nb) && holds(a.reals(684), 12LL * nb);
  if (!arrays_hold("QAVMOT", "20, 651, 652, 660, 661, 666, 667, 684", ok, LPRINT, IERR)) return;
  QAVMOT(IBODY, ISTEP, nik, IWORK, RWORK, IPDMS, a.ints(20), a.reals(661), a.reals(666),
         a.reals(667), a.reals(684), s.values, LPRINT, IERR);
}

// The paging arrays: the flags of all codes beside the store.
bool paging_arrays(const BodyArrays& a, std::string_view name, ComponentStore& s, int LPRINT,
                   int& IERR) {
  bool ok = false;
  s = run_store(a, ok);
  ok = ok && holds(a.ints(store_flag_array), s.ncodes);
  return arrays_hold(name, "651, 654, 660", ok, LPRINT, IERR);
}

void write_block(std::span<std::int32_t> IWORK, f1view<float> /*RWORK*/, f1view<double> /*DWORK*/,
                 std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
                 int& IERR) {
  IERR = 0;
  const BodyArrays a{IWORK, IPDMS};
  ComponentStore s;
  if (!paging_arrays(a, "BUFTSF", s, LPRINT, IERR)) return;
  // The step values are read-only here, so BUFTSF works on a copy of the block number and a change
  // to it does not reach the caller.
  int block = step.block;
  BUFTSF(s.nsto, block, a.ints(store_flag_array), s.directory, step.key, step.table,
         a.word(657, 9), s.values, a.nbdy(), s.ncodes, LPRINT, IERR);
}

void read_block(std::span<std::int32_t> IWORK, f1view<float> /*RWORK*/, f1view<double> /*DWORK*/,
                std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
                int& IERR) {
  IERR = 0;
  const BodyArrays a{IWORK, IPDMS};
  ComponentStore s;
  if (!paging_arrays(a, "TSFBUF", s, LPRINT, IERR)) return;
  TSFBUF(s.nsto, step.block, a.ints(store_flag_array), s.directory, step.table, a.word(657, 9),
         s.values, a.nbdy(), s.ncodes, LPRINT, IERR);
}

// Connection points prescribed by the federation, at sub-step step.cycle
// of step.interval within the body step step.dt.
void prescribed_positions(std::span<std::int32_t> IWORK, f1view<float> /*RWORK*/,
                          f1view<double> /*DWORK*/, std::span<const std::int32_t> IPDMS,
                          const BodyStepValues& step, int LPRINT, int& IERR) {
  IERR = 0;
  const BodyArrays a{IWORK, IPDMS};
  const std::span<const std::int32_t> idim = a.ints(11);
  // The const view selects the read-only form of the item table; the winches take the mutable form
  // of the same array 157.
  UPD_PRESC_POS(controllable_items(std::span<const std::int32_t>(a.ints(157)), idim),
                a.reals(158), idim, a.ints(53), a.reals(54), step.dt, step.cycle,
                std::max(step.interval, 1), LPRINT, IERR);
}

void winches(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
             std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
             int& IERR) {
  IERR = 0;
  const BodyArrays a{IWORK, IPDMS};
  const int nb = a.nbdy();
  const std::span<const std::int32_t> idim = a.ints(11);
  const MutableControllableItems items = controllable_items(a.ints(157), idim);
  // These are the total states and total orientations, which first_order_motions fills, so the
  // winches act on the current sub-step only if that adapter has run before.
  if (!arrays_hold("RUNWI", "684, 714", holds(a.reals(684), 12LL * nb) &&
                                            holds(a.reals(714), 9LL * nb),
                   LPRINT, IERR)) {
    return;
  }
  // The user routines get the work array and its start table as they are.
  const DpUserData U{IWORK,
                     std::span<float>(RWORK.data(), static_cast<std::size_t>(RWORK.size())),
                     std::span<double>(DWORK.data(), static_cast<std::size_t>(DWORK.size())),
                     std::span<std::int32_t>(const_cast<std::int32_t*>(IPDMS.data()), IPDMS.size()),
                     idim,
                     a.ints(37),
                     nb,
                     a.word(11, 57)};
  // The work space depends on the number of controllable items, so it is obtained only after the
  // item table has been set up.
  const WinchControllerWork w = winch_controller_work(static_cast<int>(items.count));
  RUNWI(U, step.time, step.cycle, step.word9, items, a.reals(158), a.reals(684), a.reals(714),
        w.ints, w.reals, LPRINT, IERR);
}

// The mooring lines: the dynamic path (mode 3) at the total state, stage 1,
// within the sub-step; the static path at the state, stage 0. The previous
// coordinates of a node-relative current move on at the first iteration of
// a step.
void mooring_lines(std::span<std::int32_t> IWORK, f1view<float> /*RWORK*/,
                   f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
                   const BodyStepValues& step, int LPRINT, int& IERR) {
  IERR = 0;
  const BodyArrays a{IWORK, IPDMS};
  const int nb = a.nbdy(), nik = a.word(11, 27);
  const bool dynamic = step.mode == 3;
  MooringLineTables L;
  // The line tables are views taken afresh at each call, so none is kept that could point to an
  // array since moved. They are not length-checked here; only the store is.
  L.NR = a.word(11, 204);
  L.index = a.ints(line_index_array);
  L.lint = a.ints(line_integer_array);
  L.lreal = a.reals(line_real_array);
  L.cindex = a.ints(cable_index_array);
  L.ipool = a.ints(cable_integer_pool);
  L.rpool = a.reals(cable_real_pool);
  L.dpool = a.doubles(cable_double_pool, DWORK);
  L.attint = a.ints(attachment_integer_array);
  L.attreal = a.reals(attachment_real_array);
  L.force = a.reals(line_force_sum_array);
  L.channels = a.ints(channel_index_array);
  L.channel_area = a.reals(channel_area_array);
  ComponentStore s;
  bool stored = true;
  // The store is looked up only when the dynamic path is to save its results, that is when the
  // lowest bit of step.store is set: 1 and 3 need it, 2 does not. Otherwise stored stays true and
  // an empty store is passed on.
  if (dynamic && (step.store & 1) != 0) s = run_store(a, stored);
  if (!arrays_hold("GELIFO", "651, 652, 660", stored, LPRINT, IERR)) return;
  const int interval = std::max(step.interval, 1);
  if (dynamic) {
    // The dynamic call uses the total states of array 684 and the sub-step length. The flag is 1
    // only while word9 is 0, so repeated iterations of a step do not move the previous coordinates
    // on again.
    GELIFO(3, 1, step.time, step.dt / static_cast<float>(interval), step.cycle, step.word9, nb,
           nik, a.ints(11), a.reals(684), a.ints(20), step.word9 == 0 ? 1 : 0, L,
           a.word(657, 15), step.position, step.store, a.ints(653), s, LPRINT, IERR);
  } else {
    // The static call uses the low-frequency states of array 661 instead. Time is 0, the full step
    // counts as one sub-step, and the zero store word keeps results from being saved.
    GELIFO(2, 0, 0.0F, step.dt, 1, 0, nb, nik, a.ints(11), a.reals(661), a.ints(20), 0, L, 0, 1,
           0, a.ints(653), s, LPRINT, IERR);
  }
}

// The system matrices of the step; the coupled step hands no print
// switches to its force models.
void system_matrices(std::span<std::int32_t> IWORK, f1view<float> /*RWORK*/,
                     f1view<double> /*DWORK*/, std::span<const std::int32_t> IPDMS,
                     const BodyStepValues& step, int LPRINT, int& IERR) {
  BodyMatrixStep s;
  s.MODULE = step.mode;
  // True only for a store word of exactly 1; other values leave it off.
  s.ISTORE = step.store == 1;
  s.TIME = step.time;
  s.DT = step.dt;
  s.ISTEP = step.count;
  s.ITER = step.word9;
  s.IT = step.position;
  s.KSUB = step.cycle;
  s.NSUB = std::max(step.interval, 1);
  SYMATR(s, IWORK, IPDMS, 0, {}, {}, LPRINT, IERR);
}

// NCB is accepted only because the entry type has it. The print switch is 0 and the two switch
// lists are empty, as in the matrix adapter above.
void perturbation_stiffness(std::span<std::int32_t> IWORK, f1view<float> RWORK,
                            f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
                            std::span<float> POS, std::span<float> A150, std::span<float> T,
                            int /*NCB*/, int IBODY, int NE, std::span<double> K6, int NCOMP,
                            int LPRINT, int& IERR) {
  BODY_STIFFNESS(IWORK, RWORK, DWORK, IPDMS, POS, A150, T, IBODY, NE, K6, NCOMP, INSPAR(19), 0, {},
                 {}, LPRINT, IERR);
}

}  // namespace

// The first four routines already have the signature of their entry and are assigned directly; the
// other eleven go through the adapters above. A new adapter takes effect only once it is assigned
// here.
ForceModelEntries built_force_model_entries() {
  ForceModelEntries e;
  e.masdhf = &MASDHF;
  e.maddhf = &MADDHF;
  e.calvmd = &CALVMD;
  e.qavcnd = &QAVCND;
  e.bodvel = &body_velocities;
  e.upd_state = &recorded_state;
  e.premo1 = &first_order_motions;
  e.qavmot = &body_results;
  e.buftsf = &write_block;
  e.tsfbuf = &read_block;
  e.upd_presc_pos = &prescribed_positions;
  e.runwi = &winches;
  e.gelifo = &mooring_lines;
  e.symatr = &system_matrices;
  e.body_stiffness = &perturbation_stiffness;
  return e;
}

}  // namespace tendra
