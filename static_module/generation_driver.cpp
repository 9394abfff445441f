/*
 * Builds the finite element system model from the model database and the input stores, both held
 * as numbered arrays in one work array, and writes it to the system file. The controls decoded
 * from the input choose between a fresh generation and a restart that keeps the basis run's system
 * and at most renews its current. The steps share the work array, the table of array positions and
 * the last label and status. A step that fails reports itself and returns false, and that status
 * travels up unchanged. Order matters: the model arrays come first, then the riser and its body
 * count, then the environment and current, then the system. Storing follows only after a
 * generation without error.
 */
#include "static_module/generation_driver.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/dms_messages.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "environment/current/current_print.h"
#include "environment/current/current_setup.h"
#include "fem/boundary_changes.h"
#include "linalg/solver_dispatch.h"
#include "bodies/coupled/coupled_setup.h"
#include "bodies/coupled/coupling_files.h"
#include "static_module/coupled_checks.h"
#include "static_module/coupled_environment.h"
#include "static_module/current_tables.h"
#include "static_module/nodal_springs.h"
#include "static_module/node_topology.h"
#include "static_module/output/system_print.h"
#include "static_module/riser_generation.h"
#include "static_module/skew_boundaries.h"
#include "static_module/static_condition_groups.h"
#include "static_module/system_arrays.h"
#include "static_module/vessel_tables.h"

namespace tendra {

namespace {

// System type codes, compared with word 1 of the riser's first integer array and with KEYPAR word
// 18.
constexpr int kAR = 5, kSD = 4;
// Arrays 11 and 12 are the integer and real input stores. Word g of 13 and of 14 is the 1-based
// start of data group g in them, with 0 for a group that was not given.
constexpr int kIntinp = 11, kReainp = 12, kIdgint = 13, kIdgrea = 14;
constexpr int kCurlev = 53, kCurdir = 54, kCurvel = 55, kCurptr = 363, kCurpos = 364;
// Second copies of the velocity and direction tables. A restart that makes the current again fills
// them from arrays 55 and 54.
constexpr int kCurdirKept = 78, kCurvelKept = 77;
constexpr int kBodyWork = 331, kBodyStarts = 332;
constexpr int kIqavbo = 329, kTinbod = 330, kSisik = 339;
constexpr int kLevelBlock = 30;  // levels per profile block of the model database

void put(int unit, const Line& l) {
  unit_write(unit, l.str());
}
void text(int unit, std::string_view s) {
  put(unit, Line().X(7).A(s));
}

// Reads word i counted from 1, so i = 1 is a[0]. An index outside the array, or an empty array,
// gives 0, which callers take as "not defined" and test for instead of checking sizes themselves.
std::int32_t word_of(std::span<const std::int32_t> a, std::int64_t i) {
  return i >= 1 && static_cast<std::size_t>(i) <= a.size() ? a[static_cast<std::size_t>(i - 1)] : 0;
}
float real_of(std::span<const float> a, std::int64_t i) {
  return i >= 1 && static_cast<std::size_t>(i) <= a.size() ? a[static_cast<std::size_t>(i - 1)]
                                                           : 0.0F;
}

// Packs an identifier the way the database lists hold it: cut or blank-filled to eight characters,
// four to a word. "RISER" becomes "RISE" and "R   ", so short names compare equal only through the
// blanks.
std::array<std::int32_t, 2> key_of(std::string_view id) {
  std::string s(id.substr(0, std::min<std::size_t>(id.size(), 8)));
  s.resize(8, ' ');
  return {pack4(s.substr(0, 4)), pack4(s.substr(4, 4))};
}

// Body array n of the coupled run: array 331 holds the body database, array
// 332 the start of each of its arrays. Empty when the array has no storage
// there.
std::span<std::int32_t> coupled_body_array(std::span<std::int32_t> iwa, int n) {
  const std::span<std::int32_t> work = int_array(iwa, kBodyWork);
  const std::span<std::int32_t> starts = int_array(iwa, kBodyStarts);
  if (n < 1 || static_cast<std::size_t>(n) > starts.size()) return {};
  const std::int64_t first = starts[static_cast<std::size_t>(n - 1)];
  // The size is the product of the array's two dimensions, where a second dimension of 0 counts as
  // 1: 6 by 0 gives 6 words. The product is taken in 64 bits, so large dimensions cannot wrap
  // round and pass the range test below.
  const std::int64_t words =
      static_cast<std::int64_t>(DMSINF(work, n, 1)) * std::max(DMSINF(work, n, 2), 1);
  // Start and last word must both lie inside array 331. A start of 101 with 6 words ends at word
  // 106 and becomes offset 100 in the span.
  if (first < 1 || words < 1 || first + words - 1 > static_cast<std::int64_t>(work.size()))
    return {};
  return work.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(words));
}
// The same words seen as reals, one float per integer word. This depends on integers and reals
// taking equal storage, which coupled_setup demands before it restores the body database.
std::span<float> coupled_body_reals(std::span<std::int32_t> iwa, int n) {
  const std::span<std::int32_t> w = coupled_body_array(iwa, n);
  return {reinterpret_cast<float*>(w.data()), w.size()};
}

// The state of one generation run: the work array, the labels, the reports.
class Generation {
 public:
  Generation(std::span<std::int32_t> iwa, StaticIdentifiers ids,
             std::span<std::string, 10> generated, int procedure, int base, int unit)
      : iwa_(iwa),
        ids_(ids),
        generated_(generated),
        procedure_(procedure),
        base_(base),
        unit_(unit) {}

  int run();

 private:
  // Keeps label and status for run() to return, reports them, and gives false so that a step can
  // end with "return fail(...)". Where explanatory text is needed, the step calls this first and
  // writes its lines after the report.
  bool fail(int lab, int status = -1) {
    label_ = lab;
    ierr_ = status;
    ERRRTN("GENDAT", lab, unit_, ierr_);
    return false;
  }
  // Set label_ before calling, since it is the label handed to the database. A negative number
  // closes a range begun by the number before it: (n, -(n + 4)) means five arrays. Zeros are
  // unused places. Nothing is reported here; the caller decides whether to fail.
  bool fetch(int n1, int n2 = 0, int n3 = 0, int n4 = 0, int n5 = 0) {
    int ierr = 0;
    DMSFET(iwa_, n1, n2, n3, n4, n5, label_, ierr);
    return ierr == 0;
  }
  // Defines array n with at least one element, so a table with no levels still exists and has a
  // position. The position goes to slot n - 1 of iptr_, which limits n to kSystemPointerSlots, and
  // the contents are zeroed.
  bool define(int n, int count, int words, int lab) {
    label_ = lab;
    int pos = 0, ierr = 0;
    DEFAL1(iwa_, n, std::max(count, 1), words, pos, lab, ierr);
    if (ierr != 0) return fail(lab);
    iptr_[static_cast<std::size_t>(n - 1)] = pos;
    for (std::int32_t& w : int_array(iwa_, n)) w = 0;
    return true;
  }
  // KEYPAR word e, counted from 1 and not range-checked, so the array must be in the work array.
  // It is looked up anew at each call; do not hold the reference across a call that defines or
  // releases arrays.
  std::int32_t& key(int e) {
    return int_array(iwa_, kKeyparArray)[static_cast<std::size_t>(e - 1)];
  }
  std::int32_t& par(int e) { return int_array(iwa_, kMparArray)[static_cast<std::size_t>(e - 1)]; }

