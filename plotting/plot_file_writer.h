// The writer half of the plot interface: builds plots on a plot file created
// by PIINPF in create mode. Per plot: PIINPL, PLSIPC as needed, the texts
// (PITX01-PITX03), then PISTPL, which checks the control block (PICHCD) and
// writes the plot's arrays. Failures report through ERRRTN on IPRI; most of
// them clear the plot-initiated flag, so the plot must be initiated again.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// Initiates plot KEY(8) + 1 of type IPLTTY with the default control words
// and a blank text block.
void PIINPL(int IPLTTY, int IPRI, int& IERR);

// IERR = -1 with a message when no plot is initiated, else 0.
void PIINCH(int IPRI, int& IERR);

// Clears the plot-initiated flag; prints the abort line when IPRI > 0.
void PIABRT(int IPRI);

// IPCOM(INDEX) = VALUE for INDEX 2-128. IERR -1: no plot, or INDEX outside
// 1-128; -2: INDEX 1 (the plot type). Both refusals abort the plot.
void PLSIPC(int INDEX, int VALUE, int IPRI, int& IERR);

// Stores TEXT as picture-text string ITXTNO (1-100), or as the plot's
// identification text (ITXTNO 0), justified as JUST's first character says
// (L, R or C, either case; else the string's default). IERR -1: no plot, or
// a string the plot type does not use (the plot is aborted); 2: the text was
// cut to the string's length.
void PITX01(int ITXTNO, std::string_view TEXT, std::string_view JUST, int IPRI, int& IERR);

// As PITX01 for TEXT1, IVAL written with the edit descriptor FMT (Iw) and
// TEXT2 run together. A descriptor that does not write an integer gives the
// run time's format status, negated.
void PITX02(int ITXTNO, std::string_view TEXT1, int IVAL, std::string_view TEXT2,
            std::string_view FMT, std::string_view JUST, int IPRI, int& IERR);

// As PITX02 with a real value and Fw.d, Ew.d or 1PEw.d.
void PITX03(int ITXTNO, std::string_view TEXT1, float RVAL, std::string_view TEXT2,
            std::string_view FMT, std::string_view JUST, int IPRI, int& IERR);

// Checks the control words IPCOM (128) and, for MSTYPE 2, the points per set
// NPTS. IERR -1 at the first failing test; the plot is then aborted.
void PICHCD(std::span<const std::int32_t> IPCOM, std::span<const std::int32_t> NPTS, int IPRI,
            int& IERR);

// Checks and stores the current plot with its data arrays (as PIREPL reads
// them) and the texts set, then rewrites the directory, the identification
// texts, the table and the key. The plot stays initiated after success.
// IERR -1: not initiated, a bad control block or more than 100 plots; else
// the array-file status (also for a data array shorter than its count).
void PISTPL(std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
            std::span<const std::int32_t> NPTS, std::span<const std::int32_t> ISETNO,
            std::span<const std::int32_t> MARK, std::span<const std::int32_t> NUMB, int IPRI,
            int& IERR);

}  // namespace tendra
