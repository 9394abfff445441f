/*
 * Moves the environment, the vessel motion data and the step counts of one analysis from the model
 * database into numbered arrays of the work array. INPFIL fills one shared ModelDatabaseRead and
 * runs the steps in a fixed order, since each step reads array numbers, the wave case or INDTRA
 * that an earlier one left there. A step that fails has already set the status and returns false,
 * which stops the steps after it. Array numbers that the database supplies are checked with
 * file_word and file_arrays before those arrays are fetched.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/array_utils.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/coupled/coupled_waves.h"
#include "database/array_views.h"
#include "database/dms_messages.h"
#include "database/file_damage.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/input/earlier_module_data.h"
#include "environment/waves/diffracted_input.h"
#include "environment/waves/regular_waves.h"
#include "environment/waves/spectra.h"

namespace tendra {

namespace {

// Groups of the dynamic data-group table whose words INPFIL reads.
constexpr int kInpC1 = 5, kInpC2 = 6, kInpC3 = 7, kInpD1 = 9, kInpD2 = 10, kInpE1 = 17, kInpF1 = 29;
// Numbered arrays that INPFIL builds.
constexpr int kInpIpinp = 115, kInpConst = 130, kInpIpareg = 133, kInpRpareg = 134,
              kInpRegtra = 135, kInpIcwktr = 206, kInpRcwktr = 207;
// Reals of a vessel's REGTRA row; reals of a vessel's motion in group C3.
constexpr int kInpRegtraRow = 20, kInpMotionReals = 13;
constexpr float kInpTwoPi = 6.2831855F;
constexpr float kInpPi = 3.1415927F;
constexpr float kInpDegToRad = 0.017453292F;

using inp_cfloat = std::complex<float>;

// Halves are rounded away from zero, as Fortran's NINT does: 2.5 gives 3 and -2.5 gives -3.
int inp_nint(double x) {
  return static_cast<int>(std::lround(x));
}

void inp_put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

// What the steps of INPFIL share: the arguments, the array views, the
// choices of the analysis and the environment found.
struct ModelDatabaseRead {
  ModelDatabaseRead(std::span<std::int32_t> iwa, std::span<std::string, 4> names, int& ierr)
      : IWA(iwa), IERR(ierr), a(iwa), unit_names(names) {}

  std::span<std::int32_t> IWA;
  // Refers to the caller's own status, so what fail() stores is seen by the caller without a copy
  // at the end.
  int& IERR;
  ArrayViews a;
  // B is the number of the directory's first array; the lists of the database are reached as B + 1
  // to B + 16. M sets the end of the range of arrays that a regular run releases when it is done.
  int IANAL = 0, NVES = 0, B = 600, int_type = 1, real_type = 1, M = 0, IRUNCO = 0, unit = 0;
  std::string_view IDRIS, IDENV;
  std::span<std::string> transfer_ids;
  std::string* vessel_id = nullptr;
  std::span<std::string, 4> unit_names;
  // Marks the place in the run that is passed to the database services and to the error report. It
  // is set before a step's calls, so a new step needs its own value to be told apart in the
  // messages.
  int label = 1000;
  // Smallest peak period that the sea-state check accepts.
  float EPS = 0.0F;
  int NSBODY = 0;
  // Regular wave words, irregular words, the internal motion code, the wave
  // flag and the wave case of the environment.
  int NPER = 0, NSTPPR = 0, IRWCN = 0, IMOTD = 0, IRMOT = 0;
  // INDTRA is 0 for no vessel motion. In a regular run 1 is motion given in the input and 2 motion
  // from transfer functions, the reverse of the codes of IMOTD. wave_case counts from 1, with 0
  // for no wave.
  int INDTRA = 0, wave_flag = 0, wave_case = 0;
  // E and R are the numbers of the environment's first integer and first real array. They stay 0
  // when coupled bodies are present, because the environment is then not looked up here.
  int env_position = 0, E = 0, R = 0;
  float characteristic_period = 0.0F;
  bool swell = false;
  bool transfer_functions = false;

  // These accessors take word numbers from 1, as the array layouts are counted, and look the array
  // up again at every call instead of keeping a reference.
  int& ipareg(int w) const { return a.ints(kInpIpareg)[static_cast<std::size_t>(w - 1)]; }
  float& rpareg(int w) const { return a.reals(kInpRpareg)[static_cast<std::size_t>(w - 1)]; }
  int& ipinp(int w) const { return a.ints(kInpIpinp)[static_cast<std::size_t>(w - 1)]; }
  int& dir_word(int n, int w) const { return a.ints(B + n)[static_cast<std::size_t>(w - 1)]; }
  // Start of group g in the integer input array 101, counted from 1; group_real gives the same for
  // the real array 102. A value not above 0 means that the group was not given.
  int group_int(int g) const { return a.ints(103)[static_cast<std::size_t>(g - 1)]; }
  int group_real(int g) const { return a.ints(104)[static_cast<std::size_t>(g - 1)]; }
  // Integer word k (1-based) of group g; 0 for a group not given.
  int in_int(int g, int k) const {
    // Both the start p and the word k count from 1, hence the 2 taken off: a group starting at 10
    // has its word 1 at index 9.
    const int p = group_int(g);
    return p > 0 ? a.ints(101)[static_cast<std::size_t>(p + k - 2)] : 0;
  }
  float in_real(int g, int k) const {
    const int q = group_real(g);
    return q > 0 ? a.reals(102)[static_cast<std::size_t>(q + k - 2)] : 0.0F;
  }
  // Returns false in every case, so that a step can store the status, report it and leave in one
  // return statement.
  bool fail(int status) {
    IERR = status;
    ERRRTN("INPFIL", label, unit, IERR);
    return false;
  }
  // Locates or fetches arrays; a failure ends INPFIL with the service's
  // status.
  bool fetch(int n1, int n2 = 0, int n3 = 0, int n4 = 0, int n5 = 0) {
    // A negative number closes a range begun by the number before it: fetch(B, -(B + 5)) takes B
    // to B + 5. Places left at 0 are unused.
    int ierr = 0;
    DMSFET(IWA, n1, n2, n3, n4, n5, label, ierr);
    return ierr == 0 || fail(ierr);
  }
  // Word i of array n, a number the model database gives: none, and
  // INPFIL ended, when the array holds no such word (reported as damage).
  std::optional<int> file_word(std::int64_t n, std::int64_t i, std::string_view what) {
    const std::optional<std::int32_t> v = file_array_word(IWA, n, i, what, unit);
    if (!v) fail(-1);
    return v;
  }
  // Arrays first .. first + count - 1, numbers the model database gives,
  // all arrays of the database; otherwise INPFIL ends (reported as damage).
  bool file_arrays(std::int64_t first, int count, std::string_view what) {
    return file_array_range(IWA, first, count, what, unit) || fail(-1);
  }
  // The label given here stays in force after a successful definition, so later failures carry it
  // until the next step sets another.
  bool define(int n, int count, int words, int at) {
    label = at;
    int pos = 0;
    int ierr = 0;
    DEFAL1(IWA, n, count, words, pos, label, ierr);
    return ierr == 0 || fail(ierr);
  }
};

// Looks identifier `id` up among the first n packed pairs of array `list`:
// its position, or a negative status after the lookup's message.
int find_database_identifier(const ModelDatabaseRead& r, std::string_view id, int list, int n) {
  // Cut or padded to six characters, the length of the names stored in the lists as pairs of
  // integers; a shorter text would not give the same key.
  std::string text(id.substr(0, std::min<std::size_t>(id.size(), 6)));
  text.resize(6, ' ');
  std::array<std::string, 1> names{text};
  std::array<std::int32_t, 2> key{};
  int ierr = 0;
  KEYCNV(names, key, 1, 1, r.unit, ierr);
  if (ierr != 0) return ierr;
  int first = 0;
  int second = 0;
  const std::span<std::int32_t> words = r.a.ints(list);
  // The count n comes from the directory, so it is limited to the pairs the list really holds: a
  // list of 12 words is searched for 6 names even if n says 8.
  FNDID2(key, words, std::min<int>(n, static_cast<int>(words.size() / 2)), first, second);
  // The second position carries the outcome of the search: -1 for no match, above 0 for the place
  // of a duplicate, otherwise first is the single match.
  if (second == -1) {
    inp_put(r.unit, Line().A("IDENTIFIER ").A(text).A(" NOT FOUND ON FILE IFNINP"));
    inp_put(r.unit, Line().A("DERIVED HOLLERITH - ").I(key[0], 12).I(key[1], 12));
    return -1;
  }
  if (second > 0) {
    // A name given twice leaves the choice open: refused, not passed on as
    // a warning.
    inp_put(r.unit, Line().A("IDENTIFIER ").A(text).A(" ARE FOUND TWICE ON FILE IFNINP"));
    inp_put(r.unit, Line().A("AS IDENTIFIER NO ").I(first, 4).A(" AND NO ").I(second, 4));
    return -1;
  }
  return first;
}

// Steps 1 to 6: the analysis's own words into IPAREG, RPAREG and REGTRA.
bool book_regular_wave_arrays(ModelDatabaseRead& r) {
  // An installation parameter of 6 gives 10 times 1.0E-6, that is 1.0E-5.
  r.EPS = 10.0F * std::pow(10.0F, -static_cast<float>(INSPAR(14)));
  // The input's integers, its reals and the two tables of group starts. in_int and in_real depend
  // on them, so this step has to come before the set-up of the analysis.
  if (!r.a.fetch({101, 102, 103, 104}, r.label)) return r.fail(-1);
  std::array<std::int32_t, 1> messages{r.unit};
  int pos = 0;
  int ierr = 0;
  ARBOOK(r.IWA, "IPAREG", pos, 30, "CTRL", "IN", messages, ierr);
  if (ierr == 0) ARBOOK(r.IWA, "RPAREG", pos, 32, "CTRL", "SP", messages, ierr);
  if (ierr != 0) return r.fail(ierr);
  r.NSBODY = r.a.ints(15)[70];
  return true;
}

// Checks group C1, stores its words in IPAREG and, for motion given in the input, spreads group C3
// over the vessels' REGTRA rows. INDTRA leaves with its two motion codes exchanged.
bool set_up_regular_database_run(ModelDatabaseRead& r) {
  r.NPER = r.in_int(kInpC1, 1);
  r.NSTPPR = r.in_int(kInpC1, 2);
  r.IRWCN = r.in_int(kInpC1, 3);
  r.IMOTD = r.in_int(kInpC1, 4);
  // Without a wave, motion code 2 is the one accepted, since it brings its own amplitudes and
  // period. Transfer functions (code 1) have nothing to act on, and negative codes are refused
  // here too.
  if (r.IRWCN == 0 && r.IMOTD < 2) {
    r.label = 1002;
    inp_put(r.unit, Line().A(" Regular wave analysis: "));
    inp_put(r.unit, Line().A(" Illegal input specification"));
    inp_put(r.unit, Line().A(" No wave case specified:     IRWCN = ").I(r.IRWCN, 5));
    inp_put(r.unit, Line().A(" Vessel motion based on RAO: IMOTD = ").I(r.IMOTD, 5));
    return r.fail(-2);
  }
  // The run's step count is a 32-bit word of the files and every step table.
  const long long steps = static_cast<long long>(r.NPER) * r.NSTPPR;
  // The product is formed in 64 bits so that the test sees its true size: 100000 periods of 50000
  // steps are 5000000000, above the limit of 2147483647.
  if (steps > std::numeric_limits<std::int32_t>::max()) {
    r.label = 1002;
    inp_put(r.unit, Line().A(" Regular wave analysis: "));
    inp_put(r.unit, Line().A(" Illegal input specification"));
    inp_put(r.unit, Line().A(" Number of time steps NPER x NSTPPR =").I(steps, 21)
                        .A(" exceeds").I(std::numeric_limits<std::int32_t>::max(), 11));
    return r.fail(-2);
  }
  r.ipareg(1) = r.NPER;
  r.ipareg(2) = r.NSTPPR;
  r.ipareg(3) = static_cast<int>(steps);
  r.ipareg(4) = r.IRWCN;
  r.ipareg(5) = r.IMOTD;
  r.wave_flag = r.IRWCN > 0 ? 2 : 0;
  r.wave_case = r.IRWCN;
  // The sign is dropped for the choice of the motion source only; IPAREG(5) and IMOTD keep the
  // code as given.
  r.INDTRA = std::abs(r.IMOTD);
  // The array is defined even without motion, then with a single real. With motion it has 20 reals
  // per vessel, so 60 for three vessels.
  if (!r.define(kInpRegtra, r.INDTRA >= 1 ? std::max(kInpRegtraRow * r.NVES, 1) : 1, r.real_type,
                1015)) {
    return false;
  }
  if (r.INDTRA == 2) {
    const std::span<float> regtra = r.a.reals(kInpRegtra);
    const int q = r.group_real(kInpC3);
    // A missing group gives an empty span, and the loop below then ends at the first vessel.
    const std::span<const float> motions =
        q > 0 ? r.a.reals(102).subspan(static_cast<std::size_t>(q - 1)) : std::span<const float>{};
    for (int k = 1; k <= r.NVES; ++k) {
      const std::size_t in = static_cast<std::size_t>(kInpMotionReals * (k - 1));
      const std::size_t row = static_cast<std::size_t>(kInpRegtraRow * (k - 1));
      if (in + kInpMotionReals > motions.size()) break;
      // Input reals 1 to 6 go to row words 1 to 6, reals 8 to 13 to words 7 to 12, and real 7, the
      // period, to word 13. For vessel 2 the input starts at index 13 and the row at index 20.
      for (std::size_t j = 0; j < 6; ++j) {
        regtra[row + j] = motions[in + j];
        regtra[row + 6 + j] = motions[in + 7 + j];
      }
      regtra[row + 12] = motions[in + 6];
      // The first vessel's period serves as the period of the run when there is no wave; a wave
      // read later overwrites it.
      if (k == 1) r.rpareg(1) = motions[in + 6];
      // With a wave, a period not above 0 is allowed, because read_database_regular_wave puts the
      // wave's period in its place. Without one nothing could supply it.
      if (motions[in + 6] <= 0.0F && r.IRWCN == 0) {
        inp_put(r.unit, Line().A("A (non-zero) period must be given in the "));
        inp_put(r.unit, Line().A("REGULAR VESSEL MOTION data group"));
        inp_put(r.unit, Line().A("when no wave is specified"));
        return r.fail(-7);
      }
    }
  }
  // From here on 2 is motion from the transfer functions at the wave and 1
  // motion given in the input.
  if (r.INDTRA == 1) {
    r.INDTRA = 2;
  } else if (r.INDTRA == 2) {
    r.INDTRA = 1;
  }
  return true;
}

// Takes the sea state, the wave flag and the motion code from the first three words of group D1.
// Unlike the regular case, the motion code passes into INDTRA unchanged.
bool set_up_irregular_database_run(ModelDatabaseRead& r) {
  r.wave_case = r.in_int(kInpD1, 1);
  const int second = r.in_int(kInpD1, 2);
  r.IRMOT = r.in_int(kInpD1, 3);
  if (r.IRMOT != 0 && r.NVES == 0) {
    // List-directed lines.
    unit_write(r.unit, " Warning from INPFIL");
    inp_put(r.unit, Line().A(" NVES   =").I(0, 12));
    inp_put(r.unit, Line().A(" IRMOT  =").I(r.IRMOT, 12));
    unit_write(r.unit, " IRMOT should be NONE");
    unit_write(r.unit, " Setting IRMOT to NONE");
    // The stored input is changed as well, so that a later reader of group D1 finds the same code
    // as this run. Start + 1 is the index of word 3 of the group.
    r.a.ints(101)[static_cast<std::size_t>(r.group_int(kInpD1) + 1)] = 0;
    r.IRMOT = 0;
  }
  r.INDTRA = r.IRMOT;
  // Motion code 2 forces the wave flag to 2, whatever the second word of the group says.
  r.wave_flag = r.INDTRA == 2 ? 2 : second;
  return true;
}

// The sign of word 5 of group F1 chooses the kind of analysis and its size the wave case: -4 is
// regular wave 4, 4 is sea state 4. IANAL in the shared data becomes 2 or 3, and the later steps
// branch on that.
bool set_up_huxlan_database_run(ModelDatabaseRead& r) {
  const int motion = r.in_int(kInpF1, 4);
  const int n = r.in_int(kInpF1, 5);
  r.wave_case = std::abs(n);
  if (n < 0) {
    r.IANAL = 2;
    // A regular case keeps just whether there is motion, while an irregular one keeps the code
    // itself; negative codes count as no motion in both.
    r.INDTRA = motion > 0 ? 1 : 0;
    r.IRWCN = -n;
    r.IMOTD = r.INDTRA;
  } else {
    r.IANAL = 3;
    r.INDTRA = motion > 0 ? motion : 0;
    r.IRMOT = r.INDTRA;
  }
  r.ipareg(4) = r.wave_case;
  r.ipareg(5) = r.INDTRA;
  r.wave_flag = n != 0 ? 2 : 0;
  return true;
}

bool set_up_database_analysis(ModelDatabaseRead& r) {
  // Kept apart because the set-up for 4 changes r.IANAL to 2 or 3. Testing r.IANAL below would
  // leave REGTRA undefined for a 4 that became 2, as the regular set-up that defines it is not run
  // then.
  const int given = r.IANAL;
  if (given == 2 && !set_up_regular_database_run(r)) return false;
  if (given == 3 && !set_up_irregular_database_run(r)) return false;
  if (given == 4 && !set_up_huxlan_database_run(r)) return false;
  if (given != 2) {
    const int n = r.IANAL == 2 && r.INDTRA >= 1 ? std::max(kInpRegtraRow * r.NVES, 1) : 1;
    if (!r.define(kInpRegtra, n, r.real_type, 1016)) return false;
  }
  // Words 1 to 4 describe the environment, three words per vessel follow from word 5, and word 50
  // holds the number of vessels. Ten vessels end at word 34, clear of the last word.
  return r.define(kInpIpinp, 50, r.int_type, 1017);
}

// Steps 7 and 8: the directory of the model database and the unit names.
bool read_database_directory(ModelDatabaseRead& r) {
  r.label = 1020;
  const int B = r.B;
  if (!r.fetch(B, -(B + 5), B + 10, -(B + 16))) return false;
  // A negative status left by the run that wrote the database means its data are incomplete or
  // wrong; it is handed on as the status of this run.
  const std::optional<int> marked = r.file_word(B + 1, 2, "STATUS OF THE KAVRIN RUN");
  if (!marked) return false;
  const int status = *marked;
  if (status < 0) {
    inp_put(r.unit, Line().X(5).A("THE  K A V R I N  RUN IS NOT FREE OF ERRORS"));
    inp_put(r.unit, Line().X(5).A("CHECK OUTPUT FROM K A V R I N ; RUN ONCE MORE"));
    return r.fail(status);
  }
  const std::span<const std::int32_t> names = r.a.ints(B + 2);
  // Four unit names of two words each. The loop stops early when the array holds fewer pairs, and
  // the remaining names keep what the caller put there.
  for (std::size_t k = 0; k < 4 && 2 * k + 1 < names.size(); ++k) {
    std::string name(6, ' ');
    INT2CH(name, names.subspan(2 * k, 2), 2);
    r.unit_names[k] = name;
  }
  int ierr = 0;
  SAVUNI(r.unit_names, 0, r.unit, ierr);
  return ierr == 0 || r.fail(ierr);
}

// A constant beyond the end of the array reads as 0 instead of ending the run.
float database_general_constant(const ModelDatabaseRead& r, int k) {
  const std::span<const float> c = r.a.reals(r.B + 3);
  return static_cast<std::size_t>(k) <= c.size() ? c[static_cast<std::size_t>(k - 1)] : 0.0F;
}

// Fills words 5 to 7, so c must hold at least seven reals. The wave checks later read word 5 as
// the acceleration of gravity and word 6 as pi.
void set_database_constants(const ModelDatabaseRead& r, std::span<float> c) {
  c[4] = database_general_constant(r, 1);
  c[5] = kInpPi;
  c[6] = database_general_constant(r, 2);
}

// The environment's real array R with ten reals: the stored constants and
// room for the general constants and the characteristic period.
bool fetch_database_environment_reals(ModelDatabaseRead& r) {
  if (!r.fetch(r.E, r.R)) return false;
  // The values are copied out first because the array is released and defined anew at its larger
  // size, after which the old view no longer stands for them.
  std::vector<float> kept(r.a.reals(r.R).begin(), r.a.reals(r.R).end());
  if (kept.size() >= 10) return true;
  int ierr = 0;
  DMSREL(r.IWA, r.R, r.label, ierr);
  if (ierr != 0) return r.fail(ierr);
  if (!r.define(r.R, 10, r.real_type, r.label)) return false;
  const std::span<float> grown = r.a.reals(r.R);
  // Words beyond the stored ones start at 0; word 9 later takes the characteristic period.
  std::fill(grown.begin(), grown.end(), 0.0F);
  std::copy(kept.begin(), kept.end(), grown.begin());
  return true;
}

// Step 9: the environment of the run.
bool find_database_environment(ModelDatabaseRead& r) {
  // Without waves CONST is defined at once from the general constants. The named environment is
  // looked up in either case, since the later steps need its arrays.
  if (r.wave_flag == 0) {
    if (!r.define(kInpConst, 10, r.real_type, 1021)) return false;
    set_database_constants(r, r.a.reals(kInpConst));
  }
  r.label = 1039;
  r.env_position = find_database_identifier(r, r.IDENV, r.B + 10, r.dir_word(1, 5));
  if (r.env_position < 1) return r.fail(r.env_position);
  // The position found in the name list is also the index into the two lists of array numbers. The
  // second list is read only after the first gave a value; otherwise the empty result is passed on
  // and tested once below.
  const std::optional<int> E = r.file_word(r.B + 11, r.env_position, "ENVIRONMENT INTEGER ARRAYS");
  const std::optional<int> R =
      E ? r.file_word(r.B + 12, r.env_position, "ENVIRONMENT REAL ARRAYS") : E;
  // Two integer arrays and six real ones are checked together, so later steps may use E + 1 and R
  // + 1 to R + 5 without testing the numbers again.
  if (!R || !r.file_arrays(*E, 2, "ENVIRONMENT INTEGER ARRAYS") ||
      !r.file_arrays(*R, 6, "ENVIRONMENT REAL ARRAYS")) {
    return false;
  }
  r.E = *E;
  r.R = *R;
  r.label = 1040;
  if (!fetch_database_environment_reals(r)) return false;
  set_database_constants(r, r.a.reals(r.R));
  return true;
}

// True means that the wave case can be used, that is 1 to cases. Case 0 is refused too, so a
// caller that allows a run without a wave has to test for it first.
bool refuse_database_wave_case(ModelDatabaseRead& r, int cases) {
  if (r.wave_case >= 1 && r.wave_case <= cases) return true;
  inp_put(r.unit, Line().X(5).A("NO DATA FOR WAVE CASE NO ").I(r.wave_case, 4).A(" ON FILE"));
  return r.fail(-2);
}

// The names are filled to the ten columns of the printed table. Codes without a name of their own
// are printed as spurious and are not refused here.
std::string_view database_spectrum_name(int code) {
  switch (code) {
    case 1:
      return "2-PARAM PM";
    case 2:
      return "1-PARAM PM";
    case 3:
    case 9:
      return "   JONSWAP";
    case 5:
      return " NUMERICAL";
    case 10:
      return "  TORSETH.";
    case 0:
      return "        - ";
    default:
      return " spurious ";
  }
}

// Step 10: the sea state of an irregular analysis, printed.
bool read_database_sea_state(ModelDatabaseRead& r) {
  r.label = 1041;
  const std::optional<int> cases = r.file_word(r.E, 1, "NUMBER OF SEA STATES");
  if (!cases || !refuse_database_wave_case(r, *cases)) return false;
  if (!r.fetch(r.E + 1, r.R + 1, r.R + 2)) return false;
  const int k = r.wave_case;
  // The sea state's words in each array, which the number of sea states
  // sizes.
  const auto holds_sea_state = [&](int n, std::int64_t per_state, std::string_view what) {
    return r.file_word(n, per_state * k, what).has_value();
  };
  if (!holds_sea_state(r.E + 1, 6, "SEA STATE CODES") ||
      !holds_sea_state(r.R + 1, 7, "WIND SEA PARAMETERS") ||
      !holds_sea_state(r.R + 2, 2, "WIND SEA DIRECTIONS")) {
    return false;
  }
  // In order: wind-sea spectrum, wind-sea directions, swell spectrum, swell directions, and the
  // table sizes of the wind-sea and the swell spectrum.
  const std::span<const std::int32_t> codes =
      r.a.ints(r.E + 1).subspan(static_cast<std::size_t>(6 * (k - 1)), 6);
  r.swell = codes[2] >= 1;
  if (r.swell && !r.fetch(r.R + 3, r.R + 4)) return false;
  if (r.swell && (!holds_sea_state(r.R + 3, 7, "SWELL PARAMETERS") ||
                  !holds_sea_state(r.R + 4, 2, "SWELL DIRECTIONS"))) {
    return false;
  }
  struct Sea {
    float tp = 0, tz = 0, hs = 0, sd = 0, dir = 0, exponent = 0;
    int directions = 0;
  };
  // A numerically defined spectrum holds its table in place of the seven
  // words, as long as its point count says.
  const auto wind_par =
      sea_state_spectrum(r.a.reals(r.R + 1), r.R + 1, codes[0], codes[4], k, r.unit);
  // Without swell this takes the wind sea's result, so the single test below catches a failure of
  // either one.
  const auto swell_par =
      wind_par && r.swell
          ? sea_state_spectrum(r.a.reals(r.R + 3), r.R + 3, codes[2], codes[5], k, r.unit)
          : wind_par;
  if (!swell_par) return r.fail(-1);
  // Must run once per sea: it keeps the direction in degrees for the printout and then overwrites
  // the stored one with radians, so a second call would convert it twice.
  const auto evaluate = [&](int code, std::span<const float> par, int dirs, int ntab, int ndir) {
    Sea s;
    s.tp = SPECTP(code, par, kInpTwoPi, ntab);
    s.tz = SPECTZ(code, par, kInpTwoPi, ntab);
    s.hs = SPECHS(code, par, kInpTwoPi, ntab);
    // A significant height of 4 gives 4 / 2.0039 * 0.5, about 0.998.
    s.sd = s.hs / 2.0039F * 0.5F;
    float& dir = r.a.reals(dirs)[static_cast<std::size_t>(2 * k - 2)];
    s.dir = dir;
    s.exponent = r.a.reals(dirs)[static_cast<std::size_t>(2 * k - 1)];
    if (dir != 0.0F) dir *= kInpDegToRad;
    s.directions = ndir;
    return s;
  };
  const Sea wind = evaluate(codes[0], *wind_par, r.R + 2, codes[4], codes[1]);
  // Without swell the values stay 0 and the swell column prints zeros.
  const Sea swell = r.swell ? evaluate(codes[2], *swell_par, r.R + 4, codes[5], codes[3]) : Sea{};
  const int u = r.unit;
  unit_write_empty(u, 2);
  inp_put(u, Line().X(5).A("IRREGULAR WAVE DATA (from KAVRIN)"));
  inp_put(u, Line().X(5).A(std::string(33, '-')));
  unit_write(u, "");
  inp_put(u, Line().X(5).A(std::string(31, ' ')).A("  WIND SEA     SWELL"));
  inp_put(u, Line()
                 .X(5)
                 .A("TYPE OF SPECTRUM               ")
                 .A(database_spectrum_name(codes[0]), 10)
                 .A(database_spectrum_name(codes[2]), 10));
  const auto row = [&](std::string_view label, float w, float s) {
    std::string l(label);
    l.resize(31, ' ');
    inp_put(u, Line().X(5).A(l).F(w, 10, 3).F(s, 10, 3));
  };
  row("PEAK PERIOD", wind.tp, swell.tp);
  row("ZERO CROSSING PERIOD", wind.tz, swell.tz);
  row("SIGNIFICANT WAVE HEIGHT", wind.hs, swell.hs);
  std::string deviation("(STANDARD DEV. OF AMPLITUDES");
  deviation.resize(31, ' ');
  inp_put(u, Line().X(5).A(deviation).F(wind.sd, 10, 3).F(swell.sd, 10, 3).A(")"));
  row("MEAN DIRECTION (deg)", wind.dir, swell.dir);
  unit_write(u, "");
  // Zero or one direction counts as longcrested; a single sea with two or more makes the whole
  // state shortcrested.
  if (codes[1] < 2 && codes[3] < 2) {
    inp_put(u, Line().X(5).A("LONGCRESTED (unidirectional) SEA "));
  } else {
    inp_put(u, Line().X(5).A("SHORTCRESTED SEA"));
    std::string l("NUMBER OF DIRECTIONS");
    l.resize(31, ' ');
    inp_put(u, Line().X(5).A(l).I(wind.directions, 10).I(swell.directions, 10));
    row("EXPONENT IN SPREADING FUNCTION", wind.exponent, swell.exponent);
  }
  bool bad = false;
  // Run after the table is printed, so the refused values can be seen, and for both seas before
  // the step fails, so one run reports both.
  const auto check = [&](std::string_view which, float tp) {
    if (tp >= r.EPS) return;
    inp_put(u, Line().X(5).A("*** ERROR: ").A(which).A(" peak period:").G(tp, 12, 4));
    inp_put(u, Line().X(5).A("    must have a positive value"));
    bad = true;
  };
  // Spectrum code 0 means there is no wind sea, whose zero period is then no error.
  if (codes[0] >= 1) check("WIND SEA", wind.tp);
  if (r.swell) check("SWELL", swell.tp);
  if (bad) return r.fail(-3);
  // The wind sea sets the characteristic period even when swell is present.
  r.characteristic_period = wind.tp;
  return true;
}

// A fifth-order wave that the series cannot represent would run to an
// end with coefficients that are not numbers: the wave of the analysis is
// refused, with its case, its data and the limit it exceeds. The depth is
// the system's, as the time integration takes it.
bool refuse_beyond_fifth_order_range(ModelDatabaseRead& r, float amplitude, float period) {
  // Word 6 of IPAREG is the wave type; 2 is the fifth-order wave, and other types pass without a
  // test.
  if (r.ipareg(6) != 2) return true;
  const std::span<const float> R = r.a.reals(r.R);
  std::span<const float> rkey;
  // A failure to get array 60 is no error here: the depth then comes from the first real of the
  // environment.
  if (r.a.fetch({60}, r.label)) rkey = r.a.reals(60);
  const float depth = rkey.size() >= 5 ? rkey[4] : R[0];
  const float g = R[4], pi = R[5];
  const int limit = stokes5_limit(depth, period, amplitude, g, pi);
  if (limit == 0) return true;
  unit_write(r.unit, "");
  inp_put(r.unit, Line()
                      .X(5)
                      .A("*** ERROR: FIFTH-ORDER WAVE CASE")
                      .I(r.wave_case, 4)
                      .A(limit == -1 ? " EXCEEDS THE BREAKING LIMIT H/L0 = 0.142"
                                     : " EXCEEDS THE RANGE OF THE FIFTH-ORDER SERIES"));
  inp_put(r.unit, Line()
                      .X(16)
                      .A("AMPLITUDE")
                      .F(amplitude, 9, 3)
                      .A("  PERIOD")
                      .F(period, 9, 3)
                      .A("  DEPTH")
                      .F(depth, 9, 3)
                      .A("  LARGEST AMPLITUDE")
                      .F(stokes5_largest_amplitude(depth, period, g, pi), 9, 3));
  return r.fail(-2);
}

// Step 11: the regular wave of the run, printed.
bool read_database_regular_wave(ModelDatabaseRead& r) {
  r.label = 1042;
  const std::optional<int> cases = r.file_word(r.E, 2, "NUMBER OF REGULAR WAVES");
  if (!cases) return false;
  // Case 0 is a run without a wave, which set-up allows when the motion is given in the input.
  if (r.wave_case != 0 && !refuse_database_wave_case(r, *cases)) return false;
  // A run that hands data to the frequency-domain module uses fixed choices with wave type 1, so
  // group C2 is not read and the fifth-order check is passed over.
  if (r.IRUNCO == -1) {
    r.ipareg(6) = 1;
    r.ipareg(7) = 1;
    r.ipareg(8) = 0;
  } else {
    r.ipareg(6) = r.in_int(kInpC2, 1);
    r.ipareg(7) = r.in_int(kInpC2, 2);
    r.ipareg(8) = r.in_int(kInpC2, 3);
  }
  r.ipareg(11) = 1;
  if (r.wave_case > 0) {
    r.label = 1043;
    // Three reals per wave: wave 2 takes words 4 to 6, and testing word 6 covers all three.
    if (!r.fetch(r.R + 5) || !r.file_word(r.R + 5, 3LL * r.wave_case, "REGULAR WAVES")) {
      return false;
    }
    const std::span<const float> w =
        r.a.reals(r.R + 5).subspan(static_cast<std::size_t>(3 * (r.wave_case - 1)), 3);
    // Taken as copies, since the array is released at the end of this block.
    const float amplitude = w[0], period = w[1], direction = w[2];
    r.rpareg(1) = period;
    r.rpareg(2) = kInpTwoPi / period;
    r.rpareg(3) = amplitude;
    const int u = r.unit;
    unit_write_empty(u, 2);
    inp_put(u, Line().X(5).A("REGULAR WAVE DATA (from KAVRIN)"));
    inp_put(u, Line().X(5).A(std::string(31, '-')));
    unit_write(u, "");
    inp_put(u, Line().X(5).A("PERIOD         ").F(period, 12, 3));
    inp_put(u, Line().X(5).A("AMPLITUDE      ").F(amplitude, 12, 3));
    inp_put(u, Line().X(5).A("DIRECTION (deg)").F(direction, 12, 3));
    // Called after the printout, so the data of a refused wave appear above its message.
    if (!refuse_beyond_fifth_order_range(r, amplitude, period)) return false;
    // A vessel whose motion was given without a usable period moves with the wave's. Word 13 of
    // the row holds it, at index 32 for vessel 2.
    if (r.INDTRA == 1) {
      const std::span<float> regtra = r.a.reals(kInpRegtra);
      for (int k = 1; k <= r.NVES; ++k) {
        const std::size_t p = static_cast<std::size_t>(kInpRegtraRow * (k - 1) + 12);
        if (p < regtra.size() && regtra[p] <= 0.0F) regtra[p] = period;
      }
    }
    r.rpareg(4) = direction != 0.0F ? direction * kInpDegToRad : 0.0F;
    int ierr = 0;
    DMSREL(r.IWA, r.R + 5, r.label, ierr);
    if (ierr != 0) return r.fail(ierr);
  }
  // With a wave this is its period; without one, the first vessel's motion period set earlier.
  r.characteristic_period = r.rpareg(1);
  return true;
}

// Step 12: CONST and the environment words of IPINP.
bool keep_database_environment(ModelDatabaseRead& r) {
  r.label = 1044;
  if (!r.file_word(r.E, 3, "ENVIRONMENT COUNTS")) return false;
  // Has to precede the copy below, so that CONST carries the period in word 9 as well.
  r.a.reals(r.R)[8] = r.characteristic_period;
  int ierr = 0;
  DMSCPY(r.IWA, r.R, kInpConst, r.label, ierr);
  if (ierr != 0) return r.fail(ierr);
  // Word 1 is the position of the environment in the list, and words 2 to 4 are its three counts.
  r.ipinp(1) = r.env_position;
  const std::span<const std::int32_t> e = r.a.ints(r.E);
  for (int w = 1; w <= 3; ++w) r.ipinp(1 + w) = e[static_cast<std::size_t>(w - 1)];
  return true;
}

bool read_database_environment(ModelDatabaseRead& r) {
  if (r.NSBODY >= 1) {
    // The coupled body model harmonises the wave input itself; a selected
    // irregular sea becomes the database's environment 1, its arrays entered
    // in the directory's environment lists.
    r.label = 2323;
    if (!r.a.fetch({331, 332, r.B + 11, r.B + 12}, r.label)) return r.fail(-1);
    int ierr = 0;
    QAVWAV(r.IWA, real_view(r.IWA), dble_view(r.IWA), r.B, r.B + 11, r.B + 12, r.a.ints(331),
           r.a.reals(331), r.a.ints(332), r.unit, ierr);
    // Negative statuses are reduced to -1, while positive ones do not stop the run.
    return ierr >= 0 || r.fail(-1);
  }
  r.label = 1021;
  // The lookup comes first because both wave readers need E and R. CONST is copied last, when the
  // characteristic period is known.
  if (!find_database_environment(r)) return false;
  if (r.IANAL == 3 && !read_database_sea_state(r)) return false;
  if (r.IANAL == 2 && !read_database_regular_wave(r)) return false;
  return keep_database_environment(r);
}

// Steps 14 to 16: vessel motion, TBODY and the riser of the run.
bool prepare_database_vessels(ModelDatabaseRead& r, int& tbody) {
  r.label = 1045;
  r.ipinp(50) = r.NVES;
  // Tests the input's motion codes, not INDTRA, whose regular values were exchanged during set-up.
  const bool motion = r.IANAL == 2 ? r.IMOTD != 0 : r.IANAL == 3 && r.IRMOT != 0;
  const bool with_mass = r.a.ints(16)[8] >= 1;
  r.a.ints(15)[76] = motion && with_mass ? r.NVES : 0;
  int ierr = 0;
  ARPOIN(r.IWA, "TBODY", tbody, r.unit, ierr);
  if (ierr != 0 || tbody < 1) return r.fail(-1);
  // INDTRA 1 needs the tables in an irregular run, but in a regular run it is motion from the
  // input and needs none.
  r.transfer_functions = r.INDTRA >= 2 || (r.INDTRA == 1 && r.IANAL == 3);
  if (!r.transfer_functions) return true;
  if (r.NVES < 1) {
    inp_put(r.unit, Line().X(5).A("Illegal combination of input:"));
    inp_put(r.unit, Line().X(5).A("Internal vessel motion option, INDTRA      = ").I(r.INDTRA, 5));
    if (r.IANAL == 3) {
      inp_put(r.unit, Line().X(5).A("Input vessel motion option (MURVAL), IRMOT = ").I(r.IRMOT, 5));
    } else {
      inp_put(r.unit, Line().X(5).A("Input vessel motion option (MURVAL), IMOTD = ").I(r.IMOTD, 5));
    }
    inp_put(r.unit, Line().X(5).A("Number of vessels defined in KAVRIN, NVES  = ").I(r.NVES, 5));
    return r.fail(-11);
  }
  // The vessels' rows follow the coupled bodies' rows in TBODY.
  const std::int64_t rows = static_cast<std::int64_t>(std::max(r.NSBODY, 0)) + r.NVES;
  // A row has 18 words: two coupled bodies and one vessel need 54. Without the test,
  // read_database_vessel could reach past the table.
  if (DMSINM(r.IWA, "TBODY", 1) < 18 * rows) {
    file_damage_report(r.unit, "BODY TABLE TBODY SHORTER THAN " + std::to_string(rows) + " ROWS");
    return r.fail(-1);
  }
  r.label = 1046;
  if (!r.a.fetch({r.B, r.B + 4, r.B + 13, r.B + 16}, r.label)) return r.fail(-1);
  if (!r.a.fetch({kInpConst}, r.label)) return r.fail(-1);
  // The search covers just the first name in the list, so the riser asked for has to be the
  // database's first one.
  if (find_database_identifier(r, r.IDRIS, r.B + 4, 1) < 1) {
    inp_put(r.unit, Line().X(5).A("Given identifier for riser not found !"));
    inp_put(r.unit, Line().X(5).A("Possible reason: CA or CB-system used in MURVAL"));
    inp_put(r.unit, Line().X(5).A("Solution: Remodel as AR-sytem"));
    return r.fail(-8);
  }
  const std::optional<int> RB = r.file_word(r.B + 5, 2, "SINGLE-RISER REAL ARRAYS");
  if (!RB || !r.file_arrays(*RB + 6, 1, "SINGLE-RISER REAL ARRAYS") || !r.fetch(*RB + 6)) {
    return false;
  }
  unit_write_empty(r.unit, 2);
  inp_put(r.unit, Line().X(5).A("TRANSFER FUNCTIONS (from KAVRIN)"));
  inp_put(r.unit, Line().X(5).A(std::string(32, '-')));
  unit_write(r.unit, "");
  inp_put(r.unit, Line().X(5).A("Vessel   Transfer  Vessel    Vessel    Vessel  ").A("   Heading"));
  inp_put(r.unit, Line().X(5).A("number   function  X-coord.  Y-coord.  Z-coord.").A("   (deg)"));
  return true;
}

// Brings angle into the range of the directions by one turn.
float into_transfer_direction_range(float angle, std::span<const float> dirs) {
  if (angle > dirs.back()) return angle - kInpTwoPi;
  if (angle < dirs.front()) return angle + kInpTwoPi;
  return angle;
}

// Step 17: the transfer functions of vessel k.
bool read_database_vessel(ModelDatabaseRead& r, int k, int tbody) {
  r.label = 1047;
  std::string& id = r.transfer_ids[static_cast<std::size_t>(k - 1)];
  if (!r.file_word(r.B + 16, 2LL * k, "VESSEL TRANSFER FUNCTION NAMES")) return false;
  const std::span<std::int32_t> refs = r.a.ints(r.B + 16);
  id.assign(6, ' ');
  INT2CH(id, refs.subspan(static_cast<std::size_t>(2 * (k - 1)), 2), 2);
  const int set = find_database_identifier(r, id, r.B + 13, r.dir_word(1, 6));
  if (set < 1) return r.fail(set);
  const std::optional<int> counts = r.file_word(r.B + 14, set, "TRANSFER FUNCTION INTEGER ARRAYS");
  const std::optional<int> tables =
      counts ? r.file_word(r.B + 15, set, "TRANSFER FUNCTION REAL ARRAYS") : counts;
  // The set's counts; its directions, frequencies and six motion tables.
  if (!tables || !r.file_arrays(*counts, 1, "TRANSFER FUNCTION INTEGER ARRAYS") ||
      !r.file_arrays(*tables, 9, "TRANSFER FUNCTION REAL ARRAYS")) {
    return false;
  }
  const int H = *counts;
  const int T = *tables;
  // Fetches the reference position, the directions and the frequencies. The six motion tables, T +
  // 3 to T + 8, follow one by one below.
  if (!r.fetch(H, T, -(T + 2))) return false;
  const std::optional<int> directions = r.file_word(H, 1, "NUMBER OF DIRECTIONS");
  const std::optional<int> frequencies =
      directions ? r.file_word(H, 2, "NUMBER OF FREQUENCIES") : directions;
  if (!frequencies) return false;
  const int NDIR = *directions;
  const int NFREQ = *frequencies;
  // Both counts size the spans and the tables below, and the direction range reads the first and
  // last entry, so neither may be below 1.
  if (NDIR < 1 || NFREQ < 1) {
    file_damage_report(r.unit, "TRANSFER FUNCTION OF " + std::to_string(NDIR) +
                                   " DIRECTIONS AND " + std::to_string(NFREQ) +
                                   " FREQUENCIES (ARRAY " + std::to_string(H) + ")");
    return r.fail(-1);
  }
  if (!r.file_word(T + 1, NDIR, "TRANSFER FUNCTION DIRECTIONS") ||
      !r.file_word(T + 2, NFREQ, "TRANSFER FUNCTION FREQUENCIES")) {
    return false;
  }
  // Vessel 1 uses words 5 to 7, vessel 2 words 8 to 10. build_huxlan_transfer_arrays reads the set
  // and the counts back from here.
  r.ipinp(5 + 3 * (k - 1)) = set;
  r.ipinp(6 + 3 * (k - 1)) = NDIR;
  r.ipinp(7 + 3 * (k - 1)) = NFREQ;
  const std::span<float> dirs = r.a.reals(T + 1).first(static_cast<std::size_t>(NDIR));
  const std::span<float> freqs = r.a.reals(T + 2).first(static_cast<std::size_t>(NFREQ));

  // A view into TBODY itself, so the height stored further down changes the table. With two
  // coupled bodies, vessel 1 starts 36 words after the table's start.
  const std::span<double> body(dble_view(r.IWA).at(tbody + 18 * (r.NSBODY + k - 1)), 18);
  const double heading = body[5];
  inp_put(r.unit, Line()
                      .X(5)
                      .I(k, 6)
                      .X(3)
                      .A(id)
                      .F(body[0], 10, 2)
                      .F(body[1], 10, 2)
                      .F(body[2], 10, 2)
                      .F(heading / 0.017453292, 10, 2));
  // From here on the directions are in radians and include the heading, stored in place. A
  // direction of 90 degrees with a heading of 0.5 becomes about 2.071. The range tests and the
  // interpolation below rely on this.
  for (float& d : dirs) d = static_cast<float>(d * kInpDegToRad + heading);
  // Motions from the transfer functions are those of their own reference
  // point, at the height ZG of their data: the vessel's nodes turn about it.
  // Motions given in the input or read from a file keep the vessel origin.
  const bool from_transfer = (r.IANAL == 2 && r.INDTRA == 2) ||
                             (r.IANAL == 3 && (r.INDTRA == 1 || r.INDTRA == 2));
  if (from_transfer) {
    if (!r.file_word(T, 1, "TRANSFER FUNCTION REFERENCE POSITION")) return false;
    // Replaced after the line above was printed, so the printout shows the height the table held
    // before.
    body[2] = static_cast<double>(r.a.reals(T)[0]);
  }

  // Vessels 1 to 10 use arrays 90 to 99. An eleventh would need array 100, outside the reserved
  // numbers, and is refused with status -100.
  const int target = 89 + k;
  if (target > 99) {
    inp_put(r.unit,
            Line().X(5).A("too many auxiliary arrays (").I(r.NVES, 4).A(") required to store"));
    inp_put(r.unit, Line().X(5).A("transfer functions (maximum is 10 vessels)"));
    return r.fail(-target);
  }
  // Six tables of complex values, one per direction and frequency, each
  // whole in its array of the database.
  const std::int64_t words = 2LL * NDIR * NFREQ;
  if (6 * words > INT32_MAX) {
    file_damage_report(r.unit, "TRANSFER FUNCTION OF " + std::to_string(NDIR) +
                                   " DIRECTIONS AND " + std::to_string(NFREQ) +
                                   " FREQUENCIES (ARRAY " + std::to_string(H) + ")");
    return r.fail(-1);
  }
  const std::size_t block = static_cast<std::size_t>(words);
  if (!r.define(target, static_cast<int>(6 * block), r.real_type, 1047)) return false;
  // The tables are laid end to end in the order of the six motions, table j starting at j times
  // block. Each source is released once copied, so its room is not held twice for longer than
  // needed.
  for (int j = 0; j < 6; ++j) {
    if (!r.fetch(T + 3 + j) || !r.file_word(T + 3 + j, words, "TRANSFER FUNCTION TABLE")) {
      return false;
    }
    const std::span<const float> from = r.a.reals(T + 3 + j);
    std::copy_n(from.begin(), block,
                r.a.reals(target).begin() + static_cast<std::ptrdiff_t>(j * block));
    int ierr = 0;
    DMSREL(r.IWA, T + 3 + j, r.label, ierr);
    if (ierr != 0) return r.fail(ierr);
  }
  // Six tables of block reals are 3 times block complex values, each made of two neighbouring
  // floats.
  const std::span<inp_cfloat> table(reinterpret_cast<inp_cfloat*>(r.a.reals(target).data()),
                                    3 * block);

  int ierr = 0;
  // A regular run needs the motion at one frequency and one direction only. A hand-over run, with
  // IRUNCO -1, goes on to convert the whole table instead.
  if (r.IANAL == 2 && r.IRUNCO >= 0) {
    const float omega = r.rpareg(2);
    float theta = r.rpareg(4);
    // A single tabulated direction serves every wave direction, so it is set to the wave's and the
    // interpolation finds an exact match.
    if (NDIR == 1) {
      dirs[0] = theta;
    } else {
      theta = into_transfer_direction_range(theta, dirs);
    }
    const std::span<float> row =
        r.a.reals(kInpRegtra)
            .subspan(static_cast<std::size_t>(kInpRegtraRow * (k - 1)), kInpRegtraRow);
    // The first 12 reals of the row, seen as six complex motions; REGRAO writes its result
    // straight into REGTRA.
    const std::span<inp_cfloat> motion(reinterpret_cast<inp_cfloat*>(row.data()), 6);
    std::vector<float> work(block + static_cast<std::size_t>(NFREQ) + 2);
    REGRAO(omega, theta, motion, dirs, freqs, table, NDIR, NFREQ, work, r.unit, ierr);
    if (ierr != 0) return r.fail(ierr);
    // The row now stands for a transfer function of one direction and one
    // frequency.
    row[14] = static_cast<float>(body[0]);
    row[16] = static_cast<float>(body[1]);
    row[18] = static_cast<float>(body[2]);
    REGWPA(body, dirs.first(1), freqs.first(1), r.a.reals(kInpConst), motion, 1, 1, r.ipareg(6),
           r.rpareg(3), 0, r.unit, ierr);
    return ierr == 0 || r.fail(ierr);
  }
  // Left out with coupled bodies, because the environment step then returns before r.R is set. The
  // stored sea directions are changed in place, so each vessel starts from what the one before it
  // left.
  if (r.IANAL == 3 && r.IRUNCO >= 0 && r.NSBODY < 1) {
    const int c = r.wave_case;
    float& wind = r.a.reals(r.R + 2)[static_cast<std::size_t>(2 * c - 2)];
    wind = into_transfer_direction_range(wind, dirs);
    if (r.swell) {
      float& swell = r.a.reals(r.R + 4)[static_cast<std::size_t>(2 * c - 2)];
      swell = into_transfer_direction_range(swell, dirs);
    }
  }
  // Without the interpolation at the wave the whole table is converted; the
  // vessel's position belongs to a REGTRA row only, not to the table.
  const bool regular = r.IANAL == 2;
  // An irregular run passes wave type 1 and amplitude 0, as it has no single wave of its own.
  REGWPA(body, dirs, freqs, r.a.reals(kInpConst), table, NDIR, NFREQ, regular ? r.ipareg(6) : 1,
         regular ? r.rpareg(3) : 0.0F, 0, r.unit, ierr);
  return ierr == 0 || r.fail(ierr);
}

bool read_database_vessels(ModelDatabaseRead& r) {
  int tbody = 0;
  if (!prepare_database_vessels(r, tbody)) return false;
  if (r.transfer_functions) {
    for (int k = 1; k <= r.NVES; ++k) {
      if (!read_database_vessel(r, k, tbody)) return false;
    }
  } else {
    // Without transfer functions the names are still collected for the caller, as far as the list
    // holds them.
    const std::span<const std::int32_t> refs = r.a.ints(r.B + 16);
    for (int k = 1; k <= r.NVES && static_cast<std::size_t>(2 * k) <= refs.size(); ++k) {
      std::string& id = r.transfer_ids[static_cast<std::size_t>(k - 1)];
      id.assign(6, ' ');
      INT2CH(id, refs.subspan(static_cast<std::size_t>(2 * (k - 1)), 2), 2);
    }
  }
  // One vessel gives its own name, several a count: three vessels give " VES03". With none the
  // caller's text is left as it was.
  if (r.NVES == 1) {
    *r.vessel_id = r.transfer_ids[0];
  } else if (r.NVES > 1) {
    *r.vessel_id = Line().A(" VES").I(r.NVES, 2, 2).str();
  }
  return true;
}

// Step 19: the time step and the start-up steps of a time-domain analysis.
void count_database_start_up_steps(ModelDatabaseRead& r) {
  if ((r.IANAL != 2 && r.IANAL != 3) || r.group_int(kInpE1) < 1) return;
  const float DT = r.IANAL == 2 ? (r.NSTPPR > 0 ? r.rpareg(1) / static_cast<float>(r.NSTPPR) : 0.0F)
                                : r.in_real(kInpD1, 2);
  // Without a positive step there is nothing to divide by, and the group keeps the count it had.
  if (DT <= 0.0F) return;
  const float duration = r.in_real(kInpE1, 14);
  const int steps = inp_nint(duration / DT);
  // Start + 7 is the index of word 9 of the group, where the step count is kept for later readers.
  r.a.ints(101)[static_cast<std::size_t>(r.group_int(kInpE1) + 7)] = steps;
  unit_write(r.unit, "");
  inp_put(r.unit, Line().X(5).A("Duration of start-up procedure .....: ").F(duration, 12, 3));
  inp_put(r.unit, Line().X(5).A("No of time steps in start-up proced.: ").I(steps, 12));
}

// Step 20: the diffracted-wave transfer functions.
bool read_diffracted_transfer_functions(ModelDatabaseRead& r) {
  if (r.IANAL == 3 && r.in_int(kInpD2, 5) != 0) {
    const int aux = INSPAR(17);
    FRDSET(3, aux);
    FRDEOW(0);
    int ntf = 0;
    int ndir = 0;
    int ndat = 0;
    int ierr = 0;
    std::array<std::int32_t, 1> none_i{};
    std::array<float, 1> none_r{};
    RDDIFT(1, r.NVES, ntf, ndir, ndat, none_i, none_r, r.unit, ierr);
    // Has to run on every way out of this branch; otherwise later card reading would stay on the
    // transfer-function unit with the changed end-of-file setting.
    const auto restore = [&] {
      FRDSET(3, INSPAR(1));
      FRDEOW(1);
    };
    r.label = 100;
    // The comma makes the reader's settings return to normal before the failure is reported.
    if (ierr != 0) return restore(), r.fail(ierr);
    r.a.ints(15)[kDiffractedPointsWord - 1] = ntf;
    if (!r.define(kInpIcwktr, ndir, r.int_type, 100) ||
        !r.define(kInpRcwktr, ndat, r.real_type, 100)) {
      return restore(), false;
    }
    std::ranges::fill(r.a.ints(kInpIcwktr), 0);
    // The first pass has moved through the file, so it is put back to its start for the second.
    unit_rewind(aux);
    RDDIFT(2, r.NVES, ntf, ndir, ndat, r.a.ints(kInpIcwktr), r.a.reals(kInpRcwktr), r.unit, ierr);
    restore();
    return ierr == 0 || r.fail(ierr);
  }
  if (!r.define(kInpIcwktr, 12, r.int_type, 6000) || !r.define(kInpRcwktr, 1, r.real_type, 6000)) {
    return false;
  }
  r.a.ints(15)[kDiffractedPointsWord - 1] = 0;
  std::ranges::fill(r.a.ints(kInpIcwktr), 0);
  r.a.reals(kInpRcwktr)[0] = 0.0F;
  return true;
}

// Step 21: the transfer functions handed to the frequency-domain module.
bool build_huxlan_transfer_arrays(ModelDatabaseRead& r) {
  // Only a run that hands its data to the frequency-domain module needs arrays 109 to 111.
  if (r.IRUNCO != -1) return true;
  r.label = 6100;
  if (r.INDTRA < 2) {
    inp_put(r.unit, Line().X(5).A("TRF MUST BE SPECIFIED FOR HUXLAN DATA TRANSFER"));
    return r.fail(-6);
  }
  int nd = 0;
  int nf = 0;
  // The totals over all vessels size the joint lists of directions and frequencies before anything
  // is copied.
  for (int k = 1; k <= r.NVES; ++k) {
    nd += r.ipinp(6 + 3 * (k - 1));
    nf += r.ipinp(7 + 3 * (k - 1));
  }
  // Array 109 holds the two totals and then two counts per vessel, six words for two vessels.
  // Arrays 110 and 111 have at least one real.
  if (!r.define(109, 2 * r.NVES + 2, r.int_type, 6100) ||
      !r.define(110, std::max(nd, 1), r.real_type, 6100) ||
      !r.define(111, std::max(nf, 1), r.real_type, 6100)) {
    return false;
  }
  const std::span<std::int32_t> counts = r.a.ints(109);
  counts[0] = nd;
  counts[1] = nf;
  std::size_t at_dir = 0;
  std::size_t at_freq = 0;
  for (int k = 1; k <= r.NVES; ++k) {
    const int set = r.ipinp(5 + 3 * (k - 1));
    const int d = r.ipinp(6 + 3 * (k - 1));
    const int f = r.ipinp(7 + 3 * (k - 1));
    counts[static_cast<std::size_t>(2 * k)] = d;
    counts[static_cast<std::size_t>(2 * k + 1)] = f;
    // The set's first real array, by the number checked when the vessel was read. Its directions
    // are already in radians and turned by the heading.
    const int T = r.dir_word(15, set);
    if (!r.a.fetch({T + 1, T + 2}, r.label)) return r.fail(-1);
    std::copy_n(r.a.reals(T + 1).begin(), d,
                r.a.reals(110).begin() + static_cast<std::ptrdiff_t>(at_dir));
    std::copy_n(r.a.reals(T + 2).begin(), f,
                r.a.reals(111).begin() + static_cast<std::ptrdiff_t>(at_freq));
    // The vessels' values follow each other without gaps, so a reader finds a vessel's part by
    // adding the counts of those before it.
    at_dir += static_cast<std::size_t>(d);
    at_freq += static_cast<std::size_t>(f);
  }
  return true;
}

}  // namespace

// Entry point of the steps: it copies the arguments into the shared data, runs the steps and
// leaves the outcome in IERR, 0 when all went well. The texts and lists are only referred to and
// must outlive the call.
void INPFIL(std::span<std::int32_t> IWA, int /*auxiliary*/, int& IANAL, std::string_view IDRIS,
            std::string_view IDENV, int NVES, std::span<std::string> transfer_ids,
            std::string& vessel_id, std::span<std::string, 4> unit_names, int B, int int_type,
            int real_type, int M, int IRUNCO, int unit, int& IERR) {
  IERR = 0;
  ModelDatabaseRead r(IWA, unit_names, IERR);
  r.IANAL = IANAL;
  r.NVES = NVES;
  r.B = B;
  r.int_type = int_type;
  r.real_type = real_type;
  r.M = M;
  r.IRUNCO = IRUNCO;
  r.unit = unit;
  r.IDRIS = IDRIS;
  r.IDENV = IDENV;
  r.transfer_ids = transfer_ids;
  r.vessel_id = &vessel_id;
  // The chain stops at the first step that returns false, whose status is then already in IERR.
  // The order matters: the environment needs the directory, and the vessels need CONST and the
  // wave.
  if (!book_regular_wave_arrays(r) || !set_up_database_analysis(r) || !read_database_directory(r) ||
      !read_database_environment(r) || !read_database_vessels(r)) {
    return;
  }
  count_database_start_up_steps(r);
  if (!read_diffracted_transfer_functions(r) || !build_huxlan_transfer_arrays(r)) return;
  // A regular run has taken what it needs into REGTRA, CONST and the parameter arrays, so the
  // database's arrays are released here. An irregular run keeps them.
  if (r.IANAL == 2) {
    int ierr = 0;
    DMSRL5(IWA, B, -(M - 3), 0, 0, 0, 2200, ierr);
    if (ierr != 0) {
      r.label = 2200;
      r.fail(ierr);
    }
  }
}

float RELEMT(std::span<const float> values, int I) {
  return values[static_cast<std::size_t>(I - 1)];
}

}  // namespace tendra
