// Turning points and rainflow counting of a stress series into stress-range
// classes of equal width.
#pragma once

#include <span>

namespace tendra {

// The turning points of X(1..N) in series order into EXT, their number in
// NEXT. The first and the last value never count; X(i) is a peak when
// X(i) > X(i + 1) and X(i) >= X(i - 1), a trough when X(i) < X(i + 1) and
// X(i) <= X(i - 1). EXT needs N values.
void TSEXTRM(std::span<const float> X, int N, std::span<float> EXT, int& NEXT);

// Rainflow count (four-point stack) of the NEXT turning points EXT into
// NCLS classes of width DS: class c counts the ranges from (c - 1) DS up to
// c DS, closed cycles as 1 and the residue's neighbouring pairs as 0.5.
// EXT is used as the stack and is overwritten. IERR = -1 with "RAINFLW"
// lines on LPRI for fewer than 4 turning points or a range beyond the last
// class; CYCLES (at least NCLS values) then holds what was counted so far.
void TSRAIN2(std::span<float> EXT, int NEXT, int NCLS, float DS, std::span<double> CYCLES, int LPRI,
             int& IERR);

}  // namespace tendra
