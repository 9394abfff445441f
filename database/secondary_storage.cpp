#include "database/secondary_storage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/record_transfer.h"
#include "base/units.h"
#include "database/checkpoint.h"
#include "database/control_data.h"
#include "database/dms_messages.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra {

using namespace dms;

namespace {

constexpr int kSlots = 5;

// Slot (1..5) whose unit is `unit`, 0 when none.
int slot_of(std::span<const std::int32_t> mcm, std::int32_t unit) {
  for (int k = 1; k <= kSlots; ++k) {
    if (mfu(mcm, k) == unit) return k;
  }
  return 0;
}

// The file slots and per-array file words exist only with secondary storage;
// without it those words belong to the name table or the working space.
bool secondary_ready(std::span<std::int32_t> mcm, int label, int& IERR) {
  if (has_secondary(mcm)) return true;
  report(mcm, 13, 0, 0, 0, label, IERR);
  return false;
}

// Words of array j with storage: the stretch MCP(j) .. MCP(j) + L - 1, or an
// empty span when the entries are corrupt.
std::span<std::int32_t> array_words(std::span<std::int32_t> mcm, int j) {
  const std::int64_t first = mcp(mcm, j);
  const std::int64_t l = static_cast<std::int64_t>(mad(mcm, j)) * mel(mcm, j);
  if (l < 1 || !inside(mcm, first, l)) return {};
  return mcm.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(l));
}

// Calls act(j) for every array number j of the list N1..N5 in list order; a
// number outside 6..NLA is reported (code 11) and ends the walk.
template <class Act>
void walk_arrays(std::span<std::int32_t> mcm, std::span<const int, 5> list, int label, int& IERR,
                 Act act) {
  walk_list(mcm, list, false, label, IERR, [&](std::int64_t j) {
    if (j <= 5 || j > nla(mcm)) {
      report(mcm, 11, j, 0, 0, label, IERR);
      return false;
    }
    return act(static_cast<int>(j));
  });
}

// Writes (or reads) the storage of array j to (from) its unit MFU(j) from
// record `rec` on; `rec` ends past the block. False after a reported failure.
bool transfer_array(std::span<std::int32_t> mcm, int j, bool write, int& rec, int label,
                    int& IERR) {
  const std::span<std::int32_t> a = array_words(mcm, j);
  if (a.empty()) {
    report(mcm, 13, 0, 0, 0, label, IERR);
    return false;
  }
  int st = 0;
  if (write) {
    DAWRIT(mfu(mcm, j), rec, a, static_cast<int>(a.size()), st);
  } else {
    DAREAD(mfu(mcm, j), rec, a, static_cast<int>(a.size()), st);
  }
  if (st != 0) {
    DAERRP(mfu(mcm, j), rec, word(mcm, 4), st);
    report(mcm, 19, j, 0, 0, label, IERR);
    return false;
  }
  return true;
}

}  // namespace

void DMSFIL(std::span<std::int32_t> MCM, int IUNIT, int IADDR, int LABEL, int& IERR) {
  if (!secondary_ready(MCM, LABEL, IERR)) return;
  if (IUNIT < 1 || IADDR < 1) {
    report(MCM, 17, 0, 0, 0, LABEL, IERR);
    return;
  }
  if (slot_of(MCM, IUNIT) != 0) {
    report(MCM, 2, IUNIT, 0, 0, LABEL, IERR);
    return;
  }
  for (int k = 1; k <= kSlots; ++k) {
    if (mfu(MCM, k) > 0) continue;
    if (mfu(MCM, k) < 0) {
      report(MCM, 13, 0, 0, 0, LABEL, IERR);
      return;
    }
    mfu(MCM, k) = IUNIT;
    mrk(MCM, k) = IADDR;
    return;
  }
  report(MCM, 28, 0, 0, 0, LABEL, IERR);
}

