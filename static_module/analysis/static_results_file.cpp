/*
 * Writes the opening arrays of a new run's static results file, renews the control record, KEYPAR
 * and title when a run continues a basis file, and checks such a file beforehand. The key, the
 * identification texts and the pointer table are the state passed from call to call, and PUTKAR
 * stores the table after the array writes. Model sizes and the step count come from arrays of IWA,
 * which must be in core by then. A failed transfer ends STAFIL or INISTA through one report that
 * sets IERR to -1, while the file checks report the damage and give false.
 */
#include "static_module/analysis/static_results_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "static_module/analysis/load_steps.h"

namespace tendra {

namespace {

constexpr int kIntinp = 11, kReainp = 12, kIdgint = 13, kIdgrea = 14, kKeypar = 15, kMpar = 16;
constexpr int kTitleArray = 100;

// Array 100 holds the packed title; on a restart it may still be placed.
std::span<std::int32_t> title_array(std::span<std::int32_t> IWA, int& IERR) {
  // A title array already placed with at least 45 words is used again, so DEFAL1 is not asked to
  // define number 100 twice. Callers get exactly 45 words even when the array is longer.
  if (const auto placed = ArrayViews(IWA).ints(kTitleArray); placed.size() >= kTitleWords)
    return placed.first(kTitleWords);
  int pos = 0;
  int ierr = 0;
  DEFAL1(IWA, kTitleArray, kTitleWords, 1, pos, 1010, ierr);
  if (ierr != 0) {
    IERR = -1;
    return {};
  }
  // DEFAL1 gives a one-based position in IWA, hence the 1 taken off for the span.
  return IWA.subspan(static_cast<std::size_t>(pos - 1), kTitleWords);
}

void transfer_failed(std::string_view routine, std::string_view tail, int label, int LUNPRI,
                     int& IERR) {
  unit_write(LUNPRI, "");
  unit_write(LUNPRI, std::string("   *** ERRORS DETECTED DURING TRANSFER OF PERMANENT ") +
                         std::string(tail));
  unit_write(LUNPRI, "");
  IERR = -1;
  ERRRTN(routine, label, LUNPRI, IERR);
}

// Words per element of file array n: the start coordinates, AXFCAT and
// the step arrays are double precision, the others one word.
int basis_array_words(std::int64_t n) {
  // Array 14 is the one-word exception between the double precision arrays: 13 gives 2, 14 gives
  // 1, and 15, the first array of step 1, gives 2 again.
  return n == 12 || n == 13 || n >= 15 ? 2 : 1;
}

// Reports damage of the file being continued on `unit` and gives false.
bool basis_damaged(int unit, const std::string& what) {
  file_damage_report(unit, what);
  return false;
}

// k counts key words from 1, as the messages do, so k = 7 shows KEY[6].
std::string basis_key_text(std::span<const std::int32_t> KEY, int k) {
  return "KEY(" + std::to_string(k) + ") " + std::to_string(KEY[static_cast<std::size_t>(k - 1)]);
}

// The key of the basis run's static results file on `unit`: a table of
// the arrays up to step `step` at least, and the table, the names and the
// next free record among the file's records. (A table longer than this
// run's MFP is refused by its reader.)
bool basis_key_fits(int unit, std::span<const std::int32_t> KEY, std::int64_t step, int LUNPRI) {
  const std::int64_t records = unit_record_count(unit);
  // Step k ends with array 3k+14, so a restart after step 2 needs a table of at least 20 arrays,
  // and step 0 needs 14. The sum is formed in 64 bits so that a large step cannot overflow it.
  const std::int64_t last_array = 3 * step + 14;
  if (KEY[1] < last_array) {
    return basis_damaged(LUNPRI, basis_key_text(KEY, 2) + ": NOT A TABLE OF ARRAYS 1 TO " +
                                     std::to_string(last_array));
  }
  for (const int k : {3, 6, 7}) {
    const std::int64_t at = KEY[static_cast<std::size_t>(k - 1)];
    // Word 7 is the next free record and may lie one past the end of the file: with 50 records, 51
    // is accepted for word 7 but refused for words 3 and 6. Record 1 is refused for all three.
    if (at >= 2 && at <= records + (k == 7 ? 1 : 0)) continue;
    return basis_damaged(LUNPRI, basis_key_text(KEY, k) + ": NO RECORD OF THE " +
                                     std::to_string(records) + " ON FILE");
  }
  return true;
}

// The table MFP of the basis run's static results file on `unit`, as read
// with its key KEY, against what a restart after step `step` continues:
// each stored array whole on the file and before the next free record, the
// table and the names too, and the control record and the arrays of the
// steps up to `step`, when stored, of their lengths (NNODIS x NNOD
// displacements, 3 NNOD coordinates, NRES x NELSTR element results).
// Otherwise the damage is reported.
bool basis_table_fits(int unit, std::span<const std::int32_t> KEY,
                      std::span<const std::int32_t> MFP, std::int64_t step,
                      std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> MPAR,
                      int LUNPRI) {
  const std::int64_t records = unit_record_count(unit);
  // Counts and record numbers are widened to 64 bits here, so the products and sums below cannot
  // overflow on a damaged key.
  const std::int64_t table = KEY[1], table_at = KEY[2], names = KEY[4], names_at = KEY[5];
  const std::int64_t next = KEY[6];
  const auto damaged = [&](const std::string& what) { return basis_damaged(LUNPRI, what); };
  const auto key_text = [&](int k) { return basis_key_text(KEY, k); };
  // Records from 2 on hold the table, the names and the arrays, all before
  // the next free record.
  const auto stored = [&](std::int64_t first, std::int64_t words, const std::string& what) {
    // The words are rounded up to whole records: kRecordWords + 1 words from record 5 on take two
    // records, so the last is 6.
    const std::int64_t last = first + (words + kRecordWords - 1) / kRecordWords - 1;
    // A count of zero or less fails as well, and the last record must lie before the next free
    // one, which itself may be at most one past the file.
    if (first >= 2 && words >= 1 && last < next && next <= records + 1) return true;
    return damaged(what + " AT RECORDS " + std::to_string(first) + " TO " + std::to_string(last) +
                   ", NOT BEFORE " + key_text(7) + " ON " + std::to_string(records) +
                   " RECORDS");
  };
  // The table takes two words per array, its first record and its element count. Both areas are
  // checked before the loop relies on the entries.
  if (!stored(table_at, 2 * table, "THE TABLE OF " + key_text(3)) ||
      !stored(names_at, 2 * names, "THE NAMES OF " + key_text(6))) {
    return false;
  }
  for (std::int64_t n = 1; n <= table; ++n) {
    const std::int64_t first = MFP[static_cast<std::size_t>(2 * n - 2)];
    const std::int64_t count = MFP[static_cast<std::size_t>(2 * n - 1)];
    // A first record of zero or less marks an array that is not stored, which is no damage.
    if (first <= 0) continue;
    if (!stored(first, count * basis_array_words(n),
                "ARRAY " + std::to_string(n) + " OF " + std::to_string(count) + " ELEMENTS")) {
      return false;
    }
  }
  // The arrays the restart reads and continues, when stored, with their
  // lengths.
  const std::int64_t nnod = MPAR[0];
  // MFP is indexed without a test of n against the table length. That holds because basis_key_fits
  // has already asked for a table reaching 3 * step + 14.
  const auto length_is = [&](std::int64_t n, std::int64_t count) {
    const std::int64_t held = MFP[static_cast<std::size_t>(2 * n - 1)];
    if (MFP[static_cast<std::size_t>(2 * n - 2)] <= 0 || held == count) return true;
    return damaged("ARRAY " + std::to_string(n) + " OF " + std::to_string(held) +
                   " ELEMENTS, NOT " + std::to_string(count));
  };
  if (!length_is(1, kControlWords)) return false;
  // Step 2, for example, checks arrays 18, 19 and 20. One factor of each product is 64 bits wide,
  // so large models do not overflow the expected length.
  for (std::int64_t k = 1; k <= step; ++k) {
    if (!length_is(3 * k + 12, std::int64_t{KEYPAR[6]} * nnod) ||
        !length_is(3 * k + 13, 3 * nnod) ||
        !length_is(3 * k + 14, std::int64_t{KEYPAR[11]} * KEYPAR[68])) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Finds the group through its place in the pointer tables: 9, 10 and 11 for procedures 3, 4 and 5.
// The positions given back are one-based, and a caller need test just the integer one, since both
// are cleared when it is unusable.
AnalysisGroupPositions analysis_group_positions(std::span<std::int32_t> IWA, int ICMETH) {
  const ArrayViews a(IWA);
  const auto intinp = a.ints(kIntinp);
  const auto idgint = a.ints(kIdgint);
  const auto idgrea = a.ints(kIdgrea);
  const auto group_at = [&](int g, std::span<std::int32_t> table) {
    // A pointer table that is absent or too short reads as 0, the same as a group not given.
    return static_cast<int>(table.size()) >= g ? table[static_cast<std::size_t>(g - 1)] : 0;
  };
  AnalysisGroupPositions p;
  switch (ICMETH) {
    case 3:
      p.integers = group_at(9, idgint);
      // The real data wanted start four words into the group. The test keeps a missing group at 0,
      // where the plain sum would give position 4.
      p.reals = group_at(9, idgrea) > 0 ? group_at(9, idgrea) + 4 : 0;
      break;
    case 4: {
      const int q = group_at(10, idgint);
      // The first word of the group tells how many words to pass over: with q = 20 and a value of
      // 3 there, the load-group data start at 25. q is held against the size of INTINP before it
      // serves as an index.
      if (q > 0 && q <= static_cast<int>(intinp.size()))
        p.integers = q + intinp[static_cast<std::size_t>(q - 1)] + 2;
      p.reals = group_at(10, idgrea);
      break;
    }
    case 5:
      p.integers = group_at(11, idgint);
      p.reals = group_at(11, idgrea);
      break;
    default:
      break;
  }
  // An integer position outside INTINP also drops the real position, so the two are never given
  // back half valid.
  if (p.integers <= 0 || p.integers > static_cast<int>(intinp.size())) p = {};
  return p;
}

// Hands load_group_steps the rest of INTINP from the load-group data on. The early return keeps
// the subtraction below from starting at -1 when there is no group.
int run_load_steps(std::span<std::int32_t> IWA, int ICMETH) {
  const AnalysisGroupPositions p = analysis_group_positions(IWA, ICMETH);
  if (p.integers <= 0) return 0;
  return load_group_steps(
      ArrayViews(IWA).ints(kIntinp).subspan(static_cast<std::size_t>(p.integers - 1)));
}

void pack_run_title(std::span<const std::string> title, std::span<std::int32_t> words) {
  // Each line fills 15 words, so the third takes words 31 to 45. A line not given is stored as
  // blanks and a longer one is cut after 60 characters; words must hold 45.
  for (std::size_t l = 0; l < 3; ++l) {
    const std::string_view line = l < title.size() ? std::string_view(title[l]) : "";
    std::string text(line.substr(0, std::min<std::size_t>(line.size(), 60)));
    text.resize(60, ' ');
    pack_text(text, words.subspan(l * 15, 15));
  }
}

std::array<std::int32_t, kControlWords> start_control_record(std::span<std::int32_t> IWA,
                                                             int analysis_type, int ICMETH,
                                                             int NSTVAR) {
  const ArrayViews a(IWA);
  const auto keypar = a.ints(kKeypar);
  const auto mpar = a.ints(kMpar);
  const int nelstr = keypar[68], nelart = keypar[69];
  // Starting from zeros leaves words 6 to 9 and 12 to 20 at 0, as no line below sets them.
  std::array<std::int32_t, kControlWords> control{};
  control[0] = analysis_type;
  control[1] = ICMETH;
  control[2] = nelstr;
  control[3] = mpar[0];
  // Procedure 1 reckons the length from the element counts: 10 of NELSTR and 2 of nelart give 2 *
  // 10 + 3 * 2 = 26. The other procedures take word 15 of MPAR.
  control[4] = ICMETH == 1 ? 2 * nelstr + 3 * nelart : mpar[14];
  // With 10 load steps and NSTVAR 5 the total is 15; procedure 1 stores 0 whatever NSTVAR is.
  control[9] = ICMETH == 1 ? 0 : run_load_steps(IWA, ICMETH) + NSTVAR;
  control[10] = NSTVAR;
  return control;
}

void STAFIL(std::span<std::int32_t> IWA, int analysis_type, int ICMETH, int NSTVAR, int unit,
            std::span<std::int32_t> key, std::span<std::string> ids, std::span<std::int32_t> MPFSTA,
            std::span<const std::string> title, std::span<const std::int32_t> KEYPAR,
            std::span<const float> RKEY, std::span<const std::int32_t> IASEDA,
            std::span<const float> RASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IDRIS,
            std::span<const double> COOIN, std::span<const double> COOREF,
            std::span<const double> AXFCAT, int LUNPRI, int& IERR) {
  IERR = 0;
  const int nnod = ArrayViews(IWA).ints(kMpar)[0];
  const int nseg = KEYPAR[0], nidats = KEYPAR[1], nrdats = KEYPAR[2], ntlin = KEYPAR[14];
  const int nelstr = KEYPAR[68];
  const std::string_view tail = "ARRAYS TO FILE (IFNSTA) ***";
  // Gives void, so "return failed(label)" reports and leaves in one statement. The label tells
  // which transfer failed.
  const auto failed = [&](int label) { transfer_failed("STAFIL", tail, label, LUNPRI, IERR); };

  std::span<std::int32_t> packed = title_array(IWA, IERR);
  if (IERR != 0) return failed(1010);
  pack_run_title(title, packed);

  int ierr = 0;
  // Code 2 goes before the arrays and code 3 after them, because the pointer table is complete
  // only when the last array has been written.
  PUTKAR(unit, key, ids, MPFSTA, 2, ierr);
  if (ierr != 0) return failed(1100);

  const std::array<std::int32_t, kControlWords> control =
      start_control_record(IWA, analysis_type, ICMETH, NSTVAR);
  const int nkeypar = DMSINF(IWA, kKeypar, 1);

  // Pairs each array with its file number, length and error label, so that one loop body serves
  // arrays of different sizes.
  struct IntRecord {
    std::span<const std::int32_t> data;
    int number, count, label;
  };
  for (const IntRecord& r :
       {IntRecord{control, 1, kControlWords, 1105}, IntRecord{KEYPAR, 2, nkeypar, 1110}}) {
    PUTIAR(key, MPFSTA, r.data, r.number, r.count, LUNPRI, ierr);
    if (ierr != 0) return failed(r.label);
  }
  PUTRAR(key, MPFSTA, RKEY, 3, 15, 1, LUNPRI, ierr);
  if (ierr != 0) return failed(1120);
  PUTIAR(key, MPFSTA, packed, 4, kTitleWords, LUNPRI, ierr);
  if (ierr != 0) return failed(1125);
  PUTRAR(key, MPFSTA, RASEDA, 5, nrdats * nseg, 1, LUNPRI, ierr);
  if (ierr != 0) return failed(1128);
  for (const IntRecord& r :
       {IntRecord{IASEDA, 8, nidats * nseg, 1150}, IntRecord{IASNC, 9, nelstr, 1160},
        IntRecord{LINFEM, 10, 2 * ntlin, 1170}, IntRecord{IDRIS, 11, 4, 1180}}) {
    PUTIAR(key, MPFSTA, r.data, r.number, r.count, LUNPRI, ierr);
    if (ierr != 0) return failed(r.label);
  }
  // The count goes up by 11, the highest number so far, although arrays 6 and 7 are not written
  // here.
  key[0] += 11;

  if (ICMETH != 5) {
    PUTDAR(key, MPFSTA, COOIN, 12, 3 * nnod, 2, LUNPRI, ierr);
    if (ierr != 0) return failed(1190);
    // The stressfree start of procedure 4 leaves one value in AXFCAT, not
    // one per element: the file array keeps its length and holds zeros.
    std::vector<double> axf(static_cast<std::size_t>(std::max(nelstr, 0)), 0.0);
    // The copy is all or nothing: an AXFCAT shorter than NELSTR leaves the whole array at zero.
    if (ICMETH != 4 && AXFCAT.size() >= axf.size())
      std::copy_n(AXFCAT.begin(), axf.size(), axf.begin());
    PUTDAR(key, MPFSTA, axf, 13, nelstr, 2, LUNPRI, ierr);
    if (ierr != 0) return failed(1200);
    key[0] += 2;
  } else {
    PUTDAR(key, MPFSTA, COOREF, 12, 3 * nnod, 2, LUNPRI, ierr);
    if (ierr != 0) return failed(1210);
    // Array 13 is left out here, so procedure 5 raises key word 1 by 12 in all and the others by
    // 13.
    key[0] += 1;
  }
  PUTKAR(unit, key, ids, MPFSTA, 3, ierr);
  if (ierr != 0) return failed(1220);
}

void INISTA(std::span<std::int32_t> IWA, int analysis_type, int ICMETH, int NSTVAR, int unit,
            std::span<std::int32_t> key, std::span<std::string> ids, std::span<std::int32_t> MPFSTA,
            std::span<const std::string> title, std::span<const std::int32_t> KEYPAR, int LUNPRI,
            int& IERR) {
  IERR = 0;
  const std::string_view tail = "ARRAYS TO/FROM FILE (IFNSTA) ***";
  const auto failed = [&](int label) { transfer_failed("INISTA", tail, label, LUNPRI, IERR); };
  // The basis run's last stored step comes from its dump: the step count
  // it gives is reckoned in 64 bits and must fit the control record.
  if (KEYPAR.size() < 47) {
    file_damage_report(LUNPRI, "KEYPAR OF THE BASIS RUN HOLDS NO LAST STORED STEP");
    return failed(1000);
  }
  const std::int64_t nsteps = run_load_steps(IWA, ICMETH);
  const std::int64_t restart_step = KEYPAR[46];
  // With 10 load steps and NSTVAR 5, a restart after step 12 gives 12 - 10 + 5 = 7 variation steps
  // and 17 in all. A restart after step 8 still lies among the load steps and gives 5 and 15.
  const std::int64_t nvx = restart_step > nsteps ? restart_step - nsteps + NSTVAR : NSTVAR;
  const std::int64_t ntot = nsteps + nvx;
  // This bound is what lets ntot and nvx be narrowed to 32-bit control words further down.
  if (restart_step < 0 || nvx < 0 || ntot > INT32_MAX) {
    file_damage_report(LUNPRI, "LAST STORED STEP " + std::to_string(restart_step) +
                                   " (KEYPAR WORD 47) BEYOND THE STEPS OF A RUN");
    return failed(1000);
  }

  std::span<std::int32_t> packed = title_array(IWA, IERR);
  if (IERR != 0) return failed(1010);
  pack_run_title(title, packed);

  int ierr = 0;
  GETKAR(unit, key, ids, MPFSTA, 4, ierr);
  // Only a negative status stops the restart. A positive one is cleared on the next line, since
  // the transfers after it treat any non-zero status as failure.
  if (ierr < 0) return failed(1100);
  ierr = 0;
  std::array<std::int32_t, kControlWords> control{};
  // The basis run's record is read first so that the words not set below, 3 to 5 and 14 to 20,
  // carry over unchanged.
  GETIAR(unit, MPFSTA, control, 1, LUNPRI, ierr);
  if (ierr != 0) return failed(1100);
  control[0] = analysis_type;
  control[1] = ICMETH;
  // Clears words 6 to 9; the end of the range is not included.
  std::fill(control.begin() + 5, control.begin() + 9, 0);
  control[9] = static_cast<std::int32_t>(ntot);
  control[10] = static_cast<std::int32_t>(nvx);
  control[11] = 0;
  control[12] = 0;
  PUTIAR(key, MPFSTA, control, 1, kControlWords, LUNPRI, ierr);
  if (ierr != 0) return failed(1105);
  PUTIAR(key, MPFSTA, KEYPAR, 2, DMSINF(IWA, kKeypar, 1), LUNPRI, ierr);
  if (ierr != 0) return failed(1110);
  PUTIAR(key, MPFSTA, packed, 4, kTitleWords, LUNPRI, ierr);
  if (ierr != 0) return failed(1125);
  // Written last, so that the stored key and table take in the three arrays just written.
  PUTKAR(unit, key, ids, MPFSTA, 4, ierr);
  if (ierr != 0) return failed(1220);
}

bool basis_results_fit(std::span<std::int32_t> IWA, int unit, std::span<std::int32_t> KEY,
                       std::span<std::string> ids, std::span<std::int32_t> MFP, int step,
                       int LUNPRI) {
  int ierr = 0;
  // The file is read in two stages: the key alone, then the table. The key check stands between
  // them because the table's length and place come from the key. Any non-zero status refuses the
  // file here, a positive one too.
  GETKAR(unit, KEY, ids, MFP, 1, ierr);
  if (ierr != 0 || !basis_key_fits(unit, KEY, step, LUNPRI)) return false;
  GETKAR(unit, KEY, ids, MFP, 3, ierr);
  if (ierr != 0) return false;
  const ArrayViews a(IWA);
  return basis_table_fits(unit, KEY, MFP, step, a.ints(kKeypar), a.ints(kMpar), LUNPRI);
}

}  // namespace tendra
