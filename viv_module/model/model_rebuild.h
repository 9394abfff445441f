// The VIV module's model rebuilt from the static module's system file: the
// fatigue group's section lines as element flags, one segment per ordinary
// element with its own copy of the segment's cross-section data, and the
// array-start table of the rebuilt model with the work arrays of the
// eigenvalue analysis and the element matrices. Element and node numbers
// are kept; only segments, their data and the references to them change.
// Each routine sets IERR = 0, or reports itself through the error stack and
// returns a negative IERR.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// The fatigue group's NSECT section lines (line, segment within the line,
// element, end) as flags and stress concentration factors by global element
// number: ISEL and SCFSEL hold NELSTR rows and 3 columns, column by column.
// IERR -1 (7000) an array not found, -3 (7300) a line, -4 (7400) a segment,
// -5 (7500) an element that the model does not have.
void GETSECSPC(std::span<std::int32_t> ISEL, std::span<float> SCFSEL, std::span<std::int32_t> IWA,
               int unused, int NELSTR, const VIV_GROUP_TABLE& table, int lpri, int& IERR);

// Rebuilds the model in IWA with one segment per element in a segment and
// fills ISEGOR (which must be empty) with the old segment of each new one.
// IERR -4 soil data arrays, -5 NSEG other than the section group's NSEGP,
// -3 nodal components, -2 cross-section data of a size that does not add
// up, -1 an allocation or a work-array service; all at label 1.
void MODTND(std::span<std::int32_t> IWA, const VIV_GROUP_TABLE& table, std::vector<int>& ISEGOR,
            int lpri, int& IERR);

// Entries of the array-start table VIVPTR: entry N (VIVPTR[N - 1]) holds the
// position of array N, in units of its element size, 0 without storage.
inline constexpr int kVivPtrEntries = 399;

// Fills VIVPTR(6..399) with the positions of the rebuilt model's arrays and
// defines the work
// arrays of the eigenvalue analysis and the element matrices, sized with
// the eigenvalue group's MAXNIV. IERR the failing definition's status.
void GTPOIN(const VIV_GROUP_TABLE& table, std::span<std::int32_t> IWA,
            std::span<std::int32_t> VIVPTR, int lpri, int& IERR);

}  // namespace tendra