  bool current_variation_check();
  bool model_database();
  bool riser_identifier();
  bool single_riser();
  bool coupled_setup();
  bool coupled_environment();
  bool coupled_bodies();
  bool coupled_current_matches();
  bool environment();
  bool current_profile();
  bool generate();
  bool restart();
  bool lumped_warning(int key_element, std::string_view first, std::string_view second);

  std::span<std::int32_t> iwa_;
  StaticIdentifiers ids_;
  std::span<std::string, 10> generated_;
  int procedure_, base_, unit_;
  int label_ = 0;
  int ierr_ = 0;
  // Position of array n in slot n - 1, with 0 for none. The setup routines share it with this
  // class, so it has to keep in step with what is defined.
  std::array<std::int32_t, kSystemPointerSlots> iptr_{};
  GenerationControls c_;
  int max_ = 0;
  float gravac_ = 0, gravfm_ = 0;
  std::array<std::string, 4> units_;
  // Number of coupled bodies. Above 0 it moves the source of environment and current from the
  // model database to the body system.
  int nsbody_ = 0;
  // Numbers of the first integer and first real array of the chosen environment. Both stay 0 in a
  // coupled run, which does not look up an environment in the model database.
  int env_int_ = 0, env_real_ = 0;
  int nlev_ = 0, npoints_ = 0;
  // The coupled run's environment record for the generation: water depth,
  // air and water density of the body models, and a constant of theirs.
  std::array<float, 4> coupled_env_{};
};

bool Generation::current_variation_check() {
  // The test concerns analysis type 2 with ICUVAR 1 under the two finite element procedures; other
  // combinations pass untouched.
  if (c_.analysis_type != 2 || c_.ICUVAR != 1 ||
      (procedure_ != kProcCatfem && procedure_ != kProcFem))
    return true;
  if (c_.ICURIN <= 0) {
    fail(7060);
    text(unit_, "IMPOSSIBLE CURRENT CALCULATION SPECIFICATION");
    put(unit_, Line().X(7).A("NO CURRENT SPECIFIED , ICURIN = ").I(c_.ICURIN, 6));
    put(unit_, Line().X(7).A("CURRENT VARIATION SPECIFIED, ICUVAR =").I(c_.ICUVAR, 6));
    unit_write(unit_, "");
    return false;
  }
  // Accepts a factor of 1 within rounding: above 0.999999 and up to 1.00001. Because the range
  // test is negated as a whole, a NaN is refused as well.
  if (!(c_.CURFAC > 0.999999F && c_.CURFAC <= 1.00001F)) {
    fail(7070);
    text(unit_, "IMPOSSIBLE CURRENT CALCULATION SPECIFICATION");
    put(unit_, Line().X(7).A("CURRENT VARIATION SPECIFIED, ICUVAR =").I(c_.ICUVAR, 6));
    put(unit_, Line().X(7).A("SCALING FACTOR FOR CURRENT PROFILE , CURFAC =").F(c_.CURFAC, 14, 8));
    text(unit_, "CURFAC MUST BE EQUAL TO 1.0 WHEN CURRENT VARIATION IS SPECIFIED");
    unit_write(unit_, "");
    return false;
  }
  return true;
}

// Step 4: the model database's own arrays, the unit names, the three
// highest-numbered arrays.
bool Generation::model_database() {
  // Brings in the twenty arrays base_ to base_ + 19 that later steps address by offset from base_.
  // Both roads of run() pass through here before they use them.
  label_ = 900;
  if (!fetch(base_, -(base_ + 19))) return fail(label_);
  const auto names = int_array(iwa_, base_ + 2);
  for (std::size_t k = 0; k < 4; ++k) {
    // Each unit name takes two packed words, of which six characters are kept: k = 1 reads words 3
    // and 4.
    const std::string s = unpack4(word_of(names, 2 * k + 1)) + unpack4(word_of(names, 2 * k + 2));
    units_[k] = s.substr(0, 6);
  }
  int ierr = 0;
  SAVUNI(units_, 0, unit_, ierr);
  if (ierr != 0) return fail(label_);
  max_ = DMSHDR(iwa_, 1);
  label_ = 910;
  if (!fetch(max_ - 2, -max_)) return fail(label_);
  // A fetch of the range that succeeds is not taken as proof that each of its arrays is there.
  // Since word_of turns a missing array into zeros, one without a position has to stop the run
  // here.
  for (const int n : {base_, base_ + 1, base_ + 3, base_ + 4, base_ + 5, base_ + 10}) {
    label_ = 947;
    if (TOCORE(iwa_, n) <= 0) return fail(label_);
  }
  return true;
}

// The riser must be the first entry of the identifier list. At most two entries of two words are
// searched; a negative second result means no match, and a match that begins at entry 2 is refused
// too.
bool Generation::riser_identifier() {
  label_ = 1070;
  const auto id = key_of(ids_[0]);
  const auto list = int_array(iwa_, base_ + 4);
  int first = 0, second = 0;
  FNDID2(id, list, static_cast<int>(std::min<std::size_t>(2, list.size() / 2)), first, second);
  if (second < 0 || first != 1) {
    fail(7020);
    text(unit_, "THE GIVEN RISER IDENTIFIER IS ");
    text(unit_, "NOT FOUND ON THE KAVRIN FILE.");
    unit_write(unit_, "");
    return false;
  }
  return true;
}

// Step 8: the number of coupled bodies of an AR system.
bool Generation::single_riser() {
  // Word 1 of array base_ + 5 is the number of the riser's first integer array. That array's first
  // word is the system type, and for an AR system word 9 of the next array gives the body count.
  // Other types leave nsbody_ at 0.
  label_ = 1071;
  const int n = word_of(int_array(iwa_, base_ + 5), 1);
  if (n < 1) {
    fail(7008);
    const auto id = key_of(ids_[0]);
    put(unit_, Line().X(7).A("SINGLE RISER IDENTIFIER :").A(unpack4(id[0])).A(unpack4(id[1])));
    text(unit_, "IS NOT DEFINED ON INPFIL ");
    return false;
  }
  if (!fetch(n, -(n + 1))) return fail(label_);
  if (word_of(int_array(iwa_, n), 1) == kAR) nsbody_ = word_of(int_array(iwa_, n + 1), 9);
  // Released again, so that the riser-system generation fetches the whole
  // single-riser block together.
  int ierr = 0;
  DMSREL(iwa_, n + 1, label_, ierr);
  if (ierr == 0) DMSREL(iwa_, n, label_, ierr);
  if (ierr != 0) return fail(label_);
  return true;
}

// Step 9: the coupled vessel-body program's work area: the body database
// restored into array 331 with its start table in 332, then the environment
// and current of the body system.
bool Generation::coupled_setup() {
  // Without bodies, arrays 331 and 332 are still defined with one element each, so that they have
  // positions and zeroed contents like the rest.
  if (nsbody_ <= 0) {
    return define(kBodyStarts, 1, INSPAR(5), 1332) && define(kBodyWork, 1, INSPAR(5), 1331);
  }
  if (c_.analysis_type == 2 && c_.ICUVAR == 1) {
    fail(7081);
    put(unit_,
        Line().X(7).A("Parametric current variation is not possible for ").A("coupled analysis!"));
    return false;
  }
  // The body arrays are read as integers and reals through the same words, so differing word sizes
  // would misplace the values.
  if (INSPAR(5) != INSPAR(6)) {
    fail(7100, -10);
    put(unit_,
        Line().X(7).A("In current version integrated analysis requieres ").A("equal storage of "));
    text(unit_, "integer and real (single precision) paramaters");
    text(unit_, "Current storage characteristics:");
    put(unit_, Line().X(7).A("Number of words per INTEGER : NWI = ").I(INSPAR(5), 4));
    put(unit_, Line().X(7).A("Number of words per REAL    : NWR = ").I(INSPAR(6), 4));
    return false;
  }
  int ierr = 0;
  QAVOPN(0, unit_, ierr);
  if (ierr < 0) return fail(label_);
  // QAVWRK gives the size of the body database's work area and the number of entries in its start
  // table; both arrays are defined from these before anything is restored.
  int nwork = 0, npdms = 0;
  QAVWRK(0, 0, iwa_, nwork, npdms, unit_, ierr);
  if (ierr < 0) return fail(label_);
  const int own = DMSHDR(iwa_, 5);
  // The body database is restored into array 331 inside this run's own work array, so it has to be
  // smaller than the whole of it. This comes before the definition to give the user the two sizes.
  if (nwork >= own) {
    fail(label_);
    put(unit_,
        Line().X(7).A("The QAVO work array must be smaller than").A(" the TENDRA work array"));
    put(unit_, Line().X(7).A("QAVO   work array size:").I(nwork, 12));
    put(unit_, Line().X(7).A("TENDRA work array size:").I(own, 12));
    unit_write(unit_, "");
    text(unit_, "The TENDRA LOSTEG work array size may be set with");
    text(unit_, "the environmental variable TENDRA_LOSTEG_MEM");
    return false;
  }
  if (!define(kBodyStarts, npdms, INSPAR(5), 332) || !define(kBodyWork, nwork, INSPAR(5), 331))
    return false;
  // The static module has no time values for the body models.
  int nper = 0, nstper = 0, nstep = 0, start = 0;
  float dt = 0.0F, dthf = 0.0F, tsim = 0.0F;
  // Taken only after both arrays are defined. QAVREA receives the same storage three times, as
  // integers, reals and doubles.
  const std::span<std::int32_t> work = int_array(iwa_, kBodyWork);
  QAVREA(work, real_view(work), dble_view(work), int_array(iwa_, kBodyStarts), nwork, npdms, 0, 0,
         nper, nstper, nstep, start, dt, dthf, tsim, unit_, ierr);
  if (ierr != 0) return fail(label_);
  return coupled_environment();
}

// The current and environment of the body system become the run's: its
// current condition (control word 92) is the current profile, tabulated at
// its levels.
bool Generation::coupled_environment() {
  const std::span<std::int32_t> work = int_array(iwa_, kBodyWork);
  int npoints = 0, nlev = 0, icur = 0, ierr = 0;
  QAVENV(iwa_, work, real_view(std::span<const std::int32_t>(work)), int_array(iwa_, kBodyStarts),
         coupled_body_array(iwa_, 11), coupled_body_reals(iwa_, 12), npoints, nlev, icur, iptr_,
         coupled_env_, unit_, ierr);
  if (ierr != 0) return fail(label_);
  // Levels, points and current number now come from the body system, and the current number from
  // the input is overwritten. On a fresh run generate() passes them on; on a restart
  // coupled_current_matches compares them with the basis run.
  nlev_ = nlev;
  npoints_ = npoints;
  c_.ICURIN = icur;
  return true;
}

// A restart of a coupled run: the body system's current, tabulated again
// from the body database of the basis run, must be the one the basis run
// was generated with.
bool Generation::coupled_current_matches() {
  // The tables are made again from the body system's current.
  int ierr = 0;
  // The current tables are released in the reverse of the order in which current_profile defines
  // them, and those not defined are passed over, before coupled_environment makes them again.
  for (const int n : {kCurpos, kCurptr, kCurvel, kCurdir, kCurlev}) {
    if (DMSINF(iwa_, n, 3) > 0) DMSREL(iwa_, n, label_, ierr);
    if (ierr != 0) return fail(label_);
  }
  // The basis run's values are taken from KEYPAR before the tables are made again, so that the
  // comparison below is between the old and the new current.
  const int points = key(85), levels = key(16), identifier = key(36);
  if (!coupled_environment()) return false;
  struct Match {
    std::string_view what, previous, now;
    int before, after;
  };
  const Match checks[] = {
      {"Number of points for current definition", "Number of points previous run .. :",
       "Number of points this run ...... :", points, npoints_},
      {"Number of levels for current definition", "Number of levels previous run .. :",
       "Number of levels this run ...... :", levels, nlev_},
      {"Current identifier for current definition", "Identifier previous run .. :",
       "Identifier this run ...... :", identifier, c_.ICURIN},
  };
  // The first difference ends the run, so a single message is printed even if several values
  // differ.
  for (const Match& m : checks) {
    if (m.before == m.after) continue;
    fail(label_);
    unit_write_empty(unit_, 3);
    text(unit_, "*** ERROR ***");
    text(unit_, m.what);
    text(unit_, "is not consistent with the previous run");
    put(unit_, Line().X(7).A(m.previous).I(m.before, 8));
    put(unit_, Line().X(7).A(m.now).I(m.after, 8));
    return false;
  }
  return true;
}

// Step 16: the body system checked against the model, and each body's
// floater model placed at its element end.
bool Generation::coupled_bodies() {
  if (nsbody_ <= 0) return true;
  label_ = 1610;
  // IB and RB are the numbers of the first integer and first real array of the riser's block; the
  // riser arrays used below are addressed as offsets from these two.
  const int IB = word_of(int_array(iwa_, base_ + 5), 1);
  const int RB = word_of(int_array(iwa_, base_ + 5), 2);
  // The floater force models of the model database: identifiers, locations
  // and the rotations and stiffness.
  if (!fetch(IB + 15, IB + 16, RB + 5)) return fail(label_);
  // The model database keeps four words per floater identifier, the last
  // two unused; the placement takes the eight characters, two words each.
  const std::span<const std::int32_t> stored = int_array(iwa_, IB + 15);
  std::vector<std::int32_t> ids;
  // Eight stored words hold two floaters: k takes 0 and 4, and ids receives words 0, 1, 4 and 5.
  // The test on k + 1 keeps a list that ends early from being read past its end.
  for (std::size_t k = 0; k + 1 < stored.size(); k += 4) {
    ids.insert(ids.end(), {stored[k], stored[k + 1]});
  }
  // These are views into array 331, which coupled_setup filled, not copies, so array 331 has to
  // stay in place until QAVGEN returns.
  const CoupledRun run{coupled_body_array(iwa_, 11), coupled_body_reals(iwa_, 12),
                       coupled_body_array(iwa_, 20), coupled_body_array(iwa_, 81)};
  int ierr = 0;
  QAVGEN(0, ids, int_array(iwa_, IB + 16), real_array(iwa_, RB + 5),
         int_array(iwa_, kKeyparArray), int_array(iwa_, 26), int_array(iwa_, 31),
         int_array(iwa_, 51), real_array(iwa_, 60), run, int_array(iwa_, kIqavbo),
         double_array(iwa_, kTinbod), real_array(iwa_, kSisik), unit_, ierr);
  if (ierr != 0) return fail(label_);
  return true;
}

// Step 11: the environment named by the input.
bool Generation::environment() {
  // Six characters of the name count, and key_of fills them with blanks to the eight of the list.
  // The number of entries searched is the stored count or what the list has room for, whichever is
  // smaller.
  const std::string env_id = ids_[2].substr(0, 6);
  const auto id = key_of(env_id);
  const int nenv = word_of(int_array(iwa_, base_ + 1), 5);
  const auto list = int_array(iwa_, base_ + 10);
  int first = 0, second = 0;
  FNDID2(id, list, std::min(nenv, static_cast<int>(list.size() / 2)), first, second);
  // FNDID2's second result tells the cases apart: negative for no match, 0 for one match, positive
  // for the position of a second one.
  if (second < 0) {
    fail(7003);
    put(unit_, Line()
                   .X(7)
                   .A("ENVIRONMENTAL IDENTIFIER :")
                   .A(env_id, 6)
                   .X(1)
                   .A("IS NOT DEFINED ON INPFIL "));
    // The first name in the list is printed as a hint of what could have been meant.
    put(unit_,
        Line().X(7).A("TRY WITH ").A(unpack4(word_of(list, 1))).A(unpack4(word_of(list, 2))));
    return false;
  }
  // A name found twice gives no way to choose, so the run stops even though the first report is
  // issued with warning status.
  if (second > 0) {
    int warning = 1;
    ERRRTN("GENDAT", 7003, unit_, warning);
    put(unit_, Line().X(7).A("ENVIRONMENTAL IDENTIFIER :").A(env_id, 6).A(" IS DEFINED TWICE,"));
    put(unit_, Line().X(7).A("IDENTIFIER NO :").I(first, 5).A(" AND NO : ").I(second, 5));
    return fail(7003);
  }
  // Two parallel tables give, for entry number first, where its integer and real blocks begin.
  env_int_ = word_of(int_array(iwa_, base_ + 11), first);
  env_real_ = word_of(int_array(iwa_, base_ + 12), first);
  if (env_int_ < 1) {
    fail(7004);
    text(unit_, "ENVIRONMENTAL DATA IS NOT DEFINED ON INPFIL ");
    put(unit_, Line().X(7).A("FOR IDENTIFIER : ").A(env_id, 6));
    return false;
  }
  label_ = 1010;
  // These array numbers were read from the model file, so both blocks, five integer arrays and
  // eight real ones, go through file_array_range before either number is used in a fetch. Of the
  // real arrays, the first and those at offsets 6 and 7 are needed.
  if (!file_array_range(iwa_, env_int_, 5, "ENVIRONMENT INTEGER ARRAYS", unit_) ||
      !file_array_range(iwa_, env_real_, 8, "ENVIRONMENT REAL ARRAYS", unit_) ||
      !fetch(env_int_, -(env_int_ + 4), env_real_, env_real_ + 6, env_real_ + 7))
    return fail(label_);
  label_ = 1015;
  if (TOCORE(iwa_, env_int_) <= 0 || TOCORE(iwa_, env_real_) <= 0) return fail(label_);
  return true;
}

// Step 12: the current profile of the run.
bool Generation::current_profile() {
  const auto envi = int_array(iwa_, env_int_);
  // A current number of 0 or less means no current and skips the profile's own checks; above nprof
  // there is no such profile.
  const int nprof = word_of(envi, 3);
  if (c_.ICURIN > nprof) {
    fail(7005);
    put(unit_,
        Line().X(7).A("CURRENT PROFILE NO :").I(c_.ICURIN, 5).A(" IS NOT DEFINED ON INPFIL "));
    put(unit_, Line().X(7).A(" NUMBER OF GIVEN CURRENT PROFILES ARE : ").I(nprof, 5));
    return false;
  }
  int lext = 0, nlev = 0;
  if (c_.ICURIN > 0) {
    // LEXT 1 means the current is on an external file, 0 that its levels are in the model
    // database.
    lext = word_of(int_array(iwa_, env_int_ + 3), c_.ICURIN);
    nlev = word_of(int_array(iwa_, env_int_ + 2), c_.ICURIN);
    if (lext != 0 && lext != 1) {
      fail(label_);
      unit_write_empty(unit_, 3);
      text(unit_, "*** ERROR ***");
      text(unit_, "Illegal value for LEXT.");
      put(unit_, Line().X(7).A("LEXT = ").I(lext, 6));
      text(unit_, "Legal values are 0 and 1.");
      return false;
    }
    if (lext == 1 && c_.ICUVAR == 1) {
      fail(7082);
      text(unit_, "Parametric current variation is");
      text(unit_, "not possible when the current");
      text(unit_, "condition is specified on an external file.");
      return false;
    }
    // Three words are kept per profile, so profile 2 is judged by word 4. A positive first word
    // marks a profile that belongs to a line current and cannot be used by itself.
    if (real_of(real_array(iwa_, env_real_ + 7), 3LL * (c_.ICURIN - 1) + 1) > 0.0F) {
      fail(label_);
      unit_write(unit_, " Error - specified current is part of a line current!");
      return false;
    }
  }
  // Without a current, or with one on an external file, levels is 0 and define() makes one-element
  // tables. Ten levels give 10 levels, 10 directions and 20 velocity words. The tables are defined
  // in every case because later steps refer to them by number.
  const int levels = lext == 0 ? nlev : 0;
  if (!define(kCurlev, levels, INSPAR(6), 1030) || !define(kCurdir, levels, INSPAR(6), 1032) ||
      !define(kCurvel, 2 * levels, INSPAR(6), 1034) || !define(kCurptr, 2, INSPAR(5), 1040) ||
      !define(kCurpos, 6, INSPAR(6), 1042)) {
    return false;
  }
  nlev_ = 0;
  npoints_ = 0;
  if (c_.ICURIN <= 0) return true;
  if (lext == 0) {
    // The six words of array 364 serve as three separate pairs for GECUDA.
    const auto pos = real_array(iwa_, kCurpos);
    int ierr = 0;
    GECUDA(c_.ICURIN, kLevelBlock, levels, 1, int_array(iwa_, env_int_ + 2),
           real_array(iwa_, env_real_ + 6), real_array(iwa_, env_real_ + 7),
           real_array(iwa_, kCurlev), real_array(iwa_, kCurdir), real_array(iwa_, kCurvel),
           int_array(iwa_, kCurptr), pos.subspan(0, 2), pos.subspan(2, 2), pos.subspan(4, 2), ierr);
  }
  // The current model of the run, from the tables just made or the file.
  std::array<std::int32_t, 5> ptr{};
  // Positions of the environment's fourth and fifth integer arrays. The last is kept at 1 or more,
  // so that it is still a usable position if that array has none.
  ptr[3] = TOCORE(iwa_, env_int_ + 3);
  ptr[4] = std::max(TOCORE(iwa_, env_int_ + 4), 1);
  const std::array<std::int32_t, 5> rec = {c_.ICURIN, 120 / INSPAR(8), levels, 1, 0};
  int ierr = 0;
  INICM_TENDRA(iwa_, real_view(iwa_), iptr_, ptr, rec, 0, unit_, ierr);
  if (ierr < 0) return fail(label_);
  // Set only after the current model has been accepted. An external file gives 0 levels but still
  // one point, so the two counts together tell it from a run without current.
  nlev_ = levels;
  npoints_ = 1;
  return true;
}

bool Generation::lumped_warning(int key_element, std::string_view first, std::string_view second) {
  // Changes word 46 from lumped to consistent when the given KEYPAR word is positive. generate()
  // calls this twice, and if the first call has switched it, the second finds 1 and stays silent.
  // The result is true in each case, as this is a warning and not a failure.
  if (key(key_element) <= 0 || key(46) != 0) return true;
  unit_write(unit_, "");
  text(unit_, "*** WARNING ***");
  put(unit_, Line().X(7).A(first).A(second));
  put(unit_, Line().X(7).A("Specification: LCONS =").I(key(46), 2).A(" (Lumped formulation)"));
  text(unit_, "Consistent formulation chosen, Execution continues!");
  key(46) = 1;
  return true;
}

// Steps 14 to 22: the system model.
bool Generation::generate() {
  label_ = 1050;
  // A coupled run's environment is the body system's.
  const std::span<const float> envr =
      nsbody_ > 0 ? std::span<const float>(coupled_env_) : real_array(iwa_, env_real_);
  // Most of this input is views into the work array, gathered after the model arrays are in place
  // and handed straight to GERIDA.
  RiserGenerationInput in;
  in.riser_id = ids_[0];
  in.IRSBAS = base_;
  in.model = ModelLookup{int_array(iwa_, base_ + 6), int_array(iwa_, base_ + 7),
                         int_array(iwa_, base_ + 8), int_array(iwa_, base_ + 9)};
  in.PIPX = int_array(iwa_, base_ + 17);
  in.PIPI = int_array(iwa_, base_ + 18);
  in.PIPR = int_array(iwa_, base_ + 19);
  in.components = static_cast<int>(in.model.comp_int.size());
  in.VESKEY = int_array(iwa_, base_ + 16);
  in.vessel_moved = c_.vessel_moved;
  in.texts = SystemTexts{ids_[0], ids_[1], ids_[2], units_[0], units_[1], units_[2], units_[3]};
  in.constants.GRAVFM = gravfm_;
  in.constants.GRAVAC = gravac_;
  in.constants.CURFAC = c_.CURFAC;
  in.constants.environment = envr;
  in.ISOLVR = c_.ISOLVR;
  in.LCONS = c_.LCONS;
  in.ICURIN = c_.ICURIN;
  in.ICMETH = procedure_;
  in.NCUR = nlev_;
  // The input stores as the reader trimmed them; the dump lists them by
  // these lengths.
  in.NIPAR = std::max(DMSINF(iwa_, kIntinp, 1), 0);
  in.NRPAR = std::max(DMSINF(iwa_, kReainp, 1), 0);
  in.MAXDGR = std::max(DMSINF(iwa_, kIdgint, 1), 0);
  in.current_points = npoints_;
  // The static analysis sets the current model up again from these
  // arrays when it varies the current.
  in.current_model = env_int_;
  in.NSBODY = nsbody_;
  in.drag_amplification = c_.drag_amplification;
  int nconn = 0, ierr = 0;
  GERIDA(iwa_, in, iptr_, generated_, nconn, unit_, ierr);
  if (ierr < 0) return fail(label_);

  lumped_warning(10, "Use of flex-joints require consistent formulation", "");
  // Has to follow GERIDA, since it passes on system arrays such as 26, 31 and 51 together with the
  // riser's floater data.
  if (!coupled_bodies()) return false;

  label_ = 1615;
  const int IB = word_of(int_array(iwa_, base_ + 5), 1);
  const int RB = word_of(int_array(iwa_, base_ + 5), 2);
  const int IATYPS = key(18);
  if (IATYPS == kAR && key(53) > 0 && !fetch(RB + 6)) return fail(label_);
  // The pairs of the model database are (master, slave); the assembly takes
  // (slave, master).
  std::vector<std::int32_t> masters;
  if (IATYPS == kAR) {
    const auto pairs = int_array(iwa_, IB + 17);
    // A stored pair (5, 9) is appended as 9, 5. The loop ends at the count in KEYPAR word 74 or at
    // the end of the array, whichever comes first. BNDLST further down writes its own count to
    // word 74, so this read has to stay ahead of it.
    for (std::size_t p = 0; p + 1 < pairs.size() && p / 2 < static_cast<std::size_t>(key(74));
         p += 2) {
      masters.push_back(pairs[p + 1]);
      masters.push_back(pairs[p]);
    }
  }
  // Views for the assembly, including the local masters list, which therefore has to live until
  // ASMNSC returns. ISNVES is filled in for AR systems only.
  TopologyInput t;
  t.IATYPS = IATYPS;
  t.NTLIN = key(15);
  t.NSNOD = key(19);
  t.NSEG = key(1);
  t.LINFEM = int_array(iwa_, 51);
  t.LINARS = int_array(iwa_, 68);
  t.IASNC = int_array(iwa_, 31);
  t.IASEDA = int_array(iwa_, 26);
  t.NWSEG = key(2);
  t.INOCOM = int_array(iwa_, 33);
  t.IARSN = int_array(iwa_, 67);
  t.IBOUN = int_array(iwa_, 82);
  if (IATYPS == kAR) t.ISNVES = int_array(iwa_, IB + 18);
  t.masters = masters;
  t.ISNT = int_array(iwa_, 342);
  ASMNSC(iwa_, iptr_, t, int_array(iwa_, 36), int_array(iwa_, kKeyparArray),
         int_array(iwa_, kMparArray), int_array(iwa_, 57), int_array(iwa_, 341), unit_, ierr);
  if (ierr < 0) return fail(label_);
  // Reference codes and vectors come from the riser's block for an AR system; other types hand
  // BLDSKW empty spans.
  const std::span<const std::int32_t> refcode =
      IATYPS == kAR ? std::span<const std::int32_t>(int_array(iwa_, IB + 19))
                    : std::span<const std::int32_t>{};
  const std::span<const float> vectors =
      IATYPS == kAR ? std::span<const float>(real_array(iwa_, RB + 7)) : std::span<const float>{};
  BLDSKW(iwa_, iptr_, refcode, vectors, unit_, ierr);
  if (ierr < 0) return fail(label_);

  lumped_warning(41, "Skew or moving boundaries require consistent ", "formulation");

  // Nodal springs are set up only when KEYPAR word 67 is positive. The step relies on the node and
  // degree of freedom arrays, and on node array 57 that ASMNSC was given above.
  if (key(67) > 0) {
    label_ = 5600;
    SpringTopology st;
    st.KEYPAR = int_array(iwa_, kKeyparArray);
    st.LINFEM = int_array(iwa_, 51);
    st.IASEDA = int_array(iwa_, 26);
    st.IASNC = int_array(iwa_, 31);
    st.MNPC = int_array(iwa_, 17);
    st.MPMNPC = int_array(iwa_, 18);
    st.NODSUP = int_array(iwa_, 57);
    st.MADOF = int_array(iwa_, 20);
    st.NIDATS = key(2);
    INSPRI(key(67), int_array(iwa_, IB + 13), real_array(iwa_, RB + 3), st, int_array(iwa_, 317),
           double_array(iwa_, 318), unit_, ierr);
    if (ierr < 0) return fail(label_);
  }

  // One word per node in each of the three arrays. They are defined before the BNDLST call, which
  // takes its views of them in the argument list.
  const int NNOD = par(1);
  if (!define(382, NNOD, INSPAR(5), 1616) || !define(381, NNOD, INSPAR(5), 1616) ||
      !define(380, NNOD, INSPAR(5), 1616)) {
    return false;
  }
  // The list counts go to KEYPAR words 74, 78 and 96, which the static
  // start reads to find the prescribed nodes.
  BNDLST(int_array(iwa_, 379), int_array(iwa_, kKeyparArray), int_array(iwa_, 380), int_array(iwa_, 381),
         int_array(iwa_, 382), NNOD, unit_, ierr);
  if (ierr < 0) return fail(label_);

  // Equation numbering and matrix profile in the free space, which holds
  // the scratch only for the time of the call.
  label_ = 1620;
  // DMSHDR gives the first free word counted from 1, so 1001 becomes offset 1000. This space is
  // borrowed without defining an array, so nothing may be defined between here and the end of
  // MPRASS.
  const int start = DMSHDR(iwa_, 4);
  int length = DMSFRE(iwa_);
  ierr = 0;
  if (length > 0) {
    MPRASS(key(75),
           iwa_.subspan(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)),
           length, int_array(iwa_, 343), int_array(iwa_, 20), int_array(iwa_, 18),
           int_array(iwa_, 17), int_array(iwa_, 19), int_array(iwa_, 23), int_array(iwa_, 21),
           int_array(iwa_, kMparArray), int_array(iwa_, 24), unit_, ierr);
  }
  // No free space and a failed numbering end the same way. The counts of nodes, elements and
  // degrees of freedom are printed to show how large the model is.
  if (length <= 0 || ierr != 0) {
    unit_write_empty(unit_, 2);
    put(unit_, Line().X(6).A("Key finite element model parameters:"));
    put(unit_, Line().X(7).A("Number of FEM nodes,          NNOD = ").I(par(1), 10));
    put(unit_, Line().X(7).A("Number of FEM elements,       NEL  = ").I(par(2), 10));
    put(unit_, Line().X(7).A("Number of degrees of freedom, NDOF = ").I(par(3), 10));
    unit_write(unit_, "");
    return fail(label_);
  }

