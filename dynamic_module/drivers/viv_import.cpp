/*
 * Imports vortex-induced vibration results from a VIV result file into the numbered arrays of a
 * time-domain run. REAVIV drives the work through a shared VivImport record: it checks the model,
 * reads the file's directory, picks the response modes, compares lengths, and only then defines
 * and fills the target arrays. VIVCMP turns the complex responses into one load record per
 * equation and selected mode, ADMVIV writes added mass into the elements' coefficient blocks, and
 * the damping matrix is read last. A step that fails has already set IERR and reported, so its
 * caller just returns.
 */
#include "dynamic_module/drivers/viv_import.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "environment/waves/uniform_draws.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

constexpr int kVivImportLabel = 1000;

// A negative count becomes 0 here, since a plain cast would wrap it to a huge unsigned size.
std::size_t viv_import_size(long long n) {
  return static_cast<std::size_t>(std::max(n, 0LL));
}

// "Error in routine REAVIV", an empty line, the lines of the message and an
// empty line.
void viv_import_message(int unit, std::initializer_list<std::string> lines) {
  unit_write(unit, "");
  unit_write(unit, Line().A("Error in routine ").A("REAVIV").str());
  unit_write(unit, "");
  for (const std::string& s : lines) unit_write(unit, s);
  unit_write(unit, "");
}

std::string viv_import_value(std::string_view text, long long value) {
  return Line().A(text).I(value, 10).str();
}

// What the steps of one import share: the file's directory and control
// data, the model's counts and the selection.
struct VivImport {
  VivImport(std::span<std::int32_t> iwa, int iunit, int unit_, int& ierr)
      : IWA(iwa), v(iwa), IUNIT(iunit), unit(unit_), IERR(ierr) {}

  std::span<std::int32_t> IWA;
  ArrayViews v;
  const int IUNIT, unit;
  // A reference to the caller's status, so fail() sets the result of REAVIV directly.
  int& IERR;

  int nseg = 0, nrseda = 0, nnskew = 0, isolvr = 0;  // KEYPAR 1, 3, 41, 75
  int nadm = 0, neq = 0, nsky = 0;                   // MPAR 2, 11, 12
  float rho = 0.0f;
  // The table holds two words per key, its first record and its number of values; key and ctl are
  // read with zero-based indices, so ctl[16] is word 17.
  std::vector<std::int32_t> key = std::vector<std::int32_t>(10, 0), table, ctl;
  std::vector<std::string> names;
  // The ratio vector holds the amplitudes as read until viv_import_select divides them by the
  // smallest diameter.
  std::vector<float> freq, ratio;
  std::vector<std::int32_t> sel;
  // resp is packed by selected mode, 2 * neq doubles each as real and imaginary pairs; addmas has
  // one coefficient per element.
  std::vector<double> resp, addmas;
  // N counts the frequencies on the file and K the selected ones; dominant is a 1-based frequency
  // number, 0 until the selection has run.
  int N = 0, K = 0, dominant = 0;

  // Returns false so that a step can end with "return r.fail(...)" and pass the failure up in one
  // statement.
  bool fail(int status) {
    IERR = status;
    ERRRTN("REAVIV", kVivImportLabel, unit, IERR);
    return false;
  }
  // Number of values of key n on the file (0 when it is not stored).
  int stored(int n) const {
    // Key n takes the pair at 2(n - 1): key 11 has its record in table[20] and its count in
    // table[21].
    const std::size_t k = 2 * static_cast<std::size_t>(n - 1);
    if (n < 1 || k + 1 >= table.size() || table[k] <= 0) return 0;
    return table[k + 1];
  }
  template <class T>
  bool allocate(std::vector<T>& a, std::size_t n) {
    int stat = 0;
    // Sizes come partly from the file, so a request too large for memory or for the vector becomes
    // status -7 instead of an exception leaving REAVIV.
    try {
      a.assign(n, T{});
    } catch (const std::bad_alloc&) {
      stat = 1;
    } catch (const std::length_error&) {
      stat = 2;
    }
    if (stat == 0) return true;
    unit_write_empty(unit, 2);
    unit_write(unit, Line().X(7).A("ARRAY ALLOCATION ERROR, STAT =").I(stat, 8).str());
    return fail(-7);
  }
};