void DMSASG(std::span<std::int32_t> MCM, int IUNIT, int N1, int N2, int N3, int N4, int N5,
            int LABEL, int& IERR) {
  if (!secondary_ready(MCM, LABEL, IERR)) return;
  if (slot_of(MCM, IUNIT) == 0) {
    report(MCM, 18, IUNIT, 0, 0, LABEL, IERR);
    return;
  }
  const std::array<int, 5> list{N1, N2, N3, N4, N5};
  walk_arrays(MCM, list, LABEL, IERR, [&](int j) {
    mfu(MCM, j) = IUNIT;
    mrk(MCM, j) = 0;
    return true;
  });
}

void DMSSTO(std::span<std::int32_t> MCM, int N1, int N2, int N3, int N4, int N5, int LABEL,
            int& IERR) {
  if (!secondary_ready(MCM, LABEL, IERR)) return;
  const std::array<int, 5> list{N1, N2, N3, N4, N5};
  walk_arrays(MCM, list, LABEL, IERR, [&](int j) {
    if (mad(MCM, j) == 0 || mcp(MCM, j) == 0 || mfu(MCM, j) == 0) return true;
    int slot = 0;
    if (mrk(MCM, j) < 1) {
      slot = slot_of(MCM, mfu(MCM, j));
      if (slot == 0) {
        report(MCM, 13, 0, 0, 0, LABEL, IERR);
        return false;
      }
      mrk(MCM, j) = mrk(MCM, slot);
    }
    int rec = mrk(MCM, j);
    if (!transfer_array(MCM, j, true, rec, LABEL, IERR)) return false;
    if (slot != 0) mrk(MCM, slot) = rec;
    return true;
  });
}

void DMSFET(std::span<std::int32_t> MCM, int N1, int N2, int N3, int N4, int N5, int LABEL,
            int& IERR) {
  if (!secondary_ready(MCM, LABEL, IERR)) return;
  const std::array<int, 5> list{N1, N2, N3, N4, N5};
  walk_arrays(MCM, list, LABEL, IERR, [&](int j) {
    if (mad(MCM, j) == 0 || mfu(MCM, j) <= 0 || mrk(MCM, j) <= 0) return true;
    if (mcp(MCM, j) < 1) {
      const int before = IERR;
      int iadr = 0;
      ARRPLC(MCM, j, iadr, LABEL, IERR);
      if (IERR < before) return false;
    }
    int rec = mrk(MCM, j);
    return transfer_array(MCM, j, false, rec, LABEL, IERR);
  });
}

void DMSDMP(std::span<std::int32_t> MCM, int IUNIT, int& IREC, int LABEL, int& IERR) {
  int st = 0;
  DAWRIT(IUNIT, IREC, MCM, word(MCM, 2), st);
  if (st != 0) {
    DAERRP(IUNIT, IREC, word(MCM, 4), st);
    report(MCM, 19, 6, 0, 0, LABEL, IERR);
  }
}

namespace {

// The header words of control data as the opening and the name-table
// preparation leave them: anything else is not control data of this system.
bool header_valid(std::span<const std::int32_t> mcm) {
  const std::int64_t n = word(mcm, 6);
  const std::int64_t len = word(mcm, 2);
  if (n <= 10 || word(mcm, 1) != 2 * n || word(mcm, 7) != n || word(mcm, 8) != n) return false;
  if (!error_counter_valid(word(mcm, 3))) return false;
  const bool sec = word(mcm, 9) == n && word(mcm, 10) == n;
  if (!sec && (word(mcm, 9) != 0 || word(mcm, 10) != 0)) return false;
  const std::int64_t base = (sec ? 5 : 3) * n;
  return len == base || len == base + 2 * n;
}

// The control arrays describe themselves, the name table sits where its
// preparation puts it, and every element table holds legal values.
bool tables_valid(std::span<const std::int32_t> mcm) {
  const std::int64_t n = nla(mcm);
  const bool sec = has_secondary(mcm);
  const int ntab = sec ? 10 : 8;
  for (int k = 6; k <= ntab; ++k) {
    if (mel(mcm, k) != 1 || mcp(mcm, k) != (k - 6) * n + 1) return false;
  }
  const std::int64_t base = (sec ? 5 : 3) * n;
  const std::int64_t t = mcp(mcm, 5);
  if (word(mcm, 2) == base) {
    if (t != 0) return false;
  } else {
    if (t != base + 1) return false;
    const std::int64_t highest = word(mcm, t + 2);
    if (highest < 10 || highest > n) return false;
  }
  for (std::int64_t j = 11; j <= n; ++j) {
    if (mel(mcm, j) < 0 || mel(mcm, j) > 10 || mad(mcm, j) < 0) return false;
  }
  return true;
}

}  // namespace

