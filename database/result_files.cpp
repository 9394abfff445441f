/*
 * Stores numbered arrays on a direct-access result file and reads them back. A ten-word KEY says
 * where things lie, and a table MFP holds a start record and an element count for each array. The
 * PUT writers append at the next free record KEY(7) and change KEY and MFP in memory only, so
 * PUTKAR has to follow to bring both to the file. Reading goes the other way: GETKAR fetches key,
 * names and table before the GET readers can find an array. The typed routines share put_array and
 * get_array, and result_file_fits checks key and table against the file.
 */
#include "database/result_files.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/record_transfer.h"
#include "base/units.h"
#include "database/dms_messages.h"
#include "database/file_damage.h"
#include "database/work_array.h"

namespace tendra {

namespace {

// In this code word 2 holds the number of table entries, 3 the record of the table, 5 the number
// of names, 6 the record of the names, 7 the next free record and 10 the file unit.
constexpr int kKeyWords = 10;

std::int32_t& key(std::span<std::int32_t> k, int i) {
  assert(i >= 1 && static_cast<std::size_t>(i) <= k.size());
  return k[static_cast<std::size_t>(i - 1)];
}

std::size_t table_entries(std::span<const std::int32_t> mfp) {
  return mfp.size() / 2;
}

// i = 1 is the start record of array n and i = 2 its element count; array 3 has them at indexes 4
// and 5.
std::int32_t& fp(std::span<std::int32_t> mfp, int i, int n) {
  return mfp[static_cast<std::size_t>(2 * (n - 1) + (i - 1))];
}
std::int32_t fp(std::span<const std::int32_t> mfp, int i, int n) {
  return mfp[static_cast<std::size_t>(2 * (n - 1) + (i - 1))];
}

// A word count for the transfer routines; counts beyond 32 bits are refused
// there as lengths beyond the array.
int word_count(std::int64_t n) {
  return n > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                             : static_cast<int>(n);
}

// Name k (from 0) is stored in words 2k and 2k+1: six characters and two blanks.
void names_to_words(std::span<const std::string> names, std::span<std::int32_t> buf, int n) {
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    pack_text(fixed_width(names[k], 6), buf.subspan(2 * k, 2));
  }
}

// A name comes back as its six characters in a text of at least six.
void words_to_names(std::span<const std::int32_t> buf, std::span<std::string> names, int n) {
  for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
    std::string& s = names[k];
    s = fixed_width(unpack_text(buf.subspan(2 * k, 2)).substr(0, 6),
                    std::max<std::size_t>(s.size(), 6));
  }
}

void illegal_key_line(int unit, int word) {
  unit_write(unit, Line().A("       KEY( ").I(word, 3).A(" ) HAS ILLEGAL VALUE ").str());
}

// A failed transfer on file iunit (I/O status `status`): IERR = -1, the error
// stack entry of `routine` and the transfer line on the print unit.
void transfer_failure(std::string_view routine, int label, int unit, int iunit, int status,
                      int& IERR) {
  IERR = -1;
  ERRRTN(routine, label, unit, IERR);
  unit_write(unit, Line()
                       .A("       FILE ")
                       .I(iunit, 3)
                       .A(" TRANSFER IN ERROR, ERROR CODE = ")
                       .I(std::abs(static_cast<std::int64_t>(status)), 5)
                       .str());
}

}  // namespace

