// Stress (or force and curvature) time series of one place on the line:
// the harmonic responses at all response frequencies superposed with their
// own phase and one random phase per frequency, sampled at t_i = (i - 1) DT.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tendra {

// cos(w_k t_i) and sin(w_k t_i) of every response frequency k and sample i,
// formed once for all the series of a run: frequency k's NT values start at
// (k - 1) NT. Empty (NT = 0) until filled.
struct SeriesTrig {
  int NT = 0;
  int NFRQ = 0;
  float DT = 0.0F;
  std::vector<double> cos_wt, sin_wt;
};

// Fills `trig` for NT samples of step DT and the frequencies OMEGA(IDX(k))
// (rad/s), k = 1..NFRQ. Throws std::bad_alloc when the tables do not fit.
void series_trig_fill(SeriesTrig& trig, int NT, float DT, std::span<const double> OMEGA, int NFRQ,
                      std::span<const std::int32_t> IDX);

// Series S(1..NT) of point IPT at end IEND of element IEL from the complex
// array Z(NP, NE, NEL, k) (real, imaginary pairs), k the response frequency,
// and the random phases PHASE(k): S_i = sum over k of
// |Z_k| cos(w_k t_i + arg Z_k + PHASE(k)), rounded to single precision after
// each term, with t_i = (i - 1) DT in single precision. OMEGA holds the
// frequencies per column, IDX the column of each response frequency; WF, WP
// and WA (NFRQ values) receive w_k, arg Z_k and |Z_k|. One cosine per term.
void CALTSS(std::span<float> S, int NT, int IEL, int IEND, int IPT, std::span<const double> OMEGA,
            int NFRQ, std::span<const std::int32_t> IDX, std::span<const double> Z, int NP, int NE,
            int NEL, std::span<const float> PHASE, float DT, std::span<double> WF,
            std::span<double> WP, std::span<double> WA);

// The same series from the tables of `trig` (filled for these NT, DT and
// frequencies): A_k (cos(w_k t_i) cos(theta_k) - sin(w_k t_i) sin(theta_k))
// with theta_k = arg Z_k + PHASE(k), in the same order and rounding; the
// direct form when the tables are shorter than NT or NFRQ.
void CALTSS(std::span<float> S, int NT, int IEL, int IEND, int IPT, std::span<const double> OMEGA,
            int NFRQ, std::span<const std::int32_t> IDX, std::span<const double> Z, int NP, int NE,
            int NEL, std::span<const float> PHASE, float DT, std::span<double> WF,
            std::span<double> WP, std::span<double> WA, const SeriesTrig& trig);

}  // namespace tendra
