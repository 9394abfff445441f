// Key parameters of the flow past each element of the VIV line: the
// kinematic viscosity of the water, the Strouhal number of a segment at a
// Reynolds number, the vertical zones of the line, Reynolds and Strouhal
// numbers and shedding frequencies per element, their length-weighted
// means, and the modes that the current can excite at all.
//
// Element arrays are by position k (1..NEL) along the line, entry k - 1;
// node coordinates are the line's NN rows by x, y, z columns, column by
// column; z is 0 at the still-water level and negative below it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "viv_module/input/viv_group_table.h"
#include "viv_module/viv_analysis.h"

namespace tendra {

// Kinematic viscosity of sea water (m^2/s) at a water temperature in
// degrees Celsius, whatever units the model uses: linear in the table of 0
// to 50 degrees and extrapolated along its first or last interval.
void KINVIS(float temperature, float& viscosity);

// Strouhal number at Reynolds number Re on the curve of n points (Reynolds
// values increasing): linear inside, extrapolated along the first or last
// interval, rounded to single precision. One point gives its value.
void STRCRV(float Re, int n, std::span<const float> reynolds, std::span<const float> strouhal,
            double& St);

// Strouhal number of segment iseg (row of the section-property table; 0 or
// less: the default curve) at Re: its Strouhal property's constant, user
// curve or the default curve. Reads the curve in place. IERR := 0.
void GETSTR(const VIV_GROUP_TABLE& table, int iseg, float Re, double& St, int lpri, int& IERR);

// Vertical zone of each of the NEL elements by the z of its second node:
// -1 above the still-water level or within 0.1 of the water depth, 1 the
// lowest quarter of the line's vertical extent, 0 the middle half, 2 the
// upper quarter. RKEY is the environment record (word 5 the water depth).
// Warns when the line does not reach the water depth. IERR := 0.
void BLDZON(std::span<std::int32_t> zone, int NEL, std::span<const float> RKEY, int NN,
            std::span<const double> coordinates, int lpri, int& IERR);

// The model data of the line that the key parameters read.
struct VivLineData {
  int NEL = 0, NN = 0;
  std::span<const std::int32_t> elements;  // global element number by position
  std::span<const double> U;               // normal current by position
  std::span<const double> D;               // hydrodynamic diameter by global element
  std::span<const double> coordinates;     // NN x 3 by columns
  std::span<const double> RAELDA;          // element real data (length first), NREDAT each
  int NREDAT = 0;
  std::span<const std::int32_t> IASNC;     // segment index by global element (< 0 connector)
  std::span<const int> ISEGOR;             // segment of the input of each segment index
  std::span<const float> RASEDA;           // cross-section records, NRDATS words each
  int NRDATS = 0;
  std::span<const float> RNOCOM;           // connector component records, 21 words each
  std::span<const double> TRACON;          // element transformations, 9 by columns
  double length(int k) const;              // of the element at position k
  int segment(int k) const;                // section-table row, 0 for none
  double diameter(int k) const;
  double z(int node) const;
};

// The line data of the analysis, its arrays looked up in the work array.
VivLineData viv_line_data(const VivAnalysis& run);

// Reynolds and Strouhal numbers, shedding frequencies (Hz) and the added
// mass per length of the excited local direction (dof 2 local y, 3 local z)
// of each submerged element, 0 for the others; prints the table of key
// parameters. IERR -1: another dof (label 7000) or a failed Strouhal lookup
// (7100).
void INIKEY(std::span<float> Re, std::span<double> St, std::span<double> fs,
            std::span<float> added, const VivLineData& line, const VIV_GROUP_TABLE& table,
            int dof, int lpri, int& IERR);

// Length-weighted statistics of the submerged elements: mean U, D, St,
// the diameter-weighted added mass, the mean U, D, St of zone 0, the
// submerged length and the length of zone 0. A mean over no length is 0.
void AVGVAL(std::array<double, 9>& stats, const VivLineData& line, std::span<const double> St,
            std::span<const float> added, std::span<const std::int32_t> zone);

// The modes of the circular frequencies omega (rad/s) that can be
// excited: a mode whose smallest f_hat over the fully submerged elements
// lies below the largest upper excitation limit of the line. mode and
// frequency receive their numbers (1..) and frequencies in mode order.
void possible_response_frequencies(std::span<const double> omega, const VivLineData& line,
                                   std::span<const double> St, const VIV_GROUP_TABLE& table,
                                   std::vector<std::int32_t>& mode,
                                   std::vector<double>& frequency);

}  // namespace tendra
