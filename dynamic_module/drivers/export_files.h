// Export files of the stored responses: before the time loop PREPF opens one
// data file per export kind (ASCII ".asc" or binary ".bin", the latter as
// unformatted sequential records), has its key file written by the result
// storage's PRISTO, and in a restarted run places each data file after its
// old records. The step writers of the result storage append to the files.
//
// Kinds, in the order they are set up: 1 nodal displacements (E3), 2
// element forces (E4), 5 element transformation matrices (IELTFM), 6
// contact forces, 3 element curvatures (E5), 4 strains and stresses.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace tendra {

// Values a single element gives each element export kind; NCOUNT of PREPF
// holds them element by element.
inline constexpr int kExportCountsPerElement = 4;
struct ExportValueCounts {
  int forces = 0;          // kind 2
  int curvatures = 0;      // kind 3
  int stresses = 0;        // kind 4
  int transformation = 0;  // kind 5
};

// The counts of an element of type ITYPE (1 bar, 2 beam, others none) whose
// cross section is of type ISECT with NPT stress points round the
// circumference: a bar 1 force and its 9 transformation values, a beam 10
// forces, 4 curvatures, 9 transformation values and, for a section of type
// 14 with stress points, 6 values at each of ceil(NPT / R) points, R =
// max(1, NPT / 4).
ExportValueCounts export_value_counts(int ITYPE, int ISECT, int NPT);

// The key-file writer PREPF calls (PRISTO's arguments): kind, key unit, data
// file name, format, selection list (line, segment, local and global number
// per entity) and the values of each entity.
using ExportKeyWriter =
    std::function<void(int KIND, int IUNIT, std::string_view NAME, int IFORM,
                       std::span<const std::int32_t> LIST, std::span<const std::int32_t> COUNTS,
                       int unit, int& IERR)>;

// Sets up the export files over the work array IWA (selection lists 160,
// 164, 166, text array 197 and, for the contact export, the contact list
// 388 of seven words per KEYPAR(102) entries). IDISF, IFORF, ICURF are the
// format codes of E3, E4, E5 (a kind is exported with a format above 0 and a
// storage interval, IPDYN word 1, 4 or 7, of at least 1), IELTFM that of the
// transformation export (set to 0, with a warning, in a restarted run:
// IREST 2 or more). The contact export needs a nonlinear analysis (IPDYN
// word 17 = 2) and KEYPAR(102) > 0, the stress export KEYPAR(95) = 1, each
// with the force or curvature export on. NCOUNT holds per global element
// the kExportCountsPerElement counts of ExportValueCounts in its order.
// Names come from array 197 (E3, E4, E5, cut at the first blank) or the
// print file's name; a key file is the data file's base name with "key_"
// before its last component and ".txt" after it. The data-file and
// key-file names of E3, E4 and E5 go back to array 197 (words 41/61,
// 81/101, 121/141), where a restarted run takes them. IANAL is not needed:
// the analysis method is IPDYN word 17. A new run opens each
// data file as a new file. IERR: -1 after "ERROR IN FILE HANDLING" and a
// report "PREPF" (labels 200 and up): a name longer than 80 characters, a
// missing text array, a failed open or read; or the key writer's status.
void PREPF(std::span<std::int32_t> IWA, int IDISF, int IFORF, int& IELTFM, int ICURF, int IREST,
           int IANAL, std::span<const std::int32_t> NCOUNT, std::span<const std::int32_t> KEYPAR,
           std::span<const std::int32_t> IPDYN, int unit, int& IERR);

// PREPF with the key files written by `write_key` instead of PRISTO.
void prepare_export_files(std::span<std::int32_t> IWA, int IDISF, int IFORF, int& IELTFM,
                          int ICURF, int IREST, int IANAL, std::span<const std::int32_t> NCOUNT,
                          std::span<const std::int32_t> KEYPAR,
                          std::span<const std::int32_t> IPDYN, const ExportKeyWriter& write_key,
                          int unit, int& IERR);

// The result storage's name for PREPF.
inline void EXPSET(std::span<std::int32_t> IWA, int IDISF, int IFORF, int& IELTFM, int ICURF,
                   int IREST, int IANAL, std::span<const std::int32_t> NCOUNT,
                   std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IPDYN,
                   int unit, int& IERR) {
  PREPF(IWA, IDISF, IFORF, IELTFM, ICURF, IREST, IANAL, NCOUNT, KEYPAR, IPDYN, unit, IERR);
}

}  // namespace tendra
