/*
 * Carries a finished basis run over into a longer one: the run header and the dump's control words
 * give the new time step and step numbers, and the result file's pointer table is then laid out
 * for more stored steps. INIRES drives a chain of steps that share one RestartState and stops at
 * the first that returns false. The order matters, since each step uses scalars, intervals or
 * table entries that earlier ones have set. The changed control words and header go to the file
 * last. The damping table and the check of a restored array stand apart and share no state with
 * the chain.
 */
#include "dynamic_module/drivers/restart_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "dynamic_module/input/dynamic_input.h"
#include "fem/kernels/integration_constants.h"

namespace tendra {

namespace {

// Data groups of the dynamic input read here.
constexpr int kRestartC4 = 8, kRestartD1 = 9, kRestartTimePara = 12, kRestartE1 = 17,
              kRestartSlug = 22, kRestartE7 = 30, kRestartFlowData = 39;

// Words of the run header (array 13 of the result file) that a restart reads.
constexpr int kRestartHeaderWords = 11;

// Quotients of single-precision times often fall just beside a whole number, and truncating them
// would lose a step: 799.99998 must give 800. Halves round away from zero, so 0.5 gives 1. The
// cast does not check the range, so callers have to bound the value first.
int restart_nint(double x) { return static_cast<int>(std::lround(x)); }

// The basis run's layout of the dynamic result file: stored steps and
// stored nodes or elements of displacements, forces and curvatures, and
// the bases of the force, curvature and contact blocks.
struct RestartLayout {
  // F() and C() are the numbers just before the first array of their blocks. With Sd = 10 and Nd =
  // 4 the displacement steps are arrays 16 to 25 and their series 26 to 29; F() is then 29 and the
  // first force step is array 30.
  int Sd = 0, Sf = 0, Sc = 0, Nd = 0, Nf = 0, Nc = 0;
  int F() const { return 15 + Sd + Nd; }
  int C() const { return F() + Sf + Nf; }
  // Unlike F() and C(), this is itself an array in use: the four contact descriptions take K() to
  // K() + 3, and two sets of Sf entries each follow from K() + 4.
  int K() const { return C() + Sc + Nc + 6; }
};

// Everything INIRES works on, so that its steps read as the algorithm.
struct RestartState {
  RestartState(std::span<std::int32_t> iwa, std::span<std::int32_t> record,
               std::span<std::int32_t> key, std::span<std::int32_t> mfp, int nadd, int ratio,
               RestartRun& r, int u, int& ierr)
      : IWA(iwa), a(iwa), RECORD(record), KEY(key), MFP(mfp), NADD(nadd), RATIO(ratio), run(r),
        unit(u), IERR(ierr) {}
  std::span<std::int32_t> IWA;
  ArrayViews a;
  std::span<std::int32_t> RECORD, KEY, MFP;
  int NADD, RATIO;
  RestartRun& run;
  int unit;
  // Refers to the caller's status word, so what fail() stores is seen outside without being copied
  // back.
  int& IERR;
  // Place number handed to ERRRTN with a failure. Steps set it before the work it stands for, and
  // it keeps its value until the next change.
  int label = 1000;
  // A view, not a copy: words changed through it are the ones restart_constants_and_file later
  // writes as array 1.
  std::span<std::int32_t> ipdyn;
  std::array<float, 20> header{};
  RestartLayout old, now;
  int j = 0;   // steps of the basis run on the new grid
  int r0 = 1;  // the basis run's step ratio

  // Words are counted from 1 here and in keypar. ipdyn must have been set by restart_scalars
  // before the first call.
  int ipd(int w) const { return ipdyn[static_cast<std::size_t>(w - 1)]; }
  int group_int(int g) const { return a.ints(103)[static_cast<std::size_t>(g - 1)]; }
  int group_real(int g) const { return a.ints(104)[static_cast<std::size_t>(g - 1)]; }
  // Integer word at offset k (from 0) of group g.
  std::int32_t& in_int(int g, int k) const {
    // The stored group position counts from 1, hence the -1: a group at position 5 has its word k
    // = 2 at index 6. An optional group has to be tested for a position above 0 first. The result
    // is a reference, so callers can change the input word in place.
    return a.ints(101)[static_cast<std::size_t>(group_int(g) + k - 1)];
  }
  float in_real(int g, int k) const { return a.reals(102)[static_cast<std::size_t>(group_real(g) + k - 1)]; }
  int keypar(int w) const { return a.ints(15)[static_cast<std::size_t>(w - 1)]; }