// IOP 2 writes the names with the key, 3 the table, 4 and above both, and a lower value the key
// alone. Names and table go first because placing them changes KEY(3), KEY(6) and KEY(7), which
// the key record has to carry.
void PUTKAR(int IUNIT, std::span<std::int32_t> KEY, std::span<const std::string> NAMES,
            std::span<std::int32_t> MFP, int IOP, int& IERR) {
  assert(KEY.size() >= kKeyWords);
  const int pu = INSPAR(2);
  const int first = INSPAR(3);
  IERR = 0;
  int st = 0;
  auto transfer_failed = [&] { transfer_failure("PUTKAR", 930, pu, IUNIT, st, IERR); };
  // Writes n words of `w` at their record KEY(at), or, when they have none
  // yet, at the next free record KEY(7), which they then take.
  auto write_at = [&](int at, std::span<std::int32_t> w, int n) {
    int rec = key(KEY, at) > 0 ? key(KEY, at) : key(KEY, 7);
    const int first = rec;
    DATRAN(IUNIT, 1, rec, w, n, st);
    if (st != 0) return false;
    // KEY changes only after a good transfer. With KEY(3) = 0 and KEY(7) = 2, a table that fills
    // records 2 to 4 gives KEY(3) = 2 and KEY(7) = 5. A later write goes to record 2 again and
    // leaves KEY(7) alone, so KEY(2) and KEY(5) must not grow once the parts are placed.
    if (key(KEY, at) <= 0) {
      key(KEY, at) = first;
      key(KEY, 7) = rec;
    }
    return true;
  };

  if (key(KEY, 7) <= 0) {
    // Values left in KEY(3) or KEY(6) would send write_at to records that were never placed; zeros
    // make it take the next free one.
    if (unit_record_count(IUNIT) == 0) {
      // A new, empty file: nothing is placed on it yet.
      key(KEY, 3) = 0;
      key(KEY, 6) = 0;
    } else {
      int rec = first;
      DATRAN(IUNIT, 2, rec, KEY, kKeyWords, st);
      if (st != 0) return transfer_failed();
    }
    key(KEY, 7) = first + 1;
  }

  if (IOP >= 3) {
    // Two words for each array, doubled in 64 bits so that a wild KEY(2) cannot overflow before
    // the test.
    const std::int64_t words = 2 * static_cast<std::int64_t>(key(KEY, 2));
    if (words < 1 || words > static_cast<std::int64_t>(MFP.size())) {
      IERR = -2;
      ERRRTN("PUTKAR", 910, pu, IERR);
      illegal_key_line(pu, 2);
      return;
    }
    if (!write_at(3, MFP, static_cast<int>(words))) return transfer_failed();
  }

  if (IOP == 2 || IOP >= 4) {
    const int nnam = key(KEY, 5);
    if (nnam < 1 || static_cast<std::size_t>(nnam) > NAMES.size()) {
      IERR = 0;
      ERRRTN("PUTKAR", 990, pu, IERR);
      if (nnam >= 1) illegal_key_line(pu, 5);
      return;
    }
    std::vector<std::int32_t> buf(2 * static_cast<std::size_t>(nnam));
    names_to_words(NAMES, buf, nnam);
    if (!write_at(6, buf, 2 * nnam)) return transfer_failed();
  }

  // GETKAR compares this word with its own unit to recognise the key, and the array writers take
  // their file from it.
  key(KEY, 10) = IUNIT;
  int rec = first;
  DATRAN(IUNIT, 1, rec, KEY, kKeyWords, st);
  if (st != 0) return transfer_failed();
  IERR = 0;
}

// IOP 1 reads the key alone, 2 the names alone, 3 the table alone and any other value key, names
// and table in that order. For 2 and 3 KEY must already be filled, as the records and lengths come
// from it.
void GETKAR(int IUNIT, std::span<std::int32_t> KEY, std::span<std::string> NAMES,
            std::span<std::int32_t> MFP, int IOP, int& IERR) {
  assert(KEY.size() >= kKeyWords);
  const int pu = INSPAR(2);
  IERR = 0;
  int st = 0;
  auto transfer_failed = [&] { transfer_failure("GETKAR", 950, pu, IUNIT, st, IERR); };
  // The code is the negated number of the bad word: -6 points at KEY(6). The whole key is listed
  // after the message.
  auto illegal_key = [&](int code, int label, int word) {
    IERR = code;
    ERRRTN("GETKAR", label, pu, IERR);
    illegal_key_line(pu, word);
    unit_write(pu, "");
    for (int i = 1; i <= kKeyWords; ++i) {
      std::string tag = "KEY(" + std::to_string(i) + ")";
      tag.resize(8, ' ');
      unit_write(pu, Line().X(10).A(tag).A(":").I(key(KEY, i), 6).str());
    }
    unit_write(pu, "");
    unit_write(pu, "");
  };

  if (IOP != 2 && IOP != 3) {
    int rec = INSPAR(3);
    DATRAN(IUNIT, 2, rec, KEY, kKeyWords, st);
    if (st != 0) return transfer_failed();
    // A key that names another unit ends the call with 1 and no message. KEY then holds what the
    // file gave, while NAMES and MFP are untouched.
    if (key(KEY, 10) != IUNIT) {
      IERR = 1;
      return;
    }
    if (IOP == 1) return;
  }

  if (IOP != 3) {
    if (key(KEY, 6) < 1) return illegal_key(-6, 910, 6);
    const int nnam = key(KEY, 5);
    if (nnam < 1 || static_cast<std::size_t>(nnam) > NAMES.size()) {
      return illegal_key(-5, 920, 5);
    }
    std::vector<std::int32_t> buf(2 * static_cast<std::size_t>(nnam));
    int rec = key(KEY, 6);
    DATRAN(IUNIT, 2, rec, buf, 2 * nnam, st);
    if (st != 0) return transfer_failed();
    KEYCNV(NAMES, buf, nnam, 2, pu, IERR);
    if (IERR != 0) {
      ERRRTN("GETKAR", 990, pu, IERR);
      return;
    }
    if (IOP == 2) return;
  }

  if (key(KEY, 3) < 1) return illegal_key(-3, 930, 3);
  const std::int64_t words = 2 * static_cast<std::int64_t>(key(KEY, 2));
  if (words < 1 || words > static_cast<std::int64_t>(MFP.size())) {
    return illegal_key(-2, 940, 2);
  }
  int rec = key(KEY, 3);
  DATRAN(IUNIT, 2, rec, MFP, static_cast<int>(words), st);
  if (st != 0) return transfer_failed();
  IERR = 0;
}

