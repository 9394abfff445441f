// Steps of the static parameter variation: the prescribed increments of a
// moved vessel or super node (PREVAR) and the varied current profile
// (CURVAR). Matrices are 3x3 doubles by columns; angles are radians.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Prescribed increments of one variation step: vessel -IREF or super node
// IREF (offset_ints: IREF, IROT) moved by offset_reals (DX, DY, DZ, DROT in
// radians). Every constraint constant COEFF(MPMCEQ(i)) is zeroed, then the
// moved nodes' prescribed dofs get their increments; a moved vessel also
// updates VESCOS, VESDAT, TBODY, the skew systems tied to it and its winches
// in RWINCH. KEYPAR words read: 19 NSNOD, 41 NNSKEW, 53 NVES, 71 NSBODY.
// print_switch < 0 prints the increments of every node of NODPRE. IERR -1
// for a refused increment (vessel rotation about z with a translation,
// vessel or super node out of range, super node at a winch, super node
// neither fixed nor prescribed); COEFF then holds zeros and nothing else has
// changed.
void PREVAR(std::span<const std::int32_t> offset_ints, std::span<const float> offset_reals,
            std::span<double> VESDAT, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> LINARS, int NCEQ, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> NODSUP, int print_switch,
            std::span<const std::int32_t> IROSKW, std::span<const double> TROSKW,
            std::span<double> TSKEW, std::span<const std::int32_t> IASKEW, std::span<double> VESCOS,
            std::span<const std::int32_t> ISKREF, std::span<double> TSKREF, std::span<double> COEFF,
            std::span<double> TBODY, std::span<const double> COODEF,
            std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
            std::span<const std::int32_t> NODMOV, int NNOD, int nodpre, int nodmov, int nwinch,
            std::span<const std::int32_t> IWINCH, std::span<double> RWINCH, int LUNPRI, int& IERR);

// Varied current profile of variation step j into CUVMOD (2 NCUR, the
// second half zero) and CUDMOD (NCUR): level i gets the velocity
// CURFAC CURVEL(i) + j DVCUR CURVEL(i) / V, V the first non-zero level (all
// zero levels stay zero), and the direction CURDIR(i) + j DDCUR. Announces a
// variation that starts from zero current (j 1, IRUNTY 2). IERR 0.
void CURVAR(int j, std::span<const float> CURVEL, std::span<const float> CURDIR, int NCUR,
            int IRUNTY, float CURFAC, float DVCUR, float DDCUR, std::span<float> CUVMOD,
            std::span<float> CUDMOD, int LUNPRI, int& IERR);

}  // namespace tendra
