// The record of one VIV analysis: what the analysis driver VIVADM owns and
// hands from step to step (the control record VIVCTL, the array-start
// table, identifiers, unit names, the key-results and result-file control
// data, the rebuilt model's line and the local arrays of the eigen,
// iteration and response steps), and the table of the eigen, excitation,
// response, force, fatigue and drag steps that the driver calls.
//
// Counts are one-based as the analysis names them: position k (1..NEL) of
// an element along the main riser line, frequency column j (1..NFREQ);
// arrays of several columns are stored column by column.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "viv_module/input/viv_group_table.h"
#include "viv_module/viv_key_results.h"

namespace tendra {

struct VivAnalysis {
  VivAnalysis(std::span<std::int32_t> iwa, const VIV_GROUP_TABLE& t, int nwiwa,
              std::span<float, 10> cpu, int print)
      : IWA(iwa), table(t), NWIWA(nwiwa), slots(cpu), lpri(print) {}

  std::span<std::int32_t> IWA;
  const VIV_GROUP_TABLE& table;
  int NWIWA;
  std::span<float, 10> slots;
  int lpri;
  int lcon = 6;

  // Element k of the Parts' VIVCTL is VIVCTL[k - 1].
  std::array<std::int32_t, 20> VIVCTL{};
  std::vector<std::int32_t> VIVPTR;   // entry N at [N - 1], 399 entries
  std::vector<std::string> ids;       // 10 identifiers of 6 characters
  std::array<std::string, 6> units;   // time, length, mass, force, stress, life
  KVXCTL kvx;
  std::array<std::int32_t, 10> fcb{};  // VIV result file's control block
  std::vector<std::int32_t> MPFVIV;    // its file-pointer table
  std::vector<int> ISEGOR;

  // Counts of the system file and the analysis.
  int NELSTR = 0, IBTANG = 0, NNOD = 0, NELTOT = 0, NEQ = 0, NSKY = 0;
  int NEL = 0, NMVIV = 0, NFREQ = 0, NRESP = 0;

  // Fatigue selection by global element number (NELSTR rows, 3 columns).
  std::vector<std::int32_t> ISEL;
  std::vector<float> SCFSEL;

  // The main riser line: node and element lists, diameter and length by
  // global element number, and by position the normal current, the VIV
  // matrices (9 each, NEL + 1), the arc lengths, the line's coordinates
  // (VIVCTL(1) rows, x, y, z columns) and a copy of the nodal current.
  std::vector<std::int32_t> nodes, elements;
  std::vector<double> diameter, length;
  std::vector<double> normal_current, viv_matrices, line_coordinates, current_copy;
  std::vector<float> node_arc, element_arc, midpoint_arc;

  // Key parameters by position (INIVIV): Strouhal number and the rest of
  // its per-element values as that step keeps them.
  std::vector<double> strouhal;

  // Eigen step: per-mode flags (1 = in the VIV plane) of all modes found,
  // the three global components of each such mode's shape (3 NN per
  // mode), and the eigenvalues (rad/s) and shapes (NN per mode) of the
  // modes in the VIV plane.
  std::vector<std::int32_t> mode_flags;
  std::vector<double> mode_components;
  std::vector<double> eigenvalues, eigenvectors;

  // Iteration frequencies (NFREQ columns): initial natural frequency
  // (rad/s) and mode number, response frequency (rad/s) and the Hz value
  // of its last trial, mode shape (NN), three-component plot shape (3 NN),
  // added-mass coefficient and non-dimensional frequency by position
  // (NEL), and the system mass matrix (NSKY terms when LCONS = 1, else NEQ).
  std::vector<double> F0;
  std::vector<std::int32_t> MODE;
  std::vector<double> omega, f_hz;
  std::vector<double> mode_shapes, mode_plot;
  std::vector<double> added_mass;
  std::vector<float> fhat;
  std::vector<double> mass;
  int mass_terms = 0;

  // Response step: complex load and response vectors (2 NEQ each) and
  // damping matrices (NSKY) per iteration frequency, the index list of
  // the NRESP response frequencies and one value per response frequency.
  std::vector<double> loads, responses, damping;
  std::vector<std::int32_t> IDX;
  std::vector<float> response_values;

  // Curvature, forces and stresses, sized from VIVCTL 20, 12 and 14.
  std::vector<double> curvature, forces, stresses;