namespace {

// The array writers: one routine whatever the element type, since only the
// caller's view of the words differs. `nwe_line` adds the NWE line of the
// real and double-precision writers to the debug block.
void put_array(std::string_view name, std::span<std::int32_t> KEY, std::span<std::int32_t> MFP,
               std::span<const std::int32_t> data, int N, int NE, int W, bool nwe_line, int IPRINT,
               int& IERR) {
  assert(KEY.size() >= kKeyWords);
  // The file comes from the key, not from an argument, so KEY(10) must be set before an array can
  // be written.
  const int lfu = key(KEY, 10);
  const int maxarr = key(KEY, 2);
  int ignored = 0;
  auto debug_block = [&] {
    unit_write(IPRINT, "");
    unit_write(IPRINT, "       DEBUG - INFORMATION ");
    unit_write(IPRINT, "");
    if (nwe_line) {
      unit_write(IPRINT,
                 Line().A("       Logical file unit................: LFU    =").I(lfu, 8).str());
      unit_write(IPRINT,
                 Line().A("       Array number.....................: NUMBER =").I(N, 8).str());
      unit_write(IPRINT,
                 Line().A("       Maximum array number.............: MAXARR =").I(maxarr, 8).str());
      unit_write(IPRINT,
                 Line().A("       Number of elements...............: NE     =").I(NE, 8).str());
      unit_write(IPRINT,
                 Line().A("       Number of words per real element.: NWE    =").I(W, 8).str());
    } else {
      unit_write(IPRINT,
                 Line().A("       Logical file unit...................: LFU    =").I(lfu, 8).str());
      unit_write(IPRINT,
                 Line().A("       Array number........................: NUMBER =").I(N, 8).str());
      unit_write(
          IPRINT,
          Line().A("       Maximum array number................: MAXARR =").I(maxarr, 8).str());
      unit_write(IPRINT,
                 Line().A("       Number of elements..................: NE     =").I(NE, 8).str());
    }
    PRIIAR("KEY   ", kKeyWords, KEY, IPRINT, ignored);
  };

  // The table given may be shorter than KEY(2) says (a key read from a file).
  if (N < 1 || N > maxarr || static_cast<std::size_t>(N) > table_entries(MFP)) {
    IERR = -4;
    ERRRTN(name, 900, IPRINT, IERR);
    unit_write(IPRINT, "       FILE TRANSFER ERROR");
    unit_write(IPRINT, "       Aarray number outside legal range ");
    debug_block();
    return;
  }
  if (lfu < 1) {
    IERR = -1;
    ERRRTN(name, 910, IPRINT, IERR);
    unit_write(IPRINT, "       FILE UNIT (KEY(10)) INCORRECT (LT.1) ");
    return;
  }
  int rec = 0;
  std::int64_t words = 0;
  // A positive NE adds the array at the next free record and points its entry there; records of an
  // earlier copy are not reused. NE = 0 writes it again in place with the stored length. With
  // KEY(7) = 12, N = 3 and NE = 500 the entry becomes 12 and 500, and a later NE = 0 writes 500
  // elements at record 12 again.
  if (NE > 0) {
    fp(MFP, 1, N) = key(KEY, 7);
    fp(MFP, 2, N) = NE;
    rec = key(KEY, 7);
    words = static_cast<std::int64_t>(W) * NE;
  } else {
    rec = fp(MFP, 1, N);
    words = static_cast<std::int64_t>(W) * fp(MFP, 2, N);
    if (words < 1 || rec < 1 || words > static_cast<std::int64_t>(data.size())) {
      IERR = -2;
      ERRRTN(name, 920, IPRINT, IERR);
      unit_write(IPRINT, Line().A("       ARRAY -MFP- INCORRECT FOR ARRAY NO. ").I(N, 8).str());
      unit_write(IPRINT, Line().A("       NE =").I(NE, 5).str());
      PRIIAR("MFP(I)", 2, MFP.subspan(static_cast<std::size_t>(2 * (N - 1)), 2), IPRINT, ignored);
      PRIIAR("KEY   ", kKeyWords, KEY, IPRINT, ignored);
      return;
    }
  }
  // The transfer only reads the words when writing.
  const std::span<std::int32_t> out(const_cast<std::int32_t*>(data.data()), data.size());
  int st = 0;
  DATRAN(lfu, 1, rec, out, word_count(words), st);
  if (st != 0) {
    IERR = -3;
    ERRRTN(name, 930, IPRINT, IERR);
    unit_write(IPRINT, "       FILE TRANSFER ERROR");
    unit_write(IPRINT, Line()
                           .A("       Computer dependant error code (absolute value): ")
                           .I(std::abs(static_cast<std::int64_t>(st)), 5)
                           .str());
    unit_write(IPRINT, "       Cfr computer manuals for a description");
    debug_block();
    return;
  }
  IERR = 0;
  // DATRAN leaves rec at the record after the array, which is the next free one. After a failed
  // transfer KEY(7) stays where it was. A rewrite with NE = 0 takes no new records.
  if (NE != 0) key(KEY, 7) = rec;
}

void file_array_line(int unit, int iunit, int n) {
  unit_write(unit, Line().A("       FILE NO. ").I(iunit, 4).X(5).A("ARRAY NO. ").I(n, 8).str());
}

void get_array(std::string_view name, int IUNIT, std::span<const std::int32_t> MFP,
               std::span<std::int32_t> dest, int N, int W, int IPRINT, int& IERR) {
  // A number outside the table given is not on the file as far as the caller
  // can know.
  if (N < 1 || static_cast<std::size_t>(N) > table_entries(MFP) || fp(MFP, 1, N) < 1) {
    IERR = -2;
    ERRRTN(name, 95, IPRINT, IERR);
    unit_write(IPRINT, "       FILE TRANSFER ERROR");
    file_array_line(IPRINT, IUNIT, N);
    unit_write(IPRINT, "       IS NOT STORED ON FILE");
    return;
  }
  // The length comes from the table in elements, so W has to be the value used when the array was
  // written.
  const std::int64_t words = static_cast<std::int64_t>(W) * fp(MFP, 2, N);
  if (words > static_cast<std::int64_t>(dest.size())) {
    IERR = -4;
    ERRRTN(name, 96, IPRINT, IERR);
    unit_write(IPRINT, "       FILE TRANSFER ERROR");
    file_array_line(IPRINT, IUNIT, N);
    unit_write(IPRINT, Line()
                           .A("       STORED LENGTH")
                           .I(words, 12)
                           .A(" WORDS EXCEEDS THE RECEIVING ARRAY")
                           .str());
    return;
  }
  int rec = fp(MFP, 1, N);
  int st = 0;
  DATRAN(IUNIT, 2, rec, dest, static_cast<int>(words), st);
  if (st != 0) {
    // Here the transfer status itself is returned; the other failures give the fixed codes -2 and
    // -4.
    IERR = st;
    ERRRTN(name, 90, IPRINT, IERR);
    unit_write(IPRINT, Line()
                           .A("       FILE TRANSFER ERROR, ERROR CODE = ")
                           .I(std::abs(static_cast<std::int64_t>(st)), 5)
                           .str());
    file_array_line(IPRINT, IUNIT, N);
    return;
  }
  IERR = 0;
}

}  // namespace