// Refuses a model that cannot take the import before the file is read: -1 for absent or short
// arrays, -3 for another matrix formulation than skyline, -4 for skew boundary systems.
bool viv_import_model(VivImport& r) {
  if (!r.v.fetch({15, 16, 60}, kVivImportLabel)) return r.fail(-1);
  const auto keypar = r.v.ints(15), mpar = r.v.ints(16);
  const auto rkey = r.v.reals(60);
  if (keypar.size() < 75 || mpar.size() < 12 || rkey.size() < 2) return r.fail(-1);
  r.nseg = keypar[0], r.nrseda = keypar[2], r.nnskew = keypar[40], r.isolvr = keypar[74];
  r.nadm = mpar[1], r.neq = mpar[10], r.nsky = mpar[11];
  if (r.isolvr != 1) {
    viv_import_message(r.unit, {viv_import_value("Matrix formulation, ISOLVR =", r.isolvr),
                                "PELTOS and time domain VIV loads in MURVAL",
                                "require Skyline matrix formulation"});
    return r.fail(-3);
  }
  if (r.nnskew != 0) {
    viv_import_message(
        r.unit,
        {viv_import_value("No of supernodes with boundaries in skew coordinate system, NNSKEW =",
                          r.nnskew),
         "PELTOS and time domain VIV loads in MURVAL", "require NNSKEW = 0"});
    return r.fail(-4);
  }
  r.rho = rkey[1];
  return true;
}

// Reports damage of the VIV result file (file_damage_report) and fails.
bool viv_import_damaged(VivImport& r, const std::string& what) {
  file_damage_report(r.unit, what);
  return r.fail(-1);
}

// True when `words` words from record `first` lie on the file, which has
// `records` records.
bool viv_import_on_file(std::int64_t first, std::int64_t words, std::int64_t records) {
  // Record 1 is never accepted as a start, and a partly filled last record counts as a whole one.
  // Data of kRecordWords + 1 words from record 5 take two records, so the file needs at least 4 +
  // 2 = 6.
  return first >= 2 && words >= 0 && first - 1 + (words + kRecordWords - 1) / kRecordWords <= records;
}

// The key's counts against the file before anything is sized by them: the
// table (two words an array) and the identifiers (two words each) on the
// file's records.
bool viv_import_key_fits(VivImport& r) {
  const std::int64_t records = unit_record_count(r.IUNIT);
  // Widened to 64 bits so that twice a count from the file cannot overflow in the check below.
  const auto key = [&](int k) -> std::int64_t { return r.key[static_cast<std::size_t>(k - 1)]; };
  const auto text = [&](int k) { return "KEY(" + std::to_string(k) + ") " + std::to_string(key(k)); };
  for (const auto& [count, at, what] : {std::tuple{2, 3, "TABLE"}, std::tuple{5, 6, "NAMES"}}) {
    // A count below 1 is refused as well, so the directory read that follows has at least one name
    // and one table entry.
    if (key(count) >= 1 && viv_import_on_file(key(at), 2 * key(count), records)) continue;
    return viv_import_damaged(r, std::string("THE ") + what + " OF " + text(count) + " AT " +
                                     text(at) + " BEYOND THE " + std::to_string(records) +
                                     " RECORDS OF THE FILE");
  }
  return true;
}

