// Excitation zones of the VIV line: where along the line each candidate
// response frequency can be excited, the excitation measures summed over
// those elements, the candidates ranked by dominance (or in the user's
// order), each element left to the most dominant frequency that holds it,
// and the frequencies that keep no element dropped.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "viv_module/input/viv_group_table.h"
#include "viv_module/response/key_parameters.h"
#include "viv_module/viv_analysis.h"

namespace tendra {

// Excitation lift coefficient at fhat on the built-in cross-flow (CALCCL)
// and in-line (CALCIL) curves; 0 outside them.
void CALCCL(double fhat, float& Cle);
void CALCIL(double fhat, float& Cle);

// What the excitation zones are found from. Candidates j = 1..NFREQ;
// fhat NEL rows by candidate, mode shapes NN rows by candidate (unit
// length), the response and natural circular frequencies (rad/s), the
// active-mode number of each candidate and the water depth under each node
// of the line (its absolute value counts).
struct ExcitationCase {
  const VIV_GROUP_TABLE& table;
  const VivLineData& line;
  int NFREQ = 0;
  std::span<const float> fhat;
  std::span<const double> mode_shapes;
  std::span<const double> omega, natural;
  std::span<const std::int32_t> MODE;
  std::span<const double> depth;
};

// What they give: eight sums per candidate, the zone indicator of each
// element and candidate (NEL rows), the candidates in dominance order (0
// after the excited ones), the number excited, the zone lengths before and
// after the dominant frequencies took their elements, and the flag of each
// excited candidate.
struct ExcitationResult {
  std::vector<double> sums;
  std::vector<std::int32_t> zone;
  std::vector<std::int32_t> order;
  int excited = 0;
  std::vector<double> length_before, length_after;
  std::vector<char> survives;
};

// Finds the excitation zones and prints them. IERR 2 (no report) when no
// candidate has any excitation ("No VIV" box): order cleared, count 0;
// -1 after a failed lift-curve lookup (label 7000).
void excitation_zones(const ExcitationCase& c, ExcitationResult& r, int lpri, int& IERR);

}  // namespace tendra
