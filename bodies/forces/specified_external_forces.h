// Forces a body's user prescribes rather than the sea: a specified force
// made of time segments (FOSPEF), and an external force (FOEXT) from a
// user routine library, from a stored time series or from the federation.
// F is always the force (1-3) and the moment about the body origin (4-6) in
// body axes. MODULE is 2 in the static path and 3 in the dynamic one; EXP1
// exports the items whose own export flag is 1, EXP2 every item. Exported
// forces go out in newtons (times the force-unit factor), imported ones
// come in divided by it.
#pragma once

#include <cstdint>
#include <span>

#include "base/one_based.h"

namespace tendra {

// Specified force item K of body IBODY at TIME. I: I(1) segment count N,
// I(3) direction kind (1 one freedom I(4); 2 direction R(4..6) in body
// axes; 3 in global axes), I(5) export flag, I(5+j) law of segment j (1
// constant, 2 harmonic, 3 linear growth). R: attack point R(1..3),
// direction R(4..6), then N start times, N end times, N amplitudes, N
// periods, N phases (radians). A segment counts for Ts <= TIME < Te. S is
// the summed magnitude. IERR -1 for a law outside 1-3 (label 400), a
// direction kind outside 1-3, a freedom outside 1-6 or a failed export
// (950).
void FOSPEF(std::span<const std::int32_t> I, std::span<const float> R, float TIME,
            std::span<const float> GAMMA, int IBODY, int K, int EXP1, int EXP2, int MODULE,
            std::span<float> F, float& S, int LPRINT, int& IERR);

// External force item K of body IBODY; I and R its records, KIND, IAXES,
// IEXP, IOFF, I8, I9, NID the record words 1, 2, 3, 7, 8, 9 and 10.
//  - KIND 1: in the dynamic path the routine gfexfo_ of the item's library
//    slot (NBDY + the external forces of the earlier bodies, IKBDY word 77
//    of each, + K) gives the force G in global (IAXES 0) or body axes
//    (IAXES 1); the static path repeats the last one, R(4..9).
//  - KIND 2: G from the stored series under code 25, identifiers 10K+1 to
//    10K+6, at sub-step KSUB of storage step IT; the static path repeats
//    R(4..9).
//  - KINDS 3, 4: G (global axes) from the federation when MODULE is 3 and
//    EXP1 is 1, kind 4 with its attack point; else R(4..9).
// O(1) is |F(1..3)|, O(2..7) the force as stated per kind. RANGES is the
// user-routine parameter-range table (I(4) is the item's entry). IERR -1
// at labels 300 (identifier texts), 400 (user routine: no slot flag 0 or 1,
// library or routine missing, or the routine's own IERR negative), 530,
// 540-542 (stored series), 600 (federation read) and 700 (export).
void FOEXT(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
           std::span<const std::int32_t> IPDMS, std::span<const std::int32_t> KCTRL,
           std::span<std::int32_t> I, std::span<float> R, std::span<float> RSLICE, int K, int KIND,
           int IAXES, int IEXP, int IOFF, int I8, int I9, int NID, int NIKBDY,
           std::span<const std::int32_t> IKBDY, int IBODY, float DT, float DTSUB, int IT, int KSUB,
           int ISTEP, int NSTO, std::span<const std::int32_t> DIRECTORY,
           std::span<const std::int32_t> IDS, int NCODES, std::span<float> STORE, int MODULE,
           int EXP1, int EXP2, std::span<float> STATE, std::span<float> GAMMA,
           std::span<float> VELLOC, std::span<const std::int32_t> RANGES, std::span<float> F,
           std::span<float> O, int LPRINT, int& IERR);

}  // namespace tendra