// The entry of key n in the table, when it is stored: `words` words a
// value of its count on the file's records.
bool viv_import_entry_fits(VivImport& r, int n, int words) {
  const std::size_t k = 2 * static_cast<std::size_t>(n - 1);
  // A key that is not stored passes; callers that need it compare its count themselves.
  if (n < 1 || k + 1 >= r.table.size() || r.table[k] <= 0) return true;
  const std::int64_t records = unit_record_count(r.IUNIT);
  const std::int64_t first = r.table[k], count = r.table[k + 1];
  if (count >= 0 && viv_import_on_file(first, count * words, records)) return true;
  return viv_import_damaged(r, "KEY " + std::to_string(n) + " OF " + std::to_string(count) +
                                   " VALUES AT RECORD " + std::to_string(first) + " BEYOND THE " +
                                   std::to_string(records) + " RECORDS OF THE FILE");
}

// The number N of response frequencies against the file and the model: its
// five blocks of keys within the table, the frequencies and their values
// stored with N each, and no more frequencies than the model's equations
// (one response mode each at most).
bool viv_import_count_fits(VivImport& r) {
  // With N frequencies the selected responses are keys N + 13 + i, the damping matrices 3N + 13 +
  // i and the added mass 4N + 13 + i. For N = 3 these are 17 to 19, 23 to 25 and 26 to 28, and the
  // last is the 5N + 13 required of the table below.
  const std::int64_t N = r.ctl[16];
  const std::int64_t table = static_cast<std::int64_t>(r.table.size() / 2);
  const std::string count = "RESPONSE FREQUENCIES " + std::to_string(N) + " (WORD 17 OF KEY 11)";
  if (N < 0 || N > r.neq || 5 * N + 13 > table) {
    return viv_import_damaged(r, count + " OUTSIDE 0 TO " + std::to_string(r.neq) +
                                     " EQUATIONS AND THE KEYS OF A TABLE OF " +
                                     std::to_string(table));
  }
  for (const int n : {12, 13}) {
    // N = 0 passes here and ends in viv_import_select, where no mode can be selected, with status
    // -2.
    if (N == 0 || r.stored(n) == N) continue;
    return viv_import_damaged(r, count + ", BUT KEY " + std::to_string(n) + " OF " +
                                     std::to_string(r.stored(n)) + " VALUES");
  }
  return viv_import_entry_fits(r, 12, 1) && viv_import_entry_fits(r, 13, 1);
}

// The key record, the identifiers, the file-pointer table and keys 11 to 13.
bool viv_import_directory(VivImport& r) {
  int st = 0;
  // GETKAR is called in three stages: the first gives the key counts, which must be checked and
  // used to size names and table before stages 2 and 3 fill them.
  GETKAR(r.IUNIT, r.key, r.names, r.table, 1, st);
  if (st < 0) {
    return viv_import_damaged(r, "ITS KEY RECORD REFUSED BY ITS READER (STATUS " +
                                     std::to_string(st) + ")");
  }
  if (!viv_import_key_fits(r)) return false;
  if (!r.allocate(r.names, viv_import_size(r.key[4])) ||
      !r.allocate(r.table, 2 * viv_import_size(r.key[1]))) {
    return false;
  }
  std::fill(r.names.begin(), r.names.end(), std::string(6, ' '));
  st = 0;
  GETKAR(r.IUNIT, r.key, r.names, r.table, 2, st);
  if (st >= 0) GETKAR(r.IUNIT, r.key, r.names, r.table, 3, st);
  if (st < 0) {
    return viv_import_damaged(r, "ITS NAMES OR TABLE REFUSED BY THEIR READER (STATUS " +
                                     std::to_string(st) + ")");
  }
  // The control record has 20 words; a shorter one reads as zeros beyond.
  if (!viv_import_entry_fits(r, 11, 1) ||
      !r.allocate(r.ctl, viv_import_size(std::max(r.stored(11), 20)))) {
    return false;
  }
  st = 0;
  GETIAR(r.IUNIT, r.table, r.ctl, 11, r.unit, st);
  if (st != 0) return r.fail(-1);
  // Must come before N is used: the key numbers and the sizes of the frequency and amplitude
  // vectors all follow from it.
  if (!viv_import_count_fits(r)) return false;
  r.N = r.ctl[16];
  std::vector<float> amp;
  if (!r.allocate(r.freq, viv_import_size(r.N)) || !r.allocate(amp, viv_import_size(r.N))) {
    return false;
  }
  if (r.N > 0) {
    GETRAR(r.IUNIT, r.table, r.freq, 12, 1, r.unit, st);
    if (st == 0) GETRAR(r.IUNIT, r.table, amp, 13, 1, r.unit, st);
    if (st != 0) return r.fail(-1);
  }
  r.ratio = std::move(amp);
  return true;
}

