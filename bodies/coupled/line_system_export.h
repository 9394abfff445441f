// The geometry of the bodies' mooring lines as the co-simulation and
// visualisation exports publish it: the sizes and packed arrays of a line
// system of the cable-solver description, and the points of a catenary
// positioning line interpolated in its table of precomputed profiles.
// Records, counts and positions are one-based; nothing is kept between calls
// and nothing fails.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Sizes of line system ISYS for the caller's export arrays. SYSREC holds 22
// words per system (word 1 the system's first position in LINES, word 2 its
// line count, words 4 and 6 two counts handed on, word 12 its type), LINEREC
// 2 words per line (first element, element count), ELMREC 2 words per
// element (kind, point count). TYPE is always set; the rest only for a
// system of type 1 or when FORCE is 1: NLINES, N4, N6 the system's words 2,
// 4, 6, NSEG its number of elements of kind 1 (the published segments), AOUT
// = A.
void HLA_LINESYS_DIMS(int A, std::span<const std::int32_t> SYSREC,
                      std::span<const std::int32_t> LINES, std::span<const std::int32_t> LINEREC,
                      std::span<const std::int32_t> ELMREC, int ISYS, int FORCE, int& TYPE,
                      int& NLINES, int& NSEG, int& N4, int& N6, int& AOUT);

// Packs line system ISYS (NLINES lines, as HLA_LINESYS_DIMS gave them) into
// the export arrays:
// - OUTLINE the NLINES two-word records of LINECOPY from the system's first
//   line on;
// - for each published segment s (an element of kind 1, in line order)
//   OUTP1(s) = value 6 and OUTP2(s) = SCALE * value 7 of its entry in PROP
//   (NPROP values per entry, the entry ELMPROP(element)), and OUTSEG the pair
//   (first, last) of its running point indices; elements of other kinds take
//   no indices;
// - OUTNODE the first NNODE two-word records of NODEREC, OUTCOORD the first
//   NCOORD triples of COORD;
// - OUTFORCE(1 + (k-1) STRIDE) = SCALE (|F1| + |F2|) / 2 for k = 1..NNODE,
//   F1 and F2 the two 3-vectors of entry k of ELFORCE (6 values an entry).
// Other words of the outputs are left alone.
void HLA_LINESYS_PACK(std::span<const std::int32_t> SYSREC, std::span<const std::int32_t> LINES,
                      std::span<const std::int32_t> LINECOPY, std::span<const std::int32_t> LINEREC,
                      std::span<const std::int32_t> ELMREC, std::span<const std::int32_t> ELMPROP,
                      std::span<const float> PROP, std::span<const std::int32_t> NODEREC,
                      std::span<const double> COORD, std::span<const double> ELFORCE, int ISYS,
                      int NLINES, int NNODE, int NCOORD, int STRIDE, int NPROP, double SCALE,
                      std::span<std::int32_t> OUTLINE, std::span<std::int32_t> OUTSEG,
                      std::span<std::int32_t> OUTNODE, std::span<double> OUTP1,
                      std::span<double> OUTP2, std::span<double> OUTCOORD,
                      std::span<double> OUTFORCE);

// Profile of one catenary positioning line between its anchor and FAIRLEAD
// (global x, y, z). LINE is the line's integer record: words 4 and 5 the
// table sizes N1 and N2, and with k = word 12 + 4 word 10 + 14, word k the
// start of the line's table in PROFDATA and word k+1 NP - 1. LINEDATA is its
// real record: the anchor at words 12 to 14, the horizontal distances
// TABH(1..N1) from word 15 and the height differences TABV(1..N2) behind
// them. The table holds a block of NP points by 4 rows (row fastest) for
// each pair (i, j), i fastest: row 1 the horizontal distance from the
// anchor, row 3 the global height, row 4 (points 2..NP) the segment value.
// The blocks are blended bilinearly at the line's horizontal span and height
// difference, holding the end profiles outside the table. Out: NP; X, Z (NP
// values) and T (NP - 1 values) the blended profile; POINTS (3 NP values)
// the global points, the last one the fairlead, the others in the vertical
// plane through the anchor towards the fairlead (along x when the fairlead
// is straight above the anchor); SEGVAL(k) = SCALE T(k).
void CATPRO(std::span<const std::int32_t> LINE, std::span<const float> LINEDATA,
            std::span<const float> FAIRLEAD, std::span<const float> PROFDATA, std::span<float> X,
            std::span<float> Z, std::span<float> T, std::span<double> POINTS,
            std::span<double> SEGVAL, int& NP, double SCALE);

}  // namespace tendra