void DMSRST(std::span<std::int32_t> MCM, int NWIWA, int IUNIT, int IREC, int IPRINT, int LABEL,
            int& IERR) {
  assert(NWIWA <= size_of(MCM));
  const std::int64_t nw = NWIWA < size_of(MCM) ? NWIWA : size_of(MCM);
  auto fail = [&](int code, std::int64_t i1, std::int64_t i2, std::int64_t i3) {
    DMSERR(code, static_cast<int>(i1), static_cast<int>(i2), static_cast<int>(i3), LABEL, IPRINT);
    --IERR;
    // The counter lowered is the one just read, which may be damaged: one
    // that no run could have left is replaced, never counted on.
    if (MCM.size() >= 3) MCM[2] = error_counter_valid(MCM[2]) ? MCM[2] - 1 : -1;
  };
  if (nw < kMinControlLength + 1) {
    fail(14, nw, kMinControlLength + 1 - nw, 6);
    return;
  }
  // The file's control data are read aside and checked before they replace
  // the work array's own: a file that is not a dump must leave the running
  // database as it was.
  int rec = IREC;
  int st = 0;
  std::array<std::int32_t, 10> head{};
  DAREAD(IUNIT, rec, head, 10, st);
  if (st != 0) {
    DAERRP(IUNIT, rec, IPRINT, st);
    fail(19, 6, 0, 0);
    return;
  }
  const std::int64_t len = word(std::span<const std::int32_t>(head), 2);
  if (len < kMinControlLength || len > 7 * static_cast<std::int64_t>(head[5]) ||
      !header_valid(head)) {
    fail(20, 0, 0, 0);
    return;
  }
  if (len + 1 > nw) {
    fail(14, nw, len + 1 - nw, 6);
    return;
  }
  std::vector<std::int32_t> control(static_cast<std::size_t>(len));
  rec = IREC;
  DAREAD(IUNIT, rec, control, static_cast<int>(len), st);
  if (st != 0) {
    DAERRP(IUNIT, rec, IPRINT, st);
    fail(19, 6, 0, 0);
    return;
  }
  if (!tables_valid(control)) {
    fail(20, 0, 0, 0);
    return;
  }
  std::copy(control.begin(), control.end(), MCM.begin());
  word(MCM, 4) = IPRINT;
  mcp(MCM, 1) = static_cast<std::int32_t>(len + 1);
  mcp(MCM, 2) = static_cast<std::int32_t>(nw);
  mcp(MCM, 3) = static_cast<std::int32_t>(len + 1);
  for (int j = 11; j <= nla(MCM); ++j) mcp(MCM, j) = 0;
  if (word(MCM, 5) == 0) clear_words(MCM, len + 1, nw - len);
}

bool dms_arrays_on_file(std::span<const std::int32_t> mcm, int unit) {
  if (!has_secondary(mcm)) return true;
  const std::int64_t records = unit_record_count(unit);
  if (records < 0) return true;
  for (std::int64_t j = 11; j <= nla(mcm); ++j) {
    if (mfu(mcm, j) != unit || mrk(mcm, j) < 1 || mel(mcm, j) < 1) continue;
    const std::int64_t words = static_cast<std::int64_t>(mad(mcm, j)) * mel(mcm, j);
    if (mrk(mcm, j) + (words + kRecordWords - 1) / kRecordWords - 1 > records) return false;
  }
  return true;
}