// Amplitude-to-diameter ratios over the smallest segment diameter, the
// dominating frequency (the last of equal maxima) and the selection.
bool viv_import_select(VivImport& r, float code) {
  const auto raseda = r.v.reals(27);
  const float pi = std::numbers::pi_v<float>;
  float dmin = 0.0f;
  for (int s = 1; s <= r.nseg; ++s) {
    // The fourth value of a segment row is used as a cross-section area, and d is the diameter of
    // the circle with that area: 0.7854 gives 1.0.
    const std::size_t w = static_cast<std::size_t>(r.nrseda) * (s - 1) + 3;
    if (w >= raseda.size()) return r.fail(-1);
    const float d = 2.0f * std::sqrt(raseda[w] / pi);
    if (s == 1 || d < dmin) dmin = d;
  }
  for (float& x : r.ratio) x /= dmin;
  float best = -1.0f;
  for (int i = 1; i <= r.N; ++i) {
    // The >= makes a later equal maximum win: ratios 0.2, 0.5, 0.5 give dominant 3. Starting from
    // -1 lets a ratio of 0 qualify too.
    if (r.ratio[static_cast<std::size_t>(i - 1)] >= best) {
      best = r.ratio[static_cast<std::size_t>(i - 1)];
      r.dominant = i;
    }
  }
  if (!r.allocate(r.sel, viv_import_size(r.N))) return false;
  for (int i = 1; i <= r.N; ++i) {
    const float q = r.ratio[static_cast<std::size_t>(i - 1)];
    // Code 0 takes all modes, -1 the dominating one, and a positive code those with at least that
    // ratio: 0.3 on ratios 0.2, 0.5, 0.5 selects modes 2 and 3, so K = 2. Any other negative code
    // selects none and fails below.
    const bool on =
        code == 0.0f || (code == -1.0f && i == r.dominant) || (code > 0.0f && q >= code);
    r.sel[static_cast<std::size_t>(i - 1)] = on ? 1 : 0;
    r.K += on ? 1 : 0;
  }
  if (r.K == 0) {
    viv_import_message(r.unit, {"Illegal number of response modes detected",
                                viv_import_value("Number of response modes :", 0), "",
                                "Check Input Card - TIME DOMAIN LOADING -"});
    return r.fail(-2);
  }
  return true;
}

