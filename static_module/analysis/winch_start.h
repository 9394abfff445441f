// Winches at the start of a static analysis: each winch's point is found on
// its line and an FE node placed there, the elements between the line end and
// that point are laid on the drum, the winch node gets its boundary status,
// and the winch records and the winch line table TWINCH (array 312) are
// completed; then the node lists, constraint equations, equation numbering
// and rigid-connection coefficients are rebuilt for the changed boundary
// conditions. The winch runs of the load steps start from this state.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Words of the winch records and entries per drum turn of option 1.
inline constexpr int kWinchIntWords = 24, kWinchRealWords = 66;
inline constexpr int kWoundPerTurn = 18;

// All NWINCH winches of the work array IWA, in number order. Defines TWINCH
// (array 312), makes room in TROSKW (array 355) for one skew system per
// vessel or fixed winch, and changes COOREF, INODST, ECCDEP, the winch
// records and, through the work array, COODEF, DISTOT, RAELDA, COOBND,
// IROSKW, TROSKW, KEYPAR words 74, 78, 80, 96, the node lists, the
// constraint equations, MPAR, MEQN and COEFF. NNOD is taken from MPAR word 1.
// Growing TROSKW moves the arrays placed after it: the caller looks up the
// positions of its arrays again afterwards.
// IERR 0, or -1 after a report under "INI_WINCH" (label: the array number of
// a failed address fetch, 31 for arrays 39 and 40; 312 from the definition
// of TWINCH on).
void INI_WINCH(std::span<std::int32_t> IWA, int NNOD, int NWINCH,
               std::span<const std::int32_t> LINFEM, std::span<double> COOREF,
               std::span<std::int32_t> INODST, std::span<double> ECCDEP,
               std::span<std::int32_t> IWINCH, std::span<double> RWINCH,
               std::span<const std::int32_t> IASNC, int LUNPRI, int& IERR);

// Winch IW with its records IWREC (24 integers) and RWREC (66 doubles) and
// its three tables T1, T2, T3 of N values on a line of N line elements.
// NROSKW grows by one for a vessel or fixed winch, whose skew system is
// appended to TROSKW. RASEDA holds NRDATS reals per segment, RAELDA NREDAT
// doubles per element, DISTOT NNODIS doubles per node. IERR 0, or after the
// winch's message and a report under "GEN_WINCH": -1 a body that does not
// exist, a local segment beyond the line or below 1, a line number, line end
// or body attachment that names nothing (labels 7010; 7000 a failed body
// lookup); -2 a vessel number outside 1..NVES (7020); -3 a line-end node that
// is a branch point (7100); -4 a connector element among the wound elements
// (7110); -5 a drum radius that cannot take the wound elements (7120).
// Changes made before a failure stay.
void GEN_WINCH(int IW, int N, int NELSTR, int NREDAT, int NRDATS, int NSBODY, int& NROSKW,
               int NNODIS, int NVES, std::span<const float> RASEDA,
               std::span<const std::int32_t> IASNC, std::span<const std::int32_t> IQAVBO,
               std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
               std::span<double> RAELDA, std::span<double> COOREF,
               std::span<const std::int32_t> LINFEM, std::span<double> COOBND,
               std::span<std::int32_t> IROSKW, std::span<double> TROSKW, std::span<double> COODEF,
               std::span<std::int32_t> INODST, std::span<double> DISTOT,
               std::span<std::int32_t> IWREC, std::span<double> RWREC, std::span<double> T1,
               std::span<double> T2, std::span<double> T3, int LUNPRI, int& IERR);

}  // namespace tendra
