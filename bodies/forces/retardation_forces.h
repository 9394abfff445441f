// Memory (retardation) forces of the bodies: convolutions of impulse-
// response kernels with the body's past velocities, and the hydrodynamic
// coupling to a neighbouring body through the same kind of kernels.
//
// Velocity history of a body: 6 columns (one per freedom) of NBUF reals,
// used cyclically; slot POS holds the current step, slot POS + m (taken
// cyclically within 1..NBUF) the velocity m steps back. The history sums
// are formed once per step (iteration 0 of a new step) and cached in the
// kernel values; later iterations reuse them.
//
// Retardation term records: 4 integers per term, output freedom I, input
// freedom J, kernel length L and offset OFS into the kernel values (from 1):
// K0 at OFS, K1..K(L-1) at OFS+1.., the cached sum at OFS+L. A term with
// L < 1 contributes nothing.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Memory force F (6, body axes) of a body with NTERM terms: the velocity
// VELLOC turned to global axes by T (translations only) is stored in slot
// POS at iteration ITER = 0 of a new step (NEWSTEP = 1), then each term adds
// (K0 v_J + history sum) DT to F(I), and F becomes -(T^T F(1..3), T^T F(4..6)).
// KERNEL is changed only in the cache slots; HISTORY in slot POS.
void RETFOR(int NTERM, std::span<const std::int32_t> TERMS, std::span<float> KERNEL, int POS,
            int NBUF, std::span<float> HISTORY, std::span<const float> VELLOC, std::span<float> F,
            int ITER, int NEWSTEP, std::span<const float> T, float DT);

// RETFOR with the velocity vector V given as it is to be stored (not turned)
// and the final turn by the caller's matrix T.
void RETFRH(int NTERM, std::span<const std::int32_t> TERMS, std::span<float> KERNEL, int POS,
            int NBUF, std::span<float> HISTORY, std::span<const float> V, std::span<float> F,
            int ITER, int NEWSTEP, std::span<const float> T, float DT);

// Hydrodynamic coupling force F (6, body axes of body IB) from the first of
// the NREC coupling records (NWREC words each) that names IB in word 13 or
// 14: the other body's velocity, stored in its history at iteration 0 of a
// new step, convolved with the record's kernels (formed only when word 16 is
// positive). PTRS holds per body the history offset (reals before the body's
// history) and POS; VELLOC, STATE and POSINI hold 6, 12 and 6 values per
// body; SOURCE holds two integers per body and switch code (NCODE codes per
// body), of which s2 of code 8 says whether the other body's heading is
// relative to its initial one. FOUND = 1 when the force was formed. IWREC
// and KHCPL2 are not read.
void HCPFOR(int NIKBDY, std::span<const std::int32_t> IKBDY, int IB, int IWREC, int NWREC, int NREC,
            std::span<const std::int32_t> KHCPL, std::span<const std::int32_t> KHCPL2,
            std::span<float> KERNEL, std::span<const std::int32_t> PTRS, std::span<float> HISTORY,
            std::span<const float> VELLOC, std::span<float> F, int ITER, int NEWSTEP,
            std::span<const float> STATE, std::span<const float> T, float DT, int& FOUND, int NCODE,
            std::span<const std::int32_t> SOURCE, std::span<const float> POSINI);

// Convolution of one coupling record (REC, its words from 1) with the other
// body's velocities V and history (NBUF slots, current slot POS): F(j) =
// -sum over i of (K0 V(i) + history sum of column i) DT, with the kernel of
// descriptor (i, j) when IFLAG = 1 and (j, i) when IFLAG = 0, its sum cached
// in slot OFS + L + IFLAG.
void HCPCNV(int IFLAG, float DT, std::span<const std::int32_t> REC, std::span<float> KERNEL,
            int POS, int ITER, int NEWSTEP, int NBUF, std::span<const float> HISTORY,
            std::span<const float> V, std::span<float> F);

// Sum of K(m) h(POS + m), m = 1..n, over one history column of NBUF slots
// (the slots taken cyclically), K(m) = K[m - 1].
float history_sum(const float* K, int n, const float* column, int POS, int NBUF);

}  // namespace tendra
