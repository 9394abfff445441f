#include "base/record_transfer.h"

#include <bit>
#include <climits>
#include <cstdlib>

#include "base/fortran_format.h"
#include "base/unit_blocks.h"
#include "base/units.h"

namespace tendra {

// Files hold little-endian words; records are moved as raw bytes.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int kMaxUnit = 99;

bool unit_valid(int unit) {
  return unit >= 1 && unit <= kMaxUnit;
}

// Word count usable with `a`: a count past the end of the array would move
// memory that is not the caller's.
bool count_fits(std::span<const std::int32_t> a, int n) {
  return n >= 0 && static_cast<std::size_t>(n) <= a.size();
}

int write_words(int unit, int rec, std::span<const std::int32_t> a, int n) {
  if (!count_fits(a, n)) return kIoRecordLength;
  return unit_write_record(unit, rec, a.data(), sizeof(std::int32_t) * static_cast<std::size_t>(n));
}

int read_words(int unit, int rec, std::span<std::int32_t> a, int n) {
  if (!count_fits(a, n)) return kIoRecordLength;
  return unit_read_record(unit, rec, a.data(), sizeof(std::int32_t) * static_cast<std::size_t>(n));
}

// True when the records of an n-word block from record `rec` on, and the
// record number after them, stay within the 32-bit record numbers.
bool records_fit(int rec, int n) {
  return rec <= INT_MAX - (n / kRecordWords + (n % kRecordWords != 0));
}

// Words of block `first` (from 0) of an n-word transfer.
int block_words(int n, int first) {
  return n - first < kRecordWords ? n - first : kRecordWords;
}

}  // namespace

void DATRAN(int unit, int direction, int& rec, std::span<std::int32_t> a, int n, int& IERR) {
  IERR = 0;
  if (n == 0) return;
  if (n < 0) {
    IERR = -995;
    return;
  }
  if (direction != 0) {
    if (!unit_valid(unit)) {
      IERR = -991;
      return;
    }
    if (direction != 1 && direction != 2) {
      IERR = -992;
      return;
    }
  }
  if (rec <= 0 || !records_fit(rec, n)) {
    IERR = -993;
    return;
  }
  if (direction == 0) {
    rec += (n + kRecordWords - 1) / kRecordWords;
    return;
  }
  if (!count_fits(a, n)) {
    IERR = -995;
    return;
  }
  // The whole records in one transfer; a failed one is repeated record by
  // record, which finds the first record that fails and its status.
  int first = 0;
  const int whole = n / kRecordWords;
  if (whole >= 2) {
    const std::size_t bytes = sizeof(std::int32_t) * kRecordWords * static_cast<std::size_t>(whole);
    const int ios = direction == 1 ? unit_write_records(unit, rec, a.data(), bytes)
                                   : unit_read_records(unit, rec, a.data(), bytes);
    if (ios == 0) {
      first = whole * kRecordWords;
      rec += whole;
    }
  }
  for (; first < n; first += kRecordWords) {
    int ios = 0;
    DARECW(unit, direction, rec, ios, a.subspan(static_cast<std::size_t>(first)),
           block_words(n, first));
    ++rec;
    if (ios != 0) {
      IERR = -std::abs(ios);
      return;
    }
  }
}

void DARECW(int unit, int direction, int rec, int& IOS, std::span<std::int32_t> a, int n) {
  IOS = 0;
  if (direction == 1) IOS = write_words(unit, rec, a, n);
  if (direction == 2) IOS = read_words(unit, rec, a, n);
}

void RECRWD(int unit, int rec, std::span<std::int32_t> a, int n, int option, int& IOS) {
  DARECW(unit, option, rec, IOS, a, n);
}

namespace {

// Common frame of DAREAD and DAWRIT; `move` transfers one record.
template <class Span, class Move>
void transfer_block(int unit, int& rec, Span a, int n, int& IERR, Move move) {
  IERR = 0;
  if (n <= 0) return;
  if (!unit_valid(unit)) {
    IERR = -991;
    return;
  }
  if (rec <= 0 || !records_fit(rec, n)) {
    IERR = -992;
    return;
  }
  if (static_cast<std::size_t>(n) > a.size()) {
    IERR = -995;
    return;
  }
  for (int first = 0; first < n; first += kRecordWords) {
    const int ios =
        move(unit, rec, a.subspan(static_cast<std::size_t>(first)), block_words(n, first));
    if (ios != 0) {
      IERR = -std::abs(ios);
      return;
    }
    ++rec;
  }
}

}  // namespace

void DAREAD(int unit, int& rec, std::span<std::int32_t> a, int n, int& IERR) {
  transfer_block(unit, rec, a, n, IERR, [](int u, int r, std::span<std::int32_t> b, int k) {
    int ios = 0;
    RECRWD(u, r, b, k, 2, ios);
    return ios;
  });
}

void DAWRIT(int unit, int& rec, std::span<const std::int32_t> a, int n, int& IERR) {
  // The record write of RECRWD option 1, kept on a read-only array.
  transfer_block(unit, rec, a, n, IERR, [](int u, int r, std::span<const std::int32_t> b, int k) {
    return write_words(u, r, b, k);
  });
}

void DAERRP(int unit, int rec, int msg_unit, int IERR) {
  if (IERR == 0 || msg_unit <= 0) return;
  unit_write_empty(msg_unit, 3);
  unit_write(msg_unit, " *** ERROR DURING DATA TRANSFER TO/FROM :");
  unit_write(msg_unit,
             Line().A("     FILE UNIT").I(unit, 5).A("  (AT ADDRESS").I(rec, 6).A("  )").str());
  if (IERR == -991) {
    unit_write(msg_unit, "     ILLEGAL FILE UNIT");
  } else if (IERR == -992) {
    unit_write(msg_unit, "     ILLEGAL FILE ADDRESS");
  } else {
    unit_write(msg_unit, Line()
                             .A("     ERROR CODE =")
                             .I(-static_cast<std::int64_t>(IERR), 5)
                             .A("   (SYSTEM PARAMETER)")
                             .str());
  }
}

}  // namespace tendra
