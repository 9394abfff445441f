// The reports of the VIV response: the key-results blocks of one frequency
// (VIVPRI), the summary blocks over the response frequencies (VIVPRN) and
// the table of nodal response amplitudes on the print file (WRTRSP).
//
// The line: n nodes along the line with their node numbers; MADOF(node) is
// the first entry of the node's dofs in MEQN (X, Y, Z translations first);
// an equation number of 0 or less is a fixed dof and counts as 0. Complex
// vectors hold one (real, imaginary) pair per equation. `units` are the
// time, length, mass, force, stress and life names (trailing blanks are
// dropped). `dir` is the index (1 to 3) of the vibration direction.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "viv_module/viv_key_results.h"

namespace tendra {

// What VIVPRI writes of one frequency: which blocks and the iteration shown.
struct VivFrequencyReport {
  int frequency = 0;   // frequency number
  double omega = 0.0;  // rad/s
  int N = 0;           // iterations done (the last iteration number)
  int shown = -1;      // iteration shown in the names of blocks 2 to 6; < 0: N
  int dir = 0;
  int IPRINT = 0;
  bool history = false;   // the convergence blocks
  bool estimate = false;  // the response-estimate block
  int ILIM = 0;
  int MAX_NITER = 0;
};

// Writes the blocks of one frequency: the response estimate u, the lift
// coefficients `cl` and slopes `slope` (2 NEL values by element end), the
// VIV load F, the response x, their phases and the iteration history
// (`history`, MAX_NITER + 1 rows by 8 columns). IERR -1 after a refused
// block (label 7000); no further block is written.
void VIVPRI(KVXCTL& kvx, const VivFrequencyReport& rep, std::span<const double> u,
            std::span<const double> cl, std::span<const double> slope, std::span<const double> F,
            std::span<const double> x, std::span<const float> history, int n, int NEL,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> nodes, std::span<const float> node_arc,
            std::span<const float> end_arc, const std::array<std::string, 6>& units, int lpri,
            int& IERR);

// Writes the summary blocks of the NFRQ response frequencies `list`
// (frequency numbers, column k of `responses` holding NEQ complex values
// for frequency k, `omega` per frequency number, `maxima` per listed
// frequency): amplitudes along the line in direction `dir` (row of the
// element transformations T, 9 per element number, by columns, of the
// elements along the line), the largest
// amplitudes, 20 snapshots of the summed response and the standard
// deviations of displacement and acceleration. IERR -1 after a refused
// block (label 7000).
void VIVPRN(KVXCTL& kvx, int NFRQ, int dir, std::span<const double> responses,
            std::span<const double> omega, int NEQ, int NEL, int n,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> elements, std::span<const std::int32_t> nodes,
            std::span<const float> maxima, std::span<const double> T,
            std::span<const std::int32_t> list, std::span<const float> node_arc,
            const std::array<std::string, 6>& units, int lpri, int& IERR);

// Prints, per listed response frequency, the X, Y and Z amplitudes of every
// node along the line whose six dofs are all free. IERR is not set.
void WRTRSP(std::span<const double> responses, int n, int NFRQ, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> nodes,
            std::span<const double> omega, int NEQ, std::span<const std::int32_t> list, int lpri,
            int& IERR);

}  // namespace tendra
