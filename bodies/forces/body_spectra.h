// Sea states of the body loads: the characteristic wave period of a body's
// wave selection, the mapping of the body's spectrum type codes onto the
// parametric evaluators, evaluation on an equal-step frequency grid whose
// range follows the spectrum, and the resampling of tabulated spectra.
// Single precision; angular frequencies in rad/s.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Characteristic period TP of the body's sea: regular set IREW (NREW
// components stored by rows: amplitudes, periods, phases, directions) or
// irregular set IIRW (record IRW of 14 words, parameters PAR). S holds
// 2*NFREQ reals, ordinates then frequencies on the grid of step DW; g the
// gravity. Both selectors <= 0: nothing done. IERR -1 (reported on LUNIT):
// both selectors positive, NDIR1 < 1, NFREQ < 1 or a failed evaluation.
void WAVETP(int IREW, int IIRW, int NREW, std::span<const float> REGULAR,
            std::span<const std::int32_t> IRW, std::span<const float> PAR, int NFREQ,
            std::span<float> S, float DW, float g, float& TP, int LUNIT, int& IERR);

// Evaluator code ICODE and parameters EPAR (6) of the spectrum type IWASP
// with input parameters PAR; IEVAL = 1 also evaluates it into S through
// SISPEC, updating NFREQ, WMIN and WMAX as SISPEC does. IWASP 11, 22, 23 and
// 24 warn in one line when g is outside 9.80-9.82 (metres and seconds are
// assumed). An unknown IWASP gives IERR = -1.
void WAMSPC(int IWASP, int& NFREQ, std::span<const float> PAR, int IEVAL, int& ICODE, float g,
            std::span<float> S, float& DW, float& WMIN, float& WMAX, std::span<float> EPAR,
            int LUNIT, int& IERR);

// Spectrum of evaluator code ICODE (0-9) with parameters PAR at the N
// frequencies WMIN + (k-1) DW. On entry N is the room in S and WMIN, WMAX
// the wanted limits: both >= 0 ask for the spectrum's own significant range
// joined with them (WMIN = 100, WMAX = 0: its own range), both < 0 for
// exactly N frequencies from -WMIN. On return N, WMIN, WMAX (and DW, when N
// is 1) describe the grid. NTAB is the table length of code 5. A spectrum of
// non-positive height or period gives one zero ordinate. IERR -1 for a code
// outside 0..9 or limits of mixed signs (reported through ERRRTN).
void SISPEC(std::span<float> S, int& N, float& WMIN, float& WMAX, float& DW,
            std::span<const float> PAR, float g, int ICODE, int NTAB, float PI, int LUNIT,
            int& IERR);

// The NSPEC spectra tabulated at the NTAB frequencies FREQ (columns of NTAB
// ordinates in ORD) resampled on the DW grid that covers the table, N at
// most its entry value: S(NSPEC*(k-1) + l) for frequency k and spectrum l.
// Negative values become 0. IERR -1 when an interpolation fails.
void WANSPC(int NTAB, int NSPEC, std::span<const float> FREQ, std::span<const float> ORD, int& N,
            std::span<float> S, float DW, float& WMIN, float& WMAX, int LUNIT, int& IERR);

// The refusals of a body's wave selection that WAVETP and WAVF2A share:
// both selectors positive; an irregular sea without directions (NDIR1 < 1)
// or frequencies (NFREQ < 1), true when refused. Messages on LUNIT.
void wave_selection_refusal(int IREW, int IIRW, int LUNIT);
bool wave_record_refused(int NDIR1, int NFREQ, int LUNIT);

// What SISPEC keeps between calls: the width of the significant range of
// the latest spectrum whose range it chose, for its coverage warning.
struct BodySpectrumRecord {
  float width = 0.0F;
};
BodySpectrumRecord body_spectrum_record();
// Test hook: the record back to its start.
void body_spectrum_reset();

}  // namespace tendra
