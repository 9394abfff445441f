// S-N fatigue damage of a stress series: the S-N parameter vector of a
// multi-slope curve with its fatigue limit and thickness correction, the
// damage of one cycle, and the damage sum of a series by rainflow counting.
#pragma once

#include <span>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// Values PRPFAT needs in the S-N parameter vector of NOSL segments.
inline constexpr int sn_vector_length(int NOSL) { return 3 * NOSL + 12; }

// The S-N parameter vector SNPAR (sn_vector_length(NOSL) values) from the
// fatigue group's NOSL, RMI, RCI/RNCI, LIMIND, FATLIM, TREF and KEXP:
// position 1 the thickness option (1), 4 NOSL, 5 the 3 values per segment,
// 7 the first segment's position 9, 8 K = 3 NOSL + 9; segment i at
// 9 + 3 (i - 1): log10 a, |m|, the cycle count where it ends (0 none); K + 1
// TREF and K + 2 KEXP. THK and RFAC receive copies of THICK and RFACT.
// IERR = -2 (label 7200) when its work vectors cannot be allocated.
void PRPFAT(std::span<double> SNPAR, double& THK, float& RFAC, float THICK,
            const VivFatigueDamage& fatigue, int LPRI, int& IERR);

// Thickness factor F of the vector's option: 1 (max(T', TREF) / TREF)^KEXP
// with T' the thickness, or TREF for a thickness of 0; 2 no correction.
// IERR = -1 with "*** ERROR IN FAT02A ***" for another option.
void FAT02A(std::span<const double> SNPAR, double THICK, double& F, int LPRI, int& IERR);

// Damage 1/N of one cycle of range S on the NSEG segments that start at
// SEG (NVAL values each): the first segment that S exceeds the end stress
// of gives S^|m| / a; 0 at or below the fatigue limit.
double cyc2fail(double S, std::span<const double> SEG, int NVAL, int NSEG);

// Damage sum D of the series S(1..N) (overwritten) with the turning points
// in EXT (N values): rainflow cycles in min(N, 500) classes up to 1.01 times
// the series' range, each class at its centre times the thickness factor
// and RFACT. A constant series gives 0. IERR = -1 with "*** ERROR IN FAT02
// ***" after a failing count or thickness factor; D is then not set.
void FAT02(std::span<float> S, int N, std::span<float> EXT, std::span<const double> SNPAR,
           double THICK, float RFACT, double& D, int LPRI, int& IERR);

}  // namespace tendra
