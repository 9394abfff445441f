// The irregular sea in the time loop: INIIRR connects a time-domain analysis
// to the irregular-sea file ifnirr written by the pre-stochastic generation
// (slots of environment/prestochastic/irregular_sea_file.h), checks the file
// against its own pointer table, defines the kinematics and motion buffers
// and primes them (INIMOT, KINTAB); IRRWAV brings the wave kinematics of the
// kinematics points to each step and spreads them to the nodes (KINNOD);
// IRROFF brings the vessels' stored motion series to each step and
// prescribes the carried nodes (the tail of REGOFF); LINACC evaluates a
// sampled motion series with its cubic-spline rates.
#pragma once

#include <cstdint>
#include <span>

#include "dynamic_module/drivers/restart_setup.h"
#include "dynamic_module/drivers/vessel_motions.h"

namespace tendra {

// Work-array numbers of the buffers defined by INIIRR.
inline constexpr int kIrrPointValues = 170;    // 7 NPTS reals at the current time
inline constexpr int kIrrTwoBlocks = 171;      // 7 NPTS x 2 LB reals
inline constexpr int kIrrMotionFirst = 172;    // 172..177: NVES x (NT + 8) reals each
inline constexpr int kIrrFourSamples = 178;    // 7 NPTS x 4 reals
inline constexpr int kIrrSplineRates = 179;    // abscissae and spline rates
inline constexpr int kIrrNodeWeights = 183;    // NKIN reals
inline constexpr int kIrrNodeTable = 184;      // 4 NKIN integers, node by node
inline constexpr int kIrrPointCoords = 126;    // 3 NPTS doubles, by coordinate
inline constexpr int kIrrNodeTableRead = 129;  // 4 NKIN integers, field by field
// Most vessels the motion buffers take.
inline constexpr int kIrrMaxVessels = 10;

// What INIIRR hands the time loop; the last four words are the state that
// IRRWAV keeps between steps.
struct IrregularSeaControl {
  int irwav = 0;
  int irmot = 0;
  double r = 1.0;   // series increment / analysis step, a whole number
  double dt = 0.0;  // analysis step DTS / R
  int icosim = 0;   // IPIRR word 19
  int iwave = 0;    // 2 with wave kinematics
  int nt = 0;
  int npts = 0;
  int lb = 0;
  int values = 0;  // 7 NPTS
  int k0 = 1;
  int scale_position = 0;  // of IRRERESPANAL's real 4 in array 102 (one-based)
  int nves = 0;
  int block = 0;  // current kinematics block array number
  int block_counter = 0;
  int last_filled = 0;
};

// Set-up before the time loop from the work array IWA (arrays 15, 101 to
// 104, 116, 132 and those it defines), the pointer table MPFIRR of the
// irregular-sea file, NKIN kinematics nodes at COORD (three doubles a node)
// and the vessel count NVES of the input (out: the file's count when IRMOT
// is not positive; a run without waves and motions reads no file and keeps
// the input's count, with no samples). IERR: -3 vessel-count mismatch, -1 a file that does not
// match its own control data or a step ratio below 1, the status of a
// failing storage or read service; each reported "INIIRR".
void INIIRR(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPFIRR,
            IrregularSeaControl& C, int NKIN, std::span<const double> COORD, int unit, int& IERR);

// The irregular sea of a restart as INIRES restored it from the basis run's
// control array (132): the indicators, the file's sizes and the reading
// position in the kinematics series, with the analysis step DT and the start
// sample K0 of the basis run, so that a step reads the samples it would have
// read in one uninterrupted run.
IrregularSeaControl restart_irregular_control(const RestartRun& run, double DT, int K0);

// Keeps the reading position of the kinematics series of C (with wave
// kinematics, IRWAV not 0) in words 28 to 30 of the control array IPDYN,
// where a restart finds it.
void keep_irregular_reading_position(const IrregularSeaControl& C, std::span<std::int32_t> IPDYN);

// The form the drivers call: the control words handed out one by one.
void INIIRR(std::span<std::int32_t> IWA, std::span<std::int32_t> MPFIRR, int& IRWAV, int& IRMOT,
            double& R, double& DT, int& IWAVE, int& NT, int& NPTS, int& LB, int& K0, int& NVES,
            int NKIN, std::span<const double> COORD, std::span<const std::int32_t> IPTAB, int unit,
            int& IERR);

// Fills the four leading and trailing samples of each vessel's part of the
// six buffers (NVES x (NT + 8) each; a file series repeats its end samples,
// a generated one continues periodically) and stores in RATES the sample
// abscissae -3 - K0, -2 - K0, ... followed, per vessel and degree of
// freedom, by the natural cubic spline's slopes and second derivatives at
// the NT + 8 samples (irr_rate_offset). IERR: -2 more than kIrrMaxVessels
// vessels, -1 a failing spline fit.
void INIMOT(int NVES, int NT, int K0, int IRMOT, int IRLFM, std::span<std::span<float>, 6> BUFFERS,
            std::span<float> RATES, int unit, int& IERR);

// Offset in INIMOT's RATES of the slopes of vessel IV (1..), degree of
// freedom DOF (1..6); the second derivatives follow NT + 8 places later.
// RATES has 15 channels of NT + 8 places per vessel, and the slopes of DOF
// are channel 2 DOF + 1, its second derivatives channel 2 DOF + 2: the
// layout in which HLAGET writes the coefficients of an imported vessel, so
// that IRROFF moves it as it moves a vessel of the irregular-sea file. The
// abscissae take channel 1 of vessel 1.
inline constexpr std::int64_t irr_rate_offset(int NT, int IV, int DOF) {
  return static_cast<std::int64_t>(NT + 8) * (15 * (IV - 1) + 2 * DOF);
}

// Node table from its field-by-field layout TABIN into four integers per
// node (TABOUT) and each node's weight between its two kinematics points
// (XKP by coordinate); weight 0 when the points coincide or are absent.
void KINTAB(std::span<const std::int32_t> TABIN, std::span<const double> COORD,
            std::span<float> WEIGHTS, std::span<std::int32_t> TABOUT, int NPTS, int NKIN,
            std::span<const double> XKP);

// The kinematics of step N (ISTEP) at the nodes: elevation ELEV (one a
// node), velocity WAVVEL and acceleration WAVACC (three a node). VALUES
// (170), BLOCKS (171), TABLE (178) are INIIRR's buffers, WEIGHTS and NODTAB
// KINTAB's; C carries the sizes and the state kept between steps; CONSTC
// element 23 is theta; RD the number of steps of N's grid per series
// increment (C.r on the basic grid, 2^L C.r on a grid of sub-steps);
// NOREAD 1 suppresses reading. The kinematics blocks are read from the irregular-sea file on
// installation unit 23. IERR: -2 a missing, empty or mis-sized block
// ("EMPTY KINEMATICS ARRAY ON FILE IFNIRR -") or the read status; reported
// "IRRWAV".
void IRRWAV(std::span<float> VALUES, std::span<float> BLOCKS, std::span<double> WAVVEL,
            std::span<double> WAVACC, std::span<double> ELEV, std::span<const float> WEIGHTS,
            std::span<const std::int32_t> NODTAB, std::span<float> TABLE,
            std::span<const std::int32_t> MPFIRR, IrregularSeaControl& C, int N,
            std::span<const double> CONSTC, int ISTEP, double RD, int NOREAD, int NKIN, int unit,
            int& IERR);

// Node values from point values: v(p1) + w (v(p2) - v(p1)), zero for a node
// without a first point.
void KINNOD(int NKIN, int NPTS, std::span<const std::int32_t> NODTAB, std::span<double> ELEV,
            std::span<double> WAVVEL, std::span<double> WAVACC, std::span<const float> VALUES,
            std::span<const float> WEIGHTS);

// The velocities and accelerations that go with the motion samples of the
// vessels whose series an HLA federation fills (HLA_STATE's DIMRAT): for
// each vessel NT + 8 slots of 12 values (velocity x, y, z and the three
// angle rates, then the accelerations; per second), slot by slot as the
// motion buffers, vessel 1 first; `vessels` lists the vessels they move.
struct ImportedSampleRates {
  std::span<const double> rates;
  std::span<const std::int32_t> vessels;
};

// The vessel motions of step ISTEP from the stored series: BUFFERS are the
// six motion buffers (172 to 177, NVES x (NT + 8) reals) and RATES array 179
// as INIMOT left them, K0 the start sample, RD the series increment over the
// time step. Sample ISTEP / nint(RD) + K0 - 1 (from 0, wrapping after NT)
// is evaluated at the fraction of the step's end past it (theta is CONSTC
// element 23), multiplied by the vessel's six factors of SCALE (x, y, z and
// the rotations, 6 NVES reals), ramped over NSTART steps and prescribed as
// REGOFF prescribes a regular-wave motion (`model`, ITDMET 1 linear, 2
// nonlinear). A vessel of IMPORTED moves instead along the quintic through
// the two samples about the step with their imported velocities and
// accelerations, and takes that quintic's velocity and acceleration, scaled
// and ramped as its motion is (with the ramp's own rates), rather than ones
// formed from its increments: the interpolations of a federation's samples
// are not twice differentiable. IERR: -1 more than kIrrMaxVessels vessels, buffers or
// factors shorter than their counts, a ratio below 1 or an evaluation
// outside the series ("TIME STEP NO "); otherwise that of
// prescribe_vessel_motions; reported "IRROFF".
void IRROFF(std::span<const std::span<const float>, 6> BUFFERS, std::span<const float> RATES,
            int NT, int K0, double RD, std::span<const double> CONSTC, VesselMotionModel& model,
            int ISTEP, int NSTART, int ITDMET, std::span<const float> SCALE, int NVES, int unit,
            int& IERR, const ImportedSampleRates* IMPORTED = nullptr);

// A sampled series X (N samples, spacing H) with its spline slopes and
// second derivatives RATES (N each, slopes first) at the M offsets F from
// sample K0 (one-based): displacement D, velocity V, acceleration A, the
// acceleration varying linearly within each sample interval. An offset
// whose interval leaves the series gives nothing.
void LINACC(int N, double H, std::span<const float> X, std::span<const float> RATES, int K0, int M,
            std::span<const double> F, std::span<double> D, std::span<double> V,
            std::span<double> A);

}  // namespace tendra
