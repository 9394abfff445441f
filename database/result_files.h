// Direct-access result files by key and file-pointer table (static results,
// irregular-sea, dynamic results, VIV results, plot file). Record 1 holds the
// ten-word key KEY: KEY(2) table length (highest array number), KEY(3) first
// record of the table, KEY(5) number of names, KEY(6) first record of the
// names, KEY(7) next free record, KEY(10) unit. The table MFP holds two words
// per array number N: MFP(1,N) first record (0 or less: not stored) and
// MFP(2,N) element count. Each array starts at a record of its own. NAMES are
// six-character texts, stored as two words each (four plus two characters).
// The routines set IERR (they do not lower it). Sizes read from a file are
// checked against the caller's arrays: a key, table or name list that does
// not fit is refused as an illegal key value, and nothing is written beyond
// the arrays given.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Writes, as IOP selects, the table (IOP 3 and above), the names (IOP 2 and 4
// and above) and the key (always) on IUNIT; the table and the names take
// their place at KEY(7) when first written. With KEY(7) not positive the key
// of record 1 is read first and KEY(7) set to 2; on an empty file the caller's
// key is kept with KEY(3) = KEY(6) = 0. IERR: 0; -1 transfer failure (label
// 930); -2 KEY(2) not positive or beyond MFP (910); -1 from the error stack
// for KEY(5) not positive or beyond NAMES (990). Reports on the print unit.
void PUTKAR(int IUNIT, std::span<std::int32_t> KEY, std::span<const std::string> NAMES,
            std::span<std::int32_t> MFP, int IOP, int& IERR);

// Reads, as IOP selects, the key (IOP 1), the names (IOP 2), the table (IOP
// 3) or all three (any other IOP); IOP 2 and 3 use the key the caller holds.
// IERR: 0; +1 the file's key was written for another unit (no message); -1
// transfer failure; -2, -3, -5, -6 for KEY(2), KEY(3), KEY(5), KEY(6) below 1
// (or KEY(2), KEY(5) beyond MFP, NAMES); the error-stack value when the names
// do not convert.
void GETKAR(int IUNIT, std::span<std::int32_t> KEY, std::span<std::string> NAMES,
            std::span<std::int32_t> MFP, int IOP, int& IERR);

// Stores integer array IA as array N with NE elements on unit KEY(10) at
// KEY(7) (NE > 0), or rewrites it in place (NE <= 0; NE < 0 also makes the
// record after it the next free record). IERR: 0; -4 N outside the table;
// -1 KEY(10) below 1; -2 the table does not locate the array to rewrite, or
// its stored length exceeds IA; -3 transfer failure. Reports on IPRINT.
void PUTIAR(std::span<std::int32_t> KEY, std::span<std::int32_t> MFP,
            std::span<const std::int32_t> IA, int N, int NE, int IPRINT, int& IERR);

// As PUTIAR for a single-precision array of NE elements of NWE words.
void PUTRAR(std::span<std::int32_t> KEY, std::span<std::int32_t> MFP, std::span<const float> RA,
            int N, int NE, int NWE, int IPRINT, int& IERR);

// As PUTRAR for a double-precision array (NWE counts words: 2 per value).
void PUTDAR(std::span<std::int32_t> KEY, std::span<std::int32_t> MFP, std::span<const double> DA,
            int N, int NE, int NWE, int IPRINT, int& IERR);

// Reads array N from IUNIT into IA. IERR: 0; -2 not stored (also N outside the
// table); -4 the stored length exceeds IA; otherwise the negative transfer
// status. Reports on IPRINT.
void GETIAR(int IUNIT, std::span<const std::int32_t> MFP, std::span<std::int32_t> IA, int N,
            int IPRINT, int& IERR);

// As GETIAR for NWE words per element into a single-precision array.
void GETRAR(int IUNIT, std::span<const std::int32_t> MFP, std::span<float> RA, int N, int NWE,
            int IPRINT, int& IERR);

// As GETRAR into a double-precision array.
void GETDAR(int IUNIT, std::span<const std::int32_t> MFP, std::span<double> DA, int N, int NWE,
            int IPRINT, int& IERR);

// True when the key KEY and table MFP, as read from the file on unit
// KEY(10), lie on that file: the first records of the table, the names and
// the next free record (KEY(3), KEY(6), KEY(7)) among its records, the
// table and the names whole before the next free record, and so every
// stored array of the table (a word per element at least). Otherwise the
// damage of the watched file is reported on IPRINT (file_damage_report)
// and false returned. For a file that a run continues or reads whole.
bool result_file_fits(std::span<const std::int32_t> KEY, std::span<const std::int32_t> MFP,
                      int IPRINT);

// Converts NNAM names between texts and word pairs IBUF(2k-1), IBUF(2k): IOP
// 1 texts to words (characters 1-4 and 5-6 plus two blanks), IOP 2 words to
// texts (six characters, the rest of the text blank). Another IOP sets IERR =
// -1 and reports on IPRINT; otherwise IERR = 0.
void KEYCNV(std::span<std::string> NAMES, std::span<std::int32_t> IBUF, int NNAM, int IOP,
            int IPRINT, int& IERR);

}  // namespace tendra