namespace {

// The stamp: two marks, the fingerprint's low and high words, and a check
// word, so that stray words in a record's end never read as a stamp.
constexpr int kStampWords = 5;

std::array<std::int32_t, kStampWords> stamp_words(std::uint64_t fingerprint) {
  const auto lo = static_cast<std::int32_t>(static_cast<std::uint32_t>(fingerprint));
  const auto hi = static_cast<std::int32_t>(static_cast<std::uint32_t>(fingerprint >> 32));
  const std::int32_t a = pack4("MODL");
  const std::int32_t b = pack4("FPRT");
  return {a, b, lo, hi, a ^ b ^ lo ^ hi ^ 0x2F5A1C3B};
}

// Length of the valid control data at record `irec` of `unit`, 0 when the
// file holds none. The length is bounded by the file, so that a damaged
// header cannot make a reader allocate more than the file holds.
std::int64_t control_length_on_file(int unit, int irec) {
  int rec = irec;
  int st = 0;
  std::array<std::int32_t, 10> head{};
  DAREAD(unit, rec, head, 10, st);
  if (st != 0 || !header_valid(head)) return 0;
  const std::int64_t len = head[1];
  const std::int64_t records = unit_record_count(unit);
  if (len < kMinControlLength || len > INT32_MAX || records < 0 ||
      irec - 1 + (len + kRecordWords - 1) / kRecordWords > records) {
    return 0;
  }
  return len;
}

// FNV-1a over the bytes of 32-bit words, little-endian as on file.
struct Fnv64 {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  void add(std::span<const std::int32_t> words) {
    for (const std::int32_t w : words) {
      auto u = static_cast<std::uint32_t>(w);
      for (int k = 0; k < 4; ++k, u >>= 8) {
        h ^= u & 0xFFU;
        h *= 0x100000001B3ULL;
      }
    }
  }
};

// The record of `unit` that holds the end of the control data at `irec`,
// and the word (from 0) where the stamp goes; false when there is no room
// for `words` words.
bool stamp_place(int unit, int irec, int& rec, int& at, int words = kStampWords) {
  const std::int64_t len = control_length_on_file(unit, irec);
  if (len == 0) return false;
  const std::int64_t used = len % kRecordWords;
  if (used == 0 || kRecordWords - used < words) return false;
  rec = static_cast<int>(irec + len / kRecordWords);
  at = static_cast<int>(used);
  return true;
}

// The run stamp after the model stamp: two marks, the three texts as two
// words each (characters 1-4, 5-6 and two blanks) and a check word.
constexpr int kRunStampWords = 9;

std::array<std::int32_t, kRunStampWords> run_stamp_words(std::span<const std::string> run) {
  std::array<std::int32_t, kRunStampWords> w{};
  w[0] = pack4("RUNI");
  w[1] = pack4("DENT");
  for (std::size_t k = 0; k < 3; ++k) {
    std::string text = k < run.size() ? run[k].substr(0, std::min<std::size_t>(run[k].size(), 6))
                                      : std::string();
    text.resize(6, ' ');
    w[2 + 2 * k] = pack4(text.substr(0, 4));
    w[3 + 2 * k] = pack4(text.substr(4, 2) + "  ");
  }
  std::int32_t check = 0x1B3C5A2F;
  for (int k = 0; k < kRunStampWords - 1; ++k) check ^= w[static_cast<std::size_t>(k)];
  w[kRunStampWords - 1] = check;
  return w;
}

}  // namespace