// The arrays of the file that this run takes must fit its model: a file of
// another model would otherwise fill only part of the slots, or be refused
// only after the loads and the added mass were applied.
bool viv_import_check_lengths(VivImport& r) {
  const auto refuse = [&r](std::initializer_list<std::string> lines) {
    viv_import_message(r.unit, lines);
    return r.fail(-5);
  };
  // The arrays read lie on the file, and the responses read, whose room
  // is allocated at once, within its size.
  const std::int64_t records = unit_record_count(r.IUNIT);
  // Each entry may fit the file alone while several point at the same records, so the sum is
  // bounded too before room for all of them is allocated.
  std::int64_t response_words = 0;
  for (int i = 1; i <= r.N; ++i) {
    if (r.sel[static_cast<std::size_t>(i - 1)] == 0) continue;
    if (!viv_import_entry_fits(r, r.N + 13 + i, 2)) return false;
    response_words += 2 * std::int64_t{std::max(r.stored(r.N + 13 + i), 0)};
  }
  if (response_words > records * kRecordWords) {
    return viv_import_damaged(r, "RESPONSES OF " + std::to_string(response_words) +
                                     " WORDS ON A FILE OF " + std::to_string(records) +
                                     " RECORDS");
  }
  // Damping and added mass are taken from the dominating frequency only, even when several modes
  // are selected.
  if (!viv_import_entry_fits(r, 3 * r.N + 13 + r.dominant, 2) ||
      !viv_import_entry_fits(r, 4 * r.N + 13 + r.dominant, 2)) {
    return false;
  }
  for (int i = 1; i <= r.N; ++i) {
    if (r.sel[static_cast<std::size_t>(i - 1)] == 0) continue;
    const int n = r.stored(r.N + 13 + i);
    if (n != 2 * r.neq) {
      return refuse({"Inconsistent size of VIV load vector",
                     viv_import_value("Response frequency no:", i),
                     viv_import_value("2*NEQ from PELTOS   :", n),
                     viv_import_value("2*NEQ   in MURVAL   :", 2LL * r.neq),
                     "Finite element topology must be identical", "for import of VIV loads"});
    }
  }
  const int nadm = r.stored(4 * r.N + 13 + r.dominant);
  // Fewer elements than the model has are accepted, and the remaining coefficients stay 0; only
  // more than the model has room for is refused.
  if (nadm > r.nadm) {
    return refuse({"Inconsistent size of added mass vector",
                   viv_import_value("Elements from PELTOS:", nadm),
                   viv_import_value("Room      in MURVAL:", r.nadm),
                   "Finite element topology must be identical", "for import of VIV loads"});
  }
  const int nsky = r.stored(3 * r.N + 13 + r.dominant);
  // The damping matrix is read straight into array 253, which has the model's skyline length, so
  // the counts must be equal.
  if (nsky != r.nsky) {
    return refuse({"Inconsistent size of system damping matrix",
                   viv_import_value("NSKY from PELTOS:", nsky),
                   viv_import_value("NSKY   in MURVAL:", r.nsky),
                   "Finite element topology must be identical", "for import of VIV loads"});
  }
  return true;
}

// Defines the target arrays, each with room for at least one record or value, and notes their
// positions in IPTAB where that table reaches the array number.
bool viv_import_define(VivImport& r, std::span<std::int32_t> IPTAB) {
  // One record per equation and selected mode, 8 integers in array 249 and 5 reals in 250: 600
  // equations and 2 modes make 1200 records, 9600 integers and 6000 reals. The product is formed
  // in 64 bits.
  const long long ek = static_cast<long long>(r.neq) * r.K;
  const struct {
    int n;
    long long values;
    int words;
  } arrays[] = {{249, std::max(8 * ek, 8LL), 1},
                {250, std::max(5 * ek, 5LL), 1},
                {253, std::max<long long>(r.nsky, 1), 2},
                {254, std::max(2LL * r.neq, 1LL), 2}};
  for (const auto& a : arrays) {
    int pos = 0, st = 0;
    // DEFAL1 takes the length as an int, so a larger count is refused before the narrowing cast.
    if (a.values > 2147483647LL) return r.fail(-1);
    DEFAL1(r.IWA, a.n, static_cast<int>(a.values), a.words, pos, kVivImportLabel, st);
    if (st != 0) return r.fail(-1);
    if (static_cast<std::size_t>(a.n) <= IPTAB.size())
      IPTAB[static_cast<std::size_t>(a.n - 1)] = pos;
  }
  return true;
}

}  // namespace