  // Returns false in every case, so a step can report and leave in one statement.
  bool fail(int status) {
    IERR = status;
    ERRRTN("INIRES", label, unit, IERR);
    return false;
  }
  // One entry of the file-pointer table.
  std::int32_t& first_record(int n) const { return MFP[static_cast<std::size_t>(2 * (n - 1))]; }
  // Each number owns two neighbouring words, first record and then length: number 13 has them at
  // indices 24 and 25.
  std::int32_t& length(int n) const { return MFP[static_cast<std::size_t>(2 * (n - 1) + 1)]; }
  void clear_entries(int from, int to) const {
    // An empty range (to < from) clears nothing, which is what a block with a count of zero
    // produces.
    for (int n = from; n <= to; ++n) first_record(n) = length(n) = 0;
  }
  // Moves the entries of `count` numbers from `from` to `to` (>= from), the
  // last first, and clears the old entries the block no longer covers.
  void move_entries(int from, int to, int count) const {
    if (count <= 0 || to == from) return;
    // Source and target may overlap, so copying upwards would overwrite entries not yet moved.
    // Moving 5 entries from 16 to 18 copies 20 to 22 first and 16 to 18 last; afterwards only 16
    // and 17 are cleared, because 18 to 20 hold moved entries.
    for (int k = count - 1; k >= 0; --k) {
      first_record(to + k) = first_record(from + k);
      length(to + k) = length(from + k);
    }
    clear_entries(from, std::min(from + count - 1, to - 1));
  }
};

// The basis run's layout of the result file, from its dump (array 132):
// counts, intervals and sizes that are not negative, and blocks whose
// entries lie inside the file's table. Otherwise the damage is reported.
bool restart_layout_fits(const RestartState& s) {
  // Zero is accepted, for instance for a result kind that was not stored. A negative word would
  // spoil the array numbers and buffer sizes worked out from these words later.
  for (const int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 15, 32}) {
    if (s.ipd(w) >= 0) continue;
    file_damage_report(s.unit, "WORD " + std::to_string(w) + " OF ARRAY 132 IS " +
                                   std::to_string(s.ipd(w)) + ", NEGATIVE");
    return false;
  }
  const RestartLayout& o = s.old;
  // Summed in 64 bits, because words read from the dump can each be near the 32-bit limit and an
  // overflowed sum might seem to fit.
  const std::int64_t sd = o.Sd, sf = o.Sf, sc = o.Sc, nd = o.Nd, nf = o.Nf, nc = o.Nc;
  // The contact block after the curvatures, and the stroke array after all.
  const std::int64_t contact = 15 + sd + nd + sf + nf + sc + nc + 6 + 3 + 2 * sf;
  // Must agree with the number that restart_stroke reads. It comes directly behind the second set
  // of contact entries, at K() + 4 + 2 * Sf.
  const std::int64_t stroke = sd + 3 * sf + sc + nd + nf + nc + 25;
  const std::int64_t table = static_cast<std::int64_t>(s.MFP.size() / 2);
  if (std::max(contact, stroke) <= table) return true;
  file_damage_report(s.unit, "ARRAY 132 LAYS OUT " + std::to_string(std::max(contact, stroke)) +
                                 " ARRAYS, BEYOND THE " + std::to_string(table) +
                                 " OF THE DYNAMIC RESULT FILE");
  return false;
}

// The dynamic result file that the restart continues, as its key KEY and
// table MFP were read: on its records (result_file_fits), and the two
// arrays the restart rewrites in place, the control words (array 1, no
// longer than array 132) and the run header (array 13, its 11 words read
// here and at most 20), stored. Otherwise the damage is reported.
bool restart_result_file_fits(const RestartState& s) {
  if (!result_file_fits(s.KEY, s.MFP, s.unit)) return false;
  const auto damaged = [&](const std::string& what) {
    file_damage_report(s.unit, what);
    return false;
  };
  // The smaller of the size in the key and the size of the span, so that a passing number can also
  // be indexed in MFP.
  const std::int64_t table =
      std::min<std::int64_t>(s.KEY[1], static_cast<std::int64_t>(s.MFP.size() / 2));
  const auto length_within = [&](std::int64_t n, std::int64_t low, std::int64_t high) {
    if (n > table || s.MFP[static_cast<std::size_t>(2 * n - 2)] <= 0) {
      return damaged("ARRAY " + std::to_string(n) + " NOT STORED");
    }
    const std::int64_t held = s.MFP[static_cast<std::size_t>(2 * n - 1)];
    if (held >= low && held <= high) return true;
    return damaged("ARRAY " + std::to_string(n) + " OF " + std::to_string(held) +
                   " ELEMENTS, NOT " + std::to_string(low) +
                   (low == high ? std::string() : " TO " + std::to_string(high)));
  };
  // The upper limits are the sizes of the buffers behind the two arrays: array 13 is read straight
  // into the 20-word header, so a longer one would not fit.
  return length_within(1, 1, static_cast<std::int64_t>(s.ipdyn.size())) &&
         length_within(13, kRestartHeaderWords, static_cast<std::int64_t>(s.header.size()));
}

// The result file is checked as damage of its own, before the restart
// reads or writes a word of it; the watch goes back to the dump after.
bool restart_result_file_checked(const RestartState& s) {
  const std::string name = dynamic_run_file_name(7);
  // Without a file name the check runs under the watch already in force.
  if (name.empty()) return restart_result_file_fits(s);
  const std::string dump = file_damage_watched();
  file_damage_watch(name);
  if (!restart_result_file_fits(s)) return false;
  file_damage_watch(dump);
  return true;
}

bool restart_scalars(RestartState& s) {
  RestartRun& run = s.run;
  // Cleared here because restart_waves sets them only for the wave type that uses them.
  run.block_counter = run.last_filled = run.last_period_step = 0;
  s.ipdyn = s.a.ints(132);
  // The size test stands first, since the words read from here on, up to word 32, rely on it.
  if (s.ipdyn.size() < 40 || !s.a.fetch({15, 16, 101, 102, 103, 104}, 1000)) return s.fail(-1);
  s.old = {s.ipd(2), s.ipd(5), s.ipd(8), s.ipd(3), s.ipd(6), s.ipd(9)};
  if (!restart_layout_fits(s) || !restart_result_file_checked(s)) return s.fail(-1);
  const int digits = INSPAR(11);
  // Keeps five eighths of the digits: 16 digits give floor(10.0), a tolerance of 1e-10, and 15
  // give floor(9.375), so 1e-9.
  run.tolerance = std::pow(10.0, -std::floor(5.0 * digits / 8.0));
  if (s.ipd(17) == 1) {
    const auto rec = [&](int w) -> std::int32_t& { return s.RECORD[static_cast<std::size_t>(w - 1)]; };
    rec(1) = 1;
    rec(5) = s.a.ints(16)[8] > 0 ? 1 : 0;
    rec(6) = s.keypar(16) > 1 ? 1 : 0;
    rec(7) = 1;
    rec(10) = -1;
    rec(14) = s.keypar(46);
    rec(17) = s.keypar(48);
    rec(18) = 1;
  }

  int ierr = 0;
  GETRAR(s.KEY[9], s.MFP, s.header, 13, 1, s.unit, ierr);
  if (ierr != 0) return s.fail(ierr);
  // A is the first run's time step, D the step the basis run used and B the time it reached. For
  // example A = 0.1, D = 0.05 and B = 20 mean a basis run at half the first step.
  const double A = s.header[9];
  const double B = s.header[10];
  const double D = s.header[0];
  // The steps of the basis run, counted on its first time step, go into
  // divisions and step numbers.
  const double ratio = A / D;
  // The comparisons are negated so that a NaN in the header is refused too. The lower limit 0.5
  // still rounds to 1, which keeps r0 from being zero when restart_checks divides by it.
  if (!(D > 0.0) || !(A > 0.0) || !(ratio >= 0.5 && ratio < 1.0e6) ||
      !(B >= 0.0 && B / A < 1.0e9)) {
    unit_write(s.unit, Line()
                           .A("       TIME STEPS OF THE BASIS RUN ON FILE: ")
                           .G(D, 12, 4)
                           .G(A, 12, 4)
                           .A(" TIME ")
                           .G(B, 12, 4)
                           .str());
    return s.fail(-1);
  }
  s.r0 = restart_nint(ratio);
  // Taken from the first run's step, not the basis run's, so ratios do not build up over several
  // restarts. With A = 0.1, B = 20 and RATIO = 4 the step is 0.025, j is 800 and the run goes on
  // at step 801.
  run.DT = A / s.RATIO;
  s.j = restart_nint(B / run.DT);
  run.first = s.j + 1;
  s.header[0] = static_cast<float>(run.DT);
  // The last step must stay a 32-bit step number, as on the files.
  const long long last = static_cast<long long>(s.NADD) + s.j;
  // The sum is formed in 64 bits, so it can be compared with the limit before it is narrowed to
  // NSTEP.
  if (last > std::numeric_limits<std::int32_t>::max()) {
    unit_write(s.unit, Line()
                           .A("       NUMBER OF TIME STEPS OF THE RESTART: ")
                           .I(s.NADD, 11)
                           .A(" AFTER STEP ")
                           .I(s.j, 11)
                           .A(" EXCEEDS ")
                           .I(std::numeric_limits<std::int32_t>::max(), 11)
                           .str());
    return s.fail(-1);
  }
  run.NSTEP = static_cast<int>(last);
  // End time of the longer run, which a later restart from this file reads as its B: 1200 steps of
  // 0.025 give 30.
  s.header[10] = static_cast<float>(run.NSTEP) * s.header[0];
  // Keeps the start-up length in time: 50 steps of 0.1 become 200 steps of 0.025.
  run.NTRAMP = restart_nint(run.NTRAMP * A / run.DT);
  s.header[4] = static_cast<float>(run.NTRAMP);
  if (D != run.DT) run.changed = 2;
  return true;
}

bool restart_checks(RestartState& s) {
  RestartRun& run = s.run;
  const int itdmet = s.in_int(kRestartE1, 0);
  if (itdmet != s.ipd(17)) {
    s.fail(0);
    unit_write(s.unit, "");
    unit_write(s.unit, "       IT IS NOT ALLOWED TO CHANGE TYPE OF ANALYSIS");
    unit_write(s.unit, Line().X(7).A("ITDMET ORIGINAL - ").I(s.ipd(17), 2).str());
    unit_write(s.unit, Line().X(7).A("ITDMET THIS RUN - ").I(itdmet, 2).str());
    unit_write_empty(s.unit, 2);
    return false;
  }
  // Keeps the storage interval in time while the step changes. An interval of 4 steps at r0 = 2
  // becomes 4 * 4 / 2 = 8 steps at RATIO = 4, both 0.2 when the first step is 0.1. The division
  // truncates, so RATIO = 1 with an interval of 1 and r0 = 2 gives 0.
  run.IDISST = s.RATIO * s.ipd(1) / s.r0;
  run.IFORST = s.RATIO * s.ipd(4) / s.r0;
  run.ICURST = s.RATIO * s.ipd(7) / s.r0;
  run.ISTRST = s.RATIO * s.ipd(32) / s.r0;
  run.IDISP = s.in_int(kRestartE1, 2);
  run.IFORC = s.in_int(kRestartE1, 3);
  run.ICURV = s.in_int(kRestartE1, 4);
  run.ISTRO = s.in_int(kRestartE1, 13);
  // An indicator that asks for storage needs an interval of at least one step. restart_stroke
  // relies on this when it divides by ISTRST.
  if ((run.IFORC != 0 && run.IFORST == 0) || (run.IDISP != 0 && run.IDISST == 0) ||
      (run.ISTRO != 0 && run.ISTRST == 0) || (run.ICURV != 0 && run.ICURST == 0)) {
    s.fail(0);
    unit_write(s.unit, "");
    unit_write(s.unit, "       Inconsistent control parameters for file storage:");
    const struct {
      const char* interval;
      int a;
      const char* indicator;
      int b;
    } rows[] = {{"IDISST =", run.IDISST, " and IDISP =", run.IDISP},
                {"IFORST =", run.IFORST, " and IFORC =", run.IFORC},
                {"ICURST =", run.ICURST, " and ICURV =", run.ICURV},
                {"ISTRST =", run.ISTRST, " and ISTRO =", run.ISTRO}};
    for (const auto& r : rows) {
      unit_write(s.unit, Line().X(7).A(r.interval).I(r.a, 8).A(r.indicator).I(r.b, 8).str());
    }
    unit_write_empty(s.unit, 2);
    return false;
  }
  return true;
}

bool restart_stroke(RestartState& s) {
  RestartRun& run = s.run;
  if (run.ISTRO != 1) return true;
  const int supernode = s.in_int(kRestartE7, 1);
  run.IOPSTR = s.in_int(kRestartE7, 2);
  run.SETLEN = s.in_real(kRestartE7, 0);
  run.XFIX = s.in_real(kRestartE7, 1);
  run.YFIX = s.in_real(kRestartE7, 2);
  run.stroke_node = s.a.ints(57)[static_cast<std::size_t>(2 * supernode - 1)];
  // Samples per half over the whole run, basis run included; array 196 holds two halves of this
  // length.
  const int ns = run.NSTEP / run.ISTRST;
  int iadr = 0;
  int ierr = 0;
  DEFAL1(s.IWA, 196, 2 * ns, 1, iadr, 1000, ierr);
  if (ierr != 0) return s.fail(ierr);
  const std::span<float> stroke = s.a.reals(196);
  const RestartLayout& o = s.old;
  const int number = o.Sd + 3 * o.Sf + o.Sc + o.Nd + o.Nf + o.Nc + 25;
  GETRAR(s.KEY[9], s.MFP, stroke, number, 1, s.unit, ierr);
  if (ierr != 0) return s.fail(ierr);
  // The samples are in memory now. Dropping the entry before restart_relay leaves its number free
  // for moved blocks and keeps its records out of the search for the next free one.
  s.clear_entries(number, number);
  // Both halves keep the basis run's samples in their first places.
  const int no = s.j / run.ISTRST;
  // The file holds the halves with no samples each, so the second half has to move out to start at
  // ns. With no = 3 and ns = 5, indices 3, 4, 5 go to 5, 6, 7; starting from the low end would
  // overwrite index 5 before it was copied.
  for (int k = no; k >= 1; --k) {
    stroke[static_cast<std::size_t>(ns + k - 1)] = stroke[static_cast<std::size_t>(no + k - 1)];
  }
  return true;
}

// Writes a contact description array anew at number n.
bool restart_contact_array(RestartState& s, int array, int words, int n, int label) {
  s.label = label;
  int ierr = 0;
  const std::span<const std::int32_t> data = s.a.ints(array);
  // The view is cut to what the array holds, and a negative word count gives an empty one, so
  // first() stays within its precondition.
  PUTIAR(s.KEY, s.MFP, data.first(std::min(static_cast<std::size_t>(std::max(words, 0)), data.size())), n,
         words, s.unit, ierr);
  return ierr == 0 || s.fail(ierr);
}

bool restart_relay(RestartState& s) {
  RestartRun& run = s.run;
  const RestartLayout& o = s.old;
  RestartLayout& n = s.now;
  const auto count = [&](int flag, int interval) {
    return flag == 1 && interval >= 1 ? run.NSTEP / interval : 0;
  };
  n = {count(run.IDISP, run.IDISST), count(run.IFORC, run.IFORST), count(run.ICURV, run.ICURST),
       o.Nd, o.Nf, o.Nc};

  // The time series written after the basis run are written again later.
  s.clear_entries(16 + o.Sd, 15 + o.Sd + o.Nd);
  // Ranges follow the old layout, so they must be cleared before a block moves. The series sit
  // between the step blocks, where the longer step blocks will need the numbers.
  s.clear_entries(16 + o.Sd + o.Nd + o.Sf, 15 + o.Sd + o.Nd + o.Sf + o.Nf);
  s.clear_entries(16 + o.Sd + o.Nd + o.Sf + o.Nf + o.Sc, 15 + o.Sd + o.Nd + o.Sf + o.Nf + o.Sc + o.Nc);

  // Blocks move towards higher numbers: the last block first.
  const bool changed = n.Sd != o.Sd || n.Sf != o.Sf || n.Sc != o.Sc;
  // Contact entries go first, then curvatures, then forces, because each block may land on numbers
  // the next higher one held. Within the contact block the second set moves before the first for
  // the same reason. The four descriptions are written anew instead of moved.
  if (n.Sf != 0 && s.keypar(60) > 0 && o.Sf >= 1 && changed) {
    s.move_entries(o.K() + 3 + o.Sf + 1, n.K() + 3 + n.Sf + 1, o.Sf);
    s.move_entries(o.K() + 4, n.K() + 4, o.Sf);
    if (!restart_contact_array(s, 300, 4 * s.keypar(60), n.K(), 1601) ||
        !restart_contact_array(s, 301, 2 * s.keypar(61), n.K() + 1, 1602) ||
        !restart_contact_array(s, 302, 2 * s.keypar(62), n.K() + 2, 1603) ||
        !restart_contact_array(s, 316, s.keypar(61), n.K() + 3, 1604)) {
      return false;
    }
  }
  // A block's base depends only on the blocks before it: curvatures shift when Sd or Sf changes,
  // forces only when Sd does, and displacements stay at 16. If Sd grows from 10 to 16 with Nd = 4,
  // the first force entry goes from 30 to 36.
  if (o.Sc >= 1 && (n.Sd != o.Sd || n.Sf != o.Sf)) s.move_entries(o.C() + 1, n.C() + 1, o.Sc);
  if (o.Sf >= 1 && n.Sd != o.Sd) s.move_entries(o.F() + 1, n.F() + 1, o.Sf);

  // Next free record: behind the array that starts last.
  s.label = 2050;
  // Has to follow the clearing and moving, so that dropped arrays no longer count and their
  // records at the end of the file can be used again.
  const int table = static_cast<int>(s.MFP.size()) / 2;
  int last = 0;
  for (int k = 1; k <= table; ++k) {
    if (s.first_record(k) > 0 && (last == 0 || s.first_record(k) > s.first_record(last))) last = k;
  }
  if (last > 0) {
    const std::int64_t words = static_cast<std::int64_t>(s.length(last)) * INSPAR(6);
    // Rounds up to whole records: 100 words in records of 64 take (100 + 63) / 64 = 2.
    const std::int64_t records = (words + INSPAR(15) - 1) / INSPAR(15);
    s.KEY[6] = static_cast<std::int32_t>(s.first_record(last) + records);
  }

  // From here the control words describe the new layout, while s.old still holds the basis run's
  // counts needed for the counters below.
  const auto ipd = [&](int w) -> std::int32_t& { return s.ipdyn[static_cast<std::size_t>(w - 1)]; };
  ipd(1) = run.IDISST;
  ipd(4) = run.IFORST;
  ipd(7) = run.ICURST;
  ipd(32) = run.ISTRST;
  ipd(2) = n.Sd;
  ipd(5) = n.Sf;
  ipd(8) = n.Sc;
  ipd(10) = run.NSTEP;

  // After the six counts come the last array numbers already filled in each step block, in the new
  // numbering. With 10 displacement steps from the basis run the first is 25.
  run.counters = {n.Sd, n.Sf, n.Sc, n.Nd, n.Nf, n.Nc, 15 + o.Sd, n.F() + o.Sf, n.C() + o.Sc,
                  n.K() + 3 + o.Sf, n.K() + 3 + n.Sf + o.Sf};
  const int ndof = s.ipd(12), nf = s.ipd(13), nk = s.ipd(15);
  // Each buffer is shared by the three result kinds, so the largest need decides: one node's or
  // element's values over all steps here, all nodes or elements below.
  run.buffer_steps = std::max({ndof * n.Sd, nf * n.Sf, nk * n.Sc});
  run.buffer_series = std::max({ndof * n.Sd * n.Nd, nf * n.Sf * n.Nf, nk * n.Sc * n.Nc});
  return true;
}

bool restart_waves(RestartState& s) {
  RestartRun& run = s.run;
  if (s.ipd(16) == 2) {
    s.label = 2310;
    const std::span<std::int32_t> ipareg = s.a.ints(133);
    const std::span<float> rpareg = s.a.reals(134);
    if (ipareg.size() < 5 || rpareg.empty()) return s.fail(-1);
    run.T = rpareg[0];
    // Steps per period follow the new time step: T = 10 at 0.025 gives 400, so 1200 steps hold 3
    // whole periods and last_period_step becomes 800.
    run.NSTPPR = restart_nint(run.T / run.DT);
    run.NPER = run.NSTPPR > 0 ? run.NSTEP / run.NSTPPR : 0;
    ipareg[0] = run.NPER;
    ipareg[1] = run.NSTPPR;
    ipareg[2] = run.NSTEP;
    // A positive indicator becomes 1; zero and negative values pass through unchanged.
    run.wave_flag = ipareg[3] > 0 ? 1 : ipareg[3];
    run.motion_code = ipareg[4];
    run.last_period_step = run.NSTEP - run.NSTPPR;
    if (s.group_int(kRestartC4) > 0) {
      for (int k = 0; k < 3; ++k) run.print_options[static_cast<std::size_t>(k)] = s.in_int(kRestartC4, k);
    }
  } else if (s.ipd(16) == 3) {
    s.label = 2310;
    const std::span<std::int32_t> ipirr = s.a.ints(116);
    if (ipirr.size() < 19) return s.fail(-1);
    run.IRWAV = s.in_int(kRestartD1, 1);
    run.IRMOT = s.in_int(kRestartD1, 2);
    // Number of time steps per step of the wave series.
    run.Rw = restart_nint(s.in_real(kRestartTimePara, 0) / run.DT);
    if (run.IRWAV > 0) run.wave_flag = 2;
    std::int32_t& k0 = s.in_int(kRestartD1, 5);
    // Turns a start position counted in time steps from 1 into one counted in series steps from 1:
    // with Rw = 20, position 401 becomes 400 / 20 + 1 = 21. The input word itself is changed, so
    // doing this twice would scale it twice.
    k0 = restart_nint((k0 - 1) / run.Rw) + 1;
    run.NVES = ipirr[10];
    run.NT = ipirr[11];
    run.NPTS = ipirr[16];
    run.LB = ipirr[17];
    run.IPIRR19 = ipirr[18];
    run.NVAL = 7 * run.NPTS;
    run.scale_first = s.group_real(kRestartD1) + 3;
    run.block_array = run.IRWAV != 0 ? s.ipd(28) : 15 * ipirr[10] + 5;
    run.block_counter = s.ipd(29);
    run.last_filled = s.ipd(30);
    s.label = 1180;
    // Word 31 of the control array; it reaches the file because restart_constants_and_file runs
    // later.
    s.ipdyn[30] = run.IRMOT;
  }
  return true;
}

bool restart_flow(RestartState& s) {
  RestartRun& run = s.run;
  run.flow_option = 0;
  if (s.in_int(kRestartE1, 5) == 2) {
    // Flow data takes precedence when both groups are given.
    if (s.group_int(kRestartFlowData) > 0) {
      run.flow_option = 2;
    } else if (s.group_int(kRestartSlug) > 0) {
      run.flow_option = 1;
    } else {
      unit_write(s.unit, " *** Slug/flow data not found for restart analysis ***");
      return s.fail(0);
    }
  }
  // Written in every case, so a zero also replaces an option left in the record.
  s.RECORD[26] = run.flow_option;
  return true;
}

bool restart_constants_and_file(RestartState& s) {
  RestartRun& run = s.run;
  int ierr = 0;
  // Also true when the caller passed in a positive value, even if the time step stayed the same.
  if (run.changed > 0) {
    // CCOEFF finds 1/beta just before the position it is given.
    std::array<std::int32_t, 17> position{};
    position[16] = s.group_real(kRestartE1) + 1;
    CCOEFF(run.DT, s.a.reals(102), position, s.a.dbls(131), s.ipd(17), s.unit, ierr);
    if (ierr != 0) return s.fail(ierr);
  }
  // Arrays 1 and 13 lie below the moved blocks and keep their numbers. Writing them last means
  // that a failure in an earlier step leaves both unchanged on the file.
  PUTIAR(s.KEY, s.MFP, s.ipdyn, 1, 0, s.unit, ierr);
  if (ierr != 0) return s.fail(ierr);
  PUTRAR(s.KEY, s.MFP, s.header, 13, 0, 1, s.unit, ierr);
  if (ierr != 0) return s.fail(ierr);
  return true;
}

// Damping ratio in per cent of critical of a Rayleigh pair at period P.
double damping_ratio(double alfa1, double alfa2, double P) {
  // Rayleigh damping at angular frequency omega is half of alfa1 / omega + alfa2 * omega, and 50
  // makes it per cent. At omega = 1, factors 0.02 and 0.04 give 50 * 0.06 = 3 %.
  const double omega = static_cast<double>(6.2831855f) / P;
  return 50.0 * (alfa2 * omega + alfa1 / omega);
}

}  // namespace