  label_ = 1400;
  STAPRI(iwa_, unit_, ierr);
  if (ierr < 0) return fail(label_);
  // A negative data print option asks for a listing of the whole system, made last so that it
  // shows the finished arrays.
  if (c_.data_print < 0) {
    DUMPSY(iwa_, int_array(iwa_, kKeyparArray), int_array(iwa_, kMparArray), real_array(iwa_, 60),
           iptr_, unit_, ierr);
    if (ierr != 0) return fail(label_);
  }
  return true;
}

// The restart road: the basis run's system model is in the work array.
bool Generation::restart() {
  // KEYPAR word 53 is the number of vessels in the basis run's system, the upper limit for the
  // vessel to be moved.
  if (c_.static_offset && c_.vessel_moved > key(53)) {
    fail(7080);
    put(unit_, Line().X(7).A("Vessel no. ").I(c_.vessel_moved, 2).A(" has been specified for"));
    put(unit_, Line().X(7).A("parameter variation, but there are only ").I(key(53), 2));
    text(unit_, "vessels present in the system !");
    return false;
  }
  // Taken from the basis run's KEYPAR, because single_riser is called later and only where an
  // uncoupled current is made again.
  nsbody_ = key(71);
  if (nsbody_ > 0) {
    int istat = 0, ierr = 0;
    QAVOPN(istat, unit_, ierr);
    if (ierr < 0) return fail(label_);
  }
  // The current is made again in two cases: a parameter variation that varies it, and a static
  // analysis that names a current. Otherwise the basis run's current stands.
  const bool variation = c_.analysis_type == 2 && c_.ICUVAR == 1;
  const bool regenerate = c_.analysis_type == 1 && c_.ICURIN > 0;
  if (c_.analysis_type == 2) {
    label_ = 1010;
    int ierr = 0;
    DMSCPY(iwa_, kCurvelKept, kCurvel, label_, ierr);
    if (ierr == 0) DMSCPY(iwa_, kCurdirKept, kCurdir, label_, ierr);
    if (ierr != 0) return fail(label_);
    if (nsbody_ > 0 && c_.ICUVAR == 1) {
      fail(7081);
      put(unit_, Line()
                     .X(7)
                     .A("Parametric current variation is not possible for ")
                     .A("coupled analysis!"));
      return false;
    }
  } else if (regenerate && nsbody_ <= 0) {
    int ierr = 0;
    for (const int n : {kCurdirKept, kCurvelKept, kCurpos, kCurptr, kCurvel, kCurdir, kCurlev}) {
      DMSREL(iwa_, n, label_, ierr);
      if (ierr != 0) return fail(label_);
    }
  }
  if (!model_database() || !riser_identifier()) return false;
  if (c_.static_offset && key(18) == kSD) {
    fail(7090);
    text(unit_, "Impossible to move a vessel,");
    text(unit_, "no vessels present in the system !");
    return false;
  }
  if (!variation && !regenerate) return true;
  if (nsbody_ > 0) return coupled_current_matches();
  // The positions of the arrays the current generation reads and writes.
  for (int n = 11; n <= kSystemPointerSlots; ++n) {
    // This object starts with an empty position table, so it is filled from the arrays of the
    // basis run. Arrays that are not in the work array get 0.
    const int p = TOCORE(iwa_, n);
    iptr_[static_cast<std::size_t>(n - 1)] = std::max(p, 0);
  }
  // Arrays of the basis run are redefined with the regenerated current.
  int ierr = 0;
  // Under a parameter variation this is where the old tables go. Otherwise they were released
  // above, and the test passes over them.
  for (const int n : {kCurdirKept, kCurvelKept, kCurpos, kCurptr, kCurvel, kCurdir, kCurlev}) {
    if (DMSINF(iwa_, n, 3) > 0) DMSREL(iwa_, n, label_, ierr);
    if (ierr != 0) return fail(label_);
  }
  if (!single_riser() || !environment() || !current_profile()) return false;
  // Taken from the level table itself, which has one element even without levels. The kept
  // velocity table then has 2 words for a source of 1, so the copies below always fit.
  const int levels = std::max(DMSINF(iwa_, kCurlev, 1), 1);
  if (!define(kCurvelKept, 2 * levels, INSPAR(6), 1044) ||
      !define(kCurdirKept, levels, INSPAR(6), 1046)) {
    return false;
  }
  const auto vel = real_array(iwa_, kCurvel);
  const auto dir = real_array(iwa_, kCurdir);
  std::copy(vel.begin(), vel.end(), real_array(iwa_, kCurvelKept).begin());
  std::copy(dir.begin(), dir.end(), real_array(iwa_, kCurdirKept).begin());
  // The system is not generated again on this road, so the words that describe its current are
  // brought up to date by hand: levels, points, current number and, in word 3 of array 60, the
  // scaling factor.
  key(16) = nlev_;
  key(85) = npoints_;
  key(36) = c_.ICURIN;
  real_array(iwa_, 60)[2] = c_.CURFAC;
  unit_write(unit_, "");
  put(unit_, Line().X(7).A("Current profile no ").I(c_.ICURIN, 4));
  int perr = 0;
  CURPRI(unit_, 1, "3X", perr);
  return true;
}