// Opens the file read-only; whatever status the opening gives, the caller sees IERR -1 and a
// message with the file's name.
void open_viv_result_file(std::string_view NAME, int IUNIT, int unit, int& IERR) {
  IERR = 0;
  int st = 0;
  OPNFIL(NAME, IUNIT, kOpenReadOnly, kAccessDatabase, kFormUnformatted, 0, kRecordWords, 0, unit,
         st);
  if (st == 0) return;
  unit_write(unit, "");
  unit_write(unit, Line().A(" *** VIV result file missing or not readable:").str());
  unit_write(unit, Line().X(5).A(trim_trailing(NAME)).str());
  IERR = -1;
  ERRRTN("open_viv_result_file", kVivImportLabel, unit, IERR);
}

void REAVIV(std::span<std::int32_t> IWA, std::span<std::int32_t> IPTAB,
            std::span<const float> VIVSPEC, int IUNIT, int unit, int& IERR) {
  IERR = 0;
  VivImport r(IWA, IUNIT, unit, IERR);
  if (!viv_import_model(r) || !viv_import_directory(r)) return;
  // The model arrays needed later are checked here, before any array is defined or changed.
  if (!r.v.fetch({27, 20, 24, 17, 18, 51, 31, 390, 392, 248}, kVivImportLabel)) {
    r.fail(-1);
    return;
  }
  // An empty VIVSPEC acts as code 0, which selects all modes.
  const float code = VIVSPEC.empty() ? 0.0f : VIVSPEC[0];
  if (!viv_import_select(r, code) || !viv_import_check_lengths(r)) return;
  const std::size_t slot = 2 * viv_import_size(r.neq);
  if (!r.allocate(r.resp, slot * viv_import_size(r.K)) || !viv_import_define(r, IPTAB)) return;

  int st = 0, k = 0;
  // k advances only for selected frequencies, so the responses lie without gaps: with modes 2 and
  // 3 selected, they fill slots 0 and 1. VIVCMP relies on this packing.
  for (int i = 1; i <= r.N && st == 0; ++i) {
    if (r.sel[static_cast<std::size_t>(i - 1)] == 0) continue;
    GETDAR(IUNIT, r.table,
           std::span<double>(r.resp).subspan(slot * static_cast<std::size_t>(k++), slot),
           r.N + 13 + i, 2, unit, st);
  }
  if (st != 0) {
    r.fail(-1);
    return;
  }
  VIVCMP(IWA, r.resp, r.N, r.K, r.freq, r.v.ints(24), r.v.ints(20), r.v.ints(18), r.v.ints(17),
         r.sel, r.v.ints(249), r.v.reals(250), st);
  if (st != 0) {
    r.fail(-1);
    return;
  }

  // The file holds the main riser line's elements; the rest keep 0.
  if (!r.allocate(r.addmas, viv_import_size(r.nadm))) return;
  if (r.stored(4 * r.N + 13 + r.dominant) > 0) {
    GETDAR(IUNIT, r.table, r.addmas, 4 * r.N + 13 + r.dominant, 2, unit, st);
    if (st != 0) {
      r.fail(-1);
      return;
    }
  }
  ADMVIV(r.v.ints(15), r.v.ints(51), r.addmas, r.ctl[9], r.v.reals(27), r.nrseda, r.v.ints(31),
         r.rho, r.v.ints(390), r.v.dbls(392), unit, st);
  if (st != 0) {
    r.fail(-1);
    return;
  }
  GETDAR(IUNIT, r.table, r.v.dbls(253), 3 * r.N + 13 + r.dominant, 2, unit, st);
  if (st != 0) r.fail(-1);
}

