// Card-group readers of the current-model file (CURFIL in current_model.h):
// each reads its cards with the card reader, whose input unit CURFIL has set,
// and tests the reader status after every card: IERR -10 for an item that
// could not be decoded or the end of the file, 10 for a warning.
#pragma once

#include <span>

namespace tendra {

// Kind 2: npoints level cards z, ux, uy, uz into XP(npoints, 3) (z only) and
// UP(npoints, 3); levels given from the bottom up are reversed.
void CURRSH(std::span<float> UP, std::span<float> XP, int npoints, int& IERR);

// Kind 3, time series: the data-file name card, then the data file on IUNIT
// (the model file is closed first): npoints z cards and ntsteps groups of
// npoints cards t, ip, ux, uy, uz into UT(npoints, 3, ntsteps) and TT.
// IERR -99 blank or over-long name, -1 data file not opened, -10 a point
// number outside 1..npoints.
void CURRTS(std::span<float> UT, std::span<float> XP, int npoints, int ntsteps,
            std::span<float> TT, int IUNIT, int& IERR);

// Kind 3, harmonic components: npoints z cards, the nper periods, then per
// point the mean speeds, directions (degrees), amplitudes and phases
// (degrees); angles are stored in radians.
void CURRHA(std::span<float> XP, int npoints, int nper, float PI, std::span<float> PER,
            std::span<float> UMEAN, std::span<float> THETA, std::span<float> UAMP,
            std::span<float> PHI, int& IERR);

// Kind 5: npoints cards x, y, z, ux, uy, uz in file order.
void CURRSV(int npoints, std::span<float> XP, std::span<float> UP, int& IERR);

}  // namespace tendra
