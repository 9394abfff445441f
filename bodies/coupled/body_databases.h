// Restore of the body database into the body-system work array (array 331 of
// the module's work array) with its array start table IPDMS (array 332: entry
// N the first word of body array N, 0 for an array without storage), and the
// body arrays that a static or eigenvalue analysis adds to it. Failures are
// reported through ERRWAR on the print unit with the label of the step.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Restores the initial-condition database (unit 16) into IWA of NWORK words,
// fetches body arrays 11 to 99 and 150 to 649, fills IPDMS, rebuilds the
// identifier tables from array 15 and prints the texts TXSYS and TXINI and
// the identification box. IERR on entry below 0 returns at once. IERR -10
// when the file carries the error flag of a failed run (nothing printed but
// its message), -1 after a failed step, or -1 from a version triple out of
// range (after the box).
void REAINI(std::span<std::int32_t> IWA, std::span<std::int32_t> IPDMS, int NWORK, int LPRINT,
            int& IERR);

// Restores the pregenerated-data database (unit 17), fetches body arrays 11
// to 899 but 661 to 670, 685 and 686 (the run defines them anew), fills
// IPDMS, rebuilds the identifier tables, and reads the key of the body
// time-series file (unit 18) into KEY. IERR 0, -1 after a failed
// step, or 1 when the key was written for another unit.
void REA_INIPRE(std::span<std::int32_t> IWA, std::span<std::int32_t> IPDMS, int NWORK,
                std::span<std::int32_t, 10> KEY, int LPRINT, int& IERR);

// Defines the body arrays of a static or eigenvalue analysis (661 to 667,
// 715, 672, 673, 677, 86, 682, 683, 684, 650, 657, 785 and 100) and enters
// their starts in IPDMS; sets control words 87 and 133 of KCTRL (body array
// 11). NRPRI, NAMES, LEVELS: the print switches. IERR -1 after a failed
// definition (label: the array number) or body records shorter than NBDY
// bodies (labels 20, 21, 60).
void DMSDYNSTA(std::span<std::int32_t> IWA, std::span<std::int32_t> IPDMS, int NRPRI,
               std::span<const std::string> NAMES, std::span<const int> LEVELS,
               std::span<std::int32_t> KCTRL, int NIKBDY, std::span<const std::int32_t> IKBDY,
               int NIRBDY, std::span<const std::int32_t> IRBDY,
               std::span<const std::int32_t> IIRWAV, int LPRINT, int& IERR);

}  // namespace tendra