std::optional<std::uint64_t> dms_model_fingerprint(int unit, int irec) {
  const std::int64_t len = control_length_on_file(unit, irec);
  if (len == 0) return std::nullopt;
  std::vector<std::int32_t> control(static_cast<std::size_t>(len));
  int rec = irec;
  int st = 0;
  DAREAD(unit, rec, control, static_cast<int>(len), st);
  if (st != 0 || !tables_valid(control)) return std::nullopt;
  // What the model is: its arrays' sizes and words and its name table. Work
  // positions, units and file addresses are where a writer put them, and
  // the same model written again may put them elsewhere.
  const std::span<const std::int32_t> mcm(control);
  const std::int64_t n = nla(mcm);
  Fnv64 fnv;
  fnv.add(mcm.subspan(5, 1));
  const std::int64_t tables = (has_secondary(mcm) ? 5 : 3) * n;
  fnv.add(mcm.subspan(static_cast<std::size_t>(tables)));
  const std::int64_t records = unit_record_count(unit);
  std::vector<std::int32_t> words;
  for (std::int64_t j = 11; j <= n; ++j) {
    const std::array<std::int32_t, 3> head{static_cast<std::int32_t>(j), mad(mcm, j), mel(mcm, j)};
    fnv.add(head);
    if (mfu(mcm, j) <= 0 || mrk(mcm, j) < 1 || mad(mcm, j) < 1 || mel(mcm, j) < 1) continue;
    const std::int64_t nw = static_cast<std::int64_t>(mad(mcm, j)) * mel(mcm, j);
    if (nw > INT32_MAX || mrk(mcm, j) + (nw + kRecordWords - 1) / kRecordWords - 1 > records) {
      return std::nullopt;
    }
    words.resize(static_cast<std::size_t>(nw));
    rec = mrk(mcm, j);
    DAREAD(unit, rec, words, static_cast<int>(nw), st);
    if (st != 0) return std::nullopt;
    fnv.add(words);
  }
  return fnv.h;
}

std::optional<std::uint64_t> dms_model_stamp(int unit, int irec) {
  int rec = 0;
  int at = 0;
  if (!stamp_place(unit, irec, rec, at)) return std::nullopt;
  std::array<std::int32_t, kRecordWords> r{};
  int st = 0;
  DAREAD(unit, rec, r, kRecordWords, st);
  if (st != 0) return std::nullopt;
  const auto w =
      std::span<const std::int32_t>(r).subspan(static_cast<std::size_t>(at), kStampWords);
  const std::uint64_t fingerprint = static_cast<std::uint32_t>(w[2]) |
                                    static_cast<std::uint64_t>(static_cast<std::uint32_t>(w[3]))
                                        << 32;
  if (!std::equal(w.begin(), w.end(), stamp_words(fingerprint).begin())) return std::nullopt;
  return fingerprint;
}

int dms_stamp_from_model(int model_unit, int model_rec, int unit, int irec) {
  int rec = 0;
  int at = 0;
  if (!stamp_place(unit, irec, rec, at)) return 0;
  const std::optional<std::uint64_t> fingerprint = dms_model_fingerprint(model_unit, model_rec);
  if (!fingerprint) return 0;
  std::array<std::int32_t, kRecordWords> r{};
  int st = 0;
  int from = rec;
  DAREAD(unit, from, r, kRecordWords, st);
  if (st != 0) return st;
  const auto stamp = stamp_words(*fingerprint);
  std::copy(stamp.begin(), stamp.end(), r.begin() + at);
  DAWRIT(unit, rec, r, kRecordWords, st);
  return st;
}

bool dms_control_data_on_file(int unit, int irec) {
  const std::int64_t len = control_length_on_file(unit, irec);
  if (len == 0) return false;
  std::vector<std::int32_t> control(static_cast<std::size_t>(len));
  int rec = irec;
  int st = 0;
  DAREAD(unit, rec, control, static_cast<int>(len), st);
  return st == 0 && tables_valid(control);
}

int dms_stamp_run(int unit, int irec, std::span<const std::string> run) {
  int rec = 0;
  int at = 0;
  if (!stamp_place(unit, irec, rec, at, kStampWords + kRunStampWords)) return 0;
  std::array<std::int32_t, kRecordWords> r{};
  int st = 0;
  int from = rec;
  DAREAD(unit, from, r, kRecordWords, st);
  if (st != 0) return st;
  const auto stamp = run_stamp_words(run);
  std::copy(stamp.begin(), stamp.end(), r.begin() + at + kStampWords);
  DAWRIT(unit, rec, r, kRecordWords, st);
  return st;
}

