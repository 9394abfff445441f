// Readers of the data groups that the static and the dynamic module share:
// the print-switch group and the visualisation-storage group. Both are
// called with the group's identifier card current and leave the card after
// the group (the next identifier card) current.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The module whose input holds the print-switch group; it names the heading.
enum class PrintSwitchModule { kStatic, kDynamic };

// Reads the print-switch group: a heading ("LOSTEG PRINT SWITCHES" or
// "MURVAL PRINT SWITCHES"), its one data card (not decoded) and a warning
// that print switches are ignored. IERR = -1 at end of file, after the
// illegal-card handling of SKPCRD.
void READA2(PrintSwitchModule module, int unit, int& IERR);

// Reads the visualisation-storage group. mode 0 (static module): axial force
// stored by default; mode 1 (dynamic module): first a time-window card whose
// file-kind code (VIS 1, RAF 2) is appended at ipar(inext) and start, finish
// and step at rpar(rnext..rnext+2), the indices (from 1) moving on; mode 2
// as 1 without the time window. flags: the NTLINE x 3 table of store flags
// (column-major, leading dimension ntline; columns axial force, curvature,
// longitudinal stress) that the storage cards set. Every failure echoes
// "** ERROR INPUT **" and ends with IERR = -1 and an error report.
void READ_STORE_VISRESP(int mode, std::span<std::int32_t> ipar, std::span<float> rpar, int& inext,
                        int& rnext, std::span<std::int32_t> flags, int ntline, int unit, int& IERR);

}  // namespace tendra
