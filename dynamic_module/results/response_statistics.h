// Response statistics of a time-domain analysis and their envelope curves.
// A statistics record is 8 doubles: 1 minimum, 2 static value, 3 maximum,
// 4 to 7 the sums of the values and of their squares, cubes and fourth
// powers, 8 the signed mean-crossing counter (its sign the side of the
// running mean the last value lay on, its magnitude minus 1 the crossings
// counted). Nodes have 3 records (x, y, z), elements 18: 1 axial force, 2
// torsion, 3-6 moments about local y (ends 1, 2) and local z (ends 1, 2),
// 7-10 curvatures in the same order, 11-12 resultant curvatures, 13-16 shear
// forces in local y (ends 1, 2) and local z, 17-18 resultant moments.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tendra {

// Adds sample N (1, 2, ...) of value X to the statistics record STAT: the
// extremes and power sums, and with ICROSS 1 a side change against the
// running mean (including X) to the crossing counter; the first sample sets
// the counter to +1 or -1 by the sign of X. Word 2 is not touched.
void STAACC(std::span<double> STAT, double X, int N, int ICROSS);

// Turns the NNOD node records SNOD and NEL element records SELE (N samples)
// into output records of 8 floats (minimum, static value, maximum, mean,
// standard deviation, skewness, kurtosis, mean-crossing period) in ONOD (24
// per node) and OELE (144 per element), prints the envelope tables whose
// print option of PRINT (displacements, forces, curvatures) is on and whose
// envelope IDISP, IFORC, ICURV is computed (moments and curvatures only with
// NDOF > 3) for analysis type IANAL (2 by extremes, 3 by mean and
// deviation), and with key-results level LKEY != 0 writes the curves of the
// computed envelopes per line on the key-results unit (INSPAR(64)). Periods need IANAL 3 and more than nine crossings. The
// line topology: LINFEM first and last element per line (NLIN lines),
// MPMNPC/MNPC the end nodes, RAELDA NW doubles per element (word 1 the
// length); DT the time step. IERR 0 (also for N <= 1, nothing done), or 1
// with a warning "PRIENV" (label 1000) when the unit names are missing.
void PRIENV(int IANAL, int IDISP, int IFORC, int ICURV, const std::array<int, 3>& PRINT,
            std::span<const double> SNOD,
            std::span<const double> SELE, std::span<float> ONOD, std::span<float> OELE, int NNOD,
            int NEL, int NDOF, int N, int LKEY, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
            std::span<const double> RAELDA, int NLIN, int NW, double DT, int unit, int& IERR);

}  // namespace tendra
