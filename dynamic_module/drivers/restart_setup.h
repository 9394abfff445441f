// Start of a restart run from the end of its basis run (INIRES, and the
// check of the arrays its dump holds), and the table of structural damping ratios that both time-domain drivers print
// (DMPPRI).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tendra {

// The run scalars that INIRES restores or sets. NTRAMP enters as this run's
// start-up length in steps of the first run's time step; `changed` keeps
// the caller's value unless the time step changed (2).
struct RestartRun {
  int first = 1;
  int NSTEP = 0;
  double DT = 0.0;
  int NTRAMP = 0;
  int changed = 0;
  double tolerance = 0.0;
  // Storage intervals on the new step and this run's storage indicators.
  int IDISST = 0, IFORST = 0, ICURST = 0, ISTRST = 0;
  int IDISP = 0, IFORC = 0, ICURV = 0, ISTRO = 0;
  // Stroke of the E7 group: global node, option, set length, fixed point.
  int stroke_node = 0, IOPSTR = 0;
  float SETLEN = 0.0f, XFIX = 0.0f, YFIX = 0.0f;
  // Regular waves.
  float T = 0.0f;
  int NPER = 0, NSTPPR = 0, wave_flag = 0, motion_code = 0, last_period_step = 0;
  std::array<int, 3> print_options{};
  // Irregular sea: indicators, series-to-step ratio, the file's sizes and
  // the reading position the basis run left.
  int IRWAV = 0, IRMOT = 0;
  double Rw = 0.0;
  int NVES = 0, NT = 0, NPTS = 0, LB = 0, IPIRR19 = 0, NVAL = 0;
  int scale_first = 0;  // element of array 102 with the first vessel's scaling factor
  int block_array = 0, block_counter = 0, last_filled = 0;
  int flow_option = 0;
  // Storage counter record and the two buffer sizes of the transformation.
  std::array<int, 11> counters{};
  int buffer_steps = 0, buffer_series = 0;
};

// Restores the run from IPDYN (array 132) and the dynamic result file
// (KEYDYN, MPFDYN) for NADD more steps at 1/RATIO of the first run's time
// step: checks the method and the storage requests, re-lays the file's
// pointer table for the longer run, restores the wave bookkeeping, sets
// record word 27 (and words of a linear basis run), recomputes CONSTC when
// the step changed and rewrites arrays 1 and 13 on the file. IERR 0, or
// negative after a report under "INIRES" (labels 1000, 1180, 1601-1604,
// 2050, 2300, 2310).
void INIRES(std::span<std::int32_t> IWA, std::span<std::int32_t> RECORD,
            std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN, int NADD, int RATIO,
            RestartRun& run, int unit, int& IERR);

// True when the basis run's dump holds array N as this run sizes it: at
// least COUNT elements (at least one) of NWPE words each. Otherwise the
// damage is reported on `unit` (file_damage_report) and false returned.
bool restored_array_fits(std::span<const std::int32_t> IWA, int N, std::int64_t COUNT, int NWPE,
                         int unit);

// Prints the structural damping ratios of the Rayleigh factors CONSTC(31..38)
// (given from entry 31 on) at the time step DT and at the loading period T
// (IANAL 2), or at T and 2T (IANAL 3). IERR 0.
void DMPPRI(int IANAL, double DT, float T, std::span<const double> ALFA, int unit, int& IERR);

}  // namespace tendra