void PUTIAR(std::span<std::int32_t> KEY, std::span<std::int32_t> MFP,
            std::span<const std::int32_t> IA, int N, int NE, int IPRINT, int& IERR) {
  put_array("PUTIAR", KEY, MFP, IA, N, NE, 1, false, IPRINT, IERR);
}

void PUTRAR(std::span<std::int32_t> KEY, std::span<std::int32_t> MFP, std::span<const float> RA,
            int N, int NE, int NWE, int IPRINT, int& IERR) {
  put_array("PUTRAR", KEY, MFP, as_words(RA), N, NE, NWE, true, IPRINT, IERR);
}

void PUTDAR(std::span<std::int32_t> KEY, std::span<std::int32_t> MFP, std::span<const double> DA,
            int N, int NE, int NWE, int IPRINT, int& IERR) {
  // as_words views the same storage as 32-bit words: 100 doubles with NWE = 2 go out as 200 words.
  put_array("PUTDAR", KEY, MFP, as_words(DA), N, NE, NWE, true, IPRINT, IERR);
}

void GETIAR(int IUNIT, std::span<const std::int32_t> MFP, std::span<std::int32_t> IA, int N,
            int IPRINT, int& IERR) {
  get_array("GETIAR", IUNIT, MFP, IA, N, 1, IPRINT, IERR);
}