  // Curvature and element forces (CRVTRE, VIVELF, ELFCRV): `curvature`
  // holds 12 values per element and response frequency (cleared over
  // VIVCTL 14 values), `forces` the amplitude array (both ends, 2 VIVCTL 12
  // values); beside them the force records (24 values per element and
  // response frequency) and the three time-series blocks of the curvature
  // route (VIVCTL 20 values each).
  std::vector<double> force_records, force_series;

  // What VIVFAT leaves: the random phase of each response frequency and
  // the damage per year of point p at end j of position i, p + NPCS (j - 1
  // + 2 (i - 1)).
  std::vector<float> fatigue_phases;
  std::vector<double> fatigue_damage;

  // Key parameters (INIVIV) by position: Reynolds number, shedding
  // frequency (Hz), added mass per length of the excited direction and
  // vertical zone (-1 none, 1 lower quarter, 0 middle half, 2 upper
  // quarter); the nine length-weighted statistics. Excitation zones
  // (CALEXP): eight sums per iteration frequency, the zone indicator of
  // each position and frequency (NEL rows, NFREQ columns; -1 out of the
  // water, 0 excited, 1 f_hat above the range, 2 below it or claimed by a
  // more dominant frequency) and the frequencies in dominance order, 0
  // after the excited ones.
  std::vector<float> reynolds;
  std::vector<double> shedding;
  std::vector<float> section_added_mass;
  std::vector<std::int32_t> vertical_zone;
  std::array<double, 9> key_statistics{};
  std::vector<double> excitation_sums;
  std::vector<std::int32_t> zone_indicator;
  std::vector<std::int32_t> excitation_order;

  // Eigen analysis (VIVEIG): the stiffness matrix as formed at the static
  // state, before its factorisation (NSKY terms, skyline storage; the
  // response analysis reads it); the number of modes of
  // the last analysis NEIG, their eigenvalues ((rad/s)^2, the solver's
  // order) and the mode table (per VIV node, global dof 1 to 6 and mode:
  // nodes by 6 by NEIG). mode_components above holds the first three
  // columns of each mode's block, for every mode found.
  std::vector<double> stiffness;
  int NEIG = 0;
  std::vector<double> mode_eigenvalues;
  std::vector<double> mode_table;
};

// The steps of the eigen analysis, key parameters, excitation, response,
// forces, fatigue and drag that VIVADM calls in its fixed order. Each sets
// IERR; a non-zero IERR is a failure unless the driver says otherwise.
struct VivSteps {
  // Eigen analysis with the current element masses; frequency number 0
  // for the initial analysis, k or -k in the frequency iteration.
  std::function<void(VivAnalysis&, int frequency_number, int& IERR)> VIVEIG;
  // Eigenvalues and eigenvectors of the modes in the VIV plane; `modes`
  // their number.
  std::function<void(VivAnalysis&, int& modes, int& IERR)> RAREIG;
  // Scales the eigenvectors to unit length.
  std::function<void(VivAnalysis&, int& IERR)> NOREIG;
  // Key parameters and the iteration frequencies: VIVCTL(9), F0 and MODE.
  std::function<void(VivAnalysis&, int& IERR)> INIVIV;
  // Added-mass coefficient of the element at position k for f_hat.
  std::function<void(VivAnalysis&, float fhat, int k, float& Ca, int& IERR)> CADMCO;
  // The added mass of frequency column j into the element masses.
  std::function<void(VivAnalysis&, int j, int& IERR)> UPDTAM;
  std::function<void(VivAnalysis&, int& IERR)> CALEXP;
  std::function<void(VivAnalysis&, int& IERR)> PLTMOD;
  std::function<void(VivAnalysis&, int& IERR)> VIVRES;
  std::function<void(VivAnalysis&, int& IERR)> CRVTRE;
  std::function<void(VivAnalysis&, int& IERR)> VIVELF;
  std::function<void(VivAnalysis&, int& IERR)> ELFCRV;
  std::function<void(VivAnalysis&, int& IERR)> VIVFAT;
  std::function<void(VivAnalysis&, int& IERR)> crvtsprn;
  std::function<void(VivAnalysis&, int& IERR)> VIVDRG;
};

// The steps the driver calls: the module's own unless a test has set
// others (reset_viv_steps goes back to the module's own).
const VivSteps& viv_steps();
void set_viv_steps(VivSteps steps);
void reset_viv_steps();

}  // namespace tendra
