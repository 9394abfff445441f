// The response iteration at one VIV response frequency: the lift load and
// hydrodynamic damping from the working response (UPDATE), the complex
// dynamic matrix (HARMAT), the convergence measures (CHKRSP, CHKUNB), the
// Newton tangent (GRDUNB), node amplitudes (TRAAMP), and one iteration of
// the fixed-point scheme (FIXPTN) or of the Newton-Raphson scheme (NWTRHA).
//
// Complex vectors hold NEQ (real, imaginary) pairs in equation order; real
// skyline matrices NSKY terms on the model's column pointers MSKY; the
// complex dynamic matrix 2 NSKY doubles on the same pointers. The state of
// one frequency is one record that VIVRES owns and sizes once; nothing in
// the iteration allocates.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "viv_module/input/viv_group_table.h"
#include "viv_module/viv_key_results.h"

namespace tendra {

// A model element outside the VIV line that takes hydrodynamic damping of
// kind 1 in every iteration: its number, the section-table row of its
// segment (0 for none), its length, hydrodynamic diameter, current normal
// to it and its VIV axes (9 by columns, row 3 across the element and the
// current, as the line's).
struct VivOutsideElement {
  int e = 0, segment = 0;
  double L = 0.0, D = 0.0, U = 0.0;
  std::array<double, 9> T{};
};

// What the response analysis reads of the model and of the earlier VIV
// steps. VIV elements are counted by position along the line (1..NELV),
// VIV nodes likewise (1..NNOD = NELV + 1); candidates by number (1..NFREQ).
struct VivResponseModel {
  const VIV_GROUP_TABLE* table = nullptr;
  int NEQ = 0, NSKY = 0, LCONS = 0;
  // System arrays: 15 (model parameters), 16 (MPAR), 17 (MNPC), 18
  // (MPMNPC), 20 (MADOF), 21 (MCEQ), 22 (TCEQ), 23 (MPMCEQ), 24 (MEQN),
  // 25 (MSKY), 31 (IASNC), 40 (node coordinates), 51 (LINFEM), 26 (IASEDA),
  // 57 (supernodes).
  std::span<const std::int32_t> keypar, MPAR, MNPC, MPMNPC, MADOF, MCEQ, MPMCEQ, MEQN, MSKY;
  std::span<const std::int32_t> IASNC, LINFEM, IASEDA, SUPNOD;
  std::span<const double> TCEQ, coordinates;
  std::span<const double> K;  // stiffness, skyline
  // The VIV line: global node and element numbers, and per position the
  // VIV matrix (9 by columns; row 2 in-line, row 3 cross-flow), U, D, the
  // length and the segment.
  int NNOD = 0, NELV = 0;
  std::span<const std::int32_t> nodes, elements, segments;
  std::span<const double> T, U, D, L;
  // The submerged ordinary elements of the model that are not on the line.
  std::span<const VivOutsideElement> outside;
  std::array<double, 9> statistics{};  // the second, Dm, scales the iteration
  float rho = 0.0F;                    // water density
  float f = 1.0F;                      // unit factor of the hydrodynamic terms
  float water_temperature = 0.0F;
  int response_type = 1;  // 1 cross flow, 2 in-line
  int dir = 3;            // row of T in the VIV direction: 3 cross flow, 2 in-line
  int print_dir = 0;      // VIVCTL(10), the direction index of the prints
  // Element transformations of the model (9 per element number) for the
  // summary prints.
  std::span<const double> TRACON;
  // Arc lengths along the line (nodes, element ends) and the unit names.
  std::span<const float> node_arc, end_arc;
  std::array<std::string, 6> units;
  int lpri = 0, lcon = 6;
};

// The data of one candidate frequency that an iteration works on.
struct VivCandidate {
  int k = 0;                            // candidate number
  double omega = 0.0;                   // rad/s
  std::span<double> F;                  // VIV load column (2 NEQ)
  std::span<double> x;                  // response column (2 NEQ)
  std::span<double> Ch;                 // hydrodynamic (and seafloor) damping (NSKY)
  std::span<const double> M;            // mass: skyline (LCONS 1) or NEQ masses
  std::span<const std::int32_t> zones;  // zone indicator per VIV element
  std::span<const float> fhat;          // f_hat per VIV element
  int* NEXTRA = nullptr;                // lift-curve extrapolations of the position
};

// The state of one frequency and the work vectors of its iterations.
struct VivFrequencyState {
  int iteration = -1;
  bool relax = false, converged = false;
  float measure = 0.0F, previous = 0.0F, best_measure = 10000.0F;
  int best_iteration = -1;
  float alpha1 = 0.0F, alpha2 = 0.0F;  // Rayleigh record
  int MAX_NITER = 0;
  // Response u, previous response, relaxation store, Newton increment,
  // residual, A u and the product's work vector (2 NEQ each).
  std::vector<double> u, u_old, p, d, residual, Au, work;
  std::vector<double> A;   // complex dynamic matrix (2 NSKY)
  std::vector<double> G;   // lift gradient (NSKY)
  std::vector<double> Cs;  // seafloor damping (NSKY)
  // Coupling block to the prescribed dofs (NEQ by MPAR(9)) and its
  // complex counterpart.
  std::vector<double> coupling, coupling_complex;
  // Lift coefficients and slopes by element end (2 NELV each).
  std::vector<double> cl, slope;
  std::vector<double> best_F, best_x, best_cl, best_slope;
  // Iteration history: MAX_NITER + 1 rows, 8 columns.
  std::vector<float> history;
  // Element work: complex vector, matrix, equation numbers.
  std::array<double, 24> ev{};
  std::array<double, 144> em{};
  std::array<std::int32_t, 12> meleq{};
  // Sizes the record for a model and MAX_NITER; throws std::bad_alloc.
  void size_for(const VivResponseModel& m, int max_niter);
  // The start of a frequency: the state and the copies cleared.
  void start_frequency();
  float& hist(int row, int col) {
    return history[static_cast<std::size_t>((col - 1) * (MAX_NITER + 1) + row - 1)];
  }
};

// F and the candidate's C (zeroed first) and the lift coefficients from the
// working response u; the elements outside the line add their damping of
// kind 1 (the Venugopal model with the factors of their segment). IERR -1
// after a failed element term (label 7000).
void UPDATE(const VivResponseModel& m, VivFrequencyState& s, VivCandidate& c, int& IERR);

// The complex dynamic matrix A = K - w^2 M - i w (C + a1 M + a2 K) and the
// complex coupling block. LCONS 1: M in skyline storage; 0: NEQ masses at
// the diagonal positions; otherwise A stays zero. IERR 0.
void HARMAT(std::span<double> A, std::span<double> coupling_complex, std::span<const double> K,
            std::span<const double> coupling, std::span<const double> M, std::span<const double> C,
            float alpha1, float alpha2, double omega, int NSKY, int NEQ, int ncoupling, int LCONS,
            std::span<const std::int32_t> MSKY, int lpri, int& IERR);

// The unbalance measure FUNBNM of u: Au = A u, residual = F - A u; history
// column 7; with ILIM 4 the measure, history column 2 and the converged
// flag. IERR -1 after a failed product (label 7000).
void CHKUNB(const VivResponseModel& m, VivFrequencyState& s, std::span<const double> A,
            const VivCandidate& c, int& IERR);

// The measures of the change from `old` to `now` (QNORM, RELMAX, DIFMAX,
// largest amplitude) into the history; the measure of ILIM 1 to 3 and the
// converged flag. IERR 0.
void CHKRSP(const VivResponseModel& m, VivFrequencyState& s, std::span<const double> now,
            std::span<const double> old, const VivCandidate& c, int& IERR);

// The Newton tangent J = A - i G (J in s.A, in place), G the lift gradient of
// the elements in the zone. IERR -1 after a failed assembly (label 7000).
void GRDUNB(const VivResponseModel& m, VivFrequencyState& s, const VivCandidate& c, int& IERR);

// Node amplitudes of the complex vector v over the translations of the VIV
// nodes, the largest one and the Euclidean norm. IERR 0.
void TRAAMP(std::span<const double> v, const VivResponseModel& m, std::span<float> amplitudes,
            double& largest, double& norm, int& IERR);

// One fixed-point iteration: A x = F(u), x in the candidate's response
// column, relaxation of u when the measure grows. IERR -1 after a failed
// step (label 7000).
void FIXPTN(const VivResponseModel& m, VivFrequencyState& s, VivCandidate& c, KVXCTL& kvx,
            bool estimate, int& IERR);

// One Newton-Raphson iteration: J d = F(u) - A'u, u := u + s d with the step
// limited to 0.1 Dm. IERR -1: LCONS not 1 (label 7100, with the message),
// or a failed step (label 7000).
void NWTRHA(const VivResponseModel& m, VivFrequencyState& s, VivCandidate& c, KVXCTL& kvx,
            bool estimate, int& IERR);

}  // namespace tendra