int Generation::run() {
  // The controls are read first because they decide both the checks and the road. Run type 2 is
  // the restart and ends in the next lines; the rest is the fresh generation.
  c_ = generation_controls(iwa_);
  if (!current_variation_check()) return ierr_;
  if (c_.run_type == 2) return restart() ? 0 : ierr_;
  if (!model_database()) return ierr_;
  const auto unit_data = int_array(iwa_, base_ + 1);
  // A nonzero flag means KAVRIN itself met an error, so nothing further in the model is used.
  if (word_of(unit_data, 2) != 0) {
    fail(7001);
    unit_write_empty(unit_, 3);
    text(unit_, "*** ERROR FLAG ON INPFIL, JOB ABORTED ***");
    unit_write(unit_, "");
    text(unit_, "FOR IDENTIFICATION OF ERROR :");
    text(unit_, "CHECK OUTPUT FILE FROM THE KAVRIN RUN");
    unit_write_empty(unit_, 3);
    return ierr_;
  }
  const auto g = real_array(iwa_, base_ + 3);
  gravac_ = real_of(g, 1);
  // GRAVFM is the product of the first two words of the array; GRAVAC is the first alone.
  gravfm_ = real_of(g, 1) * real_of(g, 2);
  if (!riser_identifier()) return ierr_;
  int ierr = 0;
  INITBD(iwa_, iptr_, base_, unit_, ierr);
  if (ierr < 0) {
    fail(label_);
    return ierr_;
  }
  // single_riser finds the body count that coupled_setup depends on. With bodies, coupled_setup
  // has already supplied environment and current, so both lookups in the model database are
  // skipped.
  if (!single_riser() || !coupled_setup()) return ierr_;
  if (nsbody_ <= 0 && (!environment() || !current_profile())) return ierr_;
  if (!generate()) return ierr_;
  return 0;
}

}  // namespace

