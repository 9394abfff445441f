// Drag amplification Cd_viv / Cd0 of the elements of the line from the
// converged response amplitudes: two empirical formulas across the flow,
// a table of measured in-line data along it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "viv_module/viv_key_results.h"

namespace tendra {

// In-line drag amplification at non-dimensional frequency FHAT and
// amplitude ratio AD: the measured drag coefficient interpolated
// bilinearly (LINT2, extrapolated linearly outside f-hat 0.2..0.9 and
// A/D 0..0.3) over that of the fixed cylinder, 1.33. IERR = -1 (label
// 7000) when the interpolation fails.
void CRCIL(float FHAT, float AD, float& FACTOR, int LPRI, int& IERR);

// The response and model data VIVDRG reads. Complex responses are NEQ
// (real, imaginary) pairs per column; node n's translations are equations
// MEQN(MADOF(n) + 0..2); TRACON holds 9 values per element number by
// columns (global to local); DIAMETER is by element number; NODES and
// ELEMENTS are along the line (NEL + 1 and NEL); ARC the two end arc
// lengths of each position; FHAT NEL values (by position) per column.
struct DragLine {
  std::span<const double> responses;
  int NEQ = 0;
  std::span<const double> diameter;
  std::span<const std::int32_t> MADOF, MEQN;
  std::span<const std::int32_t> nodes, elements;
  std::span<const double> TRACON;
  std::span<const double> omega;
  std::span<const std::int32_t> IDX;
  std::span<const float> element_arc;
  std::span<const float> fhat;
};

// Amplitudes along VIV matrix row VIVCTL(10) at both nodes of every
// element, then, by VIVCTL(18): 1 cross flow, the method-1 factors per
// frequency and the method-2 factors from the RMS amplitudes; 2 in-line,
// CRCIL per frequency; other values nothing more. Prints when IPRDRG is 1;
// writes the key-results blocks whatever IPRDRG says. IERR = -1 (label
// 7000) after a failing CRCIL or block write or lists too short.
void viv_drag_amplification(const DragLine& line, std::span<const std::int32_t> VIVCTL, KVXCTL& kvx,
                            const std::array<std::string, 6>& units, int IPRDRG, int LPRI, int& IERR);

}  // namespace tendra