void GETRAR(int IUNIT, std::span<const std::int32_t> MFP, std::span<float> RA, int N, int NWE,
            int IPRINT, int& IERR) {
  get_array("GETRAR", IUNIT, MFP, as_words(RA), N, NWE, IPRINT, IERR);
}

void GETDAR(int IUNIT, std::span<const std::int32_t> MFP, std::span<double> DA, int N, int NWE,
            int IPRINT, int& IERR) {
  get_array("GETDAR", IUNIT, MFP, as_words(DA), N, NWE, IPRINT, IERR);
}

void KEYCNV(std::span<std::string> NAMES, std::span<std::int32_t> IBUF, int NNAM, int IOP,
            int IPRINT, int& IERR) {
  IERR = 0;
  const std::size_t fit = std::min(NAMES.size(), IBUF.size() / 2);
  assert(NNAM <= static_cast<int>(fit));
  const int n = NNAM < static_cast<int>(fit) ? NNAM : static_cast<int>(fit);
  if (IOP == 1) {
    names_to_words(NAMES, IBUF, n);
  } else if (IOP == 2) {
    words_to_names(IBUF, NAMES, n);
  } else {
    IERR = -1;
    unit_write(IPRINT,
               Line().A("       ** WRONG IOP :").I(IOP, 4).A(" LEGAL VALUES - 1 AND 2 ").str());
    unit_write(IPRINT, "");
  }
}

bool result_file_fits(std::span<const std::int32_t> KEY, std::span<const std::int32_t> MFP,
                      int IPRINT) {
  // A key this short has no unit word, so the answer is given without a report.
  if (KEY.size() < 10) return false;
  const std::int64_t records = unit_record_count(KEY[9]);
  // Reads in 64 bits, so the doubled counts below cannot overflow; inside this function it hides
  // the 32-bit accessor of the same name.
  const auto key = [&](int k) -> std::int64_t { return KEY[static_cast<std::size_t>(k - 1)]; };
  const auto key_text = [&](int k) { return "KEY(" + std::to_string(k) + ") " + std::to_string(key(k)); };
  const auto damaged = [&](const std::string& what) {
    file_damage_report(IPRINT, what);
    return false;
  };
  for (const int k : {3, 6, 7}) {
    // Records below 2 are refused. KEY(7) may lie one past the end: on a full file of 40 records
    // it is 41, while the table and the names must start within the 40.
    if (key(k) >= 2 && key(k) <= records + (k == 7 ? 1 : 0)) continue;
    return damaged(key_text(k) + ": NO RECORD OF THE " + std::to_string(records) + " ON FILE");
  }
  const std::int64_t next = key(7);
  const auto stored = [&](std::int64_t first, std::int64_t words, const std::string& what) {
    // Part of a record counts as a whole one: one word from record 5 ends at 5, and kRecordWords +
    // 1 words end at 6.
    const std::int64_t last = first + (words + kRecordWords - 1) / kRecordWords - 1;
    if (first >= 2 && words >= 1 && last < next) return true;
    return damaged(what + " AT RECORDS " + std::to_string(first) + " TO " + std::to_string(last) +
                   ", NOT BEFORE " + key_text(7) + " ON " + std::to_string(records) + " RECORDS");
  };
  // The table takes two words per array and the names two per name. The first failing test reports
  // and ends the check, so one call gives at most one report.
  if (!stored(key(3), 2 * key(2), "THE TABLE OF " + key_text(2)) ||
      !stored(key(6), 2 * key(5), "THE NAMES OF " + key_text(5))) {
    return false;
  }
  // KEY(2) may promise more entries than MFP has room for; only pairs present in both are looked
  // at.
  const std::int64_t table = std::min<std::int64_t>(key(2), static_cast<std::int64_t>(MFP.size() / 2));
  for (std::int64_t n = 1; n <= table; ++n) {
    const std::int64_t first = MFP[static_cast<std::size_t>(2 * n - 2)];
    const std::int64_t count = MFP[static_cast<std::size_t>(2 * n - 1)];
    // An entry without a start record belongs to an array that was never written.
    if (first <= 0) continue;
    // The table does not hold the words per element, so the count is taken as words, the least
    // that the array can fill; wider elements occupy more.
    if (!stored(first, count, "ARRAY " + std::to_string(n) + " OF " + std::to_string(count) +
                                  " ELEMENTS")) {
      return false;
    }
  }
  return true;
}

}  // namespace tendra
