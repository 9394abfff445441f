// The VIV response analysis: for each excited frequency, most dominant
// first, the structural and seafloor damping of that frequency, a start from
// the candidate's mode shape and the response iteration to convergence;
// then the significant frequencies, the convergence overview and the
// response prints. Also the start response (INIRSP, IMAXCL), the seafloor
// damping (SOILDM, CONGTR) and the largest response amplitude (GETCMX).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "viv_module/response/response_iteration.h"
#include "viv_module/viv_key_results.h"

namespace tendra {

// The candidates as the earlier steps leave them (NFREQ columns each).
struct VivResponseCandidates {
  int NFREQ = 0, NEXC = 0;
  std::span<const double> omega;  // rad/s
  std::span<const double> mass;   // mass_terms per candidate
  int mass_terms = 0;
  std::span<const double> mode_shapes;  // NNOD per candidate, VIV direction
  std::span<const std::int32_t> zones;  // NELV per candidate
  std::span<const float> fhat;          // NELV per candidate
  std::span<const std::int32_t> order;  // excited candidates, most dominant first
};

// The seafloor of the model as the damping of its contact reads it.
struct VivSeafloor {
  int IBTANG = 0, IBOT3D = 0, NGX = 0, NGY = 0, NELSTR = 0;
  std::span<const std::int32_t> grid, header;
  std::span<const float> frame, botpar;
  std::span<const float> RKEY;      // environment record, array 60
  std::span<const double> contact;  // array 370: 66 values per element
};

// What the response analysis leaves: per candidate the load, response
// (2 NEQ each) and damping (NSKY) columns; the significant frequencies
// IDX with their largest amplitudes; NRF goes into VIVCTL(17).
struct VivResponseResults {
  std::span<double> loads, responses, damping;
  std::span<std::int32_t> IDX;
  std::span<float> maxima;
};

// The response analysis. VIVCTL(19) is the iteration method (1 fixed
// point, 2 Newton-Raphson). IERR 0; 2 when no frequency reaches the
// significance threshold (0.01 of the smallest D); -1 on failure (label
// 7000, 7100 for working data that cannot be allocated).
void VIVRES(const VivResponseModel& m, const VivResponseCandidates& cand, const VivSeafloor& sea,
            VivResponseResults& out, KVXCTL& kvx, std::span<std::int32_t, 20> VIVCTL, int& IERR);

// The start response of every candidate (NFREQ columns of 2 NEQ values): the
// mode shape scaled to 0.5 Dm at its largest value among the first NELV
// VIV nodes, put along row `dir` of each element's VIV matrix. A column of
// zeros gives a zero start. IERR 0.
void INIRSP(std::span<double> responses, const VivResponseModel& m, std::span<const double> modes,
            int NFREQ, int& IERR);

// Row of the largest absolute value of each of NCOL columns (leading
// dimension LD, rows 1..NROW searched); the first such row wins, 0 for a
// column of zeros. IERR 0.
void IMAXCL(std::span<std::int32_t> rows, std::span<const double> matrix, int LD, int NROW,
            int NCOL, int lpri, int& IERR);

// Adds the damping of the penetrating seafloor contact into Cs (NSKY),
// reduced by the stiffness-proportional part alpha2 k. IERR: GETDEP's.
void SOILDM(const VivResponseModel& m, const VivSeafloor& sea, float alpha2, std::span<double> Cs,
            int& IERR);

// The largest node amplitude of the response column in the VIV direction,
// with direction weights from the VIV matrices of the adjacent elements.
// IERR 0.
void GETCMX(const VivResponseModel& m, std::span<const double> x, float& largest, int& IERR);

// Q (N by N, symmetric) := T^T Q T, upper triangle formed and mirrored.
void CONGTR(std::span<const double> T, std::span<double> Q, std::span<double> work, int N);

}  // namespace tendra
