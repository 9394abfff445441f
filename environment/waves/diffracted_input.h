// Input of the first-order diffracted-wave transfer functions: blocks opened
// by "FIRSORDEDIFF", one per transfer point near a support vessel, read in a
// counting pass (mode 1) and a reading pass (mode 2) through the card reader.
//
// Directory: twelve integers per transfer point: 1 data position (1-based),
// 2 NF, 3 ND, 4-6 x-, y-, z-velocity block positions, 7 elevation block (0:
// none), 8-10 x-, y-, z-acceleration blocks, 11 point number, 12 vessel. Data
// block from position p: x, y, z; NF frequencies; ND directions (radians);
// the blocks of ND*NF complex pairs, direction fastest.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Word of the system control words (array 15) that carries the number of
// transfer points from the dynamic input to the pre-stochastic generation.
// Word 12 is the number of results per element; this one no module
// otherwise reads or writes (the static module leaves it 0).
inline constexpr int kDiffractedPointsWord = 106;

// Mode 1: NTF, NDIRSZ (12*NTF) and NDATSZ (floats) from the whole file;
// IDIR and DATA are not used. Mode 2: fills IDIR and DATA for NTF points and
// echoes the input on LUNIT. The card reader stands on the file's first line
// in both modes. IERR = -1 (or the status of a failed block), reported under
// "READWK" (labels 7005 block, 7010 input ended, 7000 otherwise).
void RDDIFT(int MODE, int NVES, int& NTF, int& NDIRSZ, int& NDATSZ, std::span<std::int32_t> IDIR,
            std::span<float> DATA, int LUNIT, int& IERR);

// One block after its identifier line: directory record IREC (fields 2, 3,
// 4-7, 11, 12 block-relative), data block DATA (mode 2), ND, NF and the data
// count. ISTAT: 0 the block ended at an identifier, -10000 at the end of the
// file, negative otherwise (-1 header, -2 groups, -3 work array, -4 a pair
// repeated).
void READWK(int MODE, std::span<std::int32_t> IREC, std::span<float> DATA, int& ND, int& NF,
            int& NCOUNT, int NVES, int LUNIT, int& ISTAT);

// ACC(d, f) = i*w_f*VEL(d, f): (-w Im, w Re), ND*NF complex pairs.
void DIFACC(int ND, int NF, std::span<const float> FREQ, std::span<const float> VEL,
            std::span<float> ACC);

}  // namespace tendra