void INIRES(std::span<std::int32_t> IWA, std::span<std::int32_t> RECORD,
            std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN, int NADD, int RATIO,
            RestartRun& run, int unit, int& IERR) {
  IERR = 0;
  RestartState s(IWA, RECORD, KEYDYN, MPFDYN, NADD, RATIO, run, unit, IERR);
  if (!restart_scalars(s) || !restart_checks(s)) return;
  s.label = 1000;
  // The stroke array has to be read before the table is laid out again, because its number is that
  // of the old layout.
  if (!restart_stroke(s) || !restart_relay(s) || !restart_waves(s)) return;
  if (!restart_flow(s) || !restart_constants_and_file(s)) return;
}

bool restored_array_fits(std::span<const std::int32_t> IWA, int N, std::int64_t COUNT, int NWPE,
                         int unit) {
  const std::int64_t held = DMSINF(IWA, N, 1), size = DMSINF(IWA, N, 2);
  // A COUNT of zero still asks for one element. Extra elements pass, but the element size must
  // match exactly.
  const std::int64_t need = std::max<std::int64_t>(COUNT, 1);
  if (held >= need && size == NWPE) return true;
  file_damage_report(unit, "ARRAY " + std::to_string(N) + " OF " + std::to_string(held) +
                               " ELEMENTS OF " + std::to_string(size) + " WORDS, NOT " +
                               std::to_string(need) + " OF " + std::to_string(NWPE));
  return false;
}

