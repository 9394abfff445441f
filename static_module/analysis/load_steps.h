// Load groups and load steps of the static finite-element analysis: the
// parameters of one step (which load types act, with what fraction), the
// prescribed-displacement increments of a load step, and the skew systems
// of nodes tied to a turned vessel.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "static_module/load_groups.h"

namespace tendra {

// Parameters of one step, kept by the caller between steps. Flags are 0/1;
// active and fraction are indexed by load-type code (element 0 unused; 1
// VOLU, 2 DISP, 3 SFOR, 4 CURR, 5 TENS, 6 ROLL, 7 ISTR, 8 FLOA, 12 TEMP,
// 13 PRES, 15 PIPE, 16 WINC; codes 9 FRIC, 10 SPRI, 11 BEND, 14 FRIT and
// 17 MEMO act through the modes and the bending factor). unloading: 0 none, 2 unloading of
// the residual forces starts at this step, 1 in progress (the caller sets 1).
struct LoadStepParameters {
  int group = 0;  // G; NLGDEF + 1 in a parameter-variation step
  int maxit = 0;
  double racu = 0.0;
  std::array<int, kLoadTypes + 1> active{};
  std::array<double, kLoadTypes + 1> fraction{};
  double bending_factor = 1.0;
  int friction_mode = 0;  // 0, 1 bottom friction, 2 including torsion
  int spring_mode = 0;
  int memory_mode = 0;
  int boundary_change = 0;
  int unloading = 0;
  double residual_fraction = 0.0;
  double release_factor = 0.0;  // initial-force release (procedure 5)
  int variation = 0;
  int print = 0;
  int dump = 0;
  int first_step = 0;     // -1 at the first step of a group, else 0
  int steps = 0;          // NSTEP of the group (NSTVAR in a variation step)
  int step_in_group = 0;  // j
};

// (e^(j/N) - 1)/(e - 1): 0 at j = 0, 1 at j = N, slow at first.
double EXPFAC(int N, int j);

// EXPINC(j/N, 0, 2.5): (e^((j/N)^2.5) - 1)/(e - 1), clamped to 0..1.
double BSTFAC(int N, int j);

// Number of load steps of all load groups: the sum of NSTEP over the groups
// 1..NLG of the load-group control data (words numbered from 1).
int load_group_steps(std::span<const std::int32_t> control);

// Parameters of step k (1..NTOT, NTOT = NSTEPS + NVX) from the load-group
// control data and real data (the procedure's analysis-parameter group) and
// the parameter-variation words. Prints the group heading at the first step
// of a group (heading_print > 0) on LUNPRI and the terminal. IPMUVE gets one
// flag per load type (1..18) while unloading starts. IERR -1 (label 7100)
// for a current variation with the current on a separate file.
void SOLPAR(int ICMETH, int k, int ICURIN, int NVX, int IOFPOS, int ICUVAR, int MAXIPV,
            float RACUPV, int current_source, int boundary_specs, int NSTVAR, int memory_code,
            int friction_code, int spring_code, int initial_friction, int initial_spring,
            int fem_print, int heading_print, std::span<const std::int32_t> control,
            std::span<const float> reals, LoadStepParameters& step, std::span<std::int32_t> IPMUVE,
            int LUNPRI, int& IERR);

// Prescribed-displacement increments of a load step with factor f: every
// supported node of NODPRE (count nodpre) moves f of its remaining way to
// its target in COOBND (12 doubles per node); the increments go to the
// constant terms COEFF(MPMCEQ(-MEQN(dof))) of the prescribed dofs. Updates
// COOBND, TSKEW, TSKREF and the winch positions and orientations in RWINCH
// (66 doubles per winch). Matrices are 3x3 by columns. Cannot fail.
void PREINC(int NNOD, int NCEQ, int nodpre, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
            std::span<double> COOBND, std::span<const std::int32_t> IASKEW,
            std::span<const std::int32_t> IROSKW, std::span<const std::int32_t> ISKREF,
            std::span<double> TSKEW, std::span<const double> TROSKW, std::span<double> TSKREF,
            std::span<const double> VESCOS, std::span<const double> COODEF, double f, int nwinch,
            std::span<const std::int32_t> IWINCH, std::span<double> RWINCH,
            std::span<double> COEFF);

// Skew systems TSKEW of the nodes with a skew system after a vessel turned:
// from the reference matrix TSKREF and the vessel's VESCOS as ISKREF says;
// dependent nodes take their master's. Cannot fail.
void SKWVES(int NNOD, int NVES, std::span<double> TSKEW, std::span<const std::int32_t> IASKEW,
            std::span<const double> VESCOS, std::span<const std::int32_t> ISKREF,
            std::span<const double> TSKREF, std::span<const std::int32_t> INODST);

}  // namespace tendra
