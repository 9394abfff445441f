// The fatigue damage analysis of the VIV module and what it shares with
// the curvature and tension time-series file: the line as the two read it,
// the time step and length of the series, the random phases and the choice
// of the cross-section points that get a time-domain analysis.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "viv_module/input/viv_group_table.h"
#include "viv_module/viv_key_results.h"

namespace tendra {

struct VivAnalysis;

// The response of the line as the fatigue steps read it. Element numbers
// (1..NEL) index the force arrays; positions 1..NEL index the line lists.
struct FatigueLine {
  int NEL = 0;
  int NFRQ = 0;
  std::span<const std::int32_t> elements;       // element number at each position
  std::span<const std::int32_t> IDX;            // column of each response frequency
  std::span<const double> omega;                // rad/s of each column
  std::span<const double> amplitudes;           // 2 ends x 3 NEL NFRQ
  std::span<const double> force_records;        // 24 NEL NFRQ
  std::span<const double> series_blocks;        // 3 blocks of 4 NEL NFRQ (curvature forces)
  std::span<const float> element_arc;           // end 1, end 2 of each position
  std::span<const std::int32_t> ISEL;           // section flags by element number, 3 columns
  std::span<const std::int32_t> keypar;         // model control array (array 15)
  std::span<const float> RASEDA;                // cross-section records (array 27)
  std::span<const std::int32_t> IASNC;          // cross section of each element (array 31)
};

// What the fatigue analysis leaves: the random phase of each response
// frequency and the damage per year of point p at end j of position i,
// p + NPCS (j - 1 + 2 (i - 1)) (0 where no point was analysed).
struct FatigueResult {
  std::vector<float> phases;
  std::vector<double> damage;
};

// The line of the analysis record: amplitudes in `forces`, force records
// in `stresses`, cross sections from arrays 15, 27 and 31 of the work array.
FatigueLine fatigue_line(const VivAnalysis& run);

// False, with IERR = -1 and a line naming the first fault, when `line`
// does not hold the arrays its counts need: the steps index them unchecked.
bool fatigue_line_checked(const FatigueLine& line, int NPCS, std::string_view name, int LPRI,
                          int& IERR);

// Time step, series length and number of steps of the generated series.
struct SeriesLength {
  float DT = 0.0F;
  float TSLEN = 0.0F;
  int NT = 0;
};

// DT and TSLEN from the fatigue group, computed where given as 0 (with the
// "CALCULATED by Peltos" box on LPRI), the warning for a DT above the
// recommended step, and NT = nearest integer of TSLEN / DT. False with
// IERR = -4 (label 7400) for a zero step, -2 (label 7200) for an NT beyond
// the integer range, both reported under the name VIVFAT.
bool series_length(const FatigueLine& line, const VivFatigueDamage& fatigue, int LPRI,
                   SeriesLength& out, int& IERR);

// The allocation failure of the fatigue steps: IERR = -2, VIVFAT at label
// 7200 and the run-time lines; `nt`, when positive, is named as the number
// of steps asked for.
void fatigue_allocation_failure(std::int64_t nt, int LPRI, int& IERR);

// One random phase per response frequency from seed IRSNO, restarted at
// the first (seed 0 from the generator's state at program start): the same
// seed gives the same phases in every step.
void draw_fatigue_phases(int NFRQ, int IRSNO, std::span<float> phases);

// Which points get a time-domain analysis, p + NPCS (j - 1 + 2 (i - 1)):
// one per node (the larger end's largest point) or every point, along the
// whole line or at the flagged ends, from the complex stresses CSTRS or the
// stress sums of SIGCMP.
std::vector<char> fatigue_selection(const FatigueLine& line, const VivFatigueDamage& fatigue,
                                    std::span<const double> SIGCMP, std::int64_t sigcol,
                                    std::span<const double> CSTRS);

// The fatigue analysis: stresses, series, rainflow and S-N damage per year
// of the chosen points, the damage table, the largest damage, thickness
// warnings and the fatigue plots. VIVCTL words 13 and 15 receive the
// stress-array lengths. Without the fatigue group only the skip lines.
void viv_fatigue(const FatigueLine& line, const VIV_GROUP_TABLE& table,
                 std::span<std::int32_t> VIVCTL, const std::array<std::string, 6>& units,
                 KVXCTL& kvx, int LPRI, int LCON, FatigueResult& result, int& IERR);

// The curvature and tension time-series file on UNIT: DT and NT, then for
// each chosen element end its number, end and arc length followed by NT
// records of axial force, y- and z-bending curvature.
void curvature_series_file(const FatigueLine& line, const VIV_GROUP_TABLE& table,
                           std::span<std::int32_t> VIVCTL,
                           const std::array<std::string, 6>& units, int UNIT, int LPRI, int& IERR);

}  // namespace tendra