void DMPPRI(int IANAL, double DT, float T, std::span<const double> ALFA, int unit, int& IERR) {
  IERR = 0;
  // Lets the code use the entry numbers 31 to 38; ALFA must hold eight values.
  const auto a = [&](int k) { return ALFA[static_cast<std::size_t>(k - 31)]; };
  const auto ratios = [&](Line& line, double P) {
    line.F(damping_ratio(a(31), a(32), P), 8, 2).A(" %");
    // Tension, torsion and bending pair entry 33 + k with 36 + k, so torsion uses 34 and 37.
    for (int k = 0; k < 3; ++k) line.F(damping_ratio(a(33 + k), a(36 + k), P), 8, 2);
  };
  unit_write_empty(unit, 2);
  unit_write(unit, "   STRUCTURAL DAMPING RATIOS  (damping in % of critical)");
  unit_write(unit, "   -------------------------");
  unit_write(unit, "");
  unit_write(unit, Line().X(3).A("              global").X(24).A("---       local       ---").str());
  unit_write(unit, Line().X(3).A("                    ").X(24).A("tension  torsion  bending").str());
  unit_write(unit, "");
  for (const int first : {31, 32}) {
    Line line;
    line.X(3).A(first == 31 ? "for ALFA1 =" : "and ALFA2 =").F(a(first), 8, 4).X(25);
    for (int k = 0; k < 3; ++k) line.F(a((first == 31 ? 33 : 36) + k), 8, 4);
    unit_write(unit, line.str());
  }
  unit_write(unit, "");
  Line step;
  step.X(3).A("at the time step      (").F(DT, 8, 3).A(")");
  ratios(step, DT);
  unit_write(unit, step.str());
  // Other values of IANAL get the time-step line only.
  if (IANAL == 2) {
    Line line;
    line.X(3).A("at the loading period (").F(T, 8, 3).A(")");
    ratios(line, T);
    unit_write(unit, line.str());
    unit_write(unit, "");
  } else if (IANAL == 3) {
    for (const double P : {static_cast<double>(T), 2.0 * static_cast<double>(T)}) {
      Line line;
      line.X(3).A("at a loading period of ").F(P, 8, 3).A(" ");
      ratios(line, P);
      unit_write(unit, line.str());
    }
  }
  unit_write(unit, "");
  unit_write(unit, "   Global coefficients applies to element mass and damping matrices");
  unit_write(unit, "   transformed to global coordinate system, while local");
  unit_write(unit, "   coefficients applies to local dofs before transformation");
  unit_write(unit, "");
}

}  // namespace tendra