// Decodes the input stores into named controls. A group that was not given leaves the defaults of
// GenerationControls, so the result can be used whatever the input holds. GENDAT calls it again
// after the generation, so the input stores must still be there.
GenerationControls generation_controls(std::span<std::int32_t> IWA) {
  GenerationControls c;
  const auto intinp = int_array(IWA, kIntinp);
  const auto reainp = real_array(IWA, kReainp);
  const auto idgint = int_array(IWA, kIdgint);
  const auto idgrea = int_array(IWA, kIdgrea);
  const auto start = [&](int g) { return word_of(idgint, g); };
  // Word k of group g: if group 5 starts at word 21, at(5, 2) is word 22. Call it only when
  // start(g) is positive.
  const auto at = [&](int g, int k) { return word_of(intinp, start(g) + k - 1); };
  if (start(1) > 0) {
    c.run_type = at(1, 1);
    c.analysis_type = at(1, 2);
    c.data_print = at(1, 3);
  }
  if (start(5) > 0) {
    c.ICURIN = at(5, 2);
    c.LCONS = at(5, 3);
    c.ISOLVR = at(5, 4);
    c.CURFAC = real_of(reainp, word_of(idgrea, 5));
  }
  // Offsets and current variation are read for analysis type 2 only, so other types cannot pick
  // them up from a leftover group.
  if (c.analysis_type == 2 && start(12) > 0) {
    c.static_offset = at(12, 2) == 1;
    c.ICUVAR = at(12, 3);
  }
  // A negative first word names the vessel: -2 selects vessel 2. Other values leave the default.
  if (c.static_offset && start(13) > 0 && at(13, 1) < 0) c.vessel_moved = -at(13, 1);
  // The presence of group 19 is the switch; its contents are not looked at here.
  c.drag_amplification = start(19) > 0;
  return c;
}

