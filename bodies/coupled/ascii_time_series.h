// Prescribed force and motion time series of the coupled bodies: the reader
// of column-organised text files (a head of NCOL, NROW and SAMP among
// comment lines, then NROW rows of NCOL numbers), the scaling of a series,
// and the storage of one series on the body time-series file in blocks.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Reads series from the text file FILNAM (left-adjusted in place) on unit
// LUN into ARR (ND1 rows of samples by ND2 series, by columns). IREAD: 1
// read after the head; 2 read after skipping NHEAD lines; -1 inquire the
// head (NCOL, NROW, SAMP; NHEAD the lines before the first data row); -2
// inquire a file by its first data row (NCOL its items, NROW the lines to
// the end). IOP 1: the reader opens and closes the file; otherwise the
// caller has opened LUN (IREAD must be positive), and with IOP 0 an
// unreadable row ends the data quietly, the unit stepped back one line.
// NSER: n > 0 the first n columns, -j column j alone (into column 1), 0
// only with IREAD -2. NSAMP: samples wanted, on return stored. Messages go
// to LUNP1 when IPRI1 >= 1 and to LUNP2 when IPRI2 >= 2. IERR 0; 1 when a
// count was lowered (NSAMP, NSER) or a row could not be read; -1 error.
void RASCIIN(int IREAD, int IOP, int LUN, std::string& FILNAM, int ND1, int ND2, int& NSER,
             int& NSAMP, int& NHEAD, std::span<float> ARR, int& NCOL, int& NROW, float& SAMP,
             int IPRI1, int IPRI2, int LUNP1, int LUNP2, int& IERR);

// X(1..N) = C X(1..N). N < 1: IERR -1, reported through ERRWAR "CONMUL" at
// label 500, X unchanged.
void CONMUL(std::span<float> X, int N, float C, int LUNIT, int& IERR);

// Stores SERIES as body time series IREC on the body time-series file (unit
// KEY(10)) in the blocks that TSCTRL (body array 657) gives: block i is
// array IREC + (i - 1) * TSCTRL(9) of TSCTRL(10) values (the last
// TSCTRL(12)), each counted in KEY(1); then the file-pointer table MFP and
// the key are written. IERR -1 after a failed write, or when the blocks
// reach beyond SERIES, reported through ERRWAR "ARRTSF".
void ARRTSF(int IREC, std::span<const float> SERIES, std::span<const std::int32_t> TSCTRL,
            std::span<std::int32_t> MFP, std::span<std::int32_t> KEY, int LUNIT, int& IERR);

}  // namespace tendra
