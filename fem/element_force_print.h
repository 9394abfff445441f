// Print of the element forces and deformations of a load step, and the copy
// of stored single-precision element values into the double-precision
// element step rows.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Starts a page and prints the heading box of load step ISTEP, then per
// element of the NEL results (NRES values each): the axial force and
// elongation for a translations-only model (NNODIS 3), else two lines of
// forces (values 1-6) and deformations (values 7-12). IERR := 0.
void PRELFD(int ISTEP, int NNODIS, int NRES, int NEL, std::span<const double> RES, int unit,
            int& IERR);

// Element step rows (18 per element) from the storage block RSTORE whose
// entries start at the words ISTART(entry) (from 1). MODE 1: values 1-6
// from entry 22. MODE 2: 1-6 the first six of entry 661 (12 per element),
// 7-12 entry 667 turned by the element matrix of entry 664 (two triples),
// 13-18 entry 666. Another mode writes nothing.
void STOELM(int MODE, int NEL, std::span<const float> RSTORE, std::span<const std::int32_t> ISTART,
            std::span<double> ROWS);

}  // namespace tendra
