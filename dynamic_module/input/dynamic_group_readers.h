// Readers of the data groups of the dynamic input: regular-wave groups C1 to
// C4, eigenvalue groups B1 and B2, the time-domain procedure groups E1 and
// E2, the response-storage groups E3 to E5, E7 and E9, slug force E6,
// dynamic current E8, dynamic nodal forces E10, tension variation E12,
// time-domain loading E13, water-kinematics conditions E14 and the
// frequency-domain group F1.
//
// Common contract: IINP and RINP are the whole control arrays 101 (integers)
// and 102 (reals), element 1 first; their sizes are the reserved lengths.
// IPINT and IPREA are the 1-based positions where the group's words start;
// a reader stores its words from there and advances them past what it
// stores. Before storing it checks the room with dynamic_input::store_room
// and, when the group does not fit, stores nothing and returns -1. Each
// reader is called with the group's identifier card current, echoes the
// group under its heading and leaves the card reader on the card after the
// group (normally the next identifier card). A readflag of 1 reads the
// group's cards; 0 stores the group's defaults without reading. IERR 0 good,
// negative an input error (the group's words may be incomplete; the input
// fails after END), positive a warning where a reader says so. TEXT is the
// text array 197 (160 words, file names four characters a word).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// C1 REGUWAVEANAL: number of periods, steps per period, regular wave case
// IRWCN, vessel motion code IMOTD; IPINT + 4.
void READC1(std::span<std::int32_t> IINP, int& IPINT, int unit, int& IERR);

// C2 REGUWAVELOAD: wave theory, sea-surface definition, position code;
// IPINT + 3. With readflag 0 the defaults are checked and stored.
void READC2(std::span<std::int32_t> IINP, int& IPINT, int readflag, int unit, int& IERR);

// C3 REGUVESSMOTI: 13 reals per vessel (six amplitudes, period, six phases;
// angles stored in radians); IPREA + 13 * NVES. NVES < 1 is refused (-1):
// specified motions need a vessel.
void READC3(std::span<float> RINP, int& IPREA, int IRWCN, int NVES, int unit, int& IERR);

// C4 REGWPRINOPTI: three print options; IPINT + 3.
void READC4(std::span<std::int32_t> IINP, int& IPINT, int unit, int& IERR);

// B1 FREEVIBROPTI: eigenvalue analysis options. IERR +1 when a value was
// corrected (a warning: the caller reports it and counts the group good).
void READB1(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int unit, int& IERR);

// B2 EIGEPRINOPTI: print options of the eigenvalue analysis. NEVAL and NEVEC
// are B1's corrected first two integers (0 when B1 was not read). IERR +1
// for a corrected value, as READB1.
void READB2(std::span<std::int32_t> IINP, int& IPINT, int NEVAL, int NEVEC, int unit, int& IERR);

// E1 TIMEDOMAPROC: integration method ITDMET, storage indicators, INDINT,
// damping and the start-up duration (integer word 9 is left for the number
// of start-up steps).
void READE1(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int readflag, int unit, int& IERR);

// E2 NONLINTEPROC: nonlinear iteration parameters; |IVARST| > 30 is refused.
void READE2(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int readflag, int unit, int& IERR);

// E3 DISPRESPSTOR, E4 FORCRESPSTOR, E5 CURVRESPSTOR: storage interval, node
// or element selections and export format; the export-file name goes to
// words 41-60 (E3), 81-100 (E4) or 121-140 (E5) of TEXT. A name longer than
// its field is refused (-1).
void READE3(std::span<std::int32_t> IINP, std::span<std::int32_t> TEXT, int& IPINT, int unit,
            int& IERR);
void READE4(std::span<std::int32_t> IINP, std::span<std::int32_t> TEXT, int& IPINT, int unit,
            int& IERR);
void READE5(std::span<std::int32_t> IINP, std::span<std::int32_t> TEXT, int& IPINT, int unit,
            int& IERR);

// E6 SLUGFORCSPEC: interruption parameter, density and velocity flags
// (stored 0 or 1), number of cycles (at least 1); entry time, slug length,
// mass per length, velocity, cycle time; with the density flag 3 reals of
// the density variation, with the velocity flag 2 reals of the velocity
// variation. IPINT + 4, IPREA + 5 to 10; an input error stores nothing
// (-1, label 902).
void READE6(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int unit,
            int& IERR);

// E8 DYNACURRVARI: the flag 1 (IPINT + 1) and the current-variation file's
// name in words 1-20 of TEXT; a name longer than its 80 characters is
// refused (-1).
void READE8(std::span<std::int32_t> IINP, std::span<std::int32_t> TEXT, int& IPINT, int unit,
            int& IERR);

// E13 TIMEDOMALOAD: a block of 50 words (12, the number of load entries,
// 12 pairs of start and count of each entry's integer words in the block,
// from word 51, and 12 pairs of its real values, from 1) followed by the
// entries' integer words; their reals from IPREA on. IERR -1 for an input
// error, -2 a load type given twice (or a VIV entry with NOFILE), -3 no load-type keyword on the first card, -10 winch runs
// on a file; the rest of the group is then passed over.
void REDE13(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int unit,
            int& IERR);

// The readers of E13's load types, called with the load-type card current
// after its keyword: segment length (code 7), temperature (8) and flow (9)
// variation, boundary changes (10), time-domain VIV loads (11) and winch
// runs (12). IINP and RINP start at the load entry's first words; NINT
// and NREAL receive the counts stored (the code is integer word 1). They
// leave the entry's last card current.
void RTDL07(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR);
void RTDL08(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR);
void RTDL09(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR);
void RTDL10(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR);
void RTDL11(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR);
void RTDL12(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR);

// E14 WATEKINECOND: a block of 10 words (2, the number of conditions, 2
// pairs of integer starts and counts from word 11, 2 pairs of real starts
// and counts from 1) followed by the conditions' integer words. Statuses as
// REDE13 (-1, -2, -3).
void REDE14(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int unit,
            int& IERR);

// The rigid moonpool columns of E14 (condition code 2): the code, the
// number of columns, per column the support type (1 vessel, 2 floater), its
// number, the number of lines and the lines; per column the lower and upper
// local z. Every column is echoed before an input error is returned (-1).
void RWKC02(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR);

// E7 STRORESPSTOR: stroke storage; 4 + NLINST integers, 3 reals.
void READE7(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int unit, int& IERR);

// E9 ENVECURVSPEC: envelope switches, print options, file format (7
// integers) and the time window (2 reals). regular 1 in a regular-wave
// analysis, which takes the print options from C4's first three integers at
// IPC4 (1-based position in IINP, 0 when C4 was not given).
void READE9(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int readflag, int regular, int IPC4, int unit, int& IERR);

// E10 DYNANODAFORC: dynamic nodal force components (6 integers and 5 reals
// each); a time-series file name goes to words 21-40 of TEXT, refused (-1)
// when longer than its field.
void REDE10(std::span<std::int32_t> IINP, std::span<float> RINP, std::span<std::int32_t> TEXT,
            int& IPINT, int& IPREA, int unit, int& IERR);

// E12 DYNATENSVARI: supernode and option (2 integers), coefficients (3
// reals).
void REDE12(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int unit, int& IERR);

// F1 FREQDOMAPARA: frequency-domain parameters, 5 integers and 11 reals.
void READF1(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int readflag, int unit, int& IERR);

}  // namespace tendra
