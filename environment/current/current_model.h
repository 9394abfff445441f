// The current model SELVIK: one description of the sea current at a time,
// held as module-level state and replaced whole by every set-up. Kinds:
// 0 none, 1 stationary uniform, 2 stationary shear, 3 fluctuating, 4 Ekman
// veering, 5 stationary spatially varying. z is upwards from the still-water
// level; directions are radians from x towards y; velocities in the
// analysis units. Arrays are column-major, indexed from 1 through at().
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tendra {

struct CurrentModel {
  int KIND = 0;
  int npoints = 0;
  int igenmet = 0;  // kind 3: 1 harmonic, 2 time series, 3 no data
  int ntsteps = 0;
  int nper = 0;
  int ITCUR = 0;    // kind 3, igenmet 2: upper step of the interval last used
  int IEKMOD = 0;   // kind 4: Ekman mode
  int ipolmet = 0;  // kind 5: 1 zero velocity, 2 interpolation between columns
  float PI = 3.1415927f;
  std::vector<float> XP, UP, UP2, UT, TT, PER, UMEAN, THETA, UAMP, PHI, EKM;

  // Evaluation state: the velocity of the last evaluation and the times of
  // the two steps of the last time-series evaluation.
  float VLAST[3] = {0.0f, 0.0f, 0.0f};
  float T1 = 0.0f;
  float T2 = 0.0f;
  // The two message lines of CURMSG (80 characters each, empty before use).
  std::string msg1;
  std::string msg2;

  // Kind 5: columns of consecutive points with equal x and y, prepared at
  // set-up (first point index from 0, count, position and direction), and
  // per point z, direction, horizontal speed then vertical speed.
  std::vector<int> col_first, col_count;
  std::vector<float> col_x, col_y, col_nx, col_ny, seg_nx, seg_ny;
  std::vector<float> pz, pdir, pspeed;
  // Scratch of the complex interpolation, one value per point.
  std::vector<std::complex<float>> uv, uv2;

  // XP(i, c), UP(i, c) and friends: point i (1..npoints), component c.
  float& xp(int i, int c) { return XP[static_cast<std::size_t>((c - 1) * npoints + i - 1)]; }
  float& up(int i, int c) { return UP[static_cast<std::size_t>((c - 1) * npoints + i - 1)]; }
  float& up2(int i, int c) { return UP2[static_cast<std::size_t>((c - 1) * npoints + i - 1)]; }
  float& ut(int i, int c, int it) {
    return UT[static_cast<std::size_t>(((it - 1) * 3 + c - 1) * npoints + i - 1)];
  }
  // UMEAN(i, k) and the other harmonic tables: point i, period k.
  static float& pk(std::vector<float>& a, int np, int i, int k) {
    return a[static_cast<std::size_t>((k - 1) * np + i - 1)];
  }
};

// The model as it stands (read and changed by the routines of this folder).
CurrentModel& selvik_model();

// Test hook: the model and its evaluation state back to the start of a run.
void current_model_reset();

// Builds the model from profile data. ICASE 1: one profile of N levels in
// TAB(N, 4) (z, ux, uy, unused), kind 2. ICASE 2: NPROF line-current
// profiles, kind 5: IPOS(NPROF+1) start positions, DIR(N) directions in
// radians, SPEED(2N) speeds then vertical velocities, Z(N), XY(2, NPROF).
// IERR: -13 too few points (or a column of one level, or more points than
// N), -7 another ICASE; untouched on success.
void CURPRO(int ICASE, int N, std::span<const float> TAB, int NPROF,
            std::span<const std::int32_t> IPOS, std::span<const float> DIR,
            std::span<const float> SPEED, std::span<const float> Z, std::span<const float> XY,
            int& IERR);

// Releases the model's arrays; the scalars keep their values.
void CURREL();

// Reads the current-model file FNAME (first word of the text) on IUNIT into
// the model. IERR: 0, 10 warning, or a negative code of CURMSG. Both the
// model file and a time-series data file are closed on return.
void CURFIL(int IUNIT, std::string_view FNAME, int& IERR);

// Kind 5 set-up: columns, directions and the interpolation method 2.
// False when a column has a single level.
bool current_prepare_columns(CurrentModel& m);

}  // namespace tendra