// Writes the load records mode by mode. RESP is indexed by the running number of the selected
// mode, FREQ and ISEL by the frequency number on the file; the two agree only when all modes are
// selected.
void VIVCMP(std::span<std::int32_t> IWA, std::span<const double> RESP, int N, int K,
            std::span<const float> FREQ, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> ISEL,
            std::span<std::int32_t> A249, std::span<float> A250, int& IERR) {
  IERR = 0;
  const ArrayViews v(IWA);
  const auto mpar = v.ints(16), keypar = v.ints(15), seeds = v.ints(248);
  if (seeds.size() < 2 || mpar.size() < 11 || keypar.size() < 69) {
    IERR = -1;
    ERRRTN("VIVCMP", kVivImportLabel, DMSHDR(IWA, 2), IERR);
    return;
  }
  const int nnod = mpar[0], ndof = mpar[2], neq = mpar[10], nel = keypar[68];
  const float off = static_cast<float>(std::pow(10.0, INSPAR(13)));
  // Words that the loop does not set, such as the element of an equation without one, therefore
  // read as 0.
  std::fill(A249.begin(), A249.end(), 0);
  std::fill(A250.begin(), A250.end(), 0.0f);

  // Inverse tables, built once: the dof of each equation, the node of each
  // dof and the first element of each node.
  const auto at = [](std::span<const std::int32_t> a, int i) {
    return i >= 1 && static_cast<std::size_t>(i) <= a.size() ? a[static_cast<std::size_t>(i - 1)]
                                                             : 0;
  };
  // Index 0 is unused and stays 0, so a dof without a node leads to elem_of_node[0], which means
  // no element.
  std::vector<int> dof_of_eq(viv_import_size(neq) + 1, 0),
      node_of_dof(viv_import_size(ndof) + 1, 0), elem_of_node(viv_import_size(nnod) + 1, 0);
  for (int d = 1; d <= ndof; ++d) {
    const int q = at(MEQN, d);
    // When several dofs share an equation, the lowest-numbered one stands for it.
    if (q >= 1 && q <= neq && dof_of_eq[static_cast<std::size_t>(q)] == 0) {
      dof_of_eq[static_cast<std::size_t>(q)] = d;
    }
  }
  for (int n = 1; n <= nnod; ++n) {
    // A node's dofs end just before the next node's first: MADOF 1, 7, 13 gives node 1 the dofs 1
    // to 6. Without a closing entry the last node runs to ndof.
    const int last = static_cast<std::size_t>(n) < MADOF.size() ? at(MADOF, n + 1) - 1 : ndof;
    for (int d = std::max(at(MADOF, n), 1); d <= std::min(last, ndof); ++d) {
      node_of_dof[static_cast<std::size_t>(d)] = n;
    }
  }
  // Running downwards lets the lowest-numbered element overwrite the others at a shared node. Only
  // the first two nodes of each element are entered.
  for (int e = nel; e >= 1; --e) {
    const int p = at(MPMNPC, e);
    for (const int n : {at(MNPC, p), at(MNPC, p + 1)}) {
      if (n >= 1 && n <= nnod) elem_of_node[static_cast<std::size_t>(n)] = e;
    }
  }

  // A local copy, so array 248 keeps its seed and a repeated import starts from the same value.
  int seed = seeds[1];
  const float pi = std::numbers::pi_v<float>;
  std::size_t rec = 0;
  int k = 0;
  for (int i = 1; i <= N && k < K; ++i) {
    if (at(ISEL, i) != 1) continue;
    // One random phase per mode, shared by all its equations, which keeps the phase differences
    // along the mode as the file gives them.
    const float phi = UNIRAN(-pi, pi, k == 0 ? 0 : 1, seed);
    const std::span<const double> z =
        RESP.subspan(2 * viv_import_size(neq) * static_cast<std::size_t>(k));
    ++k;
    // rec runs on across modes. With 600 equations the second mode starts at record 600, that is
    // at A249[4800] and A250[3000].
    for (int j = 1; j <= neq; ++j, ++rec) {
      const int d = dof_of_eq[static_cast<std::size_t>(j)];
      const int e =
          d > 0 ? elem_of_node[static_cast<std::size_t>(node_of_dof[static_cast<std::size_t>(d)])]
                : 0;
      std::int32_t* ir = &A249[8 * rec];
      ir[1] = 2;
      if (e > 0) {
        ir[6] = e;
        // The dof counted from the first dof of the element's first node: with that at 13, dof 15
        // becomes 3.
        ir[7] = d - at(MADOF, at(MNPC, at(MPMNPC, e))) + 1;
      }
      const float re = static_cast<float>(z[2 * static_cast<std::size_t>(j) - 2]);
      const float im = static_cast<float>(z[2 * static_cast<std::size_t>(j) - 1]);
      float* fr = &A250[5 * rec];
      fr[1] = off;
      // The complex pair becomes amplitude and phase: 3 + 4i gives 5 and 0.927 plus the mode's
      // random phase. The sum is not brought back into the range -pi to pi.
      fr[2] = std::sqrt(re * re + im * im);
      fr[3] = FREQ[static_cast<std::size_t>(i - 1)];
      fr[4] = phi + ATAN2S(im, re);
    }
  }
}

