// Blocks of 32-bit words moved between memory and direct-access files of
// 128-word records: a block of N words fills ceil(N/128) consecutive records
// from a start record on, the last one possibly in part. The DATRAN family
// and the DAREAD/DAWRIT family write the same records; each caller keeps the
// family (and the status codes) it was written for.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Writes (direction 1) or reads (2) the first n words of `a` at record `rec`
// of `unit` (1 to 99), or only advances `rec` (direction 0, no unit check).
// On return `rec` is past the block, also past a record whose transfer
// failed. n = 0 does nothing. IERR: -991 illegal unit, -992 illegal direction,
// -993 record number <= 0 or a block that would pass record 2^31 - 1, -995
// n < 0 or n beyond the end of `a`, otherwise minus the I/O status of the
// first failed record.
void DATRAN(int unit, int direction, int& rec, std::span<std::int32_t> a, int n, int& IERR);

// One record of n words (at most the record length): direction 1 writes,
// 2 reads, any other does nothing. IOS is the I/O status, 0 on success.
void DARECW(int unit, int direction, int rec, int& IOS, std::span<std::int32_t> a, int n);

// Reads n words of `unit` (1 to 99) from record `rec` on into `a`. On return
// `rec` is past the block, or at the record that failed. n <= 0 does nothing.
// IERR: -991 illegal unit, -992 record number <= 0 or a block that would pass
// record 2^31 - 1, -995 n beyond the end of `a`, otherwise minus the I/O
// status.
void DAREAD(int unit, int& rec, std::span<std::int32_t> a, int n, int& IERR);

// Writes n words of `a` to `unit` from record `rec` on; `rec` and IERR as for
// DAREAD.
void DAWRIT(int unit, int& rec, std::span<const std::int32_t> a, int n, int& IERR);

// One record of n words: option 1 writes, 2 reads, any other does nothing.
// IOS is the I/O status, 0 on success.
void RECRWD(int unit, int rec, std::span<std::int32_t> a, int n, int option, int& IOS);

// Prints the failed DAREAD or DAWRIT transfer IERR of `unit` at record `rec`
// on msg_unit; nothing when IERR is 0 or msg_unit is not positive.
void DAERRP(int unit, int rec, int msg_unit, int IERR);

}  // namespace tendra
