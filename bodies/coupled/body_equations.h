// The equation system of the bodies' own degrees of freedom: groups of
// interconnected bodies, the degrees of freedom that the body system
// eliminates, equation numbers from the solver preparation, and the matrix
// and vector arrays (body arrays 691 to 711) that the coupling fills. The
// connection matrix CONN (body array 17) is NBDY x NBDY by columns, entry
// (j, i) non-zero when bodies i and j are connected; MOELIM (body array 81)
// holds 7 words per body: the number m of eliminated degrees of freedom and
// their numbers.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Counts of the grouping: E members in all, G groups, LARGEST = 6 x the
// largest member count. With IW129 = 0 every body is a group of its own.
void GET_NNENOD(int NBDY, int IW129, std::span<const std::int32_t> CONN, int& E, int& G,
                int& LARGEST, int LPRINT, int& IERR);

// S1 = S2 = the total of word 1 of the NBDY MOELIM records.
void MOESUM(std::span<const std::int32_t> MOELIM, int NBDY, int& S1, int& S2);

// Fills arrays 691 (words 1, 2, 3, 7) to 698 from the grouping and the
// eliminations. IERR -1 after a report when the grouping disagrees with G or
// E (labels 7100, 7200) or a MOELIM record is out of range (count outside 0
// to 6, a degree of freedom outside 1 to 6 or named twice; label 7300,
// naming the body).
void BUILD_EQAMS(int NBDY, int NIKBDY, int G, std::span<const std::int32_t> CONN,
                 std::span<const std::int32_t> IKBDY, std::span<const std::int32_t> MOELIM, int E,
                 int S, std::span<std::int32_t> A691, std::span<std::int32_t> A692,
                 std::span<std::int32_t> A693, std::span<std::int32_t> A694,
                 std::span<std::int32_t> A695, std::span<std::int32_t> A696,
                 std::span<std::int32_t> A697, std::span<double> A698, int LPRINT, int& IERR);

// Every degree of freedom fixed: words 9 and 16 of A691 = N, A699(1..N) =
// -1, -2, ..., -N.
void ALLFIX(std::span<std::int32_t> A691, int N, std::span<std::int32_t> A699);

// A706: per group its start in array 707, its start in 708 and n_g = 6 x
// its member count; SUMSQ and SUM the totals of n_g^2 and n_g.
void GRPPTR(std::span<const std::int32_t> A692, std::span<std::int32_t> A706, int G, int& SUMSQ,
            int& SUM);

// Builds the body equation system in the body-system work array IWA (its
// start table IPDMS): arrays 691 to 711 and control words 211 to 217 of
// body array 11. IERR -1 after a report of "GEN_EQAMS" at the label reached.
void GEN_EQAMS(std::span<std::int32_t> IWA, std::span<std::int32_t> IPDMS, int LPRINT, int& IERR);

}  // namespace tendra