// Lists the coefficients of all line elements, then visits the same elements again to change their
// blocks in A392. IC picks the direction, RHO the density.
void ADMVIV(std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> LINFEM,
            std::span<const double> ADDMAS, int IC, std::span<const float> RASEDA, int NRSEDA,
            std::span<const std::int32_t> IASNC, float RHO, std::span<const std::int32_t> A390,
            std::span<double> A392, int unit, int& IERR) {
  IERR = 0;
  const int nlin = KEYPAR[14];
  const auto coeff = [&](int e) {
    // An element beyond the coefficient list counts as 0.
    return e >= 1 && static_cast<std::size_t>(e) <= ADDMAS.size()
               ? ADDMAS[static_cast<std::size_t>(e - 1)]
               : 0.0;
  };
  const auto lines = [&](auto&& each) {
    for (int l = 1; l <= nlin && 2 * static_cast<std::size_t>(l) <= LINFEM.size(); ++l) {
      const std::size_t w = 2 * static_cast<std::size_t>(l - 1);
      for (int e = LINFEM[w]; e <= LINFEM[w + 1]; ++e) each(l, e);
    }
  };
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("Added mass coefficients from PELTOS:").str());
  unit_write(unit, "");
  unit_write(unit, Line().X(13).A("Global     Added mass").str());
  unit_write(unit, Line().X(5).A("Line    element      coeff.").str());
  lines([&](int l, int e) {
    unit_write(unit, Line().X(5).I(l, 4).I(e, 11).F(coeff(e), 12, 4).str());
  });

  const double pi = std::numbers::pi;
  lines([&](int, int e) {
    // Leaves this element only; the walk goes on with the next.
    if (e < 1 || static_cast<std::size_t>(e) > IASNC.size()) return;
    const int s = IASNC[static_cast<std::size_t>(e - 1)];
    const std::size_t pw = 2 * static_cast<std::size_t>(e - 1) + 1;
    const int j = pw < A390.size() ? A390[pw] : 0;
    const std::size_t dw = static_cast<std::size_t>(NRSEDA) * static_cast<std::size_t>(s - 1) + 36;
    // For s below 1 the index dw has wrapped, but it is not used because s is tested before any
    // read. An element without a coefficient block (j not above 0) is left as it is.
    if (s < 1 || j <= 0 || dw >= RASEDA.size()) return;
    // Block of 10 values from position j: quadratic drag x, y, z, linear
    // drag x, y, z, added mass x, y, z and x-rotation.
    const std::size_t drag = static_cast<std::size_t>(j + IC - 2), mass = drag + 6;
    // With j = 21 and IC = 2 the zero-based indices are 21 and 27, the block's second and eighth
    // values: quadratic drag y and added mass y.
    if (j + IC - 2 < 0 || mass >= A392.size()) return;
    const double d = RASEDA[dw];
    A392[drag] = 0.0;
    // Mass per unit length, replacing the old value: d = 0.5, RHO = 1.025 and coefficient 1.2 give
    // 0.2415. Where elements share a block, the last one visited decides.
    A392[mass] = pi * d * d / 4.0 * static_cast<double>(RHO) * coeff(e);
  });
}

}  // namespace tendra
