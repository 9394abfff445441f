// Time-domain VIV loads from the VIV module's result file: the harmonic
// nodal load components of the selected response frequencies (arrays 249,
// 250), the VIV system damping matrix of the dominating frequency (253, with
// its work vector 254) and the added mass of the elements at that frequency
// (in the element hydrodynamic blocks of array 392).
//
// File keys used, N response frequencies: 11 the control record (word 10
// the response axis, 2 or 3; word 17 N), 12 the frequencies (rad/s), 13
// the response amplitudes, N + 13 + i the complex load vector of frequency i
// (re, im per equation), 3N + 13 + i its skyline damping matrix, 4N + 13 + i
// the added-mass coefficients of the main riser line's elements.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// Connects the VIV result file NAME, which must exist, read-only to unit
// IUNIT as a database file (128-word records). IERR 0, or -1 after a line
// naming the file and a report under "open_viv_result_file" on unit.
void open_viv_result_file(std::string_view NAME, int IUNIT, int unit, int& IERR);

// Reads the VIV result file on IUNIT for this run's model (the work array
// IWA: KEYPAR, MPAR, RKEY, the segment and element tables, arrays 248, 390,
// 392) and defines and fills arrays 249, 250, 253 and 254; their positions
// are entered in the start table IPTAB (entry n for array n) where it
// reaches. VIVSPEC(1) is the frequency-inclusion code (0 all, -1 the
// dominating frequency, c > 0 every amplitude-to-diameter ratio of at least
// c). The file is checked against the model before anything is defined:
// every selected load vector must hold 2 x (number of equations) values,
// the damping matrix the skyline length and the added mass at most MPAR(2).
// IERR: 0; -1 a failed read, lookup or definition; -2 no frequency
// selected; -3 not the skyline formulation; -4 skew supernodes; -5 a file
// of another model (the array and both lengths printed); -7 no storage for
// a work array. Every failure is reported under "REAVIV" at label 1000.
void REAVIV(std::span<std::int32_t> IWA, std::span<std::int32_t> IPTAB,
            std::span<const float> VIVSPEC, int IUNIT, int unit, int& IERR);

// The load components of the K selected frequencies (ISEL(i) = 1 among the
// N of FREQ): for each selected frequency a random phase from the seed in
// word 2 of array 248 (the generator restarted for the first), then for
// each equation one 8-word record in A249 (0, 2, 0, 0, 0, 0, element, dof
// within the element) and one 5-value record in A250 (0, 1.0E38, |z|,
// frequency, phase + arg z) with z the equation's value in RESP (K blocks
// of 2 x equations doubles). IERR -1 with a report under "VIVCMP" when
// array 248 has no seed.
void VIVCMP(std::span<std::int32_t> IWA, std::span<const double> RESP, int N, int K,
            std::span<const float> FREQ, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> ISEL,
            std::span<std::int32_t> A249, std::span<float> A250, int& IERR);

// Prints the added-mass coefficients ADDMAS (one per global element) by
// line and puts them into the element blocks of A392 (positions in word 2
// of A390's element pairs): the quadratic drag of response axis IC is set
// to 0 and its added mass to pi D^2/4 RHO Ca, D the hydrodynamic diameter
// (word 37 of the element's segment column in RASEDA, NRSEDA words a
// column). Connector elements (negative IASNC) are left. IERR is left 0.
void ADMVIV(std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> LINFEM,
            std::span<const double> ADDMAS, int IC, std::span<const float> RASEDA, int NRSEDA,
            std::span<const std::int32_t> IASNC, float RHO, std::span<const std::int32_t> A390,
            std::span<double> A392, int unit, int& IERR);

}  // namespace tendra