std::optional<std::array<std::string, 3>> dms_run_stamp(int unit, int irec) {
  int rec = 0;
  int at = 0;
  if (!stamp_place(unit, irec, rec, at, kStampWords + kRunStampWords)) return std::nullopt;
  std::array<std::int32_t, kRecordWords> r{};
  int st = 0;
  DAREAD(unit, rec, r, kRecordWords, st);
  if (st != 0) return std::nullopt;
  const auto w = std::span<const std::int32_t>(r).subspan(
      static_cast<std::size_t>(at + kStampWords), kRunStampWords);
  std::array<std::string, 3> run;
  for (std::size_t k = 0; k < 3; ++k) {
    run[k] = (unpack4(w[2 + 2 * k]) + unpack4(w[3 + 2 * k])).substr(0, 6);
  }
  if (!std::equal(w.begin(), w.end(), run_stamp_words(run).begin())) return std::nullopt;
  return run;
}

std::string dms_fingerprint_text(std::uint64_t fingerprint) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(fingerprint));
  return text;
}

void DADUMP(std::span<std::int32_t> MCM, int IUNIT, int /*IDUM*/, int IPRI, int IPRINT, int& IERR) {
  int label = 1800;
  const int first = INSPAR(3);
  auto failed = [&](int before) {
    if (IERR >= before) return false;
    ERRRTN("DADUMP", label, IPRINT, IERR);
    unit_write(IPRINT, Line().A("       ERROR DURING DUMP OF MCM TO FILE UNIT ").I(IUNIT, 5).str());
    unit_write(IPRINT, "");
    unit_write(IPRINT, "");
    return true;
  };
  auto arrays_line = [&](std::string_view what) {
    unit_write(IPRINT,
               Line().A("    ARRAYS ").I(11, 4).A(" - ").I(399, 4).A(what).I(IUNIT, 3).str());
  };
  auto control_lines = [&](int after) {
    unit_write(IPRINT, Line().A("    MCM TRANSFERRED TO FILE UNIT ").I(IUNIT, 3).str());
    unit_write(IPRINT, Line().A("    FROM SECTOR ").I(first, 4).A(" TO ").I(after - 1, 4).str());
  };

  int before = IERR;
  int rec = first;
  DMSDMP(MCM, IUNIT, rec, label, IERR);
  if (failed(before)) return;
  if (IPRI > 0) {
    unit_write_empty(IPRINT, 3);
    control_lines(rec);
  }

  label = 1900;
  if (slot_of(MCM, IUNIT) == 0) {
    DMSFIL(MCM, IUNIT, rec, label, IERR);
    if (failed(before)) return;
    label = 1950;
  }
  const int n = nla(MCM);
  DMSASG(MCM, IUNIT, 11, -399, 0, 0, 0, label, IERR);
  if (failed(before)) return;
  DMSASG(MCM, IUNIT, n - 2, n - 1, n, 0, 0, label, IERR);
  if (failed(before)) return;
  if (IPRI > 0) {
    unit_write_empty(IPRINT, 3);
    arrays_line(" ASSIGNED TO FILE ");
  }

  label = 2000;
  DMSSTO(MCM, 11, -399, n - 2, n - 1, n, label, IERR);
  if (failed(before)) return;
  if (IPRI > 0) {
    arrays_line(" TRANSFERRED TO FILE ");
    unit_write(IPRINT, "");
  }
  if (IPRI > 1) {
    int nfirst = 6;
    int nlast = 399;
    DMSCKP("DADUMP", MCM, 2000, nfirst, nlast);
  }

  rec = first;
  DMSDMP(MCM, IUNIT, rec, label, IERR);
  if (failed(before)) return;
  if (IPRI > 0) control_lines(rec);
}

}  // namespace tendra
