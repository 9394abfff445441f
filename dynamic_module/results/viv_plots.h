// VIV response plots at the end of a time-domain analysis with VIV loads
// from the VIV module: snapshots, stability and standard deviation of the
// displacement along the local element axis of the VIV response, written as
// matrix blocks of the key-results file and compared with the VIV module's
// frequency-domain response.
//
// The stored displacement steps are read back from the dynamic result file
// (unit INSPAR(24); step s is array 15 + s of NNOD x NDOF values) through
// its file-pointer table MPFDYN into the step buffer DISP. The control words
// come from the work array: MPAR (16) words 1 and 11, IPDYN (132) words 1,
// 2, 3 and 12, CONSTC (131) value 26. Stored node j of NODDIS (line,
// segment, node in segment, global node) is projected on axis IAXIS of the
// mean transformation (TRACON, nine values per element by columns) of the
// elements on either side of it; components whose degree of freedom is
// fixed (MEQN at MADOF of the node, 0 or less) count 0. IDIR, the response
// type (1 cross-flow, 2 in-line), names the direction. ARCLEN gives each
// row's x. The writers report a failed read or unit-name lookup as IERR -1
// and a failed allocation as -7 (label 1100); blocks already written stay.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The VIV response plots of the run: takes the plot interval from TPLOT
// (value 1 of array 247: periods of response frequency 1 if positive, time
// units if negative, no plots if 0 or if no displacement step is stored),
// reads the directory and control record of the VIV result file (unit
// INSPAR(66)) and calls PRISNP, PRISTB and PRIAMP. Messages on `unit`.
// IERR 0, or -1 (-7 for an allocation) after the report "PRIVIV" (label
// 1100).
void PRIVIV(std::span<std::int32_t> IWA, std::span<std::int32_t> MPFDYN, int unit, int& IERR);

// Arc length of every node along the lines, one after the other (line l + 1
// starts at the total length of lines 1 to l), from the element lengths
// (value 1 of each RAELDA record of KEYPAR(6) values); a node that ends no
// element keeps 0. IERR is 0.
void NODARC(std::span<const std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> LINFEM, std::span<const double> RAELDA,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<float> ARCLEN, int NNODES, int unit, int& IERR);

// Snapshots of the displacement at every stored step of the last TPLOTI
// time units, at most 20 to a block.
void PRISNP(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPFDYN,
            std::span<const double> TRACON, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<float> DISP,
            std::span<const std::int32_t> NODDIS, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, float TPLOTI, int IAXIS, int IKVX,
            std::span<const float> ARCLEN, int IDIR, int unit, int& IERR);

// The largest displacement magnitude in each half of the last 2 TPLOTI
// time units (0 for a half without a step).
void PRISTB(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPFDYN,
            std::span<const double> TRACON, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<float> DISP,
            std::span<const std::int32_t> NODDIS, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, float TPLOTI, int IAXIS, int IKVX,
            std::span<const float> ARCLEN, int IDIR, int unit, int& IERR);

// The standard deviation of the displacement over the last TPLOTI time
// units (divisor the number of steps) beside the VIV module's: sqrt(1/2 sum
// A^2) over the response arrays of the VIV result file (unit IVIV,
// directory MPFVIV) whose frequency (key 12) is one of the loads applied
// (value 4 of each frequency's first record in array 250).
void PRIAMP(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPFDYN,
            std::span<const double> TRACON, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<float> DISP,
            std::span<const std::int32_t> NODDIS, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MPFVIV, int IAXIS,
            int IVIV, int IKVX, std::span<const float> ARCLEN, float TPLOTI, int IDIR, int unit,
            int& IERR);

}  // namespace tendra
