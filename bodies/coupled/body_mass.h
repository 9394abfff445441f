// Preparation of the body force calculation in the initial-condition branch
// of the coupled set-up: the body storage with its item names and user
// libraries (once per run), and the orientation and mass matrices of every
// body. A 6 x 6 matrix is 36 reals in four 3 x 3 blocks stored by columns,
// the blocks in the order (1,1), (2,1), (1,2), (2,2) of translation (1) and
// rotation (2).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/one_based.h"

namespace tendra {

// The 108 words of body IBODY's record A662: the structural mass M_s (words
// 1-36), the added mass M_a (37-72) and a copy of M_s (73-108). MOTMOD 1 is a
// six-degree-of-freedom body (mass m at the centre of gravity COG with the
// inertias of RMAS = m, I11, I12, I22, I13, I23, I33; M_a the AMAS block when
// IRBDY4 is not 0; the distributed hydrodynamic force elements added when
// IRBDY43 is 1, in still water with the body at POS turned by T, its
// orientation of A664, with the depth tables of A92 and A93 and the element
// transforms of A94); any other mode a three-degree-of-freedom body with m
// on the diagonal and, when IRBDY35 is not 0, added mass from the level
// tables of RSML at the level of POS. IERR -1 after a failed force-model
// entry, reported with the body number.
void MASMAT(int MOTMOD, std::span<const float> RMAS, std::span<const float> AMAS, int IRBDY4,
            int IRBDY43, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, std::span<const float> A94, std::span<const float> COG,
            std::span<float> A662, std::span<const std::int32_t> A92, std::span<const float> A93,
            int N, std::span<const float> RSML, std::span<const float> POS, int IRBDY35,
            std::span<const float> T, int IBODY, int LPRINT, int& IERR);

// For every body: sines and cosines of its three angles (A665), its
// transformation matrix (A664) and its mass record (A662) from the body
// records. IERR -1 after a failed MASMAT (label 1000), or for a body whose
// records the arrays do not hold.
void PRPEQM(int NBDY, std::span<const std::int32_t> MOTMOD, int NIKBDY,
            std::span<const std::int32_t> IKBDY, int NIRBDY, std::span<const std::int32_t> IRBDY,
            std::span<const float> RMAS, std::span<const float> AMAS, std::span<const float> COG,
            std::span<const std::int32_t> KDHF, std::span<const float> RDHF,
            std::span<const float> RSML, std::span<const float> POSINI, std::span<float> A662,
            std::span<const std::int32_t> A92, std::span<const float> A93, std::span<float> A664,
            std::span<float> A665, std::span<const float> A94, int LPRINT, int& IERR);

// Prepares the body force calculation: the first call of a run sizes the
// body storage, copies the body arrays into it, fills the item names from
// the text array TEXT (body array 13) and opens the user libraries; every
// call then forms the orientation and mass matrices (PRPEQM). IWA, RWA: the
// body-system work array; IPDMS its start table; KCTRL body array 11. IERR
// -1 after a failed step (labels 300, 700, 800).
void PRPFOCAL(std::span<std::int32_t> IWA, f1view<float> RWA, std::span<const std::int32_t> IPDMS,
              std::span<const std::int32_t> KCTRL, int NIKBDY,
              std::span<const std::int32_t> IKBDY, std::span<const std::int32_t> TEXT,
              int LTERM, int NRPRI, std::span<const std::string> NAMES,
              std::span<const int> LEVELS, int LPRINT, int& IERR);

}  // namespace tendra
