// Running statistics of the dynamic response of a nonlinear run for the
// coupled-analysis host, kept step by step without time series: moment
// records (sums of the first four powers, minimum, maximum) of every node
// motion and element result, and peak records (sums of the first six powers
// of the maxima and minima between crossings of a level, and their counts)
// of the listed nodes and elements. The envelope statistics files (ENVSTAT)
// own one state for the run.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tendra {

inline constexpr int kMomentRecord = 6;  // sums of x .. x^4, minimum, maximum
inline constexpr int kPeakRecord = 15;   // maxima 1-7, minima 8-14, running extreme

// Adds value X of step NSTEP to a moment record; step 1 starts it afresh.
void ENVMOM(std::span<double> REC, int NSTEP, double X);

// Adds value V of step NSTEP to a peak record, crossing the level of mode
// MODE (0 none, 1 the running mean MEAN, 2 the fixed level LEVEL, 3 from
// LEVEL to the mean over RAMP steps, 4 the mean after RAMP steps).
void ENVPEK(double MEAN, std::span<double> REC, int NSTEP, double V, int MODE, double LEVEL,
            int RAMP);

// The element groups, each six arrays of NEL records.
enum EnvelopeGroup { kEnvMomentGroup = 0, kEnvCurvatureGroup = 1, kEnvShearGroup = 2 };

struct EnvelopeSizes {
  int nnod = 0, nel = 0, ncomp = 0;
  int level_mode = 0, ramp = 0;
  std::array<int, 3> groups{};  // on when above 0, by EnvelopeGroup
};

// The statistics of one run. Peak arrays hold at least one record.
struct EnvelopeState {
  bool set_up = false;
  int nstep = 0;
  int peak = 0;  // 1 when peak statistics are held
  EnvelopeSizes sizes;
  int nstnod = 0, nstel = 0;                        // lengths of the statistical lists
  std::array<std::vector<double>, 3> node_moments;  // x, y, z: NNOD records each
  std::vector<double> axial_moments;                // NEL records
  std::array<std::array<std::vector<double>, 6>, 3> group_moments;
  std::array<std::vector<double>, 3> node_peaks;  // max(1, NSTNOD) records each
  std::vector<double> axial_peaks;                // max(1, NSTEL) records
  std::array<std::array<std::vector<double>, 6>, 3> group_peaks;
  std::vector<std::int32_t> node_map, element_map;  // list position, 0 unlisted
};

// Set-up for SIZES with the statistical node and element lists: records
// zero, NSTEP 0, the maps (a number listed twice maps to its later place;
// numbers outside the model are left out) and the peak flag.
void envelope_setup(EnvelopeState& st, const EnvelopeSizes& sizes,
                    std::span<const std::int32_t> node_list,
                    std::span<const std::int32_t> element_list);

// Adds one step: node coordinates and element results (NCOMP a element),
// static and current; ITDMET 1 when the current values are increments over
// the static state; KIND 1 axial-only, 2 full elements, others skipped.
void envelope_step(EnvelopeState& st, std::span<const double> static_coord,
                   std::span<const double> coord, std::span<const double> static_results,
                   std::span<const double> results, int ITDMET, std::span<const std::int32_t> kind);

// Releases every array; the state is then as before set-up.
void envelope_release(EnvelopeState& st);

}  // namespace tendra