// Generates without storing, so the result is left in the work array. The position table belongs
// to the local object and is gone on return; later code has to find arrays by number.
void generate_system(std::span<std::int32_t> IWA, StaticIdentifiers ids,
                     std::span<std::string, 10> generated, int procedure, int base, int unit,
                     int& IERR) {
  Generation g(IWA, ids, generated, procedure, base, unit);
  IERR = g.run();
}

void GENDAT(std::span<std::int32_t> IWA, StaticIdentifiers ids,
            std::span<std::string, 10> generated, int procedure, int base, int unit, int& IERR) {
  generate_system(IWA, ids, generated, procedure, base, unit, IERR);
  if (IERR != 0) return;
  const int run_type = generation_controls(IWA).run_type;
  // A run that fails before the static state is stored must not leave a
  // file that later modules take for one.
  const std::int32_t code = INGET1(IWA, 15, 40);
  if (run_type != 0) PUTIN1(IWA, 15, 40, kNoStaticState);
  store_system(IWA, INSPAR(26), run_type == 2, unit, IERR);
  // Restored even when storing failed, provided array 15 is still defined.
  if (run_type != 0 && DMSINF(IWA, 15, 3) > 0) PUTIN1(IWA, 15, 40, code);
}

// Writes the control data, assigns the system arrays to the file and moves them out, clears the
// free space, fetches them back and writes the control data again. On return the arrays are in the
// work array as well as on file. Failures give IERR = -1 with the label of the step.
void store_system(std::span<std::int32_t> IWA, int SYSUNIT, bool restart, int unit, int& IERR) {
  IERR = 0;
  int label = 1500;
  const auto fail = [&] {
    IERR = -1;
    ERRRTN("GENDAT", label, unit, IERR);
  };
  const int max = DMSHDR(IWA, 1);
  int ierr = 0;
  int rec = INSPAR(3);
  DMSDMP(IWA, SYSUNIT, rec, label, ierr);
  if (ierr != 0) return fail();
  // Skipped on a restart.
  if (!restart) {
    label = 1510;
    DMSFIL(IWA, SYSUNIT, rec, label, ierr);
    if (ierr < 0) return fail();
  }
  label = 1520;
  // The same array groups appear in the assign, store and fetch calls: two ranges of system
  // arrays, the three highest-numbered arrays and array 353. A group changed in one call has to be
  // changed in the others.
  DMSASG(IWA, SYSUNIT, kSystemFileFirst, -kSystemFileLast, 100, kSystemFileHighFirst,
         -kSystemFileHighLast, label, ierr);
  if (ierr == 0) DMSASG(IWA, SYSUNIT, max - 2, -max, 353, 0, 0, label, ierr);
  if (ierr != 0) return fail();
  label = 1530;
  DMSSTO(IWA, kSystemFileFirst, -kSystemFileLast, kSystemFileHighFirst, -kSystemFileHighLast, 0,
         label, ierr);
  if (ierr == 0) DMSSTO(IWA, max - 2, -max, 353, 0, 0, label, ierr);
  if (ierr != 0) return fail();
  // The free space is cleared, so that the file's image of the work array
  // holds no leftovers of released arrays.
  const int high = DMSHDR(IWA, 6);
  const int free_from = DMSHDR(IWA, 4);
  // Both ends count: words 501 to 800 are 300 words. When no word is free the start lies beyond
  // the end and nothing is cleared.
  if (high >= free_from) clear_words(IWA, free_from, high - free_from + 1);
  label = 1610;
  // The arrays were stored away so that the space could be cleared; the analysis needs them back.
  DMSFET(IWA, kSystemFileFirst, -kSystemFileLast, kSystemFileHighFirst, -kSystemFileHighLast, 0,
         label, ierr);
  if (ierr == 0) DMSFET(IWA, max - 2, -max, 353, 0, 0, label, ierr);
  if (ierr != 0) return fail();
  label = 1620;
  // The record number has been through the database calls above, so it is set to the first control
  // record again before the second dump. That dump replaces the early control data with the state
  // after the arrays were assigned and stored.
  rec = INSPAR(3);
  DMSDMP(IWA, SYSUNIT, rec, label, ierr);
  if (ierr != 0) return fail();
  // The model the system was generated from, for the runs that read it.
  if (dms_stamp_from_model(INSPAR(21), INSPAR(3), SYSUNIT, INSPAR(3)) != 0) return fail();
}

}  // namespace tendra
